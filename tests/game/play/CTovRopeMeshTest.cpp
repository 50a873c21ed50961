/*
 * Checks the vertices that the rope mesh writes for a hand-filled rope, without drawing them. The
 * mesh hangs its node under a root, update() computes the strip and copies it into the vertex
 * buffer, and the test compares the buffer with the strip the mesh reports. A rope too short to
 * draw hides the node, and detach() takes it off the root.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RRenderKey.h"
#include "game/play/line/CTovRopeMesh.h"
#include "tests/support/GlTestContext.h"

namespace {

TEST(CTovRopeMesh, WritesTheStripsQuadsAndLeavesTheRootOnDetach)
{
    QX_REQUIRE_GL_CONTEXT();
    rs_ptr<RMeshNode> root = new RMeshNode("root");
    CTovRopeMesh mesh;
    ASSERT_EQ(mesh.create(root.get(), u"rope.rtx"), 1);
    ASSERT_NE(mesh.node(), nullptr);
    EXPECT_EQ(mesh.node()->name(), "RopePrim");
    EXPECT_EQ(root->getChildCount(), 1);
    ASSERT_NE(mesh.mesh(), nullptr);
    ASSERT_TRUE(mesh.mesh()->hasVertexArray());

    CTovRope rope;
    rope.count = 3;
    rope.points[0].x = 0.0f;
    rope.points[1].x = 2.0f;
    rope.points[1].y = 1.0f;
    rope.points[0].length = std::hypot(2.0f, 1.0f);
    rope.points[1].length = 1.0f;
    rope.endX = 3.0f;
    rope.endY = 1.0f;
    rope.stretched = rope.natural = rope.points[0].length + 1.0f;
    mesh.update(rope);
    EXPECT_FALSE(mesh.node()->renderKey & RRenderKeyLayout::kHidden);
    const RVertexArray& array = mesh.mesh()->vertexBuffer->array();
    const TovRopeStrip& strip = mesh.strip();
    // Three points make two segments, and segment k fills vertices 4k to 4k + 3, so the second
    // quad starts at vertex 4.
    for (uint32_t k = 0; k < 2; ++k) {
        // setQuadPoints order: a-, b+, a+, b-.
        const RVector3 expected[4] = {strip.minus[k], strip.plus[k + 1], strip.plus[k], strip.minus[k + 1]};
        const float vs[4] = {strip.v[k], strip.v[k + 1], strip.v[k], strip.v[k + 1]};
        // The minus edge has u 0 and the plus edge 0.25, listed in the same crossed order as the
        // positions.
        const float us[4] = {0.0f, 0.25f, 0.25f, 0.0f};
        for (uint32_t j = 0; j < 4; ++j) {
            const float* p = array.at(RVertexFormat::kSemanticPosition, 4 * k + j);
            EXPECT_FLOAT_EQ(p[0], expected[j].x) << k << j;
            EXPECT_FLOAT_EQ(p[1], expected[j].y) << k << j;
            const float* uv = array.at(RVertexFormat::kSemanticTexCoord0, 4 * k + j);
            EXPECT_FLOAT_EQ(uv[0], us[j]) << k << j;
            EXPECT_FLOAT_EQ(uv[1], vs[j]) << k << j;
        }
    }

    // With a single point the node stays attached but gets the hidden bit; detach() below is what
    // removes it.
    rope.count = 1;
    mesh.update(rope);
    EXPECT_TRUE(mesh.node()->renderKey & RRenderKeyLayout::kHidden);
    mesh.detach();
    EXPECT_EQ(root->getChildCount(), 0);
    EXPECT_EQ(mesh.node(), nullptr);
}

} // namespace
