/*
 * Tests the path of geometry from arrays in memory to a GL draw call. A vertex array lays out
 * interleaved attributes by format and guards its writers; vertex and index buffers keep such data
 * beside a GL buffer object; submitDraw uploads what changed, points the shader or the
 * fixed-function arrays at it and draws the valid index range. The draw tests record GL calls and
 * compare counts and arguments. The fixture needs a GL context and builds and releases the shaders
 * around each test.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RRender.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RVertexBuffer.h"
#include "tests/engine/render/RenderTestShaders.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

namespace {

using qx::test::GlCallRecorder;

constexpr uint32_t kFormatF1 = SPRITE_PC;  // position, colour, uv: 36 bytes
constexpr uint32_t kFormatF8 = QX_SHADER_ID_WATER_RIPPLE;  // position, uv, normal

class RVertexBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        RShader::buildAll();
    }
    // Runs after the test's local handles are gone and while m_context still exists, as members
    // are destroyed after TearDown.
    void TearDown() override
    {
        RShader::releaseAll();
        // The buffers the test let go.
        RKeepAliveList::releaseIdleAll();
    }

    // An index buffer of capacity indices with the first count valid.
    static rs_ptr<RIndexBuffer> indices(uint32_t capacity, uint32_t count)
    {
        // Values cycle 0, 1, 2 so that they stay inside the 3-vertex buffers of the draw tests.
        rs_ptr<RIndexBuffer> buffer = new RIndexBuffer(capacity);
        for (uint32_t i = 0; i < capacity; ++i)
            buffer->indices()[i] = static_cast<uint16_t>(i % 3);
        buffer->setIndexCount(count);
        return buffer;
    }

    RGraphicContext m_context;
};

TEST_F(RVertexBufferTest, DataSizeIsTheVerticesRoundedToFourBytes)
{
    RVertexArray array;
    ASSERT_TRUE(array.create(3, kFormatF1, RVertexArray::kHeapMain));
    EXPECT_EQ(array.dataSize, 108u);
    EXPECT_EQ(array.strides[1], 36u);
    // Semantic 4 starts after 12 bytes of position and 16 of colour. Semantic 8 is not in this
    // format, which shows as stride 0 and a null pointer.
    EXPECT_EQ(array.offsetOf(4), 28u);
    EXPECT_EQ(array.strides[8], 0u);
    EXPECT_EQ(array.pointers[8], nullptr);
    EXPECT_FALSE(array.create(3, kFormatF1, RVertexArray::kHeapMain)) << "a second allocation";

    EXPECT_EQ(RVertexArray::dataSizeFor(3, 10), 32u);
    EXPECT_EQ(RVertexArray::dataSizeFor(0, 36), 0u);
}

TEST_F(RVertexBufferTest, CreateRefusesWhatDoesNotFitOrNamesNoFormat)
{
    struct Case {
        const char* name;
        uint32_t count;
        uint32_t format;
    };
    const Case cases[] = {
        // 0x8000000 x 36 wraps 32 bits to a small block.
        {"size past 32 bits", 0x8000000u, kFormatF1},
        {"format 0 has no attributes", 3, 0},
        {"format past the table", 3, 151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVertexArray array;
        EXPECT_FALSE(array.create(c.count, c.format, RVertexArray::kHeapMain));
        EXPECT_EQ(array.data, nullptr);
        for (uint8_t* p : array.pointers)
            EXPECT_EQ(p, nullptr);
    }
    // The size comes out as 0 when the product, 2^32 + 2^29 here, overflows, just as for 0
    // vertices; a caller cannot tell the two apart by it.
    EXPECT_EQ(RVertexArray::dataSizeFor(0x8000000u, 36), 0u);
}

TEST_F(RVertexBufferTest, WritersCutTheirRangeAtTheArrayEnd)
{
    RVertexArray array;
    ASSERT_TRUE(array.create(10, kFormatF1, RVertexArray::kHeapMain));
    std::vector<float> points(15);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = static_cast<float>(i + 1);
    // Five points, valued 1 to 15, aimed at vertex 8 of 10: two fit, so vertex 8 starts with 1 and
    // vertex 9 ends with 6. The rest is dropped.
    array.setPositions(points.data(), 5, 8);
    for (uint32_t v = 0; v < 8; ++v)
        EXPECT_EQ(array.at(1, v)[0], 0.0f) << v;
    EXPECT_EQ(array.at(1, 8)[0], 1.0f);
    EXPECT_EQ(array.at(1, 9)[2], 6.0f);
    // Starting at the end writes nothing, and a semantic the format lacks is skipped as quietly.
    array.setPositions(points.data(), 1, 10);
    array.setNormals(points.data(), 1, 0);  // the format has no normals

    const float uv[4] = {0.5f, 0.25f, 0.75f, 1.0f};
    array.setTexCoords(uv, 2, 0);
    EXPECT_EQ(array.at(4, 1)[0], 0.75f);
    EXPECT_EQ(array.at(1, 0)[0], 0.0f) << "uv writes stay in their attribute";

    const float colours[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    array.setAttributes(1, points.data(), colours, nullptr, nullptr, nullptr);
    EXPECT_EQ(array.at(2, 0)[3], 0.4f);
    EXPECT_EQ(array.at(1, 0)[1], 2.0f);
    EXPECT_EQ(array.at(4, 0)[0], 0.5f) << "attributes without a source stay";
}

TEST_F(RVertexBufferTest, CopyFromCopiesTheSharedVerticesAndSemantics)
{
    RVertexArray big;
    RVertexArray small;
    ASSERT_TRUE(big.create(12, kFormatF1, RVertexArray::kHeapMain));
    ASSERT_TRUE(small.create(8, kFormatF8, RVertexArray::kHeapMain));
    for (uint32_t v = 0; v < 12; ++v) {
        big.at(1, v)[0] = static_cast<float>(v);
        big.at(4, v)[1] = static_cast<float>(v) + 0.5f;
    }
    // False says that not all source vertices fitted, not that nothing was copied: the first 8 of
    // 12 arrive. The copy back from 8 into 12 returns true although the formats differ.
    EXPECT_FALSE(small.copyFrom(&big));
    for (uint32_t v = 0; v < 8; ++v) {
        EXPECT_EQ(small.at(1, v)[0], static_cast<float>(v));
        EXPECT_EQ(small.at(4, v)[1], static_cast<float>(v) + 0.5f);
        EXPECT_EQ(small.at(8, v)[0], 0.0f);
    }
    RVertexArray again;
    ASSERT_TRUE(again.create(12, kFormatF1, RVertexArray::kHeapMain));
    EXPECT_TRUE(again.copyFrom(&small));
    EXPECT_FALSE(again.copyFrom(nullptr));
}

TEST_F(RVertexBufferTest, SubmitDrawClampsTheRangeToTheValidIndices)
{
    struct Case {
        const char* name;
        uint32_t capacity, valid, first, count;
        int32_t primitive;
        size_t draws;
        double mode, drawn, offset;
    };
    // In "count cut", 100 indices from 40 are cut to the 60 valid ones, leaving 20, and the offset
    // is 40 x 2 bytes = 80. A range that comes out empty, or a primitive number without a mode,
    // makes no GL draw at all.
    const Case cases[] = {
        {"first at the end", 10, 10, 10, 100, 0, 0, 0, 0, 0},
        {"new buffer", 10, 0, 0, 10, 0, 0, 0, 0, 0},
        {"count cut", 60, 60, 40, 100, 0, 1, GL_TRIANGLES, 20, 80},
        {"strip", 12, 12, 3, 6, 1, 1, GL_TRIANGLE_STRIP, 6, 6},
        {"unknown primitive", 12, 12, 0, 6, 2, 0, 0, 0, 0},
    };
    // A shader with no program built leaves drawing to the fixed-function arrays.
    RShader fixed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rs_ptr<RVertexBuffer> vertices = new RVertexBuffer(3, kFormatF1);
        rs_ptr<RIndexBuffer> index = indices(c.capacity, c.valid);
        // Recording starts after the buffers are made, so their set-up calls do not count.
        GlCallRecorder recorder;
        RRender::submitDraw(nullptr, c.primitive, fixed, *index, *vertices, c.first, c.count, 0, 0);
        const std::vector<qx::test::GlCall> draws = recorder.named("glDrawElements");
        ASSERT_EQ(draws.size(), c.draws);
        if (c.draws == 1) {
            EXPECT_EQ(draws[0].args, (std::vector<double>{c.mode, c.drawn, GL_UNSIGNED_SHORT, c.offset}));
        }
    }
}

TEST_F(RVertexBufferTest, SubmitDrawUploadsOnlyChangedBuffersAndCountsDraws)
{
    RShader fixed;
    rs_ptr<RVertexBuffer> vertices = new RVertexBuffer(3, kFormatF1);
    rs_ptr<RIndexBuffer> index = indices(3, 3);
    const uint32_t before = m_context.drawCount();
    {
        GlCallRecorder recorder;
        RRender::submitDraw(nullptr, 0, fixed, *index, *vertices, 0, 3, RRender::kPolygonLine, RRender::kShadeFlat);
        // One upload for the vertices and one for the indices, which are both dirty when new.
        EXPECT_EQ(recorder.count("glBufferSubData"), 2u);
        EXPECT_EQ(recorder.named("glPolygonMode").at(0).args, (std::vector<double>{GL_FRONT_AND_BACK, GL_LINE}));
        EXPECT_EQ(recorder.named("glShadeModel").at(0).args, (std::vector<double>{GL_FLAT}));
    }
    {
        GlCallRecorder recorder;
        RRender::submitDraw(nullptr, 0, fixed, *index, *vertices, 0, 3, RRender::kPolygonKeep, RRender::kShadeKeep);
        EXPECT_EQ(recorder.count("glBufferSubData"), 0u) << "static geometry uploads once";
        EXPECT_EQ(recorder.count("glPolygonMode"), 0u);
        EXPECT_EQ(recorder.count("glShadeModel"), 0u);
        vertices->markDirty();
        RRender::submitDraw(nullptr, 0, fixed, *index, *vertices, 0, 3, 0, 0);
        EXPECT_EQ(recorder.count("glBufferSubData"), 1u);
    }
    EXPECT_EQ(m_context.drawCount(), before + 3);
    // GL keeps the polygon mode beyond this test, so line drawing is switched off again.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(RVertexBufferTest, FixedFunctionArraysFollowTheFormat)
{
    struct Case {
        const char* name;
        uint32_t format;
        bool colour, uv, normal;
    };
    // The order matters: colour is enabled by the first row and must be off in the second, so
    // bindArrays has to disable what the new format lacks as well as enable what it has.
    const Case cases[] = {
        {"F1", kFormatF1, true, true, false},
        {"F8", kFormatF8, false, true, true},
        {"F6", QX_PRIMVE_COLOR, false, false, false},
    };
    RShader fixed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rs_ptr<RVertexBuffer> vertices = new RVertexBuffer(3, c.format);
        vertices->bindArrays(fixed);
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE, c.colour);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE, c.uv);
        EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY) == GL_TRUE, c.normal);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

TEST_F(RVertexBufferTest, AProgramLackingAnAttributeLeavesItDisabled)
{
    m_context.setGlslEnabled(true);
    // Format F1 lists aPosition, aColor and aTexCoord0; this program has no aColor.
    rs_ptr<RShader> shader = qx::test::makeTestShader(SPRITE_PC,
        "#version 130\nin vec3 aPosition;\nin vec2 aTexCoord0;\nout vec2 uv;\n"
        "void main() { uv = aTexCoord0; gl_Position = vec4(aPosition, 1.0); }\n",
        "#version 130\nin vec2 uv;\nout vec4 colour;\nvoid main() { colour = vec4(uv, 0.0, 1.0); }\n");
    ASSERT_TRUE(shader);
    rs_ptr<RVertexBuffer> vertices = new RVertexBuffer(3, kFormatF1);
    rs_ptr<RIndexBuffer> index = indices(3, 3);
    // The binding serves one draw: submitDraw uses it up, so isBound is false afterwards.
    shader->bind();
    GlCallRecorder recorder;
    RRender::submitDraw(nullptr, 0, *shader, *index, *vertices, 0, 3, 0, 0);
    const GLint position = glGetAttribLocation(shader->program(), "aPosition");
    const GLint uv = glGetAttribLocation(shader->program(), "aTexCoord0");
    std::vector<double> enabled;
    for (const qx::test::GlCall& call : recorder.named("glEnableVertexAttribArray"))
        enabled.push_back(call.args.at(0));
    // aColor has no location in this program and must be passed over, not enabled with an invalid
    // index; the other two follow in the format's order.
    EXPECT_EQ(enabled, (std::vector<double>{static_cast<double>(position), static_cast<double>(uv)}));
    EXPECT_EQ(recorder.count("glDrawElements"), 1u);
    // Both arrays that were enabled are switched off again, so none stays on for the next draw.
    EXPECT_EQ(recorder.count("glDisableVertexAttribArray"), 2u);
    EXPECT_FALSE(shader->isBound()) << "the draw used the binding";
    glUseProgram(0);
    m_context.setGlslEnabled(false);
}

TEST_F(RVertexBufferTest, UnheldBuffersLeaveTheirListsAfterTheKeepAliveFrames)
{
    m_context.setKeepAliveFrames(1);
    // The lists are shared by the whole program and may hold buffers already, so sizes are
    // compared with this starting point.
    const size_t vertexLive = RKeepAliveList::vertexBuffers().size();
    const size_t indexLive = RKeepAliveList::indexBuffers().size();
    {
        rs_ptr<RVertexBuffer> vertices = new RVertexBuffer(3, kFormatF1);
        rs_ptr<RIndexBuffer> index = new RIndexBuffer(6);
        EXPECT_NE(vertices->vbo(), 0u);
        EXPECT_NE(index->ibo(), 0u);
        // Capacity is 6, but no index is valid until setIndexCount is called, which is why a new
        // buffer draws nothing.
        EXPECT_EQ(index->indexCount(), 0u);
        EXPECT_EQ(RKeepAliveList::vertexBuffers().size(), vertexLive + 1);
        EXPECT_EQ(RKeepAliveList::indexBuffers().size(), indexLive + 1);
    }
    // The first call spends the one kept frame; the second finds the count at 0 and deletes.
    RKeepAliveList::releaseIdleAll();
    EXPECT_EQ(RKeepAliveList::vertexBuffers().size(), vertexLive + 1) << "one frame kept";
    RKeepAliveList::releaseIdleAll();
    EXPECT_EQ(RKeepAliveList::vertexBuffers().size(), vertexLive);
    EXPECT_EQ(RKeepAliveList::indexBuffers().size(), indexLive);
}

} // namespace
