// The layer manager's CG motion and movie states.
#include <algorithm>

#include "foundation/input/InputState.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/InputService.h"
#include "foundation/services/LayerHost.h"
#include "foundation/services/ScreenSize.h"
#include "graphics/screen/DirectDraw.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "layers/manager/QLayerBase.h"

// Each call adds the frame time to m_Phase, so the motion follows elapsed time rather than the
// frame count. While Step gives a source rectangle, that part of the picture is blitted at (0, 0)
// with the screen's width and height as the size. Once Step returns false, the motion ends and the
// layers are drawn again.
void QLayerBase::StepCgMotion()
{
    m_Phase += GetFrameTime();
    RECT source;
    if (m_CgMotion.Step(source, m_Phase)) {
        // The picture may have been loaded after its segments: the rectangle is cut to it.
        const CDIBSurfaceImpl& picture = *m_CgMotion.GetPicture().GetImpl();
        // Each edge is held to 0..width or 0..height of the picture; for example, with a 640-wide
        // picture, a right edge of 800 becomes 640.
        source.left = std::clamp(source.left, 0, picture.GetWidth());
        source.right = std::clamp(source.right, 0, picture.GetWidth());
        source.top = std::clamp(source.top, 0, picture.GetHeight());
        source.bottom = std::clamp(source.bottom, 0, picture.GetHeight());
        CDIBSurface32* target = GetCurrentDrawTarget();
        // After cutting, the rectangle can be empty: left 700 and right 800 both become 640 on a
        // 640-wide picture. Nothing is drawn then.
        if (!target || source.right <= source.left || source.bottom <= source.top)
            return;  // the last frame stays
        const QScreenSize screen = GetScreenSize();
        const int size[2] = {screen.width, screen.height};
        target->GetImpl()->BlitOpaque(&m_CgMotion.GetPicture(), 0, 0, &source, size, nullptr);
        Present();
        return;
    }
    // The motion is over. The whole screen is marked dirty, then stepped and drawn, so
    // PresentDirty shows the complete new scene.
    m_CgMotion.End();
    FinishTransition();
    MarkScreenDirty();
    StepAll();
    DrawLayers();
    PresentDirty();
}

// The target is cleared and presented before the player opens, so the movie starts on an empty
// screen.
void QLayerBase::PlayMovie(const std::string& file, int fitMode, bool skippable)
{
    if (CDIBSurface32* target = GetCurrentDrawTarget())
        target->GetImpl()->Clear(0, nullptr);
    Present();
    m_MovieSkippable = skippable;
    // The cancel input skips the movie also while the player waits for its file.
    std::function<bool()> skipAsked;
    if (QInputState* input = GetInputState(); input && skippable)
        skipAsked = [input] {
            input->UpdateFromWaitingInput();
            return input->IsCancelPushed();
        };
    m_Movie.SetSkipTest(std::move(skipAsked));
    // A failed Open only leaves Play uncalled: the menu items, sounds and state below are still
    // changed.
    if (m_Movie.Open(file, fitMode))
        m_Movie.Play();
    if (QInputState* input = GetInputState()) {
        input->Update();
        input->EnableCursorAutoHide();
    }
    QLayerHost* host = GetLayerHost();
    if (host)
        for (int item = 11; item <= 14; ++item)
            host->EnableMenuItem(item, false);
    m_LoadItems = false;
    m_SaveItems = false;
    if (host)
        host->StopAllSounds();
    m_State = kMovie;
}

// While the movie plays and no skip is asked, only the part of the screen that GetRect reports is
// redrawn. Otherwise the movie closes and the manager returns to idle with a full redraw.
void QLayerBase::StepMovie()
{
    const QInputState* input = GetInputState();
    // The cancel input counts only for a skippable movie.
    const bool skipped = m_MovieSkippable && input && input->IsCancelPushed();
    if (m_Movie.IsPlaying() && !skipped) {
        if (m_Movie.Update() && m_Screen) {
            RECT shown;
            m_Movie.GetRect(shown);
            if (shown.right > shown.left && shown.bottom > shown.top)
                m_Screen->Redraw(&shown, 0);
        }
        return;
    }
    // The movie is closed before the layers are redrawn over the whole screen, and the cursor
    // auto-hide is turned off before the state returns to idle.
    m_Movie.Close();
    MarkScreenDirty();
    StepAll();
    DrawLayers();
    if (QInputState* state = GetInputState())
        state->DisableCursorAutoHide();
    m_State = kIdle;
    PresentDirty();
}
