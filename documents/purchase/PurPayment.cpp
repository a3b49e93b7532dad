// TPurEntryForm: the payment at once of the purchase invoice and the
// refund at once of the credit note — the account editor and picker, the
// amount's editability and the checks before a save.

#include "documents/purchase/PurEntryForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;

namespace {

Decimal Amount(const ClientDataSet& e, const char* name)
{
    // The field is looked up by name on each call and handed on untested, so a missing field is
    // left to PartLineRules::Exact to deal with.
    return PartLineRules::Exact(e.FindField(QLatin1String(name)));
}

} // namespace

void TPurEntryForm::BuildPaymentAtOnce(const QString& accountCaption)
{
    // Members that never call this method keep the three editors null. FollowPayAccount and
    // PaymentAccepted take a null edDocPaymentFC to mean that the form has no payment at once.
    edDocPaymentFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocPaymentFC", "DocPaymentFC");
    AddRow(plBottomMid, QStringLiteral("已结算"), edDocPaymentFC);
    edDocBalanceFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocBalanceFC", "DocBalanceFC");
    edDocBalanceFC->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("结欠"), edDocBalanceFC);
    edAcctCode = Bound<platform::ui::ButtonEdit>(plBottomLeft, "edAcctCode", "AcctName");
    edAcctCode->setToolTip(QStringLiteral("显示付款详情"));
    AddRow(plBottomLeft, accountCaption, edAcctCode);
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        // The read-only state is tested at the click, not when connecting, so the button follows
        // later changes of the editor.
        if (!edAcctCode->EffectiveReadOnly())
            Run([this] { PickPayAccount(); });
    });
}

void TPurEntryForm::BindPaymentAccount(ClientDataSet& header)
{
    Field* name = header.FindField(QStringLiteral("AcctName"));
    if (!name)
        return;
    // The handler captures this form and stays on the header's field, so the field must not
    // receive text after the form is gone. The module is fetched on each call, not kept from the
    // time of binding.
    name->OnSetText = [this](Field& field, const QString& text) {
        TPurEntryDM* dm = PurModule();
        // Without an editable module the text is stored as it comes, with no account lookup.
        if (!dm || !dm->CanEdit()) {
            field.SetAsString(text);
            return;
        }
        QString errorText;
        // The throw leaves before FollowPayAccount, so a refused account does not change whether
        // the amount is writable.
        if (!dm->PayAccountEntered(text, errorText))
            throw platform::Error(errorText);
        FollowPayAccount();
    };
}

void TPurEntryForm::PickPayAccount()
{
    TPurEntryDM* dm = PurModule();
    if (!dm)
        return;
    // Set up on first use and then reused, so the fixed condition is assigned once. If the dialog
    // was destroyed meanwhile, the QPointer is null and a new one is made.
    if (!m_accountPicker) {
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(nullptr);
        m_accountPicker->FixedWhereText = TDocEntryDM::CashAccounts();
        m_accountPicker->LeafOnly = true;
        m_accountPicker->ckOnlyLeaf->setChecked(true);
    }
    // Accepting the dialog with no row in its list counts as a cancel; TakePayAccount is called
    // only when there is a row to take.
    if (m_accountPicker->exec() != QDialog::Accepted || !EntryData::HasRow(*m_accountPicker->cdsData))
        return;
    dm->TakePayAccount(*m_accountPicker->cdsData);
    FollowPayAccount();
}

void TPurEntryForm::FollowPayAccount()
{
    TPurEntryDM* dm = PurModule();
    if (!edDocPaymentFC || !dm)
        return;
    // Any one reason fixes the amount: no header row, a read-only supplier editor or no account.
    // The row is tested first, so the header text is read only when a row exists.
    const bool fixedAmount =
        !EntryData::HasRow(dm->cdsEntry) || edSuppCode->EffectiveReadOnly() || HeaderText("AcctName").isEmpty();
    edDocPaymentFC->SetReadOnly(fixedAmount);
    edDocPaymentFC->SetStyleController(fixedAmount ? GetReadStyle() : GetWriteStyle());
}

bool TPurEntryForm::PaymentAccepted(const QString& noAccountText)
{
    TPurEntryDM* dm = PurModule();
    // True here means there is nothing to object to, which includes forms without a payment and an
    // empty header.
    if (!dm || !edDocPaymentFC || !EntryData::HasRow(dm->cdsEntry))
        return true;
    const ClientDataSet& e = dm->cdsEntry;
    // The header's required fields stop the save before the payment's.
    for (const RequiredField& check : RequiredFields())
        if (check.checked && HeaderText(check.field).isEmpty())
            return true;
    const bool account = !HeaderText("AcctName").isEmpty();
    const Decimal paid = Amount(e, "DocPaymentFC");
    struct Refusal {
        bool refused;
        QWidget* editor;
        QString text;
    };
    // All three conditions are worked out first, and the first true one in array order is
    // reported. With a total of 100: 50 paid without an account hits the first, an account with 0
    // paid the second, an account with 120 paid the third. No account and 0 paid passes.
    const Refusal refusals[] = {
        {!account && !paid.IsZero(), edAcctCode, noAccountText},
        {account && paid.Sign() <= 0, edDocPaymentFC, QStringLiteral("需要输入已缴付金额。")},
        {Amount(e, "DocTotalFC") < paid, edDocPaymentFC, QStringLiteral("输入已缴付金额不可以大于应付总计。")},
    };
    for (const Refusal& r : refusals) {
        if (!r.refused)
            continue;
        // Ends the wait state before the message, which holds the program until the user answers.
        QXDllExport::EndWait(true);
        r.editor->setFocus();
        QXUtils::ShowWarningInfo(r.text);
        return false;
    }
    return true;
}

void TPurEntryForm::ShowSettlement(QCheckBox* box, const QString& part, const QString& done)
{
    TPurEntryDM* dm = PurModule();
    if (!box || !dm || !EntryData::HasRow(dm->cdsEntry))
        return;
    const Decimal balance = Amount(dm->cdsEntry, "DocBalance");
    // Compares DocBalance with DocTotal, not the FC fields PaymentAccepted uses. With a total of
    // 100, a balance of 100 leaves the box unchecked with the `done` caption, 40 checks it with
    // `part`, and 0 checks it with `done`. A total and balance both 0 leave it unchecked.
    const bool settled = balance != Amount(dm->cdsEntry, "DocTotal");
    box->setChecked(settled);
    box->setText(settled && !balance.IsZero() ? part : done);
}
