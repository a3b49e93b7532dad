// Look-ups of the bill entry base into the master data (cdsPublic), the
// partner item pickers, master-file, contact, forecast and stock dialogs,
// the payment details and the find dialog's preset condition.
//
// Every text goes into a condition through EntryData::Quoted (a quoted
// literal, quotes doubled); a typed text never ends a literal early, so it
// cannot change what the condition does.
#include "documents/entry/BillEntryDM.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/dialogs/SelPartSourceForm.h"
#include "framework/ForestockListForm.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "documents/dialogs/PayInfoDialog.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QPointer>

using EntryData::AndExtra;
using EntryData::Begins;
using EntryData::Contains;
using EntryData::DefaultPlant;
using EntryData::Quoted;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

// The dialogs of the look-ups, made on first use and kept. They are
// children of the bill form (so they centre on it); whatever the form has
// not freed yet goes with the module.
struct BillLookupDialogs {
    // A QPointer goes null by itself when the bill form deletes its child dialog. The next look-up
    // then sees an empty slot and makes a new dialog instead of using a dead one.
    QPointer<TShowSuppInfoForm> supplierFile;
    QPointer<TShowCustInfoForm> customerFile;
    QPointer<TLinkmanInfoForm> contact;
    QPointer<TForestockListForm> forecast;
    QPointer<TShowPayInfoForm> payInfo;
    QPointer<TSelSuppPartForm> supplierPart;
    QPointer<TSelCustPartForm> customerPart;

    // Deletes the dialogs that still exist. A slot the form has already emptied gives a null
    // pointer, and deleting null does nothing, so no dialog is freed twice.
    ~BillLookupDialogs()
    {
        delete supplierPart.data();
        delete customerPart.data();
        delete supplierFile.data();
        delete customerFile.data();
        delete contact.data();
        delete forecast.data();
        delete payInfo.data();
    }
};

// The holder is made here, where the struct is complete, and the shared_ptr keeps the matching
// deleter with it. Code that knows the struct by name alone can therefore still destroy the
// holder.
BillLookupDialogs& TBillEntryDM::LookupDialogs()
{
    if (!m_lookupDialogs)
        m_lookupDialogs = std::make_shared<BillLookupDialogs>();
    return *m_lookupDialogs;
}

namespace {

// PartCode begins with the text, PartDesc contains it (when withDesc), or
// EANCode, SearchKey or SWWData equals it; in brackets.
QString ItemMatch(const QString& text, bool withDesc)
{
    // For "AB" with the description this gives PartCode beginning with AB, or PartDesc containing
    // AB, or one of three columns equal to 'AB'. Begins and Contains bring their own comparison
    // operator, so the column name is joined straight on.
    const QString exact = Quoted(text);
    QString where = QStringLiteral("(PartCode") + Begins(text);
    if (withDesc)
        where += QStringLiteral(" OR PartDesc") + Contains(text);
    // The closing bracket matters because callers append AND conditions. AND binds tighter than
    // OR, so without the brackets a plant condition would restrict the SWWData test alone and
    // items of other plants would come through.
    return where + QStringLiteral(" OR EANCode = ") + exact + QStringLiteral(" OR SearchKey = ") + exact +
           QStringLiteral(" OR SWWData = ") + exact + u')';
}

// Insert counts as editing too: a newly added line takes field values without a further Edit call.
bool InEdit(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

// Must run before a field is set. A dataset already in edit or insert is left as it is, so values
// entered so far stay in the same pending change.
void EnsureEdit(ClientDataSet& ds)
{
    if (!InEdit(ds))
        ds.Edit();
}

// The line's field takes the row's value of the same or another name, when
// both have it.
void Take(ClientDataSet& line, const ClientDataSet& row, const QString& lineField, const QString& rowField)
{
    // A column missing on either side is skipped silently, which lets one list of names serve
    // bills with different columns. When both exist the value is taken even if it is empty and
    // replaces what the line held.
    Field* to = line.FindField(lineField);
    const Field* from = row.FindField(rowField);
    if (to && from)
        to->SetValue(from->Value());
}

void Take(ClientDataSet& line, const ClientDataSet& row, const QString& field)
{
    Take(line, row, field, field);
}

// A missing field and a missing row both give 0, so callers test for an ID with "> 0" and need no
// check of their own.
int IntOf(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && EntryData::HasRow(ds) ? f->AsInteger() : 0;
}

} // namespace

// ------------------------------------------------------------------ items

void TBillEntryDM::OpenItem(int partID, const QString& condition)
{
    // This and the other look-ups share the one dataset cdsPublic. Read or copy the row before
    // starting the next look-up, which opens the same dataset again.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListMateriel"),
               QStringLiteral("WHERE PartID = %1").arg(partID) + AndExtra(condition));
}

void TBillEntryDM::OpenWarehouseItem(int partID, const QString& plant, const QString& warehouse)
{
    // Both texts go in through one arg call, which replaces its markers in a single pass. With
    // separate calls, a plant code containing "%3" would itself be filled with the warehouse. The
    // number can go first because it cannot contain a marker.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListWHMateriel"),
               QStringLiteral("WHERE PartID = %1 AND FTCode = %2 AND WHCode = %3")
                   .arg(partID)
                   .arg(Quoted(plant), Quoted(warehouse)));
}

// Plant and warehouse come from the bill header, not from the line. Type 3512 with both columns
// opens the item's row for that warehouse; type 2203, or a header lacking either column, opens the
// general item row.
void TBillEntryDM::OpenLineItem(int partID)
{
    const Field* plant = cdsEntry.FindField(QStringLiteral("FTCode"));
    const Field* warehouse = cdsEntry.FindField(QStringLiteral("WHCode"));
    if (m_objType >= 3501 && m_objType <= 3599 && plant && warehouse)
        OpenWarehouseItem(partID, plant->AsString(), warehouse->AsString());
    else
        OpenItem(partID);
}

// Returns the bare condition without WHERE, TOP or ORDER BY, so it can be combined with other
// text. FindWarehouseItems puts those parts around it.
QString TBillEntryDM::ItemSearchWhere(const QString& text, const QString& plant, const QString& warehouse)
{
    return ItemMatch(text, true) + QStringLiteral(" AND FTCode = ") + Quoted(plant) + QStringLiteral(" AND WHCode = ") +
           Quoted(warehouse) + QStringLiteral(" AND StockMag = 1");
}

void TBillEntryDM::FindWarehouseItems(const QString& text, const QString& plant, const QString& warehouse)
{
    // Two rows are enough to tell no match, a single match and an ambiguous text apart without
    // fetching the whole list. The order puts the item with the latest InvLastDate first.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListWHMateriel"),
               QStringLiteral("TOP 2 WHERE ") + ItemSearchWhere(text, plant, warehouse) +
                   QStringLiteral(" ORDER BY InvLastDate DESC, PartCode"));
}

void TBillEntryDM::OpenSalesItem(int partID, const QString& plant)
{
    // A comparison with NULL is not true in SQL, so items without a plant need the IS NULL branch
    // to be found. The brackets keep that branch tied to the PartID; without them every item
    // lacking a plant would match.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSalMateriel"),
               QStringLiteral("WHERE PartID = %1 AND (FTFTCode = %2 OR FTFTCode IS NULL) ORDER BY LastSalDate DESC, PartCode")
                   .arg(partID)
                   .arg(Quoted(DefaultPlant(plant))));
}

// Matches more than FindPlanItems does, because PartDesc is searched here as well. A text that
// occurs only in a description is found through this condition but not by that method.
QString TBillEntryDM::PlanItemSearchWhere(const QString& text, const QString& extraCondition)
{
    return ItemMatch(text, true) + AndExtra(extraCondition);
}

void TBillEntryDM::FindPlanItems(const QString& text, const QString& extraCondition)
{
    // The description is not searched; PartCode orders items of one date.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListMateriel"),
               QStringLiteral("TOP 2 WHERE ") + ItemMatch(text, false) + AndExtra(extraCondition) +
                   QStringLiteral(" ORDER BY LastDate DESC, PartCode"));
}

void TBillEntryDM::OpenPlantItem(int partID, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListFTMateriel"),
               QStringLiteral("WHERE FTPartID = %1 AND FTFTCode = %2").arg(partID).arg(Quoted(plant)));
}

// Takes one row, so several matches are not reported as ambiguous: the item with the latest
// FTLastDate wins, and PartCode decides between equal dates.
void TBillEntryDM::FindPlantItem(const QString& text, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListFTMateriel"),
               QStringLiteral("TOP 1 WHERE ") + ItemMatch(text, false) + QStringLiteral(" AND FTFTCode = ") + Quoted(plant) +
                   QStringLiteral(" ORDER BY FTLastDate DESC, PartCode"));
}

// The plant goes into the condition as passed, whereas OpenSalesItem sends it through DefaultPlant
// first.
void TBillEntryDM::OpenBuyItem(int partID, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListBuyMateriel"),
               QStringLiteral("WHERE PartID = %1 AND (FTFTCode = %2 OR FTFTCode IS NULL) ORDER BY LastPurDate DESC, PartCode")
                   .arg(partID)
                   .arg(Quoted(plant)));
}

// The OR over the plant has its own brackets, so IsBuy = 1 applies to items with the given plant
// and to items without one alike.
QString TBillEntryDM::BuyItemSearchWhere(const QString& text, const QString& plant)
{
    return ItemMatch(text, true) + QStringLiteral(" AND (FTCode = ") + Quoted(plant) +
           QStringLiteral(" OR FTCode IS NULL) AND IsBuy = 1");
}

void TBillEntryDM::FindBuyItems(const QString& text, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListBuyMateriel"),
               QStringLiteral("TOP 2 WHERE ") + BuyItemSearchWhere(text, plant) +
                   QStringLiteral(" ORDER BY LastPurDate DESC, PartCode"));
}

// Uses the plant as given. FindSalesItems resolves it with DefaultPlant beforehand, so a caller
// that wants the same items from this condition has to do that as well.
QString TBillEntryDM::SalesItemSearchWhere(const QString& text, const QString& plant)
{
    return ItemMatch(text, true) + QStringLiteral(" AND (FTCode = ") + Quoted(plant) +
           QStringLiteral(" OR FTCode IS NULL) AND IsSale = 1");
}

void TBillEntryDM::FindSalesItems(const QString& text, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSalMateriel"),
               QStringLiteral("TOP 2 WHERE ") + SalesItemSearchWhere(text, DefaultPlant(plant)) +
                   QStringLiteral(" ORDER BY LastSalDate DESC, PartCode"));
}

// ------------------------------------------------------------------ partners, staff, finance

void TBillEntryDM::OpenSupplier(int supplierID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"), QStringLiteral("WHERE SupplierID=%1").arg(supplierID));
}

QString TBillEntryDM::SupplierSearchWhere(const QString& text)
{
    // The EntryData:: qualifier is required. Inside this member the bare name finds the member
    // itself, and the call would recurse without end. CustomerSearchWhere below depends on the
    // same thing.
    return EntryData::SupplierSearchWhere(text);
}

void TBillEntryDM::FindSuppliers(const QString& text)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"),
               QStringLiteral("TOP 2 WHERE ") + SupplierSearchWhere(text) + QStringLiteral(" ORDER BY LastPurDate DESC, SuppCode"));
}

QString TBillEntryDM::CustomerSearchWhere(const QString& text)
{
    return EntryData::CustomerSearchWhere(text);
}

void TBillEntryDM::OpenCustomer(int customerID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"), QStringLiteral("WHERE CustomerID=%1").arg(customerID));
}

void TBillEntryDM::FindCustomers(const QString& text, const QString& extraCondition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"),
               QStringLiteral("TOP 2 WHERE ") + CustomerSearchWhere(text) + AndExtra(extraCondition) +
                   QStringLiteral(" ORDER BY LastSalDate DESC, CustCode"));
}

// Code and name stand in one pair of brackets so that the extra condition limits both of them, not
// just the name.
QString TBillEntryDM::EmployeeSearchWhere(const QString& text, const QString& extraCondition)
{
    return QStringLiteral("(EmpCode") + Begins(text) + QStringLiteral(" OR EmpName") + Contains(text) + u')' +
           AndExtra(extraCondition);
}

void TBillEntryDM::OpenEmployee(int empID, const QString& extraCondition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListEmp"), QStringLiteral("WHERE EmpID = %1").arg(empID) + AndExtra(extraCondition));
}

void TBillEntryDM::FindEmployees(const QString& text, const QString& extraCondition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListEmp"),
               QStringLiteral("TOP 2 WHERE ") + EmployeeSearchWhere(text, extraCondition) + QStringLiteral(" ORDER BY EmpCode"));
}

void TBillEntryDM::OpenCurrency(const QString& currCode)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DMCurrency"), QStringLiteral("WHERE CurrCode = ") + Quoted(currCode));
}

void TBillEntryDM::OpenTax(int taxID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DMTax"), QStringLiteral("WHERE TaxID = %1").arg(taxID));
}

void TBillEntryDM::FindAccount(const QString& text, const QString& extraCondition)
{
    // With an extra condition the code may begin with the text; without,
    // it must equal it. The full name may contain it either way.
    const QString code = extraCondition.trimmed().isEmpty() ? QStringLiteral(" = ") + Quoted(text) : Begins(text);
    // One row is taken, the lowest code among the matches. With an extra condition, "1002" matches
    // both 1002 and 100201 by code, and the ordering puts 1002 first. Without one, 100201 can
    // match only through its full name.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListAccounting"),
               QStringLiteral("TOP 1 WHERE (AcctCode") + code + QStringLiteral(" OR FullName") + Contains(text) +
                   QStringLiteral(") AND IsNode = 1") + AndExtra(extraCondition) + QStringLiteral(" ORDER BY AcctCode"));
}

// ------------------------------------------------------------------ item data into the line

void TBillEntryDM::FillWarehouseItemData()
{
    // Works from the row the last look-up left in cdsPublic, so it has to be called before another
    // look-up opens that dataset. With no row, or a closed line dataset, the line stays untouched.
    if (!EntryData::HasRow(cdsPublic) || !cdsItem.Active())
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    // The look-up row carries the plant and warehouse under Inv names, while the line uses the
    // plain ones, so these three need the form of Take with two names.
    Take(line, cdsPublic, QStringLiteral("FTCode"), QStringLiteral("InvFTCode"));
    Take(line, cdsPublic, QStringLiteral("WHCode"), QStringLiteral("InvWHCode"));
    Take(line, cdsPublic, QStringLiteral("WHName"), QStringLiteral("InvWHName"));
    for (const char* name : {"MCCode", "MCName", "InvUM", "InvCurr", "InvAvgPrice", "InvMinTotal", "LotBatch", "StockMag",
                             "MftrID", "InvLocation"})
        Take(line, cdsPublic, QLatin1String(name));
    // The line is left posted here, unlike in FillPlantItemData; further changes to it need a new
    // Edit.
    line.Post();
}

void TBillEntryDM::FillPlantItemData()
{
    if (!EntryData::HasRow(cdsPublic) || !cdsItem.Active())
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    // Warehouse code and name are taken together or not at all. Testing the code columns first
    // prevents a name from being filled in beside a code that was not.
    if (line.FindField(QStringLiteral("WHCode")) && cdsPublic.FindField(QStringLiteral("FTWHCode"))) {
        Take(line, cdsPublic, QStringLiteral("WHCode"), QStringLiteral("FTWHCode"));
        Take(line, cdsPublic, QStringLiteral("WHName"), QStringLiteral("FTWHName"));
    }
    for (const char* name : {"FTUM", "FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty", "FTUsable", "FTMaxTotal", "FTMinTotal"})
        Take(line, cdsPublic, QLatin1String(name));
    line.Post();
    // Reopens the line after the post, so a caller can go on setting fields in it. The values
    // taken above are already posted, and a later Cancel does not undo them.
    line.Edit();
}

// ------------------------------------------------------------------ a partner's item for one line

namespace {

// The partner's number into numberField (when the line has it), then the
// row's non-empty property values DefProp0..DefProp9.
void ApplyPartnerItem(ClientDataSet& line, ClientDataSet& row, const QString& numberField)
{
    // An empty picker result or a closed line dataset ends the call before the line is put into
    // edit, so no pending change is left behind.
    if (!row.Active() || row.IsEmpty() || !line.Active())
        return;
    EnsureEdit(line);
    // The number is taken even when it is empty, unlike the properties below. The line also stays
    // in edit afterwards; posting it is left to the caller.
    Take(line, row, numberField, QStringLiteral("PartNum"));
    for (int n = 0; n <= 9; ++n) {
        const QString name = QStringLiteral("DefProp%1").arg(n);
        Field* to = line.FindField(name);
        const Field* from = row.FindField(name);
        // An empty property of the partner's item does not wipe the line's own value: if DefProp3
        // is empty in the row, the line keeps its DefProp3 while a filled DefProp4 is replaced.
        if (to && from && !from->AsString().isEmpty())
            to->SetValue(from->Value());
    }
}

} // namespace

void TBillEntryDM::ApplySupplierItem(ClientDataSet& row)
{
    ApplyPartnerItem(cdsItem, row, QStringLiteral("VendorNum"));
}

void TBillEntryDM::ApplyCustomerItem(ClientDataSet& row)
{
    ApplyPartnerItem(cdsItem, row, QStringLiteral("VendeeNum"));
}

namespace {

// The picker made on first use, over the bill's line view (its columns
// take the line grid's captions).
template <class Picker>
Picker& PartPicker(QPointer<Picker>& slot, TBillEntryForm* form)
{
    // The slot is empty on first use and again after the form has deleted the picker. The template
    // view is set just once per picker, and a picker made without a form gets none.
    if (!slot) {
        slot = TQXCustomForm::Create<Picker>(form);
        if (form)
            slot->TemplateView = form->ItemView();
    }
    return *slot;
}

} // namespace

void TBillEntryDM::PickSupplierPart(int supplierID, int partID)
{
    TSelSuppPartForm& picker = PartPicker(LookupDialogs().supplierPart, m_form);
    // The picker is kept between calls, so its condition has to be set each time; otherwise it
    // would still list the previous supplier and item. Cancelling leaves the line unchanged.
    picker.SetFixedWhere(QStringLiteral("SupplierID = %1 AND PartID = %2").arg(supplierID).arg(partID));
    if (picker.exec() == QDialog::Accepted)
        ApplySupplierItem(*picker.cdsData);
}

void TBillEntryDM::PickCustomerPart(int customerID, int partID)
{
    TSelCustPartForm& picker = PartPicker(LookupDialogs().customerPart, m_form);
    picker.SetFixedWhere(QStringLiteral("CustomerID = %1 AND PartID = %2").arg(customerID).arg(partID));
    if (picker.exec() == QDialog::Accepted)
        ApplyCustomerItem(*picker.cdsData);
}

void TBillEntryDM::CustPartNumEntered(Variant& value, QString& errorText, bool& error, int partID, int customerID)
{
    // Collects what is particular to customers: provider, key column, message and three callbacks.
    // The shared PartnerNumberEntered works with these and reports through value, errorText and
    // error, which are passed on by reference.
    EntryData::PartnerNumberLookup how;
    how.provider = QStringLiteral("QX_BMListSalSource");
    how.partnerField = QStringLiteral("CustomerID");
    how.invalidText = QStringLiteral("输入客户存货代码无效。");
    how.clear = [this] {
        // With the line dataset closed, or without a VendeeNum column, the pointer is null and
        // clearing does nothing. Otherwise the line must be in edit before the field is cleared.
        if (Field* f = cdsItem.Active() ? cdsItem.FindField(QStringLiteral("VendeeNum")) : nullptr) {
            EnsureEdit(cdsItem);
            f->Clear();
        }
    };
    how.fill = [this](ClientDataSet& row) { ApplyCustomerItem(row); };
    how.pick = [this](const QString& condition) -> ClientDataSet* {
        TSelCustPartForm& picker = PartPicker(LookupDialogs().customerPart, m_form);
        picker.SetFixedWhere(condition);
        // The dataset returned belongs to the picker. It can still be read after exec ends because
        // the dialog is kept, not destroyed on closing. Null tells the caller that the user
        // cancelled.
        return picker.exec() == QDialog::Accepted ? picker.cdsData : nullptr;
    };
    EntryData::PartnerNumberEntered(cdsPublic, how, customerID, partID, value, errorText, error);
}

// ------------------------------------------------------------------ find with a preset condition

void TBillEntryDM::SetFindText(const QString& text)
{
    // Without a registered class there is nothing to create, so this throws before any find form
    // exists. The form is made once and reused, and each call replaces its condition.
    if (!FindFormClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    if (!m_findForm)
        m_findForm = FindFormClass(m_form);
    // The caller's search condition (its own SQL, texts quoted).
    m_findForm->WhereText = text;
}

void TBillEntryDM::FindWithText(const QString& text)
{
    // The condition is set before the search starts. If SetFindText throws, FindBill is not
    // reached and no unfiltered search runs in its place.
    SetFindText(text);
    FindBill();
}

// ------------------------------------------------------------------ payment details

void TBillEntryDM::ShowPayInfo()
{
    // The stock bills keep the method, the cheque number (BizNum) and the
    // remark in the header; the details are written back only in full edit.
    static const PayInfoDialog::FieldMap map{
        {{QStringLiteral("PayMethod"), QStringLiteral("PayMethod")},
         {QStringLiteral("ChequeNo"), QStringLiteral("BizNum")},
         {QStringLiteral("PayRemark"), QStringLiteral("PayRemark")}},
        {{QStringLiteral("PayMethod"), QStringLiteral("PayMethod")},
         {QStringLiteral("BizNum"), QStringLiteral("ChequeNo")},
         {QStringLiteral("PayRemark"), QStringLiteral("PayRemark")}}};
    // Without a form the mode counts as 3, the full edit mode, so details can be written back
    // then.
    const int mode = m_form ? m_form->EditMode() : 3;
    // The callback holds a copy of the mode read before the dialog opens: mode 1 gives false, mode
    // 3 true. The two lists in the map mirror each other, so a field added to one needs its
    // reversed pair in the other.
    PayInfoDialog::Show(cdsEntry, cdsPayInfo, LookupDialogs().payInfo, m_form, mode, [mode] { return mode == 3; }, map);
}

// ------------------------------------------------------------------ master file, contact, forecast, stock

namespace {

// Either stands for bill types whose partner is known only from the header data, by which of the
// two IDs is filled.
enum class Partner { None, Supplier, Customer, Either };

// A bill type not listed here counts as None, and ShowPartnerFile then does nothing for it. A new
// type with a partner must be added here, and separately in ShowContact if it needs a contact
// kind.
Partner PartnerOf(int objType)
{
    switch (objType) {
    case 2202: case 2203: case 2205: case 2209: case 3512: case 3523:
        return Partner::Supplier;
    case 2302: case 2303: case 2305: case 2309: case 3513: case 3522:
        return Partner::Customer;
    case 2204: case 2304:
        return Partner::Either;
    default:
        return Partner::None;
    }
}

} // namespace

void TBillEntryDM::ShowPartnerFile()
{
    const Partner kind = PartnerOf(m_objType);
    if (kind == Partner::None || !cdsEntry.Active())
        return;
    const Field* supplier = cdsEntry.FindField(QStringLiteral("SupplierID"));
    const Field* customer = cdsEntry.FindField(QStringLiteral("CustomerID"));
    // An absent column and an empty header both give 0, which the code below treats as no partner
    // chosen. The supplier pointer itself is still needed later to tell a missing column from a
    // missing choice.
    const int supplierID = supplier && !cdsEntry.IsEmpty() ? supplier->AsInteger() : 0;
    const int customerID = customer && !cdsEntry.IsEmpty() ? customer->AsInteger() : 0;
    BillLookupDialogs& dialogs = LookupDialogs();
    const auto showSupplier = [&] {
        if (!dialogs.supplierFile)
            dialogs.supplierFile = TQXCustomForm::Create<TShowSuppInfoForm>(m_form);
        // Set before every exec because the dialog is reused and would otherwise still hold the
        // supplier of the earlier call.
        dialogs.supplierFile->SupplierToShow = supplierID;
        dialogs.supplierFile->exec();
    };
    const auto showCustomer = [&] {
        if (!dialogs.customerFile)
            dialogs.customerFile = TQXCustomForm::Create<TShowCustInfoForm>(m_form);
        dialogs.customerFile->CustomerToShow = customerID;
        dialogs.customerFile->exec();
    };
    switch (kind) {
    case Partner::Supplier:
        // A header without the column ends silently, since the user could not have chosen anything
        // there. The message is for a column that exists but holds no ID.
        if (!supplier)
            return;
        if (supplierID > 0)
            showSupplier();
        else
            QXUtils::ShowInformation(QStringLiteral("没有选择供应商。"));
        return;
    case Partner::Customer:
        if (!customer)
            return;
        if (customerID > 0)
            showCustomer();
        else
            QXUtils::ShowInformation(QStringLiteral("没有选择客户。"));
        return;
    case Partner::Either:
        // The supplier goes first when both IDs are filled. With supplier 0 and customer 42 the
        // customer file opens; with both 0 nothing opens and no message appears.
        if (supplierID >= 1)
            showSupplier();
        else if (customerID >= 1)
            showCustomer();
        return;
    case Partner::None:
        return;
    }
}

void TBillEntryDM::ShowContact()
{
    const Field* contact = cdsEntry.Active() ? cdsEntry.FindField(QStringLiteral("LinkManID")) : nullptr;
    if (!contact)
        return;
    const int contactID = cdsEntry.IsEmpty() ? 0 : contact->AsInteger();
    // Zero covers an empty header as well as an empty field, so both lead to the message and no
    // dialog is created.
    if (contactID <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有选择联系人。"));
        return;
    }
    BillLookupDialogs& dialogs = LookupDialogs();
    if (!dialogs.contact)
        dialogs.contact = TQXCustomForm::Create<TLinkmanInfoForm>(m_form);
    TLinkmanInfoForm& form = *dialogs.contact;
    form.ContactID = contactID;
    switch (PartnerOf(m_objType)) {
    // The same precedence as in ShowPartnerFile: supplier before customer. With neither ID filled,
    // the reused dialog keeps the kind from its last use.
    case Partner::Either: {
        if (IntOf(cdsEntry, "SupplierID") > 0)
            form.ContactKind = QStringLiteral("S");
        else if (IntOf(cdsEntry, "CustomerID") > 0)
            form.ContactKind = QStringLiteral("C");
        break;
    }
    default:
        // Lists fewer types than PartnerOf: 3512, 3513, 3522 and 3523 have a partner there but
        // keep the kind unchanged here. Switching on PartnerOf instead would change the behaviour
        // of those four.
        switch (m_objType) {
        case 2202: case 2203: case 2205: case 2209:
            form.ContactKind = QStringLiteral("S");
            break;
        case 2302: case 2303: case 2305: case 2309:
            form.ContactKind = QStringLiteral("C");
            break;
        default:
            break;   // other types keep the kind as it was
        }
    }
    form.exec();
}

void TBillEntryDM::ForecastStock()
{
    // Both columns are checked up front, so the FieldByName calls below can rely on them being
    // there.
    if (!cdsItem.Active() || !cdsItem.FindField(QStringLiteral("PartID")) || !cdsItem.FindField(QStringLiteral("FTCode")))
        return;
    BillLookupDialogs& dialogs = LookupDialogs();
    if (!dialogs.forecast)
        dialogs.forecast = TQXCustomForm::Create<TForestockListForm>(m_form);
    TForestockListForm& form = *dialogs.forecast;
    // With no line the dialog still opens, with an empty plant and part 0. Setting both explicitly
    // clears what an earlier line left in the reused dialog.
    const bool hasRow = !cdsItem.IsEmpty();
    form.FTCode = hasRow ? cdsItem.FieldByName(QStringLiteral("FTCode")).AsString() : QString();
    form.PartID = hasRow ? cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() : 0;
    form.exec();
}

void TBillEntryDM::StockEnquiry()
{
    if (!cdsEntry.Active() || !cdsItem.Active() || m_lineCount <= 0 || cdsItem.IsEmpty())
        return;
    QString plant;
    // The line's own column decides whenever it exists, even if it is empty; the header is
    // consulted only when the line has no such column. An empty FTCode in the line therefore ends
    // the enquiry below, whatever the header says.
    if (const Field* f = cdsItem.FindField(QStringLiteral("FTCode")))
        plant = f->AsString();
    else if (const Field* h = cdsEntry.FindField(QStringLiteral("FTCode")))
        plant = cdsEntry.IsEmpty() ? QString() : h->AsString();
    const Field* part = cdsItem.FindField(QStringLiteral("PartID"));
    // ShellIntf is a pointer and may be null when no shell is attached, so it is tested before the
    // call. A missing plant or part column ends the enquiry without a message too.
    if (plant.isEmpty() || !part || !QXDllExport::ShellIntf)
        return;
    QXDllExport::ShellIntf->ShowPartInfo(plant, part->AsInteger());
}
