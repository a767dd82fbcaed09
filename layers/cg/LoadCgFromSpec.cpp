#include <algorithm>
#include <string>

#include "foundation/debug/DebugReport.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/ImageSpec.h"

std::pair<int, int> LoadCgFromSpec(int first, int end, std::string_view text, QCellControl& control)
{
    if (end == -1)
        end = first + 1;
    QImageSpec spec;
    if (!ParseImageSpec(text, spec))
        return {0, 0};
    // Only pictures that exist are made.
    first = std::max(first, 0);
    end = std::min(end, control.GetCgCount());

    std::pair<int, int> size{0, 0};
    if (!spec.m_FileName.empty()) {
        for (int p = first; p < end; ++p)
            control.LoadCg(p, spec.m_FileName);
        control.GetCgSize(first, &size.first, &size.second);
    } else {
        if (!CDIBSurfaceImpl::IsCreatableSize(spec.m_Width, spec.m_Height))
            ReportErrorF("生成する画像の大きさが範囲外です.(%d x %d)", spec.m_Width, spec.m_Height);
        // A size no surface can take leaves the pictures without pixels.
        for (int p = first; p < end; ++p)
            control.CreateCg(p, spec.m_Width, spec.m_Height, spec.m_FillColor, spec.m_Alpha);
        size = {spec.m_Width, spec.m_Height};
    }
    for (int p = first; p < end; ++p) {
        if (spec.m_DrawMode != 0)
            control.SetCgDrawMode(p, spec.m_DrawMode);
        switch (spec.m_KeyMode) {
        case 1:
            control.SetCgColorKeyAt(p, spec.m_KeyX, spec.m_KeyY);
            control.SetCgColorKeyFlag(p, true);
            break;
        case 2:
            control.SetCgColorKey(p, spec.m_KeyColor);
            control.SetCgColorKeyFlag(p, true);
            break;
        default:
            control.SetCgColorKey(p, 0);
            control.SetCgColorKeyFlag(p, false);
            break;
        }
    }
    if (spec.m_KeyMode == 1 && first < end) {
        int width = 0, height = 0;
        const QCell* cell = control.GetCg(first);
        if (cell && cell->m_Image) {
            cell->m_Image->GetSize(&width, &height);
            if (spec.m_KeyX < 0 || spec.m_KeyY < 0 || spec.m_KeyX >= width || spec.m_KeyY >= height)
                ReportErrorF("透過色の位置(%d,%d)が画像の外にあります.%s", spec.m_KeyX, spec.m_KeyY,
                             std::string(text).c_str());
        }
    }
    return size;
}
