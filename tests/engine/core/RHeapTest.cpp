/*
 * Tests the two heap classes on their own, without the heap table. RFixedSizeHeap works inside a
 * buffer owned by the test, and the checks cover its alignment, fill bytes, merging, statistics
 * and the bounded wait when it is full. RFreeSizeHeap has no block and serves only after
 * activate(). The exhaustion tests use a 64 KiB block and requests of 40 KiB, so one request fits
 * and a second must wait until the first is freed by another thread, by a task of the caller, or
 * not at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RBlockAllocator.h"
#include "engine/core/RFixedSizeHeap.h"
#include "engine/core/RFreeSizeHeap.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/Task_async.h"

namespace {

// A fixed-size heap over a buffer owned by the test.
struct TestHeap {
    explicit TestHeap(size_t size, const char* name = "Test") : buffer(size), heap(name) {
        heap.attachBlock(0, buffer.data(), buffer.size());
    }
    // Declared before the heap, so that it is destroyed after it: the heap works inside this
    // memory for its whole life. The vector must not be resized, since that could move the block
    // away from under the heap.
    std::vector<uint8_t> buffer;
    RFixedSizeHeap heap;
};

TEST(RHeapTest, KeepsAtMostFifteenCharactersOfItsName) {
    // The 20 letters are cut after the 15th, which is o.
    RFreeSizeHeap heap("abcdefghijklmnopqrst");
    EXPECT_STREQ(heap.name(), "abcdefghijklmno");
    RFixedSizeHeap shortName("Main");
    EXPECT_STREQ(shortName.name(), "Main");
}

TEST(RHeapTest, AFixedSizeHeapServesAlignedBlocksInsideItsRange) {
    TestHeap t(1 << 20);
    EXPECT_TRUE(t.heap.isAttached());
    EXPECT_TRUE(t.heap.isUsable());
    EXPECT_EQ(t.heap.rangeBegin(), reinterpret_cast<uintptr_t>(t.buffer.data()));
    EXPECT_EQ(t.heap.rangeEnd(), t.heap.rangeBegin() + t.buffer.size());
    for (size_t align : {4u, 8u, 16u, 64u, 256u}) {
        void* block = t.heap.alloc(100, align);
        ASSERT_NE(block, nullptr);
        // Even a request for 4-byte alignment is held to 8, the least the heap gives: max(4, 8) =
        // 8.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % std::max<size_t>(align, 8), 0u) << align;
        EXPECT_TRUE(t.heap.contains(block));
        t.heap.free(block);
    }
    t.heap.free(nullptr);
}

TEST(RHeapTest, ReallocGrowsButNeverShrinks) {
    TestHeap t(1 << 20);
    auto* block = static_cast<uint8_t*>(t.heap.alloc(100, 16));
    std::memset(block, 0x5A, 100);
    // A smaller or equal size returns the same block untouched, so the 100 bytes written above are
    // still valid for the growing call.
    EXPECT_EQ(t.heap.realloc(block, 10, 16), block);
    EXPECT_EQ(t.heap.realloc(block, 100, 16), block);
    // 5000 bytes need a new block. The old content is copied and the old block belongs to the heap
    // again, so only the new pointer may be used from here on.
    auto* grown = static_cast<uint8_t*>(t.heap.realloc(block, 5000, 16));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, block);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(grown[i], 0x5A);
    }
    // A null block turns realloc into a plain allocation.
    void* fresh = t.heap.realloc(nullptr, 64, 16);
    EXPECT_NE(fresh, nullptr);
    EXPECT_TRUE(t.heap.contains(fresh));
}

// Small blocks are filled and merged in one hold of the lock, large ones
// fill outside it; both must leave the same bytes and reuse the chunk.
TEST(RHeapTest, FillsBlocksOnAllocAndFreeWhateverTheirSize) {
    TestHeap t(1 << 20);
    // The sizes run from 16 to 300000 bytes, so that both ways of filling are used.
    for (size_t size : {16u, 4096u, 20000u, 300000u}) {
        auto* block = static_cast<uint8_t*>(t.heap.alloc(size, 16));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_TRUE(std::all_of(block, block + size, [](uint8_t b) { return b == RBlockAllocator::kAllocFill; }))
            << size;
        // Has to be read before the free, because afterwards the block is merged and its
        // bookkeeping no longer describes it.
        const size_t usable = RBlockAllocator::usableSize(block);
        t.heap.free(block);
        // The first bytes of a freed block do not carry the fill value, so the check starts at
        // this offset. Reading freed memory is possible here because the buffer belongs to the
        // test.
        uint8_t* from = block + RBlockAllocator::kFreeFillOffset;
        EXPECT_TRUE(std::all_of(from, block + usable, [](uint8_t b) { return b == RBlockAllocator::kFreeFill; }))
            << size;
        // Merged back with the top area: the same request gets the same block.
        void* again = t.heap.alloc(size, 16);
        EXPECT_EQ(again, block) << size;
        t.heap.free(again);
    }
}

TEST(RHeapTest, ServesManyThreadsAtOnceWithoutMixingBlocks) {
    // At most 8 threads * 8 blocks * 70000 bytes = 4480000 bytes are live at once. That is well
    // under 16 MiB, so no allocation should have to wait or fail.
    TestHeap t(16 << 20);
    std::vector<std::thread> threads;
    std::atomic<int> damaged{0};
    for (int id = 0; id < 8; ++id) {
        threads.emplace_back([&t, &damaged, id] {
            const size_t sizes[] = {24, 200, 3000, 12000, 70000};
            uint8_t* held[8] = {};
            size_t heldSize[8] = {};
            for (int i = 0; i < 2000; ++i) {
                const int slot = i % 8;
                if (held[slot]) {
                    // The mark is unique for each thread and slot, from 0 to 63, so a block shared
                    // by two owners shows foreign bytes.
                    const uint8_t mark = uint8_t(id * 8 + slot);
                    if (!std::all_of(held[slot], held[slot] + heldSize[slot], [mark](uint8_t b) { return b == mark; })) {
                        ++damaged;
                    }
                    t.heap.free(held[slot]);
                }
                // Neighbouring slots get different sizes: thread 0 starts with 24, 3000 and 70000
                // bytes. Mixing sizes makes the heap split and merge its free areas all the time.
                heldSize[slot] = sizes[(i * 7 + id) % 5];
                held[slot] = static_cast<uint8_t*>(t.heap.alloc(heldSize[slot], slot % 2 ? 64 : 16));
                std::memset(held[slot], id * 8 + slot, heldSize[slot]);
            }
            // After 2000 rounds all eight slots are filled, and they have to be emptied before the
            // merge check below.
            for (uint8_t* block : held) {
                t.heap.free(block);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(damaged.load(), 0);
    RHeapStats stats;
    t.heap.getStats(stats);
    EXPECT_EQ(stats.usedBytes, stats.totalBytes - stats.freeBytes);
    // Everything merged back: one request for most of the block fits again.
    void* big = t.heap.alloc(15 << 20, 16);
    EXPECT_NE(big, nullptr);
    t.heap.free(big);
}

TEST(RHeapTest, StatisticsAddUp) {
    TestHeap t(1 << 20);
    RHeapStats before;
    t.heap.getStats(before);
    // The allocator keeps part of the block for its own bookkeeping, so the total may fall short
    // of 1 MiB, but by less than 8192 bytes.
    EXPECT_GT(before.totalBytes, (1u << 20) - 8192);
    EXPECT_EQ(before.freeBytes + before.usedBytes, before.totalBytes);
    void* block = t.heap.alloc(100000, 16);
    RHeapStats after;
    t.heap.getStats(after);
    EXPECT_EQ(after.totalBytes, before.totalBytes);
    EXPECT_EQ(after.freeBytes + after.usedBytes, after.totalBytes);
    // Usage may grow by more than the request, because headers and rounding count as well.
    EXPECT_GE(after.usedBytes - before.usedBytes, 100000u);
    EXPECT_NEAR(after.usedRatio, double(after.usedBytes) / double(after.totalBytes), 1e-6);
    t.heap.free(block);
    RFreeSizeHeap plain("Plain");
    RHeapStats none;
    // A heap without a block must still fill in the statistics, with a total of zero.
    plain.getStats(none);
    EXPECT_EQ(none.totalBytes, 0u);
}

TEST(RHeapTest, AnExhaustedHeapWaitsForAnotherThreadToFree) {
    TestHeap t(64 * 1024);
    void* hog = t.heap.alloc(40 * 1024, 16);
    ASSERT_NE(hog, nullptr);
    // 40 + 40 KiB exceed the 64 KiB block, so the main thread is waiting inside alloc when this
    // free arrives. The test relies on the heap's wait being longer than these 50 ms.
    std::thread freer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        t.heap.free(hog);
    });
    void* block = t.heap.alloc(40 * 1024, 16);
    freer.join();
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(t.heap.contains(block));
}

// The wait runs the caller's own task queue, so work that the caller owes
// (here the free itself) is not blocked by the wait.
TEST(RHeapTest, AnExhaustedHeapRunsTheCallersTasksWhileItWaits) {
    TestHeap t(64 * 1024);
    void* hog = t.heap.alloc(40 * 1024, 16);
    ASSERT_NE(hog, nullptr);
    // The queue and the posted task both carry this thread's id, and no other thread takes part.
    // The block can therefore only be freed if alloc runs the queue while it waits.
    RTaskQueue queue(RSystem::currentThreadId(), u"heap test");
    qx::_impl::Task_async::post([&] { t.heap.free(hog); }, RSystem::currentThreadId());
    void* block = t.heap.alloc(40 * 1024, 16);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(RHeapTest, AnExhaustedHeapGivesUpAfterItsWaitAndSaysSo) {
    TestHeap t(64 * 1024, "Tiny");
    void* hog = t.heap.alloc(40 * 1024, 16);
    ASSERT_NE(hog, nullptr);
    const uint32_t start = RSystem::getMilliseconds();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(t.heap.alloc(40 * 1024, 16), nullptr);
    const std::string report = ::testing::internal::GetCapturedStderr();
    const uint32_t waited = RSystem::getMilliseconds() - start;
    // The lower bound shows that the full wait took place. The upper one is loose, to allow for a
    // busy machine.
    EXPECT_GE(waited, RFixedSizeHeap::kExhaustionWaitMs);
    EXPECT_LT(waited, RFixedSizeHeap::kExhaustionWaitMs * 20);
    EXPECT_NE(report.find("\"Tiny\": out of memory"), std::string::npos) << report;
    // The heap still works for what fits.
    EXPECT_NE(t.heap.alloc(1000, 16), nullptr);
}

// No wait can make room for more than the whole block: such a request fails
// at once (the margin only tells an immediate answer from the full wait).
TEST(RHeapTest, ARequestLargerThanTheWholeBlockFailsAtOnce) {
    TestHeap t(64 * 1024, "Tiny");
    const uint32_t start = RSystem::getMilliseconds();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(t.heap.alloc(100 * 1024, 16), nullptr);
    EXPECT_EQ(t.heap.realloc(nullptr, 100 * 1024, 16), nullptr);
    const std::string report = ::testing::internal::GetCapturedStderr();
    // Two refused requests together must take less than a single wait. The unsigned difference
    // stays right even if the millisecond counter wraps in between.
    EXPECT_LT(uint32_t(RSystem::getMilliseconds() - start), RFixedSizeHeap::kExhaustionWaitMs);
    EXPECT_NE(report.find("\"Tiny\": out of memory"), std::string::npos) << report;
}

TEST(RHeapTest, ABlockTooSmallForTheAllocatorLeavesAHeapThatAnswersNull) {
    std::vector<uint8_t> buffer(64);
    RFixedSizeHeap heap("Small");
    // 64 bytes cannot hold the allocator's own structures. Attaching them must still leave an
    // object that can be asked for memory and statistics.
    heap.attachBlock(0, buffer.data(), buffer.size());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(heap.alloc(8, 16), nullptr);
    ::testing::internal::GetCapturedStderr();
    RHeapStats stats;
    heap.getStats(stats);
    EXPECT_EQ(stats.totalBytes, 0u);
}

TEST(RHeapTest, DetachForgetsTheBlock) {
    TestHeap t(1 << 16);
    void* block = t.heap.alloc(10, 16);
    t.heap.detach();
    EXPECT_EQ(t.heap.rangeBegin(), 0u);
    EXPECT_FALSE(t.heap.contains(block));
    // The heap no longer knows this address, so the free must do nothing. The memory itself is
    // still owned by the test's buffer.
    t.heap.free(block);
}

TEST(RHeapTest, AFreeSizeHeapAlignsItsBlocks) {
    RFreeSizeHeap heap("Secret/PC-Only");
    EXPECT_FALSE(heap.isUsable());
    EXPECT_FALSE(heap.isAttached());
    // Allocations are made only after this call; before it the heap reports itself as neither
    // usable nor attached.
    heap.activate();
    EXPECT_TRUE(heap.isAttached());
    // Unlike the fixed-size heap, this one does not treat realloc of null as an allocation.
    EXPECT_EQ(heap.realloc(nullptr, 16, 16), nullptr);
    for (size_t align : {4u, 16u, 64u, 4096u}) {
        void* block = heap.alloc(1000, align);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % align, 0u);
        std::memset(block, 1, 1000);
        heap.free(block);
    }
    heap.free(nullptr);
}

}  // namespace
