// Loading save data whose counts claim much more than the file holds, against an honest file of
// the same size: the thread's CPU time of one load and the resident memory it added at its peak.
// Each load runs in a child process of its own (forked from the benchmark), so that no heap left
// by an earlier one hides what it takes; the child measures and reports through a pipe.
//
// Files of 64 MiB: a game-scope file (".SGV") holding one honest 64 MiB string (refused by the
// string bound, the anchor), one of 16,777,215 empty groups, one whose variable holds 8.4 M
// numbers, one of 5.6 M variables of no element (their keys ascending as the writer puts them,
// random, or descending), one of 3.4 M variables of one number each, one of 8 variables of
// 1,048,576 empty strings, and one (60 MiB) of 15 variables of 1,048,576 strings of no word
// (damaged); a save slot made of a real slot and 16,777,216 empty groups, one of a real slot and
// 5.6 M groups of a head alone, one whose count of local scopes claims 4.2 M, each with its group,
// and a real quick slot whose world scope was grown to 5.6 M variables (ascending or random); a
// real quick slot of a game system with a layer manager whose effect list claims 16.7 M effects
// and holds none of their groups, one of 1.04 M real effects, and one of 4.2 M effects whose
// groups hold a head alone.
//
// Declarations one name at a time, through the calls Game.qls's "@CDW" lines and a script's "@CDF"
// make (QScope::DefineWorld, QScope::DefineLocal): 1 M and 5 M names of one element, their keys
// ascending, random or descending; and a Game.qls read by QEnvPath::LoadSystemFile that declares
// every name a script can write (45,530: a sigil and up to three of the bytes '_' to 'z').
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ChildLoadCost.h"
#include "bench/ScratchFolder.h"
#include "core/paths/QEnvPath.h"
#include "core/system/QGameSystem.h"
#include "foundation/serialize/QSerialize.h"
#include "layers/effects/QLayerEffect.h"
#include "layers/manager/QLayerBase.h"
#include "platform/audio/SoundOutput.h"
#include "platform/fs/HostPath.h"
#include "script/scope/QScope.h"
#include "script/scope/VariableKey.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"
#include "sound/players/VoicePlayer.h"

namespace {

constexpr std::uint32_t kFileWords = 16u << 20;   // 64 MiB

const CBenchScratchFolder& Scratch()
{
    static const CBenchScratchFolder folder("qlsdumps");
    return folder;
}


void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(Scratch().Host(name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}

void WriteWords(const std::string& name, const std::vector<std::uint32_t>& words)
{
    std::vector<std::uint8_t> bytes(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    WriteBytes(name, bytes);
}

std::vector<std::uint8_t> ReadBytes(const std::string& name)
{
    std::ifstream in(Scratch().Host(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The game-scope group "VGM" of one variable: its numbers, then its strings.
std::vector<std::uint32_t> GameScopeHead(std::uint32_t groupWords, const char* name)
{
    return {1, groupWords, QSerialize::TagWord("VGM"), 0, 1, MakeVariableKey(name)};
}

// An honest game-scope file: one string variable whose one string fills the file.
std::string HonestString()
{
    const std::uint32_t textWords = kFileWords - 9;
    std::vector<std::uint32_t> words = GameScopeHead(kFileWords - 2, "$BIG");
    words.insert(words.end(), {0, 1, textWords});
    words.resize(kFileWords, 0x41414141);
    words.back() = 0;   // the string's end
    WriteWords("honest.sgv", words);
    return Scratch().Engine("honest.sgv");
}

std::string EmptyGroups()
{
    std::vector<std::uint32_t> words(kFileWords, 0);
    words[0] = kFileWords - 1;
    WriteWords("empty.sgv", words);
    return Scratch().Engine("empty.sgv");
}

// One variable of 8.4 M numbers that fill the file (and no strings).
std::string ManyNumbers()
{
    const std::uint32_t numbers = (kFileWords - 8) / 2;
    std::vector<std::uint32_t> words = GameScopeHead(5 + 2 * numbers + 1, "#BIG");
    words.push_back(numbers);
    words.resize(kFileWords - 1, 7);
    words.push_back(0);   // no strings
    WriteWords("numbers.sgv", words);
    return Scratch().Engine("numbers.sgv");
}

// The order of a group's keys: as the writer puts them, or as a crafted file may.
enum class KeyOrder { Ascending, Random, Descending };

// The keys of count variables ("#" and three bytes) in order.
std::vector<std::uint32_t> VariableKeys(std::uint32_t count, KeyOrder order)
{
    std::vector<std::uint32_t> keys(count);
    for (std::uint32_t k = 0; k < count; ++k)
        keys[k] = MakeVariableKey("#") | (k + 1) << 8;
    if (order == KeyOrder::Descending)
        std::reverse(keys.begin(), keys.end());
    else if (order == KeyOrder::Random)
        std::shuffle(keys.begin(), keys.end(), std::mt19937(4357));
    return keys;
}

// A game-scope file of one group "VGM": count variables, each its key ("#" and three bytes, in
// order), then what element(k, words) appends after it.
std::string GameScopeVariables(const char* file, std::uint32_t count,
                               const std::function<void(std::uint32_t, std::vector<std::uint32_t>&)>& element,
                               KeyOrder order = KeyOrder::Ascending)
{
    std::vector<std::uint32_t> group = {QSerialize::TagWord("VGM"), 0, count};
    const std::vector<std::uint32_t> keys = VariableKeys(count, order);
    for (std::uint32_t k = 0; k < count; ++k) {
        group.push_back(keys[k]);
        element(k, group);
    }
    std::vector<std::uint32_t> words = {1, static_cast<std::uint32_t>(group.size())};
    words.insert(words.end(), group.begin(), group.end());
    WriteWords(file, words);
    return Scratch().Engine(file);
}

// Variables of no element (a key and two counts of 0: 12 bytes each) filling the file.
std::string EmptyVariables(KeyOrder order = KeyOrder::Ascending)
{
    const char* file = order == KeyOrder::Ascending ? "variables.sgv"
                       : order == KeyOrder::Random  ? "random.sgv"
                                                    : "descending.sgv";
    return GameScopeVariables(
        file, (kFileWords - 5) / 3,
        [](std::uint32_t, std::vector<std::uint32_t>& words) { words.insert(words.end(), {0, 0}); }, order);
}

// Variables of one number each (20 bytes each) filling the file.
std::string OneNumberVariables()
{
    return GameScopeVariables("onenumber.sgv", (kFileWords - 5) / 5, [](std::uint32_t k, std::vector<std::uint32_t>& words) {
        words.insert(words.end(), {1, k, 0, 0});
    });
}

// 8 variables of 1,048,576 empty strings (8 bytes each): what a script may declare.
std::string EmptyStrings()
{
    return GameScopeVariables("emptystrings.sgv", 8, [](std::uint32_t, std::vector<std::uint32_t>& words) {
        words.insert(words.end(), {0, 1u << 20});
        for (std::uint32_t i = 0; i < 1u << 20; ++i)
            words.insert(words.end(), {1, 0});
    });
}

// 15 variables of 1,048,576 strings of no word (4 bytes each, damaged: the writer ends every text
// with a word of 0), 60 MiB.
std::string ZeroWordStrings()
{
    return GameScopeVariables("zerowords.sgv", 15, [](std::uint32_t, std::vector<std::uint32_t>& words) {
        words.insert(words.end(), {0, 1u << 20});
        words.resize(words.size() + (1u << 20), 0);
    });
}

// A game system with its players and no window, whose slots live in the scratch folder.
class CBenchSlotSystem : public QGameSystem {
public:
    CBenchSlotSystem()
    {
        Bgm = std::make_unique<QBgmPlayer>();
        Voice = std::make_unique<QVoicePlayer>();
        SoundEffects = std::make_unique<QSoundEffectPlayer>();
        if (!Scope)
            Scope = std::make_unique<QScope>();
        EnvPath.UserPrefix = Scratch().Engine("G.");
        EnvPath.QsvPath = "Game.qsv";
    }
};

// Slot 1 as a game system without a window saves it (made once).
std::vector<std::uint8_t> RealSlot()
{
    static bool saved = false;
    if (!saved) {
        SetSoundOutputKind(SoundOutputKind::Null);
        CBenchSlotSystem system;
        system.SaveSlots.TakeSnapshot();
        std::vector<std::uint8_t> header(2048, 0);
        header[1] = 0x08;
        if (!system.SaveSlots.SaveSlot(1, header))
            std::abort();
        saved = true;
    }
    return ReadBytes(SaveSlotFileName("G.", 1));
}

// How many groups of length words (and their length word) fill a slot up to 64 MiB.
std::uint32_t ExtraGroups(const std::vector<std::uint8_t>& slot, std::uint32_t length)
{
    return (kFileWords - static_cast<std::uint32_t>(slot.size() / 4)) / (1 + length);
}

// The slot with extra groups of length words, as many as fill 64 MiB, before its own groups
// (first) or after them; word(i, k) is word k of extra group i.
std::vector<std::uint8_t> WithExtraGroups(const std::vector<std::uint8_t>& slot, std::uint32_t length, bool first,
                                          const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& word)
{
    const std::size_t offset = WordAt(slot, 0);
    const std::uint32_t groups = WordAt(slot, offset);
    const std::uint32_t extra = ExtraGroups(slot, length);
    const std::size_t lengthsEnd = offset + 4 + 4 * std::size_t{groups};
    std::vector<std::uint8_t> crafted(slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(offset));
    const auto put = [&crafted](std::uint32_t value) {
        for (int b = 0; b < 4; ++b)
            crafted.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
    };
    const auto putSlot = [&](std::size_t from, std::size_t to) {
        crafted.insert(crafted.end(), slot.begin() + static_cast<std::ptrdiff_t>(from),
                       slot.begin() + static_cast<std::ptrdiff_t>(to));
    };
    const auto putExtraLengths = [&] {
        for (std::uint32_t i = 0; i < extra; ++i)
            put(length);
    };
    const auto putExtraWords = [&] {
        for (std::uint32_t i = 0; i < extra; ++i)
            for (std::uint32_t k = 0; k < length; ++k)
                put(word(i, k));
    };
    put(groups + extra);
    if (first) {
        putExtraLengths();
        putSlot(offset + 4, lengthsEnd);
        putExtraWords();
        putSlot(lengthsEnd, slot.size());
    } else {
        putSlot(offset + 4, lengthsEnd);
        putExtraLengths();
        putSlot(lengthsEnd, slot.size());
        putExtraWords();
    }
    return crafted;
}

// Slot 2: a real slot behind 16,777,216 empty groups (a little fewer: the slot's own words).
int EmptyGroupsSlot()
{
    WriteBytes(SaveSlotFileName("G.", 2),
               WithExtraGroups(RealSlot(), 0, true, [](std::uint32_t, std::uint32_t) { return 0u; }));
    return 2;
}

// Slot 3: a real slot behind groups of a head alone, whose tag no part reads.
int HeadOnlySlot()
{
    WriteBytes(SaveSlotFileName("G.", 3), WithExtraGroups(RealSlot(), 2, true, [](std::uint32_t i, std::uint32_t k) {
                   return k == 0 ? QSerialize::TagWord("XTR") : i;
               }));
    return 3;
}

// Slot 4: a real slot whose count of local scopes ("VAR") claims as many as fill 64 MiB, each
// with its group ("VLC", its id, no variables) after the slot's own.
int DeepLocalsSlot()
{
    std::vector<std::uint8_t> slot = RealSlot();
    const std::uint32_t extra = ExtraGroups(slot, 3);
    const std::size_t offset = WordAt(slot, 0);
    const std::uint32_t groups = WordAt(slot, offset);
    std::size_t at = offset + 4 + 4 * std::size_t{groups};
    bool counted = false;
    for (std::uint32_t i = 0; i < groups; ++i) {
        const std::uint32_t length = WordAt(slot, offset + 4 + 4 * std::size_t{i});
        if (length >= 3 && WordAt(slot, at) == QSerialize::TagWord("VAR") && WordAt(slot, at + 4) == 0) {
            for (int b = 0; b < 4; ++b)
                slot[at + 8 + b] = static_cast<std::uint8_t>((extra + 1) >> (8 * b));
            counted = true;
        }
        at += 4 * std::size_t{length};
    }
    if (!counted) {
        std::fprintf(stderr, "the slot has no group of local scopes\n");
        std::abort();
    }
    WriteBytes(SaveSlotFileName("G.", 4), WithExtraGroups(slot, 3, false, [](std::uint32_t i, std::uint32_t k) {
                   return k == 0 ? QSerialize::TagWord("VLC") : k == 1 ? i + 1 : 0u;
               }));
    return 4;
}

// The groups of the dump that starts at offset of bytes.
std::vector<std::vector<std::uint32_t>> DumpGroups(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    const std::uint32_t count = WordAt(bytes, offset);
    std::vector<std::vector<std::uint32_t>> groups(count);
    std::size_t at = offset + 4 + 4 * std::size_t{count};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = WordAt(bytes, offset + 4 + 4 * std::size_t{i});
        for (std::uint32_t k = 0; k < length; ++k, at += 4)
            groups[i].push_back(WordAt(bytes, at));
    }
    return groups;
}

// Slot 0, the quick slot, as the game system saves it, with its world scope ("VWD") grown to as
// many variables of no element as fill 64 MiB, their keys in order.
int WideWorldQuickSlot(KeyOrder order = KeyOrder::Ascending)
{
    static bool saved = false;
    if (!saved) {
        SetSoundOutputKind(SoundOutputKind::Null);
        CBenchSlotSystem system;
        system.SaveSlots.TakeSnapshot();
        if (!system.SaveSlots.SaveSlot(0, {}))
            std::abort();
        saved = true;
    }
    std::vector<std::vector<std::uint32_t>> groups = DumpGroups(ReadBytes(SaveSlotFileName("G.", 0)), 0);
    std::size_t words = 1;
    for (const auto& group : groups)
        words += 1 + group.size();
    bool grown = false;
    for (auto& group : groups) {
        if (group.size() < 3 || group[0] != QSerialize::TagWord("VWD") || group[1] != 0)
            continue;
        const std::uint32_t count = static_cast<std::uint32_t>((kFileWords - (words - group.size()) - 3) / 3);
        group = {group[0], 0, count};
        for (const std::uint32_t key : VariableKeys(count, order))
            group.insert(group.end(), {key, 0, 0});
        grown = true;
    }
    if (!grown) {
        std::fprintf(stderr, "the quick slot has no world scope\n");
        std::abort();
    }
    std::vector<std::uint32_t> dump = {static_cast<std::uint32_t>(groups.size())};
    for (const auto& group : groups)
        dump.push_back(static_cast<std::uint32_t>(group.size()));
    for (const auto& group : groups)
        dump.insert(dump.end(), group.begin(), group.end());
    WriteWords("G.S00", dump);
    return 0;
}

// The bench's game system with a layer manager (no screen): its slots hold the layers' groups,
// the layer effects' among them.
class CBenchLayerSlotSystem : public CBenchSlotSystem {
public:
    CBenchLayerSlotSystem()
    {
        Layers = std::make_unique<QLayerBase>();
        Layers->ResizeSurfaces();
    }
};

// What the layer effects of a quick slot are made of: its "FLT" group's list of active effects
// (m_InfoSize, then the layers) is count entries of layer 4, with the draw order when drawOrder,
// followed by the group that group(i, words) appends for effect i (none when it appends nothing).
using EffectGroup = std::function<void(std::uint32_t, std::vector<std::uint32_t>&)>;

// The quick slot (slot 0) that a game system with a layer manager saves with one wave applied on
// layer 4, its effect list grown to count effects made by group; the file's name. The groups are
// laid out straight into one block of words: a million vectors freed in the bench's process would
// leave a heap that a forked load could reuse without its resident size growing.
std::string EffectsQuickSlot(const char* file, std::uint32_t count, bool drawOrder, const EffectGroup& group)
{
    static std::vector<std::vector<std::uint32_t>> saved;
    if (saved.empty()) {
        SetSoundOutputKind(SoundOutputKind::Null);
        CBenchLayerSlotSystem system;
        system.Layers->AddLayerEffect(4, QLayerEffect::kWave, 100, 100, 500, {});
        system.Layers->ApplyLayerEffects();
        system.SaveSlots.TakeSnapshot();
        if (!system.SaveSlots.SaveSlot(0, {}))
            std::abort();
        saved = DumpGroups(ReadBytes(SaveSlotFileName("G.", 0)), 0);
    }
    std::vector<std::uint32_t> lengths;
    std::vector<std::uint32_t> body;
    body.reserve(kFileWords);
    bool grown = false;
    for (const auto& old : saved) {
        if (old.size() >= 2 && old[0] == QSerialize::TagWord("FIF"))
            continue;
        const std::size_t before = body.size();
        if (old.size() < 2 || old[0] != QSerialize::TagWord("FLT")) {
            body.insert(body.end(), old.begin(), old.end());
        } else {
            // m_InfoSize, m_InfoReady_size, m_Layer, m_LayerReady (none), m_DrawOrder.
            body.insert(body.end(), {old[0], 0, count, 0, count});
            body.insert(body.end(), count, 4u);
            body.insert(body.end(), {0, drawOrder ? count : 0});
            for (std::uint32_t i = 0; drawOrder && i < count; ++i)
                body.push_back(i);
            grown = true;
        }
        lengths.push_back(static_cast<std::uint32_t>(body.size() - before));
    }
    if (!grown) {
        std::fprintf(stderr, "the quick slot has no layer effects\n");
        std::abort();
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t before = body.size();
        group(i, body);
        if (body.size() > before)
            lengths.push_back(static_cast<std::uint32_t>(body.size() - before));
    }
    std::vector<std::uint32_t> dump = {static_cast<std::uint32_t>(lengths.size())};
    dump.insert(dump.end(), lengths.begin(), lengths.end());
    dump.insert(dump.end(), body.begin(), body.end());
    if (dump.size() > kFileWords)
        std::abort();
    WriteWords(file, dump);
    return file;
}

// Appends the saved wave's group "FIF" (13 words: its head and 11 members) as effect i's.
void SavedWave(std::uint32_t i, std::vector<std::uint32_t>& words)
{
    static std::vector<std::uint32_t> wave;
    if (wave.empty()) {
        QLayerEffect effect;
        effect.Set(QLayerEffect::kWave, 100, 100, 500, {});
        effect.Start();
        QSerialize store;
        store.SetSaveMode(true);
        effect.Exchange(store, 0);
        if (!store.Save(Scratch().Engine("wave.dat"), false))
            std::abort();
        wave = DumpGroups(ReadBytes("wave.dat"), 0).at(0);
    }
    words.insert(words.end(), wave.begin(), wave.end());
    words[words.size() - wave.size() + 1] = i;
}

// A quick slot whose effect list claims as many active effects as its layer list fills 64 MiB
// with (16.7 M), and holds none of their groups.
std::string EffectsClaimedQuickSlot()
{
    return EffectsQuickSlot("claimed.S00", kFileWords - 100000, false,
                            [](std::uint32_t, std::vector<std::uint32_t>&) {});
}

// A quick slot of as many real effects (a wave each, with its group and place in the draw order:
// 64 file bytes) as fill 64 MiB: 1.04 M.
std::string EffectsRealQuickSlot()
{
    return EffectsQuickSlot("effects.S00", (kFileWords - 100000) / 16, true, SavedWave);
}

// A quick slot of as many effects, each with its group "FIF" of a head alone, as fill 64 MiB (16
// file bytes each: 4.2 M).
std::string EffectsHeadOnlyQuickSlot()
{
    return EffectsQuickSlot("headonly.S00", (kFileWords - 100000) / 4, false,
                            [](std::uint32_t i, std::vector<std::uint32_t>& words) {
                                words.insert(words.end(), {QSerialize::TagWord("FIF"), i});
                            });
}

// fileBytes: the loaded file's size, for peak_per_file.
void Report(benchmark::State& state, const std::function<std::function<bool()>()>& prepare,
            double fileBytes = 4.0 * kFileWords)
{
    ReportLoadInChild(state, prepare, fileBytes);
}

// Read as the start reads the game scope's file; with writeBack, then written back as the end
// writes it (the start's serializer gone).
void GameScopeLoad(benchmark::State& state, const std::string& name, bool writeBack = false)
{
    std::string host;
    if (!EngineToHostPath(name, host))
        std::abort();
    const std::string copy = Scratch().Engine("written.sgv");
    Report(
        state,
        [&name, &copy, writeBack] {
            return [&name, &copy, writeBack] {
                QScope scope;
                {
                    QSerialize serializer;
                    if (!serializer.Load(name, 0) || !scope.LoadGameScope(serializer))
                        return false;
                }
                if (!writeBack)
                    return true;
                QSerialize serializer;
                serializer.Clear();
                scope.SaveGameScope(serializer);
                return serializer.Save(copy, false);
            };
        },
        static_cast<double>(std::filesystem::file_size(host)));
}

void BM_GameScopeHonest64MiBString(benchmark::State& state) { GameScopeLoad(state, HonestString()); }
void BM_GameScopeEmptyGroups(benchmark::State& state) { GameScopeLoad(state, EmptyGroups()); }
void BM_GameScopeEightMillionNumbers(benchmark::State& state) { GameScopeLoad(state, ManyNumbers()); }
void BM_GameScopeFiveMillionEmptyVariables(benchmark::State& state) { GameScopeLoad(state, EmptyVariables()); }
void BM_GameScopeFiveMillionEmptyVariablesWrittenBack(benchmark::State& state)
{
    GameScopeLoad(state, EmptyVariables(), true);
}
void BM_GameScopeFiveMillionEmptyVariablesRandom(benchmark::State& state)
{
    GameScopeLoad(state, EmptyVariables(KeyOrder::Random));
}
void BM_GameScopeFiveMillionEmptyVariablesDescending(benchmark::State& state)
{
    GameScopeLoad(state, EmptyVariables(KeyOrder::Descending));
}
void BM_GameScopeThreeMillionOneNumberVariables(benchmark::State& state) { GameScopeLoad(state, OneNumberVariables()); }
void BM_GameScopeEightMillionEmptyStrings(benchmark::State& state) { GameScopeLoad(state, EmptyStrings()); }
void BM_GameScopeFifteenMillionZeroWordStrings(benchmark::State& state) { GameScopeLoad(state, ZeroWordStrings()); }

// Names of count variables, "#" and three bytes of any value, their keys in order. A script writes
// names of the bytes '_' to 'z' alone (45,530 of them, below); these reach the sizes a save file's
// tables have, to show what one declaration costs in a large table.
std::vector<std::string> DeclaredNames(std::uint32_t count, KeyOrder order)
{
    std::vector<std::string> names;
    names.reserve(count);
    for (const std::uint32_t key : VariableKeys(count, order))
        names.push_back({static_cast<char>(key), static_cast<char>(key >> 8), static_cast<char>(key >> 16),
                         static_cast<char>(key >> 24)});
    return names;
}

// Declares count names one at a time in the world scope (Game.qls's "@CDW") or the innermost local
// scope (a script's "@CDF"). The "file" of peak_per_file is the declarations' text ("#abc," each);
// peak_per_variable is the memory a declared variable takes.
void Declarations(benchmark::State& state, std::uint32_t count, KeyOrder order, bool local)
{
    const double textBytes = 5.0 * count;
    ReportLoadInChild(
        state,
        [count, order, local] {
            auto names = std::make_shared<const std::vector<std::string>>(DeclaredNames(count, order));
            auto scope = std::make_shared<QScope>();
            return std::function<bool()>([names, scope, count, local] {
                for (const std::string& name : *names) {
                    if (local)
                        scope->DefineLocal(name, 1);
                    else
                        scope->DefineWorld(name, 1);
                }
                const QScopeTable& table = local ? scope->LocalScope.back() : scope->WorldScope;
                return table.VarData.size() == count;
            });
        },
        textBytes);
    state.counters["peak_per_variable"] = state.counters["peak_per_file"] * textBytes / count;
}

constexpr std::uint32_t kMillion = 1000000;

void BM_DeclareOneMillionAscending(benchmark::State& state) { Declarations(state, kMillion, KeyOrder::Ascending, false); }
void BM_DeclareOneMillionRandom(benchmark::State& state) { Declarations(state, kMillion, KeyOrder::Random, false); }
void BM_DeclareOneMillionDescending(benchmark::State& state) { Declarations(state, kMillion, KeyOrder::Descending, false); }
void BM_DeclareFiveMillionAscending(benchmark::State& state) { Declarations(state, 5 * kMillion, KeyOrder::Ascending, false); }
void BM_DeclareFiveMillionRandom(benchmark::State& state) { Declarations(state, 5 * kMillion, KeyOrder::Random, false); }
void BM_DeclareFiveMillionDescending(benchmark::State& state)
{
    Declarations(state, 5 * kMillion, KeyOrder::Descending, false);
}
void BM_DeclareLocalFiveMillionAscending(benchmark::State& state)
{
    Declarations(state, 5 * kMillion, KeyOrder::Ascending, true);
}
void BM_DeclareLocalFiveMillionRandom(benchmark::State& state) { Declarations(state, 5 * kMillion, KeyOrder::Random, true); }
void BM_DeclareLocalFiveMillionDescending(benchmark::State& state)
{
    Declarations(state, 5 * kMillion, KeyOrder::Descending, true);
}

// Every name a script can write: a sigil and up to three of the bytes '_' to 'z'.
std::vector<std::string> ScriptNames()
{
    std::vector<std::string> names;
    for (const char sigil : {'#', '$'}) {
        names.push_back(std::string(1, sigil));
        for (std::size_t length = 1; length <= 3; ++length) {
            std::string name(1 + length, sigil);
            std::vector<int> digits(length, 0);
            for (;;) {
                for (std::size_t d = 0; d < length; ++d)
                    name[1 + d] = static_cast<char>('_' + digits[d]);
                names.push_back(name);
                std::size_t d = 0;
                while (d < length && ++digits[d] == 'z' - '_' + 1)
                    digits[d++] = 0;
                if (d == length)
                    break;
            }
        }
    }
    return names;
}

// A Game.qls declaring every name a script can write in "@CDW" lines of at most 80,000 bytes, as
// LoadSystemFile reads it: the arguments of a line are declared from the last, so the names come
// to the scope in order (their keys ascending, random or descending).
void GameQlsDeclarations(benchmark::State& state, KeyOrder order)
{
    std::vector<std::string> names = ScriptNames();
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return MakeVariableKey(a) < MakeVariableKey(b); });
    if (order == KeyOrder::Descending)
        std::reverse(names.begin(), names.end());
    else if (order == KeyOrder::Random)
        std::shuffle(names.begin(), names.end(), std::mt19937(4357));
    const std::size_t count = names.size();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < names.size();) {
        std::size_t end = i;
        std::size_t bytes = 4;
        while (end < names.size() && bytes + names[end].size() + 1 <= 80000)
            bytes += names[end++].size() + 1;
        std::string line = "@CDW ";
        // The line's last argument is declared first.
        for (std::size_t k = end; k-- > i;)
            line += names[k] + (k == i ? "" : ",");
        lines.push_back(std::move(line));
        i = end;
    }
    const char* file = order == KeyOrder::Ascending ? "ascending.qls"
                       : order == KeyOrder::Random  ? "random.qls"
                                                    : "descending.qls";
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::string path = Scratch().Engine(file);
    ReportLoadInChild(
        state,
        [path, count] {
            auto env = std::make_shared<QEnvPath>();
            env->GameQlsPath = path;
            auto scope = std::make_shared<QScope>();
            return std::function<bool()>([env, scope, count] {
                env->LoadSystemFile(false, *scope);
                return scope->WorldScope.VarData.size() == count;
            });
        },
        static_cast<double>(text.size()));
}

void BM_GameQlsEveryScriptNameAscending(benchmark::State& state) { GameQlsDeclarations(state, KeyOrder::Ascending); }
void BM_GameQlsEveryScriptNameRandom(benchmark::State& state) { GameQlsDeclarations(state, KeyOrder::Random); }
void BM_GameQlsEveryScriptNameDescending(benchmark::State& state) { GameQlsDeclarations(state, KeyOrder::Descending); }

void SlotLoad(benchmark::State& state, int slot)
{
    Report(state, [slot] {
        auto system = std::make_shared<CBenchSlotSystem>();
        system->SaveSlots.TakeSnapshot();
        return [system, slot] { return system->SaveSlots.LoadSlot(slot); };
    });
}

// The quick slot of the file, loaded through a game system with a layer manager.
void EffectsSlotLoad(benchmark::State& state, const std::string& file)
{
    const std::string host = Scratch().Host(file);
    Report(
        state,
        [host] {
            auto system = std::make_shared<CBenchLayerSlotSystem>();
            system->SaveSlots.TakeSnapshot();
            std::filesystem::copy_file(host, Scratch().Host(SaveSlotFileName("G.", 0)),
                                       std::filesystem::copy_options::overwrite_existing);
            // The heap the bench's process left free goes back: the load's memory is its own.
            ::malloc_trim(0);
            return [system] { return system->SaveSlots.LoadSlot(0); };
        },
        static_cast<double>(std::filesystem::file_size(host)));
}

void BM_SlotWithEmptyGroups(benchmark::State& state) { SlotLoad(state, EmptyGroupsSlot()); }
void BM_SlotWithHeadOnlyGroups(benchmark::State& state) { SlotLoad(state, HeadOnlySlot()); }
void BM_SlotWithFourMillionLocalScopes(benchmark::State& state) { SlotLoad(state, DeepLocalsSlot()); }
void BM_QuickSlotWithFiveMillionWorldVariables(benchmark::State& state) { SlotLoad(state, WideWorldQuickSlot()); }
void BM_QuickSlotWithFiveMillionWorldVariablesRandom(benchmark::State& state)
{
    SlotLoad(state, WideWorldQuickSlot(KeyOrder::Random));
}
void BM_QuickSlotClaimingSixteenMillionEffects(benchmark::State& state)
{
    EffectsSlotLoad(state, EffectsClaimedQuickSlot());
}
void BM_QuickSlotWithOneMillionEffects(benchmark::State& state) { EffectsSlotLoad(state, EffectsRealQuickSlot()); }
void BM_QuickSlotWithFourMillionHeadOnlyEffects(benchmark::State& state)
{
    EffectsSlotLoad(state, EffectsHeadOnlyQuickSlot());
}

}  // namespace

BENCHMARK(BM_GameScopeHonest64MiBString)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeEmptyGroups)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeEightMillionNumbers)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeFiveMillionEmptyVariables)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeFiveMillionEmptyVariablesWrittenBack)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeFiveMillionEmptyVariablesRandom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeFiveMillionEmptyVariablesDescending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeThreeMillionOneNumberVariables)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeEightMillionEmptyStrings)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScopeFifteenMillionZeroWordStrings)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotWithEmptyGroups)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotWithHeadOnlyGroups)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotWithFourMillionLocalScopes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSlotWithFiveMillionWorldVariables)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSlotWithFiveMillionWorldVariablesRandom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSlotClaimingSixteenMillionEffects)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSlotWithOneMillionEffects)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSlotWithFourMillionHeadOnlyEffects)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DeclareOneMillionAscending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareOneMillionRandom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareOneMillionDescending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareFiveMillionAscending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareFiveMillionRandom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareFiveMillionDescending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareLocalFiveMillionAscending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareLocalFiveMillionRandom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeclareLocalFiveMillionDescending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameQlsEveryScriptNameAscending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameQlsEveryScriptNameRandom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameQlsEveryScriptNameDescending)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
