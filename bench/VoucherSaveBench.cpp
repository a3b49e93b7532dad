// The server's part of a GL voucher save and of a draft voucher's deletion
// clean-up, each against the raw SQL doing the same in the same run, over
// 100 000 vouchers with 1 000 000 lines and journals of 1 000 000 lines
// (250 000 in each of the four, most of them linked to a voucher).
//
// - Save: a new voucher of 20 lines stored (header and lines inserted by
//   statements prepared once, as the providers' apply does) between the
//   2101 hooks (the stored voucher read before, the sign-off comparison,
//   the voucher lock, the duplicate number check and the sequence number
//   after). The raw side inserts the same rows and runs the same reads
//   and checks itself: the header before and after, the lock, the
//   duplicate number and the held index, each prepared once.
// - Clean-up: the deletion batch (VoucherDeleteSql.h) run by the server's
//   batch interpreter with P0105922 and P0210191 (the voucher's write-off
//   taken back: the line's cleared amount, the history rows) against the
//   same statements prepared natively and the raw forms of the run's
//   release and of the undo.
// Each iteration runs in a transaction rolled back afterwards. Goal: each
// within 1.5x its raw side.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_vouchersave) on a database of that cluster.

#include "bench/BenchRatio.h"
#include "bench/ScratchDb.h"
#include "ledger/VoucherDeleteSql.h"
#include "platform/sql/Connection.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlBatch.h"
#include "server/core/hooks/VoucherHooks.h"
#include "server/routines/ComeGoUndo.h"

#include <QCoreApplication>
#include <QDate>

using platform::Variant;
using platform::sql::Connection;
using platform::sql::Statement;

namespace {

constexpr int Vouchers = 100000;
constexpr int LinesPerVoucher = 10;
constexpr int JournalLines = 250000;   // in each of the four journals
constexpr int SavedLines = 20;
// The voucher the clean-up runs for: its lines are in every journal.
constexpr int Deleted = 5000;

const char* const JournalTables[] = {"T0211200", "T0211300", "T0211400", "T0211500"};

struct Env : tallybench::ScratchDb {
    Env() : ScratchDb("voucher")
    {
        RunSources({"server/accountset/sql/schema/T0000030.sql", "server/accountset/sql/schema/T0000039.sql", "server/accountset/sql/data/T0000039.sql",
                    "server/accountset/sql/schema/T0000040.sql", "server/accountset/sql/schema/T0100000.sql",
                    "server/accountset/sql/schema/T0101058.sql", "server/accountset/sql/schema/T0352100.sql",
                    "modules/voucherdesk/sql/schema/T0210100.sql", "modules/voucherdesk/sql/schema/T0210120.sql",
                    "modules/voucherdesk/sql/schema/T0210191.sql", "modules/voucherdesk/sql/schema/T0210192.sql",
                    "modules/voucherdesk/sql/schema/T0211100.sql", "modules/voucherdesk/sql/schema/T0211018.sql", "modules/cashbank/sql/schema/T0211200.sql",
                    "modules/cashbank/sql/schema/T0211300.sql", "modules/cashbank/sql/schema/T0211400.sql",
                    "modules/cashbank/sql/schema/T0211500.sql"});
        Fill();
        // P0105922 as the server core registers it, without the session's
        // level check (there is no session here).
        platform::sql::RoutineRegistry::Global()->Register(
            QStringLiteral("P0105922"), [](Connection& c, platform::sql::RoutineParams& params) {
                VoucherHooks::ReleasePostingRun(c, params.front().value.ToInt());
                return platform::sql::RoutineResult{};
            });
        // P0210191 likewise.
        platform::sql::RoutineRegistry::Global()->Register(
            QStringLiteral("P0210191"), [](Connection& c, platform::sql::RoutineParams& params) {
                QList<Variant> values;
                for (const platform::sql::RoutineParam& p : params)
                    values.append(p.value);
                ComeGoUndo::Run(c, ComeGoUndo::ParseParams(values));
                return platform::sql::RoutineResult{};
            });
    }

    void Fill()
    {
        const QString numbers = QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        connection->BeginTrans();
        connection->SetStatementSavepoints(false);
        QStringList fill{
            QStringLiteral("INSERT INTO T0100000 (DefID, RatifierLimit) VALUES (1, 0)"),
            // The three voucher words (the hook writes a saved voucher's word text).
            QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc) VALUES (2101, 1, '记'), (2101, 2, '收'), "
                           "(2101, 3, '付')"),
            QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                           "VALUES ('QX', '3521', 'T0352100', 'DocEntry', 1, 0)"),
            // Vouchers of twelve periods, words 1 to 3, numbered per period.
            numbers.arg(Vouchers) +
                QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, DocIndex, PeriodID, DocDate, DocStatus, "
                               "ApproveTag, MakerID) SELECT n, n % 3 + 1, 'V' || n, n, n % 12 + 1, '2026-03-05', "
                               "'CG', 0, 'U-1' FROM g"),
            numbers.arg(Vouchers * LinesPerVoucher) +
                QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItExplanation, ItDebit, ItCredit) "
                               "SELECT (n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, n % 50 + 1, '摘要', "
                               "CASE WHEN n % 2 = 0 THEN 100 ELSE 0 END, CASE WHEN n % 2 = 1 THEN 100 ELSE 0 END FROM g")
                    .arg(LinesPerVoucher),
            numbers.arg(Vouchers) +
                QStringLiteral("INSERT INTO T0210191 (RecordID, ComeAndGoCheckID, DocEntry, DocIt, ItBalance, ItBalanceFC) "
                               "SELECT n, n, n, 1, 100, 100 FROM g"),
            QStringLiteral("UPDATE T0210120 SET ItBalance = 100, ItBalanceFC = 100, ComeAndGoTag = 1 WHERE DocIt = 1"),
            numbers.arg(Vouchers) +
                QStringLiteral("INSERT INTO T0210192 (RecordID, DocEntry, DocIt) SELECT n, n, 2 FROM g"),
            numbers.arg(Vouchers) +
                QStringLiteral("INSERT INTO T0352100 (DocEntry, ObjType, DocNum, JrnlID) SELECT n, 3521, 'OI' || n, n FROM g"),
            numbers.arg(Vouchers) +
                QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, AutoPost, PostTag, PostID) "
                               "SELECT 3521, n, n, n % 2, 1, n / 100 FROM g"),
        };
        // Journal lines: 1 in 10 carries no voucher; the others point at
        // vouchers that exist (every voucher has some), so the release of
        // missing vouchers walks them all and changes only the deleted one's.
        for (const char* table : JournalTables)
            fill.append(numbers.arg(JournalLines) +
                        QStringLiteral("INSERT INTO %1 (JournalID, ItYear, PeriodID, PeriodNo, NumCa, DocNum, DocEntry, DocIt) "
                                       "SELECT n, 2026, n % 12 + 1, n % 12 + 1, 1, 'V' || n, "
                                       "CASE WHEN n % 10 = 0 THEN NULL ELSE n % %2 + 1 END, 1 FROM g")
                            .arg(QLatin1String(table))
                            .arg(Vouchers));
        for (const QString& sql : fill)
            connection->Execute(sql);
        connection->SetStatementSavepoints(true);
        connection->CommitTrans();
        connection->Execute(QStringLiteral("ANALYZE"));
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

// The header and line inserts of a new voucher, prepared once: the rows a
// provider's apply writes.
struct VoucherInserts {
    Statement header;
    Statement line;
    explicit VoucherInserts(Connection& c)
        : header(c.Prepare(QStringLiteral(
              "INSERT INTO T0210100 (DocEntry, NumCa, DocNum, DocIndex, PeriodID, DocDate, DocStatus, ApproveTag, "
              "CheckTag, DueTag, MakerID, Maker) VALUES (?, 2, ?, ?, 3, '2026-03-05', 'CG', 0, 0, 0, 'U-1', '会计')"))),
          line(c.Prepare(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItExplanation, ItDebit, "
                                        "ItCredit) VALUES (?, ?, ?, ?, '摘要', ?, ?)")))
    {
    }
    void Run(int docEntry, benchmark::State& state)
    {
        header.BindAll({Variant(docEntry), Variant(QStringLiteral("B%1").arg(docEntry)), Variant(Vouchers + 1)});
        if (header.Execute() != 1)
            state.SkipWithError("the header was not stored");
        header.Reset();
        for (int it = 1; it <= SavedLines; ++it) {
            line.BindAll({Variant(docEntry), Variant(it), Variant(it), Variant(it), Variant(it % 2 ? 100 : 0),
                          Variant(it % 2 ? 0 : 100)});
            line.Execute();
            line.Reset();
        }
    }
};

constexpr int NewVoucher = Vouchers + 1;

void BM_SaveWithHooks(benchmark::State& state)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    VoucherInserts inserts(c);
    const VoucherHooks::Session session{1, QStringLiteral("U-1"), QStringLiteral("会计"), 0};
    // As a session keeps them for its connection.
    VoucherHooks::Prepared prepared(c);
    for (auto _ : state) {
        c.BeginTrans();
        const std::shared_ptr<const VoucherHooks::Stored> stored = VoucherHooks::ReadStored(c, NewVoucher, &prepared);
        inserts.Run(NewVoucher, state);
        QString errorText;
        VoucherHooks::CheckSave(c, NewVoucher, stored.get(), session, errorText, &prepared);
        if (!errorText.isEmpty())
            state.SkipWithError(errorText.toStdString().c_str());
        state.PauseTiming();
        c.RollbackTrans();
        state.ResumeTiming();
    }
}

// The same rows and the guard's statements written by hand: the header
// read before and after the rows are stored (the guard compares the two),
// the lock, the duplicate number and the held index.
void BM_SaveRaw(benchmark::State& state)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    VoucherInserts inserts(c);
    Statement header = c.Prepare(QStringLiteral(
        "SELECT DocIndex, PeriodID, NumCa, DocNum, DocDate, DocStatus, ApproveTag, CheckTag, DueTag, MakerID, Ratifier, "
        "RatifierID, ApproveDate, Checker, CheckerID, CheckerDate, CashierID, CashierName, CashierDate "
        "FROM T0210100 WHERE DocEntry = ?"));
    const auto readHeader = [&] {
        header.BindAll({Variant(NewVoucher)});
        while (header.Next())
            benchmark::DoNotOptimize(header.Value(0));
        header.Reset();
    };
    Statement lock = c.Prepare(QStringLiteral("UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'"));
    Statement duplicate = c.Prepare(QStringLiteral(
        "SELECT DocEntry FROM T0210100 WHERE PeriodID = ? AND NumCa = ? AND DocNum = ? AND DocEntry <> ? LIMIT 1"));
    Statement held = c.Prepare(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE DocIndex = ? AND DocEntry <> ? LIMIT 1"));
    for (auto _ : state) {
        c.BeginTrans();
        readHeader();
        inserts.Run(NewVoucher, state);
        readHeader();
        lock.Execute();
        lock.Reset();
        duplicate.BindAll({Variant(3), Variant(2), Variant(QStringLiteral("B%1").arg(NewVoucher)), Variant(NewVoucher)});
        if (duplicate.Next())
            state.SkipWithError("a duplicate number");
        duplicate.Reset();
        held.BindAll({Variant(Vouchers + 1), Variant(NewVoucher)});
        if (held.Next())
            state.SkipWithError("a held index");
        held.Reset();
        state.PauseTiming();
        c.RollbackTrans();
        state.ResumeTiming();
    }
}

void BM_CleanupBatch(benchmark::State& state)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    const QString text = VoucherDeleteSql::Batch(Deleted);
    for (auto _ : state) {
        c.BeginTrans();
        platform::sql::SqlBatch batch(c, *env.rewriter);
        batch.Execute(text);
        state.PauseTiming();
        c.RollbackTrans();
        state.ResumeTiming();
    }
}

// The batch's statements in the backend's own SQL, and the run's release
// as P0105922 does it for the one source type.
void BM_CleanupRaw(benchmark::State& state)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    const QString e = QString::number(Deleted);
    QStringList statements{
        QStringLiteral("UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'"),
        // The undo of the voucher's write-offs.
        QStringLiteral("UPDATE T0210120 SET ItBalance = NULLIF(ROUND(COALESCE(ItBalance, 0) - COALESCE((SELECT SUM(H.ItBalance) "
                       "FROM T0210191 H WHERE H.DocEntry = T0210120.DocEntry AND H.DocIt = T0210120.DocIt AND "
                       "H.ComeAndGoCheckID IN (SELECT ComeAndGoCheckID FROM T0210191 WHERE DocEntry = %1)), 0), 6), 0), "
                       "ItBalanceFC = NULLIF(ROUND(COALESCE(ItBalanceFC, 0) - COALESCE((SELECT SUM(H.ItBalanceFC) "
                       "FROM T0210191 H WHERE H.DocEntry = T0210120.DocEntry AND H.DocIt = T0210120.DocIt AND "
                       "H.ComeAndGoCheckID IN (SELECT ComeAndGoCheckID FROM T0210191 WHERE DocEntry = %1)), 0), 6), 0), "
                       "ComeAndGoTag = 0 WHERE DocEntry IN (SELECT H.DocEntry FROM T0210191 H WHERE H.ComeAndGoCheckID IN "
                       "(SELECT ComeAndGoCheckID FROM T0210191 WHERE DocEntry = %1))")
            .arg(e),
        QStringLiteral("DELETE FROM T0210191 WHERE ComeAndGoCheckID IN (SELECT ComeAndGoCheckID FROM T0210191 WHERE "
                       "DocEntry = %1)")
            .arg(e),
        QStringLiteral("DELETE FROM T0210192 WHERE DocEntry = ") + e,
    };
    for (const char* table : JournalTables)
        statements.append(QStringLiteral("UPDATE %1 SET ItYear = NULL, PeriodID = NULL, PeriodNo = NULL, NumCa = NULL, "
                                         "DocNum = NULL, DocEntry = NULL, DocIt = NULL WHERE DocEntry = %2 OR "
                                         "(DocEntry IS NOT NULL AND DocEntry NOT IN (SELECT DocEntry FROM T0210100))")
                              .arg(QLatin1String(table), e));
    for (auto _ : state) {
        c.BeginTrans();
        c.SetStatementSavepoints(false);
        for (const QString& sql : statements)
            c.Execute(sql);
        const int run = c.QueryValue(QStringLiteral("SELECT COALESCE(MAX(PostID), 0) + 1 FROM T0101058")).ToInt();
        c.Execute(QStringLiteral("UPDATE T0101058 SET JrnlID = NULL, PostTag = 0, PostID = %1 WHERE AutoPost = 0 AND "
                                 "JrnlID = %2")
                      .arg(run)
                      .arg(Deleted));
        c.Execute(QStringLiteral("UPDATE T0352100 SET JrnlID = NULL WHERE DocEntry IN (SELECT DocEntry FROM T0101058 "
                                 "WHERE PostID = %1 AND JrnlID IS NULL AND ObjType = 3521)")
                      .arg(run));
        c.SetStatementSavepoints(true);
        state.PauseTiming();
        c.RollbackTrans();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SaveWithHooks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CleanupBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanupRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_SaveWithHooks", "BM_SaveRaw"}, {"BM_CleanupBatch", "BM_CleanupRaw"}});
}
