#pragma once

#include <array>

#include "engine/core/RObjectPool.h"
#include "layout/LAnimeSprite.h"
#include "layout/LDirtyLayer.h"

// A nine-part window frame: fixed corners, edges and centre stretched to
// the frame's size. Laid out in the fixed step after a change.
class LFrameLayer : public LDirtyLayer {
public:
    enum Part { TopLeft, TopRight, BottomLeft, BottomRight, LeftEdge, RightEdge, TopEdge, BottomEdge, Centre };

    LFrameLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& data);

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    void update() override;

    void setLeftEdge(int16_t anime, int32_t frame);
    void setRightEdge(int16_t anime, int32_t frame);
    void setTopEdge(int16_t anime, int32_t frame);
    void setBottomEdge(int16_t anime, int32_t frame);
    void setParts(int16_t anime, int32_t topLeft, int32_t top, int32_t topRight, int32_t left, int32_t centre,
                  int32_t right, int32_t bottomLeft, int32_t bottom, int32_t bottomRight);
    void resetParts();
    // A bar of three parts of one animation: left edge, stretched centre and
    // right edge; the other parts are cleared.
    void setBarParts(int16_t anime, int32_t left, int32_t centre, int32_t right);
    void setTopLeft(float x, float y);

    LAnimeSprite& part(Part which) const { return *m_parts[which]; }

    float width = 128.0f;
    float height = 128.0f;
    uint16_t leftBorder = 0;
    uint16_t rightBorder = 0;
    uint16_t topBorder = 0;
    uint16_t bottomBorder = 0;

private:
    // Shows the frame on the part; its frame width or height, 0 without one.
    uint16_t showFrame(Part which, int16_t anime, int32_t frame, bool wide);

    std::array<rs_ptr<LAnimeSprite>, 9> m_parts;
};
