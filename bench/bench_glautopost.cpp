// The value reads of the period-end vouchers over a chart of 2 100 accounts
// (six account types, three levels: 42 first-level accounts, 294 second-
// level ones, 1 764 leaves) with the balances of 1 000 000 posted lines of
// period 3 (a third with a supplier), all in one run:
//  - TransferValues: what the automatic transfer sends for a definition
//    with ten terms (four on parents, six on leaves): the working tables
//    cleared and the accounts' tree made (GLAutoPostBatches::ValueAccounts),
//    the value batch (Value) and the value rows of the ten accounts read through
//    QX_FINAutoPostForValue, for a definition the session ran before;
//  - TransferValuesNewDefinition: the same for a definition the session has
//    not run (its last term another leaf each time, so another account
//    list and accounts' text): what a run pays for each of its definitions.
//    Both rows leave the session's first run out (one untimed run first: it
//    makes the working tables and plans the value text once per session).
//  - RawValues, its baseline: one native SELECT … GROUP BY over T0211007
//    joined to the chart giving the same rolled-up amounts of the ten
//    accounts;
//  - CarryForwardBalances / CarryForwardItemBalances: the carry-forward's
//    reads of the profit-and-loss balances (QX_PeriodCloseBalance and
//    QX_PeriodCloseItemBalanceALL with the run's command texts) through the
//    server, against RawBalances / RawItemBalances, the same SELECTs run
//    natively.
// Goals: TransferValues within 1.5x RawValues, each balance read within
// 1.5x its raw SELECT. The raw side sends its SELECT text each time
// (parsed and planned each time).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glautopost).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/periodclose/GLAutoPostBatches.h"
#include "ledger/GLBalanceBatches.h"
#include "ledger/GLBatchText.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"

#include <QStringList>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace {

using tallybench::OnPostgres;

constexpr int Period = 3;
constexpr int Lines = 1000000;

// Account n (1 … 2 100) of type t = 1 + (n − 1) / 350: per type seven
// first-level accounts, each with seven children of six leaves each.
struct ChartAccount {
    int id, type, levels;
    QString levelCode;
    bool leaf;
};

std::vector<ChartAccount> Chart()
{
    std::vector<ChartAccount> out;
    int id = 0;
    for (int t = 1; t <= 6; ++t)
        for (int a = 1; a <= 7; ++a) {
            const QString one = QStringLiteral("%1.%2.").arg(t).arg(a, 2, 10, QLatin1Char('0'));
            out.push_back({++id, t, 1, one, false});
            for (int b = 1; b <= 7; ++b) {
                const QString two = one + QStringLiteral("%1.").arg(b, 2, 10, QLatin1Char('0'));
                out.push_back({++id, t, 2, two, false});
                for (int c = 1; c <= 6; ++c)
                    out.push_back({++id, t, 3, two + QStringLiteral("%1.").arg(c, 2, 10, QLatin1Char('0')), true});
            }
        }
    return out;
}

// The fill: chart, account types (5 and 6 profit and loss), one voucher
// per ten lines, each line on leaf 1 + i % 1 764 (debit on even lines,
// credit on odd ones, supplier on every third), then both balance tables
// of period 3 from the lines as the posting leaves them and the vouchers
// marked posted.
std::vector<std::string> Fill()
{
    std::vector<std::string> out;
    const bool pg = OnPostgres();
    for (int t = 1; t <= 6; ++t)
        out.push_back(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) "
                                     "VALUES (%1, '%1', '类%1', '%2', %3)")
                          .arg(t)
                          .arg(t == 2 || t == 6 ? u'C' : u'D')
                          .arg(t >= 5 ? 1 : 0)
                          .toStdString());
    QStringList rows;
    for (const ChartAccount& a : Chart()) {
        const QString parent = a.levels == 1 ? QString() : a.levelCode.left(a.levelCode.size() - 3);
        rows << QStringLiteral("(%1, 'A%1', '科目%1', '科目%1', %2, %3, '%4', '%5', '%6', %7)")
                    .arg(a.id)
                    .arg(a.type)
                    .arg(a.levels)
                    .arg(a.levelCode, parent, a.type == 2 || a.type == 6 ? QStringLiteral("C") : QStringLiteral("D"))
                    .arg(a.leaf ? 1 : 0);
    }
    out.push_back(("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, DC, "
                   "IsNode) VALUES " +
                   rows.join(QStringLiteral(", ")))
                      .toStdString());
    // Leaf k (0 … 1 763) is account 1 + 50 * (k / 42) … : the leaves in id order.
    out.push_back("CREATE TABLE bench_leaf (k int PRIMARY KEY, AcctID int)");
    out.push_back(pg ? "INSERT INTO bench_leaf SELECT row_number() OVER (ORDER BY AcctID) - 1, AcctID FROM T0102010 WHERE IsNode = 1"
                     : "INSERT INTO bench_leaf SELECT (SELECT COUNT(*) FROM T0102010 b WHERE b.IsNode = 1 AND b.AcctID < a.AcctID), "
                       "a.AcctID FROM T0102010 a WHERE a.IsNode = 1");
    const char* series = pg ? "generate_series(0, 999999) AS g(i)" : "g";
    const std::string with = pg ? "" : "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) ";
    const std::string withDocs = pg ? "" : "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 100000) ";
    out.push_back(withDocs +
                  "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc, "
                  "ApproveTag, DueTag, AutoTag) SELECT i, 1, '记', CAST(i AS varchar(10)), i, 3, '2026-03-15', 'CL', '已登帐', 1, 1, 'N' FROM " +
                  (pg ? std::string("generate_series(1, 100000) AS g(i)") : std::string("g")));
    out.push_back(with +
                  "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, Qty, "
                  "SupplierID) SELECT 1 + i / 10, 1 + i % 10, (SELECT AcctID FROM bench_leaf WHERE k = i % 1764), 'RMB', 1, "
                  "CASE WHEN i % 2 = 0 THEN 100 + i % 7 END, CASE WHEN i % 2 = 1 THEN 100 + i % 7 END, "
                  "CASE WHEN i % 2 = 0 THEN 100 + i % 7 END, CASE WHEN i % 2 = 1 THEN 100 + i % 7 END, "
                  "CASE WHEN i % 5 = 0 THEN 2 END, CASE WHEN i % 3 = 0 THEN 1 + (i / 10) % 50 END FROM " +
                  series);
    const QString sums = QStringLiteral(
        "SUM(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN COALESCE(L.Qty, 0) ELSE 0 END), SUM(COALESCE(L.ItDebit, 0)), "
        "SUM(COALESCE(L.ItDebitFC, 0)), SUM(CASE WHEN COALESCE(L.ItCredit, 0) <> 0 THEN COALESCE(L.Qty, 0) ELSE 0 END), "
        "SUM(COALESCE(L.ItCredit, 0)), SUM(COALESCE(L.ItCreditFC, 0))");
    const QString closing = QStringLiteral(
        "SUM(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN COALESCE(L.Qty, 0) ELSE 0 END) - SUM(CASE WHEN COALESCE(L.ItCredit, 0) "
        "<> 0 THEN COALESCE(L.Qty, 0) ELSE 0 END), SUM(COALESCE(L.ItDebit, 0)) - SUM(COALESCE(L.ItCredit, 0)), "
        "SUM(COALESCE(L.ItDebitFC, 0)) - SUM(COALESCE(L.ItCreditFC, 0))");
    const QString columns = QStringLiteral("DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, "
                                           "YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC");
    out.push_back(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, %1) SELECT 3, L.ItAcctID, 0, "
                                 "L.ItCur, %2, %2, %3 FROM T0210120 L GROUP BY L.ItAcctID, L.ItCur")
                      .arg(columns, sums, closing)
                      .toStdString());
    out.push_back(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, %1) SELECT 3, "
                                 "L.ItAcctID, 0, L.ItCur, L.SupplierID, %2, %2, %3 FROM T0210120 L WHERE L.SupplierID IS NOT "
                                 "NULL GROUP BY L.ItAcctID, L.ItCur, L.SupplierID")
                      .arg(columns, sums, closing)
                      .toStdString());
    out.push_back("DROP TABLE bench_leaf");
    out.push_back("UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 3 WHERE DefID = 1");
    return out;
}

// The ten term accounts: four parents (two first-level, two second-level)
// and six leaves, over four account types.
const int Terms[] = {1, 58, 401, 352, 9, 100, 703, 1060, 1750, 2099};

QString TermList()
{
    QStringList ids;
    for (int id : Terms)
        ids << QString::number(id);
    return ids.join(QStringLiteral(", "));
}

// The baseline: the rolled-up amounts of the ten accounts natively (the
// descendants by their level-code prefix within the type).
QByteArray RawValuesSql()
{
    QStringList sums;
    for (const QString& c : GLBalanceBatches::AmountColumns())
        sums << QStringLiteral("SUM(COALESCE(B.%1, 0))").arg(c);
    const QString prefix = OnPostgres() ? QStringLiteral("left(D.LevelCode, length(A.LevelCode))")
                                        : QStringLiteral("substr(D.LevelCode, 1, length(A.LevelCode))");
    return QStringLiteral("SELECT A.AcctID, %1 FROM T0102010 A JOIN T0102010 D ON D.AcctType = A.AcctType AND %2 = "
                          "A.LevelCode JOIN T0211007 B ON B.AcctID = D.AcctID AND B.PeriodID = 3 AND B.DataType = 0 WHERE "
                          "A.AcctID IN (%3) GROUP BY A.AcctID")
        .arg(sums.join(QStringLiteral(", ")), prefix, TermList())
        .toUtf8();
}

const QString CarryCommand = QStringLiteral("WHERE ISNULL(Balance,0) <> 0 AND AcctType IN (SELECT AcctType FROM T0102011 WHERE "
                                            "SYAdjust = 1) AND PeriodID = 3 ORDER BY PeriodID, AcctDC, AcctCode, CurrCode");
const QString CarryItemCommand = QStringLiteral("WHERE ISNULL(Balance,0) <> 0 AND AcctType IN (SELECT AcctType FROM T0102011 "
                                                "WHERE SYAdjust = 1)  AND PeriodID = 3 ORDER BY PeriodID, CurrCode, AcctDC, "
                                                "AcctCode");

struct Env : tallybench::ServerBench {
    int balanceRows = 0;
    int itemRows = 0;
    Env()
    {
        fixture.GrantRight(2053);
        fixture.GrantRight(2054);
        const std::vector<std::string> fill = Fill();
        std::vector<const char*> statements;
        for (const std::string& s : fill)
            statements.push_back(s.c_str());
        FillBackend(statements, statements);
        if (!OnPostgres()) {   // the fill's pages out of the log, as a served set has them
            sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        balanceRows = Count(QStringLiteral("QX_PeriodCloseBalance"), CarryCommand);
        itemRows = Count(QStringLiteral("QX_PeriodCloseItemBalanceALL"), CarryItemCommand);
    }
    static int Count(const QString& provider, const QString& command)
    {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(provider);
        ds.SetCommandText(command);
        ds.Open();
        return ds.RecordCount();
    }
};

Env* shared = nullptr;

// The ten term accounts with the last one replaced by `last` (ten value
// rows as long as `last` is none of the others).
QString TermList(int last)
{
    QStringList ids;
    for (int id : Terms)
        ids << QString::number(id);
    ids.last() = QString::number(last);
    return ids.join(QStringLiteral(", "));
}

// One transfer's reads for the account list: the working tables cleared
// and the accounts' tree made, the value batch, the value rows read; the
// count of rows read.
int Transfer(const QString& accounts)
{
    const QList<std::pair<QString, QString>> params{{QStringLiteral("@CurrCode"), QStringLiteral("'RMB'")},
                                                    {QStringLiteral("@DueTag"), QStringLiteral("0")},
                                                    {QStringLiteral("@BeginPeriod"), QString::number(Period)},
                                                    {QStringLiteral("@EndPeriod"), QString::number(Period)}};
    QXDllExport::ExecuteBatch(
        GLBatchText::ReplaceParam(GLAutoPostBatches::ValueAccounts(), {{QStringLiteral("@Accounts"), accounts}}));
    QXDllExport::ExecuteBatch(GLBatchText::ReplaceParam(GLAutoPostBatches::Value(), params));
    platform::ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::AppServer);
    ds.SetProviderName(QStringLiteral("QX_FINAutoPostForValue"));
    ds.SetCommandText(QString());   // the rows of `accounts` alone, as the run reads them
    ds.Open();
    return ds.RecordCount();
}

// The leaves that are no term: the last term of a new definition.
std::vector<int> OtherLeaves()
{
    std::vector<int> out;
    for (const ChartAccount& a : Chart())
        if (a.leaf && std::find(std::begin(Terms), std::end(Terms), a.id) == std::end(Terms))
            out.push_back(a.id);
    return out;
}

void TimeTransfers(benchmark::State& state, const std::function<QString()>& accounts)
{
    try {
        Transfer(TermList());   // the session's first run, untimed
        for (auto _ : state) {
            state.PauseTiming();
            const QString list = accounts();
            state.ResumeTiming();
            if (Transfer(list) != 10) {
                state.SkipWithError("not ten value rows");
                break;
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

void TransferValues(benchmark::State& state)
{
    const QString list = TermList();
    TimeTransfers(state, [&] { return list; });
}

void TransferValuesNewDefinition(benchmark::State& state)
{
    static const std::vector<int> leaves = OtherLeaves();
    static size_t next = 0;   // across repetitions: never a list the session ran
    TimeTransfers(state, [&] { return TermList(leaves[next++ % leaves.size()]); });
}

void RawValues(benchmark::State& state)
{
    tallybench::RawRead(state, RawValuesSql(), shared->pgInfo, shared->file, 10);
}

void Read(benchmark::State& state, const QString& provider, const QString& command, int expected)
{
    tallybench::TimeLookup(state, expected, [&] { return Env::Count(provider, command); });
}

void CarryForwardBalances(benchmark::State& state)
{
    Read(state, QStringLiteral("QX_PeriodCloseBalance"), CarryCommand, shared->balanceRows);
}

void CarryForwardItemBalances(benchmark::State& state)
{
    Read(state, QStringLiteral("QX_PeriodCloseItemBalanceALL"), CarryItemCommand, shared->itemRows);
}

void RawBalances(benchmark::State& state)
{
    const QString sql = tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/voucherdesk/sql/providers/"
                                                               "QX_PeriodCloseBalance.sql"));
    tallybench::RawRead(state, tallybench::RawStatement(u' ' + CarryCommand, sql), shared->pgInfo, shared->file, shared->balanceRows);
}

void RawItemBalances(benchmark::State& state)
{
    const QString sql = tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/voucherdesk/sql/providers/"
                                                               "QX_PeriodCloseItemBalanceALL.sql"));
    tallybench::RawRead(state, tallybench::RawStatement(u' ' + CarryItemCommand, sql), shared->pgInfo, shared->file,
                        shared->itemRows);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    (void)Lines;
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"TransferValues", TransferValues},
             {"TransferValuesNewDefinition", TransferValuesNewDefinition},
             {"RawValues", RawValues},
             {"CarryForwardBalances", CarryForwardBalances},
             {"RawBalances", RawBalances},
             {"CarryForwardItemBalances", CarryForwardItemBalances},
             {"RawItemBalances", RawItemBalances}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(10);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"TransferValues/iterations:10", "RawValues/iterations:10"},
                                              {"TransferValuesNewDefinition/iterations:10", "RawValues/iterations:10"},
                                              {"CarryForwardBalances/iterations:10", "RawBalances/iterations:10"},
                                              {"CarryForwardItemBalances/iterations:10", "RawItemBalances/iterations:10"}});
    shared = nullptr;
    return rc;
}
