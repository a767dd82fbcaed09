/*
 * Plays an in-memory Standard MIDI file through a sequencer that feeds the mixer's synth line.
 * Open reads the file and starts the synthesizer loading. The first Play opens the sequencer
 * through OpenDevice, which parses the tempo map and registers the sequencer with the mixer. Every
 * start goes through StartAt, which arms an end notice; OnMessage later matches that notice and
 * restarts or stops the player. Stop and Replay nest through m_PauseCount, and positions pass
 * through the tempo map as milliseconds.
 */
#include "sound/midi/MIDIOutputMCI.h"

#include <algorithm>
#include <span>

#include "foundation/app/WinMain.h"
#include "foundation/log/ErrorLog.h"
#include "platform/audio/MixerLines.h"
#include "platform/midi/MidiSequencer.h"
#include "sound/device/DirectSound.h"

CMIDIOutputMCI::CMIDIOutputMCI()
{
    AddWindowHook(this);
}

CMIDIOutputMCI::~CMIDIOutputMCI()
{
    Close();
    RemoveWindowHook(this);
}

int CMIDIOutputMCI::Open(const char* name)
{
    Close();
    const std::string file = name ? name : "";
    if (m_File.Read(file) != 0) {
        g_ErrorLog.Write("CMIDIOutputMCI::Openで読み込むファイルが無い" + file);
        return 1;
    }
    m_HasFile = true;
    // The synthesizer loads in the background while the game goes on to its Play.
    StartMidiSynth();
    return 0;
}

int CMIDIOutputMCI::Close()
{
    m_File.Close();
    m_HasFile = false;
    if (m_Device) {
        if (m_Playing)
            Stop();
        CloseDevice();
        m_PausedPos = 0;
    }
    return 0;
}

bool CMIDIOutputMCI::OpenDevice()
{
    // Without a file the span is empty and the tempo map is not read, so m_Device stays null and
    // the open fails.
    const std::span<const std::uint8_t> bytes(m_File.GetMemory(), m_HasFile ? m_File.GetSize() : 0);
    if (m_HasFile && m_Tempo.Read(bytes))
        m_Device = MidiSequencer::Open(bytes);
    if (!m_Device) {
        g_ErrorLog.Write("CMIDIOutput::MIDIデバイスがオープンできない。");
        return false;
    }
    CDirectSound* sound = AcquireDirectSound();
    m_Mixer = sound->GetMixer();
    if (m_Mixer)
        m_Mixer->AddSource(m_Device.get(), kMixerLineSynth);
    return true;
}

void CMIDIOutputMCI::CloseDevice()
{
    if (m_Mixer)
        m_Mixer->RemoveSource(m_Device.get());
    m_Mixer = nullptr;
    m_Device.reset();
    m_Notice.Disarm();
    ReleaseDirectSound();
}

bool CMIDIOutputMCI::StartAt(int ms)
{
    return m_Device->Play(m_Tempo.MsToTick(ms), m_Tempo.GetEndTick(), m_Notice.Arm());
}

void CMIDIOutputMCI::PumpMixer()
{
    if (m_Mixer)
        m_Mixer->Pump();
}

int CMIDIOutputMCI::Play()
{
    m_PauseCount = 0;
    if (!m_Device && !OpenDevice())
        return 1;
    // Stopping first ends a run in progress and disarms its notice before StartAt arms a new one.
    Stop();
    if (!StartAt(0))
        return 2;
    m_Playing = true;
    return 0;
}

int CMIDIOutputMCI::Replay()
{
    if (m_PauseCount == 0)
        return 0;
    // Only the Replay matching the first Stop resumes: two Stops give a count of 2, so the first
    // Replay just returns 0 and the second starts at m_PausedPos.
    if (--m_PauseCount > 0)
        return 0;
    if (!m_Device)
        return 1;
    if (m_Playing)
        return 0;
    if (!StartAt(m_PausedPos))
        return 2;
    m_Playing = true;
    return 0;
}

int CMIDIOutputMCI::Stop()
{
    if (m_PauseCount > 0)
        ++m_PauseCount;
    if (!m_Device)
        return 1;
    if (!m_Playing)
        return 0;
    m_PauseCount = 1;
    m_PausedPos = GetCurrentPos();
    m_Device->Stop();
    m_Notice.Disarm();
    m_Playing = false;
    return 0;
}

bool CMIDIOutputMCI::IsPlay()
{
    PumpMixer();
    return m_Playing;
}

int CMIDIOutputMCI::GetCurrentPos()
{
    if (!m_Device)
        return -1;
    PumpMixer();
    // Clamping to the end tick keeps a position no later than GetLength.
    return m_Tempo.TickToMs(std::min(m_Device->GetTick(), m_Tempo.GetEndTick()));
}

int CMIDIOutputMCI::SetCurrentPos(int ms)
{
    if (!m_Device)
        return -1;
    if (ms < 0 || ms > m_Tempo.GetLength()) {
        g_ErrorLog.Write("Err SetCurrentPos");
        return -1;
    }
    if (m_Playing)
        return StartAt(ms) ? 0 : 2;
    m_Device->Seek(m_Tempo.MsToTick(ms));
    return 0;
}

int CMIDIOutputMCI::GetLength()
{
    return m_Device ? m_Tempo.GetLength() : -1;
}

std::int32_t CMIDIOutputMCI::OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    if (!m_Notice.Matches(message, lParam))
        return 0;
    m_Notice.Disarm();
    // A looping player restarts from 0 through Play; any other stops, keeping its end position for
    // Replay.
    if (m_Loop)
        Play();
    else
        Stop();
    return 1;
}
