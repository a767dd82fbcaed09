#pragma once
// The definition keys that the text window and the dialog window share: the cell roles of
// "#TFC", and the text area, default format, background animations, wait icon and history
// colour ("#TXA" to "$THC").
#include <cstdint>
#include <vector>

class QCellControl;
class QScriptFile;
class QTextBlock;
struct QTextWindowState;

// Cell roles of "#TFC", one per draw handle of the CG definition.
enum QCellRole : std::int32_t {
    kRolePicture = 0,
    kRoleText = 1,
    kRoleWaitIcon = 2,
    kRoleFirstButton = 3,
    kRoleFirstControlButton = 10,
    kRoleLastControlButton = 99,
    kRoleFirstChoiceButton = 100,
    kRoleLastButton = 199,
    kRoleFirstString = 200,   // the screen string of number role - 200
};

// Reads "#TFC" into roles and finds the text cell and the icon cell (-1 when absent). A
// duplicated role above 0 is reported and ends the reading at once; a missing text cell is
// reported when textRequired.
void ReadFrameControl(QScriptFile& file, std::vector<std::int32_t>& roles, std::int32_t& textIndex,
                      std::int32_t& iconIndex, bool textRequired);

// Reads "#TXA" to "$THC" into the text block and the state. A key with the wrong number of
// values (reported by the file reader) ends the reading; the keys after it keep their defaults.
void ReadWindowKeys(QScriptFile& file, QCellControl& control, QTextBlock& block, QTextWindowState& state,
                    bool historyOwner);
