#pragma once
// The follow-up list benches' shared parts (sales and purchase): the row
// sources of their fills and a statement batch's SELECTs as the raw side
// runs them.

#include "bench/ServerBench.h"
#include "platform/sql/SqlRewriter.h"

#include <QStringList>

#include <vector>

namespace tallybench {

// The numbers 1..count as a row source "n" in the backend's SQL.
inline QString UpTo(int count)
{
    if (OnPostgres())
        return QStringLiteral("generate_series(1, %1) AS n").arg(count);
    return QStringLiteral("(WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) SELECT n FROM g)")
        .arg(count);
}

// The pairs n in 1..count, k in 1..10 (ten lines a document).
inline QString UpToTimesTen(int count)
{
    if (OnPostgres())
        return QStringLiteral("generate_series(1, %1) AS n, generate_series(1, 10) AS k").arg(count);
    return UpTo(count) +
           QStringLiteral(", (WITH RECURSIVE i(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM i WHERE k < 10) SELECT k FROM i)");
}

// A date of 2026 spread by n over 300 days.
inline QString DayOfN()
{
    return OnPostgres() ? QStringLiteral("date '2026-01-01' + (n % 300)")
                        : QStringLiteral("date('2026-01-01', '+' || (n % 300) || ' days')");
}

// The statement batch's SELECTs as the raw side runs them: the opening
// union (grouped) and each row set (not the opening row, which reads the
// batch's session table), in the backend's SQL.
inline std::vector<QByteArray> StatementSelects(const QString& filled)
{
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    std::vector<QByteArray> out;
    const QStringList statements = filled.split(QStringLiteral("\nINSERT INTO "));
    for (const QString& s : statements.mid(1)) {
        const qsizetype select = s.indexOf(QStringLiteral("\nSELECT "));
        if (select < 0 || !s.startsWith(QLatin1String("#T")))
            continue;
        QString body = s.mid(select + 1);
        // The statement ends where the next (an UPDATE, a DROP) begins.
        for (const char* next : {"\nUPDATE ", "\nIF "})
            if (const qsizetype at = body.indexOf(QLatin1String(next)); at >= 0)
                body = body.left(at);
        // The opening row reads the batch's own session table: not raw.
        if (body.contains(QLatin1String("FROM #")))
            continue;
        out.push_back(rewriter.Rewrite(body).toUtf8());
    }
    return out;
}

} // namespace tallybench
