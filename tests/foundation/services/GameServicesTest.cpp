// What the game subsystems ask of the game core's services without the game core.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/services/SystemCore.h"
#include "support/TempFolder.h"

namespace {

TEST(SystemCoreFiles, FileExistsAsTheFileLayerFindsIt)
{
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("Track"));
    folder.Write("Track/001.ogg", "OggS");
    EXPECT_TRUE(QSystemCore::FileExists(folder.Engine("track") + "\\001.OGG"));
    EXPECT_FALSE(QSystemCore::FileExists(folder.Engine("Track") + "\\002.ogg"));
    EXPECT_FALSE(QSystemCore::FileExists(folder.Engine("Track")));  // a folder is not a file
    EXPECT_FALSE(QSystemCore::FileExists(""));
}

} // namespace
