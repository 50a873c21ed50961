/*
 * Follows input from its sources to what game code asks for. Scripted players, a daemon, the
 * keyboard and the mouse feed RInputManager; pollListeners queues a snapshot for each registered
 * input, and popping makes it the current one. Most tests use sampleStep, which moves one whole
 * step on and with it the pressed, released and repeat state. RInputUtil takes no manager as an
 * argument, yet answers for the one that the test holds.
 */
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/app/WglMainView.h"
#include "engine/input/InputDevices.h"
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInput.h"
#include "engine/input/RInputDaemonService.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputUtil.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/ScriptedInput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qx::input;
using qx::test::FakeKeyState;
using qx::test::ScriptedInput;

namespace {

// Returns the steps, counted from 1 at this call, on which the mask fired. The caller sets the
// buttons first. Hold counters carry over from earlier steps, so the numbers match the hold time
// only if the button was up before.
std::vector<int32_t> stepsWith(RInputManager& manager, ScriptedInput& input, int32_t steps, uint32_t mask, bool fast)
{
    std::vector<int32_t> fired;
    for (int32_t step = 1; step <= steps; ++step) {
        manager.sampleStep(true);
        if ((fast ? input.fastRepeat() : input.repeat()) & mask)
            fired.push_back(step);
    }
    return fired;
}

class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override { manager.registerPlayer(0, &input); }

    RInputManager manager;
    // Declared after the manager and so destroyed before it, while the manager that has it in slot
    // 0 still exists.
    ScriptedInput input;
};

// Installs itself as the daemon for as long as it lives and leaves none installed afterwards, so
// only one should exist at a time.
class StandInDaemon : public RInputDaemonService {
public:
    StandInDaemon() { install(this); }
    ~StandInDaemon() override { install(nullptr); }
    // Adds to the snapshot's buttons instead of replacing them, so bits from other sources
    // survive.
    void readPanelSwitches(RInputSnapshot& s) override { s.buttons |= switches; }
    bool isEmoneyWindowOpen() override { return emoneyOpen; }
    bool isPewviewWindowOpen() override { return false; }
    uint32_t switches = 0;
    bool emoneyOpen = false;
};

}

TEST_F(PlayerInputTest, RepeatAndFastRepeatSchedules)
{
    input.buttons = RInputButton::kA;
    // The press fires at step 1, the first repeat 30 steps later at 31, then one every 6 steps:
    // 37, with 43 already past the 40 steps run.
    EXPECT_EQ(stepsWith(manager, input, 40, RInputButton::kA, false), (std::vector<int32_t>{1, 31, 37}));

    input.buttons = 0;
    // One step with the button up restarts the hold count; without it the fast run would go on
    // from step 40.
    manager.sampleStep(true);
    input.buttons = RInputButton::kA;
    std::vector<int32_t> expected{1};
    int32_t step = 31;
    for (int32_t n = 0; n < 30; ++n) {
        expected.push_back(step);
        // The gaps shrink as the hold goes on: 31 to 67 by 6, 67 to 85 by 3, then every step up to
        // 102, the last one expected.
        step += n < 6 ? 6 : n < 12 ? 3 : n < 24 ? 1 : 1;
    }
    std::vector<int32_t> fast = stepsWith(manager, input, expected.back(), RInputButton::kA, true);
    EXPECT_EQ(fast, expected);
}

TEST_F(PlayerInputTest, OneStepReleaseResetsBothCounters)
{
    input.buttons = RInputButton::kB;
    // Ten steps are too few for a first repeat, which comes at 31. If the count survived the
    // release, the new press would not fire in repeat or fastRepeat.
    stepsWith(manager, input, 10, RInputButton::kB, false);
    input.buttons = 0;
    manager.sampleStep(true);
    EXPECT_EQ(input.released(), RInputButton::kB);
    input.buttons = RInputButton::kB;
    manager.sampleStep(true);
    EXPECT_EQ(input.pressed(), RInputButton::kB);
    EXPECT_EQ(input.repeat() & RInputButton::kB, RInputButton::kB);
    EXPECT_EQ(input.fastRepeat() & RInputButton::kB, RInputButton::kB);
}

TEST_F(PlayerInputTest, NeverRepeatingButtonsAndDirectionMerge)
{
    input.buttons = RInputButton::kAccept | RInputButton::kCancel | RInputButton::kL3 | RInputButton::kHatUp |
                    RInputButton::kLeftStickLeft;
    manager.sampleStep(true);
    // Other buttons do fire in repeat on the step they go down, so a single step is enough to show
    // that these three are left out.
    EXPECT_EQ(input.repeat() & (RInputButton::kAccept | RInputButton::kCancel | RInputButton::kL3), 0u);
    EXPECT_TRUE(input.held() & RInputButton::kUp);
    EXPECT_TRUE(input.held() & RInputButton::kLeft);
    // From the next sample on, the left stick no longer counts as a direction, while the hat still
    // does.
    input.setStickNotDpad(true);
    manager.sampleStep(true);
    EXPECT_FALSE(input.held() & RInputButton::kLeft);
    EXPECT_TRUE(input.held() & RInputButton::kUp);
}

TEST_F(PlayerInputTest, SixthQueuedSnapshotIsDropped)
{
    for (int32_t i = 1; i <= 6; ++i) {
        // The values 2, 4 and so on to 12 tell the snapshots apart. The queue holds five, and the
        // missing 12 shows that the newest is lost, not the oldest.
        input.buttons = static_cast<uint32_t>(i) << 1;
        manager.pollListeners();
    }
    EXPECT_EQ(input.queuedCount(), 5);
    std::vector<uint32_t> seen;
    // Pops oldest first and ends when the queue is empty.
    while (input.popSnapshot())
        seen.push_back(input.current().buttons);
    EXPECT_EQ(seen, (std::vector<uint32_t>{2, 4, 6, 8, 10}));

    manager.pollListeners();
    manager.pollListeners();
    // One call empties the queue although two snapshots were waiting.
    manager.popSnapshots();
    EXPECT_EQ(input.queuedCount(), 0);
    manager.pollListeners();
    EXPECT_EQ(input.queuedCount(), 1) << "dropped snapshots give their places back";
}

TEST_F(PlayerInputTest, PointerCountChangesAndQueries)
{
    input.pointer = 1;
    manager.sampleStep(true);
    EXPECT_EQ(input.countIncrease(), 1u);
    input.pointer = 0;
    manager.sampleStep(true);
    EXPECT_EQ(input.countDecrease(), 1u);
    EXPECT_TRUE(RInputUtil::isCounterDecreased());

    // These indices must answer false without reading past the player table, even when asked about
    // every button.
    for (int32_t bad : {-1, 8, 100})
        EXPECT_FALSE(RInputUtil::isHeld(bad, 0xFFFFFFFFu)) << bad;
    input.buttons = RInputButton::kX;
    manager.sampleStep(true);
    EXPECT_TRUE(RInputUtil::isHeld(0, RInputButton::kX));
    EXPECT_TRUE(RInputUtil::isTriggered(0, RInputButton::kX));
    EXPECT_TRUE(RInputUtil::isPressedByAnyPlayer(RInputButton::kX));
    // Nothing is registered for player 1, which counts as nothing held.
    EXPECT_FALSE(RInputUtil::isHeld(1, RInputButton::kX));
}

TEST_F(PlayerInputTest, ActivePlayerStaysUntilAnotherHolds)
{
    ScriptedInput second;
    manager.registerPlayer(1, &second);
    // Player 0 is active before anyone has pressed anything.
    EXPECT_EQ(RInputUtil::getActivePlayer(), 0);
    second.buttons = RInputButton::kA;
    manager.sampleStep(true);
    EXPECT_EQ(RInputUtil::getActivePlayer(), 1);
    // Letting go does not hand the role back; it moves only when player 0 holds a button below.
    second.buttons = 0;
    manager.sampleStep(true);
    EXPECT_EQ(RInputUtil::getActivePlayer(), 1) << "player 2 let go";
    input.buttons = RInputButton::kA;
    manager.sampleStep(true);
    EXPECT_EQ(RInputUtil::getActivePlayer(), 0);
}

TEST(DefaultInputTest, PlatformWindowLeavesOnlyPanelSwitches)
{
    FakeKeyState keys;
    StandInDaemon daemon;
    std::vector<std::string> log;
    qx::test::RecordingApp app(log);
    RInputManager manager;
    RDefaultInput input;
    // The input took slot 0 by itself when constructed, so the manager has to exist before it.
    ASSERT_EQ(manager.player(0), &input);
    // Set before setupDevices, which pairs the keyboard only if it is wanted; the count of one
    // below shows that nothing else was paired.
    input.setUseKeyboard(true);
    input.setupDevices();
    ASSERT_EQ(input.getVirtualDevice()->pairCount(), 1u) << "the keyboard";
    // X and the left arrow come from the keyboard and Start from the daemon, so each bit in held()
    // can be traced to its source.
    keys.hold({'X', 0x25});
    daemon.switches = RInputButton::kStart;

    for (bool direct : {true, false}) {
        manager.setDirectMode(direct);
        // The first pass leaves the window open, so it is closed again for the second.
        daemon.emoneyOpen = false;
        manager.sampleStep(true);
        EXPECT_TRUE(input.held() & RInputButton::kAccept) << direct;
        EXPECT_TRUE(input.held() & RInputButton::kLeft) << direct;
        EXPECT_TRUE(input.held() & RInputButton::kStart) << direct;

        // The keys are still down. With the window open the keyboard's bits must vanish and the
        // panel's Start remain, in direct mode and through the devices alike.
        daemon.emoneyOpen = true;
        manager.sampleStep(true);
        EXPECT_EQ(input.held(), RInputButton::kStart) << direct;
    }
}

TEST(MouseDeviceTest, ClickBetweenPollsIsNotSeen)
{
    // Built by hand with its own listener, so the test needs neither a manager nor a main view.
    rs_ptr<DeviceImpl> impl(new DeviceImpl());
    impl->reset(kDeviceMouse);
    impl->mouseListener = rs_ptr<Win32MainWindowInputListener>(new Win32MainWindowInputListener());
    Win32MainWindowInputListener& l = *impl->mouseListener;
    for (bool right : {false, true}) {
        const int32_t index = right ? kMouseRight : kMouseLeft;
        if (right) {
            // Down and up both arrive before the poll, which sees only the state at that moment,
            // so the click leaves no trace.
            l.onRButtonDown({}, 0);
            l.onRButtonUp({}, 0);
        } else {
            l.onLButtonDown({}, 0);
            l.onLButtonUp({}, 0);
        }
        impl->poll();
        EXPECT_FALSE(impl->buttonDown[index]) << right;
        if (right)
            l.onRButtonDown({}, 0);
        else
            l.onLButtonDown({}, 0);
        impl->poll();
        EXPECT_TRUE(impl->buttonPressed[index]) << right;
    }
    l.onMouseMove({10, 20});
    // One wheel notch is 120, so -240 reads as -2. Turning that way also sets the kWheelDown
    // button.
    l.onMouseWheel(0, -240, {});
    impl->poll();
    EXPECT_EQ(impl->axisValue[kMouseAxisX], 10.0f);
    EXPECT_EQ(impl->axisValue[kMouseAxisY], 20.0f);
    EXPECT_EQ(impl->axisValue[kMouseAxisWheel], -2.0f);
    EXPECT_TRUE(impl->buttonDown[kWheelDown]);
    // With no new events the second poll finds nothing to report, so the axis is no longer active.
    impl->poll();
    EXPECT_FALSE(impl->axisActive[kMouseAxisX]) << "the latches were consumed";
}

TEST(InputManagerTest, RegistrationMovesAnInputAndDestructionFreesItsSlots)
{
    RInputManager manager;
    {
        ScriptedInput a;
        manager.registerPlayer(2, &a);
        // An input sits in one slot at most, so this moves it from 2 to 5. Slot 9 is not accepted
        // and leaves it at 5.
        manager.registerPlayer(5, &a);
        manager.registerPlayer(9, &a);
        EXPECT_EQ(manager.player(5), &a);
        a.buttons = RInputButton::kY;
        manager.pollListeners();
        EXPECT_EQ(a.queuedCount(), 1) << "polled once, from its one slot";
    }
    EXPECT_EQ(manager.player(5), nullptr);
    // Must not reach the destroyed input; its destructor has already emptied the slot.
    manager.sampleStep(true);
}

TEST(MouseDeviceTest, DetectionAttachesToTheMainViewAndReleaseDetaches)
{
    RInputManager manager;
    rs_ptr<PhysicalDevice> mouse = createDevice(kDeviceMouse);
    manager.addDevice(mouse);
    EXPECT_FALSE(mouse->impl()->connected) << "no adapter and no main view yet";

    std::vector<std::string> log;
    qx::test::RecordingAdapter adapter(log);
    RGraphicApiAdapter::setAdapter(&adapter);
    WglMainView view;
    WglMainView::setMainView(&view);
    // Detection runs again now that an adapter and a main view exist, and attaches the listener
    // that could not be attached when the device was added.
    manager.detectFirstDevice();
    EXPECT_TRUE(mouse->impl()->connected);
    EXPECT_EQ(mouse->impl()->name, u"Standard Mouse");
    ASSERT_EQ(view.listeners().size(), 1u);
    // Sent through the view's own list, so the press reaches the device only if the attached
    // listener is the one it polls.
    view.listeners().front()->onLButtonDown({}, 0);
    manager.pollListeners();
    EXPECT_TRUE(mouse->impl()->buttonPressed[kMouseLeft]);

    manager.reset();
    // The test holds a reference of its own, so resetting the manager alone would not release the
    // device and detach its listener.
    mouse.reset();
    EXPECT_TRUE(view.listeners().empty()) << "the view keeps no pointer to a released listener";
    // View and adapter are locals of this test; the global pointers to them must not outlive it.
    WglMainView::setMainView(nullptr);
    RGraphicApiAdapter::setAdapter(nullptr);
}
