// TFinVoucherMForm: construction, layout, line grid, auxiliary panel and
// display rules of the voucher entry form.

#include "modules/voucherdesk/entry/FinVoucherMForm.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/voucherdesk/templates/FinVTempletFindForm.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/lines/LineGrid.h"
#include "modules/voucherdesk/lines/LineValues.h"
#include "modules/voucherdesk/lines/VoucherFormWidgets.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::CurrencyEdit;
using platform::ui::DateEdit;
using platform::ui::GridColumn;
using platform::ui::GridStyle;
using platform::ui::LookupComboBox;
using platform::ui::TextEdit;

namespace {

// Bar and editor sizes in pixels, shared by the builders and by PlaceFormParts and
// SplitterDragged. kAuxWidth is both the width of the reversal strip and a part of the smallest
// central frame (237 + 160 = 397), so a change to it moves the limit of the splitters too.
constexpr int kToolbarHeight = 31;
constexpr int kBottomHeight = 23;
constexpr int kAuxWidth = 237;
constexpr int kSignatureWidth = 168;
constexpr int kEditorHeight = 19;
constexpr int kPanelRow = 22;

// The indicator colours of the help marker.
const QColor kHelpHot(0x28, 0x5F, 0xFF);
// The resting colour. eventFilter paints it on the marker when the mouse enters the toolbar, and
// on the close mark when it enters the help panel; kHelpHot follows when the mouse reaches the
// mark itself.
const QColor kHelpCold(0x00, 0x36, 0xD9);

using LineGrid::LineColumnDef;

// The rules of this form find columns by the field names given here. SetUpLineGrid uses what
// Column returns for ItDebit and ItCredit without a null test, so both rows must stay;
// LineCellStyle and the footer compare names, and a renamed field would quietly lose its style or
// footer text.
const LineColumnDef kLineColumns[] = {
    {"ItNum", u"＃", 28, true, true},
    {"ItExplanation", u"摘要", 250, true, false},
    {"ItAcctCode", u"会计科目", 300, true, false},
    {"ItDebit", u"借方", 150, true, false},
    {"ItCredit", u"贷方", 150, true, false},
    {"DocIt", u"It", 40, false, true},
    {"ItAcctName", u"科目", 200, false, false},
    {"ItDesc", u"科目描述", 200, false, true},
    {"ItCur", u"币种", 70, false, false},
    {"ExchRate", u"汇率", 80, false, false},
    {"UMName", u"计量单位", 70, false, true},
    {"Qty", u"数量", 80, false, false},
    {"Price", u"单价", 80, false, false},
    {"ItTotalFC", u"原币金额", 100, false, false},
    {"ItDebitFC", u"原币借方", 100, false, false},
    {"ItCreditFC", u"原币贷方", 100, false, false},
    {"DueDate", u"到期日", 90, false, false},
    {"PostDate", u"登帐日期", 90, false, false},
    {"TaxDate", u"计税日期", 90, false, false},
    {"Project", u"项目", 90, false, false},
    {"TaxID", u"税收组", 80, false, false},
    {"CostRulesID", u"成本核算代码", 90, false, false},
    {"Ref1", u"参考 1", 90, false, false},
    {"Ref2", u"参考 2", 90, false, false},
    {"Ref3", u"参考 3", 90, false, false},
    {"BaseAmount", u"基础金额", 100, false, true},
    {"FormatStr", u"格式", 80, false, true},
    {"DeciDigit", u"小数位", 60, false, true},
    {"ACItemFormat", u"科目核算项", 120, false, true},
    {"ItDebitPrcnt", u"借方比例", 80, false, false},
    {"ItCreditPrcnt", u"贷方比例", 80, false, false},
};

using LineValues::Flag;
using LineValues::HasRow;
using LineValues::Int;
using LineValues::NonZero;
using LineValues::Text;

using VoucherFormWidgets::BindList;
using VoucherFormWidgets::EntryEditor;
using VoucherFormWidgets::MakeButton;
using VoucherFormWidgets::MakeEditor;
using VoucherFormWidgets::MakeEntryEditor;
using VoucherFormWidgets::MakeLabel;
using VoucherFormWidgets::MakePanel;
using VoucherFormWidgets::ShellList;

} // namespace

// ------------------------------------------------------------------ creation

TFinVoucherMForm::TFinVoucherMForm(QWidget* parent)
    : TVoucherEntryFrame({.objectType = TFinVoucherDM::ObjectType, .projectListFields = "ProjCode;SpaceMark;ProjTitle"}, parent)
{
    setWindowTitle(QStringLiteral("记账凭证"));
    MovingFocus = false;
    // The module must exist before BuildForm: the builders take the addresses of its cdsEntry and
    // cdsItem to bind editors, and VoucherDM casts what is created here.
    CreateDataModule<TFinVoucherDM>();
    TFinVoucherDM& dm = VoucherDM();
    // "导入模板" lists the templates in use.
    TempletFindClass = [](QWidget* owner) -> TDocFindForm* {
        return TQXCustomForm::Create<TFinVTempletFindForm>(owner);
    };
    // Takes the member pointer by reference, so that one call both creates a dataset and stores it
    // in its member. Four of the nine, cdsOpenWhere, cdsCur, cdsDC and cdsControlType, get no
    // provider in this constructor.
    const auto scratch = [this](ClientDataSet*& ds, const char* name) { ds = CreateClientDataSet(QLatin1String(name)); };
    scratch(cdsPublic, "cdsPublic");
    scratch(cdsAcct, "cdsAcct");
    scratch(cdsOpenWhere, "cdsOpenWhere");
    scratch(cdsPrintData, "cdsPrintData");
    scratch(cdsCur, "cdsCur");
    scratch(cdsDC, "cdsDC");
    scratch(cdsAcctType, "cdsAcctType");
    scratch(cdsControlType, "cdsControlType");
    scratch(cdsCostRules, "cdsCostRules");
    cdsPublic->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsAcct->SetProviderName(QStringLiteral("QX_BMSListAccounting"));
    // Only accounts that are not frozen and have IsNode = 1 are listed, in level code order.
    // ShowModule closes and opens this dataset again at each show.
    cdsAcct->SetCommandText(QStringLiteral("WHERE IsNode = 1 AND Frozen = 0 ORDER BY LevelCode"));
    cdsPrintData->SetProviderName(QStringLiteral("QX_FINDocVoucherListCurt"));
    cdsAcctType->SetProviderName(QStringLiteral("QX_DMAccttype"));
    cdsAcctType->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType"));
    cdsCostRules->SetProviderName(QStringLiteral("QX_FINCostRules"));
    (void)dm;
    // Last, and from this class's own constructor: virtual calls made from here reach the
    // overrides of this class, while in the base constructor they would still reach those of the
    // base.
    BuildForm();
}

// Closes the building. InstallDisplayRules writes to grdItem and SetFirstControl takes edRemark,
// so the grid and the header must be there by now.
void TFinVoucherMForm::FinishBuild()
{
    BuildHelpPanel();
    InstallDisplayRules();
    SetFirstControl(edRemark);
}

TFinVoucherMForm::~TFinVoucherMForm()
{
    // The dialogs made on first use go with the form (their parent).
    ReleaseFrame(false, {});
}

// The cast is not checked at run time; it holds because the constructor creates a TFinVoucherDM.
// It also dereferences the module, so code that can run without one, such as UpdateState and
// ArrangeAuxPanel, tests HasModule first.
TFinVoucherDM& TFinVoucherMForm::VoucherDM() const
{
    return static_cast<TFinVoucherDM&>(*DataModule());
}

void TFinVoucherMForm::BuildActions()
{
    // Creates an action, stores it in the member and adds it to the form. The addAction call is
    // what lets a shortcut work: Qt fires one only for an action that belongs to a widget.
    const auto make = [this](QAction*& action, const char* name, const QString& caption, const QString& hint) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        addAction(action);
    };
    // "=" (actEEValue) and Ctrl+= (actEValue), the frame's, are read by the
    // form's key preview (DoKeyDown), so that they work in the grid's cell
    // editors too.
    make(actJHValue, "actJHValue", QStringLiteral("借贷值交换"), QStringLiteral("分录行借贷值交换"));
    make(actShowBalance, "actShowBalance", QStringLiteral("余额"), QStringLiteral("显示分录科目期间余额 (Ctrl+B)"));
    actShowBalance->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    make(actCMX, "actCMX", QStringLiteral("明细账"), QStringLiteral("查询分录科目本期的明细账"));
    actCMX->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    make(actSelAcct, "actSelAcct", QStringLiteral("选科目"), QStringLiteral("选择当前分录科目"));
    make(actCopyPriorExplanation, "actCopyPriorExplanation", QStringLiteral("复制上条摘要"), QString());
    make(actCopyFirstExplanation, "actCopyFirstExplanation", QStringLiteral("复制首条摘要"), QString());
    // The two shortcuts answer only while the focus is in this form or one of its children. With
    // Qt's default, the whole window, two voucher forms within one window would both claim Ctrl+B,
    // and Qt fires neither action when a shortcut is ambiguous.
    for (QAction* a : {actShowBalance, actCMX})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(actJHValue, &QAction::triggered, this, [this] { SwapSides(); });
    connect(actShowBalance, &QAction::triggered, this, [this] { ShowLineBalance(); });
    connect(actCMX, &QAction::triggered, this, [this] { OpenAccountDetailBook(); });
    // Stricter than the toolbar button, which calls SelectAccount directly: the action also needs
    // an active grid with the account column focused, and it follows the button's enabled state,
    // which UpdateState sets from the voucher date's writability.
    connect(actSelAcct, &QAction::triggered, this, [this] {
        if (sbSelAcct->isEnabled() && GridActive && ColumnFocused("ItAcctCode"))
            SelectAccount();
    });
}

void TFinVoucherMForm::BuildToolbar()
{
    // Each row passes the address of the member that receives its button, followed by its texts, a
    // width and the click handler. UpdateState later enables sbExTemplet, sbRedoc, sbCopy, btnPH,
    // sbJHValue and sbSelAcct through these members.
    BuildToolbarRow({
        {&sbListForPeriod, "sbListForPeriod", u"本期凭证", u"查询本期全部记账凭证", 64, [this] { ListForPeriod(); }},
        {&sbApproveTag, "sbApproveTag", u"未审核凭证", u"查询未审核记账凭证", 72, [this] { ListUnapproved(); }},
        {&QXSpeedButton4, "QXSpeedButton4", u"未登帐凭证", u"查询未登帐记账凭证", 72, [this] { ListUnposted(); }},
        {&sbExTemplet, "sbExTemplet", u"导入模板", u"按照指定的凭证模板产生凭证行", 64, [this] { ImportTemplet(); }},
        {&sbRedoc, "sbRedoc", u"冲销凭证", u"产生当前显示凭证的冲销凭证", 64, [this] { ReverseVoucherClicked(); }},
        {&btnFlow, "btnFlow", u"分录现金流量项目", u"指定记帐科目现金流量表项目...", 112, [this] { EditCashFlow(); }},
        {&btnClear, "btnClear", u"%", u"清除百分比模板关联计算", 24, [this] { ClearPercentLink(); }},
        {&sbCopy, "sbCopy", u"复制", u"复制到新记账凭证", 40, [this] { CopyVoucherClicked(); }},
        {&QXSpeedButton1, "QXSpeedButton1", u"选项", u"凭证输入选项设置", 40, [this] { ShowEntryOptions(); }},
        {&btnShowBalance, "btnShowBalance", u"余额", u"显示分录科目期间余额 (Ctrl+B)", 40, [this] { ShowLineBalance(); }},
        {&btnPH, "btnPH", u"=", u"分录借贷自动找平", 24, [this] { BalanceLine(); }},
        {&sbSelAcct, "sbSelAcct", u"选科目", u"选择当前分录科目", 52, [this] { SelectAccount(); }},
        {&sbCMX, "sbCMX", u"明细账", u"查询分录科目本期的明细账", 52, [this] { OpenAccountDetailBook(); }},
        {&sbJHValue, "sbJHValue", u"换", u"分录行借贷值交换", 24, [this] { SwapSides(); }},
        {&btnAppKM, "btnAppKM", u"新科目", u"添加会计科目", 52, [this] { NewAccount(); }},
    });
    // The help marker at the toolbar's right end; entering the toolbar
    // hides the help panel.
    plModuleToolbar->installEventFilter(this);
    lbHelp = new QLabel(QStringLiteral("?"), plModuleToolbar);
    lbHelp->setObjectName(QStringLiteral("lbHelp"));
    lbHelp->setAlignment(Qt::AlignCenter);
    lbHelp->setFixedSize(20, 20);
    // Without a filled background the window colour that eventFilter puts in the label's palette
    // would not show. The label has no click signal either, so the filter installed below does all
    // its work.
    lbHelp->setAutoFillBackground(true);
    lbHelp->setCursor(Qt::PointingHandCursor);
    lbHelp->installEventFilter(this);
}

void TFinVoucherMForm::BuildHeader()
{
    ClientDataSet* e = &DataModule()->cdsEntry;
    BuildHeaderPanels();

    QWidget* m = plHeaderMid;
    MakeLabel(m, QStringLiteral("审核批注"), "lbRemark", 0, 1, 68);
    edRemark = MakeEditor<TextEdit>(m, "edRemark", e, "Remark", 72, 1, 340);
    // Bound to no field: a fixed text that only tells that cash flow items exist. It lies over the
    // right end of the remark (340 + 72 = 412 = 72 + 340), and UpdateCashFlowIndicator shortens
    // the remark before the two would overlap.
    edCashFlow = MakeEditor<TextEdit>(m, "edCashFlow", nullptr, nullptr, 340, 1, 72);
    edCashFlow->SetEditValue(Variant(QStringLiteral("已指定流量")));
    edCashFlow->SetReadOnly(true);
    edCashFlow->setVisible(false);
    lbRefInfo1 = MakeLabel(m, QStringLiteral("参考信息 1"), "lbRefInfo1", 0, 21, 68);
    edRefInfo1 = MakeEditor<TextEdit>(m, "edRefInfo1", e, "RefInfo1", 72, 21, 340);
    MakeLabel(m, QStringLiteral("参考信息 2"), "lbRefInfo2", 0, 41, 68);
    // 72 pixels narrower at the right than a full row would allow only by 24: the editor ends at
    // 72 + 316 = 388 and the button takes 390 to 412, level with the end of the editors above.
    edRefInfo2 = MakeEditor<TextEdit>(m, "edRefInfo2", e, "RefInfo2", 72, 41, 316);
    btnRefEntry = MakeButton(m, "btnRefEntry", QStringLiteral("..."), QStringLiteral("显示参照凭证"), 22);
    btnRefEntry->setGeometry(390, 41, 22, kEditorHeight);
    btnRefEntry->setVisible(false);
    connect(btnRefEntry, &TQXSpeedButton::OnClick, this, [this] { ShowRefEntry(); });
    // The template of the voucher: hidden in the layout.
    edVTempletNum = MakeEditor<TextEdit>(m, "edVTempletNum", e, "VTempletNum", 0, 0, 80);
    edVTempletDesc = MakeEditor<TextEdit>(m, "edVTempletDesc", e, "VTempletDesc", 0, 0, 160);
    sbVTemplet = MakeButton(m, "sbVTemplet", QStringLiteral("模板"), QStringLiteral("打开凭证模板"), 40);
    for (QWidget* w : {static_cast<QWidget*>(edVTempletNum), static_cast<QWidget*>(edVTempletDesc),
                       static_cast<QWidget*>(sbVTemplet)})
        w->setVisible(false);
    connect(sbVTemplet, &TQXSpeedButton::OnClick, this, [this] { OpenTemplet(); });

    QWidget* r = plHeaderRight;
    BuildNumberEditors();
    // The line under the number (its width follows finance option 12).
    lbDocNumLine = new QLabel(r);
    lbDocNumLine->setObjectName(QStringLiteral("lbDocNumLine"));
    // Starts at x = 206 and is 39 pixels wide here, so it ends at 245. ShowModule widens it to
    // 108, ending at 314, when numbers may not be typed by hand.
    lbDocNumLine->setGeometry(206, 1 + kEditorHeight, 39, 1);
    MakeLabel(r, QStringLiteral("附件数"), "lbAccesCount", 336, 1, 40);
    edAccesCount = MakeEditor<CurrencyEdit>(r, "edAccesCount", e, "AccesCount", 378, 1, 26);
    edAccesCount->SetDecimalPlaces(0);
    auto* spin = new QSpinBox(r);
    spin->setObjectName(QStringLiteral("sbAccesCount"));
    spin->setGeometry(404, 1, 15, kEditorHeight);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setRange(0, 99999);
    // The spin box holds no data itself: a step is written as text into the bound editor, and not
    // at all while that editor is read-only. If the editor shows 7, eventFilter silently sets the
    // spin to 7 when the mouse enters, and one step up writes "8".
    connect(spin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!EditorWritable(edAccesCount))
            return;
        edAccesCount->SetEditText(QString::number(std::max(0, v)));
    });

    lbDocDate = MakeLabel(r, QStringLiteral("记账日期"), "lbDocDate", 0, 21, 56);
    edDocDate = MakeEditor<DateEdit>(r, "edDocDate", e, "DocDate", 60, 21, 110);
    MakeLabel(r, QStringLiteral("业务日期"), "lbTaxDate", 176, 21, 56);
    edTaxDate = MakeEditor<DateEdit>(r, "edTaxDate", e, "TaxDate", 236, 21, 110);
    MakeLabel(r, QStringLiteral("经办人"), "lbHandler", 0, 41, 56);
    edHandler = MakeEditor<TextEdit>(r, "edHandler", e, "Handler", 60, 41, 110);
    MakeLabel(r, QStringLiteral("序号"), "lbDocIndex", 176, 41, 56);
    edDocIndex = MakeEditor<CurrencyEdit>(r, "edDocIndex", e, "DocIndex", 236, 41, 94);
    edDocIndex->SetDecimalPlaces(0);
    auto* spinIndex = new QSpinBox(r);
    spinIndex->setObjectName(QStringLiteral("sbDocIndex"));
    spinIndex->setGeometry(330, 41, 15, kEditorHeight);
    spinIndex->setRange(0, 999999);
    // Works like the spin of the attachment count, for the index editor. The number is read from
    // the editor only when the mouse enters, so a step taken before that would count from the
    // spin's last value.
    connect(spinIndex, &QSpinBox::valueChanged, this, [this](int v) {
        if (!EditorWritable(edDocIndex))
            return;
        edDocIndex->SetEditText(QString::number(std::max(0, v)));
    });
    for (QSpinBox* s : {spin, spinIndex}) {
        s->installEventFilter(this);
        // The spin boxes are only 15 pixels wide and stand right beside their editors. Their own
        // number is made transparent so that just the arrows are seen and the value does not
        // appear twice.
        s->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; background: transparent; border: none; }"));
    }

    connect(edDocDate, &DateEdit::EditValueChanged, this, [this] { DocDateChanged(); });
}

// The columns have to be built before their summary format can be set. The summary of ItDebit is
// also the number that TotalFooterText writes out in words.
void TFinVoucherMForm::SetUpLineGrid()
{
    TVoucherEntryFrame::BuildLineGrid(kLineColumns);
    QXFrame::SetTag(grdItem, 1);
    for (const char* f : {"ItDebit", "ItCredit"})
        Column(f)->SetSummaryFormat(QStringLiteral("#,0.00#"));
}

void TFinVoucherMForm::BuildLinePanel()
{
    // The panel knows nothing of this form: each handler hands an entry to one of its methods.
    // Where several editors are alike, the Member value or the slot index tells which one was
    // used, so one handler serves them all.
    LineDetailPanel::LinePanelKind kind;
    kind.title = QStringLiteral(" 分录详细");
    LineDetailPanel::LinePanelHandlers h;
    h.currency = [this](const Variant& v) { CurrencyEntered(v); };
    h.rate = [this](const Variant& v) { RateEntered(v); };
    h.qty = [this](const Variant& v) { PanelQtyEntered(v); };
    h.price = [this](const Variant& v) { PanelPriceEntered(v); };
    h.totalFC = [this](const Variant& v) { PanelForeignAmountEntered(v); };
    h.memberCode = [this](VoucherAuxEntry::Member m, const Variant& v) { MemberCodeEntered(m, v); };
    h.slotCode = [this](int slot, const Variant& v) { SlotCodeEntered(slot, v); };
    h.pickMember = [this](VoucherAuxEntry::Member m) { PickMember(m); };
    h.pickSlot = [this](int slot) { PickSlot(slot); };
    h.classButton = [this](int slot) { EditSlotClass(slot); };
    h.projectChanged = [this] { ProjectChanged(); };
    h.maintainProjects = [this] { MaintainProjects(); };
    h.maintainPayMethods = [this] { MaintainPayMethods(); };
    h.showPayInfo = [this] { ShowPayInfo(); };
    LineDetailPanel::BuildLinePanel(*this, plClient, &DataModule()->cdsItem, kind, h);

    plReverse = MakePanel(plItemEnter, "plReverse");
    ckReverse = new CheckBox(QStringLiteral("冲销  -  日期"), plReverse);
    ckReverse->setObjectName(QStringLiteral("ckReverse"));
    ckReverse->SetDataBinding(&DataModule()->cdsEntry, QStringLiteral("Reverse"));
    ckReverse->setGeometry(4, 2, 100, kEditorHeight);
    // 237 - 112 = 125 pixels from x = 108, so the editor ends at 233 and leaves 4 pixels at the
    // right, the same margin as the check box has at the left.
    edReverseDate = MakeEditor<DateEdit>(plReverse, "edReverseDate", &DataModule()->cdsEntry, "ReverseDate", 108, 2,
                                         kAuxWidth - 112);
    // The check box reports changes here, and UpdateState calls ReverseChecked as well whenever
    // the strip is shown, so that a newly loaded voucher is treated like one just clicked.
    connect(ckReverse, &CheckBox::EditValueChanged, this, [this] { ReverseChecked(); });
}

void TFinVoucherMForm::BuildBottom()
{
    ClientDataSet* e = &DataModule()->cdsEntry;
    plBottom = MakePanel(plClient, "plBottom");
    plBottomRMid = MakePanel(plBottom, "plBottomRMid");
    plBottomBar = MakePanel(plBottom, "plBottomBar");
    // Makes one signature box and stores it in its member. All five get the same width at x = 0;
    // PlaceFormParts spreads them later and counts on that equal width. The editors are read-only:
    // names are shown here, not typed.
    const auto signature = [&](QWidget*& p, const char* name, const QString& caption, const char* field) {
        p = MakePanel(plBottomBar, name);
        p->setGeometry(0, 0, kSignatureWidth, kBottomHeight);
        auto* l = new QLabel(caption, p);
        l->setGeometry(0, 2, 36, kEditorHeight);
        // The object name is built from the field, "Ratifier" giving edRatifier. The temporary
        // byte array lives until the end of this full statement, so its pointer is valid during
        // the call but must not be kept in a variable.
        auto* ed = MakeEditor<TextEdit>(p, (QByteArray("ed") + field).constData(), e, field, 38, 2, kSignatureWidth - 40);
        ed->SetReadOnly(true);
        QXFrame::SetTag(ed, 1);
    };
    signature(plRatifier, "plRatifier", QStringLiteral("审核"), "Ratifier");
    signature(plChecker, "plChecker", QStringLiteral("复核"), "Checker");
    signature(plPurseBearer, "plPurseBearer", QStringLiteral("登帐"), "PurseBearer");
    signature(plCashierName, "plCashierName", QStringLiteral("出纳"), "CashierName");
    signature(plMaker, "plMaker", QStringLiteral("制单"), "Maker");

    // Hidden in the layout: the totals, the line display selector and the
    // two header flags.
    edDocDebit = MakeEditor<CurrencyEdit>(plBottom, "edDocDebit", e, "DocDebit", 0, 0, 100);
    edDocCredit = MakeEditor<CurrencyEdit>(plBottom, "edDocCredit", e, "DocCredit", 0, 0, 100);
    for (CurrencyEdit* c : {edDocDebit, edDocCredit}) {
        // Six decimals match the display format, which shows at least two and at most six: 1234.5
        // appears as 1,234.50 and 0.123456 in full.
        c->SetDecimalPlaces(6);
        c->SetDisplayFormat(QStringLiteral(",0.00####;-,0.00####"));
        c->setVisible(false);
    }
    BuildLineLayoutSelector(plBottom, 0);
    QXFrame::SetTag(edItShowOnly, 1);
    ckAdjustmentTran = new CheckBox(QStringLiteral("调整事务"), plBottom);
    ckAdjustmentTran->setObjectName(QStringLiteral("ckAdjustmentTran"));
    ckAdjustmentTran->SetDataBinding(e, QStringLiteral("AdjustmentTran"));
    ckFixedExRate = new CheckBox(QStringLiteral("固定汇率"), plBottom);
    ckFixedExRate->setObjectName(QStringLiteral("ckFixedExRate"));
    ckFixedExRate->SetDataBinding(e, QStringLiteral("FixedExRate"));
    // Both flags stay bound to the entry though they are not shown, so they still follow the
    // voucher; other code can show them without further wiring.
    ckAdjustmentTran->setVisible(false);
    ckFixedExRate->setVisible(false);
}

void TFinVoucherMForm::BuildHelpPanel()
{
    // Parented to the form and not placed in any layout, so that it floats over the grid;
    // PlaceFormParts sets its position. The size is fixed, and the close mark below is placed from
    // the same 721.
    plInfo = new QFrame(this);
    plInfo->setObjectName(QStringLiteral("plInfo"));
    static_cast<QFrame*>(plInfo)->setFrameShape(QFrame::Box);
    plInfo->setAutoFillBackground(true);
    plInfo->resize(721, 539);
    plInfo->setVisible(false);
    plInfo->installEventFilter(this);
    auto* layout = new QVBoxLayout(plInfo);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(3);
    const auto heading = [&](const QString& text) {
        auto* l = new QLabel(text, plInfo);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        layout->addWidget(l);
    };
    const auto item = [&](const QString& text) {
        auto* l = new QLabel(text, plInfo);
        l->setWordWrap(true);
        l->setContentsMargins(16, 0, 0, 0);
        layout->addWidget(l);
    };
    // These texts name keys that are handled elsewhere: "=" and Ctrl+= in the form's key preview,
    // Ctrl+B as the shortcut of actShowBalance. A changed key has to be changed here as well.
    heading(QStringLiteral("凭证输入快捷方式："));
    item(QStringLiteral("1、当输入焦点在借方按“=”键可以在借方自动找平；"));
    item(QStringLiteral("2、当输入焦点在贷方按“=”键可以在贷方自动找平；"));
    item(QStringLiteral("3、当焦点在任意位置按“Ctrl(控制) + =”键，系统可以自动判断在借方或贷方自动找平；"));
    item(QStringLiteral("4、按“Ctrl(控制) + B”键，查询当前分录科目的期间发生与余额。"));
    heading(QStringLiteral("摘要输入快捷方式："));
    item(QStringLiteral("1、录入“..”，复制上一条分录摘要；"));
    item(QStringLiteral("2、录入“//”复制第一条分录摘要。"));
    heading(QStringLiteral("科目输入快捷方式："));
    item(QStringLiteral("1、输入科目代码前面任意部分或全部，选择所有前面包含此科目代码的第一条科目；"));
    item(QStringLiteral("2、输入科目名称全部或部分，断续部分使用‘%’连接；"));
    item(QStringLiteral("3、输入科目助记码；"));
    // A row without a layout, since a sentence runs around a drawn button. Only the first label
    // gets its place here; ShowModule sets the other two once the width of the text can be
    // measured.
    auto* selRow = new QWidget(plInfo);
    selRow->setFixedHeight(20);
    lbSelL = new QLabel(QStringLiteral("4、在科目栏或显示选择按钮"), selRow);
    lbSelL->setObjectName(QStringLiteral("lbSelL"));
    imgSel = new QLabel(QStringLiteral("…"), selRow);
    imgSel->setObjectName(QStringLiteral("imgSel"));
    imgSel->setFrameShape(QFrame::Panel);
    imgSel->setAlignment(Qt::AlignCenter);
    lbSelR = new QLabel(QStringLiteral("的编辑框中按“Ctrl(控制) + Enter”键，打开科目或核算项目选择窗口。"), selRow);
    lbSelR->setObjectName(QStringLiteral("lbSelR"));
    lbSelL->move(16, 2);
    layout->addWidget(selRow);
    heading(QStringLiteral("科目输入示例："));
    item(QStringLiteral("“1002”：银行存款；“yhck”：银行存款（助记码）；“应付%供应商”：应付账款 - 供应商。"));
    heading(QStringLiteral("凭证不同状态说明："));
    item(QStringLiteral("凭证分为草稿（或系统生成）、已签字、已审核、已复核和已登帐几种状态；只有草稿状态的凭证可以修改。"));
    layout->addStretch(1);
    lbInfoClose = new QLabel(QStringLiteral("X"), plInfo);
    lbInfoClose->setObjectName(QStringLiteral("lbInfoClose"));
    lbInfoClose->setAlignment(Qt::AlignCenter);
    lbInfoClose->setAutoFillBackground(true);
    // Outside the layout and placed by hand: 721 - 22 = 699, so the 20 pixel mark ends at 719, two
    // pixels from the edge. It would not follow if the panel were resized.
    lbInfoClose->setGeometry(721 - 22, 2, 20, 20);
    lbInfoClose->setCursor(Qt::PointingHandCursor);
    lbInfoClose->installEventFilter(this);
}

// ------------------------------------------------------------------ show

void TFinVoucherMForm::FinishShowSetup()
{
    // First setting, by access level alone. UpdateState narrows it to insert mode, and there also
    // to vouchers without an object name.
    sbExTemplet->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
    // Until the grid becomes active, actSelAcct does nothing, whichever column is focused.
    GridActive = false;
    BindList(edOffsettingAcct, &VoucherDM().cdsOffsettingAcct, "DocIt", "AcctDesc");
    VoucherDM().LoadFinanceOptions();
}

void TFinVoucherMForm::ShowModule(bool& canShow)
{
    // Closes the sentence up around the button with one pixel on each side. With a first label 150
    // pixels wide the button goes to 16 + 150 + 1 = 167 and the last label to 167 + 18 + 1 = 186.
    imgSel->move(lbSelL->x() + lbSelL->sizeHint().width() + 1, 0);
    imgSel->resize(18, 18);
    lbSelR->move(imgSel->x() + imgSel->width() + 1, 2);
    lbSelR->adjustSize();
    NoCashierSignAfterApproval = TFinVoucherDM::FinanceOption(11);
    NoManualNumbers = TFinVoucherDM::FinanceOption(12);
    CashFlowRequired = TFinVoucherDM::FinanceOption(13);
    SettlementRequired = TFinVoucherDM::FinanceOption(15);
    cbHandWrtten->setVisible(!NoManualNumbers);
    lbDocNumLine->setFixedWidth(NoManualNumbers ? 108 : 39);
    VoucherDM().LoadFinanceOptions();
    TVoucherEntryFrame::ShowModule(canShow);
    ArrangeFrame();
    try {
        // Closed first so that Open reads the list anew. A failure is swallowed on purpose here:
        // the voucher form still opens, only without a fresh account list.
        cdsAcct->Close();
        cdsAcct->Open();
    } catch (const std::exception&) {
        // The account list is read again at the next show.
    }
}

// ------------------------------------------------------------------ frame

int TFinVoucherMForm::LinePanelFooterHeight() const
{
    // The strip's height is 23 + 2 = 25, or 0 when it is hidden. isVisible is also false while a
    // parent is not shown, so before the form appears the strip takes no room.
    return plReverse->isVisible() ? kBottomHeight + 2 : 0;
}

void TFinVoucherMForm::PlaceFormParts(const FrameWidths& w, int clientLeft, int gridHeight, int spareHalf)
{
    // The help marker at the central frame's right end of the toolbar, the
    // help panel under it.
    const int clientRight = clientLeft + w.central;
    // The marker keeps two pixels from the right edge of the central frame. Where the central
    // frame fills almost the whole form, with less than 20 pixels left for the sides, it moves
    // three pixels further in.
    int helpX = clientRight - 2 - lbHelp->width();
    if (width() - w.central < 20)
        helpX -= 3;
    lbHelp->move(helpX, (kToolbarHeight - lbHelp->height()) / 2);
    // The right edges of panel and marker are aligned. The panel is raised after each placing, as
    // it overlaps its sibling widgets and would otherwise be hidden by any that lie above it.
    plInfo->move(clientRight - 2 - plInfo->width(), 30);
    plInfo->raise();
    // The reversal strip under the auxiliary panel's scroll area.
    const int reverseHeight = LinePanelFooterHeight();
    plReverse->setGeometry(0, gridHeight - reverseHeight, kAuxWidth, reverseHeight);
    // The signatures: spread over the bottom bar, or one after the other.
    plBottomRMid->setGeometry(0, 0, std::max(0, spareHalf), kBottomHeight);
    plBottomBar->setGeometry(0, 0, plBottom->width(), kBottomHeight);
    const int sw = plRatifier->width();
    // Five boxes leave four gaps. A bar of 1000 gives (1000 - 840) / 4 = 40, so the boxes stand at
    // 0, 208, 416, 624 and 832. The last is set from the right edge, so the remainder of the
    // division goes into the last gap.
    const int gap = (plBottomBar->width() - 5 * sw) / 4;
    plRatifier->move(0, 0);
    if (gap > 0) {
        plChecker->move(plChecker->width() + gap, 0);
        plPurseBearer->move(2 * (sw + gap), 0);
        plCashierName->move(3 * (sw + gap), 0);
        plMaker->move(plBottomBar->width() - plMaker->width(), 0);
    } else {
        // No room to spread, which includes bars of 840 to 843, where the division gives 0. The
        // boxes are packed one pixel apart, at 0, 169, 338, 507 and 676, and those that pass the
        // end of the bar are cut off.
        int x = sw;
        for (QWidget* p : {plChecker, plPurseBearer, plCashierName, plMaker}) {
            p->move(x + 1, 0);
            x = p->x() + p->width();
        }
    }
}

bool TFinVoucherMForm::event(QEvent* event)
{
    // The base handles the event first and its result is returned unchanged; switching the shell's
    // actions is only a side effect. ShellIntf can be null, and then nothing is switched.
    const bool handled = TVoucherEntryFrame::event(event);
    // Leaving the form: its text export actions go off.
    if (event->type() == QEvent::WindowDeactivate && QXDllExport::ShellIntf) {
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("BillToText"), false, true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("BillUnToText"), false, false);
    }
    return handled;
}

void TFinVoucherMForm::closeEvent(QCloseEvent* event)
{
    // Set before the base runs, because SplitterDragged ignores moves while the form is closing.
    // It has to be taken back when the close is refused, or the splitters would stay dead in a
    // form that is still open.
    SetClosing(true);
    TVoucherEntryFrame::closeEvent(event);
    if (!event->isAccepted()) {
        // The user kept the form open (the save question was cancelled).
        SetClosing(false);
        return;
    }
    StoreVoucherSize();
}

void TFinVoucherMForm::CloseQuery(bool& canClose)
{
    // The base may turn canClose to false, so the size is stored only after its answer. closeEvent
    // stores it too; a second write just repeats the same key.
    TVoucherEntryFrame::CloseQuery(canClose);
    if (canClose)
        StoreVoucherSize();
}

void TFinVoucherMForm::StoreVoucherSize()
{
    // The edit area (the toolbar's width less the right side panel) for
    // the next opening.
    try {
        platform::Settings key(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
        // The width without the right panel is kept, so the stored value does not depend on how
        // wide that panel was. The catch above all lets closing go on if the settings fail.
        key.WriteInteger(QStringLiteral("VoucherSize"), plModuleToolbar->width() - m_rightPanelWidth);
    } catch (const std::exception&) {
        // Settings that cannot be written keep the last size.
    }
}

int TFinVoucherMForm::SplitterStartWidth(QWidget* splitter) const
{
    // Any splitter other than spLeft counts as the right one. The right side answers with the
    // stored width and not with that of a widget, the same value SplitterDragged starts from.
    return splitter == spLeft ? plLeft->width() : m_rightPanelWidth;
}

void TFinVoucherMForm::SplitterDragged(QWidget* splitter, int sideWidth)
{
    if (Closing() || !plClient || (splitter != spLeft && splitter != spRight))
        return;
    FrameWidths w;
    // A hidden side counts as 0, so that it claims no room in the sum below.
    w.left = plLeft->isVisible() ? plLeft->width() : 0;
    w.right = plRight->isVisible() ? m_rightPanelWidth : 0;
    // The central frame keeps room for the grid beside the auxiliary panel.
    const int formWidth = width();
    // What remains for the middle: the form less the right side and less the left side with 6
    // pixels, or just 3 pixels when the left side is hidden.
    const auto central = [&](const FrameWidths& f) { return formWidth - f.right - (f.left > 0 ? f.left + 6 : 3); };
    FrameWidths next = w;
    (splitter == spLeft ? next.left : next.right) = std::max(1, sideWidth);
    // Gives back what the drag took too much. In a form of 1000 with the right side at 200,
    // dragging the left to 700 leaves 1000 - 200 - 706 = 94; the left side changes by 94 - 397 =
    // -303 to 397, and the middle gets exactly 397. If the side would fall below 1, the drag is
    // dropped and the layout stays.
    if (central(next) < kAuxWidth + 160)
        (splitter == spLeft ? next.left : next.right) += central(next) - (kAuxWidth + 160);
    if ((splitter == spLeft ? next.left : next.right) < 1)
        return;
    next.central = central(next);
    PlaceFrame(next);
}

// ------------------------------------------------------------------ state

void TFinVoucherMForm::UpdateState()
{
    // The base goes first, since the steps below read what it leaves, above all whether edDocDate
    // is writable, and have the last word on controls that both set.
    TVoucherEntryFrame::UpdateState();
    // Nothing is refreshed while the module is picking accounts, nor before the header has been
    // built.
    if (!HasModule() || VoucherDM().PickingAccounts || !edRemark)
        return;
    TFinVoucherDM& dm = VoucherDM();
    const ClientDataSet& e = dm.cdsEntry;
    const bool loaded = HasRow(e);
    // 1. The remark in the approval modes.
    const bool remark = (ModuleMode == QLatin1String("Approve") && !Flag(e, "ApproveTag")) ||
                        (ModuleMode == QLatin1String("Check") && !Flag(e, "CheckTag")) ||
                        (ModuleMode == QLatin1String("Cashier") && Int(e, "CashierID") == 0);
    SetEditorWritable(edRemark, remark && loaded);
    // 2. The line commands follow the voucher date's writability.
    const bool changeable = EditorWritable(edDocDate);
    for (TQXSpeedButton* b : {btnPH, sbJHValue, sbSelAcct})
        b->setEnabled(changeable);
    // 3. Template number, voucher number, template import.
    SetEditorWritable(edVTempletNum, true);
    SetDocNumEditable();
    sbExTemplet->setEnabled(EditMode() == emInsert && (AccessLevel() == 1 || AccessLevel() == 2));
    // 4. Reversal and copy.
    const bool entryMode = ModuleMode == QLatin1String("C") || ModuleMode == QLatin1String("E");
    // A voucher with status CG can be reversed only if AutoTag is Y; with any other status the
    // mode and a loaded row are enough. Copying needs a DocEntry above 0, so a voucher without one
    // cannot be copied.
    sbRedoc->setEnabled(entryMode && loaded &&
                        (Text(e, "DocStatus") != QLatin1String("CG") || Text(e, "AutoTag") == QLatin1String("Y")));
    sbCopy->setEnabled(entryMode && loaded && Int(e, "DocEntry") > 0);
    // 5. The attachment spin button.
    if (auto* spin = findChild<QSpinBox*>(QStringLiteral("sbAccesCount"))) {
        // Without the blocker, setValue would emit valueChanged, whose handler writes the number
        // back into the editor, and merely showing a voucher would look like typing.
        const QSignalBlocker block(spin);
        spin->setValue(Int(e, "AccesCount"));
    }
    // 6. A source document shows its name and reference.
    const bool source = Int(e, "BaseEntry") > 0;
    ClientDataSet* entry = &dm.cdsEntry;
    // Both bindings are set at each refresh, in either direction: the same editors serve one
    // voucher after another, and one without a source must get its own RefInfo fields back.
    edRefInfo1->SetDataBinding(entry, source ? QStringLiteral("ObjName") : QStringLiteral("RefInfo1"));
    edRefInfo2->SetDataBinding(entry, source ? QStringLiteral("BaseRef") : QStringLiteral("RefInfo2"));
    btnRefEntry->setVisible(source);
    // 7. The template link.
    sbVTemplet->setVisible(Int(e, "VTempletID") > 0);
    // isVisibleTo asks only whether the button would show within its panel. isVisible would be
    // false as long as the form itself is not shown, and the editor would be locked at the first
    // refresh.
    SetEditorWritable(edVTempletDesc, sbVTemplet->isVisibleTo(plHeaderMid) && EditMode() == emInsert);
    // 8. The reversal strip of a voucher that is no reversal itself.
    plReverse->setVisible(!Flag(e, "ReverseTag"));
    if (plReverse->isVisibleTo(plItemEnter))
        ReverseChecked();
    // 9. The attachment count follows the voucher date.
    SetEditorWritable(edAccesCount, changeable);
    // 10. The auxiliary panel.
    ArrangeAuxPanel();
    // 11. Edit mode 3.
    if (EditMode() == emInsert) {
        // A new voucher that already has an object name keeps its reference texts locked and
        // cannot import a template. This overrides the import setting made in step 3, so the order
        // of the steps matters.
        const bool named = !Text(e, "ObjName").isEmpty();
        SetEditorWritable(edRefInfo1, !named);
        SetEditorWritable(edRefInfo2, !named);
        sbExTemplet->setEnabled(!named && (AccessLevel() == 1 || AccessLevel() == 2));
        // The focus is moved only in a form that is on screen. FocusField runs in either case, so
        // entry starts in the explanation column.
        if (isVisible()) {
            if (EditorWritable(edRemark))
                edRemark->setFocus();
            else
                grdItem->setFocus();
        }
        FocusField("ItExplanation");
    }
}

// ------------------------------------------------------------------ auxiliary panel

void TFinVoucherMForm::ArrangeAuxPanel()
{
    // Called from UpdateState and again after an account has been entered, as the account decides
    // what the panel shows; so it repeats the tests instead of relying on its caller.
    if (!HasModule() || VoucherDM().PickingAccounts || !plItemBox)
        return;
    TFinVoucherDM& dm = VoucherDM();
    const ClientDataSet& line = dm.cdsItem;
    const ClientDataSet& e = dm.cdsEntry;
    DebitTyped = false;
    CreditTyped = false;
    const QString cur = Text(line, "ItCur");
    const QString sysCur = QXDllExport::SysValues.SysCur;
    LineDetailPanel::LinePanelState state;
    state.line = &line;
    state.posted = Flag(e, "DueTag");
    state.editing = EditMode() == emInsert;
    state.foreignAmountShown = true;
    // A foreign amount needs a line currency that differs from the system's. With system currency
    // CNY, a USD line can take one while the date is writable; a CNY line or one without currency
    // cannot.
    state.foreignAmountWritable = !cur.isEmpty() && cur != sysCur && EditorWritable(edDocDate);
    state.sysCur = sysCur;
    state.classes = &dm.cdsACheck;
    state.offsetting = &dm.cdsOffsettingAcct;
    // Local copies whose addresses go into the state, just like those of the datasets. They end
    // with this method, so the state serves the call below only and must not be stored.
    const QPalette requiredPalette = lbDocDate->palette();
    const QPalette plainPalette = lbRefInfo1->palette();
    state.requiredPalette = &requiredPalette;
    state.plainPalette = &plainPalette;
    ArrangeLinePanelFor(state);
    // Read after the panel has been arranged, as it depends on the editor's writability. The
    // button shows for an amount that is missing, not for one that is zero: an entered 0 has a
    // text and is not null, so it hides the button.
    sbEValueFC->setVisible(EditorWritable(edItTotalFC) && !NonZero(line, "ItTotalFC") &&
                           (Text(line, "ItTotalFC").isEmpty() || !HasRow(line) ||
                            line.FieldByName(QStringLiteral("ItTotalFC")).IsNull()));
    UpdateCashFlowIndicator();
}

void TFinVoucherMForm::UpdateCashFlowIndicator()
{
    const ClientDataSet& flow = VoucherDM().cdsFlowItem;
    const bool shown = flow.Active() && flow.RecordCount() > 0 && NonZero(flow, "ItTotal");
    edCashFlow->setVisible(shown);
    const int full = edRefInfo1->width();
    // The width of edRefInfo1, which is not changed here, gives the full row. Shown, the remark
    // gets 340 - 72 - 2 = 266 pixels and the mark moves to 72 + 266 + 2 = 340; hidden, the remark
    // is back at 340. Measuring the remark itself would shrink it at each call.
    edRemark->resize(shown ? full - edCashFlow->width() - 2 : full, edRemark->height());
    if (shown)
        edCashFlow->move(edRemark->x() + edRemark->width() + 2, edRemark->y());
}

// ------------------------------------------------------------------ display rules

QString TFinVoucherMForm::UnsignedAmountText(const QString& text)
{
    // Removes one minus sign at the first or second place, the latter for a one-character currency
    // sign: "-1,250.00" becomes "1,250.00" and "¥-5.00" becomes "¥5.00". The sign is then told by
    // colour alone, so LineCellStyle must keep negative amounts red.
    if (text.startsWith(QLatin1Char('-')))
        return text.mid(1);
    if (text.size() > 1 && text[1] == QLatin1Char('-'))
        return text.left(1) + text.mid(2);
    return text;
}

QString TFinVoucherMForm::StateFooterText(bool& red) const
{
    const ClientDataSet& e = VoucherDM().cdsEntry;
    QString text;
    if (Flag(e, "DueTag"))
        text += QStringLiteral("【已登帐】");
    // Checked replaces approved, while posted and signed are added on their own. A voucher that is
    // posted, approved, checked and signed reads "【已登帐】【已复核】【已签字】", in red.
    if (Flag(e, "CheckTag"))
        text += QStringLiteral("【已复核】");
    else if (Flag(e, "ApproveTag"))
        text += QStringLiteral("【已审核】");
    if (Int(e, "CashierID") != 0)
        text += QStringLiteral("【已签字】");
    red = !text.isEmpty();
    if (red)
        return text;
    // Only reached when no mark is set. A row counts as new while it is being inserted and also
    // after it was posted to the client dataset but its update status is still inserted.
    const bool inserted = e.Active() && (e.State() == platform::dsInsert ||
                                         (HasRow(e) && e.GetUpdateStatus() == platform::usInserted));
    return inserted ? QStringLiteral("新凭证") : QStringLiteral("未审核凭证");
}

QString TFinVoucherMForm::TotalFooterText() const
{
    const GridColumn* debit = Column("ItDebit");
    // Only the debit side is totalled. A missing column and a sum without value both lead to the
    // zero text, so the conversion below always gets a number.
    const Variant total = debit ? debit->SummaryValue() : Variant::Null();
    if (total.IsNull() || total.IsEmpty())
        return QStringLiteral("合计：零");
    return QStringLiteral("合计：") + QXUtils::MoneyToChineseUpper(platform::Decimal::FromVariant(total).ToDouble());
}

// Chooses the style by column: number, the two amounts, then the three text columns, which are
// bold in the focused row. The rest goes to PaintItemCell. A null result, without column or
// module, sets no style.
GridStyle* TFinVoucherMForm::LineCellStyle(int row, const GridColumn* column)
{
    if (!column || !HasModule())
        return nullptr;
    const QString f = column->FieldName();
    const bool focused = grdItem->FocusedRow() == row;
    if (f == QLatin1String("ItNum"))
        return m_numberStyle;
    if (f == QLatin1String("ItDebit") || f == QLatin1String("ItCredit")) {
        bool negative = false;
        if (platform::ui::DataSetModel* model = grdItem->Model()) {
            // The model is asked by column index, so the column is first searched by pointer. The
            // value must come from the model for the given row: the dataset stands on its current
            // line, which is usually not the one being painted.
            int index = -1;
            for (int i = 0; i < model->columnCount() && index < 0; ++i) {
                if (model->ColumnAt(i) == column)
                    index = i;
            }
            if (index >= 0) {
                const Variant v = model->CellValue(row, index);
                negative = !v.IsNull() && !v.IsEmpty() && platform::Decimal::FromVariant(v) < platform::Decimal();
            }
        }
        return negative ? m_negativeStyle : m_amountBoldStyle;
    }
    if (f == QLatin1String("ItExplanation") || f == QLatin1String("ItAcctCode") || f == QLatin1String("ItAcctName"))
        return focused ? m_textBoldStyle : m_textStyle;
    return PaintItemCell(row, column);
}

void TFinVoucherMForm::InstallDisplayRules()
{
    const QPalette pal = palette();
    QFont base = font();
    // The form is the parent of each style and deletes it. Colours and font are those at the time
    // of the call, so a later change of palette needs new styles.
    const auto style = [this](const QColor& back, const QColor& text, const QFont& font) {
        auto* s = new GridStyle(this);
        s->SetColor(back);
        s->SetTextColor(text);
        s->SetFont(font);
        return s;
    };
    QFont bold = base;
    bold.setBold(true);
    QFont amount = bold;
    // One point larger than the base, 9 becoming 10. pointSize returns -1 for a font whose size
    // was set in pixels, and setPointSize accepts only values above 0, which the max ensures.
    amount.setPointSize(std::max(1, base.pointSize()) + 1);
    m_textStyle = style(pal.color(QPalette::Base), pal.color(QPalette::Text), base);
    m_textBoldStyle = style(pal.color(QPalette::Base), pal.color(QPalette::Text), bold);
    m_amountBoldStyle = style(pal.color(QPalette::Base), pal.color(QPalette::Text), amount);
    m_negativeStyle = style(pal.color(QPalette::Base), QColor(Qt::red), amount);
    m_numberStyle = style(pal.color(QPalette::Button), pal.color(QPalette::ButtonText), base);
    m_amountStyle = m_amountBoldStyle;
    grdItem->OnGetContentStyle = [this](int row, const GridColumn* column) { return LineCellStyle(row, column); };
    // Returning true replaces the footer text of the two columns handled here; false leaves the
    // others with what the grid has. The colour is touched only for a marked voucher.
    grdItem->OnGetFooterText = [this](const GridColumn* column, QString& text, QColor& color) {
        if (!HasModule() || !column)
            return false;
        if (column == Column("ItExplanation")) {
            bool red = false;
            text = StateFooterText(red);
            if (red)
                color = Qt::red;
            return true;
        }
        if (column == Column("ItAcctCode")) {
            text = TotalFooterText();
            return true;
        }
        return false;
    };
    QFont footer = font();
    footer.setBold(true);
    auto* footerStyle = new GridStyle(this);
    footerStyle->SetFont(footer);
    grdItem->SetStyle(platform::ui::GridView::Footer, footerStyle);

    ClientDataSet& lines = DataModule()->cdsItem;
    // The handlers sit on the field objects, which are looked up in the opened dataset, so they
    // are set again after each opening. FindField may return null, and a field that is absent is
    // skipped.
    lines.AfterOpen = [this](ClientDataSet& ds) {
        // Typed explanations and accounts go through the module's checks,
        // which write the line; a refusal keeps the cell with its text.
        const auto handOver = [this](void (TFinVoucherDM::*check)(Variant&, QString&, bool&), bool arrange) {
            // Check and arrange are captured by value because the handler lives on in the field
            // long after handOver has returned. It does not write the field itself: the check does
            // that, or the exception ends the entry.
            return [this, check, arrange](Field&, const QString& text) {
                Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
                QString errorText;
                bool error = false;
                (VoucherDM().*check)(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
                if (arrange)
                    ArrangeAuxPanel();
            };
        };
        if (Field* explanation = ds.FindField(QStringLiteral("ItExplanation")))
            explanation->OnSetText = handOver(&TFinVoucherDM::ExplanationEntered, false);
        // The name column takes the same entry as the code column, so an account can be typed in
        // either. The panel is arranged afterwards, since a new account can change what it has to
        // show.
        for (const char* f : {"ItAcctCode", "ItAcctName"}) {
            if (Field* account = ds.FindField(QLatin1String(f)))
                account->OnSetText = handOver(&TFinVoucherDM::AccountCodeEntered, true);
        }
        // The account columns show the text of the display choice.
        if (Field* code = ds.FindField(QStringLiteral("ItAcctCode"))) {
            // Only the text for display is replaced. The cell editor asks with displayText false
            // and gets the bare code, so that the shown text is never taken for a typed code.
            code->OnGetText = [this](Field& field, QString& text, bool displayText) {
                text = field.IsNull() ? QString() : field.AsString();
                if (displayText && !field.IsNull())
                    text = AccountText(*field.DataSet(), QXFrame::CAcctShowType);
            };
        }
        if (Field* name = ds.FindField(QStringLiteral("ItAcctName"))) {
            name->OnGetText = [this](Field& field, QString& text, bool displayText) {
                text = field.IsNull() ? QString() : field.AsString();
                // Tests the code and not the name: a line with an account shows its text even if
                // the name field is null, and a line without one shows just its own name.
                if (displayText && !Text(*field.DataSet(), "ItAcctCode").isEmpty())
                    text = AccountText(*field.DataSet(), QXFrame::CAcctShowType);
            };
        }
        // Amounts lose their sign (negative ones are red).
        for (const char* f : {"ItDebit", "ItCredit"}) {
            if (Field* side = ds.FindField(QLatin1String(f))) {
                // Compared as strings, since f is only a pointer, and captured by value, as the
                // loop variable is gone when the handler runs.
                const bool debit = QLatin1String(f) == QLatin1String("ItDebit");
                // Blank input, spaces included, is passed on as null and not as 0. A refusal by
                // the validator becomes an exception without text, which stops the entry.
                side->OnSetText = [this, debit](Field&, const QString& text) {
                    const Variant value = text.trimmed().isEmpty() ? Variant::Null() : Variant(text.trimmed());
                    if (!(debit ? DebitValidate(value) : CreditValidate(value)))
                        throw platform::Error(QString());
                };
                side->OnGetText = [this](Field& field, QString& text, bool displayText) {
                    if (field.IsNull()) {
                        text.clear();
                        return;
                    }
                    // The text for editing leaves early with its sign and without format, so that
                    // opening and closing the editor cannot lose the minus. For display, -1250.5
                    // with ",0.00" is first formatted to -1,250.50 and then shown as 1,250.50.
                    text = field.AsString();
                    if (!displayText)
                        return;
                    const QString format = QXDllExport::SysValues.CurFormat;
                    FormatNumberText(text, format.isEmpty() ? QStringLiteral(",0.00") : format);
                    text = UnsignedAmountText(text);
                };
            }
        }
        // Foreign amounts and prices in the line's format.
        for (const char* f : {"ItTotalFC", "Price"}) {
            if (Field* number = ds.FindField(QLatin1String(f))) {
                number->OnGetText = [this](Field& field, QString& text, bool displayText) {
                    text = field.IsNull() ? QString() : field.AsString();
                    // The format is taken from the same record as the number, so lines in
                    // different currencies can differ. Without a FormatStr the plain text is
                    // shown.
                    const Field* format = field.DataSet()->FindField(QStringLiteral("FormatStr"));
                    if (displayText && format && !format->AsString().isEmpty())
                        FormatNumberText(text, format->AsString());
                };
            }
        }
    };
    // If the lines were opened before this method ran, no AfterOpen would come for them, so the
    // handler is called once directly.
    if (lines.Active())
        lines.AfterOpen(lines);
}

void TFinVoucherMForm::BuildItemColumns()
{
    TVoucherEntryFrame::BuildItemColumns();
    GridColumn* code = Column("ItAcctCode");
    // The code column must not stay hidden: it carries the total in its footer, and actSelAcct
    // works only when it is focused. The name column gives way because both show the same account
    // text.
    if (code && !code->Visible()) {
        code->SetVisible(true);
        if (GridColumn* name = Column("ItAcctName"))
            name->SetVisible(false);
    }
}

void TFinVoucherMForm::EntryOptionsTaken()
{
    // The grid repainted with the options' line entry rules in the module.
    TFinVoucherDM& dm = VoucherDM();
    grdItem->BeginUpdate();
    // The old value is kept and put back, not simply set to true or false, so that a caller that
    // already holds the guard still has it afterwards.
    const bool guard = dm.LineEventGuard;
    dm.LineEventGuard = false;
    dm.AcctEnterOption = QXFrame::CAcctEnterOption;
    grdItem->viewport()->update();
    dm.LineEventGuard = guard;
    grdItem->EndUpdate();
}

// ------------------------------------------------------------------ help panel and events

void TFinVoucherMForm::ShowHelpPanel(bool on)
{
    plInfo->setVisible(on);
    if (on)
        plInfo->raise();
}

bool TFinVoucherMForm::eventFilter(QObject* watched, QEvent* event)
{
    // Sets white text on the given colour; both marks are labels that fill their background from
    // the palette.
    const auto paint = [](QLabel* label, const QColor& color) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, color);
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    };
    if (watched == lbHelp) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress) {
            paint(lbHelp, kHelpHot);
            ShowHelpPanel(true);
        }
    } else if (watched == lbInfoClose) {
        if (event->type() == QEvent::Enter)
            paint(lbInfoClose, kHelpHot);
        else if (event->type() == QEvent::MouseButtonPress)
            ShowHelpPanel(false);
    } else if (watched == plModuleToolbar && event->type() == QEvent::Enter) {
        // Coming back to the toolbar closes the panel. When the mouse lands on the marker straight
        // from outside, Qt sends Enter to the toolbar before its child, so the panel is hidden
        // first and then shown.
        paint(lbHelp, kHelpCold);
        ShowHelpPanel(false);
    } else if (watched == plInfo && event->type() == QEvent::Enter) {
        paint(lbInfoClose, kHelpCold);
    } else if (auto* spin = qobject_cast<QSpinBox*>(watched); spin && event->type() == QEvent::Enter) {
        // The spin button takes the number shown in its editor.
        const QSignalBlocker block(spin);
        const CurrencyEdit* edit = spin->objectName() == QLatin1String("sbAccesCount") ? edAccesCount : edDocIndex;
        // An empty editor counts as 0, and setValue clamps to the range of the spin box. The
        // blocker keeps this from writing the number back into the editor.
        spin->setValue(edit->EditValue().IsEmpty() ? 0 : edit->EditValue().ToInt());
    }
    // The base sees each event, and its answer is returned: the cases above only react and swallow
    // nothing.
    return TVoucherEntryFrame::eventFilter(watched, event);
}
