/*
 * Adapts the layer manager to the block game's layer interface. Each CLayerByNumber holds only the
 * manager and a number, and looks the layer up with GetLayer on every call before forwarding. When
 * the lookup yields null, a call does nothing, size getters report 0 x 0, GetPixel returns 0 and
 * AddDrawHandles returns -1. CLayerBaseBlockLayers attaches seven fixed adapters in its
 * constructor and passes the manager-wide calls straight through.
 */
#include "blockgame/wiring/LayerBaseBlockLayers.h"

#include "layers/manager/QLayerBase.h"

QLayer* CLayerByNumber::Get() const
{
    // Null both before Attach and when the manager has no layer for the number.
    return m_Base ? m_Base->GetLayer(m_Number) : nullptr;
}

void CLayerByNumber::LoadFile(const std::string& name)
{
    // LoadFile and DiscardPrepared act on the layer itself. Every other call fetches the active
    // content again each time, so a content switch between calls is followed.
    With([&](QLayer& layer) { layer.LoadFile(name); });
}

void CLayerByNumber::DiscardPrepared()
{
    With([&](QLayer& layer) { layer.DiscardPrepared(); });
}

void CLayerByNumber::SetPosition(int x, int y)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetPosition(x, y); });
}

void CLayerByNumber::GetPictureSize(int* width, int* height)
{
    *width = *height = 0;
    // The sizes were zeroed just above, so a missing layer leaves 0 x 0.
    With([&](QLayer& layer) { layer.GetActiveContent().GetPictureSize(width, height); });
}

int CLayerByNumber::AddDrawHandles(int count)
{
    QLayer* layer = Get();
    // -1 means no handles were added because no layer was found.
    return layer ? layer->GetActiveContent().AddDrawHandles(count) : -1;
}

void CLayerByNumber::SetAnime(int handle, int animation)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetAnime(handle, animation); });
}

void CLayerByNumber::StartAnime(int handle, int animation)
{
    With([&](QLayer& layer) { layer.GetActiveContent().StartAnime(handle, animation); });
}

void CLayerByNumber::PlayAnime(int handle)
{
    With([&](QLayer& layer) { layer.GetActiveContent().PlayAnime(handle); });
}

void CLayerByNumber::SetCellPosition(int handle, int x, int y)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetCellPosition(handle, x, y); });
}

void CLayerByNumber::SetCellClip(int handle, const RECT* clip)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetCellClip(handle, clip); });
}

void CLayerByNumber::SetCellAlpha(int handle, int opacity)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetCellAlpha(handle, opacity); });
}

std::uint32_t CLayerByNumber::GetPixel(int picture, int x, int y)
{
    QLayer* layer = Get();
    // With no layer the answer is 0: alpha 0 and black in the 0xAARRGGBB form.
    return layer ? layer->GetActiveContent().GetPixel(picture, x, y) : 0;
}

void CLayerByNumber::SetPixel(int picture, int x, int y, std::uint32_t color)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetPixel(picture, x, y, color); });
}

void CLayerByNumber::FillPictureRect(int picture, int left, int top, int right, int bottom, std::uint32_t color)
{
    With([&](QLayer& layer) { layer.GetActiveContent().FillPictureRect(picture, left, top, right, bottom, color); });
}

void CLayerByNumber::CopyPictureRect(int source, const RECT* sourceRect, int target, int x, int y)
{
    With([&](QLayer& layer) { layer.GetActiveContent().CopyPictureRect(source, sourceRect, target, x, y); });
}

void CLayerByNumber::GetCgSize(int picture, int* width, int* height)
{
    *width = *height = 0;
    // Zeroed first for the same reason as GetPictureSize.
    With([&](QLayer& layer) { layer.GetActiveContent().GetCgSize(picture, width, height); });
}

void CLayerByNumber::RefreshStrings()
{
    With([&](QLayer& layer) { layer.GetActiveContent().RefreshStrings(); });
}

void CLayerByNumber::SetStringPosition(int index, int x, int y)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetStringPosition(index, x, y); });
}

void CLayerByNumber::SetStringVisible(int index, bool on)
{
    With([&](QLayer& layer) { layer.GetActiveContent().SetStringVisible(index, on); });
}

void CLayerByNumber::GetStringExtent(int index, int* width, int* height)
{
    *width = *height = 0;
    With([&](QLayer& layer) { layer.GetActiveContent().GetStringExtent(index, width, height); });
}

CLayerBaseBlockLayers::CLayerBaseBlockLayers(QLayerBase& base) : m_Base(base)
{
    // Numbers 0..6 get fixed adapters, so the references Layer returns for them stay valid and
    // keep their numbers.
    for (int n = 0; n < kLayerCount; ++n)
        m_Layers[static_cast<std::size_t>(n)].Attach(base, n);
}

IBlockLayer& CLayerBaseBlockLayers::Layer(int n)
{
    if (n >= 0 && n < kLayerCount)
        return m_Layers[static_cast<std::size_t>(n)];
    // Every number outside 0..6 shares this one adapter, re-attached at each call. A reference
    // kept from an earlier call then reaches whichever number was asked for last.
    m_Other.Attach(m_Base, n);
    return m_Other;
}

// Idle only in the manager's kIdle state; any other state counts as busy.
bool CLayerBaseBlockLayers::IsIdle() { return m_Base.GetState() == QLayerBase::kIdle; }

void CLayerBaseBlockLayers::DiscardAllPrepared() { m_Base.DiscardAllPrepared(); }

void CLayerBaseBlockLayers::UpdateLayers() { m_Base.UpdateLayers(); }

void CLayerBaseBlockLayers::SetScreenTransition(int method, int speed) { m_Base.SetScreenTransition(method, speed); }

void CLayerBaseBlockLayers::SetDialogTransition(int method, int speed) { m_Base.SetDialogTransition(method, speed); }

void CLayerBaseBlockLayers::OpenDialog(const std::string& file, int x, int y, const std::string& message)
{
    m_Base.OpenDialog(file, x, y, message);
}
