#pragma once
// Kind 10 (".qcm"): a region picture whose colours divide the layer into up to 63 clickable
// regions (code = top two bits of red x 16 + of green x 4 + of blue; 0 is the background).
// Region K becomes button K at its bounding box, hit where the region's pixels are, showing
// picture K (cut out of the highlight picture) while hovered or pressed. "$CMG" names the two
// pictures, "#CMO" gives the offset, the sounds and the keyboard chain, "#CMC" allows cancel.
#include "layers/contents/QButtonSetContent.h"

class QClickableMapContent : public QButtonSetContent {
public:
    int Load(const std::string& fileName) override;
};

// Builds the regions' pictures and buttons in an empty cell control.
void ReadClickableMap(QScriptFile& file, QCellControl& control);
