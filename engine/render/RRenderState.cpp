/*
 * Keeps a cached copy of the GL raster state and sends it in groups. merge, setDefaults and
 * setBlendMode only change fields and set dirty bits; GL stays untouched until apply runs the
 * sender of each marked group and clears its bits. A field written directly therefore waits until
 * something marks its group, and a GL call made elsewhere leaves the cache out of step until then.
 * The tables at the top turn the small indices held in the fields into GL enums.
 */
#include <GL/glew.h>

#include "engine/render/RRenderState.h"

#include "engine/render/RGlCaps.h"

namespace {

constexpr GLenum kDepthFunctions[8] = {GL_NEVER, GL_ALWAYS, GL_EQUAL,   GL_NOTEQUAL,
                                       GL_LESS,  GL_LEQUAL, GL_GREATER, GL_GEQUAL};

struct BlendRow {
    GLenum rgbEquation;
    GLenum alphaEquation;
    GLenum rgbSource;
    GLenum rgbDestination;
    GLenum alphaSource;
    GLenum alphaDestination;
};

// Indexed by blendRow, which yields 0 to 8. Row 0 multiplies the source by one and the destination
// by zero, so it is opaque even with blending enabled.
constexpr BlendRow kBlendRows[9] = {
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO},
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE},
    {GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE},
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE},
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE},
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE},
    {GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE, GL_SRC_ALPHA, GL_ONE, GL_ONE},
};

struct StencilOps {
    GLenum stencilFail;
    GLenum depthFail;
    GLenum depthPass;
};

constexpr uint8_t kStencilOpRows = 4;
// Rows 1 and 2 count up or down where the depth test fails, wrapping at the ends; row 3 writes the
// stencil reference where both tests pass.
constexpr StencilOps kStencilOps[kStencilOpRows] = {
    {GL_KEEP, GL_KEEP, GL_KEEP},
    {GL_KEEP, GL_INCR_WRAP, GL_KEEP},
    {GL_KEEP, GL_DECR_WRAP, GL_KEEP},
    {GL_KEEP, GL_KEEP, GL_REPLACE},
};

} // namespace

void RRenderState::merge(const RRenderState& request)
{
    if (frontFace != request.frontFace) {
        frontFace = request.frontFace;
        dirty |= kFrontFace | kCull;
    }
    if (cullMode != request.cullMode) {
        cullMode = request.cullMode;
        dirty |= kCull;
    }
    // Depth writes and the function only reach GL while the test is on;
    // turning the test on or off marks the group anyway.
    if (depthWriteOff != request.depthWriteOff) {
        depthWriteOff = request.depthWriteOff;
        if (depthTest)
            dirty |= kDepth;
    }
    // A new index matters only while depthFunctionOn is set; if this same request switches it on,
    // the next block marks the group instead.
    if (depthFunction != request.depthFunction) {
        depthFunction = request.depthFunction;
        if (depthTest && depthFunctionOn)
            dirty |= kDepth;
    }
    if (depthFunctionOn != request.depthFunctionOn) {
        depthFunctionOn = request.depthFunctionOn;
        if (depthTest)
            dirty |= kDepth;
    }
    if (depthTest != request.depthTest) {
        depthTest = request.depthTest;
        dirty |= kDepth;
    }
    // With the test off on both sides, a differing reference is neither copied nor marked.
    if (alphaTest != request.alphaTest || (request.alphaTest && alphaReference != request.alphaReference)) {
        alphaTest = request.alphaTest;
        alphaReference = request.alphaReference;
        dirty |= kAlphaTest;
    }
    // Rows, not the low three bits: mode 32 is row 8 though 32 & 7 is 0.
    if (blendRow(blendMode) != blendRow(request.blendMode))
        dirty |= kBlend;
    blendMode = request.blendMode;
    if (stencilTest != request.stencilTest || stencilMode != request.stencilMode) {
        stencilTest = request.stencilTest;
        stencilMode = request.stencilMode;
        dirty |= kStencil;
    }
    // The two rows are taken as a pair: if either is out of the table's range, both old values
    // stay.
    if ((frontStencilOp != request.frontStencilOp || backStencilOp != request.backStencilOp) &&
        request.frontStencilOp < kStencilOpRows && request.backStencilOp < kStencilOpRows) {
        frontStencilOp = request.frontStencilOp;
        backStencilOp = request.backStencilOp;
        dirty |= kStencil;
    }
    // Lets a request force a group to be sent again even when its values already match the cache.
    dirty |= request.dirty;
}

void RRenderState::setDefaults()
{
    // Taken before the fields are overwritten, since afterwards the comparison could no longer see
    // a change.
    const bool stencilChanged = stencilMode != 0 || stencilTest != 0 || frontStencilOp != 0 || backStencilOp != 0;
    frontFace = 0;
    cullMode = 0;
    depthWriteOff = 0;
    depthFunction = 5;
    depthFunctionOn = 0;
    depthTest = 1;
    alphaTest = 0;
    alphaReference = kAlphaReference;
    blendMode = 0;
    stencilMode = 0;
    stencilTest = 0;
    frontStencilOp = 0;
    backStencilOp = 0;
    // These groups are marked whether or not their values changed; only stencil is marked on a
    // real change.
    dirty |= kFrontFace | kCull | kDepth | kAlphaTest | kBlend;
    if (stencilChanged)
        dirty |= kStencil;
}

// One word drives three groups. Mode 1 chooses row 1 with depth writes and alpha test off; mode 25
// (16 + 8 + 1) chooses the same row with both on. Mode 32 has its low three bits clear, so it
// keeps depth writes on while choosing row 8.
void RRenderState::setBlendMode(int32_t mode)
{
    // Row 0 is opaque and always writes depth; bit 4 keeps writes on for the others.
    const uint8_t writeOff = ((mode & 16) != 0 || (mode & 7) == 0) ? 0 : 1;
    if (writeOff != depthWriteOff) {
        depthWriteOff = writeOff;
        if (depthTest)
            dirty |= kDepth;
    }
    const uint8_t test = (mode & 8) != 0 ? 1 : 0;
    if (test != alphaTest || (test && alphaReference != kAlphaReference))
        dirty |= kAlphaTest;
    alphaTest = test;
    alphaReference = kAlphaReference;
    if (blendRow(blendMode) != blendRow(mode))
        dirty |= kBlend;
    blendMode = mode;
}

void RRenderState::apply()
{
    // Either bit sends both settings, because applyCull covers winding and culling together.
    if (dirty & (kFrontFace | kCull)) {
        applyCull();
        dirty &= static_cast<uint16_t>(~(kFrontFace | kCull));
    }
    if (dirty & kBlend) {
        applyBlend();
        dirty &= static_cast<uint16_t>(~kBlend);
    }
    if (dirty & kAlphaTest) {
        applyAlphaTest();
        dirty &= static_cast<uint16_t>(~kAlphaTest);
    }
    if (dirty & kDepth) {
        applyDepth();
        dirty &= static_cast<uint16_t>(~kDepth);
    }
    if (dirty & kStencil) {
        applyStencil();
        dirty &= static_cast<uint16_t>(~kStencil);
    }
}

void RRenderState::applyCull() const
{
    glFrontFace(frontFace == 1 ? GL_CW : GL_CCW);
    if (cullMode == 2) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cullMode == 1 ? GL_FRONT : GL_BACK);
    }
}

void RRenderState::applyBlend() const
{
    const BlendRow& row = kBlendRows[blendRow(blendMode)];
    // Blending stays enabled for opaque modes too; row 0's factors do the replacing.
    glEnable(GL_BLEND);
    // Below version 1.2 the colour factors serve alpha as well, and the blend equations are left
    // as they are.
    if (RGlCaps::glVersion < 1.2f) {
        glBlendFunc(row.rgbSource, row.rgbDestination);
        return;
    }
    glBlendFuncSeparate(row.rgbSource, row.rgbDestination, row.alphaSource, row.alphaDestination);
    glBlendEquationSeparate(row.rgbEquation, row.alphaEquation);
}

void RRenderState::applyAlphaTest() const
{
    if (alphaTest) {
        glEnable(GL_ALPHA_TEST);
        // The reference is 0.1 when depth is both tested and written, and 0.4 otherwise.
        glAlphaFunc(GL_GEQUAL, depthTest && !depthWriteOff ? 0.1f : 0.4f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    // Takes one pending error flag out of GL and drops it, so a later glGetError does not report
    // it.
    glGetError();
}

void RRenderState::applyDepth() const
{
    if (!depthTest) {
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_ALWAYS);
        glDisable(GL_DEPTH_TEST);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(depthWriteOff == 0 ? GL_TRUE : GL_FALSE);
    // Index 5 is GL_LEQUAL, but it takes effect only with depthFunctionOn set; the default state,
    // with that flag 0, uses GL_ALWAYS.
    glDepthFunc(depthFunctionOn && depthFunction < 8 ? kDepthFunctions[depthFunction] : GL_ALWAYS);
}

void RRenderState::applyStencil() const
{
    if (!stencilTest) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // Modes 1, 2 and the default let every fragment pass and differ in reference and mask. The
    // reference is also what operation row 3 writes, so mode 2 with that row stores 1. Mode 3
    // passes where the stencil is not 0, mode 4 where it is not 1.
    switch (stencilMode) {
    case 1:
        glStencilFunc(GL_ALWAYS, 0, 0x00);
        break;
    case 2:
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        break;
    case 3:
        glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
        break;
    case 4:
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        break;
    default:
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        break;
    }
    // The fields are public and can be set without merge's range check, so an index outside the
    // table falls back to row 0, which keeps the stencil value.
    const StencilOps& back = kStencilOps[backStencilOp < kStencilOpRows ? backStencilOp : 0];
    const StencilOps& front = kStencilOps[frontStencilOp < kStencilOpRows ? frontStencilOp : 0];
    glStencilOpSeparate(GL_BACK, back.stencilFail, back.depthFail, back.depthPass);
    glStencilOpSeparate(GL_FRONT, front.stencilFail, front.depthFail, front.depthPass);
}
