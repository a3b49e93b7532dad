// The payable write-off and the payable lists over a filled account set:
// 100 000 suppliers, 100 000 approved purchase-invoice items in T0228200
// (the first 500 of supplier 7, then item v of supplier v % 100 000 + 1,
// 100 open each), 20 000 customers and 50 000 approved sales invoices
// (customer v % 20 000 + 1, 100 open each):
// - ProviderPicker: supplier 7's open payables, the write-off's payable
//   picker request (QX_FINPayCheckSource, TOP 2000), 500 items;
// - SuppBalance: GetSuppBalance of that supplier;
// - Approve200: the approving save of a draft write-off with 200 lines, 100
//   settling 1 of a sales invoice and 100 settling 1 of a purchase item:
//   the header through QX_FINDocPayableWriteOff and the document hooks in
//   one server transaction; put back outside the timing;
// - SupplierBalances: the supplier balance list as it opens (QX_DMSupplier,
//   its fixed condition, TOP 2000, LastPurDate DESC, SuppCode);
// - SettlementRecords: supplier 7's settlement records with the running
//   balance as the list's search for its code reads them (the look-up of
//   the matching suppliers in QX_FINListPayableSupplier, then
//   QX_FINListPayable named by their ids, SuppCode, TrnsID DESC), 500 rows;
// each through the in-process server, against in the same run: the same
// wrapped statement read raw (the records' narrowed one with its window
// sum), the balance's statement raw, and the UPDATEs the approval implies
// sent bare in one transaction. Goal: each within 2x its raw form.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_payablewriteoffs).

#include "bench/SettleBench.h"
#include "documents/finance/FinPartnerLists.h"

namespace {

using tallybench::OnPostgres;

constexpr int Supplier = 7;
constexpr int PickerRows = 500;
constexpr int Lines = 200;
constexpr int WriteOff = 1;

const char* const PickerWhere = " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) <> 0 AND (BaseType = 3313 OR BaseType = 3303 OR "
                                "BaseType = 3307  OR BaseType = 2202 OR BaseType = 2203) ";

const char* const PgFill[] = {
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) "
    "SELECT c, 'C' || lpad(c::text, 5, '0'), '客户' || c, 'AC' FROM generate_series(1, 20000) AS c",
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LastPurDate) "
    "SELECT s, 'S' || lpad(s::text, 6, '0'), '供应商' || s, timestamp '2026-01-01' + s * interval '1 minute' "
    "FROM generate_series(1, 100000) AS s",
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCur, DocRate, "
    "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) "
    "SELECT v, 8103, 'SI' || lpad(v::text, 6, '0'), timestamp '2026-01-01' + v * interval '1 minute', 'AC', "
    "v % 20000 + 1, 'RMB', 1, 100, 100, 100, 100, 2, 2 FROM generate_series(1, 50000) AS v",
    "INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, "
    "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) "
    "SELECT v, 3303, '3303', 3303, v, 0, 'PI' || lpad(v::text, 6, '0'), 'AC', "
    "timestamp '2026-01-01' + v * interval '1 minute', 'RMB', 1, 100, 100, 100, 100, 1, "
    "CASE WHEN v <= 500 THEN 7 ELSE v % 100000 + 1 END, 6 FROM generate_series(1, 100000) AS v",
    "INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, SupplierID, DocCur, DocRate) "
    "VALUES (1, 2209, 'FC000001', timestamp '2026-04-01', 'CG', 0, 1, 'RMB', 1)",
    "INSERT INTO T0220920 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, ItCur, ExchRate, ItTotal, ItTotalFC, "
    "ItDocTotalFC, ItDebit, ItCredit) SELECT 1, i, i, CASE WHEN i <= 100 THEN 13 ELSE 11 END, "
    "CASE WHEN i <= 100 THEN 8103 ELSE 3303 END, i * 100, 0, 'RMB', 1, CASE WHEN i <= 100 THEN -1 ELSE 1 END, "
    "CASE WHEN i <= 100 THEN -1 ELSE 1 END, 1, CASE WHEN i <= 100 THEN 1 END, CASE WHEN i > 100 THEN 1 END "
    "FROM generate_series(1, 200) AS i",
    "ANALYZE",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM g WHERE c < 20000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) SELECT c, printf('C%05d', c), '客户' || c, 'AC' FROM g",
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < 100000) "
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LastPurDate) SELECT s, printf('S%06d', s), '供应商' || s, "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || s || ' minutes') FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 50000) "
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, Printed, CustomerID, DocCur, DocRate, DocTotal, "
    "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit, WHOpening, UpdOpening, ReturnOpening, DlvStatus) "
    "SELECT v, 8103, printf('SI%06d', v), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || ' minutes'), 'AC', 0, "
    "v % 20000 + 1, 'RMB', 1, 100, 100, 100, 100, 2, 2, '0', 'C', 'N', '0' FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000) "
    "INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, DocRate, "
    "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) "
    "SELECT v, 3303, '3303', 3303, v, 0, printf('PI%06d', v), 'AC', strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || "
    "' minutes'), 'RMB', 1, 100, 100, 100, 100, 1, CASE WHEN v <= 500 THEN 7 ELSE v % 100000 + 1 END, 6 FROM g",
    "INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SettleTag, SupplierID, DocCur, DocRate) "
    "VALUES (1, 2209, 'FC000001', '2026-04-01 00:00:00', 'CG', 0, 1, 'RMB', 1)",
    "WITH RECURSIVE l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 200) "
    "INSERT INTO T0220920 (DocEntry, DocIt, ItNum, ItCase, BaseType, BaseEntry, BaseIt, ItCur, ExchRate, ItTotal, ItTotalFC, "
    "ItDocTotalFC, ItDebit, ItCredit) SELECT 1, i, i, CASE WHEN i <= 100 THEN 13 ELSE 11 END, "
    "CASE WHEN i <= 100 THEN 8103 ELSE 3303 END, i * 100, 0, 'RMB', 1, CASE WHEN i <= 100 THEN -1 ELSE 1 END, "
    "CASE WHEN i <= 100 THEN -1 ELSE 1 END, 1, CASE WHEN i <= 100 THEN 1 END, CASE WHEN i > 100 THEN 1 END FROM l",
    "ANALYZE",
};

// The write-off back to its draft, its invoices and items back to 100 open.
const char* const ResetSql =
    "BEGIN; UPDATE T0220900 SET DocStatus = 'CG', SettleTag = 0 WHERE DocEntry = 1; "
    "UPDATE T0810300 SET DocBalance = 100, DocBalanceFC = 100 WHERE DocEntry IN "
    "(SELECT BaseEntry FROM T0220920 WHERE DocEntry = 1 AND BaseType = 8103); "
    "UPDATE T0228200 SET DocBalance = 100, DocBalanceFC = 100 WHERE TrnsID IN "
    "(SELECT BaseEntry FROM T0220920 WHERE DocEntry = 1 AND BaseType = 3303); COMMIT;";

struct Env : tallybench::SettleBench {
    // The raw form of the records' search: the look-up's statement, the
    // supplier ids read off its rows, the records' statement named by them.
    void RawSearch(benchmark::State& state)
    {
        const TFinPartnerListForm::ListKind& kind = TFinPartnerListForm::PayableRecords();
        const QString search = TFinPartnerListForm::SearchCondition(kind, QStringLiteral("S000007"));
        const QByteArray lookupSql = tallybench::RawStatement(
            QStringLiteral("TOP %1 WHERE (%2)").arg(TFinPartnerListForm::LookupRows + 1).arg(search),
            tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_FINListPayableSupplier.sql")));
        const QString recordsSql =
            tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_FINListPayable.sql"));
        // SupplierID is the look-up's third column.
        constexpr int idColumn = 2;
        const auto narrowed = [&](std::vector<qint64>& ids) {
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            QStringList listed;
            for (qint64 id : ids)
                listed << QString::number(id);
            return tallybench::RawStatement(QStringLiteral("TOP 2000 WHERE (SupplierID IN (%1) AND (%2)) ORDER BY SuppCode, "
                                                           "TrnsID DESC")
                                                .arg(listed.join(QStringLiteral(", ")), search),
                                            recordsSql);
        };
        int count = 0;
        if (OnPostgres()) {
            PGconn* conn = PQconnectdb(pgInfo.constData());
            for (auto _ : state) {
                PGresult* r = PQexec(conn, lookupSql.constData());
                std::vector<qint64> ids;
                for (int row = 0; row < PQntuples(r); ++row)
                    ids.push_back(std::atoll(PQgetvalue(r, row, idColumn)));
                PQclear(r);
                r = PQexec(conn, narrowed(ids).constData());
                if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                    state.SkipWithError(PQerrorMessage(conn));
                    PQclear(r);
                    break;
                }
                count = PQntuples(r);
                for (int row = 0; row < count; ++row)
                    for (int col = 0; col < PQnfields(r); ++col)
                        benchmark::DoNotOptimize(PQgetvalue(r, row, col));
                PQclear(r);
            }
            PQfinish(conn);
        } else {
            sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READONLY);
            const auto each = [&](const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& row) {
                sqlite3_stmt* stmt = nullptr;
                if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
                    return false;
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    row(stmt);
                sqlite3_finalize(stmt);
                return true;
            };
            for (auto _ : state) {
                std::vector<qint64> ids;
                count = 0;
                if (!each(lookupSql, [&](sqlite3_stmt* s) { ids.push_back(sqlite3_column_int64(s, idColumn)); }) ||
                    !each(narrowed(ids), [&](sqlite3_stmt* s) {
                        for (int col = 0; col < sqlite3_column_count(s); ++col)
                            benchmark::DoNotOptimize(sqlite3_column_text(s, col));
                        ++count;
                    })) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    break;
                }
            }
            sqlite3_close(db);
        }
        if (count != PickerRows)
            state.SkipWithError("wrong raw row count");
        state.SetItemsProcessed(state.iterations() * PickerRows);
    }

    Env()
        : SettleBench({2209, WriteOff, Lines, PickerRows, QStringLiteral("QX_FINPayCheckSource"),
                       QStringLiteral("server/accountset/sql/providers/QX_FINPayCheckSource.sql"),
                       QString::fromLatin1(PickerWhere), QStringLiteral("(SupplierID = %1)").arg(Supplier),
                       QStringLiteral("QX_FINDocPayableWriteOff"), ResetSql, QStringLiteral("GetSuppBalance"), Supplier,
                       "SuppBalance", "Approve200"})
    {
        FillBackend(PgFill, SqliteFill);
        figuresRaw = QByteArray("SELECT SUM(Direction * DocBalance) FROM T0228200 WHERE SupplierID = ")
                     + QByteArray::number(Supplier) + " AND DocStatus = 'AC'";
        QString approve = QStringLiteral("BEGIN; UPDATE T0220900 SET SettleTag = 1, DocStatus = 'AC' WHERE DocEntry = 1; ");
        for (int i = 1; i <= 100; ++i)
            approve += QStringLiteral("UPDATE T0810300 SET DocBalance = 99, DocBalanceFC = 99 WHERE DocEntry = %1; ").arg(i * 100);
        for (int i = 101; i <= 200; ++i)
            approve += QStringLiteral("UPDATE T0228200 SET DocBalance = 99, DocBalanceFC = 99 WHERE TrnsID = %1; ").arg(i * 100);
        approve += QStringLiteral("COMMIT;");
        approveRaw = approve.toUtf8();
        extraLists.push_back(
            {"SupplierBalances", "RawSupplierBalances", QStringLiteral("QX_DMSupplier"),
             QStringLiteral("framework/common/sql/providers/QX_DMSupplier.sql"),
             QStringLiteral("TOP 2000 WHERE ((SuppBalance <> 0 OR DlvBalance <> 0 OR ReturnBalance <> 0 OR InvoDlvBalance <> 0)) "
                            "ORDER BY LastPurDate DESC, SuppCode"),
             2000});
        // The list's search for the supplier's code: the look-up of the
        // suppliers it matches and the read named by their ids, against the
        // same two statements run raw with the ids read off the first.
        const auto searched = [] {
            const TFinPartnerListForm::ListKind& kind = TFinPartnerListForm::PayableRecords();
            platform::ClientDataSet lookup;
            lookup.SetRemoteServer(QXDllExport::ShellConnection);
            lookup.SetProviderName(QLatin1String(kind.partnerLookup));
            const QString where = TFinPartnerListForm::NarrowedToPartners(
                kind, lookup, TFinPartnerListForm::SearchCondition(kind, QStringLiteral("S000007")));
            return QStringLiteral("TOP 2000 WHERE (%1) ORDER BY SuppCode, TrnsID DESC").arg(where);
        };
        SettleBench::ExtraList records{"SettlementRecords", "RawSettlementRecords", QStringLiteral("QX_FINListPayable"),
                                       QStringLiteral("framework/common/sql/providers/QX_FINListPayable.sql"), QString(),
                                       PickerRows, searched};
        records.raw = [this](benchmark::State& state) { RawSearch(state); };
        extraLists.push_back(records);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    return env.Run(argc, argv);
}
