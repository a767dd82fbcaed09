#pragma once
// One picture plug-in library, loaded by its engine path (code page 932, mapped to the host
// here) and closed by Close or the destructor.
#include <string>

#include "platform/picture/PicturePluginApi.h"

class CPicturePluginLibrary {
public:
    CPicturePluginLibrary() = default;
    ~CPicturePluginLibrary() { Close(); }
    CPicturePluginLibrary(const CPicturePluginLibrary&) = delete;
    CPicturePluginLibrary& operator=(const CPicturePluginLibrary&) = delete;

    // True when the library loaded and exports all three entry points; otherwise nothing
    // stays loaded.
    bool Open(const std::string& enginePath);
    void Close();
    bool IsOpen() const { return m_Handle != nullptr; }

    QPluginIsSupported m_IsSupported = nullptr;
    QPluginGetPictureInfo m_GetPictureInfo = nullptr;
    QPluginGetPicture m_GetPicture = nullptr;

private:
    void* m_Handle = nullptr;
};

// A plug-in suffix is 1 to 8 ASCII letters or digits; anything else never reaches a file name.
bool IsPluginSuffixAllowed(const std::string& suffix);
