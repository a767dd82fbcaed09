#include "script/runner/QScriptCallStack.h"

#include <limits>
#include <string>
#include <unordered_map>

#include "foundation/debug/DebugReport.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/SystemCore.h"
#include "script/file/ScriptEntryState.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"

bool IsSameScriptName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    std::string lowerA(a);
    std::string lowerB(b);
    ToLowerDbcs(lowerA);
    ToLowerDbcs(lowerB);
    return lowerA == lowerB;
}

bool IsScriptFileThere(std::string_view name)
{
    if (!name.empty() && name.front() == ':')
        return ReadableProxyFiles().Find(name) >= 0;
    return QSystemCore::FileExists(std::string(name));
}

std::string MissingScriptReason(std::string_view name)
{
    return "スクリプト " + ShownFilePath(name) + " が見つかりません。";
}

QScriptFile* QScriptCallStack::FindEntry(std::string_view name, std::size_t count)
{
    for (std::size_t i = 0; i < count && i < m_Entries.size(); ++i)
        if (IsSameScriptName(m_Entries[i]->GetFileName(), name))
            return m_Entries[i].get();
    return nullptr;
}

void QScriptCallStack::Start(std::string_view name)
{
    if (m_Entries.empty()) {
        m_Entries.push_back(std::make_unique<QScriptFile>());
        const std::string_view file = name.empty() ? std::string_view(":Default.qsn") : name;
        ReportLoading(file);
        m_Entries.back()->Load(file, -1);
        return;
    }
    QScriptFile& top = *m_Entries.back();
    // A jump keeps the entry's fetches of this frame, so scripts that jump to files
    // without waiting still yield after 999 lines.
    const std::int32_t fetchCount = top.m_FetchCount;
    if (IsSameScriptName(top.GetFileName(), name)) {
        if (GetDebugOutputFlag())
            ReportDebugLine(">>> " + ShownFilePath(name) + " を初期化しています.");
        top.Rewind();
    } else {
        ReportLoading(name);
        if (QScriptFile* match = FindEntry(name, m_Entries.size() - 1))
            top.CopyFrom(*match, -1);
        else
            top.Load(name, -1);
    }
    top.m_FetchCount = fetchCount;
}

void QScriptCallStack::Call(std::string_view file, std::string_view label)
{
    if (GetDebugOutputFlag()) {
        const std::string fileText = ShownFilePath(file);
        const std::string labelText(label);
        ReportDebugLineF(">>> ファイル %s で定義された、サブルーチン %s を呼び出しています. ", fileText.c_str(),
                         labelText.c_str());
    }
    const std::size_t below = m_Entries.size();
    auto entry = std::make_unique<QScriptFile>();
    if (QScriptFile* match = FindEntry(file, below))
        entry->CopyFrom(*match, -1);
    else
        entry->Load(file, -1);
    entry->Goto(label);
    m_Entries.push_back(std::move(entry));
}

bool QScriptCallStack::Return()
{
    if (m_Entries.size() < 2) {
        ReportErrorF("サブルーチンを呼び出していないのに、サブルーチンから戻ろうとしています.");
        return false;
    }
    if (GetDebugOutputFlag())
        ReportDebugLine(">>> ファイル " + ShownFilePath(m_Entries.back()->GetFileName()) +
                        " で定義されたサブルーチンから復帰しています.");
    m_Entries.pop_back();
    return true;
}

void QScriptCallStack::Save(QSerialize& serializer)
{
    serializer.Start("SFL", 0);
    std::uint32_t size = static_cast<std::uint32_t>(m_Entries.size());
    serializer.Set(size, "ScriptFile_size");
    serializer.End();
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
        SaveScriptEntry(*m_Entries[i], serializer, static_cast<std::uint32_t>(i));
}

namespace {

std::uint32_t ReadEntryCount(QSerialize& serializer)
{
    serializer.Start("SFL", 0);
    std::uint32_t size = 0;
    serializer.Set(size, "ScriptFile_size");
    serializer.End();
    return size;
}

}  // namespace

void QScriptCallStack::CheckSaved(QSerialize& serializer)
{
    const std::uint32_t size = ReadEntryCount(serializer);
    // No call goes deeper: a longer stack was saved by no game (and would cost a script look-up
    // per entry).
    if (size > QScriptRunner::kMaxCallDepth) {
        serializer.MarkDamaged();
        return;
    }
    if (size == 0 && !serializer.IsDamaged()) {
        g_ErrorLog.Printf("Err. 実行中のスクリプトがありません.");
        serializer.MarkDamaged();
    }
    // Each script is read as the load will read it (its line count is what the saved line must
    // not pass), once however many entries name it.
    std::unordered_map<std::string, std::int32_t> lineCounts;   // by lower-cased name; -1 missing
    QSavedScriptEntry entry;
    for (std::uint32_t i = 0; i < size && ReadScriptEntry(serializer, i, entry); ++i) {
        std::string lower = entry.name;
        ToLowerDbcs(lower);
        auto [known, added] = lineCounts.try_emplace(lower, -1);
        if (added) {
            QScriptFile script;
            // A script cut short by the end of the play says nothing of the slot: it is not
            // judged (a refusal would show its box as the play ends).
            if (script.Load(entry.name, -1))
                known->second = script.IsCutShort() ? std::numeric_limits<std::int32_t>::max() : script.GetLineCount();
        }
        if (known->second < 0) {
            g_ErrorLog.Printf("Err. スクリプト %s が見つかりません.", entry.name.c_str());
            serializer.MarkDamaged(MissingScriptReason(entry.name));
        } else if (entry.execLine > known->second) {
            // The line after the last one is where a script ends; one past it was never saved.
            g_ErrorLog.Printf("Err. スクリプト %s に再開する行(%d)がありません.", entry.name.c_str(), entry.execLine);
            serializer.MarkDamaged("スクリプト " + ShownFilePath(entry.name) + " に再開する行がありません。");
        }
    }
}

void QScriptCallStack::Load(QSerialize& serializer)
{
    const std::uint32_t size = ReadEntryCount(serializer);
    m_Entries.clear();
    // Entries of one file share its parsed content, as calls made them: a deep stack is not
    // read from disk once per entry.
    std::unordered_map<std::string, const QScriptFile*> restored;   // by lower-cased name
    const auto lowered = [](std::string name) {
        ToLowerDbcs(name);
        return name;
    };
    const auto sameFile = [&](const std::string& name) -> const QScriptFile* {
        const auto found = restored.find(lowered(name));
        return found == restored.end() ? nullptr : found->second;
    };
    // A damaged count never makes more entries than the store has groups, nor than a call makes.
    for (std::uint32_t i = 0; i < size && i < QScriptRunner::kMaxCallDepth; ++i) {
        auto entry = std::make_unique<QScriptFile>();
        if (!RestoreScriptEntry(*entry, serializer, i, sameFile))
            break;
        restored.emplace(lowered(entry->GetFileName()), entry.get());
        m_Entries.push_back(std::move(entry));
    }
}
