// No value from a script or a definition overflows: every command of the signature table and
// every "#" key of every definition kind, with 0, -1, the ends of an int and one past its top in
// each numeric position, played by the game system under the sanitizers (a report ends the
// child that plays the game, which then fails with the report).
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/extremes/ExtremeGames.h"
#include "script/compiler/QCommandTable.h"

namespace {

void ExpectEveryGamePlaysThrough(const std::vector<CExtremeGame>& games)
{
    const std::vector<CExtremeOutcome> outcomes = PlayExtremeGames(games, 20000);
    for (std::size_t i = 0; i < games.size(); ++i)
        EXPECT_TRUE(outcomes[i].passed) << games[i].name << ": " << outcomes[i].report;
}

TEST(ValueExtremesTest, EveryCommandOfTheSignatureTableIsSwept)
{
    std::set<std::string> played;
    const std::regex command("@[A-Z]{3}");
    for (auto make : {ScriptCommandGames, CellAnimationGames}) {
        for (const CExtremeGame& game : make()) {
            std::string text = JoinLines(game.script) + JoinLines(game.project);
            for (const auto& [name, bytes] : game.files)
                if (name.rfind("x.", 0) == 0)
                    text += bytes;
            for (std::sregex_iterator it(text.begin(), text.end(), command), end; it != end; ++it)
                played.insert(it->str());
        }
    }
    std::vector<std::string> missing;
    for (const QCommandRow& row : CommandRows()) {
        const std::string name(row.entry.substr(0, 4));
        // A line of these compiles and runs nothing.
        if (row.server != QCommandServer::None && !played.contains(name))
            missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(ValueExtremesTest, ScriptCommands) { ExpectEveryGamePlaysThrough(ScriptCommandGames()); }

TEST(ValueExtremesTest, CellAnimationCommands) { ExpectEveryGamePlaysThrough(CellAnimationGames()); }

TEST(ValueExtremesTest, DefinitionKeys) { ExpectEveryGamePlaysThrough(DefinitionKeyGames()); }

TEST(ValueExtremesTest, FilesReadAtStart) { ExpectEveryGamePlaysThrough(StartFileGames()); }

} // namespace
