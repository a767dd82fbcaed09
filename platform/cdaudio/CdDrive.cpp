/*
 * Keeps the process-wide drive opener and lister behind one mutex. Each call copies the function
 * under the lock and runs the copy after releasing it, so an opener can be swapped while another
 * thread is inside one. An empty function stands for the system's, which opens no drive and lists
 * none.
 */
#include "platform/cdaudio/CdDrive.h"

#include <mutex>
#include <utility>

namespace {

std::mutex g_OpenerLock;
CdDriveOpener g_Opener;   // empty: the system's, which has no drive
CdDriveLister g_Lister;   // empty: the system's, which lists none

}  // namespace

bool HasCdDrive()
{
    std::lock_guard guard(g_OpenerLock);
    return static_cast<bool>(g_Opener);
}

std::unique_ptr<CdDrive> OpenCdDrive(const std::string& drive)
{
    CdDriveOpener opener;
    {
        std::lock_guard guard(g_OpenerLock);
        opener = g_Opener;
    }
    return opener ? opener(drive) : nullptr;
}

CdDriveOpener SetCdDriveOpener(CdDriveOpener opener)
{
    std::lock_guard guard(g_OpenerLock);
    // The old opener is returned so a caller can put it back later.
    return std::exchange(g_Opener, std::move(opener));
}

std::vector<char> ListCdDrives()
{
    CdDriveLister lister;
    {
        std::lock_guard guard(g_OpenerLock);
        lister = g_Lister;
    }
    return lister ? lister() : std::vector<char>();
}

CdDriveLister SetCdDriveLister(CdDriveLister lister)
{
    std::lock_guard guard(g_OpenerLock);
    return std::exchange(g_Lister, std::move(lister));
}
