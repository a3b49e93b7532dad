// The exchange-rate adjustment form: rates per currency, the gain and loss
// accounts, the voucher fields, and the run's checks before the hand-over
// to the period-end module.

#include "modules/periodclose/FinGLAdjustRateMForm.h"
#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/periodclose/PeriodCloseDM.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// The entries are matched to the members of Texts by position, so a new one must go in at its
// member's place. The static is built at the first call and lives until the program ends, so the
// reference given to the base constructor stays valid however long the form keeps it.
const TPeriodEndVoucherForm::Texts& RateTexts()
{
    static const TPeriodEndVoucherForm::Texts texts{
        QStringLiteral("期末调汇"),
        2052,
        QStringLiteral("调汇期间"),
        QStringLiteral("产生凭证分类"),
        QStringLiteral("汇兑损益"),
        QStringLiteral("汇兑收益"),
        QStringLiteral("汇兑损失"),
        QStringLiteral("记"),
        QStringLiteral("结转汇兑损益"),
        QStringLiteral("提示：未设置总账启用会计期间不能进行期末调汇处理。"),
        QStringLiteral("是否进行期末调汇处理？"),
    };
    return texts;
}

} // namespace

// Builds the currency grid, the two account editors and the additions to the voucher box, which
// the base constructor must have made already. No dataset is opened here: PrepareModule presets
// the accounts and ShowModule reads the currencies.
TFinGLAdjustRateMForm::TFinGLAdjustRateMForm(QWidget* parent) : TPeriodEndVoucherForm(RateTexts(), parent)
{
    setObjectName(QStringLiteral("FinGLAdjustRateMForm"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMCurrency"));
    // A starting text only: ShowModule replaces it before it opens the dataset, to leave out the
    // system currency.
    cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY CurrCode"));

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("CurrCode"));
    tvData->SetEditing(true);
    const auto column = [this](const char* field, const QString& caption, int width, bool readOnly) {
        return AddColumn(*tvData, field, caption, width, readOnly);
    };
    // Thousands separators and at most six decimals without trailing zeros, the part after the
    // semicolon for negative values: 7.250000 shows as 7.25.
    const QString rateFormat = QStringLiteral(",0.######;-,0.######");
    column("CurrCode", QStringLiteral("货币"), 70, true);
    column("CurrName", QStringLiteral("名称"), 120, true);
    platform::ui::GridColumn* c = column("FixPrcnt", QStringLiteral("当前汇率"), 100, true);
    c->SetVisible(false);
    c->SetDisplayFormat(rateFormat);
    c = column("AdjustPrcnt", QStringLiteral("调整汇率"), 110, false);
    c->SetDisplayFormat(rateFormat);
    c = column("AdjustOk", QStringLiteral("是否调汇"), 70, false);
    c->SetEditorKind(platform::ui::EditorKind::CheckBox);
    Body()->addWidget(grdData);

    auto* accounts = new QGroupBox(QStringLiteral("汇兑损益科目"), this);
    auto* ag = new QGridLayout(accounts);
    // Makes one row of the box and stores its editors in the members passed by reference. The
    // slots inside take gain and code by value, because they run long after this call has ended.
    const auto editor = [&](int row, const QString& caption, platform::ui::ButtonEdit*& code, QLineEdit*& name, bool gain) {
        code = new platform::ui::ButtonEdit(accounts);
        code->setFixedWidth(140);
        name = new QLineEdit(accounts);
        name->setReadOnly(true);
        ag->addWidget(new QLabel(caption, accounts), row, 0);
        ag->addWidget(code, row, 1);
        ag->addWidget(name, row, 2);
        // A Qt slot must not let an exception out into the event loop, so a failed pick ends as
        // text in the error box.
        connect(code, &platform::ui::CustomEdit::ButtonClick, this, [this, gain] {
            try {
                PickAccountFor(gain);
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
        // A refused code is raised before the account is changed, so the kept account is still
        // there for ShowAccount to put back in place of the typed text.
        connect(code, &platform::ui::CustomEdit::EditValueChanged, this, [this, gain, code] {
            try {
                SetAccountCode(gain, code->EditText().trimmed());
            } catch (const platform::Error& e) {
                ShowAccount(gain);
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
    };
    editor(0, QStringLiteral("汇兑收益科目"), edREDiffGain, edREDiffGainName, true);
    editor(1, QStringLiteral("汇兑损失科目"), edREDiffLoss, edREDiffLossName, false);
    ag->setColumnStretch(2, 1);
    Body()->addWidget(accounts);

    // The cast holds only while the base form lays out its voucher box as a QGridLayout.
    auto* vg = static_cast<QGridLayout*>(VoucherBox()->layout());
    // Run hands this one tick over twice, as DC and as DueTag.
    ckDC = new QCheckBox(QStringLiteral("依据科目方向调汇"), VoucherBox());
    ckDC->setChecked(true);
    vg->addWidget(ckDC, NextVoucherRow(), 1);
    // Always on: the run always makes its vouchers.
    ckCreateDug = new QCheckBox(QStringLiteral("生成转账凭证"), VoucherBox());
    ckCreateDug->setChecked(true);
    ckCreateDug->setEnabled(false);
    ckCreateDug->setVisible(false);
}

TFinGLAdjustRateMForm::~TFinGLAdjustRateMForm() = default;

// ------------------------------------------------------------------ show

QString TFinGLAdjustRateMForm::Direction(int acctID)
{
    ClientDataSet& row = Public(QStringLiteral("QX_BMListAccounting"), QStringLiteral("WHERE AcctID = %1").arg(acctID));
    // An id without a row and an account with a blank DC both give "D", the value a fresh Account
    // starts with.
    const QString dc = row.IsEmpty() ? QString() : Text(row, "DC").trimmed();
    return dc.isEmpty() ? QStringLiteral("D") : dc;
}

void TFinGLAdjustRateMForm::PrepareModule(bool& canShow)
{
    TPeriodEndVoucherForm::PrepareModule(canShow);
    // Cleared first, so that a form prepared again while CDS_GLAcct is closed or empty does not
    // keep the accounts of the time before.
    Gain = Account{};
    Loss = Account{};
    if (QXDllExport::ListData) {
        ClientDataSet& glAcct = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_GLAcct"));
        if (glAcct.Active() && !glAcct.IsEmpty()) {
            glAcct.First();
            Gain.id = Int(glAcct, "REDiffGain");
            Gain.code = Text(glAcct, "REDiffGainCode");
            Gain.name = Text(glAcct, "REDiffGainName");
            Loss.id = Int(glAcct, "REDiffLoss");
            Loss.code = Text(glAcct, "REDiffLossCode");
            Loss.name = Text(glAcct, "REDiffLossName");
        }
    }
    // The directions are looked up by account id, so this must follow the reading of the ids
    // above.
    Gain.dc = Direction(Gain.id);
    Loss.dc = Direction(Loss.id);
    ShowAccount(true);
    ShowAccount(false);
}

void TFinGLAdjustRateMForm::ShowModule(bool& canShow)
{
    TPeriodEndVoucherForm::ShowModule(canShow);
    cdsData->Close();
    cdsData->SetCommandText(
        QStringLiteral("WHERE CurrCode <> %1 ORDER BY CurrCode").arg(ShellText::Quoted(QXDllExport::SysValues.SysCur)));
    cdsData->Open();
    const int limit = SmallScreen() ? 2 : 8;
    // As many rows as there are currencies, up to the limit: 3 currencies give 3 rows, 12 give 8,
    // or 2 on a small screen.
    FitGridRows(*grdData, *tvData, std::min(cdsData->RecordCount(), limit));
    ShowPeriod();
}

// ------------------------------------------------------------------ accounts

void TFinGLAdjustRateMForm::ShowAccount(bool gain)
{
    const Account& a = gain ? Gain : Loss;
    platform::ui::ButtonEdit* code = gain ? edREDiffGain : edREDiffLoss;
    // Without the blocker the new value would fire EditValueChanged, and SetAccountCode would look
    // the shown code up again as if it had been typed.
    const QSignalBlocker block(code);
    code->SetEditValue(a.code.isEmpty() ? Variant::Null() : Variant(a.code));
    (gain ? edREDiffGainName : edREDiffLossName)->setText(a.name);
}

void TFinGLAdjustRateMForm::SetAccount(bool gain, const ClientDataSet* row)
{
    Account& a = gain ? Gain : Loss;
    // Starting from an empty Account makes a null row clear the id, code and name together, so no
    // part of the previous account is left behind.
    a = Account{};
    if (row) {
        a.id = Int(*row, "AcctID");
        const QString dc = Text(*row, "DC").trimmed();
        a.dc = dc.isEmpty() ? QStringLiteral("D") : dc;
        a.code = Text(*row, "AcctCode");
        a.name = Text(*row, "FullName");
    }
    ShowAccount(gain);
}

void TFinGLAdjustRateMForm::SetAccountCode(bool gain, const QString& code)
{
    if (code.isEmpty()) {
        SetAccount(gain, nullptr);
        return;
    }
    // TypedAccount runs before SetAccount is entered; when it raises, the account and its
    // direction stay as they were.
    SetAccount(gain, &TypedAccount(code));
}

void TFinGLAdjustRateMForm::PickAccountFor(bool gain)
{
    // No row picked leaves the account alone; only an empty typed code clears it.
    if (const ClientDataSet* row = PickAccount(QString()))
        SetAccount(gain, row);
}

// ------------------------------------------------------------------ run

void TFinGLAdjustRateMForm::Run()
{
    // The two accounts as stored now.
    ClientDataSet& accounts = Public(QStringLiteral("QX_BMListAccounting"),
                                     QStringLiteral("WHERE AcctID = %1 OR AcctID = %2").arg(Gain.id).arg(Loss.id));
    // Finds the account among the rows just read and returns its check-item format for the
    // parameters. Locate also moves the dataset to the row that the next reads use, and one row
    // serves both calls when gain and loss are the same account. Each refusal puts the focus on
    // the editor concerned before it raises.
    const auto format = [&](const Account& a, platform::ui::ButtonEdit* editor, const QString& invalid,
                            const QString& withItems) {
        if (!accounts.Locate(QStringLiteral("AcctID"), Variant(a.id))) {
            editor->setFocus();
            throw platform::Error(invalid);
        }
        const QString f = Text(accounts, "ACItemFormat");
        if (KeepsItems(f)) {
            editor->setFocus();
            throw platform::Error(withItems);
        }
        return f;
    };
    const QString formatG = format(Gain, edREDiffGain, QStringLiteral("输入汇兑收益科目无效。"),
                                   QStringLiteral("系统不支持汇兑收益科目进行辅助核算。"));
    const QString formatL = format(Loss, edREDiffLoss, QStringLiteral("输入汇兑损失科目无效。"),
                                   QStringLiteral("系统不支持汇兑损失科目进行辅助核算。"));

    // The rates: every row above 0; the edits accepted locally.
    cdsData->CheckBrowseMode();
    bool any = false;
    // Currencies not ticked for adjustment are checked too, so one blank rate stops the run. The
    // raise leaves the cursor on the row at fault.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const platform::Field& rate = cdsData->FieldByName(QStringLiteral("AdjustPrcnt"));
        if (rate.IsNull() || rate.AsFloat() <= 0)
            throw platform::Error(QStringLiteral("货币 %1 调整汇率不能小于等于零。").arg(Text(*cdsData, "CurrName")));
    }
    // Reached only when every rate has passed. The edits become plain data of the dataset and
    // leave no change log, and Data() below hands these values on.
    cdsData->MergeChangeLog();
    // A null tick counts as not ticked; one ticked currency is enough.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const platform::Field& ok = cdsData->FieldByName(QStringLiteral("AdjustOk"));
        any = any || (!ok.IsNull() && ok.AsBoolean());
    }
    cdsData->First();
    if (!any) {
        grdData->setFocus();
        throw platform::Error(QStringLiteral("没有选择需要调汇的货币。"));
    }

    // The id was checked above; the code is checked by itself because it is handed on as a
    // parameter of its own.
    if (Gain.code.trimmed().isEmpty()) {
        edREDiffGain->setFocus();
        throw platform::Error(QStringLiteral("必须设定汇兑收益科目。"));
    }
    if (Loss.code.trimmed().isEmpty()) {
        edREDiffLoss->setFocus();
        throw platform::Error(QStringLiteral("必须设定汇兑损失科目。"));
    }
    const int docPeriod = CheckVoucherFields();
    // Asked only when the period has unposted vouchers. Any answer but 1 ends the run quietly,
    // before a parameter record is made.
    if (HasUnpostedVoucher(docPeriod) &&
        QXUtils::AskQuestion(QStringLiteral("调汇期间存在未登帐凭证，是否继续执行调汇？")) != 1)
        return;

    // Declares each parameter as name:type, the texts with a length. The names must agree with
    // those set below, so a new parameter needs its entry here as well as its set call.
    NewParameterRecord(QStringLiteral("PeriodID:I REDiffGainID:I DiffGainDC:S8 REDiffGainCode:S64 REDiffGainName:S128 "
                                      "REDiffLossID:I DiffLossDC:S8 REDiffLossCode:S64 REDiffLossName:S128 CreateDug:B DC:B "
                                      "DiffGain:B DiffLoss:B ALLType:B DocPeriodID:I DocDate:D NumCa:I Explanation:S128 "
                                      "TaxDateTo:D ValueDateTo:D CaDesc:S32 ACItemFormat_G:S128 ACItemFormat_L:S128 DueTag:B"));
    // Needs the record made just above; the values set after it are those of this form alone.
    FillVoucherParameters(docPeriod);
    const auto set = [this](const char* name, const Variant& value) { SetParam(name, value); };
    set("REDiffGainID", Variant(Gain.id));
    set("DiffGainDC", Variant(Gain.dc));
    set("REDiffGainCode", Variant(Gain.code));
    set("REDiffGainName", Variant(Gain.name));
    set("REDiffLossID", Variant(Loss.id));
    set("DiffLossDC", Variant(Loss.dc));
    set("REDiffLossCode", Variant(Loss.code));
    set("REDiffLossName", Variant(Loss.name));
    set("CreateDug", Variant(ckCreateDug->isChecked()));
    set("DC", Variant(ckDC->isChecked()));
    set("DueTag", Variant(ckDC->isChecked()));
    set("ACItemFormat_G", Variant(formatG));
    set("ACItemFormat_L", Variant(formatL));

    TPeriodCloseDM& module = HandOver();
    // The module's currencies are replaced at each run by the rows shown here, ticked or not.
    module.cdsCur->Close();
    module.cdsCur->SetData(cdsData->Data());
    if (module.RunRateAdjustment()) {
        // The rates the run recorded (AdjustTag, LastPrcnt) are read again.
        cdsData->Refresh();
    }
}
