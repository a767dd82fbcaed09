#include "core/extremes/ExtremePlay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "blockgame/QBlockSDKGameObject.h"
#include "blockgame/wiring/LayerBaseBlockLayers.h"
#include "blockgame/wiring/PlayerBlockSound.h"
#include "core/system/BlockGameHost.h"
#include "core/system/QGameSystem.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/input/InputState.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/buttons/QButtonDef.h"
#include "layers/cells/QCellControl.h"
#include "layers/layer/QLayer.h"
#include "layers/manager/QLayerBase.h"
#include "platform/audio/SoundOutput.h"
#include "platform/clock/FakeClock.h"
#include "platform/dialog/MessageBox.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/runtime/ModulePath.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"
#include "script/file/QScriptFile.h"
#include "script/runner/QScriptRunner.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

// The child's lines around each game.
constexpr const char* kMarker = "[extreme game] ";
const std::string kBegin = std::string(kMarker) + "begin ";
const std::string kEnd = std::string(kMarker) + "end ";

// The game system of the program with a headless window for its input and a surface of its
// own as the screen.
class CExtremeSystem : public QGameSystem {
public:
    CDIBSurface32 m_Target;

protected:
    void CreateInput() override
    {
        if (!InitWindowSystem())
            return;
        CPlatformWindowDesc desc;
        desc.clientWidth = ScreenWidth;
        desc.clientHeight = ScreenHeight;
        m_Window = CreatePlatformWindow(desc);
        Input = std::make_unique<QInputState>(m_Window.get());
    }
    // Ctrl is held all along; in every 16 frames Down moves to a button, decide is pushed,
    // Right moves on, and cancel is pushed twice well after the decide: a button that decide
    // pressed shows its press for a few frames and takes no cancel meanwhile (a key changes at
    // most once a frame, as the keyboard reads it).
    void UpdateInput() override
    {
        if (!Input)
            return;
        if (m_Frame == 0)
            PushKeyEvent(m_Window.get(), kKeyLControl, true);
        for (int key : m_Held)
            PushKeyEvent(m_Window.get(), key, false);
        m_Held.clear();
        const int phase = m_Frame % 16;
        const int key = phase == 1 ? kKeyDown : phase == 3 ? kKeyReturn : phase == 5 ? kKeyRight
                        : phase == 9 || phase == 13 ? kKeySpace : 0;
        if (key != 0) {
            PushKeyEvent(m_Window.get(), key, true);
            m_Held.push_back(key);
        }
        ++m_Frame;
        ClickADialogButton();
        QWindowMessage message;
        while (PeekWindowMessage(message))
            if (message.window == m_Window.get()) {
                Input->GetKeyboard().OnMessage(message.window, message.message, message.wParam, message.lParam);
                Input->GetMouse().OnMessage(message.window, message.message, message.wParam, message.lParam);
            }
        Input->Update();
    }
    void NameDrawTarget() override { SetCurrentDrawTarget(&m_Target); }

private:
    // A dialog that the keys do not close (its cancel not read, its choices out of the arrows'
    // reach) is answered with the pointer: every 32 frames a click on the next of its buttons.
    void ClickADialogButton()
    {
        if (m_Clicked) {
            PushMouseButton(m_Window.get(), m_ClickX, m_ClickY, true, false);
            m_Clicked = false;
        }
        m_DialogFrames = Layers && Layers->GetState() == QLayerBase::kDialogOpen ? m_DialogFrames + 1 : 0;
        if (m_DialogFrames == 0 || m_DialogFrames % 32 != 0)
            return;
        constexpr int kDialogKind = 5;
        const int layer = Layers->FindLayerByKind(kDialogKind);
        QLayer* dialog = layer >= 0 ? Layers->GetLayer(layer) : nullptr;
        if (!dialog)
            return;
        const QCellControl& cells = dialog->GetShownCellControl();
        std::vector<const QButtonDef*> buttons;
        for (int number = 10; number < 200; ++number)
            if (const QButtonDef* button = cells.GetButtonDef(number); button && button->m_Enabled && button->m_Visible)
                buttons.push_back(button);
        if (buttons.empty())
            return;
        const QButtonDef& button = *buttons[static_cast<std::size_t>(m_DialogFrames / 32 - 1) % buttons.size()];
        m_ClickX = button.m_X + button.m_HitWidth / 2 + cells.GetOriginX();
        m_ClickY = button.m_Y + button.m_HitHeight / 2 + cells.GetOriginY();
        PushMouseMotion(m_Window.get(), m_ClickX, m_ClickY, false, false);
        PushMouseButton(m_Window.get(), m_ClickX, m_ClickY, true, true);
        m_Clicked = true;
    }

    std::unique_ptr<IPlatformWindow> m_Window;
    int m_Frame = 0;
    std::vector<int> m_Held;
    bool m_Clicked = false;
    int m_ClickX = 0;
    int m_ClickY = 0;
    int m_DialogFrames = 0;
};

// One game in this process: start it in folder, play at most frames frames, end it. True when
// the game started and its script ended (or was expected to wait past the frames).
bool PlayInThisProcess(const std::string& folder, bool stalls, int frames)
{
    std::filesystem::current_path(folder);
    SetHostModulePath((folder + "/G.x86_64").c_str());
    CExtremeSystem system;
    system.LoadStartup();
    system.m_Target.GetImpl()->CreateAndClear(system.ScreenWidth, system.ScreenHeight);
    system.Init(nullptr);
    // The block game, as the program's main object makes and steps it.
    CBlockGameHost host(system);
    auto blockLayers = std::make_unique<CLayerBaseBlockLayers>(*system.Layers);
    auto blockSound = std::make_unique<CPlayerBlockSound>(*system.Bgm, *system.SoundEffects);
    auto blockGame = std::make_unique<QBlockSDKGameObject>(*blockLayers, *blockSound, host);
    blockGame->Initialize();
    bool ended = false;
    for (int frame = 0; system.ExitCode == 0 && frame < frames; ++frame) {
        if (!system.Update()) {
            ended = true;
            break;
        }
        if (system.SystemMode > 0)
            blockGame->OnFrame();
        system.Draw();
    }
    blockGame.reset();
    blockLayers.reset();
    blockSound.reset();
    const bool started = system.ExitCode == 0;
    if (!ended && !stalls && system.Runner) {
        // Where the script stands, for the report.
        if (const QScriptFile* top = system.Runner->GetCallStack().Top()) {
            const std::int32_t line = top->m_ExecLine - 1;
            if (line >= 0 && line < top->GetLineCount())
                std::printf("the script waits at line %d: %s (layer manager state %d)\n", top->GetSourceLine(line),
                            top->GetLineText(line).c_str(), static_cast<int>(system.Layers->GetState()));
        }
    }
    system.Term();
    return started && (ended || stalls);
}

// The child's life: the games from first on, each announced before it starts and its end told
// after it, on stdout (which the parent reads back).
void PlayFrom(const std::vector<std::string>& folders, const std::vector<CExtremeGame>& games, std::size_t first,
              int frames)
{
    FakeClock clock;
    ScopedClock scopedClock(clock);
    SetSoundOutputKind(SoundOutputKind::Null);
    CDebugLineCapture capture;
    SetMessageBoxResponder([](const CMessageBoxRequest& request) { return request.defaultAnswer; });
    for (std::size_t i = first; i < games.size(); ++i) {
        std::printf("%s%zu\n", kBegin.c_str(), i);
        std::fflush(stdout);
        const bool ended = PlayInThisProcess(folders[i], games[i].stalls, games[i].frames > 0 ? games[i].frames : frames);
        std::printf("%s%zu %d\n", kEnd.c_str(), i, ended ? 1 : 0);
        std::fflush(stdout);
        capture.Clear();
    }
}

// The text after the line "<marker><i>" up to the next marker line (or the end).
std::string Section(const std::string& output, const std::string& marker)
{
    std::size_t from = output.find(marker);
    if (from == std::string::npos)
        return {};
    from = output.find('\n', from);
    if (from == std::string::npos)
        return {};
    const std::size_t to = output.find(kMarker, from);
    return output.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
}

} // namespace

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<CExtremeOutcome> PlayExtremeGames(const std::vector<CExtremeGame>& games, int frames)
{
    CTempFolder root;
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const CExtremeGame& game = games[i];
        const std::string folder = root.Host(std::to_string(i));
        folders.push_back(folder);
        std::filesystem::create_directories(folder + "/G");
        std::vector<std::string> project{"$GSS = \"G\\Start.qsn\""};
        project.insert(project.end(), game.project.begin(), game.project.end());
        root.Write(std::to_string(i) + "/G/Game.qls", JoinLines(project));
        root.Write(std::to_string(i) + "/G/Start.qsn", JoinLines(game.script));
        for (const auto& [name, bytes] : game.files)
            root.Write(std::to_string(i) + "/G/" + name, bytes);
        if (!game.settings.empty())
            root.Write(std::to_string(i) + "/G.INI", JoinLines(game.settings));
    }

    std::vector<CExtremeOutcome> outcomes(games.size());
    std::size_t next = 0;
    while (next < games.size()) {
        const std::string output = root.Host("output" + std::to_string(next) + ".txt");
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            PlayFrom(folders, games, next, frames);
            std::fflush(stdout);
            _exit(0);
        }
        if (pid < 0) {
            for (; next < games.size(); ++next)
                outcomes[next].report = "fork failed";
            break;
        }
        const std::optional<int> status = WaitChild(pid, 600);
        std::ifstream in(output, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Every game the child told the end of; the one it began and did not end failed.
        std::size_t i = next;
        for (; i < games.size(); ++i) {
            const std::string end = kEnd + std::to_string(i) + " ";
            const std::size_t at = text.find(end);
            if (at == std::string::npos)
                break;
            const std::string section = Section(text, kBegin + std::to_string(i) + "\n");
            // A report of a sanitizer that goes on after it (a build that recovers) fails too.
            const bool reported = section.find("runtime error:") != std::string::npos;
            outcomes[i].passed = text.compare(at + end.size(), 1, "1") == 0 && !reported;
            if (!outcomes[i].passed)
                outcomes[i].report = (reported ? std::string("a sanitizer reported")
                                               : "the script did not reach its end within " + std::to_string(frames) +
                                                     " frames") +
                                     "\n" + section;
        }
        if (i < games.size()) {
            outcomes[i].report = (status ? "the game ended the child playing it (wait status " + std::to_string(*status) + ")"
                                         : std::string("the game did not end within 600 s")) +
                                 "\n" + Section(text, kBegin + std::to_string(i) + "\n");
            ++i;
        }
        next = i;
    }
    return outcomes;
}
