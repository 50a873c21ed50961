/*
 * Draws through drawMesh() in a GL context and reads back what arrived: uniforms of a small GLSL
 * program, texture stages, depth state, or the fixed-function combiner units. The fixture keeps
 * one shader and one set of arguments, and a test changes arguments between draws, so a setting
 * stays in force until it is changed again. Two tests of the colour and matrix helpers need no
 * context. The GLEW header comes first because it refuses to compile after another GL header.
 */
#include <GL/glew.h>

#include "engine/render/RRenderDraw.h"

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RColorUtil.h"
#include "engine/render/RFog.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMatrix33.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTexture.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/RLightNode.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/engine/render/RenderTestShaders.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

namespace {

// Declares, and uses, every uniform the cases read.
constexpr std::string_view kVertex = R"(#version 130
in vec3 aPosition;
in vec4 aColor;
in vec2 aTexCoord0;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform float rimPower;
uniform vec3 rimColor;
uniform vec2 planeFogParam;
uniform vec2 depthFogParam;
uniform vec3 lamp0Vec;
uniform float shininess;
uniform float _time;
uniform mat4 uMtxTex1;
uniform vec4 ambientColor;
uniform vec4 diffuseColor;
uniform int lampCount;
uniform vec4 lampAttnParam[8];
uniform vec3 lampSpotParam[8];
uniform int toonShaderON;
uniform vec3 toonDirectLight;
out vec4 vColor;
void main()
{
    float s = rimPower + shininess + _time + planeFogParam.x + depthFogParam.y + float(lampCount + toonShaderON);
    vec3 v = addColor + rimColor + lamp0Vec + toonDirectLight + lampSpotParam[0] + lampSpotParam[7];
    vec4 w = mulColor + ambientColor + diffuseColor + uMtxTex1[0] + uMtxTex1[1] + lampAttnParam[0] + lampAttnParam[7];
    vColor = aColor * (w + vec4(v, s));
    gl_Position = vec4(aPosition + vec3(aTexCoord0, 0.0), 1.0);
}
)";
// The fragment stage has to use vColor: a linker may drop uniforms that do not reach the output,
// and their locations would then be -1.
constexpr std::string_view kFragment = R"(#version 130
in vec4 vColor;
void main() { gl_FragColor = vColor; }
)";

// glGetUniformfv writes as many floats as the uniform's type has, whatever count says, so the
// buffer holds the 16 of a mat4 and is cut afterwards. A value of -99 in a failure means nothing
// was read.
std::vector<float> uniform(const RShader& shader, const char* name, int32_t count)
{
    std::vector<float> v(16, -99.0f);
    const GLint location = glGetUniformLocation(shader.program(), name);
    EXPECT_GE(location, 0) << name;
    glGetUniformfv(shader.program(), location, v.data());
    v.resize(static_cast<size_t>(count));
    return v;
}

int32_t uniformInt(const RShader& shader, const char* name)
{
    // As above, -99 stays when the name has no location.
    GLint v = -99;
    glGetUniformiv(shader.program(), glGetUniformLocation(shader.program(), name), &v);
    return v;
}

class RDrawMeshTest : public qx::test::PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        // The base SetUp may have skipped or failed, and then there is no context to build a
        // shader in.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_shader = qx::test::makeTestShader(2, kVertex, kFragment);
        ASSERT_TRUE(m_shader);
        m_args.material = new RMaterial(2);
        m_args.material->setDefaults();
    }
    void TearDown() override
    {
        // The arguments hold references to textures and the material; they and the shader are
        // dropped while the base class still has its context up.
        m_args = {};
        m_shader = nullptr;
        PipelineTest::TearDown();
    }
    void draw(float rimPower = 2.5f) { RRender::drawMesh(*m_shader, rimPower, m_args); }

    rs_ptr<RShader> m_shader;
    RRender::DrawMeshArgs m_args;
};

} // namespace

TEST_F(RDrawMeshTest, ColourModesGiveMulAndAddColours)
{
    struct Case {
        int32_t blendMode;
        RVector4 colour;
        int32_t colourMode;
        std::vector<float> mul;
        std::vector<float> add;
    };
    // Blend mode 6 takes alpha into the colour and sends alpha 1: (1, 0, 0) at 0.5 becomes (0.5,
    // 0, 0, 1) in colour mode 4, and plain 0.5 grey in modes 0 and 2. With blend mode 0, colour
    // mode 4 multiplies by the colour, mode 2 adds its rgb and keeps only alpha in the product,
    // and mode 1 ignores it.
    const std::vector<Case> cases = {
        {6, {1, 0, 0, 0.5f}, 4, {0.5f, 0, 0, 1}, {0, 0, 0}},
        {6, {1, 0, 0, 0.5f}, 0, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0}},
        {6, {1, 0, 0, 0.5f}, 2, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0}},
        {0, {0.25f, 0.5f, 0.75f, 0.5f}, 2, {1, 1, 1, 0.5f}, {0.25f, 0.5f, 0.75f}},
        {0, {0.25f, 0.5f, 0.75f, 0.5f}, 4, {0.25f, 0.5f, 0.75f, 0.5f}, {0, 0, 0}},
        {0, {0.25f, 0.5f, 0.75f, 0.5f}, 1, {1, 1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blendMode << " mode " << c.colourMode);
        m_args.blendMode = c.blendMode;
        m_args.color = c.colour;
        m_args.colorMode = c.colourMode;
        draw();
        // Exact comparison works because the values are binary fractions that a float holds
        // without rounding.
        EXPECT_EQ(uniform(*m_shader, "mulColor", 4), c.mul);
        EXPECT_EQ(uniform(*m_shader, "addColor", 3), c.add);
    }
}

TEST_F(RDrawMeshTest, AdditiveRowsTurnRimFogAndLightingOff)
{
    rs_ptr<RFog> fog = context().getDefaultFog();
    fog->planeParam = {3.0f, 4.0f};
    fog->depthParam = {5.0f, 6.0f};
    context().getDefaultLightNode()->direction = {1.0f, 0.0f, 0.0f};
    // Everything is switched on, so the zeros read below can only come from the blend mode.
    m_args.planeFog = m_args.depthFog = m_args.lighting = true;
    m_args.rimColor = {1.0f, 0.5f, 0.0f, 0.5f};
    // These are the modes from 0 to 31 that leave 2 when divided by 4.
    for (int32_t mode : {2, 10, 18, 26, 6, 14, 22, 30}) {
        SCOPED_TRACE(mode);
        m_args.blendMode = mode;
        draw();
        EXPECT_EQ(uniform(*m_shader, "rimPower", 1), std::vector<float>{0.0f});
        EXPECT_EQ(uniform(*m_shader, "rimColor", 3), (std::vector<float>{0, 0, 0}));
        EXPECT_EQ(uniform(*m_shader, "planeFogParam", 2), (std::vector<float>{0, 0}));
        EXPECT_EQ(uniform(*m_shader, "depthFogParam", 2), (std::vector<float>{0, 0}));
        // The shader gets a fixed downward direction instead of the (1, 0, 0) given to the light.
        EXPECT_EQ(uniform(*m_shader, "lamp0Vec", 3), (std::vector<float>{0, -1, 0}));
        EXPECT_EQ(uniform(*m_shader, "ambientColor", 4), (std::vector<float>{1, 1, 1, 1}));
    }
    // The same arguments with a mode outside the list bring the values through, which proves that
    // they were set at all.
    m_args.blendMode = 1;
    draw();
    EXPECT_EQ(uniform(*m_shader, "rimPower", 1), std::vector<float>{2.5f});
    // The rim colour is multiplied by its alpha: (1, 0.5, 0) at 0.5 gives (0.5, 0.25, 0).
    EXPECT_EQ(uniform(*m_shader, "rimColor", 3), (std::vector<float>{0.5f, 0.25f, 0}));
    EXPECT_EQ(uniform(*m_shader, "planeFogParam", 2), (std::vector<float>{3, 4}));
    EXPECT_EQ(uniform(*m_shader, "depthFogParam", 2), (std::vector<float>{5, 6}));
    EXPECT_EQ(uniform(*m_shader, "lamp0Vec", 3), (std::vector<float>{1, 0, 0}));
    // Lit: ambient and diffuse by the default light's first two colours.
    context().getDefaultLightNode()->color1 = {0.5f, 0.5f, 0.5f, 1.0f};
    draw();
    EXPECT_EQ(uniform(*m_shader, "ambientColor", 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    // Only color1 was halved, so the diffuse colour, which takes the second one, stays white.
    EXPECT_EQ(uniform(*m_shader, "diffuseColor", 4), (std::vector<float>{1, 1, 1, 1}));
    // Unlit: diffuse folded into ambient, clamped.
    m_args.lighting = false;
    draw();
    EXPECT_EQ(uniform(*m_shader, "ambientColor", 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(uniform(*m_shader, "diffuseColor", 4), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(RDrawMeshTest, TextureScaleShininessTimeAndLamps)
{
    rs_ptr<RTexture> t = new RTexture();
    // The picture covers 300 by 200 of a 512 by 256 texture, so the coordinates shrink by 300 /
    // 512 = 0.5859375 and 200 / 256 = 0.78125, found on the diagonal at 0 and 5.
    ASSERT_TRUE(t->setup(300, 200, 512, 256, RPixelFormat::RGBA8888, true));
    m_args.textures[1] = t;
    draw();
    const std::vector<float> scale = uniform(*m_shader, "uMtxTex1", 16);
    EXPECT_FLOAT_EQ(scale[0], 0.5859375f);
    EXPECT_FLOAT_EQ(scale[5], 0.78125f);
    EXPECT_EQ(scale[15], 1.0f);
    // Without the texture the scale must return to 1; otherwise the last one would stay in the
    // program.
    m_args.textures[1] = nullptr;
    draw();
    EXPECT_EQ(uniform(*m_shader, "uMtxTex1", 2), (std::vector<float>{1, 0}));

    // 200 is held at 128, a negative value at 0, and 5 is raised to 8, so the uniform is not
    // always the material's own number.
    for (const auto& [value, expected] : {std::pair{200.0f, 128.0f}, {-10.0f, 0.0f}, {5.0f, 8.0f}}) {
        m_args.material->shininess = value;
        draw();
        EXPECT_EQ(uniform(*m_shader, "shininess", 1), std::vector<float>{expected});
    }
    const float before = uniform(*m_shader, "_time", 1)[0];
    // The sleep lasts at least 20 ms and the check asks for more than 0.01 s, which leaves room
    // for a coarse clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    draw();
    EXPECT_GT(uniform(*m_shader, "_time", 1)[0], before + 0.01f);
    // No lamp was placed, yet the shader is told 8 and gets default parameters; the last
    // attenuation entry and the first spot entry are sampled.
    EXPECT_EQ(uniformInt(*m_shader, "lampCount"), 8);
    EXPECT_EQ(uniform(*m_shader, "lampAttnParam[7]", 4), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(uniform(*m_shader, "lampSpotParam[0]", 3), (std::vector<float>{-1, -1, 0}));
}

TEST_F(RDrawMeshTest, NoTexturesStillPutWhiteInTheFirstTwoStages)
{
    draw();
    const ShTextureStage& stages = context().textureStages();
    EXPECT_EQ(stages.stage(0).texture, context().getWhiteTexture());
    EXPECT_EQ(stages.stage(1).texture, context().getWhiteTexture());
    EXPECT_FALSE(stages.stage(2).texture);
    // Only the bits of stages 0 and 1 are compared; the mask may hold others.
    EXPECT_EQ(stages.enabledMask() & 3, 3);
}

TEST_F(RDrawMeshTest, DepthAlwaysTurnsTheDepthFunctionOff)
{
    RRenderState& state = context().renderState();
    state.depthTest = 1;
    state.depthFunctionOn = 1;
    // Cleared so that the depth bit seen after the draw was set by the draw itself.
    state.dirty = 0;
    m_args.depthAlways = true;
    draw();
    EXPECT_EQ(state.depthFunctionOn, 0);
    // Tested as a bit because the draw may mark other state too.
    EXPECT_TRUE(state.dirty & RRenderState::kDepth);
}

TEST(RColorUtilTest, PackedColoursAndClamping)
{
    // Red is the top byte and alpha the lowest: 0x80 is 128 / 255, about 0.50196.
    const RVector4 c = RColorUtil::toFloat4(0xFF000080u);
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
    EXPECT_NEAR(c.w, 0.50196f, 1e-5f);
    // The two limits may come in either order and give the same range.
    for (const auto& [a, b] : {std::pair{1.0f, 0.0f}, {0.0f, 1.0f}}) {
        RVector4 v{-1.0f, 0.5f, 2.0f, 1.0f};
        EXPECT_EQ(RColorUtil::clamp(v, a, b), (RVector4{0.0f, 0.5f, 1.0f, 1.0f}));
    }
    RVector4 m{1, 2, 3, 4};
    EXPECT_EQ(RColorUtil::multiply(m, {2, 2, 2, 0.5f}), (RVector4{2, 4, 6, 2}));
    // The sum starts from the product (2, 4, 6, 2), because both functions change their first
    // argument.
    EXPECT_EQ(RColorUtil::sum(m, {1, 1, 1, 1}), (RVector4{3, 5, 7, 3}));
}

TEST(RMatrix33Test, InverseByCofactorsAndTheZeroDeterminant)
{
    // A new matrix is the identity, so this one has the rows (2, 1, 0), (0, 4, 0) and (0, 0, 0.5).
    // Its determinant is 4, and element 1 of the inverse is -(1 * 0.5) / 4 = -0.125.
    RMatrix33 a;
    a.m[0] = 2;
    a.m[1] = 1;
    a.m[4] = 4;
    a.m[8] = 0.5f;
    RMatrix33 inv;
    inv.setInverse(a);
    EXPECT_FLOAT_EQ(inv.m[0], 0.5f);
    EXPECT_FLOAT_EQ(inv.m[1], -0.125f);
    EXPECT_FLOAT_EQ(inv.m[4], 0.25f);
    EXPECT_FLOAT_EQ(inv.m[8], 2.0f);
    inv.transpose();
    // The transpose moves the off-diagonal value from row 0, column 1 to row 1, column 0.
    EXPECT_FLOAT_EQ(inv.m[3], -0.125f);
    RMatrix33 singular;
    singular.m[4] = 0;
    // A zero determinant gives a matrix of zeros, which also replaces the earlier inverse, rather
    // than infinities from a division.
    inv.setInverse(singular);
    for (float f : inv.m)
        EXPECT_EQ(f, 0.0f);
    RMatrix44 wide;
    wide.m[6] = 7;
    wide.m[3] = 9;
    RMatrix33 upper;
    upper.setUpper(wide);
    // Element 6 of the wide matrix is row 1, column 2, which is element 5 in three columns.
    // Element 3 lies in the fourth column and must not be taken over.
    EXPECT_EQ(upper.m[5], 7);
    EXPECT_EQ(upper.m[2], 0);
}

namespace {

// One source list serves both rgb and alpha, as the rows never differ there; the functions can.
struct UnitRow {
    std::array<int32_t, 3> sources;
    int32_t rgbFunction;
    int32_t alphaFunction;
};

void expectUnit(const ShTextureCombiner& combiner, int32_t i, const UnitRow& row)
{
    SCOPED_TRACE(testing::Message() << "unit " << i);
    const ShTextureCombiner::Unit& u = combiner.unit(i);
    EXPECT_EQ(u.rgbSources, row.sources);
    EXPECT_EQ(u.alphaSources, row.sources);
    EXPECT_EQ(u.rgbFunction, row.rgbFunction);
    EXPECT_EQ(u.alphaFunction, row.alphaFunction);
}

// A fixed-function shader for id 2, built with GLSL off.
rs_ptr<RShader> fixedShader()
{
    rs_ptr<RShader> shader = new RShader();
    EXPECT_TRUE(shader->create(2, nullptr, nullptr, u"", u""));
    // Program 0 means there is no GLSL program, so the draw goes through the combiner units.
    EXPECT_EQ(shader->program(), 0u);
    return shader;
}

} // namespace

TEST(RDrawMeshFixedTest, CombinerRowsByStageVertexColourAndColourMode)
{
    QX_REQUIRE_GL_CONTEXT();
    // Each row gives the first two units. In the first one unit 0 multiplies the vertex colour by
    // the texture, and unit 1 multiplies that by the constant colour. In colour mode 2 with the
    // pipeline, unit 1 adds the constant's rgb instead but still multiplies alpha.
    struct Case {
        bool pipeline;
        bool vertexColour;
        int32_t colourMode;
        UnitRow unit0;
        UnitRow unit1;
    };
    // Sources 0 primary, 1 constant, 2 previous, 3 texture; functions 0
    // replace, 1 modulate, 2 add. Without the pipeline there is no white
    // texture, so no stage is enabled.
    const std::vector<Case> cases = {
        {true, true, 4, {{0, 3, 2}, 1, 1}, {{1, 2, 2}, 1, 1}},
        {true, true, 0, {{0, 3, 2}, 1, 1}, {{2, 2, 2}, 0, 0}},
        {true, false, 2, {{3, 2, 2}, 0, 0}, {{1, 2, 2}, 2, 1}},
        {false, true, 2, {{0, 1, 1}, 2, 1}, {{2, 2, 2}, 0, 0}},
        {false, true, 0, {{0, 1, 1}, 0, 0}, {{2, 2, 2}, 0, 0}},
        {false, false, 4, {{1, 1, 1}, 0, 0}, {{2, 1, 2}, 1, 1}},
        {false, false, 0, {{1, 1, 1}, 0, 0}, {{2, 2, 2}, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pipeline " << c.pipeline << " vertex colour " << c.vertexColour
                                        << " mode " << c.colourMode);
        // A new context for each row, so that no unit keeps its setting from the row before.
        RGraphicContext context;
        context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
        if (c.pipeline)
            context.setupPipeline();
        // The limit has to be queried before it is read, here as the combiner's unit count and
        // below as the check that both compared units exist.
        context.textureStages().queryUnitLimits();
        context.textureCombiner().setActiveUnitCount(context.textureStages().unitLimit());
        ASSERT_GE(context.textureStages().unitLimit(), 2);
        const rs_ptr<RShader> shader = fixedShader();
        RRender::DrawMeshArgs args;
        args.vertexColor = c.vertexColour;
        args.colorMode = c.colourMode;
        args.color = {0.25f, 0.5f, 0.75f, 1.0f};
        RRender::drawMesh(*shader, 0.0f, args);
        ShTextureCombiner& combiner = context.textureCombiner();
        expectUnit(combiner, 0, c.unit0);
        expectUnit(combiner, 1, c.unit1);
        if (c.colourMode) {
            // The colour sits in unit 1, except without the pipeline and with vertex colours,
            // where unit 0 already combines the two. Colour mode 0 does not use it and is left
            // out.
            EXPECT_EQ(combiner.unit(c.pipeline ? 1 : (c.vertexColour ? 0 : 1)).constantColor, args.color);
        }

        // Until apply() the rows exist only in the combiner object; from here on the values are
        // read back from GL.
        combiner.apply();
        GLint value = 0;
        glActiveTexture(GL_TEXTURE1);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_SRC0_RGB, &value);
        // Source 0 of unit 1 is either 1 or 2 in the rows above, so two outcomes are enough.
        EXPECT_EQ(value, c.unit1.sources[0] == 1 ? GL_CONSTANT : GL_PREVIOUS);
        glActiveTexture(GL_TEXTURE0);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &value);
        EXPECT_EQ(value, c.unit0.rgbFunction == 0 ? GL_REPLACE : c.unit0.rgbFunction == 1 ? GL_MODULATE : GL_ADD);
        if (c.pipeline)
            context.releasePipeline();
    }
    // The contexts' default skeletons leave the live lists now.
    RKeepAliveList::releaseUnusedAll();
}
