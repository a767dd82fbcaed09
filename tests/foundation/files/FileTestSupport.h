#pragma once
// Fixture paths and the scratch-folder base of the file tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/HostPath.h"
#include "support/ScratchFolderTest.h"

// The engine path of a fixture file.
inline std::string Fixture(const std::string& name)
{
    std::string engine;
    EXPECT_TRUE(HostToEnginePath(std::string(QLS_TEST_FIXTURES) + "/" + name, engine));
    return engine;
}
