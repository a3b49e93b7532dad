// TSalLoanNoteCForm: the credit note's kind of the shipping documents'
// form, its own controls, state, required fields and toolbar.

#include "modules/salescredits/SalLoanNoteCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/salescredits/SalLoanNoteDM.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/CheckBox.h"

#include <QCheckBox>

namespace {

// Turns the shared shipping form into the credit note's form. The constructor passes the settings
// record up, creates the data module and then builds the frame; the overrides supply the toolbar,
// line columns, required fields and extra controls. UpdateState derives button and progress box
// states from the header row, and CanSave puts the refund checks before the shipping form's own.
// FollowPreInvoice alone decides whether the stock boxes show, and is run after building, on each
// toggle and on each state update.
const SalShipFormKind& LoanNoteForm()
{
    static const SalShipFormKind kind = [] {
        SalShipFormKind k{"SalLoanNoteCForm", QStringLiteral("贷项账单"), false, false, true,
                          QStringLiteral("已部分退货"), QStringLiteral("直接入仓"), false};
        k.accountCaption = u"现付帐户";
        k.partlySettled = u"已部分退款结算";
        k.settled = u"完成退款结算";
        k.noAccountText = u"需要输入现付帐户。";
        k.overTotalText = u"输入已缴付金额不可以大于应付总计。";
        return k;
    }();
    return kind;
}

} // namespace

TSalLoanNoteCForm::TSalLoanNoteCForm(QWidget* parent) : TSalShipForm(LoanNoteForm(), parent)
{
    CreateDataModule<TSalLoanNoteDM>();
    BuildFrame();
}

TSalLoanNoteCForm::~TSalLoanNoteCForm() = default;

TSalLoanNoteDM& TSalLoanNoteCForm::DM() const
{
    // Unchecked cast, valid because the constructor creates a TSalLoanNoteDM. A different module
    // there would make this undefined behaviour.
    return static_cast<TSalLoanNoteDM&>(TSalShipForm::DM());
}

void TSalLoanNoteCForm::AddToolButtons()
{
    btnWaitDoc = AddToolButton("btnWaitDoc", QStringLiteral("选择待对账"));
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制源"));
    sbListForCustomer = AddToolButton("sbListForCustomer", QStringLiteral("客户账单"));
    AddToolButton("sbListForSO", QStringLiteral("部门账单"));
    AddToolButton("btnMEnter", QStringLiteral("批入行"))->setToolTip(QStringLiteral("依据客户存货批量输入存货行"));
    AddLineButtons();
}

std::vector<TSalEntryForm::LineColumn> TSalLoanNoteCForm::LineColumns() const
{
    return CommonLineColumns({
        {"WaitQty", u"待开数量", 70, false, true},   {"ReturnQty", u"退货数量", 70, false, true},
        {"InvoiceQty", u"开票数量", 70, false, true}, {"RefReturn", u"引用退货", 70, false, true},
        {"RefInvoice", u"红冲账单", 70, false, true}, {"ToStocks", u"本次出库", 70, false, true},
    });
}

std::vector<TSalEntryForm::RequiredField> TSalLoanNoteCForm::RequiredFields()
{
    return RequiredFieldsWithDates(u"需要输入计税日期。");
}

void TSalLoanNoteCForm::BuildMemberControls()
{
    ckPreInvoice = BoundCheck(plHeaderRight, "ckPreInvoice", "PreInvoice", QStringLiteral("退票重开"));
    AddWide(plHeaderRight, ckPreInvoice);
    // Connected before the two stock boxes exist, so a toggle during building reaches
    // FollowPreInvoice early and relies on its null check.
    connect(ckPreInvoice, &QCheckBox::toggled, this, [this](bool) { FollowPreInvoice(); });

    edReceiptNum = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edReceiptNum", "ReceiptNum");
    AddRow(plLogisticsLeft, QStringLiteral("收据编号"), edReceiptNum);
    edCauseDesc = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edCauseDesc", "CauseDesc");
    AddRow(plLogisticsLeft, QStringLiteral("原因"), edCauseDesc);
    // A progress box gets no field name here; UpdateState sets its tick and caption from the
    // header.
    ckDlvState = ProgressBox(plLogisticsRight, "ckDlvState", QStringLiteral("完成退货"));
    AddWide(plLogisticsRight, ckDlvState);
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接入仓"));
    ckImmStocks->SetReadOnly(true);
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成入仓"));
    AddWide(plLogisticsRight, ckWHOpening);

    edPickRemark = Bound<platform::ui::TextEdit>(plFinanceLeft, "edPickRemark", "PickRemark");
    AddRow(plFinanceLeft, QStringLiteral("贷项备注"), edPickRemark);
    BuildSettlement();
    FollowPreInvoice();
}

void TSalLoanNoteCForm::BindMemberHeader(platform::ClientDataSet& header)
{
    BindSettlementHeader(header);
}

void TSalLoanNoteCForm::FollowPreInvoice()
{
    if (!ckImmStocks || !ckWHOpening || !ckPreInvoice)
        return;
    // isVisibleTo ignores whether the form itself is on screen. isVisible would be false while the
    // form is still being built, and the stock boxes would be hidden.
    const bool stock = ckPreInvoice->isVisibleTo(this) && !ckPreInvoice->isChecked();
    ckImmStocks->setVisible(stock);
    ckWHOpening->setVisible(stock);
}

void TSalLoanNoteCForm::UpdateState()
{
    // The qualified call starts from the sales entry frame, so an override in TSalShipForm would
    // not run.
    TSalEntryForm::UpdateState();
    if (!HasModule() || !btnWaitDoc)
        return;
    const bool full = FullEditMode();
    for (QWidget* b : std::initializer_list<QWidget*>{btnWaitDoc, btnCopy, btnMEnter, btnCustImport, btnDeleteRow, btnMPrice,
                                                      btnImportRow, btnInsertRow, btnCopyRow})
        if (b)
            b->setEnabled(full);
    // Without a header row the boxes below keep their last state.
    if (!EntryData::HasRow(DM().cdsEntry))
        return;
    ShowProgress(ckDlvState, HeaderText("UpdOpening"), QStringLiteral("已部分退货"), QStringLiteral("完成退货"));
    // An empty stock flag counts as done.
    const QString wh = HeaderText("WHOpening");
    // For example, "Y" gives a ticked box reading partly received, while "N" gives an unticked one
    // that still carries the completed caption.
    ckWHOpening->setChecked(wh != QLatin1String("N") && wh != QLatin1String("0"));
    ckWHOpening->setText(wh == QLatin1String("Y") ? QStringLiteral("已部分入仓") : QStringLiteral("完成入仓"));
    ShowSettlementState();
    // Needed besides the signal, because toggled does not fire when only the visibility of
    // ckPreInvoice changes.
    FollowPreInvoice();
}

bool TSalLoanNoteCForm::CanSave()
{
    // With no module, no row or an unfilled required field, the refund checks are skipped and the
    // shipping form alone decides.
    if (!HasModule() || !EntryData::HasRow(DM().cdsEntry) || !RequiredHeaderFilled())
        return TSalShipForm::CanSave();
    // A refund refusal ends the check here, so the shipping form's checks run only once the refund
    // passes.
    return PassRefusals(SettlementRefusals()) && TSalShipForm::CanSave();
}
