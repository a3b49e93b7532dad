/*
 * Collects received payments that wait in a holding account and deposits the ticked ones into a
 * bank account as one document. Choosing an account, currency or rate passes through
 * FollowCurrency, SetDocCurrency and SetDocRate, and a new account or currency ends in
 * LoadPendingReceipts, which rebuilds the lines. Ticking a line moves its amount into the header
 * totals. m_loadingLines mutes the tick handler while code walks the lines, and cdsPublic is a
 * shared scratch data set that each lookup overwrites. On saving, Validate looks for receipts
 * already deposited and HeaderBeforeApply drops the unticked lines.
 */
#include "modules/deposits/FinTransitionDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/deposits/DepositAccounts.h"
#include "modules/deposits/DepositFinders.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;

namespace {

int LocalDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

// Returns 0 when the list, its row or the field is missing, so a test such as "TempRevenue above
// 0" covers an unconfigured account and an absent list alike.
int ListInt(const char* field)
{
    ClientDataSet* list = EntryData::ShellList(QStringLiteral("CDS_GLAcct"));
    if (!list || !HasRow(*list) || !list->FindField(QLatin1String(field)))
        return 0;
    return list->FieldByName(QLatin1String(field)).AsInteger();
}

// Same fallbacks as ListInt, but with an empty Variant, so a missing value arrives in the header
// as no value rather than as 0 or a text.
Variant ListValue(const char* field)
{
    ClientDataSet* list = EntryData::ShellList(QStringLiteral("CDS_GLAcct"));
    if (!list || !HasRow(*list) || !list->FindField(QLatin1String(field)))
        return Variant();
    return list->FieldByName(QLatin1String(field)).Value();
}

} // namespace

TFinTransitionDM::TFinTransitionDM(QObject* owner) : TAccEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_FINDocHeldFundsDeposit"));
    cdsItem.SetProviderName(QStringLiteral("QX_FINDocHeldFundsDepositIt"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_FINDocHeldFundsDeposit"));
    RegisterDataSets({&cdsEntry, &cdsItem});
    Bearing.clear();
    UseDocHooks = true;
    // The hook keeps the receipts' marks on every save (a voided or
    // reopened deposit frees them).
    AfterHookOnEverySave = true;
    // Lines come only from the pending receipts, so no blank row is offered for typing.
    AutoBlankRow = false;
    WriteBatchSerial = false;
    AccountKeyField = QStringLiteral("TrnsEntry");
    FocusField = QStringLiteral("RefNum");
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TFinGatheringFindForm>(parent); };
    // Last chance to change the lines before the header's updates are applied; HeaderBeforeApply
    // removes the unticked receipts here.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { HeaderBeforeApply(); };
    // The tick field can be found only once the data set is open, so the handler is attached after
    // each opening. It stays silent while a document loads or code sets ticks in a loop; those
    // loops keep the totals themselves.
    cdsItem.AfterOpen = [this](ClientDataSet& lines) {
        if (Field* tick = lines.FindField(QStringLiteral("SelectTag")))
            tick->OnChange = [this](Field&) {
                if (!m_loadingLines && !Loading)
                    SelectTagChanged();
            };
    };
}

QString TFinTransitionDM::DepositedText(const QString& refNum)
{
    return QStringLiteral("保存失败，编号为 '%1' 的凭证已经完成银行存款处理。").arg(refNum);
}

// DepositTag is NOT NULL (default 0): compared plainly, so the planner
// reads its statistics (a wrapped column is taken for a rare match).
QString TFinTransitionDM::PendingCondition(const QString& currency, int acctID)
{
    // Offers receipts that are in neither status CG nor CA, not yet deposited, in the document's
    // currency and on the holding account. The arg call binds to the second literal alone, so a
    // percent sign in the currency text cannot be taken for a placeholder. The sort order also
    // decides the line numbers given in LoadPendingReceipts.
    return QStringLiteral("WHERE DocStatus <> 'CG' AND DocStatus <> 'CA' AND DepositTag = 0 AND DocCur = ") +
           EntryData::Quoted(currency) + QStringLiteral(" AND DocAcctID = %1 ORDER BY DocDate, BaseType DESC, BaseEntry").arg(acctID);
}

// ------------------------------------------------------------------ new document

void TFinTransitionDM::FillTempAccount()
{
    ClientDataSet& e = cdsEntry;
    // Without a configured account nothing is written. Both callers clear these four fields
    // beforehand, so they then stay empty instead of keeping the previous account.
    if (ListInt("TempRevenue") > 0) {
        e.FieldByName(QStringLiteral("DocAcctID")).SetValue(ListValue("TempRevenue"));
        e.FieldByName(QStringLiteral("AcctCode")).SetValue(ListValue("TempRevenueCode"));
        e.FieldByName(QStringLiteral("AcctName")).SetValue(ListValue("TempRevenueAcctName"));
        e.FieldByName(QStringLiteral("AcctCurr")).SetValue(ListValue("TempRevenueCurr"));
    }
}

// The header first gets complete local-currency defaults and only then the temporary account,
// whose own currency may replace them. The base class must have prepared the row before.
void TFinTransitionDM::EntryAfterInsert()
{
    TAccEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EntryData::EnsureEdit(e);
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("银行存款"));
    const QString local = QXDllExport::SysValues.SysCur;
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(local);
    // A local rate of 0 or less would wipe out every converted amount, so 1 takes its place.
    const double rate = QXDllExport::SysValues.CurRates;
    DocArithmetic::Set(e, "DocRate", rate > 0 ? Decimal::FromDouble(rate) : Decimal::FromInteger(1));
    e.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(LocalDigits());
    e.FieldByName(QStringLiteral("FormatStr")).SetAsString(QXDllExport::SysValues.CurFormat);
    e.FieldByName(QStringLiteral("CreateJournal")).SetAsBoolean(true);
    DocArithmetic::Set(e, "DocTotal", Decimal());
    DocArithmetic::Set(e, "DocTotalFC", Decimal());
    const bool temp = ListInt("TempRevenue") > 0;
    e.FieldByName(QStringLiteral("TempAcct")).SetAsBoolean(temp);
    for (const char* name : {"DocAcctID", "AcctCode", "AcctName", "AcctCurr"})
        e.FieldByName(QLatin1String(name)).Clear();
    m_docCur = local;
    if (temp) {
        FillTempAccount();
        const QString cur = EntryData::TextOf(e, "AcctCurr");
        // The currency follows the account; the rate stays the local rate.
        if (DepositAccounts::Bound(cur) && cur != local) {
            e.FieldByName(QStringLiteral("DocCur")).SetAsString(cur);
            m_docCur = cur;
            // OpenCurrency leaves the currency's row in cdsPublic. If none is found, the local
            // decimals and format set above remain.
            OpenCurrency(cur);
            if (HasRow(cdsPublic)) {
                DepositAccounts::CopyCurrencyFormat(e, cdsPublic);
            }
        }
    }
}

// ------------------------------------------------------------------ totals

void TFinTransitionDM::TidyTotals()
{
    ClientDataSet& e = cdsEntry;
    // A row still being inserted may not count as a row yet, so the insert state is let through as
    // well.
    if (!HasRow(e) && e.State() != platform::dsInsert)
        return;
    // A document amount of zero forces the local amount to zero too, so no rounding remainder of
    // the line-by-line sums stays behind.
    if (DocArithmetic::Value(e, "DocTotalFC").IsZero()) {
        EntryData::EnsureEdit(e);
        DocArithmetic::Set(e, "DocTotal", Decimal());
        DocArithmetic::Set(e, "DocTotalFC", Decimal());
    }
}

// A line set without the tick field counts as unticked.
bool TFinTransitionDM::LineTicked() const
{
    const Field* tick = cdsItem.FindField(QStringLiteral("SelectTag"));
    return tick && tick->AsBoolean();
}

void TFinTransitionDM::MoveLine(int sign)
{
    ClientDataSet& e = cdsEntry;
    EntryData::EnsureEdit(e);
    const Decimal lineFC = DocArithmetic::Value(cdsItem, "DocTotalFC");
    const Decimal signedFC = sign > 0 ? lineFC : Decimal() - lineFC;
    const Decimal local = signedFC * DocArithmetic::RateOf(e, "DocRate");
    DocArithmetic::Set(e, "DocTotalFC", (DocArithmetic::Value(e, "DocTotalFC") + signedFC).Round(DocArithmetic::DocDigits(e)));
    DocArithmetic::Set(e, "DocTotal", (DocArithmetic::Value(e, "DocTotal") + local).Round(LocalDigits()));
    TidyTotals();
}

// Expects the tick to be set already and ignores an unticked line, so it must follow the change of
// SelectTag, not precede it.
void TFinTransitionDM::AddLineTotal()
{
    if (cdsItem.Active() && !cdsItem.IsEmpty() && LineTicked())
        MoveLine(1);
}

// The mirror of AddLineTotal: it acts only once the tick is off. Calling either one twice for the
// same line counts its amount twice.
void TFinTransitionDM::SubtractLineTotal()
{
    if (cdsItem.Active() && !cdsItem.IsEmpty() && !LineTicked())
        MoveLine(-1);
}

// Runs after the field has its new value, so the present state tells which way the amount moves.
void TFinTransitionDM::SelectTagChanged()
{
    if (!CanEditLines())
        return;
    if (LineTicked())
        AddLineTotal();
    else
        SubtractLineTotal();
}

void TFinTransitionDM::SelectAll()
{
    if (!CanEditLines() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    const int current = cdsItem.RecNo();
    ClientDataSet& e = cdsEntry;
    EntryData::EnsureEdit(e);
    // Every line is added again below, including those ticked before, so the sums have to start
    // from zero.
    DocArithmetic::Set(e, "DocTotalFC", Decimal());
    DocArithmetic::Set(e, "DocTotal", Decimal());
    {
        const QXDllExport::WaitScope wait;
        // With the flag set, writing SelectTag does not trigger SelectTagChanged; the explicit
        // AddLineTotal is then the only addition for each line.
        const QScopedValueRollback<bool> loading(m_loadingLines, true);
        BeginEndItemUpdate(true);
        // The destructor ends the item update on every way out of the block, an exception
        // included. It runs before the loading flag and the wait scope are released, since locals
        // are destroyed in reverse order.
        struct End {
            TFinTransitionDM& dm;
            ~End() { dm.BeginEndItemUpdate(false); }
        } end{*this};
        for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
            // A row without a positive number is not a receipt line; the walk ends there.
            if (EntryData::IntOf(cdsItem, "ItNum") <= 0)
                break;
            EntryData::EnsureEdit(cdsItem);
            cdsItem.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(true);
            cdsItem.Post();
            AddLineTotal();
        }
    }
    // Returns to the row the user was on. A position outside 1 to m_lineCount falls back to the
    // first row.
    cdsItem.SetRecNo(current >= 1 && current <= m_lineCount ? current : 1);
}

// ------------------------------------------------------------------ pending receipts

void TFinTransitionDM::LoadPendingReceipts()
{
    ClientDataSet& e = cdsEntry;
    // The totals are emptied to null here, not set to 0; on the loading path TidyTotals settles
    // them at the end.
    const auto emptyTotals = [&] {
        EntryData::EnsureEdit(e);
        e.FieldByName(QStringLiteral("DocTotal")).Clear();
        e.FieldByName(QStringLiteral("DocTotalFC")).Clear();
    };
    const QString cur = EntryData::TextOf(e, "DocCur");
    // Receipts can be chosen only when both accounts and the document currency are known. Until
    // then leftover lines are removed, since they belonged to an earlier choice, and no message
    // appears.
    if (EntryData::TextOf(e, "BankAcctCurr").isEmpty() || EntryData::TextOf(e, "AcctCurr").isEmpty() || cur.isEmpty()) {
        if (cdsItem.Active() && !cdsItem.IsEmpty()) {
            ClearAllLines(false);
            emptyTotals();
            RefreshItemView();
        }
        return;
    }
    int loaded = 0;
    {
        const QXDllExport::WaitScope wait;
        // Keeps the SelectTag writes below from reaching SubtractLineTotal, which would take
        // amounts off that were never added.
        const QScopedValueRollback<bool> loading(m_loadingLines, true);
        BeginEndItemUpdate(true);
        struct End {
            TFinTransitionDM& dm;
            ~End() { dm.BeginEndItemUpdate(false); }
        } end{*this};
        ClearAllLines(false);
        emptyTotals();
        // From here cdsPublic holds receipts. Whatever a caller had in it, such as a currency or
        // an account row, is gone, so callers must read that before they get here.
        cdsPublic.Close();
        cdsPublic.SetProviderName(QStringLiteral("QX_FINDocTransitionFor"));
        cdsPublic.SetCommandText(PendingCondition(cur, EntryData::IntOf(e, "DocAcctID")));
        cdsPublic.Open();
        const int docEntry = EntryData::IntOf(e, "DocEntry");
        for (cdsPublic.First(); !cdsPublic.Eof(); cdsPublic.Next()) {
            cdsItem.Append();
            // Numbers continue from m_lineCount, which goes up only after the line is posted, so
            // DocIt and ItNum always get the same next number.
            const int number = m_lineCount + 1;
            cdsItem.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
            cdsItem.FieldByName(QStringLiteral("DocIt")).SetAsInteger(number);
            cdsItem.FieldByName(QStringLiteral("ItNum")).SetAsInteger(number);
            // TrnsEntry and TrnsObjType together point back to the receipt; the entry number is
            // paired with its document type.
            cdsItem.FieldByName(QStringLiteral("TrnsEntry")).SetValue(cdsPublic.FieldByName(QStringLiteral("BaseEntry")).Value());
            cdsItem.FieldByName(QStringLiteral("TrnsObjType")).SetValue(cdsPublic.FieldByName(QStringLiteral("BaseType")).Value());
            for (const char* name : {"BaseEntry", "BaseType", "DocStatus", "DepositTag", "RefNum", "DocDate", "CustomerID",
                                     "SupplierID", "EmpID", "FreeTxt", "DocTotal", "DocTotalFC", "DocAcctID", "PayMethod",
                                     "BizNum", "CustCode", "CustName", "SuppCode", "SuppName", "EmpCode", "EmpName",
                                     "CurrName", "RndMthd", "FormatStr", "DeciDigit"})
                EntryData::CopyIf(cdsItem, cdsPublic, name);
            // The line keeps the receipt's amounts, currency and rate under its own field names as
            // well, beside the plain copies above.
            EntryData::CopyIf(cdsItem, "ItTotal", cdsPublic, "DocTotal");
            EntryData::CopyIf(cdsItem, "ItTotalFC", cdsPublic, "DocTotalFC");
            EntryData::CopyIf(cdsItem, "ItCur", cdsPublic, "DocCur");
            EntryData::CopyIf(cdsItem, "ExchRate", cdsPublic, "DocRate");
            // A loaded receipt starts unticked, so the totals begin at nothing and grow only
            // through ticks.
            cdsItem.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(false);
            cdsItem.Post();
            ++m_lineCount;
            ++loaded;
        }
        cdsPublic.Close();
        if (loaded > 0)
            cdsItem.First();
        TidyTotals();
    }
    RefreshItemView();
    // Reported after the block has closed, so the message does not appear while item updates are
    // held back.
    if (loaded == 0) {
        QApplication::beep();
        QXUtils::ShowInformation(QStringLiteral("没有此帐户的待存款记录。"));
    }
}

// ------------------------------------------------------------------ accounts, currency, rate

void TFinTransitionDM::SetTempAcct(bool on)
{
    if (!CanEditLines())
        return;
    ClientDataSet& e = cdsEntry;
    e.FieldByName(QStringLiteral("TempAcct")).SetAsBoolean(on);
    // The old holding account goes in both directions of the switch; turning it off leaves the
    // field empty for the user to choose.
    for (const char* name : {"DocAcctID", "AcctCode", "AcctName", "AcctCurr"})
        e.FieldByName(QLatin1String(name)).Clear();
    if (on)
        FillTempAccount();
    const QString cur = EntryData::TextOf(e, "AcctCurr");
    // The account brings a currency of its own. With the document and bank account in RMB and a
    // temporary account in USD, the bank account is dropped, as it cannot take USD, and the
    // document turns to USD. A bank account for all currencies stays.
    if (DepositAccounts::Bound(cur) && cur != EntryData::TextOf(e, "DocCur")) {
        const QString bank = EntryData::TextOf(e, "BankAcctCurr");
        if (DepositAccounts::Bound(bank) && bank != cur)
            DepositAccounts::TakeAccount(e, true, nullptr);
        // SetDocCurrency reloads the receipts itself when it succeeds, so the load here serves
        // only a refusal.
        if (!SetDocCurrency(cur))
            LoadPendingReceipts();
        return;
    }
    LoadPendingReceipts();
}

// All refusals come before the first write to the header: an empty code, a document that cannot be
// edited, a rate not above 0 or a currency without a row. On false the header is unchanged, though
// cdsPublic may have been reopened.
bool TFinTransitionDM::SetDocCurrency(const QString& currCode)
{
    if (currCode.isEmpty() || !CanEditLines())
        return false;
    const Decimal rate = DepositAccounts::CurrencyRate(currCode);
    if (!(rate > Decimal()))
        return false;
    OpenCurrency(currCode);
    if (!HasRow(cdsPublic))
        return false;
    ClientDataSet& e = cdsEntry;
    EntryData::EnsureEdit(e);
    m_docCur = currCode;
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(currCode);
    // The format must be copied before LoadPendingReceipts, which reuses cdsPublic for the
    // receipts.
    DepositAccounts::CopyCurrencyFormat(e, cdsPublic);
    QString error;
    bool failed = false;
    SetDocRate(rate.ToVariant(), error, failed);
    LoadPendingReceipts();
    TidyTotals();
    return true;
}

// DocTotalFC does not depend on the rate and is left alone; DocTotal is built anew from the ticked
// lines. A refused rate returns with errorText and error set by TypedRate and nothing written.
// Without lines DocTotal stays 0.
void TFinTransitionDM::SetDocRate(const Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    Decimal rate;
    if (!DepositAccounts::TypedRate(value, rate, errorText, error))
        return;
    ClientDataSet& e = cdsEntry;
    DocArithmetic::Set(e, "DocRate", rate);
    DocArithmetic::Set(e, "DocTotal", Decimal());
    TidyTotals();
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    const int current = cdsItem.RecNo();
    {
        const QScopedValueRollback<bool> loading(m_loadingLines, true);
        BeginEndItemUpdate(true);
        struct End {
            TFinTransitionDM& dm;
            ~End() { dm.BeginEndItemUpdate(false); }
        } end{*this};
        Decimal total;
        for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
            // Rounded after every line, as MoveLine does, so that the sum matches what ticking the
            // lines one by one would give. Ticked lines of 10.00 and 20.00 at 6.5 give 65.00, then
            // 195.00.
            if (LineTicked())
                total = (total + DocArithmetic::Value(cdsItem, "DocTotalFC") * rate).Round(LocalDigits());
        }
        EntryData::EnsureEdit(e);
        DocArithmetic::Set(e, "DocTotal", total);
    }
    cdsItem.SetRecNo(current >= 1 && current <= m_lineCount ? current : 1);
}

// One account bound to a currency is enough to fix the document's currency; both must carry the
// all-currencies mark to leave it open.
bool TFinTransitionDM::CurrencyFree() const
{
    const ClientDataSet& e = cdsEntry;
    return HasRow(e) && EntryData::TextOf(e, "BankAcctCurr") == DepositAccounts::AllCurrencies &&
           EntryData::TextOf(e, "AcctCurr") == DepositAccounts::AllCurrencies;
}

// A successful currency change has already loaded the receipts, so returning avoids a second load.
// If the currency fits already or is refused, the load is still needed because the account itself
// may be a different one.
void TFinTransitionDM::FollowCurrency(const QString& accountCurrency)
{
    if (DepositAccounts::Bound(accountCurrency) && accountCurrency != EntryData::TextOf(cdsEntry, "DocCur") &&
        SetDocCurrency(accountCurrency))
        return;
    LoadPendingReceipts();
}

void TFinTransitionDM::TakeBankAccount(const ClientDataSet* row)
{
    if (!CanEditLines())
        return;
    // The row may be cdsPublic itself, when a typed code was looked up. Code and account fields
    // are therefore read before FollowCurrency, which reopens that data set. A null row means no
    // account and brings back the plain memo; code 1002 would give "银行存款 - 1002".
    const QString code = row ? row->FieldByName(QStringLiteral("AcctCode")).AsString() : QString();
    const QString cur = DepositAccounts::TakeAccount(cdsEntry, true, row);
    cdsEntry.FieldByName(QStringLiteral("JrnlMemo"))
        .SetAsString(row ? QStringLiteral("银行存款 - ") + code : QStringLiteral("银行存款"));
    FollowCurrency(cur);
}

void TFinTransitionDM::TakeHoldingAccount(const ClientDataSet* row)
{
    if (!CanEditLines())
        return;
    // TakeAccount finishes with the row before FollowCurrency runs, which matters for a row in
    // cdsPublic just as for the bank account. The memo is left as it is.
    FollowCurrency(DepositAccounts::TakeAccount(cdsEntry, false, row));
}

// The held-funds deposit's accounts share a currency only; neither
// excludes the other.
constexpr bool kExcludeOther = false;

QString TFinTransitionDM::BankPickerCondition() const
{
    return DepositAccounts::PickerCondition(cdsEntry, true, kExcludeOther);
}

QString TFinTransitionDM::HoldingPickerCondition() const
{
    return DepositAccounts::PickerCondition(cdsEntry, false, kExcludeOther);
}

void TFinTransitionDM::BankCodeEntered(Variant& value, QString& errorText, bool& error)
{
    AccountCodeEntered(true, value, errorText, error);
}

void TFinTransitionDM::HoldingCodeEntered(Variant& value, QString& errorText, bool& error)
{
    AccountCodeEntered(false, value, errorText, error);
}

// One path for both typed codes: the first callback looks the code up under the given condition
// and hands back cdsPublic, the second takes the row found. It thus ends in the same methods as a
// picked account, with the same currency and receipt handling.
void TFinTransitionDM::AccountCodeEntered(bool bank, Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    DepositAccounts::CodeEntered(
        cdsEntry, bank, kExcludeOther, value, errorText, error,
        [this](const QString& code, const QString& condition) {
            FindAccount(code, condition);
            return &cdsPublic;
        },
        [this, bank](const ClientDataSet* row) { bank ? TakeBankAccount(row) : TakeHoldingAccount(row); });
}

// ------------------------------------------------------------------ open, check, save

void TFinTransitionDM::UpdateStateCode()
{
    TAccEntryDM::UpdateStateCode();
    // Taken again from the row, so m_docCur matches whichever document is now shown and is empty
    // when there is none.
    m_docCur = HasRow(cdsEntry) ? EntryData::TextOf(cdsEntry, "DocCur") : QString();
    // Only a draft, status CG, is adjusted; in other documents a deposited mark on a ticked line
    // is left alone.
    if (!HasRow(cdsEntry) || EntryData::TextOf(cdsEntry, "DocStatus") != QLatin1String("CG") || !cdsItem.Active() ||
        cdsItem.IsEmpty())
        return;
    // A ticked receipt another document deposited meanwhile leaves the
    // draft's totals.
    const int current = cdsItem.RecNo();
    const QScopedValueRollback<bool> loading(m_loadingLines, true);
    for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
        if (!LineTicked() || !cdsItem.FieldByName(QStringLiteral("DepositTag")).AsBoolean())
            continue;
        EntryData::EnsureEdit(cdsItem);
        cdsItem.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(false);
        cdsItem.Post();
        // The tick handler is muted during this walk, so the amount is taken off here by hand. A
        // draft of 300.00 with a 100.00 receipt deposited elsewhere drops to 200.00.
        MoveLine(-1);
    }
    cdsItem.SetRecNo(current >= 1 && current <= m_lineCount ? current : 1);
}

// Refuses the save when a line's receipt is already marked as deposited, naming the first one
// found in m_checkErrorText and leaving the cursor on it. Once a journal exists the marks are no
// longer checked.
bool TFinTransitionDM::Validate()
{
    if (EntryData::IntOf(cdsEntry, "JrnlID") >= 1 || !cdsItem.Active())
        return true;
    for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
        if (cdsItem.FieldByName(QStringLiteral("DepositTag")).AsBoolean()) {
            m_checkErrorText = DepositedText(EntryData::TextOf(cdsItem, "RefNum"));
            return false;
        }
    }
    return true;
}

void TFinTransitionDM::HeaderBeforeApply()
{
    ClientDataSet& e = cdsEntry;
    // A draft keeps its unticked lines so the user can go on choosing. They are dropped only when
    // the document leaves status CG and has no journal yet.
    if (!HasRow(e) || EntryData::TextOf(e, "DocStatus") == QLatin1String("CG") || EntryData::IntOf(e, "JrnlID") != 0 ||
        !cdsItem.Active())
        return;
    const QScopedValueRollback<bool> loading(m_loadingLines, true);
    // Lowered for the deletions and renumbering only; its former value returns on every way out.
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    bool deleted = false;
    cdsItem.First();
    while (!cdsItem.Eof()) {
        if (!LineTicked()) {
            // Deleting brings the following line under the cursor, so Next is called only for a
            // line that stays; calling it after a delete as well would skip a line. Unticked lines
            // are not part of the totals, so the header needs no correction.
            cdsItem.Delete();
            deleted = true;
        } else {
            cdsItem.Next();
        }
    }
    // With no line removed the numbers have no gaps and the lines are not touched.
    if (!deleted)
        return;
    int number = 0;
    for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
        ++number;
        EntryData::EnsureEdit(cdsItem);
        cdsItem.FieldByName(QStringLiteral("DocIt")).SetAsInteger(number);
        cdsItem.FieldByName(QStringLiteral("ItNum")).SetAsInteger(number);
        cdsItem.Post();
    }
    // The count must follow the deletions, because the cursor restores in SelectAll, SetDocRate
    // and UpdateStateCode check against it. It may be 0 when nothing was ticked.
    m_lineCount = number;
    if (number > 0)
        cdsItem.First();
}
