#pragma once
// EntryLineTools: the line rules the bill and trade document line editors
// share on their line dataset: the line-event guard around posts and
// cancels, blank-row trimming and padding, line numbers, batch dates, the
// pack and unit arithmetic, the property values (DefProp0..DefProp9) and
// the line summary. The digits and orders the two families differ in are
// passed in.

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QString>
#include <functional>

class QWidget;
class TSelPartUnitForm;
namespace platform {
class Decimal;
}
namespace platform::ui {
class GridView;
}

namespace EntryLineTools {

// While the line dataset posts or cancels a row, the line-event flag is
// off: before the post or cancel it is kept in saved and cleared, after it
// (and after a cancel of the summary format dataset) it takes saved back.
// Both flags belong to the module, which outlives the datasets' handlers.
void GuardLineEvents(platform::ClientDataSet& lines, platform::ClientDataSet& sumFormat, bool& flag, bool& saved);

// Blank rows. TrimLines drops the rows after lineCount (an untouched entry
// row is cancelled, an edited one posted) and stays on the current row, but
// not beyond the last line. PadLines opens a closed line dataset empty
// (lineCount 0), appends blank rows up to minRows, drops blank rows beyond
// it (never a real line) and, with extraBlank, keeps one blank row after
// the last line (emptyCommand opens a closed dataset); then it returns to the current row when that is a line,
// else, with entryRowReturn, to the first row after the lines, else to the
// first row.
void TrimLines(platform::ClientDataSet& items, int lineCount);
void PadLines(platform::ClientDataSet& items, int& lineCount, int minRows, bool extraBlank, bool entryRowReturn,
              const QString& emptyCommand = QStringLiteral("WHERE DocEntry = -1"));

// Line numbers: the key field (DocIt) and ItNum of the current row.
void NumberLine(platform::ClientDataSet& lines, const QString& keyField, int row);
// The rows from `from` down to `to` take the next number (from the back, so
// that the order by the key holds); with stopAtGap a row whose key is not
// its row number ends it.
void ShiftLinesDown(platform::ClientDataSet& lines, const QString& keyField, int from, int to, bool stopAtGap);
// A blank line at row: the lines from lineCount down to row move one number
// up (up to a gap), a new row numbered row with ItStatus "0" is posted
// there, lineCount grows by one and the new row is the current one.
void InsertBlankLine(platform::ClientDataSet& lines, const QString& keyField, int& lineCount, int row);
// The rows from row to the last take their row numbers.
void RenumberFrom(platform::ClientDataSet& lines, const QString& keyField, int row);

// A typed batch date (field typed) sets the other from the line's
// BatchDays: the end is begin + days - 1 (sign 1), the begin end - days + 1
// (sign -1); an empty value clears both.
void SetBatchDates(platform::ClientDataSet& lines, const platform::Variant& value, const QString& typed,
                   const QString& other, int sign);

// ------------------------------------------------------------------ line units and properties
// On the current line row.

// Shows the picker over the item's units; true with a unit chosen (its
// code and name in unit and unitName).
bool PickUnit(TSelPartUnitForm& picker, int partID, QString& unit, QString& unitName);
// The server's unit conversion of an item's quantity (in doubles), read as
// its shortest text.
platform::Decimal ConvertedQty(int partID, const QString& from, const QString& to, const platform::Decimal& qty);
// The line takes a new pack unit: PackUM and PackUMName, the pack quantity
// converted from the old pack unit (unrounded, null when 0) and PackUMRate
// = Qty / PackQty to rateDigits, or one pack unit in the line's unit when
// either is 0. The row is posted and put back into edit.
void ApplyPackUnit(platform::ClientDataSet& line, const QString& packUnit, const QString& packUnitName, int rateDigits);
// After the line's unit changed to unit with its quantity converted to
// newQty: with a pack quantity and newQty not 0, PackUMRate = newQty /
// PackQty to rateDigits and PackQty = newQty / that rate to packDigits;
// else PackUMRate is one pack unit (PackUM) in the new unit to rateDigits.
void FollowUnitWithPack(platform::ClientDataSet& line, const QString& unit, const platform::Decimal& newQty,
                        int rateDigits, int packDigits);
// A typed unit of the line's item (by code or name, the first by order;
// order empty or " ORDER BY ..."): true with lookup on the unit's row;
// false with errorText and error set when the text is empty or no unit of
// the item has it.
bool FindTypedUnit(platform::ClientDataSet& lookup, int partID, const platform::Variant& value, const QString& order,
                   QString& errorText, bool& error);

// The property slot of DefProp0..DefProp9 (the digit in the name).
int PropertySlot(const QString& fieldName);
// The check item whose values property n takes (CheckID<n> of the shell's
// item custom data); 0 or less: the property's own value list.
int PropertyCheckItem(int n);
// The picker of the line's property field: the check item's values, else
// the item's property values (titled by the view's column); the picked
// value goes into the line. Without a view only a check item is picked.
void PickPropValue(platform::ClientDataSet& line, platform::ClientDataSet& lookup, QWidget* parent,
                   const platform::ui::GridView* view, const QString& fieldName);
// A typed property value: empty clears the field; a code or value of the
// list (the item's or a common one, the first by valueOrder) or of the
// check item stores its value into the field and value; otherwise a check
// item's or a listed-only property's text (PartDefCheck mask) is refused
// with errorText ("输入<column>“text”无效。") and error, any other stays as
// typed after warn is called with the warning.
void PropValueEntered(platform::ClientDataSet& line, platform::ClientDataSet& lookup, const QString& fieldName,
                      platform::Variant& value, QString& errorText, bool& error, const platform::ui::GridView* view,
                      const QString& valueOrder, const std::function<void(const QString&)>& warn);

// The line summary of a document (bills and trade documents alike): the
// lines 1 to lineCount (up to the first without ItNum) condensed into sum,
// which takes the lines' structure on first use and is emptied first. The
// layout file (a binary packet of rows ColumnName, SumTag, SumCase,
// SumNullTo ..., loaded into format) names the key columns (SumTag) and
// the aggregates (SumCase): lines that agree in every key become one row
// (an empty key compares by the line field SumNullTo names), numbered from
// 1 in DocIt and ItNum, keyField copied from its first line. Aggregates:
// "SUM" adds numbers exactly and joins texts without separator; "AVG" the
// mean of the group's non-empty numbers at 2 decimals (half away from 0);
// "COUNT" the number of lines into a text column; "MAX" and "MIN" the
// largest and smallest number, date or text. Texts compare character by
// character; booleans and blobs are neither compared nor aggregated. In
// view (the summary grid, when given) ItNum and the keys are shown, the
// aggregates keep their visibility and every other column is hidden. A
// missing file leaves the summary empty.
void SummarizeLines(platform::ClientDataSet& lines, platform::ClientDataSet& sum, platform::ClientDataSet& format,
                    const QString& path, int lineCount, const QString& keyField, platform::ui::GridView* view);

} // namespace EntryLineTools
