#pragma once
// Start and end of the platform's input devices (SDL's event subsystem), counted: the first
// user also resets the keyboard array and the cursor position. False when SDL's event
// subsystem cannot start.
bool AcquireInputDevices();
void ReleaseInputDevices();
