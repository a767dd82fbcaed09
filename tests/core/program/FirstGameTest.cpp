// The first game of the README, taken from the README itself as a user copies it, converted as
// the README says and played to its end: a picture, a text line in a message window, a choice.
#include "core/shell/QlsPlayerApp.h"
#include "core/system/QGameSystem.h"

#include "platform/text/Cp932Text.h"
#include "support/TempFolder.h"
#include "foundation/app/IdleHandler.h"
#include "foundation/app/WinMain.h"
#include "foundation/debug/DebugLineCapture.h"
#include "graphics/surface/Rect.h" // before the screen header, which uses RECT and POINT
#include "graphics/screen/DirectDraw.h"
#include "layers/manager/QLayerBase.h"
#include "layers/layer/QLayer.h"
#include "platform/clock/FakeClock.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/runtime/ModulePath.h"
#include "platform/dialog/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "text/window/QQdgFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The README's section on the first game: the files shown in its code blocks (each after a
// line that begins with the file's name in backquotes), and the picture its "cp" line copies.
struct CReadmeGame {
    std::string folder;                       // "First"
    std::map<std::string, std::string> files; // name in the folder -> UTF-8 text, LF line ends
    std::string pictureSource;                // from the source tree
    std::string pictureName;
};

CReadmeGame ReadReadmeGame()
{
    std::ifstream readme(QLS_SOURCE_FOLDER "/README.md");
    std::string line;
    while (std::getline(readme, line) && line != "## Your first game") {
    }
    CReadmeGame game;
    std::string pending;
    bool inBlock = false;
    std::string block;
    while (std::getline(readme, line) && !line.starts_with("## ")) {
        if (inBlock) {
            if (line == "```") {
                game.files[pending] = block;
                inBlock = false;
            } else {
                block += line + "\n";
            }
        } else if (line == "```" && !pending.empty()) {
            inBlock = true;
            block.clear();
        } else if (line.starts_with("`") && line.find('/') != std::string::npos) {
            const std::string path = line.substr(1, line.find('`', 1) - 1);
            game.folder = path.substr(0, path.find('/'));
            pending = path.substr(path.find('/') + 1);
        } else if (const auto at = line.find("cp samples/"); at != std::string::npos) {
            std::istringstream words(line.substr(at));
            std::string cp, from, to;
            words >> cp >> from >> to;
            game.pictureSource = std::string(QLS_SOURCE_FOLDER "/") + from;
            game.pictureName = to.substr(to.find('/') + 1);
        }
    }
    return game;
}

// What the README's loop does: code page 932, CR LF.
std::string AsGameFile(const std::string& utf8)
{
    std::string cp932;
    EXPECT_TRUE(Utf8ToCp932(utf8, cp932));
    std::string out;
    for (const char c : cp932) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Plays like a user: Enter at every wait, a click on the first answer of an open dialog. Notes
// what the game showed on the way.
class CFirstPlayer : public CIdleHandler {
public:
    void OnIdle() override
    {
        ++m_Turns;
        QGameSystem* system = QGameSystem::Get();
        QLayerBase* layers = system ? system->Layers.get() : nullptr;
        if (!layers)
            return;
        QLayer* picture = layers->GetLayer(0);
        m_SawPicture = m_SawPicture || (picture && picture->AreCellsShown() && layers->FindLayerByKind(kContentPicture) == 0);
        m_SawTextWindow = m_SawTextWindow || layers->FindLayerByKind(kContentTextWindow) == 1;
        const int dialog = layers->FindLayerByKind(kContentDialog);
        m_SawDialog = m_SawDialog || dialog >= 0;
        m_LastSelect = system->LastSelect;
        WindowHandle window = GetMainWindowHandle();
        if (dialog >= 0 && layers->GetState() == QLayerBase::kDialogOpen) {
            // The first answer's middle, in window pixels (the menu band above the picture).
            const auto& dialogWindow = static_cast<const QQdgFile&>(layers->GetLayer(dialog)->GetShownContent());
            const auto& items = dialogWindow.GetState().ChoiceItems;
            if (items.empty())
                return;
            const int x = kDialogX + items[0].x + 4;
            const int y = kDialogY + items[0].y + items[0].height / 2 + CDirectDraw::kDefaultMenuBarHeight;
            switch (m_Turns % 12) {
            case 0: PushMouseMotion(window, x, y, false, false); break;
            case 2: PushMouseButton(window, x, y, true, true); break;
            case 4: PushMouseButton(window, x, y, true, false); break;
            default: break;
            }
        } else if (m_Turns % 12 == 0) {
            PushKeyEvent(window, kKeyReturn, true);
        } else if (m_Turns % 12 == 3) {
            PushKeyEvent(window, kKeyReturn, false);
        }
        // A game that never ends fails here instead of hanging the suite.
        if (m_Turns == kTurnLimit)
            PostWindowMessage(window, kMessageQuitRequest, 0, 0);
    }
    // Where the README's script opens its dialog.
    static constexpr int kDialogX = 225;
    static constexpr int kDialogY = 180;
    static constexpr int kTurnLimit = 5000;
    int m_Turns = 0;
    bool m_SawPicture = false;
    bool m_SawTextWindow = false;
    bool m_SawDialog = false;
    int m_LastSelect = 0;
};

TEST(FirstGameTest, TheReadmesFirstGamePlaysToItsEnd)
{
    const CReadmeGame game = ReadReadmeGame();
    ASSERT_EQ(game.folder, "First");
    ASSERT_EQ(game.files.size(), 3u) << "Game.qls, Window.qtx and Start.qsn";
    ASSERT_TRUE(std::filesystem::exists(game.pictureSource)) << game.pictureSource;

    CTempFolder folder;
    std::filesystem::create_directory(folder.Host(game.folder));
    for (const auto& [name, text] : game.files)
        folder.Write(game.folder + "/" + name, AsGameFile(text));
    std::filesystem::copy_file(game.pictureSource, folder.Host(game.folder + "/" + game.pictureName));

    const std::filesystem::path previous = std::filesystem::current_path();
    const std::string module = folder.Host(game.folder + ".x86_64");
    SetHostModulePath(module.c_str());
    std::filesystem::current_path(folder.Host());
    CDebugLineCapture capture;
    FakeClock clock; // frames and waits in virtual time
    ScopedClock useClock(clock);
    int boxes = 0;
    MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest&) {
        ++boxes;
        return kAnswerYes;
    });
    CFirstPlayer player;
    player.Start();
    int exitCode = -1;
    {
        QGameSystem system;
        CQlsPlayerApp app(system);
        app.Run();
        exitCode = system.ExitCode;
        EXPECT_EQ(system.SystemCaption, std::string("はじめてのゲーム"));
    }
    player.Stop();
    SetMessageBoxResponder(old);
    std::filesystem::current_path(previous);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(boxes, 0) << "no error box, no quit question: the script ended the game";
    EXPECT_LT(player.m_Turns, CFirstPlayer::kTurnLimit) << "the game ended by itself";
    EXPECT_TRUE(player.m_SawPicture);
    EXPECT_TRUE(player.m_SawTextWindow);
    EXPECT_TRUE(player.m_SawDialog);
    EXPECT_EQ(player.m_LastSelect, 100) << "the first answer was chosen";
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

} // namespace
