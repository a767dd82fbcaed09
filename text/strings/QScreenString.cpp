#include "text/strings/QScreenString.h"

#include <algorithm>

#include "foundation/services/ScreenSize.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/cells/QCellControl.h"
#include "text/block/QTextBlock.h"
#include "text/draw/MakeTextCg.h"
#include "text/tags/TextControl.h"

QScreenString::QScreenString() = default;

QScreenString::~QScreenString()
{
    Release();
}

QScreenString::QScreenString(QScreenString&& other) noexcept
{
    *this = std::move(other);
}

QScreenString& QScreenString::operator=(QScreenString&& other) noexcept
{
    if (this == &other)
        return *this;
    Release();
    m_HandleId = other.m_HandleId;
    m_Text = std::move(other.m_Text);
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_DrawnX = other.m_DrawnX;
    m_DrawnY = other.m_DrawnY;
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_Visible = other.m_Visible;
    m_Current = std::move(other.m_Current);
    m_Previous = std::move(other.m_Previous);
    m_PictureGroup = other.m_PictureGroup;
    m_HandleGroup = other.m_HandleGroup;
    m_CellControl = other.m_CellControl;
    m_Set = other.m_Set;
    // The pictures and handles now belong to this string.
    other.m_PictureGroup = -1;
    other.m_HandleGroup = -1;
    return *this;
}

void QScreenString::SetText(const std::string& text)
{
    m_Text = text;
    m_Current.clear();
    m_Previous.clear();
    m_Set = true;
}

void QScreenString::Release()
{
    if (!m_CellControl || m_PictureGroup < 0)
        return;
    m_CellControl->RemoveHandleGroup(m_HandleGroup);
    m_CellControl->RemoveCgGroup(m_PictureGroup);
    m_HandleGroup = -1;
    m_PictureGroup = -1;
}

void QScreenString::Update()
{
    if (!m_CellControl || m_HandleId < 0)
        return;
    if (!m_Visible) {
        Release();
        return;
    }
    m_Previous = std::move(m_Current);
    m_Current = TextControl::ExpandValues(m_Text);
    // Beyond 2^30 the letters' places may have stopped at an end of an int, and a shift would
    // not bring them apart again: a string moved there or from there is laid out again.
    const auto far = [](int v) { return v >= (1 << 30) || v < -(1 << 30); };
    const bool shifts = !far(m_X) && !far(m_Y) && !far(m_DrawnX) && !far(m_DrawnY);
    if (m_PictureGroup >= 0 && !m_Set && m_Current == m_Previous && shifts) {
        if (m_X != m_DrawnX || m_Y != m_DrawnY) {
            m_CellControl->MoveGroup(m_HandleGroup, m_X - m_DrawnX, m_Y - m_DrawnY);
            m_DrawnX = m_X;
            m_DrawnY = m_Y;
        }
        return;
    }
    m_Set = false;
    Release();
    if (m_Current.empty())
        return;
    // The layout's block lives for this update only; lines break at the screen width.
    QTextBlock block;
    const QScreenSize screen = GetScreenSize();
    block.SetArea(0, 0, screen.width, screen.height, false);
    block.SetText(m_Text, false, false);
    m_Width = 0;
    m_Height = 0;
    for (;;) {
        block.Advance();
        const QTextSegment& segment = block.GetSegment();
        if (segment.Kind == kSegmentLineEnd || segment.Kind == kSegmentTextEnd || segment.Kind == kSegmentFinalMark)
            break;
        m_Width = std::max<std::int32_t>(m_Width, segment.Style.X + segment.Width);
        m_Height = std::max<std::int32_t>(m_Height, segment.Style.Y + segment.Height);
        if (segment.Kind != kSegmentLetter)
            continue;
        const int own = m_CellControl->FindHandleById(m_HandleId);
        if (own < 0)
            break;
        // The group keys are taken with the first letter: a key counts as free while no
        // picture or handle carries it, so a string without letters must hold none, or the
        // next string or window line would share its groups and lose its letters when this
        // string is released.
        if (m_PictureGroup < 0) {
            m_PictureGroup = m_CellControl->FreeCgGroupKey();
            m_HandleGroup = m_CellControl->FreeHandleGroupKey();
        }
        const int picture = m_CellControl->AddCgs(1, m_PictureGroup);
        if (picture < 0)
            break;
        m_CellControl->DrawInsert(own, 1, m_HandleGroup);
        MakeTextCg(*m_CellControl, picture, segment.Style);
        m_CellControl->SetHandleCgAt(own, picture, AddSaturated(m_X, segment.Style.X), AddSaturated(m_Y, segment.Style.Y));
    }
    m_DrawnX = m_X;
    m_DrawnY = m_Y;
}
