/*
 * Ties one ImGui context and its SDL renderer to a platform window. The constructor makes both and
 * routes the window's SDL events into the context, each event also asking for a paint. Frame draws
 * with the context current and loads the Japanese font on first use. One test hook, shared by
 * every instance, runs after rendering and before presenting.
 */
#include "platform/imgui/ImGuiWindowContext.h"

#include "platform/imgui/ImGuiFramePacing.h"
#include "platform/imgui/JapaneseFont.h"
#include "platform/imgui/SdlImGuiContext.h"
#include "platform/window/SdlWindow.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <utility>

namespace {

// Shared by all window contexts; its own lock lets tests set it from another thread.
CFrameHookSlot g_FrameHook;

// Kana and common kanji plus the symbol blocks that code page 932 holds (arrows, math,
// box drawing, shapes, Greek, Cyrillic, circled numbers).
const ImWchar* JapaneseRanges()
{
    // Built once, on the first call, with the current context's atlas; static storage keeps the
    // ranges alive for every atlas that uses them.
    static ImVector<ImWchar> ranges = [] {
        static const ImWchar kSymbols[] = {
            0x00A0, 0x00FF, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x2100, 0x214F, 0x2160, 0x217F,
            0x2190, 0x21FF, 0x2200, 0x22FF, 0x2300, 0x23FF, 0x2460, 0x24FF, 0x2500, 0x257F, 0x25A0, 0x25FF,
            0x2600, 0x26FF, 0x3000, 0x303F, 0x3200, 0x33FF, 0,
        };
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesJapanese());
        builder.AddRanges(kSymbols);
        ImVector<ImWchar> built;
        builder.BuildRanges(&built);
        return built;
    }();
    return ranges.Data;
}

} // namespace

CImGuiWindowContext::CImGuiWindowContext(IPlatformWindow* window) : m_Window(window)
{
    SDL_Window* sdl = GetSdlWindow(window);
    // Any early return leaves m_Context null, so IsReady is false and Frame does nothing.
    if (!sdl)
        return;
    m_Renderer = CreateSdlRenderer(window);
    if (!m_Renderer)
        return;
    m_Context = CreateSdlImGuiContext(sdl, m_Renderer, QImGuiLook::Dark);

    SetSdlEventObserver(window, [this](const SDL_Event& event) {
        {
            CImGuiContextScope scope(m_Context);
            ImGui_ImplSDL2_ProcessEvent(&event);
        }
        m_Window->RequestPaint();
        return false; // a window of its own: every event is also its message
    });
}

CImGuiWindowContext::~CImGuiWindowContext()
{
    // Detached first, so that no event reaches the lambda, which captures this, while the context
    // goes away.
    SetSdlEventObserver(m_Window, {});
    if (m_Context)
        DestroySdlImGuiContext(m_Context);
    if (m_Renderer)
        SDL_DestroyRenderer(m_Renderer);
}

void CImGuiWindowContext::Frame(const std::function<void()>& draw)
{
    if (!m_Context)
        return;
    CImGuiContextScope scope(m_Context);
    if (!m_FontLoaded) {
        AddJapaneseFont(*ImGui::GetIO().Fonts, 14.0f, JapaneseRanges());
        m_FontLoaded = true;
    }
    NewSdlImGuiFrame(GetSdlWindow(m_Window));
    draw();
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    RenderSdlImGuiFrame(m_Renderer);
    // Copied out of the slot, so the lock is not held while the hook runs.
    if (const std::function<void()> hook = g_FrameHook.Get())
        hook();
    SDL_RenderPresent(m_Renderer);
}

void CImGuiWindowContext::SetFrameHookForTest(std::function<void()> hook)
{
    g_FrameHook.Set(std::move(hook));
}
