// rson text and binary parse, key look-up and text writing, against
// RapidJSON's DOM on the same documents. Every text document is written by
// RJsonWriter in the plain style, which both parsers read.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/data/RJsonUtil.h"
#include "engine/data/RRson.h"
#include "engine/data/RJsonWriter.h"
#include "tools/rson/RRsonWriter.h"

namespace {

// Builds four documents from one seeded generator and times the engine's parse, binary read and
// write of each beside RapidJSON, plus key look-up in a binary table. Each tree is turned once
// into a Sample holding its text and binary forms, and the benchmarks of a document share that
// Sample through sample(). The index given at registration selects both the Sample and its entry
// in kNames. Rates are counted over the text size even for the binary form, so the two sides of a
// pair can be compared directly.
struct Sample {
    RJsonValue tree;
    std::string text;             // UTF-8 text without a mark
    rs_ptr<RMemBlock> textBlock;  // the same text as a loaded file
    rs_ptr<RMemBlock> binary;     // the tree as binary rson
};

// Copies the bytes, so the source buffer may be freed once this returns. The size is narrowed to
// int32_t and must fit in it.
rs_ptr<RMemBlock> blockOf(const void* bytes, size_t size)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), 4);
    std::copy(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size, block->data());
    return block;
}

// Takes one draw from rng per letter, so a change of length shifts the data of everything
// generated after it.
std::u16string word(std::mt19937& rng, int length)
{
    std::u16string s;
    for (int i = 0; i < length; ++i)
        s.push_back(static_cast<char16_t>(u'a' + rng() % 26));
    return s;
}

RJsonValue numbers(std::mt19937& rng)
{
    RJsonValue root;
    root.setArray();
    // Odd places hold integers from -1000000 to 999999; the draw is cast to a signed type before
    // the subtraction so that it can go below zero. Even places hold multiples of 1/64, which a
    // float stores exactly: a draw of 100 gives 1.5625.
    for (int i = 0; i < 250000; ++i)
        root.push(i % 2 ? RJsonValue(static_cast<int32_t>(rng() % 2000000) - 1000000)
                        : RJsonValue(static_cast<float>(rng() % 100000) / 64.0f));
    return root;
}

RJsonValue strings(std::mt19937& rng)
{
    RJsonValue root;
    root.setArray();
    for (int i = 0; i < 60000; ++i) {
        // Lengths run from 8 to 47 letters. Every seventh string also gets characters that JSON
        // text must escape, and every fifth gets three characters that take three bytes each in
        // UTF-8, so strings 0, 35, 70 and so on have both.
        std::u16string s = word(rng, 8 + static_cast<int>(rng() % 40));
        if (i % 7 == 0)
            s += u"\t\"quoted\"\n";
        if (i % 5 == 0)
            s += u"\u3042\u3044\u3046";
        root.push(RJsonValue(std::u16string_view(s)));
    }
    return root;
}

// Recursive: a table above depth 0 holds up to four subtables and four integers, a table at depth
// 0 up to twelve integers. Depth 5 therefore makes 1 + 4 + 16 + 64 + 256 + 1024 = 1365 tables if
// no random key repeats within a table.
RJsonValue tables(std::mt19937& rng, int depth)
{
    RJsonValue t;
    t.setTable();
    const int width = depth == 0 ? 12 : 8;
    for (int i = 0; i < width; ++i) {
        const std::u16string key = word(rng, 4 + static_cast<int>(rng() % 8));
        if (depth > 0 && i < 4)
            t.set(key, tables(rng, depth - 1));
        else
            t.set(key, RJsonValue(static_cast<int32_t>(rng() % 1000)));
    }
    return t;
}

// Records like the game's JSON tables: names, ids, positions, flags.
RJsonValue gameTable(std::mt19937& rng)
{
    RJsonValue list;
    list.setArray();
    for (int i = 0; i < 12000; ++i) {
        RJsonValue r;
        r.setTable();
        r.set(u"name", RJsonValue(std::u16string_view(u"ENEMY_" + word(rng, 6))));
        r.set(u"id", RJsonValue(i));
        r.set(u"birthArea", RJsonValue(static_cast<int32_t>(rng() % 40)));
        RJsonValue pos;
        pos.setArray();
        // Steps of 1/8 are exact in a float, as in a draw of 1001 giving 125.125.
        for (int k = 0; k < 3; ++k)
            pos.push(RJsonValue(static_cast<float>(rng() % 4000) / 8.0f));
        r.set(u"pos", pos);
        r.set(u"visible", RJsonValue(rng() % 2 == 0));
        r.set(u"model", RJsonValue(std::u16string_view(u"/spec_win/Enemy/" + word(rng, 10) + u".rxmodel")));
        list.push(r);
    }
    RJsonValue root;
    root.setTable();
    root.set(u"@fileType", RJsonValue(u"qx/enemySetup"));
    root.set(u"@version", RJsonValue(1));
    root.set(u"enemies", list);
    return root;
}

Sample makeSample(const RJsonValue& tree)
{
    Sample s;
    s.tree = tree;
    // The arguments match those in writeEngine(), so that benchmark writes the same form of text
    // that is stored here.
    const rs_ptr<RMemBlock> file =
        RJsonWriter::writeFile(tree, RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
    // The length is passed explicitly, so the copy does not depend on a terminating zero in the
    // block.
    s.text.assign(reinterpret_cast<const char*>(file->data()), static_cast<size_t>(file->size()));
    s.textBlock = file;
    const std::vector<uint8_t> bin = RRsonWriter::write(tree);
    s.binary = blockOf(bin.data(), bin.size());
    return s;
}

// All four samples are made on the first call. Callers fetch their sample before the timing loop,
// which keeps this work out of the result. The returned reference stays valid until the program
// ends.
const Sample& sample(int which)
{
    static const std::vector<Sample> samples = [] {
        // The fixed seed and the fixed order of the calls below give the same documents in every
        // run. Adding a draw to one generator changes the documents made after it.
        std::mt19937 rng(42);
        std::vector<Sample> out;
        out.push_back(makeSample(numbers(rng)));
        out.push_back(makeSample(strings(rng)));
        RJsonValue deep;
        deep.setArray();
        for (int i = 0; i < 40; ++i)
            deep.push(tables(rng, 5));
        out.push_back(makeSample(deep));
        out.push_back(makeSample(gameTable(rng)));
        return out;
    }();
    return samples[static_cast<size_t>(which)];
}

// Must stay in the order in which sample() pushes its documents, because one index is used for
// both.
const char* const kNames[] = {"numbers", "strings", "tables", "game"};

// Reads every value once, so that the lazy binary reader does the same work.
int64_t walk(const RJsonValue& v)
{
    // A container counts 1 plus its contents, a string counts its length and a key its size. A
    // table with key "ab" holding the array [3, "xyz"] gives 1 + 2 + (1 + 3 + 3) = 10. The sum
    // exists to make the result depend on every value.
    switch (v.type()) {
    case RJsonValue::Array: {
        int64_t n = 1;
        RJsonValue::ArrayIterator it = v.arrayBegin();
        for (int32_t i = 0; i < v.count(); ++i, ++it)
            n += walk(it.value());
        return n;
    }
    case RJsonValue::Table: {
        int64_t n = 1;
        for (auto it = v.tableBegin(), end = v.tableEnd(); !(it == end); ++it)
            n += static_cast<int64_t>(it.key().size()) + walk(it.value());
        return n;
    }
    case RJsonValue::String:
        return v.stringLength();
    default:
        return v.toInt();
    }
}

int64_t walk(const rapidjson::Value& v)
{
    if (v.IsArray()) {
        int64_t n = 1;
        for (const auto& e : v.GetArray())
            n += walk(e);
        return n;
    }
    if (v.IsObject()) {
        int64_t n = 1;
        for (const auto& m : v.GetObject())
            n += static_cast<int64_t>(m.name.GetStringLength()) + walk(m.value);
        return n;
    }
    if (v.IsString())
        return v.GetStringLength();
    // Whatever is not held as a 32-bit integer adds 0 here. The sum goes to DoNotOptimize() and is
    // not compared with the engine's.
    return v.IsInt() ? v.GetInt() : 0;
}

void textEngine(benchmark::State& state, int which)
{
    const Sample& s = sample(which);
    for (auto _ : state) {
        // The value is declared inside the loop, so releasing the tree is timed as well, as it is
        // for the document in textReference().
        RJsonValue v = RJsonUtil::parse(s.textBlock);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

void textReference(benchmark::State& state, int which)
{
    const Sample& s = sample(which);
    for (auto _ : state) {
        rapidjson::Document d;
        // This form of Parse() leaves the source text unchanged, so each iteration can read the
        // same buffer again.
        d.Parse(s.text.data(), s.text.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

// Opening and reading every value of the binary form, against parsing and
// reading every value of the text with RapidJSON.
void binaryEngine(benchmark::State& state, int which)
{
    const Sample& s = sample(which);
    for (auto _ : state) {
        // Opening and walking are timed together; timing the opening alone would leave out the
        // work that the reader puts off until a value is read.
        const RJsonValue v = RJsonUtil::parse(s.binary);
        benchmark::DoNotOptimize(walk(v));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

void binaryReference(benchmark::State& state, int which)
{
    const Sample& s = sample(which);
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(s.text.data(), s.text.size());
        benchmark::DoNotOptimize(walk(d));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

// Each writer writes its own tree read from the same text.
void writeEngine(benchmark::State& state, int which)
{
    const Sample& s = sample(which);
    // Parsed once before the loop, so that writing alone is timed.
    const RJsonValue tree = RJsonUtil::parse(s.textBlock);
    for (auto _ : state) {
        rs_ptr<RMemBlock> out =
            RJsonWriter::writeFile(tree, RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

void writeReference(benchmark::State& state, int which)
{
    const Sample& s = sample(which);
    rapidjson::Document d;
    d.Parse(s.text.data(), s.text.size());
    for (auto _ : state) {
        // A new buffer in each iteration means its growth from empty is part of the cost, just as
        // the engine returns a new block each time.
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent('\t', 1);
        d.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

void lookUp(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    RJsonValue t;
    t.setTable();
    std::vector<std::u16string> keys;
    for (int i = 0; i < members; ++i) {
        // The letter comes from i % 26 and the last character from i / 26, which keeps the keys
        // distinct: 27 gives "key_b_" followed by 0x101. With 100000 members the last character
        // reaches 0x1006, still below the surrogate range.
        keys.push_back(u"key_" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"_" +
                       std::u16string(1, static_cast<char16_t>(0x100 + i / 26)));
        t.set(keys.back(), RJsonValue(i));
    }
    const std::vector<uint8_t> bin = RRsonWriter::write(t);
    const RJsonValue packed = RRson::parseDocument(blockOf(bin.data(), bin.size()));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(packed.get(keys[i]));
        // The step shares no factor with 10, 1000 or 100000, so each key is visited once before
        // one repeats, in a scattered order. A member count that is a multiple of 7919 would stay
        // on key 0.
        i = (i + 7919) % keys.size();
    }
}

// Initialising this constant runs the registration before main() starts, in time for the library
// to find the benchmarks.
const bool registered = [] {
    for (int which = 0; which < 4; ++which) {
        const std::string name = kNames[which];
        benchmark::RegisterBenchmark(("ParseText_" + name + "/engine").c_str(), textEngine, which);
        benchmark::RegisterBenchmark(("ParseText_" + name + "/reference").c_str(), textReference, which);
        benchmark::RegisterBenchmark(("ReadBinary_" + name + "/engine").c_str(), binaryEngine, which);
        benchmark::RegisterBenchmark(("ReadBinary_" + name + "/reference").c_str(), binaryReference, which);
        benchmark::RegisterBenchmark(("Write_" + name + "/engine").c_str(), writeEngine, which);
        benchmark::RegisterBenchmark(("Write_" + name + "/reference").c_str(), writeReference, which);
    }
    // Each Arg becomes state.range(0), the number of members in lookUp().
    benchmark::RegisterBenchmark("BinaryLookUp", lookUp)->Arg(10)->Arg(1000)->Arg(100000);
    return true;
}();

} // namespace
