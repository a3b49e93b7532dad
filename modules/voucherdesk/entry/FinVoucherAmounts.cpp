// The amounts of a voucher line in two currencies: the voucher's side of
// the shared line rules (VoucherLineRules): the deficit warning before a
// typed debit or credit, the proportional spread after an amount, the
// Enter key after a debit, the side swap and the balance command.

#include "modules/voucherdesk/entry/FinVoucherDM.h"

#include "controls/forms/QXFrame.h"
#include "documents/entry/BillEntryForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>
#include <optional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using ClearedUntilEnd = VoucherLineRules::ClearedUntilEnd;

// A voucher line: prices to 6 decimals, the base amount shown as the
// line-currency amount when there is none, quantity x price rounded, the
// voucher date as a bank line's settlement date.
VoucherLineRules Rules(TFinVoucherDM& dm)
{
    // Each call builds a new rules object with default options, so nothing can be kept in it from
    // one wrapper call to the next.
    return VoucherLineRules(dm, VoucherLineRules::Options{});
}

} // namespace

int TFinVoucherDM::AmountDigits()
{
    return VoucherLineRules::AmountDigits();
}

int TFinVoucherDM::LineDigits() const
{
    return cdsItem.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
}

int TFinVoucherDM::QtyDigits()
{
    return VoucherLineRules::QtyDigits();
}

// Reads the current row of cdsItem, so the same call gives another line's value once RecNo moves;
// the row loop in SpreadProportionGroup relies on this.
Decimal TFinVoucherDM::Get(const char* field) const
{
    return PartLineRules::Exact(cdsItem.FindField(QLatin1String(field)));
}

void TFinVoucherDM::Put(const char* field, const Decimal& value)
{
    Rules(*this).Put(field, value);
}

void TFinVoucherDM::PutOrNull(const char* field, const Decimal& value)
{
    Rules(*this).PutOrNull(field, value);
}

void TFinVoucherDM::EnsureLineEdit()
{
    Rules(*this).EnsureLineEdit();
}

void TFinVoucherDM::PriceFromTotal()
{
    Rules(*this).PriceFromTotal();
}

void TFinVoucherDM::FollowQtyOrPrice()
{
    Rules(*this).FollowQtyOrPrice();
}

void TFinVoucherDM::RecalcLineAmounts()
{
    Rules(*this).Recalc();
}

void TFinVoucherDM::ChangeLineCurrency(const QString& currCode)
{
    if (CanEditLines())
        Rules(*this).ChangeCurrency(currCode);
}

void TFinVoucherDM::ChangeLineRate(const Variant& value)
{
    if (CanEditLines())
        Rules(*this).ChangeRate(value);
}

void TFinVoucherDM::QtyEntered(const Variant& value)
{
    FactorEntered(true, value);
}

void TFinVoucherDM::PriceEntered(const Variant& value)
{
    FactorEntered(false, value);
}

// Quantity and price share this path, with qty telling which one was typed. The group is spread
// only when EnterFactor returns true.
void TFinVoucherDM::FactorEntered(bool qty, const Variant& value)
{
    const ClearedUntilEnd guard(FieldGuard);
    if (Rules(*this).EnterFactor(qty, value))
        SpreadProportionGroup(cdsItem.RecNo());
}

void TFinVoucherDM::ForeignAmountEntered(const Variant& value)
{
    const ClearedUntilEnd guard(FieldGuard);
    if (Rules(*this).EnterLineAmount(value))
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

// The order is fixed: the net amount is checked for a deficit first, and only then is the typed
// amount written and spread. A refused check leaves the line's amounts unwritten.
void TFinVoucherDM::AmountEntered(bool debit, const Variant& value)
{
    // The destructor serves the early return, the normal end and exceptions alike. The old
    // LineEventGuard is captured here, before it is set false below, and SuppressEnterKey is
    // cleared so that it holds for one entry only.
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

    const std::optional<Decimal> typed = VoucherLineRules::TypedNumber(value);
    // An input that gives no number counts as zero for the check, but EnterAmount receives the
    // optional itself and can still tell no number from a typed zero.
    const Decimal amount = typed.value_or(Decimal());
    const Decimal rate = Get("ExchRate");
    Decimal net;
    // Without a rate nothing can be converted: net stays zero and the entry goes on without a
    // deficit check.
    if (!rate.IsZero()) {
        const Decimal inLine = Decimal::Divide(amount, rate, LineDigits());
        // Debits count as positive. At rate 7 with two digits, a typed debit of 700 is 100.00 in
        // the line currency; with ItCreditFC 30 the net is 70. A typed credit of 700 against
        // ItDebitFC 0 gives -100.
        net = debit ? inLine - Get("ItCreditFC") : Get("ItDebitFC") - inLine;
    }
    // The two flags record a stopped entry and not a changed amount: true means CheckDeficit
    // returned false. A net of zero does not ask.
    const bool goOn = net.IsZero() || CheckDeficit(net);
    (debit ? ItDebitChanged : ItCreditChanged) = !goOn;
    if (m_form)
        m_form->Notify(debit ? QStringLiteral("ItDebitChanged") : QStringLiteral("ItCreditChanged"), Variant(!goOn));
    if (!goOn)
        return;
    Rules(*this).EnterAmount(debit, typed);
    SpreadProportionGroup(cdsItem.RecNo());
    // SuppressEnterKey must be read here, before the end of the method clears it. A credit does
    // not press the key.
    if (debit && !Scrolling && !PostingEdits && !SuppressEnterKey)
        QXFrame::PressEnterKey();
}

// Vouchers of VDocType "01" are refused here and are the only ones SpreadProportionGroup accepts,
// so a line is either balanced or spread, depending on the voucher.
void TFinVoucherDM::BalanceLine(const QString& side, bool interactive)
{
    if (!cdsEntry.Active() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    if (cdsEntry.FieldByName(QStringLiteral("VDocType")).AsString() == QLatin1String("01"))
        return;
    if (cdsItem.FieldByName(QStringLiteral("ItAcctID")).AsInteger() == 0 && !AutoBalancing)
        return;
    // A refusal left over from an earlier typed amount is withdrawn on both sides, and the form is
    // told, before the balance is worked out.
    ItDebitChanged = false;
    ItCreditChanged = false;
    if (m_form) {
        m_form->Notify(QStringLiteral("ItDebitChanged"), Variant(false));
        m_form->Notify(QStringLiteral("ItCreditChanged"), Variant(false));
    }
    // Rate and digits are read once, before Balance starts, so the callback uses this line's
    // values even if the current row changes meanwhile.
    const Decimal rate = Get("ExchRate");
    const int digits = LineDigits();
    // Asked interactively: the deficit warning on the other lines' net
    // amount in the line currency.
    Rules(*this).Balance(side, interactive, [&](const Decimal& d, const Decimal& c) {
        if (!interactive || rate.IsZero())
            return true;
        // Each side is rounded before the subtraction. With rounding to nearest, 100 and 50 at
        // rate 3 and two digits give 33.33 - 16.67 = 16.66, where dividing the difference would
        // give 16.67.
        const Decimal net = Decimal::Divide(d, rate, digits) - Decimal::Divide(c, rate, digits);
        return net.IsZero() || CheckDeficit(net);
    });
}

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
    // All four amounts are read before the first is written; otherwise the credit side would get
    // back its own value. A line with debit 500 and no credit ends with credit 500 and an empty
    // debit.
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

// Takes the amount and share of line lineNumber (counted from 1) and gives every line with the
// same ItGroupIndex its proportional amount. Nothing happens when that line has no amount or no
// share.
void TFinVoucherDM::SpreadProportionGroup(int lineNumber)
{
    if (!cdsEntry.Active() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    if (cdsEntry.FieldByName(QStringLiteral("VDocType")).AsString() != QLatin1String("01"))
        return;
    if (Get("ItDebit").IsZero() && Get("ItCredit").IsZero())
        return;
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    // The row to return to is noted before the cursor moves; it may differ from lineNumber, which
    // only names the source of the amount.
    const int current = cdsItem.RecNo();
    const int n = m_lineCount;
    BeginEndItemUpdate(true);
    struct Resume {
        TFinVoucherDM& dm;
        int current;
        int n;
        ~Resume()
        {
            // Destructors are noexcept by default, so an exception leaving this one would end the
            // program. The cursor is put back before the item update is closed, and a row outside
            // 1 to n falls back to the first.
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
    const Decimal amount = !Get("ItDebit").IsZero() ? Get("ItDebit") : Get("ItCredit");
    const Decimal share = !Get("ItDebitPrcnt").IsZero() ? Get("ItDebitPrcnt") : Get("ItCreditPrcnt");
    // The share is the divisor in the loop below, so zero must be turned away here.
    if (amount.IsZero() || share.IsZero())
        return;
    const int amountDigits = AmountDigits();
    for (int row = 1; row <= n && row <= cdsItem.RecordCount(); ++row) {
        cdsItem.SetRecNo(row);
        if (cdsItem.FieldByName(QStringLiteral("ItGroupIndex")).AsInteger() != group)
            continue;
        cdsItem.Edit();
        // Multiplying before dividing leaves a single rounding. If the source line has 600 at
        // share 40, a line with share 60 gets 60 * 600 / 40 = 900. The source line passes through
        // the loop too and comes out at its own amount.
        const Decimal debitShare = Get("ItDebitPrcnt");
        if (!debitShare.IsZero())
            Put("ItDebit", Decimal::Divide(debitShare * amount, share, amountDigits));
        else
            Put("ItCredit", Decimal::Divide(Get("ItCreditPrcnt") * amount, share, amountDigits));
        // Emptied before the recalculation, which would otherwise find the line-currency total of
        // the former amount.
        Put("ItTotalFC", Decimal());
        RecalcLineAmounts();
        cdsItem.Post();
    }
}
