/*
 * Sets up the state for one mesh draw, through GLSL uniforms or the fixed-function pipeline,
 * depending on whether the shader has a program. drawMesh binds the shader, fills the texture
 * stages and blend mode, and lets the material upload its parameters. It then calls
 * uploadUniforms, or loads matrices and calls setupCombiner. The order matters: uniforms go to the
 * bound program, and both paths read the enabled texture stages. Additive blend modes turn off
 * fog, rim and lighting. Nothing is drawn here; changed depth state is only marked dirty in the
 * shared graphic context.
 */
#include <GL/glew.h>

#include "engine/render/RRenderDraw.h"

#include "engine/core/RSystem.h"
#include "engine/render/RColorUtil.h"
#include "engine/render/RFog.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMatrix33.h"
#include "engine/render/RShader.h"
#include "engine/render/RTextureScale.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightEnvironment.h"
#include "engine/scene/RLightNode.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr RVector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr RVector4 kZero{0.0f, 0.0f, 0.0f, 0.0f};

// Combiner sources and functions.
constexpr int32_t kPrimary = 0;
constexpr int32_t kConstant = 1;
constexpr int32_t kPrevious = 2;
constexpr int32_t kTexture = 3;
constexpr int32_t kReplace = 0;
constexpr int32_t kModulate = 1;
constexpr int32_t kAdd = 2;

// Every upload is skipped for a uniform the program lacks, so a program
// pays only for the uniforms it declares.
bool declared(const RShader& s, int32_t id)
{
    return s.uniformLocation(id) >= 0;
}

// components is the size of one element and count the number of array elements; setUniformVector
// takes them in the opposite order.
void vec(const RShader& s, int32_t id, const float* data, int32_t components, int32_t count = 1)
{
    if (declared(s, id))
        s.setUniformVector(id, data, count, components);
}

void matrix(const RShader& s, int32_t id, const float* data, int32_t rows)
{
    if (declared(s, id))
        s.setUniformMatrix(id, data, 1, rows);
}

void vec3(const RShader& s, int32_t id, const RVector3& v)
{
    const float f[3] = {v.x, v.y, v.z};
    vec(s, id, f, 3);
}

void vec4(const RShader& s, int32_t id, const RVector4& v)
{
    vec(s, id, &v.x, 4);
}

void scalar(const RShader& s, int32_t id, float v)
{
    vec(s, id, &v, 1);
}

void integer(const RShader& s, int32_t id, int32_t v)
{
    if (declared(s, id))
        s.setUniformInt(id, &v);
}

struct Colours {
    RVector4 emission = kZero;
    RVector4 ambient = kWhite;
    RVector4 diffuse = kWhite;
    RVector4 specular = kZero;
};

// Packs the light slots into parallel arrays, with the light colours already multiplied by the
// material's. lampCount is the number of slots, not of lights present, and a program without that
// uniform gets none of the lamp arrays.
void uploadLamps(const RShader& s, const RMaterial* material)
{
    if (!declared(s, RUNIFORM_lampCount))
        return;
    integer(s, RUNIFORM_lampCount, RLightEnvironment::kLightSlots);
    constexpr int32_t n = RLightEnvironment::kLightSlots;
    float pos[n * 3] = {};
    RVector4 diffuse[n];
    RVector4 ambient[n];
    RVector4 spec1[n];
    RVector4 spec2[n];
    RVector4 attn[n];
    float spot[n * 3] = {};
    const RLightEnvironment& env = RLightEnvironment::getInstance();
    for (int32_t i = 0; i < n; ++i) {
        // Defaults for an empty slot, and for kinds that don't replace them: a constant
        // attenuation of 1, and cone cosines of -1, the cosine of 180 degrees, so the cone covers
        // every direction.
        attn[i] = {1.0f, 0.0f, 0.0f, 0.0f};
        spot[3 * i] = -1.0f;
        spot[3 * i + 1] = -1.0f;
        const rs_ptr<RLightNode> light = env.getLight(i);
        if (!light)
            continue;
        const RVector3 p = light->getWorldPosition();
        pos[3 * i] = p.x;
        pos[3 * i + 1] = p.y;
        pos[3 * i + 2] = p.z;
        ambient[i] = material ? RColorUtil::product(light->color1, material->ambient) : light->color1;
        diffuse[i] = material ? RColorUtil::product(light->color2, material->diffuse) : light->color2;
        spec1[i] = material ? RColorUtil::product(light->color3, material->specular) : light->color3;
        spec2[i] = material ? RColorUtil::product(light->color4, material->specular) : light->color4;
        const int32_t kind = light->lightState & RLightNode::kStateTypeMask;
        // Kind 0 keeps the constant attenuation; other kinds send their three factors, with the
        // range in w.
        if (kind != 0)
            attn[i] = {light->attenuation.x, light->attenuation.y, light->attenuation.z, light->attenuationRange};
        if (kind == RLightNode::kTypeSpot) {
            // The angles are in radians and go out as cosines, so a program can compare them with
            // a dot product. 30 degrees inner and 60 outer give about 0.866 and 0.5: the inner
            // value is the larger one.
            spot[3 * i] = std::cos(light->spotInnerAngle);
            spot[3 * i + 1] = std::cos(light->spotOuterAngle);
            spot[3 * i + 2] = light->spotExponent;
        }
    }
    vec(s, RUNIFORM_lampPos, pos, 3, n);
    vec(s, RUNIFORM_lampDiffuse, &diffuse[0].x, 4, n);
    vec(s, RUNIFORM_lampAmbient, &ambient[0].x, 4, n);
    vec(s, RUNIFORM_lampSupecular1, &spec1[0].x, 4, n);
    vec(s, RUNIFORM_lampSupecular2, &spec2[0].x, 4, n);
    vec(s, RUNIFORM_lampAttnParam, &attn[0].x, 4, n);
    vec(s, RUNIFORM_lampSpotParam, spot, 3, n);
}

// The three fog and lighting flags arrive already cleared for additive draws, so only rim and
// material colours test additive here.
void uploadUniforms(RShader& s, RGraphicContext& context, float rimPower, const RRender::DrawMeshArgs& a,
                    bool additive, bool depthFog, bool planeFog, bool lighting)
{
    const ShTextureStage& stages = context.textureStages();
    if (stages.enabledMask()) {
        for (int32_t i = 0; i < 4; ++i) {
            // Bit i of the mask stands for unit i, so mask 5 sets the samplers of units 0 and 2.
            // The ids from RUNIFORM_tex0 on must stay consecutive for the addition to work.
            if (!(stages.enabledMask() & (1u << i)))
                continue;
            if (i > 0 && !declared(s, RUNIFORM_tex0 + i))
                continue;
            // Unit 0 is set whether or not the program samples it.
            const int32_t unit = i;
            s.setUniformInt(RUNIFORM_tex0 + i, &unit);
        }
        // Only the first texture uses the caller's matrix; the other two get one built from the
        // texture itself.
        matrix(s, RUNIFORM_uMtxTex0, a.textureMatrix.m, 4);
        matrix(s, RUNIFORM_uMtxTex1, RTextureScale(a.textures[1]).m, 4);
        matrix(s, RUNIFORM_uMtxTex2, RTextureScale(a.textures[2]).m, 4);
    }
    RMatrix44 wvp;
    wvp.multiply(a.projection, a.modelView);
    matrix(s, RUNIFORM_worldViewProjection, wvp.m, 4);
    // Maps clip space to texture space: u = 0.5x + 0.5w, and likewise for v. After the division by
    // w, -1 becomes 0, 0.5 becomes 0.75 and 1 stays 1.
    RMatrix44 toUv;
    toUv.m[0] = 0.5f;
    toUv.m[3] = 0.5f;
    toUv.m[5] = 0.5f;
    toUv.m[7] = 0.5f;
    RMatrix44 uvProj;
    uvProj.multiply(toUv, wvp);
    matrix(s, RUNIFORM_uvProj, uvProj.m, 4);
    // Sends the top three rows as three 4-vectors, the first 12 floats of the row-major matrix;
    // modelViewMatrix gets all 16.
    vec(s, RUNIFORM_worldView, a.modelView.m, 4, 3);
    matrix(s, RUNIFORM_modelViewMatrix, a.modelView.m, 4);
    matrix(s, RUNIFORM_projection, a.projection.m, 4);
    RMatrix33 upper;
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a scale
    // of (2, 1, 1) gives (0.5, 1, 1). The result is not normalised.
    upper.setUpper(a.modelView);
    RMatrix33 normal;
    normal.setInverse(upper);
    normal.transpose();
    matrix(s, RUNIFORM_normalMatrix, normal.m, 3);
    matrix(s, RUNIFORM_normalMat0, normal.m, 3);
    RMatrix44 world;
    world.fromMatrix34(a.world);
    matrix(s, RUNIFORM_world, world.m, 4);
    RMatrix34 worldInverse;
    worldInverse.inverse(a.world);
    RMatrix44 worldInverseTranspose;
    worldInverseTranspose.fromMatrix34(worldInverse);
    worldInverseTranspose.transpose();
    matrix(s, RUNIFORM_worldInverseTranspose, worldInverseTranspose.m, 4);
    const rs_ptr<RCameraNode> camera = context.getCurrentCamera();
    vec3(s, RUNIFORM_camPos, camera ? camera->getWorldMatrix().getTranslation() : RVector3());

    const rs_ptr<RFog> fog = context.getDefaultFog();
    const float zeros[4] = {};
    // Fog that is off is still uploaded, with zero parameters and zero colour alpha, so that
    // values from an earlier draw with the same program don't linger. The colour's RGB is sent
    // whenever a fog object exists.
    vec(s, RUNIFORM_planeFogParam, planeFog && fog ? fog->planeParam.data() : zeros, 2);
    RVector4 planeColor = fog ? RVector4(fog->planeColor[0], fog->planeColor[1], fog->planeColor[2],
                                         planeFog ? fog->planeColor[3] : 0.0f)
                              : kZero;
    vec4(s, RUNIFORM_planeFogColor, planeColor);
    const float lengthParam[2] = {fog ? fog->start : 0.0f, fog ? fog->end : 0.0f};
    vec(s, RUNIFORM_depthFogParam, depthFog && fog ? fog->depthParam.data() : zeros, 2);
    vec(s, RUNIFORM_lengthFogParam, depthFog ? lengthParam : zeros, 2);
    RVector4 depthColor = fog ? RVector4(fog->depthColor[0], fog->depthColor[1], fog->depthColor[2],
                                         depthFog ? fog->depthColor[3] : 0.0f)
                              : kZero;
    vec4(s, RUNIFORM_depthFogColor, depthColor);

    const RLightEnvironment& env = RLightEnvironment::getInstance();
    integer(s, RUNIFORM_toonShaderON, static_cast<int32_t>(env.lightingEnabled));
    vec3(s, RUNIFORM_toonDirectLight, env.lightDirection);
    scalar(s, RUNIFORM_toonThreshold, env.colorB.x);
    vec4(s, RUNIFORM_toonSubColor0, RVector4(env.colorC.x, env.colorC.y, env.colorC.z, 1.0f));
    vec4(s, RUNIFORM_toonSubColor1, RVector4(env.colorD.x, env.colorD.y, env.colorD.z, 1.0f));
    vec3(s, RUNIFORM_waterDirectLight, env.secondDirection);
    // Without a material these uniforms are not written, and the program keeps whatever it held
    // before.
    if (a.material) {
        vec4(s, RUNIFORM_deferredLightInfo, a.material->deferredLightInfo);
        vec4(s, RUNIFORM_deferredLightColor, a.material->deferredLightColor);
        vec4(s, RUNIFORM_deferredLightAttenuation, a.material->deferredLightAttenuation);
    }
    const uint64_t now = RSystem::getMicroseconds();
    // The difference is taken in whole microseconds and divided as a double, so precision is lost
    // only in the final float. 2500000 microseconds become 2.5 seconds.
    scalar(s, RUNIFORM__time, static_cast<float>(static_cast<double>(now - context.startTime()) / 1000000.0));
    uploadLamps(s, a.material.get());

    const RVector3& offset = RRender::rimColorOffset();
    // The w of the rim colour is its strength, and the global offset is added unscaled. With a
    // zero offset, (1, 0.5, 0, 0.5) gives (0.5, 0.25, 0).
    const RVector3 rim = additive ? RVector3()
                                  : RVector3(offset.x + a.rimColor.x * a.rimColor.w,
                                             offset.y + a.rimColor.y * a.rimColor.w,
                                             offset.z + a.rimColor.z * a.rimColor.w);
    scalar(s, RUNIFORM_rimPower, additive ? 0.0f : rimPower);
    vec3(s, RUNIFORM_rimColor, rim);

    const rs_ptr<RLightNode> light = context.getDefaultLightNode();
    // These values stay when the draw is unlit or there is no default light: a lamp pointing
    // straight down and a point light of zero.
    RVector3 lampVec(0.0f, -1.0f, 0.0f);
    RVector4 pointLight = kZero;
    RVector3 pointLightPos;
    if (lighting && light) {
        lampVec = light->direction;
        pointLight = {light->lightParam.x, light->lightParam.y, light->lightParam.z, light->lightParamW};
        pointLightPos = light->getWorldPosition();
    }
    vec3(s, RUNIFORM_lamp0Vec, lampVec);
    vec4(s, RUNIFORM_smplPointLight, pointLight);
    vec3(s, RUNIFORM_smplPointLightPos, pointLightPos);
    vec3(s, RUNIFORM_lightColor, RVector3(1.0f, 1.0f, 1.0f));
    // The material's value is raised by 3 before the clamp: no material gives 3, and 127 gives
    // 128.
    const float shininess = std::clamp((a.material ? a.material->shininess : 0.0f) + 3.0f, 0.0f, 128.0f);
    scalar(s, RUNIFORM_shininess, shininess);

    Colours c;
    // Additive draws keep white ambient and diffuse, untouched by the light.
    if (!additive) {
        if (light) {
            RColorUtil::multiply(c.ambient, light->color1);
            RColorUtil::multiply(c.diffuse, light->color2);
        }
        // An unlit draw moves the diffuse share into ambient, so the light's colour still tints it
        // but its direction has no effect. The sum can exceed 1, as 0.4 + 0.8 does, and is cut to
        // 1 at the upload.
        if (!lighting) {
            RColorUtil::add(c.ambient, c.diffuse);
            c.diffuse = kZero;
        }
    }
    vec4(s, RUNIFORM_emissionColor, RColorUtil::clamp(c.emission, 0.0f, 1.0f));
    vec4(s, RUNIFORM_ambientColor, RColorUtil::clamp(c.ambient, 0.0f, 1.0f));
    vec4(s, RUNIFORM_diffuseColor, RColorUtil::clamp(c.diffuse, 0.0f, 1.0f));
    vec4(s, RUNIFORM_specularColor, RColorUtil::clamp(c.specular, 0.0f, 1.0f));
}

// GL expects column-major data and the engine's matrices are row-major, so a transposed copy is
// loaded. The matrix mode is left at the one given.
void loadMatrix(GLenum mode, const RMatrix44& m)
{
    RMatrix44 t = m;
    t.transpose();
    glMatrixMode(mode);
    glLoadMatrixf(t.m);
}

void setUnit(ShTextureCombiner& combiner, int32_t unit, int32_t s0, int32_t s1, int32_t s2, int32_t rgbFunction)
{
    combiner.setRgbSources(unit, s0, s1, s2);
    combiner.setAlphaSources(unit, s0, s1, s2);
    // Alpha is never added: an adding unit still multiplies it. Two inputs with red 0.5 and 0.3
    // and alpha 0.5 each give red 0.8 and alpha 0.25.
    combiner.setFunctions(unit, rgbFunction, rgbFunction == kReplace ? kReplace : kModulate);
}

void setConstant(ShTextureCombiner& combiner, int32_t unit, const RVector4& c)
{
    combiner.setConstantColor(unit, c.x, c.y, c.z, c.w);
}

void setupCombiner(RGraphicContext& context, const RVector4& colour, int32_t colourMode, bool vertexColour)
{
    ShTextureCombiner& combiner = context.textureCombiner();
    ShTextureStage& stages = context.textureStages();
    const bool textured = stages.enabledMask() != 0;
    const bool multiUnit = stages.unitLimit() >= 2;
    const bool coloured = colourMode != RRender::kColorNone;
    // Any mode other than none and add multiplies.
    const int32_t f = colourMode == RRender::kColorAdd ? kAdd : kModulate;
    if (textured) {
        if (multiUnit) {
            // With two units the work is split: unit 0 produces the texture, multiplied by the
            // vertex colour if wanted, and unit 1 applies the draw's colour.
            if (vertexColour)
                setUnit(combiner, 0, kPrimary, kTexture, kPrevious, kModulate);
            else
                setUnit(combiner, 0, kTexture, kPrevious, kPrevious, kReplace);
            if (coloured) {
                // A fixed-function unit takes part only while a texture is enabled on it, so white
                // is bound here, replacing what drawMesh put on unit 1.
                stages.setTexture(context.getWhiteTexture(), 1, 0);
                setUnit(combiner, 1, kConstant, kPrevious, kPrevious, f);
                setConstant(combiner, 1, colour);
            } else {
                setUnit(combiner, 1, kPrevious, kPrevious, kPrevious, kReplace);
            }
        } else if (coloured) {
            setUnit(combiner, 0, kTexture, kConstant, kPrevious, f);
            setConstant(combiner, 0, colour);
        } else {
            setUnit(combiner, 0, kPrimary, kTexture, kPrevious, vertexColour ? kModulate : kReplace);
        }
        return;
    }
    if (vertexColour) {
        setUnit(combiner, 0, kPrimary, kConstant, kConstant, coloured ? f : kReplace);
        if (coloured)
            setConstant(combiner, 0, colour);
        if (multiUnit)
            setUnit(combiner, 1, kPrevious, kPrevious, kPrevious, kReplace);
        return;
    }
    if (multiUnit) {
        // With no texture and no vertex colour, unit 0 supplies constant white and unit 1 applies
        // the draw's colour to it.
        setUnit(combiner, 0, kConstant, kConstant, kConstant, kReplace);
        setConstant(combiner, 0, kWhite);
        if (coloured) {
            setUnit(combiner, 1, kPrevious, kConstant, kPrevious, f);
            setConstant(combiner, 1, colour);
        } else {
            setUnit(combiner, 1, kPrevious, kPrevious, kPrevious, kReplace);
        }
        return;
    }
    setUnit(combiner, 0, kConstant, kPrevious, kPrevious, kReplace);
    setConstant(combiner, 0, coloured ? colour : kWhite);
}

} // namespace

namespace RRender {

// The reference leads to one static vector shared by all draws; uploadUniforms reads it anew each
// time, so a change lasts until it is overwritten.
RVector3& rimColorOffset()
{
    static RVector3 offset;
    return offset;
}

void drawMesh(RShader& shader, float rimPower, const DrawMeshArgs& args)
{
    RGraphicContext& context = *RGraphicContext::instance();
    RVector4 colour = args.color;
    int32_t colourMode = args.colorMode;
    if (args.blendMode == 6) {
        // The screen blend takes premultiplied colour.
        if (colourMode == kColorNone || colourMode == kColorAdd) {
            // Without a multiply colour only the alpha matters: w = 0.25 becomes (0.25, 0.25,
            // 0.25, 1), and any RGB meant for adding is dropped. In multiply mode (0.8, 0.4, 0.2,
            // 0.5) becomes (0.4, 0.2, 0.1, 1).
            colour.x = colour.y = colour.z = colour.w;
        } else {
            colour.x *= colour.w;
            colour.y *= colour.w;
            colour.z *= colour.w;
        }
        colour.w = 1.0f;
        colourMode = kColorMultiply;
    }
    shader.bind();
    ShTextureStage& stages = context.textureStages();
    const rs_ptr<RTexture> white = context.getWhiteTexture();
    // Units 0 and 1 fall back to white, which leaves a multiplied colour unchanged; unit 2 is
    // passed on even when null.
    stages.setTexture(args.textures[0] ? args.textures[0] : white, 0, 0);
    stages.setTexture(args.textures[1] ? args.textures[1] : white, 1, 0);
    stages.setTexture(args.textures[2], 2, 0);
    context.setBlendMode(args.blendMode);
    if (args.material)
        args.material->upload(rs_ptr<RShader>(&shader));

    // Only the low three bits choose the row, so mode 10 counts as 2. Rim light or fog colour in
    // these rows would be added on top of the picture behind.
    const int32_t row = args.blendMode & 7;
    const bool additive = row == 2 || row == 6;
    const bool glsl = shader.program() != 0;
    if (glsl) {
        uploadUniforms(shader, context, rimPower, args, additive, args.depthFog && !additive,
                       args.planeFog && !additive, args.lighting && !additive);
    } else {
        loadMatrix(GL_PROJECTION, args.projection);
        loadMatrix(GL_MODELVIEW, args.modelView);
        if (stages.enabledMask())
            loadMatrix(GL_TEXTURE, args.textureMatrix);
    }

    RRenderState& state = context.renderState();
    const uint8_t depthOn = args.depthAlways ? 0 : 1;
    // The new value is always stored, but the depth state is marked dirty only while the depth
    // test is on, as the function has no effect otherwise.
    if (state.depthFunctionOn != depthOn) {
        state.depthFunctionOn = depthOn;
        if (state.depthTest)
            state.dirty |= RRenderState::kDepth;
    }

    if (glsl) {
        // White and zero are neutral and serve mode none. In add mode the RGB goes to addColor and
        // only alpha multiplies: (0.2, 0, 0, 0.5) gives mulColor (1, 1, 1, 0.5) and addColor (0.2,
        // 0, 0).
        RVector4 mul = kWhite;
        RVector3 add;
        if (colourMode == kColorAdd) {
            mul.w = colour.w;
            add = {colour.x, colour.y, colour.z};
        } else if (colourMode == kColorMultiply) {
            mul = colour;
        }
        vec4(shader, RUNIFORM_mulColor, mul);
        vec3(shader, RUNIFORM_addColor, add);
    } else {
        setupCombiner(context, colour, colourMode, args.vertexColor);
    }
}

} // namespace RRender
