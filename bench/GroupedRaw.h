#pragma once
// The raw side of the grouped query benchmarks: the list's statement, the
// level GROUP BY queries and the total, each read whole (every value
// touched) once per iteration on one connection (libpq on PostgreSQL, the
// SQLite file otherwise); the form side's month load that they stand for.

#include "bench/RawSql.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/FollowUpListForm.h"
#include "modules/querykit/GroupBForm.h"
#include "modules/querykit/GroupedQuery.h"
#include "modules/querykit/QueryIfFrame.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QDate>

#include <vector>

namespace tallybench {

// One statement read whole (every value touched); its row count.
inline int ReadOnce(const QByteArray& sql, const QByteArray& pgInfo, sqlite3* db, PGconn* conn)
{
    int count = 0;
    if (conn) {
        PGresult* r = PQexec(conn, sql.constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            qFatal("raw read failed: %s", PQerrorMessage(conn));
        count = PQntuples(r);
        const int columns = PQnfields(r);
        for (int row = 0; row < count; ++row)
            for (int col = 0; col < columns; ++col)
                benchmark::DoNotOptimize(PQgetvalue(r, row, col));
        PQclear(r);
        return count;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("raw read failed: %s", sqlite3_errmsg(db));
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int col = 0; col < columns; ++col)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, col));
        ++count;
    }
    sqlite3_finalize(stmt);
    return count;
}

inline void RawReadAll(benchmark::State& state, const std::vector<QByteArray>& statements, const QByteArray& pgInfo,
                       const QString& sqliteFile)
{
    sqlite3* db = OnPostgres() ? nullptr : OpenSqlite(sqliteFile, SQLITE_OPEN_READONLY);
    PGconn* conn = OnPostgres() ? PQconnectdb(pgInfo.constData()) : nullptr;
    for (auto _ : state)
        for (const QByteArray& sql : statements)
            benchmark::DoNotOptimize(ReadOnce(sql, pgInfo, db, conn));
    if (db)
        sqlite3_close(db);
    if (conn)
        PQfinish(conn);
}

// The raw statements of a grouped form's last load: the list's, one GROUP
// BY per level and the total, in the backend's SQL.
inline std::vector<QByteArray> GroupedRawStatements(TGroupedQueryForm& form, platform::ClientDataSet& data,
                                                    const QString& providerSql)
{
    std::vector<QByteArray> raw{RawStatement(data.CommandText(), providerSql)};
    QString where;
    form.GetWhereText(where);
    const QString aggregates = querykit::AggregateList(data, form.Spec);

    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    const QString wrapped = QStringLiteral(" SELECT * FROM (") + providerSql + QStringLiteral(") AS TS ") + where;
    QStringList keys;
    for (const QString& level : form.Levels) {
        keys << level;
        raw.push_back(rewriter.Rewrite(querykit::LevelSql(keys, aggregates).replace(QStringLiteral("#SQLText#"), wrapped)).toUtf8());
    }
    raw.push_back(rewriter.Rewrite(querykit::TotalSql(aggregates).replace(QStringLiteral("#SQLText#"), wrapped)).toUtf8());
    return raw;
}

// A grouped form's month of March 2026 with every level shown, titles and
// subtotals on, loaded once; the merge must have made one fetch per level
// plus the total. Returns the raw statements of that load: the list's, one
// GROUP BY per level and the total, in the backend's SQL.
inline std::vector<QByteArray> LoadGroupedMonth(TGroupBForm& form, const QStringList& levels, const QString& providerSql)
{
    for (int i = 0; i < levels.size(); ++i)
        form.Frame->SetLevel(i + 1, levels[i]);
    form.Frame->LevelsClosed();
    form.ckMGroupBy->setChecked(true);
    form.ckTitleVisible->setChecked(true);
    form.ckSumVisible->setChecked(true);
    form.DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    form.LoadData(true);
    if (form.LastMerge.fetches != int(levels.size()) + 1 || !form.LastMerge.error.isEmpty())
        qFatal("the merge made %d fetches: %s", form.LastMerge.fetches, qPrintable(form.LastMerge.error));
    return GroupedRawStatements(form, *form.cdsData, providerSql);
}

// A follow-up list up to 2026-12-31 on the given levels with every level
// shown, titles and subtotals on, loaded once; the merge must have made one
// fetch per level plus the total. Returns the raw statements of that load.
inline std::vector<QByteArray> LoadFollowUpLevels(TFollowUpListForm& form, const QStringList& levels,
                                                  const QString& providerSql)
{
    form.edEndDate->SetEditValue(platform::Variant(platform::DateTime::FromDate(QDate(2026, 12, 31))));
    for (int i = 0; i < levels.size(); ++i)
        form.LevelBox->SetLevel(i + 1, levels[i]);
    form.LevelBox->Close();
    form.ckMGroupBy->setChecked(true);
    form.ckTitleVisible->setChecked(true);
    form.ckSumVisible->setChecked(true);
    form.LoadData(true);
    if (form.LastMerge.fetches != int(levels.size()) + 1 || !form.LastMerge.error.isEmpty())
        qFatal("the merge made %d fetches: %s", form.LastMerge.fetches, qPrintable(form.LastMerge.error));
    return GroupedRawStatements(form, *form.cdsData, providerSql);
}

} // namespace tallybench
