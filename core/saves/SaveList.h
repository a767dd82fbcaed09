#pragma once
// The one list of what a save slot holds, in the slot's order: the in-memory files "FPX", the
// game system "GAM", the layer manager "LYR" (with its effect and motion groups), the script
// runner "QSN" (with its call stack), the variables "VAR", the music "BGM", the voice "VOI"
// and the sound effects "SND". The snapshot writes the parts in this order, and a load reads
// and checks them in it.
#include <memory>
#include <string_view>
#include <vector>

class ISaveParticipant;
class QBgmPlayer;
class QLayerBase;
class QScope;
class QScriptRunner;
class QSoundEffectPlayer;
class QVoicePlayer;

// The running game's parts, as their owner keeps them. A part that is null does not exist in
// this run: it is neither written nor read, and a slot need not hold its groups.
struct QSaveParts {
    ISaveParticipant& game;
    const std::unique_ptr<QLayerBase>& layers;
    const std::unique_ptr<QScriptRunner>& runner;
    const std::unique_ptr<QScope>& scope;
    const std::unique_ptr<QBgmPlayer>& bgm;
    const std::unique_ptr<QVoicePlayer>& voice;
    const std::unique_ptr<QSoundEffectPlayer>& soundEffects;
};

// One place in the slot: a group its part always writes (a slot without it is not a slot of
// this game) and the part.
struct QSaveListEntry {
    std::string_view group;
    ISaveParticipant* part;
};

// The parts that exist in this run, in the slot's order.
std::vector<QSaveListEntry> SaveList(const QSaveParts& parts);
