#pragma once
// A block game with fake layers, players and host, the game core's system object installed, a
// 640 x 480 screen and a fresh base folder; helpers lay out a stage without loading pictures.
#include <gtest/gtest.h>

#include "blockgame/QBlockSDKGameObject.h"
#include "blockgame/BlockGameFakes.h"
#include "foundation/services/ScreenSize.h"
#include "support/FakeSystemCore.h"
#include "support/ScratchFolderTest.h"

class BlockGameTest : public ScratchFolderTest {
protected:
    BlockGameTest() : m_Layers(m_Log), m_Sound(m_Log), m_Game(m_Layers, m_Sound, m_Host)
    {
        m_OldScreen = GetScreenSize();
        SetScreenSize({640, 480});
    }
    ~BlockGameTest() override { SetScreenSize(m_OldScreen); }

    // An empty grid of columns x rows cells, the ball's size, and the racket centred at the
    // bottom (margin 10), as a stage load leaves them; the stage at the screen's top-left.
    void LayOut(int columns, int rows, int cellWidth, int cellHeight, int ballWidth, int ballHeight, int racketWidth = 60,
                int racketHeight = 10)
    {
        QBlockSDKGameObject& g = m_Game;
        g.m_Columns = columns;
        g.m_Rows = rows;
        g.m_CellWidth = cellWidth;
        g.m_CellHeight = cellHeight;
        g.m_Cells.assign(static_cast<std::size_t>(columns * rows), 0);
        g.m_StageWidth = columns * cellWidth;
        g.m_StageHeight = rows * cellHeight;
        g.SetBallSize(ballWidth, ballHeight);
        g.m_Racket.Init(0, 0, g.m_StageWidth, g.m_StageHeight, racketWidth, racketHeight, 10, ballWidth);
        g.m_BlockLayer = &m_Layers.Layer(2);
        g.m_RacketLayer = &m_Layers.Layer(5);
        g.m_BallLayer = &m_Layers.Layer(3);
    }
    // The ball at whole pixel (x, y) plus a fraction of 1/65536ths, tested there last.
    void PutBall(int x, int y, int angle, int fractionX = 0, int fractionY = 0)
    {
        QBlockSDKGameObject::Ball& b = m_Game.m_Ball;
        b.x = x * 65536 + fractionX;
        b.y = y * 65536 + fractionY;
        b.lastX = x;
        b.lastY = y;
        b.angle = angle;
    }
    int BallX() const { return m_Game.m_Ball.x >> 16; }
    int BallY() const { return m_Game.m_Ball.y >> 16; }
    // Steps until the whole position changed once (a collision test ran).
    void StepToNextPixel()
    {
        const int x = BallX(), y = BallY();
        for (int i = 0; i < 1000 && BallX() == x && BallY() == y; ++i)
            m_Game.MoveBall();
    }
    int Count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : m_Log)
            n += l == line ? 1 : 0;
        return n;
    }
    bool Logged(const std::string& line) const { return Count(line) > 0; }

    CallLog m_Log;
    CFakeSystemCore m_Core;
    CFakeBlockLayers m_Layers;
    CFakeBlockSound m_Sound;
    CFakeBlockHost m_Host;
    QBlockSDKGameObject m_Game;

private:
    QScreenSize m_OldScreen;
};
