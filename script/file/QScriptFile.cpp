/*
 * Implements the reading side of QScriptFile over a shared QScriptContent that stays unchanged:
 * lines, labels and definition records are looked up in it. The cursor state (m_Selected, m_Cursor
 * and the execution fields) belongs to each entry. Clear and CopyFrom swap the block and call
 * Rewind, which points m_Selected back at the empty record so it does not refer into a block the
 * entry no longer holds. Definition reads go through SelectKey and then the Next, Get or plural
 * getters, each polling the end-ask gate before it takes a value.
 */
#include "script/file/QScriptFile.h"

#include <cstdio>

#include "foundation/log/ErrorLog.h"
#include "script/compiler/Evaluator.h"

namespace {

const std::shared_ptr<const QScriptContent>& EmptyContent()
{
    // One shared empty block serves every default-constructed or cleared entry.
    static const std::shared_ptr<const QScriptContent> empty = std::make_shared<QScriptContent>();
    return empty;
}

// The record an absent key reads: always empty.
const QDefinitionValues kNoValues;

bool ValidIndex(std::int32_t i, std::size_t count)
{
    // A negative i becomes a huge unsigned value, so one compare rejects both ends: -1 and count
    // both fail.
    return static_cast<std::uint32_t>(i) < count;
}

}  // namespace

QScriptFile::QScriptFile() : m_Content(EmptyContent()), m_Selected(&kNoValues) {}

const QScriptContent& QScriptFile::Content() const
{
    // A moved-from entry has no block; it reads as an empty file.
    return m_Content ? *m_Content : *EmptyContent();
}

std::uint32_t QScriptFile::MakeKey(std::string_view text)
{
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return key;
}

void QScriptFile::Clear()
{
    m_Content = EmptyContent();
    Rewind();
    m_PassedIndex = -1;
}

void QScriptFile::Rewind()
{
    m_ExecLine = 0;
    m_IsEnd = false;
    m_IsStop = false;
    m_FetchCount = 0;
    m_Selected = &kNoValues;
    m_SelectedKey = 0;
    m_Cursor = 0;
    Argument.clear();
    SubCallArg.clear();
    SubCallRet.clear();
}

void QScriptFile::ApplyStartLine(std::int32_t line)
{
    if (line < 0)
        return;
    m_ExecLine = line;
    if (line >= GetLineCount())
        m_IsEnd = true;
}

void QScriptFile::CopyFrom(const QScriptFile& source, std::int32_t line)
{
    Rewind();
    m_Content = source.m_Content ? source.m_Content : EmptyContent();
    m_PassedIndex = source.m_PassedIndex;
    ApplyStartLine(line);
}

bool QScriptFile::HasDefinitions() const
{
    return !Content().m_Definitions.empty();
}

std::int32_t QScriptFile::GetLineCount() const
{
    return static_cast<std::int32_t>(Content().m_Lines.size());
}

std::int32_t QScriptFile::GetCommandId(std::int32_t i) const
{
    const auto& lines = Content().m_Lines;
    return ValidIndex(i, lines.size()) ? lines[static_cast<std::size_t>(i)].m_Id : -2;
}

std::int32_t QScriptFile::GetSourceLine(std::int32_t i) const
{
    const auto& lines = Content().m_Lines;
    return ValidIndex(i, lines.size()) ? lines[static_cast<std::size_t>(i)].m_Line : -2;
}

const std::string& QScriptFile::GetLineText(std::int32_t i) const
{
    return Content().m_Lines[static_cast<std::size_t>(i)].m_Text;
}

const QParsedLine& QScriptFile::GetLine(std::int32_t i) const
{
    return Content().m_Lines[static_cast<std::size_t>(i)];
}

void QScriptFile::EvaluateArguments(std::int32_t i, QScope& scope)
{
    EvaluateLineArguments(GetLine(i), scope, Argument);
}

std::int32_t QScriptFile::FindLabel(std::string_view label) const
{
    if (label.empty())
        return 0;
    const auto& labels = Content().m_Labels;
    const auto found = labels.find(MakeKey(label));
    return found == labels.end() ? -1 : found->second;
}

std::int32_t QScriptFile::Goto(std::string_view label)
{
    m_ExecLine = FindLabel(label);
    return m_ExecLine;
}

std::int32_t QScriptFile::FindNumberLabel(std::int32_t n) const
{
    if (n < 0 || n > 3599)
        return -1;
    char text[8];
    if (n < 1000) {
        std::snprintf(text, sizeof text, ":%d", static_cast<int>(n));
    } else {
        text[0] = ':';
        // Example: 1234 gives 'A'+2 = 'C' followed by "34", so ":C34"; 3599 gives ":Z99".
        text[1] = static_cast<char>('A' + (n - 1000) / 100);
        text[2] = static_cast<char>('0' + n % 100 / 10);
        text[3] = static_cast<char>('0' + n % 10);
        text[4] = '\0';
    }
    const auto& labels = Content().m_Labels;
    const auto found = labels.find(MakeKey(text));
    return found == labels.end() ? -1 : found->second;
}

void QScriptFile::SelectKey(std::string_view key)
{
    m_SelectedKey = MakeKey(key);
    const auto& definitions = Content().m_Definitions;
    const auto found = definitions.find(m_SelectedKey);
    // An absent key selects the shared empty record, so later reads simply find nothing.
    m_Selected = found == definitions.end() ? &kNoValues : &found->second;
    m_Cursor = 0;
}

bool QScriptFile::TakeNumber(QFixed& out)
{
    if (static_cast<std::size_t>(m_Cursor) >= m_Selected->m_Numbers.size())
        return false;
    out = m_Selected->m_Numbers[static_cast<std::size_t>(m_Cursor++)];
    return true;
}

bool QScriptFile::TakeString(std::string& out)
{
    if (static_cast<std::size_t>(m_Cursor) >= m_Selected->m_Strings.size())
        return false;
    out = m_Selected->m_Strings[static_cast<std::size_t>(m_Cursor++)];
    return true;
}

bool QScriptFile::NextNumber(QFixed& out, QFixed defaultValue)
{
    // The gate is polled before the take, so every ask, even on an exhausted key, counts toward
    // the next end check. When the gate answers yes, the default is written.
    if (!m_EndAsk.IsEndAsked() && TakeNumber(out))
        return true;
    out = defaultValue;
    return false;
}

bool QScriptFile::NextString(std::string& out, std::string_view defaultValue)
{
    if (!m_EndAsk.IsEndAsked() && TakeString(out))
        return true;
    out = defaultValue;
    return false;
}

bool QScriptFile::GetNumber(std::string_view key, QFixed& out, QFixed defaultValue)
{
    SelectKey(key);
    return NextNumber(out, defaultValue);
}

bool QScriptFile::GetString(std::string_view key, std::string& out, std::string_view defaultValue)
{
    SelectKey(key);
    return NextString(out, defaultValue);
}

template <typename T>
std::int32_t QScriptFile::ReadSelected(T* out, std::int32_t n, bool (QScriptFile::*take)(T&))
{
    // Asked before a line, never inside one: a line is read whole or not at all.
    const bool ending = n > 0 && m_EndAsk.IsEndAsked();
    for (std::int32_t i = 0; i < n; ++i) {
        if (!ending && (this->*take)(out[i]))
            continue;
        // Only the failing element is zeroed, and later ones keep what they held. A failure at
        // element 0, including any read during an ending, returns 1 without a log line.
        out[i] = T{};
        if (i == 0)
            return 1;
        char key[5] = {};
        // The key text is rebuilt from its four bytes. key[4] stays 0, and a shorter key ends at
        // its first 0 byte.
        for (int b = 0; b < 4; ++b)
            key[b] = static_cast<char>((m_SelectedKey >> (8 * b)) & 0xFF);
        g_ErrorLog.Write(Content().m_FileName + " の定義行 " + key + " の引数の個数が不正.");
        return -1;
    }
    return 0;
}

std::int32_t QScriptFile::GetNumbers(QFixed* out, std::int32_t n)
{
    return ReadSelected(out, n, &QScriptFile::TakeNumber);
}

std::int32_t QScriptFile::GetStrings(std::string* out, std::int32_t n)
{
    return ReadSelected(out, n, &QScriptFile::TakeString);
}
