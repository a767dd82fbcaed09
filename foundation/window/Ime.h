#pragma once

// Switch text input (the input method) on or off; a repeated call changes nothing. Primary thread.
void EnableIME();
void DisableIME();
