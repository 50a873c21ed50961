#include <bit>

#include "engine/core/RStringUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonValue.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"

namespace {

constexpr int32_t kCategories = 3;
constexpr int32_t kQuestFlagBase = 40;
constexpr int32_t kKeyConfigCount = 12;

std::u16string clearTimeKey(int32_t category, int32_t slot, bool shown)
{
    return RStringUtil::format(u"C%02dQ%03d%ls", category, slot,
                               shown ? u"localTopClearTimeDisp" : u"localTopClearTime");
}

std::u16string newFlagKey(int32_t id)
{
    return RStringUtil::format(u"New%03dquestNewFlag", id);
}

std::u16string keyConfigKey(int32_t k)
{
    return RStringUtil::format(u"Key%03dkeyConfig", k);
}

// The save body's rule: only a whole number, as an integer or as its text,
// is read; anything else counts as missing (-1).
int32_t savedInt(const RJsonValue& body, std::u16string_view key)
{
    const RJsonValue value = body.get(key);
    if (value.type() == RJsonValue::String) {
        const std::u16string_view text = value.stringView();
        if (!RStringUtil::parseNumber(text.data(), text.size()).isInteger)
            return -1;
    }
    int32_t out = -1;
    return RJsonUtil::readInt(value, out) ? out : -1;
}

// A key word is unset (0) or one button's mask.
bool isKeyWord(int32_t value)
{
    constexpr int32_t kLowestButton = 2;
    constexpr int32_t kHighestButton = 256;
    return value == 0 || (value >= kLowestButton && value <= kHighestButton &&
                          std::has_single_bit(static_cast<uint32_t>(value)));
}

}

int32_t LGameData::jsonGetInt(const RJsonValue& table, std::u16string_view key)
{
    int32_t value = 0;
    return RJsonUtil::readInt(table.get(key), value) ? value : 0;
}

int32_t LGameData::jsonGetIntOrMinus1(const RJsonValue& table, std::u16string_view key)
{
    int32_t value = 0;
    return RJsonUtil::readInt(table.get(key), value) ? value : -1;
}

std::u16string LGameData::formatFrameTime(int32_t frames)
{
    if (frames == kNoRecordTime)
        return u"--:--:--.--";
    const int32_t hundredths = static_cast<int32_t>(static_cast<double>(frames % 60) * 1.6667);
    return RStringUtil::format(u"%02d:%02d:%02d.%02d", frames / 216000, frames % 216000 / 3600,
                               frames % 3600 / 60, hundredths);
}

RJsonValue LGameData::makeUserDataKeyList() const
{
    RJsonValue list;
    list.setArray();
    for (int32_t c = 0; c < kCategories; ++c)
        for (int32_t q = 0; q < kSlotsPerCategory; ++q)
            list.push(RJsonValue(clearTimeKey(c, q, false)));
    for (int32_t id : TovQuestTable::questIds())
        list.push(RJsonValue(newFlagKey(id)));
    for (int32_t k = 0; k < kKeyConfigCount; ++k)
        list.push(RJsonValue(keyConfigKey(k)));
    return list;
}

RJsonValue LGameData::makeUserSaveData() const
{
    RJsonValue body;
    body.setTable();
    for (int32_t c = 0; c < kCategories; ++c) {
        for (int32_t q = 0; q < kSlotsPerCategory; ++q) {
            const int32_t time = bestClearTimes[c * kSlotsPerCategory + q];
            body.set(clearTimeKey(c, q, false), RJsonValue(time));
            body.set(clearTimeKey(c, q, true), RJsonValue(formatFrameTime(time)));
        }
    }
    for (int32_t id : TovQuestTable::questIds())
        body.set(newFlagKey(id), RJsonValue(SystemSaveData::isFlagNew(id + kQuestFlagBase) ? 1 : 0));
    for (int32_t k = 0; k < kKeyConfigCount; ++k)
        body.set(keyConfigKey(k), RJsonValue(SystemSaveData::getKeyConfig(k)));
    RJsonValue document;
    document.setTable();
    document.set(u"savedata", body);
    return document;
}

void LGameData::readUserSaveData(const RJsonValue& document)
{
    // The server's body is not ours to trust: a time outside the frames a
    // record can hold, or a key word that is no button, keeps what we have.
    const RJsonValue body = document.get(u"savedata");
    for (int32_t c = 0; c < kCategories; ++c) {
        for (int32_t q = 0; q < kSlotsPerCategory; ++q) {
            const int32_t time = savedInt(body, clearTimeKey(c, q, false));
            if (time > 0 && time < kNoRecordTime)
                bestClearTimes[c * kSlotsPerCategory + q] = time;
        }
    }
    for (int32_t id : TovQuestTable::questIds())
        SystemSaveData::setFlagNew(id + kQuestFlagBase, savedInt(body, newFlagKey(id)) != 0);
    for (int32_t k = 0; k < kKeyConfigCount; ++k) {
        const int32_t word = savedInt(body, keyConfigKey(k));
        if (word != -1 && isKeyWord(word))
            SystemSaveData::setKeyConfig(k, word);
    }
}

void LGameData::parseRankingRecords(const RJsonValue& document)
{
    if (document.type() != RJsonValue::Array)
        return;
    for (int32_t i = 0; i < document.count(); ++i) {
        const RJsonValue element = document.at(i);
        const int32_t id = jsonGetInt(element, u"ranking_id");
        if (id < 1 || id > kSlotCount)
            continue;
        const RJsonValue records = element.get(u"records");
        if (records.type() == RJsonValue::Array && records.count() > 0)
            rankingScores[id - 1] = jsonGetInt(records.at(0), u"score");
    }
}
