#pragma once
// The layer benchmarks' scene at 640 x 480: the screen size, a dirty-tile map and a draw target
// installed for its lifetime, and a layer manager.
#include "foundation/services/ScreenSize.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/manager/QLayerBase.h"
#include "layers/tiles/QDirtyTileMap.h"

struct LayerBenchScene {
    static constexpr int kW = 640, kH = 480;
    QDirtyTileMap map;
    CDIBSurface32 target;
    QLayerBase layers;
    LayerBenchScene()
    {
        SetScreenSize({kW, kH});
        map.Resize(kW, kH);
        SetDirtyTileMap(&map);
        target.GetImpl()->CreateAndClear(kW, kH);
        SetCurrentDrawTarget(&target);
        layers.ResizeSurfaces();
    }
    ~LayerBenchScene()
    {
        SetCurrentDrawTarget(nullptr);
        SetDirtyTileMap(nullptr);
    }
    // Shows the prepared contents at once and settles into the idle state.
    void Show()
    {
        layers.UpdateLayers();
        while (!layers.IsIdle())
            layers.Update();
        layers.Update();
    }
};
