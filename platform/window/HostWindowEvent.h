#pragma once
// A seam for tests: a window event as the host's window manager sends it, queued behind the
// events already waiting, for the orders a window manager may send them in (the dummy video
// driver can neither minimise a window nor hand it the focus). It reaches the window's owner
// as the host's own would, at the primary thread's next pump.
#include "platform/window/PlatformWindow.h"

enum class HostWindowEvent { Minimized, Restored, Maximized, FocusGained, FocusLost };

void PushHostWindowEvent(IPlatformWindow* window, HostWindowEvent event);
