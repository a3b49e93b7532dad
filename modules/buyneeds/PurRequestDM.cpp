// TPurRequestDM: amounts, lead times, prices and the picked rows of the
// purchase requisition.

#include "modules/buyneeds/PurRequestDM.h"

#include "client/QXListDataDM.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "modules/buyneeds/PurRequestPickers.h"
#include "platform/ui/GridView.h"
#include "platform/core/Decimal.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using EntryData::CopyIf;
using EntryData::SetIf;

namespace {

// Text, Exact and Whole are short names for EntryData functions and read a field as text, as a
// Decimal and as an int. Amounts go through Exact, so that Qty times Price is worked out in
// Decimal and not in double.
const auto& Text = EntryData::TextOf;
using EntryData::EnsureEdit;
using EntryData::PostIf;

const auto& Exact = EntryData::ExactOf;
const auto& Whole = EntryData::IntOf;

// A value, or null when it is 0.
Variant OrNull(const Decimal& value)
{
    return value.IsZero() ? Variant::Null() : value.ToVariant();
}

// Read from the system settings at each call, so a total is rounded with the setting that holds at
// that moment.
int CurDigit()
{
    return QXDllExport::SysValues.CurDigit;
}

} // namespace

TPurRequestDM::TPurRequestDM(QObject* owner)
    : TPartEntryDM(owner, 3308)
{
    // Entry and navigation use the same provider, since both deal with requisition headers; the
    // lines have their own.
    cdsEntry.SetProviderName(QStringLiteral("QX_PURDocRequisition"));
    cdsItem.SetProviderName(QStringLiteral("QX_PURDocRequisitionIt"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocRequisition"));
    // Every save runs the server's hooks: the approving one starts the
    // lines and takes the demand.
    UseDocHooks = true;
    CheckItemProperties = false;
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurRequestFindForm>(parent); };
    // The three lists get only their server and provider here. They are opened later with a plant
    // or department in the WHERE clause, by OpenPlantLists and OpenEmployees.
    const struct {
        ClientDataSet* ds;
        const char* provider;
    } lists[] = {{&cdsDept, "QX_BMListDept"}, {&cdsEmp, "QX_BMListEmp"}, {&cdsWH, "QX_BMListWH"}};
    for (const auto& list : lists) {
        list.ds->SetRemoteServer(QXDllExport::AppServer);
        list.ds->SetProviderName(QLatin1String(list.provider));
    }
}

TPurRequestDM::~TPurRequestDM()
{
    // Pickers are created on first use, so some may still be null; deleting a null pointer does
    // nothing.
    delete m_demandPicker;
    delete m_sourcePicker;
    delete m_historyPicker;
    delete m_buyPicker;
}

TSelMRPForm* TPurRequestDM::DemandPicker()
{
    // Made at the first call and kept for the next ones. The picker therefore still has the
    // settings of its last use, and callers set plant, item or condition again before each exec().
    if (!m_demandPicker)
        m_demandPicker = TQXCustomForm::Create<TSelMRPForm>(m_form);
    return m_demandPicker;
}

TSelPartSorceForm* TPurRequestDM::SourcePicker()
{
    if (!m_sourcePicker)
        m_sourcePicker = TQXCustomForm::Create<TSelPartSorceForm>(m_form);
    return m_sourcePicker;
}

TSelPHisPriceForm* TPurRequestDM::HistoryPicker()
{
    if (!m_historyPicker)
        m_historyPicker = TQXCustomForm::Create<TSelPHisPriceForm>(m_form);
    return m_historyPicker;
}

TSelBuyPartForm* TPurRequestDM::BuyItemPicker()
{
    if (!m_buyPicker)
        m_buyPicker = TQXCustomForm::Create<TSelBuyPartForm>(m_form);
    return m_buyPicker;
}

QString TPurRequestDM::Plant() const
{
    // Empty when the header has no row. The plant is read from the header each time, so a changed
    // plant takes effect only after it is written there.
    return HasRow(cdsEntry) ? Text(cdsEntry, "FTCode") : QString();
}

// ------------------------------------------------------------------ header lists

void TPurRequestDM::OpenPlantLists(const QString& plant)
{
    // The plant code is text and goes through Quoted before it enters the clause. Each list is
    // closed before its command changes, so that Open fetches the rows of the new plant.
    const QString where = QStringLiteral("WHERE FTCode = ") + EntryData::Quoted(plant);
    cdsDept.Close();
    cdsDept.SetCommandText(where + QStringLiteral(" ORDER BY DeptCode"));
    cdsDept.Open();
    cdsWH.Close();
    cdsWH.SetCommandText(where + QStringLiteral(" ORDER BY WHCode"));
    cdsWH.Open();
}

void TPurRequestDM::PlantChanged(const QString& plant)
{
    // The lists are opened even when the bill cannot be edited, so that its editors can show
    // names. Everything after the check writes to the bill.
    OpenPlantLists(plant);
    if (!CheckEditable())
        return;
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    SetIf(e, "FTCode", Variant(plant));
    if (HasRow(cdsDept)) {
        // The list is sorted by DeptCode, so the department with the lowest code becomes the
        // default.
        cdsDept.First();
        SetIf(e, "DeptID", cdsDept.FieldByName(QStringLiteral("DeptID")).Value());
    }
    // Comes last because it reads the plant back from the header, which has just been written.
    RefreshLineStock();
}

void TPurRequestDM::RefreshLineStock()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || LineCount() == 0)
        return;
    const QString plant = Plant();
    // With the guard down, the writes below are not taken for user input by the line handlers. It
    // returns to its former value on every way out.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    // A line still being edited is posted before the loop moves to other records, and its position
    // is kept so that the user ends up on the same line.
    PostIf(line);
    const int at = line.RecNo();
    // Record numbers start at 1, and the smaller of the two counts is the limit, so the loop stays
    // within the existing records as well as within the counted lines.
    for (int row = 1; row <= std::min(LineCount(), line.RecordCount()); ++row) {
        line.SetRecNo(row);
        const int partID = Whole(line, "PartID");
        // A line without an item has no stock to look up and is left untouched.
        if (partID == 0)
            continue;
        EnsureEdit(line);
        SetIf(line, "FTCode", Variant(plant));
        OpenBuyItem(partID, plant);
        if (HasRow(cdsPublic)) {
            CopyIf(line, "WHCode", cdsPublic, "FTWHCode");
            for (const char* name : {"FTCurr", "FTInOrder", "FTPlanQty", "FTUsable", "FTAllocated"})
                CopyIf(line, cdsPublic, name);
        }
        line.Post();
    }
    if (at > 0 && at <= line.RecordCount())
        line.SetRecNo(at);
}

void TPurRequestDM::OpenEmployees(int deptID)
{
    cdsEmp.Close();
    cdsEmp.SetCommandText(QStringLiteral("WHERE DeptID = %1 ORDER BY EmpCode").arg(deptID));
    cdsEmp.Open();
}

void TPurRequestDM::OpenHeaderLists()
{
    // Does by hand what the change handlers do for the user: while a bill loads they are held
    // back, so the lists would otherwise belong to the previous plant and department. A missing
    // department is asked for as -1.
    if (!HasRow(cdsEntry))
        return;
    OpenPlantLists(Plant());
    const Field* dept = cdsEntry.FindField(QStringLiteral("DeptID"));
    OpenEmployees(dept && !dept->IsNull() ? dept->AsInteger() : -1);
}

void TPurRequestDM::LoadBill(int docEntry)
{
    // The bill has to be loaded first, because the lists depend on the plant and department in its
    // header.
    TPartEntryDM::LoadBill(docEntry);
    OpenHeaderLists();
}

void TPurRequestDM::DepartmentChanged(int deptID)
{
    OpenEmployees(deptID);
    // On a bill that cannot be edited, only the list changes. Otherwise the first employee by
    // EmpCode becomes the requester, provided the department has one.
    if (!CheckEditable() || !HasRow(cdsEmp))
        return;
    cdsEmp.First();
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "ProposerID", cdsEmp.FieldByName(QStringLiteral("EmpID")).Value());
}

// ------------------------------------------------------------------ items and pickers

QString TPurRequestDM::PickBuyItems(const QString& searchText)
{
    // Picks items for the header's plant and adds them as lines through TakeItems. The result is
    // the code of the first item taken, or empty text when the user cancels.
    const QString plant = Plant();
    TSelBuyPartForm* picker = BuyItemPicker();
    picker->SetCondition(plant);
    picker->SetMultiSelect(true);
    picker->edValue->setText(searchText);
    // The clause is set in both cases, because the picker is reused: without search text, the one
    // from the last call has to go.
    picker->WhereText = searchText.isEmpty() ? QString() : BuyItemSearchWhere(searchText, plant);
    if (picker->exec() != QDialog::Accepted)
        return QString();
    QList<int> chosen;
    for (const Variant& id : picker->tvData->SelectedValues(QStringLiteral("PartID")))
        if (!id.IsEmpty())
            chosen.append(id.ToInt());
    // If no rows are marked, the picker's KeyValue stands for a single choice, so one item can be
    // taken without marking it.
    if (chosen.isEmpty() && !picker->KeyValue.IsEmpty())
        chosen.append(picker->KeyValue.ToInt());
    QString firstCode;
    TakeItems(chosen, [&](int partID) { OpenBuyItem(partID, plant); }, firstCode);
    return firstCode;
}

void TPurRequestDM::FindTypedItems(const QString& text, const QString& condition)
{
    (void)condition;
    // The caller's condition plays no part here or in PickTypedItems: the header's plant limits
    // the items instead.
    FindBuyItems(text, Plant());
}

QString TPurRequestDM::PickTypedItems(const QString& text, const QString& condition)
{
    (void)condition;
    return PickBuyItems(text);
}

void TPurRequestDM::BuyPartCodeEntered(Variant& value, QString& errorText, bool& error)
{
    PartCodeEntered(value, errorText, error);
}

QString TPurRequestDM::DemandCondition(const QString& plant)
{
    return QStringLiteral("ItStatus NOT IN ('0', 'A', 'C') AND FTCode = ") + EntryData::Quoted(plant) +
           QStringLiteral(" AND ToCase = 'P'");
}

void TPurRequestDM::PullMrpDemand()
{
    // Posting moves the pending header input into the record, and Edit puts the header straight
    // back into edit state so that the user can go on typing.
    if (cdsEntry.State() == platform::dsEdit || cdsEntry.State() == platform::dsInsert) {
        cdsEntry.Post();
        cdsEntry.Edit();
    }
    const QString plant = Plant();
    TSelMRPForm* picker = DemandPicker();
    picker->SetPlant(plant);
    picker->SetFixedWhere(DemandCondition(plant));
    if (picker->exec() != QDialog::Accepted)
        return;
    // The choice is read before the wait scope opens, so the scope covers only the taking of the
    // lines and not the time spent in the dialog.
    const QList<int> chosen = picker->SelectedDemands();
    const QXDllExport::WaitScope wait;
    TakeDemand(*picker->cdsData, chosen);
}

void TPurRequestDM::PickItemSource()
{
    // A source belongs to an item, so nothing opens without a current line that has one.
    // PickHistoryPrice starts with the same test.
    if (LineCount() == 0 || !HasRow(cdsItem) || Whole(cdsItem, "PartID") == 0)
        return;
    TSelPartSorceForm* picker = SourcePicker();
    picker->SetItem(Whole(cdsItem, "PartID"), Text(cdsItem, "ItDesc"));
    if (picker->exec() == QDialog::Accepted)
        TakeQuotation(*picker->cdsData);
}

void TPurRequestDM::PickHistoryPrice()
{
    if (LineCount() == 0 || !HasRow(cdsItem) || Whole(cdsItem, "PartID") == 0)
        return;
    TSelPHisPriceForm* picker = HistoryPicker();
    picker->SetItem(Text(cdsItem, "ItDesc"));
    // The fixed condition ties the history to the item of the current line and to two document
    // states.
    picker->SetFixedWhere(QStringLiteral("PartID = %1 AND (DocStatus = 'AC' OR DocStatus = 'CL') ").arg(Whole(cdsItem, "PartID")));
    if (picker->exec() == QDialog::Accepted)
        TakeHistoryPrice(*picker->cdsData);
}

QDate TPurRequestDM::LeadTimeDate(const QDate& demDate, int fixLead, int varLead, const Decimal& qty)
{
    // Counts calendar days back from the demand date: the fixed lead plus the variable lead times
    // the quantity. With fixLead 3, varLead 1 and qty 2.5, the variable part is 2.5 and becomes 2,
    // so 20 March gives 15 March. An invalid date comes back unchanged.
    if (!demDate.isValid())
        return demDate;
    // Whole days, half to even: a tie rounded away from zero goes back to
    // the even neighbour.
    const Decimal variable = qty * Decimal::FromInteger(varLead);
    const Decimal rounded = variable.Round(0);
    qint64 days = qint64(rounded.ToDouble());
    const Decimal half = Decimal::FromVariant(Variant(0.5));
    const bool up = rounded > variable;
    // Only an exact half with an odd result is corrected, by one day towards the even side: 2.5
    // rounded to 3 goes back to 2, and 3.5 rounded to 4 stays. This holds whichever way Round
    // treats a tie.
    if ((up ? rounded - variable : variable - rounded) == half && days % 2 != 0)
        days += up ? -1 : 1;
    return demDate.addDays(-qint64(fixLead) - days);
}

void TPurRequestDM::EntryAfterInsert()
{
    // The base defaults come first, so that the values below can replace them.
    TBillEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    if (QXDllExport::ListData) {
        try {
            ClientDataSet& plants = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
            if (HasRow(plants)) {
                plants.First();
                SetIf(e, "FTCode", Variant(plants.FieldByName(QStringLiteral("FTCode")).AsString()));
            }
        } catch (const std::exception&) {
            // A shell without the plant list: the header keeps no plant.
        }
    }
    SetIf(e, "DocCur", Variant(QXDllExport::SysValues.SysCur));
    // Department and requester come from the session. An empty value or 0 means the session has
    // none, and the field is then left alone.
    const Variant dept = EntryData::SessionVar(QStringLiteral("DEPTID"));
    if (!dept.IsEmpty() && dept.ToInt() != 0)
        SetIf(e, "DeptID", dept);
    const Variant emp = EntryData::SessionVar(QStringLiteral("EMPID"));
    if (!emp.IsEmpty() && emp.ToInt() != 0)
        SetIf(e, "ProposerID", emp);
    // Has to follow the defaults, because the lists are opened for the plant and department just
    // written.
    OpenHeaderLists();
}

// Brings the dependent amounts of the current line up to date. With Qty 3, Price 9.999 and two
// currency digits, the product 29.997 becomes a total of 30.00. A price or total of 0 is stored as
// null, so the cell stays empty.
void TPurRequestDM::RecalcLine()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureEdit(line);
    if (const Field* toInt = line.FindField(QStringLiteral("PackQtyToInt")); toInt && toInt->AsBoolean())
        SetIf(line, "PackQty", Exact(line, "PackQty").Round(0).ToVariant());
    const Decimal qty = Exact(line, "Qty");
    // OpenQty is set to the full quantity, which QtyState shows as a normal line.
    SetIf(line, "OpenQty", line.FieldByName(QStringLiteral("Qty")).Value());
    const Decimal price = Exact(line, "Price");
    const Decimal total = (qty * price).Round(CurDigit());
    SetIf(line, "ItTotal", OrNull(total));
    SetIf(line, "Price", OrNull(price));
    SetIf(line, "ItTotalFC", OrNull(total));
    line.Post();
    // Post hands the values to the record, and the line is opened again at once. Callers that are
    // finished with it, such as TakeDemand, therefore have to post once more.
    line.Edit();
}

// Fills the current line from the item row in cdsPublic, which has to be opened for the wanted
// item beforehand. It also resets ItStatus and FromMRP, so callers write their own values after it
// and not before.
void TPurRequestDM::ItemChanged()
{
    TPartEntryDM::ItemChanged();
    ClientDataSet& line = cdsItem;
    const ClientDataSet& row = cdsPublic;
    if (!line.Active() || line.IsEmpty() || !row.Active() || Whole(line, "PartID") == 0)
        return;
    EnsureEdit(line);
    SetIf(line, "FTCode", Variant(Text(cdsEntry, "FTCode")));
    CopyIf(line, "WHCode", row, "FTWHCode");
    SetIf(line, "Project", cdsEntry.FindField(QStringLiteral("Project")) ? cdsEntry.FieldByName(QStringLiteral("Project")).Value()
                                                                         : Variant::Null());
    SetIf(line, "TreeType", Variant(QStringLiteral("N")));
    SetIf(line, "UpdInvntry", Variant(QStringLiteral("N")));
    SetIf(line, "ItStatus", Variant(QStringLiteral("0")));
    SetIf(line, "FromMRP", Variant(false));
    for (const char* name : {"StockMag", "MftrID", "MCCode", "MCName", "Marque", "PartCode"})
        CopyIf(line, row, name);
    CopyIf(line, "ItDesc", row, "PartDesc");
    // The unit fields are replaced as one set, and only if the item has a purchase unit. That way
    // code, name and pack unit cannot come from different sources.
    if (!Text(row, "PurUM").isEmpty()) {
        CopyIf(line, "UMCode", row, "PurUM");
        CopyIf(line, "UMName", row, "PurUMName");
        CopyIf(line, "PackUM", row, "PurPackUM");
        CopyIf(line, "PackUMName", row, "PurPackUMName");
    }
    CopyIf(line, row, "DynamicUM");
    CopyIf(line, row, "PackQtyToInt");
    CopyIf(line, "SupplierID", row, "GeneSuppID");
    CopyIf(line, "SuppCode", row, "GeneSuppPartCode");
    CopyIf(line, row, "POCode");
    CopyIf(line, row, "BuyerID");
    CopyIf(line, row, "FTFixLead");
    CopyIf(line, row, "FTVarLead");
    const Decimal last = Exact(row, "LastPurPric");
    const Decimal limit = Exact(row, "PurPricLimit");
    // The last purchase price wins over the price limit: 8 and 10 give 8, while 0 and 10 give 10.
    // If both are 0, the line's price is not touched.
    if (!last.IsZero())
        SetIf(line, "Price", last.ToVariant());
    else if (!limit.IsZero())
        SetIf(line, "Price", limit.ToVariant());
}

void TPurRequestDM::QtyChanged(Variant& value, QString& errorText, bool& error)
{
    if (!CheckEditable())
        return;
    // Empty and blank input is caught before the conversion to Decimal. The negated comparison
    // refuses 0 as well as negative numbers, and the base class sees only a positive quantity.
    if (value.IsEmpty() || value.ToString().trimmed().isEmpty() || !(Decimal::FromVariant(value) > Decimal())) {
        QApplication::beep();
        errorText = QStringLiteral("输入数量不能小于等于零。");
        error = true;
        return;
    }
    TPartEntryDM::QtyChanged(value, errorText, error);
    if (error)
        return;
    ClientDataSet& line = cdsItem;
    const Field* dem = line.FindField(QStringLiteral("DemDate"));
    if (!dem || dem->IsNull())
        return;
    EnsureEdit(line);
    // The lead time uses the entered value and not the line's Qty, because the field may not hold
    // the new quantity yet while it is being checked. Without a demand date there is nothing to
    // count back from.
    SetIf(line, "PurDate",
          Variant(platform::DateTime::FromDate(LeadTimeDate(dem->AsDateTime().Date(), Whole(line, "FTFixLead"),
                                                            Whole(line, "FTVarLead"), Decimal::FromVariant(value)))));
}

void TPurRequestDM::DemDateEntered(const Variant& value)
{
    if (!CheckEditable() || value.IsEmpty())
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    // This write can trigger the field's check again; the form's m_dateWriting flag keeps that
    // from calling this method a second time. PurDate then follows from the new date and the
    // quantity already in the line.
    SetIf(line, "DemDate", value);
    SetIf(line, "PurDate",
          Variant(platform::DateTime::FromDate(LeadTimeDate(value.ToDateTime().Date(), Whole(line, "FTFixLead"),
                                                            Whole(line, "FTVarLead"), Exact(line, "Qty")))));
}

bool TPurRequestDM::Validate()
{
    ClientDataSet& line = cdsItem;
    const QString word = ItemWord();
    // Keeps the message for the caller and returns false, so each check below is a single return.
    // The data set stays on the failing row, since nothing moves it back.
    const auto fail = [this](const QString& text) {
        m_checkErrorText = text;
        return false;
    };
    // A closed data set counts as having no lines and fails with the message below.
    const int lines = line.Active() ? std::min(LineCount(), line.RecordCount()) : 0;
    if (lines <= 0)
        return fail(QStringLiteral("需要输入凭证行数据！"));
    PostIf(line);
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        if (Text(line, "ItDesc").trimmed().isEmpty())
            return fail(QStringLiteral("需要输入") + word + QStringLiteral("描述。"));
        if (Exact(line, "Qty").IsZero())
            return fail(QStringLiteral("需要输入请购数量。"));
        if (Exact(line, "Price").IsZero())
            return fail(QStringLiteral("需要输入") + word + QStringLiteral("单价。"));
        if (Text(line, "UMCode").trimmed().isEmpty())
            return fail(QStringLiteral("需要输入") + word + QStringLiteral("的计量单位。"));
    }
    // The total is summed only after every line has passed, so it never rests on a line without
    // quantity or price.
    SumDocTotal();
    return true;
}

void TPurRequestDM::TakeDemand(ClientDataSet& demand, const QList<int>& demIDs)
{
    // An empty choice has to return here, before ClearAllLines: the lines already entered are
    // replaced by the demand, not added to.
    if (demIDs.isEmpty() || !demand.Active())
        return;
    PostPendingEdits();
    const QString plant = Text(cdsEntry, "FTCode");
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    BeginEndItemUpdate(true);
    // The clean-up for success and failure alike: it drops a half-filled line, returns to the
    // first one and ends the update that BeginEndItemUpdate(true) started. Without it on the
    // failure path the update would stay open.
    const auto finish = [this] {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        if (cdsItem.RecordCount() > 0)
            cdsItem.First();
        RefreshItemView();
        BeginEndItemUpdate(false);
    };
    try {
        ClearAllLines(false);
        ClientDataSet& line = cdsItem;
        for (const int demID : demIDs) {
            // A demand that is no longer in the picker's data is skipped before a line is
            // appended, so it leaves no empty row.
            if (!demand.Locate(QStringLiteral("DemID"), Variant(demID)))
                continue;
            TrimItemRows();
            line.Append();
            const int it = LineCount() + 1;
            SetIf(line, "DocEntry", cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value());
            SetIf(line, "DocIt", Variant(it));
            SetIf(line, "ItNum", Variant(it));
            line.FieldByName(QStringLiteral("PartID")).SetValue(demand.FieldByName(QStringLiteral("PartID")).Value());
            OpenBuyItem(Whole(demand, "PartID"), plant);
            if (HasRow(cdsPublic))
                ItemChanged();
            // These values have to come after ItemChanged, which fills description and units from
            // the item and sets FromMRP to false. An open demand of 40 gives DemQty 40 and Qty 40,
            // and the user can then change Qty while DemQty keeps what was asked for.
            for (const char* name : {"ItDesc", "UMCode", "UMName", "DemDate"})
                CopyIf(line, demand, name);
            CopyIf(line, "DemQty", demand, "OpenQty");
            CopyIf(line, "PurDate", demand, "PlanBegin");
            CopyIf(line, "Qty", demand, "OpenQty");
            SetIf(line, "FromMRP", Variant(true));
            // Keeps the DemID, which links the line to the demand it came from.
            SetIf(line, "BaseIt", Variant(demID));
            line.Post();
            RecalcLine();
            PostIf(line);
            AddLineTotal();
            CountLines();
        }
    } catch (...) {
        try {
            finish();
        } catch (const std::exception&) {
            // The failure of the lines is the one to report.
        }
        // Passes on the first exception: one thrown by finish() has been caught inside and is over
        // by now.
        throw;
    }
    finish();
}

void TPurRequestDM::TakeQuotation(const ClientDataSet& source)
{
    ClientDataSet& line = cdsItem;
    if (LineCount() == 0 || Whole(line, "PartID") == 0 || !HasRow(source))
        return;
    // Runs while the line still holds its old amount; AddLineTotal follows once the new one is
    // posted. Swapping the two or writing the price first would leave the bill total off by the
    // difference.
    SubtractLineTotal();
    EnsureEdit(line);
    const Decimal price = Exact(source, "Price");
    const Decimal total = (Exact(line, "Qty") * price).Round(CurDigit());
    SetIf(line, "Price", price.ToVariant());
    SetIf(line, "ItTotal", total.ToVariant());
    SetIf(line, "PurPrice", price.ToVariant());
    SetIf(line, "PurItTotal", total.ToVariant());
    for (const char* name : {"SupplierID", "SuppCode", "SuppName"})
        CopyIf(line, source, name);
    // The supplier's lead times replace those of the item in the line, so later changes of
    // quantity or date count with them too. PurDate is worked out again at once if there is a
    // demand date.
    SetIf(line, "FTFixLead", Variant(Whole(source, "FixLead")));
    SetIf(line, "FTVarLead", Variant(Whole(source, "VarLead")));
    if (const Field* dem = line.FindField(QStringLiteral("DemDate")); dem && !dem->IsNull())
        SetIf(line, "PurDate",
              Variant(platform::DateTime::FromDate(LeadTimeDate(dem->AsDateTime().Date(), Whole(source, "FixLead"),
                                                                Whole(source, "VarLead"), Exact(line, "Qty")))));
    line.Post();
    RecalcLine();
    PostIf(line);
    AddLineTotal();
}

Decimal TPurRequestDM::LocalPrice(const ClientDataSet& history)
{
    Decimal price = Exact(history, "Price");
    const QString currency = Text(history, "ItCur").trimmed();
    // Only a price in a foreign currency is converted and rounded: 10 at a rate of 7.1234 gives
    // 71.23 with two digits. A rate of 0 counts as 1, and an empty currency means the price is
    // already local and stays as it is.
    if (!currency.isEmpty() && currency != QXDllExport::SysValues.SysCur.trimmed()) {
        const Decimal rate = Exact(history, "ExchRate");
        price = (price * (rate.IsZero() ? Decimal::FromInteger(1) : rate)).Round(CurDigit());
    }
    return price;
}

void TPurRequestDM::TakeHistoryPrice(const ClientDataSet& history)
{
    ClientDataSet& line = cdsItem;
    if (LineCount() == 0 || Whole(line, "PartID") == 0 || !HasRow(history))
        return;
    // The price is converted first, so the total below is already in the system currency. Unlike a
    // quotation, a history row leaves lead times and PurDate alone.
    const Decimal price = LocalPrice(history);
    SubtractLineTotal();
    EnsureEdit(line);
    const Decimal total = (price * Exact(line, "Qty")).Round(CurDigit());
    SetIf(line, "Price", price.ToVariant());
    SetIf(line, "ItTotal", total.ToVariant());
    SetIf(line, "PurPrice", price.ToVariant());
    SetIf(line, "PurItTotal", total.ToVariant());
    CopyIf(line, history, "SupplierID");
    CopyIf(line, history, "SuppCode");
    CopyIf(line, "SuppName", history, "DocSuppName");
    SetIf(line, "ItTotalFC", total.ToVariant());
    line.Post();
    RecalcLine();
    PostIf(line);
    AddLineTotal();
}
