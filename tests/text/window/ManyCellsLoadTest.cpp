// Loads that make tens of thousands of letters, each a picture and a draw handle inserted before
// the handle of its string or text cell: the on-screen strings of a ".qst", the choices of a
// dialog's message, the string cells of a ".qdg". Each takes time in proportion to its entries,
// and each stops where the play ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "WindowScene.h"
#include "layers/layer/QLayer.h"
#include "script/scope/QScope.h"
#include "support/CpuLimitedChild.h"
#include "support/TempFolder.h"
#include "text/TextContentScene.h"
#include "text/tags/TextControl.h"
#include "text/window/QQdgFile.h"

namespace {

// The letters a load made, and the entries it had.
struct QLettersMade {
    int letters = 0;
    int entries = 0;
};

class ManyCellsLoad : public TextContentScene<WindowScene> {
public:
    // "$STT" lines of one letter each, loaded onto a layer (the script's "@LLP").
    QLettersMade ScreenStrings(int count)
    {
        std::string lines;
        for (int i = 0; i < count; ++i)
            lines += "$STT = \"A\"\r\n";
        m_Folder.Write("s.qst", lines);
        QLayer layer;
        layer.LoadFile(m_Folder.Engine("s.qst"));
        layer.SwapContents();
        return {layer.GetShownCellControl().GetHandleCount() - count, count};
    }

    // A dialog's message of count one-letter choices (the script's "@LDG").
    QLettersMade DialogChoices(int count)
    {
        std::string message = "Q";
        for (int i = 0; i < count; ++i)
            message += "?A";
        message += "?";
        QCellControl cells;
        QQdgFile dialog;
        dialog.AttachCellControl(&cells);
        if (dialog.Load(":TWO.qdg") != 0)
            return {};
        const int frame = cells.GetHandleCount();
        dialog.ShowText(message, false);
        // The question's letter and one a choice.
        return {cells.GetHandleCount() - frame - 1, static_cast<int>(dialog.GetState().ChoiceItems.size())};
    }

    // A ".qdg" whose "#TFC" cells show count strings of one letter (roles 200 on).
    QLettersMade DialogStringCells(int count)
    {
        std::string lines = "$CGF=\"<100*40:0000FF>\"\r\n#ALL=0,0\r\n#TXA=0,0,100,40\r\n#TFC=0,1";
        for (int i = 0; i < count; ++i)
            lines += (i % 1000 == 999 ? "\r\n#TFC=" : ",") + std::to_string(200 + i);
        lines += "\r\n";
        for (int i = 0; i < count; ++i)
            lines += "$STT=\"A\"\r\n";
        m_Folder.Write("d.qdg", lines);
        QCellControl cells;
        QQdgFile dialog;
        dialog.AttachCellControl(&cells);
        if (dialog.Load(m_Folder.Engine("d.qdg")) != 0)
            return {};
        return {cells.GetHandleCount() - (count + 2), count};
    }

    using LoadOf = QLettersMade (ManyCellsLoad::*)(int);
    struct Case {
        const char* name;
        LoadOf load;
    };
    static constexpr Case kCases[] = {
        {"on-screen strings", &ManyCellsLoad::ScreenStrings},
        {"dialog choices", &ManyCellsLoad::DialogChoices},
        {"dialog string cells", &ManyCellsLoad::DialogStringCells},
    };

    CTempFolder m_Folder;
};

// 20,000 entries: the sanitized build makes each load in 2 to 4 s of processor time; when each
// letter's insertion walked every handle (or each letter's picture search every picture, or
// each choice's button search every handle) one load took minutes.
void LoadsInLinearTime(ManyCellsLoad& scene, const char* name, QLettersMade (ManyCellsLoad::*load)(int))
{
    constexpr int kEntries = 20000;
    constexpr int kCpuSeconds = 10;
    const std::optional<int> code = RunWithCpuLimit(kCpuSeconds, [&] {
        const QLettersMade made = (scene.*load)(kEntries);
        std::fprintf(stderr, "%s: %d letters, %d entries\n", name, made.letters, made.entries);
        return made.letters == kEntries && made.entries == kEntries ? 0 : 1;
    });
    ASSERT_TRUE(code.has_value()) << "not made within " << kCpuSeconds << " s of processor time";
    EXPECT_EQ(*code, 0) << "a letter or an entry is missing";
}

TEST_F(ManyCellsLoad, TwentyThousandScreenStringsLoadInLinearTime)
{
    LoadsInLinearTime(*this, "on-screen strings", &ManyCellsLoad::ScreenStrings);
}

TEST_F(ManyCellsLoad, TwentyThousandDialogChoicesLoadInLinearTime)
{
    LoadsInLinearTime(*this, "dialog choices", &ManyCellsLoad::DialogChoices);
}

TEST_F(ManyCellsLoad, TwentyThousandDialogStringCellsLoadInLinearTime)
{
    LoadsInLinearTime(*this, "dialog string cells", &ManyCellsLoad::DialogStringCells);
}

// Ends the play once the load has measured a letter (the file is read by then).
class CEndOnceLettersCome : public CFakeSystemCore {
public:
    bool IsEndAsked() override { return m_Letters.m_Measured > 0; }

private:
    struct CCountingLetters : CFixedLetterRenderer {
        void Measure(const QLetterStyle& style, std::int32_t& width, std::int32_t& height) override
        {
            ++m_Measured;
            CFixedLetterRenderer::Measure(style, width, height);
        }
        int m_Measured = 0;
    };
    CCountingLetters m_Letters;
};

TEST_F(ManyCellsLoad, ALoadStopsMakingLettersWhenThePlayEnds)
{
    constexpr int kEntries = 2000;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CEndOnceLettersCome ending;
        const QLettersMade made = (this->*c.load)(kEntries);
        EXPECT_GT(made.letters, 0);
        EXPECT_LT(made.letters, 256);  // the load asks at least every 256 letters
    }
}

} // namespace
