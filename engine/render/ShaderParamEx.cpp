/*
 * Carries a small block of per-shader values and writes it into the uniforms of the shader it is
 * meant for. The set stores raw 32-bit words; upload looks at paramKind to decide which byte
 * offsets go to which uniforms. Some kinds take nothing from the words and read the light
 * environment or the current screen instead. Nearly all vectors pass through setVector, which fits
 * them to the width the uniform table gives.
 */
#include "engine/render/ShaderParamEx.h"

#include <algorithm>
#include <bit>

#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RTexture.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightEnvironment.h"

namespace {

constexpr int32_t kMultiLights = 5;

// Offsets start at 4, not 0: offset 4 is word 0 and offset 80 is word 19. Callers must pass a
// multiple of 4 in that range, as nothing is checked here.
size_t slot(int32_t offset)
{
    return static_cast<size_t>(offset / 4 - 1);
}

// One vector at the uniform's own width, as GL refuses a call of another
// width: the given values first, zeros after.
void setVector(const RShader& shader, int32_t id, const float* values, int32_t n)
{
    // A uniform without a table entry is sent at the caller's own width. The clamp to 1-4 keeps
    // the copy inside v. Three values for a uniform of width 4 go out as x, y, z, 0.
    const RUniformEntry* entry = RUniformTable::entry(id);
    const int32_t width = std::clamp(entry ? entry->count : n, 1, 4);
    float v[4] = {};
    std::copy_n(values, std::min(n, width), v);
    shader.setUniformVector(id, v, 1, width);
}

// The uniform's width of consecutive set values from offset on.
void setFromSet(const RShader& shader, int32_t id, const ShaderParamExSet& set, int32_t offset)
{
    const std::array<float, 4> v = set.values(offset, 4);
    // Counts the values left up to offset 80: from 76 that is (84 - 76) / 4 = 2, from 48 it is 9,
    // cut to 4.
    setVector(shader, id, v.data(), std::min(4, (ShaderParamExSet::kValueCount * 4 + 4 - offset) / 4));
}

void setFloat(const RShader& shader, int32_t id, float v)
{
    // A uniform wider than one gets v first and zeros after.
    setVector(shader, id, &v, 1);
}

// The lighting state's first five lights as the multi-light uniforms: view
// positions, ambient and normal-map colours, radii; zeros for empty slots.
void uploadMultiLight(const RShader& shader, bool normalMap)
{
    RLightEnvironment& environment = RLightEnvironment::getInstance();
    // All arrays start at zero and are sent whole, so a slot that has lost its light is cleared in
    // the shader rather than keeping old values.
    float positions[kMultiLights * 3] = {};
    float ambient[kMultiLights * 4] = {};
    float normalMapColour[kMultiLights * 4] = {};
    float radius[kMultiLights] = {};
    RGraphicContext* context = RGraphicContext::instance();
    rs_ptr<RCameraNode> camera = context ? context->getCurrentCamera() : nullptr;
    for (int32_t i = 0; i < kMultiLights; ++i) {
        rs_ptr<RLightNode> light = environment.getLight(i);
        if (!light)
            continue;
        RVector3 p = light->getWorldPosition();
        // Without a current camera the position stays in world space.
        if (camera)
            p = camera->getViewMatrix().transformPoint(p);
        // Light k owns three floats of positions and four of each colour array: light 2 starts at
        // positions[6] and ambient[8].
        const size_t k = static_cast<size_t>(i);
        positions[k * 3] = p.x;
        positions[k * 3 + 1] = p.y;
        positions[k * 3 + 2] = p.z;
        const RVector4& c1 = light->color1;
        const RVector4& c2 = light->color2;
        const float a[4] = {c1.x, c1.y, c1.z, c1.w};
        const float n[4] = {c2.x, c2.y, c2.z, c2.w};
        std::copy_n(a, 4, ambient + k * 4);
        std::copy_n(n, 4, normalMapColour + k * 4);
        radius[k] = light->attenuationRange;
    }
    shader.setUniformVector(RUNIFORM_multi_lampPos, positions, kMultiLights, 3);
    shader.setUniformVector(RUNIFORM_multi_lampAmbient, ambient, kMultiLights, 4);
    if (normalMap)
        shader.setUniformVector(RUNIFORM_multi_norMapColor, normalMapColour, kMultiLights, 4);
    shader.setUniformVector(RUNIFORM_multi_radius, radius, kMultiLights, 1);
    // Only three components are handed over; a wider uniform gets 0 for the fourth.
    const float global[3] = {environment.colorA.x, environment.colorA.y, environment.colorA.z};
    setVector(shader, RUNIFORM_multi_globalAmbient, global, 3);
}

void uploadScreenSize(const RShader& shader)
{
    const RGraphicContext* context = RGraphicContext::instance();
    // With no context or no current screen nothing is sent, so the uniforms keep what they had.
    if (!context || context->currentScreen() < 0)
        return;
    const RPointT<int32_t> size = context->screenAt(context->currentScreen()).size;
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    const float screenSize[2] = {w, h};
    // A zero side gives 0 instead of a division by zero: 1280 x 0 yields 0.00078125 and 0.
    const float inverse[2] = {w != 0.0f ? 1.0f / w : 0.0f, h != 0.0f ? 1.0f / h : 0.0f};
    setVector(shader, RUNIFORM_screenSize, screenSize, 2);
    setVector(shader, RUNIFORM_screenSizeInv, inverse, 2);
}

} // namespace

float ShaderParamExSet::value(int32_t offset) const
{
    // Words hold bit patterns, so an offset must be read back as the type it was written with.
    // 1.0f is stored as 0x3F800000, which intValue would return as 1065353216.
    return std::bit_cast<float>(words[slot(offset)]);
}

void ShaderParamExSet::setValue(int32_t offset, float v)
{
    words[slot(offset)] = std::bit_cast<uint32_t>(v);
}

int32_t ShaderParamExSet::intValue(int32_t offset) const
{
    // The number is converted, not reinterpreted as a float: -1 is stored as 0xFFFFFFFF and comes
    // back as -1.
    return static_cast<int32_t>(words[slot(offset)]);
}

void ShaderParamExSet::setIntValue(int32_t offset, int32_t v)
{
    words[slot(offset)] = static_cast<uint32_t>(v);
}

std::array<float, 4> ShaderParamExSet::values(int32_t offset, int32_t n) const
{
    std::array<float, 4> v{};
    // Stops at offset 80, the last word, and at four values whatever n says. Asking for 4 from
    // offset 76 returns two stored values and two zeros.
    for (int32_t i = 0; i < n && i < 4 && offset + i * 4 <= kValueCount * 4; ++i)
        v[static_cast<size_t>(i)] = value(offset + i * 4);
    return v;
}

void ShaderParamExSet::upload(rs_ptr<RShader> shader) const
{
    // The id must match because the same offset means different things to different kinds. Writing
    // one kind's words to another shader would fill its uniforms with unrelated values.
    if (!shader || paramKind == 0 || paramKind != shader->id() || shader->program() == 0)
        return;
    const RShader& s = *shader;
    switch (paramKind) {
    case SIMPLE_MS_MUL_PC:
    case SIMPLE_MS_ADD_PC:
        setFromSet(s, RUNIFORM_msColor, *this, 4);
        break;
    case QX_DEFERRED_LIGHT_DIRECT: {
        // The colour comes from the light environment at the time of the upload; the set only
        // supplies the kind.
        const RVector3& c = RLightEnvironment::getInstance().lightColor;
        const float ambient[3] = {c.x, c.y, c.z};
        setVector(s, RUNIFORM_deferredLightDirectAmbient, ambient, 3);
        break;
    }
    case QX_SIMPLE_DIFFUSE:
        setFloat(s, RUNIFORM_blendFactor, value(4));
        break;
    case QX_SHADER_ID_TOON_GRADATION: {
        // Offsets 4, 16 and 28 lie 12 bytes apart, leaving three floats each. setFromSet reads
        // four, and setVector cuts them to the uniform's width, so a width of 3 never picks up the
        // neighbour's first value.
        setFromSet(s, RUNIFORM_gradationThreshold, *this, 4);
        setFromSet(s, RUNIFORM_gradationSubC, *this, 28);
        setFromSet(s, RUNIFORM_gradationAddC, *this, 16);
        // Read as an integer, since value(40) would turn the same bits into an unrelated float.
        const int32_t op = intValue(40);
        s.setUniformInt(RUNIFORM_gradationOperator, &op);
        setFloat(s, RUNIFORM_baseSpEffAlpha, value(44));
        setFromSet(s, RUNIFORM_zBlendFactor, *this, 48);
        break;
    }
    case QX_SHADER_ID_OUTLINE:
        setFromSet(s, RUNIFORM_outlineColor, *this, 4);
        break;
    case QX_SHADER_ID_MULTI_LIGHT:
    case QX_SHADER_ID_MULTI_NORMALMAP_LIGHT:
        // Both kinds share one path; the flag adds the normal-map colours for the second.
        uploadMultiLight(s, paramKind == QX_SHADER_ID_MULTI_NORMALMAP_LIGHT);
        break;
    case GAUSSIAN_BLUR_PC:
        // The next field starts at 12, which leaves two floats, at 4 and 8, for the blur offset.
        setFromSet(s, RUNIFORM_blurOffset, *this, 4);
        setFloat(s, RUNIFORM_bloomScale, value(12));
        break;
    case BRIGHT_PASS_FILTER_PC:
        setFloat(s, RUNIFORM_avgLum, value(4));
        setFloat(s, RUNIFORM_modLum, value(8));
        break;
    case DOWNSAMPLE_COLORDEPTH_PC:
    case DOWNSAMPLE_DEPTH_PC:
        uploadScreenSize(s);
        break;
    case RIPPLE_PC: {
        setFloat(s, RUNIFORM_rippleIntensity, value(4));
        // A zero aspect would make an infinite uniform.
        const float aspect = value(24);
        // The set holds the aspect itself and the shader gets its reciprocal: 2 is sent as 0.5.
        setFloat(s, RUNIFORM_rippleAspectInv, aspect != 0.0f ? 1.0f / aspect : 0.0f);
        setFloat(s, RUNIFORM_rippleFreqency, value(8));
        // Two floats, at 16 and 20, lie before the aspect at 24.
        setFromSet(s, RUNIFORM_rippleUVScale, *this, 16);
        setFloat(s, RUNIFORM_rippleBlend, value(12));
        break;
    }
    case DISTORTMAP_PC:
        // Offsets 4, 8, 12 and 16 are the ones ShaderParamEx::setFloat4 fills, so the two must
        // change together.
        setFromSet(s, RUNIFORM_distortIntensity, *this, 4);
        setFloat(s, RUNIFORM_alphaBlend, value(16));
        break;
    case UNIVERSAL_TRANSITION_PC:
        setFloat(s, RUNIFORM_trTime, value(4));
        setFloat(s, RUNIFORM_trVague, value(8));
        break;
    case JX3_SEASIMPLE_PC:
    case JX3_UNDERWATER_PC:
        // Two offset pairs, at 4 and 8 and at 12 and 16.
        setFromSet(s, RUNIFORM_texOfs0, *this, 4);
        setFromSet(s, RUNIFORM_texOfs1, *this, 12);
        break;
    default:
        break;
    }
}

void ShaderParamEx::setFloat4(ShaderParamExSet& set, float i0, float i1, float i2, float alpha, rs_ptr<RTexture>,
                              rs_ptr<RTexture>, rs_ptr<RTexture>)
{
    // Changing the kind gives the words a new meaning. Those past offset 16 keep their old
    // contents, which this kind does not read.
    set.paramKind = DISTORTMAP_PC;
    set.setValue(4, i0);
    set.setValue(8, i1);
    set.setValue(12, i2);
    set.setValue(16, alpha);
}
