#pragma once

// The desktop work area's width and height in pixels.
void GetWorkAreaSize(int& width, int& height);
