#include <bit>
#include <charconv>
#include <vector>

#include "engine/core/RStringUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonValue.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"

namespace {

constexpr int32_t kCategories = 3;
constexpr int32_t kQuestFlagBase = 40;
constexpr int32_t kKeyConfigCount = 12;

// printf's %0*d: the digits of value after its sign, padded with zeros to
// width units in all; the save body's keys and times are many enough for
// their text to be made without the general formatter.
void appendPadded(std::u16string& out, int32_t value, size_t width)
{
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const char* first = digits;
    if (*first == '-')
        out += static_cast<char16_t>(*first++);
    const size_t length = static_cast<size_t>(end - digits);
    if (length < width)
        out.append(width - length, u'0');
    out.append(first, end);
}

void appendClearTimeKey(std::u16string& out, int32_t category, int32_t slot, bool shown)
{
    out += u'C';
    appendPadded(out, category, 2);
    out += u'Q';
    appendPadded(out, slot, 3);
    out += shown ? u"localTopClearTimeDisp" : u"localTopClearTime";
}

void appendNewFlagKey(std::u16string& out, int32_t id)
{
    out += u"New";
    appendPadded(out, id, 3);
    out += u"questNewFlag";
}

void appendKeyConfigKey(std::u16string& out, int32_t k)
{
    out += u"Key";
    appendPadded(out, k, 3);
    out += u"keyConfig";
}

std::u16string clearTimeKey(int32_t category, int32_t slot, bool shown)
{
    std::u16string key;
    appendClearTimeKey(key, category, slot, shown);
    return key;
}

std::u16string newFlagKey(int32_t id)
{
    std::u16string key;
    appendNewFlagKey(key, id);
    return key;
}

std::u16string keyConfigKey(int32_t k)
{
    std::u16string key;
    appendKeyConfigKey(key, k);
    return key;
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
    std::u16string text;
    appendPadded(text, frames / 216000, 2);
    text += u':';
    appendPadded(text, frames % 216000 / 3600, 2);
    text += u':';
    appendPadded(text, frames % 3600 / 60, 2);
    text += u'.';
    appendPadded(text, hundredths, 2);
    return text;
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
    // All keys in one text and the table built once: the body has some 570
    // members, and each inserted alone would shift the rest.
    const std::span<const int32_t> questIds = TovQuestTable::questIds();
    std::vector<RJsonValue::Member> members;
    members.reserve(static_cast<size_t>(kSlotCount) * 2 + questIds.size() + kKeyConfigCount);
    std::vector<size_t> keyEnds;
    keyEnds.reserve(members.capacity());
    constexpr size_t kLongestKey = 28;
    std::u16string keys;
    keys.reserve(members.capacity() * kLongestKey);
    auto add = [&](RJsonValue value) {
        members.push_back({{}, std::move(value)});
        keyEnds.push_back(keys.size());
    };
    for (int32_t c = 0; c < kCategories; ++c) {
        for (int32_t q = 0; q < kSlotsPerCategory; ++q) {
            const int32_t time = bestClearTimes[c * kSlotsPerCategory + q];
            appendClearTimeKey(keys, c, q, false);
            add(RJsonValue(time));
            appendClearTimeKey(keys, c, q, true);
            add(RJsonValue(formatFrameTime(time)));
        }
    }
    // Key before New: the members come in key order, which the sort
    // finds and leaves.
    for (int32_t k = 0; k < kKeyConfigCount; ++k) {
        appendKeyConfigKey(keys, k);
        add(RJsonValue(SystemSaveData::getKeyConfig(k)));
    }
    for (int32_t id : questIds) {
        appendNewFlagKey(keys, id);
        add(RJsonValue(SystemSaveData::isFlagNew(id + kQuestFlagBase) ? 1 : 0));
    }
    const std::u16string_view keyText = keys;
    size_t start = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        members[i].key = keyText.substr(start, keyEnds[i] - start);
        start = keyEnds[i];
    }
    RJsonValue body;
    body.setTable();
    body.setMembers(members);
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
