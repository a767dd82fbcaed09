#pragma once
// One picture of a cell control: an image (shared with the other pictures loaded from the same
// file name), the part of it that is this picture, the offset at which it is drawn, its flags,
// and the draw-state defaults a handle takes when it starts to show it. A screen picture has no
// image: it applies an effect (fill, add, subtract, negate, mosaic) to what lies below its area.
#include <memory>
#include <string>

#include "foundation/types/Rect.h"
#include "layers/cells/QCellText.h"
#include "layers/cells/QDrawState.h"

class CDIBSurface32;

class QCell {
public:
    QCell();
    ~QCell();
    QCell(const QCell&) = delete;
    QCell& operator=(const QCell&) = delete;

    // Draws this picture for one handle into the current draw target: origin is the cell
    // control's origin, clip the dirty run being drawn.
    void Draw(const QDrawState& state, int originX, int originY, const RECT& clip);
    // Empty: no image (the cell control lets it go first), no name, size 0 x 0, no rectangle,
    // offset 0, flags off, work surface freed. The group key and the defaults stay.
    void Reset();
    // With a rectangle: it becomes the source rectangle and gives the size. Without: a screen
    // picture covers the screen; another picture has its image's size (the screen's without).
    void UpdateSize(const RECT* rect);

    std::shared_ptr<CDIBSurface32> m_Image;
    std::string m_FileName;  // empty for created, text, masked and screen pictures
    int m_Width = 0;
    int m_Height = 0;
    bool m_HasRect = false;
    RECT m_Rect{};  // the source rectangle when m_HasRect
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    bool m_ColorKeyFlag = false;
    bool m_Screen = false;
    bool m_Masked = false;
    int m_MaskSource = 0;
    int m_MaskPicture = 0;
    int m_GroupKey = 0;
    QDrawState m_Default;
    // A text picture: what it was drawn from, for an equal letter to share its pixels. Null
    // for other pictures and for a text picture that copied another's pixels. Set through
    // QCellControl::SetCgText, which keeps the pictures by text.
    std::shared_ptr<const QCellText> m_Text;

private:
    void DrawImage(CDIBSurface32& target, const QDrawState& state, int x, int y, const RECT& clip);
    void DrawEffect(CDIBSurface32& target, const QDrawState& state, int x, int y, const RECT& clip);
    // The work surface at width x height, cleared.
    CDIBSurface32& ClearedWork(int width, int height);

    std::unique_ptr<CDIBSurface32> m_Work;
};
