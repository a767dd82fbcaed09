#pragma once
// A reader factory whose readers claim twice the length their data has: a file whose data
// ends before its stated length.
#include "sound/readers/PCMReaderFactory.h"
#include "sound/readers/RawWave.h"

class ShortDataFactory : public CPCMReaderFactory {
public:
    class Reader : public CrvRawWave {
    public:
        std::uint32_t GetPCMLength() override { return 2 * CrvRawWave::GetPCMLength(); }  // the length follows
    };
    CPCMReader* CreateReader(const std::string& name) override
    {
        CPCMReader* reader = new Reader;
        if (reader->Open(name.c_str()))
            return reader;
        reader->Release();
        return nullptr;
    }
};
