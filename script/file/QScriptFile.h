#pragma once
// The reader of every definition and script file, and one entry of the script
// runner's call stack. Load parses the file into keys, labels and compiled lines
// (an immutable block that copies of the entry share); the typed getters read
// the definition keys; the execution members are the runner's.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/services/EndAskGate.h"
#include "foundation/types/QValue.h"
#include "script/file/QScriptContent.h"

class QScope;
class QSerialize;

class QScriptFile {
public:
    QScriptFile();

    // Clears, then reads and parses the file (':' names are in-memory files). False
    // only when the file cannot be opened (a read stopped for the end is cut short instead).
    // startLine >= 0 becomes the cursor (the script ends at once when it is not below the
    // line count); negative keeps 0.
    // A line longer than 99,998 bytes ends the reading, with an error naming its file
    // and line.
    bool Load(std::string_view name, std::int32_t startLine);
    // The last Load stopped before the file's end because the play is ending
    // (QSystemCore::IsEndAsked, asked every 256 lines; or the thread's end, asked while a file
    // of more than a block is read, which leaves no line at all): what the file holds is not
    // known.
    bool IsCutShort() const { return Content().m_CutShort; }
    void Clear();

    // The four-byte key of a text: its first four bytes, little-endian, 0-padded.
    static std::uint32_t MakeKey(std::string_view text);

    // True when the file gave at least one "#" or "$" definition key.
    bool HasDefinitions() const;

    // Lines and labels.
    std::int32_t GetLineCount() const;
    // -1 label, 0 text, above 0 command number; -2 out of range.
    std::int32_t GetCommandId(std::int32_t i) const;
    // 1-based source line number; -2 out of range.
    std::int32_t GetSourceLine(std::int32_t i) const;
    // The line's source text; i must be a valid index.
    const std::string& GetLineText(std::int32_t i) const;
    // The compiled line; i must be a valid index.
    const QParsedLine& GetLine(std::int32_t i) const;
    // Evaluates the arguments of line i into Argument.
    void EvaluateArguments(std::int32_t i, QScope& scope);
    // Empty text: 0. Else the label's line index (colon included: ":AB"), -1 when absent.
    std::int32_t FindLabel(std::string_view label) const;
    // m_ExecLine = FindLabel(label), returned.
    std::int32_t Goto(std::string_view label);
    // Label ":0".. ":999" for 0-999, ":A00".. ":Z99" for 1000-3599; -1 otherwise or absent.
    std::int32_t FindNumberLabel(std::int32_t n) const;
    std::string GetFileName() const { return Content().m_FileName; }
    std::string GetFolder() const { return Content().m_Folder; }

    // Definition getters. SelectKey restarts the key's values from the first. Whether the play is
    // ending (QSystemCore::IsEndAsked) is asked every kValuesPerEndAsk reads, and a yes reads as
    // the key's end: a reader of a huge file stops where it is. GetNumbers and GetStrings ask
    // before a line, never inside one.
    static constexpr std::uint32_t kValuesPerEndAsk = 256;
    void SelectKey(std::string_view key);
    bool NextNumber(QFixed& out, QFixed defaultValue);
    bool NextString(std::string& out, std::string_view defaultValue);
    bool GetNumber(std::string_view key, QFixed& out, QFixed defaultValue);
    bool GetString(std::string_view key, std::string& out, std::string_view defaultValue);
    // Exactly n values of the selected key into out[0..n-1]: 0 all read (also n <= 0),
    // 1 none exists (out[0] = 0), -1 some but too few (the failing element 0, and one
    // engine-log line). Values beyond n stay for the next call.
    std::int32_t GetNumbers(QFixed* out, std::int32_t n);
    std::int32_t GetStrings(std::string* out, std::int32_t n);

    // Execution state back to the first line, the parsed content kept.
    void Rewind();
    // Rewind, then share the source's parsed content and read-line index; line >= 0
    // becomes the cursor (the script ends when it is not below the line count).
    void CopyFrom(const QScriptFile& source, std::int32_t line);
    // Defined by the script runner.
    bool NextLine(std::int32_t& id, std::int32_t& lineIndex, bool& passed);
    void Save(QSerialize& serializer, std::uint32_t position);
    void Restore(QSerialize& serializer, std::uint32_t position);

    // Execution state, driven by the script runner.
    std::vector<QValue> Argument;     // evaluated arguments of the running command
    std::vector<QValue> SubCallArg;   // values the sub-routine was called with
    std::vector<QValue> SubCallRet;   // values the last sub-routine returned
    std::int32_t m_ExecLine = 0;      // index into the lines of the next line to run
    std::int32_t m_PassedIndex = -1;  // index in the read-line record, -1 untracked
    bool m_IsEnd = false;
    bool m_IsStop = false;
    std::int32_t m_FetchCount = 0;

private:
    const QScriptContent& Content() const;
    void ApplyStartLine(std::int32_t line);
    template <typename T>
    std::int32_t ReadSelected(T* out, std::int32_t n, bool (QScriptFile::*take)(T&));
    // The next value of the selected key; false, out untouched, when there is none.
    bool TakeNumber(QFixed& out);
    bool TakeString(std::string& out);

    std::shared_ptr<const QScriptContent> m_Content;
    const QDefinitionValues* m_Selected;   // never null: a record of m_Content or the empty one
    std::uint32_t m_SelectedKey = 0;
    std::int32_t m_Cursor = 0;             // next value of m_Selected
    CEndAskGate m_EndAsk{kValuesPerEndAsk};
};

// Tests: the next line too long for the reader is the run's first again (Load reports such a
// line, which ends the reading of its file, on the terminal once a run).
void ResetLongLineReportForTest();
