/*
 * Writes a small field to the test root, loads its record and runs CTovFieldWorld over it. The
 * record reaches setup through shared instances: the loader has to read the written setup file and
 * be installed, next to the play data and the quest rows, before setup can find a field by its
 * number. The tests then look at what setup hangs under the world node, what update does to it and
 * what clear takes away. Teardown takes the shared instances out again, since they outlive a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightEnvironment.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSprite.h"
#include "engine/scene/RWorldNode.h"
#include "game/app/LGameData.h"
#include "game/app/TovPlayTables.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/TovFieldLoader.h"
#include "layout/LNodeBehavior.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/PlayDataTree.h"
#include "tools/col/ColBuilder.h"
#include "tools/image/RtexWriter.h"
#include "tools/model/EffectRscnWriter.h"

namespace {

using qx::test::PlayDataTree;
using Node = PlayDataTree::SceneNode;

RJsonValue names(const std::vector<std::u16string>& list)
{
    RJsonValue array;
    array.setArray();
    for (const std::u16string& name : list)
        array.push(RJsonValue(name));
    return array;
}

// Field 1 in folder "f01/": scenes "a" and "b" (b with emitters), the NPC
// scene "npc" with camp points, a hit map, and quests of kinds 1 and 4.
class CTovFieldWorldTest : public FsTestRoot {
protected:
    // Emitters build their meshes' buffers: a GL context is needed.
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        PlayDataTree tree(root());
        RJsonValue field;
        field.setTable();
        field.set(u"id", RJsonValue(int32_t(1)));
        field.set(u"fieldFolder", RJsonValue(u"f01/"));
        field.set(u"sceneRscn", names({u"a.rxscene", u"b.rxscene"}));
        field.set(u"npcRscn", names({u"npc.rxscene"}));
        // Names are compared with their case: the capital A matches no scene, so a quest of kind 1
        // drops b and keeps a.
        field.set(u"questNoUseRscn", names({u"b.rxscene", u"A.rxscene"}));
        field.set(u"col", RJsonValue(u"f01.col"));
        tree.writeFieldSetup({field});
        tree.writeScene("/spec_win/Fld/f01/a.rxscene", {{u"plain", {}, false}});
        tree.writeScene("/spec_win/Fld/f01/b.rxscene",
                        {{u"tanpopo", {0, 0, 0}, true},
                         {u"cloud_01", {0, 0, 0}, true},
                         {u"cloud_02", {0, 0, 0}, true},
                         {u"inside", {-18.0f, -12.0f, 0}, true},
                         {u"right", {18.0f, 0, 0}, true},
                         {u"above", {0, 10.0f, 0}, true},
                         {u"far", {40.0f, 0, 0}, true}});
        // The points at 1 and -1 are equally far from x 0, which brings out the choice on a tie.
        // The last one is an emitter and must not count as a camp point.
        tree.writeScene("/spec_win/Fld/f01/npc.rxscene",
                        {{u"camp_point", {1.0f, 0, 0}, false},
                         {u"camp_point", {-1.0f, 0, 0}, false},
                         {u"camp_point", {9.0f, 0, 0}, false},
                         {u"camp_point", {3.0f, 0, 0}, true}});
        ASSERT_TRUE(EffectRscnWriter::writeAll(root(), {GamePlay::TovCampFire::kScenePath}));
        qx::tools::ColBuilder col;
        col.bounds = {-50.0f, -50.0f, 50.0f, 50.0f};
        qx::tools::ColBuilder::Section ground;
        ground.shapes.push_back({{{-1, 0}, {1, 0}, {1, -1}, {-1, -1}}, 0x0000, 0xFFFFFFFFu});
        col.sections.push_back(ground);
        const std::vector<uint8_t> colBytes = col.write();
        tree.write("/spec_win/Fld/f01/f01.col", std::string(colBytes.begin(), colBytes.end()));

        // The loader reads the setup file in load, so the record has to be written before this.
        rs_ptr<TovFieldLoader> loader = new TovFieldLoader();
        loader->load();
        TovFieldLoader::setInstance(loader);
        LGameData::setInstance(&m_play);
        m_quests[0].id = u"Q1";
        m_quests[0].questType = 1;
        m_quests[1].id = u"Q4";
        m_quests[1].questType = 4;
        TovQuestTable::setRows(m_quests);
        m_world->setCamera(m_camera);
    }
    // The field goes first, while the loader, play data and quest rows it was set up with are
    // still installed. The play data instance points at m_play, which dies with the fixture, so it
    // has to be cleared here.
    void TearDown() override
    {
        m_field.reset();
        TovQuestTable::setRows({});
        LGameData::setInstance(nullptr);
        TovFieldLoader::setInstance(nullptr);
        LNodeBehavior::deleteAll();
        FsTestRoot::TearDown();
    }

    // A row below 0 means no quest. Call it before setup, which chooses the scenes by the quest's
    // kind.
    void runQuest(int32_t row)
    {
        m_play.questRunning = row >= 0 ? 1 : 0;
        m_play.questIndex = row;
    }

    LGameData m_play;
    std::vector<TovQuestInfo> m_quests = std::vector<TovQuestInfo>(2);
    rs_ptr<RWorldNode> m_world = new RWorldNode();
    rs_ptr<RCameraNode> m_camera = new RCameraNode();
    // Takes a raw pointer to the world node, so it has to stay declared below m_world: built after
    // it and destroyed before it.
    std::unique_ptr<CTovFieldWorld> m_field = std::make_unique<CTovFieldWorld>(m_world.get(), nullptr);
};

// Without a quest both scenes load. Kind 1 leaves out the names in questNoUseRscn, and kind 4
// loads no scene at all, though setup still succeeds and the camp fire is there. An index past the
// two quest rows counts as no quest.
TEST_F(CTovFieldWorldTest, TheQuestKindChoosesTheScenes)
{
    struct Case {
        const char* name;
        int32_t questRow;
        size_t scenes;
    };
    // Row 5 has no data: no quest.
    const Case cases[] = {{"no quest", -1, 2}, {"kind 1", 0, 1}, {"kind 4", 1, 0}, {"no row", 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runQuest(c.questRow);
        ASSERT_EQ(m_field->setup(1), CTovFieldWorld::kSetupDone);
        EXPECT_EQ(m_field->scenes().size(), c.scenes);
        EXPECT_EQ(m_world->getChildCount(), c.scenes + 1) << "the scenes and the camp fire";
        // The next case uses the same world node, so children left behind here would spoil its
        // count.
        m_field->clear();
        EXPECT_EQ(m_world->getChildCount(), 0);
    }
    runQuest(0);
    ASSERT_EQ(m_field->setup(1), CTovFieldWorld::kSetupDone);
    EXPECT_FALSE(m_field->isRscnUnused(u"a.rxscene"));
    EXPECT_FALSE(m_field->isRscnUnused(u"B.rxscene"));
    EXPECT_TRUE(m_field->isRscnUnused(u"b.rxscene"));
}

// The far background is one sprite on screen 0 stretched over 1280 x 720,
// with the default texture when the row names none or its file is missing;
// the light turns to the record's angles and back to the default on clear.
TEST_F(CTovFieldWorldTest, TheFarBackgroundCoversTheScreenAndTheLightFollowsTheRecord)
{
    qx::test::Gl2dScreens screens;
    qx::tools::RtexWriter::Options options;
    options.width = 64;
    options.height = 32;
    options.format = 2;
    options.pitch = 256;
    const std::vector<uint8_t> pixels(size_t(256) * 32, 0x7F);
    const std::vector<uint8_t> rtex = qx::tools::RtexWriter::write(options, pixels.data(), pixels.size());
    PlayDataTree tree(root());
    tree.write("/spec_win/FarBG/md_en_B.rtex", std::string(rtex.begin(), rtex.end()));
    const RTexture* fallback = screens.context().textureStages().defaultTexture().get();
    ASSERT_NE(fallback, nullptr);
    ASSERT_GT(fallback->imageWidth(), 0);
    struct Case {
        const char* name;
        int32_t bgImg;
        bool ownImage;
    };
    // Image 2 names the file written above, 3 names one that is not on disk and 0 names none.
    for (const Case& c : {Case{"NULL", 0, false}, Case{"md_en_B", 2, true}, Case{"md_en_C missing", 3, false}}) {
        SCOPED_TRACE(c.name);
        RJsonValue field;
        field.setTable();
        field.set(u"id", RJsonValue(int32_t(1)));
        field.set(u"fieldFolder", RJsonValue(u"f01/"));
        field.set(u"BGImg", RJsonValue(c.bgImg));
        RJsonValue rotation;
        rotation.setArray();
        for (double degrees : {0.0, 90.0, 0.0})
            rotation.push(RJsonValue(degrees));
        field.set(u"toonDirectLightRot", rotation);
        // A loader that has already read the old record would not see this one, so each case loads
        // and installs a new loader. The record lists no scenes and no hit map, and setup must
        // still succeed.
        tree.writeFieldSetup({field});
        rs_ptr<TovFieldLoader> loader = new TovFieldLoader();
        loader->load();
        TovFieldLoader::setInstance(loader);

        ASSERT_EQ(m_field->setup(1), CTovFieldWorld::kSetupDone);
        const rs_ptr<RSprite>& sprite = m_field->backgroundSprite();
        ASSERT_TRUE(sprite);
        // For the 64 x 32 image the scales are 1280 / 64 = 20 and 720 / 32 = 22.5.
        const float width = c.ownImage ? 64.0f : float(fallback->imageWidth());
        const float height = c.ownImage ? 32.0f : float(fallback->imageHeight());
        EXPECT_EQ(sprite->texture.get() == fallback, !c.ownImage);
        EXPECT_FLOAT_EQ(sprite->scale[0], 1280.0f / width);
        EXPECT_FLOAT_EQ(sprite->scale[1], 720.0f / height);
        // The record's 90 degrees are a quarter turn about y, which takes a light along +z to (1,
        // 0, 0).
        const RVector3 turned = RLightEnvironment::getInstance().lightDirection;
        EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
        EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
        EXPECT_NEAR(turned.z, 0.0f, 1e-5f);

        m_field->clear();
        EXPECT_FALSE(m_field->backgroundSprite());
        // 0.34906584 is 20 degrees in radians: the default direction leans 20 degrees from +z
        // toward +y.
        const RVector3 back = RLightEnvironment::getInstance().lightDirection;
        EXPECT_NEAR(back.x, 0.0f, 1e-5f);
        EXPECT_NEAR(back.y, std::sin(0.34906584f), 1e-5f);
        EXPECT_NEAR(back.z, std::cos(0.34906584f), 1e-5f);
    }
}

// Number 2 has no record in the loader, and with no loader installed even number 1 cannot be
// found.
TEST_F(CTovFieldWorldTest, AFieldWithoutARecordIsALastingFailure)
{
    EXPECT_EQ(m_field->setup(2), CTovFieldWorld::kSetupFailed);
    TovFieldLoader::setInstance(nullptr);
    EXPECT_EQ(m_field->setup(1), CTovFieldWorld::kSetupFailed);
}

TEST_F(CTovFieldWorldTest, EmittersPauseOutsideTheViewBox)
{
    ASSERT_EQ(m_field->setup(1), CTovFieldWorld::kSetupDone);
    EXPECT_EQ(m_field->hitMap().sectionCount(), 1u);
    // Scene b has seven emitters, but the tanpopo and cloud names are not tracked for pausing,
    // which leaves four.
    ASSERT_EQ(m_field->emitters().size(), 4u);
    m_field->update();
    const RSceneNode& scene = *m_field->scenes()[1];
    struct Case {
        const char16_t* name;
        bool paused;
    };
    // The left edge belongs to the view box and the top edge does not: x -18 equals x0 and plays,
    // y 10 equals y1 and pauses.
    for (const Case c : {Case{u"inside", false}, Case{u"right", true}, Case{u"above", true}, Case{u"far", true},
                         Case{u"tanpopo", false}}) {
        const rs_ptr<RNode> node = scene.findNode(c.name);
        ASSERT_TRUE(node);
        // The message takes the first three characters of the name, so a new case needs a name at
        // least as long as far.
        EXPECT_EQ(static_cast<RParticleEmitterNode&>(*node).paused, c.paused) << std::string(c.name, c.name + 3);
    }
    EXPECT_EQ(m_field->camera()->viewBox.x0, -18.0f);
    EXPECT_EQ(m_field->camera()->viewBox.y1, 10.0f);
    // The camera moves on: the far one plays, the others pause.
    m_field->camera()->follow({40.0f, 0.0f, 0.0f}, 0, nullptr);
    m_field->update();
    EXPECT_FALSE(static_cast<RParticleEmitterNode&>(*scene.findNode(u"far")).paused);
    EXPECT_TRUE(static_cast<RParticleEmitterNode&>(*scene.findNode(u"inside")).paused);
}

// The fire stands .45 to the left of the chosen point, at z -.8. From x 0 the points at 1 and -1
// tie and the first in the scene wins, which gives 1 - .45 = .55. From x 8 the point at 9 is
// nearest, which gives 8.55.
TEST_F(CTovFieldWorldTest, TheCampFireStandsBesideTheNearestCampPoint)
{
    ASSERT_EQ(m_field->setup(1), CTovFieldWorld::kSetupDone);
    GamePlay::TovCampFire* fire = m_field->campFire();
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->node());
    EXPECT_EQ(fire->campPoints.size(), 3u) << "plain camp_point nodes only";
    fire->update(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(fire->node()->position.x, 1.0f - 0.45f);
    EXPECT_FLOAT_EQ(fire->node()->position.z, -0.8f);
    fire->update(8.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(fire->node()->position.x, 9.0f - 0.45f);
}

// Within 4 in x and 3 in y of the origin the volume is full. Beyond that the squared distance
// decides: 8.66 squared is 74.9956, just under 75, and 8.67 squared is 75.1689, just over. A sound
// out of range returns -1 and leaves the queue as it was.
TEST_F(CTovFieldWorldTest, SoundsAreHeardWithinTheirRangeAndPlayAfterTheirDelays)
{
    ASSERT_EQ(m_field->setup(1), CTovFieldWorld::kSetupDone);
    // The square root of 75 beyond the dead zone, to two places.
    const float reach = 8.66f;
    EXPECT_EQ(m_field->playSeAtDelayed(4.0f, 3.0f, 5, 1), 1);
    ASSERT_EQ(m_field->pendingSounds().size(), 1u);
    EXPECT_NEAR(m_field->pendingSounds()[0].volume, 1.0f, 1e-6f);
    EXPECT_EQ(m_field->playSeAtDelayed(4.0f + reach, 0.0f, 6, 3), 1);
    ASSERT_EQ(m_field->pendingSounds().size(), 2u);
    EXPECT_NEAR(m_field->pendingSounds()[1].volume, 0.0f, 1e-4f);
    EXPECT_EQ(m_field->playSeAtDelayed(4.0f + reach + 0.01f, 0.0f, 7, 2), -1);
    EXPECT_EQ(m_field->playSeAt(0.0f, -3.0f - reach - 0.01f, 7), -1);
    EXPECT_EQ(m_field->playSeAt(-4.0f - reach, 3.0f, 7), 1);
    // playSeAt does not use the queue, even for the sound that was heard.
    EXPECT_EQ(m_field->pendingSounds().size(), 2u);

    // The delays start at 1 and 3 and drop by one each update. A slot at 0 stays in place while
    // the other still counts, and the queue empties on the update after both have reached 0.
    const std::vector<std::vector<int32_t>> delays = {{0, 2}, {0, 1}, {0, 0}, {}};
    for (const std::vector<int32_t>& expected : delays) {
        m_field->update();
        std::vector<int32_t> left;
        for (const TovSeRequest& r : m_field->pendingSounds())
            left.push_back(r.delay);
        EXPECT_EQ(left, expected);
    }
    // A free slot is taken again before the queue grows.
    EXPECT_EQ(m_field->playSeAtDelayed(0.0f, 0.0f, 5, 1), 1);
    // Takes the delay from 1 to 0, which frees the slot without removing it. Id 6 then replaces id
    // 5 and the size stays 1.
    m_field->update();
    EXPECT_EQ(m_field->playSeAtDelayed(0.0f, 0.0f, 6, 2), 1);
    ASSERT_EQ(m_field->pendingSounds().size(), 1u);
    EXPECT_EQ(m_field->pendingSounds()[0].id, 6);
}

// The model's name is the folder's name, g and the number padded to two digits. A missing file
// still gives an object, so the result has to be asked with isLoaded, not tested for null.
TEST_F(CTovFieldWorldTest, GimmickModelsComeFromTheFieldFolder)
{
    ASSERT_EQ(m_field->setup(1), CTovFieldWorld::kSetupDone);
    EXPECT_EQ(m_field->gimmickModelPath(3), u"/spec_win/Fld/f01/f01g03.rxmodel");
    EXPECT_EQ(m_field->gimmickModelPath(12), u"/spec_win/Fld/f01/f01g12.rxmodel");
    const rs_ptr<CTovModel> missing = m_field->loadGimmickModel(3);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isLoaded());
}

}
