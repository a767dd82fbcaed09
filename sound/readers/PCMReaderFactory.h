#pragma once
// Picks the reader kind for a file by trying the kinds in a fixed order and keeping the
// first that opens it: Ogg Vorbis, PCM WAVE, the media framework (libavformat), then the
// codec readers (libmpg123, libavcodec). Callers never look at file extensions.
#include <string>

#include "sound/readers/PCMReader.h"

class CPCMReaderFactory {
public:
    virtual ~CPCMReaderFactory() = default;
    // A new, opened reader (free it with Release), or null after logging
    // "CPCMReaderFactory::CreateReader Openできない-<name>".
    virtual CPCMReader* CreateReader(const std::string& name);
};
