// Copying and releasing a strong pointer to one shared object: rs_ptr,
// whose counts change under the one reference-count lock, against
// std::shared_ptr's atomic counts, on one and eight threads.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/engine/core/ParallelRunner.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"

namespace {

constexpr int kCopiesPerThread = 20000;

struct Shared : RObject {
    int value = 1;
};

template <typename Pointer>
void copyAndRelease(benchmark::State& state, const Pointer& source, int threads) {
    ParallelRunner runner(threads, [&source](int) {
        for (int i = 0; i < kCopiesPerThread; ++i) {
            Pointer copy = source;
            benchmark::DoNotOptimize(copy);
        }
    });
    for (auto _ : state) {
        runner.run();
    }
    state.SetItemsProcessed(state.iterations() * threads * kCopiesPerThread);
}

void engine(benchmark::State& state, int threads) {
    rs_ptr<Shared> source(new Shared);
    copyAndRelease(state, source, threads);
}

void reference(benchmark::State& state, int threads) {
    auto source = std::make_shared<Shared>();
    copyAndRelease(state, source, threads);
}

const bool g_registered = [] {
    for (int threads : {1, 8}) {
        const std::string name = "pointer_copy/threads" + std::to_string(threads);
        benchmark::RegisterBenchmark((name + "/engine").c_str(), engine, threads);
        benchmark::RegisterBenchmark((name + "/reference").c_str(), reference, threads);
    }
    return true;
}();

}  // namespace
