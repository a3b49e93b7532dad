// Sales prices, discounts, the minimum sales price and the customer credit
// check of TSalEntryDM (documents/sales/SalEntryDM.h). The rules themselves (the
// command texts, how a list discount meets a break discount, the net
// price, the available credit) are documents/SalPriceRules.
//
// Totals: a line priced here leaves the header totals and comes back into
// them only when this code took it out (RepriceAllLines, RepriceForQuantity
// with recalc). The default price of a new line (ItemChanged) leaves the
// totals to its caller, which counts the line afterwards, so a replaced
// line is never added twice.
//
// Prices survive RecalcLine: a price set here is handed to it as the
// pending price (SetAmountFromPrice), and the list price and the discount
// rate set here stand afterwards (RecalcLine would derive them back from
// the rounded net price).

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/sales/SalEntryDM.h"
#include "documents/sales/SalPriceRules.h"
#include "framework/QXDllExportHelpers.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

using namespace DocArithmetic;
using EntryData::HasRow;
using EntryData::OpenLookup;

namespace {

int IntOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The line's document-currency decimals (DeciDigit, else the header's).
int LineDigits(const ClientDataSet& line, const ClientDataSet& header)
{
    const Field* f = line.FindField(QStringLiteral("DeciDigit"));
    return f && !f->IsNull() ? f->AsInteger() : DocDigits(header);
}

// The item's price decimals (PriceDecimal, else the header's DeciDigit).
int LinePriceDigits(const ClientDataSet& line, const ClientDataSet& header)
{
    const Field* f = line.FindField(QStringLiteral("PriceDecimal"));
    return f && !f->IsNull() ? f->AsInteger() : DocDigits(header);
}

// The value moved from one unit of the item into another as the server
// converts quantities; the same value between equal or missing units.
Decimal ConvertUnits(int partID, const QString& from, const QString& to, const Decimal& value)
{
    if (value.IsZero() || from.trimmed().isEmpty() || to.trimmed().isEmpty() ||
        from.trimmed().compare(to.trimmed(), Qt::CaseInsensitive) == 0)
        return value;
    return Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, from, to, value.ToDouble()));
}

bool Among(ClientDataSet& lists, const char* key, int code)
{
    return HasRow(lists) && lists.Locate(QLatin1String(key), Variant(code));
}

bool Yes(const ClientDataSet& ds, const char* name)
{
    return Text(ds, name).trimmed().compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
}

void SetHeaderInt(ClientDataSet& header, const char* name, std::optional<int> value)
{
    EnsureEdit(header);
    Field& f = header.FieldByName(QLatin1String(name));
    if (value)
        f.SetAsInteger(*value);
    else
        f.SetValue(Variant::Null());
}

void PostLine(ClientDataSet& line)
{
    if (line.State() == platform::dsEdit || line.State() == platform::dsInsert)
        line.Post();
}

} // namespace

// ------------------------------------------------------------------ list applicability

namespace {

SalPriceRules::Scope ScopeOf(const ClientDataSet& h)
{
    SalPriceRules::Scope s;
    s.plCode = IntOf(h, "PLCode");
    s.discCode = IntOf(h, "DiscCode");
    s.customerID = IntOf(h, "CustomerID");
    s.custGroupID = IntOf(h, "CustGroupID");
    s.ogCode = Text(h, "OGCode");
    s.dcCode = Text(h, "DCCode");
    s.saCode = Text(h, "SACode");
    s.soCode = Text(h, "SOCode");
    return s;
}

} // namespace

void TSalEntryDM::CheckPriceLists()
{
    ClientDataSet& h = cdsEntry;
    if (!m_checkPriceLists || !HasRow(h) || IntOf(h, "CustomerID") == 0)
        return;
    const bool discounts = m_checkDiscountLists;
    {
        const QScopedValueRollback<bool> off(m_checkDiscountLists, false);
        OpenLookup(cdsPL, QStringLiteral("QX_BMListSalPL"), SalPriceRules::PriceListsWhere(ScopeOf(h)));
        if (CanEdit()) {
            if (cdsPL.IsEmpty()) {
                SetHeaderInt(h, "PLCode", std::nullopt);
            } else if (!Among(cdsPL, "PLCode", IntOf(h, "PLCode")) || h.FieldByName(QStringLiteral("PLCode")).IsNull()) {
                SetHeaderInt(h, "PLCode", 1);
                m_pricingChanged = true;
            }
        }
    }
    if (discounts)
        CheckDiscountLists();
}

void TSalEntryDM::CheckDiscountLists()
{
    ClientDataSet& h = cdsEntry;
    if (!m_checkDiscountLists || !HasRow(h) || IntOf(h, "CustomerID") == 0)
        return;
    OpenLookup(cdsDiscList, QStringLiteral("QX_BMListSalDisc"), SalPriceRules::DiscountListsWhere(ScopeOf(h)));
    if (!CanEdit())
        return;
    if (cdsDiscList.IsEmpty()) {
        SetHeaderInt(h, "DiscCode", std::nullopt);
    } else if (!Among(cdsDiscList, "DiscCode", IntOf(h, "DiscCode")) ||
               h.FieldByName(QStringLiteral("DiscCode")).IsNull()) {
        SetHeaderInt(h, "DiscCode", 1);
        m_pricingChanged = true;
    }
}

// ------------------------------------------------------------------ one line from the lists

namespace {

// The discount of the price break of the line's item for the quantity (0
// without one); cdsPLIt holds the item row of list pl (opened here with
// openItem: it may stand on another line's item).
Decimal PriceBreakDiscount(TSalEntryDM& dm, int pl, int partID, const Decimal& qty, bool openItem)
{
    ClientDataSet& cdsPLIt = dm.cdsPLIt;
    ClientDataSet& cdsPLSubIt = dm.cdsPLSubIt;
    if (openItem)
        OpenLookup(cdsPLIt, QStringLiteral("QX_DefPriceListIt"), SalPriceRules::ListItemWhere("PLCode", pl, partID));
    if (!HasRow(cdsPLIt) || !Yes(cdsPLIt, "SubDisc") || Value(cdsPLIt, "MaxQty") > qty)
        return {};
    OpenLookup(cdsPLSubIt, QStringLiteral("QX_DefPriceListSubIt"), SalPriceRules::BreakWhere("PLCode", pl, partID, qty));
    return HasRow(cdsPLSubIt) ? Value(cdsPLSubIt, "DiscRat") : Decimal();
}

// The discount after the discount list dc (its item and break) met the
// break discount current.
Decimal ListDiscount(TSalEntryDM& dm, int dc, int partID, const Decimal& qty, const Decimal& current)
{
    ClientDataSet& cdsDiscList = dm.cdsDiscList;
    ClientDataSet& cdsPLDiscIt = dm.cdsPLDiscIt;
    ClientDataSet& cdsPLDiscSubIt = dm.cdsPLDiscSubIt;
    if (!Among(cdsDiscList, "DiscCode", dc))
        return current;
    Decimal r = Value(cdsDiscList, "DiscRat");
    const QString comb = Text(cdsDiscList, "Comb");
    OpenLookup(cdsPLDiscIt, QStringLiteral("QX_DefPriceDiscIt"), SalPriceRules::ListItemWhere("DiscCode", dc, partID));
    if (HasRow(cdsPLDiscIt)) {
        r = Value(cdsPLDiscIt, "DiscRat");
        if (Yes(cdsPLDiscIt, "SubDisc") && qty >= Value(cdsPLDiscIt, "MaxQty")) {
            OpenLookup(cdsPLDiscSubIt, QStringLiteral("QX_DefPriceDiscSubIt"),
                       SalPriceRules::BreakWhere("DiscCode", dc, partID, qty));
            if (HasRow(cdsPLDiscSubIt))
                r = Value(cdsPLDiscSubIt, "DiscRat");
        }
    }
    return SalPriceRules::CombineDiscount(comb, current, r, SessionDigits().percent);
}

// The list price and the discount into the line (0 as empty); with a
// price, the net price too (the caller hands it to RecalcLine).
void SetPricing(ClientDataSet& line, const Decimal& fix, const Decimal& disc, const std::optional<Decimal>& price)
{
    EnsureEdit(line);
    SetOrNull(line, "FixPrice", fix);
    SetOrNull(line, "DiscPrcnt", disc);
    if (price)
        SetOrNull(line, "Price", *price);
}

} // namespace

void TSalEntryDM::PriceLineFromLists(bool subtractFirst)
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& h = cdsEntry;
    if (!line.Active() || line.IsEmpty() || !h.Active())
        return;
    // The header's lists, the quantity, digits and rate.
    const int pl = SalPriceRules::ListCode(IntOf(h, "PLCode"));
    const int dc = SalPriceRules::ListCode(IntOf(h, "DiscCode"));
    const Decimal q = Value(line, "Qty");
    const int d = LineDigits(line, h);
    const Decimal rate = RateOf(line, "ExchRate");
    // The line in edit, out of the sums when asked.
    PostLine(line);
    EnsureEdit(line);
    if (subtractFirst)
        RemoveLineFromTotals(false);
    const int partID = IntOf(line, "PartID");
    const QString unit = Text(line, "UMCode");
    const QString salesUnit = Text(line, "SalUM");
    const Decimal base = Value(line, "SalBasePrice");
    const auto inLineUnit = [&](const Decimal& perSalesUnit) { return ConvertUnits(partID, unit, salesUnit, perSalesUnit); };
    // The list price from the price list.
    Decimal disc;
    Decimal fix;
    if (Among(cdsPL, "PLCode", pl)) {
        const Decimal factor = Value(cdsPL, "PLDisc");
        const QString method = Text(cdsPL, "RndMthd");
        OpenLookup(cdsPLIt, QStringLiteral("QX_DefPriceListIt"), SalPriceRules::ListItemWhere("PLCode", pl, partID));
        if (HasRow(cdsPLIt)) {
            const Decimal unitPrice = inLineUnit(base * Value(cdsPLIt, "DiscRat"));
            fix = Decimal::Divide(PartLineRules::RoundByMethod(method, unitPrice), rate, d);
            disc = PriceBreakDiscount(*this, pl, partID, q, false);
        } else {
            fix = Decimal::Divide(PartLineRules::RoundByMethod(method, inLineUnit(factor * base)), rate, d);
        }
    } else {
        fix = Decimal::Divide(inLineUnit(base), rate, d);
    }
    // The discount list's discount.
    disc = ListDiscount(*this, dc, partID, q, disc);
    // The prices and the amount.
    SetPricing(line, fix, disc, SalPriceRules::NetPrice(fix, disc, d));
    SetAmountFromPrice();
    // The line recomputed (RecalcLine works on the line in edit; one post after it.)
    RecalcLine();
    SetPricing(line, fix, disc, std::nullopt);
    PostLine(line);
    if (subtractFirst)
        AddLineToTotals(!m_repricingAll);
    // The walk over every line moves on from the posted line.
    if (!m_repricingAll)
        EnsureEdit(line);
}

void TSalEntryDM::RepriceForQuantity(bool recalc)
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& h = cdsEntry;
    if (!line.Active() || line.IsEmpty() || !h.Active() || IntOf(line, "BaseEntry") > 0)
        return;
    // The header's lists, the quantity and the item.
    const int pl = SalPriceRules::ListCode(IntOf(h, "PLCode"));
    const int dc = SalPriceRules::ListCode(IntOf(h, "DiscCode"));
    const Decimal q = Value(line, "Qty");
    const int partID = IntOf(line, "PartID");
    EnsureEdit(line);
    if (recalc)
        RemoveLineFromTotals(false);
    // The quantity discounts of the price and discount lists.
    Decimal disc = Among(cdsPL, "PLCode", pl) ? PriceBreakDiscount(*this, pl, partID, q, true) : Decimal();
    disc = ListDiscount(*this, dc, partID, q, disc);
    // The net price unrounded; the amount follows it.
    const Decimal fix = Value(line, "FixPrice");
    SetPricing(line, fix, disc, SalPriceRules::NetPrice(fix, disc, -1));
    SetAmountFromPrice();
    // The line recomputed and back into the sums.
    if (recalc) {
        RecalcLine();
        SetPricing(line, fix, disc, std::nullopt);
        AddLineToTotals(true);
    }
}

// ------------------------------------------------------------------ every line

void TSalEntryDM::RepriceAllLines(bool ask)
{
    if (!m_pricingChanged || !m_checkPriceLists || !m_checkDiscountLists || Loading() || LineCount() <= 0)
        return;
    // The change is handled once.
    m_pricingChanged = false;
    // The user may keep the prices.
    if (ask &&
        QXUtils::AskQuestion(QStringLiteral("销售定价条件已经改变，是否需要更新") + ItemWord() + QStringLiteral("行的价格？")) != 1)
        return;
    // The document total once, after the last line (also after a
    // failure: the lines priced so far are in the sums).
    {
        const QScopedValueRollback<bool> walking(m_repricingAll, true);
        try {
            WalkCountedLines([this](int) { PriceLineFromLists(true); });
        } catch (...) {
            m_repricingAll = false;
            CalcDocTotals();
            throw;
        }
    }
    CalcDocTotals();
}

// ------------------------------------------------------------------ header editors of the pricing terms

void TSalEntryDM::SalesOrgChanged(const QString& ogCode)
{
    if (CanEdit()) {
        EnsureEdit(cdsEntry);
        cdsEntry.FieldByName(QStringLiteral("OGCode")).SetValue(ogCode.isEmpty() ? Variant::Null() : Variant(ogCode));
    }
    if (Loading())
        return;
    CheckPriceLists();
    RepriceAllLines(true);
}

void TSalEntryDM::PriceListChanged(int plCode)
{
    ClientDataSet& h = cdsEntry;
    if (!CanEdit() || !HasRow(h) || plCode == IntOf(h, "PLCode") || IntOf(h, "PLCode") <= 0)
        return;
    {
        const QScopedValueRollback<bool> off(m_checkDiscountLists, false);
        SetHeaderInt(h, "PLCode", plCode);
        SetHeaderInt(h, "DiscCode", 1);
    }
    m_pricingChanged = true;
    if (Loading())
        return;
    CheckDiscountLists();
    RepriceAllLines(true);
}

void TSalEntryDM::DiscountListChanged(int discCode)
{
    ClientDataSet& h = cdsEntry;
    if (!CanEdit() || !HasRow(h) || IntOf(h, "PLCode") <= 0)
        return;
    SetHeaderInt(h, "DiscCode", discCode);
    m_pricingChanged = true;
    if (!Loading())
        RepriceAllLines(true);
}

// ------------------------------------------------------------------ default price of a new line

void TSalEntryDM::ApplyDefaultPrice()
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& h = cdsEntry;
    if (!line.Active() || line.IsEmpty())
        return;
    using SalPriceRules::PriceFor;
    const PriceFor mode = SalPriceRules::PriceForOf(SalOption(QStringLiteral("PriceFor")).ToString());
    if (mode == PriceFor::None)
        return;
    EnsureEdit(line);
    const int pd = LinePriceDigits(line, h);
    const Decimal rate = RateOf(line, "ExchRate");
    const auto local = [&](const Decimal& price) { return Decimal::Divide(price, rate, pd); };
    const auto setBoth = [&](const Decimal& fix, const Decimal& price) {
        SetOrNull(line, "FixPrice", fix);
        SetOrNull(line, "Price", price);
    };
    switch (mode) {
    case PriceFor::CustomerItem:
        if (HasRow(cdsPrice)) {
            if (const Decimal price = Value(cdsPrice, "Price"); !price.IsZero())
                SetOrNull(line, "FixPrice", local(price));
            if (const Decimal fee = Value(cdsPrice, "FeePrice"); Has(line, "FeePrice") && !fee.IsZero())
                SetOrNull(line, "FeePrice", local(fee));
            SetOrNull(line, "Price", Value(line, "FixPrice"));
        }
        break;
    case PriceFor::LastToCustomer: {
        // cdsPrice reads the customer item source again for the next line.
        const QString source = cdsPrice.ProviderName();
        const auto restore = qScopeGuard([&] { cdsPrice.SetProviderName(source); });
        OpenLookup(cdsPrice, QStringLiteral("QX_SALDocInvoiceList"),
                   QStringLiteral("TOP 1 WHERE CustomerID = %1 AND PartID = %2 ORDER BY DocDate DESC")
                       .arg(IntOf(h, "CustomerID"))
                       .arg(IntOf(line, "PartID")));
        if (HasRow(cdsPrice)) {
            const Decimal sourceRate = Value(cdsPrice, "ExchRate");
            setBoth(local(sourceRate * Value(cdsPrice, "FixPrice")), local(sourceRate * Value(cdsPrice, "Price")));
            SetOrNull(line, "DiscPrcnt", Value(cdsPrice, "DiscPrcnt"));
        }
        break;
    }
    case PriceFor::LastSale:
        if (const Decimal last = Value(cdsPublic, "LastSalPric"); Value(line, "FixPrice").IsZero() && !last.IsZero())
            setBoth(local(last), local(last));
        break;
    case PriceFor::Lists:
        PriceLineFromLists(false);
        break;
    default:
        break;
    }
    EnsureEdit(line);
    if (const Decimal base = Value(cdsPublic, "SalBasePrice"); Value(line, "FixPrice").IsZero() && !base.IsZero())
        setBoth(local(base), local(base));
    // The price stands through the recalculation of the caller.
    if (!Value(line, "Price").IsZero())
        SetAmountFromPrice();
}

// ------------------------------------------------------------------ minimum price and credit

bool TSalEntryDM::CheckMinimumPrice()
{
    const ClientDataSet& line = cdsItem;
    const ClientDataSet& h = cdsEntry;
    if (!m_inAudit || !EntryData::SessionFlag(QStringLiteral("CTRPRICE")) || !Flag(line, "SalPricePol"))
        return true;
    const Decimal p = Decimal::Divide(Value(line, "Price") * RateOf(line, "ExchRate"), RateOf(h, "DocRate"), DocDigits(h));
    const Decimal perSalesUnit = ConvertUnits(IntOf(line, "PartID"), Text(line, "SalUM"), Text(line, "UMCode"), p);
    if (perSalesUnit >= Value(line, "SalPricLimit"))
        return true;
    ValidationText = SalPriceRules::MinimumPriceText(IntOf(line, "ItNum"), Text(line, "ItDesc"), ItemWord());
    return false;
}

namespace {

// The refusal of the credit check, none when the document may be approved
// (or the check does not apply).
std::optional<QString> CreditRefusal(TSalEntryDM& dm)
{
    const ClientDataSet& h = dm.cdsEntry;
    ClientDataSet& cdsCheck = dm.cdsCheck;
    const Variant option = TSalEntryDM::SalOption(QStringLiteral("CreditLimit"));
    if (!EntryData::SessionFlag(QStringLiteral("CTRCREDIT")) || option.IsEmpty() || !option.ToBool() ||
        !SalPriceRules::CreditCheckedType(dm.GetObjType()) || !HasRow(h) || Text(h, "DocStatus") != u"CG")
        return std::nullopt;
    OpenLookup(cdsCheck, QStringLiteral("QX_BMListCustomer"),
               QStringLiteral("WHERE CustomerID= %1").arg(IntOf(h, "CustomerID")));
    if (!HasRow(cdsCheck))
        return SalPriceRules::CreditMissingText();
    const SalPriceRules::CreditFigures figures{Value(cdsCheck, "CreditValue"), Value(cdsCheck, "CustBalance"),
                                          Value(cdsCheck, "DlvBalance"),  Value(cdsCheck, "Advance"),
                                          Value(cdsCheck, "LoanBalance"), Value(cdsCheck, "ReturnBalance")};
    if (Value(h, "DocTotal") > SalPriceRules::AvailableCredit(figures))
        return SalPriceRules::CreditShortText();
    return std::nullopt;
}

} // namespace

void TSalEntryDM::AuditDocument()
{
    if (const std::optional<QString> refusal = CreditRefusal(*this)) {
        QXUtils::ShowInformation(*refusal);
        return;
    }
    const QScopedValueRollback<bool> auditing(m_inAudit, true);
    TDocEntryDM::AuditDocument();
}
