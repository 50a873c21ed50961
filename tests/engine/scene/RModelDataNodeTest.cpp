/*
 * Checks how RModelData turns its mesh, material, texture and bone records into scene objects
 * through createMeshNode and createBone. The fixture keeps a graphic context and a model; the
 * tests add records through its small helpers, adjust them, and then build nodes from them by mesh
 * index. Building a node also writes back to the model: the material record keeps the render
 * material made for it and gives up its opacity. The order of the createMeshNode calls within a
 * test therefore matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RMemBlock.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelData.h"
#include "tests/support/GlTestContext.h"
#include "tools/image/TgaWriter.h"

namespace {

// Members are destroyed in reverse order, so the model and what it still holds go before the
// context.
class RModelDataNodeTest : public testing::Test {
protected:
    void SetUp() override { QX_REQUIRE_GL_CONTEXT(); }
    // TearDown runs before the fixture's members are destroyed, so the context still exists while
    // the idle objects are released.
    void TearDown() override { RKeepAliveList::releaseIdleAll(); }

    RModelData::Mesh& triangle(const std::u16string& name, int32_t material)
    {
        // addMesh gives an index into a vector of pointers. The reference therefore stays valid
        // while further meshes are added, but not after m_model.clear().
        RModelData::Mesh& mesh = *m_model.meshes[size_t(m_model.addMesh(name))];
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.indices = {0, 1, 2};
        mesh.materialIndex = material;
        return mesh;
    }
    RModelData::Material& material(const std::u16string& name)
    {
        // addMaterial looks a name up first, so a second call with the same name gives back the
        // same record with the changes already made to it.
        return *m_model.materials[size_t(m_model.addMaterial(name))];
    }
    // A 48 x 40 TGA, with an alpha channel or without.
    static rs_ptr<RTexture> tgaTexture(bool alpha)
    {
        qx::tools::TgaWriter::Options options;
        // Neither side is a power of two. A texture padded to 64 x 64, for example, would need UV
        // scales of 0.75 and 0.625 instead of 1.
        options.width = 48;
        options.height = 40;
        options.pixelDepth = alpha ? 32 : 24;
        // With 0x80 in each byte, the 32-bit image has an alpha of 128 throughout, so it is
        // translucent and not just stored with an alpha channel.
        const std::vector<uint8_t> pixels(size_t(48 * 40 * (alpha ? 4 : 3)), 0x80);
        const std::vector<uint8_t> file = qx::tools::TgaWriter::write(options, pixels.data());
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, int32_t(file.size()));
        std::copy(file.begin(), file.end(), block->data());
        rs_ptr<RTexture> texture = new RTexture();
        // An ASSERT macro returns without a value and so can't be used in a function that returns
        // a texture.
        EXPECT_TRUE(texture->loadImage(block, RTexture::kFormatAsStored, true));
        return texture;
    }
    static float vertexAlpha(const RMeshNode& node)
    {
        return node.getMesh()->vertexBuffer->array().at(RVertexFormat::kSemanticColor, 0)[3];
    }

    RGraphicContext m_context;
    RModelData m_model;
};

TEST_F(RModelDataNodeTest, MaterialsTakeTheResolvedShaderExceptBoneRimWhichDrawsAsBone)
{
    struct Case {
        int32_t shaderId;
        bool normals, skinned;
        int32_t meshFormat, materialType;
    };
    // The first and third rows share vertex format 8 but differ in material type, 7 against 8, so
    // neither expectation can be derived from the other. Shader 34 without normals falls back to 2
    // for both.
    const Case cases[] = {
        {8, false, false, 8, 7},
        {0, true, false, 4, 4},
        {0, true, true, 8, 8},
        {34, false, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shaderId);
        // Without this, material(u"m") would find the record of the previous case and mesh 0 would
        // still be the previous triangle.
        m_model.clear();
        material(u"m").ambient = {0.1f, 0.2f, 0.3f, 1.0f};
        RModelData::Mesh& mesh = triangle(u"t", 0);
        mesh.hasNormals = c.normals;
        // The flag and the vector change together: three normals for the three vertices, or none.
        mesh.normals.assign(c.normals ? 3 : 0, {0, 0, 1});
        mesh.skinned = c.skinned;
        const rs_ptr<RMeshNode> node = m_model.createMeshNode(0, nullptr, c.shaderId, 255);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getMesh()->vertexBuffer->array().vertexFormat, uint32_t(c.meshFormat));
        ASSERT_TRUE(node->getMaterial());
        EXPECT_EQ(node->getMaterial()->type, c.materialType);
        EXPECT_EQ(node->getMaterial()->ambient, RVector4(0.1f, 0.2f, 0.3f, 1.0f));
        // The model's record and the node share one material object.
        EXPECT_EQ(node->getMaterial().get(), m_model.materials[0]->material.get());
    }
}

// The 0.5 in the record's diffuse alpha moves into the vertex colours of whichever mesh is built
// first. The record is then set back to 1, so later meshes of that material come out opaque.
TEST_F(RModelDataNodeTest, TheMaterialsOpacityGoesIntoItsFirstMeshOnce)
{
    material(u"glass").diffuse = {1.0f, 1.0f, 1.0f, 0.5f};
    triangle(u"first", 0);
    triangle(u"second", 0);
    RModelData::Mesh& added = triangle(u"added", 0);
    added.blendMode = 2;
    added.alpha = 0.5f;
    const rs_ptr<RMeshNode> first = m_model.createMeshNode(0, nullptr, 0, 255);
    ASSERT_TRUE(first);
    // No blend mode was set on this mesh; its translucency alone raises the mode from 0 to 1.
    EXPECT_EQ(first->blendMode, 1);
    EXPECT_FLOAT_EQ(vertexAlpha(*first), 0.5f);
    EXPECT_EQ(m_model.materials[0]->diffuse.w, 1.0f);
    EXPECT_EQ(first->getMaterial()->diffuse.w, 1.0f);

    const rs_ptr<RMeshNode> second = m_model.createMeshNode(1, nullptr, 0, 255);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->blendMode, 0);
    EXPECT_EQ(vertexAlpha(*second), 1.0f);
    // The second mesh reuses the material object and does not build another one.
    EXPECT_EQ(second->getMaterial().get(), first->getMaterial().get());

    // A blend mode of its own stays, translucent or not.
    const rs_ptr<RMeshNode> third = m_model.createMeshNode(2, nullptr, 0, 255);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->blendMode, 2);
}

TEST_F(RModelDataNodeTest, EmptyOrMissingMeshesGiveNoNode)
{
    triangle(u"noIndices", 0).indices.clear();
    // Mesh 0 exists but has no indices; index 1 in the next line is past the end. Both give a null
    // node.
    EXPECT_FALSE(m_model.createMeshNode(0, nullptr, 0, 255));
    EXPECT_FALSE(m_model.createMeshNode(1, nullptr, 0, 255));
    // Without a material record the node keeps the one it was made with.
    triangle(u"b\u00e9ton", 5);
    // Index 1 is valid now that a second mesh has been added. Its material index 5 matches no
    // record.
    const rs_ptr<RMeshNode> node = m_model.createMeshNode(1, nullptr, 0, 255);
    ASSERT_TRUE(node);
    // The node's name is narrow, and the one code unit outside ASCII becomes a single question
    // mark.
    EXPECT_EQ(node->name(), "b?ton");
    EXPECT_EQ(node->getMaterial().get(), RGraphicContext::instance()->getDefaultMaterial().get());
}

TEST_F(RModelDataNodeTest, TexturesComeFromTheCallerOrTheMaterialAndMayTurnOnAlphaBlending)
{
    const rs_ptr<RTexture> opaque = tgaTexture(false);
    const rs_ptr<RTexture> cutout = tgaTexture(true);
    ASSERT_TRUE(cutout->hasAlpha());
    ASSERT_FALSE(opaque->hasAlpha());
    RModelData::Material& m = material(u"m");
    m.textureCount = 1;
    // The material refers to its texture by index into the model's list, not by pointer.
    m.textureIds[0] = m_model.addTexture(u"cutout.tga", cutout);
    for (int i = 0; i < 4; ++i)
        triangle(u"t", 0);

    // The last argument is the blend mode to use when the texture has alpha: 8 is taken over here,
    // while 255 below leaves the mode at 0.
    const rs_ptr<RMeshNode> fromMaterial = m_model.createMeshNode(0, nullptr, 0, 8);
    ASSERT_TRUE(fromMaterial);
    EXPECT_EQ(fromMaterial->getTexture().get(), cutout.get());
    EXPECT_EQ(fromMaterial->blendMode, 8);
    // The used area of the texture, as the texture's own scale gives it.
    EXPECT_FLOAT_EQ(fromMaterial->uvMatrix().m[0], float(cutout->imageWidth()) / float(cutout->textureWidth()));
    EXPECT_FLOAT_EQ(fromMaterial->uvMatrix().m[5], float(cutout->imageHeight()) / float(cutout->textureHeight()));
    EXPECT_EQ(fromMaterial->uvMatrix().m[3], 0.0f);

    const rs_ptr<RMeshNode> noAlphaMode = m_model.createMeshNode(1, nullptr, 0, 255);
    EXPECT_EQ(noAlphaMode->blendMode, 0);
    // A texture from the caller wins over the material's. It has no alpha, so the 8 is not used.
    const rs_ptr<RMeshNode> given = m_model.createMeshNode(2, opaque, 0, 8);
    EXPECT_EQ(given->getTexture().get(), opaque.get());
    EXPECT_EQ(given->blendMode, 0);
    // The model holds a single texture, so 7 is out of range. The node is still made, but without
    // a texture.
    m.textureIds[0] = 7;
    const rs_ptr<RMeshNode> outOfRange = m_model.createMeshNode(3, nullptr, 0, 8);
    EXPECT_FALSE(outOfRange->getTexture());
}

TEST_F(RModelDataNodeTest, TheSkeletonInvertsEachBindMatrix)
{
    EXPECT_FALSE(m_model.createBone());
    RModelData::Bone& hip = *m_model.bones[size_t(m_model.addBone(u"hip"))];
    hip.bindMatrix.m[3] = 2.0f;
    // A wrong value on purpose: the 1 expected below shows that the inverse is computed from
    // bindMatrix and not copied from the record.
    hip.inverseBindMatrix.m[0] = 9.0f;
    m_model.addBone(u"knee");
    const rs_ptr<RBone> bone = m_model.createBone();
    ASSERT_TRUE(bone);
    EXPECT_EQ(bone->boneCount, 2);
    EXPECT_EQ(bone->boneData->names, (std::vector<std::u16string>{u"hip", u"knee"}));
    EXPECT_EQ(bone->boneData->bindMatrices[0].m[3], 2.0f);
    // The bind matrix moves by 2 along x, so its inverse moves by -2.
    EXPECT_EQ(bone->boneData->inverseBindMatrices[0].m[3], -2.0f);
    EXPECT_EQ(bone->boneData->inverseBindMatrices[0].m[0], 1.0f);
    EXPECT_EQ(bone->skinMatrices.size(), 2u);
    EXPECT_FALSE(bone->boneNodes[1]);
}

}
