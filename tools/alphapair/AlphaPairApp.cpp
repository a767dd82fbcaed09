#include "tools/alphapair/AlphaPairApp.h"

#include "foundation/runtime/NamedMutex.h"
#include "platform/fs/HostPath.h"
#include "platform/fs/HostPathForMessage.h"
#include "platform/toolshell/ToolShell.h"
#include "tools/alphapair/PairConvert.h"
#include "tools/alphapair/PairNames.h"

#include <cstdio>
#include <optional>

namespace {

// One picture of a pair, named by an engine path: converts the pair once.
bool ConvertSource(const std::string& source, const CPairSettings& settings)
{
    std::string black, white, output;
    if (!MakePairNames(source, settings, black, white, output)) {
        // The name as the user knows it: its host path, without enclosing quotes.
        std::string shown = source;
        if (shown.size() >= 2 && shown.front() == '"' && shown.back() == '"')
            shown = shown.substr(1, shown.size() - 2);
        ShowToolMessage(MakeNameMessage(HostPathForMessage(shown), settings), "エラー",
                        QMessageBoxKind::Information);
        return false;
    }
    // The pair and the output are named after the picture the user named: each is found as
    // spelt or in another letter case, never as the other character of a shared code, which is
    // another picture ("x〜.QGA" is not "x～.QGA").
    for (const std::string* name : {&black, &white, &output})
        NoteHostMadeNames(*name);
    return ConvertPair(black, white, output);
}

void Count(CAlphaPairCounts& counts, bool converted)
{
    if (converted)
        ++counts.converted;
    else
        ++counts.failed;
}

} // namespace

std::string MakeSummaryText(const CAlphaPairCounts& counts)
{
    char text[256];
    std::snprintf(text, sizeof text, "%d 個の画像ファイルをQGAファイルに変換しました. （失敗： %d 個）", counts.converted,
                  counts.failed);
    std::string summary = text;
    if (counts.left > 0) {
        std::snprintf(text, sizeof text, "\n中断しました. 残りの %d 個の画像ファイルは変換していません.", counts.left);
        summary += text;
    }
    return summary;
}

int RunAlphaPair(const std::vector<std::string>& arguments, CAlphaPairCounts* countsOut)
{
    // From the start: a signal mid-picture lets that picture finish instead of ending the
    // process with a default exit.
    InstallToolQuitSignals();
    const CPairSettings settings;
    CAlphaPairCounts counts;
    // Another program's window cannot be raised reliably here, so only the picker start is
    // kept single: a start with pictures always converts them.
    std::optional<CSingleInstanceGuard> guard;
    if (arguments.empty()) {
        guard.emplace();
        if (!guard->IsFirstInstance())
            return 0;
        CToolPickRequest pick;
        pick.kind = QToolPickKind::OpenFile;
        pick.title = "変換したいファイルを選択してください.";
        pick.filters = {{"BMP", "*.bmp"}};
        pick.initialName = "*.bmp";
        std::string chosen, noPicker;
        if (!PickToolPath(pick, chosen, &noPicker)) {
            if (!noPicker.empty()) {
                // No display to choose on is no cancel: say why nothing was converted.
                ShowToolMessage("ウィンドウを開けません: " + noPicker, "エラー", QMessageBoxKind::Error);
                return 1;
            }
            return WasToolQuitSignalled() ? 1 : 0;  // a signal cancels the picker too
        }
        Count(counts, ConvertSource(chosen, settings));
    } else {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (WasToolQuitSignalled()) {
                // Ctrl-C or SIGTERM: the pictures left are not converted; the summary counts them.
                counts.left = static_cast<int>(arguments.size() - i);
                break;
            }
            const std::string& argument = arguments[i];
            std::string source;
            if (!ToolArgumentToEnginePath(argument, source)) {
                // A path no file can have (a NUL byte): the engine cannot name it.
                ShowToolMessage(MakeNameMessage(HostNameForMessage(argument), settings), "エラー",
                                QMessageBoxKind::Information);
                Count(counts, false);
                continue;
            }
            Count(counts, ConvertSource(source, settings));
        }
    }
    ShowToolMessage(MakeSummaryText(counts), "変換終了", QMessageBoxKind::Information);
    if (countsOut)
        *countsOut = counts;
    return counts.failed == 0 && !WasToolQuitSignalled() ? 0 : 1;
}
