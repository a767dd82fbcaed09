#include "platform/input/MouseDevice.h"

#include "platform/input/InputFeed.h"

#include <SDL.h>

namespace {

// Division rounding toward minus infinity, so a pixel left of or above the picture maps to a
// negative position and never onto the edge.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int ClampToInt(std::int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(v);
}

} // namespace

void CMouseDevice::ToPicture(int wx, int wy, int& px, int& py) const
{
    if (m_AreaWidth <= 0 || m_AreaHeight <= 0 || m_PictureWidth <= 0 || m_PictureHeight <= 0) {
        px = wx;
        py = wy;
        return;
    }
    px = ClampToInt(FloorDiv((std::int64_t{wx} - m_AreaLeft) * m_PictureWidth, m_AreaWidth));
    py = ClampToInt(FloorDiv((std::int64_t{wy} - m_AreaTop) * m_PictureHeight, m_AreaHeight));
}

void CMouseDevice::GetPos(int& x, int& y)
{
    std::lock_guard lock(m_Lock);
    ToPicture(m_X, m_Y, x, y);
}

bool CMouseDevice::IsInside()
{
    std::lock_guard lock(m_Lock);
    if (m_Outside)
        return false;
    int x = 0, y = 0;
    ToPicture(m_X, m_Y, x, y);
    if (x < 0 || y < 0)
        return false;
    if (m_AreaWidth > 0 && m_AreaHeight > 0 && m_PictureWidth > 0 && m_PictureHeight > 0)
        return x < m_PictureWidth && y < m_PictureHeight;
    return true;
}

bool CMouseDevice::IsLeftDown()
{
    std::lock_guard lock(m_Lock);
    return m_Left;
}

bool CMouseDevice::IsRightDown()
{
    std::lock_guard lock(m_Lock);
    return m_Right;
}

void CMouseDevice::ClearButtons()
{
    std::lock_guard lock(m_Lock);
    m_Left = m_Right = false;
}

int CMouseDevice::TakeWheel()
{
    std::lock_guard lock(m_Lock);
    int step = m_Wheel;
    m_Wheel = 0;
    return step;
}

void CMouseDevice::Warp(int x, int y)
{
    int wx = x, wy = y;
    {
        std::lock_guard lock(m_Lock);
        if (m_AreaWidth > 0 && m_AreaHeight > 0 && m_PictureWidth > 0 && m_PictureHeight > 0) {
            wx = ClampToInt(m_AreaLeft + FloorDiv(std::int64_t{x} * m_AreaWidth, m_PictureWidth));
            wy = ClampToInt(m_AreaTop + FloorDiv(std::int64_t{y} * m_AreaHeight, m_PictureHeight));
        }
        m_X = wx;
        m_Y = wy;
        m_Outside = false;
    }
    // Outside the lock: SDL reports the move through the feed on this thread.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_Window* window = nullptr;
    if (std::uint32_t id = GetInputWindowId(); id != 0)
        window = SDL_GetWindowFromID(id);
    if (window == nullptr)
        window = SDL_GetMouseFocus();
    if (window != nullptr)
        SDL_WarpMouseInWindow(window, wx, wy);
}

void CMouseDevice::SetPictureArea(int left, int top, int width, int height, int pictureWidth,
                                  int pictureHeight)
{
    std::lock_guard lock(m_Lock);
    m_AreaLeft = left;
    m_AreaTop = top;
    m_AreaWidth = width;
    m_AreaHeight = height;
    m_PictureWidth = pictureWidth;
    m_PictureHeight = pictureHeight;
}

void CMouseDevice::OnMotion(int x, int y, bool left, bool right)
{
    std::lock_guard lock(m_Lock);
    m_X = x;
    m_Y = y;
    m_Outside = false;
    m_Left = left;
    m_Right = right;
}

void CMouseDevice::OnButton(int x, int y, bool isLeft, bool down)
{
    std::lock_guard lock(m_Lock);
    m_X = x;
    m_Y = y;
    m_Outside = false;
    (isLeft ? m_Left : m_Right) = down;
}

void CMouseDevice::OnWheel(int deltaY)
{
    if (deltaY == 0)
        return;
    std::lock_guard lock(m_Lock);
    m_Wheel = deltaY > 0 ? -1 : 1;
}

void CMouseDevice::OnLeave()
{
    std::lock_guard lock(m_Lock);
    m_Outside = true;
}

void CMouseDevice::Reset()
{
    std::lock_guard lock(m_Lock);
    m_X = m_Y = 0;
    m_Outside = false;
    m_Left = m_Right = false;
    m_Wheel = 0;
}

CMouseDevice& GetMouseDevice()
{
    static CMouseDevice device;
    return device;
}
