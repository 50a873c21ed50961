/*
 * Fills an RModelData from the JSON form of a model. The document's type and version are matched
 * first, then the lists are read in the order material, texture, bone, node, and the first bad
 * element ends the read with false. Records go straight into the model as they are read, so a
 * refused document can leave it partly filled. For a node, the set counts are clamped and the
 * array lengths checked before a vertex is read, because the iterators that walk the arrays are
 * stepped without an end test.
 */
#include "engine/scene/RModelData.h"

#include <algorithm>

#include "engine/core/RStringUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RNodeNames.h"

namespace {

constexpr std::u16string_view kFileType = u"qxlib/exchange-3d-model";
constexpr int32_t kVersion = 100;

using Iterator = RJsonValue::ArrayIterator;

// A missing or wrongly typed value counts as an empty array, so callers can clamp and compare
// without testing the type first.
int32_t arrayCount(const RJsonValue& value)
{
    return value.type() == RJsonValue::Array ? value.count() : 0;
}

// Steps the caller's iterator, so successive calls hand out successive numbers. The caller must
// know that an element is left.
float nextReal(Iterator& it)
{
    const float value = it.value().toReal();
    ++it;
    return value;
}

// Up to four elements of a colour array; missing ones read 0.
RVector4 readColor(const RJsonValue& value)
{
    float c[4] = {};
    const int32_t n = std::min(arrayCount(value), 4);
    Iterator it = value.arrayBegin();
    for (int32_t k = 0; k < n; ++k)
        c[k] = nextReal(it);
    return {c[0], c[1], c[2], c[3]};
}

// An alpha of 0 becomes 1, whether it was left out or written as 0: [0.5, 0.5, 0.5] gives (0.5,
// 0.5, 0.5, 1), and an absent colour gives (0, 0, 0, 1).
RVector4 readColorWithAlpha(const RJsonValue& value)
{
    RVector4 c = readColor(value);
    if (c.w == 0.0f)
        c.w = 1.0f;
    return c;
}

bool readMaterials(RModelData& model, const RJsonValue& list)
{
    Iterator item = list.arrayBegin();
    for (int32_t i = 0; i < list.count(); ++i, ++item) {
        const RJsonValue table = item.value();
        const RJsonValue nameValue = table.get(u"name");
        // A material without a name refuses the file, but one whose name is empty gets a name made
        // from its list position, qx_def_matreial_2 for the third.
        if (!nameValue)
            return false;
        std::u16string name = nameValue.toString();
        if (name.empty())
            name = RStringUtil::format(u"qx_def_matreial_%d", i);
        RModelData::Material& record = *model.materials[size_t(model.addMaterial(name))];
        const RJsonValue ids = table.get(u"textureId");
        // The record holds eight; later ids are dropped.
        record.textureCount = std::min(arrayCount(ids), RModelData::kMaxTextureIds);
        // Cleared first, so the slots past textureCount read 0.
        record.textureIds = {};
        Iterator id = ids.arrayBegin();
        for (int32_t k = 0; k < record.textureCount; ++k, ++id)
            record.textureIds[size_t(k)] = id.value().toInt();
        record.ambient = readColorWithAlpha(table.get(u"ambient"));
        record.diffuse = readColorWithAlpha(table.get(u"diffuse"));
        // Specular and emissive keep a fourth component of 0, unlike the two colours above.
        record.specular = readColor(table.get(u"specular"));
        record.emissive = readColor(table.get(u"emissive"));
        record.shininess = table.get(u"shininess").toReal();
    }
    return true;
}

bool readTextures(RModelData& model, const RJsonValue& list)
{
    Iterator item = list.arrayBegin();
    for (int32_t i = 0; i < list.count(); ++i, ++item) {
        const RJsonValue path = item.value().get(u"filePath");
        if (!path)
            return false;
        // Only the path is recorded here; RModelLoader has the textures loaded once the whole
        // model has been read.
        model.addTexture(path.toString(), nullptr);
    }
    return true;
}

bool readBones(RModelData& model, const RJsonValue& list)
{
    Iterator item = list.arrayBegin();
    for (int32_t i = 0; i < list.count(); ++i, ++item) {
        const RJsonValue table = item.value();
        if (table.type() != RJsonValue::Table)
            return false;
        const RJsonValue nameValue = table.get(u"boneName");
        if (!nameValue)
            return false;
        const std::u16string name = nameValue.toString();
        RModelData::Bone& record = *model.bones[size_t(model.addBone(name))];
        record.name = name;
        const RJsonValue base = table.get(u"matBase");
        const int32_t n = std::min(arrayCount(base), 16);
        // Zeroed first, so numbers missing from a short matBase read 0. With 12 of the 16 given,
        // the last four stay 0, the matrix is singular and the inverse falls back to a
        // default-constructed one. An absent matBase ends the same way.
        std::fill(std::begin(record.bindMatrix.m), std::end(record.bindMatrix.m), 0.0f);
        Iterator value = base.arrayBegin();
        for (int32_t k = 0; k < n; ++k)
            record.bindMatrix.m[k] = nextReal(value);
        // A singular matrix has no inverse to skin with.
        if (!record.inverseBindMatrix.inverse(record.bindMatrix))
            record.inverseBindMatrix = RMatrix44();
    }
    return true;
}

// The vertex arrays of one node, each with its iterator, and the numbers
// each holds per vertex.
struct VertexArrays {
    RJsonValue position;
    RJsonValue normal;
    std::vector<RJsonValue> colors;
    std::vector<RJsonValue> texCoords;
    // weights[s] pairs with boneIds[s], so these two must hold the same number of sets.
    std::vector<RJsonValue> weights;
    std::vector<RJsonValue> boneIds;
};

// The first count sets of an array of sets.
std::vector<RJsonValue> setsOf(const RJsonValue& list, int32_t count)
{
    // The count must not exceed the list's length, since the iterator is stepped that many times
    // untested; readNode clamps it with arrayCount.
    std::vector<RJsonValue> sets;
    sets.reserve(size_t(count));
    Iterator it = list.arrayBegin();
    for (int32_t s = 0; s < count; ++s, ++it)
        sets.push_back(it.value());
    return sets;
}

// Whether each array holds its numbers for vertexCount vertices, so that
// the vertex loop never steps past one.
bool holdsVertices(const RJsonValue& array, int32_t perVertex, int32_t vertexCount)
{
    // The product is formed in 64 bits so that a large count cannot overflow. Three numbers for
    // each of 4 vertices need 12: an array of 11 is refused, one of 13 passes and its last number
    // is not read.
    return int64_t{arrayCount(array)} >= int64_t{perVertex} * vertexCount;
}

// An empty list of sets passes, so an attribute the node lacks does not refuse it.
bool setsHoldVertices(const std::vector<RJsonValue>& sets, int32_t perVertex, int32_t vertexCount)
{
    return std::all_of(sets.begin(), sets.end(),
                       [&](const RJsonValue& set) { return holdsVertices(set, perVertex, vertexCount); });
}

// The iterators stand in the order of the sets, so an index s means the same set in both vectors.
std::vector<Iterator> iteratorsOf(const std::vector<RJsonValue>& sets)
{
    std::vector<Iterator> its;
    its.reserve(sets.size());
    for (const RJsonValue& set : sets)
        its.push_back(set.arrayBegin());
    return its;
}

// Walks all the arrays side by side, one vertex per turn, each array advancing by its own numbers
// per vertex. It appends to the mesh's vectors and relies on readNode having checked the lengths
// and set hasNormals.
void readVertices(RModelData::Mesh& mesh, const VertexArrays& arrays, int32_t vertexCount)
{
    const size_t n = size_t(vertexCount);
    mesh.positions.reserve(n);
    if (mesh.hasNormals)
        mesh.normals.reserve(n);
    for (size_t s = 0; s < arrays.colors.size(); ++s)
        mesh.colors[s].reserve(n);
    for (size_t s = 0; s < arrays.texCoords.size(); ++s)
        mesh.texCoords[s].reserve(n);
    for (size_t s = 0; s < arrays.weights.size(); ++s) {
        mesh.weights[s].reserve(n);
        mesh.boneIndices[s].reserve(n);
    }
    Iterator position = arrays.position.arrayBegin();
    Iterator normal = arrays.normal.arrayBegin();
    std::vector<Iterator> colors = iteratorsOf(arrays.colors);
    std::vector<Iterator> texCoords = iteratorsOf(arrays.texCoords);
    std::vector<Iterator> weights = iteratorsOf(arrays.weights);
    std::vector<Iterator> boneIds = iteratorsOf(arrays.boneIds);
    for (size_t v = 0; v < n; ++v) {
        // Initialisers in braces are evaluated left to right, so the three calls yield x, y and z
        // in file order. As ordinary function arguments their order would be unspecified.
        mesh.positions.push_back({nextReal(position), nextReal(position), nextReal(position)});
        if (mesh.hasNormals)
            mesh.normals.push_back({nextReal(normal), nextReal(normal), nextReal(normal)});
        for (size_t s = 0; s < colors.size(); ++s)
            mesh.colors[s].push_back(
                {nextReal(colors[s]), nextReal(colors[s]), nextReal(colors[s]), nextReal(colors[s])});
        for (size_t s = 0; s < texCoords.size(); ++s)
            mesh.texCoords[s].push_back({nextReal(texCoords[s]), nextReal(texCoords[s])});
        for (size_t s = 0; s < weights.size(); ++s) {
            mesh.weights[s].push_back(nextReal(weights[s]));
            mesh.boneIndices[s].push_back(uint16_t(boneIds[s].value().toInt()));
            // nextReal has already moved the weight iterator; this one is stepped by hand to stay
            // on the same vertex.
            ++boneIds[s];
        }
    }
}

// Indices name vertices that were read; anything else would address past
// the mesh's vectors.
bool readIndices(RModelData::Mesh& mesh, const RJsonValue& list)
{
    // A node without an index array is accepted and its index list stays empty.
    if (list.type() != RJsonValue::Array)
        return true;
    const int32_t n = list.count();
    const int64_t vertexCount = int64_t(mesh.positions.size());
    mesh.indices.reserve(size_t(n));
    Iterator it = list.arrayBegin();
    for (int32_t i = 0; i < n; ++i, ++it) {
        const int32_t index = it.value().toInt();
        // Tested on the full integer, before the narrowing below: 65537 would otherwise turn into
        // 1 and pass for another vertex.
        if (index < 0 || index >= vertexCount)
            return false;
        mesh.indices.push_back(uint16_t(index));
    }
    return true;
}

bool readNode(RModelData& model, const RJsonValue& node)
{
    const RJsonValue info = node.get(u"info");
    if (info.type() != RJsonValue::Table)
        return false;
    const RJsonValue nameValue = info.get(u"name");
    if (!nameValue)
        return false;
    const int32_t vertexCount = info.get(u"vertexCount").toInt();
    if (vertexCount < 0 || uint32_t(vertexCount) > RModelData::kMaxVertices)
        return false;
    RModelData::Mesh& mesh = *model.meshes[size_t(model.addMesh(nameValue.toString()))];

    VertexArrays arrays;
    arrays.position = node.get(u"position");
    arrays.normal = node.get(u"normal");
    const RJsonValue colorSets = node.get(u"colorSet");
    const RJsonValue texCoordSets = node.get(u"texCoordSet");
    const RJsonValue weightSets = node.get(u"weightSet");
    const RJsonValue boneIdSets = node.get(u"boneIdSet");
    const int32_t colorCount = std::min(arrayCount(colorSets), RModelData::kMaxSets);
    const int32_t texCoordCount = std::min(arrayCount(texCoordSets), RModelData::kMaxSets);
    const int32_t boneIdCount = std::min(arrayCount(boneIdSets), RModelData::kMaxSets);
    // Without bone-index sets the weights are ignored and the mesh is not skinned. With both
    // present the weight sets decide: 1 weight set and 2 bone-index sets read one pair, while 2
    // and 1 are refused.
    const int32_t weightCount = boneIdCount == 0 ? 0 : std::min(arrayCount(weightSets), RModelData::kMaxSets);
    // Every weight set needs its bone-index set.
    if (boneIdCount < weightCount)
        return false;

    mesh.materialIndex = info.get(u"materialId").toInt();
    mesh.skinned = weightCount != 0;
    // Decides both whether the normals' length is checked and whether readVertices consumes them,
    // so it has to be set before either.
    mesh.hasNormals = arrayCount(arrays.normal) != 0;
    mesh.colorSetCount = colorCount;
    mesh.texCoordSetCount = texCoordCount;
    mesh.influenceCount = weightCount;
    mesh.alpha = info.get(u"alpha").toReal();
    const RJsonValue blendMode = info.get(u"blendMode");
    mesh.blendMode = blendMode ? RNodeUtil::blendModeFromName(blendMode.toString()) : 0;

    // Without positions no attribute is read, and since mesh.positions then stays empty, even
    // index 0 refuses the node.
    if (arrayCount(arrays.position) != 0) {
        arrays.colors = setsOf(colorSets, colorCount);
        arrays.texCoords = setsOf(texCoordSets, texCoordCount);
        arrays.weights = setsOf(weightSets, weightCount);
        arrays.boneIds = setsOf(boneIdSets, weightCount);
        // Has to pass before readVertices runs. For 100 vertices the positions need 300 numbers,
        // the normals if present 300, each colour set 400, each texture coordinate set 200, and
        // each weight or bone-index set 100.
        if (!holdsVertices(arrays.position, 3, vertexCount) ||
            (mesh.hasNormals && !holdsVertices(arrays.normal, 3, vertexCount)) ||
            !setsHoldVertices(arrays.colors, 4, vertexCount) || !setsHoldVertices(arrays.texCoords, 2, vertexCount) ||
            !setsHoldVertices(arrays.weights, 1, vertexCount) || !setsHoldVertices(arrays.boneIds, 1, vertexCount))
            return false;
        readVertices(mesh, arrays, vertexCount);
    }
    // Comes after the vertices, because the indices are checked against the number of positions
    // read.
    return readIndices(mesh, node.get(u"index"));
}

bool readNodes(RModelData& model, const RJsonValue& list)
{
    Iterator item = list.arrayBegin();
    for (int32_t i = 0; i < list.count(); ++i, ++item)
        if (!readNode(model, item.value()))
            return false;
    return true;
}

}

bool RModelData::readRxmodel(const rs_ptr<RMemBlock>& block, RModelData& model)
{
    return readRxmodelJson(model, RJsonUtil::parse(block));
}

bool RModelData::readRxmodelJson(RModelData& model, const RJsonValue& document)
{
    // Cleared before the checks, so a refused document leaves nothing of an earlier model behind.
    model.clear();
    const RJsonValue fileType = document.get(u"@fileType");
    if (fileType.type() != RJsonValue::String || fileType.toString() != kFileType)
        return false;
    if (document.get(u"@version").toInt() != kVersion)
        return false;
    // The three lists are the format's frame; a document without one of
    // them is not a model.
    const RJsonValue materialList = document.get(u"material");
    if (materialList.type() != RJsonValue::Array || !readMaterials(model, materialList))
        return false;
    const RJsonValue textureList = document.get(u"texture");
    if (textureList.type() != RJsonValue::Array || !readTextures(model, textureList))
        return false;
    const RJsonValue boneList = document.get(u"bone");
    // Bones are optional: a value that is not an array is passed over, where the other lists
    // refuse the document.
    if (boneList.type() == RJsonValue::Array && !readBones(model, boneList))
        return false;
    const RJsonValue nodeList = document.get(u"node");
    return nodeList.type() == RJsonValue::Array && readNodes(model, nodeList);
}
