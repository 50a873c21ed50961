/*
 * Checks the pools, the lists and the timing of the world's effects with packages written to the
 * test root. A test calls load first, which fills the loader and sets up the manager from it;
 * spawn then takes an effect from its kind's pool into the active list, and steps advance it until
 * it ends and counts as free again. Effects end by themselves, by a release that may fade them
 * out, or by a stop. The last test drives them through a link, which starts, moves and lets go of
 * its effect for its user.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/scene/RNode.h"
#include "game/app/EffectLoader.h"
#include "game/play/CTovEffectManager.h"
#include "game/play/TovEffectLink.h"
#include "game/play/TovMathUtil.h"
#include "layout/LNodeBehavior.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/model/EffectRscnWriter.h"

namespace {

// Every effect package but those a test leaves out, loaded into one loader,
// and a manager over a world root.
class CTovEffectManagerTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        std::vector<std::u16string> paths;
        // Slot 0 is left out here and in load; a spawn of kind 0 is expected to give null.
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind)
            paths.push_back(EffectLoader::effectTable()[size_t(kind)].path);
        ASSERT_TRUE(EffectRscnWriter::writeAll(root(), paths));
    }
    // The order matters: the effects go while the loader they were set up from still exists, and
    // the loader goes before the base class takes down the test root.
    void TearDown() override
    {
        m_effects.clear();
        LNodeBehavior::deleteAll();
        m_loader = nullptr;
        FsTestRoot::TearDown();
    }

    void load(const std::vector<int32_t>& skipped = {})
    {
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind) {
            if (std::find(skipped.begin(), skipped.end(), kind) == skipped.end())
                m_loader->startLoad(kind);
        }
        // Loading goes on while this thread waits, so it polls until all is done. The limit of ten
        // seconds turns a stuck load into a failed check instead of a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_loader->isPreloadDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(m_loader->isPreloadDone());
        ASSERT_EQ(m_effects.setup(m_root.get(), m_loader.get()), 1);
    }

    // One step of the application's node behaviours and the world's effects.
    void step(int32_t count = 1)
    {
        // The step counts in the tests are counted in these pairs, node behaviours first and the
        // manager second.
        for (int32_t k = 0; k < count; ++k) {
            LNodeBehavior::stepAll();
            m_effects.update();
        }
    }

    // Compares addresses only and reads nothing from the effect asked about, so it may be called
    // for one that has ended.
    bool isActive(const CTovEffect* effect) const
    {
        for (const CTovEffect* e = m_effects.activeEffects(); e; e = e->next) {
            if (e == effect)
                return true;
        }
        return false;
    }

    rs_ptr<EffectLoader> m_loader = new EffectLoader();
    rs_ptr<RNode> m_root = new RNode();
    CTovEffectManager m_effects;
    RVector3 m_position{1.0f, 2.0f, 0.0f};
};

TEST_F(CTovEffectManagerTest, PoolsFollowTheTableAndRefuseBeyondThem)
{
    load();
    for (int32_t kind = 0; kind < CTovEffectManager::kKindCount; ++kind) {
        EXPECT_EQ(m_effects.poolSize(kind), EffectLoader::effectTable()[size_t(kind)].copies) << kind;
        EXPECT_EQ(m_effects.freeCount(kind), m_effects.poolSize(kind)) << kind;
    }
    // The pool of kind 1 holds four, so the fifth spawn is refused and leaves the four playing.
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NE(m_effects.spawn(1, m_position, false, 1.0f), nullptr) << k;
    EXPECT_EQ(m_effects.spawn(1, m_position, false, 1.0f), nullptr);
    for (int32_t kind : {0, 51, -1, 1000})
        EXPECT_EQ(m_effects.spawn(kind, m_position, false, 1.0f), nullptr) << kind;
    EXPECT_EQ(m_effects.activeCount(1), 4);
    // Kind 1 lives 60 frames: its node leaves the root and the effect its list.
    step(62);
    EXPECT_EQ(m_effects.activeCount(1), 0);
    EXPECT_EQ(m_effects.freeCount(1), 4);
    EXPECT_EQ(m_root->getChildCount(), 0);
}

TEST_F(CTovEffectManagerTest, RandomSpawnsAndEndsKeepEveryEffectInOneList)
{
    load();
    TovMathUtil::seedPlayRandom();
    std::vector<CTovEffect*> playing;
    for (int32_t round = 0; round < 600; ++round) {
        // One random number serves all choices of the round: the remainder gives the kind, bit 8
        // the flag, the bits from 9 whether to end an effect, from 12 which one, bit 16 release or
        // stop, and from 17 the way of release, 0 to 2.
        const uint32_t r = TovMathUtil::randU32();
        const int32_t kind = int32_t(r % CTovEffectManager::kKindCount);
        if (CTovEffect* effect = m_effects.spawn(kind, m_position, (r >> 8) & 1, 1.0f))
            playing.push_back(effect);
        if (!playing.empty() && (r >> 9) % 3 == 0) {
            CTovEffect* effect = playing[(r >> 12) % playing.size()];
            if ((r >> 16) & 1)
                effect->release(int32_t((r >> 17) % 3));
            else
                effect->stop();
        }
        step();
        // Ended effects are dropped at once, so a later round never releases or stops one that is
        // back in its pool.
        std::erase_if(playing, [this](CTovEffect* e) { return !isActive(e); });
        // An effect that was lost, or counted as both free and active, would break this sum for
        // its kind.
        for (int32_t k = 0; k < CTovEffectManager::kKindCount; ++k)
            ASSERT_EQ(m_effects.freeCount(k) + m_effects.activeCount(k), m_effects.poolSize(k)) << k << " " << round;
    }
}

TEST_F(CTovEffectManagerTest, LoopsAndTracksEndOnlyWhenAsked)
{
    load();
    // Kind 20 follows until its user stops it.
    CTovEffect* track = m_effects.spawn(20, m_position, false, 1.0f);
    ASSERT_NE(track, nullptr);
    step(200);
    EXPECT_TRUE(isActive(track));
    EXPECT_EQ(track->localTransform()[12], 1.0f);
    track->stop();
    step();
    EXPECT_FALSE(isActive(track));

    struct Case {
        int32_t how;
        int32_t stepsLeft;
    };
    // Release 1 lets the dust run 30 more steps, release 0 only one.
    for (const Case c : {Case{1, 30}, Case{0, 1}}) {
        SCOPED_TRACE(c.how);
        CTovEffect* dust = m_effects.spawn(4, m_position, false, 2.0f);
        ASSERT_NE(dust, nullptr);
        step(100);
        ASSERT_TRUE(isActive(dust));
        EXPECT_FLOAT_EQ(dust->node()->position.y, 2.0f - 0.75f);
        // The position is changed after the spawn and the node still follows, so the effect reads
        // the caller's vector on every step. That vector has to live as long as the effect does.
        m_position.x += 1.0f;
        step();
        EXPECT_FLOAT_EQ(dust->node()->position.x, m_position.x);
        EXPECT_EQ(dust->release(c.how), 1);
        // Goes to one step before the end, 29 steps or none, so that the next single step has to
        // be the last.
        step(c.stepsLeft - 1);
        EXPECT_TRUE(isActive(dust));
        step();
        EXPECT_FALSE(isActive(dust));
    }
}

TEST_F(CTovEffectManagerTest, StarsFadeInOverFifteenStepsAndOutOverEight)
{
    load();
    CTovEffect* stars = m_effects.spawn(10, m_position, true, 1.0f);
    ASSERT_NE(stars, nullptr);
    step(14);
    EXPECT_LT(stars->fade(), 1.0f);
    step();
    EXPECT_EQ(stars->fade(), 1.0f);
    // Fifteen steps at 10 each.
    EXPECT_FLOAT_EQ(stars->spin(), 150.0f);
    EXPECT_FLOAT_EQ(stars->node()->scale.x, 2.0f);
    step(20);
    EXPECT_EQ(stars->fade(), 1.0f);
    stars->release(0);
    // Eight steps bring the fade from 1 to 0, but the stars stay active at 0 and leave the list
    // one step later.
    step(8);
    ASSERT_TRUE(isActive(stars));
    EXPECT_EQ(stars->fade(), 0.0f);
    step();
    EXPECT_FALSE(isActive(stars));
}

TEST_F(CTovEffectManagerTest, KindThirtyOneWithoutItsSceneIsRefused)
{
    load({31});
    EXPECT_EQ(m_effects.spawn(31, m_position, false, 1.0f), nullptr);
    // The refused spawn must not use up the single copy in the pool.
    EXPECT_EQ(m_effects.freeCount(31), 1);
}

TEST_F(CTovEffectManagerTest, AHitCountsItsDelayThenItsSteps)
{
    load();
    TovEffectHit hit;
    hit.enabled = 1;
    hit.delay = 3;
    hit.steps = 5;
    CTovEffect* shot = m_effects.spawn(21, m_position, false, 1.0f, hit);
    ASSERT_NE(shot, nullptr);
    // The delay of 3 runs out first and leaves the 5 steps whole. Four more steps keep the hit
    // enabled and the fifth ends it, 3 + 5 = 8 in all.
    step(3);
    EXPECT_EQ(shot->hit().delay, 0);
    EXPECT_EQ(shot->hit().steps, 5);
    step(4);
    EXPECT_EQ(shot->hit().enabled, 1);
    step();
    EXPECT_EQ(shot->hit().enabled, 0);
}

TEST_F(CTovEffectManagerTest, TheStarsLinkStartsOnceReleasesAndStops)
{
    load();
    TovEffectLink link(&m_effects, true);
    link.position = m_position;
    EXPECT_EQ(link.start(), 1);
    const CTovEffect* stars = link.current();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(link.soundState(), 1);
    // Starting again while the stars play succeeds but keeps the same effect; no second one is
    // spawned.
    EXPECT_EQ(link.start(), 1);
    EXPECT_EQ(link.current(), stars);
    EXPECT_EQ(m_effects.activeCount(10), 1);
    // The stars follow the link's own position, so the link has to outlive an effect that still
    // follows it.
    link.position.x = 5.0f;
    step(15);
    EXPECT_FLOAT_EQ(stars->node()->position.x, 5.0f);

    // The link lets go at once, but the released stars fade out on their own over the next steps.
    link.release();
    EXPECT_EQ(link.current(), nullptr);
    EXPECT_EQ(link.soundState(), -1);
    step(3);
    EXPECT_TRUE(isActive(stars));
    // A second start plays new stars while the first fade.
    EXPECT_EQ(link.start(), 1);
    EXPECT_EQ(m_effects.activeCount(10), 2);
    // Cut from the body, the stars end at the next step.
    link.stop();
    EXPECT_EQ(link.start(), 0);
    // The first stars have had 3 steps since their release, and 6 more make 9: eight to fade and
    // one to leave the list.
    step(6);
    EXPECT_EQ(m_effects.activeCount(10), 0);
}

}
