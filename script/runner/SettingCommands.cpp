// Script keys in the user settings file, stored as "Game." + name.
#include "foundation/services/IniFile.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

namespace {

std::string GameKey(const std::string& name) { return "Game." + name; }

} // namespace

// Does nothing when no settings file is available.
void QScriptRunner::CmdFWN()
{
    if (QIniFile* ini = GetIniFile())
        ini->WriteNumber(GameKey(GetStringArg(0)), FixedArg(1));
}

void QScriptRunner::CmdFWS()
{
    if (QIniFile* ini = GetIniFile())
        ini->WriteString(GameKey(GetStringArg(0)), GetStringArg(1));
}

void QScriptRunner::CmdFRN()
{
    QIniFile* ini = GetIniFile();
    const QValue* reference = RefArg(1);
    QFixed value = 0;
    // The variable is written only when the key was read, so a missing key leaves it as it was.
    if (ini && reference && ini->ReadNumber(GameKey(GetStringArg(0)), value))
        m_Scope.SetNumberVar(*reference, value);
}

void QScriptRunner::CmdFRS()
{
    QIniFile* ini = GetIniFile();
    const QValue* reference = RefArg(1);
    std::string text;
    // A missing key leaves the variable unchanged, and a string that is found still goes through
    // QScope's length bound.
    if (ini && reference && ini->ReadString(GameKey(GetStringArg(0)), text))
        m_Scope.SetStringVar(*reference, text);
}
