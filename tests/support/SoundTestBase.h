#pragma once
// The frame of the sound tests: a scratch base folder, the capture output (nothing plays
// unless the test renders), a fake clock that rendering advances, stream workers stepped by
// the test, and the mixer lines at their start values.
#include <cmath>
#include <optional>
#include <vector>

#include "platform/audio/MixerLines.h"
#include "platform/audio/SoundOutput.h"
#include "platform/clock/FakeClock.h"
#include "sound/stream/StreamSound.h"
#include "support/ScratchFolderTest.h"
#include "support/SoundFiles.h"

class SoundTest : public ScratchFolderTest {
protected:
    static constexpr std::uint32_t kRate = kSoundOutputRate;

    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_UseClock.emplace(m_Clock);
        SetSoundOutputKind(SoundOutputKind::Capture);
        CStreamSound::SetWorkerStepping(true);
        ResetMixerLines();
    }
    void TearDown() override
    {
        ResetMixerLines();
        CStreamSound::SetWorkerStepping(false);
        SetSoundOutputKind(SoundOutputKind::System);
        m_UseClock.reset();
        ScratchFolderTest::TearDown();
    }

    // Renders ms of the mix (a device must be open) and moves the clock on by as much.
    std::vector<float> Render(std::uint32_t ms)
    {
        CaptureSoundOutput* capture = GetOpenCaptureOutput();
        if (!capture)
            return {};
        auto mix = capture->Render(ms * kRate / 1000);
        m_Clock.Advance(ms);
        return mix;
    }

    // Renders ms in steps of step ms, letting every stream's worker take one turn after each.
    std::vector<float> RenderStepping(std::uint32_t ms, std::uint32_t step = 10)
    {
        std::vector<float> all;
        for (std::uint32_t done = 0; done < ms; done += step) {
            const auto mix = Render(step);
            all.insert(all.end(), mix.begin(), mix.end());
            CStreamSound::StepWorkers();
        }
        return all;
    }

    // The left channel of a mix as 16-bit sample values (frame indexes of an index WAVE).
    static std::vector<int> Left(const std::vector<float>& mix)
    {
        std::vector<int> out;
        for (std::size_t i = 0; i < mix.size(); i += 2)
            out.push_back(static_cast<int>(std::lround(mix[i] * 32768.0f)));
        return out;
    }

    // An index WAVE file of frames at 44100 Hz in the scratch folder; its engine name.
    std::string PutIndexWave(const std::string& name, std::uint32_t frames)
    {
        Put(name, IndexWave(frames, kRate));
        return m_EngineDir + name;
    }

    FakeClock m_Clock {1000};
    std::optional<ScopedClock> m_UseClock;
};
