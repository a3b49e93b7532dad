#pragma once
// Runs the registered benchmarks and then prints, for each pair of names, the
// ratio of their times per iteration measured in this run: figures in one run
// are comparable, absolute times across machines are not.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tallybench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// pairs: (subject, baseline); prints subject/baseline.
inline int RunWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-44s %10s\n", "ratio (subject / baseline)", "x");
    for (const auto& [subject, baseline] : pairs) {
        auto s = reporter.times.find(subject);
        auto b = reporter.times.find(baseline);
        if (s == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            continue;
        std::printf("%-44s %10.2f\n", (subject + " / " + baseline).c_str(), s->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace tallybench
