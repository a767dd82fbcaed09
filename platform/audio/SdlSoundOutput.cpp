// The system output: SDL's audio device pulls the mixer from its callback thread.
#include <SDL.h>

#include "platform/audio/SdlSoundOutput.h"

namespace {

constexpr Uint16 kCallbackFrames = 1024;  // about 23 ms at 44100 Hz

class SdlSoundOutput : public SoundOutput {
public:
    bool Open(std::string& failure)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        m_SubsystemUp = true;
        SDL_AudioSpec want {};
        want.freq = static_cast<int>(kSoundOutputRate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kCallbackFrames;
        want.callback = &SdlSoundOutput::Callback;
        want.userdata = m_Mixer.get();
        SDL_AudioSpec have {};
        // No changes allowed: SDL converts the mix to whatever the card takes.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_Device == 0) {
            failure = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(m_Device, 0);
        return true;
    }

    ~SdlSoundOutput() override
    {
        if (m_Device != 0)
            SDL_CloseAudioDevice(m_Device);  // waits for a running callback
        if (m_SubsystemUp)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    static void SDLCALL Callback(void* mixer, Uint8* stream, int bytes)
    {
        const auto frames = static_cast<std::uint32_t>(bytes / static_cast<int>(2 * sizeof(float)));
        static_cast<SoundMixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID m_Device = 0;
    bool m_SubsystemUp = false;
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSdlSoundOutput(std::string& failure)
{
    auto output = std::make_unique<SdlSoundOutput>();
    if (!output->Open(failure))
        return nullptr;
    return output;
}
