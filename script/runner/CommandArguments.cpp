// How handlers read the evaluated arguments of the running command.
#include "script/runner/QScriptRunner.h"

#include "script/links/LayerManagerLink.h"
#include "script/compiler/CompileReports.h"
#include "script/scope/QScope.h"

QFixed QScriptRunner::FixedArg(std::size_t i)
{
    const auto& args = Top().Argument;
    // A missing argument reads as 0.
    return i < args.size() ? m_Scope.GetNumber(args[i]) : 0;
}

std::int32_t QScriptRunner::WholeArg(std::size_t i)
{
    // The whole value is the fixed-point value divided by kFixedOne, so a missing argument gives 0
    // here too.
    return static_cast<std::int32_t>(FixedArg(i) / kFixedOne);
}

std::string QScriptRunner::GetStringArg(std::size_t i)
{
    // Unlike the other readers, it also copes with an empty call stack, returning an empty string
    // as it does for a missing argument.
    QScriptFile* top = m_CallStack.Top();
    if (!top || i >= top->Argument.size())
        return {};
    return m_Scope.GetString(top->Argument[i]);
}

const QValue* QScriptRunner::RefArg(std::size_t i)
{
    const auto& args = Top().Argument;
    // A missing argument gives null, so StoreNumber and similar callers store nothing.
    return i < args.size() ? &args[i] : nullptr;
}

std::vector<int> QScriptRunner::WholeArgsFrom(std::size_t first)
{
    std::vector<int> values;
    // Empty when first is not below ArgCount().
    for (std::size_t i = first; i < ArgCount(); ++i)
        values.push_back(WholeArg(i));
    return values;
}

void QScriptRunner::StoreNumber(std::size_t i, QFixed value)
{
    if (const QValue* reference = RefArg(i))
        m_Scope.SetNumberVar(*reference, value);
}

void QScriptRunner::JumpTo(const std::string& target)
{
    // A ':' target goes to Goto on the current frame; any other target, an empty one included,
    // starts a script of that name.
    if (!target.empty() && target.front() == ':')
        Top().Goto(target);
    else
        StartScript(target);
}

ILayerLink* QScriptRunner::LayerArg()
{
    const std::int32_t n = WholeArg(0);
    // An out-of-range number is reported, with the running line when one is set, and the null
    // result makes the calling command do nothing.
    if (n < 0 || n >= ILayerManagerLink::kLayerCount) {
        ReportBadArgument(m_RunningLine >= 0 ? &Top().GetLine(m_RunningLine) : nullptr);
        return nullptr;
    }
    return m_Links.layers ? m_Links.layers->GetLayer(n) : nullptr;
}

ILayerContentLink* QScriptRunner::ContentArg()
{
    ILayerLink* layer = LayerArg();
    return layer ? &layer->GetActiveContent() : nullptr;
}
