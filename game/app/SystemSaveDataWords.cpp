/*
 * Gives locked access to single words, bytes and bits of the save block in memory. The public
 * methods take the lock before they touch the block; the helpers above them do no locking and need
 * it held already. Offsets come from the layout header, and the setters change only the block in
 * memory.
 */
#include <mutex>

#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataBlock.h"
#include "game/app/SystemSaveDataLayout.h"

using namespace SystemSaveDataLayout;
using SystemSaveDataDetail::state;

namespace {

int32_t wordAt(uint32_t offset)
{
    uint32_t v = 0;
    SystemSaveDataDetail::blockReader().peekLE(offset, v);
    return static_cast<int32_t>(v);
}

void setWordAt(uint32_t offset, int32_t value)
{
    // The whole word must fit in the block's present size; otherwise nothing is written.
    if (offset + 4 <= state().block.size())
        state().block.patchLE(offset, static_cast<uint32_t>(value));
}

// Word `index` of a list of `count` words at `base`: 0 and no change outside.
int32_t listWord(uint32_t base, uint32_t count, int32_t index)
{
    // The sign is tested before the cast, since -1 would turn into 4294967295. For item counts,
    // index 199 gives 16524 + 796 = 17320, the last word before the money.
    return index >= 0 && static_cast<uint32_t>(index) < count ? wordAt(base + 4 * static_cast<uint32_t>(index)) : 0;
}

void setListWord(uint32_t base, uint32_t count, int32_t index, int32_t value)
{
    if (index >= 0 && static_cast<uint32_t>(index) < count)
        setWordAt(base + 4 * static_cast<uint32_t>(index), value);
}

}

// Marks are packed eight to a byte, lowest bit first: bit 142 is byte 17 of the list with mask
// 0x40.
void SystemSaveData::setFlagNew(int32_t bit, bool on)
{
    std::lock_guard guard(lock());
    std::vector<uint8_t>& bytes = state().block.buffer();
    // A negative bit gives a meaningless offset here, but the check below returns before it is
    // used.
    const uint32_t at = kNewMarks + static_cast<uint32_t>(bit) / 8;
    if (bit < 0 || bit >= kFlagCount || at >= bytes.size())
        return;
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    bytes[at] = static_cast<uint8_t>(on ? bytes[at] | mask : bytes[at] & ~mask);
}

int32_t SystemSaveData::getItemCount(int32_t item)
{
    std::lock_guard guard(lock());
    return listWord(kItemCounts, kItemCountCount, item);
}

// Stores the count as given. takeStoredBlock accepts 0 to 999, so a count outside that range would
// come back as the default once stored and taken again.
void SystemSaveData::setItemCount(int32_t item, int32_t count)
{
    std::lock_guard guard(lock());
    setListWord(kItemCounts, kItemCountCount, item, count);
}

int32_t SystemSaveData::getMoney()
{
    std::lock_guard guard(lock());
    return wordAt(kMoney);
}

// Not clamped either; the range that survives takeStoredBlock is 0 to 9999999.
void SystemSaveData::setMoney(int32_t money)
{
    std::lock_guard guard(lock());
    setWordAt(kMoney, money);
}

// The value is the lowest byte of kWord, the same byte getExtraMinutes reads, so the two agree.
int32_t SystemSaveData::getContinueTime()
{
    std::lock_guard guard(lock());
    return wordAt(kWord) & 0xFF;
}

bool SystemSaveData::isContinueOn()
{
    std::lock_guard guard(lock());
    // The shift binds tighter than the mask, so this tests the third byte of the word, at offset
    // 21842; a nonzero value there counts as on.
    return (wordAt(kWord) >> 16 & 0xFF) != 0;
}

int32_t SystemSaveData::getKeyConfig(int32_t index)
{
    std::lock_guard guard(lock());
    return listWord(kKeyConfig, kKeyConfigCount, index);
}

void SystemSaveData::setKeyConfig(int32_t index, int32_t value)
{
    std::lock_guard guard(lock());
    setListWord(kKeyConfig, kKeyConfigCount, index, value);
}

// Clears the first three words of each 16-byte record and leaves the fourth. For record 1 that is
// 2140, 2144 and 2148, while 2152 keeps its value.
void SystemSaveData::clearQuestCounts()
{
    std::lock_guard guard(lock());
    constexpr uint32_t kCountWords = 3;
    for (uint32_t record = 0; record < kRecordCount; ++record) {
        for (uint32_t word = 0; word < kCountWords; ++word)
            setWordAt(kRecords + kRecordSize * record + 4 * word, 0);
    }
}

int32_t SystemSaveData::getExtraMinutes()
{
    std::lock_guard guard(lock());
    uint8_t minutes = 0;
    SystemSaveDataDetail::blockReader().peekLE(kWord, minutes);
    return minutes;
}

int32_t SystemSaveData::getQuestRecordWord(int32_t record, int32_t word)
{
    // The word needs its own check, because the flat index would slip into a neighbour: record 2,
    // word 5 gives 13, which is record 3, word 1.
    if (word < 0 || word >= 4 || record < 0 || record >= int32_t(kRecordCount))
        return 0;
    std::lock_guard guard(lock());
    return listWord(kRecords, kRecordCount * 4, record * 4 + word);
}

void SystemSaveData::setQuestRecordWord(int32_t record, int32_t word, int32_t value)
{
    if (word < 0 || word >= 4 || record < 0 || record >= int32_t(kRecordCount))
        return;
    std::lock_guard guard(lock());
    setListWord(kRecords, kRecordCount * 4, record * 4 + word, value);
}

// Kinds 0 to 2 have a word each; the word after them already belongs to the key config.
int32_t SystemSaveData::getLastChosenQuest(int32_t kind)
{
    std::lock_guard guard(lock());
    return listWord(kCounters, 3, kind);
}

void SystemSaveData::setLastChosenQuest(int32_t kind, int32_t id)
{
    std::lock_guard guard(lock());
    setListWord(kCounters, 3, kind, id);
}

uint8_t SystemSaveData::getGuideDisplay()
{
    std::lock_guard guard(lock());
    uint8_t v = 0;
    SystemSaveDataDetail::blockReader().peekLE(kOptionBytes + 2, v);
    return v;
}

void SystemSaveData::setGuideDisplay(uint8_t value)
{
    std::lock_guard guard(lock());
    // The byte is the third option, at offset 46, so the block must reach at least 47 bytes.
    if (kOptionBytes + 3 <= state().block.size())
        state().block.patchLE(kOptionBytes + 2, value);
}
