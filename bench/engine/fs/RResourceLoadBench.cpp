// Loading small files by engine path from packages of 10, 1,000 and 10,000
// entries, against plain reads of the same files from the directory tree.
// Every resolution opens the package again and reads its whole document,
// so the cost of one load grows with the package; the kept-loader runs show
// what is left once the document is held.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchDataRoot.h"
#include "engine/fs/RMemfsFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "platform/sys/SysFile.h"
#include "platform/sys/SysUtf.h"
#include "tools/memfs/RMemfsWriter.h"

namespace {

constexpr size_t kFileSize = 64;
// Loads cycle over at most this many distinct files of a package.
constexpr int kCycle = 1000;

std::string fileBytes(int index)
{
    std::string bytes = "file " + std::to_string(index) + " ";
    bytes.resize(kFileSize, static_cast<char>('a' + index % 26));
    return bytes;
}

// prefix followed by the number, built in place (g++ 12 warns wrongly on
// a literal added to a temporary string).
std::string numbered(const char* prefix, uint64_t number, const char* suffix = "")
{
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

std::string fileName(int index)
{
    return numbered("/f", static_cast<uint64_t>(index), ".bin");
}

// The data tree of the run: for each size a package "/spec_win/pN.memfs"
// and the same files loose in "/spec_win/dN/".
struct BenchTree {
    BenchDataRoot root{"bench_engine_fs_"};

    BenchTree()
    {
        std::filesystem::create_directories(root.fsroot() / "spec_win");
        for (int count : {10, 1000, 10000}) {
            RMemfsWriter writer;
            const std::filesystem::path loose = root.fsroot() / "spec_win" / numbered("d", static_cast<uint64_t>(count));
            std::filesystem::create_directories(loose);
            for (int i = 0; i < count; ++i) {
                const std::string bytes = fileBytes(i);
                writer.add(qx::sys::utf8ToUtf16(fileName(i)), bytes);
                std::ofstream(loose / fileName(i).substr(1), std::ios::binary) << bytes;
            }
            writer.writeFiles(root.fsroot() / "spec_win" / numbered("p", static_cast<uint64_t>(count), ".memfs"),
                              RMemfsWriter::Options());
        }
        root.start();
    }
};

BenchTree& tree()
{
    static BenchTree t;
    return t;
}

std::u16string enginePath(const char* folder, int count, int index)
{
    std::string path = "/spec_win/";
    path += folder;
    path += std::to_string(count);
    path += fileName(index);
    return qx::sys::utf8ToUtf16(path);
}

void packageLoad(benchmark::State& state, int count)
{
    tree();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, enginePath("p", count, i), 0));
        i = (i + 1) % std::min(count, kCycle);
    }
}

void keptLoaderLoad(benchmark::State& state, int count)
{
    tree();
    const rs_ptr<RMemfsFileLoader> loader =
        RMemfsFileLoader::create(qx::sys::utf8ToUtf16(numbered("/spec_win/p", static_cast<uint64_t>(count), ".memfs")));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loader->loadFile(qx::sys::utf8ToUtf16(fileName(i)), 0, 4));
        i = (i + 1) % std::min(count, kCycle);
    }
}

void directoryLoad(benchmark::State& state, int count)
{
    tree();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, enginePath("d", count, i), 0));
        i = (i + 1) % std::min(count, kCycle);
    }
}

void plainRead(benchmark::State& state, int count)
{
    const std::filesystem::path fsroot = tree().root.fsroot();
    int i = 0;
    std::vector<uint8_t> buffer(kFileSize);
    for (auto _ : state) {
        qx::sys::SysFile file;
        std::string path = (fsroot / "spec_win").string();
        path += "/d";
        path += std::to_string(count);
        path += fileName(i);
        uint64_t size = 0;
        size_t done = 0;
        file.open(path, true, false, false);
        file.size(size);
        buffer.resize(size);
        file.read(buffer.data(), size, done);
        benchmark::DoNotOptimize(buffer.data());
        i = (i + 1) % std::min(count, kCycle);
    }
}

// Names "<case>/engine" and "<case>/reference", so that the ratio of each
// pair is printed.
const bool registered = [] {
    auto add = [](const std::string& name, void (*engine)(benchmark::State&, int), int count) {
        benchmark::RegisterBenchmark((name + "/engine").c_str(), engine, count);
        benchmark::RegisterBenchmark((name + "/reference").c_str(), plainRead, count);
    };
    for (int count : {10, 1000, 10000})
        add(numbered("package ", static_cast<uint64_t>(count)), packageLoad, count);
    for (int count : {10, 10000})
        add(numbered("kept loader ", static_cast<uint64_t>(count)), keptLoaderLoad, count);
    add("directory 1000", directoryLoad, 1000);
    return true;
}();

}
