// TSalShipForm: the shipping documents' toolbar, controls, line columns,
// required fields and state on the sales entry frame.

#include "documents/sales/SalShipForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "documents/entry/EntryData.h"
#include "documents/sales/SalShipDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "documents/entry/SourcePickers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QScopedValueRollback>

#include <algorithm>

// Builds and drives one entry form for several shipping documents, steered by a SalShipFormKind
// that is held by reference, so the kind must outlive the form. The overridden hooks create
// buttons, columns and controls and hang handlers on the line fields; user actions then pass
// through Run to the data module, and UpdateState brings the buttons and progress boxes back in
// line with the header. Controls a kind does without stay null, which is why later code tests the
// pointers. BuildSettlement has to run before the settlement state methods, since they return at
// once while its controls are null.
TSalShipForm::TSalShipForm(const SalShipFormKind& kind, QWidget* parent) : TSalEntryForm(parent), m_shipKind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    SetTitle(kind.title);
    resize(1000, 640);
    CustomerPickMode = QStringLiteral("D");
    RoundingFollowsCurrency = kind.roundingInCurrency;
}

TSalShipForm::~TSalShipForm()
{
    // The QPointer reads null if the picker has already been destroyed elsewhere, and deleting
    // null does nothing, so the picker is never deleted twice.
    delete m_cashPicker.data();
}

TSalShipDM& TSalShipForm::DM() const
{
    // The cast is unchecked and the module pointer is dereferenced, so a module must be attached
    // and be a TSalShipDM; UpdateState tests HasModule() before it comes here.
    return static_cast<TSalShipDM&>(*DataModule());
}

void TSalShipForm::AddToolButtons()
{
    // An opening document leaves btnWaitDoc and btnCopy null, and AddLineButtons relies on that to
    // skip their connections.
    if (m_shipKind.opening) {
        sbListForCustomer = AddToolButton("sbListForDept", QStringLiteral("客户发货"));
        AddToolButton("sbListForSO", QStringLiteral("部门发货"));
        AddLineButtons();
        return;
    }
    btnWaitDoc = AddToolButton("btnWaitDoc", QStringLiteral("选择待发货"));
    sbListForCustomer = AddToolButton("sbListForDept", QStringLiteral("客户发货"));
    AddToolButton("sbListForSO", QStringLiteral("部门发货"));
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制源"));
    // A kind gets either batch entry or the production intake button, so btnProductionIntake stays
    // null with batchEntry set.
    if (m_shipKind.batchEntry) {
        AddToolButton("btnMEnter", QStringLiteral("批入行"))->setToolTip(QStringLiteral("依据客户存货批量输入存货行"));
    } else {
        btnProductionIntake = AddToolButton("btnProductionIntake", QStringLiteral("复制产品入库单"), 100);
        btnProductionIntake->setToolTip(QStringLiteral("复制产品入库单到发货单"));
        connect(btnProductionIntake, &TQXSpeedButton::OnClick, this, [this] { Run([this] { DM().CopyFinishedGoodsReceipts(); }); });
    }
    // Comes last because AddLineButtons connects btnWaitDoc and btnCopy, which must exist by then.
    AddLineButtons();
}

void TSalShipForm::AddLineButtons()
{
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnCustImport", QStringLiteral("按客户型号导入行"), 120);
    // This one test covers btnCopy too: AddToolButtons creates both buttons or neither.
    if (!btnWaitDoc)
        return;
    connect(btnWaitDoc, &TQXSpeedButton::OnClick, this, [this] { Run([this] { TakeOverSources(0); }); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { TakeOverSources(1); }); });
}

std::vector<TSalEntryForm::LineColumn> TSalShipForm::LineColumns() const
{
    if (m_shipKind.opening) {
        std::vector<LineColumn> columns = CommonLineColumns({
            {"SerialBegin", u"开始防伪码", 90, false, false}, {"SerialEnd", u"结束防伪码", 90, false, false},
            {"BatchNo", u"批号", 80, false, false},           {"BatchBegin", u"生产日期", 84, false, false},
            {"BatchEnd", u"失效日期", 84, false, false},      {"BatchDays", u"保质天数", 64, false, true},
            {"InvoiceQty", u"开票数量", 70, false, true},     {"ReturnQty", u"退货数量", 70, false, true},
        });
        // These three come with the common columns, so they are taken out of the finished list by
        // field name.
        std::erase_if(columns, [](const LineColumn& c) {
            return qstrcmp(c.field, "InfPrice") == 0 || qstrcmp(c.field, "FeePrice") == 0 || qstrcmp(c.field, "FreeQty") == 0;
        });
        // Unlike the erased columns, BaseRef stays in the returned list and is only marked hidden.
        for (LineColumn& c : columns)
            if (qstrcmp(c.field, "BaseRef") == 0)
                c.hidden = true;
        CaptionPlaces(columns, u"发货场所", u"发货仓库");
        return columns;
    }
    std::vector<LineColumn> columns = CommonLineColumns({
        {"WaitQty", u"待发数量", 70, false, true},         {"WastageQty", u"损耗数量", 70, true, false},
        {"WastageCost", u"损耗成本(本币)", 96, true, true}, {"ToStocks", u"本次出库", 70, false, true},
        {"InvoiceQty", u"开票数量", 70, false, true},      {"ReturnQty", u"退货数量", 70, false, true},
        {"RefReturn", u"换货数量", 70, false, true},       {"RefInvoice", u"引用账单", 70, false, true},
    });
    // The two exchange columns are listed above for all kinds and dropped here, so the order of
    // the remaining columns is the same with or without them.
    if (!m_shipKind.exchangeColumns)
        std::erase_if(columns, [](const LineColumn& c) {
            return qstrcmp(c.field, "RefReturn") == 0 || qstrcmp(c.field, "RefInvoice") == 0;
        });
    // Opening the two cells for input is one part of baseCells; PrepareModule adds the type list
    // and the reference button, and BindMemberLines the handlers. The three places must keep
    // following the same flag.
    if (m_shipKind.baseCells)
        for (LineColumn& c : columns)
            if (qstrcmp(c.field, "BaseType") == 0 || qstrcmp(c.field, "BaseRef") == 0)
                c.readOnly = false;
    // Deliveries go out: the shipping place and warehouse.
    CaptionPlaces(columns, u"发货场所", u"发货仓库");
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalShipForm::RequiredFields()
{
    // RequiredHeaderFilled reads this same list, so a field added here also counts there. The text
    // passed below belongs to the discount date.
    if (m_shipKind.opening)
        return CommonRequiredFields();
    return RequiredFieldsWithDates(u"需要输入折扣有效日。");
}

namespace {

// The open delivery amount is the server's (the approving mark): its editor
// reads only in every edit mode (tag -1).
void KeepReadOnly(platform::ui::CurrencyEdit* edit)
{
    edit->SetReadOnly(true);
    QXFrame::SetTag(edit, -1);
}

} // namespace

void TSalShipForm::BuildMemberControls()
{
    edReceiptNum = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edReceiptNum", "ReceiptNum");
    AddRow(plLogisticsLeft, QStringLiteral("收货单号"), edReceiptNum);
    edCauseDesc = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edCauseDesc", "CauseDesc");
    AddRow(plLogisticsLeft, QStringLiteral("原因"), edCauseDesc);
    // The opening branch repeats the invoicing box and the open amount, the latter under its own
    // caption, and returns early. ckImmStocks, ckWHOpening and ckInstalment therefore stay null on
    // such a form.
    if (m_shipKind.opening) {
        ckInvoStatus = ProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
        AddWide(plFinanceRight, ckInvoStatus);
        edOpenDlvBalance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edOpenDlvBalance", "OpenDlvBalance");
        KeepReadOnly(edOpenDlvBalance);
        AddRow(plBottomMid, QStringLiteral("未清发货余额"), edOpenDlvBalance);
        return;
    }
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", m_shipKind.immStocksCaption);
    // The box shows the bound field but cannot be ticked by the user.
    ckImmStocks->SetReadOnly(true);
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成出仓"));
    AddWide(plLogisticsRight, ckWHOpening);
    ckInvoStatus = ProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
    AddWide(plFinanceRight, ckInvoStatus);
    if (m_shipKind.instalment) {
        ckInstalment = BoundCheck(plHeaderRight, "ckInstalment", "Instalment", QStringLiteral("分期收款发货"));
        ckInstalment->SetReadOnly(true);
        AddWide(plHeaderRight, ckInstalment);
    }
    edOpenDlvBalance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edOpenDlvBalance", "OpenDlvBalance");
    KeepReadOnly(edOpenDlvBalance);
    AddRow(plBottomMid, QStringLiteral("未清发货"), edOpenDlvBalance);
}

void TSalShipForm::PrepareModule(bool& canShow)
{
    SetObjType(DM().ShipKind().objType);
    // Access levels 1 and 2 enable the take-over buttons. This is only the starting state:
    // UpdateState later sets the same buttons from FullEditMode().
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    for (QWidget* b : std::initializer_list<QWidget*>{btnWaitDoc, btnCopy})
        if (b)
            b->setEnabled(entry);
    TSalEntryForm::PrepareModule(canShow);
    if (!m_shipKind.baseCells || !tvItem)
        return;
    // The list is filled once and reused if the method runs again; the column below is pointed at
    // it on each run.
    if (!cdsObjType) {
        cdsObjType = std::make_unique<platform::ClientDataSet>(QStringLiteral("cdsObjType"));
        cdsObjType->GetFieldDefs().Add(QStringLiteral("ObjType"), platform::FieldType::Integer);
        cdsObjType->GetFieldDefs().Add(QStringLiteral("ObjName"), platform::FieldType::WideString, 30);
        cdsObjType->CreateDataSet();
        // The first row leaves ObjType null and shows a single space, which gives the cell a
        // choice for no source type.
        cdsObjType->Append();
        cdsObjType->FieldByName(QStringLiteral("ObjName")).SetAsString(QStringLiteral(" "));
        cdsObjType->Post();
        const SalShipKind& kind = DM().ShipKind();
        const std::vector<SourceKind>& sources = kind.sources().kinds;
        // Type numbers and captions are paired by position, so both lists must keep the same
        // order. The loop ends with the shorter one: three captions and two types give two rows,
        // three with the blank row.
        for (size_t at = 0; at < sources.size() && at < kind.sourceTypes.size(); ++at) {
            cdsObjType->Append();
            cdsObjType->FieldByName(QStringLiteral("ObjType")).SetAsInteger(kind.sourceTypes[at]);
            cdsObjType->FieldByName(QStringLiteral("ObjName")).SetAsString(sources[at].caption);
            cdsObjType->Post();
        }
        // Makes the appended rows the set's base data, so they do not remain as pending inserts.
        cdsObjType->MergeChangeLog();
    }
    ColumnList(tvItem->ColumnByFieldName(QStringLiteral("BaseType")), cdsObjType.get(), "ObjType", "ObjName");
    // The editor kind also serves as the mark that this was done before. Without the test a second
    // run would connect another handler, and one click would call PickLineSource twice.
    if (platform::ui::GridColumn* ref = tvItem->ColumnByFieldName(QStringLiteral("BaseRef"));
        ref && ref->EditorKind() != platform::ui::EditorKind::Button) {
        ref->SetEditorKind(platform::ui::EditorKind::Button);
        connect(ref, &platform::ui::GridColumn::ButtonClick, this, [this](int) { Run([this] { DM().PickLineSource(); }); });
    }
}

void TSalShipForm::BindMemberLines(platform::ClientDataSet& lines)
{
    if (m_shipKind.plainRate)
        if (platform::Field* rate = lines.FindField(QStringLiteral("ExchRate")))
            rate->OnGetText = [](platform::Field& field, QString& text, bool displayText) {
                // A missing rate shows as blank rather than as 0.
                if (field.IsNull() || field.AsString().isEmpty()) {
                    text.clear();
                    return;
                }
                const QString format = QXDllExport::SysDecimal.RatesFormat;
                // The rate format applies only to display text; text for editing is the bare
                // number. With a format of 0.00, a rate of 6.5 is displayed as 6.50 and edited as
                // 6.5.
                text = displayText && !format.isEmpty() ? platform::FieldFormat::FormatFloat(format, field.AsFloat())
                                                        : QString::number(field.AsFloat());
            };
    if (!m_shipKind.baseCells)
        return;
    // The handlers below keep this reference, so the module must live as long as they can be
    // called.
    TSalShipDM& dm = DM();
    // A source type chosen: the line's reference is cleared (the type stays).
    if (platform::Field* type = lines.FindField(QStringLiteral("BaseType")))
        type->OnChange = [this, &dm](platform::Field&) {
            // m_settingBase is shared by both handlers: while one is at work, writes to BaseType
            // or BaseRef do not start the other or itself again. Loading rows must not clear their
            // stored references either.
            if (m_settingBase || dm.Loading())
                return;
            const QScopedValueRollback<bool> guard(m_settingBase, true);
            dm.ClearBaseReference();
        };
    // A typed reference: the customer's open source line it names is taken.
    if (platform::Field* ref = lines.FindField(QStringLiteral("BaseRef")))
        ref->OnValidate = [this, &dm](platform::Field& field) {
            if (m_settingBase || dm.Loading() || !dm.CanEdit())
                return;
            // The rollback object resets the flag on every way out, including the throw below; a
            // flag left set would silence both handlers from then on.
            const QScopedValueRollback<bool> guard(m_settingBase, true);
            QString errorText;
            bool error = false;
            dm.BaseRefEntered(field.Value(), errorText, error);
            // The look-up reports failure through its two output arguments, and the exception
            // carries its text out of the validation.
            if (error)
                throw platform::Error(errorText);
        };
}

void TSalShipForm::UpdateState()
{
    TSalEntryForm::UpdateState();
    // Must precede the first use of DM(), which dereferences the module.
    if (!HasModule())
        return;
    const bool full = FullEditMode();
    for (QWidget* b : std::initializer_list<QWidget*>{btnWaitDoc, btnCopy, btnProductionIntake, btnMEnter, btnMPrice, btnCustImport, btnDeleteRow, btnImportRow,
                                                      btnInsertRow, btnCopyRow})
        if (b)
            b->setEnabled(full);
    // Without a header row there is nothing to read, so the progress boxes keep what they last
    // showed.
    if (!EntryData::HasRow(DM().cdsEntry))
        return;
    if (ckInvoStatus)
        ShowProgress(ckInvoStatus, HeaderText("UpdOpening"), m_shipKind.partlyInvoiced, QStringLiteral("完成开票"));
    if (ckWHOpening)
        ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分出仓"), QStringLiteral("完成出仓"));
}

void TSalShipForm::TakeOverSources(int mode)
{
    // With no customer chosen nothing is copied. The mode goes on unchanged to CopyFromSources.
    if (CustomerChosen(QStringLiteral("请选择客户！")))
        DM().CopyFromSources(mode);
}

namespace {

platform::Decimal Amount(const platform::ClientDataSet& e, const char* name)
{
    return PartLineRules::Exact(e.FindField(QLatin1String(name)));
}

// A missing field, a null and text made of blanks all come back empty, so a value of two spaces
// counts as not filled in the checks below.
QString FieldText(const platform::ClientDataSet& e, const char* name)
{
    const platform::Field* f = e.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

} // namespace

// Does not test accountCaption itself; calling it is what gives a form the settlement, and the
// caller decides that.
void TSalShipForm::BuildSettlement()
{
    ckUpdInvntry = ProgressBox(plFinanceRight, "ckUpdInvntry", QString::fromUtf16(m_shipKind.settled));
    AddWide(plFinanceRight, ckUpdInvntry);
    edDocGatheringFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocGatheringFC", "DocGatheringFC");
    AddRow(plBottomMid, QStringLiteral("已结算"), edDocGatheringFC);
    edDocBalanceFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocBalanceFC", "DocBalanceFC");
    edDocBalanceFC->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("结欠"), edDocBalanceFC);
    edAcctCode = Bound<platform::ui::ButtonEdit>(plBottomLeft, "edAcctCode", "AcctName");
    AddRow(plBottomLeft, QString::fromUtf16(m_shipKind.accountCaption), edAcctCode);
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        // The button can be clicked while the editor is read-only, so the test keeps the picker
        // from changing the account then.
        if (!edAcctCode->EffectiveReadOnly())
            Run([this] { PickCashAccount(); });
    });
    edPayNum = Bound<platform::ui::TextEdit>(plBottomLeft, "edPayNum", "PayNum");
    AddRow(plBottomLeft, QStringLiteral("结算票号"), edPayNum);
}

TSelAccountingForm* TSalShipForm::CashAccountPicker()
{
    // Made on first use, and made anew if the earlier picker has been destroyed, since the
    // QPointer is then null.
    if (!m_cashPicker)
        m_cashPicker = NewCashBankPicker();
    return m_cashPicker;
}

void TSalShipForm::PickCashAccount()
{
    TSelAccountingForm* picker = CashAccountPicker();
    // Accepting the dialog with no row in its data leaves the present account as it is.
    if (picker->exec() != QDialog::Accepted || !EntryData::HasRow(*picker->cdsData))
        return;
    // The account has to reach the header first, because FollowCashAccount reads AcctName from
    // there.
    DM().TakeCashAccount(*picker->cdsData);
    FollowCashAccount();
}

// A typed account ends in FollowCashAccount just as a picked one does, so either way the settled
// amount's editor is updated.
void TSalShipForm::BindSettlementHeader(platform::ClientDataSet& header)
{
    // The typed account is looked up (the editor shows the account's full
    // name).
    BindAccountText(
        header, "AcctName", [this](const QString& text, QString& errorText) { return DM().CashAccountEntered(text, errorText); },
        [this] { FollowCashAccount(); });
}

void TSalShipForm::FollowCashAccount()
{
    // Forms that never called BuildSettlement have no amount editor and leave here.
    if (!edDocGatheringFC)
        return;
    const platform::ClientDataSet& e = DM().cdsEntry;
    // The settled amount only with an account on a writable header.
    const bool fixedAmount = !EntryData::HasRow(e) || edCustCode->EffectiveReadOnly() || FieldText(e, "AcctName").isEmpty();
    // Read-only state and style are set as a pair, so the editor's look matches whether it takes
    // input. Clearing the account locks the amount again but does not change its value.
    edDocGatheringFC->SetReadOnly(fixedAmount);
    edDocGatheringFC->SetStyleController(fixedAmount ? GetReadStyle() : GetWriteStyle());
}

void TSalShipForm::ShowSettlementState()
{
    if (!ckUpdInvntry)
        return;
    const platform::ClientDataSet& e = DM().cdsEntry;
    if (!EntryData::HasRow(e))
        return;
    // Works on DocGathering and DocBalance, not on the FC fields of the editors. With 40 settled
    // and 60 left the box is checked under the partly caption; with 100 and 0 it is checked under
    // the full one; with 0 settled it is unchecked, also under the full one.
    const bool settled = !Amount(e, "DocGathering").IsZero();
    ckUpdInvntry->setChecked(settled);
    ckUpdInvntry->setText(settled && !Amount(e, "DocBalance").IsZero() ? QString::fromUtf16(m_shipKind.partlySettled)
                                                                       : QString::fromUtf16(m_shipKind.settled));
    FollowCashAccount();
}

std::vector<TSalShipForm::Refusal> TSalShipForm::SettlementRefusals() const
{
    const platform::ClientDataSet& e = DM().cdsEntry;
    const bool account = !FieldText(e, "PayAcctID").isEmpty();
    const platform::Decimal settled = Amount(e, "DocGatheringFC");
    // All conditions are worked out at once, and the order decides which warning is seen. Without
    // an account, an amount of 50 meets the first row if PayMethod is empty, otherwise the second.
    // With an account, 0 or -5 meets the third, and 120 on a total of 100 the fourth; exactly 100
    // passes.
    return {
        {!account && FieldText(e, "PayMethod").isEmpty(), tsFinance, edPayMethod, QStringLiteral("需要选择付款方式。")},
        {!account && !settled.IsZero(), tsFinance, edAcctCode, QString::fromUtf16(m_shipKind.noAccountText)},
        {account && settled.Sign() <= 0, nullptr, edDocGatheringFC, QStringLiteral("需要输入已缴付金额。")},
        {account && settled > Amount(e, "DocTotalFC"), nullptr, edDocGatheringFC, QString::fromUtf16(m_shipKind.overTotalText)},
    };
}

bool TSalShipForm::PassRefusals(const std::vector<Refusal>& refusals)
{
    for (const Refusal& r : refusals) {
        if (!r.refused)
            continue;
        // The wait cursor has to end before the warning waits for the user.
        QXDllExport::EndWait(true);
        // The page is switched before the focus is set, since an editor on a hidden page cannot
        // take the focus at once.
        if (r.page)
            pcPage->setCurrentWidget(r.page);
        if (r.editor)
            r.editor->setFocus();
        QXUtils::ShowWarningInfo(r.text);
        // Stops at the first refusal, so the user gets one warning per call.
        return false;
    }
    return true;
}

bool TSalShipForm::RequiredHeaderFilled()
{
    const platform::ClientDataSet& e = DM().cdsEntry;
    // Gives only the answer and shows no message; entries whose checked flag is off are passed
    // over.
    for (const RequiredField& check : RequiredFields())
        if (check.checked && FieldText(e, check.field).isEmpty())
            return false;
    return true;
}
