#pragma once
// The authoring tools' outputs: the file written replaces the name itself. A symbolic link at
// the name gives way to the new file; what the link leads to is never opened, written or made,
// so a folder received from someone else cannot make a tool write outside it through the links
// it keeps. The name's folder is reached by the walk of HostChase.h, whose links in folder
// positions are followed under the sticky-folder rule, and held from the look to the rename. The
// player's own user files follow their links instead (HostFile.h).
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fs/HostChase.h"

// What stands at the name itself, a link not followed.
enum class HostNameKind {
    Missing,
    File,    // a regular file
    Link,    // a symbolic link, wherever it leads (nowhere, a loop, a folder, a device)
    Folder,
    Special, // a FIFO, a socket or a device
};
// By engine path (found whatever its letter case, HostPath.h).
HostNameKind GetHostNameKind(std::string_view enginePath);
// By host path, as it is spelt.
HostNameKind GetHostNameKindAt(const std::string& hostPath);

// A new file that is to replace a name: made exclusively, under a unique name
// (".qls-<pid>-<n>.tmp", StaleTempFiles.h), in the folder of the name itself; written; flushed
// to the disk and closed; then renamed over the name. Until it has replaced the name it is
// removed again when given up or destroyed. Every step is false on failure, errno telling why.
class CHostNameReplacement {
public:
    CHostNameReplacement() = default;
    ~CHostNameReplacement();
    CHostNameReplacement(const CHostNameReplacement&) = delete;
    CHostNameReplacement& operator=(const CHostNameReplacement&) = delete;

    // Makes the new file for the name, by engine path or by host path. A regular file at the
    // name lends it its permission bits (rwx for owner, group and others, never set-user,
    // set-group or sticky); anything else leaves those of a new file.
    bool Create(std::string_view enginePath);
    bool CreateAt(const std::string& hostPath);
    // Appends the bytes.
    bool Write(const void* bytes, std::size_t count);
    // Flushes the new file to the disk and closes it.
    bool Finish();
    // Renames the finished file over the name. A regular file or a symbolic link there (one
    // leading nowhere too) is replaced; a folder (EISDIR), a FIFO, a socket or a device (EINVAL)
    // never is, and the new file is removed.
    bool Replace();
    // Removes the new file unless it has replaced the name.
    void GiveUp();

private:
    std::string m_Name;            // host path of the name, as walked
    CHostDescriptor m_Folder;      // the name's folder, held from the look to the rename
    std::string m_NameInFolder;    // the name in it
    std::string m_Temp;            // the new file's name in it while it is not in place
    int m_Descriptor = -1;
};

// The whole write in one call: the HostWriteResult codes of HostFile.h (kHostWriteOpenFailed
// also for what Replace never replaces, checked before anything is made), errno telling why.
// The name itself or the file there is untouched on failure.
int ReplaceHostName(std::string_view enginePath, const void* bytes, std::size_t count);
int ReplaceHostNameAt(const std::string& hostPath, const void* bytes, std::size_t count);
