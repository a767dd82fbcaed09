#pragma once
// The surface into which the layers draw: the screen object's back surface, which the game core
// names at the start of every frame; the layer manager points it at a work surface and back
// while it draws through layer effects. Null when nothing is named (then nothing is drawn).
class CDIBSurface32;

CDIBSurface32* GetCurrentDrawTarget();
// Returns the previous target.
CDIBSurface32* SetCurrentDrawTarget(CDIBSurface32* target);
