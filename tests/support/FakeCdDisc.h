#pragma once
// A CD drive with a disc of the test's making, served to the game while it lives: it records
// what is played and ends a play when the test says so.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cdaudio/CdDrive.h"

struct FakeCdDiscState {
    std::vector<int> starts;   // minute/second/frame values, track 1 first
    std::vector<int> lengths;
    int discLength = 0;
    int reportedTracks = -1;   // the count the drive reports; -1: starts.size()
    bool failTrackCount = false;
    std::vector<std::string> opened;   // drive names asked for
    std::vector<std::pair<int, int>> plays;
    int stops = 0;
    std::function<void()> onEnd;
};

class FakeCdDisc {
public:
    FakeCdDisc()
    {
        m_Previous = SetCdDriveOpener([state = m_State](const std::string& drive) -> std::unique_ptr<CdDrive> {
            state->opened.push_back(drive);
            return std::make_unique<Drive>(state);
        });
    }
    ~FakeCdDisc() { SetCdDriveOpener(m_Previous); }
    FakeCdDisc(const FakeCdDisc&) = delete;
    FakeCdDisc& operator=(const FakeCdDisc&) = delete;

    FakeCdDiscState& State() { return *m_State; }
    // The stretch being played has played out.
    void FinishPlaying()
    {
        auto onEnd = std::move(m_State->onEnd);
        m_State->onEnd = nullptr;
        if (onEnd)
            onEnd();
    }

private:
    class Drive : public CdDrive {
    public:
        explicit Drive(std::shared_ptr<FakeCdDiscState> state) : m_State(std::move(state)) {}
        bool GetTrackCount(int& count) override
        {
            count = m_State->reportedTracks >= 0 ? m_State->reportedTracks : static_cast<int>(m_State->starts.size());
            return !m_State->failTrackCount;
        }
        bool GetDiscLength(int& length) override
        {
            length = m_State->discLength;
            return true;
        }
        bool GetTrackStart(int track, int& position) override
        {
            position = track >= 1 && track <= static_cast<int>(m_State->starts.size()) ? m_State->starts[track - 1] : 0;
            return true;
        }
        bool GetTrackLength(int track, int& length) override
        {
            length = track >= 1 && track <= static_cast<int>(m_State->lengths.size()) ? m_State->lengths[track - 1] : 0;
            return true;
        }
        bool Play(int from, int to, std::function<void()> onEnd) override
        {
            m_State->plays.emplace_back(from, to);
            m_State->onEnd = std::move(onEnd);
            return true;
        }
        bool Stop() override
        {
            ++m_State->stops;
            m_State->onEnd = nullptr;
            return true;
        }

    private:
        std::shared_ptr<FakeCdDiscState> m_State;
    };

    std::shared_ptr<FakeCdDiscState> m_State = std::make_shared<FakeCdDiscState>();
    CdDriveOpener m_Previous;
};

// A minute/second/frame value.
constexpr int Msf(int minutes, int seconds, int frames = 0)
{
    return minutes | seconds << 8 | frames << 16;
}
