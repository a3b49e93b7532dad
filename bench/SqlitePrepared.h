#pragma once
// Raw SQLite access of the benchmarks' baselines: a statement prepared once
// and stepped with bound values, and a plain statement run to its end; a
// failure ends the run with SQLite's message.

#include <QtGlobal>
#include <sqlite3.h>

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

} // namespace tallybench
