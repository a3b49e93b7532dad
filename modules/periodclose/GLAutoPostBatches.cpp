// The automatic transfer's value batches. One generator for the account
// values and the check-item values: the rows of the balance table (and of
// the simulated posting after the last closed period), summed into each
// account read over its descendants of the same account type, then the
// value columns of each account. The descendants come from an equality on
// the level-code prefix of the account read (one per candidate of the few
// accounts a definition names), never from a LIKE join of the chart with
// itself.

#include "modules/periodclose/GLAutoPostBatches.h"
#include "ledger/GLBalanceBatches.h"

#include <QStringList>

namespace GLAutoPostBatches {
namespace {

const char* const kSides[] = {"Qty", "", "FC"};

QString Header() { return QStringLiteral("-- rights: 2054\n"); }

QString Drop(const QString& t)
{
    return QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1\n").arg(t);
}

QString Round(const QString& e) { return QStringLiteral("ROUND(") + e + QStringLiteral(", 6)"); }

// The last period read from the balance tables as they stand: the last
// closed one (the one before the GL start period while that is current),
// at most @EndPeriod. The periods after it come from the simulated posting
// when @DueTag is 1.
QString LastClosed()
{
    return QStringLiteral("DECLARE @GLStartPeriodID int, @GLNowPeriodID int, @LastClosed int\n"
                          "SELECT @GLStartPeriodID = ISNULL(GLStartPeriodID, 0), @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) "
                          "FROM T0100000 WHERE DefID = 1\n"
                          "SELECT @LastClosed = @GLNowPeriodID - 1\n"
                          "IF @GLStartPeriodID = @GLNowPeriodID SELECT @LastClosed = @GLStartPeriodID - 1\n"
                          "IF @LastClosed > @EndPeriod SELECT @LastClosed = @EndPeriod\n");
}

// The value columns in table order, each with its expression over the
// summed amounts of alias s and the account's direction (dc, an expression
// that is 'C' for a credit-natured account). `fcPrice`: prices from the FC
// amounts (the check-item values).
QList<std::pair<QString, QString>> ValueColumns(const QString& s, const QString& dc, bool fcPrice)
{
    const auto n = [&](const QString& c) { return QStringLiteral("ISNULL(%1.%2, 0)").arg(s, c); };
    const QString credit = QStringLiteral("%1 = 'C'").arg(dc);
    const auto own = [&](const QString& e) {
        return QStringLiteral("CASE WHEN %1 THEN -(%2) ELSE %2 END").arg(credit, e);
    };
    const auto price = [&](const QString& amount, const QString& qty) {
        return QStringLiteral("CASE WHEN %1 <> 0 THEN ROUND(ABS(%2 / %1), 6) ELSE 0 END").arg(n(qty), n(amount));
    };
    // The split of a net amount: on the debit side when it is above 0, at
    // 0 on the account's own side (the FC amount follows the amount).
    const auto debitSide = [&](const QString& net) {
        return QStringLiteral("((%1 AND %2 > 0) OR (NOT (%1) AND %2 >= 0))").arg(credit, n(net));
    };
    const auto split = [&](const QString& net, bool debit) {
        const QString side = debitSide(net);
        return debit ? QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(side, n(net))
                     : QStringLiteral("CASE WHEN %1 THEN 0 ELSE -(%2) END").arg(side, n(net));
    };
    const auto splitFC = [&](const QString& net, const QString& fc, bool debit) {
        const QString side = debitSide(net);
        return debit ? QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(side, n(fc))
                     : QStringLiteral("CASE WHEN %1 THEN 0 ELSE -(%2) END").arg(side, n(fc));
    };
    const QString side = QStringLiteral("CASE WHEN %1 THEN 'C' ELSE 'D' END").arg(credit);
    const QString priceSide = fcPrice ? QStringLiteral("FC") : QString();
    QList<std::pair<QString, QString>> out{
        {QStringLiteral("InitBalanceQty"), own(n(QStringLiteral("InitBalanceQty")))},
        {QStringLiteral("InitBalancePrice"), price(QStringLiteral("InitBalance") + priceSide, QStringLiteral("InitBalanceQty"))},
        {QStringLiteral("InitDC"), side},
        {QStringLiteral("InitBalance"), own(n(QStringLiteral("InitBalance")))},
        {QStringLiteral("InitBalanceFC"), own(n(QStringLiteral("InitBalanceFC")))},
        {QStringLiteral("InitDebit"), split(QStringLiteral("InitBalance"), true)},
        {QStringLiteral("InitDebitFC"), splitFC(QStringLiteral("InitBalance"), QStringLiteral("InitBalanceFC"), true)},
        {QStringLiteral("InitCredit"), split(QStringLiteral("InitBalance"), false)},
        {QStringLiteral("InitCreditFC"), splitFC(QStringLiteral("InitBalance"), QStringLiteral("InitBalanceFC"), false)},
        {QStringLiteral("HappenBalance"), own(n(QStringLiteral("Debit")) + QStringLiteral(" - ") + n(QStringLiteral("Credit")))},
        {QStringLiteral("HappenBalanceFC"),
         own(n(QStringLiteral("DebitFC")) + QStringLiteral(" - ") + n(QStringLiteral("CreditFC")))}};
    for (const char* m : {"Debit", "Credit", "YearDebit", "YearCredit"})
        for (const char* sd : kSides) {
            const QString c = QLatin1String(m) + QLatin1String(sd);
            out.append({c, n(c)});
        }
    out.append({QStringLiteral("YearBalance"),
                own(n(QStringLiteral("YearDebit")) + QStringLiteral(" - ") + n(QStringLiteral("YearCredit")))});
    out.append({QStringLiteral("YearBalanceFC"),
                own(n(QStringLiteral("YearDebitFC")) + QStringLiteral(" - ") + n(QStringLiteral("YearCreditFC")))});
    out.append({QStringLiteral("BalanceQty"), own(n(QStringLiteral("BalanceQty")))});
    out.append({QStringLiteral("BalancePrice"), price(QStringLiteral("Balance") + priceSide, QStringLiteral("BalanceQty"))});
    out.append({QStringLiteral("DC"), side});
    out.append({QStringLiteral("Balance"), own(n(QStringLiteral("Balance")))});
    out.append({QStringLiteral("BalanceFC"), own(n(QStringLiteral("BalanceFC")))});
    out.append({QStringLiteral("BalanceDebit"), split(QStringLiteral("Balance"), true)});
    out.append({QStringLiteral("BalanceDebitFC"), splitFC(QStringLiteral("Balance"), QStringLiteral("BalanceFC"), true)});
    out.append({QStringLiteral("BalanceCredit"), split(QStringLiteral("Balance"), false)});
    out.append({QStringLiteral("BalanceCreditFC"), splitFC(QStringLiteral("Balance"), QStringLiteral("BalanceFC"), false)});
    return out;
}

bool IsSide(const QString& c) { return c == u"InitDC" || c == u"DC"; }

QString ValueDdl()
{
    QStringList ddl{QStringLiteral("RowID nvarchar(40) NULL"), QStringLiteral("AcctID int NOT NULL"),
                    QStringLiteral("CurrCode nvarchar(8) NULL")};
    for (const auto& c : ValueColumns(QStringLiteral("S"), QStringLiteral("A.DC"), false))
        ddl << c.first + (IsSide(c.first) ? QStringLiteral(" nvarchar(1) NULL") : QStringLiteral(" numeric(19,6) NULL"));
    return ddl.join(QStringLiteral(", "));
}

// The ancestor relation as a derived table (AcctID, UpID): each account TA
// that `where` chooses with itself and every descendant of its account
// type: the deeper accounts of TA's type whose level-code prefix of TA's
// length equals TA's code (an equality per pair of TA's subtree candidates,
// on the (AcctType, LevelCode) index; TA is one of the few accounts a
// definition reads, never the whole chart). Both sides of the prefix test
// are level codes, which the level-code engine writes as digits and dots
// only (LevelCodeRule), so the prefix is compared byte by byte
// (BINARY_TEXT): the same pairs as under the case-blind rule, and on
// PostgreSQL each of the pairs of TA's type (some 3 500 for ten accounts
// of a 2 100-account chart) is one byte compare, not two ICU sort keys
// (the tree's INSERT 1.2 -> 0.3 ms). SQLite keeps the rule.
QString Tree(const QString& where)
{
    return QStringLiteral("(SELECT TA.AcctID AS AcctID, TA.AcctID AS UpID FROM T0102010 TA WHERE %1\n"
                          " UNION ALL SELECT D.AcctID, TA.AcctID FROM T0102010 TA\n"
                          " INNER JOIN T0102010 D ON D.AcctType = TA.AcctType AND D.Levels > TA.Levels AND "
                          "LEN(D.LevelCode) > LEN(TA.LevelCode) AND BINARY_TEXT(SUBSTRING(D.LevelCode, 1, "
                          "LEN(TA.LevelCode))) = BINARY_TEXT(TA.LevelCode)\n"
                          " WHERE %1 AND D.AcctID <> TA.AcctID)")
        .arg(where);
}

// The rows of the periods @BeginPeriod … @EndPeriod as a derived table
// (columns, source aliased TB, `join` and `where` added): the table's up to
// the last closed period, then the working table's (due) or the table's.
QString Periods(const QString& columns, const QString& table, const QString& work, const QString& join,
                const QString& where, bool due)
{
    QStringList sourced;
    for (const QString& c : columns.split(QStringLiteral(", ")))
        sourced << QStringLiteral("TB.") + c;
    const QString src = sourced.join(QStringLiteral(", "));
    // The periods as a list of ids, so that the key (PeriodID, AcctID, …) of
    // the balance table serves the join on the account.
    const auto periods = [](const QString& from, const QString& to) {
        return QStringLiteral("TB.PeriodID IN (SELECT PeriodID FROM T0102000 WHERE PeriodID >= %1 AND PeriodID <= %2)")
            .arg(from, to);
    };
    if (!due)
        return QStringLiteral("(SELECT %1 FROM %2 TB%3 WHERE TB.DataType = 0 AND %4%5)")
            .arg(src, table, join, periods(QStringLiteral("@BeginPeriod"), QStringLiteral("@EndPeriod")), where);
    return QStringLiteral("(SELECT %1 FROM %2 TB%3 WHERE TB.DataType = 0 AND %4%5\n UNION ALL SELECT %1 FROM %6 TB%3 WHERE "
                          "TB.PeriodID > @LastClosed AND TB.PeriodID >= @BeginPeriod AND TB.PeriodID <= @EndPeriod%5)")
        .arg(src, table, join, periods(QStringLiteral("@BeginPeriod"), QStringLiteral("@LastClosed")), where, work);
}

const QStringList& ItemNames()
{
    static const QStringList items = GLBalanceBatches::CheckItemColumns();
    return items;
}

} // namespace

QString ClearTable()
{
    QString s;
    for (const char* t : {"#T_VSum", "#TGLTempPost", "#TGLBalancePost", "#TGLAcctBalance", "#TGLAutoPostTree", "#TGLAutoPost",
                          "#T_VItemSum", "#TGLTempItemPost", "#TGLItemBalancePost", "#TGLItemAcctBalance", "#TGLItemAutoPost",
                          "#GLPostResultForDoc"})
        s += Drop(QLatin1String(t));
    return s;
}

QString Due() { return Header() + GLBalanceBatches::WorkingDue(); }

QString ItemDue() { return Header() + GLBalanceBatches::WorkingItemDue(); }

QString Value()
{
    const QStringList amounts = GLBalanceBatches::AmountColumns();
    // Rolled up into each account read and over the periods: the opening of
    // the first, the movement of all, the year sums and closing of the last.
    QStringList sums;
    for (const QString& c : amounts) {
        if (c.startsWith(QStringLiteral("InitBalance")))
            sums << Round(QStringLiteral("SUM(CASE WHEN B.PeriodID = @BeginPeriod THEN ISNULL(B.%1, 0) ELSE 0 END)").arg(c));
        else if (c.startsWith(QStringLiteral("Year")) || c.startsWith(QStringLiteral("Balance")))
            sums << Round(QStringLiteral("SUM(CASE WHEN B.PeriodID = @EndPeriod THEN ISNULL(B.%1, 0) ELSE 0 END)").arg(c));
        else
            sums << Round(QStringLiteral("SUM(ISNULL(B.%1, 0))").arg(c));
        sums.last() += QStringLiteral(" AS ") + c;
    }
    QStringList names{QStringLiteral("RowID"), QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
    QStringList values{QStringLiteral("CAST(A.AcctID AS nvarchar(20)) + '-' + @CurrCode"), QStringLiteral("A.AcctID"),
                       QStringLiteral("@CurrCode")};
    for (const auto& c : ValueColumns(QStringLiteral("S"), QStringLiteral("ISNULL(A.DC, '')"), false)) {
        names << c.first;
        values << c.second;
    }
    const QString columns = QStringLiteral("PeriodID, AcctID, ") + amounts.join(QStringLiteral(", "));
    const auto insert = [&](bool due) {
        return QStringLiteral("INSERT INTO #TGLAutoPost (%1)\nSELECT %2\nFROM T0102010 A LEFT JOIN (SELECT T.UpID AS AcctID, "
                              "%3\n FROM #TGLAutoPostTree T\n INNER JOIN %4 B ON B.AcctID = T.AcctID GROUP BY T.UpID) S ON "
                              "S.AcctID = A.AcctID\nWHERE A.AcctID IN (SELECT UpID FROM #TGLAutoPostTree)\n")
            .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(",\n    ")), sums.join(QStringLiteral(",\n    ")),
                 Periods(columns, QStringLiteral("T0211007"), QStringLiteral("#TGLTempPost"), QString(), QString(), due));
    };
    return Header() + LastClosed() + Drop(QStringLiteral("#TGLAutoPost")) +
           QStringLiteral("CREATE TABLE #TGLAutoPost (%1)\n").arg(ValueDdl()) + QStringLiteral("IF @DueTag = 1 ") +
           insert(true) + QStringLiteral("ELSE ") + insert(false);
}

// The accounts read and their descendants apart from the value text, so
// that the value text is the same for every definition: the session parses,
// checks and renders it once and its INSERT stays prepared; each definition
// sends only this short text, whose IN list lets the database plan the few
// accounts it names (an id of no account reads nothing, as before). The
// working tables are dropped first (ClearTable, the tree's among them): one
// batch for both, as a definition's run starts with them.
QString ValueAccounts()
{
    return Header() + ClearTable() +
           QStringLiteral("CREATE TABLE #TGLAutoPostTree (AcctID int NOT NULL, UpID int NOT NULL)\n"
                          "INSERT INTO #TGLAutoPostTree (AcctID, UpID) SELECT T.AcctID, T.UpID FROM %1 T\n")
               .arg(Tree(QStringLiteral("TA.AcctID IN (@Accounts)")));
}

QString ItemValue()
{
    const QStringList amounts = GLBalanceBatches::AmountColumns();
    // Rolled up into each account of the term's subtree (the ancestors TA
    // that @AcctWhere chooses), per period and chosen check items, over the
    // rows that carry every chosen item.
    QStringList sums;
    for (const QString& c : amounts)
        sums << Round(QStringLiteral("SUM(ISNULL(TB.%1, 0))").arg(c)) + QStringLiteral(" AS ") + c;
    QStringList values;
    for (const auto& c : ValueColumns(QStringLiteral("TB"), QStringLiteral("ISNULL(A.DC, '')"), true))
        values << c.second + QStringLiteral(" AS ") + c.first;
    const QString columns =
        (QStringList{QStringLiteral("PeriodID"), QStringLiteral("AcctID")} + ItemNames() + amounts).join(QStringLiteral(", "));
    const QString tree = Tree(QStringLiteral("1 = 1 @AcctWhere"));
    const auto select = [&](bool due) {
        return QStringLiteral("SELECT @ItemFields TB.PeriodID, 0 AS DataType, TB.AcctID, @CurrCode AS CurrCode,\n    %1\n"
                              "INTO #TGLItemAutoPost\nFROM (SELECT @ItemFields T.UpID AS AcctID, TB.PeriodID AS PeriodID, %2\n"
                              " FROM %3 T\n INNER JOIN %4 TB ON TB.AcctID = T.AcctID\n"
                              " GROUP BY @ItemFields T.UpID, TB.PeriodID) TB\nINNER JOIN T0102010 A ON A.AcctID = TB.AcctID\n")
            .arg(values.join(QStringLiteral(",\n    ")), sums.join(QStringLiteral(",\n    ")), tree,
                 Periods(columns, QStringLiteral("T0211008"), QStringLiteral("#TGLTempItemPost"), QString(),
                         QStringLiteral(" @ItemWhere"), due));
    };
    return Header() + LastClosed() + Drop(QStringLiteral("#TGLItemAutoPost")) + QStringLiteral("IF @DueTag = 1 ") +
           select(true) + QStringLiteral("ELSE ") + select(false);
}

QString ClearItemTable()
{
    QString s;
    for (const char* t : {"#TGLItemBalancePost", "#TGLItemAcctBalance", "#TGLItemAutoPost"})
        s += Drop(QLatin1String(t));
    return s;
}

QString ValueColumn(const QString& valueType)
{
    static const QList<std::pair<QString, QString>> columns{
        {QStringLiteral("C"), QStringLiteral("InitBalance")},    {QStringLiteral("JC"), QStringLiteral("InitDebit")},
        {QStringLiteral("DC"), QStringLiteral("InitCredit")},    {QStringLiteral("Y"), QStringLiteral("Balance")},
        {QStringLiteral("JY"), QStringLiteral("BalanceDebit")},  {QStringLiteral("DY"), QStringLiteral("BalanceCredit")},
        {QStringLiteral("F"), QStringLiteral("HappenBalance")},  {QStringLiteral("JF"), QStringLiteral("Debit")},
        {QStringLiteral("DF"), QStringLiteral("Credit")},        {QStringLiteral("FL"), QStringLiteral("YearBalance")},
        {QStringLiteral("JL"), QStringLiteral("YearDebit")},     {QStringLiteral("DL"), QStringLiteral("YearCredit")}};
    const QString code = valueType.trimmed().toUpper();
    for (const auto& c : columns)
        if (c.first == code)
            return c.second;
    return QStringLiteral("Balance");
}

} // namespace GLAutoPostBatches
