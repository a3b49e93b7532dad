// The account of a voucher line, its description and its explanation: the
// typed account code (looked up among the leaf accounts), the account
// applied to a line with its currency and check items, the line
// description from the account and the check items, and the explanation
// with its two repeat shortcuts.

#include "modules/voucherdesk/entry/FinVoucherDM.h"

#include "client/QXListDataDM.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Made anew for each call with default options; no method here keeps one after it returns.
VoucherLineRules Rules(TFinVoucherDM& dm)
{
    return VoucherLineRules(dm, VoucherLineRules::Options{});
}

} // namespace

QString TFinVoucherDM::AccountSearchCommand(const QString& text)
{
    return VoucherLineRules::AccountSearchCommand(text);
}

// FieldGuard is down while the code is looked up and applied, and each way out after that raises
// it again. The Loading check comes first and leaves it untouched.
void TFinVoucherDM::AccountCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (Loading)
        return;
    FieldGuard = false;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        // The row after the counted lines is the entry row, where an empty code just resets the
        // line. With three lines, record 4 may be emptied, while record 2 gets the error.
        if (cdsItem.RecNo() == m_lineCount + 1) {
            ResetLine();
            FieldGuard = true;
            return;
        }
        errorText = QStringLiteral("科目不能为空！");
        error = true;
        FieldGuard = true;
        return;
    }
    // Raises the guard on the remaining returns, and also when the lookup or the check-item entry
    // throws.
    struct End {
        bool& fieldGuard;
        ~End() { fieldGuard = true; }
    } end{FieldGuard};
    const auto typed = Rules(*this).EnterAccountText(text, [this](ClientDataSet& account) { ApplyLineAccount(account); });
    if (typed == VoucherLineRules::TypedAccount::NotFound) {
        errorText = QStringLiteral("未找到指定科目！");
        error = true;
        return;
    }
    if (typed == VoucherLineRules::TypedAccount::Own)
        return;
    // The check-item entry opens only when the account has a check-item format, takes quantities
    // or is kept in a currency other than the system's.
    if (!cdsItem.FieldByName(QStringLiteral("ACItemFormat")).AsString().isEmpty() ||
        cdsItem.FieldByName(QStringLiteral("AcctQtyEnter")).AsBoolean() ||
        !IsSystemCurrency(cdsItem.FieldByName(QStringLiteral("AcctCurrCode")).AsString()))
        EditLineCheckItems();
    Scrolling = false;
}

void TFinVoucherDM::MakeSystemCurrencyLine()
{
    Rules(*this).MakeSystemCurrencyLine();
}

// Nothing is applied during loading. Otherwise LineEventGuard must be up, or accounts must be in
// the middle of being picked, which passes even with the guard down.
void TFinVoucherDM::ApplyLineAccount(ClientDataSet& account)
{
    if (Loading || (!LineEventGuard && !PickingAccounts))
        return;
    Rules(*this).TakeAccount(account, &AppendingAccountLine);
}

void TFinVoucherDM::ClearLine()
{
    ClearLineAccount();
}

void TFinVoucherDM::ClearLineAccount()
{
    Rules(*this).ClearLineAccount();
}

// Without an open dataset or a row there is nothing to reset.
void TFinVoucherDM::ResetLine()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    VoucherLineRules rules = Rules(*this);
    // The account columns empty; the description stays.
    const Variant description = cdsItem.FieldByName(QStringLiteral("ItDesc")).Value();
    // The description has to be read before this call and written back after it, or it would be
    // lost with the account.
    rules.ClearLineAccount();
    cdsItem.FieldByName(QStringLiteral("ItDesc")).SetValue(description);
    cdsItem.FieldByName(QStringLiteral("AdjustRate")).SetAsBoolean(false);
    cdsItem.FieldByName(QStringLiteral("CarryForward")).SetAsBoolean(false);
    // These values depend on the account, such as rate, quantity and foreign amounts, and would be
    // wrong beside the next one.
    for (const char* f : {"PayMethod", "PayDate", "PayNum", "Qty", "Price", "ExchRate", "DeciDigit", "FormatStr", "ItCur",
                          "ItDebitFC", "ItCreditFC", "ItTotalFC"})
        rules.Clear(f);
    // Every check-item group except the organisations and the project.
    rules.ClearCheckItemsNotIn(QString());
}

QString TFinVoucherDM::LineDescription(const ClientDataSet& line, bool includeCode)
{
    return VoucherLineRules::LineDescription(line, includeCode);
}

void TFinVoucherDM::BuildLineDescription()
{
    Rules(*this).BuildLineDescription();
}

void TFinVoucherDM::ExplanationEntered(Variant& value, QString& errorText, bool& error)
{
    Rules(*this).EnterExplanation(value, errorText, error, "JrnlMemo", false);
}
