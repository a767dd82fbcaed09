#pragma once
// The built-in block game. While the game core's SystemMode is above 0 its frame step runs
// in place of the script; it reads SystemMode and SystemStr to choose its scene, leaves its
// result in InnerResult and sets SystemMode back to 0 when it returns to the script.

class QBlockSDKGameObject {
public:
    virtual ~QBlockSDKGameObject() = default;

    virtual void Initialize() = 0;
    // One frame, called while SystemMode is above 0.
    virtual void OnFrame() = 0;
};
