/*
 * SetUp makes a unique folder under the test binary folder, converts it to engine form and makes
 * that the base folder; TearDown restores the earlier base, then deletes the folder. Put, Get and
 * HostExists take paths relative to it.
 */
#pragma once
// A fresh host folder per test, set as the file layer's base folder while the test runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/paths/FilePaths.h"
#include "platform/fs/HostPath.h"

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = QLS_TEST_BINARY_DIR "/scratchXXXXXX";
        // mkdtemp fills in the XXXXXX in place, so pattern then names the created folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        // The trailing slash gives the engine form its closing separator, so names can be appended
        // directly.
        ASSERT_TRUE(HostToEnginePath(m_Dir + "/", m_EngineDir));
        m_PreviousBase = GetCurrentDirectoryPath();
        SetCurrentDirectoryPath(m_EngineDir);
    }
    void TearDown() override
    {
        SetCurrentDirectoryPath(m_PreviousBase);
        std::system(("rm -rf '" + m_Dir + "'").c_str());
    }

    void Put(const std::string& relative, const std::string& content)
    {
        std::ofstream(m_Dir + "/" + relative, std::ios::binary) << content;
    }
    std::string Get(const std::string& relative)
    {
        std::ifstream in(m_Dir + "/" + relative, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool HostExists(const std::string& relative) { return ::access((m_Dir + "/" + relative).c_str(), F_OK) == 0; }

    std::string m_Dir;        // host form
    std::string m_EngineDir;  // engine form, ending in "\"
    std::string m_PreviousBase;
};
