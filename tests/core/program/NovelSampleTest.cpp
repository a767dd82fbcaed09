// The novel sample as a player meets it: at a wait for a click, the cancel input (Space or a
// right click) hides the message window until the next click; its choice is made with the
// arrow keys and Enter; the click on its last page ends the game.
#include "core/shell/QlsPlayerApp.h"
#include "core/system/QGameSystem.h"

#include "core/program/PlayerProcess.h"
#include "support/TempFolder.h"
#include "foundation/app/IdleHandler.h"
#include "foundation/app/WinMain.h"
#include "layers/layer/QLayer.h"
#include "layers/manager/QLayerBase.h"
#include "platform/clock/FakeClock.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/runtime/ModulePath.h"
#include "platform/dialog/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "foundation/services/SystemCore.h"
#include "text/window/QQtxFile.h"
#include "text/window/QTextWindowState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Waits for the first click wait of the message window on layer 1, gives one input, notes
// whether the window shows some turns later, then gives the next input, and so on.
class CCancelAtAWait : public CIdleHandler {
public:
    // Each step: push (down, then up two turns later) and then look.
    std::vector<std::function<void(WindowHandle, bool down)>> m_Steps;
    std::vector<bool> m_Shown;
    int m_Turns = 0;

    void OnIdle() override
    {
        ++m_Turns;
        QGameSystem* system = QGameSystem::Get();
        QLayerBase* layers = system ? system->Layers.get() : nullptr;
        WindowHandle window = GetMainWindowHandle();
        if (m_Turns == 3000 || (layers && m_Step >= m_Steps.size() && m_Since == 20)) {
            PostWindowMessage(window, kMessageQuitRequest, 0, 0);
            return;
        }
        ++m_Since;
        if (!layers || m_Step >= m_Steps.size() || layers->FindLayerByKind(kContentTextWindow) != 1)
            return;
        QLayer& layer = *layers->GetLayer(1);
        if (m_Step == 0 && m_Since < 1000) {
            const auto& window1 = static_cast<const QQtxFile&>(layer.GetShownContent());
            if (window1.GetState().Phase != kPhaseClickWait && window1.GetState().Phase != kPhasePageWait)
                return;
            m_Since = 1000; // at the wait: start
        }
        if (m_Since == 1001)
            m_Steps[m_Step](window, true);
        else if (m_Since == 1003)
            m_Steps[m_Step](window, false);
        else if (m_Since == 1010) {
            m_Shown.push_back(layer.AreCellsShown());
            ++m_Step;
            m_Since = m_Step < m_Steps.size() ? 1000 : 0;
        }
    }

private:
    std::size_t m_Step = 0;
    int m_Since = 0;
};

// Gives each key when the message window on layer 1 is in the key's phase (down, then up two
// turns later), then notes the last selection and whether the window still waits at the choice.
class CKeysAtPhases : public CIdleHandler {
public:
    struct Key {
        int phase;
        int code;
    };
    std::vector<Key> m_Keys;
    int m_LastSelect = -1;
    bool m_StillChoosing = false;
    bool m_Finished = false;

    void OnIdle() override
    {
        ++m_Turns;
        QGameSystem* system = QGameSystem::Get();
        QLayerBase* layers = system ? system->Layers.get() : nullptr;
        WindowHandle window = GetMainWindowHandle();
        if (m_Turns == 5000 || m_Finished) {
            PostWindowMessage(window, kMessageQuitRequest, 0, 0);
            return;
        }
        if (!layers || layers->FindLayerByKind(kContentTextWindow) != 1)
            return;
        const auto& text = static_cast<const QQtxFile&>(layers->GetLayer(1)->GetShownContent());
        if (m_Key == m_Keys.size()) {
            if (++m_Since == 30) {
                m_LastSelect = GetSystemCore()->LastSelect;
                m_StillChoosing = text.GetState().Phase == kPhaseChoice;
                m_Finished = true;
            }
            return;
        }
        const Key& key = m_Keys[m_Key];
        if (m_Since == 0 && text.GetState().Phase != key.phase)
            return;
        ++m_Since;
        if (m_Since == 1) {
            PushKeyEvent(window, key.code, true);
        } else if (m_Since == 3) {
            PushKeyEvent(window, key.code, false);
        } else if (m_Since == 10) {
            ++m_Key;
            m_Since = 0;
        }
    }

private:
    int m_Turns = 0;
    int m_Since = 0;
    std::size_t m_Key = 0;
};

// Goes on at every wait of the message window with Enter (at the choice Down first, then Enter)
// and leaves the end to the game; gives up after many turns.
class CPlayThrough : public CIdleHandler {
public:
    bool m_GaveUp = false;
    int m_Inputs = 0;

    void OnIdle() override
    {
        WindowHandle window = GetMainWindowHandle();
        if (++m_Turns == 20000) {
            m_GaveUp = true;
            PostWindowMessage(window, kMessageQuitRequest, 0, 0);
            return;
        }
        if (m_Since > 0) {  // a key is down: up two turns later, then a pause
            if (++m_Since == 3)
                PushKeyEvent(window, m_Code, false);
            else if (m_Since == 10)
                m_Since = 0;
            return;
        }
        QGameSystem* system = QGameSystem::Get();
        QLayerBase* layers = system ? system->Layers.get() : nullptr;
        if (!layers || layers->FindLayerByKind(kContentTextWindow) != 1)
            return;
        const auto& text = static_cast<const QQtxFile&>(layers->GetLayer(1)->GetShownContent());
        const int phase = text.GetState().Phase;
        if (phase != kPhaseClickWait && phase != kPhasePageWait && phase != kPhaseChoice)
            return;
        m_Code = kKeyReturn;
        if (phase == kPhaseChoice && !m_Chose) {
            m_Code = kKeyDown;
            m_Chose = true;
        }
        PushKeyEvent(window, m_Code, true);
        m_Since = 1;
        ++m_Inputs;
    }

private:
    int m_Turns = 0;
    int m_Since = 0;
    int m_Code = 0;
    bool m_Chose = false;
};

// Plays the novel sample in a play folder of its own until the handler ends it.
void PlayNovel(CIdleHandler& player)
{
    CTempFolder folder;
    const std::string program = MakePlayFolder(folder, QLS_NOVEL_SAMPLE_FOLDER, "Novel");
    const std::filesystem::path previous = std::filesystem::current_path();
    SetHostModulePath(program.c_str());
    std::filesystem::current_path(folder.Host());
    FakeClock clock;
    ScopedClock useClock(clock);
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    player.Start();
    {
        QGameSystem system;
        CQlsPlayerApp app(system);
        app.Run();
    }
    player.Stop();
    SetMessageBoxResponder(old);
    std::filesystem::current_path(previous);
}

TEST(NovelSampleTest, CancelAtAClickWaitHidesTheMessageWindowUntilTheNextClick)
{
    const auto key = [](int code) {
        return [code](WindowHandle window, bool down) { PushKeyEvent(window, code, down); };
    };
    const auto rightClick = [](WindowHandle window, bool down) { PushMouseButton(window, 300, 200, false, down); };
    const struct {
        const char* what;
        std::function<void(WindowHandle, bool)> cancel;
    } ways[] = {{"Space", key(kKeySpace)}, {"a right click", rightClick}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        CCancelAtAWait player;
        player.m_Steps = {way.cancel, key(kKeyReturn)};
        PlayNovel(player);
        EXPECT_EQ(player.m_Shown, (std::vector<bool>{false, true})) << "hidden by the cancel, back at the click";
    }
}

TEST(NovelSampleTest, TheArrowKeysMoveBetweenTheChoicesAndEnterTakesTheOneShown)
{
    // A click wait and two page ends come before the choice ("町へ行く" is 100, "丘に残る" 101).
    const std::vector<CKeysAtPhases::Key> toTheChoice = {
        {kPhaseClickWait, kKeyReturn}, {kPhasePageWait, kKeyReturn}, {kPhasePageWait, kKeyReturn}};
    const struct {
        const char* what;
        std::vector<int> keys;  // at the choice
        int lastSelect;         // -1: no choice made, the window still waits
    } cases[] = {
        {"Down", {kKeyDown, kKeyReturn}, 100},
        {"Down twice", {kKeyDown, kKeyDown, kKeyReturn}, 101},
        {"Down three times goes round", {kKeyDown, kKeyDown, kKeyDown, kKeyReturn}, 100},
        {"Up", {kKeyUp, kKeyReturn}, 101},
        {"Enter alone", {kKeyReturn}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKeysAtPhases player;
        player.m_Keys = toTheChoice;
        for (int code : c.keys)
            player.m_Keys.push_back({kPhaseChoice, code});
        PlayNovel(player);
        ASSERT_TRUE(player.m_Finished) << "the choice never came";
        EXPECT_EQ(player.m_StillChoosing, c.lastSelect < 0);
        if (c.lastSelect >= 0) {
            EXPECT_EQ(player.m_LastSelect, c.lastSelect);
        }
    }
}

TEST(NovelSampleTest, TheClickOnTheLastPageEndsTheGame)
{
    // Two pages and a click wait, the choice (Down, Enter), the town's click wait and page,
    // then the last page: its Enter ends the game, which no longer waits on an empty window.
    CPlayThrough player;
    PlayNovel(player);
    EXPECT_FALSE(player.m_GaveUp) << "the game did not end after its last page";
    EXPECT_EQ(player.m_Inputs, 8);
}

} // namespace
