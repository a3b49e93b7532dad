// The close's batches, generated over the column lists of the posting
// batches (GLBalanceBatches): one text for the account table and the check-item
// table, the latter with its key compared as the posting compares it
// (a NULL text item as '', a NULL id as 0).

#include "ledger/GLCloseBatches.h"
#include "ledger/GLBalanceBatches.h"

#include <QStringList>

namespace GLCloseBatches {
namespace {

const char* const kSides[] = {"Qty", "", "FC"};
const QString kR = QStringLiteral("@PeriodID");

QString Round(const QString& e) { return QStringLiteral("ROUND(") + e + QStringLiteral(", 6)"); }

QStringList Movements() { return GLBalanceBatches::MovementColumns(); }

QStringList Items(bool items) { return items ? GLBalanceBatches::CheckItemColumns() : QStringList(); }

QString Table(bool items) { return items ? QStringLiteral("T0211008") : QStringLiteral("T0211007"); }

// "A.AcctID = B.AcctID AND …" over the key without PeriodID.
QString KeyMatch(bool items, const QString& a, const QString& b)
{
    QStringList parts{a + QStringLiteral(".AcctID = ") + b + QStringLiteral(".AcctID"),
                      a + QStringLiteral(".DataType = ") + b + QStringLiteral(".DataType"),
                      a + QStringLiteral(".CurrCode = ") + b + QStringLiteral(".CurrCode")};
    for (const QString& c : Items(items))
        parts << QStringLiteral("ISNULL(%1.%3, %4) = ISNULL(%2.%3, %4)").arg(a, b, c, GLBalanceBatches::BlankOf(c));
    return parts.join(QStringLiteral(" AND "));
}

QString AllZero()
{
    QStringList parts;
    for (const QString& c : GLBalanceBatches::AmountColumns())
        parts << QStringLiteral("ISNULL(%1, 0) = 0").arg(c);
    return parts.join(QStringLiteral(" AND "));
}

// Movement out of the rows of R: year sums less the movement (a 0 stored as
// NULL), closing := opening, movement NULL (every right-hand side reads the
// old row). Only the rows this changes are written: those with movement or
// a closing other than the opening; on the others it would store the same
// figures, and each written row costs the table's every index.
QString TakeOutMovement(bool items, const QString& extra)
{
    QStringList sets, changes;
    for (const QString& m : Movements()) {
        const QString year = Round(QStringLiteral("ISNULL(Year%1, 0) - ISNULL(%1, 0)").arg(m));
        sets << QStringLiteral("Year%1 = CASE WHEN %2 = 0 THEN NULL ELSE %2 END").arg(m, year);
        changes << QStringLiteral("ISNULL(%1, 0) <> 0").arg(m);
    }
    for (const char* s : kSides) {
        sets << QStringLiteral("Balance%1 = InitBalance%1").arg(QLatin1String(s));
        changes << QStringLiteral("ISNULL(Balance%1, 0) <> ISNULL(InitBalance%1, 0)").arg(QLatin1String(s));
    }
    for (const QString& m : Movements())
        sets << m + QStringLiteral(" = NULL");
    return QStringLiteral("UPDATE %1 SET %2\nWHERE PeriodID = %3 AND DataType = 0%4 AND (%5)\n")
        .arg(Table(items), sets.join(QStringLiteral(",\n    ")), kR, extra, changes.join(QStringLiteral(" OR ")));
}

// The start period's check-item rows from T0211018: one row per key (the
// openings of one key summed), opening signed by InitDC, the stored year
// sums, closing := opening.
QString RebuildFromOpenings()
{
    const QStringList items = GLBalanceBatches::CheckItemColumns();
    QStringList inner{QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    QStringList group{QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    QStringList outer{kR, QStringLiteral("G.AcctID"), QStringLiteral("0"), QStringLiteral("G.CurrCode")};
    for (const QString& c : items) {
        const QString e = QStringLiteral("ISNULL(%1, %2)").arg(c, GLBalanceBatches::BlankOf(c));
        inner << e + QStringLiteral(" AS ") + c;
        group << e;
        outer << QStringLiteral("CASE WHEN G.%1 = %2 THEN NULL ELSE G.%1 END").arg(c, GLBalanceBatches::BlankOf(c));
    }
    QStringList columns;
    for (const char* s : kSides) {
        const QString c = QStringLiteral("InitBalance") + QLatin1String(s);
        inner << Round(QStringLiteral("SUM(CASE WHEN InitDC = 'D' THEN ISNULL(%1, 0) ELSE -ISNULL(%1, 0) END)").arg(c)) +
                     QStringLiteral(" AS ") + c;
        columns << c;
    }
    for (const char* y : {"YearDebit", "YearCredit"})
        for (const char* s : kSides) {
            const QString c = QLatin1String(y) + QLatin1String(s);
            inner << Round(QStringLiteral("SUM(ISNULL(%1, 0))").arg(c)) + QStringLiteral(" AS ") + c;
            columns << c;
        }
    for (const QString& c : columns)
        outer << QStringLiteral("G.") + c;
    for (const char* s : kSides)
        outer << QStringLiteral("G.InitBalance") + QLatin1String(s);
    for (const char* s : kSides)
        columns << QStringLiteral("Balance") + QLatin1String(s);
    return QStringLiteral("DELETE FROM T0211008 WHERE PeriodID = %1 AND @GLStartPeriodID = %1\n"
                          "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, %2, %3)\n"
                          "SELECT %4\nFROM (SELECT %5 FROM T0211018 WHERE PeriodID = %1 AND ISNULL(DataType, 0) = 0 "
                          "AND @GLStartPeriodID = %1 GROUP BY %6) G\n")
        .arg(kR, items.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")), outer.join(QStringLiteral(", ")),
             inner.join(QStringLiteral(", ")), group.join(QStringLiteral(", ")));
}

QString Tidy(bool items)
{
    QStringList sets;
    QStringList any;
    for (const QString& c : GLBalanceBatches::AmountColumns()) {
        sets << QStringLiteral("%1 = CASE WHEN %1 = 0 THEN NULL ELSE %1 END").arg(c);
        any << c + QStringLiteral(" = 0");
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE PeriodID = %3 AND (%4)\nDELETE FROM %1 WHERE PeriodID = %3 AND %5\n")
        .arg(Table(items), sets.join(QStringLiteral(", ")), kR, any.join(QStringLiteral(" OR ")), AllZero());
}

// The closing rows of the period carried into the next one as its
// opening (and, within a year, its year sums), for the keys the next period
// does not hold yet. An empty next period (@NextHeld = 0) takes the rows
// straight; otherwise they are chosen into a session table first and
// inserted after: a NOT EXISTS over the table being filled would probe
// the rows the statement itself inserts (invisible to it, but still in the
// index): on PostgreSQL, planned as a nested loop over the period's index,
// the test grew with every row written (19 600 rows took 13 s).
QString CarryInto(bool items)
{
    const QString carry = QStringLiteral("#TGLCarry");
    QStringList target{QStringLiteral("PeriodID"), QStringLiteral("AcctID"), QStringLiteral("DataType"),
                       QStringLiteral("CurrCode")};
    target << Items(items);
    QStringList values{QStringLiteral("A.AcctID"), QStringLiteral("A.DataType"), QStringLiteral("A.CurrCode")};
    for (const QString& c : Items(items))
        values << QStringLiteral("A.") + c;
    QStringList yearColumns, balances, years, closings;
    for (const char* y : {"YearDebit", "YearCredit"})
        for (const char* s : kSides) {
            const QString c = QLatin1String(y) + QLatin1String(s);
            values << QStringLiteral("CASE WHEN @SameYear = 1 THEN A.%1 ELSE NULL END AS %1").arg(c);
            yearColumns << c;
            years << QStringLiteral("ISNULL(A.%1, 0) <> 0").arg(c);
        }
    for (const char* s : kSides) {
        values << QStringLiteral("A.Balance") + QLatin1String(s);
        balances << QStringLiteral("Balance") + QLatin1String(s);
        closings << QStringLiteral("ISNULL(A.Balance%1, 0) <> 0").arg(QLatin1String(s));
    }
    // The next period's amounts: the closing as opening, no movement, the
    // year sums and the closing.
    QStringList inserted{kR + QStringLiteral(" + 1")};
    inserted << target.mid(1) << balances;
    for (int i = 0; i < 6; ++i)
        inserted << QStringLiteral("NULL");
    inserted << yearColumns << balances;
    // The same values read from the period's rows.
    QStringList direct{inserted.first()};
    for (qsizetype i = 1; i < inserted.size(); ++i)
        direct << (inserted[i] == u"NULL" ? inserted[i]
                   : yearColumns.contains(inserted[i])
                       ? QStringLiteral("CASE WHEN @SameYear = 1 THEN A.%1 ELSE NULL END").arg(inserted[i])
                       : QStringLiteral("A.") + inserted[i]);
    target << GLBalanceBatches::AmountColumns();
    const QString chosen = QStringLiteral("A.PeriodID = %1 AND A.DataType = 0 AND @NextPeriod = %1 + 1 AND (%2 OR (@SameYear = 1 AND (%3)))")
                               .arg(kR, closings.join(QStringLiteral(" OR ")), years.join(QStringLiteral(" OR ")));
    return QStringLiteral("SELECT @NextHeld = COUNT(*) FROM %2 WHERE PeriodID = %4 + 1 AND DataType = 0\n"
                          "INSERT INTO %2 (%7)\nSELECT %9\nFROM %2 A WHERE @NextHeld = 0 AND %6\n"
                          "IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1\n"
                          "SELECT %3\nINTO %1\nFROM %2 A WHERE @NextHeld > 0 AND %6\n"
                          "  AND NOT EXISTS (SELECT 1 FROM %2 B WHERE B.PeriodID = %4 + 1 AND %5)\n"
                          "INSERT INTO %2 (%7)\nSELECT %8 FROM %1\n"
                          "DROP TABLE %1\n")
        .arg(carry, Table(items), values.join(QStringLiteral(", ")), kR,
             KeyMatch(items, QStringLiteral("B"), QStringLiteral("A")), chosen,
             target.join(QStringLiteral(", ")), inserted.join(QStringLiteral(", ")), direct.join(QStringLiteral(", ")));
}

} // namespace

QString Header()
{
    return QStringLiteral("-- rights: 2055\n-- writes: T0100000, T0102000, T0211007, T0211008, T0210100, T0210120\n");
}

QString PeriodReset()
{
    QString s = Header() + GLBalanceBatches::LockStatement() +
                QStringLiteral("DECLARE @GLStartPeriodID int\n"
                               "SELECT @GLStartPeriodID = ISNULL(GLStartPeriodID, 0) FROM T0100000 WHERE DefID = 1\n");
    s += TakeOutMovement(false, QString());
    s += TakeOutMovement(true, QStringLiteral(" AND @GLStartPeriodID <> ") + kR);
    s += RebuildFromOpenings();
    for (const bool items : {false, true})
        s += QStringLiteral("DELETE FROM %1 WHERE PeriodID > %2\n").arg(Table(items), kR);
    s += QStringLiteral(
             "UPDATE T0210100 SET DueTag = 0, DocStatus = 'AC', StatusDesc = '正文', PurseBearer = NULL "
             "WHERE DueTag = 1 AND PeriodID >= %1 AND ISNULL(ApproveTag, 0) = 1\n"
             "UPDATE T0210100 SET DueTag = 0, DocStatus = 'CG', StatusDesc = CASE WHEN ISNULL(AutoTag, '') = 'Y' THEN "
             "'系统产生' ELSE '草稿' END, PurseBearer = NULL WHERE DueTag = 1 AND PeriodID >= %1 "
             "AND ISNULL(ApproveTag, 0) <> 1\n")
             .arg(kR);
    s += CarryMarksReset();
    s += Tidy(false) + Tidy(true);
    return s;
}

QString CarryMarksReset()
{
    // The column bare, so the index serves the test: periods are positive,
    // so a line without a period (no carry-forward line) is never among them.
    return QStringLiteral("UPDATE T0210120 SET CarryForward = 0, CarryForwardPeriod = NULL WHERE CarryForwardPeriod >= %1\n")
        .arg(kR);
}

QString Carry()
{
    return Header() +
           QStringLiteral("DECLARE @NextPeriod int, @SameYear int, @NextHeld int\n"
                          "SELECT @NextPeriod = PeriodID FROM T0102000 WHERE PeriodID = %1 + 1\n"
                          "SELECT @SameYear = 1 FROM T0102000 A INNER JOIN T0102000 B ON B.PeriodID = A.PeriodID + 1 "
                          "AND B.[Year] = A.[Year] WHERE A.PeriodID = %1\n")
               .arg(kR) +
           CarryInto(false) + CarryInto(true);
}

} // namespace GLCloseBatches
