// What a layer keeps once its content is cleared and the empty layer is shown: nothing of the
// content, however large it was (the manager may keep the empty layer for the rest of the play).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "graphics/surface/DIBSurfaceImpl.h"
#include "graphics/surface/SurfaceBlockPool.h"
#include "layers/LayerManagerScene.h"
#include "support/HeapInUse.h"
#include "support/TempFolder.h"

namespace {

class ClearedLayer : public LayerManager {
protected:
    // A .qan of a generated picture cut into cells x cells pictures, loaded on the layer with
    // handles draw handles, shown, cleared and shown empty.
    void Turn(int cells, int handles)
    {
        // 'c' a char: GCC 12 at -O2 warns falsely (-Wstringop-overflow) on a literal + a temporary.
        const std::string name = 'c' + std::to_string(cells) + ".qan";
        m_Folder.Write(name, "$CGF = \"<64*64:FF0000>\"\r\n#DIV = 0, 0, 0, 0, 1, 1, " + std::to_string(cells) +
                                 ", " + std::to_string(cells) + "\r\n");
        QLayer& layer = *m_Layers.GetLayer(kLayer);
        layer.LoadFile(m_Folder.Engine(name));
        layer.GetActiveContent().AddDrawHandles(handles);
        ShowNow();
        layer.DiscardPrepared();
        ShowNow();
    }
    // What the process holds, with the surface blocks kept for reuse given back first.
    static std::size_t Heap()
    {
        SurfaceBlockPool::Trim();
        return HeapBytesInUse();
    }

    static constexpr int kLayer = 7;
    CTempFolder m_Folder;
};

TEST_F(ClearedLayer, KeepsNothingOfWhatItShowed)
{
    // The first turn makes what every turn finds made (the layer, the kept report lines).
    Turn(1, 1);
    const std::size_t pixels = CDIBSurfaceImpl::LivePixelBytes();
    const std::size_t surfaces = CDIBSurfaceImpl::LiveSurfaceCount();
    const std::size_t heap = Heap();

    Turn(64, 20000);   // 4,096 pictures, 20,000 handles
    EXPECT_TRUE(m_Layers.GetLayer(kLayer)->IsEmpty());
    EXPECT_EQ(CDIBSurfaceImpl::LivePixelBytes(), pixels);
    EXPECT_EQ(CDIBSurfaceImpl::LiveSurfaceCount(), surfaces);
    EXPECT_LT(Heap(), heap + 64 * 1024);
}

} // namespace
