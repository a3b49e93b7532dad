// Variant against QVariant doing the same work. Each pair runs in one
// process, so the ratio between them is what matters, not the times.
#include "BenchRatio.h"
#include "platform/core/Variant.h"

#include <QVariant>
#include <benchmark/benchmark.h>
#include <vector>

using platform::Variant;

namespace {

// Divisible by four, so each of the four kinds of value below appears 256 times.
constexpr int N = 1024;

// Cycles through int, double, string and 64-bit integer by index: 4 gives 4, 5 gives 2.5, 6 gives
// "code6". Neighbours therefore never come from the same source type, and the compare benchmarks,
// which walk adjacent pairs, measure mixed-type comparisons only.
std::vector<Variant> MakeValues()
{
    std::vector<Variant> v;
    v.reserve(N);
    for (int i = 0; i < N; ++i) {
        switch (i % 4) {
        case 0: v.emplace_back(i); break;
        case 1: v.emplace_back(i * 0.5); break;
        case 2: v.emplace_back(QStringLiteral("code%1").arg(i)); break;
        // The cast comes before the shift because shifting a 32-bit int by 33 is undefined. Index
        // 3 gives 25769803776, already too large for 32 bits.
        default: v.emplace_back(qint64(i) << 33); break;
        }
    }
    return v;
}

// Must produce the same sequence as MakeValues, or the copy and compare pairs no longer do equal
// work.
std::vector<QVariant> MakeQValues()
{
    std::vector<QVariant> v;
    v.reserve(N);
    for (int i = 0; i < N; ++i) {
        switch (i % 4) {
        case 0: v.emplace_back(i); break;
        case 1: v.emplace_back(i * 0.5); break;
        case 2: v.emplace_back(QStringLiteral("code%1").arg(i)); break;
        default: v.emplace_back(qint64(i) << 33); break;
        }
    }
    return v;
}

void BM_Construct_Variant(benchmark::State& state)
{
    // Built once outside the timed loop, so the string case measures wrapping an existing QString
    // and not creating its text. The destructors of a, b and c do fall inside the timing.
    const QString text = QStringLiteral("code");
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            Variant a(i);
            Variant b(i * 0.5);
            Variant c(text);
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(b);
            benchmark::DoNotOptimize(c);
        }
    }
    // Three values are built per inner step, so one iteration counts as 3072 items.
    state.SetItemsProcessed(state.iterations() * N * 3);
}

void BM_Construct_QVariant(benchmark::State& state)
{
    const QString text = QStringLiteral("code");
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            QVariant a(i);
            QVariant b(i * 0.5);
            QVariant c(text);
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(b);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * N * 3);
}

void BM_Copy_Variant(benchmark::State& state)
{
    const auto values = MakeValues();
    // Starts out default-constructed, so only the first pass assigns over empty values; later
    // passes overwrite each slot with the value it already holds.
    std::vector<Variant> target(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            target[i] = values[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void BM_Copy_QVariant(benchmark::State& state)
{
    const auto values = MakeQValues();
    std::vector<QVariant> target(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            target[i] = values[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void BM_Compare_Variant(benchmark::State& state)
{
    const auto values = MakeValues();
    for (auto _ : state) {
        // Summing the results and handing the sum to DoNotOptimize keeps the compiler from
        // dropping the comparisons.
        int less = 0;
        for (int i = 1; i < N; ++i)
            less += Variant::Compare(values[i - 1], values[i]) < 0;
        benchmark::DoNotOptimize(less);
    }
    // Starting at index 1 gives N - 1 = 1023 adjacent pairs per pass.
    state.SetItemsProcessed(state.iterations() * (N - 1));
}

void BM_Compare_QVariant(benchmark::State& state)
{
    const auto values = MakeQValues();
    for (auto _ : state) {
        int less = 0;
        // QVariant::compare can also return Unordered, for example for a number against a string;
        // that counts as not less here.
        for (int i = 1; i < N; ++i)
            less += QVariant::compare(values[i - 1], values[i]) == QPartialOrdering::Less;
        benchmark::DoNotOptimize(less);
    }
    state.SetItemsProcessed(state.iterations() * (N - 1));
}

} // namespace

BENCHMARK(BM_Construct_Variant);
BENCHMARK(BM_Construct_QVariant);
BENCHMARK(BM_Copy_Variant);
BENCHMARK(BM_Copy_QVariant);
BENCHMARK(BM_Compare_Variant);
BENCHMARK(BM_Compare_QVariant);

int main(int argc, char** argv)
{
    // The pairs refer to the benchmarks by their registered names, which BENCHMARK takes from the
    // function names, so renaming a function means changing its string here too.
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_Construct_Variant", "BM_Construct_QVariant"},
                                      {"BM_Copy_Variant", "BM_Copy_QVariant"},
                                      {"BM_Compare_Variant", "BM_Compare_QVariant"}});
}
