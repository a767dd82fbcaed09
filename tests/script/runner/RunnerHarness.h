#pragma once
// A runner over the recording services, a recording game core and the script variables,
// with scripts written as in-memory ":" files.
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "RecordingServices.h"
#include "support/FakeSystemCore.h"
#include "foundation/services/FrameTime.h"
#include "platform/fs/HostPath.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

class CRunnerHarness {
public:
    CRunnerHarness()
        : m_Layers(m_Log), m_Bgm("Bgm", m_Log), m_Voice("Voice", m_Log), m_SoundEffects(m_Log),
          m_Runner(m_Scope, QScriptRunnerLinks{&m_Layers, &m_Bgm, &m_Voice, &m_SoundEffects, nullptr})
    {
        SetFrameTime(20);
    }
    ~CRunnerHarness() { SetFrameTime(0); }

    // Writes (or rewrites) the in-memory file name with these lines.
    static void WriteScript(std::string_view name, std::initializer_list<std::string_view> lines)
    {
        const std::int32_t index = g_ProxyFiles.AddFile(name);
        for (std::string_view line : lines)
            g_ProxyFiles.AppendLine(index, line);
    }
    // Writes a script file (CR LF lines) into a fresh folder of its own and returns its
    // engine path, for jumps, whose ":" targets are labels.
    static std::string WriteHostScript(const char* fileName, std::initializer_list<std::string_view> lines)
    {
        std::string folder = QLS_TEST_BINARY_DIR "/runnerXXXXXX";
        if (!mkdtemp(folder.data()))
            return {};
        std::ofstream out(folder + "/" + fileName, std::ios::binary);
        for (std::string_view line : lines)
            out << line << "\r\n";
        std::string engine;
        HostToEnginePath(folder + "/" + fileName, engine);
        return engine;
    }
    // Writes ":test.qsn" and starts it on an empty stack (a restart of the running file
    // would keep its old content).
    void Start(std::initializer_list<std::string_view> lines)
    {
        WriteScript(":test.qsn", lines);
        m_Runner.ClearStack();
        m_Runner.StartScript(":test.qsn");
    }

    QFixed Number(std::string_view name, std::int64_t index = 0)
    {
        return m_Scope.GetNumber(QValue{index * kFixedOne, std::string(name)});
    }
    std::string String(std::string_view name, std::int64_t index = 0)
    {
        return m_Scope.GetString(QValue{index * kFixedOne, std::string(name)});
    }

    CCallLog m_Log;
    CFakeSystemCore m_Core;
    QScope m_Scope;
    CRecordingLayerBase m_Layers;
    CRecordingPlayer m_Bgm;
    CRecordingPlayer m_Voice;
    CRecordingSoundEffects m_SoundEffects;
    QScriptRunner m_Runner;
};
