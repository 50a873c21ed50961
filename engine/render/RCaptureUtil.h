#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RPointT.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RCaptureEffectFunc.h"

class RFrameBuffer;
class RRenderTargetSprite;
class RTexture;

// Keeps copies of the finished picture in a ring of three textures so that
// effects can show it again: the main screen from the display group on and
// the front screen up to it draw into the capture texture, which a sprite
// on the front screen then shows. Four slots each run an effect on a
// display sprite of their own. Main thread, inside the draw.
class RCaptureUtil {
public:
    static constexpr int32_t kSlotCount = 4;
    static constexpr int32_t kTextureCount = 3;

    // Zooms the capture around a random point while it fades, 32 frames.
    class DefaultCaptureEffectFunc : public RCaptureEffectFunc {
    public:
        DefaultCaptureEffectFunc(float x, float y) : centreX(x), centreY(y) {}
        bool apply(const rs_ptr<RSprite>& sprite, uint8_t hold, RCaptureUtil& capture) override;

        uint8_t first = 1;
        float centreX;
        float centreY;
    };

    RCaptureUtil() = default;
    virtual ~RCaptureUtil();
    RCaptureUtil(const RCaptureUtil&) = delete;
    RCaptureUtil& operator=(const RCaptureUtil&) = delete;

    // The screen with the id, or with a non-negative number the screen of
    // that number, carries the sprites until they move to the front screen.
    void setup(int32_t screenId, int32_t screenNumber, float scale);
    // A null effect starts the default one; slots outside 0..3 are ignored.
    void startCapture(rs_ptr<RCaptureEffectFunc> effect, int32_t mode, int32_t slot);
    // -1 ends all four.
    void endCapture(int32_t slot);
    // -1 asks for any slot.
    bool isCapturing(int32_t slot) const;
    void update();
    void advanceFrame();
    void releaseAll();
    void buildTargets();
    void prepareSprite(const rs_ptr<RSprite>& sprite, int32_t drawOrder);

    // The size the capture effects place against: the screen being drawn,
    // or screen screenId before any was drawn.
    RPointT<int32_t> effectScreenSize() const;

    int32_t screenId = -1;
    int32_t screenNumber = 0;
    uint8_t alwaysCapture = 0;
    uint8_t captureRequested = 0;
    uint8_t hasCapture = 0;
    float scale = 1.0f;
    int32_t writeIndex = 0;
    int32_t previousIndex = 0;
    int32_t heldIndex = 0;
    rs_ptr<RTexture> liveTexture;
    rs_ptr<RTexture> previousTexture;
    rs_ptr<RTexture> heldTexture;
    std::array<rs_ptr<RTexture>, kTextureCount> captureTextures;
    std::array<rs_ptr<RFrameBuffer>, kTextureCount> captureTargets;
    rs_ptr<RRenderTargetSprite> startMarker;
    rs_ptr<RRenderTargetSprite> endMarker;
    rs_ptr<RSprite> capturedSprite;
    std::array<rs_ptr<RCaptureEffectFunc>, kSlotCount> effects;
    std::array<int32_t, kSlotCount> modes{};
    std::array<uint8_t, kSlotCount> holds{};
    std::array<rs_ptr<RSprite>, kSlotCount> displaySprites;

private:
    // A running slot shows the held texture.
    bool isHolding() const;
    const rs_ptr<RTexture>& textureOfMode(int32_t mode) const;
};
