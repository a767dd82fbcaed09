// Key devices and the virtual key map: the keyboard fed by injected SDL key events, the
// joystick by SDL's virtual joysticks.
#include "foundation/input/DirectInput.h"
#include "foundation/input/JoyStick.h"
#include "foundation/input/JoyStickDevice.h"
#include "foundation/input/VirtualKeyMap.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "platform/input/InputInjection.h"
#include "platform/input/JoystickPort.h"
#include "platform/keys/KeyCodes.h"
#include "platform/fs/HostPath.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// A key device that plays back one 256-byte frame per GetKeyState.
class CScriptedKeys : public CKeyStateBase {
public:
    // Frames played back one per GetKeyState call, in order; once they run out, every later call
    // yields an all-zero buffer, so the key reads as released.
    std::vector<std::array<std::uint8_t, 256>> m_Frames;
    std::size_t m_Next = 0;
    // The buffer is switched before the current one is filled, so the previous frame stays in the
    // other buffer for IsPush to compare against. Always returns 0, the status the real devices
    // give for a good read.
    int GetKeyState() override
    {
        SwitchBuffer();
        CurrentBuffer() = m_Next < m_Frames.size() ? m_Frames[m_Next++] : KeyBuffer{};
        return 0;
    }
};

// Builds an all-zero frame with one byte set; key must lie in 0..255, because std::array indexing
// is unchecked.
std::array<std::uint8_t, 256> Frame(int key, std::uint8_t value)
{
    std::array<std::uint8_t, 256> f{};
    f[static_cast<std::size_t>(key)] = value;
    return f;
}

// Trace: the bytes 01, 01, 00, 80 give pressed and pushed, then pressed only, then neither, then
// pressed and pushed again. So 0x01 counts as pressed just as 0x80 does, and a push needs the key
// to have been up in the frame before.
TEST(KeyStateBase, AnyNonZeroByteIsPressedAndPushedOnlyOnItsFirstFrame)
{
    CScriptedKeys keys;
    keys.m_Frames = {Frame(10, 0x01), Frame(10, 0x01), Frame(10, 0), Frame(10, 0x80)};
    const struct {
        bool press, push;
    } expected[] = {{true, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& e : expected) {
        keys.GetKeyState();
        EXPECT_EQ(keys.IsPress(10), e.press);
        EXPECT_EQ(keys.IsPush(10), e.push);
    }
    // Codes outside 0..255 read as not pressed rather than indexing past the buffer.
    EXPECT_FALSE(keys.IsPress(-1));
    EXPECT_FALSE(keys.IsPush(256));
}

// Key and Focus inject an SDL event and pump it to the keyboard's window hook at once, so the next
// GetKeyState sees it.
class KeyboardTest : public ::testing::Test {
protected:
    void Key(int code, bool down)
    {
        ASSERT_TRUE(PushKeyEvent(m_Window.Get(), code, down));
        m_Window.Pump({&m_Keyboard});
    }
    void Focus(bool gained)
    {
        ASSERT_TRUE(PushFocusEvent(m_Window.Get(), gained));
        m_Window.Pump({&m_Keyboard});
    }

    CTestWindow m_Window;
    CDirectInput m_Keyboard;
};

// The key data byte is 0x80 on both frames even though a push is reported only on the first, so
// the push comes from comparing frames, not from the byte.
TEST_F(KeyboardTest, HeldKeyIsPushedOnTheFirstFrameAndPressedOnBoth)
{
    ASSERT_TRUE(m_Keyboard.HasDevice());
    Key(kKeyReturn, true);
    const struct {
        bool press, push;
    } frames[] = {{true, true}, {true, false}};
    for (const auto& f : frames) {
        EXPECT_EQ(m_Keyboard.GetKeyState(), 0);
        EXPECT_EQ(m_Keyboard.IsPress(kKeyReturn), f.press);
        EXPECT_EQ(m_Keyboard.IsPush(kKeyReturn), f.push);
        EXPECT_EQ(m_Keyboard.GetKeyData()[kKeyReturn], 0x80);
    }
    Key(kKeyReturn, false);
    EXPECT_EQ(m_Keyboard.GetKeyState(), 0);
    EXPECT_FALSE(m_Keyboard.IsPress(kKeyReturn));
}

// Counting pressed codes over all 256 proves that each injected key lands on its own code and on
// no other.
TEST_F(KeyboardTest, InjectedKeysReachTheirCodes)
{
    const int codes[] = {kKeyUp,      kKeyDown,        kKeyLeft,   kKeyRight,  kKeyNumpad8, kKeyNumpad2,
                         kKeyNumpad4, kKeyNumpad6,     kKeyReturn, kKeyEscape, kKeyLShift,  kKeyRShift,
                         kKeyF12,     kKeyNumpadEnter, kKeyDecimal, kKeyNext,  kKeyPrior};
    for (int code : codes) {
        SCOPED_TRACE(code);
        Key(code, true);
        ASSERT_EQ(m_Keyboard.GetKeyState(), 0);
        EXPECT_TRUE(m_Keyboard.IsPush(code));
        int held = 0;
        for (int k = 0; k < 256; ++k)
            held += m_Keyboard.IsPress(k);
        EXPECT_EQ(held, 1);
        // Releasing the key and taking a read leaves every key up, so the next code in the list
        // starts with a fresh push.
        Key(code, false);
        m_Keyboard.GetKeyState();
    }
}

// Losing focus makes GetKeyState return 1, drops acquisition and zeroes the key data, even for a
// key that is still held.
TEST_F(KeyboardTest, FocusLossClearsTheKeysUntilFocusReturns)
{
    Key(kKeyUp, true);
    ASSERT_EQ(m_Keyboard.GetKeyState(), 0);
    ASSERT_TRUE(m_Keyboard.IsPress(kKeyUp));

    Focus(false);
    EXPECT_EQ(m_Keyboard.GetKeyState(), 1);
    EXPECT_FALSE(m_Keyboard.IsAcquired());
    EXPECT_FALSE(m_Keyboard.IsPress(kKeyUp));
    EXPECT_EQ(m_Keyboard.GetKeyData()[kKeyUp], 0);
    // Keys arriving while another window has focus are not ours.
    EXPECT_EQ(m_Keyboard.GetKeyState(), 1);

    // Regaining focus does not bring back the key held before the loss: it reads as up until a new
    // key-down event arrives, which is then a push.
    Focus(true);
    EXPECT_EQ(m_Keyboard.GetKeyState(), 0);
    EXPECT_TRUE(m_Keyboard.IsAcquired());
    EXPECT_FALSE(m_Keyboard.IsPress(kKeyUp));
    Key(kKeyUp, true);
    m_Keyboard.GetKeyState();
    EXPECT_TRUE(m_Keyboard.IsPush(kKeyUp));
    Key(kKeyUp, false);
}

// Virtual key 5 is bound to key 3 on a and key 7 on b, and virtual key 6 to key 7 on b. On the
// first poll only a has its key down, so 5 is pushed and 6 is not pressed. On the second poll a is
// merely held but b is newly down, and a push from any binding makes 5 pushed.
TEST(VirtualKeyMap, AnyBindingOfAnyDeviceCountsAndBadKeysAreRefused)
{
    CScriptedKeys a, b;
    a.m_Frames = {Frame(3, 1), Frame(3, 1)};
    b.m_Frames = {Frame(7, 0), Frame(7, 1)};
    CVirtualKeyMap map;
    ASSERT_TRUE(map.AddDevice(&a));
    ASSERT_TRUE(map.AddDevice(&b));
    map.AddKey(5, &a, 3);
    map.AddKey(5, &b, 7);
    map.AddKey(6, &b, 7);
    // Virtual codes 88 and -1 are refused, and querying such codes later reads false.
    EXPECT_FALSE(map.AddKey(88, &a, 3));
    EXPECT_FALSE(map.AddKey(-1, &a, 3));

    map.Poll();
    EXPECT_TRUE(map.IsPush(5));
    EXPECT_FALSE(map.IsPress(6));
    map.Poll();
    EXPECT_TRUE(map.IsPress(5));
    EXPECT_TRUE(map.IsPush(5)); // held on a, newly pressed on b
    EXPECT_TRUE(map.IsPush(6));
    EXPECT_FALSE(map.IsPress(88));
    EXPECT_FALSE(map.IsPush(-3));

    // ClearKeys removes the bindings, so key 5 no longer reads pressed even though its device
    // frame is still held.
    map.ClearKeys();
    EXPECT_FALSE(map.IsPress(5));

    // A map holds 16 devices; the 17th AddDevice returns false.
    CVirtualKeyMap full;
    // The vector is never resized after this line, so the pointers handed to AddDevice stay valid.
    std::vector<CScriptedKeys> many(17);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(full.AddDevice(&many[static_cast<std::size_t>(i)]));
    EXPECT_FALSE(full.AddDevice(&many[16]));
}

// SDL's axis value whose 0..65535 form is v.
int Sdl(int v) { return v - 32768; }

// The dead zone's edges are inclusive. 21845 and 43690 still count as centre, while 21844 (SDL
// -10924) and 43691 count as a direction. Low y means up, and low x means left.
TEST(JoyStick, AxisAtAThirdIsNoDirectionAndOneUnitBeyondIs)
{
    CVirtualJoystick pad(2, 8);
    ASSERT_TRUE(pad.IsAttached());
    CJoyStick joy;
    ASSERT_EQ(joy.GetKeyState(), 0); // the first read makes the reader

    const struct {
        int x, y;
        bool up, down, left, right;
    } cases[] = {
        {32768, 32768, false, false, false, false},
        {21845, 21845, false, false, false, false}, // exactly the low thirds
        {21844, 21844, true, false, true, false},
        {43690, 43690, false, false, false, false}, // exactly the high thirds
        {43691, 43691, false, true, false, true},
        {0, 65535, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Sdl turns the 0..65535 form back into SDL's signed range, so 32768 becomes 0, the
        // centre.
        pad.SetAxis(0, Sdl(c.x));
        pad.SetAxis(1, Sdl(c.y));
        ASSERT_EQ(joy.GetKeyState(), 0);
        EXPECT_EQ(joy.IsPress(kJoyUp), c.up);
        EXPECT_EQ(joy.IsPress(kJoyDown), c.down);
        EXPECT_EQ(joy.IsPress(kJoyLeft), c.left);
        EXPECT_EQ(joy.IsPress(kJoyRight), c.right);
    }
}

// Button n reads as key 4+n, and only for n below the button count. With the default count of 2,
// held buttons 2 and 3 do not show.
TEST(JoyStick, ButtonsAreKeysFourPlusNUpToTheButtonCount)
{
    CVirtualJoystick pad(2, 8);
    ASSERT_TRUE(pad.IsAttached());
    CJoyStick joy;
    ASSERT_EQ(joy.GetKeyState(), 0); // the first read makes the reader
    for (int n = 0; n < 4; ++n)
        pad.SetButton(n, true);
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_TRUE(joy.IsPush(4));
    EXPECT_TRUE(joy.IsPush(5));
    EXPECT_FALSE(joy.IsPress(6)); // two buttons by default
    EXPECT_FALSE(joy.IsPress(7));

    // Raising the count to 4 makes buttons 2 and 3 appear as pushes on that frame, because they
    // were not reported before, while button 0 is only held.
    joy.SetButtonCount(4);
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_TRUE(joy.IsPush(6));
    EXPECT_TRUE(joy.IsPush(7));
    EXPECT_FALSE(joy.IsPush(4)); // held since the last frame

    const struct {
        int asked, kept;
    } counts[] = {{-1, 0}, {0, 0}, {32, 32}, {33, 32}, {1000000, 32}};
    for (const auto& c : counts) {
        joy.SetButtonCount(c.asked);
        EXPECT_EQ(joy.GetButtonCount(), c.kept) << c.asked;
    }
    // A device made with 99 as its second argument reports 32 buttons, and axis thresholds of
    // 21845 and 43690: a third and two thirds of 65535.
    CJoyStickDevice device(2, 99);
    EXPECT_EQ(device.GetButtonCount(), 32);
    EXPECT_EQ(device.GetXLow(), 21845u);
    EXPECT_EQ(device.GetXHigh(), 43690u);
}

TEST(JoyStick, UnpluggedJoystickReadsAsNothingPressed)
{
    auto pad = std::make_unique<CVirtualJoystick>(2, 2);
    ASSERT_TRUE(pad->IsAttached());
    CJoyStick joy;
    ASSERT_EQ(joy.GetKeyState(), 0);
    pad->SetButton(0, true);
    ASSERT_EQ(joy.GetKeyState(), 0);
    ASSERT_TRUE(joy.IsPush(kJoyButton0));
    // This extra read leaves the button held rather than newly pushed before the unplug.
    ASSERT_EQ(joy.GetKeyState(), 0);

    // Once the virtual pad is destroyed, every read returns 2 and clears all keys, so nothing held
    // before the unplug lingers.
    pad.reset();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(joy.GetKeyState(), 2);
        EXPECT_FALSE(joy.IsPress(kJoyButton0));
        EXPECT_FALSE(joy.IsPush(kJoyButton0));
    }
}

// The engine log in file mode, written into a fresh folder for the object's lifetime.
class CLogToFile {
public:
    // Points the engine's base folder at a fresh temporary folder, so ErrorLog.txt is written
    // there. If mkdtemp fails, the folder is empty. The destructor restores the mode and folder in
    // reverse order, then deletes the folder.
    CLogToFile() : m_OldBase(GetCurrentDirectoryPath())
    {
        char pattern[] = "/tmp/qls-input-XXXXXX";
        m_Folder = mkdtemp(pattern) != nullptr ? pattern : "";
        std::string engine;
        EXPECT_TRUE(HostToEnginePath(m_Folder, engine));
        SetCurrentDirectoryPath(engine);
        g_ErrorLog.SetMode(1);
    }
    ~CLogToFile()
    {
        g_ErrorLog.SetMode(0);
        SetCurrentDirectoryPath(m_OldBase);
        std::filesystem::remove_all(m_Folder);
    }
    // The texts of the lines written so far (date and time cut off).
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_Folder + "/ErrorLog.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find(" : ") + 3));
        return lines;
    }

private:
    std::string m_OldBase;
    std::string m_Folder;
};

// This test needs a machine with no joystick; the check is scoped so the port object is released
// before the joystick is created. The first failed read returns -1 and logs two lines. Later reads
// return 1 and log nothing more.
TEST(JoyStick, MissingJoystickLogsOnceThenStaysSilent)
{
    {
        CJoystickPort port;
        if (port.Count() != 0)
            GTEST_SKIP() << "a joystick is attached to this machine";
    }
    CLogToFile log;
    CJoyStick joy;
    EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(joy.GetKeyState(), 1); // the unopened reader is kept: not opened
    EXPECT_EQ(joy.GetKeyState(), 1);
    EXPECT_FALSE(joy.IsPress(kJoyButton0));
    EXPECT_EQ(joy.GetKeyData()[0], 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"JoyStick Number 3", CJoyStick::kInitFailed}));

    // "None" and a number out of range are logged once per selection as well.
    joy.SelectJoystick(3);
    EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(joy.GetKeyData(), nullptr);
    joy.SelectJoystick(7);
    EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"JoyStick Number 3", CJoyStick::kInitFailed,
                                                     "JoyStick Number 4", CJoyStick::kInitFailed,
                                                     "JoyStick Number 8", CJoyStick::kCreateFailed}));
}

// With only the virtual pad attached, a device made with 1 opens nothing, returns 1 from Input and
// reports number 3. SelectJoystick(2) then opens it and returns 0.
TEST(JoyStick, SecondJoystickAbsentFallsBackToNoneAndWhicheverFindsTheFirst)
{
    CVirtualJoystick pad(2, 2);
    ASSERT_TRUE(pad.IsAttached());
    CJoystickPort port;
    if (port.Count() != 1)
        GTEST_SKIP() << "another joystick is attached to this machine";
    CJoyStickDevice second(1, 2);
    EXPECT_FALSE(second.IsOpened());
    EXPECT_EQ(second.GetNumber(), 3);
    EXPECT_EQ(second.Input(), 1);
    EXPECT_EQ(second.SelectJoystick(2), 0);
    EXPECT_TRUE(second.IsOpened());
}

} // namespace
