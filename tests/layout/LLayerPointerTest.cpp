/*
 * Drives the layers' pointer dispatch with scripted pointer states and compares the lines that the
 * hooks write to one shared log. A test queues a state on the fixture's pointer and calls
 * LLayer::dispatchPointer, which uses up one queued state. The dispatch is static and remembers a
 * position between calls, so the fixture resets it before the test body runs. The expected logs
 * fix the order of the hooks and which layers hear them.
 */
#include <gtest/gtest.h>

#include "tests/layout/RecordingLayer.h"
#include "tests/support/ScriptedPointer.h"

namespace {

using Log = std::vector<std::string>;

rs_ptr<RecordingLayer> enabledLayer(Log& log, const char* name, uint16_t view, int32_t priority, float x, float y,
                                    float w, float h)
{
    rs_ptr<RecordingLayer> layer = new RecordingLayer(view, priority, &log, name);
    layer->pointerEnabled = true;
    layer->setPosition(x, y);
    layer->hitWidth = w;
    layer->hitHeight = h;
    // setPosition runs a hook that logs as well, so its line is dropped here. Lines of layers made
    // earlier go with it.
    log.clear();
    return layer;
}

class LLayerPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start from the saved position of no pointer.
        pointer.absent();
        // No layer of this test exists yet, so this only replaces a position left by an earlier
        // test with (-1, -1).
        LLayer::dispatchPointer();
    }

    qx::test::ScriptedPointer pointer;
    Log log;
};

TEST_F(LLayerPointerTest, NoEnabledLayerRunsNoHookAndOnlySavesThePosition)
{
    rs_ptr<RecordingLayer> idle = new RecordingLayer(0, 0, &log, "idle");
    idle->hitWidth = idle->hitHeight = 100.0f;
    pointer.press(10, 10);
    LLayer::dispatchPointer();
    EXPECT_TRUE(log.empty());
    // No device now: the saved position (10, 10) is tested.
    rs_ptr<RecordingLayer> a = enabledLayer(log, "a", 0, 0, 0, 0, 20, 20);
    pointer.absent();
    LLayer::dispatchPointer();
    EXPECT_EQ(log, (Log{"a enter 10 10", "a move in 10 10"}));
    // That dispatch saved (-1, -1).
    log.clear();
    pointer.absent();
    LLayer::dispatchPointer();
    EXPECT_EQ(log, (Log{"a leave -1 -1"}));
}

TEST_F(LLayerPointerTest, HiddenEnabledLayerGetsEnterMoveAndLeave)
{
    rs_ptr<RecordingLayer> a = enabledLayer(log, "a", 0, 0, 10, 10, 10, 10);
    // Neither the visible flag nor an empty view mask takes a layer out of the dispatch;
    // pointerEnabled alone decides here.
    a->setVisible(false);
    a->viewMask = 0;
    pointer.at(15, 15);
    pointer.at(16, 15);
    pointer.at(30, 30);
    for (int i = 0; i < 3; ++i)
        LLayer::dispatchPointer();
    // Entering gives enter and move in the same dispatch, while leaving gives leave without a
    // move: (30, 30) is outside the rectangle from 10 to 20.
    EXPECT_EQ(log, (Log{"a enter 15 15", "a move in 15 15", "a move in 16 15", "a leave 30 30"}));
}

TEST_F(LLayerPointerTest, PressGoesToTheLowerPriorityFirstAndStopsAtTrue)
{
    rs_ptr<RecordingLayer> high = enabledLayer(log, "high", 0, 5, 0, 0, 50, 50);
    rs_ptr<RecordingLayer> low = enabledLayer(log, "low", 0, 1, 0, 0, 50, 50);
    pointer.press(5, 5, 3);
    LLayer::dispatchPointer();
    // Enter and move run for both layers before the first down, so the button hooks are a second
    // pass over the same order.
    EXPECT_EQ(log, (Log{"low enter 5 5", "low move in 5 5", "high enter 5 5", "high move in 5 5", "low down in 5 5 b3",
                        "high down in 5 5 b3"}));
    log.clear();
    low->consume = true;
    pointer.release(5, 5);
    LLayer::dispatchPointer();
    // A true result ends only the button pass: high still hears the move but not the release.
    EXPECT_EQ(log, (Log{"low move in 5 5", "high move in 5 5", "low up in 5 5 b1"}));
    log.clear();
    pointer.wheel(5, 5, -1.0f);
    LLayer::dispatchPointer();
    EXPECT_EQ(log, (Log{"low move in 5 5", "high move in 5 5", "low wheel in 5 5 -1"}));
}

TEST_F(LLayerPointerTest, HigherViewIdComesFirstAndCaptureHearsOutside)
{
    rs_ptr<RecordingLayer> view0 = enabledLayer(log, "v0", 0, 0, 0, 0, 10, 10);
    rs_ptr<RecordingLayer> view2 = enabledLayer(log, "v2", 2, 9, 0, 0, 10, 10);
    view0->pointerCapture = true;
    pointer.press(50, 50);
    LLayer::dispatchPointer();
    // Without capture v2 stays silent at (50, 50); v0 hears the move and the press marked "out",
    // with no enter.
    EXPECT_EQ(log, (Log{"v0 move out 50 50", "v0 down out 50 50 b1"}));
    log.clear();
    pointer.press(1, 1);
    LLayer::dispatchPointer();
    EXPECT_EQ(log, (Log{"v2 enter 1 1", "v2 move in 1 1", "v0 enter 1 1", "v0 move in 1 1", "v2 down in 1 1 b1",
                        "v0 down in 1 1 b1"}));
}

// The order is kept between dispatches: a changed priority or pointer
// switch, and a layer that joins, each reorder the next dispatch.
TEST_F(LLayerPointerTest, OrderFollowsChangesBetweenDispatches)
{
    rs_ptr<RecordingLayer> a = enabledLayer(log, "a", 0, 1, 0, 0, 50, 50);
    rs_ptr<RecordingLayer> b = enabledLayer(log, "b", 0, 2, 0, 0, 50, 50);
    a->consume = b->consume = true;
    // Gives the first layer in the order: every enabled layer consumes, so the down pass ends
    // there and its line is the last one logged. At least one enabled layer must lie under (5, 5),
    // or back() would read an empty log.
    const auto firstDown = [&] {
        log.clear();
        pointer.press(5, 5);
        LLayer::dispatchPointer();
        return log.back();
    };
    EXPECT_EQ(firstDown(), "a down in 5 5 b1");
    b->setPriority(0);
    EXPECT_EQ(firstDown(), "b down in 5 5 b1");
    a->setPriority(-1);
    EXPECT_EQ(firstDown(), "a down in 5 5 b1");
    a->pointerEnabled = false;
    EXPECT_EQ(firstDown(), "b down in 5 5 b1");
    // View 3 outranks view 0 before priorities are compared, so c's 9 still beats b's 0.
    rs_ptr<RecordingLayer> c = enabledLayer(log, "c", 3, 9, 0, 0, 50, 50);
    c->consume = true;
    EXPECT_EQ(firstDown(), "c down in 5 5 b1");
    c = nullptr;
    EXPECT_EQ(firstDown(), "b down in 5 5 b1");
}

TEST_F(LLayerPointerTest, HitRectangleFollowsScaleAndCentring)
{
    rs_ptr<RecordingLayer> a = enabledLayer(log, "a", 0, 0, 100, 100, 100, 100);
    a->setScale(2.0f, 0.5f);
    pointer.at(0, 0);
    LLayer::dispatchPointer();
    // The rectangle is worked out during a dispatch: width 100 * 2 = 200, height 100 * 0.5 = 50.
    EXPECT_EQ(a->hitRight - a->hitLeft, 200.0f);
    EXPECT_EQ(a->hitBottom - a->hitTop, 50.0f);
    EXPECT_EQ(a->hitLeft, 100.0f);
    a->hitCentred = true;
    pointer.at(0, 0);
    LLayer::dispatchPointer();
    // Centring moves the corner back by half the scaled size: 100 - 200 / 2 = 0 and 100 - 50 / 2 =
    // 75.
    EXPECT_EQ(a->hitLeft, 0.0f);
    EXPECT_EQ(a->hitTop, 75.0f);
}

TEST_F(LLayerPointerTest, HookDestroyingALayerIsSafe)
{
    rs_ptr<RecordingLayer> first = enabledLayer(log, "first", 0, 0, 0, 0, 10, 10);
    rs_ptr<RecordingLayer> second = enabledLayer(log, "second", 0, 1, 0, 0, 10, 10);
    // Drops the test's reference to second in the middle of the dispatch. Second still hears its
    // down, so the dispatch has to hold its own reference, and the final count of 1 shows that it
    // lets go afterwards.
    first->onDown = [&] { second = nullptr; };
    pointer.press(5, 5);
    LLayer::dispatchPointer();
    EXPECT_EQ(log.back(), "second down in 5 5 b1");
    EXPECT_EQ(LLayer::count(), 1);
}

} // namespace
