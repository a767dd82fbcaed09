/*
 * Runs a modal Dear ImGui dialog on the primary thread. It is drawn either over a parent window's
 * current picture with that window's renderer, or in a hidden window of its own that is resized to
 * the dialog and then shown. The constructor sets up the window, renderer, ImGui context, and a
 * font built from only the glyphs of the given texts. Run routes the window's SDL events to
 * OnEvent and loops, serving other threads' calls, and draws a Frame only when one is pending.
 * OnEvent, Frame and FitOwnWindow share m_FramesPending: input and layout changes add frames, each
 * Frame uses one, and the loop otherwise sleeps.
 */
#include "platform/dialog/ModalImGui.h"

#include "platform/imgui/JapaneseFont.h"
#include "platform/imgui/ImGuiFramePacing.h"
#include "platform/imgui/SdlImGuiContext.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"
#include "platform/window/X11Desktop.h"
#include "platform/window/X11ErrorTrap.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <cmath>

namespace {

// The font height in pixels; it also sets the dialog's window padding in Frame.
constexpr float kFontPixels = 16.0f;
// Installed by tests through SetModalFrameHook and read once after every presented frame.
CFrameHookSlot g_FrameHook;

} // namespace

void SetModalFrameHook(std::function<void()> hook)
{
    g_FrameHook.Set(std::move(hook));
}

CModalImGui::CModalImGui(IPlatformWindow* parent, std::string titleUtf8, const std::vector<std::string>& texts)
    : m_Title(std::move(titleUtf8))
{
    // If the window system cannot start, nothing is created and IsReady stays false.
    if (!InitWindowSystem())
        return;
    RunOnPrimaryThread([&] {
        // A parent counts only when it has an SDL window; otherwise the dialog takes the
        // own-window branch.
        if (parent && GetSdlWindow(parent)) {
            m_Parent = parent;
            m_Window = parent;
            m_Sdl = GetSdlWindow(parent);
            // The flag reports whether the renderer was made by this call; the destructor destroys
            // the renderer only in that case.
            m_Renderer = GetOrCreateSdlRenderer(parent, m_OwnsRenderer);
            // A minimized parent is restored so the dialog drawn on it can be seen. The trap
            // catches X errors from a window that may have gone.
            if (SDL_GetWindowFlags(m_Sdl) & SDL_WINDOW_MINIMIZED) {
                CX11ErrorTrap trap(m_Sdl);
                SDL_RestoreWindow(m_Sdl);
            }
        } else {
            // Hidden until its size is known, and large meanwhile: ImGui keeps an auto-sized
            // window within the display it is drawn on.
            CPlatformWindowDesc desc;
            desc.clientWidth = 1024;
            desc.clientHeight = 768;
            m_Own = CreatePlatformWindow(desc);
            m_Window = m_Own.get();
            m_Sdl = GetSdlWindow(m_Window);
            if (!m_Sdl)
                return;
            SDL_SetWindowTitle(m_Sdl, m_Title.c_str());
            m_Renderer = CreateSdlRenderer(m_Window);
            m_OwnsRenderer = true;
            // The window manager's frame shows the title; without one the dialog draws it.
            m_TitleBar = !HasWindowManager(m_Sdl);
        }
        // Every early return leaves m_Context null, which is exactly what IsReady tests.
        if (!m_Renderer)
            return;
        m_Context = CreateSdlImGuiContext(m_Sdl, m_Renderer, QImGuiLook::Light);
        CImGuiContextScope scope(m_Context);
        if (m_Own) // the dialog fills its own window to the edges
            ImGui::GetStyle().DisplaySafeAreaPadding = ImVec2(0.0f, 0.0f);
        // Kept as a member because ImGui reads the glyph range array when it builds the font
        // atlas, after this call has returned.
        m_Ranges = std::make_unique<CGlyphRanges>();
        m_Ranges->Add(m_Title);
        for (const std::string& text : texts)
            m_Ranges->Add(text);
        AddJapaneseFont(*ImGui::GetIO().Fonts, kFontPixels, m_Ranges->Build());
    });
}

CModalImGui::~CModalImGui()
{
    // Textures go first, then the context, then the renderer that the textures belong to, and the
    // own window last. The trap covers a window that another program has already destroyed.
    RunOnPrimaryThread([this] {
        CX11ErrorTrap trap(m_Sdl);
        for (SDL_Texture* picture : m_Pictures)
            if (picture)
                SDL_DestroyTexture(picture);
        if (m_Context)
            DestroySdlImGuiContext(m_Context);
        if (m_Renderer && m_OwnsRenderer)
            SDL_DestroyRenderer(m_Renderer);
        m_Own.reset();
    });
}

void CModalImGui::OnEvent(const SDL_Event& event)
{
    // A quit signal closes the dialog in either mode. A window close event counts only for the
    // dialog's own window, not for a parent.
    if (event.type == SDL_QUIT ||
        (m_Own && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        m_CloseRequested = true;
    // Repeats are ignored, so a held Tab moves the focus once. Shift is OR'd across all presses
    // until Frame clears it.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        m_Keys.OnKey(static_cast<std::size_t>(event.key.keysym.scancode), true);
        m_ShiftHeld = m_ShiftHeld || (event.key.keysym.mod & KMOD_SHIFT) != 0;
    }
    if (event.type == SDL_KEYUP)
        m_Keys.OnKey(static_cast<std::size_t>(event.key.keysym.scancode), false);
    // ImGui gets every event with this dialog's context current, so mouse and text input reach its
    // widgets.
    CImGuiContextScope scope(m_Context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Input during the first frames leaves the layout time to settle.
    m_FramesPending = std::max(m_FramesPending, kImGuiFramesAfterInput);
}

bool CModalImGui::WasPressed(SDL_Scancode code) const
{
    // Negative scancodes are rejected before the cast to size_t.
    return code >= 0 && m_Keys.WasPressed(static_cast<std::size_t>(code));
}

void CModalImGui::Run(const std::function<bool()>& body)
{
    if (!IsReady())
        return;
    RunOnPrimaryThread([&] {
        // Every frame asks the X server about the window, which another program may destroy
        // meanwhile: the dialog then ends as on its close box.
        CX11ErrorTrap trap(m_Sdl);
        // While pushed, the window's SDL events go to OnEvent. The handler is popped after the
        // loop ends.
        PushSdlModal(m_Window, [this](const SDL_Event& event) { OnEvent(event); });
        if (m_Parent)
            SDL_RaiseWindow(m_Sdl);
        // The first frames always run, so the auto-sized layout settles before the loop starts
        // waiting.
        m_FramesPending = kImGuiSettleFrames;
        for (;;) {
            window_system::ServePrimaryCalls();
            window_system::ServeSentMessages();
            window_system::PumpEvents();
            // A vanished window is turned into a close request, and one frame is forced so that
            // the body can see IsCloseRequested and end.
            if (!m_CloseRequested && IsSdlWindowGone(m_Window)) {
                m_CloseRequested = true;
                m_FramesPending = std::max(m_FramesPending, 1); // the body sees it
            }
            if (m_BetweenFrames)
                m_BetweenFrames();
            // With a refresh interval of 50 ms and 20 ms since the last frame, the sleep is cut to
            // at most 30 ms. At 50 ms or more, a frame is scheduled instead.
            int wait = kImGuiIdleWaitMs;
            if (m_RefreshMs > 0) {
                const int since = static_cast<int>(SDL_GetTicks() - m_LastFrameTicks);
                if (since >= m_RefreshMs)
                    m_FramesPending = std::max(m_FramesPending, 1);
                else
                    wait = std::min(wait, m_RefreshMs - since);
            }
            // Each turn draws at most one frame; with none pending it sleeps for up to wait
            // milliseconds.
            if (m_FramesPending > 0) {
                --m_FramesPending;
                m_LastFrameTicks = SDL_GetTicks();
                if (!Frame(body))
                    break;
            } else {
                window_system::IdleWait(wait);
            }
        }
        PopSdlModal(m_Window);
    });
}

bool CModalImGui::Frame(const std::function<bool()>& body)
{
    CImGuiContextScope scope(m_Context);
    NewSdlImGuiFrame(m_Sdl);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    if (!m_TitleBar)
        flags |= ImGuiWindowFlags_NoTitleBar;
    if (m_Own) {
        // The own window is fitted to the dialog, so the dialog sits at its origin. Over a parent,
        // the 0.5 pivot centres the dialog on the parent's viewport.
        ImGui::SetNextWindowPos(viewport->Pos);
    } else {
        const ImVec2 centre(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f);
        ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    }
    // "###": the title may repeat another window's, the id stays this dialog's. Focused, so
    // its title bar shows it active; not while a popup of its own is open, which the focus
    // would close.
    const std::string label = m_Title + "###qls.modal";
    if (!ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId))
        ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kFontPixels, kFontPixels * 0.75f));
    bool open = true;
    // The close box appears only when SetCloseBox was called and a title bar is drawn. A click
    // clears open, so m_CloseRequested is already set when the body runs in this same frame.
    ImGui::Begin(label.c_str(), m_CloseBox && m_TitleBar ? &open : nullptr, flags);
    ImGui::PopStyleVar();
    if (!open)
        m_CloseRequested = true;
    // The body runs between Begin and End, so its ImGui calls land inside this dialog's window.
    const bool goOn = body();
    // A control released in this frame changed the model: one more frame shows the change.
    const bool active = ImGui::IsAnyItemActive();
    if (m_ItemWasActive && !active)
        m_FramesPending = std::max(m_FramesPending, 1);
    m_ItemWasActive = active;
    // A popup (a drop-down list) that opened or closed sizes itself over the next frames.
    const bool popup = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId);
    if (popup != m_PopupWasOpen)
        m_FramesPending = std::max(m_FramesPending, kImGuiSettleFrames);
    m_PopupWasOpen = popup;
    // Presses and Shift are cleared only after the body has run, so each press is seen by exactly
    // one body call.
    m_Keys.EndLook();
    m_ShiftHeld = false;
    // The size is read before End, while this window is still the current one, for FitOwnWindow.
    const ImVec2 size = ImGui::GetWindowSize();
    ImGui::End();

    // Layers from bottom to top: a black clear, the parent's picture, then the ImGui draw data.
    // The hook runs after the present.
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    if (m_Parent)
        PaintSdlPicture(m_Parent);
    RenderSdlImGuiFrame(m_Renderer);
    SDL_RenderPresent(m_Renderer);
    if (auto hook = g_FrameHook.Get())
        hook();
    if (m_Own)
        FitOwnWindow(size.x, size.y);
    return goOn;
}

void* CModalImGui::UploadPicture(int slot, const std::uint32_t* pixels, int width, int height)
{
    // Returns null for a negative slot, a missing renderer or pixels, or a non-positive size; the
    // slot list is left unchanged.
    if (slot < 0 || !m_Renderer || !pixels || width <= 0 || height <= 0)
        return nullptr;
    if (static_cast<std::size_t>(slot) >= m_Pictures.size())
        m_Pictures.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    SDL_Texture*& picture = m_Pictures[static_cast<std::size_t>(slot)];
    int w = 0, h = 0;
    // An existing texture is kept only if the query succeeds and its size matches. For example, a
    // 200x40 texture is reused for 200x40 and remade for 220x40.
    if (picture && (SDL_QueryTexture(picture, nullptr, nullptr, &w, &h) != 0 || w != width || h != height)) {
        SDL_DestroyTexture(picture);
        picture = nullptr;
    }
    if (!picture)
        picture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
    // The pitch is four bytes per 32-bit pixel. A failed update returns null, but the texture
    // stays in its slot.
    if (!picture || SDL_UpdateTexture(picture, nullptr, pixels, width * 4) != 0)
        return nullptr;
    return picture;
}

void CModalImGui::FitOwnWindow(float width, float height)
{
    // Rounding up ensures that a fractional dialog size never gets a window that is too small.
    const int w = static_cast<int>(std::ceil(width));
    const int h = static_cast<int>(std::ceil(height));
    // Measured once the size holds from one frame to the next.
    const bool settled = w == m_MeasuredWidth && h == m_MeasuredHeight;
    m_MeasuredWidth = w;
    m_MeasuredHeight = h;
    if (!settled) {
        m_FramesPending = kImGuiFramesAfterInput;
        return;
    }
    int currentWidth = 0, currentHeight = 0;
    SDL_GetWindowSize(m_Sdl, &currentWidth, &currentHeight);
    if (w != currentWidth || h != currentHeight) {
        SDL_SetWindowSize(m_Sdl, w, h);
        SDL_SetWindowPosition(m_Sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        m_FramesPending = kImGuiFramesAfterInput;
        return;
    }
    // The window is shown and raised only once, after its size first matches the dialog. Further
    // frames are scheduled so the dialog is drawn again.
    if (!m_OwnShown) {
        m_OwnShown = true;
        SDL_ShowWindow(m_Sdl);
        SDL_RaiseWindow(m_Sdl);
        m_FramesPending = kImGuiFramesAfterInput;
    }
}
