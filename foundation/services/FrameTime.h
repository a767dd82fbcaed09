#pragma once

// The game core's measured length of the current frame, in milliseconds: the difference of the
// last two frame ends, or the target interval when that exceeds 200. The game core's frame-rate
// object publishes it once per frame; input auto-hide and the script's timed waits read it.
int GetFrameTime();
void SetFrameTime(int ms);

// The milliseconds one frame stands for (the frame rate's target interval, or its fixed step):
// what the text window paces letters and scrolling by. 20 until the game core publishes it.
int GetNominalFrameTime();
void SetNominalFrameTime(int ms);
