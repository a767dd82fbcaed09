#include "text/window/WindowButtons.h"

#include "foundation/input/InputState.h"
#include "foundation/services/InputService.h"
#include "layers/cells/QCellControl.h"

// The cell control carries no buttons yet: every window takes the frame's input itself.

void BindWindowButtons(QScriptFile&, QCellControl&, const std::vector<std::int32_t>&, int, bool) {}

bool EnableWindowButtons(QCellControl&, bool) { return false; }

bool HasWindowButtons(const QCellControl&) { return false; }

int WindowDecidedValue(QCellControl&, bool outsideDecides, bool cancelDecides)
{
    const QInputState* input = GetInputState();
    if (!input)
        return kDecidedNone;
    if (outsideDecides && input->IsDecidePushed())
        return kDecidedOutside;
    if (cancelDecides && input->IsCancelPushed())
        return kDecidedCancel;
    return kDecidedNone;
}

int WindowChangedButton(QCellControl&) { return -1; }

bool IsWindowButtonChecked(QCellControl&, int) { return false; }

void SetWindowButtonChecked(QCellControl&, int, bool) {}

bool PlaceChoiceButton(QCellControl&, int, const QChoiceItem&) { return false; }

void HideChoiceButton(QCellControl&, int) {}
