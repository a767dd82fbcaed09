#pragma once
// The block game's layers on the game's layer manager, which the game core hands in and which
// outlives them. Each layer is reached by its number at every call: the manager may delete an
// idle layer between frames, so no layer pointer is kept.
#include <array>

#include "blockgame/links/BlockLayers.h"

class QLayer;
class QLayerBase;

class CLayerByNumber : public IBlockLayer {
public:
    void Attach(QLayerBase& base, int number)
    {
        m_Base = &base;
        m_Number = number;
    }

    void LoadFile(const std::string& name) override;
    void DiscardPrepared() override;
    void SetPosition(int x, int y) override;
    void GetPictureSize(int* width, int* height) override;
    int AddDrawHandles(int count) override;
    void SetAnime(int handle, int animation) override;
    void StartAnime(int handle, int animation) override;
    void PlayAnime(int handle) override;
    void SetCellPosition(int handle, int x, int y) override;
    void SetCellClip(int handle, const RECT* clip) override;
    void SetCellAlpha(int handle, int opacity) override;
    std::uint32_t GetPixel(int picture, int x, int y) override;
    void SetPixel(int picture, int x, int y, std::uint32_t color) override;
    void FillPictureRect(int picture, int left, int top, int right, int bottom, std::uint32_t color) override;
    void CopyPictureRect(int source, const RECT* sourceRect, int target, int x, int y) override;
    void GetCgSize(int picture, int* width, int* height) override;
    void RefreshStrings() override;
    void SetStringPosition(int index, int x, int y) override;
    void SetStringVisible(int index, bool on) override;
    void GetStringExtent(int index, int* width, int* height) override;

private:
    // The layer now; null when the manager refuses the number.
    QLayer* Get() const;
    template <typename F>
    void With(F&& operation) const
    {
        if (QLayer* layer = Get())
            operation(*layer);
    }

    QLayerBase* m_Base = nullptr;  // set by the owning CLayerBaseBlockLayers before any call
    int m_Number = 0;
};

class CLayerBaseBlockLayers : public IBlockLayers {
public:
    static constexpr int kLayerCount = 7;

    explicit CLayerBaseBlockLayers(QLayerBase& base);

    IBlockLayer& Layer(int n) override;
    bool IsIdle() override;
    void DiscardAllPrepared() override;
    void UpdateLayers() override;
    void SetScreenTransition(int method, int speed) override;
    void SetDialogTransition(int method, int speed) override;
    void OpenDialog(const std::string& file, int x, int y, const std::string& message) override;

private:
    QLayerBase& m_Base;
    std::array<CLayerByNumber, kLayerCount> m_Layers;
    CLayerByNumber m_Other;   // any number beyond the game's seven
};
