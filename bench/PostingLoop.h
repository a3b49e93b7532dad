#pragma once
// The posting benchmarks' timed loop: documents 1, 2, ... (one an
// iteration) posted through one engine on the fixture's shell; opening a
// document's header, lines and fee rows (by DocEntry, through the given
// providers) is outside the timing. A refused posting ends the run with
// its text, and the last document must hold its voucher.

#include "client/ChildShell.h"
#include "client/docvouchers/DocPostingDM.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"

#include <QString>
#include <array>
#include <benchmark/benchmark.h>

namespace tallybench {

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
    for (auto _ : state) {
        state.PauseTiming();
        ++doc;
        for (platform::ClientDataSet& ds : sets) {
            ds.Close();
            ds.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(doc));
            ds.Open();
        }
        state.ResumeTiming();
        try {
            engine.PostDocument(sets[0], &sets[1], &sets[2]);
        } catch (const platform::Error& e) {
            state.SkipWithError(qPrintable(QStringLiteral("document %1: %2").arg(doc).arg(e.Message())));
            return doc;
        }
    }
    if (sets[0].FieldByName(QStringLiteral("JrnlID")).AsInteger() <= 0)
        state.SkipWithError("the last document got no voucher");
    state.SetItemsProcessed(state.iterations());
    return doc;
}

} // namespace tallybench
