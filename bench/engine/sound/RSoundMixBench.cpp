// CPU time of mixing 10 ms of 16 playing channels through the loopback
// device, every voice resampled (44.1 kHz sounds on a 48 kHz mix, varied
// frequency ratios).
#include <benchmark/benchmark.h>

#include "engine/core/RMemBlock.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundData.h"
#include "engine/sound/RSoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "tools/sound/WaveWriter.h"

#include <cstring>
#include <vector>

namespace {

// Starts one shared tone on the channels of a sound manager, then times the loopback device as it
// renders blocks of the mix, with a manager update after each block. Loading and starting the
// sounds happen before the timed loop.
void mix16Voices(benchmark::State& state)
{
    RSoundManager manager;
    auto loopback = qx::audio::AudioDevice::openLoopback(48000);
    if (!loopback) {
        state.SkipWithError("no loopback device");
        return;
    }
    // Take the raw pointer before the move, which leaves loopback empty; the manager owns the
    // device from then on.
    qx::audio::AudioDevice* device = loopback.get();
    manager.initialize(std::move(loopback));
    const auto file = qx::tools::WaveWriter::pcm16Wave(2, 44100, qx::tools::sineWave(44100, 2, 440.0, 44100, 0.05));
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(file.size()));
    std::memcpy(block->data(), file.data(), file.size());
    rs_ptr<RSoundData> sound(new RSoundData);
    sound->loadFromMemory(block, 0);
    sound->setMaxPlays(RSoundManager::kChannelCount);
    // The ratio climbs by 0.02 a channel, from 0.9 on channel 0 to 1.2 on channel 15.
    for (int i = 0; i < RSoundManager::kChannelCount; ++i)
        manager.channel(i)->play(sound, 0, true, 0.9f + 0.02f * i, 0.5f);
    // 480 frames at 48000 Hz last 10 ms, and two channels make that 960 floats.
    std::vector<float> mix(480 * 2);
    for (auto _ : state) {
        device->render(mix.data(), 480);
        manager.update();
        benchmark::DoNotOptimize(mix.data());
    }
}

}

BENCHMARK(mix16Voices)->Name("mix 10 ms of 16 resampled voices")->Unit(benchmark::kMicrosecond);
