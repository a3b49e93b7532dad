// The reads of the production plan over a filled account set: 100 000
// approved master production schedules with 1 000 000 lines (ten each, item
// (s * 10 + i) % 5 000), 100 000 approved sales orders with 1 000 000
// make-to-order lines (ten each, every line with 60 open for production),
// and a bill of materials of 100 000 rows (1 000 products of 100
// components):
// - MpsList: the schedule list's first page (QX_ApsMPS, the browse's first
//   500 rows, newest first), 500 rows;
// - MakeToOrder: the make-to-order picker's first page (QX_SALOrderList with
//   the open-for-production condition), 500 rows;
// - Bom: the bill of materials of one product (QX_BMListProductSBom), 100
//   rows;
// each through the in-process server into a client dataset against the
// same wrapped statement read raw in the same run. Goal: each within 1.5x
// its raw statement.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_production).
//
// SQLite, first run (load of other builds): MpsList 2916 ms against 2841 ms
// raw (1.03x), MakeToOrder 3355 / 3354 ms (1.00x), Bom 38.6 / 32.3 us
// (1.20x). PostgreSQL: MpsList 3.7 / 3.0 ms (1.21x), MakeToOrder 1386 / 1102
// ms (1.26x), Bom 170 / 154 us (1.10x). The ratios meet the goal; the first pages themselves read the
// whole derived table and sort it (an index on T0710120 (DocEntry, ItNum)
// changed nothing on SQLite).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ProviderCases.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"

namespace {

using tallybench::OnPostgres;

constexpr int PageRows = 500;
constexpr int BomRows = 100;

const QString MpsListCommand = QStringLiteral("TOP 500 WHERE 1=1 ORDER BY DocEntry DESC, ItNum");
const QString MakeToOrderCommand = QStringLiteral(
    "TOP 500 WHERE DocStatus ='AC' AND IsMake = 1 AND DlvStatus <> 'C' AND (Qty - DeliveryQty + ReturnQty - MakeQty) > 0 "
    "AND ItStatus <> 'A' ORDER BY DocEntry DESC, ItNum");
const QString BomCommand = QStringLiteral("WHERE ProductID = 500 ORDER BY PartID");

const char* const PgFill[] = {
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag, IsMake) SELECT p, 'P' || p, '存货' || p, 'PCS', 1, "
    "1 FROM generate_series(0, 4999) AS p",
    "INSERT INTO T0710100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocType) SELECT s, 7101, 'MP' || lpad(s::text, 6, "
    "'0'), timestamp '2026-01-01' + s * interval '1 minute', 'AC', '01' FROM generate_series(1, 100000) AS s",
    "INSERT INTO T0710120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, UMName, Qty, PackQty, "
    "DemQty, DemPack) SELECT s, i, i, 'N', (s * 10 + i) % 5000, 'P' || ((s * 10 + i) % 5000), '存货' || ((s * 10 + i) % "
    "5000), 'PCS', '个', 100, 10, 100, 10 FROM generate_series(1, 100000) AS s, generate_series(1, 10) AS i",
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCustName, DlvStatus) SELECT d, 8101, "
    "'SO' || lpad(d::text, 6, '0'), timestamp '2026-01-01' + d * interval '1 minute', 'AC', d % 1000, '客户' || (d % 1000), "
    "'N' FROM generate_series(1, 100000) AS d",
    "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, PackQty, "
    "PackUMRate, DeliveryQty, ReturnQty, MakeQty, MakePackQty, MakeEnter, MakePackEnter) SELECT d, i, i, 'N', (d * 10 + i) % "
    "5000, 'P' || ((d * 10 + i) % 5000), '存货' || ((d * 10 + i) % 5000), 'PCS', '个', 100, 100, 10, 10, 30, 0, 10, 1, 0, 0 "
    "FROM generate_series(1, 100000) AS d, generate_series(1, 10) AS i",
    "INSERT INTO T0720100 (ProductID, MakeBQty) SELECT p, 10 FROM generate_series(0, 999) AS p",
    "INSERT INTO T0720120 (ProductID, PartID, Qty) SELECT p, 1000 + c, 2 FROM generate_series(0, 999) AS p, "
    "generate_series(0, 99) AS c",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(p) AS (SELECT 0 UNION ALL SELECT p + 1 FROM g WHERE p < 4999) "
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag, IsMake) SELECT p, 'P' || p, '存货' || p, 'PCS', 1, 1 "
    "FROM g",
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < 100000) "
    "INSERT INTO T0710100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocType, HandWrtten, Printed, UpdOpening) "
    "SELECT s, 7101, printf('MP%06d', s), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || s || ' minutes'), 'AC', '01', "
    "0, 0, '0' FROM g",
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < 100000), "
    "l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 10) "
    "INSERT INTO T0710120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, UMName, Qty, PackQty, DemQty, "
    "DemPack, DynamicUM, PackQtyToInt, WorkPack, WorkQty, CompPack, CompQty) "
    "SELECT s, i, i, 'N', (s * 10 + i) % 5000, 'P' || ((s * 10 + i) % 5000), '存货' || ((s * 10 + i) % 5000), 'PCS', '个', "
    "100, 10, 100, 10, 0, 0, 0, 0, 0, 0 FROM g, l",
    "WITH RECURSIVE g(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM g WHERE d < 100000) "
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, Printed, CustomerID, DocCustName, WHOpening, "
    "UpdOpening, ReturnOpening, DlvStatus) "
    "SELECT d, 8101, printf('SO%06d', d), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || d || ' minutes'), 'AC', 0, "
    "d % 1000, '客户' || (d % 1000), 'N', '0', '0', 'N' FROM g",
    "WITH RECURSIVE g(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM g WHERE d < 100000), "
    "l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 10) "
    "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, OpenWH, "
    "OpenOut, OReturnQty, PackQty, PackUMRate, DeliveryQty, ReturnQty, MakeQty, MakePackQty, MakeEnter, MakePackEnter) "
    "SELECT d, i, i, 'N', (d * 10 + i) % 5000, 'P' || ((d * 10 + i) % 5000), '存货' || ((d * 10 + i) % 5000), 'PCS', '个', "
    "100, 100, 100, 0, 0, 10, 10, 30, 0, 10, 1, 0, 0 FROM g, l",
    "WITH RECURSIVE g(p) AS (SELECT 0 UNION ALL SELECT p + 1 FROM g WHERE p < 999) "
    "INSERT INTO T0720100 (ProductID, MakeBQty) SELECT p, 10 FROM g",
    "WITH RECURSIVE g(p) AS (SELECT 0 UNION ALL SELECT p + 1 FROM g WHERE p < 999), "
    "c(c) AS (SELECT 0 UNION ALL SELECT c + 1 FROM c WHERE c < 99) "
    "INSERT INTO T0720120 (ProductID, PartID, Qty) SELECT p, 1000 + c, 2 FROM g, c",
};

struct Env : tallybench::ServerBench {
    QString mpsSql = tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/scheduleboard/sql/providers/QX_ApsMPS.sql"));
    QString orderSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/scheduleboard/sql/providers/QX_SALOrderList.sql"));
    QString bomSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/documents/sql/providers/QX_BMListProductSBom.sql"));

    Env()
    {
        fixture.GrantRight(7101, 1);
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
        {"MpsList", "QX_ApsMPS", &MpsListCommand, &env.mpsSql, PageRows},
        {"MakeToOrder", "QX_SALOrderList", &MakeToOrderCommand, &env.orderSql, PageRows},
        {"Bom", "QX_BMListProductSBom", &BomCommand, &env.bomSql, BomRows},
    };
    std::vector<std::pair<std::string, std::string>> pairs = tallybench::RegisterProviderCases(cases, env);
    return tallybench::RunWithRatios(argc, argv, pairs);
}
