#pragma once
// Where a movie of mw x mh shows on a screen of W x H by fit mode: 0 its own size, 1 fit the
// width, 2 fit the height, 3 stretched; centred. Modes outside 0-3, and modes 1 and 2 for a
// movie without a size, mean 0.
#include "foundation/types/Rect.h"

struct QMovieFit {
    int mode = 0;                    // the mode in effect
    int x = 0, y = 0, w = 0, h = 0;  // the drawn picture (may reach past the screen in modes 1, 2)
    RECT source;                     // mode 0: the part of the movie shown (the centre of a larger one)
    RECT screen;                     // the drawn picture within the screen
};

QMovieFit FitMovie(int movieWidth, int movieHeight, int screenWidth, int screenHeight, int mode);
