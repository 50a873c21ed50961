#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <string>
#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"

// Shares textures by name while one scene or model is built: a name
// registered once yields the same texture for the server's life. Names are
// 8-bit engine paths, compared byte for byte. Slots are only ever added.
// No lock of its own: a server belongs to the loader that builds with it.
class RTextureServer : public RObject {
public:
    static constexpr int32_t kBucketCount = 255;
    static constexpr uint16_t kNoSlot = 0xFFFF;

    struct Entry {
        uint16_t slot;
        std::string name;
    };

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RTextureServer": serves every server once the game's set-up has
    // initialised it, the default heap before.
    static constinit RObjectPool s_pool;

    explicit RTextureServer(uint16_t capacity);
    RTextureServer(const RTextureServer&) = delete;
    RTextureServer& operator=(const RTextureServer&) = delete;

    // The name's slot. A registered name keeps its first texture (the given
    // one is not held); a new name takes the next slot; kNoSlot when full.
    uint16_t add(const std::string& name, const rs_ptr<RTexture>& texture);
    // Null for a name that is not registered.
    rs_ptr<RTexture> get(const std::string& name) const;
    const Entry* find(const std::string& name) const;

    uint16_t capacity() const { return m_capacity; }
    uint16_t used() const { return m_used; }
    // How often the slot's name was added.
    uint16_t useCount(uint16_t slot) const { return slot < m_used ? m_slots[slot].useCount : 0; }

    // The bucket of a name: h = (h x 2) XOR each byte as a signed value, in
    // 32 bits; the magnitude of h modulo 255.
    static uint32_t bucketOf(const std::string& name);

private:
    struct Slot {
        uint16_t useCount;
        rs_ptr<RTexture> texture;
    };

    std::array<std::forward_list<Entry>, kBucketCount> m_buckets;
    uint16_t m_capacity = 0;
    uint16_t m_used = 0;
    std::vector<Slot> m_slots;
};
