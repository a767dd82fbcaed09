#pragma once
// Content kinds by file extension, and the makers of their classes. The picture and animation
// contents are built in; the subsystems above the layers (text windows, dialogs, the save/load page...)
// register the makers of their kinds at start-up, and a kind without a maker makes no content.
#include <memory>
#include <string>

class QLayerContent;

enum QContentKind : int {
    kContentKeep = -2,  // a prepared kind: nothing prepared, the shown content stays
    kContentNone = -1,
    kContentPicture = 0,
    kContentAnimation = 1,      // qan
    kContentButtons = 2,        // qbt
    kContentTextWindow = 3,     // qtx
    kContentProgressBars = 4,   // qpb
    kContentDialog = 5,         // qdg
    kContentScreenStrings = 6,  // qst
    kContentCounters = 7,       // qct
    kContentSavePage = 8,       // qsv
    kContentMotionBlur = 9,     // qmb
    kContentClickableMap = 10,  // qcm
    kContentKindCount = 11,
};

// The kind of a file name by its extension, compared ignoring case: none is a picture; an
// unknown one is reported and gives kContentNone.
int LayerContentKind(const std::string& fileName);

using QContentMaker = std::unique_ptr<QLayerContent> (*)();
// Sets the maker of a kind (0-10); null removes it. Returns the previous one.
QContentMaker RegisterContentMaker(int kind, QContentMaker maker);
// A new content of the kind, null when the kind has no maker.
std::unique_ptr<QLayerContent> MakeLayerContent(int kind);
