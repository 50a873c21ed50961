/*
 * Plays the access code screen from the card read to the return to the title. The mode's step
 * number guides the tests: 2 is the wait for a card or for Start, 3 the display of a code that was
 * read, and a failed read goes back through 1 to 2. Sounds, layer texts and visibility show what
 * the player would notice.
 */
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_opx3_cardAccessCodeDisp.h"
#include "tests/game/debug/CardTestModeFixture.h"

#include <string>
#include <vector>

namespace {

using Sounds = std::vector<int32_t>;

constexpr uint32_t kStart = 0x800;
constexpr uint32_t kPanel1 = 0x8;
constexpr int32_t kSePyneSuccess = 220;
constexpr int32_t kSePyneError = 221;

class CardAccessCodeDispTest : public qx::test::CardTestModeFixture<LGameMode_test_opx3_cardAccessCodeDisp> {
protected:
    // Both accessors go through mode(), which is null unless this mode is the current one, so they
    // may be used only between open() and leave().
    const LTextLayer& code() const { return *mode()->layers().detail(); }
    const LTextLayer& message() const { return *mode()->layers().message(); }
};

TEST_F(CardAccessCodeDispTest, TheCodeShowsOnlyOnUpdatesWithButtonOneHeld)
{
    open(kGameModeTestOpx3CardAccessCodeDisp);
    EXPECT_EQ(mode()->layers().title()->text(), u"<Pyneカード：アクセスコード表示>");
    presentCard(0, 0, 2);
    ASSERT_TRUE(framesUntil(3));
    gameFrame();
    EXPECT_EQ(bench->sounds(), Sounds{kSePyneSuccess});
    EXPECT_EQ(code().text(), u"あなたのアクセスコード\n0123 4567 8901 2345 6789");
    gameFrame();
    EXPECT_EQ(mode()->layers().time()->text(), u"Time 89");
    // The order covers pressing, holding, releasing and pressing again; the code's visibility must
    // follow the button in the same frame.
    for (const bool held : {false, true, true, false, true}) {
        gameFrame(held ? kPanel1 : 0);
        EXPECT_EQ(code().isVisible(), held);
    }
    gameFrame(kStart);
    EXPECT_EQ(leave(), kGameModeTitle);
}

TEST_F(CardAccessCodeDispTest, StartByEitherPlayerOrTheTimeRunningOutLeavesTheWait)
{
    struct Case {
        const char* what;
        int32_t player;
        uint32_t buttons;
    };
    // The third case presses nothing and so stays until the clock has run down to 00.
    for (const Case& c : {Case{"player 0's Start", 0, kStart}, Case{"player 1's Start", 1, kStart},
                          Case{"the time running out", 0, 0}}) {
        open(kGameModeTestOpx3CardAccessCodeDisp);
        ASSERT_TRUE(framesUntil(2));
        gameFrame();
        bench->players[1].buttons = c.player == 1 ? c.buttons : 0;
        gameFrame(c.player == 0 ? c.buttons : 0);
        // Player 1's buttons are set directly on the bench and would stay down in the frames that
        // follow.
        bench->players[1].buttons = 0;
        int32_t frames = 0;
        while (step() == 2 && frames < 5000) {
            gameFrame();
            ++frames;
        }
        // A Start press must end the wait within two more frames, far too soon for the clock to be
        // the cause.
        if (c.buttons)
            EXPECT_LE(frames, 2) << c.what;
        else
            EXPECT_EQ(mode()->layers().time()->text(), u"Time 00") << c.what;
        EXPECT_EQ(leave(), kGameModeTitle) << c.what;
        // The reader has to be back in state 0 before the next case opens the mode again.
        ASSERT_TRUE(frameUntil([&] { return pyne().readerState() == 0; }));
    }
}

TEST_F(CardAccessCodeDispTest, AFoundButEmptyCodeIsAFailedRead)
{
    open(kGameModeTestOpx3CardAccessCodeDisp);
    presentCard(0, 0, 2, u"");
    Sounds heard;
    // Runs up to the first sound and checks on each frame that the display step is not entered,
    // not even briefly.
    for (int32_t n = 0; n < 40 && heard.empty(); ++n) {
        gameFrame();
        ASSERT_NE(step(), 3);
        heard = bench->sounds();
    }
    EXPECT_EQ(heard, Sounds{kSePyneError});
    EXPECT_EQ(step(), 1);
    ASSERT_TRUE(framesUntil(2));
    // A result of 0 means that the message begins with this sentence; what follows it is left
    // open.
    EXPECT_EQ(message().text().find(u"Pyneを正常に読み取ることができませんでした。"), 0u);
    EXPECT_TRUE(code().text().empty());
    gameFrame(kStart);
    EXPECT_EQ(leave(), kGameModeTitle);
}

}
