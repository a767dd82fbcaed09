#pragma once
// What the three BlockTuner forms show: the texts of their edits, their check boxes and the
// about lines, as code page 932 text (the project file's own encoding). The forms draw and
// edit these; loading, saving and the number checks work on them without any window.
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The forms: the main form and the two difficulty dialogs.
enum class QForm { kMain, kEasy, kHard };

// The numeric edits. The first five are the difficulty edits every form has, in the order of
// the difficulty keys' fields; the rest belong to the main form only.
enum class QEdit {
    kBallCount,
    kBallSpeed,
    kClearPercent,
    kSecondSpeed,
    kSecondClearPercent,
    kWindowW,
    kWindowH,
    kBlockW,
    kBlockH,
    kStageX,
    kStageY,
    kBgmTrack,
    kStartTrack,
    kBonusTrack,
};
constexpr int kDifficultyEditCount = 5;
constexpr int kEditCount = 14;

struct QDifficulty {
    std::array<std::string, kDifficultyEditCount> m_Texts;  // by QEdit
    bool m_SecondGame = false;  // the second game has values of its own
};

struct QBlockSettings {
    QBlockSettings();  // the forms as they open: the defaults and the default about text

    QDifficulty m_Main, m_Easy, m_Hard;
    bool m_EasyMode = false, m_HardMode = false;
    std::string m_WindowW, m_WindowH, m_BlockW, m_BlockH;
    bool m_StagePos = false;  // the background picture has a position of its own
    std::string m_StageX, m_StageY;
    bool m_FirstFullScreen = false;
    bool m_CdAudio = false;  // music from CD tracks
    std::string m_BgmTrack, m_StartTrack, m_BonusTrack;
    bool m_NextGameOn = false;
    std::string m_NextGame;  // folder played next
    bool m_PlayMode = false;  // invincible mode
    std::string m_WindowCaption;
    std::vector<std::string> m_About;  // one text per line of the about memo
    std::string m_HomePage;

    QDifficulty& Difficulty(QForm form);
    const QDifficulty& Difficulty(QForm form) const;
    // The text of an edit; edits past the difficulty ones exist on the main form only.
    std::string& Text(QForm form, QEdit edit);
    const std::string& Text(QForm form, QEdit edit) const;
};

// Button "標準に戻す": every value back to its default (the about text stays).
void SetDefaults(QBlockSettings& settings);

// The second-game check box: switched off, the second values follow the first ones.
void SetSecondGame(QDifficulty& difficulty, bool on);

// The about memo: its text holds each line followed by "\n"; a last line may lack it, and a
// "\r" before a "\n" is dropped.
std::string MemoText(const std::vector<std::string>& lines);
std::vector<std::string> MemoLines(std::string_view text);

// The form captions and the default about lines.
constexpr const char* kMainCaption = "BlockTuner 　ブロック崩しの設定変更ツール";
std::vector<std::string> DefaultAboutLines();
