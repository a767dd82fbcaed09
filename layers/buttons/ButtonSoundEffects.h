#pragma once
// Buttons' sounds played by a sound-effect player of their own: the maker the game installs
// with SetButtonSoundMaker.
#include <memory>

#include "layers/buttons/ButtonSoundPlayer.h"

std::unique_ptr<IButtonSoundPlayer> MakeSoundEffectButtonPlayer();
