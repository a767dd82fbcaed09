#include "script/scope/QScopeTable.h"

#include <algorithm>
#include <string>

#include "foundation/debug/DebugReport.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "script/scope/VariableKey.h"
#include "script/value/StringBound.h"

namespace {

void ReportSubscript(std::string_view name)
{
    ReportError("変数(" + std::string(name) + ") の添え字が宣言された範囲を超えた.");
}

// The element at index of a variable's numbers or strings (member picks which); null when the
// variable is not in the table (quietly) or the index is outside it (reported).
template <typename Table, typename Elements>
auto FindElement(Table& table, Elements QVariable::*member, std::string_view name, std::int64_t index)
    -> decltype(&(table.begin()->second.*member)[0])
{
    const auto it = table.find(MakeVariableKey(name));
    if (it == table.end())
        return nullptr;
    auto& elements = it->second.*member;
    if (index < 0 || static_cast<std::uint64_t>(index) >= elements.size()) {
        ReportSubscript(name);
        return nullptr;
    }
    return &elements[static_cast<std::size_t>(index)];
}

} // namespace

void QScopeTable::Define(std::string_view name, std::int64_t count)
{
    const std::uint32_t key = MakeVariableKey(name);
    if (VarData.contains(key)) {
        ReportError("既に宣言されている変数(" + std::string(name) + ") を宣言した.");
        return;
    }
    if (count < 1)
        count = 1;
    if (count > kMaxElements) {
        ReportError("変数(" + std::string(name) + ") の要素数が多すぎます.");
        count = kMaxElements;
    }
    QVariable& variable = VarData[key];
    if (!name.empty() && name[0] == '#') {
        variable.numbers.assign(static_cast<std::size_t>(count), 0);
    } else if (!name.empty() && name[0] == '$') {
        variable.strings.assign(static_cast<std::size_t>(count), std::string());
    } else {
        g_ErrorLog.Printf("QScope::Define");
        g_ErrorLog.Write(std::string(name));
    }
}

bool QScopeTable::GetNumber(std::string_view name, std::int64_t index, QFixed& out) const
{
    auto* element = FindElement(VarData, &QVariable::numbers, name, index);
    if (!element)
        return false;
    out = *element;
    return true;
}

bool QScopeTable::GetString(std::string_view name, std::int64_t index, std::string_view& out) const
{
    auto* element = FindElement(VarData, &QVariable::strings, name, index);
    if (!element)
        return false;
    out = *element;
    return true;
}

bool QScopeTable::SetNumber(QFixed number, std::string_view name, std::int64_t index)
{
    auto* element = FindElement(VarData, &QVariable::numbers, name, index);
    if (!element)
        return false;
    *element = number;
    return true;
}

bool QScopeTable::SetString(std::string_view text, std::string_view name, std::int64_t index)
{
    auto* element = FindElement(VarData, &QVariable::strings, name, index);
    if (!element)
        return false;
    element->assign(text);
    return true;
}

bool QScopeTable::SetNumberArray(std::string_view name, std::int64_t start, std::span<const QFixed> numbers)
{
    const auto it = VarData.find(MakeVariableKey(name));
    if (it == VarData.end())
        return false;
    std::vector<std::int64_t>& elements = it->second.numbers;
    std::size_t skipped = 0;
    if (start < 0) {
        skipped = static_cast<std::size_t>(std::min<std::uint64_t>(0 - static_cast<std::uint64_t>(start), numbers.size()));
        start = 0;
    }
    if (static_cast<std::uint64_t>(start) >= elements.size())
        return true;
    const std::size_t n = std::min(elements.size() - static_cast<std::size_t>(start), numbers.size() - skipped);
    std::copy_n(numbers.begin() + static_cast<std::ptrdiff_t>(skipped), n,
                elements.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

namespace {

void StartGroup(QSerialize& serializer, std::int32_t id)
{
    if (id == -1)
        serializer.Start("VWD", 0);
    else if (id == -2)
        serializer.Start("VGM", 0);
    else
        serializer.Start("VLC", static_cast<std::uint32_t>(id));
}

// A count the serializer leaves untouched when the group is missing.
constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

} // namespace

void QScopeTable::Save(QSerialize& serializer, std::int32_t id)
{
    serializer.SetSaveMode(true);
    StartGroup(serializer, id);
    std::uint32_t count = static_cast<std::uint32_t>(VarData.size());
    serializer.Set(count, "");
    for (auto& [key, variable] : VarData) {
        std::uint32_t keyWord = key;
        serializer.SetVarName(keyWord);
        serializer.Set(&variable.numbers, "");
        serializer.Set(&variable.strings, "");
    }
    serializer.End();
}

bool QScopeTable::Load(QSerialize& serializer, std::int32_t id)
{
    serializer.SetSaveMode(false);
    StartGroup(serializer, id);
    std::uint32_t count = kAbsent;
    serializer.Set(count, "");
    if (count == kAbsent) {
        serializer.End();
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t key = 0;
        serializer.SetVarName(key);
        // No declaration makes the key 0: a zero key means the group ran short.
        if (key == 0)
            break;
        QVariable variable;
        // A file holds what no script could have stored: more elements than a declaration makes,
        // or a longer string, is damage (refused at the count, before the elements are made).
        serializer.Set(&variable.numbers, "", static_cast<std::size_t>(kMaxElements));
        serializer.Set(&variable.strings, "", kMaxStringBytes, static_cast<std::size_t>(kMaxElements));
        VarData.insert_or_assign(key, std::move(variable));
    }
    serializer.End();
    return true;
}
