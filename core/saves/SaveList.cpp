/*
 * Gives the slot's fixed order of groups and parts, dropping the parts that do not exist in this
 * run.
 */
#include "core/saves/SaveList.h"

#include "layers/manager/QLayerBase.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"
#include "sound/players/VoicePlayer.h"

std::vector<QSaveListEntry> SaveList(const QSaveParts& parts)
{
    const QSaveListEntry order[] = {
        {"FPX", &g_ProxyFiles},
        {"GAM", &parts.game},
        {"LYR", parts.layers.get()},
        {"QSN", parts.runner.get()},
        {"VAR", parts.scope.get()},
        {"BGM", parts.bgm.get()},
        {"VOI", parts.voice.get()},
        {"SND", parts.soundEffects.get()},
    };
    // Null parts are skipped; the in-memory files and the game system are always listed, since
    // their addresses are never null.
    std::vector<QSaveListEntry> existing;
    for (const QSaveListEntry& entry : order)
        if (entry.part)
            existing.push_back(entry);
    return existing;
}
