/*
 * Builds the SQL text for two production statistics; it runs none of it. InitText and AlterText
 * create an empty session table for the result, and GroupBatch adds the statements that copy the
 * source rows into a second session table, convert their units, group them level by level and add
 * codes, labels and a grand total. The field list from FieldsOf decides the column types and,
 * through SummedColumns, what is added up. DataType marks a result row: 0 for the deepest level, i
 * for a subtotal of level i, -i for its title row and 1000 for the grand total. Later statements
 * in the batch rely on these numbers and on the order of the steps.
 */
#include "modules/stockplus/ProductionStat.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QSet>

using platform::FieldType;

namespace stockplus {

// Both statistics go through the same builders, so whatever differs between them has to be in
// these records.
const StatKind UsageStat{"InvYLTJBForm", "生产用料统计表", "生产用料统计", 3592, "TInvYLTJB", "QX_InvYLTJB",
                         "QX_INVInnerLineUseList", "T0352620", "T0352600", "出库明细", "显示出库明细"};
const StatKind OutputStat{"InvCLTJBForm", "产量统计表", "产量统计", 3591, "TInvCLTJB", "QX_InvCLTJB",
                          "QX_INVDocProductIntoList", "T0351720", "T0351700", "入库明细", "显示入库明细"};

namespace {

QString Table(const StatKind& kind)
{
    return u'#' + QLatin1String(kind.table);
}

// The source rows have a table of their own because the result table holds the same amounts
// several times, once per level.
QString SourceTable(const StatKind& kind)
{
    return Table(kind) + QStringLiteral("Source");
}

// The object_id test lets the text run when the table does not exist yet, as on a first run.
QString Drop(const QString& table)
{
    return QStringLiteral("IF object_id('tempdb..%1') is not null DROP TABLE %1").arg(table);
}

// Integer types are left out on purpose: year, month, quarter and DataType are numbers too, but
// adding them up would be meaningless.
bool IsSummedType(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Currency || type == FieldType::BCD ||
           type == FieldType::FMTBcd;
}

// Amount columns keep the 2 decimals of money; every other number 6.
bool IsAmount(const QString& name)
{
    return name.compare(QStringLiteral("ItTotal"), Qt::CaseInsensitive) == 0;
}

bool IsProperty(const QString& code)
{
    return code.startsWith(QStringLiteral("DefProp"));
}

} // namespace

// Reads only the column descriptions, no rows. The order of the columns is kept and carries over
// to the sum lists.
QList<StatField> FieldsOf(const platform::ClientDataSet& data)
{
    QList<StatField> fields;
    for (int i = 0; i < data.FieldCount(); ++i) {
        const platform::Field& f = data.Fields(i);
        fields.append({f.FieldName(), f.DataType(), f.Size()});
    }
    return fields;
}

// Tells for a level which columns to group by, which column shows its label and whether that
// column holds numbers. Departments, items and classes group by their ID and show their name. A
// warehouse needs two key columns, since its code is matched together with the site.
LevelKeys KeysOf(const QString& code)
{
    if (code == u"DeptCode")
        return {QStringLiteral("DeptID"), QStringLiteral("DeptName"), false};
    if (code == u"PartCode")
        return {QStringLiteral("PartID"), QStringLiteral("PartDesc"), false};
    if (code == u"MCCode")
        return {QStringLiteral("MCID"), QStringLiteral("MCName"), false};
    if (code == u"WHCode")
        return {QStringLiteral("FTCode, WHCode"), QStringLiteral("WHName"), false};
    // Codes not handled above, such as DefProp0, are key and label column in one. For the integer
    // columns named here the label has to be a number, because text could not be stored in them.
    const bool numeric = code == u"DocYear" || code == u"DocMonth" || code == u"DocQuarter" || code == u"ObjType";
    return {code, code, numeric};
}

QString ClearText(const StatKind& kind)
{
    return Drop(SourceTable(kind)) + u'\n' + Drop(Table(kind)) + u' ';
}

// The WHERE clause is never true, so SELECT INTO creates the columns with their types but copies
// no rows. ValuePercent and AvgPrice are aliases of ItTotal only to get its type; their values are
// calculated at the end of GroupBatch.
QString InitText(const StatKind& kind)
{
    const QString t = Table(kind);
    return QStringList{
        Drop(t),
        QStringLiteral("SELECT NEWID() AS RowID,  "),
        QStringLiteral("  T0100020.DeptCode, T0100020.DeptName, TB.FTCode, TB.WHCode, T0100030.WHName, "),
        QStringLiteral("  T0101001.MCCode, T0101001.MCName, T0101010.PartCode, T0101010.PartDesc,"),
        QStringLiteral("  TB.PackQty, TB.PackUM, TPackUM.UMName AS PackUMName, TB.Qty, TB.UMCode, T0100045.UMName, "),
        QStringLiteral("  TB.ItTotal, TB.ItTotal AS ValuePercent, TB.ItTotal AS AvgPrice, "),
        QStringLiteral("  TB.Factor0, TB.Factor1, TB.Factor2, TB.Factor3, TB.Factor4, "),
        QStringLiteral("  TB.Factor5, TB.Factor6, TB.Factor7, TB.Factor8, TB.Factor9, "),
        QStringLiteral("  TB.DefProp0, TB.DefProp1, TB.DefProp2, TB.DefProp3, TB.DefProp4, "),
        QStringLiteral("  TB.DefProp5, TB.DefProp6, TB.DefProp7, TB.DefProp8, TB.DefProp9, "),
        QStringLiteral("  YEAR(TA.DocDate) AS DocYear, MONTH(TA.DocDate) AS DocMonth, DAY(TA.DocDate) AS DocDay, "),
        QStringLiteral("  CAST(0 AS INTEGER) AS DocQuarter, CAST(NULL AS NVARCHAR(256)) AS ItemCode, "),
        QStringLiteral("  TA.ObjType, TA.DeptID, TB.PartID, T0101010.MCID,"),
        QStringLiteral("  CAST(NULL AS varchar(1)) AS NullStr, CAST(0 AS INTEGER) AS DataType"),
        QStringLiteral("INTO %1 ").arg(t),
        QStringLiteral("FROM (#%1#) AS TB LEFT OUTER JOIN (#%1#) AS TA ON TB.RowID = TA.RowID ")
            .arg(QLatin1String(kind.source)),
        QStringLiteral("  LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID  "),
        QStringLiteral("  LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID "),
        QStringLiteral("  LEFT OUTER JOIN T0100045 ON TB.UMCode = T0100045.UMCode "),
        QStringLiteral("  LEFT OUTER JOIN T0100045 AS TPackUM ON TB.PackUM = TPackUM.UMCode "),
        QStringLiteral("  LEFT OUTER JOIN T0100030 ON TB.FTCode = T0100030.FTCode AND TB.WHCode = T0100030.WHCode "),
        QStringLiteral("  LEFT OUTER JOIN T0100020 ON TA.DeptID = T0100020.DeptID"),
        QStringLiteral("WHERE -1=1"),
    }
        .join(u'\n');
}

// To the server the first line is an SQL comment, so its line break must stay, or the first
// statement would become part of the comment.
QString DeclaredInitText(const StatKind& kind)
{
    return QStringLiteral("-- rights: %1\n").arg(kind.objType) + InitText(kind);
}

// InitText comes first because the ALTER statements need the table. Each column is made nullable,
// since a group row fills only its keys and sums and leaves the rest empty. Every name in fields
// must be a column of that table, or its ALTER fails.
QString AlterText(const StatKind& kind, const QList<StatField>& fields)
{
    QString text = InitText(kind) + u'\n';
    for (const StatField& f : fields) {
        // RowID keeps the type that NEWID gave it and is filled in each insert.
        if (f.name.compare(QStringLiteral("RowID"), Qt::CaseInsensitive) == 0)
            continue;
        QString type;
        switch (f.type) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::WideMemo:
        case FieldType::FixedChar:
        case FieldType::WideString:
            // A size of 0 or less becomes 1, because nvarchar(0) is not valid.
            type = QStringLiteral("nvarchar(%1)").arg(f.size > 0 ? f.size : 1);
            break;
        case FieldType::SmallInt: type = QStringLiteral("smallint"); break;
        case FieldType::Integer:
        case FieldType::LargeInt: type = QStringLiteral("int"); break;
        case FieldType::Boolean: type = QStringLiteral("bit"); break;
        default:
            // Types not listed, such as dates, leave the type text empty, and the column then gets
            // no ALTER.
            if (IsSummedType(f.type))
                type = IsAmount(f.name) ? QStringLiteral("numeric(19, 2)") : QStringLiteral("numeric(19, 6)");
            break;
        }
        if (!type.isEmpty())
            text += QStringLiteral(" ALTER TABLE %1 ALTER COLUMN %2 %3 NULL \n").arg(Table(kind), f.name, type);
    }
    return text;
}

// The percentage and average price columns have a summed type as well, but a sum of them would be
// wrong, so they are taken out by name in any case of letters.
QStringList SummedColumns(const QList<StatField>& fields)
{
    static const QSet<QString> excluded{QStringLiteral("VALUEPERCENT"), QStringLiteral("AVGPRICE"),
                                        QStringLiteral("AVGPRICEFC")};
    QStringList columns;
    for (const StatField& f : fields)
        if (IsSummedType(f.type) && !excluded.contains(f.name.toUpper()))
            columns.append(f.name);
    return columns;
}

// Needs at least one summed column, because the insert lists put a comma before the sums. With
// levels DeptCode and PartCode and both titles and sums on, the rows are -1 for a department's
// title, 1 for its subtotal, 0 for each item in it and 1000 for the grand total.
QString GroupBatch(const StatKind& kind, const QList<StatField>& fields, const StatRun& run)
{
    const QString t = Table(kind);
    const QString s = SourceTable(kind);
    const QStringList summed = SummedColumns(fields);
    const QString c = summed.join(QStringLiteral(", "));
    QStringList sums;
    for (const QString& name : summed)
        sums.append(QStringLiteral("SUM(%1) AS %1").arg(name));
    // The sums are built from the same list as the column names in c; INSERT matches the two by
    // position, so their order must stay the same.
    const QString u = sums.join(u',');
    const int levels = int(run.levels.size());
    bool hasItTotal = false;
    for (const StatField& f : fields)
        hasItTotal = hasItTotal || f.name.compare(QStringLiteral("ItTotal"), Qt::CaseInsensitive) == 0;

    QStringList b;
    // The reads of the line, header and master tables are the report's own.
    b << QStringLiteral("-- rights: %1").arg(kind.objType);
    b << Drop(s) << QString();
    // The result table is dropped and created anew in each batch, so no rows of an earlier
    // grouping remain.
    b << AlterText(kind, fields);

    // The source: the provider's rows as this session may read them.
    b << QStringLiteral("SELECT *, CAST(1 AS numeric(25, 12)) AS UMRate, CAST(0 AS integer) AS DocQuarter INTO %1 FROM ")
                 .arg(s)
        + QStringLiteral("(#%1#) AS TA ").arg(QLatin1String(kind.source)) + run.whereText;
    // UMRate is added by the SELECT with 12 decimals, while PackUMRate comes with the source rows
    // and has to be widened before a rate is written to it.
    b << QStringLiteral(" ALTER TABLE %1 ALTER COLUMN PackUMRate numeric(25, 12) NULL ").arg(s);

    // Units: every quantity into the item's stock unit, every pack quantity
    // into its pack unit (dynamic units keep theirs: rate 1). Only lines in
    // other units are touched (the others convert to themselves). The rates
    // keep 12 decimals (dbo.ConvertUM of a million, which rounds to 6
    // decimals, over a million) and each quantity is rounded once: a rate
    // rounded to 6 decimals would turn 12 PCS into 0.999996 BOX.
    const QString otherUnits =
        QStringLiteral("WHERE %1.PartID = T0101010.PartID AND (%1.UMCode <> T0101010.UMCode OR "
                       "(T0101010.DynamicUM = 0 AND %1.PackUM <> T0101010.CuxUM)) ")
            .arg(s);
    // The rates are stored before any quantity or unit changes. The next UPDATE uses the same
    // WHERE, which still finds these lines because their units are replaced only there.
    b << QStringLiteral("UPDATE %1 SET ").arg(s)
      << QStringLiteral("  PackUMRate = CASE WHEN T0101010.DynamicUM = 0 AND %1.PackUM <> T0101010.CuxUM THEN "
                        "dbo.ConvertUM(%1.PartID,%1.PackUM,T0101010.CuxUM,1000000) / 1000000 ELSE 1 END, ")
             .arg(s)
      << QStringLiteral("  UMRate = CASE WHEN %1.UMCode <> T0101010.UMCode THEN "
                        "dbo.ConvertUM(%1.PartID,%1.UMCode,T0101010.UMCode,1000000) / 1000000 ELSE 1 END ")
             .arg(s)
      << QStringLiteral("FROM T0101010 ") << otherUnits;
    QStringList factors;
    // Factor0 to Factor9 are converted with the rate of Qty, not with the pack rate.
    for (int i = 0; i < 10; ++i)
        factors << QStringLiteral("Factor%1 = ROUND(%2.Factor%1 * %2.UMRate, 6)").arg(i).arg(s);
    b << QStringLiteral("UPDATE %1 SET PackQty = ROUND(%1.PackQty * %1.PackUMRate, 6), Qty = ROUND(%1.Qty * %1.UMRate, 6), ")
             .arg(s)
      << QStringLiteral("  ") + factors.join(QStringLiteral(", ")) + QStringLiteral(", ")
      << QStringLiteral("  PackUM = T0101010.CuxUM, UMCode = T0101010.UMCode") << QStringLiteral("FROM T0101010 ")
      << otherUnits;
    // The quarter and the blank properties where a level groups by them.
    if (run.levels.contains(QStringLiteral("DocQuarter")))
        b << QStringLiteral("UPDATE %1 SET ").arg(s)
          << QStringLiteral("  DocQuarter = CASE WHEN DocMonth >= 1 and DocMonth <=3 THEN 1 WHEN DocMonth >= 4 and "
                            "DocMonth <=6 THEN 2 ")
          << QStringLiteral("    WHEN DocMonth >= 7 and DocMonth <=9 THEN 3 WHEN DocMonth >= 10 and DocMonth <=12 THEN "
                            "4 END ");
    // Without this, NULL and empty text would form two groups, and the NULL group would get no
    // part in ItemCode.
    QStringList blanks;
    for (const QString& code : run.levels)
        if (IsProperty(code))
            blanks << QStringLiteral("%1 = CASE WHEN %1 IS NULL OR %1 = '' THEN '-' ELSE %1 END").arg(code);
    if (!blanks.isEmpty())
        b << QStringLiteral("UPDATE %1 SET ").arg(s) + blanks.join(QStringLiteral(", "));

    // Group rows.
    QStringList keys;
    QList<bool> sumRows;
    // The keys grow with each level: for DeptCode then WHCode, the first pass groups by DeptID and
    // the second by DeptID, FTCode, WHCode. Columns of deeper levels stay NULL in title and
    // subtotal rows, which the code step below depends on.
    for (int i = 1; i <= levels; ++i) {
        keys << KeysOf(run.levels[i - 1]).keys;
        const QString k = keys.join(QStringLiteral(", "));
        // A title row carries keys but no sums. The last level gets none, as its rows have nothing
        // below them.
        if (i < levels && run.titles)
            b << QStringLiteral("INSERT INTO %1(RowID, DataType, %2 )").arg(t, k)
              << QStringLiteral("SELECT NewID(), %1, %2").arg(-i).arg(k) << QStringLiteral("FROM %1").arg(s)
              << QStringLiteral("GROUP BY %1").arg(k);
        // The deepest level is always summed, since it holds the actual result rows; run.sums only
        // decides about the levels above it.
        const bool withSums = i == levels || run.sums;
        sumRows << withSums;
        if (withSums)
            b << QStringLiteral("INSERT INTO %1(RowID, DataType, %2, %3 )").arg(t, k, c)
              << QStringLiteral("SELECT NewID(), %1, %2,%3").arg(i < levels ? i : 0).arg(k, u)
              << QStringLiteral("FROM %1").arg(s) << QStringLiteral("GROUP BY %1").arg(k);
    }

    // Codes and names.
    const QString append = QStringLiteral("UPDATE %1 SET ItemCode = ISNULL(ItemCode,'') + ").arg(t);
    // Each level appends its code, so department D1 with item P1 gives ' - D1 - P1' and the
    // department's title row ' - D1'. Rows whose key for a level is NULL match no condition and
    // keep the shorter code. Months below 10 get a zero, so that 05 comes before 10 as text. The
    // 'Z' added afterwards turns a subtotal into ' - D1Z', which sorts behind the department's
    // items.
    for (int i = 1; i <= levels; ++i) {
        const QString& code = run.levels[i - 1];
        if (code == u"DeptCode")
            b << append + QStringLiteral("' - ' + TR.DeptCode, DeptCode = TR.DeptCode, DeptName = TR.DeptName "
                                         "FROM T0100020 AS TR WHERE %1.DeptID = TR.DeptID ")
                              .arg(t);
        else if (code == u"PartCode")
            b << append + QStringLiteral("' - ' + TR.PartCode, PartCode = TR.PartCode, PartDesc = TR.PartDesc, "
                                         "UMCode = TR.UMCode, PackUM = TR.CuxUM, UMName = T0100045.UMName, "
                                         "PackUMName = TPackUM.UMName FROM T0101010 AS TR "
                                         "LEFT OUTER JOIN T0101011 AS TPUR ON TR.PartID = TPUR.PurPartID "
                                         "LEFT OUTER JOIN T0100045 ON TR.UMCode = T0100045.UMCode "
                                         "LEFT OUTER JOIN T0100045 AS TPackUM ON TR.CuxUM = TPackUM.UMCode "
                                         "WHERE %1.PartID = TR.PartID ")
                              .arg(t);
        else if (code == u"MCCode")
            b << append + QStringLiteral("' - ' + TR.MCCode, MCCode = TR.MCCode, MCName = TR.MCName "
                                         "FROM T0101001 AS TR WHERE %1.MCID = TR.MCID ")
                              .arg(t);
        else if (code == u"WHCode")
            b << append + QStringLiteral("' - ' + %1.FTCode + ' - ' + %1.WHCode, WHName = TR.WHName "
                                         "FROM T0100030 AS TR WHERE %1.FTCode = TR.FTCode AND %1.WHCode = TR.WHCode ")
                              .arg(t);
        else if (code == u"DocMonth")
            b << append + QStringLiteral("' - ' + CAST(%1.DocMonth AS nvarchar) WHERE %1.DocMonth IS NOT NULL AND "
                                         "%1.DocMonth >= 10")
                              .arg(t)
              << append + QStringLiteral("' - 0' + CAST(%1.DocMonth AS nvarchar) WHERE %1.DocMonth IS NOT NULL AND "
                                         "%1.DocMonth < 10")
                              .arg(t);
        else if (IsProperty(code))
            b << append + QStringLiteral("' - ' + %1.%2 WHERE %1.%2 IS NOT NULL ").arg(t, code);
        else   // DocYear, DocQuarter, ObjType
            b << append + QStringLiteral("' - ' + CAST(%1.%2 AS nvarchar) WHERE %1.%2 IS NOT NULL").arg(t, code);
    }

    // Closing statements.
    b << QStringLiteral("UPDATE %1 SET ItemCode = ISNULL(ItemCode,'') + 'Z' WHERE DataType > 0 AND DataType < %2")
             .arg(t)
             .arg(levels);
    // The count is needed because a SUM without GROUP BY returns a row even for an empty source,
    // and the list would show a total of nothing. The total is taken from the source table; adding
    // up the result table would count subtotals again.
    b << QStringLiteral("DECLARE @iCount integer") << QStringLiteral("SELECT @iCount = COUNT(*) FROM %1").arg(t)
      << QStringLiteral("IF ISNULL(@iCount,0) > 0")
      << QStringLiteral("INSERT INTO %1(RowID, DataType, ItemCode, %2 )").arg(t, c)
      << QStringLiteral("SELECT NewID(), 1000, 'ZZZZZZZZ-', %1").arg(u) << QStringLiteral("FROM %1").arg(s);
    b << QStringLiteral("DECLARE @TotalValue numeric(19, 6) ");
    // Runs after the total row exists, as the percentage divides by it. With a total of 1000, a
    // row of 250 for a quantity of 20 gets 25 percent and a price of 12.50. A zero total or
    // quantity gives NULL instead of a division by zero.
    if (hasItTotal)
        b << QStringLiteral("SELECT @TotalValue = ItTotal FROM %1 WHERE DataType = 1000").arg(t)
          << QStringLiteral("UPDATE %1 SET").arg(t)
          << QStringLiteral("  ValuePercent = CASE ISNULL(@TotalValue,0) WHEN 0 THEN NULL ELSE "
                            "ROUND(ItTotal / @TotalValue * 100,4) END,")
          << QStringLiteral("  AvgPrice = CASE ISNULL(Qty,0) WHEN 0 THEN NULL ELSE ROUND(ItTotal / Qty,2) END ")
          << QStringLiteral("WHERE ISNULL(ItTotal,0) <> 0");

    // Labels.
    for (int i = 1; i <= levels; ++i) {
        // Labels are written only after ItemCode is complete: a subtotal's 0 in DocMonth would
        // otherwise be appended as ' - 00'.
        const LevelKeys level = KeysOf(run.levels[i - 1]);
        // The subtotal of level i - 1 is labelled in the column of level i, which is still empty
        // in that row. With DeptCode and PartCode, the department stays readable and PartDesc
        // shows '小计'.
        if (sumRows[i - 1] && i > 1)
            b << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE DataType = %4")
                     .arg(t, level.name, level.numeric ? QStringLiteral("0") : QStringLiteral("'小计'"))
                     .arg(i - 1);
        // The grand total has no level above it, so its label goes into the first level's column,
        // as -1 where that column is numeric.
        if (i == 1)
            b << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE DataType = 1000 ")
                     .arg(t, level.name, level.numeric ? QStringLiteral("-1") : QStringLiteral("'累计'"));
    }

    // Empty sums, in one pass.
    QStringList empties;
    // Applies to title, subtotal and total rows too. ValuePercent and AvgPrice are not in the list
    // and keep what was calculated above.
    for (const QString& name : summed)
        empties << QStringLiteral("%1 = CASE WHEN ISNULL(%1,0) = 0 THEN NULL ELSE %1 END").arg(name);
    if (!empties.isEmpty())
        b << QStringLiteral("UPDATE %1 SET ").arg(t) + empties.join(QStringLiteral(", "));
    return b.join(u'\n') + u'\n';
}

} // namespace stockplus
