#pragma once
// Picks the reader kind for a file by trying the kinds in a fixed order and keeping the
// first that opens it: Ogg Vorbis, PCM WAVE, the media framework (libavformat), then the
// codec readers (libmpg123, libavcodec). Callers never look at file extensions. The readers'
// opens stop when the calling thread's end is asked (platform/runtime/ThreadEndCheck.h: a
// quit, a stream's stop); an open that failed so tells nothing of the file's kind, so no
// further kind is tried once the end is asked.
#include <string>

#include "sound/readers/PCMReader.h"

class CPCMReaderFactory {
public:
    virtual ~CPCMReaderFactory() = default;
    // A new, opened reader (free it with Release), or null after logging
    // "CPCMReaderFactory::CreateReader Openできない-<name>" (also when the end was asked).
    virtual CPCMReader* CreateReader(const std::string& name);
};
