/*
 * Keeps a model's record lists in step with their name maps, and picks the shader id that suits a
 * mesh. An add call returns a position in the matching list. Materials, textures and bones are
 * shared by name, so adding a known name returns the existing record, while a mesh gets a new
 * record on every call.
 */
#include "engine/scene/RModelData.h"

#include "engine/render/RMaterial.h"
#include "engine/render/RTexture.h"

namespace {

// The record of that name, appended with its defaults when the map lacks it.
template <typename Record>
int32_t findOrAdd(std::vector<std::unique_ptr<Record>>& records, std::map<std::u16string, int32_t>& names,
                  const std::u16string& name, auto&& make)
{
    const auto found = names.find(name);
    if (found != names.end())
        return found->second;
    // Taken before the push, so it is the new record's position: 3 when three records already
    // exist.
    const int32_t index = static_cast<int32_t>(records.size());
    records.push_back(make());
    names[name] = index;
    return index;
}

}

RModelData::Material::Material(std::u16string materialName) : name(std::move(materialName)) {}

RModelData::Material::~Material() = default;

RModelData::Texture::Texture(std::u16string textureName, rs_ptr<RTexture> image)
    : name(std::move(textureName)), texture(std::move(image))
{
}

RModelData::Texture::~Texture() = default;

RModelData::RModelData() = default;

RModelData::~RModelData()
{
    clear();
}

void RModelData::clear()
{
    meshes.clear();
    meshNames.clear();
    materials.clear();
    materialNames.clear();
    textures.clear();
    textureNames.clear();
    bones.clear();
    boneNames.clear();
}

int32_t RModelData::addMesh(const std::u16string& name)
{
    // When a name is used twice, the map gives the later mesh and the earlier one is reachable
    // only by index.
    const int32_t index = static_cast<int32_t>(meshes.size());
    meshes.push_back(std::make_unique<Mesh>(name));
    meshNames[name] = index;
    return index;
}

int32_t RModelData::addMaterial(const std::u16string& name)
{
    return findOrAdd(materials, materialNames, name, [&name] { return std::make_unique<Material>(name); });
}

int32_t RModelData::addTexture(const std::u16string& name, const rs_ptr<RTexture>& texture)
{
    return findOrAdd(textures, textureNames, name, [&] { return std::make_unique<Texture>(name, texture); });
}

int32_t RModelData::addBone(const std::u16string& name)
{
    return findOrAdd(bones, boneNames, name, [&name] { return std::make_unique<Bone>(name); });
}

RModelData::Mesh* RModelData::getMesh(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= meshes.size())
        return nullptr;
    // The vector holds pointers to the records, so this address survives later adds that make the
    // vector grow.
    return meshes[static_cast<size_t>(index)].get();
}

// Resolving a result again gives the same id, so createMeshNode can pass its resolved id to
// createMesh, which resolves once more. A skinned mesh without normals gets 7 from id 0 but 8 from
// id 34.
int32_t RModelData::resolveShaderId(const Mesh& mesh, int32_t shaderId)
{
    if (shaderId == kShaderChoose) {
        if (mesh.skinned)
            return mesh.hasNormals ? kShaderBoneRim : kShaderBone;
        return mesh.hasNormals ? kShaderRimLight : kShaderSimple;
    }
    if (shaderId == kShaderBasic) {
        if (mesh.skinned)
            return kShaderBoneRim;
        return mesh.hasNormals ? kShaderBasic : kShaderSimple;
    }
    return shaderId;
}
