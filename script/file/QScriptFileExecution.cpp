/*
 * Saves and restores a call-stack entry as an "SCF" group holding its file name, next line and
 * three value lists, and steps the entry through its lines. Restore first reads the group into a
 * QSavedScriptEntry. It then rebuilds the content by sharing a matching entry's block or by
 * loading the file anew, and only after that puts the lists back. NextLine hands out one line per
 * call and marks it in the current read-line record.
 */
#include "script/file/ScriptEntryState.h"

#include <string>
#include <vector>

#include "foundation/serialize/QSerialize.h"
#include "script/file/QScriptFile.h"
#include "script/passed/QPassedLine.h"

void SaveScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position)
{
    serializer.Start("SCF", position);
    std::string name = entry.GetFileName();
    serializer.Set(name, "m_FileName");
    serializer.Set(entry.m_ExecLine, "m_ExecLine");
    serializer.Set(&entry.Argument, "Argument");
    serializer.Set(&entry.SubCallArg, "SubCallArg");
    serializer.Set(&entry.SubCallRet, "SubCallRet");
    serializer.End();
}

bool ReadScriptEntry(QSerialize& serializer, std::uint32_t position, QSavedScriptEntry& saved)
{
    // Script names come from lines that never hold a zero byte, so a name still equal
    // to this after the read means the group was missing.
    const std::string kMissing(1, '\0');
    saved = QSavedScriptEntry{};
    saved.name = kMissing;
    serializer.Start("SCF", position);
    serializer.Set(saved.name, "m_FileName");
    serializer.Set(saved.execLine, "m_ExecLine");
    serializer.Set(&saved.argument, "Argument");
    serializer.Set(&saved.subCallArg, "SubCallArg");
    serializer.Set(&saved.subCallRet, "SubCallRet");
    serializer.End();
    return saved.name != kMissing;
}

bool RestoreScriptEntry(QScriptFile& entry, QSerialize& serializer, std::uint32_t position,
                        const std::function<const QScriptFile*(const std::string& name)>& sameFile)
{
    QSavedScriptEntry saved;
    if (!ReadScriptEntry(serializer, position, saved)) {
        // A missing group leaves the entry empty rather than keeping its old file.
        entry.Clear();
        return false;
    }
    // Loading clears the entry, so the lists go back only after it.
    if (const QScriptFile* match = sameFile ? sameFile(saved.name) : nullptr)
        entry.CopyFrom(*match, saved.execLine);
    else
        entry.Load(saved.name, saved.execLine);
    entry.Argument = std::move(saved.argument);
    entry.SubCallArg = std::move(saved.subCallArg);
    entry.SubCallRet = std::move(saved.subCallRet);
    return true;
}

void QScriptFile::Save(QSerialize& serializer, std::uint32_t position)
{
    SaveScriptEntry(*this, serializer, position);
}

void QScriptFile::Restore(QSerialize& serializer, std::uint32_t position)
{
    RestoreScriptEntry(*this, serializer, position);
}

bool QScriptFile::NextLine(std::int32_t& id, std::int32_t& lineIndex, bool& passed)
{
    Argument.clear();
    ++m_FetchCount;
    // The thousandth call since the count was last zeroed returns no line and zeroes the count,
    // and a stop does the same, so the caller gets control back at least once every thousand
    // calls. The stop flag lasts one call.
    if (m_IsEnd || m_IsStop || m_FetchCount >= 1000) {
        m_IsStop = false;
        m_FetchCount = 0;
        return false;
    }
    // The unsigned compare also sends a negative m_ExecLine to the end.
    if (static_cast<std::uint32_t>(m_ExecLine) >= static_cast<std::uint32_t>(GetLineCount())) {
        m_IsEnd = true;
        return false;
    }
    lineIndex = m_ExecLine;
    id = GetCommandId(m_ExecLine);
    passed = false;
    if (m_PassedIndex >= 0) {
        if (QPassedLine* record = QPassedLine::GetCurrent()) {
            // The record is asked before it is set, so passed tells whether the line had been read
            // before this fetch.
            passed = record->IsPassed(m_PassedIndex, m_ExecLine);
            record->SetPassed(m_PassedIndex, m_ExecLine);
        }
    }
    ++m_ExecLine;
    return true;
}
