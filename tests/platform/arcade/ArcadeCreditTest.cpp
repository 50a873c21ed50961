#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/support/TempDir.h"

namespace arcade = qx::arcadelib;
namespace control = qx::arcadelib::testControl;

namespace {

struct HookCall {
    int32_t kind;
    std::thread::id thread;
};

std::mutex g_hookLock;
std::vector<HookCall> g_hookCalls;

bool recordCoin(int32_t kind)
{
    std::lock_guard guard(g_hookLock);
    g_hookCalls.push_back({kind, std::this_thread::get_id()});
    return true;
}

std::vector<HookCall> hookCalls()
{
    std::lock_guard guard(g_hookLock);
    return g_hookCalls;
}

class ArcadeCreditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write(arcade::ArcadeSettings::kFileName, "freePlay = 0\n");
        arcade::loadSettings(m_dir.path().string());
        control::reset();
        std::lock_guard guard(g_hookLock);
        g_hookCalls.clear();
    }
    void TearDown() override
    {
        arcade::Credit_resetCoinInHook();
        arcade::loadSettings("");
        control::reset();
    }

    qx::test::TempDir m_dir;
};

constexpr arcade::SequenceRecord kBegin{true, 111, 0};
constexpr arcade::SequenceRecord kContinue{true, 111, 1};

}

TEST_F(ArcadeCreditTest, CoinsReachTheHookOnTheSimulatorThread)
{
    arcade::Credit_setCoinInHook(recordCoin);
    ASSERT_TRUE(control::insertCoin(1));
    ASSERT_TRUE(control::insertCoin(2));
    const std::vector<HookCall> calls = hookCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, 1);
    EXPECT_EQ(calls[1].kind, 2);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[0].thread, calls[1].thread);
    EXPECT_EQ(arcade::Credit_getCredit(), 1) << "the service key gives a credit of its own";
    EXPECT_EQ(arcade::Credit_getRemain(), 1);
    arcade::Credit_resetCoinInHook();
    ASSERT_TRUE(control::insertCoin(1));
    EXPECT_EQ(hookCalls().size(), 2u) << "no delivery after the reset";
    EXPECT_EQ(arcade::Credit_getCredit(), 2) << "the coin still counts";
}

TEST_F(ArcadeCreditTest, CoinsMakeCreditsAndPlaysTakeThem)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(control::insertCoin(1));
    EXPECT_EQ(arcade::Credit_getCredit(), 1);
    EXPECT_EQ(arcade::Credit_getRemain(), 1);
    arcade::SequenceResult result{9};
    EXPECT_FALSE(arcade::Sequence_isPlaying());
    ASSERT_TRUE(arcade::Sequence_beginPlay(kBegin, result, 1));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(arcade::Credit_getCredit(), 0);
    EXPECT_TRUE(arcade::Sequence_isPlaying());
    EXPECT_FALSE(arcade::Sequence_continuePlay({true, 111}, kContinue, result, 1)) << "no credit left";
    EXPECT_EQ(result.code, 1);
    ASSERT_TRUE(control::insertCoin(1));
    EXPECT_EQ(arcade::Credit_getCredit(), 1);
    EXPECT_EQ(arcade::Credit_getRemain(), 0);
    EXPECT_TRUE(arcade::Sequence_continuePlay({true, 111}, kContinue, result, 1));
    EXPECT_EQ(arcade::Credit_getCredit(), 0);
    EXPECT_TRUE(arcade::Sequence_isPlaying()) << "held until the end";
    EXPECT_TRUE(arcade::Sequence_endPlay(kContinue, result));
    EXPECT_FALSE(arcade::Sequence_isPlaying());
    EXPECT_FALSE(arcade::Sequence_beginPlay(kBegin, result, 1));
    EXPECT_FALSE(arcade::Sequence_isPlaying()) << "a refused play does not begin";
}

TEST_F(ArcadeCreditTest, FreePlayPlaysWithoutCredits)
{
    control::setFreePlay(true);
    arcade::SequenceResult result{9};
    EXPECT_TRUE(arcade::Credit_isFreePlay());
    EXPECT_TRUE(arcade::Sequence_beginPlay(kBegin, result, 1));
    EXPECT_TRUE(arcade::Sequence_continuePlay({true, 111}, kContinue, result, 1));
    EXPECT_EQ(arcade::Credit_getCredit(), 0);
    control::setCredits(2);
    control::reset();
    EXPECT_FALSE(arcade::Credit_isFreePlay()) << "a reset goes back to the settings";
    EXPECT_EQ(arcade::Credit_getCredit(), 0);
}

TEST_F(ArcadeCreditTest, CoinsFromManyThreadsAreEachCountedOnce)
{
    std::atomic<int32_t> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                delivered += control::insertCoin(1) ? 1 : 0;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(delivered.load(), 100);
    EXPECT_EQ(arcade::Credit_getCredit(), 50);
    EXPECT_EQ(arcade::Credit_getRemain(), 0);
}
