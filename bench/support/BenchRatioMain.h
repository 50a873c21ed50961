#pragma once
// The main of a benchmark program that, after the usual table, prints the
// time ratio of every pair of runs named "<case>/engine" and
// "<case>/reference" (engine time over reference time: 1.00 is parity), and
// of "<case>/engine" over "<case>/floor" where no peer exists. With
// repetitions, each side counts its fastest run: on a shared machine the
// others only add time that neither side's code spent.
// Include it in exactly one source file of the program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace qx::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // The run's name without the suffixes of its timing options
            // (iterations, manual or real time), which follow the side.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const size_t slash = name.rfind('/');
            if (slash == std::string::npos)
                continue;
            const double perIteration = run.GetAdjustedRealTime();
            const auto [it, added] = m_times[name.substr(0, slash)].emplace(name.substr(slash + 1), perIteration);
            if (!added)
                it->second = std::min(it->second, perIteration);
        }
    }

    void printRatios() const
    {
        for (const auto& [name, sides] : m_times) {
            const auto engine = sides.find("engine");
            if (engine == sides.end())
                continue;
            for (const char* peer : {"reference", "floor"}) {
                const auto other = sides.find(peer);
                if (other != sides.end() && other->second > 0)
                    std::printf("ratio %-40s engine/%s = %.3f\n", name.c_str(), peer,
                                engine->second / other->second);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
};

} // namespace qx::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qx::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
