#include "platform/imgui/SdlImGuiContext.h"

#include "platform/window/WindowSystemState.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>

ImGuiContext* CreateSdlImGuiContext(SDL_Window* window, SDL_Renderer* renderer, QImGuiLook look)
{
    // CreateContext makes the new context current when none is; the one before comes back.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini beside the game
    io.LogFilename = nullptr;
    // The mouse cursor is the game's (its own cursor file, hidden or shown): ImGui leaves it be.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (look == QImGuiLook::Light)
        ImGui::StyleColorsLight();
    else
        ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
    ImGui::SetCurrentContext(previous);
    return context;
}

void DestroySdlImGuiContext(ImGuiContext* context)
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous == context ? nullptr : previous);
}

void NewSdlImGuiFrame(SDL_Window* window, bool pointerInput, const SDL_Point* at)
{
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The back end captures the pointer for as long as its last frame saw a button held. A
    // context that draws only when asked (the debug list) draws nothing after a quick click's
    // press and release came in one go, so the pointer stayed grabbed until it moved, and no
    // click reached the window manager meanwhile. SDL's own capture while a button is held is
    // enough.
    SDL_CaptureMouse(SDL_FALSE);
    ImGuiIO& io = ImGui::GetIO();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (at) {
        x = at->x;
        y = at->y;
    }
    // A headless driver gives no window the pointer: its position counts as over the window.
    SDL_Window* focus = SDL_GetMouseFocus();
    const bool over = focus == window || (!focus && window_system::IsHeadlessDriver(SDL_GetCurrentVideoDriver()));
    if (pointerInput && over) {
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    } else {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        if (!pointerInput)
            for (bool& down : io.MouseDown)
                down = false;
    }
    ImGui::NewFrame();
}

void RenderSdlImGuiFrame(SDL_Renderer* renderer)
{
    ImGui::Render();
    DrawSdlImGuiData(renderer);
}

void DrawSdlImGuiData(SDL_Renderer* renderer)
{
    if (ImDrawData* data = ImGui::GetDrawData())
        DrawSdlImGuiData(renderer, data);
}

void DrawSdlImGuiData(SDL_Renderer* renderer, ImDrawData* data)
{
    int logicalWidth = 0, logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    if (logicalWidth != 0)
        SDL_RenderSetLogicalSize(renderer, 0, 0);
    ImGui_ImplSDLRenderer_RenderDrawData(data);
    if (logicalWidth != 0)
        SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
}

CImGuiContextScope::CImGuiContextScope(ImGuiContext* context) : m_Previous(ImGui::GetCurrentContext())
{
    ImGui::SetCurrentContext(context);
}

CImGuiContextScope::~CImGuiContextScope()
{
    ImGui::SetCurrentContext(m_Previous);
}
