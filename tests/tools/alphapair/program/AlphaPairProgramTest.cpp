// AlphaPair on a display: Ctrl-C or SIGTERM while a failure box waits ends the job there; the
// pictures left get no boxes of their own that would wait for an answer again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program/XvfbSession.h"
#include "support/TempFolder.h"
#include "tools/ToolFailureBox.h"

namespace {

TEST(AlphaPairProgram, SigtermWhileAFailureBoxWaitsEndsTheJob)
{
    CXvfbSession session;
    std::string reason;
    ASSERT_TRUE(session.Start(reason)) << reason;
    CTempFolder folder;
    // A 1 x 1 picture of 24 bits.
    const std::string bmp("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
                          "\0\0\0\0\x04\0\0\0\x13\x0B\0\0\x13\x0B\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0", 58);
    folder.Write("pairb.bmp", bmp);
    folder.Write("pairw.bmp", bmp);
    // A name without the b/w letter fails with a box; a good pair, another failure follow.
    ASSERT_NO_FATAL_FAILURE(
        ExpectSigtermEndsTheToolAtItsFailureBox(QLS_ALPHAPAIR_PATH, session, folder, {"one.bmp", "pairb.bmp", "two.bmp"}));
    EXPECT_FALSE(std::filesystem::exists(folder.Host("pair.QGA"))) << "the job went on after the signal";
}

}  // namespace
