#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "engine/core/RBlockAllocator.h"

namespace {

bool allBytesAre(const void* block, size_t from, size_t to, uint8_t value) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    return std::all_of(bytes + from, bytes + to, [value](uint8_t b) { return b == value; });
}

// One allocator over a buffer owned by the test.
class RBlockAllocatorTest : public ::testing::Test {
protected:
    void make(size_t capacity) {
        m_buffer.assign(capacity, 0);
        m_allocator = RBlockAllocator::create(m_buffer.data(), m_buffer.size());
        ASSERT_NE(m_allocator, nullptr);
    }

    std::vector<uint8_t> m_buffer;
    RBlockAllocator* m_allocator = nullptr;
};

TEST_F(RBlockAllocatorTest, RefusesBlocksTooSmallForItsState) {
    std::vector<uint8_t> buffer(RBlockAllocator::minimumCapacity() - 1);
    EXPECT_EQ(RBlockAllocator::create(buffer.data(), buffer.size()), nullptr);
    EXPECT_EQ(RBlockAllocator::create(nullptr, 1 << 20), nullptr);
}

TEST_F(RBlockAllocatorTest, ASmallBlockServesARequestFilledWithCC) {
    make(RBlockAllocator::minimumCapacity() + 1024);
    void* block = m_allocator->alloc(16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allBytesAre(block, 0, 16, RBlockAllocator::kAllocFill));
    EXPECT_GE(RBlockAllocator::usableSize(block), 16u);
}

TEST_F(RBlockAllocatorTest, AlignsPlainAndAlignedRequests) {
    make(1 << 20);
    struct Case {
        size_t align;
        size_t expected;
    };
    const Case cases[] = {{0, 16}, {4, 16}, {8, 16}, {16, 16}, {24, 32}, {32, 32}, {100, 128}, {4096, 4096}};
    for (const Case& c : cases) {
        for (size_t size : {1u, 16u, 300u, 5000u}) {
            void* block = c.align ? m_allocator->allocAligned(c.align, size) : m_allocator->alloc(size);
            ASSERT_NE(block, nullptr) << c.align << " " << size;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.expected, 0u) << c.align << " " << size;
            EXPECT_GE(RBlockAllocator::usableSize(block), size);
            EXPECT_TRUE(allBytesAre(block, 0, size, RBlockAllocator::kAllocFill));
        }
    }
}

TEST_F(RBlockAllocatorTest, FillsFreedBlocksBehindTheirLinkWords) {
    make(1 << 16);
    for (size_t size : {64u, 1000u}) {
        void* before = m_allocator->alloc(32);
        auto* block = static_cast<uint8_t*>(m_allocator->alloc(size));
        void* after = m_allocator->alloc(32);
        const size_t usable = RBlockAllocator::usableSize(block);
        std::memset(block, 0x11, size);
        m_allocator->free(block);
        // The neighbours are in use, so the chunk stays as it is; its last
        // word keeps its size for the merge.
        EXPECT_TRUE(allBytesAre(block, RBlockAllocator::kFreeFillOffset, usable - 8, RBlockAllocator::kFreeFill))
            << size;
        EXPECT_TRUE(allBytesAre(before, 0, 32, RBlockAllocator::kAllocFill));
        EXPECT_TRUE(allBytesAre(after, 0, 32, RBlockAllocator::kAllocFill));
    }
}

TEST_F(RBlockAllocatorTest, AccountsEveryByteAsFreeOrUsed) {
    make(1 << 20);
    const RBlockAllocator::Stats empty = m_allocator->stats();
    EXPECT_EQ(empty.free + empty.used, empty.total);
    EXPECT_LT(empty.used, 64u);
    std::vector<void*> blocks;
    size_t requested = 0;
    for (size_t size = 1; size < 20000; size = size * 3 + 1) {
        blocks.push_back(m_allocator->alloc(size));
        requested += size;
    }
    const RBlockAllocator::Stats busy = m_allocator->stats();
    EXPECT_EQ(busy.total, empty.total);
    EXPECT_EQ(busy.free + busy.used, busy.total);
    EXPECT_GE(busy.used - empty.used, requested);
    for (size_t i = 0; i < blocks.size(); i += 2) {
        m_allocator->free(blocks[i]);
    }
    const RBlockAllocator::Stats half = m_allocator->stats();
    EXPECT_EQ(half.free + half.used, half.total);
    EXPECT_LT(half.used, busy.used);
    for (size_t i = 1; i < blocks.size(); i += 2) {
        m_allocator->free(blocks[i]);
    }
    // Every chunk merged back into the top area.
    EXPECT_EQ(m_allocator->stats().used, empty.used);
}

TEST_F(RBlockAllocatorTest, ARequestLargerThanTheFreeSpaceFails) {
    make(64 * 1024);
    EXPECT_EQ(m_allocator->alloc(64 * 1024), nullptr);
    EXPECT_EQ(m_allocator->allocAligned(64, 64 * 1024), nullptr);
    EXPECT_EQ(m_allocator->alloc(SIZE_MAX), nullptr);
    // Larger than any chunk the allocator can ever hold, yet a valid request.
    EXPECT_EQ(m_allocator->alloc(size_t(1) << 50), nullptr);
    EXPECT_EQ(m_allocator->allocAligned(SIZE_MAX / 2, 16), nullptr);
    void* big = m_allocator->alloc(40 * 1024);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(m_allocator->alloc(30 * 1024), nullptr);
    m_allocator->free(big);
    EXPECT_NE(m_allocator->alloc(60 * 1024), nullptr);
}

// Freed small chunks wait unmerged for a request of their size; a request
// that only their merged space can meet still gets it.
TEST_F(RBlockAllocatorTest, FreedSmallChunksMergeWhenALargeRequestNeedsThem) {
    make(64 * 1024);
    std::vector<void*> blocks;
    for (size_t size = 24; void* block = m_allocator->alloc(size); size = size % 4000 + 40) {
        blocks.push_back(block);
    }
    ASSERT_GT(blocks.size(), 10u);
    EXPECT_EQ(m_allocator->alloc(40 * 1024), nullptr);
    for (void* block : blocks) {
        m_allocator->free(block);
    }
    void* big = m_allocator->alloc(60 * 1024);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(allBytesAre(big, 0, 60 * 1024, RBlockAllocator::kAllocFill));
    m_allocator->free(big);
}

TEST_F(RBlockAllocatorTest, ReusesFreedChunksOfEverySize) {
    make(1 << 20);
    for (size_t size : {24u, 200u, 256u, 3000u, 70000u}) {
        void* guard = m_allocator->alloc(16);
        void* block = m_allocator->alloc(size);
        void* fence = m_allocator->alloc(16);
        m_allocator->free(block);
        EXPECT_EQ(m_allocator->alloc(size), block) << size;
        m_allocator->free(guard);
        m_allocator->free(fence);
    }
}

// Random traffic checked against a model: blocks never overlap and keep
// their contents, and a full release gives the whole block back.
TEST_F(RBlockAllocatorTest, RandomTrafficKeepsBlocksApartAndIntact) {
    make(4 << 20);
    const size_t emptyUsed = m_allocator->stats().used;
    std::mt19937 random(1234);
    std::map<uintptr_t, std::pair<size_t, uint8_t>> live;
    auto check = [&](uintptr_t address) {
        const auto& [size, tag] = live[address];
        ASSERT_TRUE(allBytesAre(reinterpret_cast<void*>(address), 0, size, tag));
    };
    for (int step = 0; step < 20000; ++step) {
        if (live.empty() || random() % 3 != 0) {
            const size_t size = random() % 4 == 0 ? random() % 20000 : random() % 300;
            const size_t align = random() % 5 == 0 ? size_t(16) << (random() % 6) : 0;
            void* block = align ? m_allocator->allocAligned(align, size) : m_allocator->alloc(size);
            if (!block) {
                continue;
            }
            const uintptr_t address = reinterpret_cast<uintptr_t>(block);
            auto next = live.lower_bound(address);
            if (next != live.end()) {
                ASSERT_LE(address + size, next->first);
            }
            if (next != live.begin()) {
                auto previous = std::prev(next);
                ASSERT_LE(previous->first + previous->second.first, address);
            }
            const auto tag = uint8_t(step);
            std::memset(block, tag, size);
            live[address] = {size, tag};
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            check(it->first);
            m_allocator->free(reinterpret_cast<void*>(it->first));
            live.erase(it);
        }
    }
    for (const auto& entry : live) {
        check(entry.first);
        m_allocator->free(reinterpret_cast<void*>(entry.first));
    }
    EXPECT_EQ(m_allocator->stats().used, emptyUsed);
}

using RBlockAllocatorDeathTest = RBlockAllocatorTest;

TEST_F(RBlockAllocatorDeathTest, AFreeOfABlockNotInUseAborts) {
    make(1 << 16);
    void* block = m_allocator->alloc(100);
    m_allocator->alloc(100);
    m_allocator->free(block);
    EXPECT_DEATH(m_allocator->free(block), "not in use");
    int outside = 0;
    EXPECT_DEATH(m_allocator->free(&outside), "outside the heap");
}

}  // namespace
