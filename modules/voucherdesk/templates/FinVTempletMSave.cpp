// TFinVTempletMForm: the check before saving, the save (and the
// re-approval of a changed template) and the shell actions.

#include "modules/voucherdesk/templates/FinVTempletMForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/entry/FinVoucherMRules.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Field;

namespace {

bool Blank(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

// The codes D, W and M demand a frequency value; any other, T and empty included, does not.
bool TakesValue(const QString& frequency)
{
    return frequency == QLatin1String("D") || frequency == QLatin1String("W") || frequency == QLatin1String("M");
}

QString EditorText(const platform::ui::CustomEdit* editor)
{
    return editor ? editor->EditText() : QString();
}

} // namespace

namespace FinVTempletMForm {

// Checks in stages and stops at the first failure: header texts, line count, duplicate number,
// then the rows and the voucher word's accounts. Header failures and a missing line return a text
// in information, a duplicate returns one in warning. Row failures leave both empty and give their
// text to the module, which is how ValidateInput tells them apart.
SaveCheckOutcome RunSaveCheck(TFinVTempletDM& dm, ClientDataSet& publicData, const SaveCheckInput& in)
{
    SaveCheckOutcome out;
    ClientDataSet& e = dm.cdsEntry;
    ClientDataSet& line = dm.cdsItem;
    const auto header = [&out](CheckFocus::Kind kind, const char* name, const QString& text) {
        out.focus = {kind, QLatin1String(name)};
        out.information = text;
        return out;
    };
    if (in.docNumText.trimmed().isEmpty())
        return header(CheckFocus::Editor, "edDocNum", QStringLiteral("必须输入模板编号！"));
    if (in.categoryText.trimmed().isEmpty())
        return header(CheckFocus::Editor, "edVTempletFullName", QStringLiteral("必须选择模板分类！"));
    if (in.descriptionText.trimmed().isEmpty())
        return header(CheckFocus::Editor, "edTempletDesc", QStringLiteral("必须输入模板描述！"));
    if (in.typeText.trimmed().isEmpty())
        return header(CheckFocus::Editor, "edDocType", QStringLiteral("必须选择模板类型！"));
    // Only DocType 02 must have a frequency; the two checks after this one go by the code chosen.
    // With W both the value and the next date are needed, with T or no code neither is.
    if (EntryData::HasRow(e) && e.FieldByName(QStringLiteral("DocType")).AsString() == QLatin1String("02") &&
        in.frequencyText.isEmpty())
        return header(CheckFocus::Editor, "edFrequency", QStringLiteral("必须选择模板执行频率！"));
    if (TakesValue(in.frequency) && in.frequencyValueText.isEmpty())
        return header(CheckFocus::Editor, "edFrequencyValue", QStringLiteral("必须输入模板频率值！"));
    if (!in.frequency.isEmpty() && in.frequency != QLatin1String("T") && in.nextDateText.isEmpty())
        return header(CheckFocus::Editor, "edNextDate", QStringLiteral("必须输入模板下一个执行日！"));
    if (dm.LineCount() == 0)
        return header(CheckFocus::Grid, "", QStringLiteral("必须输入模板分录行！"));
    // With the project editor read only the check passes here: the header and the line count have
    // been tested, but the duplicate number and the rows are not, and no line is dropped.
    if (in.projectReadOnly) {
        out.ok = true;
        return out;
    }

    // Another template with the same word and number.
    publicData.Close();
    // The data set passed in is borrowed for one query: it is closed before its provider and
    // command change and closed again afterwards, which is why the IsEmpty result is kept in a
    // variable first.
    publicData.SetProviderName(e.ProviderName());
    publicData.SetCommandText(FinVoucherMRules::DuplicateNumberCommand(e.FieldByName(QStringLiteral("DocEntry")).AsInteger(), -1,
                                                                  e.FieldByName(QStringLiteral("NumCa")).Value(),
                                                                  e.FieldByName(QStringLiteral("DocNum")).AsString()));
    publicData.Open();
    const bool duplicate = !publicData.IsEmpty();
    publicData.Close();
    if (duplicate) {
        out.focus = {CheckFocus::Editor, QStringLiteral("edDocNum")};
        out.warning = QStringLiteral("输入凭证字编号无效，已经存在此凭证字编号的凭证模板。");
        return out;
    }

    // An empty last line goes when the entry options carry explanations.
    int remembered = line.Active() && !line.IsEmpty() ? line.RecNo() : 0;
    if (in.dropEmptyLastLine && FinVoucherMRules::DropEmptyLastLine(line, dm.LineCount()))
        dm.SetLineCount(dm.LineCount() - 1);
    // The remembered row may be the one just dropped: with 5 lines and the cursor on row 5, the
    // count falls to 4 and row 4 is restored instead. Zero means there was no current row.
    remembered = std::min(remembered, dm.LineCount());

    const bool ratios = e.FieldByName(QStringLiteral("DocType")).AsString() == QLatin1String("01");
    QString failure;
    // The smaller count bounds the loop, so a blank row beyond LineCount is not checked and
    // SetRecNo does not go past the records.
    const int lines = std::min(dm.LineCount(), line.RecordCount());
    for (int row = 1; row <= lines && failure.isEmpty(); ++row) {
        line.SetRecNo(row);
        const QString n = line.FieldByName(QStringLiteral("ItNum")).AsString();
        const int account = line.FieldByName(QStringLiteral("ItAcctID")).AsInteger();
        const auto fail = [&](CheckFocus::Kind kind, const QString& name, const QString& text) {
            out.focus = {kind, name};
            failure = text;
        };
        // The first matching branch decides, so a row reports one failure at a time. For DocType
        // 01 a line with an account needs an amount on at least one side, and the focus goes to
        // the side AcctDC names; other types may leave both at zero. A line whose account is a
        // bank account also needs a payment method.
        if (row == 1 && Blank(line, "ItExplanation")) {
            fail(CheckFocus::Column, QStringLiteral("ItExplanation"), QStringLiteral("必须输入模板第一行的摘要信息。"));
        } else if (account > 0 && ratios && PartLineRules::Value(line, "ItDebit").IsZero() &&
                   PartLineRules::Value(line, "ItCredit").IsZero()) {
            const bool debit = line.FieldByName(QStringLiteral("AcctDC")).AsString() == QLatin1String("D");
            fail(CheckFocus::Column, debit ? QStringLiteral("ItDebit") : QStringLiteral("ItCredit"),
                 QStringLiteral("必须输入模板第 ") + n + QStringLiteral(" 行的发生金额比。"));
        } else if (account > 0 && line.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean() && Blank(line, "PayMethod")) {
            fail(CheckFocus::Editor, QStringLiteral("edPayMethod"),
                 QStringLiteral("必须选择模板第 ") + n + QStringLiteral(" 行的结算方式。"));
        } else if (account <= 0) {
            fail(CheckFocus::Column, QStringLiteral("ItAcctCode"),
                 QStringLiteral("必须选择模板第 ") + n + QStringLiteral(" 行的会计科目。"));
        }
    }
    if (!failure.isEmpty()) {
        // The failing line stays current.
        dm.SetCheckErrorText(failure);
        return out;
    }
    const bool rules = dm.CheckVoucherWordAccounts();
    // The loop moved the cursor, so the earlier row is restored here, before the result is looked
    // at; it happens whether or not the accounts pass.
    if (remembered > 0 && remembered <= line.RecordCount())
        line.SetRecNo(remembered);
    if (!rules)
        out.focus = {CheckFocus::Grid, QString()};
    out.ok = rules;
    return out;
}

} // namespace FinVTempletMForm

FinVTempletMForm::SaveCheckInput TFinVTempletMForm::SaveCheckInputs() const
{
    // Gathers the editor contents as plain values, so RunSaveCheck touches no widgets. The
    // frequency member holds the editor's value, the code that is compared, while frequencyText
    // holds its text.
    FinVTempletMForm::SaveCheckInput in;
    in.docNumText = EditorText(edDocNum);
    in.categoryText = EditorText(edVTempletFullName);
    in.descriptionText = EditorText(edTempletDesc);
    in.typeText = EditorText(edDocType);
    const platform::Variant frequency = edFrequency->EditValue();
    in.frequency = frequency.IsNull() || frequency.IsEmpty() ? QString() : frequency.ToString();
    in.frequencyText = EditorText(edFrequency);
    in.frequencyValueText = EditorText(edFrequencyValue);
    in.nextDateText = EditorText(edNextDate);
    in.projectReadOnly = edProject && edProject->EffectiveReadOnly();
    in.dropEmptyLastLine = QXFrame::CAcctEnterOption.startsWith(u'1');
    return in;
}

bool TFinVTempletMForm::ValidateInput()
{
    if (!HasModule())
        return true;
    TFinVTempletDM& dm = TempletDM();
    if (!dm.CheckErrorText().isEmpty())
        RefreshLinePanel();
    const FinVTempletMForm::SaveCheckOutcome out = FinVTempletMForm::RunSaveCheck(dm, *cdsPublic, SaveCheckInputs());
    if (out.ok)
        return true;
    // Both texts are empty when a row or the account check failed. The panel is rebuilt for that
    // case and no dialog follows below.
    const bool lineFailure = out.information.isEmpty() && out.warning.isEmpty();
    if (lineFailure)
        RefreshLinePanel();
    switch (out.focus.kind) {
    case FinVTempletMForm::CheckFocus::Editor:
        // The name from RunSaveCheck is matched against the widgets' object names, so renaming an
        // editor on one side only loses the focus move without any message.
        if (QWidget* editor = findChild<QWidget*>(out.focus.name)) {
            if (editor->isVisible())
                editor->setFocus();
        }
        break;
    case FinVTempletMForm::CheckFocus::Column:
        if (grdItem->isVisible())
            grdItem->setFocus();
        FocusField(out.focus.name.toLatin1().constData());
        break;
    case FinVTempletMForm::CheckFocus::Grid:
        if (grdItem->isVisible())
            grdItem->setFocus();
        break;
    case FinVTempletMForm::CheckFocus::None:
        break;
    }
    if (!out.information.isEmpty()) {
        QXDllExport::EndWait(true);
        QXUtils::ShowInformation(out.information);
    } else if (!out.warning.isEmpty()) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(out.warning);
    }
    return false;
}

void TFinVTempletMForm::Save()
{
    if (!HasModule())
        return;
    TFinVTempletDM& dm = TempletDM();
    const ClientDataSet& e = dm.cdsEntry;
    if (dm.StateCode() == 1 && EntryData::HasRow(e) &&
        e.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG")) {
        // A changed approved template is saved and approved again at once.
        dm.LineEventGuard = false;
        // The guard has to come back on however this block is left, also when AuditBill throws;
        // otherwise FocusedLineChanged and AccountCodeEntered would go on ignoring the user. The
        // destructor runs after SetGridReadOnly, so the guard is off during both calls.
        struct Rearm {
            TFinVTempletDM& dm;
            ~Rearm() { dm.LineEventGuard = true; }
        } rearm{dm};
        AuditBill();
        SetGridReadOnly();
        return;
    }
    TVoucherEntryFrame::Save();
}

void TFinVTempletMForm::UpdateShellActions()
{
    TVoucherEntryFrame::UpdateShellActions();
    if (!HasModule())
        return;
    TFinVTempletDM& dm = TempletDM();
    if (dm.LineCount() == 0)
        FocusField("ItExplanation");
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        for (const char* name : {"sbDemandList", "sbPartQuery", "sbLastPrice"})
            shell->SetActionState(QLatin1String(name), false, true);
        shell->SetActionState(QStringLiteral("DataClose"), true, true);
        // Enabled only in StateCode 1, the state in which Save takes the approve-again path unless
        // DocStatus is CG.
        shell->SetActionState(QStringLiteral("sbEnter"), dm.StateCode() == 1, true);
        shell->SetActionState(QStringLiteral("BillSetup"), EntryData::SessionFlag(QStringLiteral("DesignModule")), true);
    }
}
