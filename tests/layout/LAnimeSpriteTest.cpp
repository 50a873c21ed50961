/*
 * Drives animated sprites and glyph text layers by hand, without drawing to a screen, and checks
 * the state they leave. The sprite tests set plain fields such as playing, loop and framePosition,
 * call advance, update or applyFrame, and read the fields back. The text tests give a layer a
 * glyph table and a text, then call drawStep, which builds glyph sprites or, on a hidden layer,
 * just measures.
 */
#include <gtest/gtest.h>

#include "layout/LAnimeSprite.h"
#include "layout/LAnimeTextLayer.h"
#include "tests/layout/AnimeFixtures.h"

namespace {

// The x of frame i is i * 8, so a test can tell from currentFrame().x which frame is shown.
std::vector<std::vector<int32_t>> frames(int32_t count, int32_t delay)
{
    std::vector<std::vector<int32_t>> out;
    for (int32_t i = 0; i < count; ++i)
        out.push_back({0, i * 8, 0, 8, 8, delay});
    return out;
}

TEST(LAnimeSpriteTest, PlaybackStepsByDelay)
{
    // The clock must pass the delay, not just reach it. With delay 2 and frame time 1, times 1 and
    // 2 keep frame 0; time 3 moves to frame 1 and leaves 1 on the clock. The seventh update runs
    // past frame 2, so playback stops there or, when looping, returns to 0.
    const struct {
        int32_t delay;
        bool loop;
        float frameTime;
        std::vector<float> positions;
        bool playingAfter;
    } cases[] = {
        {2, false, 1.0f, {0, 0, 1, 1, 2, 2, 2}, false},
        {2, false, 10.0f, {2}, false},
        {2, true, 1.0f, {0, 0, 1, 1, 2, 2, 0}, true},
        // Delay 0 steps by 1, one frame per update from the first.
        {0, false, 1.0f, {1, 2, 2}, false},
    };
    for (const auto& c : cases) {
        // The six-frame second animation must not matter: the end comes after the three frames of
        // the first.
        rs_ptr<LAnimeData> data = loadedAnime({frames(3, c.delay), frames(6, 2)});
        ASSERT_TRUE(data);
        rs_ptr<LAnimeSprite> sprite = new LAnimeSprite(data, 0, 0);
        sprite->playing = true;
        sprite->loop = c.loop;
        std::vector<float> seen;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            sprite->advance(c.frameTime);
            seen.push_back(sprite->framePosition);
        }
        EXPECT_EQ(seen, c.positions) << c.delay << " " << c.frameTime;
        EXPECT_EQ(sprite->playing, c.playingAfter);
        EXPECT_TRUE(sprite->hasFrame());
        EXPECT_EQ(sprite->currentFrame().x, sprite->framePosition * 8);
    }
}

TEST(LAnimeSpriteTest, LargeFrameTimeAdvancesUntilNotPastTheDelay)
{
    rs_ptr<LAnimeData> data = loadedAnime({frames(8, 2)});
    rs_ptr<LAnimeSprite> sprite = new LAnimeSprite(data, 0, 0);
    sprite->playing = true;
    // The clock falls by the delay per step: 10, 8, 6, 4, 2. At 2 it is no longer past the delay,
    // so four steps were made and 2 stays.
    sprite->advance(10.0f);
    EXPECT_EQ(sprite->framePosition, 4.0f);
    EXPECT_EQ(sprite->time, 2.0f);
    // The looping end leaves time 0.
    sprite->loop = true;
    // Starts from the 2 left over: 12 falls to 4 in four steps, and the fourth runs past frame 7
    // and ends the loop.
    sprite->advance(10.0f);
    EXPECT_EQ(sprite->framePosition, 0.0f);
    EXPECT_EQ(sprite->time, 0.0f);
}

TEST(LAnimeSpriteTest, ScreenUpdateStepsTheClockOncePerFrame)
{
    rs_ptr<LAnimeSprite> sprite = new LAnimeSprite(loadedAnime({frames(4, 0)}), 0, 0);
    sprite->playing = true;
    // One frame calls update once per pass. If both passes moved the clock, two frames would make
    // four steps instead of two.
    for (int32_t frame = 0; frame < 2; ++frame) {
        sprite->update(1.0f, RSprite::kPassGeometry);
        sprite->update(1.0f, RSprite::kPassIndices);
    }
    EXPECT_EQ(sprite->framePosition, 2.0f);
}

TEST(LAnimeSpriteTest, ApplyFrameLimitsThePositionAndAnimationMinusOneShowsNothing)
{
    rs_ptr<LAnimeData> data = loadedAnime({frames(3, 1)});
    rs_ptr<LAnimeSprite> sprite = new LAnimeSprite(data, 0, 0);
    sprite->framePosition = 7.0f;
    // Position 7 lies past the three frames, so the last one (x 16) is shown, while framePosition
    // itself is not rewritten.
    sprite->applyFrame();
    EXPECT_TRUE(sprite->hasFrame());
    EXPECT_EQ(sprite->currentFrame().x, 16);
    EXPECT_EQ(sprite->framePosition, 7.0f);
    sprite->animation = 4;
    sprite->applyFrame();
    EXPECT_FALSE(sprite->hasFrame());
    sprite->animation = -1;
    sprite->applyFrame();
    EXPECT_FALSE(sprite->hasFrame());
    EXPECT_EQ(sprite->texture.get(), nullptr);
}

TEST(LAnimeTextLayerTest, GlyphsBecomeSpritesUntilACharacterIsMissing)
{
    std::vector<std::vector<int32_t>> glyphs;
    for (int32_t i = 0; i < 11; ++i)
        glyphs.push_back({0, i * 10, 0, 10, 16, 1});
    rs_ptr<LAnimeData> data = loadedAnime({glyphs});
    rs_ptr<LAnimeTextLayer> layer = new LAnimeTextLayer(0, 3, data);
    layer->setGlyphTable(u"0123456789@", 2);
    layer->setPosition(100.0f, 50.0f);
    layer->setTextf(u"%ls", u"12@5");
    layer->drawStep(1.0f);
    EXPECT_FALSE(layer->dirty);
    std::vector<float> seen;
    for (const rs_ptr<LAnimeSprite>& sprite : layer->glyphSprites())
        seen.push_back(sprite->framePosition);
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 10, 5}));
    // The second glyph starts after one glyph width and the spacing: 100 + 10 + 2. The spacing
    // also follows the last glyph, so the width is 4 * 12 = 48.
    EXPECT_EQ(layer->glyphSprites()[1]->position[0], 112.0f);
    EXPECT_EQ(layer->textWidth, 48.0f);
    EXPECT_EQ(layer->textHeight, 16.0f);

    // The same text keeps the sprites.
    const LAnimeSprite* first = layer->glyphSprites()[0].get();
    // Formats to "12@5" again, so no rebuild happens and the sprite pointers stay valid.
    layer->setTextf(u"%d2@%d", 1, 5);
    EXPECT_EQ(layer->glyphSprites().size(), 4u);
    EXPECT_EQ(layer->glyphSprites()[0].get(), first);

    // A text from data is never read as a format.
    layer->setTextf(u"%ls", u"1x%d");
    // The "x" is not in the table, so building stops after "1" and the layer stays dirty.
    layer->drawStep(1.0f);
    EXPECT_EQ(layer->text(), u"1x%d");
    EXPECT_EQ(layer->glyphSprites().size(), 1u);
    EXPECT_TRUE(layer->dirty);
}

TEST(LAnimeTextLayerTest, HiddenLayerMeasuresWithoutSprites)
{
    std::vector<std::vector<int32_t>> glyphs = {{0, 0, 0, 10, 16, 1}, {0, 10, 0, 6, 20, 1}};
    rs_ptr<LAnimeTextLayer> layer = new LAnimeTextLayer(0, 0, loadedAnime({glyphs}));
    layer->setGlyphTable(u"ab", 0);
    layer->setVisible(false);
    layer->setTextf(u"%ls", u"ab\na b");
    layer->drawStep(1.0f);
    EXPECT_TRUE(layer->glyphSprites().empty());
    EXPECT_FALSE(layer->dirty);
    // Lines: "ab" 16 wide, 20 high; "a b" 10 + 8 + 6 = 24 wide, 20 high.
    EXPECT_EQ(layer->textWidth, 24.0f);
    EXPECT_EQ(layer->textHeight, 40.0f);
}

} // namespace
