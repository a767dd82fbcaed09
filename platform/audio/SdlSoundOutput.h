#pragma once
// The system output (internal to platform/audio): null with the reason in failure when SDL's
// audio device does not open.
#include <memory>
#include <string>

#include "platform/audio/SoundOutput.h"

std::unique_ptr<SoundOutput> OpenSdlSoundOutput(std::string& failure);
