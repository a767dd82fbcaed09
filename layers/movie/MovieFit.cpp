/*
 * Works out where a movie is drawn for a fit mode: the size it is scaled to, a centred position,
 * the part of the movie shown when mode 0 meets a larger movie, and the drawn area clipped to the
 * screen.
 */
#include "layers/movie/MovieFit.h"

#include <algorithm>
#include <cstdint>

QMovieFit FitMovie(int movieWidth, int movieHeight, int screenWidth, int screenHeight, int mode)
{
    QMovieFit fit;
    const bool sized = movieWidth > 0 && movieHeight > 0;
    // Modes 1 and 2 divide by the movie's width or height, so they need a movie with a size.
    fit.mode = (mode < 0 || mode > 3 || ((mode == 1 || mode == 2) && !sized)) ? 0 : mode;
    // 64-bit values, so products such as sw * mh cannot overflow; for example, mode 1 with a 640 x
    // 480 movie on an 800 x 600 screen gives w = 800 and h = 800 * 480 / 640 = 600.
    const std::int64_t mw = movieWidth, mh = movieHeight, sw = screenWidth, sh = screenHeight;
    std::int64_t w = mw, h = mh;
    switch (fit.mode) {
    case 1: w = sw; h = sw * mh / mw; break;
    case 2: w = sh * mw / mh; h = sh; break;
    case 3: w = sw; h = sh; break;
    default: break;
    }
    constexpr std::int64_t kLimit = 1 << 20;  // far past any screen; keeps the sums in range
    w = std::clamp<std::int64_t>(w, 0, kLimit);
    h = std::clamp<std::int64_t>(h, 0, kLimit);
    // A negative offset means the picture is wider or taller than the screen.
    std::int64_t x = (sw - w) / 2, y = (sh - h) / 2;
    std::int64_t left = 0, top = 0;
    if (fit.mode == 0) {
        // A movie larger than the screen shows its centre, unscaled.
        if (x < 0) {
            // For example, a movie 1024 wide on an 800-wide screen gives x = -112, so source
            // columns 112 to 912 are shown at x = 0.
            left = -x;
            w = sw;
            x = 0;
        }
        if (y < 0) {
            top = -y;
            h = sh;
            y = 0;
        }
    }
    fit.x = static_cast<int>(x);
    fit.y = static_cast<int>(y);
    fit.w = static_cast<int>(w);
    fit.h = static_cast<int>(h);
    fit.source = RECT{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w),
                      static_cast<int>(top + h)};
    // In modes 1 and 2 the picture may still reach past the edges, so this rectangle is clipped to
    // the screen.
    fit.screen = RECT{static_cast<int>(std::clamp<std::int64_t>(x, 0, sw)),
                      static_cast<int>(std::clamp<std::int64_t>(y, 0, sh)),
                      static_cast<int>(std::clamp<std::int64_t>(x + w, 0, sw)),
                      static_cast<int>(std::clamp<std::int64_t>(y + h, 0, sh))};
    return fit;
}
