// The slots of the game-core services the layers read.
#include <utility>

#include "foundation/services/InputService.h"
#include "foundation/services/LayerHost.h"

namespace {
QInputState* g_InputState = nullptr;
QLayerHost* g_LayerHost = nullptr;
} // namespace

QInputState* GetInputState() { return g_InputState; }
QInputState* SetInputState(QInputState* input) { return std::exchange(g_InputState, input); }

QLayerHost* GetLayerHost() { return g_LayerHost; }
QLayerHost* SetLayerHost(QLayerHost* host) { return std::exchange(g_LayerHost, host); }
