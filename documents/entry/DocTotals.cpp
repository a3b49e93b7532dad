// TDocEntryDM: the header totals of a trade document and the handlers of
// its header figures (currency, rate, compute-tax switch, discount as
// percent or amount, document total, rounding, advance, paid and received
// amounts, numbering category).
//
// The sums follow the lines incrementally: a line leaves the sums before
// its change and re-enters them afterwards (documents/entry/DocLines.cpp), so
// NetTotal/NetTotalFC stay the sums of the counted lines' ItTotal/ItTotalFC
// and TaxSum/TaxSumFC (while IncludeTax is on) the counted lines' tax plus
// the expense tax. Every term is an exact decimal at its digits, so adding
// and subtracting never drifts. Rows behind the counted lines (the blank
// rows) are not in the sums; a row enters them when it is counted
// (CountNewLine). DocTotalFC = net + fees + tax - discount + rounding.
//
// Whole-document changes (currency, rate, discount, document total, the
// switch) walk the counted lines once with FReady and FLineEvents off and
// the line controls disabled, post each line once and restore the current
// line, the flags and the controls also when the walk fails.

#include "documents/entry/DocEntryDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

namespace {

using namespace DocArithmetic;

int AmountDigits()
{
    return SessionDigits().amounts;
}

// The compute-tax switch; a header without it computes tax.
bool IncludeTax(const ClientDataSet& header)
{
    const Field* f = header.FindField(QStringLiteral("IncludeTax"));
    return !f || f->AsBoolean();
}

bool OrderType(int objType)
{
    return objType == 3301 || objType == 8101;
}

// The figures a typed discount amount or document total works with; none
// while the header cannot be edited or has no net total.
struct Figures {
    int dd = 0;
    int cd = 0;
    Decimal v;   // the typed value at the document currency's decimals
    Decimal n;   // NetTotalFC
    Decimal f;   // FeeSumFC
    Decimal r;   // DocRate
};

std::optional<Figures> FiguresOf(const ClientDataSet& h, const Variant& value, bool editable)
{
    if (!editable || !EntryData::HasRow(h) || Value(h, "NetTotalFC").IsZero())
        return std::nullopt;
    Figures x;
    x.dd = DocDigits(h);
    x.cd = AmountDigits();
    x.v = Typed(value).Round(x.dd);
    x.n = Value(h, "NetTotalFC");
    x.f = Value(h, "FeeSumFC");
    x.r = RateOf(h, "DocRate");
    return x;
}

} // namespace

// ------------------------------------------------------------------ line into and out of the sums

bool TDocEntryDM::LineCounted() const
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return false;
    const int row = cdsItem.RecNo();
    return row >= 1 && row <= m_lineCount;
}

void TDocEntryDM::MoveLineInTotals(int sign, bool recalc)
{
    ClientDataSet& header = cdsEntry;
    if (!EntryData::HasRow(header))
        return;
    if (LineCounted()) {
        EnsureEdit(header);
        const Decimal s = Decimal::FromInteger(sign);
        Set(header, "NetTotalFC", Value(header, "NetTotalFC") + s * Value(cdsItem, "ItTotalFC"));
        Set(header, "NetTotal", Value(header, "NetTotal") + s * Value(cdsItem, "ItTotal"));
        if (IncludeTax(header)) {
            Set(header, "TaxSumFC",
                (Value(header, "TaxSumFC") + s * Value(cdsItem, "TaxSumFC")).Round(DocDigits(header)));
            Set(header, "TaxSum", (Value(header, "TaxSum") + s * Value(cdsItem, "TaxSum")).Round(AmountDigits()));
        }
    }
    if (recalc)
        CalcDocTotals();
}

void TDocEntryDM::AddLineToTotals(bool recalc)
{
    MoveLineInTotals(1, recalc);
}

void TDocEntryDM::RemoveLineFromTotals(bool recalc)
{
    MoveLineInTotals(-1, recalc);
}

void TDocEntryDM::SumExpenseTax(Decimal& taxSum, Decimal& taxSumFC, bool reconvert)
{
    if (m_fees) {
        SumFeeLineTax(cdsExpns, taxSum, taxSumFC, reconvert);
        return;
    }
    taxSum = {};
    taxSumFC = {};
}

// ------------------------------------------------------------------ the document total

void TDocEntryDM::CalcDocTotals()
{
    ClientDataSet& h = cdsEntry;
    if (!EntryData::HasRow(h))
        return;
    EnsureEdit(h);
    const int dd = DocDigits(h);
    const int cd = AmountDigits();
    const QString method = Text(h, "RndMthd");
    // The header discount of the net totals.
    const Decimal dp = Value(h, "DiscPrcnt");
    const Decimal discFC = Decimal::Divide(Value(h, "NetTotalFC") * dp, Hundred(), dd);
    const Decimal disc = Decimal::Divide(Value(h, "NetTotal") * dp, Hundred(), cd);
    Set(h, "DiscSumFC", discFC);
    Set(h, "DiscSum", disc);
    // The discount applies to the net total only.
    const Decimal u = (Value(h, "NetTotalFC") + Value(h, "FeeSumFC") + Value(h, "TaxSumFC") - discFC).Round(dd);
    const Decimal a = (Value(h, "NetTotal") + Value(h, "FeeSum") + Value(h, "TaxSum") - disc).Round(cd);
    // The totals by the rounding method and their rounding.
    const Decimal totalFC = PartLineRules::RoundByMethod(method, u).Round(dd);
    const Decimal total = PartLineRules::RoundByMethod(method, a).Round(cd);
    Set(h, "DocTotalFC", totalFC);
    Set(h, "DocTotal", total);
    Set(h, "RoundingFC", totalFC - u);
    Set(h, "Rounding", total - a);
    // The advance from the totals before the rounding method.
    const int type = GetObjType();
    if (OrderType(type) && Has(h, "AdvanceFC")) {
        const Decimal rate = Value(h, "AdvanRat");
        Set(h, "AdvanceFC", PartLineRules::RoundByMethod(method, Decimal::Divide(u * rate, Hundred(), dd + 2)).Round(dd));
        Set(h, "Advance", PartLineRules::RoundByMethod(method, Decimal::Divide(a * rate, Hundred(), cd + 2)).Round(cd));
    }
    // Balances.
    const auto settle = [&h](const char* paid, const char* paidLocal) {
        if (Value(h, paid).IsZero() && Value(h, "DocBalanceFC").IsZero()) {
            for (const char* name : {"DocBalanceFC", "DocBalance", paid, paidLocal})
                SetNull(h, name);
        }
    };
    // An order's balance is its open prepayment, written by the documents
    // that settle it: the order's own totals leave it alone.
    if (Has(h, "DocPaymentFC")) {
        if (!OrderType(type)) {
            Set(h, "DocBalanceFC", totalFC - Value(h, "DocPaymentFC"));
            Set(h, "DocBalance", total - Value(h, "DocPayment"));
        }
        settle("DocPaymentFC", "DocPayment");
    } else if (Has(h, "DocGatheringFC")) {
        if (type == 8103) {
            const Decimal rate = Value(h, "CounteractRate");
            Decimal counter = Decimal::Divide(rate * total, Hundred(), cd);
            Decimal counterFC = Decimal::Divide(rate * totalFC, Hundred(), dd);
            if (counter.IsZero()) {
                SetNull(h, "DocCounteract");
                SetNull(h, "DocCounteractFC");
                counter = counterFC = {};
            } else {
                Set(h, "DocCounteract", counter);
                Set(h, "DocCounteractFC", counterFC);
            }
            Set(h, "DocBalanceFC", (totalFC - Value(h, "DocGatheringFC") - counterFC).Round(dd));
            Set(h, "DocBalance", (total - Value(h, "DocGathering") - counter).Round(cd));
        } else if (type != 8101) {
            Set(h, "DocBalanceFC", totalFC - Value(h, "DocGatheringFC"));
            Set(h, "DocBalance", total - Value(h, "DocGathering"));
        }
        settle("DocGatheringFC", "DocGathering");
    }
    // Zero amounts shown blank.
    BlankZeroHeaderFields();
}

void TDocEntryDM::BlankZeroHeaderFields()
{
    ClientDataSet& h = cdsEntry;
    if (!EntryData::HasRow(h))
        return;
    QList<const char*> names{"NetTotalFC", "FeeSumFC", "DiscPrcnt", "DiscSumFC", "TaxSumFC", "DocTotalFC", "RoundingFC"};
    if (OrderType(GetObjType()))
        names << "AdvanceFC" << "Advance" << "AdvanRat";
    for (const char* name : std::as_const(names)) {
        if (Field* f = h.FindField(QLatin1String(name)); f && !f->IsNull() && PartLineRules::Exact(f).IsZero()) {
            EnsureEdit(h);
            f->SetValue(Variant::Null());
        }
    }
}

// ------------------------------------------------------------------ walking the lines

void TDocEntryDM::WalkCountedLines(const std::function<void(int row)>& step)
{
    ClientDataSet& lines = cdsItem;
    if (!lines.Active())
        return;
    const QScopedValueRollback<bool> ready(m_ready, false);
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    if (lines.State() == platform::dsEdit || lines.State() == platform::dsInsert)
        lines.Post();
    const int current = lines.RecNo();
    lines.DisableControls();
    const auto restore = [&] {
        if (lines.State() == platform::dsEdit || lines.State() == platform::dsInsert)
            lines.Post();
        if (current > 0 && current <= lines.RecordCount())
            lines.SetRecNo(current);
        lines.EnableControls();
    };
    try {
        for (int row = 1; row <= m_lineCount && row <= lines.RecordCount(); ++row) {
            lines.SetRecNo(row);
            step(row);
            if (lines.State() == platform::dsEdit || lines.State() == platform::dsInsert)
                lines.Post();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

Decimal TDocEntryDM::SumLineTaxFC()
{
    const int dd = DocDigits(cdsEntry);
    Decimal sum;
    WalkCountedLines([&](int) {
        sum += Decimal::Divide(Value(cdsItem, "TaxPrcnt") * Value(cdsItem, "ItTotalFC"), Hundred(), dd);
    });
    return sum;
}

TDocEntryDM::TaxSums TDocEntryDM::ApplyHeaderDiscountToLineTax(const Decimal& rate)
{
    TaxSums sums;
    WalkCountedLines([&](int) {
        EnsureEdit(cdsItem);
        sums.local += SetLineTax(rate);
        sums.fc += Value(cdsItem, "TaxSumFC");
        if (Has(cdsItem, "TaxTotal")) {
            Set(cdsItem, "TaxTotal", Value(cdsItem, "ItTotal") + Value(cdsItem, "TaxSum"));
            Set(cdsItem, "TaxTotalFC", Value(cdsItem, "ItTotalFC") + Value(cdsItem, "TaxSumFC"));
        }
    });
    return sums;
}

// The header's tax after the lines' tax was rewritten: the lines' sums
// plus the expense tax while the switch is on, empty while it is off.
void TDocEntryDM::SetHeaderTax(const TaxSums& lines)
{
    ClientDataSet& h = cdsEntry;
    EnsureEdit(h);
    if (!IncludeTax(h)) {
        SetNull(h, "TaxSumFC");
        SetNull(h, "TaxSum");
        return;
    }
    Decimal et, etFC;
    SumExpenseTax(et, etFC, false);
    SetOrNull(h, "TaxSumFC", lines.fc + etFC);
    Set(h, "TaxSum", lines.local + et);
}

// ------------------------------------------------------------------ header handlers

void TDocEntryDM::IncludeTaxChanged()
{
    if (!CanEdit() || !EntryData::HasRow(cdsEntry))
        return;
    ClientDataSet& h = cdsEntry;
    if (h.State() == platform::dsEdit || h.State() == platform::dsInsert)
        h.Post();
    EnsureEdit(h);
    TaxSums sums;
    if (IncludeTax(h)) {
        WalkCountedLines([&](int) {
            sums.local += Value(cdsItem, "TaxSum");
            sums.fc += Value(cdsItem, "TaxSumFC");
        });
    }
    SetHeaderTax(sums);
    CalcDocTotals();
}

void TDocEntryDM::NumberingChanged(int numCa)
{
    ClientDataSet& h = cdsEntry;
    if (!CanEdit() || !EntryData::HasRow(h) || h.FieldByName(QStringLiteral("HandWrtten")).AsBoolean())
        return;
    const QString number = NumberForDate(numCa, h.FieldByName(QStringLiteral("DocDate")).AsDateTime());
    EnsureEdit(h);
    h.FieldByName(QStringLiteral("NumCa")).SetAsInteger(numCa);
    h.FieldByName(QStringLiteral("DocNum")).SetAsString(number);
}

// Converts the lines after a document currency or rate change and sums
// them into the header: lines in oldCur (every line with allLines) take
// newCur at rate and keep their local amount; every counted line takes its
// share of the fees and is recomputed.
void TDocEntryDM::ConvertLinesToRate(const QString& oldCur, const QString& newCur, const Decimal& rate,
                                     bool allLinesOfOldCur)
{
    ClientDataSet& h = cdsEntry;
    ClientDataSet& line = cdsItem;
    const QString sysCur = QXDllExport::SysValues.SysCur;
    const int dd = DocDigits(h);
    const Decimal feeFC = Value(h, "FeeSumFC");
    const bool local = h.FieldByName(QStringLiteral("DocCur")).AsString() == sysCur;
    Decimal nFC, tFC, t, dFC;
    EnsureEdit(h);
    WalkCountedLines([&](int row) {
        EnsureEdit(line);
        // A line without a currency is in the local one.
        const QString cur = Text(line, "ItCur").isEmpty() ? sysCur : Text(line, "ItCur");
        const Decimal q = Value(line, "Qty");
        const Decimal oldRate = RateOf(line, "ExchRate");
        if (cur == (oldCur.isEmpty() ? sysCur : oldCur) || (allLinesOfOldCur && oldCur.isEmpty())) {
            line.FieldByName(QStringLiteral("ItCur")).SetAsString(newCur);
            Set(line, "ExchRate", rate);
            if (allLinesOfOldCur)
                CopyCurrencyFields(cdsPublic, line);
            if (q.IsZero()) {
                Set(line, "Price", Decimal::Divide(Value(line, "Price") * oldRate, rate, 6));
                if (Value(line, "DiscPrcnt").IsZero())
                    Set(line, "FixPrice", Value(line, "Price"));
            }
        }
        // The local amount stays: the price is ItTotal / (Qty x rate).
        const Decimal itTotal = Value(line, "ItTotal");
        if (!q.IsZero())
            m_pendingPrice = PriceFraction{itTotal, q * RateOf(line, "ExchRate")};
        // Expense shares: the last counted line takes what is left, so the
        // shares add up to the fees exactly.
        if (local) {
            Set(line, "DistrbSumFC", Value(line, "DistrbSum"));
        } else if (row == m_lineCount) {
            Set(line, "DistrbSumFC", feeFC - dFC);
        } else {
            Set(line, "DistrbSumFC", Decimal::Divide(Value(line, "DistrbSum"), RateOf(h, "DocRate"), dd));
        }
        dFC += Value(line, "DistrbSumFC");
        RecalcLine();
        nFC += Value(line, "ItTotalFC");
        tFC += Value(line, "TaxSumFC");
        t += Value(line, "TaxSum");
    });
    // The header's net total and tax.
    EnsureEdit(h);
    Set(h, "NetTotalFC", nFC);
    if (IncludeTax(h)) {
        Decimal et, etFC;
        SumExpenseTax(et, etFC, true);
        Set(h, "TaxSumFC", tFC + etFC);
        Set(h, "TaxSum", t + et);
    }
}

void TDocEntryDM::DocCurChanged(const QString& typed)
{
    ClientDataSet& h = cdsEntry;
    // Only an editable document with a header.
    if (!CanEdit() || !EntryData::HasRow(h))
        return;
    const QScopedValueRollback<bool> ready(m_ready, false);
    // The currency row OpenCurrency left in cdsPublic; an unknown code
    // (the shell warns) changes nothing.
    if (!CurrencyRow(cdsPublic, typed))
        OpenCurrency(typed);
    const Decimal rt = FixRate(typed);
    if (!CurrencyRow(cdsPublic, typed))
        return;
    const QString currency = cdsPublic.FieldByName(QStringLiteral("CurrCode")).AsString().trimmed();
    // The header takes the currency, its rate and format.
    const QString old = Text(h, "DocCur");
    EnsureEdit(h);
    h.FieldByName(QStringLiteral("DocCur")).SetAsString(currency);
    Set(h, "DocRate", rt);
    CopyCurrencyFields(cdsPublic, h, {"RndMthd", "DeciDigit", "FormatStr"});
    Set(h, "FeeSumFC", Decimal::Divide(Value(h, "FeeSum"), rt, DocDigits(h)));
    // The lines into the new currency.
    ConvertLinesToRate(old, currency, rt, true);
    // The fees in the new currency and the totals.
    Set(h, "FeeSumFC", Decimal::Divide(Value(h, "FeeSum"), rt, DocDigits(h)));
    CalcDocTotals();
    h.Post();
    h.Edit();
}

void TDocEntryDM::DocRateChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& h = cdsEntry;
    if (!CanEdit() || !EntryData::HasRow(h))
        return;
    const QScopedValueRollback<bool> ready(m_ready, false);
    Decimal v = Typed(value);
    if (v.Sign() <= 0) {
        v = One();
        value = Variant(1);
    }
    EnsureEdit(h);
    Set(h, "DocRate", v);
    Set(h, "FeeSumFC", Decimal::Divide(Value(h, "FeeSum"), v, DocDigits(h)));
    const QString cur = Text(h, "DocCur");
    ConvertLinesToRate(cur, cur, v, false);
    CalcDocTotals();
    h.Post();
    h.Edit();
}

void TDocEntryDM::DiscPrcntChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& h = cdsEntry;
    if (!CanEdit() || !EntryData::HasRow(h) || Value(h, "NetTotalFC").IsZero())
        return;
    const Decimal v = Typed(value);
    // The lines' tax after the header discount.
    const TaxSums sums = ApplyHeaderDiscountToLineTax(Decimal::Divide(v, Hundred(), v.Scale() + 2));
    EnsureEdit(h);
    SetOrNull(h, "DiscPrcnt", v);
    SetHeaderTax(sums);
    // The totals.
    CalcDocTotals();
}

void TDocEntryDM::DiscSumChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& h = cdsEntry;
    const std::optional<Figures> figures = FiguresOf(h, value, CanEdit());
    if (!figures)
        return;
    const auto& [dd, cd, v, n, f, r] = *figures;
    // The discount rate from the typed sum.
    const Decimal pc = Decimal::Divide(v * Hundred(), n, SessionDigits().percent);
    // The lines' tax after that discount.
    const TaxSums sums = ApplyHeaderDiscountToLineTax(Decimal::Divide(pc, Hundred(), pc.Scale() + 2));
    SetHeaderTax(sums);
    // The discount sums, or none.
    if (!v.IsZero()) {
        Set(h, "DiscPrcnt", pc);
        Set(h, "DiscSumFC", v);
        Set(h, "DiscSum", (v * r).Round(cd));
    } else {
        SetNull(h, "DiscPrcnt");
        SetNull(h, "DiscSumFC");
        Set(h, "DiscSum", {});
    }
    // The typed discount stands; the tax is in the total while
    // the switch is on.
    Set(h, "RoundingFC", {});
    Set(h, "Rounding", {});
    const Decimal t = n + f - v + Value(h, "TaxSumFC");
    SetOrNull(h, "DocTotalFC", t);
    Set(h, "DocTotal", (t * r).Round(cd));
    value = v.IsZero() ? Variant::Null() : Variant(v.ToDouble());
}

void TDocEntryDM::DocTotalChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& h = cdsEntry;
    const std::optional<Figures> figures = FiguresOf(h, value, CanEdit());
    if (!figures)
        return;
    const auto& [dd, cd, v, n, f, r] = *figures;
    // The undiscounted tax; none while the switch is off.
    Decimal x;
    if (IncludeTax(h))
        x = Value(h, "DiscPrcnt").IsZero() ? Value(h, "TaxSumFC") : SumLineTaxFC();
    if ((n + x).IsZero())
        return;
    // The discount rate that reaches the total (to four decimals of a
    // percent); fees are not discounted.
    const Decimal e = Decimal::Divide(Decimal::Divide(((n + f + x) - v) * Hundred(), n + x, 4), Hundred(), 6);
    // The lines' tax after that discount.
    const TaxSums sums = ApplyHeaderDiscountToLineTax(e);
    SetHeaderTax(sums);
    if (e.IsZero()) {
        // No discount reaches the total: the document keeps its own.
        SetNull(h, "DiscPrcnt");
        CalcDocTotals();
        value = h.FieldByName(QStringLiteral("DocTotalFC")).Value();
        return;
    }
    // The discount takes the difference, so the total stands exactly.
    const Decimal discFC = n + f + Value(h, "TaxSumFC") - v;
    Set(h, "DiscPrcnt", (e * Hundred()).Round(SessionDigits().percent));
    Set(h, "DiscSumFC", discFC);
    Set(h, "DiscSum", (discFC * r).Round(cd));
    // No rounding; the typed total stands.
    Set(h, "RoundingFC", {});
    Set(h, "Rounding", {});
    SetOrNull(h, "DocTotalFC", v);
    Set(h, "DocTotal", (v * r).Round(cd));
    BlankZeroHeaderFields();
    value = v.IsZero() ? Variant::Null() : Variant(v.ToDouble());
}

void TDocEntryDM::RoundingChanged(Variant& value, QString&, bool&)
{
    ClientDataSet& h = cdsEntry;
    if (!CanEdit() || !EntryData::HasRow(h))
        return;
    // The typed rounding stands until the next CalcDocTotals; the total
    // follows it.
    const int dd = DocDigits(h);
    const Decimal v = Typed(value).Round(dd);
    EnsureEdit(h);
    const Decimal unrounded = Value(h, "NetTotalFC") + Value(h, "FeeSumFC") + Value(h, "TaxSumFC") - Value(h, "DiscSumFC");
    SetOrNull(h, "RoundingFC", v);
    SetOrNull(h, "DocTotalFC", unrounded + v);
    const Decimal r = RateOf(h, "DocRate");
    Set(h, "Rounding", (v * r).Round(AmountDigits()));
    Set(h, "DocTotal", ((unrounded + v) * r).Round(AmountDigits()));
    value = v.IsZero() ? Variant::Null() : Variant(v.ToDouble());
}

// The advance editors serve orders only; an emptied editor empties the
// advance (and, for the rate, the rate too). Answers the typed value when
// there is one to apply.
std::optional<Decimal> TDocEntryDM::AdvanceInput(const Variant& value, bool rate)
{
    ClientDataSet& h = cdsEntry;
    if (!OrderType(GetObjType()) || !CanEdit() || !EntryData::HasRow(h))
        return std::nullopt;
    EnsureEdit(h);
    if (!Blank(value))
        return Typed(value);
    SetNull(h, "AdvanceFC");
    SetNull(h, "Advance");
    if (rate)
        SetNull(h, "AdvanRat");
    return std::nullopt;
}

void TDocEntryDM::AdvanRatChanged(Variant& value, QString&, bool&)
{
    const std::optional<Decimal> v = AdvanceInput(value, true);
    if (!v)
        return;
    ClientDataSet& h = cdsEntry;
    Set(h, "AdvanRat", *v);
    const Decimal fc = Decimal::Divide(Value(h, "DocTotalFC") * *v, Hundred(), DocDigits(h));
    SetOrNull(h, "AdvanceFC", fc);
    if (fc.IsZero())
        SetNull(h, "Advance");
    else
        Set(h, "Advance", Decimal::Divide(Value(h, "DocTotal") * *v, Hundred(), AmountDigits()));
}

void TDocEntryDM::AdvanceFCChanged(Variant& value, QString&, bool&)
{
    const std::optional<Decimal> v = AdvanceInput(value, false);
    if (!v)
        return;
    ClientDataSet& h = cdsEntry;
    const Decimal total = Value(h, "DocTotalFC");
    // A zero amount (or a document without total) gives both amounts 0 and
    // keeps the rate.
    const bool none = total.IsZero() || v->IsZero();
    const int dd = DocDigits(h);
    if (!none)
        Set(h, "AdvanRat", Decimal::Divide(*v * Hundred(), total, dd));
    Set(h, "AdvanceFC", none ? Decimal() : v->Round(dd));
    Set(h, "Advance", none ? Decimal() : (*v * RateOf(h, "DocRate")).Round(AmountDigits()));
}

void TDocEntryDM::PaidAmountChanged(const char* field, const char* localField, Variant& value, QString& errorText,
                                    bool& error)
{
    ClientDataSet& h = cdsEntry;
    if (!CanEdit() || !EntryData::HasRow(h))
        return;
    const Decimal v = Typed(value).Round(DocDigits(h));
    if (v.Sign() < 0) {
        errorText = QStringLiteral("输入的已缴付金额必须大于零。");
        error = true;
        return;
    }
    const QScopedValueRollback<bool> ready(m_ready, false);
    EnsureEdit(h);
    const Decimal local = (v * RateOf(h, "DocRate")).Round(AmountDigits());
    SetOrNull(h, field, v);
    Set(h, localField, local);
    if (Has(h, "AcctPayment")) {
        SetOrNull(h, "AcctPaymentFC", v);
        Set(h, "AcctPayment", local);
    }
    CalcDocTotals();
}

void TDocEntryDM::DocPaymentChanged(Variant& value, QString& errorText, bool& error)
{
    PaidAmountChanged("DocPaymentFC", "DocPayment", value, errorText, error);
}

void TDocEntryDM::DocGatheringChanged(Variant& value, QString& errorText, bool& error)
{
    PaidAmountChanged("DocGatheringFC", "DocGathering", value, errorText, error);
}

// ------------------------------------------------------------------ header editors

void TDocEntryDM::BindHeaderEditors()
{
    ClientDataSet& h = cdsEntry;
    using Handler = void (TDocEntryDM::*)(Variant&, QString&, bool&);
    // The rate, discount amount and rounding editors run only while FReady
    // is set (a whole-document change writes those fields itself).
    struct Binding {
        const char* field;
        Handler handler;
        bool onlyReady;
    };
    const Binding typed[] = {{"DocRate", &TDocEntryDM::DocRateChanged, true},
                             {"DocTotalFC", &TDocEntryDM::DocTotalChanged, false},
                             {"RoundingFC", &TDocEntryDM::RoundingChanged, true},
                             {"DiscPrcnt", &TDocEntryDM::DiscPrcntChanged, false},
                             {"DiscSumFC", &TDocEntryDM::DiscSumChanged, true},
                             {"AdvanRat", &TDocEntryDM::AdvanRatChanged, false},
                             {"AdvanceFC", &TDocEntryDM::AdvanceFCChanged, false},
                             {"DocPaymentFC", &TDocEntryDM::DocPaymentChanged, false},
                             {"DocGatheringFC", &TDocEntryDM::DocGatheringChanged, false}};
    for (const Binding& b : typed) {
        if (Field* f = h.FindField(QLatin1String(b.field))) {
            f->OnSetText = [this, b](Field& field, const QString& text) {
                if (!CanEdit() || (b.onlyReady && !m_ready)) {
                    field.SetAsString(text);
                    return;
                }
                RunEditorHandler(b.handler, text);
            };
        }
    }
    if (Field* f = h.FindField(QStringLiteral("DocCur"))) {
        f->OnSetText = [this](Field& field, const QString& text) {
            if (!CanEdit() || text.trimmed().isEmpty()) {
                field.SetAsString(text);
                return;
            }
            OpenCurrency(text.trimmed());
            DocCurChanged(text.trimmed());
        };
    }
    if (Field* f = h.FindField(QStringLiteral("IncludeTax"))) {
        f->OnChange = [this](Field&) {
            if (CanEdit())
                IncludeTaxChanged();
        };
    }
    if (Field* f = h.FindField(QStringLiteral("NumCa"))) {
        f->OnSetText = [this](Field& field, const QString& text) {
            if (!CanEdit() || text.trimmed().isEmpty()) {
                field.SetAsString(text);
                return;
            }
            NumberingChanged(text.trimmed().toInt());
        };
    }
}
