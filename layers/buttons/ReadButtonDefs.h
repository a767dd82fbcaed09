#pragma once
// The button keys of definition files ("#BPS" to "#BOP"), shared by the readers of button
// sets, dialog windows and text windows.
#include "layers/buttons/QButtonDefList.h"

class QScriptFile;

// -2 for a negative number, -1 when no record has it, else the record's index.
int FindButtonDef(const QButtonDefList& records, int number);

// Reads the button keys into records the caller made (with their numbers and types) and into
// the button-set record. A line naming no record is reported and ends the reading; the
// records keep what was read.
void ReadButtonDefs(QScriptFile& file, QButtonDefList& records, QButtonSetDef& set);
