#pragma once
// The game's screen size in pixels ("#GWS" of the project, 640 x 480 by default). The game core
// publishes it at start-up; generated pictures, screen pictures and the layer manager's work
// surfaces take it.
struct QScreenSize {
    int width = 640;
    int height = 480;
};

// The largest side of a game's screen: "#GWS" past it is refused.
constexpr int kLargestScreenSide = 4096;

QScreenSize GetScreenSize();
void SetScreenSize(QScreenSize size);
