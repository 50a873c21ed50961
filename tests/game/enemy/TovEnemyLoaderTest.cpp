/*
 * Feeds built setup tables to the enemy loader and checks both ends: the records the loader keeps
 * and the enemy kinds filled from them. A table goes through readSetup into records found by id,
 * and a kind then takes one record through load, ending up with routine pointers, collision boxes,
 * an outline and models. Missing keys, unknown names, unusable ids and broken bytes are tested
 * beside the good input, since a table with such entries must still load as far as it can.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/enemy/CTovEnemyResource.h"
#include "game/enemy/TovEnemyLoader.h"
#include "game/enemy/kinds/BubblesCrabs.h"
#include "game/enemy/kinds/Kingyo.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/EnemySetupBuilder.h"
#include "tests/support/EnemyModelFixture.h"

namespace {

using qx::test::EnemySetupBuilder;
using qx::test::EnemyModelFixture;

class TovEnemyLoaderTest : public FsTestRoot {
protected:
    // Each call makes a fresh loader, so no records carry over from one table to the next.
    rs_ptr<TovEnemyLoader> read(const EnemySetupBuilder& table)
    {
        rs_ptr<TovEnemyLoader> loader(new TovEnemyLoader());
        loader->readSetup(table.bytes());
        return loader;
    }
};

TEST_F(TovEnemyLoaderTest, TheRegistryHoldsEveryKindRoutineByName)
{
    const TovEnemyLoader loader;
    // These are exact counts, so registering or removing a routine means changing them too.
    EXPECT_EQ(loader.setupMap.size(), 38u);
    EXPECT_EQ(loader.moveMap.size(), 69u);
    EXPECT_EQ(loader.touchMap.size(), 13u);
    EXPECT_TRUE(loader.preRenderMap.empty());
    EXPECT_EQ(loader.setupMap.at(u"SetupKingyo"), &enemykinds::SetupKingyo);
    EXPECT_EQ(loader.moveMap.at(u"MoveKingyoDownHook"), &enemykinds::MoveKingyoDownHook);
    // The bubbles share the small crab's touch; the do-nothing names one routine.
    EXPECT_EQ(loader.touchMap.at(u"TouchBubble"), &enemykinds::TouchZakoCrab);
    EXPECT_EQ(loader.touchMap.at(u"TouchGrumboBubble"), &enemykinds::TouchZakoCrab);
    EXPECT_EQ(loader.touchMap.at(u"TouchKomaInu"), loader.touchMap.at(u"CapturedWhitePig"));
    EXPECT_EQ(loader.touchMap.at(u"CapturedKomaInu"), loader.touchMap.at(u"CapturedWhitePig"));
    // Shows that the names above agree because they share one routine, not because every name
    // leads to the same place.
    EXPECT_NE(loader.touchMap.at(u"TouchKomaInu"), loader.touchMap.at(u"TouchZakoPig"));
}

TEST_F(TovEnemyLoaderTest, RecordsReadTheirKeysWithTheirDefaults)
{
    EnemySetupBuilder table;
    // Record 1 fills in many keys, record 2 leaves most of them out or gives them odd values, and
    // id 5 appears twice.
    RJsonValue full = table.add(1);
    EnemySetupBuilder::numbers(full, u"StdCollPar", {0.5f, 1.0f, 2.0f, 3.0f});
    EnemySetupBuilder::numbers(full, u"FldCollPar", {-1.0f, 0.0f, 1.0f, 2.0f});
    EnemySetupBuilder::numbers(full, u"PiyoPos", {1.0f, 2.0f, 3.0f, 4.0f});
    EnemySetupBuilder::integers(full, u"pRelatedID", {4, -1});
    EnemySetupBuilder::text(full, u"shaderID", u"bone_shader");
    EnemySetupBuilder::text(full, u"pProcSetup", u"SetupKingyo");
    // This name is not in the registry: the kind gets a null move routine, and load still returns
    // 1.
    EnemySetupBuilder::text(full, u"pProcMove", u"MoveNothingSuchNamed");
    EnemySetupBuilder::text(full, u"pCBTouched", u"TouchBubble");
    full.set(u"iAttackDamage", RJsonValue(7));
    full.set(u"fSetHP", RJsonValue(250.0f));
    full.set(u"iSplashType", RJsonValue(-1));
    RJsonValue bare = table.add(2);
    EnemySetupBuilder::numbers(bare, u"StdCollPar", {1.0f, 2.0f, 3.0f, 4.0f});
    // One number where a box has four; the rest must come out as 0, not as the values of
    // StdCollPar.
    EnemySetupBuilder::numbers(bare, u"LureCollPar", {9.0f});
    EnemySetupBuilder::text(bare, u"shaderID", u"other");
    // A boolean where a number belongs; it ends up as 0 and the record is kept.
    bare.set(u"iAttackDamage", RJsonValue(false));
    RJsonValue first = table.add(5);
    first.set(u"fSetHP", RJsonValue(1.0f));
    RJsonValue second = table.add(5);
    second.set(u"fSetHP", RJsonValue(2.0f));

    const rs_ptr<TovEnemyLoader> loader = read(table);
    const rs_ptr<TovEnemyLoader::ResourcePar> a = loader->findResource(1);
    const rs_ptr<TovEnemyLoader::ResourcePar> b = loader->findResource(2);
    ASSERT_TRUE(a && b);
    // Of two records with the same id the later one is found, so the value is 2 and not 1.
    EXPECT_EQ(loader->findResource(5)->setHp, 2.0f);
    EXPECT_EQ(loader->findResource(3), nullptr);

    CTovEnemyResource kind;
    EXPECT_EQ(kind.load(*a), 1);
    // FldCollPar -1, 0, 1, 2 gives a box from x -1 to 1 and y 0 to 2 whose lower end is drawn to a
    // point. Its corners run from the top left over the right side, which stops at y 0.5, to the
    // tip at (0, 0) and up to the left side.
    struct Point {
        float x, y;
    } outline[] = {{-1.0f, 2.0f}, {1.0f, 2.0f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {-1.0f, 0.5f}};
    ASSERT_EQ(kind.getFieldPolygon().vertexCount, 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(kind.fieldPolygon.vertices[size_t(i)].x, outline[i].x) << i;
        EXPECT_FLOAT_EQ(kind.fieldPolygon.vertices[size_t(i)].y, outline[i].y) << i;
    }
    // Record 1 names neither a lure nor a rot box, so both take over StdCollPar: 3 is its fourth
    // number and 0.5 its first.
    EXPECT_FLOAT_EQ(kind.lureCollPar.halfHeight, 3.0f);
    EXPECT_FLOAT_EQ(kind.rotCollPar.x, 0.5f);
    EXPECT_FLOAT_EQ(kind.piyoPos[2], 3.0f);
    EXPECT_EQ(kind.relatedIds, (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(a->shaderId, TovEnemyLoader::kBoneShader);
    EXPECT_EQ(kind.attackDamage, 7);
    EXPECT_EQ(kind.splashType, -1);
    EXPECT_EQ(kind.procSetup, &enemykinds::SetupKingyo);
    EXPECT_EQ(kind.procMove, nullptr);
    EXPECT_EQ(kind.cbTouched, &enemykinds::TouchZakoCrab);
    EXPECT_TRUE(a->pathTable.empty());
    EXPECT_TRUE(kind.models.empty());

    // A present box starts from zeros; a missing outline is a point at the origin.
    CTovEnemyResource other;
    other.load(*b);
    EXPECT_FLOAT_EQ(other.lureCollPar.x, 9.0f);
    EXPECT_FLOAT_EQ(other.lureCollPar.halfHeight, 0.0f);
    // Only the lure box is present in record 2, so the rot box still falls back to StdCollPar,
    // whose fourth number is 4.
    EXPECT_FLOAT_EQ(other.rotCollPar.halfHeight, 4.0f);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(other.fieldPolygon.vertices[size_t(i)].x, 0.0f) << i;
        EXPECT_EQ(other.fieldPolygon.vertices[size_t(i)].y, 0.0f) << i;
    }
    // A shader name that is not known and a missing one, as in record 5, both give the default.
    EXPECT_EQ(b->shaderId, TovEnemyLoader::kDefaultShader);
    EXPECT_EQ(loader->findResource(5)->shaderId, TovEnemyLoader::kDefaultShader);
    EXPECT_EQ(b->attackDamage, 0);
}

TEST_F(TovEnemyLoaderTest, TheKindCountIsTheLargestUsableIdPlusOne)
{
    // An empty table still counts 1. Ids 3, 9 and 4 give 9 + 1 = 10 whatever their order. Ids -1
    // and 65535 are dropped, so {2, 65535} keeps one record and counts 3. The largest id taken is
    // 65534, because its count of 65535 is the most a uint16_t holds.
    struct Case {
        std::vector<int32_t> ids;
        uint16_t count;
        size_t records;
    } cases[] = {{{}, 1, 0}, {{3, 9, 4}, 10, 3}, {{2, 65535}, 3, 1}, {{-1, 0}, 1, 1}, {{65534}, 65535, 1}};
    for (const Case& c : cases) {
        EnemySetupBuilder table;
        for (const int32_t id : c.ids)
            table.add(id);
        const rs_ptr<TovEnemyLoader> loader = read(table);
        EXPECT_EQ(loader->kindCount(), c.count) << c.ids.size();
        EXPECT_EQ(loader->records().size(), c.records) << c.count;
    }
}

TEST_F(TovEnemyLoaderTest, BadBytesGiveNoRecords)
{
    // JSON that breaks off inside its first object. The string stays in scope for the whole test,
    // so the block's bytes remain valid even if it does not copy them.
    const std::string garbage = "[{\"id\": 4,";
    struct Case {
        rs_ptr<RMemBlock> bytes;
    } cases[] = {{nullptr}, {new RMemBlock_unsafe(garbage.data(), int32_t(garbage.size()))}};
    for (const Case& c : cases) {
        TovEnemyLoader loader;
        loader.readSetup(c.bytes);
        EXPECT_TRUE(loader.records().empty());
        // The count is the same as for an empty table, 1 and not 0.
        EXPECT_EQ(loader.kindCount(), 1);
    }
}

TEST_F(TovEnemyLoaderTest, PathGroupsBecomeOneModelEach)
{
    const std::vector<std::u16string> scene = EnemyModelFixture::write(root(), "crab", {u"B:HASAMI_R"}, {{u"walk", 4}});
    EnemySetupBuilder table;
    RJsonValue flat = table.add(1);
    EnemySetupBuilder::paths(flat, {{u"/Enemy/a.rxmodel", u"/Enemy/a"}, {u"/Enemy/b.rxmodel", u"/Enemy/b"}});
    RJsonValue set = table.add(2);
    // With iStat set, the groups of this record are loaded as scenes, each of which needs the
    // complete list of files in scene.
    set.set(u"iStat", RJsonValue(1));
    EnemySetupBuilder::paths(set, {scene, {scene[0], scene[1]}});
    const rs_ptr<TovEnemyLoader> loader = read(table);

    const rs_ptr<TovEnemyLoader::ResourcePar> par = loader->findResource(1);
    // Each group is followed by a null and the table ends with one more: (2 + 1) + (2 + 1) + 1 =
    // 7. The nulls therefore sit at 2, 5 and 6, and the second group starts at 3.
    ASSERT_EQ(par->pathTable.size(), 7u);
    EXPECT_EQ(*par->pathTable[0], u"/spec_win/Enemy/a.rxmodel");
    EXPECT_FALSE(par->pathTable[2]);
    EXPECT_FALSE(par->pathTable[5] || par->pathTable[6]);
    CTovEnemyResource kind;
    kind.load(*par);
    ASSERT_EQ(kind.models.size(), 2u);
    EXPECT_EQ(kind.getModel(1), kind.models[1]);
    // Two models make 2 the first index past the end; it gives null, as a negative index does.
    EXPECT_EQ(kind.getModel(2), nullptr);
    EXPECT_EQ(kind.getModel(-1), nullptr);

    // A scene set; its second group is too short and stays empty.
    CTovEnemyResource sceneKind;
    sceneKind.load(*loader->findResource(2));
    ASSERT_EQ(sceneKind.models.size(), 2u);
    EXPECT_TRUE(sceneKind.models[0]->scene && sceneKind.models[0]->root);
    // The short group still takes its place in the list, so the indices of the other models do not
    // shift.
    EXPECT_FALSE(sceneKind.models[1]->scene || sceneKind.models[1]->root);
    sceneKind.releaseModels();
    EXPECT_TRUE(sceneKind.models.empty());
}

} // namespace
