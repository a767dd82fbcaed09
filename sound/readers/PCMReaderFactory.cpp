#include "sound/readers/PCMReaderFactory.h"

#include "foundation/log/ErrorLog.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "sound/readers/ACMtoPCM.h"
#include "sound/readers/OggPCMReader.h"
#include "sound/readers/PCMDirectShowReader.h"
#include "sound/readers/RawWave.h"

namespace {

template <typename Reader>
CPCMReader* TryKind(const std::string& name)
{
    CPCMReader* reader = new Reader;
    if (reader->Open(name.c_str()))
        return reader;
    reader->Release();
    return nullptr;
}

}  // namespace

CPCMReader* CPCMReaderFactory::CreateReader(const std::string& name)
{
    for (auto kind : {&TryKind<COggPCMReader>, &TryKind<CrvRawWave>, &TryKind<CPCMDirectShowReader>,
                      &TryKind<rvACMtoPCM>}) {
        if (CPCMReader* reader = kind(name))
            return reader;
        // An open that the thread's end cut short says nothing of the file's kind, and the
        // next kind would read the file again: none is tried, and the sound stays silent.
        if (IsThreadEndAsked())
            break;
    }
    g_ErrorLog.Printf("CPCMReaderFactory::CreateReader Openできない-%s", name.c_str());
    return nullptr;
}
