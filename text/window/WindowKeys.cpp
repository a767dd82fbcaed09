/*
 * Reads the definition keys shared by text windows and dialogs from a script file. Numbers arrive
 * as fixed-point values and are cut to their whole part. ReadFrameControl walks "#TFC" one value
 * at a time. ReadWindowKeys reads each later key in order and stops at the first key with a wrong
 * count. Each key must be selected before it is read, because GetNumbers and NextNumber read from
 * the key selected last.
 */
#include "text/window/WindowKeys.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "foundation/debug/DebugReport.h"
#include "foundation/services/ScreenSize.h"
#include "foundation/types/QValue.h"
#include "layers/cells/QCellControl.h"
#include "script/file/QScriptFile.h"
#include "text/block/QTextBlock.h"
#include "text/tags/TagColor.h"
#include "text/window/QTextWindowState.h"

namespace {

std::int32_t Whole(QFixed value) { return static_cast<std::int32_t>(value / kFixedOne); }

// The message depends on the role: the text cell, the icon, roles 3 to 9, and a single message for
// every role from 10 up.
const char* DuplicateRoleMessage(std::int32_t role)
{
    if (role == kRoleText)
        return "定義行#TFC で、２つ以上のテキストを割り当てています.";
    if (role == kRoleWaitIcon)
        return "定義行#TFC で、２つ以上の制御アイコンを割り当てています.";
    if (role < kRoleFirstControlButton)
        return "定義行#TFC で、２つ以上の制御ボタンを割り当てています.";
    return "定義行#TFC で、２つ以上の選択カーソルを割り当てています.";
}

// GetNumbers of n whole values of the selected key: 0 read, 1 absent, -1 wrong count.
std::int32_t ReadWhole(QScriptFile& file, std::int32_t* out, std::int32_t n)
{
    // The buffer holds four values, so n may not exceed 4. On failure out is left untouched.
    QFixed values[4] = {};
    const std::int32_t result = file.GetNumbers(values, n);
    if (result == 0)
        std::transform(values, values + n, out, Whole);
    return result;
}

} // namespace

void ReadFrameControl(QScriptFile& file, std::vector<std::int32_t>& roles, std::int32_t& textIndex,
                      std::int32_t& iconIndex, bool textRequired)
{
    roles.clear();
    textIndex = -1;
    iconIndex = -1;
    file.SelectKey("#TFC");
    // The roles above 0 taken so far: a file of thousands of cells checks each at once.
    std::unordered_set<std::int32_t> taken;
    QFixed value = 0;
    while (file.NextNumber(value, 0)) {
        const std::int32_t role = Whole(value);
        // Role 0 and negative roles may repeat. On a duplicate, roles keeps only the values read
        // before it, and the missing-text check is skipped.
        if (role > 0 && !taken.insert(role).second) {
            ReportError(DuplicateRoleMessage(role));
            return;
        }
        if (role == kRoleText)
            textIndex = static_cast<std::int32_t>(roles.size());
        else if (role == kRoleWaitIcon)
            iconIndex = static_cast<std::int32_t>(roles.size());
        roles.push_back(role);
    }
    if (textRequired && textIndex < 0)
        ReportError("定義行#TFC で、テキストを割り当てていません.");
}

void ReadWindowKeys(QScriptFile& file, QCellControl& control, QTextBlock& block, QTextWindowState& state,
                    bool historyOwner)
{
    std::int32_t v[4] = {};
    file.SelectKey("#TXA");
    const std::int32_t area = ReadWhole(file, v, 4);
    // If the area is absent or has a wrong count, it becomes the whole screen. A wrong count also
    // ends the reading once the block has that area.
    if (area != 0) {
        const QScreenSize screen = GetScreenSize();
        v[0] = 0;
        v[1] = 0;
        v[2] = screen.width;
        v[3] = screen.height;
    }
    state.AreaX = v[0];
    state.AreaY = v[1];
    state.AreaWidth = v[2];
    state.AreaHeight = v[3];
    block.SetArea(v[0], v[1], v[2], v[3], historyOwner);
    if (area < 0)
        return;

    std::string format;
    file.GetString("$TDF", format, "");
    if (!format.empty())
        block.SetDefaultFormat(format);

    file.SelectKey("#TBP");
    for (;;) {
        // Each call takes the next four values: handle, animation, x and y. Reading continues
        // until the key runs out; a wrong count ends all reading.
        const std::int32_t result = ReadWhole(file, v, 4);
        if (result < 0)
            return;
        if (result > 0)
            break;
        control.SetAnime(v[0], v[1]);
        control.SetAnimePosition(v[0], v[2], v[3]);
        control.PlayAnime(v[0]);
    }

    // Placement defaults to 0. "#TIF" sets it to 1 and "#TIM" to 2, so a file with both keys ends
    // with 2, and the "#TIF" position stays stored.
    state.IconPlacement = 0;
    file.SelectKey("#TIF");
    std::int32_t result = ReadWhole(file, v, 2);
    if (result < 0)
        return;
    if (result == 0) {
        state.IconPlacement = 1;
        state.IconX = v[0];
        state.IconY = v[1];
    }
    file.SelectKey("#TIM");
    result = ReadWhole(file, v, 2);
    if (result < 0)
        return;
    if (result == 0) {
        state.IconPlacement = 2;
        state.IconWidth = v[0];
        state.IconHeight = v[1];
    }

    file.SelectKey("#TIP");
    QFixed anime = 0;
    // Slots are filled in order until the values run out. Slots left over keep their earlier
    // values.
    for (std::int32_t& slot : state.IconAnime) {
        if (!file.NextNumber(anime, 0))
            break;
        slot = Whole(anime);
    }

    std::string color;
    // If "$THC" is absent, the default string is parsed instead.
    file.GetString("$THC", color, "FFDEAD");
    state.HistoryColor = ParseTagColor(color);
}
