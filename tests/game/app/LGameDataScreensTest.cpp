#include <gtest/gtest.h>

#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GameCreditQueries.h"
#include "game/app/GameDaemonService.h"
#include "game/app/LGameData.h"
#include "game/app/LGameGuideBar.h"
#include "game/app/LGamePlayTimer.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "tests/support/TempDir.h"

namespace {

class ContinueOffer : public GameCreditQueries {
public:
    GameModeId eventReturnModeId() const override { return kGameModeNone; }
    int32_t cardReaderStep() const override { return 0; }
    bool isCardHeld() const override { return false; }
    bool isContinueOfferShown() const override { return shown; }
    bool shown = true;
};

class NoDaemon : public GameDaemonService {
public:
    void setupBackupRecords(std::span<const uint32_t>) override {}
};

}

TEST(LGameGuideBar, DecoratesTheGuideTexts)
{
    struct Case {
        int32_t id;
        const char16_t* text;
        const char16_t* shown;
    };
    const Case cases[] = {
        {16, u"Ⓐ 決定　Ⓑ 戻る", u"\u3280\u3288 決定　\u3281\u3288 戻る"},
        {23, u"Ⓐ 決定　Ⓑ 戻る", u"⑿ 操作設定　\u3280\u3288 決定"},
        {23, u"Ⓧ 詳細", u"⑿ 操作設定　\u3284\u3288 詳細"},
        {3, u"Ⓐ Ⓐ", u"\u3280\u3288 Ⓐ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LGameGuideBar::decorate(c.id, c.text), c.shown) << c.id;
}

TEST(LGameGuideBar, StackPushPopAndReset)
{
    LGameGuideBar bar;
    bar.set(1);
    EXPECT_TRUE(bar.isBarShown());
    EXPECT_EQ(bar.text(), u"");
    bar.push();
    bar.set(3);
    EXPECT_FALSE(bar.text().empty());
    EXPECT_TRUE(bar.pop());
    EXPECT_EQ(bar.currentId(), 1);
    EXPECT_TRUE(bar.stack().empty());

    bar.set(3);
    EXPECT_FALSE(bar.pop());
    EXPECT_EQ(bar.text(), u"");
    EXPECT_TRUE(bar.isBarShown()) << "an empty pop leaves the bar";

    bar.push();
    bar.set(0);
    bar.push();
    EXPECT_TRUE(bar.pop());
    EXPECT_FALSE(bar.isBarShown()) << "a popped 0 resets the bar";
    EXPECT_TRUE(bar.stack().empty());
}

TEST(LGamePlayTimer, LastMinutesColourAndChime)
{
    LGamePlayTimer timer;
    timer.show(true);
    timer.remaining = 1801;
    EXPECT_FALSE(timer.step(true));
    EXPECT_EQ(timer.remaining, 1800);
    EXPECT_EQ(timer.colour, (LGamePlayTimer::Colour{1, 1, 1, 1}));
    EXPECT_EQ(timer.text, u"00:30");
    EXPECT_FALSE(timer.step(true));
    EXPECT_EQ(timer.colour, (LGamePlayTimer::Colour{1, 0, 0, 1}));

    std::vector<int32_t> chimes;
    bool pulsed = false;
    while (timer.remaining > 0) {
        if (timer.step(true))
            chimes.push_back(timer.remaining);
        if (timer.remaining > 901)
            EXPECT_EQ(timer.colour[1], 0.0f) << timer.remaining;
        else if (timer.colour[1] > 0.5f)
            pulsed = true;
    }
    ASSERT_EQ(chimes.size(), 16u);
    EXPECT_EQ(chimes.front(), 901);
    EXPECT_EQ(chimes[1], 841);
    EXPECT_EQ(chimes.back(), 1);
    EXPECT_TRUE(pulsed);
    EXPECT_FALSE(timer.step(true)) << "0 stays";
    EXPECT_EQ(timer.remaining, 0);

    timer.remaining = 100;
    EXPECT_FALSE(timer.step(false));
    EXPECT_EQ(timer.remaining, 100) << "held while the countdown runs";
    timer.show(false);
    EXPECT_EQ(timer.remaining, 0);
}

TEST(LGameData, StartRequestOnACreditScreenNeedsFreePlayOrCredit)
{
    qx::test::TempDir dir;
    GameApp app;
    ContinueOffer offer;
    NoDaemon daemon;
    GameCreditQuerySlot::install(&offer);
    GameDaemonService::install(&daemon);
    LGameData data;
    struct Case {
        const char* ini;
        int32_t coins;
        bool accepted;
    };
    const Case cases[] = {
        {"freePlay = 1\n", 0, true},
        {"", 1, true},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        dir.write("arcade.ini", c.ini);
        qx::arcadelib::loadSettings(dir.path().string());
        qx::arcadelib::Control_addCredit(c.coins);
        data.setStartRequested(true);
        EXPECT_EQ(data.isStartRequested(), c.accepted) << c.ini << c.coins;
    }
    offer.shown = false;
    data.setStartRequested(true);
    EXPECT_TRUE(data.isStartRequested()) << "elsewhere the request is stored";
    GameDaemonService::install(nullptr);
    GameCreditQuerySlot::install(nullptr);
    qx::arcadelib::loadSettings("");
}

TEST(LGameData, HidingThePlayTimerClearsTheCountdownAndSwitches)
{
    GameApp app;
    LGameData data;
    data.showPlayTimer(true);
    data.playTimer().remaining = 600;
    app.countdown().counter = 5;
    data.updatePlayTimer();
    EXPECT_EQ(data.playTimer().remaining, 600) << "the continue countdown holds it";
    app.countdown().counter = 0;
    data.updatePlayTimer();
    EXPECT_EQ(data.playTimer().remaining, 599);
    data.tutorialEvent = 1;
    data.playTimeLimitState = 1;
    app.countdown().counter = 5;
    data.showPlayTimer(false);
    EXPECT_EQ(app.countdown().counter, 0);
    EXPECT_EQ(data.tutorialEvent, 0);
    EXPECT_EQ(data.playTimeLimitState, 0);
    EXPECT_EQ(data.playTimer().remaining, 0);
}
