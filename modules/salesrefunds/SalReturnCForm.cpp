// TSalReturnCForm: the sales return's own toolbar, controls, line columns,
// required fields and state on the sales entry frame.

#include "modules/salesrefunds/SalReturnCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/salesrefunds/SalReturnDM.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"

#include <QCheckBox>

#include <algorithm>

using platform::ClientDataSet;

// Fits the general sales entry frame to returns by supplying their toolbar, line columns, required
// fields and extra controls, and by keeping these in step with the document. The constructor
// creates the data module and then builds the frame; PrepareModule later sets the object type and
// first button states, and UpdateState refreshes them. Taking over source documents is passed to
// the data module once a customer is chosen.
TSalReturnCForm::TSalReturnCForm(QWidget* parent) : TSalEntryForm(parent)
{
    setObjectName(QStringLiteral("SalReturnCForm"));
    SetTitle(QStringLiteral("销售退货"));
    resize(1000, 640);
    CustomerPickMode = QStringLiteral("T");
    CreateDataModule<TSalReturnDM>();
    // Called here and not left to the base constructor, because virtual calls reach this class's
    // overrides only once its own constructor body runs. The data module must already exist by
    // then.
    BuildFrame();
}

// The cast is unchecked and relies on the constructor having created a TSalReturnDM; another
// module type there would be undefined behaviour.
TSalReturnDM& TSalReturnCForm::DM() const
{
    return static_cast<TSalReturnDM&>(*DataModule());
}

void TSalReturnCForm::AddToolButtons()
{
    // This button and the next are kept in members because PrepareModule and UpdateState switch
    // them on and off later.
    btnWaitDoc = AddToolButton("btnWaitDoc", QStringLiteral("选择待退货"));
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制源"));
    sbListForCustomer = AddToolButton("sbListForDept", QStringLiteral("客户退货"));
    AddToolButton("sbListForSO", QStringLiteral("部门退货"));
    AddToolButton("btnMEnter", QStringLiteral("批入行"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnCustImport", QStringLiteral("按客户型号导入行"), 120);
    // Both take-over buttons share one routine; the flag alone separates picking waiting documents
    // (false) from copying a source (true).
    connect(btnWaitDoc, &TQXSpeedButton::OnClick, this, [this] { Run([this] { TakeOverSources(false); }); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { TakeOverSources(true); }); });
}

std::vector<TSalEntryForm::LineColumn> TSalReturnCForm::LineColumns() const
{
    // The return's own columns are handed to the common builder, which gives back the complete
    // list.
    std::vector<LineColumn> columns = CommonLineColumns({
        {"WastageQty", u"损耗数量", 70, true, false},     {"WastageCost", u"损耗成本(本币)", 96, true, true},
        {"SerialBegin", u"开始防伪码", 90, false, false}, {"SerialEnd", u"结束防伪码", 90, false, false},
        {"BatchNo", u"批号", 80, false, false},           {"BatchEnd", u"失效日期", 84, false, false},
        {"BatchBegin", u"生产日期", 84, false, false},    {"BatchDays", u"保质天数", 64, false, true},
        {"ToStocks", u"本次入库", 70, false, true},       {"LoanNoteQty", u"贷项数量", 70, false, true},
        {"DeliveryQty", u"换货数量", 70, false, true},    {"RefDelivery", u"引用收货", 70, false, true},
        {"RefLoanNote", u"引用贷项", 70, false, true},    {"RefInvoice", u"引用账单", 70, false, true},
    });
    // Returned goods come in: the receiving place and warehouse.
    CaptionPlaces(columns, u"收货场所", u"收货仓库");
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalReturnCForm::RequiredFields()
{
    return RequiredFieldsWithDates(u"需要输入计税日期。");
}

void TSalReturnCForm::BuildMemberControls()
{
    // A return shows no fee row.
    edFeeSum->hide();
    btnFeeSum->hide();
    edCauseDesc = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edCauseDesc", "CauseDesc");
    AddRow(plLogisticsLeft, QStringLiteral("退货原因"), edCauseDesc);
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接入仓"));
    // Shows the header's ImmStocks value without letting the user change it here.
    ckImmStocks->SetReadOnly(true);
    AddWide(plLogisticsRight, ckImmStocks);
    // The captions given to the two progress boxes are starting texts; UpdateState passes both the
    // partial and the finished wording to ShowProgress.
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("已部分入仓"));
    AddWide(plLogisticsRight, ckWHOpening);
    ckOpening = ProgressBox(plLogisticsRight, "ckOpening", QStringLiteral("已部分贷项处理"));
    AddWide(plLogisticsRight, ckOpening);
    edOpenDlvBalance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edOpenDlvBalance", "OpenDlvBalance");
    edOpenDlvBalance->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("未清金额"), edOpenDlvBalance);
}

void TSalReturnCForm::PrepareModule(bool& canShow)
{
    // The object type is set before AccessLevel is asked and before the base prepares the module.
    SetObjType(TSalReturnDM::ObjType);
    // Levels 1 and 2 enable the take-over buttons; with another level they start disabled.
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    btnWaitDoc->setEnabled(entry);
    btnCopy->setEnabled(entry);
    TSalEntryForm::PrepareModule(canShow);
}

void TSalReturnCForm::UpdateState()
{
    TSalEntryForm::UpdateState();
    // Guards against a call before the module or the toolbar exists, when the button pointer would
    // still be null.
    if (!HasModule() || !btnWaitDoc)
        return;
    // From here the edit mode decides, replacing the state PrepareModule derived from the access
    // level.
    const bool full = FullEditMode();
    btnWaitDoc->setEnabled(full);
    btnCopy->setEnabled(full);
    // Without a header row there is nothing to read the progress from, so the boxes are left as
    // they are. The buttons above are already updated by then.
    if (!EntryData::HasRow(DM().cdsEntry))
        return;
    ShowProgress(ckOpening, HeaderText("UpdOpening"), QStringLiteral("已部分贷项处理"), QStringLiteral("完成贷项处理"));
    ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分入仓"), QStringLiteral("完成入仓"));
}

// Without a customer the prompt text goes to CustomerChosen and nothing is copied; otherwise
// copyMode is passed on unchanged.
void TSalReturnCForm::TakeOverSources(bool copyMode)
{
    if (CustomerChosen(QStringLiteral("请选择客户！")))
        DM().CopyFromSource(copyMode);
}
