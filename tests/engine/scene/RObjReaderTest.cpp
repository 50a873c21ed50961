/*
 * Feeds short OBJ and MTL texts to RObjReader and checks the meshes and materials it builds in
 * target. Most tests go through Read, which parses in its constructor, so the checks start from
 * finished meshes. The order of calls matters where a library is involved: readObj fills the
 * meshes and returns the library's path, then readMtl on the same reader links those meshes to
 * materials and merges them. The last test takes the same route with texts loaded through RFile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fs/RFile.h"
#include "engine/scene/RObjReader.h"
#include "tests/engine/fs/FsTestRoot.h"

namespace {

using Mesh = RModelData::Mesh;

// Flag bit 0 keeps v as written.
constexpr uint32_t kAsWritten = 1;

// Keeps the reader alive for the references mesh() hands out. Several tests pass a temporary
// string, which is gone once the constructor ends, so the checks read what the reader holds and
// not the text.
struct Read {
    RObjReader reader;
    std::u16string library;
    Read(const std::string& obj, uint32_t flags = kAsWritten, const std::u16string& path = u"/models/a.obj")
    {
        library = reader.readObj(obj.data(), obj.size(), path, flags);
    }
    const Mesh& mesh(size_t i = 0) const { return *reader.target->meshes.at(i); }
    size_t meshCount() const { return reader.target->meshes.size(); }
};

// Three vertices, then the lines.
std::string withTriangle(const std::string& lines)
{
    // The added lines can use corners 1 to 3. A vertex put in front of the result takes number 1
    // and moves these three to 2, 3 and 4, as the quad cases do.
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + lines;
}

TEST(RObjReaderTest, NumbersReadAsTheLineGivesThem)
{
    struct Case {
        const char* line;
        RModelData::Float3 position;
    };
    const Case cases[] = {
        {"v 1 2", {1, 2, 0}},
        {"v 1 2 3 4", {1, 2, 3}},
        {"v .5 1e3 -2", {5, 1000, -2}},
        {"v -1.5E-1 +2 3", {-0.15f, 2, 3}},
        // A word in place of a number leaves 0, not what the buffer held.
        {"v 1 x 3", {1, 0, 3}},
        {"v 1 2 # comment\r", {1, 2, 0}},
        {"v\t7\t8\t9", {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The case's line comes first, so it is vertex 1 and ends up in positions[0]; the two
        // vertices after it make the face valid.
        const Read r(std::string(c.line) + "\nv 0 0 0\nv 0 0 0\nf 1 2 3\n");
        ASSERT_EQ(r.mesh().positions.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(r.mesh().positions[0][size_t(k)], c.position[size_t(k)]) << k;
    }
}

// Faces are cut into a fan around their first corner, so a quad gives 0 1 2 and 0 2 3; flag 8
// swaps the last two indices of a triangle. A corner whose index lies past its list ends the face:
// "f 1 2 4 3" with three vertices keeps two corners, whose vertices stay in the mesh without a
// triangle.
TEST(RObjReaderTest, FacesTakeUpToThirtyTwoCornersOfEachForm)
{
    std::string forty = "f";
    // The corners cycle through 1, 2, 3, so each index is valid and the corner limit alone cuts
    // the face.
    for (int i = 0; i < 40; ++i)
        forty += " " + std::to_string(i % 3 + 1);
    struct Case {
        const char* what;
        std::string text;
        uint32_t flags;
        std::vector<uint16_t> indices;
        size_t vertices;
        bool normals;
        int32_t texCoordSets;
    };
    const std::string uv = "vt 0 0\nvt 1 0.25\nvn 0 0 1\n";
    const Case cases[] = {
        {"quad", "v 0 1 0\n" + withTriangle("f 1 2 3 4\n"), kAsWritten, {0, 1, 2, 0, 2, 3}, 4, false, 0},
        {"reversed quad", "v 0 1 0\n" + withTriangle("f 1 2 3 4\n"), kAsWritten | 8, {0, 2, 1, 0, 3, 2}, 4, false, 0},
        {"texture index past the list", withTriangle(uv + "f 1/1 2/2 3/9\n"), kAsWritten, {}, 2, false, 1},
        {"empty slots", withTriangle("f 1// 2// 3//\n"), kAsWritten, {0, 1, 2}, 3, false, 0},
        {"every slot", withTriangle(uv + "f 1/1/1 2/2/1 3/2/1\n"), kAsWritten, {0, 1, 2}, 3, true, 1},
        {"normal only", withTriangle(uv + "f 1//1 2//1 3//1\n"), kAsWritten, {0, 1, 2}, 3, true, 0},
        {"position past the list", withTriangle("f 1 2 4 3\n"), kAsWritten, {}, 2, false, 0},
        {"forty corners", withTriangle(forty + "\n"), kAsWritten, {}, 32, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r(c.text, c.flags);
        const Mesh& mesh = r.mesh();
        // 32 corners give a fan of 30 triangles, hence 90 indices; the list in that case is left
        // empty.
        if (c.vertices == 32)
            EXPECT_EQ(mesh.indices.size(), 90u);
        else
            EXPECT_EQ(mesh.indices, c.indices);
        EXPECT_EQ(mesh.positions.size(), c.vertices);
        // Normals and texture coordinates are filled to the length of positions even when the face
        // names none, so hasNormals and texCoordSetCount tell whether they carry data.
        EXPECT_EQ(mesh.normals.size(), c.vertices);
        EXPECT_EQ(mesh.texCoords[0].size(), c.vertices);
        EXPECT_EQ(mesh.hasNormals, c.normals);
        EXPECT_EQ(mesh.texCoordSetCount, c.texCoordSets);
    }
}

TEST(RObjReaderTest, FlagBitsFlipAndNegate)
{
    const std::string text = "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.5 0.25\nf 1/1 2/1 3/1\n";
    struct Case {
        uint32_t flags;
        RModelData::Float3 position;
        RModelData::Float2 uv;
    };
    // Without bit 0, v becomes 1 - v, here 0.25 to 0.75. The value 2 negates x and 4 negates z, so
    // 3 and 5 combine one of them with bit 0.
    const Case cases[] = {
        {0, {1, 2, 3}, {0.5f, 0.75f}},
        {1, {1, 2, 3}, {0.5f, 0.25f}},
        {3, {-1, 2, 3}, {0.5f, 0.25f}},
        {5, {1, 2, -3}, {0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const Read r(text, c.flags);
        EXPECT_EQ(r.mesh().positions[0], c.position);
        EXPECT_EQ(r.mesh().texCoords[0][0], c.uv);
    }
}

// A group or a different material starts a new mesh only once the current mesh has a face; before
// that it applies to the current one. A mesh started by a material takes the material's name. A
// group name runs to the end of the line, "#" included and CR left out.
TEST(RObjReaderTest, GroupsAndMaterialsSplitMeshes)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {"group without a name", withTriangle("g\nf 1 2 3\n"), {u"group"}},
        {"group before any face", withTriangle("g a\nf 1 2 3\n"), {u"a"}},
        {"group after a face", withTriangle("f 1 2 3\ng a\nf 1 2 3\n"), {u"", u"a"}},
        {"same material again", withTriangle("usemtl red\nf 1 2 3\nusemtl red\nf 1 2 3\n"), {u""}},
        {"another material", withTriangle("usemtl red\nf 1 2 3\nusemtl blue\nf 1 2 3\n"), {u"", u"blue"}},
        {"comment with CR LF", withTriangle("g a # x\r\n# note\r\nf 1 2 3\r\n"), {u"a # x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r(c.text);
        ASSERT_EQ(r.meshCount(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(r.mesh(i).name, c.names[i]);
            // In the repeated material case both faces share one mesh, which gives 6 indices; in
            // the others a mesh holds one face.
            EXPECT_EQ(r.mesh(i).indices.size(), c.names.size() == 1 && c.text.find("red\nf 1 2 3\nusemtl red") !=
                                                         std::string::npos ? 6u : 3u);
        }
        EXPECT_EQ(r.reader.target->meshNames.at(c.names.back()), int32_t(c.names.size() - 1));
    }
    const Read r(withTriangle("usemtl red\nf 1 2 3\nusemtl blue\nf 1 2 3\n"));
    EXPECT_EQ(r.mesh(0).materialName, "red");
    EXPECT_EQ(r.mesh(1).materialName, "blue");
}

TEST(RObjReaderTest, TheLibraryGivesMaterialsAndMergesTheirMeshes)
{
    Read r(withTriangle("mtllib lib/a.mtl\nusemtl red\nf 1 2 3\ng other\nf 1 2 3\nusemtl blue\nf 1 2 3\n"
                        "usemtl red\nf 2 3 1\n"));
    // The library path is resolved against the folder of the OBJ file, and the texture path below
    // against the folder of the library.
    EXPECT_EQ(r.library, u"/models/lib/a.mtl");
    const std::string mtl = "newmtl red\nKa 0.1 0.2 0.3 0.4\nKd 1 0 0\nKs 0.5 0.5\nNs 500\nmap_Kd ../tex/red.png\n"
                            "Kd 1 0 0 1 7\nnewmtl blue\n";
    r.reader.readMtl(mtl.data(), mtl.size());
    const RModelData& model = *r.reader.target;
    ASSERT_EQ(model.materials.size(), 2u);
    const RModelData::Material& red = *model.materials[0];
    EXPECT_EQ(red.ambient, RVector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(red.diffuse, RVector4(1, 0, 0, 1));
    // Ks gives two numbers and the rest read as 0, while the fifth number of the second Kd is
    // dropped.
    EXPECT_EQ(red.specular, RVector4(0.5f, 0.5f, 0, 0));
    EXPECT_FLOAT_EQ(red.shininess, 64.0f);
    EXPECT_EQ(red.textureCount, 1);
    EXPECT_EQ(model.textures.at(size_t(red.textureIds[0]))->name, u"/models/tex/red.png");
    // The two red meshes merge, in material order: red (0), then blue (1).
    ASSERT_EQ(model.meshes.size(), 2u);
    EXPECT_EQ(model.meshes[0]->materialIndex, 0);
    // The second red face had indices 0 to 2 in its own mesh; merging shifts them by the three
    // vertices already there.
    EXPECT_EQ(model.meshes[0]->indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    // "usemtl blue" lands on the group that had no material yet.
    EXPECT_EQ(model.meshes[1]->name, u"other");
    EXPECT_EQ(model.meshes[1]->materialIndex, 1);

    // Without a library the meshes keep no material.
    const Read plain(withTriangle("usemtl red\nf 1 2 3\n"));
    EXPECT_EQ(plain.library, u"");
    EXPECT_EQ(plain.mesh().materialIndex, -1);
}

TEST(RObjReaderTest, MeshesPastSixteenBitIndicesGoOnInANewMesh)
{
    // A face goes on in a new mesh only when it would not fit.
    struct Case {
        int faces;
        std::vector<size_t> sizes;
    };
    // Corners are not shared between faces, so a face adds three vertices: 21845 faces make 65535,
    // and 22000 make 66000, which leaves 465 for the second mesh.
    const Case cases[] = {
        {21845, {65535}},
        {21846, {65535, 3}},
        {22000, {65535, 465}},
    };
    for (const Case& c : cases) {
        std::string text = withTriangle("usemtl m\ng big\n");
        for (int i = 0; i < c.faces; ++i)
            text += "f 1 2 3\n";
        const Read r(text);
        ASSERT_EQ(r.meshCount(), c.sizes.size()) << c.faces;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const Mesh& mesh = r.mesh(i);
            EXPECT_EQ(mesh.name, u"big");
            EXPECT_EQ(mesh.materialName, "m");
            EXPECT_EQ(mesh.positions.size(), c.sizes[i]) << c.faces << " mesh " << i;
            // Indices count from 0 again in the second mesh, so they are checked against that
            // mesh's own vertices.
            for (const uint16_t index : mesh.indices)
                ASSERT_LT(index, mesh.positions.size());
        }
    }
}

// The texts stop inside a number, after a slash, on the first byte of a two-byte character or
// after a bare keyword. Even a text without a face leaves one mesh.
TEST(RObjReaderTest, TruncatedTextEndsCleanly)
{
    for (const char* text : {"f 1/", "v 1 -", "g \x83", "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 3/", "usemtl", "#",
                             "mtllib", "f 1//1\r"}) {
        SCOPED_TRACE(text);
        const std::string obj(text);
        const Read r(obj);
        EXPECT_GE(r.meshCount(), 1u);
    }
    RObjReader reader;
    const std::string mtl = "Kd 1 1 1\nnewmtl\nNs";
    // No readObj has run here, so target has to exist from construction.
    reader.readMtl(mtl.data(), mtl.size());
    EXPECT_EQ(reader.target->materials.size(), 1u);
}

class RObjReaderFileTest : public FsTestRoot {};

// The second bytes of the Shift_JIS name are also ASCII letters, so it has to be decoded in pairs.
// The library is stored under a UTF-8 name, so it is found only if readObj converts the path.
TEST_F(RObjReaderFileTest, ShiftJisNamesAndTheLibraryPathFromFiles)
{
    // "テスト" and "赤" in Shift_JIS, lines ending in CR LF.
    const std::string test = "\x83\x65\x83\x58\x83\x67";
    const std::string red = "\x90\xD4";
    put("/models/a.obj", withTriangle("mtllib " + test + ".mtl\r\ng " + test + "\r\nusemtl " + red +
                                      "\r\nf 1 2 3\r\n"));
    put("/models/\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.mtl", "newmtl " + red + "\r\nKd 0 1 0 1\r\n");

    const rs_ptr<RMemBlock> obj = RFile::loadWhole(RFileLoadOptions(), u"/models/a.obj");
    ASSERT_TRUE(obj);
    RObjReader reader;
    const std::u16string library = reader.readObj(obj->data(), size_t(obj->size()), u"/models/a.obj", kAsWritten);
    EXPECT_EQ(library, u"/models/\u30c6\u30b9\u30c8.mtl");
    EXPECT_EQ(reader.target->meshes[0]->name, u"\u30c6\u30b9\u30c8");
    // A mesh keeps the material name as raw bytes, while the material's own name is UTF-16;
    // materialIndex 0 below shows that the two still match up.
    EXPECT_EQ(reader.target->meshes[0]->materialName, red);
    const rs_ptr<RMemBlock> mtl = RFile::loadWhole(RFileLoadOptions(), library);
    ASSERT_TRUE(mtl);
    reader.readMtl(mtl->data(), size_t(mtl->size()));
    ASSERT_EQ(reader.target->materials.size(), 1u);
    EXPECT_EQ(reader.target->materials[0]->name, u"\u8d64");
    EXPECT_EQ(reader.target->meshes[0]->materialIndex, 0);
}

}
