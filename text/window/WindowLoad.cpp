/*
 * Loads a window definition in a fixed order: the CG definition, then the cell roles with one draw
 * handle per role added to group 0, then the window keys, the button binding and the screen
 * strings. Cells are referred to by handle id rather than by position, through idOf. Each role
 * from 200 up binds screen string role - 200 to its cell's handle.
 */
#include "text/window/WindowLoad.h"

#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
#include "script/file/QScriptFile.h"
#include "text/block/QTextBlock.h"
#include "text/strings/QScreenStringTable.h"
#include "text/window/QTextWindowState.h"
#include "text/window/WindowButtons.h"
#include "text/window/WindowKeys.h"

std::vector<std::int32_t> LoadWindowDefinition(QScriptFile& file, QCellControl& control, QTextBlock& block,
                                               QTextWindowState& state, QScreenStringTable& strings,
                                               bool textWindow)
{
    LoadCgDefinition(file, control, 0);
    std::vector<std::int32_t> roles;
    std::int32_t textIndex = -1;
    std::int32_t iconIndex = -1;
    ReadFrameControl(file, roles, textIndex, iconIndex, textWindow);
    const int first = control.AddHandles(static_cast<int>(roles.size()), 0);
    // The handle id of a cell; -1 when the cell is absent.
    auto idOf = [&](std::int32_t index) { return first >= 0 && index >= 0 ? control.GetHandleId(first + index) : -1; };
    state.TextHandleId = idOf(textIndex);
    // A dialog keeps no wait icon, even when "#TFC" assigns one.
    state.IconHandleId = textWindow ? idOf(iconIndex) : -1;
    ReadWindowKeys(file, control, block, state, textWindow);
    // If the handles couldn't be added, no buttons are bound.
    if (first >= 0)
        BindWindowButtons(file, control, roles, first, textWindow);
    strings.Reset(&control);
    LoadScreenStringDefinition(file, strings);
    for (std::size_t i = 0; i < roles.size(); ++i)
        if (roles[i] >= kRoleFirstString)
            strings.SetDrawHandle(roles[i] - kRoleFirstString, idOf(static_cast<std::int32_t>(i)));
    // Strings are updated only once every draw handle has been bound.
    strings.UpdateAll();
    return roles;
}
