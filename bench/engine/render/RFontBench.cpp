// Glyph index and metrics of a 2,000-character text through RFont (with its
// one-entry cache over the rfnt2 font data) against a std::unordered_map
// from character to glyph record built from the same font; and a font page
// requested from a worker thread (read there, made on the main thread while
// it serves its queue) against the same read and loadImage on the main
// thread. Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/fs/RFile.h"
#include "engine/render/RFont.h"
#include "engine/render/RTexture.h"
#include "tests/support/GlTestContext.h"
#include "tools/font/TinyFont.h"

namespace {

using qx::tools::Rfnt2Writer;
using qx::tools::TinyFont;

// Each iteration of the two glyph benchmarks looks up this many characters, so the reported time
// divided by 2000 is the cost of one character.
constexpr size_t kTextLength = 2000;

// Copies the bytes before returning, so callers may pass a temporary vector, as the font and
// package builders here do. The size goes through int32_t and has to stay below 2 GiB.
rs_ptr<RMemBlock> blockOf(const std::vector<uint8_t>& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    std::memcpy(block->data(), bytes.data(), bytes.size());
    return block;
}

// Words of the font's characters: runs of repeats, as text has.
std::u16string text()
{
    const std::u16string chars = TinyFont::characters();
    std::u16string out;
    // The fixed seed gives both glyph benchmarks the same text on each run.
    uint32_t v = 7;
    while (out.size() < kTextLength) {
        v = v * 1103515245u + 12345u;
        // Taken from the higher bits because the low bits of a generator modulo 2^32 repeat after
        // a short cycle.
        const char16_t c = chars[(v >> 16) % chars.size()];
        // About one turn in three appends the character twice; the second copy is what a one-entry
        // cache can answer.
        out.append((v >> 8) % 3 == 0 ? 2 : 1, c);
    }
    // A doubled character can carry the string to 2001, so it is cut to exactly 2000.
    out.resize(kTextLength);
    return out;
}

// SkipWithError only marks the run as skipped and does not leave the function, so callers must
// return at once on false.
bool openContext(benchmark::State& state)
{
    if (qx::test::GlTestContext::open())
        return true;
    state.SkipWithError("no GL context (run under xvfb-run -a)");
    return false;
}

// Takes two steps per character: RFont turns it into an index, then the font data is read by that
// index for position and size. Loading the font and building the text stay outside the timed loop.
void BM_GlyphMetrics_engine(benchmark::State& state)
{
    if (!openContext(state))
        return;
    rs_ptr<RFont> font(new RFont());
    font->load(0, blockOf(Rfnt2Writer::write(TinyFont::rfnt2())));
    const RFontData& data = *font->fontData();
    const std::u16string line = text();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const char16_t c : line) {
            const int32_t index = font->getGlyphIndex(c);
            const RPointT<float> pos = data.getGlyphPos(index);
            const RPointT<float> size = data.getGlyphSize(index);
            sum += pos.x + pos.y + size.x + size.y;
        }
        // Without a use of the sum the compiler could drop the additions, and with them the
        // lookups being timed.
        benchmark::DoNotOptimize(sum);
    }
}

// Needs no GL context, since it reads the writer's source glyphs directly, and sums the same four
// kinds of value as the engine side.
void BM_GlyphMetrics_reference(benchmark::State& state)
{
    struct Record {
        float x;
        float y;
        float advance;
        float height;
    };
    const Rfnt2Writer::Font source = TinyFont::rfnt2();
    std::unordered_map<char16_t, Record> glyphs;
    // Padding is added while the map is filled, so the timed loop pays for the hash lookup and the
    // sum alone.
    for (const Rfnt2Writer::Glyph& g : source.glyphs)
        glyphs[g.character] = {static_cast<float>(g.x), static_cast<float>(g.y),
                               static_cast<float>(g.advance + source.paddingRight),
                               static_cast<float>(g.height + source.paddingBottom)};
    const std::u16string line = text();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const char16_t c : line) {
            const auto it = glyphs.find(c);
            if (it != glyphs.end())
                sum += it->second.x + it->second.y + it->second.advance + it->second.height;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Packs one font page under the path that both page benchmarks ask for, so both read the same
// bytes.
rs_ptr<RMemBlock> pagePackage()
{
    RMemfsWriter writer;
    writer.add(u"/fontdata.00.rtex", TinyFont::rfnt2Page());
    return blockOf(writer.write(RMemfsWriter::Options()).document);
}

// Two counters pass the work across. The main thread raises asked to n, the worker sees that it
// differs from served, makes the request and stores n in answered. One request is under way at a
// time, and the time includes both handovers.
void BM_PageRequest_engine(benchmark::State& state)
{
    if (!openContext(state))
        return;
    const rs_ptr<RMemBlock> package = pagePackage();
    std::atomic<int32_t> asked{0};
    std::atomic<int32_t> answered{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        RTaskQueue own(RSystem::currentThreadId(), u"bench worker");
        int32_t served = 0;
        while (!stop.load()) {
            if (asked.load() == served) {
                std::this_thread::yield();
                continue;
            }
            benchmark::DoNotOptimize(RTexture::requestFromFile(u"/fontdata.00.rtex", package, nullptr, 0));
            // Stored after requestFromFile has returned, so the main thread keeps serving its
            // queue for as long as the worker may need it.
            answered.store(++served);
        }
    });
    RTaskQueue* main = nullptr;
    int32_t request = 0;
    for (auto _ : state) {
        asked.store(++request);
        // Spinning alone would not do: the texture is made on this thread, so its queue has to be
        // run while the worker waits for the answer.
        while (answered.load() != request) {
            // The lookup is repeated until it finds a queue, and the pointer is then kept for
            // later iterations.
            if (main || (main = RTaskQueue::findByThread(RSystem::mainThreadId())))
                main->runPending();
        }
        // The textures hold themselves until a frame end.
        RKeepAliveList::textures().releaseIdle();
    }
    // Set before join, or the worker would go on yielding forever. The last request has been
    // answered by now, so the worker is idle.
    stop.store(true);
    worker.join();
}

void BM_PageRequest_reference(benchmark::State& state)
{
    if (!openContext(state))
        return;
    const rs_ptr<RMemBlock> package = pagePackage();
    for (auto _ : state) {
        RFileLoadOptions options;
        options.document = package;
        rs_ptr<RTexture> texture(new RTexture());
        texture->loadImage(RFile::loadWhole(options, u"/fontdata.00.rtex"), RTexture::kFormatAsStored, true);
        benchmark::DoNotOptimize(texture);
        // The local reference goes first, so that this function no longer holds the texture when
        // releaseIdle runs.
        texture.reset();
        RKeepAliveList::textures().releaseIdle();
    }
}

} // namespace

BENCHMARK(BM_GlyphMetrics_engine)->Name("GlyphMetrics2000/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphMetrics_reference)->Name("GlyphMetrics2000/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageRequest_engine)->Name("FontPageRequest/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageRequest_reference)->Name("FontPageRequest/reference")->Unit(benchmark::kMicrosecond);
