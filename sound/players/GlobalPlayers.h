#pragma once
// The game's music, voice and sound-effect players, made by the game core at start and freed
// at the end; other subsystems (the movie player, the text window, the block game) reach them
// here. Each is null when none is installed. Primary thread.
class QBgmPlayer;
class QVoicePlayer;
class QSoundEffectPlayer;

QBgmPlayer* GetBgmPlayer();
QVoicePlayer* GetVoicePlayer();
QSoundEffectPlayer* GetSoundEffectPlayer();
// Install (not owned); each returns the previous one. Null uninstalls.
QBgmPlayer* SetBgmPlayer(QBgmPlayer* player);
QVoicePlayer* SetVoicePlayer(QVoicePlayer* player);
QSoundEffectPlayer* SetSoundEffectPlayer(QSoundEffectPlayer* player);
