#include "core/shell/QlsPlayerMain.h"

#include "core/shell/QlsPlayerApp.h"
#include "core/system/QGameSystem.h"
#include "foundation/app/AppManager.h"
#include "foundation/app/AppObject.h"
#include "foundation/app/WinMain.h"
#include "foundation/debug/DebugWindow.h"
#include "graphics/surface/DIBSurface32.h"
#include "platform/menu/MenuBand.h"

#include <new>

namespace {

constexpr std::size_t kOutOfMemoryReserve = 32u << 20;
constexpr int kCommandWindow = 50022;
constexpr int kCommandFullScreen = 50023;
constexpr int kCommandCdUse = 50043;

} // namespace

CQlsPlayerMain::CQlsPlayerMain(QGameSystem& system, IMenuBand* menuBand)
    : m_System(system), m_MenuBand(menuBand), m_App(CAppManager::GetMyApp()), m_Hook(*this), m_BlockHost(system)
{
    AddWindowHook(&m_Hook);
}

CQlsPlayerMain::~CQlsPlayerMain()
{
    RemoveWindowHook(&m_Hook);
    if (IScreenPresenter* presenter = m_Screen.GetPresenter())
        presenter->SetOverlay(nullptr);
}

void CQlsPlayerMain::MainLoop()
{
    m_System.EnvPath.Menu.BuildMenuBar(m_MenuBand);
    m_Screen.SetDisplay(false, m_System.ScreenWidth, m_System.ScreenHeight, 0);
    if (auto* app = dynamic_cast<CQlsPlayerApp*>(m_App))
        app->SetPauseWhenMinimized(true);
    m_System.FrameRate.SetFPS(50);
    m_System.FrameRate.LoadCap = 199;
    // Address space held back for the box that tells of running out of memory: a script that
    // fills the memory leaves none for it. Never touched, so it costs no memory of its own.
    std::unique_ptr<char[]> reserve(new (std::nothrow) char[kOutOfMemoryReserve]);
    try {
        RunGame();
    } catch (const std::bad_alloc&) {
        reserve.reset();
        m_System.ReportOutOfMemory();
    }
    reserve.reset();
    m_BlockGame.reset();
    m_BlockLayers.reset();
    m_BlockSound.reset();
    try {
        m_System.Term();
    } catch (const std::bad_alloc&) {
        // The end of a game that ran out of memory: what could not be written stays as it was.
    }
    m_Initialized = false;
}

void CQlsPlayerMain::RunGame()
{
    m_System.Init(&m_Screen);
    m_Initialized = true;
    // A debug window opened by an error in the start files came before the game window, which
    // opened over it.
    RaiseDebugWindow();
    // A game that could not start (Init reported why) goes straight to the end.
    const bool started = m_System.ExitCode == 0;
    if (started && m_System.Settings.FullScreenRequest)
        ChangeDisplayMode();
    else
        UpdateScreenModeChecks();
    UpdateCDUseCheck();
    m_BlockLayers = std::make_unique<CLayerBaseBlockLayers>(*m_System.Layers);
    m_BlockSound = std::make_unique<CPlayerBlockSound>(*m_System.Bgm, *m_System.SoundEffects);
    m_BlockGame = std::make_unique<QBlockSDKGameObject>(*m_BlockLayers, *m_BlockSound, m_BlockHost);
    m_BlockGame->Initialize();

    while (started && (m_App ? m_App->PumpMessage() : false)) {
        if (m_System.CanDraw()) {
            if (!m_System.Update())
                break;
            if (m_System.SystemMode > 0)
                m_BlockGame->OnFrame();
            m_System.Draw();
        } else if (!m_System.UpdateWithoutDraw()) {
            break;
        }
        if (!m_OverlaySet && m_MenuBand) {
            if (IScreenPresenter* presenter = m_Screen.GetPresenter()) {
                presenter->SetOverlay(m_MenuBand);
                m_OverlaySet = true;
            }
        }
        if (m_System.Settings.FullScreenRequest != m_System.Settings.FullScreen)
            ChangeDisplayMode();
        // What the frame drew went up with its own present; this shows a changed menu band
        // and a new display mode, and nothing at all while the game stands still.
        m_Screen.RefreshWindow();
    }
}

void CQlsPlayerMain::ChangeDisplayMode()
{
    QProjectSettings& settings = m_System.Settings;
    const int width = m_System.ScreenWidth;
    const int height = m_System.ScreenHeight;
    CDIBSurface32 saved;
    const bool keep = saved.Create(width, height, 0) == 0 && m_Screen.GetSecondary();
    if (keep)
        saved.BlitOpaque(m_Screen.GetSecondary(), 0, 0, nullptr, nullptr, nullptr);

    bool fullScreen = false;
    int currentWidth = 0, currentHeight = 0, depth = 0;
    m_Screen.GetDisplayMode(&fullScreen, &currentWidth, &currentHeight, &depth);
    m_Screen.BeginChangeDisplay();
    if (settings.FullScreenRequest) {
        for (int bpp : {depth, 16, 24, 32})
            m_Screen.TestDisplayMode(width, height, true, bpp);
    } else {
        m_Screen.TestDisplayMode(width, height, false, 0);
    }
    m_Screen.EndChangeDisplay();
    settings.FullScreen = m_Screen.IsFullScreen();
    settings.FullScreenRequest = settings.FullScreen;

    if (keep && m_Screen.GetSecondary())
        m_Screen.GetSecondary()->BlitOpaque(&saved, 0, 0, nullptr, nullptr, nullptr);
    m_Screen.m_ModeChanged = true;
    UpdateScreenModeChecks();
}

void CQlsPlayerMain::UpdateScreenModeChecks()
{
    const bool fullScreen = m_Screen.IsFullScreen();
    m_System.EnvPath.Menu.CheckCommand(kCommandFullScreen, fullScreen);
    m_System.EnvPath.Menu.CheckCommand(kCommandWindow, !fullScreen);
    m_System.Settings.SavedScreenMode = fullScreen;
}

void CQlsPlayerMain::UpdateCDUseCheck()
{
    m_System.EnvPath.Menu.CheckCommand(kCommandCdUse, m_System.Settings.CDUseRequest);
}
