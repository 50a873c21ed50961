/*
 * Checks how RModelData::createMesh turns mesh data into vertex and index buffers, and which
 * vertex format it picks. A test adds triangles to m_model, changes their fields, and calls
 * createMesh with a mesh index and a requested format, then reads the attributes back through
 * floats() and uints(). Meshes are numbered in the order triangle() adds them, and the indices
 * passed to createMesh rely on that. Every test needs a GL context, and idle objects are released
 * after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMesh.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RModelData.h"
#include "tests/support/GlTestContext.h"

namespace {

using namespace RVertexFormat;

class RModelDataMeshTest : public testing::Test {
protected:
    void SetUp() override { QX_REQUIRE_GL_CONTEXT(); }
    void TearDown() override { RKeepAliveList::releaseIdleAll(); }

    // One triangle in the xy plane.
    RModelData::Mesh& triangle()
    {
        // The name is the same on every call, yet each call adds a separate mesh with an index of
        // its own.
        RModelData::Mesh& mesh = *m_model.meshes[size_t(m_model.addMesh(u"tri"))];
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.indices = {0, 1, 2};
        return mesh;
    }
    static std::vector<float> floats(const RMesh& mesh, int32_t semantic, uint32_t vertex, size_t n)
    {
        const float* p = mesh.vertexBuffer->array().at(semantic, vertex);
        // A missing attribute gives an empty vector, so the comparison fails instead of reading
        // through null.
        return p ? std::vector<float>(p, p + n) : std::vector<float>();
    }
    static std::vector<uint32_t> uints(const RMesh& mesh, int32_t semantic, uint32_t vertex)
    {
        std::vector<uint32_t> out(4);
        // Bone indices are stored as four 32-bit integers, so their 16 bytes are copied
        // unconverted. The attribute must be present, as there is no null check here.
        std::memcpy(out.data(), mesh.vertexBuffer->array().at(semantic, vertex), 16);
        return out;
    }

    RGraphicContext m_context;
    RModelData m_model;
};

TEST_F(RModelDataMeshTest, EmptyMeshesBuildNothing)
{
    RModelData::Mesh& noIndices = triangle();
    noIndices.indices.clear();
    RModelData::Mesh& noPositions = triangle();
    noPositions.positions.clear();
    // Mesh 0 has no indices and mesh 1 no positions; 2 is one past the last mesh, and -1 lies
    // before the first.
    EXPECT_FALSE(m_model.createMesh(0, 0));
    EXPECT_FALSE(m_model.createMesh(1, 0));
    EXPECT_FALSE(m_model.createMesh(2, 0));
    EXPECT_FALSE(m_model.createMesh(-1, 0));
}

TEST_F(RModelDataMeshTest, ColoursAreWhiteWithoutSetsAndTakeTheMeshAlpha)
{
    struct Case {
        bool withSet;
        float alpha;
        std::vector<float> colour;
    };
    // The mesh alpha multiplies the vertex alpha and leaves red, green and blue alone: 0.5 * 0.5 =
    // 0.25. Without a colour set the vertex counts as opaque white, so 0.4 comes through
    // unchanged.
    const Case cases[] = {
        {false, 0.4f, {1, 1, 1, 0.4f}},
        {false, 1.0f, {1, 1, 1, 1}},
        {true, 0.5f, {0.2f, 0.3f, 0.4f, 0.25f}},
        {true, 1.0f, {0.2f, 0.3f, 0.4f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.withSet << " alpha " << c.alpha);
        // Emptying the model makes the next triangle mesh 0 again.
        m_model.clear();
        RModelData::Mesh& mesh = triangle();
        mesh.alpha = c.alpha;
        if (c.withSet) {
            mesh.colorSetCount = 1;
            mesh.colors[0].assign(3, {0.2f, 0.3f, 0.4f, 0.5f});
        }
        const rs_ptr<RMesh> built = m_model.createMesh(0, 0);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->vertexBuffer->array().vertexFormat, uint32_t(RModelData::kShaderSimple));
        for (uint32_t v = 0; v < 3; ++v)
            EXPECT_EQ(floats(*built, kSemanticColor, v, 4), c.colour);
        EXPECT_EQ(built->indexBuffer->indexCount(), 3u);
        EXPECT_EQ(floats(*built, kSemanticPosition, 2, 3), (std::vector<float>{0, 1, 0}));
    }
}

TEST_F(RModelDataMeshTest, NormalsAndTextureCoordinatesAreCopiedOrComputed)
{
    RModelData::Mesh& given = triangle();
    given.hasNormals = true;
    // This normal lies in the triangle's own plane, so it cannot be mistaken for a computed one.
    given.normals.assign(3, {0, 1, 0});
    given.texCoordSetCount = 2;
    given.texCoords[0] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    // The second set holds other values, which shows that the first attribute is filled from set
    // 0.
    given.texCoords[1] = {{9, 9}, {9, 9}, {9, 9}};
    triangle();
    const rs_ptr<RMesh> copied = m_model.createMesh(0, 0);
    const rs_ptr<RMesh> computed = m_model.createMesh(1, RModelData::kShaderRimLight);
    ASSERT_TRUE(copied && computed);
    EXPECT_EQ(copied->vertexBuffer->array().vertexFormat, uint32_t(RModelData::kShaderRimLight));
    EXPECT_EQ(floats(*copied, kSemanticNormal, 1, 3), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(floats(*copied, kSemanticTexCoord0, 2, 2), (std::vector<float>{0.5f, 0.6f}));
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1); the computed normal
    // points the opposite way.
    EXPECT_EQ(floats(*computed, kSemanticNormal, 0, 3), (std::vector<float>{0, 0, -1}));
}

TEST_F(RModelDataMeshTest, InfluencesFillTheWeightAttributesZeroPadded)
{
    RModelData::Mesh& two = triangle();
    two.skinned = true;
    two.influenceCount = 2;
    two.weights[0].assign(3, 0.75f);
    two.weights[1].assign(3, 0.25f);
    two.boneIndices[0].assign(3, 3);
    two.boneIndices[1].assign(3, 5);
    RModelData::Mesh& six = triangle();
    six.skinned = true;
    six.influenceCount = 6;
    // Each attribute holds four influences, so 0 to 3 go to the first pair and 4 and 5 to the
    // second, which is padded with zeros. The weights 0 to 5 do not add up to 1 and must arrive as
    // given, without being normalised.
    for (size_t k = 0; k < 6; ++k) {
        six.weights[k].assign(3, float(k));
        six.boneIndices[k].assign(3, uint16_t(10 + k));
    }
    triangle();

    const rs_ptr<RMesh> a = m_model.createMesh(0, 0);
    ASSERT_TRUE(a);
    // Skinned data gets a skinning format whatever is requested: 0 becomes kShaderBone here, and
    // kShaderBasic becomes kShaderBoneRim below.
    EXPECT_EQ(a->vertexBuffer->array().vertexFormat, uint32_t(RModelData::kShaderBone));
    EXPECT_EQ(floats(*a, kSemanticBlendWeight, 1, 4), (std::vector<float>{0.75f, 0.25f, 0, 0}));
    EXPECT_EQ(uints(*a, kSemanticBlendIndex, 1), (std::vector<uint32_t>{3, 5, 0, 0}));
    EXPECT_EQ(floats(*a, kSemanticBlendWeight2, 1, 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(uints(*a, kSemanticBlendIndex2, 1), (std::vector<uint32_t>{0, 0, 0, 0}));

    const rs_ptr<RMesh> b = m_model.createMesh(1, RModelData::kShaderBasic);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->vertexBuffer->array().vertexFormat, uint32_t(RModelData::kShaderBoneRim));
    EXPECT_EQ(floats(*b, kSemanticBlendWeight, 2, 4), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(uints(*b, kSemanticBlendIndex2, 2), (std::vector<uint32_t>{14, 15, 0, 0}));
    EXPECT_EQ(floats(*b, kSemanticBlendWeight2, 2, 4), (std::vector<float>{4, 5, 0, 0}));

    // Unskinned data in a skinning format follows bone 0 alone.
    const rs_ptr<RMesh> c = m_model.createMesh(2, RModelData::kShaderBone);
    ASSERT_TRUE(c);
    EXPECT_EQ(floats(*c, kSemanticBlendWeight, 0, 4), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(uints(*c, kSemanticBlendIndex, 0), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(floats(*c, kSemanticBlendWeight2, 0, 4), (std::vector<float>{0, 0, 0, 0}));
}

}
