#pragma once

// The game's "Debug.ShowWarning" setting as the gated reports see it. The game core owns the
// setting and mirrors it here whenever it changes; the report functions read it on every call.
bool GetDebugOutputFlag();
void SetDebugOutputFlag(bool on);
