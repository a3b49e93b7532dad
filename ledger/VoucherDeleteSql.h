#pragma once
// The clean-up batch of the deletion of draft vouchers (TFinVoucherDM::
// BeforeDelete for one, the GL journal's deletion for the selected ones),
// header-only so the benchmark runs the very same text.
//
// Declared under 2101; the voucher lock row first (two deletions never
// share a posting run number); the current-account write-offs that cleared
// a line of these vouchers taken back whole by P0210191 (the other side's
// lines and openings open again, their history rows deleted); the
// voucher's reconciliation records deleted; in the four journals the voucher reference set to NULL
// on the lines of these vouchers (whether their headers are still stored
// or already gone) and of every voucher no longer stored; then P0105922
// with the vouchers' ids releases the hand-posted queue rows of T0101058
// (AutoPost 0) that carry them under one new run, the largest PostID + 1
// (1 on an empty queue), and hands them back to the source documents (the
// batch itself writes no stock movement record). Statements stand one to
// a line.

#include "ledger/rules/LockRows.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace VoucherDeleteSql {

inline QString Batch(const QList<int>& docEntries)
{
    QStringList keys;
    for (int entry : docEntries)
        if (!keys.contains(QString::number(entry)))
            keys.append(QString::number(entry));
    const QString in = QStringLiteral(" IN (") + keys.join(u',') + u')';
    QStringList lines{
        QStringLiteral("-- rights: 2101"),
        QStringLiteral("-- writes: T0000039, T0210192, T0211200, T0211300, T0211400, T0211500"),
        LockRows::Statement(LockRows::Voucher),
        QStringLiteral("EXEC P0210191 NULL, NULL, '") + keys.join(u',') + u'\'',
        QStringLiteral("DELETE T0210192 WHERE DocEntry") + in,
    };
    for (const char* table : {"T0211200", "T0211300", "T0211400", "T0211500"})
        lines.append(QStringLiteral("UPDATE %1 SET ItYear = NULL, PeriodID = NULL, PeriodNo = NULL, NumCa = NULL, "
                                    "DocNum = NULL, DocEntry = NULL, DocIt = NULL WHERE DocEntry%2 OR "
                                    "(DocEntry IS NOT NULL AND DocEntry NOT IN (SELECT DocEntry FROM T0210100))")
                         .arg(QLatin1String(table), in));
    lines.append(QStringLiteral("EXEC P0105922 0, '") + keys.join(u',') + u'\'');
    return lines.join(u'\n');
}

inline QString Batch(int docEntry)
{
    return Batch(QList<int>{docEntry});
}

} // namespace VoucherDeleteSql
