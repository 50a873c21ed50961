/*
 * Checks the guide bar, the play timer and the start request that LGameData offers to the screens.
 * The bar and timer logic is tested on plain objects without layers, and separate fixtures with a
 * GL context check the layers' text, place and colour and the pixels of the timer's background.
 * The objects reach each other through installed instances: a mode change of GameApp resets the
 * bar of the current LGameData, and the app's continue countdown holds the timer. Tests that
 * install a local object therefore take it out again before they end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GameCreditQueries.h"
#include "game/app/GameDaemonService.h"
#include "game/app/LGameData.h"
#include "game/app/LGameGuideBar.h"
#include "game/app/LGamePlayTimer.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextTestFonts.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/ss/LSsDataWriter.h"

namespace {

// Reports a continue offer and nothing else. The test flips shown to compare a credit screen with
// any other screen.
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

// The bar's and the panel's layers with the test font as font 2.
class LGameDataLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the fonts, which are held in an optional so that they are not made until
        // the context has been asked for.
        QX_REQUIRE_GL_CONTEXT();
        m_fonts.emplace();
    }

    std::optional<qx::test::TextTestFonts> m_fonts;
};

// The panel's background data in a data tree: the system UI cells, one red
// 8 x 8 picture, and SS row 0 with 55 animations, where only animation 54
// draws the picture, at (100, 50) from the layer.
class LGamePlayTimerPanelTest : public FsTestRoot {
protected:
    // Pixels are compared as one 32-bit value with red in the lowest byte and alpha in the
    // highest.
    static constexpr uint32_t kRed = 0xFF0000FF;
    static constexpr uint32_t kBlack = 0xFF000000;

    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        using qx::tools::LAnimeDataWriter;
        using qx::tools::LSsDataWriter;
        const std::vector<uint8_t> red = LAnimeDataWriter::rtexAtlas(8, 8, [](int32_t, int32_t) { return kRed; });
        put("/spec_win/ssdata/sys_ui/sys_ui.rtex", std::string(red.begin(), red.end()));
        LAnimeDataWriter::Document cells;
        // The cells of a part are looked up in the animation of the same number.
        cells.animes.assign(55, {{0, 0, 8, 8}});
        put(g_animeDataTable[6].path, LAnimeDataWriter::text(cells));
        LSsDataWriter::Block block;
        // Every animation but 54 places the picture at x -100, away from the panel's place. A
        // wrong animation number would thus show up as red at another spot and not just as a blank
        // panel.
        LSsDataWriter::Key other;
        other.width = other.height = 8;
        other.x = -100;
        LSsDataWriter::Key panel = other;
        panel.x = 100;
        panel.y = 50;
        block.keys = {other, panel};
        // Each animation has one part and one frame, and the frame's number picks the key: 1, the
        // panel's place, for animation 54 and 0 for the rest.
        for (uint16_t anime = 0; anime <= 54; ++anime)
            block.animes.push_back({{{"panel", 0, 0, 0}}, {{anime == 54 ? uint16_t(1) : uint16_t(0)}}, 60});
        const std::vector<uint8_t> ss = LSsDataWriter::write(block);
        put(g_ssDataTable[0].path, std::string(ss.begin(), ss.end()));
        m_screens.emplace();
        ASSERT_TRUE(m_screens->started());
        m_fonts.emplace();
        m_app.emplace();
        // The caches are loaded from the data tree, so the files above must be written before this
        // point.
        m_app->preloadCaches();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and then there is no app. Otherwise the
        // caches are released first, while the app and the GL screens they were loaded with still
        // exist.
        if (m_app)
            m_app->releaseCaches();
        m_app.reset();
        m_fonts.reset();
        m_screens.reset();
        FsTestRoot::TearDown();
    }

    // Steps the layer once, then draws the main screen on a cleared target, so the pixel shows the
    // layer's present state and nothing of an earlier call.
    uint32_t drawn(LSsLayer& layer, int32_t x, int32_t y)
    {
        layer.update();
        qx::test::Gl2dScreens::clear();
        qx::test::Gl2dScreens::frame(*m_screens->main);
        return qx::test::Gl2dScreens::pixel(x, y);
    }

    std::optional<qx::test::Gl2dScreens> m_screens;
    std::optional<qx::test::TextTestFonts> m_fonts;
    std::optional<GameApp> m_app;
};

}

TEST_F(LGamePlayTimerPanelTest, BackgroundLoopsAnimation54WhileThePanelShows)
{
    LGamePlayTimer timer;
    timer.create();
    ASSERT_TRUE(timer.backgroundLayer());
    LSsLayer& background = *timer.backgroundLayer();
    EXPECT_FALSE(background.isEmpty());
    EXPECT_EQ(background.dataIndex(), 0);
    EXPECT_EQ(background.priority(), 8);
    EXPECT_EQ(background.anime(), 54);
    EXPECT_EQ(background.getPlayState(), 1);
    EXPECT_EQ(background.x(), 640.0f);
    EXPECT_EQ(background.y(), 360.0f);
    EXPECT_FALSE(background.isVisible());
    // The layer stands at (640, 360) and the picture at (100, 50) from it, so its 8 x 8 square
    // starts at (740, 410) and this pixel lies just inside.
    EXPECT_EQ(drawn(background, 741, 411), kBlack) << "hidden with the panel";

    timer.show(true);
    EXPECT_TRUE(background.isVisible());
    EXPECT_EQ(drawn(background, 741, 411), kRed);
    // 640 - 100 = 540, so a picture drawn by one of the other animations would cover this pixel.
    EXPECT_EQ(drawn(background, 541, 361), kBlack) << "only animation 54 draws";
    // The animation is a single frame long, so ten updates run well past its end and the play
    // state would change if it did not repeat.
    for (int32_t i = 0; i < 10; ++i)
        background.update();
    EXPECT_EQ(background.getPlayState(), 1) << "it loops";
    EXPECT_EQ(drawn(background, 741, 411), kRed);

    timer.show(false);
    EXPECT_FALSE(background.isVisible());
    EXPECT_EQ(drawn(background, 741, 411), kBlack);
}

TEST(LGameGuideBar, DecoratesTheGuideTexts)
{
    struct Case {
        int32_t id;
        const char16_t* text;
        const char16_t* shown;
    };
    // Each circled letter turns into a pair of font characters. Id 23 puts its own settings entry
    // in front and drops the back entry, but keeps a text that has none. The last case shows that
    // only the first of two equal letters is replaced.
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
    // Push stores the current id, here 1, and pop makes it current again and reports true.
    bar.push();
    bar.set(3);
    EXPECT_FALSE(bar.text().empty());
    EXPECT_TRUE(bar.pop());
    EXPECT_EQ(bar.currentId(), 1);
    EXPECT_TRUE(bar.stack().empty());

    bar.set(3);
    // With nothing stored, pop returns false and clears the text, but does not hide the bar.
    EXPECT_FALSE(bar.pop());
    EXPECT_EQ(bar.text(), u"");
    EXPECT_TRUE(bar.isBarShown()) << "an empty pop leaves the bar";

    // Two ids are stored, the second of them 0. Popping the 0 counts as a full reset, so the older
    // entry is thrown away too although pop returns true.
    bar.push();
    bar.set(0);
    bar.push();
    EXPECT_TRUE(bar.pop());
    EXPECT_FALSE(bar.isBarShown()) << "a popped 0 resets the bar";
    EXPECT_TRUE(bar.stack().empty());
}

TEST(LGameGuideBar, AModeChangeResetsIt)
{
    GameApp app;
    LGameData data;
    // The mode change is not given this object; it finds the bar through the instance set here,
    // which has to be cleared before data goes out of scope.
    LGameData::setInstance(&data);
    data.guideBar().set(3);
    data.guideBar().push();
    app.requestChangeMode(kGameModeTitle);
    EXPECT_FALSE(data.guideBar().isBarShown());
    EXPECT_TRUE(data.guideBar().stack().empty());
    EXPECT_EQ(data.guideBar().currentId(), 0);
    LGameData::setInstance(nullptr);
}

TEST_F(LGameDataLayersTest, GuideBarShowsItsTextRightAligned)
{
    LGameGuideBar bar;
    bar.create();
    ASSERT_TRUE(bar.barLayer() && bar.textLayer() && bar.leftTextLayer());
    EXPECT_FALSE(bar.barLayer()->isVisible());
    EXPECT_FALSE(bar.textLayer()->isVisible());
    EXPECT_EQ(bar.barLayer()->y(), 672.0f);
    EXPECT_EQ(bar.leftTextLayer()->x(), 40.0f);
    EXPECT_EQ(bar.leftTextLayer()->scaleX(), 0.8f);

    bar.set(3);
    const LTextLayer& text = *bar.textLayer();
    EXPECT_TRUE(bar.barLayer()->isVisible());
    EXPECT_TRUE(text.isVisible());
    EXPECT_EQ(text.text(), LGameGuideBar::guideText(3));
    EXPECT_EQ(text.scaleX(), 0.6f);
    EXPECT_EQ(text.subColor().r, 240.0f / 255.0f);
    // An empty width would let the alignment check pass for any text placed at 1240, so the text
    // must have been measured first.
    ASSERT_GT(text.textWidth, 0.0f);
    // Right alignment comes from moving x by the measured width, so the right edge stays at 1240
    // whatever the text.
    EXPECT_FLOAT_EQ(text.x() + text.textWidth, 1240.0f);
    EXPECT_EQ(text.y(), 678.0f);

    // The test fills the left text itself, to show that reset hides and empties it together with
    // the rest of the bar.
    bar.leftTextLayer()->setText(u"L");
    bar.leftTextLayer()->setVisible(true);
    EXPECT_FALSE(bar.pop());
    EXPECT_TRUE(text.text().empty());
    EXPECT_TRUE(bar.barLayer()->isVisible()) << "an empty pop leaves the bar";
    bar.reset();
    EXPECT_FALSE(bar.barLayer()->isVisible());
    EXPECT_FALSE(text.isVisible());
    EXPECT_FALSE(bar.leftTextLayer()->isVisible());
    EXPECT_TRUE(bar.leftTextLayer()->text().empty());
}

TEST_F(LGameDataLayersTest, PlayTimerTextsTakeTheCountAndItsColours)
{
    LGamePlayTimer timer;
    timer.create();
    const LTextLayer& label = *timer.labelLayer();
    const LTextLayer& time = *timer.timeLayer();
    EXPECT_EQ(label.text(), u"のこり時間");
    EXPECT_EQ(label.x(), 1024.0f);
    EXPECT_FALSE(label.isVisible());
    EXPECT_FALSE(time.isVisible());
    // This fixture supplies no animation data, and create must still make the layer so that later
    // calls have one to work on.
    EXPECT_TRUE(timer.backgroundLayer()->isEmpty()) << "no SS data: an empty background";

    timer.show(true);
    EXPECT_TRUE(label.isVisible() && time.isVisible());
    // A step counts down first and writes the text afterwards: 10801 becomes 10800 frames, which
    // is 180 seconds or 03:00.
    timer.remaining = 3 * 3600 + 1;
    timer.step(true);
    EXPECT_EQ(time.text(), u"03:00");
    ASSERT_GT(time.textWidth, 0.0f);
    EXPECT_FLOAT_EQ(time.x() + time.textWidth, 1248.0f);
    EXPECT_EQ(time.y(), 20.0f);
    EXPECT_EQ(time.color().g, 1.0f);
    // The step leaves 1799, which is under 30 seconds and rounds down to 00:29. The colour turns
    // red on the same step.
    timer.remaining = 1800;
    timer.step(true);
    EXPECT_EQ(time.text(), u"00:29");
    EXPECT_EQ(label.color().g, 0.0f) << "red below 1800";
    EXPECT_EQ(time.subColor().r, 254.0f / 255.0f);
    timer.step(false);
    EXPECT_EQ(time.subColor().r, 126.0f / 255.0f) << "grey while the count is held";
    timer.show(false);
    EXPECT_FALSE(label.isVisible() || time.isVisible());
}

TEST(LGamePlayTimer, LastMinutesColourAndChime)
{
    // The timer is never given layers here: the count, text and colour are kept in the object and
    // can be checked without GL.
    LGamePlayTimer timer;
    timer.show(true);
    // The limit is strict: at exactly 1800 the colour is still white, and the next step to 1799
    // turns it red.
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
        // Step returns true on the frames that chime, and remaining is read after the step has
        // lowered it.
        if (timer.step(true))
            chimes.push_back(timer.remaining);
        // Down to 902 the red is steady with green at 0. From 901 on the green part swings, and
        // one value above 0.5 is enough to prove it.
        if (timer.remaining > 901)
            EXPECT_EQ(timer.colour[1], 0.0f) << timer.remaining;
        else if (timer.colour[1] > 0.5f)
            pulsed = true;
    }
    // One chime every 60 frames from 901 down to 1: 900 / 60 + 1 = 16.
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
    // Hiding the timer also drops the 100 frames that were left, so showing it again does not
    // resume the old count.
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
    // On a credit screen either free play or a credit is enough. The last case also shows that the
    // credit added for the second does not carry over, and that a refused request reads as false
    // although the one before was accepted.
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
    // The offer and the daemon are locals, so both slots are emptied before they go out of scope,
    // and the settings are loaded again so that this folder's arcade.ini is no longer in force.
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
    // Any countdown other than 0 holds the timer: the update leaves 600 as it is, and once the
    // counter is back at 0 the same call gives 599.
    app.countdown().counter = 5;
    data.updatePlayTimer();
    EXPECT_EQ(data.playTimer().remaining, 600) << "the continue countdown holds it";
    app.countdown().counter = 0;
    data.updatePlayTimer();
    EXPECT_EQ(data.playTimer().remaining, 599);
    // All of these are set to something other than 0 first, so the zeros below can only come from
    // hiding the timer.
    data.tutorialEvent = 1;
    data.playTimeLimitState = 1;
    app.countdown().counter = 5;
    data.showPlayTimer(false);
    EXPECT_EQ(app.countdown().counter, 0);
    EXPECT_EQ(data.tutorialEvent, 0);
    EXPECT_EQ(data.playTimeLimitState, 0);
    EXPECT_EQ(data.playTimer().remaining, 0);
}
