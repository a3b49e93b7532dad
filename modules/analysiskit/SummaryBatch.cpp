/*
 * Builds the text of one SQL script; nothing here runs it. SetYearComparison or SetMonthPivot may
 * first rewrite the sum settings of a spec, then SummaryBatch turns the spec into statements
 * joined by line breaks. The statements pass their data through two tables: the source table is
 * filled and converted, and the report table is grouped from it. Their order matters, because each
 * step reads what the earlier ones left there: keys need the inserted rows, shares need the total
 * row, and zeros may only become NULL once the divisions are done.
 */
#include "modules/analysiskit/SummaryBatch.h"

#include "framework/ReportTable.h"
#include "ledger/BookBatch.h"

#include <QRegularExpression>

#include <string_view>

namespace analysiskit {

namespace {

// Lists the keys of the first `count` levels, outermost first. `count` may not exceed the number
// of levels, since at() does not check the range for the caller.
QString KeysOf(const QList<Level>& levels, int count)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << levels.at(i).keys;
    return keys.join(QStringLiteral(", "));
}

// The code a level appends, as an SQL text expression over the report table
// (date and property levels) or the master row TR.
QString CodeSql(const Level& level, const QString& table)
{
    Q_UNUSED(table);
    const QString& column = level.keys.at(0);
    switch (level.kind) {
    case Level::Kind::Date:
        return QStringLiteral("CAST(%1 AS nvarchar(10))").arg(column);
    case Level::Kind::Month:
        // The key is compared as text, so months are padded to two digits: 3 becomes '03' and
        // sorts before '10'.
        return QStringLiteral("CASE WHEN %1 < 10 THEN '0' ELSE '' END + CAST(%1 AS nvarchar(10))").arg(column);
    case Level::Kind::Property:
        return column;
    case Level::Kind::Master:
        break;
    }
    return level.codeSql;
}

} // namespace

QString SummaryBatch(const SummarySpec& spec)
{
    const QString& t = spec.table;
    const QString& src = spec.sourceTable;
    const int n = int(spec.levels.size());
    QStringList s;
    s << QStringLiteral("-- rights: %1").arg(spec.objType);
    // SELECT INTO creates its target and fails if the table exists, so the drop has to come before
    // it.
    s << BookBatch::DropTableText(src).trimmed();
    s << spec.createText.trimmed();
    // b. the source rows, summed per group of the finest level (the keys of
    // every level) and, for line sources, per item and units; with the year
    // and month where a level or a sum reads them. Every later sum is a sum
    // of these sums, so the groups, totals and shares are those of the
    // lines, and the unit conversion below runs once per item, unit and
    // group instead of once per line.
    QString where = QStringLiteral("WHERE (1 = 1)");
    // A condition that is never true still lets the whole script run: the source table is created
    // empty, no group arises, and the row count further down suppresses the total.
    if (spec.noRight)
        where += QStringLiteral(" AND (-1=1)");
    // The parentheses matter when the condition holds an OR: without them, "(-1=1) AND A OR B"
    // would let every row with B through.
    if (!spec.condition.trimmed().isEmpty())
        where += QStringLiteral(" AND (") + spec.condition + u')';
    QStringList expressions = spec.sumExpressions;
    for (const ValueRow& row : spec.valueRows)
        expressions << row.aggregates;
    // Searches the sum texts for a column as a whole word. This is how a CASE over DocYear or
    // DocMonth gets that column into the source table without being a level key.
    const auto reads = [&](const char* column) {
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QLatin1StringView(column)));
        for (const QString& e : expressions)
            if (word.match(e).hasMatch())
                return true;
        return false;
    };
    bool quarter = false;
    QStringList groups;
    for (const Level& level : spec.levels)
        for (const QString& key : level.keys) {
            // DocQuarter is computed, not read from the source, so it stays out of the grouping
            // columns and only sets the flag.
            if (key == u"DocQuarter")
                quarter = true;
            else if (!groups.contains(key))
                groups << key;
        }
    // The quarter is derived from DocMonth, so the month must be grouped with it. Levels DocYear
    // and DocQuarter give one source row per month; April lands in quarter 2, and the level sums
    // later add the months up. The string_view makes this a comparison of text, not of pointers.
    for (const char* date : {"DocYear", "DocMonth"})
        if (!groups.contains(QLatin1StringView(date)) && (reads(date) || (quarter && date == std::string_view("DocMonth"))))
            groups << QString::fromLatin1(date);
    // The units must stay apart until they are converted: 24 pieces and 1 box of the same item
    // cannot be added yet.
    if (spec.lineSource)
        for (const char* c : {"PartID", "UMCode", "PackUM"})
            if (!groups.contains(QLatin1StringView(c)))
                groups << QString::fromLatin1(c);
    QStringList selected = groups;
    // Selected without being grouped, which SQL allows because the expression depends on the
    // grouped DocMonth alone.
    if (quarter)
        selected << QStringLiteral("CAST(CASE WHEN DocMonth <= 3 THEN 1 WHEN DocMonth <= 6 THEN 2 "
                                   "WHEN DocMonth <= 9 THEN 3 ELSE 4 END AS integer) AS DocQuarter");
    // Names such as MarSUM exist only in the report table, so a pivot or comparison lists the real
    // source columns separately.
    const QStringList summed = spec.sourceColumns.isEmpty() ? spec.sumColumns : spec.sourceColumns;
    for (const QString& c : summed)
        selected << QStringLiteral("SUM(%1) AS %1").arg(c);
    // All five texts go in with one arg() call, which replaces in a single pass; a "%1" inside the
    // condition, as in LIKE '%1%', is therefore left alone.
    s << QStringLiteral("SELECT %1 INTO %2 FROM %3 AS TA %4 GROUP BY %5")
             .arg(selected.join(QStringLiteral(", ")), src, spec.sourceSql, where, groups.join(QStringLiteral(", ")));
    // c. line quantities into the item's sales (purchase) units: the rate of
    // each item and unit pair once, exact to 18 digits (the conversion
    // rounds its result to 6 decimals: the rate of one unit would make 24
    // pieces 1.999992 boxes), the pack rate 1 for a dynamic pack unit;
    // items without such data keep their quantities.
    QStringList converted;
    // PackQty counts as a quantity even if qtyColumns does not name it. Columns that are not
    // summed are skipped, as the source table lacks them.
    for (const QString& c : summed)
        if (c == u"PackQty" || spec.qtyColumns.contains(c))
            converted << c;
    if (spec.lineSource && !converted.isEmpty()) {
        const UnitTable& u = spec.units;
        const QString rates = src + QStringLiteral("Rates");
        // Converting 10^12 units and dividing by 10^12 moves the rounding from the 6th to the 18th
        // decimal: a piece in boxes of 12 becomes 0.083333333333333333, and 24 pieces miss 2 by
        // only 8 in the 18th decimal.
        const QString scale = QStringLiteral("1000000000000");
        s << BookBatch::DropTableText(rates).trimmed();
        // The casts give the new columns their type; a bare 1 would create integer columns that
        // cannot hold a fraction.
        s << QStringLiteral("SELECT DISTINCT PartID, UMCode, PackUM, CAST(1 AS numeric(38, 18)) AS UMRate, "
                            "CAST(1 AS numeric(38, 18)) AS PackUMRate INTO %1 FROM %2")
                 .arg(rates, src);
        // Used as a scalar subquery for one rate row, so the unit table may hold at most one row
        // per item.
        const QString item = QStringLiteral("FROM %1 U LEFT OUTER JOIN T0101010 P ON U.%2 = P.PartID WHERE U.%2 = %3.PartID")
                                 .arg(u.table, u.partKey, rates);
        // COALESCE stands outside the subquery so that it covers a missing unit row as well as a
        // NULL result; both give rate 1.
        s << QStringLiteral("UPDATE %1 SET UMRate = COALESCE((SELECT dbo.ConvertUM(%1.PartID, %1.UMCode, U.%2, %4) / %4 %3), 1), "
                            "PackUMRate = COALESCE((SELECT CASE WHEN ISNULL(P.DynamicUM, 0) = 0 "
                            "THEN dbo.ConvertUM(%1.PartID, %1.PackUM, U.%5, %4) / %4 ELSE 1 END %3), 1)")
                 .arg(rates, u.unit, item, scale, u.packUnit);
        QStringList set;
        for (const QString& c : converted)
            set << QStringLiteral("%1 = %1 * R.%2").arg(c, c == u"PackQty" ? QStringLiteral("PackUMRate") : QStringLiteral("UMRate"));
        // NULL never equals NULL, so without ISNULL on both sides the lines without a pack unit
        // would find no rate and keep unconverted quantities.
        s << QStringLiteral("UPDATE %1 SET %2 FROM %3 AS R WHERE R.PartID = %1.PartID AND ISNULL(R.UMCode, '') = ISNULL(%1.UMCode, '') "
                            "AND ISNULL(R.PackUM, '') = ISNULL(%1.PackUM, '')")
                 .arg(src, set.join(QStringLiteral(", ")), rates);
    }
    // d. property levels without a value group under "-".
    for (const Level& level : spec.levels)
        if (level.kind == Level::Kind::Property)
            s << QStringLiteral("UPDATE %1 SET %2 = '-' WHERE %2 IS NULL OR %2 = ''").arg(src, level.keys.value(0));
    // e. title, subtotal and detail rows.
    QStringList sumNames;
    QStringList sums;
    for (qsizetype i = 0; i < spec.sumColumns.size(); ++i) {
        const QString& c = spec.sumColumns.at(i);
        sumNames << c;
        // Gives "SUM(ItTotal) AS ItTotal" for a plain column and "SUM(CASE DocMonth WHEN 3 ...
        // END) AS MarSUM" for a pivot. value() yields an empty string past the end, so the
        // expression list may be shorter.
        sums << QStringLiteral("SUM(%1) AS %2").arg(spec.sumExpressions.value(i).isEmpty() ? c : spec.sumExpressions.at(i), c);
    }
    // Remembers per level, from index 0, whether value rows were written; the caption step reads
    // it.
    QList<bool> valueRows;
    // DataType encodes the kind of row: -i for titles of level i, i for its subtotals, 0 for the
    // finest level. With three levels that is -1, -2, 1, 2 and 0.
    for (int i = 1; i <= n; ++i) {
        const QString k = KeysOf(spec.levels, i);
        if (i < n && spec.titles)
            s << QStringLiteral("INSERT INTO %1 (RowID, DataType, %2) SELECT NewID(), %3, %2 FROM %4 GROUP BY %2")
                     .arg(t, k, QString::number(-i), src);
        const bool values = i == n || spec.subtotals;
        valueRows << values;
        if (values && spec.valueRows.isEmpty())
            s << QStringLiteral("INSERT INTO %1 (RowID, DataType, %2, %3) SELECT NewID(), %4, %2, %5 FROM %6 GROUP BY %2")
                     .arg(t, k, sumNames.join(QStringLiteral(", ")), QString::number(i == n ? 0 : i),
                          sums.join(QStringLiteral(", ")), src);
        if (values)
            for (const ValueRow& row : spec.valueRows)
                s << QStringLiteral("INSERT INTO %1 (RowID, DataType, FieldNo, FieldDesc, %2, %3) "
                                    "SELECT NewID(), %4, %5, %6, %2, %7 FROM %8 GROUP BY %2")
                         .arg(t, k, sumNames.join(QStringLiteral(", ")), QString::number(i == n ? 0 : i),
                              QString::number(row.fieldNo), BookBatch::SqlLiteral(row.caption),
                              row.aggregates.join(QStringLiteral(", ")), src);
    }
    // f. codes, names and sort keys, level by level: one statement per mark
    // (a literal, so the key is a plain concatenation on every backend).
    // Every row that carries the level takes its part of the key, also when
    // its key has no master row (an empty key, a customer without a
    // province): so such a group's members and subtotal stay together.
    // Then the names from the master rows.
    for (int i = 1; i <= n; ++i) {
        // Levels must run in ascending order, as each update appends to ItemCode. For customer C01
        // and item A1 the detail row first gets C01 with mark 1, then A1 with mark 1; the
        // customer's subtotal stops after C01 with mark 2.
        const Level& level = spec.levels.at(i - 1);
        const QString own = QString::number(i);
        const QString title = QString::number(-i);
        // The three row sets do not overlap, so a row gets one mark per level. Rows of outer
        // levels match none of them and keep their shorter key.
        const QList<std::pair<QString, QString>> marks{
            {QStringLiteral("'0'"), QStringLiteral("DataType = ") + title},
            {QStringLiteral("'2'"), QStringLiteral("DataType = ") + own},
            {QStringLiteral("'1'"), QStringLiteral("(DataType = 0 OR (DataType <> 1000 AND (DataType > %1 OR DataType < %2)))")
                                        .arg(own, title)}};
        QStringList join;
        for (int j = 0; j < level.keys.size(); ++j)
            join << QStringLiteral("%1.%2 = TR.%3").arg(t, level.keys.at(j), level.masterKeys.value(j, level.keys.at(j)));
        if (!level.masterCondition.isEmpty())
            join << level.masterCondition;
        // The subquery leaves out masterJoins, so codeSql cannot use columns those joins bring in.
        const QString code = level.kind == Level::Kind::Master
                                 ? QStringLiteral("(SELECT %1 FROM %2 AS TR WHERE %3)")
                                       .arg(level.codeSql, level.master, join.join(QStringLiteral(" AND ")))
                                 : CodeSql(level, t);
        for (const auto& [mark, rows] : marks)
            s << QStringLiteral("UPDATE %1 SET ItemCode = %2 WHERE %3")
                     .arg(t,
                          ReportTable::GroupKeySql(QStringLiteral("ISNULL(ItemCode, '') + ' - '"),
                                                   QStringLiteral("ISNULL(%1, '')").arg(code), mark),
                          rows);
        // Rows of outer levels have NULL in this level's keys and match no master row, so their
        // name column stays free for the caption.
        if (level.kind == Level::Kind::Master)
            s << QStringLiteral("UPDATE %1 SET %2 FROM %3 AS TR %4 WHERE %5")
                     .arg(t, level.setColumns, level.master, level.masterJoins, join.join(QStringLiteral(" AND ")));
    }
    // h. the grand total, over the whole source.
    s << QStringLiteral("DECLARE @iCount integer");
    // SUM without GROUP BY returns a row even over an empty table; the count keeps an empty report
    // from showing a lone total.
    s << QStringLiteral("SELECT @iCount = COUNT(*) FROM %1").arg(t);
    if (spec.valueRows.isEmpty())
        s << QStringLiteral("IF ISNULL(@iCount,0) > 0 INSERT INTO %1 (RowID, DataType, ItemCode, %2) "
                            "SELECT NewID(), 1000, 'ZZZZZZZZ-', %3 FROM %4")
                 .arg(t, sumNames.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), src);
    // Aggregated from the source again, since ratios cannot be added up from the groups.
    for (const ValueRow& row : spec.valueRows)
        s << QStringLiteral("IF ISNULL(@iCount,0) > 0 INSERT INTO %1 (RowID, DataType, ItemCode, FieldNo, FieldDesc, %2) "
                            "SELECT NewID(), 1000, 'ZZZZZZZZ-', %3, %4, %5 FROM %6")
                 .arg(t, sumNames.join(QStringLiteral(", ")), QString::number(row.fieldNo),
                      BookBatch::SqlLiteral(row.caption), row.aggregates.join(QStringLiteral(", ")), src);
    // i. shares (and average prices of line sources) on the value rows.
    const QString& v = spec.valueColumn;
    if (!v.isEmpty()) {
        s << QStringLiteral("DECLARE @TotalValue numeric(19, 6)");
        s << QStringLiteral("SELECT @TotalValue = %1 FROM %2 WHERE DataType = 1000").arg(v, t);
        // For example 33.33 of 265.01 gives 12.58; a zero or missing total gives NULL instead of a
        // division by zero.
        QString share = QStringLiteral("ValuePercent = CASE WHEN ISNULL(@TotalValue, 0) = 0 THEN NULL ELSE %1 / @TotalValue * 100 END")
                            .arg(v);
        if (spec.lineSource)
            share += QStringLiteral(", AvgPrice = CASE WHEN ISNULL(Qty, 0) = 0 THEN NULL ELSE ItTotal / Qty END, "
                                    "AvgPriceFC = CASE WHEN ISNULL(Qty, 0) = 0 THEN NULL ELSE ItTotalFC / Qty END");
        // Titles, with their negative DataType, are left out; the total row is included and gets
        // 100.
        s << QStringLiteral("UPDATE %1 SET %2 WHERE DataType >= 0 AND ISNULL(%3, 0) <> 0").arg(t, share, v);
    }
    // j. captions.
    const auto isDate = [](const Level& level) {
        return level.kind == Level::Kind::Date || level.kind == Level::Kind::Month;
    };
    for (int i = 2; i <= n; ++i) {
        if (!valueRows.at(i - 2))
            continue;
        const Level& level = spec.levels.at(i - 1);
        // A subtotal of level i - 1 is labelled in the name column of level i: with customer and
        // item, '小计' goes into the item's name where DataType = 1. Date columns take 0 in place of
        // the text.
        s << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE DataType = %4")
                 .arg(t, level.nameColumn, isDate(level) ? QStringLiteral("0") : QStringLiteral("'小计'"),
                      QString::number(i - 1));
    }
    if (n > 0)
        s << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE DataType = 1000")
                 .arg(t, spec.levels.first().nameColumn,
                      isDate(spec.levels.first()) ? QStringLiteral("-1") : QStringLiteral("'累计'"));
    s << spec.finishing;
    // k. zero sums stored as NULL, in one pass.
    QStringList nulls;
    for (const QString& c : spec.sumColumns)
        nulls << QStringLiteral("%1 = CASE WHEN %1 = 0 THEN NULL ELSE %1 END").arg(c);
    if (!nulls.isEmpty())
        s << QStringLiteral("UPDATE %1 SET %2").arg(t, nulls.join(QStringLiteral(", ")));
    return s.join(u'\n') + u'\n';
}

// Replaces the sum settings and the finishing list, so statements of the caller's own must be
// added afterwards. spec.table must already be set, because its name is written into the finishing
// texts.
void SetYearComparison(SummarySpec& spec, int year, int comparisonYear, const QList<ComparedValue>& values,
                       const QStringList& groupColumns)
{
    // ELSE 0 makes a year without rows sum to 0, which the zero test on a denominator relies on.
    const auto yearSum = [](int y, const QString& column) {
        return QStringLiteral("SUM(CASE DocYear WHEN %1 THEN %2 ELSE 0 END)").arg(y).arg(column);
    };
    const auto aggregate = [&](int y, const ComparedValue& v) {
        if (v.denominator.isEmpty())
            return yearSum(y, v.column);
        return QStringLiteral("CASE WHEN %1 = 0 THEN NULL ELSE %2 / %1 * 100 END")
            .arg(yearSum(y, v.denominator), yearSum(y, v.column));
    };
    spec.sumColumns = {QStringLiteral("YearSUM"), QStringLiteral("ComparativeSUM")};
    spec.sumExpressions.clear();
    spec.valueColumn.clear();
    spec.valueRows.clear();
    spec.sourceColumns.clear();
    for (const ComparedValue& v : values) {
        spec.valueRows << ValueRow{v.fieldNo, v.caption, {aggregate(year, v), aggregate(comparisonYear, v)}};
        // A column may serve several values, such as an amount that is also a denominator; it is
        // listed once because SELECT INTO rejects duplicate column names.
        for (const QString& c : {v.column, v.denominator})
            if (!c.isEmpty() && !spec.sourceColumns.contains(c))
                spec.sourceColumns << c;
    }
    const QString& t = spec.table;
    // The WHERE clause also keeps the divisor from being 0. 200 against 50 gives a difference of
    // 150 and 300 per cent.
    spec.finishing = {QStringLiteral("UPDATE %1 SET DifferenceSUM = YearSUM - ComparativeSUM, "
                                     "Percentage = ROUND((YearSUM - ComparativeSUM) / ComparativeSUM, 4) * 100 "
                                     "WHERE ISNULL(YearSUM,0) <> 0 AND ISNULL(ComparativeSUM,0) <> 0")
                          .arg(t)};
    if (!groupColumns.isEmpty()) {
        QStringList nulls;
        for (const QString& c : groupColumns)
            nulls << c + QStringLiteral(" = NULL");
        // Running after the captions, this also clears those from the rows with FieldNo above 0.
        spec.finishing << QStringLiteral("UPDATE %1 SET %2 WHERE FieldNo > 0").arg(t, nulls.join(QStringLiteral(", ")));
    }
    // These two columns are not in sumColumns, so the closing pass over zeros does not reach them:
    // 2 against 2 would otherwise show 0.
    for (const char* c : {"DifferenceSUM", "Percentage"})
        spec.finishing << QStringLiteral("UPDATE %1 SET %2 = NULL WHERE ISNULL(%2, 0) = 0").arg(t, QLatin1StringView(c));
}

// Derives thirteen sums from one source column: a source row of month 3 adds to MarSUM and
// TotalSUM and counts 0 in the other months. If the value is listed in qtyColumns, it is converted
// before it is spread.
void SetMonthPivot(SummarySpec& spec, const QString& valueColumn)
{
    static const char* const Months[] = {"JanSUM", "FebSUM", "MarSUM", "AprSUM", "MaySUM", "JunSUM",
                                         "JulSUM", "AugSUM", "SepSUM", "OctSUM", "NovSUM", "DecSUM"};
    spec.sumColumns.clear();
    spec.sumExpressions.clear();
    for (int m = 1; m <= 12; ++m) {
        spec.sumColumns << QString::fromLatin1(Months[m - 1]);
        spec.sumExpressions << QStringLiteral("CASE DocMonth WHEN %1 THEN %2 ELSE 0 END").arg(m).arg(valueColumn);
    }
    spec.sumColumns << QStringLiteral("TotalSUM");
    spec.sumExpressions << valueColumn;
    spec.sourceColumns = {valueColumn};
    spec.valueColumn.clear();
}

} // namespace analysiskit
