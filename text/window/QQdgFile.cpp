/*
 * Shows a dialog window. Load reads the window definition and notes whether cancel can decide.
 * RunDialog lays out and draws the whole message within one call, segment by segment, until the
 * text ends or a choice page starts. After Activate enables the buttons, IsBusy polls the decided
 * value, and TakeDecision stores it as the result and the core's LastSelect and then disables the
 * buttons. Once m_Result is set, IsBusy and TakeDecision both return at once, and no shown code
 * resets it.
 */
#include "text/window/QQdgFile.h"

#include "foundation/debug/DebugReport.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/services/EndAskGate.h"
#include "foundation/services/SystemCore.h"
#include "layers/cells/QCellControl.h"
#include "layers/tiles/QDirtyTileMap.h"
#include "text/tags/TagCodes.h"
#include "text/window/WindowButtons.h"
#include "text/window/WindowKeys.h"
#include "text/window/WindowLetters.h"
#include "text/window/WindowLoad.h"

namespace {
// More passes than any message has segments.
constexpr int kMaxSegments = 1 << 20;
// A segment is at most one letter drawn: a few microseconds.
constexpr std::uint32_t kSegmentsPerEndAsk = 256;
} // namespace

int QQdgFile::Load(const std::string& fileName)
{
    if (!m_CellControl || !m_ScriptFile.Load(fileName, -1))
        return 1;
    const std::vector<std::int32_t> roles =
        LoadWindowDefinition(m_ScriptFile, *m_CellControl, m_Block, m_State, m_Strings, false);
    // Any role between the first control button and the first choice button means something other
    // than a choice can decide.
    for (std::int32_t role : roles)
        if (role >= kRoleFirstControlButton && role < kRoleFirstChoiceButton)
            m_HasOtherButtons = true;
    QFixed sound = 0;
    // The key is selected first so that NextNumber reads from "#BCP"; its return value becomes the
    // cancel flag.
    m_ScriptFile.SelectKey("#BCP");
    m_CancelDecides = m_ScriptFile.NextNumber(sound, 0);
    return 0;
}

void QQdgFile::Activate()
{
    if (!m_CellControl)
        return;
    if (!EnableWindowButtons(*m_CellControl, true)) {
        // Nothing could ever decide: the dialog closes at once and the last selection stays.
        ReportWarning("ダイアログにボタンがありません.");
        m_NoButtons = true;
    }
}

void QQdgFile::Deactivate()
{
    if (m_CellControl)
        EnableWindowButtons(*m_CellControl, false);
}

bool QQdgFile::IsBusy()
{
    // A dialog that has no buttons, no cell control, or a result already taken is never busy, so
    // the layer manager can close it.
    if (m_NoButtons || m_Result != kDecidedNone || !m_CellControl)
        return false;
    return WindowDecidedValue(*m_CellControl, false, m_CancelDecides) == kDecidedNone;
}

void QQdgFile::TakeDecision()
{
    if (m_NoButtons || m_Result != kDecidedNone || !m_CellControl)
        return;
    // The value is read again here rather than kept from IsBusy.
    const int decided = WindowDecidedValue(*m_CellControl, false, m_CancelDecides);
    if (decided == kDecidedNone)
        return;
    m_Result = decided;
    if (QSystemCore* core = GetSystemCore())
        core->LastSelect = decided;
    m_Block.Reset();
    // Disabling the buttons means a later click cannot produce a second decision; m_Result also
    // blocks this path.
    EnableWindowButtons(*m_CellControl, false);
}

void QQdgFile::RunDialog(const std::string& message, bool alreadyRead)
{
    if (!m_CellControl)
        return;
    // Resetting before SetText keeps no segments from an earlier message.
    m_Block.Reset();
    m_Block.SetText(message, alreadyRead, false);
    // The loop below only runs while Phase is non-negative and not the choice phase, so the phase
    // must be set first.
    m_State.Phase = kPhaseLetters;
    m_State.OpenItemTop = 0;
    m_State.OpenItemHeight = 0;
    // A message of tens of thousands of letters takes a while: the end of the play stops it
    // where it is, and nothing of it is shown.
    CEndAskGate ending(kSegmentsPerEndAsk);
    // Phase -1 (idle, set at the final mark) or the choice phase ends the loop. For example, "ab"
    // takes two letter passes, one text-end pass, then the final mark.
    for (int pass = 0; pass < kMaxSegments && m_State.Phase >= 0 && m_State.Phase != kPhaseChoice; ++pass) {
        // The early return also skips the warning and the redraw.
        if (ending.IsEndAsked())
            return;
        ShowNextSegment();
    }
    // With no placed choice, no other button and no deciding cancel, nothing can make IsBusy false
    // except m_NoButtons.
    if (!m_ChoicePlaced && !m_HasOtherButtons && !m_CancelDecides)
        ReportWarning("ダイアログに選べるボタンがありません.");
    // Every tile is marked so the letters drawn in this single call all appear.
    if (QDirtyTileMap* map = GetDirtyTileMap())
        map->MarkAll();
}

bool QQdgFile::ShowNextSegment()
{
    // Advance comes first, so GetSegment returns the segment to handle now.
    m_Block.Advance();
    const QTextSegment& segment = m_Block.GetSegment();
    const bool choicePage = m_Block.GetParagraphStyle().Question;
    switch (segment.Kind) {
    case kSegmentTag:
        // Only on a question page: the question-end tag closes the last item and enters the choice
        // phase, which ends RunDialog's loop.
        if (choicePage && segment.Tag.Code == kTagQuestionEnd) {
            MarkChoiceItem(m_State, segment);
            StartChoice();
        } else if (choicePage && (segment.Tag.Code == kTagChoiceQuestion || segment.Tag.Code == kTagChoicePercent)) {
            MarkChoiceItem(m_State, segment);
        }
        return true;
    case kSegmentLetter:
        DrawWindowLetter(*m_CellControl, m_State, segment, segment.Style);
        return false;
    case kSegmentLineEnd:
    case kSegmentTextEnd: {
        // At a line end, the open choice item is grown over the finished line before the offset
        // and index move on.
        GrowChoiceItem(m_State, m_Block);
        m_State.LineOffset = NextLineOffset(m_State, segment);
        ++m_State.LineIndex;
        const QTextSegment& next = m_Block.GetNextSegment();
        // The dialog does not scroll, so a line that will not fit is only logged.
        if (next.Kind != kSegmentFinalMark && !LineFits(m_State, next))
            g_ErrorLog.Printf("行あふれした");
        return false;
    }
    default:
        // The final mark, or an empty message.
        m_State.Phase = kPhaseIdle;
        return true;
    }
}

void QQdgFile::StartChoice()
{
    // Buttons are placed only when items exist, but the phase still becomes choice, so the drawing
    // loop stops either way.
    if (!m_State.ChoiceItems.empty())
        m_ChoicePlaced = StartChoiceButtons(*m_CellControl, m_State, "QQdgFile");
    m_State.Phase = kPhaseChoice;
}
