/*
 * Holds the data rules of a document that moves money between a bank account and a counter
 * account, with a CashMoveSide telling deposit from withdrawal. A picked or typed account is
 * written to the header, and a currency it is bound to then becomes the document currency. Three
 * linked fields carry the amount: DocTotalFC in document currency, DocRate, and DocTotal in local
 * currency, with each setter recomputing one from the others. Currency and account look-ups share
 * cdsPublic, so a row found there must be used up before the next look-up.
 */
#include "modules/deposits/FinCashMoveDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/deposits/DepositAccounts.h"
#include "modules/deposits/DepositFinders.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using EntryData::HasRow;

// The finder is a lambda that creates its form when called, so setting up a side opens no window.
const CashMoveSide& CashMoveSide::Deposit()
{
    static const CashMoveSide side{2207, "QX_FINDocCashDeposit", QStringLiteral("银行存款"),
                                   QStringLiteral("需要选择支出帐户！"),
                                   [](QWidget* parent) -> TDocFindForm* {
                                       return TQXCustomForm::Create<TFinDepositsFindForm>(parent);
                                   }};
    return side;
}

const CashMoveSide& CashMoveSide::Withdrawal()
{
    static const CashMoveSide side{2208, "QX_FINDocCashWithdrawal", QStringLiteral("银行取款"),
                                   QStringLiteral("需要选择收款帐户！"),
                                   [](QWidget* parent) -> TDocFindForm* {
                                       return TQXCustomForm::Create<TFinDrawmoneyFindForm>(parent);
                                   }};
    return side;
}

TFinCashMoveDM::TFinCashMoveDM(QObject* owner, const CashMoveSide& side)
    : TBaseEntryDM(owner, side.objType), m_side(side)
{
    // Entry and navigation use the same provider, so browsing steps through the kind of document
    // being edited.
    cdsEntry.SetProviderName(QLatin1String(side.provider));
    cdsNavigation.SetProviderName(QLatin1String(side.provider));
    FindFormClass = side.finder;
    UseServerHooks = true;
}

// The base class fills its defaults first, so the values set below win where both touch a field.
void TFinCashMoveDM::EntryAfterInsert()
{
    TBaseEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(m_side.memo);
    e.FieldByName(QStringLiteral("CreateJournal")).SetAsBoolean(true);
    const QString local = QXDllExport::SysValues.SysCur;
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(local);
    const double rate = QXDllExport::SysValues.CurRates;
    DocArithmetic::Set(e, "DocRate", rate > 0 ? Decimal::FromDouble(rate) : Decimal::FromInteger(1));
    e.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(QXDllExport::SysValues.CurDigit);
    e.FieldByName(QStringLiteral("FormatStr")).SetAsString(QXDllExport::SysValues.CurFormat);
    // The system defaults above stand when the local currency is empty or has no row; otherwise
    // the currency's own format replaces them.
    if (!local.isEmpty()) {
        OpenCurrency(local);
        if (HasRow(cdsPublic)) {
            DepositAccounts::CopyCurrencyFormat(e, cdsPublic);
        }
    }
    DocArithmetic::Set(e, "DocTotal", Decimal());
    DocArithmetic::Set(e, "DocTotalFC", Decimal());
    m_docCur = local;
}

void TFinCashMoveDM::DocumentLoaded()
{
    TBaseEntryDM::DocumentLoaded();
    // Taken again from the loaded document, so that a currency remembered from the previous one is
    // not carried over.
    m_docCur = HasRow(cdsEntry) ? EntryData::TextOf(cdsEntry, "DocCur") : QString();
}

// Every refusal comes before the first write to the header, so false means the document's
// currency, rate and amounts are unchanged. It is refused when editing is not allowed, the rate is
// not above 0, or the currency has no row.
bool TFinCashMoveDM::SetDocCurrency(const QString& currCode)
{
    if (currCode.isEmpty() || !CanEdit())
        return false;
    ClientDataSet& e = cdsEntry;
    const Decimal rate = DepositAccounts::CurrencyRate(currCode);
    if (!(rate > Decimal()))
        return false;
    OpenCurrency(currCode);
    if (!HasRow(cdsPublic))
        return false;
    EntryData::EnsureEdit(e);
    // Updated before the DocCur field, so code that reacts to the field's change already finds the
    // new currency here.
    m_docCur = currCode;
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(currCode);
    DocArithmetic::Set(e, "DocRate", rate);
    DepositAccounts::CopyCurrencyFormat(e, cdsPublic);
    // The local total is kept and the foreign one derived: 700 at rate 7 gives 100. This follows
    // the format copy because DocDigits takes the header, whose DeciDigit has just been replaced.
    DocArithmetic::Set(e, "DocTotalFC", Decimal::Divide(DocArithmetic::Value(e, "DocTotal"), rate, DocArithmetic::DocDigits(e)));
    return true;
}

void TFinCashMoveDM::SetDocRate(const Variant& value, QString& errorText, bool& error)
{
    if (!CanEdit())
        return;
    Decimal rate;
    if (!DepositAccounts::TypedRate(value, rate, errorText, error))
        return;
    ClientDataSet& e = cdsEntry;
    DocArithmetic::Set(e, "DocRate", rate);
    // Here the foreign amount is kept, unlike in a currency change: 100 at a new rate of 7.1 gives
    // a local total of 710, rounded to the local digits.
    DocArithmetic::Set(e, "DocTotal", (DocArithmetic::Value(e, "DocTotalFC") * rate).Round(QXDllExport::SysValues.CurDigit));
}

void TFinCashMoveDM::SetDocTotalFC(const Variant& value)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    const Decimal amount = DocArithmetic::Typed(value);
    DocArithmetic::Set(e, "DocTotalFC", amount);
    DocArithmetic::Set(e, "DocTotal",
                       (amount * DocArithmetic::RateOf(e, "DocRate")).Round(QXDllExport::SysValues.CurDigit));
}

// A side without an account has an empty currency, not ALLCUR, so the answer is false until both
// accounts are chosen.
bool TFinCashMoveDM::CurrencyFree() const
{
    const ClientDataSet& e = cdsEntry;
    return HasRow(e) && EntryData::TextOf(e, "BankAcctCurr") == DepositAccounts::AllCurrencies &&
           EntryData::TextOf(e, "AcctCurr") == DepositAccounts::AllCurrencies;
}

// An empty or ALLCUR account currency leaves the document as it is, and so does one equal to the
// current DocCur, which avoids recomputing the amounts for nothing.
void TFinCashMoveDM::FollowCurrency(const QString& accountCurrency)
{
    if (DepositAccounts::Bound(accountCurrency) && accountCurrency != EntryData::TextOf(cdsEntry, "DocCur"))
        SetDocCurrency(accountCurrency);
}

void TFinCashMoveDM::TakeBankAccount(const ClientDataSet* row)
{
    if (!CanEdit())
        return;
    // When the code was typed, row points into cdsPublic. Its fields, including the AcctCode used
    // in the memo, must be read before FollowCurrency, which may load a currency into that same
    // data set.
    const QString cur = DepositAccounts::TakeAccount(cdsEntry, true, row);
    cdsEntry.FieldByName(QStringLiteral("JrnlMemo"))
        .SetAsString(row ? m_side.memo + QStringLiteral(" - ") + row->FieldByName(QStringLiteral("AcctCode")).AsString()
                         : m_side.memo);
    FollowCurrency(cur);
}

// The journal memo is left alone, since it names the bank account's code.
void TFinCashMoveDM::TakeCounterAccount(const ClientDataSet* row)
{
    if (!CanEdit())
        return;
    FollowCurrency(DepositAccounts::TakeAccount(cdsEntry, false, row));
}

// A deposit or withdrawal's two accounts exclude each other.
constexpr bool kExcludeOther = true;

QString TFinCashMoveDM::BankPickerCondition() const
{
    return DepositAccounts::PickerCondition(cdsEntry, true, kExcludeOther);
}

QString TFinCashMoveDM::CounterPickerCondition() const
{
    return DepositAccounts::PickerCondition(cdsEntry, false, kExcludeOther);
}

void TFinCashMoveDM::BankCodeEntered(Variant& value, QString& errorText, bool& error)
{
    AccountCodeEntered(true, value, errorText, error);
}

void TFinCashMoveDM::CounterCodeEntered(Variant& value, QString& errorText, bool& error)
{
    AccountCodeEntered(false, value, errorText, error);
}

void TFinCashMoveDM::AccountCodeEntered(bool bank, Variant& value, QString& errorText, bool& error)
{
    // Leaves value and error untouched, so an entry on a locked document is ignored without a
    // message.
    if (!CanEdit())
        return;
    DepositAccounts::CodeEntered(
        cdsEntry, bank, kExcludeOther, value, errorText, error,
        [this](const QString& code, const QString& condition) {
            // The data set is answered whether or not a row was found; CodeEntered tests for the
            // row itself.
            LookupAccount(code, condition);
            return &cdsPublic;
        },
        [this, bank](const ClientDataSet* row) { bank ? TakeBankAccount(row) : TakeCounterAccount(row); });
}
