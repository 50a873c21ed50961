/*
 * Checks how RMaterial chooses, copies and uploads its shader parameters, and how the start of a
 * screen turns the default RFog into fixed-function GL fog. The fixture turns GLSL on and builds
 * the shaders; a test then binds one, lets a material upload to it, and reads the values back from
 * the program or counts the glUniform calls. The paramKind of a material links the two sides,
 * since values are sent only to a shader of the same kind. glew.h comes first because it must
 * precede other OpenGL headers.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RFog.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RLightEnvironment.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

namespace {

using qx::test::GlCallRecorder;

// Shared setup for tests that need live shader programs. The shaders are built before and released
// after each test, so uniform values written by one test do not carry over to the next.
class RMaterialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        ASSERT_TRUE(m_app.started());
        // The flag has to be set before buildAll, which consults it: built with GLSL off, the
        // shaders have no program to upload to.
        m_context.setGlslEnabled(true);
        RShader::buildAll();
    }
    void TearDown() override
    {
        // OpenGL only flags a program for deletion while it is current, so it is unbound before
        // the shaders are released.
        glUseProgram(0);
        RShader::releaseAll();
    }

    // n floats of a uniform of the shader's program, by GLSL name.
    static std::vector<float> read(const RShader& shader, const std::string& name, size_t n)
    {
        // glGetUniformfv writes as many floats as the uniform has components, whatever n says.
        // Sixteen is enough for a 4 x 4 matrix, and the surplus is cut off afterwards. The odd
        // fill value exposes components that were not written.
        std::vector<float> v(16, -99.0f);
        const GLint location = glGetUniformLocation(shader.program(), name.c_str());
        EXPECT_GE(location, 0) << name;
        glGetUniformfv(shader.program(), location, v.data());
        v.resize(n);
        return v;
    }
    // Fetches and binds a shader, because glUniform calls act on the current program. A helper
    // that returns a value cannot use ASSERT, so the callers check the result again before they
    // use it.
    static rs_ptr<RShader> bound(int32_t id)
    {
        rs_ptr<RShader> shader = RShader::get(id);
        EXPECT_TRUE(shader && shader->program() != 0) << id;
        if (shader)
            shader->bind();
        return shader;
    }
    // Sums the calls of the five vector forms listed here. An upload through another glUniform
    // function would not be counted.
    static size_t uniformCalls(const GlCallRecorder& recorder)
    {
        size_t n = 0;
        for (const char* name : {"glUniform1fv", "glUniform2fv", "glUniform3fv", "glUniform4fv", "glUniform1iv"})
            n += recorder.count(name);
        return n;
    }

    // Members are constructed in this order and destroyed in reverse, so the context exists before
    // the app and outlives it.
    RGraphicContext m_context;
    qx::test::ShaderTestApp m_app{RBuiltinPackage::data(), RBuiltinPackage::size()};
};

TEST_F(RMaterialTest, ConstructorSetsTheKindAndRimLightOfItsType)
{
    struct Case {
        int32_t type;
        int32_t kind;
    };
    // Types 20, 22 and 23 take their own number as kind, while the others get 0, which means no
    // parameter set. The rim light is the same for every type tried here.
    for (const Case c : {Case{2, 0}, Case{20, 20}, Case{21, 0}, Case{22, 22}, Case{23, 23}, Case{31, 0}}) {
        SCOPED_TRACE(c.type);
        rs_ptr<RMaterial> material = new RMaterial(c.type);
        EXPECT_EQ(material->type, c.type);
        EXPECT_EQ(material->paramKind, c.kind);
        EXPECT_EQ(material->rimPower, 6.0f);
        EXPECT_EQ(material->rimColor, (RVector4{0.25f, 0.125f, 0.25f, 1.0f}));
    }
    rs_ptr<RMaterial> toon = new RMaterial(20);
    // The result has four floats even when three are asked for, and the last one is then 0.
    EXPECT_EQ(toon->values(28, 3), (std::array<float, 4>{0.1f, 0.24f, 0.1f, 0.0f}));
    EXPECT_EQ(toon->value(44), 0.1f);

    toon->shininess = 7.0f;
    toon->deferredLightColor = {1, 2, 3, 4};
    // Resets the colours and the shininess but leaves the deferred light colour and the kind
    // alone, so it is not a full return to the constructed state.
    toon->setDefaults();
    EXPECT_EQ(toon->ambient, (RVector4{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(toon->diffuse, (RVector4{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(toon->emission, (RVector4{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(toon->shininess, 0.0f);
    EXPECT_EQ(toon->deferredLightColor, (RVector4{1, 2, 3, 4})) << "kept";
    EXPECT_EQ(toon->paramKind, 20);
}

// A clone has the type asked for, but its kind and values survive only from toon to toon. The copy
// of a type 22 material keeps the type and loses the kind, so it no longer uploads anything.
TEST_F(RMaterialTest, ClonesKeepParametersOnlyForTheToonGradation)
{
    rs_ptr<RMaterial> toon = new RMaterial(20);
    toon->setDefaults();
    toon->setValue(4, 0.5f);
    toon->rimPower = 2.0f;
    toon->extra = 9;
    toon->deferredLightInfo = {1, 2, 3, 4};

    rs_ptr<RMaterial> same(toon->clone());
    // A count of 1 means that this handle holds the only reference to the clone.
    EXPECT_EQ(same->refCount(), 1);
    EXPECT_EQ(same->type, 20);
    EXPECT_EQ(same->paramKind, 20);
    EXPECT_EQ(same->value(4), 0.5f);
    EXPECT_EQ(same->rimPower, 2.0f);
    EXPECT_EQ(same->extra, 9u);
    EXPECT_EQ(same->deferredLightInfo, (RVector4{1, 2, 3, 4}));
    EXPECT_EQ(same->ambient, toon->ambient);

    rs_ptr<RMaterial> outline(toon->cloneWithType(21));
    EXPECT_EQ(outline->type, 21);
    EXPECT_EQ(outline->paramKind, 0);

    rs_ptr<RMaterial> multi = new RMaterial(22);
    rs_ptr<RMaterial> multiCopy(multi->clone());
    EXPECT_EQ(multiCopy->type, 22);
    EXPECT_EQ(multiCopy->paramKind, 0);

    // A source without toon values gives the constructor's.
    rs_ptr<RMaterial> fromPlain(multi->cloneWithType(20));
    EXPECT_EQ(fromPlain->paramKind, 20);
    EXPECT_EQ(fromPlain->values(4, 3), (std::array<float, 4>{0.95f, 0.85f, 0.0f, 0.0f}));
    EXPECT_EQ(fromPlain->values(16, 3), (std::array<float, 4>{0.05f, 0.05f, 0.01f, 0.0f}));

    // The shader is looked up by the type of the material, and a type without a shader gives null.
    EXPECT_EQ(toon->getShader(), RShader::get(20));
    rs_ptr<RMaterial> nowhere = new RMaterial(200);
    EXPECT_FALSE(nowhere->getShader());
}

TEST_F(RMaterialTest, ToonGradationDefaultsReachShader20)
{
    rs_ptr<RShader> shader = bound(QX_SHADER_ID_TOON_GRADATION);
    ASSERT_TRUE(shader);
    rs_ptr<RMaterial> material = new RMaterial(20);
    // No value is set beforehand, so what arrives in the program is what the constructor stored.
    material->upload(shader);
    const RShader& s = *shader;
    EXPECT_EQ(read(s, "gradationThreshold", 3), (std::vector<float>{0.95f, 0.85f, 0.0f}));
    EXPECT_EQ(read(s, "gradationSubC", 3), (std::vector<float>{0.1f, 0.24f, 0.1f}));
    EXPECT_EQ(read(s, "gradationAddC", 3), (std::vector<float>{0.05f, 0.05f, 0.01f}));
    EXPECT_EQ(read(s, "baseSpEffAlpha", 1), (std::vector<float>{0.1f}));
    EXPECT_EQ(read(s, "zBlendFactor", 1), (std::vector<float>{0.0f}));
    // The operator is an integer uniform, so it is fetched with the integer query and not through
    // read. The start value of -1 keeps a failed query from passing as 0.
    GLint op = -1;
    glGetUniformiv(s.program(), glGetUniformLocation(s.program(), "gradationOperator"), &op);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "every upload has its uniform's width";
}

// Upload must stay silent when the kind differs from the shader, when it is 0, when a clone has
// lost it, when there is no shader, and when the shader has no program.
TEST_F(RMaterialTest, UploadNeedsTheKindOfTheShaderAndAProgram)
{
    struct Case {
        const char* name;
        int32_t materialType;
        int32_t shaderId;
        bool clone;
    };
    const Case cases[] = {
        {"kind 20 on shader 21", 20, QX_SHADER_ID_OUTLINE, false},
        {"kind 0", 2, SIMPLE_PC, false},
        {"clone of type 22", 22, QX_SHADER_ID_MULTI_LIGHT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rs_ptr<RShader> shader = bound(c.shaderId);
        ASSERT_TRUE(shader);
        rs_ptr<RMaterial> material = new RMaterial(c.materialType);
        if (c.clone)
            material = material->clone();
        // Recording starts after the shader is bound and the material built, so only calls made by
        // upload itself are counted.
        GlCallRecorder recorder;
        material->upload(shader);
        EXPECT_EQ(uniformCalls(recorder), 0u);
    }
    rs_ptr<RMaterial> toon = new RMaterial(20);
    GlCallRecorder recorder;
    toon->upload(nullptr);
    m_context.setGlslEnabled(false);
    // Rebuilding with GLSL off leaves shader 20 without a program. The kind still matches, so it
    // is the missing program that stops the upload.
    RShader::buildAll();
    toon->upload(RShader::get(20));
    EXPECT_EQ(uniformCalls(recorder), 0u) << "no shader, and a fixed-function one";
}

TEST_F(RMaterialTest, EmptyLightSlotsUploadFiveZerosAndTheGlobalAmbient)
{
    for (int32_t id : {QX_SHADER_ID_MULTI_LIGHT, QX_SHADER_ID_MULTI_NORMALMAP_LIGHT}) {
        SCOPED_TRACE(id);
        rs_ptr<RShader> shader = bound(id);
        ASSERT_TRUE(shader);
        // Uniforms are 0 after linking, so zeros read back would prove nothing by themselves.
        // Filling the arrays with 7 first shows that upload really writes them; 20 floats cover
        // the largest, 5 elements of 4.
        const std::vector<float> noise(20, 7.0f);
        shader->setUniformVector(RUNIFORM_multi_lampPos, noise.data(), 5, 3);
        shader->setUniformVector(RUNIFORM_multi_radius, noise.data(), 5, 1);
        shader->setUniformVector(RUNIFORM_multi_lampAmbient, noise.data(), 5, 4);
        rs_ptr<RMaterial> material = new RMaterial(id);
        // Created after the noise has been written, so that those calls do not enter the counts
        // below.
        GlCallRecorder recorder;
        material->upload(shader);
        EXPECT_EQ(recorder.count("glUniform4fv"), id == QX_SHADER_ID_MULTI_LIGHT ? 2u : 3u);
        for (int32_t i = 0; i < 5; ++i) {
            const std::string at = "[" + std::to_string(i) + "]";
            EXPECT_EQ(read(*shader, "multi_lampPos" + at, 3), (std::vector<float>{0, 0, 0})) << i;
            EXPECT_EQ(read(*shader, "multi_radius" + at, 1), (std::vector<float>{0})) << i;
        }
        // The ambient term comes from the shared light environment and not from the light slots,
        // so it is compared with the current value there.
        const RVector3& a = RLightEnvironment::getInstance().colorA;
        EXPECT_EQ(read(*shader, "multi_globalAmbient", 3), (std::vector<float>{a.x, a.y, a.z}));
    }
}

TEST_F(RMaterialTest, RippleAndDistortionSets)
{
    struct Case {
        const char* name;
        float aspect;
        float inverse;
    };
    rs_ptr<RShader> ripple = bound(RIPPLE_PC);
    ASSERT_TRUE(ripple);
    for (const Case c : {Case{"aspect 2", 2.0f, 0.5f}, Case{"aspect 0 gives 0, not infinity", 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        rs_ptr<RMaterial> material = new RMaterial(0);
        // The kind is set by hand, since it is what upload compares; the type stays 0.
        material->paramKind = RIPPLE_PC;
        material->setValue(4, 0.75f);
        // Position 24 holds the aspect, and the shader receives its inverse: 2 becomes 0.5. An
        // aspect of 0 is sent as 0 so that no division by zero reaches the shader.
        material->setValue(24, c.aspect);
        material->upload(ripple);
        EXPECT_EQ(read(*ripple, "rippleAspectInv", 1), (std::vector<float>{c.inverse}));
        EXPECT_EQ(read(*ripple, "rippleIntensity", 1), (std::vector<float>{0.75f}));
    }

    rs_ptr<RShader> distort = bound(DISTORTMAP_PC);
    ASSERT_TRUE(distort);
    rs_ptr<RTexture> texture = new RTexture();
    ShaderParamExSet set;
    // Stores the four floats from position 4 on and sets the kind to that of the distortion
    // shader. The fourth, 0.125, is the one that arrives as alphaBlend.
    ShaderParamEx::setFloat4(set, 0.25f, 0.5f, 0.75f, 0.125f, texture, nullptr, nullptr);
    EXPECT_EQ(set.paramKind, DISTORTMAP_PC);
    EXPECT_EQ(set.values(4, 4), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 0.125f}));
    EXPECT_EQ(texture->refCount(), 2) << "the set keeps no texture";
    set.upload(distort);
    EXPECT_EQ(read(*distort, "alphaBlend", 1), (std::vector<float>{0.125f}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RMaterialTest, ScreenStartTurnsTheDefaultFogIntoGlFog)
{
    const RAppRect screen{0, 0, 1280, 720};
    m_context.initScreens({&screen, 1});
    rs_ptr<RFog> fog = new RFog;
    fog->start = 10.0f;
    fog->end = 50.0f;
    fog->depthColor = {0.25f, 0.5f, 0.75f, 0.0f};
    m_context.setDefaultFog(fog);
    // Fog is switched on by hand so that beginScreen has to turn it off; otherwise the check would
    // pass on the GL default.
    glEnable(GL_FOG);
    m_context.beginScreen(0);
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "alpha 0 is off, start and end notwithstanding";

    // The alpha of depthColor is the switch. The fog is changed in place without another
    // setDefaultFog, so the context must read the same object again at each screen start.
    fog->depthColor[3] = 1.0f;
    m_context.beginScreen(0);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLfloat value[4] = {};
    glGetFloatv(GL_FOG_START, value);
    EXPECT_EQ(value[0], 10.0f);
    glGetFloatv(GL_FOG_END, value);
    EXPECT_EQ(value[0], 50.0f);
    glGetFloatv(GL_FOG_COLOR, value);
    EXPECT_EQ((std::vector<float>(value, value + 4)), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_LINEAR);

    // Neither field takes part in the GL state checked above, so the clone is the place where a
    // forgotten copy of them would show.
    fog->extra = {3.0f, 4.0f};
    fog->planeColor = {1, 2, 3, 4};
    rs_ptr<RFog> copy(fog->clone());
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_EQ(copy->end, 50.0f);
    EXPECT_EQ(copy->extra, fog->extra);
    EXPECT_EQ(copy->planeColor, fog->planeColor);

    // GL fog is still on from the last screen start, so a null default fog has to disable it
    // actively.
    m_context.setDefaultFog(nullptr);
    m_context.beginScreen(0);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
}

} // namespace
