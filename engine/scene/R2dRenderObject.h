#pragma once

#include <cstdint>

#include "engine/core/RVector4.h"
#include "engine/scene/R2dChain.h"
#include "engine/scene/RRenderObject.h"

class R2dBatch;
class R2dScreen;

// Everything drawn on a 2D screen: a render object with a link in the
// screen's chain, a per-screen slot, a 2D depth and a render key laid out
// for 2D (depth in bits 3-26, sub-order 29-36, draw order 37-45, priority
// 46-54, group 57-60, rendering id 61-62, hidden 63).
class R2dRenderObject : public RRenderObject, public R2dChainNode {
public:
    // Object flags.
    static constexpr uint16_t kFromTop = 0x2;
    static constexpr uint16_t kDepthKey = 0x8;
    static constexpr uint16_t kGeometryChanged = 0x10;
    static constexpr uint16_t kTextureChanged = 0x20;
    static constexpr uint16_t kNoSlot = 0xFFFF;
    // Object types.
    static constexpr int32_t kTypeSprite = 1;
    static constexpr int32_t kTypeGuardian = 4;
    // Sub-order 127, draw order 0, priority 128, group 7, rendering id 1, hidden.
    static constexpr RRenderKey kDefaultKey = 0xAE20000FE0000000ull;
    static constexpr float kMinZ = -48.0f;
    static constexpr float kMaxZ = 207.0f;

    explicit R2dRenderObject(uint16_t id);
    ~R2dRenderObject() override;
    R2dRenderObject(const R2dRenderObject&) = delete;
    R2dRenderObject& operator=(const R2dRenderObject&) = delete;

    virtual int32_t getObjectType() const = 0;
    virtual bool isSprite() const { return false; }
    // Forgets what the object holds of this frame's batch.
    virtual void resetDrawState() {}
    // Pass 1 brings the vertices up to date, pass 2 places the indices;
    // true when the object takes part.
    virtual bool update(float time, int32_t pass);
    virtual void invalidate() {}
    virtual void onScreenChanged() {}

    void setSubOrder(int32_t value);
    void setDrawOrder(int32_t value);
    void setRenderPriority(int32_t value);
    void setRenderingId(int32_t value);
    void setRenderGroup(int32_t value);
    void setVisible(bool visible);
    bool isHidden() const { return (renderKey >> 63) != 0; }
    void setZ(float value);

    void setScreen(R2dScreen* target);
    // Nothing when no screen has that id.
    static void setScreenById(R2dRenderObject& object, int16_t id);
    // A slot of the screen's id bitmap for a sprite without one.
    void acquireScreenId();
    // Gives the slot back to the screen.
    void releaseScreenSlot();

    uint16_t objectFlags = 0;
    uint16_t objectId;
    uint16_t orderIndex = 0;
    uint16_t screenSlot = kNoSlot;
    float z = 0.0f;
    uint32_t vertexColorMode = 0;
    RVector4 vertexColor;
    R2dScreen* screen = nullptr;
};
