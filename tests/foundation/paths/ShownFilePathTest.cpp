// Files named in messages: host spelling, "/" separators, the letters of the name on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/paths/ShownFilePath.h"
#include "support/ScratchFolderTest.h"

namespace {

class ShownFilePathTest : public ScratchFolderTest {};

// Each case traces one kind of name. A relative engine name in any letters, with "\\" or "/", is
// shown with the letters found on disk under the scratch folder. A file that is not there keeps
// the letters it was given. An absolute name under the folder shows its host path. A "Z:" name is
// shown from the root. A name starting with ":" and an empty name pass through unchanged.
TEST_F(ShownFilePathTest, GameFilesRelativeAsOnDiskOthersByTheirHostPath)
{
    std::filesystem::create_directory(m_Dir + "/First");
    Put("First/Game.qls", "$GSS = \"First\\Start.qsn\"\r\n");
    Put("First/Start.qsn", "@CED\r\n");
    struct Case {
        std::string engine;
        std::string shown;
    };
    const Case cases[] = {
        {"First/Game.QLS", "First/Game.qls"},
        {"first\\START.QSN", "First/Start.qsn"},
        {"First\\Missing.qsn", "First/Missing.qsn"},  // keeps its own spelling
        {m_EngineDir + "FIRST\\game.qls", m_Dir + "/First/Game.qls"},
        {"Z:\\nowhere\\Saves.S02", "/nowhere/Saves.S02"},
        {":TwoSel.qdg", ":TwoSel.qdg"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownFilePath(c.engine), c.shown) << c.engine;
}

} // namespace
