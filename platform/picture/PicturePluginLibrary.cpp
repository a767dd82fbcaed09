/*
 * Loads picture plug-in shared objects with dlopen and resolves their three entry points. Open
 * first closes any library already held, and on any failure leaves nothing loaded.
 * IsPluginSuffixAllowed limits the suffixes that can form a plug-in's file name.
 */
#include "platform/picture/PicturePluginLibrary.h"

#include "platform/fs/HostPath.h"

#include <dlfcn.h>

bool IsPluginSuffixAllowed(const std::string& suffix)
{
    if (suffix.empty() || suffix.size() > 8)
        return false;
    // Explicit ASCII ranges, independent of locale, so only letters and digits pass.
    for (const char c : suffix) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

bool CPicturePluginLibrary::Open(const std::string& enginePath)
{
    // Any library already held is closed first, so its handle and entry points do not linger.
    Close();
    std::string host;
    if (!EngineToHostPath(enginePath, host) || host.empty())
        return false;
    // A bare name would make dlopen search the library path: always pass a path.
    if (host.find('/') == std::string::npos)
        host = "./" + host;
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here; RTLD_LOCAL keeps
    // its symbols from resolving later loads.
    m_Handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_Handle)
        return false;
    m_IsSupported = reinterpret_cast<QPluginIsSupported>(dlsym(m_Handle, "IsSupported"));
    m_GetPictureInfo = reinterpret_cast<QPluginGetPictureInfo>(dlsym(m_Handle, "GetPictureInfo"));
    m_GetPicture = reinterpret_cast<QPluginGetPicture>(dlsym(m_Handle, "GetPicture"));
    // All three entry points are required; otherwise the library is unloaded again.
    if (!m_IsSupported || !m_GetPictureInfo || !m_GetPicture) {
        Close();
        return false;
    }
    return true;
}

void CPicturePluginLibrary::Close()
{
    if (m_Handle)
        dlclose(m_Handle);
    // The pointers are cleared because they pointed into the library just unloaded.
    m_Handle = nullptr;
    m_IsSupported = nullptr;
    m_GetPictureInfo = nullptr;
    m_GetPicture = nullptr;
}
