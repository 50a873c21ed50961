/*
 * Exercises the process-wide heap table: building and removing it, allocating and freeing by heap
 * number, serving operator new from heap 0, and falling back to the C runtime heap when there is
 * no table or Main is full. The test bodies go through runIsolated, because the table, its
 * torn-down flag and the shut-down flag are process-wide state that would otherwise reach the next
 * test. A body usually runs setUp, allocations and frees, and several carry blocks across setUp or
 * tearDown on purpose to see that a free still finds the right owner. Two tests add threads that
 * keep allocating while the table comes and goes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RFixedSizeHeap.h"
#include "engine/core/RHeapTable.h"
#include "engine/core/RSystem.h"
#include "tests/engine/core/RunIsolated.h"

// Under ThreadSanitizer the runtime's own operator new takes the place of
// the program's, so only the engine entries reach the heaps.
#if defined(__SANITIZE_THREAD__)
#define QX_TEST_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The feature test needs an #if of its own: a preprocessor without __has_feature cannot parse its
// call form, even behind a defined() check in the same condition.
#define QX_TEST_UNDER_TSAN 1
#endif
#endif
#ifndef QX_TEST_UNDER_TSAN
#define QX_TEST_UNDER_TSAN 0
#endif

namespace {

// Tests that check where a new-expression lands need both conditions and skip otherwise. Tests
// that call the RHeapTable entries directly depend on QX_ENGINE_HEAPS alone.
constexpr bool kOperatorNewIsTheEngines = QX_ENGINE_HEAPS && !QX_TEST_UNDER_TSAN;

// The four sizes differ (8, 4, 2 and 1 MiB), so a heap built with another heap's size shows up in
// the range check.
RHeapBlockSizes smallSizes() {
    RHeapBlockSizes sizes;
    sizes.main = 8 << 20;
    sizes.device = 4 << 20;
    sizes.bgm = 2 << 20;
    sizes.script = 1 << 20;
    return sizes;
}

// Needs a table that is up and a heap at this index, since neither pointer is checked. Callers
// compare two readings, so the allocator's own overhead cancels out.
size_t usedBytes(int index) {
    RHeapStats stats;
    RHeapTable::instance()->heap(index)->getStats(stats);
    return stats.usedBytes;
}

TEST(RHeapTableTest, SetUpBuildsTheHeapsByNumberAndTearDownRemovesThem) {
    runIsolated([] {
        ASSERT_EQ(RHeapTable::instance(), nullptr);
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        RHeapTable* table = RHeapTable::instance();
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->isInitialised());
        // A second setUp is refused while a table is up, and the first table must survive it: the
        // checks below still go through the pointer taken before.
        EXPECT_FALSE(RHeapTable::setUp(smallSizes()));
        // Numbers 1 and 3 are two names of one heap and so expect the same values. Number 15 has
        // no block, which makes its range empty.
        const struct {
            int index;
            const char* name;
            size_t blockSize;
        } heaps[] = {{0, "Main", 8 << 20}, {1, "Device Heap", 4 << 20}, {2, "BGM", 2 << 20},
                     {3, "Device Heap", 4 << 20}, {8, "Script", 1 << 20}, {15, "Secret/PC-Only", 0}};
        for (const auto& h : heaps) {
            RHeap* heap = table->heap(h.index);
            ASSERT_NE(heap, nullptr) << h.index;
            EXPECT_STREQ(heap->name(), h.name);
            EXPECT_TRUE(heap->isAttached());
            EXPECT_EQ(heap->rangeEnd() - heap->rangeBegin(), h.blockSize);
            if (h.blockSize) {
                EXPECT_EQ(heap->rangeBegin() % 128, 0u);
            }
        }
        EXPECT_EQ(table->heap(1), table->heap(3));
        // Covers the unused numbers between the heaps as well as -1 and 16 just outside them; the
        // lookup must answer null for both kinds.
        for (int empty : {-1, 4, 5, 6, 7, 9, 14, 16}) {
            EXPECT_EQ(table->heap(empty), nullptr) << empty;
        }
        RHeapTable::tearDown();
        EXPECT_EQ(RHeapTable::instance(), nullptr);
        // instance() is null before the first setUp as well as after tearDown, so this flag is
        // what tells the two states apart.
        EXPECT_TRUE(RHeapTable::wasTornDown());
    });
}

TEST(RHeapTableTest, ARefusedBlockLeavesNoTable) {
    runIsolated([] {
        RHeapBlockSizes sizes = smallSizes();
        // SIZE_MAX bytes cannot be reserved, so setUp has to fail as a whole although the other
        // three sizes are fine. The second setUp shows that the failure left nothing behind that
        // blocks a retry.
        sizes.bgm = SIZE_MAX;
        EXPECT_FALSE(RHeapTable::setUp(sizes));
        EXPECT_EQ(RHeapTable::instance(), nullptr);
        EXPECT_TRUE(RHeapTable::setUp(smallSizes()));
    });
}

TEST(RHeapTableTest, IndexesThatNameTheSameHeapServeFromIt) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        RHeap* device = RHeapTable::instance()->heap(1);
        void* viaOne = RHeapTable::allocFrom(1, 1000, 16);
        void* viaThree = RHeapTable::allocFrom(3, 1000, 64);
        EXPECT_TRUE(device->contains(viaOne));
        EXPECT_TRUE(device->contains(viaThree));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(viaThree) % 64, 0u);
        const size_t used = usedBytes(1);
        // The two blocks go back crosswise, each through the number it was not allocated with. The
        // reading before was taken with both blocks live, so usage must drop.
        RHeapTable::freeTo(3, viaOne);
        RHeapTable::freeTo(1, viaThree);
        EXPECT_LT(usedBytes(1), used);
        // Heap 15 has no range to test the address against, so only the alignment is checked.
        void* secret = RHeapTable::allocFrom(15, 100, 32);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(secret) % 32, 0u);
        RHeapTable::freeTo(15, secret);
    });
}

TEST(RHeapTableTest, EngineAllocationsUseHeapZeroWhileTheTableIsUp) {
    if (!kOperatorNewIsTheEngines) {
        GTEST_SKIP() << "operator new is not the engine's in this build";
    }
    runIsolated([] {
        auto before = std::make_unique<std::string>(200, 'b');
        std::vector<int> grownBefore(1000, 1);
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        RHeap* main = RHeapTable::instance()->heap(0);
        EXPECT_FALSE(main->contains(before.get()));
        // The baseline is taken with the table up, so the equality further down covers just the
        // blocks that Main hands out in between, including the buffer that the resize moves there.
        const size_t used = usedBytes(0);
        // 300 characters are too long to be stored inside the string object, so this makes two
        // blocks, the object and its text, and both must lie in Main.
        auto during = std::make_unique<std::string>(300, 'd');
        EXPECT_TRUE(main->contains(during.get()));
        EXPECT_TRUE(main->contains(during->data()));
        // Over-aligned new goes through a separate operator new overload, and its block must be
        // released by the delete that takes the same alignment.
        auto* aligned = new (std::align_val_t(256)) char[10];
        EXPECT_TRUE(main->contains(aligned));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
        ::operator delete[](aligned, std::align_val_t(256));
        // Blocks made before the table go back to the C runtime heap.
        grownBefore.resize(100000, 2);
        before.reset();
        EXPECT_TRUE(main->contains(grownBefore.data()));
        // Assigning an empty vector gives the buffer back, whereas clear() would keep the capacity
        // in Main and break the comparison with the baseline.
        grownBefore = std::vector<int>();
        during.reset();
        EXPECT_EQ(usedBytes(0), used);
        // As a library's static object does, this one outlives the table and
        // is read and destroyed afterwards.
        auto* outlives = new std::string(300, 'o');
        RHeapTable::tearDown();
        auto after = std::make_unique<std::string>(300, 'a');
        EXPECT_EQ(*after, std::string(300, 'a'));
        // The text lies in Main's block, so this read works only if tearDown leaves that memory
        // mapped. The delete that follows must likewise cope with a heap that is no longer
        // attached.
        EXPECT_EQ(*outlives, std::string(300, 'o'));
        delete outlives;
    });
}

TEST(RHeapTableTest, EngineFreesAfterTheShutDownFlagDoNothing) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        void* block = RHeapTable::engineMalloc(5000);
        const size_t used = usedBytes(0);
        RSystem::shutdown();
        ASSERT_TRUE(RSystem::isTerminated());
        // Once the flag is set both entries return without touching the heap. That is why one
        // block can be passed to two frees here, and why usage stays where it was.
        RHeapTable::engineFree(block);
        RHeapTable::freeDefault(block);
        EXPECT_EQ(usedBytes(0), used);
    });
}

// Every library of the process allocates through the replaced operator new,
// and none of them can live with it failing: when Main cannot serve, the C
// runtime heap does, and the block is freed by its address.
TEST(RHeapTableTest, AnExhaustedMainHeapServesOperatorNewFromTheCRuntimeHeap) {
    if (!kOperatorNewIsTheEngines) {
        GTEST_SKIP() << "operator new is not the engine's in this build";
    }
    runIsolated([] {
        RHeapBlockSizes sizes = smallSizes();
        // With 1 MiB in Main, a request of 2 MiB can never fit, while one of 200 KiB fits or not
        // depending on what else is live.
        sizes.main = 1 << 20;
        ASSERT_TRUE(RHeapTable::setUp(sizes));
        RHeap* main = RHeapTable::instance()->heap(0);
        // The replaceable functions themselves: a new-expression whose result
        // is unused may be elided. Larger than Main: served at once.
        auto* big = static_cast<char*>(::operator new[](2 << 20));
        ASSERT_NE(big, nullptr);
        EXPECT_FALSE(main->contains(big));
        // Writing to all 2 MiB shows that the fallback block really has the requested size.
        std::memset(big, 1, 2 << 20);
        ::operator delete[](big);
        // The nothrow form must use the same fallback and not take the null that its contract
        // would allow.
        void* quiet = ::operator new(2 << 20, std::nothrow);
        EXPECT_NE(quiet, nullptr);
        ::operator delete(quiet);
        // Fits Main but finds it full: served after the bounded wait.
        void* hog = main->alloc(900 << 10, 16);
        // At most 124 of Main's 1024 KiB are left beside the 900 KiB block, so 200 KiB cannot fit.
        // Nobody frees the block during the wait, so the request has to end in the C runtime heap.
        ASSERT_NE(hog, nullptr);
        void* late = ::operator new(200 << 10);
        ASSERT_NE(late, nullptr);
        EXPECT_FALSE(main->contains(late));
        ::operator delete(late);
        // The fallback is chosen for each request: as soon as there is room again, Main serves the
        // next allocation.
        main->free(hog);
        auto* small = new char[1000];
        EXPECT_TRUE(main->contains(small));
        delete[] small;
    }, "\"Main\" exhausted, allocating from the C runtime heap");
}

// A free names a heap, but the block goes back to whichever heap holds it.
TEST(RHeapTableTest, AFreeThroughAnotherHeapsNumberReachesTheHeapThatHoldsIt) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        // Three blocks leave through three entries, none of which names the heap under test. Usage
        // must return exactly to its first value, so a block that was dropped or given to the
        // wrong heap would show.
        for (int index : {1, 2, 8}) {
            const size_t before = usedBytes(index);
            void* viaDefault = RHeapTable::allocFrom(index, 5000, 16);
            void* viaDelete = RHeapTable::allocFrom(index, 5000, 16);
            void* viaSecret = RHeapTable::allocFrom(index, 5000, 16);
            RHeapTable::freeDefault(viaDefault);
            RHeapTable::engineFree(viaDelete);
            RHeapTable::freeTo(15, viaSecret);
            EXPECT_EQ(usedBytes(index), before) << index;
        }
    });
}

// After a table came and went, a new one frees fallback blocks again and
// leaves blocks of the old heaps alone (their memory stays reserved).
TEST(RHeapTableTest, ASecondTableFreesFallbackBlocksAndLeavesOldHeapBlocks) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        // This pointer is used after tearDown on purpose, to check that the heap object itself
        // outlives its table.
        RHeap* firstMain = RHeapTable::instance()->heap(0);
        void* old = RHeapTable::allocDefault(3000);
        void* oldDevice = RHeapTable::allocFrom(1, 3000, 16);
        RHeapTable::tearDown();
        EXPECT_TRUE(RHeapTable::wasTornDown());
        // A foreign thread may still hold the heap: it is detached, not gone.
        EXPECT_STREQ(firstMain->name(), "Main");
        EXPECT_FALSE(firstMain->isAttached());
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        EXPECT_FALSE(RHeapTable::wasTornDown());
        EXPECT_TRUE(RHeapTable::instance()->heap(0)->isAttached());
        // Both addresses belong to the first table's memory, which no heap of the second table
        // contains. They must be ignored: the C runtime heap never made them and could not take
        // them back.
        RHeapTable::freeDefault(old);
        RHeapTable::engineFree(oldDevice);
        // These blocks also lie outside the ranges of the new heaps, but unlike the old ones they
        // have to be released for real. Doing it repeatedly gives the C runtime a chance to hand
        // out the same addresses again.
        for (int i = 0; i < 3; ++i) {
            RHeapTable::freeTo(15, RHeapTable::allocFrom(15, 100, 32));
            RHeapTable::freeDefault(RHeapTable::fallbackAlloc(100, 16));
        }
        const size_t used = usedBytes(0);
        RHeapTable::freeDefault(RHeapTable::allocDefault(100));
        EXPECT_EQ(usedBytes(0), used);
    });
}

// Foreign threads (drivers, the sound library) allocate through operator new,
// that is engineMalloc, while the main routine builds and removes the table.
TEST(RHeapTableTest, OtherThreadsAllocateWhileTheTableComesAndGoes) {
    runIsolated([] {
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        // The threads start before the first setUp, so a block can be made without a table and
        // freed with one, or the other way round.
        for (int t = 0; t < 3; ++t) {
            threads.emplace_back([&stop] {
                while (!stop.load()) {
                    void* block = RHeapTable::engineMalloc(200);
                    // There is no null check: a failed allocation would crash the child process
                    // and so fail the test.
                    std::memset(block, 7, 200);
                    RHeapTable::engineFree(block);
                    void* device = RHeapTable::allocFrom(1, 300, 16);
                    RHeapTable::freeTo(1, device);
                }
            });
        }
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            RHeapTable::tearDown();
        }
        stop.store(true);
        for (std::thread& thread : threads) {
            thread.join();
        }
    });
}

// Every caller of a heap by number (memory blocks, pool chunks) meets the
// tear-down between taking a heap from the table and calling it: it gets a
// block from the C runtime heap then, never null and never the heap's
// out-of-memory report.
TEST(RHeapTableTest, AllocationsRacingTheTearDownNeverFail) {
    runIsolated([] {
        constexpr int kThreads = 16;
        constexpr int kRounds = 12;
        // Each thread keeps up to 48 blocks alive, so many of them are still held when the table
        // goes away. The six indexes divide 48 evenly, which gives each index 8 slots per thread.
        // Script then holds at most 16 * 8 * 4015 = 513920 bytes of its 1 MiB, so an out-of-memory
        // report cannot come from a heap that is really full.
        constexpr size_t kWindow = 48;
        constexpr int kIndexes[] = {RHeapTable::kMain, RHeapTable::kDevice, RHeapTable::kBgm,
                                    RHeapTable::kDeviceAlias, RHeapTable::kScript, RHeapTable::kSecret};
        struct Live {
            uint8_t* block = nullptr;
            size_t size = 0;
            int index = 0;
            uint8_t pattern = 0;
        };
        // The death test reads the child's stderr itself: the heaps' reports
        // go to a file of their own here.
        const std::string reportPath = testing::TempDir() + "heap-table-race-stderr.txt";
        ASSERT_NE(std::freopen(reportPath.c_str(), "w", stderr), nullptr);
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        std::atomic<bool> stop{false};
        // The threads only count what goes wrong; the counters are checked after the joins.
        std::atomic<int> nulls{0};
        std::atomic<int> damaged{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                std::vector<Live> window(kWindow);
                uint32_t step = uint32_t(t) * 7919u;
                // Checks the whole pattern before freeing, so a block that was handed out twice or
                // overwritten counts as damaged, once per block. The free uses the recorded index
                // even if the block came from the fallback or from an earlier table.
                const auto release = [&](Live& live) {
                    if (!live.block) {
                        return;
                    }
                    for (size_t i = 0; i < live.size; ++i) {
                        if (live.block[i] != live.pattern) {
                            damaged.fetch_add(1);
                            break;
                        }
                    }
                    RHeapTable::freeTo(live.index, live.block);
                    live.block = nullptr;
                };
                while (!stop.load(std::memory_order_relaxed)) {
                    Live& live = window[step % kWindow];
                    release(live);
                    // The product wraps at 32 bits and its top 12 bits pick the size, which gives
                    // 16 to 4015 bytes. Step 1 yields 2531 and so a size of 2547.
                    live.size = 16 + (step * 2654435761u >> 20) % 4000;
                    live.index = kIndexes[step % std::size(kIndexes)];
                    // Thread t uses the values t * 16 + 1 to t * 16 + 13, for example 49 to 61 for
                    // thread 3. The ranges of two threads never overlap, and the largest value,
                    // 253, still fits in a byte.
                    live.pattern = uint8_t(t * 16 + step % 13 + 1);
                    live.block = static_cast<uint8_t*>(RHeapTable::allocFrom(live.index, live.size, 16));
                    if (!live.block) {
                        nulls.fetch_add(1);
                    } else {
                        std::memset(live.block, live.pattern, live.size);
                    }
                    ++step;
                }
                for (Live& live : window) {
                    release(live);
                }
            });
        }
        // Each round has 150 ms with a table and 20 ms without. It ends with setUp, so the threads
        // stop and release their windows while a table is up.
        for (int round = 0; round < kRounds; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            RHeapTable::tearDown();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        }
        stop.store(true);
        for (std::thread& thread : threads) {
            thread.join();
        }
        RHeapTable::tearDown();
        // Flushing first brings reports that are still buffered into the file before it is read
        // back.
        std::fflush(stderr);
        std::ifstream report(reportPath);
        const std::string errors((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
        EXPECT_EQ(nulls.load(), 0);
        EXPECT_EQ(damaged.load(), 0);
        // A heap that took a request after being detached would report this text, even if the
        // caller then got a fallback block and saw no null.
        EXPECT_EQ(errors.find("out of memory"), std::string::npos) << errors;
    });
}

TEST(RHeapTableTest, EntriesWithoutATableAreFallbackBlocks) {
    runIsolated([] {
        // Without a table the heap number selects nothing, but the alignment must still be
        // honoured by the fallback.
        for (size_t align : {4u, 16u, 64u}) {
            auto* block = static_cast<uint8_t*>(RHeapTable::allocFrom(2, 3000, align));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % align, 0u);
            std::memset(block, 3, 3000);
            RHeapTable::freeTo(2, block);
        }
        // These two are made before the table exists and freed after it is up, once through the
        // default entry and once by number.
        void* early = RHeapTable::allocDefault(100);
        void* earlyBgm = RHeapTable::allocFrom(2, 100, 16);
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        // Outside every heap's block: released as the fallback blocks they are.
        RHeapTable::freeDefault(early);
        RHeapTable::freeTo(2, earlyBgm);
        void* fallback = RHeapTable::fallbackAlloc(10, 16);
        RHeapTable::fallbackFree(fallback);
    });
}

}  // namespace
