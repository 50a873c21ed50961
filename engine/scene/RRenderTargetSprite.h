#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RTexture.h"
#include "engine/scene/R2dRenderObject.h"

// The 2D form of the render-target node: in a screen's draw it begins its
// frame buffer (clearing it when asked) or, without one, ends the current
// target, then runs its callbacks. The screen flushes its batch before it.
class RRenderTargetSprite : public R2dRenderObject {
public:
    static constexpr int32_t kTypeRenderTarget = 2;
    // Object ids of the two ends of a pass.
    static constexpr uint16_t kStartMarker = 1;
    static constexpr uint16_t kEndMarker = 2;

    using DrawCallback = std::function<void(const rs_ptr<RFrameBuffer>&)>;
    using DrawFunction = void (*)(const rs_ptr<RObject>&);

    explicit RRenderTargetSprite(uint16_t id);
    ~RRenderTargetSprite() override = default;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Stores the target and shows the sprite; the two option bytes are only kept.
    void setTarget(const rs_ptr<RFrameBuffer>& target, bool clearOnBegin, uint8_t option2, uint8_t option3);

    int32_t getObjectType() const override { return kTypeRenderTarget; }
    bool render() override;

    rs_ptr<RFrameBuffer> target;
    bool clearOnBegin = false;
    uint8_t option2 = 0;
    uint8_t option3 = 0;
    DrawCallback onDraw;
    DrawFunction drawFunction = nullptr;
    rs_ptr<RObject> drawArgument;
};
