#pragma once
// What a screen presenter draws over the game picture before it shows a frame (the ImGui menu
// band). The presenter asks once per frame whether the overlay changed, so a still game with
// a still band shows no frame at all.

class IPresentOverlay {
public:
    virtual ~IPresentOverlay() = default;
    // Builds this frame's overlay from the input seen so far; true when it looks different
    // from the overlay last built (the frame must be shown again). fullScreen: the picture
    // covers the whole window.
    virtual bool Prepare(bool fullScreen) = 0;
    // Draws what the last Prepare built into the window's renderer.
    virtual void Draw() = 0;
};
