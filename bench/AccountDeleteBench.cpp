// Deleting the first of 100 siblings in a chart of 5 000 accounts with
// 1 000 000 voucher lines on the other accounts, as the chart list does it:
// the in-use probes of the subtree (finance::AccountSubtreeInUse), then
// finance::DeleteAccountSubtree (the probes again inside the transaction,
// the renumbering of the 99 remaining siblings, the one delta, the commit).
// Against the raw form of the same work in the same run: the EXISTS probes
// once, the DELETE and the 99 UPDATEs, each its own statement. The split of
// the delete (probes, renumbering and apply) is reported as separate rows.
// Goal: the delete within 2x the raw statements. The chart is put back
// between iterations outside the timing.
//
// Also the check-item in-use probe over DefRef1-DefRef8 of the 1 M lines
// (finance::CheckItemUsageProbes through the providers) against its raw
// query. Goal: within 2x.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_accountdelete).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ChartLevels.h"
#include "bench/ServerBench.h"
#include "documents/finance/AccountSave.h"
#include "documents/finance/FinanceQueries.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/Collation.h"

#include <utility>

namespace {

using tallybench::OnPostgres;

constexpr int Children = 100;   // children of each of the 49 first-level accounts of class 1
constexpr int Deleted = 2;      // the first child of the first parent

QString Pos(int n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// The chart: 49 first-level accounts of class 1 (AcctID (p-1)*101+1), each
// with 100 children (the parent's id + c), and 51 first-level accounts of
// class 2 (4949 + l); 100 000 vouchers of ten lines on every leaf but the
// deleted one (AcctID 3 .. 5000), item 7 in the seventh slot of every
// 1 000th line; the chart kept in BenchChart for the restore.
const char* const PgFill[] = {
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
    "DC, CurrCode) SELECT (p - 1) * 101 + 1, '1' || lpad(p::text, 3, '0'), '1' || lpad(p::text, 3, '0'), 1, 1, "
    "'1.' || lpad(p::text, 2, '0') || '.', '1.', '1' || lpad(p::text, 3, '0'), 1, 0, 'D', 'RMB' "
    "FROM generate_series(1, 49) AS p",
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
    "DC, CurrCode) SELECT (p - 1) * 101 + 1 + c, '1' || lpad(p::text, 3, '0') || lpad(c::text, 3, '0'), "
    "'1' || lpad(p::text, 3, '0') || lpad(c::text, 3, '0'), 1, 2, "
    "'1.' || lpad(p::text, 2, '0') || '.' || lpad(c::text, 3, '0') || '.', '1.' || lpad(p::text, 2, '0') || '.', "
    "'1' || lpad(p::text, 3, '0') || lpad(c::text, 3, '0'), 1, 1, 'D', 'RMB' "
    "FROM generate_series(1, 49) AS p, generate_series(1, 100) AS c",
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
    "DC, CurrCode) SELECT 4949 + l, '2' || lpad(l::text, 3, '0'), '2' || lpad(l::text, 3, '0'), 2, 1, "
    "'2.' || lpad(l::text, 2, '0') || '.', '2.', '2' || lpad(l::text, 3, '0'), 1, 1, 'D', 'RMB' "
    "FROM generate_series(1, 51) AS l",
    "INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) SELECT v, 1, 'CG' FROM generate_series(1, 100000) AS v",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, DefRef7) "
    "SELECT 1 + i / 10, 1 + i % 10, 3 + i % 4998, 'RMB', 1, CASE WHEN i % 1000 = 999 THEN 7 END "
    "FROM generate_series(0, 999999) AS i",
    "CREATE TABLE BenchChart AS SELECT * FROM T0102010",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM g WHERE p < 49) "
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
    "DC, CurrCode) SELECT (p - 1) * 101 + 1, printf('1%03d', p), printf('1%03d', p), 1, 1, printf('1.%02d.', p), '1.', "
    "printf('1%03d', p), 1, 0, 'D', 'RMB' FROM g",
    "WITH RECURSIVE g(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM g WHERE p < 49), "
    "k(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM k WHERE c < 100) "
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
    "DC, CurrCode) SELECT (p - 1) * 101 + 1 + c, printf('1%03d%03d', p, c), printf('1%03d%03d', p, c), 1, 2, "
    "printf('1.%02d.%03d.', p, c), printf('1.%02d.', p), printf('1%03d%03d', p, c), 1, 1, 'D', 'RMB' FROM g, k",
    "WITH RECURSIVE g(l) AS (SELECT 1 UNION ALL SELECT l + 1 FROM g WHERE l < 51) "
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
    "DC, CurrCode) SELECT 4949 + l, printf('2%03d', l), printf('2%03d', l), 2, 1, printf('2.%02d.', l), '2.', "
    "printf('2%03d', l), 1, 1, 'D', 'RMB' FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000) "
    "INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) SELECT v, 1, 'CG' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, DefRef7) "
    "SELECT 1 + i / 10, 1 + i % 10, 3 + i % 4998, 'RMB', 1, CASE WHEN i % 1000 = 999 THEN 7 END FROM g",
    "CREATE TABLE BenchChart AS SELECT * FROM T0102010",
};

// The raw side's own connection to the account set, on the run's backend.
struct Env : tallybench::ServerBench {
    PGconn* pg = nullptr;
    sqlite3* db = nullptr;

    Env()
    {
        fixture.GrantRight(2001);
        FillBackend(PgFill, SqliteFill);
        if (OnPostgres())
            pg = PQconnectdb(pgInfo.constData());
        else
            db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
    }
    ~Env()
    {
        if (pg)
            PQfinish(pg);
        if (db)
            sqlite3_close(db);
    }

    // Statements without rows (several in one text); a failure ends the run.
    void Exec(const char* sql) const
    {
        if (pg) {
            PGresult* r = PQexec(pg, sql);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("%s failed: %s", sql, PQerrorMessage(pg));
            PQclear(r);
        } else if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            qFatal("%s failed: %s", sql, sqlite3_errmsg(db));
        }
    }

    // Whether the query answers a row.
    bool Exists(const char* sql) const
    {
        if (pg) {
            PGresult* r = PQexec(pg, sql);
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                qFatal("%s failed: %s", sql, PQerrorMessage(pg));
            const bool found = PQntuples(r) > 0;
            PQclear(r);
            return found;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s failed: %s", sql, sqlite3_errmsg(db));
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return found;
    }

    // The chart as filled; on PostgreSQL its dead rows vacuumed away.
    void Restore() const
    {
        Exec("BEGIN; DELETE FROM T0102010; INSERT INTO T0102010 SELECT * FROM BenchChart; COMMIT;");
        if (pg)
            Exec("VACUUM T0102010");
    }

    // The raw renumbering: the DELETE and one UPDATE per remaining sibling,
    // in one transaction.
    void RawDeleteAndRenumber() const
    {
        Exec("BEGIN");
        Exec("DELETE FROM T0102010 WHERE AcctID = 2");
        if (pg) {
            for (int c = 2; c <= Children; ++c) {
                const QByteArray level = (QStringLiteral("1.01.") + Pos(c - 1, 3) + u'.').toUtf8();
                const QByteArray id = QByteArray::number(1 + c);
                const char* values[] = {level.constData(), id.constData()};
                PGresult* r = PQexecPrepared(pg, "renumber", 2, values, nullptr, nullptr, 0);
                if (PQresultStatus(r) != PGRES_COMMAND_OK)
                    qFatal("update failed: %s", PQerrorMessage(pg));
                PQclear(r);
            }
        } else {
            QList<std::pair<int, QByteArray>> levels;
            for (int c = 2; c <= Children; ++c)
                levels.append({1 + c, (QStringLiteral("1.01.") + Pos(c - 1, 3) + u'.').toUtf8()});
            tallybench::SqliteSetLevels(db, levels);
        }
        Exec("COMMIT");
    }
    bool prepared = false;
    void PrepareRenumber()
    {
        if (pg && !std::exchange(prepared, true)) {
            PGresult* r = PQprepare(pg, "renumber", "UPDATE T0102010 SET LevelCode = $1 WHERE AcctID = $2::int", 2, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("prepare failed: %s", PQerrorMessage(pg));
            PQclear(r);
        }
    }
};

Env* shared = nullptr;

std::unique_ptr<platform::ClientDataSet> Chart()
{
    auto ds = std::make_unique<platform::ClientDataSet>();
    ds->SetRemoteServer(QXDllExport::AppServer);
    ds->SetProviderName(QStringLiteral("QX_DMAccounting"));
    ds->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType,LevelCode"));
    ds->Open();
    ds->SetIndexFieldNames(QStringLiteral("AcctType;LevelCode"));
    return ds;
}

const QString DeletedLevel = QStringLiteral("1.01.001.");

// What the list does: the probes, then the delete in its transaction.
void AccountDelete(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        shared->Restore();
        auto chart = Chart();
        state.ResumeTiming();

        if (!finance::AccountSubtreeInUse(DeletedLevel, QStringLiteral("x")).isEmpty()) {
            state.SkipWithError("the account is in use");
            break;
        }
        finance::DeleteAccountSubtree(*chart, Deleted);

        state.PauseTiming();
        if (chart->RecordCount() != 4999 || chart->ChangeCount() != 0) {
            state.SkipWithError("the delete did not go through");
            break;
        }
        state.ResumeTiming();
    }
}

// The split: the probes alone (asked once).
void AccountDeleteProbes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(finance::AccountSubtreeInUse(DeletedLevel, QStringLiteral("x")));
}

// The split: the renumbering in memory over the loaded chart.
void AccountDeleteRenumber(benchmark::State& state)
{
    shared->Restore();
    auto chart = Chart();
    for (auto _ : state) {
        QList<finance::ChartAccount> rows;
        state.PauseTiming();
        chart->SetFiltered(false);
        state.ResumeTiming();
        for (chart->First(); !chart->Eof(); chart->Next()) {
            finance::ChartAccount a;
            a.acctID = chart->FieldByName(QStringLiteral("AcctID")).AsInteger();
            a.levelCode = chart->FieldByName(QStringLiteral("LevelCode")).AsString();
            a.pLevelCode = chart->FieldByName(QStringLiteral("PLevelCode")).AsString();
            a.acctType = chart->FieldByName(QStringLiteral("AcctType")).AsInteger();
            a.isNode = chart->FieldByName(QStringLiteral("IsNode")).AsBoolean();
            rows.append(a);
        }
        benchmark::DoNotOptimize(finance::RemoveSubtree(rows, Deleted));
    }
}

void RawDelete(benchmark::State& state)
{
    const char* probes[] = {
        "SELECT 1 FROM T0210120 l JOIN T0102010 a ON a.AcctID = l.ItAcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0211001 t JOIN T0102010 a ON a.AcctID = t.AcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0210220 l JOIN T0102010 a ON a.AcctID = l.ItAcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0211007 b JOIN T0102010 a ON a.AcctID = b.AcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0100040 s JOIN T0102010 a ON a.AcctID IN (s.SalAdvance, s.SalCashDiscount, s.PurAdvance, "
        "s.PurCashDiscount, s.RoundingAccount, s.REDiffGain, s.REDiffLoss, s.ReconciliationDifference, s.MBaseCost, "
        "s.MBaseOCost, s.PurPostingDifference, s.SalPostingDifference) WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0000051 d JOIN T0102010 a ON a.AcctID = d.DocTypeAcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0211018 o JOIN T0102010 a ON a.AcctID = o.AcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0102010 a WHERE a.LevelCode LIKE '1.01.001.%' AND (EXISTS (SELECT 1 FROM T0220200 h WHERE "
        "h.DocAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0220220 l WHERE l.ItAcctID = a.AcctID) OR EXISTS (SELECT 1 "
        "FROM T0220300 h WHERE h.DocAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0220320 l WHERE l.ItAcctID = "
        "a.AcctID)) LIMIT 1",
        "SELECT 1 FROM T0102010 a WHERE a.LevelCode LIKE '1.01.001.%' AND (EXISTS (SELECT 1 FROM T0108010 c WHERE "
        "c.DealAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0103010 s WHERE s.DealAcctID = a.AcctID OR s.PayAcctID = "
        "a.AcctID)) LIMIT 1"};
    // The subtree's LIKE in the backend's spelling, as the server sends it.
    const QString like = platform::sql::LikeSql(OnPostgres() ? platform::sql::Backend::PostgreSQL
                                                             : platform::sql::Backend::SQLite,
                                                QStringLiteral("a.LevelCode"), QStringLiteral("'1.01.001.%'"));
    QList<QByteArray> statements;
    for (const char* probe : probes)
        statements.append(QString::fromLatin1(probe).replace(QStringLiteral("a.LevelCode LIKE '1.01.001.%'"), like).toUtf8());
    shared->PrepareRenumber();
    for (auto _ : state) {
        state.PauseTiming();
        shared->Restore();
        state.ResumeTiming();
        for (const QByteArray& probe : statements)
            if (shared->Exists(probe.constData()))
                qFatal("raw probe found a use");
        shared->RawDeleteAndRenumber();
    }
}

// The item in-use probe of a used item (found at the 999th line) and of an
// unused one (every slot of every line read).
void ItemProbe(benchmark::State& state)
{
    const int id = int(state.range(0));
    for (auto _ : state) {
        bool used = false;
        for (const finance::UsageProbe& probe : finance::CheckItemUsageProbes(12, id)) {
            platform::ClientDataSet ds;
            ds.SetRemoteServer(QXDllExport::AppServer);
            ds.SetProviderName(probe.provider);
            ds.SetCommandText(probe.commandText);
            ds.Open();
            if ((used = !ds.IsEmpty()))
                break;
        }
        benchmark::DoNotOptimize(used);
    }
}

void RawItemProbe(benchmark::State& state)
{
    const QByteArray id = QByteArray::number(state.range(0));
    QByteArray refs;
    for (int k = 1; k <= 8; ++k)
        refs += (k > 1 ? " OR " : "") + QByteArray("l.DefRef") + QByteArray::number(k) + " = " + id;
    const QByteArray lines = "SELECT 1 FROM T0210120 l JOIN T0210100 h ON h.DocEntry = l.DocEntry WHERE " + refs + " LIMIT 1";
    const QByteArray others = "SELECT 1 FROM T0211018 l WHERE " + refs + " UNION ALL SELECT 1 FROM T0220220 l WHERE " +
                              refs + " UNION ALL SELECT 1 FROM T0220320 l WHERE " + refs + " LIMIT 1";
    for (auto _ : state) {
        bool used = shared->Exists(lines.constData()) || shared->Exists(others.constData());
        benchmark::DoNotOptimize(used);
    }
}

BENCHMARK(AccountDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(AccountDeleteProbes)->Unit(benchmark::kMillisecond);
BENCHMARK(AccountDeleteRenumber)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemProbe)->Arg(7)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(RawItemProbe)->Arg(7)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(
        argc, argv, {{"AccountDelete", "RawDelete"}, {"ItemProbe/7", "RawItemProbe/7"}, {"ItemProbe/99", "RawItemProbe/99"}});
    shared = nullptr;
    return rc;
}
