// The receivable write-off over a filled account set: 20 000 customers,
// 5 000 suppliers, 50 000 approved sales invoices (customer v % 20 000 + 1,
// 100 open each) and 50 000 open purchase-invoice items in T0228200
// (supplier v % 5 000 + 1, 100 open each):
// - Picker: one customer's open receivables, the write-off's receivable
//   picker request (QX_FINRecCheckSource with the fixed and customer
//   conditions and the order clause, TOP 2000), 3 invoices;
// - CustBalance: GetCustBalance of that customer;
// - Approve200: the approving save of a draft write-off with 200 lines, 100
//   settling 1 of another invoice and 100 settling 1 of another supplier
//   item: the header through QX_FINDocReceivableWriteOff and the document
//   hooks (the settlement: the balance check, lines read, the items found,
//   bills and items locked, read and updated) in one server transaction;
//   put back to the draft and the balances outside the timing;
// - PayablePicker: the write-off's payable picker request over every
//   supplier (QX_FINPayCheckSource, TOP 2000 of the 50 000 items);
// each through the in-process server, against in the same run: the same
// wrapped statement read raw, the figures' statement raw, and the UPDATEs
// the approval implies sent bare in one transaction (the header, one per
// invoice, one per item). Goal: each within 2x its raw form.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_writeoffs).

#include "bench/SettleBench.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/SalCredit.h"

namespace {

using tallybench::OnPostgres;

constexpr int Customer = 7;
constexpr int PickerRows = 3;
constexpr int Lines = 200;
constexpr int WriteOff = 1;

const char* const PickerWhere =
    " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) <> 0 AND (BaseType = 8113 OR BaseType = 8103 OR BaseType = 8107 OR "
    "BaseType = 2302 OR BaseType = 2303) ";

// The payables of every supplier (no partner condition): the first 2000.
const char* const PayableWhere = " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) <> 0 AND (BaseType = 3313 OR BaseType = 3303 OR "
                                 "BaseType = 3307  OR BaseType = 2202 OR BaseType = 2203) ";

const char* const PgFill[] = {
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) "
    "SELECT c, 'C' || lpad(c::text, 5, '0'), '客户' || c, 'AC' FROM generate_series(1, 20000) AS c",
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) "
    "SELECT s, 'S' || lpad(s::text, 5, '0'), '供应商' || s FROM generate_series(1, 5000) AS s",
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCur, DocRate, "
    "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) "
    "SELECT v, 8103, 'SI' || lpad(v::text, 6, '0'), timestamp '2026-01-01' + v * interval '1 minute', 'AC', "
    "v % 20000 + 1, 'RMB', 1, 100, 100, 100, 100, 2, 2 FROM generate_series(1, 50000) AS v",
    "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, DocRate, "
    "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) "
    "SELECT v, 3303, 3303, v, 0, 'PI' || lpad(v::text, 6, '0'), 'AC', timestamp '2026-01-01' + v * interval '1 minute', "
    "'RMB', 1, 100, 100, 100, 100, 1, v % 5000 + 1, 6 FROM generate_series(1, 50000) AS v",
    "INSERT INTO T0230900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, CustomerID, DocCur, DocRate) "
    "VALUES (1, 2309, 'YC000001', timestamp '2026-04-01', 'CG', 0, 1, 'RMB', 1)",
    "INSERT INTO T0230920 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, ItCur, ExchRate, ItTotal, ItTotalFC, "
    "ItDocTotalFC, ItDebit, ItCredit) SELECT 1, i, i, CASE WHEN i <= 100 THEN 11 ELSE 13 END, "
    "CASE WHEN i <= 100 THEN 8103 ELSE 3303 END, i * 100, 0, 'RMB', 1, CASE WHEN i <= 100 THEN 1 ELSE -1 END, "
    "CASE WHEN i <= 100 THEN 1 ELSE -1 END, 1, CASE WHEN i <= 100 THEN 1 END, CASE WHEN i > 100 THEN 1 END "
    "FROM generate_series(1, 200) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM g WHERE c < 20000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) SELECT c, printf('C%05d', c), '客户' || c, 'AC' FROM g",
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < 5000) "
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) SELECT s, printf('S%05d', s), '供应商' || s FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 50000) "
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, Printed, CustomerID, DocCur, DocRate, DocTotal, "
    "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit, WHOpening, UpdOpening, ReturnOpening, DlvStatus) "
    "SELECT v, 8103, printf('SI%06d', v), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || ' minutes'), 'AC', 0, "
    "v % 20000 + 1, 'RMB', 1, 100, 100, 100, 100, 2, 2, '0', 'C', 'N', '0' FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 50000) "
    "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, DocRate, "
    "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) "
    "SELECT v, 3303, 3303, v, 0, printf('PI%06d', v), 'AC', strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || "
    "' minutes'), 'RMB', 1, 100, 100, 100, 100, 1, v % 5000 + 1, 6 FROM g",
    "INSERT INTO T0230900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, CustomerID, DocCur, DocRate) "
    "VALUES (1, 2309, 'YC000001', '2026-04-01 00:00:00', 'CG', 0, 1, 'RMB', 1)",
    "WITH RECURSIVE l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 200) "
    "INSERT INTO T0230920 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, ItCur, ExchRate, ItTotal, ItTotalFC, "
    "ItDocTotalFC, ItDebit, ItCredit) SELECT 1, i, i, CASE WHEN i <= 100 THEN 11 ELSE 13 END, "
    "CASE WHEN i <= 100 THEN 8103 ELSE 3303 END, i * 100, 0, 'RMB', 1, CASE WHEN i <= 100 THEN 1 ELSE -1 END, "
    "CASE WHEN i <= 100 THEN 1 ELSE -1 END, 1, CASE WHEN i <= 100 THEN 1 END, CASE WHEN i > 100 THEN 1 END FROM l",
};

// The write-off back to its draft, its invoices and items back to 100 open.
const char* const ResetSql =
    "BEGIN; UPDATE T0230900 SET DocStatus = 'CG', SettleTag = 0 WHERE DocEntry = 1; "
    "UPDATE T0810300 SET DocBalance = 100, DocBalanceFC = 100 WHERE DocEntry IN "
    "(SELECT BaseEntry FROM T0230920 WHERE DocEntry = 1 AND BaseType = 8103); "
    "UPDATE T0228200 SET DocBalance = 100, DocBalanceFC = 100 WHERE TrnsID IN "
    "(SELECT BaseEntry FROM T0230920 WHERE DocEntry = 1 AND BaseType = 3303); COMMIT;";

struct Env : tallybench::SettleBench {
    Env()
        : SettleBench({2309, WriteOff, Lines, PickerRows, QStringLiteral("QX_FINRecCheckSource"),
                       QStringLiteral("server/accountset/sql/providers/QX_FINRecCheckSource.sql"),
                       QString::fromLatin1(PickerWhere), QStringLiteral("(CustomerID = %1)").arg(Customer),
                       QStringLiteral("QX_FINDocReceivableWriteOff"), ResetSql, QStringLiteral("GetCustBalance"), Customer,
                       "CustBalance", "Approve200", QStringLiteral("QX_FINPayCheckSource"),
                       QStringLiteral("server/accountset/sql/providers/QX_FINPayCheckSource.sql"),
                       QString::fromLatin1(PayableWhere), 2000})
    {
        FillBackend(PgFill, SqliteFill);
        platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL
                                                         : platform::sql::Backend::SQLite);
        figuresRaw = rewriter.Rewrite(SalCredit::FiguresSql().replace(u'?', QString::number(Customer))).toUtf8();
        QString approve = QStringLiteral("BEGIN; UPDATE T0230900 SET SettleTag = 1, DocStatus = 'AC' WHERE DocEntry = 1; ");
        for (int i = 1; i <= 100; ++i)
            approve += QStringLiteral("UPDATE T0810300 SET DocBalance = 99, DocBalanceFC = 99 WHERE DocEntry = %1; ").arg(i * 100);
        for (int i = 101; i <= 200; ++i)
            approve += QStringLiteral("UPDATE T0228200 SET DocBalance = 99, DocBalanceFC = 99 WHERE TrnsID = %1; ").arg(i * 100);
        approve += QStringLiteral("COMMIT;");
        approveRaw = approve.toUtf8();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    return env.Run(argc, argv);
}
