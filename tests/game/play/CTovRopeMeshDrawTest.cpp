/*
 * Draws a rope strip through the render pipeline and reads pixels back to see where it lands. The
 * fixture writes a white texture before the mesh is created, update() turns the hand-filled rope
 * into strip vertices, and drawWorld() renders them. Pixels on the line must be lit and sampled
 * ones beside it must stay black.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RMeshNode.h"
#include "game/play/line/CTovRopeMesh.h"
#include "tests/engine/scene/PipelineFsTest.h"
#include "tools/image/BmpWriter.h"

namespace {

class CTovRopeMeshDrawTest : public scenetest::PipelineFsTest {
protected:
    // A white 4 x 4 rope texture.
    void putRopeTexture()
    {
        qx::tools::BmpWriter::Options options;
        options.width = 4;
        options.height = 4;
        const std::vector<uint8_t> white(4 * 4 * 3, 0xFF);
        const std::vector<uint8_t> file = qx::tools::BmpWriter::write(options, white.data());
        put("/spec_win/Play/Play00/rope.rtx", std::string(file.begin(), file.end()));
    }
    uint32_t pixelAt(const rs_ptr<RCameraNode>& camera, float x, float y)
    {
        const RVector3 at = m_context.projectToScreen(camera, {x, y, 0.0f});
        // The projection counts rows from the top and the read-back from the bottom, so row 0
        // becomes kHeight - 1. The mask drops the top byte and leaves the colour to compare with
        // 0.
        return qx::test::GlTestContext::readBackBufferPixel(int32_t(at.x), kHeight - 1 - int32_t(at.y)) & 0xFFFFFF;
    }
};

TEST_F(CTovRopeMeshDrawTest, TheStripsPixelsLieAlongTheLine)
{
    putRopeTexture();
    rs_ptr<RWorldNode> world = new RWorldNode();
    const rs_ptr<RCameraNode> camera = attachCamera(*world);
    CTovRopeMesh mesh;
    ASSERT_EQ(mesh.create(world.get(), u"rope.rtx"), 1);

    // An L: from (-0.5, 0.3) to (0.3, 0.3), then down to (0.3, -0.5).
    CTovRope rope;
    rope.count = 3;
    rope.points[0].x = -0.5f;
    rope.points[0].y = 0.3f;
    rope.points[1].x = 0.3f;
    rope.points[1].y = 0.3f;
    rope.points[0].length = 0.8f;
    rope.points[1].length = 0.8f;
    rope.endX = 0.3f;
    rope.endY = -0.5f;
    rope.stretched = 1.6f;
    rope.natural = 6.6f;
    mesh.update(rope);
    drawWorld(*world);

    const RVector3 top = m_context.projectToScreen(camera, {0.0f, 0.3f + mesh.strip().width, 0.0f});
    const RVector3 bottom = m_context.projectToScreen(camera, {0.0f, 0.3f - mesh.strip().width, 0.0f});
    // A thinner strip could slip between the truncated sample positions and make the checks below
    // meaningless.
    ASSERT_GT(std::abs(top.y - bottom.y), 3.0f) << "the strip is too thin to sample at this camera";
    for (const auto& [x, y] : {std::pair{-0.3f, 0.3f}, std::pair{0.0f, 0.3f}, std::pair{0.3f, 0.0f},
                               std::pair{0.3f, -0.3f}})
        EXPECT_NE(pixelAt(camera, x, y), 0u) << x << ", " << y;
    // Two points lie in the hollow of the L and two past its corner, where a segment drawn too
    // long would show.
    for (const auto& [x, y] : {std::pair{-0.3f, 0.0f}, std::pair{0.0f, -0.3f}, std::pair{0.6f, 0.3f},
                               std::pair{0.3f, 0.6f}})
        EXPECT_EQ(pixelAt(camera, x, y), 0u) << x << ", " << y;

    // One point leaves no segment to draw, so the pixel lit above must go dark.
    rope.count = 1;
    mesh.update(rope);
    drawWorld(*world);
    EXPECT_EQ(pixelAt(camera, 0.0f, 0.3f), 0u);
}

} // namespace
