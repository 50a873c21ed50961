// The effect loader's preload of all 50 effect packages (startLoad, then
// pollLoad until every slot settles) against reading the same files with
// RFile::loadWhole alone: the I/O floor under any loader, not a peer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/fs/RFile.h"
#include "engine/fs/RFileSystem.h"
#include "game/app/EffectLoader.h"
#include "tests/support/TempDir.h"
#include "tools/model/EffectRscnWriter.h"

namespace {

// A started file system over a temporary folder holding the packages.
class EffectWorld {
public:
    EffectWorld()
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_dir.path());
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind)
            paths.push_back(EffectLoader::effectTable()[size_t(kind)].path);
        EffectRscnWriter::writeAll(m_dir.path() / "fsroot", paths);
        m_fs.initialize();
    }
    ~EffectWorld()
    {
        m_fs.shutdown();
        std::filesystem::current_path(m_previous);
    }

    std::vector<std::u16string> paths;

private:
    qx::test::TempDir m_dir;
    std::filesystem::path m_previous;
    RFileSystem m_fs;
};

void preloadEngine(benchmark::State& state)
{
    EffectWorld world;
    const rs_ptr<EffectLoader> loader = new EffectLoader();
    for (auto _ : state) {
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind)
            loader->startLoad(kind);
        while (!loader->isPreloadDone()) {
        }
        state.PauseTiming();
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind)
            loader->unload(kind);
        state.ResumeTiming();
    }
}

void preloadReference(benchmark::State& state)
{
    EffectWorld world;
    RFileLoadOptions options;
    options.mode = RFileMode::kReadRoot;
    for (auto _ : state) {
        for (const std::u16string& path : world.paths)
            benchmark::DoNotOptimize(RFile::loadWhole(options, path));
    }
}

}

BENCHMARK(preloadEngine)->Name("effect preload of 50 packages/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(preloadReference)->Name("effect preload of 50 packages/reference")->Unit(benchmark::kMillisecond);
