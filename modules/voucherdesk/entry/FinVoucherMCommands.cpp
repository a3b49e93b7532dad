// TFinVoucherMForm: the toolbar, header and auxiliary-panel commands, the
// module parameters and printing. Most commands hand the work to the
// voucher data module; what decides without the form is in
// FinVoucherMRules.h. The modal dialogs run through RunDialog when it is
// set (tests answer them), else exec.

#include "modules/voucherdesk/entry/FinVoucherMForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/FinAccountingEntryMForm.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/entry/FinVoucherMRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QLabel>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;

namespace {

using EntryData::HasRow;

// A fixed list of two columns built once (cdsDC, cdsControlType).
void FillPairs(ClientDataSet& list, const char* keyField, const char* textField,
               std::initializer_list<std::pair<const char*, const char*>> rows)
{
    // An open list is already filled; a second call would otherwise add the same rows again.
    if (list.Active())
        return;
    list.ClearFields();
    list.AddField(QLatin1String(keyField), FieldType::WideString, 10);
    list.AddField(QLatin1String(textField), FieldType::WideString, 40);
    list.CreateDataSet();
    for (const auto& [key, text] : rows) {
        list.Append();
        list.FieldByName(QLatin1String(keyField)).SetAsString(QString::fromUtf8(key));
        list.FieldByName(QLatin1String(textField)).SetAsString(QString::fromUtf8(text));
        list.Post();
    }
    // Makes the rows the list's original data, so they do not count as pending inserts.
    list.MergeChangeLog();
}

// target takes source's rows (and structure) as its own data.
void CopyList(ClientDataSet& target, const ClientDataSet& source)
{
    // A closed source leaves the target as it was, rather than emptying it.
    if (!source.Active())
        return;
    target.Close();
    target.SetXMLData(source.XMLData());
}

// The shell's list dataset closed and reopened (a definition dialog saved).
} // namespace

// ------------------------------------------------------------------ module parameters

void TFinVoucherMForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // ReadModuleParams decides the action from kind and name alone; value only supplies the
    // voucher. ModuleMode is set even when there is no data module yet, and the frame then handles
    // the rest.
    const FinVoucherMRules::ModuleParams p = FinVoucherMRules::ReadModuleParams(kind, name);
    ModuleMode = p.moduleMode;
    if (!HasModule()) {
        TVoucherEntryFrame::SetModuleParams(kind, name, value);
        return;
    }
    TFinVoucherDM& dm = VoucherDM();
    dm.LineEventGuard = false;
    // Set before the switch, so that opening, copying and reversing already find the new mode.
    dm.VoucherMode = p.voucherMode;
    // The shell's tree passes an empty text when a node names no voucher.
    const bool noEntry =
        value.IsEmpty() || (value.Type() == platform::VariantType::String && value.StringRef().trimmed().isEmpty());
    // -1 stands for no voucher. The blank text is caught above so that it never reaches ToInt.
    const int docEntry = noEntry ? -1 : value.ToInt();
    // Calls TQXCustomChildForm's version directly, passing over TVoucherEntryFrame's, because the
    // bill is opened here. Only the Base action goes through the frame.
    const auto open = [&] {
        TQXCustomChildForm::SetModuleParams(kind, name, value);
        dm.RunOperation([&] { dm.OpenBill(docEntry); }, false);
    };
    switch (p.action) {
    case FinVoucherMRules::OpenAction::SignOff:
        open();
        break;
    case FinVoucherMRules::OpenAction::Copy:
        TQXCustomChildForm::SetModuleParams(kind, name, value);
        dm.CopyFromVoucher(docEntry);
        break;
    case FinVoucherMRules::OpenAction::Reverse:
        TQXCustomChildForm::SetModuleParams(kind, name, value);
        dm.ReverseVoucher(docEntry);
        break;
    case FinVoucherMRules::OpenAction::Entry:
        // The remark's writability is set here and for Base, in both cases before the opening; the
        // other actions leave it as it is.
        SetEditorWritable(edRemark, !p.remarkReadOnly);
        open();
        break;
    case FinVoucherMRules::OpenAction::Base:
        SetEditorWritable(edRemark, !p.remarkReadOnly);
        TVoucherEntryFrame::SetModuleParams(kind, name, value);
        break;
    }
}

// ------------------------------------------------------------------ voucher lists

void TFinVoucherMForm::ListForPeriod()
{
    // Without a bound date editor or a date there is no period to list.
    if (!HasModule() || !edDocDate->GetField() || edDocDate->EditValue().IsEmpty())
        return;
    const QDate date = edDocDate->EditValue().ToDateTime().Date();
    // cdsPublic is shared by several commands of this form, so it is closed before it gets a new
    // provider and command, and again once its values are taken.
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsPublic->SetCommandText(FinVoucherMRules::PeriodOfDateCommand(date));
    cdsPublic->Open();
    // If no period holds the date, both stay null dates and are passed on like that.
    QDate from;
    QDate to;
    if (!cdsPublic->IsEmpty()) {
        from = cdsPublic->FieldByName(QStringLiteral("PostingFrom")).AsDateTime().Date();
        to = cdsPublic->FieldByName(QStringLiteral("PostingTo")).AsDateTime().Date();
    }
    cdsPublic->Close();
    VoucherDM().FindWithText(FinVoucherMRules::PeriodVouchersCondition(from, to));
}

void TFinVoucherMForm::ListUnapproved()
{
    if (HasModule())
        VoucherDM().FindWithText(QStringLiteral("ApproveTag = 0"));
}

void TFinVoucherMForm::ListUnposted()
{
    if (HasModule())
        VoucherDM().FindWithText(QStringLiteral("DueTag = 0"));
}

// ------------------------------------------------------------------ templates

void TFinVoucherMForm::ImportTemplet()
{
    // A read-only template number also blocks the import, since both ways put a template into the
    // voucher. Without a find class there is no dialog to show.
    if (!HasModule() || edVTempletNum->EffectiveReadOnly() || !TempletFindClass)
        return;
    // The dialog is made once and kept, so its fixed condition is needed only here.
    if (!m_templetFind) {
        m_templetFind = TempletFindClass(this);
        m_templetFind->SetFixedWhere(QStringLiteral("DocStatus = 'AC'"));
    }
    if (RunModal(*m_templetFind) != QDialog::Accepted)
        return;
    // The rows belong to the find dialog, which stays alive as a member while the template is
    // read.
    ClientDataSet* rows = m_templetFind->GetMainDataSet();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    VoucherDM().NewFromTemplate(rows);
    UpdateState();
}

void TFinVoucherMForm::TempletNumEntered(Variant& value, QString& errorText, bool& error)
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        // Null means a new voucher without a template.
        dm.NewFromTemplate(nullptr);
        return;
    }
    ClientDataSet& templet = dm.cdsPublic;
    templet.Close();
    templet.SetProviderName(QStringLiteral("QX_FINDocVTemplet"));
    templet.SetCommandText(QStringLiteral("WHERE DocSNum = ") + EntryData::Quoted(text) +
                           QStringLiteral(" ORDER BY DocEntry"));
    templet.Open();
    // An unknown number ends here, before NewFromTemplate, so the voucher on screen stays as it
    // is.
    if (templet.IsEmpty()) {
        templet.Close();
        error = true;
        errorText = QStringLiteral("未找到指定编号的凭证模板记录！");
        return;
    }
    // Should several templates carry the number, the order by DocEntry makes this the one with the
    // lowest.
    templet.First();
    dm.NewFromTemplate(&templet);
}

void TFinVoucherMForm::OpenTemplet()
{
    if (HasModule())
        VoucherDM().OpenTemplate();
}

void TFinVoucherMForm::ClearPercentLink()
{
    if (!HasModule() || !HasRow(VoucherDM().cdsEntry))
        return;
    ClientDataSet& e = VoucherDM().cdsEntry;
    // An edit or insert already under way is continued; only a browsing dataset has to be
    // switched.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("VDocType")).Clear();
    // Post puts the cleared field into the record, together with any other pending header change.
    // Edit then leaves the header ready for further input.
    e.Post();
    e.Edit();
}

// ------------------------------------------------------------------ reversal and copy

void TFinVoucherMForm::ReverseVoucherClicked()
{
    if (!HasModule())
        return;
    // 1 is the yes answer; any other ends the command.
    if (QXUtils::AskQuestion(QStringLiteral("确定产生此凭证的冲销凭证？")) != 1 || !HasRow(VoucherDM().cdsEntry))
        return;
    VoucherDM().ReverseCurrent();
    UpdateState();
}

void TFinVoucherMForm::CopyVoucherClicked()
{
    if (!HasModule() || !HasRow(VoucherDM().cdsEntry))
        return;
    VoucherDM().CopyCurrentVoucher();
    UpdateState();
}

// Brings the date editor in line with the tick box.
void TFinVoucherMForm::ReverseChecked()
{
    if (!HasModule() || !ckReverse || !edReverseDate)
        return;
    ClientDataSet& e = VoucherDM().cdsEntry;
    const bool reversal = HasRow(e) && e.FieldByName(QStringLiteral("ReverseTag")).AsBoolean();
    const bool ticked = ckReverse->isChecked();
    // The date can be typed only while the box is ticked, and never on a voucher that is itself a
    // reversal.
    SetEditorWritable(edReverseDate, ticked && !reversal);
    // Clears the date only if one is stored, so that unticking does not put an unchanged header
    // into edit state. A reversal keeps its date. The cleared field is not posted here.
    if (!ticked && !reversal && HasRow(e) && !e.FieldByName(QStringLiteral("ReverseDate")).IsNull()) {
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("ReverseDate")).Clear();
    }
}

// ------------------------------------------------------------------ line commands

void TFinVoucherMForm::EditCashFlow()
{
    if (!HasModule())
        return;
    // The indicator is refreshed after the dialog whatever its outcome, as nothing here tells
    // whether the cash flow changed.
    VoucherDM().EditCashFlow();
    UpdateCashFlowIndicator();
}

void TFinVoucherMForm::SelectAccount()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    dm.PickAccounts();
    ArrangeAuxPanel();
    // Looks at the line, not at the dialog's result: an account that was there before a cancelled
    // pick moves the focus too.
    if (HasRow(dm.cdsItem) && dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).AsInteger() > 0) {
        // The focus leaves the account cell as after Enter.
        int key = Qt::Key_Return;
        DoKeyDown(key, Qt::NoModifier);
    }
}

// Differs from SelectAccount in where it ends: the focus goes straight to the debit cell instead
// of following the Return key.
void TFinVoucherMForm::AccountButtonClicked()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    dm.PickAccounts();
    if (HasRow(dm.cdsItem) && dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).AsInteger() > 0)
        FocusField("ItDebit");
    ArrangeAuxPanel();
}

void TFinVoucherMForm::OpenAccountDetailBook()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    // 0 covers both a missing line and a line without an account, so one check below serves for
    // both.
    const int acctID = HasRow(dm.cdsItem) ? dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).AsInteger() : 0;
    if (acctID <= 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("必须首先选择科目。"));
        return;
    }
    const QXDllExport::WaitScope wait;
    QXDllExport::LockShellUpdate();
    // Unlocks the shell on the way out, also when the period error below is thrown. Without it the
    // shell would stay locked.
    struct Unlock {
        ~Unlock() { QXDllExport::UnlockShellUpdate(); }
    } unlock;
    const Variant date = edDocDate->EditValue();
    // Stays 0 when the date is empty or no period holds it; both cases end in the same error.
    int periodID = 0;
    if (!date.IsEmpty()) {
        cdsPublic->Close();
        cdsPublic->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        cdsPublic->SetCommandText(FinVoucherMRules::PeriodOfDateCommand(date.ToDateTime().Date()));
        cdsPublic->Open();
        if (!cdsPublic->IsEmpty())
            periodID = cdsPublic->FieldByName(QStringLiteral("PeriodID")).AsInteger();
        cdsPublic->Close();
    }
    if (periodID == 0)
        throw platform::Error(QStringLiteral("给定记账日期无效"));
    // The account, the period and the system currency travel in this one text, which the ledger
    // module gets as its parameter.
    const QString packet =
        FinVoucherMRules::LedgerConditionPacket(*cdsOpenWhere, acctID, periodID, QXDllExport::SysValues.SysCur);
    QXDllExport::OpenModule(QStringLiteral("F062"), Handle(), QStringLiteral("O:GL"), QStringLiteral("GL"), Variant(packet));
}

void TFinVoucherMForm::NewAccount()
{
    if (!HasModule())
        return;
    // The lists and the editor are prepared on the first use and kept; later calls only reset the
    // editor and show it.
    if (!m_accountEditor) {
        if (!cdsAcctType->Active())
            cdsAcctType->Open();
        // Takes a copy of the shell's currencies and adds the ALLCUR row to that copy, so the
        // shell's own list does not get it. Without ListData cdsCur stays closed, and CopyList
        // then skips it.
        if (!cdsCur->Active() && QXDllExport::ListData) {
            cdsCur->SetXMLData(QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_DocCur")).XMLData());
            cdsCur->Append();
            cdsCur->FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("ALLCUR"));
            cdsCur->FieldByName(QStringLiteral("CurrName")).SetAsString(QStringLiteral("多货币"));
            cdsCur->Post();
            cdsCur->MergeChangeLog();
        }
        FillPairs(*cdsDC, "DC", "DCDesc", {{"D", "借"}, {"C", "贷"}});
        FillPairs(*cdsControlType, "ControlType", "ControlTypeDesc", {{"1", "收入"}, {"2", "支出"}, {"3", "其它"}});
        if (!cdsCostRules->Active())
            cdsCostRules->Open();
        m_accountEditor = TQXCustomForm::Create<TFinAccountingEntryMForm>(this);
        m_accountEditor->lbItemDesc->setVisible(false);
        // The editor works on its own datasets, so these are filled by copy and not shared.
        CopyList(*m_accountEditor->cdsDC, *cdsDC);
        CopyList(*m_accountEditor->cdsAcctType, *cdsAcctType);
        CopyList(*m_accountEditor->cdsControlType, *cdsControlType);
        CopyList(*m_accountEditor->cdsCur, *cdsCur);
        CopyList(*m_accountEditor->cdsCostRules, *cdsCostRules);
    }
    TFinAccountingEntryMForm& editor = *m_accountEditor;
    // The editor is reused, so whatever the last use left behind is reset before it is shown
    // again. AcctID 0 goes with adding an account.
    editor.AcctID = 0;
    editor.DefaultPLevelCode.clear();
    editor.DefaultAcctType = 1;
    editor.SetTitle(QStringLiteral(" 会计科目：添加"));
    editor.ckEnter->setChecked(false);
    // Must be false beforehand: the dialog's result is not used, and Saved alone decides whether
    // the account list is reopened.
    editor.Saved = false;
    RunModal(editor);
    if (editor.Saved) {
        // Closing and opening again fetches the list with the new account in it.
        cdsAcct->Close();
        cdsAcct->Open();
    }
}

void TFinVoucherMForm::ShowRefEntry()
{
    if (HasModule())
        VoucherDM().OpenBaseDocument();
}

// ------------------------------------------------------------------ header editors

void TFinVoucherMForm::HandWrittenClicked()
{
    if (!HasModule())
        return;
    // Comes first, because the visibility of edDocNum is read right after it.
    SetDocNumEditable();
    if (edDocNum->isVisible())
        edDocNum->setFocus();
    const Variant word = edNumCa->EditValue();
    // The number depends on the voucher word, so the module is told the word again; without a word
    // there is nothing to tell.
    if (!word.IsEmpty())
        VoucherDM().NumCaChanged(word.ToInt());
}

void TFinVoucherMForm::NumCaChanged()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    const Variant word = edNumCa->EditValue();
    if (word.IsEmpty())
        return;
    // The title then follows the word: its CaptionDesc, or its NumDesc if that is empty, or the
    // fixed text when the word is not in the list.
    dm.NumCaChanged(word.ToInt());
    // Opened on first need and left open for later changes of the word.
    if (!dm.cdsPZZ.Active())
        dm.cdsPZZ.Open();
    if (dm.cdsPZZ.Locate(QStringLiteral("NumCa"), word)) {
        const QString caption = dm.cdsPZZ.FieldByName(QStringLiteral("CaptionDesc")).AsString();
        SetTitle(caption.isEmpty() ? dm.cdsPZZ.FieldByName(QStringLiteral("NumDesc")).AsString() : caption);
    }
    else
        SetTitle(QStringLiteral("记帐凭证"));
}

void TFinVoucherMForm::DocDateChanged()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    // A change that comes while the module loads or updates lines is not the user's entry and must
    // not set off the date handling.
    if (dm.Loading || dm.ItemUpdating())
        return;
    const Variant date = edDocDate->EditValue();
    if (!date.IsEmpty())
        dm.DocDateChanged(date.ToDateTime());
}

void TFinVoucherMForm::ExplanationButtonClicked()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    // Made on first use and kept for the form's life.
    if (!m_explanationList)
        m_explanationList = TQXCustomForm::Create<TDefExplanationForm>(this);
    TDefExplanationForm& list = *m_explanationList;
    list.setWindowTitle(QStringLiteral("从清单选择"));
    const bool accepted = RunModal(list) == QDialog::Accepted;
    // The dialog's answer is passed in rather than tested here. The two callbacks send the
    // explanation and the account through the same module methods as typed input; false ends
    // without moving the focus.
    if (!VoucherAuxEntry::TakeStandardExplanation(
            list, accepted, dm.cdsPublic, dm.cdsItem, dm.cdsEntry,
            [&dm](Variant& v, QString& t, bool& e) {
                dm.Scrolling = false;
                dm.ExplanationEntered(v, t, e);
            },
            [&dm](ClientDataSet& account) { dm.ApplyLineAccount(account); }))
        return;
    ClientDataSet& line = dm.cdsItem;
    // A line that already has an account goes on to the amount; otherwise the account is the next
    // thing to enter.
    FocusField(HasRow(line) && line.FieldByName(QStringLiteral("ItAcctID")).AsInteger() >= 1 ? "ItDebit" : "ItAcctCode");
}

// ------------------------------------------------------------------ auxiliary panel

void TFinVoucherMForm::ProjectChanged()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    if (dm.Loading || dm.ItemUpdating())
        return;
    const Variant project = edProject->EditValue();
    // An emptied editor passes an empty text, so removing the project reaches the line as well.
    dm.SetLineProject(project.IsEmpty() ? QString() : project.ToString());
}

void TFinVoucherMForm::ShowPayInfo()
{
    if (HasModule())
        VoucherDM().EditLinePayInfo();
}

// ------------------------------------------------------------------ printing

void TFinVoucherMForm::PrintBill()
{
    if (!HasModule())
        return;
    TFinVoucherDM& dm = VoucherDM();
    if (dm.LineCount() == 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("不可以打印空凭证。"));
        return;
    }
    // A writable date marks a voucher that can still be changed, so unsaved input is settled
    // first. Otherwise printing goes ahead at once.
    if (EditorWritable(edDocDate)) {
        // No, Cancel, a refused check or a failed save print nothing: what
        // was printed would not be what is stored.
        bool goOn = true;
        // Emptied first, so that a message found after the operation comes from this save and not
        // from an earlier one.
        dm.ClearMessageText();
        QXDllExport::BeginWait();
        dm.RunOperation(
            [&] {
                // CanSave runs before SaveBill, and a refusal skips the saving. An unmodified
                // voucher is not asked about and goOn stays true.
                if (dm.IsModified())
                    goOn = AskSave([&dm] { return dm.CanSave() && dm.SaveBill(); }) == SaveAnswer::Saved;
            },
            true);
        // Tested before goOn, so that the reason for a refusal is shown. A message stops the
        // printing even if goOn is still true.
        if (!dm.MessageText().isEmpty()) {
            QXUtils::ShowWarningInfo(dm.MessageText());
            return;
        }
        if (!goOn)
            return;
    }
    {
        const QXDllExport::WaitScope wait;
        ClientDataSet& lines = dm.cdsItem;
        // Remembers the line to return to; 0 means there was none.
        const int at = lines.Active() && !lines.IsEmpty() ? lines.RecNo() : 0;
        const bool guard = dm.LineEventGuard;
        // Keeps the line events quiet while the print rows are filled, so that reading the lines
        // does not count as the user's work on them.
        dm.LineEventGuard = false;
        if (grdItem)
            grdItem->BeginUpdate();
        lines.DisableControls();
        // Puts the state back when the block ends, also after an exception, and thus before the
        // print module opens.
        struct Restore {
            TFinVoucherMForm& form;
            ClientDataSet& lines;
            bool guard;
            int at;
            ~Restore()
            {
                // The record is set while the controls are still disabled, so the grid does not
                // follow the move. It is checked against the count in case there are fewer lines
                // now.
                if (at > 0 && at <= lines.RecordCount())
                    lines.SetRecNo(at);
                lines.EnableControls();
                if (form.grdItem)
                    form.grdItem->EndUpdate();
                form.VoucherDM().LineEventGuard = guard;
            }
        } restore{*this, lines, guard, at};
        cdsPrintData->Close();
        cdsPrintData->SetProviderName(QStringLiteral("QX_FINDocVoucherListCurt"));
        // A condition that is never true: opening brings the columns without rows, and
        // FillPrintRows supplies the content.
        cdsPrintData->SetCommandText(QStringLiteral("WHERE -1=1"));
        cdsPrintData->Open();
        FinVoucherMRules::FillPrintRows(*cdsPrintData, dm.cdsEntry, lines, dm.LineCount());
    }
    const int handle = QXDllExport::OpenModule(QStringLiteral("PRTB"), Handle(), QStringLiteral("O"),
                                               QStringLiteral("会计凭证"), Variant(TFinVoucherDM::ObjectType));
    // A handle of 0 or less means no module was opened, so there is nothing to hand the rows to.
    if (handle <= 0 || !QXDllExport::ShellIntf)
        return;
    // The rows go over as XML text, so the print module does not depend on cdsPrintData
    // afterwards. They are sent before the "R" call, which carries no data of its own.
    QXDllExport::ShellIntf->SetFormParams(handle, QStringLiteral("D"), QStringLiteral("DATA"),
                                          Variant(cdsPrintData->XMLData()));
    QXDllExport::ShellIntf->SetFormParams(handle, QStringLiteral("R"), QString(), Variant());
}
