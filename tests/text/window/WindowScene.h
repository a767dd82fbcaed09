#pragma once
// A scene for the message-window suites: the layer scene (640 x 480, dirty map, draw target),
// letters measured by the fixed renderer, a text history, the player's settings, a stand-in
// game system and a voice player, 20 ms frames, and the input of a headless window fed with
// key events. Windows are made from in-memory definition files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/input/InputState.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/InputService.h"
#include "foundation/services/UserSettings.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"
#include "script/links/MusicPlayerLink.h"
#include "script/proxy/QProxyFiles.h"
#include "support/FakeSystemCore.h"
#include "support/FixedLetterRenderer.h"
#include "text/history/QTextHistory.h"
#include "text/window/WindowVoice.h"

// Records the voice calls; plays until told to stop.
class CFakeVoice : public IMusicPlayerLink {
public:
    CFakeVoice() : m_Previous(SetWindowVoice(this)) {}
    ~CFakeVoice() override { SetWindowVoice(m_Previous); }
    CFakeVoice(const CFakeVoice&) = delete;
    CFakeVoice& operator=(const CFakeVoice&) = delete;

    // The players answer Prepare and Play with nothing or with a success flag: the stand-in
    // follows the interface and succeeds.
    using PrepareResult = decltype(std::declval<IMusicPlayerLink&>().Prepare(std::string()));
    using PlayResult = decltype(std::declval<IMusicPlayerLink&>().Play(false));
    PrepareResult Prepare(const std::string& name) override
    {
        m_Calls.push_back("Prepare " + name);
        return static_cast<PrepareResult>(true);
    }
    PlayResult Play(bool) override
    {
        m_Calls.push_back("Play");
        m_Playing = true;
        return static_cast<PlayResult>(true);
    }
    void Stop() override
    {
        m_Calls.push_back("Stop");
        m_Playing = false;
    }
    void FadeOut(int) override {}
    bool IsPlaying() override { return m_Playing; }
    void SetWaitTime(int) override {}
    void WaitForEnd(int) override {}
    bool IsWaiting() override { return false; }

    std::vector<std::string> m_Calls;
    bool m_Playing = false;

private:
    IMusicPlayerLink* m_Previous;
};

struct QKeys {
    bool decide = false;
    bool cancel = false;
    bool control = false;
    int wheel = 0;
};

class WindowScene : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        ASSERT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        CPlatformWindowDesc desc;
        desc.clientWidth = kWidth;
        desc.clientHeight = kHeight;
        m_Window = CreatePlatformWindow(desc);
        m_Input = std::make_unique<QInputState>(m_Window.get());
        m_OldInput = SetInputState(m_Input.get());
        m_OldSettings = SetUserSettings(&m_Settings);
        m_History.Clear();
        SetFrameTime(20);
        SetNominalFrameTime(20);
        m_Settings.TextSpeed = 0;  // letters at once unless a test slows them
    }
    void TearDown() override
    {
        SetUserSettings(m_OldSettings);
        SetInputState(m_OldInput);
        m_Input.reset();
        m_Window.reset();
        LayerScene::TearDown();
    }

    // A definition file of these lines under a fresh in-memory name with the extension.
    static std::string DefinitionFile(const std::vector<std::string>& lines, const char* extension)
    {
        static int count = 0;
        const std::string name = ":window" + std::to_string(++count) + extension;
        const std::int32_t index = g_ProxyFiles.AddFile(name);
        for (const std::string& line : lines)
            g_ProxyFiles.AppendLine(index, line);
        return name;
    }

    // Feeds the keys of one frame (pressed in this frame, released before the next) and
    // updates the input state.
    void Input(const QKeys& keys)
    {
        for (int key : m_HeldKeys)
            PushKeyEvent(m_Window.get(), key, false);
        m_HeldKeys.clear();
        auto press = [&](bool on, int key) {
            if (on) {
                PushKeyEvent(m_Window.get(), key, true);
                m_HeldKeys.push_back(key);
            }
        };
        press(keys.decide, kKeyReturn);
        press(keys.cancel, kKeySpace);
        press(keys.control, kKeyLControl);
        if (keys.wheel != 0)
            PushMouseWheel(m_Window.get(), keys.wheel);
        QWindowMessage message;
        while (PeekWindowMessage(message))
            if (message.window == m_Window.get()) {
                m_Input->GetKeyboard().OnMessage(message.window, message.message, message.wParam, message.lParam);
                m_Input->GetMouse().OnMessage(message.window, message.message, message.wParam, message.lParam);
            }
        m_Input->Update();
    }

    std::unique_ptr<IPlatformWindow> m_Window;
    std::unique_ptr<QInputState> m_Input;
    QUserSettings m_Settings;
    QTextHistory m_History;
    CFixedLetterRenderer m_Renderer;
    CFakeSystemCore m_Core;
    CFakeVoice m_Voice;

private:
    QInputState* m_OldInput = nullptr;
    QUserSettings* m_OldSettings = nullptr;
    std::vector<int> m_HeldKeys;
};
