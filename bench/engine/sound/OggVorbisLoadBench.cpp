// Loading a 3-minute Ogg Vorbis file (two decode passes, then PCM) against a
// single vorbisfile pass over the same file.
#include <benchmark/benchmark.h>

#include "engine/core/RMemBlock.h"
#include "engine/sound/RSoundData.h"
#include "tests/support/VorbisEncoder.h"
#include "tests/support/WaveWriter.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const std::vector<uint8_t>& threeMinutes()
{
    static const std::vector<uint8_t> ogg =
        qx::test::encodeOggVorbis(qx::test::sineWave(180 * 44100, 2, 440.0, 44100, 0.5), 2, 44100, 0.0f);
    return ogg;
}

struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

size_t readMemory(void* out, size_t size, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    const size_t n = std::min(size * count, file->bytes->size() - file->position);
    std::memcpy(out, file->bytes->data() + file->position, n);
    file->position += n;
    return size ? n / size : 0;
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
    std::vector<char> pcm(4096);
    for (auto _ : state) {
        MemoryFile file{&ogg};
        OggVorbis_File vf;
        ov_callbacks callbacks{readMemory, nullptr, nullptr, nullptr};
        ov_open_callbacks(&file, &vf, nullptr, 0, callbacks);
        int section = 0;
        while (ov_read(&vf, pcm.data(), static_cast<int>(pcm.size()), 0, 2, 1, &section) > 0) {
        }
        ov_clear(&vf);
    }
}

}

BENCHMARK(loadEngine)->Name("load 3-minute Vorbis/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(loadReference)->Name("load 3-minute Vorbis/reference")->Unit(benchmark::kMillisecond);
