/*
 * Checks how RModelData::readRxmodel turns a document into meshes, materials, textures and bones,
 * and which documents it must refuse. A test builds a Writer::Model, may damage it or the document
 * made from it, and passes it to read(), which encodes it as text or binary by the test parameter.
 * Both encodings share the same expectations, so a difference between the two paths shows as a
 * failure of one instance. The tests go from a complete model through defaults, limits and
 * repeated names to malformed input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/RTexture.h"
#include "engine/scene/RModelData.h"
#include "tools/model/RxmodelWriter.h"

namespace {

using Writer = RxmodelWriter;

// Every case reads the document once as rson text and once as binary rson,
// whose number arrays are packed.
class RxmodelReaderTest : public testing::TestWithParam<bool> {
protected:
    // The parameter picks just the encoding; the same reader entry point takes either block and
    // has to tell the two forms apart by itself.
    bool read(const RJsonValue& document, RModelData& model) const
    {
        return RModelData::readRxmodel(GetParam() ? Writer::binary(document) : Writer::text(document), model);
    }
    // Takes the description before it becomes a document. Tests that must break a key the
    // description cannot express use the other overload and edit the document instead.
    bool read(const Writer::Model& description, RModelData& model) const
    {
        return read(Writer::document(description), model);
    }

    // Three vertices need 9 position floats and allow indices 0 to 2. Other fields keep the
    // writer's defaults, so a test adds only what it is about.
    static Writer::Node triangle(const std::u16string& name)
    {
        Writer::Node node;
        node.name = name;
        node.vertexCount = 3;
        node.position = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        node.indices = {0, 1, 2};
        return node;
    }
    // A valid base for tests that change one thing: a failure after the change can then be put
    // down to the change.
    static Writer::Model oneTriangle()
    {
        Writer::Model model;
        model.materials.push_back({u"m", {}, {}, {}, {}, {}, {}});
        model.nodes.push_back(triangle(u"t"));
        return model;
    }
};

TEST_P(RxmodelReaderTest, ReadsEveryVertexArrayInSequence)
{
    const Writer::Model grid = Writer::grid(9, true);
    RModelData model;
    ASSERT_TRUE(read(grid, model));
    ASSERT_EQ(model.meshes.size(), 1u);
    const RModelData::Mesh& mesh = *model.meshes[0];
    const Writer::Node& node = grid.nodes[0];
    EXPECT_EQ(mesh.name, u"grid");
    EXPECT_TRUE(mesh.skinned);
    EXPECT_TRUE(mesh.hasNormals);
    EXPECT_EQ(mesh.colorSetCount, 1);
    EXPECT_EQ(mesh.texCoordSetCount, 1);
    EXPECT_EQ(mesh.influenceCount, 2);
    EXPECT_EQ(mesh.materialIndex, 0);
    EXPECT_EQ(mesh.alpha, 1.0f);
    ASSERT_EQ(mesh.positions.size(), 9u);
    // The writer's arrays are flat and the reader's are per vertex, so component k of vertex v is
    // at 3v + k for positions and normals, 4v + k for colours and 2v + k for texture coordinates.
    // For v = 2, k = 1 the position comes from element 7.
    for (size_t v = 0; v < 9; ++v) {
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(mesh.positions[v][k], node.position[3 * v + k]);
            EXPECT_EQ(mesh.normals[v][k], node.normal[3 * v + k]);
        }
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(mesh.colors[0][v][k], node.colorSets[0][4 * v + k]);
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(mesh.texCoords[0][v][k], node.texCoordSets[0][2 * v + k]);
        // The second influence is checked, as its data would be lost or misplaced if the reader
        // kept one set or mixed up the order of the sets.
        EXPECT_EQ(mesh.weights[1][v], node.weightSets[1][v]);
        EXPECT_EQ(mesh.boneIndices[1][v], 1u);
    }
    // The copy gives both sides the same element type so that the vectors can be compared.
    EXPECT_EQ(std::vector<int32_t>(mesh.indices.begin(), mesh.indices.end()), node.indices);
    ASSERT_EQ(model.bones.size(), 2u);
    EXPECT_EQ(model.bones[1]->name, u"tip");
    EXPECT_EQ(model.textures[0]->name, u"grid.png");
    EXPECT_EQ(model.materials[0]->textureCount, 1);
}

TEST_P(RxmodelReaderTest, OnlyVersion100OfTheModelTypeReads)
{
    // The neighbours on both sides of 100 must fail, and 100 itself must read, so the failures
    // come from the version and not from the triangle.
    for (const int32_t version : {99, 101, 100}) {
        Writer::Model description = oneTriangle();
        description.version = version;
        RModelData model;
        EXPECT_EQ(read(description, model), version == 100) << version;
    }
    // Here the version stays right and only the type string changes, which shows that it is
    // checked on its own.
    RJsonValue document = Writer::document(oneTriangle());
    document.set(u"@fileType", RJsonValue(u"qxlib/exchange-3d-scene"));
    RModelData model;
    EXPECT_FALSE(read(document, model));
    const char garbage[] = "{ \"@fileType\": ";
    // The size leaves out the terminating zero, so the block ends straight after the colon. These
    // bytes bypass the encoding parameter and are the same in both runs.
    EXPECT_FALSE(RModelData::readRxmodel(new RMemBlock_unsafe(garbage, sizeof garbage - 1), model));
}

TEST_P(RxmodelReaderTest, MissingKeysTakeTheReadersDefaults)
{
    Writer::Model description;
    description.materials.push_back({u"first", {}, {}, {}, {}, {}, {}});
    description.materials.push_back({u"second", {}, {}, {}, {}, {}, {}});
    // An empty name is replaced by a fixed prefix and the material's index, here 2, and the lookup
    // table must hold the replaced name too.
    description.materials.push_back({u"", {}, {}, {1.0f, 0.0f, 0.0f}, {}, {}, {}});
    // Short colours are filled from the defaults: specular 0.5, 0.5, 0.5 gets w = 0, while the
    // diffuse 1, 0, 0 of the entry above gets w = 1. The emissive list has five numbers, and the 9
    // must not reach the result.
    description.materials.push_back({u"full", {0}, {0.1f, 0.2f, 0.3f, 0.4f}, {}, {0.5f, 0.5f, 0.5f}, {0, 0, 0, 0, 9},
                                     2.5f});
    Writer::Node plain = triangle(u"plain");
    Writer::Node set = triangle(u"set");
    set.materialId = 3;
    set.alpha = 0.25f;
    set.blendMode = u"ADD";
    description.nodes = {plain, set};
    RModelData model;
    ASSERT_TRUE(read(description, model));

    EXPECT_EQ(model.materials[2]->name, u"qx_def_matreial_2");
    EXPECT_EQ(model.materialNames.at(u"qx_def_matreial_2"), 2);
    const RModelData::Material& bare = *model.materials[0];
    EXPECT_EQ(bare.ambient, RVector4(0, 0, 0, 1));
    EXPECT_EQ(bare.diffuse, RVector4(0, 0, 0, 1));
    EXPECT_EQ(bare.specular, RVector4(0, 0, 0, 0));
    EXPECT_EQ(bare.emissive, RVector4(0, 0, 0, 0));
    EXPECT_EQ(bare.textureCount, 0);
    EXPECT_EQ(model.materials[2]->diffuse, RVector4(1, 0, 0, 1));
    const RModelData::Material& full = *model.materials[3];
    EXPECT_EQ(full.ambient, RVector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(full.specular, RVector4(0.5f, 0.5f, 0.5f, 0.0f));
    EXPECT_EQ(full.emissive, RVector4(0, 0, 0, 0));
    EXPECT_EQ(full.shininess, 2.5f);

    const RModelData::Mesh& a = *model.meshes[0];
    // A node that sets no alpha reads as 0, not 1; a model that is to be visible has to state its
    // alpha.
    EXPECT_EQ(a.alpha, 0.0f);
    EXPECT_EQ(a.blendMode, 0);
    EXPECT_EQ(a.materialIndex, 0);
    EXPECT_FALSE(a.hasNormals);
    EXPECT_FALSE(a.skinned);
    const RModelData::Mesh& b = *model.meshes[1];
    EXPECT_EQ(b.alpha, 0.25f);
    // The blend mode is a string in the file and a number in the mesh: "ADD" becomes 2, and a node
    // that sets none gets 0.
    EXPECT_EQ(b.blendMode, 2);
    EXPECT_EQ(b.materialIndex, 3);
    EXPECT_TRUE(model.bones.empty());
}

TEST_P(RxmodelReaderTest, SetsAreCappedAndWeightsNeedBoneIds)
{
    Writer::Model description;
    Writer::Node unskinned = triangle(u"weightsOnly");
    // Weights without any bone-index set do not fail the read. The mesh loads as unskinned, with
    // no influences and its weights left out.
    unskinned.weightSets = {{1, 1, 1}, {0, 0, 0}};
    Writer::Node colours = triangle(u"colours");
    // Set s is filled with the value s, so a 7 in slot 7 shows that the first eight sets are kept
    // in order. Each colour set has 3 x 4 = 12 floats and each texture set 3 x 2 = 6; the sets
    // past the eighth are dropped without failing the read.
    for (int s = 0; s < 10; ++s)
        colours.colorSets.push_back(std::vector<float>(12, float(s)));
    for (int s = 0; s < 9; ++s)
        colours.texCoordSets.push_back(std::vector<float>(6, float(s)));
    description.nodes = {unskinned, colours};
    RModelData model;
    ASSERT_TRUE(read(description, model));
    EXPECT_FALSE(model.meshes[0]->skinned);
    EXPECT_EQ(model.meshes[0]->influenceCount, 0);
    EXPECT_TRUE(model.meshes[0]->weights[0].empty());
    const RModelData::Mesh& c = *model.meshes[1];
    EXPECT_EQ(c.colorSetCount, 8);
    EXPECT_EQ(c.texCoordSetCount, 8);
    EXPECT_EQ(c.colors[7][2][0], 7.0f);
    EXPECT_EQ(c.texCoords[7][2][1], 7.0f);
}

TEST_P(RxmodelReaderTest, RepeatedNamesShareRecords)
{
    Writer::Model description = oneTriangle();
    description.materials.push_back({u"m", {2}, {}, {0.5f, 0.5f, 0.5f, 0.5f}, {}, {}, {}});
    // The two a.png entries share record 0 and b.png gets record 1. The material still stores the
    // id 2 from the file, so a texture id is a position in the file's list, not an index into the
    // merged records.
    description.texturePaths = {u"a.png", u"a.png", u"b.png"};
    Writer::Bone bone{u"hip", {2, 0, 0, 1, 0, 4, 0, 2, 0, 0, 8, 3, 0, 0, 0, 1}};
    description.bones = {bone, bone};
    RModelData model;
    ASSERT_TRUE(read(description, model));
    ASSERT_EQ(model.textures.size(), 2u);
    EXPECT_EQ(model.textureNames.at(u"b.png"), 1);
    ASSERT_EQ(model.materials.size(), 1u);
    // The later entry of a name overwrites the record.
    EXPECT_EQ(model.materials[0]->textureIds[0], 2);
    EXPECT_EQ(model.materials[0]->diffuse.w, 0.5f);
    ASSERT_EQ(model.bones.size(), 1u);
    const RModelData::Bone& hip = *model.bones[0];
    EXPECT_EQ(hip.bindMatrix.m[3], 1.0f);
    EXPECT_EQ(hip.bindMatrix.m[11], 3.0f);
    // The matrix scales by 2, 4 and 8 and has its translation 1, 2, 3 in elements 3, 7 and 11. The
    // inverse therefore has 1/2 in element 0, -1/2 in element 3 and -2/4 = -0.5 in element 7.
    EXPECT_FLOAT_EQ(hip.inverseBindMatrix.m[0], 0.5f);
    EXPECT_FLOAT_EQ(hip.inverseBindMatrix.m[3], -0.5f);
    EXPECT_FLOAT_EQ(hip.inverseBindMatrix.m[7], -0.5f);
}

TEST_P(RxmodelReaderTest, RequiredValuesAndTheFormatsFrameAreChecked)
{
    // One edit to a document that otherwise reads; after it the read must fail.
    struct Case {
        const char* what;
        std::function<void(RJsonValue&)> change;
    };
    // The lambdas capture this value by reference, so it has to outlive the cases.
    const RJsonValue null;
    // Wrong types count as well as nulls: a name that is false, a node info that is a number and a
    // texture list that is a string must all fail.
    const Case cases[] = {
        {"material name", [&](RJsonValue& d) { d.get(u"material").at(0).set(u"name", null); }},
        {"material name false", [&](RJsonValue& d) { d.get(u"material").at(0).set(u"name", RJsonValue(false)); }},
        {"texture path", [&](RJsonValue& d) { d.get(u"texture").at(0).set(u"filePath", null); }},
        {"bone name", [&](RJsonValue& d) { d.get(u"bone").at(0).set(u"boneName", null); }},
        {"bone not a table",
         [&](RJsonValue& d) {
             // The list itself is valid here, but its entry is a number where a table is needed.
             RJsonValue bones;
             bones.setArray();
             bones.push(RJsonValue(int32_t(1)));
             d.set(u"bone", bones);
         }},
        {"node info", [&](RJsonValue& d) { d.get(u"node").at(0).set(u"info", RJsonValue(int32_t(3))); }},
        {"node name", [&](RJsonValue& d) { d.get(u"node").at(0).get(u"info").set(u"name", null); }},
        {"material list", [&](RJsonValue& d) { d.set(u"material", null); }},
        {"texture list", [&](RJsonValue& d) { d.set(u"texture", RJsonValue(u"a.png")); }},
        {"node list", [&](RJsonValue& d) { d.set(u"node", null); }},
    };
    // There is one material, texture, bone and node, so each at(0) in the cases finds an entry to
    // change.
    Writer::Model description = oneTriangle();
    description.texturePaths = {u"a.png"};
    description.bones = {{u"hip", {}}};
    {
        // The unchanged description must read first, or the failures below would prove nothing. It
        // also shows that a bone without matrix values is accepted.
        RModelData model;
        ASSERT_TRUE(read(description, model));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is built anew for each case so that the edits do not add up.
        RJsonValue document = Writer::document(description);
        c.change(document);
        RModelData model;
        EXPECT_FALSE(read(document, model));
    }
}

TEST_P(RxmodelReaderTest, MalformedVertexDataFailsWithoutReadingPastAnArray)
{
    struct Case {
        const char* what;
        std::function<void(Writer::Node&)> change;
        bool reads;
    };
    // An array may be longer than the vertex count needs but not shorter: for 3 vertices, 8
    // position floats fail and 10 read. Indices must lie in 0 to vertexCount - 1, so 3 is the
    // first one refused.
    const Case cases[] = {
        {"index equal to the vertex count", [](Writer::Node& n) { n.indices = {0, 1, 3}; }, false},
        {"negative index", [](Writer::Node& n) { n.indices = {0, 1, -1}; }, false},
        {"index without positions", [](Writer::Node& n) { n.position.clear(); }, false},
        {"short position array", [](Writer::Node& n) { n.position.pop_back(); }, false},
        {"long position array", [](Writer::Node& n) { n.position.push_back(5); }, true},
        {"short normal array", [](Writer::Node& n) { n.normal = {0, 0, 1, 0, 0, 1}; }, false},
        {"short colour set", [](Writer::Node& n) { n.colorSets = {std::vector<float>(12), std::vector<float>(11)}; },
         false},
        {"short texture set", [](Writer::Node& n) { n.texCoordSets = {std::vector<float>(5)}; }, false},
        {"short weight set",
         [](Writer::Node& n) {
             // The bone indices are complete here, so the two weights for three vertices are the
             // sole fault.
             n.weightSets = {{1, 1}};
             n.boneIdSets = {{0, 0, 0}};
         },
         false},
        {"short bone-index set",
         [](Writer::Node& n) {
             n.weightSets = {{1, 1, 1}};
             n.boneIdSets = {{0, 0}};
         },
         false},
        {"fewer bone-index sets than weight sets",
         [](Writer::Node& n) {
             // Once bone indices are present, each weight set needs its own. This differs from
             // weights with no bone indices at all, which read as an unskinned mesh.
             n.weightSets = {{1, 1, 1}, {0, 0, 0}};
             n.boneIdSets = {{0, 0, 0}};
         },
         false},
        {"more bone-index sets than weight sets",
         [](Writer::Node& n) {
             // The surplus bone-index set has no weights to go with it and does not fail the read.
             n.weightSets = {{1, 1, 1}};
             n.boneIdSets = {{0, 0, 0}, {1, 1, 1}};
         },
         true},
        {"negative vertex count", [](Writer::Node& n) { n.vertexCount = -1; }, false},
        {"vertex count 70,000", [](Writer::Node& n) { n.vertexCount = 70000; }, false},
        {"vertex count 0", [](Writer::Node& n) { n.vertexCount = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer::Model description = oneTriangle();
        // The change is made before encoding, so the malformed node passes through the text and
        // the binary form alike.
        c.change(description.nodes[0]);
        RModelData model;
        EXPECT_EQ(read(description, model), c.reads);
    }
}

TEST_P(RxmodelReaderTest, TextureIdsPastEightAreDropped)
{
    Writer::Model description = oneTriangle();
    // Nine ids for eight slots: 0 to 7 stay in order and 8 is dropped. The description has no
    // texture paths, so reading does not need the ids to refer to a texture.
    description.materials[0].textureIds = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    RModelData model;
    ASSERT_TRUE(read(description, model));
    EXPECT_EQ(model.materials[0]->textureCount, 8);
    EXPECT_EQ(model.materials[0]->textureIds[7], 7);
}

// Bool() runs each test twice, and the name generator makes the failing encoding visible in the
// test name.
INSTANTIATE_TEST_SUITE_P(TextAndBinary, RxmodelReaderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

}
