/*
 * Checks how a nine-part frame is laid out from its borders, its size and the centre's frame, and
 * that a step controller starts in its expected state. Setters on the frame only store values and
 * set dirty; update then places, scales and colours the parts and clears the flag. A test must
 * therefore call update before it reads a part's position or scale.
 */
#include <gtest/gtest.h>

#include "layout/LFrameLayer.h"
#include "layout/StepController.h"
#include "tests/layout/AnimeFixtures.h"

namespace {

// Frames 0..8: corners 16 x 16, edges 16 x 16, centre 32 x 32, then a 24 x 8 edge.
rs_ptr<LAnimeData> frameData()
{
    // One animation with ten frames, each given as x, y, width and height. The frame numbers
    // passed to setParts and setBarParts index this list.
    return loadedAnime({{{0, 0, 16, 16},
                         {16, 0, 16, 16},
                         {32, 0, 16, 16},
                         {0, 16, 16, 16},
                         {16, 16, 32, 32},
                         {48, 16, 16, 16},
                         {0, 48, 16, 16},
                         {16, 48, 16, 16},
                         {32, 48, 16, 16},
                         {0, 64, 24, 8}}});
}

TEST(LFrameLayerTest, LayoutStretchesEdgesAndCentre)
{
    rs_ptr<LFrameLayer> frame = new LFrameLayer(0, 4, frameData());
    EXPECT_TRUE(frame->dirty);
    EXPECT_EQ(frame->width, 128.0f);
    // The first number is the animation; the other nine are frames in reading order, from top left
    // to bottom right.
    frame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(std::vector<int>({frame->leftBorder, frame->rightBorder, frame->topBorder, frame->bottomBorder}),
              std::vector<int>({16, 16, 16, 16}));
    frame->setTopLeft(100.0f, 50.0f);
    // The layer's own position is its middle: 100 + 128 / 2.
    EXPECT_EQ(frame->x(), 164.0f);
    frame->update();
    EXPECT_FALSE(frame->dirty);
    const LAnimeSprite& topLeft = frame->part(LFrameLayer::TopLeft);
    const LAnimeSprite& centre = frame->part(LFrameLayer::Centre);
    const LAnimeSprite& right = frame->part(LFrameLayer::RightEdge);
    const LAnimeSprite& bottom = frame->part(LFrameLayer::BottomEdge);
    EXPECT_EQ(topLeft.position[0], 100.0f);
    EXPECT_EQ(topLeft.position[1], 50.0f);
    EXPECT_EQ(centre.position[0] - topLeft.position[0], 16.0f);
    EXPECT_EQ(right.position[0] - centre.position[0], 96.0f);
    // Between the borders lie 128 - 16 - 16 = 96 pixels, and the centre frame is 32 wide, so it
    // stretches by 3.
    EXPECT_EQ(centre.scale[0], 3.0f);
    EXPECT_EQ(centre.scale[1], 3.0f);
    EXPECT_EQ(right.scale[0], 1.0f);
    // Edges take the centre's factor and not one from their own frame: 96 / 16 would be 6.
    EXPECT_EQ(right.scale[1], 3.0f);
    EXPECT_EQ(bottom.position[1], 50.0f + 128.0f - 16.0f);
    EXPECT_EQ(bottom.scale[0], 3.0f);
    EXPECT_EQ(topLeft.scale[0], 1.0f);

    // A top edge set on its own sets its border from the frame's height.
    frame->setTopEdge(0, 9);
    EXPECT_EQ(frame->topBorder, 8);
    EXPECT_TRUE(frame->dirty);
}

TEST(LFrameLayerTest, NoCentreFrameGivesStretchZeroAndResetClearsParts)
{
    rs_ptr<LFrameLayer> frame = new LFrameLayer(0, 0, frameData());
    frame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    // Screens set a part's animation directly and mark the layer.
    LAnimeSprite& centre = frame->part(LFrameLayer::Centre);
    // The data has no animation 5, so applyFrame leaves the centre without a frame to divide by.
    // The stretch then becomes 0 for the edges too.
    centre.animation = 5;
    centre.applyFrame();
    // Writing to a part directly does not mark the layer, and the next update needs the flag.
    frame->dirty = true;
    frame->update();
    EXPECT_EQ(frame->part(LFrameLayer::Centre).scale[0], 0.0f);
    EXPECT_EQ(frame->part(LFrameLayer::LeftEdge).scale[1], 0.0f);
    EXPECT_EQ(frame->part(LFrameLayer::TopEdge).scale[0], 0.0f);
    frame->resetParts();
    EXPECT_EQ(std::vector<int>({frame->leftBorder, frame->rightBorder, frame->topBorder, frame->bottomBorder}),
              std::vector<int>({0, 0, 0, 0}));
    for (int32_t p = LFrameLayer::TopLeft; p <= LFrameLayer::Centre; ++p) {
        EXPECT_FALSE(frame->part(static_cast<LFrameLayer::Part>(p)).hasFrame());
        EXPECT_EQ(frame->part(static_cast<LFrameLayer::Part>(p)).texture.get(), nullptr);
    }
    EXPECT_TRUE(frame->dirty);
    // Hooks only mark the layout.
    frame->update();
    // The colour reaches the parts in the next update, not in this call.
    frame->setColorRGBA(0.5f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(frame->dirty);
    frame->update();
    EXPECT_EQ(frame->part(LFrameLayer::Centre).colorMul.x, 0.5f);
}

TEST(LFrameLayerTest, ABarHasOnlyItsEdgesAndStretchedCentre)
{
    rs_ptr<LFrameLayer> bar = new LFrameLayer(0, 0, frameData());
    bar->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    // The corners and the top and bottom edges set by the call above must lose their frames here,
    // and their borders drop to 0.
    bar->setBarParts(0, 3, 4, 5);
    EXPECT_EQ(std::vector<int>({bar->leftBorder, bar->rightBorder, bar->topBorder, bar->bottomBorder}),
              std::vector<int>({16, 16, 0, 0}));
    for (LFrameLayer::Part corner : {LFrameLayer::TopLeft, LFrameLayer::TopEdge, LFrameLayer::BottomRight})
        EXPECT_FALSE(bar->part(corner).hasFrame()) << corner;
    // Left for the centre are 96 - 16 - 16 = 64 by 32 pixels, which gives factors 2 and 1 for its
    // 32 x 32 frame.
    bar->width = 96.0f;
    bar->height = 32.0f;
    bar->update();
    EXPECT_EQ(bar->part(LFrameLayer::Centre).scale[0], 2.0f) << "64 pixels between the edges";
    EXPECT_EQ(bar->part(LFrameLayer::Centre).scale[1], 1.0f);
}

TEST(StepControllerTest, StartsInStepTwoWithClearWords)
{
    const StepController step;
    EXPECT_EQ(step.step, 2);
    // The OR is 0 only if all three words are 0.
    EXPECT_EQ(step.words[0] | step.words[1] | step.words[2], 0u);
}

} // namespace
