#pragma once
// Runs the registered benchmarks and then prints, for each pair of names, the
// ratio of their times per iteration measured in this run: figures in one run
// are comparable, absolute times across machines are not.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tallybench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With --benchmark_repetitions a benchmark's time is its median (the
    // repetitions' own runs and other aggregates are not kept).
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    times[name] = run.GetAdjustedRealTime();
                    medians.insert(name);
                }
            } else if (!medians.count(name)) {
                times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

// A benchmark's name without the "/iterations:n" that
// TALLY_BENCH_ITERATIONS changes.
inline std::string StableName(std::string subject)
{
    const std::size_t at = subject.find("/iterations:");
    if (at != std::string::npos) {
        const std::size_t end = subject.find('/', at + 1);
        subject.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return subject;
}

// The row of a ratio in bench/goals.tsv: "subject / baseline".
inline std::string RatioRow(const std::string& subject, const std::string& baseline)
{
    return StableName(subject) + " / " + StableName(baseline);
}

// The program's name without its folder: the bench column of goals.tsv.
inline std::string BenchName(const char* argv0)
{
    std::string name = argv0 ? argv0 : "";
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// pairs: (subject, baseline); prints subject/baseline. With
// TALLY_BENCH_RATIOS=<file> each ratio is also appended to the file as
// "bench<TAB>row<TAB>ratio" (scripts/bench's table of goals reads it);
// TALLY_BENCH_LIST_RATIOS=1 appends the rows with an empty ratio and runs
// nothing.
inline int RunWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs)
{
    const std::string bench = BenchName(argc > 0 ? argv[0] : nullptr);
    const char* ratioFile = std::getenv("TALLY_BENCH_RATIOS");
    std::FILE* out = ratioFile && *ratioFile ? std::fopen(ratioFile, "a") : nullptr;
    const char* list = std::getenv("TALLY_BENCH_LIST_RATIOS");
    if (list && *list && *list != '0') {
        for (const auto& pair : pairs)
            std::fprintf(out ? out : stdout, "%s\t%s\t\n", bench.c_str(), RatioRow(pair.first, pair.second).c_str());
        if (out)
            std::fclose(out);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        if (out)
            std::fclose(out);
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-44s %10s\n", "ratio (subject / baseline)", "x");
    for (const auto& [subject, baseline] : pairs) {
        auto s = reporter.times.find(subject);
        auto b = reporter.times.find(baseline);
        if (s == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            continue;
        std::printf("%-44s %10.2f\n", (subject + " / " + baseline).c_str(), s->second / b->second);
        if (out)
            std::fprintf(out, "%s\t%s\t%.4f\n", bench.c_str(), RatioRow(subject, baseline).c_str(), s->second / b->second);
    }
    if (out)
        std::fclose(out);
    benchmark::Shutdown();
    return 0;
}

} // namespace tallybench
