#pragma once
// The racket of the block game: a rectangle at the bottom of the stage whose centre follows
// the mouse, kept so that the ball-sized clamp zone stays inside the stage. Stage coordinates
// unless named "screen".

class QBlockRacket {
public:
    // margin: pixels between the racket's bottom and the stage's; clampWidth: the centre keeps
    // clampWidth / 2 from both stage edges.
    void Init(int originX, int originY, int stageWidth, int stageHeight, int racketWidth, int racketHeight,
              int margin, int clampWidth);
    void Centre();
    // Mouse x on the screen; the motion becomes the centre's change.
    void FollowMouse(int mouseX);
    void GetScreenPos(int* x, int* y) const;
    void GetCentreAndTop(int* centreX, int* screenTop) const;

    int left = 0, top = 0, right = 0, bottom = 0;  // covers left <= x < right, top <= y < bottom
    int motion = 0;
    int centreX = 0;
    int previousCentreX = 0;
    int screenX = 0;
    int screenTop = 0;
    int clampWidth = 0;
    int originX = 0, originY = 0;
    int stageWidth = 0, stageHeight = 0;
    int racketWidth = 0, racketHeight = 0;

private:
    void PlaceAtCentre();
};
