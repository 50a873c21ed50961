/*
 * Builds sprite animation blocks in memory, plays them on an LSsLayer and reads back the sprites
 * that the layer fills. play or playRange chooses the animation and prepares the sprites; an
 * update then draws the current frame and moves on, so a test looks at the sprites only after an
 * update. Overrides, part states and the layer's own position, colour and priority are combined
 * with the block's keys on the way. The last tests feed damaged blocks, bad keys and animation
 * numbers out of range.
 */
#include <gtest/gtest.h>

#include <functional>

#include "layout/LSsLayer.h"
#include "tests/layout/AnimeFixtures.h"
#include "tests/layout/SsFixtures.h"

namespace {

using W = qx::tools::LSsDataWriter;

// The frame the layer's first sprite shows (its source x), -1 when hidden.
int32_t shownFrame(const LSsLayer& layer)
{
    // An animation that could not be bound has no sprites, so the list is checked before its first
    // entry is read.
    if (layer.sprites().empty() || layer.sprites()[0]->isHidden())
        return -1;
    return static_cast<int32_t>(layer.sprites()[0]->sourceRect[0]);
}

rs_ptr<LSsLayer> layerOf(const W::Block& block)
{
    rs_ptr<LSsLayer> layer = new LSsLayer(0, 10, nullptr, ssBlock(block));
    // Source 0 gets an empty texture because a part without any texture is hidden, and the tests
    // need to see it.
    layer->setPartOverride(0, new RTexture());
    return layer;
}

TEST(LSsLayerTest, PlaybackStepsThroughFramesAndEndModes)
{
    // One row per way of playing; frames lists what is shown after each update. End mode 0 hides
    // the layer in place of the last frame and ends in state 0, mode 1 holds frame 9 in state 3,
    // and mode 2 loops. The loop from 3 to 7 shows 3, 4, 5, 6 and then 3 again, so its end frame
    // is not shown. A delay of 5 gives five hidden updates before frame 0, and a stop frame of 4
    // holds there in state 2.
    const struct {
        const char* name;
        float start, end;
        int16_t endMode;
        uint16_t delay;
        int32_t stopFrame;
        std::vector<int32_t> frames;
        int16_t stateAfter;
        bool visibleAfter;
    } cases[] = {
        {"finish", 0, 9, 0, 0, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, -1}, 0, false},
        {"hold", 0, 9, 1, 0, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 3, true},
        {"range loop", 3, 7, 2, 0, -1, {3, 4, 5, 6, 3, 4}, 1, true},
        {"start delay", 0, 9, 1, 5, -1, {-1, -1, -1, -1, -1, 0, 1}, 1, true},
        {"stop frame", 0, 9, 1, 0, 4, {0, 1, 2, 3, 4, 4}, 2, true},
    };
    for (const auto& c : cases) {
        rs_ptr<LSsLayer> layer = layerOf(countingBlock(10));
        // play sets up the whole animation by itself, while playRange uses the three fields, which
        // therefore have to be set before it.
        if (c.start == 0 && c.end == 9) {
            layer->play(0, c.endMode);
        } else {
            layer->startFrame = c.start;
            layer->loopFrame = c.start;
            layer->endFrame = c.end;
            layer->playRange(0, c.endMode);
        }
        // Set after play but before the first update, which is early enough for both to act.
        layer->startDelay = c.delay;
        layer->stopFrame = c.stopFrame;
        // State 1 begins with the call to play, before any update, and lasts through a start
        // delay.
        EXPECT_EQ(layer->getPlayState(), 1) << c.name;
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            layer->update();
            seen.push_back(shownFrame(*layer));
        }
        EXPECT_EQ(seen, c.frames) << c.name;
        EXPECT_EQ(layer->getPlayState(), c.stateAfter) << c.name;
        EXPECT_EQ(layer->isVisible(), c.visibleAfter) << c.name;
    }
}

TEST(LSsLayerTest, SpritesAreMadeOncePerAnimationSwitch)
{
    W::Block block = countingBlock(4);
    // Animation 1 draws three keys a frame.
    block.animes.push_back({{{"body", 0, 0, 0}}, {{0, 1, 2}, {3}}, 30});
    rs_ptr<LSsLayer> layer = layerOf(block);
    EXPECT_EQ(layer->speed, 1.0f);
    // Minus one asks for the animation the layer is on: 0, whose four frames end at 3. Animation 1
    // has two frames, so its last is 1.
    EXPECT_EQ(layer->getLastFrame(-1), 3);
    EXPECT_EQ(layer->getLastFrame(1), 1);
    layer->play(0, 2);
    ASSERT_EQ(layer->sprites().size(), 1u);
    const RSprite* first = layer->sprites()[0].get();
    // The nine bits from bit 37 hold 511 minus the priority: 511 - 10 = 501.
    EXPECT_EQ((first->renderKey >> 37) & 0x1FF, 501u);
    layer->update();
    layer->startFrame = 0;
    layer->speed = 0.0f;
    layer->update();
    layer->playRange(0, 2);
    // Playing the same animation again keeps the sprite objects, so the address is unchanged.
    EXPECT_EQ(layer->sprites()[0].get(), first);
    layer->play(1, 1);
    // Frame 0 of animation 1 lists three keys, and each needs a sprite of its own.
    EXPECT_EQ(layer->sprites().size(), 3u);
    layer->update();
    EXPECT_FALSE(layer->sprites()[2]->isHidden());
    layer->speed = 1.0f;
    layer->update();
    layer->update();
    // Frame 1 lists key 3 alone: it goes into sprite 0, and the sprites that frame 0 needed beyond
    // it are hidden instead of removed.
    EXPECT_EQ(shownFrame(*layer), 3);
    EXPECT_TRUE(layer->sprites()[1]->isHidden());
}

// One frame of one key over a part of the given blend mode, played with the
// set-up applied, stepped once.
rs_ptr<LSsLayer> drawnOnce(const W::Key& key, uint16_t partBlend, const std::function<void(LSsLayer&)>& setUp)
{
    W::Block block;
    block.keys = {key};
    block.animes = {{{{"body", 0, 0, partBlend}}, {{0}}, 60}};
    rs_ptr<LSsLayer> layer = layerOf(block);
    // Runs before play, so overrides, flips and modes are in place for the only step.
    setUp(*layer);
    // End mode 1 holds the single frame; mode 0 would hide the layer at the end of the animation.
    layer->play(0, 1);
    layer->update();
    return layer;
}

TEST(LSsLayerTest, KeysPlaceTheirSprites)
{
    W::Key mirrored;
    mirrored.flipBits = 1;
    // The flip bit and the negative scale are two mirrorings that cancel out, so no flip flag is
    // left and the scale is 1.
    mirrored.scaleX = -1.0f;
    W::Key mirroredByScale;
    // A negative scale alone becomes the flip flag plus the positive size 2.
    mirroredByScale.scaleX = -2.0f;
    W::Key atTen;
    atTen.x = 10;
    atTen.y = 4;
    atTen.rotation = 30.0f;
    W::Key hidden;
    // A key with alpha 0 hides its sprite instead of drawing it fully transparent.
    hidden.alpha = 0;

    {
        rs_ptr<LSsLayer> layer = drawnOnce(hidden, 0, [](LSsLayer&) {});
        EXPECT_TRUE(layer->sprites()[0]->isHidden());
    }
    {
        rs_ptr<LSsLayer> layer = drawnOnce(mirrored, 0, [](LSsLayer&) {});
        const RSprite& s = *layer->sprites()[0];
        EXPECT_FALSE(s.isHidden());
        EXPECT_EQ(s.objectFlags & RSprite::kFlipX, 0);
        EXPECT_EQ(s.scale[0], 1.0f);
    }
    {
        rs_ptr<LSsLayer> layer = drawnOnce(mirroredByScale, 0, [](LSsLayer&) {});
        const RSprite& s = *layer->sprites()[0];
        EXPECT_NE(s.objectFlags & RSprite::kFlipX, 0);
        EXPECT_EQ(s.scale[0], 2.0f);
        // No own pivot: the sprite ignores it.
        EXPECT_NE(s.objectFlags & RSprite::kIgnorePivot, 0);
    }
    {
        rs_ptr<LSsLayer> layer = drawnOnce(atTen, 0, [](LSsLayer& l) {
            l.flipX = true;
            l.setPosition(100.0f, 50.0f);
            l.setOffset(7.0f, 0.0f, 0.0f);
        });
        const RSprite& s = *layer->sprites()[0];
        // The layer's flip turns the key's x around but not the offset: 100 + 7 - 10 = 97. The y
        // is untouched: 50 + 4 = 54.
        EXPECT_EQ(s.position[0], 100.0f + 7.0f - 10.0f);
        EXPECT_EQ(s.position[1], 54.0f);
        EXPECT_NE(s.objectFlags & RSprite::kFlipX, 0);
        // Mirroring turns 30 degrees into 360 - 30 = 330, and the sprite takes radians.
        EXPECT_NEAR(s.rotation, 330.0f * 0.017453292f, 1e-5f);
    }
}

TEST(LSsLayerTest, ResolutionModesHalveAndShift)
{
    W::Key key;
    key.x = 20;
    key.y = 40;
    key.sourceX = 8;
    key.width = 16;
    // Odd on purpose for the halving modes: 3 / 2 is cut to 1.
    key.height = 3;
    key.pivotX = 4;
    key.pivotY = 2;
    // Modes 1 and 2 halve the position, source rectangle and pivot and keep scale 1; modes 3 and 4
    // halve the position and the scale and leave the source and pivot alone. Modes 2 and 4 then
    // also shift by (-40, -16): 20 / 2 - 40 = -30 and 40 / 2 - 16 = 4.
    const struct {
        int32_t mode;
        float x, y, scale, sourceX, sourceH, pivotX;
    } cases[] = {
        {0, 20, 40, 1.0f, 8, 3, 4},  {1, 10, 20, 1.0f, 4, 1, 2}, {2, -30, 4, 1.0f, 4, 1, 2},
        {3, 10, 20, 0.5f, 8, 3, 4}, {4, -30, 4, 0.5f, 8, 3, 4},
    };
    for (const auto& c : cases) {
        rs_ptr<LSsLayer> layer = drawnOnce(key, 0, [&](LSsLayer& l) { l.resolutionMode = c.mode; });
        const RSprite& s = *layer->sprites()[0];
        EXPECT_EQ(s.position[0], c.x) << c.mode;
        EXPECT_EQ(s.position[1], c.y) << c.mode;
        EXPECT_EQ(s.scale[0], c.scale) << c.mode;
        EXPECT_EQ(s.sourceRect[0], c.sourceX) << c.mode;
        EXPECT_EQ(s.sourceRect[3], c.sourceH) << c.mode;
        EXPECT_EQ(s.pivot[0], c.pivotX) << c.mode;
        // The key has a pivot of its own, so the flag that a key without one sets must be clear.
        EXPECT_EQ(s.objectFlags & RSprite::kIgnorePivot, 0) << c.mode;
    }
}

TEST(LSsLayerTest, PartBlendAndVertexColour)
{
    // Pairs of part blend and the sprite's blend bits; the unknown mode 7 gets the same bits as 0.
    const std::pair<uint16_t, uint16_t> blends[] = {{1, 0x100}, {2, 0x80}, {3, 0xC0}, {0, 0x40}, {7, 0x40}};
    for (const auto& [mode, bits] : blends) {
        rs_ptr<LSsLayer> layer = drawnOnce(W::Key{}, mode, [](LSsLayer&) {});
        EXPECT_EQ(layer->sprites()[0]->objectFlags & RSprite::kBlendMask, bits) << mode;
        // A key without a colour leaves vertex colouring off.
        EXPECT_EQ(layer->sprites()[0]->vertexColorMode, 0u);
    }
    // Indexed by the key's blend type; the sprite numbers its modes in another order, so type 1
    // becomes 4.
    const uint32_t modes[] = {1, 4, 2, 3};
    for (uint16_t type = 0; type < 4; ++type) {
        W::Key key;
        // Alpha is the top byte, followed by red, green and blue. The sprite gets the colour
        // multiplied by alpha: with a = 128 / 255, red 0xFF gives a itself and green 0x40 gives 64
        // / 255 * a.
        key.colour = 0x80FF4020;
        key.blendType = type;
        rs_ptr<LSsLayer> layer = drawnOnce(key, 0, [](LSsLayer&) {});
        const RSprite& s = *layer->sprites()[0];
        EXPECT_EQ(s.vertexColorMode, modes[type]);
        const float a = 128.0f / 255.0f;
        EXPECT_FLOAT_EQ(s.vertexColor.x, a);
        EXPECT_FLOAT_EQ(s.vertexColor.y, 64.0f / 255.0f * a);
        EXPECT_FLOAT_EQ(s.vertexColor.z, 32.0f / 255.0f * a);
        EXPECT_FLOAT_EQ(s.vertexColor.w, a);
    }
}

TEST(LSsLayerTest, OverridesChooseTheTexture)
{
    W::Key key;
    key.sourceX = 5;
    key.sourceY = 6;
    W::Block block;
    block.keys = {key};
    // Both animations have a part "body" drawn from source 3, so an override by name can be set on
    // the one that is not played.
    block.animes = {{{{"body", 3, 0, 0}}, {{0}}, 60}, {{{"body", 3, 0, 0}}, {{0}}, 60}};
    const rs_ptr<RTexture> cellTexture = new RTexture();
    const rs_ptr<RTexture> partTexture = new RTexture();
    const rs_ptr<RTexture> otherAnime = new RTexture();

    // The cell source has no texture loaded: nothing to draw.
    rs_ptr<LSsLayer> layer = new LSsLayer(0, 0, loadedAnime({{{0, 0, 8, 8}}}), ssBlock(block));
    layer->play(0, 1);
    layer->update();
    EXPECT_TRUE(layer->sprites()[0]->isHidden());

    // A null texture means that the sprite is expected to be hidden. An override of the source
    // keeps the key's source x of 5, while an override of a named part is drawn from 0.
    const struct {
        const char* name;
        std::function<void(LSsLayer&)> setUp;
        const RTexture* texture;
        float sourceX;
    } cases[] = {
        {"cell", [&](LSsLayer& l) { l.setPartOverride(3, cellTexture); }, cellTexture.get(), 5},
        {"part over cell",
         [&](LSsLayer& l) {
             l.setPartOverride(3, cellTexture);
             l.setPartOverrideByName(0, "body", partTexture);
         },
         partTexture.get(), 0},
        {"other animation's part",
         [&](LSsLayer& l) {
             l.setPartOverride(3, cellTexture);
             l.setPartOverrideByName(1, "body", otherAnime);
         },
         cellTexture.get(), 5},
        {"any animation's part",
         [&](LSsLayer& l) {
             l.setPartOverride(3, cellTexture);
             l.setPartOverrideByName(1, "body", otherAnime);
             // Without this switch, an override by name counts only for the animation it was set
             // on, as the row above shows.
             l.overrideAllAnimations = true;
         },
         otherAnime.get(), 0},
        {"replaced",
         [&](LSsLayer& l) {
             l.setPartOverride(3, partTexture);
             // A second texture for the same source takes the place of the first.
             l.setPartOverride(3, cellTexture);
         },
         cellTexture.get(), 5},
        {"cleared",
         [&](LSsLayer& l) {
             l.setPartOverrideByName(0, "body", partTexture);
             l.clearPartOverrides();
         },
         nullptr, 0},
    };
    for (const auto& c : cases) {
        rs_ptr<LSsLayer> l = new LSsLayer(0, 0, nullptr, ssBlock(block));
        c.setUp(*l);
        l->play(0, 1);
        l->update();
        const RSprite& s = *l->sprites()[0];
        if (!c.texture) {
            EXPECT_TRUE(s.isHidden()) << c.name;
            // A hidden sprite's texture and source rectangle are not looked at.
            continue;
        }
        EXPECT_FALSE(s.isHidden()) << c.name;
        EXPECT_EQ(s.texture.get(), c.texture) << c.name;
        EXPECT_EQ(s.sourceRect[0], c.sourceX) << c.name;
    }
}

TEST(LSsLayerTest, RedrawFollowsFramePositionAndAlphaOnly)
{
    W::Key key;
    key.alpha = 128;
    rs_ptr<LSsLayer> layer = drawnOnce(key, 0, [](LSsLayer&) {});
    // Stays valid to the end of the test, since no other animation is played and the sprite is
    // kept.
    const RSprite& s = *layer->sprites()[0];
    EXPECT_FLOAT_EQ(s.colorMul.w, 128.0f / 255.0f);
    // Holding past the end: the position is clamped back at the next redraws.
    layer->update();
    layer->update();
    // The layer's colour never reaches the parts; the sub-colour's red, green
    // or blue alone redraws nothing.
    layer->setColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    float RVector4::*const channels[3] = {&RVector4::x, &RVector4::y, &RVector4::z};
    for (int32_t c = 0; c < 3; ++c) {
        float sub[3] = {1.0f, 1.0f, 1.0f};
        sub[c] = 0.25f;
        // Alpha stays at 1 so that a single channel is the only change; the sprite keeps 1 there
        // because no redraw follows.
        layer->setSubColorRGBA(sub[0], sub[1], sub[2], 1.0f);
        layer->update();
        EXPECT_EQ(s.colorMul.*channels[c], 1.0f) << c;
    }
    // The alpha does, and the red shows with it.
    layer->setSubColorRGBA(0.25f, 1.0f, 1.0f, 0.5f);
    layer->update();
    EXPECT_EQ(s.colorMul.x, 0.25f);
    // The key's alpha times the sub-colour's: 128 * 0.5 = 64.
    EXPECT_FLOAT_EQ(s.colorMul.w, 64.0f / 255.0f);
    // A tinted part multiplies in.
    layer->partStates[0].tint[1] = 0.5f;
    layer->partStates[0].tintMarker = 0;
    // Writing to partStates asks for no redraw; the move does, and the tint appears with it: green
    // 1 * 0.5.
    layer->setPosition(1.0f, 0.0f);
    layer->update();
    EXPECT_EQ(s.colorMul.y, 0.5f);
    EXPECT_EQ(s.position[0], 1.0f);
    // A hidden layer hides its sprites at the next redraw.
    layer->setVisible(false);
    layer->update();
    EXPECT_TRUE(s.isHidden());
}

TEST(LSsLayerTest, PartsByName)
{
    W::Block block;
    W::Key window;
    window.part = 1;
    block.keys = {W::Key{}, window};
    block.animes = {{{{"body", 0, 0, 0}, {"tov_ui_result_window", 0, 0, 0}}, {{0, 1}}, 60},
                    {{{"body", 0, 0, 0}}, {{0}}, 60}};
    rs_ptr<LSsLayer> layer = layerOf(block);
    // The name has to match in full; the beginning of "body" finds nothing.
    EXPECT_FALSE(layer->setPartVisible("bod", false));
    EXPECT_TRUE(layer->setPartPriority("tov_ui_result_window", 20));
    EXPECT_EQ(layer->partStates[1].priority, 20);
    EXPECT_TRUE(layer->showOnlyResultWindow());
    EXPECT_EQ(layer->partStates[0].visible, 0);
    EXPECT_EQ(layer->partStates[1].visible, 1);
    layer->play(0, 1);
    layer->update();
    EXPECT_FALSE(layer->sprites()[0]->isHidden());
    // A hidden part takes up no sprite: the window's key is second in the frame but goes into
    // sprite 0, and sprite 1 is left over. The priority bits confirm it, as 511 - 20 = 491 is the
    // window's own value.
    EXPECT_TRUE(layer->sprites()[1]->isHidden());
    EXPECT_EQ((layer->sprites()[0]->renderKey >> 37) & 0x1FF, 491u);
    // The priority hook reaches every part and sprite.
    layer->setPriority(1);
    EXPECT_EQ(layer->partStates[1].priority, 1);
    EXPECT_EQ((layer->sprites()[1]->renderKey >> 37) & 0x1FF, 510u);
    layer->resetParts();
    EXPECT_EQ(layer->partStates[0].visible, 1);

    layer->play(1, 1);
    // Animation 1 has no such part. The result is false, yet its other part has been hidden all
    // the same.
    EXPECT_FALSE(layer->showOnlyResultWindow());
    EXPECT_EQ(layer->partStates[0].visible, 0);
}

TEST(LSsLayerTest, BadBlocksBindEmpty)
{
    const std::vector<uint8_t> good = W::write(countingBlock(3));
    // Returns a copy of the good block with four bytes at the offset replaced, lowest byte first.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        for (size_t i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    // Offset of the first animation record, which is the first entry of the list at byte 16. Two
    // bytes are enough for a block this small.
    const uint32_t record = good[16] | good[17] << 8;
    // Each row damages one thing. Offsets such as size - 4 and size - 8 start inside the block but
    // leave too little room after them, so a check of the start alone would let them through. The
    // last row keeps one list entry and cuts off what ends the list.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"key table past the end", patched(8, 0x10000)},
        {"list past the end", patched(12, 0x10000)},
        {"record past the end", patched(16, static_cast<uint32_t>(good.size() - 4))},
        {"part table past the end", patched(record + 16, static_cast<uint32_t>(good.size() - 8))},
        {"frame table past the end", patched(record + 20, static_cast<uint32_t>(good.size() - 8))},
        {"frame count too large", patched(record + 28, 0xFFFF0001)},
        {"name past the end", patched(good[record + 16] | good[record + 17] << 8, 0xFFFFFF)},
        {"list without its end", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
    };
    for (const auto& c : cases) {
        rs_ptr<LSsLayer> layer = new LSsLayer(0, 0, nullptr, ssBlock(c.bytes));
        // One bad offset empties the whole layer, not just the part it belongs to, and playing or
        // stepping it afterwards has no effect.
        EXPECT_TRUE(layer->isEmpty()) << c.name;
        layer->play(0, 0);
        layer->update();
        EXPECT_EQ(layer->getPlayState(), 0) << c.name;
        EXPECT_EQ(layer->getLastFrame(0), 0) << c.name;
        EXPECT_TRUE(layer->sprites().empty()) << c.name;
    }
    rs_ptr<LSsLayer> none = new LSsLayer(0, 0, nullptr, nullptr);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(none->setPartVisible("body", false));
}

TEST(LSsLayerTest, BadKeysAndAnimationNumbersAreSkipped)
{
    W::Block block;
    W::Key pastParts;
    // The block has a single part, so number 9 names none.
    pastParts.part = 9;
    W::Key good;
    good.sourceX = 7;
    // Key 5 lies past the key table.
    block.keys = {pastParts, good};
    block.animes = {{{{"body", 0, 0, 0}}, {{0, 5, 1}, {0}}, 60}};
    rs_ptr<LSsLayer> layer = layerOf(block);
    ASSERT_FALSE(layer->isEmpty());
    layer->play(0, 1);
    layer->update();
    // Of the keys 0, 5 and 1 only the last is usable. Skipped keys take no sprite, so it lands in
    // sprite 0 and the other two stay hidden.
    EXPECT_EQ(shownFrame(*layer), 7);
    EXPECT_TRUE(layer->sprites()[1]->isHidden());
    EXPECT_TRUE(layer->sprites()[2]->isHidden());

    // An animation past the count changes nothing.
    layer->setStillFrame(0, 1.0f);
    layer->play(3, 0);
    layer->setStillFrame(-2, 0.0f);
    layer->playRange(1, 0);
    EXPECT_EQ(layer->anime(), 0);
    EXPECT_EQ(layer->endFrame, 1.0f);
    EXPECT_EQ(layer->getLastFrame(3), 0);
    layer->update();
    // Frame 1 holds only the key with the bad part number, so nothing is shown, although the layer
    // still counts as playing.
    EXPECT_TRUE(layer->sprites()[0]->isHidden());
    EXPECT_EQ(layer->getPlayState(), 1);
}

} // namespace
