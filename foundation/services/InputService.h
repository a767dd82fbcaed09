#pragma once
// The game's per-frame input state, owned by the game core between Init and Term. The layers
// read it for the decide and cancel inputs and the Ctrl key that speeds transitions up.
class QInputState;

// Null when none is installed.
QInputState* GetInputState();
// Installs the input state (not owned); returns the previous one.
QInputState* SetInputState(QInputState* input);
