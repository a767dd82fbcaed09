// The process-wide slots of the game core's services. Written by the game core at start-up
// (or by tests) and read on the primary thread.
#include "foundation/files/DataFile.h"
#include "foundation/services/EnvPath.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/IniFile.h"
#include "foundation/services/RandomHolder.h"
#include "foundation/services/SaveSlots.h"
#include "foundation/services/SystemCore.h"
#include "foundation/services/UserSettings.h"

#include <utility>

namespace {
// Each slot starts null and stays so until its Set installs an object; the Get functions return
// null until then, and every Set returns the previous value, so a test double can put it back when
// it goes.
QSystemCore* g_SystemCore = nullptr;
QIniFile* g_IniFile = nullptr;
QUserSettings* g_UserSettings = nullptr;
QSaveSlots* g_SaveSlots = nullptr;
QRandomHolder* g_RandomHolder = nullptr;
int g_FrameTime = 0;
int g_NominalFrameTime = 20;

// A function-local static is constructed on its first call, so a call made while other statics are
// initialised still finds the string ready.
std::string& ReadLinePath()
{
    static std::string path;
    return path;
}
} // namespace

bool QSystemCore::FileExists(const std::string& name)
{
    CDataFile file;
    // True only when Exists returns 0; any other result counts as missing.
    return file.Exists(name) == 0;
}

const std::vector<std::string>& QSystemCore::GetVoiceGroups() const
{
    // The default has no voice groups: a reference to one empty static list, which outlives every
    // call.
    static const std::vector<std::string> none;
    return none;
}

void QSystemCore::ToggleSkipRead()
{
    // With no settings installed, each of these requests does nothing.
    if (g_UserSettings)
        g_UserSettings->SkipRead = !g_UserSettings->SkipRead;
}

void QSystemCore::ToggleAutoMode()
{
    if (g_UserSettings)
        g_UserSettings->AutoMode = !g_UserSettings->AutoMode;
}

void QSystemCore::StartFastForward()
{
    if (g_UserSettings)
        g_UserSettings->FastForward = true;
}

void QSystemCore::RequestForward()
{
    if (g_UserSettings)
        g_UserSettings->ForwardRequest = true;
}

QSystemCore* GetSystemCore() { return g_SystemCore; }
QSystemCore* SetSystemCore(QSystemCore* core) { return std::exchange(g_SystemCore, core); }

QUserSettings* GetUserSettings() { return g_UserSettings; }
QUserSettings* SetUserSettings(QUserSettings* settings) { return std::exchange(g_UserSettings, settings); }

QIniFile* GetIniFile() { return g_IniFile; }
QIniFile* SetIniFile(QIniFile* ini) { return std::exchange(g_IniFile, ini); }

QSaveSlots* GetSaveSlots() { return g_SaveSlots; }
QSaveSlots* SetSaveSlots(QSaveSlots* slots) { return std::exchange(g_SaveSlots, slots); }

std::string SaveSlotFileName(const std::string& prefix, int slot)
{
    // Any negative slot names the quick slot, prefix + "SQK".
    if (slot < 0)
        return prefix + "SQK";
    // Only the last two decimal digits count: slot 7 gives "S07", slot 123 gives 123/10%10 = 2 and
    // 123%10 = 3, so "S23".
    return prefix + "S" + char('0' + slot / 10 % 10) + char('0' + slot % 10);
}

std::string SaveSlotFileName(int slot)
{
    // An empty name when no save slots are installed.
    return g_SaveSlots ? SaveSlotFileName(g_SaveSlots->GetSlotPrefix(), slot) : std::string();
}

QRandomHolder* GetRandomHolder() { return g_RandomHolder; }
QRandomHolder* SetRandomHolder(QRandomHolder* random) { return std::exchange(g_RandomHolder, random); }

int GetFrameTime() { return g_FrameTime; }
void SetFrameTime(int ms) { g_FrameTime = ms; }
int GetNominalFrameTime() { return g_NominalFrameTime; }
void SetNominalFrameTime(int ms) { g_NominalFrameTime = ms; }

std::string GetReadLineFlagsPath() { return ReadLinePath(); }
void SetReadLineFlagsPath(const std::string& path) { ReadLinePath() = path; }
