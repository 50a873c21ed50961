// Compiling generated scenarios of 100 KB, 1 MB and 5 MB (narration,
// speaker lines, tags and labels) from the data tree, against Lua 5.4
// loading generated sources of the same byte size with the same calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lua5.4/lua.hpp>

#include "bench/support/BenchDataRoot.h"
#include "script/TatEncodeContext.h"

namespace {

struct Size {
    const char* name;
    size_t bytes;
};

constexpr Size kSizes[] = {{"compile100k", 100'000}, {"compile1m", 1'000'000}, {"compile5m", 5'000'000}};

std::string scenarioScene(size_t i)
{
    const std::string n = std::to_string(i);
    return "[scene" + n + "]<BgInit bg" + std::to_string(i % 10) + ">\n"
           "\xE3\x80\x90" "Ann\xE3\x80\x91" "Good morning, this is line " + n + ".<KW>\n"
           "Narration of scene " + n + " runs over\ntwo lines of text here.<TW>\n"
           "<ImagePos 1, " + std::to_string(i % 100) + ">\n";
}

// The same calls in Lua; each scene is a block so that its label goes out of scope.
std::string luaScene(size_t i)
{
    const std::string n = std::to_string(i);
    return "do ::scene" + n + ":: BgInit(\"bg" + std::to_string(i % 10) + "\")\n"
           "NameMess(\"Ann\", \"Good morning, this is line " + n + ".\") KW()\n"
           "GuideMess(\"Narration of scene " + n + " runs over\\ntwo lines of text here.\") TW()\n"
           "ImagePos(\"1\", \"" + std::to_string(i % 100) + "\") end\n";
}

// Scenes up to the size, then a line comment pads the text to exactly that many bytes.
std::string generate(size_t bytes, std::string (*scene)(size_t), const char* comment)
{
    std::string text;
    for (size_t i = 0; text.size() + scene(i).size() + 3 <= bytes; ++i)
        text += scene(i);
    text += comment;
    text.resize(bytes, ' ');
    return text;
}

struct BenchTree {
    BenchDataRoot root{"bench_script_"};

    BenchTree()
    {
        for (const Size& size : kSizes)
            std::ofstream(root.fsroot() / (std::string(size.name) + ".txt"), std::ios::binary)
                << generate(size.bytes, scenarioScene, "//");
        root.start();
    }
};

BenchTree& tree()
{
    static BenchTree made;
    return made;
}

void compileEngine(benchmark::State& state, const Size& size)
{
    tree();
    const std::u16string path = u"/" + std::u16string(size.name, size.name + std::char_traits<char>::length(size.name)) + u".txt";
    std::vector<uint8_t> image;
    for (auto _ : state) {
        if (!TatEncodeContext::compileFile(path, image))
            state.SkipWithError("compilation failed");
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size.bytes));
}

void compileReference(benchmark::State& state, const Size& size)
{
    const std::string source = generate(size.bytes, luaScene, "--");
    lua_State* lua = luaL_newstate();
    for (auto _ : state) {
        if (luaL_loadbuffer(lua, source.data(), source.size(), size.name) != LUA_OK)
            state.SkipWithError(lua_tostring(lua, -1));
        lua_settop(lua, 0);
    }
    lua_close(lua);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size.bytes));
}

const bool registered = [] {
    for (const Size& size : kSizes) {
        benchmark::RegisterBenchmark((std::string(size.name) + "/engine").c_str(), compileEngine, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(size.name) + "/reference").c_str(), compileReference, size)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}
