/*
 * Forwards script operations on cells, animations and pictures to the cell control. Every method
 * first tests m_CellControl. Without it, setters do nothing and getters return -1, kFixedNone, 0,
 * null or false. Three groups of methods combine calls: StartAnime, PlaceCell with SetCellZ, and
 * the picture set-up methods. Only PlaceCell and SetCellZ trigger SortOnce.
 */
#include "layers/contents/QAnimationContent.h"

#include "layers/cg/ImageSpec.h"

// Returns 1 when the definition or its pictures fail to load, otherwise 0.
int QAnimationContent::Load(const std::string& fileName)
{
    if (!LoadFileAndPictures(fileName))
        return 1;
    return 0;
}

// Marks the control as sorted before sorting it. Once the flag is set, later calls skip both
// steps, so the full sort runs only while the control reports itself unsorted.
void QAnimationContent::SortOnce()
{
    if (!m_CellControl->IsSorted()) {
        m_CellControl->SetSorted(true);
        m_CellControl->SortDrawOrder();
    }
}

// The count is the total wanted, and handles are only ever added. With 5 handles and a count of 8,
// three are added and AddHandles' result is returned. A count of 5 or less, or having no control,
// returns -1.
int QAnimationContent::AddDrawHandles(int count)
{
    if (!m_CellControl)
        return -1;
    const int have = m_CellControl->GetHandleCount();
    if (have >= count)
        return -1;
    return m_CellControl->AddHandles(count - have, 0);
}

void QAnimationContent::SetAnime(int handle, int number)
{
    if (m_CellControl)
        m_CellControl->SetAnime(handle, number);
}

void QAnimationContent::ChangeAnime(int handle, int number)
{
    if (m_CellControl)
        m_CellControl->ChangeAnime(handle, number);
}

void QAnimationContent::QueueAnime(int handle, int number)
{
    if (m_CellControl)
        m_CellControl->QueueAnime(handle, number);
}

void QAnimationContent::SetCellPosition(int handle, int x, int y)
{
    if (m_CellControl)
        m_CellControl->SetAnimePosition(handle, x, y);
}

void QAnimationContent::ClearCellSize(int handle)
{
    if (m_CellControl)
        m_CellControl->ClearDrawSize(handle);
}

void QAnimationContent::SetCellSize(int handle, int width, int height)
{
    if (m_CellControl)
        m_CellControl->SetDrawSize(handle, width, height);
}

void QAnimationContent::PlayAnime(int handle)
{
    if (m_CellControl)
        m_CellControl->PlayAnime(handle);
}

void QAnimationContent::StopAnime(int handle)
{
    if (m_CellControl)
        m_CellControl->StopAnime(handle);
}

void QAnimationContent::PauseAnime(int handle)
{
    if (m_CellControl)
        m_CellControl->PauseAnime(handle);
}

void QAnimationContent::SetCellClip(int handle, const RECT* clip)
{
    if (m_CellControl)
        m_CellControl->SetClipRect(handle, clip);
}

void QAnimationContent::SetCellAlpha(int handle, int opacity)
{
    if (m_CellControl)
        m_CellControl->SetAlpha(handle, opacity);
}

void QAnimationContent::SetCellSecondAlpha(int handle, int value)
{
    if (m_CellControl)
        m_CellControl->SetSecondAlpha(handle, value);
}

void QAnimationContent::SetCellVisible(int handle, bool shown)
{
    if (m_CellControl)
        m_CellControl->SetVisible(handle, shown);
}

void QAnimationContent::SetPixel(int picture, int x, int y, std::uint32_t color)
{
    if (m_CellControl)
        m_CellControl->SetCgPixel(picture, x, y, color);
}

void QAnimationContent::FillPictureRect(int picture, int left, int top, int right, int bottom, std::uint32_t color)
{
    if (m_CellControl)
        m_CellControl->FillCgRect(picture, left, top, right, bottom, color);
}

void QAnimationContent::CopyPictureRect(int source, const RECT* sourceRect, int target, int x, int y)
{
    if (m_CellControl)
        m_CellControl->CopyCgRect(source, sourceRect, target, x, y);
}

void QAnimationContent::ComposePicture(int source, const RECT* sourceRect, int target, const RECT* targetRect)
{
    if (m_CellControl)
        m_CellControl->ComposeCg(source, sourceRect, target, targetRect);
}

void QAnimationContent::GetCgSize(int picture, int* width, int* height)
{
    if (m_CellControl)
        m_CellControl->GetCgSize(picture, width, height);
}

void QAnimationContent::MarkCellDirty(int handle)
{
    if (m_CellControl)
        m_CellControl->MarkHandleDirty(handle);
}

void QAnimationContent::MarkPictureDirty(int picture, const RECT* rect)
{
    if (m_CellControl)
        m_CellControl->MarkCgDirty(picture, rect);
}

// Sets the animation first so that PlayAnime starts the new one.
void QAnimationContent::StartAnime(int handle, int number)
{
    if (!m_CellControl)
        return;
    m_CellControl->SetAnime(handle, number);
    m_CellControl->PlayAnime(handle);
}

// Both position and z order are set before sorting, so the sort sees the new z.
void QAnimationContent::PlaceCell(int handle, int x, int y, int z)
{
    if (!m_CellControl)
        return;
    m_CellControl->SetAnimePosition(handle, x, y);
    m_CellControl->SetZOrder(handle, z);
    SortOnce();
}

void QAnimationContent::SetCellZ(int handle, int z)
{
    if (!m_CellControl)
        return;
    m_CellControl->SetZOrder(handle, z);
    SortOnce();
}

// False when there is no cell control.
bool QAnimationContent::IsAnimeRunning(int handle)
{
    return m_CellControl && m_CellControl->IsAnimeRunning(handle);
}

// -1 when there is no cell control.
int QAnimationContent::GetAnimeNumber(int handle)
{
    return m_CellControl ? m_CellControl->GetAnimeNumber(handle) : -1;
}

QFixed QAnimationContent::GetAnimeValue(int handle)
{
    return m_CellControl ? m_CellControl->GetAnimeValue(handle) : kFixedNone;
}

std::uint32_t QAnimationContent::GetPixel(int picture, int x, int y)
{
    // 0 when there is no cell control.
    return m_CellControl ? m_CellControl->GetCgPixel(picture, x, y) : 0;
}

std::uint32_t* QAnimationContent::GetPicturePixels(int picture, int* width, int* height, RECT* rect)
{
    return m_CellControl ? m_CellControl->GetCgPixels(picture, width, height, rect) : nullptr;
}

CDIBSurface32* QAnimationContent::GetPictureSurface(int picture, int* width, int* height, RECT* rect)
{
    return m_CellControl ? m_CellControl->GetCgSurface(picture, width, height, rect) : nullptr;
}

// Like AddDrawHandles, this only grows the picture count to the given total and returns nothing.
void QAnimationContent::AddPictures(int count)
{
    if (m_CellControl && m_CellControl->GetCgCount() < count)
        m_CellControl->AddCgs(count - m_CellControl->GetCgCount(), 0);
}

void QAnimationContent::LoadPicture(int picture, int offsetX, int offsetY, const std::string& file)
{
    if (!m_CellControl)
        return;
    // The range from picture to picture + 1 limits the load to this one slot; the offset is set
    // after the picture is in place.
    LoadCgFromSpec(picture, picture + 1, file, *m_CellControl);
    m_CellControl->SetCgOffset(picture, offsetX, offsetY);
}

void QAnimationContent::CreatePicture(int picture, int offsetX, int offsetY, int width, int height,
                                      std::uint32_t color, bool alpha)
{
    if (!m_CellControl)
        return;
    // The picture is created before its offset is set, as in LoadPicture.
    m_CellControl->CreateCg(picture, width, height, color, alpha);
    m_CellControl->SetCgOffset(picture, offsetX, offsetY);
}

void QAnimationContent::SetPictureModes(int picture, int drawMode, bool keyFlag, std::uint32_t key)
{
    if (!m_CellControl)
        return;
    // The draw mode, the key flag and the key colour are set one after another on the same
    // picture.
    m_CellControl->SetCgDrawMode(picture, drawMode);
    m_CellControl->SetCgColorKeyFlag(picture, keyFlag);
    m_CellControl->SetCgColorKey(picture, key);
}
