/*
 * Checks how LWO2 bytes become meshes, materials, textures and log lines. Each test composes a
 * file in memory with LwoWriter and hands it to Read, which runs the reader on a model of its own
 * and keeps the result flag; the test then inspects the model and searches the log. The helpers at
 * the top write small files that read without error, and tests add chunks to them or write their
 * own to reach one rule at a time. The last test takes the same bytes through RFile instead of
 * straight from memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RStringUtil.h"
#include "engine/fs/RFile.h"
#include "engine/scene/RLwoReader.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/lwo/LwoWriter.h"

namespace {

// Bits 0, 2 and 3: the data as written.
constexpr uint32_t kAsWritten = 0x0D;

// Members are initialised in the order declared: the reader takes the model's address, and ok
// comes from running the reader. So model must stay first and ok last. The read happens in the
// constructor, which leaves a finished Read ready to inspect.
struct Read {
    RModelData model;
    RLwoReader reader{&model};
    bool ok;
    Read(const std::vector<uint8_t>& file, uint32_t flags = kAsWritten) : ok(reader.read(file.data(), file.size(), flags)) {}
    // The added newline ties the match to the end of a log line, while its start stays open, so a
    // test may give just the tail of a line.
    bool logged(const std::u16string& line) const { return reader.log().find(line + u"\n") != std::u16string::npos; }
};

// body writes its sub-chunks between the begin and end of the surface chunk. It must close the
// sub-chunks it opens, but not the surface itself.
void surface(LwoWriter& w, const std::string& name, const std::function<void(LwoWriter&)>& body = {})
{
    w.beginSurface(name);
    // Calling an empty std::function throws std::bad_function_call, so a surface without a body
    // has to skip the call.
    if (body)
        body(w);
    w.end();
}

// Tag "s" and a layer of one triangle on it.
void triangleLayer(LwoWriter& w)
{
    w.tags({"s"});
    w.layer(0, "l");
    w.points({0, 0, 0, 1, 0, 0, 0, 1, 0});
    w.polygons({{0, 1, 2}});
    // Each pair is a polygon number and a tag number, both counted from 0, so {0, 0} puts the
    // triangle on tag "s". The surface of that name is left for the caller to write.
    w.polygonTags("SURF", {{0, 0}});
}

// A layer with a quad of surface "s", its map and the extra chunks.
std::vector<uint8_t> quadFile(const std::function<void(LwoWriter&)>& extra = {})
{
    LwoWriter w;
    w.tags({"s"});
    w.layer(0, "layer");
    // Point 0 has three different non-zero coordinates and its map value is off centre, so a
    // negated axis or a flipped v shows in the result.
    w.points({1, 2, 3, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    w.vertexMap("TXUV", 2, {{0, {0.25f, 0.25f}}, {1, {1, 0}}, {2, {1, 1}}, {3, {0, 1}}});
    w.polygons({{0, 1, 2, 3}});
    w.polygonTags("SURF", {{0, 0}});
    // extra runs once the quad is complete and before the surface, so the chunks it adds fall in
    // the open layer and can refer to points 0 to 3, polygon 0 and tag 0.
    if (extra)
        extra(w);
    surface(w, "s");
    return w.finish();
}

TEST(RLwoReaderTest, TheHeaderMustBeAnLwo2Form)
{
    std::vector<uint8_t> file = quadFile();
    {
        const Read r(file);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.logged(u"LWO読み取り開始："));
        EXPECT_TRUE(r.logged(u"読み取り終了"));
    }
    // Byte 7 is the low byte of the big-endian form size. Lowering it makes the size disagree with
    // the length of the file, which is enough to refuse it.
    file[7] = uint8_t(file[7] - 1);
    const Read shortForm(file);
    EXPECT_FALSE(shortForm.ok);
    EXPECT_TRUE(shortForm.logged(u"有効なLWO2ファイルではありません"));
    // Four bytes hold the form's id but neither its size nor its type.
    const std::vector<uint8_t> tiny = {'F', 'O', 'R', 'M'};
    EXPECT_FALSE(Read(tiny).ok);
}

TEST(RLwoReaderTest, FlagsFlipNegateAndReverse)
{
    struct Case {
        uint32_t flags;
        RModelData::Float3 point;
        RModelData::Float2 uv;
        std::vector<uint16_t> indices;
    };
    // With no bits set, z is negated (3 to -3), v becomes 1 - v (0.25 to 0.75) and the last two
    // indices of each triangle swap. kAsWritten turns all three off, and bit 1 on top of it
    // negates x. The quad is cut as a fan from its first corner: 0 1 2, then 0 2 3.
    const Case cases[] = {
        {0, {1, 2, -3}, {0.25f, 0.75f}, {0, 2, 1, 0, 3, 2}},
        {kAsWritten, {1, 2, 3}, {0.25f, 0.25f}, {0, 1, 2, 0, 2, 3}},
        {kAsWritten | 2, {-1, 2, 3}, {0.25f, 0.25f}, {0, 1, 2, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const Read r(quadFile(), c.flags);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.model.meshes.size(), 1u);
        const RModelData::Mesh& mesh = *r.model.meshes[0];
        EXPECT_EQ(mesh.positions[0], c.point);
        EXPECT_EQ(mesh.texCoordSetCount, 1);
        EXPECT_EQ(mesh.texCoords[0][0], c.uv);
        EXPECT_EQ(mesh.indices, c.indices);
        EXPECT_EQ(mesh.name, u"s");
        EXPECT_EQ(mesh.materialIndex, 0);
    }
}

// A layer of `points` points, one triangle on the first three, and a VMAD
// that splits point 0 of that triangle `splits` times.
std::vector<uint8_t> splitFile(size_t points, int splits)
{
    LwoWriter w;
    w.tags({"s"});
    w.layer(0, "l");
    // All points lie at the origin, as only their number matters here.
    w.points(std::vector<float>(3 * points, 0.0f));
    // The map has to precede the VMAD chunk, or the read fails before any point is split.
    w.vertexMap("TXUV", 2, {{0, {0, 0}}});
    w.polygons({{0, 1, 2}});
    w.polygonTags("SURF", {{0, 0}});
    w.beginChunk("VMAD");
    w.id("TXUV");
    w.u16(2);
    w.s0("m");
    // An entry is a point number, a polygon number and the two map values. Each one adds a point,
    // so the layer ends with points + splits of them: 65535 + 1 makes 65,536, which indices 0 to
    // 65535 still reach, and 65535 + 2 does not.
    for (int i = 0; i < splits; ++i) {
        w.vx(0);
        w.vx(0);
        w.f4(0.5f);
        w.f4(0.5f);
    }
    w.end();
    surface(w, "s");
    return w.finish();
}

TEST(RLwoReaderTest, ChunkErrorsNameTheChunk)
{
    // file is a function, so each file is built inside the loop under its own trace. line is the
    // end of a log line that the failed read must leave.
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> file;
        std::u16string line;
    };
    // A chunk that fails without a message of its own is logged as its quoted tag followed by this
    // text.
    const std::u16string chunkError = u"の読み取り中にエラーが発生しました";
    const Case cases[] = {
        {"points before a layer",
         [] {
             LwoWriter w;
             w.points({0, 0, 0});
             return w.finish();
         },
         u"タグ'PNTS'" + chunkError},
        {"second TXUV", [] { return quadFile([](LwoWriter& w) { w.vertexMap("TXUV", 2, {{0, {0, 0}}}); }); },
         u"エラー：VMAP-TXUV:重複チャンク"},
        {"TXUV dimension", [] { return quadFile([](LwoWriter& w) { w.vertexMap("TXUV", 3, {}); }); },
         u"タグ'VMAP'" + chunkError},
        {"colour index", [] { return quadFile([](LwoWriter& w) { w.vertexMap("RGB ", 3, {{4, {1, 1, 1}}}); }); },
         u"エラー：VMAP-RGB :不正なインデックス番号"},
        {"polygon tag past the polygons", [] { return quadFile([](LwoWriter& w) { w.polygonTags("SURF", {{1, 0}}); }); },
         u"エラー：サーフェイスのポリゴン番号が範囲外"},
        {"point index past the points", [] { return quadFile([](LwoWriter& w) { w.polygons({{0, 1, 4}}); }); },
         u"タグ'POLS'" + chunkError},
        {"polygon without a surface tag", [] { return quadFile([](LwoWriter& w) { w.polygons({{0, 1, 2}}); }); },
         u"タグIDエラー"},
        {"unknown surface",
         [] {
             // The new tag is numbered after "s", so "missing" is tag 1. Polygon 0 then moves to
             // it, and since no surface has that name the lookup by name fails.
             return quadFile([](LwoWriter& w) {
                 w.tags({"missing"});
                 w.polygonTags("SURF", {{0, 1}});
             });
         },
         u"サーフェイスIDエラー"},
        {"description before a layer",
         [] {
             LwoWriter w;
             w.beginChunk("DESC");
             w.s0("notes");
             w.end();
             return w.finish();
         },
         u"タグ'DESC'" + chunkError},
        {"text before a layer",
         [] {
             LwoWriter w;
             w.beginChunk("TEXT");
             w.s0("notes");
             w.end();
             return w.finish();
         },
         u"タグ'TEXT'" + chunkError},
        {"more points than 16-bit indices address",
         [] {
             LwoWriter w;
             w.layer(0, "big");
             // Three floats for each of 65,537 points, one more than 16-bit indices can address.
             w.points(std::vector<float>(3 * 65537, 0.0f));
             return w.finish();
         },
         u"タグ'PNTS'" + chunkError},
        {"VMAD splits past what 16-bit indices address", [] { return splitFile(65535, 2); },
         u"タグ'VMAD'" + chunkError},
        {"VMAD before its map",
         [] {
             // The layer has points but neither polygons nor a vertex map, and a VMAD chunk needs
             // both ahead of it.
             LwoWriter w;
             w.layer(0, "l");
             w.points({0, 0, 0});
             w.beginChunk("VMAD");
             w.id("TXUV");
             w.u16(2);
             w.s0("m");
             w.end();
             return w.finish();
         },
         u"VMAD-TXUV:POLSまたはVMAPチャンクが先行していない"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r(c.file());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.logged(c.line)) << std::string(r.reader.log().begin(), r.reader.log().end()).size();
    }
    // A polygon tag before any layer is skipped.
    LwoWriter w;
    w.polygonTags("SURF", {{0, 0}});
    EXPECT_TRUE(Read(w.finish()).ok);
    // A split that reaches 65,536 points exactly still reads.
    EXPECT_TRUE(Read(splitFile(65535, 1)).ok);
}

TEST(RLwoReaderTest, DiscontinuousMapSplitsThePointOfOnePolygon)
{
    LwoWriter w;
    w.tags({"s"});
    w.layer(0, "l");
    // The x of each point equals its number, so a copied position tells which point it came from.
    // Point 5 is shared by all three triangles.
    w.points({0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0});
    w.vertexMap("TXUV", 2, {{5, {0.5f, 0.5f}}});
    w.polygons({{0, 1, 5}, {2, 3, 5}, {4, 5, 0}});
    w.polygonTags("SURF", {{0, 0}, {1, 0}, {2, 0}});
    w.beginChunk("VMAD");
    w.id("TXUV");
    w.u16(2);
    w.s0("m");
    // The entry names point 5 in polygon 2 alone. That corner becomes new point 6 with the
    // position of point 5 and the value (0.75, 0.25), so the third triangle turns from 4 5 0 into
    // 4 6 0. The first two triangles keep point 5 and its value from the TXUV map.
    w.vx(5);
    w.vx(2);
    w.f4(0.75f);
    w.f4(0.25f);
    w.end();
    surface(w, "s");
    const Read r(w.finish());
    ASSERT_TRUE(r.ok);
    const RModelData::Mesh& mesh = *r.model.meshes[0];
    ASSERT_EQ(mesh.positions.size(), 7u);
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 5, 2, 3, 5, 4, 6, 0}));
    EXPECT_EQ(mesh.positions[6], (RModelData::Float3{5, 0, 0}));
    EXPECT_EQ(mesh.texCoords[0][6], (RModelData::Float2{0.75f, 0.25f}));
    EXPECT_EQ(mesh.texCoords[0][5], (RModelData::Float2{0.5f, 0.5f}));
}

TEST(RLwoReaderTest, SurfacesBecomeMaterialsWithOrderedTextures)
{
    const std::vector<uint8_t> file = [] {
        LwoWriter w;
        // "赤" in Shift_JIS.
        w.tags({"\x90\xD4"});
        w.layer(0, "l");
        w.points({0, 0, 0, 1, 0, 0, 0, 1, 0});
        w.polygons({{0, 1, 2}});
        w.polygonTags("SURF", {{0, 0}});
        w.clip(1, "textures/late.png");
        w.clip(2, "C:\\art\\early.png");
        surface(w, "\x90\xD4", [](LwoWriter& s) {
            s.beginSubChunk("COLR");
            s.f4(1.0f);
            s.f4(0.5f);
            s.f4(0.0f);
            s.vx(0);
            s.end();
            // Only the first pair names its type, which the other pairs take on. The vx(0) after
            // each value is the envelope index, 0 meaning none.
            for (const auto& [id, value] : {std::pair{"DIFF", 0.8f}, {"SPEC", 0.5f}, {"LUMI", 0.25f},
                                            {"GLOS", 0.6f}, {"TRAN", 0.25f}}) {
                s.beginSubChunk(id);
                s.f4(value);
                s.vx(0);
                s.end();
            }
            // The arguments are the ordinal, the clip number, the opacity type, and the horizontal
            // and vertical wrap. The blocks are written in the reverse of their ordinal order, and
            // comparing the ordinals as signed chars would put 0x80 first.
            s.imageBlock("\x80", 1, 5, 2, 2);
            s.imageBlock("\x7F", 2, 7, 3, 1);
        });
        return w.finish();
    }();
    const Read r(file);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.model.materials.size(), 1u);
    const RModelData::Material& m = *r.model.materials[0];
    EXPECT_EQ(m.name, u"\u8d64");
    EXPECT_EQ(m.ambient, RVector4(0.2f, 0.2f, 0.2f, 1.0f));
    // The colour is scaled by DIFF: 1.0 * 0.8 = 0.8 and 0.5 * 0.8 = 0.4. Alpha stays 1, because
    // TRAN goes to the mesh instead, as 1 - 0.25 = 0.75.
    EXPECT_EQ(m.diffuse, RVector4(0.8f, 0.4f, 0.0f, 1.0f));
    EXPECT_EQ(m.specular, RVector4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m.emissive, RVector4(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(m.shininess, 0.6f);
    // The ordinals' bytes order the textures: 0x7F before 0x80.
    ASSERT_EQ(m.textureCount, 2);
    // Only the file name is kept, whether the path uses slashes or backslashes.
    EXPECT_EQ(r.model.textures[size_t(m.textureIds[0])]->name, u"early.png");
    EXPECT_EQ(r.model.textures[size_t(m.textureIds[1])]->name, u"late.png");
    // This block asks for wrap 3 across and 1 down. The horizontal 3 gives 1, where the vertical 1
    // would have given 0, and the mismatch logs the warning checked below.
    EXPECT_EQ(r.model.textures[size_t(m.textureIds[0])]->wrap, 1);
    EXPECT_EQ(r.model.textures[size_t(m.textureIds[1])]->wrap, 2);
    EXPECT_TRUE(r.logged(u"画像マップの回り込み設定は縦横で同一にしてください（横設定が使われます）"));
    const RModelData::Mesh& mesh = *r.model.meshes[0];
    EXPECT_EQ(mesh.name, u"\u8d64");
    EXPECT_FLOAT_EQ(mesh.alpha, 0.75f);
    // The opacity type of the last block in ordinal order, alpha.
    EXPECT_EQ(mesh.blendMode, 1);
}

TEST(RLwoReaderTest, WrapsAndBlendModesByTable)
{
    struct Case {
        uint16_t wrap;
        int32_t textureWrap;
        uint16_t opacityType;
        int32_t blendMode;
    };
    // Each row pairs a wrap and an opacity type with the values they become; the two mappings are
    // independent and share a row only to save files.
    const Case cases[] = {{0, 1, 1, 3}, {1, 0, 3, 4}, {2, 2, 5, 1}, {3, 1, 7, 2}, {4, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        LwoWriter w;
        triangleLayer(w);
        w.clip(1, "t.png");
        surface(w, "s", [&](LwoWriter& s) { s.imageBlock("a", 1, c.opacityType, c.wrap, c.wrap); });
        const Read r(w.finish());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.model.textures[0]->wrap, c.textureWrap);
        EXPECT_EQ(r.model.textures[0]->filter, 1);
        EXPECT_EQ(r.model.meshes[0]->blendMode, c.blendMode);
        EXPECT_FALSE(r.logged(u"画像マップの回り込み設定は縦横で同一にしてください（横設定が使われます）"));
    }
    // Image blocks past the eighth do not fit the material.
    LwoWriter w;
    triangleLayer(w);
    surface(w, "s", [](LwoWriter& s) {
        // The ordinals run from "a" to "i". No clip is written, yet the blocks still count as
        // textures.
        for (int k = 0; k < 9; ++k)
            s.imageBlock(std::string(1, char('a' + k)), 1, 0, 1, 1);
    });
    const Read nine(w.finish());
    ASSERT_TRUE(nine.ok);
    EXPECT_EQ(nine.model.materials[0]->textureCount, 8);
}

TEST(RLwoReaderTest, LayersSharingASurfaceMakeMeshesOfOneName)
{
    LwoWriter w;
    w.tags({"s"});
    // Layer 1 is written first, so finding layer 0 in front shows that the meshes follow layer
    // numbers and not file order. The z of point 0 is the layer's number, which identifies the
    // mesh.
    for (uint16_t layer : {1, 0}) {
        w.layer(layer, "l");
        w.points({0, 0, float(layer), 1, 0, 0, 0, 1, 0, 9, 9, 9});
        w.vertexMap("RGB ", 3, {{1, {1, 0, 0}}});
        w.polygons({{0, 1, 2}});
        w.polygonTags("SURF", {{0, 0}});
    }
    surface(w, "s");
    const Read r(w.finish());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.model.meshes.size(), 2u);
    EXPECT_EQ(r.model.meshes[0]->name, u"s");
    EXPECT_EQ(r.model.meshes[1]->name, u"s");
    EXPECT_EQ(r.model.meshNames.at(u"s"), 1);
    // Layer 0 first; the unused point is dropped, the colours follow.
    const RModelData::Mesh& first = *r.model.meshes[0];
    EXPECT_EQ(first.positions.size(), 3u);
    EXPECT_EQ(first.positions[0][2], 0.0f);
    EXPECT_EQ(first.colorSetCount, 1);
    // The RGB map names point 1 only; points without an entry become opaque white.
    EXPECT_EQ(first.colors[0][0], (RModelData::Float4{1, 1, 1, 1}));
    EXPECT_EQ(first.colors[0][1], (RModelData::Float4{1, 0, 0, 1}));
}

TEST(RLwoReaderTest, TruncatedFilesFailCleanly)
{
    const std::vector<uint8_t> file = quadFile([](LwoWriter& w) { w.clip(1, "t.png"); });
    // The first 12 bytes are the form's id, size and type, so every cut leaves a whole header.
    for (size_t n = 12; n < file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
        // The size is rewritten, high byte first, to match the cut. Otherwise the header check
        // would refuse each file and no chunk would be reached. For n = 300 it is 292, stored as
        // 0, 0, 1, 0x24.
        const uint32_t form = uint32_t(n - 8);
        for (int k = 0; k < 4; ++k)
            cut[size_t(4 + k)] = uint8_t(form >> (24 - 8 * k));
        // A cut chunk fails its read, or leaves polygons without their tags or
        // their surface;
        // either way the log ends on the error line.
        const Read r(cut);
        EXPECT_EQ(r.logged(u"読み取り終了"), r.ok) << n;
        if (r.ok)
            continue;
        const std::u16string& log = r.reader.log();
        // The search starts before the final newline and finds the one that ends the previous
        // line. If there is none, npos + 1 wraps to 0 and the whole log is taken.
        const std::u16string last = log.substr(log.rfind(u'\n', log.size() - 2) + 1);
        EXPECT_TRUE(last.ends_with(u"の読み取り中にエラーが発生しました\n") || last == u"タグIDエラー\n" ||
                    last == u"サーフェイスIDエラー\n")
            << n << ": " << RStringUtil::formatA("%ls", last);
    }
}

class RLwoReaderFileTest : public FsTestRoot {};

TEST_F(RLwoReaderFileTest, AFileFromTheDataTreeReads)
{
    const std::vector<uint8_t> file = quadFile();
    put("/models/quad.lwo", std::string(file.begin(), file.end()));
    // The block is held until the end of the test, so the bytes handed to the reader stay valid
    // throughout the read.
    const rs_ptr<RMemBlock> loaded = RFile::loadWhole(RFileLoadOptions(), u"/models/quad.lwo");
    ASSERT_TRUE(loaded);
    RModelData model;
    RLwoReader reader(&model);
    ASSERT_TRUE(reader.read(loaded->data(), size_t(loaded->size()), kAsWritten));
    EXPECT_EQ(model.meshes[0]->indices.size(), 6u);
}

}
