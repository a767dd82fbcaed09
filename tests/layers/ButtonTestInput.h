#pragma once
// Input and sounds for button tests: a fake input installed for the object's lifetime, whose
// pushes last one frame (Frame() clears them), and a sound player maker whose players record
// every effect they play into one list.
#include <memory>
#include <string>
#include <vector>

#include "layers/buttons/ButtonInput.h"
#include "layers/buttons/ButtonSoundPlayer.h"
#include "script/file/QScriptFile.h"

class CFakeButtonInput : public IButtonInput {
public:
    CFakeButtonInput() : m_Previous(SetButtonInput(this)), m_PreviousMaker(SetButtonSoundMaker(MakeRecorder)) { Played().clear(); }
    ~CFakeButtonInput() override
    {
        SetButtonSoundMaker(m_PreviousMaker);
        SetButtonInput(m_Previous);
    }
    CFakeButtonInput(const CFakeButtonInput&) = delete;
    CFakeButtonInput& operator=(const CFakeButtonInput&) = delete;

    bool IsDecidePushed() override { return m_Decide; }
    bool IsCancelPushed() override { return m_Cancel; }
    int GetPushedDirection() override { return m_Direction; }
    bool IsMouseMoved() override { return m_Moved; }
    void GetMousePos(int& x, int& y) override { x = m_X, y = m_Y; }
    void SetMousePos(int x, int y) override
    {
        m_X = x, m_Y = y;
        m_CursorMoves.push_back({x, y});
    }

    // The mouse moves to (x, y) for the coming frame.
    void MoveTo(int x, int y) { m_X = x, m_Y = y, m_Moved = true; }
    void Click(int x, int y) { MoveTo(x, y), m_Decide = true; }
    // After a frame's step: nothing is pushed or moved any more.
    void EndFrame() { m_Decide = m_Cancel = m_Moved = false, m_Direction = 0; }

    // Every effect played by any recording player, as "play N".
    static std::vector<std::string>& Played()
    {
        static std::vector<std::string> played;
        return played;
    }

    bool m_Decide = false;
    bool m_Cancel = false;
    int m_Direction = 0;
    bool m_Moved = false;
    int m_X = -1000;
    int m_Y = -1000;
    std::vector<std::pair<int, int>> m_CursorMoves;

private:
    class CRecordingSounds : public IButtonSoundPlayer {
    public:
        void LoadSoundEffectDefinition(QScriptFile& file) override { Played().push_back("load " + file.GetFileName()); }
        void Play(int n) override { Played().push_back("play " + std::to_string(n)); }
        void UpdateAll() override {}
    };
    static std::unique_ptr<IButtonSoundPlayer> MakeRecorder() { return std::make_unique<CRecordingSounds>(); }

    IButtonInput* m_Previous;
    QButtonSoundMaker m_PreviousMaker;
};
