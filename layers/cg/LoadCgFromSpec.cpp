#include <algorithm>
#include <string>

#include "foundation/debug/DebugReport.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/services/EndAskGate.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/ImageSpec.h"

namespace {

// Pictures loaded by name between two questions whether the play is ending.
constexpr std::uint32_t kPicturesPerEndAsk = 256;

// The draw mode and the colour key that a picture's "$CGF" text asks for, on one picture.
void ApplyLoadOptions(QCellControl& control, int p, const QImageSpec& image)
{
    if (image.m_DrawMode != 0)
        control.SetCgDrawMode(p, image.m_DrawMode);
    switch (image.m_KeyMode) {
    case 1:
        control.SetCgColorKeyAt(p, image.m_KeyX, image.m_KeyY);
        control.SetCgColorKeyFlag(p, true);
        break;
    case 2:
        control.SetCgColorKey(p, image.m_KeyColor);
        control.SetCgColorKeyFlag(p, true);
        break;
    default:
        control.SetCgColorKey(p, 0);
        control.SetCgColorKeyFlag(p, false);
        break;
    }
}

} // namespace

std::pair<int, int> LoadCgFromSpec(int first, int end, std::string_view text, QCellControl& control)
{
    if (end == -1)
        end = first + 1;
    QImageSpec image;
    if (!ParseImageSpec(text, image))
        return {0, 0};
    // Only pictures that exist are made.
    first = std::max(first, 0);
    end = std::min(end, control.GetCgCount());

    std::pair<int, int> size{0, 0};
    if (!image.m_FileName.empty()) {
        // Each picture looks for another of its name to share with: 65536 of them behind as many
        // others take seconds, which the end of the play does not wait for.
        CEndAskGate ending(kPicturesPerEndAsk);
        for (int p = first; p < end && !ending.IsEndAsked(); ++p)
            control.LoadCg(p, image.m_FileName);
        control.GetCgSize(first, &size.first, &size.second);
    } else {
        if (!CDIBSurfaceImpl::IsCreatableSize(image.m_Width, image.m_Height))
            ReportErrorF("生成する画像の大きさが範囲外です.(%d x %d)", image.m_Width, image.m_Height);
        // A size no surface can take leaves the pictures without pixels. The cells of a cut
        // share the one plain image, its key set first (a write gives a cell its own copy).
        if (first < end) {
            control.CreateCg(first, image.m_Width, image.m_Height, image.m_FillColor, image.m_Alpha);
            ApplyLoadOptions(control, first, image);
        }
        for (int p = first + 1; p < end; ++p)
            control.ShareCg(p, first);
        size = {image.m_Width, image.m_Height};
    }
    for (int p = first; p < end; ++p)
        ApplyLoadOptions(control, p, image);
    if (image.m_KeyMode == 1 && first < end) {
        int width = 0, height = 0;
        const QCell* cell = control.GetCg(first);
        if (cell && cell->m_Image) {
            cell->m_Image->GetSize(&width, &height);
            if (image.m_KeyX < 0 || image.m_KeyY < 0 || image.m_KeyX >= width || image.m_KeyY >= height)
                ReportErrorF("透過色の位置(%d,%d)が画像の外にあります.%s", image.m_KeyX, image.m_KeyY,
                             ShownFilePath(text).c_str());
        }
    }
    return size;
}
