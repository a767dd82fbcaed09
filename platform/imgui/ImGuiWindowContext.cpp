#include "platform/imgui/ImGuiWindowContext.h"

#include "platform/window/SdlWindow.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <filesystem>

namespace {

// A Japanese face for CP932 text; ImGui's own font has no kana or kanji.
constexpr const char* kJapaneseFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};

void LoadJapaneseFont(ImGuiIO& io)
{
    for (const char* path : kJapaneseFonts) {
        std::error_code error;
        if (std::filesystem::exists(path, error) &&
            io.Fonts->AddFontFromFileTTF(path, 14.0f, nullptr, io.Fonts->GetGlyphRangesJapanese()))
            return;
    }
    io.Fonts->AddFontDefault();
}

} // namespace

CImGuiWindowContext::CImGuiWindowContext(IPlatformWindow* window) : m_Window(window)
{
    SDL_Window* sdl = GetSdlWindow(window);
    if (!sdl)
        return;
    m_Renderer = SDL_CreateRenderer(sdl, -1, 0);
    if (!m_Renderer)
        m_Renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
    if (!m_Renderer)
        return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(sdl);
    ImGui_ImplSDLRenderer_Init(m_Renderer);
    ImGui::SetCurrentContext(previous);

    SetSdlEventObserver(window, [this](const SDL_Event& event) {
        ImGuiContext* before = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(m_Context);
        ImGui_ImplSDL2_ProcessEvent(&event);
        ImGui::SetCurrentContext(before);
        m_Window->RequestPaint();
    });
}

CImGuiWindowContext::~CImGuiWindowContext()
{
    SetSdlEventObserver(m_Window, {});
    if (m_Context) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(m_Context);
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(m_Context);
        ImGui::SetCurrentContext(previous == m_Context ? nullptr : previous);
    }
    if (m_Renderer)
        SDL_DestroyRenderer(m_Renderer);
}

void CImGuiWindowContext::Frame(const std::function<void()>& draw)
{
    if (!m_Context)
        return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_Context);
    if (!m_FontLoaded) {
        LoadJapaneseFont(ImGui::GetIO());
        m_FontLoaded = true;
    }
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    draw();
    ImGui::Render();
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(m_Renderer);
    ImGui::SetCurrentContext(previous);
}
