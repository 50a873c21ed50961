// The play data's outside JSON: a downloaded save body and a ranking
// download. Whatever the server sends, best times stay record times and
// key words stay buttons.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/data/RJsonParser.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        SystemSaveData::reset();
        return true;
    }();
    (void)ready;
    const RJsonValue document = RJsonParser::parse(data, size);
    LGameData play;
    play.initialize();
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
