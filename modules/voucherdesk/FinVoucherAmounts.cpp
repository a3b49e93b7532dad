// The amounts of a voucher line in two currencies: the line recalculation,
// the handlers of a new currency, rate, quantity, price, line-currency
// amount, debit and credit, the balancing of a line against the others,
// the swap of its sides and the spread over a proportional template group.
// Every value is read as an exact decimal (partlines::Exact) and written
// rounded once, half away from zero; sums over lines stay exact until they
// are rounded.

#include "modules/voucherdesk/FinVoucherDM.h"

#include "controls/forms/QXFrame.h"
#include "documents/BillEntryForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/PartLineRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>
#include <optional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Sets a guard false for a scope and true again at its end (also when the
// scope ends with a failure).
struct ClearedUntilEnd {
    explicit ClearedUntilEnd(bool& flag) : m_flag(flag) { flag = false; }
    // True is written whatever the flag held before. An inner guard on the same flag would
    // therefore end the outer one early, so these must not be nested.
    ~ClearedUntilEnd() { m_flag = true; }
    // A copy would set the flag true at its own end, while the first guard is still needed.
    ClearedUntilEnd(const ClearedUntilEnd&) = delete;
    ClearedUntilEnd& operator=(const ClearedUntilEnd&) = delete;
    bool& m_flag;
};

// A typed value as an exact decimal; nullopt for an empty value or a text
// that is no number.
std::optional<Decimal> TypedNumber(const Variant& value)
{
    if (value.IsEmpty())
        return std::nullopt;
    // Text is trimmed before it is parsed, so blanks count as no value, while other types go
    // straight to the exact reading.
    if (value.Type() == platform::VariantType::String) {
        const QString text = value.ToString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return Decimal::FromString(text);
    }
    return partlines::Exact(value);
}

Decimal Rate(double rate)
{
    return Decimal::FromDouble(rate);
}

} // namespace

// Decimals of the base amounts ItDebit and ItCredit. Amounts in the line's currency use LineDigits
// instead.
int TFinVoucherDM::AmountDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

// Read from the current line, so the result changes with the cursor. BalanceLine therefore takes
// it before it walks over the other lines.
int TFinVoucherDM::LineDigits() const
{
    return cdsItem.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
}

int TFinVoucherDM::QtyDigits()
{
    return QXDllExport::SysDecimal.Quantities;
}

// Reads a field of the current line. The callers treat zero as "not filled" and do not tell it
// apart from an empty field.
Decimal TFinVoucherDM::Get(const char* field) const
{
    return partlines::Exact(cdsItem.FindField(QLatin1String(field)));
}

void TFinVoucherDM::Put(const char* field, const Decimal& value)
{
    partlines::Store(cdsItem.FieldByName(QLatin1String(field)), value);
}

void TFinVoucherDM::PutOrNull(const char* field, const Decimal& value)
{
    partlines::StoreOrNull(cdsItem.FieldByName(QLatin1String(field)), value);
}

// Only a line in browse state is switched to editing. One that is already being edited or inserted
// keeps its state and its pending values.
void TFinVoucherDM::EnsureLineEdit()
{
    if (cdsItem.State() == platform::dsBrowse)
        cdsItem.Edit();
}

// Sets the price from the line-currency amount and the quantity, without a sign: an amount of -100
// with quantity 4 gives 25. Without a quantity the old price stays.
void TFinVoucherDM::PriceFromTotal()
{
    const Decimal qty = Get("Qty");
    if (qty.IsZero())
        return;
    Decimal price = partlines::SafeQuotient(Get("ItTotalFC"), qty, 6);
    if (price.Sign() < 0)
        price = -price;
    PutOrNull("Price", price);
}

// Adapts quantity or price to an amount that is already settled. The quantity is kept if there is
// one and the price follows; otherwise the quantity comes from the price, so 100 at a price of 8
// gives 12.5.
void TFinVoucherDM::FollowQtyOrPrice()
{
    const Decimal total = Get("ItTotalFC");
    if (total.IsZero())
        return;
    if (!Get("Qty").IsZero()) {
        PriceFromTotal();
        return;
    }
    const Decimal price = Get("Price");
    if (!price.IsZero())
        PutOrNull("Qty", partlines::SafeQuotient(total, price, QtyDigits()));
}

// Brings all amounts of the current line into agreement and is the last word after nearly every
// entry. A filled ItTotalFC wins over the base amount, so callers that set a new base amount must
// empty ItTotalFC first. The line is left in editing; posting is up to the caller.
void TFinVoucherDM::RecalcLineAmounts()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EnsureLineEdit();
    const Decimal rate = Get("ExchRate");
    const int digits = LineDigits();
    const int amountDigits = AmountDigits();
    const Decimal debit = Get("ItDebit");
    const Decimal credit = Get("ItCredit");
    Decimal total = Get("ItTotalFC");
    // 1. Base amount and line-currency amount.
    if (!rate.IsZero()) {
        if (!debit.IsZero() || !credit.IsZero()) {
            // The debit side is taken first. At rate 7 a total of 100 writes 700 to the side;
            // without a total, a side of 700 gives a total of 100.
            const char* side = !debit.IsZero() ? "ItDebit" : "ItCredit";
            if (!total.IsZero())
                Put(side, (total * rate).Round(amountDigits));
            else
                Put("ItTotalFC", Decimal::Divide(!debit.IsZero() ? debit : credit, rate, digits));
        } else if (!total.IsZero()) {
            // With only a line-currency amount known, the account's own direction picks the side.
            // Anything other than D goes to credit.
            const bool debitSide = cdsItem.FieldByName(QStringLiteral("AcctDC")).AsString() == QLatin1String("D");
            Put(debitSide ? "ItDebit" : "ItCredit", (total * rate).Round(amountDigits));
        }
    }
    // Read again because the step above may just have written it, and the sign and side steps
    // depend on it.
    total = Get("ItTotalFC");
    // 2. The quantity takes the sign of the line-currency amount.
    const Decimal qty = Get("Qty");
    // A zero quantity becomes null. With a total of -50 a quantity of 5 turns into -5; a total of
    // zero leaves the sign alone.
    if (qty.IsZero())
        cdsItem.FieldByName(QStringLiteral("Qty")).Clear();
    else if ((qty.Sign() < 0 && total.Sign() > 0) || (qty.Sign() > 0 && total.Sign() < 0))
        Put("Qty", -qty);
    // 3. The price is never negative.
    const Decimal price = Get("Price");
    if (price.IsZero())
        cdsItem.FieldByName(QStringLiteral("Price")).Clear();
    else if (price.Sign() < 0)
        Put("Price", -price);
    // 4. The line-currency amount onto its side.
    const bool hasDebit = !Get("ItDebit").IsZero();
    if (total.IsZero()) {
        for (const char* f : {"ItTotalFC", "ItDebitFC", "ItCreditFC"})
            cdsItem.FieldByName(QLatin1String(f)).Clear();
    } else {
        // Only the side in use is written. A leftover on the other side is removed by step 6, once
        // its base amount is zero.
        Put(hasDebit ? "ItDebitFC" : "ItCreditFC", total);
        cdsItem.FieldByName(QStringLiteral("ItDC")).SetAsString(hasDebit ? QStringLiteral("D") : QStringLiteral("C"));
    }
    // 5. Without a line-currency amount the base amount is shown as one.
    if (Get("ItTotalFC").IsZero() && Get("ItDebitFC").IsZero() && Get("ItCreditFC").IsZero()) {
        // This is reached, for example, when the rate is zero: a debit of 50 then also becomes
        // ItDebitFC and ItTotalFC 50.
        const Decimal d = Get("ItDebit");
        const Decimal c = Get("ItCredit");
        if (!d.IsZero()) {
            cdsItem.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("D"));
            Put("ItDebitFC", d);
            Put("ItTotalFC", d);
        } else if (!c.IsZero()) {
            cdsItem.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("C"));
            Put("ItCreditFC", c);
            Put("ItTotalFC", c);
        }
    }
    // 6. An empty side is null in both currencies.
    if (Get("ItDebit").IsZero()) {
        cdsItem.FieldByName(QStringLiteral("ItDebit")).Clear();
        cdsItem.FieldByName(QStringLiteral("ItDebitFC")).Clear();
    }
    if (Get("ItCredit").IsZero()) {
        cdsItem.FieldByName(QStringLiteral("ItCredit")).Clear();
        cdsItem.FieldByName(QStringLiteral("ItCreditFC")).Clear();
    }
}

// Moves the current line to another currency while keeping its base value. Price and line-currency
// amount are converted through the old and the new rate, then the line is recalculated.
void TFinVoucherDM::ChangeLineCurrency(const QString& currCode)
{
    if (!CanEditLines())
        return;
    const double fixRate = currCode == QXDllExport::SysValues.SysCur ? QXDllExport::SysValues.CurRates
                                                                      : QXDllExport::GetCurrencyFixRate(currCode);
    // An unknown currency: the shell has warned, the line stays.
    if (fixRate < 0)
        return;
    const Decimal newRate = Rate(fixRate);
    // Digits and format come from the current record of cdsPublic, not from currCode, so that
    // record must describe the new currency.
    const int newDigits = cdsPublic.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
    EnsureLineEdit();
    // The old rate has to be read before ExchRate is overwritten. An amount of 100 at rate 7
    // becomes 200 at rate 3.5, so the base value stays 700.
    const Decimal oldRate = Get("ExchRate");
    PutOrNull("Price", partlines::SafeQuotient(oldRate * Get("Price"), newRate, 6));
    PutOrNull("ItTotalFC", partlines::SafeQuotient(oldRate * Get("ItTotalFC"), newRate, newDigits));
    Put("ExchRate", newRate);
    cdsItem.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(newDigits);
    cdsItem.FieldByName(QStringLiteral("FormatStr")).SetValue(cdsPublic.FieldByName(QStringLiteral("FormatStr")).Value());
    cdsItem.FieldByName(QStringLiteral("ItCur")).SetAsString(currCode);
    RecalcLineAmounts();
}

// Keeps the line-currency amount and lets the base amount follow: 100 at a new rate of 8 gives
// 800. An empty or unreadable rate counts as 1, but a typed zero is stored as zero.
void TFinVoucherDM::ChangeLineRate(const Variant& value)
{
    if (!CanEditLines())
        return;
    EnsureLineEdit();
    const std::optional<Decimal> rate = TypedNumber(value);
    Put("ExchRate", rate ? *rate : Decimal::FromInteger(1));
    RecalcLineAmounts();
}

void TFinVoucherDM::QtyEntered(const Variant& value)
{
    FactorEntered(true, value);
}

void TFinVoucherDM::PriceEntered(const Variant& value)
{
    FactorEntered(false, value);
}

void TFinVoucherDM::FactorEntered(bool qty, const Variant& value)
{
    // The quantity and the price are the two factors of the line-currency
    // amount: with an amount the other factor follows (a price to 6
    // decimals, a quantity to QUANTITIES), else with the other factor the
    // amount does.
    const ClearedUntilEnd guard(FieldGuard);
    EnsureLineEdit();
    const Decimal typed = TypedNumber(value).value_or(Decimal());
    // An empty, unreadable or zero entry is stored, and the method then leaves without
    // recalculating, so the amounts stay as they were.
    PutOrNull(qty ? "Qty" : "Price", typed);
    const Decimal total = Get("ItTotalFC");
    const Decimal other = Get(qty ? "Price" : "Qty");
    // With a total of 100 a typed quantity of 4 gives price 25; without a total, quantity 4 at
    // price 5 gives 20. Signs are settled by the recalculation: total -100 and quantity 4 first
    // give price -25, then quantity -4 and price 25.
    if (!total.IsZero() && !typed.IsZero())
        Put(qty ? "Price" : "Qty", partlines::SafeQuotient(total, typed, qty ? 6 : QtyDigits()));
    else if (!other.IsZero() && !typed.IsZero())
        Put("ItTotalFC", (typed * other).Round(LineDigits()));
    else
        return;
    RecalcLineAmounts();
    // The spread needs the final base amount, so it comes after the recalculation. It returns at
    // once unless VDocType is 01.
    SpreadProportionGroup(cdsItem.RecNo());
}

// Takes a new amount in the line's currency; the base amount and one of quantity or price follow
// from it.
void TFinVoucherDM::ForeignAmountEntered(const Variant& value)
{
    const ClearedUntilEnd guard(FieldGuard);
    EnsureLineEdit();
    const Decimal amount = TypedNumber(value).value_or(Decimal());
    // Clearing the amount on a line in the system currency goes on to the recalculation, which
    // fills it again from the base amount: a debit of 50 at rate 1 brings back 50.
    if (amount.IsZero()) {
        for (const char* f : {"ItTotalFC", "ItCreditFC", "ItDebitFC"})
            cdsItem.FieldByName(QLatin1String(f)).Clear();
        // A foreign-currency line keeps its base amount.
        if (cdsItem.FieldByName(QStringLiteral("ItCur")).AsString() != QXDllExport::SysValues.SysCur)
            return;
    } else {
        Put("ItTotalFC", amount);
        // The quantity has priority, as in FollowQtyOrPrice: the price gives way first, and the
        // quantity is computed only when there is none.
        if (!Get("Qty").IsZero()) {
            PriceFromTotal();
        } else if (!Get("Price").IsZero()) {
            PutOrNull("Qty", partlines::SafeQuotient(amount, Get("Price"), QtyDigits()));
        }
    }
    RecalcLineAmounts();
    SpreadProportionGroup(cdsItem.RecNo());
}

void TFinVoucherDM::DebitEntered(const Variant& value)
{
    AmountEntered(true, value);
}

void TFinVoucherDM::CreditEntered(const Variant& value)
{
    AmountEntered(false, value);
}

// Shared path for a typed debit or credit: check the deficit, store the side, derive the
// line-currency amount, then quantity or price, then the proportional group. A refused amount
// leaves before the line is touched.
void TFinVoucherDM::AmountEntered(bool debit, const Variant& value)
{
    // The destructor runs on every way out, also on a failure, so the line events come back and a
    // request to suppress the Enter key lasts for one entry only.
    struct EndOfEntry {
        TFinVoucherDM& dm;
        bool saved;
        ~EndOfEntry()
        {
            dm.LineEventGuard = saved;
            dm.SuppressEnterKey = false;
        }
    } end{*this, LineEventGuard};
    LineEventGuard = false;

    const std::optional<Decimal> typed = TypedNumber(value);
    const Decimal amount = typed.value_or(Decimal());
    const Decimal rate = Get("ExchRate");
    Decimal net;
    if (!rate.IsZero()) {
        // The net is debit minus credit in the line's currency. At rate 7 a typed debit of 700
        // counts as 100 and a typed credit of 700 as -100, each set against the other side. With a
        // zero rate the net stays zero and no deficit check is made.
        const Decimal inLine = Decimal::Divide(amount, rate, LineDigits());
        net = debit ? inLine - Get("ItCreditFC") : Get("ItDebitFC") - inLine;
    }
    const bool goOn = net.IsZero() || CheckDeficit(net);
    (debit ? ItDebitChanged : ItCreditChanged) = !goOn;
    // The form is told in both cases, so an accepted amount also resets the flag left by an
    // earlier refusal.
    if (m_form)
        m_form->Notify(debit ? QStringLiteral("ItDebitChanged") : QStringLiteral("ItCreditChanged"), Variant(!goOn));
    if (!goOn)
        return;
    // A line never gets both sides: with the other side filled the typed
    // amount is dropped.
    const char* side = debit ? "ItDebit" : "ItCredit";
    const bool otherFilled = !Get(debit ? "ItCredit" : "ItDebit").IsZero();
    EnsureLineEdit();
    if (!typed || otherFilled)
        cdsItem.FieldByName(QLatin1String(side)).Clear();
    else
        Put(side, amount);
    // Without this the old total would overwrite the new entry: with 100 at rate 7 still stored, a
    // typed 1400 would be recalculated to 700.
    Put("ItTotalFC", Decimal());
    RecalcLineAmounts();
    // Needs the total that the recalculation has just derived; with a zero total it would do
    // nothing.
    FollowQtyOrPrice();
    SpreadProportionGroup(cdsItem.RecNo());
    // Only a debit entry moves on by itself, and not while the data set is scrolling or posting.
    // The suppress flag is still valid here because EndOfEntry resets it later.
    if (debit && !Scrolling && !PostingEdits && !SuppressEnterKey)
        QXFrame::PressEnterKey();
}

// Sets the current line to the difference of all other lines. An interactive call also holds the
// controls, asks CheckDeficit and posts; a call without it leaves the line in editing for the
// caller.
void TFinVoucherDM::BalanceLine(const QString& side, bool interactive)
{
    if (!cdsEntry.Active() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    // Type 01 is excluded here and in SwapLineSides, and it is the only type SpreadProportionGroup
    // works on.
    if (cdsEntry.FieldByName(QStringLiteral("VDocType")).AsString() == QLatin1String("01"))
        return;
    // Only an automatic balancing may fill a line that has no account yet.
    if (cdsItem.FieldByName(QStringLiteral("ItAcctID")).AsInteger() == 0 && !AutoBalancing)
        return;
    ItDebitChanged = false;
    ItCreditChanged = false;
    if (m_form) {
        m_form->Notify(QStringLiteral("ItDebitChanged"), Variant(false));
        m_form->Notify(QStringLiteral("ItCreditChanged"), Variant(false));
    }
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    const int current = cdsItem.RecNo();
    const int n = m_lineCount;
    // Releases the held controls on each return below, including the one after a refused deficit.
    struct Controls {
        TFinVoucherDM& dm;
        bool on;
        ~Controls()
        {
            if (on)
                dm.BeginEndItemUpdate(false);
        }
    } controls{*this, interactive};
    if (interactive)
        BeginEndItemUpdate(true);

    // Rate and digits belong to the line being balanced, so they are read before the cursor leaves
    // it.
    const Decimal rate = Get("ExchRate");
    const int digits = LineDigits();
    // Pending input is posted first, because the loop moves the cursor to other records.
    if (cdsItem.State() != platform::dsBrowse)
        cdsItem.Post();
    Decimal d;
    Decimal c;
    // The walk stops at the counted lines, so rows after them add nothing. The current line is
    // skipped because its amount is what is being computed.
    for (int row = 1; row <= n && row <= cdsItem.RecordCount(); ++row) {
        if (row == current)
            continue;
        cdsItem.SetRecNo(row);
        d += Get("ItDebit");
        c += Get("ItCredit");
    }
    cdsItem.SetRecNo(current);
    Decimal dfc;
    Decimal cfc;
    if (!rate.IsZero()) {
        dfc = Decimal::Divide(d, rate, digits);
        cfc = Decimal::Divide(c, rate, digits);
    }
    // A refusal returns before the line is changed. With a zero rate both sums stay zero here and
    // the question is not asked.
    if (interactive && !(dfc - cfc).IsZero() && !CheckDeficit(dfc - cfc))
        return;
    if (d.IsZero() && c.IsZero())
        return;
    EnsureLineEdit();
    // The old line-currency amounts must go, or the recalculation would derive the base amount
    // from them and undo the balance.
    for (const char* f : {"ItTotalFC", "ItDebitFC", "ItCreditFC"})
        cdsItem.FieldByName(QLatin1String(f)).Clear();
    const int amountDigits = AmountDigits();
    // Clears the opposite side before writing, so the line never holds both.
    const auto write = [&](bool debitSide, const Decimal& amount) {
        cdsItem.FieldByName(debitSide ? QStringLiteral("ItCredit") : QStringLiteral("ItDebit")).Clear();
        Put(debitSide ? "ItDebit" : "ItCredit", amount.Round(amountDigits));
    };
    // With 300 debit and 100 credit on the other lines, "C" writes a credit of 200, "D" a debit of
    // -200, and no side picks the credit of 200. If either sum is negative the free choice turns
    // round and keeps a negative amount: debit -300 against credit 0 gives a credit of -300.
    if (side == QLatin1String("D"))
        write(true, c - d);
    else if (side == QLatin1String("C"))
        write(false, d - c);
    else if (d.Sign() >= 0 && c.Sign() >= 0)
        d > c ? write(false, d - c) : write(true, c - d);
    else
        d >= c ? write(true, c - d) : write(false, d - c);

    if (!Get("Qty").IsZero() || !Get("Price").IsZero()) {
        Decimal lineRate = Get("ExchRate");
        // The division below needs a positive rate, so a missing or negative one is replaced by 1
        // and stored.
        if (lineRate.Sign() <= 0) {
            lineRate = Decimal::FromInteger(1);
            Put("ExchRate", lineRate);
        }
        const Decimal debitAmount = Get("ItDebit");
        const bool debitSide = !debitAmount.IsZero();
        const Decimal total = Decimal::Divide(debitSide ? debitAmount : Get("ItCredit"), lineRate, digits);
        // The total has to be stored before FollowQtyOrPrice, which reads it back and returns when
        // it is zero.
        Put("ItTotalFC", total);
        Put(debitSide ? "ItDebitFC" : "ItCreditFC", total);
        FollowQtyOrPrice();
    }
    RecalcLineAmounts();
    if (interactive) {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Post();
        // A cursor that stood outside the counted lines goes to the first line, and the grid's
        // editing state is then updated to match.
        if (current >= 1 && current <= n) {
            cdsItem.SetRecNo(current);
        } else {
            cdsItem.First();
            UpdateGridEditing();
        }
    }
}

// Exchanges debit and credit of the current line in both currencies. SwappingAmounts is true for
// the whole exchange, including the posts.
void TFinVoucherDM::SwapLineSides()
{
    if (!cdsEntry.Active() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    if (cdsEntry.FieldByName(QStringLiteral("VDocType")).AsString() == QLatin1String("01"))
        return;
    if (cdsItem.FieldByName(QStringLiteral("ItAcctID")).AsInteger() == 0)
        return;
    const QScopedValueRollback<bool> swapping(SwappingAmounts, true);
    if (cdsItem.State() != platform::dsBrowse)
        cdsItem.Post();
    cdsItem.Edit();
    // All four values are read before the first is written, since each write replaces a value that
    // the other side still needs.
    const Decimal debit = Get("ItDebit");
    const Decimal debitFC = Get("ItDebitFC");
    const Decimal credit = Get("ItCredit");
    const Decimal creditFC = Get("ItCreditFC");
    PutOrNull("ItDebit", credit);
    PutOrNull("ItDebitFC", creditFC);
    PutOrNull("ItCredit", debit);
    PutOrNull("ItCreditFC", debitFC);
    cdsItem.Post();
}

// Takes the amount of the given line as the measure and sets every line with the same ItGroupIndex
// in proportion to its percentage. The entry methods call it last, with the line just changed.
void TFinVoucherDM::SpreadProportionGroup(int lineNumber)
{
    if (!cdsEntry.Active() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    if (cdsEntry.FieldByName(QStringLiteral("VDocType")).AsString() != QLatin1String("01"))
        return;
    if (Get("ItDebit").IsZero() && Get("ItCredit").IsZero())
        return;
    // The cursor visits many lines below, and those moves must not count as the user changing
    // lines.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    const int current = cdsItem.RecNo();
    const int n = m_lineCount;
    BeginEndItemUpdate(true);
    // Posts what is pending, puts the cursor back and releases the controls on every exit. The
    // catch is needed because an exception leaving a destructor would end the program.
    struct Resume {
        TFinVoucherDM& dm;
        int current;
        int n;
        ~Resume()
        {
            try {
                if (dm.cdsItem.State() != platform::dsBrowse)
                    dm.cdsItem.Post();
                if (current >= 1 && current <= n)
                    dm.cdsItem.SetRecNo(current);
                else
                    dm.cdsItem.First();
            } catch (const std::exception&) {
                // The spread's own failure is the one to report.
            }
            dm.BeginEndItemUpdate(false);
        }
    } resume{*this, current, n};
    if (cdsItem.State() != platform::dsBrowse)
        cdsItem.Post();
    cdsItem.SetRecNo(lineNumber);
    const int group = cdsItem.FieldByName(QStringLiteral("ItGroupIndex")).AsInteger();
    // Amount and share are read from the measuring line before the loop, which rewrites that line
    // as well.
    const Decimal amount = !Get("ItDebit").IsZero() ? Get("ItDebit") : Get("ItCredit");
    const Decimal share = !Get("ItDebitPrcnt").IsZero() ? Get("ItDebitPrcnt") : Get("ItCreditPrcnt");
    if (amount.IsZero() || share.IsZero())
        return;
    const int amountDigits = AmountDigits();
    for (int row = 1; row <= n && row <= cdsItem.RecordCount(); ++row) {
        cdsItem.SetRecNo(row);
        if (cdsItem.FieldByName(QStringLiteral("ItGroupIndex")).AsInteger() != group)
            continue;
        cdsItem.Edit();
        const Decimal debitShare = Get("ItDebitPrcnt");
        if (!debitShare.IsZero())
            Put("ItDebit", Decimal::Divide(debitShare * amount, share, amountDigits));
        else
            Put("ItCredit", Decimal::Divide(Get("ItCreditPrcnt") * amount, share, amountDigits));
        // Emptied so that the recalculation derives it from the new base amount instead of
        // restoring the old one.
        Put("ItTotalFC", Decimal());
        RecalcLineAmounts();
        cdsItem.Post();
    }
}
