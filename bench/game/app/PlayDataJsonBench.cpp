// The online save body at the end of every play: made by the play data and
// written as text, against RapidJSON's writer over the same values; and the
// downloaded body read back, against a RapidJSON DOM walk of the same keys.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/data/RJsonParser.h"
#include "engine/data/RJsonWriter.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"

namespace {

// Times making and reading the online save body through the engine's JSON code, and RapidJSON
// doing the same with the same keys. One play data object, filled on first use, feeds both sides:
// the reference writer works from a copy of its values, and both readers parse text written before
// their loops. The key formats and the time display are spelled out again here, so a change to the
// body in LGameData must be repeated in the reference code, or the two sides stop doing equal
// work.
struct Values {
    std::array<int32_t, LGameData::kSlotCount> times{};
    std::vector<int32_t> newMarks;
    std::array<int32_t, 12> keys{};
};

LGameData& playData()
{
    static LGameData* data = [] {
        // The reset comes first, so the flags and key settings that go into the body start from
        // the reset state and not from earlier use.
        SystemSaveData::reset();
        auto* made = new LGameData();
        made->bestClearTimes.fill(LGameData::kNoRecordTime);
        // Every third slot gets a time and the others keep the no-record value, so both forms of
        // the time text occur. Slot 0 gets 3600 frames and slot 3 gets 3600 * 4 + 3 = 14403.
        for (int32_t s = 0; s < LGameData::kSlotCount; s += 3)
            made->bestClearTimes[s] = 3600 * (s + 1) + s;
        return made;
    }();
    return *data;
}

Values values()
{
    Values v;
    v.times = playData().bestClearTimes;
    // The marks are stored without their ids, in the order of questIds(), so whoever uses them
    // must walk the same list.
    for (int32_t id : TovQuestTable::questIds())
        v.newMarks.push_back(SystemSaveData::isFlagNew(id + 40) ? 1 : 0);
    for (int32_t k = 0; k < 12; ++k)
        v.keys[k] = SystemSaveData::getKeyConfig(k);
    return v;
}

std::string bodyText()
{
    // The writer options are those of writeEngine, so the readers get the same form of text that
    // the write benchmark produces.
    const rs_ptr<RMemBlock> block = RJsonWriter::writeFile(playData().makeUserSaveData(), RTextEncoding::UTF8,
                                                           false, u"\n", std::nullopt, false, false);
    return std::string(reinterpret_cast<const char*>(block->data()), static_cast<size_t>(block->size()));
}

void timeText(int32_t frames, char (&out)[24])
{
    // The no-record value has to be caught first, or it would be formatted as an ordinary time.
    if (frames == LGameData::kNoRecordTime) {
        std::snprintf(out, sizeof out, "--:--:--.--");
        return;
    }
    // At 60 frames a second an hour is 216000 frames and a minute 3600. 14403 frames give
    // 00:04:00.05, as the 3 left over times 1.6667 truncates to 5; the largest remainder, 59,
    // gives 98, so the last field stays within two digits.
    std::snprintf(out, sizeof out, "%02d:%02d:%02d.%02d", frames / 216000, frames % 216000 / 3600,
                  frames % 3600 / 60, static_cast<int32_t>(static_cast<double>(frames % 60) * 1.6667));
}

void writeEngine(benchmark::State& state)
{
    LGameData& data = playData();
    for (auto _ : state) {
        rs_ptr<RMemBlock> out = RJsonWriter::writeFile(data.makeUserSaveData(), RTextEncoding::UTF8, false, u"\n",
                                                       std::nullopt, false, false);
        benchmark::DoNotOptimize(out);
    }
}

void writeReference(benchmark::State& state)
{
    const Values v = values();
    char key[40];
    char text[24];
    for (auto _ : state) {
        // A new buffer each iteration includes its growth in the time, as the engine also returns
        // a new block each time.
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent('\t', 1);
        writer.StartObject();
        writer.Key("savedata");
        writer.StartObject();
        for (int32_t s = 0; s < LGameData::kSlotCount; ++s) {
            // Slots are split into groups of 80, so slot 163 becomes C02Q003.
            std::snprintf(key, sizeof key, "C%02dQ%03dlocalTopClearTime", s / 80, s % 80);
            writer.Key(key);
            writer.Int(v.times[s]);
            std::snprintf(key, sizeof key, "C%02dQ%03dlocalTopClearTimeDisp", s / 80, s % 80);
            writer.Key(key);
            timeText(v.times[s], text);
            writer.String(text);
        }
        // Counts along with the ids; values() filled newMarks from the same list, so the index
        // stays in range.
        size_t n = 0;
        for (int32_t id : TovQuestTable::questIds()) {
            std::snprintf(key, sizeof key, "New%03dquestNewFlag", id);
            writer.Key(key);
            writer.Int(v.newMarks[n++]);
        }
        for (int32_t k = 0; k < 12; ++k) {
            std::snprintf(key, sizeof key, "Key%03dkeyConfig", k);
            writer.Key(key);
            writer.Int(v.keys[k]);
        }
        writer.EndObject();
        writer.EndObject();
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

void readEngine(benchmark::State& state)
{
    // The text is made before the loop, so the input stays the same although readUserSaveData
    // writes into the shared play data.
    const std::string text = bodyText();
    LGameData& data = playData();
    for (auto _ : state) {
        data.readUserSaveData(RJsonParser::parse(text.data(), text.size()));
        benchmark::DoNotOptimize(data.bestClearTimes);
    }
}

// Returns -1 for a missing key and for a value that is neither an int nor a string, so a stored -1
// looks the same as a missing key. Strings go through atoi: "12" gives 12, and text without a
// leading number gives 0.
int32_t intOrMinus1(const rapidjson::Value& body, const char* key)
{
    // By default FindMember scans the members in order, so the cost of each lookup grows with the
    // size of the body and is part of the reference time.
    const auto member = body.FindMember(key);
    if (member == body.MemberEnd())
        return -1;
    if (member->value.IsInt())
        return member->value.GetInt();
    if (member->value.IsString())
        return std::atoi(member->value.GetString());
    return -1;
}

void readReference(benchmark::State& state)
{
    const std::string text = bodyText();
    std::array<int32_t, LGameData::kSlotCount> times{};
    std::vector<int32_t> marks(TovQuestTable::questIds().size());
    std::array<int32_t, 12> keys{};
    char key[40];
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(text.data(), text.size());
        // The member is checked before it is indexed, because operator[] asserts when the key is
        // missing.
        if (!d.IsObject() || !d.HasMember("savedata") || !d["savedata"].IsObject())
            continue;
        const rapidjson::Value& body = d["savedata"];
        for (int32_t s = 0; s < LGameData::kSlotCount; ++s) {
            std::snprintf(key, sizeof key, "C%02dQ%03dlocalTopClearTime", s / 80, s % 80);
            const int32_t time = intOrMinus1(body, key);
            // Zero, the -1 of a missing key and the no-record value all leave the slot as it was.
            if (time > 0 && time < LGameData::kNoRecordTime)
                times[s] = time;
        }
        size_t n = 0;
        for (int32_t id : TovQuestTable::questIds()) {
            std::snprintf(key, sizeof key, "New%03dquestNewFlag", id);
            // Any value but 0 sets the mark, and that includes the -1 returned for a missing key.
            marks[n++] = intOrMinus1(body, key) != 0;
        }
        for (int32_t k = 0; k < 12; ++k) {
            std::snprintf(key, sizeof key, "Key%03dkeyConfig", k);
            const int32_t word = intOrMinus1(body, key);
            // A missing key keeps the word already held, which is 0 at first.
            if (word != -1)
                keys[k] = word;
        }
        benchmark::DoNotOptimize(times);
        benchmark::DoNotOptimize(marks);
        benchmark::DoNotOptimize(keys);
    }
}

}

BENCHMARK(writeEngine)->Name("saveBodyWrite/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(writeReference)->Name("saveBodyWrite/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(readEngine)->Name("saveBodyRead/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(readReference)->Name("saveBodyRead/reference")->Unit(benchmark::kMicrosecond);
