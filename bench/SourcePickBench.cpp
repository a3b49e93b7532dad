// The reads of a stock issue's source picking over a filled account set:
// 100 000 deliveries with 1 000 000 lines (ten each, half of them in the
// warehouse W1, every line still open), and 100 000 batch stock-in records
// of one item in W1 (100 batch numbers of 1 000 records, every fourth still
// open, each with its receipt's document record):
// - List: the source-line picker's load of the open lines of ten chosen
//   deliveries (QX_SALDocDeliveryList, "DocEntry IN (...)" with the plant,
//   the warehouse and "OpenWH <> 0"), 50 rows;
// - Fifo: the first-in-first-out selection of one batch number's open
//   stock-in records of the item (QX_INVBatchIn, by plant, warehouse, item,
//   batch, OpenQty > 0, receipt direction, not a draft, by MakeDate),
//   250 rows;
// - ReturnList: the sales return's line picker over ten of 100 000 invoices
//   with 1 000 000 lines (QX_SALDocInvoiceList, "DocEntry IN (...)" and
//   "OReturnQty <> 0"; the odd lines still returnable), 50 rows;
// - CreditList: the sales credit note's line picker over the same ten
//   invoices, kind "销售账单" (QX_SALDocInvoiceList, "DocEntry IN (...)" and
//   "(OReturnQty > 0)": returned, not yet credited), 50 rows; goal 2x;
// - Fifo10k: the first-in-first-out selection over 10 000 open stock-in
//   records of one item and batch (item 2, batch "C000"), 10 000 rows;
// each through the in-process server into a client dataset, against the
// same wrapped statement (the provider's SELECT inside the command text, as
// the server's rewriter renders it) read raw with every value, in the same
// run. Goal: each within 1.5x its raw statement.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_sourcepick).
//
// ReturnList on PostgreSQL, before and after the provider kept its result
// fields, result columns read their spellings once per catalogue version
// and the statement time-out was set lazily (7 repetitions each, by turns
// in one cluster, load 29-35 from other builds): provider at best
// 3127-3615 -> 2974-3157 us (main-thread CPU 995-1161 -> 811-847 us), raw
// 1833-2000 / 1724-1784 us; ratio at best 1.71-1.81x -> 1.67-1.83x, in the
// median 2.27-3.12x -> 1.87-1.97x. Goal 1.5x not reached.
// SQLite before: 1.26x (1095 against 866 us, load 10).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ProviderCases.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"

#include <QCoreApplication>

namespace {

using tallybench::OnPostgres;

constexpr int ListRows = 50;
constexpr int FifoRows = 250;
constexpr int Fifo10kRows = 10000;

const QString ListCommand = QStringLiteral(
    "WHERE  DocEntry IN (1000,11000,22000,33000,44000,55000,66000,77000,88000,99000)  AND FTCode = '01'  "
    "AND WHCode = 'W1' AND OpenWH <> 0 ORDER BY DocEntry, ItNum");
const QString FifoCommand = QStringLiteral(
    "WHERE FTCode = '01' AND WHCode = 'W1' AND PartID = 1 AND BatchNo = 'B050' AND OpenQty > 0 AND Bearing = 'A' "
    "AND DocState <> 'CG' ORDER BY MakeDate, BatchNo");

// Deliveries d = 1..100 000 of customer d % 1 000, lines 1..10 of item
// (d * 10 + i) % 5 000, odd lines in W1 and even ones in W2; stock-in
// record r of batch "B" + (r % 100), made r minutes after the start of
// 2026, open when (r / 100) % 4 = 0.
const QString ReturnListCommand = QStringLiteral(
    "WHERE  DocEntry IN (1000,11000,22000,33000,44000,55000,66000,77000,88000,99000)  AND (OReturnQty <> 0) "
    "ORDER BY DocEntry, ItNum, DocIt");
const QString CreditListCommand = QStringLiteral(
    "WHERE  DocEntry IN (1000,11000,22000,33000,44000,55000,66000,77000,88000,99000)  AND (OReturnQty > 0) "
    "ORDER BY DocEntry, ItNum, DocIt");
const QString Fifo10kCommand = QStringLiteral(
    "WHERE FTCode = '01' AND WHCode = 'W1' AND PartID = 2 AND BatchNo = 'C000' AND OpenQty > 0 AND Bearing = 'A' "
    "AND DocState <> 'CG' ORDER BY MakeDate, BatchNo");

// Invoices v = 1..100 000 of customer v % 1 000, lines 1..10, the odd ones
// returnable (OReturnQty 10); stock-in records 100 001..110 000 of item 2,
// batch "C000", all open.
const char* const PgFill[] = {
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCustName, FTCode, WHCode, "
    "UpdOpening, ReturnOpening) SELECT v, 8103, 'SI' || lpad(v::text, 6, '0'), timestamp '2026-01-01' + v * interval "
    "'1 minute', 'AC', v % 1000, '客户' || (v % 1000), '01', 'W1', 'C', 'N' FROM generate_series(1, 100000) AS v",
    "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, Qty, OpenQty, "
    "OReturnQty, Price, ItTotalFC) SELECT v, i, i, (v * 10 + i) % 5000, 'P' || ((v * 10 + i) % 5000), '存货' || "
    "((v * 10 + i) % 5000), '01', 'W1', 'PCS', '个', 10, 10, CASE WHEN i % 2 = 1 THEN 10 ELSE 0 END, 2.5, 25 "
    "FROM generate_series(1, 100000) AS v, generate_series(1, 10) AS i",
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, "
    "Bearing, State, BatchNo) SELECT r, 3512, r, timestamp '2026-01-01' + r * interval '1 minute', 1, 2, '01', 'W1', "
    "'PCS', 10, 0, 'A', 'AC', 'C000' FROM generate_series(100001, 110000) AS r",
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, RecState, "
    "BatchNo, MakeDate) SELECT r, r, 'P2', 10, 10, 'PCS', '01', 'W1', 2.5, 'A', 'C000', "
    "timestamp '2026-01-01' + r * interval '1 minute' FROM generate_series(100001, 110000) AS r",
    "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCustName, FTCode, WHCode, "
    "WHOpening) SELECT d, 8102, 'SD' || lpad(d::text, 6, '0'), timestamp '2026-01-01' + d * interval '1 minute', 'AC', "
    "d % 1000, '客户' || (d % 1000), '01', 'W1', 'N' FROM generate_series(1, 100000) AS d",
    "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, Qty, OpenQty, "
    "OpenWH) SELECT d, i, i, (d * 10 + i) % 5000, 'P' || ((d * 10 + i) % 5000), '存货' || ((d * 10 + i) % 5000), '01', "
    "CASE WHEN i % 2 = 1 THEN 'W1' ELSE 'W2' END, 'PCS', '个', 10, 10, 10 "
    "FROM generate_series(1, 100000) AS d, generate_series(1, 10) AS i",
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, "
    "Bearing, State, BatchNo) SELECT r, 3512, r, timestamp '2026-01-01' + r * interval '1 minute', 1, 1, '01', 'W1', "
    "'PCS', 10, 0, 'A', 'AC', 'B' || lpad((r % 100)::text, 3, '0') FROM generate_series(1, 100000) AS r",
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, RecState, "
    "BatchNo, MakeDate) SELECT r, r, 'P1', 10, CASE WHEN (r / 100) % 4 = 0 THEN 10 ELSE 0 END, 'PCS', '01', 'W1', 2.5, 'A', "
    "'B' || lpad((r % 100)::text, 3, '0'), timestamp '2026-01-01' + r * interval '1 minute' "
    "FROM generate_series(1, 100000) AS r",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000) "
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, Printed, CustomerID, DocCustName, "
    "FTCode, WHCode, WHOpening, UpdOpening, ReturnOpening, DlvStatus) "
    "SELECT v, 8103, printf('SI%06d', v), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || ' minutes'), "
    "'AC', 0, v % 1000, '客户' || (v % 1000), '01', 'W1', '0', 'C', 'N', '0' FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000), "
    "l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 10) "
    "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
    "Qty, OpenQty, OpenWH, OpenOut, OReturnQty, Price, ItTotalFC) "
    "SELECT v, i, i, (v * 10 + i) % 5000, 'P' || ((v * 10 + i) % 5000), '存货' || ((v * 10 + i) % 5000), '01', "
    "'W1', 'PCS', '个', 10, 10, 10, 0, CASE WHEN i % 2 = 1 THEN 10 ELSE 0 END, 2.5, 25 FROM g, l",
    "WITH RECURSIVE g(r) AS (SELECT 100001 UNION ALL SELECT r + 1 FROM g WHERE r < 110000) "
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, "
    "OpenQty, Bearing, State, BatchNo) "
    "SELECT r, 3512, r, strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || r || ' minutes'), 1, 2, '01', 'W1', "
    "'PCS', 10, 0, 'A', 'AC', 'C000' FROM g",
    "WITH RECURSIVE g(r) AS (SELECT 100001 UNION ALL SELECT r + 1 FROM g WHERE r < 110000) "
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, "
    "RecState, BatchNo, MakeDate) "
    "SELECT r, r, 'P2', 10, 10, 'PCS', '01', 'W1', 2.5, 'A', 'C000', "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || r || ' minutes') FROM g",
    "WITH RECURSIVE g(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM g WHERE d < 100000) "
    "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, Printed, CustomerID, DocCustName, "
    "FTCode, WHCode, WHOpening, UpdOpening, ReturnOpening, DlvStatus) "
    "SELECT d, 8102, printf('SD%06d', d), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || d || ' minutes'), "
    "'AC', 0, d % 1000, '客户' || (d % 1000), '01', 'W1', 'N', '0', '0', '0' FROM g",
    "WITH RECURSIVE g(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM g WHERE d < 100000), "
    "l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 10) "
    "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
    "Qty, OpenQty, OpenWH, OpenOut, OReturnQty) "
    "SELECT d, i, i, (d * 10 + i) % 5000, 'P' || ((d * 10 + i) % 5000), '存货' || ((d * 10 + i) % 5000), '01', "
    "CASE WHEN i % 2 = 1 THEN 'W1' ELSE 'W2' END, 'PCS', '个', 10, 10, 10, 0, 0 FROM g, l",
    "WITH RECURSIVE g(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM g WHERE r < 100000) "
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, "
    "OpenQty, Bearing, State, BatchNo) "
    "SELECT r, 3512, r, strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || r || ' minutes'), 1, 1, '01', 'W1', "
    "'PCS', 10, 0, 'A', 'AC', printf('B%03d', r % 100) FROM g",
    "WITH RECURSIVE g(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM g WHERE r < 100000) "
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, "
    "RecState, BatchNo, MakeDate) "
    "SELECT r, r, 'P1', 10, CASE WHEN (r / 100) % 4 = 0 THEN 10 ELSE 0 END, 'PCS', '01', 'W1', 2.5, 'A', "
    "printf('B%03d', r % 100), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || r || ' minutes') FROM g",
};

struct Env : tallybench::ServerBench {
    QString listSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_SALDocDeliveryList.sql"));
    QString returnSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_SALDocInvoiceList.sql"));
    QString fifoSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_INVBatchIn.sql"));

    Env()
    {
        // The fixture's user reads the customer side's sources and the
        // batch records under the stock issue to customers.
        fixture.GrantRight(3522, 1);
        // ... and the sales return's line list of invoices.
        fixture.GrantRight(8104, 1);
        // ... and the credit note's.
        fixture.GrantRight(8107, 1);
        if (OnPostgres()) {
            PgExecute(PgFill);
            PgExecute({"VACUUM ANALYZE"});
        } else {
            SqliteExecute(SqliteFill);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    static const tallybench::ProviderCase cases[] = {
        {"List", "QX_SALDocDeliveryList", &ListCommand, &env.listSql, ListRows},
        {"Fifo", "QX_INVBatchIn", &FifoCommand, &env.fifoSql, FifoRows},
        {"ReturnList", "QX_SALDocInvoiceList", &ReturnListCommand, &env.returnSql, ListRows},
        {"CreditList", "QX_SALDocInvoiceList", &CreditListCommand, &env.returnSql, ListRows},
        {"Fifo10k", "QX_INVBatchIn", &Fifo10kCommand, &env.fifoSql, Fifo10kRows},
    };
    std::vector<std::pair<std::string, std::string>> pairs = tallybench::RegisterProviderCases(cases, env);
    return tallybench::RunWithRatios(argc, argv, pairs);
}
