// TSalOrderCForm: the sales order's own toolbar, controls, line columns,
// required fields, state and guards on the sales entry frame.

#include "modules/salesbookings/SalOrderCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/salesbookings/SalOrderDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"

#include <QCheckBox>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

// Builds the sales order's entry form on the shared sales frame and passes its commands on to the
// data module. The overrides add the order's buttons, columns, controls and required fields to
// what the base supplies. The data module holds the document and the change mode; the form reads
// them back in UpdateState and UpdateShellActions, so a command that alters the mode has to run
// both afterwards. The item guard in PickLineItems has a counterpart for typed codes in
// TSalOrderDM::PartCodeEntered.
TSalOrderCForm::TSalOrderCForm(QWidget* parent) : TSalEntryForm(parent)
{
    setObjectName(QStringLiteral("SalOrderCForm"));
    SetTitle(QStringLiteral("销售订单"));
    resize(1000, 640);
    // Created before BuildFrame, because DM() dereferences the module and BindMemberLines hands it
    // to a handler.
    CreateDataModule<TSalOrderDM>();
    BuildFrame();
}

TSalOrderDM& TSalOrderCForm::DM() const
{
    // The cast relies on the constructor having created a TSalOrderDM. UpdateState asks
    // HasModule() before it comes here.
    return static_cast<TSalOrderDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TSalOrderCForm::AddToolButtons()
{
    btnImport = AddToolButton("btnImport", QStringLiteral("引用报价"));
    AddToolButton("btnMEnter", QStringLiteral("批入行"));
    sbListForCustomer = AddToolButton("sbListForCustomer", QStringLiteral("客户订单"));
    AddToolButton("sbListForSO", QStringLiteral("部门订单"));
    btnChange = AddToolButton("btnChange", QStringLiteral("订单变更"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnCustImport", QStringLiteral("按客户型号导入行"), 120);
    btnRowCancel = AddToolButton("btnRowCancel", QStringLiteral("撤销行"));
    // Starts hidden; UpdateState passes it to ShowOrderChangeButtons together with btnChange.
    btnRowCancel->setVisible(false);
    connect(btnImport, &TQXSpeedButton::OnClick, this, [this] { Run([this] { CopyFromQuotations(); }); });
    connect(btnChange, &TQXSpeedButton::OnClick, this, [this] { Run([this] { BeginOrderChange(); }); });
    connect(btnRowCancel, &TQXSpeedButton::OnClick, this, [this] { Run([this] { DM().CancelLine(); }); });
}

std::vector<TSalEntryForm::LineColumn> TSalOrderCForm::LineColumns() const
{
    // The nine quantity columns from DeliveryQty to OpenOut are named again in PrepareModule,
    // which gives them the quantity format. A quantity column added here needs its name there too.
    // VendorNum is inserted afterwards because its place depends on VendeeNum, which is not in
    // this list and has to come from the common columns.
    std::vector<LineColumn> columns = CommonLineColumns({
        {"PlanRef", u"计划号", 80, false, false},         {"PurOrderNum", u"直运采购单号", 96, true, true},
        {"DeliveryQty", u"发货数量", 70, false, true},    {"InvoiceQty", u"开票数量", 70, false, true},
        {"ReturnQty", u"退货数量", 70, false, true},      {"AllocatedQty", u"分配数量", 70, false, true},
        {"MakeQty", u"生产数量", 70, false, true},        {"MakeEnter", u"生产入库", 70, false, true},
        {"PurQty", u"采购数量", 70, false, true},         {"OpenPurQty", u"未清采购", 70, false, true},
        {"OpenOut", u"未清出库", 70, false, true},
    });
    // The supplier's part number beside the customer's, typed as it stands.
    InsertColumnAfter(columns, "VendeeNum", {"VendorNum", u"供应商货号", 90, false, false});
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalOrderCForm::RequiredFields()
{
    std::vector<RequiredField> fields = CommonRequiredFields();
    // The editor pointer is copied as it stands at the call, so the list has to be asked for after
    // BuildMemberControls; before that it would carry a null editor.
    fields.push_back({"DlvDate", edReqDate, nullptr, u"需要输入承诺日期。"});
    return fields;
}

void TSalOrderCForm::BuildMemberControls()
{
    edReqDate = Bound<platform::ui::DateEdit>(plHeaderRight, "edReqDate", "DlvDate");
    AddRow(plHeaderRight, QStringLiteral("预定交货日"), edReqDate);

    ckToPurchase = BoundCheck(plLogisticsRight, "ckToPurchase", "ToPurchase", QStringLiteral("供应商直接供货"));
    // The box stays bound to ToPurchase but takes no input and starts hidden. A new order gets
    // false from TSalOrderDM::EntryAfterInsert.
    ckToPurchase->SetReadOnly(true);
    ckToPurchase->setEnabled(false);
    ckToPurchase->setVisible(false);
    AddWide(plLogisticsRight, ckToPurchase);
    // The progress boxes are not given a field name, unlike the bound editors. UpdateState fills
    // them from DlvStatus and InvoStatus.
    ckDlvStatus = ProgressBox(plLogisticsRight, "ckDlvStatus", QStringLiteral("完成发货"));
    AddWide(plLogisticsRight, ckDlvStatus);

    edOpenDlvBalance = Bound<platform::ui::CurrencyEdit>(plFinanceMid, "edOpenDlvBalance", "OpenDlvBalance");
    // Display only. TSalOrderDM::CloseDocument refuses to close the order while this balance is
    // not zero.
    edOpenDlvBalance->SetReadOnly(true);
    AddRow(plFinanceMid, QStringLiteral("未清直运发货"), edOpenDlvBalance);
    ckInvoStatus = ProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
    AddWide(plFinanceRight, ckInvoStatus);

    edAdvanRat = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edAdvanRat", "AdvanRat");
    edAdvance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edAdvance", "AdvanceFC");
    edDocGathering = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocGathering", "DocGatheringFC");
    edDocBalance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocBalance", "DocBalanceFC");
    for (platform::ui::CurrencyEdit* edit : {edAdvanRat, edAdvance, edDocGathering, edDocBalance})
        edit->SetAlignment(Qt::AlignRight);
    // The rate and the advance stay open for typing; the paid and the open amount are only shown.
    for (platform::ui::CurrencyEdit* shown : {edDocGathering, edDocBalance})
        shown->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("要求预付比例"), edAdvanRat);
    AddRow(plBottomMid, QStringLiteral("预付款"), edAdvance);
    AddRow(plBottomMid, QStringLiteral("已支付预付款"), edDocGathering);
    AddRow(plBottomMid, QStringLiteral("未核销预付款"), edDocBalance);
}

void TSalOrderCForm::BindMemberHeader(ClientDataSet& header)
{
    BindAdvanceEditors(header);
}

void TSalOrderCForm::BindMemberLines(ClientDataSet& lines)
{
    TSalOrderDM& dm = DM();
    // The handler keeps a reference to the module itself, not to a local copy, so it must not run
    // after the module is gone.
    BindLineReqDate(lines, [&dm](const Variant& date) { dm.ItReqDateChanged(date); });
    ShowLineStatusText(lines, true);
}

void TSalOrderCForm::PickLineItems()
{
    // Checked before the picker opens, so that nobody chooses an item that a locked line could not
    // take.
    if (DM().CurrentLineLocked())
        throw platform::Error(QStringLiteral("订单变更不可以改变此存货编码。"));
    TSalEntryForm::PickLineItems();
}

// ------------------------------------------------------------------ commands

void TSalOrderCForm::CopyFromQuotations()
{
    // The quotation condition filters by the header's CustomerID, so the customer has to be chosen
    // before the picker opens.
    if (CustomerChosen(QStringLiteral("请选择客户！")))
        DM().CopyFromQuotations();
}

void TSalOrderCForm::BeginOrderChange()
{
    DM().BeginOrderChange();
    // The mode lives in the data module, so the buttons and shell actions show it only once they
    // are refreshed here.
    UpdateState();
    UpdateShellActions();
}

// ------------------------------------------------------------------ set-up and state

void TSalOrderCForm::PrepareModule(bool& canShow)
{
    SetObjType(TSalOrderDM::ObjType);
    // Any other level leaves the three buttons disabled here. For btnImport this is only a
    // starting value, since UpdateState sets it again from FullEditMode().
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    for (TQXSpeedButton* b : {btnImport, btnMEnter, btnMPrice})
        b->setEnabled(entry);
    btnChange->setEnabled(false);
    TSalEntryForm::PrepareModule(canShow);
    // The setting works as a switch: when PercentFormat is set the rate gets this fixed format,
    // otherwise the editor keeps its own.
    if (!QXDllExport::SysDecimal.PercentFormat.isEmpty())
        edAdvanRat->SetDisplayFormat(QStringLiteral("#.######"));
    ColumnFormats({"DeliveryQty", "InvoiceQty", "ReturnQty", "AllocatedQty", "MakeQty", "MakeEnter", "PurQty",
                   "OpenPurQty", "OpenOut"},
                  QXDllExport::SysDecimal.QuantitiesFormat);
}

void TSalOrderCForm::UpdateState()
{
    TSalEntryForm::UpdateState();
    // A null btnImport means that AddToolButtons has not run yet, and the lines below would
    // dereference it.
    if (!HasModule() || !btnImport)
        return;
    const TSalOrderDM& dm = DM();
    btnImport->setEnabled(FullEditMode());
    ShowOrderChangeButtons(btnChange, btnRowCancel);
    // Without a header row there is no status to read, and the progress boxes keep what they last
    // showed.
    if (!EntryData::HasRow(dm.cdsEntry))
        return;
    const QString delivery = HeaderText("DlvStatus");
    const QString invoicing = HeaderText("InvoStatus");
    ShowProgress(ckDlvStatus, delivery, QStringLiteral("部分发货"), QStringLiteral("完成发货"));
    ShowProgress(ckInvoStatus, invoicing, QStringLiteral("部分开票"), QStringLiteral("完成开票"));
}

void TSalOrderCForm::UpdateShellActions()
{
    // The base goes first, so that what the order changes afterwards stands.
    TSalEntryForm::UpdateShellActions();
    UpdateOrderShellActions();
}

int TSalOrderCForm::LineColour(int row) const
{
    return OrderLineColour(row);
}
