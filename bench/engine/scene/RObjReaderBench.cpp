// The OBJ reader on a 100,000-vertex model, against std::from_chars over the
// same numbers (the conversion floor, without lexing or model building).
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "engine/scene/RObjReader.h"

namespace {

// The same model in two shapes: text is the whole OBJ file, and numbers holds its converted values
// one by one, in file order.
struct Sample {
    std::string text;
    std::vector<std::string> numbers;
};

// A grid of 320 x 313 positions with texture coordinates and normals, and
// one quad face of v/t/n corners per cell.
const Sample& sample()
{
    // Built once on first use, which both benchmarks do before their timed loop, and shared from
    // then on.
    static const Sample s = [] {
        Sample out;
        constexpr int kColumns = 320;
        constexpr int kRows = 313;
        const auto number = [&out](float value, std::string& line) {
            char text[32];
            // The shortest form that reads back to the same float, which fits easily in 32
            // characters. to_chars writes no terminating zero, so end marks where the text stops.
            const auto end = std::to_chars(text, text + sizeof text, value).ptr;
            out.numbers.emplace_back(text, end);
            line += ' ';
            line.append(text, end);
        };
        for (int i = 0; i < kRows; ++i) {
            for (int j = 0; j < kColumns; ++j) {
                const float u = float(j) / float(kColumns - 1);
                const float v = float(i) / float(kRows - 1);
                std::string line = "v";
                number(u * 10.0f - 5.0f, line);
                number(v * 10.0f - 5.0f, line);
                number(0.25f * u * v, line);
                line += "\nvt";
                number(u, line);
                number(v, line);
                // The normal is literal text and bypasses number(), so each vertex adds five
                // entries to out.numbers.
                line += "\nvn 0 0 1\n";
                out.text += line;
            }
        }
        for (int i = 0; i + 1 < kRows; ++i) {
            for (int j = 0; j + 1 < kColumns; ++j) {
                // OBJ indices start at 1. Cell (0, 0) has a = 1 and b = 321, and its face runs
                // around the cell as 1, 2, 322, 321. Every corner uses normal 1.
                const int a = i * kColumns + j + 1;
                const int b = a + kColumns;
                out.text += "f " + std::to_string(a) + "/" + std::to_string(a) + "/1 " + std::to_string(a + 1) + "/" +
                            std::to_string(a + 1) + "/1 " + std::to_string(b + 1) + "/" + std::to_string(b + 1) +
                            "/1 " + std::to_string(b) + "/" + std::to_string(b) + "/1\n";
                for (const int k : {a, a, 1, a + 1, a + 1, 1, b + 1, b + 1, 1, b, b, 1})
                    out.numbers.push_back(std::to_string(k));
            }
        }
        return out;
    }();
    return s;
}

void BM_ObjEngine(benchmark::State& state)
{
    const Sample& s = sample();
    for (auto _ : state) {
        // A new reader for each pass, so every iteration builds the model from nothing.
        RObjReader reader;
        reader.readObj(s.text.data(), s.text.size(), u"/bench/grid.obj", 1);
        benchmark::DoNotOptimize(reader.target->meshes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.text.size()));
}

void BM_ObjFloor(benchmark::State& state)
{
    const Sample& s = sample();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const std::string& n : s.numbers) {
            // from_chars leaves value alone when it fails, so a failed conversion would add zero.
            float value = 0.0f;
            std::from_chars(n.data(), n.data() + n.size(), value);
            // The sum depends on every conversion, which keeps the compiler from dropping any of
            // them.
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Uses the size of the whole OBJ text, as the engine run does, so that both byte rates can be
    // compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.text.size()));
}

}

BENCHMARK(BM_ObjEngine)->Name("obj/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjFloor)->Name("obj/reference")->Unit(benchmark::kMillisecond);
