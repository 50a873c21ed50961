/*
 * Checks that RStdAllocatorBase serves a 4095-byte block plainly and blocks from 4096 bytes up
 * aligned to 32, with the pointer to the inner block stored just before the data. Each block is
 * given back with the size it was allocated with. The typed RStdAllocator is then tried inside a
 * vector and a map.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RStdAllocator.h"

namespace {

TEST(RStdAllocatorTest, SmallBlocksAreDefaultAlignedAndBigOnes32AlignedWithTheirInnerBlockBefore) {
    EXPECT_EQ(RStdAllocatorBase::allocateBytes(0), nullptr);
    void* small = RStdAllocatorBase::allocateBytes(4095);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 16, 0u);
    RStdAllocatorBase::deallocateBytes(small, 4095);
    for (size_t bytes : {4096u, 5000u, 1u << 20}) {
        void* big = RStdAllocatorBase::allocateBytes(bytes);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % 32, 0u);
        const uintptr_t inner = reinterpret_cast<uintptr_t>(static_cast<void**>(big)[-1]);
        const uintptr_t distance = reinterpret_cast<uintptr_t>(big) - inner;
        // The gap has to hold the stored pointer itself.
        EXPECT_GE(distance, sizeof(void*));
        EXPECT_LE(distance, RStdAllocatorBase::kBigExtra);
        RStdAllocatorBase::deallocateBytes(big, bytes);
    }
    // Null comes with a big size here, so it must be caught before anything in front of the block
    // is read.
    RStdAllocatorBase::deallocateBytes(nullptr, 5000);
}

TEST(RStdAllocatorTest, ServesStandardContainers) {
    std::vector<int, RStdAllocator<int>> numbers;
    for (int i = 0; i < 100000; ++i) {
        numbers.push_back(i);
    }
    EXPECT_EQ(numbers[99999], 99999);
    std::map<int, std::string, std::less<int>, RStdAllocator<std::pair<const int, std::string>>> names;
    names[1] = "one";
    names[2] = std::string(5000, 't');
    EXPECT_EQ(names.at(1), "one");
    EXPECT_EQ(names.at(2).size(), 5000u);
}

TEST(RStdAllocatorDeathTest, ABigBlockWithABrokenHeaderStopsTheProgram) {
    // EXPECT_DEATH runs the block in a child process, so the damaged header never reaches this
    // one.
    EXPECT_DEATH(
        {
            void* big = RStdAllocatorBase::allocateBytes(8192);
            static_cast<void**>(big)[-1] = static_cast<char*>(big) - 4096;
            RStdAllocatorBase::deallocateBytes(big, 8192);
        },
        "corrupt block header");
}

}  // namespace
