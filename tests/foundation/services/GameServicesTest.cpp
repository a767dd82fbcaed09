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

    // A member of the folder's pack archive counts too ("quorpack": one 40-byte entry).
    std::string archive = std::string("quorpack") + std::string("\1\0\0\0", 4);
    std::string name(32, '\0');
    name.replace(0, 7, "003.ogg");
    archive += name + std::string("\x34\0\0\0\4\0\0\0", 8) + "OggS";
    folder.Write("Packed.dat", archive);
    EXPECT_TRUE(QSystemCore::FileExists(folder.Engine("Packed") + "\\003.ogg"));
    EXPECT_FALSE(QSystemCore::FileExists(folder.Engine("Packed") + "\\004.ogg"));
}

} // namespace
