/*
 * Checks how the player window's hook turns window messages and menu commands into changes on the
 * game system's settings, dialogs and message boxes. The fixture swaps in a message-box responder
 * that records "caption|text" and returns m_Answer, and puts the old responder back in its
 * destructor. m_Main is built on m_System and m_Hook on m_Main, so the hook acts on the system's
 * Settings. Each test sends commands through OnCommand or OnMessage and then reads the settings
 * and the recorded boxes.
 */
#include "core/system/QGameSystem.h"

#include "graphics/surface/Rect.h"
#include "core/shell/ConfirmQuit.h"
#include "core/shell/PlayerWindowHook.h"
#include "core/shell/QlsPlayerMain.h"
#include "platform/dialog/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class PlayerWindowHookTest : public ::testing::Test {
protected:
    PlayerWindowHookTest()
    {
        // The previous responder is kept so the destructor can put it back for later tests.
        m_Old = SetMessageBoxResponder([this](const CMessageBoxRequest& request) {
            m_Boxes.push_back(request.caption + "|" + request.text);
            return m_Answer;
        });
    }
    ~PlayerWindowHookTest() override { SetMessageBoxResponder(m_Old); }

    QGameSystem m_System;
    // Declared after m_System and before m_Hook, because members are built in declaration order
    // and each one refers to the one before it.
    CQlsPlayerMain m_Main{m_System, nullptr};
    CPlayerWindowHook m_Hook{m_Main};
    std::vector<std::string> m_Boxes;
    // The default answer is No, so a question asked by mistake changes nothing.
    int m_Answer = kAnswerNo;
    MessageBoxResponder m_Old;
};

TEST_F(PlayerWindowHookTest, CommandsLeaveTheirRequests)
{
    struct Case {
        int command;
        std::function<bool(const QProjectSettings&)> done;
    };
    // Commands 50011 to 50014 and 50024 leave the command minus 50000 in PendingMenuCode; the
    // others set one request flag each.
    const Case cases[] = {
        {50011, [](const QProjectSettings& s) { return s.PendingMenuCode == 11; }},
        {50012, [](const QProjectSettings& s) { return s.PendingMenuCode == 12; }},
        {50013, [](const QProjectSettings& s) { return s.PendingMenuCode == 13; }},
        {50014, [](const QProjectSettings& s) { return s.PendingMenuCode == 14; }},
        {50024, [](const QProjectSettings& s) { return s.PendingMenuCode == 24; }},
        {50021, [](const QProjectSettings& s) { return s.FullScreenRequest; }},
        {50033, [](const QProjectSettings& s) { return s.SkipRead; }},
        {50034, [](const QProjectSettings& s) { return s.FastForward; }},
        {50035, [](const QProjectSettings& s) { return s.RewindRequest; }},
        {50036, [](const QProjectSettings& s) { return s.ForwardRequest; }},
    };
    for (const Case& c : cases) {
        // The settings are reset for each row, so a flag left by an earlier row cannot satisfy a
        // later check.
        m_System.Settings = QProjectSettings();
        // A command message carries its number in the third argument, and the hook returns 0 for
        // it.
        EXPECT_EQ(m_Hook.OnMessage(nullptr, kMessageCommand, static_cast<std::uintptr_t>(c.command), 0), 0);
        EXPECT_TRUE(c.done(m_System.Settings)) << c.command;
    }
    // Unknown commands and number 0 change nothing.
    m_System.Settings = QProjectSettings();
    // Numbers on either side of the known commands leave PendingMenuCode at 0 and show no box.
    m_Hook.OnCommand(50000);
    m_Hook.OnCommand(50099);
    EXPECT_EQ(m_System.Settings.PendingMenuCode, 0);
    EXPECT_TRUE(m_Boxes.empty());
}

// 50043 turns off only the request that is saved, leaving CDUse as it is, and shows one warning
// box.
TEST_F(PlayerWindowHookTest, CdUseChangesOnlyTheSavedChoiceAndWarns)
{
    m_Hook.OnCommand(50043);
    EXPECT_FALSE(m_System.Settings.CDUseRequest);
    EXPECT_TRUE(m_System.Settings.CDUse);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"警告|このオプションは再起動後に有効です."});
}

TEST_F(PlayerWindowHookTest, OptionCommandsOpenTheirDialogs)
{
    // Without a display the dialogs show nothing and change nothing.
    m_System.Settings.TextSpeed = 5;
    m_System.Settings.CDDrive = 'e';
    // The text-speed, CD and font dialogs and the 50053 dialog open; without a display none of
    // them changes a setting or shows a box.
    for (int command : {50031, 50032, 50041, 50042, 50053})
        m_Hook.OnCommand(command);
    EXPECT_EQ(m_System.Settings.TextSpeed, 5);
    // CDDrive is a string field: the char assigned above makes it "e".
    EXPECT_EQ(m_System.Settings.CDDrive, "e");
    EXPECT_EQ(m_System.Settings.TextFontIsDefault, 1);
    EXPECT_TRUE(m_Boxes.empty());
    // The system's version is a message box.
    m_Hook.OnCommand(50054);
    ASSERT_EQ(m_Boxes.size(), 1u);
    // rfind with position 0 checks for a prefix: the version box's caption and first line.
    EXPECT_EQ(m_Boxes[0].rfind("システムバージョン|Quillon Studio\r\n", 0), 0u) << m_Boxes[0];
}

TEST_F(PlayerWindowHookTest, TheQuitQuestionDefaultsToNo)
{
    // 50015 asks the quit question once; with the answer No it does nothing else.
    m_Hook.OnCommand(50015); // No: nothing else happens
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "終了確認|ゲームを終了しますか？");
    m_Answer = kAnswerYes;
    // ConfirmQuit gives 0 when the answer is Yes and 1 when it is No.
    EXPECT_EQ(ConfirmQuit(), 0);
    m_Answer = kAnswerNo;
    EXPECT_EQ(ConfirmQuit(), 1);
}

TEST_F(PlayerWindowHookTest, AMaximiseBeforeTheGameStartsWaitsForTheLoop)
{
    // A maximise only requests full screen; FullScreen stays false, and a later restore leaves the
    // request standing.
    m_Hook.OnMessage(nullptr, kMessageSize, kSizeMaximized, 0);
    EXPECT_TRUE(m_System.Settings.FullScreenRequest);
    EXPECT_FALSE(m_System.Settings.FullScreen);
    m_Hook.OnMessage(nullptr, kMessageSize, kSizeRestored, 0);
    EXPECT_TRUE(m_System.Settings.FullScreenRequest);
}

} // namespace
