#include "core/saves/QSaveSlotArchive.h"

#include <utility>
#include <memory>

#include "core/system/QGameSystem.h"
#include "foundation/log/ErrorLog.h"
#include "layers/manager/QLayerBase.h"
#include "platform/fs/HostFile.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"
#include "sound/players/VoicePlayer.h"

namespace {

std::uint32_t FirstWord(std::span<const std::uint8_t> bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24);
}

bool IsSlotNumber(int slot) { return slot >= 0 && slot <= QSaveSlots::kLastSlot; }

}  // namespace

std::string QSaveSlotArchive::GetSlotPrefix() const { return m_System.EnvPath.UserPrefix; }

bool QSaveSlotArchive::SlotZeroExists() const
{
    const std::string name = SaveSlotFileName(GetSlotPrefix(), 0);
    return !GetSlotPrefix().empty() && HostFile::OpenRead(name) != nullptr;
}

void QSaveSlotArchive::TakeSnapshot()
{
    m_Store.SetTrace(m_System.Settings.SerializeLog);
    m_Store.Clear();
    SaveAll(m_Store);
    m_SnapshotReady = true;
}

void QSaveSlotArchive::SaveAll(QSerialize& store)
{
    g_ProxyFiles.Save(store);
    m_System.Save(store);
    if (m_System.Layers)
        m_System.Layers->Save(store);
    if (m_System.Runner)
        m_System.Runner->Save(store);
    if (m_System.Scope)
        m_System.Scope->Save(store);
    m_System.SaveSounds(store);
}

void QSaveSlotArchive::LoadAll(QSerialize& store)
{
    g_ProxyFiles.Load(store);
    m_System.Load(store);
    if (m_System.Layers)
        m_System.Layers->Load(store);
    if (m_System.Runner)
        m_System.Runner->Load(store);
    if (m_System.Scope)
        m_System.Scope->Load(store);
    m_System.LoadSounds(store);
}

bool QSaveSlotArchive::SaveSlot(int slot, std::span<const std::uint8_t> header)
{
    if (!IsSlotNumber(slot))
        return false;
    if (!m_SnapshotReady) {
        g_ErrorLog.Printf("Err. QSaveSlots::SaveSlot(%d) セーブできる状態がまだありません.", slot);
        return false;
    }
    const bool headerFits = slot == 0 ? header.empty()
                                      : header.size() >= QSaveSlots::kHeaderBytes && FirstWord(header) == header.size();
    if (!headerFits) {
        g_ErrorLog.Printf("Err. QSaveSlots::SaveSlot(%d) ヘッダが不正です.", slot);
        return false;
    }
    if (GetSlotPrefix().empty()) {
        g_ErrorLog.Printf("Err. QSaveSlots::SaveSlot(%d) ユーザーファイルの場所がありません.", slot);
        return false;
    }
    m_Store.SetTrace(m_System.Settings.SerializeLog);
    // The serializer reports its own failure; the old slot file stays.
    return m_Store.SaveAfter(SaveSlotFileName(GetSlotPrefix(), slot), header);
}

bool QSaveSlotArchive::ReadValidSlot(int slot, QSerialize& into) const
{
    const std::string name = SaveSlotFileName(GetSlotPrefix(), slot);
    into.SetTrace(m_System.Settings.SerializeLog);
    bool valid = !GetSlotPrefix().empty();
    if (valid && slot > 0) {
        // The snapshot begins behind the page's header, at the offset of word 0.
        std::unique_ptr<HostFile> file = HostFile::OpenRead(name);
        std::uint64_t size = 0;
        std::uint8_t first[4] = {};
        valid = file && file->Size(size) && size >= QSaveSlots::kHeaderBytes && file->ReadExact(first, sizeof first) &&
                FirstWord(first) >= QSaveSlots::kHeaderBytes && FirstWord(first) < size;
    }
    valid = valid && into.Load(name, slot == 0 ? 0 : -1);
    // Every group that the load reads of a subsystem that exists (the effect and motion groups
    // are optional).
    const QGameSystem& system = m_System;
    const std::pair<const char*, bool> groups[] = {
        {"FPX", true},         {"GAM", true},          {"LYR", bool(system.Layers)},
        {"QSN", bool(system.Runner)}, {"VAR", bool(system.Scope)}, {"BGM", bool(system.Bgm)},
        {"VOI", bool(system.Voice)},  {"SND", bool(system.SoundEffects)},
    };
    for (const auto& [tag, needed] : groups)
        valid = valid && (!needed || into.HasGroup(tag, 0));
    if (!valid)
        g_ErrorLog.Printf("Err. QSaveSlots::LoadSlot(%d) セーブファイル %s を読めないか、壊れています.", slot, name.c_str());
    return valid;
}

bool QSaveSlotArchive::LoadsCleanly(QSerialize probe) const
{
    QProxyFiles().Load(probe);
    QGameSystem::CheckSaved(probe);
    if (m_System.Layers)
        QLayerBase::CheckSaved(probe);
    if (m_System.Runner)
        QScriptRunner::CheckSaved(probe);
    if (m_System.Scope)
        QScope().Load(probe);
    if (m_System.Bgm)
        QBgmPlayer::CheckSavedState(probe);
    if (m_System.Voice)
        QVoicePlayer::CheckSavedState(probe);
    if (m_System.SoundEffects)
        QSoundEffectPlayer::CheckSavedState(probe);
    return !probe.IsDamaged() && probe.IsReadWhole();
}

bool QSaveSlotArchive::LoadSlot(int slot)
{
    if (!IsSlotNumber(slot))
        return false;
    QSerialize loaded;
    if (!ReadValidSlot(slot, loaded))
        return false;
    // Nothing of the running game changes unless the whole slot reads as it was written.
    if (!LoadsCleanly(loaded)) {
        g_ErrorLog.Printf("Err. QSaveSlots::LoadSlot(%d) セーブファイル %s が壊れています.", slot,
                          SaveSlotFileName(GetSlotPrefix(), slot).c_str());
        return false;
    }
    LoadAll(loaded);
    TakeSnapshot();
    return true;
}
