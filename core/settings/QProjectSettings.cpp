/*
 * Fills the project settings from the project file and from the player's settings file, and writes
 * the player's settings back. LoadDefinition comes first. Besides its own fields and the caller's
 * cursor, caption and size, it fills env's start script, home page, image fonts and voice groups.
 * It also sets the defaults (screen mode, default font, CD use) that LoadUserSettings falls back
 * on for absent keys. SaveUserSettings tries every key and keeps the first failure's errno.
 */
#include "core/settings/QProjectSettings.h"

#include "core/paths/QEnvPath.h"
#include "foundation/debug/DebugReport.h"
#include "foundation/files/QIniFileOps.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/types/FixedPointText.h"
#include "script/file/QScriptFile.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>

namespace {

constexpr int kCentredSetting = 1000000000; // the stored form of "centred"

// Takes the whole part by dividing by kFixedOne; Fixed is its inverse for whole numbers, e.g.
// Fixed(8) then Whole gives 8.
int Whole(QFixed value)
{
    return static_cast<int>(value / kFixedOne);
}

QFixed Fixed(int value)
{
    return static_cast<QFixed>(value) * kFixedOne;
}

// Text lines and nothing else: no project file.
bool IsOnlyText(const QScriptFile& file)
{
    // An empty file counts as not only text, so it is loaded as a project file with every key at
    // its default.
    if (file.HasDefinitions() || file.GetLineCount() == 0)
        return false;
    for (std::int32_t i = 0; i < file.GetLineCount(); ++i)
        if (file.GetCommandId(i) != 0)
            return false;
    return true;
}

// The boxes name the project file "Game.qls", and so does a report of it missing: its path keeps
// the capitals it is looked up by (any case is found), which a missing file would show.
std::string ProjectFileAsBoxesNameIt(const std::string& path)
{
    // Only the file name is compared, folded to lower case: ".../GAME.QLS" comes back as
    // ".../Game.qls", and any other name comes back unchanged.
    const std::string name = GetPureFileName(path);
    std::string folded = name;
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (folded != "game.qls")
        return path;
    return path.substr(0, path.size() - name.size()) + "Game.qls";
}

} // namespace

std::string DefaultFontName(int index)
{
    return index == 1 ? "ＭＳ 明朝" : "ＭＳ ゴシック";
}

QProjectSettings::QProjectSettings()
    : AboutText("Quillon Studio\r\nLinux runtime\r\nThe games belong to their authors.\r\n")
{
    TextFont = DefaultFontName(0);
}

bool QProjectSettings::LoadDefinition(QEnvPath& env, std::string& cursorFile, std::string& caption, int& width,
                                      int& height)
{
    QScriptFile file;
    // When the file does not load, it is reported and true is returned, with every field and
    // argument left as it was.
    if (!file.Load(env.GameQlsPath, -1)) {
        ReportMissingFile(ProjectFileAsBoxesNameIt(env.GameQlsPath));
        return true;
    }
    // Returns false only for a file of plain text lines, which is no project file.
    if (IsOnlyText(file))
        return false;
    file.GetString("$GSS", env.StartScript, {});
    file.GetString("$GOU", env.HomePage, {});
    file.GetString("$GCS", cursorFile, {});
    file.GetString("$GCP", caption, "Quillon Studio");

    // number is reused by each #G key, and each GetNumber sets it to the given default when the
    // key is absent. E.g. #GFC defaults to 1, so CD use is on.
    QFixed number = 0;
    file.GetNumber("#GFS", number, 0);
    ScreenModeDefault = Whole(number);
    file.GetNumber("#GFF", number, 0);
    // Index 1 gives the second default font; any other value gives the first.
    DefaultFont = DefaultFontName(Whole(number));
    TextFont = DefaultFont;
    file.GetNumber("#GFC", number, kFixedOne);
    CDUseDefault = Whole(number) != 0;
    file.GetNumber("#GTA", number, kFixedOne);
    TextQuality = Whole(number);

    std::string text;
    // The first $GAB line replaces the built-in about text, which then starts with an empty line;
    // without $GAB lines the built-in text stays.
    file.SelectKey("$GAB");
    bool first = true;
    while (file.NextString(text, {})) {
        if (first)
            AboutText = "\r\n";
        first = false;
        AboutText += text + "\r\n";
    }
    file.SelectKey("$GFT");
    while (file.NextString(text, {}))
        env.ImageFonts.push_back(text);
    file.SelectKey("$GIV");
    while (file.NextString(text, {}))
        env.VoiceGroups.push_back(text);

    file.SelectKey("#GWS");
    QFixed size[2] = {};
    // A result of 0 means both numbers were read; with any result other than 0 or -1, width and
    // height keep the caller's values.
    const int sizeResult = file.GetNumbers(size, 2);
    if (sizeResult == -1)
        return true; // the reader reported the short line; the rest keeps its initial values
    if (sizeResult == 0) {
        // Checked in 64 bits: 4294967312 must not pass as 16.
        const std::int64_t w = size[0] / kFixedOne;
        const std::int64_t h = size[1] / kFixedOne;
        // An out-of-range size is reported, and the caller's width and height stay as they were.
        if (w >= kMinScreenSide && w <= kMaxScreenSide && h >= kMinScreenSide && h <= kMaxScreenSide) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else {
            ReportErrorF("定義行#GWS の画面の大きさ %lld x %lld が不正な値です.", static_cast<long long>(w),
                         static_cast<long long>(h));
        }
    }

    file.GetNumber("#GSC", number, -kFixedOne);
    GscNumber = Whole(number);
    file.GetString("$GCK", GckString, {});

    std::vector<std::string> rules;
    file.SelectKey("$GUR");
    while (file.NextString(text, {}))
        rules.push_back(text);
    // Each #GUD line holds method, rule index and value. The method must lie in 200..299, the
    // index must name a $GUR line (e.g. index 2 needs three of them), and the value must not be
    // negative. The first bad line is reported and ends the loop, keeping the lines before it.
    file.SelectKey("#GUD");
    QFixed triple[3] = {};
    while (file.GetNumbers(triple, 3) == 0) {
        const int method = Whole(triple[0]);
        const int index = Whole(triple[1]);
        const int value = Whole(triple[2]);
        if (method < 200 || method > 299) {
            ReportErrorF("定義行#GUD の「画面切替の方法の定義番号」が不正な値です.");
            break;
        }
        if (index < 0 || index >= static_cast<int>(rules.size()) || value < 0) {
            ReportErrorF("定義行#GUD行 の「ルール画像のファイル番号」が不正な値です.");
            break;
        }
        // The three lists grow together, so entry i of each describes one transition.
        UserTransMethods.push_back(method);
        UserTransRules.push_back(rules[static_cast<std::size_t>(index)]);
        UserTransValues.push_back(value);
    }
    return true;
}

void QProjectSettings::LoadUserSettings(const std::string& file)
{
    // The file is read once for all its keys: it may be large.
    static constexpr std::string_view kKeys[] = {
        "System.ScreenMode",  "System.TextFont",       "System.TextFontIsDefault", "System.TextSpeed",
        "System.TextAutoWait", "System.CDDrive",       "System.CDUse",             "System.SaveLatest",
        "System.IgnoreSound", "System.MusicMaxVolume", "System.VoiceMaxVolume",    "System.WindowPosX",
        "System.WindowPosY",  "Debug.SerializeLog",    "Debug.ShowWarning"};
    const auto values = QIniFileOps::ReadStrings(file, kKeys);
    auto value = [&values](std::string_view key) {
        // Debug builds check that each key asked for is in kKeys; a key missing there would
        // silently read as absent.
        assert(std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys));
        const auto found = values.find(key);
        return found != values.end() ? &found->second : nullptr;
    };
    auto readInt = [&](std::string_view key, int defaultValue) {
        const std::string* text = value(key);
        // A present key is parsed as fixed point and cut to its whole part; an absent one gives
        // the default.
        return text ? Whole(ParseFixedPoint(*text)) : defaultValue;
    };
    auto readText = [&](std::string_view key, const std::string& defaultText) {
        const std::string* text = value(key);
        return text ? *text : defaultText;
    };

    // A nonzero stored or default mode sets the request; zero leaves FullScreenRequest as it was.
    if (readInt("System.ScreenMode", ScreenModeDefault) != 0)
        FullScreenRequest = true;
    // An absent TextFont falls back to the project's default font, or, when that is empty, to the
    // current TextFont set by the constructor.
    TextFont = readText("System.TextFont", DefaultFont.empty() ? TextFont : DefaultFont);
    TextFontIsDefault = readInt("System.TextFontIsDefault", 1);
    TextSpeed = readInt("System.TextSpeed", 8);
    TextAutoWait = readInt("System.TextAutoWait", 8);
    CDDrive = readText("System.CDDrive", {});
    const int cdUse = readInt("System.CDUse", 2);
    // 0 is off; 2 or more (including the absent default) gives the project's #GFC choice; 1 or any
    // negative value is on.
    CDUse = cdUse == 0 ? false : cdUse >= 2 ? CDUseDefault : true;
    CDUseRequest = CDUse;
    SaveLatest = readInt("System.SaveLatest", 0);
    IgnoreSound = readText("System.IgnoreSound", {});
    MusicMaxVolume = readInt("System.MusicMaxVolume", -1200);
    VoiceMaxVolume = readInt("System.VoiceMaxVolume", 0);
    const int x = readInt("System.WindowPosX", kCentredSetting);
    const int y = readInt("System.WindowPosY", kCentredSetting);
    // The stored centred value and an absent key both become INT_MAX.
    WindowPosX = x == kCentredSetting ? INT_MAX : x;
    WindowPosY = y == kCentredSetting ? INT_MAX : y;
    SerializeLog = readInt("Debug.SerializeLog", 0) != 0;
    ShowWarning = readInt("Debug.ShowWarning", 0) != 0;
}

bool QProjectSettings::SaveUserSettings(const std::string& file, bool displayMode,
                                        std::optional<std::pair<int, int>> windowPos)
{
    SavedScreenMode = displayMode;
    // Every key is tried; the first failure's errno is the one kept for the caller.
    bool written = true;
    int error = 0;
    // Only the first failing key's errno is kept and restored before returning. E.g. when TextFont
    // and then CDUse fail, the caller sees TextFont's errno.
    const auto note = [&written, &error](bool keyWritten) {
        if (!keyWritten && written) {
            written = false;
            error = errno;
        }
    };
    note(QIniFileOps::WriteNumber(file, "System.ScreenMode", Fixed(SavedScreenMode ? 1 : 0)));
    note(QIniFileOps::WriteStringOrDelete(file, "System.CDDrive", CDDrive, {}));
    note(QIniFileOps::WriteStringOrDelete(file, "System.TextFont", TextFont,
                                          DefaultFont.empty() ? DefaultFontName(0) : DefaultFont));
    note(QIniFileOps::WriteNumberOrDelete(file, "System.TextFontIsDefault", Fixed(TextFontIsDefault), Fixed(1)));
    note(QIniFileOps::WriteNumberOrDelete(file, "System.TextSpeed", Fixed(TextSpeed), Fixed(8)));
    note(QIniFileOps::WriteNumberOrDelete(file, "System.TextAutoWait", Fixed(TextAutoWait), Fixed(8)));
    note(QIniFileOps::WriteStringOrDelete(file, "System.IgnoreSound", IgnoreSound, {}));
    note(QIniFileOps::WriteNumber(file, "System.MusicMaxVolume", Fixed(MusicMaxVolume)));
    note(QIniFileOps::WriteNumber(file, "System.VoiceMaxVolume", Fixed(VoiceMaxVolume)));
    note(QIniFileOps::WriteNumber(file, "System.CDUse", Fixed(CDUseRequest ? 1 : 0)));
    // Without a position, the window keys are not written at all.
    if (windowPos) {
        note(QIniFileOps::WriteNumber(file, "System.WindowPosX", Fixed(windowPos->first)));
        note(QIniFileOps::WriteNumber(file, "System.WindowPosY", Fixed(windowPos->second)));
    }
    note(QIniFileOps::WriteNumberOrDelete(file, "System.SaveLatest", Fixed(SaveLatest), 0));
    note(QIniFileOps::WriteNumberOrDelete(file, "Debug.ShowWarning", Fixed(ShowWarning ? 1 : 0), 0));
    errno = error;
    return written;
}

// Returns true once per change of SkipRead since the last call, which records the new value, so
// polling reports an edge, not a level.
bool QProjectSettings::SkipReadChanged()
{
    if (SkipRead == m_LastSkipRead)
        return false;
    m_LastSkipRead = SkipRead;
    return true;
}

// The same edge report for AutoMode.
bool QProjectSettings::AutoModeChanged()
{
    if (AutoMode == m_LastAutoMode)
        return false;
    m_LastAutoMode = AutoMode;
    return true;
}
