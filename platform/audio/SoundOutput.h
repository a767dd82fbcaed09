#pragma once
// Where the mixer's sound goes. One output is open per sound device; it owns the mixer that
// the device's buffers play on.
// - the system output: the SDL audio device pulls the mixer from its callback (closed while
//   nothing sounds, opened again by the next start);
// - the null output: no sound; the mixer moves on with the engine clock (used when no device
//   opens, so games and tests run the same without a sound card);
// - the capture output (tests): nothing pulls; the test renders the mix itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundMixer.h"

// Frames per second the mixer renders at.
constexpr std::uint32_t kSoundOutputRate = 44100;

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    SoundMixer& Mixer() { return *m_Mixer; }
    // Whether a device is open and pulling the mixer now (the system output closes its device
    // while nothing sounds).
    virtual bool IsDeviceOpen() const { return false; }

protected:
    SoundOutput() : m_Mixer(std::make_shared<SoundMixer>(kSoundOutputRate)) {}

    std::shared_ptr<SoundMixer> m_Mixer;
};

enum class SoundOutputKind { System, Null, Capture };

// What OpenSoundOutput makes from now on (System at start; tests choose Null or Capture).
void SetSoundOutputKind(SoundOutputKind kind);

// Opens an output of the chosen kind. For System: the SDL audio device, 44100 Hz float
// stereo (SDL converts to what the card takes); when it cannot be opened, the null output,
// with the reason in failure. Never null.
std::unique_ptr<SoundOutput> OpenSoundOutput(std::string* failure = nullptr);

// The capture output: the mix is rendered only when the test asks.
class CaptureSoundOutput : public SoundOutput {
public:
    CaptureSoundOutput();
    ~CaptureSoundOutput() override;

    // The next frames of the mix, 2 floats (left, right) a frame.
    std::vector<float> Render(std::uint32_t frames);
};

// The capture output that is open now (null when none).
CaptureSoundOutput* GetOpenCaptureOutput();
