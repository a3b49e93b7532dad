/*
 * Six browse lists (balances, settlement records and advance requests, for customers and for
 * suppliers) run on one form class. Static ListKind tables hold what differs, and the constructor
 * builds toolbar, grid and dataset from one of them. PrepareModule must follow, as it sets the
 * fixed condition and order and does the first read. The search box, filter buttons and row limit
 * change WhereText or TopCount and call Reload; AfterLoadData then hooks display texts onto the
 * fields. The kind's role decides what a double-click opens and whether a row can be withdrawn.
 */
#include "documents/finance/FinPartnerLists.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/CusBalanceLForm.h"
#include "framework/common/masterdata/SupBalanceLForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/sql/SqlLiteral.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// The number of field formatted with format (the system format when empty).
QString Formatted(const platform::Field& field, const QString& format)
{
    // A null gives empty text rather than a zero; the direction hook in AfterLoadData relies on
    // this to add no sign or parentheses.
    if (field.IsNull())
        return QString();
    const QString f = format.isEmpty() ? QXDllExport::SysValues.CurFormat : format;
    // The last fallback, when neither the row nor the system has a format: 1234.5 with CurDigit 2
    // becomes "1234.50".
    return f.isEmpty() ? QString::number(field.AsFloat(), 'f', QXDllExport::SysValues.CurDigit)
                       : platform::FieldFormat::FormatFloat(f, field.AsFloat());
}

QString RowFormat(const ClientDataSet& ds)
{
    // Read from the dataset's current row, since each document may have its own currency format. A
    // missing or null FormatStr gives an empty string, which Formatted replaces with the system
    // format.
    const platform::Field* f = ds.FindField(QStringLiteral("FormatStr"));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The advance requests' columns and search, the same on both sides but for
// the partner's code and name (the order's partner name).
std::vector<TFinPartnerListForm::Column> RequestColumns(bool supplier)
{
    // Only the name and code columns depend on the side. The fields that AfterLoadData hooks for
    // this role (ItStatus, AdvanRat and the three FC amounts) have the same names on both.
    return {{"ItStatus", u"状态", 60, true, false},
            {"DocDate", u"订单日期", 80, true, false},
            {"DocNum", u"订单编号", 90, true, false},
            {supplier ? "DocSuppName" : "DocCustName", supplier ? u"供应商名称" : u"客户名称", 160, true, false},
            {supplier ? "SuppCode" : "CustCode", supplier ? u"供应商号" : u"客户号", 80, false, false},
            {"DocTotalFC", u"总金额", 100, true, false},
            {"AdvanRat", u"预付率 %", 70, true, false},
            {"AdvanceFC", u"预付款", 100, true, false},
            {"PayAdvanceFC", u"已预付", 100, true, false},
            {"JrnlMemo", u"明细", 160, true, false},
            {"FormatStr", u"格式", 60, false, false},
            {"ObjType", u"类型", 50, false, false}};
}

std::vector<std::pair<const char*, const char*>> RequestSearch(bool supplier)
{
    // Each pair encloses the typed text, and SearchCondition joins them as they stand. The " OR "
    // belongs to the later prefixes, so the first pair must have none and the order cannot be
    // changed freely.
    return {{supplier ? "SuppCode = '" : "CustCode = '", "'"},
            {" OR DocNum = '", "'"},
            {supplier ? " OR DocSuppName Like '%" : " OR DocCustName Like '%", "%'"}};
}

} // namespace

// The kind is built on the first call and shared by later ones. Its values are given by position,
// so they must follow the order of ListKind's members; the same holds for the five kinds below.
const TFinPartnerListForm::ListKind& TFinPartnerListForm::CustomerBalances()
{
    // The fixed condition asks for at least one of four balances to differ from 0. A customer with
    // DlvBalance 500 and the others 0 meets it and the sbDlvBalance filter, but not the
    // sbSuppBalance one. The last button has a null filter, which makes the constructor give it an
    // action by name.
    static const ListKind kind{
        Role::Balances,
        false,
        u"查找 - ",
        "FinReceivableBForm",
        u"客户余额表",
        2381,
        "QX_DMCustomer",
        "CustomerID",
        u"客户余额",
        "(CustBalance <> 0 OR DlvBalance <> 0 OR ReturnBalance <> 0 OR InvoDlvBalance <> 0)",
        "LastSalDate DESC, CustCode",
        {{"sbAll", u"全部未清", u"", ""},
         {"sbDlvBalance", u"未清发货", u"", "(DlvBalance <> 0) or (ReturnBalance <> 0)"},
         {"sbSuppBalance", u"未清应收", u"", "(CustBalance <> 0) or (InvoDlvBalance <> 0)"},
         {"sbForDlvList", u"未清明细", u"", nullptr}},
        {{"CustCode", u"客户编号", 90, true, false},
         {"CustName", u"客户名称", 180, true, false},
         {"CustGroupID", u"组", 60, false, false},
         {"CustBalance", u"应收余额", 100, true, true, true},
         {"DlvBalance", u"发货余额", 100, true, true, true},
         {"CreditValue", u"信用额度", 100, true, true},
         {"LinkMan", u"联系人", 80, true, false},
         {"Telephone", u"电话", 100, true, false},
         {"Fax", u"传真", 100, false, false},
         {"LastSalDate", u"最近交易日", 90, true, false}},
        {{"CustCode = '", "'"}, {" OR CustName Like '%", "%'"}, {" OR Telephone Like '", "%'"}, {" OR LinkMan = '", "'"}},
        ",0;-,0",
        false};
    return kind;
}

const TFinPartnerListForm::ListKind& TFinPartnerListForm::SettlementRecords()
{
    // The rows are grouped by customer with the latest date first; TrnsID DESC settles the order
    // of rows booked on the same day. The Records role brings the signed amounts of AfterLoadData,
    // so the provider's Direction field matters here.
    static const ListKind kind{
        Role::Records,
        false,
        u"查找 - ",
        "FinRecBalanceBForm",
        u"应收帐结算记录",
        2382,
        "QX_FINListReceivable",
        "TrnsID",
        u"应收帐款结算",
        "",
        "CustCode, DocDate DESC, TrnsID DESC",
        {{"sbAll", u"历史记录", u"", ""},
         {"sbSuppBalance", u"未清记录", u"", "DocBalance > 0"},
         {"btnShow", u"联查单据", u"", nullptr}},
        {{"DocDate", u"登帐日期", 80, true, false},
         {"FixDate", u"到期日", 80, true, false},
         {"ObjCode", u"数据源", 60, true, false},
         {"RefNum", u"凭证号", 90, true, false},
         {"FreeTxt", u"明细", 140, true, false},
         {"DocTotal", u"C/D 本币", 100, true, true, true},
         {"DocTotalFC", u"C/D 凭证", 100, false, false, true},
         {"DocBalanceFC", u"凭证余额", 100, false, false},
         {"TrnsCustBalance", u"本币余额", 100, true, true},
         {"Direction", u"方向", 40, false, false},
         {"CustName", u"客户描述", 160, true, false},
         {"CustCode", u"客户", 80, false, false},
         {"DocBalance", u"凭证余额", 100, false, true},
         {"UrgeLevel", u"催款等级", 60, false, false},
         {"FormatStr", u"格式", 60, false, false},
         {"ObjType", u"类型", 50, false, false}},
        {{"CustCode = '", "'"}, {" OR RefNum = '", "'"}, {" OR CustName Like '%", "%'"}},
        ",0;-,0",
        false};
    return kind;
}

const TFinPartnerListForm::ListKind& TFinPartnerListForm::AdvanceNotices()
{
    // Customer side of the advance lists: columns and search pieces come from the shared builders
    // with supplier false. The Requests role also turns on the status texts and the handling of
    // sbCancel.
    static const ListKind kind{
        Role::Requests,
        false,
        u"查找 - ",
        "FinGathpreBForm",
        u"预收款通知",
        2304,
        "QX_FINListGathpre",
        "DocEntry",
        u"预收款通知",
        "",
        "DocDate DESC, CustCode",
        {{"sbAll", u"历史记录", u"", "ItStatus <> 'C' AND ItStatus <> 'A' AND PayAdvanceFC < AdvanceFC"},
         {"sbSuppBalance", u"未清记录", u"", "DocBalance > 0"},
         {"btnShow", u"联查单据", u"", nullptr},
         {"sbCancel", u"撤销", u"撤销预付款通知", nullptr}},
        RequestColumns(false),
        RequestSearch(false)};
    return kind;
}

const TFinPartnerListForm::ListKind& TFinPartnerListForm::SupplierBalances()
{
    // Supplier counterpart of CustomerBalances: the supplier flag set here makes the form use the
    // supplier groups, SupplierID and SuppName, and open the supplier's open items form.
    static const ListKind kind{
        Role::Balances,
        true,
        u"查找供应商(&B) - ",
        "FinPayableBForm",
        u"供应商余额表",
        2281,
        "QX_DMSupplier",
        "SupplierID",
        u"供应商未清余额",
        "(SuppBalance <> 0 OR DlvBalance <> 0 OR ReturnBalance <> 0 OR InvoDlvBalance <> 0)",
        "LastPurDate DESC, SuppCode",
        {{"sbAll", u"全部未清", u"", ""},
         {"sbSuppBalance", u"未清应付", u"", "(SuppBalance <> 0) or (InvoDlvBalance <> 0)"},
         {"sbDlvBalance", u"未清收货", u"", "(DlvBalance <> 0) or (ReturnBalance <> 0)"},
         {"sbForDlvList", u"未清明细", u"", nullptr}},
        {{"SuppCode", u"供应商编号", 90, true, false},
         {"SuppName", u"供应商名称", 180, true, false},
         {"SuppGroupID", u"组", 60, false, false},
         {"SuppBalance", u"应付余额", 100, true, true, true},
         {"DlvBalance", u"收货余额", 100, true, true, true},
         {"LinkMan", u"联系人", 80, true, false},
         {"Telephone", u"电话", 100, true, false},
         {"Fax", u"传真", 100, false, false},
         {"CreditLevel", u"信用等级", 70, true, false},
         {"LastPurDate", u"最近交易日", 90, true, false}},
        {{"SuppCode = '", "'"}, {" OR SuppName Like '%", "%'"}, {" OR Telephone Like '", "%'"}, {" OR LinkMan = '", "'"}},
        ",0;-0",
        true};
    return kind;
}

const TFinPartnerListForm::ListKind& TFinPartnerListForm::PayableRecords()
{
    // The only kind in this file that names a partner lookup: a typed search first asks
    // QX_FINListPayableSupplier for the matching SupplierID values and then narrows the main read
    // to them. The other kinds send their search condition unchanged.
    static const ListKind kind{
        Role::Records,
        true,
        u"查找供应商(&B) - ",
        "FinPayBalanceBForm",
        u"应付帐结算清单",
        2282,
        "QX_FINListPayable",
        "TrnsID",
        u"应付帐款结算",
        "",
        "SuppCode, TrnsID DESC",
        {{"sbSuppBalance", u"未清记录", u"", "DocBalance <> 0"},
         {"sbAll", u"历史记录", u"", ""},
         {"btnShow", u"查阅凭证", u"", nullptr}},
        {{"TrnsID", u"事务ID", 60, false, false},
         {"DocDate", u"登帐日期", 80, true, false},
         {"FixDate", u"到期日", 80, true, false},
         {"ObjCode", u"来源", 60, true, false},
         {"RefNum", u"凭证编号", 90, true, false},
         {"FreeTxt", u"明细", 140, true, false},
         {"DocTotal", u"凭证金额（本币）", 110, true, true, true},
         {"DocTotalFC", u"凭证金额", 100, false, false, true},
         {"DocBalanceFC", u"凭证余额", 100, false, false},
         {"TrnsSuppBalance", u"本币余额", 100, true, true},
         {"Direction", u"方向", 40, false, false},
         {"SuppName", u"供应商名称", 160, true, false},
         {"SuppCode", u"供应商号", 80, false, false},
         {"DocBalance", u"凭证余额(本币)", 100, false, true},
         {"UrgeLevel", u"催款等级", 60, false, false},
         {"FormatStr", u"格式", 60, false, false},
         {"ObjType", u"类型", 50, false, false}},
        {{"SuppCode = '", "'"}, {" OR RefNum = '", "'"}, {" OR SuppName Like '%", "%'"}},
        ",0;-0",
        true,
        "QX_FINListPayableSupplier",
        "SupplierID"};
    return kind;
}

const TFinPartnerListForm::ListKind& TFinPartnerListForm::AdvanceRequests()
{
    // The pending filter keeps requests that are neither closed nor cancelled and not fully paid:
    // an advance of 1000 with 400 paid and status "N" is listed, and it drops out once 1000 is
    // paid or the status becomes "A".
    static const ListKind kind{
        Role::Requests,
        true,
        u"查找(&B) - ",
        "FinPaypreBForm",
        u"预付款请求",
        2204,
        "QX_FINListPaypre",
        "DocEntry",
        u"预付款请求",
        "",
        "DocDate DESC, SuppCode",
        {{"sbSuppBalance", u"待付记录", u"", "ItStatus <> 'C' AND ItStatus <> 'A' AND PayAdvanceFC < AdvanceFC"},
         {"sbAll", u"全部记录", u"", ""},
         {"btnShow", u"查阅凭证", u"", nullptr},
         {"sbCancel", u"撤销", u"撤销预付款通知", nullptr}},
        RequestColumns(true),
        RequestSearch(true)};
    return kind;
}

TFinPartnerListForm::TFinPartnerListForm(const ListKind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf16(kind.caption));
    LayoutNo = QStringLiteral("1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    // Turns a navigation method of the base into a click handler. cdsData is created further down,
    // but the handler reads it only when clicked; on a closed dataset the click does nothing.
    const auto move = [this](void (TChildBrowseForm::*step)()) {
        return [this, step] {
            if (cdsData->Active())
                (this->*step)();
        };
    };
    ListFormBars::AddArrowButtons(toolbar, tools, move(&TChildBrowseForm::First), move(&TChildBrowseForm::Prior),
                                  move(&TChildBrowseForm::Next), move(&TChildBrowseForm::Last));
    for (const Button& b : kind.buttons) {
        std::function<void()> action;
        const QString name = QLatin1String(b.name);
        // The test is for a null pointer, not for empty text: "" is a real filter that removes the
        // condition, while nullptr marks a command button.
        if (b.filter) {
            const QString filter = QLatin1String(b.filter);
            action = [this, filter] { ApplyFilter(filter); };
        } else if (name == u"sbForDlvList") {
            action = [this] { ShowOpenItems(); };
        } else if (name == u"btnShow") {
            // Any command name other than sbForDlvList and btnShow falls to Withdraw below, so a
            // new command button needs its own branch here.
            action = [this] { OpenDocument(); };
        } else {
            action = [this] { Withdraw(); };
        }
        QToolButton* button = ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf16(b.text), name,
                                                             QString::fromUtf16(b.hint), action);
        // sbCancel starts disabled, as no row is loaded yet; UpdateWithdrawButton enables it
        // later. The other buttons are usable from the start.
        button->setEnabled(name != u"sbCancel");
    }
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* note = new QWidget(this);
    note->setObjectName(QStringLiteral("plNote"));
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QString::fromUtf16(kind.searchLabel), note));
    edValue = new QLineEdit(note);
    edValue->setObjectName(QStringLiteral("edValue"));
    line->addWidget(edValue, 1);
    edTop = ListFormBars::AddTopBox(note, line);
    layout->addWidget(note);
    // editingFinished also comes when the box merely loses the focus, so Search has to cope with
    // calls where nothing was typed.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { Search(edValue->text()); }); });
    connect(edTop, &QSpinBox::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { SetRowLimit(edTop->value()); }); });

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(kind.provider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    gdbData = grid->CreateView();
    gdbData->setObjectName(QStringLiteral("gdbData"));
    gdbData->SetDataSet(cdsData);
    gdbData->SetKeyFieldNames(QLatin1String(kind.keyField));
    // The grid only shows rows; the one change this form makes, a withdrawal, goes through the
    // dataset in Withdraw.
    gdbData->SetEditing(false);
    gdbData->SetRowSelect(true);
    for (const Column& c : kind.columns) {
        platform::ui::GridColumn* column = gdbData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("gdbData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        // Both are needed: a column marked for a sum gets its footer only when the kind also
        // supplies a sum format.
        if (c.sum && kind.sumFormat) {
            column->SetSummary(platform::ui::SummaryKind::Sum);
            column->SetSummaryFormat(QLatin1String(kind.sumFormat));
        }
    }
    gdbData->SetShowFooter(kind.footerShown);
    // Only the two balance kinds have a group column. The groups dataset is merely set up here;
    // PrepareModule opens it.
    if (kind.role == Role::Balances) {
        // The group column shows the group's name from the partner groups.
        const QLatin1String key(kind.supplier ? "SuppGroupID" : "CustGroupID");
        m_groups = CreateClientDataSet(QStringLiteral("cdsGroup"));
        m_groups->SetProviderName(kind.supplier ? QStringLiteral("QX_BMListSuppGroup") : QStringLiteral("QX_BMListCustGroup"));
        m_groups->SetRemoteServer(QXDllExport::ShellConnection);
        // The column is found by the object name given in the loop above, "gdbData" plus the field
        // name, so the two must stay alike. The row keeps the group's id while the cell shows its
        // name.
        if (platform::ui::GridColumn* column = gdbData->FindColumn(QStringLiteral("gdbData") + key)) {
            platform::ui::EditorProperties p;
            p.listDataSet = m_groups;
            p.keyFieldNames = key;
            p.listFieldNames = kind.supplier ? QStringLiteral("SuppGroupName") : QStringLiteral("CustGroupName");
            column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            column->SetProperties(p);
        }
    }
    // A balance row stands for a partner and has no single document, so it opens the open items;
    // rows of the other two roles open the document behind them.
    connect(gdbData, &QAbstractItemView::doubleClicked, this, [this] {
        ListFormBars::Run(this, [this] {
            if (m_kind.role == Role::Balances)
                ShowOpenItems();
            else
                OpenDocument();
        });
    });
    AttachGrid(grid);
    SetGridView(gdbData);
    SetMainDataSet(cdsData);
    // Only the request kinds have sbCancel, and its state depends on the selected row's status.
    // Moves during a load are ignored; AfterLoadData sets the button once at the end.
    if (kind.role == Role::Requests)
        cdsData->AfterScroll = [this](ClientDataSet&) {
            if (!Loading())
                UpdateWithdrawButton();
        };
}

TFinPartnerListForm::~TFinPartnerListForm()
{
    // The hook captures this form, so it is removed before the form's parts go; a scroll during
    // teardown would otherwise call into a half-destroyed object.
    cdsData->AfterScroll = nullptr;
}

QToolButton* TFinPartnerListForm::ButtonNamed(const char* name) const
{
    // Finds a toolbar button by object name and gives null when the kind has none, which is why
    // both callers test the result.
    return findChild<QToolButton*>(QLatin1String(name));
}

// Order matters: the fixed condition, sort order, row limit and empty WhereText must all be in
// place before Reload at the end, which does the first read.
void TFinPartnerListForm::PrepareModule(bool& canShow)
{
    SetObjType(m_kind.objType);
    FixedWhereText = QLatin1String(m_kind.fixedWhere);
    FixedOrderText = QLatin1String(m_kind.order);
    SetFormKind(3);
    SetTitle(QString::fromUtf16(m_kind.title));
    SetSubTitle(QStringLiteral("清单"));
    TopCount = QXFrame::CFindTopCount;
    // Setting the value does not emit editingFinished, so the box shows the default limit without
    // starting a read of its own.
    edTop->setValue(TopCount);
    WhereText.clear();
    // The groups are read once, before the rows, so the lookup column has its names when the grid
    // fills.
    if (m_groups && !m_groups->Active())
        m_groups->Open();
    canShow = true;
    Reload();
}

void TFinPartnerListForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
}

void TFinPartnerListForm::Reload()
{
    BeginGridUpdate();
    // The destructor ends the grid update on every way out, so a read that throws does not leave
    // the grid frozen.
    struct End {
        TFinPartnerListForm* form;
        ~End() { form->EndGridUpdate(); }
    } end{this};
    LoadData(true);
}

// Runs after each read and sets the fields' display hooks; they change the shown text only, not
// the stored values. The general money format comes first, because the role's own hooks further
// down replace it on fields such as DocTotal.
void TFinPartnerListForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (!cdsData->Active())
        return;
    for (const Column& c : m_kind.columns)
        if (c.money)
            if (platform::Field* f = cdsData->FindField(QLatin1String(c.field)))
                f->OnGetText = [](platform::Field& field, QString& text, bool) { text = Formatted(field, QString()); };
    if (m_kind.role == Role::Records) {
        // The amount with its direction: "- " before it for "-", in
        // parentheses for a single space, alone for any other direction.
        const auto directed = [this](bool local) {
            // local chooses the format: the system's for DocTotal, the row's own for DocTotalFC.
            // The direction is handled the same way for both, and a missing or null Direction
            // shows the amount alone.
            return [this, local](platform::Field& field, QString& text, bool) {
                text = Formatted(field, local ? QString() : RowFormat(*cdsData));
                if (text.isEmpty())
                    return;
                const platform::Field* d = cdsData->FindField(QStringLiteral("Direction"));
                const QString direction = d && !d->IsNull() ? d->AsString() : QString();
                // The payables' items carry Direction as a number: -1
                // lowers the balance, 0 does not move it.
                if (direction == u"-" || direction == u"-1")
                    text = QStringLiteral("- ") + text;
                else if (direction == u" " || direction == u"0")
                    text = u'(' + text + u')';
            };
        };
        if (platform::Field* f = cdsData->FindField(QStringLiteral("DocTotal")))
            f->OnGetText = directed(true);
        if (platform::Field* f = cdsData->FindField(QStringLiteral("DocTotalFC")))
            f->OnGetText = directed(false);
        if (platform::Field* f = cdsData->FindField(QStringLiteral("DocBalanceFC")))
            f->OnGetText = [this](platform::Field& field, QString& text, bool) { text = Formatted(field, RowFormat(*cdsData)); };
    }
    if (m_kind.role == Role::Requests) {
        if (platform::Field* f = cdsData->FindField(QStringLiteral("ItStatus")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                // Reads the stored code, so "N" shows as 未付款 and an unknown code shows as itself.
                // UpdateWithdrawButton and Withdraw go on working with the codes.
                const QString v = field.AsString();
                text = v == u"N"   ? QStringLiteral("未付款")
                       : v == u"Y" ? QStringLiteral("已付款")
                       : v == u"C" ? QStringLiteral("关闭")
                       : v == u"A" ? QStringLiteral("取消")
                                   : v;
            };
        for (const char* name : {"DocTotalFC", "AdvanceFC", "PayAdvanceFC"})
            if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
                f->OnGetText = [this](platform::Field& field, QString& text, bool) {
                    text = Formatted(field, RowFormat(*cdsData));
                };
        if (platform::Field* f = cdsData->FindField(QStringLiteral("AdvanRat")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                // Null gives empty text; without a system percent format the rate has two
                // decimals, so 30 shows as "30.00".
                text = field.IsNull() ? QString()
                                      : QXDllExport::SysDecimal.PercentFormat.isEmpty()
                                            ? QString::number(field.AsFloat(), 'f', 2)
                                            : platform::FieldFormat::FormatFloat(QXDllExport::SysDecimal.PercentFormat,
                                                                                  field.AsFloat());
            };
        // Needed here because the scroll hook does nothing while a load is running.
        UpdateWithdrawButton();
    }
}

void TFinPartnerListForm::SetRowLimit(int limit)
{
    // A negative limit becomes 0. TopCount is the value the read uses, so the box is corrected to
    // match it before reloading.
    TopCount = limit < 0 ? 0 : limit;
    if (edTop->value() != TopCount)
        edTop->setValue(TopCount);
    Reload();
}

// WhereText is shared with the filter buttons: a search replaces a button's filter and a button
// replaces the search, so the two are not combined.
void TFinPartnerListForm::Search(const QString& text)
{
    if (text.isEmpty()) {
        // With no condition set there is nothing to take away, so leaving the empty box does not
        // read the list again.
        if (WhereText.isEmpty())
            return;
        WhereText.clear();
        Reload();
        return;
    }
    QString filter = SearchCondition(m_kind, text);
    if (m_kind.partnerLookup) {
        // A separate dataset on the same server connection, so the lookup does not disturb the
        // rows shown; it goes away with this block.
        ClientDataSet lookup;
        lookup.SetRemoteServer(cdsData->RemoteServer());
        lookup.SetProviderName(QLatin1String(m_kind.partnerLookup));
        filter = NarrowedToPartners(m_kind, lookup, filter);
    }
    WhereText = filter;
    Reload();
}

QString TFinPartnerListForm::SearchCondition(const ListKind& kind, const QString& text)
{
    // Doubling the quotes keeps the typed text inside its literal: O'Neil goes in as O''Neil. The
    // wildcards of Like are not treated.
    const QString t = platform::sql::DoubledQuotes(text);
    QString filter;
    // For the customer balances, "A1" gives CustCode = 'A1' OR CustName Like '%A1%' OR Telephone
    // Like 'A1%' OR LinkMan = 'A1'.
    for (const auto& [prefix, suffix] : kind.search)
        filter += QLatin1String(prefix) + t + QLatin1String(suffix);
    return filter;
}

// Adds a list of partner ids to a search condition, found by running the same condition on the
// lookup provider. Whenever the list would be incomplete or too long, the condition comes back
// unchanged, so narrowing is an extra and not something the search depends on.
QString TFinPartnerListForm::NarrowedToPartners(const ListKind& kind, ClientDataSet& lookup, const QString& filter)
{
    if (!kind.partnerLookup || !kind.partnerKey || filter.isEmpty())
        return filter;
    const QString key = QLatin1String(kind.partnerKey);
    // One row more than LookupRows is requested, so a count above LookupRows shows that the lookup
    // was cut off. Its ids would then miss partners, and rows would vanish from the result.
    lookup.SetCommandText(QStringLiteral("TOP %1 WHERE (%2)").arg(LookupRows + 1).arg(filter));
    lookup.Open();
    if (lookup.RecordCount() > LookupRows)
        return filter;
    // The column is resolved once, and the values are then read by row number without moving the
    // lookup's cursor.
    const int column = lookup.FieldByName(key).Index();
    QList<qint64> ids;
    for (int r = 0; r < lookup.RecordCount(); ++r) {
        const Variant v = lookup.ValueAt(r, column);
        if (!v.IsNull())
            ids << v.ToInt64();
    }
    lookup.Close();
    // Sorting comes first because std::unique drops only neighbouring equals: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Counted after duplicates are gone, so the limit applies to distinct partners and not to
    // lookup rows.
    if (ids.size() > LookupPartners)
        return filter;
    // No partner matched: no row can, so the read names none.
    if (ids.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList listed;
    listed.reserve(ids.size());
    for (qint64 id : ids)
        listed << QString::number(id);
    // The old condition is a chain of ORs and needs its parentheses, or AND would bind to the
    // first part alone. Ids 3 and 7 give SupplierID IN (3, 7) AND (SuppCode = 'A1' OR ...).
    return key + QStringLiteral(" IN (") + listed.join(QStringLiteral(", ")) + QStringLiteral(") AND (") + filter + u')';
}

void TFinPartnerListForm::ApplyFilter(const QString& filter)
{
    // The filter replaces WhereText as a whole, and an empty one removes the condition. The text
    // in the search box is not touched.
    WhereText = filter;
    Reload();
}

void TFinPartnerListForm::OpenDocument()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // ObjType of the current row decides which module opens; a row without a type, or with one
    // that has no module code, opens nothing.
    const platform::Field* type = cdsData->FindField(QStringLiteral("ObjType"));
    if (!type || type->IsNull())
        return;
    const QString code = QXDllExport::ObjTypeToModuleCode(type->AsInteger());
    if (code.isEmpty())
        return;
    // BaseEntry is preferred where the list has that field, DocEntry otherwise; either value
    // reaches the module under the name DocEntry.
    const platform::Field* entry = cdsData->FindField(QStringLiteral("BaseEntry"));
    if (!entry)
        entry = cdsData->FindField(QStringLiteral("DocEntry"));
    AutoRefresh = false;
    QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), entry->Value());
}

void TFinPartnerListForm::ShowOpenItems()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // Created once as a child of this form and reused, so the partner and its name must be set
    // anew on every call.
    if (!m_openItems) {
        if (m_kind.supplier)
            m_openItems = TQXCustomForm::Create<TSupBalanceLForm>(this);
        else
            m_openItems = TQXCustomForm::Create<TCusBalanceLForm>(this);
    }
    const char* id = m_kind.supplier ? "SupplierID" : "CustomerID";
    const char* name = m_kind.supplier ? "SuppName" : "CustName";
    m_openItems->SetPartner(cdsData->FieldByName(QLatin1String(id)).AsInteger());
    m_openItems->lbName->setText(cdsData->FieldByName(QLatin1String(name)).AsString());
    // RunDialog, when set, takes the place of the modal exec, so the caller decides how the form
    // is run.
    if (RunDialog)
        RunDialog(*m_openItems);
    else
        m_openItems->exec();
}

void TFinPartnerListForm::UpdateWithdrawButton()
{
    QToolButton* button = ButtonNamed("sbCancel");
    if (!button)
        return;
    // Withdrawing writes: a read-only level (3) may not, as the server
    // refuses its change.
    bool on = (AccessLevel() == 1 || AccessLevel() == 2) && cdsData->Active() && !cdsData->IsEmpty();
    if (on) {
        const QString status = cdsData->FieldByName(QStringLiteral("ItStatus")).AsString();
        // Cancelled ("A") and closed ("C") requests cannot be withdrawn; any other status, paid
        // ("Y") included, leaves the button on.
        on = status != u"A" && status != u"C";
    }
    button->setEnabled(on);
}

void TFinPartnerListForm::Withdraw()
{
    // The state is worked out again from the current row before it is trusted, so a stale button
    // cannot let a withdrawal through.
    UpdateWithdrawButton();
    const QToolButton* button = ButtonNamed("sbCancel");
    if (!button || !button->isEnabled())
        return;
    const QString question = QStringLiteral("确定撤销选择的预付款通知？");
    // Ask, when set, answers in place of the dialog; any answer other than 1 stops before anything
    // is changed.
    if ((Ask ? Ask(question) : QXUtils::AskQuestion(question)) != 1)
        return;
    QXDllExport::BeginWait();
    try {
        // The status is first changed in the local dataset and posted there; the server sees it
        // only when ApplyUpdatesChecked runs inside the transaction.
        cdsData->Edit();
        cdsData->FieldByName(QStringLiteral("ItStatus")).SetAsString(QStringLiteral("A"));
        cdsData->Post();
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        cdsData->MergeChangeLog();
        transaction.Commit();
        QXDllExport::EndWait();
    } catch (const platform::Error& e) {
        // A failure before Post leaves the row in edit state, which needs Cancel; one after Post
        // leaves a pending change, which CancelUpdates drops. After both, the list no longer shows
        // the refused "A".
        if (cdsData->State() == platform::dsEdit)
            cdsData->Cancel();
        cdsData->CancelUpdates();
        // The wait state ends before the warning opens. The exact error text is shown only in
        // design mode; other users get a general message about the data being in use or changed.
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule ? e.Message()
                                                                      : QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    }
    // Reached after success and after a handled failure: the first turns the button off for the
    // row now marked "A", the second sets it by the restored status.
    UpdateWithdrawButton();
}
