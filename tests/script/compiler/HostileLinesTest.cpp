#include "script/compiler/CompileLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "script/compiler/Evaluator.h"

namespace {

// Random command lines built from the bytes the scanners react to, compiled and
// run over a scope: under the sanitizers any out-of-bounds access or undefined
// arithmetic aborts the test.
TEST(CompileLine, RandomLinesCompileAndEvaluateWithoutFault)
{
    const std::string alphabet = "#$[]()\"\",}.-+*/\\%^&|<>=! \t0123456789abz_`\x81\x82\x9F\xE0\xFC\xA0";
    const char* heads[] = {"@CFM ", "@CLS ", "@CSA ", "@SBC ", "@CIF ", "@CDF ", "@SBR", "@CWT "};
    std::mt19937 rng(6);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);

    CDebugLineCapture capture;
    QScope scope;
    scope.DefineWorld("#a", 4);
    scope.DefineWorld("$a", 4);
    std::vector<QValue> out;
    for (int i = 0; i < 3000; ++i) {
        std::string text = heads[static_cast<std::size_t>(i) % std::size(heads)];
        for (int n = length(rng); n > 0; --n)
            text += alphabet[pick(rng)];
        QParsedLine line;
        CompileLine(text, i, line);
        EvaluateLineArguments(line, scope, out);
        ASSERT_EQ(out.size(), line.m_Args.size()) << text;
        EvaluateExpressionText(std::string_view(text).substr(4), scope);
        capture.Clear();
    }
}

} // namespace
