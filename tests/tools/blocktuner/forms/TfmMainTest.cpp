// BlockTuner's start: the file from the command line or the picker, and the main form drawn
// headless (SDL's dummy driver) until a close request.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/HostNameText.h"
#include "platform/toolshell/ToolShell.h"
#include "support/SharedCodePairs.h"
#include "support/TempFolder.h"
#include "tools/blocktuner/lines/LineFile.h"
#include "tools/blocktuner/forms/TfmMain.h"

namespace {

class BlockTunerStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxResponder([this](const CMessageBoxRequest& request) {
            m_Messages.push_back(request.caption + "|" + request.text);
            return kAnswerOk;
        });
        // Each frame of a tool window counts; the first ends the window.
        SetToolFrameHook([this] {
            if (++m_Frames == 1)
                RequestToolWindowsClose();
        });
    }
    void TearDown() override
    {
        SetToolFrameHook({});
        SetToolPickResponder({});
        SetMessageBoxResponder({});
    }

    CTempFolder m_Folder;
    std::vector<std::string> m_Messages;
    int m_Frames = 0;
};

TEST_F(BlockTunerStart, AMissingFileOnTheCommandLineEndsTheProgram)
{
    const std::string path = m_Folder.Host("None.qls");
    EXPECT_EQ(TfmMain().Execute(path), 1);
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Messages[0], "エラー|指定されたファイル " + path + " が見つかりません.");
    EXPECT_EQ(m_Frames, 0);
}

TEST_F(BlockTunerStart, TheFormOpensOnTheNamedFileFoundWithoutRegardToCase)
{
    const std::string bytes = "; keep\r\n#UDN=5,15,80,20,80\r\n";
    m_Folder.Write("GAME.QLS", bytes);
    EXPECT_EQ(TfmMain().Execute(m_Folder.Host("Game.qls")), 0);
    EXPECT_TRUE(m_Messages.empty());
    EXPECT_GE(m_Frames, 1);
    EXPECT_EQ(m_Folder.Read("GAME.QLS"), bytes);   // closing does not save
}

TEST_F(BlockTunerStart, AFolderOfAnyNameHoldsTheFile)
{
    // 開発〜a¥b: code page 932 would read it back as "開発～a\b".
    const std::string folder = "\xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C" "a\xC2\xA5" "b";
    std::filesystem::create_directory(m_Folder.Host(folder));
    const std::string bytes = "#UDN=5,15,80,20,80\r\n";
    m_Folder.Write(folder + "/Game.qls", bytes);
    EXPECT_EQ(TfmMain().Execute(m_Folder.Host(folder + "/game.qls")), 0);
    EXPECT_TRUE(m_Messages.empty()) << m_Messages.front();
    EXPECT_GE(m_Frames, 1);
    EXPECT_EQ(m_Folder.Read(folder + "/Game.qls"), bytes);
}

// The file named is that name: never the file whose name has the other character of a shared
// code ("G〜.qls" is not "G～.qls"), which is left as it is.
TEST_F(BlockTunerStart, TheNamedFileIsNeverItsSharedCodeTwin)
{
    for (const SharedCodePair& pair : kSharedCodePairs) {
        for (const bool nameOther : {true, false}) {
            const std::string mine = std::string("G") + (nameOther ? pair.other : pair.read) + ".qls";
            const std::string theirs = std::string("G") + (nameOther ? pair.read : pair.other) + ".qls";
            SCOPED_TRACE("named " + mine);
            m_Folder.Write(theirs, "#UDN=5,15,80,20,80\r\n");
            m_Messages.clear();
            m_Frames = 0;
            EXPECT_EQ(TfmMain().Execute(m_Folder.Host(mine)), 1);
            ASSERT_EQ(m_Messages.size(), 1u);
            EXPECT_EQ(m_Messages[0], "エラー|指定されたファイル " + HostNameToEngineText(m_Folder.Host(mine)) + " が見つかりません.");
            EXPECT_EQ(m_Frames, 0);
            EXPECT_EQ(m_Folder.Read(theirs), "#UDN=5,15,80,20,80\r\n");
            std::filesystem::remove(m_Folder.Host(theirs));
        }
    }
}

TEST_F(BlockTunerStart, WithoutAnArgumentThePickerChoosesTheFile)
{
    CToolPickRequest seen;
    SetToolPickResponder([&](const CToolPickRequest& request, std::string&) {
        seen = request;
        return false;   // cancelled: the program ends
    });
    EXPECT_EQ(TfmMain().Execute(std::nullopt), 0);
    EXPECT_EQ(seen.kind, QToolPickKind::OpenFile);
    ASSERT_EQ(seen.filters.size(), 1u);
    EXPECT_EQ(seen.filters[0].pattern, "Game.qls");
    EXPECT_EQ(seen.initialName, "Game.qls");
    EXPECT_EQ(m_Frames, 0);

    m_Folder.Write("Game.qls", "#UPM=1\r\n");
    SetToolPickResponder([&](const CToolPickRequest&, std::string& enginePath) {
        enginePath = m_Folder.Engine("Game.qls");
        return true;
    });
    EXPECT_EQ(TfmMain().Execute(std::nullopt), 0);
    EXPECT_GE(m_Frames, 1);
}

TEST_F(BlockTunerStart, WithoutAnArgumentOrADisplayToChooseOnTheProgramFails)
{
    // The real picker on SDL's dummy driver: nothing to show it on, which is no cancel.
    EXPECT_EQ(TfmMain().Execute(std::nullopt), 1);
    EXPECT_EQ(m_Messages, std::vector<std::string>{"エラー|ウィンドウを開けません: no display"});
    EXPECT_EQ(m_Frames, 0);
}

TEST_F(BlockTunerStart, TextsHoldingANulByteAreShownUpToIt)
{
    // A quoted value with a NUL inside, in the window caption, the about text and the next
    // game's folder: each edit box and the font are given the text up to the NUL.
    using namespace std::string_literals;
    const std::string bytes = "$GCP=\"a\0b\"\r\n$GAB=\"c\0d\"\r\n$UNS=\"e\0\"\r\n$GOU=\"\0\"\r\n"s;
    m_Folder.Write("Game.qls", bytes);
    EXPECT_EQ(TfmMain().Execute(m_Folder.Host("Game.qls")), 0);
    EXPECT_TRUE(m_Messages.empty());
    EXPECT_GE(m_Frames, 1);
    EXPECT_EQ(m_Folder.Read("Game.qls"), bytes);
}

TEST_F(BlockTunerStart, AFileThatCannotBeReadIsRefusedBeforeTheFormOpens)
{
    ASSERT_EQ(::mkfifo(m_Folder.Host("Fifo.qls").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", m_Folder.Host("Zero.qls"));
    m_Folder.Write("Huge.qls", "#UBS=20,20\r\n");
    std::filesystem::resize_file(m_Folder.Host("Huge.qls"), kMaxProjectFileBytes + 1);
    for (const char* name : {"Fifo.qls", "Zero.qls", "Huge.qls"}) {
        m_Messages.clear();
        const std::string path = m_Folder.Host(name);
        EXPECT_EQ(TfmMain().Execute(path), 1) << name;
        ASSERT_EQ(m_Messages.size(), 1u) << name;
        EXPECT_EQ(m_Messages[0], "エラー|指定されたファイル " + path + " を読み込めません.");
        EXPECT_EQ(m_Frames, 0) << name;
    }
    // The picker's choice likewise.
    SetToolPickResponder([&](const CToolPickRequest&, std::string& enginePath) {
        enginePath = m_Folder.Engine("Huge.qls");
        return true;
    });
    m_Messages.clear();
    EXPECT_EQ(TfmMain().Execute(std::nullopt), 1);
    EXPECT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Frames, 0);
}

}  // namespace
