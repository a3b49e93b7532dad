#pragma once
// What the bill entry base (TBillEntryDM) and the trade document base
// (TDocEntryDM) do alike, on the datasets they hand over: the state number
// of a status code, the final id and number a save takes inside its server
// transaction, the order in which a save sends its deltas, the inventory
// record of an approval, the navigation list's command, the blank-row
// padding of the line dataset, the pending-change test and the named line
// layout list (.itd).

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TSelPartUnitForm;
namespace platform {
class Decimal;
}
namespace platform::ui {
class GridView;
}

namespace DocumentCore {

// The quantity rules of an object type from the shell's CDS_ObjType
// (PackCalCase, QtyCalCase, UMRateCase): a rule the type's row gives (not
// blank) replaces the one passed in; no row or no shell list keeps them.
void ReadQuantityRules(int objType, QString& packCalCase, QString& qtyCalCase, QString& umRateCase);

// The registered datasets of a module: the list given, then the header and
// the line dataset when the list names no dataset of their names.
QList<platform::ClientDataSet*> WithHeaderAndLines(const QList<platform::ClientDataSet*>& dataSets,
                                                   platform::ClientDataSet& header, platform::ClientDataSet& lines);

// While the line dataset posts or cancels a row, the line-event flag is
// off: before the post or cancel it is kept in saved and cleared, after it
// (and after a cancel of the summary format dataset) it takes saved back.
// Both flags belong to the module, which outlives the datasets' handlers.
void GuardLineEvents(platform::ClientDataSet& lines, platform::ClientDataSet& sumFormat, bool& flag, bool& saved);

// CG 1, CH 2, AC 3, CA 4, CL 5; 0 for any other code.
int StateOf(const QString& docStatus);

// The shell's session value (empty without a shell) and a boolean one.
platform::Variant SessionVar(const QString& name);
bool SessionFlag(const QString& name);

bool HasRow(const platform::ClientDataSet& dataSet);
// Sets the field when the dataset has it.
void SetIf(platform::ClientDataSet& dataSet, const char* name, const platform::Variant& value);
// Copies the source's field into the target's when both have it.
void CopyIf(platform::ClientDataSet& target, const char* to, const platform::ClientDataSet& source, const char* from);
void CopyIf(platform::ClientDataSet& target, const platform::ClientDataSet& source, const char* name);
// The display word of items: the session's CaptionPartName, "存货" when
// it is empty.
QString ItemWord();
// The plant of an item look-up: the given one, else the session plant,
// else the current row of the shell's CDS_Plant, else empty.
QString DefaultPlant(const QString& plant);
// The text as an SQL string literal: quoted, its quotes doubled.
QString Quoted(const QString& text);
// The display word of a line state ItStatus: "0" 草稿, "N" 未执行, "Y" 已执行,
// "C" 已完成, any other code as it stands.
QString LineStatusText(const QString& code);
// A typed batch date (field typed) sets the other from the line's
// BatchDays: the end is begin + days - 1 (sign 1), the begin end - days + 1
// (sign -1); an empty value clears both.
void SetBatchDates(platform::ClientDataSet& lines, const platform::Variant& value, const QString& typed,
                   const QString& other, int sign);
// Look-up conditions: " LIKE 'text%'", " LIKE '%text%'" (the text quoted),
// and " AND (extra)" when an extra condition is given.
QString Begins(const QString& text);
QString Contains(const QString& text);
QString AndExtra(const QString& extra);
// Closes the dataset, names the provider, sets the command text, opens.
void OpenLookup(platform::ClientDataSet& dataSet, const QString& provider, const QString& command);
// Customers whose code begins with the text or whose name contains it, in
// brackets (an extra condition then applies to both).
QString CustomerSearchWhere(const QString& text);
// Suppliers whose code begins with the text or whose name contains it.
QString SupplierSearchWhere(const QString& text);
// The GL voucher of the header (JrnlID > 0) opened through the voucher
// module; without one the information "没有与此凭证相关联的日记账条目！".
void OpenHeaderJournal(const platform::ClientDataSet& header, int ownerHandle);
// Posts a pending edit that changed something; drops one that did not.
void PostChanges(platform::ClientDataSet& dataSet);
// ---- partner item lists of the bill and trade document bases
// step on every row of a list, its controls off; back on its row after.
void ForEachRow(platform::ClientDataSet& rows, const std::function<void()>& step);
// A typed partner item number: empty clears the line's number (clear);
// else the first two sources of partner and item whose PartNum begins with
// the text (a quoted literal) from provider into lookup: one fills the line
// (fill) and becomes the value, none refuses with invalidText, two run
// pick on the same condition (it answers the picked row, or null on
// Cancel, when the value is emptied and clear runs).
struct PartnerNumberLookup {
    QString provider;        // QX_BMListSalSource / QX_BMListPurSource
    QString partnerField;    // CustomerID / SupplierID
    QString invalidText;
    std::function<void()> clear;
    std::function<void(platform::ClientDataSet& row)> fill;
    std::function<platform::ClientDataSet*(const QString& condition)> pick;
};
void PartnerNumberEntered(platform::ClientDataSet& lookup, const PartnerNumberLookup& how, int partnerID, int partID,
                          platform::Variant& value, QString& errorText, bool& error);

// Inside the save's transaction: a new header takes its final id (entity
// class = the type) and, unless HandWrtten, its number; a changed header,
// unless HandWrtten, keeps its old number while NumCa and DocDate equal
// their old values (a number typed over the field goes back), else takes
// GetExDocNum. The header is posted afterwards. Answers the id taken for a
// new header, else 0.
int TakeFinalNumbers(platform::ClientDataSet& header, int objType, platform::UpdateStatus status);
// Every row of the registered datasets other than the header takes the
// header's DocEntry (a new document's final key), in one pass per dataset
// without the datasets' row events (ClientDataSet::SetFieldInAllRows).
void KeyDependents(const QList<platform::ClientDataSet*>& registered, platform::ClientDataSet& header);

// Sends the deltas of a save in their order: for a delete the pay-info
// row (deleted first), the other registered datasets, then the header; for
// a new header the header first, then the others and the pay info; else
// the registered datasets in order, then the pay info. A pay-info dataset
// is sent only while it is open with a row (and for a delete).
void SendDeltas(const QList<platform::ClientDataSet*>& registered, platform::ClientDataSet& header,
                platform::ClientDataSet& payInfo, bool deleting);

// The inventory record of an approved document, written once: the record
// header (QX_StockArchive) takes every header field of the same name, the
// employee from the first of employeeFields the header has, AutoPost and
// PostTag false and the costing id; each line row gives copies record lines
// (QX_StockArchives) with the line's fields of the same name, the type and
// key, DocItID = the copy's number, the property values the line's
// PartDefCheck mask does not keep cleared, the costing columns 0 and the
// costing id; adjustLine may change a record line before it is posted.
// An existing record of (ObjType, DocEntry) is left alone.
struct StockRecord {
    platform::ClientDataSet& header;
    platform::ClientDataSet& lines;
    platform::ClientDataSet& archive;
    platform::ClientDataSet& archives;
    int objType = 0;
    QStringList employeeFields;
    int copiesPerLine = 1;
    std::function<void(platform::ClientDataSet& recordLine, int copy)> adjustLine;
};
void WriteStockRecord(const StockRecord& record);

// The text a failed save reports: an apply conflict (a row changed or gone)
// becomes "其他用户已修改参照凭证。" for a new header, "其他用户已修改凭证。"
// otherwise; with keepOwn, or for any other failure, the failure's text.
QString SaveFailureText(const QString& failure, bool keepOwn, bool newHeader);
// The text of an exception.
QString MessageOf(const std::exception& failure);

// The navigation list's command text: the condition (prefixed with
// "WHERE " when it lacks it; default the documents neither closed nor
// cancelled), " AND " and the restriction when set, then the order
// (prefixed with " ORDER BY " unless it starts with it; default by date and
// number).
QString NavigationCommand(const QString& where, const QString& restriction, const QString& order);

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

// Posts every registered dataset's pending edit (dropping edits that
// changed nothing) and answers whether one other than items has changes.
bool OthersPending(const QList<platform::ClientDataSet*>& registered, const platform::ClientDataSet& items);

// A draft dated before the first open GL period while automatic posting is
// on (GLNowPostingFrom, StopAutoPost of CDS_SysInitInfo).
bool BeforeOpenPeriod(const platform::ClientDataSet& header);
inline QString ClosedPeriodText()
{
    return QStringLiteral("输入日期错误，凭证日期所在期间已经完成期末结账，不能再添加此期间的凭证。");
}
// The refusal of a bill or trade document saved without a line.
inline QString NoLinesText()
{
    return QStringLiteral("必须输入单据行！");
}
// ModifyLimit is on and the header's MakerID is another user's.
bool OtherMaker(const platform::ClientDataSet& header);

// The document a line refers to (its type and id fields: BaseType and
// BaseEntry for the source, TargetType and TargetEntry for the follow-up),
// opened by its module's code with the owner's handle; nothing when the
// line dataset has no current row, lacks a field, or the id is not above 0.
void OpenLinkedDocument(const platform::ClientDataSet& lines, const QString& typeField, const QString& entryField,
                        int ownerHandle);

// The named line layouts: <folder>/env/format/<language>/<objType>.itd;
// empty when the language is no plain folder name (letters, digits, "_",
// at most 16).
QString PlainLanguage(const QString& language);
QString LayoutListPath(const QString& folder, const QString& language, int objType);
// Loads the list from the install folder's file, else the program folder's,
// else opens it from its provider; answers the file it is saved to.
QString LoadLayoutList(platform::ClientDataSet& list, int objType);
void SaveLayoutList(platform::ClientDataSet& list, const QString& file);
// Asks for the name of a new named line layout (owner: the dialog's parent)
// and appends it to the list with the next number (the list is loaded
// first when it is closed, and file becomes the file it is saved to), then
// saves the list to file. Answers the new layout's number, 0 when the user
// cancelled.
int AddNamedLayout(QWidget* owner, platform::ClientDataSet& list, int objType, QString& file);

// The document column set-up dialog over the line view (owner: its parent)
// for the layout file, the header and line datasets and the object type;
// true when the user accepted it (the view then holds the new arrangement).
bool RunColumnSetup(QWidget* owner, platform::ui::GridView* view, const QString& layoutFile,
                    platform::ClientDataSet& header, platform::ClientDataSet& lines, int objType);

// ------------------------------------------------------------------ line units and properties
// The bill and trade document line editors share these on their current
// line row; the digits and the orders they differ in are passed in.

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

} // namespace DocumentCore
