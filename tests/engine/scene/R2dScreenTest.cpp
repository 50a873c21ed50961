/*
 * Exercises R2dScreen over a live GL context: lookup by number, the order and ownership of the
 * sprite chain, the id bitmap, the camera's mapping and the cap on drawn sprites. Each test makes
 * its own Gl2dScreens, with a main screen 0 and a background screen 1, and ends at once if that
 * did not start. Sprites enter a chain through setScreen, and a frame then collects them into a
 * draw array of limited capacity.
 */
#include "engine/scene/R2dScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/scene/RCameraNode.h"
#include "engine/scene/RSprite.h"
#include "tests/support/Gl2dScreens.h"

namespace {

using qx::test::Gl2dScreens;

TEST(R2dScreenTest, ListNamesAndChain)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    EXPECT_EQ(R2dScreen::findById(0), screens.main.get());
    EXPECT_EQ(R2dScreen::findById(1), screens.background.get());
    EXPECT_EQ(R2dScreen::findById(7), nullptr);
    EXPECT_EQ(screens.main->screenNumber, 0);
    {
        // This screen shares number 1 with the background, and the lookup prefers the one made
        // last. Once the scope releases it, the background is found again. Of the name's 20
        // characters 15 are kept.
        const rs_ptr<R2dScreen> newer = new R2dScreen(1, 8, "a name of twenty chr");
        EXPECT_EQ(R2dScreen::findById(1), newer.get());
        EXPECT_STREQ(newer->name(), "a name of twent");
        EXPECT_EQ(std::strlen(newer->name()), 15u);
    }
    EXPECT_EQ(R2dScreen::findById(1), screens.background.get());

    R2dChain& chain = screens.main->chain;
    EXPECT_EQ(chain.count(), 0u);
    EXPECT_EQ(chain.findById(R2dScreen::kTailId), nullptr);
    rs_ptr<RSprite> a = new RSprite(5);
    rs_ptr<RSprite> b = new RSprite(5);
    // Sprites join at the front, so b, attached last, comes first. Both have id 5: findById stops
    // at b, and findFrom searches behind the given sprite, finding a and then nothing.
    a->setScreen(screens.main.get());
    b->setScreen(screens.main.get());
    EXPECT_EQ(chain.count(), 2u);
    EXPECT_EQ(chain.first(), b.get());
    EXPECT_EQ(chain.last(), a.get());
    EXPECT_EQ(chain.findById(5), b.get());
    EXPECT_EQ(chain.findFrom(b.get(), 5), a.get());
    EXPECT_EQ(chain.findFrom(a.get(), 5), nullptr);
    EXPECT_EQ(chain.findById(R2dScreen::kTailId), nullptr);
    // The chain holds no owning reference: dropping the last pointer to b also takes it out of the
    // chain.
    b = nullptr;
    EXPECT_EQ(chain.count(), 1u);
    EXPECT_TRUE(screens.main->chainChanged);
}

TEST(R2dScreenTest, SetupLimitsAndIdBitmap)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    // 40 ids need two 32-bit words. Bits 8 to 31 of the second stand for ids 40 to 63, which do
    // not exist, so they are preset as taken without counting in idsInUse.
    const rs_ptr<R2dScreen> forty = new R2dScreen(9, 40, "forty");
    ASSERT_EQ(forty->idBitmap.size(), 2u);
    EXPECT_EQ(forty->idBitmap[0], 0u);
    EXPECT_EQ(forty->idBitmap[1], 0xFFFFFF00u);
    EXPECT_EQ(forty->idsInUse, 0u);

    // A screen refused for its size stays an empty object: a sprite given to it gets no slot, and
    // nothing is drawn.
    const rs_ptr<R2dScreen> tooLarge = new R2dScreen(9, 16384, "large");
    EXPECT_FALSE(tooLarge->isReady());
    EXPECT_EQ(tooLarge->chain.count(), 0u);
    EXPECT_TRUE(tooLarge->idBitmap.empty());
    EXPECT_FALSE(tooLarge->headGuardian);
    rs_ptr<RSprite> s = new RSprite(1);
    s->setScreen(tooLarge.get());
    EXPECT_EQ(s->screenSlot, R2dRenderObject::kNoSlot);
    tooLarge->collectObjects(0.0f);
    tooLarge->draw();
    EXPECT_EQ(tooLarge->drawnCount, 0u);
}

TEST(R2dScreenTest, CameraPutsThePlaneOnTheViewport)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    RCameraNode& camera = *screens.main->camera;
    EXPECT_FLOAT_EQ(screens.main->halfWidth, 640.0f);
    EXPECT_FLOAT_EQ(screens.main->halfHeight, 360.0f);
    const RMatrix44& vp = camera.getViewProjectionMatrix();
    struct Case {
        float x, y, z;
        float ndcX, ndcY;
    };
    // With half sizes 640 and 360, the corner (-640, 360) must land on (-1, 1) after the divide by
    // w, so y points up.
    for (const Case& c : {Case{-640, 360, 0, -1, 1}, Case{640, -360, 0, 1, -1}, Case{0, 0, 0, 0, 0}}) {
        float clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = vp.m[r * 4] * c.x + vp.m[r * 4 + 1] * c.y + vp.m[r * 4 + 2] * c.z + vp.m[r * 4 + 3];
        EXPECT_NEAR(clip[0] / clip[3], c.ndcX, 1e-5);
        EXPECT_NEAR(clip[1] / clip[3], c.ndcY, 1e-5);
        EXPECT_GT(clip[2] / clip[3], -1.0f);
        EXPECT_LT(clip[2] / clip[3], 1.0f);
    }
    // The uniform server answers from the current camera.
    screens.context().setCurrentCamera(screens.main->camera);
    const float* product = screens.main->findUniformData(3);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], vp.m[i], 1e-6) << i;
    EXPECT_EQ(screens.main->findUniformData(0), camera.getProjectionMatrix().m);
    const float* other = screens.main->findUniformData(5);
    EXPECT_EQ(std::vector<float>(other, other + 16),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    screens.context().setCurrentCamera(nullptr);

    // Depths -48 and 207 lie between the planes.
    for (float depth : {-47.9f, 206.9f}) {
        // Depth is the negated z, so -47.9 puts the point at z 47.9; x and y are zero and their
        // terms drop out.
        float clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = vp.m[r * 4 + 2] * -depth + vp.m[r * 4 + 3];
        EXPECT_GT(clip[2] / clip[3], -1.0f) << depth;
        EXPECT_LT(clip[2] / clip[3], 1.0f) << depth;
    }
}

TEST(R2dScreenTest, CapacityBoundsTheDrawArray)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(4, 4, 0xFFFFFFFF);
    // 600 sprites for 512 places leave 88 over. The vector keeps them alive, since the chain does
    // not.
    std::vector<rs_ptr<RSprite>> sprites;
    for (int32_t i = 0; i < 600; ++i) {
        rs_ptr<RSprite> s = new RSprite(uint16_t(i));
        s->setScreen(screens.background.get());
        s->setTexture(texture);
        s->setVisible(true);
        sprites.push_back(s);
    }
    Gl2dScreens::frame(*screens.background);
    EXPECT_EQ(screens.background->drawCount, 512u);
    EXPECT_EQ(screens.background->overflowCount, 88u);
    EXPECT_EQ(screens.background->drawnCount, 512u);
    EXPECT_EQ(screens.background->idsInUse, 512u);
}

} // namespace
