/*
 * QAnimationContent holds no data of its own. Each override reads or changes the cell control it
 * inherits through QCellContent. Its one private helper, SortOnce, is called only by the methods
 * that change z order.
 */
#pragma once
// Kind 1 (".qan"): the pictures of a CG definition and the animation programs of its labels.
// Scripts reach the cell control's draw handles, animations and picture operations through
// it; every operation forwards to the cell control.
#include "layers/contents/QCellContent.h"

class QAnimationContent : public QCellContent {
public:
    // Returns 0 on success and 1 when the file or its pictures fail to load.
    int Load(const std::string& fileName) override;

    // The count is the total number of handles wanted, not how many to add.
    int AddDrawHandles(int count) override;
    void SetAnime(int handle, int number) override;
    void ChangeAnime(int handle, int number) override;
    void QueueAnime(int handle, int number) override;
    // Sets the animation and then plays it.
    void StartAnime(int handle, int number) override;
    // Also sets the z order and sorts once.
    void PlaceCell(int handle, int x, int y, int z) override;
    void SetCellPosition(int handle, int x, int y) override;
    void ClearCellSize(int handle) override;
    void SetCellSize(int handle, int width, int height) override;
    void PlayAnime(int handle) override;
    void StopAnime(int handle) override;
    void PauseAnime(int handle) override;
    // False when there is no cell control.
    bool IsAnimeRunning(int handle) override;
    void SetCellClip(int handle, const RECT* clip) override;
    void SetCellAlpha(int handle, int opacity) override;
    void SetCellSecondAlpha(int handle, int value) override;
    void SetCellZ(int handle, int z) override;
    // -1 when there is no cell control.
    int GetAnimeNumber(int handle) override;
    QFixed GetAnimeValue(int handle) override;
    void SetCellVisible(int handle, bool shown) override;

    void SetPixel(int picture, int x, int y, std::uint32_t color) override;
    // 0 when there is no cell control.
    std::uint32_t GetPixel(int picture, int x, int y) override;
    void FillPictureRect(int picture, int left, int top, int right, int bottom, std::uint32_t color) override;
    void CopyPictureRect(int source, const RECT* sourceRect, int target, int x, int y) override;
    void ComposePicture(int source, const RECT* sourceRect, int target, const RECT* targetRect) override;
    std::uint32_t* GetPicturePixels(int picture, int* width, int* height, RECT* rect) override;
    CDIBSurface32* GetPictureSurface(int picture, int* width, int* height, RECT* rect) override;
    void GetCgSize(int picture, int* width, int* height) override;
    // Grows the picture count to the given total; it never shrinks it.
    void AddPictures(int count) override;
    // Loads the file into this one picture slot and then applies the offset.
    void LoadPicture(int picture, int offsetX, int offsetY, const std::string& file) override;
    void CreatePicture(int picture, int offsetX, int offsetY, int width, int height, std::uint32_t color,
                       bool alpha) override;
    void SetPictureModes(int picture, int drawMode, bool keyFlag, std::uint32_t key) override;
    void MarkCellDirty(int handle) override;
    void MarkPictureDirty(int picture, const RECT* rect) override;

private:
    // The z order takes effect from the first placement on.
    void SortOnce();
};
