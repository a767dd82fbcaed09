/*
 * Keeps one unlocked list of idle handlers. Start adds an object once, RunIdleHandlers calls each
 * active one and drops stopped ones, and the destructor removes the object at once so no pass
 * reaches a destroyed handler.
 */
#include "foundation/app/IdleHandler.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<CIdleHandler*>& Registry()
{
    static std::vector<CIdleHandler*> registry;
    return registry;
}
} // namespace

CIdleHandler::~CIdleHandler()
{
    m_Stopped = true;
    auto& registry = Registry();
    auto it = std::find(registry.begin(), registry.end(), this);
    if (it != registry.end())
        registry.erase(it);
}

int CIdleHandler::Start()
{
    auto& registry = Registry();
    if (std::find(registry.begin(), registry.end(), this) == registry.end())
        registry.push_back(this);
    m_Stopped = false;
    return 0;
}

int CIdleHandler::Stop()
{
    m_Stopped = true;
    return 0;
}

void RunIdleHandlers()
{
    auto& registry = Registry();
    // By position, the end re-read each step: a handler started meanwhile runs in this pass.
    for (std::size_t i = 0; i < registry.size();) {
        CIdleHandler* handler = registry[i];
        if (handler->IsActive()) {
            handler->OnIdle();
            ++i;
        } else {
            registry.erase(registry.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
