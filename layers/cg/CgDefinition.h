#pragma once
// The CG keys of a definition file: "$CGF" names the image files; "#DIV", "#UNT", "#RNG",
// "#ALL" and "#EFC" make numbered pictures of them (a grid, equal cells, one rectangle, the
// whole image, an effect cell); "#POS", "#SFT" and "#ALN" set the pictures' draw offsets.
class QCellControl;
class QScriptFile;

// Reads the keys of a loaded file into the cell control, whose picture list is expected to be
// empty; extraCount further empty pictures are reserved after the defined ones. Once the play is
// ending (QSystemCore::IsEndAsked) it stops where it is: pictures not yet made stay empty.
void LoadCgDefinition(QScriptFile& file, QCellControl& control, int extraCount);
