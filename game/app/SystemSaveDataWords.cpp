#include <mutex>

#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataBlock.h"
#include "game/app/SystemSaveDataLayout.h"

using namespace SystemSaveDataLayout;
using SystemSaveDataDetail::state;

namespace {

int32_t wordAt(uint32_t offset)
{
    const std::vector<uint8_t>& bytes = state().block.buffer();
    if (offset + 4 > bytes.size())
        return 0;
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

void setWordAt(uint32_t offset, int32_t value)
{
    if (offset + 4 <= state().block.size())
        state().block.patchLE(offset, static_cast<uint32_t>(value));
}

bool inRange(int32_t index, uint32_t count)
{
    return index >= 0 && static_cast<uint32_t>(index) < count;
}

}

void SystemSaveData::setFlagNew(int32_t bit, bool on)
{
    std::lock_guard guard(lock());
    std::vector<uint8_t>& bytes = state().block.buffer();
    const uint32_t at = kNewMarks + static_cast<uint32_t>(bit) / 8;
    if (bit < 0 || bit >= kFlagCount || at >= bytes.size())
        return;
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    bytes[at] = static_cast<uint8_t>(on ? bytes[at] | mask : bytes[at] & ~mask);
}

int32_t SystemSaveData::getItemCount(int32_t item)
{
    std::lock_guard guard(lock());
    return inRange(item, kItemCountCount) ? wordAt(kItemCounts + 4 * static_cast<uint32_t>(item)) : 0;
}

void SystemSaveData::setItemCount(int32_t item, int32_t count)
{
    std::lock_guard guard(lock());
    if (inRange(item, kItemCountCount))
        setWordAt(kItemCounts + 4 * static_cast<uint32_t>(item), count);
}

int32_t SystemSaveData::getMoney()
{
    std::lock_guard guard(lock());
    return wordAt(kMoney);
}

void SystemSaveData::setMoney(int32_t money)
{
    std::lock_guard guard(lock());
    setWordAt(kMoney, money);
}

int32_t SystemSaveData::getKeyConfig(int32_t index)
{
    std::lock_guard guard(lock());
    return inRange(index, kKeyConfigCount) ? wordAt(kKeyConfig + 4 * static_cast<uint32_t>(index)) : 0;
}

void SystemSaveData::setKeyConfig(int32_t index, int32_t value)
{
    std::lock_guard guard(lock());
    if (inRange(index, kKeyConfigCount))
        setWordAt(kKeyConfig + 4 * static_cast<uint32_t>(index), value);
}
