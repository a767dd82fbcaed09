// Plays the game folder named after the program, as the runtime does, and shows one page of
// message text on layer 1: the page is laid out by a text block and every letter becomes a
// picture of the layer's cell control (MakeTextCg) shown by a draw handle of its own.
#include <string>

#include "core/shell/QlsPlayerApp.h"
#include "core/system/QGameSystem.h"
#include "foundation/app/WinMain.h"
#include "layers/cells/QCellControl.h"
#include "layers/layer/QLayer.h"
#include "layers/manager/QLayerBase.h"
#include "platform/runtime/InstanceLock.h"
#include "platform/runtime/ModulePath.h"
#include "platform/runtime/WatchedWork.h"
#include "platform/runtime/WriteFailureSignals.h"
#include "text/block/QTextBlock.h"
#include "text/draw/MakeTextCg.h"

namespace {

constexpr int kPageLayer = 1;
constexpr int kPanelX = 40;
constexpr int kPanelY = 40;
constexpr int kPanelWidth = 560;
constexpr int kPanelHeight = 400;
constexpr int kMargin = 24;

const char* const kPageFormat = "<SIZE=24><FEED=-10><COL=\"F0F0F0\">";
const char* const kPage =
    "<SIZE=32><B><COL=\"FFE080\">吾輩は猫である</B><SIZE=24><COL=\"F0F0F0\">|"
    "吾輩は猫である。名前はまだ無い。どこで生[うま]れたかとんと見当がつかぬ。"
    "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。|"
    "<O><ECOL=\"302010\">縁取りの文字</O>、<S><SHADOW=3,3><ECOL=\"000000\">影のある文字</S>、"
    "<G><GCOL=\"60A0FF\">グラデーション</G>、<I>斜体</I>、<U>下線</U>、<D>取り消し線</D>。|"
    "<COL=\"A0FFA0\">「禁則処理」は、行頭に来てはいけない文字を送ります。<SIZE=16>小さな文字<SIZE=24>と大きな文字。";

// Lays the page out and puts its letters into the cell control: one picture and one draw
// handle per letter, at the letter's place in its line.
void ShowPage(QCellControl& cells)
{
    QTextBlock block;
    block.SetArea(0, 0, kPanelWidth - 2 * kMargin, kPanelHeight - 2 * kMargin, false);
    block.SetDefaultFormat(kPageFormat);
    block.SetText(kPage, false, false);
    const int group = cells.FreeCgGroupKey();
    int lineTop = kMargin;
    for (const QTextSegment& segment : block.GetSegments()) {
        if (segment.Kind == kSegmentLineEnd) {
            lineTop += segment.LineHeight + segment.LineSpacing;
            continue;
        }
        if (segment.Kind != kSegmentLetter)
            continue;
        const int picture = cells.AddCgs(1, group);
        const int handle = cells.AddHandles(1, group);
        if (picture < 0 || handle < 0)
            return;
        MakeTextCg(cells, picture, segment.Style);
        cells.SetHandleCgAt(handle, picture, kMargin + segment.Style.X, lineTop + segment.Style.Y);
    }
}

class CTextPageSystem : public QGameSystem {
protected:
    void StartScript(const std::string& name) override
    {
        QGameSystem::StartScript(name);
        QLayer* layer = Layers ? Layers->GetLayer(kPageLayer) : nullptr;
        if (!layer)
            return;
        // '<' a char: GCC 12 at -O2 takes a literal string + std::string for an overlapping copy
        // (a false -Wrestrict).
        layer->LoadFile('<' + std::to_string(kPanelWidth) + "*" + std::to_string(kPanelHeight) + ":183050:200>");
        layer->SwapContents();
        layer->GetActiveContent().SetPosition(kPanelX, kPanelY);
        ShowPage(layer->GetShownCellControl());
    }
};

} // namespace

int main(int argc, char** argv)
{
    FailWritesInsteadOfSignalling();
    SetHostModulePath(argc > 0 ? argv[0] : nullptr);
    SetWinMainParameters(nullptr, nullptr, "", 0);
    CTextPageSystem system;
    CQlsPlayerApp app(system);
    app.Run();
    return EndAheadOfLeftWork(0);
}
