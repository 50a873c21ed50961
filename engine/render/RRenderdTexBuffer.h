#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RRenderdTexRegion.h"
#include "engine/render/RTexture.h"

class R2dScreen;
class RRenderTargetSprite;
class RRenderdTexReserveMember;

// A 1280 x 720 atlas in a grid of cells: members reserve a rectangle of
// cells, are drawn into it once between two render-target sprites on their
// screen, and then show the texture's rectangle. At most 32 exist.
class RRenderdTexBuffer : public RObject {
public:
    static constexpr int32_t kMaxBuffers = 32;
    static constexpr int32_t kMaxMembers = 1024;
    static constexpr int32_t kGridSize = 32;
    static constexpr int32_t kTextureWidth = 1280;
    static constexpr int32_t kTextureHeight = 720;

    RRenderdTexBuffer() = default;
    ~RRenderdTexBuffer() override;
    RRenderdTexBuffer(const RRenderdTexBuffer&) = delete;
    RRenderdTexBuffer& operator=(const RRenderdTexBuffer&) = delete;

    // "RRenderdTexBuffer", 64 blocks a chunk once the game's set-up initialises it.
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Places the member in a buffer of its group, making one when none has
    // room; texture (null from every caller) becomes a new buffer's atlas.
    static bool reserve(RRenderdTexReserveMember& member, const rs_ptr<RTexture>& texture);
    // Start of frame: takes down the drawing objects of last frame's renders.
    static void releasePending();
    static RRenderdTexBuffer* bufferAt(int32_t i);

    // Keys the new members between the two target sprites on the screen.
    bool render();
    bool tryPlace(RRenderdTexReserveMember& member);
    rs_ptr<RTexture> getTexture() const { return texture; }
    // The member's placement and slot given back.
    void leave(RRenderdTexReserveMember& member);

    rs_ptr<RTexture> texture;
    rs_ptr<RFrameBuffer> frameBuffer;
    rs_ptr<RRenderTargetSprite> beginSprite;
    rs_ptr<RRenderTargetSprite> endSprite;
    std::array<uint32_t, kGridSize * kGridSize> cells{};
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    uint16_t groupId = 0;
    uint8_t dirty = 0;
    uint8_t pendingRelease = 0;
    int32_t clearOnRender = 0;
    std::array<RRenderdTexReserveMember*, kMaxMembers> members{};

private:
    // First fit; the region stays 0 without a place.
    RRenderdTexRegion place(float width, float height);
    bool renderMember(RRenderdTexReserveMember& member, R2dScreen* screen);
    void clearAll();
    // A callback that keeps this buffer alive while its sprites may draw.
    void holdBy(RRenderTargetSprite& sprite);
};
