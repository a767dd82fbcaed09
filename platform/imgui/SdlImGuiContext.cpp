#include "platform/imgui/SdlImGuiContext.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

ImGuiContext* CreateSdlImGuiContext(SDL_Window* window, SDL_Renderer* renderer, QImGuiLook look)
{
    // CreateContext makes the new context current when none is; the one before comes back.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini beside the game
    io.LogFilename = nullptr;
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

CImGuiContextScope::CImGuiContextScope(ImGuiContext* context) : m_Previous(ImGui::GetCurrentContext())
{
    ImGui::SetCurrentContext(context);
}

CImGuiContextScope::~CImGuiContextScope()
{
    ImGui::SetCurrentContext(m_Previous);
}
