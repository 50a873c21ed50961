// UTF-8 <-> UTF-16 conversion throughput of the text converter against
// glibc's iconv on the same mixed Japanese and ASCII text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iconv.h>
#include <string>

#include "engine/core/RTextConverter.h"

namespace {

const std::string& utf8Sample()
{
    static const std::string text = [] {
        std::string out;
        while (out.size() < (1u << 20))
            out += "\"name\": \"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86 field 01\", \xF0\x9F\x98\x80\n";
        return out;
    }();
    return text;
}

const std::u16string& utf16Sample()
{
    static const std::u16string text = [] {
        std::u16string out;
        RTextConverter::toWString(out, utf8Sample().data(), utf8Sample().size(), RTextEncoding::UTF8);
        return out;
    }();
    return text;
}

void iconvRun(iconv_t cd, const char* in, size_t inBytes, std::string& out)
{
    char* src = const_cast<char*>(in);
    char* dst = out.data();
    size_t left = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &src, &inBytes, &dst, &left);
}

template <typename F>
double secondsOf(F&& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration converts the sample once with the engine and once with
// iconv; the counters give both rates and the time ratio (engine / iconv).
void report(benchmark::State& state, double engine, double reference, size_t bytes)
{
    const double mb = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["engine_MBps"] = engine > 0 ? mb / engine : 0;
    state.counters["iconv_MBps"] = reference > 0 ? mb / reference : 0;
    state.counters["ratio"] = reference > 0 ? engine / reference : 0;
}

void utf8ToUtf16(benchmark::State& state)
{
    const std::string& in = utf8Sample();
    std::u16string out;
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    std::string reference(in.size() * 2 + 16, '\0');
    double engine = 0, baseline = 0;
    for (auto _ : state) {
        engine += secondsOf([&] { RTextConverter::toWString(out, in.data(), in.size(), RTextEncoding::UTF8); });
        baseline += secondsOf([&] { iconvRun(cd, in.data(), in.size(), reference); });
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(reference.data());
    }
    iconv_close(cd);
    report(state, engine, baseline, in.size());
}

void utf16ToUtf8(benchmark::State& state)
{
    const std::u16string& in = utf16Sample();
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    std::string reference(in.size() * 3 + 16, '\0');
    double engine = 0, baseline = 0;
    for (auto _ : state) {
        engine += secondsOf([&] { RTextConverter::toStdString(out, in.data(), in.size(), RTextEncoding::UTF8); });
        baseline += secondsOf(
            [&] { iconvRun(cd, reinterpret_cast<const char*>(in.data()), in.size() * 2, reference); });
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(reference.data());
    }
    iconv_close(cd);
    report(state, engine, baseline, in.size() * 2);
}

} // namespace

BENCHMARK(utf8ToUtf16)->Name("UTF-8 to UTF-16, 1 MiB")->Unit(benchmark::kMillisecond);
BENCHMARK(utf16ToUtf8)->Name("UTF-16 to UTF-8, 1 MiB")->Unit(benchmark::kMillisecond);
