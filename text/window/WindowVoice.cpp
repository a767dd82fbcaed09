/*
 * Holds one process-wide voice player pointer; setting it returns the one it replaced.
 */
#include "text/window/WindowVoice.h"

#include <utility>

namespace {
IMusicPlayerLink* g_WindowVoice = nullptr;
}

IMusicPlayerLink* GetWindowVoice() { return g_WindowVoice; }
IMusicPlayerLink* SetWindowVoice(IMusicPlayerLink* voice) { return std::exchange(g_WindowVoice, voice); }
