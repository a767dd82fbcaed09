#pragma once
// A Dear ImGui context drawn with an SDL_Renderer, and a scope that makes one current.
// Primary thread only.
#include <SDL.h>

struct ImGuiContext;

enum class QImGuiLook { Dark, Light };

// A new context set up for the window and renderer, with no ini or log file beside the game.
// The context current before the call stays current.
ImGuiContext* CreateSdlImGuiContext(SDL_Window* window, SDL_Renderer* renderer, QImGuiLook look);
// Shuts the backends of the context down and destroys it; the context current before the call
// stays current unless it was this one.
void DestroySdlImGuiContext(ImGuiContext* context);

// Makes a context current for its lifetime and restores the one before.
class CImGuiContextScope {
public:
    explicit CImGuiContextScope(ImGuiContext* context);
    ~CImGuiContextScope();
    CImGuiContextScope(const CImGuiContextScope&) = delete;
    CImGuiContextScope& operator=(const CImGuiContextScope&) = delete;

private:
    ImGuiContext* m_Previous;
};
