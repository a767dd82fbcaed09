#include "script/runner/QScriptRunner.h"

#include <atomic>

#include "foundation/debug/DebugReport.h"
#include "foundation/input/InputState.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/SystemCore.h"
#include "script/compiler/CompileReports.h"
#include "script/links/LayerManagerLink.h"
#include "script/links/MusicPlayerLink.h"
#include "script/scope/QScope.h"

QScriptRunner::QScriptRunner(QScope& scope, const QScriptRunnerLinks& links) : m_Scope(scope), m_Links(links)
{
    InitCommandTable();
}

QScriptRunner::~QScriptRunner() { ClearStack(); }

void QScriptRunner::InitCommandTable()
{
    m_CommandTable.assign(kCommandCount, nullptr);
    for (const QCommandRow& row : CommandRows())
        if (row.handler)
            m_CommandTable[static_cast<std::size_t>(row.Number())] = row.handler;
}

bool QScriptRunner::Run()
{
    if (m_IsLayerWait) {
        if (m_Links.layers && m_Links.layers->IsBusy())
            return true;
        m_IsLayerWait = false;
    }
    if (m_IsMusicWait) {
        if (m_Links.bgm && m_Links.bgm->IsWaiting())
            return true;
        m_IsMusicWait = false;
    }
    if (m_IsVoiceWait) {
        if (m_Links.voice && m_Links.voice->IsWaiting())
            return true;
        m_IsVoiceWait = false;
    }
    if (CheckWait())
        return true;

    std::int32_t id = 0;
    std::int32_t lineIndex = 0;
    bool passed = false;
    // Every line is fetched from whatever entry is the top at that moment. Each entry
    // yields after 999 lines; the ceiling bounds the frame when calls keep adding entries.
    std::int32_t fetched = 0;
    // Once the play is ending (a line's load or open was cut short by it) no further line runs:
    // the play ends with this frame.
    QSystemCore* core = GetSystemCore();
    for (QScriptFile* top = m_CallStack.Top();
         top && fetched < kFrameFetchCeiling && !(core && core->IsEndAsked()) && top->NextLine(id, lineIndex, passed);
         top = m_CallStack.Top()) {
        ++fetched;
        if (GetDebugOutputFlag())
            ReportScriptLine(top->GetSourceLine(lineIndex), top->GetLineText(lineIndex));
        if (id > 0) {
            const auto slot = static_cast<std::size_t>(id);
            const Handler handler = slot < m_CommandTable.size() ? m_CommandTable[slot] : nullptr;
            // Commands without a handler are passed over, arguments unevaluated.
            if (!handler)
                continue;
            top->EvaluateArguments(lineIndex, m_Scope);
            m_RunningLine = lineIndex;
            (this->*handler)();
            m_RunningLine = -1;
        } else if (id == 0) {
            ShowTextLine(top->GetLineText(lineIndex), passed);
        }
    }
    const QScriptFile* top = m_CallStack.Top();
    return top && !top->m_IsEnd;
}

void QScriptRunner::ShowTextLine(const std::string& text, bool passed)
{
    const int n = m_Links.layers ? m_Links.layers->FindLayerByKind(ILayerManagerLink::kKindTextWindow) : -1;
    ILayerLink* layer = n >= 0 ? m_Links.layers->GetLayer(n) : nullptr;
    if (!layer) {
        // A game without a message window loses its text lines: the first one is told even
        // with the debug window closed, and on the terminal.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            ReportErrorAlsoOnTerminal("文字を表示できるレイヤーが無いのに文字を表示しようとしています: " + text +
                                      " (メッセージウィンドウの .qtx ファイルをレイヤーに読み込んでください)");
        ReportWarning("文字を表示できるレイヤーが無いのに文字を表示しようとしています.");
        return;
    }
    layer->GetActiveContent().ShowText(text, passed);
    layer->GetShownContent().EnableInput();
    m_IsLayerWait = true;
    Top().m_IsStop = true;
}

bool QScriptRunner::CheckWait()
{
    if (!m_IsClickWait && m_WaitTime <= 0)
        return false;
    const bool timed = m_WaitTime > 0;
    if (timed)
        m_WaitTime -= GetFrameTime();
    const bool decided = m_Links.input && m_Links.input->IsDecidePushed();
    if (m_IsClickWait && timed) {
        if (!decided && m_WaitTime > 0)
            return true;
        if (QSystemCore* core = GetSystemCore())
            core->LastSelect = decided ? 1 : 0;
    } else if (m_IsClickWait) {
        if (!decided)
            return true;
    } else if (m_WaitTime > 0) {
        return true;
    }
    m_WaitTime = 0;
    m_IsClickWait = false;
    return false;
}

void QScriptRunner::StartScript(std::string_view name)
{
    m_Scope.ClearLocal();
    m_CallStack.Start(name);
}

static_assert(QScriptRunner::kMaxCallDepth <= QScope::kMaxLocalScopes, "a call's local scope must be loadable");

void QScriptRunner::CallSub(std::string_view file, std::string_view label, std::vector<QValue> values)
{
    if (m_CallStack.GetSize() >= kMaxCallDepth) {
        // A call that never returns would grow without end: the script ends as "@CED" ends it.
        QScriptFile* top = m_CallStack.Top();
        ReportCompileError("サブルーチンの呼び出しが深すぎます.",
                           top && m_RunningLine >= 0 ? &top->GetLine(m_RunningLine) : nullptr);
        if (top)
            top->m_IsEnd = true;
        return;
    }
    m_Scope.PushLocal();
    m_CallStack.Call(file, label);
    m_CallStack.Top()->SubCallArg = std::move(values);
}

void QScriptRunner::ReturnSub(std::vector<QValue> values)
{
    if (!m_CallStack.Return())
        return;
    m_Scope.PopLocal();
    m_CallStack.Top()->SubCallRet = std::move(values);
}

void QScriptRunner::ClearStack()
{
    m_CallStack.Clear();
    m_Scope.ResetLocals();
}

namespace {

// The members of group "QSN", in their order.
void ExchangeDataFileState(QSerialize& serializer, std::string& name, std::int32_t& array, std::int32_t& count)
{
    serializer.Start("QSN", 0);
    serializer.Set(name, "QdtFName");
    serializer.Set(array, "QdtCallNum");
    serializer.Set(count, "QdtCnt");
    serializer.End();
}

}  // namespace

void QScriptRunner::CheckSaved(QSerialize& serializer) const
{
    std::string name;
    std::int32_t array = -1, count = 0;
    ExchangeDataFileState(serializer, name, array, count);
    QScriptCallStack::CheckSaved(serializer);
}

void QScriptRunner::Exchange(QSerialize& serializer)
{
    if (serializer.GetSaveMode()) {
        ExchangeDataFileState(serializer, QdtFName, QdtCallNum, QdtCnt);
        m_CallStack.Save(serializer);
        return;
    }
    // A store without the group leaves no data file selected.
    QdtFName.clear();
    QdtCallNum = -1;
    QdtCnt = 0;
    ExchangeDataFileState(serializer, QdtFName, QdtCallNum, QdtCnt);
    m_CallStack.Load(serializer);
    if (!QdtFName.empty()) {
        // Read past the values "@FDN" had taken; an exhausted array ends the skipping.
        m_DataFile.Select(QdtFName, QdtCallNum);
        for (std::int32_t i = 0; i < QdtCnt; ++i) {
            bool more = false;
            if (QdtCallNum >= 5) {
                std::string text;
                more = m_DataFile.NextString(text);
            } else {
                QFixed value = 0;
                more = m_DataFile.NextNumber(value);
            }
            if (!more)
                break;
        }
    }
    m_WaitTime = 0;
    m_IsClickWait = false;
    m_IsLayerWait = false;
    m_IsMusicWait = false;
    m_IsVoiceWait = false;
}
