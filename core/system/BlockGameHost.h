#pragma once
// The game core's side of the block game: this frame's input, the click interrupt, the frame
// pacer and the game folder, from the game-system object, which also hears whether its stages
// load.
#include "blockgame/links/BlockHost.h"

class QGameSystem;

class CBlockGameHost : public IBlockHost {
public:
    explicit CBlockGameHost(QGameSystem& system) : m_System(system) {}

    bool IsDecidePushed() override;
    int GetMouseX() override;
    bool IsAbortRequested() override;
    int GetLoadPercent() override;
    void SetFixedStep(bool on) override;
    std::string GetGameFolder() override;
    void NoteStageLoad(bool loaded) override;

private:
    QGameSystem& m_System;
};
