#pragma once
// The script runner's call stack: entry 0 is the bottom, the last entry the running
// script. Entries of the same file share its parsed content (QScriptFile::CopyFrom).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/file/QScriptFile.h"

class QSerialize;

class QScriptCallStack {
public:
    // The running script; null while the stack is empty.
    QScriptFile* Top() { return m_Entries.empty() ? nullptr : m_Entries.back().get(); }
    std::size_t GetSize() const { return m_Entries.size(); }
    QScriptFile& GetEntry(std::size_t i) { return *m_Entries[i]; }

    // Replaces the running script (the entries below it stay); on an empty stack pushes
    // the first entry (an empty name starts ":Default.qsn").
    void Start(std::string_view name);
    // Pushes an entry of file at label (empty: line 0).
    void Call(std::string_view file, std::string_view label);
    // Drops the top entry; false (an error report, nothing changed) without a caller.
    bool Return();
    void Clear() { m_Entries.clear(); }

    // Group "SFL" with the entry count, then one "SCF" group per entry (id = position).
    void Save(QSerialize& serializer);
    // Replaces every entry; stops at the first "SCF" group the store lacks.
    void Load(QSerialize& serializer);
    // Reads the same groups into fresh records and reads each script they name (':' names from
    // ReadableProxyFiles): no entry at all, an entry whose script cannot be read or whose line
    // lies past the script's end (the end itself is where a finished script stands) marks the
    // store damaged, since resuming it would end the game.
    static void CheckSaved(QSerialize& serializer);

private:
    // The lowest of the first `count` entries whose file is name (case-insensitive).
    QScriptFile* FindEntry(std::string_view name, std::size_t count);

    std::vector<std::unique_ptr<QScriptFile>> m_Entries;
};

// Whether two script names are one file: byte equal after the double-byte-aware
// lower-casing (a trail byte that looks like a capital stays as it is).
bool IsSameScriptName(std::string_view a, std::string_view b);

// Whether a script of that name can be loaded: found by the file layer (on disk or in a pack
// archive), or for a name beginning with ':' among the in-memory files (ReadableProxyFiles: while
// a save slot is checked, the ones its load would leave).
bool IsScriptFileThere(std::string_view name);
// The line for the player's box of a slot refused for that script: "スクリプト <name> が見つかりません。".
std::string MissingScriptReason(std::string_view name);
