/*
 * Turns one source line into a QParsedLine by classifying it as a label, a text line or a command,
 * checking the three-capital name and the blank after it, and looking up its signature in
 * g_CommandTable. Each argument is then tokenized into postfix form with the letter that the
 * signature assigns to its position. Arguments with no variable token are folded at load time by
 * evaluating them over g_CompileScope, so the runner receives a single value for them. Errors are
 * reported and compiling goes on, so the output line is always filled in.
 */
#include "script/compiler/CompileLine.h"

#include <algorithm>

#include "foundation/debug/DebugReport.h"
#include "script/compiler/CompileReports.h"
#include "script/compiler/QCommandTable.h"
#include "script/compiler/TokenizeArgument.h"
#include "script/compiler/Evaluator.h"

QScope g_CompileScope;

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsVariableLetter(char c) { return c == 'a' || c == 'n' || c == 's'; }

// An empty name has sigil 0, which fails 'a', 'n' and 's'; letters other than these three accept
// any name.
bool NameFitsLetter(char letter, const std::string& name)
{
    const char sigil = name.empty() ? 0 : name[0];
    switch (letter) {
    case 'a': return sigil == '#' || sigil == '$';
    case 'n': return sigil == '#';
    case 's': return sigil == '$';
    default: return true;
    }
}

} // namespace

// Index 0 of a blank-led signature is the blank, so argument k reads index k+1, and a '.' there
// repeats the letter before it: for " N.", k=0 gives 'N', k=1 gives sig[1]='N', and k=5 falls to
// the trailing-dot rule and gives 'N' too. For " NS", k=2 has no letter and reports too many
// arguments.
char GetSignatureLetter(std::string_view signature, std::int32_t k)
{
    const auto length = static_cast<std::int32_t>(signature.size());
    if (k >= 0 && k + 1 < length) {
        const char c = signature[static_cast<std::size_t>(k) + 1];
        return c == '.' ? signature[static_cast<std::size_t>(k)] : c;
    }
    if (length >= 2 && signature.back() == '.')
        return signature[static_cast<std::size_t>(length) - 2];
    ReportErrorF("引数が多すぎます.");
    return 0;
}

// m_Args is cleared first because out may be reused and must not keep arguments from an earlier
// line.
void CompileLine(std::string_view text, std::int32_t line, QParsedLine& out)
{
    out.m_Args.clear();
    out.m_Text.assign(text);
    out.m_Line = line;
    if (!text.empty() && text[0] == ':') {
        out.m_Id = -1;
        return;
    }
    // Every line that starts with neither ':' nor '@' is a text line, including an empty one.
    if (text.empty() || text[0] != '@') {
        out.m_Id = 0;
        return;
    }
    // A malformed name runs nothing: -1 is passed over like a label.
    if (text.size() < 4 || !IsCapital(text[1]) || !IsCapital(text[2]) || !IsCapital(text[3])) {
        out.m_Id = -1;
        ReportUnknownCommand(&out);
        return;
    }
    // Rejects names run into their arguments, such as "@SMY10", which would otherwise be read as
    // "@SMY".
    if (text.size() > 4 && text[4] != ' ' && text[4] != '\t') {
        out.m_Id = -1;
        ReportError(text);
        ReportErrorF("命令と引数の間に空白がありません.");
        return;
    }
    // For example, "@SMY" gives 18*676 + 12*26 + 24 = 12504.
    out.m_Id = CommandNumber(text[1], text[2], text[3]);
    const std::string_view signature = g_CommandTable.Signature(out.m_Id);
    if (signature == "-") {
        ReportUnknownCommand(&out);
        return;
    }
    // An empty signature means the command takes no arguments, so anything after the name is not
    // compiled.
    if (signature.size() < 2)
        return;
    // A bare name is only complete for the letter-and-dot signatures, whose second character is
    // '.'; " N" here reports too few arguments.
    if (text.size() == 4) {
        if (signature[1] != '.')
            ReportTooFewArguments(&out);
        return;
    }
    // Position 5 skips '@', the three capitals and the single blank checked above.
    std::size_t pos = 5;
    // Each call to TokenizeArgument returns the position after the ',' or '}' that ended the
    // argument. An argument beyond the signature gets letter 0 and an error, but it is still
    // stored.
    for (std::int32_t k = 0; pos < text.size(); ++k) {
        QParsedArg arg;
        arg.m_Letter = GetSignatureLetter(signature, k);
        const bool variable = IsVariableLetter(arg.m_Letter);
        pos = TokenizeArgument(text, pos, variable, &out, arg.m_Tokens, arg.m_VarName);
        if (variable && !NameFitsLetter(arg.m_Letter, arg.m_VarName))
            ReportBadArgument(&out);
        // An argument is constant when no token starts with a variable sigil.
        const bool constant = std::none_of(arg.m_Tokens.begin(), arg.m_Tokens.end(), [](const QValue& t) {
            return !t.text.empty() && (t.text[0] == '#' || t.text[0] == '$');
        });
        if (constant) {
            QValue value = EvaluatePostfix(arg.m_Tokens, g_CompileScope, &out);
            if (!ValueFitsLetter(arg.m_Letter, value))
                ReportBadArgument(&out);
            // A variable argument with no subscript has an empty token list, which evaluates to
            // number 0, so "#a" folds to the reference {0, "#a"}; "#a[2]" keeps its offset in
            // number.
            if (variable)
                value.text = arg.m_VarName;
            arg.m_Tokens.assign(1, std::move(value));
            arg.m_Folded = true;
        }
        out.m_Args.push_back(std::move(arg));
    }
}
