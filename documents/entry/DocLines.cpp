// TDocEntryDM: the arithmetic of one trade document line and the handlers
// of its quantity, pack, factor, price, amount, tax and currency fields.
//
// Exactness: every field is read as an exact decimal (PartLineRules::Exact),
// computed on platform::Decimal and rounded once where the line's digits
// say so, half away from zero. The net price of a line with an amount is
// the quotient amount / quantity (in the line's currency: times DocRate
// over ExchRate in a foreign-currency document); RecalcLine keeps it as
// that fraction, so amounts, open amounts, tax-inclusive prices and
// wastage costs derived from it are rounded once from the exact value (100
// for 3 units: price 33.33, amount 100.00). A handler that sets the net
// price hands that price to RecalcLine (m_pendingPrice), not the amount
// column, which keeps six decimals.
//
// Totals: every handler that changes an amount takes the line out of the
// header sums before its change and puts it back afterwards
// (RemoveLineFromTotals / AddLineToTotals, documents/entry/DocTotals.cpp).
//
// Zero divisors: a line discount of 100 % or more counts as 0 where it
// divides; a pack rate of 0 gives pack quantity 0; a line with an amount
// but no quantity keeps its prices and its amounts follow them (0); factors
// on a line without quantity take the net price as the unit amount; an
// exchange or document rate of 0 counts as 1.

#include "documents/entry/DocEntryDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

namespace {

using namespace DocArithmetic;
using PartLineRules::Exact;
using PartLineRules::SafeQuotient;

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

bool HasDigits(const ClientDataSet& line)
{
    const Field* f = line.FindField(QStringLiteral("QtyDecimal"));
    return f && !f->IsNull();
}

// Line digits: quantities (QtyDecimal, else QUANTITIES), pack quantities
// (0 with PackQtyToInt), prices (PriceDecimal, else the header's DeciDigit).
int QtyDigits(const ClientDataSet& line)
{
    return HasDigits(line) ? line.FieldByName(QStringLiteral("QtyDecimal")).AsInteger() : SessionDigits().quantities;
}

int PackDigits(const ClientDataSet& line)
{
    return HasDigits(line) && Flag(line, "PackQtyToInt") ? 0 : QtyDigits(line);
}

int PriceDigits(const ClientDataSet& line, const ClientDataSet& header)
{
    const Field* f = line.FindField(QStringLiteral("PriceDecimal"));
    return HasDigits(line) && f && !f->IsNull() ? f->AsInteger() : DocDigits(header);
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

// ------------------------------------------------------------------ the line

void TDocEntryDM::RecalcLine()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    const ClientDataSet& header = cdsEntry;
    // The line in edit, a rate of 0 as 1.
    EnsureEdit(line);
    if (Value(line, "ExchRate").IsZero())
        Set(line, "ExchRate", One());
    // The document's rate and the digits of amounts and prices.
    const Decimal dr = RateOf(header, "DocRate");
    const int dd = DocDigits(header);
    const int cd = SessionDigits().amounts;
    const int pd = PriceDigits(line, header);
    const bool foreign = ForeignDocument(header);
    // The quantities to their digits.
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
    // The list and net prices to the price digits.
    Decimal f = fix.At(pd);
    const Decimal n = p.At(pd);
    const Decimal tr = Value(line, "TaxPrcnt");
    // The amounts in local and document currency.
    const Decimal localBase = q * p.num * r;
    const Decimal itTotal = Decimal::Divide(localBase, p.den, cd);
    const Decimal itTotalFC = foreign ? Decimal::Divide(localBase, p.den * dr, dd) : itTotal;
    Set(line, "ItTotal", itTotal);
    Set(line, "ItTotalFC", itTotalFC);
    // The discount from the list and net prices.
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
    // The amounts with tax.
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
    // Zero amounts shown blank.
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

// ------------------------------------------------------------------ the frame of the handlers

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

// ------------------------------------------------------------------ quantities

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
    // The factors' result; none leaves the line.
    const std::optional<Decimal> b = PartLineRules::FactorResult(line, m_partFactorCalCase);
    if (!b)
        return;
    // The quantity from the result, directly or through the pack rate.
    const Decimal q = m_partFactorCalValus == QLatin1String("Q")
                          ? *b
                          : (Value(line, "PackUMRate") * *b).Round(QtyDigits(line));
    // No quantity below the cleared one.
    const Decimal c = ClearedQty();
    if (RefusedBelow(c, q, errorText, error))
        return;
    // The unit amount: old amount over old quantity; a line without
    // quantity takes its net price.
    BeginLineChange();
    const Decimal oldQty = Value(line, "Qty");
    const Decimal oldAmount = Value(line, "ItTotalFC");
    const Decimal adj = ForeignDocument(cdsEntry) ? RateOf(cdsEntry, "DocRate") : One();
    // The quantity set.
    SetQuantity(q, c);
    // The pack quantity or the other quantities follow it.
    if (m_partFactorCalValus == QLatin1String("P"))
        Set(line, "PackQty", SafeQuotient(q, Value(line, "PackUMRate"), PackDigits(line)));
    else
        FollowQuantity(q, m_qtyCalCase);
    // The amount from the price, or from the unit amount.
    if (oldQty.IsZero() || oldAmount.IsZero()) {
        SetAmountFromPrice();
    } else {
        Set(line, "ItTotalFC", Decimal::Divide(q * oldAmount, oldQty, 6));
        m_pendingPrice = PriceFraction{oldAmount * adj, oldQty * RateOf(line, "ExchRate")};
    }
    // The line back into the sums.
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

// ------------------------------------------------------------------ prices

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

// ------------------------------------------------------------------ amounts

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

// ------------------------------------------------------------------ tax and currency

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
    // No field events while the currency changes.
    const QScopedValueRollback<bool> ready(m_ready, false);
    // The typed currency's row and rate.
    // An unknown code (the shell warns) changes nothing.
    const QString typed = currency.isEmpty() ? QXDllExport::SysValues.SysCur : currency;
    OpenCurrency(typed);
    const Decimal nr = FixRate(typed);
    if (!CurrencyRow(cdsPublic, typed))
        return;
    const QString k = cdsPublic.FieldByName(QStringLiteral("CurrCode")).AsString().trimmed();
    const Decimal old = RateOf(line, "ExchRate");
    // The line takes the currency, its rate and format.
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
    // The tax-inclusive price from the new price.
    SetOrNull(line, "TaxPrice",
              Decimal::Divide(Value(line, "Price") * (Hundred() + Value(line, "TaxPrcnt")), Hundred(), 6));
}

// ------------------------------------------------------------------ editor bindings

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
        };    BindLookupEditors();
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
