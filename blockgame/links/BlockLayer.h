#pragma once
// What the block game does with one layer: the content loads, the placement of the layer and
// of its draw handles, the picture pixels it reads and edits, and the on-screen string of its
// messages. QLayer has every operation; the game reaches a layer by its number at each call
// (the layer manager may delete an idle layer between frames).
#include <cstdint>
#include <string>

#include "foundation/types/Rect.h"

class IBlockLayer {
public:
    virtual ~IBlockLayer() = default;

    virtual void LoadFile(const std::string& name) = 0;
    virtual void DiscardPrepared() = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void GetPictureSize(int* width, int* height) = 0;

    virtual int AddDrawHandles(int count) = 0;
    virtual void SetAnime(int handle, int animation) = 0;
    // Sets and plays; -1 stops the handle (it shows nothing).
    virtual void StartAnime(int handle, int animation) = 0;
    virtual void PlayAnime(int handle) = 0;
    virtual void SetCellPosition(int handle, int x, int y) = 0;
    virtual void SetCellClip(int handle, const RECT* clip) = 0;
    virtual void SetCellAlpha(int handle, int opacity) = 0;

    // Pixels are 0xAARRGGBB.
    virtual std::uint32_t GetPixel(int picture, int x, int y) = 0;
    virtual void SetPixel(int picture, int x, int y, std::uint32_t color) = 0;
    virtual void FillPictureRect(int picture, int left, int top, int right, int bottom, std::uint32_t color) = 0;
    virtual void CopyPictureRect(int source, const RECT* sourceRect, int target, int x, int y) = 0;
    virtual void GetCgSize(int picture, int* width, int* height) = 0;

    virtual void RefreshStrings() = 0;
    virtual void SetStringPosition(int index, int x, int y) = 0;
    virtual void SetStringVisible(int index, bool on) = 0;
    virtual void GetStringExtent(int index, int* width, int* height) = 0;
};
