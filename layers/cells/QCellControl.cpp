// The cell control's life cycle and its pictures.
#include "layers/cells/QCellControl.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "foundation/debug/DebugReport.h"
#include "foundation/files/DataFile.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/types/SaturatedInt.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/buttons/ButtonSoundPlayer.h"

namespace {

// A picture that cannot be loaded leaves its layer black, so the debug output names the file
// as the user wrote it: a typo in a script's file name is the usual cause.
void WarnCellPictureNotLoaded(const std::string& fileName)
{
    const std::string shown = ShownFilePath(fileName);
    if (CDataFile().Exists(fileName) == 0)
        ReportWarning("ファイル %s は画像として読み込めません.", shown.c_str());
    else
        ReportWarning("ファイル %s が見つかりません.", shown.c_str());
}

// A copy of an image's pixels and of what goes with them; null when the pixels cannot be had.
std::shared_ptr<CDIBSurface32> CopyOfImage(const CDIBSurface32& image)
{
    const CDIBSurfaceImpl& from = *image.GetImpl();
    auto copy = std::make_shared<CDIBSurface32>();
    CDIBSurfaceImpl& to = *copy->GetImpl();
    if (from.GetPixels()) {
        if (to.CreateSurface(from.GetWidth(), from.GetHeight()) != 0)
            return nullptr;
        std::memcpy(to.GetPixels(), from.GetPixels(),
                    static_cast<std::size_t>(from.GetWidth()) * static_cast<std::size_t>(from.GetHeight()) * 4);
    }
    to.SetColorKeyValue(from.GetColorKey());
    to.SetHasAlpha(from.HasAlphaChannel());
    to.SetLoaded(from.IsLoaded());
    to.m_FillColor = from.m_FillColor;
    return copy;
}

} // namespace

QCellControl::QCellControl() { Reset(); }

QCellControl::~QCellControl()
{
    ClearHandles();
    ClearCgs();
}

void QCellControl::Reset()
{
    m_OriginX = 0;
    m_OriginY = 0;
    m_Drawn = true;
    m_Sorted = false;
    m_DrawOrder.clear();
    m_DrawOrderStale = false;
    // Buttons: input off, a fresh hover check when it comes on, no sounds.
    m_ButtonSet.Reset();
    m_ButtonState.Reset();
    m_ButtonInputOn = false;
    m_HoverRefresh = true;
    m_PressedButton = -1;
    m_SoundEffects.reset();
}

void QCellControl::ClearCgs()
{
    for (auto& cell : m_Cells)
        ReleaseCgImage(*cell);
    std::vector<std::unique_ptr<QCell>>().swap(m_Cells);
    m_CgGroupKeys.Clear();
    std::unordered_map<std::size_t, std::vector<int>>().swap(m_TextCgs);
}

QCell* QCellControl::Cell(int picture) const
{
    if (picture < 0 || picture >= static_cast<int>(m_Cells.size()))
        return nullptr;
    return m_Cells[static_cast<size_t>(picture)].get();
}

QCell* QCellControl::GetCg(int picture) const { return Cell(picture); }

int QCellControl::AddCgs(int count, int groupKey)
{
    if (count <= 0)
        return -1;
    const int first = static_cast<int>(m_Cells.size());
    if (count > kMaxPictures - first) {
        ReportErrorF("画像の数が上限(%d)を超えます.", kMaxPictures);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        auto cell = std::make_unique<QCell>();
        cell->m_GroupKey = groupKey;
        m_Cells.push_back(std::move(cell));
    }
    m_CgGroupKeys.Add(groupKey);
    return first;
}

void QCellControl::ReleaseCgImage(QCell& cell)
{
    // Images are shared by name through their owners' references: the last picture holding
    // one frees it. The work surface goes with the picture's contents.
    cell.Reset();
}

CDIBSurface32* QCellControl::WritableImage(QCell& cell)
{
    if (!cell.m_Image)
        return nullptr;
    // A named image is shared on purpose (a write shows in every picture of that name); a
    // created one only by the cells of one generated picture, each of which stands for a
    // picture of its own.
    if (cell.m_FileName.empty() && cell.m_Image.use_count() > 1) {
        std::shared_ptr<CDIBSurface32> own = CopyOfImage(*cell.m_Image);
        if (!own)
            return nullptr;
        cell.m_Image = std::move(own);
    }
    return cell.m_Image.get();
}

void QCellControl::LoadCgImage(QCell& cell, const std::string& fileName)
{
    if (!fileName.empty()) {
        for (const auto& other : m_Cells) {
            if (other.get() != &cell && other->m_FileName == fileName && other->m_Image) {
                cell.m_Image = other->m_Image;
                cell.m_FileName = fileName;
                return;
            }
        }
    }
    // An empty name never shares: created and screen pictures have empty names too. It gets an
    // image without pixels, as a file that cannot be read does.
    cell.m_Image = std::make_shared<CDIBSurface32>();
    // A load that the play's end stopped is no fault of the file.
    if (const int loaded = fileName.empty() ? 0 : cell.m_Image->Load(fileName, false);
        loaded != 0 && loaded != CDIBSurfaceImpl::kLoadStopped)
        WarnCellPictureNotLoaded(fileName);
    cell.m_FileName = fileName;
}

void QCellControl::LoadCg(int picture, const std::string& fileName)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    ReleaseCgImage(*cell);
    LoadCgImage(*cell, fileName);
    cell->UpdateSize(nullptr);
}

void QCellControl::CreateCg(int picture, int width, int height, std::uint32_t color, bool alpha)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    ReleaseCgImage(*cell);
    cell->m_Image = std::make_shared<CDIBSurface32>();
    CDIBSurfaceImpl* image = cell->m_Image->GetImpl();
    image->CreateAndFill(width, height, color);
    image->SetHasAlpha(alpha);
    cell->UpdateSize(nullptr);
}

void QCellControl::ShareCg(int picture, int source)
{
    QCell* cell = Cell(picture);
    const QCell* from = Cell(source);
    if (!cell || !from || cell == from)
        return;
    // Held while the picture lets its own image go.
    std::shared_ptr<CDIBSurface32> image = from->m_Image;
    ReleaseCgImage(*cell);
    cell->m_Image = std::move(image);
    cell->UpdateSize(nullptr);
}

void QCellControl::ReleaseCg(int picture)
{
    if (QCell* cell = Cell(picture))
        ReleaseCgImage(*cell);
}

void QCellControl::SetScreenCg(int picture)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    ReleaseCgImage(*cell);
    cell->m_Screen = true;
    cell->m_Masked = false;
    cell->UpdateSize(nullptr);
}

void QCellControl::SetCgOffset(int picture, int x, int y)
{
    if (QCell* cell = Cell(picture)) {
        cell->m_OffsetX = x;
        cell->m_OffsetY = y;
    }
}

void QCellControl::SetCgSourceRect(int picture, const RECT* rect)
{
    if (QCell* cell = Cell(picture))
        cell->UpdateSize(rect);
}

void QCellControl::AlignCg(int picture, int horizontal, int vertical, int x, int y)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    cell->m_OffsetX = SubtractSaturated(x, horizontal == 0 ? 0 : horizontal == 1 ? cell->m_Width / 2 : cell->m_Width);
    cell->m_OffsetY = SubtractSaturated(y, vertical == 0 ? 0 : vertical == 1 ? cell->m_Height / 2 : cell->m_Height);
}

void QCellControl::SetCgDrawMode(int picture, int mode)
{
    if (QCell* cell = Cell(picture))
        cell->m_Default.m_DrawMode = mode;
}

void QCellControl::SetCgEffect(int picture, int mosaicSize, std::uint32_t color)
{
    if (QCell* cell = Cell(picture)) {
        cell->m_Default.m_EffectColor = color;
        cell->m_Default.m_MosaicSize = mosaicSize;
    }
}

void QCellControl::SetCgColorKeyFlag(int picture, bool on)
{
    if (QCell* cell = Cell(picture))
        cell->m_ColorKeyFlag = on;
}

void QCellControl::SetCgColorKey(int picture, std::uint32_t rgb)
{
    // The key belongs to the image: pictures loaded from one file share the key. A key that
    // stays as it is is no write.
    QCell* cell = Cell(picture);
    if (!cell || !cell->m_Image || cell->m_Image->GetImpl()->GetColorKey() == (rgb & 0xFFFFFF))
        return;
    if (CDIBSurface32* image = WritableImage(*cell))
        image->GetImpl()->SetColorKeyValue(rgb);
}

void QCellControl::SetCgColorKeyAt(int picture, int x, int y)
{
    QCell* cell = Cell(picture);
    if (!cell || !cell->m_Image)
        return;
    const CDIBSurfaceImpl& image = *cell->m_Image->GetImpl();
    // A point outside the image leaves the key.
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return;
    SetCgColorKey(picture, image.GetPixel(x, y) & 0xFFFFFF);
}

void QCellControl::SetCgFade(int picture, int level, int step)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    QDrawState& defaults = cell->m_Default;
    defaults.m_UseFade = step != 0;
    if (step != 0) {
        defaults.m_FadeLevel = level;
        defaults.m_FadeStep = step;
    }
}

void QCellControl::GetCgSize(int picture, int* width, int* height) const
{
    const QCell* cell = Cell(picture);
    if (width)
        *width = cell ? cell->m_Width : 0;
    if (height)
        *height = cell ? cell->m_Height : 0;
}

template <class IsForgotten>
void QCellControl::ForgetCgs(IsForgotten isForgotten)
{
    for (auto& handle : m_Handles) {
        if (handle.picture && isForgotten(handle.picture)) {
            MarkDirty(handle);
            handle.picture = nullptr;
        }
    }
}

template <class InGroup>
void QCellControl::RemoveCgsOf(InGroup inGroup)
{
    auto removed = std::stable_partition(m_Cells.begin(), m_Cells.end(),
                                         [&](const auto& cell) { return !inGroup(cell->m_GroupKey); });
    if (removed == m_Cells.end())
        return;
    // One pass over the handles for all the pictures: a string's letters go together.
    std::unordered_set<const QCell*> gone;
    for (auto it = removed; it != m_Cells.end(); ++it)
        gone.insert(it->get());
    ForgetCgs([&](const QCell* cell) { return gone.contains(cell); });
    for (auto it = removed; it != m_Cells.end(); ++it)
        ReleaseCgImage(**it);
    m_Cells.erase(removed, m_Cells.end());
    IndexTextCgs();
}

void QCellControl::RemoveCgGroup(int groupKey)
{
    RemoveCgsOf([groupKey](int key) { return key == groupKey; });
    m_CgGroupKeys.Remove(groupKey);
}

void QCellControl::RemoveCgGroups(const std::vector<int>& groupKeys)
{
    const std::unordered_set<int> keys(groupKeys.begin(), groupKeys.end());
    RemoveCgsOf([&](int key) { return keys.contains(key); });
    for (int key : keys)
        m_CgGroupKeys.Remove(key);
}

int QCellControl::FreeCgGroupKey() const { return m_CgGroupKeys.FreeKey(); }

void QCellControl::SetCgText(int picture, std::shared_ptr<const QCellText> text)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    cell->m_Text = std::move(text);
    if (!cell->m_Text)
        return;
    std::vector<int>& pictures = m_TextCgs[cell->m_Text->Digest()];
    const auto at = std::lower_bound(pictures.begin(), pictures.end(), picture);
    if (at == pictures.end() || *at != picture)
        pictures.insert(at, picture);
}

int QCellControl::FindLastTextCg(std::size_t digest, const std::function<bool(const QCell&)>& matches)
{
    const auto found = m_TextCgs.find(digest);
    if (found == m_TextCgs.end())
        return -1;
    std::vector<int>& pictures = found->second;
    for (auto it = pictures.end(); it != pictures.begin();) {
        --it;
        const QCell* cell = Cell(*it);
        if (!cell || !cell->m_Text || cell->m_Text->Digest() != digest) {
            // Emptied or drawn from another text since: no longer one of these.
            it = pictures.erase(it);
            continue;
        }
        if (matches(*cell))
            return *it;
    }
    return -1;
}

void QCellControl::IndexTextCgs()
{
    m_TextCgs.clear();
    for (int i = 0; i < static_cast<int>(m_Cells.size()); ++i)
        if (const QCellText* text = m_Cells[static_cast<size_t>(i)]->m_Text.get())
            m_TextCgs[text->Digest()].push_back(i);
}
