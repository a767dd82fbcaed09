/*
 * Loads and saves the block game's project-file keys through one QProjectLines list. Loading reads
 * the file once, then fills each form's edit texts key by key; a key's presence sets the matching
 * check box, and the second-game box is derived from the difficulty values. Saving checks every
 * edit it will write against EditRange before touching the file and stops at the first bad one. It
 * then rereads the file, applies all key operations to that list, and writes it once. Read and
 * write failures carry the errno reason captured right after the failing step.
 */
#include "tools/blocktuner/settings/SettingsFile.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/fs/HostPathForMessage.h"
#include "tools/blocktuner/settings/NumberInput.h"

namespace {

// The system's reason for the step that failed (errno, set to 0 before it), as Archivist and
// AlphaPair name it: "File too large" under a file-size limit.
std::string SystemReason(int error)
{
    // A zero error means the failing step set no errno, so a fixed "reason unknown" text stands
    // in.
    return error != 0 ? HostNameForMessage(std::strerror(error)) : std::string("原因は不明です.");
}

QSaveResult WriteFailed(const std::string& reason)
{
    QSaveResult result;
    result.m_Outcome = QSaveResult::kWriteFailed;
    // The fixed message comes first and the reason goes on its own line after it.
    result.m_Message = std::string(kWriteFailedMessage) + "\n" + reason;
    return result;
}

struct QEditRef {
    QForm m_Form;
    QEdit m_Edit;
};

// These orders are the CSV field orders of each key. LoadFields and JoinFields both walk the same
// list, so what is saved reads back into the same edits.
constexpr std::initializer_list<QEdit> kDifficultyEdits = {
    QEdit::kBallCount, QEdit::kBallSpeed, QEdit::kClearPercent, QEdit::kSecondSpeed, QEdit::kSecondClearPercent};
constexpr std::initializer_list<QEdit> kTrackEdits = {QEdit::kBgmTrack, QEdit::kStartTrack, QEdit::kBonusTrack};
constexpr std::initializer_list<QEdit> kWindowEdits = {QEdit::kWindowW, QEdit::kWindowH};
constexpr std::initializer_list<QEdit> kBlockEdits = {QEdit::kBlockW, QEdit::kBlockH};
constexpr std::initializer_list<QEdit> kStageEdits = {QEdit::kStageX, QEdit::kStageY};

// Fields 0.. of a '#' key into the edits, in order; false when the key is missing.
bool LoadFields(const QProjectLines& lines, const char* key, QBlockSettings& settings, QForm form,
                std::initializer_list<QEdit> edits)
{
    std::string value;
    if (!lines.ReadValue(key, value))
        return false;
    // Field index follows list position: "#GWS" with "640,480" puts "640" in kWindowW and "480" in
    // kWindowH.
    int n = 0;
    for (const QEdit edit : edits)
        settings.Text(form, edit) = GetCsvField(value, n++);
    return true;
}

bool LoadDifficulty(const QProjectLines& lines, const char* key, QBlockSettings& settings, QForm form)
{
    if (!LoadFields(lines, key, settings, form, kDifficultyEdits))
        return false;
    // Compares the texts as loaded, not as numbers.
    const auto& t = settings.Difficulty(form).m_Texts;
    const bool same = t[static_cast<std::size_t>(QEdit::kSecondSpeed)] == t[static_cast<std::size_t>(QEdit::kBallSpeed)] &&
                      t[static_cast<std::size_t>(QEdit::kSecondClearPercent)] ==
                          t[static_cast<std::size_t>(QEdit::kClearPercent)];
    // The box is on only when either second-game value differs from its first-game one.
    // "7,15,80,15,80" leaves it off, and "7,15,80,20,80" turns it on, matching LeaveEdit's copying
    // while the box is off.
    SetSecondGame(settings.Difficulty(form), !same);
    return true;
}

// A switch key: on when present and its value is not "0".
bool LoadSwitch(const QProjectLines& lines, const char* key)
{
    std::string value;
    // An empty value also counts as on; only a literal "0" reads as off.
    return lines.ReadValue(key, value) && value != "0";
}

std::string JoinFields(const QBlockSettings& settings, QForm form, std::initializer_list<QEdit> edits)
{
    std::string value;
    for (const QEdit edit : edits) {
        // Adds a comma before every edit but the group's first. This works because no group
        // repeats an edit; the window group gives "640,480".
        if (edit != *edits.begin())
            value += ',';
        value += settings.Text(form, edit);
    }
    return value;
}

// The edits the save writes, in the order it writes them.
std::vector<QEditRef> WrittenEdits(const QBlockSettings& s)
{
    std::vector<QEditRef> edits;
    const auto add = [&](QForm form, std::initializer_list<QEdit> group) {
        for (const QEdit edit : group)
            edits.push_back({form, edit});
    };
    // Follows ApplySettings' key order, so the first invalid edit reported is the first one the
    // save would write. Main difficulty, window and block sizes are always checked.
    add(QForm::kMain, kDifficultyEdits);
    if (s.m_EasyMode)
        add(QForm::kEasy, kDifficultyEdits);
    if (s.m_HardMode)
        add(QForm::kHard, kDifficultyEdits);
    if (s.m_CdAudio)
        add(QForm::kMain, kTrackEdits);
    add(QForm::kMain, kWindowEdits);
    add(QForm::kMain, kBlockEdits);
    if (s.m_StagePos)
        add(QForm::kMain, kStageEdits);
    return edits;
}

// The thirteen key operations in their order; false when a line would be too long.
bool ApplySettings(const QBlockSettings& s, QProjectLines& lines)
{
    // A switched-off key is deleted and counts as success; SetValue's false is the too-long-line
    // case.
    const auto numbers = [&](const char* key, bool on, QForm form, std::initializer_list<QEdit> edits) {
        if (!on) {
            lines.Delete(key);
            return true;
        }
        return lines.SetValue(key, JoinFields(s, form, edits));
    };
    const auto flag = [&](const char* key, bool on) {
        if (!on)
            lines.Delete(key);
        return !on || lines.SetValue(key, "1");
    };
    const auto text = [&](const char* key, bool on, const std::string& value) {
        if (!on)
            lines.Delete(key);
        return !on || lines.SetString(key, value);
    };
    // Short-circuit order: the first failing operation skips all later ones, and the caller then
    // writes nothing.
    return numbers("#UDN", true, QForm::kMain, kDifficultyEdits) &&
           numbers("#UDE", s.m_EasyMode, QForm::kEasy, kDifficultyEdits) &&
           numbers("#UDH", s.m_HardMode, QForm::kHard, kDifficultyEdits) &&
           numbers("#UCD", s.m_CdAudio, QForm::kMain, kTrackEdits) &&
           text("$UNS", s.m_NextGameOn, s.m_NextGame) &&
           flag("#UPM", s.m_PlayMode) &&
           flag("#GFS", s.m_FirstFullScreen) &&
           numbers("#GWS", true, QForm::kMain, kWindowEdits) &&
           numbers("#UBS", true, QForm::kMain, kBlockEdits) &&
           numbers("#UBP", s.m_StagePos, QForm::kMain, kStageEdits) &&
           text("$GCP", true, s.m_WindowCaption) &&
           lines.SetStrings("$GAB", s.m_About) &&
           text("$GOU", true, s.m_HomePage);
}

}  // namespace

QLinesRead LoadSettings(const std::string& path, QBlockSettings& s)
{
    QProjectLines lines;
    // Parsing goes on whatever the read result was; the result is only passed back.
    const QLinesRead read = lines.ReadLines(path);

    // The main form has no box, so presence is ignored here, as it is for window and block sizes.
    LoadDifficulty(lines, "#UDN", s, QForm::kMain);
    s.m_EasyMode = LoadDifficulty(lines, "#UDE", s, QForm::kEasy);
    s.m_HardMode = LoadDifficulty(lines, "#UDH", s, QForm::kHard);
    s.m_CdAudio = LoadFields(lines, "#UCD", s, QForm::kMain, kTrackEdits);
    s.m_NextGameOn = lines.ReadString("$UNS", s.m_NextGame);
    s.m_PlayMode = LoadSwitch(lines, "#UPM");
    s.m_FirstFullScreen = LoadSwitch(lines, "#GFS");
    LoadFields(lines, "#GWS", s, QForm::kMain, kWindowEdits);
    LoadFields(lines, "#UBS", s, QForm::kMain, kBlockEdits);
    s.m_StagePos = LoadFields(lines, "#UBP", s, QForm::kMain, kStageEdits);
    lines.ReadString("$GCP", s.m_WindowCaption);
    s.m_About = lines.ReadStrings("$GAB");
    lines.ReadString("$GOU", s.m_HomePage);
    return read;
}

QSaveResult SaveSettings(const std::string& path, const QBlockSettings& settings)
{
    QSaveResult result;
    // Validation runs before the file is read, so an invalid edit costs no file access.
    for (const QEditRef& ref : WrittenEdits(settings)) {
        const QEditRange& range = EditRange(ref.m_Edit);
        if (!CheckIntegerInput(settings.Text(ref.m_Form, ref.m_Edit), range.m_Min, range.m_Max)) {
            result.m_Outcome = QSaveResult::kInvalid;
            result.m_Message = RangeMessage(range.m_Min, range.m_Max);
            result.m_Form = ref.m_Form;
            result.m_Edit = ref.m_Edit;
            return result;
        }
    }
    QProjectLines lines;
    // Cleared so that a nonzero errno afterward belongs to this read; a read failing without errno
    // gets a message with no reason.
    errno = 0;
    if (lines.ReadLines(path) == QLinesRead::kUnreadable) {
        const int error = errno;
        return WriteFailed(error != 0 ? "ファイルを読み込めません: " + SystemReason(error) : "ファイルを読み込めません.");
    }
    if (!ApplySettings(settings, lines))
        return WriteFailed("書き込む行が長すぎます(" + std::to_string(kMaxWrittenLineBytes) + " バイトまで).");
    errno = 0;
    // Cleared for the same reason as before the read.
    if (!lines.WriteLines(path))
        return WriteFailed(SystemReason(errno));
    // Still the default kSaved with an empty message.
    return result;
}
