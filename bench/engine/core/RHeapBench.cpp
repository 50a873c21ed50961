// Allocation and release through the engine heaps and an object pool
// against glibc malloc (with the heap's fills for the heap case), on one and
// eight threads. Each thread keeps a small window of live blocks so that
// frees are not all of the newest block.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bench/engine/core/ParallelRunner.h"
#include "engine/core/RHeapTable.h"
#include "engine/core/RObjectPool.h"

namespace {

constexpr int kOpsPerThread = 4096;
constexpr int kWindow = 32;
constexpr size_t kSizes[] = {16, 256, 4096, 65536};

// The engine's heaps as the program has them (with the engine heaps off
// they stand aside and the engine entries are malloc).
void ensureHeaps() {
    static const bool up = RHeapTable::setUp();
    (void)up;
}

template <typename Alloc, typename Free>
void churn(size_t size, Alloc alloc, Free release) {
    void* window[kWindow] = {};
    for (int i = 0; i < kOpsPerThread; ++i) {
        void*& slot = window[i % kWindow];
        release(slot);
        slot = alloc(size);
        benchmark::DoNotOptimize(slot);
    }
    for (void* block : window) {
        release(block);
    }
}

void runThreads(benchmark::State& state, int threads, std::function<void(int)> work) {
    ParallelRunner runner(threads, std::move(work));
    for (auto _ : state) {
        runner.run();
    }
    state.SetItemsProcessed(state.iterations() * threads * kOpsPerThread);
}

void heapEngine(benchmark::State& state, size_t size, int threads) {
    ensureHeaps();
    runThreads(state, threads, [size](int) {
        churn(size, RHeapTable::allocDefault, RHeapTable::freeDefault);
    });
}

// glibc doing the heap's own work: the 0xCC fill of every new block and the
// 0xDD fill of every freed one.
void heapReference(benchmark::State& state, size_t size, int threads) {
    runThreads(state, threads, [size](int) {
        churn(
            size,
            [](size_t n) {
                void* block = std::malloc(n);
                std::memset(block, 0xCC, n);
                return block;
            },
            [size](void* p) {
                if (p) {
                    std::memset(p, 0xDD, size);
                    // A fill right before free is a dead store the compiler
                    // would drop.
                    benchmark::DoNotOptimize(p);
                    benchmark::ClobberMemory();
                }
                std::free(p);
            });
    });
}

// Pools fill nothing: their peer is plain malloc.
void poolReference(benchmark::State& state, size_t size, int threads) {
    runThreads(state, threads, [size](int) {
        churn(size, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
    });
}

void poolEngine(benchmark::State& state, size_t size, int threads) {
    ensureHeaps();
    RObjectPool pool;
    pool.init("bench", 1, int32_t(size), 256);
    runThreads(state, threads, [size, &pool](int) {
        churn(size, [&pool](size_t n) { return pool.newBlock(n); }, [&pool](void* p) { pool.releaseBlock(p); });
    });
}

// The program always runs several threads, and glibc's locks skip their
// atomic instructions while a process has only one: measure both sides as
// the program runs.
const bool g_multiThreaded = [] {
    std::thread([] {}).join();
    return true;
}();

const bool g_registered = [] {
    for (int threads : {1, 8}) {
        for (size_t size : kSizes) {
            const std::string label = std::to_string(size) + "B/threads" + std::to_string(threads);
            benchmark::RegisterBenchmark(("heap/" + label + "/engine").c_str(), heapEngine, size, threads);
            benchmark::RegisterBenchmark(("heap/" + label + "/reference").c_str(), heapReference, size, threads);
            benchmark::RegisterBenchmark(("pool/" + label + "/engine").c_str(), poolEngine, size, threads);
            benchmark::RegisterBenchmark(("pool/" + label + "/reference").c_str(), poolReference, size, threads);
        }
    }
    return true;
}();

}  // namespace
