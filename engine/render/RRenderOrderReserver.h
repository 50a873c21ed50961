#pragma once

#include <cstdint>

class R2dRenderObject;

// The render-order state of the atlas passes: every object keyed inside an
// open pass takes the next counter value, so key bits 29 to 54 rise in
// keying order.
class RRenderOrderReserver {
public:
    static constexpr uint16_t kBase = 0x600;
    static constexpr int32_t kCounterLimit = 0x3FFFFFF;

    static RRenderOrderReserver& instance();
    virtual ~RRenderOrderReserver() = default;

    void reset();
    void advance();
    // Id, group, priority, draw order and sub-order from base and counter.
    void applyKey(R2dRenderObject& object) const;

    uint16_t base = kBase;
    int32_t counter = 0;
    uint8_t open = 0;
};
