#pragma once
// Kind 0: one picture, shown by draw handle 0 at the layer's position. The file name is a
// picture text (layers/cg/ImageSpec.h), so it may carry load options or name a generated plain picture.
// Its definition file stays empty, so every animation number is a still picture.
#include "layers/contents/QCellContent.h"

class QPictureContent : public QCellContent {
public:
    int Load(const std::string& fileName) override;
    void GetPictureSize(int* width, int* height) override;
};
