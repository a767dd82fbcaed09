#include "core/saves/QSaveSlotArchive.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/paths/QEnvPath.h"
#include "core/paths/UserFileRules.h"
#include "core/settings/QProjectSettings.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/serialize/SaveParticipant.h"
#include "platform/fs/HostFile.h"
#include "platform/fs/HostPathForMessage.h"
#include "script/proxy/QProxyFiles.h"

namespace {

std::uint32_t FirstWord(std::span<const std::uint8_t> bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24);
}

bool IsSlotNumber(int slot) { return slot >= 0 && slot <= QSaveSlots::kLastSlot; }

// The system's words for errno, as code page 932 text; empty for 0.
std::string SystemReason(int error) { return error != 0 ? HostNameForMessage(std::strerror(error)) : std::string(); }

}  // namespace

std::string QSaveSlotArchive::GetSlotPrefix() const { return m_Paths.UserPrefix; }

bool QSaveSlotArchive::SlotZeroExists() const
{
    const std::string name = SaveSlotFileName(GetSlotPrefix(), 0);
    return !GetSlotPrefix().empty() && HostNameExists(name) && !IsHostLinkToNowhere(name);
}

void QSaveSlotArchive::TakeSnapshot()
{
    m_Store.SetTrace(m_Settings.SerializeLog);
    m_Store.Clear();
    m_Store.SetSaveMode(true);
    for (const QSaveListEntry& entry : SaveList(m_Parts))
        entry.part->Exchange(m_Store);
    m_SnapshotReady = true;
}

bool QSaveSlotArchive::SaveSlot(int slot, std::span<const std::uint8_t> header)
{
    m_FailureReason.clear();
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
        if (!m_Paths.TriedUserFolders.empty()) {
            m_FailureReason = "試したフォルダ:";
            for (const std::string& folder : m_Paths.TriedUserFolders)
                m_FailureReason.append(1, '\n').append(ShownFilePath(folder));
        }
        return false;
    }
    const std::string name = SaveSlotFileName(GetSlotPrefix(), slot);
    // What stands at the slot's name decides (UserFileRules.h): the new file is renamed over the
    // old one, which the old one's own permission does not stop, so a slot the player marked
    // read-only, one that cannot be read, one that is no regular file or another user's are kept
    // by refusing the save.
    const UserFileState state = FindUserFileState(name);
    if (!GetUserFileRule(UserFileKind::Slot, state).written) {
        m_FailureReason = SlotRefusalText(state);
        g_ErrorLog.Printf("Err. QSaveSlots::SaveSlot(%d) セーブファイル %s: %s", slot, ShownFilePath(name).c_str(),
                          m_FailureReason.c_str());
        return false;
    }
    m_Store.SetTrace(m_Settings.SerializeLog);
    // The serializer reports its own failure; the old slot file stays.
    errno = 0;
    if (m_Store.SaveAfter(name, header))
        return true;
    m_FailureReason = SystemReason(errno);
    return false;
}

bool QSaveSlotArchive::ReadValidSlot(int slot, QSerialize& into)
{
    const std::string name = SaveSlotFileName(GetSlotPrefix(), slot);
    into.SetTrace(m_Settings.SerializeLog);
    bool valid = !GetSlotPrefix().empty();
    if (valid) {
        // A FIFO, socket or device is never opened (nothing would wait for its other end), nor is
        // another user's link followed.
        const UserFileState state = FindUserFileState(name);
        errno = 0;
        std::unique_ptr<HostFile> file;
        if (GetUserFileRule(UserFileKind::Slot, state).read)
            file = HostFile::OpenRead(name);
        if (!file) {
            m_FailureReason = SlotRefusalText(state);
            if (m_FailureReason.empty())
                m_FailureReason = SystemReason(state == UserFileState::Missing ? ENOENT : errno);
            valid = false;
        } else if (slot > 0) {
            // The snapshot begins behind the page's header, at the offset of word 0.
            std::uint64_t size = 0;
            std::uint8_t first[4] = {};
            valid = file->Size(size) && size >= QSaveSlots::kHeaderBytes && file->ReadExact(first, sizeof first) &&
                    FirstWord(first) >= QSaveSlots::kHeaderBytes && FirstWord(first) < size;
        }
    }
    valid = valid && into.Load(name, slot == 0 ? 0 : -1);
    // The group of each part that exists (the effect and motion groups are optional).
    for (const QSaveListEntry& entry : SaveList(m_Parts))
        valid = valid && into.HasGroup(entry.group, 0);
    if (!valid)
        g_ErrorLog.Printf("Err. QSaveSlots::LoadSlot(%d) セーブファイル %s を読めないか、壊れています.", slot,
                          ShownFilePath(name).c_str());
    return valid;
}

bool QSaveSlotArchive::LoadsCleanly(QSerialize& probe)
{
    probe.SetSaveMode(false);
    // The scripts the slot names are looked for among the in-memory files its load would leave:
    // the slot's own when it carries them, else the running game's. Reading them into a copy is
    // the in-memory files' check.
    QProxyFiles inMemory = g_ProxyFiles;
    inMemory.Exchange(probe);
    const QProxyFilesView view(inMemory);
    for (const QSaveListEntry& entry : SaveList(m_Parts))
        if (entry.part != &g_ProxyFiles)
            entry.part->CheckSaved(probe);
    m_FailureReason = probe.GetDamageReason();
    const bool clean = !probe.IsDamaged() && probe.IsReadWhole();
    probe.Rewind();
    return clean;
}

bool QSaveSlotArchive::LoadSlot(int slot)
{
    m_FailureReason.clear();
    if (!IsSlotNumber(slot))
        return false;
    auto loaded = std::make_unique<QSerialize>();
    if (!ReadValidSlot(slot, *loaded))
        return false;
    // Nothing of the running game changes unless the whole slot reads as it was written.
    if (!LoadsCleanly(*loaded)) {
        g_ErrorLog.Printf("Err. QSaveSlots::LoadSlot(%d) セーブファイル %s が壊れています.", slot,
                          ShownFilePath(SaveSlotFileName(GetSlotPrefix(), slot)).c_str());
        return false;
    }
    loaded->SetSaveMode(false);
    for (const QSaveListEntry& entry : SaveList(m_Parts))
        entry.part->Exchange(*loaded);
    // The slot's words go before the snapshot's come: a large slot is not held twice.
    loaded.reset();
    TakeSnapshot();
    return true;
}
