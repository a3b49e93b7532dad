// The receipt's finder and the opening of a receipt over a filled account
// set: 1 000 customers and 100 000 sales receipts (80 % approved, 10 %
// drafts, 5 % closed, 5 % cancelled), receipt 1 a draft with 500 lines and
// two fee rows:
// - FinderFirstPage: the receipt finder's first load (TFinGatheringFindForm,
//   row limit 2000, closed and cancelled hidden, newest date and number
//   first) through the in-process server, against the same wrapped
//   statement read raw;
// - Open500: the receipt module (TFinGatheringDM) opening receipt 1
//   (header, lines, fee rows, contacts, the draft's current debt), against
//   the raw SELECTs of the three providers for that receipt.
// Goal: each within 2x its raw form, in the same run, on both backends.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_settledocs).
//
// Measured on the 15-core build machine at load 31-33, one run each:
// SQLite finder 12.3 ms against 9.5 ms raw (1.30x), open 8.5 ms against
// 5.7 ms (1.50x); PostgreSQL finder 265 ms against 255 ms (1.04x: the raw
// statement itself sorts the filtered rows), open 19.3 ms against 13.1 ms
// (1.47x). The open stands between a bill's (2.9x, bench_billentry) and a
// trade document's (1.34x, bench_docentry).
// Again after the payables joined the settlement column sets (the raw
// statements now read the providers with their column sets expanded, as
// the server does), load 31-33: SQLite finder 1.05x, open 6.7 ms against
// 5.9 ms (1.13x); PostgreSQL finder 21.6 ms against 16.6 ms (1.30x), open
// 19.5 ms against 13.5 ms (1.44x).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "documents/finance/FinFindForms.h"
#include "documents/finance/FinGatheringDM.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>

namespace {

using tallybench::OnPostgres;
using platform::Variant;

constexpr int Receipts = 100000;
constexpr int Lines = 500;
constexpr int FinderRows = 2000;

const char* const PgFill[] = {
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus, DealAcctID) "
    "SELECT c, 'C' || lpad(c::text, 4, '0'), '客户' || c, '客' || c, 'AC', 2 FROM generate_series(1, 1000) AS c",
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, ACItemFormat) VALUES "
    "(1, '1002', '银行存款', '银行存款', 'D', 'RMB', 1, NULL), (2, '1122', '应收账款', '应收账款', 'D', 'ALLCUR', 1, '[C:Y]')",
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SettleTag, CustomerID, CustCode, "
    "DocCustName, DocCur, DocRate, DocTotal, DocTotalFC, DocAcctID, FormatStr, DeciDigit, Remark) "
    "SELECT r, 2302, 'SK' || lpad(r::text, 6, '0'), timestamp '2025-01-01' + (r / 50) * interval '1 day', "
    "CASE WHEN r % 20 = 3 THEN 'CL' WHEN r % 20 = 7 THEN 'CA' WHEN r % 10 = 1 THEN 'CG' ELSE 'AC' END, "
    "CASE WHEN r % 20 = 3 THEN '关闭' WHEN r % 20 = 7 THEN '作废' WHEN r % 10 = 1 THEN '草稿' ELSE '正文' END, "
    "0, r % 1000 + 1, 'C' || lpad((r % 1000 + 1)::text, 4, '0'), '客户' || (r % 1000 + 1), 'RMB', 1, r % 997 + 1, "
    "r % 997 + 1, 1, ',0.00', 2, NULL FROM generate_series(2, 100000) AS r",
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SettleTag, CustomerID, CustCode, "
    "DocCustName, DocCur, DocRate, DocAcctID, FormatStr, DeciDigit, PayMethod, JrnlMemo) VALUES (1, 2302, 'SK000001', "
    "timestamp '2025-01-01', 'CG', '草稿', 0, 1, 'C0001', '客户1', 'RMB', 1, 1, ',0.00', 2, '电汇', '收客1货款')",
    "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItStatus, ItAcctID, ItExplanation, CustomerID, BaseType, "
    "BaseEntry, BaseRef, BaseCur, TrnsObjType, TrnsEntry, ItCur, ExchRate, DeciDigit, BDeciDigit, ItTotal, ItTotalFC, "
    "ItDocTotal, ItDocTotalFC, ItDocExchRate, BaseTotal, BaseTotalFC, BaseBalance, BaseBalanceFC, BaseExchRate) "
    "SELECT 1, i, i, 11, '0', 2, '收客1货款', 1, 8103, i, 'SI' || lpad(i::text, 6, '0'), 'RMB', 8103, i, 'RMB', 1, 2, 2, "
    "10, 10, 10, 10, 1, 10, 10, 10, 10, 1 FROM generate_series(1, 500) AS i",
    "INSERT INTO T0230230 (DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, LineTotal, LineTotalFC) VALUES "
    "(1, 1, 1, 'F01', '手续费', 2, 2), (1, 2, 2, 'F02', '邮费', 1, 1)",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM g WHERE c < 1000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus, DealAcctID) "
    "SELECT c, printf('C%04d', c), '客户' || c, '客' || c, 'AC', 2 FROM g",
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, ACItemFormat) VALUES "
    "(1, '1002', '银行存款', '银行存款', 'D', 'RMB', 1, NULL), (2, '1122', '应收账款', '应收账款', 'D', 'ALLCUR', 1, '[C:Y]')",
    "WITH RECURSIVE g(r) AS (SELECT 2 UNION ALL SELECT r + 1 FROM g WHERE r < 100000) "
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SettleTag, CustomerID, CustCode, "
    "DocCustName, DocCur, DocRate, DocTotal, DocTotalFC, DocAcctID, FormatStr, DeciDigit, Remark, Printed, HandWrtten, "
    "NotBill, TempAcct) "
    "SELECT r, 2302, printf('SK%06d', r), strftime('%Y-%m-%d %H:%M:%S', '2025-01-01', '+' || (r / 50) || ' days'), "
    "CASE WHEN r % 20 = 3 THEN 'CL' WHEN r % 20 = 7 THEN 'CA' WHEN r % 10 = 1 THEN 'CG' ELSE 'AC' END, "
    "CASE WHEN r % 20 = 3 THEN '关闭' WHEN r % 20 = 7 THEN '作废' WHEN r % 10 = 1 THEN '草稿' ELSE '正文' END, "
    "0, r % 1000 + 1, printf('C%04d', r % 1000 + 1), '客户' || (r % 1000 + 1), 'RMB', 1, r % 997 + 1, r % 997 + 1, 1, "
    "',0.00', 2, NULL, 0, 0, 0, 0 FROM g",
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SettleTag, CustomerID, CustCode, "
    "DocCustName, DocCur, DocRate, DocAcctID, FormatStr, DeciDigit, PayMethod, JrnlMemo, Printed, HandWrtten, NotBill, "
    "TempAcct) VALUES (1, 2302, 'SK000001', '2025-01-01 00:00:00', 'CG', '草稿', 0, 1, 'C0001', '客户1', 'RMB', 1, 1, "
    "',0.00', 2, '电汇', '收客1货款', 0, 0, 0, 0)",
    "WITH RECURSIVE l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 500) "
    "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItStatus, ItAcctID, ItExplanation, CustomerID, BaseType, "
    "BaseEntry, BaseRef, BaseCur, TrnsObjType, TrnsEntry, ItCur, ExchRate, DeciDigit, BDeciDigit, ItTotal, ItTotalFC, "
    "ItDocTotal, ItDocTotalFC, ItDocExchRate, BaseTotal, BaseTotalFC, BaseBalance, BaseBalanceFC, BaseExchRate) "
    "SELECT 1, i, i, 11, '0', 2, '收客1货款', 1, 8103, i, printf('SI%06d', i), 'RMB', 8103, i, 'RMB', 1, 2, 2, "
    "10, 10, 10, 10, 1, 10, 10, 10, 10, 1 FROM l",
    "INSERT INTO T0230230 (DocEntry, LineNum, ExpnsID, ExpnsCode, ExpnsName, LineTotal, LineTotalFC) VALUES "
    "(1, 1, 1, 'F01', '手续费', 2, 2), (1, 2, 2, 'F02', '邮费', 1, 1)",
};

// The provider's SQL as the server reads it (its column sets expanded).
QString Provider(const char* name)
{
    return SystemData::ReadSource(QStringLiteral(TALLY_SOURCE_DIR),
                                  QStringLiteral("server/accountset/sql/providers/") + QLatin1String(name) + QStringLiteral(".sql"))
        .provider.SqlSelect;
}

struct Env : tallybench::ServerBench {
    std::unique_ptr<TKeyFindForm> finder;
    std::unique_ptr<TFinGatheringDM> dm;
    QByteArray finderRaw;
    QByteArray headRaw, linesRaw, feesRaw;

    Env()
    {
        fixture.GrantRight(2302, 1);
        FillBackend(PgFill, SqliteFill);
        finder.reset(CreateFinFinder(FinFinderKind::Gathering, nullptr));
        finder->LoadData(true);
        finderRaw = tallybench::RawStatement(finder->cdsData->CommandText(), Provider("QX_FINDocSalReceipt"));
        const QString key = QStringLiteral("WHERE DocEntry = 1");
        headRaw = tallybench::RawStatement(key, Provider("QX_FINDocSalReceipt"));
        linesRaw = tallybench::RawStatement(key, Provider("QX_FINDocSalReceiptIt"));
        feesRaw = tallybench::RawStatement(key, Provider("QX_FINDocSalReceiptExpns"));
        dm = std::make_unique<TFinGatheringDM>(nullptr);
    }
};

Env* shared = nullptr;

void FinderFirstPage(benchmark::State& state)
{
    TKeyFindForm& finder = *shared->finder;
    for (auto _ : state) {
        finder.LoadData(true);
        if (finder.cdsData->RecordCount() != FinderRows) {
            state.SkipWithError(QStringLiteral("wrong row count %1").arg(finder.cdsData->RecordCount()).toUtf8().constData());
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * FinderRows);
}

void RawFinderFirstPage(benchmark::State& state)
{
    tallybench::RawRead(state, shared->finderRaw, shared->pgInfo, shared->file, FinderRows);
}

void Open500(benchmark::State& state)
{
    TFinGatheringDM& dm = *shared->dm;
    for (auto _ : state) {
        dm.OpenBill(1);
        if (dm.LineCount() != Lines) {
            state.SkipWithError(QStringLiteral("wrong line count %1").arg(dm.LineCount()).toUtf8().constData());
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The header, line and fee reads of receipt 1, one after another on one
// connection, every value read.
void RawOpen500(benchmark::State& state)
{
    const QByteArray reads[] = {shared->headRaw, shared->linesRaw, shared->feesRaw};
    const int expected[] = {1, Lines, 2};
    bool wrong = false;
    if (OnPostgres()) {
        PGconn* conn = PQconnectdb(shared->pgInfo.constData());
        for (auto _ : state) {
            for (int i = 0; i < 3; ++i) {
                PGresult* r = PQexec(conn, reads[i].constData());
                const int rows = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : -1;
                for (int row = 0; row < rows; ++row)
                    for (int col = 0; col < PQnfields(r); ++col)
                        benchmark::DoNotOptimize(PQgetvalue(r, row, col));
                wrong = wrong || rows != expected[i];
                PQclear(r);
            }
        }
        PQfinish(conn);
    } else {
        sqlite3* db = tallybench::OpenSqlite(shared->file, SQLITE_OPEN_READONLY);
        for (auto _ : state) {
            for (int i = 0; i < 3; ++i) {
                sqlite3_stmt* stmt = nullptr;
                sqlite3_prepare_v2(db, reads[i].constData(), -1, &stmt, nullptr);
                const int columns = stmt ? sqlite3_column_count(stmt) : 0;
                int rows = 0;
                while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
                    for (int col = 0; col < columns; ++col)
                        benchmark::DoNotOptimize(sqlite3_column_text(stmt, col));
                    ++rows;
                }
                sqlite3_finalize(stmt);
                wrong = wrong || rows != expected[i];
            }
        }
        sqlite3_close(db);
    }
    if (wrong)
        state.SkipWithError("wrong raw row count");
    state.SetItemsProcessed(state.iterations() * Lines);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("FinderFirstPage", FinderFirstPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawFinderFirstPage", RawFinderFirstPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open500", Open500)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawOpen500", RawOpen500)->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"FinderFirstPage", "RawFinderFirstPage"}, {"Open500", "RawOpen500"}});
    shared = nullptr;
    env.dm.reset();
    env.finder.reset();
    return rc;
}
