/*
 * Checks the resources the graphic context creates for drawing, from set-up through use to
 * release. The tests make their own pipeline context, so one may change clear colours or release
 * everything without affecting the next. Stock textures are checked by reading their 16-bit texels
 * on the CPU, and the background by reading back buffer pixels after a screen has begun. Release
 * is probed with strong and weak references held across it, followed by a second set-up.
 */
#include <GL/glew.h>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RWeakPtr.h"
#include "engine/render/RFog.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RVertexFormat.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightNode.h"
#include "engine/scene/RMeshNode.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// Texels are two bytes with the low byte first, and rows are pitch() bytes apart, which may exceed
// the image width. x and y are not checked.
uint16_t texel(const rs_ptr<RTexture>& t, int32_t x, int32_t y)
{
    const uint8_t* row = t->pixels() + static_cast<size_t>(y) * t->pitch();
    return static_cast<uint16_t>(row[2 * x] | (row[2 * x + 1] << 8));
}

// Covers the image area and ignores any padding in the texture. An image of size zero counts as
// matching.
bool allTexels(const rs_ptr<RTexture>& t, uint16_t value)
{
    for (int32_t y = 0; y < t->imageHeight(); ++y)
        for (int32_t x = 0; x < t->imageWidth(); ++x)
            if (texel(t, x, y) != value)
                return false;
    return true;
}

class RPipelineTest : public ::testing::Test {
protected:
    void SetUp() override { QX_REQUIRE_GL_CONTEXT(); }
};

} // namespace

TEST_F(RPipelineTest, DefaultResourcesAfterSetUp)
{
    qx::test::PipelineTestContext p;
    ASSERT_TRUE(p.started());
    RGraphicContext& c = p.context;
    EXPECT_EQ(c.defaultMaterialType(), 2);
    ASSERT_TRUE(c.getDefaultMaterial());
    EXPECT_EQ(c.getDefaultMaterial(), c.getTypeMaterial(2));
    EXPECT_EQ(c.getDefaultMaterial()->type, 2);
    EXPECT_EQ(c.getTypeMaterial(3)->type, 3);
    EXPECT_TRUE(c.shaderDefinitions().isLoaded());
    EXPECT_EQ(c.planarShadow().passMask, 1u);
    // The combiner uses as many units as the texture stages allow, but at most 16.
    EXPECT_EQ(c.textureCombiner().activeUnitCount(), std::min(c.textureStages().unitLimit(), 16));
    EXPECT_EQ(c.textureStages().defaultTexture(), c.getWhiteTexture());
    ASSERT_TRUE(c.getDefaultFog());
    EXPECT_EQ(c.getDefaultFog()->depthColor[3], 0.0f);
    ASSERT_TRUE(c.getDefaultSkeleton());
    EXPECT_EQ(c.getDefaultSkeleton()->boneCount, 1);
    // The two bone buffers flip before they are filled, so index 1 means that set-up has already
    // written the default skeleton once.
    EXPECT_EQ(c.getDefaultSkeleton()->bufferIndex, 1);
    ASSERT_TRUE(c.getBoxMesh() && c.getRectMesh() && c.getDefaultLightNode());
    const rs_ptr<RMeshNode> bg = c.getBackgroundNode(0);
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->name(), "bgClear");
    // The background has its own rectangle, so writing a clear colour into its vertices cannot
    // tint the shared one.
    EXPECT_NE(bg->getMesh(), c.getRectMesh());
    EXPECT_EQ(c.clearColor(0, 0), (RVector4{0.0f, 0.0f, 0.0f, 1.0f}));

    const rs_ptr<RTexture> checker = c.getCheckerTexture();
    ASSERT_TRUE(checker);
    EXPECT_EQ(checker->imageWidth(), 128);
    // The squares are 8 texels wide: (8,0) starts the dark one, (15,7) is its far corner, and
    // (8,8) is white again. The dark value is not 0 because 0 is the fully transparent texel.
    EXPECT_EQ(texel(checker, 0, 0), 0xFFFF);
    EXPECT_NE(texel(checker, 8, 0), 0xFFFF);
    EXPECT_NE(texel(checker, 8, 0), 0);
    EXPECT_EQ(texel(checker, 8, 8), 0xFFFF);
    EXPECT_EQ(texel(checker, 15, 7), texel(checker, 8, 0));
    EXPECT_TRUE(allTexels(c.getWhiteTexture(), 0xFFFF));
    EXPECT_TRUE(allTexels(c.getTransparentTexture(), 0));
    EXPECT_TRUE(allTexels(c.getBlackTexture(), texel(checker, 8, 0)));
    EXPECT_EQ(c.getWhiteTexture()->wrap(), RTEXTURE_WRAP_REPEAT);
}

TEST_F(RPipelineTest, EachScreenCameraTakesItsOwnSize)
{
    // Screens are given as left, top, right and bottom edges, so the second one is 1000 - 640 =
    // 360 wide.
    qx::test::PipelineTestContext p({{0, 0, 640, 480}, {640, 0, 1000, 200}});
    for (int32_t i = 0; i < 2; ++i) {
        const rs_ptr<RCameraNode> camera = p.context.getScreenCamera(i);
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->viewportWidth, p.context.screenAt(i).size.x);
        EXPECT_EQ(camera->viewportHeight, p.context.screenAt(i).size.y);
        EXPECT_EQ(camera->nearDistance, 0.0f);
        EXPECT_EQ(camera->farDistance, 1.0f);
        EXPECT_EQ(camera->position, (RVector3{0.0f, 0.0f, 1.0f}));
    }
    EXPECT_EQ(p.context.getScreenCamera(1)->viewportWidth, 360);
}

TEST_F(RPipelineTest, ReleaseDropsWhatNothingElseHolds)
{
    qx::test::PipelineTestContext p;
    RGraphicContext& c = p.context;
    // This strong reference must keep the checker and its pixels usable after the release, while
    // the white texture, watched through a weak one, has to die.
    const rs_ptr<RTexture> held = c.getCheckerTexture();
    RWeakPtr<RTexture> white = c.getWhiteTexture();
    rs_ptr<RTexture> loose = new RTexture();
    RWeakPtr<RTexture> looseWeak = loose;
    // No strong reference is left here, so after the release the weak one must be dead even if the
    // texture was kept alive until then.
    loose = nullptr;
    c.releasePipeline();
    EXPECT_FALSE(c.getWhiteTexture());
    EXPECT_FALSE(c.getDefaultMaterial());
    EXPECT_FALSE(c.getScreenCamera(0));
    EXPECT_FALSE(c.getBackgroundNode(0));
    EXPECT_EQ(c.defaultMaterialType(), 0);
    EXPECT_FALSE(c.shaderDefinitions().isLoaded());
    // The default light and skeleton outlive the release, unlike the textures, materials, cameras
    // and background nodes.
    EXPECT_TRUE(c.getDefaultLightNode());
    EXPECT_TRUE(c.getDefaultSkeleton());
    EXPECT_FALSE(white.lock());
    EXPECT_FALSE(looseWeak.lock());
    ASSERT_TRUE(held);
    EXPECT_EQ(texel(held, 0, 0), 0xFFFF);
    // Set-up must work again on a released context and build the resources anew.
    c.setupPipeline();
    EXPECT_TRUE(c.getWhiteTexture());
}

TEST_F(RPipelineTest, BackgroundFillsTheScreenWithTheClearColour)
{
    qx::test::PipelineTestContext p;
    RGraphicContext& c = p.context;
    c.setViewportAndScissor(0, 0, 1280, 720);
    // The buffer is cleared before the colour turns red, so red pixels can come only from the
    // background drawn by beginScreen.
    c.clearBackBuffer();
    c.setClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    c.beginScreen(0);
    glFinish();
    // Pixels read as alpha, blue, green, red from the high byte down, so 0xFF0000FF is opaque red.
    // The two corners and the centre show that the whole screen is covered.
    EXPECT_EQ(qx::test::GlTestContext::readBackBufferPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(qx::test::GlTestContext::readBackBufferPixel(640, 360), 0xFF0000FFu);
    EXPECT_EQ(qx::test::GlTestContext::readBackBufferPixel(1279, 719), 0xFF0000FFu);
    EXPECT_EQ(c.getCurrentCamera(), nullptr);
    EXPECT_EQ(c.renderState().depthWriteOff, 1) << "3D drawing state after the background";
}

TEST_F(RPipelineTest, ClearColourOnAMeshWithoutColoursChangesOnlyTheStoredOnes)
{
    qx::test::PipelineTestContext p;
    RGraphicContext& c = p.context;
    const rs_ptr<RMeshNode> bg = c.getBackgroundNode(0);
    // The primitive-colour shader's format has positions only.
    int32_t positionsOnly = 0;
    // The id is found by name. If no row matches it stays 0, a format for which allocBuffers
    // fails, and the assertion below stops the test.
    for (int32_t id = 0; id < RShaderTable::kIdCount; ++id)
        if (std::string_view(RShaderTable::row(id)->name) == "QX_PRIMVE_COLOR")
            positionsOnly = id;
    rs_ptr<RMesh> plain = new RMesh();
    ASSERT_TRUE(plain->allocBuffers(4, 6, static_cast<uint32_t>(positionsOnly), 0));
    ASSERT_FALSE(plain->vertexBuffer->array().has(RVertexFormat::kSemanticColor));
    bg->setMesh(plain, false);
    // The raw vertex bytes are saved because the mesh has no colour attribute to look up; a stray
    // colour write would land in the positions and show as a difference.
    const std::vector<uint8_t> before(plain->vertexBuffer->array().data,
                                      plain->vertexBuffer->array().data + plain->vertexBuffer->array().dataSize);
    c.setClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(c.clearColor(0, 1), (RVector4{0.25f, 0.5f, 0.75f, 1.0f}));
    const std::vector<uint8_t> after(plain->vertexBuffer->array().data,
                                     plain->vertexBuffer->array().data + plain->vertexBuffer->array().dataSize);
    EXPECT_EQ(before, after);
}
