// Choosing and opening the output; the null and capture outputs.
#include "platform/audio/SoundOutput.h"

#include <atomic>

#include "platform/audio/SdlSoundOutput.h"

namespace {

// Read on every OpenSoundOutput call, so a change affects only outputs opened afterwards.
std::atomic<SoundOutputKind> g_Kind{SoundOutputKind::System};
// Points at the most recently constructed capture output; only that output's own destructor clears
// it.
std::atomic<CaptureSoundOutput*> g_OpenCapture{nullptr};

class NullSoundOutput : public SoundOutput {
public:
    // No device pulls this mixer, so it is set free-running.
    NullSoundOutput() { m_Mixer->SetFreeRunning(true); }
};

}  // namespace

void SetSoundOutputKind(SoundOutputKind kind)
{
    g_Kind.store(kind);
}

std::unique_ptr<SoundOutput> OpenSoundOutput(std::string* failure)
{
    switch (g_Kind.load()) {
    case SoundOutputKind::Capture:
        return std::make_unique<CaptureSoundOutput>();
    case SoundOutputKind::Null:
        return std::make_unique<NullSoundOutput>();
    case SoundOutputKind::System:
        break;
    }
    // System kind: try SDL first; on failure the reason goes to failure if given and the null
    // output is returned, so the result is never null.
    std::string reason;
    if (auto output = OpenSdlSoundOutput(reason))
        return output;
    if (failure)
        *failure = reason;
    return std::make_unique<NullSoundOutput>();
}

CaptureSoundOutput::CaptureSoundOutput()
{
    g_OpenCapture.store(this);
}

CaptureSoundOutput::~CaptureSoundOutput()
{
    CaptureSoundOutput* self = this;
    // Clears the slot only if it still points at this object, so a newer capture output
    // constructed before this one dies stays registered.
    g_OpenCapture.compare_exchange_strong(self, nullptr);
}

std::vector<float> CaptureSoundOutput::Render(std::uint32_t frames)
{
    // Two floats per frame; widening to size_t before doubling keeps a large frame count from
    // overflowing 32 bits.
    std::vector<float> mix(2 * static_cast<std::size_t>(frames));
    m_Mixer->Render(mix.data(), frames);
    return mix;
}

CaptureSoundOutput* GetOpenCaptureOutput()
{
    return g_OpenCapture.load();
}
