#pragma once
// The hit particles: pictures on draw handles of one layer that spiral in towards a point
// (imploding) or fly out from it (exploding). Radii in pixels, angles in 512ths of a turn.
#include <cstdint>
#include <vector>

class IBlockLayer;

struct QHitParticle {
    int r = 0;         // radius
    int angle = 0;
    int dr = 0;        // radius step per frame
    int da = 0;        // angle step per frame
    int centreX = 0;
    int centreY = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool alive = false;
    int maxRadius = 0;

    void StartImploding(int x, int y, std::uint32_t random1, std::uint32_t random2);
    void StartExploding(int x, int y, std::uint32_t random1, std::uint32_t random2);
    void Step();
    void UpdateOffsets();
};

class QHitParticles {
public:
    void Init(IBlockLayer* layer, int firstHandle, int animation, int count, int opacity);
    // mode 0 imploding, any other exploding; (x, y) on the screen.
    void Start(int mode, int x, int y);
    void Step();
    bool IsAnyAlive() const { return m_AnyAlive; }
    const std::vector<QHitParticle>& GetParticles() const { return m_Particles; }

private:
    IBlockLayer* m_Layer = nullptr;
    int m_FirstHandle = 0;
    int m_Animation = 0;
    int m_Count = 10;
    int m_Opacity = 128;
    bool m_AnyAlive = false;
    std::vector<QHitParticle> m_Particles;
};
