// The balance batches: one generator for the account table and the
// check-item table. Check-item keys are compared with a NULL text as '' and
// a NULL id as 0: the working tables hold the keys in that form (no NULL in
// a key column), the balance table is matched through ISNULL and gets NULL
// back for '' and 0 when a row is inserted.

#include "ledger/GLBalanceBatches.h"
#include "ledger/GLBatchText.h"

#include <QStringList>

namespace GLBalanceBatches {
namespace {

const char* const kTextItems[] = {"Project", "POCode", "OGCode", "SOCode", "FTCode", "WHCode"};
// The nineteen check-item columns in table order.
const char* const kItems[] = {"Project", "SupplierID", "CustomerID", "DeptID",  "EmpID",   "PartID",  "POCode",
                              "OGCode",  "SOCode",     "FTCode",     "WHCode",  "DefRef1", "DefRef2", "DefRef3",
                              "DefRef4", "DefRef5",    "DefRef6",    "DefRef7", "DefRef8"};
const char* const kSides[] = {"Qty", "", "FC"};
const char* const kMoves[] = {"Debit", "Credit"};

// SQLite sums doubles: every computed amount is rounded to the columns' 6
// places before it is stored, so both backends store the same figures.
QString Round(const QString& e) { return QStringLiteral("ROUND(") + e + QStringLiteral(", 6)"); }

bool IsText(const char* column)
{
    for (const char* t : kTextItems)
        if (qstrcmp(t, column) == 0)
            return true;
    return false;
}

QString Blank(const char* column) { return IsText(column) ? QStringLiteral("''") : QStringLiteral("0"); }

// The eighteen amount columns in table order.
QStringList Amounts()
{
    QStringList out;
    for (const char* group : {"InitBalance", "Debit", "Credit", "YearDebit", "YearCredit", "Balance"})
        for (const char* s : kSides)
            out << QLatin1String(group) + QLatin1String(s);
    return out;
}

struct Kind {
    bool items;
    QString table, sum, work;
};

const Kind kAccount{false, QStringLiteral("T0211007"), QStringLiteral("#T_VSum"), QStringLiteral("#TGLTempPost")};
const Kind kItem{true, QStringLiteral("T0211008"), QStringLiteral("#T_VItemSum"), QStringLiteral("#TGLTempItemPost")};

QStringList ItemColumns(const Kind& k)
{
    QStringList out;
    if (k.items)
        for (const char* c : kItems)
            out << QLatin1String(c);
    return out;
}

// "A.AcctID = B.AcctID AND …" over the key (without PeriodID); the
// balance table side (tableAlias) goes through ISNULL.
QString KeyMatch(const Kind& k, const QString& a, const QString& b, bool aIsTable = false)
{
    QStringList parts{a + QStringLiteral(".AcctID = ") + b + QStringLiteral(".AcctID"),
                      a + QStringLiteral(".CurrCode = ") + b + QStringLiteral(".CurrCode")};
    for (const char* c : kItems) {
        if (!k.items)
            break;
        const QString col = QLatin1String(c);
        const QString left = aIsTable ? QStringLiteral("ISNULL(%1.%2, %3)").arg(a, col, Blank(c)) : a + u'.' + col;
        parts << left + QStringLiteral(" = ") + b + u'.' + col;
    }
    return parts.join(QStringLiteral(" AND "));
}

QString Key(const Kind& k) { return (QStringList{QStringLiteral("AcctID"), QStringLiteral("CurrCode")} + ItemColumns(k)).join(QStringLiteral(", ")); }

QString Variables()
{
    return QStringLiteral("DECLARE @GLStartPeriodID int, @GLNowPeriodID int, @PeriodNo int\n"
                          "SELECT @GLStartPeriodID = ISNULL(GLStartPeriodID, 0), @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) "
                          "FROM T0100000 WHERE DefID = 1\n"
                          "SELECT @PeriodNo = [No] FROM T0102000 WHERE PeriodID = @GLNowPeriodID\n");
}

// Every text declares all four tables a posting or unposting writes (only
// the opening comment lines of a batch count, and texts are joined), under
// the journal (2101, 2171), the posting run (2051) and the close (2055).
QString Header()
{
    return QStringLiteral("-- rights: 2101, 2171, 2051, 2055\n-- writes: T0100000, T0211007, T0211008, T0210100\n");
}

// The account-set lock: held by the transaction from here to its end.
QString Lock() { return LockStatement(); }


QString Drop(const QString& t)
{
    return QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1\n").arg(t);
}

// The columns of a working table's key index: PeriodID, AcctID and, for
// the check-item tables, the id items before the texts (CurrCode and the
// text items last): the index's comparisons mostly end on an integer, a
// text compared under the collation costs far more (PostgreSQL maintains
// the index on every row the roll updates).
QString IndexedKey(bool items)
{
    QStringList ids{QStringLiteral("PeriodID"), QStringLiteral("AcctID")};
    QStringList texts{QStringLiteral("CurrCode")};
    for (const char* c : kItems)
        if (items)
            (IsText(c) ? texts : ids) << QLatin1String(c);
    return (ids + texts).join(QStringLiteral(", "));
}

// The roll finds its rows by period and key: without this index every
// carry, new-key and join statement of a period scans the table. The
// check-item tables are indexed on the whole key (their items are NOT NULL
// there): one account may carry thousands of suppliers or customers, and a
// probe by period, account and currency alone compares every row of the
// account with every other, which grows with the square of the rows.
QString KeyIndex(const QString& t)
{
    return QStringLiteral("CREATE INDEX IX_%1 ON %2 (%3)\n").arg(t.mid(1), t, IndexedKey(t == kItem.work || t == kItem.sum));
}

// The chosen vouchers: posted (1) or not (0), of the period range; keyed,
// so that the movement and the marking join to it by index.
QString ResultSet(int dueTag, const QString& periods)
{
    return Drop(QStringLiteral("#GLPostResultForDoc")) +
           QStringLiteral("CREATE TABLE #GLPostResultForDoc (DocEntry int NOT NULL PRIMARY KEY)\n"
                          "INSERT INTO #GLPostResultForDoc (DocEntry) SELECT T0210100.DocEntry FROM T0210100 "
                          "WHERE T0210100.DueTag = %1 AND ISNULL(T0210100.DocStatus, '') <> 'CA' AND %2@DateWhere\n")
               .arg(dueTag)
               .arg(periods);
}

QString ItemType(const char* column) { return IsText(column) ? QStringLiteral("nvarchar(30)") : QStringLiteral("int"); }

QString KeyColumnsDdl(const Kind& k)
{
    QString ddl = QStringLiteral("PeriodID int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL");
    for (const char* c : kItems) {
        if (!k.items)
            break;
        ddl += QStringLiteral(", %1 %2 NOT NULL").arg(QLatin1String(c), ItemType(c));
    }
    return ddl;
}

const QString kLineSum = QStringLiteral("#T_VLineSum");

// The vouchers of #GLPostResultForDoc summed once per period, account,
// currency and the raw check-item columns (NULL kept): one pass over the
// lines that both movements read. A plain GROUP BY on columns the planner
// estimates from their statistics, NULLs compared cheaply; grouping the
// lines over the nineteen ISNULL expressions directly cost three to four
// times as much on PostgreSQL (an expression sort over every line).
QString LineSums()
{
    QStringList key{QStringLiteral("T0210100.PeriodID"), QStringLiteral("T0210120.ItAcctID"),
                    QStringLiteral("T0210120.ItCur")};
    QString ddl = QStringLiteral("PeriodID int NULL, ItAcctID int NULL, ItCur nvarchar(8) NULL");
    for (const char* c : kItems) {
        key << QStringLiteral("T0210120.") + QLatin1String(c);
        ddl += QStringLiteral(", %1 %2 NULL").arg(QLatin1String(c), ItemType(c));
    }
    QStringList sums;
    for (const char* m : kMoves) {
        const QString side = QLatin1String(m);
        sums << QStringLiteral("SUM(CASE WHEN ISNULL(T0210120.It%1, 0) <> 0 THEN ISNULL(T0210120.Qty, 0) ELSE 0 END)").arg(side)
             << QStringLiteral("SUM(ISNULL(T0210120.It%1, 0))").arg(side)
             << QStringLiteral("SUM(ISNULL(T0210120.It%1FC, 0))").arg(side);
    }
    const QStringList cols = MovementColumns();
    for (const QString& c : cols)
        ddl += QStringLiteral(", ") + c + QStringLiteral(" numeric(19,6) NULL");
    QStringList names{QStringLiteral("PeriodID"), QStringLiteral("ItAcctID"), QStringLiteral("ItCur")};
    names << ItemColumns(kItem) << cols;
    const QString group = key.join(QStringLiteral(", "));
    return Drop(kLineSum) + QStringLiteral("CREATE TABLE %1 (%2)\n").arg(kLineSum, ddl) +
           QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3, %4\n"
                          "FROM T0210120 INNER JOIN T0210100 ON T0210100.DocEntry = T0210120.DocEntry\n"
                          "WHERE T0210120.DocEntry IN (SELECT DocEntry FROM #GLPostResultForDoc)\nGROUP BY %3\n")
               .arg(kLineSum, names.join(QStringLiteral(", ")), group, sums.join(QStringLiteral(", ")));
}

// The movement per period and key from #T_VLineSum: the account table's
// (which first fills #T_VLineSum) per account and currency; the check-item
// table's (which drops it after) only from the sums that carry an item,
// merged on the items with NULL as blank (a NULL and a stored blank are one
// key).
QString Movement(const Kind& k)
{
    const QStringList cols = MovementColumns();
    QString ddl = KeyColumnsDdl(k);
    for (const QString& c : cols)
        ddl += QStringLiteral(", ") + c + QStringLiteral(" numeric(19,6) NULL");
    QStringList key{QStringLiteral("G.PeriodID"), QStringLiteral("G.ItAcctID"), QStringLiteral("G.ItCur")};
    // NULL <> blank is not true, so the raw columns need no ISNULL here.
    QStringList carries;
    for (const char* c : kItems) {
        if (!k.items)
            break;
        const QString col = QLatin1String(c);
        key << QStringLiteral("ISNULL(G.%1, %2)").arg(col, Blank(c));
        carries << QStringLiteral("G.%1 <> %2").arg(col, Blank(c));
    }
    QStringList sums;
    for (const QString& c : cols)
        sums << Round(QStringLiteral("SUM(G.") + c + u')');
    const QString group = key.join(QStringLiteral(", "));
    return (k.items ? QString() : LineSums()) + Drop(k.sum) + QStringLiteral("CREATE TABLE %1 (%2)\n").arg(k.sum, ddl) +
           QStringLiteral("INSERT INTO %1 (PeriodID, %2, %3)\nSELECT %4, %5 FROM %6 G%7\nGROUP BY %4\n")
               .arg(k.sum, Key(k), cols.join(QStringLiteral(", ")), group, sums.join(QStringLiteral(", ")), kLineSum,
                    carries.isEmpty() ? QString() : QStringLiteral(" WHERE ") + carries.join(QStringLiteral(" OR "))) +
           KeyIndex(k.sum) + (k.items ? Drop(kLineSum) : QString());
}

// "EXISTS (a row of source in period with W's key)" for the roll.
QString Exists(const Kind& k, const QString& source, const QString& period)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 B WHERE B.PeriodID = %2 AND %3)")
        .arg(source, period, KeyMatch(k, QStringLiteral("W"), QStringLiteral("B")));
}

QString AllColumns(const Kind& k)
{
    return QStringLiteral("PeriodID, ") + Key(k) + QStringLiteral(", ") + Amounts().join(QStringLiteral(", "));
}

// Working copy of the table's rows from the period before the current one
// to @EndPeriod into `into` (the kind's working table by default), indexed
// by its key; the statements after the drop behind `guard` ("" or "IF … ").
QString WorkingCopy(const Kind& k, const QString& into = QString(), const QString& guard = QString())
{
    const QString work = into.isEmpty() ? k.work : into;
    const QStringList amounts = Amounts();
    QString ddl = KeyColumnsDdl(k);
    for (const QString& c : amounts)
        ddl += QStringLiteral(", ") + c + QStringLiteral(" numeric(19,6) NULL");
    QStringList copy{QStringLiteral("PeriodID"), QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    for (const char* c : kItems)
        if (k.items)
            copy << QStringLiteral("ISNULL(%1, %2)").arg(QLatin1String(c), Blank(c));
    copy << amounts;
    return Drop(work) + guard + QStringLiteral("CREATE TABLE %1 (%2)\n").arg(work, ddl) + guard +
           QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %4 WHERE DataType = 0 AND PeriodID >= @GLNowPeriodID - 1 AND "
                          "PeriodID <= @EndPeriod\n")
               .arg(work, AllColumns(k), copy.join(QStringLiteral(", ")), k.table) +
           guard + KeyIndex(work);
}

// The roll of one period of the working table from the period before it
// and the movement: `now` is the period id (a variable), `no` its number
// within the fiscal year; every statement is put behind `guard` ("" or
// "IF … "), so a step whose period is NULL does nothing.
QString RollPeriod(const Kind& k, const QString& now, const QString& no, const QString& guard)
{
    const QStringList amounts = Amounts();
    const QString prev = now + QStringLiteral(" - 1");
    const QString all = AllColumns(k);
    // Carry: a key of the preceding period without a row in this one.
    QStringList carry{now};
    for (const QString& c : QStringList{QStringLiteral("AcctID"), QStringLiteral("CurrCode")} + ItemColumns(k))
        carry << QStringLiteral("W.") + c;
    for (const char* group : {"Balance", "", "", "YearDebit", "YearCredit", "Balance"})
        for (const char* side : kSides)
            carry << (*group ? QStringLiteral("W.") + QLatin1String(group) + QLatin1String(side) : QStringLiteral("NULL"));
    QString s = guard + QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %1 W WHERE W.PeriodID = %4 AND NOT %5\n")
                            .arg(k.work, all, carry.join(QStringLiteral(", ")), prev, Exists(k, k.work, now));
    // New keys of the movement.
    QStringList fresh{now};
    for (const QString& c : QStringList{QStringLiteral("AcctID"), QStringLiteral("CurrCode")} + ItemColumns(k))
        fresh << QStringLiteral("W.") + c;
    for (int i = 0; i < amounts.size(); ++i)
        fresh << QStringLiteral("NULL");
    s += guard + QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %4 W WHERE W.PeriodID = %5 AND NOT %6\n")
                     .arg(k.work, all, fresh.join(QStringLiteral(", ")), k.sum, now, Exists(k, k.work, now));
    // Opening and year sums from the preceding period (joined on the key:
    // one pass, not one look-up per row and column).
    QStringList sets;
    for (const char* side : kSides) {
        const QString sd = QLatin1String(side);
        sets << QStringLiteral("InitBalance%1 = B.Balance%1").arg(sd);
        for (const char* m : kMoves) {
            const QString move = QLatin1String(m) + sd;
            sets << QStringLiteral("Year%1 = CASE WHEN %2 = 1 THEN W.%1 ELSE ROUND(ISNULL(B.Year%1, 0) + ISNULL(W.%1, 0), 6) END")
                        .arg(move, no);
        }
    }
    s += guard + QStringLiteral("UPDATE W SET %2\nFROM %1 W INNER JOIN %1 B ON B.PeriodID = %3 AND %4 WHERE W.PeriodID = %5\n")
                     .arg(k.work, sets.join(QStringLiteral(",\n    ")), prev,
                          KeyMatch(k, QStringLiteral("W"), QStringLiteral("B")), now);
    // Movement of this run.
    sets.clear();
    for (const char* m : kMoves)
        for (const char* side : kSides) {
            const QString move = QLatin1String(m) + QLatin1String(side);
            sets << QStringLiteral("%1 = ROUND(ISNULL(W.%1, 0) + ISNULL(S.%1, 0), 6)").arg(move)
                 << QStringLiteral("Year%1 = ROUND(ISNULL(W.Year%1, 0) + ISNULL(S.%1, 0), 6)").arg(move);
        }
    s += guard + QStringLiteral("UPDATE W SET %2\nFROM %1 W INNER JOIN %3 S ON S.PeriodID = %4 AND %5 WHERE W.PeriodID = %4\n")
                     .arg(k.work, sets.join(QStringLiteral(",\n    ")), k.sum, now,
                          KeyMatch(k, QStringLiteral("W"), QStringLiteral("S")));
    // Closing.
    sets.clear();
    for (const char* side : kSides)
        sets << QStringLiteral("Balance%1 = ROUND(ISNULL(InitBalance%1, 0) + ISNULL(Debit%1, 0) - ISNULL(Credit%1, 0), 6)")
                    .arg(QLatin1String(side));
    s += guard + QStringLiteral("UPDATE %1 SET %2 WHERE PeriodID = %3\n").arg(k.work, sets.join(QStringLiteral(", ")), now);
    return s;
}

// The movement is used up; the rows of the preceding period go.
QString RollEnd(const Kind& k)
{
    return Drop(k.sum) + QStringLiteral("DELETE FROM %1 WHERE PeriodID = @GLNowPeriodID - 1\n").arg(k.work);
}

// The posting's roll: the current period only.
QString Roll(const Kind& k)
{
    return WorkingCopy(k) + RollPeriod(k, QStringLiteral("@GLNowPeriodID"), QStringLiteral("@PeriodNo"), QString()) +
           RollEnd(k);
}

QString AllZero(const QString& alias)
{
    QStringList parts;
    for (const QString& c : Amounts())
        parts << QStringLiteral("ISNULL(%1%2, 0) = 0").arg(alias, c);
    return parts.join(QStringLiteral(" AND "));
}

const QString kItemStored = QStringLiteral("#TGLItemStored");

// The keys of the check-item table's rows of the current period to
// @EndPeriod in the working table's form (items NOT NULL), indexed on the
// whole key: the write-back's test for a stored row probes this table, as
// the balance table's own index serves only period, account and currency
// (its items may be NULL) and one account may hold thousands of rows.
QString StoredItemKeys(const QString& range)
{
    QStringList copy{QStringLiteral("PeriodID"), QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    for (const char* c : kItems)
        copy << QStringLiteral("ISNULL(%1, %2)").arg(QLatin1String(c), Blank(c));
    return Drop(kItemStored) + QStringLiteral("CREATE TABLE %1 (%2)\n").arg(kItemStored, KeyColumnsDdl(kItem)) +
           QStringLiteral("INSERT INTO %1 (PeriodID, %2)\nSELECT %3 FROM T0211008 WHERE DataType = 0 AND %4\n")
               .arg(kItemStored, Key(kItem), copy.join(QStringLiteral(", ")), range) +
           QStringLiteral("CREATE INDEX IX_TGLItemStored ON %1 (%2)\n").arg(kItemStored, IndexedKey(true));
}

// The working rows of the current period to @EndPeriod written into the
// table: the new keys inserted, the stored rows overwritten (driven from
// the stored rows, each finding its working row by the whole key), the
// all-zero rows deleted.
QString WriteBack(const Kind& k)
{
    const QStringList amounts = Amounts();
    const QString range = QStringLiteral("PeriodID >= @GLNowPeriodID AND PeriodID <= @EndPeriod");
    QStringList values{QStringLiteral("W.PeriodID"), QStringLiteral("W.AcctID"), QStringLiteral("0"),
                       QStringLiteral("W.CurrCode")};
    for (const char* c : kItems)
        if (k.items)
            values << QStringLiteral("CASE WHEN W.%1 = %2 THEN NULL ELSE W.%1 END").arg(QLatin1String(c), Blank(c));
    // 0 is stored as NULL here already, so IsNull after finds nothing to
    // write in these rows (each write of a row maintains every index of the
    // table on PostgreSQL).
    const auto stored = [](const QString& c) { return QStringLiteral("CASE WHEN W.%1 = 0 THEN NULL ELSE W.%1 END").arg(c); };
    for (const QString& c : amounts)
        values << stored(c);
    const QString match = QStringLiteral("W.PeriodID = T.PeriodID AND T.DataType = 0 AND ") +
                          KeyMatch(k, QStringLiteral("T"), QStringLiteral("W"), true);
    // The account table's key is its unique index; the check-item table's
    // stored keys are probed in their indexed copy.
    const QString found = k.items ? QStringLiteral("SELECT 1 FROM %1 T WHERE W.PeriodID = T.PeriodID AND %2")
                                        .arg(kItemStored, KeyMatch(k, QStringLiteral("T"), QStringLiteral("W")))
                                  : QStringLiteral("SELECT 1 FROM %1 T WHERE %2").arg(k.table, match);
    QString s = k.items ? StoredItemKeys(range) : QString();
    s += QStringLiteral("INSERT INTO %1 (PeriodID, AcctID, DataType, CurrCode, %2)\nSELECT %3 FROM %4 W "
                        "WHERE W.%5 AND NOT (%6) AND NOT EXISTS (%7)\n")
             .arg(k.table,
                  (ItemColumns(k) + amounts).join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                  k.work, range, AllZero(QStringLiteral("W.")), found);
    if (k.items)
        s += Drop(kItemStored);
    // Only the rows whose stored values change are written: a posting of a
    // few keys in a period of many rows writes those keys' rows.
    QStringList sets, same;
    for (const QString& c : amounts) {
        sets << QStringLiteral("%1 = %2").arg(c, stored(c));
        same << QStringLiteral("((T.%1 IS NULL AND ISNULL(W.%1, 0) = 0) OR (T.%1 = W.%1 AND W.%1 <> 0))").arg(c);
    }
    s += QStringLiteral("UPDATE T SET %2\nFROM %1 T INNER JOIN %3 W ON %4 WHERE T.DataType = 0 AND T.PeriodID >= @GLNowPeriodID "
                        "AND T.PeriodID <= @EndPeriod AND NOT (%5)\n")
             .arg(k.table, sets.join(QStringLiteral(",\n    ")), k.work, match, same.join(QStringLiteral("\n    AND ")));
    s += QStringLiteral("DELETE FROM %1 WHERE DataType = 0 AND %2 AND %3\n").arg(k.table, range, AllZero(QString()));
    return s;
}

// Unposting: the movement subtracted from the rows of its period.
QString Subtract(const Kind& k)
{
    const QString match = QStringLiteral("S.PeriodID = T.PeriodID AND ") +
                          KeyMatch(k, QStringLiteral("T"), QStringLiteral("S"), true);
    QStringList sets;
    for (const char* m : kMoves)
        for (const char* side : kSides) {
            const QString move = QLatin1String(m) + QLatin1String(side);
            const QString sum = QStringLiteral("ISNULL((SELECT S.%1 FROM %2 S WHERE %3), 0)").arg(move, k.sum, match);
            sets << QStringLiteral("%1 = ROUND(ISNULL(T.%1, 0) - %2, 6)").arg(move, sum)
                 << QStringLiteral("Year%1 = ROUND(ISNULL(T.Year%1, 0) - %2, 6)").arg(move, sum);
        }
    for (const char* side : kSides) {
        const QString sd = QLatin1String(side);
        sets << QStringLiteral("Balance%1 = ROUND(ISNULL(T.Balance%1, 0) - ISNULL((SELECT S.Debit%1 FROM %2 S WHERE %3), 0) + "
                               "ISNULL((SELECT S.Credit%1 FROM %2 S WHERE %3), 0), 6)")
                    .arg(sd, k.sum, match);
    }
    QStringList moves;
    for (const char* m : kMoves)
        for (const char* side : kSides)
            moves << QStringLiteral("ISNULL(%1%2, 0) = 0").arg(QLatin1String(m), QLatin1String(side));
    // The movement's periods are those of the chosen vouchers.
    return QStringLiteral("UPDATE T SET %2\nFROM %1 T WHERE T.DataType = 0 AND T.PeriodID >= @BeginPeriod AND T.PeriodID <= "
                          "@EndPeriod AND EXISTS (SELECT 1 FROM %3 S WHERE %4)\n")
               .arg(k.table, sets.join(QStringLiteral(",\n    ")), k.sum, match) +
           QStringLiteral("DELETE FROM %1 WHERE DataType = 0 AND PeriodID > @GLNowPeriodID AND %2\n")
               .arg(k.table, moves.join(QStringLiteral(" AND "))) +
           QStringLiteral("DELETE FROM %1 WHERE DataType = 0 AND PeriodID >= @BeginPeriod AND %2\n")
               .arg(k.table, AllZero(QString())) +
           Drop(k.sum);
}

const QString kPostPeriods = QStringLiteral("T0210100.PeriodID = @GLNowPeriodID");
const QString kUnpostPeriods =
    QStringLiteral("T0210100.PeriodID >= @BeginPeriod AND T0210100.PeriodID <= @EndPeriod");

} // namespace

QString ClearTable()
{
    QString s;
    for (const char* t : {"#T_VLineSum", "#T_VSum", "#TGLTempPost", "#T_VItemSum", "#TGLTempItemPost", "#TGLItemStored",
                          "#GLPostResultForDoc"})
        s += Drop(QLatin1String(t));
    return s;
}

QString Due()
{
    return Header() + Lock() + Variables() + ResultSet(0, kPostPeriods) +
           Movement(kAccount) + Roll(kAccount) + WriteBack(kAccount);
}

// The first period whose rows the batch wrote, for IsNull after it.
QString WrittenFrom(const QString& period)
{
    return QStringLiteral("DECLARE @WrittenFrom int\nSELECT @WrittenFrom = %1\n").arg(period);
}

QString ItemDue()
{
    // The chosen vouchers are all of the current period (kPostPeriods): the
    // marking reads that period's headers through the period index, not all
    // of them.
    return Header() + Variables() + WrittenFrom(QStringLiteral("@GLNowPeriodID")) + Movement(kItem) + Roll(kItem) +
           WriteBack(kItem) +
           QStringLiteral("UPDATE T0210100 SET PurseBearer = @PurseBearer, DueTag = 1, DocStatus = 'CL', StatusDesc = "
                          "'已登帐' WHERE PeriodID >= @GLNowPeriodID AND PeriodID <= @GLNowPeriodID AND DocEntry IN (SELECT DocEntry FROM "
                          "#GLPostResultForDoc)\n");
}

QString WorkingDue()
{
    return Variables() + ResultSet(0, kPostPeriods) + Movement(kAccount) + Roll(kAccount);
}

QString WorkingRollPeriods(int steps, bool collapse, bool keyIndex)
{
    // The step-by-step roll of a period (RollPeriod) in closed form, for all
    // periods at once. A key (account, currency) has a row in every period
    // from the first where it has a stored row or a movement (or from the
    // current period when it has a row in the one before) to the end. In
    // that run of rows, per value:
    //  - movement D, C: the stored value plus the movement of the period
    //    (the stored value, NULL kept, when the period has no movement);
    //  - closing: the opening of the run (the closing of the period before
    //    the current one, else the first row's stored opening) plus the
    //    running sum of D − C; the opening of a later row is the closing of
    //    the row before;
    //  - year values: a part starts at the first row and at each first
    //    period of a year; its first row's value is the period's movement at
    //    a year start, on the first row of a key that had a row before the
    //    current period that row's year value plus the movement, on a new
    //    key's first row its stored year value plus the period's movement;
    //    later rows add their movement (NULL as 0).
    // Exact on PostgreSQL; on SQLite each value is rounded to 6 places once
    // instead of at every step. The periods of T0102000 are consecutive.
    static const QString base = QStringLiteral("#TGLRollBase");
    static const QString keys = QStringLiteral("#TGLRollKey");
    const QStringList amounts = Amounts();
    const QStringList moves = MovementColumns();
    QStringList sides;
    for (const char* side : kSides)
        sides << QLatin1String(side);
    // Keys: number, first period with a row or a movement, the first period
    // of its run, and the closing and year values of the period before the
    // current one (NULL when it has no row there).
    QString keyDdl = QStringLiteral("KeyNo int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL, "
                                    "FirstPeriod int NOT NULL, StartPeriod int NOT NULL");
    QStringList keyCols{QStringLiteral("KeyNo"), QStringLiteral("AcctID"), QStringLiteral("CurrCode"),
                        QStringLiteral("FirstPeriod"), QStringLiteral("StartPeriod")};
    QStringList keyVals{QStringLiteral("ROW_NUMBER() OVER (ORDER BY K.AcctID, K.CurrCode)"), QStringLiteral("K.AcctID"),
                        QStringLiteral("K.CurrCode"), QStringLiteral("MIN(K.PeriodID)"),
                        QStringLiteral("CASE WHEN MIN(K.PeriodID) < @GLNowPeriodID THEN @GLNowPeriodID ELSE MIN(K.PeriodID) END")};
    QStringList fromBase{QStringLiteral("PeriodID"), QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    QStringList fromSum = fromBase;
    QStringList before;
    for (const QString& sd : sides)
        before << QStringLiteral("Balance") + sd;
    for (const QString& m : moves)
        before << QStringLiteral("Year") + m;
    for (const QString& c : before) {
        keyDdl += QStringLiteral(", P%1 numeric(19,6) NULL").arg(c);
        keyCols << u'P' + c;
        keyVals << QStringLiteral("MAX(K.%1)").arg(c);
        fromBase << QStringLiteral("CASE WHEN PeriodID = @GLNowPeriodID - 1 THEN %1 END AS %1").arg(c);
        fromSum << QStringLiteral("NULL");
    }
    // Collapsed, a range that ends before the current period (@RangeForm
    // -1) gets no row (a key's run starts at the current period at the
    // earliest): the statements that fill the working tables and the rows
    // are skipped, #TGLTempPost is made empty. The drops of the roll's own
    // tables (#TGLRollBase, #TGLRollKey, #T_VSum: before they are made, the
    // statistics' existence test and at the end) are skipped with them:
    // such a load makes none of them and no statement of it reads one
    // (each read is behind the same test), and a load that makes them
    // drops each first; three round trips fewer a load on PostgreSQL.
    // Read as stored (@RollStored 1): when the roll covers the current
    // period alone, nothing moves in it (#T_VSum is empty) and T0211007
    // holds no row in the period before it, every key's run is its stored
    // row of the current period alone: no carry, no new key, the opening,
    // movements and year values as stored, the closing the opening plus the
    // movements. Those rows are copied with their closing so computed; the
    // working copy, the keys and the window passes are skipped, and for a
    // reader of the range (collapse) the index too: the rows are one
    // period, which its statements scan (the current period's 15 000 rows:
    // 5 ms on SQLite, 7 ms on PostgreSQL).
    const QString range = collapse ? QStringLiteral("IF @RangeForm >= 0 ") : QString();
    const QString guard = collapse ? QStringLiteral("IF @RangeForm >= 0 AND @RollStored = 0 ")
                                   : QStringLiteral("IF @RollStored = 0 ");
    QStringList stored{QStringLiteral("PeriodID"), QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    for (const QString& c : amounts)
        if (!c.startsWith(QLatin1String("Balance")))
            stored << c;
    for (const QString& sd : sides)
        stored << QStringLiteral("ROUND(ISNULL(InitBalance%1, 0) + ISNULL(Debit%1, 0) - ISNULL(Credit%1, 0), 6)").arg(sd);
    QString s = QStringLiteral("DECLARE @RollPeriod int, @RollStored int, @RollQty int\n"
                               "SELECT @RollPeriod = CASE WHEN @EndPeriod < @GLNowPeriodID + %1 THEN @EndPeriod "
                               "ELSE @GLNowPeriodID + %1 END\n"
                               "SELECT @RollStored = 0, @RollQty = 1\n")
                    .arg(steps - 1) +
                range +
                QStringLiteral("IF @RollPeriod = @GLNowPeriodID AND NOT EXISTS (SELECT 1 FROM %1) AND EXISTS (SELECT 1 FROM "
                               "T0102000 WHERE PeriodID = @GLNowPeriodID) AND NOT EXISTS (SELECT 1 FROM T0211007 WHERE "
                               "PeriodID = @GLNowPeriodID - 1 AND DataType = 0) SELECT @RollStored = 1\n")
                    .arg(kAccount.sum) +
                range + WorkingCopy(kAccount, base, guard) + range + Drop(keys) + guard +
                QStringLiteral("CREATE TABLE %1 (%2)\n").arg(keys, keyDdl) + guard +
                QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3\nFROM (SELECT %4 FROM %5 UNION ALL SELECT %6 FROM %7) K\n"
                               "GROUP BY K.AcctID, K.CurrCode\n")
                    .arg(keys, keyCols.join(QStringLiteral(", ")), keyVals.join(QStringLiteral(", ")),
                         fromBase.join(QStringLiteral(", ")), base, fromSum.join(QStringLiteral(", ")), kAccount.sum);
    // The stored rows' statistics: without them PostgreSQL takes a period's
    // share of the copy for 0.5 % and joins the keys to it by a cached scan
    // of the whole period per key, which grows with the square of the keys
    // when they are all in one period (15 000 keys: 14 s instead of 0.1 s).
    // Behind the table's existence: a batch may skip filling it.
    s += range + QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL UPDATE STATISTICS %1\n").arg(base);
    // Without a quantity: when neither the stored rows the roll starts from
    // nor the movement hold a quantity (each NULL or 0), every argument of
    // a quantity's running sum below is 0 (ISNULL of NULL or 0, a sum of
    // such), so each such sum is 0 and is written as 0 without its window
    // pass (@RollQty 0); all other values are computed as they are. A
    // ledger without quantities then sums six running values per row, not
    // nine (PostgreSQL, 16 800 rows: ~97 -> ~91 ms for the statement).
    QStringList qtyTests;
    for (const QString& c : amounts)
        if (c.endsWith(QLatin1String("Qty")))
            qtyTests << c + QStringLiteral(" <> 0");
    s += guard + QStringLiteral("SELECT @RollQty = CASE WHEN EXISTS (SELECT 1 FROM %1 WHERE %2) OR EXISTS (SELECT 1 FROM %3 "
                                "WHERE DebitQty <> 0 OR CreditQty <> 0) THEN 1 ELSE 0 END\n")
                     .arg(base, qtyTests.join(QStringLiteral(" OR ")), kAccount.sum);
    // Collapsed: a key's movement of the collapsed periods in its first
    // period (its run starts where it did: the movement row's period was the
    // first one the key moved in).
    if (collapse)
        s += QStringLiteral("IF @RangeForm > 0 AND @RollStored = 0 UPDATE S SET PeriodID = K.StartPeriod FROM %1 S INNER JOIN %2 K "
                            "ON K.AcctID = S.AcctID AND K.CurrCode = S.CurrCode WHERE @RangeForm = 1 OR S.PeriodID < @BeginPeriod\n")
                 .arg(kAccount.sum, keys);
    // Q: one row per key and period of its run with the stored row (W) and
    // the movement (S): the effective movement, the opening of the run's
    // first row, the first value of each year part.
    QStringList q{QStringLiteral("P.PeriodID"), QStringLiteral("K.KeyNo"), QStringLiteral("K.AcctID"),
                  QStringLiteral("K.CurrCode"),
                  QStringLiteral("CASE WHEN P.PeriodID = K.StartPeriod THEN 1 ELSE 0 END AS IsFirst"),
                  QStringLiteral("CASE WHEN P.PeriodID = K.StartPeriod OR P.[No] = 1 THEN 1 ELSE 0 END AS PartStart")};
    if (!collapse)
        q << QStringLiteral("P.YearNo");
    auto eff = [](const QString& m) {
        return QStringLiteral("CASE WHEN S.AcctID IS NULL THEN W.%1 WHEN W.AcctID IS NULL THEN S.%1 "
                              "ELSE ROUND(ISNULL(W.%1, 0) + ISNULL(S.%1, 0), 6) END")
            .arg(m);
    };
    for (const QString& m : moves)
        q << eff(m) + QStringLiteral(" AS ") + m;
    for (const QString& sd : sides)
        q << QStringLiteral("CASE WHEN K.FirstPeriod < @GLNowPeriodID THEN K.PBalance%1 ELSE W.InitBalance%1 END AS Opening%1")
                 .arg(sd);
    for (const QString& m : moves)
        q << QStringLiteral("CASE WHEN P.PeriodID = K.StartPeriod THEN (CASE WHEN K.FirstPeriod >= @GLNowPeriodID THEN "
                            "(CASE WHEN S.AcctID IS NULL THEN W.Year%1 ELSE ROUND(ISNULL(W.Year%1, 0) + ISNULL(S.%1, 0), 6) END) "
                            "WHEN P.[No] = 1 THEN %2 ELSE ROUND(ISNULL(K.PYear%1, 0) + ISNULL(%2, 0), 6) END) "
                            "WHEN P.[No] = 1 THEN %2 END AS YearStart%1")
                 .arg(m, eff(m));
    // R: the running closing and the year part of each row; with qty
    // false a quantity's running sum is 0 (@RollQty 0 above).
    const QString closingOrder = collapse ? QStringLiteral("Q.PeriodID") : QStringLiteral("Q.YearNo, Q.PeriodID");
    const auto isQty = [](const QString& c) { return c.endsWith(QLatin1String("Qty")); };
    const auto rowsText = [&](bool qty) {
        QStringList r{QStringLiteral("Q.PeriodID"), QStringLiteral("Q.KeyNo"), QStringLiteral("Q.AcctID"),
                      QStringLiteral("Q.CurrCode"), QStringLiteral("Q.IsFirst"), QStringLiteral("Q.PartStart")};
        for (const QString& m : moves)
            r << QStringLiteral("Q.") + m << QStringLiteral("Q.YearStart") + m;
        for (const QString& sd : sides)
            r << QStringLiteral("Q.Opening") + sd
              << (!qty && isQty(sd) ? QStringLiteral("0 AS Closing%1").arg(sd)
                                    : QStringLiteral("SUM(CASE WHEN Q.IsFirst = 1 THEN ISNULL(Q.Opening%1, 0) ELSE 0 END + "
                                                     "ISNULL(Q.Debit%1, 0) - ISNULL(Q.Credit%1, 0)) OVER (PARTITION BY Q.KeyNo "
                                                     "ORDER BY %2) AS Closing%1")
                                          .arg(sd, closingOrder));
        // The year values' running sums. Without collapse a key's rows are
        // every period from its first to the roll's last, so a year part is
        // the key's rows of one year number (the count of year starts up to
        // the period, P.YearNo): the year sums are windowed over (KeyNo,
        // YearNo) and the closing over KeyNo ordered by (YearNo, PeriodID),
        // the same order as by PeriodID (YearNo never falls as PeriodID
        // grows). Both windows then read one sort of the rows, where a part
        // number counted by a window of its own needed a second sort and
        // window pass over all rows (the general ledger's open load at 1 M
        // lines on PostgreSQL: 96–106 -> 92 ms for this statement).
        // Collapsed, rows of a run are skipped (a year start among them
        // starts no part), so the part is counted over the rows as they are.
        if (collapse)
            r << QStringLiteral("SUM(Q.PartStart) OVER (PARTITION BY Q.KeyNo ORDER BY Q.PeriodID) AS Part");
        else
            for (const QString& m : moves)
                r << (!qty && isQty(m) ? QStringLiteral("0 AS YearRun%1").arg(m)
                                       : QStringLiteral("SUM(CASE WHEN Q.PartStart = 1 THEN ISNULL(Q.YearStart%1, 0) ELSE "
                                                        "ISNULL(Q.%1, 0) END) OVER (PARTITION BY Q.KeyNo, Q.YearNo ORDER BY "
                                                        "Q.PeriodID) AS YearRun%1")
                                             .arg(m));
        // The rows. A running value is rounded to the columns' 6 places on
        // SQLite, which sums doubles; PostgreSQL sums the numeric values
        // exactly, and every value summed has at most 6 places (the tables'
        // numeric(19,6) columns, 0, sums and differences of those), so the
        // ROUND would give each value back unchanged and is left out there
        // (12 a row; 16 800 rows: ~97 -> ~93 ms). A backend block keeps
        // whole lines, so each such ROUND stands on lines of its own.
        const auto rounded = [](const QString& e) {
            return QStringLiteral("\n--#IF SQLITE\nROUND(%1, 6)\n--#ELSE\n%1\n--#ENDIF\n").arg(e);
        };
        QStringList out{QStringLiteral("R.PeriodID"), QStringLiteral("R.AcctID"), QStringLiteral("R.CurrCode")};
        for (const QString& sd : sides)
            out << QStringLiteral("CASE WHEN R.IsFirst = 1 THEN R.Opening%1 ELSE %2 END")
                       .arg(sd, rounded(QStringLiteral("R.Closing%1 - ISNULL(R.Debit%1, 0) + ISNULL(R.Credit%1, 0)").arg(sd)));
        for (const QString& m : moves)
            out << QStringLiteral("R.") + m;
        for (const QString& m : moves)
            out << QStringLiteral("CASE WHEN R.PartStart = 1 THEN R.YearStart%1 ELSE %2 END")
                       .arg(m, rounded(!collapse ? QStringLiteral("R.YearRun") + m
                                       : !qty && isQty(m)
                                           ? QStringLiteral("0")
                                           : QStringLiteral("SUM(CASE WHEN R.PartStart = 1 THEN ISNULL(R.YearStart%1, 0) "
                                                            "ELSE ISNULL(R.%1, 0) END) OVER (PARTITION BY R.KeyNo, R.Part "
                                                            "ORDER BY R.PeriodID)")
                                                 .arg(m)));
        for (const QString& sd : sides)
            out << rounded(QStringLiteral("R.Closing") + sd);
        return std::make_pair(r.join(QStringLiteral(",\n    ")), out.join(QStringLiteral(",\n    ")));
    };
    QString ddl = KeyColumnsDdl(kAccount);
    for (const QString& c : amounts)
        ddl += QStringLiteral(", ") + c + QStringLiteral(" numeric(19,6) NULL");
    s += Drop(kAccount.work) + QStringLiteral("CREATE TABLE %1 (%2)\n").arg(kAccount.work, ddl);
    for (const bool qty : {true, false}) {
        const auto [r, out] = rowsText(qty);
        s += guard.trimmed() + QStringLiteral(" AND @RollQty = %1 ").arg(qty ? 1 : 0) +
         QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3\nFROM (SELECT %4\nFROM (SELECT %5\n"
                        "FROM %6 K INNER JOIN %10 P ON P.PeriodID >= K.StartPeriod AND P.PeriodID <= @RollPeriod%9\n"
                        "LEFT JOIN %7 W ON W.PeriodID = P.PeriodID AND W.AcctID = K.AcctID AND W.CurrCode = K.CurrCode\n"
                        "LEFT JOIN %8 S ON S.PeriodID = P.PeriodID AND S.AcctID = K.AcctID AND S.CurrCode = K.CurrCode) Q) R\n")
             .arg(kAccount.work, AllColumns(kAccount), out, r, q.join(QStringLiteral(",\n    ")), keys, base, kAccount.sum,
                  collapse ? QStringLiteral(" AND (@RangeForm = 0 OR P.PeriodID = K.StartPeriod OR P.PeriodID = @RollPeriod "
                                            "OR (@RangeForm = 2 AND P.PeriodID >= @BeginPeriod))")
                           : QString(),
                  collapse ? QStringLiteral("T0102000")
                           : QStringLiteral("(SELECT PeriodID, [No], SUM(CASE WHEN [No] = 1 THEN 1 ELSE 0 END) OVER (ORDER BY "
                                            "PeriodID) AS YearNo FROM T0102000)"));
    }
    s += QStringLiteral("IF @RollStored = 1 INSERT INTO %1 (%2)\nSELECT %3 FROM T0211007 WHERE DataType = 0 AND PeriodID = "
                        "@GLNowPeriodID\n")
             .arg(kAccount.work, AllColumns(kAccount), stored.join(QStringLiteral(", "))) +
         (keyIndex ? (collapse ? guard : QString()) + KeyIndex(kAccount.work) : QString()) + range + Drop(kAccount.sum) +
         range + Drop(base) + range + Drop(keys);
    return s;
}

QString WorkingItemDue() { return Variables() + Movement(kItem) + Roll(kItem); }

QString IsNull()
{
    QString s;
    for (const QString& table : {QStringLiteral("T0211007"), QStringLiteral("T0211008")}) {
        QStringList sets;
        QStringList any;
        for (const QString& c : Amounts()) {
            sets << QStringLiteral("%1 = CASE WHEN %1 = 0 THEN NULL ELSE %1 END").arg(c);
            any << c + QStringLiteral(" = 0");
        }
        s += QStringLiteral("UPDATE %1 SET %2 WHERE PeriodID >= @WrittenFrom AND PeriodID <= @EndPeriod AND (%3)\n")
                 .arg(table, sets.join(QStringLiteral(", ")), any.join(QStringLiteral(" OR ")));
    }
    return Header() + s;
}

QString ReDug()
{
    return Header() + Lock() + Variables() + ResultSet(1, kUnpostPeriods) +
           Movement(kAccount) + Subtract(kAccount);
}

QString ItemReDug()
{
    return Header() + WrittenFrom(QStringLiteral("@BeginPeriod")) + Movement(kItem) + Subtract(kItem) +
           QStringLiteral(
               "UPDATE T0210100 SET PurseBearer = NULL, DueTag = 0, DocStatus = 'AC', StatusDesc = CASE WHEN "
               "ISNULL(AutoTag, '') = 'Y' THEN '系统产生-正文' ELSE '正文' END WHERE ISNULL(ApproveTag, 0) = 1 AND DueTag = 1 "
               "AND PeriodID >= @BeginPeriod AND PeriodID <= @EndPeriod AND DocEntry IN (SELECT DocEntry FROM #GLPostResultForDoc)\n"
               "UPDATE T0210100 SET PurseBearer = NULL, DueTag = 0, DocStatus = 'CG', StatusDesc = CASE WHEN "
               "ISNULL(AutoTag, '') = 'Y' THEN '系统产生' ELSE '草稿' END WHERE ISNULL(ApproveTag, 0) <> 1 AND DueTag = 1 "
               "AND PeriodID >= @BeginPeriod AND PeriodID <= @EndPeriod AND DocEntry IN (SELECT DocEntry FROM #GLPostResultForDoc)\n");
}

QString SelectionWhere(const QList<int>& docEntries, bool approvedOnly)
{
    QString s = QStringLiteral(" AND (T0210100.") + GLBatchText::KeyList(docEntries) + u')';
    if (approvedOnly)
        s += QStringLiteral(" AND (ISNULL(T0210100.ApproveTag, 0) = 1 OR ISNULL(T0210100.AutoTag, '') = 'Y')");
    return s;
}

QStringList AmountColumns() { return Amounts(); }

QStringList MovementColumns()
{
    QStringList cols;
    for (const char* m : kMoves)
        for (const char* side : kSides)
            cols << QLatin1String(m) + QLatin1String(side);
    return cols;
}

QStringList CheckItemColumns() { return ItemColumns(kItem); }

QString BlankOf(const QString& checkItem) { return Blank(checkItem.toLatin1().constData()); }


} // namespace GLBalanceBatches
