/*
 * Keeps the three installed players in file-local pointers that start null; each getter reads one,
 * and each setter swaps in the new pointer and returns the previous one, which nothing here frees.
 */
#include "sound/players/GlobalPlayers.h"

#include <utility>

namespace {
QBgmPlayer* g_BgmPlayer = nullptr;
QVoicePlayer* g_VoicePlayer = nullptr;
QSoundEffectPlayer* g_SoundEffectPlayer = nullptr;
}  // namespace

QBgmPlayer* GetBgmPlayer() { return g_BgmPlayer; }
QVoicePlayer* GetVoicePlayer() { return g_VoicePlayer; }
QSoundEffectPlayer* GetSoundEffectPlayer() { return g_SoundEffectPlayer; }
QBgmPlayer* SetBgmPlayer(QBgmPlayer* player) { return std::exchange(g_BgmPlayer, player); }
QVoicePlayer* SetVoicePlayer(QVoicePlayer* player) { return std::exchange(g_VoicePlayer, player); }
QSoundEffectPlayer* SetSoundEffectPlayer(QSoundEffectPlayer* player) { return std::exchange(g_SoundEffectPlayer, player); }
