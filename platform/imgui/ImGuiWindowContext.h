#pragma once
// One Dear ImGui context with its SDL_Renderer for one platform window. Lives on the primary
// thread (construct, draw and destroy there, or through RunOnPrimaryThread). It feeds itself
// from the window's SDL events.
#include "platform/window/PlatformWindow.h"

#include <functional>

struct ImGuiContext;
struct SDL_Renderer;

class CImGuiWindowContext {
public:
    explicit CImGuiWindowContext(IPlatformWindow* window);
    ~CImGuiWindowContext();
    CImGuiWindowContext(const CImGuiWindowContext&) = delete;
    CImGuiWindowContext& operator=(const CImGuiWindowContext&) = delete;

    // False when no renderer could be made for the window.
    bool IsReady() const { return m_Context != nullptr; }
    SDL_Renderer* Renderer() const { return m_Renderer; }

    // One frame: clears, runs draw() between NewFrame and Render with this context current,
    // presents. Nothing when not ready.
    void Frame(const std::function<void()>& draw);

    // For tests: called after each frame is rendered, with its context current (ImGui's draw
    // data holds what the frame drew). Any thread may set it; empty removes it.
    static void SetFrameHookForTest(std::function<void()> hook);

private:
    IPlatformWindow* m_Window;
    SDL_Renderer* m_Renderer = nullptr;
    ImGuiContext* m_Context = nullptr;
    bool m_FontLoaded = false;
};
