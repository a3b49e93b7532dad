// TPartEntryDM: the item lines, the item attributes and pack rate and the
// line partners of planning bills.

#include "documents/planning/PartEntryDM.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using EntryData::CopyIf;
using EntryData::SetIf;

namespace {

const auto& Text = EntryData::TextOf;
using EntryData::EnsureEdit;
using EntryData::PostIf;

// A partner picker with the given mode and, with clearOpen, its open-only
// box cleared.
TSelListForm* Prepared(TSelPartnerForm* picker, const QString& mode, bool clearOpen)
{
    // An empty mode leaves the picker in whatever mode it already has.
    if (!mode.isEmpty())
        picker->SetMode(mode);
    // The box is only ever cleared here; without clearOpen its state stays as it was.
    if (clearOpen && picker->ckOpen)
        picker->ckOpen->setChecked(false);
    return picker;
}

} // namespace

// ------------------------------------------------------------------ line partner sides

struct TPartEntryDM::LineSide {
    // The two arrays run in step: TakeLinePartner copies rowFields[i] into lineFields[i]. Index 0
    // also decides whether the bill's lines carry this partner at all, and index 1 is the code the
    // user types.
    const char* lineFields[3];   // id, code, name in the line
    // The names differ from the line's only for the employee, where for example EmpID goes into
    // SpID.
    const char* rowFields[3];    // the same in the looked-up row
    const char* wrongCode;       // "输入供应商代码错误。"
    // Looks up one partner by id. Like find, it leaves its result in cdsPublic, where the callers
    // read it.
    void (*open)(TPartEntryDM& dm, int id);
    // Looks up typed text and may leave no row, one or several; LinePartnerCodeEntered decides by
    // the count.
    void (*find)(TPartEntryDM& dm, const QString& text);
    // Builds the picker's filter for a searched text.
    QString (*searchWhere)(const QString& text);
    TSelListForm* (*picker)(TPartEntryDM& dm, const QString& mode, bool clearOpen);
};

const TPartEntryDM::LineSide& TPartEntryDM::LineSupplierSide()
{
    // The lambdas capture nothing, so they convert to the plain function pointers of LineSide and
    // get the module passed in as dm.
    static const LineSide side{
        {"SupplierID", "SuppCode", "SuppName"}, {"SupplierID", "SuppCode", "SuppName"}, "输入供应商代码错误。",
        [](TPartEntryDM& dm, int id) { dm.OpenSupplier(id); },
        [](TPartEntryDM& dm, const QString& text) { dm.FindSuppliers(text); },
        [](const QString& text) { return TBillEntryDM::SupplierSearchWhere(text); },
        [](TPartEntryDM& dm, const QString& mode, bool clearOpen) -> TSelListForm* {
            return Prepared(dm.SupplierPicker(), mode, clearOpen);
        }};
    return side;
}

const TPartEntryDM::LineSide& TPartEntryDM::LineCustomerSide()
{
    static const LineSide side{
        {"CustomerID", "CustCode", "CustName"}, {"CustomerID", "CustCode", "CustName"}, "输入客户代码错误。",
        [](TPartEntryDM& dm, int id) { dm.OpenCustomer(id); },
        [](TPartEntryDM& dm, const QString& text) { dm.FindCustomers(text); },
        [](const QString& text) { return TBillEntryDM::CustomerSearchWhere(text); },
        [](TPartEntryDM& dm, const QString& mode, bool clearOpen) -> TSelListForm* {
            return Prepared(dm.CustomerPicker(), mode, clearOpen);
        }};
    return side;
}

const TPartEntryDM::LineSide& TPartEntryDM::LineEmployeeSide()
{
    // Being static, the side has one fixed address, and LinePartnerCodeEntered relies on that when
    // it recognises the employee by comparing addresses. Returning a copy would break those tests.
    static const LineSide side{
        {"SpID", "SPCode", "SPName"}, {"EmpID", "EmpCode", "EmpName"}, "输入职员代码错误。",
        [](TPartEntryDM& dm, int id) { dm.OpenEmployee(id); },
        [](TPartEntryDM& dm, const QString& text) { dm.FindEmployees(text); },
        [](const QString& text) { return TBillEntryDM::EmployeeSearchWhere(text); },
        [](TPartEntryDM& dm, const QString&, bool) -> TSelListForm* { return dm.EmployeePicker(); }};
    return side;
}

// ------------------------------------------------------------------ life

TPartEntryDM::TPartEntryDM(QObject* owner, int objType)
    : TItemBillDM(owner, objType)
{
    NameInPartnerField = true;
    AllowClose = false;
}

TPartEntryDM::~TPartEntryDM()
{
    // A picker that was never asked for is still null, and deleting null does nothing.
    delete m_itemPicker;
    delete m_employeePicker;
}

TSelPartForm* TPartEntryDM::ItemPicker()
{
    // Created on first use and then kept, so properties set for one search are still there at the
    // next unless they are set again.
    if (!m_itemPicker)
        m_itemPicker = TQXCustomForm::Create<TSelPartForm>(m_form);
    return m_itemPicker;
}

TSelEmployeeForm* TPartEntryDM::EmployeePicker()
{
    if (!m_employeePicker)
        m_employeePicker = TQXCustomForm::Create<TSelEmployeeForm>(m_form);
    return m_employeePicker;
}

// ------------------------------------------------------------------ items

QString TPartEntryDM::FindItems(const QString& searchText, const QString& condition)
{
    TSelPartForm* picker = ItemPicker();
    // Assigned on every call, even when empty, because the picker is reused and would otherwise
    // keep the previous caller's condition.
    picker->FixedWhereText = condition;
    picker->SetMultiSelect(true);
    if (!searchText.isEmpty()) {
        picker->edValue->setText(searchText);
        picker->WhereText = EntryData::ItemMatch(searchText, true);
    }
    if (picker->exec() != QDialog::Accepted)
        return QString();
    QList<int> chosen;
    for (const Variant& id : picker->tvData->SelectedValues(QStringLiteral("PartID")))
        if (!id.IsEmpty())
            chosen.append(id.ToInt());
    // With no usable id among the selected rows, the picker's single key value counts as the
    // choice.
    if (chosen.isEmpty() && !picker->KeyValue.IsEmpty())
        chosen.append(picker->KeyValue.ToInt());
    QString firstCode;
    // Each chosen item is opened under the same condition that limited the list. A cancelled
    // dialog has already returned an empty string, which callers can tell from a code.
    TakeItems(chosen, [&](int partID) { OpenItem(partID, condition); }, firstCode);
    return firstCode;
}

void TPartEntryDM::PickItemById(int partID, const QString& condition)
{
    if (!CheckEditable())
        return;
    // The guard gets its former value back on every way out, including an exception from the
    // lookup.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    OpenItem(partID, condition);
    // An id that yields no row under the condition leaves the line as it was.
    if (HasRow(cdsPublic))
        FillLineFromItem();
}

void TPartEntryDM::PartCodeEntered(Variant& value, QString& errorText, bool& error, const QString& condition)
{
    if (Loading || !CheckEditable())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // Leaving the cell with its code unchanged must not refill the line, which would overwrite
    // what was entered in it since.
    if (text == Text(cdsItem, "PartCode"))
        return;
    const auto clear = [this] {
        // The line's amount is taken off the total before ClearLine, while the line still holds
        // its figures. A line without an item, PartID null or 0, skips the subtraction.
        const Field* part = cdsItem.FindField(QStringLiteral("PartID"));
        if (part && !part->IsNull() && part->AsInteger() != 0)
            SubtractLineTotal();
        ClearLine();
    };
    // Text of blanks alone counts as emptying the cell: the line is cleared and no error is
    // reported.
    if (text.trimmed().isEmpty()) {
        clear();
        return;
    }
    FindTypedItems(text, condition);
    // A dataset that is not open counts as no match, so it ends in the error branch below.
    const int rows = cdsPublic.Active() ? cdsPublic.RecordCount() : 0;
    if (rows == 1) {
        // The cell shows the found item's own code, which need not be spelled as the typed text
        // was.
        value = Variant(cdsPublic.FieldByName(QStringLiteral("PartCode")).AsString());
        const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
        FillLineFromItem();
    } else if (rows == 0) {
        // An invalid code also empties the line, so the previous item's data does not stay beside
        // the rejected text.
        clear();
        errorText = QStringLiteral("输入") + ItemWord() + QStringLiteral("编码无效。");
        error = true;
    } else {
        const QString code = PickTypedItems(text, condition);
        // An empty result leaves the typed text in value.
        if (!code.isEmpty())
            value = Variant(code);
    }
}

void TPartEntryDM::ItemChanged()
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& row = cdsPublic;
    if (!line.Active() || line.IsEmpty() || !row.Active())
        return;
    const Field* part = line.FindField(QStringLiteral("PartID"));
    if (!part || part->IsNull() || part->AsInteger() == 0)
        return;
    const int partID = part->AsInteger();
    EnsureEdit(line);
    // In this form the line's field comes first and the row's field last: FTCode is filled from
    // PartFTCode.
    CopyIf(line, "FTCode", row, "PartFTCode");
    SetIf(line, "ItStatus", Variant(QStringLiteral("0")));
    for (const char* name : {"CuxUM", "DynamicUM", "PackQtyToInt", "QtyDecimal", "PriceDecimal", "PartDefCheck", "StockMag",
                             "LotBatch", "IsBatch", "IsSerialNumber", "IsBeginSerial", "UsefulLife", "Marque"})
        CopyIf(line, row, name);
    CopyIf(line, "BatchDays", row, "ValidDays");
    for (const char* name : {"MftrID", "MCCode", "MCName"})
        CopyIf(line, row, name);
    // The first property field stands for all twenty: if either side lacks PartProp1, none of
    // PartProp1 to PartProp20 is copied.
    if (line.FindField(QStringLiteral("PartProp1")) && row.FindField(QStringLiteral("PartProp1")))
        for (int i = 1; i <= 20; ++i)
            CopyIf(line, row, (QByteArray("PartProp") + QByteArray::number(i)).constData());
    CopyIf(line, row, "PartDefInfo");
    if (row.FindField(QStringLiteral("UMCode"))) {
        CopyIf(line, row, "UMCode");
        CopyIf(line, row, "UMName");
    }
    // A row without CuxUMName leaves the line's pack unit alone, and the rate below is then worked
    // out from that unit. Both units have to be in the line before the rate is computed, since it
    // reads them from there.
    if (row.FindField(QStringLiteral("CuxUMName"))) {
        CopyIf(line, "PackUM", row, "CuxUM");
        CopyIf(line, "PackUMName", row, "CuxUMName");
    }
    // Line units in one pack unit; a conversion not above 0, or none
    // between the two units, counts 1.
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        Decimal units;
        try {
            units = Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, Text(line, "PackUM"), Text(line, "UMCode"), 1))
                        .Round(QXDllExport::SysDecimal.Quantities);
        } catch (const platform::Error&) {
            // A failed conversion becomes zero, so the test below handles it together with the bad
            // rates. Other kinds of exception still pass through.
            units = Decimal();
        }
        // The test comes after the rounding. With a pack of 12 line units the rate is 12; a
        // conversion of 0.004 rounded to two decimals is 0 and so becomes 1.
        if (!(units > Decimal()))
            units = Decimal::FromInteger(1);
        PartLineRules::Store(*rate, units);
    }
    ClearLineFollowUpQty();
}

// ------------------------------------------------------------------ line partners

void TPartEntryDM::TakeLinePartner(const LineSide& side)
{
    ClientDataSet& line = cdsItem;
    // Bills whose lines have no id field for this partner take nothing, not even code or name.
    if (!line.FindField(QLatin1String(side.lineFields[0])))
        return;
    EnsureEdit(line);
    for (int i = 0; i < 3; ++i)
        CopyIf(line, side.lineFields[i], cdsPublic, side.rowFields[i]);
    // The choice is posted at once, whereas clearing the code in LinePartnerCodeEntered leaves the
    // line in edit.
    PostIf(line);
}

void TPartEntryDM::LinePartnerChosen(const LineSide& side, int id)
{
    if (!CheckEditable())
        return;
    side.open(*this, id);
    // An id that finds nothing keeps the line's present partner.
    if (HasRow(cdsPublic))
        TakeLinePartner(side);
}

void TPartEntryDM::LineSupplierChosen(int supplierID) { LinePartnerChosen(LineSupplierSide(), supplierID); }
void TPartEntryDM::LineCustomerChosen(int customerID) { LinePartnerChosen(LineCustomerSide(), customerID); }
void TPartEntryDM::LineEmployeeChosen(int empID) { LinePartnerChosen(LineEmployeeSide(), empID); }

// Turns a typed code into a partner: one match is taken, none is an error, several open the
// picker. value is both input and output, and what it holds at the end is what the cell gets.
void TPartEntryDM::LinePartnerCodeEntered(const LineSide& side, Variant& value, QString& errorText, bool& error)
{
    if (!CheckEditable())
        return;
    ClientDataSet& line = cdsItem;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // The employee is looked up whatever the line holds.
    if (&side != &LineEmployeeSide() && text == Text(line, side.lineFields[1]))
        return;
    if (text.trimmed().isEmpty()) {
        // Id, code and name are emptied together, so no id stays behind without its code.
        EnsureEdit(line);
        for (const char* name : side.lineFields)
            SetIf(line, name, Variant::Null());
        return;
    }
    side.find(*this, text);
    const int rows = cdsPublic.Active() ? cdsPublic.RecordCount() : 0;
    if (rows == 1) {
        // Without SpID, TakeLinePartner would store nothing, so the typed text stays as it is too.
        if (&side == &LineEmployeeSide() && !line.FindField(QStringLiteral("SpID")))
            return;
        value = Variant(Text(cdsPublic, side.rowFields[1]));
        TakeLinePartner(side);
    } else if (rows == 0) {
        // Unlike a wrong item code, a wrong partner code leaves the line's fields untouched.
        errorText = QString::fromUtf8(side.wrongCode);
        error = true;
    } else {
        PickLinePartner(side, QString(), text, true);
        // The code is read back from the line, not from the picker, so a cancelled choice restores
        // the old one. If the line holds S01, the user types S and closes the picker without
        // choosing, value becomes S01 again.
        value = Variant(Text(line, side.lineFields[1]));
    }
}

void TPartEntryDM::LineSuppCodeEntered(Variant& value, QString& errorText, bool& error)
{
    LinePartnerCodeEntered(LineSupplierSide(), value, errorText, error);
}

void TPartEntryDM::LineCustCodeEntered(Variant& value, QString& errorText, bool& error)
{
    LinePartnerCodeEntered(LineCustomerSide(), value, errorText, error);
}

void TPartEntryDM::LineEmpCodeEntered(Variant& value, QString& errorText, bool& error)
{
    LinePartnerCodeEntered(LineEmployeeSide(), value, errorText, error);
}

// Shows the side's picker and hands the chosen id to LinePartnerChosen, so a picked partner is
// looked up and stored the same way as one chosen by id. Cancelling, or accepting without a key,
// changes nothing in the line.
void TPartEntryDM::PickLinePartner(const LineSide& side, const QString& mode, const QString& searchText, bool clearOpen)
{
    TSelListForm* picker = side.picker(*this, mode, clearOpen);
    // Without a search text, the picker's own text and filter are left as they are.
    if (!searchText.isEmpty()) {
        picker->edValue->setText(searchText);
        picker->WhereText = side.searchWhere(searchText);
    }
    if (picker->exec() != QDialog::Accepted || picker->KeyValue.IsEmpty())
        return;
    LinePartnerChosen(side, picker->KeyValue.ToInt());
}

void TPartEntryDM::PickLineSupplier(const QString& mode, const QString& searchText, bool clearOpen)
{
    PickLinePartner(LineSupplierSide(), mode, searchText, clearOpen);
}

void TPartEntryDM::PickLineCustomer(const QString& mode, const QString& searchText, bool clearOpen)
{
    PickLinePartner(LineCustomerSide(), mode, searchText, clearOpen);
}

void TPartEntryDM::PickEmployee(const QString& searchText)
{
    // The employee side's picker function ignores mode and clearOpen, so the values passed here
    // have no effect.
    PickLinePartner(LineEmployeeSide(), QString(), searchText, false);
}
