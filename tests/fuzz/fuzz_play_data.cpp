// The play data's outside JSON: the two backpack tables, a downloaded save
// body and a ranking download. Whatever they hold, backpack rows stay item
// rows, best times stay record times and key words stay buttons.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/data/RJsonParser.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovBackpack.h"
#include "game/app/TovPlayTables.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        SystemSaveData::reset();
        return true;
    }();
    (void)ready;
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    GamePlay::TovBackpack backpack;
    backpack.loadEnemyItemList(block);
    backpack.loadItemDetails(block);
    for (const auto& [enemy, record] : backpack.enemyItems()) {
        if (!TovItemTable::row(record.item) || record.enemyId != enemy)
            std::abort();
    }
    for (const auto& [item, detail] : backpack.itemDetails()) {
        for (uint16_t row : detail.recipe) {
            if (!TovItemTable::row(row))
                std::abort();
        }
        if (detail.item != item)
            std::abort();
    }

    const RJsonValue document = RJsonParser::parse(data, size);
    LGameData play;
    play.bestClearTimes.fill(LGameData::kNoRecordTime);
    play.readUserSaveData(document);
    play.parseRankingRecords(document);
    for (int32_t time : play.bestClearTimes) {
        if (time < 1 || time > LGameData::kNoRecordTime)
            std::abort();
    }
    for (int32_t k = 0; k < 12; ++k) {
        const uint32_t word = static_cast<uint32_t>(SystemSaveData::getKeyConfig(k));
        if (word != 0 && (!std::has_single_bit(word) || word < 2 || word > 256))
            std::abort();
    }
    return 0;
}
