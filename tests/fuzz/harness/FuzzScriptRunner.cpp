// The script runner with its commands and call stack: the input is the script "run.qsn" of
// a scratch folder, which is the file layer's base folder (so the script may jump to and call
// itself by name). It runs for a bounded number of frames on a fake clock against recording
// layers (a text window on layer 0, busy every other frame) and players and a stand-in game
// core; then the runner and the variables are saved, loaded into a second runner and run for
// one more frame (for stacks of up to kLargestSavedStack entries: the serializer finds each
// group by a search through the store, so a save of the deepest stack, 65,536 entries, takes
// it seconds to load; a budget of the harness, not a fault).
#include <cstdint>
#include <string>

#include "../../script/runner/RecordingServices.h"
#include "../../support/IdleSystemCore.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/SystemCore.h"
#include "harness/FuzzSupport.h"
#include "platform/clock/FakeClock.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

namespace {

// Frames run per input: with the runner's per-frame ceiling this bounds the work of a script
// that never waits.
constexpr int kFrames = 6;
constexpr int kFrameMs = 50;
constexpr std::size_t kLargestSavedStack = 1024;

class QuietSystemCore : public CIdleSystemCore {
public:
    QuietSystemCore() : m_Previous(SetSystemCore(this)) {}
    ~QuietSystemCore() override { SetSystemCore(m_Previous); }
    void SetCaption(const std::string& text) override { SystemCaption = text; }
    void SetCursorFile(const std::string& name) override { CursorFileName = name; }

private:
    QSystemCore* m_Previous;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    static const bool based = [] {
        SetCurrentDirectoryPath(FuzzEngineFolder() + "\\");
        return true;
    }();
    (void)based;
    if (!WriteFuzzFile("run.qsn", {data, size}))
        return 0;

    FakeClock clock;
    ScopedClock useClock(clock);
    QuietSystemCore core;
    CCallLog log;
    CRecordingLayerBase layers(log);
    layers.m_Kinds = {{0, ILayerManagerLink::kKindTextWindow}, {1, ILayerManagerLink::kKindButtons}};
    CRecordingPlayer bgm("Bgm", log);
    CRecordingPlayer voice("Voice", log);
    CRecordingSoundEffects effects(log);
    const QScriptRunnerLinks links{&layers, &bgm, &voice, &effects, nullptr};
    SetFrameTime(kFrameMs);

    QScope scope;
    QScriptRunner runner(scope, links);
    runner.StartScript("run.qsn");
    for (int frame = 0; frame < kFrames; ++frame) {
        layers.m_Busy = frame % 2 == 0;
        bgm.m_Waiting = voice.m_Waiting = frame % 3 == 0;
        const bool running = runner.Run();
        log.m_Calls.clear();
        clock.Advance(kFrameMs);
        if (!running)
            break;
    }

    if (runner.GetCallStack().GetSize() > kLargestSavedStack) {
        SetFrameTime(0);
        return 0;
    }
    QSerialize serializer;
    runner.Save(serializer);
    scope.Save(serializer);
    QScope restoredScope;
    restoredScope.Load(serializer);
    QScriptRunner restored(restoredScope, links);
    restored.Load(serializer);
    restored.Run();
    SetFrameTime(0);
    return 0;
}
