// The lines of a voucher template: the account typed, picked one by one or
// several at once, or brought by a tax group; the project and the
// organisation items; the description; the amounts, currency, rate,
// quantity and price; the balancing of a line. The rules are the shared
// ones of VoucherLineRules with the template's options; the guards around
// each entry are the template's.

#include "modules/voucherdesk/templates/FinVTempletDM.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/BillEntryForm.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// A template line: prices to the line currency's decimals, no base amount
// shown as a line-currency amount (ItDC is not touched), quantity x price
// kept exact, no settlement date brought by a bank account.
VoucherLineRules Rules(TFinVTempletDM& dm)
{
    VoucherLineRules::Options options;
    options.priceDigits = -1;
    options.baseAmountAsLineAmount = false;
    options.roundFactorProduct = false;
    options.bankPayDateFromDocDate = false;
    return VoucherLineRules(dm, options);
}

using Disarmed = VoucherLineRules::ClearedUntilEnd;

bool HasLine(const ClientDataSet& lines)
{
    return lines.Active() && !lines.IsEmpty();
}

} // namespace

// ------------------------------------------------------------------ accounts

void TFinVTempletDM::SetLineAccountCode(Variant& value, QString& errorText, bool& error)
{
    if (Loading)
        return;
    const Disarmed handlers(FieldGuard);
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        errorText = QStringLiteral("科目编号不能为空！");
        error = true;
        return;
    }
    const auto typed =
        Rules(*this).EnterAccountText(text, [this](ClientDataSet& account) { ApplyAccountToLine(account); });
    if (typed == VoucherLineRules::TypedAccount::NotFound) {
        errorText = QStringLiteral("未找到指定科目编号记录！");
        error = true;
    }
}

void TFinVTempletDM::ApplyAccountToLine(ClientDataSet& account)
{
    if (Loading || (!LineEventGuard && !BatchPicking) || !HasLine(cdsItem))
        return;
    Rules(*this).TakeAccount(account);
}

void TFinVTempletDM::ClearLine()
{
    ClearLineAccount();
}

void TFinVTempletDM::ClearLineAccount()
{
    Rules(*this).ClearLineAccount();
}

TSelAccountingForm& TFinVTempletDM::AccountPicker()
{
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(m_form);
    return *static_cast<TSelAccountingForm*>(m_accountPicker.data());
}

void TFinVTempletDM::PickAccounts()
{
    TSelAccountingForm& picker = AccountPicker();
    const QList<int> ids = VoucherLineRules::PickedAccountIDs(picker, RunAccountPicker);
    if (!ids.isEmpty())
        TakePickedAccounts(*picker.cdsData, ids);
}

void TFinVTempletDM::TakePickedAccounts(ClientDataSet& accounts, const QList<int>& acctIDs)
{
    const QScopedValueRollback<bool> lineEvents(LineEventGuard, false);
    const QScopedValueRollback<bool> picking(BatchPicking, true);
    Rules(*this).TakePickedAccounts(accounts, acctIDs, cdsCopyAcct,
                                    [this](ClientDataSet& account) { ApplyAccountToLine(account); });
}

void TFinVTempletDM::SetLineTax(const Variant& taxID)
{
    if (!CanEditLines() || !HasLine(cdsItem))
        return;
    if (taxID.IsEmpty()) {
        const Disarmed handlers(FieldGuard);
        Rules(*this).EnsureLineEdit();
        cdsItem.FieldByName(QStringLiteral("TaxID")).Clear();
        return;
    }
    if (!cdsTax.Active() || !cdsTax.Locate(QStringLiteral("TaxID"), taxID))
        return;
    const Variant explanation = cdsItem.FieldByName(QStringLiteral("ItExplanation")).Value();
    // The group's tax account by its code.
    QString taxAccount;
    if (const int acctID = cdsTax.FieldByName(QStringLiteral("TaxAcctID")).AsInteger(); acctID > 0) {
        cdsPublic.Close();
        cdsPublic.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        cdsPublic.SetCommandText(QStringLiteral("WHERE AcctID = %1").arg(acctID));
        cdsPublic.Open();
        if (!cdsPublic.IsEmpty())
            taxAccount = cdsPublic.FieldByName(QStringLiteral("AcctCode")).AsString();
    }
    Variant code(taxAccount);
    QString ignoredText;
    bool ignored = false;
    // An account that is not found leaves the line's account; the group is
    // recorded all the same.
    SetLineAccountCode(code, ignoredText, ignored);
    const Disarmed handlers(FieldGuard);
    Rules(*this).EnsureLineEdit();
    cdsItem.FieldByName(QStringLiteral("TaxID")).SetValue(taxID);
    cdsItem.FieldByName(QStringLiteral("ItExplanation")).SetValue(explanation);
}

bool TFinVTempletDM::CanEditLine()
{
    if (Updating() || !LineEventGuard || !cdsEntry.Active() || !HasRow(cdsEntry) || Scrolling || !FieldGuard || Loading)
        return false;
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
    return true;
}

void TFinVTempletDM::SetLineProject(const QString& project)
{
    if (!CanEditLine() || !HasLine(cdsItem))
        return;
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    Rules(*this).SetProject(cdsProject, project);
}

void TFinVTempletDM::SetLineOGCode(const QString& code, const QString& name)
{
    if (!CanEditLine() || !HasLine(cdsItem))
        return;
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    Rules(*this).SetCodeAndName("OGCode", "OGName", code, name);
}

void TFinVTempletDM::SetLinePOCode(const QString& code, const QString& name)
{
    if (!CanEditLine() || !HasLine(cdsItem))
        return;
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    Rules(*this).SetCodeAndName("POCode", "POName", code, name);
}

void TFinVTempletDM::SetLineSOCode(const QString& code, const QString& name)
{
    if (!CanEditLine() || !HasLine(cdsItem))
        return;
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    Rules(*this).SetCodeAndName("SOCode", "SOName", code, name);
}

void TFinVTempletDM::BuildLineDescription()
{
    Rules(*this).BuildLineDescription();
}

// ------------------------------------------------------------------ amounts

void TFinVTempletDM::CalcLineAmounts()
{
    Rules(*this).Recalc();
}

void TFinVTempletDM::SetLineDebit(const Variant& value)
{
    if (!HasLine(cdsItem))
        return;
    const QScopedValueRollback<bool> lineEvents(LineEventGuard, false);
    const Disarmed handlers(FieldGuard);
    Rules(*this).EnterAmount(true, VoucherLineRules::TypedNumber(value));
}

void TFinVTempletDM::SetLineCredit(const Variant& value)
{
    if (!HasLine(cdsItem))
        return;
    const Disarmed handlers(FieldGuard);
    Rules(*this).EnterAmount(false, VoucherLineRules::TypedNumber(value));
}

void TFinVTempletDM::SetLineTotalFC(const Variant& value)
{
    if (!HasLine(cdsItem))
        return;
    const Disarmed handlers(FieldGuard);
    Rules(*this).EnterLineAmount(value);
}

void TFinVTempletDM::SetLineQty(const Variant& value)
{
    if (!HasLine(cdsItem))
        return;
    const Disarmed handlers(FieldGuard);
    Rules(*this).EnterFactor(true, value);
}

void TFinVTempletDM::SetLinePrice(const Variant& value)
{
    if (!HasLine(cdsItem))
        return;
    const Disarmed handlers(FieldGuard);
    Rules(*this).EnterFactor(false, value);
}

void TFinVTempletDM::SetLineExchRate(const Variant& value)
{
    if (CanEditLines() && HasLine(cdsItem))
        Rules(*this).ChangeRate(value);
}

void TFinVTempletDM::SetLineCurrency(const QString& currCode)
{
    if (CanEditLines() && HasLine(cdsItem))
        Rules(*this).ChangeCurrency(currCode);
}

void TFinVTempletDM::BalanceLine(const QString& side, bool refresh)
{
    if (!cdsEntry.Active() || !HasLine(cdsItem))
        return;
    if (cdsItem.FieldByName(QStringLiteral("ItAcctID")).AsInteger() == 0 && !ForceBalance)
        return;
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    Rules(*this).Balance(side, refresh, nullptr);
}

// ------------------------------------------------------------------ line defaults and copying

void TFinVTempletDM::InitLineDefaults()
{
    if (cdsItem.State() == platform::dsBrowse)
        cdsItem.Edit();
    const Variant today = EntryData::SessionVar(QStringLiteral("DATE"));
    for (const char* f : {"DueDate", "PostDate", "TaxDate"})
        cdsItem.FieldByName(QLatin1String(f)).SetValue(today);
    cdsItem.FieldByName(QStringLiteral("ItStatus")).SetAsString(QStringLiteral("0"));
    Field& group = cdsItem.FieldByName(QStringLiteral("ItGroupIndex"));
    if (group.IsNull() || group.AsInteger() == 0)
        group.SetAsInteger(1);
}

void TFinVTempletDM::SetLineExplanation(Variant& value, QString& errorText, bool& error)
{
    Rules(*this).EnterExplanation(value, errorText, error, "FactorIndic", true);
}

void TFinVTempletDM::CopyPriorLine()
{
    // Both line events stay off while the row is filled, and come back as
    // they were also on failure.
    const QScopedValueRollback<bool> lineEvents(LineEventGuard, false);
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    VoucherLineRules::PriorLineCopy how;
    how.options = QXFrame::CAcctEnterOption;
    how.copy = &cdsCopy;
    how.balance = [this] {
        const QScopedValueRollback<bool> force(ForceBalance, true);
        BalanceLine(QString(), false);
    };
    how.recalc = [this] { CalcLineAmounts(); };
    how.describe = [this] { BuildLineDescription(); };
    how.copyGroupIndex = true;
    how.nonPositiveRateAsOne = true;
    how.basePriceDigits = QXDllExport::SysValues.CurDigit;
    Rules(*this).CopyPriorLine(how);
}
