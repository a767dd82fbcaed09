#include "sound/midi/MIDIOutput.h"

#include "platform/midi/MidiSequencer.h"
#include "sound/midi/MIDIOutputMCI.h"
#include "sound/midi/NullMIDIOutput.h"

namespace {

bool g_ProbePending = true;
bool g_KindKnown = false;
int g_Kind = CMIDIOutput::kKindSequencer;

}  // namespace

CMIDIOutput::CMIDIOutput()
{
    // Once per process: without a sound font there is no synthesizer to wait for.
    if (g_ProbePending) {
        g_ProbePending = false;
        if (!StartMidiSynth()) {
            g_Kind = kKindNull;
            g_KindKnown = true;
        }
    }
}

CMIDIOutput::~CMIDIOutput() = default;

int CMIDIOutput::GetKind()
{
    if (!g_KindKnown) {
        // The synthesizer must start with its sound font.
        g_KindKnown = true;
        if (!WaitMidiSynth())
            g_Kind = kKindNull;
    }
    return g_Kind;
}

ISoundPlayer& CMIDIOutput::Impl()
{
    if (!m_Impl) {
        if (GetKind() == kKindSequencer)
            m_Impl = std::make_unique<CMIDIOutputMCI>();
        else
            m_Impl = std::make_unique<CNullMIDIOutput>();
    }
    return *m_Impl;
}
