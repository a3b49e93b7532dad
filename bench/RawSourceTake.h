#pragma once
// The hand-written side of the approval benches that take lines from
// source documents (bench_deliveryapproval, bench_purreceipt,
// bench_stockreceipt, bench_purreturn): the taker's
// lines read with their source lines' units and the box conversion, each
// source line's quantity summed in its unit (the first taking line names
// it), one guarded UPDATE per source line, the flag of each source
// document taken from, the lines to book read in the items' units and
// booked into stock; prepared statements, bound per row.

#include "platform/core/Decimal.h"
#include "platform/sql/Connection.h"

#include <benchmark/benchmark.h>

#include <QList>

#include <functional>
#include <map>
#include <set>
#include <vector>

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

// A line to book into or out of stock: its item, the item's unit, the
// quantity in that unit and (booking in) the line's amount.
struct Booking {
    platform::Variant part;
    platform::Variant unit;
    platform::Variant qty;
    platform::Variant amount;
};

// `booked` answers PartID, Qty, UMCode, the item's UMCode, the conversion
// factor of the line's unit and (with `amounts`) the line's amount; the
// quantity is converted to the item's unit, the amount rounded to 6 places.
inline std::vector<Booking> ReadBookings(platform::sql::Statement& booked, const platform::Variant& doc, bool amounts)
{
    using platform::Decimal;
    std::vector<Booking> bookings;
    booked.BindAll({doc});
    while (booked.Next()) {
        Decimal qty = Decimal::FromVariant(booked.Value(1));
        if (booked.Value(2).ToString().trimmed() != booked.Value(3).ToString().trimmed())
            qty = qty * Decimal::FromVariant(booked.Value(4));
        bookings.push_back({booked.Value(0), booked.Value(3), qty.ToVariant(),
                            amounts ? Decimal::FromVariant(booked.Value(5)).Round(6).ToVariant() : platform::Variant()});
    }
    booked.Reset();
    return bookings;
}

// The bookings into the warehouse row (W1 of plant 01) and the plant row
// of each item, in the rows' unit, at the line's amount (the average price
// kept); skips the benchmark with an error when a row did not change.
struct StockIn {
    platform::sql::Statement warehouse;
    platform::sql::Statement plant;

    explicit StockIn(platform::sql::Connection& c)
        : warehouse(c.Prepare(QStringLiteral(
              "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, "
              "InvAvgPrice = CASE WHEN InvCurr + ? > 0 THEN (COALESCE(InvAvgValue, 0) + ?) / (InvCurr + ?) ELSE "
              "InvAvgPrice END, InvInDate = ? WHERE InvPartID = ? AND InvFTCode = '01' AND InvWHCode = 'W1' AND InvUM = ?"))),
          plant(c.Prepare(QStringLiteral(
              "UPDATE T0101015 SET FTCurr = FTCurr + ?, FTUsable = FTUsable + ?, FTAvgValue = COALESCE(FTAvgValue, 0) + ?, "
              "FTAvgPrice = CASE WHEN FTCurr + ? > 0 THEN (COALESCE(FTAvgValue, 0) + ?) / (FTCurr + ?) ELSE FTAvgPrice END, "
              "FTInDate = ? WHERE FTPartID = ? AND FTFTCode = '01' AND FTUM = ?")))
    {
    }

    void Book(benchmark::State& state, const std::vector<Booking>& bookings, const platform::Variant& date)
    {
        for (const Booking& b : bookings) {
            warehouse.BindAll({b.qty, b.amount, b.qty, b.amount, b.qty, date, b.part, b.unit});
            if (warehouse.Execute() != 1)
                state.SkipWithError("a warehouse row did not change");
            warehouse.Reset();
            plant.BindAll({b.qty, b.qty, b.amount, b.qty, b.amount, b.qty, date, b.part, b.unit});
            if (plant.Execute() != 1)
                state.SkipWithError("a plant row did not change");
            plant.Reset();
        }
    }
};

} // namespace tallybench
