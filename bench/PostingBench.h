#pragma once
// What the posting benchmarks share: a batch of set-up statements run on
// the bench's SQLite file, a raw statement on a handle, a prepared
// statement, the lines dataset of an engine laid out for a merge, and the
// two timed loops of the merge against an in-memory SQLite GROUP BY on the
// merge key, and the rows of the chart and items their account sets hold.

#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "client/posting/DocPosting_DM.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <vector>

namespace postingbench {

inline void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

// A statement prepared once, bound, run and reset; Run gives the first
// column of the first row (0 without one).
class Prepared {
public:
    Prepared(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            qFatal("prepare failed: %s (%s)", sqlite3_errmsg(db), sql);
    }
    ~Prepared() { sqlite3_finalize(m_stmt); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    Prepared& Int(int at, long long value)
    {
        sqlite3_bind_int64(m_stmt, at, value);
        return *this;
    }
    Prepared& Real(int at, double value)
    {
        sqlite3_bind_double(m_stmt, at, value);
        return *this;
    }
    Prepared& Text(int at, const char* value)
    {
        sqlite3_bind_text(m_stmt, at, value, -1, SQLITE_TRANSIENT);
        return *this;
    }
    // Steps to the end; answers the first column of the first row (0 when
    // none or NULL).
    long long Run()
    {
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
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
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
    void Run(tallybench::ServerBench& bench) const
    {
        std::vector<const char*> texts;
        for (const QByteArray& s : statements)
            texts.push_back(s.constData());
        bench.SqliteExecute(texts);
    }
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

} // namespace postingbench
