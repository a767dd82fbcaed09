// The text window's page, segment by segment: letters, kept tags, line ends and the end.
#include <algorithm>

#include "foundation/services/UserSettings.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/cells/QCellControl.h"
#include "layers/manager/QLayerBase.h"
#include "script/links/MusicPlayerLink.h"
#include "text/tags/TagCodes.h"
#include "text/window/QQtxFile.h"
#include "text/window/WindowLetters.h"
#include "text/window/WindowVoice.h"

namespace {

// The kind of the segment that the text windows handled last, one value for all of them (not
// one per window): a line end right after another one adds no height.
std::int32_t g_LastSegmentKind = 0;

// More steps than any page has segments: a page that never stops ends here.
constexpr int kMaxStepsPerFrame = 1 << 20;

// The minimum pause before an automatic page advance or a scroll, in milliseconds.
constexpr int kMinPause = 500;

} // namespace

// Takes segments until one reports a stop (true). If the step cap runs out first, the text is
// ended so the window goes idle instead of looping forever.
void QQtxFile::ShowUntilStop()
{
    for (int steps = 0; steps < kMaxStepsPerFrame; ++steps)
        if (ShowNextSegment())
            return;
    EndText();
}

// Most segments finish through here. It records their kind for the repeated line-end check in
// LineStep and clears the marker, so a marker set by a wait lasts only until the next segment. The
// result passes through unchanged: false lets ShowUntilStop take another segment, and true stops
// it for this frame.
bool QQtxFile::CommonEnd(std::int32_t kind, bool result)
{
    g_LastSegmentKind = kind;
    m_State.Marker = false;
    return result;
}

// Letters never stop the loop. Every tag stops it (ShowTag returns true on each path). Line ends
// and text ends stop it through LineStep.
bool QQtxFile::ShowNextSegment()
{
    m_Block.Advance();
    const QTextSegment& segment = m_Block.GetSegment();
    const bool browsing = IsBrowsing();
    switch (segment.Kind) {
    case kSegmentTag:
        return ShowTag(segment, browsing);
    case kSegmentLetter:
        // While browsing the history, letters keep their own style except that colour and gradient
        // both become the history colour and fading is turned off.
        if (browsing) {
            QLetterStyle style = segment.Style;
            style.Color = m_State.HistoryColor;
            style.GradientColor = m_State.HistoryColor;
            style.Fade = false;
            DrawWindowLetter(*m_CellControl, m_State, segment, style);
        } else {
            DrawWindowLetter(*m_CellControl, m_State, segment, segment.Style);
        }
        return CommonEnd(segment.Kind, false);
    case kSegmentLineEnd:
    case kSegmentTextEnd:
        return LineStep(segment);
    // Outside browsing, the final mark ends the text. While browsing, it moves the history on and
    // the loop continues.
    case kSegmentFinalMark:
        if (!browsing) {
            EndText();
            return true;
        }
        m_Block.HistoryNext();
        return CommonEnd(kSegmentFinalMark, false);
    default:
        // An empty page: nothing more to show.
        EndText();
        return true;
    }
}

// Sets the marker here so that a line end straight after the wait adds no height (see LineStep).
// Icon slot 1 is the one shown when waiting for the next page.
void QQtxFile::PageWait()
{
    m_State.Phase = kPhasePageWait;
    ShowWaitIcon(1);
    m_State.Marker = true;
    m_State.VoiceStopMode = m_Block.GetParagraphStyle().AutoVoiceStop;
}

// In auto mode the pause is the per-letter wait times the letters shown since the last wait, at
// least kMinPause: 40 × 30 letters gives 1200, and 40 × 5 gives 200, which becomes 500. The letter
// count is reset even when auto mode is off.
void QQtxFile::StartAutoTimer()
{
    const QUserSettings* settings = GetUserSettings();
    if (settings && settings->AutoMode)
        m_State.Timer = std::max(kMinPause, settings->GetAutoWaitPerLetter() * m_State.LettersSinceWait);
    m_State.LettersSinceWait = 0;
}

bool QQtxFile::ShowTag(const QTextSegment& segment, bool browsing)
{
    const bool choicePage = !browsing && m_Block.GetParagraphStyle().Question;
    switch (segment.Tag.Code) {
    // While browsing, '&' waits like '#' but starts no timer. Otherwise it clears the page at once
    // and stops for this frame without entering a wait phase.
    case kTagMessageEndAmp:
        if (browsing) {
            PageWait();
        } else {
            ClearPage();
            m_State.Marker = true;
        }
        return true;
    case kTagMessageEndHash:
        PageWait();
        StartAutoTimer();
        return true;
    // On a choice page this closes the last open item and places the buttons. The window waits for
    // a choice only if some item can be selected; otherwise it falls back to a page wait.
    case kTagQuestionEnd:
        if (choicePage) {
            MarkChoiceItem(m_State, segment);
            const bool selectable = StartChoiceButtons(*m_CellControl, m_State, "QQtxFile");
            m_State.Phase = selectable ? kPhaseChoice : kPhasePageWait;
            m_State.Marker = true;
        } else {
            PageWait();
        }
        return true;
    case kTagChoiceQuestion:
    case kTagChoicePercent:
        if (choicePage)
            MarkChoiceItem(m_State, segment);
        break;
    // A click wait uses icon slot 0 and is ignored while browsing.
    case kTagClickWait:
        if (!browsing) {
            m_State.Phase = kPhaseClickWait;
            ShowWaitIcon(0);
            m_State.VoiceStopMode = m_Block.GetParagraphStyle().AutoVoiceStop;
            StartAutoTimer();
        }
        break;
    case kTagWait:
        m_State.Phase = kPhaseTimedWait;
        // A wait beyond the timer's range waits as long as it can, not a wrapped time; a
        // negative one waits nothing (and leaves the countdown room to run).
        m_State.Timer = SaturateToInt(std::max<std::int64_t>(0, segment.Tag.Value1));
        // The wait runs even while browsing. For example, Value1 = -5 gives a timer of 0.
        m_State.TimerAction = kTimerBackToLetters;
        break;
    case kTagEffect:
        if (m_LayerManager)
            m_LayerManager->ApplyLayerEffects();
        break;
    case kTagVoice:
        // VoiceFromText is set or cleared even when the window has no voice player.
        if (IMusicPlayerLink* voice = GetWindowVoice()) {
            voice->Prepare(segment.Tag.StrValue);
            voice->Play(false);
        }
        m_State.VoiceFromText = true;
        break;
    case kTagVoiceStop:
        if (IMusicPlayerLink* voice = GetWindowVoice())
            voice->Stop();
        m_State.VoiceFromText = false;
        break;
    case kTagEffectEnd:
        if (m_LayerManager)
            m_LayerManager->EndLayerEffects();
        break;
    default:
        break;
    }
    // Every tag ends the frame's loop, including tags that change nothing.
    return CommonEnd(segment.Kind, true);
}

bool QQtxFile::LineStep(const QTextSegment& segment)
{
    // A line end straight after another line end, a text end, or a wait adds no height; it only
    // stops the loop.
    if (g_LastSegmentKind == kSegmentLineEnd || g_LastSegmentKind == kSegmentTextEnd || m_State.Marker)
        return CommonEnd(segment.Kind, true);
    GrowChoiceItem(m_State, m_Block);
    m_State.LineOffset = NextLineOffset(m_State, segment);
    ++m_State.LineIndex;
    // The next segment is looked at without taking it. If it is the final mark, the text ends
    // here, before any overflow handling.
    const QTextSegment& next = m_Block.GetNextSegment();
    if (next.Kind == kSegmentFinalMark) {
        EndText();
        return true;
    }
    if (!LineFits(m_State, next)) {
        switch (m_Block.GetParagraphStyle().LineOverMode) {
        case 0:
            m_State.Phase = kPhasePageWait;
            ShowWaitIcon(1);
            m_State.Marker = true;
            // This path returns without CommonEnd, so the marker stays set and the last kind is
            // not recorded.
            return true;
        case 1:
            if (m_State.LetterInterval >= 50) {
                m_State.Phase = kPhaseScroll;
            } else {
                // Example: an interval of 20 with 30 letters gives a pause of 30 × 30 = 900 before
                // scrolling starts. With 5 letters it gives 150, which becomes 500.
                m_State.Timer = std::max(kMinPause, (50 - m_State.LetterInterval) * m_State.LettersSinceWait);
                m_State.LettersSinceWait = 10;
                m_State.Phase = kPhaseTimedWait;
                m_State.TimerAction = kTimerStartScrolling;
            }
            break;
        default:
            // The text goes on below the area, clipped.
            break;
        }
    }
    return CommonEnd(segment.Kind, true);
}

void QQtxFile::EndText()
{
    m_Block.Reset();
    m_State.Phase = kPhaseIdle;
    m_State.Marker = false;
}

void QQtxFile::ClearPage()
{
    ClearWindowLines(*m_CellControl, m_State);
}

// Nothing is shown when the slot's animation is negative or when the cell or handle is absent.
void QQtxFile::ShowWaitIcon(int which)
{
    const std::int32_t anime = m_State.IconAnime[which];
    if (anime < 0 || m_State.IconHandleId < 0)
        return;
    QCellControl& control = *m_CellControl;
    const int handle = control.FindHandleById(m_State.IconHandleId);
    if (handle < 0)
        return;
    control.SetAnime(handle, anime);
    int x = m_State.IconX;
    int y = m_State.IconY;
    // Placement 1 keeps the fixed position read from "#TIF". Any other placement puts the icon
    // after the current segment, one line lower when that segment starts a line, and centres it on
    // the line height. Example: AreaY 100, offset 48, Y 0, line height 24, icon 16 gives 100 + 48
    // + 4 = 152.
    if (m_State.IconPlacement != 1) {
        const QTextSegment& segment = m_Block.GetSegment();
        x = SaturateToInt(std::int64_t{m_State.AreaX} + segment.Style.X);
        std::int64_t top = std::int64_t{m_State.AreaY} + m_State.LineOffset + segment.Style.Y;
        if (segment.LineStart)
            top += std::int64_t{segment.LineHeight} + segment.LineSpacing;
        top += (std::int64_t{segment.LineHeight} - m_State.IconHeight) / 2;
        y = SaturateToInt(top);
    }
    control.SetAnimePosition(handle, x, y);
    control.PlayAnime(handle);
}

// Frees the icon's animation by setting it to -1. A cell whose handle can't be found is left
// alone.
void QQtxFile::HideWaitIcon()
{
    if (m_State.IconHandleId < 0)
        return;
    const int handle = m_CellControl->FindHandleById(m_State.IconHandleId);
    if (handle >= 0)
        m_CellControl->SetAnime(handle, -1);
}
