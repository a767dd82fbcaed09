/*
 * Turns the text of one command argument into a postfix token list. A value argument is scanned in
 * expression mode into infix tokens, wrapped in brackets, and converted by ToPostfix using the
 * g_CommandTable precedences. A variable argument must hold exactly one name, and a following '['
 * starts a subscript expression. The first text byte of each token gives its kind: 'n' for a
 * number, '"' for a literal, '#' or '$' for a name, and any other byte is an operator. The
 * returned position lies just past the argument's ',' or '}', which is where CompileLine starts
 * the next argument.
 */
#include "script/compiler/TokenizeArgument.h"

#include "foundation/types/FixedPointText.h"
#include "platform/text/Cp932LeadByte.h"
#include "script/compiler/CompileReports.h"
#include "script/compiler/QCommandTable.h"

namespace {

// The range '_' to 'z' is '_', '`' and the lowercase letters, so "#ab1" ends its name before '1'.
bool IsNameByte(char c) { return c >= '_' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

QValue Op(char c) { return {0, std::string(1, c)}; }

// Sigil and the bytes '_' to 'z' that follow it.
std::size_t ScanName(std::string_view text, std::size_t pos, const QParsedLine* line, std::string& name)
{
    // start keeps the sigil in the name, so "#abc" is 4 bytes long; "#abcd" is reported but kept.
    const std::size_t start = pos++;
    while (pos < text.size() && IsNameByte(text[pos]))
        ++pos;
    name.assign(text.substr(start, pos - start));
    if (name.size() > 4)
        ReportCompileError("変数名に問題があります.", line);
    return pos;
}

struct InfixScan {
    std::size_t next = 0;
    bool closed = false;   // ended at ',', '}' or the end of the text (not by an error)
};

// Expression mode: appends infix tokens after the caller's "(".
InfixScan ScanExpression(std::string_view text, std::size_t pos, const QParsedLine* line, std::vector<QValue>& infix)
{
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            // The token text is '"' followed by the contents without a closing quote, and a
            // doubled quote yields one quote: "a""b" becomes "a"b.
            std::string literal = "\"";
            std::size_t i = pos + 1;
            bool ended = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        literal += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    ended = true;
                    break;
                }
                // Copies one whole character as measured by Cp932CharLength, so a two-byte
                // character is never split.
                const std::size_t len = Cp932CharLength(text, i);
                literal.append(text.substr(i, len));
                i += len;
            }
            if (ended)
                infix.push_back({0, std::move(literal)});
            pos = i;   // an open literal is dropped and runs to the end
        } else if (c == '.' || IsDigit(c)) {
            const std::size_t start = pos;
            // The whole run of digits and dots is passed to ScanFixedPoint; a second dot is
            // reported, but the run still ends only at a byte that is neither.
            bool point = c == '.';
            for (++pos; pos < text.size() && (text[pos] == '.' || IsDigit(text[pos])); ++pos) {
                if (text[pos] == '.') {
                    if (point)
                        ReportCompileError("小数点が重複しています.", line);
                    point = true;
                }
            }
            infix.push_back({ScanFixedPoint(text.substr(start, pos - start)).value, "n"});
        } else if (c == '#' || c == '$') {
            std::string name;
            pos = ScanName(text, pos, line, name);
            infix.push_back({0, std::move(name)});
        } else if (c == ' ' || c == '\t') {
            ++pos;
        } else if (c == ',' || c == '}') {
            // A ',' or '}' ends the argument, and the next scan starts one byte past it.
            return {pos + 1, true};
        } else if (c == '[') {
            // "#a[#i+1]" becomes #a ` ( #i + 1 ), so the subscript operator adds the bracketed
            // value to the reference.
            infix.push_back(Op('`'));
            infix.push_back(Op('('));
            ++pos;
        } else if (c == ']') {
            infix.push_back(Op(')'));
            ++pos;
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '\\' || c == '%' || c == '^' ||
                   c == '&' || c == '|' || c == '(' || c == ')') {
            infix.push_back(Op(c));
            ++pos;
        } else if ((c == '>' || c == '<' || c == '=' || c == '!') && pos + 1 < text.size() && text[pos + 1] == '=') {
            infix.push_back(Op(c == '>' ? 'G' : c == '<' ? 'S' : c == '=' ? 'E' : 'N'));
            pos += 2;
        } else if (c == '>' || c == '<' || c == '=') {
            infix.push_back(Op(c));
            ++pos;
        } else if (c == '!') {
            ReportBadExpression(line);
            return {pos + 1, false};
        } else {
            // One byte, as every stray byte: a lead byte's partner is scanned on its own.
            ReportCompileError("不適切な文字が使われています.", line);
            return {pos + 1, false};
        }
    }
    // Reaching the end of the text counts as a normal close.
    return {pos, true};
}

bool IsOperand(const QValue& t)
{
    const char c = t.text[0];
    return c == 'n' || c == '"' || c == '#' || c == '$';
}

// Operator-stack conversion; "pending" holds the last operand until an operator
// or ")" sends it out.
void ToPostfix(const std::vector<QValue>& infix, const QParsedLine* line, std::vector<QValue>& out)
{
    std::vector<char> stack;
    const QValue* pending = nullptr;
    for (std::size_t i = 0; i < infix.size(); ++i) {
        const QValue& t = infix[i];
        if (IsOperand(t)) {
            // An operand is held back until the next operator or ')' decides where it goes in the
            // output.
            pending = &t;
            continue;
        }
        char op = t.text[0];
        if (op == '(') {
            stack.push_back(op);
            continue;
        }
        if (pending) {
            out.push_back(*pending);
            pending = nullptr;
        } else if (op == '-' && (i == 0 || infix[i - 1].text[0] != ')')) {
            out.push_back({0, "n"});
            op = 'M';
        }
        if (op == ')') {
            while (!stack.empty() && stack.back() != '(') {
                out.push_back(Op(stack.back()));
                stack.pop_back();
            }
            if (stack.empty()) {
                // A ")" or "]" without its opening bracket: keep what was output.
                ReportBadExpression(line);
                return;
            }
            stack.pop_back();
            continue;
        }
        // A lower number binds tighter, and operators of equal rank are popped first, so they
        // group from the left: "1-2-3" gives 1 2 - 3 -.
        const int precedence = g_CommandTable.Precedence(op);
        while (!stack.empty() && stack.back() != '(' && g_CommandTable.Precedence(stack.back()) <= precedence) {
            out.push_back(Op(stack.back()));
            stack.pop_back();
        }
        stack.push_back(op);
    }
}

} // namespace

std::size_t TokenizeArgument(std::string_view text, std::size_t position, bool isVariable,
                             const QParsedLine* line, std::vector<QValue>& tokens, std::string& varName)
{
    std::vector<QValue> infix;
    std::size_t pos = position;
    if (isVariable) {
        int names = 0;
        bool subscript = false;
        // Blanks are skipped and stray bytes are reported one at a time; the loop stops at ',',
        // '}', '[' or the end of the text.
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == ' ' || c == '\t') {
                ++pos;
            } else if (c == '#' || c == '$') {
                pos = ScanName(text, pos, line, varName);
                ++names;
            } else if (c == ',' || c == '}') {
                ++pos;
                break;
            } else if (c == '[') {
                ++pos;
                subscript = true;
                break;
            } else {
                ReportCompileError("不適切な引数か、不適切な文字があります.", line);
                ++pos;
            }
        }
        // Exactly one name is required: "#a #b" and an argument with no name are both reported.
        // varName keeps the last name scanned.
        if (names != 1)
            ReportBadArgument(line);
        // Without a subscript the token list stays empty and only varName carries the argument.
        if (!subscript)
            return pos;
        // The subscript's "]" closes the "(" opened here.
        infix.push_back(Op('('));
        // Whether the scan closed is not checked here, because the subscript's own bracket
        // supplies the ')'.
        pos = ScanExpression(text, pos, line, infix).next;
    } else {
        // The opening '(' and the closing ')' make ToPostfix flush every pending operator at the
        // end: "1+2*3" becomes ( 1 + 2 * 3 ) and then 1 2 3 * +.
        infix.push_back(Op('('));
        const InfixScan scan = ScanExpression(text, pos, line, infix);
        if (scan.closed)
            infix.push_back(Op(')'));
        pos = scan.next;
    }
    ToPostfix(infix, line, tokens);
    return pos;
}
