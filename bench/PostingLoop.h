#pragma once
// The posting benchmarks' timed loop: documents 1, 2, ... (one an
// iteration) posted through one engine on the fixture's shell; opening a
// document's header, lines and fee rows (by DocEntry, through the given
// providers) is outside the timing. A refused posting ends the run with
// its text, and the last document must hold its voucher. The loop reports
// the documents posted a second of wall-clock time ("posted/s wall",
// WallRate).

#include "client/ChildShell.h"
#include "client/docvouchers/DocPostingDM.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"

#include <QString>
#include <array>
#include <chrono>
#include <benchmark/benchmark.h>

namespace tallybench {

// The wall-clock time of a run's timed parts, for the documents posted a
// second of real time: google-benchmark's items/s divides by the main
// thread's CPU time, which leaves out what another thread or process (the
// server's, PostgreSQL's) spends on a posting while the main one waits.
class WallRate {
public:
    void Start() { m_from = std::chrono::steady_clock::now(); }
    void Stop() { m_total += std::chrono::steady_clock::now() - m_from; }
    // Sets the counter "posted/s wall" to items over the time measured.
    void Report(benchmark::State& state, long long items) const
    {
        const double seconds = std::chrono::duration<double>(m_total).count();
        if (seconds > 0)
            state.counters["posted/s wall"] = double(items) / seconds;
    }

private:
    std::chrono::steady_clock::time_point m_from;
    std::chrono::steady_clock::duration m_total{};
};

// Answers the number of documents posted.
inline int PostDocuments(benchmark::State& state, TChildShell& shell, const std::array<const char*, 3>& providers)
{
    TDocPosting engine(shell, shell.GetListData());
    std::array<platform::ClientDataSet, 3> sets;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        sets[i].SetRemoteServer(&shell.GetConnection());
        sets[i].SetProviderName(QLatin1String(providers[i]));
    }
    int doc = 0;
    WallRate wall;
    for (auto _ : state) {
        state.PauseTiming();
        ++doc;
        for (platform::ClientDataSet& ds : sets) {
            ds.Close();
            ds.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(doc));
            ds.Open();
        }
        state.ResumeTiming();
        wall.Start();
        try {
            engine.PostDocument(sets[0], &sets[1], &sets[2]);
            wall.Stop();
        } catch (const platform::Error& e) {
            state.SkipWithError(qPrintable(QStringLiteral("document %1: %2").arg(doc).arg(e.Message())));
            return doc;
        }
    }
    if (sets[0].FieldByName(QStringLiteral("JrnlID")).AsInteger() <= 0)
        state.SkipWithError("the last document got no voucher");
    state.SetItemsProcessed(state.iterations());
    wall.Report(state, state.iterations());
    return doc;
}

} // namespace tallybench
