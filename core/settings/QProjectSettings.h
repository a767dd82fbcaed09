#pragma once
// What the game's author fixes in Game.qls ("#G"/"$G" keys), what the player keeps in the
// per-user settings file ("System." and "Debug." keys), and the runtime's request flags.
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/ScreenSize.h"
#include "foundation/services/UserSettings.h"

class QEnvPath;

// The player's keys that the game subsystems read are the QUserSettings part.
class QProjectSettings : public QUserSettings {
public:
    QProjectSettings();

    // Reads Game.qls (env.GameQlsPath) into the fields, env's start script, home page, image
    // fonts and voice groups, and the four game-system values given. A missing file is
    // reported (the one report of it in a run, named "Game.qls" as the boxes name it) and
    // everything keeps its initial value. False when the file holds text but not
    // one definition, command or label line: it is no project file (garbage, or another kind
    // of file), and nothing was taken from it.
    bool LoadDefinition(QEnvPath& env, std::string& cursorFile, std::string& caption, int& width, int& height);
    void LoadUserSettings(const std::string& file);
    // windowPos: the outer top-left corner in the normal windowed state; without it the two
    // position keys are left as they are. False when the file was not all written: errno tells
    // why the first key failed.
    bool SaveUserSettings(const std::string& file, bool displayMode, std::optional<std::pair<int, int>> windowPos);

    // True once after the flag changed since the last look.
    bool SkipReadChanged();
    bool AutoModeChanged();

    // Screen sizes "#GWS" accepts.
    static constexpr int kMinScreenSide = 16;
    static constexpr int kMaxScreenSide = kLargestScreenSide;

    std::string AboutText;
    int TextQuality = 1;
    int GscNumber = 0;
    std::string GckString;
    std::string DefaultFont;
    int ScreenModeDefault = 0;
    bool CDUseDefault = true;
    std::vector<int> UserTransMethods;
    std::vector<std::string> UserTransRules;
    std::vector<int> UserTransValues;
    int PendingMenuCode = 0;
    bool SavedScreenMode = false;
    bool CDUseRequest = true;
    int WindowPosX = INT_MAX;
    int WindowPosY = INT_MAX;
    bool SerializeLog = false;
    bool ShowWarning = false;

private:
    bool m_LastSkipRead = false;
    bool m_LastAutoMode = false;
};

// "ＭＳ ゴシック" for 0, "ＭＳ 明朝" for 1 (any other value gives the first).
std::string DefaultFontName(int index);
