#pragma once
// Engine paths (drive-like root, "\" separators) of host test files.
#include <string>

#include "platform/fs/HostPath.h"

inline std::string EnginePathOf(const std::string& hostPath)
{
    std::string engine;
    HostToEnginePath(hostPath, engine);
    return engine;
}

inline std::string FixtureName(const char* name)
{
    return EnginePathOf(std::string(QLS_TEST_FIXTURES) + "/" + name);
}
