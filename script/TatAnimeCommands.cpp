/*
 * Turns script arguments into calls on the one TatAnimeSlots instance. Names are resolved to table
 * rows here, while the slots themselves reject a slot number out of range. Without an instance, or
 * with a name that isn't found, a command changes nothing, and each returns 0 either way.
 */
#include "script/TatAnimeCommands.h"

#include <algorithm>

#include "engine/core/RStringUtil.h"
#include "game/app/TovPlayTables.h"
#include "script/TatAnimeSlots.h"
#include "script/TatAnimeTable.h"
#include "script/TatCommandArgs.h"
#include "script/TatStateCommands.h"

namespace {

// Argument 1 capped at the last slot; a negative slot stays out of range.
int32_t cappedSlot(const TatVM& vm)
{
    return std::min(tatargs::getIntArg(vm, 1), TatAnimeSlots::kLastSlot);
}

}

int32_t tatanimecmd::animeLoad(TatVM& vm)
{
    TatAnimeSlots* slots = TatAnimeSlots::instance();
    const int32_t row = tatanime::findRow(tatargs::text(vm, 2));
    if (!slots || row < 0)
        return 0;
    const int32_t slot = cappedSlot(vm);
    // Without a third argument the capped slot number serves as the priority, which puts lower
    // slots at higher layer priorities.
    slots->load(slot, row, tatargs::count(vm) >= 3 ? tatargs::getIntArg(vm, 3) : slot);
    return 0;
}

int32_t tatanimecmd::animePlay(TatVM& vm)
{
    // The repeat defaults to 0, which plays the animation once.
    if (TatAnimeSlots* slots = TatAnimeSlots::instance())
        slots->play(cappedSlot(vm), tatargs::getIntArg(vm, 2), tatargs::count(vm) >= 3 ? tatargs::getIntArg(vm, 3) : 0);
    return 0;
}

int32_t tatanimecmd::animeStop(TatVM& vm)
{
    if (TatAnimeSlots* slots = TatAnimeSlots::instance())
        slots->stop(tatargs::getIntArg(vm, 1));
    return 0;
}

int32_t tatanimecmd::animeSetFoodId(TatVM& vm)
{
    TatAnimeSlots* slots = TatAnimeSlots::instance();
    const TovItemInfo* item = TovItemTable::row(tatstate::findItem(tatargs::text(vm, 2)));
    if (slots && item)
        slots->showFood(tatargs::getIntArg(vm, 1), RStringUtil::format(u"/spec_win/ui/item/%ls.rtex", item->iconName));
    return 0;
}
