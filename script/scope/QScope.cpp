/*
 * Resolves script value references against three variable tables. A reference's first character
 * picks its kind: 'n' is a number literal, '"' a string literal, '#' a number variable and '$' a
 * string variable, and its number gives the element. Each get or set asks the innermost local
 * table, then the world table, then the game table, and reports a type mismatch or an undeclared
 * name when none fits. The world and local tables are exchanged in one group order; the game table
 * is loaded into a separate table and merged only when the store is undamaged.
 */
#include "script/scope/QScope.h"

#include <utility>

#include "foundation/debug/DebugReport.h"
#include "foundation/serialize/QSerialize.h"
#include "script/value/StringBound.h"

namespace {

void ReportTypeMismatch() { ReportError("型が一致しない."); }

void ReportUndeclared(std::string_view name)
{
    ReportError("宣言されていない変数(" + std::string(name) + ") にアクセスした.");
}

} // namespace

QScope::QScope()
{
    // Starts with one empty local table, so LocalScope.back() is valid before any PushLocal.
    LocalScope.emplace_back();
}

QScopeTable* QScope::SearchOrder(int i)
{
    switch (i) {
    case 0: return &LocalScope.back();
    case 1: return &WorldScope;
    default: return &GameScope;
    }
}

void QScope::PopLocal()
{
    if (LocalScope.size() > 1)
        LocalScope.pop_back();
}

void QScope::ResetLocals()
{
    // resize(1) keeps the outermost table, which is then emptied, so one empty local scope
    // remains.
    LocalScope.resize(1);
    LocalScope.front().Clear();
}

QFixed QScope::GetNumber(const QValue& value)
{
    if (value.text.empty()) {
        ReportTypeMismatch();
        return 0;
    }
    if (value.text[0] == 'n')
        return value.number;
    if (value.text[0] != '#') {
        ReportTypeMismatch();
        return 0;
    }
    // The whole subscript: a reference number of 2.5 × 10^8 addresses element 2.
    const std::int64_t index = ElementIndex(value);
    QFixed out = 0;
    // A table that has the name but not the subscript reports it and returns false, so the search
    // goes on outward and may also end in the undeclared report.
    for (int i = 0; i < 3; ++i)
        if (SearchOrder(i)->GetNumber(value.text, index, out))
            return out;
    ReportUndeclared(value.text);
    return 0;
}

void QScope::GetString(const QValue& value, std::string& out)
{
    out.assign(ViewString(value));
}

std::string_view QScope::ViewString(const QValue& value)
{
    // The view points into value.text and lasts only as long as value does.
    if (!value.text.empty() && value.text[0] == '"')
        return std::string_view(value.text).substr(1);
    if (value.text.empty() || value.text[0] != '$') {
        ReportTypeMismatch();
        return {};
    }
    const std::int64_t index = ElementIndex(value);
    std::string_view out;
    for (int i = 0; i < 3; ++i)
        if (SearchOrder(i)->GetString(value.text, index, out))
            return out;
    ReportUndeclared(value.text);
    return {};
}

std::string QScope::GetString(const QValue& value)
{
    std::string out;
    GetString(value, out);
    return out;
}

QValue QScope::GetValue(const QValue& value)
{
    if (!value.text.empty()) {
        // Variables become literals: '#' gives an 'n' value with the number, and '$' gives the
        // text behind a quote, so a string variable holding abc becomes "abc with one leading
        // quote.
        switch (value.text[0]) {
        case '#': return {GetNumber(value), "n"};
        case '$': {
            // One copy of the string, however long.
            const std::string_view text = ViewString(value);
            QValue literal{0, std::string()};
            literal.text.reserve(1 + text.size());
            literal.text.append(1, '"').append(text);
            return literal;
        }
        case 'n':
        case '"': return value;
        default: break;
        }
    }
    // An empty or unknown tag is reported and yields the number literal 0.
    ReportTypeMismatch();
    return {0, "n"};
}

bool QScope::SetNumber(QFixed number, std::string_view name, std::int64_t index)
{
    if (name.empty() || name[0] != '#') {
        ReportTypeMismatch();
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (SearchOrder(i)->SetNumber(number, name, index))
            return true;
    ReportUndeclared(name);
    return false;
}

void QScope::SetString(std::string_view text, std::string_view name, std::int64_t index)
{
    if (name.empty() || name[0] != '$') {
        ReportTypeMismatch();
        return;
    }
    // Every store passes here: strings read from settings and data files are bounded too.
    if (!StringFitsBound(text.size())) {
        ReportStringTooLong();
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (SearchOrder(i)->SetString(text, name, index))
            return;
    ReportUndeclared(name);
}

void QScope::SetNumberVar(const QValue& reference, QFixed number)
{
    SetNumber(number, reference.text, ElementIndex(reference));
}

void QScope::SetStringVar(const QValue& reference, std::string_view text)
{
    SetString(text, reference.text, ElementIndex(reference));
}

void QScope::SetNumberArray(const QValue& reference, std::span<const QFixed> numbers)
{
    if (reference.text.empty() || reference.text[0] != '#') {
        ReportTypeMismatch();
        return;
    }
    // A table that has the variable returns true even when nothing was copied, so an outer
    // variable of the same name is never written.
    for (int i = 0; i < 3; ++i)
        if (SearchOrder(i)->SetNumberArray(reference.text, ElementIndex(reference), numbers))
            return;
    ReportUndeclared(reference.text);
}

void QScope::Exchange(QSerialize& serializer)
{
    const bool saving = serializer.GetSaveMode();
    if (saving) {
        WorldScope.Save(serializer, -1);
    } else {
        WorldScope.Clear();
        WorldScope.Load(serializer, -1);
    }
    serializer.Start("VAR", 0);
    // Loading starts from 0, so a store without the count restores no local tables.
    std::uint32_t count = saving ? static_cast<std::uint32_t>(LocalScope.size()) : 0;
    serializer.Set(count, "");
    serializer.End();
    if (saving) {
        for (std::size_t i = 0; i < LocalScope.size(); ++i)
            LocalScope[i].Save(serializer, static_cast<std::int32_t>(i));
        return;
    }
    // A count over the limit marks the store damaged and restores no local tables, which leaves
    // one empty scope.
    if (count > kMaxLocalScopes) {
        serializer.MarkDamaged();
        count = 0;
    }
    // Only as many local scopes as the store holds groups for, and never none.
    LocalScope.clear();
    for (std::uint32_t i = 0; i < count && i <= static_cast<std::uint32_t>(INT32_MAX); ++i) {
        QScopeTable table;
        if (!table.Load(serializer, static_cast<std::int32_t>(i)))
            break;
        LocalScope.push_back(std::move(table));
    }
    if (LocalScope.empty())
        LocalScope.emplace_back();
}

void QScope::CheckSaved(QSerialize& serializer) const
{
    // Restores into a throwaway scope, so this object's variables stay as they are.
    QScope fresh;
    fresh.Exchange(serializer);
}

bool QScope::LoadGameScope(QSerialize& serializer)
{
    // Read apart from the declared variables, so that a damaged file changes none of them.
    QScopeTable loaded;
    // Load returns true even after damage and keeps the variables read before it, so IsDamaged is
    // checked to drop them all.
    if (!loaded.Load(serializer, -2) || serializer.IsDamaged())
        return false;
    // The file's variables replace the declared ones of their keys, and are not copied: a file
    // may hold millions.
    GameScope.VarData.Merge(std::move(loaded.VarData));
    return true;
}
