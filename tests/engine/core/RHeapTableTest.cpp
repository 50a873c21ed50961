#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/RFixedSizeHeap.h"
#include "engine/core/RHeapTable.h"
#include "engine/core/RSystem.h"
#include "tests/engine/core/RunIsolated.h"

namespace {

RHeapBlockSizes smallSizes() {
    RHeapBlockSizes sizes;
    sizes.main = 8 << 20;
    sizes.device = 4 << 20;
    sizes.bgm = 2 << 20;
    sizes.script = 1 << 20;
    return sizes;
}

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
        EXPECT_FALSE(RHeapTable::setUp(smallSizes()));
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
        for (int empty : {-1, 4, 5, 6, 7, 9, 14, 16}) {
            EXPECT_EQ(table->heap(empty), nullptr) << empty;
        }
        RHeapTable::tearDown();
        EXPECT_EQ(RHeapTable::instance(), nullptr);
        EXPECT_TRUE(RHeapTable::wasTornDown());
    });
}

TEST(RHeapTableTest, ARefusedBlockLeavesNoTable) {
    runIsolated([] {
        RHeapBlockSizes sizes = smallSizes();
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
        RHeapTable::freeTo(3, viaOne);
        RHeapTable::freeTo(1, viaThree);
        EXPECT_LT(usedBytes(1), used);
        void* secret = RHeapTable::allocFrom(15, 100, 32);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(secret) % 32, 0u);
        RHeapTable::freeTo(15, secret);
    });
}

TEST(RHeapTableTest, EngineAllocationsUseHeapZeroWhileTheTableIsUp) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        auto before = std::make_unique<std::string>(200, 'b');
        std::vector<int> grownBefore(1000, 1);
        ASSERT_TRUE(RHeapTable::setUp(smallSizes()));
        RHeap* main = RHeapTable::instance()->heap(0);
        EXPECT_FALSE(main->contains(before.get()));
        const size_t used = usedBytes(0);
        auto during = std::make_unique<std::string>(300, 'd');
        EXPECT_TRUE(main->contains(during.get()));
        EXPECT_TRUE(main->contains(during->data()));
        auto* aligned = new (std::align_val_t(256)) char[10];
        EXPECT_TRUE(main->contains(aligned));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
        ::operator delete[](aligned, std::align_val_t(256));
        // Blocks made before the table go back to the C runtime heap.
        grownBefore.resize(100000, 2);
        before.reset();
        EXPECT_TRUE(main->contains(grownBefore.data()));
        grownBefore = std::vector<int>();
        during.reset();
        EXPECT_EQ(usedBytes(0), used);
        // As a library's static object does, this one outlives the table and
        // is read and destroyed afterwards.
        auto* outlives = new std::string(300, 'o');
        RHeapTable::tearDown();
        auto after = std::make_unique<std::string>(300, 'a');
        EXPECT_EQ(*after, std::string(300, 'a'));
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
        RHeapTable::engineFree(block);
        RHeapTable::freeDefault(block);
        EXPECT_EQ(usedBytes(0), used);
    });
}

TEST(RHeapTableTest, AnExhaustedMainHeapMakesOperatorNewFail) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        RHeapBlockSizes sizes = smallSizes();
        sizes.main = 1 << 20;
        ASSERT_TRUE(RHeapTable::setUp(sizes));
        // The replaceable functions themselves: a new-expression whose result
        // is unused may be elided.
        EXPECT_THROW(static_cast<void>(::operator new[](2 << 20)), std::bad_alloc);
        EXPECT_EQ(::operator new(2 << 20, std::nothrow), nullptr);
        auto* small = new char[1000];
        EXPECT_TRUE(RHeapTable::instance()->heap(0)->contains(small));
        delete[] small;
    }, "\"Main\": out of memory");
}

TEST(RHeapTableTest, EntriesWithoutATableAreFallbackBlocks) {
    runIsolated([] {
        for (size_t align : {4u, 16u, 64u}) {
            auto* block = static_cast<uint8_t*>(RHeapTable::allocFrom(2, 3000, align));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % align, 0u);
            std::memset(block, 3, 3000);
            RHeapTable::freeTo(2, block);
        }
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
