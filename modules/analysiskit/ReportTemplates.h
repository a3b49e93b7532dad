#pragma once
// The report tables of the sales and purchase analysis and the batch specs
// built on them: per side (sales or purchase) and data source the source
// provider and its source type, the create text of each report table (the
// summary per source type, one month table and one comparison table per
// side), the summed and converted columns, the month frame's value lists
// and the comparison's value rows (FieldNo).
//
// Create texts: the table is dropped and made empty by a SELECT ... INTO
// over the source's document tables under a condition that is never true;
// every column is typed by CAST and then made nullable by one ALTER per
// column (ReportTable::AlterToNullable), so title, subtotal and total rows
// can leave any column empty. Quantities, factors, average prices, shares
// and the month and year sums are numeric(19, 6); money columns and the
// comparison's Percentage numeric(19, 2).
//
// The report's condition enters SummarySpec::condition; it must be built
// from numbers and fixed texts only (PeriodCondition, the document state
// and currency texts of the caller); level codes are mapped through
// LevelFor, so no text typed by a user reaches the batch.

#include "framework/ReportTable.h"
#include "modules/analysiskit/Levels.h"
#include "modules/analysiskit/SummaryBatch.h"

#include <optional>

namespace analysiskit {

enum class Trade { Sales, Purchase };

// The side's levels and units (SalesSide / PurchaseSide).
const Side& SideOf(Trade trade);

// One data source at one level.
struct Source {
    QString code;            // "Q" quotations (sales only), "O" orders, "I" bills, "D" deliveries / receipts
    bool line = false;       // line level (NeedsLines) or header level
    int type = 0;            // Q 2/1, O 4/3, I 6/5, D 8/7 (header/line): the grid's view key and value-list number
    QString provider;        // "QX_SAlDetailForOrder"
    int objType = 0;         // the document type of the header table (8101, 3301, ...)
};

// The source of a data-source code at a level; none for a code the side
// does not have (purchase quotations, an unknown code).
std::optional<Source> SourceFor(Trade trade, const QString& code, bool line);

// One report table.
struct ReportTemplate {
    QString table;           // "#TSalCollect"
    QString sourceTable;     // "#TSalCollectSource"
    QString listProvider;    // "QX_SALCollect"
    QString createText;      // drop, create empty, ALTER every column but RowID to nullable
    QList<ReportTable::Column> columns;  // the table's columns in order
    QStringList sumColumns;  // summed columns (summary: money, quantity and factor columns)
    QStringList qtyColumns;  // converted into the item's units by UMRate (line sources)
    QString valueColumn;     // the share's column, NetTotal or ItTotal (summary); empty otherwise
};

// The summary table of a source (#TSalCollect / #TPurCollect).
ReportTemplate SummaryTemplate(Trade trade, const Source& source);
// The month table of a side, one structure for every source (#TSalCollectMonth / #TPurCollectMonth).
ReportTemplate MonthTemplate(Trade trade);
// The comparison table of a side (#TSalCollectComparative / #TPurCollectComparative).
ReportTemplate ComparisonTemplate(Trade trade);

// A value the month frame offers: its column and caption.
struct ValueItem {
    QString fieldName;
    QString caption;
};
// The month frame's value list of a list number (1 to 8, the source type).
QList<ValueItem> MonthValues(Trade trade, int listNumber);
// The comparison's value rows of a source: FieldNo 0 the amount, 1 and 2
// the quantities (line sources), the bill lines' tax, charges and profit.
QList<ComparedValue> ComparisonValues(Trade trade, const Source& source);

// What a reload asks for.
enum class Report { Summary, Month, Comparison };
struct ReportRequest {
    Trade trade = Trade::Sales;
    Report report = Report::Summary;
    Source source;
    QStringList levels;      // level codes in order ("CustCode", "PartCode")
    QString condition;       // the frames' condition on the source (see above); empty: none
    bool noRight = false;    // the user group has no right on the report's object type
    bool titles = false;     // ckTitleVisible
    bool subtotals = false;  // ckSumVisible
    QString monthValue;      // month report: the value's column (MonthValues)
    int year = 0;            // comparison: the year under review
    int comparisonYear = 0;  // comparison: the year compared with it
};

// The report's object type (8150-8152, 3350-3352).
int ReportObjType(Trade trade, Report report);

// The batch spec of a request, ready for SummaryBatch; none, with the
// message in *error, for a level code the side does not offer, no level, or
// a month value the source does not have.
std::optional<SummarySpec> SpecFor(const ReportRequest& request, QString* error = nullptr);

// The report table and list provider a request reads (the template of SpecFor).
ReportTemplate TemplateFor(const ReportRequest& request);

} // namespace analysiskit
