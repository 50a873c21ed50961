/*
 * Draws one frame of a two-part animation through the GL screens and reads pixels back. It covers
 * the whole way from block to screen: the keys place the parts, the overrides give them textures,
 * and update has to run before the frame is drawn.
 */
#include <gtest/gtest.h>

#include "layout/LSsLayer.h"
#include "tests/layout/SsFixtures.h"
#include "tests/support/Gl2dScreens.h"

namespace {

using qx::test::Gl2dScreens;
using W = qx::tools::LSsDataWriter;

// Red sits in the lowest byte and alpha in the highest.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlack = 0xFF000000;

TEST(LSsLayerDrawTest, FrameReadsBackItsPartsAtTheirKeys)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    W::Key red;
    red.width = red.height = 8;
    red.x = 10;
    red.y = 20;
    W::Key green = red;
    green.part = 1;
    green.x = 60;
    W::Block block;
    block.keys = {red, green};
    block.animes = {{{{"red", 0, 0, 0}, {"green", 1, 0, 0}}, {{0, 1}}, 60}};
    rs_ptr<LSsLayer> layer = new LSsLayer(0, 0, nullptr, ssBlock(block));
    layer->setPartOverride(0, Gl2dScreens::makeSolid(8, 8, kRed));
    layer->setPartOverride(1, Gl2dScreens::makeSolid(8, 8, kGreen));
    layer->play(0, 1);
    layer->setPosition(200.0f, 100.0f);
    layer->update();
    Gl2dScreens::clear();
    Gl2dScreens::frame(*screens.main);
    // Layer position plus key: red is placed at (210, 120) and green at (260, 120), both 8 by 8.
    // (240, 123) lies between them and (213, 140) below.
    EXPECT_EQ(Gl2dScreens::pixel(213, 123), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(263, 123), kGreen);
    EXPECT_EQ(Gl2dScreens::pixel(240, 123), kBlack);
    EXPECT_EQ(Gl2dScreens::pixel(213, 140), kBlack);
}

} // namespace
