/*
 * Tests the credit overlay: which pictures it shows for given credits and coins, when its message
 * hides and how the message blinks. The fixture writes credit textures of distinct widths into a
 * test file root, so that a layer's width reveals its picture without looking at pixels. The first
 * three tests call update() on the fixture's own overlay with fake credits. The last two install
 * the overlays and drive them through the application's update, once with the fake and once with
 * the simulated cabinet.
 */
#include "arcade/ArcadeCreditOverlay.h"
#include "arcade/ArcadeOverlays.h"

#include "game/app/GameCreditQueries.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"
#include "tools/anime/LAnimeDataWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Overlay = ArcadeCreditOverlay;

// The platform's credits as the queries report them.
class FakeCredits final : public GameCreditQueries {
public:
    // The card and continue answers are fixed; the tests vary only the three fields below, and
    // pass the card reader and continue states to update() directly.
    GameModeId eventReturnModeId() const override { return kGameModeNone; }
    int32_t cardReaderStep() const override { return 0; }
    bool isCardHeld() const override { return false; }
    bool isContinueOfferShown() const override { return false; }
    bool isFreePlay() const override { return freePlay; }
    int32_t credit() const override { return credits; }
    int32_t remain() const override { return coins; }

    bool freePlay = false;
    int32_t credits = 0;
    int32_t coins = 0;
};

// Each credit texture is (its index + 1) pixels wide, so a layer's width
// names the picture it shows.
class CreditOverlayTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        // The order must match the texture numbers of the overlay, since the width is counted up
        // along this list. credit_num_5 stands at index 8 and becomes 9 pixels wide, so shows()
        // returns 8 and digit() returns 8 - 3 = 5.
        const char* const names[] = {"insert_coins", "insert_more_coins", "press_start_button", "credit_num_0",
                                     "credit_num_1", "credit_num_2", "credit_num_3", "credit_num_4",
                                     "credit_num_5", "credit_num_6", "credit_num_7", "credit_num_8",
                                     "credit_num_9", "credit_num_slush", "credit", "free_play"};
        int32_t width = 1;
        for (const char* name : names) {
            const std::vector<uint8_t> bytes =
                qx::tools::LAnimeDataWriter::rtexAtlas(width++, 4, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
            put(std::string("/spec_opx3/credit/") + name + ".rtex", std::string(bytes.begin(), bytes.end()));
        }
        // The textures must be written and the harness must exist before the overlay creates its
        // layers.
        bench = std::make_unique<qx::test::ScreenTestHarness>();
        overlay.create();
    }
    void TearDown() override
    {
        // Assigning an empty overlay drops the layers while the harness still exists; the files go
        // last, in the base class.
        overlay = Overlay();
        bench.reset();
        FsTestRoot::TearDown();
    }

    // The picture a shown layer holds, or -1 while it is hidden.
    int32_t shows(Overlay::Layer layer) const
    {
        const LImageLayer& image = *overlay.layer(layer);
        return image.isVisible() ? image.width() - 1 : -1;
    }
    // Passes -1 on for a hidden layer, so that it is not mistaken for a digit. A shown picture
    // that is no digit gives a number outside 0 to 9.
    int32_t digit(Overlay::Layer layer) const
    {
        const int32_t texture = shows(layer);
        return texture < 0 ? -1 : texture - Overlay::kDigit0;
    }

    std::unique_ptr<qx::test::ScreenTestHarness> bench;
    FakeCredits credits;
    Overlay overlay;
};

TEST_F(CreditOverlayTest, DigitsFollowTheCreditsAndCoins)
{
    // The expected values are pictures for message and label, and plain digits for tens, units and
    // remain; none means that the layer is hidden. The slash flag also stands for the digit 2
    // behind it, the coins per credit, as both appear only together with a remain.
    struct Case {
        bool freePlay;
        int32_t credits, coins;
        int32_t message, label, tens, units, remain;
        bool slash;
    };
    const int32_t none = -1;
    const Case cases[] = {
        {false, 25, 0, Overlay::kPressStart, Overlay::kCreditLabel, 2, 5, none, false},
        {false, 9, 0, Overlay::kPressStart, Overlay::kCreditLabel, none, 9, none, false},
        // More credits than two digits hold show 99.
        {false, 150, 0, Overlay::kPressStart, Overlay::kCreditLabel, 9, 9, none, false},
        {true, 3, 0, Overlay::kPressStart, Overlay::kFreePlayLabel, none, none, none, false},
        {false, 0, 1, Overlay::kInsertMoreCoins, Overlay::kCreditLabel, none, 0, 1, true},
        // A remain past the one digit shows 9.
        {false, 0, 12, Overlay::kInsertMoreCoins, Overlay::kCreditLabel, none, 0, 9, true},
        {false, 0, 0, Overlay::kInsertCoins, Overlay::kCreditLabel, none, 0, none, false},
    };
    // One overlay goes through all the cases, so each also checks that layers left from the case
    // before are hidden again: the tens digit shown for 25 must vanish for 9.
    for (const Case& c : cases) {
        credits.freePlay = c.freePlay;
        credits.credits = c.credits;
        credits.coins = c.coins;
        overlay.update(&credits, true, false, false);
        const std::string what = std::to_string(c.credits) + " credits, " + std::to_string(c.coins) + " coins";
        EXPECT_EQ(shows(Overlay::kMessage), c.message) << what;
        EXPECT_EQ(shows(Overlay::kLabel), c.label) << what;
        EXPECT_EQ(digit(Overlay::kTens), c.tens) << what;
        EXPECT_EQ(digit(Overlay::kUnits), c.units) << what;
        EXPECT_EQ(digit(Overlay::kRemain), c.remain) << what;
        EXPECT_EQ(shows(Overlay::kSlash), c.slash ? Overlay::kSlashTexture : none) << what;
        EXPECT_EQ(digit(Overlay::kCoinsPerCredit), c.slash ? 2 : none) << what;
    }
}

TEST_F(CreditOverlayTest, TheMessageHidesOffTheCreditScreensAndUnderTheCardReaderOrContinue)
{
    credits.credits = 1;
    overlay.update(&credits, false, false, false);
    EXPECT_EQ(shows(Overlay::kMessage), -1);
    EXPECT_FALSE(overlay.isMessageShown());
    // The two passes set the card reader alone and then the continue offer alone, so each has to
    // hide the message by itself.
    for (const bool cardReader : {true, false}) {
        overlay.update(&credits, true, cardReader, !cardReader);
        EXPECT_EQ(shows(Overlay::kMessage), -1) << "press start hides";
        EXPECT_FALSE(overlay.isMessageShown());
    }
    // Without a credit the message is the coin prompt, which the card reader does not hide.
    credits.credits = 0;
    overlay.update(&credits, true, true, false);
    EXPECT_EQ(shows(Overlay::kMessage), Overlay::kInsertCoins) << "the coin prompt stays";
    // Null queries are allowed and count as zero credits and zero coins.
    overlay.update(nullptr, true, false, false);
    EXPECT_EQ(shows(Overlay::kMessage), Overlay::kInsertCoins) << "no platform: no credit";
}

TEST_F(CreditOverlayTest, TheMessageBlinksBetweenItsAlphaKeys)
{
    credits.credits = 1;
    overlay.update(&credits, true, false, false);
    const float first = overlay.layer(Overlay::kMessage)->color().a;
    // The first update already takes one step, so the alpha is one part of kBlinkPeriod away from
    // kStartAlpha, not on it.
    EXPECT_FLOAT_EQ(first, Overlay::kStartAlpha + (Overlay::kEndAlpha - Overlay::kStartAlpha) / Overlay::kBlinkPeriod);
    // Starting at 1 counts the update above, so after the loop exactly kBlinkPeriod updates have
    // run and the alpha has reached kEndAlpha.
    for (int32_t i = 1; i < Overlay::kBlinkPeriod; ++i)
        overlay.update(&credits, true, false, false);
    EXPECT_FLOAT_EQ(overlay.layer(Overlay::kMessage)->color().a, Overlay::kEndAlpha);
    // The way back begins at kEndAlpha, so the alpha stays the same for this one update before it
    // can move again.
    overlay.update(&credits, true, false, false);
    EXPECT_FLOAT_EQ(overlay.layer(Overlay::kMessage)->color().a, Overlay::kEndAlpha) << "the keys swapped";
    overlay.update(&credits, false, false, false);
    EXPECT_FLOAT_EQ(overlay.layer(Overlay::kMessage)->color().a, 1.0f) << "hidden, it is opaque";
}

TEST_F(CreditOverlayTest, TheApplicationsStepRunsTheInstalledOverlay)
{
    ArcadeOverlays& overlays = ArcadeOverlays::install();
    // The fake goes in after install(): the next test sets no queries itself and still reads the
    // cabinet, so install() must be followed by this call to replace them.
    GameCreditQuerySlot::install(&credits);
    overlays.createCreditOverlay();
    // The mode is requested before the update, since the message depends on a credit screen being
    // active.
    bench->app.requestChangeMode(kGameModeTitle);
    credits.credits = 42;
    bench->app.update();
    const LImageLayer& units = *overlays.credit().layer(Overlay::kUnits);
    EXPECT_TRUE(units.isVisible());
    // Of 42 credits the units layer shows the 2, read from the width as in shows().
    EXPECT_EQ(units.width() - 1, Overlay::kDigit0 + 2);
    EXPECT_TRUE(overlays.credit().isMessageShown()) << "the title is a credit screen";
    overlays.teardown();
    // The slots outlive the test while credits is a member of the fixture, so they are emptied
    // before it is destroyed.
    GameCreditQuerySlot::install(nullptr);
    GameOverlayServiceSlot::install(nullptr);
}

// Installed, the overlays read the simulated cabinet: its credits, its coins
// towards the next one and its free play.
TEST_F(CreditOverlayTest, TheInstalledQueriesReadTheCabinet)
{
    namespace control = qx::arcadelib::testControl;
    // The simulated cabinet is shared state, so it is reset before the test and again at its end.
    control::reset();
    control::setFreePlay(false);
    control::setCredits(25);
    ArcadeOverlays& overlays = ArcadeOverlays::install();
    overlays.createCreditOverlay();
    bench->app.requestChangeMode(kGameModeTitle);
    bench->app.update();
    // Does the work of digit() for the installed overlay, which is a different object from the
    // fixture's own.
    const auto digitOf = [&](Overlay::Layer layer) {
        const LImageLayer& image = *overlays.credit().layer(layer);
        return image.isVisible() ? image.width() - 1 - Overlay::kDigit0 : -1;
    };
    EXPECT_EQ(digitOf(Overlay::kTens), 2);
    EXPECT_EQ(digitOf(Overlay::kUnits), 5);
    control::setCredits(0);
    // With two coins to a credit, a single coin leaves the credits at 0 and shows up as a remain
    // of 1.
    ASSERT_TRUE(control::insertCoin(1));
    bench->app.update();
    EXPECT_EQ(digitOf(Overlay::kUnits), 0);
    EXPECT_EQ(digitOf(Overlay::kRemain), 1);
    control::setFreePlay(true);
    bench->app.update();
    EXPECT_EQ(overlays.credit().layer(Overlay::kLabel)->width() - 1, Overlay::kFreePlayLabel);
    overlays.teardown();
    control::reset();
    GameCreditQuerySlot::install(nullptr);
    GameOverlayServiceSlot::install(nullptr);
}

} // namespace
