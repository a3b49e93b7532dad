// Posting of 1 000-line purchase payments into GL vouchers, in process on
// SQLite or under scripts/pg-cluster on PostgreSQL, against the raw SQL that writes the same rows in the same run.
//
// The set holds Payments approved payments (2202) of PaymentLines lines,
// each line settling a purchase invoice of 10.00 on the payable account
// 2202 (by supplier) with an explanation of its own, so no two lines merge:
// a payment posts to one voucher of PaymentLines + 1 lines (the lines'
// debits, then the bank credit of the total).
//
// BM_RawPaymentRows is the baseline: per payment, in one transaction, the
// statements the posting's server part runs, each prepared once: the
// voucher lock row, the voucher id (greatest DocEntry + 1), the number
// counter, the index (greatest DocIndex + 1), the header and its lines, the
// payment's JrnlID and the three back-link UPDATEs. After each half its
// rows are removed and the payments reset (outside the timing). The posting
// through the engine is BM_PaymentPosting; the goal is within 2x the raw
// rows, printed at the end.
// On PostgreSQL the raw side runs through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/PostingBench.h"
#include "bench/PostingLoop.h"
#include "bench/ServerBench.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace {

constexpr int Payments = 20;
constexpr int PaymentLines = 1000;
constexpr int BankAcct = 10;
constexpr int PayableAcct = 11;

struct PaymentBenchSet {
    tallybench::ServerBench bench;

    PaymentBenchSet()
    {
        for (int type : {2101, 2202})
            bench.fixture.GrantRight(type);
        const QString numbers =
            QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        std::vector<QByteArray> statements = {
            QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, FullName, "
                           "IsNode, CurrCode, IsBank, ACItemFormat) VALUES (%1, '1002', '银行存款', 1, 1, '1002.', "
                           "'银行存款', 1, 'ALLCUR', 1, ''), (%2, '2202', '应付账款', 1, 1, '2202.', '应付账款', 1, "
                           "'ALLCUR', 0, 'S:Y;')")
                .arg(BankAcct)
                .arg(PayableAcct)
                .toUtf8(),
            (numbers.arg(Payments) +
             QStringLiteral("INSERT INTO T0220200 (DocEntry, ObjType, DocNum, NumCa, DocDate, DocStatus, SupplierID, "
                            "SuppCode, DocSuppName, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC, DocAcctID, "
                            "JrnlMemo) SELECT n, 2202, 'P' || n, 1, '2026-03-05 00:00:00', 'AC', 1, 'S01', '甲供应商', "
                            "'RMB', 1, 2, %1, %1, %2, '付款' FROM g")
                 .arg(10 * PaymentLines)
                 .arg(BankAcct))
                .toUtf8(),
            (numbers.arg(Payments) +
             QStringLiteral(", l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < %1) "
                            "INSERT INTO T0220220 (DocEntry, DocIt, ItNum, ItAcctID, ItExplanation, ItCur, ExchRate, "
                            "DeciDigit, ItTotal, ItTotalFC, BaseType, BaseEntry, BaseRef, BaseCur, BDeciDigit, "
                            "BaseExchRate, ItDocTotal, ItDocTotalFC, ItDocExchRate, TrnsObjType, TrnsEntry, RefNum) "
                            "SELECT n, k, k, %2, '付款 ' || k, 'RMB', 1, 2, 10, 10, 3303, k, 'ZD' || k, 'RMB', 2, 1, "
                            "10, 10, 1, 3303, k, 'ZD' || k FROM g, l")
                 .arg(PaymentLines)
                 .arg(PayableAcct))
                .toUtf8(),
        };
        bench.FillBackend(statements);
    }
};

std::unique_ptr<PaymentBenchSet>& SetSlot()
{
    static std::unique_ptr<PaymentBenchSet> set;
    return set;
}

// The set, made on first use and freed before the program ends.
PaymentBenchSet& Set()
{
    if (!SetSlot())
        SetSlot() = std::make_unique<PaymentBenchSet>();
    return *SetSlot();
}

void Run(postingbench::RawDb& db, const char* sql) { postingbench::Exec(db, sql); }

// Binds one value of a prepared statement (1-based).
void Bind(postingbench::Prepared& s, int at, long long v) { s.Int(at, v); }
void Bind(postingbench::Prepared& s, int at, int v) { s.Int(at, v); }
void Bind(postingbench::Prepared& s, int at, double v) { s.Real(at, v); }
void Bind(postingbench::Prepared& s, int at, const QByteArray& v) { s.Text(at, v.constData()); }
void Bind(postingbench::Prepared& s, int at, std::nullptr_t) { s.Null(at); }

// A statement prepared once; Step binds the values in order, runs it and
// answers the first column of its first row (0 when none).
struct Statement {
    postingbench::Prepared stmt;
    Statement(postingbench::RawDb& db, const char* sql) : stmt(db, sql) {}

    template <class... Values>
    long long Step(const Values&... values)
    {
        int at = 0;
        (Bind(stmt, ++at, values), ...);
        return stmt.Run();
    }
};

// The rows one payment posting writes, in one transaction.
struct RawPayment {
    postingbench::RawDb& db;
    Statement lock{db, "UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'"};
    postingbench::GrowingMax entry{db, "SELECT MAX(DocEntry) FROM T0210100"};
    Statement counter{db, "UPDATE T0000031 SET NextNum = NextNum + 1 WHERE ObjType = 2101 AND NumCa = 1 AND "
                          "DateStr = '202603' RETURNING NextNum"};
    postingbench::GrowingMax index{db, "SELECT MAX(DocIndex) FROM T0210100"};
    Statement header{db, "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, HandWrtten, Printed, DocIndex, "
                         "DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, "
                         "AccesCount, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Reverse, AdjustmentTran, "
                         "FixedExRate, BaseType, BaseEntry, BaseRef, MakerID, Maker, MakeDate, DocType) VALUES (?, 2101, "
                         "1, ?, 0, 0, ?, '2026-03-05', '2026-03-05', 3, 'CG', '系统产生', 0, 0, 0, 'Y', 0, 'RMB', 1, "
                         "?, ?, '付款', 0, 0, 0, 2202, ?, ?, 'u-1', '张三', '2026-03-05 10:00:00', '01')"};
    Statement line{db, "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, ItAcctID, ItDesc, "
                       "ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItGroupIndex, SupplierID, "
                       "PostDate, TaxDate, ItStatus, AdjustRate, CarryForward, OffsettingAcctID, OffsettingItDesc, "
                       "RefEntry, RefObjType, Ref1, Ref2) VALUES (?1, ?2, ?2, ?3, ?3, ?4, ?5, 'RMB', 1, ?6, ?7, ?6, ?7, "
                       "?8, 0, 1, '2026-03-05', '2026-03-05', '1', 0, 0, ?9, ?10, ?11, ?12, ?13, ?14)"};
    Statement source{db, "UPDATE T0220200 SET JrnlID = ? WHERE DocEntry = ?"};
    Statement link51{db, "UPDATE T0101051 SET JrnlID = ? WHERE ObjType = 2202 AND DocEntry = ?"};
    Statement link52{db, "UPDATE T0101052 SET JrnlID = ? WHERE ObjType = 2202 AND DocEntry = ?"};
    Statement link58{db, "UPDATE T0101058 SET JrnlID = ? WHERE ObjType = 2202 AND DocEntry = ?"};

    void Post(int doc)
    {
        Run(db, "BEGIN IMMEDIATE");
        lock.Step();
        const long long voucher = std::max(entry.Run(), 9999LL) + 1;
        const QByteArray number = QByteArray::number(counter.Step() - 1).rightJustified(4, '0');
        const long long docIndex = index.Run() + 1;
        const QByteArray ref = "P" + QByteArray::number(doc);
        const double total = 10.0 * PaymentLines;
        header.Step(voucher, number, docIndex, total, total, doc, ref);
        const QByteArray bankDesc = "银行存款";
        const QByteArray payDesc = "应付账款/甲供应商";
        for (int k = 1; k <= PaymentLines; ++k)
            line.Step(voucher, k, "付款 " + QByteArray::number(k), PayableAcct, payDesc, 10.0, nullptr, 10.0, BankAcct,
                      bankDesc, k, 3303, ref, "ZD" + QByteArray::number(k));
        line.Step(voucher, PaymentLines + 1, QByteArray("付款"), BankAcct, bankDesc, nullptr, total, total,
                  PayableAcct, payDesc, doc, 2202, ref, nullptr);
        source.Step(voucher, doc);
        for (Statement* link : {&link51, &link52, &link58})
            link->Step(voucher, doc);
        Run(db, "COMMIT");
    }
};

// Back to the set as it was: no voucher, payments without one, the
// number counter at its start.
void Reset(postingbench::RawDb& db)
{
    Run(db, "BEGIN");
    Run(db, "DELETE FROM T0210120");
    Run(db, "DELETE FROM T0210100");
    Run(db, "UPDATE T0220200 SET JrnlID = NULL");
    Run(db, "DELETE FROM T0000031 WHERE ObjType = 2101");
    Run(db, "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '202603', 1)");
    Run(db, "COMMIT");
}

void BM_RawPaymentRows(benchmark::State& state)
{
    postingbench::RawDb db{Set().bench};
    Reset(db);
    {
        RawPayment raw{db};
        int doc = 0;
        for (auto _ : state)
            raw.Post(++doc);
        state.counters["voucher lines"] = double(PaymentLines + 1);
    }
    Reset(db);
}
BENCHMARK(BM_RawPaymentRows)->Iterations(Payments)->Unit(benchmark::kMillisecond);

// The same payments through the engine (finance rules, merge, save) on the
// fixture's shell, one payment an iteration; opening its datasets is
// outside the timing.
void BM_PaymentPosting(benchmark::State& state)
{
    TChildShell& shell = *Set().bench.fixture.shell;
    postingbench::RawDb db{Set().bench};
    Reset(db);
    const int posted = tallybench::PostDocuments(
        state, shell, {"QX_FINDocPurPayment", "QX_FINDocPurPaymentIt", "QX_FINDocPurPaymentExpns"});
    if (Statement(db, "SELECT COUNT(*) FROM T0210120").Step() != static_cast<long long>(posted) * (PaymentLines + 1))
        state.SkipWithError("the vouchers hold another number of lines");
    Reset(db);
}
BENCHMARK(BM_PaymentPosting)->Iterations(Payments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    const int result = tallybench::RunWithRatios(
        argc, argv, {{"BM_PaymentPosting/iterations:20", "BM_RawPaymentRows/iterations:20"}});
    SetSlot().reset();
    return result;
}
