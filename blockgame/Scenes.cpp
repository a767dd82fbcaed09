// The block game's scenes: one member operation runs per frame and names the next; W(ms, S)
// waits ms of frame time and then runs S. Every scene starts on a frame in which the layer
// manager is idle, so the transitions a scene starts have finished by then.
#include "blockgame/QBlockSDKGameObject.h"

#include "blockgame/links/BlockHost.h"
#include "blockgame/links/BlockLayers.h"
#include "blockgame/links/BlockSound.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/ScreenSize.h"
#include "foundation/services/SystemCore.h"
#include "script/file/QScriptFile.h"

namespace {

// Layers of the block game's screen.
constexpr int kWallLayer = 0;
// Layer numbers in drawing order, passed to LoadStage and used by every scene.
constexpr int kBackLayer = 1;
constexpr int kBlockLayer = 2;
constexpr int kBallLayer = 3;
constexpr int kParticleLayer = 4;
constexpr int kRacketLayer = 5;
constexpr int kMessageLayer = 6;

// Sound effects.
constexpr int kEffectBallAppears = 2;
constexpr int kEffectMiss = 3;
constexpr int kEffectGameOver = 4;
constexpr int kEffectClear = 5;
constexpr int kEffectBonus = 6;

// Results.
constexpr int kResultCleared = 0;
// InnerResult on a game over; kResultCleared is the result on a clear.
constexpr int kResultGameOver = 9;

constexpr int kFadeTime = 600;   // ms, every fade-out of the block game
// Loaded into the wall layer to show black behind the centred pictures.
constexpr const char* kBlack = "<:000000:>";
// A next folder equal to this ends the game instead of moving on.
constexpr const char* kEndFolder = ":END";

QSystemCore& Core()
{
    return *GetSystemCore();
}

// The difficulty dialog's answer (100, 101, 102: its rows from the top) as 1 normal, 2 easy or
// 3 hard, the last digit of the modes 101-103 and results 111-113. The rows are easy, normal
// and hard when easy is offered, else normal and hard; any other answer reads as normal.
int ChosenDifficulty(int answer, bool easyOffered)
{
    // For example, answer 101 is normal when easy is offered and hard when it is not.
    if (answer == 100)
        return easyOffered ? 2 : 1;
    if (answer == 101)
        return easyOffered ? 1 : 3;
    if (answer == 102)
        return 3;
    return 1;
}

} // namespace

int QBlockSDKGameObject::Mode()
{
    return Core().SystemMode;
}

bool QBlockSDKGameObject::IsDecidePushed()
{
    return m_Host.IsDecidePushed();
}

void QBlockSDKGameObject::WaitThen(int ms, Scene next)
{
    // The next scene runs only after the wait has run down in SceneWait.
    m_Wait = ms;
    m_SceneAfterWait = next;
    m_Scene = &QBlockSDKGameObject::SceneWait;
}

void QBlockSDKGameObject::SceneWait()
{
    // Only frames on which the scene runs count, so frames with a busy layer manager add no time.
    // Waiting 1000 ms at 16 ms per frame switches on the 63rd frame, when 1000 - 1008 goes below
    // zero.
    m_Wait -= GetFrameTime();
    if (m_Wait < 0) {
        m_Wait = 0;
        m_Scene = m_SceneAfterWait;
    }
}

void QBlockSDKGameObject::SceneDispatch()
{
    // Every entry sets the dialog transition, so later dialogs share it.
    m_Layers.SetDialogTransition(30, 8);
    const int mode = Mode();
    // A game over starts the arcade game again in this folder.
    m_ScriptFolder = Core().SystemStr;
    // Modes 100-103 and 111-113 play; 108 and 109 only answer a query; anything else returns to
    // idle.
    if ((mode >= 100 && mode <= 103) || (mode >= 111 && mode <= 113))
        m_Scene = &QBlockSDKGameObject::SceneGameStart;
    else if (mode == 108)
        m_Scene = &QBlockSDKGameObject::SceneScreenQuery;
    else if (mode == 109)
        m_Scene = &QBlockSDKGameObject::SceneDifficultyQuery;
    else
        Initialize();
}

void QBlockSDKGameObject::SceneGameStart()
{
    QSystemCore& core = Core();
    // The result starts as cleared.
    core.InnerResult = 0;
    m_FirstGame = true;
    m_EasyOffered = false;
    m_HardOffered = false;
    m_MusicStarted = false;
    // An empty SystemStr becomes the game folder, so FolderFile and later folder switches have a
    // value.
    if (core.SystemStr.empty())
        core.SystemStr = m_Host.GetGameFolder();
    m_Sound.SetMusicFadeTime(kFadeTime);
    m_TitleCounter = 0;
    m_Scene = &QBlockSDKGameObject::SceneTitle;
}

void QBlockSDKGameObject::PlayPictureMusic(int cdIndex, const char* base)
{
    QScriptFile settings;
    // Settings are reopened on each call. When no music is found, the current music keeps playing.
    const bool haveSettings = OpenSettings(settings);
    const std::string music = FindMusic(settings, haveSettings, cdIndex, base);
    if (music.empty())
        return;
    m_Sound.StopMusic();
    m_Sound.PrepareMusic(music);
    m_Sound.PlayMusic(false);
}

void QBlockSDKGameObject::ShowCentredPicture(int layerNumber, const std::string& picture)
{
    IBlockLayer& layer = m_Layers.Layer(layerNumber);
    layer.LoadFile(picture);
    int w = 0, h = 0;
    layer.GetPictureSize(&w, &h);
    const QScreenSize screen = GetScreenSize();
    // Integer halves of the spare space, negative for a picture larger than the screen; a 400 x
    // 300 picture on 640 x 480 sits at (120, 90).
    layer.SetPosition((screen.width - w) / 2, (screen.height - h) / 2);
}

void QBlockSDKGameObject::SceneTitle()
{
    // The first title picture appears without waiting; each later one waits for a decide press.
    if (m_TitleCounter != 0 && !IsDecidePushed())
        return;
    std::string picture = "Start";
    // Pictures are numbered by the counter until one is missing. Modes above 110 skip the title
    // entirely, and music starts only with the first picture.
    if (FindPictureFile(picture, m_TitleCounter) && Mode() < 110) {
        if (m_TitleCounter == 0)
            PlayPictureMusic(1, "Start");
        m_Layers.SetScreenTransition(46, 16);
        m_Layers.DiscardAllPrepared();
        m_Layers.Layer(kWallLayer).LoadFile(kBlack);
        ShowCentredPicture(kBackLayer, picture);
        m_Layers.UpdateLayers();
        ++m_TitleCounter;
        return;
    }
    m_Sound.FadeOutMusic(-1);
    m_Scene = &QBlockSDKGameObject::SceneStageStart;
}

void QBlockSDKGameObject::SceneStageStart()
{
    m_Layers.SetScreenTransition(26, 16);
    m_Layers.DiscardAllPrepared();
    const bool loaded =
        LoadStage(kWallLayer, kBackLayer, kBlockLayer, kRacketLayer, kBallLayer, kParticleLayer, kMessageLayer, m_FirstGame);
    // The host is told whether the load worked before the layers are shown.
    m_Host.NoteStageLoad(loaded);
    IBlockLayer& particles = m_Layers.Layer(kParticleLayer);
    particles.AddDrawHandles(10);
    m_Particles.Init(&particles, 0, 0, 10, 128);
    // Offers are read only in mode 100; in modes 101-103 the mode itself already holds the
    // difficulty.
    if (Mode() == 100)
        ReadDifficultyOffers(&m_EasyOffered, &m_HardOffered);
    // The layers are updated before the failure check, so a failed stage's error state is drawn
    // too.
    m_Layers.UpdateLayers();
    if (!loaded) {
        // The load showed its error; a stage that cannot be played ends the game.
        Core().InnerResult = kResultGameOver;
        m_Scene = &QBlockSDKGameObject::SceneEnd;
        return;
    }
    // The dialog appears only when there is a choice to make; otherwise ReadDifficulty reads the
    // current mode.
    if (Mode() == 100 && (m_EasyOffered || m_HardOffered)) {
        m_Scene = &QBlockSDKGameObject::SceneDifficultyDialog;
        return;
    }
    ReadDifficulty(m_FirstGame);
    WaitThen(1000, &QBlockSDKGameObject::SceneNextBall);
}

void QBlockSDKGameObject::ShowDifficultyDialog()
{
    std::string message = "<COL=\"FFFF80\"><FONT=0><B></I>【難易度選択】";
    if (m_EasyOffered)
        message += "?<FONT=1><I><B>ＥＡＳＹ";
    message += "?<FONT=1><I><B>ＮＯＲＭＡＬ";
    if (m_HardOffered)
        message += "?<FONT=1><I><B>　ＨＡＲＤ";
    message += "?";
    // Two rows or three, depending on what is offered.
    const bool three = m_EasyOffered && m_HardOffered;
    const QScreenSize screen = GetScreenSize();
    // The three-row dialog sits 10 pixels higher (integer half of 21): on 640 x 480 it is at (225,
    // 192), against (225, 202) for two rows.
    m_Layers.OpenDialog(three ? ":ThreeSel.qdg" : ":TwoSel.qdg", (screen.width - 190) / 2,
                        (screen.height - 21 * (three ? 1 : 0) - 75) / 2, message);
}

void QBlockSDKGameObject::SceneDifficultyDialog()
{
    ShowDifficultyDialog();
    m_Scene = &QBlockSDKGameObject::SceneDifficultyAnswer;
}

void QBlockSDKGameObject::SceneDifficultyAnswer()
{
    const int answer = Core().LastSelect;
    // An answer below 100 means no choice yet; the scene polls LastSelect each frame.
    if (answer < 100)
        return;
    // The choice is stored as mode 101-103, which ReadDifficulty reads and which stays below the
    // single-game modes from 111.
    Core().SystemMode = 100 + ChosenDifficulty(answer, m_EasyOffered);
    ReadDifficulty(m_FirstGame);
    WaitThen(1000, &QBlockSDKGameObject::SceneNextBall);
}

void QBlockSDKGameObject::StopBallHandles()
{
    IBlockLayer& ball = m_Layers.Layer(kBallLayer);
    // Anime -1 stops each of the three ball handles.
    for (int h = 0; h < 3; ++h)
        ball.StartAnime(h, -1);
}

void QBlockSDKGameObject::ShowLifeMessage()
{
    // With 7 lives the picture is Life7.qga; when it is missing, the generated line is shown.
    ShowMessage(kMessageLayer, "Life" + std::to_string(m_Lives) + ".qga",
                "$STT = \"" + m_MessageTags + "<GCOL=\"\"4400FF\"\">LIFE " + std::to_string(m_Lives) + "\"");
}

void QBlockSDKGameObject::SceneNextBall()
{
    // The racket is centred and the ball set on it before the particles start at the ball's screen
    // position.
    m_Racket.Centre();
    int x = 0, y = 0;
    m_Racket.GetCentreAndTop(&x, &y);
    PlaceBallOnRacket(x, y, false);
    m_Racket.GetScreenPos(&x, &y);
    m_Layers.Layer(kRacketLayer).SetCellPosition(0, x, y);
    bool penetrating = false;
    GetBallScreenPos(&x, &y, &penetrating);
    m_Particles.Start(0, x, y);
    // The ball stays hidden while the particles play.
    StopBallHandles();
    m_Layers.Layer(kMessageLayer).DiscardPrepared();
    ShowLifeMessage();
    m_Layers.SetScreenTransition(40, 16);
    m_Layers.UpdateLayers();
    m_Sound.PlayEffect(kEffectBallAppears);
    m_Scene = &QBlockSDKGameObject::SceneBallAppear;
}

void QBlockSDKGameObject::SceneBallAppear()
{
    m_Particles.Step();
    // The ball appears only after every particle has died.
    if (m_Particles.IsAnyAlive())
        return;
    IBlockLayer& ball = m_Layers.Layer(kBallLayer);
    for (int h = 0; h < 3; ++h)
        ball.StartAnime(h, 0);
    // This matches the anime 0 just started, so ShowTrailHandles restarts nothing for a normal
    // ball.
    m_TrailShown.fill(false);
    int x = 0, y = 0;
    bool penetrating = false;
    GetBallScreenPos(&x, &y, &penetrating);
    ResetBallTrail(x, y, penetrating);
    m_MusicStarted = false;
    m_Scene = &QBlockSDKGameObject::SceneReady;
}

void QBlockSDKGameObject::PlaceRacketFromMouse()
{
    m_Racket.FollowMouse(m_Host.GetMouseX());
    int x = 0, y = 0;
    m_Racket.GetScreenPos(&x, &y);
    m_Layers.Layer(kRacketLayer).SetCellPosition(0, x, y);
}

void QBlockSDKGameObject::SceneReady()
{
    // Until the decide press, the ball rides on the racket and the trail stays collapsed onto it.
    PlaceRacketFromMouse();
    int x = 0, y = 0;
    bool penetrating = false;
    m_Racket.GetCentreAndTop(&x, &y);
    PlaceBallOnRacket(x, y, false);
    GetBallScreenPos(&x, &y, &penetrating);
    ResetBallTrail(x, y, penetrating);
    // Game music waits until the appear sound has ended.
    if (m_MusicPrepared && !m_MusicStarted && !m_Sound.IsEffectPlaying(kEffectBallAppears)) {
        m_Sound.PlayMusic(true);
        m_MusicStarted = true;
    }
    if (!IsDecidePushed())
        return;
    IBlockLayer& message = m_Layers.Layer(kMessageLayer);
    message.SetStringVisible(0, false);
    message.RefreshStrings();
    message.DiscardPrepared();
    m_Layers.SetScreenTransition(0, 256);
    m_Layers.UpdateLayers();
    // A press before the appear sound ends stops that sound so the music can start.
    if (m_MusicPrepared && !m_MusicStarted) {
        m_Sound.StopEffect(kEffectBallAppears);
        m_Sound.PlayMusic(true);
        m_MusicStarted = true;
    }
    m_Scene = &QBlockSDKGameObject::ScenePlay;
}

void QBlockSDKGameObject::ScenePlay()
{
    // The racket moves before the ball, so collisions use this frame's racket.
    PlaceRacketFromMouse();
    StepBall();
    int x = 0, y = 0;
    bool penetrating = false;
    GetBallScreenPos(&x, &y, &penetrating);
    UpdateBallTrail(x, y, penetrating);
    StepBreakFades();

    // A clear is checked first, so a frame that clears and misses together counts as a clear.
    if (m_Clear) {
        if (m_FirstGame && HasSecondGame())
            ShowMessage(kMessageLayer, "Clear2.qga",
                        "$STT = \"" + m_MessageTags + "<GCOL=\"\"FFFF00\"\">1st Game Clear!!\"");
        else
            ShowMessage(kMessageLayer, "Clear.qga", "$STT = \"" + m_MessageTags + "<GCOL=\"\"FFFF00\"\">Game Clear!!\"");
        m_Sound.PlayEffect(kEffectClear);
        m_Layers.SetScreenTransition(0, 16);
        m_Layers.UpdateLayers();
        if (m_MusicPrepared)
            m_Sound.FadeOutMusic(-1);
        WaitThen(1500, &QBlockSDKGameObject::SceneAfterClear);
        return;
    }
    if (!TakeMiss())
        return;
    // The last life shows the game-over message instead of the miss message; both continue to
    // SceneAfterMiss.
    --m_Lives;
    if (m_Lives > 0) {
        ShowMessage(kMessageLayer, "Miss.qga", "$STT = \"" + m_MessageTags + "<GCOL=\"\"FF0000\"\">Miss!!\"");
        m_Sound.PlayEffect(kEffectMiss);
    } else {
        ShowMessage(kMessageLayer, "GameOver.qga",
                    "$STT = \"" + m_MessageTags + "<GCOL=\"\"FF0000\"\">― Game Over ―\"");
        m_Sound.PlayEffect(kEffectGameOver);
    }
    StopBallHandles();
    m_Layers.SetScreenTransition(0, 16);
    m_Layers.UpdateLayers();
    if (m_MusicPrepared)
        m_Sound.FadeOutMusic(-1);
    m_Scene = &QBlockSDKGameObject::SceneAfterMiss;
}

void QBlockSDKGameObject::ShowBlackThen(int method, int speed)
{
    m_Layers.DiscardAllPrepared();
    m_Layers.Layer(kWallLayer).LoadFile(kBlack);
    m_Layers.SetScreenTransition(method, speed);
    m_Layers.UpdateLayers();
}

void QBlockSDKGameObject::SceneAfterMiss()
{
    // Break pieces keep fading until the press.
    StepBreakFades();
    if (!IsDecidePushed())
        return;
    QSystemCore& core = Core();
    // Single-game modes from 111 report the game over to the script at once.
    if (core.SystemMode >= 111) {
        core.InnerResult = kResultGameOver;
        ShowBlackThen(46, 32);
        m_Scene = &QBlockSDKGameObject::SceneEnd;
    } else if (m_Lives >= 1) {
        m_Scene = &QBlockSDKGameObject::SceneNextBall;
    } else {
        // With no lives left, the game restarts from the title in the folder the script handed
        // over, unless the next folder is the end folder.
        m_FirstGame = true;
        if (m_NextFolder == kEndFolder) {
            core.InnerResult = kResultGameOver;
            m_Scene = &QBlockSDKGameObject::SceneEnd;
        } else {
            // Again from the title of the folder the script handed over.
            core.SystemMode = 100;
            core.SystemStr = m_ScriptFolder;
            m_Scene = &QBlockSDKGameObject::SceneGameStart;
        }
    }
}

void QBlockSDKGameObject::SceneAfterClear()
{
    StopBallHandles();
    for (int layer : {kRacketLayer, kMessageLayer, kBlockLayer})
        m_Layers.Layer(layer).DiscardPrepared();
    m_Layers.SetScreenTransition(46, 16);
    m_Layers.UpdateLayers();
    m_BonusCounter = 0;
    m_Scene = &QBlockSDKGameObject::SceneBonus;
}

void QBlockSDKGameObject::SceneBonus()
{
    // Unlike the title, even the first bonus picture waits for a press.
    if (!IsDecidePushed())
        return;
    // Clearing the first game of a folder with a second game goes straight to that stage, with no
    // bonus pictures.
    if (m_FirstGame && HasSecondGame()) {
        m_FirstGame = false;
        m_Scene = &QBlockSDKGameObject::SceneStageStart;
        return;
    }
    std::string picture = "Bonus";
    // Bonus music, the slower first transition and the bonus sound belong only to the first
    // picture.
    if (FindPictureFile(picture, m_BonusCounter) && Mode() < 110) {
        if (m_BonusCounter == 0) {
            PlayPictureMusic(2, "Bonus");
            m_Layers.SetScreenTransition(60, 8);
        } else {
            m_Layers.SetScreenTransition(46, 16);
        }
        m_Layers.DiscardAllPrepared();
        m_Layers.Layer(kWallLayer).LoadFile(kBlack);
        ShowCentredPicture(kBackLayer, picture);
        m_Layers.UpdateLayers();
        if (m_BonusCounter == 0)
            m_Sound.PlayEffect(kEffectBonus);
        ++m_BonusCounter;
        return;
    }
    m_FirstGame = true;
    m_Sound.FadeOutMusic(-1);
    m_Scene = &QBlockSDKGameObject::SceneNextGame;
}

void QBlockSDKGameObject::SceneNextGame()
{
    QSystemCore& core = Core();
    // Single-game modes return a clear; otherwise the next folder decides.
    if (core.SystemMode >= 111) {
        core.InnerResult = kResultCleared;
        ShowBlackThen(46, 32);
        m_Scene = &QBlockSDKGameObject::SceneEnd;
    } else if (m_NextFolder.empty()) {
        // Again in the folder just played.
        core.SystemMode = 100;
        m_Scene = &QBlockSDKGameObject::SceneGameStart;
    } else if (m_NextFolder == kEndFolder) {
        core.InnerResult = kResultCleared;
        m_Scene = &QBlockSDKGameObject::SceneEnd;
    } else {
        // The mode is left unchanged and the new folder's title plays.
        core.SystemStr = m_NextFolder;
        m_Scene = &QBlockSDKGameObject::SceneGameStart;
    }
}

void QBlockSDKGameObject::SceneDifficultyQuery()
{
    ReadDifficultyOffers(&m_EasyOffered, &m_HardOffered);
    if (m_EasyOffered || m_HardOffered) {
        m_Scene = &QBlockSDKGameObject::SceneQueryDialog;
        return;
    }
    // With nothing offered, the answer is normal (111).
    Core().InnerResult = 111;
    m_Scene = &QBlockSDKGameObject::SceneEnd;
}

void QBlockSDKGameObject::SceneQueryDialog()
{
    ShowDifficultyDialog();
    m_Scene = &QBlockSDKGameObject::SceneQueryAnswer;
}

void QBlockSDKGameObject::SceneQueryAnswer()
{
    // The answer reads as 111-113; anything other than 100-102 gives 111.
    Core().InnerResult = 110 + ChosenDifficulty(Core().LastSelect, m_EasyOffered);
    m_Scene = &QBlockSDKGameObject::SceneEnd;
}

void QBlockSDKGameObject::SceneScreenQuery()
{
    // 1 when the screen width is not 640, else 0.
    Core().InnerResult = GetScreenSize().width != 640 ? 1 : 0;
    m_Scene = &QBlockSDKGameObject::SceneEnd;
}

void QBlockSDKGameObject::SceneEnd()
{
    if (m_MusicPrepared)
        m_Sound.FadeOutMusic(-1);
    // Initialize sets SystemMode to 0, handing control back to the script with InnerResult as set.
    Initialize();
}
