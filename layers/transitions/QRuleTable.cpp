/*
 * Keeps a picture file and a softness per rule method in slots numbered method minus 200, and
 * loads at most one picture at a time. Prepare reuses the loaded slot if it is asked for again.
 * Otherwise it releases every picture, loads the file, brings it to the requested size and
 * replaces each pixel with its grey level.
 */
#include "layers/transitions/QRuleTable.h"

#include <algorithm>

namespace {

// This is called only after IsRuleMethod, so the slot is always 0 to 99.
size_t Slot(int method) { return static_cast<size_t>(method - QRuleTable::kFirstMethod); }

}  // namespace

bool QRuleTable::Register(int method, const std::string& file, int softness)
{
    if (!IsRuleMethod(method))
        return false;
    const size_t slot = Slot(method);
    // Registering again drops the loaded picture, so the next Prepare reads the new file.
    if (!m_Files[slot].empty()) {
        m_Pictures[slot].reset();
        if (m_Loaded == static_cast<int>(slot))
            m_Loaded = -1;
    }
    m_Files[slot] = file;
    m_Softness[slot] = std::clamp(softness, -kSoftnessLimit, kSoftnessLimit);
    return true;
}

bool QRuleTable::IsRegistered(int method) const { return IsRuleMethod(method) && !m_Files[Slot(method)].empty(); }

void QRuleTable::ReleaseAll()
{
    for (auto& picture : m_Pictures)
        picture.reset();
    m_Loaded = -1;
}

bool QRuleTable::Prepare(int method, int width, int height)
{
    if (!IsRegistered(method))
        return false;
    const size_t slot = Slot(method);
    // The slot that is already loaded is reused without reading its file again.
    if (m_Loaded == static_cast<int>(slot))
        return m_Pictures[slot] != nullptr;
    ReleaseAll();
    auto picture = std::make_unique<CDIBSurface32>();
    int w = 0, h = 0;
    if (picture->Load(m_Files[slot], false) == 0)
        picture->GetSize(&w, &h);
    // A file that fails to load, or has no size, leaves every slot released.
    if (w <= 0 || h <= 0)
        return false;  // not remembered as loaded: the next start tries the file again
    // A picture of another size is drawn into a new width x height surface, which then replaces
    // it.
    if (w != width || h != height) {
        auto scaled = std::make_unique<CDIBSurface32>();
        if (scaled->GetImpl()->Create(width, height) != 0)
            return false;
        const int size[2] = {width, height};
        scaled->GetImpl()->BlitOpaque(picture.get(), 0, 0, nullptr, size, nullptr);
        picture = std::move(scaled);
    }
    CDIBSurfaceImpl& pixels = *picture->GetImpl();
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = pixels.GetLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = GreyLevel(row[x]);
    }
    m_Pictures[slot] = std::move(picture);
    m_Loaded = static_cast<int>(slot);
    return true;
}

const CDIBSurface32* QRuleTable::GetPicture(int method) const
{
    return IsRuleMethod(method) ? m_Pictures[Slot(method)].get() : nullptr;
}

int QRuleTable::GetSoftness(int method) const { return IsRuleMethod(method) ? m_Softness[Slot(method)] : 0; }
