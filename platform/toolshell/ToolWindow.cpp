#include "platform/toolshell/ToolWindow.h"

#include "platform/fs/HostPath.h"
#include "platform/imgui/ImGuiFrameCopy.h"
#include "platform/imgui/ImGuiFramePacing.h"
#include "platform/imgui/SdlImGuiContext.h"
#include "platform/fs/HostPathForMessage.h"
#include "platform/toolshell/ToolFont.h"
#include "platform/toolshell/ToolInterrupt.h"
#include "platform/toolshell/ToolText.h"
#include "platform/toolshell/ToolUiState.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"
#include "platform/window/X11ErrorTrap.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <mutex>
#include <utility>

namespace {

// Pump repaints at least this often while a job calls it (milliseconds).
constexpr int kPumpRepaintMs = 100;

CFrameHookSlot g_FrameHook;

std::mutex g_OpenFaultLock;
std::string g_OpenFault; // UTF-8; empty: windows open as the window system lets them

std::string OpenFault()
{
    std::lock_guard guard(g_OpenFaultLock);
    return g_OpenFault;
}

// The window's renderer; null with why not (never empty, and this failure's own: SDL's last
// error may be an earlier call's). A test's fault stands for a display that refuses one.
SDL_Renderer* CreateToolRenderer(IPlatformWindow* window, std::string& failure)
{
    SDL_ClearError();
    const std::string fault = OpenFault();
    SDL_Renderer* renderer = nullptr;
    if (fault.empty())
        renderer = CreateSdlRenderer(window);
    else
        SDL_SetError("%s", fault.c_str());
    if (!renderer) {
        failure = SDL_GetError();
        if (failure.empty())
            failure = "no renderer for the window";
    }
    return renderer;
}

// The tool window whose own loop drains the SDL events right now; null while another loop does
// (a dialog's, a message box's, a picker's) or none runs. Primary thread.
CToolWindow::Impl* g_Pumping = nullptr;

// A window event after which the window's picture must be drawn again (the X server keeps none
// of a window that was covered or unmapped).
bool IsPaintEvent(const SDL_Event& event)
{
    if (event.type != SDL_WINDOWEVENT)
        return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return true;
    default:
        return false;
    }
}

// Input a window that waits for another one's modal loop does not take: presses and the close
// box. Releases still reach it, so that no key or button stays held once it runs again.
bool IsRefusedWhileBlocked(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
        return true;
    case SDL_WINDOWEVENT:
        return event.window.event == SDL_WINDOWEVENT_CLOSE;
    default:
        return false;
    }
}

} // namespace

void SetToolFrameHook(std::function<void()> hook)
{
    g_FrameHook.Set(std::move(hook));
}

void SetToolWindowOpenFault(std::string reason)
{
    std::lock_guard guard(g_OpenFaultLock);
    g_OpenFault = std::move(reason);
}

void RequestToolWindowsClose()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

struct CToolWindow::Impl {
    std::unique_ptr<IPlatformWindow> window;
    SDL_Window* sdl = nullptr;
    SDL_Renderer* renderer = nullptr;
    ImGuiContext* context = nullptr;
    CToolFont font;
    CToolUi::State state;
    CImGuiFrameCopy shown; // the last frame, drawn again while the window cannot make frames
    int framesPending = kImGuiSettleFrames;
    bool closeRequested = false;
    std::chrono::steady_clock::time_point lastFrame;
    std::string openFailure; // UTF-8: why the window system gave no window or renderer

    void OnEvent(const SDL_Event& event)
    {
        // Another window's loop runs: this one is blocked by that modal window. It keeps its
        // picture on screen and takes no presses; its own loop draws afresh once it runs again.
        if (g_Pumping != this) {
            if (IsPaintEvent(event))
                PresentLastFrame();
            if (IsRefusedWhileBlocked(event))
                return;
        }
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            closeRequested = true;
        if (event.type == SDL_KEYDOWN && !event.key.repeat)
            state.pressed.push_back(event.key.keysym.scancode);
        CImGuiContextScope scope(context);
        ImGui_ImplSDL2_ProcessEvent(&event);
        framesPending = kImGuiFramesAfterInput;
    }

    void Serve()
    {
        // Ctrl-C or SIGTERM: the window goes as on its close box, and stays asked to.
        if (WasToolQuitSignalled())
            closeRequested = true;
        window_system::ServePrimaryCalls();
        window_system::ServeSentMessages();
        // The events drained from here on are this window's turn (PeekWindowMessage drains
        // them too).
        Impl* const outer = std::exchange(g_Pumping, this);
        window_system::PumpEvents();
        // Another program destroyed the window: as its close box, and for good.
        if (IsSdlWindowGone(window.get()))
            closeRequested = true;
        // The window's messages are nobody's business here (the modal observer gets its
        // input): drop them so the queue does not grow while a tool runs.
        QWindowMessage message;
        while (PeekWindowMessage(message)) {
        }
        g_Pumping = outer;
    }

    // One frame; body's answer (true to go on).
    template <typename Body>
    bool Frame(const Body& body)
    {
        bool goOn = true;
        {
            CImGuiContextScope scope(context);
            NewSdlImGuiFrame(sdl);
            const ImGuiViewport* viewport = ImGui::GetMainViewport();
            ImGui::SetNextWindowPos(viewport->Pos);
            ImGui::SetNextWindowSize(viewport->Size);
            const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
            ImGui::Begin("##qls.tool", nullptr, flags);
            CToolUi ui(state);
            goOn = body(ui);
            state.pressed.clear();
            ImGui::End();
            ImGui::Render();
            shown.Take();
            Present();
            if (auto hook = g_FrameHook.Get())
                hook();
        }
        lastFrame = std::chrono::steady_clock::now();
        return goOn;
    }

    // Shows the last frame; the window's context is current.
    void Present()
    {
        SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
        SDL_RenderClear(renderer);
        shown.Draw(renderer);
        SDL_RenderPresent(renderer);
    }

    // The last frame again, from outside the window's frames (none yet: nothing to show).
    void PresentLastFrame()
    {
        if (shown.IsEmpty())
            return;
        CImGuiContextScope scope(context);
        Present();
    }
};

CToolWindow::CToolWindow(const CToolWindowDesc& desc) : m_Impl(std::make_unique<Impl>())
{
    InstallToolQuitSignals();
    if (!InitWindowSystem())
        return;
    Impl& impl = *m_Impl;
    RunOnPrimaryThread([&] {
        CPlatformWindowDesc windowDesc;
        windowDesc.caption = desc.caption;
        windowDesc.clientWidth = desc.width;
        windowDesc.clientHeight = desc.height;
        windowDesc.visible = true;
        impl.window = CreatePlatformWindow(windowDesc);
        if (!impl.window) {
            impl.openFailure = GetWindowSystemError();
            return;
        }
        impl.sdl = GetSdlWindow(impl.window.get());
        if (!impl.sdl)
            return;
        CX11ErrorTrap trap(impl.sdl);
        impl.renderer = CreateToolRenderer(impl.window.get(), impl.openFailure);
        if (!impl.renderer) {
            impl.window.reset(); // no empty window stays on the screen
            impl.sdl = nullptr;
            return;
        }
        impl.context = CreateSdlImGuiContext(impl.sdl, impl.renderer, QImGuiLook::Light);
        CImGuiContextScope scope(impl.context);
        ImGui::GetStyle().WindowRounding = 0.0f;
        std::vector<std::string> texts{ToolUtf8(desc.caption)};
        for (const std::string& text : desc.extraTexts)
            texts.push_back(ToolUtf8(text));
        impl.font.AddTo(*ImGui::GetIO().Fonts, texts);
        PushSdlModal(impl.window.get(), [&impl](const SDL_Event& event) { impl.OnEvent(event); });
        SDL_RaiseWindow(impl.sdl);
    });
}

CToolWindow::~CToolWindow()
{
    Impl& impl = *m_Impl;
    if (!impl.window)
        return;
    RunOnPrimaryThread([&impl] {
        CX11ErrorTrap trap(impl.sdl);
        if (impl.context) {
            PopSdlModal(impl.window.get());
            impl.shown.Clear();
            DestroySdlImGuiContext(impl.context);
        }
        if (impl.renderer)
            SDL_DestroyRenderer(impl.renderer);
        impl.window.reset();
    });
}

bool CToolWindow::IsOpen() const
{
    return m_Impl->context != nullptr;
}

std::string CToolWindow::GetOpenFailure() const
{
    if (IsOpen())
        return {};
    return HostNameForMessage(m_Impl->openFailure.empty() ? GetWindowSystemError() : m_Impl->openFailure);
}

void CToolWindow::Run(const std::function<bool(CToolUi&)>& body)
{
    if (!IsOpen())
        return;
    Impl& impl = *m_Impl;
    RunOnPrimaryThread([&] {
        // Each frame asks the X server about the window, which another program may destroy.
        CX11ErrorTrap trap(impl.sdl);
        for (;;) {
            impl.Serve();
            if (impl.closeRequested)
                break;
            if (impl.framesPending > 0) {
                --impl.framesPending;
                if (!impl.Frame(body))
                    break;
            } else {
                window_system::IdleWait(kImGuiIdleWaitMs);
            }
        }
    });
}

bool CToolWindow::Pump(const std::function<void(CToolUi&)>& body)
{
    if (!IsOpen())
        return false;
    Impl& impl = *m_Impl;
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(impl.sdl);
        impl.Serve();
        const auto since = std::chrono::steady_clock::now() - impl.lastFrame;
        if (impl.framesPending > 0 || since >= std::chrono::milliseconds(kPumpRepaintMs)) {
            if (impl.framesPending > 0)
                --impl.framesPending;
            impl.Frame([&body](CToolUi& ui) {
                body(ui);
                return true;
            });
        }
    });
    return !impl.closeRequested;
}

void CToolWindow::RequestFrame()
{
    if (m_Impl->framesPending < kImGuiFramesAfterInput)
        m_Impl->framesPending = kImGuiFramesAfterInput;
}

bool CToolWindow::IsCloseRequested() const
{
    return m_Impl->closeRequested;
}

bool CToolWindow::IsGone() const
{
    return m_Impl->window && IsSdlWindowGone(m_Impl->window.get());
}

void CToolWindow::ClearCloseRequest()
{
    m_Impl->closeRequested = false;
}

void CToolWindow::SetCaption(const std::string& cp932)
{
    if (m_Impl->window)
        m_Impl->window->SetTitle(cp932);
}
