// The block game's files: pictures looked up by base name, the required pictures with their
// error box, the second game's presence, the messages on the message layer, and the block
// game's keys of the folder's Game.qls.
#include "blockgame/QBlockSDKGameObject.h"

#include "blockgame/links/BlockHost.h"
#include "blockgame/links/BlockLayers.h"
#include "blockgame/stage/StageDefinitions.h"
#include "blockgame/stage/WholePart.h"
#include "foundation/app/MessageBox.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/services/ScreenSize.h"
#include "foundation/services/SystemCore.h"
#include "foundation/types/QValue.h"
#include "script/file/QScriptFile.h"

namespace {

constexpr int kDefaultLives = 7;
constexpr int kDefaultSteps = 15;
constexpr int kDefaultClear = 80;
// Ball steps per frame: 0 would freeze the ball, a huge count hang the frame.
constexpr int kMinSteps = 1;
constexpr int kMaxSteps = 999;
// Lives as many as a definition number's nine digits hold, either sign: a miss takes one more.
constexpr int kMaxLives = 999999999;

int ClampSteps(int steps)
{
    return steps < kMinSteps ? kMinSteps : steps > kMaxSteps ? kMaxSteps : steps;
}

const char* DifficultyKey(int mode)
{
    switch (mode) {
    case 102:
    case 112:
        return "#UDE";
    case 103:
    case 113:
        return "#UDH";
    default:
        return "#UDN";
    }
}

int CurrentMode()
{
    const QSystemCore* core = GetSystemCore();
    return core ? core->SystemMode : 0;
}

} // namespace

bool QBlockSDKGameObject::FindPictureFile(std::string& baseName, int n)
{
    const std::string base = n > 0 ? baseName + std::to_string(n) : baseName;
    for (const char* suffix : {".jpg", ".bmp"}) {
        const std::string name = FolderFile(base + suffix);
        if (QSystemCore::FileExists(name)) {
            baseName = name;
            return true;
        }
    }
    return false;
}

bool QBlockSDKGameObject::CheckPictureFile(const std::string& fileName, const std::string& label)
{
    if (QSystemCore::FileExists(fileName))
        return false;
    ShowStageError(label + "がありません.");
    return true;
}

void QBlockSDKGameObject::ShowStageError(const std::string& text)
{
    // Without a start script the built-in one plays the block game in the game folder itself:
    // a box about its pictures alone would leave the newcomer guessing why it started.
    const std::string folder = m_Host.GetGameFolder();
    const std::string projectFile = FolderFile("Game.qls");
    std::string why;
    if (projectFile == folder + "/Game.qls") {
        const char* const started = " 開始スクリプトがないので、組み込みのブロックゲームが始まるところでした.\n";
        if (!QSystemCore::FileExists(projectFile))
            why = folder + " にはプロジェクトファイル Game.qls がありません." + started;
        else if (NamesNoStartScript())
            why = ShownFilePath(projectFile) + " には開始スクリプトの指定 ($GSS) がありません." + started;
    }
    // Every such box ends the stage's load: the host hears of it before the box waits, so that a
    // play whose display is lost meanwhile counts as one that never started.
    m_Host.NoteStageLoad(false);
    ShowErrorMessage("エラー", why + text);
}

bool QBlockSDKGameObject::NamesNoStartScript()
{
    QScriptFile file;
    if (!OpenSettings(file))
        return false;
    std::string script;
    file.GetString("$GSS", script, "");
    return script.empty();
}

bool QBlockSDKGameObject::HasSecondGame()
{
    return QSystemCore::FileExists(FolderFile("Block2.qga"));
}

void QBlockSDKGameObject::ShowMessage(int layerNumber, const std::string& picture, const std::string& line)
{
    IBlockLayer& layer = m_Layers.Layer(layerNumber);
    const QScreenSize screen = GetScreenSize();
    const std::string file = FolderFile(picture);
    int w = 0, h = 0;
    if (QSystemCore::FileExists(file)) {
        layer.LoadFile(file);
        layer.GetPictureSize(&w, &h);
        layer.SetPosition((screen.width - w) / 2, (screen.height - h) / 2);
        return;
    }
    WriteMessageText(line);
    layer.LoadFile(":MsgText.qst");
    layer.GetStringExtent(0, &w, &h);
    layer.SetStringPosition(0, (screen.width - w) / 2, (screen.height - h) / 2);
    layer.RefreshStrings();
}

bool QBlockSDKGameObject::OpenSettings(QScriptFile& file)
{
    file.Clear();
    return file.Load(FolderFile("Game.qls"), 0);
}

bool QBlockSDKGameObject::IsKeyFive(QScriptFile& file, const char* key, std::int64_t* values)
{
    file.SelectKey(key);
    return file.GetNumbers(values, 5) == 0;
}

void QBlockSDKGameObject::ReadDifficultyOffers(bool* easy, bool* hard)
{
    *easy = false;
    *hard = false;
    QScriptFile file;
    if (!OpenSettings(file))
        return;
    QFixed values[5] = {};
    *easy = IsKeyFive(file, "#UDE", values) && WholePart(values[0]) > 0;
    *hard = IsKeyFive(file, "#UDH", values) && WholePart(values[0]) > 0;
}

void QBlockSDKGameObject::ReadDifficulty(bool firstGame)
{
    QScriptFile file;
    QFixed values[5] = {};
    int result = 1;
    if (OpenSettings(file)) {
        file.SelectKey(DifficultyKey(CurrentMode()));
        result = file.GetNumbers(values, 5);
    }
    if (result < 0)
        return;   // too few values: the reader logged the line; nothing changes
    if (result == 0) {
        if (firstGame)
            m_Lives = m_StartingLives = ClampedWholePart(values[0], -kMaxLives, kMaxLives);
        m_StepsPerFrame = ClampSteps(WholePart(firstGame ? values[1] : values[3]));
        m_ClearPercent = WholePart(firstGame ? values[2] : values[4]);
        return;
    }
    if (firstGame)
        m_Lives = m_StartingLives = kDefaultLives;
    m_StepsPerFrame = kDefaultSteps;
    m_ClearPercent = kDefaultClear;
}
