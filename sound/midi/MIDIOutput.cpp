#include "sound/midi/MIDIOutput.h"

#include "platform/midi/MidiSequencer.h"
#include "sound/midi/MIDIOutputMCI.h"
#include "sound/midi/NullMIDIOutput.h"

namespace {

bool g_ProbePending = true;
int g_Kind = CMIDIOutput::kKindSequencer;

}  // namespace

CMIDIOutput::CMIDIOutput()
{
    // Once per process. The probe only looks for the sound font: the synthesizer starts when
    // a MIDI file is first opened, so a game without MIDI never loads it.
    if (g_ProbePending) {
        g_ProbePending = false;
        if (!HasMidiSoundFont())
            g_Kind = kKindNull;
    }
}

CMIDIOutput::~CMIDIOutput() = default;

int CMIDIOutput::GetKind()
{
    return g_Kind;
}

ISoundPlayer& CMIDIOutput::Impl()
{
    if (!m_Impl) {
        if (g_Kind == kKindSequencer)
            m_Impl = std::make_unique<CMIDIOutputMCI>();
        else
            m_Impl = std::make_unique<CNullMIDIOutput>();
    }
    return *m_Impl;
}
