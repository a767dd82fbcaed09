#include "text/draw/MakeTextCg.h"

#include <memory>

#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "layers/cells/QCellText.h"

namespace {

// The letter style a text picture was drawn from.
class QLetterStyleText final : public QCellText {
public:
    explicit QLetterStyleText(const QLetterStyle& style) : m_Style(style) {}
    bool Equals(const QCellText& other) const override
    {
        const auto* text = dynamic_cast<const QLetterStyleText*>(&other);
        return text && m_Style.Equals(text->m_Style);
    }
    bool Equals(const QLetterStyle& style) const { return m_Style.Equals(style); }

private:
    QLetterStyle m_Style;
};

// The last picture of the control drawn from an equal style, with its image.
const QCell* FindEqualText(const QCellControl& control, const QLetterStyle& style)
{
    for (int i = control.GetCgCount() - 1; i >= 0; --i) {
        const QCell* cell = control.GetCg(i);
        const auto* text = dynamic_cast<const QLetterStyleText*>(cell ? cell->m_Text.get() : nullptr);
        if (text && cell->m_Image && text->Equals(style))
            return cell;
    }
    return nullptr;
}

} // namespace

void MakeTextCg(QCellControl& control, int picture, const QLetterStyle& style)
{
    QCell* cell = control.GetCg(picture);
    if (!cell)
        return;
    control.ReleaseCg(picture);   // the picture is emptied, so the search cannot find it
    auto image = std::make_shared<CDIBSurface32>();
    if (const QCell* equal = FindEqualText(control, style)) {
        int width = 0;
        int height = 0;
        equal->m_Image->GetSize(&width, &height);
        image->Create(width, height, 0);
        image->BlitOpaque(equal->m_Image.get(), 0, 0, nullptr, nullptr, nullptr);
    } else {
        std::int32_t width = 0;
        std::int32_t height = 0;
        style.Measure(width, height);
        image->Create(width, height, 0);
        if (image->GetImpl()->GetPixels())
            style.Draw(*image);
        cell->m_Text = std::make_shared<QLetterStyleText>(style);
    }
    image->GetImpl()->SetHasAlpha(true);
    cell->m_Image = std::move(image);
    cell->UpdateSize(nullptr);
    cell->m_ColorKeyFlag = false;
    if (style.Fade)
        control.SetCgFade(picture, 0, 32);
}
