/*
 * Turns a sprite's position, source rectangle and texture into four vertices and six indices in
 * its screen's batch, then submits them as one draw request. Setters store values and raise change
 * flags; updateGeometry consumes the flags, rewriting vertices in the geometry pass and indices in
 * the index pass, and render sends what those passes left behind. Geometry therefore has to be
 * collected before indices, and both before render. The draw state and the batch belong to the
 * screen and are shared, while the sprite remembers its vertex slot and last index position to
 * avoid needless rewriting.
 */
#include "engine/scene/RSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/R2dBatch.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/scene/R2dScreen.h"

namespace {

// This is 2 to the power of -23; sizes below it count as empty, which also keeps the divisions in
// computeGeometry away from zero.
constexpr float kEpsilon = 1.0f / 8388608.0f;

// Shader ids of the drawing modes 0..12.
constexpr int32_t kModeShaders[RSprite::kModeCount] = {1, 32, 29, 30, 31, 26, 27, 24, 25, 28, 33, 16, 18};

// What stands in for a missing effect texture.
rs_ptr<RTexture> defaultTexture()
{
    // Without a graphic context the result is null, so callers can still end up with an empty
    // texture slot.
    const RGraphicContext* context = RGraphicContext::instance();
    return context ? context->getWhiteTexture() : nullptr;
}

bool setIfDifferent(float& field, float value)
{
    // The comparison is exact, so the smallest step counts as a change. A NaN never equals itself
    // and reports a change on every call.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

constinit RObjectPool RSprite::s_pool;

RSprite::RSprite(uint16_t id) : R2dRenderObject(id)
{
    // A new sprite starts with blend mode 1 in the blend bits.
    objectFlags = static_cast<uint16_t>(objectFlags | (1u << kBlendShift));
}

int32_t RSprite::shaderIdOfMode(int32_t m)
{
    // Mode 0 gives shader 1 and mode 7 gives shader 24; 13 or a negative mode gives -1, which
    // makes render give up.
    return m >= 0 && m < kModeCount ? kModeShaders[m] : -1;
}

rs_ptr<RSprite> RSprite::createOnScreen(int16_t screenId, uint16_t objectId, int32_t drawOrder,
                                        const rs_ptr<RTexture>& tex, int16_t x, int16_t y, int16_t sourceX,
                                        int16_t sourceY, int16_t sourceWidth, int16_t sourceHeight, float uniformScale,
                                        int32_t blend, uint16_t depth, const RVector4& colour)
{
    R2dScreen* target = R2dScreen::findById(static_cast<uint16_t>(screenId));
    if (!target)
        return nullptr;
    // The class's operator new is noexcept, so an exhausted pool yields null here rather than an
    // exception.
    rs_ptr<RSprite> sprite = new RSprite(objectId);
    if (!sprite)
        return nullptr;
    sprite->setScreen(target);
    sprite->setDrawOrder(drawOrder);
    sprite->setTexture(tex);
    sprite->setPositionXY(x, y);
    // A zero width or height leaves the rectangle to the texture, which then shows its full image.
    // The rectangle has to follow setTexture, which would otherwise clear it.
    if (sourceWidth != 0 && sourceHeight != 0)
        sprite->setSourceRect16(sourceX, sourceY, sourceWidth, sourceHeight);
    sprite->setScaleXY(uniformScale, uniformScale);
    sprite->setBlendMode(blend);
    sprite->colorBright = colour;
    sprite->setVisible(true);
    sprite->setZ(depth);
    sprite->pivot[0] = sprite->pivot[1] = 0.0f;
    sprite->vertexColor = {};
    return sprite;
}

void RSprite::resetDrawState()
{
    // The change flags stay as they are. With geometryValid cleared the next geometry pass writes
    // the vertices anew, and with indexCount at zero render refuses to draw.
    geometryValid = 0;
    indexPosition = -1;
    indexCount = 0;
}

void RSprite::onScreenChanged()
{
    const bool slotted = screenSlot != kNoSlot;
    // Each screen slot owns four consecutive vertices: slot 3 covers 12 to 15. The value 0xFFFF
    // marks a sprite without a slot and stops updateGeometry.
    vertexIndex = slotted ? static_cast<uint16_t>(4 * screenSlot) : 0xFFFF;
    vertexCount = slotted ? 4 : 0;
}

void RSprite::setFlag(uint16_t flag, bool on)
{
    const uint16_t value = on ? static_cast<uint16_t>(objectFlags | flag) : static_cast<uint16_t>(objectFlags & ~flag);
    // Setting a flag to the value it already has costs no vertex rewrite.
    if (value != objectFlags)
        objectFlags = static_cast<uint16_t>(value | kGeometryChanged);
}

void RSprite::setPosition(float x, float y, float depth)
{
    setPositionXY(x, y);
    setZ(depth);
}

void RSprite::setPositionXY(float x, float y)
{
    // Both axes are compared before the test; folding the calls into the || would skip storing y
    // whenever x had changed.
    const bool changedX = setIfDifferent(position[0], x);
    const bool changedY = setIfDifferent(position[1], y);
    if (changedX || changedY)
        objectFlags |= kGeometryChanged;
}

void RSprite::setScaleXY(float sx, float sy)
{
    const bool changedX = setIfDifferent(scale[0], sx);
    const bool changedY = setIfDifferent(scale[1], sy);
    if (changedX || changedY)
        objectFlags |= kGeometryChanged;
}

void RSprite::setColor(float r, float g, float b, float a)
{
    const RVector4 mul{std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                       std::clamp(a, 0.0f, 1.0f)};
    // Each channel is split in two: 1.5 gives a multiplier of 1 and a brightness of 1.5, while 0.5
    // gives 0.5 and 1. The brightness needs no geometry flag because render reads it directly,
    // whereas the multiplier is baked into the vertices.
    colorBright = {std::clamp(r, 1.0f, 2.0f), std::clamp(g, 1.0f, 2.0f), std::clamp(b, 1.0f, 2.0f),
                   std::clamp(a, 1.0f, 2.0f)};
    if (mul.x != colorMul.x || mul.y != colorMul.y || mul.z != colorMul.z || mul.w != colorMul.w) {
        colorMul = mul;
        objectFlags |= kGeometryChanged;
    }
}

void RSprite::setSourceRect(float x, float y, float w, float h)
{
    bool changed = false;
    const float values[4] = {x, y, w, h};
    for (int32_t i = 0; i < 4; ++i)
        changed |= setIfDifferent(sourceRect[i], values[i]);
    if (changed)
        objectFlags |= kGeometryChanged;
    // Set even when no value differed, so that the rectangle counts as chosen and is not derived
    // from the texture.
    rectFixed = 1;
}

void RSprite::setSourceRect16(int16_t x, int16_t y, int16_t w, int16_t h)
{
    setSourceRect(x, y, w, h);
}

void RSprite::setTexture(const rs_ptr<RTexture>& value)
{
    if (value.get() != texture.get()) {
        texture = value;
        objectFlags |= kTextureChanged;
    }
    // With the pixels at hand and no rectangle chosen, the whole image is used. In all other cases
    // the rectangle is zeroed, even one set by hand, so a caller who wants a part must set it
    // after the texture.
    if (isTextureLoaded() && !rectFixed) {
        setSourceRect(0.0f, 0.0f, texture->imageWidth(), texture->imageHeight());
        return;
    }
    // The rectangle is derived again once the texture has loaded.
    bool changed = false;
    for (float& v : sourceRect)
        changed |= setIfDifferent(v, 0.0f);
    if (changed)
        objectFlags |= kGeometryChanged;
    objectFlags |= kTextureChanged;
    rectFixed = 0;
}

void RSprite::setTextureAndRect(const rs_ptr<RTexture>& value, float x, float y, float w, float h)
{
    // The order matters, since setTexture may drop the rectangle. With a null texture the
    // rectangle stays zeroed.
    setTexture(value);
    if (value)
        setSourceRect(x, y, w, h);
}

void RSprite::setBlendMode(int32_t blend)
{
    // The field holds six bits, so modes 0 to 63 fit: 17 becomes 0x0440, and 65 would be cut to 1.
    // No geometry flag is needed, as the mode is read at render.
    const uint16_t bits = static_cast<uint16_t>((uint32_t(blend) << kBlendShift) & kBlendMask);
    objectFlags = static_cast<uint16_t>((objectFlags & ~kBlendMask) | bits);
}

void RSprite::setMaskTexture(const rs_ptr<RTexture>& mask, float p1, float p2)
{
    // Without a mask the sprite falls back to plain mode 0. The last two parameters keep their old
    // values, which mode 1 does not read.
    mode = mask ? 1 : 0;
    texture2 = mask;
    texture3 = nullptr;
    modeParams[0] = p1;
    modeParams[1] = p2;
}

void RSprite::setBlendTextures(const rs_ptr<RTexture>& first, float factor, float p2, float second)
{
    // A factor of zero means no blending and selects mode 0.
    mode = factor != 0.0f ? 2 : 0;
    modeParams = {factor, p2, second, 0.0f};
    texture2 = first ? first : defaultTexture();
    texture3 = nullptr;
}

void RSprite::setEffectSource(const rs_ptr<RTexture>& source, const rs_ptr<RTexture>& second, float i0, float i1,
                              float i2, float alpha)
{
    mode = source ? 4 : 0;
    modeParams = {i0, i1, i2, alpha};
    texture2 = source ? source : defaultTexture();
    texture3 = second ? second : defaultTexture();
}

void RSprite::setUvScroll(float x, float y, float value)
{
    // Scrolling needs movement on at least one axis; the third value alone does not select mode 7.
    mode = x != 0.0f || y != 0.0f ? 7 : 0;
    modeParams = {x, y, value, 0.0f};
    texture2 = nullptr;
    texture3 = nullptr;
}

bool RSprite::update(float, int32_t pass)
{
    if (screen && !isHidden() && texture)
        return updateGeometry(screen->batch, pass);
    return false;
}

bool RSprite::computeGeometry()
{
    // An image without size, or without a texture a rectangle without size, yields no quad.
    const float usedW = texture ? float(texture->imageWidth()) : std::fabs(sourceRect[2]);
    const float usedH = texture ? float(texture->imageHeight()) : std::fabs(sourceRect[3]);
    if (usedW < kEpsilon || usedH < kEpsilon)
        return false;
    // The absolute value keeps the quad's size positive, so a negative scale does not mirror the
    // image; mirroring goes through the texture coordinates.
    float w = std::fabs(scale[0] * sourceRect[2]);
    float h = std::fabs(scale[1] * sourceRect[3]);
    if (w < kEpsilon || h < kEpsilon)
        return false;
    float x = position[0];
    float y = -position[1];
    // Positions count from the top left with y downwards, the quad from the centre with y upwards.
    // On a 1280 by 720 screen (100, 50) becomes (-540, 310). An absolute position only has its y
    // negated.
    if (!(objectFlags & kAbsolutePosition)) {
        x = position[0] - screen->halfWidth;
        y = screen->halfHeight - position[1];
    }
    if (z != 0.0f && screen->halfHeight != 0.0f) {
        // Depth scales position and size alike: with halfHeight 360 and z 360, k is 2.
        const float k = (screen->halfHeight + z) / screen->halfHeight;
        x *= k;
        y *= k;
        w *= k;
        h *= k;
    }
    const float texW = texture ? float(texture->textureWidth()) : sourceRect[2];
    const float texH = texture ? float(texture->textureHeight()) : sourceRect[3];
    if (texW <= kEpsilon || texH <= kEpsilon)
        return false;
    // Coordinates are fractions of the texture's size, which may exceed the image's: an image 100
    // wide in a texture 128 wide ends at 0.78.
    float du = sourceRect[2] / texW;
    float dv = sourceRect[3] / texH;
    float u = sourceRect[0] / texW;
    float v = sourceRect[1] / texH;
    // Flipping starts at the far edge and runs backwards: u 0.25 with du 0.5 becomes 0.75 with
    // -0.5, covering the same texels.
    if (objectFlags & kFlipX) {
        u += du;
        du = -du;
    }
    if (objectFlags & kFlipY) {
        v += dv;
        dv = -dv;
    }
    quadPosition[0] = x;
    quadPosition[1] = y;
    quadSize[0] = w;
    quadSize[1] = h;
    uvOrigin[0] = u;
    uvOrigin[1] = v;
    uvSize[0] = du;
    uvSize[1] = dv;
    return true;
}

bool RSprite::updateGeometry(R2dBatch& batch, int32_t pass)
{
    if (!screen) {
        resetDrawState();
        return false;
    }
    if (vertexIndex == 0xFFFF)
        return false;
    const bool fromTop = (objectFlags & kFromTop) != 0;
    if (pass & kPassGeometry) {
        if (objectFlags & (kGeometryChanged | kTextureChanged)) {
            // The old geometry is invalidated first, so that an early return below leaves nothing
            // stale to draw. The flags survive such a return and the next pass tries again.
            resetDrawState();
            if (!texture && !rectFixed)
                return false;
            // Passing the sprite's own texture again makes setTexture derive the full rectangle
            // now that the size is known.
            if (isTextureLoaded() && !rectFixed)
                setTexture(texture);
            if (sourceRect[2] == 0.0f && sourceRect[3] == 0.0f)
                return false;
        }
        // A change of texture alone arrives here through geometryValid, cleared just above; the
        // new texture's size can alter the coordinates.
        if (objectFlags & kGeometryChanged || !geometryValid) {
            if (!computeGeometry())
                return false;
            vertexCount = 4;
            batch.trackVertexRange(vertexIndex, fromTop);
            // The pivot is given in source pixels and handed over as a fraction: 32 of 128 is
            // 0.25. The division cannot hit zero because computeGeometry has already refused an
            // empty rectangle.
            R2dVertex* out = batch.vertices() + vertexIndex;
            if (objectFlags & kIgnorePivot)
                batch.writeQuadVertices(out, quadPosition[0], quadPosition[1], quadSize[0], quadSize[1], uvOrigin[0],
                                        uvOrigin[1], uvSize[0], uvSize[1], colorMul, -z, rotation);
            else
                batch.writeQuadVerticesPivot(out, quadPosition[0], quadPosition[1], quadSize[0], quadSize[1],
                                             uvOrigin[0], uvOrigin[1], uvSize[0], uvSize[1], colorMul, -z, rotation,
                                             pivot[0] / sourceRect[2], pivot[1] / sourceRect[3]);
            objectFlags &= static_cast<uint16_t>(~(kGeometryChanged | kTextureChanged));
        } else {
            // Unchanged vertices are still reported to the batch, so its tracked range includes
            // this slot.
            batch.trackVertexRange(vertexIndex, fromTop);
        }
        geometryValid = 1;
        if (!(pass & kPassIndices))
            return true;
    }
    // An index pass on its own relies on an earlier geometry pass having succeeded.
    if (!(pass & kPassIndices) || !geometryValid)
        return false;
    const uint32_t positionNow = batch.nextIndexPosition(fromTop);
    // The six indices still stand at the right place, so they only need reserving. If a sprite
    // ahead drops out and the position moves from 12 to 6, they are written again below.
    if (indexCount == 6 && indexPosition == int32_t(positionNow))
        return batch.reserveQuad(fromTop);
    indexPosition = -1;
    indexCount = 0;
    if (vertexCount == 0)
        return true;
    // When the batch is full, indexCount stays zero and render skips this sprite.
    if (batch.freeIndexCount() < 6)
        return false;
    indexPosition = int32_t(positionNow);
    indexCount = 6;
    batch.reserveQuad(fromTop);
    batch.writeQuadIndices(batch.indices() + positionNow, vertexIndex);
    return true;
}

void RSprite::fillModeParams(ShaderParamExSet& params) const
{
    // Clearing the block keeps values of a previously drawn mode from reaching this shader. Modes
    // without a case below send only zeros.
    params.words.fill(0);
    // Slots start at offset 4 and lie 4 apart, so slot 3 goes to 16.
    const auto put = [&](int32_t slot, float v) { params.setValue(4 + 4 * slot, v); };
    const float heightRatio =
        texture && texture->textureHeight() ? float(texture->imageHeight()) / texture->textureHeight() : 0.0f;
    const float widthRatio =
        texture && texture->textureWidth() ? float(texture->imageWidth()) / texture->textureWidth() : 0.0f;
    const bool flipY = (objectFlags & kFlipY) != 0;
    switch (mode) {
    case 1:
        put(0, modeParams[0]);
        // The second value is scaled from 0..255 to 0..1, and zero is raised to one step, 1/255,
        // so the shader never receives 0 for it.
        put(1, modeParams[1] != 0.0f ? modeParams[1] / 255.0f : 1.0f / 255.0f);
        put(2, flipY ? heightRatio : 0.0f);
        put(3, 1.0f);
        break;
    case 2:
        for (int32_t i = 0; i < 3; ++i)
            put(i, modeParams[size_t(i)]);
        put(3, widthRatio);
        // The sign carries the vertical flip: an image 100 high in a texture 128 high gives 0.78,
        // or -0.78 when flipped.
        put(4, flipY ? -heightRatio : heightRatio);
        put(5, texture && texture->imageHeight() ? float(texture->imageWidth()) / texture->imageHeight() : 0.0f);
        break;
    case 3:
        put(0, rotation);
        break;
    case 4:
    case 7:
        // Mode 7 passes three values and leaves the fourth slot at zero.
        for (int32_t i = 0; i < (mode == 4 ? 4 : 3); ++i)
            put(i, modeParams[size_t(i)]);
        break;
    case 8:
        if (modeParams[0] != 0.0f && texture2) {
            put(0, modeParams[0]);
            put(1, modeParams[1]);
        }
        break;
    case 12:
        put(0, modeParams[0]);
        break;
    default:
        break;
    }
}

bool RSprite::render()
{
    if (!screen || !isTextureLoaded() || indexCount == 0)
        return false;
    const int32_t shaderId = shaderIdOfMode(mode);
    if (shaderId < 0)
        return false;
    const rs_ptr<RShader> shader = RShader::get(shaderId);
    if (!shader)
        return false;
    // The request is shared by the screen, so the sprite fills in its own textures, ranges and
    // colours on each draw, before submitting.
    R2dDrawState& request = screen->drawState;
    request.textures[0] = texture;
    request.textures[1] = texture2;
    request.textures[2] = texture3;
    request.colour = colorBright;
    request.alphaAdd = drawOption;
    request.blendMode = blendMode();
    request.batch = &screen->batch;
    request.firstVertex = vertexIndex;
    request.vertexCount = vertexCount;
    request.indexStart = indexPosition;
    request.indexCount = indexCount;
    request.colourOperation = int32_t(vertexColorMode);
    request.operationColour = vertexColor;
    // Only mode 3 hands the angle to the shader side; otherwise the rotation is already in the
    // vertices.
    request.angle = mode == 3 ? rotation : 0.0f;
    request.setShader(shader);
    fillModeParams(request.params);
    screen->submitRequest();
    return true;
}
