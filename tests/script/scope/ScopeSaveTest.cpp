#include "script/scope/QScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/serialize/QSerialize.h"
#include "script/scope/VariableKey.h"
#include "script/value/StringBound.h"

namespace {


QValue SavedRef(const char* name, std::int64_t index = 0) { return {index * kFixedOne, name}; }

std::string ScopeFixture(const char* name) { return std::string(QLS_TEST_FIXTURES) + "/" + name; }

class ScopeSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Dir = std::filesystem::path(QLS_TEST_BINARY_DIR) /
                ("scope_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    std::filesystem::path m_Dir;
    CDebugLineCapture m_Capture;
};

TEST_F(ScopeSaveTest, EachRoutineSetsTheSerializersModeItself)
{
    // Fresh serializers start in load mode: the save routines must switch them over.
    QScope scope;
    scope.DefineWorld("#w", 1);
    scope.SetNumber(5 * kFixedOne, "#w", 0);
    scope.DefineGame("$g", 1);
    scope.SetString("kept", "$g", 0);
    QSerialize slot;
    scope.Save(slot);
    QSerialize system;
    scope.SaveGameScope(system);
    QSerialize table;
    scope.WorldScope.Save(table, 4);

    QScope loaded;
    slot.SetSaveMode(true);   // a load must switch back as well
    loaded.Load(slot);
    EXPECT_EQ(loaded.GetNumber(SavedRef("#w")), 5 * kFixedOne);
    system.SetSaveMode(true);
    EXPECT_TRUE(loaded.LoadGameScope(system));
    EXPECT_EQ(loaded.GetString(SavedRef("$g")), "kept");
    QScopeTable local;
    table.SetSaveMode(true);
    EXPECT_TRUE(local.Load(table, 4));
    EXPECT_EQ(local.VarData.at(MakeVariableKey("#w")).numbers, QElements<QFixed>{5 * kFixedOne});
}

TEST_F(ScopeSaveTest, AllFourGroupsRoundTripThroughADumpFile)
{
    QScope scope;
    scope.DefineWorld("#w", 3);
    scope.DefineWorld("$ws", 2);
    scope.SetNumber(-123456789, "#w", 2);
    scope.SetString("\x82\xA0" "abcdefgh", "$ws", 1);
    scope.DefineLocal("#l0", 1);
    scope.PushLocal();
    scope.DefineLocal("$in", 1);
    scope.SetString("inner", "$in", 0);
    scope.DefineGame("#g", 2);
    scope.SetNumber(std::numeric_limits<QFixed>::min(), "#g", 1);

    QSerialize out;
    out.SetSaveMode(true);
    scope.Save(out);
    scope.SaveGameScope(out);
    const std::string file = (m_Dir / "save.dat").string();
    ASSERT_TRUE(out.Save(file, false));

    QScope loaded;
    loaded.DefineWorld("#gone", 1);    // the world scope is emptied by Load
    loaded.DefineGame("#kept", 1);     // the game scope is not
    loaded.DefineGame("#g", 7);        // replaced by the stored one
    QSerialize in;
    ASSERT_TRUE(in.Load(file, 0));
    in.SetSaveMode(false);
    loaded.Load(in);
    loaded.LoadGameScope(in);

    EXPECT_EQ(loaded.GetNumber(SavedRef("#w", 2)), -123456789);
    EXPECT_EQ(loaded.GetString(SavedRef("$ws", 1)), "\x82\xA0" "abcdefgh");
    ASSERT_EQ(loaded.LocalScope.size(), 2u);
    EXPECT_EQ(loaded.GetString(SavedRef("$in")), "inner");
    EXPECT_TRUE(loaded.LocalScope[0].VarData.contains(MakeVariableKey("#l0")));
    EXPECT_EQ(loaded.GetNumber(SavedRef("#g", 1)), std::numeric_limits<QFixed>::min());
    EXPECT_EQ(loaded.GameScope.VarData.at(MakeVariableKey("#g")).numbers.size(), 2u);
    EXPECT_TRUE(loaded.GameScope.VarData.contains(MakeVariableKey("#kept")));
    EXPECT_FALSE(loaded.WorldScope.VarData.contains(MakeVariableKey("#gone")));
    EXPECT_TRUE(m_Capture.Lines().empty());
}

TEST_F(ScopeSaveTest, StoredOrderFollowsTheKeyOrder)
{
    QScope scope;
    scope.DefineWorld("#abc", 1);
    scope.DefineWorld("#ab", 1);
    scope.DefineWorld("$a", 1);
    QSerialize out;
    out.SetSaveMode(true);
    scope.Save(out);
    const std::string file = (m_Dir / "order.dat").string();
    ASSERT_TRUE(out.Save(file, false));

    std::ifstream stream(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const auto at = [&](const char* key) { return bytes.find(std::string(key, 4)); };
    ASSERT_NE(at("$a\0\0"), std::string::npos);
    EXPECT_LT(at("$a\0\0"), at("#ab\0"));
    EXPECT_LT(at("#ab\0"), at("#abc"));
}

// A file holds what no script could have stored when a string passes the script's bound: the
// store is damaged, and the game scope (its own file) takes none of the file's variables. A string
// at the bound loads.
TEST_F(ScopeSaveTest, AStringOverTheScriptsBoundIsDamage)
{
    for (const std::size_t length : {kMaxStringBytes, kMaxStringBytes + 1}) {
        SCOPED_TRACE(length);
        const bool loads = length == kMaxStringBytes;
        QScope scope;
        scope.DefineWorld("$w", 1);
        scope.DefineGame("$g", 1);
        scope.DefineGame("#n", 1);
        scope.WorldScope.VarData.at(MakeVariableKey("$w")).strings[0].assign(std::string(length, 'w'));
        scope.GameScope.VarData.at(MakeVariableKey("$g")).strings[0].assign(std::string(length, 'g'));
        scope.SetNumber(5 * kFixedOne, "#n", 0);
        QSerialize slot;
        scope.Save(slot);
        QSerialize system;
        scope.SaveGameScope(system);

        QScope loaded;
        loaded.Load(slot);
        EXPECT_EQ(slot.IsDamaged(), !loads);
        loaded.DefineGame("$g", 1);
        loaded.SetString("declared", "$g", 0);
        EXPECT_EQ(loaded.LoadGameScope(system), loads);
        EXPECT_EQ(loaded.GetString(SavedRef("$g")).size(), loads ? length : 8u);
        EXPECT_EQ(loaded.GameScope.VarData.contains(MakeVariableKey("#n")), loads);
    }
}

// Nor can a script declare more elements than the bound: a variable of more is damage.
TEST_F(ScopeSaveTest, MoreElementsThanADeclarationMakesAreDamage)
{
    for (const std::string name : {"$g", "#g"}) {
        for (const std::int64_t count : {QScopeTable::kMaxElements, QScopeTable::kMaxElements + 1}) {
            SCOPED_TRACE(name + " " + std::to_string(count));
            QScope scope;
            scope.DefineGame(name, 1);
            QVariable& variable = scope.GameScope.VarData.at(MakeVariableKey(name));
            if (name[0] == '$')
                variable.strings = QElements<QVarText>(static_cast<std::size_t>(count));
            else
                variable.numbers = QElements<QFixed>(static_cast<std::size_t>(count));
            QSerialize system;
            scope.SaveGameScope(system);
            QScope loaded;
            EXPECT_EQ(loaded.LoadGameScope(system), count == QScopeTable::kMaxElements);
        }
    }
}

TEST_F(ScopeSaveTest, DamagedStoresKeepAtLeastOneLocalScope)
{
    struct Case { const char* file; std::size_t locals; bool worldVariable; };
    const Case cases[] = {
        // "VAR" says 3 but only "VLC" 0 and 1 exist.
        {"locals_beyond_groups.dat", 2, true},
        {"locals_count_zero.dat", 1, false},
        // The world group claims 5 variables and holds 1; "VAR" is missing.
        {"table_short.dat", 1, true},
    };
    for (const Case& c : cases) {
        QScope scope;
        scope.PushLocal();
        scope.PushLocal();
        QSerialize in;
        ASSERT_TRUE(in.Load(ScopeFixture(c.file), 0)) << c.file;
        in.SetSaveMode(false);
        scope.Load(in);
        EXPECT_EQ(scope.LocalScope.size(), c.locals) << c.file;
        EXPECT_EQ(scope.WorldScope.VarData.contains(MakeVariableKey("#w")), c.worldVariable) << c.file;
        scope.PopLocal();
        EXPECT_GE(scope.LocalScope.size(), 1u);
    }
    QScope scope;
    QSerialize in;
    ASSERT_TRUE(in.Load(ScopeFixture("locals_beyond_groups.dat"), 0));
    in.SetSaveMode(false);
    scope.Load(in);
    EXPECT_EQ(scope.GetNumber(SavedRef("#w")), 5 * kFixedOne);
    EXPECT_EQ(scope.GetNumber(SavedRef("#l")), 1);

    // As many local scopes as the deepest call makes load; one more, each with its group, is
    // damage, and none is made.
    for (const std::uint32_t locals : {QScope::kMaxLocalScopes, QScope::kMaxLocalScopes + 1}) {
        SCOPED_TRACE(locals);
        const bool loads = locals == QScope::kMaxLocalScopes;
        QScope deep;
        for (std::uint32_t i = 1; i < locals; ++i)
            deep.PushLocal();
        QSerialize saved;
        deep.Save(saved);
        saved.SetSaveMode(false);
        QScope loaded;
        loaded.Load(saved);
        EXPECT_EQ(saved.IsDamaged(), !loads);
        EXPECT_EQ(loaded.LocalScope.size(), loads ? locals : 1u);
    }
}

// A group's words after its head.
using GroupWords = std::vector<std::uint32_t>;

// Writes a dump of the groups (each its head and words) as a file; its name.
std::string WriteDump(const std::filesystem::path& file, const std::vector<GroupWords>& groups)
{
    GroupWords words = {static_cast<std::uint32_t>(groups.size())};
    for (const GroupWords& group : groups)
        words.push_back(static_cast<std::uint32_t>(group.size()));
    for (const GroupWords& group : groups)
        words.insert(words.end(), group.begin(), group.end());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(4 * words.size()));
    return file.string();
}

std::string FileBytes(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A file may hold far more variables than a game declares, of no element or one each: they load
// into the game scope (its own file) and the world scope (a slot's) whole, over several pages of
// the table, and are written back byte for byte.
TEST_F(ScopeSaveTest, ManyVariablesLoadAndAreWrittenBackByteForByte)
{
    struct Case { const char* shape; const char* sigil; GroupWords variable; };   // after the key
    const Case cases[] = {
        {"no element", "#", {0, 0}},
        {"one number", "#", {1, 0x89ABCDEF, 0x80000001, 0}},
        {"one string of 17 bytes", "$", {0, 1, 5, 0x64636261, 0x68676665, 0x6C6B6A69, 0x706F6E6D, 0x00000071}},
        {"one empty string", "$", {0, 1, 1, 0}},
    };
    const std::uint32_t count = 3 * QVariableMap::kPageEntries + 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        GroupWords table = {count};
        for (std::uint32_t k = 0; k < count; ++k) {
            table.push_back(MakeVariableKey(c.sigil) | (k + 1) << 8);
            table.insert(table.end(), c.variable.begin(), c.variable.end());
        }
        const auto group = [&table](const char* tag) {
            GroupWords words = {QSerialize::TagWord(tag), 0};
            words.insert(words.end(), table.begin(), table.end());
            return words;
        };
        const std::string system = WriteDump(m_Dir / "game.sgv", {group("VGM")});
        const std::string slot = WriteDump(
            m_Dir / "slot.dat", {group("VWD"), {QSerialize::TagWord("VAR"), 0, 1}, {QSerialize::TagWord("VLC"), 0, 0}});

        QScope scope;
        QSerialize in;
        ASSERT_TRUE(in.Load(system, 0));
        ASSERT_TRUE(scope.LoadGameScope(in));
        EXPECT_EQ(scope.GameScope.VarData.size(), count);
        QSerialize out;
        scope.SaveGameScope(out);
        ASSERT_TRUE(out.Save((m_Dir / "game2.sgv").string(), false));
        EXPECT_EQ(FileBytes((m_Dir / "game2.sgv").string()), FileBytes(system));

        ASSERT_TRUE(in.Load(slot, 0));
        scope.Load(in);
        EXPECT_FALSE(in.IsDamaged());
        EXPECT_EQ(scope.WorldScope.VarData.size(), count);
        QSerialize saved;
        scope.Save(saved);
        ASSERT_TRUE(saved.Save((m_Dir / "slot2.dat").string(), false));
        EXPECT_EQ(FileBytes((m_Dir / "slot2.dat").string()), FileBytes(slot));
    }
}

// The first damaged variable ends a table's load (a damaged store is refused whole): none after it
// is made, however many the group holds.
TEST_F(ScopeSaveTest, ADamagedVariableEndsTheTablesLoad)
{
    const std::uint32_t a = MakeVariableKey("#a"), b = MakeVariableKey("$b"), c = MakeVariableKey("#c");
    // #a of one number; $b of two strings, the first of no word; #c of one number.
    const std::string file = WriteDump(m_Dir / "damaged.sgv", {{QSerialize::TagWord("VGM"), 0, 3, a, 1, 5, 0, 0, b, 0,
                                                                2, 0, 1, 'y', c, 1, 6, 0, 0}});
    QSerialize in;
    ASSERT_TRUE(in.Load(file, 0));
    in.SetSaveMode(false);
    QScopeTable table;
    EXPECT_TRUE(table.Load(in, -2));
    EXPECT_TRUE(in.IsDamaged());
    std::vector<std::uint32_t> keys;
    for (const auto& [key, variable] : table.VarData)
        keys.push_back(key);
    EXPECT_EQ(keys, std::vector<std::uint32_t>{a});
}

} // namespace

namespace {

// The table words of a group (its count, then each variable: key, one number, no strings) of the
// keys in the order given; variable k's number is what number(k) gives.
GroupWords TableOf(const std::vector<std::uint32_t>& keys, const std::function<std::uint32_t(std::uint32_t)>& number)
{
    GroupWords words = {static_cast<std::uint32_t>(keys.size())};
    for (const std::uint32_t key : keys)
        words.insert(words.end(), {key, 1, number(key), 0, 0});
    return words;
}

GroupWords Group(const char* tag, std::uint32_t id, const GroupWords& table)
{
    GroupWords words = {QSerialize::TagWord(tag), id};
    words.insert(words.end(), table.begin(), table.end());
    return words;
}

} // namespace

// The writer puts a table's keys in ascending order, but a file may hold them in any: the game
// scope (its own file) and a slot's world and local scopes load the same variables from every
// order, and write them back as the writer would have.
TEST_F(ScopeSaveTest, KeysInAnyOrderLoadToTheSameVariables)
{
    const std::uint32_t count = 3 * QVariableMap::kPageEntries + 7;
    std::vector<std::uint32_t> ascending;
    for (std::uint32_t k = 0; k < count; ++k)
        ascending.push_back(MakeVariableKey("#") | (2 * k + 2) << 8);
    std::vector<std::uint32_t> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::uint32_t> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    std::vector<std::uint32_t> middles;   // every page split at its middle, as the keys come
    for (std::uint32_t k = 0; k < count; k += 2)
        middles.push_back(ascending[k]);
    for (std::uint32_t k = 1; k < count; k += 2)
        middles.push_back(ascending[k]);

    const auto files = [&](const std::vector<std::uint32_t>& keys, const std::string& name) {
        const GroupWords world = TableOf(keys, [](std::uint32_t key) { return key; });
        const GroupWords outer = TableOf(keys, [](std::uint32_t key) { return ~key; });
        const GroupWords inner = TableOf(keys, [](std::uint32_t key) { return key >> 8; });
        return std::pair{WriteDump(m_Dir / (name + ".sgv"), {Group("VGM", 0, world)}),
                         WriteDump(m_Dir / (name + ".slot"), {Group("VWD", 0, world),
                                                              {QSerialize::TagWord("VAR"), 0, 2},
                                                              Group("VLC", 0, outer), Group("VLC", 1, inner)})};
    };
    const auto [sgv, slot] = files(ascending, "ascending");
    // A game variable declared between the file's keys and not in it stays; one the file holds
    // takes the file's.
    const auto declare = [](QScope& scope) {
        scope.DefineGame("#" "\x03" "\x01", 2);
        scope.DefineGame("#" "\x02" "\x01", 5);
    };
    QScope reference;
    declare(reference);
    QSerialize in;
    ASSERT_TRUE(in.Load(sgv, 0));
    ASSERT_TRUE(reference.LoadGameScope(in));
    ASSERT_TRUE(in.Load(slot, 0));
    reference.Load(in);
    ASSERT_FALSE(in.IsDamaged());
    ASSERT_EQ(reference.GameScope.VarData.size(), count + 1);
    EXPECT_EQ(reference.GameScope.VarData.at(MakeVariableKey("#\x03\x01")).numbers.size(), 2u);
    EXPECT_EQ(reference.GameScope.VarData.at(MakeVariableKey("#\x02\x01")).numbers,
              QElements<QFixed>{MakeVariableKey("#\x02\x01")});
    QSerialize referenceSlot;
    reference.Save(referenceSlot);
    QSerialize referenceGame;
    reference.SaveGameScope(referenceGame);
    ASSERT_TRUE(referenceSlot.Save((m_Dir / "reference.slot").string(), false));
    ASSERT_TRUE(referenceGame.Save((m_Dir / "reference.sgv").string(), false));
    EXPECT_EQ(FileBytes((m_Dir / "reference.slot").string()), FileBytes(slot));

    struct Case { const char* order; const std::vector<std::uint32_t>& keys; };
    for (const Case& c : {Case{"descending", descending}, Case{"shuffled", shuffled}, Case{"evens then odds", middles}}) {
        SCOPED_TRACE(c.order);
        const auto [crafted, craftedSlot] = files(c.keys, c.order);
        QScope scope;
        declare(scope);
        ASSERT_TRUE(in.Load(crafted, 0));
        ASSERT_TRUE(scope.LoadGameScope(in));
        ASSERT_TRUE(in.Load(craftedSlot, 0));
        scope.Load(in);
        EXPECT_FALSE(in.IsDamaged());
        QSerialize out;
        scope.Save(out);
        ASSERT_TRUE(out.Save((m_Dir / "out.slot").string(), false));
        EXPECT_EQ(FileBytes((m_Dir / "out.slot").string()), FileBytes((m_Dir / "reference.slot").string()));
        QSerialize game;
        scope.SaveGameScope(game);
        ASSERT_TRUE(game.Save((m_Dir / "out.sgv").string(), false));
        EXPECT_EQ(FileBytes((m_Dir / "out.sgv").string()), FileBytes((m_Dir / "reference.sgv").string()));
    }
    EXPECT_TRUE(m_Capture.Lines().empty());
}

// A key a table holds twice takes the later variable, whole (its own element count too), wherever
// the two stand in the group: next to each other, far apart, or the later before keys it follows.
TEST_F(ScopeSaveTest, AKeyStoredTwiceTakesTheLaterVariable)
{
    const std::uint32_t a = MakeVariableKey("#a"), b = MakeVariableKey("$b"), c = MakeVariableKey("#c");
    std::vector<std::uint32_t> filler;   // enough keys between the two for several pages
    for (std::uint32_t k = 0; k < 2 * QVariableMap::kPageEntries; ++k)
        filler.push_back(MakeVariableKey("#z") | (k + 1) << 16);
    // #a: one number 1, then later two numbers 2, 3; $b: "x", then "y" right after; #c three times.
    GroupWords table = {0, a, 1, 1, 0, 0, b, 0, 1, 1, 'x', b, 0, 1, 1, 'y', c, 1, 7, 0, 0};
    for (const std::uint32_t key : filler)
        table.insert(table.end(), {key, 0, 0});
    table.insert(table.end(), {c, 1, 8, 0, 0, a, 2, 2, 0, 3, 0, 0, c, 1, 9, 0, 0});
    table[0] = 7 + static_cast<std::uint32_t>(filler.size());
    const std::string sgv = WriteDump(m_Dir / "twice.sgv", {Group("VGM", 0, table)});
    const std::string slot = WriteDump(m_Dir / "twice.slot", {Group("VWD", 0, table),
                                                             {QSerialize::TagWord("VAR"), 0, 1},
                                                             Group("VLC", 0, table)});
    QScope scope;
    scope.DefineGame("#a", 5);   // the file's replaces it
    QSerialize in;
    ASSERT_TRUE(in.Load(sgv, 0));
    ASSERT_TRUE(scope.LoadGameScope(in));
    ASSERT_TRUE(in.Load(slot, 0));
    scope.Load(in);
    EXPECT_FALSE(in.IsDamaged());
    for (const QScopeTable* loaded : {&scope.GameScope, &scope.WorldScope, &scope.LocalScope[0]}) {
        EXPECT_EQ(loaded->VarData.size(), 3 + filler.size());
        EXPECT_EQ(loaded->VarData.at(a).numbers, (QElements<QFixed>{2, 3}));
        EXPECT_EQ(loaded->VarData.at(c).numbers, QElements<QFixed>{9});
        ASSERT_EQ(loaded->VarData.at(b).strings.size(), 1u);
        EXPECT_EQ(loaded->VarData.at(b).strings[0], "y");
    }
    EXPECT_TRUE(m_Capture.Lines().empty());
}
