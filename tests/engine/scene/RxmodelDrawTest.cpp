/*
 * Writes a small model as an rxmodel file, loads it back, turns its meshes into nodes, draws them
 * and compares pixels read back with the colours the vertices should blend to. Each stage feeds
 * the next, so the file must be put before it is loaded and the world drawn before pixels are
 * read. The expected colours come from the position of each probe, not from a stored picture.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <string>

#include "engine/fs/RFile.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelData.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RWorldNode.h"
#include "tests/engine/scene/PipelineFsTest.h"
#include "tests/support/GlTestContext.h"
#include "tools/model/RxmodelWriter.h"

namespace {

// An rxmodel file in the data tree, loaded and read as the model loader
// does, then drawn through the world pass with the PC shaders.
class RxmodelDrawTest : public scenetest::PipelineFsTest {};

TEST_F(RxmodelDrawTest, AModelFileDrawsItsVertexColours)
{
    // A quad over (-1, -1) .. (1, 1) coloured (u, v, 0.5); the emission
    // keeps the lighting at full strength, so the pixels are the colours.
    RxmodelWriter::Model description = RxmodelWriter::grid(4, false);
    // Without texture ids, texture paths and normals, the vertex colour is the one input that
    // varies over the quad.
    description.materials[0].textureIds.clear();
    description.materials[0].emissive = {1.0f, 1.0f, 1.0f, 1.0f};
    description.texturePaths.clear();
    description.nodes[0].normal.clear();
    const rs_ptr<RMemBlock> file = RxmodelWriter::text(RxmodelWriter::document(description));
    put("/model/grid.rxmodel", std::string(reinterpret_cast<const char*>(file->data()), size_t(file->size())));

    const rs_ptr<RMemBlock> loaded = RFile::loadWhole(RFileLoadOptions(), u"/model/grid.rxmodel");
    ASSERT_TRUE(loaded);
    RModelData model;
    ASSERT_TRUE(RModelData::readRxmodel(loaded, model));
    rs_ptr<RNode> root = new RNode();
    // A mesh that gives no node is skipped here, so the child count below is what shows that the
    // grid's one mesh became a node.
    for (int32_t i = 0; i < int32_t(model.meshes.size()); ++i)
        if (const rs_ptr<RMeshNode> node = model.createMeshNode(i, nullptr, 0, 255))
            root->addChild(node.get());
    ASSERT_EQ(root->getChildCount(), 1);

    rs_ptr<RWorldNode> world = new RWorldNode();
    world->addChild(new RModelNode(root));
    const rs_ptr<RCameraNode> camera = attachCamera(*world);
    drawWorld(*world);

    struct Probe {
        float x, y;
    };
    // Apart from the centre and the last probe, x and y differ in size, so a swapped or mirrored
    // axis changes the colour. The point (-0.6, -0.5) must give (0.2, 0.25, 0.5), which is 51, 64
    // and 128 in bytes.
    for (const Probe p : {Probe{0.0f, 0.0f}, Probe{-0.6f, -0.5f}, Probe{0.7f, -0.4f}, Probe{-0.3f, 0.8f},
                          Probe{0.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const RVector3 at = m_context.projectToScreen(camera, {p.x, p.y, 0.0f});
        // Projected y and read-back rows count from opposite edges: a projected y of 0 is read at
        // row kHeight - 1.
        const uint32_t pixel = qx::test::GlTestContext::readBackBufferPixel(
            int32_t(std::lround(at.x)), kHeight - 1 - int32_t(std::lround(at.y)));
        const float expected[3] = {(p.x + 1.0f) / 2.0f, (p.y + 1.0f) / 2.0f, 0.5f};
        // Channel c sits in bits 8c to 8c + 7, red lowest. A difference of 2 is allowed for
        // rounding on the way through the pipeline.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int32_t((pixel >> (8 * c)) & 0xFF), std::lround(expected[c] * 255.0f), 2) << c;
    }
    // Outside the quad the clear colour stays.
    const RVector3 outside = m_context.projectToScreen(camera, {1.2f, 0.0f, 0.0f});
    // The mask drops the top byte, so just the three colour bytes must be zero.
    EXPECT_EQ(qx::test::GlTestContext::readBackBufferPixel(int32_t(outside.x), kHeight / 2) & 0xFFFFFF, 0u);
}

}
