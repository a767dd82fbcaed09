// CompileLine of one source line, then EvaluatePostfix of every compiled argument and of the
// line's arguments as the runner takes them, over a scope with a few variables.
// Input: the line (up to its first line feed or 0 byte).
#include <cstdint>
#include <string_view>
#include <vector>

#include "harness/FuzzSupport.h"
#include "script/compiler/CompileLine.h"
#include "script/compiler/Evaluator.h"
#include "script/scope/QScope.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    std::string_view whole(reinterpret_cast<const char*>(data), size);
    whole = whole.substr(0, whole.find_first_of(std::string_view("\n\0", 2)));
    // A copy of exactly the line's size: a read past it is caught by the address checker.
    const std::vector<char> copy(whole.begin(), whole.end());
    const std::string_view text(copy.data(), copy.size());

    QParsedLine line;
    CompileLine(text, 1, line);

    QScope scope;
    scope.DefineWorld("#a", 4);
    scope.DefineWorld("$a", 4);
    scope.DefineLocal("#b", 2);
    QValue value;
    for (const QParsedArg& arg : line.m_Args)
        EvaluatePostfix(arg.m_Tokens, scope, &line, value);
    std::vector<QValue> arguments;
    EvaluateLineArguments(line, scope, arguments);
    if (arguments.size() != line.m_Args.size())
        __builtin_trap();
    if (text.size() > 1)
        EvaluateExpressionText(text.substr(1), scope);
    return 0;
}
