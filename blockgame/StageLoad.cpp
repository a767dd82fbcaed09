// The stage load: the block game's whole screen built from the folder's pictures, sounds and
// Game.qls keys, through definition files written into memory; the block grid from the block
// picture's opacity; the sound effects, the game music, and racket and ball on their layers.
#include "blockgame/QBlockSDKGameObject.h"

#include <climits>

#include "blockgame/links/BlockLayers.h"
#include "blockgame/links/BlockSound.h"
#include "blockgame/stage/StageDefinitions.h"
#include "blockgame/stage/WholePart.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/services/ScreenSize.h"
#include "foundation/services/SystemCore.h"
#include "foundation/types/QValue.h"
#include "script/file/QScriptFile.h"

namespace {

// Cell side used when Game.qls is missing or has no "#UBS" key. The back picture's width and
// height must then be whole multiples of 20.
constexpr int kDefaultCellSize = 20;
// No picture, and so no stage, is wider or higher than this: a larger cell never fits a stage,
// and ten of them (the break pieces' picture) stay within an int.
constexpr int kMaxCellSide = 32767;
// A stage placed farther out than this is off every screen (4096 at most) by far more than its
// own size (32767 at most): it is placed here, so that positions plus sizes stay within an int.
constexpr int kFarOutside = 1000000;
// Passed to m_Racket.Init together with the stage rectangle and the ball width.
constexpr int kRacketMargin = 10;
constexpr int kBlockHandles = 52;   // 0 the blocks, 1 unused, 2-51 the break pieces
// An opacity above this makes a cell solid; any opacity makes it a block.
constexpr unsigned kSolidOpacity = 178;

// Takes the byte at the given shift. In the luma weights below, 16 is red, 8 green, 0 blue and 24
// the opacity. Example: 0x80FF4020 at shift 24 gives 128.
unsigned Channel(std::uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

// top over bottom by top's opacity, per colour channel; the opacity byte becomes 0.
std::uint32_t BlendOver(std::uint32_t top, std::uint32_t bottom)
{
    const unsigned a = Channel(top, 24);
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        // Truncating integer blend. With a = 128, a top channel of 255 over 0 gives 255*128/255 =
        // 128. The largest sum, 255*255, fits easily, and each result is at most 255, so no
        // channel spills into the next.
        const unsigned c = (Channel(top, shift) * a + Channel(bottom, shift) * (255 - a)) / 255;
        out |= c << shift;
    }
    return out;
}

} // namespace

// Called after every failed build, so a half-built load never leaves a grid whose sizes disagree
// with m_Cells.
void QBlockSDKGameObject::FailStage()
{
    // Columns, rows and cells always agree: an empty grid.
    m_Cells.clear();
    m_Columns = 0;
    m_Rows = 0;
}

// Every false return from BuildStage, including those that already showed an error box, ends in
// FailStage.
bool QBlockSDKGameObject::LoadStage(int wallNumber, int backNumber, int blockNumber, int racketNumber, int ballNumber,
                                    int particleNumber, int messageNumber, bool firstGame)
{
    if (BuildStage(wallNumber, backNumber, blockNumber, racketNumber, ballNumber, particleNumber, messageNumber,
                   firstGame))
        return true;
    FailStage();
    return false;
}

bool QBlockSDKGameObject::BuildStage(int wallNumber, int backNumber, int blockNumber, int racketNumber, int ballNumber,
                                    int particleNumber, int messageNumber, bool firstGame)
{
    // The layer pointers are stored before any check can fail, so they are set even after a failed
    // load.
    ResetPlay();
    m_BlockLayer = &m_Layers.Layer(blockNumber);
    m_RacketLayer = &m_Layers.Layer(racketNumber);
    m_BallLayer = &m_Layers.Layer(ballNumber);
    const QScreenSize screen = GetScreenSize();
    const bool secondGame = HasSecondGame();

    // A second-game load without Block2.qga is only logged. No box is shown here.
    if (!firstGame && !secondGame) {
        g_ErrorLog.Printf("QBlockSDKGameObject::LoadStage");
        return false;
    }

    QScriptFile settings;
    const bool haveSettings = OpenSettings(settings);
    // The cell size is read first because the divisibility checks, the grid and WriteBlockCg all
    // depend on it. On failure ReadCellSize has already shown its box.
    if (!ReadCellSize(settings, haveSettings))
        return false;
    // These reads run even when Game.qls did not load, with `settings` cleared by OpenSettings.
    // "#UPM" above 0 makes play invincible, and "$UNS" defaults to empty.
    QFixed invincible = 0;
    settings.GetNumber("#UPM", invincible, 0);
    m_Invincible = WholePart(invincible) > 0;
    settings.GetString("$UNS", m_NextFolder, "");

    // The second game prefers Wall2 and the first goes straight to Wall. If neither exists, a
    // literal replaces the file name, so a missing wall never fails the load.
    std::string wall = "Wall2";
    if (firstGame || !FindPictureFile(wall, 0)) {
        wall = "Wall";
        if (!FindPictureFile(wall, 0))
            wall = "<:000000:>";
    }
    m_Layers.Layer(wallNumber).LoadFile(wall);

    // Unlike the wall, a missing back picture ends the load with a box.
    std::string back = "Back2";
    if (firstGame || !FindPictureFile(back, 0)) {
        back = "Back";
        if (!FindPictureFile(back, 0)) {
            ShowStageError("背景ＣＧ（Back.jpg または Back.bmp）がありません.");
            return false;
        }
    }
    // The first game, when Block2.qga exists, loads it as CG 1 of the back layer and blends it
    // into CG 0, after checking that both are the same size.
    const bool composeSecond = firstGame && secondGame;
    WriteBackCg(back, composeSecond ? FolderFile("Block2.qga") : std::string());
    IBlockLayer& backLayer = m_Layers.Layer(backNumber);
    backLayer.LoadFile(":BackCG.qan");
    // The stage size is the back picture's size, and each later picture is checked against it.
    backLayer.GetCgSize(0, &m_StageWidth, &m_StageHeight);
    if (composeSecond) {
        int w = 0, h = 0;
        backLayer.GetCgSize(1, &w, &h);
        if (w != m_StageWidth || h != m_StageHeight) {
            ShowStageError("ブロックＣＧ（Block2.qga）と背景ＣＧ（Back.jpg）は同じ大きさでなくてはなりません.");
            return false;
        }
        ComposeSecondGameBlocks(backLayer);
    }

    // Example: width 640 with 20-pixel cells gives 32 columns, while 630 is rejected. The message
    // names Back.jpg whichever back file was found.
    if (m_StageWidth % m_CellWidth != 0) {
        ShowStageError("背景ＣＧ（Back.jpg）の横幅はブロックの横幅（標準では20pixel）の整数倍でなくてはなりません.");
        return false;
    }
    if (m_StageHeight % m_CellHeight != 0) {
        ShowStageError("背景ＣＧ（Back.jpg）の縦幅はブロックの縦幅（標準では20pixel）の整数倍でなくてはなりません.");
        return false;
    }

    const std::string blocks = FolderFile(firstGame ? "Block.qga" : "Block2.qga");
    if (CheckPictureFile(blocks, firstGame ? "ブロックＣＧ（Block.qga）" : "ブロックＣＧ（Block2.qga）"))
        return false;
    WriteBlockCg(blocks, m_StageWidth, m_StageHeight, m_CellWidth, m_CellHeight);
    IBlockLayer& blockLayer = m_Layers.Layer(blockNumber);
    blockLayer.LoadFile(":BlockCG.qan");
    int blockWidth = 0, blockHeight = 0;
    blockLayer.GetCgSize(0, &blockWidth, &blockHeight);
    if (blockWidth != m_StageWidth || blockHeight != m_StageHeight) {
        ShowStageError(firstGame ? "ブロックＣＧ（Block.qga）と背景ＣＧ（Back.jpg）は同じ大きさでなくてはなりません."
                       : "ブロックＣＧ（Block2.qga）と背景ＣＧ（Back.jpg）は同じ大きさでなくてはなりません.");
        return false;
    }
    // Both divisions are exact after the checks above. The product is formed in size_t so that
    // many small cells cannot overflow an int.
    m_Columns = m_StageWidth / m_CellWidth;
    m_Rows = m_StageHeight / m_CellHeight;
    m_Cells.assign(static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows), 0);
    // MakeShadedCopy writes CG 1 of the block layer. FillGridCodes reads only CG 0, so the order
    // between them does not matter.
    MakeShadedCopy(backLayer, blockLayer);
    FillGridCodes(blockLayer);

    QFixed values[5] = {};
    settings.SelectKey("#UBP");
    // Both numbers of "#UBP" must be present. Otherwise the stage is centred: an 800-wide screen
    // and a 640-wide stage give x = 80.
    if (haveSettings && settings.GetNumbers(values, 2) == 0) {
        m_StageX = ClampedWholePart(values[0], -kFarOutside, kFarOutside);
        m_StageY = ClampedWholePart(values[1], -kFarOutside, kFarOutside);
    } else {
        m_StageX = (screen.width - m_StageWidth) / 2;
        m_StageY = (screen.height - m_StageHeight) / 2;
    }
    backLayer.SetPosition(m_StageX, m_StageY);
    backLayer.AddDrawHandles(1);
    backLayer.StartAnime(0, 0);
    blockLayer.SetPosition(m_StageX, m_StageY);
    blockLayer.AddDrawHandles(kBlockHandles);
    blockLayer.StartAnime(0, 0);

    // "#USD" needs five numbers, but ReadTuning uses only the first four. Without it the tuning
    // fields keep their values.
    settings.SelectKey("#USD");
    if (haveSettings && settings.GetNumbers(values, 5) == 0)
        ReadTuning(values);

    const std::string racket = FolderFile("Racket.qga");
    if (CheckPictureFile(racket, "ラケット画像（Racket.qga）"))
        return false;
    const std::string racketHit = FolderFile("Racket2.qga");
    // Without Racket2.qga the racket picture serves as its own hit picture, so the size check
    // below always passes.
    WriteRacketCg(racket, QSystemCore::FileExists(racketHit) ? racketHit : racket);
    IBlockLayer& racketLayer = m_Layers.Layer(racketNumber);
    racketLayer.LoadFile(":RacketCG.qan");
    int racketWidth = 0, racketHeight = 0, w = 0, h = 0;
    racketLayer.GetCgSize(0, &racketWidth, &racketHeight);
    racketLayer.GetCgSize(1, &w, &h);
    if (w != racketWidth || h != racketHeight) {
        ShowStageError("ラケット画像（Racket.qga）とヒット時のラケット画像（Racket2.qga）は同じ大きさでなくてはなりません.");
        return false;
    }

    const std::string ball = FolderFile("Ball.qga");
    if (CheckPictureFile(ball, "ボール画像１（Ball.qga）"))
        return false;
    // Without Ball2.qga, penetration is turned off and Ball.qga fills both CGs.
    std::string penetrating = FolderFile("Ball2.qga");
    if (!QSystemCore::FileExists(penetrating)) {
        penetrating = ball;
        m_PenetrationEnabled = false;
    }
    WriteBallCg(ball, penetrating);
    IBlockLayer& ballLayer = m_Layers.Layer(ballNumber);
    ballLayer.LoadFile(":BallCG.qan");
    int ballWidth = 0, ballHeight = 0;
    ballLayer.GetCgSize(0, &ballWidth, &ballHeight);
    SetBallSize(ballWidth, ballHeight);
    ballLayer.GetCgSize(1, &w, &h);
    // CG 1 is compared against m_BallWidth and m_BallHeight as they stand after SetBallSize.
    if (w != m_BallWidth || h != m_BallHeight) {
        ShowStageError("ボール画像（Ball.qga）と貫通弾の時のボール画像（Ball2.qga）は同じ大きさでなくてはなりません.");
        return false;
    }

    WriteBallEffectCg(ball);
    m_Layers.Layer(particleNumber).LoadFile(":BallEffectCG.qan");

    // The message layer shows Title.qga or Title2.qga if present. Otherwise it shows the given
    // text line, centred.
    if (firstGame)
        ShowMessage(messageNumber, "Title.qga", "$STT = \"" + m_MessageTags + "Quillon Block Ver1.5\"");
    else
        ShowMessage(messageNumber, "Title2.qga", "$STT = \"" + m_MessageTags + "<GCOL=\"\"00FFFF\"\">2nd Stage!!\"");

    // Sounds, music and placement come after every check, so a failed load never stops or replaces
    // the playing music.
    PrepareSoundEffects();
    PrepareGameMusic(settings, haveSettings);
    PlaceRacketAndBall(racketLayer, ballLayer, racketWidth, racketHeight);
    return true;
}

bool QBlockSDKGameObject::ReadCellSize(QScriptFile& settings, bool haveSettings)
{
    // A mistyped "#UBS" is an author's slip: the box names the key and its rule, as the boxes
    // about the pictures do, or the game would end without a word.
    const std::string key = ShownFilePath(FolderFile("Game.qls")) + " の #UBS（ブロックの大きさ）";
    QFixed values[2] = {};
    settings.SelectKey("#UBS");
    // `read` is 1, the same as a missing key, when Game.qls did not load. It is negative when the
    // key has fewer than two numbers.
    const int read = haveSettings ? settings.GetNumbers(values, 2) : 1;
    if (read < 0) {
        ShowStageError(key + "には横幅と縦幅の2つの数がなくてはなりません.");
        return false;
    }
    // Only the upper side is clamped here; values below 1 are caught next. Example: "#UBS 0,20"
    // gives a box naming only the width.
    m_CellWidth = read == 0 ? ClampedWholePart(values[0], INT_MIN, kMaxCellSide) : kDefaultCellSize;
    m_CellHeight = read == 0 ? ClampedWholePart(values[1], INT_MIN, kMaxCellSide) : kDefaultCellSize;
    if (m_CellWidth >= 1 && m_CellHeight >= 1)
        return true;
    g_ErrorLog.Printf("QBlockSDKGameObject::LoadStage: #UBS %d,%d", m_CellWidth, m_CellHeight);
    const char* const sides = m_CellWidth < 1 && m_CellHeight < 1 ? "横幅と縦幅" : m_CellWidth < 1 ? "横幅" : "縦幅";
    ShowStageError(key + "の" + sides + "は1pixel以上でなくてはなりません.");
    // Leaves sizes of 1, so any later division by the cell size cannot divide by zero.
    m_CellWidth = m_CellHeight = 1;
    return false;
}

void QBlockSDKGameObject::ReadTuning(const QFixed* values)
{
    // A minimum above the maximum speed would let the ball pass whole pixels in one step, one
    // below the slowest speed would let it settle where it no longer moves.
    const int minimum = WholePart(values[0]);
    // Clamps the minimum into [kSlowestSpeed, kMaxSpeed].
    m_MinSpeed = minimum < kSlowestSpeed ? kSlowestSpeed : minimum > kMaxSpeed ? kMaxSpeed : minimum;
    // A divisor below 1 would divide by zero or make the speed grow without bound.
    const int divisor = WholePart(values[1]);
    if (divisor >= 1)
        m_DecayDivisor = divisor;
    // The two boosts are taken as written, with no range applied.
    m_BlockBoost = WholePart(values[2]);
    m_RacketBoost = WholePart(values[3]);
}

// Blends CG 1 over CG 0 pixel by pixel into CG 0, column by column. The caller has already checked
// that both CGs match the stage size.
void QBlockSDKGameObject::ComposeSecondGameBlocks(IBlockLayer& back)
{
    for (int x = 0; x < m_StageWidth; ++x) {
        for (int y = 0; y < m_StageHeight; ++y)
            back.SetPixel(0, x, y, BlendOver(back.GetPixel(1, x, y), back.GetPixel(0, x, y)));
    }
}

void QBlockSDKGameObject::MakeShadedCopy(IBlockLayer& back, IBlockLayer& blocks)
{
    for (int x = 0; x < m_StageWidth; ++x) {
        for (int y = 0; y < m_StageHeight; ++y) {
            const std::uint32_t c = BlendOver(blocks.GetPixel(0, x, y), back.GetPixel(0, x, y));
            // The weights sum to 256, so the shift keeps luma within 0..255.
            const unsigned luma = (77 * Channel(c, 16) + 150 * Channel(c, 8) + 29 * Channel(c, 0)) >> 8;
            // Red and green get twice the luma, capped at 255, while blue keeps the luma, giving a
            // tinted grey at full opacity. Example: luma 100 gives 0xFFC8C864, and luma 200 gives
            // red and green of 255.
            const unsigned v = luma * 2 > 255 ? 255 : luma * 2;
            blocks.SetPixel(1, x, y, 0xFF000000u | (v << 16) | (v << 8) | luma);
        }
    }
}

void QBlockSDKGameObject::FillGridCodes(IBlockLayer& blocks)
{
    m_Total = 0;
    for (int c = 0; c < m_Columns; ++c) {
        for (int r = 0; r < m_Rows; ++r) {
            bool exists = false;
            bool solid = false;
            // The !solid test ends the column loop once the inner break has found a solid pixel.
            // Pixels with any lower opacity only mark the cell as existing.
            for (int x = c * m_CellWidth; x < (c + 1) * m_CellWidth && !solid; ++x) {
                for (int y = r * m_CellHeight; y < (r + 1) * m_CellHeight; ++y) {
                    const unsigned a = Channel(blocks.GetPixel(0, x, y), 24);
                    if (a > kSolidOpacity) {
                        solid = exists = true;
                        break;
                    }
                    if (a > 0)
                        exists = true;
                }
            }
            // Codes are 3 for solid, 2 for a faint block and 0 for empty; 1 is never written here.
            // m_Total counts codes 2 and 3, the cells any opacity marks as blocks.
            SetCell(c, r, (exists ? 2 : 0) + (solid ? 1 : 0));
            if (exists)
                ++m_Total;
        }
    }
}

void QBlockSDKGameObject::PrepareSoundEffects()
{
    std::string files[7];
    bool any = false;
    // Sound1 to Sound7 are looked up, with .wav preferred over .ogg. A missing number leaves an
    // empty entry in `files`.
    for (int i = 0; i < 7; ++i) {
        for (const char* suffix : {".wav", ".ogg"}) {
            const std::string name = FolderFile("Sound" + std::to_string(i + 1) + suffix);
            if (QSystemCore::FileExists(name)) {
                files[i] = name;
                any = true;
                break;
            }
        }
    }
    WriteSoundEffects(files);
    // With no sound file at all, the effects are cleared rather than loaded from the written list.
    if (any)
        m_Sound.LoadEffects(":SEffect.qse");
    else
        m_Sound.ClearEffects();
}

int QBlockSDKGameObject::ReadCdTrack(QScriptFile& settings, bool haveSettings, int index)
{
    QFixed tracks[3] = {};
    settings.SelectKey("#UCD");
    // All three "#UCD" numbers must be present. Otherwise, or when the chosen number is 0 or less,
    // no CD track is used.
    if (!haveSettings || settings.GetNumbers(tracks, 3) != 0)
        return 0;
    return WholePart(tracks[index]);
}

std::string QBlockSDKGameObject::FindMusic(QScriptFile& settings, bool haveSettings, int cdIndex, const char* base)
{
    const int track = ReadCdTrack(settings, haveSettings, cdIndex);
    // A CD track wins over any file, as ':' followed by its number, for example ":3".
    if (track >= 1)
        return ':' + std::to_string(track);  // a char: GCC 12 warns falsely (-Wrestrict) on ":" + string
    for (const char* suffix : {".mid", ".ogg"}) {
        const std::string name = FolderFile(std::string(base) + suffix);
        if (QSystemCore::FileExists(name))
            return name;
    }
    // An empty result means neither a track nor Bgm.mid or Bgm.ogg was found.
    return {};
}

void QBlockSDKGameObject::PrepareGameMusic(QScriptFile& settings, bool haveSettings)
{
    const std::string music = FindMusic(settings, haveSettings, 0, "Bgm");
    // With no music found, whatever music was playing keeps on and m_MusicPrepared is left
    // unchanged.
    if (music.empty())
        return;
    m_Sound.StopMusic();
    m_Sound.PrepareMusic(music);
    m_MusicPrepared = true;
}

void QBlockSDKGameObject::PlaceRacketAndBall(IBlockLayer& racketLayer, IBlockLayer& ballLayer, int racketWidth,
                                             int racketHeight)
{
    m_Racket.Init(m_StageX, m_StageY, m_StageWidth, m_StageHeight, racketWidth, racketHeight, kRacketMargin,
                  m_BallWidth);
    // The ball is placed on the centred racket's top before its screen position is read for the
    // ball layer.
    m_Racket.Centre();
    int centre = 0, top = 0;
    m_Racket.GetCentreAndTop(&centre, &top);
    PlaceBallOnRacket(centre, top, false);

    int x = 0, y = 0;
    racketLayer.AddDrawHandles(1);
    racketLayer.StartAnime(0, 0);
    m_Racket.GetScreenPos(&x, &y);
    racketLayer.SetCellPosition(0, x, y);

    bool penetrating = false;
    GetBallScreenPos(&x, &y, &penetrating);
    // The three ball handles start at the same position. m_TrailShown is reset, and handles 0 and
    // 1 get partial alphas of 32 and 64.
    ballLayer.AddDrawHandles(3);
    for (int h = 0; h < 3; ++h) {
        ballLayer.SetAnime(h, 0);
        ballLayer.SetCellPosition(h, x, y);
    }
    m_TrailShown.fill(false);
    ballLayer.SetCellAlpha(0, 32);
    ballLayer.SetCellAlpha(1, 64);

    // Racket and ball are clipped to the stage rectangle. kFarOutside keeps the right and bottom
    // edges within an int, at most 1000000 + 32767.
    const RECT clip{m_StageX, m_StageY, m_StageX + m_StageWidth, m_StageY + m_StageHeight};
    racketLayer.SetCellClip(0, &clip);
    for (int h = 0; h < 3; ++h)
        ballLayer.SetCellClip(h, &clip);
}
