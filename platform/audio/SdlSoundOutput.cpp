// The system output: SDL's audio device pulls the mixer from its callback thread.
//
// While nothing sounds the device is closed: SDL keeps a paused device's thread waking every
// period, so only closing it lets an idle game sleep. After kSleepAfterSilentCallbacks
// callbacks that found the mixer silent, a keeper thread (blocked otherwise) closes the device
// once it has checked the mixer is still silent; a buffer that starts playing or a source
// that joins opens it again on the caller's thread before returning, so the sound starts from
// its first frame with the next callback. Only silence is cut off, so closing makes no click.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/audio/SdlSoundOutput.h"

namespace {

constexpr Uint16 kCallbackFrames = 1024;  // about 23 ms at 44100 Hz
// About half a second of silence before the device closes.
constexpr unsigned kSleepAfterSilentCallbacks = 20;

class SdlSoundOutput : public SoundOutput {
public:
    bool Open(std::string& failure)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        m_SubsystemUp = true;
        {
            std::lock_guard lock(m_DeviceLock);
            if (!OpenDeviceLocked()) {
                failure = SDL_GetError();
                return false;
            }
        }
        // The disk driver (recording the mix) starts its file again on every open: it stays open.
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver && std::strcmp(driver, "disk") != 0) {
            m_Mixer->SetWakeHook([this] { Wake(); });
            m_Keeper = std::thread([this] { KeepDevice(); });
            m_Sleeps = true;
        }
        return true;
    }

    ~SdlSoundOutput() override
    {
        // Buffers may outlive the output (they hold the mixer): they wake nothing any more.
        m_Mixer->SetWakeHook(nullptr);
        if (m_Keeper.joinable()) {
            {
                std::lock_guard lock(m_DeviceLock);
                m_Quit = true;
            }
            m_SleepAsked.notify_one();
            m_Keeper.join();
        }
        {
            std::lock_guard lock(m_DeviceLock);
            CloseDeviceLocked();  // waits for a running callback
        }
        if (m_SubsystemUp)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsDeviceOpen() const override
    {
        std::lock_guard lock(m_DeviceLock);
        return m_Device != 0;
    }

private:
    bool OpenDeviceLocked()
    {
        SDL_AudioSpec want {};
        want.freq = static_cast<int>(kSoundOutputRate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kCallbackFrames;
        want.callback = &SdlSoundOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have {};
        m_SilentCallbacks = 0;
        // No changes allowed: SDL converts the mix to whatever the card takes.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_Device == 0)
            return false;
        SDL_PauseAudioDevice(m_Device, 0);
        return true;
    }

    void CloseDeviceLocked()
    {
        if (m_Device != 0)
            SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }

    // A sound is about to start.
    void Wake()
    {
        std::lock_guard lock(m_DeviceLock);
        if (m_Device != 0 || m_Quit || m_GaveUp)
            return;
        // A device that will not open again: the mixer moves on with the clock, as with no
        // device at all, so that sounds still end.
        if (!OpenDeviceLocked()) {
            m_GaveUp = true;
            m_Mixer->SetFreeRunning(true);
        }
    }

    void KeepDevice()
    {
        std::unique_lock lock(m_DeviceLock);
        while (!m_Quit) {
            m_SleepAsked.wait(lock, [this] { return m_Quit || m_Sleep.exchange(false); });
            // Checked under the lock that Wake takes: a sound that starts after this check
            // opens the device again.
            if (!m_Quit && m_Device != 0 && m_Mixer->IsSilent())
                CloseDeviceLocked();
        }
    }

    static void SDLCALL Callback(void* self, Uint8* stream, int bytes)
    {
        auto& output = *static_cast<SdlSoundOutput*>(self);
        const auto frames = static_cast<std::uint32_t>(bytes / static_cast<int>(2 * sizeof(float)));
        output.m_Mixer->Render(reinterpret_cast<float*>(stream), frames);
        if (!output.m_Sleeps)
            return;
        if (!output.m_Mixer->IsSilent()) {
            output.m_SilentCallbacks = 0;
            return;
        }
        // Asked again every so many callbacks, in case the keeper was not yet waiting.
        if (++output.m_SilentCallbacks % kSleepAfterSilentCallbacks == 0) {
            output.m_Sleep = true;
            output.m_SleepAsked.notify_one();
        }
    }

    mutable std::mutex m_DeviceLock;   // m_Device and m_Quit; never taken by the callback
    SDL_AudioDeviceID m_Device = 0;
    bool m_Quit = false;
    bool m_GaveUp = false;
    std::atomic<bool> m_Sleeps {false};   // the device may close while nothing sounds
    bool m_SubsystemUp = false;
    std::atomic<bool> m_Sleep {false};
    std::condition_variable m_SleepAsked;
    unsigned m_SilentCallbacks = 0;     // the callback thread's own
    std::thread m_Keeper;
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSdlSoundOutput(std::string& failure)
{
    auto output = std::make_unique<SdlSoundOutput>();
    if (!output->Open(failure))
        return nullptr;
    return output;
}
