/*
 * Turns a BalanceBatchSpec into SQL text and executes nothing itself. Two row tests, opening and
 * in range, are wrapped into conditional sums, and each party's amounts are built from them twice,
 * once plain and once for the FC columns. One grouped SELECT INTO stores the result in spec.table.
 */
#include "modules/recordkit/BalanceBatch.h"

#include "framework/ReportTable.h"
#include "ledger/BookBatch.h"

#include <QStringList>

namespace recordkit {

QString BalanceBatch(const BalanceBatchSpec& spec)
{
    // The spec's default party is null, so the caller must set it before this dereference.
    const PartySide& p = *spec.party;
    const QString key = QString::fromUtf8(p.keyField);
    const QString begin = ReportTable::DateLiteral(spec.begin);
    const QString end = ReportTable::DateLiteral(spec.end);
    // The two tests exclude each other, so no row counts twice: with a range from 1 March, a row
    // of 28 February is opening and one of 1 March is in range, while AlwaysOpening = 1 stays out
    // of the range at any date.
    const QString opening = QStringLiteral("((S.AlwaysOpening = 1 OR S.DocDate < %1) AND S.InOpening = 1)").arg(begin);
    const QString inRange =
        QStringLiteral("(S.AlwaysOpening = 0 AND S.DocDate >= %1 AND S.DocDate <= %2 AND S.InRange = 1)").arg(begin, end);
    const auto sum = [](const QString& when, const QString& column) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN S.%2 ELSE 0 END)").arg(when, column);
    };
    const auto amount = [](const QString& expression, const QString& name) {
        return QStringLiteral("CAST(NULLIF(%1, 0) AS numeric(19, 6)) AS %2").arg(expression, name);
    };
    QStringList columns{key};
    for (const QString& fc : {QString(), QStringLiteral("FC")}) {
        const QString init = sum(opening, QStringLiteral("InitBalance") + fc);
        const QString debit = sum(inRange, QStringLiteral("DocDebit") + fc);
        const QString credit = sum(inRange, QStringLiteral("DocCredit") + fc);
        const QString docs =
            QStringLiteral("%1 + %2").arg(sum(opening, QStringLiteral("DocInit") + fc), sum(inRange, QStringLiteral("DocBalance") + fc));
        // The closing adds the raw sums, not the NULLIF columns, because NULL plus a number is
        // NULL in SQL. Opening 100, debit 30 and credit 50 close at 120 with creditBalance, else
        // at 80.
        const QString closing = spec.creditBalance ? QStringLiteral("%1 + %2 - %3").arg(init, credit, debit)
                                                   : QStringLiteral("%1 + %2 - %3").arg(init, debit, credit);
        columns << amount(init, QStringLiteral("InitBalance") + fc)
                << amount(sum(opening, QStringLiteral("DocInit") + fc), QStringLiteral("DocInit") + fc)
                << amount(debit, QStringLiteral("DocDebit") + fc) << amount(credit, QStringLiteral("DocCredit") + fc)
                << amount(docs, QStringLiteral("DocBalance") + fc) << amount(closing, spec.balanceField + fc);
    }
    // Without this test a party whose rows all miss both sums would still get a group.
    QStringList where{QStringLiteral("(%1 OR %2)").arg(opening, inRange)};
    if (!spec.partyText.isEmpty()) {
        const QString text = BookBatch::SqlText(spec.partyText);
        where << QStringLiteral("(P.%1 LIKE '%2%' OR P.%3 LIKE '%%2%')")
                     .arg(QString::fromUtf8(p.codeField), text, QString::fromUtf8(p.nameField));
    }
    if (!spec.includeDeliveries)
        where << QStringLiteral("S.DlvRow = 0");
    if (!spec.includeDrafts)
        where << QStringLiteral("S.DocStatus <> 'CG'");
    QStringList s;
    // The line break of the join ends this SQL comment; joined by spaces, it would swallow the
    // statements after it.
    s << QStringLiteral("-- rights: %1").arg(spec.objType);
    s << BookBatch::DropTableText(spec.table).trimmed();
    // SELECT INTO creates its target table, so the drop has to come first.
    s << QStringLiteral("SELECT S.PartyID AS %1, %2 INTO %3 FROM (#%4#) AS S INNER JOIN %5 P ON P.%1 = S.PartyID "
                        "WHERE %6 GROUP BY S.PartyID")
             .arg(key, columns.mid(1).join(QStringLiteral(", ")), spec.table, spec.sourceProvider,
                  QString::fromUtf8(p.table), where.join(QStringLiteral(" AND ")));
    return s.join(u'\n') + u'\n';
}

} // namespace recordkit
