#pragma once

// Turns text input (and with it the input method) on or off for the whole process.
void SetTextInputEnabled(bool enabled);
// How many times SetTextInputEnabled reached SDL (tests check that repeats are filtered).
int GetTextInputSwitchCount();
