/*
 * Takes a stored save block into memory after checking it. The header decides whether the block is
 * accepted at all; after that, a field that fails its range check is replaced by its default while
 * the rest is kept. The work is done on a copy under the lock, and the copy becomes the current
 * block only when it is complete.
 */
#include <cstring>
#include <mutex>

#include "engine/core/RByteReader.h"
#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataBlock.h"
#include "game/app/SystemSaveDataLayout.h"

using namespace SystemSaveDataLayout;

namespace {

constexpr int32_t kLanguageCount = 4;

// Both the real byte count and the block's own size field must equal kSize, so a shortened or
// lengthened block is refused.
bool headerIsExpected(const RByteReader& stored)
{
    uint32_t magic = 0, version = 0, size = 0;
    return stored.size() == kSize && stored.peekLE(kMagicOffset, magic) && stored.peekLE(kVersionOffset, version)
        && stored.peekLE(kSizeOffset, size) && magic == kMagic && version == kVersion && size == kSize;
}

bool int32InRange(const RByteReader& stored, uint32_t offset, int32_t low, int32_t high)
{
    uint32_t bits = 0;
    if (!stored.peekLE(offset, bits))
        return false;
    // The bits are read unsigned and then cast, so a stored FFFFFFFF becomes -1 and fails a lower
    // bound of 0.
    const int32_t v = static_cast<int32_t>(bits);
    return v >= low && v <= high;
}

bool volumeInRange(const RByteReader& stored, uint32_t offset)
{
    uint32_t bits = 0;
    if (!stored.peekLE(offset, bits))
        return false;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // A NaN compares false with both bounds, so it is rejected like a value outside 0 to 1.
    return v >= 0.0f && v <= 1.0f;
}

bool operatorVolumeInRange(const RByteReader& stored, uint32_t offset)
{
    uint8_t v = 0;
    return stored.peekLE(offset, v) && v <= kMaxOperatorVolume;
}

// The zero must lie within the slot's own 16 bytes; without it, a name read as a C string would
// run on into the next slot.
bool keyNameTerminated(const RByteReader& stored, uint32_t offset)
{
    RByteReader name = stored.sub(offset, kKeyNameSize);
    const uint8_t* bytes = nullptr;
    return name.view(bytes, kKeyNameSize) && std::memchr(bytes, 0, kKeyNameSize) != nullptr;
}

// A field that fails its check keeps the default bytes.
void keepDefault(std::vector<uint8_t>& block, const std::vector<uint8_t>& defaults, uint32_t offset, uint32_t count)
{
    std::memcpy(block.data() + offset, defaults.data() + offset, count);
}

// Checks read from stored while repairs go into block, so one bad value costs only its own field.
// All three share one layout, which lets the same offset serve each of them. Fields without a
// check here, such as the flags and quest records, keep their stored bytes.
void mendFields(const RByteReader& stored, std::vector<uint8_t>& block, const std::vector<uint8_t>& defaults)
{
    for (uint32_t i = 0; i < kVolumeCount; ++i) {
        if (!volumeInRange(stored, kVolumes + 4 * i))
            keepDefault(block, defaults, kVolumes + 4 * i, 4);
    }
    if (!int32InRange(stored, kLanguage, 0, kLanguageCount - 1))
        keepDefault(block, defaults, kLanguage, 4);
    for (uint32_t player = 0; player < kPlayerCount; ++player) {
        for (uint32_t slot = 0; slot < kKeyNameSlots; ++slot) {
            const uint32_t offset = kKeyNames + player * kKeyNamesPerPlayer + slot * kKeyNameSize;
            if (!keyNameTerminated(stored, offset))
                keepDefault(block, defaults, offset, kKeyNameSize);
        }
    }
    for (uint32_t i = 0; i < kItemCountCount; ++i) {
        // Item 3 is the word at 16524 + 12 = 16536: a count of 999 there stays, 1000 is replaced.
        if (!int32InRange(stored, kItemCounts + 4 * i, 0, kMaxItemCount))
            keepDefault(block, defaults, kItemCounts + 4 * i, 4);
    }
    if (!int32InRange(stored, kMoney, 0, kMaxMoney))
        keepDefault(block, defaults, kMoney, 4);
    for (uint32_t i = 0; i < kOperatorVolumeCount; ++i) {
        if (!operatorVolumeInRange(stored, kOperatorVolumes + i))
            keepDefault(block, defaults, kOperatorVolumes + i, 1);
    }
}

}

// False means the header was refused, and the current block is then unchanged.
bool SystemSaveData::takeStoredBlock(std::span<const uint8_t> bytes)
{
    const RByteReader stored(bytes.data(), bytes.size());
    if (!headerIsExpected(stored))
        return false;

    std::lock_guard guard(lock());
    RByteWriter defaults = SystemSaveDataDetail::freshBlock();
    SystemSaveDataDetail::writeDefaults(defaults);
    RByteWriter taken;
    taken.bytes(bytes.data(), bytes.size());
    mendFields(stored, taken.buffer(), defaults.buffer());
    SystemSaveDataDetail::state().block = std::move(taken);
    // Has to follow the move, so that the new block is already in place; the lock is still held
    // here.
    applySettings();
    return true;
}
