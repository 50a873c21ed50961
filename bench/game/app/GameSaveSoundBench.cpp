// The sound front-end's cost over the sound manager (a cached sound, and its
// first play out of "se.memfs" against decoding the same bytes), and a
// backup record's atomic save against a plain write and fsync.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/fs/RFileSystem.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundData.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameSound.h"
#include "platform/arcade/ArcadeBackupRecordFile.h"
#include "platform/audio/AudioDevice.h"
#include "platform/sys/SysFile.h"
#include "tests/support/TempDir.h"
#include "tools/sound/WaveWriter.h"
#include "tools/memfs/RMemfsWriter.h"

namespace {

// Measures replaying a sound that the front-end still holds, playing one that has to come out of
// its package, and saving a small record, each beside a lower-level equivalent. The sound runs
// first build a world of package, file system, manager and front-end, outside the timed loop. Each
// timed play is stopped at once, which frees its channel and, in the first-play runs, leaves no
// playing channel to keep the sound alive.
constexpr uint32_t kRate = 48000;
constexpr int32_t kEnterSe = 1;

const std::vector<uint8_t>& enterWave()
{
    // 4800 mono frames at 48000 Hz make a sound of 0.1 seconds.
    static const std::vector<uint8_t> wave =
        qx::tools::WaveWriter::pcm16Wave(1, kRate, qx::tools::sineWave(4800, 1, 1000.0, kRate, 0.5));
    return wave;
}

// A started file system over a temporary folder whose "se.memfs" holds
// "se_sys_enter", the sound manager on a loopback device and the front-end.
class SoundWorld {
public:
    SoundWorld()
        : m_previous(std::filesystem::current_path())
    {
        // The directory changes, and the package is written, before the file system starts, so
        // that it starts over the finished temporary "fsroot".
        std::filesystem::current_path(m_dir.path());
        std::filesystem::create_directories(m_dir.path() / "fsroot/spec_win/se");
        RMemfsWriter package;
        package.add(u"/se_sys_enter.xwm", enterWave());
        package.writeFiles(m_dir.path() / "fsroot/spec_win/se/se.memfs", RMemfsWriter::Options());
        m_fs.initialize();
        m_manager.initialize(qx::audio::AudioDevice::openLoopback(kRate));
        GameSound::initialize();
    }

    ~SoundWorld()
    {
        // Shuts down in the reverse of the constructor's order: the front-end uses the manager,
        // and sounds come from the file system.
        GameSound::terminate();
        m_manager.shutdown();
        m_fs.shutdown();
        // The destructor body runs before the members are destroyed, so the process has left the
        // temporary folder by the time m_dir goes.
        std::filesystem::current_path(m_previous);
    }

    RSoundManager& manager() { return m_manager; }

private:
    qx::test::TempDir m_dir;
    std::filesystem::path m_previous;
    RFileSystem m_fs;
    RSoundManager m_manager;
};

void stopChannel(RSoundManager& manager, int32_t index)
{
    // A negative index stands for a play that got no channel, so there is nothing to stop.
    if (index >= 0)
        manager.channel(index)->stopNow();
}

void playCachedEngine(benchmark::State& state)
{
    SoundWorld world;
    // A looping play keeps the sound alive in the front-end's cache.
    GameSound::playSe(kEnterSe, true);
    for (auto _ : state)
        stopChannel(world.manager(), GameSound::playSe(kEnterSe, false));
}

void playCachedReference(benchmark::State& state)
{
    SoundWorld world;
    GameSound::playSe(kEnterSe, true);
    // Reads the sound back from channel 1, so this depends on the looping play above having landed
    // there.
    const rs_ptr<RSoundData> sound = world.manager().channel(1)->sound();
    for (auto _ : state) {
        // Channel 2 is used so that the looping play on channel 1 goes on undisturbed.
        world.manager().playOnChannel(2, sound, false, 0.4f);
        stopChannel(world.manager(), 2);
    }
}

// Unlike the cached run, no looping play is started first. Adding one would keep the sound alive
// and turn this into a second cached measurement.
void firstPlayEngine(benchmark::State& state)
{
    SoundWorld world;
    for (auto _ : state)
        stopChannel(world.manager(), GameSound::playSe(kEnterSe, false));
}

// The same play from bytes already in memory: decoding and the channel.
void firstPlayReference(benchmark::State& state)
{
    SoundWorld world;
    const std::vector<uint8_t>& wave = enterWave();
    // The block is filled once, so the loop below measures neither file access nor this copy.
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(wave.size()), 32);
    std::memcpy(block->data(), wave.data(), wave.size());
    for (auto _ : state) {
        // A new sound object each iteration forces the decoding to be done again.
        rs_ptr<RSoundData> sound(new RSoundData);
        sound->loadFromMemory(block, 0);
        world.manager().playOnChannel(1, sound, false, 0.4f);
        stopChannel(world.manager(), 1);
    }
}

// With a payload this small, the time is that of the file operations and not of moving data.
const std::vector<uint8_t> kRecord = {15, 15, 15, 0};

void recordSaveEngine(benchmark::State& state)
{
    qx::test::TempDir dir;
    const std::string folder = (dir.path() / "backup").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::arcadelib::backupfile::save(folder, 0, kRecord));
}

void recordSaveReference(benchmark::State& state)
{
    qx::test::TempDir dir;
    const std::string path = (dir.path() / "record0.bin").string();
    // Encoding happens once, outside the loop, so the reference pays only for the file work.
    const std::vector<uint8_t> bytes = qx::arcadelib::backupfile::encode(0, kRecord);
    for (auto _ : state) {
        // Each iteration opens the same path with a new file object and writes the record straight
        // to it, with no second file or rename.
        qx::sys::SysFile file;
        size_t done = 0;
        file.open(path, false, true, true);
        file.write(bytes.data(), bytes.size(), done);
        benchmark::DoNotOptimize(file.sync());
    }
}

}

BENCHMARK(playCachedEngine)->Name("playSe cached/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(playCachedReference)->Name("playSe cached/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(firstPlayEngine)->Name("playSe first from se.memfs/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(firstPlayReference)->Name("playSe first from se.memfs/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(recordSaveEngine)->Name("backup record save/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(recordSaveReference)->Name("backup record save/reference")->Unit(benchmark::kMicrosecond);
