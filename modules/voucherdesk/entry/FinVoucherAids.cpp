// Entry aids of voucher lines: the fields carried from the line above onto
// a new line (the client's entry options), the account picker that turns
// several accounts into lines, the settlement details of a line, the four
// check-item fields of the entry form and the recomputation on request.

#include "modules/voucherdesk/entry/FinVoucherDM.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/QXUtils.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/voucherdesk/lines/FinVCheckEnterForm.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/data/Field.h"
#include "documents/entry/BillEntryForm.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

// The copy rules run with FieldGuard false for the whole call and get three callbacks, so
// balancing, recalculation and the description go through this module's own methods. A closed
// header or a voucher of VDocType "01" carries nothing over.
void TFinVoucherDM::CarryPreviousLine()
{
    if (!cdsEntry.Active() || cdsEntry.FieldByName(QStringLiteral("VDocType")).AsString() == QLatin1String("01"))
        return;
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    VoucherLineRules::PriorLineCopy how;
    how.options = QXFrame::CAcctEnterOption;
    how.copy = &cdsCopy;
    // BalanceLine refuses a line whose ItAcctID is 0 unless AutoBalancing is true, hence the flag
    // around this call alone. The second argument, false, makes it non-interactive, so no deficit
    // check is made.
    how.balance = [this] {
        const QScopedValueRollback<bool> autoBalancing(AutoBalancing, true);
        BalanceLine(QString(), false);
    };
    how.recalc = [this] { RecalcLineAmounts(); };
    how.describe = [this] { BuildLineDescription(); };
    VoucherLineRules(*this, VoucherLineRules::Options{}).CopyPriorLine(how);
}

// The form is made on the first call and handed out again while m_accountPicker is non-null. The
// static_cast holds only as long as nothing but a TSelAccountingForm is stored in that member.
TSelAccountingForm& TFinVoucherDM::AccountPicker()
{
    if (!m_accountPicker) {
        auto* picker = TQXCustomForm::Create<TSelAccountingForm>(m_form);
        m_accountPicker = picker;
    }
    return *static_cast<TSelAccountingForm*>(m_accountPicker.data());
}

void TFinVoucherDM::PickAccounts()
{
    TSelAccountingForm& picker = AccountPicker();
    // The picker outlives a single pick, so the session's account limit is set anew before each
    // run.
    picker.SetFixedWhere(EntryData::SessionVar(QStringLiteral("AccountingLimit")).ToString());
    const QList<int> ids = VoucherLineRules::PickedAccountIDs(picker, RunAccountPicker);
    if (!ids.isEmpty())
        TakePickedAccounts(*picker.cdsData, ids);
}

void TFinVoucherDM::TakePickedAccounts(ClientDataSet& accounts, const QList<int>& acctIDs)
{
    if (!cdsItem.Active() || acctIDs.isEmpty())
        return;
    {
        // This inner block ends PickingAccounts before EditLineCheckItems is called, so the dialog
        // and its recalculation do not run under the picking flag.
        const QScopedValueRollback<bool> picking(PickingAccounts, true);
        VoucherLineRules(*this, VoucherLineRules::Options{})
            .TakePickedAccounts(accounts, acctIDs, cdsCopyAcct, [this](ClientDataSet& account) { ApplyLineAccount(account); });
    }
    // Called once after all accounts are taken: the check-item dialog comes up at most once, for
    // the line that is current then, and not once per account.
    EditLineCheckItems();
}

void TFinVoucherDM::EditLineCheckItems()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    // The dialog is skipped only when all three hold: no check-item format, no quantity entry and
    // the system currency. An account without format or quantity but in another currency still
    // gets it.
    if (cdsItem.FieldByName(QStringLiteral("ACItemFormat")).AsString().isEmpty() &&
        !cdsItem.FieldByName(QStringLiteral("AcctQtyEnter")).AsBoolean() &&
        IsSystemCurrency(cdsItem.FieldByName(QStringLiteral("AcctCurrCode")).AsString()))
        return;
    // Both guards stay false until the method returns, over the dialog and the recalculation after
    // it. Meanwhile CanEditLineCheckItem answers false, because it needs LineEventGuard to be
    // true.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    if (!m_checkEnterForm) {
        auto* made = TQXCustomForm::Create<TFinVCheckEnterForm>(m_form);
        // The form receives pointers to the live datasets once, at creation, and not copies. They
        // must stay valid as long as the form does, and a refused dialog has to be undone with
        // Cancel below.
        made->EntryDataSet = &cdsEntry;
        made->ItemDataSet = &cdsItem;
        made->CheckClassDataSet = &cdsACheck;
        m_checkEnterForm = made;
    }
    auto& form = *static_cast<TFinVCheckEnterForm*>(m_checkEnterForm.data());
    form.lbTitle->setText(QStringLiteral("记账凭证分录：") + cdsItem.FieldByName(QStringLiteral("ItAcctCode")).AsString() +
                          QStringLiteral(" - ") + cdsItem.FieldByName(QStringLiteral("ItAcctName")).AsString());
    // Posting first keeps what was already typed in the line: a Cancel after the dialog then drops
    // only edits begun later.
    if (cdsItem.State() != platform::dsBrowse)
        cdsItem.Post();
    const int result = RunCheckEnterDialog ? RunCheckEnterDialog(form) : form.exec();
    if (result != QDialog::Accepted) {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        return;
    }
    EnsureLineEdit();
    BuildLineDescription();
    // The recalculation must precede the spread, because SpreadProportionGroup reads the line's
    // ItDebit or ItCredit as its base. A zero quantity leaves the amounts as they are.
    if (!Get("Qty").IsZero()) {
        RecalcLineAmounts();
        SpreadProportionGroup(cdsItem.RecNo());
    }
}

// The dialog is shown for a line in any mode, but its result is written back only when keep is
// set, that is for AutoTag "Y" in VoucherMode "E". Otherwise even an accepted dialog changes
// neither the line nor the settlement list.
void TFinVoucherDM::EditLinePayInfo()
{
    if (m_lineCount == 0 || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    ClientDataSet& pay = cdsItemPayInfo;
    if (!m_payInfoForm)
        m_payInfoForm = TQXCustomForm::Create<TShowPayInfoForm>(m_form);
    auto& form = *static_cast<TShowPayInfoForm*>(m_payInfoForm.data());
    ClientDataSet& shown = *form.cdsPayInfo;
    int mode = m_form ? m_form->EditMode() : 3;
    bool keep = false;
    bool lockMethodAndDate = false;
    bool openMethodAndDate = false;
    {
        // The dialog edits a copy of the voucher's settlement records: the
        // list changes only when the result is kept.
        const QXDllExport::WaitScope wait;
        if (!pay.Active()) {
            // The condition is never true, so the list opens with its columns and no rows, and
            // pay.Data() has a structure to copy.
            pay.SetCommandText(QStringLiteral("WHERE -1=1"));
            pay.Open();
        }
        shown.Close();
        shown.SetData(pay.Data());
        const QString payID = cdsItem.FieldByName(QStringLiteral("PayID")).AsString();
        // A PayID on the line that has no record in the copy is treated like an empty one: a new
        // record with a new GUID is appended, and that id replaces the line's when the result is
        // kept.
        if (!payID.isEmpty() && shown.Locate(QStringLiteral("PayID"), Variant(payID))) {
            shown.Edit();
        } else {
            shown.Append();
            shown.FieldByName(QStringLiteral("PayID")).SetAsString(QXUtils::NewGUIDString());
            shown.FieldByName(QStringLiteral("KeepAccounts")).SetValue(cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value());
        }
        // The line's own values overwrite those of the record found, so the dialog starts from
        // what the line says. The line calls the cheque number PayNum, the record ChequeNo.
        shown.FieldByName(QStringLiteral("PayMethod")).SetValue(cdsItem.FieldByName(QStringLiteral("PayMethod")).Value());
        shown.FieldByName(QStringLiteral("PayDate")).SetValue(cdsItem.FieldByName(QStringLiteral("PayDate")).Value());
        shown.FieldByName(QStringLiteral("ChequeNo")).SetValue(cdsItem.FieldByName(QStringLiteral("PayNum")).Value());
        shown.Post();
        if (cdsEntry.FieldByName(QStringLiteral("AutoTag")).AsString() == QLatin1String("Y") && VoucherMode == QLatin1String("E")) {
            // A system-made voucher in entry mode: its settlement is completed here.
            mode = cdsItem.FieldByName(QStringLiteral("PayNum")).AsString().isEmpty() ? 3 : 2;
            keep = true;
            const bool methodAndDate = !shown.FieldByName(QStringLiteral("PayMethod")).AsString().isEmpty() &&
                                       !shown.FieldByName(QStringLiteral("PayDate")).IsNull();
            const bool settled = cdsEntry.FieldByName(QStringLiteral("DueTag")).AsBoolean() ||
                                 cdsEntry.FieldByName(QStringLiteral("ApproveTag")).AsBoolean();
            // With method and date both filled, the two controls are locked; with one missing they
            // open, unless the voucher is posted or approved. In that last case neither flag is
            // set and the controls stay as SetEditMode left them.
            if (methodAndDate)
                lockMethodAndDate = true;
            else if (!settled)
                openMethodAndDate = true;
        }
    }
    form.SetEditMode(mode);
    if (lockMethodAndDate || openMethodAndDate) {
        form.edPayMethod->setEnabled(openMethodAndDate);
        form.edPayDate->setEnabled(openMethodAndDate);
    }
    form.PayMethodChanged();
    const int result = RunPayInfoDialog ? RunPayInfoDialog(form) : form.exec();
    if (result != QDialog::Accepted || !keep)
        return;
    if (shown.State() != platform::dsBrowse)
        shown.Post();
    const Variant id = shown.FieldByName(QStringLiteral("PayID")).Value();
    if (pay.Locate(QStringLiteral("PayID"), id)) {
        pay.Edit();
    } else {
        pay.Append();
        pay.FieldByName(QStringLiteral("PayID")).SetValue(id);
    }
    // Fields are matched by name, so one that exists in only one of the datasets is passed over.
    // PayID is left out because it is the key the record was just found or created by.
    for (int i = 0; i < shown.FieldCount(); ++i) {
        const Field& f = shown.Fields(i);
        if (Field* t = pay.FindField(f.FieldName()); t && f.FieldName() != QLatin1String("PayID"))
            t->SetValue(f.Value());
    }
    pay.Post();
    // The line is updated only after the record is posted, and is left in edit state for the
    // caller or a later step to post.
    EnsureLineEdit();
    cdsItem.FieldByName(QStringLiteral("PayID")).SetValue(id);
    cdsItem.FieldByName(QStringLiteral("PayMethod")).SetValue(pay.FieldByName(QStringLiteral("PayMethod")).Value());
    cdsItem.FieldByName(QStringLiteral("PayDate")).SetValue(pay.FieldByName(QStringLiteral("PayDate")).Value());
    cdsItem.FieldByName(QStringLiteral("PayNum")).SetValue(pay.FieldByName(QStringLiteral("ChequeNo")).Value());
}

// More than a test: when it answers true, a header in browse state has been put into edit. A
// posted voucher (DueTag) is refused, while ApproveTag is not consulted here.
bool TFinVoucherDM::CanEditLineCheckItem()
{
    if (Updating() || !LineEventGuard || !cdsEntry.Active() || !HasRow(cdsEntry) || Scrolling || Loading)
        return false;
    if (cdsEntry.FieldByName(QStringLiteral("DueTag")).AsBoolean())
        return false;
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
    return true;
}

void TFinVoucherDM::SetLineCheckItem(const char* codeField, const char* nameField, const QString& code, const QString& name)
{
    if (!CanEditLineCheckItem() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    VoucherLineRules(*this, VoucherLineRules::Options{}).SetCodeAndName(codeField, nameField, code, name);
}

void TFinVoucherDM::SetLineSalesDivision(const QString& code, const QString& name)
{
    SetLineCheckItem("OGCode", "OGName", code, name);
}

void TFinVoucherDM::SetLineSalesDept(const QString& code, const QString& name)
{
    SetLineCheckItem("SOCode", "SOName", code, name);
}

void TFinVoucherDM::SetLinePurchaseDept(const QString& code, const QString& name)
{
    SetLineCheckItem("POCode", "POName", code, name);
}

void TFinVoucherDM::SetLineProject(const QString& project)
{
    if (!CanEditLineCheckItem() || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    VoucherLineRules(*this, VoucherLineRules::Options{}).SetProject(cdsProject, project);
}

void TFinVoucherDM::RecalcCurrentLine()
{
    // The flag is set to true on every exit, an exception included, and not to its earlier value,
    // so call this only where FieldGuard is true.
    FieldGuard = false;
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{FieldGuard};
    RecalcLineAmounts();
    SpreadProportionGroup(cdsItem.RecNo());
}
