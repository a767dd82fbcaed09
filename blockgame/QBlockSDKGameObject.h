#pragma once
// The built-in block-breaking game. A script starts it by setting SystemMode (and a folder in
// SystemStr); while SystemMode is above 0 the frame loop calls OnFrame in place of the script.
// A scene machine runs the title, difficulty choice, play, miss, clear and bonus scenes on
// layers 0-6, and the game hands back by setting SystemMode to 0 with its result in
// InnerResult. Its members are defined beside it (BallMotion.cpp, Scenes.cpp, StageLoad.cpp,
// StageFiles.cpp); play/ and stage/ hold the racket, particles and stage definitions it uses.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "blockgame/play/QBlockRacket.h"
#include "blockgame/play/QHitParticles.h"

class IBlockHost;
class IBlockLayer;
class IBlockLayers;
class IBlockSound;
class QScriptFile;

class QBlockSDKGameObject {
public:
    // Cell codes: bit 0 solid (reflects), bit 1 counts towards the clear.
    static constexpr int kCellOutside = 129;   // left, right or above the grid
    static constexpr int kCellBelow = 128;     // below the grid
    static constexpr int kFadeSlots = 50;
    static constexpr int kMaxSpeed = 32000;
    // The least speed that still moves the ball: a step moves it by speed / 256.
    static constexpr int kSlowestSpeed = 256;

    struct Ball {
        int x = 0, y = 0;           // 16.16, top-left relative to the stage
        int lastX = 0, lastY = 0;   // whole pixels at the last collision test
        int speed = kMaxSpeed;
        int angle = 64;             // 512ths of a turn
        bool penetrating = false;
        bool alive = true;
    };
    struct FadeSlot {
        int opacity = -1;   // -1 free
        int column = 0;
        int row = 0;
    };
    struct TrailEntry {
        int x = 0, y = 0;
        bool penetrating = false;
    };

    QBlockSDKGameObject(IBlockLayers& layers, IBlockSound& sound, IBlockHost& host);
    ~QBlockSDKGameObject();
    QBlockSDKGameObject(const QBlockSDKGameObject&) = delete;
    QBlockSDKGameObject& operator=(const QBlockSDKGameObject&) = delete;

    // Idle: SystemMode 0, SystemStr empty, the dispatch scene next.
    void Initialize();
    // Once per frame while SystemMode is above 0, between the game core's update and drawing.
    void OnFrame();

    // Play (ball, grid, racket, break pieces, particles, trail).
    void ResetPlay();
    void StepBall();
    void MoveBall();
    void HitCell(int probe, int column, int row);
    void StepBreakFades();
    void GetBallScreenPos(int* x, int* y, bool* penetrating) const;
    bool TakeMiss();
    void PlaceBallOnRacket(int centreX, int racketScreenTop, bool penetrating);
    void ResetBallTrail(int x, int y, bool penetrating);
    void UpdateBallTrail(int x, int y, bool penetrating);
    int GetCell(int column, int row) const;
    bool IsSolidCell(int column, int row) const;
    bool IsCountedCell(int column, int row) const;
    void SetCell(int column, int row, int code);
    // The ball's size and the eight collision probes around it.
    void SetBallSize(int width, int height);

    // Stage (layers by role; see LoadStage).
    bool LoadStage(int wallLayer, int backLayer, int blockLayer, int racketLayer, int ballLayer, int particleLayer,
                   int messageLayer, bool firstGame);
    bool FindPictureFile(std::string& baseName, int n);
    bool CheckPictureFile(const std::string& fileName, const std::string& label);
    bool HasSecondGame();
    void ReadDifficultyOffers(bool* easy, bool* hard);
    void ReadDifficulty(bool firstGame);
    // The message on the message layer: the picture when it exists, else the generated line.
    void ShowMessage(int layer, const std::string& picture, const std::string& line);
    // SystemStr + "/" + name.
    std::string FolderFile(const std::string& name) const;

    // State, public for the scenes' tests.
    Ball m_Ball;
    std::array<int, 8> m_ProbeX{};
    std::array<int, 8> m_ProbeY{};
    int m_StepsPerFrame = 15;
    int m_MinSpeed = 23000;
    int m_MaxSpeed = kMaxSpeed;
    int m_DecayDivisor = 500;
    int m_BlockBoost = 10000;
    int m_RacketBoost = 5000;

    std::vector<int> m_Cells;   // m_Columns x m_Rows, row-major
    int m_Columns = 0, m_Rows = 0;
    int m_CellWidth = 20, m_CellHeight = 20;
    int m_StageX = 0, m_StageY = 0;
    int m_StageWidth = 0, m_StageHeight = 0;
    int m_BallWidth = 0, m_BallHeight = 0;
    int m_Total = 0;
    int m_Broken = 0;
    int m_ClearPercent = 80;
    bool m_Miss = false;
    bool m_Clear = false;
    bool m_PenetrationEnabled = true;
    bool m_Invincible = false;
    IBlockLayer* m_BlockLayer = nullptr;
    IBlockLayer* m_RacketLayer = nullptr;
    IBlockLayer* m_BallLayer = nullptr;
    std::array<FadeSlot, kFadeSlots> m_Fades{};
    QHitParticles m_Particles;
    std::array<TrailEntry, 5> m_Trail{};
    std::array<bool, 3> m_TrailShown{};   // the penetrating state each trail handle shows
    QBlockRacket m_Racket;

    // Scenes.
    using Scene = void (QBlockSDKGameObject::*)();
    Scene m_Scene = nullptr;
    Scene m_SceneAfterWait = nullptr;
    int m_Wait = 0;   // ms
    int m_TitleCounter = 0;
    int m_BonusCounter = 0;
    bool m_FirstGame = true;
    bool m_EasyOffered = false;
    bool m_HardOffered = false;
    bool m_MusicPrepared = false;
    bool m_MusicStarted = false;
    int m_Lives = 7;
    int m_StartingLives = 7;
    std::string m_NextFolder;     // "$UNS"
    std::string m_MessageTags;    // put before every generated message
    std::string m_ScriptFolder;   // the folder the script handed over (empty: the game folder)

    void SceneWait();
    void SceneDispatch();
    void SceneGameStart();
    void SceneTitle();
    void SceneStageStart();
    void SceneDifficultyDialog();
    void SceneDifficultyAnswer();
    void SceneNextBall();
    void SceneBallAppear();
    void SceneReady();
    void ScenePlay();
    void SceneAfterMiss();
    void SceneAfterClear();
    void SceneBonus();
    void SceneNextGame();
    void SceneDifficultyQuery();
    void SceneQueryDialog();
    void SceneQueryAnswer();
    void SceneScreenQuery();
    void SceneEnd();

private:
    void WaitThen(int ms, Scene next);
    void ShowTrailHandles();
    bool BuildStage(int wallLayer, int backLayer, int blockLayer, int racketLayer, int ballLayer, int particleLayer,
                    int messageLayer, bool firstGame);
    // Opens the folder's Game.qls afresh; false when it cannot be read.
    bool OpenSettings(QScriptFile& file);
    bool IsKeyFive(QScriptFile& file, const char* key, std::int64_t* values);
    // "#UBS" into the cell size (20 x 20 without it); false after the error box of a wrong
    // count or a side below 1.
    bool ReadCellSize(QScriptFile& settings, bool haveSettings);
    void ReadTuning(const std::int64_t* values);
    void ComposeSecondGameBlocks(IBlockLayer& back);
    void MakeShadedCopy(IBlockLayer& back, IBlockLayer& blocks);
    void FillGridCodes(IBlockLayer& blocks);
    void PrepareSoundEffects();
    // "#UCD" value index as a CD track, 0 when none.
    int ReadCdTrack(QScriptFile& settings, bool haveSettings, int index);
    // ":" and the CD track, else base + ".mid", else base + ".ogg"; empty when none.
    std::string FindMusic(QScriptFile& settings, bool haveSettings, int cdIndex, const char* base);
    void PrepareGameMusic(QScriptFile& settings, bool haveSettings);
    void PlaceRacketAndBall(IBlockLayer& racketLayer, IBlockLayer& ballLayer, int racketWidth, int racketHeight);
    void FailStage();
    // The error box of a stage that cannot be built or a picture that is missing; in the game
    // folder of a game without a start script, it first says why the block game started.
    void ShowStageError(const std::string& text);
    // The folder's Game.qls names no start script ("$GSS" absent or empty).
    bool NamesNoStartScript();

    void PlayPictureMusic(int cdIndex, const char* base);
    void ShowCentredPicture(int layer, const std::string& picture);
    void ShowBlackThen(int method, int speed);
    void ShowLifeMessage();
    void ShowDifficultyDialog();
    void StopBallHandles();
    void PlaceRacketFromMouse();
    bool IsDecidePushed();
    int Mode();

    IBlockLayers& m_Layers;
    IBlockSound& m_Sound;
    IBlockHost& m_Host;
};
