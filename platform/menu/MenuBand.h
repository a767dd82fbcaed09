#pragma once
// The window's menu bar: a band of Dear ImGui menus drawn above the game picture (in full
// screen only while the cursor is in the top band or a menu is open). Choosing an item posts
// kMessageCommand with its command to the window. Texts are code page 932; "&" access-key marks
// are not shown, but name the keys that work the menus (MenuKeys.h: Alt with a title's letter,
// then arrows, Enter, an item's letter, Esc).
// The band is the screen presenter's overlay: it is built once per frame and the frame is
// shown again only when the band looks different.
#include "platform/present/PresentOverlay.h"
#include "platform/window/PlatformWindow.h"

#include <memory>
#include <string>
#include <vector>

struct QMenuBandItem {
    std::string text;   // code page 932
    int command = 0;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

// A title with items opens a menu; a title without items is a command on the bar itself.
struct QMenuBandMenu {
    std::string title;  // code page 932
    int command = 0;
    bool enabled = true;
    std::vector<QMenuBandItem> items;
};

class IMenuBand : public IPresentOverlay {
public:
    virtual void SetMenus(const std::vector<QMenuBandMenu>& menus) = 0;
    // Every item (or bar command) with that command.
    virtual void EnableCommand(int command, bool enabled) = 0;
    virtual void CheckCommand(int command, bool checked) = 0;
    // Band height in pixels (the ImGui bar with its 14-pixel font).
    virtual int GetHeight() const = 0;
    // IPresentOverlay: Prepare runs the menus on this frame's input (in full screen the band
    // is there only while the cursor is within it or a menu is open); Draw draws the band
    // into the window's renderer, between the picture and the present.
};

// Null when the window has no SDL side or no renderer can be made.
std::unique_ptr<IMenuBand> CreateMenuBand(IPlatformWindow* window);
