#include "platform/midi/MidiSequencer.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>

#include "platform/audio/SoundOutput.h"

namespace {

// The General MIDI sound fonts tried, in order.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};
constexpr const char* kFluidSynthLibrary = "libfluidsynth.so.3";

// FluidSynth is opened only when the synthesizer starts: linked to the program, it and the
// hundred libraries behind it would load with every start of every program.
struct FluidApi {
#define QLS_FLUID_FUNCTIONS(X)                                                                     \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setstr) X(fluid_settings_setnum) \
    X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_all_sounds_off)  \
    X(fluid_synth_write_float) X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add_mem)  \
    X(fluid_player_seek) X(fluid_player_play) X(fluid_player_stop) X(fluid_player_get_status)      \
    X(fluid_player_get_current_tick) X(fluid_set_log_function)
#define QLS_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    QLS_FLUID_FUNCTIONS(QLS_FLUID_POINTER)
#undef QLS_FLUID_POINTER
    void* library = nullptr;

    // False when the library or one of its functions is missing.
    bool Load()
    {
        library = dlopen(kFluidSynthLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        bool complete = true;
#define QLS_FLUID_RESOLVE(name)                                                   \
    name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));           \
    complete = complete && name != nullptr;
        QLS_FLUID_FUNCTIONS(QLS_FLUID_RESOLVE)
#undef QLS_FLUID_RESOLVE
        return complete;
    }
};

// The functions, once the synthesizer has started (the library stays loaded to the exit).
const FluidApi* g_Fluid = nullptr;

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    Synth() = default;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
    ~Synth()
    {
        if (synth)
            g_Fluid->delete_fluid_synth(synth);
        if (settings)
            g_Fluid->delete_fluid_settings(settings);
    }
};

// Null when FluidSynth, the synthesizer or the font does not load.
std::shared_ptr<Synth> LoadSynth(std::string fontPath)
{
    static FluidApi api;
    if (!api.Load())
        return nullptr;
    g_Fluid = &api;
    // FluidSynth's own messages would go to stderr; the callers log what matters.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        api.fluid_set_log_function(level, nullptr, nullptr);
    auto synth = std::make_shared<Synth>();
    synth->settings = api.new_fluid_settings();
    if (!synth->settings)
        return nullptr;
    // The player's clock is the rendered samples, not the system timer.
    api.fluid_settings_setstr(synth->settings, "player.timing-source", "sample");
    api.fluid_settings_setnum(synth->settings, "synth.sample-rate", kSoundOutputRate);
    // FluidSynth's default gain (0.2) leaves General MIDI music far below the other sounds.
    api.fluid_settings_setnum(synth->settings, "synth.gain", 0.5);
    synth->synth = api.new_fluid_synth(synth->settings);
    if (!synth->synth || api.fluid_synth_sfload(synth->synth, fontPath.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    return synth;
}

// A SoundFont 2 file: a RIFF form of type "sfbk".
bool IsSoundFont(const char* path)
{
    char head[12] = {};
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    return read && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

struct SynthStart {
    std::mutex lock;
    bool tried = false;
    std::string failure;   // empty: started
    std::shared_future<std::shared_ptr<Synth>> synth;
};

SynthStart& GetSynthStart()
{
    static SynthStart start;
    return start;
}

std::atomic<bool> g_SequencerOpen {false};

// The first General MIDI sound font there is; empty when none.
std::string FindSoundFont()
{
    for (const char* candidate : kSoundFonts) {
        if (IsSoundFont(candidate))
            return candidate;
    }
    return {};
}

}  // namespace

bool HasMidiSoundFont()
{
    return !FindSoundFont().empty();
}

bool IsMidiSynthStarting()
{
    SynthStart& start = GetSynthStart();
    std::lock_guard guard(start.lock);
    return start.tried;
}

bool StartMidiSynth(std::string* failure)
{
    SynthStart& start = GetSynthStart();
    std::lock_guard guard(start.lock);
    if (!start.tried) {
        start.tried = true;
        const std::string font = FindSoundFont();
        if (font.empty())
            start.failure = "no General MIDI sound font in /usr/share/sounds/sf2";
        else
            start.synth = std::async(std::launch::async, LoadSynth, font).share();
    }
    if (failure)
        *failure = start.failure;
    return start.failure.empty();
}

bool WaitMidiSynth()
{
    if (!StartMidiSynth())
        return false;
    return GetSynthStart().synth.get() != nullptr;
}

struct MidiSequencer::State {
    std::shared_ptr<Synth> synth;
    std::vector<std::uint8_t> file;
    mutable std::mutex lock;   // the synthesizer and the fields below
    fluid_player_t* player = nullptr;
    bool playing = false;
    std::uint32_t startTick = 0;   // where the run started
    std::uint32_t tick = 0;        // position while stopped
    std::uint32_t endTick = 0;
    std::function<void()> onEnd;

    std::uint32_t CurrentTickLocked() const
    {
        if (!playing)
            return tick;
        // Until the first render the player has not moved to its start yet.
        const int now = player ? g_Fluid->fluid_player_get_current_tick(player) : 0;
        return std::max(startTick, static_cast<std::uint32_t>(std::max(now, 0)));
    }

    void DropPlayerLocked()
    {
        if (!player)
            return;
        g_Fluid->fluid_player_stop(player);
        g_Fluid->delete_fluid_player(player);
        player = nullptr;
    }
};

std::unique_ptr<MidiSequencer> MidiSequencer::Open(std::span<const std::uint8_t> file)
{
    if (!WaitMidiSynth())
        return nullptr;
    std::shared_ptr<Synth> synth = GetSynthStart().synth.get();
    if (g_SequencerOpen.exchange(true))
        return nullptr;
    auto state = std::make_unique<State>();
    state->synth = std::move(synth);
    state->file.assign(file.begin(), file.end());
    return std::unique_ptr<MidiSequencer>(new MidiSequencer(std::move(state)));
}

MidiSequencer::MidiSequencer(std::unique_ptr<State> state) : m_State(std::move(state)) {}

MidiSequencer::~MidiSequencer()
{
    Stop();
    g_SequencerOpen.store(false);
}

bool MidiSequencer::Play(std::uint32_t tick, std::uint32_t endTick, std::function<void()> onEnd)
{
    State& s = *m_State;
    std::lock_guard guard(s.lock);
    s.DropPlayerLocked();
    g_Fluid->fluid_synth_all_sounds_off(s.synth->synth, -1);
    s.playing = false;
    s.onEnd = nullptr;
    // A new player for every run: a finished one does not start again reliably.
    s.player = g_Fluid->new_fluid_player(s.synth->synth);
    if (!s.player || g_Fluid->fluid_player_add_mem(s.player, s.file.data(), s.file.size()) != FLUID_OK) {
        s.DropPlayerLocked();
        return false;
    }
    if (tick > 0)
        g_Fluid->fluid_player_seek(s.player, static_cast<int>(std::min<std::uint32_t>(tick, INT32_MAX)));
    if (g_Fluid->fluid_player_play(s.player) != FLUID_OK) {
        s.DropPlayerLocked();
        return false;
    }
    s.playing = true;
    s.startTick = tick;
    s.tick = tick;
    s.endTick = endTick;
    s.onEnd = std::move(onEnd);
    return true;
}

void MidiSequencer::Stop()
{
    State& s = *m_State;
    std::lock_guard guard(s.lock);
    if (!s.player)
        return;
    s.tick = s.CurrentTickLocked();
    s.playing = false;
    s.onEnd = nullptr;
    s.DropPlayerLocked();
    g_Fluid->fluid_synth_all_sounds_off(s.synth->synth, -1);
}

void MidiSequencer::Seek(std::uint32_t tick)
{
    std::lock_guard guard(m_State->lock);
    if (!m_State->playing)
        m_State->tick = tick;
}

bool MidiSequencer::IsPlaying() const
{
    std::lock_guard guard(m_State->lock);
    return m_State->playing;
}

std::uint32_t MidiSequencer::GetTick() const
{
    std::lock_guard guard(m_State->lock);
    return m_State->CurrentTickLocked();
}

void MidiSequencer::Render(float* stereo, std::uint32_t frames, std::uint32_t rate)
{
    State& s = *m_State;
    std::function<void()> ended;
    {
        std::lock_guard guard(s.lock);
        if (rate != kSoundOutputRate) {
            std::fill(stereo, stereo + 2 * static_cast<std::size_t>(frames), 0.0f);
            return;
        }
        g_Fluid->fluid_synth_write_float(s.synth->synth, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
        if (s.playing && (s.CurrentTickLocked() >= s.endTick || g_Fluid->fluid_player_get_status(s.player) == FLUID_PLAYER_DONE)) {
            // The song is over: its last notes ring out, the player goes.
            s.tick = std::min(s.endTick, s.CurrentTickLocked());
            s.playing = false;
            s.DropPlayerLocked();
            ended = std::move(s.onEnd);
            s.onEnd = nullptr;
        }
    }
    if (ended)
        ended();
}
