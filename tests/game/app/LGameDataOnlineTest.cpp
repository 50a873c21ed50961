/*
 * Checks how clear times, new marks, key settings and ranking scores travel between the game data
 * and the JSON exchanged with a server. Times are counted in frames, 60 to the second, and
 * 21599999 stands for no time. The save body is built from LGameData and the static
 * SystemSaveData, then read back into a fresh object. The other tests feed in values of the wrong
 * type or range and check that the stored ones stay.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/RStringUtil.h"
#include "engine/data/RJsonParser.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"

namespace {

RJsonValue parse(const std::string& text)
{
    return RJsonParser::parse(text.data(), text.size());
}

class LGameDataOnlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The new marks and key settings are static and would carry over from one test to the
        // next, whereas the LGameData object is new each time.
        SystemSaveData::reset();
        data.initialize();
    }

    LGameData data;
};

}

TEST(LGameDataOnline, FormatFrameTime)
{
    // An hour is 216000 frames. The last two digits are the frames left over times 1.6667, cut
    // off: 59 gives 98.3 and shows 98, 30 gives 50.001 and shows 50. 21599999 shows dashes, but
    // one frame less is still an ordinary time.
    const struct {
        int32_t frames;
        const char16_t* text;
    } cases[] = {
        {0, u"00:00:00.00"},   {59, u"00:00:00.98"},        {216000, u"01:00:00.00"},
        {3661 * 60 + 30, u"01:01:01.50"}, {21599999, u"--:--:--.--"}, {21599998, u"99:59:59.96"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LGameData::formatFrameTime(c.frames), c.text) << c.frames;
    // The text is made without the formatter; it is the formatter's text
    // also where a field is negative or wider than two digits.
    for (int32_t frames : {-1, -59, -216000 * 3 - 61, 216000 * 100 + 7, INT_MAX, INT_MIN, 21599999 - 216000 * 200}) {
        // The cast cuts toward zero, so -59 frames give -98. The last input, -21600001, gives -100
        // hours and a remainder of -1, and must be formatted like any other number.
        const int32_t hundredths = static_cast<int32_t>(static_cast<double>(frames % 60) * 1.6667);
        EXPECT_EQ(LGameData::formatFrameTime(frames),
                  RStringUtil::format(u"%02d:%02d:%02d.%02d", frames / 216000, frames % 216000 / 3600,
                                      frames % 3600 / 60, hundredths))
            << frames;
    }
}

TEST(LGameDataOnline, IntegerGetters)
{
    // A real number or a boolean counts as missing, but a number written as text is read and cut
    // toward zero: "2.5" gives 2 and "-1.9" gives -1. With the second getter that -1 cannot be
    // told from a missing value.
    const RJsonValue table =
        parse(R"({"i": 7, "t": "42", "bad": "x1", "r": 1.5, "tr": "2.5", "b": true, "tn": "-1.9", "score": "4500.5"})");
    const struct {
        const char16_t* key;
        int32_t value;
        int32_t orMinus1;
    } cases[] = {
        {u"i", 7, 7},   {u"t", 42, 42},  {u"bad", 0, -1}, {u"r", 0, -1},         {u"tr", 2, 2},
        {u"tn", -1, -1}, {u"b", 0, -1}, {u"none", 0, -1}, {u"score", 4500, 4500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LGameData::jsonGetInt(table, c.key), c.value);
        EXPECT_EQ(LGameData::jsonGetIntOrMinus1(table, c.key), c.orMinus1);
    }
    EXPECT_EQ(LGameData::jsonGetIntOrMinus1(parse("[1]"), u"i"), -1);
}

TEST_F(LGameDataOnlineTest, SaveBodyReadsBack)
{
    data.bestClearTimes[0] = 3600;
    data.bestClearTimes[239] = 125;
    SystemSaveData::clearFlagNew(143 + 40);
    SystemSaveData::setKeyConfig(3, 64);
    const RJsonValue body = data.makeUserSaveData();
    EXPECT_EQ(body.get(u"savedata").get(u"C00Q000localTopClearTimeDisp").toString(), u"00:01:00.00");
    // 330 names in all. The body holds more members, because each slot is written there twice, as
    // frames and as display text.
    EXPECT_EQ(data.makeUserDataKeyList().count(), 240 + 78 + 12);

    LGameData other;
    other.initialize();
    // The body is already built, so clearing the static data here makes sure that the flags and
    // keys checked below come out of the body.
    SystemSaveData::reset();
    other.readUserSaveData(body);
    EXPECT_EQ(other.bestClearTimes[0], 3600);
    EXPECT_EQ(other.bestClearTimes[239], 125);
    EXPECT_EQ(other.bestClearTimes[1], 21599999);
    EXPECT_FALSE(SystemSaveData::isFlagNew(143 + 40));
    EXPECT_TRUE(SystemSaveData::isFlagNew(142 + 40));
    EXPECT_EQ(SystemSaveData::getKeyConfig(3), 64);
}

// The body built in one go is the table the formatter's keys give member by
// member, in the same order with the same values.
TEST_F(LGameDataOnlineTest, SaveBodyIsTheTableBuiltOneByOne)
{
    data.bestClearTimes[5] = 3600;
    SystemSaveData::setKeyConfig(2, 8);
    RJsonValue expected;
    expected.setTable();
    for (int32_t s = 0; s < LGameData::kSlotCount; ++s) {
        const int32_t time = data.bestClearTimes[s];
        const int32_t c = s / LGameData::kSlotsPerCategory;
        const int32_t q = s % LGameData::kSlotsPerCategory;
        // Order matters, as the comparison walks both tables side by side: each slot gives its
        // frame count and then its text, slot 5 being C00Q005, followed by the quest flags and the
        // keys.
        expected.set(RStringUtil::format(u"C%02dQ%03dlocalTopClearTime", c, q), RJsonValue(time));
        expected.set(RStringUtil::format(u"C%02dQ%03dlocalTopClearTimeDisp", c, q),
                     RJsonValue(LGameData::formatFrameTime(time)));
    }
    for (int32_t id : TovQuestTable::questIds())
        expected.set(RStringUtil::format(u"New%03dquestNewFlag", id),
                     RJsonValue(SystemSaveData::isFlagNew(id + 40) ? 1 : 0));
    for (int32_t k = 0; k < 12; ++k)
        expected.set(RStringUtil::format(u"Key%03dkeyConfig", k), RJsonValue(SystemSaveData::getKeyConfig(k)));
    const RJsonValue body = data.makeUserSaveData().get(u"savedata");
    // The loop below tests only the end of the body, so equal counts are needed to keep the second
    // iterator inside its table.
    ASSERT_EQ(body.count(), expected.count());
    for (auto a = body.tableBegin(), b = expected.tableBegin(), end = body.tableEnd(); !(a == end); ++a, ++b) {
        EXPECT_EQ(a.key(), b.key());
        // The type is compared as well, since the number 1 and the text "1" would give the same
        // string.
        EXPECT_EQ(a.value().type(), b.value().type()) << RStringUtil::toAscii(b.key());
        EXPECT_EQ(a.value().toString(), b.value().toString()) << RStringUtil::toAscii(b.key());
    }
}

TEST_F(LGameDataOnlineTest, ServerValuesOutsideTheirRangeAreIgnored)
{
    // Both marks start cleared to tell the two cases apart: quest 142 is absent from the input and
    // gets its mark set, while 143 is sent as 0 and stays cleared.
    SystemSaveData::clearFlagNew(142 + 40);
    SystemSaveData::clearFlagNew(143 + 40);
    data.bestClearTimes[1] = 500;
    data.bestClearTimes[2] = 600;
    data.bestClearTimes[3] = 700;
    data.bestClearTimes[5] = 800;
    // Slots 1 to 3 get the no-time value, zero and a real number, and keep what they had. Slot 4
    // takes the whole number written as text.
    data.readUserSaveData(parse(R"({"savedata": {
        "C00Q001localTopClearTime": 21599999, "C00Q002localTopClearTime": 0,
        "C00Q003localTopClearTime": 12.5, "C00Q004localTopClearTime": "99", "C00Q005localTopClearTime": "12.5",
        "New143questNewFlag": 0,
        "Key000keyConfig": 3, "Key001keyConfig": 512, "Key002keyConfig": 0, "Key003keyConfig": 128,
        "Key004keyConfig": -1, "Key005keyConfig": 1.0}})"));
    EXPECT_EQ(data.bestClearTimes[1], 500);
    EXPECT_EQ(data.bestClearTimes[2], 600);
    EXPECT_EQ(data.bestClearTimes[3], 700);
    EXPECT_EQ(data.bestClearTimes[4], 99);
    EXPECT_EQ(data.bestClearTimes[5], 800) << "a number text that is not whole counts as missing";
    EXPECT_TRUE(SystemSaveData::isFlagNew(142 + 40)) << "a missing new flag sets the mark";
    EXPECT_FALSE(SystemSaveData::isFlagNew(143 + 40));
    // 3 and 512 are refused, so keys 0 and 1 keep 16 and 8 from the reset. 0 and 128 are accepted.
    const int32_t expected[] = {16, 8, 0, 128, 0, 0};
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(SystemSaveData::getKeyConfig(k), expected[k]) << k;
}

TEST_F(LGameDataOnlineTest, RankingRecords)
{
    // Ranking ids count from 1, so id 17 fills index 16, and only the first record's score is
    // used. Ids 0 and 241 fall outside the 240 slots, an empty record list leaves the no-time
    // value, and entries of the wrong shape are passed over.
    data.parseRankingRecords(parse(R"([
        {"ranking_id": "17", "records": [{"score": 321}, {"score": 5}]},
        {"ranking_id": 1, "records": [{"score": "44"}]},
        {"ranking_id": 240, "records": []},
        {"ranking_id": 0, "records": [{"score": 9}]},
        {"ranking_id": 241, "records": [{"score": 9}]},
        7, {"records": {"score": 3}}])"));
    EXPECT_EQ(data.rankingScores[16], 321);
    EXPECT_EQ(data.rankingScores[0], 44);
    EXPECT_EQ(data.rankingScores[239], 21599999);
    for (int32_t s = 1; s < 239; ++s) {
        if (s != 16) {
            EXPECT_EQ(data.rankingScores[s], 21599999) << s;
        }
    }
    // The outermost value has to be an array; a single entry on its own is ignored, or index 1
    // would now hold 1.
    data.parseRankingRecords(parse(R"({"ranking_id": 2, "records": [{"score": 1}]})"));
    EXPECT_EQ(data.rankingScores[1], 21599999);
}
