/*
 * Tests the quad batch from allocation to upload. Bottom quads fill the buffers from the start and
 * top quads from the end, and the tests check the capacities, the cursors of both ends, the
 * vertices and indices written for a quad, and the byte ranges sent to GL. Writing marks the data
 * dirty, and flush() uploads the tracked ranges and clears the mark. The call recorder makes those
 * uploads visible.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include "engine/core/RVector4.h"
#include "engine/render/R2dBatch.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

namespace {

TEST(R2dBatchTest, CapacitiesFollowTheObjectCount)
{
    QX_REQUIRE_GL_CONTEXT();
    struct Case {
        uint32_t objects;
        bool created;
        uint32_t vertices, vertexBytes, indices;
    };
    // An object takes 4 vertices of 36 bytes and 6 indices, so 100 objects need 400 vertices,
    // 14400 bytes and 600 indices. 16383 objects give 65532 vertices; one more would give 65536,
    // which is refused and leaves an empty batch with a null vertex pointer.
    for (const Case& c : {Case{100, true, 400, 14400, 600}, Case{16383, true, 65532, 65532 * 36, 98298},
                          Case{16384, false, 0, 0, 0}}) {
        SCOPED_TRACE(c.objects);
        R2dBatch batch;
        batch.create(c.objects);
        EXPECT_EQ(batch.isCreated(), c.created);
        EXPECT_EQ(batch.vertexCapacity(), c.vertices);
        EXPECT_EQ(batch.vertexBytes(), c.vertexBytes);
        EXPECT_EQ(batch.indexCapacity(), c.indices);
        EXPECT_EQ(batch.vertices() != nullptr, c.created);
    }
}

TEST(R2dBatchTest, ReservationsFromBothEnds)
{
    QX_REQUIRE_GL_CONTEXT();
    R2dBatch batch;
    batch.create(100);
    batch.resetRanges();
    for (uint32_t want : {0u, 6u, 12u}) {
        EXPECT_EQ(batch.nextIndexPosition(false), want);
        EXPECT_TRUE(batch.reserveQuad(false));
    }
    // The top end starts at 600 and grows downwards, so its next quad begins at 594. Asking for
    // the position does not reserve it.
    EXPECT_EQ(batch.nextIndexPosition(true), 600u - 6u);
    EXPECT_TRUE(batch.reserveQuad(true));
    EXPECT_EQ(batch.topIndexCursor(), 594u);

    // Leave 5 free positions: neither end moves.
    R2dBatch small;
    // Two objects have 12 index positions. One quad from each end takes 0 to 5 and 6 to 11, so
    // both cursors meet at 6, and a refused reservation must leave them there.
    small.create(2);
    small.resetRanges();
    ASSERT_TRUE(small.reserveQuad(false));
    ASSERT_TRUE(small.reserveQuad(true));
    EXPECT_FALSE(small.reserveQuad(false));
    EXPECT_FALSE(small.reserveQuad(true));
    EXPECT_EQ(small.bottomIndexCursor(), 6u);
    EXPECT_EQ(small.topIndexCursor(), 6u);
}

TEST(R2dBatchTest, QuadWriters)
{
    QX_REQUIRE_GL_CONTEXT();
    R2dBatch batch;
    batch.create(4);
    uint16_t indices[6] = {};
    // Base vertex 8 gives the triangles 8, 9, 10 and 11, 10, 9, which share the edge between 9 and
    // 10. The return value is the number of indices written.
    EXPECT_EQ(batch.writeQuadIndices(indices, 8), 6);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{8, 9, 10, 11, 10, 9}));
    EXPECT_TRUE(batch.indicesDirty());

    const RVector4 white{1, 1, 1, 1};
    R2dVertex v[4];
    // (100, 50) is the centre here: half of 20 x 10 puts the first corner at (90, 55) and the
    // second below it at (90, 45), where v is 1.
    EXPECT_EQ(batch.writeQuadVertices(v, 100, 50, 20, 10, 0, 0, 1, 1, white, 0, 0), 4);
    EXPECT_FLOAT_EQ(v[0].x, 90);
    EXPECT_FLOAT_EQ(v[0].y, 55);
    EXPECT_FLOAT_EQ(v[1].x, 90);
    EXPECT_FLOAT_EQ(v[1].y, 45);
    EXPECT_FLOAT_EQ(v[1].v, 1);
    EXPECT_FLOAT_EQ(v[2].u, 1);
    EXPECT_TRUE(batch.verticesDirty());

    // With a zero pivot, (100, 50) is the first corner instead, and the quad extends 20 to the
    // right and 10 down, to (120, 40).
    batch.writeQuadVerticesPivot(v, 100, 50, 20, 10, 0, 0, 1, 1, white, 3, 0, 0, 0);
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[0].y, 50);
    EXPECT_FLOAT_EQ(v[3].x, 120);
    EXPECT_FLOAT_EQ(v[3].y, 40);
    EXPECT_FLOAT_EQ(v[3].z, 3);

    // A quarter turn moves the first corner (-10, 5) to (-5, -10).
    batch.writeQuadVertices(v, 100, 50, 20, 10, 0, 0, 1, 1, white, 0, 1.5707964f);
    // Adding the turned offset to the centre gives (95, 40). The angle is a rounded half pi, hence
    // the tolerance.
    EXPECT_NEAR(v[0].x, 95, 1e-4);
    EXPECT_NEAR(v[0].y, 40, 1e-4);
}

TEST(R2dBatchTest, FlushUploadsOnlyTheUsedEnds)
{
    QX_REQUIRE_GL_CONTEXT();
    R2dBatch batch;
    batch.create(100);
    struct Case {
        const char* name;
        uint32_t bottomQuads;
        uint32_t topQuads;
        std::vector<double> vertexSizes;
    };
    // The bottom end meeting the top start sends the whole buffer once.
    for (const Case& c : {Case{"bottom only", 2, 0, {8 * 36}}, Case{"both ends", 1, 1, {4 * 36, 4 * 36}},
                          Case{"meeting ends", 50, 50, {400 * 36}}}) {
        SCOPED_TRACE(c.name);
        // The batch is shared by the cases, so ranges left from the previous one have to be
        // dropped.
        batch.resetRanges();
        for (uint32_t i = 0; i < c.bottomQuads; ++i)
            batch.trackVertexRange(uint16_t(4 * i), false);
        // Top quads are tracked from vertex 396 downwards. With 50 of them the lowest starts at
        // 200, just where the 50 bottom quads end, so one upload of 14400 bytes covers both.
        for (uint32_t i = 0; i < c.topQuads; ++i)
            batch.trackVertexRange(uint16_t(396 - 4 * i), true);
        R2dVertex* v = batch.vertices();
        // Writing a single quad is enough to mark the vertices dirty; the sizes uploaded come from
        // the tracked ranges.
        batch.writeQuadVertices(v, 0, 0, 1, 1, 0, 0, 1, 1, RVector4{1, 1, 1, 1}, 0, 0);
        qx::test::GlCallRecorder recorder;
        batch.flush(nullptr);
        std::vector<double> sizes;
        for (const qx::test::GlCall& call : recorder.named("glBufferSubData"))
            if (call.args[0] == GL_ARRAY_BUFFER)
                sizes.push_back(call.args[2]);
        EXPECT_EQ(sizes, c.vertexSizes);
        EXPECT_FALSE(batch.verticesDirty());
        recorder.clear();
        // Nothing was written since the last flush, so this one must send nothing.
        batch.flush(nullptr);
        EXPECT_EQ(recorder.count("glBufferSubData"), 0u);
    }
}

} // namespace
