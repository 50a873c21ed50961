/*
 * Checks the effects that hang on the heroine: dust from running and landing, the sparkle of a
 * buff, the cotton of a hover, the stars over her head, and shots that hurt her or end her buff.
 * Her side and the effects' side are driven apart: a test changes her fields and calls update or a
 * single update method, while stepEffects moves the effects on and runs their hit tests. Results
 * are read from the count of active effects per kind, her state and the health gauge in m_play.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/scene/RNode.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"
#include "game/app/EffectLoader.h"
#include "game/play/CTovEffect.h"
#include "game/play/CTovEffectManager.h"
#include "layout/LNodeBehavior.h"
#include "tests/game/play/HeroineTest.h"
#include "tests/support/GlTestContext.h"
#include "tools/model/EffectRscnWriter.h"

namespace {

using qx::test::floorMap;
using qx::test::kFeet;

// The heroine standing on the floor at x 0 in a world whose effect pools
// are loaded from every effect package.
class CTovPlayerFrameEffectsTest : public qx::test::HeroineTest {
protected:
    void SetUp() override
    {
        HeroineTest::SetUp();
        std::vector<std::u16string> paths;
        // Kinds start at 1 here; 0 is left out and stands for no dust in the landing test.
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind)
            paths.push_back(EffectLoader::effectTable()[size_t(kind)].path);
        ASSERT_TRUE(EffectRscnWriter::writeAll(root(), paths));
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind)
            m_loader->startLoad(kind);
        // Loading goes on in the background, so it is polled; after ten seconds the loop gives up
        // and the assert below fails instead of the test hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_loader->isPreloadDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(m_loader->isPreloadDone());
        ASSERT_EQ(effects().setup(m_root.get(), m_loader.get()), 1);
        load(floorMap());
        standAt(0.0f);
    }
    void TearDown() override
    {
        // She goes first, while the world still holds the effects that her runDust and dizzy
        // members refer to; the loader goes last.
        m_player.reset();
        effects().clear();
        LNodeBehavior::deleteAll();
        HeroineTest::TearDown();
        m_loader = nullptr;
    }

    CTovEffectManager& effects() { return m_world->effects(); }

    // One step of the node behaviours and the world's effects.
    void stepEffects(int32_t count = 1)
    {
        for (int32_t k = 0; k < count; ++k) {
            // The behaviours go first, so the manager's update sees this step's nodes.
            LNodeBehavior::stepAll();
            effects().update();
        }
    }

    rs_ptr<EffectLoader> m_loader = new EffectLoader();
    rs_ptr<RNode> m_root = new RNode();
    RVector3 m_at;
};

TEST_F(CTovPlayerFrameEffectsTest, RunDustOnlyAboveASpeedOnDryGround)
{
    CTovPlayer& p = *m_player;
    // The dust needs a speed, in either direction, above a limit that lies between 0.16 and 0.17.
    // Water stops it, and so does ground code 0xD000, but not 0xC000.
    struct Case {
        float speedX;
        uint8_t water;
        uint16_t code;
        bool dust;
    } cases[] = {{0.17f, 0, 0, true},      {-0.2f, 0, 0, true},      {0.16f, 0, 0, false},
                 {0.3f, 1, 0, false},      {0.3f, 0, 0xD000, false}, {0.3f, 0, 0xC000, true}};
    for (const Case& c : cases) {
        p.speedX = c.speedX;
        p.underWater = c.water;
        p.groundCode = c.code;
        p.updateRunDust();
        EXPECT_EQ(p.runDust.playing(), c.dust) << c.speedX << " " << c.code;
        EXPECT_EQ(effects().activeCount(4), c.dust ? 1 : 0) << c.speedX;
        // Stopped dust fades out over 30 steps before the next case.
        p.speedX = 0.0f;
        p.updateRunDust();
        EXPECT_EQ(p.runDustState, c.dust ? 1u : 0u);
        // One step more than the fade, so that the next case counts from zero. runDustState is
        // then put back by hand, as it stays 1 after the dust has stopped.
        stepEffects(31);
        EXPECT_EQ(effects().activeCount(4), 0);
        p.runDustState = 0;
    }
    p.speedX = 0.2f;
    // A speed of 0.2 is enough for dust, so it is the ladder flag that holds it back.
    p.state |= CTovPlayer::kLadder;
    p.updateRunDust();
    EXPECT_FALSE(p.runDust.playing());
}

TEST_F(CTovPlayerFrameEffectsTest, ABuffKeepsItsSparkleAndHoverItsCotton)
{
    CTovPlayer& p = *m_player;
    p.setTimer(7, 100);
    // Repeated calls must keep the one sparkle alive and not start another each frame.
    for (int32_t i = 0; i < 3; ++i) {
        p.updateBuffEffects();
        stepEffects();
    }
    EXPECT_EQ(effects().activeCount(31), 1);
    p.clearTimers();
    p.updateBuffEffects();
    stepEffects(2);
    EXPECT_EQ(effects().activeCount(31), 0);

    p.character = 2;
    p.hoverLift = 0.005f;
    p.updateBuffEffects();
    p.updateBuffEffects();
    EXPECT_EQ(effects().activeCount(50), 1);
    p.hoverLift = 0.0f;
    p.updateBuffEffects();
    stepEffects();
    EXPECT_EQ(effects().activeCount(50), 0);
}

TEST_F(CTovPlayerFrameEffectsTest, TheStarsFollowHerHeadEveryFrame)
{
    CTovPlayer& p = *m_player;
    ASSERT_EQ(p.setReaction(0x1001), 1);
    p.update(0);
    ASSERT_TRUE(p.dizzy && p.dizzy->current());
    for (int32_t i = 0; i < 3; ++i) {
        // Her update runs before the effect step, and both the holder and the node of its current
        // effect must then lie 1.2 above her drawn position.
        p.update(0);
        stepEffects();
        EXPECT_FLOAT_EQ(p.dizzy->position.x, p.drawX);
        EXPECT_FLOAT_EQ(p.dizzy->position.y, p.drawY + 1.2f);
        EXPECT_FLOAT_EQ(p.dizzy->current()->node()->position.y, p.drawY + 1.2f);
    }
    p.state |= CTovPlayer::kFacingLeft;
    p.placeDizzy();
    EXPECT_TRUE(p.dizzy->facingLeft);
}

TEST_F(CTovPlayerFrameEffectsTest, AnEffectHitsHerOnlyWithinItsSteps)
{
    CTovPlayer& p = *m_player;
    // With delay 3 and steps 5 the hit is tested on steps 4 to 7. A shot that is on her from step
    // 1 hurts at 4, one that arrives at 7 hurts at once, and one that arrives at 8 is too late.
    struct Case {
        int32_t arrives;
        int32_t hurtOn;
    } cases[] = {{1, 4}, {7, 7}, {8, 0}};
    for (const Case& c : cases) {
        m_play.gauges[0] = 6000.0f;
        // What a hit leaves on her is cleared, or it could shield her in the next case.
        p.invincibility = 0;
        p.state &= ~CTovPlayer::kHit;
        p.reactionCode = 0;
        TovEffectHit hit;
        hit.enabled = 1;
        hit.delay = 3;
        hit.steps = 5;
        hit.damage = 100;
        hit.heroine = &p;
        m_at = RVector3(p.drawX + 5.0f, p.drawY, 0.0f);
        CTovEffect* shot = effects().spawn(21, m_at, false, 1.0f, hit);
        ASSERT_NE(shot, nullptr);
        shot->hit().damageType = 1;
        int32_t hurtOn = 0;
        for (int32_t step = 1; step <= 9; ++step) {
            if (step == c.arrives)
                shot->node()->setPosition(RVector3(p.drawX, p.drawY, 0.0f));
            stepEffects();
            // Just the first step with lost health is kept; 0 means she was not hurt.
            if (!hurtOn && m_play.gauges[0] < 6000.0f)
                hurtOn = step;
        }
        EXPECT_EQ(hurtOn, c.hurtOn) << c.arrives;
        shot->stop();
        stepEffects();
    }
}

TEST_F(CTovPlayerFrameEffectsTest, ABuffStealingHitEndsTheRunningBuff)
{
    CTovPlayer& p = *m_player;
    // A buff is lost if one runs and she is not invincible; effect kind 32 marks the loss.
    struct Case {
        int32_t invincible;
        int32_t timer;
        bool lost;
    } cases[] = {{0, 7, true}, {0, 0, false}, {50, 7, false}};
    for (const Case& c : cases) {
        p.clearTimers();
        if (c.timer)
            p.setTimer(c.timer, -1);
        p.invincibility = c.invincible;
        p.state &= ~CTovPlayer::kHit;
        p.reactionCode = 0;
        TovEffectHit hit;
        hit.enabled = 1;
        hit.steps = 2;
        hit.heroine = &p;
        m_at = RVector3(p.drawX, p.drawY, 0.0f);
        CTovEffect* shot = effects().spawn(21, m_at, false, 1.0f, hit);
        ASSERT_NE(shot, nullptr);
        shot->hit().damageType = 1;
        shot->hit().stealsBuff = 1;
        stepEffects();
        EXPECT_EQ(effects().activeCount(32), c.lost ? 1 : 0) << c.invincible << " " << c.timer;
        EXPECT_EQ(p.hasTimer(7), c.timer && !c.lost);
        shot->stop();
        // The long run lets the loss effect die out, since the next case expects none.
        stepEffects(200);
    }
}

TEST_F(CTovPlayerFrameEffectsTest, LandingDustFollowsWhatSheLandsIn)
{
    struct Case {
        uint8_t water;
        uint16_t code;
        float impact;
        int32_t kind;
        float nodeBelow;
    } cases[] = {{0, 0, 0.2f, 3, 0.75f}, {1, 0, 0.2f, 6, 0.75f}, {0, 0xD000, 0.2f, 1, kFeet}, {0, 0, 0.05f, 0, 0.0f}};
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        effects().clear();
        ASSERT_EQ(effects().setup(m_root.get(), m_loader.get()), 1);
        load(floorMap(c.code));
        CTovPlayer& p = *m_player;
        // She starts a hair above standing height, so her first update carries her into the floor
        // at the speed of the impact.
        p.y = kFeet + 0.001f;
        p.speedY = -c.impact;
        p.underWater = c.water;
        p.jumpCounter = 0;
        p.update(0);
        ASSERT_TRUE(p.state & CTovPlayer::kGround) << c.impact;
        int32_t dust = 0;
        for (int32_t kind : {1, 3, 6}) {
            if (effects().activeCount(kind))
                dust = kind;
        }
        EXPECT_EQ(dust, c.kind) << int(c.water) << " " << c.code << " " << c.impact;
        for (const CTovEffect* e = effects().activeEffects(); e; e = e->next) {
            if (e->kind() == c.kind) {
                EXPECT_NEAR(e->node()->position.y, p.y - c.nodeBelow, 0.02f) << c.kind;
            }
        }
    }
}

TEST_F(CTovPlayerFrameEffectsTest, AParticleNamedHitTestsTheLiveParticles)
{
    QX_REQUIRE_GL_CONTEXT();
    CTovPlayer& p = *m_player;
    TovEffectHit hit;
    hit.enabled = 1;
    hit.steps = 10;
    hit.damage = 100;
    hit.heroine = &p;
    // The effect's own node lies far from her; only its particles count.
    m_at = RVector3(p.drawX + 8.0f, p.drawY, 0.0f);
    CTovEffect* shot = effects().spawn(21, m_at, false, 1.0f, hit);
    ASSERT_NE(shot, nullptr);
    shot->hit().damageType = 1;
    // The scene's one node, named after the effect's file.
    const std::u16string path = EffectLoader::effectTable()[21].path;
    const size_t slash = path.rfind(u'/');
    // The name is what lies between the last slash and the last dot: with those at 3 and 8 it is
    // the four characters from 4.
    const std::u16string name = path.substr(slash + 1, path.rfind(u'.') - slash - 1);
    shot->hit().nodeName = name;
    const rs_ptr<RSceneNode> scene = RNodeUtil::asSceneNode(shot->node());
    ASSERT_TRUE(scene);
    const rs_ptr<RNode> named = scene->findNode(name);
    ASSERT_TRUE(named) << "the effect scene names no node";
    const rs_ptr<RParticleEmitterNode> emitter = new RParticleEmitterNode;
    ASSERT_TRUE(emitter->setup(8, RParticleEmitterNode::kPartQuad, 1.0f, 1.0f, nullptr, nullptr, nullptr));
    emitter->restart();
    for (int32_t i = 0; i < 3 && emitter->liveCount() == 0; ++i)
        emitter->step();
    ASSERT_GT(emitter->liveCount(), 0u);
    named->addChild(emitter.get());
    const auto placeParticles = [&](float px, float py) {
        for (uint32_t i = 0; i < emitter->liveCount(); ++i)
            emitter->live()[i]->position = RVector3(px, py, 0.0f);
    };
    // The hit's 10 steps cover the three taken here, so distance alone decides between a miss and
    // a hit.
    placeParticles(p.drawX - 3.0f, p.drawY);
    stepEffects(2);
    EXPECT_FLOAT_EQ(m_play.gauges[0], 6000.0f);
    // Reach: the hit's width and height plus her half width and height.
    placeParticles(p.drawX - 0.33f, p.drawY + 0.47f);
    stepEffects();
    EXPECT_LT(m_play.gauges[0], 6000.0f);
    // The emitter was added to the shot's scene by this test, so it is taken out before the shot
    // is given up.
    emitter->detachFromParent();
    shot->stop();
    stepEffects();
}

} // namespace
