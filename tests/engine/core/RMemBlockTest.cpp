/*
 * Covers heap blocks that own their bytes, slices from makeRef that point into a parent and keep
 * it alive, and unsafe blocks that wrap the caller's bytes. Blocks are held through rs_ptr, so the
 * order of resets decides when a parent goes away. The last two cases go through runIsolated
 * because they set up process-wide state: the static block pool or the heap table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/RHeap.h"
#include "engine/core/RHeapTable.h"
#include "engine/core/RMemBlock.h"
#include "engine/core/RWeakPtr.h"
#include "tests/engine/core/RunIsolated.h"

namespace {

// Byte i holds i modulo 256, so in these 100-byte blocks each value tells which parent offset a
// slice is reading.
rs_ptr<RMemBlock> filledBlock(int32_t size) {
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, size, 16);
    for (int32_t i = 0; i < size; ++i) {
        block->data()[i] = uint8_t(i);
    }
    return block;
}

TEST(RMemBlockTest, HeapBlocksOwnTheirBytesAndNameTheirHeap) {
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(2, 100, 64);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block->data()) % 64, 0u);
    EXPECT_TRUE(block->isHeapBlock());
    EXPECT_EQ(block->heapIndex(), 2);
    EXPECT_TRUE(block->ownsData());
    std::memset(block->data(), 1, 100);
    EXPECT_FALSE(RMemBlock_heap::create(0, -1, 16));
}

TEST(RMemBlockTest, AnEmptyHeapBlockHasAValidDataPointer) {
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, 0, 4);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 0);
    ASSERT_NE(block->data(), nullptr);
    // This write needs at least one byte behind a block whose size is 0.
    block->data()[0] = 1;
}

TEST(RMemBlockTest, SlicesCoverTheirRangeAndAnswerForTheirParent) {
    rs_ptr<RMemBlock> parent = filledBlock(100);
    // A length of -1 means up to the parent's end: offset 10 of 100 gives 90 bytes. An offset
    // equal to the size is still valid and gives an empty slice.
    const struct {
        int32_t offset;
        int32_t length;
        int32_t size;
    } slices[] = {{10, -1, 90}, {0, 100, 100}, {0, -1, 100}, {99, 1, 1}, {100, -1, 0}, {100, 0, 0}, {40, 20, 20}};
    for (const auto& s : slices) {
        rs_ptr<RMemBlock> slice = parent->makeRef(s.offset, s.length);
        ASSERT_TRUE(slice) << s.offset << " " << s.length;
        EXPECT_EQ(slice->size(), s.size);
        EXPECT_EQ(slice->data(), parent->data() + s.offset);
        EXPECT_TRUE(slice->isHeapBlock());
        EXPECT_EQ(slice->heapIndex(), parent->heapIndex());
        EXPECT_TRUE(slice->ownsData());
    }
}

TEST(RMemBlockTest, ASliceOutsideItsParentIsNull) {
    rs_ptr<RMemBlock> parent = filledBlock(100);
    // {90, 11} ends at 101, one byte too far. {1, INT32_MAX} would overflow a 32-bit sum of offset
    // and length, so the range must be checked without relying on that sum. Of the negative
    // lengths, -1 has a meaning but -2 is refused.
    const struct {
        int32_t offset;
        int32_t length;
    } outside[] = {{-1, 10}, {101, -1}, {101, 0}, {0, 101}, {90, 11}, {50, -2}, {1, INT32_MAX}, {INT32_MAX, 1}};
    for (const auto& s : outside) {
        EXPECT_FALSE(parent->makeRef(s.offset, s.length)) << s.offset << " " << s.length;
    }
}

TEST(RMemBlockTest, ASliceKeepsItsParentAlive) {
    rs_ptr<RMemBlock> parent = filledBlock(100);
    RWeakPtr<RMemBlock> watch(parent);
    rs_ptr<RMemBlock> slice = parent->makeRef(10, 20);
    // Starts at 10 + 5 = 15 in the parent and has 20 - 5 = 15 bytes, so its byte i holds 15 + i.
    rs_ptr<RMemBlock> sliceOfSlice = slice->makeRef(5, -1);
    parent.reset();
    slice.reset();
    ASSERT_TRUE(watch.lock());
    EXPECT_EQ(sliceOfSlice->size(), 15);
    for (int32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(sliceOfSlice->data()[i], uint8_t(15 + i));
    }
    sliceOfSlice.reset();
    EXPECT_FALSE(watch.lock());
}

TEST(RMemBlockTest, AnUnsafeBlockNeverFreesItsBytes) {
    std::vector<uint8_t> bytes(64, 0xAB);
    {
        rs_ptr<RMemBlock> block(new RMemBlock_unsafe(bytes.data(), 64));
        EXPECT_FALSE(block->isHeapBlock());
        EXPECT_EQ(block->heapIndex(), -1);
        EXPECT_FALSE(block->ownsData());
        rs_ptr<RMemBlock> slice = block->makeRef(8, 8);
        EXPECT_FALSE(slice->isHeapBlock());
        EXPECT_EQ(slice->heapIndex(), -1);
    }
    // Still ours: writing and reading them is sound.
    bytes[0] = 1;
    EXPECT_EQ(bytes[63], 0xAB);
    static const uint8_t image[4] = {1, 2, 3, 4};
    // The wrapped array is const, so this block may only be read.
    rs_ptr<RMemBlock> readOnly(new RMemBlock_unsafe(image, 4));
    EXPECT_EQ(readOnly->data()[3], 4);
}

TEST(RMemBlockTest, EveryKindFitsThePoolBlock) {
    runIsolated([] {
        // With two blocks per chunk, three objects need a second chunk. A kind larger than
        // kPoolBlockSize would come from the default heap instead, and the count would stay at 1.
        ASSERT_TRUE(RMemBlock::s_pool.init("RMemBlock", 1, RMemBlock::kPoolBlockSize, 2));
        std::vector<rs_ptr<RMemBlock>> blocks;
        blocks.push_back(RMemBlock_heap::create(0, 10, 16));
        blocks.push_back(blocks.back()->makeRef(1, 2));
        blocks.emplace_back(new RMemBlock_unsafe("abc", 3));
        EXPECT_EQ(RMemBlock::s_pool.chunkCount(), 2);
        blocks.clear();
        RMemBlock::s_pool.freeAll();
    });
}

TEST(RMemBlockTest, HeapBlocksLieInTheirHeap) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        rs_ptr<RMemBlock> early = RMemBlock_heap::create(1, 1000, 16);
        RHeapBlockSizes sizes;
        sizes.main = sizes.device = sizes.bgm = sizes.script = 2 << 20;
        ASSERT_TRUE(RHeapTable::setUp(sizes));
        // Created with index 3, yet its bytes are expected inside heap(1) of the table.
        rs_ptr<RMemBlock> device = RMemBlock_heap::create(3, 1000, 16);
        EXPECT_TRUE(RHeapTable::instance()->heap(1)->contains(device->data()));
        EXPECT_FALSE(RHeapTable::instance()->heap(1)->contains(early->data()));
        // Made before the table: its bytes are a fallback block, freed as one.
        early.reset();
        device.reset();
    });
}

}  // namespace
