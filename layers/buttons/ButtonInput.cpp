/*
 * Button input goes through a replaceable interface. GetButtonInput returns whatever
 * SetButtonInput installed, else a fallback that reads the game's current input snapshot. The
 * fallback fetches the snapshot on every call, and with none it answers nothing pushed, no
 * direction and a cursor at 0,0.
 */
#include "layers/buttons/ButtonInput.h"

#include <utility>

#include "foundation/input/InputState.h"
#include "foundation/services/InputService.h"

namespace {

// The game's per-frame input state, read through its current snapshot.
class QGameButtonInput final : public IButtonInput {
public:
    bool IsDecidePushed() override { return Input() && Input()->IsDecidePushedCur(); }
    bool IsCancelPushed() override { return Input() && Input()->IsCancelPushedCur(); }
    int GetPushedDirection() override { return Input() ? Input()->GetPushedDirectionCur() : 0; }
    bool IsMouseMoved() override { return Input() && Input()->IsMouseMovedCur(); }
    void GetMousePos(int& x, int& y) override
    {
        // Zeroed first so that callers get 0,0 when no input state exists.
        x = y = 0;
        if (Input())
            Input()->GetMousePosCur(x, y);
    }
    void SetMousePos(int x, int y) override
    {
        if (Input())
            Input()->SetMousePos(x, y);
    }

private:
    static QInputState* Input() { return GetInputState(); }
};

QGameButtonInput g_GameInput;
IButtonInput* g_Installed = nullptr;

} // namespace

IButtonInput& GetButtonInput() { return g_Installed ? *g_Installed : g_GameInput; }

IButtonInput* SetButtonInput(IButtonInput* input) { return std::exchange(g_Installed, input); }
