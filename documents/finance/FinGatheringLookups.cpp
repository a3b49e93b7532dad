// The look-up cells of the settlement lines: the line partner, one
// routine for the master-list cells driven by a table (provider,
// condition, order, picker, fields, message) and the check-item columns.

#include "documents/finance/FinGatheringDM.h"

#include "controls/forms/QXFrame.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

using namespace DocArithmetic;
using EntryData::Begins;
using EntryData::Contains;
using EntryData::CopyIf;
using EntryData::IntOf;

namespace {

// One master-list cell: the three line fields it fills from the row's
// three, the provider and condition of a typed text, the order, the
// message when nothing matches (null: the item's, with the item word).
struct CellSpec {
    // The three names are paired by index, id first, then code, then name. Only the item's names
    // differ between the two sides: ItPartCode and ItPartDesc are filled from PartCode and
    // PartDesc.
    const char* lineFields[3];
    const char* rowFields[3];
    const char* provider;
    QString (*condition)(const QString& text);
    const char* order;
    const char* message;
};

// Matches a code beginning with the text or a name containing it. The outer parentheses keep the
// OR together when the condition is combined with further terms.
QString CodeOrName(const char* code, const char* name, const QString& text)
{
    return u'(' + QLatin1String(code) + Begins(text) + QStringLiteral(" OR ") + QLatin1String(name) + Contains(text) + u')';
}

// Indexed by the number of the LineCell, so the rows must stand in the enumeration's order,
// Customer at 0 to Item at 5. A new cell needs a row here, a place in m_cellPickers and a case in
// CellPicker.
const CellSpec kCells[] = {
    {{"CustomerID", "CustCode", "CustName"}, {"CustomerID", "CustCode", "CustName"}, "QX_BMListCustomer",
     [](const QString& t) { return EntryData::CustomerSearchWhere(t); }, "LastSalDate DESC, CustCode", "输入客户代码错误。"},
    {{"SupplierID", "SuppCode", "SuppName"}, {"SupplierID", "SuppCode", "SuppName"}, "QX_BMListSupplier",
     [](const QString& t) { return EntryData::SupplierSearchWhere(t); }, "LastPurDate DESC, SuppCode", "输入供应商代码错误。"},
    {{"DeptID", "DeptCode", "DeptName"}, {"DeptID", "DeptCode", "DeptName"}, "QX_BMListDept",
     [](const QString& t) { return CodeOrName("DeptCode", "DeptName", t); }, "DeptCode", "未找到指定部门编号记录！"},
    {{"EmpID", "EmpCode", "EmpName"}, {"EmpID", "EmpCode", "EmpName"}, "QX_BMListEmp",
     [](const QString& t) { return CodeOrName("EmpCode", "EmpName", t); }, "EmpCode", "未找到指定职员编号记录！"},
    {{"FTCode", "WHCode", "WHName"}, {"FTCode", "WHCode", "WHName"}, "QX_BMListWH",
     [](const QString& t) { return CodeOrName("WHCode", "WHName", t); }, "WHCode", "未找到指定仓库号记录！"},
    {{"PartID", "ItPartCode", "ItPartDesc"}, {"PartID", "PartCode", "PartDesc"}, "QX_BMListMateriel",
     [](const QString& t) { return EntryData::ItemMatch(t, true); }, "PartCode", nullptr},
};

const CellSpec& Spec(TFinGatheringDM::LineCell cell)
{
    return kCells[static_cast<int>(cell)];
}

QString CellMessage(const CellSpec& s)
{
    return s.message ? QString::fromUtf8(s.message)
                     : QStringLiteral("未找到指定") + EntryData::ItemWord() + QStringLiteral("编码记录！");
}

// A picker closed with OK on a list with rows.
bool Chosen(TSelListForm& picker)
{
    // The dialog has to run first, since its list is judged as the user left it. OK on an inactive
    // or empty list counts like a cancel, so callers may read the current row without a further
    // test.
    return picker.exec() == QDialog::Accepted && picker.cdsData && picker.cdsData->Active() && !picker.cdsData->IsEmpty();
}

QString TypedText(const platform::Variant& value)
{
    // Text of spaces only becomes empty as well, and so clears the cell instead of starting a
    // search.
    return Blank(value) ? QString() : value.ToString().trimmed();
}

// The check item's number of a column DefRef<n>Name (1 to 8), else 0.
int SlotOf(const QString& column)
{
    // Eleven characters are "DefRef", one digit and "Name": DefRef3Name gives 3, while
    // DefRef10Name has twelve and gives 0. A character that is no digit yields -1 and falls out in
    // the range test below.
    if (column.size() != 11 || !column.startsWith(QLatin1String("DefRef")) || !column.endsWith(QLatin1String("Name")))
        return 0;
    const int n = column.at(6).digitValue();
    return n >= 1 && n <= 8 ? n : 0;
}

QString SlotField(int slot, const char* suffix)
{
    // Slot 3 with "Code" gives DefRef3Code; the empty suffix gives DefRef3, the field that takes
    // the item's id.
    return QStringLiteral("DefRef") + QString::number(slot) + QLatin1String(suffix);
}

QString NotKeptText()
{
    return QStringLiteral("指定科目未按此核算项进行辅助核算。");
}

} // namespace

// ------------------------------------------------------------------ the line partner

void TFinGatheringDM::FillLinePartner()
{
    // Expects the chosen partner's row in cdsPublic, where PickCustomerRow and FindTypedCustomer
    // leave it. The line's case must already be set, because it decides the account.
    ClientDataSet& l = cdsItem;
    const ClientDataSet& c = cdsPublic;
    const PartnerSide& p = m_side;
    EnsureEdit(l);
    CopyIf(l, p.id, c, p.id);
    CopyIf(l, p.code, c, p.code);
    CopyIf(l, p.name, c, p.name);
    CopyIf(l, p.shortName, c, p.shortName);
    CopyIf(l, "ItBank", c, "AccBank");
    CopyIf(l, "ItBankNo", c, "AccNo");
    // Case 11 takes the partner's own account together with its ACItemFormat, which later decides
    // the check-item columns the line accepts. Case 12 takes the side's advance account; with any
    // other case the account stays.
    const int lineCase = IntOf(l, "ItCase");
    if (lineCase == 11) {
        CopyIf(l, "ItAcctID", c, "DealAcctID");
        CopyIf(l, "ItAcctCode", c, "DealAcctCode");
        CopyIf(l, "ItAcctDesc", c, "DealAcctName");
        CopyIf(l, "ACItemFormat", c, "DealAcctFormat");
    } else if (lineCase == 12) {
        AdvanceAccountToLine();
    }
    // The id is read back from the line, so this has to follow the copying above. The balance is
    // fetched only when the lines have the field and a server connection exists.
    if (l.FindField(QLatin1String(p.lineBalance)) && QXDllExport::AppServer)
        l.FieldByName(QLatin1String(p.lineBalance))
            .SetValue(PartnerBalance(IntOf(l, p.id)));
    DefaultItExplanation();
}

// The bank fields and the balance go with the partner, since FillLinePartner took them on the
// partner's behalf.
void TFinGatheringDM::ClearLinePartner()
{
    ClientDataSet& l = cdsItem;
    const PartnerSide& p = m_side;
    EnsureEdit(l);
    for (const char* name : {p.id, p.code, p.name, "ItBank", "ItBankNo", p.lineBalance})
        SetNull(l, name);
}

void TFinGatheringDM::PickLinePartner()
{
    // True asks for all partners, not only the open ones. A cancelled picker leaves the line as it
    // was.
    if (PickCustomerRow(true))
        FillLinePartner();
}

void TFinGatheringDM::LinePartnerCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    const QString text = TypedText(value);
    if (text.isEmpty()) {
        ClearLinePartner();
        return;
    }
    // False covers two endings: nothing matched and the error is set, or the picker was left and
    // value is emptied. The line keeps its former partner in both.
    if (!FindTypedCustomer(text, value, errorText, error))
        return;
    FillLinePartner();
    // The typed text may have been only a part of the code, so the cell gets the full code now
    // stored in the line.
    value = EntryData::ValueOf(cdsItem, m_side.code);
}

// ------------------------------------------------------------------ the master-list cells

bool TFinGatheringDM::CellOfField(const QString& field, LineCell& cell) const
{
    // The side's own partner needs more than three fields (bank, balance, account) and goes
    // through the line partner routines. On a receipt CustCode therefore answers false while
    // SuppCode is an ordinary cell; on the supplier side it is the other way round. With false,
    // cell is left unset.
    if (field == QLatin1String(m_side.code))
        return false;
    static const std::pair<const char*, LineCell> fields[] = {{"CustCode", LineCell::Customer},
                                                              {"SuppCode", LineCell::Supplier},
                                                              {"DeptName", LineCell::Dept},
                                                              {"EmpName", LineCell::Employee},
                                                              {"WHName", LineCell::Warehouse},
                                                              {"ItPartDesc", LineCell::Item}};
    for (const auto& [name, c] : fields) {
        if (field == QLatin1String(name)) {
            cell = c;
            return true;
        }
    }
    return false;
}

TSelListForm* TFinGatheringDM::CellPicker(LineCell cell)
{
    // A reference into the array, so the form made below is stored there and reused by later
    // calls; m_form is its parent.
    TSelListForm*& picker = m_cellPickers[static_cast<int>(cell)];
    if (!picker) {
        switch (cell) {
        case LineCell::Customer: picker = TQXCustomForm::Create<TSelCustomerForm>(m_form); break;
        case LineCell::Supplier: picker = TQXCustomForm::Create<TSelSupplierForm>(m_form); break;
        case LineCell::Dept: picker = TQXCustomForm::Create<TSelDeptForm>(m_form); break;
        case LineCell::Employee: picker = TQXCustomForm::Create<TSelEmployeeForm>(m_form); break;
        case LineCell::Warehouse: picker = TQXCustomForm::Create<TSelWHForm>(m_form); break;
        case LineCell::Item: picker = TQXCustomForm::Create<TSelPartForm>(m_form); break;
        }
    }
    // Done on every call, not only after creation, because the kept form would otherwise still
    // carry a tick the user set earlier. For pickers that are not partner pickers the cast gives
    // null and nothing happens.
    if (auto* partner = qobject_cast<TSelPartnerForm*>(picker); partner && partner->ckOpen)
        partner->ckOpen->setChecked(false);
    return picker;
}

void TFinGatheringDM::TakeCellRow(LineCell cell, ClientDataSet& row)
{
    const CellSpec& s = Spec(cell);
    ClientDataSet& l = cdsItem;
    // The line must be in edit state before its fields are written. The row may be cdsPublic or a
    // picker's list; both carry the same field names.
    EnsureEdit(l);
    for (int i = 0; i < 3; ++i)
        CopyIf(l, s.lineFields[i], row, s.rowFields[i]);
}

void TFinGatheringDM::PickLineCell(LineCell cell)
{
    TSelListForm& picker = *CellPicker(cell);
    if (Chosen(picker))
        TakeCellRow(cell, *picker.cdsData);
}

void TFinGatheringDM::LineCellEntered(LineCell cell, Variant& value, QString& errorText, bool& error)
{
    const CellSpec& s = Spec(cell);
    ClientDataSet& l = cdsItem;
    const QString text = TypedText(value);
    if (text.isEmpty()) {
        EnsureEdit(l);
        for (const char* name : s.lineFields)
            SetNull(l, name);
        return;
    }
    // Kept in a variable because the picker below gets the same condition as the look-up, and so
    // offers the rows that made the text ambiguous.
    const QString condition = s.condition(text);
    EntryData::OpenLookup(cdsPublic, QLatin1String(s.provider),
                          QStringLiteral("TOP 2 WHERE ") + condition + QStringLiteral(" ORDER BY ") + QLatin1String(s.order));
    // Two rows at most are fetched, which is enough to tell none, one and several apart. When
    // nothing matches, the line and the typed value stay as they are.
    if (cdsPublic.IsEmpty()) {
        errorText = CellMessage(s);
        error = true;
        return;
    }
    if (cdsPublic.RecordCount() == 1) {
        TakeCellRow(cell, cdsPublic);
    } else {
        TSelListForm& picker = *CellPicker(cell);
        picker.edValue->setText(text);
        picker.WhereText = condition;
        // Leaving the picker is no error: the typed value is emptied and the line's three fields
        // are not touched.
        if (!Chosen(picker)) {
            value = Variant::Null();
            return;
        }
        TakeCellRow(cell, *picker.cdsData);
    }
    value = EntryData::ValueOf(l, s.lineFields[1]);
}

// ------------------------------------------------------------------ check items

int TFinGatheringDM::CheckClassOf(const QString& column, const QString& itemFormat)
{
    // A column that is none of the eight gives slot 0 and ends in the same exception as an item
    // the format lacks.
    const int slot = SlotOf(column);
    const int at = slot > 0 ? itemFormat.indexOf(QStringLiteral("DR%1:").arg(slot)) : -1;
    if (at < 0)
        throw platform::Error(NotKeptText());
    // Skips "DR<n>:", one flag character and "=", six in all. In "DR1:Y=5;DR3:Y=12;" DR3 is found
    // at 8, so its class starts at 14, ends before the semicolon at 16 and gives 12.
    const int from = at + 6;
    // The last item may lack its semicolon; then a closing bracket ends it, or else the end of the
    // text.
    int end = itemFormat.indexOf(u';', from);
    if (end < 0)
        end = itemFormat.indexOf(u']', from);
    // The size test covers a format that breaks off right after the colon. An item without a class
    // makes the slice start in its neighbour: for DR3 in "DR3:Y;DR4:Y=7;" it is "DR4:Y=7", which
    // is no number, so the answer is -1.
    const QString text = from <= itemFormat.size() ? itemFormat.mid(from, end < 0 ? -1 : end - from).trimmed() : QString();
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : -1;
}

TSelAccountingCheckItemForm* TFinGatheringDM::CheckItemPicker()
{
    // One form serves all eight columns, so callers set the check class before each showing.
    if (!m_checkItemPicker)
        m_checkItemPicker = TQXCustomForm::Create<TSelAccountingCheckItemForm>(m_form);
    return m_checkItemPicker;
}

void TFinGatheringDM::TakeCheckItemRow(int slot, ClientDataSet& row)
{
    ClientDataSet& l = cdsItem;
    EnsureEdit(l);
    for (const auto& [suffix, from] : {std::pair{"", "DacvID"}, std::pair{"Code", "DacvCode"}, std::pair{"Name", "DacvName"}}) {
        // Fields the line data set does not have are skipped.
        if (platform::Field* f = l.FindField(SlotField(slot, suffix)))
            f->SetValue(EntryData::ValueOf(row, from));
    }
}

void TFinGatheringDM::PickLineCheckItem(const QString& column)
{
    // Needs the line's account format. If the account does not keep this column, the exception
    // leaves here before a picker is made or shown.
    const int checkClass = CheckClassOf(column, Text(cdsItem, "ACItemFormat"));
    TSelAccountingCheckItemForm& picker = *CheckItemPicker();
    picker.SetCheckClass(checkClass);
    if (Chosen(picker))
        TakeCheckItemRow(SlotOf(column), *picker.cdsData);
}

void TFinGatheringDM::LineCheckItemEntered(const QString& column, Variant& value, bool& error, QString& errorText)
{
    // Runs before the text is looked at, so a column the account does not keep raises even for an
    // empty entry. That refusal comes as an exception, not through error and errorText, which
    // stand here in the reverse order of the other handlers.
    const int checkClass = CheckClassOf(column, Text(cdsItem, "ACItemFormat"));
    const int slot = SlotOf(column);
    ClientDataSet& l = cdsItem;
    const QString text = TypedText(value);
    if (text.isEmpty()) {
        EnsureEdit(l);
        for (const char* suffix : {"", "Code", "Name"})
            if (platform::Field* f = l.FindField(SlotField(slot, suffix)))
                f->Clear();
        return;
    }
    const QString filter = QStringLiteral("DacvCode") + Begins(text) + QStringLiteral(" OR DacvName") + Contains(text) + u' ';
    // The parentheses around the filter are needed: AND binds tighter than OR, and without them a
    // name match would bring in items of other check classes.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_FINBaseACheckItem"),
                          QStringLiteral("TOP 2 WHERE ACheckID = %1 AND (").arg(checkClass) + filter.trimmed() +
                              QStringLiteral(") ORDER BY ACheckID,SortCode,DacvCode"));
    if (cdsPublic.IsEmpty()) {
        errorText = QStringLiteral("未找到指定核销项编码记录！");
        error = true;
        return;
    }
    if (cdsPublic.RecordCount() == 1) {
        TakeCheckItemRow(slot, cdsPublic);
    } else {
        TSelAccountingCheckItemForm& picker = *CheckItemPicker();
        picker.SetCheckClass(checkClass);
        picker.edValue->setText(text);
        picker.WhereText = filter;
        // As with the master-list cells, leaving the picker empties the value and keeps the line's
        // item.
        if (!Chosen(picker)) {
            value = Variant::Null();
            return;
        }
        TakeCheckItemRow(slot, *picker.cdsData);
    }
    // The temporary byte array lives until the end of this statement, so its pointer is valid
    // during the call but must not be stored.
    value = EntryData::ValueOf(l, SlotField(slot, "Code").toLatin1().constData());
}
