#pragma once
// The raw side of the chart benchmarks: new level codes for accounts of
// an open SQLite account set, one prepared UPDATE stepped per account.

#include <QByteArray>
#include <QList>
#include <sqlite3.h>

#include <utility>

namespace tallybench {

// Sets LevelCode of each (AcctID, level code); a failure ends the run.
inline void SqliteSetLevels(sqlite3* db, const QList<std::pair<int, QByteArray>>& levels)
{
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE T0102010 SET LevelCode = ? WHERE AcctID = ?", -1, &update, nullptr);
    for (const auto& [id, level] : levels) {
        sqlite3_bind_text(update, 1, level.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 2, id);
        if (sqlite3_step(update) != SQLITE_DONE)
            qFatal("update failed: %s", sqlite3_errmsg(db));
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
}

} // namespace tallybench
