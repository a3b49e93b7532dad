/*
 * Edits the column settings kept for one data object and view number, showing them above a sample
 * grid whose columns follow those settings. LoadObject opens both sets and makes sure each field
 * the provider returns has a settings row, which InitColumnRow fills. From then on a posted row
 * reaches its sample column through AfterPost and ApplyRowToGrid, unless a BulkScope is open. Bulk
 * operations post under such a scope and, where the layout is affected, bring the sample grid up
 * to date afterwards. Buttons and menu items go through Run, which reports exceptions, and edits
 * stay local until Save or ClearAll sends the whole set to the server.
 */
#include "framework/DefDataObjectForm.h"
#include "client/ShellText.h"

#include "client/GUIData.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;
using UiGridView = platform::ui::GridView;

namespace {

constexpr int Margin = 8;
constexpr int RowHeight = 24;
constexpr int ButtonHeight = 25;

const QString FDataObject = QStringLiteral("DataObject");
const QString FShowNo = QStringLiteral("ShowNo");
const QString FColumn = QStringLiteral("ColumnName");
const QString FIndex = QStringLiteral("Index");
const QString FDataType = QStringLiteral("DataType");
const QString FCaption = QStringLiteral("Caption");
const QString FWidth = QStringLiteral("Width");
const QString FVisible = QStringLiteral("IsVisible");
const QString FSum = QStringLiteral("SumTag");
const QString FBase = QStringLiteral("BasTag");
const QString FKey = QStringLiteral("KeyTag");
const QString FInner = QStringLiteral("InnerTag");
const QString FLeftFix = QStringLiteral("LeftFixTag");
const QString FFind = QStringLiteral("FindTag");
const QString FDefWhere = QStringLiteral("DefWhereTag");
const QString FRowCtrl = QStringLiteral("RowCtrl");
const QString FDefFind = QStringLiteral("DefFindTag");

using ShellText::Quoted;

using QXDllExport::WaitScope;

// An empty value counts as false, so a flag that was never set behaves like one that is off.
bool BoolOf(const ClientDataSet& ds, const QString& field)
{
    const Variant v = ds.FieldByName(field).Value();
    return !v.IsEmpty() && v.ToBool();
}

// An empty value counts as 0, so a row without a Width gives its sample column width 0.
int IntOf(const ClientDataSet& ds, const QString& field)
{
    const Variant v = ds.FieldByName(field).Value();
    return v.IsEmpty() ? 0 : v.ToInt();
}

// Bookmarks of every row in the order of Index (stable), so a walk is not
// moved by edits that re-sort the rows.
QList<platform::Bookmark> RowsByIndex(ClientDataSet& ds)
{
    // The keys are read with ValueAt, which leaves the cursor alone; the cursor moves only in the
    // second loop, where the bookmarks are taken.
    const int f = ds.FieldByName(FIndex).Index();
    QList<std::pair<qint64, int>> keyed;
    for (int row = 0; row < ds.RecordCount(); ++row) {
        const Variant v = ds.ValueAt(row, f);
        // An empty Index sorts as 0. With Index values 2, empty, 0 in rows 0 to 2, the result is
        // rows 1, 2, 0: the two zero keys keep their dataset order.
        keyed.append({v.IsEmpty() ? 0 : v.ToInt64(), row});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<platform::Bookmark> marks;
    for (const auto& k : keyed) {
        // ValueAt counts rows from 0 and SetRecNo from 1, hence the + 1. The cursor ends on the
        // last row visited, so callers go to a bookmark before they read or edit.
        ds.SetRecNo(k.second + 1);
        marks.append(ds.GetBookmark());
    }
    return marks;
}

// Takes the bookmarks in the dataset's present order before a caller edits anything. Stepping with
// Next while posting could skip or repeat rows if a post moves the current one.
QList<platform::Bookmark> AllRows(ClientDataSet& ds)
{
    QList<platform::Bookmark> marks;
    for (ds.First(); !ds.Eof(); ds.Next())
        marks.append(ds.GetBookmark());
    return marks;
}

} // namespace

// Marks a bulk operation: posting a row does not touch the sample grid.
struct TDefDataObjectForm::BulkScope {
    // A counter rather than a flag lets scopes nest: only the end of the outermost one lets
    // AfterPost reach the sample grid again. The destructor counts down on exceptions too.
    TDefDataObjectForm& form;
    explicit BulkScope(TDefDataObjectForm& f) : form(f) { ++form.m_bulk; }
    ~BulkScope() { --form.m_bulk; }
};

TDefDataObjectForm::TDefDataObjectForm(QWidget* parent, platform::remote::ServerConnection* connection)
    : TChildDialogForm(parent), m_server(connection ? connection : QXDllExport::ShellConnection)
{
    setObjectName(QStringLiteral("DefDataObjectForm"));
    setWindowTitle(QStringLiteral("数据对象定义"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    QXFrame::SetTag(this, -1);   // keeps its own, resizable window flags
    SetConnection(m_server);

    m_view = CreateClientDataSet(QStringLiteral("cdsView"));
    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    m_source = CreateClientDataSet(QStringLiteral("cdsSource"));
    m_copy = CreateClientDataSet(QStringLiteral("cdsCopy"));
    // The three sets that hold catalogue rows get the same set-up, which CopyRowFrom relies on
    // when it copies by field position. The sample set takes its provider later, in LoadObject.
    for (ClientDataSet* ds : {m_view, m_source, m_copy})
        ListDialogColumns::SetUpCatalogue(*ds, m_server);
    m_data->SetRemoteServer(m_server);
    // A row appended by hand in the grid gets the view number from edDNo here. Rows made in code
    // have it written again, because copying from another row overwrites it.
    m_view->OnNewRecord = [this](ClientDataSet& ds) { ds.FieldByName(FShowNo).SetAsString(ViewNo()); };
    // Makes an edit in the upper grid show at once in the sample grid. Inside a bulk operation it
    // does nothing, and the operation itself decides whether and when to apply rows.
    m_view->AfterPost = [this](ClientDataSet&) {
        if (!Bulk())
            ApplyRowToGrid();
    };
    BuildControls();
    resize(900, 600);
}

// Detaches both grids while the datasets still exist. This body runs before the base classes
// destroy the form's children, so the order of that destruction cannot leave a grid with a dead
// dataset.
TDefDataObjectForm::~TDefDataObjectForm()
{
    m_viewGrid->SetDataSet(nullptr);
    m_sampleGrid->SetDataSet(nullptr);
}

void TDefDataObjectForm::BuildControls()
{
    // No member keeps the labels. LayOutControls finds the two by object name, so the names set
    // below must match the ones it looks up.
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        return l;
    };
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    label(QStringLiteral("目的对象:"))->setObjectName(QStringLiteral("lbD"));
    m_edD = edit("edD");
    m_edDNo = edit("edDNo");
    label(QStringLiteral("源对象:"))->setObjectName(QStringLiteral("lbS"));
    m_edS = edit("edS");
    m_edSNo = edit("edSNo");
    m_byGrid = new QCheckBox(QStringLiteral("依据Grid设置字段配置"), this);
    m_byGrid->setObjectName(QStringLiteral("chkByGrid"));
    m_reinit = new QCheckBox(QStringLiteral("重新初始化各字段设置"), this);
    m_reinit->setObjectName(QStringLiteral("chkReinit"));

    // The array order is also the order in which LayOutControls places the buttons. An entry with
    // a null action is connected separately: btnLoad has to pass an argument to LoadObject, which
    // Run cannot do.
    const struct {
        const char* name;
        const char* text;
        void (TDefDataObjectForm::*action)();
    } buttons[] = {
        {"btnLoad", "装载对象...", nullptr},
        {"btnSave", "Save", &TDefDataObjectForm::Save},
        {"btnCopyTo", "按表数据调整设置Grid", &TDefDataObjectForm::ApplyAllToGrid},
        {"btnCopyFor", "按设置Grid调整表数据", &TDefDataObjectForm::AdjustFromGrid},
        {"btnForGrid", "按当前显示格式调整", &TDefDataObjectForm::AdjustForCurrentGrid},
        {"btnFindToDefFind", "Find-To- DefFind", &TDefDataObjectForm::FindToDefFind},
        {"btnInnerToFind", "Inner to Find", &TDefDataObjectForm::InnerToFind},
        {"btnInitView", "AutoInit", &TDefDataObjectForm::AutoInit},
        {"btnUpMove", "↑", &TDefDataObjectForm::MoveUp},
        {"btnDownMove", "↓", &TDefDataObjectForm::MoveDown},
    };
    for (const auto& b : buttons) {
        QPushButton* button = ListDialogColumns::CreateButton(this, QString::fromUtf8(b.text), QLatin1String(b.name));
        m_buttons.append(button);
        if (b.action) {
            // Copied out of the array because the lambda outlives it: buttons is local to this
            // function, while clicks arrive later.
            const auto action = b.action;
            connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
        }
    }
    Button(QStringLiteral("btnUpMove"))->setToolTip(QStringLiteral("向上移动显示列"));
    Button(QStringLiteral("btnDownMove"))->setToolTip(QStringLiteral("向下移动显示列"));
    connect(Button(QStringLiteral("btnLoad")), &QPushButton::clicked, this, [this] {
        try {
            LoadObject(true);
            // Reached only when the load succeeded. After a failure the tick stays, so the next
            // attempt still initializes the rows again.
            m_reinit->setChecked(false);
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });

    m_viewGridControl = new platform::ui::Grid(this);
    m_viewGridControl->setObjectName(QStringLiteral("grdView"));
    m_viewGrid = m_viewGridControl->CreateView();
    m_viewGrid->setObjectName(QStringLiteral("tvView"));
    QXFrame::SetTag(m_viewGrid, 0);
    m_viewGrid->SetDataSet(m_view);
    m_viewGrid->SetEditing(true);
    m_viewGrid->SetKeyFieldNames(FColumn);
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool check;
    } columns[] = {
        {"Index", "Index", 44, false},      {"ColumnName", "ColumnName", 110, false},
        {"DataType", "DataType", 60, false}, {"Caption", "Caption", 110, false},
        {"Width", "Width", 50, false},       {"IsVisible", "Visible", 50, true},
        {"SumTag", "Sum", 40, true},         {"SumCase", "SumCase", 60, false},
        {"BasTag", "Base", 40, true},        {"KeyTag", "Key", 40, true},
        {"InnerTag", "Inner", 40, true},     {"LeftFixTag", "FixLeft", 50, true},
        {"FindTag", "Find", 40, true},       {"DefWhereTag", "DefWhereTag", 80, true},
        {"RowCtrl", "RowCtrl", 60, true},    {"DefFindTag", "DefFindTag", 70, true},
        {"Format", "Format", 80, false},     {"DataObject", "DataObject", 120, false},
    };
    // The field name serves both as the column's binding and as the end of its object name, so
    // "Width" becomes tvViewWidth.
    for (const auto& c : columns) {
        GridColumn* col = m_viewGrid->CreateColumn(QLatin1String(c.field));
        col->setObjectName(QStringLiteral("tvView") + QLatin1String(c.field));
        col->SetCaption(QLatin1String(c.caption));
        col->SetWidth(c.width);
        if (c.check)
            col->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }

    m_sampleGridControl = new platform::ui::Grid(this);
    m_sampleGridControl->setObjectName(QStringLiteral("grdData"));
    QXFrame::SetTag(m_sampleGridControl, 10000);
    m_sampleGrid = m_sampleGridControl->CreateView();
    m_sampleGrid->setObjectName(QStringLiteral("tvData"));
    QXFrame::SetTag(m_sampleGrid, 10000);
    m_sampleGrid->SetDataSet(m_data);
    m_sampleGrid->SetEditing(false);
    AttachGrid(m_viewGridControl);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmView"));
    const auto item = [this](const char* name, const QString& text, void (TDefDataObjectForm::*action)()) {
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, action] { Run(action); });
    };
    item("menInitVisible", QStringLiteral("Init Visible"), &TDefDataObjectForm::InitVisible);
    item("menClearALL", QStringLiteral("Clear ALL"), &TDefDataObjectForm::ClearAll);
    m_menu->addSeparator();
    item("D1", QStringLiteral("删除(&D)"), &TDefDataObjectForm::DeleteRow);
    m_viewGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport and not
    // through the grid view itself.
    connect(m_viewGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_viewGrid->viewport()->mapToGlobal(at)); });
}

void TDefDataObjectForm::LayOutControls()
{
    const int w = width();
    int x = Margin;
    int y = Margin;
    // Places a widget at x, y and moves x past it with a gap of 4. The first label starts at 8 and
    // is 64 wide, so edD starts at 76.
    const auto place = [&](QWidget* widget, int width) {
        widget->setGeometry(x, y, width, RowHeight - 2);
        x += width + 4;
    };
    place(findChild<QLabel*>(QStringLiteral("lbD")), 64);
    place(m_edD, 180);
    place(m_edDNo, 40);
    x += 12;
    place(findChild<QLabel*>(QStringLiteral("lbS")), 52);
    place(m_edS, 180);
    place(m_edSNo, 40);
    x += 12;
    place(m_byGrid, 170);
    place(m_reinit, 170);
    y += RowHeight + 4;
    x = Margin;
    for (QPushButton* b : m_buttons) {
        // The two arrow buttons, whose names end in "Move", get a fixed width; the others grow
        // with their text.
        const int bw = b->objectName().endsWith(QLatin1String("Move")) ? 32 : b->sizeHint().width() + 16;
        // Starts a new line when the button would cross the right margin. The test x > Margin
        // keeps a button wider than the form on the line it is on, instead of leaving an empty
        // line above it.
        if (x + bw > w - Margin && x > Margin) {
            x = Margin;
            y += ButtonHeight + 4;
        }
        b->setGeometry(x, y, bw, ButtonHeight);
        x += bw + 4;
    }
    y += ButtonHeight + Margin;
    // Shares the remaining height 3 to 2, with the gap of 4 taken from the lower grid: 500 gives
    // 300 and 196. The minimum of 120 keeps both heights positive in a very low window (72 and
    // 44), though the grids may then reach below its edge.
    const int rest = std::max(120, height() - y - Margin);
    const int upper = rest * 3 / 5;
    m_viewGridControl->setGeometry(Margin, y, w - 2 * Margin, upper);
    m_sampleGridControl->setGeometry(Margin, y + upper + 4, w - 2 * Margin, rest - upper - 4);
}

void TDefDataObjectForm::resizeEvent(QResizeEvent* event)
{
    TChildDialogForm::resizeEvent(event);
    LayOutControls();
}

// Returns null for an unknown name. BuildControls uses the result without a check, so renaming an
// entry of its button table means changing the lookups as well.
QPushButton* TDefDataObjectForm::Button(const QString& objectName) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

// Common entry for buttons and menu items. Qt does not support exceptions leaving a slot, so
// whatever an operation throws ends here as a report to the user.
void TDefDataObjectForm::Run(void (TDefDataObjectForm::*action)())
{
    try {
        (this->*action)();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

QString TDefDataObjectForm::CatalogueCommandText(const QString& dataObject, const QString& showNo)
{
    return QStringLiteral("WHERE DataObject = ") + Quoted(dataObject) + QStringLiteral("  AND ShowNo = ") +
           Quoted(showNo) + QStringLiteral(" ORDER BY Index");
}

QString TDefDataObjectForm::SameColumnCommandText(const QString& columnName)
{
    return QStringLiteral("TOP 1 WHERE ColumnName = ") + Quoted(columnName) + QStringLiteral(" ORDER BY ColumnName Desc");
}

// A blank view number means "0", the same value LoadObject writes into the edit, so queries and
// stored rows agree.
QString TDefDataObjectForm::ViewNo() const
{
    const QString t = m_edDNo->text().trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString TDefDataObjectForm::SourceNo() const
{
    const QString t = m_edSNo->text().trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void TDefDataObjectForm::Open(const QString& showNo, UiGridView* view, ClientDataSet* mainDataSet,
                              ClientDataSet* listDataSet)
{
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QXShellMainForm"))
            owner = w;
    // Sole owner of the form, so it is freed when Open returns, also on an exception. Deleting it
    // takes it off its Qt parent, so the main window does not delete it again.
    std::unique_ptr<TDefDataObjectForm> form(TQXCustomForm::Create<TDefDataObjectForm>(owner));
    // The number and the three pointers have to be set before ShowModal, since PrepareShow reads
    // them and may load at once. The form only borrows the view and the datasets, so they must
    // outlive this call.
    form->edDNo()->setText(showNo);
    form->ListGridView = view;
    form->MainDataSet = mainDataSet;
    form->ListDataSet = listDataSet;
    form->ShowModal();
}

void TDefDataObjectForm::PrepareShow()
{
    // The main window's bounds, 10 pixels in on every side.
    QRect bounds;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QXShellMainForm"))
            bounds = w->frameGeometry();
    // Falls back to the screen's free area when the main window was not found or has no size.
    if (bounds.isEmpty() && QGuiApplication::primaryScreen())
        bounds = QGuiApplication::primaryScreen()->availableGeometry();
    if (!bounds.isEmpty())
        setGeometry(bounds.adjusted(10, 10, -10, -10));

    const QString mainProvider = MainDataSet ? MainDataSet->ProviderName() : QString();
    const QString listProvider = ListDataSet ? ListDataSet->ProviderName() : QString();
    m_edD->setText(mainProvider);
    if (!mainProvider.isEmpty()) {
        // The list dataset's provider is offered as the source to copy from, unless it is the
        // target itself. Main "A" and list "B" give edS "B"; "A" and "A" leave it blank.
        m_edS->setText(listProvider != mainProvider ? listProvider : QString());
        LoadObject(true);
    } else {
        // Without a main provider the list's name is only proposed as the target. Nothing is
        // loaded until the user presses btnLoad.
        m_edD->setText(listProvider);
    }
}

int TDefDataObjectForm::ShowModal()
{
    try {
        // A failed preparation is reported and the dialog still opens, so the user can correct the
        // names and load again.
        PrepareShow();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
    return exec();
}

GridColumn* TDefDataObjectForm::SampleColumn(const QString& fieldName) const
{
    return fieldName.isEmpty() ? nullptr : m_sampleGrid->ColumnByFieldName(fieldName);
}

// On success the cursor stands on the found row, and callers go straight on to Edit. Case is
// ignored, so field "rowid" finds the row "ROWID" and no second row is made for it.
bool TDefDataObjectForm::LocateRow(const QString& columnName)
{
    return m_view->Active() && m_view->Locate(FColumn, Variant(columnName), platform::loCaseInsensitive);
}

// With reopen the settings rows are read from the server again; without it the rows already in the
// editor stay as the starting point. A blank target returns before anything is locked or closed.
void TDefDataObjectForm::LoadObject(bool reopen)
{
    const QString target = m_edD->text().trimmed();
    if (target.isEmpty())
        return;
    WaitScope wait;
    BulkScope bulk(*this);
    m_viewGrid->BeginUpdate();
    m_sampleGrid->BeginUpdate();
    // Declared after bulk, so it is destroyed first and its work still runs inside the bulk scope.
    struct Finish {
        TDefDataObjectForm& form;
        ~Finish()
        {
            // Always, also after a failure: the rows by Index, each on the
            // sample grid, the grids unlocked.
            try {
                if (form.m_view->Active()) {
                    // Sorting by Index makes the walk below place the sample columns from the
                    // lowest position upwards. The bookmark is taken after the sort and brings the
                    // user's row back.
                    form.m_view->SetIndexFieldNames(FIndex);
                    const platform::Bookmark here = form.m_view->GetBookmark();
                    for (form.m_view->First(); !form.m_view->Eof(); form.m_view->Next())
                        form.ApplyRowToGrid();
                    if (form.m_view->BookmarkValid(here))
                        form.m_view->GotoBookmark(here);
                }
            } catch (...) {
            }
            form.m_sampleGrid->EndUpdate();
            form.m_viewGrid->EndUpdate();
        }
    } finish{*this};

    if (m_view->Active())
        m_view->CheckBrowseMode();
    // Without a sort order, appending and posting below cannot move rows during the walks. The
    // filter goes off as well, since LocateRow would miss a hidden row and a second one would be
    // appended for the same field.
    m_view->SetIndexFieldNames(QString());
    m_view->SetFiltered(false);
    if (m_edDNo->text().trimmed().isEmpty())
        m_edDNo->setText(QStringLiteral("0"));
    if (m_edSNo->text().trimmed().isEmpty())
        m_edSNo->setText(QStringLiteral("0"));

    m_source->Close();
    m_copy->Close();
    // Makes InitColumnRow open the source again on first need, with whatever edS and edSNo contain
    // now.
    m_sourceOpened = false;
    m_sampleGrid->ClearColumns();
    m_data->Close();
    m_data->SetRemoteServer(m_server);
    m_data->SetProviderName(target);
    m_data->SetCommandText(QStringLiteral("TOP 100 WHERE 1=1"));
    m_data->Open();
    m_sampleGrid->CreateAllColumns();

    if (reopen || !m_view->Active()) {
        m_view->Close();
        m_view->SetRemoteServer(m_server);
        m_view->SetCommandText(CatalogueCommandText(target, ViewNo()));
        m_view->Open();
    }
    // Rows of fields the provider no longer returns leave the editor (the
    // server keeps them).
    for (m_view->First(); !m_view->Eof();) {
        // Delete leaves the cursor on the row that follows, so Next is called only for a row that
        // stays. Calling it after a Delete too would skip a row.
        if (!m_data->FindField(m_view->FieldByName(FColumn).AsString()))
            m_view->Delete();
        else
            m_view->Next();
    }
    for (int i = 0; i < m_data->FieldCount(); ++i) {
        const platform::Field& field = m_data->Fields(i);
        // A missing row is always created. An existing one keeps its settings unless chkReinit is
        // ticked.
        if (!LocateRow(field.FieldName())) {
            m_view->Append();
            InitColumnRow(field);
            m_view->Post();
        } else if (m_reinit->isChecked()) {
            m_view->Edit();
            InitColumnRow(field);
            m_view->Post();
        }
    }
}

// Copies by position, not by name, up to the shorter field list. It also overwrites DataObject,
// ColumnName and ShowNo with the source's values, so the caller has to set these again afterwards.
void TDefDataObjectForm::CopyRowFrom(const ClientDataSet& source)
{
    const int count = std::min(source.FieldCount(), m_view->FieldCount());
    for (int i = 0; i < count; ++i)
        m_view->Fields(i).SetValue(source.Fields(i).Value());
}

// Expects the settings row to be in edit or insert state already and leaves posting to the caller.
// The values come in layers, later ones winning: defaults from the field, a copied row, the row's
// own identity, and last the browse grid's column.
void TDefDataObjectForm::InitColumnRow(const platform::Field& field)
{
    const QString name = field.FieldName();
    const QString letter = TGUIData::DataTypeLetter(field.DataType());
    for (const QString& flag : {FKey, FInner, FLeftFix, FFind, FDefWhere, FRowCtrl, FDefFind})
        m_view->FieldByName(flag).SetAsBoolean(false);
    // Caps the width so that one long text field does not fill the grid: 50 stays 50, 4000 becomes
    // 200.
    m_view->FieldByName(FWidth).SetAsInteger(std::min(field.DisplayWidth(), 200));
    m_view->FieldByName(FCaption).SetAsString(name);
    m_view->FieldByName(FBase).SetAsBoolean(name.toUpper() == QLatin1String("ROWID"));
    m_view->FieldByName(FSum).SetAsBoolean(letter == u"F" || letter == u"M");

    bool copied = false;
    const QString source = m_edS->text().trimmed();
    if (!source.isEmpty()) {
        // Opened on first need and then kept for the remaining fields, so a load reads the source
        // once and not once per field.
        if (!m_sourceOpened) {
            m_source->Close();
            m_source->SetRemoteServer(m_server);
            m_source->SetCommandText(CatalogueCommandText(source, SourceNo()));
            m_source->Open();
            m_sourceOpened = true;
        }
        if (m_source->Locate(FColumn, Variant(name), platform::loCaseInsensitive)) {
            CopyRowFrom(*m_source);
            copied = true;
        }
    }
    // Runs for a field without a source row, at the cost of one server query for each such field.
    if (!copied) {
        // A row of the same column name in any data object.
        m_copy->Close();
        m_copy->SetRemoteServer(m_server);
        m_copy->SetCommandText(SameColumnCommandText(name));
        m_copy->Open();
        if (!m_copy->IsEmpty()) {
            m_copy->First();
            CopyRowFrom(*m_copy);
            copied = true;
        }
        // Set after the copy, because a position taken from another data object means nothing
        // here. With 12 fields each such row gets 13, behind positions 0 to 11; the equal values
        // are told apart when RenumberIndex runs. An existing row that comes through here loses
        // its old position too.
        m_view->FieldByName(FIndex).SetAsInteger(m_data->FieldCount() + 1);
    }
    // Type, object and name belong to this field, so they replace whatever the copy brought along.
    m_view->FieldByName(FDataType).SetAsString(letter);
    m_view->FieldByName(FDataObject).SetAsString(m_data->ProviderName());
    m_view->FieldByName(FColumn).SetAsString(name);

    // Needs both the tick and a browse grid handed over by the caller. If that grid has a column
    // for the field, its layout beats the copied values and the field also becomes searchable.
    GridColumn* column = m_byGrid->isChecked() && ListGridView ? ListGridView->ColumnByFieldName(name) : nullptr;
    if (column) {
        m_view->FieldByName(FIndex).SetAsInteger(column->Index());
        m_view->FieldByName(FWidth).SetAsInteger(std::min(column->Width(), 200));
        m_view->FieldByName(FVisible).SetAsBoolean(column->Visible());
        m_view->FieldByName(FCaption).SetAsString(column->Caption());
        m_view->FieldByName(FFind).SetAsBoolean(true);
    } else if (!copied) {
        m_view->FieldByName(FVisible).SetAsBoolean(false);
    }
    m_view->FieldByName(FShowNo).SetAsString(ViewNo());
}

// Changes only the sample grid, never the row, so it can be called during a walk over the rows. A
// row whose column is missing from the grid is ignored.
void TDefDataObjectForm::ApplyRowToGrid()
{
    if (!m_view->Active() || m_view->IsEmpty())
        return;
    GridColumn* column = SampleColumn(m_view->FieldByName(FColumn).AsString());
    if (!column)
        return;
    const bool inner = BoolOf(*m_view, FInner);
    const int index = IntOf(*m_view, FIndex);
    // A negative Index leaves the column where it is.
    if (index >= 0)
        column->SetIndex(index);
    column->SetWidth(IntOf(*m_view, FWidth));
    // An inner column stays hidden even when its IsVisible is set.
    column->SetVisible(BoolOf(*m_view, FVisible) && !inner);
    column->SetCaption(m_view->FieldByName(FCaption).AsString());
    // The tag carries the inner mark over to the grid, where AdjustFromGrid reads it to put these
    // columns behind the others.
    QXFrame::SetTag(column, inner ? -1 : 0);
}

void TDefDataObjectForm::ApplyAllToGrid()
{
    if (!m_view->Active())
        return;
    m_view->CheckBrowseMode();
    m_sampleGrid->BeginUpdate();
    // Ascending Index order matters here, because each SetIndex can shift the columns behind it.
    // It holds however the settings rows are sorted at the moment.
    for (const platform::Bookmark& mark : RowsByIndex(*m_view)) {
        m_view->GotoBookmark(mark);
        ApplyRowToGrid();
    }
    m_sampleGrid->EndUpdate();
}

// Takes position, width, visibility and caption from the sample grid back into the rows. It opens
// no bulk scope, so each post also runs ApplyRowToGrid and may move columns during the loop.
void TDefDataObjectForm::AdjustFromGrid()
{
    if (!m_view->Active())
        return;
    m_view->CheckBrowseMode();
    // The columns as they stand now: posting rows moves columns.
    QList<GridColumn*> columns;
    for (int i = 0; i < m_sampleGrid->ColumnCount(); ++i)
        columns.append(m_sampleGrid->Columns(i));
    const int count = int(columns.size());
    int internal = 0;
    for (int i = 0; i < count; ++i) {
        GridColumn* column = columns[i];
        int p = i;
        // Inner columns are numbered past the end. Of five columns with the second and fourth
        // inner, the positions become 0, 6, 2, 7, 4; RenumberIndex later closes the gaps while
        // keeping that order.
        if (QXFrame::Tag(column) < 0)
            p = count + ++internal;
        const QString name = column->FieldName();
        const platform::Field* field = column->GetField();
        const QString letter = field ? TGUIData::DataTypeLetter(field->DataType()) : QStringLiteral("O");
        if (!name.isEmpty() && LocateRow(name)) {
            m_view->Edit();
            m_view->FieldByName(FIndex).SetAsInteger(p);
            m_view->FieldByName(FWidth).SetAsInteger(column->Width());
            m_view->FieldByName(FVisible).SetAsBoolean(column->Visible());
            m_view->FieldByName(FCaption).SetAsString(column->Caption());
            m_view->FieldByName(FDataType).SetAsString(letter);
            m_view->Post();
        } else if (field) {
            m_view->Append();
            m_view->FieldByName(FDataObject).SetAsString(m_data->ProviderName());
            m_view->FieldByName(FShowNo).SetAsString(ViewNo());
            m_view->FieldByName(FColumn).SetAsString(name);
            m_view->FieldByName(FDataType).SetAsString(letter);
            for (const QString& flag : {FSum, FInner, FLeftFix})
                m_view->FieldByName(flag).SetAsBoolean(false);
            m_view->FieldByName(FFind).SetAsBoolean(true);
            m_view->FieldByName(FIndex).SetAsInteger(p);
            m_view->FieldByName(FWidth).SetAsInteger(column->Width());
            m_view->FieldByName(FVisible).SetAsBoolean(column->Visible());
            m_view->FieldByName(FCaption).SetAsString(column->Caption());
            m_view->Post();
        }
    }
}

// Rebuilds the rows from nothing. The browse grid's layout enters through InitColumnRow, so it
// counts only while chkByGrid is ticked and ListGridView is set.
void TDefDataObjectForm::AdjustForCurrentGrid()
{
    if (!m_view->Active())
        return;
    {
        BulkScope bulk(*this);
        m_view->CheckBrowseMode();
        while (!m_view->IsEmpty()) {
            m_view->First();
            m_view->Delete();
        }
    }
    // Must not reopen, or the stored rows would return from the server. As the set is empty now,
    // every field is appended and initialized.
    LoadObject(false);
    AdjustFromGrid();
}

// Copies the Find flag, on or off, to the three other flags. ApplyRowToGrid uses none of them, so
// the sample grid needs no update afterwards.
void TDefDataObjectForm::FindToDefFind()
{
    if (!m_view->Active())
        return;
    m_view->CheckBrowseMode();
    BulkScope bulk(*this);
    for (const platform::Bookmark& mark : AllRows(*m_view)) {
        m_view->GotoBookmark(mark);
        const bool find = BoolOf(*m_view, FFind);
        m_view->Edit();
        for (const QString& flag : {FDefFind, FDefWhere, FRowCtrl})
            m_view->FieldByName(flag).SetAsBoolean(find);
        m_view->Post();
    }
}

// Makes exactly the columns that are not inner searchable, overwriting Find flags set by hand.
void TDefDataObjectForm::InnerToFind()
{
    if (!m_view->Active())
        return;
    m_view->CheckBrowseMode();
    BulkScope bulk(*this);
    for (const platform::Bookmark& mark : AllRows(*m_view)) {
        m_view->GotoBookmark(mark);
        m_view->Edit();
        m_view->FieldByName(FFind).SetAsBoolean(!BoolOf(*m_view, FInner));
        m_view->Post();
    }
}

void TDefDataObjectForm::InitVisible()
{
    if (!m_view->Active())
        return;
    m_view->CheckBrowseMode();
    {
        BulkScope bulk(*this);
        for (const platform::Bookmark& mark : AllRows(*m_view)) {
            m_view->GotoBookmark(mark);
            m_view->Edit();
            m_view->FieldByName(FVisible).SetAsBoolean(!BoolOf(*m_view, FInner));
            m_view->Post();
        }
    }
    // The scope above has ended by now, and the new visibility reaches the grid in one pass
    // instead of once per post.
    ApplyAllToGrid();
}

// Initializes the row of every provider field again without reading the sample or the settings
// anew. Unlike LoadObject it does not ask chkReinit, so changes made by hand to these rows are
// replaced.
void TDefDataObjectForm::AutoInit()
{
    if (!m_data->Active() || !m_view->Active())
        return;
    m_view->CheckBrowseMode();
    {
        BulkScope bulk(*this);
        // The user may have changed edS or edSNo since the last load, so the source has to be
        // opened again.
        m_sourceOpened = false;
        for (int i = 0; i < m_data->FieldCount(); ++i) {
            const platform::Field& field = m_data->Fields(i);
            if (LocateRow(field.FieldName()))
                m_view->Edit();
            else
                m_view->Append();
            InitColumnRow(field);
            m_view->Post();
        }
    }
    ApplyAllToGrid();
}

void TDefDataObjectForm::ClearAll()
{
    if (!m_view->Active())
        return;
    {
        BulkScope bulk(*this);
        m_view->CheckBrowseMode();
        while (!m_view->IsEmpty()) {
            m_view->First();
            m_view->Delete();
        }
    }
    WaitScope wait;
    // Sends the emptied set at once instead of waiting for Save.
    SendCatalogue();
}

void TDefDataObjectForm::DeleteRow()
{
    if (!m_view->Active() || m_view->IsEmpty())
        return;
    // A new row that was never posted is not in the set yet, so it is cancelled rather than
    // deleted.
    if (m_view->State() == platform::dsInsert) {
        m_view->Cancel();
        return;
    }
    m_view->Delete();
}

void TDefDataObjectForm::MoveUp()
{
    Swap(true);
}

void TDefDataObjectForm::MoveDown()
{
    Swap(false);
}

// Exchanges the Index values of the current row and its neighbour; the rows themselves move only
// through the sort. Moving up a row with Index 4 below one with 3 gives the neighbour 4 and the
// moved row 3.
void TDefDataObjectForm::Swap(bool up)
{
    if (!m_view->Active() || m_view->IsEmpty())
        return;
    m_view->CheckBrowseMode();
    // Record numbers have to follow Index, or the previous record would not be the column to the
    // left.
    if (m_view->IndexFieldNames() != FIndex)
        m_view->SetIndexFieldNames(FIndex);
    const int at = m_view->RecNo();
    // Record numbers start at 1, so the first row cannot go up and the last cannot go down.
    if ((up && at <= 1) || (!up && at >= m_view->RecordCount()))
        return;
    const platform::Bookmark moved = m_view->GetBookmark();
    m_view->SetRecNo(at + (up ? -1 : 1));
    const platform::Bookmark other = m_view->GetBookmark();
    const Variant b = m_view->FieldByName(FIndex).Value();
    m_view->GotoBookmark(moved);
    const Variant a = m_view->FieldByName(FIndex).Value();
    {
        // Each post can re-sort the rows, so both are reached by bookmark. The scope keeps the
        // grid from seeing the moment when both rows carry the same Index.
        BulkScope bulk(*this);
        m_view->GotoBookmark(other);
        m_view->Edit();
        m_view->FieldByName(FIndex).SetValue(a);
        m_view->Post();
        m_view->GotoBookmark(moved);
        m_view->Edit();
        m_view->FieldByName(FIndex).SetValue(b);
        m_view->Post();
    }
    // Both columns are placed once both values are final. The moved row comes last so that it
    // stays current and the user can press the button again.
    m_view->GotoBookmark(other);
    ApplyRowToGrid();
    m_view->GotoBookmark(moved);
    ApplyRowToGrid();
}

// Gives the rows positions 0, 1, 2 and so on in their present order, closing gaps and separating
// equal values. Index values -1, 2, 2, 7 become -1, 0, 1, 2.
void TDefDataObjectForm::RenumberIndex()
{
    if (!m_view->Active())
        return;
    m_view->CheckBrowseMode();
    BulkScope bulk(*this);
    int n = 0;
    for (const platform::Bookmark& mark : RowsByIndex(*m_view)) {
        m_view->GotoBookmark(mark);
        const Variant index = m_view->FieldByName(FIndex).Value();
        // Rows at -1 keep that value and use up no number.
        if (!index.IsEmpty() && index.ToInt64() == -1)
            continue;
        // Posts only rows whose number changes; an empty Index always receives one.
        if (index.IsEmpty() || index.ToInt64() != n) {
            m_view->Edit();
            m_view->FieldByName(FIndex).SetAsInteger(n);
            m_view->Post();
        }
        ++n;
    }
}

// Needs an open settings set, which both callers check. A failing server call throws on to Run.
void TDefDataObjectForm::SendCatalogue()
{
    m_view->CheckBrowseMode();
    // Folds the logged changes into the data first, so the XML describes the rows as they stand
    // now.
    m_view->MergeChangeLog();
    platform::VariantArray args{Variant(m_view->XMLData())};
    m_server->Call(QStringLiteral("UpdatesDataObject"), args, {});
}

void TDefDataObjectForm::Save()
{
    if (!m_view->Active())
        return;
    WaitScope wait;
    m_view->CheckBrowseMode();
    // Has to come before sending, so that the server receives positions without gaps or
    // duplicates.
    RenumberIndex();
    SendCatalogue();
}
