#include "modules/stockarchive/InvCollectBatch.h"

#include "framework/ReportTable.h"
#include "ledger/BookBatch.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace stockarchive {

namespace {

const QStringList Measures{QStringLiteral("PackQty"), QStringLiteral("Qty"), QStringLiteral("Total"),
                           QStringLiteral("Price")};
const QStringList Sides{QStringLiteral("Init"), QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Balance")};

// The business kinds: column prefix, the side it takes, its condition.
struct KindRule {
    const char* prefix;
    const char* side;
    const char* where;
};
const KindRule KindRules[] = {
    {"Pur", "In", "ObjType >= 3301 AND ObjType <= 3399"},
    {"Sal", "Out", "ObjType >= 8101 AND ObjType <= 8199"},
    {"MakeIn", "In", "ObjType = 3517"},
    {"MakeOut", "Out", "(ObjType = 3526 OR ObjType = 3516)"},
    {"MoveIn", "In", "ObjType = 3503 AND ISNULL(InQty,0) <> 0"},
    {"MoveOut", "Out", "ObjType = 3503 AND ISNULL(OutQty,0) <> 0"},
    {"OtherIn", "In", "(ObjType = 3511 OR (ObjType = 3505 AND ISNULL(InQty,0) <> 0))"},
    {"OtherOut", "Out", "(ObjType = 3521 OR (ObjType = 3505 AND ISNULL(OutQty,0) <> 0))"},
    {"CheckIn", "In", "ObjType = 3504 AND ISNULL(InQty,0) <> 0"},
    {"CheckOut", "Out", "ObjType = 3504 AND ISNULL(OutQty,0) <> 0"},
};

QStringList KindPrefixes()
{
    QStringList p;
    for (const KindRule& k : KindRules)
        p << QString::fromLatin1(k.prefix);
    return p;
}

// The prefixes whose four measures are value columns.
QStringList ValuePrefixes(bool kinds)
{
    QStringList p{QStringLiteral("Init"), QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Balance")};
    if (kinds)
        p << KindPrefixes();
    return p;
}

struct Level {
    QString key;   // the group key columns
    QString label; // the column carrying "小计"/"累计"
};

Level LevelOf(const QString& code)
{
    if (code == u"PartCode")
        return {QStringLiteral("PartID"), QStringLiteral("PartDesc")};
    if (code == u"MCCode")
        return {QStringLiteral("MCID"), QStringLiteral("MCName")};
    if (code == u"MCFCode")
        return {QStringLiteral("MCFID"), QStringLiteral("MCFName")};
    if (code == u"MCTCode")
        return {QStringLiteral("MCTID"), QStringLiteral("MCTName")};
    if (code == u"WHCode")
        return {QStringLiteral("FTCode, WHCode"), QStringLiteral("WHName")};
    if (code == u"FTCode")
        return {QStringLiteral("FTCode"), QStringLiteral("FTCode")};
    return {code, code}; // DefProp0 .. DefProp9
}

QString Num(const QString& name)
{
    return QStringLiteral("CAST(NULL AS numeric(19, 6)) AS ") + name;
}

} // namespace

QString CollectTable(bool kinds)
{
    return kinds ? QStringLiteral("#TInvCollectCase") : QStringLiteral("#TInvCollect");
}

QString CollectProvider(bool kinds)
{
    return kinds ? QStringLiteral("QX_InvCollectCase") : QStringLiteral("QX_InvCollect");
}

int CollectObjType(bool kinds)
{
    return kinds ? 3574 : 3578;
}

QStringList CollectValueColumns(bool kinds)
{
    QStringList v;
    for (const QString& p : ValuePrefixes(kinds))
        for (const QString& m : Measures)
            v << p + m;
    if (kinds)
        v << QStringLiteral("CostShare");
    return v;
}

QString CollectBatch(const CollectSpec& spec)
{
    const QString t = CollectTable(spec.kinds);
    const QString src = t + QStringLiteral("Source");
    const QStringList values = CollectValueColumns(spec.kinds);
    const int n = int(spec.levels.size());
    const QString S = ReportTable::DateLiteral(spec.baseDate);
    const QString b = ReportTable::DateLiteral(spec.begin);
    const QString e = ReportTable::DateLiteral(spec.end);
    const QString F = spec.search.trimmed();
    QStringList props;
    for (int i = 0; i < 10; ++i)
        props << QStringLiteral("DefProp%1").arg(i);

    QStringList s;
    s << QStringLiteral("-- rights: %1").arg(CollectObjType(spec.kinds));
    s << BookBatch::DropTableText(src).trimmed() << BookBatch::DropTableText(t).trimmed();

    // The empty result table: every column typed and nullable.
    QStringList cols{QStringLiteral("CAST(NULL AS nvarchar(38)) AS RowID"), QStringLiteral("CAST(NULL AS nvarchar(256)) AS ItemCode"),
                     QStringLiteral("CAST(NULL AS int) AS DataType")};
    for (const char* c : {"FTCode", "WHCode"})
        cols << QStringLiteral("CAST(NULL AS nvarchar(20)) AS %1").arg(QLatin1String(c));
    cols << QStringLiteral("CAST(NULL AS nvarchar(100)) AS WHName");
    for (const char* c : {"MC", "MCF", "MCT"}) {
        const QString p = QLatin1String(c);
        cols << QStringLiteral("CAST(NULL AS int) AS %1ID, CAST(NULL AS nvarchar(60)) AS %1Code, "
                               "CAST(NULL AS nvarchar(100)) AS %1Name, CAST(NULL AS nvarchar(256)) AS %1LevelCode")
                    .arg(p);
    }
    cols << QStringLiteral("CAST(NULL AS int) AS PartID, CAST(NULL AS nvarchar(40)) AS PartCode, "
                           "CAST(NULL AS nvarchar(200)) AS PartDesc");
    for (const QString& p : props)
        cols << QStringLiteral("CAST(NULL AS nvarchar(64)) AS ") + p;
    cols << QStringLiteral("CAST(NULL AS nvarchar(8)) AS PackUM, CAST(NULL AS nvarchar(8)) AS UMCode, "
                           "CAST(NULL AS nvarchar(30)) AS PackUMName, CAST(NULL AS nvarchar(30)) AS UMName");
    for (const QString& v : values)
        cols << Num(v);
    cols << QStringLiteral("CAST(NULL AS int) AS ObjType, CAST(NULL AS int) AS DocYear, CAST(NULL AS int) AS DocMonth, "
                           "CAST(NULL AS int) AS DocDay, CAST(NULL AS int) AS DocQuarter, CAST(NULL AS nvarchar(1)) AS NullStr");
    s << QStringLiteral("SELECT %1 INTO %2 FROM T0101010 WHERE 1=-1").arg(cols.join(QStringLiteral(", ")), t);
    s << QStringLiteral("SELECT *, CAST(1 AS numeric(25, 12)) AS PackUMRate, CAST(1 AS numeric(25, 12)) AS UMRate "
                        "INTO %1 FROM %2 WHERE 1=-1")
             .arg(src, t);

    const QString keys = QStringLiteral("RowID, PartID, MCID, MCLevelCode, FTCode, WHCode, PackUM, UMCode, ObjType, ") +
                         props.join(QStringLiteral(", ")) + QStringLiteral(", DocYear, DocMonth, DocDay");
    // The movements are grouped by the property values only where a level
    // names the property: the other properties take no part in the report.
    QStringList chosenProps;
    for (const QString& p : props)
        if (spec.levels.contains(p))
            chosenProps << p;
    // The pass groups by the line's item and units (what the conversion
    // needs), the site and warehouse only under a level that names them, and
    // the chosen properties: the kinds are decided per line inside the sums
    // and the class follows from the item (set after the pass), so the pass
    // hashes few keys over few groups.
    QStringList passKeys{QStringLiteral("PartID"), QStringLiteral("PackUM"), QStringLiteral("UMCode")};
    if (spec.levels.contains(QStringLiteral("FTCode")) || spec.levels.contains(QStringLiteral("WHCode")))
        passKeys << QStringLiteral("FTCode");
    if (spec.levels.contains(QStringLiteral("WHCode")))
        passKeys << QStringLiteral("WHCode");
    passKeys << chosenProps;
    const QString srcKeys = passKeys.join(QStringLiteral(", "));
    const QString where = F.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("WHERE (%1) AND ").arg(F);
    // Opening: the base period's balances.
    s << QStringLiteral("INSERT INTO %1 (%2, InitPackQty, InitQty, InitTotal, PackUMRate, UMRate) "
                        "SELECT NEWID(), PartID, MCID, MCLevelCode, FTCode, WHCode, PackUM, UMCode, 3509, %3, "
                        "%4, %5, %6, InitPackQty, InitQty, InitTotal, 1, 1 FROM (#QX_INVBalanceInner#) AS TA %7PeriodID = %8")
             .arg(src, keys, props.join(QStringLiteral(", ")), QString::number(spec.baseDate.year()),
                  QString::number(spec.baseDate.month()), QString::number(spec.baseDate.day()), where,
                  QString::number(spec.basePeriod));
    // The movements from the base date to the end, in one pass over the
    // lines and grouped by the source keys (the summaries offer no date
    // levels): before the begin date they add to the opening (receipts less
    // issues), from it on they are the range's receipts and issues and the
    // business kinds. The pass sums the six movement columns per key, object
    // type, side of the begin date (Ph 0 before, 1 in the range) and, for
    // the types whose kind depends on the line's side, whether the line has
    // a receipt (FI) or an issue (FO) quantity; the kinds are then taken from
    // those few rows, so every line counts in its kind exactly as it stands.
    // Without a right the range takes no movement.
    const QString before = QStringLiteral("Ph = 0");
    const QString inRange = QStringLiteral("Ph = 1") + (spec.noRight ? QStringLiteral(" AND (-1=1)") : QString());
    const auto outer = [](QString rule) {
        rule.replace(QStringLiteral("ISNULL(InQty,0) <> 0"), QStringLiteral("FI = 1"));
        rule.replace(QStringLiteral("ISNULL(OutQty,0) <> 0"), QStringLiteral("FO = 1"));
        return rule;
    };
    QStringList targets, exprs, lineSums;
    for (const char* m : {"PackQty", "Qty", "Total"}) {
        const QString x = QLatin1String(m);
        for (const char* side : {"In", "Out"})
            lineSums << QStringLiteral("SUM(%1%2) AS %1%2").arg(QLatin1String(side), x);
        targets << QStringLiteral("Init") + x;
        exprs << QStringLiteral("SUM(CASE WHEN %1 THEN ISNULL(In%2,0) - ISNULL(Out%2,0) END)").arg(before, x);
        for (const char* side : {"In", "Out"}) {
            targets << QLatin1String(side) + x;
            exprs << QStringLiteral("SUM(CASE WHEN %1 THEN %2%3 END)").arg(inRange, QLatin1String(side), x);
        }
        if (spec.kinds)
            for (const KindRule& k : KindRules) {
                targets << QLatin1String(k.prefix) + x;
                exprs << QStringLiteral("SUM(CASE WHEN %1 AND %2 THEN %3%4 END)")
                             .arg(inRange, outer(QLatin1String(k.where)), QLatin1String(k.side), x);
            }
    }
    if (spec.kinds) {
        targets << QStringLiteral("CostShare");
        exprs << QStringLiteral("SUM(CASE WHEN %1 AND ObjType = 3506 THEN CASE WHEN FO = 1 THEN 0 - OutTotal "
                                "WHEN FI = 1 THEN InTotal END END)")
                     .arg(inRange);
    }
    const QString sided = QStringLiteral("(ObjType = 3503 OR ObjType = 3504 OR ObjType = 3505 OR ObjType = 3506)");
    const QString lines =
        QStringLiteral("SELECT %1, ObjType, CASE WHEN DocDate < %2 THEN 0 ELSE 1 END AS Ph, "
                       "CASE WHEN %3 AND ISNULL(InQty,0) <> 0 THEN 1 ELSE 0 END AS FI, "
                       "CASE WHEN %3 AND ISNULL(OutQty,0) <> 0 THEN 1 ELSE 0 END AS FO, "
                       "InPackQty, InQty, InTotal, OutPackQty, OutQty, OutTotal "
                       "FROM (#QX_INVInnerInOut#) AS TS %4DocDate >= %5 AND DocDate <= %6")
            .arg(srcKeys, b, sided, where, S, e);
    // The whole-number keys first: the line groups sort on them and compare
    // the unit codes only within them.
    const QString grouped =
        QStringLiteral("SELECT %1, ObjType, Ph, FI, FO, %2 FROM (%3) AS TL GROUP BY PartID, ObjType, Ph, FI, FO, %4")
            .arg(srcKeys, lineSums.join(QStringLiteral(", ")), lines, passKeys.mid(1).join(QStringLiteral(", ")));
    // On PostgreSQL the pass is a SELECT … INTO a table of its own (one
    // CREATE TABLE … AS, which reads the lines with parallel workers; an
    // INSERT … SELECT reads them serially), whose few rows then go into the
    // source table.
    const QString pass = t + QStringLiteral("Pass");
    // The text keys are cast to their result columns' sizes, which hold
    // every stored value (the lines' codes and properties are no longer):
    // the CREATE … AS is taken only for texts that surely fit.
    QStringList typedKeys;
    for (const QString& k : passKeys) {
        const int size = k == u"PartID" ? 0 : k == u"PackUM" || k == u"UMCode" ? 8 : k.startsWith(u"DefProp") ? 64 : 20;
        typedKeys << (size == 0 ? k : QStringLiteral("CAST(%1 AS nvarchar(%2)) AS %1").arg(k).arg(size));
    }
    QStringList sumsAs;
    for (int i = 0; i < targets.size(); ++i)
        sumsAs << exprs[i] + QStringLiteral(" AS ") + targets[i];
    s << QStringLiteral("--#IF POSTGRESQL");
    s << BookBatch::DropTableText(pass).trimmed();
    s << QStringLiteral("SELECT %1, %2 INTO %3 FROM (%4) AS TG GROUP BY %5")
             .arg(typedKeys.join(QStringLiteral(", ")), sumsAs.join(QStringLiteral(", ")), pass, grouped, srcKeys);
    s << QStringLiteral("INSERT INTO %1 (RowID, %2, %3, PackUMRate, UMRate) SELECT NEWID(), %2, %3, 1, 1 FROM %4")
             .arg(src, srcKeys, targets.join(QStringLiteral(", ")), pass);
    s << BookBatch::DropTableText(pass).trimmed();
    s << QStringLiteral("--#ELSE");
    s << QStringLiteral("INSERT INTO %1 (RowID, %2, %3, PackUMRate, UMRate) SELECT NEWID(), %2, %4, 1, 1 "
                        "FROM (%5) AS TG GROUP BY %2")
             .arg(src, srcKeys, targets.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")), grouped);
    s << QStringLiteral("--#ENDIF");
    // Units: the factors to the item's stock unit and pack unit, then the
    // item's units (right-hand sides read the values before the statement).
    // The function is called only for two different codes: the same unit
    // or a missing one converts at 1, as ConvertUM answers for them.
    s << QStringLiteral("UPDATE %1 SET PackUMRate = CASE WHEN P.DynamicUM = 0 AND %1.PackUM <> P.CuxUM "
                        "THEN dbo.ConvertUM(%1.PartID, %1.PackUM, P.CuxUM, 1) ELSE 1 END, "
                        "UMRate = CASE WHEN %1.UMCode <> P.UMCode THEN dbo.ConvertUM(%1.PartID, %1.UMCode, P.UMCode, 1) "
                        "ELSE 1 END, "
                        "PackUM = P.CuxUM, UMCode = P.UMCode, MCID = P.MCID FROM T0101010 P WHERE P.PartID = %1.PartID")
             .arg(src);
    QStringList conv;
    for (const QString& p : ValuePrefixes(spec.kinds)) {
        if (p == u"Balance")
            continue;
        conv << QStringLiteral("%1PackQty = %1PackQty * PackUMRate, %1Qty = %1Qty * UMRate").arg(p);
    }
    s << QStringLiteral("UPDATE %1 SET %2").arg(src, conv.join(QStringLiteral(", ")));
    // Classes at depth 1 and 2.
    if (spec.levels.contains(QStringLiteral("MCFCode")) || spec.levels.contains(QStringLiteral("MCTCode"))) {
        s << QStringLiteral("UPDATE %1 SET MCLevelCode = M.LevelCode FROM T0101001 M WHERE M.MCID = %1.MCID").arg(src);
        s << QStringLiteral("UPDATE %1 SET MCFLevelCode = dbo.GetLevelCode(MCLevelCode, 1), "
                            "MCTLevelCode = dbo.GetLevelCode(MCLevelCode, 2)")
                 .arg(src);
        for (const char* c : {"MCF", "MCT"})
            s << QStringLiteral("UPDATE %1 SET %2ID = M.MCID FROM T0101001 M WHERE M.LevelCode = %1.%2LevelCode")
                     .arg(src, QLatin1String(c));
    }
    for (const QString& p : props)
        if (spec.levels.contains(p))
            s << QStringLiteral("UPDATE %1 SET %2 = '-' WHERE ISNULL(%2, '') = ''").arg(src, p);

    // Level rows.
    QStringList sums;
    for (const QString& v : values)
        sums << QStringLiteral("SUM(%1) AS %1").arg(v);
    const QString valueList = values.join(QStringLiteral(", "));
    QStringList keyList;
    for (int k = 1; k <= n; ++k) {
        keyList << LevelOf(spec.levels[k - 1]).key;
        const QString K = keyList.join(QStringLiteral(", "));
        if (k < n && spec.titles)
            s << QStringLiteral("INSERT INTO %1 (RowID, DataType, %2) SELECT NEWID(), %3, %2 FROM %4 GROUP BY %2")
                     .arg(t, K, QString::number(-k), src);
        if (k == n || spec.subtotals)
            s << QStringLiteral("INSERT INTO %1 (RowID, DataType, %2, %3) SELECT NEWID(), %4, %2, %5 FROM %6 GROUP BY %2")
                     .arg(t, K, valueList, QString::number(k == n ? 0 : k), sums.join(QStringLiteral(", ")), src);
    }
    // Sort keys, level by level: " - " + code + tab per level.
    auto piece = [](const QString& code) {
        return ReportTable::GroupKeySql(QStringLiteral("ISNULL(ItemCode,'')"), QStringLiteral("' - ' + ") + code,
                                        QStringLiteral("''"));
    };
    for (const QString& code : spec.levels) {
        if (code == u"PartCode") {
            // The units' names with the item's units (UMCode is the key of
            // T0100045), in the same statement.
            s << QStringLiteral("UPDATE %1 SET ItemCode = %2, PartCode = P.PartCode, PartDesc = P.PartDesc, UMCode = P.UMCode, "
                                "PackUM = P.CuxUM, UMName = U.UMName, PackUMName = PU.UMName "
                                "FROM T0101010 P LEFT JOIN T0100045 U ON U.UMCode = P.UMCode "
                                "LEFT JOIN T0100045 PU ON PU.UMCode = P.CuxUM WHERE P.PartID = %1.PartID")
                     .arg(t, piece(QStringLiteral("P.PartCode")));
        } else if (code == u"MCCode" || code == u"MCFCode" || code == u"MCTCode") {
            const QString p = code.left(code.size() - 4);
            s << QStringLiteral("UPDATE %1 SET ItemCode = %2, %3Code = M.MCCode, %3Name = M.MCName FROM T0101001 M "
                                "WHERE M.MCID = %1.%3ID")
                     .arg(t, piece(QStringLiteral("M.MCCode")), p);
        } else if (code == u"WHCode") {
            s << QStringLiteral("UPDATE %1 SET ItemCode = %2, WHName = W.WHName FROM T0100030 W "
                                "WHERE W.FTCode = %1.FTCode AND W.WHCode = %1.WHCode")
                     .arg(t, piece(QStringLiteral("W.FTCode + ' - ' + W.WHCode")));
        } else if (code == u"FTCode") {
            s << QStringLiteral("UPDATE %1 SET ItemCode = %2 WHERE FTCode IS NOT NULL")
                     .arg(t, piece(QStringLiteral("FTCode")));
        } else {
            const QString i = code.mid(7);
            s << QStringLiteral("UPDATE %1 SET ItemCode = %2 WHERE DataType <> 0")
                     .arg(t, piece(QStringLiteral("CASE WHEN ISNULL(%1,'') = '' THEN '%2' + '1' ELSE '%2' + '0_' + %1 END")
                                       .arg(code, i)));
            s << QStringLiteral("UPDATE %1 SET ItemCode = %2 WHERE DataType = 0")
                     .arg(t, piece(QStringLiteral("'%2' + '0_' + ISNULL(%1, '0')").arg(code, i)));
        }
    }
    s << QStringLiteral("UPDATE %1 SET ItemCode = ISNULL(ItemCode,'') + 'Z' WHERE DataType > 0 AND DataType < %2")
             .arg(t, QString::number(n));
    s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, %2) SELECT NEWID(), 1000, 'ZZZZZZZZ-', %3 FROM %4 "
                        "HAVING COUNT(*) > 0")
             .arg(t, valueList, sums.join(QStringLiteral(", ")), src);
    // Balances, prices and zeros made empty, in one statement (right-hand
    // sides read the values before it): each balance is its sum, each
    // price is taken from its quantity and total (a balance's from their
    // sums), and every value that is 0 is left empty.
    const auto balance = [](const QString& m) {
        return QStringLiteral("(ISNULL(Init%1,0) + ISNULL(In%1,0) - ISNULL(Out%1,0))").arg(m);
    };
    QStringList finals;
    for (const QString& v : values) {
        QString value = v;
        for (const QString& p : ValuePrefixes(spec.kinds)) {
            if (v == p + QStringLiteral("Price")) {
                const QString qty = p == u"Balance" ? balance(QStringLiteral("Qty")) : p + QStringLiteral("Qty");
                const QString total = p == u"Balance" ? balance(QStringLiteral("Total")) : p + QStringLiteral("Total");
                value = QStringLiteral("CASE WHEN ISNULL(%1,0) = 0 THEN NULL ELSE ROUND(%2 / %1, 2) END").arg(qty, total);
            } else if (p == u"Balance" && v.startsWith(p)) {
                value = balance(v.mid(p.size()));
            }
        }
        finals << QStringLiteral("%1 = NULLIF(%2, 0)").arg(v, value);
    }
    s << QStringLiteral("UPDATE %1 SET %2").arg(t, finals.join(QStringLiteral(", ")));
    // Labels.
    for (int k = 2; k <= n; ++k)
        if (spec.subtotals || k == n)
            s << QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE DataType = %4")
                     .arg(t, LevelOf(spec.levels[k - 1]).label, QString::fromUtf8("小计"), QString::number(k - 1));
    if (n > 0)
        s << QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE DataType = 1000")
                 .arg(t, LevelOf(spec.levels[0]).label, QString::fromUtf8("累计"));
    if (spec.abnormalOnly)
        s << QStringLiteral("DELETE FROM %1 WHERE DataType = 0 AND ((ISNULL(BalancePackQty,0) > 0 AND ISNULL(BalanceQty,0) > 0 "
                            "AND ISNULL(BalanceTotal,0) > 0) OR (ISNULL(BalancePackQty,0) = 0 AND ISNULL(BalanceQty,0) = 0 "
                            "AND ISNULL(BalanceTotal,0) = 0))")
                 .arg(t);
    return s.join(u'\n');
}

StockBase FindStockBase(platform::ClientDataSet& ds, const QDate& begin, const QString& message)
{
    const auto open = [&ds](const QString& provider, const QString& command) {
        ds.Close();
        ds.SetProviderName(provider);
        ds.SetCommandText(command);
        ds.Open();
    };
    const auto intOf = [&ds](const char* field) {
        const platform::Field* f = ds.IsEmpty() ? nullptr : ds.FindField(QLatin1String(field));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    const auto dateOf = [&ds](const char* field) {
        const platform::Field* f = ds.IsEmpty() ? nullptr : ds.FindField(QLatin1String(field));
        return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
    };
    open(QStringLiteral("QX_SysInitInfo"), QString());
    const int now = intOf("InvNowPeriodID");
    const int start = intOf("InvStartPeriodID");
    const QDate nowFrom = dateOf("KCPostingFrom");
    open(QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE PeriodID = %1").arg(start));
    const QDate startFrom = dateOf("PostingFrom");
    const QString day = ReportTable::DateLiteral(begin);
    open(QStringLiteral("QX_FINPostingPeriods"),
         QStringLiteral("TOP 1 WHERE PostingFrom <= %1 AND PostingTo >= %1 ORDER BY PostingFrom").arg(day));
    StockBase base{intOf("PeriodID"), dateOf("PostingFrom")};
    ds.Close();
    if (base.period == 0 || !base.date.isValid() || !startFrom.isValid() || base.date < startFrom)
        throw platform::DataError(message);
    if (now > 0 && now < base.period && nowFrom.isValid()) {
        base.period = now;
        base.date = nowFrom;
    }
    return base;
}

} // namespace stockarchive
