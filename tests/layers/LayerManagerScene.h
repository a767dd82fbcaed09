#pragma once
// A layer manager on the layer scene, with a screen that records what it presents.
#include <vector>

#include "graphics/screen/DirectDraw.h"
#include "layers/LayerTestScene.h"
#include "layers/manager/QLayerBase.h"

class RecordingScreen : public CDirectDraw {
public:
    int Redraw(const RECT* area, int) override
    {
        m_Presents.push_back(area ? *area : RECT{0, 0, -1, -1});
        return 1;
    }
    std::vector<RECT> m_Presents;
};

class LayerManager : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        m_Layers.AttachScreen(&m_Screen);
        m_Layers.ResizeSurfaces();
    }
    // Frames until the manager is idle again (at most limit).
    int FramesToIdle(int limit = 400)
    {
        int frames = 0;
        while (!m_Layers.IsIdle() && frames < limit) {
            m_Layers.Update();
            ++frames;
        }
        return frames;
    }
    // Shows the prepared contents at once and draws them.
    void ShowNow()
    {
        const int method = m_Layers.m_ScreenTransMode;
        m_Layers.m_ScreenTransMode = 0;
        m_Layers.UpdateLayers();
        FramesToIdle();
        m_Layers.Update();
        m_Layers.m_ScreenTransMode = method;
    }

    RecordingScreen m_Screen;
    QLayerBase m_Layers;
};
