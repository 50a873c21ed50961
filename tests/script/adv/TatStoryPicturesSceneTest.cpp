/*
 * Runs short story scripts against pictures, trim data and animation blocks written by the tests
 * themselves, then inspects the picture and animation slots the scripts filled. Files are put in
 * place before the scene runs, because the script commands look them up while startScript
 * executes. Picture results are checked by slot size, node position or single texels read back
 * from the texture; animations by layer state after manual updates. The transition test runs no
 * script and creates its effects directly.
 */
#include "engine/render/RCaptureUtil.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"
#include "game/app/TovPlayTables.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "layout/LSsLayer.h"
#include "script/PictureSlot.h"
#include "script/TatAnimeSlots.h"
#include "script/TatTransitionCaptureEffectFunc.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/StoryScene.h"
#include "tools/ss/LSsDataWriter.h"

#include <gtest/gtest.h>

#include <string>

using qx::test::StoryScene;

namespace {

// As 0xAABBGGRR these are opaque red and opaque green, so a single texel tells whether it came
// from the base picture or from the pasted part.
constexpr uint32_t kBase = 0xFF0000FFu;
constexpr uint32_t kFace = 0xFF00FF00u;

// The texel of the texture's pixel image as 0xAABBGGRR, 0 when unreadable.
uint32_t texel(RTexture& texture, int32_t x, int32_t y)
{
    RImageDesc pixel;
    // One pixel is enough room, as each call reads a 1 x 1 area; block stays in scope until the
    // bytes behind pixel.data have been read.
    const rs_ptr<RMemBlock> block = RImageUtil::allocImage(RPixelFormat::RGBA8888, 1, 1, -1, pixel);
    if (!block || !texture.readImage(pixel, x, y, 1, 1))
        return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(pixel.data);
    // The bytes lie in the order R, G, B, A; shifting them together gives the same number on any
    // byte order, so bytes FF 00 00 FF become 0xFF0000FF, which is kBase.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::string trimInfo(int32_t fullWidth, int32_t fullHeight, int32_t width, int32_t height, int32_t x, int32_t y)
{
    // The full size comes first, then the size of the cut-out, then its place in the full picture:
    // (640, 720, 64, 64, 100, 40) describes a 64 x 64 piece whose top left corner belongs at (100,
    // 40) of a 640 x 720 picture.
    return "{\"trimmed\": true, \"originalSize\": [" + std::to_string(fullWidth) + ", " + std::to_string(fullHeight) +
           "], \"trimSize\": [" + std::to_string(width) + ", " + std::to_string(height) + "], \"trimOffset\": [" +
           std::to_string(x) + ", " + std::to_string(y) + "]}";
}

// The food animation's SS block: three animations of four frames, each
// key drawing the part of cell 1.
std::string foodBlock()
{
    using W = qx::tools::LSsDataWriter;
    W::Block block;
    block.keys = {W::Key{}};
    const W::Anime anime{{{"food", TatAnimeSlots::kFoodPart, 0, 0}}, {{0}, {0}, {0}, {0}}, 60};
    // Three animations make 0 to 2 the valid indices, which the out-of-range play cases further
    // down depend on.
    block.animes = {anime, anime, anime};
    const std::vector<uint8_t> bytes = W::write(block);
    return std::string(bytes.begin(), bytes.end());
}

class TatStoryPicturesSceneTest : public qx::test::StorySceneTest {
protected:
    // Gives false when there is no manager, so an ASSERT_TRUE around it covers both failures. The
    // path is widened character by character, which is right for ASCII paths only.
    static bool start(const std::string& path)
    {
        return TatManager::instance() &&
               TatManager::instance()->startScript(std::u16string(path.begin(), path.end()));
    }
};

} // namespace

TEST_F(TatStoryPicturesSceneTest, LoadedPicturesFindTheirFilesAndDrawAtTheirTrimPlace)
{
    QX_REQUIRE_GL_CONTEXT();
    // Slot 1 has only a .png and slot 2 only a .rtex, so each extension is found on its own; the
    // leading slash in slot 3's name makes it count from /spec_win.
    putPicture("/spec_win/chara/a01.png", 32, 16, kBase);
    putPicture("/spec_win/chara/a02.rtex", 16, 8, kBase);
    putPicture("/spec_win/adv/chara/c01.png", 64, 64, kBase);
    put("/spec_win/adv/chara/c01.triminfo.json", trimInfo(640, 720, 64, 64, 100, 40));
    put("/common/script_tat/opx3/load.txt",
        "<ImageLoad 1,chara/a01>\n<ImageLoad 2,chara/a02>\n<ImageLoad 3,/adv/chara/c01>\n<ImageLoad 4,chara/none>\n");
    runScenario([](StoryScene& scene) {
        ASSERT_TRUE(start("/common/script_tat/opx3/load.txt"));
        TatPictureSlots& slots = scene.pictures().pictureSlots();
        struct Case {
            int32_t slot;
            int32_t width;
            int32_t height;
        };
        // Slot 3 reports 640 x 720, the original size from the trim data, although its texture is
        // only 64 x 64.
        for (const Case& c : {Case{1, 32, 16}, Case{2, 16, 8}, Case{3, 640, 720}}) {
            const PictureSlot& slot = slots.pictures[size_t(c.slot)];
            ASSERT_TRUE(slot.source) << "slot " << c.slot << ": the .png, else the .rtex of the name";
            EXPECT_EQ(slot.width, c.width) << c.slot;
            EXPECT_EQ(slot.height, c.height) << c.slot;
        }
        EXPECT_TRUE(slots.pictures[3].isCharacter);
        EXPECT_TRUE(slots.pictures[4].hasPicture()) << "a missing file still counts as a picture";
        EXPECT_FALSE(slots.pictures[4].source);

        PictureSlot& trimmed = slots.pictures[3];
        scene.step();
        EXPECT_EQ(trimmed.picture->position[0], 100.0f);
        EXPECT_EQ(trimmed.picture->position[1], 40.0f);
        // At half scale the full picture is 320 x 360. Keeping the bottom centre moves its corner
        // to ((640 - 320) / 2, 720 - 360) = (160, 360), and the trim offset is added unscaled:
        // (160 + 100, 360 + 40) = (260, 400).
        trimmed.scale = 0.5f;
        scene.step();
        EXPECT_EQ(trimmed.picture->position[0], 260.0f) << "scaled, it keeps its bottom centre";
        EXPECT_EQ(trimmed.picture->position[1], 400.0f);
    });
}

TEST_F(TatStoryPicturesSceneTest, PartsLandAtTheTrimCorrectedPlaceAndStayInsideTheTexture)
{
    QX_REQUIRE_GL_CONTEXT();
    putPicture("/spec_win/chara/base.png", 64, 64, kBase);
    put("/spec_win/chara/base.triminfo.json", trimInfo(100, 100, 64, 64, 10, 20));
    putPicture("/spec_win/chara/face.png", 8, 8, kFace);
    put("/spec_win/chara/face.triminfo.json", trimInfo(16, 16, 8, 8, 4, 2));
    put("/common/script_tat/opx3/parts.txt", "<ImageLoad 1,chara/base>\n<ImageParts 1,chara/face,30,40>\n");
    // The last two commands name slots that nothing was loaded into; the script must still start
    // with them in it.
    put("/common/script_tat/opx3/edge.txt", "<ImageParts 1,chara/face,66,80>\n<ImageParts 1,chara/face,-30,-40>\n"
                                            "<ImageParts 2,chara/face,0,0>\n<ImageParts 16,chara/face,0,0>\n");
    runScenario([](StoryScene& scene) {
        ASSERT_TRUE(start("/common/script_tat/opx3/parts.txt"));
        // The reference is taken once and read again after the second script, so the checks also
        // rely on parts being pasted into this same texture and not into a new one.
        RTexture& texture = *scene.pictures().pictureSlots().pictures[1].source;
        // (30 + 4 - 10, 40 + 2 - 20): the part's 8 x 8 from (24, 22).
        struct Case {
            int32_t x;
            int32_t y;
            uint32_t colour;
        };
        // Tests the first and last texel of the pasted square, then the neighbours just left,
        // above, right and below, so a shift or a wrong size by one texel shows up.
        for (const Case& c : {Case{24, 22, kFace}, Case{31, 29, kFace}, Case{23, 22, kBase}, Case{24, 21, kBase},
                              Case{32, 29, kBase}, Case{31, 30, kBase}})
            EXPECT_EQ(texel(texture, c.x, c.y), c.colour) << c.x << ", " << c.y;

        // (60, 62) reaches past the 64 x 64 texture, (-36, -58) before it.
        ASSERT_TRUE(start("/common/script_tat/opx3/edge.txt"));
        // Only x 60 to 63 and y 62 to 63 of the part fit, so the paste is clipped, not dropped.
        // The other one would end at (-29, -51) and touches nothing.
        EXPECT_EQ(texel(texture, 63, 63), kFace);
        EXPECT_EQ(texel(texture, 60, 62), kFace);
        EXPECT_EQ(texel(texture, 59, 62), kBase);
        EXPECT_EQ(texel(texture, 0, 0), kBase) << "a paste wholly outside writes nothing";
    });
}

TEST_F(TatStoryPicturesSceneTest, AnimationsLoadStoppedPlayInTheirModesAndShowTheFood)
{
    QX_REQUIRE_GL_CONTEXT();
    put("/spec_win/ssdata/food/food.bin", foodBlock());
    int32_t item = 0;
    // Looks for the first item with an icon, since the food check needs a picture name; the search
    // has no end test and relies on the table holding such a row.
    while (TovItemTable::row(item)->iconName.empty())
        ++item;
    const std::u16string& id = TovItemTable::row(item)->id;
    // The script names the food by the last four characters of the item's id, so the id must be at
    // least that long.
    const std::string suffix(id.end() - 4, id.end());
    const std::u16string& icon = TovItemTable::row(item)->iconName;
    putPicture("/spec_win/ui/item/" + std::string(icon.begin(), icon.end()) + ".rtex", 8, 8, kFace);
    // The second name differs only in case, which shows that the lookup is case-sensitive.
    put("/common/script_tat/opx3/load.txt", "<AnimeLoad 2,SSDATA_FOOD>\n<AnimeLoad 3,SSDATA_food>\n");
    put("/common/script_tat/opx3/again.txt", "<AnimeLoad 2,SSDATA_FOOD,5>\n");
    put("/common/script_tat/opx3/once.txt", "<AnimePlay 2,0>\n");
    put("/common/script_tat/opx3/loop.txt", "<AnimePlay 2,1,-1>\n");
    put("/common/script_tat/opx3/repeat.txt", "<AnimePlay 2,1,3>\n");
    put("/common/script_tat/opx3/past.txt", "<AnimePlay 2,9>\n");
    put("/common/script_tat/opx3/before.txt", "<AnimePlay 2,-4>\n");
    put("/common/script_tat/opx3/food.txt", "<AnimeSetFoodId 2," + suffix + ">\n<AnimePlay 2,0>\n");
    put("/common/script_tat/opx3/stop.txt", "<AnimeStop 2>\n<AnimeStop 40>\n<AnimeStop -1>\n");
    runScenario([](StoryScene& scene) {
        TatAnimeSlots& slots = scene.pictures().animeSlots();
        ASSERT_TRUE(start("/common/script_tat/opx3/load.txt"));
        const rs_ptr<LSsLayer> layer = slots.layers[2];
        ASSERT_TRUE(layer);
        EXPECT_EQ(slots.rows[2], 1);
        EXPECT_EQ(layer->dataIndex(), 7);
        // Slot 2 loaded without a number gives 247 and the later load with 5 gives 244; both fit
        // 249 minus the number.
        EXPECT_EQ(layer->priority(), 247);
        EXPECT_EQ(layer->getPlayState(), 0) << "loaded stopped";
        EXPECT_FALSE(slots.layers[3]) << "a name not in the table does nothing";
        EXPECT_EQ(slots.rows[3], 0);

        struct Play {
            const char* file;
            int16_t anime;
            int16_t stateAtEnd;
        };
        // Once holds its last frame; a loop and a repeat play on.
        for (const Play& p : {Play{"once", 0, 3}, Play{"loop", 1, 1}, Play{"repeat", 1, 1}, Play{"past", 2, 3},
                              Play{"before", 0, 3}}) {
            ASSERT_TRUE(start(std::string("/common/script_tat/opx3/") + p.file + ".txt"));
            EXPECT_EQ(layer->anime(), p.anime) << p.file;
            EXPECT_EQ(layer->flags(), 0x80000u) << p.file;
            EXPECT_EQ(layer->speed, 1.0f) << p.file;
            EXPECT_EQ(layer->x(), 640.0f) << p.file;
            EXPECT_EQ(layer->y(), 360.0f) << p.file;
            for (int32_t frame = 0; frame < 10; ++frame)
                layer->update();
            EXPECT_EQ(layer->getPlayState(), p.stateAtEnd) << p.file;
        }

        // Hides a part by hand so that the reload has something to undo; without this the
        // visibility check below would pass even if nothing were reset.
        layer->partStates[0].visible = 0;
        ASSERT_TRUE(start("/common/script_tat/opx3/again.txt"));
        EXPECT_EQ(slots.layers[2], layer) << "the same row keeps its layer";
        EXPECT_EQ(layer->priority(), 244);
        EXPECT_EQ(layer->partStates[0].visible, 1) << "its parts are reset";
        EXPECT_EQ(layer->getPlayState(), 0) << "and it is stopped";

        ASSERT_TRUE(start("/common/script_tat/opx3/food.txt"));
        layer->update();
        ASSERT_FALSE(layer->sprites().empty());
        const RSprite& food = *layer->sprites()[0];
        EXPECT_FALSE(food.isHidden()) << "the item picture stands in for the part";
        ASSERT_TRUE(food.texture);
        // The width of 8 is that of the item picture written above, which shows that the sprite
        // took its texture from there.
        EXPECT_EQ(food.texture->imageWidth(), 8);

        ASSERT_TRUE(start("/common/script_tat/opx3/stop.txt"));
        EXPECT_FALSE(slots.layers[2]);
        EXPECT_EQ(slots.rows[2], 0);
        // Loads the slot again because the stop script has just emptied it; otherwise the check
        // after the reset would prove nothing.
        ASSERT_TRUE(start("/common/script_tat/opx3/load.txt"));
        scene.pictures().reset();
        EXPECT_FALSE(slots.layers[2]) << "a reset drops every animation";
    });
}

TEST_F(TatStoryPicturesSceneTest, MaskedTransitionsLoadTheirMaskFiles)
{
    QX_REQUIRE_GL_CONTEXT();
    // The two masks differ in width, 32 and 16, so the width alone tells which file an effect
    // loaded.
    putPicture("/spec_win/transition/ball_DU.rtex", 32, 16, kBase);
    putPicture("/spec_win/transition/BRD_LR.rtex", 16, 8, kBase);
    runScene([](StoryScene&) {
        using Effect = TatTransitionCaptureEffectFunc;
        struct Case {
            const char16_t* kind;
            int32_t maskWidth;
            float softness;
        };
        for (const Case& c : {Case{u"ball_DU", 32, 8.0f}, Case{u"BRD_LR", 16, 1.0f}}) {
            const rs_ptr<Effect> effect = Effect::create(Effect::findKind(c.kind), 500);
            ASSERT_TRUE(effect);
            ASSERT_TRUE(effect->mask) << "the mask file of the kind's name";
            EXPECT_EQ(effect->mask->imageWidth(), c.maskWidth);
            EXPECT_EQ(effect->softness, c.softness);
            RCaptureUtil capture;
            const rs_ptr<RSprite> node = new RSprite(0);
            effect->apply(node, 0, capture);
            EXPECT_EQ(node->texture2, effect->mask) << "the display node draws through it";
            node->setMaskTexture(nullptr, 0.0f, 0.0f);
        }
        // An effect is still created for a kind without a mask file, as the mask is read straight
        // from the result; only its mask stays null.
        EXPECT_FALSE(Effect::create(Effect::findKind(u"kesa"), 500)->mask) << "no file, no mask";
    });
}
