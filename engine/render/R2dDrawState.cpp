/*
 * Describes one 2D draw and turns it into GL state. beginScreen puts the shared context into a
 * known 2D state; diff then compares each new request with the pending one, either joining their
 * index ranges or recording in changeMask which groups differ. applyTransform and applyMaterial
 * read that mask, so diff has to come before them. Both serve two paths: a shader with a program
 * gets uniforms, otherwise GL matrices and texture combiners do the work.
 */
#include "engine/render/R2dDrawState.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/core/RMatrix34.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/render/RTextureScale.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/RCameraNode.h"

namespace {

// Combiner function and source indices.
constexpr int32_t kReplace = 0;
constexpr int32_t kModulate = 1;
constexpr int32_t kAdd = 2;
constexpr int32_t kSubtract = 5;
constexpr int32_t kPrimary = 0;
constexpr int32_t kConstant = 1;
constexpr int32_t kPrevious = 2;
constexpr int32_t kTexture0 = 3;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool anyRgb(const RVector4& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

bool sameColour(const RVector4& a, const RVector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Depth test off and writes off for 2D; the function always.
void set2dDepth(RRenderState& state)
{
    // Only a change of the test itself is marked dirty: while the test is off, GL neither compares
    // nor writes depth, so the fields below have no effect.
    if (state.depthTest != 0) {
        state.depthTest = 0;
        state.dirty |= RRenderState::kDepth;
    }
    state.depthWriteOff = 1;
    state.depthFunctionOn = 0;
    state.depthFunction = 0;
}

void alphaTestOff(RRenderState& state)
{
    if (state.alphaTest != 0) {
        state.alphaTest = 0;
        state.dirty |= RRenderState::kAlphaTest;
    }
    state.alphaReference = RRenderState::kAlphaReference;
}

RMatrix44 viewOf(RCameraNode& camera)
{
    RMatrix44 view;
    view.fromMatrix34(camera.getViewMatrix());
    return view;
}

} // namespace

void R2dDrawState::reset()
{
    for (rs_ptr<RTexture>& t : textures)
        t = nullptr;
    shader = nullptr;
    angle = 0.0f;
    // diff never joins a request to a pending state without a batch.
    batch = nullptr;
    firstVertex = 0;
    vertexCount = 0;
    indexStart = 0;
    indexCount = 0;
    blendMode = 0;
    colour = {1.0f, 1.0f, 1.0f, 1.0f};
    alphaAdd = 0;
    depthFlag = 1;
    changeMask = kUnknown;
    colourOperation = 0;
    operationColour = {1.0f, 1.0f, 1.0f, 1.0f};
}

void R2dDrawState::setShader(const rs_ptr<RShader>& s)
{
    // The same shader leaves params untouched; a new one also switches the parameter kind to its
    // id, or to 0 for null.
    if (s.get() == shader)
        return;
    shader = s.get();
    params.paramKind = s ? s->id() : 0;
}

// The result lies in request.changeMask: 0 means the request has absorbed the pending range, while
// kEndDraw means the pending range has to be drawn separately. An absorbed pending state is left
// with indexCount 0.
void R2dDrawState::diff(R2dDrawState& request, R2dDrawState& pending)
{
    // A negative mask means there is nothing to compare with, so all groups count as changed and
    // no ranges are joined.
    if (request.changeMask < 0) {
        request.changeMask = kAllGroups;
        return;
    }
    int32_t mask = 0;
    if (request.shader != pending.shader)
        mask |= kShader;
    if (request.angle != pending.angle)
        mask |= kAngle;
    for (int32_t i = 0; i < 3; ++i) {
        const RTexture* a = request.textures[i].get();
        const RTexture* b = pending.textures[i].get();
        // Going from no texture to one sets both bits, swapping one texture for another only
        // kTextureChanged.
        if ((a == nullptr) != (b == nullptr))
            mask |= kTexturePresence;
        if (a != b)
            mask |= kTextureChanged;
    }
    if (request.blendMode != pending.blendMode)
        mask |= kBlend;
    if (request.depthFlag != pending.depthFlag)
        mask |= kDepth;
    if (!sameColour(request.colour, pending.colour) || request.alphaAdd != pending.alphaAdd ||
        request.colourOperation != pending.colourOperation ||
        !sameColour(request.operationColour, pending.operationColour))
        mask |= kColour;
    // Ranges can join only within one batch and with equal state, since a single draw call covers
    // them.
    if (pending.batch == nullptr || pending.batch != request.batch || mask != 0) {
        request.changeMask = mask | kEndDraw;
        return;
    }
    request.changeMask = 0;
    // Request directly after pending, as when filling from the bottom: 100 + 6 and 106 + 6 become
    // start 100, count 12.
    if (pending.indexStart + pending.indexCount == request.indexStart) {
        request.indexStart = pending.indexStart;
        request.indexCount += pending.indexCount;
        // Directly before it, as when filling from the top: pending 594 + 6 and request 588 + 6
        // become start 588, count 12. The newer quads then come first in the draw.
        pending.indexCount = 0;
    } else if (request.indexStart + request.indexCount == pending.indexStart) {
        request.indexCount += pending.indexCount;
        pending.indexCount = 0;
    } else {
        // Equal state, but a gap between the ranges: one draw would take in indices that belong to
        // neither.
        request.changeMask = kEndDraw;
    }
}

void R2dDrawState::beginScreen(const rs_ptr<RShader>& s, const rs_ptr<RCameraNode>& camera)
{
    RGraphicContext* context = RGraphicContext::instance();
    shader = s.get();
    if (!context)
        return;
    RRenderState& state = context->renderState();
    // Other drawing may have changed GL behind the cached values, so everything is marked for
    // sending, even values that look unchanged.
    state.dirty = 0xFF;
    context->textureStages().markAllDirty();
    context->textureCombiner().markAllDirty();
    state.setDefaults();
    context->textureStages().reset();
    context->textureCombiner().reset();
    if (s) {
        s->bind();
        alphaTestOff(state);
    }
    set2dDepth(state);
    alphaTestOff(state);
    // The low three bits are compared, so the blend group is marked only if the mode was not
    // already 1.
    if ((state.blendMode & 7) != 1)
        state.dirty |= RRenderState::kBlend;
    state.blendMode = 1;
    glDisable(GL_FOG);
    // The context's current camera wins; the argument is used only when there is none.
    RCameraNode* current = context->getCurrentCamera().get();
    if (!current)
        current = camera.get();
    if (current) {
        current->updateMatrices();
        uploadMatrices(current->getProjectionMatrix(), viewOf(*current));
    }
}

bool R2dDrawState::uploadMatrices(const RMatrix44& projection, const RMatrix44& view)
{
    // Without a shader object no matrices are set, not even the fixed-function ones; that path
    // needs a shader whose program is 0.
    if (!shader)
        return true;
    shader->bind();
    if (shader->program() != 0) {
        if (RGraphicContext* context = RGraphicContext::instance())
            context->setBlendMode(blendMode);
        // No world matrix takes part, because the batch writes its corners already placed and
        // turned.
        RMatrix44 wvp;
        wvp.multiply(projection, view);
        shader->setUniformMatrix(RUNIFORM_worldViewProjection, wvp.m, 1, 4);
        // Three rows of four: the last row of the view is not sent.
        shader->setUniformVector(RUNIFORM_worldView, view.m, 3, 4);
        shader->setUniformMatrix(RUNIFORM_projection, projection.m, 1, 4);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // The same rotation that the batch applies to the corners, so normals follow the quad;
        // angle 0 gives the identity.
        const float normal[9] = {c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f};
        shader->setUniformMatrix(RUNIFORM_normalMat0, normal, 1, 3);
        const RMatrix44 identity;
        shader->setUniformMatrix(RUNIFORM_uMtxTex0, identity.m, 1, 4);
        shader->setUniformMatrix(RUNIFORM_uMtxTex1, RTextureScale(textures[1]).m, 1, 4);
        shader->setUniformMatrix(RUNIFORM_uMtxTex2, RTextureScale(textures[2]).m, 1, 4);
        return true;
    }
    // glLoadMatrixf reads column by column, hence the transposed copies.
    RMatrix44 p = projection;
    p.transpose();
    RMatrix44 v = view;
    v.transpose();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(p.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(v.m);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Leaves the modelview stack selected rather than the texture stack.
    glMatrixMode(GL_MODELVIEW);
    return true;
}

bool R2dDrawState::applyTransform()
{
    RGraphicContext* context = RGraphicContext::instance();
    if (!context)
        return true;
    if (changeMask & kDepth)
        set2dDepth(context->renderState());
    // The blend mode is set on each call, whatever the mask says.
    context->setBlendMode(blendMode);
    if (!shader)
        return true;
    shader->bind();
    RCameraNode* camera = context->getCurrentCamera().get();
    // Fixed-function matrices are not renewed here; those loaded by beginScreen stay in force. The
    // same holds for uniforms when there is no current camera.
    if (shader->program() != 0 && camera)
        uploadMatrices(camera->getProjectionMatrix(), viewOf(*camera));
    return true;
}

bool R2dDrawState::applyMaterial()
{
    RGraphicContext* context = RGraphicContext::instance();
    if (!context)
        return true;
    // One colour component carries three ranges: 0 to 1 multiplies, the part above 1 brightens and
    // the part below 0 darkens. So 1.5 gives mul 1 and bright 0.5, and -0.25 gives mul 0 and dark
    // 0.25.
    RVector4 mul{clamp01(colour.x), clamp01(colour.y), clamp01(colour.z), clamp01(colour.w)};
    const RVector4 bright{clamp01(colour.x - 1.0f), clamp01(colour.y - 1.0f), clamp01(colour.z - 1.0f), 0.0f};
    RVector4 dark{clamp01(-colour.x), clamp01(-colour.y), clamp01(-colour.z), 0.0f};
    ShTextureStage& stages = context->textureStages();
    stages.setTexture(textures[0], 0, 0);
    stages.setTexture(textures[1] ? textures[1] : context->getWhiteTexture(), 1, 0);
    stages.setTexture(textures[2], 2, 0);
    const bool glsl = shader && shader->program() != 0;
    // Sampler units are stored in the program, so they are set only when the shader changes.
    if (glsl && (changeMask & kShader))
        for (int32_t unit = 0; unit < 4; ++unit)
            shader->setUniformInt(RUNIFORM_tex0 + unit, &unit);
    params.upload(rs_ptr<RShader>(shader));
    if (glsl) {
        // Textures and params are already handled above; the rest depends only on the colour
        // fields, so it can be skipped when this mask is clear.
        if (!(changeMask & (kShader | kTexturePresence | kColour)))
            return true;
        // One bright channel decides for all: (1.5, 0.5, -0.2) multiplies by 1 throughout and adds
        // (0.5, 0, 0). Without a bright channel, a dark one resets mul in the same way, or its 0
        // would black out the channel.
        if (anyRgb(bright)) {
            dark = {};
            mul.x = mul.y = mul.z = 1.0f;
        } else if (anyRgb(dark)) {
            mul.x = mul.y = mul.z = 1.0f;
        }
        if (colourOperation == kOpMultiply) {
            mul.x = clamp01(mul.x * operationColour.x);
            mul.y = clamp01(mul.y * operationColour.y);
            mul.z = clamp01(mul.z * operationColour.z);
        }
        const float mulColor[4] = {mul.x, mul.y, mul.z, mul.w};
        shader->setUniformVector(RUNIFORM_mulColor, mulColor, 1, 4);
        float add[3] = {std::clamp(bright.x - dark.x, -1.0f, 1.0f), std::clamp(bright.y - dark.y, -1.0f, 1.0f),
                        std::clamp(bright.z - dark.z, -1.0f, 1.0f)};
        // Writes the clamped alpha back into this state, where a later diff will see it.
        colour.w = clamp01(colour.w);
        const float op[3] = {operationColour.x, operationColour.y, operationColour.z};
        for (int32_t i = 0; i < 3; ++i) {
            // Adding ends in 0 to 1, subtracting in -1 to 0, so an opposite remainder is lost:
            // -0.5 plus 0.2 gives 0, and 0.3 minus 0.5 gives -0.2.
            if (colourOperation == kOpAdd)
                add[i] = clamp01(add[i] + op[i]);
            else if (colourOperation == kOpSubtract)
                add[i] = std::clamp(add[i] - op[i], -1.0f, 0.0f);
        }
        shader->setUniformVector(RUNIFORM_addColor, add, 1, 3);
        return true;
    }
    stages.setTexture(nullptr, 1, 0);
    if (changeMask & (kTexturePresence | kTextureChanged | kColour))
        applyFixedFunctionColour(mul, bright, dark);
    return true;
}

// Expects a context, which applyMaterial has checked. A single function and constant k are chosen
// for the colour, with bright before dark before multiply; alpha is multiplied by mul.w except
// when the colour is neutral.
void R2dDrawState::applyFixedFunctionColour(const RVector4& mul, const RVector4& bright, const RVector4& dark)
{
    RGraphicContext& context = *RGraphicContext::instance();
    ShTextureStage& stages = context.textureStages();
    ShTextureCombiner& combiner = context.textureCombiner();
    RVector4 k{1.0f, 1.0f, 1.0f, mul.w};
    int32_t function = kReplace;
    int32_t alphaFunction = kModulate;
    if (anyRgb(bright)) {
        function = kAdd;
        k = {bright.x, bright.y, bright.z, mul.w};
    } else if (anyRgb(dark)) {
        function = kSubtract;
        k = {dark.x, dark.y, dark.z, mul.w};
    } else if (mul.x != 1.0f || mul.y != 1.0f || mul.z != 1.0f || mul.w != 1.0f) {
        function = kModulate;
        k = {mul.x, mul.y, mul.z, mul.w};
    } else {
        alphaFunction = kReplace;
    }
    const auto unitSources = [&](int32_t unit, int32_t s0, int32_t s1, int32_t s2) {
        combiner.setRgbSources(unit, s0, s1, s2);
        combiner.setAlphaSources(unit, s0, s1, s2);
    };
    // One unit has to do it all: the texture, or the vertex colour if there is none, is combined
    // with k. Unit 1 just hands the result on. Replace reads only the first source, the other
    // functions the first two.
    if (!textures[0] || stages.unitLimit() <= 1) {
        unitSources(0, textures[0] ? kTexture0 : kPrimary, kConstant, kPrevious);
        combiner.setFunctions(0, function, alphaFunction);
        combiner.setConstantColor(0, k.x, k.y, k.z, k.w);
        stages.setTexture(nullptr, 1, 0);
        unitSources(1, kPrevious, kPrevious, kPrevious);
        combiner.setFunctions(1, kReplace, kReplace);
        return;
    }
    // Unit 0 multiplies texture and vertex colour, unit 1 applies k: texel 0.8 and vertex 0.5 give
    // 0.4, which a colour of 1.5 raises to 0.9.
    unitSources(0, kTexture0, kPrimary, kConstant);
    combiner.setFunctions(0, kModulate, kModulate);
    // A fixed-function unit combines only while it has a texture enabled, so white is bound
    // although no source reads it.
    stages.setTexture(context.getWhiteTexture(), 1, 0);
    unitSources(1, kPrevious, kConstant, kPrevious);
    combiner.setFunctions(1, function, alphaFunction);
    combiner.setConstantColor(1, k.x, k.y, k.z, k.w);
}
