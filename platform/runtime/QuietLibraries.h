#pragma once
// Messages of system libraries that every start on a machine without a sound card or without a
// Wayland session prints, and that mean nothing to a user.

// Call first thing in main: ALSA's errors while SDL probes for a card go to a handler that keeps
// them off the terminal (a sound output that cannot open is reported by the player itself), and
// where only an X display is named SDL goes straight to X11 instead of probing Wayland, whose
// library complains about XDG_RUNTIME_DIR. SDL_VIDEODRIVER still chooses otherwise.
void QuietHarmlessLibraryMessages();
