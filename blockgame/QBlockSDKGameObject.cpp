/*
 * Builds, resets and drives the block game and answers its grid queries. The constructor builds
 * the cosine table and resets play, and Initialize returns the system core to idle with
 * SceneDispatch as the next scene. OnFrame then either aborts with InnerResult -1 or, on frames
 * when the layers are idle, runs the current scene member. The grid is a row-major vector indexed
 * by column + row * m_Columns; anything outside it reads as kCellOutside or kCellBelow, and the
 * solid and counted tests read bits 0 and 1.
 */
#include "blockgame/QBlockSDKGameObject.h"

#include "blockgame/links/BlockHost.h"
#include "blockgame/links/BlockLayers.h"
#include "blockgame/links/BlockSound.h"
#include "foundation/runtime/CosTable.h"
#include "foundation/services/SystemCore.h"

namespace {

// The doubled quotes belong to the text: it goes inside a quoted definition string.
constexpr const char* kMessageTags =
    "<FONT=1><COL=\"\"FFFFFF\"\"><GCOL=\"\"FFAA44\"\"><SHADOW=2,2><TRACK=-10><SIZE=28><G><S><B><I><O>";

} // namespace

QBlockSDKGameObject::QBlockSDKGameObject(IBlockLayers& layers, IBlockSound& sound, IBlockHost& host)
    : m_Layers(layers), m_Sound(sound), m_Host(host)
{
    BuildCosTable();
    ResetPlay();
    // Lives are set here because ResetPlay leaves them alone.
    m_Lives = 7;
    m_StartingLives = 7;
}

QBlockSDKGameObject::~QBlockSDKGameObject() = default;

// Resets ball, speeds, grid, racket, fades, counters and layer pointers, but not lives, the scene
// machine or the difficulty flags.
void QBlockSDKGameObject::ResetPlay()
{
    m_Fades.fill(FadeSlot{});
    m_Ball = Ball{};
    m_StepsPerFrame = 15;
    m_MinSpeed = 23000;
    m_MaxSpeed = kMaxSpeed;
    m_DecayDivisor = 500;
    m_BlockBoost = 10000;
    m_RacketBoost = 5000;
    m_Cells.clear();
    m_Columns = 0;
    m_Rows = 0;
    m_StageX = 0;
    m_StageY = 0;
    m_CellWidth = 1;
    m_CellHeight = 1;
    m_Racket.left = m_Racket.top = m_Racket.right = m_Racket.bottom = 0;
    m_Broken = 0;
    m_Miss = false;
    m_Clear = false;
    m_PenetrationEnabled = true;
    m_Invincible = false;
    m_NextFolder.clear();
    m_TitleCounter = 0;
    m_BonusCounter = 0;
    m_MusicPrepared = false;
    m_BlockLayer = nullptr;
    m_RacketLayer = nullptr;
    m_BallLayer = nullptr;
    m_MessageTags = kMessageTags;
}

void QBlockSDKGameObject::Initialize()
{
    // Leaving SystemMode at 0 hands the frame loop back to the script.
    m_Host.SetFixedStep(false);
    if (QSystemCore* core = GetSystemCore()) {
        core->SystemMode = 0;
        core->SystemStr.clear();
    }
    m_Wait = 0;
    // A later screen or difficulty query must not fade out the script's own music.
    m_MusicPrepared = false;
    // The next scene run is the dispatch, which reads the mode the script sets later.
    m_Scene = &QBlockSDKGameObject::SceneDispatch;
}

void QBlockSDKGameObject::OnFrame()
{
    // On an abort, the current scene does not run; the result is -1 and the game is idle again.
    if (m_Host.IsAbortRequested()) {
        if (QSystemCore* core = GetSystemCore())
            core->InnerResult = -1;
        Initialize();
        return;
    }
    // Scenes run only on idle frames, so a scene never starts while a transition begun by the
    // previous one is still drawing. A null scene runs nothing.
    if (m_Layers.IsIdle() && m_Scene)
        (this->*m_Scene)();
}

std::string QBlockSDKGameObject::FolderFile(const std::string& name) const
{
    // An empty folder is the game folder itself.
    const QSystemCore* core = GetSystemCore();
    const std::string folder = core && !core->SystemStr.empty() ? core->SystemStr : m_Host.GetGameFolder();
    return folder + "/" + name;
}

int QBlockSDKGameObject::GetCell(int column, int row) const
{
    // Negative rows, and columns outside the grid, read as outside. Only rows past the bottom read
    // as below.
    if (column < 0 || row < 0 || column >= m_Columns)
        return kCellOutside;
    if (row >= m_Rows)
        return kCellBelow;
    return m_Cells[static_cast<std::size_t>(column + row * m_Columns)];
}

bool QBlockSDKGameObject::IsSolidCell(int column, int row) const
{
    const int code = GetCell(column, row);
    if (code == kCellBelow)
        return false;
    // Off-grid walls reflect as solid, while the area below does not.
    if (code == kCellOutside)
        return true;
    return (code & 1) != 0;
}

bool QBlockSDKGameObject::IsCountedCell(int column, int row) const
{
    const int code = GetCell(column, row);
    if (code == kCellBelow || code == kCellOutside)
        return false;
    // Only cells inside the grid can count towards the clear.
    return (code & 2) != 0;
}

void QBlockSDKGameObject::SetCell(int column, int row, int code)
{
    // Writes outside the grid are ignored.
    if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows)
        return;
    m_Cells[static_cast<std::size_t>(column + row * m_Columns)] = code;
}
