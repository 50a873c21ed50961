/*
 * Runs a water surface through its wave animation on the CPU and checks the meshes it feeds. A
 * clip is a sequence of images cut from an atlas and registered by name. Each updateGeometry call
 * advances the active waves, stamps their image onto the height grid of the top mesh and carries
 * the front row over to the side strip. The tests use plain one-colour images so that every
 * expected height can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RWaterRipple.h"
#include "tests/engine/scene/GlSceneTest.h"

namespace {

using Clip = RWaterRipple::ClipAnimeWave;
using Pixel = std::array<uint8_t, 4>;

// Normal bytes z, y, x, then the height byte.
constexpr Pixel kFlatFull{0, 255, 0, 255};

// An RGBA atlas of tilesX x tilesY images of w x h, image d filled with pixel(d).
template <class F>
rs_ptr<RTexture> atlas(int32_t w, int32_t h, int32_t tilesX, int32_t tilesY, F pixel)
{
    // The check below is an EXPECT because ASSERT macros can only be used in functions that return
    // void.
    rs_ptr<RTexture> t = new RTexture;
    EXPECT_TRUE(t->createWithFormat(w * tilesX, h * tilesY, RPixelFormat::RGBA8888, false));
    t->beginPixelWrite();
    for (int32_t y = 0; y < h * tilesY; ++y) {
        for (int32_t x = 0; x < w * tilesX; ++x) {
            // Image numbers run left to right and then down. With 2 x 2 images, four across, the
            // pixel x 5, y 3 is in image 1 * 4 + 2 = 6.
            const Pixel p = pixel((y / h) * tilesX + x / w);
            // Rows are stepped by the texture's own pitch, not by a width computed here.
            std::memcpy(t->pixels() + size_t(y) * t->pitch() + size_t(x) * 4, p.data(), 4);
        }
    }
    t->endPixelWrite();
    return t;
}

rs_ptr<Clip> uniformClip(const std::u16string& name, int32_t images, int32_t rate, Pixel p)
{
    return new Clip(atlas(4, 4, images, 1, [p](int32_t) { return p; }), 4, 4, float(images), 1.0f, name, rate,
                    images, 0.0f);
}

class RWaterRippleTest : public scenetest::GlSceneTest {
protected:
    void TearDown() override
    {
        // Runs while the base fixture is still set up, hence before its TearDown.
        RWaterRipple::eraseRenderStateMap();
        GlSceneTest::TearDown();
    }

    // A 64 x 16 surface over a strip 4 cells high, seen by camera (may be null).
    static rs_ptr<RWaterRipple> water(const rs_ptr<RCameraNode>& camera = nullptr)
    {
        rs_ptr<RWaterRipple> w = new RWaterRipple(camera);
        // 64 x 16 cells have 65 x 17 vertices, and the grid indices used in the tests are vertex
        // indices.
        w->buildTopMesh(nullptr, 64, 16, 1.0f, 1.0f);
        w->buildSideMesh(nullptr, 4, 1.0f, 1.0f);
        return w;
    }

    static float height(const RWaterRipple& w, int32_t column, int32_t row)
    {
        // Positions are stored row by row with three floats per vertex, y second. Column 10 in row
        // 5 is float (5 * 65 + 10) * 3 + 1 = 1006.
        return w.topPositions()[size_t(row * w.topColumns() + column) * 3 + 1];
    }

    // Updates until the slot is free again.
    static int32_t updatesUntilDone(RWaterRipple& w, size_t slot)
    {
        int32_t n = 0;
        // The cap turns a wave that never ends into a failed expectation instead of a hang.
        while (w.waves()[slot]->active && n < 1000) {
            w.updateGeometry(0.0f);
            ++n;
        }
        return n;
    }
};

TEST_F(RWaterRippleTest, ClipsAdvanceByTheirFrameRate)
{
    struct Case {
        int32_t rate;
        int32_t counterAtStart;
        int32_t framesPerImage;
        int32_t updates;
    } cases[] = {
        {30, 0, 2, 15}, {30, 1, 2, 16}, {40, 0, 1, 8}, {120, 0, 1, 8}, {0, 0, 60, 421},
    };
    for (const Case& c : cases) {
        const rs_ptr<Clip> clip = uniformClip(u"wave", 8, c.rate, kFlatFull);
        EXPECT_EQ(clip->framesPerImage, c.framesPerImage) << c.rate;
        rs_ptr<RWaterRipple> w = water();
        for (int32_t i = 0; i < c.counterAtStart; ++i)
            w->updateGeometry(0.0f);
        w->addWave(10.0f, 5.0f, clip, 4.0f, 4.0f, 1.0f);
        EXPECT_EQ(updatesUntilDone(*w, 0), c.updates) << "rate " << c.rate << " from " << c.counterAtStart;
    }
}

TEST_F(RWaterRippleTest, AtlasesAreCutRowByRow)
{
    const rs_ptr<RTexture> t = atlas(2, 2, 4, 2, [](int32_t d) { return Pixel{uint8_t(d), 0, 0, uint8_t(10 * d)}; });
    const rs_ptr<Clip> clip = new Clip(t, 2, 2, 4.0f, 2.0f, u"atlas", 30, 8, 0.5f);
    ASSERT_EQ(clip->images.size(), 8u);
    EXPECT_EQ(clip->bytesPerPixel, 4);
    for (size_t d = 0; d < 8; ++d)
        EXPECT_EQ(clip->images[d].pixels[3], 10 * d) << d;
    EXPECT_EQ(RWaterRipple::loadWaveTable(u"atlas"), clip);

    // An atlas too small for the images, and tilesX 0, held to 1.
    const rs_ptr<Clip> cut = new Clip(t, 2, 2, 0.0f, 8.0f, u"atlas", 30, 8, 0.5f);
    EXPECT_EQ(cut->tilesX, 1.0f);
    // The atlas is 8 x 4 pixels. One column of 2 x 2 images yields two of them, although eight
    // were asked for.
    EXPECT_EQ(cut->images.size(), 2u);
    // Building a clip under a name already in use replaces the entry.
    EXPECT_EQ(RWaterRipple::loadWaveTable(u"atlas"), cut);
    EXPECT_EQ(RWaterRipple::loadWaveTable(u"other"), nullptr);
    rs_ptr<RWaterRipple> w = water();
    w->addWave(10.0f, 5.0f, cut, 4.0f, 4.0f, 1.0f);
    for (int i = 0; i < 20; ++i)
        w->updateGeometry(0.0f);
    // A wave whose clip came out short keeps its slot but never advances here, and the grid stays
    // flat. A complete clip at this rate would have finished within the 20 updates.
    EXPECT_TRUE(w->waves()[0]->active);
    EXPECT_EQ(w->waves()[0]->frame, 0);
    EXPECT_EQ(height(*w, 10, 5), 0.0f);
}

TEST_F(RWaterRippleTest, WavesStampInsideTheGridOnly)
{
    const rs_ptr<Clip> clip = uniformClip(u"full", 2, 60, kFlatFull);
    rs_ptr<RWaterRipple> w = water();
    // The span is half open, centre minus half to centre plus half. Columns -23 to 26 are cut to 0
    // to 26, and rows 6 to 9 are written. The height is 0.5 times the full byte.
    w->addWave(2.0f, 8.0f, clip, 50.0f, 4.0f, 0.5f);
    w->updateGeometry(0.0f);
    for (int32_t gx = 0; gx <= 26; ++gx)
        EXPECT_FLOAT_EQ(height(*w, gx, 6), 0.5f) << gx;
    EXPECT_EQ(height(*w, 27, 6), 0.0f);
    EXPECT_EQ(height(*w, 5, 5), 0.0f);
    EXPECT_EQ(height(*w, 5, 10), 0.0f);
    // The rows 6..9 are away from the front row: the strip stays flat.
    for (int32_t gx = 0; gx < w->sideColumns(); ++gx)
        EXPECT_EQ(w->sidePositions()[size_t(gx) * 3 + 2], 0.0f);
}

TEST_F(RWaterRippleTest, OverlappingWavesAddHeightsAndAverageNormals)
{
    const rs_ptr<Clip> a = uniformClip(u"a", 2, 60, Pixel{0, 128, 255, 255});
    const rs_ptr<Clip> b = uniformClip(u"b", 2, 60, Pixel{255, 128, 0, 153});
    rs_ptr<RWaterRipple> w = water();
    w->addWave(10.0f, 1.0f, a, 4.0f, 4.0f, 1.0f);
    w->addWave(10.0f, 1.0f, b, 4.0f, 4.0f, 2.0f);
    w->updateGeometry(0.0f);
    // Heights add up: 1.0 * 255 / 255 plus 2.0 * 153 / 255 gives 2.2. The normals (1, 0.5, 0) and
    // (0, 0.5, 1) are averaged without regard to the height scales.
    EXPECT_NEAR(height(*w, 10, 0), 1.0f + 2.0f * 0.6f, 1e-5f);
    const float* n = &w->topNormals()[size_t(10) * 3];
    EXPECT_NEAR(n[0], 0.5f, 1e-5f);
    EXPECT_NEAR(n[1], 128.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(n[2], 0.5f, 1e-5f);
    // The front row lowers the strip's local z, which stands it up.
    EXPECT_NEAR(w->sidePositions()[size_t(10) * 3 + 2], -2.2f, 1e-5f);
    EXPECT_EQ(w->sidePositions()[size_t(20) * 3 + 2], 0.0f);
}

TEST_F(RWaterRippleTest, SurfacesUploadOnlyWhileWavesPlay)
{
    const rs_ptr<Clip> clip = uniformClip(u"short", 2, 60, kFlatFull);
    rs_ptr<RWaterRipple> w = water();
    RVertexBuffer& top = *w->topNode->getMesh()->vertexBuffer;
    RVertexBuffer& side = *w->sideNode->getMesh()->vertexBuffer;
    // Building the meshes may have marked the buffers, so the flags are cleared to see what an
    // update does.
    top.clearFlags();
    side.clearFlags();
    w->updateGeometry(0.0f);
    EXPECT_FALSE(w->surfaceTouched());
    EXPECT_FALSE(top.isDirty());

    w->addWave(3.0f, 0.0f, clip, 2.0f, 2.0f, 1.0f);
    w->updateGeometry(0.0f);
    EXPECT_TRUE(top.isDirty());
    EXPECT_TRUE(side.isDirty());
    // Vertex 3 is column 3 of the front row, so the new height has reached the vertex array
    // itself.
    EXPECT_FLOAT_EQ(top.array().at(RVertexFormat::kSemanticPosition, 3)[1], 1.0f);
    w->updateGeometry(0.0f);
    // The clip has two images, so the second update ends the wave and frees its slot.
    EXPECT_FALSE(w->waves()[0]->active);
    top.clearFlags();
    w->updateGeometry(0.0f);
    EXPECT_FALSE(top.isDirty());
    // The last shape stays.
    EXPECT_FLOAT_EQ(height(*w, 3, 0), 1.0f);
}

TEST_F(RWaterRippleTest, TheThirteenthWaveIsDropped)
{
    const rs_ptr<Clip> clip = uniformClip(u"c", 4, 60, kFlatFull);
    rs_ptr<RWaterRipple> w = water();
    // There are twelve slots. The last call finds none free and is ignored, leaving the running
    // waves as they are.
    for (int i = 0; i < 13; ++i)
        w->addWave(float(i * 4), 8.0f, clip, 2.0f, 2.0f, 1.0f);
    for (const rs_ptr<RWaterRipple::WaveData>& slot : w->waves())
        EXPECT_TRUE(slot->active);
    EXPECT_EQ(w->waves()[11]->posX, 44.0f);
    w->updateGeometry(0.0f);
    // Just the dropped wave would have covered column 48; the wave in the last slot ends at column
    // 44.
    EXPECT_EQ(height(*w, 48, 8), 0.0f);
    EXPECT_EQ(height(*w, 44, 8), 1.0f);
}

TEST_F(RWaterRippleTest, WavesFreezeOutOfTheCamerasView)
{
    const rs_ptr<Clip> clip = uniformClip(u"view", 4, 60, kFlatFull);
    rs_ptr<RCameraNode> camera = new RCameraNode;
    camera->setPosition({32.0f, 20.0f, 60.0f});
    // The camera looks towards greater z, away from the surface, which lies between z 0 and 16.
    camera->setTargetPosition(32.0f, 20.0f, 200.0f);
    rs_ptr<RWaterRipple> w = water(camera);
    w->addWave(10.0f, 5.0f, clip, 4.0f, 4.0f, 1.0f);
    for (int i = 0; i < 5; ++i)
        w->updateGeometry(0.0f);
    EXPECT_EQ(w->waves()[0]->frame, 0);
    EXPECT_EQ(height(*w, 10, 5), 0.0f);
    // The counter goes on while waves are frozen; only their frame and the grid stand still.
    EXPECT_EQ(w->frameCounter(), 5);

    camera->setTargetPosition(32.0f, 0.0f, 8.0f);
    // Back in view, the wave resumes at its first image instead of skipping ahead by the five
    // missed updates.
    w->updateGeometry(0.0f);
    EXPECT_EQ(w->waves()[0]->frame, 1);
    EXPECT_EQ(height(*w, 10, 5), 1.0f);
}

TEST_F(RWaterRippleTest, MeshesAreTheWaterNodesWithTheirMaterial)
{
    rs_ptr<RWaterRipple> w = water();
    ASSERT_TRUE(w->topNode && w->sideNode);
    EXPECT_EQ(w->topNode->name(), "WaterTop");
    EXPECT_EQ(w->sideNode->name(), "WaterSide");
    EXPECT_EQ(w->topNode->getMaterial()->type, 19);
    EXPECT_EQ(w->topNode->blendMode, 17);
    EXPECT_EQ(w->getChildCount(), 2);
    EXPECT_EQ(w->topColumns(), 65);
    EXPECT_EQ(w->topRows(), 17);
    EXPECT_EQ(w->sideColumns(), 65);
    EXPECT_EQ(w->sidePositions().size(), size_t(65 * 5 * 3));
    // A quarter turn about x maps the strip's local -z to up, which is why raised water is stored
    // there as a negative z.
    EXPECT_FLOAT_EQ(w->sideNode->rotation.x, 1.5707964f);

    RRenderState& state = m_context.renderState();
    // Known starting values, so that the changes made by the hooks can be told apart from earlier
    // state.
    state.cullMode = 0;
    state.dirty = 0;
    // The hooks work as a pair: the first switches the cull mode and marks it dirty, the second
    // puts 0 back so later nodes are not affected.
    w->topNode->preRenderHook();
    EXPECT_EQ(state.cullMode, 2);
    EXPECT_TRUE(state.dirty & RRenderState::kCull);
    w->topNode->postRenderHook();
    EXPECT_EQ(state.cullMode, 0);

    // A mesh node that outlives its surface keeps no hook into it.
    const rs_ptr<RMeshNode> kept = w->topNode;
    // Drops the last reference to the surface while its node lives on. Hooks left in place would
    // run against a destroyed object.
    w = nullptr;
    EXPECT_FALSE(kept->preRenderHook);
    EXPECT_FALSE(kept->postRenderHook);
}

}
