/*
 * Checks the ways key frames reach scene nodes. An RAnimaPrototype holds named tracks;
 * instantiating it on a scene binds each track to the node of the same name, and the instance then
 * writes a frame into those nodes. RSceneNode plays one instance from a clock counted in ticks,
 * RAnimationAdapter plays one by time in seconds with looping and fading, and RAnimationAdditive
 * stacks three adapters. The tracks mostly come from countingTrack, whose key number shows up as
 * the node's x position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/RAnimationAdapter.h"
#include "engine/scene/RAnimationAdditive.h"
#include "tests/engine/scene/SceneNodeFixture.h"

using namespace RNodeUtil;
using scenetest::buildScene;
using scenetest::countingTrack;
using scenetest::plainNode;
using scenetest::prototypeOf;

namespace {

// Rotations are stored in radians; the tables below are in degrees.
constexpr float kDegree = 3.1415927f / 180.0f;

// The order of the members matters: built is initialised from items. arm() reads the first item,
// so it can't be used once items has been cleared.
struct OneNodeScene {
    std::vector<scenetest::Item> items{{u"arm", plainNode()}};
    scenetest::BuiltScene built = buildScene(items);
    RNode& arm() const { return *items[0].node; }
};

rs_ptr<RAnimationAdapter> boundAdapter(const OneNodeScene& s, uint32_t keys, bool loop)
{
    rs_ptr<RAnimationAdapter> adapter(new RAnimationAdapter);
    adapter->loop = loop;
    // The prototype is a temporary; the adapter's own reference keeps it alive after this call.
    adapter->bind(u"walk", prototypeOf({{u"arm", countingTrack(keys)}}), *s.built.scene);
    return adapter;
}

}

TEST(RSceneClockTest, ThirtyFramesRunSixtyTicksAndWrap)
{
    OneNodeScene s;
    RSceneNode& scene = *s.built.scene;
    scene.attachAnimation(prototypeOf({{u"arm", countingTrack(30)}}));
    ASSERT_TRUE(scene.animaInstance);
    EXPECT_TRUE(scene.isClockFinished()) << "attaching leaves the clock stopped";
    scene.startAnimation();
    EXPECT_FALSE(scene.isAnimationFinished());
    // Two ticks show one key, so tick 59 reaches key 29, the last one. Tick 60 would be key 30 and
    // is clamped to 29.
    for (int tick = 1; tick <= 60; ++tick) {
        scene.updateAnimation();
        ASSERT_EQ(scene.clockTime, float(tick));
        EXPECT_EQ(s.arm().position.x, std::min(float(tick / 2), 29.0f)) << tick;
        EXPECT_EQ(scene.reachedEnd, false);
    }
    // The update after tick 60 wraps to 1 and not to 0, and 1 / 2 shows key 0 again. reachedEnd
    // holds for this one update, clockEnded until the clock is started anew.
    scene.updateAnimation();
    EXPECT_EQ(scene.clockTime, 1.0f);
    EXPECT_TRUE(scene.reachedEnd);
    EXPECT_TRUE(scene.clockEnded);
    EXPECT_EQ(s.arm().position.x, 0.0f);
    scene.updateAnimation();
    EXPECT_FALSE(scene.reachedEnd);
    EXPECT_TRUE(scene.clockEnded) << "sticky until the clock plays again";

    scene.stopAnimation();
    scene.updateAnimation();
    // The previous update had brought the clock to 2; once stopped, a further update leaves it
    // there.
    EXPECT_EQ(scene.clockTime, 2.0f);
    EXPECT_TRUE(scene.isClockFinished());
    EXPECT_TRUE(scene.isAnimationFinished());
}

TEST(RSceneClockTest, ClockWithoutAnimationOrNodes)
{
    OneNodeScene s;
    RSceneNode& scene = *s.built.scene;
    scene.attachAnimation(prototypeOf({{u"leg", countingTrack(30)}}));
    EXPECT_FALSE(scene.animaInstance) << "no track found a node";
    // Starting without an instance doesn't run the clock: the speed stays 0 and the clock counts
    // as ended.
    scene.startAnimation();
    EXPECT_EQ(scene.clockSpeed, 0.0f);
    EXPECT_TRUE(scene.clockEnded);
    EXPECT_TRUE(scene.isClockFinished());
    EXPECT_TRUE(scene.isAnimationFinished());
    // Without an instance the time is returned as given. With one, the same call is clamped to
    // kClockEnd.
    EXPECT_EQ(scene.setClockTime(9000.0f), 9000.0f);

    // A running clock over a table whose nodes are all gone is finished.
    scene.attachAnimation(prototypeOf({{u"arm", countingTrack(30)}}));
    scene.startAnimation();
    EXPECT_FALSE(scene.isAnimationFinished());
    scene.removeAllChildren();
    // The items hold references too, so the node is gone only after both the scene and this list
    // have let go of it.
    s.items.clear();
    EXPECT_TRUE(scene.isAnimationFinished());

    RSceneNode empty;
    EXPECT_TRUE(empty.isAnimationFinished());
    scene.attachAnimation(nullptr);
    EXPECT_FALSE(scene.animaInstance);
}

TEST(RSceneClockTest, ReattachingDetachesTheOldInstance)
{
    OneNodeScene s;
    RSceneNode& scene = *s.built.scene;
    // This reference keeps the first prototype alive. The failing lock() below therefore means
    // that the old instance was detached, not that the prototype had expired.
    const rs_ptr<RAnimaPrototype> first = prototypeOf({{u"arm", countingTrack(30)}});
    scene.attachAnimation(first);
    const rs_ptr<RAnimaPrototype::Anima> old = scene.animaInstance;
    scene.attachAnimation(prototypeOf({{u"arm", countingTrack(5)}}));
    EXPECT_TRUE(old->bindings.empty());
    EXPECT_EQ(old->frameCount, 0u);
    EXPECT_FALSE(old->prototype.lock());
    EXPECT_EQ(scene.animaInstance->frameCount, 5u);
    // A clock past the two-minute range shows the clamped frame.
    EXPECT_EQ(scene.setClockTime(9000.0f), RSceneNode::kClockEnd);
    // The second animation has five keys, so the last one shown is key 4.
    EXPECT_EQ(s.arm().position.x, 4.0f);
}

TEST(RNodeAnimationTest, TracksClampToTheirOwnLastKey)
{
    std::vector<scenetest::Item> items{{u"short", plainNode()}, {u"long", plainNode()}, {u"bare", plainNode()}};
    const scenetest::BuiltScene b = buildScene(items);
    const rs_ptr<RAnimaPrototype> p = prototypeOf(
        {{u"short", countingTrack(10)}, {u"absent", countingTrack(200)}, {u"long", countingTrack(100)},
         {u"bare", countingTrack(0)}});
    const rs_ptr<RAnimaPrototype::Anima> a = p->instantiate(*b.scene);
    ASSERT_TRUE(a);
    // The longest track with a node counts. The track of 200 keys found none and doesn't lengthen
    // the animation.
    EXPECT_EQ(a->frameCount, 100u);
    ASSERT_EQ(a->bindings.size(), 3u);
    // Bindings skip the track without a node, so binding 1 belongs to track 2. The empty track
    // still gets a binding.
    EXPECT_EQ(a->bindings[1].trackIndex, 2u);
    EXPECT_EQ(std::u16string(p->tracks[2].name), u"long");
    // A position no track would write, so that an unwanted write shows.
    items[2].node->setPosition({7, 7, 7});
    a->setFrame(50);
    EXPECT_EQ(items[0].node->position.x, 9.0f);
    EXPECT_EQ(items[1].node->position.x, 50.0f);
    EXPECT_EQ(items[2].node->position, RVector3(7, 7, 7)) << "a track without keys is skipped";
    EXPECT_FLOAT_EQ(a->getFrameRate(), 30.0f);

    RAnimaPrototype unknownMode;
    // An unknown mode makes build fail and leaves the prototype without tracks.
    EXPECT_FALSE(unknownMode.build({{u"x", countingTrack(1)}}, 9));
    EXPECT_EQ(unknownMode.trackCount(), 0u);
}

TEST(RNodeAnimationTest, KeysAreWrittenOnlyWhenTheyChange)
{
    RNode node;
    RAnimaOfNode::Key key{RVector3(1, 2, 3), RVector3(0, 1, 0), RVector3(1, 1, 1)};
    RAnimaPrototype::Anima::applyKey(key, node);
    EXPECT_TRUE(node.flags & RNode::kFlagDirty);
    EXPECT_EQ(node.position, key.position);
    // Cleared by hand, so the flag can be set again only by a new write. Applying the same key, or
    // blending towards a pose already reached, must not cause one.
    node.flags &= ~RNode::kFlagDirty;
    RAnimaPrototype::Anima::applyKey(key, node);
    RAnimaPrototype::Anima::blendKey(key, false, 0.5f, node);
    EXPECT_FALSE(node.flags & RNode::kFlagDirty);
}

TEST(RNodeAnimationTest, BlendTurnsTheShorterWay)
{
    struct Case {
        float from, to, a, snapTo;
        bool snap;
        float expected;
    };
    // The angle difference is brought into the half turn around 0 and the result is not
    // normalised: 170 to -170 is a step of +20, giving 190, or 180 at half weight. From 10 to 350
    // the step is -20, so half of it ends at 0. An exact half turn goes the negative way.
    const Case cases[] = {
        {170, -170, 1.0f, 0, false, 190},
        {170, -170, 0.5f, 0, false, 180},
        {-170, 170, 1.0f, 0, false, -190},
        {10, 350, 0.5f, 0, false, 0},
        {0, 180, 1.0f, 0, false, -180},
        {170, -170, 0.5f, 0, true, -170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " by " << c.a);
        RNode node;
        node.setRotation({0, c.from * kDegree, 0});
        node.setPosition({0, 0, 0});
        const RAnimaOfNode::Key key{RVector3(10, 0, 0), RVector3(0, c.to * kDegree, 0), RVector3(3, 3, 3)};
        RAnimaPrototype::Anima::blendKey(key, c.snap, c.a, node);
        EXPECT_NEAR(node.rotation.y, c.expected * kDegree, 1e-5f);
        // Position and scale are blended in the snapping case as well: snap makes just the
        // rotation jump to the key.
        EXPECT_FLOAT_EQ(node.position.x, 10.0f * c.a);
        EXPECT_FLOAT_EQ(node.scale.x, 1.0f + 2.0f * c.a);
    }
}

TEST(RAnimationAdapterTest, LoopingWrapsOnTheUpdateAfterTheEnd)
{
    OneNodeScene s;
    const rs_ptr<RAnimationAdapter> a = boundAdapter(s, 30, true);
    for (int i = 0; i < 60; ++i)
        a->update();
    // Each update adds 1/60 second. Sixty rounded additions stop just short of the length of 1
    // second, so the end is not reached until the next update.
    EXPECT_FLOAT_EQ(a->time, 0.9999997f);
    EXPECT_FALSE(a->atEnd);
    a->update();
    EXPECT_TRUE(a->atEnd);
    EXPECT_TRUE(a->passedEnd);
    EXPECT_TRUE(a->wrapped);
    EXPECT_NEAR(a->time, 0.0166664f, 1e-6f);
    // The time has already wrapped, but this update still shows the last key; the first one
    // follows later.
    EXPECT_EQ(s.arm().position.x, 29.0f);
    a->update();
    EXPECT_FALSE(a->atEnd);
    EXPECT_FALSE(a->passedEnd);
    EXPECT_TRUE(a->wrapped) << "kept until the next end";
}

TEST(RAnimationAdapterTest, OneShotClampsAtTheEnd)
{
    OneNodeScene s;
    const rs_ptr<RAnimationAdapter> a = boundAdapter(s, 30, false);
    for (int i = 0; i < 61; ++i)
        a->update();
    EXPECT_EQ(a->time, 1.0f);
    EXPECT_TRUE(a->atEnd);
    EXPECT_TRUE(a->passedEnd);
    EXPECT_FALSE(a->wrapped);
    EXPECT_EQ(s.arm().position.x, 29.0f);
    // A one-shot stays at its end and reports passedEnd again on each further update, unlike the
    // loop, which clears it.
    for (int i = 0; i < 3; ++i) {
        a->update();
        EXPECT_EQ(a->time, 1.0f);
        EXPECT_TRUE(a->passedEnd);
        EXPECT_EQ(s.arm().position.x, 29.0f);
    }
    // The frame number comes from the time, 1 second at 30 keys a second, and is not clamped to
    // key 29.
    EXPECT_FLOAT_EQ(a->getCurrentFrame(), 30.0f);
    EXPECT_EQ(a->getFrameCount(), 30.0f);

    // Backwards from the start: a one-shot stops at 0, a loop comes round.
    a->speed = -1.0f;
    a->time = 0.0f;
    // The step to -1/60 is clamped to 0 and counts as an end, since the time runs backwards.
    a->update();
    EXPECT_EQ(a->time, 0.0f);
    EXPECT_TRUE(a->atEnd);
    a->loop = true;
    a->update();
    // From 0 the step back comes round to the length of 1 second less 1/60.
    EXPECT_NEAR(a->time, 1.0f - 1.0f / 60.0f, 1e-6f);
    EXPECT_TRUE(a->wrapped);
}

TEST(RAnimationAdapterTest, SetTimeByPosition)
{
    struct Case {
        float position;
        bool loop;
        float speed;
        float expected;
        bool atEnd;
    };
    // Sixty keys last 2 seconds and the position is a fraction of that. 1.5 is 3 seconds: 1 when
    // looping, clamped to 2 otherwise. A position of exactly 1 stays at the end and doesn't wrap
    // to 0. -0.25 is -0.5 seconds, which a loop turns into 1.5.
    const Case cases[] = {
        {0.5f, true, 1, 1.0f, false}, {1.5f, true, 1, 1.0f, true}, {1.5f, false, 1, 2.0f, true},
        {1.0f, true, 1, 2.0f, true},  {-0.25f, true, -1, 1.5f, true}, {-0.25f, false, -1, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << (c.loop ? " looping" : " once"));
        OneNodeScene s;
        const rs_ptr<RAnimationAdapter> a = boundAdapter(s, 60, c.loop);
        a->speed = c.speed;
        a->setTime(c.position);
        EXPECT_FLOAT_EQ(a->time, c.expected);
        EXPECT_EQ(a->atEnd, c.atEnd);
        EXPECT_FALSE(a->passedEnd);
        EXPECT_EQ(s.arm().position.x, 0.0f) << "shown by the next update only";
    }
}

TEST(RAnimationAdapterTest, CrossFadeWeights)
{
    OneNodeScene s;
    const rs_ptr<RAnimationAdapter> a = boundAdapter(s, 30, true);
    // With the same value in all 30 keys the target stays fixed, whichever frame is current, and
    // the movement comes from the fade alone.
    a->prototype->tracks[0].track->keys.assign(30, {RVector3(10, 0, 0), RVector3(), RVector3(1, 1, 1)});
    s.arm().setPosition({0, 0, 0});
    // The fade is counted in updates.
    a->fadeTotal = a->fadeRemaining = 10;
    float expectedX = 0.0f;
    for (int i = 1; i <= 10; ++i) {
        a->update();
        const float weight = float(10 - i) / 10.0f;
        EXPECT_FLOAT_EQ(a->instance->weight, weight) << i;
        // The weight is the share of the pose already on the node. The first update leaves 0.9 and
        // moves a tenth of the way, to 1; the second leaves 0.8 and moves a fifth of the remaining
        // 9, to 2.8. At 0 the key is taken as it is.
        expectedX = weight > 0.0f ? expectedX + (10.0f - expectedX) * (1.0f - weight) : 10.0f;
        EXPECT_FLOAT_EQ(s.arm().position.x, expectedX) << i;
    }
    // One update past the fade: the weight must stay at 0 and not turn negative.
    a->update();
    EXPECT_EQ(a->instance->weight, 0.0f);
}

TEST(RAnimationAdapterTest, UnboundAndZeroLength)
{
    RAnimationAdapter unbound;
    EXPECT_EQ(unbound.getFrameCount(), -1.0f);
    EXPECT_EQ(unbound.getCurrentFrame(), 0.0f);
    unbound.update();
    unbound.setTime(0.5f);
    EXPECT_EQ(unbound.time, 0.0f);

    OneNodeScene s;
    const rs_ptr<RAnimationAdapter> nothing(new RAnimationAdapter);
    // No track finds a node, so there is no instance, yet the name is kept.
    nothing->bind(u"none", prototypeOf({{u"leg", countingTrack(3)}}), *s.built.scene);
    EXPECT_FALSE(nothing->instance);
    EXPECT_EQ(nothing->aliasName, u"none");

    // Every bound track is empty: the time holds at 0 in both directions.
    for (const float speed : {1.0f, -1.0f}) {
        const rs_ptr<RAnimationAdapter> a = boundAdapter(s, 0, true);
        a->speed = speed;
        // Unlike above, the track did find its node, so an instance exists, but its length is 0.
        // Any fraction of it is 0 as well.
        ASSERT_TRUE(a->instance);
        a->update();
        a->update();
        EXPECT_EQ(a->time, 0.0f);
        EXPECT_TRUE(a->atEnd);
        EXPECT_EQ(a->getCurrentFrame(), 0.0f);
        a->setTime(0.5f);
        EXPECT_EQ(a->time, 0.0f);
    }
}

TEST(RAnimationAdapterTest, FarOutTimesComeBackIntoRange)
{
    struct Case {
        float time;
        float speed;
    };
    // At 1e30 a float no longer changes when 1 is subtracted, so wrapping by repeated subtraction
    // would never end. A remainder of infinity is NaN, which the comparisons below would reject.
    const Case cases[] = {{1e30f, 1}, {INFINITY, 1}, {-1e30f, -1}, {-INFINITY, -1}, {1e6f, 1}, {130.25f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        OneNodeScene s;
        const rs_ptr<RAnimationAdapter> a = boundAdapter(s, 30, true);
        a->speed = c.speed;
        a->time = c.time;
        a->update();
        EXPECT_GE(a->time, 0.0f);
        EXPECT_LE(a->time, 1.0f);
        a->time = c.time;
        // Here the value is passed as a position, a fraction of the length, and replaces the time
        // set just before.
        a->setTime(c.time);
        EXPECT_GE(a->time, 0.0f);
        EXPECT_LE(a->time, 1.0f);
    }
    // A time set below 0 by its owner shows the first key.
    OneNodeScene s;
    const rs_ptr<RAnimationAdapter> a = boundAdapter(s, 30, true);
    s.arm().setPosition({5, 5, 5});
    a->time = -3.0f;
    a->update();
    EXPECT_EQ(s.arm().position.x, 0.0f);
}

TEST(RAnimationAdditiveTest, HigherLayersOverrideAndReleasedLayersAreSkipped)
{
    std::vector<scenetest::Item> items{{u"shared", plainNode()}, {u"low", plainNode()}, {u"mid", plainNode()}};
    const scenetest::BuiltScene b = buildScene(items);
    // Builds a layer with one key per track, so a layer lasts 1/30 second and moves its nodes to
    // x.
    auto layer = [&](std::vector<std::u16string> names, float x) {
        std::vector<std::pair<std::u16string, rs_ptr<RAnimaOfNode>>> tracks;
        for (const std::u16string& name : names) {
            rs_ptr<RAnimaOfNode> t(new RAnimaOfNode);
            t->keys.push_back({RVector3(x, 0, 0), RVector3(), RVector3(1, 1, 1)});
            tracks.push_back({name, t});
        }
        rs_ptr<RAnimationAdapter> a(new RAnimationAdapter);
        a->bind(u"layer", prototypeOf(tracks), *b.scene);
        return a;
    };
    const rs_ptr<RAnimationAdapter> l0 = layer({u"shared", u"low"}, 1);
    rs_ptr<RAnimationAdapter> l1 = layer({u"shared", u"mid"}, 2);
    const rs_ptr<RAnimationAdapter> l2 = layer({u"shared"}, 3);
    RAnimationAdditive set;
    set.setAdapter0(l0);
    set.setAdapter1(l1);
    set.setAdapter2(l2);
    EXPECT_EQ(set.getAdapter1(), l1);
    set.update();
    // The three layers write to the shared node in turn and the highest comes last, so 3 remains.
    // The other two nodes are each bound by one layer and show its value.
    EXPECT_EQ(items[0].node->position.x, 3.0f);
    EXPECT_EQ(items[1].node->position.x, 1.0f);
    EXPECT_EQ(items[2].node->position.x, 2.0f);

    set.setAdapter1Time(0.5f);
    EXPECT_FLOAT_EQ(l1->time, 0.5f / 30.0f);
    items[2].node->setPosition({0, 0, 0});
    // The set doesn't keep its adapters alive: dropping the last reference empties the slot, and
    // calls for that layer then do nothing.
    l1 = nullptr;
    EXPECT_FALSE(set.getAdapter1());
    set.setAdapter1Time(0.5f);
    set.update();
    EXPECT_EQ(items[0].node->position.x, 3.0f);
    EXPECT_EQ(items[2].node->position.x, 0.0f);
    EXPECT_GT(l0->time, 0.0f);
    EXPECT_GT(l2->time, 0.0f);
    set.setAdapter2(nullptr);
    set.update();
    // With the two upper layers gone, the lowest one shows through.
    EXPECT_EQ(items[0].node->position.x, 1.0f);
}
