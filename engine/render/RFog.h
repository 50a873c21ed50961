#pragma once

#include <array>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"

// The depth fog and plane fog of what is drawn. The graphic context's
// default fog is turned into GL fog at each screen start and into fog
// uniforms for each draw; its owners write the values directly. Main thread.
class RFog : public RObject {
public:
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RFog", 8 blocks per chunk once the game's set-up initialises it.
    static constinit RObjectPool s_pool;

    // A new fog with every value copied; null when no block is left.
    virtual RFog* clone() const;

    float start = 0.0f;
    float end = 0.0f;
    std::array<float, 2> depthParam{};
    // Alpha exactly 0 turns GL fog off.
    std::array<float, 4> depthColor{};
    // Carried by copies; the renderer reads neither.
    std::array<float, 2> extra{};
    std::array<float, 2> planeParam{};
    std::array<float, 4> planeColor{};

    // Makes this GL's fog: off for a depth-colour alpha of 0, else linear
    // from start to end in the depth colour.
    void applyGlFog() const;
};
