/*
 * Checks the skinned model node from build to draw over a GL context: build takes a model and its
 * motions, updateAnimation moves the current frame, and rendering one of the five pass nodes skins
 * the vertices and draws the batches of that pass. Models, skeletons and motions are written in
 * memory by the tool writers and read back by the engine's classes. Draws are judged by counting
 * recorded glDrawElements calls, and skinning by reading the node's skinned vertex array after a
 * render. The texture loader and g_withoutImage are global, so the fixture sets them up anew for
 * each test.
 */
#include "engine/render/RDaxBoneUtil.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RBoneMdlRenderNode.h"
#include "engine/scene/RCameraNode.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tools/dax/BmdlWriter.h"
#include "tools/dax/DaxMotionHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace qx::tools;
using qx::test::GlCallRecorder;
namespace VF = RVertexFormat;

namespace {

// Names listed here load as textures without an image.
std::set<std::string> g_withoutImage;

// A listed name still gives a texture object, only without setup, which stands for a texture that
// is known but not loaded yet. That differs from a null result, which means there is no such
// texture.
rs_ptr<RTexture> loadTexture(const std::string& name, void*)
{
    rs_ptr<RTexture> t = new RTexture();
    if (!g_withoutImage.count(name))
        t->setup(4, 4, 4, 4, RPixelFormat::RGBA8888, true);
    return t;
}

DaxBoneSource bone(int16_t number, int16_t parent, float ty, float headY)
{
    DaxBoneSource b;
    b.number = number;
    b.parent = parent;
    b.translation = {0.0f, ty, 0.0f};
    b.head = {0.0f, headY, 0.0f};
    b.length = 1.0f;
    return b;
}

// Bone 0 at the origin, bone 1 one up from it.
std::vector<DaxBoneSource> twoBones(int16_t secondNumber = 1)
{
    // The second bone's number is passed as the whole number word, which can carry an attachment
    // slot as well.
    return {bone(0, -1, 0.0f, 0.0f), bone(secondNumber, 0, 1.0f, 1.0f)};
}

// Builds a track that holds one channel at a fixed value. In these tests channel 0 slides a bone
// along x and channel 5 turns it about z. Bone tracks go by position in the list, so callers put
// an empty DaxTrack first for bone 0 and the constant lands on bone 1.
DaxTrack constant(int32_t channel, float value, uint16_t kind = 0, int16_t target = 0)
{
    DaxTrack t;
    t.kind = kind;
    t.target = target;
    t.channels[size_t(channel)] = {{value, 0, 1}};
    return t;
}

// With flags 0x20 the motion loops from its last frame back to the start; with flags 0 it stops at
// the last frame.
std::vector<uint8_t> motion(uint16_t last, uint8_t flags, const std::vector<DaxTrack>& tracks = {})
{
    DaxMotionHeader h;
    h.lastFrame = last;
    h.flags = flags;
    return writeMotion(h, tracks);
}

// The order of the motions gives the indices that setMotion takes. An empty list makes an
// animation file without motions, and a bone list other than the default changes only the
// skeleton.
RDaxModelSource makeSource(const BmdlModel& model, const std::vector<std::vector<uint8_t>>& motions,
                           const std::vector<DaxBoneSource>& bones = twoBones())
{
    RDaxModelSource source;
    source.model = new RDaxMdlFile();
    EXPECT_TRUE(source.model->open(qx::test::makeBlock(writeBmdl(model)), nullptr, nullptr, false));
    std::vector<rs_ptr<RMemBlock>> blocks;
    for (const std::vector<uint8_t>& m : motions)
        blocks.push_back(qx::test::makeBlock(m));
    source.anime = new RDaxAnimeFile();
    source.anime->setData(qx::test::makeBlock(writeSkeleton(bones)), blocks.data(), uint16_t(blocks.size()));
    return source;
}

class RBoneMdlNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_pipeline = std::make_unique<qx::test::PipelineTestContext>();
        ASSERT_TRUE(m_pipeline->started());
        // The set outlives a test, so names left by the one before would hold back textures here.
        // It has to be cleared before a model is loaded.
        g_withoutImage.clear();
        RDaxMdlFile::setTextureLoader(loadTexture);
        camera = new RCameraNode(3);
        camera->viewportWidth = 64;
        camera->viewportHeight = 64;
        camera->setPositionXYZ(0, 0, 20);
        camera->nearDistance = 0.1f;
        camera->farDistance = 100.0f;
        m_pipeline->context.setCurrentCamera(camera);
    }
    // GoogleTest calls this even when SetUp stopped early, so m_pipeline may still be null here,
    // which reset allows. The loader is a global hook and would otherwise stay in place for the
    // next test. The frame buffers are ended while the pipeline context still exists.
    void TearDown() override
    {
        RDaxMdlFile::setTextureLoader(nullptr);
        camera = nullptr;
        RFrameBuffer::endAll();
        m_pipeline.reset();
    }

    // glDrawElements calls of each pass 1..5.
    static std::vector<size_t> drawsPerPass(RBoneMdlNode& node)
    {
        // Each pass gets a recorder of its own, so the counts do not add up; pass n is found at
        // index n - 1. Rendering also skins the vertices, and some tests call this for that effect
        // alone and drop the result.
        std::vector<size_t> draws;
        for (int32_t pass = 1; pass <= RBoneMdlNode::kPassCount; ++pass) {
            GlCallRecorder recorder;
            node.renderNode(pass)->render();
            draws.push_back(recorder.count("glDrawElements"));
        }
        return draws;
    }

    // One step is a sixtieth of a second: at speed 1 a motion of 30 frames per second moves half a
    // frame.
    static void step(RBoneMdlNode& node, int32_t steps)
    {
        for (int32_t i = 0; i < steps; ++i)
            node.updateAnimation();
    }

    std::unique_ptr<qx::test::PipelineTestContext> m_pipeline;
    rs_ptr<RCameraNode> camera;
};

using Draws = std::vector<size_t>;

} // namespace

TEST_F(RBoneMdlNodeTest, BuildMakesPassesCopiesAndStartsMotionZero)
{
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    EXPECT_EQ(node->getNodeKind(), RNodeKind::kBoneModel);
    // The five pass nodes are there before build, made with the node itself.
    EXPECT_EQ(node->getChildCount(), 5);
    EXPECT_EQ(node->renderNode(3)->blendMode, 17);
    EXPECT_EQ(node->renderNode(2)->getNodeKind(), RNodeKind::kBoneModelPass);
    ASSERT_TRUE(node->build(makeSource(skinnedStrip(2, false, "skin"), {motion(60, 0x20)}), false));
    EXPECT_EQ(node->motionIndex(), 0);
    EXPECT_EQ(node->skinnedBuffers().size(), 1u);
    EXPECT_EQ(node->animeState.boneCount, 2);
    EXPECT_EQ(node->getVertexCount(), 12);
    EXPECT_EQ(node->getPolygonCount(), 4);
    EXPECT_EQ(node->getMeshCount(), 1);
    EXPECT_FLOAT_EQ(node->boundsMax.y, 2.0f);

    node->colourOffset[1] = 0.5f;
    node->control |= RBoneMdlNode::kPaused;
    // A copy shares the model but gets its own pass nodes and skinned buffers, so that it can hold
    // another pose than the original. Settings such as the colour offset and the paused bit come
    // along.
    const rs_ptr<RNode> copy = node->clone();
    const auto* boneCopy = static_cast<const RBoneMdlNode*>(copy.get());
    EXPECT_EQ(copy->getChildCount(), 5);
    EXPECT_NE(boneCopy->renderNode(1), node->renderNode(1));
    EXPECT_EQ(boneCopy->colourOffset[1], 0.5f);
    EXPECT_TRUE(boneCopy->control & RBoneMdlNode::kPaused);
    EXPECT_EQ(boneCopy->source().model, node->source().model);
    EXPECT_NE(boneCopy->skinnedBuffers()[0], node->skinnedBuffers()[0]);
}

TEST_F(RBoneMdlNodeTest, SteppingWrapsClampsAndSetsTheStatusBits)
{
    const uint8_t wrapped = RBoneMdlNode::kStatusPoseChanged | RBoneMdlNode::kStatusWrapped;
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(makeSource(skinnedStrip(2, false, "skin"), {motion(60, 0x20), motion(60, 0)}), false));

    // Frame 59 is still inside the loop; the 60th step reaches the last frame, 60, which counts as
    // the start and becomes 0. Wrapping does not set kFinished.
    step(*node, 59);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 59.0f);
    EXPECT_EQ(node->animeState.flags & RBoneMdlNode::kStatusWrapped, 0);
    step(*node, 1);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 0.0f);
    EXPECT_EQ(node->animeState.flags & wrapped, wrapped);
    EXPECT_FALSE(node->control & RBoneMdlNode::kFinished);

    // Backwards past the start wraps to the end, which the end test sends
    // to the loop start.
    node->speed = -1.0f;
    node->animeState.currentFrame = 0.5f;
    // Cleared so that the bits tested below can only come from the next step.
    node->animeState.flags = 0;
    step(*node, 1);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 0.0f);
    EXPECT_EQ(node->animeState.flags & wrapped, wrapped);

    ASSERT_TRUE(node->setMotion(1, false));
    node->speed = 1.0f;
    // The motion starts at frame 0 and does not loop, so 61 steps would reach 61 and are held at
    // 60.
    step(*node, 61);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 60.0f);
    EXPECT_TRUE(node->animeState.flags & RBoneMdlNode::kStatusClamped);
    EXPECT_TRUE(node->control & RBoneMdlNode::kFinished);

    ASSERT_TRUE(node->setMotion(0, false));
    // kPlayOnce outweighs the motion's own loop flag: one step back from 0 would give -1 and is
    // held at 0 instead of wrapping to the end.
    node->playMode = RBoneMdlNode::kPlayOnce;
    node->speed = -1.0f;
    step(*node, 1);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 0.0f);
    EXPECT_TRUE(node->animeState.flags & RBoneMdlNode::kStatusClamped);

    // Paused: the frame stays, the finished bit is still computed.
    node->control |= RBoneMdlNode::kPaused;
    node->speed = 1.0f;
    step(*node, 3);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 0.0f);
    EXPECT_TRUE(node->control & RBoneMdlNode::kFinished);
}

TEST_F(RBoneMdlNodeTest, FrameRateAndLoopRangeComeFromTheMotion)
{
    DaxMotionHeader h;
    h.lastFrame = 60;
    h.loopStart = 10;
    h.loopEnd = 20;
    h.flags = 0x10;
    h.framesPerSecond = 30;
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(makeSource(skinnedStrip(2, false, "skin"), {writeMotion(h, {})}), false));
    // At 30 frames per second four steps of half a frame give 2. From 19.5 the next half frame
    // reaches the loop end, 20, and goes to the loop start, 10, not to 0 and not on to frame 60.
    step(*node, 4);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 2.0f);
    node->animeState.currentFrame = 19.5f;
    step(*node, 1);
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 10.0f);
}

TEST_F(RBoneMdlNodeTest, SetMotionKeepsTheCurrentAndRefusesMissingOrShortMotions)
{
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    // Ten bytes are too few for a motion, and the other block loses its last four bytes, so that
    // its keys no longer fit inside it.
    const std::vector<uint8_t> shortMotion(10, 0);
    std::vector<uint8_t> keysOutside = motion(60, 0, {constant(0, 1.0f)});
    keysOutside.resize(keysOutside.size() - 4);
    ASSERT_TRUE(node->build(makeSource(skinnedStrip(2, false, "skin"), {motion(60, 0x20), shortMotion, keysOutside}), false));
    step(*node, 5);
    EXPECT_TRUE(node->setMotion(0, false));
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 5.0f) << "the current motion does not restart";
    const RMemBlock* current = node->motionBlock();
    // Index 1 is the short motion, 2 the one with keys cut off, and 3 and -1 are not in the list.
    // A refusal must leave the index, the block and the playing state as they were.
    for (int32_t index : {1, 2, 3, -1}) {
        EXPECT_FALSE(node->setMotion(index, false)) << index;
        EXPECT_EQ(node->motionIndex(), 0);
        EXPECT_EQ(node->motionBlock(), current);
        EXPECT_TRUE(node->animeState.motion.isValid());
    }
    // With true as the second argument the index is recorded although the motion is missing, while
    // the old block goes on playing. Motion 0 is then no longer the current one, so choosing it
    // again restarts it at frame 0.
    EXPECT_FALSE(node->setMotion(3, true));
    EXPECT_EQ(node->motionIndex(), 3);
    EXPECT_EQ(node->motionBlock(), current);
    EXPECT_TRUE(node->setMotion(0, false));
    EXPECT_FLOAT_EQ(node->animeState.currentFrame, 0.0f);

    rs_ptr<RBoneMdlNode> bare = new RBoneMdlNode();
    RDaxModelSource noAnime = makeSource(skinnedStrip(2, false, "skin"), {});
    noAnime.anime = nullptr;
    // Without an animation file build refuses and leaves no skinned buffers behind.
    EXPECT_FALSE(bare->build(noAnime, false));
    EXPECT_TRUE(bare->skinnedBuffers().empty());
}

TEST_F(RBoneMdlNodeTest, SkinningInBothPathsGivesTheBonePositions)
{
    // Bone 1 turns about z round its head (0, 1, 0); rows 1 and 2 follow it.
    const float angle = RDaxBoneUtil::halfToFloat(floatToHalf(1.5f));
    // The angle has been through the half-float conversion, so any rounding there is part of the
    // expected value too.
    RMatrix34 turn;
    turn.setRotation(RVector3(0.0f, 0.0f, angle));
    // The model is built once without and once with bone indices in its vertices; both ways of
    // finding a vertex's bone must give the same positions.
    for (const bool indices : {false, true}) {
        rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
        ASSERT_TRUE(node->build(makeSource(skinnedStrip(2, indices, "skin"), {motion(60, 0, {DaxTrack(), constant(5, 1.5f)})}), false));
        EXPECT_EQ(node->source().model->hasBoneIndices(), indices);
        // This render does the skinning, so it has to come before the vertex array is read.
        EXPECT_EQ(drawsPerPass(*node), (Draws{1, 0, 0, 0, 0}));
        const RVertexArray& skinned = node->skinnedBuffers()[0]->array();
        for (uint32_t v = 0; v < 6; ++v) {
            // The strip is two vertices wide: vertex 3 stands at (1, 1). Vertices 0 and 1 belong
            // to bone 0 and stay where they are.
            const RVector3 p(float(v & 1), float(v / 2), 0.0f);
            RVector3 expected = p;
            if (v >= 2)
                expected = turn.transformPoint(p - RVector3(0.0f, 1.0f, 0.0f)) + RVector3(0.0f, 1.0f, 0.0f);
            const float* out = skinned.at(VF::kSemanticPosition, v);
            EXPECT_NEAR(out[0], expected.x, 1e-5) << indices << " vertex " << v;
            EXPECT_NEAR(out[1], expected.y, 1e-5) << indices << " vertex " << v;
            EXPECT_NEAR(out[2], expected.z, 1e-5) << indices << " vertex " << v;
        }
        // The new positions are either still waiting for their upload or already in a vertex
        // buffer.
        EXPECT_TRUE(node->skinnedBuffers()[0]->isDirty() || node->skinnedBuffers()[0]->vbo() != 0);
    }
}

TEST_F(RBoneMdlNodeTest, OneWeightTakesTheWholeVertexFromSlotZero)
{
    // One weight: bone 1 in palette slot 0 moves every vertex, whatever
    // their weights say.
    BmdlModel m = skinnedStrip(2, false, "skin");
    // This part flag selects the one-weight path, which the default strip does not take.
    m.parts[0].flags = 0x0010;
    m.objects[0].batches[0].entries = {{1, 0, 0}, {1, 1, 1}};
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0, {DaxTrack(), constant(0, 2.0f)})}), false));
    drawsPerPass(*node);
    const RVertexArray& skinned = node->skinnedBuffers()[0]->array();
    // Vertices 0 and 1 would stay with bone 0 if their weights counted; here vertex 0 moves from x
    // 0 to 2 like the rest.
    for (uint32_t v = 0; v < 6; ++v)
        EXPECT_FLOAT_EQ(skinned.at(VF::kSemanticPosition, v)[0], float(v & 1) + 2.0f) << v;
}

TEST_F(RBoneMdlNodeTest, ABoneIndexPastTheBonesTakesTheIdentity)
{
    // Row 1 follows bone 1, which slides by 2 in x; row 2 names bone 7 of 2
    // and stays where it was written.
    BmdlModel m = skinnedStrip(2, true, "skin");
    constexpr size_t kBoneIndex = 9;
    // Vertices 4 and 5 are row 2. Their bone index is overwritten in the vertex data, while the
    // skeleton keeps its two bones.
    for (size_t v = 4; v < 6; ++v)
        m.objects[0].subMeshes[0].vertices[v][kBoneIndex] = 7.0f;
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0, {DaxTrack(), constant(0, 2.0f)})}), false));
    drawsPerPass(*node);
    const RVertexArray& skinned = node->skinnedBuffers()[0]->array();
    // Row 0 stays at 0 and 1 with bone 0, row 1 moves to 2 and 3, and row 2 falls back to its
    // written 0 and 1.
    const float expectedX[6] = {0, 1, 2, 3, 0, 1};
    for (uint32_t v = 0; v < 6; ++v) {
        EXPECT_FLOAT_EQ(skinned.at(VF::kSemanticPosition, v)[0], expectedX[v]) << v;
        EXPECT_FLOAT_EQ(skinned.at(VF::kSemanticPosition, v)[1], float(v / 2)) << v;
    }
}

TEST_F(RBoneMdlNodeTest, FollowersTrackTheirBoneHeadAndTail)
{
    // Bone 1 carries attachment slot 2 in its number word and slides by 2 in x.
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    // The number word is 0x08 | 0x20 = 0x28, with the slot number starting at bit 4.
    ASSERT_TRUE(node->build(makeSource(skinnedStrip(2, false, "skin"), {motion(60, 0, {DaxTrack(), constant(0, 2.0f)})},
                                       twoBones(0x08 | (2 << 4))), false));
    rs_ptr<RNode> head = new RNode();
    rs_ptr<RNode> tail = new RNode();
    rs_ptr<RNode> unused = new RNode();
    node->addChild(head.get());
    node->addChild(tail.get());
    node->addChild(unused.get());
    // Two followers share slot 2, one taking only the position and one the full set. No bone
    // carries slot 5, so the third has nothing to follow.
    node->followPosition[2] = head;
    node->followFull[2] = tail;
    node->followPosition[5] = unused;
    node->blendColor.w = 0.25f;
    node->updateInGeometry = 1;
    node->updateGeometry(0.0f);
    // The bone's head at (0, 1, 0) slides by 2 in x and gives (2, 1, 0). The full follower also
    // takes over the node's blend alpha.
    EXPECT_EQ(head->position, (RVector3{2.0f, 1.0f, 0.0f}));
    EXPECT_NEAR(tail->position.x, 2.0f, 1e-6);
    EXPECT_NEAR(tail->position.y, 1.0f, 1e-6);
    EXPECT_NEAR(tail->position.z, -0.25f, 1e-6);
    EXPECT_EQ(tail->blendColorMode, 4);
    EXPECT_FLOAT_EQ(tail->blendColor.w, 0.25f);
    EXPECT_EQ(head->getParent(), node.get());
    EXPECT_EQ(unused->getParent(), nullptr) << "a slot whose bone is missing is let go";
}

TEST_F(RBoneMdlNodeTest, HiddenWhenFinishedDrawsNothing)
{
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(makeSource(skinnedStrip(2, false, "skin"), {motion(3, 0)}), false));
    node->control |= RBoneMdlNode::kHideWhenFinished;
    EXPECT_EQ(drawsPerPass(*node), (Draws{1, 0, 0, 0, 0}));
    // The motion ends at frame 3 without a loop, so four steps finish it. Hiding depends on the
    // control bit at each draw: clearing the bit brings the model back without a new build.
    step(*node, 4);
    EXPECT_EQ(drawsPerPass(*node), (Draws{0, 0, 0, 0, 0}));
    node->control &= static_cast<uint8_t>(~RBoneMdlNode::kHideWhenFinished);
    EXPECT_EQ(drawsPerPass(*node), (Draws{1, 0, 0, 0, 0}));
    // The pass nodes are rendered directly, so they have to heed the visibility of the node they
    // belong to.
    node->setVisible(false);
    EXPECT_EQ(drawsPerPass(*node), (Draws{0, 0, 0, 0, 0}));
}

TEST_F(RBoneMdlNodeTest, VariantsFollowTheMotionTrackTheOverrideAndTheOffset)
{
    BmdlModel m = skinnedStrip(2, false, "skin");
    // The object is drawn only while the number in force for group 3 equals its own, 2.
    m.objects[0].variantGroup = 3;
    m.objects[0].variantNumber = 2;
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    // This track serves variant group 3 and no bone, so it follows the two bone tracks. Its value
    // 2 becomes the group's default.
    const DaxTrack variant = constant(1, 2.0f, 5, 3);
    ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0, {DaxTrack(), DaxTrack(), variant}), motion(60, 0)}), false));
    EXPECT_EQ(drawsPerPass(*node)[0], 1u);
    EXPECT_EQ(node->variantDefault[3], 2);
    node->variantOverride[3] = 1;
    EXPECT_EQ(drawsPerPass(*node)[0], 0u);
    // The offset is added to the override: 1 + 1 = 2 matches the object again.
    node->variantOffset[3] = 1;
    EXPECT_EQ(drawsPerPass(*node)[0], 1u);
    node->variantOverride[3] = 0;
    EXPECT_EQ(drawsPerPass(*node)[0], 0u);
}

TEST_F(RBoneMdlNodeTest, BatchesGoToThePassOfTheirClass)
{
    struct Case {
        const char* name;
        uint8_t alphaBlend;
        uint8_t nodeBlend;
        float alpha;
        Draws draws;
    };
    // The part's blend number sits above the low three bits of alphaBlend: 0x10 >> 3 is 2, while
    // 0x28 >> 3 is 5, past the limit of 4, so it counts as 0 and the batch stays opaque.
    for (const Case& c : {Case{"opaque", 0x00, 0, 1.0f, {1, 0, 0, 0, 0}},
                          Case{"alpha-tested", 0x01, 0, 1.0f, {0, 1, 0, 0, 0}},
                          Case{"alpha-tested under alpha 0.5", 0x01, 0, 0.5f, {0, 0, 1, 0, 0}},
                          Case{"node blend 1", 0x01, 1, 1.0f, {0, 0, 1, 0, 0}},
                          Case{"part blend 2", 0x10, 0, 1.0f, {0, 0, 0, 1, 0}},
                          Case{"part blend past 4 keeps 0", 0x28, 0, 1.0f, {1, 0, 0, 0, 0}}}) {
        BmdlModel m = skinnedStrip(2, false, "skin");
        m.parts[0].alphaBlend = c.alphaBlend;
        rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
        ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0)}), false));
        // Blend mode and alpha are set after build, so the pass has to be chosen at draw time.
        node->blendMode = c.nodeBlend;
        node->blendColor.w = c.alpha;
        EXPECT_EQ(drawsPerPass(*node), c.draws) << c.name;
    }
    // Alpha below 1 and a node blend of 1 lead to the same word: 0x19 is 17 | 8, that is 0x11 |
    // 0x08.
    EXPECT_EQ(RDaxMdlFile::classifyBatch(17, 8, 0, 0.5f).blendWord, 0x19);
    EXPECT_EQ(RDaxMdlFile::classifyBatch(17, 8, 1, 1.0f).blendWord, 0x19);
    EXPECT_EQ(RDaxMdlFile::classifyBatch(1, 3, 0, 1.0f).blendWord, 3);
    EXPECT_EQ(RDaxMdlFile::classifyBatch(128, 0, 0, 1.0f).blendWord, 2);
}

TEST_F(RBoneMdlNodeTest, HighlightPassAndTexturesThatAreNotReady)
{
    struct Case {
        const char* name;
        uint16_t partFlags;
        std::set<std::string> withoutImage;
        Draws draws;
    };
    // Bit 0x1000 asks for the highlight, drawn in pass 5 with the texture of the same name plus
    // "_h". While that texture is not loaded, the ordinary pass waits as well.
    for (const Case& c : {Case{"highlight", 0x1020, {}, {1, 0, 0, 0, 1}},
                          Case{"no highlight bit", 0x0020, {}, {1, 0, 0, 0, 0}},
                          Case{"highlight not loaded yet", 0x1020, {"skin_h"}, {0, 0, 0, 0, 0}},
                          Case{"texture not loaded yet", 0x0020, {"skin"}, {0, 0, 0, 0, 0}}}) {
        // Set before the model is opened and built, since the loader looks at the set when it is
        // called.
        g_withoutImage = c.withoutImage;
        BmdlModel m = skinnedStrip(2, false, "skin");
        m.parts[0].flags = c.partFlags;
        rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
        ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0)}), false));
        EXPECT_EQ(drawsPerPass(*node), c.draws) << c.name;
    }
    // A highlight part whose texture has no "_h" texture: the loader finds
    // none, and only the highlight pass leaves the part out.
    g_withoutImage.clear();
    // Null means that no such texture exists, so there is nothing to wait for and pass 1 goes
    // ahead.
    RDaxMdlFile::setTextureLoader([](const std::string& name, void* a) {
        return name.ends_with("_h") ? rs_ptr<RTexture>() : loadTexture(name, a);
    });
    BmdlModel m = skinnedStrip(2, false, "skin");
    m.parts[0].flags = 0x1020;
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0)}), false));
    EXPECT_EQ(drawsPerPass(*node), (Draws{1, 0, 0, 0, 0}));

    // A named texture nobody supplies keeps the model from drawing.
    RDaxMdlFile::setTextureLoader([](const std::string&, void*) { return rs_ptr<RTexture>(); });
    // The same node is built a second time, and its draws then follow the new model.
    ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0)}), false));
    EXPECT_EQ(drawsPerPass(*node), (Draws{0, 0, 0, 0, 0}));
}

TEST_F(RBoneMdlNodeTest, RenderOptionEntriesTurnTheStencilOnForTheirBatch)
{
    BmdlModel m = skinnedStrip(2, false, "skin");
    // The reference value is in the upper half of the last word: 0x00330001 >> 16 is 0x33.
    m.objects[0].batches[0].entries.push_back({0, 4, 0x00330001});
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(makeSource(m, {motion(60, 0)}), false));
    // Made after build, so that it records only the calls of this one draw.
    GlCallRecorder recorder;
    EXPECT_TRUE(node->renderNode(1)->render());
    EXPECT_TRUE(node->drawState.render.stencilOn());
    EXPECT_EQ(node->drawState.render.stencilReference(), 0x33);
    bool enabled = false;
    for (const qx::test::GlCall& call : recorder.named("glEnable"))
        enabled = enabled || call.args.at(0) == 0x0B90;
    EXPECT_TRUE(enabled) << "GL_STENCIL_TEST";
    // The node's own draw state still has the stencil on; only the context's cached state returns
    // to 0, so that later draws do not inherit it.
    EXPECT_EQ(m_pipeline->context.renderState().stencilTest, 0) << "the cached state gets its stencil back";
}
