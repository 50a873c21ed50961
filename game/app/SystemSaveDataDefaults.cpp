/*
 * Builds an empty save block with its header and fills in the default fields. freshBlock has to
 * come first for a full reset, because writeDefaults expects a block of full size and turns flags
 * on without clearing others. The caller holds the save-data lock when the block is the shared
 * one.
 */
#include <array>
#include <cstring>

#include "game/app/GameTextLanguage.h"
#include "game/app/SystemSaveDataBlock.h"
#include "game/app/SystemSaveDataLayout.h"
#include "game/app/TovPlayTables.h"

using namespace SystemSaveDataLayout;

namespace SystemSaveDataDetail {

namespace {

constexpr std::array<float, kVolumeCount> kDefaultVolumes = {0.4f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f};
constexpr std::array<uint8_t, 3> kDefaultOptions = {1, 2, 1};
constexpr std::array<int32_t, 6> kDefaultSettings = {0, 3, 10, 3, 1, 1};
constexpr std::array<int32_t, kKeyConfigCount> kDefaultKeyConfig = {16, 8, 2, 0, 0, 0, 0, 32, 0, 0, 0, 0};
constexpr int32_t kDefaultWord = 65536;
constexpr std::array<int32_t, 3> kDefaultFlags = {84, 2, 6};
constexpr int32_t kQuestFlagBase = 40;

}

void patchF32(RByteWriter& block, size_t offset, float v)
{
    uint32_t bits;
    // Copies the float's bits unchanged into an integer, so it can be stored in little-endian
    // order like the other words.
    std::memcpy(&bits, &v, sizeof bits);
    block.patchLE<uint32_t>(offset, bits);
}

RByteWriter freshBlock()
{
    RByteWriter block;
    // The buffer gets its full size first, so the patches below have bytes to overwrite.
    block.buffer().assign(kSize, 0);
    block.patchLE<uint32_t>(kMagicOffset, kMagic);
    block.patchLE<uint32_t>(kVersionOffset, kVersion);
    block.patchLE<uint32_t>(kSizeOffset, kSize);
    return block;
}

void writeDefaults(RByteWriter& block)
{
    for (uint32_t i = 0; i < kVolumeCount; ++i)
        patchF32(block, kVolumes + 4 * i, kDefaultVolumes[i]);
    const int32_t language = GameTextLanguage::get();
    // Language 4 is stored as 1; other values go in unchanged.
    block.patchLE<int32_t>(kLanguage, language == 4 ? 1 : language);
    for (uint32_t i = 0; i < kDefaultOptions.size(); ++i)
        block.patchLE<uint8_t>(kOptionBytes + i, kDefaultOptions[i]);
    block.patchLE<uint32_t>(kKeyNamesUsed, 0);
    for (uint32_t i = 0; i < kDefaultSettings.size(); ++i)
        block.patchLE<int32_t>(kSettings + 4 * i, kDefaultSettings[i]);

    // On a fresh block these flags also get their new marks, since setFlagBit raises the mark of a
    // flag that was clear.
    for (int32_t bit : kDefaultFlags)
        setFlagBit(block, bit, true);
    // Each quest id maps to the flag 40 above it, so id 10 sets bit 50. An id that lands outside
    // the flag range is ignored by setFlagBit.
    for (int32_t id : TovQuestTable::questIds())
        setFlagBit(block, id + kQuestFlagBase, true);

    for (uint32_t i = 0; i < kRecordCount; ++i) {
        const size_t record = kRecords + kRecordSize * i;
        for (uint32_t word = 0; word < 3; ++word)
            block.patchLE<int32_t>(record + 4 * word, 0);
        // The fourth word holds the best time and needs its own no-record value, unlike the three
        // counts before it.
        block.patchLE<int32_t>(record + 12, kNoRecordTime);
    }
    for (uint32_t i = 0; i < kItemCountCount; ++i)
        block.patchLE<int32_t>(kItemCounts + 4 * i, 0);
    block.patchLE<int32_t>(kMoney, 0);
    for (uint32_t i = 0; i < 3; ++i)
        block.patchLE<int32_t>(kCounters + 4 * i, 0);
    for (uint32_t i = 0; i < kKeyConfigCount; ++i)
        block.patchLE<int32_t>(kKeyConfig + 4 * i, kDefaultKeyConfig[i]);
    block.patchLE<int32_t>(kWord, kDefaultWord);
    // Full operator volume reads back as 1.0, so after a reset BGM, SE, voice and movie get 1.0
    // rather than the 0.6 above, while the master gets 0.4.
    for (uint32_t i = 0; i < kOperatorVolumeCount; ++i)
        block.patchLE<uint8_t>(kOperatorVolumes + i, kMaxOperatorVolume);
}

}
