#include "sound/midi/MIDIOutput.h"

#include "platform/midi/MidiSequencer.h"
#include "sound/midi/MIDIOutputMCI.h"
#include "sound/midi/NullMIDIOutput.h"

namespace {

bool g_ProbePending = true;
int g_Kind = CMIDIOutput::kKindSequencer;

// Once per process: the synthesizer must start with its sound font (it goes on loading in
// the background, so a game without MIDI does not wait for it).
void Probe()
{
    g_ProbePending = false;
    if (!StartMidiSynth())
        g_Kind = CMIDIOutput::kKindNull;
}

}  // namespace

CMIDIOutput::CMIDIOutput()
{
    if (g_ProbePending)
        Probe();
    if (g_Kind == kKindSequencer)
        m_Impl = std::make_unique<CMIDIOutputMCI>();
    else
        m_Impl = std::make_unique<CNullMIDIOutput>();
}

CMIDIOutput::~CMIDIOutput() = default;

int CMIDIOutput::GetKind()
{
    return g_Kind;
}
