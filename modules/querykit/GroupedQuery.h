#pragma once
// The grouped query engine: after a list has been opened ordered by its
// group keys (SortText = the level list joined by commas, then the form's
// default order), it asks the server for one summed result per shown level
// and one grand total, and merges title, subtotal and total rows into the
// list. Every grouped form (the sales detail and summary queries, the sales
// follow-up lists, the purchase queries and their follow-up lists) gives the
// engine only a GroupSpec (what its items and fields are) and a GroupRun
// (what this load chose); nothing in here knows a form.
//
// Row kinds in the list, by its integer field DataType:
//   0      detail row (the provider's)
//   -L     title row of a group of level L (1 = outermost)
//   L      subtotal row of level L
//   1000   the total row, always last, added whenever the list has rows
// Every added row gets a new GUID text in RowID (in an integer RowID the
// numbers -1, -2, ... in the order the rows are added) and false in each flag of
// GroupSpec::clearedFlags that the list has (the total also in each of
// GroupSpec::totalClearedFlags).
//
// Server SQL (sent with GetReportData, the provider's SQL wrapped with the
// list's WHERE text in place of #SQLText#; parts separated by "\n\r"):
//   level i: SELECT k1, .., ki,<aggs> FROM (#SQLText#) TS GROUP BY k1, .., ki ORDER BY k1, .., ki
//   total:   SELECT <aggs> FROM (#SQLText#) TS
// where <aggs> is, for every float, currency or decimal field of the list in
// field order, "SUM(f) AS f", or "ROUND(AVG(f),6) AS f" for an averaged one.
// A level is fetched only when it is shown: every level with multiLevel,
// else only the last. So one call per shown level plus one, whatever the
// number of rows.
//
// Keys: a group's sum row is found by its key values, never by position, and
// a group breaks where a key changes, both under the rule the server groups
// by: text by the gateway's collation (case, width and trailing blanks do
// not count; platform::sql::TextKey), NULL apart from empty text, integer
// keys as numbers. A group the server gave no sum row for (or a fetch that
// failed) still gets its title and subtotal rows, without sums; the first
// failed fetch's text is returned in GroupResult::error.
//
// Labels: a subtotal of the last level writes "小计" into
// GroupSpec::deepestLabel (DocNum); a subtotal of level L < last writes it
// into the name field of level L + 1 (for an item without a name field, a
// date item, its key field gets 0). The total writes "累计" into the name
// field of level 1 (a date item's key gets -1); with no level into the first
// of GroupSpec::totalLabels the list has.
//
// Cost: the group rows are appended to the list, then the list is rebuilt
// once in the merged order (AppendRowsFrom of every position, the values
// shared, not copied) into a fresh store that replaces the list's, so the
// merge is linear in rows. The list's dynamic fields are built anew, so a
// form binds its display-text handlers after the merge. The list's change
// log stays empty.

#include "platform/core/Variant.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class GridView;
}

namespace querykit {

enum class KeyKind {
    Text,      // compared by the gateway's text rule
    Integer,   // compared as numbers (CustGroupID, ObjType)
    DateItem,  // a whole number without a name field (DocYear, DocMonth, DocQuarter): 0 in subtotals, -1 in the total
};

// One group item: the key field (the level's TypeCode and the group key sent
// to the server) and the name field shown beside it (empty for date items).
struct GroupItem {
    QString key;
    QString name;
    KeyKind kind = KeyKind::Text;
};

// What a grouped form is: fixed for the form's life.
struct GroupSpec {
    // The items the form's level lists can name.
    QList<GroupItem> items;
    // Fields averaged instead of summed, compared in upper case ("PRICE").
    QSet<QString> averaged;
    // Boolean fields set false on every added row when the list has them.
    QStringList clearedFlags{QStringLiteral("IncludeTax")};
    // Boolean fields set false on the total row only (besides clearedFlags).
    QStringList totalClearedFlags;
    // The total's label place without levels: the first field the list has.
    QStringList totalLabels{QStringLiteral("PartDesc"), QStringLiteral("DocCustName")};
    // The label place of the deepest level's subtotals.
    QString deepestLabel = QStringLiteral("DocNum");

    const GroupItem* Item(const QString& key) const;
};

// The sales group items of the engine's table (customer, customer group,
// organisation, office, salesperson, area, channel, province, document
// type, industry, account, warehouse, item, item class) and the date items.
QList<GroupItem> SalesGroupItems();
// The purchase group items (supplier, supplier group, purchase department,
// buyer, province, document type, warehouse, item, item class).
QList<GroupItem> PurchaseGroupItems();
QList<GroupItem> DateGroupItems();

// The server's GetReportData: SQL, provider, WHERE text -> an encoded data
// packet, empty on failure.
using ReportFetch = std::function<QString(const QString& sql, const QString& provider, const QString& where)>;
// The shell's GetReportData; on an empty answer errorText() gives the
// server's last error.
ReportFetch ServerReportFetch();

// What one load chose.
struct GroupRun {
    QStringList levels;   // the TypeCodes in level order (level 1 first)
    QString provider;     // the list's provider
    QString whereText;    // TChildBrowseForm::GetWhereText
    bool multiLevel = false;   // ckMGroupBy: every level shown, else only the last
    bool titles = false;       // ckTitleVisible
    bool subtotals = false;    // ckSumVisible
};

struct GroupResult {
    int fetches = 0;      // GetReportData calls made
    int addedRows = 0;    // title, subtotal and total rows added
    QString error;        // the first failed fetch's text
};

// The SQL of the engine for a list's fields (exposed for tests and for forms
// that show it).
QString AggregateList(const platform::ClientDataSet& data, const GroupSpec& spec);
QString LevelSql(const QStringList& keys, const QString& aggregates);
QString TotalSql(const QString& aggregates);

// A key value's comparison text under the server's grouping rule.
QByteArray KeyText(const platform::Variant& value, KeyKind kind);

// DataType values.
inline constexpr int DetailRow = 0;
inline constexpr int TotalRow = 1000;

// Runs the engine over data (open, ordered by run.levels); sum receives the
// total (closed first). Nothing is fetched for an empty list. errorText
// gives the failure text of an empty fetch (the shell's last error). The
// cursor comes back to the row number it was on.
GroupResult MergeGroups(platform::ClientDataSet& data, platform::ClientDataSet& sum, const GroupSpec& spec,
                        const GroupRun& run, const ReportFetch& fetch,
                        const std::function<QString()>& errorText = {});

// Puts data's rows (open, not logging changes) in the given order of their
// view positions, in place (ClientDataSet::KeepRowsInOrder: no row copied,
// the fields kept); every field is left writable and not required and the
// change log stays empty.
void RebuildInOrder(platform::ClientDataSet& data, const QList<int>& order);

// Display text of a date item's key: 0 "小计", -1 "累计", else the number.
QString DateItemText(const platform::Variant& value);

// Row colours (0x00BBGGRR) of Part rules: titles dark blue 0x460000 lighter
// by 30 x L (120 from level 5), subtotals olive 0x006464 lighter by 10 x L
// (40 from level 5), the total olive; 0 for a detail row (the form's own).
std::uint32_t GroupRowColor(int dataType);
// Draws a grouped report's rows by their DataType: the focused row in the
// owner's window colours, titles, subtotals and the total in GroupRowColor,
// detail rows as the view draws them. The styles belong to owner.
void AttachGroupRowColors(QWidget* owner, platform::ui::GridView* view, platform::ClientDataSet* data);
// A row's DataType read as text: empty (or NULL, or not a number) is a
// detail row, so a provider that gives DataType as an empty text still
// draws its rows as details.
int RowKind(const platform::Variant& dataType);
bool IsGroupRow(int dataType);

} // namespace querykit
