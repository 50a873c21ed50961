/*
 * Tests the card service notice, the closing time notice and the countdown display. The first two
 * tests update a notice directly with fakes and go through tables of states. The other two install
 * the overlays and run the application's preUpdate(), which also shows the order within a frame:
 * the closing line moves up when the card line is shown, so the card notice has to be updated
 * first.
 */
#include "arcade/ArcadeCardServiceNotice.h"
#include "arcade/ArcadeClosingTimeNotice.h"
#include "arcade/ArcadeOverlays.h"

#include "game/app/GameCardService.h"
#include "game/app/GamePlatformManager.h"
#include "tests/support/ScreenTestHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Only the database state, the first check and the card status change between cases; the requests
// do nothing.
class FakeCards final : public GameCardService {
public:
    int32_t userId() const override { return kNoUser; }
    bool isOnlinePlay() const override { return false; }
    bool isFirstSlotBusy() const override { return false; }
    void requestEndGame() override {}
    void requestHeartbeat() override {}
    void updateRequests() override {}
    void update() override {}
    bool isDatabaseAlive() const override { return databaseAlive; }
    bool isServerReached() const override { return serverReached; }
    bool isFirstServerCheckDone() const override { return checked; }
    int32_t cardStatus() const override { return status; }

    bool databaseAlive = true;
    bool serverReached = true;
    bool checked = true;
    int32_t status = 0;
};

class FakePlatform final : public GamePlatformManager {
public:
    bool timeToClosingTime(int32_t& out) const override
    {
        // The seconds are written even when the function returns false, so a test can offer a
        // valid time that must still be ignored.
        out = seconds;
        return reported;
    }
    std::u16string closingTimeText() const override { return u"closing soon"; }

    bool reported = true;
    int32_t seconds = -1;
};

class NoticesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        bench = std::make_unique<qx::test::ScreenTestHarness>();
        cardNotice.create();
        closing.create();
    }
    void TearDown() override
    {
        // The notices release their layers while the harness still exists.
        cardNotice.release();
        closing.release();
        bench.reset();
    }

    std::unique_ptr<qx::test::ScreenTestHarness> bench;
    ArcadeCardServiceNotice cardNotice;
    ArcadeClosingTimeNotice closing;
    FakeCards cards;
};

TEST_F(NoticesTest, TheCardServiceLineSaysWhyOrHowInItsColour)
{
    const LColor warning = ArcadeCardServiceNotice::kWarning;
    // A null text means that the line must be hidden, and the colour is then not looked at. The
    // icon frame is checked either way: it is 1 whenever the database is down and 0 otherwise,
    // even before the first check, when no line is shown yet.
    struct Case {
        const char* what;
        bool alive, checked, creditScreen, title;
        int32_t status;
        const char16_t* text;
        float green;
        float iconFrame;
    };
    const Case cases[] = {
        {"database down", false, true, false, false, 0, u"ただいまオフライン", warning.g, 1.0f},
        {"usable on the title", true, true, true, true, 0, u"ボタン1を押し続ける", 1.0f, 0.0f},
        {"no reader on another credit screen", true, true, true, false, 6, u"Pyneリーダーが接続", warning.g, 0.0f},
        {"usable elsewhere", true, true, false, false, 6, nullptr, 0.0f, 0.0f},
        {"before the first check", false, false, true, true, 0, nullptr, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        cards.databaseAlive = c.alive;
        cards.checked = c.checked;
        cards.status = c.status;
        cardNotice.update(&cards, c.creditScreen, c.title);
        EXPECT_FLOAT_EQ(cardNotice.icon->sprite().framePosition, c.iconFrame) << c.what;
        // The frame is picked by the state, so the icon must not be running as an animation.
        EXPECT_FALSE(cardNotice.icon->sprite().playing);
        // This has to stop the test on a mismatch, because the lines below read the text layer of
        // a shown line.
        ASSERT_EQ(cardNotice.line.isShown(), c.text != nullptr) << c.what;
        if (!c.text)
            continue;
        const LTextLayer& text = *cardNotice.line.text;
        // rfind() with position 0 can only match at the start, so the expected text is a prefix
        // and the rest of the line is left open.
        EXPECT_EQ(text.text().rfind(c.text, 0), 0u) << c.what;
        EXPECT_FLOAT_EQ(text.color().g, c.green) << c.what;
        EXPECT_FLOAT_EQ(text.y(), 516.0f);
        // The line is centred on x = 640, whatever the width of its text.
        EXPECT_FLOAT_EQ(text.x(), 640.0f - text.textWidth / 2.0f);
    }
    // The last case left the icon on frame 1, so frame 0 here shows that a null manager really
    // sets it back.
    cardNotice.update(nullptr, true, true);
    EXPECT_FALSE(cardNotice.line.isShown()) << "no card manager, no notice";
    EXPECT_FLOAT_EQ(cardNotice.icon->sprite().framePosition, 0.0f) << "and the icon says usable";
}

TEST_F(NoticesTest, TheClosingLineShowsInTheLastHalfHourAboveTheCardLine)
{
    FakePlatform platform;
    struct Case {
        bool reported;
        int32_t seconds;
        bool cardLine;
        bool shown;
        float y;
    };
    // The line shows from 0 to 1799 seconds; 1800 and -1 are the first values outside on either
    // side. The time of 100 is in range but not reported, so the return value alone must hide it.
    // A card line moves the notice up by 40, from 516 to 476.
    const Case cases[] = {
        {true, 1799, false, true, 516.0f}, {true, 0, false, true, 516.0f},    {true, 1800, false, false, 0.0f},
        {true, -1, false, false, 0.0f},    {false, 100, false, false, 0.0f}, {true, 1799, true, true, 476.0f},
    };
    for (const Case& c : cases) {
        platform.reported = c.reported;
        platform.seconds = c.seconds;
        closing.update(&platform, c.cardLine);
        ASSERT_EQ(closing.line.isShown(), c.shown) << c.seconds;
        EXPECT_EQ(closing.line.text->isVisible(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(closing.line.text->text(), u"closing soon");
        EXPECT_FLOAT_EQ(closing.line.text->y(), c.y);
        // The band has to follow the text when the line moves, at a fixed distance of 17.5.
        EXPECT_FLOAT_EQ(closing.line.band->y(), c.y + 17.5f);
    }
    // The last case left the line shown, so this checks that a null platform hides it.
    closing.update(nullptr, false);
    EXPECT_FALSE(closing.line.isShown());
}

TEST_F(NoticesTest, TheApplicationsFrameRunsBothNoticesInOrder)
{
    FakePlatform platform;
    platform.seconds = 60;
    cards.databaseAlive = false;
    GameCardServiceSlot::install(&cards);
    ArcadeOverlays& overlays = ArcadeOverlays::install();
    overlays.setup();
    // A single frame has to be enough: at 476 the closing line already knows of the card line
    // shown in the same call.
    bench->app.preUpdate(1.0f, 1.0f);
    EXPECT_TRUE(overlays.cardServiceNotice().line.isShown());
    EXPECT_FLOAT_EQ(overlays.closingTimeNotice().line.text->y(), 476.0f) << "raised over the card line";
    overlays.teardown();
    GameOverlayServiceSlot::install(nullptr);
    GameCardServiceSlot::install(nullptr);
}

} // namespace

namespace {

TEST_F(NoticesTest, TheTimeDisplayShowsWholeSecondsFromItsBase)
{
    ArcadeOverlays& overlays = ArcadeOverlays::install();
    overlays.setup();
    GameCountdown& countdown = bench->app.countdown();
    // Setting up the overlays creates the layers; without them the checks below would read through
    // null, so the test stops here.
    ASSERT_TRUE(countdown.textLayer);
    EXPECT_FALSE(countdown.textLayer->isVisible());
    EXPECT_FALSE(countdown.frameLayer->isVisible());
    EXPECT_FLOAT_EQ(countdown.frameLayer->x(), 640.0f);
    EXPECT_FLOAT_EQ(countdown.textLayer->scaleX(), 0.8f);
    // The counter drops before it is shown: 601 becomes 600, which is 10 at 60 to the second, and
    // the next frame's 599 gives 9, as part seconds are cut off.
    countdown.counter = 601;
    struct Frame {
        const char16_t* text;
        float x;
    };
    // The x position depends on the number of digits: one digit starts 20 further right than two.
    for (const Frame& frame : {Frame{u"10", 594.0f}, Frame{u"9", 614.0f}}) {
        bench->app.preUpdate(1.0f, 1.0f);
        EXPECT_EQ(countdown.textLayer->text(), frame.text);
        EXPECT_FLOAT_EQ(countdown.textLayer->x(), frame.x);
        EXPECT_FLOAT_EQ(countdown.textLayer->y(), 79.0f);
        EXPECT_TRUE(countdown.frameLayer->isVisible());
    }
    overlays.teardown();
    // Teardown must also take the layer away from the countdown, which belongs to the application
    // and lives on.
    EXPECT_FALSE(countdown.textLayer);
    GameOverlayServiceSlot::install(nullptr);
}

} // namespace
