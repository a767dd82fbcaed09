#pragma once
// The options an application fills before its window is made.
#include <climits>
#include <cstdint>
#include <string>

// Window style bits of CWindowOption::m_Style. Applications give the style as one number
// made of these bits; the window layer acts on the child, system-menu, resizable-frame and
// maximise-box bits.
enum : std::uint32_t {
    kWindowStylePopup = 0x80000000u,
    kWindowStyleChild = 0x40000000u,
    kWindowStyleVisible = 0x10000000u,
    kWindowStyleCaption = 0x00C00000u,
    kWindowStyleVScroll = 0x00200000u,
    kWindowStyleHScroll = 0x00100000u,
    kWindowStyleSysMenu = 0x00080000u,
    kWindowStyleThickFrame = 0x00040000u, // resizable
    kWindowStyleMinimizeBox = 0x00020000u,
    kWindowStyleMaximizeBox = 0x00010000u,
};

// x or y of this value centres the window on the work area.
inline constexpr int kWindowCentred = INT_MAX;

struct CWindowOption {
    std::string m_Caption;   // code page 932
    std::string m_ClassName; // "LISTBOX" and the other system control names make a control window
    int m_Width = 0;         // client width in pixels
    int m_Height = 0;        // client height in pixels
    std::uint32_t m_Style = 0x10CA0000u;
    int m_X = kWindowCentred; // outer top-left corner
    int m_Y = kWindowCentred;
};
