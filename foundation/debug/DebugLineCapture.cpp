/*
 * Backs CDebugLineCapture with one shared State: the constructor installs a debug window factory
 * whose sinks append lines and count raises in that State under its mutex, and the capture's
 * accessors read it under the same lock. Sinks hold the State by shared_ptr, so it lives as long
 * as any sink does.
 */
#include "foundation/debug/DebugLineCapture.h"

#include <mutex>

struct CDebugLineCapture::State {
    mutable std::mutex lock;
    std::vector<std::string> lines;
    bool closed = false;
    int opens = 0;
    int raises = 0;
};

namespace {

class CCaptureSink final : public IDebugLineSink {
public:
    explicit CCaptureSink(std::shared_ptr<CDebugLineCapture::State> state) : m_State(std::move(state)) {}

    void Out(std::string_view line) override
    {
        std::lock_guard guard(m_State->lock);
        m_State->lines.emplace_back(line);
    }

    bool IsClosed() const override
    {
        std::lock_guard guard(m_State->lock);
        return m_State->closed;
    }

    void Raise() override
    {
        std::lock_guard guard(m_State->lock);
        ++m_State->raises;
    }

private:
    std::shared_ptr<CDebugLineCapture::State> m_State;
};

} // namespace

CDebugLineCapture::CDebugLineCapture() : m_State(std::make_shared<State>())
{
    DeleteDebugWindow();
    ClearDebugWindowHistory();
    // Each open clears the closed flag, so a window reopened after CloseByUser reads as open
    // again.
    m_Previous = SetDebugWindowFactory([state = m_State]() -> std::unique_ptr<IDebugLineSink> {
        std::lock_guard guard(state->lock);
        state->closed = false;
        ++state->opens;
        return std::make_unique<CCaptureSink>(state);
    });
}

CDebugLineCapture::~CDebugLineCapture()
{
    DeleteDebugWindow();
    SetDebugWindowFactory(std::move(m_Previous));
}

std::vector<std::string> CDebugLineCapture::Lines() const
{
    std::lock_guard guard(m_State->lock);
    return m_State->lines;
}

void CDebugLineCapture::Clear()
{
    std::lock_guard guard(m_State->lock);
    m_State->lines.clear();
}

void CDebugLineCapture::CloseByUser()
{
    std::lock_guard guard(m_State->lock);
    m_State->closed = true;
}

int CDebugLineCapture::OpenCount() const
{
    std::lock_guard guard(m_State->lock);
    return m_State->opens;
}

int CDebugLineCapture::RaiseCount() const
{
    std::lock_guard guard(m_State->lock);
    return m_State->raises;
}
