#pragma once
// What the posting benchmarks share: a statement prepared once and stepped
// with bound values, a plain statement run, and the rows of the chart and
// items their account sets hold (SQLite).

#include "bench/RawSql.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tallybench {

// A statement prepared once on the set's file, stepped with bound values.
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

inline void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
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

} // namespace tallybench
