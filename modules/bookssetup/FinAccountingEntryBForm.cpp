/*
 * Shows the chart of accounts as an indented list with one tab per account type, a read-only panel
 * for the focused account, and the commands to add, change, delete and export accounts. The list
 * is read whole into cdsData, and a tab merely changes the local filter on it. A reload, tab
 * change or delete raises m_reloading, which silences the scroll handler, the row colours and
 * UpdateState until the rows are stable; UpdateState then runs once to bring buttons, panel and
 * empty bar in line. Adding, changing and deleting need m_level 1, which PrepareModule reads, so
 * it has to run before the commands are of use.
 */
#include "modules/bookssetup/FinAccountingEntryBForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/finance/AccountSave.h"
#include "documents/finance/CategoryRows.h"
#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "documents/finance/FinAccountingEntryMForm.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

constexpr int ChartType = 2001;
// Tab 0 is "全部" and tab k stands for AcctType k, so valid tab indexes run from 0 to 8.
constexpr int TypeTabs = 8;
// The full-width space is as wide as one Chinese character, so each indent step lines up with the
// text below it.
const QString Ideographic = QStringLiteral("\u3000");

// A field missing from the dataset and a NULL both give an empty string, so callers need no check
// of their own but cannot tell the two apart.
QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool Flag(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && f->AsBoolean();
}

// The record panel's fields: caption, field, kind (t text, b flag, d
// direction, c currency, y type).
struct PanelField {
    const char* caption;
    // Also becomes the label's object name after the prefix "db"; ShowRecord cuts the prefix off
    // again to find the dataset field, so the name must be the exact field name.
    const char* field;
    // Kept on the label as its "kind" property and switched on in ShowRecord. Kinds d, c and y
    // read fixed fields there, whatever field name stands in the table; a letter without a case is
    // shown as plain text.
    char kind;
};
const PanelField SummaryFields[] = {{"科目代码", "AcctCode", 't'},  {"科目名称", "AcctName", 't'},
                                    {"助记码", "HelpCode", 't'},    {"核算货币", "CurrName", 'c'},
                                    {"封存", "Frozen", 'b'},        {"余额方向", "DC", 'd'},
                                    {"科目类型", "AcctType", 'y'},  {"级次", "Levels", 't'},
                                    {"辅助核算", "ACItemDesc", 't'}, {"末级科目", "IsNode", 'b'},
                                    {"往来业务核算", "ComeAndGoCheck", 'b'}};
const PanelField PropertyFields[] = {{"现金科目", "IsCash", 'b'},     {"银行科目", "IsBank", 'b'},
                                     {"期末调汇", "AdjustRate", 'b'}, {"现金等价物", "IsEquivalent", 'b'},
                                     {"数量核算", "QtyEnter", 'b'},   {"计量单位", "UMCode", 't'}};

} // namespace

TFinAccountingEntryBForm::TFinAccountingEntryBForm()
{
    setObjectName(QStringLiteral("FinAccountingEntryBForm"));
    setWindowTitle(QStringLiteral("科目主文件"));
    LayoutNo = QStringLiteral("1");
    SaveLayouts = false;
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    // The name column is what Button() searches for, so UpdateState and the other callers depend
    // on these spellings.
    const struct {
        const char* text;
        const char* name;
        const char* hint;
        std::function<void()> action;
    } commands[] = {{"删除科目", "btnDelete", "删除会计科目", [this] { DeleteAccount(); }},
                    {"添加同级科目", "btnNew", "添加选择会计科目的同级科目", [this] { AddAccount(false); }},
                    {"添加下级科目", "btnAppend", "添加选择科目的下级科目", [this] { AddAccount(true); }},
                    {"修改", "btnEdit", "修改会计科目", [this] { EditAccount(); }},
                    {"导出", "btnOutport", "导出会计科目到外部文件中", [this] { ExportAccounts(); }},
                    {"辅助核算项管理", "btnDefCashFlow", "实现自定义辅助核算项的定义与维护",
                     [this] { ManageCheckItems(); }}};
    for (const auto& c : commands)
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name),
                                       QString::fromUtf8(c.hint), c.action);
    tools->addStretch(1);
    layout->addWidget(toolbar);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("lb1"));
    m_tabs->setExpanding(false);
    m_tabs->addTab(QStringLiteral("全部"));
    // All type tabs are made at once, hidden and without text, so a tab's index stays equal to its
    // type number; PrepareModule names and shows those that have a type row.
    for (int k = 1; k <= TypeTabs; ++k) {
        m_tabs->addTab(QString());
        m_tabs->setTabVisible(k, false);
    }
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        // SelectTab stores m_tab before it moves the tab bar, so the signal raised by its own
        // setCurrentIndex finds both equal and stops here instead of selecting twice.
        if (tab != m_tab)
            ListFormBars::Run(this, [this, tab] { SelectTab(tab); });
    });
    layout->addWidget(m_tabs);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    // The read-only record panel of the focused account.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("plRecord"));
    panel->setFixedWidth(220);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    const auto group = [this, panel](const char* name, const char* title, const auto& fields) {
        auto* box = new QGroupBox(QString::fromUtf8(title), panel);
        box->setObjectName(QLatin1String(name));
        auto* form = new QFormLayout(box);
        form->setContentsMargins(6, 4, 6, 4);
        for (const PanelField& f : fields) {
            auto* value = new QLabel(box);
            // The "db" prefix tells value labels from the caption labels that the form layout
            // creates; ShowRecord skips every label without it.
            value->setObjectName(QStringLiteral("db") + QLatin1String(f.field));
            value->setProperty("kind", QChar::fromLatin1(f.kind));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(QString::fromUtf8(f.caption), value);
        }
        return box;
    };
    // Both boxes have the panel as parent, which lets ShowRecord reach the labels of the two
    // groups through m_record's parent.
    m_record = group("gbSummary", "科目概要", SummaryFields);
    m_properties = group("gbProperties", "科目属性", PropertyFields);
    panelLayout->addWidget(m_record);
    panelLayout->addWidget(m_properties);
    m_levelCode = new QLabel(panel);
    m_levelCode->setObjectName(QStringLiteral("lbLevelCode"));
    // The raw LevelCode is filled at each ShowRecord but can be seen only when DesignModule is
    // set.
    m_levelCode->setVisible(QXDllExport::SysValues.DesignModule);
    panelLayout->addWidget(m_levelCode);
    panelLayout->addStretch(1);
    body->addWidget(panel);

    auto* gridColumn = new QVBoxLayout;
    gridColumn->setContentsMargins(0, 0, 0, 0);
    auto* grid = ListFormBars::AddSplitGrid(this, gridColumn, QStringLiteral("grdData"));
    body->addLayout(gridColumn, 1);
    layout->addLayout(body, 1);

    // A child of the grid outside any layout, so it can float over the rows; UpdateEmptyBar has to
    // place it by hand.
    m_emptyBar = new QLabel(QStringLiteral("未设置会计科目"), grid);
    m_emptyBar->setObjectName(QStringLiteral("plNoData"));
    m_emptyBar->setAlignment(Qt::AlignCenter);
    m_emptyBar->setStyleSheet(QStringLiteral("background: #fff8dc; border: 1px solid #c0c0c0; padding: 8px;"));
    m_emptyBar->hide();

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMAccounting"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsAcctType = CreateClientDataSet(QStringLiteral("cdsAcctType"));
    cdsAcctType->SetProviderName(QStringLiteral("QX_DMAccttype"));
    cdsAcctType->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType"));
    cdsAcctType->SetRemoteServer(QXDllExport::ShellConnection);

    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdDataDBTableView1"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QStringLiteral("AcctID"));
    view->SetEditing(false);
    view->SetRowSelect(true);
    view->SetColumnMoving(false);
    const platform::ui::ColumnSpec columns[] = {{"Levels", "级次", 40, true},           {"AcctCode", "科目代码", 100, true},
                   {"AcctName", "科目名称", 220, true},    {"DC", "余额方向", 60, true},
                   {"CurrName", "核算货币", 80, true},     {"ACItemDesc", "辅助核算项目", 200, true},
                   {"QtyEnter", "数量核算", 60, true},     {"FullName", "科目全称", 200, false},
                   {"AcctCodeAndName", "科目", 200, false}};
    platform::ui::AddColumns(*view, QStringLiteral("grdData"), columns);
    // Accounts with children in navy, lighter the deeper; leaf control
    // accounts in green; the focused row keeps the selection's colours.
    auto* parentStyle = new platform::ui::GridStyle(this);
    auto* controlStyle = new platform::ui::GridStyle(this);
    controlStyle->SetTextColor(QColor(0, 128, 0));
    view->OnGetContentStyle = [this, parentStyle, controlStyle](int row, const platform::ui::GridColumn*) {
        platform::ui::GridStyle* none = nullptr;
        // Rows count from 0 and RecNo from 1, so with RecNo 5 the focused row is row 4. While
        // m_reloading is set the row numbers may not match the data, so no field is read.
        if (m_reloading || !cdsData->Active() || (row == cdsData->RecNo() - 1 && GridView() && GridView()->hasFocus()))
            return none;
        // Reads by row number and leaves the current record alone; moving the record during
        // painting would fire AfterScroll.
        const auto value = [this, row](const char* field) {
            return cdsData->ValueAt(row, cdsData->FieldByName(QLatin1String(field)).Index());
        };
        if (!value("IsNode").ToBool()) {
            // One style object serves all parent rows and is recoloured at each call, so its
            // colour is right only until the next parent row is asked for.
            parentStyle->SetTextColor(finance::ParentNodeColour(value("Levels").ToInt()));
            return parentStyle;
        }
        return value("IsControl").ToBool() ? controlStyle : none;
    };
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click obeys the same rule as the button. The button may lag behind the focused
        // row by the timer's delay, which is why EditAccount refreshes the state again itself.
        if (Button("btnEdit")->isEnabled())
            ListFormBars::Run(this, [this] { EditAccount(); });
    });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        UpdateState();
    });
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (m_reloading)
            return;
        ShowRecord();
        // A running timer is not restarted, so during a long scroll the buttons catch up about
        // every 200 ms, while the panel follows each record at once.
        if (!Timer->isActive())
            Timer->start();
    };
}

TFinAccountingEntryBForm::~TFinAccountingEntryBForm()
{
    // A scroll raised during teardown would run ShowRecord on labels that are being destroyed; the
    // flag and the cleared handler both prevent that.
    m_reloading = true;
    cdsData->AfterScroll = nullptr;
}

QToolButton* TFinAccountingEntryBForm::Button(const char* name) const
{
    // Gives null for an unknown name, and the callers use the result without a check, so a button
    // renamed in the constructor's table must be renamed at each call too.
    return findChild<QToolButton*>(QLatin1String(name));
}

QWidget* TFinAccountingEntryBForm::Arrow(const char* name) const
{
    // The names must match the arrow widgets' object names letter for letter, "sbFrist" included,
    // since UpdateState uses the result directly.
    return findChild<QWidget*>(QLatin1String(name));
}

void TFinAccountingEntryBForm::PrepareModule(bool& canShow)
{
    SetObjType(ChartType);
    m_level = AccessLevel();
    // Closed and opened again so that each preparation reads the current account types.
    cdsAcctType->Close();
    cdsAcctType->Open();
    // Starts at 1 because tab 0 is "全部". The nth type row names tab n, while ApplyFilter selects
    // AcctType n, so the types have to be numbered from 1 without gaps. Rows beyond the eighth get
    // no tab.
    int tab = 1;
    for (cdsAcctType->First(); !cdsAcctType->Eof() && tab <= TypeTabs; cdsAcctType->Next(), ++tab) {
        m_tabs->setTabText(tab, Text(*cdsAcctType, "AcctTypeDesc"));
        m_tabs->setTabVisible(tab, true);
    }
    Button("btnNew")->setEnabled(m_level == 1);
    SetTitle(QStringLiteral("会计科目"));
    SetSubTitle(QStringLiteral("管理"));
    // The tree keeps its own order; the list is read whole.
    TopCount = 0;
    WhereText.clear();
    FixedWhereText.clear();
    OrderText.clear();
    FixedOrderText.clear();
    // ShowModule loads the list itself through RefreshAccounts, which sets its own command text,
    // order and filter.
    AutoRefresh = false;
    TChildBrowseForm::PrepareModule(canShow);
}

void TFinAccountingEntryBForm::ShowModule(bool& canShow)
{
    // When the module is shown again the focus returns to the same account; at the first showing
    // the dataset is still closed, no key is taken, and the list starts at its first row.
    RefreshAccounts(true);
    TChildBrowseForm::ShowModule(canShow);
}

// Sets how stored values read in the grid. The handlers hang on the field objects, so both reload
// methods call this again after Open. Fields missing from the dataset are passed over.
void TFinAccountingEntryBForm::AttachDisplayTexts()
{
    // The tree's indent: Levels - 1 ideographic spaces before the names.
    for (const char* name : {"AcctName", "FullName", "AcctCodeAndName"})
        if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this](platform::Field& field, QString& text, bool) {
                const platform::Field* levels = cdsData->FindField(QStringLiteral("Levels"));
                const int depth = levels && !levels->IsNull() ? levels->AsInteger() : 1;
                // Levels 3 puts two spaces before the name, Levels 1 or a NULL level none. Only
                // the display text changes: AsString still gives the stored name, which the panel
                // and the delete question use.
                text = Ideographic.repeated(std::max(0, depth - 1)) + field.AsString();
            };
    if (platform::Field* f = cdsData->FindField(QStringLiteral("ACItemDesc")))
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            // The stored phrase for "no check items" is blanked so that accounts that do have
            // items stand out in the column.
            text = field.AsString() == u"无辅助核算项" ? QString() : field.AsString();
        };
    if (platform::Field* f = cdsData->FindField(QStringLiteral("CurrName")))
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = field.IsNull() || field.AsString().isEmpty() ? QStringLiteral("多货币") : field.AsString();
        };
    if (platform::Field* f = cdsData->FindField(QStringLiteral("DC")))
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            const QString v = field.AsString();
            // A direction other than D or C is shown as stored.
            text = v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v;
        };
    if (platform::Field* f = cdsData->FindField(QStringLiteral("QtyEnter")))
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = !field.IsNull() && field.AsBoolean() ? QStringLiteral("是") : QString();
        };
}

void TFinAccountingEntryBForm::RefreshAccounts(bool keepPosition)
{
    QXDllExport::WaitScope wait;
    // Raised before the dataset closes, because closing, opening and locating all move the record
    // and would otherwise refresh the panel from half-loaded data.
    m_reloading = true;
    // The key is the AcctID and not the record number, since rows added or removed on the server
    // shift the numbers. It must be read before Close.
    Variant key;
    if (keepPosition && cdsData->Active() && !cdsData->IsEmpty())
        key = cdsData->FieldByName(QStringLiteral("AcctID")).Value();
    cdsData->DisableControls();
    try {
        cdsData->Close();
        cdsData->SetIndexFieldNames(QString());
        cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType,LevelCode"));
        cdsData->Open();
        // The list itself is flat; ordering by type and LevelCode is what makes it read as a tree.
        cdsData->SetIndexFieldNames(QStringLiteral("AcctType;LevelCode"));
        AttachDisplayTexts();
        ApplyFilter();
        // Gives a defined position for when Locate fails, for example because the account was
        // deleted meanwhile or the current tab filters it out.
        cdsData->First();
        if (!key.IsNull())
            cdsData->Locate(QStringLiteral("AcctID"), key);
    } catch (...) {
        // DisableControls and the flag must be undone on failure too; otherwise the grid would
        // stay frozen and UpdateState would return at once from then on.
        cdsData->EnableControls();
        m_reloading = false;
        throw;
    }
    cdsData->EnableControls();
    m_reloading = false;
    // Has to follow the reset of m_reloading, as UpdateState does nothing while it is set.
    UpdateState();
}

void TFinAccountingEntryBForm::ApplyFilter()
{
    // Tab 3 gives the filter AcctType = '3'; tab 0 gives an empty filter and switches filtering
    // off.
    cdsData->SetFilter(m_tab > 0 ? QStringLiteral("AcctType = '") + QString::number(m_tab) + u'\'' : QString());
    cdsData->SetFiltered(m_tab > 0);
}

// Works for a click on the tab bar and for a call from code. The focused account stays focused if
// the new tab contains it; otherwise the first row is taken.
void TFinAccountingEntryBForm::SelectTab(int tab)
{
    if (tab == m_tab || tab < 0 || tab > TypeTabs)
        return;
    m_tab = tab;
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab);
    // Before the first load the choice is just remembered in m_tab; RefreshAccounts applies it
    // when the list opens.
    if (!cdsData->Active())
        return;
    m_reloading = true;
    const Variant key = cdsData->IsEmpty() ? Variant() : cdsData->FieldByName(QStringLiteral("AcctID")).Value();
    cdsData->DisableControls();
    ApplyFilter();
    cdsData->First();
    if (!key.IsNull())
        cdsData->Locate(QStringLiteral("AcctID"), key);
    cdsData->EnableControls();
    m_reloading = false;
    UpdateState();
}

void TFinAccountingEntryBForm::UpdateState()
{
    if (m_reloading)
        return;
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const int count = rows ? cdsData->RecordCount() : 0;
    const int at = rows ? cdsData->RecNo() : 0;
    // On record 1 of 5 First is off and Last is on; with a single record all four arrows are off.
    // Prior and Next depend on the count alone.
    Arrow("sbFrist")->setEnabled(count >= 2 && at != 1);
    Arrow("sbPrior")->setEnabled(count >= 2);
    Arrow("sbNext")->setEnabled(count >= 2);
    Arrow("sbLast")->setEnabled(count >= 2 && at != count);
    // These three act on the focused account and so need a row. btnNew below does not: on an empty
    // list AddAccount falls back to the tab's type.
    for (const char* name : {"btnEdit", "btnDelete", "btnAppend"})
        Button(name)->setEnabled(rows && m_level == 1);
    Button("btnNew")->setEnabled(m_level == 1);
    Button("btnOutport")->setEnabled(rows);
    // Any level from 1 up may open the check items; ManageCheckItems makes them read-only unless
    // the level is exactly 1.
    Button("btnDefCashFlow")->setEnabled(m_level >= 1);
    m_properties->setVisible(rows);
    ShowRecord();
    UpdateEmptyBar();
}

void TFinAccountingEntryBForm::ShowRecord()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // The table built in the constructor drives this loop, so a new panel field needs just an
    // entry there, unless it needs a new kind.
    for (QLabel* value : m_record->parentWidget()->findChildren<QLabel*>()) {
        const QString name = value->objectName();
        if (!name.startsWith(u"db"))
            continue;
        const QByteArray field = name.mid(2).toLatin1();
        const char kind = value->property("kind").toChar().toLatin1();
        QString text;
        if (rows) {
            switch (kind) {
            case 'b':
                text = Flag(*cdsData, field.constData()) ? QStringLiteral("是") : QStringLiteral("否");
                break;
            case 'd':
                text = Text(*cdsData, "DC") == u"C" ? QStringLiteral("贷") : QStringLiteral("借");
                break;
            case 'c':
                // An account counts as multi-currency by its code ALLCUR or by having no currency
                // name, so either is enough.
                text = Text(*cdsData, "CurrCode") == u"ALLCUR" || Text(*cdsData, "CurrName").isEmpty()
                           ? QStringLiteral("多货币")
                           : Text(*cdsData, "CurrName");
                break;
            case 'y':
                text = Text(*cdsData, "AcctType");
                // Moves the record of cdsAcctType, which does no harm because PrepareModule begins
                // its own loop with First. When the type is not found, its number stays as the
                // text.
                if (cdsAcctType->Active() && cdsAcctType->Locate(QStringLiteral("AcctType"), Variant(text.toInt())))
                    text = Text(*cdsAcctType, "AcctTypeDesc");
                break;
            default:
                text = Text(*cdsData, field.constData());
            }
        }
        // Without rows the text is empty, which clears the values of the account shown before.
        value->setText(text);
    }
    m_levelCode->setText(rows ? Text(*cdsData, "LevelCode") : QString());
}

void TFinAccountingEntryBForm::UpdateEmptyBar()
{
    const bool empty = !cdsData->Active() || cdsData->IsEmpty();
    // A reload closes the dataset for a moment; the m_reloading test keeps the bar from showing up
    // then.
    m_emptyBar->setVisible(empty && !m_reloading);
    if (QWidget* host = m_emptyBar->parentWidget()) {
        // Two thirds of the grid's width, centred, a third of the way down: a host of 900 by 600
        // gives a bar 600 wide at x 150, y 200.
        const int width = host->width() / 3 * 2;
        m_emptyBar->setGeometry((host->width() - width) / 2, host->height() / 3, width, 40);
        m_emptyBar->raise();
    }
}

void TFinAccountingEntryBForm::resizeEvent(QResizeEvent* event)
{
    TChildBrowseForm::resizeEvent(event);
    // No layout moves the bar, so it has to be placed again at each change of size.
    UpdateEmptyBar();
}

TFinAccountingEntryMForm& TFinAccountingEntryBForm::AccountEditor()
{
    // The editor is created at first use and then kept, so values from the last run survive in it.
    // AddAccount and EditAccount therefore reset Saved, LastAcctID and AcctID before each exec.
    if (!m_editor) {
        m_editor = TQXCustomForm::Create<TFinAccountingEntryMForm>(this);
        m_editor->lbItemDesc->hide();
    }
    return *m_editor;
}

// With child true the new account goes below the focused one and a row is required; with false it
// becomes a sibling, which also works on an empty list.
void TFinAccountingEntryBForm::AddAccount(bool child)
{
    if (m_level != 1)
        return;
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    if (child && !rows)
        return;
    TFinAccountingEntryMForm& editor = AccountEditor();
    // exec runs its own event loop, in which a pending timer would still fire and update the form
    // behind the dialog.
    Timer->stop();
    editor.DefaultPLevelCode.clear();
    editor.DefaultLevelCode.clear();
    if (rows) {
        editor.DefaultAcctType = cdsData->FieldByName(QStringLiteral("AcctType")).AsInteger();
        // For a child the focused account's own LevelCode is the parent code; for a sibling it is
        // the parent code the focused account has itself.
        editor.DefaultPLevelCode = Text(*cdsData, child ? "LevelCode" : "PLevelCode");
        // A first-level account stored without its parent code stands under
        // its class root.
        if (editor.DefaultPLevelCode.isEmpty())
            editor.DefaultPLevelCode = finance::ClassRoot(editor.DefaultAcctType);
        if (!child)
            editor.DefaultLevelCode = Text(*cdsData, "LevelCode");
    } else {
        // With no account to copy from, the type comes from the selected tab, or is 1 on "全部".
        editor.DefaultAcctType = m_tab > 0 ? m_tab : 1;
    }
    // 0 stands for an account that does not exist yet; EditAccount passes the real id here.
    editor.AcctID = 0;
    editor.SetTitle(QStringLiteral(" 会计科目：添加"));
    editor.ckEnter->SetEditValue(Variant(true));
    editor.Saved = false;
    editor.LastAcctID = 0;
    editor.exec();
    // The Saved flag decides and not the result of exec, so the list is not read again when
    // nothing was stored.
    if (editor.Saved)
        ReloadAfterEdit(editor.LastAcctID);
}

void TFinAccountingEntryBForm::EditAccount()
{
    // After a fast scroll the timer may still be pending, so the button's state is brought up to
    // date before it is tested.
    UpdateState();
    if (!Button("btnEdit")->isEnabled())
        return;
    TFinAccountingEntryMForm& editor = AccountEditor();
    editor.SetTitle(QStringLiteral(" 会计科目：修改"));
    editor.AcctID = cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger();
    editor.ckEnter->SetEditValue(Variant(false));
    editor.Saved = false;
    editor.LastAcctID = 0;
    Timer->stop();
    editor.exec();
    if (editor.Saved)
        ReloadAfterEdit(editor.LastAcctID);
}

// Reads the list again after the editor has saved and focuses the saved account. The command text
// set by RefreshAccounts is still in place, so opening is enough.
void TFinAccountingEntryBForm::ReloadAfterEdit(int lastAcctID)
{
    QXDllExport::WaitScope wait;
    m_reloading = true;
    // Taken before Close as the fallback position; 0 means there was none.
    const int recNo = cdsData->Active() && !cdsData->IsEmpty() ? cdsData->RecNo() : 0;
    BeginGridUpdate();
    cdsData->DisableControls();
    try {
        cdsData->Close();
        cdsData->SetFiltered(false);
        cdsData->Open();
        AttachDisplayTexts();
        ApplyFilter();
        cdsData->First();
        // The saved account may stand on another tab: the list then keeps
        // its former record number.
        if (!cdsData->Locate(QStringLiteral("AcctID"), Variant(lastAcctID)) && recNo > 0 &&
            cdsData->RecordCount() >= recNo)
            cdsData->SetRecNo(recNo);
    } catch (...) {
        cdsData->EnableControls();
        EndGridUpdate();
        m_reloading = false;
        throw;
    }
    cdsData->EnableControls();
    EndGridUpdate();
    m_reloading = false;
    UpdateState();
}

QString TFinAccountingEntryBForm::FocusedFullName() const
{
    return Text(*cdsData, "FullName").isEmpty() ? Text(*cdsData, "AcctName") : Text(*cdsData, "FullName");
}

// Returns true only after the account, with all its sub-accounts, has been deleted. A refused
// question, an account in use and a failed delete all give false.
bool TFinAccountingEntryBForm::DeleteAccount()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || m_level != 1)
        return false;
    const QString fullName = FocusedFullName();
    const QString caption = Button("btnDelete")->text();
    // IsNode marks an account without children. For a parent the question says that its
    // sub-accounts exist and asks about deleting them all.
    const QString question = Flag(*cdsData, "IsNode")
                                 ? QStringLiteral("是否") + caption + QStringLiteral("“") + fullName + QStringLiteral("”科目？")
                                 : QStringLiteral("“") + fullName + QStringLiteral("”存在子科目，是否") + caption +
                                       QStringLiteral("全部子科目？");
    if (QXUtils::AskQuestion(question) != 1)
        return false;
    const int acctID = cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger();
    // The wait is begun and ended by hand, unlike the WaitScope elsewhere, because it has to end
    // before a warning is shown in the middle of the method.
    QXDllExport::BeginWait();
    QString refusal;
    try {
        // Checks the whole subtree before anything is deleted; an empty text means that nothing
        // stands against it.
        refusal = finance::AccountSubtreeInUse(Text(*cdsData, "LevelCode"), fullName);
    } catch (...) {
        QXDllExport::EndWait();
        throw;
    }
    if (!refusal.isEmpty()) {
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(refusal);
        return false;
    }
    // The delete works on cdsData itself, so the tab's filter and the position are kept here and
    // put back afterwards.
    const QString filter = cdsData->Filter();
    const bool filtered = cdsData->Filtered();
    const int recNo = cdsData->RecNo();
    m_reloading = true;
    BeginGridUpdate();
    cdsData->DisableControls();
    QString failure;
    try {
        finance::DeleteAccountSubtree(*cdsData, acctID);
    } catch (const finance::AccountSaveFailed& e) {
        // Held back until the filter, the controls and the wait state are restored; the message is
        // shown after that.
        failure = e.Message();
    }
    cdsData->SetFilter(filter);
    cdsData->SetFiltered(filtered && !filter.isEmpty());
    // The position stays as near as it can: deleting the last 2 of 8 rows from record 7 gives
    // min(7, 6), the new last row. An empty list has no record to set.
    if (const int count = cdsData->RecordCount(); count > 0)
        cdsData->SetRecNo(std::min(recNo, count));
    cdsData->EnableControls();
    EndGridUpdate();
    m_reloading = false;
    QXDllExport::EndWait();
    if (!failure.isEmpty()) {
        QXUtils::ShowWarningInfo(failure);
        // Another user's change makes the list stale: read it again.
        RefreshAccounts(true);
        return false;
    }
    UpdateState();
    return true;
}

void TFinAccountingEntryBForm::ExportAccounts()
{
    if (!GridView())
        return;
    ExportChoice choice;
    // The file is chosen before the WaitScope starts, so the wait state does not cover the dialog.
    if (!ChooseExportFile(this, choice))
        return;
    QXDllExport::WaitScope wait;
    ExportGridFile(*GridView(), choice.fileName, choice.filterIndex, QStringLiteral("会计科目"));
}

void TFinAccountingEntryBForm::ManageCheckItems()
{
    if (!m_checkItems)
        m_checkItems = TQXCustomForm::Create<TFinAccountingCheckItemMForm>(this);
    // Set at each opening, because the dialog object is kept while m_level is read again by each
    // PrepareModule.
    m_checkItems->SetReadOnly(m_level != 1);
    m_checkItems->SetTypeID(0);
    m_checkItems->exec();
}
