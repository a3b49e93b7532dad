#pragma once
// EntryData: the dataset, session and look-up helpers of the entry engine,
// used by the bill and trade document bases, their sides and the plug-ins
// on them: a row test, a field name test against a list, set-if-present and
// copy-if-present, the pending-edit
// post, the shell's session values, the SQL string literal and the look-up
// conditions built on it, the item word and default plant of item
// look-ups, the line-state words, the partner item number look-up, the
// text of an exception and the texts of a save refused by period or lines.

#include "platform/core/Decimal.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Variant.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/data/ClientDataSet.h"

#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>

namespace EntryData {

bool HasRow(const platform::ClientDataSet& dataSet);
// Whether the field name is one of the names, exactly (the column tables of
// the entry forms: which columns are read-only, hidden or carry a button).
bool IsOneOf(const QString& field, std::initializer_list<const char*> names);
// Sets the field when the dataset has it.
void SetIf(platform::ClientDataSet& dataSet, const char* name, const platform::Variant& value);
// Copies the source's field into the target's when both have it.
void CopyIf(platform::ClientDataSet& target, const char* to, const platform::ClientDataSet& source, const char* from);
void CopyIf(platform::ClientDataSet& target, const platform::ClientDataSet& source, const char* name);
// The field's value (null when the dataset lacks it) and its integer (0
// when missing or null).
platform::Variant ValueOf(const platform::ClientDataSet& dataSet, const char* name);
// The field's text; empty when the dataset lacks the field.
QString TextOf(const platform::ClientDataSet& dataSet, const char* name);
// The field's number; 0 when it is null or missing.
double NumberOf(const platform::ClientDataSet& dataSet, const char* name);
// The same as an exact decimal (amounts and quantities that are summed).
platform::Decimal ExactOf(const platform::ClientDataSet& dataSet, const char* name);
// Edit unless the row is being edited or inserted; Post while it is.
void EnsureEdit(platform::ClientDataSet& dataSet);
void PostIf(platform::ClientDataSet& dataSet);
int IntOf(const platform::ClientDataSet& dataSet, const char* name);
// Closes the dataset, sets the command text and opens it again.
void Reopen(platform::ClientDataSet& dataSet, const QString& command);
// A field of the list's current row (an option list of the shell); empty
// without the list, a row or the field.
platform::Variant RowValue(const platform::ClientDataSet* list, const QString& name);
// A list dataset of the shell; null when the shell holds none of the name.
platform::ClientDataSet* ShellList(const QString& name);
// Posts a pending edit that changed something; drops one that did not.
void PostChanges(platform::ClientDataSet& dataSet);
// step on every row of a list, its controls off; back on its row after.
void ForEachRow(platform::ClientDataSet& rows, const std::function<void()>& step);

// The shell's session value (empty without a shell) and a boolean one.
platform::Variant SessionVar(const QString& name);
bool SessionFlag(const QString& name);

// The text as an SQL string literal: quoted, its quotes doubled.
inline QString Quoted(const QString& text) { return platform::sql::QuotedLiteral(text); }
// The command text "WHERE <field> = @<field>" with the integer key as its
// parameter: one text for every key, so the server rewrites and prepares
// the read once a session instead of once a value.
void SetKeyCommand(platform::ClientDataSet& dataSet, const QString& field, int key);

// Opens the closed dataset: from the kept empty read when its server keeps
// one for it (a new document's read through TEntryDM::ReadEmpty,
// DocumentSave::KeptEmptyReads::OpenKept), else from its provider (Open).
void OpenKeptOrRead(platform::ClientDataSet& dataSet);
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
// Items whose PartCode begins with the text, whose PartDesc contains it
// (when withDesc), or whose EANCode, SearchKey or SWWData equals it.
QString ItemMatch(const QString& text, bool withDesc);

// The partner part of a journal memo: the code when forCode (the option
// JrnlForCode), " - " and the name when forName (JrnlForName); the name
// alone when that leaves it empty.
QString PartnerMemoText(const QString& code, const QString& name, bool forCode, bool forName);

// The display word of items: the session's CaptionPartName, "存货" when
// it is empty.
QString ItemWord();
// The plant of an item look-up: the given one, else the session plant,
// else the current row of the shell's CDS_Plant, else empty.
QString DefaultPlant(const QString& plant);
// The display word of a line state ItStatus: "0" 草稿, "N" 未执行, "Y" 已执行,
// "C" 已完成, any other code as it stands.
QString LineStatusText(const QString& code);

// A typed partner item number (the partner item lists of bills and trade
// documents): empty clears the line's number (clear); else the first two
// sources of partner and item whose PartNum begins with the text (a quoted
// literal) from provider into lookup: one fills the line (fill) and
// becomes the value, none refuses with invalidText, two run pick on the
// same condition (it answers the picked row, or null on Cancel, when the
// value is emptied and clear runs).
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

// The text of an exception.
using platform::MessageOf;
// The refusal of a document dated in a closed period.
inline QString ClosedPeriodText()
{
    return QStringLiteral("输入日期错误，凭证日期所在期间已经完成期末结账，不能再添加此期间的凭证。");
}
// The refusal of an approval dated in a closed stock period.
inline QString ClosedStockPeriodText()
{
    return QStringLiteral("单据日期所在库存期间已结账。");
}
// The refusal of a bill or trade document saved without a line.
inline QString NoLinesText()
{
    return QStringLiteral("必须输入单据行！");
}

} // namespace EntryData
