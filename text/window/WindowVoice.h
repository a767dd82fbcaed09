#pragma once
// The voice player that the voice tags of message texts use: the game's voice player,
// installed by the game core (a stand-in in tests). Null when none is installed.
class IMusicPlayerLink;

IMusicPlayerLink* GetWindowVoice();
// Installs the player (not owned); returns the previous one. Null uninstalls.
IMusicPlayerLink* SetWindowVoice(IMusicPlayerLink* voice);
