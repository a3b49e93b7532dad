// TInvEntryDM: the header lists of stock bills, the filling of lines from
// warehouse items, the partner fields, the item picker, the line checks and
// the posting hand-over.

#include "documents/stock/InvEntryDM.h"

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/dialogs/SelInvPartForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Keeps a stock bill's header, its lookup lists and its lines in step. A change of plant,
// warehouse or department reopens the dependent lists and moves the header to their first entries,
// and a new warehouse also refreshes the lines. Lines are filled from cdsPublic, a shared work
// data set that has to hold the item's warehouse row before ItemChanged runs. Whenever a line's
// amount may change, the old amount leaves the bill total first and the new one is added
// afterwards.
const auto& Text = EntryData::TextOf;
using EntryData::EnsureEdit;
using EntryData::PostIf;

// One shared null value, built on first use, so that callers can pass it by reference.
const Variant& Null()
{
    static const Variant null = Variant::Null();
    return null;
}

using EntryData::CopyIf;
using EntryData::SetIf;

} // namespace

// ------------------------------------------------------------------ life

TInvEntryDM::TInvEntryDM(QObject* owner, int objType)
    : TItemBillDM(owner, objType)
{
    // Only the connection is set here; the lists are opened later, each with its own WHERE text.
    // OpenContacts replaces the provider of cdsLinkMan according to the partner side.
    const struct {
        ClientDataSet* ds;
        const char* provider;
    } lists[] = {{&cdsDept, "QX_BMListDept"},
                 {&cdsEmp, "QX_BMListEmp"},
                 {&cdsWH, "QX_BMListWH"},
                 {&cdsCustos, "QX_BMListWHCustos"},
                 {&cdsLinkMan, "QX_BMListSLinkMan"}};
    for (const auto& list : lists) {
        list.ds->SetRemoteServer(QXDllExport::AppServer);
        list.ds->SetProviderName(QLatin1String(list.provider));
    }
}

TInvEntryDM::~TInvEntryDM()
{
    delete m_itemPicker;
}

// Created on first use and then reused, so settings from the last call stay on it; PickItems sets
// the bill view, plant and warehouse anew each time.
TSelInvPartForm* TInvEntryDM::ItemPicker()
{
    if (!m_itemPicker)
        m_itemPicker = TQXCustomForm::Create<TSelInvPartForm>(m_form);
    return m_itemPicker;
}

// ------------------------------------------------------------------ lists

void TInvEntryDM::OpenPlantLists(const QString& plant)
{
    const QString where = QStringLiteral("WHERE FTCode = ") + EntryData::Quoted(plant);
    cdsWH.Close();
    cdsWH.SetCommandText(where + QStringLiteral(" ORDER BY WHCode"));
    cdsWH.Open();
    cdsDept.Close();
    cdsDept.SetCommandText(where + QStringLiteral(" ORDER BY DeptCode"));
    cdsDept.Open();
    // Recorded only after both lists are open. If an Open throws, the old plant stays noted and
    // EntryAfterInsert sees the mismatch.
    m_listPlant = plant;
}

// The two-argument arg fills both places in one pass, so a "%2" inside a plant code is not
// mistaken for a placeholder.
void TInvEntryDM::OpenKeepers(const QString& plant, const QString& warehouse)
{
    cdsCustos.Close();
    cdsCustos.SetCommandText(QStringLiteral("WHERE FTCode = %1 AND WHCode = %2 ORDER BY CustosID")
                                 .arg(EntryData::Quoted(plant), EntryData::Quoted(warehouse)));
    cdsCustos.Open();
}

void TInvEntryDM::OpenDeptEmployees(int deptID)
{
    cdsEmp.Close();
    cdsEmp.SetCommandText(QStringLiteral("WHERE DeptID = %1 ORDER BY EmpCode").arg(deptID));
    cdsEmp.Open();
}

// Leaves the list closed when the header has no row, lacks the side's id field or holds partner 0,
// so no contacts of an earlier partner remain on offer.
void TInvEntryDM::OpenContacts(const PartnerSide& side)
{
    if (cdsLinkMan.Active())
        cdsLinkMan.Close();
    cdsLinkMan.SetProviderName(QLatin1String(side.contactsProvider));
    const Field* id = cdsEntry.FindField(QLatin1String(side.idField));
    const int partner = id && HasRow(cdsEntry) ? id->AsInteger() : 0;
    if (partner == 0)
        return;
    cdsLinkMan.SetCommandText(QStringLiteral("WHERE %1 = %2").arg(QLatin1String(side.idField)).arg(partner));
    cdsLinkMan.Open();
}

void TInvEntryDM::OpenSupplierContacts() { OpenContacts(SupplierSide()); }
void TInvEntryDM::OpenCustomerContacts() { OpenContacts(CustomerSide()); }

// ------------------------------------------------------------------ header

void TInvEntryDM::EntryAfterInsert()
{
    TBillEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    Field* plantField = e.FindField(QStringLiteral("FTCode"));
    if (!plantField)
        return;
    EnsureEdit(e);
    // The session's plant comes first, then the row the shell's plant list stands on; with
    // neither, the header's plant is left as it is.
    QString plant = EntryData::SessionVar(QStringLiteral("FTCODE")).ToString().trimmed();
    if (plant.isEmpty() && QXDllExport::ListData) {
        try {
            ClientDataSet& plants = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
            if (HasRow(plants))
                plant = plants.FieldByName(QStringLiteral("FTCode")).AsString();
        } catch (const std::exception&) {
            // A shell without the plant list: the header keeps no plant.
        }
    }
    if (!plant.isEmpty())
        plantField->SetAsString(plant);
    // The lists follow the new header's plant (they may still list another
    // plant's warehouses and keepers from the bill before).
    if (!cdsWH.Active() || m_listPlant != plantField->AsString())
        OpenPlantLists(plantField->AsString());
    // The value is read from the list row, not from the session, so the header gets a warehouse
    // listed for this plant even when the session names one elsewhere. The keepers depend on it
    // and are opened after it.
    if (Field* warehouse = e.FindField(QStringLiteral("WHCode")); warehouse && HasRow(cdsWH)) {
        cdsWH.Locate(QStringLiteral("WHCode"), EntryData::SessionVar(QStringLiteral("WHCODE")));
        warehouse->SetValue(cdsWH.FieldByName(QStringLiteral("WHCode")).Value());
        OpenKeepers(plantField->AsString(), warehouse->AsString());
    } else {
        // With the list closed, the keeper step below finds no row and leaves CustosID alone.
        cdsCustos.Close();
    }
    if (Field* keeper = e.FindField(QStringLiteral("CustosID")); keeper && HasRow(cdsCustos)) {
        cdsCustos.Locate(QStringLiteral("CustosID"), Variant(EntryData::SessionVar(QStringLiteral("EmpID")).ToInt()));
        keeper->SetValue(cdsCustos.FieldByName(QStringLiteral("CustosID")).Value());
    }
    // Stores the defaults in the row and returns to edit at once, so that the user goes on with an
    // editable header.
    e.Post();
    e.Edit();
}

// Calls CanEditLines for its effect alone; the text and the answer are not used.
void TInvEntryDM::EnterEditState(const QString& text)
{
    (void)text;
    (void)CanEditLines();
}

// The lists are reopened even when the bill can't be edited, so they match the plant shown. The
// header follows from the top down: the department is blanked, then the first warehouse is taken,
// then that warehouse's first keeper. FTCode and the lines are not written here.
void TInvEntryDM::PlantChanged(const QString& plant)
{
    OpenPlantLists(plant);
    if (!CanEditLines())
        return;
    ClientDataSet& e = cdsEntry;
    SetIf(e, "DeptID", Null());
    Field* warehouse = e.FindField(QStringLiteral("WHCode"));
    if (HasRow(cdsWH)) {
        // OpenPlantLists orders by WHCode, so the first row is the lowest warehouse code.
        cdsWH.First();
        const QString code = cdsWH.FieldByName(QStringLiteral("WHCode")).AsString();
        if (warehouse)
            warehouse->SetAsString(code);
        OpenKeepers(plant, code);
    } else {
        if (warehouse)
            warehouse->Clear();
        // No warehouse, so no keeper: the list no longer holds the keepers
        // of a warehouse of another plant.
        cdsCustos.Close();
    }
    if (HasRow(cdsCustos)) {
        cdsCustos.First();
        SetIf(e, "CustosID", cdsCustos.FieldByName(QStringLiteral("EmpID")).Value());
    } else {
        SetIf(e, "CustosID", Null());
    }
}

// The new code must be in the header before RelookLines is called, because that method reads plant
// and warehouse back from there.
void TInvEntryDM::WarehouseChanged(const QString& warehouse)
{
    OpenKeepers(Text(cdsEntry, "FTCode"), warehouse);
    if (!CanEditLines())
        return;
    const QXDllExport::WaitScope wait;
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    SetIf(e, "WHCode", Variant(warehouse));
    if (HasRow(cdsCustos)) {
        cdsCustos.First();
        SetIf(e, "CustosID", cdsCustos.FieldByName(QStringLiteral("EmpID")).Value());
    } else {
        SetIf(e, "CustosID", Null());
    }
    // Passing false refreshes the stock figures only; units, prices and amounts of the lines stay
    // as entered.
    if (m_lineCount > 0)
        RelookLines(false);
}

// The full counterpart of the refresh in WarehouseChanged: units, default prices and amounts are
// worked out again, so prices typed by hand can be replaced.
void TInvEntryDM::RefillLines(const QString& text)
{
    (void)text;
    if (!CanEditLines() || m_lineCount <= 0)
        return;
    const QXDllExport::WaitScope wait;
    RelookLines(true);
}

// Runs one item lookup per line, since each line's PartID needs its own row in cdsPublic. Plant
// and warehouse are read once beforehand and are the same for all lines.
void TInvEntryDM::RelookLines(bool full)
{
    const QString plant = Text(cdsEntry, "FTCode");
    const QString warehouse = Text(cdsEntry, "WHCode");
    ClientDataSet& line = cdsItem;
    EditEachLine([&] {
        SetIf(line, "FTCode", Variant(plant));
        SetIf(line, "WHCode", Variant(warehouse));
        OpenWarehouseItem(line.FieldByName(QStringLiteral("PartID")).AsInteger(), plant, warehouse);
        // The item is not kept in this warehouse. Its stock figures are blanked rather than left
        // showing another warehouse's, while unit, price and amount stay, in full mode too.
        if (!HasRow(cdsPublic)) {
            for (const char* name : {"InvCurr", "InvAvgPrice", "InvMinTotal"})
                SetIf(line, name, Null());
        } else if (full) {
            // Units and prices may change: the line's amount leaves the
            // total first and comes back recomputed.
            SubtractLineTotal();
            // With a total of 1000 and a line of 200 that becomes 250, the total goes to 800 and
            // then to 1050. Subtracting after the refill would take away the wrong amount.
            ItemChanged();
            PostIf(line);
            CalcLineAmounts();
            AddLineTotal();
        } else {
            for (const char* name : {"InvCurr", "InvUM", "InvAvgPrice", "InvMinTotal"})
                CopyIf(line, cdsPublic, name);
        }
    });
}

// Runs the given edit on each counted line and puts the cursor back afterwards. Both guards are
// false during the walk and regain their former values on leaving, also when an exception passes
// through.
void TInvEntryDM::EditEachLine(const std::function<void()>& edit)
{
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    BeginEndItemUpdate(true);
    const int at = cdsItem.RecNo();
    // Shared by the normal and the failing exit, so that each BeginEndItemUpdate(true) gets its
    // matching false. The row is restored only if that number still exists.
    const auto restore = [&] {
        if (at > 0 && at <= cdsItem.RecordCount())
            cdsItem.SetRecNo(at);
        BeginEndItemUpdate(false);
    };
    try {
        // Record numbers start at 1. With 3 counted lines in a data set of 10 rows, only rows 1 to
        // 3 are edited; the rest are not touched.
        for (int row = 1; row <= m_lineCount && row <= cdsItem.RecordCount(); ++row) {
            cdsItem.SetRecNo(row);
            EnsureEdit(cdsItem);
            edit();
            // The edit may already have posted the row, as the full refill does, hence the
            // conditional post.
            PostIf(cdsItem);
        }
    } catch (...) {
        // Drops the half-edited row before the cursor moves. Rows posted earlier in the walk keep
        // their new values, so a failure can leave the lines partly updated.
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        restore();
        throw;
    }
    restore();
}

void TInvEntryDM::DeptChanged(int deptID)
{
    OpenDeptEmployees(deptID);
    if (!CanEditLines())
        return;
    ClientDataSet& e = cdsEntry;
    if (HasRow(cdsEmp)) {
        cdsEmp.First();
        const Variant emp = cdsEmp.FieldByName(QStringLiteral("EmpID")).Value();
        SetIf(e, "EmpID", emp);
        // The same employee goes into both fields, or both are blanked when the department has
        // none.
        SetIf(e, "LinkManID", emp);
    } else {
        SetIf(e, "EmpID", Null());
        SetIf(e, "LinkManID", Null());
    }
    // Header types without DeptCode are finished here; the lookup below only serves the department
    // texts.
    if (!e.FindField(QStringLiteral("DeptCode")))
        return;
    // This takes cdsPublic away from any item row it held, so an item has to be opened again
    // before ItemChanged is next called.
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_DMDept"));
    cdsPublic.SetCommandText(QStringLiteral("WHERE DeptID = %1").arg(deptID));
    cdsPublic.Open();
    if (!HasRow(cdsPublic)) {
        for (const char* name : {"SourceName", "DeptCode", "DeptName"})
            SetIf(e, name, Null());
        return;
    }
    const Variant name = cdsPublic.FieldByName(QStringLiteral("DeptName")).Value();
    SetIf(e, "SourceName", name);
    SetIf(e, "DeptName", name);
    SetIf(e, "DeptCode", cdsPublic.FieldByName(QStringLiteral("DeptCode")).Value());
}

// ------------------------------------------------------------------ lines

int TInvEntryDM::LineItemToFill()
{
    // Returns 0 when there is nothing to fill: no line, cdsPublic closed, or no PartID. Otherwise
    // the line is already in edit state on return, which ItemChanged relies on.
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty() || !cdsPublic.Active())
        return 0;
    EnsureEdit(line);
    const Field* part = line.FindField(QStringLiteral("PartID"));
    return part && !part->IsNull() ? part->AsInteger() : 0;
}

void TInvEntryDM::ItemChanged()
{
    // Expects cdsPublic to stand on the row of the line's item. It fills only the line; amounts
    // and the bill total are left to the caller, which has to run CalcLineAmounts and
    // AddLineTotal.
    const int partID = LineItemToFill();
    if (partID == 0)
        return;
    ClientDataSet& line = cdsItem;
    const ClientDataSet& row = cdsPublic;
    // This setting steers the default price. "2" takes the plant average price, and any value
    // except "1", including an empty one, falls back to PlanCost at the end if the price is still
    // null or 0.
    QString priceFor;
    if (QXDllExport::SysInitInfoData && HasRow(*QXDllExport::SysInitInfoData))
        priceFor = Text(*QXDllExport::SysInitInfoData, "PriceFor").trimmed();

    // Place, state and stock figures.
    SetIf(line, "FTCode", Variant(Text(cdsEntry, "FTCode")));
    SetIf(line, "WHCode", Variant(Text(cdsEntry, "WHCode")));
    SetIf(line, "ItStatus", Variant(QStringLiteral("0")));
    SetIf(line, "HandCost", Variant(false));
    SetIf(line, "PreInvoice", Variant(false));
    for (const char* name : {"InvCurr", "InvUM", "InvAvgPrice", "InvSafeStock", "InvMaxTotal", "InvMinTotal", "Marque"})
        CopyIf(line, row, name);
    // The system currency.
    if (line.FindField(QStringLiteral("ItCur"))) {
        const auto& sys = QXDllExport::SysValues;
        SetIf(line, "ItCur", Variant(sys.SysCur));
        // A rate of 0 counts as not set and becomes 1, so that amounts are not multiplied down to
        // nothing.
        SetIf(line, "ExchRate", Variant(sys.CurRates == 0 ? 1.0 : sys.CurRates));
        SetIf(line, "FormatStr", Variant(sys.CurFormat));
        SetIf(line, "DeciDigit", Variant(sys.CurDigit));
    }
    // Units, decimals, flags, properties.
    CopyIf(line, row, "CuxUM");
    CopyIf(line, "BaseUM", row, "UMCode");
    for (const char* name : {"DynamicUM", "PackQtyToInt", "QtyDecimal", "PriceDecimal", "PartDefCheck", "StockMag",
                             "LotBatch", "IsBatch", "IsSerialNumber", "IsBeginSerial", "UsefulLife", "MftrID", "MCCode",
                             "MCName", "PartDefInfo"})
        CopyIf(line, row, name);
    CopyIf(line, "BatchDays", row, "ValidDays");
    // PartProp1 stands for the whole set: if either side lacks it, none of the 20 properties is
    // copied.
    if (line.FindField(QStringLiteral("PartProp1")) && row.FindField(QStringLiteral("PartProp1"))) {
        for (int i = 1; i <= 20; ++i) {
            const QByteArray name = "PartProp" + QByteArray::number(i);
            CopyIf(line, row, name.constData());
        }
    }
    // The line unit and the default price. A price per stock unit is the
    // plant average price (per plant unit FTUM) times the plant units in one
    // stock unit.
    Field* price = line.FindField(QStringLiteral("Price"));
    const QString stockUnit = Text(row, "InvUM");
    // The warehouse's stock unit wins; without one the line takes the item's own unit and pack
    // unit, and its price is cleared.
    if (!stockUnit.isEmpty()) {
        SetIf(line, "UMCode", Variant(stockUnit));
        CopyIf(line, "UMName", row, "InvUMName");
        if (priceFor == QLatin1String("2") && price) {
            // With an average price of 2.50 per piece and a box of 12 pieces as stock unit, the
            // conversion gives 12 and the line price becomes 30.00.
            const Decimal perStockUnit =
                Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, stockUnit, Text(row, "FTUM"), 1));
            const Field* decimals = row.FindField(QStringLiteral("PriceDecimal"));
            // The item's own price decimals come first, then those of the system currency.
            const int digits = decimals && !decimals->IsNull() ? decimals->AsInteger() : QXDllExport::SysValues.CurDigit;
            PartLineRules::StoreOrNull(*price,
                                   (PartLineRules::Exact(row.FindField(QStringLiteral("FTAvgPrice"))) * perStockUnit).Round(digits));
        }
        CopyIf(line, "PackUM", row, "InvPackUM");
        CopyIf(line, "PackUMName", row, "InvPackUMName");
    } else {
        CopyIf(line, row, "UMCode");
        CopyIf(line, row, "UMName");
        if (price)
            price->Clear();
        CopyIf(line, "PackUM", row, "CuxUM");
        CopyIf(line, "PackUMName", row, "CuxUMName");
    }
    // Line units in one pack.
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        // Reads the units back from the line, so it has to come after the branch that sets them. A
        // pack of 24 line units gives 24.
        const double units = QXDllExport::ConvertUnitQty(partID, Text(line, "PackUM"), Text(line, "UMCode"), 1);
        PartLineRules::Store(*rate, Decimal::FromDouble(units).Round(QXDllExport::SysDecimal.Quantities));
    }
    // The planned cost when no price was found.
    if (priceFor != QLatin1String("1") && price && (price->IsNull() || price->AsFloat() == 0) &&
        row.FindField(QStringLiteral("PlanCost")))
        price->SetValue(row.FieldByName(QStringLiteral("PlanCost")).Value());
    // The stock location.
    CopyIf(line, row, "InvLocation");
}

// Checks a typed item code; value, errorText and error go back to the editor. One match fills the
// line and replaces the typed text by the stored code, no match empties the line and reports an
// error, and several matches open the picker with the text as its search.
void TInvEntryDM::PartCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (Loading || !CanEditLines())
        return;
    ClientDataSet& line = cdsItem;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // Leaving the cell with the code unchanged must not refill the line, which would overwrite
    // unit and price with defaults.
    if (text == Text(line, "PartCode"))
        return;
    if (text.trimmed().isEmpty()) {
        // The line's amount leaves the total before the line is emptied.
        SubtractLineTotal();
        ClearLine();
        return;
    }
    const QXDllExport::WaitScope wait;
    const QString plant = Text(cdsEntry, "FTCode");
    const QString warehouse = Text(cdsEntry, "WHCode");
    FindWarehouseItems(text, plant, warehouse);
    const int rows = cdsPublic.Active() ? cdsPublic.RecordCount() : 0;
    if (rows == 1) {
        value = Variant(cdsPublic.FieldByName(QStringLiteral("PartCode")).AsString());
        TakeItemIntoLine();
    } else if (rows == 0) {
        // As with an emptied code, the amount has to leave the total while the line still holds
        // it.
        SubtractLineTotal();
        ClearLine();
        errorText = QStringLiteral("输入") + ItemWord() + QStringLiteral("编码无效。");
        error = true;
    } else {
        QString code;
        PickItems(plant, warehouse, code, text);
        value = Variant(code);
    }
}

void TInvEntryDM::PickItems(const QString& plant, const QString& warehouse, QString& firstCode, const QString& searchText)
{
    // Cleared first, so a cancelled picker or an empty choice hands back an empty code.
    firstCode.clear();
    // An empty plant or warehouse means the header's own.
    const QString site = plant.isEmpty() ? Text(cdsEntry, "FTCode") : plant;
    const QString store = warehouse.isEmpty() ? Text(cdsEntry, "WHCode") : warehouse;
    TSelInvPartForm* picker = ItemPicker();
    picker->SetBillView(m_form ? m_form->ItemView() : nullptr);
    picker->SetPlant(site);
    picker->SetWarehouse(store);
    picker->SetMultiSelect(true);
    if (!searchText.isEmpty()) {
        // The search box shows the text to the user, while WhereText is what restricts the list;
        // both are set before the dialog runs.
        picker->edValue->setText(searchText);
        picker->WhereText = ItemSearchWhere(searchText, site, store);
    }
    if (picker->exec() != QDialog::Accepted)
        return;
    const QList<int> chosen = picker->SelectedPartIDs();
    if (!chosen.isEmpty())
        TakePickedItems(chosen, site, store, firstCode);
}

void TInvEntryDM::TakePickedItems(const QList<int>& partIDs, const QString& plant, const QString& warehouse,
                                  QString& firstCode)
{
    // The lambda captures the parameters by reference, so TakeItems must use it during this call
    // and not keep it.
    TakeItems(partIDs, [&](int partID) { OpenWarehouseItem(partID, plant, warehouse); }, firstCode);
}

// Appends one line for each key found in rows, with item defaults first and the source's values on
// top. rows must not be cdsPublic, because the item lookup in every pass reopens that data set and
// would lose the source row.
void TInvEntryDM::AppendPickedLines(ClientDataSet& rows, const char* keyField, const QList<int>& keys,
                                    const char* partField, const std::function<void(ClientDataSet& row)>& fill)
{
    const QString plant = Text(cdsEntry, "FTCode");
    const QString warehouse = Text(cdsEntry, "WHCode");
    const QXDllExport::WaitScope wait;
    const LineBatch batch(*this, 1);
    ClientDataSet& line = cdsItem;
    for (const int key : keys) {
        // A key no longer in the source is passed over without using up a line number.
        if (!rows.Locate(QLatin1String(keyField), Variant(key)))
            continue;
        // Trims surplus rows first, so that the new line directly follows the last one in use.
        TrimItemRows();
        line.Last();
        line.Append();
        // After 3 lines the new one gets number 4, in DocIt and ItNum alike. CountLines at the end
        // of the pass lets the next key continue from there.
        const int it = LineCount() + 1;
        SetIf(line, "DocEntry", cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value());
        SetIf(line, "DocIt", Variant(it));
        SetIf(line, "ItNum", Variant(it));
        const int partID = rows.FieldByName(QLatin1String(partField)).AsInteger();
        line.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
        OpenWarehouseItem(partID, plant, warehouse);
        ItemChanged();
        EnsureEdit(line);
        // Runs after ItemChanged so that the source's quantity, unit or price replaces the
        // defaults, not the other way round.
        fill(rows);
        // Set again after fill, so the line stays in the header's plant and warehouse whatever the
        // source row carried.
        SetIf(line, "FTCode", Variant(plant));
        SetIf(line, "WHCode", Variant(warehouse));
        line.Post();
        CalcLineAmounts();
        PostIf(line);
        // A new line was not in the total yet, so nothing is subtracted beforehand.
        AddLineTotal();
        CountLines();
    }
}

// ------------------------------------------------------------------ checks, posting, states

void TInvEntryDM::PostToLedger()
{
    // For this type a bill whose MFtTag is false is left out of the posting; a header without that
    // field is posted as usual.
    if (m_objType == 3503) {
        const Field* tag = cdsEntry.FindField(QStringLiteral("MFtTag"));
        if (tag && !tag->AsBoolean())
            return;
    }
    TItemBillDM::PostToLedger();
}

void TInvEntryDM::SetApprovingSaveFlags()
{
    // HasRow is tested before the field is read, as an empty header has no status. Both flags are
    // assigned on every call, so a save that is not approving also switches off what an earlier
    // approval left on.
    const bool approving = StateCode() != 3 && HasRow(cdsEntry) &&
                           cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
    UseDocHooks = approving;
    WriteBatchSerial = approving;
}
