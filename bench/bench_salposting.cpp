// Posting of sales deliveries into GL vouchers, in process on SQLite: a
// 1 000-line and a 10 000-line delivery through the engine against the raw
// SQL that writes the same rows in the same run.
//
// The set holds two approved deliveries (DocEntry 1: 1 000 lines, 2:
// 10 000 lines), every line its own item on one posting-account set (cost
// of sales 6401 and stock 1405, both kept by item and quantity), 10 pieces
// at a cost of 6.00 each. A delivery of n lines posts to one voucher of 2n
// lines: per document line its cost-of-sales debit and its inventory credit
// (no two lines merge: each names its own item).
//
// BM_RawDeliveryRows is the baseline: per iteration, in one transaction,
// the statements the posting's server part runs, each prepared once: the
// voucher lock row, the voucher id, the number counter, the index, the
// header and its 2n lines, the delivery's JrnlID, its lines' cost accounts
// and rounded costs, and the three back-link UPDATEs. BM_DeliveryPosting is
// the posting through the engine (stock-move rule, merge, save); opening
// the document's datasets is outside the timing. After each iteration the
// voucher is removed and the delivery reset (outside the timing). Goals:
// the 1 000-line posting within 2x its raw rows, the 10 000-line posting
// within 12x the 1 000-line one.
//
// SQLite only; under scripts/pg-cluster both halves are skipped.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "client/posting/DocPosting_DM.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

namespace {

constexpr int SmallLines = 1000;
constexpr int LargeLines = 10000;
constexpr int CostAcct = 14;
constexpr int StockAcct = 15;

int EntryOf(int lines)
{
    return lines == SmallLines ? 1 : 2;
}

void Run(sqlite3* db, const QByteArray& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), error);
}

// The bench's account set, made once for the run.
struct DeliveryBenchSet {
    tallybench::ServerBench bench;

    DeliveryBenchSet()
    {
        for (int type : {2101, 8102})
            bench.fixture.GrantRight(type);
        std::vector<QByteArray> statements;
        const auto add = [&statements](const QString& sql) { statements.push_back(sql.toUtf8()); };
        const QString numbers =
            QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        for (const auto& [id, code, name] : {std::tuple{CostAcct, "6401", "主营业务成本"},
                                             std::tuple{StockAcct, "1405", "库存商品"}})
            add(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                               "PLevelCode, FullName, IsNode, CurrCode, QtyEnter, ACItemFormat) VALUES (%1, '%2', "
                               "'%3', 1, 1, '%2.', '', '%3', 1, 'ALLCUR', 1, 'P:Y;')")
                    .arg(id)
                    .arg(QLatin1String(code), QString::fromUtf8(name)));
        add(QStringLiteral("INSERT INTO T0102029 (PartAcctID, Revenue, Expenses, Stock) VALUES (1, NULL, %1, %2)")
                .arg(CostAcct)
                .arg(StockAcct));
        add(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) "
                           "VALUES (1, 10, 'C1', '商品', '001', 1)"));
        add(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"));
        add(numbers.arg(LargeLines) +
            QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, MCID, AcctCase, StockMag) "
                           "SELECT n, 'P' || n, '商品' || n, 'PCS', 1, 'C', 1 FROM g"));
        add(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C01', '甲公司')"));
        for (int lines : {SmallLines, LargeLines}) {
            const int entry = EntryOf(lines);
            add(QStringLiteral("INSERT INTO T0810200 (DocEntry, ObjType, DocNum, NumCa, DocDate, DocStatus, CustomerID, "
                               "CustCode, DocCustName, DocCur, DocRate, DeciDigit, JrnlMemo) VALUES (%1, 8102, 'D%1', "
                               "1, '2026-03-05 00:00:00', 'AC', 1, 'C01', '甲公司', 'RMB', 1, 2, '发货')")
                    .arg(entry));
            add(numbers.arg(lines) +
                QStringLiteral("INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, "
                               "UMCode, Qty, ItCur, ExchRate, DeciDigit, PostQty, PostPrice, PostTotal) SELECT %1, n, "
                               "n, n, 'P' || n, '商品' || n, '01', 'W1', 'PCS', 10, 'RMB', 1, 2, 10, 6, 60 FROM g")
                    .arg(entry));
        }
        add(QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) SELECT 2101, 1, '202603', 1 "
                           "WHERE NOT EXISTS (SELECT 1 FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND "
                           "DateStr = '202603')"));
        std::vector<const char*> texts;
        for (const QByteArray& s : statements)
            texts.push_back(s.constData());
        bench.SqliteExecute(texts);
    }

    // Back to the set as made: no voucher, the deliveries unposted.
    void Reset() const
    {
        sqlite3* db = tallybench::OpenSqlite(bench.file, SQLITE_OPEN_READWRITE);
        Run(db, "BEGIN");
        Run(db, "DELETE FROM T0210120");
        Run(db, "DELETE FROM T0210100");
        Run(db, "UPDATE T0810200 SET JrnlID = NULL");
        Run(db, "UPDATE T0810220 SET PostPrice = 6, PostTotal = 60, PostTotalFC = NULL, DebitAcctID = NULL, "
                "CreditAcctID = NULL");
        Run(db, "UPDATE T0000031 SET NextNum = 1 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'");
        Run(db, "COMMIT");
        sqlite3_close(db);
    }
};

DeliveryBenchSet& Set()
{
    static DeliveryBenchSet set;
    return set;
}

// One statement, prepared once, stepped with the values given in order.
class Statement {
public:
    using Value = std::variant<long long, double, const char*>;
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            qFatal("prepare failed: %s (%s)", sqlite3_errmsg(db), sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The first column of the first row (0 when none).
    long long operator()(std::initializer_list<Value> values = {})
    {
        int at = 0;
        for (const Value& v : values) {
            ++at;
            if (const auto* i = std::get_if<long long>(&v))
                sqlite3_bind_int64(m_stmt, at, *i);
            else if (const auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(m_stmt, at, *d);
            else
                sqlite3_bind_text(m_stmt, at, std::get<const char*>(v), -1, SQLITE_TRANSIENT);
        }
        long long first = 0;
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            first = sqlite3_column_int64(m_stmt, 0);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE)
            qFatal("step failed: %s", sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        return first;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// The rows one delivery posting writes.
void RawDelivery(sqlite3* db, int entry, int lines)
{
    Statement lock(db, "UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'");
    Statement maxEntry(db, "SELECT MAX(DocEntry) FROM T0210100");
    Statement counter(db, "UPDATE T0000031 SET NextNum = NextNum + 1 WHERE ObjType = 2101 AND NumCa = 1 AND "
                          "DateStr = '202603'");
    Statement counterValue(db, "SELECT NextNum FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'");
    Statement maxIndex(db, "SELECT MAX(DocIndex) FROM T0210100");
    Statement header(db, "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, HandWrtten, Printed, DocIndex, "
                         "DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, "
                         "AccesCount, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Reverse, AdjustmentTran, "
                         "FixedExRate, BaseType, BaseEntry, BaseRef, MakerID, Maker, MakeDate, DocType) VALUES (?1, "
                         "2101, 1, ?2, 0, 0, ?3, '2026-03-05', '2026-03-05', 3, 'CG', '系统产生', 0, 0, 0, 'Y', 0, "
                         "'RMB', 1, ?4, ?4, '发货', 0, 0, 0, 8102, ?5, ?6, 'u-1', '张三', '2026-03-05 10:00:00', '01')");
    Statement line(db, "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, ItAcctID, ItDesc, "
                       "UMCode, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, Qty, Price, "
                       "ItGroupIndex, CustomerID, PartID, PostDate, TaxDate, ItStatus, AdjustRate, CarryForward, "
                       "OffsettingDocIt, OffsettingAcctID, OffsettingItDesc, RefEntry, RefObjType, Ref1) VALUES (?1, ?2, "
                       "?2, '发货', '发货', ?3, ?4, 'PCS', 'RMB', 1, ?5, ?6, ?5, ?6, 60, 10, 6, 0, NULL, ?7, "
                       "'2026-03-05', '2026-03-05', '1', 0, 0, ?8, ?9, ?10, ?11, 8102, ?12)");
    Statement source(db, "UPDATE T0810200 SET JrnlID = ?1 WHERE DocEntry = ?2");
    Statement sourceLine(db, "UPDATE T0810220 SET PostPrice = 6, PostTotal = 60, PostTotalFC = 60, DebitAcctID = ?1, "
                             "CreditAcctID = ?2 WHERE DocEntry = ?3 AND DocIt = ?4");
    Statement link51(db, "UPDATE T0101051 SET JrnlID = ?1 WHERE ObjType = 8102 AND DocEntry = ?2");
    Statement link52(db, "UPDATE T0101052 SET JrnlID = ?1 WHERE ObjType = 8102 AND DocEntry = ?2");
    Statement link58(db, "UPDATE T0101058 SET JrnlID = ?1 WHERE ObjType = 8102 AND DocEntry = ?2");

    Run(db, "BEGIN IMMEDIATE");
    lock();
    const long long voucher = std::max(maxEntry(), 9999LL) + 1;
    counter();
    const QByteArray docNum = QByteArray::number(counterValue() - 1).rightJustified(4, '0');
    const long long docIndex = maxIndex() + 1;
    const QByteArray ref = "D" + QByteArray::number(entry);
    header({voucher, docNum.constData(), docIndex, 60.0 * lines, (long long)entry, ref.constData()});
    const auto rowOf = [](int k) { return 1LL + k; };
    for (int k = 0; k < lines; ++k) {
        const QByteArray cost = "主营业务成本/商品" + QByteArray::number(k + 1);
        const QByteArray stock = "库存商品/商品" + QByteArray::number(k + 1);
        line({voucher, rowOf(k), (long long)CostAcct, cost.constData(), 60.0, nullptr, (long long)(k + 1),
              rowOf(lines + k), (long long)StockAcct, stock.constData(), (long long)entry, ref.constData()});
        line({voucher, rowOf(lines + k), (long long)StockAcct, stock.constData(), nullptr, 60.0, (long long)(k + 1),
              rowOf(k), (long long)CostAcct, cost.constData(), (long long)entry, ref.constData()});
    }
    source({voucher, (long long)entry});
    for (int k = 1; k <= lines; ++k)
        sourceLine({(long long)CostAcct, (long long)StockAcct, (long long)entry, (long long)k});
    for (Statement* link : {&link51, &link52, &link58})
        (*link)({voucher, (long long)entry});
    Run(db, "COMMIT");
}

void BM_RawDeliveryRows(benchmark::State& state)
{
    if (tallybench::OnPostgres()) {
        state.SkipWithError("the posting goals are measured on SQLite");
        return;
    }
    const int lines = int(state.range(0));
    DeliveryBenchSet& set = Set();
    sqlite3* db = tallybench::OpenSqlite(set.bench.file, SQLITE_OPEN_READWRITE);
    for (auto _ : state) {
        RawDelivery(db, EntryOf(lines), lines);
        state.PauseTiming();
        set.Reset();
        state.ResumeTiming();
    }
    sqlite3_close(db);
    state.counters["voucher lines"] = double(2 * lines);
}
BENCHMARK(BM_RawDeliveryRows)->ArgName("lines")->Arg(SmallLines)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeliveryPosting(benchmark::State& state)
{
    if (tallybench::OnPostgres()) {
        state.SkipWithError("the posting goals are measured on SQLite");
        return;
    }
    const int lines = int(state.range(0));
    DeliveryBenchSet& set = Set();
    TChildShell& shell = *set.bench.fixture.shell;
    TDocPosting engine(shell, shell.GetListData());
    platform::ClientDataSet head, docLines;
    for (auto [ds, provider] : {std::pair{&head, "QX_SALDocDelivery"}, std::pair{&docLines, "QX_SALDocDeliveryIt"}}) {
        ds->SetRemoteServer(&shell.GetConnection());
        ds->SetProviderName(QLatin1String(provider));
        ds->SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(EntryOf(lines)));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (platform::ClientDataSet* ds : {&head, &docLines}) {
            ds->Close();
            ds->Open();
        }
        state.ResumeTiming();
        try {
            engine.PostDocument(head, &docLines, nullptr);
        } catch (const platform::Error& e) {
            state.SkipWithError(qPrintable(QStringLiteral("delivery of %1 lines: %2").arg(lines).arg(e.Message())));
            break;
        }
        state.PauseTiming();
        if (head.FieldByName(QStringLiteral("JrnlID")).AsInteger() <= 0)
            state.SkipWithError("the delivery got no voucher");
        set.Reset();
        state.ResumeTiming();
    }
    state.counters["voucher lines"] = double(2 * lines);
}
BENCHMARK(BM_DeliveryPosting)
    ->ArgName("lines")
    ->Arg(SmallLines)
    ->Arg(LargeLines)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_DeliveryPosting/lines:1000/iterations:3",
                                       "BM_RawDeliveryRows/lines:1000/iterations:5"},
                                      {"BM_DeliveryPosting/lines:10000/iterations:3",
                                       "BM_DeliveryPosting/lines:1000/iterations:3"}});
}
