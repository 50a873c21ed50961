/*
 * Steps a hint creature frame by frame and checks the cycle of its act: 0 hidden, 1 rising, 2
 * shown, 3 sinking and back to 0, with a clip for each. The heroine's distance drives the cycle,
 * and the rise and the sinking last as long as their clips. The fixture therefore writes a real
 * model with short clips, and a frame is an update followed by prepareDraw.
 */
#include <gtest/gtest.h>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/enemy/TovEnemyLoader.h"
#include "game/enemy/kinds/SmallKinds.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/support/EnemyModelFixture.h"
#include "tests/support/EnemySetupBuilder.h"

namespace {

using qx::test::EnemyModelFixture;
using qx::test::EnemySetupBuilder;

constexpr int32_t kHintId = 70;
constexpr int32_t kClipFrames = 6;

class HintTest : public EnemyTestWorld {
protected:
    void SetUp() override
    {
        EnemyTestWorld::SetUp();
        const auto paths = EnemyModelFixture::write(root(), "hint", {u"N:locator1"},
                                                    {{u"play_td", kClipFrames},
                                                     {u"play_none_std", kClipFrames},
                                                     {u"play_Disappearance", kClipFrames},
                                                     {u"play_Emergence", kClipFrames}});
        EnemySetupBuilder table;
        RJsonValue record = table.add(kHintId);
        record.set(u"iStat", RJsonValue(1));
        EnemySetupBuilder::paths(record, {paths});
        TovEnemyLoader loader;
        loader.readSetup(table.bytes());
        ASSERT_EQ(m_kind.load(*loader.findResource(kHintId)), 1);
        // Body and routines are set after the load, so that nothing from the table can replace
        // them.
        m_kind.stdCollPar = {0.0f, 0.0f, 0.5f, 0.5f};
        m_kind.procSetup = enemykinds::SetupHint;
        m_kind.procMove = enemykinds::MoveHint;
        // Far outside the 4.5 within which a hint rises.
        m_player.x = 20.0f;
    }

    // Frames of the hint's step and draw until its act is the wanted one.
    int32_t runUntil(CTovEnemy& hint, int16_t act, int32_t limit)
    {
        for (int32_t frame = 1; frame <= limit; ++frame) {
            hint.update();
            hint.prepareDraw();
            // The act is tested after the step, so a change in the very first frame returns 1; -1
            // means the limit ran out.
            if (hint.act == act)
                return frame;
        }
        return -1;
    }

    CTovEnemyResource m_kind;
};

TEST_F(HintTest, RisesNearTheHeroineAndSinksWhenSheStaysAway)
{
    // 4.6 and 4.4 lie on either side of the limit, with both hints standing at x 0.
    m_player.x = 4.6f;
    CTovEnemy& far = spawn(m_kind);
    EXPECT_EQ(far.animName, u"play_none_std");
    EXPECT_EQ(runUntil(far, 1, 120), -1) << "beyond 4.5 it stays hidden";
    m_player.x = 4.4f;
    CTovEnemy& hint = spawn(m_kind);
    // It rises once the idle clip has come round, not at once.
    const int32_t rising = runUntil(hint, 1, 30);
    EXPECT_GT(rising, 1);
    EXPECT_EQ(hint.animName, u"play_Emergence");
    EXPECT_NE(runUntil(hint, 2, 30), -1);
    EXPECT_EQ(hint.animName, u"play_td");
    m_player.x = 20.0f;
    // Counted from the frame she leaves, so the hint stays up for at least 600 frames without her.
    const int32_t shown = runUntil(hint, 3, 700);
    EXPECT_GE(shown, 600);
    EXPECT_EQ(hint.animName, u"play_Disappearance");
    EXPECT_NE(runUntil(hint, 0, 30), -1);
    EXPECT_EQ(hint.animName, u"play_none_std");
}

TEST_F(HintTest, AHeroineComingBackDuringTheSinkingRunsItBack)
{
    CTovEnemy& hint = spawn(m_kind);
    m_player.x = 1.0f;
    ASSERT_NE(runUntil(hint, 2, 60), -1);
    m_player.x = 20.0f;
    ASSERT_NE(runUntil(hint, 3, 700), -1);
    // Three frames into a clip of six leave the sinking half done, with something to run back.
    for (int32_t frame = 0; frame < 3; ++frame) {
        hint.update();
        hint.prepareDraw();
    }
    const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = hint.model->getCurrentAnimation();
    ASSERT_TRUE(adapter);
    float last = adapter->getCurrentFrame();
    m_player.x = 1.0f;
    int32_t frames = 0;
    while (hint.act != 2 && frames < 20) {
        hint.update();
        hint.prepareDraw();
        ++frames;
        // While it still runs back, mask bit 0 is set and the clip's frame falls with each step.
        // The frame that reaches act 2 is left out, since another clip may be playing by then.
        if (hint.act != 2) {
            EXPECT_TRUE(hint.testMaskBit(0));
            EXPECT_LT(adapter->getCurrentFrame(), last);
            last = adapter->getCurrentFrame();
        }
    }
    EXPECT_EQ(hint.act, 2);
    // More than one frame shows that it ran back instead of jumping to the shown state.
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(hint.testMaskBit(0));
}

} // namespace
