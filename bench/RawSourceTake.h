#pragma once
// The hand-written side of the approval benches that take lines from
// source documents (bench_deliveryapproval, bench_purreceipt): the taker's
// lines read with their source lines' units and the box conversion, each
// source line's quantity summed in its unit (the first taking line names
// it), one guarded UPDATE per source line, the flag of each source
// document taken from; prepared statements, bound per row.

#include "platform/core/Decimal.h"
#include "platform/sql/Connection.h"

#include <benchmark/benchmark.h>

#include <QList>

#include <functional>
#include <map>
#include <set>

namespace tallybench {

struct RawStep {
    int docIt;
    platform::Decimal qty;
};

// `read` answers DocIt, Qty, UMCode, BaseEntry, BaseIt, the source line's
// UMCode and the conversion factor of the line's unit; keyed by (source
// document, source line).
inline std::map<std::pair<int, int>, RawStep> ReadSteps(platform::sql::Statement& read, const platform::Variant& taker)
{
    using platform::Decimal;
    std::map<std::pair<int, int>, RawStep> steps;
    read.BindAll({taker});
    while (read.Next()) {
        Decimal qty = Decimal::FromVariant(read.Value(1));
        if (read.Value(2).ToString().trimmed() != read.Value(5).ToString().trimmed())
            qty = qty * Decimal::FromVariant(read.Value(6));
        const auto [at, added] =
            steps.try_emplace({read.Value(3).ToInt(), read.Value(4).ToInt()}, RawStep{read.Value(0).ToInt(), qty});
        if (!added)
            at->second.qty = at->second.qty + qty;
    }
    read.Reset();
    return steps;
}

// Runs `take` once per step with the values `bind` gives, then `flag`
// (bound to the document three times) once per source document; skips the
// benchmark with an error when a source line did not change or the steps
// did not name `lines` lines of `documents` documents.
inline void TakeSteps(benchmark::State& state, const std::map<std::pair<int, int>, RawStep>& steps,
                      platform::sql::Statement& take, platform::sql::Statement& flag,
                      const std::function<QList<platform::Variant>(const std::pair<int, int>&, const RawStep&)>& bind,
                      size_t lines, size_t documents)
{
    using platform::Variant;
    std::set<int> sources;
    for (const auto& [source, step] : steps) {
        take.BindAll(bind(source, step));
        if (take.Execute() != 1)
            state.SkipWithError("a source line did not change");
        take.Reset();
        sources.insert(source.first);
    }
    if (steps.size() != lines || sources.size() != documents)
        state.SkipWithError("the lines did not name their source lines");
    for (const int q : sources) {
        flag.BindAll({Variant(q), Variant(q), Variant(q)});
        flag.Execute();
        flag.Reset();
    }
}

} // namespace tallybench
