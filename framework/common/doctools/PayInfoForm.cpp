/*
 * Shows and edits the payment details of one row, with the input fields changing to suit the
 * chosen payment method. The constructor binds the editors to cdsPayInfo but does not open it; the
 * caller fills the dataset before showing the dialog. A change of method is looked up in the
 * shell's method list, and its kind selects the date caption and one of three stacked panels.
 * Showing the window ends the caller's wait and, like each later activation, offers a default
 * date. Confirming posts the row before closing, and every other way out through reject drops a
 * pending edit.
 */
#include "framework/common/doctools/PayInfoForm.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// Creates an editor that its Qt parent owns and ties it to one field. For the editors on a panel
// the parent must be that panel, because the row helper in the constructor places the caption on
// the editor's parent.
template <class Editor>
Editor* Bound(QWidget* parent, platform::ClientDataSet* ds, const char* field, const QString& name)
{
    auto* e = new Editor(parent);
    e->setObjectName(name);
    e->SetDataBinding(ds, QLatin1String(field));
    return e;
}

// Called once per panel with the same field, PayRemark, so a remark typed for one kind of payment
// is still there after the method changes.
platform::ui::Memo* RemarkMemo(QWidget* panel, platform::ClientDataSet* ds, const QString& name)
{
    platform::ui::Memo* memo = Bound<platform::ui::Memo>(panel, ds, "PayRemark", name);
    QXFrame::SetTag(memo, 1);   // writable in the insert mode too
    memo->setMinimumHeight(48);
    return memo;
}

} // namespace

TShowPayInfoForm::TShowPayInfoForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("ShowPayInfoForm"));
    setWindowTitle(QStringLiteral("详情"));
    // Has to exist before the first editor is created, since each one is bound to it on creation.
    cdsPayInfo = CreateClientDataSet(QStringLiteral("cdsPayInfo"));
    cdsPayInfo->SetProviderName(QStringLiteral("QX_DOCPayInfo"));

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 付款方式：详情"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("付款方式"), this), 0, 0);
    edPayMethod = Bound<platform::ui::LookupComboBox>(this, cdsPayInfo, "PayMethod", QStringLiteral("edPayMethod"));
    edPayMethod->SetKeyFieldNames(QStringLiteral("PayMethod"));
    edPayMethod->SetListFieldNames(QStringLiteral("PayMthDesc"));
    edPayMethod->SetShowListHeader(false);
    edPayMethod->SetDropDownRows(12);
    // Without the shell's lists the box is left with no list to choose from, but the dialog can
    // still be built.
    if (QXDllExport::ListData)
        edPayMethod->SetListDataSet(QXDllExport::ListData->DataSourceByName(QStringLiteral("PayMethod")).DataSet());
    head->addWidget(edPayMethod, 0, 1);
    lbPayDate = new QLabel(QStringLiteral("支付日期"), this);
    lbPayDate->setObjectName(QStringLiteral("lbPayDate"));
    head->addWidget(lbPayDate, 1, 0);
    edPayDate = Bound<platform::ui::DateEdit>(this, cdsPayInfo, "PayDate", QStringLiteral("edPayDate"));
    edPayDate->SetShowButton(false);
    edPayDate->SetShowTime(false);
    edPayDate->SetSaveTime(false);
    head->addWidget(edPayDate, 1, 1);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    pcPanels = new QStackedWidget(this);
    pcPanels->setObjectName(QStringLiteral("pcPanels"));
    // Adds a page to the stack and returns it with its grid, whose second column takes the spare
    // width. A QStackedWidget shows the first page added, so the cash panel is visible until
    // PayMethodChanged picks another.
    const auto panel = [this](const QString& name) {
        auto* w = new QWidget(pcPanels);
        w->setObjectName(name);
        pcPanels->addWidget(w);
        auto* grid = new QGridLayout(w);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setColumnStretch(1, 1);
        return std::pair{w, grid};
    };
    // The caption is aligned to the top so that it stays level with the first line of a tall memo.
    const auto row = [](QGridLayout* grid, int r, const QString& caption, QWidget* editor) {
        grid->addWidget(new QLabel(caption, editor->parentWidget()), r, 0, Qt::AlignTop);
        grid->addWidget(editor, r, 1);
    };
    {
        auto [w, grid] = panel(QStringLiteral("plCash"));
        plCash = w;
        edCashRemark = RemarkMemo(w, cdsPayInfo, QStringLiteral("edCashRemark"));
        row(grid, 0, QStringLiteral("说明"), edCashRemark);
    }
    {
        auto [w, grid] = panel(QStringLiteral("plCheque"));
        plCheque = w;
        edChequeNo = Bound<platform::ui::MaskEdit>(w, cdsPayInfo, "ChequeNo", QStringLiteral("edChequeNo"));
        row(grid, 0, QStringLiteral("支票号码"), edChequeNo);
        edChequeRemark = RemarkMemo(w, cdsPayInfo, QStringLiteral("edChequeRemark"));
        row(grid, 1, QStringLiteral("说明"), edChequeRemark);
    }
    {
        auto [w, grid] = panel(QStringLiteral("plCard"));
        plCard = w;
        edPeriodOfValidity = Bound<platform::ui::DateEdit>(w, cdsPayInfo, "PeriodOfValidity", QStringLiteral("edPeriodOfValidity"));
        edPeriodOfValidity->SetShowTime(false);
        edPeriodOfValidity->SetSaveTime(false);
        row(grid, 0, QStringLiteral("有效日期"), edPeriodOfValidity);
        edCreditNo = Bound<platform::ui::MaskEdit>(w, cdsPayInfo, "CreditNo", QStringLiteral("edCreditNo"));
        row(grid, 1, QStringLiteral("信用卡号码"), edCreditNo);
        edCreditName = Bound<platform::ui::MaskEdit>(w, cdsPayInfo, "CreditName", QStringLiteral("edCreditName"));
        row(grid, 2, QStringLiteral("信用卡名称"), edCreditName);
        edMailingAddress = Bound<platform::ui::MaskEdit>(w, cdsPayInfo, "MailingAddress", QStringLiteral("edMailingAddress"));
        row(grid, 3, QStringLiteral("对帐单地址"), edMailingAddress);
        edIdentityCard = Bound<platform::ui::MaskEdit>(w, cdsPayInfo, "IdentityCard", QStringLiteral("edIdentityCard"));
        row(grid, 4, QStringLiteral("身份证号码"), edIdentityCard);
        edCreditTel = Bound<platform::ui::MaskEdit>(w, cdsPayInfo, "CreditTel", QStringLiteral("edCreditTel"));
        row(grid, 5, QStringLiteral("电话"), edCreditTel);
        edCardRemark = RemarkMemo(w, cdsPayInfo, QStringLiteral("edCardRemark"));
        row(grid, 6, QStringLiteral("说明"), edCardRemark);
    }
    layout->addWidget(pcPanels, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    btnOk->setDefault(true);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    // Keeps this button from becoming the default one when it takes the focus, so Enter stays with
    // btnOk.
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // Connected last, when the label and the panels that PayMethodChanged uses exist.
    connect(edPayMethod, &platform::ui::CustomEdit::EditValueChanged, this, [this] { PayMethodChanged(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    resize(400, 330);
}

// Only switches what is shown and writes no field: a cheque number already entered stays in the
// row when the method changes to a card. Each early return leaves caption and panel as they were.
// Callers that fill the dataset themselves can call it to match the panel to the loaded method.
void TShowPayInfoForm::PayMethodChanged()
{
    const Variant method = edPayMethod->EditValue();
    // A cleared box may hold an empty string instead of an empty variant; both count as no method,
    // and the lookup is spared.
    if (method.IsEmpty() || (method.Type() == platform::VariantType::String && method.ToString().isEmpty()))
        return;
    if (!QXDllExport::ListData)
        return;
    platform::ClientDataSet& methods = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_PayMethod"));
    if (!methods.Active())
        return;
    const Variant kind = methods.Lookup(QStringLiteral("PayMethod"), method, QStringLiteral("PayCase"));
    // An empty result covers both a method that is not in the list and one without a PayCase.
    if (kind.IsEmpty())
        return;
    // A method whose PayCase is 4, for example, gets the caption for the date of purchase and the
    // card panel.
    switch (kind.ToInt()) {
    case 1:
    case 5:
        lbPayDate->setText(QStringLiteral("支付日期"));
        pcPanels->setCurrentWidget(plCash);
        break;
    case 2:
        lbPayDate->setText(QStringLiteral("开票日期"));
        pcPanels->setCurrentWidget(plCheque);
        break;
    case 3:
    case 4:
        lbPayDate->setText(QStringLiteral("消费日期"));
        pcPanels->setCurrentWidget(plCard);
        break;
    default:
        break;
    }
}

// Can run several times for one showing, from showEvent and from each activation. The null test
// makes that harmless for a date already set, but a date field that is null again is filled anew
// when the window is next activated.
void TShowPayInfoForm::FormActivate()
{
    // The order matters: the field is read only once the dataset is known to be open and to hold a
    // row. A read-only date is left empty, so merely viewing a document does not alter it.
    if (cdsPayInfo->Active() && !cdsPayInfo->IsEmpty() && !edPayDate->EffectiveReadOnly() &&
        cdsPayInfo->FieldByName(QStringLiteral("PayDate")).IsNull()) {
        try {
            // Date() drops the time of day. The value goes in through the editor, as if it had
            // been typed.
            edPayDate->SetEditValue(Variant(platform::DateTime::FromDate(QXDllExport::GetSysDate().Date())));
        } catch (...) {
            // A failure to get the session date is reported and the date stays empty; the dialog
            // remains usable and the focus is still set.
            platform::ui::ReportCurrentException(this);
        }
    }
    edPayMethod->setFocus();
}

void TShowPayInfoForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They are skipped because the caller's BeginWait is to be matched by one EndWait
    // for each showing.
    if (!event->spontaneous()) {
        QXDllExport::EndWait(true);
        FormActivate();
    }
}

void TShowPayInfoForm::changeEvent(QEvent* event)
{
    TEditDialogForm::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation; the second test
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// CheckBrowseMode posts a pending edit and may throw. In that case the error is shown and the
// dialog stays open with the input, so exec returns Accepted only after the row was posted. A
// closed dataset has nothing to post and is simply accepted.
void TShowPayInfoForm::btnOkClick()
{
    try {
        if (cdsPayInfo->Active())
            cdsPayInfo->CheckBrowseMode();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return;
    }
    accept();
}

void TShowPayInfoForm::btnCancelClick()
{
    reject();
}

// QDialog sends Esc and the window's close button here as well, so the edit is cancelled on those
// ways out too. It is cancelled before the base class closes the dialog, so the code after exec
// does not meet a row still being edited. Changes posted earlier are not undone.
void TShowPayInfoForm::reject()
{
    if (cdsPayInfo->Active() && (cdsPayInfo->State() == platform::dsEdit || cdsPayInfo->State() == platform::dsInsert))
        cdsPayInfo->Cancel();
    TEditDialogForm::reject();
}
