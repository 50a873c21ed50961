/*
 * Turns a Model into an rxmodel value tree and hands finished trees to the rson text and binary
 * writers. document builds the root and calls materialTable and nodeTable for the entries, which
 * in turn use the public realArray and intArray for their numbers. Optional values and empty
 * arrays are dropped on the way, so an absent key and an empty vector mean the same to a caller.
 * grid makes a ready Model as input for document.
 */
#include "tools/model/RxmodelWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/RTextEncoding.h"
#include "engine/data/RJsonWriter.h"
#include "tools/rson/JsonTrees.h"
#include "tools/rson/RRsonWriter.h"

namespace {

RJsonValue stringValue(const std::u16string& s)
{
    return RJsonValue(std::u16string_view(s));
}

// The test for emptiness sits here and not in realArray, which gives an empty array for an empty
// vector.
void setIfAny(RJsonValue& t, std::u16string_view key, const std::vector<float>& values)
{
    if (!values.empty())
        t.set(key, RxmodelWriter::realArray(values));
}

// Only the outer list decides whether the key is written. An empty set inside it still becomes an
// empty array, so the sets after it keep their index. The caller passes realArray or intArray as
// make, to suit the element type.
template <typename T, typename Make>
void setSets(RJsonValue& t, std::u16string_view key, const std::vector<std::vector<T>>& sets, Make make)
{
    if (sets.empty())
        return;
    RJsonValue list = jsonArray();
    for (const std::vector<T>& set : sets)
        list.push(make(set));
    t.set(key, list);
}

RJsonValue materialTable(const RxmodelWriter::Material& m)
{
    RJsonValue t = jsonTable();
    t.set(u"name", stringValue(m.name));
    if (!m.textureIds.empty())
        t.set(u"textureId", RxmodelWriter::intArray(m.textureIds));
    setIfAny(t, u"ambient", m.ambient);
    setIfAny(t, u"diffuse", m.diffuse);
    setIfAny(t, u"specular", m.specular);
    setIfAny(t, u"emissive", m.emissive);
    // This tests whether a value is present, not whether it is non-zero, so a shininess of 0 is
    // still written.
    if (m.shininess)
        t.set(u"shininess", RJsonValue(*m.shininess));
    return t;
}

// Single values go into the nested "info" table and the arrays stand beside it. vertexCount is
// written as given and is not compared with the array lengths, so a caller can build a node whose
// count and data disagree.
RJsonValue nodeTable(const RxmodelWriter::Node& n)
{
    RJsonValue info = jsonTable();
    info.set(u"name", stringValue(n.name));
    info.set(u"vertexCount", RJsonValue(n.vertexCount));
    if (n.materialId)
        info.set(u"materialId", RJsonValue(*n.materialId));
    if (n.alpha)
        info.set(u"alpha", RJsonValue(*n.alpha));
    if (n.blendMode)
        info.set(u"blendMode", stringValue(*n.blendMode));
    RJsonValue t = jsonTable();
    t.set(u"info", info);
    setIfAny(t, u"position", n.position);
    setIfAny(t, u"normal", n.normal);
    setSets(t, u"colorSet", n.colorSets, RxmodelWriter::realArray);
    setSets(t, u"texCoordSet", n.texCoordSets, RxmodelWriter::realArray);
    setSets(t, u"weightSet", n.weightSets, RxmodelWriter::realArray);
    setSets(t, u"boneIdSet", n.boneIdSets, RxmodelWriter::intArray);
    if (!n.indices.empty())
        t.set(u"index", RxmodelWriter::intArray(n.indices));
    return t;
}

}

RJsonValue RxmodelWriter::realArray(const std::vector<float>& values)
{
    RJsonValue a = jsonArray();
    for (const float v : values)
        a.push(RJsonValue(v));
    return a;
}

RJsonValue RxmodelWriter::intArray(const std::vector<int32_t>& values)
{
    RJsonValue a = jsonArray();
    for (const int32_t v : values)
        a.push(RJsonValue(v));
    return a;
}

RJsonValue RxmodelWriter::document(const Model& model)
{
    RJsonValue root = jsonTable();
    root.set(u"@fileType", RJsonValue(u"qxlib/exchange-3d-model"));
    root.set(u"@version", RJsonValue(model.version));
    // The material, texture and node arrays are written even when they are empty; only "bone"
    // disappears with its last entry.
    RJsonValue materials = jsonArray();
    for (const Material& m : model.materials)
        materials.push(materialTable(m));
    root.set(u"material", materials);
    RJsonValue textures = jsonArray();
    for (const std::u16string& path : model.texturePaths) {
        RJsonValue t = jsonTable();
        t.set(u"filePath", stringValue(path));
        textures.push(t);
    }
    root.set(u"texture", textures);
    if (!model.bones.empty()) {
        RJsonValue bones = jsonArray();
        for (const Bone& b : model.bones) {
            RJsonValue t = jsonTable();
            t.set(u"boneName", stringValue(b.name));
            setIfAny(t, u"matBase", b.matBase);
            bones.push(t);
        }
        root.set(u"bone", bones);
    }
    RJsonValue nodes = jsonArray();
    for (const Node& n : model.nodes)
        nodes.push(nodeTable(n));
    root.set(u"node", nodes);
    return root;
}

rs_ptr<RMemBlock> RxmodelWriter::text(const RJsonValue& document)
{
    return RJsonWriter::writeFile(document, RTextEncoding::UTF8, true, u"\n", std::nullopt, false, false);
}

rs_ptr<RMemBlock> RxmodelWriter::binary(const RJsonValue& document)
{
    return RRsonWriter::writeBlock(document);
}

RxmodelWriter::Model RxmodelWriter::grid(int32_t vertexCount, bool skinned)
{
    // The count is rounded up to a full square: 10 gives a side of 4 and so 16 vertices. Anything
    // below 4 is raised to 4, which keeps cells at 1 or more and the divisions by it valid.
    const int32_t side = std::max(2, static_cast<int32_t>(std::ceil(std::sqrt(double(std::max(vertexCount, 4))))));
    const int32_t cells = side - 1;
    Node node;
    node.name = u"grid";
    node.vertexCount = side * side;
    node.materialId = 0;
    node.alpha = 1.0f;
    node.colorSets.resize(1);
    node.texCoordSets.resize(1);
    // Each influence is a set of its own with one entry per vertex, so two influences need two
    // weight sets and two bone id sets.
    if (skinned) {
        node.weightSets.resize(2);
        node.boneIdSets.resize(2);
    }
    for (int32_t i = 0; i < side; ++i) {
        for (int32_t j = 0; j < side; ++j) {
            // Dividing by cells and not by side makes the last column reach exactly 1. With a side
            // of 3, u runs 0, 0.5, 1 and x runs -1, 0, 1.
            const float u = float(j) / float(cells);
            const float v = float(i) / float(cells);
            node.position.insert(node.position.end(), {2.0f * u - 1.0f, 2.0f * v - 1.0f, 0.0f});
            node.normal.insert(node.normal.end(), {0.0f, 0.0f, 1.0f});
            node.colorSets[0].insert(node.colorSets[0].end(), {u, v, 0.5f, 1.0f});
            node.texCoordSets[0].insert(node.texCoordSets[0].end(), {u, v});
            if (skinned) {
                // The two weights add up to one: the left edge follows bone 0 alone, the right
                // edge bone 1 alone, and the columns between blend them.
                node.weightSets[0].push_back(1.0f - u);
                node.weightSets[1].push_back(u);
                node.boneIdSets[0].push_back(0);
                node.boneIdSets[1].push_back(1);
            }
        }
    }
    for (int32_t i = 0; i < cells; ++i) {
        for (int32_t j = 0; j < cells; ++j) {
            // Vertices are stored row by row, so b is the vertex one row further on. With a side
            // of 3, the cell i = 1, j = 0 has a = 3 and b = 6 and gives the triangles 3, 4, 7 and
            // 3, 7, 6. Both run counter-clockwise seen from +z, the side the normals point to.
            const int32_t a = i * side + j;
            const int32_t b = a + side;
            node.indices.insert(node.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    Model model;
    Material material;
    material.name = u"gridMaterial";
    material.textureIds = {0};
    material.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    model.materials.push_back(material);
    model.texturePaths.push_back(u"grid.png");
    if (skinned) {
        const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        model.bones.push_back({u"root", identity});
        model.bones.push_back({u"tip", identity});
    }
    // The arrays move into the model, so node must not be read after this.
    model.nodes.push_back(std::move(node));
    return model;
}
