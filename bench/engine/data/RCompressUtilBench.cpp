// RZ compress and inflate against zlib's own one-shot calls on the same
// bytes: the RZ layer (header, block allocation, slicing) should cost next
// to nothing.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>
#include <zlib.h>

#include "engine/data/RCompressUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text-like data: compressible, but not trivially.
const Bytes& sample()
{
    static const Bytes bytes = [] {
        std::mt19937 rng(7);
        const char* words[] = {"field", "enemy", "\"key\": ", "1.25, ", "{\n\t", "},\n", "spec_win/", "texture"};
        Bytes out;
        while (out.size() < (1u << 20)) {
            const char* w = words[rng() % 8];
            while (*w)
                out.push_back(static_cast<uint8_t>(*w++));
        }
        out.resize(1u << 20);
        return out;
    }();
    return bytes;
}

void compressEngine(benchmark::State& state)
{
    const Bytes& in = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(RCompressUtil::compressRZ(in.size(), in.data()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void compressReference(benchmark::State& state)
{
    const Bytes& in = sample();
    for (auto _ : state) {
        Bytes out(compressBound(in.size()) + 6);
        uLongf n = out.size() - 6;
        benchmark::DoNotOptimize(compress2(out.data() + 6, &n, in.data(), in.size(), 6));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void inflateEngine(benchmark::State& state)
{
    const Bytes& in = sample();
    const rs_ptr<RMemBlock> rz = RCompressUtil::compressRZ(in.size(), in.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(RCompressUtil::uncompressRZBlock(rz, true, 0, 0, 4, RMemBlock_heap::create));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void inflateReference(benchmark::State& state)
{
    const Bytes& in = sample();
    const rs_ptr<RMemBlock> rz = RCompressUtil::compressRZ(in.size(), in.data());
    for (auto _ : state) {
        Bytes out(in.size());
        uLongf n = out.size();
        benchmark::DoNotOptimize(uncompress(out.data(), &n, rz->data() + 6, rz->size() - 6));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

} // namespace

BENCHMARK(compressEngine)->Name("RZ compress 1MiB/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(compressReference)->Name("RZ compress 1MiB/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(inflateEngine)->Name("RZ inflate 1MiB/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(inflateReference)->Name("RZ inflate 1MiB/reference")->Unit(benchmark::kMillisecond);
