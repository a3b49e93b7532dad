// TPurReturnCForm: the purchase return's own toolbar, controls, line
// columns and state on the purchase entry frame.

#include "modules/buyrefunds/PurReturnCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/buyrefunds/PurReturnDM.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>

using platform::ClientDataSet;

TPurReturnCForm::TPurReturnCForm(QWidget* parent) : TPurEntryForm(parent)
{
    setObjectName(QStringLiteral("PurReturnCForm"));
    SetTitle(QStringLiteral("退货"));
    resize(1000, 640);
    CreateDataModule<TPurReturnDM>();
    BuildFrame();
}

TPurReturnDM& TPurReturnCForm::DM() const
{
    return static_cast<TPurReturnDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TPurReturnCForm::AddToolButtons()
{
    btnWaitDlv = AddToolButton("btnWaitDlv", QStringLiteral("选择待退货"), 84);
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制"));
    AddToolButton("btnSuppDoc", QStringLiteral("供应商退货"), 84);
    AddToolButton("btnPODoc", QStringLiteral("部门退货"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnSuppImport", QStringLiteral("按对方型号导入行"), 120);
    connect(btnWaitDlv, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(false); }); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(true); }); });
}

std::vector<TTradeEntryForm::LineColumn> TPurReturnCForm::LineColumns() const
{
    return CommonLineColumns({
        {"WHCode", u"退货仓库", 80, false, false},      {"WaitQty", u"待退数", 70, false, true},
        {"ToStocks", u"本次出库", 70, true, true},      {"LoanNoteQty", u"贷项数量", 70, false, true},
        {"ReceiptQty", u"换货数量", 70, true, true},    {"RefReceipt", u"引用收货", 84, true, true},
        {"RefLoanNote", u"引用贷项", 84, true, true},   {"RefInvoice", u"引用账单", 84, true, true},
        {"OpenSum", u"未清金额(本币)", 90, true, true}, {"OpenSumFC", u"未清金额", 90, true, true},
        {"TargetType", u"目标凭证", 84, false, true},   {"TargetRef", u"目标参考", 100, false, true},
        {"BaseType", u"基础凭证类别", 84, false, true}, {"BaseRef", u"基础凭证参考", 100, false, true},
    });
}

void TPurReturnCForm::BuildMemberControls()
{
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接出仓"));
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成出仓"));
    AddWide(plLogisticsRight, ckWHOpening);
    ckOpening = ProgressBox(plFinanceRight, "ckOpening", QStringLiteral("完成贷项处理"));
    AddWide(plFinanceRight, ckOpening);
    edOpenDlvBalance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edOpenDlvBalance", "OpenDlvBalance");
    edOpenDlvBalance->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("暂估退货"), edOpenDlvBalance);
}

void TPurReturnCForm::BindMemberLines(ClientDataSet& lines)
{
    ShowLineStatusText(lines);
}

// ------------------------------------------------------------------ commands

void TPurReturnCForm::PickSourceLines(bool copy)
{
    if (SupplierAndSiteChosen(QStringLiteral("请选择场所！")))
        DM().PickSourceLines(copy);
}

// ------------------------------------------------------------------ set-up and state

void TPurReturnCForm::PrepareModule(bool& canShow)
{
    SetObjType(TPurReturnDM::ObjType);
    EnableForEntry({btnWaitDlv, btnCopy});
    TPurEntryForm::PrepareModule(canShow);
    ColumnFormats({"WaitQty", "ToStocks", "LoanNoteQty", "ReceiptQty", "RefReceipt", "RefLoanNote", "RefInvoice"},
                  QXDllExport::SysDecimal.QuantitiesFormat);
    if (edOpenDlvBalance)
        edOpenDlvBalance->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
}

void TPurReturnCForm::UpdateState()
{
    TPurEntryForm::UpdateState();
    if (!HasModule() || !btnWaitDlv)
        return;
    const bool full = FullEditMode();
    for (QWidget* b : std::initializer_list<QWidget*>{btnWaitDlv, btnCopy, btnSuppImport, btnMPrice, btnImportRow,
                                                      btnInsertRow, btnCopyRow, btnDeleteRow})
        if (b)
            b->setEnabled(full);
    if (!EntryData::HasRow(DM().cdsEntry))
        return;
    ShowProgress(ckOpening, HeaderText("UpdOpening"), QStringLiteral("已部分贷项处理"), QStringLiteral("完成贷项处理"));
    ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分出仓"), QStringLiteral("完成出仓"));
}
