#include "script/scope/QScopeTable.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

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
    -> decltype(&(table.Find(0)->*member)[0])
{
    auto* variable = table.Find(MakeVariableKey(name));
    if (!variable)
        return nullptr;
    auto& elements = variable->*member;
    if (index < 0 || static_cast<std::uint64_t>(index) >= elements.size()) {
        ReportSubscript(name);
        return nullptr;
    }
    return &elements[static_cast<std::size_t>(index)];
}

} // namespace

void QScopeTable::Define(std::string_view name, std::int64_t count)
{
    // One search: the entry is made here, or found when the key was declared before.
    const auto [made, fresh] = VarData.try_emplace(MakeVariableKey(name));
    if (!fresh) {
        ReportError("既に宣言されている変数(" + std::string(name) + ") を宣言した.");
        return;
    }
    QVariable& variable = *made;
    if (count < 1)
        count = 1;
    if (count > kMaxElements) {
        ReportError("変数(" + std::string(name) + ") の要素数が多すぎます.");
        count = kMaxElements;
    }
    if (!name.empty() && name[0] == '#') {
        variable.numbers = QElements<QFixed>(static_cast<std::size_t>(count));
    } else if (!name.empty() && name[0] == '$') {
        variable.strings = QElements<QVarText>(static_cast<std::size_t>(count));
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
    out = element->view();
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
    QVariable* variable = VarData.Find(MakeVariableKey(name));
    if (!variable)
        return false;
    QElements<QFixed>& elements = variable->numbers;
    std::size_t skipped = 0;
    if (start < 0) {
        skipped = static_cast<std::size_t>(std::min<std::uint64_t>(0 - static_cast<std::uint64_t>(start), numbers.size()));
        start = 0;
    }
    if (static_cast<std::uint64_t>(start) >= elements.size())
        return true;
    const std::size_t n = std::min(elements.size() - static_cast<std::size_t>(start), numbers.size() - skipped);
    std::copy_n(numbers.begin() + static_cast<std::ptrdiff_t>(skipped), n, elements.begin() + start);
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
    // The serializer takes lists: one variable's elements are copied at a time.
    std::vector<std::int64_t> numbers;
    std::vector<std::string> strings;
    for (auto& [key, variable] : VarData) {
        std::uint32_t keyWord = key;
        serializer.SetVarName(keyWord);
        numbers.assign(variable.numbers.begin(), variable.numbers.end());
        strings.assign(variable.strings.size(), std::string());
        for (std::size_t i = 0; i < strings.size(); ++i)
            strings[i] = variable.strings[i].view();
        serializer.Set(&numbers, "");
        serializer.Set(&strings, "");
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
    std::vector<std::int64_t> numbers;
    std::vector<std::string> strings;
    // The writer puts the keys in ascending order, but a file may hold them in any.
    QVariableMap::Batch batch;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t key = 0;
        serializer.SetVarName(key);
        // No declaration makes the key 0: a zero key means the group ran short.
        if (key == 0)
            break;
        // A file holds what no script could have stored: more elements than a declaration makes,
        // or a longer string, is damage (refused at the count, before the elements are made).
        serializer.Set(&numbers, "", static_cast<std::size_t>(kMaxElements));
        serializer.Set(&strings, "", kMaxStringBytes, static_cast<std::size_t>(kMaxElements));
        // A damaged store is refused whole: what follows the damage is not made.
        if (serializer.IsDamaged())
            break;
        QVariable variable;
        variable.numbers = QElements<QFixed>(std::span<const QFixed>(numbers));
        variable.strings = QElements<QVarText>(strings.size());
        for (std::size_t k = 0; k < strings.size(); ++k)
            variable.strings[k].assign(strings[k]);
        batch.push_back(key, std::move(variable));
    }
    serializer.End();
    VarData.Merge(QVariableMap(std::move(batch)));
    return true;
}
