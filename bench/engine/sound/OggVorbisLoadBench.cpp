// Loading a 3-minute Ogg Vorbis file (two decode passes, then PCM) against a
// single vorbisfile pass over the same file.
#include <benchmark/benchmark.h>

#include "engine/core/RMemBlock.h"
#include "engine/sound/RSoundData.h"
#include "tests/support/VorbisEncoder.h"
#include "tests/support/VorbisFileReader.h"
#include "tools/sound/WaveWriter.h"

#include <cstring>
#include <vector>

namespace {

// Times a complete engine load of a synthesized tone against vorbisfile decoding the same bytes.
// Both sides share one file, encoded by the first call, which comes before the timed loops. The
// engine makes a new sound object each iteration, while the reference decodes into one small
// buffer that it keeps overwriting, so it never holds the whole PCM.
const std::vector<uint8_t>& threeMinutes()
{
    static const std::vector<uint8_t> ogg =
        qx::test::encodeOggVorbis(qx::tools::sineWave(180 * 44100, 2, 440.0, 44100, 0.5), 2, 44100, 0.0f);
    return ogg;
}

void loadEngine(benchmark::State& state)
{
    const auto& ogg = threeMinutes();
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(ogg.size()));
    std::memcpy(block->data(), ogg.data(), ogg.size());
    for (auto _ : state) {
        rs_ptr<RSoundData> sound(new RSoundData);
        benchmark::DoNotOptimize(sound->loadFromMemory(block, SOUND_CODEC_HINT_OGG_VORBIS));
    }
}

void loadReference(benchmark::State& state)
{
    const auto& ogg = threeMinutes();
    // At two channels of 16-bit samples, 4096 bytes hold at most 1024 frames per read.
    std::vector<char> pcm(4096);
    for (auto _ : state) {
        qx::test::VorbisFileReader reader(ogg);
        int section = 0;
        // ov_read returns 0 at the end of the stream and a negative value on an error, and either
        // one ends the pass.
        while (ov_read(&reader.file(), pcm.data(), static_cast<int>(pcm.size()), 0, 2, 1, &section) > 0) {
        }
    }
}

}

BENCHMARK(loadEngine)->Name("load 3-minute Vorbis/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(loadReference)->Name("load 3-minute Vorbis/reference")->Unit(benchmark::kMillisecond);
