// The rxmodel reader on a 50,000-vertex model in rson text and in binary
// rson, against RapidJSON's DOM parse of the same text; the rson parse
// alone of each form shows what the reader adds to it.
#include <benchmark/benchmark.h>

#include <string>

#include <rapidjson/document.h>

#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonWriter.h"
#include "engine/scene/RModelData.h"
#include "tools/model/RxmodelWriter.h"

namespace {

// Builds one grid model on first use, keeps it as text and as a binary block, and hands both to
// the benchmarks here. The engine runs pass one of the blocks to a loop that either fills a model
// or stops after the rson parse, while the reference run has RapidJSON parse the text copy. Byte
// rates come from the size of the input that each run reads, so text and binary rates have
// different bases; compare their times instead.
struct Sample {
    std::string text;
    rs_ptr<RMemBlock> textBlock;
    rs_ptr<RMemBlock> binary;
};

const Sample& sample()
{
    // The static is built by the first caller, and callers fetch the sample before their timed
    // loop, so generating and writing the model is not measured.
    static const Sample s = [] {
        const RJsonValue document = RxmodelWriter::document(RxmodelWriter::grid(50000, true));
        Sample out;
        // The plain style, without the rson header, so that RapidJSON reads it too.
        out.textBlock = RJsonWriter::writeFile(document, RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
        // Copies the same bytes as textBlock, with an explicit length because nothing here relies
        // on a terminating zero.
        out.text.assign(reinterpret_cast<const char*>(out.textBlock->data()), size_t(out.textBlock->size()));
        out.binary = RxmodelWriter::binary(document);
        return out;
    }();
    return s;
}

void reference(benchmark::State& state)
{
    const Sample& s = sample();
    for (auto _ : state) {
        // A new document each iteration keeps its allocation and its release inside the measured
        // time.
        rapidjson::Document document;
        document.Parse(s.text.data(), s.text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.text.size()));
}

void readModel(benchmark::State& state, const rs_ptr<RMemBlock>& block)
{
    for (auto _ : state) {
        RModelData model;
        if (!RModelData::readRxmodel(block, model))
            state.SkipWithError("the model does not read");
        benchmark::DoNotOptimize(model.meshes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block->size()));
}

void parseOnly(benchmark::State& state, const rs_ptr<RMemBlock>& block)
{
    // Only the type of the root is consumed, so no model is built; subtract this time from that of
    // readModel for the same block to get the reader's share.
    for (auto _ : state)
        benchmark::DoNotOptimize(RJsonUtil::parse(block).type());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block->size()));
}

void BM_RxmodelTextEngine(benchmark::State& state)
{
    readModel(state, sample().textBlock);
}
void BM_RxmodelBinaryEngine(benchmark::State& state)
{
    readModel(state, sample().binary);
}
void BM_ParseTextEngine(benchmark::State& state)
{
    parseOnly(state, sample().textBlock);
}
void BM_ParseBinaryEngine(benchmark::State& state)
{
    parseOnly(state, sample().binary);
}

}

BENCHMARK(BM_RxmodelTextEngine)->Name("rxmodelText/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(reference)->Name("rxmodelText/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RxmodelBinaryEngine)->Name("rxmodelBinary/engine")->Unit(benchmark::kMillisecond);
// This row parses the text again, so the binary engine is compared with a text parse and not with
// a binary reader.
BENCHMARK(reference)->Name("rxmodelBinary/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTextEngine)->Name("rxmodelParseText/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(reference)->Name("rxmodelParseText/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBinaryEngine)->Name("rxmodelParseBinary/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(reference)->Name("rxmodelParseBinary/reference")->Unit(benchmark::kMillisecond);
