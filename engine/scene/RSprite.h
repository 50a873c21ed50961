#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RObjectPool.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "engine/render/ShaderParamEx.h"
#include "engine/scene/R2dRenderObject.h"

// The textured quad every layer, overlay and the compositor draw through.
// It keeps a fixed slot of four vertices in its screen's batch, rewritten
// only when a value changed, and six indices rewritten only when its place
// in the draw order moved. The mode selects the 2D shader.
class RSprite : public R2dRenderObject {
public:
    // Sprite flags above the object flags.
    static constexpr uint16_t kBlendShift = 6;
    static constexpr uint16_t kBlendMask = 0x0FC0;
    static constexpr uint16_t kFlipX = 0x1000;
    static constexpr uint16_t kFlipY = 0x2000;
    static constexpr uint16_t kIgnorePivot = 0x4000;
    static constexpr uint16_t kAbsolutePosition = 0x8000;
    // Collection passes.
    static constexpr int32_t kPassGeometry = 1;
    static constexpr int32_t kPassIndices = 2;
    static constexpr int32_t kModeCount = 13;

    explicit RSprite(uint16_t id);
    ~RSprite() override = default;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // The shader id a drawing mode draws with; -1 for a mode outside the table.
    static int32_t shaderIdOfMode(int32_t mode);

    // A visible sprite on the screen with that id; null when there is none.
    static rs_ptr<RSprite> createOnScreen(int16_t screenId, uint16_t objectId, int32_t drawOrder,
                                          const rs_ptr<RTexture>& texture, int16_t x, int16_t y, int16_t sourceX,
                                          int16_t sourceY, int16_t sourceWidth, int16_t sourceHeight, float scale,
                                          int32_t blendMode, uint16_t z, const RVector4& colour);

    int32_t getObjectType() const override { return kTypeSprite; }
    bool isSprite() const override { return true; }
    void resetDrawState() override;
    bool update(float time, int32_t pass) override;
    void invalidate() override { resetDrawState(); }
    void onScreenChanged() override;
    bool render() override;
    bool updateGeometry(R2dBatch& batch, int32_t pass);

    void setPosition(float x, float y, float depth);
    void setPositionXY(float x, float y);
    void setScaleXY(float sx, float sy);
    // 0..1 darkens through the vertex colour, 1..2 brightens through the draw state.
    void setColor(float r, float g, float b, float a);
    void setSourceRect(float x, float y, float w, float h);
    void setSourceRect16(int16_t x, int16_t y, int16_t w, int16_t h);
    void setTexture(const rs_ptr<RTexture>& value);
    void setTextureAndRect(const rs_ptr<RTexture>& value, float x, float y, float w, float h);
    void setBlendMode(int32_t mode);
    int32_t blendMode() const { return (objectFlags & kBlendMask) >> kBlendShift; }
    void setIgnorePivot(bool on) { setFlag(kIgnorePivot, on); }
    void setAbsolutePosition(bool on) { setFlag(kAbsolutePosition, on); }
    void setFlipX(bool on) { setFlag(kFlipX, on); }
    void setFlipY(bool on) { setFlag(kFlipY, on); }
    void setMaskTexture(const rs_ptr<RTexture>& mask, float p1, float p2);
    // textures: the first blends in, the second is handed over as a value.
    void setBlendTextures(const rs_ptr<RTexture>& first, float factor, float p2, float second);
    void setEffectSource(const rs_ptr<RTexture>& source, const rs_ptr<RTexture>& second, float i0, float i1, float i2,
                         float alpha);
    void setUvScroll(float x, float y, float value);

    RVector4 colorMul{1.0f, 1.0f, 1.0f, 1.0f};
    RVector4 colorBright{1.0f, 1.0f, 1.0f, 1.0f};
    rs_ptr<RTexture> texture;
    rs_ptr<RTexture> texture2;
    rs_ptr<RTexture> texture3;
    float position[2] = {0.0f, 0.0f};
    float scale[2] = {1.0f, 1.0f};
    float rotation = 0.0f;
    float pivot[2] = {0.0f, 0.0f};
    float sourceRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t rectFixed = 0;
    uint8_t geometryValid = 0;
    uint8_t vertexCount = 0;
    uint8_t indexCount = 0;
    uint16_t vertexIndex = 0xFFFF;
    int32_t indexPosition = -1;
    float quadPosition[2] = {0.0f, 0.0f};
    float quadSize[2] = {0.0f, 0.0f};
    float uvOrigin[2] = {0.0f, 0.0f};
    float uvSize[2] = {0.0f, 0.0f};
    int32_t mode = 0;
    std::array<float, 4> modeParams{};
    uint8_t drawOption = 0;

private:
    void setFlag(uint16_t flag, bool on);
    bool isTextureLoaded() const { return texture && texture->pixels() != nullptr; }
    bool computeGeometry();
    // The mode's values in the request's parameter block.
    void fillModeParams(ShaderParamExSet& params) const;
};
