#pragma once
// What the block game asks of the layer manager: its layers by number, the layer update with
// the screen transition, the dialog of the difficulty choice, and whether the manager is idle
// (no transition, dialog or movie runs), which is when the game's scenes run.
#include <string>

#include "blockgame/links/BlockLayer.h"

class IBlockLayers {
public:
    virtual ~IBlockLayers() = default;

    // Layer n, made on first use. The reference stays valid; each of its calls reaches the
    // layer by its number.
    virtual IBlockLayer& Layer(int n) = 0;
    virtual bool IsIdle() = 0;
    virtual void DiscardAllPrepared() = 0;
    virtual void UpdateLayers() = 0;
    virtual void SetScreenTransition(int method, int speed) = 0;
    virtual void SetDialogTransition(int method, int speed) = 0;
    // A dialog window file at (x, y) with its message; the choice goes to LastSelect.
    virtual void OpenDialog(const std::string& file, int x, int y, const std::string& message) = 0;
};
