#pragma once
// A block-game folder "F" in the scratch base folder: its files exist on disk (empty: the fake
// layers hold the pictures by name) and the standard stage is a 400 x 300 background, blocks
// in the top three rows of 20-pixel cells, a 60 x 10 racket and a 10 x 10 ball.
#include <sys/stat.h>

#include "blockgame/PlayFixture.h"

class StageTest : public BlockGameTest {
protected:
    void SetUp() override
    {
        BlockGameTest::SetUp();
        ::mkdir((m_Dir + "/F").c_str(), 0755);
        m_Core.SystemStr = "F";
    }

public:
    void AddFile(const std::string& name) { Put("F/" + name, "x"); }
    void AddPicture(const std::string& name, const FakePicture& picture)
    {
        AddFile(name);
        m_Layers.m_Files["F/" + name] = picture;
    }
    void RemoveFile(const std::string& name) { std::remove((m_Dir + "/F/" + name).c_str()); }
    void Settings(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        Put("F/Game.qls", text);
    }
    // Blocks: opaque cells in rows 0-2 of a stage of the given size.
    static FakePicture Blocks(int width, int height)
    {
        FakePicture p = FakePicture::Filled(width, height, 0);
        for (int y = 0; y < 60 && y < height; ++y)
            for (int x = 0; x < width; ++x)
                p.At(x, y) = 0xFF2040C0;
        return p;
    }
    void StandardStage(int width = 400, int height = 300)
    {
        AddPicture("Back.jpg", FakePicture::Filled(width, height, 0xFF808080));
        AddPicture("Block.qga", Blocks(width, height));
        AddPicture("Racket.qga", FakePicture::Filled(60, 10, 0xFFFFFFFF));
        AddPicture("Ball.qga", FakePicture::Filled(10, 10, 0xFFFFFFFF));
    }
    bool Load(bool firstGame = true) { return m_Game.LoadStage(0, 1, 2, 5, 3, 4, 6, firstGame); }
};
