// TFinSettleMForm: the controls, bindings, header checks, gates, line grid
// and layout of the receipt and refund entry forms.

#include "documents/finance/FinSettleMForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/FinFormParts.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

using EntryData::IsOneOf;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

using finparts::ColumnWidth;
using finparts::RowWidth;
using finparts::Button;
using finparts::Editor;
using finparts::EditorHeight;
using finparts::HandledEdit;
using finparts::Plain;
// Builds and runs one entry form for several settlement documents; a FormKind decides the data
// module, the texts, where the editors stand and how the line columns are ordered. The constructor
// creates the module first, then the toolbar, editors, strips and line grid, and PrepareModule
// later adds the lookup lists and number formats. A typed value goes from an editor or a field
// hook through RunHandler to a handler, mostly one of the module's. Re-entry flags here, together
// with the module's Loading and FieldGuard, keep changes made by code from being handled as if the
// user had typed them.
constexpr int LabelWidth = 72;

using finparts::LineColumn;

// Both grids are built from this table: field, caption, width. Its order is the column order for
// fields the kind's lineOrder does not name. Positions count as well: BuildLines inserts the
// write-off columns at index 8, directly after ItAcctDesc, so a row added or removed above that
// point means changing the index there.
const LineColumn kLineColumns[] = {
    {"ItNum", u"＃", 32},
    {"ItStatus", u"行状态", 56},
    {"ItCase", u"款项类别", 72},
    {"ItExplanation", u"摘要", 150},
    {"CustCode", u"客户代码", 80},
    {"CustName", u"客户名称", 140},
    {"ItAcctCode", u"记帐科目", 90},
    {"ItAcctDesc", u"科目名称", 120},
    {"ItCustBalance", u"客户欠款", 80},
    {"ItSuppBalance", u"供应商欠款", 90},
    {"BaseType", u"基础凭证类别", 90},
    {"BaseRef", u"基础凭证单号", 90},
    {"BaseCur", u"基础凭证货币", 80},
    {"BaseTotalFC", u"基础凭证总计", 90},
    {"BaseTotal", u"基础凭证总计(本币)", 110},
    {"BaseBalanceFC", u"基础凭证余额", 90},
    {"BaseBalance", u"基础凭证余额(本币)", 110},
    {"BaseExchRate", u"基础凭证汇率", 80},
    {"DiscPrcnt", u"折扣 %", 56},
    {"DiscSumFC", u"折扣金额", 80},
    {"DiscSum", u"折扣金额(本币)", 96},
    {"ItTotalFC", u"本次结算", 90},
    {"ItCur", u"币种", 50},
    {"ExchRate", u"汇率", 60},
    {"ItTotal", u"本次结算(本币)", 100},
    {"ItDocTotalFC", u"基础凭证结算金额", 110},
    {"ItDocExchRate", u"基础凭证当前汇率", 110},
    {"ItDocTotal", u"基础凭证结算金额(本币)", 140},
    {"Qty", u"数量", 60},
    {"ItBalanceFC", u"未销余额", 80},
    {"ItBalance", u"未销余额(本币)", 96},
    {"BaseGain", u"汇兑损益", 80},
    {"ItDocDate", u"业务日期", 80},
    {"ItTaxDate", u"到期日", 80},
    {"ItBank", u"对方银行", 100},
    {"ItBankNo", u"对方账号", 100},
    {"FreeTxt", u"自由文本", 100},
    {"SuppCode", u"供应商代码", 80},
    {"SuppName", u"供应商名称", 120},
    {"EmpName", u"职员", 70},
    {"DeptName", u"部门", 80},
    {"WHName", u"仓库", 80},
    {"ItPartDesc", u"存货", 100},
    {"DefRef1Name", u"核算项1", 80},
    {"DefRef2Name", u"核算项2", 80},
    {"DefRef3Name", u"核算项3", 80},
    {"DefRef4Name", u"核算项4", 80},
    {"DefRef5Name", u"核算项5", 80},
    {"DefRef6Name", u"核算项6", 80},
    {"DefRef7Name", u"核算项7", 80},
    {"DefRef8Name", u"核算项8", 80},
    {"POCode", u"采购部门", 70},
    {"OGCode", u"销售组织", 70},
    {"SOCode", u"销售部门", 70},
    {"Project", u"项目", 70},
    {"TargetType", u"目标凭证类别", 90},
    {"TargetRef", u"目标凭证单号", 90},
    {"DocIt", u"It", 30},
    {"ItOrdDate", u"订单日期", 80},
    {"ItOrdNum", u"订单编号", 80},
    {"FormatStr", u"格式", 50},
    {"DeciDigit", u"小数位", 40},
    {"BFormatStr", u"", 40},
    {"BDeciDigit", u"", 40},
};

// The write-offs' side columns, after the account's name.
const LineColumn kWriteOffColumns[] = {
    {"ItDebitFC", u"借方", 90},
    {"ItDebit", u"借方(本币)", 100},
    {"ItCreditFC", u"贷方", 90},
    {"ItCredit", u"贷方(本币)", 100},
};

// Columns a write-off does not show: its amounts are debit and credit.
bool WriteOffHidden(const QString& field);

bool WriteOffHidden(const QString& field)
{
    return IsOneOf(field, {"ItTotalFC", "ItTotal", "DiscPrcnt", "DiscSumFC", "DiscSum"});
}

bool HiddenColumn(const QString& field)
{
    // These columns are created in both grids but stay invisible. The number formats in FormatStr
    // and BFormatStr are read from the dataset's fields by the hooks in HookLineFields, so hiding
    // their columns does not affect how amounts are shown.
    return IsOneOf(field, {"ItCur", "ExchRate", "DocIt", "ItOrdDate", "ItOrdNum", "FormatStr", "DeciDigit", "BFormatStr",
                           "BDeciDigit"});
}

// The cells the user types into; every other column is display only.
bool EditableColumn(const QString& field)
{
    // The answer counts for the line grid alone; BuildLines makes the summary grid read-only
    // whatever is listed here. DefRef1Name to DefRef8Name are matched by prefix and suffix instead
    // of being listed, and the debit and credit names matter just for a write-off, since other
    // kinds have no such columns.
    return IsOneOf(field, {"ItCase", "ItExplanation", "CustCode", "ItAcctCode", "DiscPrcnt", "DiscSumFC", "DiscSum",
                           "ItTotalFC", "ItTotal", "ItDocTotalFC", "ItDocExchRate", "ItDocTotal", "Qty", "ItBank", "ItBankNo",
                           "ItDebitFC", "ItDebit", "ItCreditFC", "ItCredit",
                           "FreeTxt", "SuppCode", "EmpName", "DeptName", "WHName", "ItPartDesc", "POCode", "OGCode", "SOCode",
                           "Project"}) ||
           (field.startsWith(QLatin1String("DefRef")) && field.endsWith(QLatin1String("Name")));
}

bool ButtonColumn(const QString& field)
{
    // A field added here also needs a branch in LineButtonClicked, or must be one that the
    // module's CellOfField knows. Otherwise the cell shows a button that does nothing when
    // clicked.
    return IsOneOf(field, {"ItExplanation", "CustCode", "ItAcctCode", "SuppCode", "EmpName", "DeptName", "WHName", "ItPartDesc"}) ||
           (field.startsWith(QLatin1String("DefRef")) && field.endsWith(QLatin1String("Name")));
}

// The sums under the line grid.
bool SummedColumn(const QString& field)
{
    return IsOneOf(field, {"ItDebitFC", "ItDebit", "ItCreditFC", "ItCredit", "ItSuppBalance", "BaseTotalFC", "BaseTotal", "BaseBalanceFC", "BaseBalance", "DiscSumFC", "DiscSum", "ItTotalFC",
                           "ItTotal", "ItDocTotalFC", "ItDocTotal", "Qty", "ItBalanceFC", "ItBalance", "BaseGain"});
}

void ListColumn(GridColumn* column, ClientDataSet* list, const char* key, const char* shown)
{
    // A missing column or list is skipped without an error, so callers can pass the results of
    // ColumnByFieldName and ShellList straight in.
    if (!column || !list)
        return;
    // The properties are changed in a local copy and take effect through SetProperties at the end;
    // dropping that call would lose the list binding. The shown field serves both as the list's
    // column and as the result field.
    platform::ui::EditorProperties p = column->Properties();
    p.listDataSet = list;
    p.keyFieldNames = QLatin1String(key);
    p.listFieldNames = QLatin1String(shown);
    p.resultFieldName = QLatin1String(shown);
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    column->SetProperties(p);
}

void EnsureEdit(ClientDataSet& ds)
{
    // Edit is called from the browse state alone. A line that is already being inserted or edited
    // keeps its state, so a new line that has not been posted yet stays an insert.
    if (ds.State() == platform::dsBrowse)
        ds.Edit();
}

} // namespace

// ------------------------------------------------------------------ kinds

namespace {

using Slot = TFinSettleMForm::Slot;

// The customer side's placement: partner, bank; account, method,
// currency; date, numbering, office and staff; project and display mode
// under it; memo and remark, sums, amount and what is left.
TFinSettleMForm::FormKind CustomerKind()
{
    TFinSettleMForm::FormKind k;
    k.dealCase = QStringLiteral("应收款");
    k.advanceCase = QStringLiteral("预收款");
    k.header[0] = {{Slot::Partner, QStringLiteral("客户")},
                   {Slot::PartnerName, QStringLiteral("名称")},
                   {Slot::PartnerBalance, QStringLiteral("欠款")},
                   {Slot::DocBank, QStringLiteral("对方银行")},
                   {Slot::DocBankNo, QStringLiteral("对方账号")}};
    k.header[1] = {{Slot::Account, QStringLiteral("结算科目")},
                   {Slot::AccountName, QStringLiteral("科目名称")},
                   {Slot::PayMethod, QStringLiteral("结算方式")},
                   {Slot::BizNum, QStringLiteral("票　　号")},
                   {Slot::Currency, QStringLiteral("币种")}};
    k.header[2] = {{Slot::DocDate, QStringLiteral("结算日期")},
                   {Slot::NumCa, QStringLiteral("序列")},
                   {Slot::DocNum, QStringLiteral("编号")},
                   {Slot::Office, QStringLiteral("销售部门")},
                   {Slot::Staff, QStringLiteral("销售员")}};
    k.show[0] = {{Slot::Project, QStringLiteral("项目")}};
    // The middle column, show[1], is left empty on purpose of position: PlaceStrip still creates
    // its panel, which keeps the display selector in the right-hand column.
    k.show[2] = {{Slot::ShowOnly, QStringLiteral("内容列显示为")}};
    k.footer[0] = {{Slot::Memo, QStringLiteral("记帐摘要")}, {Slot::Remark, QStringLiteral("备注")}};
    k.footer[1] = {{Slot::NetTotal, QStringLiteral("销售金额")},
                   {Slot::FeeSum, QStringLiteral("抵扣费用")},
                   {Slot::PayMargin, QStringLiteral("差额")}};
    k.footer[2] = {{Slot::DocTotal, QStringLiteral("实收金额")}, {Slot::DocBalance, QStringLiteral("未销余额")}};
    return k;
}

} // namespace

const TFinSettleMForm::FormKind& TFinSettleMForm::FormKind::Receipt()
{
    static const FormKind kind = [] {
        FormKind k = CustomerKind();
        k.objectName = QStringLiteral("FinGatheringMForm");
        k.caption = QStringLiteral("销售收款");
        k.module = &TFinGatheringDM::SettleDocKind::Receipt();
        k.listButton = QStringLiteral("客户付款");
        k.pickButton = QStringLiteral("选择待收款");
        return k;
    }();
    return kind;
}

const TFinSettleMForm::FormKind& TFinSettleMForm::FormKind::Refund()
{
    static const FormKind kind = [] {
        FormKind k = CustomerKind();
        k.objectName = QStringLiteral("FinRecrefMForm");
        k.caption = QStringLiteral("销售退款");
        k.module = &TFinGatheringDM::SettleDocKind::Refund();
        k.listButton = QStringLiteral("客户退款");
        k.pickButton = QStringLiteral("选择待退款");
        k.memoCheck = MemoCheck::Last;
        // Replaces the caption of the first place in the right footer column, which CustomerKind
        // fills with the document total. The access is by position, so moving DocTotal in that
        // list would rename another editor.
        k.footer[2][0].caption = QStringLiteral("实退金额");
        return k;
    }();
    return kind;
}

const TFinSettleMForm::FormKind& TFinSettleMForm::FormKind::ReceivableWriteOff()
{
    static const FormKind kind = [] {
        // Starts from an empty kind instead of CustomerKind. No footer is filled, so the
        // settlement amounts, fees and margin get no place, and the memo and remark stand in the
        // header columns instead.
        FormKind k;
        k.objectName = QStringLiteral("FinRecCheckMForm");
        k.caption = QStringLiteral("应收冲销");
        // The write-off kind has to be set before the module line, which reads its doc through
        // this pointer. Both pointers refer to an object owned elsewhere, so that object must live
        // as long as this static kind.
        k.writeOff = &TFinWriteOffDM::WriteOffKind::Receivable();
        k.module = &k.writeOff->doc;
        // The constructor calls this factory instead of creating a plain TFinGatheringDM. A kind
        // that sets writeOff needs it, because WriteOffDM() casts the module to TFinWriteOffDM
        // without a check whenever writeOff is set.
        k.makeModule = [](QObject* owner) { return new TFinWriteOffDM(owner, TFinWriteOffDM::WriteOffKind::Receivable()); };
        k.listButton = QStringLiteral("客户冲销");
        k.pickButton = QStringLiteral("选择待应收款");
        k.payablesButton = QStringLiteral("选择待应付款");
        k.memoCheck = MemoCheck::Last;
        k.dealCase = QStringLiteral("应收款");
        k.advanceCase = QStringLiteral("预收款");
        // These fields lead the grid in this sequence, with debit and credit right after the
        // account. The remaining columns follow in the order of kLineColumns.
        k.lineOrder = {"ItNum", "ItStatus", "ItCase", "ItExplanation", "ItAcctCode", "ItAcctDesc", "ItDebitFC", "ItDebit",
                       "ItCreditFC", "ItCredit", "ItCustBalance", "ItSuppBalance", "CustCode", "SuppCode"};
        k.header[0] = {{Slot::Partner, QStringLiteral("客户")},
                       {Slot::PartnerName, QStringLiteral("名称")},
                       {Slot::PartnerBalance, QStringLiteral("欠款")},
                       {Slot::Memo, QStringLiteral("记帐摘要")}};
        // ReTag has an empty caption because its check box carries its own text; the label in
        // front of it just fills the grid cell.
        k.header[1] = {{Slot::Office, QStringLiteral("销售部门")},
                       {Slot::Staff, QStringLiteral("销售员")},
                       {Slot::Currency, QStringLiteral("币种")},
                       {Slot::ReTag, QString()}};
        k.header[2] = {{Slot::DocDate, QStringLiteral("冲销日期")},
                       {Slot::NumCa, QStringLiteral("序列")},
                       {Slot::DocNum, QStringLiteral("编号")},
                       {Slot::Remark, QStringLiteral("备注")}};
        k.show[2] = {{Slot::ShowOnly, QStringLiteral("内容列显示为")}};
        return k;
    }();
    return kind;
}

// ------------------------------------------------------------------ life

TFinSettleMForm::TFinSettleMForm(const FormKind& kind, QWidget* parent)
    : TFinMoneyMForm(parent, false, kind.currencyFreeWithoutAccount), m_kind(kind)
{
    setObjectName(kind.objectName);
    SetTitle(kind.caption);
    resize(960, 620);
    const TFinGatheringDM::SettleDocKind& module = *kind.module;
    // Everything built further down binds to the module's datasets and uses the module without a
    // null check, so it has to exist before CreateEditors and BuildLines run.
    if (kind.makeModule)
        CreateDataModule([&kind](TBillEntryForm* owner) -> TBillEntryDM* { return kind.makeModule(owner); });
    else
        CreateDataModule([&module](TBillEntryForm* owner) -> TBillEntryDM* { return new TFinGatheringDM(owner, module); });

    // An in-memory list that translates the case numbers into the kind's words. The ItCase columns
    // use it as their drop-down list, and CaseChosen looks up the text for a number in it.
    cdsItCase = CreateClientDataSet(QStringLiteral("cdsItCase"));
    cdsItCase->GetFieldDefs().Add(QStringLiteral("Value"), platform::FieldType::Integer);
    cdsItCase->GetFieldDefs().Add(QStringLiteral("Desc"), platform::FieldType::WideString, 128);
    cdsItCase->CreateDataSet();
    std::vector<std::pair<int, QString>> cases{{11, kind.dealCase}, {12, kind.advanceCase}};
    // Cases 13 and 14 belong to the other partner side and exist for a write-off alone. They are
    // inserted before 21 to 23, so the drop-down stays in ascending order.
    if (kind.writeOff)
        cases.insert(cases.end(), {{13, kind.otherDealCase}, {14, kind.otherAdvanceCase}});
    cases.insert(cases.end(), {{21, QStringLiteral("其他费用")}, {22, QStringLiteral("手续费")}, {23, QStringLiteral("利息")}});
    for (const auto& [value, desc] : cases) {
        cdsItCase->Append();
        cdsItCase->FieldByName(QStringLiteral("Value")).SetAsInteger(value);
        cdsItCase->FieldByName(QStringLiteral("Desc")).SetAsString(desc);
        cdsItCase->Post();
    }
    // Makes the appended rows the dataset's base state, so they do not count as pending inserts.
    cdsItCase->MergeChangeLog();
    m_public = CreateClientDataSet(QStringLiteral("cdsPublic"));
    m_public->SetRemoteServer(QXDllExport::AppServer);

    m_closedStyle = new platform::ui::GridStyle(this);
    // Closed lines take the palette's disabled text colour and partly settled ones its highlight
    // colour. The colours are read once here, so a palette change while the form is open does not
    // reach these two styles.
    m_closedStyle->SetTextColor(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    m_partlyStyle = new platform::ui::GridStyle(this);
    m_partlyStyle->SetTextColor(QApplication::palette().color(QPalette::Active, QPalette::Highlight));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The order of the next calls matters. BuildToolbar creates plBar, which CreateEditors uses as
    // the parent of cbPrinted, and PlaceStrip moves editors that must already exist. The strips
    // are also added to the layout in their order on screen, with the line grid between Show and
    // Bottom.
    BuildToolbar(layout);
    CreateEditors();
    PlaceStrip(layout, "Header", kind.header);
    PlaceStrip(layout, "Show", kind.show);
    BuildLines(layout);
    PlaceStrip(layout, "Bottom", kind.footer);
    if (kind.writeOff) {
        // The editors a write-off does not place stay hidden.
        std::vector<Slot> placed;
        for (const Column* strip : {kind.header, kind.show, kind.footer})
            for (int i = 0; i < 3; ++i)
                for (const Place& place : strip[i])
                    placed.push_back(place.slot);
        // Walks the enumeration by number from 0 to ReTag, so ReTag has to stay the last slot; one
        // declared after it would not be reached. An editor without a place is still a child of
        // the form and, with no layout to position it, would show up in the form's corner.
        for (int slot = 0; slot <= static_cast<int>(Slot::ReTag); ++slot) {
            if (std::find(placed.begin(), placed.end(), static_cast<Slot>(slot)) != placed.end())
                continue;
            // Slots without a companion yield null for the second widget, hence the test before
            // hiding.
            for (QWidget* w : {SlotEditor(static_cast<Slot>(slot)), SlotCompanion(static_cast<Slot>(slot))})
                if (w)
                    w->setVisible(false);
        }
    }
    BindEditors();
    HookLineFields();
    SetFirstControl(edPartner);
    // Comes last because it sets the selector and rebuilds the line columns, which needs the
    // editors, the grids and their handlers in place.
    SetShowOnly(1);
}

TFinSettleMForm::~TFinSettleMForm()
{
    // The picker is created without a parent, so Qt does not delete it along with the form. If it
    // was never opened the pointer is null, and deleting null does nothing.
    delete m_explanationPicker;
}

TFinGatheringDM& TFinSettleMForm::DM() const
{
    // The cast is not checked. It holds because the constructor creates either a TFinGatheringDM
    // or what the kind's makeModule returns, which therefore has to derive from that class.
    return static_cast<TFinGatheringDM&>(*DataModule());
}

TFinWriteOffDM* TFinSettleMForm::WriteOffDM() const
{
    // Null tells callers that the form is not a write-off; PickOpenItems, LineButtonClicked and
    // HookLineFields branch on that.
    return m_kind.writeOff ? static_cast<TFinWriteOffDM*>(DataModule()) : nullptr;
}

// ------------------------------------------------------------------ building

namespace {

QLabel* Caption(QWidget* parent, const QString& text, const char* name)
{
    return finparts::Caption(parent, text, LabelWidth, name);
}

// An editor and a small button side by side.
QHBoxLayout* WithButton(QWidget* editor, QWidget* button)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(editor, 1);
    if (button)
        row->addWidget(button);
    return row;
}

void AddRow(QGridLayout* grid, int row, QLabel* label, QWidget* editor)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(editor, row, 1);
}

void AddRow(QGridLayout* grid, int row, QLabel* label, QLayout* editor)
{
    grid->addWidget(label, row, 0);
    grid->addLayout(editor, row, 1);
}

} // namespace

void TFinSettleMForm::BuildToolbar(QVBoxLayout* layout)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("plToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    sbListForDept = Button(bar, "sbListForDept", m_kind.listButton);
    row->addWidget(sbListForDept);
    // A write-off has two pickers: btnForRec for open receivables and btnWaitDoc for open
    // payables. The other kinds have btnWaitDoc alone, labelled with pickButton, so the same
    // button means different things by kind and its click handler asks the kind again.
    if (m_kind.writeOff) {
        btnForRec = Button(bar, "btnForRec", m_kind.pickButton);
        btnWaitDoc = Button(bar, "btnWaitDoc", m_kind.payablesButton);
        row->addWidget(btnForRec);
        connect(btnForRec, &TQXSpeedButton::OnClick, this, [this] { PickOpenItems(false); });
    } else {
        btnWaitDoc = Button(bar, "btnWaitDoc", m_kind.pickButton);
    }
    row->addWidget(btnWaitDoc);
    row->addStretch(1);
    layout->addWidget(bar);
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForPartner(); });
    connect(btnWaitDoc, &TQXSpeedButton::OnClick, this, [this] {
        if (m_kind.writeOff)
            PickOpenItems(true);
        else
            PickOpenBills();
    });

    // The settle-all bar: never shown.
    plBar = new QWidget(this);
    plBar->setObjectName(QStringLiteral("plBar"));
    auto* hidden = new QHBoxLayout(plBar);
    btnForBill = Button(plBar, "btnForBill", QStringLiteral("应付核销"));
    btnALL = Button(plBar, "btnALL", QStringLiteral("全部核销"));
    hidden->addWidget(btnForBill);
    hidden->addWidget(btnALL);
    plBar->setVisible(false);
    connect(btnForBill, &TQXSpeedButton::OnClick, this, [this] { DM().SettleOpenBalances(false); });
    connect(btnALL, &TQXSpeedButton::OnClick, this, [this] { DM().SettleOpenBalances(true); });
}

void TFinSettleMForm::CreateEditors()
{
    ClientDataSet* e = &DataModule()->cdsEntry;
    const TFinGatheringDM::PartnerSide& side = *m_kind.module->partner;
    // The object name follows the partner side's code field: a side whose field is CustCode gives
    // an editor named edCustCode. Code that looks the editor up by name has to take the side into
    // account.
    const QString partnerName = QStringLiteral("ed") + QLatin1String(side.code);
    auto* partner = Editor<HandledEdit<platform::ui::ButtonEdit>>(this, partnerName.toLatin1().constData(), e, side.code);
    // The lambda ignores the field it is given and passes the typed value to the module's
    // CustCodeEntered. The currency's edit state is refreshed afterwards, because choosing a
    // customer can make the module set DocCur.
    partner->Write = [this](Field&, const Variant& value) {
        RunHandler([this](Variant& v, QString& t, bool& err) { DM().CustCodeEntered(v, t, err); }, value.ToQVariant());
        UpdateCurrencyEditable();
    };
    edPartner = partner;
    btPartnerFile = Button(this, "btPartnerFile", QStringLiteral("…"), 22, EditorHeight);
    edPartnerName = Editor<platform::ui::TextEdit>(this, "edPartnerName", e, side.docName, -1);
    edPartnerBalance = Editor<platform::ui::CurrencyEdit>(this, "edPartnerBalance", e, side.docBalance, -1);
    edLinkMan = Editor<LookupComboBox>(this, "edLinkMan", e, "LinkManID", 1);
    edLinkMan->setVisible(false);
    edLinkPhone = Editor<platform::ui::TextEdit>(this, "edLinkPhone", e, "LinkPhone", -1);
    edDocBank = Editor<platform::ui::TextEdit>(this, "edDocBank", e, "DocBank");
    edDocBank->setToolTip(QStringLiteral("对方银行名称"));
    edDocBankNo = Editor<platform::ui::TextEdit>(this, "edDocBankNo", e, "DocBankNo");
    edDocBankNo->setToolTip(QStringLiteral("对方银行账号"));

    edAcctCode = MakeAccountEditor(this);
    edAcctName = Editor<platform::ui::TextEdit>(this, "edAcctName", e, "AcctName", -1);
    edPayMethod = Editor<LookupComboBox>(this, "edPayMethod", e, "PayMethod");
    btnPayMethod = Button(this, "btnPayMethod", QStringLiteral("…"), 22, EditorHeight);
    btnPayMethod->setToolTip(QStringLiteral("支付详细情况"));
    edBizNum = Editor<platform::ui::TextEdit>(this, "edBizNum", e, "BizNum");
    edDocCur = Editor<LookupComboBox>(this, "edDocCur", e, "DocCur");
    edDocRate = MakeRateEditor(this);
    edProject = Editor<LookupComboBox>(this, "edProject", e, "Project");

    auto* date = Editor<HandledEdit<platform::ui::DateEdit>>(this, "edDocDate", e, "DocDate");
    date->Write = [this](Field&, const Variant& value) {
        RunHandler([this](Variant& v, QString& t, bool& err) { DM().SetDocDate(v, t, err); }, value.ToQVariant());
    };
    edDocDate = date;
    lbNumCa = Caption(this, QStringLiteral("序列"), "lbNumCa");
    edNumCa = Editor<LookupComboBox>(this, "edNumCa", e, "NumCa");
    edNumCa->SetDropDownRows(18);
    edDocNum = Editor<platform::ui::TextEdit>(this, "edDocNum", e, "DocNum", -1);
    cbHandWrtten = new platform::ui::CheckBox(QStringLiteral("手工编号"), this);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(e, QStringLiteral("HandWrtten"));
    edOffice = Editor<LookupComboBox>(this, "edOffice", e, side.office);
    edOffice->SetDropDownRows(16);
    edStaff = Editor<LookupComboBox>(this, "edStaff", e, side.staffID);
    edStaff->SetDropDownRows(16);
    // This selector has no dataset: its value belongs to the form's display and not to the
    // document. SetShowOnly sets it, and the handler in BindEditors reacts when the user changes
    // it.
    edItShowOnly = Editor<LookupComboBox>(this, "edItShowOnly", nullptr, "");
    QXFrame::SetTag(edItShowOnly, 1);
    edTax = Editor<LookupComboBox>(this, "edTax", e, "TaxID", -1);
    edTax->setVisible(false);

    ckReTag = new platform::ui::CheckBox(QStringLiteral("产生红字记账凭证"), this);
    ckReTag->setObjectName(QStringLiteral("ckReTag"));
    // In the other kinds the check box stays unbound and is hidden here, since none of their
    // strips gives it a place.
    if (m_kind.writeOff)
        ckReTag->SetDataBinding(e, QStringLiteral("ReTag"));
    else
        ckReTag->setVisible(false);
    edJrnlMemo = Editor<platform::ui::TextEdit>(this, "edJrnlMemo", e, "JrnlMemo");
    btnJrnlMemo = Button(this, "btnJrnlMemo", QStringLiteral("凭证"), 36, EditorHeight);
    edRemark = Editor<platform::ui::Memo>(this, "edRemark", e, "Remark", 1);
    // Two editor heights plus the 3 that PlaceStrip uses as vertical spacing, so the remark takes
    // up the same height as two ordinary rows of the neighbouring column.
    edRemark->setFixedHeight(2 * EditorHeight + 3);
    cbPrinted = new platform::ui::CheckBox(QStringLiteral("已打印"), plBar);
    cbPrinted->setObjectName(QStringLiteral("cbPrinted"));
    cbPrinted->SetDataBinding(e, QStringLiteral("Printed"));
    cbPrinted->SetReadOnly(true);
    QXFrame::SetTag(cbPrinted, 1);

    edNetTotal = Editor<platform::ui::CurrencyEdit>(this, "edNetTotal", e, "NetTotalFC", -1);
    auto* fee = Editor<HandledEdit<platform::ui::CurrencyEdit>>(this, "edFeeSum", e, "FeeSumFC", -1);
    // Calls the module directly without RunHandler, because FeeSumEntered takes just the value and
    // has no error text or flag to pass back.
    fee->Write = [this](Field&, const Variant& value) { DM().FeeSumEntered(value); };
    edFeeSum = fee;
    btnFeeSum = Button(this, "btnFeeSum", QStringLiteral("…"), 22, EditorHeight);
    btnFeeSum->setToolTip(QStringLiteral("显示冲销费用窗口"));
    edPayMargin = Editor<platform::ui::CurrencyEdit>(this, "edPayMargin", e, "PayMarginFC", -1);
    edDocTotal = MakeAmountEditor(this);
    edDocBalance = Editor<platform::ui::CurrencyEdit>(this, "edDocBalance", e, "DocBalanceFC", -1);
    edTaxSum = Editor<platform::ui::CurrencyEdit>(this, "edTaxSum", e, "TaxSumFC", -1);
    edTaxSum->setVisible(false);
}

QWidget* TFinSettleMForm::SlotEditor(Slot slot) const
{
    // The one map from slot to editor. PlaceStrip uses the result without a null check, so a new
    // slot needs both an editor made in CreateEditors and a case here before a kind may place it.
    switch (slot) {
    case Slot::Partner: return edPartner;
    case Slot::PartnerName: return edPartnerName;
    case Slot::PartnerBalance: return edPartnerBalance;
    case Slot::DocBank: return edDocBank;
    case Slot::DocBankNo: return edDocBankNo;
    case Slot::Account: return edAcctCode;
    case Slot::AccountName: return edAcctName;
    case Slot::PayMethod: return edPayMethod;
    case Slot::BizNum: return edBizNum;
    case Slot::Currency: return edDocCur;
    case Slot::DocDate: return edDocDate;
    case Slot::NumCa: return edNumCa;
    case Slot::DocNum: return edDocNum;
    case Slot::Office: return edOffice;
    case Slot::Staff: return edStaff;
    case Slot::Project: return edProject;
    case Slot::ShowOnly: return edItShowOnly;
    case Slot::Memo: return edJrnlMemo;
    case Slot::Remark: return edRemark;
    case Slot::NetTotal: return edNetTotal;
    case Slot::FeeSum: return edFeeSum;
    case Slot::PayMargin: return edPayMargin;
    case Slot::DocTotal: return edDocTotal;
    case Slot::DocBalance: return edDocBalance;
    case Slot::ReTag: return ckReTag;
    }
    return nullptr;
}

QWidget* TFinSettleMForm::SlotCompanion(Slot slot) const
{
    // The widget returned here shares the editor's grid cell and stands to its right, for example
    // the exchange rate beside the currency. Null means the editor fills the cell alone.
    switch (slot) {
    case Slot::Partner: return btPartnerFile;
    case Slot::PartnerBalance: return edLinkPhone;
    case Slot::PayMethod: return btnPayMethod;
    case Slot::Currency: return edDocRate;
    case Slot::DocNum: return cbHandWrtten;
    case Slot::Memo: return btnJrnlMemo;
    case Slot::FeeSum: return btnFeeSum;
    default: return nullptr;
    }
}

void TFinSettleMForm::PlaceStrip(QVBoxLayout* layout, const char* row, const Column (&columns)[3])
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pl") + QLatin1String(row));
    static const char* const parts[] = {"Left", "LMid", "Mid", "RMid", "Right"};
    // Five panels per strip: the odd ones are spacers, and the even ones 0, 2 and 4 hold columns
    // 0, 1 and 2 through i / 2. PlaceColumns finds the panels again by their composed names, such
    // as plHeaderLMid for row Header and part 1, so both part lists have to agree.
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QWidget(strip);
        panel->setObjectName(QStringLiteral("pl") + QLatin1String(row) + QLatin1String(parts[i]));
        // A spacer gets no layout, and PlaceColumns recognises it by exactly that. Giving it one
        // would make it as wide as a content column.
        if (i % 2 == 1) {
            m_spacers.push_back(panel);
            continue;
        }
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(3);
        grid->setColumnStretch(1, 1);
        m_rowPanels.push_back(panel);
        int at = 0;
        for (const Place& place : columns[i / 2]) {
            QWidget* editor = SlotEditor(place.slot);
            // The numbering label is a member created in CreateEditors, so it is moved into the
            // panel instead of being made anew. The other labels are named after their editor with
            // its two-letter prefix cut off: edJrnlMemo gets lbJrnlMemo, and ckReTag gets lbReTag.
            QLabel* label = place.slot == Slot::NumCa ? lbNumCa : nullptr;
            if (label)
                label->setParent(panel);
            else
                label = Caption(panel, place.caption, (QStringLiteral("lb") + editor->objectName().mid(2)).toLatin1().constData());
            label->setText(place.caption);
            editor->setParent(panel);
            if (QWidget* companion = SlotCompanion(place.slot)) {
                companion->setParent(panel);
                AddRow(grid, at++, label, WithButton(editor, companion));
            } else {
                AddRow(grid, at++, label, editor);
            }
        }
        grid->setRowStretch(at, 1);
    }
    layout->addWidget(strip);
}

void TFinSettleMForm::BuildLines(QVBoxLayout* layout)
{
    TFinGatheringDM& dm = DM();
    pcPage = new QTabWidget(this);
    pcPage->setObjectName(QStringLiteral("pcPage"));
    auto* general = new QWidget(pcPage);
    general->setObjectName(QStringLiteral("tsGeneral"));
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(0, 0, 0, 0);
    generalLayout->setSpacing(0);
    MakeLineGrid(general);
    generalLayout->addWidget(grdItem, 1);
    lbFiller = new QLabel(general);
    lbFiller->setObjectName(QStringLiteral("lbFiller"));
    // Starts without height; resizeEvent hands this label to FitGridRows together with the grid.
    lbFiller->setFixedHeight(0);
    generalLayout->addWidget(lbFiller);
    pcPage->addTab(general, QStringLiteral("内容"));

    auto* sum = new QWidget(pcPage);
    sum->setObjectName(QStringLiteral("tsSum"));
    auto* sumLayout = new QVBoxLayout(sum);
    sumLayout->setContentsMargins(0, 0, 0, 0);
    auto* sumTitle = new QLabel(QStringLiteral("汇总结果"), sum);
    sumTitle->setObjectName(QStringLiteral("lbSumTitle"));
    sumLayout->addWidget(sumTitle);
    grdSum = new platform::ui::Grid(sum);
    grdSum->setObjectName(QStringLiteral("grdSum"));
    tvSum = grdSum->CreateView();
    tvSum->setObjectName(QStringLiteral("tvSum"));
    QXFrame::SetTag(tvSum, 10);
    tvSum->SetDataSet(&dm.cdsSum);
    tvSum->SetEditing(false);
    sumLayout->addWidget(grdSum, 1);
    pcPage->addTab(sum, QStringLiteral("汇总"));

    // The kind's leading columns, then the rest in the table's order; the
    // other side's partner balance is left out.
    const char* otherBalance = qstrcmp(dm.Side().lineBalance, "ItCustBalance") == 0 ? "ItSuppBalance" : "ItCustBalance";
    std::vector<LineColumn> table(std::begin(kLineColumns), std::end(kLineColumns));
    if (m_kind.writeOff) {
        // Both partners' balances and the side columns.
        otherBalance = "";
        // Index 8 is counted, not searched: the first eight rows of kLineColumns end with
        // ItAcctDesc. The empty otherBalance set just above matches no field, so both balance
        // columns survive the filter below.
        table.insert(table.begin() + 8, std::begin(kWriteOffColumns), std::end(kWriteOffColumns));
    }
    // Two passes build the final order: first the names in lineOrder, then each table row not
    // named there. In the receivable write-off, CustCode is fifth in the table but thirteenth in
    // lineOrder, so it lands behind both balances. A name that the table lacks is skipped, and one
    // listed twice would produce two columns.
    std::vector<LineColumn> ordered;
    for (const char* field : m_kind.lineOrder)
        for (const LineColumn& c : table)
            if (qstrcmp(c.field, field) == 0)
                ordered.push_back(c);
    for (const LineColumn& c : table) {
        const bool listed = std::any_of(m_kind.lineOrder.begin(), m_kind.lineOrder.end(),
                                        [&c](const char* field) { return qstrcmp(c.field, field) == 0; });
        if (!listed && qstrcmp(c.field, otherBalance) != 0)
            ordered.push_back(c);
    }
    // Both grids get the same fields, so the tab switch below can copy the line grid's layout to
    // the summary by field name.
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        const bool lines = view == tvItem;
        for (const LineColumn& c : ordered) {
            const QString field = QLatin1String(c.field);
            GridColumn* column = view->CreateColumn(field);
            column->setObjectName(view->objectName() + field);
            column->SetCaption(QString::fromUtf16(c.caption));
            column->SetWidth(c.width);
            const bool hidden = HiddenColumn(field) || (m_kind.writeOff && WriteOffHidden(field));
            column->SetVisible(!hidden);
            if (hidden)
                QXFrame::SetTag(column, -1);
            column->SetReadOnly(!lines || !EditableColumn(field));
            if (SummedColumn(field)) {
                column->SetSummary(platform::ui::SummaryKind::Sum);
                column->SetSummaryFormat(QStringLiteral("#,#.######"));
            }
            if (lines && ButtonColumn(field)) {
                column->SetEditorKind(platform::ui::EditorKind::Button);
                connect(column, &GridColumn::ButtonClick, this, [this, field](int) {
                    // Qt does not support exceptions that leave a slot, so a platform error raised
                    // by a picker or by the module ends here as a warning. The field name is
                    // captured by value, because the loop variable is gone by the time of the
                    // click.
                    try {
                        LineButtonClicked(field, 0);
                    } catch (const platform::Error& error) {
                        QXUtils::ShowWarningInfo(error.Message());
                    }
                });
            }
        }
        view->SetShowFooter(true);
    }
    // The case list is built by this form and can be bound at once. The columns that use the
    // shell's lists are bound in PrepareModule.
    ListColumn(tvItem->ColumnByFieldName(QStringLiteral("ItCase")), cdsItCase, "Value", "Desc");
    ListColumn(tvSum->ColumnByFieldName(QStringLiteral("ItCase")), cdsItCase, "Value", "Desc");
    tvItem->OnGetContentStyle = [this](int row, const GridColumn* column) { return LineStyle(row, column); };
    tvItem->installEventFilter(this);
    connect(tvItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LineFocused(); });
    connect(tvItem, &platform::ui::GridView::FocusedColumnChanged, this, [this] { ColumnFocused(); });
    connect(pcPage, &QTabWidget::currentChanged, this, [this](int index) {
        TFinGatheringDM& module = DM();
        // The module is told on each tab change whether the summary is showing, also when the user
        // goes back to the lines; the rest of the handler runs for the summary tab alone.
        module.SummaryView = index == 1;
        if (index != 1)
            return;
        // On entering the summary, its columns take over caption, width, visibility and position
        // from the line grid, and the lines are summed afresh. The summary therefore shows the
        // lines as they were at the switch, inside one update block.
        tvSum->BeginUpdate();
        for (int i = 0; i < tvSum->ColumnCount(); ++i) {
            GridColumn* s = tvSum->Columns(i);
            if (const GridColumn* l = tvItem->ColumnByFieldName(s->FieldName())) {
                s->SetCaption(l->Caption());
                s->SetWidth(l->Width());
                s->SetVisible(l->Visible());
                // The target position is capped at the last one, so an index from a longer line
                // grid cannot run past the end. With 60 summary columns, index 63 becomes 59.
                s->SetIndex(std::min(l->Index(), tvSum->ColumnCount() - 1));
            }
        }
        module.SummarizeLines();
        tvSum->EndUpdate();
    });
    layout->addWidget(pcPage, 1);
    AttachGrid(grdItem);
    SetItemView(tvItem);
    SetSumView(tvSum);
}

// Installs display hooks on the fields of one dataset. They sit on the field objects, so
// HookLineFields calls this after each opening of the lines and of the summary.
void TFinSettleMForm::ShowLineTexts(ClientDataSet& ds)
{
    // The partner's balance in the session's amount format: the provider's
    // column is empty in every row, so SQLite gives it no numeric type and
    // the text is formatted here rather than by the column.
    if (Field* f = ds.FindField(QLatin1String(DM().Side().lineBalance)))
        f->OnGetText = [this](Field& field, QString& text, bool displayText) {
            // A null balance shows as an empty cell, not as zero. The format is applied to the
            // display text alone; the text for editing keeps the plain value.
            text = field.IsNull() ? QString() : field.AsString();
            const QString& format = QXDllExport::SysValues.CurFormat;
            if (displayText && !format.isEmpty() && !text.isEmpty())
                FormatNumberText(text, format);
        };
    if (Field* f = ds.FindField(QStringLiteral("ItAcctCode")))
        f->OnGetText = [this](Field& field, QString& text, bool displayText) {
            // If the account name column is hidden, the code column displays the name in its
            // place, so the account stays readable. In edit mode displayText is false and the code
            // comes back. The line grid's column decides this for the summary too.
            text = field.AsString();
            const GridColumn* name = tvItem ? tvItem->ColumnByFieldName(QStringLiteral("ItAcctDesc")) : nullptr;
            if (displayText && name && !name->Visible())
                if (const Field* desc = field.DataSet()->FindField(QStringLiteral("ItAcctDesc")))
                    text = desc->AsString();
        };
}

void TFinSettleMForm::BindEditors()
{
    TFinGatheringDM& dm = DM();
    BindMoneyEditors();
    connect(btPartnerFile, &TQXSpeedButton::OnClick, this, [this] { DM().ShowPartnerFile(); });
    connect(btnFeeSum, &TQXSpeedButton::OnClick, this, [this] { EditFees(); });
    connect(edPartner, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        // A locked partner field must refuse the picker as well as typing, otherwise the button
        // would be a way around the lock.
        if (edPartner->EffectiveReadOnly())
            return;
        DM().PickCustomer();
        UpdateCurrencyEditable();
    });
    connect(edTax, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant id = edTax->EditValue();
        DM().TaxChanged(id.IsEmpty() ? 0 : id.ToInt());
    });
    connect(edOffice, &LookupComboBox::EditValueChanged, this, [this] {
        // The code is read back from the entry row while the name comes from the editor's display
        // text, so this relies on the editor having written its field before it signals the
        // change.
        DM().SOCodeChanged(Plain(DM().cdsEntry, DM().Side().office), edOffice->DisplayText());
    });
    connect(edStaff, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant id = edStaff->EditValue();
        DM().SalespersonChanged(id.IsEmpty() ? 0 : id.ToInt());
    });
    connect(edItShowOnly, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        if (!mode.IsEmpty()) {
            // The mode goes into the grid's tag before the columns are rebuilt, in the same order
            // as in SetShowOnly. An empty selection leaves the current layout alone.
            QXFrame::SetTag(tvItem, mode.ToInt());
            BuildItemColumns();
        }
    });
    // The currency follows every change of the header's DocCur: typed,
    // or set by the module from an account or a customer.
    const auto hookHeader = [this](ClientDataSet& ds) {
        if (Field* f = ds.FindField(QStringLiteral("DocCur")))
            f->OnChange = [this](Field&) { DocCurChanged(); };
    };
    // The module's own step after opening (the draft's current debt) runs first.
    dm.cdsEntry.AfterOpen = [hookHeader, before = dm.cdsEntry.AfterOpen](ClientDataSet& ds) {
        if (before)
            before(ds);
        hookHeader(ds);
    };
    // If the entry dataset is already open, its AfterOpen has passed, so the hook is attached
    // directly this once.
    if (dm.cdsEntry.Active())
        hookHeader(dm.cdsEntry);
}

void TFinSettleMForm::HookLineFields()
{
    ClientDataSet& lines = DM().cdsItem;
    lines.AfterOpen = [this](ClientDataSet& ds) {
        // The lambdas below capture this reference, which binds them to the module itself and not
        // to the local name, so they stay valid after the function returns.
        TFinGatheringDM& dm = DM();
        using Handler = void (TFinGatheringDM::*)(Variant&, QString&, bool&);
        // Pairs each amount field with the module method that handles typed text for it. Fields
        // missing from the opened dataset are skipped, so the table can list more than a provider
        // delivers.
        const std::pair<const char*, Handler> typed[] = {
            {"DiscPrcnt", &TFinGatheringDM::DiscPrcntEntered},
            {"DiscSumFC", &TFinGatheringDM::DiscSumFCEntered},     {"DiscSum", &TFinGatheringDM::DiscSumEntered},
            {"ItTotalFC", &TFinGatheringDM::ItTotalFCEntered},     {"ItTotal", &TFinGatheringDM::ItTotalChanged},
            {"ItDocTotalFC", &TFinGatheringDM::ItDocTotalFCEntered}, {"ItDocExchRate", &TFinGatheringDM::ItDocExchRateEntered},
            {"ItDocTotal", &TFinGatheringDM::ItDocTotalEntered},
        };
        if (Field* f = ds.FindField(QLatin1String(dm.Side().code)))
            f->OnSetText = [&dm](Field&, const QString& text) {
                RunHandler([&dm](Variant& v, QString& t, bool& e) { dm.LinePartnerCodeEntered(v, t, e); }, text);
            };
        for (const auto& [name, handler] : typed) {
            if (Field* f = ds.FindField(QLatin1String(name)))
                f->OnSetText = [&dm, handler](Field&, const QString& text) {
                    RunHandler([&dm, handler](Variant& v, QString& t, bool& e) { (dm.*handler)(v, t, e); }, text);
                };
        }
        if (Field* f = ds.FindField(QStringLiteral("ItAcctCode")))
            f->OnSetText = [this](Field&, const QString& text) {
                RunHandler([this](Variant& v, QString& t, bool& e) { LineAccountEntered(v, t, e); }, text);
            };
        // Where CellOfField accepts a name, this replaces a handler set earlier for the same
        // field; where it declines, the earlier one stays, such as the partner code's
        // LinePartnerCodeEntered.
        for (const char* name : {"CustCode", "SuppCode", "DeptName", "EmpName", "WHName", "ItPartDesc"}) {
            TFinGatheringDM::LineCell cell;
            Field* f = ds.FindField(QLatin1String(name));
            if (f && dm.CellOfField(QLatin1String(name), cell))
                f->OnSetText = [&dm, cell](Field&, const QString& text) {
                    RunHandler([&dm, cell](Variant& v, QString& t, bool& e) { dm.LineCellEntered(cell, v, t, e); }, text);
                };
        }
        for (int n = 1; n <= 8; ++n) {
            // LineCheckItemEntered takes the error flag before the text, the reverse of the other
            // handlers, which is why the call below passes e before t.
            const QString column = QStringLiteral("DefRef%1Name").arg(n);
            if (Field* f = ds.FindField(column))
                f->OnSetText = [&dm, column](Field&, const QString& text) {
                    RunHandler([&dm, column](Variant& v, QString& t, bool& e) { dm.LineCheckItemEntered(column, v, e, t); },
                               text);
                };
        }
        // Has to run after the general hooks. A field holds one OnSetText handler, so for
        // ItDocTotalFC, ItDocTotal, ItDocExchRate and the two partner codes the write-off's
        // version wins by being assigned last.
        if (TFinWriteOffDM* w = WriteOffDM()) {
            // The write-off's cells: sides, settlement, partners kept by a source.
            using WriteOffHandler = void (TFinWriteOffDM::*)(Variant&, QString&, bool&);
            const std::pair<const char*, WriteOffHandler> cells[] = {
                {"ItDebit", &TFinWriteOffDM::ItDebitEntered},        {"ItDebitFC", &TFinWriteOffDM::ItDebitFCEntered},
                {"ItCredit", &TFinWriteOffDM::ItCreditEntered},      {"ItCreditFC", &TFinWriteOffDM::ItCreditFCEntered},
                {"ItDocTotalFC", &TFinWriteOffDM::ItDocTotalFCEntered}, {"ItDocTotal", &TFinWriteOffDM::ItDocTotalEntered},
                {"ItDocExchRate", &TFinWriteOffDM::ItDocExchRateEntered}, {"CustCode", &TFinWriteOffDM::LineCustCodeEntered},
                {"SuppCode", &TFinWriteOffDM::LineSuppCodeEntered},
            };
            for (const auto& [name, handler] : cells) {
                if (Field* f = ds.FindField(QLatin1String(name)))
                    f->OnSetText = [w, handler](Field&, const QString& text) {
                        RunHandler([w, handler](Variant& v, QString& t, bool& e) { (w->*handler)(v, t, e); }, text);
                    };
            }
        }
        if (Field* f = ds.FindField(QStringLiteral("ItCase"))) {
            // Typed text and a value set on the field both lead to CaseChosen. When the module
            // writes ItCase while handling the first call, OnChange fires again and m_caseEntering
            // ends that second call at once.
            f->OnSetText = [this](Field&, const QString& text) { CaseChosen(Variant(text)); };
            f->OnChange = [this](Field& field) { CaseChosen(field.Value()); };
        }
        if (Field* f = ds.FindField(QStringLiteral("ItStatus")))
            f->OnGetText = [](Field& field, QString& text, bool) { text = LineStatusText(field.AsString()); };
        ShowLineTexts(ds);
        // Amounts in the line's currency format (FormatStr), the settled
        // bill's amounts in the bill currency's (BFormatStr).
        const std::pair<const char*, const char*> amounts[] = {
            {"ItTotalFC", "FormatStr"},      {"ItBalanceFC", "FormatStr"},    {"DiscSumFC", "BFormatStr"},
            {"BaseTotalFC", "BFormatStr"},   {"BaseBalanceFC", "BFormatStr"}, {"ItDocTotalFC", "BFormatStr"}};
        for (const auto& [name, formatField] : amounts) {
            if (Field* f = ds.FindField(QLatin1String(name)))
                finparts::ShowInRowFormat(*f, formatField, this);
        }
    };
    // Lines opened before this point have already had their AfterOpen, so the handler is called by
    // hand to hook their fields.
    if (lines.Active())
        lines.AfterOpen(lines);
    ClientDataSet& sum = DM().cdsSum;
    sum.AfterOpen = [this, before = sum.AfterOpen](ClientDataSet& ds) {
        if (before)
            before(ds);
        ShowLineTexts(ds);
    };
    if (sum.Active())
        ShowLineTexts(sum);
}

// ------------------------------------------------------------------ set-up and state

void TFinSettleMForm::PrepareModule(bool& canShow)
{
    // The object type is set before the base class prepares, so that the base step already finds
    // the type of this kind's document.
    SetObjType(m_kind.module->objType);
    TBillEntryForm::PrepareModule(canShow);
    TFinGatheringDM& dm = DM();
    // Sets the shown format and the decimals for editing together, so both keep the same
    // precision. An empty format string leaves a column entirely as it is, and fields a kind has
    // no column for, such as ItDebit on a receipt, are skipped.
    const auto format = [&](std::initializer_list<const char*> fields, int digits, const QString& display) {
        for (platform::ui::GridView* view : {tvItem, tvSum}) {
            for (const char* name : fields) {
                if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !display.isEmpty()) {
                    c->SetDisplayFormat(display);
                    platform::ui::EditorProperties p = c->Properties();
                    p.decimalPlaces = digits;
                    c->SetProperties(p);
                }
            }
        }
    };
    const auto& sys = QXDllExport::SysValues;
    const auto& dec = QXDllExport::SysDecimal;
    // These are the amounts in local currency, which share the session's digits and format. Most
    // of their FC counterparts are formatted row by row through the hooks in HookLineFields, since
    // the currency can differ between lines.
    format({"ItTotal", "ItDebit", "ItCredit", "BaseTotal", "DiscSum", "ItDocTotal", "ItBalance", "BaseGain", "BaseBalance"},
           sys.CurDigit, sys.CurFormat);
    format({"ExchRate", "BaseExchRate", "ItDocExchRate"}, dec.Rates, dec.RatesFormat);
    format({"DiscPrcnt"}, dec.Percent, dec.PercentFormat);
    format({"Qty"}, dec.Quantities, dec.QuantitiesFormat);
    edPartnerBalance->SetDecimalPlaces(sys.CurDigit);
    if (!sys.CurFormat.isEmpty())
        edPartnerBalance->SetDisplayFormat(sys.CurFormat);

    BindMoneyLists();
    BindList(edStaff, &dm.cdsSp, dm.Side().listStaffID, dm.Side().listStaffName);
    BindList(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
    BindList(edTax, ShellList(QStringLiteral("SalTax")), "Tax", "TaxDesc");
    BindList(edOffice, ShellList(m_kind.officeList), dm.Side().office, dm.Side().officeName);
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        ListColumn(view->ColumnByFieldName(QStringLiteral("ItCur")), ShellList(QStringLiteral("DocCur")), "CurrCode", "CurrName");
        ListColumn(view->ColumnByFieldName(QStringLiteral("BaseCur")), ShellList(QStringLiteral("DocCur")), "CurrCode", "CurrName");
        ListColumn(view->ColumnByFieldName(QStringLiteral("Project")), ShellList(QStringLiteral("Project")), "ProjCode", "ProjName");
        ListColumn(view->ColumnByFieldName(QStringLiteral("SOCode")), ShellList(QStringLiteral("SalSO")), "SOCode", "SOName");
        ListColumn(view->ColumnByFieldName(QStringLiteral("TargetType")), ShellList(QStringLiteral("ObjType")), "ObjType", "ObjName");
        ListColumn(view->ColumnByFieldName(QStringLiteral("BaseType")), ShellList(QStringLiteral("ObjType")), "ObjType", "ObjName");
        ListColumn(view->ColumnByFieldName(QStringLiteral("POCode")), ShellList(QStringLiteral("POCode")), "POCode", "POName");
        ListColumn(view->ColumnByFieldName(QStringLiteral("OGCode")), ShellList(QStringLiteral("SalOG")), "OGCode", "OGName");
    }
    UpdateState();
}

void TFinSettleMForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    // Covers a call that arrives before the module or the editors exist; the base class's part has
    // run by then.
    if (!HasModule() || !edPartner)
        return;
    const ClientDataSet& e = DM().cdsEntry;
    UpdateMoneyState();
    btnForBill->setEnabled(EditMode() == emInsert);
    // Follows the same partner lock that PickOpenBills and PickOpenItems test again on the click.
    btnWaitDoc->setEnabled(!edPartner->EffectiveReadOnly());
    // The amount formats of the document's currency.
    if (EntryData::HasRow(e))
        ApplyCurrencyFormats(finparts::CurrencyDigits(e), Plain(e, "FormatStr"));
}

void TFinSettleMForm::BuildItemColumns()
{
    TBillEntryForm::BuildItemColumns();
    // A rebuild of the line columns has to be carried over to the summary grid, or the two would
    // show different layouts.
    MirrorSumColumns();
}

void TFinSettleMForm::ApplyCurrencyFormats(int digits, const QString& format)
{
    for (platform::ui::CurrencyEdit* edit : {edDocTotal, edDocBalance, edNetTotal, edTaxSum, edFeeSum, edPayMargin}) {
        // The digits come from currency data and are kept within 0 to 15: a value of 18 is used as
        // 15, and -1 as 0.
        edit->SetDecimalPlaces(std::clamp(digits, 0, 15));
        edit->SetDisplayFormat(format);
    }
}

QString TFinSettleMForm::LineStatusText(const QString& code)
{
    // For display alone: LineStyle compares the stored codes and not these words. An unknown code
    // is returned unchanged, so a new status stays visible instead of turning blank.
    if (code == QLatin1String("0"))
        return QStringLiteral("草稿");
    if (code == QLatin1String("N"))
        return QStringLiteral("未冲销");
    if (code == QLatin1String("Y"))
        return QStringLiteral("部分冲销");
    if (code == QLatin1String("C"))
        return QStringLiteral("已关闭");
    return code;
}

platform::ui::GridStyle* TFinSettleMForm::LineStyle(int row, const GridColumn* column)
{
    ClientDataSet& lines = DM().cdsItem;
    const Field* status = lines.Active() ? lines.FindField(QStringLiteral("ItStatus")) : nullptr;
    // The status is read by row number and not from the current record, so painting does not move
    // the dataset's cursor. The range test covers a row that the grid still asks for after the
    // dataset has shrunk.
    if (status && row >= 0 && row < lines.RecordCount()) {
        const QString code = lines.ValueAt(row, status->Index()).ToString();
        if (code == QLatin1String("C"))
            return m_closedStyle;
        if (code == QLatin1String("Y"))
            return m_partlyStyle;
    }
    // Every other line: the entry form's cell painter (which asks this
    // first) draws it.
    (void)column;
    return nullptr;
}

// ------------------------------------------------------------------ currency

void TFinSettleMForm::DocCurChanged()
{
    TFinGatheringDM& dm = DM();
    // Three reasons to ignore a change: this method is already running and the module wrote DocCur
    // itself, a document is being loaded, or the module has switched its field events off by
    // clearing FieldGuard.
    if (m_curChanging || dm.Loading || !dm.FieldGuard)
        return;
    const QString cur = Plain(dm.cdsEntry, "DocCur");
    // While the currency is empty, the rate field and the formats of the previous currency stay as
    // they are.
    if (cur.isEmpty())
        return;
    // The flag returns to its old value on each way out, also when an exception passes through, so
    // one failure does not block later currency changes.
    const QScopedValueRollback<bool> guard(m_curChanging, true);
    // A rate is needed for a foreign currency alone: with CNY as the system currency, choosing USD
    // shows the rate editor and going back to CNY hides it.
    edDocRate->setVisible(cur != QXDllExport::SysValues.SysCur);
    dm.OpenCurrency(cur);
    // cdsPublic is a shared scratch dataset; LineAccountEntered reads account rows from it as
    // well. The currency row therefore has to be used right after OpenCurrency, before another
    // lookup replaces it.
    if (EntryData::HasRow(dm.cdsPublic))
        ApplyCurrencyFormats(finparts::CurrencyDigits(dm.cdsPublic), Plain(dm.cdsPublic, "FormatStr"));
    // A refusal without a message is passed over in silence; the warning appears when the module
    // returns false and has left a text.
    if (!dm.DocCurChanged(cur) && !dm.MessageText().isEmpty())
        QXUtils::ShowWarningInfo(dm.MessageText());
}

void TFinSettleMForm::SetShowOnly(int mode)
{
    // A user without a saved layout of this document has the standard
    // layout 1 only: the selector names it "默认".
    if (mode == 1)
        EnsureStandardDisplayMode();
    edItShowOnly->SetEditValue(Variant(mode));
    // Setting the selector may already have run its change handler, which does the same two steps.
    // They are repeated here for the case that the value stayed the same and no signal came, as
    // when mode 1 is set again.
    QXFrame::SetTag(tvItem, mode);
    BuildItemColumns();
}

// ------------------------------------------------------------------ header check and gates

bool TFinSettleMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    using Check = HeaderCheck;
    // Stays null when there is no entry row or no such field; the margin check further down is
    // then passed over.
    const Field* margin = EntryData::HasRow(e) ? e.FindField(QStringLiteral("PayMarginFC")) : nullptr;
    // The editors' texts are their fields' (a lookup whose list lacks the
    // value still holds one).
    const QString memoText = Plain(e, "JrnlMemo");
    // A memo of blanks counts as filled unless the kind sets memoTrimmed. The check is prepared
    // once here and added below at the position memoCheck names.
    const Check memo{(m_kind.memoTrimmed ? memoText.trimmed() : memoText).isEmpty(), edJrnlMemo,
                     QStringLiteral("必须输入记账摘要。")};
    std::vector<Check> checks{
        {Plain(e, "DocCur").isEmpty(), edDocCur, QStringLiteral("没有选择币种！")},
        {Plain(e, "DocNum").trimmed().isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号！")},
        {Plain(e, "DocDate").trimmed().isEmpty(), edDocDate, QStringLiteral("没有输入凭证日期！")},
    };
    using MemoCheck = FormKind::MemoCheck;
    // A write-off has no settlement method or amount: its balance is the
    // module's check of debit against credit.
    if (!m_kind.writeOff) {
        checks.push_back({Plain(e, "PayMethod").isEmpty(), edPayMethod, QStringLiteral("需要选择结算方式。")});
        if (m_kind.memoCheck == MemoCheck::AfterMethod)
            checks.push_back(memo);
        checks.push_back({Plain(e, "DocTotalFC").isEmpty(), edDocTotal, QStringLiteral("必须输入结算金额！")});
        if (m_kind.memoCheck == MemoCheck::AfterAmount)
            checks.push_back(memo);
        // The margin is compared as a decimal and must be exactly zero: a remaining 0.01 stops the
        // document, with the focus target set to the amount and not to the calculated margin.
        checks.push_back({margin && !platform::Decimal::FromVariant(margin->Value()).IsZero(), edDocTotal,
                          QStringLiteral("结算差额必须等于零！")});
    }
    // Lies outside the block above so that it also applies to a write-off. A write-off kind has to
    // use Last, because the other two positions are inside the block it skips and would leave its
    // memo unchecked.
    if (m_kind.memoCheck == MemoCheck::Last)
        checks.push_back(memo);
    return PassesChecks(checks);
}

bool TFinSettleMForm::CheckHeaderForLines()
{
    // The order matters: subspan(2) below cuts off the first two entries, settlement method and
    // account, which a write-off does not place. A new entry put in front would shift that cut.
    const std::pair<const char*, QWidget*> order[] = {
        {"PayMethod", edPayMethod}, {"AcctCode", edAcctCode}, {"DocCur", edDocCur}, {"DocNum", edDocNum}, {"DocDate", edDocDate}};
    // A write-off's gate: currency, number and date.
    return FirstEmptyFocused(m_kind.writeOff ? std::span(order).subspan(2) : std::span(order));
}

void TFinSettleMForm::ListForPartner()
{
    TFinGatheringDM& dm = DM();
    const char* codeField = dm.Side().code;
    // The code is trimmed before the test, so blanks count as no partner. With field CustCode and
    // code C001 the condition passed on reads CustCode = 'C001'.
    const QString code = Plain(dm.cdsEntry, codeField).trimmed();
    if (code.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择") + QString::fromUtf8(dm.Side().word) + QStringLiteral("！"));
        edPartner->setFocus();
        return;
    }
    FindDocuments(QLatin1String(codeField) + QStringLiteral(" = ") + EntryData::Quoted(code));
}

void TFinSettleMForm::PickOpenBills()
{
    // The lock is tested first, so a read-only document returns before the header check can move
    // the focus to an empty field.
    if (edPartner->EffectiveReadOnly() || !CheckHeaderForLines())
        return;
    DM().PickOpenBills();
}

void TFinSettleMForm::PickOpenItems(bool payable)
{
    TFinWriteOffDM* dm = WriteOffDM();
    // A form that is not a write-off has no such module and returns here; otherwise the gate is
    // the one PickOpenBills uses.
    if (!dm || edPartner->EffectiveReadOnly() || !CheckHeaderForLines())
        return;
    if (payable)
        dm->PickOpenPayables();
    else
        dm->PickOpenReceivables();
}

void TFinSettleMForm::EditFees()
{
    // The fee dialog opens only with both an account and a currency. The account is asked for
    // first, since choosing one can make the module fill in the currency.
    if (Plain(DM().cdsEntry, "AcctCode").isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("请选择帐户！"));
        edAcctCode->setFocus();
        return;
    }
    if (Plain(DM().cdsEntry, "DocCur").isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("请选择币种！"));
        edDocCur->setFocus();
        return;
    }
    DM().EditFees();
}

// ------------------------------------------------------------------ accounts and explanations

void TFinSettleMForm::TakeLineAccount(const ClientDataSet& row)
{
    // The row may come from the account picker, from the module's scratch dataset or from
    // m_public; it has to offer AcctID, AcctCode, FullName and ACItemFormat. The four are copied
    // together so that a line's account id, code, name and item format stay consistent. The line
    // is left in edit state and not posted.
    ClientDataSet& l = DM().cdsItem;
    EnsureEdit(l);
    EntryData::CopyIf(l, "ItAcctID", row, "AcctID");
    EntryData::CopyIf(l, "ItAcctCode", row, "AcctCode");
    EntryData::CopyIf(l, "ItAcctDesc", row, "FullName");
    EntryData::CopyIf(l, "ACItemFormat", row, "ACItemFormat");
}

void TFinSettleMForm::PickLineAccount()
{
    TSelAccountingForm* picker = AccountPicker();
    // Accepting the dialog on an empty list leaves the line's account unchanged.
    if (picker->exec() == QDialog::Accepted && EntryData::HasRow(*picker->cdsData))
        TakeLineAccount(*picker->cdsData);
}

void TFinSettleMForm::LineAccountEntered(Variant& value, QString& errorText, bool& error)
{
    TFinGatheringDM& dm = DM();
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    // No lookup runs for empty text, so cdsPublic may still hold the row of an earlier one. That
    // is why the next condition tests the text before it looks at the row. Empty input gives the
    // same error as an unknown code, so typing cannot clear the account.
    if (!text.isEmpty())
        dm.FindAccount(text);
    if (text.isEmpty() || !EntryData::HasRow(dm.cdsPublic)) {
        errorText = QStringLiteral("输入会计科目不存在");
        error = true;
        return;
    }
    TakeLineAccount(dm.cdsPublic);
    // Passes the stored code back in place of the typed text, so the cell ends up with the code as
    // the account list writes it.
    value = EntryData::ValueOf(dm.cdsItem, "ItAcctCode");
}

void TFinSettleMForm::PickExplanation()
{
    // Created at the first use and kept for later calls; the destructor deletes it.
    if (!m_explanationPicker)
        m_explanationPicker = TQXCustomForm::Create<TDefExplanationForm>(nullptr);
    TDefExplanationForm& picker = *m_explanationPicker;
    if (picker.exec() != QDialog::Accepted || picker.ResultValue.IsEmpty() || picker.ResultValue.ToString().isEmpty())
        return;
    ClientDataSet& l = DM().cdsItem;
    EnsureEdit(l);
    l.FieldByName(QStringLiteral("ItExplanation")).SetAsString(picker.ResultValue.ToString());
    const ClientDataSet* row = picker.cdsData;
    const int acctID = row && EntryData::HasRow(*row) ? EntryData::IntOf(*row, "AcctID") : 0;
    // An explanation can bring its own account, which is taken for cases above 20 alone: 21, 22
    // and 23, the fees and interest. Cases 11 to 14 keep the account they have. Without a current
    // row in the picker the id is 0 and the method stops here too.
    if (acctID <= 0 || EntryData::IntOf(l, "ItCase") <= 20)
        return;
    // Uses the form's own m_public, so a row the module holds in cdsPublic is not replaced.
    EntryData::OpenLookup(*m_public, QStringLiteral("QX_BMListAccounting"), QStringLiteral("WHERE AcctID = %1").arg(acctID));
    if (EntryData::HasRow(*m_public))
        TakeLineAccount(*m_public);
}

// ------------------------------------------------------------------ line cells

void TFinSettleMForm::RunHandler(const std::function<void(Variant&, QString&, bool&)>& handler, const QVariant& typed)
{
    finparts::RunHandler(handler, Variant::FromQVariant(typed));
}

void TFinSettleMForm::RunHandler(const std::function<void(Variant&, QString&, bool&)>& handler, const QString& text)
{
    // Empty text becomes a null value, so handlers can recognise a cleared cell with IsEmpty().
    RunHandler(handler, text.isEmpty() ? QVariant() : QVariant(text));
}

void TFinSettleMForm::CaseChosen(const Variant& value)
{
    // ItCaseEntered may write ItCase, whose hooks call this method again; the flag ends that inner
    // call. Changes made while loading or with FieldGuard off are not the user's choice and are
    // ignored too.
    if (m_caseEntering || DM().Loading || !DM().FieldGuard)
        return;
    const QScopedValueRollback<bool> guard(m_caseEntering, true);
    QString desc = value.IsEmpty() ? QString() : value.ToString();
    bool number = false;
    const int code = desc.toInt(&number);
    // The input may be a case number or its text, and the module expects the text. On a receipt,
    // 11 is found and becomes 应收款; 手续费 is not a number and passes as typed; an unknown 99 goes on
    // as "99".
    if (number && cdsItCase->Locate(QStringLiteral("Value"), Variant(code)))
        desc = cdsItCase->FieldByName(QStringLiteral("Desc")).AsString();
    DM().ItCaseEntered(desc);
}

void TFinSettleMForm::LineButtonClicked(const QString& field, int)
{
    TFinGatheringDM& dm = DM();
    // The buttons stay clickable on a locked document, so each click is refused here before a
    // picker opens.
    if (!dm.CanEditLines())
        return;
    TFinGatheringDM::LineCell cell;
    TFinWriteOffDM* writeOff = WriteOffDM();
    // The write-off's two partner fields have to come first: the general branch for the side's
    // code field further down would otherwise catch CustCode and open the wrong picker.
    if (writeOff && field == QLatin1String("CustCode"))
        writeOff->PickLineCustomer();
    else if (writeOff && field == QLatin1String("SuppCode")) {
        if (!edPartner->EffectiveReadOnly())
            writeOff->PickLineSupplier();
    } else if (field == QLatin1String("ItExplanation"))
        PickExplanation();
    else if (field == QLatin1String(dm.Side().code)) {
        // A kind that sets linePartnerWithHeader locks the line's partner button together with the
        // header's partner. For the others the button works even while the header's partner is
        // locked, as long as lines may be edited.
        if (!m_kind.linePartnerWithHeader || !edPartner->EffectiveReadOnly())
            dm.PickLinePartner();
    }
    else if (field == QLatin1String("ItAcctCode"))
        PickLineAccount();
    else if (dm.CellOfField(field, cell))
        dm.PickLineCell(cell);
    else if (field.startsWith(QLatin1String("DefRef")))
        dm.PickLineCheckItem(field);
}

void TFinSettleMForm::LineFocused()
{
    TFinGatheringDM& dm = DM();
    // Row changes caused by the code below, by loading or by the module's own updates are not the
    // user moving through the lines, so they are skipped.
    if (m_lineFocusing || dm.Loading || !dm.LineEventGuard || dm.Updating())
        return;
    ClientDataSet& lines = dm.cdsItem;
    if (!lines.Active() || !EntryData::HasRow(lines) || lines.State() == platform::dsInsert)
        return;
    const QScopedValueRollback<bool> guard(m_lineFocusing, true);
    const int number = EntryData::IntOf(lines, "ItNum");
    // A row without a positive number does not count as a line, so the cursor returns to the last
    // numbered row. If that was record 3 and 2 records are left, it stays where it is. Moving it
    // raises this event again, which m_lineFocusing stops.
    if (number <= 0) {
        if (m_lineRecNo > 0 && m_lineRecNo <= lines.RecordCount() && m_lineRecNo != lines.RecNo())
            lines.SetRecNo(m_lineRecNo);
        return;
    }
    m_lineRecNo = lines.RecNo();
    // A line without a case gets the focus on its case cell first. The visibility test leaves the
    // focus alone while the grid is hidden, for example behind the summary tab.
    if (EntryData::IntOf(lines, "ItCase") <= 0 && tvItem->isVisible())
        FocusColumn(QStringLiteral("ItCase"));
}

void TFinSettleMForm::ColumnFocused()
{
    KeepLineColumn("ItCase", "ItCase");
}

// ------------------------------------------------------------------ layout and events

void TFinSettleMForm::PlaceColumns()
{
    // The 8 is the form's left and right layout margin of 4 each. What the fixed row width leaves
    // over is split between two spacers: 60 spare gives 30 each. In a narrower window the spacers
    // are 0, and the columns keep their width instead of shrinking.
    const int spacer = std::max(0, (width() - 8 - RowWidth) / 2);
    for (QWidget* s : m_spacers)
        s->setFixedWidth(spacer);
    // Each strip: left, spacer, middle, spacer, right, placed by hand.
    for (QWidget* strip : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The strips are direct children of the form and are recognised by the names PlaceStrip
        // gave them; a strip with another row name has to be added here, or its panels stay
        // unplaced.
        const QString name = strip->objectName();
        if (name != QLatin1String("plHeader") && name != QLatin1String("plShow") && name != QLatin1String("plBottom"))
            continue;
        int x = 0;
        int height = 0;
        for (const char* part : {"Left", "LMid", "Mid", "RMid", "Right"}) {
            auto* panel = strip->findChild<QWidget*>(name + QLatin1String(part));
            if (!panel)
                continue;
            const bool column = panel->layout() != nullptr;
            const int w = column ? ColumnWidth : spacer;
            const int h = column ? panel->layout()->sizeHint().height() : 0;
            panel->setGeometry(x, 0, w, h);
            height = std::max(height, h);
            // A gap of 11 follows content columns but not spacers. The middle column thus starts
            // at ColumnWidth + 11 + spacer and the right one at twice that.
            x += w + (column ? 11 : 0);
        }
        // The strip has no layout of its own to report a size, so its height is fixed to that of
        // its tallest column; otherwise the form's layout could not know how much room it needs.
        strip->setFixedHeight(height);
    }
}

void TFinSettleMForm::resizeEvent(QResizeEvent* event)
{
    TBillEntryForm::resizeEvent(event);
    // The strips are placed first because their heights decide how much room is left for the line
    // grid, which is then fitted.
    PlaceColumns();
    FitGridRows(grdItem, lbFiller);
}

bool TFinSettleMForm::eventFilter(QObject* watched, QEvent* event)
{
    // BuildLines installs this filter on the line grid. If either check returns true the event is
    // used up and neither the grid nor the base class sees it; the amount check is asked only when
    // the first lets the event through.
    if (LinesRefused(watched, event) || AmountDoubleClicked(watched, event))
        return true;
    return TBillEntryForm::eventFilter(watched, event);
}
