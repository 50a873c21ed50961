/*
 * Checks how a mesh node derives its bounds, uv transform and draw calls, and how bone palettes
 * reach a shader. The small triangle helper feeds the bounds, draw and copy tests, so one known
 * box, (0,0,0) to (2,3,1), recurs in them. Drawing needs a current camera on the shared graphic
 * context, and GL calls are counted with a recorder rather than by looking at pixels. The lit test
 * instead goes through a world node into an off-screen target and compares pixels with values
 * worked out by hand.
 */
#include <GL/glew.h>

#include "engine/scene/RMeshNode.h"

#include "engine/render/RFrameBuffer.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTexture.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightNode.h"
#include "engine/scene/RWorldNode.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/engine/render/RenderTestShaders.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using qx::test::GlCallRecorder;

namespace {

// Four vertices in format 2 (positions, colours, uv) and three indices
// naming only the first three.
rs_ptr<RMesh> triangleWithStray()
{
    rs_ptr<RMesh> mesh = new RMesh();
    EXPECT_TRUE(mesh->allocBuffers(4, 3, 2, 0));
    // The fourth point lies far outside the triangle, so a box built from the vertex array instead
    // of the indices would reach 50 and fail the bounds tests.
    const float points[12] = {0, 0, 0, 2, 0, 0, 0, 3, 1, 50, 50, 50};
    mesh->setPositions(points, 4, 0);
    const uint16_t indices[3] = {0, 1, 2};
    mesh->setIndices(indices, 3, 0);
    return mesh;
}

using RMeshNodeTest = qx::test::PipelineTest;

} // namespace

TEST_F(RMeshNodeTest, BoxOfTheReferencedVerticesAndSetMeshForce)
{
    rs_ptr<RMeshNode> node = new RMeshNode("test");
    EXPECT_EQ(node->getMaterial(), context().getDefaultMaterial());
    EXPECT_EQ(node->getNodeKind(), RNodeKind::kMesh);
    const rs_ptr<RMesh> mesh = triangleWithStray();
    node->setMesh(mesh, false);
    EXPECT_EQ(mesh->boundsMin, (RVector3{0, 0, 0}));
    EXPECT_EQ(mesh->boundsMax, (RVector3{2, 3, 1}));
    // 0x30 is two bits, 0x10 and 0x20, so the node must have both bounds flags set after a mesh is
    // assigned.
    EXPECT_EQ(node->flags & (RNode::kFlagBounds | RMeshNode::kFlagHasBounds), 0x30u);
    EXPECT_EQ(node->boundsMax, (RVector3{2, 3, 1}));
    EXPECT_EQ(node->getPolygonCount(), 1);

    // One vertex is overwritten in place, taking vertex 0 from x = 0 to x = -4. The mesh box is
    // stale until a forced setMesh recomputes it and passes it on to the node.
    const float moved[3] = {-4, 0, 0};
    mesh->setPositions(moved, 1, 0);
    node->setMesh(mesh, false);
    EXPECT_EQ(mesh->boundsMin.x, 0.0f) << "the current mesh without force changes nothing";
    node->setMesh(mesh, true);
    EXPECT_EQ(mesh->boundsMin.x, -4.0f);
    EXPECT_EQ(node->boundsMin.x, -4.0f);
    // A null mesh is ignored even with force, so the node keeps the mesh it had.
    node->setMesh(nullptr, true);
    EXPECT_EQ(node->getMesh(), mesh);
}

TEST_F(RMeshNodeTest, TexturesAndUvTransforms)
{
    rs_ptr<RMeshNode> node = new RMeshNode();
    node->setUvRect(1, 2, 3, 4);
    EXPECT_EQ(node->uvMatrix().m[0], 1.0f) << "no texture, no change";
    rs_ptr<RTexture> t = new RTexture();
    // The image is 300 x 200 inside a 512 x 256 texture, so the default transform scales uv by
    // 300/512 = 0.5859375 and 200/256 = 0.78125 to keep sampling off the padding.
    ASSERT_TRUE(t->setup(300, 200, 512, 256, RPixelFormat::RGBA8888, true));
    node->setTexture(t);
    EXPECT_FLOAT_EQ(node->uvMatrix().m[0], 0.5859375f);
    EXPECT_FLOAT_EQ(node->uvMatrix().m[5], 0.78125f);
    node->setTexture(nullptr);
    EXPECT_FLOAT_EQ(node->uvMatrix().m[0], 0.5859375f) << "null keeps the transform";
    EXPECT_EQ(node->getTexture(), nullptr);
    node->setTexture(t);
    // The arguments are x, y, width and height in texels, divided by the texture size and not the
    // image size: scale 128/512 and 64/256, offset 64/512 and 32/256. The offsets sit in m[3] and
    // m[7], the last column of a row-major matrix.
    node->setUvRect(64, 32, 128, 64);
    EXPECT_FLOAT_EQ(node->uvMatrix().m[0], 0.25f);
    EXPECT_FLOAT_EQ(node->uvMatrix().m[3], 0.125f);
    EXPECT_FLOAT_EQ(node->uvMatrix().m[5], 0.25f);
    EXPECT_FLOAT_EQ(node->uvMatrix().m[7], 0.125f);
    // This compares addresses: the uniform lookup hands out the node's own matrix, so later uv
    // changes show through the same pointer.
    EXPECT_EQ(node->findUniformData(RUNIFORM_uMtxTex0), node->uvMatrix().m);
    EXPECT_EQ(node->findUniformData(RUNIFORM_uMtxTex1), nullptr);
}

TEST_F(RMeshNodeTest, SkinnedBoundsFollowTheListedBonesInRange)
{
    rs_ptr<RBone> bone = new RBone(3);
    // Bone 0 is in the list and moves the triangle's box from x 0..2 to 10..12. Bone 1 is not
    // listed, and its shift of 100 would widen the box if it were counted.
    bone->skinMatrices[0].m[3] = 10.0f;
    bone->skinMatrices[1].m[3] = 100.0f;
    rs_ptr<RMeshNode> node = new RMeshNode();
    node->setBone(bone);
    // With three bones the valid indices are 0 to 2, so 5 is skipped. The list is filled before
    // setMesh because that call computes the bounds; later edits to it need an explicit
    // computeBounds.
    node->boneIndices() = {0, 5};
    node->setMesh(triangleWithStray(), false);
    EXPECT_EQ(node->boundsMin, (RVector3{10, 0, 0}));
    EXPECT_EQ(node->boundsMax, (RVector3{12, 3, 1}));
    node->boneIndices() = {5, -1};
    node->computeBounds();
    EXPECT_GT(node->boundsMin.x, node->boundsMax.x) << "every entry skipped leaves the bounds empty";
    // Dropping this reference ends the skeleton's life although the node was given it, so a caller
    // must keep the skeleton alive for as long as the node should be skinned.
    bone = nullptr;
    node->computeBounds();
    EXPECT_EQ(node->boundsMax, (RVector3{2, 3, 1})) << "a dead skeleton bounds like an unskinned mesh";
}

TEST_F(RMeshNodeTest, DrawModesCullAndMissingCamera)
{
    rs_ptr<RMeshNode> node = new RMeshNode();
    node->setMesh(triangleWithStray(), false);
    EXPECT_FALSE(node->render()) << "no current camera";

    const rs_ptr<RCameraNode> camera = qx::test::makeTopCamera(64);
    context().setCurrentCamera(camera);
    {
        GlCallRecorder recorder;
        EXPECT_TRUE(node->render());
        EXPECT_EQ(recorder.count("glDrawElements"), 1u);
    }
    // The mode picks how many indexed draws one render call issues. Modes 4 and 5 draw twice, and
    // mode 7 draws nothing yet still reports success, unlike a missing camera or a culled node.
    struct Case {
        int32_t mode;
        size_t draws;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{4, 2}, Case{5, 2}, Case{6, 1}, Case{7, 0}}) {
        SCOPED_TRACE(c.mode);
        node->setDrawMode(c.mode);
        // A new recorder for each mode starts the count from zero, so draws of the previous mode
        // do not add up.
        GlCallRecorder recorder;
        EXPECT_TRUE(node->render());
        EXPECT_EQ(recorder.count("glDrawElements"), c.draws);
    }
    node->setDrawMode(0);
    node->flags |= RMeshNode::kFlagPerspectiveCopy;
    {
        GlCallRecorder recorder;
        EXPECT_TRUE(node->render());
        EXPECT_EQ(recorder.count("glDrawElements"), 1u);
    }
    // The flag makes the node draw with a different projection, and the shared camera must come
    // out with its mode unchanged, or later nodes would be drawn with the wrong one.
    EXPECT_EQ(camera->cameraState & RCameraNode::kStateModeMask, 3) << "the draw used a copy";
    node->flags &= ~RMeshNode::kFlagPerspectiveCopy;
    // The bounds are recomputed after the move so that the view test works on the new place. A
    // culled node returns false and issues no draw.
    node->setPositionXYZ(5000, 0, 0);
    node->computeBounds();
    GlCallRecorder recorder;
    EXPECT_FALSE(node->render()) << "outside the view";
    EXPECT_EQ(recorder.count("glDrawElements"), 0u);
}

TEST_F(RMeshNodeTest, LitTexturedNodeThroughTheWorldPassMatchesTheReference)
{
    // A 64 x 64 target filled by a lit, textured quad.
    rs_ptr<RTexture> image = new RTexture();
    ASSERT_TRUE(image->setup(64, 64, 64, 64, RPixelFormat::RGBA8888, true));
    rs_ptr<RFrameBuffer> target = new RFrameBuffer();
    ASSERT_TRUE(target->setTexture(image));

    const rs_ptr<RTexture> surface = RTexture::createSolid16(0xFF4080C0u);
    const rs_ptr<RLightNode> light = context().getDefaultLightNode();
    light->color1 = {0.25f, 0.25f, 0.25f, 1.0f};
    light->color2 = {0.5f, 0.25f, 0.5f, 1.0f};

    rs_ptr<RWorldNode> world = new RWorldNode();
    const rs_ptr<RCameraNode> camera = qx::test::makeTopCamera(64);
    world->setCamera(camera);
    world->addChild(camera.get());
    rs_ptr<RMeshNode> node = new RMeshNode();
    node->setMesh(RMesh::createRect(0, 64, 64, 0, 0, 2), false);
    node->setTexture(surface);
    node->flags |= RMeshNode::kFlagLighting;
    world->addChild(node.get());

    // The order matters: the screen is begun first, then the target is bound over it and cleared,
    // and then the world gathers its nodes and draws that list.
    context().beginScreen(0);
    ASSERT_TRUE(target->begin());
    target->clear();
    world->clearNodeList();
    world->collectVisible(*world);
    world->treeChanged = false;
    world->drawVisibleNodes();
    EXPECT_TRUE(node->rendered);
    std::vector<uint8_t> pixels(64 * 64 * 4);
    // The read has to come before the target is ended, because glReadPixels takes its data from
    // the framebuffer bound at that moment.
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    RFrameBuffer::end();

    // Texture (red in the low byte, 4444: nibbles C, 8, 4) x vertex white x (ambient + diffuse).
    const float texture[3] = {0xCC / 255.0f, 0x88 / 255.0f, 0x44 / 255.0f};
    // Ambient plus diffuse per channel: 0.25 + 0.5, 0.25 + 0.25, 0.25 + 0.5. With the texture this
    // gives about 153, 68 and 51 (204 x 0.75, 136 x 0.5, 68 x 0.75).
    const float light3[3] = {0.75f, 0.5f, 0.75f};
    // Samples next to the borders and in the middle show that the quad covers the target, not just
    // its centre.
    for (int32_t y : {1, 32, 62}) {
        for (int32_t x : {1, 32, 62}) {
            const uint8_t* p = &pixels[static_cast<size_t>(4 * (64 * y + x))];
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], std::lround(255.0f * texture[k] * light3[k]), 2) << x << "," << y << " channel " << k;
        }
    }
}

TEST_F(RMeshNodeTest, CopiesShareTheMeshAndTheSkeleton)
{
    rs_ptr<RMeshNode> node = new RMeshNode("copied");
    node->setMesh(triangleWithStray(), false);
    node->setBlendColor(0.5f, 0.5f, 0.5f, 1.0f);
    const rs_ptr<RNode> copy = node->clone();
    auto* mesh = static_cast<RMeshNode*>(copy.get());
    // The clone points at the same mesh object, so editing the vertices through one node changes
    // what the other draws.
    EXPECT_EQ(mesh->getMesh(), node->getMesh());
    EXPECT_EQ(mesh->name(), "copied");
    EXPECT_EQ(mesh->getBlendColor(), node->getBlendColor());
    EXPECT_EQ(mesh->getMeshCount(), 1);
}

TEST_F(RMeshNodeTest, BonesBufferAndBind)
{
    RBone empty(0);
    empty.update();
    EXPECT_FALSE(empty.updateUniformBuffer());

    RBone bones(2);
    bones.skinMatrices[1].m[3] = 7.0f;
    EXPECT_TRUE(bones.updateUniformBuffer());
    // Two uniform buffers take turns. The index flips first and the new slot is then filled, so
    // successive updates give 1, 0, 1.
    EXPECT_EQ(bones.bufferIndex, 1);
    float row[4] = {};
    // The first row of bone 1 starts at offset 48; its fourth float is m[3], the x translation set
    // to 7 above.
    std::memcpy(row, bones.uniformBuffers[1]->data() + 48, sizeof row);
    EXPECT_EQ(row[3], 7.0f);
    EXPECT_TRUE(bones.updateUniformBuffer());
    EXPECT_EQ(bones.bufferIndex, 0);
    EXPECT_TRUE(bones.updateUniformBuffer());
    EXPECT_EQ(bones.bufferIndex, 1);

    // A copy drives the same nodes with its own matrices and buffers.
    rs_ptr<RNode> carrier = new RNode();
    carrier->setPositionXYZ(0, 4, 0);
    bones.boneNodes[0] = carrier;
    RBone copy(bones);
    EXPECT_EQ(copy.boneNodes[0], carrier);
    EXPECT_EQ(copy.boneData, bones.boneData);
    EXPECT_NE(copy.uniformBuffers[0], bones.uniformBuffers[0]);
    copy.update();
    // update() rebuilds the matrices from the bone nodes: the carrier's y of 4 lands in m[7]. Bone
    // 1 was given no node here and ends without the shift of 7 set on the original.
    EXPECT_EQ(copy.skinMatrices[0].m[7], 4.0f);
    EXPECT_EQ(copy.skinMatrices[1].m[3], 0.0f);

    // Both uniforms feed gl_Position, so the linker has reason to keep them. An inactive uniform
    // has location -1, and the checks below then expect no upload.
    const std::string vertex = R"(#version 130
in vec3 aPosition;
uniform float boneCnt;
uniform mat4 boneMtx[2];
void main() { gl_Position = boneMtx[1] * vec4(aPosition * boneCnt, 1.0); }
)";
    const std::string fragment = "#version 130\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    const rs_ptr<RShader> shader = qx::test::makeTestShader(2, vertex, fragment);
    ASSERT_TRUE(shader);
    // glUniform calls write to the program in use, so the shader must be bound before the bones
    // are.
    shader->bind();
    {
        GlCallRecorder recorder;
        // A skeleton without bones still uploads its count but sends no matrices.
        empty.bindUniforms(*shader);
        EXPECT_EQ(recorder.count("glUniform1fv"), shader->uniformLocation(RUNIFORM_boneCnt) >= 0 ? 1u : 0u);
        EXPECT_EQ(recorder.count("glUniformMatrix4fv"), 0u);
    }
    GlCallRecorder recorder;
    copy.bindUniforms(*shader);
    EXPECT_EQ(recorder.count("glUniformMatrix4fv"), shader->uniformLocation(RUNIFORM_boneMtxPalette) >= 0 ? 1u : 0u);
    copy.boneData = nullptr;
    // Clearing the recorder drops the upload counted above, so the last check sees just the bind
    // made without bone data.
    recorder.clear();
    copy.bindUniforms(*shader);
    EXPECT_EQ(recorder.count("glUniformMatrix4fv"), 0u) << "no bind data, no matrices";
}
