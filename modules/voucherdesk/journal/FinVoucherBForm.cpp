/*
 * Lists ledger voucher lines and decides which commands the focused line allows. LoadData turns
 * the date range, the session's limit and the status buttons into FixedWhereText, while the search
 * boxes fill WhereText; once the base class has loaded cdsData, AfterLoadData numbers the vouchers
 * and blanks repeated header cells. Row changes reach UpdateState directly or through a short
 * timer; it sets the toolbar buttons first, and the popup menu then copies them. PrepareModule
 * reads the user's right and ShowModule the options before the first load. m_reloading keeps the
 * scroll and selection handlers quiet while rows are replaced.
 */
#include "modules/voucherdesk/journal/FinVoucherBForm.h"

#include "client/IQXShell.h"
#include "client/ShellText.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/entry/FinVoucherFindForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;
using platform::ui::GridColumn;
using ShellText::Quoted;

namespace {

// The status groups of the drop-down: the caption and the three buttons.
struct StatusGroup {
    const char* caption;
    // The index is the choice number that StatusChoice returns and StatusFilterText expects: 0 for
    // not done, 1 for done, 2 for no filter.
    const char* buttons[3];
};
// The groups must stand in the order of the FilterGroup values, since rbStatus is filled by this
// index and read by the enum.
const StatusGroup kStatusGroups[4] = {
    {"审核", {"未审核", "已审核", "全部"}},
    {"复核", {"未复核", "已复核", "全部"}},
    {"出纳签字", {"未签字", "已签字", "全部"}},
    {"登帐", {"未登帐", "已登帐", "全部"}},
};

// Visible columns in order: field, caption (empty: the layout's own), width.
// The columns up to the credit amount fit a window 1280 pixels wide with
// its vertical scroll bar.
struct ColumnDesc {
    const char* field;
    const char* caption;
    int width;
};
// BuildGrid looks up the money, sum and flag columns by name and uses the result without a null
// test, so those fields must stay in this table.
const ColumnDesc kVisibleColumns[] = {
    {"AutoTag", "系统产生", 56},   {"HandWrtten", "手工编号", 56}, {"ApproveTag", "审核", 32},
    {"CheckTag", "复核", 32},      {"DueTag", "登帐", 32},         {"AccesCount", "附件数", 40},
    {"DocDate", "业务日期", 80},   {"PeriodCode", "会计期间", 60}, {"PeriodName", "期间名称", 90},
    {"DocSNum", "凭证字号", 70},   {"ItExplanation", "摘要", 150}, {"ItAcctCode", "科目代码", 70},
    {"ItDesc", "科目描述", 150},   {"RefInfo1", "参考信息1", 70},  {"RefInfo2", "参考信息2", 70},
    {"ItDebit", "借方金额", 100},  {"ItCredit", "贷方金额", 100},  {"ItCur", "币种", 60},
    {"ExchRate", "汇率", 60},      {"ItTotalFC", "原币金额", 100}, {"UMCode", "单位", 50},
    {"ObjName", "源", 80},         {"Price", "单价", 80},          {"Qty", "数量", 70},
    {"DueDate", "到期日", 80},     {"PostDate", "记帐日期", 80},   {"TaxDate", "税务日期", 80},
    {"PayDate", "结算日期", 80},   {"TaxID", "税码", 50},
    {"Project", "项目", 80},       {"PayNum", "结算号", 80},       {"PayMethod", "结算方式", 80},
    {"BaseAmount", "计税金额", 90}, {"UMName", "单位名称", 60},    {"BaseRef", "原始单号", 80},
    {"Printed", "打印", 40},       {"Handler", "经办人", 60},      {"CashierCode", "出纳代码", 60},
    {"CashierName", "出纳", 60},   {"StatusDesc", "状态", 60},     {"PurseBearer", "记帐人", 60},
    {"Maker", "制单人", 60},       {"MakeDate", "制单日期", 80},   {"Checker", "复核人", 60},
    {"CheckerDate", "复核日期", 80}, {"Ratifier", "审核人", 60},   {"ApproveDate", "审核日期", 80},
};
const char* const kHiddenColumns[] = {"DocStatus", "DeciDigit", "FormatStr", "DocID",     "ItNum",      "DocEntry",
                                      "MakerID",   "CashierID", "AcctIsCash", "AcctIsBank", "AcctJournal", "PeriodID",
                                      "RowID",     "ObjType",   "BaseType",  "BaseEntry"};
// AfterLoadData gives these fields a text handler that shows a tick or nothing; BuildGrid centres
// their columns.
const char* const kFlagFields[] = {"AutoTag", "HandWrtten", "ApproveTag", "CheckTag", "DueTag"};
// Header columns kept on the first line of a voucher only.
const char* const kHeaderFields[] = {"DocDate", "TaxDate", "PeriodCode", "PeriodName", "DocSNum", "AccesCount", "AutoTag"};

// Thousands separators and up to six decimals without trailing zeros: 1234.5 shows as 1,234.5. It
// also stands in where a row or the system brings no format of its own.
const QString kMoneyFormat = QStringLiteral(",0.######;-,0.######");

// Reads the current record; a missing field and a null both count as false, so callers need no
// test of their own.
bool FieldTrue(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

// As FieldTrue, with 0 for a missing field or a null. ShowVoucher and the state of btnRefDoc rely
// on 0 meaning "no such document".
int FieldInt(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A cashier id (text) that names somebody: not empty and not "0".
bool Signed(const ClientDataSet& ds)
{
    const Field* f = ds.FindField(QStringLiteral("CashierID"));
    if (!f || f->IsNull())
        return false;
    const QString id = f->AsString().trimmed();
    return !id.isEmpty() && id != QLatin1String("0");
}

// "field begins with text" and "field contains text", the text taken
// literally: a "%" or "_" typed by the user is no wildcard. The gateway's
// LIKE has no escape character, so such a text begins a field when the
// field's first characters equal it, and the contains test becomes a
// pattern in which each of them matches any one character (a wider set,
// narrowed in the client: LiteralMatches).
bool HasWildcard(const QString& text)
{
    // One such character anywhere in the text is enough to leave the plain LIKE path.
    return text.contains(u'%') || text.contains(u'_');
}

// "12" on DocSNum gives DocSNum LIKE '12%', while "1_2" gives SUBSTRING(DocSNum, 1, 3) = '1_2'.
QString BeginsWith(const char* field, const QString& text)
{
    const QString f = QLatin1String(field);
    if (!HasWildcard(text))
        return f + QStringLiteral(" LIKE ") + Quoted(text + u'%');
    // The user's text goes in with the last arg() call, so a "%1" typed by the user is not taken
    // for a place marker.
    return QStringLiteral("SUBSTRING(%1, 1, %2) = %3").arg(f).arg(text.size()).arg(Quoted(text));
}

// "5%" on ItDesc becomes ItDesc LIKE '%5_%'. An underscore needs no replacing, as it already
// matches one character.
QString ContainsPattern(const char* field, const QString& text)
{
    QString pattern = text;
    pattern.replace(u'%', u'_');
    return QLatin1String(field) + QStringLiteral(" LIKE ") + Quoted(u'%' + pattern + u'%');
}

// Shared by QuickSearchCondition and LiteralMatches, so a text with a wildcard character searches
// the same fields as one without. LiteralMatches reads them with FieldByName, so the list's
// provider has to deliver them.
const char* const kContainsFields[] = {"ItDesc", "ItExplanation", "ItExExplanation", "StatusDesc"};

} // namespace

// ---- construction ---------------------------------------------------------------

TFinVoucherBForm::TFinVoucherBForm(QWidget* parent) : TChildBrowseForm(parent)
{
    setObjectName(QStringLiteral("FinVoucherBForm"));
    SetObjType(2171);
    SetTitle(QStringLiteral("会计分录序时簿"));

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINDocVoucherListCurt"));
    cdsResult = CreateClientDataSet(QStringLiteral("cdsResult"));
    cdsResult->SetProviderName(QStringLiteral("QX_FinGLVoucherPost"));
    // Holds the loaded date range as a single row: LoadData writes it, and the print command
    // passes it on with the data.
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsWhere->AddField(QStringLiteral("BeginDate"), FieldType::DateTime);
    cdsWhere->AddField(QStringLiteral("EndDate"), FieldType::DateTime);
    cdsWhere->CreateDataSet();
    const platform::DateTime today = QXDllExport::GetSysDate();
    // The row is appended here once; LoadData later calls Edit on it and relies on its being
    // there.
    cdsWhere->Append();
    cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(Variant(today));
    cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(Variant(today));
    cdsWhere->Post();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of the build steps matters: the journal and exchange commands insert their buttons
    // next to toolbar buttons and connect or add menu entries, so both the toolbar and the menu
    // must exist before them.
    BuildToolbar();
    BuildSearchPanel();
    layout->addWidget(pnlTool);
    layout->addWidget(pnlSearch);
    auto* top = new QLabel(this);
    top->setObjectName(QStringLiteral("lbTopSplitter"));
    layout->addWidget(top);
    BuildGrid();
    layout->addWidget(grdData, 1);
    auto* bottom = new QLabel(this);
    bottom->setObjectName(QStringLiteral("lbSplitter"));
    layout->addWidget(bottom);
    BuildMenu();
    // journal commands
    BuildJournalCommands();
    // import and export
    BuildExchangeCommands();

    // Must exist before cdsData is first opened, because cdsDataAfterScroll and LoadData use Timer
    // without a null test.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

    SetMainDataSet(cdsData);
    UseInList = true;
    InListKeyField = QStringLiteral("DocEntry");
    // AfterLoadData compares each row with the one just before it, so the order has to keep a
    // voucher's lines together, with the first line on top.
    FixedOrderText = QStringLiteral("ORDER BY PeriodID, NumCa, DocNum, ItNum");
    WhereDataSet = cdsWhere;
    resize(1000, 600);
    // Without rows this disables the voucher buttons and leaves the approve and check buttons as
    // the visible ones of their pairs.
    UpdateState();
}

TFinVoucherBForm::~TFinVoucherBForm()
{
    // The style callback captures this form, and the grid is a child widget that is destroyed
    // after this destructor body. Clearing the callback keeps a late repaint from calling RowStyle
    // on a form that is already partly gone.
    if (cxgData)
        cxgData->OnGetContentStyle = nullptr;
}

namespace {

TQXSpeedButton* ToolButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption, int width = 64)
{
    auto* b = new TQXSpeedButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setFixedSize(width, 25);
    row->addWidget(b);
    return b;
}

} // namespace

// Builds the buttons left to right: the voucher commands, a stretch, then refresh and navigation
// at the right edge. Apart from btnShow, the voucher commands get their handlers in
// BuildJournalCommands and BuildExchangeCommands.
void TFinVoucherBForm::BuildToolbar()
{
    pnlTool = new QWidget(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    auto* row = new QHBoxLayout(pnlTool);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    btnShow = ToolButton(pnlTool, row, "btnShow", QStringLiteral("查阅凭证"));
    btnRefDoc = ToolButton(pnlTool, row, "btnRefDoc", QStringLiteral("原始凭证"));
    btnEdit = ToolButton(pnlTool, row, "btnEdit", QStringLiteral("修改"), 48);
    btnApprove = ToolButton(pnlTool, row, "btnApprove", QStringLiteral("审核"), 48);
    btnUnApprove = ToolButton(pnlTool, row, "btnUnApprove", QStringLiteral("反审核"), 56);
    btnCheck = ToolButton(pnlTool, row, "btnCheck", QStringLiteral("复核"), 48);
    btnUnCheck = ToolButton(pnlTool, row, "btnUnCheck", QStringLiteral("反复核"), 56);
    btnCashier = ToolButton(pnlTool, row, "btnCashier", QStringLiteral("出纳签字"));
    btnImport = ToolButton(pnlTool, row, "btnImport", QStringLiteral("引入引出设置"), 90);
    // Stays in the layout although hidden: BuildExchangeCommands uses its position, and its
    // enabled state drives menImport.
    btnImport->hide();
    row->addStretch(1);
    btnRefresh = ToolButton(pnlTool, row, "btnRefresh", QStringLiteral("刷新"), 48);
    sbFrist = ToolButton(pnlTool, row, "sbFrist", QStringLiteral("|<"), 28);
    sbPrior = ToolButton(pnlTool, row, "sbPrior", QStringLiteral("<"), 28);
    sbNext = ToolButton(pnlTool, row, "sbNext", QStringLiteral(">"), 28);
    sbLast = ToolButton(pnlTool, row, "sbLast", QStringLiteral(">|"), 28);
    btnShow->setToolTip(QStringLiteral("查阅当前分录所在的凭证"));
    // Connected without Guarded, since btnRefreshClick does its own guarding.
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
    connect(btnShow, &TQXSpeedButton::OnClick, this, [this] { Guarded([this] { ShowVoucher(); }); });
    connect(sbFrist, &TQXSpeedButton::OnClick, this, [this] { First(); });
    connect(sbPrior, &TQXSpeedButton::OnClick, this, [this] { Prior(); });
    connect(sbNext, &TQXSpeedButton::OnClick, this, [this] { Next(); });
    connect(sbLast, &TQXSpeedButton::OnClick, this, [this] { Last(); });
}

void TFinVoucherBForm::BuildSearchPanel()
{
    pnlSearch = new QWidget(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    auto* row = new QHBoxLayout(pnlSearch);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);

    auto* valueLabel = new QLabel(QStringLiteral("查找"), pnlSearch);
    edValue = new QLineEdit(pnlSearch);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setToolTip(QStringLiteral("输入日期、凭证字号、科目、摘要、参考信息或人员后回车"));
    edValue->setFixedWidth(150);
    valueLabel->setBuddy(edValue);
    auto* numLabel = new QLabel(QStringLiteral("凭证号"), pnlSearch);
    edNum = new QLineEdit(pnlSearch);
    edNum->setObjectName(QStringLiteral("edNum"));
    // Nine digits at most, so the largest entry, 999999999, still fits the int that
    // NumberSearchCondition compares with.
    edNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edNum));
    edNum->setFixedWidth(60);
    numLabel->setBuddy(edNum);
    auto* topLabel = new QLabel(QStringLiteral("显示"), pnlSearch);
    edTop = new QLineEdit(pnlSearch);
    edTop->setObjectName(QStringLiteral("edTop"));
    edTop->setFixedWidth(90);
    topLabel->setBuddy(edTop);

    auto* checkLabel = new QLabel(QStringLiteral("状态"), pnlSearch);
    edCheck = new platform::ui::PopupEdit(pnlSearch);
    edCheck->setObjectName(QStringLiteral("edCheck"));
    // The status text is composed in the popup: typed never, dropped down always.
    edCheck->SetTextReadOnly(true);
    edCheck->setFixedWidth(170);
    pnlCheck = new QWidget(this);
    pnlCheck->setObjectName(QStringLiteral("pnlCheck"));
    auto* panel = new QGridLayout(pnlCheck);
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(kStatusGroups[g].caption), pnlCheck);
        auto* column = new QVBoxLayout(box);
        auto* group = new QButtonGroup(this);
        for (int b = 0; b < 3; ++b) {
            auto* radio = new QRadioButton(QString::fromUtf8(kStatusGroups[g].buttons[b]), box);
            radio->setObjectName(QStringLiteral("rbStatus%1%2").arg(g).arg(b));
            // The button's number in the group is its choice number, the same as its second index
            // in rbStatus.
            group->addButton(radio, b);
            column->addWidget(radio);
            rbStatus[g][b] = radio;
            // clicked comes from the user's clicks and not from setChecked, so the defaults set
            // below do not update the text; PrepareModule does that with ShowStatusFilterText.
            connect(radio, &QRadioButton::clicked, this, [this] { rbApproveNClick(); });
        }
        panel->addWidget(box, 0, g);
    }
    // The list starts with unposted vouchers: the posting group begins at choice 0 and the other
    // three at 2, which adds no condition.
    for (int g = 0; g < 4; ++g)
        rbStatus[g][g == fgPost ? 0 : 2]->setChecked(true);
    pnlCheck->hide();
    edCheck->SetPopupControl(pnlCheck);

    row->addWidget(valueLabel);
    row->addWidget(edValue);
    row->addWidget(numLabel);
    row->addWidget(edNum);
    row->addWidget(topLabel);
    row->addWidget(edTop);
    row->addWidget(checkLabel);
    row->addWidget(edCheck);
    row->addStretch(1);

    // A validated box: Enter, or leaving it after a change.
    auto validated = [this](QLineEdit* edit, void (TFinVoucherBForm::*handler)()) {
        // The modified mark is cleared before the handler runs. Enter makes QLineEdit emit
        // returnPressed and then editingFinished, and a load moves the focus to the grid; with the
        // mark still set, both would run the same search again.
        auto run = [this, edit, handler] {
            edit->setModified(false);
            Guarded([this, handler] { (this->*handler)(); });
        };
        // Enter runs the handler even on unchanged text, so a search can be repeated.
        connect(edit, &QLineEdit::returnPressed, this, run);
        connect(edit, &QLineEdit::editingFinished, this, [edit, run] {
            if (edit->isModified())
                run();
        });
    };
    validated(edValue, &TFinVoucherBForm::edValuePropertiesValidate);
    validated(edNum, &TFinVoucherBForm::edNumPropertiesValidate);
    validated(edTop, &TFinVoucherBForm::edTopPropertiesValidate);
}

void TFinVoucherBForm::BuildGrid()
{
    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    cxgData = grdData->CreateView();
    cxgData->setObjectName(QStringLiteral("cxgData"));
    cxgData->SetDataSet(cdsData);
    // Identifies a line rather than a voucher; ReloadKeepRow uses the same field to find the
    // focused line again.
    cxgData->SetKeyFieldNames(QStringLiteral("RowID"));
    cxgData->SetRowSelect(true);
    cxgData->SetShowFooter(true);
    for (const ColumnDesc& c : kVisibleColumns) {
        GridColumn* column = cxgData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
        if (*c.caption)
            column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetReadOnly(true);
    }
    for (const char* field : kHiddenColumns) {
        GridColumn* column = cxgData->CreateColumn(QLatin1String(field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(field));
        column->SetVisible(false);
        column->SetReadOnly(true);
    }
    // ItTotalFC and Price take the row's own format (AfterLoadData).
    for (const char* money : {"ItDebit", "ItCredit", "ItTotalFC", "Price", "BaseAmount"}) {
        GridColumn* column = cxgData->ColumnByFieldName(QLatin1String(money));
        if (qstrcmp(money, "ItTotalFC") != 0 && qstrcmp(money, "Price") != 0)
            column->SetDisplayFormat(kMoneyFormat);
        column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const char* sum : {"ItDebit", "ItCredit"})
        cxgData->ColumnByFieldName(QLatin1String(sum))->SetSummary(platform::ui::SummaryKind::Sum);
    for (const char* flag : kFlagFields)
        cxgData->ColumnByFieldName(QLatin1String(flag))->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Rows are coloured by voucher, on the parity of the number in DocID. Three styles serve four
    // cases, because posted vouchers with an odd number keep the grid's own look.
    m_unpostedOdd = new platform::ui::GridStyle(this);
    m_unpostedOdd->SetColor(QXCommon::ToQColor(QXCommon::LighterColor(0xC0DCC0, 37)));
    m_unpostedEven = new platform::ui::GridStyle(this);
    m_unpostedEven->SetColor(QXCommon::ToQColor(QXCommon::LighterColor(0xC0DCC0, 18)));
    m_postedEven = new platform::ui::GridStyle(this);
    m_postedEven->SetColor(QXCommon::ToQColor(clInfoBk));
    // The column is ignored, so a row has one colour across its whole width.
    cxgData->OnGetContentStyle = [this](int row, const GridColumn*) { return RowStyle(row); };

    AttachGrid(grdData);
    SetGridView(cxgData);
    connect(cxgData, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { ShowVoucher(); }); });
    connect(cxgData, &platform::ui::GridView::SelectionChanged, this, [this] {
        // During a reload the selection changes along with the rows; the entry is then set by the
        // UpdateState call that follows.
        if (!m_reloading)
            menUnSelect->setEnabled(HasRows() && !SelectedDataRows().isEmpty());
    });
    // Called at every move of the current record, also by keyboard and by code, hence the delay in
    // cdsDataAfterScroll.
    cdsData->AfterScroll = [this](ClientDataSet&) { cdsDataAfterScroll(); };
}

void TFinVoucherBForm::BuildMenu()
{
    pmData = new QMenu(this);
    pmData->setObjectName(QStringLiteral("pmData"));
    // The entries in menu order; a null name is a separator.
    const struct {
        // The address of the form's own pointer: the loop below creates the action and stores it
        // in that member, so the table is the one place where these entries are made.
        QAction** entry;
        const char* name;
        const char* caption;
    } entries[] = {
        {&menApprove, "menApprove", "审核凭证(&L)"},
        {&menUnApprove, "menUnApprove", "反审核凭证(&T)"},
        {&menFH, "menFH", "复核凭证"},
        {&menHFH, "menHFH", "反复核凭证"},
        {&menCashier, "menCashier", "出纳签字(&Q)"},
        {nullptr, nullptr, nullptr},
        {&menNewDoc, "menNewDoc", "新增凭证(&N)"},
        {&menModifyDoc, "menModifyDoc", "修改凭证(&E)"},
        {&menCopyDoc, "menCopyDoc", "复制到新凭证(&R)"},
        {&menRedoc, "menRedoc", "冲销凭证(&E)"},
        {&menDeleteDoc, "menDeleteDoc", "删除选中的凭证(&D)"},
        {nullptr, nullptr, nullptr},
        {&menBApprove, "menBApprove", "成批审核(&K)"},
        {&menBUnApprove, "menBUnApprove", "成批反审核(&H)"},
        {&menPFH, "menPFH", "成批复核"},
        {&menFPFH, "menFPFH", "成批反复核"},
        {&menBCashier, "menBCashier", "成批出纳签字(&B)"},
        {&menBUnCashier, "menBUnCashier", "成批反出纳签字(&V)"},
        {nullptr, nullptr, nullptr},
        {&menDug, "menDug", "登帐选中的当期凭证(&G)"},
        {&menUnDug, "menUnDug", "反登帐选中的当期凭证(&U)"},
        {&menCashFlow, "menCashFlow", "指定现金流量(&X)"},
        {&menArrange, "menArrange", "凭证整理(&Z)"},
        {nullptr, nullptr, nullptr},
        {&menSelect, "menSelect", "选择全部(&A)"},
        {&menUnSelect, "menUnSelect", "撤销选择(&C)"},
    };
    for (const auto& e : entries) {
        if (!e.entry) {
            pmData->addSeparator();
            continue;
        }
        *e.entry = pmData->addAction(QString::fromUtf8(e.caption));
        (*e.entry)->setObjectName(QLatin1String(e.name));
    }

    // Commands run only from an enabled entry; their errors go to the
    // error dialog.
    auto bind = [this](QAction* action, void (TFinVoucherBForm::*handler)()) {
        // Serves the batch, posting and selection commands. The single-voucher entries of the same
        // menu are connected in BuildJournalCommands; binding one here as well would run it twice.
        connect(action, &QAction::triggered, this, [this, action, handler] {
            if (action->isEnabled())
                Guarded([this, handler] { (this->*handler)(); });
        });
    };
    bind(menBApprove, &TFinVoucherBForm::menBApproveClick);
    bind(menBUnApprove, &TFinVoucherBForm::menBUnApproveClick);
    bind(menPFH, &TFinVoucherBForm::menPFHClick);
    bind(menFPFH, &TFinVoucherBForm::menFPFHClick);
    bind(menBCashier, &TFinVoucherBForm::menBCashierClick);
    bind(menBUnCashier, &TFinVoucherBForm::menBUnCashierClick);
    bind(menDug, &TFinVoucherBForm::menDugClick);
    bind(menUnDug, &TFinVoucherBForm::menUnDugClick);
    bind(menSelect, &TFinVoucherBForm::menSelectClick);
    bind(menUnSelect, &TFinVoucherBForm::menUnSelectClick);

    cxgData->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxgData, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Sets the entries again just before the menu opens, so that "撤销选择" follows the selection
        // of this moment.
        pmDataPopup();
        // For a scroll area the requested position is relative to the viewport and not to the
        // widget with its frame and header.
        pmData->popup(cxgData->viewport()->mapToGlobal(pos));
    });
}

// ---- preparation and showing ----------------------------------------------------

void TFinVoucherBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("会计分录序时簿"));
    SetSubTitle(QStringLiteral("清单"));
    // Created at the first preparation only, so a later one keeps the range the user has chosen.
    if (!DateFrame) {
        DateFrame = new TDateifFrame(pnlSearch);
        DateFrame->setObjectName(QStringLiteral("DateFrame"));
        DateFrame->lbDate->setText(QStringLiteral("记账日期"));
        static_cast<QHBoxLayout*>(pnlSearch->layout())->addWidget(DateFrame);
        // A bad range shows the frame's message; the list stays.
        DateFrame->OnRefresh = [this](bool) { btnRefreshClick(); };
        DateFrame->Init(QStringLiteral("AC"));
        DateFrame->show();
    }
    ShowTopCount();
    // Drops the last search. FixedWhereText needs no value here, because LoadData builds it anew
    // from the date frame and the status buttons.
    WhereText.clear();
    FixedWhereText.clear();
    FixedOrderText = QStringLiteral("ORDER BY PeriodID, NumCa, DocNum, ItNum");
    ShowStatusFilterText();
    // The right that the button states rest on: 1 allows everything here, 2 editing, cashier
    // signing, copying, deleting and importing but no approval, check or posting, 3 reading,
    // attachments and export. It is read once per preparation and not at each row.
    VoucherLevel = QXDllExport::CheckRight(2101);
    cxgData->SetMultiSelect(true);
    // The system's currency format applies to the two footer sums; with none set they use the
    // list's own.
    const QString format = QXDllExport::SysValues.CurFormat;
    for (const char* sum : {"ItDebit", "ItCredit"})
        cxgData->ColumnByFieldName(QLatin1String(sum))->SetSummaryFormat(format.isEmpty() ? kMoneyFormat : format);
    WhereDataSet = cdsWhere;
    TChildBrowseForm::PrepareModule(canShow);
}

void TFinVoucherBForm::ReadJournalOptions()
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    // The system data may be missing, closed or empty, and the field absent or null; in each of
    // these cases the rule that approver and maker must differ is off.
    const Field* limit = init && init->Active() && !init->IsEmpty() ? init->FindField(QStringLiteral("RatifierLimit")) : nullptr;
    RatifierLimit = limit && !limit->IsNull() && limit->AsBoolean();
    // A text with one character per option, which FinOption reads by position.
    FinOptions = TFinVoucherDM::FinanceOptionText();
}

void TFinVoucherBForm::ShowModule(bool& canShow)
{
    if (Closing())
        return;
    // Read at each show, before the list is loaded, since FinOption(7) decides in pmDataPopup
    // which batch entries are visible.
    ReadJournalOptions();
    // A failed load (a bad date range) shows its message; the form is
    // shown all the same.
    if (cdsData->Active() && !SkipNextShowReload) {
        // Calls the ancestor's ShowModule and not that of TChildBrowseForm, because the list is
        // already open; ReloadKeepRow then refreshes it on the same line.
        TQXCustomChildForm::ShowModule(canShow);
        Guarded([this] { ReloadKeepRow(); });
    } else if (cdsData->Active()) {
        // The show after a source document opened keeps the list.
        SkipNextShowReload = false;
        TQXCustomChildForm::ShowModule(canShow);
    } else {
        // A mark left from before must not suppress the reload of a later show. The lambda takes
        // canShow by reference, so the base class can still refuse the show.
        SkipNextShowReload = false;
        Guarded([this, &canShow] { TChildBrowseForm::ShowModule(canShow); });
    }
}

bool TFinVoucherBForm::FinOption(int n) const
{
    // Options count from 1: FinOption(7) is true when the seventh character, at index 6, is '1'. A
    // number beyond the end of the text reads as off, so a short or empty text switches nothing
    // on.
    return n >= 1 && n <= FinOptions.size() && FinOptions.at(n - 1) == u'1';
}

// ---- filters and loading ----------------------------------------------------------

QString TFinVoucherBForm::StatusFilterText(FilterGroup group, int choice)
{
    // Choice 2, and any other value, means no condition, and the caller appends the empty text
    // without harm.
    if (choice != 0 && choice != 1)
        return QString();
    switch (group) {
    // A null mark counts as 0. The "not done" side leaves out vouchers with AutoTag 'Y', so they
    // do not appear as waiting for approval; the "done" side keeps them if they carry the mark.
    case fgApprove:
        return choice == 0 ? QStringLiteral(" AND ISNULL(ApproveTag,0) = 0 AND ISNULL(AutoTag,'N') <> 'Y'")
                           : QStringLiteral(" AND ISNULL(ApproveTag,0) = 1 ");
    case fgCheck:
        return choice == 0 ? QStringLiteral(" AND ISNULL(CheckTag,0) = 0 AND ISNULL(AutoTag,'N') <> 'Y'")
                           : QStringLiteral(" AND ISNULL(CheckTag,0) = 1 ");
    // The unsigned side takes only lines whose account has a cash, bank or journal mark, as the
    // test is made per line. The signed side has no such limit.
    case fgCashier:
        // CashierID holds the cashier's employee id as text: empty or "0"
        // is not signed.
        return choice == 0 ? QStringLiteral(" AND ISNULL(CashierID,'') IN ('', '0') AND (AcctIsCash = 1 OR "
                                            "AcctIsBank = 1 OR AcctJournal = 1)")
                           : QStringLiteral(" AND ISNULL(CashierID,'') NOT IN ('', '0') ");
    // Posting is judged by its mark alone; AutoTag plays no part here.
    case fgPost:
        return choice == 0 ? QStringLiteral(" AND ISNULL(DueTag,0) = 0 ") : QStringLiteral(" AND ISNULL(DueTag,0) = 1 ");
    }
    return QString();
}

int TFinVoucherBForm::StatusChoice(FilterGroup group) const
{
    // The index is the answer: 0 not done, 1 done, 2 all. With no button checked the group counts
    // as "all".
    for (int b = 0; b < 3; ++b)
        if (rbStatus[group][b]->isChecked())
            return b;
    return 2;
}

void TFinVoucherBForm::LoadData(bool reload)
{
    if (Closing())
        return;
    // Read from the session at each load, so a change takes effect with the next one.
    AccountingLimit = EntryData::SessionVar(QStringLiteral("AccountingLimit")).ToString().trimmed();
    // Throws the frame's message on a bad range: nothing is loaded.
    QString fixed = DateFrame ? DateFrame->GetDateRange(QStringLiteral("DocDate")) : QString();
    // The limit is a condition of its own and may contain OR; the brackets keep it one term beside
    // the others.
    if (!AccountingLimit.isEmpty())
        fixed += (fixed.isEmpty() ? QStringLiteral("(") : QStringLiteral(" AND (")) + AccountingLimit + u')';
    // With no date range, no limit and the default buttons, the first three texts are empty and
    // stay so through mid(5). The posting text " AND ISNULL(DueTag,0) = 0 " then loses its first
    // five characters and stands alone, leaving a valid condition.
    for (FilterGroup g : {fgApprove, fgCheck, fgCashier, fgPost}) {
        const QString text = StatusFilterText(g, StatusChoice(g));
        // Every text starts with " AND ": without a date range the first
        // one stands alone.
        fixed += fixed.isEmpty() ? text.mid(5) : text;
    }
    FixedWhereText = fixed.trimmed();
    // A state update still pending for the old rows is dropped; UpdateState runs below for the new
    // ones.
    Timer->stop();
    // Written after GetDateRange has accepted the range, so a rejected range does not reach the
    // row that printing uses.
    if (DateFrame) {
        cdsWhere->Edit();
        cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(Variant(platform::DateTime::FromDate(DateFrame->BeginDate())));
        cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(Variant(platform::DateTime::FromDate(DateFrame->EndDate())));
        cdsWhere->Post();
    }
    // Zero makes AfterLoadData go to the first row, unlike a reload that keeps its place.
    m_keepRecNo = 0;
    m_reloading = true;
    // Clears the mark also when the load throws; otherwise the scroll handler would stay silent
    // and the buttons would no longer follow the focused row.
    struct Done {
        TFinVoucherBForm* form;
        ~Done() { form->m_reloading = false; }
    } done{this};
    TChildBrowseForm::LoadData(reload);
    m_reloading = false;
    UpdateState();
    // Entering a search ends in the grid, so the arrow keys move through the result at once.
    cxgData->setFocus();
}

void TFinVoucherBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    ClientDataSet& ds = *cdsData;
    if (!ds.Active())
        return;
    // The row to stand on afterwards, counted from 1: the one ReloadKeepRow has found, or the
    // first after a new load.
    const int held = m_keepRecNo > 0 ? m_keepRecNo : 1;
    Field* docID = ds.FindField(QStringLiteral("DocID"));
    Field* entry = ds.FindField(QStringLiteral("DocEntry"));
    // Without DocID, DocEntry or rows there is nothing to number, but the text handlers below are
    // still set.
    if (docID && entry && !ds.IsEmpty()) {
        QList<Field*> header;
        for (const char* name : kHeaderFields)
            if (Field* f = ds.FindField(QLatin1String(name)))
                header << f;
        // The numbering and the cleared cells are the list's own: they are
        // never sent back.
        const bool logChanges = ds.LogChanges();
        const bool readOnly = ds.ReadOnly();
        // The change log goes off before the first write, so the cleared cells are not recorded as
        // edits. The dataset and the fields must both be writable, or the pass below could not
        // store its values.
        ds.SetLogChanges(false);
        ds.SetReadOnly(false);
        docID->SetReadOnly(false);
        for (Field* f : header)
            f->SetReadOnly(false);
        ds.DisableControls();
        // Puts the dataset's settings back even if the pass throws, with the log setting and
        // read-only mark it had before.
        struct Restore {
            ClientDataSet& ds;
            bool logChanges, readOnly;
            ~Restore()
            {
                ds.EnableControls();
                ds.SetLogChanges(logChanges);
                ds.SetReadOnly(readOnly);
            }
        } restore{ds, logChanges, readOnly};
        // One pass over the rows: DocID numbers the vouchers, the header
        // cells of all but a voucher's first line are cleared.
        QList<Field*> written{docID};
        written << header;
        const int entryIndex = entry->Index();
        Variant previous;
        int counter = 0;
        // DocEntry values 7, 7, 9 get DocID 1, 1, 2; the second row loses its header cells, and
        // the first and third keep theirs. The comparison reads DocEntry, which is not among the
        // written fields, so clearing cannot disturb it.
        ds.SetFieldsInRows(written, [&](int row, QList<Variant>& values) {
            const Variant current = ds.ValueAt(row, entryIndex);
            // The null test is for the first row, which has no predecessor and must start voucher
            // 1.
            if (!previous.IsNull() && current == previous) {
                for (qsizetype i = 1; i < values.size(); ++i)
                    values.replace(i, Variant());
            } else {
                ++counter;
            }
            values.replace(0, Variant(counter));
            previous = current;
            return true;
        });
        ds.MergeChangeLog();
        // If the list now has fewer rows than the held position, it starts at the top.
        if (ds.RecordCount() >= held)
            ds.SetRecNo(held);
        else
            ds.First();
    }
    for (const char* flag : kFlagFields)
        if (Field* f = ds.FindField(QLatin1String(flag)))
            f->OnGetText = [&ds](Field& field, QString& text, bool) {
                // ItNum is read when a cell is drawn, from the dataset's current record, so each
                // line is judged by its own number.
                const Field* itNum = ds.FindField(QStringLiteral("ItNum"));
                // A bit column reads as a number on PostgreSQL.
                const bool isText = field.DataType() == FieldType::String || field.DataType() == FieldType::WideString ||
                                  field.DataType() == FieldType::FixedChar;
                // FlagText accepts no plain number, so a numeric 1 is turned into Boolean true
                // first. Text values go through as they are, and a null stays null and shows
                // blank.
                const Variant value = isText || field.IsNull() ? field.Value() : Variant(field.AsBoolean());
                text = FlagText(value, itNum && !itNum->IsNull() ? itNum->AsInteger() : 0);
            };
    auto formatted = [&ds](Field& field, QString& text, bool) {
        // A null amount shows as an empty cell and not as 0.
        if (field.IsNull()) {
            text.clear();
            return;
        }
        // Each line can bring its own format in FormatStr; an empty or missing one falls back to
        // kMoneyFormat.
        const Field* format = ds.FindField(QStringLiteral("FormatStr"));
        const QString f = format && !format->IsNull() ? format->AsString() : QString();
        text = platform::FieldFormat::FormatFloat(f.isEmpty() ? kMoneyFormat : f, field.AsFloat());
    };
    for (const char* name : {"ItTotalFC", "Price"})
        if (Field* f = ds.FindField(QLatin1String(name)))
            f->OnGetText = formatted;
    UpdateState();
}

void TFinVoucherBForm::ReloadKeepRow()
{
    // Closes and reopens cdsData with its last command text. The filter is not rebuilt, so dates
    // or status buttons changed since the last load wait for LoadData.
    ClientDataSet& ds = *cdsData;
    QXDllExport::WaitScope wait;
    m_reloading = true;
    cxgData->BeginUpdate();
    // Ends the update block, the focus change and the mark also when the reopening throws. It is
    // declared before the loading guard and so runs after it: the grid repaints once the loading
    // state is off.
    struct Finish {
        TFinVoucherBForm* form;
        ~Finish()
        {
            form->cxgData->EndUpdate();
            form->cxgData->setFocus();
            form->m_reloading = false;
        }
    } finish{this};
    // Both the position and the line's key are taken before Close, as the closed dataset can give
    // neither.
    const int recNo = ds.Active() ? ds.RecNo() : 0;
    Variant rowID;
    if (ds.Active() && !ds.IsEmpty())
        rowID = ds.FieldByName(QStringLiteral("RowID")).Value();
    SetLoadingState(true);
    struct Loading {
        TFinVoucherBForm* form;
        ~Loading() { form->SetLoadingState(false); }
    } loading{this};
    ds.Close();
    ds.Open();
    // The same line is looked for first. If it is gone, the old position is used, or the last row
    // when the list has become shorter: from row 10 with 8 rows left, row 8 gets the focus.
    if (rowID.IsNull() || !ds.Locate(QStringLiteral("RowID"), rowID)) {
        if (recNo > 0 && ds.RecordCount() >= recNo)
            ds.SetRecNo(recNo);
        else if (recNo > 0)
            ds.Last();
    }
    // Hands the position over to AfterLoadData, which would otherwise go to row 1, and is set back
    // to 0 right after, so the next plain load starts at the top.
    m_keepRecNo = ds.RecNo();
    ShowRowCount();
    AfterLoadData();
    m_keepRecNo = 0;
    ShowNoDataHint(ds.IsEmpty() ? QStringLiteral("[:D]") : QString());
}

// ---- searches and the status filter -----------------------------------------------

QString TFinVoucherBForm::QuickSearchCondition(const QString& text, const QList<int>& literalEntries)
{
    // An empty text gives no condition, which is how clearing the box removes the search.
    if (text.isEmpty())
        return QString();
    // A text that reads as a date searches the voucher date and nothing else.
    if (const std::optional<platform::DateTime> date = QXUtils::TryParseSystemDate(text))
        return QStringLiteral("DocDate = ") + Quoted(QXUtils::FormatDateYMD(*date));
    const QString equals = Quoted(text);
    QStringList parts;
    // Numbers and account codes match from their beginning, so the first digits of an account find
    // its whole branch; most other fields must equal the text.
    parts << BeginsWith("DocSNum", text);
    for (const char* field : {"ObjName", "DocStatus", "PeriodCode"})
        parts << QLatin1String(field) + QStringLiteral(" = ") + equals;
    parts << BeginsWith("ItAcctCode", text);
    if (!HasWildcard(text)) {
        for (const char* field : kContainsFields)
            parts << ContainsPattern(field, text);
    } else if (!literalEntries.isEmpty()) {
        // The matches found in the client return as whole vouchers: entries 12 and 15 give
        // DocEntry IN (12,15), which brings all their lines within the filter. With no match the
        // term is left out, since an empty IN list is not valid SQL.
        QStringList entries;
        for (int entry : literalEntries)
            entries << QString::number(entry);
        parts << QStringLiteral("DocEntry IN (") + entries.join(u',') + u')';
    }
    for (const char* field : {"Ref1", "Ref2", "Ref3", "BaseRef", "RefInfo1", "RefInfo2", "Handler", "CashierName",
                              "PurseBearer", "Maker", "Checker", "Ratifier"})
        parts << QLatin1String(field) + QStringLiteral(" = ") + equals;
    // One matching field is enough for a line to be listed.
    return parts.join(QStringLiteral(" OR "));
}

QList<int> TFinVoucherBForm::LiteralMatches(const QString& text)
{
    QList<int> entries;
    // Without a wildcard character the server's LIKE is exact enough, and no extra query is made.
    if (!HasWildcard(text))
        return entries;
    QStringList wide;
    for (const char* field : kContainsFields)
        wide << ContainsPattern(field, text);
    // A dataset of its own, so the list keeps its rows and position. The probe has neither the
    // date range nor the status filter; vouchers outside them fall away when the list itself is
    // loaded with both conditions.
    ClientDataSet probe;
    probe.SetRemoteServer(cdsData->RemoteServer());
    probe.SetProviderName(cdsData->ProviderName());
    probe.SetCommandText(QStringLiteral("WHERE ") + wide.join(QStringLiteral(" OR ")));
    probe.Open();
    for (probe.First(); !probe.Eof(); probe.Next()) {
        const int entry = probe.FieldByName(QStringLiteral("DocEntry")).AsInteger();
        // A voucher has several lines; once one has matched, the others need no test.
        if (entries.contains(entry))
            continue;
        // Narrows the wide result: for "5%" the server also returns a text with "50", which does
        // not contain "5%" and is dropped here. Case is ignored.
        for (const char* field : kContainsFields)
            if (probe.FieldByName(QLatin1String(field)).AsString().contains(text, Qt::CaseInsensitive)) {
                entries << entry;
                break;
            }
    }
    return entries;
}

QString TFinVoucherBForm::NumberSearchCondition(const QString& text)
{
    if (text.isEmpty())
        return QString();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // A text that is no number, or a negative one, gives a condition that matches no row, rather
    // than an unfiltered list.
    if (!ok || n < 0)
        return QStringLiteral("1=0");
    // A number with letters is never cast, so it never matches.
    return QStringLiteral("CASE WHEN %1 THEN CAST(DocNum AS int) ELSE -1 END = %2")
        .arg(TFinVoucherFindForm::DigitsOnlyTest(QStringLiteral("DocNum")))
        .arg(n);
}

void TFinVoucherBForm::edValuePropertiesValidate()
{
    const QString text = edValue->text().trimmed();
    // Nothing typed and no search active: leaving the box must not cause a load. An emptied box
    // with a search active goes on and clears it.
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    // Both search boxes write WhereText, so the one used last replaces the other's condition.
    // LiteralMatches may query the server here, before the load.
    WhereText = QuickSearchCondition(text, LiteralMatches(text));
    LoadData(true);
}

void TFinVoucherBForm::edNumPropertiesValidate()
{
    const QString text = edNum->text().trimmed();
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = NumberSearchCondition(text);
    LoadData(true);
}

void TFinVoucherBForm::ShowTopCount()
{
    // 1000 shows as "前1,000条分录", and 0 stands for no limit. The words and the commas do no harm
    // when the box is read back, as edTopPropertiesValidate takes the digits alone.
    edTop->setText(TopCount > 0 ? QStringLiteral("前%1条分录").arg(QLocale(QLocale::English).toString(TopCount))
                                : QStringLiteral("全部分录"));
    edTop->setModified(false);
}

void TFinVoucherBForm::edTopPropertiesValidate()
{
    QString digits;
    for (QChar c : edTop->text())
        if (c.isDigit())
            digits += c;
    bool ok = false;
    // No digits at all means 0, that is all lines; this is how the text "全部分录" reads back.
    const int count = digits.isEmpty() ? 0 : digits.toInt(&ok);
    // A number too large for int, such as 3000000000, fails to convert; the box then shows the old
    // count again and TopCount stays.
    if (!digits.isEmpty() && (!ok || count < 0)) {
        ShowTopCount();
        return;
    }
    if (count != TopCount)
        TopCount = count;
    // Puts the words back around the typed number. No load is started here.
    ShowTopCount();
}

void TFinVoucherBForm::ShowStatusFilterText()
{
    QStringList shown;
    // The posting state is named before the cashier's signature, unlike the order of the groups in
    // the panel. Groups set to "全部" are left out, so the starting text is "未登帐" alone.
    for (FilterGroup g : {fgApprove, fgCheck, fgPost, fgCashier}) {
        const int choice = StatusChoice(g);
        if (choice == 0 || choice == 1)
            shown << rbStatus[g][choice]->text();
    }
    edCheck->SetEditValue(Variant(shown.isEmpty() ? QStringLiteral("全部") : shown.join(u';')));
}

void TFinVoucherBForm::rbApproveNClick()
{
    // Changes the text only; the buttons themselves are read by LoadData at the next load.
    ShowStatusFilterText();
}

void TFinVoucherBForm::btnRefreshClick()
{
    Guarded([this] { LoadData(true); });
}

void TFinVoucherBForm::Guarded(const std::function<void()>& action)
{
    // The outer edge for commands started by signals: an exception must not travel through Qt's
    // event loop. Other exception types are not caught here.
    try {
        action();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

// ---- display --------------------------------------------------------------------

QString TFinVoucherBForm::FlagText(const Variant& value, int itNum)
{
    // Flags belong to the voucher, so the tick stands on its line number 1 and the other lines
    // stay blank.
    if (itNum != 1 || value.IsNull())
        return QString();
    const QString text = value.ToString().trimmed();
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("Y") ||
                   (value.Type() == platform::VariantType::Boolean && value.ToBool())
               ? QStringLiteral("√")
               : QString();
}

platform::ui::GridStyle* TFinVoucherBForm::RowStyle(int row) const
{
    ClientDataSet& ds = *cdsData;
    if (!ds.Active())
        return nullptr;
    const Field* due = ds.FindField(QStringLiteral("DueTag"));
    const Field* docID = ds.FindField(QStringLiteral("DocID"));
    if (!due || !docID)
        return nullptr;
    // ValueAt reads the asked row without moving the current record, so painting sets off no
    // scroll event. The parity comes from the numbers that AfterLoadData wrote to DocID.
    const Variant posted = ds.ValueAt(row, due->Index());
    const bool odd = ds.ValueAt(row, docID->Index()).ToInt() % 2 != 0;
    // A null posting mark counts as unposted, the same as in the filter text.
    if (posted.IsNull() || !posted.ToBool())
        return odd ? m_unpostedOdd : m_unpostedEven;
    return odd ? nullptr : m_postedEven;
}

// ---- states ---------------------------------------------------------------------

bool TFinVoucherBForm::HasRows() const
{
    return cdsData->Active() && !cdsData->IsEmpty();
}

QList<int> TFinVoucherBForm::SelectedDataRows() const
{
    // With the list closed or empty the answer is an empty selection, and the grid is not asked.
    return HasRows() ? cxgData->SelectedRows() : QList<int>();
}

void TFinVoucherBForm::cdsDataAfterScroll()
{
    // While rows are being replaced the record moves many times; the load itself ends with an
    // UpdateState.
    if (m_reloading || Loading())
        return;
    // The first move updates the buttons at once and starts the timer. Moves within the next 200
    // ms just restart it, so holding an arrow key costs one update at the start and one 200 ms
    // after the last move.
    if (Timer->isActive()) {
        Timer->start(200);
    } else {
        Timer->start(200);
        UpdateState();
    }
}

void TFinVoucherBForm::TimerTimer()
{
    Timer->stop();
    UpdateState();
}

void TFinVoucherBForm::UpdateState()
{
    // Tests for the toolbar, as there is nothing to set before BuildToolbar has run.
    if (!btnShow)
        return;
    const int L = VoucherLevel;
    if (!HasRows()) {
        for (TQXSpeedButton* b : {btnShow, btnRefDoc, btnEdit, btnApprove, btnUnApprove, btnCheck, btnUnCheck, btnCashier,
                                  btnImport})
            b->setEnabled(false);
        // One button of each pair stays visible even without rows, and the menu copies this
        // through pmDataPopup.
        btnApprove->setVisible(true);
        btnCheck->setVisible(true);
        btnUnApprove->setVisible(false);
        btnUnCheck->setVisible(false);
    } else {
        const ClientDataSet& ds = *cdsData;
        // The marks form a chain of approval, check and posting that is undone from its end. With
        // A set and C and P clear, level 1 can undo the approval or check; once C is set, the
        // approval is locked until the check is undone, and once P is set, none of them can be
        // changed here.
        const bool A = FieldTrue(ds, "ApproveTag");
        const bool C = FieldTrue(ds, "CheckTag");
        const bool P = FieldTrue(ds, "DueTag");
        btnShow->setEnabled(true);
        // Needs a source document's entry number; a null reads as 0 and disables the button.
        btnRefDoc->setEnabled(FieldInt(ds, "BaseEntry") > 0);
        btnEdit->setEnabled(!P && !C && (L == 1 || L == 2));
        btnApprove->setVisible(!A);
        btnApprove->setEnabled(!P && !A && L == 1);
        btnUnApprove->setVisible(A);
        btnUnApprove->setEnabled(!P && !C && A && L == 1);
        btnCheck->setVisible(!C);
        btnCheck->setEnabled(!P && !C && A && L == 1);
        btnUnCheck->setVisible(C);
        btnUnCheck->setEnabled(C && !P && L == 1);
        btnCashier->setEnabled(A && !P && !Signed(ds) && (L == 1 || L == 2));
        btnImport->setEnabled(L == 1);
    }
    // Hides the button again whatever happened above; its enabled state is still needed by
    // UpdateExchangeState in the next step.
    btnImport->setVisible(false);
    // import and export
    UpdateExchangeState();
    // Has to come after the buttons are set, because the menu entries copy them.
    pmDataPopup();
    // journal commands
    UpdateJournalCommandStates();
    UpdateShellActions();
}

void TFinVoucherBForm::pmDataPopup()
{
    const int L = VoucherLevel;
    const bool rows = HasRows();
    // Asks isHidden and not isVisible: a button in a window that is not shown yet reports
    // isVisible as false, which would take its entry out of the menu.
    auto follow = [](QAction* entry, const TQXSpeedButton* button) {
        entry->setVisible(!button->isHidden());
        entry->setEnabled(button->isEnabled());
    };
    follow(menApprove, btnApprove);
    follow(menUnApprove, btnUnApprove);
    follow(menFH, btnCheck);
    follow(menHFH, btnUnCheck);
    menCashier->setEnabled(btnCashier->isEnabled());
    menModifyDoc->setEnabled(btnEdit->isEnabled());
    // These two describe the user's level and whether rows exist, not the vouchers. The commands
    // look at the vouchers themselves, as the deletion does when it picks the rows it may delete.
    const bool draft = rows && (L == 1 || L == 2);
    const bool full = rows && L == 1;
    for (QAction* a : {menCopyDoc, menDeleteDoc, menBCashier, menBUnCashier, menCashFlow, menRedoc})
        a->setEnabled(draft);
    // A new voucher needs no focused line, so this works in an empty list too.
    menNewDoc->setEnabled(L == 1 || L == 2);
    for (QAction* a : {menBApprove, menBUnApprove, menPFH, menFPFH, menDug, menUnDug})
        a->setEnabled(full);
    menArrange->setEnabled(L == 1);
    menUnSelect->setEnabled(rows && !SelectedDataRows().isEmpty());
    menSelect->setEnabled(true);
    // Option 7: no batch approval, signature or their undoing from the list.
    const bool batches = !FinOption(7);
    // Hidden rather than disabled; batch checking and posting stay visible.
    for (QAction* a : {menBApprove, menBUnApprove, menBCashier, menBUnCashier})
        a->setVisible(batches);
}

void TFinVoucherBForm::UpdateShellActions()
{
    if (Closing())
        return;
    // The base class sets its states first, so the calls below have the last word.
    TChildBrowseForm::UpdateShellActions();
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    const int L = VoucherLevel;
    const bool rows = HasRows();
    shell->SetActionState(QStringLiteral("sbKJDoc"), L != 0 && rows, true);
    shell->SetActionState(QStringLiteral("sbAccessories"), L >= 1 && L <= 3 && rows, true);
    // These four shell actions are switched off for this list whatever the rows or the user's
    // level are.
    for (const char* name : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy"})
        shell->SetActionState(QLatin1String(name), false, true);
}

void TFinVoucherBForm::menSelectClick()
{
    if (HasRows())
        cxgData->SelectAllRows();
    // Sets the entries again, so that "撤销选择" fits the new selection at once.
    pmDataPopup();
}

void TFinVoucherBForm::menUnSelectClick()
{
    cxgData->ClearSelection();
    pmDataPopup();
}

void TFinVoucherBForm::ApplyColumnLayout()
{
    TChildBrowseForm::ApplyColumnLayout();
    // The item captions of the restore do not apply: ItDesc is the
    // account's description here.
    if (GridColumn* column = cxgData->ColumnByFieldName(QStringLiteral("ItDesc")))
        column->SetCaption(QStringLiteral("科目描述"));
}

// ---- the voucher of a line -----------------------------------------------------

void TFinVoucherBForm::ShowVoucher()
{
    if (!HasRows())
        return;
    // A missing or null type reads as 0, and then no module can be chosen.
    const int objType = FieldInt(*cdsData, "ObjType");
    if (objType == 0)
        return;
    // Checks the right for the voucher's own type, which need not be the one behind VoucherLevel.
    // Levels 1 to 3 may look; otherwise the error is thrown and Guarded shows it for the button
    // and the double click.
    const int level = QXDllExport::CheckRight(objType);
    if (level < 1 || level > 3)
        throw platform::Error(QStringLiteral("没有访问记账凭证的权限！"));
    const QString code = QXDllExport::ObjTypeToModuleCode(objType);
    // journal commands: the list is read again when it is shown next.
    SkipNextShowReload = false;
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, Handle(), QStringLiteral("B"), QStringLiteral("DocEntry"),
                                Variant(FieldInt(*cdsData, "DocEntry")));
}
