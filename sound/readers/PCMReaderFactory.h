#pragma once
// Picks the reader kind for a file by trying the kinds in a fixed order and keeping the
// first that opens it: Ogg Vorbis, PCM WAVE, the media framework (libavformat), then the
// codec readers (libmpg123, libavcodec). Callers never look at file extensions. Once the
// calling thread's end is asked (platform/runtime/ThreadEndCheck.h: a quit, a stream's stop),
// no further kind is tried: the readers stop their opens there, and a cut open is no answer.
#include <string>

#include "sound/readers/PCMReader.h"

class CPCMReaderFactory {
public:
    virtual ~CPCMReaderFactory() = default;
    // A new, opened reader (free it with Release), or null after logging
    // "CPCMReaderFactory::CreateReader Openできない-<name>" (also when the end was asked).
    virtual CPCMReader* CreateReader(const std::string& name);
};
