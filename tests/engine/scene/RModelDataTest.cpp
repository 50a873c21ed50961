/*
 * Checks the parts of RModelData that work on plain records: choosing a shader id, adding records
 * by name, merging meshes by material, dropping unused vertices and cutting polygons into
 * triangles. Meshes are built by numberedMesh, which writes a vertex's number into its data, and
 * xs reads the numbers back. A test can so tell where a vertex went after an operation and whether
 * its other data moved with it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RModelData.h"

namespace {

using Mesh = RModelData::Mesh;

// A mesh of n vertices whose x coordinate is its number, with a full set of
// per-vertex data, and the given triangles.
std::unique_ptr<Mesh> numberedMesh(const std::u16string& name, size_t n, std::vector<uint16_t> indices)
{
    auto mesh = std::make_unique<Mesh>(name);
    mesh->hasNormals = true;
    mesh->colorSetCount = 1;
    mesh->texCoordSetCount = 1;
    mesh->influenceCount = 1;
    mesh->skinned = true;
    // The weight and the bone index also carry the vertex number. They serve as markers, so the
    // weights don't add up to 1.
    for (size_t v = 0; v < n; ++v) {
        const float x = float(v);
        mesh->positions.push_back({x, 0.0f, 0.0f});
        mesh->normals.push_back({0.0f, x, 0.0f});
        mesh->colors[0].push_back({x, x, x, 1.0f});
        mesh->texCoords[0].push_back({x, 0.5f});
        mesh->weights[0].push_back(x);
        mesh->boneIndices[0].push_back(uint16_t(v));
    }
    // The indices are taken as given, so a test can pass one that lies past the vertices.
    mesh->indices = std::move(indices);
    return mesh;
}

// Lists the source numbers of the vertices a mesh now holds, in their present order.
std::vector<float> xs(const Mesh& mesh)
{
    std::vector<float> out;
    for (const auto& p : mesh.positions)
        out.push_back(p[0]);
    return out;
}

TEST(RModelDataTest, ShaderIdsResolveAgainstBonesAndNormals)
{
    struct Case {
        int32_t requested;
        bool skinned, normals;
        int32_t resolved;
    };
    // An id of 0 is chosen from the two flags: 2 plain, 4 with normals, 7 skinned, 8 with both. 34
    // becomes 8 on a skinned mesh and falls back to 2 when there are neither bones nor normals. 19
    // is kept as requested.
    const Case cases[] = {
        {0, false, false, 2}, {0, false, true, 4}, {0, true, false, 7}, {0, true, true, 8},
        {34, true, false, 8}, {34, true, true, 8}, {34, false, true, 34}, {34, false, false, 2},
        {19, true, true, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << " skinned " << c.skinned << " normals " << c.normals);
        // The mesh has no vertices, so the answer comes from the flags and not from the vertex
        // data.
        Mesh mesh(u"m");
        mesh.skinned = c.skinned;
        mesh.hasNormals = c.normals;
        EXPECT_EQ(RModelData::resolveShaderId(mesh, c.requested), c.resolved);
    }
}

TEST(RModelDataTest, RecordsAreFoundByNameExceptMeshesWhichAlwaysAppend)
{
    RModelData model;
    EXPECT_EQ(model.addMaterial(u"stone"), 0);
    EXPECT_EQ(model.addMaterial(u"wood"), 1);
    EXPECT_EQ(model.addMaterial(u"stone"), 0);
    EXPECT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.addBone(u"hip"), 0);
    EXPECT_EQ(model.addBone(u"hip"), 0);

    EXPECT_EQ(model.addMesh(u"body"), 0);
    EXPECT_EQ(model.addMesh(u"body"), 1);
    EXPECT_EQ(model.meshes.size(), 2u);
    // For a repeated mesh name the map points at the latest mesh; the earlier one can still be
    // reached by index.
    EXPECT_EQ(model.meshNames.at(u"body"), 1);
    EXPECT_EQ(model.getMesh(1), model.meshes[1].get());
    // Both ends are checked: -1 is also the material index a new mesh starts with, so a lookup may
    // well be asked for it.
    EXPECT_EQ(model.getMesh(-1), nullptr);
    EXPECT_EQ(model.getMesh(2), nullptr);
    EXPECT_EQ(model.getMesh(0)->materialIndex, -1);
    EXPECT_EQ(model.getMesh(0)->alpha, 1.0f);

    // The texture reference of a repeated name is dropped.
    rs_ptr<RTexture> first = new RTexture();
    rs_ptr<RTexture> second = new RTexture();
    EXPECT_EQ(model.addTexture(u"a.png", first), 0);
    EXPECT_EQ(model.addTexture(u"a.png", second), 0);
    EXPECT_EQ(model.textures[0]->texture.get(), first.get());
    EXPECT_EQ(model.textures[0]->filter, 1);
    EXPECT_EQ(model.textures[0]->wrap, 0);
    // Drops the test's own references, so that after clear() nothing here keeps the textures in
    // use when the idle ones are released.
    first = second = nullptr;

    // Names order by their code units: U+00E9 after every ASCII letter.
    model.addMaterial(u"\u00e9cran");
    EXPECT_EQ(model.materialNames.rbegin()->first, u"\u00e9cran");

    model.clear();
    EXPECT_TRUE(model.meshes.empty());
    // The name maps have to be emptied with the records. A name left behind would make a later add
    // return an index to a record that is gone.
    EXPECT_TRUE(model.materialNames.empty());
    EXPECT_TRUE(model.textures.empty());
    EXPECT_TRUE(model.boneNames.empty());
    RKeepAliveList::releaseIdleAll();
}

TEST(RModelDataTest, MergeAppendsMeshesOfOneMaterialInMaterialOrder)
{
    RModelData model;
    const std::u16string names[] = {u"a", u"b", u"c"};
    // Mesh b has the lowest material and moves to the front; a and c share material 1 and become
    // one mesh.
    const int32_t materialOf[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        model.meshes.push_back(numberedMesh(names[i], 3, {0, 1, 2}));
        model.meshes.back()->materialIndex = materialOf[i];
        model.meshes.back()->alpha = 0.5f + 0.1f * float(i);
        // The meshes are pushed directly and not through addMesh, so the name map has to be filled
        // by hand.
        model.meshNames[names[i]] = i;
    }
    model.mergeMeshesByMaterial();
    ASSERT_EQ(model.meshes.size(), 2u);
    EXPECT_EQ(model.meshes[0]->name, u"b");
    EXPECT_EQ(model.meshes[0]->materialIndex, 0);
    const Mesh& ac = *model.meshes[1];
    EXPECT_EQ(ac.name, u"a");
    EXPECT_EQ(ac.materialIndex, 1);
    // The alphas are 0.5, 0.6 and 0.7. The merged mesh keeps the name and alpha of its first part.
    EXPECT_FLOAT_EQ(ac.alpha, 0.5f);
    // The second part's indices are raised by the 3 vertices already there: 0, 1, 2 become 3, 4,
    // 5.
    EXPECT_EQ(ac.indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(xs(ac), (std::vector<float>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(ac.normals.size(), 6u);
    EXPECT_EQ(ac.colors[0].size(), 6u);
    EXPECT_EQ(ac.texCoords[0].size(), 6u);
    EXPECT_EQ(ac.weights[0].size(), 6u);
    // Bone indices name bones and not vertices, so they are appended without an offset.
    EXPECT_EQ(ac.boneIndices[0], (std::vector<uint16_t>{0, 1, 2, 0, 1, 2}));
    // The map is rebuilt with the new positions, and the name of the absorbed mesh c is gone.
    EXPECT_EQ(model.meshNames, (std::map<std::u16string, int32_t>{{u"b", 0}, {u"a", 1}}));
}

TEST(RModelDataTest, MergeKeepsMeshesApartWhenLayoutsDifferOrIndicesWouldWrap)
{
    struct Case {
        const char* what;
        size_t secondVertices;
        void (*change)(Mesh&);
    };
    // Each of the first five rows changes one layout property of the second mesh; the last leaves
    // the layout alone and relies on size.
    const Case cases[] = {
        {"normals", 3, [](Mesh& m) { m.hasNormals = false; }},
        {"colour sets", 3, [](Mesh& m) { m.colorSetCount = 2; }},
        {"texture sets", 3, [](Mesh& m) { m.texCoordSetCount = 0; }},
        {"influences", 3, [](Mesh& m) { m.influenceCount = 2; }},
        {"skinning", 3, [](Mesh& m) { m.skinned = false; }},
        // 40,000 + 30,000 vertices are more than 16-bit indices address.
        {"vertex count", 30000, [](Mesh&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RModelData model;
        model.meshes.push_back(numberedMesh(u"a", c.secondVertices == 3 ? 3 : 40000, {0, 1, 2}));
        model.meshes.push_back(numberedMesh(u"b", c.secondVertices, {0, 1, 2}));
        c.change(*model.meshes[1]);
        // With the same material on both, the material can't be what keeps the meshes apart.
        model.meshes[0]->materialIndex = model.meshes[1]->materialIndex = 0;
        const size_t before = model.meshes[0]->positions.size();
        // A refused append must leave the target as it was, since the merge then goes on to use
        // both meshes.
        EXPECT_FALSE(RModelData::appendMesh(*model.meshes[0], *model.meshes[1]));
        EXPECT_EQ(model.meshes[0]->positions.size(), before);
        EXPECT_EQ(model.meshes[0]->indices.size(), 3u);
        model.mergeMeshesByMaterial();
        EXPECT_EQ(model.meshes.size(), 2u);
    }
    // Exactly 65,536 vertices still fit.
    auto a = numberedMesh(u"a", 40000, {0, 1, 2});
    // 40,000 + 25,536 is 65,536 vertices. The last index, 25535, becomes 65535, the largest a
    // 16-bit index can hold.
    auto b = numberedMesh(u"b", 25536, {0, 1, 25535});
    ASSERT_TRUE(RModelData::appendMesh(*a, *b));
    EXPECT_EQ(a->indices.back(), 65535u);
}

TEST(RModelDataTest, RemoveUnusedVerticesKeepsTheUsedOnesInOrder)
{
    // Vertices 2 and 5 are used. They keep their order and become 0 and 1, so the indices 5, 2, 5
    // turn into 1, 0, 1.
    auto mesh = numberedMesh(u"m", 6, {5, 2, 5});
    mesh->removeUnusedVertices();
    EXPECT_EQ(mesh->indices, (std::vector<uint16_t>{1, 0, 1}));
    EXPECT_EQ(xs(*mesh), (std::vector<float>{2, 5}));
    EXPECT_EQ(mesh->normals.size(), 2u);
    EXPECT_EQ(mesh->colors[0].size(), 2u);
    EXPECT_EQ(mesh->texCoords[0].size(), 2u);
    EXPECT_EQ(mesh->weights[0], (std::vector<float>{2, 5}));
    EXPECT_EQ(mesh->boneIndices[0], (std::vector<uint16_t>{2, 5}));

    // A short vector leaves zeros; an index past the vertices (which the
    // readers refuse) still stays inside the table.
    auto broken = numberedMesh(u"m", 6, {2, 9});
    broken->normals.resize(3);
    broken->removeUnusedVertices();
    EXPECT_EQ(broken->indices, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(xs(*broken), (std::vector<float>{2, 0}));
    EXPECT_EQ(broken->normals[1], (RModelData::Float3{0, 0, 0}));
}

TEST(RModelDataTest, FansTriangulateFromTheFirstVertex)
{
    struct Case {
        std::vector<uint32_t> polygon;
        bool flip;
        std::vector<uint16_t> indices;
    };
    // A polygon of n vertices gives n - 2 triangles that share its first vertex; flip swaps the
    // other two corners and so turns the winding. In the third row just the low 16 bits count:
    // 0x1000A is 10 and 0xFFFF000B is 11. Fewer than three vertices give no triangle.
    const Case cases[] = {
        {{10, 11, 12, 13}, false, {10, 11, 12, 10, 12, 13}},
        {{10, 11, 12, 13}, true, {10, 12, 11, 10, 13, 12}},
        {{0x1000A, 0xFFFF000B, 12}, false, {10, 11, 12}},
        {{10, 11}, false, {}},
        {{}, true, {}},
    };
    for (const Case& c : cases) {
        Mesh fromList(u"m");
        fromList.addFanFromList(c.polygon, c.flip);
        EXPECT_EQ(fromList.indices, c.indices);
        // Converting to 16 bits keeps the low half of each value, so both functions must produce
        // the same triangles.
        std::vector<uint16_t> low(c.polygon.begin(), c.polygon.end());
        Mesh direct(u"m");
        // For the empty polygon the count is 0 and the pointer may be null, so it must not be
        // read.
        direct.addFan(low.data(), int32_t(low.size()), c.flip);
        EXPECT_EQ(direct.indices, c.indices);
    }
}

}
