// A stored system save-data block from outside data: the raw bytes, and the
// same bytes laid behind a valid header so that the field checks run. A
// taken block must hold only values in range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataLayout.h"

using namespace SystemSaveDataLayout;

namespace {

void checkTakenBlock()
{
    const std::vector<uint8_t> block = SystemSaveData::copyBlock();
    int32_t language, money;
    std::memcpy(&language, block.data() + kLanguage, 4);
    std::memcpy(&money, block.data() + kMoney, 4);
    if (language < 0 || language > 3 || money < 0 || money > kMaxMoney)
        std::abort();
    for (uint32_t i = 0; i < kVolumeCount; ++i) {
        float v;
        std::memcpy(&v, block.data() + kVolumes + 4 * i, 4);
        if (!(v >= 0.0f && v <= 1.0f))
            std::abort();
    }
    for (uint32_t i = 0; i < kOperatorVolumeCount; ++i) {
        if (block[kOperatorVolumes + i] > kMaxOperatorVolume)
            std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (SystemSaveData::takeStoredBlock(std::span<const uint8_t>(data, size)))
        checkTakenBlock();

    std::vector<uint8_t> block(kSize, 0);
    std::memcpy(block.data() + kMagicOffset, "DTVC1.00", 8);
    const uint32_t blockSize = kSize;
    std::memcpy(block.data() + kSizeOffset, &blockSize, 4);
    std::copy_n(data, std::min<size_t>(size, kSize - kHeaderEnd), block.begin() + kHeaderEnd);
    if (!SystemSaveData::takeStoredBlock(block))
        std::abort();
    checkTakenBlock();
    return 0;
}
