/*
 * Checks the machine queries against facts that hold wherever the tests can run, rather than
 * against one machine's values, and checks the exact text that the message sink writes to standard
 * error.
 */
#include "platform/sys/SysCpu.h"
#include "platform/sys/SysInfo.h"
#include "platform/sys/SysMessageSink.h"
#include "platform/sys/SysModules.h"

#include <gtest/gtest.h>

namespace {

TEST(SysInfo, DescribesTheMachine) {
    EXPECT_GE(qx::sys::processorCount(), 1u);
    EXPECT_EQ(qx::sys::systemName(), "Linux");
    EXPECT_FALSE(qx::sys::systemRelease().empty());
    EXPECT_FALSE(qx::sys::machineArchitecture().empty());
}

#if defined(__x86_64__)
TEST(SysCpu, ReadsTheLeavesOfAnX86Processor) {
    const qx::sys::SysCpuidLeaves leaves = qx::sys::readCpuid();
    EXPECT_GE(leaves.maxLeaf, 1u);
    EXPECT_NE(leaves.leaf1Edx & (1u << 26), 0u);  // SSE2
    // A maximum above the base number means leaf 0x80000001 exists, and the long mode bit below is
    // read from it.
    EXPECT_GT(leaves.maxExtendedLeaf, 0x80000000u);
    EXPECT_NE(leaves.extended1Edx & (1u << 29), 0u);  // long mode
}
#endif

TEST(SysModules, AdvisesThePagesOfTheLoadedImages) { EXPECT_GT(qx::sys::prefetchLoadedModules(), 0u); }

TEST(SysMessageSink, WritesKindCaptionAndText) {
    testing::internal::CaptureStderr();
    qx::sys::writeMessageToStderr("error", "Caption", "Line one\nLine two");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] Caption\nLine one\nLine two\n");
}

}
