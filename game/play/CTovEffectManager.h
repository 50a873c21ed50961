#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/RVector3.h"
#include "game/app/EffectLoader.h"
#include "game/play/CTovEffect.h"

class RNode;

// The effects of one field world: a fixed pool of effects for each kind of
// the effect table, each kind's idle effects in its free list and every
// playing one in the active list. Spawning and finishing only relink.
class CTovEffectManager {
public:
    static constexpr int32_t kKindCount = EffectLoader::kSlotCount;

    CTovEffectManager() = default;
    CTovEffectManager(const CTovEffectManager&) = delete;
    CTovEffectManager& operator=(const CTovEffectManager&) = delete;

    // Remembers the world's 3-D root and the game's effect loader and builds
    // every pool afresh, linked in array order; 0 when a pool cannot be
    // allocated (the pools are then empty), else 1.
    int32_t setup(RNode* root, EffectLoader* loader);
    // A free effect of the kind started at position, or null for a kind
    // outside the table, an empty free list or a refused start.
    CTovEffect* spawn(int32_t kind, const RVector3& position, bool facingLeft, float scale,
                      const TovEffectHit& hit = TovEffectHit());
    // The world's effect step: runs each active effect's behaviour and hit
    // test, and returns the finished ones to their pools.
    void update();
    // The effect's hit on the heroine: its delay, then its steps, count
    // down while it is enabled; on each step that reaches her body box she
    // is asked for the damage, and a buff-stealing hit ends her buff.
    void testEffectHit(CTovEffect& effect);
    // Empties every pool and both lists.
    void clear();

    // The head of the active list; each effect's next follows it.
    CTovEffect* activeEffects() const { return m_active; }
    int32_t poolSize(int32_t kind) const;
    int32_t freeCount(int32_t kind) const;
    int32_t activeCount(int32_t kind) const;

private:
    struct Buffer {
        CTovEffect* free = nullptr;
        std::unique_ptr<CTovEffect[]> pool;
        uint16_t count = 0;
    };

    RNode* m_root = nullptr;
    EffectLoader* m_loader = nullptr;
    CTovEffect* m_active = nullptr;
    std::array<Buffer, kKindCount> m_buffers;
};
