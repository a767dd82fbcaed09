#pragma once
// Input events reach the keyboard and mouse devices through an SDL event watch: SDL calls it
// for every event as it enters the queue (SDL_PumpEvents, SDL_PushEvent), so the devices are
// up to date before the frame reads them, whoever drains the queue afterwards.
#include <cstdint>

// Starts the feed (SDL's event subsystem and the watch) for one more user; the first user
// also resets both devices. False when SDL's event subsystem cannot start.
bool AcquireInputFeed();
// One user less; the last one removes the watch.
void ReleaseInputFeed();
bool IsInputFeedActive();

// The SDL window whose events the devices take; 0 (the default) takes every window's.
// Events without a window (id 0) are always taken.
void SetInputWindowId(std::uint32_t windowId);
std::uint32_t GetInputWindowId();
