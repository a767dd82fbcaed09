/*
 * One global maker; each MakeButtonSoundPlayer call invokes it afresh and yields null while it is
 * unset.
 */
#include "layers/buttons/ButtonSoundPlayer.h"

#include <utility>

namespace {
QButtonSoundMaker g_Maker = nullptr;
}

std::unique_ptr<IButtonSoundPlayer> MakeButtonSoundPlayer() { return g_Maker ? g_Maker() : nullptr; }

QButtonSoundMaker SetButtonSoundMaker(QButtonSoundMaker maker) { return std::exchange(g_Maker, maker); }
