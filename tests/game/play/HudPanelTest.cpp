/*
 * Checks the numbers, gauges, boss panel and quest window of the HUD against play data that the
 * cases write by hand. The fixture starts a simulated field for its play data, effects and
 * heroine, then a case builds a second panel over that data. Stepping here updates that panel
 * alone while the simulation stands still, so a value changes between steps only if the panel or
 * the case changes it. The last case looks at the panel owned by the running mode instead. Quest
 * rows go into a global table, which is emptied again after each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/app/TovPlayTables.h"
#include "game/play/HudPanel.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TextTestFonts.h"
#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

using GamePlay::HudPanel;
using qx::test::PlaySim;

// Number under which the effect "hungry01" is counted among the active effects.
constexpr int32_t kHungry = 29;

// Narrows each UTF-16 unit to one char, which is right for ASCII alone. The texts compared here
// are digits, punctuation and the letter G.
std::string utf8(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

// A panel of its own over the play data of a field in play, with the test
// font as the texts' font, so that widths are real.
class HudPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_fonts.emplace();
        sim.emplace();
        sim->addField(1, qx::test::playsim::floorField());
        sim->start(1, 0);
        ASSERT_TRUE(sim->runToPlay());
    }
    // Undoes SetUp backwards: the panel goes before the simulation whose data it was built over,
    // and the fonts go last. Resetting an empty optional does nothing, so this also holds when
    // SetUp stopped early.
    void TearDown() override
    {
        hud.reset();
        sim.reset();
        m_fonts.reset();
        TovQuestTable::setRows({});
    }
    LGameData& data() { return sim->data; }
    // A second call destroys the earlier panel, so references taken from it end there. Quest data
    // has to be in place before the call, as the quest window is built from it.
    HudPanel& build()
    {
        hud.emplace();
        hud->build(data());
        return *hud;
    }
    // Needs a running mode, because its effects and heroine are handed to the panel.
    void step()
    {
        LGameMode_GamePlay& mode = *sim->mode();
        hud->update(data(), mode.world().effects(), mode.player());
    }
    int32_t hungryEffects() { return sim->mode()->world().effects().activeCount(kHungry); }

    std::optional<qx::test::TextTestFonts> m_fonts;
    std::optional<PlaySim> sim;
    std::optional<HudPanel> hud;
};

TEST_F(HudPanelTest, TheTimerAndTheMoneyShowTheirValues)
{
    struct Case {
        int32_t frames;
        const char* text;
    };
    // At 60 frames a second 216000 frames are an hour, 3600 a minute, 60 a second and 30 half a
    // second. The hundredths are cut, not rounded up: 59 * 100 / 60 = 98.3 shows as 98.
    const Case cases[] = {
        {216000 + 3600 + 60 + 30, "01:01:01.50"},
        {59, "00:00:00.98"},
        {0, "00:00:00.00"},
    };
    HudPanel& panel = build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        data().questClock = c.frames;
        step();
        EXPECT_EQ(utf8(panel.timer()->text()), c.text);
    }
    for (int32_t money : {0, 1234567}) {
        data().money = money;
        step();
        EXPECT_EQ(utf8(panel.moneyValue()->text()), std::to_string(money) + "G");
        EXPECT_GT(panel.moneyValue()->textWidth, 0.0f);
        // The text is right-aligned by moving its x: a longer number starts further left and still
        // ends at 1248.
        EXPECT_FLOAT_EQ(panel.moneyValue()->x() + panel.moneyValue()->textWidth, 1248.0f) << "right edge";
    }
}

TEST_F(HudPanelTest, TheHungerGaugeEmptiesOnceThenTheHpFalls)
{
    HudPanel& panel = build();
    // Hunger falls by 0.2 a step: 0.3, 0.1, then 0 instead of -0.1. HP starts to fall in the step
    // after that.
    data().gauges[0] = 3.5f;
    data().gauges[1] = 0.3f;
    const int32_t before = hungryEffects();
    step();
    EXPECT_NEAR(data().gauges[1], 0.1f, 1e-6f);
    EXPECT_EQ(hungryEffects(), before);
    step();
    EXPECT_EQ(data().gauges[1], 0.0f);
    EXPECT_EQ(hungryEffects(), before + 1) << "\"hungry01\" starts the frame it empties";
    // HP loses 1 a step while hunger is 0. The last two values are equal because taking 1 from 0.5
    // would go below zero, so the drain itself does not kill her.
    const float hp[] = {2.5f, 1.5f, 0.5f, 0.5f};
    for (float want : hp) {
        step();
        EXPECT_FLOAT_EQ(data().gauges[0], want);
    }
    EXPECT_EQ(hungryEffects(), before + 1) << "started once";
    // The scale is the value over a full gauge of 6000.
    EXPECT_FLOAT_EQ(panel.gauge(0)->scaleX(), 0.5f / 6000.0f);
    EXPECT_FLOAT_EQ(panel.gauge(1)->scaleX(), 0.0f);
}

TEST_F(HudPanelTest, ABeatenBossSlidesThePanelAwayAtGrowingSpeed)
{
    HudPanel& panel = build();
    data().bossGaugeShown = 1;
    data().bossLifeMax = 100.0f;
    data().bossLife = 40.0f;
    // The shown life trails the real one. Bar 0 draws the real life, 40 / 100, and bar 1 the shown
    // life, 60 / 100.
    data().bossLifeShown = 60.0f;
    step();
    ASSERT_TRUE(panel.bossShown());
    EXPECT_TRUE(panel.bossGauge(0)->isVisible());
    EXPECT_FLOAT_EQ(panel.bossGauge(0)->scaleX(), 0.4f);
    EXPECT_FLOAT_EQ(panel.bossGauge(1)->scaleX(), 0.6f);
    EXPECT_FALSE(panel.bossSliding());

    // Zero life starts the slide in the same step, with no frame in between.
    data().bossLife = 0.0f;
    step();
    EXPECT_TRUE(panel.bossSliding());
    EXPECT_FLOAT_EQ(panel.bossSpeed(), 3.85f) << "the first sliding frame";
    int32_t frames = 1;
    // Speeds turn negative as the panel rises, so the smallest value is the fastest upward one.
    float lowest = panel.bossSpeed();
    EXPECT_FLOAT_EQ(panel.bossOffset(), 3.85f) << "it dips first";
    // The bound ends the loop if the slide does not finish; the check after it then fails instead
    // of the test hanging.
    while (panel.bossSliding() && frames < 1000) {
        step();
        lowest = std::min(lowest, panel.bossSpeed());
        ++frames;
    }
    EXPECT_FALSE(panel.bossSliding());
    EXPECT_FALSE(panel.bossShown());
    EXPECT_GE(lowest, -24.0f) << "never faster than 24 a frame";
    EXPECT_LT(lowest, -12.0f) << "it speeds up";
    // The slide is over once the panel has moved 500 or more upwards, and both bars have to travel
    // with it.
    EXPECT_LE(panel.bossOffset(), -500.0f);
    EXPECT_FLOAT_EQ(panel.bossGauge(0)->offsetY(), panel.bossOffset());
    EXPECT_FLOAT_EQ(panel.bossGauge(1)->offsetY(), panel.bossOffset());
}

TEST_F(HudPanelTest, OnlyBossIconsFiveToThirteenReplaceTheIconPart)
{
    struct Case {
        int32_t icon;
        bool replaced;
    };
    // Both edges of the range with their outer neighbours. A fresh panel for each case keeps an
    // override of the case before from being counted.
    for (const Case& c : {Case{4, false}, Case{5, true}, Case{13, true}, Case{14, false}}) {
        SCOPED_TRACE(c.icon);
        HudPanel& panel = build();
        data().bossIconIndex = c.icon;
        panel.showBossPanel(true, data());
        EXPECT_EQ(panel.animeLayer(7)->partOverrides().size(), c.replaced ? 1u : 0u);
        EXPECT_TRUE(panel.animeLayer(8)->isVisible());
    }
}

TEST_F(HudPanelTest, TheQuestWindowCountsTheHeldItemsInRedUntilEnough)
{
    TovQuestInfo quest;
    quest.id = u"QUEST_001";
    // Pairs of item and wanted count: five of item 5 and one of item 7, which gives two rows.
    quest.itemGoal[0] = {5, 5};
    quest.itemGoal[1] = {7, 1};
    TovQuestTable::setRows(std::span<const TovQuestInfo>(&quest, 1));
    data().questIndex = 0;
    data().questRunning = 1;
    data().itemCounts[5] = 3;
    HudPanel& panel = build();
    ASSERT_TRUE(panel.questWindowBuilt());
    EXPECT_EQ(panel.questRowCount(), 2);
    // At least 300 wide, as wide as a wider title; right edge at 1240.
    const float width = std::max(300.0f, panel.questTitle()->textWidth);
    EXPECT_FLOAT_EQ(panel.questWindowWidth(), width);
    EXPECT_FLOAT_EQ(panel.questWindowX() + width, 1240.0f);
    // The reference stays in use after updateQuestWindow, which rewrites the texts and colours of
    // the same row. It must not be used after the window is built anew below.
    const HudPanel::QuestRow& row = panel.questRow(0);
    // The wanted count is padded to three places. Three of five held is too few, so name and count
    // are red: 224 in red, 16 in green.
    EXPECT_EQ(utf8(row.count->text()), "3/  5");
    EXPECT_FLOAT_EQ(row.count->color().r, 224.0f / 255.0f);
    EXPECT_FLOAT_EQ(row.count->color().g, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(row.name->color().g, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(row.count->x() + row.count->textWidth, 1240.0f - 20.0f);
    EXPECT_FLOAT_EQ(row.name->x(), panel.questWindowX() + 20.0f);
    // The first row lies at 48 + 152 = 200 and the next one 24 lower, at 224.
    EXPECT_FLOAT_EQ(row.name->y(), 48.0f + 152.0f);
    EXPECT_FLOAT_EQ(panel.questRow(1).name->y(), 48.0f + 152.0f + 24.0f);

    // Reaching the goal exactly is enough: green rises to 224 as well and the red is gone.
    data().itemCounts[5] = 5;
    panel.updateQuestWindow(true, data());
    EXPECT_EQ(utf8(row.count->text()), "5/  5");
    EXPECT_FLOAT_EQ(row.count->color().g, 224.0f / 255.0f);
    EXPECT_FLOAT_EQ(row.name->color().g, 224.0f / 255.0f);

    data().questRunning = 0;
    panel.buildQuestWindow(data());
    EXPECT_FALSE(panel.questWindowBuilt()) << "no quest, no window";
}

TEST_F(HudPanelTest, ConstantValuesRewriteNoTextAfterTheFirstStep)
{
    TovQuestInfo quest;
    quest.id = u"QUEST_001";
    quest.itemGoal[0] = {5, 5};
    TovQuestTable::setRows(std::span<const TovQuestInfo>(&quest, 1));
    data().questRunning = 1;
    data().money = 500;
    // The clock stays at 1000 because the simulation is not stepped, so the timer has nothing new
    // to show.
    data().questClock = 1000;
    data().gauges = {1.0f, 0.0f};
    HudPanel& panel = build();
    step();
    panel.updateQuestWindow(true, data());
    // The first step may write every text, so the marks are cleared after it and whatever is
    // marked later is a needless rewrite. The list can hold null entries.
    for (LDirtyLayer* layer : panel.textLayers()) {
        if (layer)
            layer->dirty = false;
    }
    const float gaugeScale = panel.gauge(0)->scaleX();
    for (int32_t i = 0; i < 600; ++i) {
        step();
        panel.updateQuestWindow(true, data());
    }
    int32_t index = 0;
    for (LDirtyLayer* layer : panel.textLayers()) {
        if (layer)
            EXPECT_FALSE(layer->dirty) << "text layer " << index;
        // Null entries are counted too, so the number in a failure is the position in the list.
        ++index;
    }
    EXPECT_FLOAT_EQ(panel.gauge(0)->scaleX(), gaugeScale);
}

TEST_F(HudPanelTest, TheModeRunsItsPanelAndHidesAnimationLayerZero)
{
    LGameMode_GamePlay& mode = *sim->mode();
    ASSERT_TRUE(mode.hud().built()) << "built at its load stage";
    // Shown on purpose, so that the check below proves updateHud hides it again.
    mode.hud().animeLayer(0)->setVisible(true);
    data().money = 42;
    mode.updateHud();
    EXPECT_EQ(utf8(mode.hud().moneyValue()->text()), "42G");
    EXPECT_FALSE(mode.hud().animeLayer(0)->isVisible());
}

}
