/*
 * Finds the write-offs a selection names, gives back what their T0210191 rows had cleared, then
 * deletes those rows. ParseParams turns the routine's three raw values into a Selection and
 * refuses bad input before any SQL runs. Run does the work inside a transaction and savepoint:
 * WriteOffs collects the ids, and UndoChunk handles them in slices. The history rows are the only
 * source of the amounts, so in each slice the balances are lowered first and the rows deleted
 * last. A failure is thrown, not returned, so that it passes out through the savepoint and the
 * transaction.
 */
#include "server/routines/ComeGoUndo.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/RoutineSavepoint.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace ComeGoUndo {

namespace {

// Bounds the IN list of one statement, since the ids are written into the SQL text: 1200
// write-offs run as slices of 500, 500 and 200.
constexpr qsizetype ChunkIDs = 500;

[[noreturn]] void BadParams(const QString& why)
{
    throw platform::SqlError(QStringLiteral("Procedure or function 'P0210191': %1").arg(why));
}

// The ids are integers, so the text spliced into the SQL holds nothing but numbers and commas,
// such as 12,13. An empty list would give IN (), so callers must not get here with one.
QString IntList(const QList<int>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (int id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

// History rows H of the vouchers that are no longer stored or are still
// drafts: a stored voucher that was approved, checked or posted keeps its
// write-offs.
QString GoneOrDraft(const QList<int>& docEntries)
{
    // The history table must carry the alias H in the caller's query. One NOT EXISTS covers both
    // cases: with no voucher row the subquery finds nothing, and a row in status CG whose three
    // tags are 0 or NULL is excluded by the inner NOT.
    return QStringLiteral(
               "H.DocEntry IN (%1) AND NOT EXISTS (SELECT 1 FROM T0210100 V WHERE V.DocEntry = H.DocEntry AND "
               "NOT (V.DocStatus = 'CG' AND ISNULL(V.ApproveTag, 0) = 0 AND ISNULL(V.CheckTag, 0) = 0 AND "
               "ISNULL(V.DueTag, 0) = 0))")
        .arg(IntList(docEntries));
}

// The write-offs a selection names, ascending.
QList<int> WriteOffs(GatewayQuery& query, const Selection& s)
{
    QList<int> ids;
    // Runs one SELECT and keeps its first column. Rows without a write-off id are skipped here;
    // Run deletes those of the selected vouchers separately.
    const auto read = [&](const QString& sql, const QList<Variant>& values) {
        Statement st = query.OpenStatement(sql, values);
        while (st.Next())
            if (!st.Value(0).IsEmpty())
                ids.append(st.Value(0).ToInt());
    };
    switch (s.kind) {
    case Selection::Kind::FromDate:
        // One row on or after the day is enough to select a write-off, and UndoChunk then takes
        // all its rows. With rows made on the 3rd and the 5th, a start on the 5th also takes back
        // the row of the 3rd.
        read(QStringLiteral("SELECT DISTINCT ComeAndGoCheckID FROM T0210191 WHERE MakeDate >= ?"),
             {Variant(platform::DateTime::FromDate(s.fromDate))});
        break;
    case Selection::Kind::WriteOff:
        // The id is looked up rather than taken as given, so an unknown one yields an empty list
        // and Run returns 0.
        read(QStringLiteral("SELECT DISTINCT ComeAndGoCheckID FROM T0210191 WHERE ComeAndGoCheckID = ?"),
             {Variant(s.checkID)});
        break;
    case Selection::Kind::Vouchers:
        if (s.docEntries.isEmpty())
            break;
        read(QStringLiteral("SELECT DISTINCT H.ComeAndGoCheckID FROM T0210191 H WHERE ") + GoneOrDraft(s.docEntries), {});
        break;
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first. An id left in
    // twice could fall into two slices and would be counted twice in Run's result.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Takes back one chunk of write-offs; the history rows deleted.
qint64 UndoChunk(GatewayQuery& query, const QList<int>& ids)
{
    const QString in = QStringLiteral("H.ComeAndGoCheckID IN (") + IntList(ids) + u')';
    // Counted before anything is changed, as the figure the delete below must match.
    Statement count = query.OpenStatement(QStringLiteral("SELECT COUNT(*) FROM T0210191 H WHERE ") + in, {});
    const qint64 expected = count.Next() ? count.Value(0).ToInt64() : 0;
    // Lines: lowered by their rows of these write-offs (to the columns' six
    // decimals, so a line given back in full holds NULL again, not a REAL
    // remainder), open again.
    const QString lineRows = QStringLiteral(
                                 "FROM T0210191 H WHERE H.DocEntry = T0210120.DocEntry AND H.DocIt = "
                                 "T0210120.DocIt AND ") +
                             in;
    // A line cleared for 100 of which these rows hold 60 goes to 40; if they hold all 100, the 0
    // becomes NULL. The SUM takes in several rows of one line at once. The IN narrows to the
    // vouchers concerned, while the EXISTS matches DocIt too, so other lines of the same voucher
    // keep their ComeAndGoTag.
    query.ExecuteStatement(
        QStringLiteral("UPDATE T0210120 SET "
                       "ItBalance = NULLIF(ROUND(ISNULL(ItBalance, 0) - ISNULL((SELECT SUM(H.ItBalance) %1), 0), 6), 0), "
                       "ItBalanceFC = NULLIF(ROUND(ISNULL(ItBalanceFC, 0) - ISNULL((SELECT SUM(H.ItBalanceFC) %1), 0), 6), 0), "
                       "ComeAndGoTag = 0 "
                       "WHERE DocEntry IN (SELECT H.DocEntry FROM T0210191 H WHERE H.DocEntry > 0 AND %2) "
                       "AND EXISTS (SELECT 1 %1)")
            .arg(lineRows, in),
        {});
    // Openings (DocEntry -1, DocIt the InitID).
    const QString openingRows =
        QStringLiteral("FROM T0210191 H WHERE H.DocEntry = -1 AND H.DocIt = T0211018.InitID AND ") + in;
    // InitID alone identifies an opening, so the IN is enough here and no EXISTS is needed.
    query.ExecuteStatement(
        QStringLiteral("UPDATE T0211018 SET "
                       "CheckValue = NULLIF(ROUND(ISNULL(CheckValue, 0) - ISNULL((SELECT SUM(H.ItBalance) %1), 0), 6), 0), "
                       "CheckValueFC = NULLIF(ROUND(ISNULL(CheckValueFC, 0) - ISNULL((SELECT SUM(H.ItBalanceFC) %1), 0), 6), 0) "
                       "WHERE InitID IN (SELECT H.DocIt FROM T0210191 H WHERE H.DocEntry = -1 AND %2)")
            .arg(openingRows, in),
        {});
    // Has to follow both updates, which sum these very rows.
    const qint64 deleted = query.ExecuteStatement(
        QStringLiteral("DELETE FROM T0210191 WHERE ComeAndGoCheckID IN (") + IntList(ids) + u')', {});
    // Another session took one of them back between the count and the
    // delete (it held the rows): its amounts would be given back twice.
    if (deleted != expected)
        throw platform::DataError(QStringLiteral("核销记录已被其他用户取消，请重新执行。"));
    return deleted;
}

} // namespace

Selection ParseParams(const QList<Variant>& values)
{
    // A value that is absent, empty or only blanks counts as not given, so trailing parameters may
    // be left out.
    const auto given = [&](int i) { return i < values.size() && !values[i].IsEmpty() && !values[i].ToString().trimmed().isEmpty(); };
    const int count = int(given(0)) + int(given(1)) + int(given(2));
    if (count != 1)
        BadParams(QStringLiteral("exactly one of '@FromDate', '@CheckID' and '@DocEntries' must be given."));
    Selection s;
    if (given(0)) {
        s.kind = Selection::Kind::FromDate;
        const Variant& v = values[0];
        // A date-time value loses its time of day. Text must fit the pattern and be a real day:
        // 2024-02-30 gives an invalid date and is refused below.
        s.fromDate = v.Type() == platform::VariantType::DateTime
                         ? v.ToDateTime().Date()
                         : QDate::fromString(v.ToString().trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!s.fromDate.isValid())
            BadParams(QStringLiteral("'@FromDate' is a date written yyyy-MM-dd, not '%1'.").arg(v.ToString()));
    } else if (given(1)) {
        s.kind = Selection::Kind::WriteOff;
        bool ok = false;
        // toInt also clears ok for a number too large for an int, so such an id is refused instead
        // of wrapped.
        s.checkID = values[1].ToString().trimmed().toInt(&ok);
        if (!ok || s.checkID <= 0)
            BadParams(QStringLiteral("'@CheckID' is a write-off id, not '%1'.").arg(values[1].ToString()));
    } else {
        s.kind = Selection::Kind::Vouchers;
        // Empty parts are skipped and blanks trimmed, so "12,, 13," gives 12 and 13. A lone comma
        // passes as given but names no voucher; WriteOffs and Run both test for that empty list.
        for (const QString& part : values[2].ToString().split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = part.trimmed().toInt(&ok);
            if (!ok || id <= 0)
                BadParams(QStringLiteral("'@DocEntries' is a list of voucher ids, not '%1'.").arg(values[2].ToString()));
            if (!s.docEntries.contains(id))
                s.docEntries.append(id);
        }
    }
    return s;
}

int Run(platform::sql::Connection& connection, const Selection& selection)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    int undone = 0;
    // Inside the caller's transaction; a batch sent without one gets its
    // own, so the undo is always all or nothing.
    connection.RunInTransaction([&] {
        RoutineSavepoint::Run(connection, QStringLiteral("tally_comego_undo"), [&] {
            const QList<int> ids = WriteOffs(query, selection);
            // mid stops at the end of the list, so the last slice may be shorter.
            for (qsizetype i = 0; i < ids.size(); i += ChunkIDs)
                UndoChunk(query, ids.mid(i, ChunkIDs));
            // Rows of these vouchers that name no write-off restore nothing.
            if (selection.kind == Selection::Kind::Vouchers && !selection.docEntries.isEmpty())
                query.ExecuteStatement(QStringLiteral("DELETE FROM T0210191 WHERE ComeAndGoCheckID IS NULL AND RecordID IN "
                                                      "(SELECT H.RecordID FROM T0210191 H WHERE ") +
                                           GoneOrDraft(selection.docEntries) + u')',
                                       {});
            // Counts write-offs, not the history rows deleted for them.
            undone = int(ids.size());
            return true;
        });
    });
    return undone;
}

} // namespace ComeGoUndo
