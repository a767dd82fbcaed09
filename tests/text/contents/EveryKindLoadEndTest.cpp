// The definition file of every content kind, read while the play is ending: each reader takes
// its lines through the file's getters, which read as the key's end once the game core answers
// that the play ends, so a quit stops every reader where it is, and what it makes after the
// reading is no more than what it read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "layers/contents/ContentKinds.h"
#include "layers/contents/QLayerContent.h"
#include "script/file/QScriptFile.h"
#include "script/scope/QScope.h"
#include "support/DefinitionKindLines.h"
#include "support/EndFromQuestion.h"
#include "support/FixedLetterRenderer.h"
#include "support/TempFolder.h"
#include "text/TextContentScene.h"
#include "text/tags/TextControl.h"

namespace {

class EveryKindLoadEnd : public TextContentScene<LayerScene> {
protected:
    std::string Write(const QDefinitionKind& kind, int lines)
    {
        const std::string name = "d" + std::to_string(lines) + "." + kind.suffix;
        m_Folder.Write(name, kind.Text(lines));
        return m_Folder.Engine(name);
    }
    // The handles and pictures the content's load makes, the play ending from the question on.
    static int Made(const std::string& name, int endFrom)
    {
        CEndFromQuestion core(endFrom);
        QCellControl cells;
        std::unique_ptr<QLayerContent> content = MakeLayerContent(LayerContentKind(name));
        content->AttachCellControl(&cells);
        content->Load(name);
        // Counted before the content goes: its strings take their letters with them.
        const int made = cells.GetHandleCount() + cells.GetCgCount();
        content.reset();
        return made;
    }
    // The questions the parse of the file asks.
    static int ParseQuestions(const std::string& name)
    {
        CEndFromQuestion core(0);
        QScriptFile file;
        file.Load(name, -1);
        return core.Questions();
    }

    CFixedLetterRenderer m_Renderer;
    CTempFolder m_Folder;
};

TEST_F(EveryKindLoadEnd, AQuitAfterTheParseStopsEveryReaderWhereItIs)
{
    // After the quit each reader reads at most 255 more lines of a key: its entries make a small
    // share of what the whole file's entries make (what the head alone makes is left out).
    constexpr int kLines = 16000;
    for (const QDefinitionKind& kind : DefinitionKinds()) {
        SCOPED_TRACE(kind.suffix);
        const std::string name = Write(kind, kLines);
        const int fixed = Made(Write(kind, 0), 0);
        const int whole = Made(name, 0);
        const int cut = Made(name, ParseQuestions(name) + 1);
        EXPECT_GE(cut, fixed);
        EXPECT_LE(cut - fixed, (whole - fixed) / 5) << "whole " << whole << ", fixed " << fixed << ", cut " << cut;
    }
}

} // namespace
