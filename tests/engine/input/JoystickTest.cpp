/*
 * Tests joysticks from the plain axis arithmetic up to a device polled through RInputManager. The
 * fixture tests open virtual pads, ask the platform which id each one got, attach a device to that
 * id and poll the manager before reading the device's axis and button arrays. Each pad has its own
 * pair of axis and button counts, because that pair is how its id is found. The pad has to be open
 * before the lookup, and an axis that should rest off centre has to be moved there before the
 * device is attached.
 */
#include "engine/input/InputDevices.h"
#include "engine/input/JoystickMath.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/RInputManager.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace qx::input;
using qx::test::VirtualPad;

namespace {

// The id the platform gave a pad: the slot that reads with its shape.
int32_t slotOf(int axes, int buttons)
{
    for (uint32_t id = 0; id < lockedJoystickCount(); ++id) {
        qx::platform::JoyCaps caps;
        // Name and shape are the whole match and the first hit wins, so two pads open together
        // must differ in axes or buttons, as the 5- and 6-button pads do below.
        if (lockedJoystickCaps(static_cast<int32_t>(id), caps) && caps.productName == u"Test Pad" &&
            static_cast<int>(caps.axisCount) == axes && static_cast<int>(caps.buttonCount) == buttons)
            return static_cast<int32_t>(id);
    }
    // No slot matched; the tests check for this before using the id as a table index.
    return -1;
}

class JoystickTest : public ::testing::Test {
protected:
    // Registers the device with the manager so that pollListeners reaches it. Callers expect the
    // connection state, name and axis centres to be filled in on return, before the first poll.
    rs_ptr<PhysicalDevice> device(int32_t id)
    {
        rs_ptr<PhysicalDevice> d = createDevice(kDeviceJoystick, id);
        manager.addDevice(d);
        return d;
    }

    RInputManager manager;
};

}

TEST(JoystickMathTest, NormalizeAxis)
{
    struct Case {
        uint32_t p, min, rest, max;
        float expected;
    };
    // Rest may lie at either end of the range. With rest at 65535, reading 65535 gives 0 and
    // reading 0 gives -1. A range of no width gives 0, and 70000, beyond the maximum, is held at
    // 1.
    const Case cases[] = {
        {0, 0, 32767, 65535, -1.0f},
        {32767, 0, 32767, 65535, 0.0f},
        {65535, 0, 32767, 65535, 1.0f},
        {65535, 0, 65535, 65535, 0.0f},
        {0, 0, 65535, 65535, -1.0f},
        {0, 0, 0, 65535, 0.0f},
        {0, 0, 0, 0, 0.0f},
        {70000, 0, 32767, 65535, 1.0f},
    };
    for (const Case& c : cases) {
        const float v = normalizeAxis(c.p, c.min, c.rest, c.max);
        // Where rest equals an end of the range, a plain division could be zero by zero; this
        // check names that cause apart from a merely wrong value.
        EXPECT_FALSE(std::isnan(v));
        EXPECT_FLOAT_EQ(v, c.expected) << c.p << " " << c.rest;
    }
}

TEST(JoystickMathTest, RestFromReadingAndDirectionBits)
{
    // A reading near the middle gives the midpoint, 65535 / 2 = 32767. One at or near an end gives
    // that end, so 100 becomes 0.
    EXPECT_EQ(restFromReading(0, 65535, 32768), 32767u);
    EXPECT_EQ(restFromReading(0, 65535, 65535), 65535u);
    EXPECT_EQ(restFromReading(0, 65535, 100), 0u);

    qx::platform::JoyCaps caps;
    for (uint32_t a = 0; a < qx::platform::kJoystickAxes; ++a)
        caps.axisMax[a] = 65535;
    // All axes have a range, but only Z is announced. The flags, not the ranges, decide which axes
    // may give direction bits.
    caps.flags = qx::platform::kJoyCapsHasZ;
    qx::platform::JoyPosition pos;
    // The first two buttons come out one place higher, 0x3 as 0x6, which leaves bit 0 of the
    // result clear.
    pos.buttons = 0x3 | (1u << 20);
    pos.axis[2] = 65535;
    const RestPositions rest{32767, 32767, 32767, 32767, 32767, 32767};
    EXPECT_EQ(joystickDirectionBits(&caps, &pos, &rest), 0x6u | 0x200000u) << "buttons above 16 drop out";
    EXPECT_EQ(joystickDirectionBits(nullptr, &pos, &rest), 0u);
    // Reading 0 is as far as this axis can get from its rest of 32767, so it would count as a
    // direction if the flags included it.
    pos.axis[3] = 0;
    EXPECT_EQ(joystickDirectionBits(&caps, &pos, &rest) & 0x1800000u, 0u) << "R is not in the caps";
}

TEST_F(JoystickTest, CentredStickAndRestingTrigger)
{
    VirtualPad pad({.axes = 3, .buttons = 2, .hats = 0});
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    pad.axis(0, 0);
    pad.axis(1, 0);
    // Must come before the device is attached: the rest position is taken from the reading at that
    // moment, so the trigger's centre becomes 65535 instead of the midpoint.
    pad.axis(2, 32767);
    const int32_t id = slotOf(3, 2);
    ASSERT_GE(id, 0);
    rs_ptr<PhysicalDevice> d = device(id);
    DeviceImpl& impl = *d->impl();
    EXPECT_TRUE(impl.connected);
    // The whole string is compared, doubled opening bracket included. A one-digit id gets a
    // leading zero, so id 3 reads "Gamepad 03".
    EXPECT_EQ(impl.name, u"Gamepad " + std::u16string(id < 10 ? u"0" : u"") +
                             std::u16string(1, static_cast<char16_t>(u'0' + id % 10)) +
                             u" ((\"Test Pad\", 2 buttons, 3 axes)");
    EXPECT_EQ(impl.axisCentre[0], 32767u);
    EXPECT_EQ(impl.axisCentre[2], 65535u);

    manager.pollListeners();
    // One count away from a rest of 32767 is 1/32768, about 0.00003, and the tolerance leaves room
    // for it. The trigger sits exactly on its rest and needs none.
    EXPECT_NEAR(impl.axisValue[27], 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(impl.axisValue[29], 0.0f) << "a trigger at rest";
    pad.axis(0, -32768);
    // Resting at the top, the trigger can only move down, so its full travel from 65535 to 0
    // covers 0 to -1.
    pad.axis(2, -32768);
    manager.pollListeners();
    EXPECT_FLOAT_EQ(impl.axisValue[27], -1.0f);
    EXPECT_FLOAT_EQ(impl.axisValue[29], -1.0f);
    EXPECT_TRUE(impl.buttonDown[163]) << "X negative";
    EXPECT_TRUE(impl.buttonDown[169]) << "Z negative";
    EXPECT_FALSE(impl.buttonDown[164]);

    // Calibration takes the rest anew from the current reading. The trigger is now held at the
    // bottom, so its rest changes from 65535 to 0.
    calibrateJoystick(id, nullptr);
    EXPECT_EQ(JoystickTable::instance().restPosition[id][2], 0u) << "calibrated where it is read";
}

TEST_F(JoystickTest, OneAxisKeepsButtonsAndHat)
{
    VirtualPad pad({.axes = 1, .buttons = 3, .hats = 1});
    ASSERT_TRUE(pad.ok());
    const int32_t id = slotOf(1, 3);
    ASSERT_GE(id, 0);
    rs_ptr<PhysicalDevice> d = device(id);
    DeviceImpl& impl = *d->impl();
    pad.button(2, true);
    pad.hat(SDL_HAT_UP);
    manager.pollListeners();
    // A lone axis makes neither of the two stick axes valid, yet buttons and hat must still be
    // read.
    EXPECT_FALSE(impl.axisValid[27]);
    EXPECT_FALSE(impl.axisValid[28]);
    // Pad button 0 is index 173, so button 2 is 175, and 176 is the first index past a
    // three-button pad.
    EXPECT_TRUE(impl.isValidDown(175));
    EXPECT_FALSE(impl.isValidDown(173));
    EXPECT_FALSE(impl.buttonValid[176]) << "only its three buttons";
    EXPECT_TRUE(impl.isValidDown(157));
}

TEST_F(JoystickTest, HatDirectionsAndDiagonals)
{
    VirtualPad pad({.axes = 2, .buttons = 1, .hats = 1});
    ASSERT_TRUE(pad.ok());
    const int32_t id = slotOf(2, 1);
    ASSERT_GE(id, 0);
    rs_ptr<PhysicalDevice> d = device(id);
    DeviceImpl& impl = *d->impl();
    struct Case {
        Uint8 hat;
        bool up, down, left, right;
    };
    const Case cases[] = {
        {SDL_HAT_UP, true, false, false, false},        {SDL_HAT_RIGHTUP, true, false, false, true},
        {SDL_HAT_RIGHT, false, false, false, true},     {SDL_HAT_RIGHTDOWN, false, true, false, true},
        {SDL_HAT_DOWN, false, true, false, false},      {SDL_HAT_LEFTDOWN, false, true, true, false},
        {SDL_HAT_LEFT, false, false, true, false},      {SDL_HAT_LEFTUP, true, false, true, false},
        {SDL_HAT_CENTERED, false, false, false, false},
    };
    // One device runs through all the cases, so each poll must also clear what the last one set.
    // RIGHTUP after UP keeps 157 and adds 160; the centred hat at the end clears all four.
    for (const Case& c : cases) {
        pad.hat(c.hat);
        manager.pollListeners();
        EXPECT_EQ(impl.buttonDown[157], c.up) << int(c.hat);
        EXPECT_EQ(impl.buttonDown[158], c.down) << int(c.hat);
        EXPECT_EQ(impl.buttonDown[159], c.left) << int(c.hat);
        EXPECT_EQ(impl.buttonDown[160], c.right) << int(c.hat);
    }
}

TEST_F(JoystickTest, UnpluggingFreesTheSlotAndOthersKeepTheirs)
{
    auto first = std::make_unique<VirtualPad>(VirtualPad::Shape{.axes = 2, .buttons = 5, .hats = 0});
    VirtualPad second({.axes = 2, .buttons = 6, .hats = 0});
    ASSERT_TRUE(first->ok());
    ASSERT_TRUE(second.ok());
    const int32_t a = slotOf(2, 5);
    const int32_t b = slotOf(2, 6);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    rs_ptr<PhysicalDevice> da = device(a);
    // Polled once while plugged in, so that the next poll sees a change from plugged to unplugged.
    manager.pollListeners();
    EXPECT_TRUE(da->impl()->joystickPlugged);

    // The device object stays registered; the next poll only changes its flags and its name.
    first->unplug();
    manager.pollListeners();
    EXPECT_FALSE(da->impl()->joystickPlugged);
    EXPECT_FALSE(da->impl()->connected);
    EXPECT_NE(da->impl()->name.find(u"(unplugged)"), std::u16string::npos);
    EXPECT_EQ(slotOf(2, 6), b) << "the other pad keeps its id";

    // Its 7 buttons cannot be confused with the earlier pads. Ids are reused and not moved up, so
    // the second pad must still answer at b.
    VirtualPad third({.axes = 2, .buttons = 7, .hats = 0});
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(slotOf(2, 7), a) << "a new pad takes the freed id";
    EXPECT_EQ(slotOf(2, 6), b);
}

TEST_F(JoystickTest, ExcludedDeviceIsNeverConnected)
{
    // The vendor and product pair is what excludes this pad. The platform still lists it, so
    // slotOf finds it, and the refusal has to come from the device.
    VirtualPad pad({.axes = 2, .buttons = 8, .hats = 0, .vendor = 3235, .product = 33});
    ASSERT_TRUE(pad.ok());
    const int32_t id = slotOf(2, 8);
    ASSERT_GE(id, 0);
    rs_ptr<PhysicalDevice> d = device(id);
    // Held down so that the check on index 173 would fail if the pad were read after all.
    pad.button(0, true);
    manager.pollListeners();
    EXPECT_FALSE(d->impl()->connected);
    EXPECT_FALSE(d->impl()->capsValid);
    EXPECT_FALSE(d->impl()->isValidDown(173));
    // Asking for detection directly must not get round the exclusion either.
    d->impl()->detect();
    EXPECT_FALSE(d->impl()->connected);
}
