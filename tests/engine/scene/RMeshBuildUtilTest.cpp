/*
 * Exercises RMeshBuildUtil, which turns the parts of a binary mesh block into mesh nodes under a
 * root. In the fixture, open() builds a writer's records into m_block and opens m_build on them,
 * build() makes one part, and child() finds its node. Meshes and textures go through tables in the
 * build context, keyed by number, so parts share them until the tables are cleared. Some tests
 * damage or shorten the block and expect a failed part to add no node; the last draws a built
 * block and reads the pixels back. glew.h has to come before any other GL header.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/RFrameBuffer.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshBuildUtil.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RRenderKey.h"
#include "engine/scene/RWorldNode.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/engine/scene/GlSceneTest.h"
#include "tools/meshblock/MeshBlockWriter.h"

namespace {

using RMeshBuildUtil::BuildContext;

// A block built and opened for one build, with its root.
class RMeshBuildUtilTest : public scenetest::GlSceneTest {
protected:
    // The bytes stay in a member, so they outlive the builds that a test runs after this call.
    bool open(const MeshBlockWriter& writer)
    {
        m_block = writer.build();
        return m_build.open(m_block.data(), m_block.size());
    }
    bool build(uint16_t part) { return RMeshBuildUtil::buildMeshNodes(m_build, m_root.get(), part, true); }
    // The node of the index-th build: a new child goes to the front.
    RMeshNode* child(int index) const
    {
        // With three children, index 0 takes two steps to the oldest node and index 2 takes none.
        // The index counts nodes added, so a part that failed or made no node is not counted. An
        // empty root gives null. The cast is unchecked, so the root may hold mesh nodes only.
        RNode* node = m_root->getFirstChild();
        for (int i = m_root->getChildCount() - 1; node && i > index; --i)
            node = node->getNextSibling();
        return static_cast<RMeshNode*>(node);
    }

    // Four meshes (parts name mesh 3), one transform.
    static MeshBlockWriter quads()
    {
        MeshBlockWriter w;
        w.meshes.assign(4, MeshBlockWriter::quad());
        w.transforms.push_back({});
        return w;
    }

    // Members are destroyed in reverse order, so the nodes go first, then the build context, and
    // the block's bytes last.
    std::vector<uint8_t> m_block;
    BuildContext m_build;
    rs_ptr<RNode> m_root = new RNode();
};

TEST(RMeshBuildUtilTableTest, BucketsAndEntriesFollowTheHash)
{
    EXPECT_EQ(RMeshBuildUtil::bucketOf(0x0101), 33u);
    EXPECT_EQ(RMeshBuildUtil::bucketOf(0x0203), 92u);

    RMeshBuildUtil::Table<RMesh> table;
    auto* first = RMeshBuildUtil::findOrAddEntry(table, 0x0101);
    EXPECT_EQ(table.count, 1u);
    EXPECT_EQ(table.buckets[33], first);
    EXPECT_EQ(RMeshBuildUtil::findOrAddEntry(table, 0x0101), first);
    EXPECT_EQ(table.count, 1u);
    // Another number of the same bucket goes to its front.
    uint16_t sameBucket = 0;
    // n is 16 bits wide and wraps from 0xFFFF to 0, which ends the search if nothing matches.
    // sameBucket then stays 0 and the assertion below reports it.
    for (uint16_t n = 0x0102; n != 0; ++n) {
        if (RMeshBuildUtil::bucketOf(n) == 33u) {
            sameBucket = n;
            break;
        }
    }
    ASSERT_NE(sameBucket, 0);
    // The entries of a bucket form a doubly linked list, now second then first, so both directions
    // of the link are checked.
    auto* second = RMeshBuildUtil::findOrAddEntry(table, sameBucket);
    EXPECT_EQ(table.count, 2u);
    EXPECT_EQ(table.buckets[33], second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->prev, second);
    table.clear();
    EXPECT_EQ(table.count, 0u);
    EXPECT_EQ(table.buckets[33], nullptr);
}

TEST_F(RMeshBuildUtilTest, PartsNamingOneMeshShareIt)
{
    MeshBlockWriter w = quads();
    // The fields of a part are its kind, flags, priority, transform number, mesh number and
    // texture number. Leaving out the texture number makes a node without a texture.
    w.parts = {{1, 1, 0, 0, 3}, {1, 1, 0, 0, 3}};
    ASSERT_TRUE(open(w));
    ASSERT_TRUE(build(0));
    ASSERT_TRUE(build(1));
    ASSERT_EQ(m_root->getChildCount(), 2);
    // Checked first, because two null meshes would also compare equal.
    EXPECT_TRUE(child(0)->getMesh());
    EXPECT_EQ(child(0)->getMesh(), child(1)->getMesh());
    EXPECT_EQ(m_build.meshTable.count, 1u);
    EXPECT_EQ(child(0)->getMaterial(), m_context.getDefaultMaterial());
    EXPECT_EQ(child(0)->getTexture(), nullptr);
}

TEST_F(RMeshBuildUtilTest, FlagsSetVisibilityBlendModeAndPriority)
{
    struct Case {
        uint16_t flags;
        int16_t priority;
        bool visible;
        uint8_t blendMode;
    };
    // Bit 0 of the flags makes the node visible, and the bits above it select a blend mode, which
    // is not always stored as the same number: 3 becomes 4 and 7 becomes 8, while 0 and 1 stay. So
    // 1 | (3 << 1) is visible with mode 4.
    const Case cases[] = {{1 | (3 << 1), 5, true, 4}, {1 << 1, -3, false, 1}, {1 | (7 << 1), 0, true, 8},
                          {0, 2, false, 0}};
    MeshBlockWriter w = quads();
    for (const Case& c : cases)
        w.parts.push_back({1, c.flags, c.priority, 0, 0});
    ASSERT_TRUE(open(w));
    for (uint16_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(build(i));
        const RMeshNode* node = child(i);
        EXPECT_EQ(node->blendMode, cases[i].blendMode);
        EXPECT_EQ((node->renderKey & RRenderKeyLayout::kHidden) == 0, cases[i].visible);
        // The expected bits come from a plain node given the same priority, so the test does not
        // depend on how a priority, such as the negative one, is encoded in the key. The mask
        // leaves out the other bits, in which the two nodes may differ.
        RNode reference;
        reference.setRenderPriority(cases[i].priority);
        const uint64_t priorityBits = uint64_t(0x1FF) << RRenderKeyLayout::kPriorityShift;
        EXPECT_EQ(node->renderKey & priorityBits, reference.renderKey & priorityBits);
    }
}

TEST_F(RMeshBuildUtilTest, TheTransformRecordPlacesTheNode)
{
    MeshBlockWriter w = quads();
    // This is transform 1, after the default one from quads(). Its fields are position, rotation
    // and scale, and all nine values are chosen so that swapped fields would show.
    w.transforms.push_back({{1.0f, 2.0f, 3.0f}, {0.1f, 0.2f, 0.3f}, {2.0f, 1.0f, 0.5f}});
    w.parts = {{1, 1, 0, 1, 0}};
    ASSERT_TRUE(open(w));
    ASSERT_TRUE(build(0));
    const RMeshNode* node = child(0);
    EXPECT_EQ(node->position, (RVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(node->rotation, (RVector3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(node->scale, (RVector3{2.0f, 1.0f, 0.5f}));
    EXPECT_TRUE(node->flags & RNode::kFlagDirty);
}

TEST_F(RMeshBuildUtilTest, AbsentColoursAreWhiteAndGivenOnesAreKept)
{
    MeshBlockWriter w = quads();
    // Four floats for each of the quad's four vertices. Mesh 0 has no colours, yet its vertices
    // must still carry the attribute.
    w.meshes[1].colours = {0.5f, 0.25f, 0.0f, 1.0f, 0.5f, 0.25f, 0.0f, 1.0f,
                           0.5f, 0.25f, 0.0f, 1.0f, 0.5f, 0.25f, 0.0f, 1.0f};
    w.parts = {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 1}};
    ASSERT_TRUE(open(w));
    ASSERT_TRUE(build(0));
    ASSERT_TRUE(build(1));
    const float expected[2][4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.0f, 1.0f}};
    for (int i = 0; i < 2; ++i) {
        const RVertexArray& array = child(i)->getMesh()->vertexBuffer->array();
        ASSERT_TRUE(array.has(RVertexFormat::kSemanticColor));
        const float* c = array.at(RVertexFormat::kSemanticColor, 2);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(c[k], expected[i][k]) << i << " " << k;
        EXPECT_EQ(child(i)->getMesh()->indexBuffer->indexCount(), 6u);
    }
}

TEST_F(RMeshBuildUtilTest, TexturesAreCopiedOrConverted)
{
    MeshBlockWriter w = quads();
    const std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Format 2 takes four bytes a pixel, so a 2 by 2 image needs all 16.
    w.textures.push_back({2, 2, 2, rgba});
    // AL88 is stored as LA88: the bytes of each pixel swap.
    w.textures.push_back({0x33, 2, 1, {1, 2, 3, 4}});
    // Parts 0 and 2 use different meshes but the same texture, so they must share one texture
    // object, and three parts leave two table entries.
    w.parts = {{1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 0}};
    ASSERT_TRUE(open(w));
    for (uint16_t i = 0; i < 3; ++i)
        ASSERT_TRUE(build(i));
    EXPECT_EQ(m_build.textureTable.count, 2u);
    EXPECT_EQ(child(0)->getTexture(), child(2)->getTexture());

    const rs_ptr<RTexture> copied = child(0)->getTexture();
    ASSERT_EQ(copied->format(), 2u);
    EXPECT_EQ(std::memcmp(copied->pixels(), rgba.data(), rgba.size()), 0);
    EXPECT_TRUE(copied->isDirty());

    const rs_ptr<RTexture> converted = child(1)->getTexture();
    ASSERT_EQ(converted->format(), 50u);
    const uint8_t* p = converted->pixels();
    // Two pixels of two bytes each: 1, 2 becomes 2, 1 and 3, 4 becomes 4, 3.
    EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{2, 1, 4, 3}));
}

TEST_F(RMeshBuildUtilTest, OtherKindsSucceedWithoutANode)
{
    MeshBlockWriter w = quads();
    w.parts = {{2, 1, 0, 0, 0}, {0, 1, 0, 0, 0}};
    ASSERT_TRUE(open(w));
    EXPECT_TRUE(build(0));
    EXPECT_TRUE(build(1));
    EXPECT_EQ(m_root->getChildCount(), 0);
    // The mesh number in such a part is not looked at, so nothing enters the table.
    EXPECT_EQ(m_build.meshTable.count, 0u);
}

TEST_F(RMeshBuildUtilTest, GroupsBuildTheirPartsUntilOneFails)
{
    MeshBlockWriter w = quads();
    // This format cannot be built, and only part 1 is given the texture, so only that part fails
    // on it.
    w.textures.push_back({0x1002, 2, 2, std::vector<uint8_t>(16, 7)});
    // Part i is placed at x = i; part 1's texture cannot be made.
    for (uint16_t i = 0; i < 5; ++i) {
        // Transform 0 is the default one from quads(), so part i uses transform i + 1.
        w.transforms.push_back({{float(i), 0.0f, 0.0f}});
        w.parts.push_back({1, 1, 0, uint16_t(i + 1), 0});
    }
    w.parts[1].texture = 0;
    // The second group's list is moved past the block below; the third
    // group names a part past the block.
    w.groups = {{0, 1, 2}, {3}, {4000, 4}, {3, 4}};
    m_block = w.build();
    // Bytes 12 and 13 are the low half of the little-endian offset of the group list. That is
    // enough while the list lies within the first 64 KiB.
    const uint32_t groupList = uint32_t(m_block[12]) | uint32_t(m_block[13]) << 8;
    // Skips the 4 bytes ahead of the group records, the first record of 8 bytes, and 4 bytes of
    // the second, to reach that record's list offset. Byte 3 is its highest, so 0x7F moves the
    // list to 0x7F000000 or beyond. A change to the block layout has to be followed here.
    const size_t secondListOffset = groupList + 4 + 8 + 4;
    m_block[secondListOffset + 3] = 0x7F;
    ASSERT_TRUE(m_build.open(m_block.data(), m_block.size()));
    RMeshBuildUtil::buildGroups(m_build, m_root.get(), true);
    ASSERT_EQ(m_root->getChildCount(), 3);
    // The first group adds part 0 and stops at part 1, so part 2 is never built. The second adds
    // nothing, the third stops at part 4000 before reaching part 4, and the fourth adds parts 3
    // and 4. A failed group does not stop the ones after it.
    const float expectedX[3] = {0.0f, 3.0f, 4.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(child(i)->position.x, expectedX[i]) << i;
    EXPECT_EQ(m_build.meshTable.count, 1u);
}

TEST_F(RMeshBuildUtilTest, BadRecordsFailTheirPartAndAddNothing)
{
    struct Case {
        const char* name;
        void (*edit)(MeshBlockWriter&);
        // Bytes cut from the block's end, where the texture's pixels lie.
        size_t cut;
    };
    // Several numbers are just past a limit or large enough to overflow: index 4 is the first past
    // four vertices, 0x40000000 vertices times 4 bytes is 2^32, which wraps to 0 in 32 bits, and
    // 60000 * 60000 pixels at 4 bytes is 14.4 billion bytes.
    const Case cases[] = {
        {"compressed format 0x1002", [](MeshBlockWriter& w) { w.textures[0].format = 0x1002; }, 0},
        {"format outside the list", [](MeshBlockWriter& w) { w.textures[0].format = 5; }, 0},
        {"pixels past the block", [](MeshBlockWriter&) {}, 2},
        {"no pixels, at an offset past the block", [](MeshBlockWriter& w) { w.textures[0].pixels.clear(); }, 1},
        {"an image larger than its bytes",
         [](MeshBlockWriter& w) { w.textures[0].width = w.textures[0].height = 60000; }, 0},
        {"texture number past the block", [](MeshBlockWriter& w) { w.parts[0].texture = 900; }, 0},
        {"mesh number past the block", [](MeshBlockWriter& w) { w.parts[0].mesh = 4000; }, 0},
        {"transform number past the block", [](MeshBlockWriter& w) { w.parts[0].transform = 4000; }, 0},
        {"index past the vertices", [](MeshBlockWriter& w) { w.meshes[0].indices[4] = 4; }, 0},
        {"index count past the block", [](MeshBlockWriter& w) { w.meshes[0].indexCountOverride = 0x7FFFFFFF; }, 0},
        {"vertex count past the block", [](MeshBlockWriter& w) { w.meshes[0].vertexCountOverride = 0x40000000; },
         0},
        {"no indices", [](MeshBlockWriter& w) { w.meshes[0].indices.clear(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBlockWriter w = quads();
        w.textures.push_back({2, 2, 2, std::vector<uint8_t>(16, 7)});
        w.parts = {{1, 1, 0, 0, 0, 0}};
        c.edit(w);
        m_root = new RNode();
        // m_build is reused, so a mesh or texture left from an earlier case could be found in its
        // table and hide the bad record.
        m_build.meshTable.clear();
        m_build.textureTable.clear();
        m_block = w.build();
        m_block.resize(m_block.size() - c.cut);
        // The block itself must still open; the fault has to be found when the part is built.
        ASSERT_TRUE(m_build.open(m_block.data(), m_block.size()));
        EXPECT_FALSE(build(0));
        EXPECT_EQ(m_root->getChildCount(), 0);
    }
}

TEST_F(RMeshBuildUtilTest, TruncatedBlocksFailWithoutReadingPastThem)
{
    MeshBlockWriter w = quads();
    w.textures.push_back({2, 2, 2, std::vector<uint8_t>(16, 7)});
    w.parts = {{1, 1, 0, 0, 0, 0}};
    w.groups = {{0, 0}};
    const std::vector<uint8_t> whole = w.build();
    for (size_t length = 0; length < whole.size(); ++length) {
        // An exact-size copy, so that a read past it is caught.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        BuildContext context;
        rs_ptr<RNode> root = new RNode();
        if (context.open(cut.data(), cut.size())) {
            // The part needs everything up to the texture's pixels at the end of the block, so
            // losing even the last byte must make it fail. The context is new for each length, so
            // no entry carries over.
            EXPECT_FALSE(RMeshBuildUtil::buildMeshNodes(context, root.get(), 0, true)) << length;
            RMeshBuildUtil::buildGroups(context, root.get(), true);
        }
        EXPECT_EQ(root->getChildCount(), 0) << length;
    }
}

TEST(RMeshBuildUtilDrawTest, ABuiltBlockDrawsIntoAFrameBuffer)
{
    QX_REQUIRE_GL_CONTEXT();
    // Declared before the GL objects below, so it is destroyed after them.
    auto pipeline = std::make_unique<qx::test::PipelineTestContext>();
    ASSERT_TRUE(pipeline->started());
    constexpr int32_t kSize = 64;
    const uint8_t colour[4] = {0x30, 0xA0, 0x60, 0xFF};
    MeshBlockWriter w;
    w.meshes.push_back(MeshBlockWriter::quad());
    // The unit quad scaled past the view, so that it covers every pixel, and
    // mirrored in x: this camera sees its winding as a back face otherwise.
    w.transforms.push_back({{}, {}, {-4.0f * kSize, 4.0f * kSize, 1.0f}});
    std::vector<uint8_t> pixels(16);
    // All four texels have one colour, so neither filtering nor the texture coordinates can change
    // the expected pixel.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = colour[i % 4];
    w.textures.push_back({RPixelFormat::RGBA8888, 2, 2, pixels});
    w.parts = {{1, 1, 0, 0, 0, 0}};
    w.groups = {{0}};
    const std::vector<uint8_t> block = w.build();
    BuildContext build;
    ASSERT_TRUE(build.open(block.data(), block.size()));

    rs_ptr<RWorldNode> world = new RWorldNode();
    const rs_ptr<RCameraNode> camera = qx::test::makeTopCamera(kSize);
    world->setCamera(camera);
    world->addChild(camera.get());
    RMeshBuildUtil::buildGroups(build, world.get(), true);
    // The camera and the built node. The node was added last and is therefore in front, which
    // makes the cast below valid.
    ASSERT_EQ(world->getChildCount(), 2);
    auto& node = static_cast<RMeshNode&>(*world->getFirstChild());
    node.computeBounds();

    rs_ptr<RTexture> image = new RTexture();
    ASSERT_TRUE(image->setup(kSize, kSize, kSize, kSize, RPixelFormat::RGBA8888, true));
    rs_ptr<RFrameBuffer> target = new RFrameBuffer();
    ASSERT_TRUE(target->setTexture(image));
    pipeline->context.beginScreen(0);
    ASSERT_TRUE(target->begin());
    target->clear();
    world->updateGeometryRecursive(0.0f);
    // The visible list is emptied before it is collected, and drawing uses what was collected, so
    // these calls must keep their order.
    world->clearNodeList();
    world->collectVisible(*world);
    world->treeChanged = false;
    world->drawVisibleNodes();
    EXPECT_TRUE(node.rendered);
    std::vector<uint8_t> read(kSize * kSize * 4);
    // Reads from the bound frame buffer, so it has to come before end().
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    RFrameBuffer::end();
    // Nine samples near the corners, the edges and the centre show that the quad covers the view.
    // Alpha is not compared.
    for (int32_t y : {1, 32, 62}) {
        for (int32_t x : {1, 32, 62}) {
            const uint8_t* p = &read[size_t(4 * (kSize * y + x))];
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], colour[k], 2) << x << "," << y << " channel " << k;
        }
    }
    RKeepAliveList::releaseIdleAll();
}

}
