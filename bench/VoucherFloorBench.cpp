// The database's own floor for the loopback voucher (bench_voucherloopback):
// the same stored rows — a GL voucher header of T0210100 and its ten lines of
// T0210120 (five debits of 6602, five credits of 100101, 101..105 each side)
// with the columns and values a loopback save writes — one voucher an
// iteration, each committed, written straight through libpq or SQLite on the
// account set "demo" of the fixture (SQLite: its file, under /dev/shm unless
// TMPDIR names a folder, as the loopback bench's set; PostgreSQL with
// TALLY_TEST_PG under scripts/pg-cluster). A breakdown beside the loopback
// figure, no goal:
// - RawVoucherStatements: the statements the server runs for one voucher
//   (the preview of id and number, then in one transaction the id take, the
//   number definition, the period, the number take, the voucher index, the
//   header and lines inserts, the voucher lock, the save check, the reads of
//   the stored voucher, commit), each prepared once, one round trip each.
// - RawVoucherLeast: the least for the same rows with unique ids and numbers
//   under concurrent sessions (the id row of T0000040 and the number row of
//   T0000031 are taken by an update that holds them to the commit) and
//   all-or-nothing: id take, number take, the header, the ten lines in one
//   INSERT (their id and number read back from the taken rows inside the
//   transaction), commit — on PostgreSQL one pipeline, one round trip.
// After each run the vouchers and lines stored are counted.

#include "bench/BenchApp.h"
#include "bench/ServerBench.h"

#include <QDateTime>

#include <memory>
#include <string>
#include <vector>

namespace {

using tallybench::OnPostgres;

// The text for the run's backend.
const char* Sql(const char* pg, const char* sqlite) { return OnPostgres() ? pg : sqlite; }

// Prepared statements on the set's raw connection; parameters as text.
class RawDb {
public:
    explicit RawDb(const tallybench::ServerBench& bench)
    {
        if (OnPostgres()) {
            m_pg = PQconnectdb(bench.pgInfo.constData());
            if (PQstatus(m_pg) != CONNECTION_OK)
                qFatal("%s", PQerrorMessage(m_pg));
        } else {
            m_db = tallybench::OpenSqlite(bench.file, SQLITE_OPEN_READWRITE);
            sqlite3_exec(m_db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
        }
    }
    ~RawDb()
    {
        for (sqlite3_stmt* st : m_lite)
            sqlite3_finalize(st);
        if (m_db)
            sqlite3_close(m_db);
        if (m_pg)
            PQfinish(m_pg);
    }

    int Prepare(const QByteArray& sql)
    {
        const int n = int(m_count++);
        if (m_pg) {
            LeavePipeline();
            PGresult* r = PQprepare(m_pg, Name(n).c_str(), sql.constData(), 0, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("prepare failed: %s\n%s", PQerrorMessage(m_pg), sql.constData());
            PQclear(r);
        } else {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v3(m_db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
                qFatal("prepare failed: %s\n%s", sqlite3_errmsg(m_db), sql.constData());
            m_lite.push_back(st);
        }
        return n;
    }

    // Runs statement n in its own round trip, every value read; the first
    // value of the first row goes to first. False with error() on a failure.
    bool Run(int n, const std::vector<QByteArray>& params = {}, QByteArray* first = nullptr)
    {
        if (m_pg) {
            LeavePipeline();
            std::vector<const char*> values;
            for (const QByteArray& p : params)
                values.push_back(p.constData());
            PGresult* r = PQexecPrepared(m_pg, Name(n).c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
            const bool ok = Take(r, first);
            PQclear(r);
            return ok;
        }
        sqlite3_stmt* st = m_lite[size_t(n)];
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), params[i].constData(), int(params[i].size()), SQLITE_STATIC);
        int rc;
        bool firstRow = true;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            if (first && firstRow)
                *first = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            firstRow = false;
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            m_error = sqlite3_errmsg(m_db);
            return false;
        }
        return true;
    }

    // PostgreSQL: the statements (each with its parameters) sent in one
    // pipeline with one sync, then their results read: one round trip.
    bool RunPipeline(const std::vector<std::pair<int, const std::vector<QByteArray>*>>& batch)
    {
        if (PQpipelineStatus(m_pg) == PQ_PIPELINE_OFF && !PQenterPipelineMode(m_pg)) {
            m_error = PQerrorMessage(m_pg);
            return false;
        }
        for (const auto& [n, params] : batch) {
            std::vector<const char*> values;
            for (const QByteArray& p : *params)
                values.push_back(p.constData());
            if (!PQsendQueryPrepared(m_pg, Name(n).c_str(), int(values.size()), values.data(), nullptr, nullptr, 0)) {
                m_error = PQerrorMessage(m_pg);
                return false;
            }
        }
        PQpipelineSync(m_pg);
        bool ok = true;
        for (size_t i = 0; i < batch.size(); ++i) {
            PGresult* r = PQgetResult(m_pg);
            ok = Take(r, nullptr) && ok;
            PQclear(r);
            while ((r = PQgetResult(m_pg)) != nullptr)
                PQclear(r);
        }
        PGresult* sync = PQgetResult(m_pg);
        if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC)
            ok = false;
        PQclear(sync);
        return ok;
    }

    bool Pg() const { return m_pg != nullptr; }
    const std::string& error() const { return m_error; }

private:
    // Prepares and single statements run outside a pipeline.
    void LeavePipeline()
    {
        if (PQpipelineStatus(m_pg) != PQ_PIPELINE_OFF && !PQexitPipelineMode(m_pg))
            qFatal("cannot leave the pipeline: %s", PQerrorMessage(m_pg));
    }

    static std::string Name(int n) { return "floor_" + std::to_string(n); }

    bool Take(PGresult* r, QByteArray* first)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            if (m_error.empty() || s == PGRES_FATAL_ERROR)
                m_error = PQresultErrorMessage(r);
            return false;
        }
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, row, c));
        if (first && PQntuples(r) > 0)
            *first = QByteArray(PQgetvalue(r, 0, 0));
        return true;
    }

    PGconn* m_pg = nullptr;
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_lite;
    size_t m_count = 0;
    std::string m_error;
};

tallybench::ServerBench* shared = nullptr;

constexpr int LineCount = 10;
const char* const DocDate = "2026-03-05 00:00:00";

const char* const HeaderColumns =
    "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, HandWrtten, UserDocID, Printed, DocIndex, "
    "DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, AccesCount, DocCur, "
    "DocRate, DocDebit, DocCredit, Reverse, AdjustmentTran, FixedExRate, DocSNum, MakerID, Maker, MakeDate) ";

const char* const LinesColumns =
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, ItAcctID, ItAcctCode, AcctDC, "
    "ItCur, ExchRate, DeciDigit, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC) ";

// The ten lines' VALUES rows, their values parameters from firstParam on
// (typed, so that the rows also read as a FROM item), each row led by
// docEntry unless it is empty.
QByteArray LineRows(const QByteArray& docEntry, int firstParam)
{
    static const char* const types[] = {"integer", "integer", "text", "text", "integer", "text", "text", "text",
                                        "double precision", "integer"};
    QByteArray sql = "VALUES ";
    int p = firstParam;
    auto next = [&p](const char* type) { return "CAST($" + QByteArray::number(p++) + " AS " + type + ")"; };
    for (int n = 1; n <= LineCount; ++n) {
        sql += n > 1 ? ", (" : "(";
        if (!docEntry.isEmpty())
            sql += docEntry + ", ";
        for (int c = 0; c < 10; ++c)
            sql += (c ? ", " : "") + next(types[c]);
        // Debits fill ItDebit(FC), credits ItCredit(FC).
        const QByteArray amount = next("double precision");
        const QByteArray fc = next("double precision");
        const QByteArray total = next("double precision");
        sql += n <= 5 ? ", " + amount + ", NULL, " + fc + ", NULL, " + total
                      : ", NULL, " + amount + ", NULL, " + fc + ", " + total;
        sql += ")";
    }
    return sql;
}

// The lines' values, 13 a line in LinesInsert's order (after DocEntry).
std::vector<QByteArray> LineValues()
{
    std::vector<QByteArray> v;
    for (int n = 1; n <= LineCount; ++n) {
        const bool debit = n <= 5;
        const QByteArray amount = QByteArray::number(debit ? 100 + n : 100 + n - 5);
        for (const QByteArray& x : {QByteArray::number(n), QByteArray::number(n), QByteArray("报销差旅费"),
                                    QByteArray("报销差旅费"), QByteArray(debit ? "7" : "2"),
                                    QByteArray(debit ? "6602" : "100101"), QByteArray("D"), QByteArray("RMB"),
                                    QByteArray("1"), QByteArray("2"), amount, amount, amount})
            v.push_back(x);
    }
    return v;
}

// The header's values after DocEntry, DocNum, DocIndex and DocSNum.
std::vector<QByteArray> HeaderValues()
{
    return {"2101", "1", "记", "0", "1", "0", DocDate, DocDate, "3", "CG", "草稿", "0", "0", "0", "N", "0", "RMB",
            "1", "515", "515", "0", "0", "0", "t-1", "测试员",
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8()};
}

// The vouchers and lines stored are those saved (before: the vouchers
// stored ahead of the run).
bool CheckStored(benchmark::State& state, RawDb& db, qint64 before, qint64 vouchers)
{
    QByteArray headers, lines;
    if (!db.Run(db.Prepare("SELECT COUNT(*) FROM T0210100"), {}, &headers) ||
        !db.Run(db.Prepare("SELECT COUNT(*) FROM T0210120"), {}, &lines) || headers.toLongLong() != before + vouchers ||
        lines.toLongLong() != (before + vouchers) * LineCount) {
        state.SkipWithError("the vouchers stored are not the vouchers saved");
        return false;
    }
    return true;
}

qint64 StoredVouchers(RawDb& db)
{
    QByteArray n;
    db.Run(db.Prepare("SELECT COUNT(*) FROM T0210100"), {}, &n);
    return n.toLongLong();
}

// A provider's SELECT as the server reads the stored voucher with it.
QByteArray ProviderRead(const char* path, const char* where)
{
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL
                                                     : platform::sql::Backend::SQLite);
    return "SELECT * FROM (" +
           rewriter.Rewrite(tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/") + QLatin1String(path)))
               .toUtf8() +
           ") AS DERIVEDTBL " + where;
}

void RawVoucherStatements(benchmark::State& state)
{
    RawDb db(*shared);
    const qint64 before = StoredVouchers(db);
    const int previewId = db.Prepare(
        "SELECT SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID, (SELECT MAX(DocEntry) FROM T0210100) AS "
        "MaxIndex FROM T0000040 WHERE SysTag = $1 AND EntryTag = $2");
    const int previewNum = db.Prepare(
        "SELECT *, (SELECT C.NextNum FROM T0000031 AS C WHERE C.ObjType = $1 AND C.NumCa = $2 AND C.DateStr = CASE "
        "T0000030.DateType WHEN 'Y' THEN $3 WHEN 'M' THEN $4 WHEN 'D' THEN $5 ELSE $6 END) AS PeekNext FROM T0000030 "
        "WHERE ObjType = $7 AND NumCa = $8");
    const int begin = db.Prepare(Sql("BEGIN", "BEGIN IMMEDIATE"));
    const int takeId = db.Prepare(Sql(
        "UPDATE T0000040 SET EntryID = GREATEST(CAST(COALESCE(EntryID, 0) AS BIGINT), (SELECT CASE WHEN "
        "COALESCE(MAX(DocEntry), 0) = 0 THEN 10000 ELSE CAST(MAX(DocEntry) AS bigint) + 1 END FROM T0210100)) + 1 "
        "WHERE SysTag = $1 AND EntryTag = $2 AND GREATEST(CAST(COALESCE(EntryID, 0) AS BIGINT), (SELECT CASE WHEN "
        "COALESCE(MAX(DocEntry), 0) = 0 THEN 10000 ELSE CAST(MAX(DocEntry) AS bigint) + 1 END FROM T0210100)) + 1 "
        "<= 2147483647 AND TRIM(EntryName) = $3 AND TRIM(FieldName) = $4 AND CAST(AutoTag AS INTEGER) = 1 "
        "RETURNING EntryID - 1",
        "UPDATE T0000040 SET EntryID = MAX(COALESCE(EntryID, 0), (SELECT CASE WHEN COALESCE(MAX(DocEntry), 0) = 0 "
        "THEN 10000 ELSE MAX(DocEntry) + 1 END FROM T0210100)) + 1 WHERE SysTag = $1 AND EntryTag = $2 AND "
        "MAX(COALESCE(EntryID, 0), (SELECT CASE WHEN COALESCE(MAX(DocEntry), 0) = 0 THEN 10000 ELSE MAX(DocEntry) + 1 "
        "END FROM T0210100)) + 1 <= 2147483647 AND TRIM(EntryName) = $3 AND TRIM(FieldName) = $4 AND "
        "CAST(AutoTag AS INTEGER) = 1 RETURNING EntryID - 1"));
    const int definition = db.Prepare("SELECT * FROM T0000030 WHERE ObjType = $1 AND NumCa = $2");
    const int period = db.Prepare("SELECT PeriodID, Active, Locked, GLPost FROM T0102000 WHERE PostingFrom <= $1 AND "
                                  "PostingTo >= $2 ORDER BY PostingFrom NULLS FIRST LIMIT 1");
    // The number take: on PostgreSQL one statement (the definition locked,
    // the bucket's counter moved, the definition's date), on SQLite the
    // counter's upsert and the definition's update.
    const int takeNum = db.Prepare(Sql(
        "WITH l AS (SELECT 1 AS k FROM T0000030 WHERE ObjType = $1 AND NumCa = $2 FOR UPDATE), "
        "c AS (INSERT INTO T0000031 AS t (ObjType, NumCa, DateStr, NextNum) SELECT CAST($3 AS integer), "
        "CAST($4 AS integer), $5, CAST($6 AS integer) + CAST($7 AS integer) FROM l ON CONFLICT (ObjType, NumCa, "
        "DateStr) DO UPDATE SET NextNum = COALESCE(t.NextNum, $8) + CAST($9 AS integer) WHERE CAST($10 AS integer) = 0 "
        "OR COALESCE(t.NextNum, $11) + CAST($12 AS integer) - 1 <= $13 RETURNING t.NextNum), "
        "d AS (UPDATE T0000030 SET PreDate = $14, NextNum = (SELECT NextNum FROM c) WHERE ObjType = $15 AND "
        "NumCa = $16 AND EXISTS (SELECT 1 FROM c) AND (PreDate IS NULL OR PreDate < $17) RETURNING 1) "
        "SELECT (SELECT NextNum FROM c), (SELECT COUNT(*) FROM l)",
        "INSERT INTO T0000031 AS t (ObjType, NumCa, DateStr, NextNum) VALUES ($3, $4, $5, $6 + $7) ON CONFLICT "
        "(ObjType, NumCa, DateStr) DO UPDATE SET NextNum = COALESCE(t.NextNum, $8) + $9 WHERE $10 = 0 OR "
        "COALESCE(t.NextNum, $11) + $12 - 1 <= $13 RETURNING NextNum"));
    const int numDate = OnPostgres() ? -1
                                     : db.Prepare("UPDATE T0000030 SET PreDate = $1, NextNum = $2 WHERE ObjType = $3 "
                                                  "AND NumCa = $4 AND (PreDate IS NULL OR PreDate < $5)");
    const int index = db.Prepare("SELECT DocIndex FROM T0210100 ORDER BY DocIndex DESC NULLS LAST LIMIT 1");
    QByteArray header = HeaderColumns + QByteArray("VALUES ($1, $5, $6, $7, $2, $8, $9, $10, $3");
    for (int p = 11; p <= 27; ++p)
        header += ", $" + QByteArray::number(p);
    header += ", $4, $28, $29, $30)";
    const int insertHeader = db.Prepare(header);
    const int insertLines = db.Prepare(LinesColumns + LineRows("$1", 2));
    const int lock = db.Prepare("UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'");
    const int check = db.Prepare(
        "SELECT DocIndex, PeriodID, NumCa, DocNum, DocDate, DocStatus, ApproveTag, CheckTag, DueTag, MakerID, "
        "Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate, CashierID, CashierName, CashierDate, "
        "NumDesc, DocSNum, (SELECT MAX(W.NumDesc) FROM T0000030 W WHERE W.ObjType = 2101 AND W.NumCa = "
        "T0210100.NumCa) AS WordDesc, (SELECT FinOption FROM T0100000 WHERE DefID = 1) AS FinOption, (SELECT "
        "RatifierLimit FROM T0100000 WHERE DefID = 1) AS RatifierLimit, (SELECT 1 FROM T0210100 O WHERE O.PeriodID "
        "= T0210100.PeriodID AND O.NumCa = T0210100.NumCa AND O.DocNum = T0210100.DocNum AND O.DocEntry <> "
        "T0210100.DocEntry LIMIT 1) AS NumberHeld, (SELECT 1 FROM T0210100 O WHERE O.DocIndex = T0210100.DocIndex "
        "AND O.DocEntry <> T0210100.DocEntry LIMIT 1) AS IndexHeld, (SELECT 1 FROM T0210100 O WHERE O.DocIndex = "
        "T0210100.DocIndex AND O.DocEntry <> T0210100.DocEntry AND O.PeriodID = T0210100.PeriodID LIMIT 1) AS "
        "IndexHeldInPeriod FROM T0210100 WHERE DocEntry = $1");
    const char* byEntry = "WHERE DocEntry = $1";
    const int reads[] = {
        db.Prepare(ProviderRead("modules/voucherdesk/sql/providers/QX_FINDocVoucher.sql", byEntry)),
        db.Prepare(ProviderRead("modules/voucherdesk/sql/providers/QX_FINDocVoucherIt.sql", byEntry)),
        db.Prepare(ProviderRead("modules/voucherdesk/sql/providers/QX_FINDocVoucherFlow.sql", byEntry)),
        db.Prepare(ProviderRead("modules/voucherdesk/sql/providers/QX_FINDocVoucherFlowItem.sql", byEntry)),
        db.Prepare(ProviderRead("server/accountset/sql/providers/QX_DOCPayInfo.sql", "WHERE KeepAccounts = $1"))};
    const int numCaList = db.Prepare(ProviderRead("server/accountset/sql/providers/QX_BMListNumCa.sql",
                                                  "WHERE ObjType = 2101 ORDER BY DefItem DESC NULLS LAST"));
    const int commit = db.Prepare("COMMIT");

    const std::vector<QByteArray> entryKey{"QX", "2101"};
    const std::vector<QByteArray> entryTake{"QX", "2101", "T0210100", "DocEntry"};
    const std::vector<QByteArray> defKey{"2101", "1"};
    const std::vector<QByteArray> dates{DocDate, DocDate};
    const std::vector<QByteArray> peek{"2101", "1", "2026", "202603", "20260305", "00000000", "2101", "1"};
    const std::vector<QByteArray> take = OnPostgres()
        ? std::vector<QByteArray>{"2101", "1", "2101", "1", "202603", "1", "1", "1", "1", "0", "1", "1", "0", DocDate,
                                  "2101", "1", DocDate}
        : std::vector<QByteArray>{"", "", "2101", "1", "202603", "1", "1", "1", "1", "0", "1", "1", "0"};
    const std::vector<QByteArray> tail = HeaderValues();
    const std::vector<QByteArray> lineValues = LineValues();
    qint64 saved = 0;
    for (auto _ : state) {
        QByteArray id, number, last;
        bool ok = db.Run(previewId, entryKey) && db.Run(previewNum, peek) && db.Run(begin) &&
                  db.Run(takeId, entryTake, &id) && db.Run(definition, defKey) && db.Run(period, dates) &&
                  db.Run(takeNum, take, &number) &&
                  (numDate < 0 || db.Run(numDate, {DocDate, number, "2101", "1", DocDate})) &&
                  db.Run(index, {}, &last);
        if (ok) {
            const QByteArray docNum = QByteArray::number(number.toInt() - 1).rightJustified(4, '0');
            std::vector<QByteArray> h{id, docNum, QByteArray::number(last.toInt() + 1), "记-" + docNum};
            h.insert(h.end(), tail.begin(), tail.end());
            std::vector<QByteArray> l{id};
            l.insert(l.end(), lineValues.begin(), lineValues.end());
            ok = db.Run(insertHeader, h) && db.Run(insertLines, l) && db.Run(lock) && db.Run(check, {id});
            for (int read : reads)
                ok = ok && db.Run(read, {id});
            ok = ok && db.Run(numCaList) && db.Run(commit);
        }
        if (!ok) {
            state.SkipWithError(db.error().c_str());
            return;
        }
        ++saved;
    }
    if (CheckStored(state, db, before, saved))
        state.SetItemsProcessed(saved);
}

void RawVoucherLeast(benchmark::State& state)
{
    RawDb db(*shared);
    const qint64 before = StoredVouchers(db);
    // The id row: EntryID is the next id to give (the server's take keeps it
    // at least past the stored vouchers; so does this one, once, here).
    const char* idRow = "SysTag = 'QX' AND EntryTag = '2101' AND TRIM(EntryName) = 'T0210100' AND TRIM(FieldName) = "
                        "'DocEntry'";
    db.Run(db.Prepare(QByteArray("UPDATE T0000040 SET EntryID = (SELECT COALESCE(MAX(DocEntry) + 1, 10000) FROM "
                                 "T0210100) WHERE ") +
                      idRow + " AND COALESCE(EntryID, 0) < (SELECT COALESCE(MAX(DocEntry) + 1, 10000) FROM T0210100)"));
    const int begin = db.Prepare(Sql("BEGIN", "BEGIN IMMEDIATE"));
    const int takeId = db.Prepare(QByteArray("UPDATE T0000040 SET EntryID = EntryID + 1 WHERE ") + idRow +
                                  " RETURNING EntryID - 1");
    const int takeNum = db.Prepare(
        "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '202603', 2) ON CONFLICT (ObjType, "
        "NumCa, DateStr) DO UPDATE SET NextNum = T0000031.NextNum + 1 RETURNING NextNum - 1");
    // The taken id and number, read back in the transaction that holds them.
    const QByteArray id = QByteArray("(SELECT EntryID - 1 FROM T0000040 WHERE ") + idRow + ")";
    const QByteArray num = "(SELECT NextNum - 1 FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603')";
    const QByteArray docNum = Sql("right('0000' || ", "substr('0000' || ") + num + Sql(", 4)", ", -4)");
    QByteArray header = HeaderColumns + ("VALUES (" + id + ", $1, $2, $3, " + docNum + ", $4, $5, $6, (SELECT "
                                         "COALESCE(MAX(DocIndex), 0) + 1 FROM T0210100)");
    for (int p = 7; p <= 23; ++p)
        header += ", $" + QByteArray::number(p);
    header += ", '记-' || " + docNum + ", $24, $25, $26)";
    const int insertHeader = db.Prepare(header);
    // The taken id read once for the ten lines.
    const int insertLines = db.Prepare(LinesColumns + ("SELECT e.DocEntry, v.* FROM (SELECT EntryID - 1 AS DocEntry "
                                                       "FROM T0000040 WHERE " + QByteArray(idRow) + ") e, (" +
                                                       LineRows({}, 1) + ") v"));
    const int commit = db.Prepare("COMMIT");

    const std::vector<QByteArray> none;
    const std::vector<QByteArray> headerValues = HeaderValues();
    const std::vector<QByteArray> lineValues = LineValues();
    qint64 saved = 0;
    for (auto _ : state) {
        bool ok;
        if (db.Pg()) {
            ok = db.RunPipeline({{begin, &none}, {takeId, &none}, {takeNum, &none}, {insertHeader, &headerValues},
                                 {insertLines, &lineValues}, {commit, &none}});
        } else {
            QByteArray given;
            ok = db.Run(begin) && db.Run(takeId, {}, &given) && db.Run(takeNum) && db.Run(insertHeader, headerValues) &&
                 db.Run(insertLines, lineValues) && db.Run(commit);
        }
        if (!ok) {
            state.SkipWithError(db.error().c_str());
            return;
        }
        ++saved;
    }
    if (CheckStored(state, db, before, saved))
        state.SetItemsProcessed(saved);
}

} // namespace

int main(int argc, char** argv)
{
    tallybench::AccountSetInMemory();
    const tallybench::OffscreenApp app(argc, argv);
    tallybench::ServerBench bench;
    shared = &bench;
    benchmark::RegisterBenchmark("RawVoucherStatements", RawVoucherStatements)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
    benchmark::RegisterBenchmark("RawVoucherLeast", RawVoucherLeast)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared = nullptr;
    return 0;
}
