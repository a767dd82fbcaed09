#include "text/draw/MakeTextCg.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "layers/cells/QCellText.h"
#include "text/fonts/QQftFile.h"

namespace {

// A digest of some of the fields Equals compares: equal styles have equal digests, so the
// search compares whole styles only where the digests agree.
std::size_t StyleDigest(const QLetterStyle& style)
{
    std::size_t digest = std::hash<std::string_view>{}(style.Text);
    for (const std::uint32_t value : {static_cast<std::uint32_t>(style.Size), style.Color,
                                      static_cast<std::uint32_t>(style.Font), static_cast<std::uint32_t>(style.Bold)})
        digest = digest * 1000003u ^ value;
    return digest;
}

// The face a style's font number stands for now: the player's face (-1) can change while
// letters drawn in the old one are still shown.
std::string FaceOf(const QLetterStyle& style)
{
    const QQftFile* fonts = QQftFile::Get();
    return fonts ? fonts->GetFaceName(style.Font) : std::string();
}

// The letter style a text picture was drawn from, and the face it was drawn in.
class QLetterStyleText final : public QCellText {
public:
    QLetterStyleText(const QLetterStyle& style, std::string face)
        : m_Style(style), m_Digest(StyleDigest(style)), m_Face(std::move(face))
    {
    }
    bool Equals(const QCellText& other) const override
    {
        const auto* text = dynamic_cast<const QLetterStyleText*>(&other);
        return text && m_Style.Equals(text->m_Style) && m_Face == text->m_Face;
    }
    bool Equals(const QLetterStyle& style, std::size_t digest, const std::string& face) const
    {
        return m_Digest == digest && m_Style.Equals(style) && m_Face == face;
    }
    std::size_t Digest() const override { return m_Digest; }

private:
    QLetterStyle m_Style;
    std::size_t m_Digest;
    std::string m_Face;
};

// The last picture of the control drawn from an equal style, with its image. Every letter of
// a page searches, so the control hands over only the pictures of the style's digest.
const QCell* FindEqualText(QCellControl& control, const QLetterStyle& style, const std::string& face)
{
    const std::size_t digest = StyleDigest(style);
    const int found = control.FindLastTextCg(digest, [&](const QCell& cell) {
        const QCellText& text = *cell.m_Text;
        return typeid(text) == typeid(QLetterStyleText) && cell.m_Image &&
               static_cast<const QLetterStyleText&>(text).Equals(style, digest, face);
    });
    return control.GetCg(found);
}

// The found picture's pixels into a new image of its size: a copy of the whole block (both
// are rows of width pixels, one after another), as an opaque blit at (0, 0) would make.
void CopyImage(const CDIBSurface32& from, CDIBSurface32& to)
{
    int width = 0;
    int height = 0;
    from.GetSize(&width, &height);
    CDIBSurfaceImpl& target = *to.GetImpl();
    if (target.CreateSurface(width, height) != 0)
        return;
    std::memcpy(target.GetPixels(), from.GetImpl()->GetPixels(),
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

} // namespace

void MakeTextCg(QCellControl& control, int picture, const QLetterStyle& style)
{
    QCell* cell = control.GetCg(picture);
    if (!cell)
        return;
    control.ReleaseCg(picture);   // the picture is emptied, so the search cannot find it
    auto image = std::make_shared<CDIBSurface32>();
    std::string face = FaceOf(style);
    if (const QCell* equal = FindEqualText(control, style, face)) {
        CopyImage(*equal->m_Image, *image);
    } else {
        std::int32_t width = 0;
        std::int32_t height = 0;
        style.Measure(width, height);
        image->Create(width, height, 0);
        if (image->GetImpl()->GetPixels())
            style.Draw(*image);
        control.SetCgText(picture, std::make_shared<QLetterStyleText>(style, std::move(face)));
    }
    image->GetImpl()->SetHasAlpha(true);
    cell->m_Image = std::move(image);
    cell->UpdateSize(nullptr);
    cell->m_ColorKeyFlag = false;
    if (style.Fade)
        control.SetCgFade(picture, 0, 32);
}
