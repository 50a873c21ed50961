/*
 * Lets a script read and change game state: system flags, quest clear counts, bonus rewards,
 * items, switches and the game mode. The commands keep nothing themselves; they work on the save
 * data, the game data or the machine's named values. Flags, quests and items are looked up by name
 * first, and a setter given an unknown name changes nothing. Since each command returns 0, answers
 * reach the script as a jump or in a named value.
 */
#include "script/TatStateCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/RByteReader.h"
#include "engine/core/RStringUtil.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataLayout.h"
#include "game/app/TovPlayTables.h"
#include "layout/LGameMode.h"
#include "script/TatCommandArgs.h"
#include "script/TatManager.h"
#include "script/TatSystemFlags.h"

namespace {

constexpr GameModeId kGameModeTopMenu = 3;
constexpr int32_t kQuestNames = 100;
constexpr int32_t kQuestsPerGroup = 300;
constexpr int32_t kQuestGroups = 3;
constexpr uint32_t kClearCountWord = 2;
constexpr int32_t kBonusEntries = 16;

// The quest number 1..100 whose name is the whole text, or 0.
int32_t findQuest(std::u16string_view text)
{
    // All three digits are needed: "QUEST_007" gives 7, while "QUEST_7" gives 0.
    for (int32_t quest = 1; quest <= kQuestNames; ++quest) {
        if (text == RStringUtil::format(u"QUEST_%03d", quest))
            return quest;
    }
    return 0;
}

// Jumps to the target before the flag argument when the flag has the bit.
void jumpOnFlag(TatVM& vm, bool wanted)
{
    const int32_t n = tatargs::count(vm);
    // The flag is the last argument, after the one or two that name the target. An unknown flag
    // counts as off, so ifSystemFlagOff jumps on it. With fewer than two arguments neither form
    // jumps.
    const int32_t bit = n >= 2 ? findSystemFlag(tatargs::text(vm, n)) : -1;
    const bool on = bit >= 0 && SystemSaveData::getFlag(bit);
    if (on != wanted)
        return;
    if (n == 2)
        tatargs::jump(vm, u"", tatargs::text(vm, 1));
    else if (n >= 3)
        tatargs::jump(vm, tatargs::text(vm, 1), tatargs::text(vm, 2));
}

// "true" or "false" as the only argument sets or clears the switch.
void setSwitch(const TatVM& vm, uint8_t LGameData::*field)
{
    LGameData* data = LGameData::instance();
    if (!data || tatargs::count(vm) != 1)
        return;
    // Any other text leaves the switch as it was.
    const std::u16string text = tatargs::text(vm, 1);
    if (text == u"true")
        data->*field = 1;
    else if (text == u"false")
        data->*field = 0;
}

}

int32_t tatstate::findItem(std::u16string_view text)
{
    // Every id ends with the empty text, so without this test it would match the first row.
    if (text.empty())
        return -1;
    for (int32_t item = 0; item < TovItemTable::kCount; ++item) {
        const TovItemInfo* row = TovItemTable::row(item);
        // Only the end of the id is compared and the first such row wins, so the text must be long
        // enough to tell the ids apart.
        if (row && std::u16string_view(row->id).ends_with(text))
            return item;
    }
    return -1;
}

int32_t tatstate::setSystemFlag(TatVM& vm)
{
    const int32_t bit = findSystemFlag(tatargs::text(vm, 1));
    if (bit < 0)
        return 0;
    // Only "false" as argument 2 clears the flag; without it, or with any other text, the flag is
    // set.
    const bool wanted = !(tatargs::count(vm) >= 2 && tatargs::text(vm, 2) == u"false");
    if (SystemSaveData::getFlag(bit) != wanted)
        SystemSaveData::setFlag(bit, wanted);
    return 0;
}

int32_t tatstate::ifSystemFlagOn(TatVM& vm)
{
    jumpOnFlag(vm, true);
    return 0;
}

int32_t tatstate::ifSystemFlagOff(TatVM& vm)
{
    jumpOnFlag(vm, false);
    return 0;
}

int32_t tatstate::getQuestClearCount(TatVM& vm)
{
    TatManager* manager = TatManager::instance();
    const int32_t quest = findQuest(tatargs::text(vm, 1));
    if (!manager || quest == 0)
        return 0;
    using namespace SystemSaveDataLayout;
    const std::vector<uint8_t> block = SystemSaveData::copyBlock();
    RByteReader reader(block.data(), block.size());
    uint32_t sum = 0;
    for (int32_t group = 0; group < kQuestGroups; ++group) {
        // A quest has one record in each group: quest 7 uses 7, 307 and 607. The count is the
        // third word of a record, at byte 8, and a record that cannot be reached adds 0.
        const uint32_t record = uint32_t(group * kQuestsPerGroup + quest);
        uint32_t count = 0;
        if (record < kRecordCount && reader.seek(kRecords + record * kRecordSize + 4 * kClearCountWord))
            reader.u32(count);
        sum += count;
    }
    // The script finds the sum in IF_CLEARCOUNT_RESULT. An unknown quest has returned before this,
    // so the former sum stays.
    manager->namedValues[tatnamedvalues::kIfClearCountResult] = static_cast<int32_t>(sum);
    return 0;
}

int32_t tatstate::initQuestBonusMoney(TatVM&)
{
    LGameData* data = LGameData::instance();
    if (!data)
        return 0;
    data->questBonusMoney = 0;
    data->questBonusItemCount = 0;
    data->questBonusItems.fill(0);
    data->questBonusAmounts.fill(0);
    return 0;
}

int32_t tatstate::addQuestBonusMoney(TatVM& vm)
{
    // The sum is cut to 16 bits, and a negative argument subtracts: 500 and -200 go in as 500 and
    // 65,336 and come out as 300.
    if (LGameData* data = LGameData::instance())
        data->questBonusMoney = static_cast<int16_t>(uint16_t(data->questBonusMoney) + uint16_t(tatargs::getIntArg(vm, 1)));
    return 0;
}

int32_t tatstate::addQuestBonusItem(TatVM& vm)
{
    LGameData* data = LGameData::instance();
    const int32_t item = findItem(tatargs::text(vm, 1));
    if (!data || item < 0)
        return 0;
    const int32_t count = tatargs::count(vm) >= 2 ? tatargs::getIntArg(vm, 2) : 1;
    // Keeps the index within 0 to 15; once the count stands at 15, a further item goes to entry
    // 15.
    const size_t at = size_t(std::clamp<int32_t>(data->questBonusItemCount, 0, kBonusEntries - 1));
    data->questBonusItems[at] = static_cast<int16_t>(item);
    data->questBonusAmounts[at] = static_cast<int16_t>(count);
    data->questBonusItemCount = static_cast<int16_t>(std::min<int32_t>(int32_t(at) + 1, kBonusEntries - 1));
    return 0;
}

int32_t tatstate::addItemCount(TatVM& vm)
{
    LGameData* data = LGameData::instance();
    const int32_t item = findItem(tatargs::text(vm, 1));
    if (data && item >= 0)
        data->addItem(item, tatargs::count(vm) >= 2 ? tatargs::getIntArg(vm, 2) : 1);
    return 0;
}

int32_t tatstate::setEventSkip(TatVM& vm)
{
    setSwitch(vm, &LGameData::eventSkip);
    return 0;
}

int32_t tatstate::setTextAutoFeed(TatVM& vm)
{
    setSwitch(vm, &LGameData::textAutoFeed);
    return 0;
}

int32_t tatstate::setOpEvent(TatVM& vm)
{
    setSwitch(vm, &LGameData::openingEvent);
    return 0;
}

int32_t tatstate::setTutorialEvent(TatVM& vm)
{
    setSwitch(vm, &LGameData::tutorialEvent);
    return 0;
}

int32_t tatstate::titleReturn(TatVM&)
{
    // This only files a request, and does nothing when there is no request object to take it.
    if (LModeRequests* modes = LModeRequestSlot::get())
        modes->requestChangeMode(kGameModeTopMenu);
    return 0;
}
