/*
 * Opens a virtual joystick as port 0 and checks that axes read as SDL's value plus 32768 and each
 * pressed button sets its index's bit; an index with no joystick neither opens nor reads.
 */
#include "platform/input/InputInjection.h"
#include "platform/input/JoystickPort.h"

#include <gtest/gtest.h>

namespace {

TEST(JoystickPort, ReadsAxesOnZeroTo65535AndButtonBits)
{
    CVirtualJoystick pad(2, 6);
    ASSERT_TRUE(pad.IsAttached());
    CJoystickPort port;
    ASSERT_GE(port.Count(), 1);
    ASSERT_TRUE(port.Open(0));

    struct AxisCase {
        int sdl;
        std::uint32_t mapped;
    };
    // Mapped is sdl + 32768: -10923 gives 21845; y uses -sdl - 1, so 0 gives 32767, that is 65535
    // - 32768.
    const AxisCase cases[] = {{-32768, 0}, {0, 32768}, {32767, 65535}, {-10923, 21845}};
    for (const AxisCase& c : cases) {
        pad.SetAxis(0, c.sdl);
        pad.SetAxis(1, -c.sdl - 1);
        JoystickReading r;
        ASSERT_TRUE(port.Read(r));
        EXPECT_EQ(r.x, c.mapped) << c.sdl;
        EXPECT_EQ(r.y, 65535 - c.mapped) << c.sdl;
    }
    pad.SetButton(0, true);
    pad.SetButton(5, true);
    JoystickReading r;
    ASSERT_TRUE(port.Read(r));
    // Buttons 0 and 5 give bits 0x01 and 0x20.
    EXPECT_EQ(r.buttons, 0x21u);
}

TEST(JoystickPort, AbsentJoystickDoesNotOpenOrRead)
{
    CJoystickPort port;
    EXPECT_FALSE(port.Exists(port.Count()));
    EXPECT_FALSE(port.Open(port.Count()));
    EXPECT_FALSE(port.Open(-1));
    JoystickReading r;
    EXPECT_FALSE(port.Read(r));
}

} // namespace
