#pragma once
// What the posting benchmarks share: a batch of set-up statements run on
// the bench's backend, the raw side's connection (SQLite or PostgreSQL), a
// raw statement on it, a prepared statement, the lines dataset of an engine laid out for a merge, and the
// two timed loops of the merge against an in-memory SQLite GROUP BY on the
// merge key, the rows of the chart and items their account sets hold, the
// voucher rows of a raw posting baseline with the reset after its run, and
// the memory latency a run meets (MemoryLatency).

#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "client/docvouchers/DocPostingDM.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <libpq-fe.h>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace postingbench {

// The memory latency a posting meets, in ns a load: one fixed path of
// 1 000 dependent loads through a random cycle over 16 MB (1 000 cache lines
// in 1 000 pages, past a core's L2), walked before every document outside
// the timing and reported as the counter "mem ns/load" (the median). Walked
// as often as a posting reaches its own memory, the path stays in the
// machine's shared L3 (~30-50 ns a load) unless other processes take it
// (~130-300 ns). A posting misses L2 some 24 000 times (its SQLite
// statements and pages, the datasets' fields and rows), so its time follows
// that: ~0.6 ms a ten-line invoice at ~35 ns, ~0.85 ms at ~130 ns, with the
// same instructions. The counter tells which a run met, so runs are
// compared at a like latency.
class MemoryLatency {
public:
    static constexpr std::size_t Slots = std::size_t(1) << 22;   // 4 Mi x 4 bytes
    static constexpr int LoadsPerSample = 1000;

    MemoryLatency() : m_next(Slots)
    {
        // Sattolo's shuffle: one cycle through every slot, in an order the
        // hardware's prefetchers cannot follow.
        for (std::uint32_t i = 0; i < Slots; ++i)
            m_next[i] = i;
        std::uint64_t r = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = Slots - 1; i > 0; --i) {
            r ^= r << 13;
            r ^= r >> 7;
            r ^= r << 17;
            std::swap(m_next[i], m_next[r % i]);
        }
    }
    // One walk of the path (~30-300 µs); call it outside the timed part.
    void Sample()
    {
        const auto from = std::chrono::steady_clock::now();
        std::uint32_t at = 0;
        for (int i = 0; i < LoadsPerSample; ++i)
            at = m_next[at];
        benchmark::DoNotOptimize(at);
        const auto to = std::chrono::steady_clock::now();
        m_samples.push_back(std::chrono::duration<double, std::nano>(to - from).count() / LoadsPerSample);
    }
    // Sets the counter "mem ns/load" to the median sample.
    void Report(benchmark::State& state) const
    {
        if (m_samples.empty())
            return;
        std::vector<double> sorted = m_samples;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        state.counters["mem ns/load"] = sorted[sorted.size() / 2];
    }

private:
    std::vector<std::uint32_t> m_next;
    std::vector<double> m_samples;
};

inline void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

// The raw side's own connection to the bench's account set: the SQLite
// file, or under scripts/pg-cluster the set's PostgreSQL database through
// libpq in pipeline mode (the other handle is null). On PostgreSQL a
// statement whose result is not read is queued, not waited for: the raw
// side pays a round trip where it reads (the id, the number, the index)
// and at the commit, as the fewest a posting's rows can take; a sync every
// QueuedPerSync statements keeps the server's replies from filling the
// socket.
class RawDb {
public:
    static constexpr int QueuedPerSync = 256;

    explicit RawDb(const tallybench::ServerBench& bench)
    {
        if (tallybench::OnPostgres()) {
            pg = PQconnectdb(bench.pgInfo.constData());
            if (PQstatus(pg) != CONNECTION_OK || PQenterPipelineMode(pg) != 1)
                qFatal("cannot connect: %s", PQerrorMessage(pg));
        } else {
            lite = tallybench::OpenSqlite(bench.file, SQLITE_OPEN_READWRITE);
        }
    }
    ~RawDb()
    {
        if (pg)
            PQfinish(pg);
        if (lite)
            sqlite3_close(lite);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // PostgreSQL: one more statement sent; a sync when enough are waiting.
    void Queued()
    {
        if (++queued >= QueuedPerSync)
            Sync();
    }
    // PostgreSQL: waits for every statement sent; a failed one ends the run
    // with its message. Answers the first column of the first row of the
    // last result that had rows (0 when none or NULL).
    long long Sync()
    {
        if (PQpipelineSync(pg) != 1)
            qFatal("sync failed: %s", PQerrorMessage(pg));
        queued = 0;
        long long first = 0;
        for (;;) {
            PGresult* r = PQgetResult(pg);
            if (!r)
                continue;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                return first;
            }
            if (status == PGRES_TUPLES_OK)
                first = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
            else if (status != PGRES_COMMAND_OK)
                qFatal("statement failed: %s", PQresultErrorMessage(r));
            PQclear(r);
        }
    }

    // PostgreSQL: runs a statement that cannot run in a pipeline (VACUUM)
    // with nothing waiting; a failure ends the run with its message.
    void Outside(const QByteArray& sql)
    {
        Sync();
        if (PQexitPipelineMode(pg) != 1)
            qFatal("cannot leave the pipeline: %s", PQerrorMessage(pg));
        PGresult* r = PQexec(pg, sql.constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("%s: %s", sql.constData(), PQresultErrorMessage(r));
        PQclear(r);
        if (PQenterPipelineMode(pg) != 1)
            qFatal("cannot enter the pipeline: %s", PQerrorMessage(pg));
    }

    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
    int prepared = 0; // statements prepared on pg, for their names
    int queued = 0;   // statements sent on pg since the last sync
};

// Runs a statement without parameters; "BEGIN IMMEDIATE" (SQLite's write
// lock taken at once) is a plain BEGIN on PostgreSQL, whose raw sides take
// the voucher lock row as the server does. On PostgreSQL a COMMIT waits for
// everything sent before it; other statements are queued.
inline void Exec(RawDb& db, const char* sql)
{
    if (db.lite)
        return Exec(db.lite, sql);
    const char* text = qstrcmp(sql, "BEGIN IMMEDIATE") == 0 ? "BEGIN" : sql;
    if (PQsendQueryParams(db.pg, text, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
        qFatal("%s: %s", sql, PQerrorMessage(db.pg));
    if (qstrcmp(sql, "COMMIT") == 0)
        db.Sync();
    else
        db.Queued();
}

// A statement prepared once, bound, run and reset; Run gives the first
// column of the first row (0 without one). Parameters are written ?N or ?
// (the next number); on PostgreSQL they become $N, sent as text and typed
// by the server from where they stand, and a statement that reads no rows
// is queued (Run answers 0; RawDb). A parameter not bound since the last
// run is NULL.
class Prepared {
public:
    Prepared(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            qFatal("prepare failed: %s (%s)", sqlite3_errmsg(db), sql);
    }
    Prepared(RawDb& db, const char* sql) : m_db(db.lite), m_pg(db.pg)
    {
        if (m_db) {
            if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
                qFatal("prepare failed: %s (%s)", sqlite3_errmsg(m_db), sql);
            return;
        }
        QByteArray text;
        int count = 0;
        for (const char* c = sql; *c; ++c) {
            if (*c != '?') {
                text += *c;
                continue;
            }
            int n = 0;
            while (c[1] >= '0' && c[1] <= '9')
                n = n * 10 + (*++c - '0');
            if (n == 0)
                n = count + 1;
            count = std::max(count, n);
            text += '$' + QByteArray::number(n);
        }
        m_raw = &db;
        m_name = "raw" + QByteArray::number(++db.prepared);
        if (PQsendPrepare(m_pg, m_name.constData(), text.constData(), count, nullptr) != 1)
            qFatal("prepare failed: %s (%s)", PQerrorMessage(m_pg), text.constData());
        db.Sync();
        // Its rows are read when it is a query or returns them.
        const QByteArray lower = text.trimmed().toLower();
        m_reads = lower.startsWith("select") || lower.contains(" returning ");
        m_values.resize(count);
        m_bound.assign(count, false);
    }
    ~Prepared()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        if (m_pg) {
            PQsendQueryParams(m_pg, ("DEALLOCATE " + m_name).constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            m_raw->Queued();
        }
    }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    Prepared& Int(int at, long long value)
    {
        if (m_pg)
            return Set(at, QByteArray::number(value));
        sqlite3_bind_int64(m_stmt, at, value);
        return *this;
    }
    Prepared& Real(int at, double value)
    {
        if (m_pg)
            return Set(at, QByteArray::number(value, 'g', 17));
        sqlite3_bind_double(m_stmt, at, value);
        return *this;
    }
    Prepared& Text(int at, const char* value)
    {
        if (m_pg)
            return Set(at, QByteArray(value));
        sqlite3_bind_text(m_stmt, at, value, -1, SQLITE_TRANSIENT);
        return *this;
    }
    Prepared& Null(int at)
    {
        if (m_pg) {
            m_bound[at - 1] = false;
            return *this;
        }
        sqlite3_bind_null(m_stmt, at);
        return *this;
    }
    // Steps to the end; answers the first column of the first row (0 when
    // none or NULL).
    long long Run()
    {
        if (m_pg)
            return RunPg();
        long long first = 0;
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            first = sqlite3_column_int64(m_stmt, 0);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE)
            qFatal("step failed: %s", sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return first;
    }

private:
    Prepared& Set(int at, QByteArray value)
    {
        m_values[at - 1] = std::move(value);
        m_bound[at - 1] = true;
        return *this;
    }
    long long RunPg()
    {
        std::vector<const char*> values(m_values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = m_bound[i] ? m_values[i].constData() : nullptr;
        if (PQsendQueryPrepared(m_pg, m_name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0) != 1)
            qFatal("step failed: %s", PQerrorMessage(m_pg));
        m_bound.assign(m_bound.size(), false);
        if (m_reads)
            return m_raw->Sync();
        m_raw->Queued();
        return 0;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    PGconn* m_pg = nullptr;
    RawDb* m_raw = nullptr;
    bool m_reads = false;
    QByteArray m_name;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_bound;
};

// A read of a growing table's largest key (MAX(DocEntry) of the vouchers)
// in a run that keeps adding rows. On PostgreSQL a prepared statement
// without parameters keeps the plan made at its first run; made on the
// empty table a run starts from, that plan reads every row (0.3-0.4 ms a
// read by 10 000 vouchers, against ~0.02 ms through the index). So the read
// is prepared again each time the runs since the last preparing have
// doubled (after 8, 24, 56, ... runs), as the analyse of a growing table
// makes the server plan again: the plan in use was made on at least half
// the table, and through the index once the table is more than a few pages.
class GrowingMax {
public:
    GrowingMax(RawDb& db, const char* sql) : m_db(db), m_sql(sql) {}
    long long Run()
    {
        if (!m_read || (m_db.pg && m_runs == m_planAgainAt)) {
            m_read.reset();
            m_read = std::make_unique<Prepared>(m_db, m_sql);
            m_planAgainAt = 2 * m_runs + 8;
        }
        ++m_runs;
        return m_read->Run();
    }

private:
    RawDb& m_db;
    const char* m_sql;
    std::unique_ptr<Prepared> m_read;
    long long m_runs = 0;
    long long m_planAgainAt = 0;
};

// Set-up statements collected and run in one go on the bench's file.
struct Batch {
    std::vector<QByteArray> statements;
    void Add(const QString& sql) { statements.push_back(sql.toUtf8()); }
    // "WITH RECURSIVE g(n)" counting 1 to count, for INSERT ... SELECT.
    static QString Numbers(int count)
    {
        return QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ")
            .arg(count);
    }
    // On the run's backend (PostgreSQL then VACUUM ANALYZE, or SQLite).
    void Run(tallybench::ServerBench& bench) const { bench.FillBackend(statements); }
};

// Makes the engine's voucher lines a dataset of the named integer, text
// and decimal fields, in that order.
inline void LayOutLines(TDocPosting& engine, std::initializer_list<const char*> integers,
                        std::initializer_list<const char*> texts, std::initializer_list<const char*> decimals)
{
    platform::ClientDataSet& v = engine.cdsVIt;
    using platform::FieldType;
    for (const char* name : integers)
        v.AddField(QLatin1String(name), FieldType::Integer);
    for (const char* name : texts)
        v.AddField(QLatin1String(name), FieldType::WideString, 40);
    for (const char* name : decimals)
        v.AddField(QLatin1String(name), FieldType::FMTBcd);
    v.CreateDataSet();
}

// Times MergeVoucherLines on the filled lines, restored before every
// iteration; the number of lines the last merge kept.
inline int TimeMerge(benchmark::State& state, TDocPosting& engine)
{
    platform::ClientDataSet& v = engine.cdsVIt;
    const platform::DataSetSnapshot filled = v.TakeSnapshot();
    for (auto _ : state) {
        state.PauseTiming();
        v.RestoreSnapshot(filled);
        state.ResumeTiming();
        engine.MergeVoucherLines();
    }
    return v.RecordCount();
}

// Times the prepared grouping, every row read; the number of rows.
inline int TimeGroupBy(benchmark::State& state, sqlite3* db, const char* sql)
{
    sqlite3_stmt* group = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &group, nullptr);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(group) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(group);
    }
    sqlite3_finalize(group);
    return rows;
}

// An account of the chart in every currency, kept by quantity when qty.
inline QString AccountRow(int id, const char* code, const char* name, const char* format, bool qty)
{
    return QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                          "PLevelCode, FullName, IsNode, CurrCode, QtyEnter, ACItemFormat) VALUES (%1, '%2', "
                          "'%3', 1, 1, '%2.', '', '%3', 1, 'ALLCUR', %4, '%5')")
        .arg(id)
        .arg(QLatin1String(code), QString::fromUtf8(name))
        .arg(qty ? 1 : 0)
        .arg(QLatin1String(format));
}

// Items 1..count ("P<n>", counted in PCS) of one class on posting-account set 1,
// and customer 1 "甲公司".
inline QStringList ItemRows(int count)
{
    return {QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) "
                           "VALUES (1, 10, 'C1', '商品', '001', 1)"),
            QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"),
            QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) "
                           "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, MCID, AcctCase, StockMag) "
                           "SELECT n, 'P' || n, '商品' || n, 'PCS', 1, 'C', 1 FROM g")
                .arg(count),
            QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C01', '甲公司')")};
}

// The voucher rows one posting of a document of objType writes, dated
// 2026-03-05, each statement prepared once. Begin opens the transaction and
// takes the lock row, the id, the number and the index and inserts the
// header (with the voucher word of the set's numbering, 记, and the display
// number DocSNum the engine stores with it: VoucherNumberText); `line` inserts a voucher line (?1 voucher, ?2 DocIt and ItNum, ?3
// account, ?4 description, ?5 unit, ?6/?7 debit/credit, ?8 ItTotalFC, ?9
// Qty, ?10 Price, ?11 partner, ?12 item, ?13-?15 the paired line, ?16
// RefEntry, ?17 Ref1, ?18 TaxID, ?19 BaseAmount); Finish writes the three
// back-links and commits.
struct RawVoucher {
    RawVoucher(RawDb& database, int objType, const char* memo, const char* partnerColumn, int group)
        : db(database), type(objType),
          header(db, QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, "
                                    "HandWrtten, Printed, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, "
                                    "ApproveTag, CheckTag, DueTag, AutoTag, AccesCount, DocCur, DocRate, DocDebit, "
                                    "DocCredit, JrnlMemo, Reverse, AdjustmentTran, FixedExRate, BaseType, BaseEntry, "
                                    "BaseRef, MakerID, Maker, MakeDate, DocType) VALUES (?1, 2101, 1, '记', ?2, ?7, 0, 0, "
                                    "?3, '2026-03-05', '2026-03-05', 3, 'CG', '系统产生', 0, 0, 0, 'Y', 0, 'RMB', 1, ?6, "
                                    "?6, '%1', 0, 0, 0, %2, ?4, ?5, 'u-1', '张三', '2026-03-05 10:00:00', '01')")
                             .arg(QString::fromUtf8(memo))
                             .arg(objType)
                             .toUtf8()
                             .constData()),
          line(db, QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, "
                                  "ItAcctID, ItDesc, UMCode, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, "
                                  "ItTotalFC, Qty, Price, ItGroupIndex, %2, PartID, PostDate, TaxDate, ItStatus, "
                                  "AdjustRate, CarryForward, OffsettingDocIt, OffsettingAcctID, OffsettingItDesc, "
                                  "RefEntry, RefObjType, Ref1, TaxID, BaseAmount, ItAcctCode, ItAcctName) VALUES (?1, ?2, ?2, "
                                  "'%1', '%1', ?3, ?4, ?5, 'RMB', 1, ?6, ?7, ?6, ?7, ?8, ?9, ?10, %3, ?11, ?12, "
                                  "'2026-03-05', '2026-03-05', '1', 0, 0, ?13, ?14, ?15, ?16, %4, ?17, ?18, ?19, ?20, "
                                  "?21)")
                           .arg(QString::fromUtf8(memo), QLatin1String(partnerColumn))
                           .arg(group)
                           .arg(objType)
                           .toUtf8()
                           .constData())
    {
        for (const char* table : {"T0101051", "T0101052", "T0101058"})
            links.push_back(std::make_unique<Prepared>(
                db, QStringLiteral("UPDATE %1 SET JrnlID = ?1 WHERE ObjType = %2 AND DocEntry = ?2")
                        .arg(QLatin1String(table))
                        .arg(objType)
                        .toUtf8()
                        .constData()));
    }

    void Begin(int doc, const QByteArray& baseRef, double total)
    {
        Exec(db, "BEGIN IMMEDIATE");
        lock.Run();
        voucher = std::max(entry.Run(), 9999LL) + 1;
        counter.Run();
        const long long number = counterValue.Run() - 1;
        const long long docIndex = index.Run() + 1;
        const QByteArray docNum = QByteArray::number(number).rightJustified(4, '0');
        const QByteArray displayNumber = "记-" + docNum;
        header.Int(1, voucher).Text(2, docNum.constData()).Int(3, docIndex).Int(4, doc).Text(5, baseRef.constData())
            .Real(6, total)
            .Text(7, displayNumber.constData())
            .Run();
    }
    void Finish(int doc)
    {
        for (const auto& link : links)
            link->Int(1, voucher).Int(2, doc).Run();
        Exec(db, "COMMIT");
    }

    RawDb& db;
    int type;
    long long voucher = 0;
    Prepared lock{db, "UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'"};
    GrowingMax entry{db, "SELECT MAX(DocEntry) FROM T0210100"};
    Prepared counter{db, "UPDATE T0000031 SET NextNum = NextNum + 1 WHERE ObjType = 2101 AND NumCa = 1 "
                         "AND DateStr = '202603'"};
    Prepared counterValue{db, "SELECT NextNum FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'"};
    GrowingMax index{db, "SELECT MAX(DocIndex) FROM T0210100"};
    Prepared header;
    Prepared line;
    std::vector<std::unique_ptr<Prepared>> links;
};

// The voucher number counter of March 2026 exists; answers the first
// voucher id a run will write.
inline long long StartVoucherRun(RawDb& db)
{
    Exec(db, "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) SELECT 2101, 1, '202603', 1 WHERE NOT EXISTS "
             "(SELECT 1 FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603')");
    return Prepared(db, "SELECT MAX(DocEntry) FROM T0210100").Run() + 1;
}

// Back to the set as it was: no posted voucher from firstVoucher on, the
// documents as the statements put them, the number counter at its start.
inline void ResetVoucherRun(RawDb& db, long long firstVoucher, std::initializer_list<const char*> documentResets)
{
    const QByteArray from = QByteArray::number(std::max(firstVoucher, 10000LL));
    Exec(db, "BEGIN");
    Exec(db, QByteArray("DELETE FROM T0210120 WHERE DocEntry >= " + from).constData());
    Exec(db, QByteArray("DELETE FROM T0210100 WHERE DocEntry >= " + from).constData());
    for (const char* sql : documentResets)
        Exec(db, sql);
    Exec(db, "UPDATE T0000031 SET NextNum = 1 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'");
    Exec(db, "COMMIT");
    if (!db.pg)
        return;
    // PostgreSQL keeps the deleted rows' versions, and their index entries,
    // until a vacuum: at the top of DocEntry's and DocIndex's indexes every
    // read of the largest key (the next voucher's id and index) would step
    // over the run's 10 000 dead entries before the first live one, and a
    // document's rows would be read past their reset's old versions. So the
    // tables a posting run writes are vacuumed here (not analysed: the
    // planner's sizes come back to the live rows', those the set was made
    // with), and the next run, of either side, starts from the state the
    // first one met. SQLite removes a deleted row from its b-tree at once:
    // nothing is left to step over there.
    QByteArray tables = "T0210100, T0210120, T0000030, T0000031, T0000039, T0000040";
    for (const char* sql : documentResets) {
        const QByteArray text(sql);
        if (text.startsWith("UPDATE ") && !tables.contains(text.mid(7, text.indexOf(' ', 7) - 7)))
            tables += ", " + text.mid(7, text.indexOf(' ', 7) - 7);
    }
    db.Outside("VACUUM " + tables);
}

} // namespace postingbench
