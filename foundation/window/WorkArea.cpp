/*
 * Reads the platform's work-area rectangle and returns its width and height.
 */
#include "foundation/window/WorkArea.h"

#include "platform/window/WindowSystem.h"

void GetWorkAreaSize(int& width, int& height)
{
    const QWindowRect area = GetWorkArea();
    width = area.Width();
    height = area.Height();
}
