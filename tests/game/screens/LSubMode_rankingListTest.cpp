/*
 * Checks the ranking list offline: the dummy records it makes for itself, how rows, own rank and
 * arrows show them, and the timing of its steps. push adds a list and runs its first update, which
 * draws random records; openWith then replaces these with known ones and runs on to the input step
 * 100. Leaving by button goes through step 900 and a slide-out, while exitRequested ends the list
 * at the next update. The records come from the global random generator, which SetUp seeds so that
 * runs repeat.
 */
#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/core/RStringUtil.h"
#include "game/app/TextTable.h"
#include "game/screens/LSubMode_rankingList.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"
#include "tools/anime/LAnimeDataWriter.h"

#include "tests/support/OptionsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kSeed = 20240611u;
constexpr int16_t kStopped = 4;
constexpr uint32_t kOutsideViewMask = 0x2;

class RankingListTest : public qx::test::OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        RRandomUtil::global().seed(kSeed);
        // The atlas width equals the icon number, so a test can tell from the width which file was
        // loaded: width 1, 2 or 4 for icon 01, 02 or 04. Character 3 uses icon 04.
        for (int32_t icon : {1, 2, 4}) {
            const std::vector<uint8_t> bytes = qx::tools::LAnimeDataWriter::rtexAtlas(
                icon, 4, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
            put(RStringUtil::formatA("/spec_win/ssdata/sys_ui/tov_ui_syscg_player_icon_%02d.rtex", icon),
                std::string(bytes.begin(), bytes.end()));
        }
    }

    // The list after its first update, the store filled.
    LSubMode_rankingList& push(int32_t character = 1)
    {
        list = new LSubMode_rankingList(0, character);
        bench->app.pushSubMode(list);
        bench->step();
        EXPECT_EQ(list->step, 10);
        return *list;
    }
    // The list at its input step over a store of `count` records whose
    // times count up from 60.
    LSubMode_rankingList& openWith(int32_t count)
    {
        push();
        // push has already filled the store with dummies, so the known records go in after it and
        // before the list runs on to step 100.
        list->recordCount = count;
        for (int32_t i = 0; i < count; ++i)
            list->records[size_t(i)] = RankingRecord{u"r", i + 1, 60 + i};
        runTo(*list, 100);
        // Reading the sounds also empties the record, so a test sees just those made after
        // opening.
        bench->sounds();
        return *list;
    }
    const LSubMode_rankingList::RowTexts& row(int32_t r) const { return list->rows[size_t(r)]; }

    LSubMode_rankingList* list = nullptr;
};

TEST_F(RankingListTest, TheOfflineStoreHoldsOneToFiftyDummiesDrawnTimeBeforeName)
{
    for (int32_t round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Replays the list's draws from the same seed: first the count, then for each record the
        // time and after it the number in the name. Another order would use up the same random
        // values for different fields.
        RRandomUtil::global().seed(kSeed + uint32_t(round));
        const int32_t count = RRandomUtil::range(1, 50);
        std::vector<RankingRecord> expected;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t time = RRandomUtil::range(0, 21599999);
            expected.push_back({RStringUtil::format(u"オフラインダミーレコード%d", RRandomUtil::range(0, 999)), i + 1, time});
        }
        // The loop above has used up the sequence, so the seed is set again before the list draws.
        RRandomUtil::global().seed(kSeed + uint32_t(round));
        LSubMode_rankingList filled(0, 1);
        filled.makeOfflineDummyRecords();
        ASSERT_EQ(filled.recordCount, count);
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(filled.records[size_t(i)].name, expected[size_t(i)].name);
            EXPECT_EQ(filled.records[size_t(i)].rank, i + 1);
            EXPECT_EQ(filled.records[size_t(i)].time, expected[size_t(i)].time);
        }
        EXPECT_EQ(filled.ownRecord.rank, 0);
        EXPECT_EQ(filled.ownRecord.time, -1);
    }
}

TEST_F(RankingListTest, RowsShowClampedTimesAndRanksAndBlankEmptyRecords)
{
    struct Case {
        int32_t rank;
        int32_t time;
        const char16_t* rankText;
        const char16_t* timeText;
    };
    // Times count sixtieths of a second: 21600000 is 100 hours and is held at 99:59:59.98, -5 is
    // raised to 0, but -1 marks an empty record and blanks the row. Ranks 101 and -3 both show as
    // 100, while 0 stays 0.
    const std::vector<Case> cases{
        {1, 21599999, u"1", u"99:59:59.98"}, {2, 59, u"2", u"00:00:00.98"},     {0, 0, u"0", u"00:00:00.00"},
        {100, 21600000, u"100", u"99:59:59.98"}, {101, -5, u"100", u"00:00:00.00"}, {-3, 3600, u"100", u"00:01:00.00"},
        {7, -1, u"", u""}};
    push();
    list->recordCount = static_cast<int32_t>(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        list->records[i] = RankingRecord{u"n", cases[i].rank, cases[i].time};
    runTo(*list, 100);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(int32_t(i)).rank->text(), cases[i].rankText);
        EXPECT_EQ(row(int32_t(i)).time->text(), cases[i].timeText);
        EXPECT_EQ(row(int32_t(i)).name->isVisible(), cases[i].time != -1);
    }
    EXPECT_FALSE(row(int32_t(cases.size())).name->isVisible()) << "past the record count";
}

TEST_F(RankingListTest, ACharacterOutsideOneToThreeShowsTheFirstIcon)
{
    for (const auto& [character, width] : {std::pair{0, 1}, std::pair{4, 1}, std::pair{2, 2}, std::pair{3, 4}}) {
        SCOPED_TRACE(character);
        LSubMode_rankingList& l = push(character);
        EXPECT_EQ(l.characterIcon->width(), width);
        l.exitRequested = 1;
        EXPECT_TRUE(runDownTo(0));
    }
}

TEST_F(RankingListTest, TheOwnLineShowsARankFromATimeOfOne)
{
    const std::u16string notRanked = TextTable::getUiText(u"ONLINE:MESSAGE_NoRanking");
    const std::u16string rankLabel = TextTable::getUiText(u"ONLINE:MESSAGE_SelfRanking");
    LSubMode_rankingList& l = openWith(3);
    EXPECT_EQ(l.selfRank->text(), notRanked) << "the filled store leaves the own record unranked";
    // The rank is 4 in all three cases; the time alone decides, and 1 is the lowest that counts as
    // ranked.
    for (const auto& [time, ranked] : {std::pair{0, false}, std::pair{-1, false}, std::pair{1, true}}) {
        SCOPED_TRACE(time);
        l.ownRecord = RankingRecord{u"", 4, time};
        l.updateSelfRank();
        // Compares the label, the colon and the 4, which are two characters more than the label,
        // and leaves whatever follows unchecked.
        if (ranked)
            EXPECT_EQ(l.selfRank->text().substr(0, rankLabel.size() + 2), rankLabel + u"：4");
        else
            EXPECT_EQ(l.selfRank->text(), notRanked);
    }
}

TEST_F(RankingListTest, TenRecordsPlayTheFirstPageArrowsFewerStopThem)
{
    // An anime of -1 stands for stopped arrows here. Ten rows make a page, and a list of just ten
    // already plays them.
    for (const auto& [count, anime] : {std::pair{10, 89}, std::pair{9, -1}, std::pair{1, -1}, std::pair{25, 89}}) {
        SCOPED_TRACE(count);
        LSubMode_rankingList& l = openWith(count);
        if (anime < 0) {
            EXPECT_EQ(l.arrowLayer->getPlayState(), kStopped);
        } else {
            EXPECT_NE(l.arrowLayer->getPlayState(), kStopped);
            EXPECT_EQ(l.arrowLayer->anime(), anime);
        }
        l.exitRequested = 1;
        EXPECT_TRUE(runDownTo(0));
    }
}

TEST_F(RankingListTest, TheCursorWrapsVerticallyAndPagesStopAtTheEnds)
{
    struct Move {
        uint32_t button;
        int32_t cursor;
        int32_t top;
        int16_t arrows;
    };
    LSubMode_rankingList& l = openWith(25);
    // Top can go up to 25 - 10 = 15. From cursor 10, right gives 20 with top 15 instead of 20, and
    // the next right stops at 24.
    for (const Move& m : {Move{kUp, 24, 15, 90}, Move{kDown, 0, 0, 89}, Move{kLeft, 0, 0, 89}, Move{kRight, 10, 10, 88},
                          Move{kRight, 20, 15, 90}, Move{kRight, 24, 15, 90}, Move{kRight, 24, 15, 90}}) {
        bench->press(m.button);
        EXPECT_EQ(l.cursor, m.cursor);
        EXPECT_EQ(l.top, m.top);
        EXPECT_EQ(l.arrowLayer->anime(), m.arrows);
    }
    EXPECT_EQ(bench->sounds(), (Sounds(5, kSeSelectNew))) << "the stops make no sound";
}

TEST_F(RankingListTest, RAndBLeaveAndAMoveInTheSameStepSoundsFirst)
{
    // When down and B arrive together, the move to entry 1 is still carried out although the list
    // leaves in that step.
    for (const auto& [buttons, sounds] : {std::pair{kR, Sounds{kSeCancel}}, std::pair{kB, Sounds{kSeCancel}},
                                          std::pair{kDown | kB, Sounds{kSeCancel, kSeSelectNew}}}) {
        SCOPED_TRACE(buttons);
        LSubMode_rankingList& l = openWith(5);
        bench->step(buttons);
        EXPECT_EQ(l.step, 900);
        EXPECT_EQ(l.cursor, buttons & kDown ? 1 : 0);
        // One step's sounds are recorded in id order.
        EXPECT_EQ(bench->sounds(), sounds);
        EXPECT_TRUE(runDownTo(0));
    }
}

TEST_F(RankingListTest, TheLoadingIconShowsForOneUpdate)
{
    rs_ptr<LAnimeData> cells;
    bench->app.getAnimeData(cells, 6);
    // The list drives the app's shared loading icon, so a layer has to be there before the push;
    // it is taken out again at the end.
    bench->app.loadingIcon().layer = new LSsLayer(0, 400, cells, 0);
    LSubMode_rankingList& l = push();
    LSsLayer& icon = *bench->app.loadingIcon().layer;
    EXPECT_EQ(icon.anime(), 2);
    EXPECT_NE(icon.getPlayState(), kStopped);
    bench->step();
    EXPECT_EQ(icon.getPlayState(), kStopped);
    EXPECT_EQ(l.step, 99);
    bench->app.loadingIcon().layer = nullptr;
}

TEST_F(RankingListTest, TheSlidesTakeFifteenUpdatesEachWay)
{
    LSubMode_rankingList& l = push();
    bench->step();
    ASSERT_EQ(l.step, 99) << "step 10 ran";
    // These fifteen updates pass at step 99 while the slide-in runs; the title appears on the
    // next.
    for (int32_t i = 0; i < 15; ++i) {
        LLayerBehavior::stepAll();
        bench->step();
    }
    EXPECT_EQ(l.step, 99);
    EXPECT_FALSE(l.title->isVisible());
    bench->step();
    EXPECT_EQ(l.step, 100) << "step 99 runs on the sixteenth update";
    EXPECT_TRUE(l.title->isVisible());
    EXPECT_FLOAT_EQ(l.veil->subColor().a, 0.5f);

    bench->step(kB);
    bench->step();
    EXPECT_EQ(l.step, 901) << "step 900 ran";
    bench->steps(15);
    EXPECT_EQ(l.step, 901) << "fifteen updates only wait";
    bench->step();
    EXPECT_EQ(l.step, 1000);
    EXPECT_EQ(bench->subModes(), 1);
    bench->step();
    EXPECT_EQ(bench->subModes(), 0) << "the seventeenth returns 1";
}

TEST_F(RankingListTest, AnEmptyStoreShowsItsMessageAndLeavesWhenItCloses)
{
    LSubMode_rankingList& l = push();
    // The store is filled with at least one dummy, so emptiness has to be made by hand after the
    // first update.
    l.recordCount = 0;
    runTo(l, 105);
    EXPECT_EQ(bench->subModes(), 2) << "the message over the list";
    EXPECT_TRUE(l.selfRank->isVisible());
    answer(false);
    EXPECT_EQ(l.step, 900) << "straight to the slide-out";
    EXPECT_TRUE(runDownTo(0));
}

TEST_F(RankingListTest, AModeChangeEndsAtTheNextUpdateAndRestoresTheMask)
{
    // The list clears this view mask while it is open; the earlier state is kept to check that it
    // comes back.
    const bool before = isViewSelected(kOutsideViewMask);
    LSubMode_rankingList& l = push();
    EXPECT_FALSE(isViewSelected(kOutsideViewMask));
    l.exitRequested = 1;
    bench->step();
    EXPECT_EQ(bench->subModes(), 0);
    EXPECT_EQ(isViewSelected(kOutsideViewMask), before);
}

}
