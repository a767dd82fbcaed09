/*
 * Checks the two-way table between SDL scancodes and the engine's key codes. A fixed list of pairs
 * must map both ways, and unknown or out-of-range input on either side must give 0. Every scancode
 * that maps to a nonzero code must survive a round trip. The last test repeats part of the list
 * one way only and checks that F13 has no engine code.
 */
#include "platform/keys/KeyCodes.h"
#include "platform/keys/ScanCodeTable.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// One pair that must hold in both directions.
struct ScanCase {
    SDL_Scancode scancode;
    int key;
};

TEST(ScanCodeTable, MapsSdlScancodesToEngineCodes)
{
    // Near-twins are listed side by side: RETURN 0x1C against KP_ENTER 0x9C, LCTRL 0x1D against
    // RCTRL 0x9D, KP_8 0x48 against UP 0xC8. A lookup that confuses a pair fails here.
    const ScanCase cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},  {SDL_SCANCODE_RETURN, 0x1C},  {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_UP, 0xC8},      {SDL_SCANCODE_DOWN, 0xD0},    {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},   {SDL_SCANCODE_KP_8, 0x48},    {SDL_SCANCODE_KP_2, 0x50},
        {SDL_SCANCODE_KP_4, 0x4B},    {SDL_SCANCODE_KP_6, 0x4D},    {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_LSHIFT, 0x2A},  {SDL_SCANCODE_RSHIFT, 0x36},  {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},   {SDL_SCANCODE_F1, 0x3B},      {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},     {SDL_SCANCODE_F12, 0x58},     {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_TAB, 0x0F},    {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_X, 0x2D},       {SDL_SCANCODE_Z, 0x2C},       {SDL_SCANCODE_C, 0x2E},
        {SDL_SCANCODE_V, 0x2F},       {SDL_SCANCODE_A, 0x1E},       {SDL_SCANCODE_0, 0x0B},
    };
    for (const ScanCase& c : cases) {
        // The loop body does not show which pair failed, so each failure is tagged with SDL's name
        // for the scancode.
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.key);
        // The reverse must give exactly this scancode, so no other listed scancode may claim the
        // same engine code.
        EXPECT_EQ(ScancodeFromKeyCode(c.key), c.scancode);
    }
}

TEST(ScanCodeTable, UnknownAndOutOfRangeGiveZero)
{
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(KeyCodeFromScancode(-1), 0);
    EXPECT_EQ(KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
    // 0 is "no key" on the engine side as well, so it has no scancode.
    EXPECT_EQ(ScancodeFromKeyCode(0), 0);
    EXPECT_EQ(ScancodeFromKeyCode(256), 0);
    EXPECT_EQ(ScancodeFromKeyCode(-5), 0);
}

TEST(ScanCodeTable, EveryMappedCodeRoundTrips)
{
    // Every engine code reached from the table maps back to a scancode that gives it again.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        // Every scancode SDL defines is tried, and those without an engine code are skipped.
        int key = KeyCodeFromScancode(sc);
        if (key == 0)
            continue;
        // Only the code has to come back, not the scancode, so several scancodes may share one
        // engine code.
        EXPECT_EQ(KeyCodeFromScancode(ScancodeFromKeyCode(key)), key) << sc;
    }
}

// F13 is a real scancode that the table leaves out, so it gives 0 like the unknown ones.
TEST(ScanCodeTest, Table)
{
    struct Case {
        SDL_Scancode sdl;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_A, 0x1E},     {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_UP, 0xC8},    {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_F13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeFromScancode(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);
    EXPECT_EQ(KeyCodeFromScancode(-1), 0);
    // SDL_NUM_SCANCODES is one past the last valid scancode.
    EXPECT_EQ(KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
}

} // namespace
