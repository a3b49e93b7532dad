// TPurOrderCForm: the purchase order's own toolbar, controls, line
// columns, required fields, state and guards on the purchase entry frame.

#include "modules/buybookings/PurOrderCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/buybookings/PurOrderDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// One text for both item code guards: PickLineItems shows it in a warning box, LineCodeEntered
// hands it back as the error of the entered value.
const char16_t* const DirectShipmentText = u"直运采购订单，必须依据销售订单进行采购。";

} // namespace

TPurOrderCForm::TPurOrderCForm(QWidget* parent) : TPurEntryForm(parent)
{
    setObjectName(QStringLiteral("PurOrderCForm"));
    SetTitle(QStringLiteral("采购订单"));
    resize(1000, 640);
    // The module is created before the frame, so that whatever the frame builds or binds can
    // already reach it through DM().
    CreateDataModule<TPurOrderDM>();
    BuildFrame();
}

TPurOrderDM& TPurOrderCForm::DM() const
{
    // The cast is unchecked and relies on the constructor having created a TPurOrderDM. Code that
    // may run without a module tests HasModule() first, as DirectShipment and UpdateState do.
    return static_cast<TPurOrderDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TPurOrderCForm::AddToolButtons()
{
    btnDemand = AddToolButton("btnDemand", QStringLiteral("选择待订货"), 84);
    btnCustOrder = AddToolButton("btnCustOrder", QStringLiteral("选择订单"));
    AddListButtons(QStringLiteral("订单"), true);
    btnChange = AddToolButton("btnChange", QStringLiteral("订单变更"));
    AddLineButtons();
    btnRowCancel = AddToolButton("btnRowCancel", QStringLiteral("撤销行"));
    btnRowCancel->setVisible(false);
    connect(btnDemand, &TQXSpeedButton::OnClick, this, [this] { Run([this] { CopyRequisitionLines(); }); });
    connect(btnCustOrder, &TQXSpeedButton::OnClick, this, [this] { Run([this] { CopySalesLines(); }); });
    connect(btnChange, &TQXSpeedButton::OnClick, this, [this] { Run([this] { EnterChangeMode(); }); });
    connect(btnRowCancel, &TQXSpeedButton::OnClick, this, [this] { Run([this] { DM().CancelLine(); }); });
}

std::vector<TTradeEntryForm::LineColumn> TPurOrderCForm::LineColumns() const
{
    std::vector<LineColumn> columns = CommonLineColumns({
        {"WHCode", u"预收仓库", 80, false, false},       {"DemQty", u"需求数量", 70, false, true},
        {"DemFluc", u"超购率 %", 60, true, false},       {"ItReqDate", u"预定交货日", 84, false, false},
        {"ShipDate", u"发运日期", 84, false, false},     {"OpenInto", u"未清入仓", 70, false, true},
        {"OpenSum", u"未清金额(本币)", 96, false, true}, {"OpenSumFC", u"未清金额", 80, false, true},
        {"ReceiveQty", u"收货数量", 70, false, true},    {"InvoiceQty", u"开票数量", 70, false, true},
        {"ReturnQty", u"退货数量", 70, false, true},     {"InOrder", u"未清在途", 70, false, true},
        {"PurPricePol", u"进价管制", 70, false, true},   {"TargetType", u"目标凭证", 84, false, true},
        {"TargetRef", u"目标参考", 100, false, true},    {"BaseType", u"基础凭证", 84, false, true},
        {"BaseRef", u"基础参考", 100, false, true},
    });
    // The model beside the description.
    InsertColumnAfter(columns, "ItDesc", {"Marque", u"规格型号", 90, false, false});
    return columns;
}

std::vector<TTradeEntryForm::RequiredField> TPurOrderCForm::RequiredFields()
{
    std::vector<RequiredField> fields = CommonRequiredFields();
    // Only the warning of the common DocDate entry is replaced, so the entry keeps its place and
    // its editor. The names are wrapped in QLatin1String to compare their text, not their
    // addresses.
    for (RequiredField& f : fields)
        if (QLatin1String(f.field) == QLatin1String("DocDate"))
            f.warning = u"需要输入订单日期。";
    // The editor pointer is copied here, so this list is of use only after BuildMemberControls has
    // created edDlvDate; before that the entry would hold null.
    fields.push_back({"DlvDate", edDlvDate, nullptr, u"需要输入交货日期。"});
    return fields;
}

void TPurOrderCForm::BuildMemberControls()
{
    edDlvDate = Bound<platform::ui::DateEdit>(plHeaderRight, "edDlvDate", "DlvDate");
    edReqExValue = Bound<platform::ui::TextEdit>(plHeaderRight, "edReqExValue", "DlvExValue");
    edReqExValue->SetReadOnly(true);
    edReqExValue->setFixedWidth(40);
    // AddRow takes one widget for a caption, so the date and its extension share a container. The
    // stretch of 1 gives the spare width to the date, while the extension keeps its fixed 40
    // pixels.
    auto* delivery = new QWidget(plHeaderRight);
    auto* deliveryRow = new QHBoxLayout(delivery);
    deliveryRow->setContentsMargins(0, 0, 0, 0);
    deliveryRow->addWidget(edDlvDate, 1);
    deliveryRow->addWidget(edReqExValue);
    AddRow(plHeaderRight, QStringLiteral("预定交货日"), delivery);

    // The sales documents of a direct-shipment order, shown read only; its
    // button picks them.
    edSalDocNum = Bound<platform::ui::ButtonEdit>(plHeaderMid, "edSalDocNum", "SalDocNum");
    edSalDocNum->SetTextReadOnly(true);
    connect(edSalDocNum, &platform::ui::CustomEdit::ButtonClick, this,
            [this] { Run([this] { PickDirectShipmentSales(); }); });
    AddRow(plHeaderMid, QStringLiteral("直运销售单"), edSalDocNum);
    // Shown, never typed into: drawn in the read-only style.
    for (platform::ui::CustomEdit* shown : std::initializer_list<platform::ui::CustomEdit*>{edSalDocNum, edReqExValue})
        shown->SetStyleController(GetReadStyle());

    edPickRemark = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edPickRemark", "PickRemark");
    AddRow(plLogisticsLeft, QStringLiteral("交货备注"), edPickRemark);
    ckForDemand = BoundCheck(plLogisticsRight, "ckForDemand", "ForDemand", QStringLiteral("按需采购"));
    // The user cannot set this flag: TakeRequisitionLines turns ForDemand on and TakeSalesLines
    // turns it off.
    ckForDemand->SetReadOnly(true);
    AddWide(plLogisticsRight, ckForDemand);
    ckToCustomer = BoundCheck(plLogisticsRight, "ckToCustomer", "ToCustomer", QStringLiteral("直运采购订单"));
    ckToCustomer->SetReadOnly(true);
    // Bound but hidden. The flag still matters: TakeSalesLines writes ToCustomer, and
    // DirectShipment reads it from the data set, not from this box.
    ckToCustomer->setVisible(false);
    AddWide(plLogisticsRight, ckToCustomer);
    // No field is named here; UpdateState draws the box from DlvStatus, with one caption for a
    // partial receipt and another for a complete one.
    ckDlvState = ProgressBox(plLogisticsRight, "ckDlvState", QStringLiteral("完成收货"));
    AddWide(plLogisticsRight, ckDlvState);
    ckInvoStatus = ProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
    AddWide(plFinanceRight, ckInvoStatus);

    edAdvanRat = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edAdvanRat", "AdvanRat");
    edAdvance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edAdvance", "AdvanceFC");
    for (platform::ui::CurrencyEdit* edit : {edAdvanRat, edAdvance})
        edit->SetAlignment(Qt::AlignRight);
    AddRow(plBottomMid, QStringLiteral("要求预付比例"), edAdvanRat);
    AddRow(plBottomMid, QStringLiteral("% 要求预付款"), edAdvance);
}

void TPurOrderCForm::BindMemberHeader(ClientDataSet& header)
{
    BindAdvanceEditors(header);
}

void TPurOrderCForm::BindMemberLines(ClientDataSet& lines)
{
    TPurOrderDM& dm = DM();
    // The lambda keeps a reference to the module, so the binding must not be used after the module
    // is gone.
    BindLineReqDate(lines, [&dm](const Variant& date) { dm.ItReqDateChanged(date); });
    ShowLineStatusText(lines, true);
}

bool TPurOrderCForm::DirectShipment() const
{
    // The order of the tests matters: without a module DM() has nothing to refer to, and without a
    // header row there is no ToCustomer value to read. Both cases count as not direct shipment.
    return HasModule() && EntryData::HasRow(DM().cdsEntry) &&
           DM().cdsEntry.FieldByName(QStringLiteral("ToCustomer")).AsBoolean();
}

void TPurOrderCForm::PickLineItems()
{
    if (DirectShipment()) {
        QXUtils::ShowWarningInfo(QString::fromUtf16(DirectShipmentText));
        return;
    }
    // A locked line raises an error where direct shipment only warns. Either way the base's item
    // picker is not opened.
    if (DM().CurrentLineLocked())
        throw platform::Error(QStringLiteral("订单变更不可以改变此存货编码。"));
    TPurEntryForm::PickLineItems();
}

void TPurOrderCForm::LineCodeEntered(Variant& value, QString& errorText, bool& error)
{
    // The same two guards as in PickLineItems, for a code that is typed in. They report through
    // errorText and error and return before the base method sees the value.
    if (DirectShipment()) {
        errorText = QString::fromUtf16(DirectShipmentText);
        error = true;
        return;
    }
    if (DM().CurrentLineLocked()) {
        errorText = QStringLiteral("订单变更不可以改变存货编码。");
        error = true;
        return;
    }
    TPurEntryForm::LineCodeEntered(value, errorText, error);
}

// ------------------------------------------------------------------ commands

void TPurOrderCForm::CopyRequisitionLines()
{
    ClientDataSet& e = DM().cdsEntry;
    // Pending header input is posted so that the checks below and the module read it from the
    // record. Edit() then reopens the row, so an order that was in insert state goes on in edit
    // state.
    if (e.State() == platform::dsEdit || e.State() == platform::dsInsert) {
        e.Post();
        e.Edit();
    }
    if (HeaderText("SuppCode").isEmpty()) {
        edSuppCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择供应商！"));
        return;
    }
    if (HeaderText("FTCode").isEmpty()) {
        edFTCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择场所！"));
        return;
    }
    // Type 03 takes its lines from sales documents only, so the focus moves to the field whose
    // button starts that copy.
    if (HeaderText("DocType") == QLatin1String("03")) {
        edSalDocNum->setFocus();
        QXUtils::ShowInformation(QStringLiteral("采购直运订单必须依据销售订单下达采购单！"));
        return;
    }
    DM().CopyRequisitionLines();
}

void TPurOrderCForm::CopySalesLines()
{
    if (HeaderText("SuppCode").isEmpty()) {
        edSuppCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请首先选择供应商！"));
        return;
    }
    if (HeaderText("FTCode").isEmpty()) {
        edFTCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请首先选择场所！"));
        return;
    }
    ClientDataSet& e = DM().cdsEntry;
    // Posted only after both checks have passed, so a refused call leaves the header's edit state
    // as it was.
    if (e.State() == platform::dsEdit || e.State() == platform::dsInsert) {
        e.Post();
        e.Edit();
    }
    DM().CopySalesLines(false);
    // Called whether or not lines were taken. After a cancelled document picker SalDocNum is
    // unchanged, so the same list is simply set again.
    ShowShipToList();
}

void TPurOrderCForm::PickDirectShipmentSales()
{
    TPurOrderDM& dm = DM();
    // The supplier editor's read-only state stands for the whole header here. The button then does
    // nothing and gives no message.
    if (edSuppCode->EffectiveReadOnly() || !dm.CanEdit() || dm.Amendment)
        return;
    if (HeaderText("DocSuppName").isEmpty()) {
        edSuppCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("必须首先选择供应商。"));
        return;
    }
    // Nothing is deleted yet: TakeSalesLines removes the old lines once the line picker is
    // accepted, so cancelling either picker keeps them. Any answer other than 1 stops here.
    if (dm.LineCount() > 0 &&
        QXUtils::AskQuestion(QStringLiteral("选择直运销售订单将会删除现有全部订单行，是否继续？")) != 1)
        return;
    dm.CopySalesLines(true);
    ShowShipToList();
}

void TPurOrderCForm::ShowShipToList()
{
    TPurOrderDM& dm = DM();
    // SalDocNum decides, not ToCustomer. The two agree after a copy, because TakeSalesLines fills
    // SalDocNum for direct shipment and sets it to null for plain purchase.
    const bool customer = EntryData::HasRow(dm.cdsEntry) && !HeaderText("SalDocNum").isEmpty();
    ListOf(edShipToCode, customer ? &dm.cdsCustAddress : &dm.cdsFTAddress, "AddressID", "Relation");
}

void TPurOrderCForm::EnterChangeMode()
{
    if (AccessLevel() != 1)
        return;
    DM().EnterChangeMode();
    // Must follow the module call, since UpdateState reads Amendment to switch the two copy
    // buttons.
    UpdateState();
    UpdateShellActions();
}

// ------------------------------------------------------------------ set-up and state

void TPurOrderCForm::PrepareModule(bool& canShow)
{
    SetObjType(TPurOrderDM::ObjType);
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    btnDemand->setEnabled(entry);
    btnCustOrder->setEnabled(entry);
    // Off until UpdateState passes the button to ShowOrderChangeButtons, which needs the module's
    // state.
    btnChange->setEnabled(false);
    TPurEntryForm::PrepareModule(canShow);
    if (!QXDllExport::SysDecimal.PercentFormat.isEmpty())
        edAdvanRat->SetDisplayFormat(QStringLiteral("#.######"));
    ColumnFormats({"OpenInto"}, QXDllExport::SysDecimal.QuantitiesFormat);
}

void TPurOrderCForm::UpdateState()
{
    TPurEntryForm::UpdateState();
    // The frame's part has run by now; this stops a call that comes before the module or the
    // toolbar exists.
    if (!HasModule() || !btnDemand)
        return;
    const TPurOrderDM& dm = DM();
    const bool full = FullEditMode();
    // In change mode both copy commands are off even with full editing, so no source lines are
    // added to an order under change.
    btnDemand->setEnabled(full && !dm.Amendment);
    btnCustOrder->setEnabled(full && !dm.Amendment);
    ShowOrderChangeButtons(btnChange, btnRowCancel);
    // Everything below reads header fields and so needs a row; the buttons above are set even for
    // an empty form.
    if (!EntryData::HasRow(dm.cdsEntry))
        return;
    ShowShipToList();
    ShowProgress(ckDlvState, HeaderText("DlvStatus"), QStringLiteral("已部分收货"), QStringLiteral("完成收货"));
    ShowProgress(ckInvoStatus, HeaderText("InvoStatus"), QStringLiteral("已部分开票"), QStringLiteral("完成开票"));
}

void TPurOrderCForm::UpdateShellActions()
{
    TPurEntryForm::UpdateShellActions();
    UpdateOrderShellActions();
}

int TPurOrderCForm::LineColour(int row) const
{
    return OrderLineColour(row);
}
