/*
 * Runs a fake key state through two separate readers: the keyboard device that RInputManager
 * polls, and the direct keyboard record, which needs no manager. The device tests set keys, poll,
 * and look at the button arrays by index. The direct record is shared and carries state from one
 * read to the next, so tests that count its edges first read it with no keys held and clear the
 * step.
 */
#include "engine/input/DirectKeyboard.h"
#include "engine/input/InputDevices.h"
#include "engine/input/KeyTable.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputSnapshot.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gtest/gtest.h>

using namespace qx::input;
using qx::test::FakeKeyState;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyboard = createDevice(kDeviceKeyboard);
        manager.addDevice(keyboard);
    }

    DeviceImpl& impl() { return *keyboard->impl(); }

    // Declared first and therefore destroyed last, so the fake key state outlives the manager and
    // the device that read it.
    FakeKeyState keys;
    RInputManager manager;
    rs_ptr<PhysicalDevice> keyboard;
};

}

TEST_F(KeyboardTest, EveryKeyTableEntryMapsToItsIndex)
{
    EXPECT_EQ(impl().name, u"Standard 101 Keyboard");
    EXPECT_EQ(impl().keyboardKind, 1);
    for (const KeyTableEntry& e : keyTable()) {
        EXPECT_TRUE(impl().buttonValid[e.index]) << e.index;
        for (uint32_t vk : {e.key1, e.key2}) {
            // A zero code means that the entry has no key in that place.
            if (vk == 0)
                continue;
            keys.keys.fill(0);
            // The entry's own mask is written because lock toggles answer to a different bit than
            // held keys do.
            keys.keys[vk] = static_cast<uint8_t>(e.mask);
            manager.pollListeners();
            EXPECT_TRUE(impl().buttonDown[e.index]) << "index " << e.index << " key " << vk;
            EXPECT_TRUE(impl().buttonPressed[e.index]) << e.index;
            // Letting go both tests the release and brings the index back up, so that the entry's
            // second code can count as a new press.
            keys.keys.fill(0);
            manager.pollListeners();
            EXPECT_TRUE(impl().buttonReleased[e.index]) << e.index;
        }
    }
}

TEST_F(KeyboardTest, LockIndicesFollowTheToggleNotTheKey)
{
    struct Case {
        uint8_t capsState;
        bool held;
        bool toggled;
    };
    // Bit 0x80 says that the key is held and bit 0x01 that its lock is on. 0x81 is both at once,
    // so neither may be worked out from the other.
    const Case cases[] = {{0x80, true, false}, {0x01, false, true}, {0x81, true, true}, {0x00, false, false}};
    for (const Case& c : cases) {
        keys.keys.fill(0);
        // Caps Lock, Num Lock and Scroll Lock get the same state, so indices 31 to 33 must agree
        // on held and 44 to 46 on toggled.
        keys.keys[0x14] = c.capsState;
        keys.keys[0x90] = c.capsState;
        keys.keys[0x91] = c.capsState;
        manager.pollListeners();
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(impl().buttonDown[31 + i], c.held) << int(c.capsState);
            EXPECT_EQ(impl().buttonDown[44 + i], c.toggled) << int(c.capsState);
        }
    }
}

TEST_F(KeyboardTest, AltEnterGives206AndNoEnter)
{
    // Left Alt alone must not count. Each hold call replaces the whole set of held keys, so the
    // next one has to name Alt again.
    keys.hold({0xA4});
    manager.pollListeners();
    EXPECT_FALSE(manager.altEnterPressed());
    keys.hold({0xA4, 0x0D});
    manager.pollListeners();
    EXPECT_TRUE(impl().buttonDown[kKeyAltEnter]);
    // Enter's own index stays up while the combination is down, so one key press does not act
    // twice.
    EXPECT_FALSE(impl().buttonDown[kKeyEnter]);
    EXPECT_TRUE(manager.altEnterPressed());
    manager.pollListeners();
    EXPECT_TRUE(impl().buttonDown[kKeyAltEnter]);
    EXPECT_FALSE(manager.altEnterPressed()) << "pressed only on the step it went down";
    // Alt is let go while Enter stays down: the combination ends and Enter shows under its own
    // index.
    keys.hold({0x0D});
    manager.pollListeners();
    EXPECT_TRUE(impl().buttonDown[kKeyEnter]);
    EXPECT_FALSE(impl().buttonDown[kKeyAltEnter]);
}

TEST(DirectKeyboardTest, ShiftEnterHeldSetsItsEdgeOnce)
{
    FakeKeyState keys;
    // Drops whatever an earlier test left in the shared record, so the first read below sees a new
    // press.
    clearDirectKeyboardStep();
    readDirectKeyboard();
    keys.hold({0xA0, 0x0D});
    int32_t edges = 0;
    for (int32_t step = 0; step < 4; ++step) {
        // Clearing removes the edge, and the read must not raise it again while both keys stay
        // down, so four steps count 1 and not 4.
        clearDirectKeyboardStep();
        const DirectKeyboardRecord& r = readDirectKeyboard();
        edges += r.shiftEnterPressed ? 1 : 0;
        EXPECT_TRUE(r.shiftEnterLatch);
        EXPECT_EQ(r.buttons & RInputButton::kAccept, 0u);
    }
    EXPECT_EQ(edges, 1);
    keys.hold({});
    // A read with nothing held ends the first combination; without it, D+Enter would look like the
    // same hold going on and give no edge.
    readDirectKeyboard();
    keys.hold({'D', 0x0D});
    clearDirectKeyboardStep();
    const DirectKeyboardRecord& r = readDirectKeyboard();
    EXPECT_TRUE(r.shiftEnterPressed) << "D+Enter is the same combination";
    EXPECT_EQ(r.buttons & RInputButton::kAccept, 0u);
}

TEST(DirectKeyboardTest, AcceptByModifiers)
{
    FakeKeyState keys;
    struct Case {
        std::initializer_list<uint32_t> held;
        bool accept;
        bool altEdge;
    };
    // Either Alt with Enter gives the edge in place of accept. Ctrl or Shift on top of Alt cancels
    // that, and Enter is an accept again, even though Shift+Enter without Alt is not.
    const Case cases[] = {
        {{0x0D}, true, false},
        {{0xA4, 0x0D}, false, true},
        {{0xA5, 0x0D}, false, true},
        {{0xA4, 0xA2, 0x0D}, true, false},
        {{0xA4, 0xA0, 0x0D}, true, false},
        {{0xA2, 0x0D}, true, false},
        {{'X'}, true, false},
    };
    for (const Case& c : cases) {
        keys.hold({});
        // An empty read before each case makes its combination new, and the clear after it removes
        // the edge of the case before.
        readDirectKeyboard();
        clearDirectKeyboardStep();
        keys.hold(c.held);
        const DirectKeyboardRecord& r = readDirectKeyboard();
        EXPECT_EQ((r.buttons & (RInputButton::kAccept | RInputButton::kA)) != 0, c.accept) << c.held.size();
        EXPECT_EQ(r.altEnterPressed, c.altEdge) << c.held.size();
    }
}

TEST(DirectKeyboardTest, ShiftsChooseSticksOrHat)
{
    FakeKeyState keys;
    using namespace RInputButton;
    struct Case {
        std::initializer_list<uint32_t> held;
        uint32_t bits;
        float x;
        float y;
    };
    // Arrows act as the hat until a shift is held: left shift turns them into the left stick,
    // right shift into the right, both into both. Only the left stick moves axisX and axisY, with
    // down as positive y. Numpad 4 and 'I' reach the sticks without a shift.
    const Case cases[] = {
        {{0x25, 0x26}, kHatLeft | kHatUp, 0.0f, 0.0f},
        {{0xA0, 0x27, 0x28}, kLeftStickRight | kLeftStickDown, 1.0f, 1.0f},
        {{0xA1, 0x25}, kRightStickLeft, 0.0f, 0.0f},
        {{0xA0, 0xA1, 0x25, 0x26}, kLeftStickLeft | kLeftStickUp | kRightStickLeft | kRightStickUp, -1.0f, -1.0f},
        {{0x64, 'I'}, kLeftStickLeft | kRightStickUp, -1.0f, 0.0f},
        {{'1', 0x20, '2'}, kStart | kSelect, 0.0f, 0.0f},
        {{0x1B}, kCancel | kB, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        keys.hold(c.held);
        const DirectKeyboardRecord& r = readDirectKeyboard();
        // Compared as a whole, so a bit left over from the case before fails too.
        EXPECT_EQ(r.buttons, c.bits) << c.held.size();
        EXPECT_EQ(r.axisX, c.x);
        EXPECT_EQ(r.axisY, c.y);
    }
}
