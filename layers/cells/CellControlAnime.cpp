// The cell control's animation operations and the per-frame step of one animation.
#include "foundation/debug/DebugReport.h"
#include "foundation/services/FrameTime.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/cells/AnimeCommands.h"
#include "layers/cells/QCellControl.h"
#include "script/file/QScriptFile.h"

namespace {
// Caps the commands run for one handle in a step so that a program without waits cannot hold up
// the frame. Skipped lines (id -1) are not counted.
constexpr int kLinesPerFrame = 10;
}

QAnimeHandle* QCellControl::GetAnimeHandle(int handle) const
{
    const Handle* h = Find(handle);
    return h ? h->anime.get() : nullptr;
}

void QCellControl::RemoveAnime(int handle)
{
    Handle* h = Find(handle);
    if (!h || !h->anime)
        return;
    SetHandleCg(handle, -1);
    h->anime.reset();
}

void QCellControl::SetAnime(int handle, int number)
{
    Handle* h = Grow(handle);
    if (!h)
        return;
    if (number < 0) {
        RemoveAnime(handle);
        return;
    }
    if (!h->anime)
        h->anime = std::make_unique<QAnimeHandle>();
    QAnimeHandle& anime = *h->anime;
    // The value is set before Reset because Reset leaves it; the handle stays stopped until
    // PlayAnime.
    anime.m_Value = kFixedNone;
    anime.Reset();
    anime.m_AnimeNumber = number;
    // Line -1 without a file works like a missing label: the step shows the picture numbered like
    // the animation.
    anime.m_Line = m_AnimeFile ? m_AnimeFile->FindNumberLabel(number) : -1;
    anime.m_Queue.clear();
}

void QCellControl::ChangeAnime(int handle, int number)
{
    Handle* h = Grow(handle);
    if (!h || (h->anime && h->anime->m_AnimeNumber == number))
        return;
    SetAnime(handle, number);
}

void QCellControl::QueueAnime(int handle, int number)
{
    Handle* h = Grow(handle);
    if (!h)
        return;
    if (number < 0) {
        if (!h->anime)
            return;
        // A stopped animation is removed at once. A running one queues the -1, and CCP removes the
        // animation when it takes that entry.
        if (h->anime->m_Stopped)
            RemoveAnime(handle);
        else
            h->anime->m_Queue.push_back(number);
        return;
    }
    if (!h->anime) {
        h->anime = std::make_unique<QAnimeHandle>();
        h->anime->m_Value = kFixedNone;
    }
    QAnimeHandle& anime = *h->anime;
    if (!anime.m_Stopped) {
        anime.m_Queue.push_back(number);
        return;
    }
    // A stopped handle starts the new animation at once, running with value 0; its queue is kept.
    anime.m_Value = 0;
    anime.Reset();
    anime.m_AnimeNumber = number;
    anime.m_Line = m_AnimeFile ? m_AnimeFile->FindNumberLabel(number) : -1;
    anime.m_Stopped = false;
}

void QCellControl::SetAnimePosition(int handle, int x, int y)
{
    Handle* h = Grow(handle);
    if (!h || !h->anime)
        return;
    QCellPlacement& place = h->anime->m_Current;
    place.m_BaseX = x;
    place.m_BaseY = y;
    // With no picture, the drawn position keeps its old value until a picture command places it.
    if (place.m_Picture >= 0 && place.m_Picture < GetCgCount()) {
        int width = 0, height = 0;
        GetCgSize(place.m_Picture, &width, &height);
        place.Place(width, height);
    } else if (place.m_Picture >= 0) {
        place.m_DrawX = AddSaturated(x, place.m_OffsetX);
        place.m_DrawY = AddSaturated(y, place.m_OffsetY);
    }
}

void QCellControl::PlayAnime(int handle)
{
    Handle* h = Grow(handle);
    if (!h || !h->anime)
        return;
    QAnimeHandle& anime = *h->anime;
    // After PauseAnime this restores the saved value. m_Paused stays set until a Reset.
    anime.m_Value = anime.m_Paused ? anime.m_SavedValue : 0;
    anime.m_Stopped = false;
}

void QCellControl::StopAnime(int handle)
{
    Handle* h = Grow(handle);
    if (!h || !h->anime)
        return;
    h->anime->m_Value = h->anime->m_EndValue;
    // Reset also sets the number to -1 and the line to 0, so afterwards GetAnimeNumber returns -1.
    h->anime->Reset();
}

void QCellControl::PauseAnime(int handle)
{
    Handle* h = Grow(handle);
    if (!h || !h->anime)
        return;
    QAnimeHandle& anime = *h->anime;
    anime.m_SavedValue = anime.m_Value;
    anime.m_Value = anime.m_PauseValue;
    anime.m_Paused = true;
    anime.m_Stopped = true;
}

bool QCellControl::IsAnimeRunning(int handle)
{
    Handle* h = Grow(handle);
    return h && h->anime && !h->anime->m_Stopped;
}

int QCellControl::GetAnimeNumber(int handle)
{
    Handle* h = Grow(handle);
    return h && h->anime ? h->anime->m_AnimeNumber : -1;
}

QFixed QCellControl::GetAnimeValue(int handle)
{
    Handle* h = Grow(handle);
    return h && h->anime ? h->anime->m_Value : kFixedNone;
}

void QCellControl::StepAnime(int handle)
{
    Handle* h = Find(handle);
    if (!h || !h->anime)
        return;
    QAnimeHandle* anime = h->anime.get();
    // A stopped animation runs no lines but still passes a pending picture change below.
    if (!anime->m_Stopped) {
        if (anime->m_Line < 0) {
            // No label: the picture of the animation's number, still.
            QCellPlacement& place = anime->m_Current;
            const int number = anime->m_AnimeNumber;
            // Animation 3 without a label shows picture 3 when the control has at least four
            // pictures, and shows none otherwise.
            place.m_Picture = number >= 0 && number < GetCgCount() ? number : -1;
            place.m_OffsetX = 0;
            place.m_OffsetY = 0;
            anime->m_Stopped = true;
            if (place.m_Picture >= 0) {
                int width = 0, height = 0;
                GetCgSize(place.m_Picture, &width, &height);
                place.Place(width, height);
            }
        } else {
            if (!m_AnimeFile)
                return;
            QScriptFile& file = *m_AnimeFile;
            // Lines run until the wait turns positive, the animation stops or the cap is reached,
            // so a wait of 0 lets the next line run in the same step.
            for (int ran = 0; anime->m_Wait <= 0 && !anime->m_Stopped && ran < kLinesPerFrame;) {
                // A line that cannot run (a text line, an unknown command, a jump to a missing
                // label, the end of the file) ends this frame's step as it is.
                if (anime->m_Line < 0)
                    return;
                const std::int32_t id = file.GetCommandId(anime->m_Line);
                // The line is not advanced, so every later step stops here as well.
                if (id == -2)
                    return;
                // Advanced before the handler runs, so a jump or a new program sets the next line
                // instead of being overwritten.
                const std::int32_t line = anime->m_Line++;
                if (id == -1)
                    continue;
                const AnimeCommand command = id > 0 ? FindAnimeCommand(id) : nullptr;
                if (!command) {
                    ReportWarning("アニメの実行中に不明な行がありました. → %s", file.GetLineText(line).c_str());
                    // The unknown line has already been passed, so the next step goes on after it.
                    return;
                }
                file.EvaluateArguments(line, anime->m_Scope);
                if (command(*this, handle, *anime, file) == AnimeStep::End)
                    return;
                // A handler can replace or drop the handle's animation through the control. The
                // loop goes on only while the same object is still attached.
                h = Find(handle);
                if (!h || h->anime.get() != anime)
                    return;
                ++ran;
            }
            // The returns above skip this. CWT 100 with a 16 ms frame leaves 84 after the very
            // step that set it.
            anime->m_Wait -= GetFrameTime();
        }
    }
    // This also runs for stopped animations, so a placement made while stopped still reaches the
    // control once.
    if (anime->TakeChanged())
        SetHandleCgAt(handle, anime->m_Current.m_Picture, anime->m_Current.m_DrawX, anime->m_Current.m_DrawY);
}
