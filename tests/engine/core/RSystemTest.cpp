/*
 * Checks RSystem's process-wide state: which thread is main, the title and its code, processor
 * features, clocks, pumping sleep and message boxes. The first case needs a process where start-up
 * has not run; the fixture cases call initialize themselves, which makes the calling thread the
 * main one. The fixture routes message boxes into a vector through a sink, so cases can see what
 * start-up or a direct call would have shown. Feature decoding is tested apart from the real
 * processor, with register values made up in a table.
 */
#include "engine/core/RSystem.h"
#include "engine/core/RTask.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/rs_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Each case runs in a process of its own under CTest; this one must see the
// system before any start-up.
TEST(RSystemBeforeStartUp, EveryThreadIsMainAndTheIdIsZero) {
    // If cases share a process, an earlier one may have run start-up, and the state wanted here
    // cannot be had again by waiting.
    if (RSystem::isInitialised())
        GTEST_SKIP() << "start-up already ran in this process";
    EXPECT_TRUE(RSystem::isMainThread());
    EXPECT_EQ(RSystem::mainThreadId(), 0u);
    // Starting from the opposite of the expected answer means that the new thread must really have
    // stored its result.
    std::atomic<bool> otherIsMain{false};
    std::thread([&] { otherIsMain.store(RSystem::isMainThread()); }).join();
    EXPECT_TRUE(otherIsMain.load());
}

class RSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink goes in before initialize so that a warning shown during start-up is caught
        // too. It captures this, so TearDown has to take it out before the fixture is destroyed.
        RSystem::setMessageSink([this](const RMessageBox& box) { boxes.push_back(box); });
        ASSERT_TRUE(RSystem::initialize(u"Test Title"));
    }
    void TearDown() override { RSystem::setMessageSink({}); }
    std::vector<RMessageBox> boxes;
};

TEST_F(RSystemTest, InitializeMakesTheCallerTheMainThread) {
    EXPECT_TRUE(RSystem::isInitialised());
    EXPECT_TRUE(RSystem::isArcade());
    EXPECT_FALSE(RSystem::isTerminated());
    EXPECT_TRUE(RSystem::isMainThread());
    EXPECT_EQ(RSystem::mainThreadId(), RSystem::currentThreadId());
    EXPECT_NE(RSystem::mainThreadId(), 0u);
    std::atomic<bool> otherIsMain{true};
    std::atomic<uint64_t> otherId{0};
    std::thread([&] {
        otherIsMain.store(RSystem::isMainThread());
        otherId.store(RSystem::currentThreadId());
    }).join();
    EXPECT_FALSE(otherIsMain.load());
    EXPECT_NE(otherId.load(), RSystem::mainThreadId());
}

TEST_F(RSystemTest, TitleAndTitleCode) {
    EXPECT_EQ(RSystem::title(), u"Test Title");
    EXPECT_EQ(RSystem::titleCode(), RSystem::kDefaultTitleCode);
    EXPECT_EQ(RSystem::titleCodeText(), u"GXLT");
    // Letters are read from the lowest byte up: 0x41, 0x42, 0x43, 0x44 give A, B, C, D.
    RSystem::setTitleCode(0x44434241u);
    EXPECT_EQ(RSystem::titleCodeText(), u"ABCD");
    // The letters stop at the first NUL byte.
    RSystem::setTitleCode(0x00005A59u);
    EXPECT_EQ(RSystem::titleCodeText(), u"YZ");
    // The code outlives this case, so the default is put back for later ones.
    RSystem::setTitleCode(RSystem::kDefaultTitleCode);
}

TEST_F(RSystemTest, MachineDescription) {
    EXPECT_GE(RSystem::processorCount(), 1u);
    const std::u16string text = RSystem::systemDescription();
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    EXPECT_EQ(text.rfind(u"Linux ", 0), 0u);
    EXPECT_TRUE(text.ends_with(u"64bit") || text.ends_with(u"32bit") || text.ends_with(u"Unknown bit"));
#if defined(__x86_64__)
    EXPECT_TRUE(RSystem::is64BitSystem());
    EXPECT_TRUE(RSystem::cpuFeatures().sse2);
    EXPECT_TRUE(RSystem::cpuFeatures().longMode);
    // Every x86-64 processor has SSE2, so start-up showed no warning.
    EXPECT_TRUE(boxes.empty());
#endif
    EXPECT_TRUE(RSystem::prefetchModules());
}

TEST(RSystemCpu, DecodesTheFeatureBits) {
    const struct {
        // The six values are the highest basic leaf, ECX and EDX of leaf 1, the highest extended
        // leaf, and ECX and EDX of leaf 0x80000001. The expected flags follow in the order mmx,
        // sse, sse2, sse3, ssse3, sse41, sse42, longMode, sse4a. A leaf above the reported maximum
        // must be ignored even with all its bits set, as the first row shows; the rows with one
        // bit set catch swapped flags.
        RCpuidLeaves leaves;
        RCpuFeatures expected;
    } cases[] = {
        // Nothing beyond leaf 0: the other registers are not looked at.
        {{0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}, {}},
        {{1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0}, {true, true, true, true, true, true, true, false, false}},
        {{1, 0, 1u << 23, 0, 0, 0}, {true, false, false, false, false, false, false, false, false}},
        {{1, 0, 1u << 25, 0, 0, 0}, {false, true, false, false, false, false, false, false, false}},
        {{1, 0, 1u << 26, 0, 0, 0}, {false, false, true, false, false, false, false, false, false}},
        {{1, 1u << 0, 0, 0, 0, 0}, {false, false, false, true, false, false, false, false, false}},
        {{1, 1u << 9, 0, 0, 0, 0}, {false, false, false, false, true, false, false, false, false}},
        {{1, 1u << 19, 0, 0, 0, 0}, {false, false, false, false, false, true, false, false, false}},
        {{1, 1u << 20, 0, 0, 0, 0}, {false, false, false, false, false, false, true, false, false}},
        {{0, 0, 0, 0x80000001u, 0, 1u << 29}, {false, false, false, false, false, false, false, true, false}},
        {{0, 0, 0, 0x80000001u, 1u << 6, 0}, {false, false, false, false, false, false, false, false, true}},
    };
    int row = 0;
    for (const auto& c : cases) {
        const RCpuFeatures f = RSystem::decodeCpuFeatures(c.leaves);
        const RCpuFeatures& e = c.expected;
        EXPECT_EQ(f.mmx, e.mmx) << row;
        EXPECT_EQ(f.sse, e.sse) << row;
        EXPECT_EQ(f.sse2, e.sse2) << row;
        EXPECT_EQ(f.sse3, e.sse3) << row;
        EXPECT_EQ(f.ssse3, e.ssse3) << row;
        EXPECT_EQ(f.sse41, e.sse41) << row;
        EXPECT_EQ(f.sse42, e.sse42) << row;
        EXPECT_EQ(f.longMode, e.longMode) << row;
        EXPECT_EQ(f.sse4a, e.sse4a) << row;
        ++row;
    }
}

TEST_F(RSystemTest, ClocksAreMonotonicAndAgree) {
    const uint64_t us0 = RSystem::getMicroseconds();
    const uint32_t ms0 = RSystem::getMilliseconds();
    RSystem::sleepPumping(20);
    const uint64_t us1 = RSystem::getMicroseconds();
    const uint32_t ms1 = RSystem::getMilliseconds();
    EXPECT_GE(us1 - us0, 20000u);
    // Unsigned subtraction stays right when the 32-bit counter wraps, which it does after about
    // 49.7 days. The limit leaves one millisecond of slack.
    EXPECT_GE(static_cast<uint32_t>(ms1 - ms0), 19u);
    // Both read the same clock.
    EXPECT_LE(static_cast<uint32_t>(ms1 - ms0), (us1 - us0) / 1000 + 2);
    // The microsecond clock is cut to 32 bits as well, or the two would differ after that wrap.
    EXPECT_NEAR(static_cast<double>(ms1), static_cast<double>(static_cast<uint32_t>(us1 / 1000)), 2.0);
}

class CountingTask : public RTask {
public:
    using RTask::RTask;
    int runs = 0;

protected:
    // Returning 1 reports the task finished, so one pass of the queue is enough for it.
    int32_t run() override {
        ++runs;
        return 1;
    }
};

TEST_F(RSystemTest, SleepPumpingRunsTheCallersQueue) {
    // Constructing the queue registers it under this thread's id, which is how post finds it.
    RTaskQueue queue(RSystem::currentThreadId(), u"local");
    rs_ptr<CountingTask> task(new CountingTask(RSystem::currentThreadId()));
    ASSERT_TRUE(RTask::post(task.get()));
    // A sleep of 0 ms still serves the queue.
    RSystem::sleepPumping(0);
    EXPECT_EQ(task->runs, 1);
    // Without a queue it just sleeps.
    std::thread([] { RSystem::sleepPumping(1); }).join();
}

TEST_F(RSystemTest, MessageBoxesGoToTheSink) {
    RMessageBox box;
    box.icon = RMessageBoxIcon::Error;
    box.caption = u"エラー : Test Title";
    box.text = u"初期化に失敗しました。\n";
    box.okCaption = u"OK";
    RSystem::showMessageBox(box);
    // Exactly one box also means that start-up showed none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, RMessageBoxIcon::Error);
    EXPECT_EQ(boxes[0].caption, box.caption);
    EXPECT_EQ(boxes[0].text, box.text);
    EXPECT_EQ(boxes[0].okCaption, u"OK");
}

TEST_F(RSystemTest, WithoutASinkMessageBoxesGoToStderrAsUtf8) {
    RSystem::setMessageSink({});
    RMessageBox box;
    box.icon = RMessageBoxIcon::Warning;
    box.caption = u"警告: Test Title";
    box.text = u"一部の機能が使用できない場合があります。";
    testing::internal::CaptureStderr();
    RSystem::showMessageBox(box);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("[warning]"), std::string::npos);
    // u8 literals have type char8_t in C++20, hence the cast for searching in a std::string.
    EXPECT_NE(out.find(reinterpret_cast<const char*>(u8"警告: Test Title")), std::string::npos);
    // The text was given without a line end; the newline expected here is added on output.
    EXPECT_NE(out.find(reinterpret_cast<const char*>(u8"一部の機能が使用できない場合があります。\n")), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

}
