#include "script/compiler/Evaluator.h"

#include "foundation/debug/DebugReport.h"
#include "script/compiler/CompileReports.h"
#include "script/value/FixedArithmetic.h"
#include "script/value/StringBound.h"

namespace {

constexpr QFixed kTrue = kFixedOne;

// The evaluation stack keeps its storage between calls; a nested evaluation
// (none happens today) would get a stack of its own.
struct StackLease {
    static thread_local std::vector<QValue> s_Stack;
    static thread_local bool s_InUse;
    std::vector<QValue> own;
    std::vector<QValue>* stack;
    bool leased;

    StackLease() : stack(s_InUse ? &own : &s_Stack), leased(!s_InUse) { s_InUse = true; stack->clear(); }
    ~StackLease()
    {
        if (leased)
            s_InUse = false;
    }
};
thread_local std::vector<QValue> StackLease::s_Stack;
thread_local bool StackLease::s_InUse = false;

void SetNumber(QValue& v, QFixed number)
{
    v.number = number;
    v.text.assign(1, 'n');
}

void SetString(QValue& v, std::string_view s)
{
    v.number = 0;
    v.text.assign(1, '"');
    v.text.append(s);
}

// Applies a numeric operator to l (which receives the result) and r.
// False for a token that is no operator.
bool ApplyNumeric(char op, QValue& l, const QValue& r, QScope& scope)
{
    QFixed result = 0;
    switch (op) {
    case '&':
        result = (scope.GetNumber(l) != 0 && scope.GetNumber(r) != 0) ? kTrue : 0;
        break;
    case '|':
        result = (scope.GetNumber(l) != 0 || scope.GetNumber(r) != 0) ? kTrue : 0;
        break;
    case 'M':
        result = FixedNegate(scope.GetNumber(r));
        break;
    case '=':
        result = scope.GetNumber(r);
        scope.SetNumberVar(l, result);
        break;
    default: {
        if (std::string_view("+-*/%\\^<>GSEN").find(op) == std::string_view::npos)
            return false;
        const QFixed rv = scope.GetNumber(r);
        const QFixed lv = scope.GetNumber(l);
        switch (op) {
        case '+': result = FixedAdd(lv, rv); break;
        case '-': result = FixedSubtract(lv, rv); break;
        case '*': result = FixedMultiply(lv, rv); break;
        case '/': result = FixedDivide(lv, rv); break;
        case '%': result = FixedRemainder(lv, rv); break;
        case '\\': result = FixedWholeQuotient(lv, rv); break;
        case '^': result = FixedPower(lv, rv); break;
        case '<': result = lv < rv ? kTrue : 0; break;
        case '>': result = lv > rv ? kTrue : 0; break;
        case 'G': result = lv >= rv ? kTrue : 0; break;
        case 'S': result = lv <= rv ? kTrue : 0; break;
        case 'E': result = lv == rv ? kTrue : 0; break;
        default: result = lv != rv ? kTrue : 0; break;   // 'N'
        }
    }
    }
    SetNumber(l, result);
    return true;
}

// Concatenation into l; false, before anything is copied, when the result would pass the
// string bound. Both sides are read in place, so the result is the one copy made.
bool Concatenate(QValue& l, const QValue& r, QScope& scope)
{
    const bool variable = l.text[0] == '$';
    const std::string_view left = variable ? scope.ViewString(l) : std::string_view(l.text).substr(1);
    const std::string_view right = scope.ViewString(r);
    if (!StringFitsBound(left.size() + right.size()))
        return false;
    if (variable) {
        std::string joined;
        joined.reserve(1 + left.size() + right.size());
        joined.append(1, '"').append(left).append(right);
        l.number = 0;
        l.text = std::move(joined);
    } else {
        // right never views l.text: r is the entry above l on the stack.
        l.text += right;
    }
    return true;
}

enum class Applied { kDone, kNoOperator, kTooLong };

// String operators; true "==" and "!=" give the raw number 1.
Applied ApplyString(char op, QValue& l, const QValue& r, QScope& scope)
{
    switch (op) {
    case '+': return Concatenate(l, r, scope) ? Applied::kDone : Applied::kTooLong;
    case '=': {
        // The right side is read twice, as before; the result and the stored string are the
        // only copies.
        QValue result;
        SetString(result, scope.ViewString(r));
        scope.SetStringVar(l, scope.ViewString(r));
        l = std::move(result);
        return Applied::kDone;
    }
    case 'E':
    case 'N': {
        const std::string rs = scope.GetString(r);
        const std::string ls = scope.GetString(l);
        SetNumber(l, (ls == rs) == (op == 'E') ? 1 : 0);
        return Applied::kDone;
    }
    default: return Applied::kNoOperator;
    }
}

bool IsOperandKind(char c) { return c == 'n' || c == '"' || c == '#' || c == '$'; }

} // namespace

void EvaluatePostfix(std::span<const QValue> tokens, QScope& scope, const QParsedLine* line, QValue& out)
{
    if (tokens.empty()) {
        SetNumber(out, 0);
        return;
    }
    StackLease lease;
    std::vector<QValue>& stack = *lease.stack;
    for (const QValue& token : tokens) {
        const char c = token.text.empty() ? 0 : token.text[0];
        if (IsOperandKind(c)) {
            stack.push_back(token);
            continue;
        }
        if (stack.size() < 2) {
            ReportBadExpression(line);
            SetNumber(out, 0);
            return;
        }
        QValue& l = stack[stack.size() - 2];
        const QValue& r = stack.back();
        Applied applied = Applied::kDone;
        if (c == '`') {
            // Subscript: l stays a reference whose element offset grows.
            l.number = FixedAdd(l.number, scope.GetNumber(r));
        } else if (!l.text.empty() && (l.text[0] == '"' || l.text[0] == '$')) {
            applied = ApplyString(c, l, r, scope);
        } else if (!ApplyNumeric(c, l, r, scope)) {
            applied = Applied::kNoOperator;
        }
        if (applied != Applied::kDone) {
            // Either ends the expression at once, so no assignment after it is carried out.
            if (applied == Applied::kTooLong) {
                ReportStringTooLong();
                if (line)
                    ReportSubCallLine(line->m_Line, line->m_Text);
            } else {
                ReportBadExpression(line);
            }
            SetNumber(out, 0);
            return;
        }
        stack.pop_back();
    }
    QValue& top = stack.back();
    const char kind = top.text[0];
    if (kind == '$') {
        out = scope.GetValue(top);
    } else if (kind == '#') {
        SetNumber(out, scope.GetNumber(top));
    } else {
        out = std::move(top);
    }
}

QValue EvaluatePostfix(std::span<const QValue> tokens, QScope& scope, const QParsedLine* line)
{
    QValue out;
    EvaluatePostfix(tokens, scope, line, out);
    return out;
}
