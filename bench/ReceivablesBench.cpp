// The receivables over a filled account set: 20 000 customers, 100 000
// approved sales invoices (customer v % 20 000 + 1, 100 open each), 10 000
// approved orders asking an advance of 50, and 50 000 approved receipts with
// 1 000 000 lines (20 each, every twentieth an advance line keeping 5):
// - Picker: one customer's open-bill list, the receipt's picker request
//   (QX_FINListReceivable with the receipt's fixed and customer
//   conditions and the order clause, TOP 2000), 5 invoices and 1 order;
// - CustBalance: GetCustBalance of one customer (SalCredit's figures);
// - Approve500: the approving save of a draft receipt with 500 lines, each
//   settling 1 of another invoice: the header through QX_FINDocSalReceipt
//   and the document hooks (the settlement: lines read, bills locked,
//   read and updated, the advance money kept) in one server transaction,
//   as the receipt module's save sends an approval whose lines did not
//   change; put back to the draft and the balances outside the timing;
// each through the in-process server, against in the same run: the same
// wrapped statement read raw (Picker), the figures' statement raw
// (CustBalance), and the UPDATEs the approval implies sent bare in one
// transaction (the header, one per invoice, the advance money of the
// lines). Goal: each within 2x its raw form.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_receivables).
//
// Measured on the 15-core build machine at load 40-48 (two runs each):
// SQLite picker 0.09 ms against 0.29 ms raw (the raw form prepares the
// statement each time), balance 1.0-1.6x, approval 20-38 ms against 11-20
// ms (1.6-1.9x); PostgreSQL picker 3.3-3.9 ms (0.85-1.2x), balance
// 1.05-1.45x, approval 41-45 ms against 22-26 ms (1.6-1.7x). Before: the
// picker's customer condition with the parent-customer OR scanned every
// open bill on SQLite (54 ms for 6 rows), and the settlement locked, read
// and wrote each bill by itself: 120 ms on PostgreSQL (6.3x); it now does
// each for 100 bills at a time.

#include "bench/SettleBench.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/SalCredit.h"

namespace {

using tallybench::OnPostgres;

constexpr int Customer = 7;
constexpr int PickerRows = 6;
constexpr int ReceiptLines = 500;
constexpr int Receipt = 1;

const char* const PickerWhere =
    " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 8113 OR BaseType = 8103 OR BaseType = 8101) ";

const char* const PgFill[] = {
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) "
    "SELECT c, 'C' || lpad(c::text, 5, '0'), '客户' || c, 'AC' FROM generate_series(1, 20000) AS c",
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, TaxDate, DueDate, DocStatus, CustomerID, DocCur, DocRate, "
    "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) "
    "SELECT v, 8103, 'SI' || lpad(v::text, 6, '0'), timestamp '2026-01-01' + v * interval '1 minute', "
    "timestamp '2026-01-01' + v * interval '1 minute', timestamp '2026-02-01' + v * interval '1 minute', 'AC', "
    "v % 20000 + 1, 'RMB', 1, 100, 100, 100, 100, 2, 2 FROM generate_series(1, 100000) AS v",
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCur, DocRate, Advance, AdvanceFC, "
    "DeciDigit) SELECT o, 8101, 'SO' || lpad(o::text, 6, '0'), timestamp '2026-01-01' + o * interval '1 minute', 'AC', "
    "(o * 2) % 20000 + 1, 'RMB', 1, 50, 50, 2 FROM generate_series(1, 10000) AS o",
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, CustomerID, DocCur, DocRate) "
    "SELECT r, 2302, 'SK' || lpad(r::text, 6, '0'), timestamp '2026-03-01' + r * interval '1 minute', 'AC', 1, "
    "r % 20000 + 1, 'RMB', 1 FROM generate_series(1001, 51000) AS r",
    "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, TrnsObjType, TrnsEntry, ItCur, ExchRate, "
    "ItTotal, ItTotalFC, ItDocTotalFC, ItBalance, ItBalanceFC) "
    "SELECT r, i, i, CASE WHEN i = 20 THEN 12 ELSE 11 END, CASE WHEN i = 20 THEN NULL ELSE 8103 END, "
    "CASE WHEN i = 20 THEN NULL ELSE (r * 20 + i) % 100000 + 1 END, CASE WHEN i = 20 THEN NULL ELSE 8103 END, "
    "CASE WHEN i = 20 THEN NULL ELSE (r * 20 + i) % 100000 + 1 END, 'RMB', 1, 5, 5, "
    "CASE WHEN i = 20 THEN NULL ELSE 5 END, CASE WHEN i = 20 THEN 5 ELSE NULL END, "
    "CASE WHEN i = 20 THEN 5 ELSE NULL END FROM generate_series(1001, 51000) AS r, generate_series(1, 20) AS i",
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, CustomerID, DocCur, DocRate) "
    "VALUES (1, 2302, 'SK000001', timestamp '2026-04-01', 'CG', 0, 1, 'RMB', 1)",
    "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, TrnsObjType, TrnsEntry, ItCur, ExchRate, "
    "ItTotal, ItTotalFC, ItDocTotalFC) SELECT 1, i, i, 11, 8103, i * 100, 8103, i * 100, 'RMB', 1, 1, 1, 1 "
    "FROM generate_series(1, 500) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM g WHERE c < 20000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) "
    "SELECT c, printf('C%05d', c), '客户' || c, 'AC' FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000) "
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, TaxDate, DueDate, DocStatus, Printed, CustomerID, DocCur, "
    "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit, WHOpening, UpdOpening, ReturnOpening, "
    "DlvStatus) "
    "SELECT v, 8103, printf('SI%06d', v), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || ' minutes'), "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || ' minutes'), "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-02-01', '+' || v || ' minutes'), 'AC', 0, v % 20000 + 1, 'RMB', 1, 100, 100, "
    "100, 100, 2, 2, '0', 'C', 'N', '0' FROM g",
    "WITH RECURSIVE g(o) AS (SELECT 1 UNION ALL SELECT o + 1 FROM g WHERE o < 10000) "
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCur, DocRate, Advance, AdvanceFC, "
    "DeciDigit) SELECT o, 8101, printf('SO%06d', o), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || o || ' minutes'), "
    "'AC', (o * 2) % 20000 + 1, 'RMB', 1, 50, 50, 2 FROM g",
    "WITH RECURSIVE g(r) AS (SELECT 1001 UNION ALL SELECT r + 1 FROM g WHERE r < 51000) "
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, CustomerID, DocCur, DocRate) "
    "SELECT r, 2302, printf('SK%06d', r), strftime('%Y-%m-%d %H:%M:%S', '2026-03-01', '+' || r || ' minutes'), 'AC', 1, "
    "r % 20000 + 1, 'RMB', 1 FROM g",
    "WITH RECURSIVE g(r) AS (SELECT 1001 UNION ALL SELECT r + 1 FROM g WHERE r < 51000), "
    "l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 20) "
    "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, TrnsObjType, TrnsEntry, ItCur, ExchRate, "
    "ItTotal, ItTotalFC, ItDocTotalFC, ItBalance, ItBalanceFC) "
    "SELECT r, i, i, CASE WHEN i = 20 THEN 12 ELSE 11 END, CASE WHEN i = 20 THEN NULL ELSE 8103 END, "
    "CASE WHEN i = 20 THEN NULL ELSE (r * 20 + i) % 100000 + 1 END, CASE WHEN i = 20 THEN NULL ELSE 8103 END, "
    "CASE WHEN i = 20 THEN NULL ELSE (r * 20 + i) % 100000 + 1 END, 'RMB', 1, 5, 5, "
    "CASE WHEN i = 20 THEN NULL ELSE 5 END, CASE WHEN i = 20 THEN 5 ELSE NULL END, "
    "CASE WHEN i = 20 THEN 5 ELSE NULL END FROM g, l",
    "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, CustomerID, DocCur, DocRate) "
    "VALUES (1, 2302, 'SK000001', '2026-04-01 00:00:00', 'CG', 0, 1, 'RMB', 1)",
    "WITH RECURSIVE l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 500) "
    "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, TrnsObjType, TrnsEntry, ItCur, ExchRate, "
    "ItTotal, ItTotalFC, ItDocTotalFC) SELECT 1, i, i, 11, 8103, i * 100, 8103, i * 100, 'RMB', 1, 1, 1, 1 FROM l",
};

// The receipt back to its draft and its invoices back to 100 open.
const char* const ResetSql =
    "BEGIN; UPDATE T0230200 SET DocStatus = 'CG', SettleTag = 0 WHERE DocEntry = 1; "
    "UPDATE T0810300 SET DocBalance = 100, DocBalanceFC = 100 WHERE DocEntry IN "
    "(SELECT BaseEntry FROM T0230220 WHERE DocEntry = 1); "
    "UPDATE T0230220 SET ItBalance = NULL, ItBalanceFC = NULL WHERE DocEntry = 1; COMMIT;";

struct Env : tallybench::SettleBench {
    Env()
        : SettleBench({2302, Receipt, ReceiptLines, PickerRows, QStringLiteral("QX_FINListReceivable"),
                       QStringLiteral("server/accountset/sql/providers/QX_FINListReceivable.sql"),
                       QString::fromLatin1(PickerWhere), QStringLiteral("(CustomerID = %1)").arg(Customer),
                       QStringLiteral("QX_FINDocSalReceipt"), ResetSql, QStringLiteral("GetCustBalance"), Customer,
                       "CustBalance", "Approve500"})
    {
        FillBackend(PgFill, SqliteFill);
        platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL
                                                         : platform::sql::Backend::SQLite);
        figuresRaw = rewriter.Rewrite(SalCredit::FiguresSql().replace(u'?', QString::number(Customer))).toUtf8();
        // The UPDATEs the approval implies: the header, each invoice once,
        // the advance money of the lines.
        QString approve = QStringLiteral("BEGIN; UPDATE T0230200 SET SettleTag = 1, DocStatus = 'AC' WHERE DocEntry = 1; ");
        for (int i = 1; i <= ReceiptLines; ++i)
            approve += QStringLiteral("UPDATE T0810300 SET DocBalance = 99, DocBalanceFC = 99 WHERE DocEntry = %1; ").arg(i * 100);
        approve += QStringLiteral("UPDATE T0230220 SET ItBalance = ItTotal, ItBalanceFC = ItTotalFC WHERE DocEntry = 1 "
                                  "AND (ItCase = 12 OR COALESCE(BaseEntry, 0) = 0) AND ItCase < 20; COMMIT;");
        approveRaw = approve.toUtf8();
        // The customer balance table (QX_DMCustomer with its fixed
        // condition, the default row limit and order: every customer has 5
        // open invoices) and one customer's settlement records with their
        // running balance (5 invoices, 1 order, 2 receipts).
        extraLists.push_back({"BalanceTable", "RawBalanceTable", QStringLiteral("QX_DMCustomer"),
                              QStringLiteral("framework/common/sql/providers/QX_DMCustomer.sql"),
                              QStringLiteral("TOP 2000  WHERE ((CustBalance <> 0 OR DlvBalance <> 0 OR ReturnBalance <> 0 "
                                             "OR InvoDlvBalance <> 0))  ORDER BY LastSalDate DESC, CustCode"),
                              2000});
        extraLists.push_back({"SettlementRecords", "RawSettlementRecords", QStringLiteral("QX_FINListReceivable"),
                              QStringLiteral("server/accountset/sql/providers/QX_FINListReceivable.sql"),
                              QStringLiteral("TOP 2000  WHERE (CustomerID = %1)  ORDER BY CustCode, DocDate DESC, TrnsID DESC")
                                  .arg(Customer),
                              8});
    }
};

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    return env.Run(argc, argv);
}
