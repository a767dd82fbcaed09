#pragma once
// The option dialogs of the window's menu, each modal over the game's picture: no game frame
// runs while one is open, the window's own messages go on (CModalMessagePump), and the
// settings and mixer lines they change take effect at once. Without a display they show
// nothing and change nothing.
class QGameSystem;

// Opens the dialog of a menu command: 50031 text speed, 50032 font, 50041 volume, 50042 CD
// drive, 50053 version, 50054 the system's about box. False for any other command.
bool OpenOptionDialog(int command, QGameSystem& system);

// The text of the about box ("システムバージョン").
const char* SystemVersionText();
