/*
 * Answers the block game's calls from the game-system object, passing each one to its input, abort
 * flag, frame pacer or game folder.
 */
#include "core/system/BlockGameHost.h"

#include "core/system/QGameSystem.h"
#include "foundation/input/InputState.h"

bool CBlockGameHost::IsDecidePushed()
{
    return m_System.Input && m_System.Input->IsDecidePushed();
}

int CBlockGameHost::GetMouseX()
{
    int x = 0, y = 0;
    // Without an input object the mouse position reads as 0, and no push is reported.
    if (m_System.Input)
        m_System.Input->GetMousePosCur(x, y);
    return x;
}

bool CBlockGameHost::IsAbortRequested()
{
    return m_System.AbortFlag;
}

int CBlockGameHost::GetLoadPercent()
{
    return m_System.FrameRate.LoadPercent;
}

void CBlockGameHost::SetFixedStep(bool on)
{
    m_System.FrameRate.SetFixedStep(on);
}

std::string CBlockGameHost::GetGameFolder()
{
    return m_System.EnvPath.GameFolder;
}

void CBlockGameHost::NoteStageLoad(bool loaded)
{
    m_System.NoteBlockStageLoad(loaded);
}
