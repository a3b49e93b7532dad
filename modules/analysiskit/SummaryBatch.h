#pragma once
// The batch of the sales and purchase summaries, one text for both twins:
// the source rows (the source provider's token, so the session's access
// filters hold, under the report's condition) are summed into the source
// table per group of the finest level (and item and units for lines);
// line quantities are converted into the item's sales (purchase) units;
// then the title, detail and subtotal rows are grouped level by
// level into the report table (created empty by the create text), the
// levels' codes and names are looked up, the grand total, the shares and
// average prices computed and every zero sum stored as NULL.
//
// Sort key ItemCode: each level a row carries appends " - " + its code +
// TAB + a mark, "0" on the level's own title rows, "2" on its subtotal
// rows, "1" on the rows of the deeper levels and the detail rows; so under
// "ORDER BY ItemCode, DataType" a group's title comes first, then its
// members, then its subtotal, whatever the codes (the tab sorts below every
// character a code holds). The grand total's key "ZZZZZZZZ-" sorts after
// every group key, which all begin with a blank.

#include <QString>
#include <QStringList>

namespace analysiskit {

struct Level {
    enum class Kind { Master, Date, Month, Property };
    Kind kind = Kind::Master;
    QStringList keys;        // grouping columns ("CustomerID"; "FTCode", "WHCode")
    QString nameColumn;      // "CustName"; the column itself for date and property levels
    // Master levels: the code appended (over TR), the master table, its join
    // to the report table T and the columns set from it.
    QString codeSql;         // "TR.CustCode"
    QString master;          // "T0108010"
    QStringList masterKeys;  // the master's columns matching keys ("CustomerID"; "EmpID" for SpID)
    QString setColumns;      // "CustCode = TR.CustCode, CustName = TR.CustName"
    QString masterCondition; // more of the join ("TR.GroupID = 10"); empty for none
    QString masterJoins;     // joins after "FROM <master> AS TR" (the item's unit rows); empty for none
};

struct UnitTable {
    QString table;           // "T0101012"
    QString partKey;         // "SalPartID"
    QString unit;            // "SalUM"
    QString packUnit;        // "SalPackUM"
};

// One value row of each group (year comparison): its FieldNo, caption and
// the aggregate of each summed column.
struct ValueRow {
    int fieldNo = 0;
    QString caption;
    QStringList aggregates;  // parallel to SummarySpec::sumColumns
};

struct SummarySpec {
    int objType = 0;
    QString createText;      // drops and creates the report table empty, all columns nullable
    QString table;           // "#TSalCollect"
    QString sourceTable;     // "#TSalCollectSource"
    QString sourceSql;       // "(#QX_SAlDetailForOrder#)" or any derived table
    QString condition;       // the report's condition on the source (empty: none)
    bool noRight = false;    // the user group has no right: no source row
    bool lineSource = false;
    UnitTable units;         // line sources
    QStringList qtyColumns;  // converted by UMRate (Qty, OpenQty ..., Factor0..9)
    QStringList sumColumns;  // summed (money, quantity and factor columns)
    // The source expression of each summed column (empty, or shorter than
    // sumColumns: the column itself), e.g. the month pivot's
    // "CASE DocMonth WHEN 3 THEN ItTotal ELSE 0 END" for MarSUM.
    QStringList sumExpressions;
    // The source columns the sums read (empty: sumColumns), summed per
    // finest group before the levels are built.
    QStringList sourceColumns;
    QString valueColumn;     // NetTotal or ItTotal; empty: no shares and no average prices
    QList<Level> levels;
    // Several value rows per group in place of one (FieldNo, FieldDesc).
    QList<ValueRow> valueRows;
    // Statements run after the captions, before zeros become NULL.
    QStringList finishing;
    bool titles = false;
    bool subtotals = false;
};

QString SummaryBatch(const SummarySpec& spec);

// The month reports' summed columns JanSUM to DecSUM and TotalSUM with their
// pivot of the value column over DocMonth (spec.sumColumns and
// spec.sumExpressions); the value rows carry no share.
void SetMonthPivot(SummarySpec& spec, const QString& valueColumn);

// The year comparison: per group one row per value (FieldNo) with YearSUM
// (the year under review) and ComparativeSUM; DifferenceSUM and Percentage
// where both are not 0; the grouping's code and name columns (groupColumns)
// only on the FieldNo 0 rows. A value with a ratio (the margin: numerator
// GrosProfit over denominator ItTotal, in per cent) is the ratio of the
// group's sums per year, NULL when the denominator's sum is 0.
struct ComparedValue {
    int fieldNo = 0;
    QString caption;
    QString column;          // summed column
    QString denominator;     // empty: a plain sum; else column / denominator * 100
};
void SetYearComparison(SummarySpec& spec, int year, int comparisonYear, const QList<ComparedValue>& values,
                       const QStringList& groupColumns);

} // namespace analysiskit
