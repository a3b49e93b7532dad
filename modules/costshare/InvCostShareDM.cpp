// TInvCostShareDM: providers, the line fill from the plant item and the
// warehouse stock, the allocation amounts, the warehouse, plant and unit
// changes, the account of a line and the checks.

#include "modules/costshare/InvCostShareDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/ValueBillRules.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/costshare/InvCostShareFindFrom.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using EntryData::CopyIf;
using EntryData::EnsureEdit;
using EntryData::PostIf;
using EntryData::SetIf;

namespace {

// A short name for EntryData::TextOf, used below to read a field's text from any dataset.
const auto& Text = EntryData::TextOf;

Decimal Number(const ClientDataSet& ds, const char* name)
{
    return PartLineRules::Exact(ds.FindField(QLatin1String(name)));
}

// Stores value, or null when it is 0.
void StoreOrNull(ClientDataSet& ds, const char* name, const Decimal& value)
{
    if (Field* f = ds.FindField(QLatin1String(name)))
        PartLineRules::StoreOrNull(*f, value);
}

// Prices start with the currency's digits, the same as amounts; Digits() replaces them where the
// line has its own PriceDecimal. With two digits, 100 over 30 pieces gives a price of 3.33.
ValueBillRules::Digits LineDigits()
{
    ValueBillRules::Digits d;
    d.amount = QXDllExport::SysValues.CurDigit;
    d.price = QXDllExport::SysValues.CurDigit;
    d.qty = QXDllExport::SysDecimal.Quantities;
    return d;
}

} // namespace

TInvCostShareDM::TInvCostShareDM(QObject* owner)
    : TInvPlantEntryDM(owner, ObjType, QStringLiteral("QX_INVDocCostShare"), QStringLiteral("QX_INVDocCostShareIt"),
                       QStringLiteral("存货费用分摊"))
{
    // Only stores a factory: the finder is built when this function is called, with the parent
    // passed then.
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TInvCostShareFindFrom>(parent); };
    CheckItemProperties = false;
}

TInvCostShareDM::~TInvCostShareDM()
{
    delete m_whPicker;
}

// ------------------------------------------------------------------ checks

bool TInvCostShareDM::Validate()
{
    ClientDataSet& line = cdsItem;
    // An inactive dataset counts as 0 lines, so CheckCostLines gets an empty list and reports the
    // missing lines itself. The smaller of the two counts keeps SetRecNo within the records.
    const int lines = line.Active() ? std::min(m_lineCount, line.RecordCount()) : 0;
    std::vector<ValueBillRules::CostCheckLine> rows;
    // Posts a pending edit before SetRecNo moves the cursor. This method does not put the cursor
    // back afterwards.
    PostIf(line);
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        // A null account goes in as 0, which the rules refuse as no account chosen.
        const Field* acct = line.FindField(QStringLiteral("JrnlAcctID"));
        rows.push_back({Text(line, "ItDesc"), Text(line, "WHCode"), Number(line, "ItTotal"),
                        acct && !acct->IsNull() ? acct->AsInteger() : 0});
    }
    // Assigned on success too, so a message from an earlier failed check does not linger. The
    // document total is summed again only once every line has passed.
    m_checkErrorText = ValueBillRules::CheckCostLines(rows, ItemWord());
    if (!m_checkErrorText.isEmpty())
        return false;
    SumDocTotal();
    return true;
}

// ------------------------------------------------------------------ amounts

ValueBillRules::CostLine TInvCostShareDM::ReadCostLine() const
{
    // FactCost is not read, because the rules derive it anew from DocCost and ItTotal each time.
    const ClientDataSet& line = cdsItem;
    ValueBillRules::CostLine c;
    c.qty = Number(line, "Qty");
    c.docPrice = Number(line, "DocPrice");
    c.docCost = Number(line, "DocCost");
    c.price = Number(line, "Price");
    c.itTotal = Number(line, "ItTotal");
    // A null or zero rate leaves the default of CostLine in place. Taken as 0 it would wipe out
    // ItTotal, which is Price x Qty x ExchRate.
    if (const Decimal rate = Number(line, "ExchRate"); !rate.IsZero())
        c.exchRate = rate;
    return c;
}

void TInvCostShareDM::WriteCostLine(const ValueBillRules::CostLine& c)
{
    ClientDataSet& line = cdsItem;
    // Qty and PackQty are written only where they already hold a value, so a line without stock
    // keeps null quantities instead of gaining zeros. PackQty takes no part in the rules and is
    // merely rounded in place.
    if (Field* qty = line.FindField(QStringLiteral("Qty")); qty && !qty->IsNull())
        PartLineRules::Store(*qty, c.qty);
    if (Field* pack = line.FindField(QStringLiteral("PackQty")); pack && !pack->IsNull())
        PartLineRules::Store(*pack, PartLineRules::Exact(pack).Round(LineDigits().qty));
    StoreOrNull(line, "Price", c.price);
    StoreOrNull(line, "ItTotal", c.itTotal);
    StoreOrNull(line, "ItTotalFC", c.itTotal);
    StoreOrNull(line, "DocPrice", c.docPrice);
    StoreOrNull(line, "DocCost", c.docCost);
    StoreOrNull(line, "FactCost", c.factCost);
}

ValueBillRules::Digits TInvCostShareDM::Digits() const
{
    ValueBillRules::Digits d = LineDigits();
    if (const Field* f = cdsItem.FindField(QStringLiteral("PriceDecimal")); f && !f->IsNull())
        d.price = f->AsInteger();
    return d;
}

// Leaves the line in edit state and does not touch DocTotal. A caller whose change can alter
// ItTotal has to wrap it in SubtractLineTotal and AddLineTotal.
void TInvCostShareDM::CalcLineAmounts()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureEdit(line);
    ValueBillRules::CostLine c = ReadCostLine();
    ValueBillRules::CalcCostLine(c, Digits());
    WriteCostLine(c);
}

// Does not go through CalcLineAmounts, which would work the amount out again from the rounded
// price: 100 typed over 30 pieces gives Price 3.33, and 3.33 x 30 would turn the 100 into 99.9.
void TInvCostShareDM::ItTotalChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    // While FieldGuard is false, StoreLineNumber returns at once, so values written here are not
    // handled as if the user had typed them. The guard gets its former value back on every way
    // out, exceptions included.
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    EnsureEdit(cdsItem);
    const bool blank = value.IsEmpty() || value.ToString().trimmed().isEmpty();
    // Has to run while the line still holds its old ItTotal, since that is the amount to take out
    // of DocTotal.
    SubtractLineTotal();
    ValueBillRules::CostLine c = ReadCostLine();
    ValueBillRules::CostAmountEntered(c, blank ? Decimal() : PartLineRules::Exact(value), Digits());
    WriteCostLine(c);
    AddLineTotal();
}

// Shared by the price and cost handlers. Blank text counts as 0 and so ends up as null. The guard
// is tested first, then lowered, so the writes made here cannot start the handler again.
void TInvCostShareDM::StoreLineNumber(const char* field, const Variant& value)
{
    if (!CanEditLines() || !FieldGuard)
        return;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    EnsureEdit(cdsItem);
    const bool blank = value.IsEmpty() || value.ToString().trimmed().isEmpty();
    StoreOrNull(cdsItem, field, blank ? Decimal() : PartLineRules::Exact(value));
    CalcLineAmounts();
}

void TInvCostShareDM::DocPriceEntered(Variant& value) { StoreLineNumber("DocPrice", value); }
void TInvCostShareDM::DocCostEntered(Variant& value) { StoreLineNumber("DocCost", value); }

// ------------------------------------------------------------------ item fill

void TInvCostShareDM::ItemChanged()
{
    // 0 means there is no item to fill from, and the line stays as it is.
    const int partID = LineItemToFill();
    if (partID == 0)
        return;
    ClientDataSet& line = cdsItem;
    // This refers to the shared dataset and is no copy: it holds the plant item's row only until
    // OpenWarehouseItem below loads the stock row into it. Whatever is needed from the plant item
    // must be copied before that call.
    const ClientDataSet& row = cdsPublic;
    const QString plant = Text(cdsEntry, "FTCode");
    SetIf(line, "FTCode", Variant(plant));
    SetIf(line, "ItStatus", Variant(QStringLiteral("0")));
    for (const char* name : {"MftrID", "MCCode", "MCName", "Marque", "DynamicUM"})
        CopyIf(line, row, name);
    const auto& sys = QXDllExport::SysValues;
    SetIf(line, "ItCur", Variant(sys.SysCur));
    // A session rate of 0 becomes 1, so the allocation is not multiplied by zero.
    SetIf(line, "ExchRate", Variant(sys.CurRates == 0 ? 1.0 : sys.CurRates));
    SetIf(line, "FormatStr", Variant(sys.CurFormat));
    SetIf(line, "DeciDigit", Variant(sys.CurDigit));
    // The plant's stock unit gives the default warehouse, unit and book price.
    if (!Text(row, "FTUM").isEmpty()) {
        CopyIf(line, "WHCode", row, "FTWHCode");
        StoreOrNull(line, "DocPrice", Number(row, "FTAvgPrice").Round(6));
        CopyIf(line, "UMCode", row, "FTUM");
        CopyIf(line, "UMName", row, "FTUMName");
        CopyIf(line, "PackUM", row, "FTPackUM");
        CopyIf(line, "PackUMName", row, "FTPackUMName");
    }
    // Comes after the default warehouse was copied, because the line's WHCode selects the stock
    // row.
    OpenWarehouseItem(partID, plant, Text(line, "WHCode"));
    // A stock row counts only if it names a unit. Without one, just the pack rate is set, from the
    // unit conversion: the number of line units in one pack.
    if (HasRow(cdsPublic) && !Text(cdsPublic, "InvUM").isEmpty()) {
        TakeWarehouseStock();
    } else if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        const double units = QXDllExport::ConvertUnitQty(partID, Text(line, "PackUM"), Text(line, "UMCode"), 1);
        PartLineRules::Store(*rate, Decimal::FromDouble(units).Round(QXDllExport::SysDecimal.Quantities));
    }
}

// Expects the stock row in cdsPublic and the line in edit state, with DocPrice still per the
// line's old UMCode. The caller looks after DocTotal.
void TInvCostShareDM::TakeWarehouseStock()
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& row = cdsPublic;
    const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    CopyIf(line, "WHName", row, "InvWHName");
    const Decimal qty = Number(row, "InvCurr"), packs = Number(row, "InvCurrPack");
    StoreOrNull(line, "Qty", qty);
    StoreOrNull(line, "PackQty", packs);
    // The book price per warehouse unit: the price per line unit divided by
    // the warehouse units one line unit holds (12 pieces to the box: a
    // box's 120 is 10 a piece).
    const QString stockUnit = Text(row, "InvUM");
    // Read before UMCode is overwritten further down; afterwards both units would be equal and the
    // price would never be converted.
    const QString lineUnit = Text(line, "UMCode");
    if (!lineUnit.isEmpty() && lineUnit != stockUnit) {
        const Decimal perLineUnit = Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, lineUnit, stockUnit, 1));
        // A factor of 0 leaves the price as it was and avoids a division by zero.
        if (!perLineUnit.IsZero())
            StoreOrNull(line, "DocPrice", Decimal::Divide(Number(line, "DocPrice"), perLineUnit, 6));
    }
    const int qtyDigits = QXDllExport::SysDecimal.Quantities;
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        // Packs on hand give the real rate, so 30 pieces in 4 packs make 7.5 a pack. Without packs
        // the rate comes from the unit conversion.
        if (!packs.IsZero())
            PartLineRules::Store(*rate, Decimal::Divide(qty, packs, qtyDigits));
        else
            PartLineRules::Store(*rate, Decimal::FromDouble(QXDllExport::ConvertUnitQty(
                                            partID, Text(row, "InvPackUM"), stockUnit, 1)));
    }
    // Uses the converted price, for example 7 x 30 = 210. It is stored here even when 0, because
    // CalcLineAmounts renews DocCost only while price and quantity are both set, and the former
    // warehouse's cost would otherwise stay.
    const Decimal docCost = (Number(line, "DocPrice") * qty).Round(LineDigits().amount);
    StoreOrNull(line, "DocCost", docCost);
    StoreOrNull(line, "FactCost", docCost);
    SetIf(line, "UMCode", Variant(stockUnit));
    CopyIf(line, "UMName", row, "InvUMName");
    CopyIf(line, "PackUM", row, "InvPackUM");
    CopyIf(line, "PackUMName", row, "InvPackUMName");
    CalcLineAmounts();
}

// ------------------------------------------------------------------ warehouse, plant, unit

void TInvCostShareDM::PickLineWarehouse()
{
    if (!CanEditLines() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    const QString plant = Text(cdsItem, "FTCode");
    if (plant.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("请选择场所!"));
        return;
    }
    if (!m_whPicker)
        m_whPicker = TQXCustomForm::Create<TSelWHForm>(m_form);
    // The picker is created once and reused, so the condition is set before each showing to follow
    // the current line's plant.
    m_whPicker->FixedWhereText = QStringLiteral("FTCode = ") + EntryData::Quoted(plant);
    if (m_whPicker->exec() != QDialog::Accepted)
        return;
    TakeLineWarehouse(m_whPicker->WHCode, m_whPicker->WHName);
}

// Does not test CanEditLines itself; PickLineWarehouse does so before it opens the picker.
void TInvCostShareDM::TakeLineWarehouse(const QString& code, const QString& name)
{
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    SetIf(line, "WHCode", Variant(code));
    SetIf(line, "WHName", Variant(name));
    OpenWarehouseItem(line.FieldByName(QStringLiteral("PartID")).AsInteger(), Text(line, "FTCode"), code);
    // The old amount leaves the total before the stock changes it. Going from 30 to 10 pieces at
    // 3.33, a DocTotal of 100 drops to 0 and comes back as 33.3.
    SubtractLineTotal();
    if (HasRow(cdsPublic) && !Text(cdsPublic, "InvUM").isEmpty()) {
        // The allocation per unit stays: the amount follows the new stock.
        TakeWarehouseStock();
    } else {
        // No stock row here: quantity and book cost are cleared, while Price and DocPrice are left
        // alone. With no quantity the recalculated ItTotal becomes null as well.
        for (const char* field : {"Qty", "PackQty", "DocCost"})
            StoreOrNull(line, field, Decimal());
        CalcLineAmounts();
    }
    AddLineTotal();
}

void TInvCostShareDM::PlantChanged(const QString& plant)
{
    // The departments are reloaded before the edit check, so a read-only bill also lists those of
    // its plant.
    cdsDept.Close();
    cdsDept.SetCommandText(QStringLiteral("WHERE FTCode = ") + EntryData::Quoted(plant) + QStringLiteral(" ORDER BY DeptCode"));
    cdsDept.Open();
    if (!CanEditLines())
        return;
    EnsureEdit(cdsEntry);
    if (!plant.isEmpty())
        SetIf(cdsEntry, "FTCode", Variant(plant));
    SetIf(cdsEntry, "DeptID", Variant::Null());
    const QXDllExport::WaitScope wait;
    // The header must already hold the new plant, as ItemChanged reads it from there.
    EditEachLine([&] {
        SubtractLineTotal();
        SetIf(cdsItem, "FTCode", Variant(plant));
        FindPlantItem(Text(cdsItem, "PartCode"), plant);
        // ItemChanged writes Qty only when it finds stock, so the old plant's quantity is cleared
        // first.
        StoreOrNull(cdsItem, "Qty", Decimal());
        ItemChanged();
        AddLineTotal();
    });
}

// Must run before the unit or quantity changes; AfterUnitChange relies on both saved values.
void TInvCostShareDM::BeforeUnitChange()
{
    m_unitBefore = Text(cdsItem, "UMCode");
    m_costBefore = cdsItem.FieldByName(QStringLiteral("DocCost")).Value();
}

void TInvCostShareDM::AfterUnitChange()
{
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const Decimal qty = Number(line, "Qty");
    const Decimal cost = PartLineRules::Exact(m_costBefore);
    if (!qty.IsZero() && !cost.IsZero()) {
        // A cost of 70 over a new quantity of 5 gives a price of 14, which multiplies back to 70.
        StoreOrNull(line, "DocPrice", Decimal::Divide(cost, qty, 6));
    } else if (const Decimal price = Number(line, "DocPrice"); !price.IsZero()) {
        const double factor = QXDllExport::ConvertUnitQty(line.FieldByName(QStringLiteral("PartID")).AsInteger(),
                                                          m_unitBefore, Text(line, "UMCode"), 1);
        StoreOrNull(line, "DocPrice", (price * Decimal::FromDouble(factor)).Round(6));
    }
    CalcLineAmounts();
}

// ------------------------------------------------------------------ account

void TInvCostShareDM::AccountEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        TakeAccount(Variant::Null(), QString(), QString());
        return;
    }
    // Replaces whatever row the shared cdsPublic held.
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    // If several leaf accounts share the name, the one with the lowest code is taken. The single
    // argument fills both %1 places.
    cdsPublic.SetCommandText(QStringLiteral("TOP 1 WHERE (AcctCode = %1 OR AcctName = %1) AND IsNode = 1 ORDER BY AcctCode")
                                 .arg(EntryData::Quoted(text)));
    cdsPublic.Open();
    if (!HasRow(cdsPublic)) {
        // The line keeps its previous account when the text is refused.
        errorText = QStringLiteral("输入总帐科目无效！");
        error = true;
        return;
    }
    TakeAccount(cdsPublic.FieldByName(QStringLiteral("AcctID")).Value(), Text(cdsPublic, "AcctCode"),
                Text(cdsPublic, "AcctName"));
    // Hands the name back through the in-out value, so a typed 5101 turns into that account's
    // name.
    value = Variant(Text(cdsPublic, "AcctName"));
}

// Sets id, code and name together so that they agree. Validate looks at JrnlAcctID alone.
void TInvCostShareDM::TakeAccount(const Variant& acctID, const QString& code, const QString& name)
{
    EnsureEdit(cdsItem);
    SetIf(cdsItem, "JrnlAcctID", acctID);
    SetIf(cdsItem, "AcctCode", code.isEmpty() ? Variant::Null() : Variant(code));
    SetIf(cdsItem, "AcctName", name.isEmpty() ? Variant::Null() : Variant(name));
}
