/*
 * Textures are kept under names in two linked structures: hash buckets map a name to a slot
 * number, and the slot array holds that slot's texture and use count. Both add and get look names
 * up through find, so a name never gets two slots, and slot numbers follow the order of first
 * registration.
 */
#include "engine/render/RTextureServer.h"

constinit RObjectPool RTextureServer::s_pool;

RTextureServer::RTextureServer(uint16_t capacity)
    : m_capacity(capacity)
{
    m_slots.reserve(capacity);
}

uint32_t RTextureServer::bucketOf(const std::string& name)
{
    // Unsigned arithmetic wraps where a signed hash would overflow; the bits
    // are the same.
    uint32_t h = 0;
    for (const char c : name)
        h = (h << 1) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    // For "ab", h is 97, then 194 XOR 98 = 160, so the bucket is 160.
    const uint32_t magnitude = static_cast<int32_t>(h) < 0 ? 0u - h : h;
    return magnitude % kBucketCount;
}

const RTextureServer::Entry* RTextureServer::find(const std::string& name) const
{
    for (const Entry& entry : m_buckets[bucketOf(name)])
        if (entry.name == name)
            return &entry;
    return nullptr;
}

uint16_t RTextureServer::add(const std::string& name, const rs_ptr<RTexture>& texture)
{
    if (const Entry* entry = find(name)) {
        ++m_slots[entry->slot].useCount;
        return entry->slot;
    }
    if (m_used >= m_capacity)
        return kNoSlot;
    const uint16_t slot = m_used;
    m_buckets[bucketOf(name)].push_front(Entry{slot, name});
    m_slots.push_back(Slot{1, texture});
    ++m_used;
    return slot;
}

rs_ptr<RTexture> RTextureServer::get(const std::string& name) const
{
    const Entry* entry = find(name);
    if (!entry || entry->slot >= m_used)
        return nullptr;
    return m_slots[entry->slot].texture;
}
