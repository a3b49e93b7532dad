// TSalInvoiceCForm: the invoice's kind of the shipping documents' form,
// its own controls, state, required fields and toolbar.

#include "modules/salesbilling/SalInvoiceCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesbilling/SalInvoiceDM.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

// Built once on first use and kept until the program ends, so the reference passed to the base
// constructor cannot dangle.
const SalShipFormKind& InvoiceForm()
{
    static const SalShipFormKind kind = [] {
        // These values are matched by position with the members of SalShipFormKind, so a member
        // inserted there shifts them; the texts below are set by name.
        SalShipFormKind k{"SalInvoiceCForm", QStringLiteral("销售账单"), false, false, false,
                          QStringLiteral("已部分出货"), QStringLiteral("直接出仓"), true};
        k.accountCaption = u"现收帐户";
        k.partlySettled = u"已部分收款结算";
        k.settled = u"完成收款结算";
        k.noAccountText = u"需要输入现收帐户。";
        k.overTotalText = u"输入已缴付金额不可以大于应收总计。";
        return k;
    }();
    return kind;
}

// Kept as a decimal so that the sign and zero tests in CanSave are not upset by binary rounding.
Decimal Amount(const ClientDataSet& e, const char* name)
{
    return PartLineRules::Exact(e.FindField(QLatin1String(name)));
}

// A missing field, a null and a text of blanks all give an empty string, so callers need only one
// emptiness test.
QString Text(const ClientDataSet& e, const char* name)
{
    const platform::Field* f = e.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

} // namespace

// The order matters: the option must be read before the frame is built, because
// BuildMemberControls uses m_preInvoiceShown. It is read once per form, so a changed option shows
// only in forms opened later.
TSalInvoiceCForm::TSalInvoiceCForm(QWidget* parent) : TSalShipForm(InvoiceForm(), parent)
{
    CreateDataModule<TSalInvoiceDM>();
    m_preInvoiceShown = TSalEntryDM::SalOption(QStringLiteral("PreInvoice")).ToBool();
    BuildFrame();
}

// The cast holds because the constructor creates a TSalInvoiceDM as this form's data module.
TSalInvoiceDM& TSalInvoiceCForm::DM() const
{
    return static_cast<TSalInvoiceDM&>(TSalShipForm::DM());
}

void TSalInvoiceCForm::AddToolButtons()
{
    btnWaitDoc = AddToolButton("btnWaitDoc", QStringLiteral("选择待对账"));
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制源"));
    btnProductionIntake = AddToolButton("btnProductionIntake", QStringLiteral("复制产品入库单"), 100);
    btnProductionIntake->setToolTip(QStringLiteral("复制产品入库单到账单"));
    sbListForCustomer = AddToolButton("sbListForCust", QStringLiteral("客户账单"));
    AddToolButton("sbListForSO", QStringLiteral("部门账单"));
    AddLineButtons();
    // Of the buttons added here, only this one gets its click connected in this method.
    connect(btnProductionIntake, &TQXSpeedButton::OnClick, this, [this] { Run([this] { DM().CopyFinishedGoodsReceipts(); }); });
}

std::vector<TSalEntryForm::LineColumn> TSalInvoiceCForm::LineColumns() const
{
    std::vector<LineColumn> columns = CommonLineColumns({
        {"WaitQty", u"待开数量", 70, false, true},       {"ToStocks", u"本次出库", 70, false, true},
        {"DeliveryQty", u"发货数量", 70, false, true},   {"LoanNoteQty", u"红冲数量", 70, false, true},
        {"ReturnQty", u"退货数量", 70, false, true},     {"RefDelivery", u"引用发货", 70, false, true},
        {"RefLoanNote", u"引用贷项", 70, false, true},
    });
    // The base document's type and reference are made editable here, whatever the common columns
    // say. The names are C strings, so they are compared by content and not by pointer.
    for (LineColumn& c : columns)
        if (qstrcmp(c.field, "BaseType") == 0 || qstrcmp(c.field, "BaseRef") == 0)
            c.readOnly = false;
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalInvoiceCForm::RequiredFields()
{
    return RequiredFieldsWithDates(u"需要输入计税日期。");
}

void TSalInvoiceCForm::BuildMemberControls()
{
    ckPreInvoice = BoundCheck(plHeaderRight, "ckPreInvoice", "PreInvoice", QStringLiteral("预开账单"));
    AddWide(plHeaderRight, ckPreInvoice);
    // Hidden rather than left out: FollowPreInvoice reads the box and the header field stays bound
    // even without the option.
    ckPreInvoice->setVisible(m_preInvoiceShown);
    // The handler may run while the stock boxes below do not exist yet; FollowPreInvoice returns
    // early in that case.
    connect(ckPreInvoice, &QCheckBox::toggled, this, [this](bool) { FollowPreInvoice(); });

    ckDlvState = ProgressBox(plLogisticsRight, "ckDlvState", QStringLiteral("完成发货"));
    AddWide(plLogisticsRight, ckDlvState);
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接出仓"));
    // The box only displays the header's ImmStocks; the user cannot change it here.
    ckImmStocks->SetReadOnly(true);
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成出仓"));
    AddWide(plLogisticsRight, ckWHOpening);

    BuildSettlement();

    // The consignment expense: its account, amount and rate, kept on the
    // finance page but not shown; their typed values go to the data
    // module through the fields (BindMemberHeader).
    edCAcctName = Bound<platform::ui::ButtonEdit>(plFinanceRight, "edCAcctName", "CAcctName");
    edDocCounteractFC = Bound<platform::ui::CurrencyEdit>(plFinanceRight, "edDocCounteractFC", "DocCounteractFC");
    edCounteractRate = Bound<platform::ui::TextEdit>(plFinanceRight, "edCounteractRate", "CounteractRate");
    const std::pair<const char*, QWidget*> expense[] = {
        {"支出科目", edCAcctName}, {"支出费用", edDocCounteractFC}, {"支出费用比例", edCounteractRate}};
    // Caption and editor are hidden as a pair. CanSave asks whether the account editor is visible
    // before naming it as the place to focus.
    for (const auto& [caption, editor] : expense) {
        QLabel* label = Caption(plFinanceRight, QString::fromUtf8(caption));
        AddRow(plFinanceRight, label, editor);
        label->setVisible(false);
        editor->setVisible(false);
    }
    // The button can still signal while the editor is read-only, so the state is tested here;
    // otherwise the picker could change the account of a locked document.
    connect(edCAcctName, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        if (!edCAcctName->EffectiveReadOnly())
            Run([this] { PickCounteractAccount(); });
    });
    // All the boxes exist now, so this call sets their first visibility.
    FollowPreInvoice();
}

TSalInvoiceCForm::~TSalInvoiceCForm()
{
    // The picker is created without a parent, so no other widget deletes it. If it is already gone
    // the QPointer is null, and deleting null does nothing.
    delete m_counteractPicker.data();
}

TSelAccountingForm* TSalInvoiceCForm::CounteractAccountPicker()
{
    if (!m_counteractPicker) {
        m_counteractPicker = TQXCustomForm::Create<TSelAccountingForm>(nullptr);
        // LeafOnly restricts what OK accepts, not what is listed: parent accounts remain in the
        // list.
        m_counteractPicker->LeafOnly = true;
    }
    return m_counteractPicker;
}

void TSalInvoiceCForm::PickCounteractAccount()
{
    TSelAccountingForm* picker = CounteractAccountPicker();
    // A cancelled dialog or an empty list leaves the account as it was. Otherwise the picker's
    // current row is the one taken.
    if (picker->exec() != QDialog::Accepted || !EntryData::HasRow(*picker->cdsData))
        return;
    DM().TakeCounteractAccount(*picker->cdsData);
}

void TSalInvoiceCForm::BindMemberHeader(ClientDataSet& header)
{
    BindSettlementHeader(header);
    // The consignment expense's account typed (any leaf account), its
    // amount and its rate.
    BindAccountText(header, "CAcctName", [this](const QString& text, QString& errorText) {
        return DM().CounteractAccountEntered(text, errorText);
    });
    using Change = void (TSalInvoiceDM::*)(const Variant&);
    // Both fields share one handler and differ only in the data module operation called, so amount
    // and rate each recompute the other and the balances.
    for (const auto& [fieldName, change] : {std::pair<const char*, Change>{"DocCounteractFC", &TSalInvoiceDM::CounteractAmountChanged},
                                            std::pair<const char*, Change>{"CounteractRate", &TSalInvoiceDM::CounteractRateChanged}}) {
        if (platform::Field* f = header.FindField(QLatin1String(fieldName))) {
            // The member pointer is captured by value because the loop's pair no longer exists
            // when the user types.
            f->OnSetText = [this, change](platform::Field& field, const QString& text) {
                TSalInvoiceDM& dm = DM();
                // The expense operations return without effect while the document may not be
                // edited, so the text is then stored in the field directly and nothing is
                // recomputed.
                if (!dm.CanEdit()) {
                    field.SetAsString(text);
                    return;
                }
                (dm.*change)(Variant(text));
            };
        }
    }
}

void TSalInvoiceCForm::FollowPreInvoice()
{
    if (!ckImmStocks || !ckWHOpening)
        return;
    // Without the sales option the stock boxes always show, even on an invoice whose PreInvoice is
    // set. With it they hide while the box is checked.
    const bool stock = !m_preInvoiceShown || !ckPreInvoice->isChecked();
    ckImmStocks->setVisible(stock);
    ckWHOpening->setVisible(stock);
}

void TSalInvoiceCForm::UpdateState()
{
    TSalEntryForm::UpdateState();
    // State updates can arrive before the data module or the toolbar exists; there is nothing to
    // set then.
    if (!HasModule() || !btnWaitDoc)
        return;
    const bool full = FullEditMode();
    // Done before the row test below, so the buttons are also set when no document is loaded.
    // Buttons that were not created are skipped.
    for (QWidget* b : std::initializer_list<QWidget*>{btnWaitDoc, btnCopy, btnProductionIntake, btnMPrice, btnCustImport,
                                                      btnDeleteRow, btnImportRow, btnInsertRow, btnCopyRow})
        if (b)
            b->setEnabled(full);
    const ClientDataSet& e = DM().cdsEntry;
    if (!EntryData::HasRow(e))
        return;
    ShowProgress(ckDlvState, HeaderText("UpdOpening"), QStringLiteral("已部分出货"), QStringLiteral("完成出货"));
    // An empty stock-out flag counts as done.
    const QString wh = HeaderText("WHOpening");
    // Only "N" and "0" leave the box unchecked. A new invoice starts with "0" and is unchecked,
    // "Y" is checked with the partial text, and "C" or an empty value is checked as complete.
    ckWHOpening->setChecked(wh != QLatin1String("N") && wh != QLatin1String("0"));
    ckWHOpening->setText(wh == QLatin1String("Y") ? QStringLiteral("已部分出仓") : QStringLiteral("完成出仓"));
    ShowSettlementState();
    FollowPreInvoice();
}

bool TSalInvoiceCForm::CanSave()
{
    // With a required header field missing, the base check runs alone and gives its own message,
    // so the receipt's refusals cannot come before it.
    if (!HasModule() || !EntryData::HasRow(DM().cdsEntry) || !RequiredHeaderFilled())
        return TSalShipForm::CanSave();
    // The frame's header fields first (they stop before the receipt's).
    const ClientDataSet& e = DM().cdsEntry;
    // The order of this list is the order of the warnings: receipt first, then the expense
    // account, then the balance.
    std::vector<Refusal> refusals = SettlementRefusals();
    // The account is demanded only for an expense other than zero. A hidden editor is passed as
    // null, so focus is not sent to a control the user cannot see.
    refusals.push_back({Text(e, "CounteractAcctID").isEmpty() && !Amount(e, "DocCounteractFC").IsZero(), tsFinance,
                        edCAcctName->isVisibleTo(this) ? edCAcctName : nullptr, QStringLiteral("需要输入代销支出科目。")});
    // Total 1000, received 900 and expense 200 leave -100 and are refused; total 1000 with 1000
    // received leaves 0 and passes.
    refusals.push_back({(Amount(e, "DocTotalFC") - Amount(e, "DocGatheringFC") - Amount(e, "DocCounteractFC")).Sign() < 0,
                        nullptr, edDocGatheringFC, QStringLiteral("凭证结欠余额必须大于零。")});
    // The base check, which also asks for at least one line, runs only once no refusal applies.
    return PassRefusals(refusals) && TSalShipForm::CanSave();
}
