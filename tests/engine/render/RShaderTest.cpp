/*
 * Tests of shader programs against a real GL context: building the table, binding, uniform
 * uploads, drawing and release. buildAll fills a table shared by all tests, get hands out its
 * entries by id, and bind goes through the graphic context, which remembers the current shader to
 * save calls. A recorder counts the GL calls made while it lives, so where it is created decides
 * what is counted. GLEW is included first because it must come before other GL headers.
 */
#include <GL/glew.h>

#include "engine/render/RShader.h"

#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "tests/engine/render/RenderTestBlocks.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using qx::test::GlCallRecorder;
using qx::test::blockOf;

namespace {

// The first uniform id of a GLSL name.
int32_t uniformId(const std::string& name)
{
    for (int32_t id = 0; id < RUNIFORM_COUNT; ++id)
        if (name == RUniformTable::entry(id)->name)
            return id;
    return -1;
}

// A GL context, a graphic context and the built-in package mounted; the
// shader table is emptied after each test.
class RShaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        ASSERT_TRUE(m_app.started());
    }
    // Runs before the members are destroyed, so the shaders are released while the graphic context
    // and the application still exist.
    void TearDown() override { RShader::releaseAll(); }

    // The switch must be set before buildAll, which reads it to decide between real programs and
    // fixed-function entries.
    void buildWithGlsl(bool on)
    {
        m_context.setGlslEnabled(on);
        RShader::buildAll();
    }

    // Declared before m_app, so it is built first and destroyed last.
    RGraphicContext m_context;
    qx::test::ShaderTestApp m_app{RBuiltinPackage::data(), RBuiltinPackage::size()};
};

TEST_F(RShaderTest, EveryPcProgramLinksWithTheUniformsOfItsId)
{
    buildWithGlsl(true);
    // The uniforms common to a group of shaders. The lists below add to it, so a name added here
    // is demanded of all the shaders built on it.
    const std::vector<std::string> family = {"worldViewProjection", "world", "ambientColor", "diffuseColor", "camPos",
                                             "planeFogParam", "depthFogParam", "lengthFogParam", "tex0", "tex1",
                                             "mulColor", "addColor", "alphaMask", "planeFogColor", "depthFogColor"};
    // Takes the base by value, so the shared lists stay as they are and each call returns a longer
    // copy.
    auto with = [](std::vector<std::string> base, const std::vector<std::string>& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    const std::vector<std::string> uvAnim = with(family, {"uMtxTex0"});
    const std::vector<std::string> rim = with(uvAnim, {"worldInverseTranspose", "lamp0Vec", "rimColor", "rimPower"});
    const std::vector<std::string> lit =
        with(family, {"worldInverseTranspose", "lamp0Vec", "lampCount", "lampPos", "lampVec", "lampDiffuse", "lampAmbient",
                      "lampSupecular1", "lampSupecular2", "lampAttnParam", "lampSpotParam"});
    const std::vector<std::string> multi = {"worldViewProjection", "world", "modelViewMatrix", "normalMatrix", "tex0",
                                            "multi_globalAmbient", "multi_lampAmbient", "multi_lampPos", "multi_radius"};
    const std::vector<std::string> field = {
        "worldViewProjection", "world", "worldInverseTranspose", "camPos", "ambientColor", "diffuseColor",
        "smplPointLight", "smplPointLightPos", "texOfs0", "texOfs1", "uvProj", "planeFogParam", "depthFogParam",
        "lengthFogParam", "tex0", "tex1", "tex2", "uMtxTex0", "mulColor", "addColor", "alphaMask", "planeFogColor",
        "depthFogColor"};
    // Indexed by shader id, with an empty list for id 0. A new PC shader needs its list at the
    // matching place, or the loop below would test the wrong names or read past the end. Names
    // must be spelled as in the uniform table.
    const std::vector<std::string> uniforms[] = {
        {},
        {"worldViewProjection", "tex0", "tex1", "uMtxTex0", "mulColor", "addColor", "alphaMask"},
        family,
        uvAnim,
        rim,
        uvAnim,
        rim,
        with(uvAnim, {"boneMtx"}),
        with(rim, {"boneMtx"}),
        lit,
        with(lit, {"uMtxTex0"}),
        with(family, {"msColor"}),
        with(family, {"msColor"}),
        {"worldViewProjection", "world", "modelViewMatrix", "normalMatrix", "boneMtx", "toonDirectLight", "tex0", "addColor",
         "toonShaderON", "toonThreshold", "toonSubColor0", "toonSubColor1"},
        {"worldViewProjection", "world", "modelViewMatrix", "tex0"},
        {"worldViewProjection", "tex0", "tex1", "tex2", "uMtxTex0", "uMtxTex1", "uMtxTex2", "deferredLightInfo",
         "deferredLightColor", "deferredLightAttenuation"},
        {"worldViewProjection", "tex0", "tex1", "uMtxTex0", "uMtxTex1", "deferredLightDirectAmbient"},
        {"worldViewProjection"},
        {"worldViewProjection", "modelViewMatrix", "normalMatrix", "tex0", "blendFactor"},
        {"worldViewProjection", "modelViewMatrix", "normalMatrix", "waterDirectLight", "tex0"},
        {"worldViewProjection", "world", "modelViewMatrix", "normalMatrix", "boneMtx", "toonDirectLight", "zBlendFactor",
         "tex0", "tex1", "tex2", "mulColor", "addColor", "baseSpEffAlpha", "toonShaderON", "gradationThreshold",
         "gradationSubC", "gradationAddC", "gradationOperator"},
        {"worldViewProjection", "world", "modelViewMatrix", "normalMatrix", "boneMtx", "tex0", "outlineColor"},
        multi,
        with(multi, {"tex1", "multi_norMapColor"}),
        {"worldViewProjection", "blurOffset", "tex0", "mulColor", "addColor", "bloomScale"},
        {"worldViewProjection", "tex0", "tex1", "avgLum", "modLum"},
        {"worldViewProjection", "screenSize", "screenSizeInv", "tex0", "tex1"},
        {"worldViewProjection", "screenSize", "screenSizeInv", "tex0"},
        {"worldViewProjection", "tex0", "tex1", "tex2"},
        {"worldViewProjection", "tex0", "tex1", "mulColor", "addColor", "rippleIntensity", "rippleFreqency",
         "rippleUVScale", "rippleAspectInv", "rippleBlend"},
        {"worldViewProjection", "tex0", "uMtxTex0", "mulColor", "addColor", "normalMat0"},
        {"worldViewProjection", "tex0", "tex1", "tex2", "uMtxTex0", "uMtxTex1", "texClip0", "texClip1", "mulColor",
         "addColor", "alphaBlend", "distortIntensity"},
        {"worldViewProjection", "maskFlip", "maskMul", "tex0", "tex1", "uMtxTex0", "uMtxTex1", "mulColor", "addColor",
         "trTime", "trVague"},
        {"worldViewProjection", "tex0", "tex1"},
        field,
        field,
        field,
        field,
    };
    for (int32_t id = SPRITE_PC; id <= RSHADER_LAST_PC; ++id) {
        SCOPED_TRACE(RShaderTable::row(id)->name);
        const rs_ptr<RShader> shader = RShader::get(id);
        ASSERT_TRUE(shader);
        EXPECT_NE(shader->program(), 0u);
        EXPECT_EQ(shader->id(), id);
        EXPECT_EQ(shader->row(), RShaderTable::row(id));
        for (const std::string& name : uniforms[id]) {
            const RShader::UniformSlot slot = shader->uniform(uniformId(name));
            // GL gives -1 for a uniform that the linked program does not use, so it is not enough
            // for the source to declare the name.
            EXPECT_GE(slot.location, 0) << name;
            // The slot takes its count from the uniform table, the same number an upload by this
            // id is meant to cover.
            EXPECT_EQ(slot.count, RUniformTable::entry(uniformId(name))->count) << name;
        }
        // The second entry of a shared name finds the same uniform.
        EXPECT_EQ(shader->uniformLocation(RUNIFORM_screenSize2), shader->uniformLocation(RUNIFORM_screenSize));
    }
    // The ids after the PC range still get a shader object. It has program 0 and so stands for the
    // fixed pipeline.
    for (int32_t id = RSHADER_LAST_PC + 1; id < RShaderTable::kIdCount; ++id) {
        const rs_ptr<RShader> shader = RShader::get(id);
        ASSERT_TRUE(shader) << id;
        EXPECT_EQ(shader->program(), 0u) << id;
    }
    // Empty pointers come back for the NONE id, for the first id past the table and for the slot
    // count itself.
    EXPECT_FALSE(RShader::get(RSHADER_NONE));
    EXPECT_FALSE(RShader::get(151));
    EXPECT_FALSE(RShader::get(RShader::kSlotCount));
}

TEST_F(RShaderTest, WithGlslOffEveryIdIsFixedFunctionAndBindsProgramZero)
{
    buildWithGlsl(false);
    EXPECT_FALSE(RShader::isAvailable());
    for (int32_t id = 1; id < RShaderTable::kIdCount; ++id) {
        const rs_ptr<RShader> shader = RShader::get(id);
        ASSERT_TRUE(shader) << id;
        // Created although there is no program: callers must not use program 0 as the sign of a
        // failed build.
        EXPECT_TRUE(shader->isCreated());
        EXPECT_EQ(shader->program(), 0u) << id;
        // GL ignores uploads to location -1, so code that sets uniforms need not ask whether GLSL
        // is on.
        EXPECT_EQ(shader->uniformLocation(RUNIFORM_worldViewProjection), -1);
    }
    // Makes the context forget the current shader, so the next bind must issue its call. It comes
    // before the recorder so that its own calls are not counted.
    m_context.resetRenderState();
    GlCallRecorder recorder;
    EXPECT_TRUE(RShader::get(SPRITE_PC)->bind());
    ASSERT_EQ(recorder.count("glUseProgram"), 1u);
    EXPECT_EQ(recorder.named("glUseProgram")[0].args, std::vector<double>{0.0});

    // Another fixed-function shader is another shader, though its program is 0 too.
    m_context.renderState().dirty = 0;
    m_context.textureStages().apply();
    m_context.textureCombiner().apply();
    EXPECT_TRUE(RShader::get(SIMPLE_PC)->bind());
    // The second call passes 0 again. The context compares shader ids and not GL programs, so a
    // change between two fixed-function shaders still counts as a change.
    ASSERT_EQ(recorder.count("glUseProgram"), 2u);
    EXPECT_EQ(recorder.named("glUseProgram")[1].args, std::vector<double>{0.0});
    EXPECT_EQ(m_context.renderState().dirty, RRenderState::kAlphaTest);
    // All eight bits are set here and all sixteen below, so every stage is sent again after a
    // change of shader.
    EXPECT_EQ(m_context.textureStages().dirtyMask(), 0xFF);
    EXPECT_EQ(m_context.textureCombiner().dirtyMask(), 0xFFFF);
    // Despite its name, this holds the id of the shader and not the GL program.
    EXPECT_EQ(m_context.currentProgram(), static_cast<uint32_t>(SIMPLE_PC));
}

TEST_F(RShaderTest, BindingTheCurrentProgramAgainIssuesNoCallUntilAReset)
{
    buildWithGlsl(true);
    ASSERT_TRUE(RShader::isAvailable());
    const rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
    const rs_ptr<RShader> simple = RShader::get(SIMPLE_PC);
    ASSERT_TRUE(sprite && simple);
    // Start from no known shader, so that the first bind below is a real change.
    m_context.resetRenderState();

    GlCallRecorder recorder;
    EXPECT_TRUE(sprite->bind());
    EXPECT_TRUE(sprite->bind());
    // Two binds, one call: the second finds its shader already current and returns true without
    // touching GL.
    EXPECT_EQ(recorder.count("glUseProgram"), 1u);
    EXPECT_EQ(m_context.currentProgram(), static_cast<uint32_t>(sprite->id()));

    // Another program marks the cached state that programs change.
    m_context.renderState().dirty = 0;
    m_context.textureStages().apply();
    m_context.textureCombiner().apply();
    EXPECT_TRUE(simple->bind());
    EXPECT_EQ(recorder.count("glUseProgram"), 2u);
    EXPECT_EQ(m_context.renderState().dirty, RRenderState::kAlphaTest);
    EXPECT_EQ(m_context.textureStages().dirtyMask(), 0xFF);
    EXPECT_EQ(m_context.textureCombiner().dirtyMask(), 0xFFFF);

    // The same shader stays wanted, but the reset has dropped the record of it, so the third call
    // must be made. This is what restores the program after other code has changed it directly.
    m_context.resetRenderState();
    EXPECT_TRUE(simple->bind());
    EXPECT_EQ(recorder.count("glUseProgram"), 3u);
    // GL receives the program name, whereas currentProgram compares the shader id.
    EXPECT_EQ(recorder.named("glUseProgram")[2].args, std::vector<double>{static_cast<double>(simple->program())});
}

TEST_F(RShaderTest, AttributesAreBoundByTheIdsFormat)
{
    // The table is not built here: each case creates its own shader, so the recorder sees the
    // calls of that one alone.
    m_context.setGlslEnabled(true);
    RFileLoader& loader = *RAppBase::instance()->builtinLoader();
    struct Case {
        int32_t id;
        size_t bindings;
    };
    // Ids 5 and 6 share the sources of 3 and 4 but bind F3 and F4.
    const Case cases[] = {{SIMPLE_UVANIM_PC, 3}, {RIMLIGHT_PC, 4}, {DAX_BONE_PC, 7}, {DAX_BONE_RIM_PC, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const RShaderRow& row = *RShaderTable::row(c.id);
        rs_ptr<RShader> shader(new RShader());
        // A new recorder in each round starts the count at zero.
        GlCallRecorder recorder;
        ASSERT_TRUE(shader->create(c.id, loader.loadFile(row.vertexPath, 0, 4), loader.loadFile(row.fragmentPath, 0, 4),
                                   row.vertexPath, row.fragmentPath));
        EXPECT_EQ(recorder.count("glBindAttribLocation"), c.bindings);
        // An attribute's location is its place in the format: position 0, colour 1, coordinates 2.
        // The bindings take effect at the link, so they must be made before it.
        EXPECT_EQ(glGetAttribLocation(shader->program(), "aTexCoord0"), 2);
        if (c.id == DAX_BONE_RIM_PC || c.id == RIMLIGHT_PC) {
            // In both formats that have a normal it comes fourth, straight after the coordinates.
            EXPECT_EQ(glGetAttribLocation(shader->program(), "aNormal"), 3);
        }
    }
}

TEST_F(RShaderTest, AFailedBuildResetsTheShader)
{
    m_context.setGlslEnabled(true);
    // A valid fragment source for all cases, so the outcome depends on the vertex source alone.
    const std::string fragment = "#version 130\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    struct Case {
        const char* name;
        std::string vertex;
        bool built;
    };
    // The accented comment compiles because such characters become question marks first. The
    // missing include fails because its line stays in the text and reaches the GLSL compiler,
    // which rejects it.
    const Case cases[] = {
        {"plain", "#version 130\nin vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n", true},
        {"bytes above 127 in a comment",
         "#version 130\n// caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\nvoid main() { gl_Position = vec4(0.0); }\n", true},
        {"compile error", "#version 130\nvoid main() { gl_Position = nothing; }\n", false},
        {"include that does not load", "#version 130\n#include \"missing.h\"\nvoid main() { gl_Position = vec4(0.0); }\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rs_ptr<RShader> shader(new RShader());
        EXPECT_EQ(shader->create(QX_PRIMVE_COLOR, blockOf(c.vertex), blockOf(fragment), u"/spec_pc/shader_glsl/t.vert",
                                 u"/spec_pc/shader_glsl/t.frag"),
                  c.built);
        EXPECT_EQ(shader->isCreated(), c.built);
        // A failed build leaves id 0 and program 0, so a half-built shader cannot be taken for the
        // one asked for.
        EXPECT_EQ(shader->id(), c.built ? QX_PRIMVE_COLOR : 0);
        EXPECT_EQ(shader->program() != 0, c.built);
    }
    // Without sources the slot stays empty.
    rs_ptr<RShader> shader(new RShader());
    EXPECT_FALSE(shader->create(QX_PRIMVE_COLOR, nullptr, blockOf(fragment), u"/a.vert", u"/a.frag"));
}

TEST_F(RShaderTest, UploadsReachTheCachedLocationsAndRefuseId109)
{
    buildWithGlsl(true);
    const rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
    ASSERT_TRUE(sprite);
    // The upload calls of GL act on the program in use, so the shader must be bound before its
    // uniforms are set.
    sprite->bind();
    const GLuint program = sprite->program();

    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The last two arguments are the number of vectors and the components of each: here one vector
    // of four.
    EXPECT_TRUE(sprite->setUniformVector(RUNIFORM_mulColor, colour, 1, 4));
    const float add[3] = {0.125f, 0.0f, 1.0f};
    EXPECT_TRUE(sprite->setUniformVector(RUNIFORM_addColor, add, 1, 3));
    const int32_t unit = 1;
    EXPECT_TRUE(sprite->setUniformInt(RUNIFORM_tex1, &unit));
    // Row-major with a translation in the last column.
    const float matrix[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
    EXPECT_TRUE(sprite->setUniformMatrix(RUNIFORM_uMtxTex0, matrix, 1, 4));

    float read[16] = {};
    // Reads the value back from GL through the cached location, so this checks both the location
    // and the upload.
    glGetUniformfv(program, sprite->uniformLocation(RUNIFORM_mulColor), read);
    EXPECT_EQ(std::vector<float>(read, read + 4), std::vector<float>(colour, colour + 4));
    glGetUniformfv(program, sprite->uniformLocation(RUNIFORM_addColor), read);
    EXPECT_EQ(std::vector<float>(read, read + 3), std::vector<float>(add, add + 3));
    GLint readUnit = -1;
    glGetUniformiv(program, sprite->uniformLocation(RUNIFORM_tex1), &readUnit);
    EXPECT_EQ(readUnit, 1);
    glGetUniformfv(program, sprite->uniformLocation(RUNIFORM_uMtxTex0), read);
    // Column-major in GL: the translation is the fourth column.
    EXPECT_EQ((std::vector<float>{read[12], read[13], read[14]}), (std::vector<float>{5, 6, 7}));
    // An upload with the wrong type or size for its uniform would leave an error here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Created after the valid uploads, so an empty list of calls shows that a refused id does not
    // reach GL at all.
    GlCallRecorder recorder;
    EXPECT_FALSE(sprite->setUniformVector(RUNIFORM_COUNT, colour, 1, 4));
    EXPECT_FALSE(sprite->setUniformInt(RUNIFORM_COUNT, &unit));
    EXPECT_FALSE(sprite->setUniformMatrix(RUNIFORM_COUNT, matrix, 1, 4));
    EXPECT_FALSE(sprite->setUniformVector(-1, colour, 1, 4));
    EXPECT_TRUE(recorder.calls().empty());
    // The last valid id is accepted and its call is made, although the sprite shader is not listed
    // with this uniform. The range check looks at the id and not at what the program contains.
    EXPECT_TRUE(sprite->setUniformVector(RUNIFORM_multi_globalAmbient, colour, 1, 4));
    EXPECT_EQ(recorder.count("glUniform4fv"), 1u);
}

TEST_F(RShaderTest, TheSpriteShaderDrawsItsTextureTimesTheDrawColour)
{
    buildWithGlsl(true);
    const rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
    ASSERT_TRUE(sprite);
    // Two rows of two texels. GL puts the first row at v = 0, so red and green make up the lower
    // half of the picture.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 200, 100, 50, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, and with only level 0 loaded the texture would
    // be incomplete. Nearest sampling also keeps each quarter in one plain colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Other tests share the GL context, so state that could hide or change pixels is switched off
    // first.
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST})
        glDisable(cap);
    // With no buffer bound, the attribute pointers below are addresses in memory. With one bound,
    // GL would take them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, 64, 64);

    // The calls above went round the context's caches, so they are reset before the bind.
    m_context.resetRenderState();
    sprite->bind();
    // The vertices are already in clip space from -1 to 1, so identity matrices leave them where
    // they are.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float mul[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    const float add[3] = {0.0f, 0.0f, 0.25f};
    const float noMask[4] = {};
    const int32_t unit0 = 0;
    sprite->setUniformMatrix(RUNIFORM_worldViewProjection, identity, 1, 4);
    sprite->setUniformMatrix(RUNIFORM_uMtxTex0, identity, 1, 4);
    sprite->setUniformVector(RUNIFORM_mulColor, mul, 1, 4);
    sprite->setUniformVector(RUNIFORM_addColor, add, 1, 3);
    sprite->setUniformVector(RUNIFORM_alphaMask, noMask, 1, 4);
    sprite->setUniformInt(RUNIFORM_tex0, &unit0);

    // F1 vertices: position, colour, coordinates.
    const float vertices[4][9] = {{-1, -1, 0, 1, 1, 1, 1, 0, 0},
                                  {1, -1, 0, 1, 1, 1, 1, 1, 0},
                                  {1, 1, 0, 1, 1, 1, 1, 1, 1},
                                  {-1, 1, 0, 1, 1, 1, 1, 0, 1}};
    const RVertexFormatDesc& format = *RShader::vertexFormat(SPRITE_PC);
    for (int32_t i = 0; i < format.attributeCount; ++i) {
        const RVertexFormatDesc::Attribute& a = format.attributes[static_cast<size_t>(i)];
        // The index serves as the location, because the shader binds its attributes in the order
        // of the format.
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), a.componentCount, GL_FLOAT, GL_FALSE, format.stride,
                              reinterpret_cast<const uint8_t*>(vertices) + a.offset);
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    for (int32_t i = 0; i < format.attributeCount; ++i)
        glDisableVertexAttribArray(static_cast<GLuint>(i));

    const std::vector<uint8_t> pixels = qx::test::GlTestContext::readBackBuffer(0, 0, 64, 64);
    struct Probe {
        int32_t x, y, texel;
    };
    // Each texel covers 32 x 32 pixels of the 64 x 64 view, so 16 and 48 are the middles of the
    // quarters, far from the edges between them.
    for (const Probe p : {Probe{16, 16, 0}, Probe{48, 16, 1}, Probe{16, 48, 2}, Probe{48, 48, 3}}) {
        SCOPED_TRACE(p.texel);
        // Four bytes a pixel, 64 pixels a row, lowest row first: the point 16, 48 starts at byte
        // (48 x 64 + 16) x 4 = 12352.
        const uint8_t* got = &pixels[static_cast<size_t>((p.y * 64 + p.x) * 4)];
        const uint8_t* t = &texels[p.texel * 4];
        // Green is halved by the draw colour and blue gains 0.25 x 255, about 64, held at 255. The
        // last texel 200, 100, 50 gives 200, 50, 114. The tolerance of 2 takes up the rounding.
        const int32_t expected[3] = {t[0], t[1] / 2, std::min(255, t[2] + 64)};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], expected[c], 2) << c;
    }
    glDeleteTextures(1, &texture);
    // This call bypasses the context, which would still take the sprite shader for the current
    // one. The reset that follows drops that record.
    glUseProgram(0);
    m_context.resetRenderState();
}

TEST_F(RShaderTest, ReleaseAllEmptiesTheTableAndTheFormats)
{
    buildWithGlsl(false);
    // Formats belong to the ids and not to programs, so they are there even with GLSL off.
    ASSERT_NE(RShader::vertexFormat(SPRITE_PC), nullptr);
    EXPECT_EQ(RShader::vertexFormat(SPRITE_PC)->stride, 36);
    EXPECT_EQ(RShader::vertexFormat(RSHADER_NONE), nullptr);
    // TearDown calls this again, so releasing an empty table has to work. The pointers that
    // vertexFormat gave out earlier must not be used after it.
    RShader::releaseAll();
    EXPECT_FALSE(RShader::get(SPRITE_PC));
    EXPECT_EQ(RShader::vertexFormat(SPRITE_PC), nullptr);
}

} // namespace
