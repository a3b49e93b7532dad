/*
 * Moves the current stock period forward and back and keeps the stored openings in T0101057 in
 * step with it. Close and Reopen do their work inside InRun, which takes the period-end lock
 * before options and periods are read, so two runs cannot both act on the same state. Close builds
 * the next period's opening from the closing period's opening plus its movements, and Reopen
 * removes what that close stored. The InvPost flag they set is what InClosedPeriod reads, and
 * MovementDateOpen uses it to turn away documents dated in a closed period. The helpers in `parts`
 * supply options, neighbouring periods and openings.
 */
#include "server/routines/StockPeriodEnd.h"
#include "server/routines/StockPeriodEndParts.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/routines/RoutineSavepoint.h"

using platform::Decimal;
using platform::Variant;
using platform::sql::Statement;

namespace StockPeriodEnd {

namespace parts {

namespace {

// The period-end lock: the no-op UPDATE of the option row that the ledger
// runs (posting, period close, cost carry-forward) take first.
const char* const PeriodEndLock = "UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1";

// NULL counts as 0, the value that Close and Reopen read in invStart as stock periods not being in
// use.
int IntOf(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

// `where` is joined into the SQL as it is and must hold exactly one placeholder, which receives
// periodID. The first row found is returned, or nullopt when there is none.
std::optional<Period> PeriodWhere(platform::sql::Connection& connection, const QString& where, int periodID)
{
    Statement st = connection.Query(
        QStringLiteral("SELECT PeriodID, PostingFrom, PostingTo, InvPost, PeriodName FROM T0102000 WHERE ") + where,
        {Variant(periodID)});
    if (!st.Next())
        return std::nullopt;
    Period p;
    p.id = st.Value(0).ToInt();
    p.from = st.Value(1).ToDateTime().Date();
    p.to = st.Value(2).ToDateTime().Date();
    // Any value other than 0 means closed; NULL means open.
    p.invPost = !st.Value(3).IsEmpty() && st.Value(3).ToInt() != 0;
    p.name = TextOf(st.Value(4));
    return p;
}

} // namespace

// NULL becomes a default Decimal, so an empty column adds nothing to the sums in Opening.
Decimal DecimalOf(const Variant& v)
{
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v);
}

// Trimming also makes site and warehouse codes that differ just by outer blanks fall under one
// StockKey.
QString TextOf(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// Needs an open transaction around it to be of use, as the row lock taken by the UPDATE ends with
// the transaction.
void TakePeriodEndLock(platform::sql::Connection& connection)
{
    connection.Execute(QString::fromLatin1(PeriodEndLock));
}

int DuePeriodID(platform::sql::Connection& connection, const Options& options)
{
    // With stock periods in use the search starts at the earlier of the two current periods,
    // otherwise at the ledger's. For glNow 8 and invNow 7 it starts at 7 once invStart is set, and
    // at 8 while invStart is 0.
    const int start = options.invStart > 0 && options.invNow > 0 ? std::min(options.glNow, options.invNow) : options.glNow;
    Statement due = connection.Query(QStringLiteral("SELECT MIN(PeriodID) FROM T0102000 WHERE PeriodID >= ? AND InvPost = 0"),
                                     {Variant(start)});
    // MIN over no rows still returns one row holding NULL, hence the second test; 0 stands for no
    // open period.
    return due.Next() && !due.Value(0).IsEmpty() ? due.Value(0).ToInt() : 0;
}

Variant DateValue(const QDate& date)
{
    return Variant(platform::DateTime::FromDate(date));
}

// `work` must do its reads inside this call. A second run waits at the lock and then sees the
// period the first one has moved, so its checks refuse it. An exception from `work` leaves through
// both the savepoint and the transaction helper.
void InRun(platform::sql::Connection& connection, const QString& name, const std::function<void()>& work)
{
    const auto run = [&] {
        RoutineSavepoint::Run(connection, name, [&] {
            connection.Execute(QString::fromLatin1(PeriodEndLock));
            work();
            return true;
        });
    };
    // The commit inside the helper's guard: a held write that fails at the
    // commit rolls the run back instead of leaving its transaction open.
    connection.RunInTransaction(run);
}

Options ReadOptions(platform::sql::Connection& connection)
{
    Statement st = connection.Query(QStringLiteral(
        "SELECT GLStartPeriodID, GLNowPeriodID, InvStartPeriodID, InvNowPeriodID FROM T0100000 WHERE DefID = 1"));
    Options o;
    // Without an option row the defaults of Options are returned and no error is raised.
    if (st.Next()) {
        o.glStart = IntOf(st.Value(0));
        o.glNow = IntOf(st.Value(1));
        o.invStart = IntOf(st.Value(2));
        o.invNow = IntOf(st.Value(3));
    }
    return o;
}

std::optional<Period> ReadPeriod(platform::sql::Connection& connection, int periodID)
{
    return PeriodWhere(connection, QStringLiteral("PeriodID = ?"), periodID);
}

// Goes by the next higher id, so gaps are allowed: with periods 12 and 14, the one after 12 is 14.
// After the last period the subquery is NULL, nothing matches and the result is nullopt.
std::optional<Period> NextPeriod(platform::sql::Connection& connection, int periodID)
{
    return PeriodWhere(connection,
                       QStringLiteral("PeriodID = (SELECT MIN(N.PeriodID) FROM T0102000 N WHERE N.PeriodID > ?)"),
                       periodID);
}

std::optional<Period> PreviousPeriod(platform::sql::Connection& connection, int periodID)
{
    return PeriodWhere(connection,
                       QStringLiteral("PeriodID = (SELECT MAX(N.PeriodID) FROM T0102000 N WHERE N.PeriodID < ?)"),
                       periodID);
}

// Both dates must be valid and equal, so a date text that DateArgument could not read ends in a
// refusal.
bool SameDates(const Period& period, const QDate& from, const QDate& to)
{
    return from.isValid() && to.isValid() && period.from == from && period.to == to;
}

// StoreOpening leaves out all-zero rows, so a period whose opening is zero throughout looks as if
// none were stored; callers then fall back to the movements.
bool HasStoredOpening(platform::sql::Connection& connection, int periodID)
{
    Statement st = connection.Query(QStringLiteral("SELECT 1 FROM T0101057 WHERE PeriodID = ?"), {Variant(periodID)});
    return st.Next();
}

std::map<StockKey, Amounts> Opening(platform::sql::Connection& connection, const Period& period, int isMake)
{
    // A negative isMake takes all items; other values are compared with the item's flag, where
    // NULL counts as 0.
    const QString items = isMake < 0 ? QString()
                                     : QStringLiteral(
                                           " AND PartID IN (SELECT P.PartID FROM T0101010 P "
                                           "WHERE COALESCE(P.IsMake, 0) = %1)")
                                           .arg(isMake);
    std::map<StockKey, Amounts> rows;
    const auto read = [&](Statement st) {
        while (st.Next()) {
            // Adds instead of assigning, because several rows may share a key once their codes are
            // trimmed.
            Amounts& a = rows[{st.Value(0).ToInt(), TextOf(st.Value(1)), TextOf(st.Value(2))}];
            a.pack += DecimalOf(st.Value(3));
            a.qty += DecimalOf(st.Value(4));
            a.value += DecimalOf(st.Value(5));
        }
    };
    if (HasStoredOpening(connection, period.id)) {
        read(connection.Query(QStringLiteral("SELECT PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal "
                                             "FROM T0101057 WHERE PeriodID = ?") +
                                  items,
                              {Variant(period.id)}));
    } else {
        // The strict "<" leaves the first day's own movements out, as they belong to the period.
        // The item filter was written for a single table, so its outer PartID is qualified for the
        // join; a copy is changed because `items` is const.
        read(connection.Query(
            QStringLiteral("SELECT L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, ''), "
                           "SUM(COALESCE(L.InPackQty, 0) - COALESCE(L.OutPackQty, 0)), "
                           "SUM(COALESCE(L.InQty, 0) - COALESCE(L.OutQty, 0)), "
                           "SUM(COALESCE(L.InTotal, 0) - COALESCE(L.OutTotal, 0)) "
                           "FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
                           "WHERE H.DocDate < ? AND L.PartID IS NOT NULL") +
                QString(items).replace(QStringLiteral(" AND PartID"), QStringLiteral(" AND L.PartID")) +
                QStringLiteral(" GROUP BY L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, '')"),
            {DateValue(period.from)}));
    }
    // Sums of stored doubles (SQLite) carry the float's residue.
    for (auto& [key, a] : rows) {
        // For example, 0.1 + 0.2 summed as doubles gives 0.30000000000000004 and is brought back
        // to 0.3, so that later tests for zero work.
        a.pack = a.pack.Round(6);
        a.qty = a.qty.Round(6);
        a.value = a.value.Round(6);
    }
    return rows;
}

} // namespace parts

using namespace parts;

QString CostingRefusal()
{
    return QStringLiteral("显示会计期间不可进行存货核算。");
}

QString CloseRefusal()
{
    return QStringLiteral("显示会计期间不可进行库存月末结账。");
}

QString ReopenRefusal()
{
    return QStringLiteral("显示会计期间不可进行库存月末反结账。");
}

QString ClosedPeriodRefusal()
{
    return QStringLiteral("单据日期所在库存期间已结账。");
}

QDate DateArgument(const QString& text)
{
    // Trimmed before cutting, so leading blanks do not use up the ten characters. "2024-03-31
    // 00:00:00" gives 31 March 2024.
    return QDate::fromString(text.trimmed().left(10), Qt::ISODate);
}

namespace {

// The sums of a movement line per item, site and warehouse, rounded to the
// stored 6 decimals; the text of `column`'s sign: "" in, "-" out.
QString LineSum(const char* in, const char* out)
{
    // Receipt less issue, so an issue of 3 counts as -3. COALESCE is needed on each side, because
    // a single NULL would make the whole difference NULL.
    return QStringLiteral("COALESCE(L.%1, 0) - COALESCE(L.%2, 0)").arg(QLatin1String(in), QLatin1String(out));
}

// Stores `target`'s opening as the rows `source` selects (PeriodID, PartID,
// FTCode, WHCode, pack, qty, value), summed per key, no all-zero rows.
void StoreOpening(platform::sql::Connection& connection, int target, const QString& source,
                  const QList<Variant>& params)
{
    // The target id is written into the text, so `params` holds just the values of the source's
    // own placeholders. A key with quantity 0 but value 0.5 left is still stored; the value would
    // otherwise be lost to the next period.
    connection.Execute(
        QStringLiteral("INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
                       "SELECT %1, S.PartID, S.FTCode, S.WHCode, ROUND(SUM(S.Pack), 6), ROUND(SUM(S.Qty), 6), "
                       "ROUND(SUM(S.Amount), 6) FROM (%2) S GROUP BY S.PartID, S.FTCode, S.WHCode "
                       "HAVING ROUND(SUM(S.Pack), 6) <> 0 OR ROUND(SUM(S.Qty), 6) <> 0 OR ROUND(SUM(S.Amount), 6) <> 0")
            .arg(target)
            .arg(source),
        params);
}

// The movement lines of headers dated in [from, before) as rows of
// StoreOpening's source.
QString MovementRows(bool withFrom)
{
    // The upper bound's placeholder comes before the lower one's, so callers bind the later date
    // first.
    return QStringLiteral(
               "SELECT L.PartID AS PartID, COALESCE(L.FTCode, '') AS FTCode, COALESCE(L.WHCode, '') AS WHCode, "
               "%1 AS Pack, %2 AS Qty, %3 AS Amount "
               "FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
               "WHERE L.PartID IS NOT NULL AND H.DocDate < ?%4")
        .arg(LineSum("InPackQty", "OutPackQty"), LineSum("InQty", "OutQty"), LineSum("InTotal", "OutTotal"),
             withFrom ? QStringLiteral(" AND H.DocDate >= ?") : QString());
}

// Id and name are written together so that the displayed period matches the current one; an empty
// name is stored as an empty value.
void MoveCurrent(platform::sql::Connection& connection, const Period& to)
{
    connection.Execute(QStringLiteral("UPDATE T0100000 SET InvNowPeriodID = ?, KCPeriodName = ? WHERE DefID = 1"),
                       {Variant(to.id), to.name.isEmpty() ? Variant() : Variant(to.name)});
}

} // namespace

void Close(platform::sql::Connection& connection, int periodID, const QDate& from, const QDate& to)
{
    InRun(connection, QStringLiteral("tally_stock_close"), [&] {
        const Options options = ReadOptions(connection);
        const std::optional<Period> period = ReadPeriod(connection, periodID);
        // Covers a period that is not current, is unknown or is already closed, and dates that do
        // not match what the caller was shown.
        if (options.invStart == 0 || periodID != options.invNow || !period || period->invPost || !SameDates(*period, from, to))
            throw platform::DataError(CloseRefusal());
        // Checked before the first write, since the closing balance needs a period to be stored
        // under.
        const std::optional<Period> next = NextPeriod(connection, periodID);
        if (!next)
            throw platform::DataError(QStringLiteral("没有下一会计期间，不能进行库存月末结账。"));
        // Marked first: an approval dated in the period that holds the
        // period row's share lock is waited for, later ones then refuse.
        if (connection.Execute(QStringLiteral("UPDATE T0102000 SET InvPost = 1 WHERE PeriodID = ? AND InvPost = 0"),
                               {Variant(periodID)}) != 1)
            throw platform::DataError(CloseRefusal());
        const Variant first = DateValue(period->from);
        // The day after the last one serves as an exclusive upper bound, so a DocDate with a time
        // on the last day is still counted.
        const Variant after = DateValue(period->to.addDays(1));
        // The period's own opening must be stored before the next step, which reads it from
        // T0101057. Without it, everything moved before the period would be missing from the next
        // opening.
        if (!HasStoredOpening(connection, periodID))
            StoreOpening(connection, periodID, MovementRows(false), {first});
        // Rows left under the next period would otherwise stand beside the new ones and count
        // twice.
        connection.Execute(QStringLiteral("DELETE FROM T0101057 WHERE PeriodID = ?"), {Variant(next->id)});
        // UNION ALL matters here: two equal lines of 5 must add up to 10, while UNION would merge
        // them into one. An opening of 10 with 5 received and 3 issued is stored as 12.
        StoreOpening(connection, next->id,
                     QStringLiteral("SELECT PartID, FTCode, WHCode, InitPackQty AS Pack, InitQty AS Qty, "
                                    "InitTotal AS Amount FROM T0101057 WHERE PeriodID = ? UNION ALL ") +
                         MovementRows(true),
                     {Variant(periodID), after, first});
        MoveCurrent(connection, *next);
    });
}

void Reopen(platform::sql::Connection& connection, int periodID, const QDate& from, const QDate& to)
{
    InRun(connection, QStringLiteral("tally_stock_reopen"), [&] {
        const Options options = ReadOptions(connection);
        const std::optional<Period> period = ReadPeriod(connection, periodID);
        const std::optional<Period> next = NextPeriod(connection, periodID);
        // Requiring the next period to be the current one limits reopening to the latest closed
        // period, so no later opening is left resting on it.
        if (options.invStart == 0 || !period || !period->invPost || periodID < options.invStart || !next || next->id != options.invNow || !SameDates(*period, from, to))
            throw platform::DataError(ReopenRefusal());
        connection.Execute(QStringLiteral("DELETE FROM T0101057 WHERE PeriodID = ?"), {Variant(next->id)});
        // The period's own opening rows were stored by its close unless the
        // period before it is closed (whose close wrote them).
        const std::optional<Period> previous = PreviousPeriod(connection, periodID);
        // With February closed, reopening March keeps March's opening and drops April's. With
        // February open, March's rows go too and its next close builds them again.
        if (!previous || !previous->invPost)
            connection.Execute(QStringLiteral("DELETE FROM T0101057 WHERE PeriodID = ?"), {Variant(periodID)});
        connection.Execute(QStringLiteral("UPDATE T0102000 SET InvPost = 0 WHERE PeriodID = ?"), {Variant(periodID)});
        MoveCurrent(connection, *period);
    });
}

bool InClosedPeriod(platform::sql::Connection& connection, const QDate& date)
{
    // An invalid date lies in no period and so counts as not closed.
    if (!date.isValid())
        return false;
    // The clause is added for PostgreSQL alone, as SQLite does not know FOR SHARE.
    const bool rowLocks = connection.BackendKind() == platform::sql::Backend::PostgreSQL;
    Statement st = connection.Query(
        QStringLiteral("SELECT InvPost FROM T0102000 WHERE PostingFrom <= ? AND PostingTo >= ?") +
            (rowLocks ? QStringLiteral(" FOR SHARE") : QString()),
        {DateValue(date), DateValue(date)});
    // One closed period among those containing the date is enough; a date outside all periods
    // leaves this false.
    bool closed = false;
    while (st.Next())
        closed = closed || (!st.Value(0).IsEmpty() && st.Value(0).ToInt() != 0);
    return closed;
}

bool MovementDateOpen(platform::sql::Connection& connection, const QString& headerTable, int docEntry,
                      QString& errorText)
{
    QDate date;
    {
        // A table name cannot be bound as a parameter, so headerTable goes into the SQL as it is
        // and must be a name set by the program.
        Statement st = connection.Query(QStringLiteral("SELECT DocDate FROM %1 WHERE DocEntry = ?").arg(headerTable),
                                        {Variant(docEntry)});
        if (st.Next() && !st.Value(0).IsEmpty())
            date = st.Value(0).ToDateTime().Date();
    }
    // A missing header or an empty DocDate leaves `date` invalid, and the check then returns true.
    // On that path errorText is left untouched.
    if (!InClosedPeriod(connection, date))
        return true;
    errorText = ClosedPeriodRefusal();
    return false;
}

} // namespace StockPeriodEnd
