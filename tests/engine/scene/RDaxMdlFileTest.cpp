/*
 * Builds model files in memory with writeBmdl, opens them with RDaxMdlFile and checks what the
 * reader decoded, chose or refused. oneTriangle() is the common starting point, and tests change a
 * field of it or patch the written bytes to reach one rule at a time. Texture requests go to a
 * recording loader, so g_loaded shows which names were asked for and in what order. The fixture
 * installs that loader before each test and removes it afterwards, as it is set for the class and
 * not for one model. A last test covers sharing in RDaxModelSource.
 */
#include "engine/render/RGraphicContext.h"
#include "engine/app/RKeepAliveList.h"
#include "engine/render/RTextureServer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RDaxDrawState.h"
#include "engine/scene/RDaxModelSource.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tools/dax/BmdlWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace qx::tools;
namespace VF = RVertexFormat;

namespace {

// Records every name asked of the loader and hands out empty textures.
std::vector<std::string> g_loaded;

// Each call makes a new texture, so comparing pointers tells which request a part ended up with.
rs_ptr<RTexture> recordingLoader(const std::string& name, void*)
{
    g_loaded.push_back(name);
    return new RTexture();
}

// Gives each test a fresh, empty model along with the graphic context and the recording loader.
class RDaxMdlFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        g_loaded.clear();
        RDaxMdlFile::setTextureLoader(recordingLoader);
    }
    void TearDown() override
    {
        // The model goes first, so the references it held are gone by the time idle entries are
        // released.
        model = nullptr;
        RDaxMdlFile::setTextureLoader(nullptr);
        RKeepAliveList::releaseIdleAll();
    }

    // Opens without a texture server, so names go to the loader. The model is reused across calls,
    // and a second open replaces what the first one left.
    bool open(const std::vector<uint8_t>& bytes, bool forceRim = false)
    {
        return model->open(qx::test::makeBlock(bytes), nullptr, nullptr, forceRim);
    }

    RGraphicContext m_context;
    rs_ptr<RDaxMdlFile> model = new RDaxMdlFile();
};

// Each row of vertices lists one vertex's numbers in the order of the attributes. In oneTriangle
// {16, 3, 3} is a position of three floats and {19, 3, 2} a uv0 of two, so a row there holds five
// numbers.
BmdlSubMesh triangle(uint16_t part, std::vector<BmdlAttribute> attributes, std::vector<std::vector<float>> vertices)
{
    BmdlSubMesh s;
    s.part = part;
    s.attributes = std::move(attributes);
    s.vertices = std::move(vertices);
    return s;
}

// One object: a triangle (0, 1, 2) with positions and uv0 on part 0.
BmdlModel oneTriangle(uint16_t partFlags = 0)
{
    BmdlModel m;
    BmdlPart part;
    part.flags = partFlags;
    m.parts.push_back(part);
    BmdlObject o;
    // The third vertex sits at z = -2, off the plane of the others, so the bounds and the computed
    // normals have a depth to show.
    o.subMeshes.push_back(triangle(0, {{16, 3, 3}, {19, 3, 2}},
                                   {{0, 0, 0, 0.5f, 0.25f}, {1, 0, 0, 0, 0}, {0, 1, -2, 0, 1}}));
    o.indices = {0, 1, 2};
    BmdlBatch b;
    b.indexCount = 3;
    o.batches.push_back(b);
    m.objects.push_back(o);
    return m;
}

// Reads the decoded array of the first vertex buffer, not the bytes of the file; at() throws when
// the model has no buffer.
const float* at(const RDaxMdlFile& m, int32_t semantic, uint32_t vertex)
{
    return m.vertexBuffers().at(0)->array().at(semantic, vertex);
}

// The copy avoids an unaligned read, since the offset may be any byte. The caller has to leave
// four bytes from it inside the vector.
uint32_t readU32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

} // namespace

TEST_F(RDaxMdlFileTest, BadHeadersAreRefusedAndLeaveTheModelEmpty)
{
    const std::vector<uint8_t> good = writeBmdl(oneTriangle());
    // Each copy spoils one header field. Bytes 8 and 9 hold the object table's offset, low byte
    // first, so the third copy points it at 0xFFF0 = 65520, outside the file.
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<uint8_t> word = good;
    word[6] = 1;
    std::vector<uint8_t> objects = good;
    objects[8] = 0xF0;
    objects[9] = 0xFF;
    for (const std::vector<uint8_t>* bytes : {&magic, &word, &objects}) {
        // A good file is opened first so the model has content to lose; a refused open has to
        // clear it and not leave the old model behind.
        ASSERT_TRUE(open(good));
        EXPECT_FALSE(open(*bytes));
        EXPECT_EQ(model->data(), nullptr);
        EXPECT_TRUE(model->objects().empty());
        EXPECT_TRUE(model->vertexBuffers().empty());
        EXPECT_FALSE(model->bounds().isValid());
    }
    EXPECT_FALSE(model->open(nullptr, nullptr, nullptr, false));
}

TEST_F(RDaxMdlFileTest, EveryTruncationIsRefused)
{
    // A highlight part with a used slot and a texture name gives the file more sections, so the
    // cuts also fall inside those.
    BmdlModel m = oneTriangle(0x1000);
    m.parts[0].slots[0] = {0x0400, 0};
    m.textures = {"skin"};
    const std::vector<uint8_t> bytes = writeBmdl(m);
    for (size_t size = 1; size < bytes.size(); ++size)
        EXPECT_FALSE(open(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size)))) << size;
    // The full length has to open, which shows the refusals above came from the missing bytes.
    EXPECT_TRUE(open(bytes));
}

TEST_F(RDaxMdlFileTest, PartFlagsChooseTheLayout)
{
    struct Case {
        uint16_t flags;
        bool forceRim;
        uint16_t layout;
        uint32_t format;
    };
    // Bit 0x0001 or forceRim asks for the rim layout, and a non-zero value in bits 4-7 for bones.
    // Neither gives 2, rim alone 4, bones alone 5 and both 6; the last case gets its rim from
    // forceRim with flags 0x0010.
    for (const Case& c : {Case{0x0011, false, 6, 6}, Case{0x0010, false, 5, 5}, Case{0x0000, true, 4, 4},
                          Case{0x0000, false, 2, 2}, Case{0x0010, true, 6, 6}}) {
        ASSERT_TRUE(open(writeBmdl(oneTriangle(c.flags)), c.forceRim));
        EXPECT_EQ(model->parts().at(0).layout, c.layout) << c.flags;
        EXPECT_EQ(model->vertexBuffers().at(0)->array().vertexFormat, c.format) << c.flags;
        EXPECT_EQ(model->hasSkinnedPart(), (c.flags & 0xF0) != 0);
    }
}

TEST_F(RDaxMdlFileTest, DecodeTurnsWindingAndTexCoordsAndBoundsEveryPosition)
{
    ASSERT_TRUE(open(writeBmdl(oneTriangle())));
    // The file stores 0, 1, 2; swapping the last two reverses the winding. Texture v becomes 1 -
    // v, so 0.25 reads as 0.75 and 1 as 0.
    const uint16_t* indices = model->indexBuffer()->indices();
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 2);
    EXPECT_EQ(indices[2], 1);
    EXPECT_EQ(model->indexCount(), 3u);
    EXPECT_FLOAT_EQ(at(*model, VF::kSemanticTexCoord0, 0)[1], 0.75f);
    EXPECT_FLOAT_EQ(at(*model, VF::kSemanticTexCoord0, 2)[1], 0.0f);
    // No colour in the file: opaque white.
    EXPECT_FLOAT_EQ(at(*model, VF::kSemanticColor, 1)[0], 1.0f);
    EXPECT_FLOAT_EQ(at(*model, VF::kSemanticColor, 1)[3], 1.0f);
    const RAabb& box = model->bounds();
    EXPECT_FLOAT_EQ(box.min[0], 0.0f);
    EXPECT_FLOAT_EQ(box.max[0], 1.0f);
    EXPECT_FLOAT_EQ(box.max[1], 1.0f);
    EXPECT_FLOAT_EQ(box.min[2], -2.0f);
    EXPECT_FLOAT_EQ(box.max[2], 0.0f);
    EXPECT_TRUE(model->vertexBuffers()[0]->isDirty());
    EXPECT_TRUE(model->indexBuffer()->isDirty());
}

TEST_F(RDaxMdlFileTest, EncodingsDecodeWithTheirScales)
{
    struct Case {
        uint8_t type;
        float value;
        float expected;
    };
    // The second member is the attribute's type code. Each value passes through the writer and
    // back through the reader, so the two have to agree on the scale; 3.25, outside -1 to 1, is
    // tried with type 3.
    for (const Case& c : {Case{0, -1.0f, -1.0f}, Case{1, 1.0f, 1.0f}, Case{2, -0.5f, -0.5f}, Case{3, 3.25f, 3.25f}}) {
        BmdlModel m = oneTriangle();
        m.objects[0].subMeshes[0] =
            triangle(0, {{16, 3, 3}, {17, c.type, 3}}, {{0, 0, 0, c.value, 0, 0}, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}});
        // This bit selects a layout that has normals; without it there would be no place to read
        // the decoded value from.
        m.parts[0].flags = 0x0001;
        ASSERT_TRUE(open(writeBmdl(m)));
        EXPECT_NEAR(at(*model, VF::kSemanticNormal, 0)[0], c.expected, 1e-6) << int(c.type);
    }
}

TEST_F(RDaxMdlFileTest, AlignedAttributesReadFromTheirBoundary)
{
    // A five-byte skipped attribute leaves the cursor at 5; the 16-bit
    // position is read from 6.
    BmdlModel m = oneTriangle();
    m.objects[0].subMeshes[0] = triangle(0, {{18, 1, 5}, {16, 2, 3}}, {{}, {}, {}});
    // Five bytes, one byte of padding and three 16-bit values make 5 + 1 + 6 = 12.
    m.objects[0].subMeshes[0].stride = 12;
    std::vector<uint8_t> bytes = writeBmdl(m);
    // Finds the first vertex by following the file's own offsets: the object table, the sub-mesh
    // offset 20 bytes into the object, then the sub-mesh's first word and past two attribute
    // entries of four bytes.
    const size_t objectTable = bytes[8] | size_t(bytes[9]) << 8;
    const size_t subMesh = readU32(bytes, objectTable + 20);
    const size_t vertices = readU32(bytes, subMesh) + 2 * 4;
    // These 16-bit positions are divided by 4096, giving 1, 2 and -1. The 0x7F written to the
    // padding byte exposes a reader that does not align: starting at 5 it would take x as 127 /
    // 4096, about 0.03.
    const int16_t position[3] = {4096, 8192, -4096};
    bytes[vertices + 5] = 0x7F;
    std::memcpy(&bytes[vertices + 6], position, sizeof position);
    ASSERT_TRUE(open(bytes));
    const float* p = at(*model, VF::kSemanticPosition, 0);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 2.0f);
    EXPECT_FLOAT_EQ(p[2], -1.0f);
}

TEST_F(RDaxMdlFileTest, HighlightPartsLoadTheirSuffixedNamesOnly)
{
    BmdlModel m = oneTriangle(0x1000);
    // The suffixed name is cut to fit 255 characters: the first 253 of the 300, then "_h". The
    // plain name is requested uncut.
    const std::string longName(300, 'n');
    m.textures = {"lit", "plain", "", longName};
    // Texture 9 is past the table: its slots are passed over and load nothing.
    m.parts[0].slots[0] = {0x0400 | 0x0100 | 12, 0};
    m.parts[0].slots[1] = {0x0401, 9};
    m.parts[0].slots[2] = {0x0401, 3};
    // This part lacks flag 0x1000, so "plain" gets no highlight request. Its first slot names a
    // texture past the table, the second is taken, and the third has neither 0x0400 nor 0x0800 and
    // counts as unused.
    BmdlPart other;
    other.slots[0] = {0x0800, 9};
    other.slots[1] = {0x0800, 1};
    other.slots[2] = {0x0000, 3};
    m.parts.push_back(other);
    ASSERT_TRUE(open(writeBmdl(m)));
    // Requests follow the texture table. "lit" still gets its highlight though the part finally
    // shows texture 3, and the empty name is not requested at all.
    const std::vector<std::string> expected = {"lit", "lit_h", "plain", longName, longName.substr(0, 253) + "_h"};
    EXPECT_EQ(g_loaded, expected);
    const RDaxMdlFile::Part& lit = model->parts()[0];
    // Unit 0 takes its first used slot; unit 1's slot replaces it.
    EXPECT_EQ(lit.texture, model->textures()[3].texture);
    EXPECT_EQ(lit.highlight, model->textures()[3].highlight);
    EXPECT_EQ(model->parts()[1].texture, model->textures()[1].texture);
    EXPECT_EQ(model->textures()[1].highlight, nullptr);
    EXPECT_EQ(model->textures()[2].texture, nullptr);

    // A shared server answers names it holds without the loader.
    g_loaded.clear();
    rs_ptr<RTextureServer> server = new RTextureServer(16);
    rs_ptr<RTexture> held = new RTexture();
    server->add("lit", held);
    ASSERT_TRUE(model->open(qx::test::makeBlock(writeBmdl(m)), server.get(), nullptr, false));
    EXPECT_EQ(model->textures()[0].texture, held);
    // "lit" came from the server, so the first name the loader hears is its highlight.
    EXPECT_EQ(g_loaded.front(), "lit_h");
}

TEST_F(RDaxMdlFileTest, FilterAndSlotModeComeFromTheChosenSlot)
{
    struct Case {
        uint16_t flags;
        uint8_t filter;
        bool mode;
    };
    // Bits 2 and 3 of the slot's flags select the filter: 8 gives 0, 4 gives 1 and 12 gives 2.
    // Flag 0x0100 turns the slot mode on, and 0x0200 leaves it off.
    for (const Case& c : {Case{0x0400 | 8, 0, false}, Case{0x0400 | 12, 2, false}, Case{0x0400 | 4, 1, true}}) {
        BmdlModel m = oneTriangle();
        m.textures = {"t"};
        m.parts[0].slots[0] = {static_cast<uint16_t>(c.flags | (c.mode ? 0x0100 : 0x0200)), 0};
        ASSERT_TRUE(open(writeBmdl(m)));
        EXPECT_EQ(model->parts()[0].filter, c.filter);
        EXPECT_EQ(model->parts()[0].slotMode, c.mode);
    }
}

TEST_F(RDaxMdlFileTest, RimBoneLayoutWithoutNormalsComputesThem)
{
    // Flags 0x0011 choose layout 6, which has normals, while the file supplies none. The three
    // vertices share one triangle and so one unit normal, about (0, -0.894, -0.447); taking the
    // file's order instead of the turned one would flip its sign.
    ASSERT_TRUE(open(writeBmdl(oneTriangle(0x0011))));
    for (uint32_t v = 0; v < 3; ++v) {
        const float* n = at(*model, VF::kSemanticNormal, v);
        // The stored triangle (0, 2, 1): (p2 - p0) x (p1 - p0) = (0, -2, -1).
        EXPECT_FLOAT_EQ(n[0], 0.0f);
        EXPECT_FLOAT_EQ(n[1], -2.0f / std::sqrt(5.0f));
        EXPECT_FLOAT_EQ(n[2], -1.0f / std::sqrt(5.0f));
    }
}

TEST_F(RDaxMdlFileTest, BatchesOutsideTheirObjectAreMarkedAndSkipped)
{
    struct Case {
        const char* name;
        uint16_t vertexBuffer;
        uint16_t index;
        uint16_t part;
        uint32_t firstIndex;
    };
    // Each case breaks one bound of an object with one vertex buffer, three vertices, one part and
    // three indices. In the last, indices 3 to 5 are requested where 0 to 2 exist.
    for (const Case& c : {Case{"vertex buffer", 1, 2, 0, 0}, Case{"index value", 0, 3, 0, 0},
                          Case{"part", 0, 2, 5, 0}, Case{"index range", 0, 2, 0, 3}}) {
        // Flags 0x0011 make open() compute normals too, so that step also meets the bad batches.
        // The file still opens; just the batch is marked.
        BmdlModel m = oneTriangle(0x0011);
        m.objects[0].indices[2] = c.index;
        m.objects[0].batches[0].vertexBuffer = c.vertexBuffer;
        m.objects[0].batches[0].firstIndex = c.firstIndex;
        m.objects[0].subMeshes[0].part = c.part;
        ASSERT_TRUE(open(writeBmdl(m))) << c.name;
        EXPECT_FALSE(model->objects()[0].batches[0].valid) << c.name;
    }
    ASSERT_TRUE(open(writeBmdl(oneTriangle())));
    EXPECT_TRUE(model->objects()[0].batches[0].valid);
}

TEST_F(RDaxMdlFileTest, SkinnedCopiesAndPaletteCollection)
{
    ASSERT_TRUE(open(writeBmdl(skinnedStrip(2, false, "skin"))));
    EXPECT_FALSE(model->hasBoneIndices());
    // The copies are separate buffers, so skinning can write to them and leave the model's own
    // vertices in their rest pose.
    const std::vector<rs_ptr<RVertexBuffer>> copies = model->makeSkinnedBuffers();
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(copies[0]);
    EXPECT_NE(copies[0], model->vertexBuffers()[0]);
    EXPECT_EQ(copies[0]->array().vertexFormat, 6u);
    // Rows hold two vertices, so vertex 4 starts row 2 at y = 2, and vertex 2 starts row 1, whose
    // weight lies wholly on the second bone.
    EXPECT_FLOAT_EQ(copies[0]->array().at(VF::kSemanticPosition, 4)[1], 2.0f);
    EXPECT_FLOAT_EQ(copies[0]->array().at(VF::kSemanticBlendWeight, 2)[1], 1.0f);

    RDaxDrawState state;
    // A leftover slot is planted to show that collecting resets slots the part does not use to -1.
    state.render.setPaletteSlot(5, 7);
    model->collectPalette(state);
    EXPECT_EQ(state.render.paletteSlot(0), 0);
    EXPECT_EQ(state.render.paletteSlot(1), 1);
    EXPECT_EQ(state.render.paletteSlot(5), -1);
    EXPECT_EQ(state.selectedPart, 0);
    EXPECT_TRUE(state.paletteSet);
    EXPECT_TRUE(state.partSelected);
    // The selected part gives the bone count: bits 4-7 of its flags.
    EXPECT_EQ(state.render.getUniformInt(CDaxGrRenderState::kBoneCountId), 2);

    // The low half of the value, 1, turns the stencil on, and the upper half, 0x0033, becomes its
    // reference.
    model->applyDrawStateEntry(state, {0, 4, 0x00330001});
    EXPECT_TRUE(state.render.stencilOn());
    EXPECT_EQ(state.render.stencilReference(), 0x33);
    // The model has no part 9, so the selection stays on part 0.
    model->applyDrawStateEntry(state, {1, 0, 9});
    EXPECT_EQ(state.selectedPart, 0);

    ASSERT_TRUE(open(writeBmdl(skinnedStrip(2, true, "skin"))));
    EXPECT_TRUE(model->hasBoneIndices());
    int32_t bone = 0;
    // at() returns a float pointer, but these four bytes hold an integer, so they are copied as
    // bits.
    std::memcpy(&bone, model->vertexBuffers()[0]->array().at(VF::kSemanticBlendIndex, 4), 4);
    EXPECT_EQ(bone, 1);
}

TEST(RDaxModelSourceTest, PairsAreCopiedAndReleasedTogether)
{
    RDaxModelSource a;
    a.model = new RDaxMdlFile();
    a.anime = new RDaxAnimeFile();
    // The null second motion still takes its place: the count is 2 and motion(1) is null, the same
    // answer as for index 2, which is out of range.
    rs_ptr<RMemBlock> motions[2] = {qx::test::makeBlock({1, 2}), nullptr};
    EXPECT_TRUE(a.anime->setData(qx::test::makeBlock({3}), motions, 2));
    EXPECT_EQ(a.anime->motionCount(), 2);
    EXPECT_EQ(a.anime->motion(0), motions[0].get());
    EXPECT_EQ(a.anime->motion(1), nullptr);
    EXPECT_EQ(a.anime->motion(2), nullptr);
    // The copy shares the model instead of duplicating it, so the count rises to 2; reset() gives
    // up b's references and leaves a's in place.
    RDaxModelSource b = a;
    EXPECT_EQ(b.model, a.model);
    EXPECT_EQ(a.model->refCount(), 2);
    b.reset();
    EXPECT_EQ(b.anime, nullptr);
    EXPECT_EQ(a.model->refCount(), 1);
}
