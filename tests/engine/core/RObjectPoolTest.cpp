#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RBlockAllocator.h"
#include "engine/core/RHeapTable.h"
#include "engine/core/RHeap.h"
#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/Task_async.h"
#include "engine/core/rs_ptr.h"
#include "tests/engine/core/RunIsolated.h"

namespace {

// A pooled class, allocated as every pooled engine class is.
class Pooled : public RObject {
public:
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static RObjectPool s_pool;
    char payload[40] = {};
};
constinit RObjectPool Pooled::s_pool;

// Each case leaves the class's pool as it found it.
class RObjectPoolTest : public ::testing::Test {
protected:
    void TearDown() override { Pooled::s_pool.freeAll(); }
};

TEST_F(RObjectPoolTest, KeepsAtMost31CharactersOfItsName) {
    RObjectPool pool;
    ASSERT_TRUE(pool.init("0123456789012345678901234567890123456789", 1, 8, 4));
    EXPECT_STREQ(pool.name(), "0123456789012345678901234567890");
    EXPECT_TRUE(pool.isInitialised());
    EXPECT_EQ(pool.blockSize(), 8);
    EXPECT_EQ(pool.blocksPerChunk(), 4);
}

TEST_F(RObjectPoolTest, BlocksOfAChunkLieOneStrideApartAndAligned) {
    RObjectPool pool;
    ASSERT_TRUE(pool.init("Six", 1, 6, 8));
    EXPECT_EQ(pool.stride(), RObjectPool::kHeaderSize + RObjectPool::kAlignment);
    std::vector<uintptr_t> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(reinterpret_cast<uintptr_t>(pool.alloc()));
        EXPECT_EQ(blocks.back() % RObjectPool::kAlignment, 0u);
    }
    if (QX_ENGINE_HEAPS) {
        for (size_t i = 1; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i] - blocks[i - 1], pool.stride());
        }
    }
    for (uintptr_t block : blocks) {
        pool.releaseBlock(reinterpret_cast<void*>(block));
    }
}

TEST_F(RObjectPoolTest, GrowsByAChunkWhenItRunsEmpty) {
    ASSERT_TRUE(Pooled::s_pool.init("RWorldNode", 1, sizeof(Pooled), 4));
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 1);
    std::vector<rs_ptr<Pooled>> objects;
    for (int i = 0; i < 4; ++i) {
        objects.emplace_back(new Pooled);
    }
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 1);
    objects.emplace_back(new Pooled);
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 2);
    std::set<Pooled*> distinct;
    for (const rs_ptr<Pooled>& object : objects) {
        distinct.insert(object.get());
    }
    EXPECT_EQ(distinct.size(), objects.size());
    // Released blocks are reused before the pool grows again.
    objects.clear();
    for (int i = 0; i < 8; ++i) {
        objects.emplace_back(new Pooled);
    }
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 2);
    objects.clear();
}

TEST_F(RObjectPoolTest, ANoGrowthPoolRefusesPastItsFirstChunk) {
    ASSERT_TRUE(Pooled::s_pool.init("RParticleEmitterNode", RObjectPool::kModeNoGrowth, sizeof(Pooled), 512));
    std::vector<Pooled*> objects;
    for (int i = 0; i < 512; ++i) {
        objects.push_back(new Pooled);
        ASSERT_NE(objects.back(), nullptr);
    }
    EXPECT_EQ(new Pooled, nullptr);
    EXPECT_EQ(Pooled::s_pool.alloc(), nullptr);
    delete objects.back();
    objects.back() = new Pooled;
    EXPECT_NE(objects.back(), nullptr);
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 1);
    for (Pooled* object : objects) {
        delete object;
    }
}

TEST_F(RObjectPoolTest, AfterFreeAllTheClassTakesTheDefaultHeapAgain) {
    ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 16));
    delete new Pooled;
    Pooled::s_pool.freeAll();
    EXPECT_FALSE(Pooled::s_pool.isInitialised());
    EXPECT_TRUE(Pooled::s_pool.isReleased());
    EXPECT_EQ(Pooled::s_pool.blockSize(), 0);
    EXPECT_EQ(Pooled::s_pool.alloc(), nullptr);
    rs_ptr<Pooled> object(new Pooled);
    ASSERT_TRUE(object);
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 0);
    object.reset();
    // A new init starts afresh.
    ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 16));
    EXPECT_FALSE(Pooled::s_pool.isReleased());
}

TEST_F(RObjectPoolTest, ABlockMadeBeforeInitGoesBackToTheDefaultHeap) {
    Pooled* early = new Pooled;
    ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 2));
    delete early;
    // Had the early block joined the free list, three objects would fit in
    // the first chunk.
    std::vector<rs_ptr<Pooled>> objects;
    for (int i = 0; i < 3; ++i) {
        objects.emplace_back(new Pooled);
    }
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 2);
}

TEST_F(RObjectPoolTest, ObjectsLargerThanTheBlockComeFromTheDefaultHeap) {
    ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, 8, 2));
    std::vector<rs_ptr<Pooled>> objects;
    for (int i = 0; i < 5; ++i) {
        objects.emplace_back(new Pooled);
    }
    EXPECT_EQ(Pooled::s_pool.chunkCount(), 1);
}

TEST_F(RObjectPoolTest, ServesManyThreadsAtOnce) {
    ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 64));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            std::vector<rs_ptr<Pooled>> mine;
            for (int i = 0; i < 20000; ++i) {
                mine.emplace_back(new Pooled);
                mine.back()->payload[0] = char(t);
                if (mine.size() > 100) {
                    for (const rs_ptr<Pooled>& object : mine) {
                        ASSERT_EQ(object->payload[0], char(t));
                    }
                    mine.clear();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

TEST_F(RObjectPoolTest, ChunksComeFromTheMainHeap) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([] {
        RHeapBlockSizes sizes;
        sizes.main = sizes.device = sizes.bgm = sizes.script = 2 << 20;
        ASSERT_TRUE(RHeapTable::setUp(sizes));
        ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 4));
        void* block = Pooled::s_pool.alloc();
        EXPECT_TRUE(RHeapTable::instance()->heap(0)->contains(block));
        Pooled::s_pool.releaseBlock(block);
    });
}

// A block still in use when its pool is torn down or started over can still
// be released: its chunk stays, so the header in front of it is intact.
TEST_F(RObjectPoolTest, ABlockThatOutlivesFreeAllOrASecondInitCanBeReleased) {
    runIsolated([] {
        RHeapBlockSizes sizes;
        sizes.main = sizes.device = sizes.bgm = sizes.script = 2 << 20;
        ASSERT_TRUE(RHeapTable::setUp(sizes));
        ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 4));
        Pooled* survivor = new Pooled;
        Pooled::s_pool.freeAll();
        // Whatever reuses the memory of freed chunks must not be touched.
        std::vector<std::string> others(64, std::string(200, 'x'));
        delete survivor;
        ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 4));
        Pooled* fromFirst = new Pooled;
        ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 4));
        delete fromFirst;
        // The new generation serves as a fresh pool: the old block did not
        // join its free list.
        std::vector<rs_ptr<Pooled>> objects;
        for (int i = 0; i < 5; ++i) {
            objects.emplace_back(new Pooled);
        }
        EXPECT_EQ(Pooled::s_pool.chunkCount(), 2);
        for (const std::string& other : others) {
            EXPECT_EQ(other, std::string(200, 'x'));
        }
    });
}

// Fills Main until no request of 32 bytes or more fits (the top area keeps
// one minimum chunk, a 32-byte request takes a 48-byte chunk), without a
// request that fails: that would wait, running this thread's tasks.
std::vector<void*> exhaustMain() {
    RHeap* main = RHeapTable::instance()->heap(0);
    std::vector<void*> held;
    held.reserve(1024);
    RHeapStats stats;
    main->getStats(stats);
    held.push_back(main->alloc(stats.freeBytes - 8192, 16));
    for (;;) {
        main->getStats(stats);
        if (stats.freeBytes < 2 * RBlockAllocator::kMinChunk + 16) {
            break;
        }
        held.push_back(main->alloc(1, 16));
    }
    return held;
}

// The wait of an exhausted heap runs the caller's tasks; those, and threads
// they wait for, may need the reference-count lock or the pool's lock, so
// neither is held while a weak record or a chunk is allocated. Each case
// exhausts a fresh Main, with 4 objects of a 4-block chunk in use.
template <typename Body>
void withExhaustedMain(Body body) {
    if (!QX_ENGINE_HEAPS) {
        GTEST_SKIP() << "engine heaps routed to malloc";
    }
    runIsolated([body] {
        RHeapBlockSizes sizes;
        sizes.main = sizes.device = sizes.bgm = sizes.script = 2 << 20;
        ASSERT_TRUE(RHeapTable::setUp(sizes));
        RTaskQueue queue(RSystem::currentThreadId(), u"pool test");
        ASSERT_TRUE(Pooled::s_pool.init("Pooled", 1, sizeof(Pooled), 4));
        std::vector<rs_ptr<Pooled>> objects;
        objects.reserve(8);
        for (int i = 0; i < 4; ++i) {
            objects.emplace_back(new Pooled);
        }
        body(objects);
    });
}

// Frees the blocks that exhaust Main, from a task of this thread; posted
// before Main is exhausted, so that the post itself does not wait.
void postFreeing(std::vector<void*>& held, std::function<void()> before) {
    RHeap* main = RHeapTable::instance()->heap(0);
    qx::_impl::Task_async::post(
        [&held, main, before] {
            before();
            for (void* block : held) {
                main->free(block);
            }
        },
        RSystem::currentThreadId());
}

TEST_F(RObjectPoolTest, AWeakRecordIsNotAllocatedUnderTheCountLock) {
    withExhaustedMain([](std::vector<rs_ptr<Pooled>>& objects) {
        bool countLockHeld = true;
        std::vector<void*> held;
        postFreeing(held, [&] { countLockHeld = RObject::s_refCountLock.isHeldByCaller(); });
        held = exhaustMain();
        RWeakPtr<Pooled> weak(objects[0]);
        EXPECT_FALSE(countLockHeld);
        EXPECT_EQ(weak.lock().get(), objects[0].get());
    });
}

TEST_F(RObjectPoolTest, AChunkIsNotAllocatedUnderThePoolLock) {
    withExhaustedMain([](std::vector<rs_ptr<Pooled>>& objects) {
        std::atomic<bool> go{false};
        std::atomic<bool> poolAnswered{false};
        std::thread prober([&] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            static_cast<void>(Pooled::s_pool.chunkCount());
            poolAnswered.store(true);
        });
        bool poolLockFree = false;
        std::vector<void*> held;
        postFreeing(held, [&] {
            go.store(true);
            for (int i = 0; i < 500 && !poolAnswered.load(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            poolLockFree = poolAnswered.load();
        });
        held = exhaustMain();
        objects.emplace_back(new Pooled);
        // Frees the prober should the chunk not have waited at all.
        go.store(true);
        prober.join();
        EXPECT_TRUE(poolLockFree);
        EXPECT_EQ(Pooled::s_pool.chunkCount(), 2);
    });
}

}  // namespace
