// The sign-offs of a GL voucher: approval, checking and the cashier's
// signature, each with its undo, as the mode of the entry form names it
// (VoucherMode), and the shell's actions that follow from the voucher's
// state and that mode.
//
// Who may do what is the shared sign-off table (VoucherSignOff.h, which
// the server's hooks read too); with finance option 11 signing and its
// undo need an unapproved voucher. The approver must not be the maker under
// RatifierLimit, and only the user's own unfrozen cashier row signs. A save
// of a sign-off writes only sign-off fields (and the period): ModifyLimit
// does not stop it.

#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "ledger/rules/VoucherSignOff.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QDateTime>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;

namespace {

using VoucherSignOff::Operation;

// Returns a snapshot: later edits of the dataset do not change it, so callers must read it before
// they write the sign-off fields. A closed or empty dataset gives the default state. The cashier's
// signature has no tag and is read from a non-zero CashierID.
VoucherSignOff::State ReadSignOffs(const ClientDataSet& e)
{
    VoucherSignOff::State s;
    if (!e.Active() || e.IsEmpty())
        return s;
    s.approved = e.FieldByName(QStringLiteral("ApproveTag")).AsBoolean();
    s.checked = e.FieldByName(QStringLiteral("CheckTag")).AsBoolean();
    s.posted = e.FieldByName(QStringLiteral("DueTag")).AsBoolean();
    s.signedOff = e.FieldByName(QStringLiteral("CashierID")).AsInteger() != 0;
    return s;
}

bool RatifierLimit()
{
    // The limit applies only if the system data is present, open, not empty and has the field.
    // When any of these is missing the answer is false, and the maker may approve.
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* limit = init && init->Active() && !init->IsEmpty() ? init->FindField(QStringLiteral("RatifierLimit")) : nullptr;
    return limit && limit->AsBoolean();
}

bool SystemMade(const ClientDataSet& e)
{
    return e.FieldByName(QStringLiteral("AutoTag")).AsString() == QLatin1String("Y");
}

// The question answered OK, then the table's refusal raised when the
// operation is not allowed; false when the user declined.
bool Confirm(const QString& question, Operation op, const VoucherSignOff::State& s, int level, bool option11)
{
    if (QXUtils::AskQuestion(question) != 1)
        return false;
    // The refusal is thrown and not returned, so false means only that the user declined, and
    // callers can leave without a message.
    if (!VoucherSignOff::Allowed(op, s, level, option11))
        throw platform::Error(VoucherSignOff::RefusalText(op));
    return true;
}

// A sign-off by the session user: name, id, now and the tag.
void SignAs(ClientDataSet& e, const char* nameField, const char* idField, const char* dateField, const char* tagField)
{
    // These writes only change the dataset in memory; the sign-off is stored later, through
    // RunSignOffSave.
    e.Edit();
    e.FieldByName(QLatin1String(nameField)).SetAsString(QXDllExport::GetUserName());
    e.FieldByName(QLatin1String(idField)).SetAsString(QXDllExport::GetUserID());
    e.FieldByName(QLatin1String(dateField)).SetAsDateTime(DateTime::FromDateTime(QDateTime::currentDateTime()));
    e.FieldByName(QLatin1String(tagField)).SetAsBoolean(true);
}

// A sign-off withdrawn: its fields emptied and its tag (if any) off.
void Unsign(ClientDataSet& e, std::initializer_list<const char*> names, const char* tagField)
{
    e.Edit();
    for (const char* name : names)
        e.FieldByName(QLatin1String(name)).Clear();
    // The cashier's undo passes nullptr, because that signature consists of CashierID alone.
    if (tagField)
        e.FieldByName(QLatin1String(tagField)).SetAsBoolean(false);
}

} // namespace

bool TFinVoucherDM::CashierBeforeApproval() const
{
    return FinanceOption(11);
}

bool TFinVoucherDM::SaveSignOff(bool check, const QString& prefix)
{
    // SignOffSave is true during both CanSave and SaveBill, so each can tell a sign-off from an
    // ordinary save. Approve passes check as true; the undo passes false and goes straight to
    // SaveBill.
    const QScopedValueRollback<bool> signOff(SignOffSave, true);
    if ((check && !CanSave()) || !SaveBill())
        return false;
    QXDllExport::ShellMessage(VoucherStatusText(prefix), QStringLiteral("O"));
    return true;
}

QString TFinVoucherDM::VoucherStatusText(const QString& prefix)
{
    QString numDesc;
    const ClientDataSet& e = cdsEntry;
    // Locate moves the cursor of cdsNumCa. Without a voucher row or a matching NumCa the
    // description stays empty, while the brackets and the dash still appear in the text.
    if (HasRow(e) && cdsNumCa.Active() && cdsNumCa.Locate(QStringLiteral("NumCa"), e.FieldByName(QStringLiteral("NumCa")).Value()))
        numDesc = cdsNumCa.FieldByName(QStringLiteral("NumDesc")).AsString();
    return prefix + m_title + QStringLiteral(" [") + numDesc + QStringLiteral(" - ") +
           (HasRow(e) ? e.FieldByName(QStringLiteral("DocNum")).AsString() : QString()) + QStringLiteral("]。");
}

void TFinVoucherDM::RunSignOffSave(const std::function<void()>& save)
{
    // The pending sign-off fields are posted to the header before the save callback runs.
    if (cdsEntry.State() != platform::dsBrowse)
        cdsEntry.Post();
    // Emptied before the run, so a text found afterwards comes from this save and is shown once as
    // a warning.
    m_messageText.clear();
    QXDllExport::BeginWait();
    RunOperation(save, true);
    if (!m_messageText.isEmpty())
        QXUtils::ShowWarningInfo(m_messageText);
}

// An empty string means the voucher may be approved. The tests run from the most basic to the
// user's rights and the first that applies wins: a voucher both posted and approved gets the
// posted text.
QString TFinVoucherDM::EntryApprovalRefusal()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return QStringLiteral("没有可以审核的凭证。");
    // A DocEntry of zero or less counts as not saved, even when the row is no longer marked as
    // inserted.
    if (e.GetUpdateStatus() == platform::usInserted || e.FieldByName(QStringLiteral("DocEntry")).AsInteger() <= 0)
        return QStringLiteral("凭证尚未保存，请先保存凭证再审核。");
    // Unsaved changes are refused so that the approval is given to the contents already stored.
    if (IsModified())
        return QStringLiteral("凭证已经修改，请先保存凭证再审核。");
    const VoucherSignOff::State s = ReadSignOffs(e);
    if (s.posted)
        return VoucherSignOff::PostedText();
    if (s.approved)
        return QStringLiteral("此凭证已经审核。");
    if (!VoucherSignOff::Allowed(Operation::Approve, s, m_accessLevel, CashierBeforeApproval()))
        return QStringLiteral("没有凭证审核权限，不能审核此凭证。");
    return {};
}

// Performs approval, checking or the cashier's signature, whichever VoucherMode names. Refusals,
// the date and the period come first, then the mode's question and fields, and the save last; each
// early return leaves before anything is stored.
void TFinVoucherDM::Approve()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return;
    const bool entryMode = VoucherMode == QLatin1String("E");
    if (entryMode) {
        if (const QString refusal = EntryApprovalRefusal(); !refusal.isEmpty()) {
            QXUtils::ShowInformation(refusal);
            return;
        }
    }
    const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
    if (docDate.IsNull()) {
        QXUtils::ShowInformation(QStringLiteral("没有输入记账日期！"));
        return;
    }
    // The period is checked and assigned only while the voucher is unapproved. Checking or signing
    // one that is already approved leaves its PeriodID alone.
    if (!e.FieldByName(QStringLiteral("ApproveTag")).AsBoolean()) {
        QString refusal;
        // The tests below read the period row from cdsPublic, which OpenPeriodRow fills, so it has
        // to run first. Only one reason is reported, in the order missing, closed, inactive,
        // frozen.
        if (!OpenPeriodRow(docDate.AsDateTime().Date()))
            refusal = QStringLiteral("凭证记账日期所在期间不存在，不能添加凭证。");
        else if (cdsPublic.FieldByName(QStringLiteral("GLPost")).AsBoolean())
            refusal = QStringLiteral("凭证记账日期所在期间已经结账，不能添加凭证。");
        else if (cdsPublic.FieldByName(QStringLiteral("Active")).AsString() != QLatin1String("Y"))
            refusal = QStringLiteral("凭证记账日期所在会计期间没有激活，不可以添加记账凭证。");
        else if (cdsPublic.FieldByName(QStringLiteral("Locked")).AsString() == QLatin1String("Y"))
            refusal = QStringLiteral("凭证记账日期所在会计期间被冻结，不可以添加记账凭证。");
        if (!refusal.isEmpty()) {
            QXUtils::ShowErrorInfo(refusal);
            return;
        }
        if (e.State() == platform::dsBrowse)
            e.Edit();
        // PeriodID must be taken over here, because the cashier branch reopens cdsPublic for
        // another table. An equal value is not written again.
        Field& period = e.FieldByName(QStringLiteral("PeriodID"));
        const Variant found = cdsPublic.FieldByName(QStringLiteral("PeriodID")).Value();
        if (period.Value() != found)
            period.SetValue(found);
    }
    // Taken before SignAs sets any tag, so the table judges the voucher as it was before this
    // sign-off.
    const VoucherSignOff::State s = ReadSignOffs(e);
    const int level = m_accessLevel;
    const bool option11 = CashierBeforeApproval();
    if (entryMode || VoucherMode == QLatin1String("Approve")) {
        // The maker is turned away before the question is asked. Only approval compares the two
        // users; checking and the cashier's signature do not.
        if (RatifierLimit() && e.FieldByName(QStringLiteral("MakerID")).AsString() == QXDllExport::GetUserID()) {
            QXUtils::ShowWarningInfo(VoucherSignOff::MakerIsApproverText());
            return;
        }
        if (!Confirm(QStringLiteral("是否审核此凭证？"), Operation::Approve, s, level, option11))
            return;
        SignAs(e, "Ratifier", "RatifierID", "ApproveDate", "ApproveTag");
        // DocStatus and StatusDesc change together with the approval, and UnApprove sets both
        // back. Checking and signing leave them as they are.
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
        e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(SystemMade(e) ? QStringLiteral("系统产生-正文") : QStringLiteral("正文"));
    } else if (VoucherMode == QLatin1String("Check")) {
        if (!Confirm(QStringLiteral("是否复核此凭证？"), Operation::Check, s, level, option11))
            return;
        SignAs(e, "Checker", "CheckerID", "CheckerDate", "CheckTag");
    } else if (VoucherMode == QLatin1String("Cashier")) {
        const Variant emp = EntryData::SessionVar(QStringLiteral("EmpID"));
        // Without an employee in the session the id is 0, which ReadSignOffs takes as unsigned.
        // The query below must return a row before this id can be written.
        const int empID = emp.IsEmpty() ? 0 : emp.ToInt();
        // The shared dataset is closed before its provider and command are changed, and from here
        // on it no longer holds the period row.
        cdsPublic.Close();
        cdsPublic.SetProviderName(QStringLiteral("QX_DMCashier"));
        cdsPublic.SetCommandText(QStringLiteral("WHERE CashierID = %1 AND Frozen = 0").arg(empID));
        cdsPublic.Open();
        if (cdsPublic.IsEmpty())
            throw platform::Error(VoucherSignOff::InvalidCashierText());
        if (!Confirm(QStringLiteral("是否对此凭证进行出纳签字？"), Operation::Cashier, s, level, option11))
            return;
        e.Edit();
        e.FieldByName(QStringLiteral("CashierID")).SetAsInteger(empID);
    } else {
        // Any other mode, "B" for instance, ends in this error before the save is reached.
        throw platform::Error(QStringLiteral("系统未知错误！"));
    }
    RunSignOffSave([this] { SaveSignOff(true, QStringLiteral("成功审核")); });
}

// Works only in the modes "Approve", "Check" and "Cashier"; the entry mode "E" ends in the error
// below. A posted voucher is refused in every mode before any question is asked.
void TFinVoucherDM::UnApprove()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return;
    const VoucherSignOff::State s = ReadSignOffs(e);
    if (s.posted)
        throw platform::Error(VoucherSignOff::PostedText());
    const int level = m_accessLevel;
    const bool option11 = CashierBeforeApproval();
    QString prefix;
    if (VoucherMode == QLatin1String("Approve")) {
        if (!Confirm(QStringLiteral("是否撤销此凭证的审核？"), Operation::UndoApprove, s, level, option11))
            return;
        // Withdrawing the approval also empties CashierID, so a cashier's signature is lost with
        // it and has to be given again. The checker's fields remain.
        Unsign(e, {"CashierID", "Ratifier", "RatifierID", "ApproveDate"}, "ApproveTag");
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
        e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(SystemMade(e) ? QStringLiteral("系统产生") : QStringLiteral("草稿"));
        prefix = QStringLiteral("成功反审核");
    } else if (VoucherMode == QLatin1String("Check")) {
        if (!Confirm(QStringLiteral("是否撤销此凭证的复核？"), Operation::UndoCheck, s, level, option11))
            return;
        Unsign(e, {"Checker", "CheckerID", "CheckerDate"}, "CheckTag");
        prefix = QStringLiteral("成功撤销复核");
    } else if (VoucherMode == QLatin1String("Cashier")) {
        if (!Confirm(QStringLiteral("是否撤销此凭证的出纳签字？"), Operation::UndoCashier, s, level, option11))
            return;
        Unsign(e, {"CashierID"}, nullptr);
        prefix = QStringLiteral("成功撤销出纳签字");
    } else {
        throw platform::Error(QStringLiteral("系统未知错误！"));
    }
    // The callback captures locals such as prefix by reference, so it has to run before this
    // method returns; it must not be stored for later.
    RunSignOffSave([&] {
        const bool blankRow = AutoBlankRow;
        AutoBlankRow = false;
        if (SaveSignOff(false, prefix)) {
            AutoBlankRow = blankRow;
            // The subtitle is read from the header row after the save, and is empty if no row is
            // left.
            m_subTitle = HasRow(e) ? e.FieldByName(QStringLiteral("StatusDesc")).AsString() : QString();
            if (m_form)
                m_form->SetSubTitle(m_subTitle);
            m_stateCode = 5;
            return;
        }
        // The stored voucher shows again; the save's text is the message.
        e.CancelUpdates();
        if (!m_checkErrorText.isEmpty())
            m_messageText = m_checkErrorText;
    });
}

// Sets the shell's buttons from the mode, the sign-offs, the access level and the current line. It
// only reads the voucher, so it has to be called again after any of these change.
void TFinVoucherDM::ApplyModeToActions()
{
    ClientDataSet& e = cdsEntry;
    const bool hasRow = HasRow(e);
    const bool entry = VoucherMode == QLatin1String("E");
    // The state code is settled before the shell is looked up, so it is right even without a
    // shell. A protected system-made voucher goes from 1 to 3 in entry mode, which turns off the
    // row actions and deletion below, as both need 1.
    if (!entry)
        m_stateCode = 5;
    else if (m_stateCode == 1 && hasRow && SystemMade(e) && ProtectSystemVouchers)
        m_stateCode = 3;
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    const VoucherSignOff::State s = ReadSignOffs(e);
    const int level = m_accessLevel;
    const bool entryLevel = VoucherSignOff::EntryLevel(level);
    const bool option11 = CashierBeforeApproval();
    // The sign-off that sbEnter performs in the mode, and its undo.
    bool enter = false;
    // These starting values stand for modes without a pair of their own, such as "B": visibility
    // follows the approval, but neither button can be clicked. Entry mode changes only enter, so
    // its undo stays disabled.
    bool enterVisible = !s.approved;
    bool undo = false;
    bool undoVisible = s.approved;
    // Fills all four values from one pair of operations, so a button and its undo are judged on
    // the same snapshot, level and option.
    const auto buttons = [&](Operation op, Operation undoOp) {
        enter = VoucherSignOff::Allowed(op, s, level, option11);
        enterVisible = VoucherSignOff::Visible(op, s);
        undo = VoucherSignOff::Allowed(undoOp, s, level, option11);
        undoVisible = VoucherSignOff::Visible(undoOp, s);
    };
    if (VoucherMode == QLatin1String("Approve"))
        buttons(Operation::Approve, Operation::UndoApprove);
    else if (entry)
        // The entry mode's 审核 stays clickable on a voucher not approved
        // or posted: it approves a stored voucher or says why it cannot.
        enter = !s.approved && !s.posted;
    else if (VoucherMode == QLatin1String("Check"))
        buttons(Operation::Check, Operation::UndoCheck);
    else if (VoucherMode == QLatin1String("Cashier"))
        buttons(Operation::Cashier, Operation::UndoCashier);
    // An empty dataset gives the default state, which the table may well allow, so the presence of
    // a row is required separately.
    enter = enter && hasRow;
    undo = undo && hasRow;
    shell->SetActionState(QStringLiteral("sbEnter"), enter, enterVisible);
    shell->SetActionState(QStringLiteral("sbUnEnter"), undo, undoVisible);

    const bool newRow = !hasRow || e.GetUpdateStatus() == platform::usInserted;
    const bool signing = VoucherMode == QLatin1String("Approve") || VoucherMode == QLatin1String("Check") ||
                         VoucherMode == QLatin1String("Cashier") || VoucherMode == QLatin1String("B");
    static const char* const rowActions[] = {"DataRowAppend", "DataRowDelete", "DataRowInsert", "DataRowCopy"};
    // In the signing modes the editing actions stay visible but disabled, whatever the access
    // level.
    if (signing) {
        for (const char* name : {"sbSave", "sbAppend", "DataDelete", "DataRowAppend", "DataRowDelete", "DataRowInsert", "DataRowCopy"})
            shell->SetActionState(QLatin1String(name), false, true);
    } else {
        // Saving does not depend on the state code, so a protected system-made voucher (code 3)
        // can still be saved in entry mode although its rows cannot be added or removed.
        const bool saving = entryLevel && !s.posted;
        shell->SetActionState(QStringLiteral("sbSave"), saving, true);
        shell->SetActionState(QStringLiteral("sbCancel"), saving, true);
        shell->SetActionState(QStringLiteral("DataDelete"), entryLevel && m_stateCode == 1 && !newRow, true);
        for (const char* name : rowActions)
            shell->SetActionState(QLatin1String(name), entryLevel && m_stateCode == 1, true);
    }
    const bool hasLines = m_lineCount > 0;
    shell->SetActionState(QStringLiteral("sbAccessories"),
                          level >= 1 && level <= 3 && hasLines && e.State() != platform::dsInsert && !newRow, true);
    const auto lineReference = [&](const char* field) {
        // The answer belongs to the current line and goes stale when the cursor moves. The field
        // is looked up only on an open dataset, and a missing field or a reference of zero
        // disables the button.
        const Field* f = cdsItem.Active() ? cdsItem.FindField(QLatin1String(field)) : nullptr;
        return hasLines && f && !cdsItem.IsEmpty() && f->AsInteger() > 0;
    };
    shell->SetActionState(QStringLiteral("sbTarget"), lineReference("TargetEntry"), true);
    shell->SetActionState(QStringLiteral("sbBase"), lineReference("BaseEntry"), true);
    if (cdsNavigation.Active()) {
        // RecNo counts from 1: at 1 of 5 only next and last are enabled, at 5 of 5 only first and
        // prior, and with a single voucher none. While cdsNavigation is closed the four actions
        // keep their former state.
        const int at = cdsNavigation.RecNo();
        const int count = cdsNavigation.RecordCount();
        shell->SetActionState(QStringLiteral("DataFirst"), at > 1, true);
        shell->SetActionState(QStringLiteral("DataPrior"), at > 1, true);
        shell->SetActionState(QStringLiteral("DataNext"), at < count, true);
        shell->SetActionState(QStringLiteral("DataLast"), at < count, true);
    }
}
