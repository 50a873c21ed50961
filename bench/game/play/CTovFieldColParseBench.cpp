// Reading a field's hit map against copying its bytes: the decode has no
// peer library, so its floor is a memcpy of the same file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/game/play/BenchMaps.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

const std::vector<uint8_t>& fieldFile()
{
    static const std::vector<uint8_t> file = qx::bench::fieldMap(70, 2000).write();
    return file;
}

void parseEngine(benchmark::State& state)
{
    const std::vector<uint8_t>& file = fieldFile();
    CTovFieldCol col;
    for (auto _ : state) {
        const bool parsed = col.parse(file.data(), file.size());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void parseFloor(benchmark::State& state)
{
    const std::vector<uint8_t>& file = fieldFile();
    std::vector<uint8_t> copy(file.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

} // namespace

BENCHMARK(parseEngine)->Name("col_parse_70_sections_2000_shapes/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(parseFloor)->Name("col_parse_70_sections_2000_shapes/floor")->Unit(benchmark::kMicrosecond);
