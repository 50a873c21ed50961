/*
 * Tests of the fixed tables behind the shaders: the rows that name each shader's sources, the
 * uniform entries and the vertex formats. An id picks a row, and ids outside a table give a null
 * pointer. The first test also loads the sources that the rows name from the built-in package, so
 * table and package must be changed together. No GL call is made here.
 */
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RUniformTable.h"
#include "engine/render/RVertexFormat.h"

#include "engine/core/RMemBlock.h"
#include "engine/fs/RExpandedMemfsFileLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(RShaderTableTest, PcRowsNameSourcesThatTheBuiltInPackageHolds)
{
    // Reads the built-in package directly from memory, without starting an application.
    const rs_ptr<RExpandedMemfsFileLoader> loader = RExpandedMemfsFileLoader::create(
        rs_ptr<RMemBlock>(new RMemBlock_unsafe(RBuiltinPackage::data(), RBuiltinPackage::size())));
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->exists(u"/shader_def.json"));
    EXPECT_TRUE(loader->exists(u"/spec_pc/shader_glsl/_glsl_base.h"));

    const std::u16string folder = RShaderTable::kGlslFolder;
    // The bounds are both included: these are the ids that have GLSL sources.
    for (int32_t id = SPRITE_PC; id <= RSHADER_LAST_PC; ++id) {
        SCOPED_TRACE(id);
        const RShaderRow* row = RShaderTable::row(id);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->fragmentPath, nullptr);
        EXPECT_FALSE(RShaderTable::isFixedPipeline(*row));
        for (const char16_t* path : {row->vertexPath, row->fragmentPath}) {
            // rfind with position 0 can match only at the start, so this tests for the folder as a
            // prefix.
            EXPECT_EQ(std::u16string(path).rfind(folder, 0), 0u);
            const rs_ptr<RMemBlock> source = loader->loadFile(path, 0, 4);
            ASSERT_TRUE(source);
            const std::string_view text(reinterpret_cast<const char*>(source->data()),
                                        static_cast<size_t>(source->size()));
            // The version line is 13 characters long with its line end. GLSL allows only comments
            // and white space before it, so an include or a define must not be moved above it.
            EXPECT_EQ(text.substr(0, 13), "#version 130\n");
            // The stage is defined before the shared header that reads it.
            const bool vertex = path == row->vertexPath;
            const size_t stage = text.find(vertex ? "#define VERTEX_SHADER\n" : "#define FRAGMENT_SHADER\n");
            // Searching for the name with its closing quote finds the include line whatever folder
            // is written before it.
            const size_t base = text.find("_glsl_base.h\"");
            EXPECT_NE(stage, std::string_view::npos);
            // Must be checked as well as the order: npos is the largest value, so a missing
            // include would pass the comparison below.
            EXPECT_NE(base, std::string_view::npos);
            EXPECT_LT(stage, base);
        }
    }
}

TEST(RShaderTableTest, OtherRowsAreNamedAndFixedFunction)
{
    // Id 0 to the table is a real row named NONE and not a null pointer, so callers cannot use
    // null to detect it.
    const RShaderRow* none = RShaderTable::row(RSHADER_NONE);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->name, "NONE");
    EXPECT_TRUE(RShaderTable::isFixedPipeline(*none));
    // Rows after the last PC id keep their names but have no program of their own, so they count
    // as fixed function.
    for (int32_t id = RSHADER_LAST_PC + 1; id < RShaderTable::kIdCount; ++id) {
        SCOPED_TRACE(id);
        const RShaderRow* row = RShaderTable::row(id);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->name, nullptr);
        EXPECT_TRUE(RShaderTable::isFixedPipeline(*row));
    }
    EXPECT_STREQ(RShaderTable::row(38)->name, "SPRITE_VITA");
    EXPECT_STREQ(RShaderTable::row(150)->name, "JX3_SKY_SPHERE_SWITCH");
    // -1 and 151 are the ids just outside the two ends of the table.
    EXPECT_EQ(RShaderTable::row(-1), nullptr);
    EXPECT_EQ(RShaderTable::row(151), nullptr);
    EXPECT_TRUE(RVertexFormat::entry(RSHADER_NONE).empty());
}

TEST(RShaderTableTest, UniformTableRows)
{
    struct Case {
        int32_t id;
        const char* name;
        int32_t type;
        int32_t offset;
        int32_t count;
    };
    // Offsets and counts are in values, not bytes. Several ids can share one GLSL name and reach
    // different parts of it: a boneMtx slot is 12 floats, so slot 1 starts at 12 and slot 8 at 8 x
    // 12 = 96, while the whole palette of 1440 floats covers 120 slots.
    const Case cases[] = {
        {0, "projection", RUniformTable::kTypeFloat, 0, 16},
        {RUNIFORM_worldViewProjection, "worldViewProjection", RUniformTable::kTypeFloat, 0, 16},
        {RUNIFORM_boneMtx, "boneMtx", RUniformTable::kTypeFloat, 0, 60},
        {RUNIFORM_boneMtxSlot0 + 1, "boneMtx", RUniformTable::kTypeFloat, 12, 12},
        {RUNIFORM_boneMtxSlot8, "boneMtx", RUniformTable::kTypeFloat, 96, 12},
        {RUNIFORM_boneMtxPalette, "boneMtx", RUniformTable::kTypeFloat, 0, 1440},
        {RUNIFORM_boneCnt, "boneCnt", RUniformTable::kTypeInt, 0, 1},
        {38, "toonDirectLight", RUniformTable::kTypeFloat, 0, 3},
        {43, "mulColor", RUniformTable::kTypeFloat, 0, 4},
        {59, "tex0", RUniformTable::kTypeInt, 0, 1},
        {RUNIFORM_texClip3, "texClip3", RUniformTable::kTypeInt, 0, 4},
        {70, "screenSize", RUniformTable::kTypeFloat, 0, 2},
        {80, "lampCount", RUniformTable::kTypeInt, 0, 1},
        {RUNIFORM_lampPos, "lampPos", RUniformTable::kTypeFloat, 0, 24},
        {RUNIFORM_lampDiffuse, "lampDiffuse", RUniformTable::kTypeFloat, 0, 32},
        {RUNIFORM_lampSpotParam, "lampSpotParam", RUniformTable::kTypeFloat, 0, 24},
        {RUNIFORM_gradationOperator, "gradationOperator", RUniformTable::kTypeInt, 0, 1},
        {RUNIFORM_multi_lampPos, "multi_lampPos", RUniformTable::kTypeFloat, 0, 15},
        {RUNIFORM_multi_norMapColor, "multi_norMapColor", RUniformTable::kTypeFloat, 0, 20},
        {RUNIFORM_multi_radius, "multi_radius", RUniformTable::kTypeFloat, 0, 5},
        {108, "multi_globalAmbient", RUniformTable::kTypeFloat, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RUniformEntry* e = RUniformTable::entry(c.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, c.id);
        EXPECT_STREQ(e->name, c.name);
        // The stored length leaves out the terminating zero.
        EXPECT_EQ(e->nameLength, std::string_view(c.name).size());
        EXPECT_EQ(e->valueType, c.type);
        EXPECT_EQ(e->offset, c.offset);
        EXPECT_EQ(e->count, c.count);
    }
    // Entries are found by position, so an entry inserted or moved without renumbering the rest
    // would break this.
    for (int32_t id = 0; id < RUNIFORM_COUNT; ++id)
        EXPECT_EQ(RUniformTable::entry(id)->id, id);
    // Id 108, the last case above, is the last entry, so 109 is the first id refused.
    EXPECT_EQ(RUniformTable::entry(109), nullptr);
    EXPECT_EQ(RUniformTable::entry(-1), nullptr);
}

TEST(RShaderTableTest, DescriptorsPackAttributesWithoutGaps)
{
    struct Attribute {
        const char* name;
        int32_t offset;
        int32_t size;
        int32_t semantic;
    };
    struct Case {
        const char* name;
        int32_t shaderId;
        int32_t stride;
        std::vector<Attribute> attributes;
    };
    // Each offset is the sum of the sizes before it, and the stride is the sum of them all: F1 has
    // 12 + 16 + 8 = 36. In F4 the 12-byte normal moves the blend attributes from 36 to 48 and the
    // stride from 100 to 112.
    const Case cases[] = {
        {"F1", SPRITE_PC, 36, {{"aPosition", 0, 12, 1}, {"aColor", 12, 16, 2}, {"aTexCoord0", 28, 8, 4}}},
        {"F3",
         DAX_BONE_PC,
         100,
         {{"aPosition", 0, 12, 1},
          {"aColor", 12, 16, 2},
          {"aTexCoord0", 28, 8, 4},
          {"aBlendWght", 36, 16, 10},
          {"aBlendWght2", 52, 16, 11},
          {"aBlendIndex", 68, 16, 12},
          {"aBlendIndex2", 84, 16, 13}}},
        {"F4",
         DAX_BONE_RIM_PC,
         112,
         {{"aPosition", 0, 12, 1},
          {"aColor", 12, 16, 2},
          {"aTexCoord0", 28, 8, 4},
          {"aNormal", 36, 12, 8},
          {"aBlendWght", 48, 16, 10},
          {"aBlendWght2", 64, 16, 11},
          {"aBlendIndex", 80, 16, 12},
          {"aBlendIndex2", 96, 16, 13}}},
        {"F12",
         JX3_SEASIMPLE_PC,
         44,
         {{"aPosition", 0, 12, 1}, {"aColor", 12, 16, 2}, {"aTexCoord0", 28, 8, 4}, {"aTexCoord1", 36, 8, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RVertexFormatDesc desc = RVertexFormatDesc::fromEntry(RVertexFormat::entry(c.shaderId));
        EXPECT_EQ(desc.stride, c.stride);
        // Stops the test on a wrong count, as the loop below indexes the descriptor by the
        // expected attributes.
        ASSERT_EQ(desc.attributeCount, static_cast<int32_t>(c.attributes.size()));
        for (size_t i = 0; i < c.attributes.size(); ++i) {
            const RVertexFormatDesc::Attribute& a = desc.attributes[i];
            EXPECT_STREQ(a.name, c.attributes[i].name);
            EXPECT_EQ(a.offset, c.attributes[i].offset);
            EXPECT_EQ(a.byteSize, c.attributes[i].size);
            EXPECT_EQ(a.semantic, c.attributes[i].semantic);
            // With 4 bytes a component, the 12 bytes of a position are three components and the 16
            // of a colour are four.
            EXPECT_EQ(a.componentSize, 4);
        }
    }
    const RVertexFormatDesc f3 = RVertexFormatDesc::fromEntry(RVertexFormat::entry(DAX_BONE_PC));
    // Blend indices are stored as 32-bit integers, so uploading them as floats would give wrong
    // bones.
    EXPECT_EQ(f3.find(RVertexFormat::kSemanticBlendIndex)->typeCode, RVertexFormat::kTypeInt32);
    // An attribute that the format lacks gives a null pointer, which callers must check before
    // using it.
    EXPECT_EQ(f3.find(RVertexFormat::kSemanticNormal), nullptr);
}

TEST(RShaderTableTest, ComponentSizesByTypeCode)
{
    // The position in the array is the type code. Codes 0 and 9 stand at the two ends and have no
    // size.
    const int32_t expected[] = {0, 1, 2, 4, 1, 2, 4, 2, 4, 0};
    for (int32_t code = 0; code < 10; ++code)
        EXPECT_EQ(RVertexFormat::componentSize(code), expected[code]) << code;
}

} // namespace
