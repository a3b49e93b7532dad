// The payables over a filled account set: 20 000 suppliers, 100 000
// approved open items in T0228200 (invoices 3303, supplier v % 20 000 + 1,
// 100 open each, no parent supplier), and 50 000 approved payments with
// 1 000 000 lines (20 each) settling them:
// - Picker: one supplier's open-item list, the payment's picker request
//   (QX_FINListPayable with the payment's fixed condition and the supplier
//   condition with its parent-supplier OR, TOP 2000), 5 items;
// - SuppBalance: GetSuppBalance of one supplier (the signed sum of its
//   items);
// - Approve200: the approving save of a draft payment with 200 lines, each
//   settling 1 of another item: the header through QX_FINDocPurPayment and
//   the document hooks (lines read, items found, locked, read and updated)
//   in one server transaction; put back to the draft and the items outside
//   the timing;
// each through the in-process server, against in the same run: the same
// wrapped statement read raw (Picker), the sum's statement raw
// (SuppBalance), and the UPDATEs the approval implies sent bare in one
// transaction (the header, one per item, the supplier's row). Goal: each
// within 2x its raw form.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_payables).
//
// Measured on the 15-core build machine at load 30-41: SQLite picker
// 0.64-0.84x, balance 0.48-0.56x, approval 17-21 ms against 11.4-12.3 ms
// (1.45-1.74x; two early runs 2.45x and 3.40x under the load's peaks);
// PostgreSQL picker 1.4 ms (1.24-1.44x), balance 1.32-1.65x, approval
// 14-17 ms against 10 ms (1.41-1.72x). Before: the parent-supplier
// condition written "ISNULL(PSupplierID,0) = n" kept PostgreSQL from the
// PSupplierID index (31 ms for 5 rows, the raw form as slow); it is now
// "PSupplierID = n".
// With the approval also marking the lines ("N"/"C") and the header's open
// money (load 31-33): SQLite picker 0.76x, balance 0.51x, approval 18.2 ms
// against 11.4 ms (1.61x); PostgreSQL picker 1.35x, balance 1.55x,
// approval 13.4 ms against 8.8 ms (1.53x).

#include "bench/SettleBench.h"

namespace {

constexpr int Supplier = 7;
constexpr int PickerRows = 5;
constexpr int PaymentLines = 200;
constexpr int Payment = 1;

const char* const PickerWhere =
    " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 3313 OR BaseType = 3303 OR BaseType = 3301) ";

const char* const PgFill[] = {
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus) "
    "SELECT s, 'S' || lpad(s::text, 5, '0'), '供应商' || s, 'AC' FROM generate_series(1, 20000) AS s",
    "INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, "
    "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) "
    "SELECT v, 3303, '3303', 3303, v, 0, 'PI' || lpad(v::text, 6, '0'), 'AC', timestamp '2026-01-01' + v * interval '1 minute', "
    "'RMB', 1, 100, 100, 100, 100, 1, v % 20000 + 1, 2 FROM generate_series(1, 100000) AS v",
    "INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, SupplierID, DocCur, DocRate) "
    "SELECT r, 2202, 'FK' || lpad(r::text, 6, '0'), timestamp '2026-03-01' + r * interval '1 minute', 'AC', 1, "
    "r % 20000 + 1, 'RMB', 1 FROM generate_series(1001, 51000) AS r",
    "INSERT INTO T0220220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, TrnsObjType, TrnsEntry, ItCur, "
    "ExchRate, ItTotal, ItTotalFC, ItDocTotalFC, SupplierID) "
    "SELECT r, i, i, 11, 3303, (r * 20 + i) % 100000 + 1, 0, 3303, (r * 20 + i) % 100000 + 1, 'RMB', 1, 5, 5, 5, "
    "((r * 20 + i) % 100000 + 1) % 20000 + 1 FROM generate_series(1001, 51000) AS r, generate_series(1, 20) AS i",
    "INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, SupplierID, DocCur, DocRate) "
    "VALUES (1, 2202, 'FK000001', timestamp '2026-04-01', 'CG', 0, 1, 'RMB', 1)",
    "INSERT INTO T0220220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, TrnsObjType, TrnsEntry, ItCur, "
    "ExchRate, ItTotal, ItTotalFC, ItDocTotalFC, SupplierID) SELECT 1, i, i, 11, 3303, i * 100, 0, 3303, i * 100, 'RMB', "
    "1, 1, 1, 1, (i * 100) % 20000 + 1 FROM generate_series(1, 200) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < 20000) "
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus) SELECT s, printf('S%05d', s), '供应商' || s, 'AC' FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000) "
    "INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, "
    "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) "
    "SELECT v, 3303, '3303', 3303, v, 0, printf('PI%06d', v), 'AC', "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || ' minutes'), 'RMB', 1, 100, 100, 100, 100, 1, "
    "v % 20000 + 1, 2 FROM g",
    "WITH RECURSIVE g(r) AS (SELECT 1001 UNION ALL SELECT r + 1 FROM g WHERE r < 51000) "
    "INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, SupplierID, DocCur, DocRate) "
    "SELECT r, 2202, printf('FK%06d', r), strftime('%Y-%m-%d %H:%M:%S', '2026-03-01', '+' || r || ' minutes'), 'AC', 1, "
    "r % 20000 + 1, 'RMB', 1 FROM g",
    "WITH RECURSIVE g(r) AS (SELECT 1001 UNION ALL SELECT r + 1 FROM g WHERE r < 51000), "
    "l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 20) "
    "INSERT INTO T0220220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, TrnsObjType, TrnsEntry, ItCur, "
    "ExchRate, ItTotal, ItTotalFC, ItDocTotalFC, SupplierID) "
    "SELECT r, i, i, 11, 3303, (r * 20 + i) % 100000 + 1, 0, 3303, (r * 20 + i) % 100000 + 1, 'RMB', 1, 5, 5, 5, "
    "((r * 20 + i) % 100000 + 1) % 20000 + 1 FROM g, l",
    "INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, SupplierID, DocCur, DocRate) "
    "VALUES (1, 2202, 'FK000001', '2026-04-01 00:00:00', 'CG', 0, 1, 'RMB', 1)",
    "WITH RECURSIVE l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 200) "
    "INSERT INTO T0220220 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, TrnsObjType, TrnsEntry, ItCur, "
    "ExchRate, ItTotal, ItTotalFC, ItDocTotalFC, SupplierID) SELECT 1, i, i, 11, 3303, i * 100, 0, 3303, i * 100, 'RMB', "
    "1, 1, 1, 1, (i * 100) % 20000 + 1 FROM l",
};

// The payment back to its draft and its items back to 100 open.
const char* const ResetSql =
    "BEGIN; UPDATE T0220200 SET DocStatus = 'CG', SettleTag = 0 WHERE DocEntry = 1; "
    "UPDATE T0228200 SET DocBalance = 100, DocBalanceFC = 100 WHERE TrnsID IN "
    "(SELECT BaseEntry FROM T0220220 WHERE DocEntry = 1); "
    "UPDATE T0220220 SET ItBalance = NULL, ItBalanceFC = NULL WHERE DocEntry = 1; COMMIT;";

struct Env : tallybench::SettleBench {
    Env()
        : SettleBench({2202, Payment, PaymentLines, PickerRows, QStringLiteral("QX_FINListPayable"),
                       QStringLiteral("framework/common/sql/providers/QX_FINListPayable.sql"),
                       QString::fromLatin1(PickerWhere),
                       QStringLiteral("(SupplierID = %1 OR PSupplierID = %1)").arg(Supplier),
                       QStringLiteral("QX_FINDocPurPayment"), ResetSql, QStringLiteral("GetSuppBalance"), Supplier,
                       "SuppBalance", "Approve200"})
    {
        FillBackend(PgFill, SqliteFill);
        figuresRaw = QStringLiteral("SELECT SUM(Direction * DocBalance) FROM T0228200 WHERE SupplierID = %1 AND "
                                    "DocStatus = 'AC'")
                         .arg(Supplier)
                         .toUtf8();
        // The UPDATEs the approval implies: the header, each item once,
        // the supplier's row.
        QString approve = QStringLiteral("BEGIN; UPDATE T0220200 SET SettleTag = 1, DocStatus = 'AC' WHERE DocEntry = 1; ");
        for (int i = 1; i <= PaymentLines; ++i)
            approve += QStringLiteral("UPDATE T0228200 SET DocBalance = 99, DocBalanceFC = 99 WHERE TrnsID = %1; ").arg(i * 100);
        approve += QStringLiteral("UPDATE T0103010 SET SuppBalance = 0 WHERE SupplierID = 1; COMMIT;");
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
