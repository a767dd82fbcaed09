/*
 * Runs the message window frame by frame. Update gives a rewind request priority, then routes
 * control-button values and the mouse wheel, then steps the current Phase. The letter phase shows
 * segments at the pace of the text's speed or the player's interval, measured against the nominal
 * frame, and hands long intervals to a timed wait. Click and page waits move on through
 * CanAdvance, using click, skip, fast-forward, auto mode or the history wheel. Scrolling moves
 * lines up until the next line fits. The choice phase stores a decided item as LastSelect.
 * m_Decided is refreshed once per Update and read by the steps after it.
 */
#include "text/window/QQtxFile.h"

#include <algorithm>

#include "foundation/input/InputState.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/InputService.h"
#include "foundation/services/SystemCore.h"
#include "foundation/services/UserSettings.h"
#include "layers/manager/QLayerBase.h"
#include "script/links/MusicPlayerLink.h"
#include "text/history/QTextHistory.h"
#include "text/window/WindowButtons.h"
#include "text/window/WindowLetters.h"
#include "text/window/WindowLoad.h"
#include "text/window/WindowVoice.h"

namespace {

const QInputState* Input() { return GetInputState(); }
// With no input state, nothing counts as pushed and the wheel reads 0.
bool DecidePushed() { return Input() && Input()->IsDecidePushed(); }
bool CancelPushed() { return Input() && Input()->IsCancelPushed(); }
bool ControlDown() { return Input() && Input()->IsControlDown(); }
int Wheel() { return Input() ? Input()->GetWheel() : 0; }

// The settings the window reads when the game core has installed none.
QUserSettings& Settings()
{
    // A static fallback keeps the returned reference valid; writes such as CheckSkipRead's go into
    // it when no settings are installed.
    static QUserSettings defaults;
    QUserSettings* settings = GetUserSettings();
    return settings ? *settings : defaults;
}

// The frame length letters and scrolling are paced by, at least 1 ms.
int NominalFrame() { return std::max(1, GetNominalFrameTime()); }

} // namespace

bool QQtxFile::IsBrowsing()
{
    const QTextHistory* history = QTextHistory::Get();
    return history && history->IsBrowsing();
}

int QQtxFile::Load(const std::string& fileName)
{
    if (!m_CellControl || !m_ScriptFile.Load(fileName, -1))
        return 1;
    LoadWindowDefinition(m_ScriptFile, *m_CellControl, m_Block, m_State, m_Strings, true);
    SyncControlButtons();
    return 0;
}

void QQtxFile::SetText(const std::string& text, bool alreadyRead)
{
    m_Block.SetText(text, alreadyRead, true);
}

void QQtxFile::Activate()
{
    // An empty page leaves Phase as it is.
    if (m_Block.IsEmpty())
        return;
    m_State.Phase = kPhaseLetters;
    m_State.OpenItemTop = 0;
    m_State.OpenItemHeight = 0;
    // A marker left over from the last page would otherwise swallow this page's first line end.
    m_State.Marker = false;
    if (m_CellControl)
        EnableWindowButtons(*m_CellControl, true);
    SyncControlButtons();
}

int QQtxFile::Decided() { return m_CellControl ? WindowDecidedValue(*m_CellControl, true, true) : kDecidedNone; }

int QQtxFile::GetDecidedButton() { return m_Choice; }

void QQtxFile::Update()
{
    if (!m_CellControl)
        return;
    // A rewind request takes the whole frame: no buttons or phase step run.
    if (Settings().RewindRequest) {
        Rewind();
        return;
    }
    m_Decided = Decided();
    // Wheel up with nothing decided acts as control button 35, which rewinds.
    if (m_Decided == kDecidedNone && Wheel() < 0) {
        RunControlButton(35);
        return;
    }
    // Values 10-99 are control buttons; values of 100 or more stay in m_Decided for StepChoice.
    if (m_Decided >= 10 && m_Decided <= 99) {
        RunControlButton(m_Decided);
        return;
    }
    SyncControlButtons();
    switch (m_State.Phase) {
    case kPhaseLetters: StepLetters(); break;
    case kPhaseTimedWait: StepTimedWait(); break;
    case kPhaseClickWait:
    case kPhasePageWait: StepClickOrPageWait(); break;
    case kPhaseScroll: StepScroll(); break;
    case kPhaseChoice: StepChoice(); break;
    default: break;
    }
}

void QQtxFile::StepLetters()
{
    if (IsBrowsing()) {
        ShowUntilStop();
        return;
    }
    const int frame = NominalFrame();
    const QUserSettings& settings = Settings();
    const std::int32_t speed = m_Block.GetSegment().Style.Speed;
    // A speed tag of 0 or more overrides the player's interval; a negative speed falls back to the
    // setting.
    int interval = speed >= 0 ? speed : settings.GetLetterInterval();
    // Question pages appear at once, so choices are never typed out.
    if (m_Block.GetParagraphStyle().Question)
        interval = 0;
    m_State.LetterInterval = interval;
    CheckClickSkip();
    CheckSkipRead();
    if (interval <= 0 || ControlDown() || m_State.ClickSkipMode > 0 || settings.SkipActive || settings.FastForward) {
        ShowUntilStop();
    } else if (interval <= frame) {
        for (int n = frame / interval; n > 0; --n)
            if (ShowNextSegment())
                break;
    } else {
        ShowNextSegment();
        // Example: interval 50, frame 16: one segment now, k = 2, then a 32 ms wait, about 48 ms
        // in all.
        const int k = interval / frame - 1;
        // A segment that stopped at a wait keeps that phase; the timer only applies while still
        // showing letters.
        if (m_State.Phase == kPhaseLetters && k > 0) {
            m_State.Timer = k * frame;
            m_State.Phase = kPhaseTimedWait;
            m_State.TimerAction = kTimerBackToLetters;
        }
    }
}

void QQtxFile::StepTimedWait()
{
    // The timer counts down real frame time, while the pacing above uses the nominal frame.
    m_State.Timer -= GetFrameTime();
    CheckClickSkip();
    // For scrolling timers, a click skip ends the wait and resumes scrolling at once.
    if (m_State.TimerAction != kTimerBackToLetters && m_State.ClickSkipMode > 0) {
        m_State.Phase = kPhaseScroll;
        return;
    }
    // The wait stays until the timer runs out, unless CanAdvance lets it end early.
    if (m_State.Timer > 0 && !CanAdvance())
        return;
    m_State.Phase = m_State.TimerAction == kTimerBackToLetters ? kPhaseLetters : kPhaseScroll;
}

void QQtxFile::StepClickOrPageWait()
{
    CheckSkipRead();
    // Cancel either leaves history browsing or has the layer manager check its input layers; it
    // never advances the page.
    if (CancelPushed()) {
        if (IsBrowsing())
            ReturnToCurrent();
        else if (m_LayerManager)
            m_LayerManager->CheckInputLayers();
        return;
    }
    if (!CanAdvance())
        return;
    // The old phase is kept because the voice and page-clearing choices below depend on it.
    const std::int32_t phase = m_State.Phase;
    m_State.Phase = kPhaseLetters;
    m_State.ClickSkipMode = 0;
    HideWaitIcon();
    const std::int32_t stop = m_State.VoiceStopMode;
    // VoiceStopMode 2 stops the voice at both waits, 1 only at page waits; any other value keeps
    // it playing.
    if ((phase == kPhaseClickWait && stop == 2) || (phase == kPhasePageWait && (stop == 1 || stop == 2)))
        StopTextVoice();
    if (phase == kPhasePageWait)
        ClearPage();
}

void QQtxFile::StepScroll()
{
    const int frame = NominalFrame();
    const QTextSegment& next = m_Block.GetNextSegment();
    // A speed of 0 or less would divide by zero: it scrolls as fast as 1 ms per pixel.
    const int speed = std::max(1, m_Block.GetParagraphStyle().ScrollSpeed);
    if (speed <= frame) {
        // overflow is how many pixels the next line still sticks out below the area. Example:
        // LineHeight 24, AreaHeight 200, LineOffset 190 gives 14; with frame 16 and speed 4 the
        // step is min(4, 14) = 4.
        const std::int64_t overflow = std::int64_t{next.LineHeight} - m_State.AreaHeight + m_State.LineOffset;
        const int step = static_cast<int>(std::min<std::int64_t>(frame / speed, overflow));
        MoveWindowLines(*m_CellControl, m_State, -step);
        m_State.LineOffset -= step;
    } else {
        MoveWindowLines(*m_CellControl, m_State, -1);
        m_State.LineOffset -= 1;
        // Example: speed 50, frame 16 gives k = 2, so after 1 px the window waits 32 ms and then
        // keeps scrolling.
        const int k = speed / frame - 1;
        if (k > 0) {
            m_State.Timer = k * frame;
            m_State.Phase = kPhaseTimedWait;
            m_State.TimerAction = kTimerGoOnScrolling;
        }
    }
    // Once the line fits, letters resume, overriding a timed wait set just above.
    if (LineFits(m_State, next))
        m_State.Phase = kPhaseLetters;
}

void QQtxFile::StepChoice()
{
    if (CancelPushed()) {
        if (m_LayerManager)
            m_LayerManager->CheckInputLayers();
        return;
    }
    // Only item values reach here; 10-99 were diverted in Update.
    if (m_Decided >= 100) {
        // The script reads the choice as the last selection, as it does a dialog's.
        m_Choice = m_Decided;
        if (QSystemCore* core = GetSystemCore())
            core->LastSelect = m_Choice;
        m_State.Phase = kPhaseLetters;
        m_State.ClickSkipMode = 0;
        ClearPage();
    }
}

bool QQtxFile::CanAdvance()
{
    const QUserSettings& settings = Settings();
    // ClickSkipMode 2 passes every wait, and so do the kDecidedOutside value, the control key and
    // fast-forward.
    if (m_Decided == kDecidedOutside || ControlDown() || settings.FastForward || m_State.ClickSkipMode == 2)
        return true;
    // While browsing, only wheel down advances; skip and auto mode apply only to the current page.
    if (IsBrowsing()) {
        if (Wheel() > 0)
            return true;
    } else {
        if (settings.SkipActive)
            return true;
        if (settings.AutoMode && (m_State.Phase == kPhaseClickWait || m_State.Phase == kPhasePageWait)) {
            // Auto mode counts Timer down here, on each frame the wait calls CanAdvance.
            m_State.Timer -= GetFrameTime();
            IMusicPlayerLink* voice = GetWindowVoice();
            // A voice started by the text holds the auto advance until it ends.
            const bool voicePlays = m_State.VoiceFromText && voice && voice->IsPlaying();
            if (m_State.Timer < 0 && !voicePlays)
                return true;
        }
    }
    return settings.ForwardRequest;
}

void QQtxFile::CheckClickSkip()
{
    // Once set, the mode stays until a wait ends, a choice is made or the display restarts; it is
    // not armed during a scrolling timer.
    if (m_State.ClickSkipMode != 0 || (m_State.Phase == kPhaseTimedWait && m_State.TimerAction != kTimerBackToLetters))
        return;
    const std::int32_t mode = m_Block.GetParagraphStyle().ClickSkipMode;
    if (DecidePushed() && mode > 0)
        m_State.ClickSkipMode = mode;
}

void QQtxFile::CheckSkipRead()
{
    QUserSettings& settings = Settings();
    // SkipActive is cleared on every call, so skipping lasts only while the page is marked already
    // read; a decide press turns SkipRead off.
    settings.SkipActive = false;
    if (m_Block.GetParagraphStyle().AlreadyRead && settings.SkipRead) {
        if (DecidePushed())
            settings.SkipRead = false;
        else
            settings.SkipActive = true;
    }
}

void QQtxFile::RestartDisplay()
{
    ClearPage();
    m_State.Phase = kPhaseLetters;
    m_State.ClickSkipMode = 0;
    HideWaitIcon();
}

void QQtxFile::Rewind()
{
    m_Block.HistoryBack();
    // RestartDisplay clears the page and shows the block again from its new history position.
    RestartDisplay();
}

void QQtxFile::ReturnToCurrent()
{
    m_Block.HistoryLeave();
    RestartDisplay();
}

void QQtxFile::StopTextVoice()
{
    if (IMusicPlayerLink* voice = GetWindowVoice())
        voice->Stop();
    // Clearing the flag stops auto mode from waiting on a voice that is no longer playing.
    m_State.VoiceFromText = false;
}
