#pragma once
// What the customer and supplier list benchmarks share (bench_customerlist,
// bench_supplierlist): documents naming partners in the tables of the
// server's usage table, the list's load of up to Limit rows against the raw
// SQL of the same statement, and the delete of an unused partner through
// its provider in a server transaction (the server's usage check over every
// table of its usage table, then the delete) against the same usage
// statement and delete sent raw in one transaction.

#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/PartnerListForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "server/core/ReferenceGuard.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tallybench::partnerlist {

constexpr int Limit = 2000;

// rows documents (DocEntry base + 1 …) in a header table, naming partners
// 1 to used in turn through the column key.
inline QByteArray DocumentFill(const char* table, const char* key, int rows, int base, int used)
{
    const QString sql = OnPostgres()
        ? QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, %2, DocStatus) SELECT g + %3, 1, 'D' || g, g % %4 + 1, "
                         "'CG' FROM generate_series(1, %5) AS g")
        : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %5) INSERT INTO %1 "
                         "(DocEntry, ObjType, DocNum, %2, DocStatus) SELECT n + %3, 1, 'D' || n, n % %4 + 1, 'CG' FROM g");
    return sql.arg(QLatin1String(table), QLatin1String(key)).arg(base).arg(used).arg(rows).toUtf8();
}

// Fills the run's backend with the partners' statements, then the
// documents; gives the user full right on the partners' object type and
// prepares the list as the shell does before its first show.
template <class List>
std::unique_ptr<List> FillAndPrepare(ServerBench& env, std::span<const char* const> pg, std::span<const char* const> sqlite,
                                     const std::vector<QByteArray>& documents, int objType)
{
    std::vector<const char*> pgAll(pg.begin(), pg.end()), sqliteAll(sqlite.begin(), sqlite.end());
    for (const QByteArray& d : documents)
        (OnPostgres() ? pgAll : sqliteAll).push_back(d.constData());
    env.FillBackend(pgAll, sqliteAll);
    env.fixture.GrantRight(objType, 1);
    auto list = std::make_unique<List>();
    bool canShow = true;
    list->PrepareModule(canShow);
    return list;
}

// Sets the list's row limit and condition and loads it once; the command
// text the list sent.
inline QString PrepareLoad(TPartnerListForm& list, const QString& where)
{
    list.TopCount = Limit;
    list.WhereText = where;
    list.LoadData(true);
    return list.cdsData->CommandText();
}

inline void ListLoad(benchmark::State& state, TPartnerListForm& list, const QString& where)
{
    PrepareLoad(list, where);
    TimeLookup(state, Limit, [&] {
        list.LoadData(true);
        return list.cdsData->RecordCount();
    });
}

inline void RawLoad(benchmark::State& state, TPartnerListForm& list, const QString& where, const QString& providerSql,
                    const ServerBench& env)
{
    RawRead(state, RawStatement(PrepareLoad(list, where), providerSql), env.pgInfo, env.file, Limit);
}

// The delete of the partner next() names through the provider (its key
// column key), in a server transaction: the server's usage check, then the
// delete.
inline void DeleteChecked(benchmark::State& state, const QString& provider, const QString& key,
                          const std::function<int()>& next)
{
    for (auto _ : state) {
        state.PauseTiming();
        platform::ClientDataSet row;
        row.SetRemoteServer(QXDllExport::ShellConnection);
        row.SetProviderName(provider);
        row.SetCommandText(QStringLiteral("WHERE %1 = %2").arg(key).arg(next()));
        row.Open();
        if (row.IsEmpty()) {
            state.SkipWithError("no partner left to delete");
            break;
        }
        row.Delete();
        state.ResumeTiming();
        QXDllExport::ServerBeginTrans();
        QXDllExport::ApplyUpdatesChecked(row, true);
        QXDllExport::ServerCommitTrans();
    }
}

// The same statements raw: the server's usage statement for the table
// (one EXISTS per table of its usage table the set has), then the delete,
// in one transaction.
inline void RawDelete(benchmark::State& state, const QString& table, const QString& key, const ServerBench& env,
                      const std::function<int()>& next)
{
    const ReferenceGuard::Guarded& partners = *ReferenceGuard::Find(table);
    const QString probe = ReferenceGuard::UsageStatement(partners.references);
    RawWriteEach(
        state,
        [&] {
            const QString id = QString::number(next());
            QString check = probe;
            check.replace(QStringLiteral("?"), id);
            return (QStringLiteral("BEGIN;") + check +
                    QStringLiteral(";DELETE FROM %1 WHERE %2 = %3; COMMIT;").arg(table.toLower(), key, id))
                .toUtf8();
        },
        env.pgInfo, env.file, 1);
}

} // namespace tallybench::partnerlist
