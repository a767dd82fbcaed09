#pragma once
// A Dear ImGui context drawn with an SDL_Renderer, and a scope that makes one current.
// Primary thread only.
#include <SDL.h>

struct ImGuiContext;
struct ImDrawData;

enum class QImGuiLook { Dark, Light };

// A new context set up for the window and renderer, with no ini or log file beside the game.
// The context current before the call stays current.
ImGuiContext* CreateSdlImGuiContext(SDL_Window* window, SDL_Renderer* renderer, QImGuiLook look);
// Shuts the backends of the context down and destroys it; the context current before the call
// stays current unless it was this one.
void DestroySdlImGuiContext(ImGuiContext* context);

// Starts a frame of the current context: the back ends' frame, then the mouse position read from
// SDL's own state of the window (window pixels; none while the pointer is elsewhere): ImGui's SDL
// back end reads the pointer's global position, which an X server does not always keep up to
// date. Without pointerInput the frame sees no pointer and no button. at, when given, is where
// the pointer counts as being in this frame instead (window pixels).
void NewSdlImGuiFrame(SDL_Window* window, bool pointerInput = true, const SDL_Point* at = nullptr);
// Renders the current context's frame in window pixels, whatever logical size the renderer has
// (a full-screen picture is scaled to one).
void RenderSdlImGuiFrame(SDL_Renderer* renderer);
// Draws what the current context's last rendered frame holds, in window pixels as above.
void DrawSdlImGuiData(SDL_Renderer* renderer);
// The same for draw data kept from an earlier frame of the current context (CImGuiFrameCopy).
void DrawSdlImGuiData(SDL_Renderer* renderer, ImDrawData* data);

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
