#include "modules/voucherdesk/lines/VoucherBalanceSql.h"

#include "client/ShellText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace VoucherBalanceSql {

namespace {

struct Placeholders {
    const char* acct;
    const char* period;
    const char* curr;
    const char* doc;
};

const Placeholders& NamesOf(BalanceKind kind)
{
    static const Placeholders popup{"@ParametersAcctID", "@ParametersPeriodID", "@ParametersCurrCode",
                                    "@ParametersDocEntry"};
    static const Placeholders closing{"@AcctID", "@PeriodID", "@CurrCode", "@DocEntry"};
    return kind == BalanceKind::Popup ? popup : closing;
}

const char* const kItemWhere = "@ItemWhere";

// The three sides of a line: base amount, line-currency amount, quantity
// (the quantity of a line counts on the side whose base amount is not 0).
QString Side(const char* amount, const char* part)
{
    const QString base = QStringLiteral("ISNULL(L.%1, 0)").arg(QLatin1String(amount));
    if (QLatin1String(part) == QLatin1String("Qty"))
        return QStringLiteral("CASE WHEN %1 <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END").arg(base);
    if (QLatin1String(part) == QLatin1String("FC"))
        return QStringLiteral("ISNULL(L.%1FC, 0)").arg(QLatin1String(amount));
    return base;
}

// Lines of the account and currency of not cancelled vouchers other than
// the edited one, in the periods from NP to P. NP is joined as a one-row
// table, not compared as the variable: PostgreSQL keeps the statement's
// generic plan, which takes a range between a parameter and a constant for
// 0.5 % of the headers and probes the lines once per header in it (a
// third of 100 000 headers: five times the hash join the range's real size
// gives); a join condition is estimated as a third of the range.
QString LineSource(const Placeholders& p, bool checkItems)
{
    return QStringLiteral("FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry\n"
                          "CROSS JOIN (SELECT ISNULL(MAX(GLNowPeriodID), 0) AS NP FROM T0100000 WHERE DefID = 1) N\n"
                          "WHERE L.ItAcctID = %1 AND L.ItCur = %2 AND L.DocEntry <> %3 AND H.PeriodID >= N.NP "
                          "AND H.PeriodID <= %4 AND ISNULL(H.DocStatus, '') <> 'CA'")
               .arg(QLatin1String(p.acct), QLatin1String(p.curr), QLatin1String(p.doc), QLatin1String(p.period)) +
           (checkItems ? QLatin1String(kItemWhere) : QString()) + u'\n';
}

QString BalanceSource(const Placeholders& p, bool checkItems)
{
    return QStringLiteral("FROM %1 B WHERE B.PeriodID = @BP AND B.AcctID = %2 AND B.CurrCode = %3 AND B.DataType = 0")
               .arg(checkItems ? QStringLiteral("T0211008") : QStringLiteral("T0211007"), QLatin1String(p.acct),
                    QLatin1String(p.curr)) +
           (checkItems ? QLatin1String(kItemWhere) : QString()) + u'\n';
}

QString Head(const Placeholders& p)
{
    const QString period = QLatin1String(p.period);
    return DropBalanceTable() +
           QStringLiteral("CREATE TABLE #TAcctCBalance (DataType int NULL, ItemDesc nvarchar(32) NULL, DC nvarchar(8) "
                          "NULL, Value numeric(19,6) NULL, ValueFC numeric(19,6) NULL, Qty numeric(19,6) NULL)\n"
                          "DECLARE @NP int = 0, @YP int = 0, @YS int = 0, @BP int = 0, @BN int = 0\n"
                          "SELECT @NP = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1\n"
                          "SELECT @BP = CASE WHEN %1 < @NP THEN %1 ELSE @NP END\n")
               .arg(period);
}

QString Declare(const QStringList& names)
{
    QStringList parts;
    for (const QString& name : names)
        parts << name + QStringLiteral(" numeric(19,6) = 0");
    return QStringLiteral("DECLARE ") + parts.join(QStringLiteral(", ")) + u'\n';
}

QString PopupTemplate(bool checkItems)
{
    const Placeholders& p = NamesOf(BalanceKind::Popup);
    const QString period = QLatin1String(p.period);
    const char* parts[] = {"", "FC", "Qty"};
    const char* suffix[] = {"", "F", "Q"};

    // Buckets of the one pass over the lines: M the period's vouchers (the
    // unposted ones when P is NP), O those of NP to P - 1 (net, for the
    // opening), Y those from the year's start (YP when after NP, else NP) to
    // P - 1 when P is after NP.
    const QString inM = QStringLiteral("H.PeriodID = %1 AND (%1 > @NP OR H.DueTag = 0)").arg(period);
    const QString inO = QStringLiteral("H.PeriodID < %1").arg(period);
    const QString inY = QStringLiteral("%1 > @NP AND H.PeriodID >= @YS AND H.PeriodID < %1").arg(period);
    QStringList names;
    QStringList sums;
    for (int i = 0; i < 3; ++i) {
        const QString debit = Side("ItDebit", parts[i]);
        const QString credit = Side("ItCredit", parts[i]);
        const QString s = QLatin1String(suffix[i]);
        names << QStringLiteral("@MD") + s << QStringLiteral("@MC") + s << QStringLiteral("@ON") + s
              << QStringLiteral("@YD") + s << QStringLiteral("@YC") + s;
        sums << QStringLiteral("@MD%1 = SUM(CASE WHEN %2 THEN %3 ELSE 0 END)").arg(s, inM, debit)
             << QStringLiteral("@MC%1 = SUM(CASE WHEN %2 THEN %3 ELSE 0 END)").arg(s, inM, credit)
             << QStringLiteral("@ON%1 = SUM(CASE WHEN %2 THEN %3 - %4 ELSE 0 END)").arg(s, inO, debit, credit)
             << QStringLiteral("@YD%1 = SUM(CASE WHEN %2 THEN %3 ELSE 0 END)").arg(s, inY, debit)
             << QStringLiteral("@YC%1 = SUM(CASE WHEN %2 THEN %3 ELSE 0 END)").arg(s, inY, credit);
    }

    // The balance row: of P when P is before NP, else of NP. Its movement
    // and closing count up to NP; after NP only its opening and the year
    // sums before NP (none when the year started after NP) remain.
    const char* columns[] = {"", "FC", "Qty"};
    QStringList balances;
    balances << QStringLiteral("@BN = COUNT(*)");
    for (int i = 0; i < 3; ++i) {
        const QString c = QLatin1String(columns[i]);
        const QString s = QLatin1String(suffix[i]);
        names << QStringLiteral("@BI") + s << QStringLiteral("@BD") + s << QStringLiteral("@BC") + s
              << QStringLiteral("@BYD") + s << QStringLiteral("@BYC") + s << QStringLiteral("@BB") + s;
        balances << QStringLiteral("@BI%1 = SUM(ISNULL(B.InitBalance%2, 0))").arg(s, c);
        for (const char* side : {"Debit", "Credit"}) {
            const QString name = QLatin1String(side);
            const QString ab = name == QLatin1String("Debit") ? QStringLiteral("D") : QStringLiteral("C");
            balances << QStringLiteral("@B%1%2 = SUM(CASE WHEN %3 <= @NP THEN ISNULL(B.%4%5, 0) ELSE 0 END)")
                            .arg(ab, s, period, name, c)
                     << QStringLiteral("@BY%1%2 = SUM(CASE WHEN %3 <= @NP THEN ISNULL(B.Year%4%5, 0) WHEN @YP > @NP "
                                       "THEN 0 ELSE ISNULL(B.Year%4%5, 0) - ISNULL(B.%4%5, 0) END)")
                            .arg(ab, s, period, name, c);
        }
        balances << QStringLiteral("@BB%1 = SUM(CASE WHEN %2 <= @NP THEN ISNULL(B.Balance%3, 0) ELSE "
                                   "ISNULL(B.InitBalance%3, 0) END)")
                        .arg(s, period, c);
    }

    // Every figure rounded to the 6 decimals of the stored amounts, so both
    // backends give the same (SQLite sums in doubles).
    auto row = [&](int type, const char* dc, const QString& formula) {
        QStringList values;
        for (const char* s : suffix)
            values << QStringLiteral("ROUND(%1, 6)").arg(QString(formula).replace(u'#', QLatin1String(s)));
        return QStringLiteral("SELECT %1, '%2', '%3', %4").arg(type).arg(BalanceRowCaption(type), QString::fromUtf8(dc),
                                                                  values.join(QStringLiteral(", ")));
    };
    const QStringList rows{
        row(0, "借", QStringLiteral("@BI# + @ON#")),
        row(1, "", QStringLiteral("@BD# + @MD#")),
        row(2, "", QStringLiteral("@BC# + @MC#")),
        row(3, "", QStringLiteral("@BYD# + @YD# + @MD#")),
        row(4, "", QStringLiteral("@BYC# + @YC# + @MC#")),
        row(5, "借", QStringLiteral("@BB# + @ON# + @MD# - @MC#")),
    };

    return Head(p) + Declare(names) +
           QStringLiteral("SELECT @YP = ISNULL(MAX(PeriodID), 0) FROM T0102000 WHERE PeriodID <= %1 AND [No] = 1\n"
                          "SELECT @YS = CASE WHEN @YP > @NP THEN @YP ELSE @NP END\n")
               .arg(period) +
           QStringLiteral("SELECT ") + sums.join(QStringLiteral(",\n       ")) + u'\n' + LineSource(p, checkItems) +
           QStringLiteral("SELECT ") + balances.join(QStringLiteral(",\n       ")) + u'\n' +
           BalanceSource(p, checkItems) +
           // SUM over no row gives null: the figures count nulls as 0.
           QStringLiteral("IF @BN > 0 OR %1 >= @NP\n").arg(period) +
           QStringLiteral("INSERT INTO #TAcctCBalance (DataType, ItemDesc, DC, Value, ValueFC, Qty)\n") +
           QString(rows.join(QStringLiteral("\nUNION ALL "))).replace(QRegularExpression(QStringLiteral("(@[A-Z]+)")),
                                                                       QStringLiteral("ISNULL(\\1, 0)")) +
           u'\n';
}

QString ClosingTemplate(bool checkItems)
{
    const Placeholders& p = NamesOf(BalanceKind::Closing);
    const QString period = QLatin1String(p.period);
    return Head(p) + Declare({QStringLiteral("@LV"), QStringLiteral("@LF"), QStringLiteral("@LQ"), QStringLiteral("@BV"),
                              QStringLiteral("@BF"), QStringLiteral("@BQ")}) +
           // From NP on: every voucher of NP to P, the quantity added on
           // debit lines and subtracted otherwise.
           QStringLiteral("SELECT @LV = SUM(ISNULL(L.ItDebit, 0) - ISNULL(L.ItCredit, 0)), "
                          "@LF = SUM(ISNULL(L.ItDebitFC, 0) - ISNULL(L.ItCreditFC, 0)), "
                          "@LQ = SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE -ISNULL(L.Qty, 0) "
                          "END)\n") +
           LineSource(p, checkItems) +
           // The opening of NP's row, or P's closing when P is before NP.
           QStringLiteral("SELECT @BV = SUM(CASE WHEN %1 < @NP THEN ISNULL(B.Balance, 0) ELSE ISNULL(B.InitBalance, 0) "
                          "END), @BF = SUM(CASE WHEN %1 < @NP THEN ISNULL(B.BalanceFC, 0) ELSE "
                          "ISNULL(B.InitBalanceFC, 0) END), @BQ = SUM(CASE WHEN %1 < @NP THEN ISNULL(B.BalanceQty, 0) "
                          "ELSE ISNULL(B.InitBalanceQty, 0) END)\n")
               .arg(period) +
           BalanceSource(p, checkItems) +
           QStringLiteral("INSERT INTO #TAcctCBalance (DataType, ItemDesc, DC, Value, ValueFC, Qty)\n"
                          "SELECT 0, '%1', '借', ROUND(ISNULL(@BV, 0) + ISNULL(@LV, 0), 6), "
                          "ROUND(ISNULL(@BF, 0) + ISNULL(@LF, 0), 6), ROUND(ISNULL(@BQ, 0) + ISNULL(@LQ, 0), 6)\n")
               .arg(BalanceRowCaption(5));
}

} // namespace

QString BalanceTemplate(BalanceKind kind, bool checkItems)
{
    return kind == BalanceKind::Popup ? PopupTemplate(checkItems) : ClosingTemplate(checkItems);
}

QString FillBalanceTemplate(BalanceKind kind, const QString& batchTemplate, int acctID, int periodID,
                            const QString& currCode, int docEntry, const QString& itemWhere)
{
    const Placeholders& p = NamesOf(kind);
    const QHash<QString, QString> values{
        {QLatin1String(p.acct), QString::number(acctID)},
        {QLatin1String(p.period), QString::number(periodID)},
        {QLatin1String(p.curr), ShellText::Quoted(currCode)},
        {QLatin1String(p.doc), QString::number(docEntry)},
        {QLatin1String(kItemWhere), itemWhere},
    };
    // One pass: a replaced value is never searched again.
    static const QRegularExpression popupNames(QStringLiteral(
        "@ParametersAcctID|@ParametersPeriodID|@ParametersCurrCode|@ParametersDocEntry|@ItemWhere"));
    static const QRegularExpression closingNames(QStringLiteral("@AcctID|@PeriodID|@CurrCode|@DocEntry|@ItemWhere"));
    const QRegularExpression& names = kind == BalanceKind::Popup ? popupNames : closingNames;
    QString out;
    out.reserve(batchTemplate.size() + 64);
    qsizetype at = 0;
    for (auto it = names.globalMatch(batchTemplate); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(batchTemplate).mid(at, m.capturedStart() - at);
        out += values.value(m.captured());
        at = m.capturedEnd();
    }
    out += QStringView(batchTemplate).mid(at);
    return out;
}

QString BalanceBatch(BalanceKind kind, int acctID, int periodID, const QString& currCode, int docEntry,
                     const QString& itemWhere)
{
    return FillBalanceTemplate(kind, BalanceTemplate(kind, !itemWhere.isEmpty()), acctID, periodID, currCode, docEntry,
                               itemWhere);
}

QString DropBalanceTable()
{
    return QStringLiteral("if object_id('tempdb..#TAcctCBalance') is not null drop table #TAcctCBalance\n");
}

QString BalanceRowCaption(int dataType)
{
    static const char* const captions[] = {"期初余额", "本期借方发生", "本期贷方发生", "借方累计", "贷方累计", "期末余额"};
    return dataType >= 0 && dataType < 6 ? QString::fromUtf8(captions[dataType]) : QString();
}

} // namespace VoucherBalanceSql
