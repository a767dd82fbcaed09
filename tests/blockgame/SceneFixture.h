#pragma once
// Runs the block game frame by frame on the fakes, with a frame time of 20 ms.
#include <algorithm>

#include "blockgame/StageFixture.h"
#include "foundation/services/FrameTime.h"
#include "platform/dialog/MessageBox.h"

class SceneTest : public StageTest {
protected:
    using Scene = QBlockSDKGameObject::Scene;

    void SetUp() override
    {
        StageTest::SetUp();
        m_OldFrameTime = GetFrameTime();
        SetFrameTime(20);
        m_OldResponder = SetMessageBoxResponder([this](const CMessageBoxRequest& r) {
            m_Boxes.push_back(r.text);
            m_FailedLoadsHeardAtBoxes.push_back(std::count(m_Host.m_StageLoads.begin(), m_Host.m_StageLoads.end(), false));
            return r.defaultAnswer;
        });
        m_Game.Initialize();
    }
    void TearDown() override
    {
        SetMessageBoxResponder(std::move(m_OldResponder));
        SetFrameTime(m_OldFrameTime);
        StageTest::TearDown();
    }

    // What the script's "@CIP mode, folder" hands over.
    void Start(int mode, const std::string& folder = "F")
    {
        m_Core.SystemMode = mode;
        m_Core.SystemStr = folder;
    }
    void Frame()
    {
        if (m_Core.SystemMode > 0)
            m_Game.OnFrame();
    }
    // Frames until the scene is current (false after max frames).
    bool RunUntil(Scene scene, int max = 3000)
    {
        for (int i = 0; i < max; ++i) {
            if (m_Game.m_Scene == scene && m_Core.SystemMode > 0)
                return true;
            Frame();
        }
        return m_Game.m_Scene == scene;
    }
    // Frames until the game hands back to the script.
    bool RunToEnd(int max = 3000)
    {
        for (int i = 0; i < max && m_Core.SystemMode > 0; ++i)
            Frame();
        return m_Core.SystemMode == 0;
    }
    // One frame with decide pushed.
    void Click()
    {
        m_Host.m_Decide = true;
        Frame();
        m_Host.m_Decide = false;
    }
    std::vector<std::string> Matching(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_Log)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    std::vector<std::string> MusicCalls() const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_Log)
            if (line.find("Music") != std::string::npos)
                out.push_back(line);
        return out;
    }

    std::vector<std::string> m_Boxes;
    std::vector<long> m_FailedLoadsHeardAtBoxes;  // how many failed loads the host had heard at each box

private:
    int m_OldFrameTime = 20;
    MessageBoxResponder m_OldResponder;
};

#define SCENE(name) (&QBlockSDKGameObject::name)
