/*
 * Runs a heroine, her line and an enemy manager through whole frames and checks how a cast hooks a
 * creature, how the hooked one is reeled in and turned into items, and how a touch hurts her. The
 * creatures share one kind record, whose callbacks report into two globals that SetUp clears
 * before a test starts. A capture follows a fixed order: castAtCreatures hooks the creature,
 * reelOnto puts its body on the heroine and runs the catching frame, and later frames run the reel
 * to its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/TovBackpack.h"
#include "game/app/TovPlayTables.h"
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/TovEffectLink.h"
#include "tests/game/play/CTovLureTestFixture.h"
#include "tests/support/BackpackTableBuilder.h"

namespace {

using namespace qx::test;

// "fish_in01", "item_complete01", "item_get01".
constexpr int32_t kReelHalfEffect = 2;
constexpr int32_t kGoalReachedEffect = 27;
constexpr int32_t kGoalCountEffect = 28;
constexpr int32_t kCreatureId = 5;
constexpr int32_t kTomato = 1;

// What the kind callbacks saw.
std::vector<const CTovPlayer*> g_captures;
int32_t g_touches = 0;

void onCaptured(CTovEnemy*, CTovPlayer* heroine, int32_t) { g_captures.push_back(heroine); }
void onTouched(CTovEnemy*, CTovPlayer*, int32_t) { ++g_touches; }

// The heroine on the floor with her line, the manager serving her and a
// creature kind whose lure box reaches back from its body toward her.
class CTovPlayerCaptureTest : public CTovLureTest {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the world, player and sound used below.
        CTovLureTest::SetUp();
        g_captures.clear();
        g_touches = 0;
        writeEffects({kReelHalfEffect, kGoalReachedEffect, kGoalCountEffect, TovEffectLink::kStarsKind});
        load(floorMap());
        // Manager and heroine point at each other through raw pointers, and both links are needed:
        // she looks for creatures through the manager, and it acts on her and the world.
        m_manager.fieldWorld = world.get();
        m_manager.player = player.get();
        // One past the id in use, so 6 for id 5.
        m_manager.kindCount = kCreatureId + 1;
        player->enemies = &m_manager;
        m_kind = m_manager.getKindRecord(kCreatureId);
        m_kind->id = kCreatureId;
        m_kind->stdCollPar = {0.0f, 0.0f, 0.3f, 0.3f};
        // The offset of -4 brings the lure box of a creature at x 5 to about x 1, within the cast
        // of a heroine at 0, while its body stays too far off to touch her.
        m_kind->lureCollPar = {-4.0f, 0.0f, 2.0f, 2.0f};
        // Slows the reel: the progress of a frame is (1 - 0.25) / 15 = 0.05.
        m_kind->ropeAccBias = 0.25f;
        m_kind->cbCaptured = onCaptured;
        m_kind->cbTouched = onTouched;
        m_kind->attackDamage = 7;
        BackpackTableBuilder tables;
        // One capture yields two tomatoes, which the item count and the quest goal below rely on.
        tables.addEnemyItem(kCreatureId, u"kingyo", kTomato, u"tomato", 2);
        m_play.getBackpack()->loadEnemyItemList(tables.enemyItemBytes());
        standAt(0.0f);
        // Empties the recording, so that a test hears its own sounds and not those of the setup.
        sound->take();
    }

    void TearDown() override
    {
        // The creatures go while the world that their effect links reach into still stands.
        m_manager.clear();
        CTovLureTest::TearDown();
    }

    void writeEffects(const std::vector<int32_t>& kinds)
    {
        std::vector<std::u16string> paths;
        for (const int32_t kind : kinds)
            paths.push_back(EffectLoader::effectTable()[size_t(kind)].path);
        ASSERT_TRUE(EffectRscnWriter::writeAll(root(), paths));
        for (const int32_t kind : kinds)
            effectLoader->startLoad(kind);
        // The load runs in the background, so this polls for up to ten seconds; the effects are
        // set up after it, as they need the loaded models.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!effectLoader->isPreloadDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(world->effects().setup(effectRoot.get(), effectLoader.get()), 1);
    }

    // A creature whose body stands at (x, y), linked into the manager.
    CTovEnemy& creature(float x, float y, uint16_t flags = 0)
    {
        CTovEnemy* e = m_manager.createEnemyObject(0);
        // EXPECT rather than ASSERT, because a fatal assertion returns void and this method
        // returns a reference.
        EXPECT_EQ(e->init(m_kind, x, y, flags, -1, 0, 0.0f, 0.0f, 0), 1);
        m_manager.linkEnemy(e);
        return *e;
    }

    // Casts and runs until the line is no longer flying.
    void castAtCreatures() { castAndFly(kLureKey); }

    // Brings the hooked body onto her and runs the frame that catches it.
    void reelOnto(CTovEnemy& e)
    {
        // Moving the box by hand skips the pulling. The key stays held in the frame that follows,
        // since letting go would drop the creature.
        e.bodyBox.x = player->drawX;
        e.bodyBox.y = player->drawY;
        run(kLureKey, 1);
    }

    int32_t effects(int32_t kind) const { return world->effects().activeCount(kind); }

    CTovEnemyManager m_manager;
    CTovEnemyResource* m_kind = nullptr;
};

TEST_F(CTovPlayerCaptureTest, TheNearestLureBoxIsHookedAndTheEarlierOnATie)
{
    CTovEnemy& caught = creature(5.0f, 1.0f, CTovEnemy::kCaught);
    // This box lies nearest to her, so nothing but the kCaught flag keeps it from being hooked.
    caught.lureBox = {player->x + 0.2f, player->y + 0.2f, 2.0f, 2.0f};
    CTovEnemy& later = creature(5.0f, 1.0f);
    // Both stand at the same spot, and the one linked last is hooked; "earlier" does not mean
    // created earlier.
    CTovEnemy& earlier = creature(5.0f, 1.0f, CTovEnemy::kHarmless);
    castAtCreatures();
    const CTovLure& l = line();
    ASSERT_EQ(l.state, CTovLure::kFastened);
    EXPECT_EQ(l.hooked, &earlier);
    // A state of -1 means held by the line, 0 free, -2 caught and being reeled in, and a positive
    // value the down time left.
    EXPECT_EQ(earlier.state, -1);
    EXPECT_EQ(earlier.lureHolder, &l);
    EXPECT_EQ(later.state, 0);
    EXPECT_EQ(caught.state, 0);
    EXPECT_TRUE(played(17));
    // Harmless: no stars.
    EXPECT_EQ(earlier.effectLink->current(), nullptr);

    // Let go: it lies down for its down time.
    run(0, 1);
    EXPECT_EQ(earlier.state, earlier.downTime);
    EXPECT_EQ(earlier.lureHolder, nullptr);
    EXPECT_EQ(l.hooked, nullptr);
}

TEST_F(CTovPlayerCaptureTest, AHookedCreatureShowsItsStarsAndTheLureRidesOnIt)
{
    CTovEnemy& e = creature(5.0f, 1.0f);
    castAtCreatures();
    ASSERT_EQ(line().hooked, &e);
    EXPECT_NE(e.effectLink->current(), nullptr);
    // Both values change after the hooking, so the line matches them below only if it is placed
    // anew from the box in the next frame.
    e.lureBox.x += 0.5f;
    e.hookSlack = 0.25f;
    run(kLureKey, 1);
    EXPECT_FLOAT_EQ(line().x, e.lureBox.x + e.hookOffset.x);
    EXPECT_FLOAT_EQ(line().z, 0.25f);
}

TEST_F(CTovPlayerCaptureTest, ACaughtCreatureIsReeledInAndGivesItsItems)
{
    CTovEnemy& e = creature(5.0f, 1.0f);
    castAtCreatures();
    ASSERT_EQ(line().hooked, &e);
    sound->take();
    reelOnto(e);
    EXPECT_EQ(e.state, -2);
    EXPECT_TRUE(e.flags & CTovEnemy::kCaught);
    EXPECT_EQ(e.lureHolder, nullptr);
    EXPECT_EQ(g_captures, std::vector<const CTovPlayer*>{player.get()});
    EXPECT_EQ(line().state, CTovLure::kIdle);
    EXPECT_EQ(player->captured, &e);
    EXPECT_TRUE(player->state & CTovPlayer::kReeling);
    EXPECT_TRUE(played(26));

    // (1 - .25) / 15 a frame: .5 after ten frames, 1 after twenty.
    std::vector<float> progress;
    int32_t frames = 0;
    // The bound of 40 ends the loop should the reel not finish.
    while ((player->state & CTovPlayer::kReeling) && frames < 40) {
        run(0, 1);
        progress.push_back(player->captureProgress);
        ++frames;
        // Ten steps of 0.05 reach the half, but rounding in the float sum can shift the crossing
        // by a frame, so the checks look at frames 9 and 11 and the total may be off by one.
        if (frames == 9) {
            EXPECT_EQ(effects(kReelHalfEffect), 0);
        }
        if (frames == 11) {
            EXPECT_EQ(effects(kReelHalfEffect), 1);
        }
    }
    EXPECT_NEAR(frames, 20, 1);
    EXPECT_NEAR(progress[0], 0.05f, 1e-6f);
    EXPECT_FALSE(e.inUse());
    EXPECT_EQ(m_manager.activeList, nullptr);
    EXPECT_EQ(player->captured, nullptr);
    EXPECT_EQ(m_play.itemCount(kTomato), 2);
    EXPECT_EQ(effects(kGoalCountEffect) + effects(kGoalReachedEffect), 0) << "no quest runs";
    EXPECT_TRUE(played(27));
}

TEST_F(CTovPlayerCaptureTest, TheQuestGoalShowsItsEffectAtTheEnd)
{
    std::vector<TovQuestInfo> quests(TovQuestTable::kRowCount);
    quests[1] = *TovQuestTable::row(1);
    // Two tomatoes a capture make 2 of 4 after the first, which shows the count effect, and 4 of 4
    // after the second, which shows the goal effect.
    quests[1].itemGoal = {{{kTomato, 4}}};
    TovQuestTable::setRows(quests);
    m_play.resetPlay();
    m_play.gauges[0] = LGameData::kGaugeMax;
    m_play.startQuest(1);
    m_play.questRunning = 1;
    std::vector<int32_t> shown;
    for (int32_t capture = 0; capture < 2; ++capture) {
        CTovEnemy& e = creature(5.0f, 1.0f);
        castAtCreatures();
        ASSERT_EQ(line().hooked, &e);
        reelOnto(e);
        // Timer 10 reels twice as fast.
        player->timers[10] = 100;
        // Double speed is 0.1 a frame, so ten frames complete the reel.
        run(0, 10);
        EXPECT_FALSE(player->state & CTovPlayer::kReeling);
        // Packs both counts into one number: tens for the count effect, units for the goal effect.
        shown.push_back(effects(kGoalCountEffect) * 10 + effects(kGoalReachedEffect));
        run(0, 40);
    }
    // The rows are static and outlive the test, so the override is taken back.
    TovQuestTable::setRows({});
    EXPECT_EQ(shown[0], 10);
    EXPECT_EQ(shown[1] % 10, 1);
}

TEST_F(CTovPlayerCaptureTest, ACreatureThatTakesAllThePullIsStillCaught)
{
    CTovEnemy& e = creature(5.0f, 1.0f, CTovEnemy::kAlwaysTouchable);
    castAtCreatures();
    ASSERT_EQ(line().hooked, &e);
    reelOnto(e);
    ASSERT_EQ(player->captured, &e);
    // Three times the ordinary twenty frames; the end of the reel matters here, not its pace.
    run(0, 60);
    EXPECT_FALSE(player->state & CTovPlayer::kReeling);
    EXPECT_FALSE(e.inUse());
}

TEST_F(CTovPlayerCaptureTest, ATouchHurtsHerFromTheSideOfTheBody)
{
    struct Case {
        int16_t state;
        uint16_t flags;
        float dx;
        uint16_t reaction;
        int16_t side;
    };
    // touchReaction 1 knocks her away; touchReactionOther 0 does nothing.
    for (const Case& c : {Case{0, 0, 0.2f, 0x1000, -1}, Case{0, 0, -0.2f, 0x1000, 1}, Case{3, 0, 0.2f, 0, 0},
                          Case{3, CTovEnemy::kAlwaysTouchable, 0.2f, 0x1000, -1}}) {
        SCOPED_TRACE(c.dx);
        m_manager.clear();
        m_manager.kindCount = kCreatureId + 1;
        // The heroine is shared by the cases, and a hit or invincibility left from one would
        // change the next.
        player->reactionCode = 0;
        player->reactionValue = 0;
        player->state &= ~CTovPlayer::kHit;
        player->invincibility = 0;
        g_touches = 0;
        CTovEnemy& e = creature(player->drawX + c.dx, player->drawY, c.flags);
        e.touchReaction = 1;
        e.touchReactionOther = 0;
        e.state = c.state;
        const float hp = m_play.gauges[0];
        run(0, 1);
        EXPECT_EQ(g_touches, c.reaction ? 1 : 0);
        EXPECT_EQ(player->reactionCode & 0x1000, c.reaction);
        if (c.reaction) {
            EXPECT_EQ(player->reactionValue, c.side);
            EXPECT_FLOAT_EQ(m_play.gauges[0], hp - 7.0f);
        }
    }
}

} // namespace
