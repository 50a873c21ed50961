#include <gtest/gtest.h>

#include <vector>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/support/EnemyModelFixture.h"
#include "tests/support/EnemySetupBuilder.h"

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
        section.shapes.push_back({{{-5.0f, -40.0f}, {5.0f, -40.0f}, {5.0f, -45.0f}, {-5.0f, -45.0f}}, 0, 0xFFFFFFFFu});
        section.objects = objects;
        col.sections.push_back(section);
        m_col = col.write();
        ASSERT_TRUE(m_field->hitMap().parse(m_col.data(), m_col.size()));
        EXPECT_EQ(m_manager.load({m_field.get()}), 1);
    }

    std::vector<std::u16string> model()
    {
        return EnemyModelFixture::write(root(), "tanishi", {u"N:locator1", u"B:tail"}, {{u"walk", 3}});
    }
};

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
    one.set(u"iStat", RJsonValue(1));
    EnemySetupBuilder::paths(one, {paths});
    EnemySetupBuilder::integers(one, u"pRelatedID", {2, -1});
    RJsonValue two = table.add(2);
    EnemySetupBuilder::integers(two, u"pRelatedID", {3, 1, 50, -1});
    RJsonValue four = table.add(4);
    EnemySetupBuilder::integers(four, u"pRelatedID", {-1, 5});
    table.add(7);
    load(table, {{0.0f, 0.0f, {}, 3, 1}, {1.0f, 0.0f, {}, 4, 4}, {2.0f, 0.0f, {}, 5, 6}, {3.0f, 0.0f, {}, 3, 40},
                 {4.0f, 0.0f, {}, 4, 8}});
    EXPECT_EQ(m_manager.kindCount, 10);
    EXPECT_EQ(m_manager.loadStep, 3);
    const std::map<uint16_t, uint8_t> needed = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0},
                                                {6, 0}, {7, 0}, {8, 1}, {9, 0}};
    EXPECT_EQ(m_manager.neededKinds, needed);
    // Needed kinds with a record are built; 8 has none.
    std::vector<uint16_t> built;
    for (const auto& [id, record] : m_manager.kindRecords)
        built.push_back(id);
    EXPECT_EQ(built, (std::vector<uint16_t>{1, 2, 3, 4}));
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

    EXPECT_EQ(m_manager.spawnEnemy(4, 0.0f, 0.0f, 0, -1, 0), nullptr);
    EXPECT_EQ(m_manager.spawnEnemy(5, 0.0f, 0.0f, 0, -1, 0), nullptr);
    EXPECT_EQ(m_manager.spawnEnemy(-1, 0.0f, 0.0f, 0, -1, 0), nullptr);
    EXPECT_EQ(m_manager.spawnEnemy(3, 0.0f, 0.0f, 0, -1, 1), nullptr);
    EXPECT_TRUE(m_manager.pool.empty());

    CTovEnemy* a = m_manager.spawnEnemy(3, 1.0f, 2.0f, CTovEnemy::kFacingLeft, 50, 0);
    CTovEnemy* b = m_manager.spawnEnemy(3, 3.0f, 2.0f, 0, -1, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(m_manager.activeList, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->manager, &m_manager);
    EXPECT_EQ(a->resource, m_manager.getKindRecord(3));
    EXPECT_EQ(a->getEnemyId(), 3);
    EXPECT_EQ(a->flags, CTovEnemy::kInUse | CTovEnemy::kFacingLeft);
    EXPECT_EQ(a->lifetime, 50);
    EXPECT_EQ(m_manager.pool.size(), 2u);

    a->release(0);
    EXPECT_EQ(m_manager.acquireEnemy(0), a);
    EXPECT_EQ(m_manager.acquireEnemy(1), nullptr);
    EXPECT_EQ(m_manager.pool.size(), 2u);
}

TEST_F(CTovEnemyManagerTest, KindRecordsAndMarksStayBelowTheKindCount)
{
    EnemySetupBuilder table;
    table.add(2);
    load(table, {});
    ASSERT_EQ(m_manager.kindCount, 3);
    EXPECT_EQ(m_manager.getKindRecord(3), nullptr);
    EXPECT_EQ(m_manager.getKindRecord(-1), nullptr);
    CTovEnemyResource* added = m_manager.getKindRecord(1);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->models.empty());
    EXPECT_EQ(m_manager.kindRecords.count(1), 1u);

    m_manager.markKindNeeded(2);
    m_manager.markKindNeeded(3);
    m_manager.markKindNeeded(-1);
    const std::map<uint16_t, uint8_t> needed = {{0, 0}, {1, 0}, {2, 1}};
    EXPECT_EQ(m_manager.neededKinds, needed);
}

TEST_F(CTovEnemyManagerTest, AMissingTableLoadsNoKind)
{
    EXPECT_EQ(m_manager.load({m_field.get()}), 1);
    EXPECT_EQ(m_manager.kindCount, 1);
    EXPECT_TRUE(m_manager.kindRecords.empty());
    EXPECT_EQ(m_manager.spawnEnemy(0, 0.0f, 0.0f, 0, -1, 0), nullptr);
}

} // namespace
