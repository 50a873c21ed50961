/*
 * Checks that TovFieldLoader turns a JSON list of field records into a collection keyed by id, and
 * that absent or malformed members fall back to defaults. Most tests pass text straight to parse,
 * with textBlock wrapping it in a memory block and recordOf picking out the single record. The
 * last test goes through load and a file put under the test root, and shows that the held list is
 * replaced only once that file exists. Loaders are local to a test or helper call, so no records
 * carry over between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/TovFieldLoader.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/rson/RRsonWriter.h"

namespace {

using Names = std::vector<std::u16string>;

// The block is asked for at exactly the text's length and no terminator is copied, so parse has to
// go by the block's size.
rs_ptr<RMemBlock> textBlock(const std::string& text)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(text.size()), 4);
    std::copy(text.begin(), text.end(), block->data());
    return block;
}

// The record of a one-element list.
rs_ptr<TovFieldInfo> recordOf(const std::string& element)
{
    TovFieldLoader loader;
    loader.parse(textBlock("[" + element + "]"));
    EXPECT_EQ(loader.fields().size(), 1u) << element;
    // EXPECT_EQ does not stop the test, so an empty list must be handled here: a default record is
    // returned rather than dereferencing begin(). The caller uses the record after the local
    // loader is gone, so the returned rs_ptr has to keep it alive.
    return loader.fields().empty() ? rs_ptr<TovFieldInfo>(new TovFieldInfo()) : loader.fields().begin()->second;
}

// The tolerance allows for float rounding in the conversion from degrees to radians.
void expectRotation(const RVector3& got, const RVector3& want, const std::string& element)
{
    EXPECT_NEAR(got.x, want.x, 1e-6f) << element;
    EXPECT_NEAR(got.y, want.y, 1e-6f) << element;
    EXPECT_NEAR(got.z, want.z, 1e-6f) << element;
}

TEST(TovFieldLoader, MembersReadTheirValuesOrDefaults)
{
    const RVector3 fallback = TovFieldInfo::kDefaultLightRotation;
    // Each case states all three members, so an element that sets one of them also proves that the
    // other two keep their defaults.
    struct Case {
        std::string element;
        Names scenes;
        int32_t bgImg;
        RVector3 light;
    };
    // A "null" string ends a scene list, so ["a", "null", "b"] keeps only "a", and a bare string
    // counts as no list. BGImg keeps 0 and 4, while 7 and -1 fall back to 1. The light needs
    // exactly three numbers: two, four or a string among them give the whole default, not a partly
    // filled vector. Valid angles go from degrees to radians, so 10 becomes about 0.1745.
    const Case cases[] = {
        {R"({"sceneRscn": ["a", "null", "b"]})", {u"a"}, 1, fallback},
        {R"({"sceneRscn": ["null", "a"]})", {}, 1, fallback},
        {R"({"sceneRscn": "a"})", {}, 1, fallback},
        {R"({"BGImg": 7})", {}, 1, fallback},
        {R"({"BGImg": -1})", {}, 1, fallback},
        {R"({"BGImg": 0})", {}, 0, fallback},
        {R"({"BGImg": 4})", {}, 4, fallback},
        {R"({"toonDirectLightRot": [10, 20]})", {}, 1, fallback},
        {R"({"toonDirectLightRot": [10, 20, 30, 40]})", {}, 1, fallback},
        {R"({"toonDirectLightRot": [10, "x", 30]})", {}, 1, fallback},
        {R"({"toonDirectLightRot": [10, 20.5, -30]})", {},  1,
         {10 * 0.017453292f, 20.5f * 0.017453292f, -30 * 0.017453292f}},
        {R"(7)", {}, 1, fallback},
        {R"("field")", {}, 1, fallback},
    };
    for (const Case& c : cases) {
        const rs_ptr<TovFieldInfo> info = recordOf(c.element);
        EXPECT_EQ(info->sceneRscn, c.scenes) << c.element;
        EXPECT_EQ(info->bgImg, c.bgImg) << c.element;
        expectRotation(info->toonDirectLightRot, c.light, c.element);
    }
}

// Sets the members that the case table above leaves out, each with a value that differs from its
// default, except where a "null" entry is meant to leave the list empty.
TEST(TovFieldLoader, AFullRecord)
{
    const rs_ptr<TovFieldInfo> info = recordOf(R"({
        "id": 12, "fieldFolder": "f01/", "name": "Meadow", "col": "f01.col", "grid": 3,
        "fruitRscn": ["fr"], "npcRscn": ["npc", "null"], "followArrowRscn": ["arrow"], "enemyRscn": ["e1", "e2"],
        "screenFogTexPathV": ["v.png"], "screenFogVTransparentMin": [-0.5, 0.25], "screenFogVTransparentMax": [1.5, 0.75],
        "screenFogTexPathH": ["h.png", "null"], "screenFogHTransparentMin": [-2], "screenFogHTransparentMax": [3],
        "waterRippleTopTexture": "top.png", "waterRippleSideTexture": "side.png",
        "questNoUseRscn": ["q"], "timeAttackNoUseRscn": ["t", "null", "u"], "challengeNoUseRscn": ["null"]})");
    EXPECT_EQ(info->id, 12);
    EXPECT_EQ(info->fieldFolder, u"f01/");
    EXPECT_EQ(info->name, u"Meadow");
    EXPECT_EQ(info->col, u"f01.col");
    EXPECT_EQ(info->grid, 3);
    EXPECT_EQ(info->fruitRscn, Names{u"fr"});
    EXPECT_EQ(info->npcRscn, Names{u"npc"});
    EXPECT_EQ(info->followArrowRscn, Names{u"arrow"});
    EXPECT_EQ(info->enemyRscn, (Names{u"e1", u"e2"}));
    // Fog texture names get a folder prefix on loading, whereas the water ripple textures below
    // are kept as written.
    EXPECT_EQ(info->screenFogTexPathV, Names{u"/spec_win/screenEffect/v.png"});
    // Fog lists have no "null" end.
    EXPECT_EQ(info->screenFogTexPathH, (Names{u"/spec_win/screenEffect/h.png", u"/spec_win/screenEffect/null"}));
    // Transparency values are clamped to 0..1 one by one: -0.5 becomes 0 and 1.5 becomes 1, while
    // 0.25 and 0.75 pass unchanged.
    EXPECT_EQ(info->screenFogVTransparentMin, (std::vector<float>{0.0f, 0.25f}));
    EXPECT_EQ(info->screenFogVTransparentMax, (std::vector<float>{1.0f, 0.75f}));
    EXPECT_EQ(info->screenFogHTransparentMin, std::vector<float>{0.0f});
    EXPECT_EQ(info->screenFogHTransparentMax, std::vector<float>{1.0f});
    EXPECT_EQ(info->waterRippleTopTexture, u"top.png");
    EXPECT_EQ(info->waterRippleSideTexture, u"side.png");
    EXPECT_EQ(info->questNoUseRscn, Names{u"q"});
    // The list stops at "null" instead of skipping it, so "u" is lost too.
    EXPECT_EQ(info->timeAttackNoUseRscn, Names{u"t"});
    EXPECT_TRUE(info->challengeNoUseRscn.empty());
}

// An element that is not an object is not dropped. It still yields a record, stored under the
// default id 0, which is why recordOf finds one entry for each of these.
TEST(TovFieldLoader, AMissingMemberOrANonObjectGivesTheDefaults)
{
    for (const std::string element : {"{}", "[1, 2]", "null", "\"x\""}) {
        const rs_ptr<TovFieldInfo> info = recordOf(element);
        EXPECT_EQ(info->id, 0) << element;
        EXPECT_TRUE(info->fieldFolder.empty()) << element;
        EXPECT_TRUE(info->sceneRscn.empty()) << element;
        EXPECT_TRUE(info->screenFogTexPathV.empty()) << element;
        EXPECT_EQ(info->bgImg, 1) << element;
        EXPECT_EQ(info->grid, 0) << element;
        expectRotation(info->toonDirectLightRot, TovFieldInfo::kDefaultLightRotation, element);
    }
}

TEST(TovFieldLoader, ALaterRecordOfAnIdReplacesTheEarlierAndParseStartsAfresh)
{
    TovFieldLoader loader;
    loader.parse(textBlock(R"([{"id": 3, "name": "first"}, {"id": 1}, {"id": 3, "name": "second"}])"));
    ASSERT_EQ(loader.fields().size(), 2u);
    // Id 3 comes first in the text, yet iteration starts at 1, so the order is by id and not by
    // position in the list.
    EXPECT_EQ(loader.fields().begin()->first, 1);
    ASSERT_NE(loader.find(3), nullptr);
    EXPECT_EQ(loader.find(3)->name, u"second");
    // An id that was not loaded gives a null pointer, so callers have to check the result before
    // using it.
    EXPECT_EQ(loader.find(2), nullptr);

    // A root that is no array, or text that is no JSON, leaves an empty list.
    for (const std::string text : {R"({"id": 3})", "[{", ""}) {
        // Loading id 5 first makes the check meaningful: the list can only be empty afterwards if
        // the failed parse also cleared the old records.
        loader.parse(textBlock(R"([{"id": 5}])"));
        loader.parse(textBlock(text));
        EXPECT_TRUE(loader.fields().empty()) << text;
    }
}

class TovFieldLoaderFile : public FsTestRoot {};

TEST_F(TovFieldLoaderFile, LoadReadsTheSetupFileAndAMissingFileKeepsTheList)
{
    TovFieldLoader loader;
    loader.parse(textBlock(R"([{"id": 9}])"));
    // Nothing has been put at the setup path yet. Unlike a parse of bad text, a load without a
    // file leaves the earlier record 9 in place.
    loader.load();
    ASSERT_EQ(loader.fields().size(), 1u);
    EXPECT_NE(loader.find(9), nullptr);

    // The file content is built as a value tree and serialized by RRsonWriter, so load is tested
    // on the writer's bytes and not on the hand-written text that parse gets above.
    RJsonValue record;
    record.setTable();
    record.set(u"id", RJsonValue(int32_t(4)));
    record.set(u"fieldFolder", RJsonValue(u"f04/"));
    RJsonValue root;
    root.setArray();
    root.push(record);
    const std::vector<uint8_t> bytes = RRsonWriter::write(root);
    put("/spec_win/Fld/FieldSetup.json", std::string(bytes.begin(), bytes.end()));
    loader.load();
    // A size of one shows that record 9 was replaced by record 4, not joined by it.
    ASSERT_EQ(loader.fields().size(), 1u);
    ASSERT_NE(loader.find(4), nullptr);
    EXPECT_EQ(loader.find(4)->fieldFolder, u"f04/");
}

}
