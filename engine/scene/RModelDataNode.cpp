/*
 * Builds the scene objects from the records: a material, a drawable node for one mesh, and the
 * skeleton. createMeshNode is the main path: it settles texture, shader id and opacity, has
 * createMesh build the geometry, and then fits out the node. It also changes the records, since
 * opacity moves from material to mesh and the built material is kept for sharing. The skeleton
 * from createBone is returned on its own and isn't attached to a node here.
 */
#include "engine/scene/RModelData.h"

#include "engine/core/RStringUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RMeshNode.h"

namespace {

constexpr int32_t kBlendNone = 0;
constexpr int32_t kBlendAlpha = 1;

template <typename Record>
Record* recordAt(const std::vector<std::unique_ptr<Record>>& records, int32_t index)
{
    return index >= 0 && size_t(index) < records.size() ? records[size_t(index)].get() : nullptr;
}

// The inverse, or identity for a matrix that has none.
RMatrix44 inverseOf(const RMatrix44& m)
{
    RMatrix44 inverse;
    if (!inverse.inverse(m))
        return RMatrix44();
    return inverse;
}

}

rs_ptr<RMaterial> RModelData::createMaterial(const Material& record, int32_t shaderId)
{
    // createMeshNode never passes 0, because resolving 0 always yields another id, so this default
    // serves other callers. Without a graphic context the id stays 0.
    if (shaderId == kShaderChoose) {
        const RGraphicContext* context = RGraphicContext::instance();
        shaderId = context ? context->defaultMaterialType() : kShaderChoose;
    }
    rs_ptr<RMaterial> material = new RMaterial(shaderId);
    material->ambient = record.ambient;
    material->diffuse = record.diffuse;
    material->specular = record.specular;
    material->emission = record.emissive;
    material->shininess = record.shininess;
    return material;
}

rs_ptr<RMeshNode> RModelData::createMeshNode(int32_t index, rs_ptr<RTexture> texture, int32_t shaderId,
                                             int32_t alphaBlendMode)
{
    Mesh* mesh = getMesh(index);
    if (!mesh)
        return nullptr;
    Material* material = recordAt(materials, mesh->materialIndex);
    // The count has to be tested because unused texture ids are 0, which would otherwise name the
    // first texture.
    const Texture* textureRecord =
        material && material->textureCount != 0 ? recordAt(textures, material->textureIds[0]) : nullptr;
    if (!texture && textureRecord && textureRecord->texture)
        texture = textureRecord->texture;
    const int32_t resolved = resolveShaderId(*mesh, shaderId);
    // The material's opacity goes into the mesh once; later meshes of the
    // material find it at 1.
    if (material) {
        // A mesh alpha of 1 and a diffuse.w of 0.5 give 0.5. Repeating the call for this mesh
        // multiplies by 1, so the opacity isn't applied twice.
        if (material->diffuse.w > 0.0f)
            mesh->alpha *= material->diffuse.w;
        material->diffuse.w = 1.0f;
    }
    // Has to follow the opacity step, because createMesh writes the mesh's alpha into the vertex
    // colours.
    const rs_ptr<RMesh> built = createMesh(index, resolved);
    if (!built)
        return nullptr;
    // The first mesh to get here fixes the shader id of the shared material, and later calls reuse
    // it whatever id they ask for. The comparison looks at the requested id, so an 8 that came
    // from resolving stays 8.
    if (material && !material->material)
        material->material = createMaterial(*material, shaderId == kShaderBoneRim ? kShaderBone : resolved);

    rs_ptr<RMeshNode> node = new RMeshNode(RStringUtil::toAscii(mesh->name).c_str());
    node->setMesh(built, false);
    if (material)
        node->setMaterial(material->material);
    if (texture) {
        // setTexture sets the texture transform itself, so the rectangle must be given after it.
        node->setTexture(texture);
        // The used area in texels, which is what the rectangle is given in.
        node->setUvRect(0.0f, 0.0f, float(texture->imageWidth()), float(texture->imageHeight()));
    }
    node->setBlendMode(mesh->blendMode, kNoAlphaBlendMode);
    // Only a record without a blend mode of its own is adjusted. A mesh alpha below 1 selects
    // alpha blending, and a mode requested by the caller then replaces that if the texture has
    // alpha.
    if (mesh->blendMode == kBlendNone) {
        if (mesh->alpha < 1.0f)
            node->setBlendMode(kBlendAlpha, kNoAlphaBlendMode);
        if (alphaBlendMode != kNoAlphaBlendMode && texture && texture->hasAlpha())
            node->setBlendMode(alphaBlendMode, kNoAlphaBlendMode);
    }
    return node;
}

rs_ptr<RBone> RModelData::createBone() const
{
    if (bones.empty())
        return nullptr;
    rs_ptr<RBone> bone = new RBone(int32_t(bones.size()));
    RBone::RBoneData& data = *bone->boneData;
    // Bone i keeps its record's position, since the meshes' bone indices refer to bones by number.
    // The inverse is computed from the bind matrix, and the record's own inverseBindMatrix isn't
    // read.
    for (size_t i = 0; i < bones.size(); ++i) {
        data.bindMatrices[i] = bones[i]->bindMatrix;
        data.inverseBindMatrices[i] = inverseOf(bones[i]->bindMatrix);
        data.names[i] = bones[i]->name;
    }
    return bone;
}
