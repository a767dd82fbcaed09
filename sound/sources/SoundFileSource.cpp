/*
 * Holds the test read hook and picks a source for a name by trying a RIFF WAVE source first and an
 * MP3 source second.
 */
#include "sound/sources/SoundFileSource.h"

#include <utility>

#include "sound/sources/MmioFile.h"
#include "sound/sources/Mp3File.h"

namespace {

std::function<void()> g_ReadHook;

}  // namespace

void SetSoundFileReadHook(std::function<void()> hook)
{
    g_ReadHook = std::move(hook);
}

void RunSoundFileReadHook()
{
    if (g_ReadHook)
        g_ReadHook();
}

std::unique_ptr<CSoundFileSource> OpenSoundFileSource(const std::string& name)
{
    std::unique_ptr<CSoundFileSource> source = std::make_unique<rvMmioFile>();
    if (source->Open(name))
        return source;
    // The failed WAVE source is freed here before the MP3 try.
    source = std::make_unique<rvMp3File>();
    if (source->Open(name))
        return source;
    return nullptr;
}
