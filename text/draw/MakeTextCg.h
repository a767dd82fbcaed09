#pragma once
// Pictures of a cell control drawn from a letter style: every text on screen is made of them.
#include "text/style/QLetterStyle.h"

class QCellControl;

// Makes the picture show the style's text. A picture of an equal style (searched from the
// last picture to the first) lends its pixels, so equal letters are drawn once; otherwise the
// text is measured and drawn, and the picture keeps the style for later searches. The picture
// has an alpha channel and no colour key; with the style's fade flag a handle that starts to
// show it fades it in over 8 frames.
void MakeTextCg(QCellControl& control, int picture, const QLetterStyle& style);
