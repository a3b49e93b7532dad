// The line arithmetic of the entry modules, one unit for the stock bills
// (TBillEntryDM) and the trade documents (TDocEntryDM): the handlers of a
// line's quantity, pack, factor, price and amount fields and the line's
// recomputation; for bills also the batch dates, the document number and
// the batch entry of a partner's items, for trade documents the tax and
// currency fields and the editor bindings.
//
// Exactness: every field is read as an exact decimal (PartLineRules::Exact),
// computed on platform::Decimal and rounded once where the line's digits
// say so, half away from zero.
//
// The line's digits are one rule (QtyDigits, PackDigits, PriceDigits
// below): quantities to QtyDecimal, else the session's quantity decimals;
// pack quantities the same, 0 with PackQtyToInt; prices to PriceDecimal
// when the line carries the item's decimals. Where a line has no price
// decimals the families differ: a bill rounds to the session's amount
// decimals, a trade document to its currency's (the header's DeciDigit).
//
// A bill line: its ItTotal is its price times its rounded quantity times
// its exchange rate, rounded to the amount decimals; the header's DocTotal
// is changed only by whole lines (take the line out before a change, put
// it back after), added and subtracted as exact Currency values and stored
// as null when it is 0, so it stays the sum of the lines' ItTotal. Its pack
// rates are kept to the session's percentage decimals.
//
// A trade document line: the net price of a line with an amount is the
// quotient amount / quantity (in the line's currency: times DocRate over
// ExchRate in a foreign-currency document); RecalcLine keeps it as that
// fraction, so amounts, open amounts, tax-inclusive prices and wastage
// costs derived from it are rounded once from the exact value (100 for 3
// units: price 33.33, amount 100.00). A handler that sets the net price
// hands that price to RecalcLine (m_pendingPrice), not the amount column,
// which keeps six decimals. Every handler that changes an amount takes the
// line out of the header sums before its change and puts it back
// afterwards (RemoveLineFromTotals / AddLineToTotals,
// documents/entry/DocTotals.cpp); a quantity below the cleared one is
// refused.
//
// Zero divisors: a pack quantity over a pack rate of 0 is 0; an exchange
// or document rate of 0 (or none) counts as 1; a line discount of 100 % or
// more counts as 0 where it divides; a trade line with an amount but no
// quantity keeps its prices and its amounts follow them (0); factors on a
// trade line without quantity take the net price as the unit amount.

#include "documents/entry/BillEntryDM.h"
#include "documents/entry/DocEntryDM.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryLineTools.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/EnterPartForm.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <algorithm>
#include <memory>

using platform::Currency;

namespace {

using namespace DocArithmetic;
using PartLineRules::Exact;
using PartLineRules::SafeQuotient;

// ------------------------------------------------------------------ the line's digits

bool HasDigits(const ClientDataSet& line)
{
    const Field* f = line.FindField(QStringLiteral("QtyDecimal"));
    return f && !f->IsNull();
}

// Quantities: QtyDecimal, else the session's quantity decimals.
int QtyDigits(const ClientDataSet& line)
{
    return HasDigits(line) ? line.FieldByName(QStringLiteral("QtyDecimal")).AsInteger() : SessionDigits().quantities;
}

// Pack quantities: as quantities, 0 with PackQtyToInt.
int PackDigits(const ClientDataSet& line)
{
    return HasDigits(line) && Flag(line, "PackQtyToInt") ? 0 : QtyDigits(line);
}

// Prices: the item's PriceDecimal when the line carries the item's
// decimals, else the family's fallback.
int PriceDigits(const ClientDataSet& line, int fallback)
{
    const Field* f = line.FindField(QStringLiteral("PriceDecimal"));
    return HasDigits(line) && f && !f->IsNull() ? f->AsInteger() : fallback;
}

// ------------------------------------------------------------------ helpers of the bill side

void SetNumber(ClientDataSet& ds, const char* name, const Decimal& value)
{
    PartLineRules::Store(ds.FieldByName(QLatin1String(name)), value);
}

// An empty typed value is 0 for the handlers and for the editor.
Decimal TypedShownAsZero(Variant& value)
{
    const Decimal v = Exact(value);
    if (value.IsEmpty() || (value.Type() == platform::VariantType::String && value.StringRef().trimmed().isEmpty()))
        value = Variant(0.0);
    return v;
}

int Quantities()
{
    return QXDllExport::SysDecimal.Quantities;
}

int Percent()
{
    return QXDllExport::SysDecimal.Percent;
}

int AmountDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

// The exchange rate of the line; 0 or none counts as 1.
Decimal Rate(const ClientDataSet& line)
{
    const Decimal rate = Value(line, "ExchRate");
    return rate.IsZero() ? Decimal::FromInteger(1) : rate;
}

// A base amount in the line's currency: to the line's DeciDigit, else to
// the four decimals of the amount columns.
Decimal InLineCurrency(const ClientDataSet& line, const Decimal& amount)
{
    const Field* digits = line.FindField(QStringLiteral("DeciDigit"));
    return Decimal::Divide(amount, Rate(line), digits && !digits->IsNull() ? std::clamp(digits->AsInteger(), 0, 12) : 4);
}

bool Dynamic(const ClientDataSet& line)
{
    const Field* f = line.FindField(QStringLiteral("DynamicUM"));
    return f && f->AsBoolean();
}

void SetQty(ClientDataSet& line, const Decimal& qty)
{
    SetNumber(line, "Qty", qty);
    PartLineRules::StoreIfPresent(line, "OpenQty", qty);
}

// ------------------------------------------------------------------ helpers of the trade document side

// A quantity below the cleared one is refused.
bool RefusedBelow(const Decimal& cleared, const Decimal& qty, QString& errorText, bool& error)
{
    if (qty >= cleared)
        return false;
    errorText = QStringLiteral("改变数量不能小于等于零,并且不能小于已清数量。");
    error = true;
    return true;
}

// A percentage as a fraction.
Decimal Percentage(const Decimal& percent)
{
    return Decimal::Divide(percent, Decimal::FromInteger(100), percent.Scale() + 2);
}

// A discount of 100 % or more counts as 0 wherever it divides.
Decimal Dividing(const Decimal& discount)
{
    return discount >= Hundred() ? Decimal() : discount;
}

bool SalesType(int objType)
{
    return objType >= 8101 && objType <= 8120;
}

// A price as a fraction num / den (den > 0 for the derived price).
struct Fraction {
    Decimal num;
    Decimal den = One();
    Decimal At(int digits) const { return Decimal::Divide(num, den, digits); }
};

} // namespace

// ------------------------------------------------------------------ the bill: amounts

void TBillEntryDM::LinesCleared() {}

void TBillEntryDM::CalcLineAmounts()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureEdit(line);
    const int qtyDigits = QtyDigits(line);
    const int packDigits = PackDigits(line);
    // Everything is computed before anything is written, so that a value
    // out of range leaves the line as it was.
    Field* qty = line.FindField(QStringLiteral("Qty"));
    const bool hasQty = qty && !qty->IsNull();
    const Decimal quantity = hasQty ? Exact(qty).Round(qtyDigits) : Decimal();
    Field* pack = line.FindField(QStringLiteral("PackQty"));
    const bool hasPack = pack && !pack->IsNull();
    const Decimal packs = hasPack ? Exact(pack).Round(packDigits) : Decimal();
    Field* price = line.FindField(QStringLiteral("Price"));
    Field* total = line.FindField(QStringLiteral("ItTotal"));
    const bool priced = price && total;
    const Decimal rawPrice = priced ? Exact(price) : Decimal();
    const Decimal amount = priced ? (rawPrice * quantity * Rate(line)).Round(AmountDigits()) : Decimal();
    if (hasQty)
        PartLineRules::Store(*qty, quantity);
    if (hasPack)
        PartLineRules::Store(*pack, packs);
    if (!priced)
        return;
    PartLineRules::StoreOrNull(*price, rawPrice.Round(PriceDigits(line, AmountDigits())));
    PartLineRules::StoreOrNull(*total, amount);
    if (Field* fc = line.FindField(QStringLiteral("ItTotalFC")))
        fc->SetValue(total->Value());
    if (Field* hand = line.FindField(QStringLiteral("HandCost")))
        hand->SetAsBoolean(!amount.IsZero());
}

void TBillEntryDM::ChangeDocTotal(bool add)
{
    Field* docTotal = cdsEntry.FindField(QStringLiteral("DocTotal"));
    const Field* itTotal = cdsItem.FindField(QStringLiteral("ItTotal"));
    if (!docTotal || !itTotal || !Has(cdsItem, "Price") || !HasRow(cdsEntry) || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EnsureEdit(cdsEntry);
    const Currency line = itTotal->IsNull() ? Currency() : itTotal->AsCurrency();
    Currency sum = docTotal->IsNull() ? Currency() : docTotal->AsCurrency();
    sum = add ? sum + line : sum - line;
    docTotal->SetValue(sum == Currency() ? Variant::Null() : Variant(sum));
}

void TBillEntryDM::AddLineTotal() { ChangeDocTotal(true); }
void TBillEntryDM::SubtractLineTotal() { ChangeDocTotal(false); }

void TBillEntryDM::SumDocTotal()
{
    Field* docTotal = cdsEntry.FindField(QStringLiteral("DocTotal"));
    const Field* itTotal = cdsItem.FindField(QStringLiteral("ItTotal"));
    if (!docTotal || !itTotal || !HasRow(cdsEntry) || !cdsItem.Active())
        return;
    Currency sum;
    const int at = cdsItem.RecNo();
    for (int row = 1; row <= m_lineCount && row <= cdsItem.RecordCount(); ++row) {
        cdsItem.SetRecNo(row);
        if (!itTotal->IsNull())
            sum += itTotal->AsCurrency();
    }
    if (at > 0 && at <= cdsItem.RecordCount())
        cdsItem.SetRecNo(at);
    EnsureEdit(cdsEntry);
    docTotal->SetValue(sum == Currency() ? Variant::Null() : Variant(sum));
}

void TBillEntryDM::ItemBeforeDelete()
{
    // A line deleted by the user leaves the total (also one without an item
    // that was given an amount); bulk removals (field guard cleared) take
    // their lines out themselves.
    if (CanEditLines())
        SubtractLineTotal();
}

// ------------------------------------------------------------------ the bill: field handlers

void TBillEntryDM::QtyChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const Decimal v = TypedShownAsZero(value);
    SubtractLineTotal();
    SetQty(line, v);
    const Decimal pack = Value(line, "PackQty");
    if (Dynamic(line) && m_qtyCalCase == QLatin1String("U") && !pack.IsZero() && !v.IsZero())
        SetNumber(line, "PackUMRate", Decimal::Divide(v, pack, Quantities()));
    else
        SetNumber(line, "PackQty", SafeQuotient(v, Value(line, "PackUMRate"), PackDigits(line)));
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::PackQtyChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const Decimal v = TypedShownAsZero(value);
    const Decimal qty = (v * Value(line, "PackUMRate")).Round(Quantities());
    SubtractLineTotal();
    SetNumber(line, "PackQty", v);
    const Decimal current = Value(line, "Qty");
    if (Dynamic(line) && m_packCalCase == QLatin1String("U") && !current.IsZero() && !v.IsZero())
        SetNumber(line, "PackUMRate", Decimal::Divide(current, v, Percent()));
    else
        SetQty(line, qty);
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::PackUMRateEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    ClientDataSet& line = cdsItem;
    if (!Dynamic(line)) {
        errorText = QStringLiteral("不可以修改") + line.FieldByName(QStringLiteral("ItDesc")).AsString() +
                    QStringLiteral("每辅助单位数量。");
        error = true;
        return;
    }
    const Decimal v = Exact(value);
    if (v.Sign() <= 0) {
        errorText = QStringLiteral("输入每辅助单位数量不能小于等于零。");
        error = true;
        return;
    }
    EnsureEdit(line);
    SetNumber(line, "PackUMRate", v);
    const Decimal pack = Value(line, "PackQty");
    if (pack.IsZero() || m_umRateCase != QLatin1String("Q"))
        SetNumber(line, "PackQty", Decimal::Divide(Value(line, "Qty"), v, Quantities()));
    else
        SetQty(line, (pack * v).Round(Quantities()));
}

void TBillEntryDM::QtyFromFactors()
{
    ClientDataSet& line = cdsItem;
    const std::optional<Decimal> qty = PartLineRules::QtyFromFactors(line, m_partFactorCalCase, m_partFactorCalValus);
    if (!qty)
        return;
    const Decimal r = *qty;
    EnsureEdit(line);
    SubtractLineTotal();
    SetQty(line, r);
    const Decimal pack = Value(line, "PackQty");
    if (m_partFactorCalValus != QLatin1String("P") && Dynamic(line) && m_qtyCalCase == QLatin1String("U") &&
        !pack.IsZero() && !r.IsZero())
        SetNumber(line, "PackUMRate", Decimal::Divide(r, pack, Percent()));
    else
        SetNumber(line, "PackQty", SafeQuotient(r, Value(line, "PackUMRate"), Quantities()));
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::ApplyColumnValue(const QString& fieldName, const Variant& value)
{
    if (!CanEditLines())
        return;
    EnsureEdit(cdsItem);
    const bool blank = value.IsEmpty() || value.ToString().trimmed().isEmpty();
    cdsItem.FieldByName(fieldName).SetValue(blank ? Variant::Null() : value);
    QtyFromFactors();
}

void TBillEntryDM::PriceChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    EnsureEdit(cdsItem);
    const Decimal v = TypedShownAsZero(value);
    SubtractLineTotal();
    SetNumber(cdsItem, "Price", v);
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::ItTotalChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    // The typed amount is a base amount: to the amount decimals.
    const Decimal v = TypedShownAsZero(value).Round(AmountDigits());
    SubtractLineTotal();
    const Decimal qty = Value(line, "Qty");
    if (!qty.IsZero()) {
        // Amount / quantity / rate, rounded once to the price decimals the
        // line recalculation keeps (not first to the column's six).
        SetNumber(line, "Price", Decimal::Divide(v, qty * Rate(line), PriceDigits(line, AmountDigits())));
    } else {
        SetNumber(line, "ItTotal", v);
        PartLineRules::StoreIfPresent(line, "ItTotalFC", InLineCurrency(line, v));
    }
    CalcLineAmounts();
    PartLineRules::StoreOrNull(line.FieldByName(QStringLiteral("ItTotal")), v);
    if (Field* fc = line.FindField(QStringLiteral("ItTotalFC")))
        PartLineRules::StoreOrNull(*fc, InLineCurrency(line, v));
    AddLineTotal();
}

void TBillEntryDM::BatchBeginChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    EnsureEdit(cdsItem);
    EntryLineTools::SetBatchDates(cdsItem, value, QStringLiteral("BatchBegin"), QStringLiteral("BatchEnd"), 1);
}

void TBillEntryDM::BatchEndChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    EnsureEdit(cdsItem);
    EntryLineTools::SetBatchDates(cdsItem, value, QStringLiteral("BatchEnd"), QStringLiteral("BatchBegin"), -1);
}

// ------------------------------------------------------------------ the bill: document number

void TBillEntryDM::Renumber(const platform::DateTime& date, int numCa)
{
    ClientDataSet& e = cdsEntry;
    if (e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean())
        return;
    QString number;
    if (e.GetUpdateStatus() == platform::usInserted) {
        number = QXDllExport::GetNextDocNum(m_objType, numCa, false, date);
        if (numCa <= 0) {
            e.FieldByName(QStringLiteral("DocNum")).SetAsString(number);
            return;
        }
    } else {
        const Field& oldCa = e.FieldByName(QStringLiteral("NumCa"));
        const Field& oldDate = e.FieldByName(QStringLiteral("DocDate"));
        const Field& oldNum = e.FieldByName(QStringLiteral("DocNum"));
        const Variant loadedDate = oldDate.OldValue();
        number = QXDllExport::GetChangedDocNum(m_objType, numCa, oldCa.OldValue().IsEmpty() ? 0 : oldCa.OldValue().ToInt(), date,
                                               loadedDate.IsEmpty() ? platform::DateTime() : loadedDate.ToDateTime(),
                                               oldNum.OldValue().ToString(), false);
    }
    if (number.isEmpty())
        throw platform::Error(QXDllExport::GetServerErrorText());
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(number);
}

void TBillEntryDM::DocDateChanged(const platform::DateTime& date)
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry) || !CanEditLines())
        return;
    EnsureEdit(cdsEntry);
    Renumber(date, cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger());
    if (Field* tax = cdsEntry.FindField(QStringLiteral("TaxDate"))) {
        const Variant docDate = cdsEntry.FieldByName(QStringLiteral("DocDate")).Value();
        if (tax->Value() != docDate)
            tax->SetValue(docDate);
    }
}

void TBillEntryDM::SetDocDate(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!cdsEntry.Active() || !HasRow(cdsEntry))
        return;
    EnsureEdit(cdsEntry);
    if (!value.IsEmpty())
        Renumber(value.ToDateTime(), cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger());
    cdsEntry.FieldByName(QStringLiteral("DocDate")).SetValue(value);
}

void TBillEntryDM::NumCaChanged(int numCa)
{
    if (!HasRow(cdsEntry) || !CanEditLines())
        return;
    const Variant date = cdsEntry.FieldByName(QStringLiteral("DocDate")).Value();
    Renumber(date.IsEmpty() ? platform::DateTime() : date.ToDateTime(), numCa);
}

// ------------------------------------------------------------------ the bill: batch entry

void TBillEntryDM::BatchEnterItems()
{
    if (m_accessLevel == 0 || !cdsItem.Active() || m_stateCode != 1)
        return;
    PostChanges(cdsItem);
    platform::ui::GridView* view = m_form ? m_form->ItemView() : nullptr;
    if (const Field* customer = cdsEntry.FindField(QStringLiteral("CustomerID")))
        EnterCustomerItems(customer->AsInteger(), view);
    else if (const Field* supplier = cdsEntry.FindField(QStringLiteral("SupplierID")))
        EnterSupplierItems(supplier->AsInteger(), view);
}

void TBillEntryDM::EnterSupplierItems(int supplierID, platform::ui::GridView* view)
{
    if (supplierID <= 0)
        return;
    if (!m_supplierEntry)
        m_supplierEntry = TQXCustomForm::Create<TEnterSuppPartForm>(m_form);
    m_supplierEntry->ckPrice->setVisible(false);
    m_supplierEntry->SetFixedCondition(supplierID);
    m_supplierEntry->SetReferenceGridView(view);
    if (m_supplierEntry->exec() == QDialog::Accepted)
        TakeBatchItems(*m_supplierEntry->cdsData, m_supplierEntry->ckAll->isChecked(), QStringLiteral("VendorNum"));
}

void TBillEntryDM::EnterCustomerItems(int customerID, platform::ui::GridView* view)
{
    if (customerID <= 0)
        return;
    if (!m_customerEntry)
        m_customerEntry = TQXCustomForm::Create<TEnterCustPartForm>(m_form);
    m_customerEntry->ckPrice->setVisible(false);
    m_customerEntry->SetFixedCondition(customerID);
    m_customerEntry->SetReferenceGridView(view);
    if (m_customerEntry->exec() == QDialog::Accepted)
        TakeBatchItems(*m_customerEntry->cdsData, m_customerEntry->ckAll->isChecked(), QStringLiteral("VendeeNum"));
}

void TBillEntryDM::TakeBatchItems(ClientDataSet& rows, bool all, const QString& partnerNumField)
{
    const QXDllExport::WaitScope wait;
    const LineBatch batch(*this);

    ClearAllLines(false);
    ClientDataSet& line = cdsItem;
    const Field* plant = cdsEntry.FindField(QStringLiteral("FTCode"));
    const Field* warehouse = cdsEntry.FindField(QStringLiteral("WHCode"));
    const Field* delivery = cdsEntry.FindField(QStringLiteral("DlvDate"));
    const auto copy = [&](const char* to, const char* from) {
        Field* target = line.FindField(QLatin1String(to));
        const Field* source = rows.FindField(QLatin1String(from));
        if (target && source)
            target->SetValue(source->Value());
    };
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (!all && Value(rows, "Qty").IsZero())
            continue;
        AppendItemLine(rows.FieldByName(QStringLiteral("PartID")).AsInteger(), [&](int id) {
            if (plant && warehouse)
                OpenWarehouseItem(id, HasRow(cdsEntry) ? plant->AsString() : QString(),
                                  HasRow(cdsEntry) ? warehouse->AsString() : QString());
            else
                OpenItem(id);
        });
        copy("PartCode", "PartCode");
        copy("ItDesc", "PartDesc");
        if (Field* number = line.FindField(partnerNumField); number && rows.FindField(QStringLiteral("PartNum")))
            number->SetValue(rows.FieldByName(QStringLiteral("PartNum")).Value());
        for (const char* group : {"DefProp", "Factor"}) {
            if (!line.FindField(QLatin1String(group) + u'0') || !rows.FindField(QLatin1String(group) + u'0'))
                continue;
            for (int i = 0; i < 10; ++i) {
                const QString name = QLatin1String(group) + QString::number(i);
                if (Field* target = line.FindField(name); target && rows.FindField(name))
                    target->SetValue(rows.FieldByName(name).Value());
            }
        }
        if (Field* required = line.FindField(QStringLiteral("ItReqDate")); required && delivery && HasRow(cdsEntry))
            required->SetValue(delivery->Value());
        for (const char* name : {"PackQty", "PackUMRate", "PackUM", "Qty", "UMCode"})
            copy(name, name);
        copy("OpenQty", "Qty");
        line.Post();
        CalcLineAmounts();
        if (line.State() != platform::dsBrowse)
            line.Post();
        AddLineTotal();
        ++m_lineCount;
    }
    if (m_lineCount > 0)
        line.First();
}

// ------------------------------------------------------------------ the trade document: the line

void TDocEntryDM::RecalcLine()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    const ClientDataSet& header = cdsEntry;
    // Into edit; an exchange rate of 0 becomes 1.
    EnsureEdit(line);
    if (Value(line, "ExchRate").IsZero())
        Set(line, "ExchRate", One());
    // The document's rate and digits, the line's price digits.
    const Decimal dr = RateOf(header, "DocRate");
    const int dd = DocDigits(header);
    const int cd = SessionDigits().amounts;
    const int pd = PriceDigits(line, DocDigits(header));
    const bool foreign = ForeignDocument(header);
    // The quantities to the line's digits.
    const Decimal q = Value(line, "Qty").Round(QtyDigits(line));
    Set(line, "Qty", q);
    if (Has(line, "OpenQty"))
        Set(line, "OpenQty", Value(line, "OpenQty").Round(QtyDigits(line)));
    if (Has(line, "PackQty"))
        Set(line, "PackQty", Value(line, "PackQty").Round(PackDigits(line)));
    // The net price in the line's currency as a fraction: the price a
    // handler set, else the amount (document currency) over the quantity,
    // converted by the line's and the document's rates.
    const Decimal r = RateOf(line, "ExchRate");
    const Decimal amount = Value(line, "ItTotalFC");
    const Decimal discount = Dividing(Value(line, "DiscPrcnt"));
    Fraction p{Value(line, "Price")};
    Fraction fix{Value(line, "FixPrice")};
    if (m_pendingPrice && !q.IsZero()) {
        p = {m_pendingPrice->num, m_pendingPrice->den};
        fix = {p.num * Hundred(), p.den * (Hundred() - discount)};
    } else if (!amount.IsZero() && !q.IsZero()) {
        p = {amount * (foreign ? dr : One()), q * r};
        fix = {p.num * Hundred(), p.den * (Hundred() - discount)};
    } else if (!q.IsZero()) {
        p = {};
        fix = {};
    }
    m_pendingPrice.reset();
    // The undiscounted and the net price at the price digits.
    Decimal f = fix.At(pd);
    const Decimal n = p.At(pd);
    const Decimal tr = Value(line, "TaxPrcnt");
    // The amounts in local and in document currency.
    const Decimal localBase = q * p.num * r;
    const Decimal itTotal = Decimal::Divide(localBase, p.den, cd);
    const Decimal itTotalFC = foreign ? Decimal::Divide(localBase, p.den * dr, dd) : itTotal;
    Set(line, "ItTotal", itTotal);
    Set(line, "ItTotalFC", itTotalFC);
    // The line discount from the undiscounted and the net price; without
    // an undiscounted price the net price stands for it.
    if (!f.IsZero() && !n.IsZero()) {
        // (F - p) / F x 100 with F = fix and p as fractions.
        const Decimal a = p.den * fix.num;
        Set(line, "DiscPrcnt", Decimal::Divide((a - p.num * fix.den) * Hundred(), a, SessionDigits().percent));
    } else if (f.IsZero() && n.IsZero()) {
        SetNull(line, "DiscPrcnt");
    } else if (f.IsZero()) {
        f = n;
    }
    // The header discount reduces the tax of every line.
    const Decimal taxSum = SetLineTax(Percentage(Value(header, "DiscPrcnt")));
    // The open amounts.
    const Decimal oq = Value(line, "OpenQty");
    const Decimal openBase = oq * p.num * r;
    const Decimal openSum = oq != q ? Decimal::Divide(openBase, p.den, cd) : itTotal;
    Set(line, "OpenSum", openSum);
    Set(line, "OpenSumFC", foreign ? Decimal::Divide(openBase, p.den * dr, dd) : openSum);
    // The tax-inclusive totals.
    if (Has(line, "TaxTotal")) {
        Set(line, "TaxTotal", itTotal + taxSum);
        Set(line, "TaxTotalFC", itTotalFC + Value(line, "TaxSumFC"));
    }
    // The wastage cost.
    if (Has(line, "WastageQty"))
        PartLineRules::StoreIfPresent(line, "WastageCost",
                                  Decimal::Divide(r * Value(line, "WastageQty") * p.num, p.den, cd));
    // The gross profit of a sales line.
    if (SalesType(GetObjType()) && Has(line, "GrossBuyPr"))
        RecalcGrossProfit(q, itTotal, dr, dd);
    // The prices stored.
    Set(line, "Price", n);
    Set(line, "FixPrice", f);
    Set(line, "TaxPrice", Decimal::Divide(p.num * (Hundred() + tr), p.den * Hundred(), pd));
    // Zero fields left blank.
    BlankZeroLineFields();
}

void TDocEntryDM::RecalcGrossProfit(const Decimal& q, const Decimal& itTotal, const Decimal& dr, int dd)
{
    ClientDataSet& line = cdsItem;
    const QString salUM = Text(line, "SalUM");
    const QString um = Text(line, "UMCode");
    Decimal buy = Value(line, "SalGrossBuyPr");
    if (!salUM.isEmpty() && salUM != um && !buy.IsZero()) {
        Decimal qty = q;
        if (!PartLineRules::ConvertUnitPrice(line.FieldByName(QStringLiteral("PartID")).AsInteger(), salUM, um, qty, buy))
            buy = Value(line, "SalGrossBuyPr");
    }
    Set(line, "GrossBuyPr", buy.Round(6));
    Decimal g, gFC, gp;
    if (!itTotal.IsZero()) {
        const Decimal exact = itTotal - q * buy;
        g = exact.Round(SessionDigits().amounts);
        gFC = Decimal::Divide(exact, dr, dd);
        gp = Decimal::Divide(exact * Hundred(), itTotal, 2);
    }
    PartLineRules::StoreIfPresent(line, "GrosProfit", g);
    PartLineRules::StoreIfPresent(line, "GrosProfitFC", gFC);
    PartLineRules::StoreIfPresent(line, "GrosProfitPrcnt", gp);
}

void TDocEntryDM::BlankZeroLineFields()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureEdit(line);
    const auto blank = [&line](const char* name) {
        if (Field* f = line.FindField(QLatin1String(name)); f && !f->IsNull() && Exact(f).IsZero())
            f->SetValue(Variant::Null());
    };
    for (int i = 0; i < 10; ++i)
        blank(QStringLiteral("Factor%1").arg(i).toLatin1().constData());
    if (Has(line, "PackQtyToInt") && Has(line, "PackQty") && Flag(line, "PackQtyToInt") && !Value(line, "PackQty").IsZero())
        Set(line, "PackQty", Value(line, "PackQty").Round(0));
    for (const char* name : {"Qty", "PackQty", "InfPrice", "FeePrice", "FixPrice", "DiscPrcnt", "Price", "TaxPrice",
                             "ItTotal", "ItTotalFC", "FactCost", "FactCostFC", "TaxTotal", "TaxTotalFC"})
        blank(name);
    if (Has(line, "WastageQty"))
        blank("WastageCost");
    if (Value(line, "ItTotal").IsZero()) {
        for (const char* name : {"TaxSum", "OpenSum", "DistrbSum", "DistrbSumFC"})
            blank(name);
    }
    if (Value(line, "ItTotalFC").IsZero()) {
        for (const char* name : {"TaxSumFC", "OpenSumFC"})
            blank(name);
    }
    if (Has(line, "ExchRate") && Value(line, "ExchRate").IsZero())
        Set(line, "ExchRate", One());
}

void TDocEntryDM::ClearLine()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    RemoveLineFromTotals(true);
    EnsureEdit(line);
    for (int i = 0; i < line.FieldCount(); ++i) {
        Field* f = &line.Fields(i);
        const QString name = f->FieldName();
        if (f->ReadOnly() || name == QLatin1String("DocIt") || name == QLatin1String("ItNum") ||
            name == QLatin1String("DocEntry"))
            continue;
        f->SetValue(Variant::Null());
    }
}

// ------------------------------------------------------------------ the trade document: the frame of the handlers

bool TDocEntryDM::LineEditable()
{
    return CanEdit() && cdsItem.Active() && !cdsItem.IsEmpty();
}

bool TDocEntryDM::BeginLineChange()
{
    if (!LineEditable())
        return false;
    RemoveLineFromTotals(false);
    EnsureEdit(cdsItem);
    return true;
}

void TDocEntryDM::EndLineChange(bool distribute)
{
    RecalcLine();
    AddLineToTotals(true);
    if (distribute)
        DistributeExpenses();
}

void TDocEntryDM::SetAmountFromPrice()
{
    const Decimal price = Value(cdsItem, "Price");
    Set(cdsItem, "ItTotalFC", (price * Value(cdsItem, "Qty")).Round(6));
    m_pendingPrice = PriceFraction{price, One()};
}

Decimal TDocEntryDM::SetLineTax(const Decimal& discountRate)
{
    ClientDataSet& line = cdsItem;
    const Decimal base = Value(line, "TaxPrcnt") * Value(line, "ItTotal") * (One() - discountRate);
    const Decimal taxSum = Decimal::Divide(base, Hundred(), SessionDigits().amounts);
    Set(line, "TaxSum", taxSum);
    const Decimal taxSumFC = ForeignDocument(cdsEntry)
                                 ? Decimal::Divide(base, Hundred() * RateOf(cdsEntry, "DocRate"), DocDigits(cdsEntry))
                                 : taxSum;
    Set(line, "TaxSumFC", taxSumFC);
    return taxSum;
}

void TDocEntryDM::SetQuantity(const Decimal& qty, const Decimal& cleared)
{
    Set(cdsItem, "Qty", qty);
    PartLineRules::StoreIfPresent(cdsItem, "OpenQty", qty - cleared);
}

// The pack side of a new quantity: a dynamic pack unit under the case "U"
// keeps its pack quantity and takes the rate, any other line the pack
// quantity over its rate (0 over a rate of 0).
void TDocEntryDM::FollowQuantity(const Decimal& qty, const QString& calCase)
{
    ClientDataSet& line = cdsItem;
    const Decimal pack = Value(line, "PackQty");
    if (Flag(line, "DynamicUM") && calCase == QLatin1String("U") && !pack.IsZero() && !qty.IsZero())
        Set(line, "PackUMRate", Decimal::Divide(qty, pack, SessionDigits().quantities));
    else if (Has(line, "PackQty"))
        Set(line, "PackQty", SafeQuotient(qty, Value(line, "PackUMRate"), PackDigits(line)));
}

// ------------------------------------------------------------------ the trade document: quantities

void TDocEntryDM::QtyChanged(Variant& value, QString& errorText, bool& error)
{
    if (!LineEditable())
        return;
    const Decimal v = Typed(value);
    const Decimal c = ClearedQty();
    if (RefusedBelow(c, v, errorText, error))
        return;
    const PartLineRules::WaitScope wait;
    BeginLineChange();
    SetQuantity(v, c);
    FollowQuantity(v, m_qtyCalCase);
    SetAmountFromPrice();
    RepriceForQuantity(false);
    EndLineChange(true);
}

void TDocEntryDM::PackQtyChanged(Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& line = cdsItem;
    if (!LineEditable())
        return;
    const Decimal v = Typed(value);
    const Decimal q = (v * Value(line, "PackUMRate")).Round(QtyDigits(line));
    const Decimal c = ClearedQty();
    if (RefusedBelow(c, q, errorText, error))
        return;
    BeginLineChange();
    Set(line, "PackQty", v);
    const Decimal qty = Value(line, "Qty");
    if (Flag(line, "DynamicUM") && m_packCalCase == QLatin1String("U") && !qty.IsZero() && !v.IsZero())
        Set(line, "PackUMRate", Decimal::Divide(qty, v, SessionDigits().quantities));
    else
        SetQuantity(q, c);
    SetAmountFromPrice();
    EndLineChange(true);
}

void TDocEntryDM::PackUMRateChanged(Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& line = cdsItem;
    if (!LineEditable())
        return;
    if (!Flag(line, "DynamicUM")) {
        errorText = QStringLiteral("不可以修改") + Text(line, "ItDesc") + QStringLiteral("每辅助单位数量。");
        error = true;
        return;
    }
    const Decimal v = Typed(value);
    if (v.Sign() <= 0) {
        errorText = QStringLiteral("输入每辅助单位数量不能小于等于零。");
        error = true;
        return;
    }
    const Decimal pack = Value(line, "PackQty");
    if (pack.IsZero() || m_umRateCase != QLatin1String("Q")) {
        EnsureEdit(line);
        Set(line, "PackUMRate", v);
        Set(line, "PackQty", Decimal::Divide(Value(line, "Qty"), v, PackDigits(line)));
        return;
    }
    const Decimal q = (pack * v).Round(QtyDigits(line));
    const Decimal c = ClearedQty();
    if (RefusedBelow(c, q, errorText, error))
        return;
    EnsureEdit(line);
    Set(line, "PackUMRate", v);
    BeginLineChange();
    SetQuantity(q, c);
    SetAmountFromPrice();
    EndLineChange(true);
}

void TDocEntryDM::QtyFromFactors(QString& errorText, bool& error)
{
    ClientDataSet& line = cdsItem;
    if (!LineEditable())
        return;
    // The quantity the factors give; nothing without one.
    const std::optional<Decimal> b = PartLineRules::FactorResult(line, m_partFactorCalCase);
    if (!b)
        return;
    // In the line's unit: as given, or pack units times the pack rate.
    const Decimal q = m_partFactorCalValus == QLatin1String("Q")
                          ? *b
                          : (Value(line, "PackUMRate") * *b).Round(QtyDigits(line));
    // Never below the cleared quantity.
    const Decimal c = ClearedQty();
    if (RefusedBelow(c, q, errorText, error))
        return;
    // The unit amount: old amount over old quantity; a line without
    // quantity takes its net price.
    BeginLineChange();
    const Decimal oldQty = Value(line, "Qty");
    const Decimal oldAmount = Value(line, "ItTotalFC");
    const Decimal adj = ForeignDocument(cdsEntry) ? RateOf(cdsEntry, "DocRate") : One();
    // The new quantity.
    SetQuantity(q, c);
    // The pack side: from the pack rate, or as a new quantity moves it.
    if (m_partFactorCalValus == QLatin1String("P"))
        Set(line, "PackQty", SafeQuotient(q, Value(line, "PackUMRate"), PackDigits(line)));
    else
        FollowQuantity(q, m_qtyCalCase);
    // The amount: from the price, or the unit amount times the quantity.
    if (oldQty.IsZero() || oldAmount.IsZero()) {
        SetAmountFromPrice();
    } else {
        Set(line, "ItTotalFC", Decimal::Divide(q * oldAmount, oldQty, 6));
        m_pendingPrice = PriceFraction{oldAmount * adj, oldQty * RateOf(line, "ExchRate")};
    }
    // The line back into the totals, the expenses distributed.
    EndLineChange(true);
}

void TDocEntryDM::ApplyColumnValue(const QString& fieldName, const Variant& value, QString& errorText, bool& error)
{
    if (!LineEditable())
        return;
    Field& field = cdsItem.FieldByName(fieldName);
    const Variant old = field.Value();
    EnsureEdit(cdsItem);
    field.SetValue(Typed(value).IsZero() && (value.IsEmpty() || value.ToString().trimmed().isEmpty()) ? Variant::Null()
                                                                                                         : value);
    QtyFromFactors(errorText, error);
    if (error)
        field.SetValue(old);
}

void TDocEntryDM::WastageQtyChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& line = cdsItem;
    if (!LineEditable())
        return;
    EnsureEdit(line);
    const Decimal v = Typed(value);
    if (!v.IsZero()) {
        Set(line, "WastageQty", v);
        PartLineRules::StoreIfPresent(line, "WastageCost",
                                  (v * Value(line, "Price") * RateOf(line, "ExchRate")).Round(SessionDigits().amounts));
    } else {
        SetNull(line, "WastageQty");
        SetNull(line, "WastageCost");
    }
}

// ------------------------------------------------------------------ the trade document: prices

void TDocEntryDM::PriceFromFix(const Decimal& fix)
{
    ClientDataSet& line = cdsItem;
    if (fix.IsZero())
        SetNull(line, "Price");
    else
        Set(line, "Price", Decimal::Divide(fix * (Hundred() - Dividing(Value(line, "DiscPrcnt"))), Hundred(), 6));
}

void TDocEntryDM::InfOrFeePriceChanged(const char* field, Variant& value)
{
    ClientDataSet& line = cdsItem;
    if (!Has(line, "InfPrice") || !Has(line, "FeePrice") || !BeginLineChange())
        return;
    SetOrNull(line, field, Typed(value));
    const Decimal sum = Value(line, "InfPrice") + Value(line, "FeePrice");
    Set(line, "FixPrice", sum);
    PriceFromFix(sum);
    SetAmountFromPrice();
    EndLineChange(false);
}

void TDocEntryDM::InfPriceChanged(Variant& value, QString&, bool&)
{
    InfOrFeePriceChanged("InfPrice", value);
}

void TDocEntryDM::FeePriceChanged(Variant& value, QString&, bool&)
{
    InfOrFeePriceChanged("FeePrice", value);
}

void TDocEntryDM::FixPriceChanged(Variant& value, QString&, bool&)
{
    if (!BeginLineChange())
        return;
    const Decimal v = Typed(value);
    Set(cdsItem, "FixPrice", v);
    PriceFromFix(v);
    SetAmountFromPrice();
    EndLineChange(false);
}

void TDocEntryDM::LineDiscPrcntChanged(Variant& value, QString&, bool&)
{
    if (!BeginLineChange())
        return;
    const Decimal v = Dividing(Typed(value));
    const Decimal fix = Value(cdsItem, "FixPrice");
    Set(cdsItem, "Price", Decimal::Divide(fix * (Hundred() - v), Hundred(), 6));
    // The new percentage before RecalcLine, which derives the undiscounted
    // price from the net price with it.
    SetOrNull(cdsItem, "DiscPrcnt", v);
    SetAmountFromPrice();
    EndLineChange(false);
    // The typed percentage stands, not the one RecalcLine derived.
    EnsureEdit(cdsItem);
    SetOrNull(cdsItem, "DiscPrcnt", v);
    if (v.IsZero())
        value = Variant::Null();
}

void TDocEntryDM::PriceChanged(Variant& value, QString&, bool&)
{
    if (!BeginLineChange())
        return;
    const Decimal v = Typed(value);
    const Decimal discount = Dividing(Value(cdsItem, "DiscPrcnt"));
    Set(cdsItem, "FixPrice", discount.IsZero() ? v : Decimal::Divide(v * Hundred(), Hundred() - discount, 6));
    Set(cdsItem, "Price", v);
    SetAmountFromPrice();
    EndLineChange(true);
}

void TDocEntryDM::TaxPriceChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& line = cdsItem;
    if (!BeginLineChange())
        return;
    const Decimal v = Typed(value);
    const Decimal tr = Value(line, "TaxPrcnt");
    const Decimal n = Decimal::Divide(v * Hundred(), tr + Hundred(), 6);
    const Decimal discount = Dividing(Value(line, "DiscPrcnt"));
    if (Value(line, "Price") != Value(line, "FixPrice") && !discount.IsZero())
        Set(line, "FixPrice", Decimal::Divide(n * Hundred(), Hundred() - discount, 6));
    else
        Set(line, "FixPrice", n);
    Set(line, "Price", n);
    SetAmountFromPrice();
    RecalcLine();
    SetOrNull(line, "TaxPrice", v);
    AddLineToTotals(true);
    DistributeExpenses();
}

// ------------------------------------------------------------------ the trade document: amounts

void TDocEntryDM::AmountChanged(const Decimal& amountFC, const char* shownField, Variant& value)
{
    if (Value(cdsItem, "Qty").IsZero() || !BeginLineChange())
        return;
    Set(cdsItem, "ItTotalFC", amountFC);
    RecalcLine();
    value = cdsItem.FieldByName(QLatin1String(shownField)).AsString();
    AddLineToTotals(true);
    DistributeExpenses();
}

void TDocEntryDM::ItTotalFCChanged(Variant& value, QString&, bool&)
{
    if (!CanEdit())
        return;
    AmountChanged(Typed(value), "ItTotalFC", value);
}

void TDocEntryDM::TaxTotalFCChanged(Variant& value, QString&, bool&)
{
    if (!LineEditable())
        return;
    // The net amount to the column's six decimals: what the tax-inclusive
    // amount gives back at the line's tax rate.
    const Decimal tr = Value(cdsItem, "TaxPrcnt");
    AmountChanged(Decimal::Divide(Typed(value) * Hundred(), tr + Hundred(), 6), "TaxTotalFC", value);
}

void TDocEntryDM::DistrbSumFCChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& line = cdsItem;
    if (!LineEditable())
        return;
    EnsureEdit(line);
    const Decimal v = Typed(value);
    if (v.IsZero()) {
        SetNull(line, "DistrbSumFC");
        SetNull(line, "DistrbSum");
        return;
    }
    Set(line, "DistrbSumFC", v);
    Set(line, "DistrbSum",
        ForeignDocument(cdsEntry) ? (v * RateOf(cdsEntry, "DocRate")).Round(SessionDigits().amounts) : v);
}

// ------------------------------------------------------------------ the trade document: tax and currency

void TDocEntryDM::TaxCodeChanged(const Variant& taxCode)
{
    if (!CanEdit() || !cdsItem.Active() || cdsItem.IsEmpty() || taxCode.IsEmpty())
        return;
    OpenTax(taxCode.ToInt());
    if (cdsPublic.IsEmpty())
        return;
    const Decimal rate = Value(cdsPublic, "TaxRate");
    BeginLineChange();
    if (Field* id = cdsItem.FindField(QStringLiteral("TaxID")); id && id->AsInteger() != taxCode.ToInt())
        id->SetAsInteger(taxCode.ToInt());
    Set(cdsItem, "TaxPrcnt", rate);
    EndLineChange(false);
}

void TDocEntryDM::ItCurChanged(const QString& currency)
{
    ClientDataSet& line = cdsItem;
    if (!LineEditable())
        return;
    // The line events wait while the currency changes.
    const QScopedValueRollback<bool> ready(m_ready, false);
    // The new currency and its rate.
    // An unknown code (the shell warns) changes nothing.
    const QString typed = currency.isEmpty() ? QXDllExport::SysValues.SysCur : currency;
    OpenCurrency(typed);
    const Decimal nr = FixRate(typed);
    if (!CurrencyRow(cdsPublic, typed))
        return;
    const QString k = cdsPublic.FieldByName(QStringLiteral("CurrCode")).AsString().trimmed();
    const Decimal old = RateOf(line, "ExchRate");
    // The currency into the line.
    EnsureEdit(line);
    line.FieldByName(QStringLiteral("ItCur")).SetAsString(k);
    Set(line, "ExchRate", nr);
    CopyCurrencyFields(cdsPublic, line);
    // Prices follow old / new rate, so the local amount stays.
    const auto convert = [&](const char* name) {
        if (Has(line, name))
            SetOrNull(line, name, Decimal::Divide(Value(line, name) * old, nr, 6));
    };
    convert("Price");
    convert("BaseItPrice");
    convert("FixPrice");
    // The tax-inclusive price from the net price.
    SetOrNull(line, "TaxPrice",
              Decimal::Divide(Value(line, "Price") * (Hundred() + Value(line, "TaxPrcnt")), Hundred(), 6));
}

// ------------------------------------------------------------------ the trade document: editor bindings

void TDocEntryDM::BindLineEditors()
{
    ClientDataSet& line = cdsItem;
    using Handler = void (TDocEntryDM::*)(Variant&, QString&, bool&);
    const std::pair<const char*, Handler> typed[] = {
        {"Qty", &TDocEntryDM::QtyChanged},
        {"PackQty", &TDocEntryDM::PackQtyChanged},
        {"PackUMRate", &TDocEntryDM::PackUMRateChanged},
        {"WastageQty", &TDocEntryDM::WastageQtyChanged},
        {"InfPrice", &TDocEntryDM::InfPriceChanged},
        {"FeePrice", &TDocEntryDM::FeePriceChanged},
        {"FixPrice", &TDocEntryDM::FixPriceChanged},
        {"DiscPrcnt", &TDocEntryDM::LineDiscPrcntChanged},
        {"Price", &TDocEntryDM::PriceChanged},
        {"TaxPrice", &TDocEntryDM::TaxPriceChanged},
        {"ItTotalFC", &TDocEntryDM::ItTotalFCChanged},
        {"TaxTotalFC", &TDocEntryDM::TaxTotalFCChanged},
        {"DistrbSumFC", &TDocEntryDM::DistrbSumFCChanged}};
    for (const auto& [name, handler] : typed) {
        if (Field* f = line.FindField(QLatin1String(name)))
            f->OnSetText = [this, handler](Field&, const QString& text) { RunEditorHandler(handler, text); };
    }
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("Factor%1").arg(i);
        if (Field* f = line.FindField(name)) {
            f->OnSetText = [this, name](Field&, const QString& text) {
                QString errorText;
                bool error = false;
                ApplyColumnValue(name, text.isEmpty() ? Variant::Null() : Variant(text), errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
    }
    if (Field* f = line.FindField(QStringLiteral("TaxID"))) {
        f->OnSetText = [this](Field& field, const QString& text) {
            if (text.trimmed().isEmpty())
                return;
            if (!CanEdit()) {
                field.SetAsString(text);
                return;
            }
            TaxCodeChanged(Variant(text.trimmed().toInt()));
        };
    }
    if (Field* f = line.FindField(QStringLiteral("ItCur")))
        f->OnSetText = [this](Field& field, const QString& text) {
            if (!CanEdit())
                field.SetAsString(text);
            else
                ItCurChanged(text.trimmed());
        };
    BindLookupEditors();
}

void TDocEntryDM::RunEditorHandler(void (TDocEntryDM::*handler)(Variant&, QString&, bool&), const QString& text)
{
    Variant value = text.trimmed().isEmpty() ? Variant::Null() : Variant(text.trimmed());
    QString errorText;
    bool error = false;
    (this->*handler)(value, errorText, error);
    if (error)
        throw platform::Error(errorText);
}
