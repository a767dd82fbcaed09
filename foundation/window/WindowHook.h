#pragma once
#include "platform/window/WindowMessage.h"

#include <cstdint>

// Window messages reach objects only through hooks. A non-zero result means handled; the first
// non-zero result ends the dispatch and becomes the window's answer.
class IWindowHook {
public:
    virtual ~IWindowHook() = default;
    virtual std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam) = 0;
};
