/*
 * Keeps the racket's stage rectangle, screen position and per-frame motion in step with one centre
 * x. Init stores the sizes and fixes the vertical edges once, and it must run before the other
 * calls, which read those sizes. Centre and FollowMouse then set the centre, and PlaceAtCentre
 * derives left, right and screenX from it.
 */
#include "blockgame/play/QBlockRacket.h"

void QBlockRacket::Init(int originXIn, int originYIn, int stageWidthIn, int stageHeightIn, int racketWidthIn,
                        int racketHeightIn, int margin, int clampWidthIn)
{
    originX = originXIn;
    originY = originYIn;
    stageWidth = stageWidthIn;
    stageHeight = stageHeightIn;
    racketWidth = racketWidthIn;
    racketHeight = racketHeightIn;
    clampWidth = clampWidthIn;
    // Only the vertical edges are fixed here. For example, a stage height of 480, a racket height
    // of 16 and a margin of 8 give top 456 and bottom 472, and screenTop adds originY to 456.
    top = stageHeight - racketHeight - margin;
    bottom = stageHeight - margin;
    screenTop = originY + stageHeight - racketHeight - margin;
    Centre();
    motion = 0;
}

void QBlockRacket::PlaceAtCentre()
{
    left = centreX - racketWidth / 2;
    right = left + racketWidth;
    screenX = originX + centreX - racketWidth / 2;
}

void QBlockRacket::Centre()
{
    centreX = stageWidth / 2;
    previousCentreX = centreX;
    PlaceAtCentre();
}

void QBlockRacket::FollowMouse(int mouseX)
{
    const int m = mouseX - originX;
    const int h = clampWidth / 2;
    // With clampWidth 16 and stageWidth 320, h is 8: m = 3 gives 8, and m = 315 gives 311. The
    // right bound is stageWidth - h - 1, one pixel short of the left bound's mirror.
    if (m < h)
        centreX = h;
    else if (m > stageWidth - h)
        centreX = stageWidth - h - 1;
    else
        centreX = m;
    PlaceAtCentre();
    // The motion is the signed change since the last FollowMouse or Centre. Centre resets
    // previousCentreX, so the first motion after it counts from the middle.
    motion = centreX - previousCentreX;
    previousCentreX = centreX;
}

void QBlockRacket::GetScreenPos(int* x, int* y) const
{
    *x = screenX;
    *y = screenTop;
}

void QBlockRacket::GetCentreAndTop(int* x, int* y) const
{
    *x = centreX;
    *y = screenTop;
}
