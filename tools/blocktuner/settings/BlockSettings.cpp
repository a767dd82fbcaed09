/*
 * Holds the values the three forms show and sets their defaults. The constructor fills them
 * through SetDefaults and DefaultAboutLines. Difficulty and Text map a form and an edit onto the
 * field behind it, so the forms can read and write any edit by its QEdit. SetSecondGame ties the
 * second game's values to the first ones while it is off, and MemoText and MemoLines turn the
 * about lines into the memo's text and back.
 */
#include "tools/blocktuner/settings/BlockSettings.h"

#include <algorithm>
#include <cstddef>

namespace {

void SetDifficulty(QDifficulty& difficulty, const char* count, const char* speed, const char* clear)
{
    // The second speed and clear percent start equal to the first ones, matching the second game
    // switched off.
    difficulty.m_Texts = {count, speed, clear, speed, clear};
    difficulty.m_SecondGame = false;
}

}  // namespace

QBlockSettings::QBlockSettings()
{
    SetDefaults(*this);
    m_About = DefaultAboutLines();
}

std::vector<std::string> DefaultAboutLines()
{
    return {"ブロック崩し", "Quillon Studio のブロック崩しで作られたゲームです.",
            "ホームページ: メニューの[ﾎｰﾑﾍﾟｰｼﾞの表示]から開けます."};
}

QDifficulty& QBlockSettings::Difficulty(QForm form)
{
    // Any form other than kEasy or kHard maps to the main form's values.
    return form == QForm::kEasy ? m_Easy : form == QForm::kHard ? m_Hard : m_Main;
}

const QDifficulty& QBlockSettings::Difficulty(QForm form) const
{
    // The const overload reuses the non-const mapping, so the two cannot disagree.
    return const_cast<QBlockSettings*>(this)->Difficulty(form);
}

std::string& QBlockSettings::Text(QForm form, QEdit edit)
{
    const auto index = static_cast<std::size_t>(edit);
    // Below 5 the edit is a difficulty edit of the given form; above that the form is ignored and
    // the main form's field is returned.
    if (index < kDifficultyEditCount)
        return Difficulty(form).m_Texts[index];
    switch (edit) {
    case QEdit::kWindowW: return m_WindowW;
    case QEdit::kWindowH: return m_WindowH;
    case QEdit::kBlockW: return m_BlockW;
    case QEdit::kBlockH: return m_BlockH;
    case QEdit::kStageX: return m_StageX;
    case QEdit::kStageY: return m_StageY;
    case QEdit::kBgmTrack: return m_BgmTrack;
    case QEdit::kStartTrack: return m_StartTrack;
    // kBonusTrack, and any value past it, falls here.
    default: return m_BonusTrack;
    }
}

const std::string& QBlockSettings::Text(QForm form, QEdit edit) const
{
    return const_cast<QBlockSettings*>(this)->Text(form, edit);
}

// GCC 12 at -O2 and above takes std::string's inlined copy of a short literal for a memcpy
// whose ends may overlap and warns with -Wrestrict; they cannot. A known false positive of
// that version only, silenced here alone (a batch of the test build goes on after this file).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
void SetDefaults(QBlockSettings& s)
{
    SetDifficulty(s.m_Main, "5", "15", "80");
    SetDifficulty(s.m_Easy, "7", "12", "80");
    SetDifficulty(s.m_Hard, "3", "18", "80");
    // m_About is not touched, so the about text keeps its lines.
    s.m_EasyMode = s.m_HardMode = false;
    s.m_BgmTrack = "2";
    s.m_StartTrack = s.m_BonusTrack = "0";
    s.m_CdAudio = false;
    s.m_NextGame.clear();
    s.m_NextGameOn = false;
    s.m_PlayMode = s.m_FirstFullScreen = false;
    s.m_WindowW = "640";
    s.m_WindowH = "480";
    s.m_BlockW = s.m_BlockH = "20";
    s.m_StageX = s.m_StageY = "0";
    s.m_StagePos = false;
    s.m_WindowCaption = "ブロック崩し";
    s.m_HomePage.clear();
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

void SetSecondGame(QDifficulty& difficulty, bool on)
{
    difficulty.m_SecondGame = on;
    // Switched on, the second values are left as they are, ready to be edited.
    if (on)
        return;
    auto& t = difficulty.m_Texts;
    // Switched off, the second values are overwritten with the first speed and clear percent.
    t[static_cast<std::size_t>(QEdit::kSecondSpeed)] = t[static_cast<std::size_t>(QEdit::kBallSpeed)];
    t[static_cast<std::size_t>(QEdit::kSecondClearPercent)] = t[static_cast<std::size_t>(QEdit::kClearPercent)];
}

std::string MemoText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\n");
    return text;
}

std::vector<std::string> MemoLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        // For "a\r\nb", the lines are "a" and "b". A final "\n" adds no empty line, but "a\n\n"
        // gives "a" and "".
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
        // min keeps the step within the text when the last line has no "\n".
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}
