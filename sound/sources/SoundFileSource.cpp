#include "sound/sources/SoundFileSource.h"

#include "sound/sources/MmioFile.h"
#include "sound/sources/Mp3File.h"

std::unique_ptr<CSoundFileSource> OpenSoundFileSource(const std::string& name)
{
    std::unique_ptr<CSoundFileSource> source = std::make_unique<rvMmioFile>();
    if (source->Open(name))
        return source;
    source = std::make_unique<rvMp3File>();
    if (source->Open(name))
        return source;
    return nullptr;
}
