#pragma once
// Reading a message window's definition file (".qtx" or ".qdg") into its cell control, text
// block, state and screen strings.
#include <cstdint>
#include <string>
#include <vector>

class QCellControl;
class QScreenStringTable;
class QScriptFile;
class QTextBlock;
struct QTextWindowState;

// The CG keys, "#TFC" (one draw handle per role, group 0), the window keys, the buttons and
// the screen strings. textWindow: a text window (a text cell required, the history's area,
// control buttons); otherwise a dialog. Returns the roles.
std::vector<std::int32_t> LoadWindowDefinition(QScriptFile& file, QCellControl& control, QTextBlock& block,
                                               QTextWindowState& state, QScreenStringTable& strings,
                                               bool textWindow);
