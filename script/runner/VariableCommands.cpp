// Variable declaration, bulk assignment and random numbers.
#include <algorithm>

#include "foundation/services/RandomHolder.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

void QScriptRunner::CmdCDF()
{
    for (std::size_t i = 0; i < ArgCount(); ++i) {
        const QValue& reference = *RefArg(i);
        m_Scope.DefineLocal(reference.text, std::max<std::int64_t>(QScope::ElementIndex(reference), 1));
    }
}

namespace {

// The first element a fill starts at: the reference's whole subscript, below 0 taken as 0.
std::int64_t FirstElement(const QValue& reference) { return std::max<std::int64_t>(QScope::ElementIndex(reference), 0); }

} // namespace

void QScriptRunner::CmdCSA()
{
    const QValue* reference = RefArg(0);
    if (!reference)
        return;
    const std::string name = reference->text;
    const std::int64_t first = FirstElement(*reference);
    const std::int32_t count = WholeArg(1);
    const QFixed start = FixedArg(2);
    const QFixed step = ArgCount() > 3 ? FixedArg(3) : 0;
    // start + i * step wraps like the script's own addition.
    std::uint64_t value = static_cast<std::uint64_t>(start);
    for (std::int32_t i = 0; i < count; ++i) {
        // Stop at the first element that no scope holds (after its reports) instead of
        // reporting them all.
        if (!m_Scope.SetNumber(static_cast<QFixed>(value), name, first + i))
            return;
        value += static_cast<std::uint64_t>(step);
    }
}

void QScriptRunner::CmdCSS()
{
    const QValue* reference = RefArg(0);
    if (!reference)
        return;
    const std::string name = reference->text;
    const std::int64_t first = FirstElement(*reference);
    for (std::size_t i = 1; i < ArgCount(); ++i)
        m_Scope.SetNumber(FixedArg(i), name, first + static_cast<std::int64_t>(i) - 1);
}

void QScriptRunner::CmdFRD()
{
    const std::uint32_t m = static_cast<std::uint32_t>(WholeArg(1));
    std::uint32_t result = 0;
    if (m != 0) {
        QRandomHolder* random = GetRandomHolder();
        result = random ? random->Next() % m : 0;
    }
    StoreWhole(0, result);
}
