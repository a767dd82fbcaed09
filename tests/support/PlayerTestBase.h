#pragma once
// The frame of the player tests: the sound tests' capture output and fake clock, a game
// system of the test's own (voice switch) and the player's settings (maximum volumes, CD
// use), and game frames of 20 ms: the mix rendered, the stream workers and the idle
// handlers (the faders) stepped.
#include "foundation/app/IdleHandler.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/UserSettings.h"
#include "support/FakeSystemCore.h"
#include "support/SoundTestBase.h"

class PlayerTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        m_Settings.CDUse = false;
        m_PreviousSettings = SetUserSettings(&m_Settings);
    }
    void TearDown() override
    {
        SetUserSettings(m_PreviousSettings);
        SoundTest::TearDown();
    }

    // One game frame of ms: the mix moves on (or, with no device, the clock), the stream
    // workers take a turn, and the idle handlers run.
    void Frame(std::uint32_t ms = 20)
    {
        if (GetOpenCaptureOutput())
            Render(ms);
        else
            m_Clock.Advance(ms);
        CStreamSound::StepWorkers();
        RunIdleHandlers();
    }

    // A round trip through a save: what save writes, load reads.
    template <typename Player>
    static void SaveInto(Player& player, QSerialize& archive)
    {
        archive.Clear();
        player.SaveState(archive);
    }

    QUserSettings m_Settings;
    QUserSettings* m_PreviousSettings = nullptr;
    CFakeSystemCore m_System;
};
