/*
 * Builds small worlds for the enemy manager out of a kind table and a hit map, and checks loading,
 * spawning, the active list, captures, touch search and the dizzy sound. load writes the table,
 * places creatures as hit map objects and runs the manager's load; loadKind2 is the short form for
 * tests that need one kind with a model and an empty list. Enemies live in the manager's pool and
 * are chained through next from activeList, newest first. A released object is handed out again
 * only after it has left that list.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameSound.h"

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/support/EnemyModelFixture.h"
#include "tests/support/EnemySetupBuilder.h"
#include "tests/support/RecordingSound.h"

namespace {

using qx::test::EnemyModelFixture;
using qx::test::EnemySetupBuilder;
using qx::tools::ColBuilder;

class CTovEnemyManagerTest : public EnemyTestWorld {
protected:
    // Places the hit map's creature records and loads the table.
    void load(const EnemySetupBuilder& table, const std::vector<ColBuilder::Object>& objects)
    {
        table.write(root());
        ColBuilder col;
        col.bounds = {-100.0f, kBottom, 100.0f, 100.0f};
        ColBuilder::Section section;
        // The floor fills y from -45 to -40 between x -5 and 5, which the spawner test relies on
        // for its blocked spot.
        section.shapes.push_back({{{-5.0f, -40.0f}, {5.0f, -40.0f}, {5.0f, -45.0f}, {-5.0f, -45.0f}}, 0, 0xFFFFFFFFu});
        section.objects = objects;
        col.sections.push_back(section);
        m_col = col.write();
        ASSERT_TRUE(m_field->hitMap().parse(m_col.data(), m_col.size()));
        EXPECT_EQ(m_manager.load({m_field.get(), nullptr, &m_player, &m_manager}), 1);
    }

    std::vector<std::u16string> model()
    {
        return EnemyModelFixture::write(root(), "tanishi", {u"N:locator1", u"B:tail"}, {{u"walk", 3}});
    }

    // Loads kind 2 with a model; its one placement is taken away again.
    void loadKind2()
    {
        EnemySetupBuilder table;
        RJsonValue record = table.add(2);
        record.set(u"iStat", RJsonValue(1));
        EnemySetupBuilder::numbers(record, u"StdCollPar", {0.0f, 0.0f, 0.5f, 0.5f});
        EnemySetupBuilder::paths(record, {model()});
        load(table, {{0.0f, 0.0f, {}, 3, 2}});
        // The placement is there to have kind 2 built; unlinking also releases its object, so a
        // later spawn can use it again.
        m_manager.unlinkEnemy(m_manager.activeList);
    }

    // The active list is a chain without a cycle or a repeat, of enemies in
    // use only.
    void expectWholeList() const
    {
        std::set<const CTovEnemy*> seen;
        // The set stops the walk at the first repeat, so a cycle fails the test instead of looping
        // forever.
        for (const CTovEnemy* e = m_manager.activeList; e; e = e->next) {
            ASSERT_TRUE(seen.insert(e).second) << "an enemy twice";
            ASSERT_LE(seen.size(), m_manager.pool.size());
            EXPECT_TRUE(e->flags & CTovEnemy::kInUse);
        }
    }

    bool listed(const CTovEnemy* enemy) const
    {
        for (const CTovEnemy* e = m_manager.activeList; e; e = e->next) {
            if (e == enemy)
                return true;
        }
        return false;
    }
};

// The enemy the test routine below releases, and whether it spawned.
CTovEnemy* g_victim = nullptr;
bool g_respawned = false;

// Installed as the kind's move routine, it is called for one enemy after another, so g_respawned
// ends the work after one successful spawn. It receives nothing but the enemy, which is why victim
// and result are globals.
void releaseVictimAndSpawn(CTovEnemy* e)
{
    if (!g_victim || g_respawned)
        return;
    g_victim->release(0);
    g_respawned = e->manager->spawnEnemy(2, 0.0f, 0.0f, 0, -1, 0) != nullptr;
}

TEST_F(CTovEnemyManagerTest, LoadBuildsThePlacedKindsAndTheirRelatedKinds)
{
    EnemySetupBuilder table;
    const std::vector<std::u16string> paths = model();
    for (const int32_t id : {1, 2, 3, 4, 5, 6, 9}) {
        RJsonValue record = table.add(id);
        record.set(u"iStat", RJsonValue(1));
        EnemySetupBuilder::paths(record, {paths});
    }
    // 1 places 2, which places 3 and 1 again (a cycle); -1 ends 4's list.
    RJsonValue one = table.add(1);
    // The later record for an id counts: 1 names its model again, while 2 does not and ends up
    // without one.
    one.set(u"iStat", RJsonValue(1));
    EnemySetupBuilder::paths(one, {paths});
    EnemySetupBuilder::integers(one, u"pRelatedID", {2, -1});
    RJsonValue two = table.add(2);
    // 50 lies past the kind count of 10 (highest id 9 plus one), so it leaves no mark.
    EnemySetupBuilder::integers(two, u"pRelatedID", {3, 1, 50, -1});
    RJsonValue four = table.add(4);
    EnemySetupBuilder::integers(four, u"pRelatedID", {-1, 5});
    table.add(7);
    load(table, {{0.0f, 0.0f, {}, 3, 1}, {1.0f, 0.0f, {}, 4, 4}, {2.0f, 0.0f, {}, 5, 6}, {3.0f, 0.0f, {}, 3, 40},
                 {4.0f, 0.0f, {}, 4, 8}});
    EXPECT_EQ(m_manager.kindCount, 10);
    EXPECT_EQ(m_manager.loadStep, 3);
    // 3 is needed through 2, which is needed through 1. 5 stands behind the -1 of kind 4, 6 is
    // placed by an object whose fourth value is 5 instead of 3 or 4, 7 and 9 are in the table
    // without a placement, and the placed id 40 is past the count.
    const std::map<uint16_t, uint8_t> needed = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0},
                                                {6, 0}, {7, 0}, {8, 1}, {9, 0}};
    EXPECT_EQ(m_manager.neededKinds, needed);
    // Needed kinds with a record are built; 8 has none, and its placement
    // only adds an empty record.
    std::vector<uint16_t> built;
    for (const auto& [id, record] : m_manager.kindRecords)
        built.push_back(id);
    EXPECT_EQ(built, (std::vector<uint16_t>{1, 2, 3, 4, 8}));
    EXPECT_TRUE(m_manager.kindRecords.at(8).models.empty());
    EXPECT_EQ(m_manager.kindRecords.at(1).models.size(), 1u);
    EXPECT_TRUE(m_manager.kindRecords.at(2).models.empty());
    EXPECT_FLOAT_EQ(m_manager.captureArc[0], CTovEnemyManager::kArcStartX);
}

TEST_F(CTovEnemyManagerTest, SpawnTakesKindsWithAModelAndReusesFreeObjects)
{
    EnemySetupBuilder table;
    RJsonValue record = table.add(3);
    record.set(u"iStat", RJsonValue(1));
    EnemySetupBuilder::paths(record, {model()});
    table.add(4);
    load(table, {{0.0f, 0.0f, {}, 3, 3}, {0.0f, 0.0f, {}, 3, 4}});
    ASSERT_EQ(m_manager.kindCount, 5);

    // Four refusals: kind 4 has a record but no model, 5 is past the last id, -1 is below the
    // first, and the last call passes 1 where the others pass 0, which yields nothing, just like
    // acquireEnemy(1) below.
    EXPECT_EQ(m_manager.spawnEnemy(4, 0.0f, 0.0f, 0, -1, 0), nullptr);
    EXPECT_EQ(m_manager.spawnEnemy(5, 0.0f, 0.0f, 0, -1, 0), nullptr);
    EXPECT_EQ(m_manager.spawnEnemy(-1, 0.0f, 0.0f, 0, -1, 0), nullptr);
    EXPECT_EQ(m_manager.spawnEnemy(3, 0.0f, 0.0f, 0, -1, 1), nullptr);
    // The two placements.
    ASSERT_EQ(m_manager.pool.size(), 2u);

    CTovEnemy* a = m_manager.spawnEnemy(3, 1.0f, 2.0f, CTovEnemy::kFacingLeft, 50, 0);
    CTovEnemy* b = m_manager.spawnEnemy(3, 3.0f, 2.0f, 0, -1, 0);
    ASSERT_TRUE(a && b);
    // Spawning links at the head, so the order is b, a, second placement, first placement.
    EXPECT_EQ(m_manager.activeList, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->manager, &m_manager);
    EXPECT_EQ(a->resource, m_manager.getKindRecord(3));
    EXPECT_EQ(a->getEnemyId(), 3);
    EXPECT_EQ(a->flags, CTovEnemy::kInUse | CTovEnemy::kFacingLeft);
    EXPECT_EQ(a->lifetime, 50);
    EXPECT_EQ(m_manager.pool.size(), 4u);

    // Released but still linked: not handed out until it leaves the list.
    a->release(0);
    CTovEnemy* fresh = m_manager.acquireEnemy(0);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(m_manager.pool.size(), 5u);
    m_manager.unlinkEnemy(a);
    // Unlinking a joins b to the second placement, and a, now free, is handed out again without
    // the pool growing.
    EXPECT_EQ(b->next, m_manager.pool[1]);
    EXPECT_EQ(m_manager.acquireEnemy(0), a);
    EXPECT_EQ(m_manager.acquireEnemy(1), nullptr);
    EXPECT_EQ(m_manager.pool.size(), 5u);
}

TEST_F(CTovEnemyManagerTest, KindRecordsAndMarksStayBelowTheKindCount)
{
    EnemySetupBuilder table;
    table.add(2);
    load(table, {});
    ASSERT_EQ(m_manager.kindCount, 3);
    EXPECT_EQ(m_manager.getKindRecord(3), nullptr);
    EXPECT_EQ(m_manager.getKindRecord(-1), nullptr);
    // An id below the count that has no record gets an empty one on request, while ids outside the
    // count give null.
    CTovEnemyResource* added = m_manager.getKindRecord(1);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->models.empty());
    EXPECT_EQ(m_manager.kindRecords.count(1), 1u);

    // Marks outside 0 to 2 are dropped, and asking for record 1 above has not marked it.
    m_manager.markKindNeeded(2);
    m_manager.markKindNeeded(3);
    m_manager.markKindNeeded(-1);
    const std::map<uint16_t, uint8_t> needed = {{0, 0}, {1, 0}, {2, 1}};
    EXPECT_EQ(m_manager.neededKinds, needed);
}

TEST_F(CTovEnemyManagerTest, AMissingTableLoadsNoKind)
{
    // No table was written, yet the load still reports 1 and counts one kind. Id 0 is therefore
    // below the count but has no record, and its spawn gives null.
    EXPECT_EQ(m_manager.load({m_field.get(), nullptr, &m_player, &m_manager}), 1);
    EXPECT_EQ(m_manager.kindCount, 1);
    EXPECT_TRUE(m_manager.kindRecords.empty());
    EXPECT_EQ(m_manager.spawnEnemy(0, 0.0f, 0.0f, 0, -1, 0), nullptr);
}

} // namespace

namespace {

TEST_F(CTovEnemyManagerTest, PlacementsStandOnTheirRecordsAndCountTheMaskedKind)
{
    qx::test::RecordingSound sound(root());
    EnemySetupBuilder table;
    RJsonValue record = table.add(8);
    record.set(u"iStat", RJsonValue(1));
    EnemySetupBuilder::numbers(record, u"FldCollPar", {-0.5f, -0.3f, 0.5f, 0.5f});
    EnemySetupBuilder::paths(record, {model()});
    load(table, {{1.0f, 2.0f, {}, 3, 8}, {4.0f, 2.0f, {}, 4, 8}});
    ASSERT_EQ(m_manager.pool.size(), 2u);
    CTovEnemy& first = *m_manager.pool[0];
    CTovEnemy& second = *m_manager.pool[1];
    EXPECT_EQ(m_manager.activeList, &second);
    EXPECT_EQ(second.next, &first);
    EXPECT_EQ(first.workWords[0], 0);
    EXPECT_EQ(first.modelIndex, 1);
    EXPECT_EQ(second.workWords[0], 1);
    EXPECT_EQ(second.modelIndex, 0);
    EXPECT_TRUE(first.facingLeft());
    EXPECT_FALSE(second.facingLeft());
    // The placement's y is where the bottom of the field box stands: 2.0 - (-0.3) = 2.3.
    EXPECT_FLOAT_EQ(first.position.y, 2.3f);
    EXPECT_FLOAT_EQ(second.position.x, 4.0f);

    // Sounds requested up to here are taken out, so the later take shows those of the capture
    // alone.
    sound.take();
    EXPECT_EQ(m_manager.onEnemyCaptured(&second), 0);
    // The second placement carries number 1 in workWords[0], and its bit is 1 << 1 = 2.
    EXPECT_EQ(m_manager.captureMask, 2u);
    EXPECT_EQ(sound.take(), std::vector<int32_t>{6});
    EXPECT_FALSE(second.inUse());
    EXPECT_EQ(m_manager.activeList, &first);
    EXPECT_EQ(m_manager.onEnemyCaptured(nullptr), 0);
}

TEST_F(CTovEnemyManagerTest, OutsideTheViewADownEnemyCountsDown)
{
    loadKind2();
    // No camera: every enemy is outside the view.
    CTovEnemy* vanishing = m_manager.spawnEnemy(2, 0.0f, 0.0f, 0, -1, 0);
    CTovEnemy* staying = m_manager.spawnEnemy(2, 1.0f, 0.0f, 0, -1, 0);
    ASSERT_TRUE(vanishing && staying);
    // The state counts down once per update: 2, 1, 0. At 0 the enemy with vanishAfterDown is
    // released, while the other one is back in state 0 with its full life.
    vanishing->state = 2;
    vanishing->vanishAfterDown = 1;
    staying->state = 2;
    staying->hp = 1.0f;
    staying->timer = 0.5f;
    m_manager.update();
    EXPECT_TRUE(vanishing->inUse());
    EXPECT_FLOAT_EQ(staying->timer, 0.5f - 1.0f / 60.0f);
    m_manager.update();
    EXPECT_FALSE(vanishing->inUse());
    EXPECT_FALSE(listed(vanishing));
    EXPECT_TRUE(staying->inUse());
    EXPECT_EQ(staying->state, 0);
    EXPECT_FLOAT_EQ(staying->hp, staying->hpInit);
    expectWholeList();

    // Not in the list, still released.
    CTovEnemy* loose = m_manager.acquireEnemy(0);
    // spawnEnemy would link the enemy, so this one is initialised by hand to have an enemy in use
    // but in no list.
    ASSERT_EQ(loose->init(m_manager.getKindRecord(2), 0.0f, 0.0f, 0, -1, 0, 0.0f, 0.0f, 0), 1);
    m_manager.unlinkEnemy(loose);
    EXPECT_FALSE(loose->inUse());
    EXPECT_EQ(m_manager.activeList, staying);
}

TEST_F(CTovEnemyManagerTest, AnEnemyReleasedAndReacquiredInOneWalkLeavesTheListWhole)
{
    loadKind2();
    CTovEnemyResource& kind = *m_manager.getKindRecord(2);
    CTovEnemy* victim = m_manager.spawnEnemy(2, 0.0f, 0.0f, 0, -1, 0);
    CTovEnemy* other = m_manager.spawnEnemy(2, 1.0f, 0.0f, 0, -1, 0);
    // Spawned last, this one heads the list, so its move routine runs first, while the walk still
    // has the victim ahead of it.
    CTovEnemy* killer = m_manager.spawnEnemy(2, 2.0f, 0.0f, 0, -1, 0);
    ASSERT_TRUE(victim && other && killer);
    // Without a camera nothing is in view, and alwaysUpdate is what gets the move routines run.
    for (CTovEnemy* e : {victim, other, killer})
        e->alwaysUpdate = 1;
    g_victim = victim;
    g_respawned = false;
    kind.procMove = releaseVictimAndSpawn;
    m_manager.update();
    // The next update runs without the routine and shows that the list stays whole once the victim
    // has left it.
    kind.procMove = nullptr;
    EXPECT_TRUE(g_respawned);
    EXPECT_FALSE(listed(victim));
    EXPECT_NE(m_manager.activeList, victim);
    expectWholeList();
    m_manager.update();
    expectWholeList();
    g_victim = nullptr;
}

TEST_F(CTovEnemyManagerTest, TouchFindsTheNextBodyThatReactsInItsState)
{
    loadKind2();
    CTovEnemy* idle = m_manager.spawnEnemy(2, 0.0f, 0.0f, 0, -1, 0);
    CTovEnemy* down = m_manager.spawnEnemy(2, 0.5f, 0.0f, 0, -1, 0);
    CTovEnemy* far = m_manager.spawnEnemy(2, 5.0f, 0.0f, 0, -1, 0);
    ASSERT_TRUE(idle && down && far);
    down->state = 3;
    const TovEnemyBox box{0.25f, 0.0f, 0.5f, 0.5f};
    // The list runs far, down, idle; down has no reaction other than 0.
    EXPECT_EQ(m_manager.findTouchingEnemy(box, nullptr), idle);
    down->touchReactionOther = 2;
    EXPECT_EQ(m_manager.findTouchingEnemy(box, nullptr), down);
    // The second argument is the enemy after which the search goes on: behind down comes idle, and
    // behind idle, the last in the list, nothing.
    EXPECT_EQ(m_manager.findTouchingEnemy(box, down), idle);
    EXPECT_EQ(m_manager.findTouchingEnemy(box, idle), nullptr);
    down->touchReactionOther = 0;
    down->flags |= CTovEnemy::kAlwaysTouchable;
    EXPECT_EQ(m_manager.findTouchingEnemy(box, nullptr), down);
}

TEST_F(CTovEnemyManagerTest, TheDizzySoundFollowsTheNearestDownEnemy)
{
    qx::test::RecordingSound sound(root());
    loadKind2();
    CTovEnemy* e = m_manager.spawnEnemy(2, 0.0f, 0.0f, 0, -1, 0);
    ASSERT_TRUE(e);
    e->alwaysUpdate = 1;
    e->state = 5;
    struct Case {
        float distance;
        bool playing;
        float volume;
    };
    // The enemy stands at 0, so the player's x is the distance: full volume at 5, half at 9.5, no
    // sound at 10.5. The last case also gives the channel up, which leaves -1.
    for (const Case& c : {Case{9.5f, true, 0.5f}, Case{5.0f, true, 1.0f}, Case{10.5f, false, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        m_player.x = c.distance;
        m_manager.update();
        // A stop fades out over the sound layer's own time: the channel
        // given up is what shows it here.
        EXPECT_EQ(m_manager.dizzySeChannel >= 0, c.playing);
        if (c.playing) {
            EXPECT_TRUE(GameSound::isSePlaying(169));
            const RSoundChannel* channel = sound.manager->channel(m_manager.dizzySeChannel);
            ASSERT_NE(channel, nullptr);
            // The channel's volume also contains the effect and master settings, so the expected
            // share is scaled by both.
            const float full = GameSound::volume(GameSound::kSe) * GameSound::volume(GameSound::kMaster);
            EXPECT_NEAR(channel->volume(), c.volume * full, 1e-4f);
        }
    }
    // Harmless bodies add nothing.
    m_player.x = 1.0f;
    // The last case ended the sound, so it has to start again before the flag can be seen to end
    // it.
    m_manager.update();
    EXPECT_GE(m_manager.dizzySeChannel, 0);
    e->flags |= CTovEnemy::kHarmless;
    m_manager.update();
    EXPECT_EQ(m_manager.dizzySeChannel, -1);
}

TEST_F(CTovEnemyManagerTest, ClearEmptiesThePoolAndStartsTheLoadOver)
{
    loadKind2();
    ASSERT_TRUE(m_manager.spawnEnemy(2, 0.0f, 0.0f, 0, -1, 0));
    m_manager.draw();
    EXPECT_EQ(m_manager.drawStep, 1);
    m_manager.clear();
    EXPECT_TRUE(m_manager.pool.empty());
    EXPECT_EQ(m_manager.activeList, nullptr);
    EXPECT_EQ(m_manager.loadStep, 0);
    // The kind count is still in force after clear: id 2 gets an answer, now a record without
    // models.
    EXPECT_TRUE(m_manager.getKindRecord(2)->models.empty());
}

} // namespace

namespace {

TEST_F(CTovEnemyManagerTest, ASpawnerReleasesItsChildOnlyWhereTheWayIsFree)
{
    EnemySetupBuilder table;
    RJsonValue spawner = table.add(2);
    EnemySetupBuilder::numbers(spawner, u"FldCollPar", {-0.5f, -0.1f, 0.5f, 0.5f});
    EnemySetupBuilder::integers(spawner, u"pRelatedID", {3, -1});
    // Kinds 5 and 6 differ from the spawner in their first related id: 4 has no record in the
    // table, and 50 lies past the count of 7.
    RJsonValue orphan = table.add(5);
    EnemySetupBuilder::integers(orphan, u"pRelatedID", {4, -1});
    RJsonValue stranger = table.add(6);
    EnemySetupBuilder::integers(stranger, u"pRelatedID", {50, -1});
    RJsonValue child = table.add(3);
    EnemySetupBuilder::numbers(child, u"FldCollPar", {-0.25f, 0.0f, 0.25f, 0.5f});
    EnemySetupBuilder::numbers(child, u"StdCollPar", {0.0f, 0.25f, 0.25f, 0.25f});
    load(table, {{0.0f, -40.0f, {}, 3, 2}, {0.0f, -40.0f, {}, 3, 5}, {0.0f, -40.0f, {}, 3, 6}});
    ASSERT_EQ(m_manager.pool.size(), 3u);
    // The pool keeps the order of the placements, so pool[1] and pool[2] below are kinds 5 and 6.
    CTovEnemy& e = *m_manager.pool[0];
    ASSERT_EQ(e.getEnemyId(), 2);
    ASSERT_TRUE(e.facingLeft());

    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(m_manager.canSpawnAt(e, {1.0f, 0.0f, u""}, x, y));
    // The offset is mirrored for an enemy facing left, so 1.0 becomes -1.0, and the height gets
    // 1.0 added. The spawner stands at -40 + 0.1 = -39.9, which puts this spot at -38.9, above the
    // floor; the offset of -3 below leads to -41.9, inside it.
    EXPECT_FLOAT_EQ(x, -1.0f);
    EXPECT_FLOAT_EQ(y, e.position.y + 1.0f);
    // Into the floor.
    EXPECT_FALSE(m_manager.canSpawnAt(e, {1.0f, -3.0f, u""}, x, y));
    // The first related kind has no record, or lies outside the table.
    EXPECT_FALSE(m_manager.canSpawnAt(*m_manager.pool[1], {1.0f, 0.0f, u""}, x, y));
    EXPECT_FALSE(m_manager.canSpawnAt(*m_manager.pool[2], {1.0f, 0.0f, u""}, x, y));
}

} // namespace
