/*
 * Whole frames of the running application are rendered and checked by reading single pixels.
 * Sprites on the three screens and a quad in the world overlap, so the colour at each point tells
 * which was drawn last. Each frame is ended before it is drawn, as ending it gathers the world's
 * nodes. The tests also follow the capture ring, the pending 2D pass and the button glyphs of the
 * message font.
 */
#include "game/app/GameApp.h"

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RSprite.h"
#include "tests/game/app/GameAppRun.h"
#include "tests/game/app/HeldMovie.h"
#include "tests/support/Gl2dScreens.h"
#include "tools/fsroot/FsrootWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using qx::test::Gl2dScreens;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBg = 0xFF2020D0;
// Four bits a channel, as the solid texture keeps it.
constexpr uint32_t kWorld = 0xFF22DD22;
constexpr uint32_t kUi = 0xFFD02020;
constexpr uint32_t kFg = 0xFF20D0D0;

// Makes a visible sprite of one colour on the given screen. Screen 1 lies behind the world, screen
// 0 in front of it and screen 2 on top, so the numbers do not give the drawing order.
rs_ptr<RSprite> solidSprite(uint16_t screen, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    rs_ptr<RSprite> sprite = new RSprite(1);
    sprite->setScreen(GameApp::uiScreen(screen));
    sprite->setTexture(Gl2dScreens::makeSolid(width, height, colour));
    sprite->setPositionXY(static_cast<float>(x), static_cast<float>(y));
    sprite->setRenderingId(0);
    sprite->setRenderGroup(1);
    sprite->setVisible(true);
    return sprite;
}

// A 4 x 2 quad facing the preset-0 camera at the world's origin: about
// x 448..832, y 264..456 on the 1280 x 720 picture.
rs_ptr<RMeshNode> worldQuad()
{
    rs_ptr<RMeshNode> node = new RMeshNode();
    node->setMesh(RMesh::createRect(1, 4.0f, 2.0f, 0.0f, 0.0f, 2), false);
    // The channels of kWorld repeat their four bits, as in 0xDD, so they come back unchanged from
    // a texture with four bits a channel.
    node->setTexture(RTexture::createSolid16(kWorld));
    GameApp::world()->addChild(node.get());
    return node;
}

// The frame's end, which collects the world's node list, then the frame's draw.
void drawFrame(GameApp& app)
{
    app.endFrame(1.0f);
    Gl2dScreens::clear();
    app.drawFrame();
}

// Compares the three low bytes and leaves out alpha in the top one. Each may differ by 3: 0xD0
// matches 0xD3 but not 0xD4. The casts to signed keep a negative difference from wrapping round to
// a huge value.
bool near(uint32_t got, uint32_t want)
{
    for (int32_t c = 0; c < 3; ++c) {
        if (std::abs(int32_t((got >> (8 * c)) & 0xFF) - int32_t((want >> (8 * c)) & 0xFF)) > 3)
            return false;
    }
    return true;
}

// The two colours differ only where the world quad is on top. During a movie x 520 falls back to
// the background sprite and x 800 to black, while the 2D screens stay.
struct Sample {
    const char* where;
    int32_t x;
    int32_t y;
    uint32_t colour;
    uint32_t colourDuringMovie;
};

// bg covers x 240..640, the world quad 448..832, ui 600..1000 and fg
// 950..1100, all over y 300..420 and more: each overlap shows the later one.
const Sample kSamples[] = {
    {"bg alone", 300, 360, kBg, kBg},
    {"the world over bg", 520, 360, kWorld, kBg},
    {"the world alone", 800, 280, kWorld, kBlack},
    {"ui over the world", 700, 360, kUi, kUi},
    {"fg over ui", 975, 360, kFg, kFg},
    {"nothing", 100, 100, kBlack, kBlack},
};

using GameAppDrawTest = qx::test::GameAppFsTest;

TEST_F(GameAppDrawTest, ScreensAndTheWorldDrawInOrderAndAMovieHidesTheWorld)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::runGameApp([&](GameApp& app) {
        const rs_ptr<RSprite> bg = solidSprite(1, 240, 160, 400, 400, kBg);
        const rs_ptr<RMeshNode> quad = worldQuad();
        const rs_ptr<RSprite> ui = solidSprite(0, 600, 300, 400, 120, kUi);
        const rs_ptr<RSprite> fg = solidSprite(2, 950, 300, 150, 120, kFg);

        drawFrame(app);
        for (const Sample& s : kSamples) {
            const uint32_t got = Gl2dScreens::pixel(s.x, s.y);
            EXPECT_TRUE(near(got, s.colour)) << s.where << std::hex << " got " << got << " want " << s.colour;
        }
        {
            // The inner scope ends the movie before the quad is removed and the application shuts
            // down.
            qx::test::HeldMovie movie(m_dir);
            ASSERT_TRUE(movie.opened);
            drawFrame(app);
            EXPECT_TRUE(near(Gl2dScreens::pixel(800, 280), kWorld)) << "opened but not yet playing, it hides nothing";
            movie.play();
            drawFrame(app);
            for (const Sample& s : kSamples) {
                const uint32_t got = Gl2dScreens::pixel(s.x, s.y);
                EXPECT_TRUE(near(got, s.colourDuringMovie))
                    << "movie: " << s.where << std::hex << " got " << got << " want " << s.colourDuringMovie;
            }
            // The movie must still be playing after the last sample. Had it ended early, the world
            // would no longer be hidden for the right reason.
            EXPECT_TRUE(RMovie::instance()->playing);
        }
        // The world belongs to the application and is gone after shutdown, so the quad is taken
        // out while it still exists.
        quad->getParent()->removeChild(quad.get());
    });
}

TEST_F(GameAppDrawTest, OnlyScreenZeroDrawsAdvancingTheCaptureRingAndTakingThePending2dPass)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::runGameApp([&](GameApp& app) {
        const rs_ptr<RSprite> ui = solidSprite(0, 600, 300, 400, 120, kUi);
        app.endFrame(1.0f);
        EXPECT_EQ(app.capture().alwaysCapture, 1);
        // Ending a frame does not move the capture ring; only drawing does.
        EXPECT_EQ(app.capture().writeIndex, 0);

        RGraphicContext& context = *RGraphicContext::instance();
        // The pending mark is set by hand so that draw(1) can be seen to leave it alone and the
        // next full draw to take it.
        context.setPending2d(true);
        Gl2dScreens::clear();
        app.draw(1);
        EXPECT_TRUE(near(Gl2dScreens::pixel(700, 360), kBlack)) << "screen index 1 draws nothing";
        EXPECT_EQ(app.capture().writeIndex, 0);
        EXPECT_TRUE(context.isPending2d());
        EXPECT_EQ(context.passFlags(), 0u);

        // The ring has three places: the index goes 1, 2 and back to 0, and the fourth frame shows
        // that it carries on from there.
        for (const int32_t expected : {1, 2, 0, 1}) {
            drawFrame(app);
            EXPECT_EQ(app.capture().writeIndex, expected);
            EXPECT_FALSE(context.isPending2d());
            EXPECT_EQ(context.passFlags(), RGraphicContext::kPassFlag2d) << "the pending 2D pass moved in once";
        }
        EXPECT_TRUE(near(Gl2dScreens::pixel(700, 360), kUi));
    });
}

TEST_F(GameAppDrawTest, TheMessageFontDrawsButtonGlyphsFromAnimeData2)
{
    QX_REQUIRE_GL_CONTEXT();
    // The tree has to be written before the application starts, since the fonts are made during
    // set-up.
    ASSERT_TRUE(qx::tools::FsrootWriter::write(root()));
    qx::test::runGameApp([&](GameApp& app) {
        RFont* font = GameApp::messageFont();
        ASSERT_NE(font, nullptr);
        const struct {
            char16_t character;
            int32_t frame;
            float x;
        } glyphs[] = {{u'Ⓐ', 0, 200.0f}, {u'\u3288', GameApp::kButtonGlyphCount - 1, 400.0f}};
        // The list keeps the sprites alive until the frame has been drawn.
        std::vector<rs_ptr<RSprite>> sprites;
        for (const auto& g : glyphs) {
            sprites.push_back(font->createGlyphSprite(g.character, 0, g.x, 200.0f, 0.0f,
                                                      RVector4{1.0f, 1.0f, 1.0f, 1.0f}, 1, 0, 0, nullptr));
            ASSERT_TRUE(sprites.back());
        }
        drawFrame(app);
        // A glyph's position is its top left corner, so half a cell further in is its centre, well
        // away from blended edges.
        const int32_t half = qx::tools::FsrootWriter::kButtonCell / 2;
        for (const auto& g : glyphs) {
            const uint32_t got = Gl2dScreens::pixel(static_cast<int32_t>(g.x) + half, 200 + half);
            const uint32_t want = qx::tools::FsrootWriter::buttonColour(g.frame);
            EXPECT_TRUE(near(got, want)) << "frame " << g.frame << std::hex << " got " << got << " want " << want;
        }
    });
}

} // namespace
