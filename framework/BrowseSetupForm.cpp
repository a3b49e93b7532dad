/*
 * Lets the user edit the column layout of a list or month report grid as rows of a dataset,
 * m_rows, one row per column. LoadColumns fills the rows from a template file and the live grid,
 * and must run before the dialog is shown; DataObject, ShowNo and the list's dataset have to be
 * set before it when pinned columns are left out. From there the buttons take over: defaults are
 * overlaid from the server's catalogue, confirming writes the rows back to the grid, and in design
 * mode they can be sent to the catalogue. A second dataset, m_view, holds catalogue rows and is
 * reopened for each use.
 */
#include "framework/BrowseSetupForm.h"
#include "client/ShellText.h"

#include "client/GUIData.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;
using UiGridView = platform::ui::GridView;

namespace {

constexpr int Margin = 8;
constexpr int FormWidth = 420;   // one third wider in design mode
constexpr int ButtonWidth = 96;
constexpr int ButtonHeight = 25;

// Field names of the server's catalogue. Caption and width have the same names in m_rows; the
// other fields of m_rows are named through m_f, which differs for the month report.
const QString FColumn = QStringLiteral("ColumnName");
const QString FIndex = QStringLiteral("Index");
const QString FCaption = QStringLiteral("Caption");
const QString FWidth = QStringLiteral("Width");
const QString FVisible = QStringLiteral("IsVisible");
const QString FInner = QStringLiteral("InnerTag");

using ShellText::Quoted;

using QXDllExport::WaitScope;

} // namespace

QString TBrowseSetupForm::PlainLanguage(const QString& language)
{
    // The result becomes a folder name in TemplatePath, so anything but 1 to 16 ASCII letters,
    // digits or underscores falls back to "CH": "en-US" does because of its hyphen, "../x" because
    // of its dots and slash.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
    const QString t = language.trimmed();
    return plain.match(t).hasMatch() ? t : QStringLiteral("CH");
}

namespace {

// Row numbers of a dataset in the order of an integer field (stable).
QList<int> RowsInOrder(ClientDataSet& ds, const QString& field)
{
    // An empty value sorts as 0 and equal values keep their present order: 2, empty, 1 gives rows
    // 1, 2, 0. The numbers count from 0 while SetRecNo counts from 1, hence the row + 1 at the
    // callers.
    const int f = ds.FieldByName(field).Index();
    QList<std::pair<qint64, int>> keyed;
    for (int row = 0; row < ds.RecordCount(); ++row) {
        const Variant v = ds.ValueAt(row, f);
        keyed.append({v.IsEmpty() ? 0 : v.ToInt64(), row});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<int> rows;
    for (const auto& k : keyed)
        rows.append(k.second);
    return rows;
}

bool BoolOf(const ClientDataSet& ds, const QString& field)
{
    // An empty value counts as false.
    const Variant v = ds.FieldByName(field).Value();
    return !v.IsEmpty() && v.ToBool();
}

} // namespace

TBrowseSetupForm::TBrowseSetupForm(QWidget* parent, platform::remote::ServerConnection* connection)
    : TBrowseSetupForm(parent, connection, Kind::List)
{
}

// Without a connection of its own the dialog uses the shell's. Design mode is read once here, so a
// later change of the setting does not alter an existing dialog, whose buttons and columns are
// built to suit it.
TBrowseSetupForm::TBrowseSetupForm(QWidget* parent, platform::remote::ServerConnection* connection, Kind kind)
    : TFindDialogForm(parent), m_server(connection ? connection : QXDllExport::ShellConnection),
      m_design(QXDllExport::SysValues.DesignModule), m_month(kind == Kind::MonthReport),
      m_leavePinned(kind == Kind::ListWithoutPinned)
{
    // Must come before the BeforePost handler and BuildGrid are put to use, as both take their
    // field names from m_f.
    if (m_month)
        m_f = RowFields{QStringLiteral("FieldName"), QStringLiteral("ColIndex"), QStringLiteral("Visible"),
                        QStringLiteral("Edit")};
    setObjectName(m_month ? QStringLiteral("MReportSetupForm") : QStringLiteral("BrowseSetupForm"));
    setWindowTitle(m_month ? QStringLiteral("设置 - 报表") : QStringLiteral("设置 - 清单"));
    SetConnection(m_server);

    m_rows = CreateClientDataSet(QStringLiteral("cdsShowData"));
    m_view = CreateClientDataSet(QStringLiteral("cdsView"));
    ListDialogColumns::SetUpCatalogue(*m_view, m_server);
    // The check covers posts made by code as well as those from the grid. An empty position
    // passes; Renumber fills it later.
    m_rows->BeforePost = [this](ClientDataSet& ds) {
        const Variant index = ds.FieldByName(m_f.index).Value();
        if (!index.IsEmpty() && (index.ToInt64() < 0 || index.ToInt64() > 1000))
            throw platform::DataError(QStringLiteral("“序”必须在 0 到 1000 之间。"));
    };

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsRows"));
    m_pages->addTab(page, QStringLiteral("行格式"));
    m_grid = new platform::ui::Grid(page);
    m_grid->setObjectName(QStringLiteral("grdData"));
    QXFrame::SetTag(m_grid, 100);   // sized here, not after the main window
    BuildGrid();
    AttachGrid(m_grid);

    m_ok = ListDialogColumns::CreateButton(this, QStringLiteral("确认"), QStringLiteral("btnOK"));
    m_cancel = ListDialogColumns::CreateButton(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    m_default = ListDialogColumns::CreateButton(this, QStringLiteral("缺省值"), QStringLiteral("btnDefault"));
    m_toSystem = ListDialogColumns::CreateButton(this, QStringLiteral("到系统"), QStringLiteral("btnToSystem"));
    m_up = ListDialogColumns::CreateButton(this, QStringLiteral("↑"), QStringLiteral("btnUpMove"));
    m_up->setToolTip(QStringLiteral("向上移动显示列"));
    m_down = ListDialogColumns::CreateButton(this, QStringLiteral("↓"), QStringLiteral("btnDownMove"));
    m_down->setToolTip(QStringLiteral("向下移动显示列"));
    m_updateConfig = new QCheckBox(QStringLiteral("更新配置"), this);
    m_updateConfig->setObjectName(QStringLiteral("chkUpdateConfig"));
    // These flags also steer the layout: LayOut gives hidden buttons no space.
    m_toSystem->setVisible(m_design && !m_leavePinned);
    m_default->setVisible(!m_leavePinned);
    m_updateConfig->setVisible(m_design && !m_month);

    // Actions that can fail go through Run; cancelling needs no such guard.
    connect(m_ok, &QPushButton::clicked, this, [this] { Run(&TBrowseSetupForm::Confirm); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_default, &QPushButton::clicked, this, [this] { Run(&TBrowseSetupForm::LoadDefaults); });
    connect(m_toSystem, &QPushButton::clicked, this, [this] { Run(&TBrowseSetupForm::SendToSystem); });
    connect(m_up, &QPushButton::clicked, this, [this] { Run(&TBrowseSetupForm::MoveUp); });
    connect(m_down, &QPushButton::clicked, this, [this] { Run(&TBrowseSetupForm::MoveDown); });
    LayOut();
}

TBrowseSetupForm::~TBrowseSetupForm()
{
    // Takes the view off m_rows first, so that it does not touch the dataset while the form's
    // parts are being destroyed.
    m_gridView->SetDataSet(nullptr);
}

void TBrowseSetupForm::BuildGrid()
{
    m_gridView = m_grid->CreateView();
    m_gridView->setObjectName(QStringLiteral("grdDataView"));
    QXFrame::SetTag(m_gridView, 0);
    m_gridView->SetDataSet(m_rows);
    m_gridView->SetEditing(true);
    m_gridView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Columns that are not shown are still created, so design mode differs from normal use in
    // visibility, widths and buttons but not in the data behind the grid.
    const auto add = [this](const QString& field, const QString& caption, int width, bool shown) {
        GridColumn* c = m_gridView->CreateColumn(field);
        c->setObjectName(QStringLiteral("grdDataView") + field);
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(shown);
        return c;
    };
    // The field name is the key by which rows are matched to grid columns and catalogue rows, so
    // it cannot be edited.
    add(m_f.column, m_month ? QStringLiteral("列") : QStringLiteral("字段列"), 110, m_design)->SetReadOnly(true);
    add(m_f.index, QStringLiteral("序"), 40, m_design)->SetDisplayFormat(m_month ? QStringLiteral("0,0") : QStringLiteral(",0"));
    add(FCaption, QStringLiteral("显示为"), m_design ? 170 : 200, true);
    add(FWidth, QStringLiteral("宽度"), 60, true)->SetDisplayFormat(QStringLiteral("0"));
    GridColumn* visible = add(m_f.visible, QStringLiteral("可视"), 50, true);
    visible->SetEditorKind(platform::ui::EditorKind::CheckBox);
    // Unticked marks an internal column: ApplyToGrid hides it and SendToSystem stores it with
    // InnerTag set.
    GridColumn* inner = add(m_f.edit, QStringLiteral("编辑"), 50, m_design);
    inner->SetEditorKind(platform::ui::EditorKind::CheckBox);
}

void TBrowseSetupForm::LayOut()
{
    // Places everything by hand from the row count, so it is run again after loading and on
    // showing. In normal use, with a base width of 420, the pages get 420 - 24 - 96 = 300 and the
    // grid 300 - 8 - 4 = 288; design mode starts from 420 * 4 / 3 = 560. Before the rows are
    // loaded the count is taken as 0.
    const int width = m_design ? BaseWidth() * 4 / 3 : BaseWidth();
    const int rows = ShownRows(m_rows->Active() ? m_rows->RecordCount() : 0);
    // The grid shows every row up to 15.
    const int gridHeight = m_gridView->HeaderHeight() + 2 * m_grid->frameWidth() + rows * m_gridView->DataRowHeight() + 2;
    const int pagesWidth = width - 3 * Margin - ButtonWidth;
    const int tabBar = m_pages->tabBar()->sizeHint().height();
    m_pages->setGeometry(Margin, Margin, pagesWidth, gridHeight + tabBar + Margin + 4);
    const int gridWidth = pagesWidth - Margin - 4;
    m_grid->setGeometry(Margin / 2, Margin / 2, gridWidth, gridHeight);
    // "显示为" takes what the other columns leave.
    int others = 2 * m_grid->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    GridColumn* caption = nullptr;
    for (int i = 0; i < m_gridView->ColumnCount(); ++i) {
        GridColumn* c = m_gridView->Columns(i);
        if (c->FieldName() == FCaption)
            caption = c;
        else if (c->Visible())
            others += c->Width();
    }
    if (caption)
        caption->SetWidth(std::max(80, gridWidth - others));
    const int x = width - Margin - ButtonWidth;
    int y = Margin + tabBar;
    for (QPushButton* b : {m_ok, m_cancel, m_default, m_toSystem}) {
        // isHidden tells whether the button itself was hidden. Testing visibility instead would
        // skip them all while the dialog is not yet on screen.
        if (b->isHidden())
            continue;
        b->setGeometry(x, y, ButtonWidth, ButtonHeight);
        y += ButtonHeight + 6;
    }
    y += 10;
    // The two arrows share the width of one button: 46 each with a gap of 4 makes 96.
    m_up->setGeometry(x, y, (ButtonWidth - 4) / 2, ButtonHeight);
    m_down->setGeometry(x + (ButtonWidth + 4) / 2, y, (ButtonWidth - 4) / 2, ButtonHeight);
    y += ButtonHeight + Margin;
    // QRect's bottom() is the last row inside the rectangle, so 1 is added to get the edge below
    // it.
    int bottom = std::max(y, m_pages->geometry().bottom() + 1);
    if (m_design && !m_month) {
        m_updateConfig->setGeometry(Margin, m_pages->geometry().bottom() + 6, 160, 20);
        bottom = std::max(bottom, m_updateConfig->geometry().bottom() + 1);
    }
    setFixedSize(width, bottom + Margin);
}

void TBrowseSetupForm::InitForm()
{
    TFindDialogForm::InitForm();
    m_gridView->setSortingEnabled(false);   // the rows keep the order of Index
}

void TBrowseSetupForm::showEvent(QShowEvent* event)
{
    TFindDialogForm::showEvent(event);
    // Measured again once the base class has handled the event, as header and row heights may have
    // changed since the rows were loaded.
    LayOut();
    // Activated: no grid lines.
    m_gridView->SetGridLines(platform::ui::GridLines::None);
}

void TBrowseSetupForm::Run(void (TBrowseSetupForm::*action)())
{
    // Exceptions must not leave a slot and run into Qt's event loop, so they are reported here and
    // the dialog stays open. LoadColumns is not called through Run: its errors go to its caller.
    try {
        (this->*action)();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

QString TBrowseSetupForm::TemplatePath(const QString& installPath, const QString& programFolder,
                                       const QString& language)
{
    const QString relative = QStringLiteral("env/format/") + PlainLanguage(language) + QStringLiteral("/0000.itf");
    const QString installed = QDir(installPath).filePath(relative);
    // An empty install path has to be ruled out, as QDir would take it for the current folder. The
    // fallback path is returned without a check that the file exists; LoadColumns makes that
    // check.
    if (!installPath.isEmpty() && QFileInfo(installed).isFile())
        return installed;
    return QDir(programFolder).filePath(relative);
}

QString TBrowseSetupForm::CatalogueCommandText(const QString& dataObject, const QString& showNo)
{
    // Both values pass through Quoted, so a quote character in a name does not end the SQL
    // literal.
    return QStringLiteral("WHERE DataObject = ") + Quoted(dataObject) + QStringLiteral("  AND ShowNo = ") +
           Quoted(showNo) + QStringLiteral(" ORDER BY Index");
}

QString TBrowseSetupForm::PinnedCommandText(const QString& dataObject, const QString& showNo)
{
    return QStringLiteral("WHERE DataObject = ") + Quoted(dataObject) + QStringLiteral("  AND ShowNo = ") +
           Quoted(showNo) + QStringLiteral(" AND LeftFixTag = 1 ORDER BY Index");
}

bool TBrowseSetupForm::UpdateConfig() const
{
    // The box is hidden outside design mode and for the month report, so its state counts in
    // neither case.
    return m_design && !m_month && m_updateConfig->isChecked();
}

int TBrowseSetupForm::BaseWidth() const
{
    return FormWidth;
}

QString TBrowseSetupForm::TemplateFile()
{
    return TemplatePath(QXFrame::GetInstallPath(), platform::InstallLayout::ShareFolder(),
                        QXDllExport::SysValues.Language);
}

QString TBrowseSetupForm::CatalogueCommand() const
{
    // The month report's catalogue is that of its data object, any view.
    return m_month ? QStringLiteral("WHERE DataObject = ") + Quoted(DataObject) + QStringLiteral(" ORDER BY Index")
                   : CatalogueCommandText(DataObject, ShowNo);
}

int TBrowseSetupForm::ShownRows(int rowCount) const
{
    // An empty list still gets the height of one row; longer lists stop at MaxShownRows.
    return std::clamp(rowCount, 1, MaxShownRows);
}

void TBrowseSetupForm::SetDataSet(ClientDataSet* listDataSet)
{
    // The dataset is not taken over and has to outlive its use here. It decides which catalogue
    // rows count as fields of the list: without it LoadDefaults drops them all, LeaveOutPinned
    // removes nothing and SendToSystem knows no data types.
    m_listDataSet = listDataSet;
}

void TBrowseSetupForm::LoadColumns(UiGridView* view)
{
    // The template gives m_rows its fields and any rows it holds; the view's columns are added
    // behind them. The view is remembered as the target of ApplyToGrid; with a null view the
    // template's rows stand alone and confirming changes no grid.
    m_listView = view;
    const QString path = TemplateFile();
    if (!QFileInfo(path).isFile())
        throw platform::IoError(QStringLiteral("找不到列表设置模板文件“%1”。").arg(QDir::toNativeSeparators(path)));
    // The order is switched off until all rows are in, so that the dataset does not sort them
    // while they are added.
    m_rows->SetIndexFieldNames(QString());
    m_rows->LoadFromFile(path);
    // Checked up front, so that a template lacking a field is reported with its path and the
    // field's name.
    for (const QString& name : {m_f.column, m_f.index, FCaption, FWidth, m_f.visible, m_f.edit})
        if (!m_rows->FindField(name))
            throw platform::DataError(QStringLiteral("列表设置模板文件“%1”缺少字段“%2”。").arg(QDir::toNativeSeparators(path), name));
    m_rows->DisableControls();
    // Turns the controls on again on each way out, including an exception from one of the posts
    // below.
    struct Enable {
        ClientDataSet* ds;
        ~Enable() { ds->EnableControls(); }
    } enable{m_rows};

    if (view) {
        for (int i = 0; i < view->ColumnCount(); ++i) {
            const GridColumn* c = view->Columns(i);
            // Tag -1 marks an internal column, the same mark ApplyToGrid sets. Outside design mode
            // such a column gets no row, so confirming leaves it as it is.
            const bool inner = QXFrame::Tag(c) == -1;
            if (inner && !m_design)
                continue;
            m_rows->Append();
            m_rows->FieldByName(m_f.column).SetAsString(c->FieldName());
            m_rows->FieldByName(m_f.index).SetAsInteger(c->Index());
            m_rows->FieldByName(FCaption).SetAsString(c->Caption());
            m_rows->FieldByName(FWidth).SetAsInteger(c->Width());
            m_rows->FieldByName(m_f.visible).SetAsBoolean(c->Visible());
            m_rows->FieldByName(m_f.edit).SetAsBoolean(!inner);
            m_rows->Post();
        }
    }
    // Numbered before the pinned rows go, so the remaining rows keep their true places in the
    // grid: if the first of four columns is pinned, the others stay at 1, 2 and 3 and do not slide
    // to 0.
    Renumber();
    if (m_leavePinned)
        LeaveOutPinned();
    // Makes the loaded rows the starting state, with no pending changes left over from filling
    // them in.
    m_rows->MergeChangeLog();
    m_rows->SetIndexFieldNames(m_f.index);
    m_rows->First();
    LayOut();
}

void TBrowseSetupForm::Renumber()
{
    // Gives the rows the positions 0, 1, 2 and so on in their present order: 0, 2, 2, 5 becomes 0,
    // 1, 2, 3.
    const QList<int> order = RowsInOrder(*m_rows, m_f.index);
    // Walk a copy of the order: editing Index must not move the walk.
    QList<platform::Bookmark> marks;
    for (int row : order) {
        m_rows->SetRecNo(row + 1);
        marks.append(m_rows->GetBookmark());
    }
    for (int n = 0; n < marks.size(); ++n) {
        m_rows->GotoBookmark(marks[n]);
        // An empty position is tested by itself, as reading it as an integer would not tell it
        // from 0 and the first row could stay without a number.
        if (m_rows->FieldByName(m_f.index).Value().IsEmpty() || m_rows->FieldByName(m_f.index).AsInteger() != n) {
            m_rows->Edit();
            m_rows->FieldByName(m_f.index).SetAsInteger(n);
            m_rows->Post();
        }
    }
}

int TBrowseSetupForm::ShowModal()
{
    m_pages->setCurrentIndex(0);
    m_gridView->setFocus();
    return exec();
}

void TBrowseSetupForm::Confirm()
{
    // If this throws, done() is not reached: Run shows the error and the user can correct the
    // rows.
    ApplyToGrid();
    done(mrOk);
}

void TBrowseSetupForm::ApplyToGrid()
{
    if (!m_listView)
        return;
    // Ends an edit still open in the grid, so that the last value typed is part of what is
    // applied.
    m_rows->CheckBrowseMode();
    UiGridView* view = m_listView;
    const bool banded = qobject_cast<platform::ui::BandedGridView*>(view) != nullptr;
    view->BeginUpdate();
    // The view is unlocked on each way out; without this an exception would leave it frozen.
    struct Unlock {
        UiGridView* view;
        ~Unlock() { view->EndUpdate(); }
    } unlock{view};
    // Columns are placed in ascending order, from left to right, so that putting one in its place
    // does not push aside those already set.
    for (int row : RowsInOrder(*m_rows, m_f.index)) {
        m_rows->SetRecNo(row + 1);
        const QString name = m_rows->FieldByName(m_f.column).AsString();
        GridColumn* column = name.isEmpty() ? nullptr : view->ColumnByFieldName(name);
        if (!column) {
            // A banded view gets no new columns; a row without a match is passed over. In a plain
            // view the missing column is created.
            if (banded || name.isEmpty())
                continue;
            column = view->CreateColumn(name);
            column->setObjectName(view->objectName() + name);
        }
        column->SetIndex(m_rows->FieldByName(m_f.index).AsInteger());
        column->SetCaption(m_rows->FieldByName(FCaption).AsString());
        column->SetWidth(m_rows->FieldByName(FWidth).AsInteger());
        column->SetVisible(BoolOf(*m_rows, m_f.visible));
        // The internal mark outranks the visible tick: a row with visible set and edit unticked
        // still ends up hidden, with tag -1.
        if (BoolOf(*m_rows, m_f.edit)) {
            QXFrame::SetTag(column, 0);
        } else {
            QXFrame::SetTag(column, -1);
            column->SetVisible(false);
        }
    }
}

void TBrowseSetupForm::OpenCatalogue()
{
    // Closed and set up afresh each time, because LeaveOutPinned uses the same dataset with a
    // narrower command.
    m_view->Close();
    m_view->SetRemoteServer(m_server);
    m_view->SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    m_view->SetCommandText(CatalogueCommand());
    m_view->Open();
}

void TBrowseSetupForm::LeaveOutPinned()
{
    m_view->Close();
    m_view->SetRemoteServer(m_server);
    m_view->SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    m_view->SetCommandText(PinnedCommandText(DataObject, ShowNo));
    m_view->Open();
    // m_view is not left open holding just the pinned rows.
    struct Close {
        ClientDataSet* ds;
        ~Close() { ds->Close(); }
    } close{m_view};
    // A pinned row of a field the list lacks names no column of the list:
    // a grid column of that name stays offered.
    for (m_view->First(); !m_view->Eof(); m_view->Next()) {
        const QString name = m_view->FieldByName(FColumn).AsString();
        if (name.isEmpty() || !m_listDataSet || !m_listDataSet->FindField(name))
            continue;
        // Removes the row from the dialog, not the column from the grid: without a row,
        // ApplyToGrid does not touch the pinned column. Names are compared without regard to case.
        if (m_rows->Locate(m_f.column, Variant(name), platform::loCaseInsensitive))
            m_rows->Delete();
    }
}

void TBrowseSetupForm::LoadDefaults()
{
    WaitScope wait;
    // Overlays the catalogue on the rows: matching rows take its values, missing ones are added,
    // and rows the catalogue does not know stay unchanged. Such a row may then share its position
    // with a catalogue row, for example both at 0, which Swap has to deal with.
    m_rows->CheckBrowseMode();
    m_rows->DisableControls();
    // Puts the order, the first row and the controls back on each way out, so that a failed server
    // call does not leave the grid unsorted or frozen.
    struct Restore {
        ClientDataSet* ds;
        QString index;
        ~Restore()
        {
            ds->SetIndexFieldNames(index);
            ds->First();
            ds->EnableControls();
        }
    } restore{m_rows, m_f.index};
    // While the position field is being written the rows must not be sorted by it, or they would
    // move during the work.
    m_rows->SetIndexFieldNames(QString());
    OpenCatalogue();
    // Catalogue rows of fields the list no longer has are left out.
    for (m_view->First(); !m_view->Eof();) {
        // After a delete the cursor already stands on the next row, so Next is called just for
        // rows that are kept. The deletes affect the local copy alone: nothing is sent from here,
        // and SendToSystem opens the catalogue again.
        if (!m_listDataSet || !m_listDataSet->FindField(m_view->FieldByName(FColumn).AsString()))
            m_view->Delete();
        else
            m_view->Next();
    }
    for (m_view->First(); !m_view->Eof(); m_view->Next()) {
        const QString name = m_view->FieldByName(FColumn).AsString();
        const bool internal = BoolOf(*m_view, FInner);
        const bool found = m_rows->Locate(m_f.column, Variant(name), platform::loCaseInsensitive);
        if (found) {
            m_rows->Edit();
        } else {
            // Outside design mode internal columns must not appear: one not yet in the rows is
            // skipped here, and one already there is removed after the post below. In design mode
            // both stay, with edit unticked.
            if (internal && !m_design)
                continue;
            m_rows->Append();
        }
        m_rows->FieldByName(m_f.column).SetAsString(name);
        m_rows->FieldByName(m_f.index).SetValue(m_view->FieldByName(FIndex).Value());
        m_rows->FieldByName(FCaption).SetValue(m_view->FieldByName(FCaption).Value());
        m_rows->FieldByName(FWidth).SetValue(m_view->FieldByName(FWidth).Value());
        m_rows->FieldByName(m_f.visible).SetAsBoolean(BoolOf(*m_view, FVisible));
        m_rows->FieldByName(m_f.edit).SetAsBoolean(!internal);
        m_rows->Post();
        if (internal && !m_design)
            m_rows->Delete();
    }
}

void TBrowseSetupForm::SendToSystem()
{
    WaitScope wait;
    // Merges the rows into a fresh copy of the catalogue. Catalogue rows with no counterpart in
    // the dialog are kept, so a column left out here is not deleted from the system.
    m_rows->CheckBrowseMode();
    OpenCatalogue();
    const int rowCount = m_rows->RecordCount();
    const platform::Bookmark here = m_rows->GetBookmark();
    for (int row = 0; row < rowCount; ++row) {
        m_rows->SetRecNo(row + 1);
        const QString name = m_rows->FieldByName(m_f.column).AsString();
        if (name.isEmpty())
            continue;
        const bool user = BoolOf(*m_rows, m_f.edit);
        // A known column keeps its data type and its SumTag, LeftFixTag and FindTag; these are set
        // just for new rows. A new row whose field the list lacks gets the type letter "O".
        if (m_view->Locate(FColumn, Variant(name), platform::loCaseInsensitive)) {
            m_view->Edit();
        } else {
            m_view->Append();
            m_view->FieldByName(QStringLiteral("DataObject")).SetAsString(DataObject);
            m_view->FieldByName(QStringLiteral("ShowNo")).SetAsString(ShowNo);
            m_view->FieldByName(FColumn).SetAsString(name);
            const platform::Field* field = m_listDataSet ? m_listDataSet->FindField(name) : nullptr;
            m_view->FieldByName(QStringLiteral("DataType"))
                .SetAsString(field ? TGUIData::DataTypeLetter(field->DataType()) : QStringLiteral("O"));
            m_view->FieldByName(QStringLiteral("SumTag")).SetAsBoolean(false);
            m_view->FieldByName(QStringLiteral("LeftFixTag")).SetAsBoolean(false);
            m_view->FieldByName(QStringLiteral("FindTag")).SetAsBoolean(user);
        }
        m_view->FieldByName(FIndex).SetValue(m_rows->FieldByName(m_f.index).Value());
        m_view->FieldByName(FCaption).SetValue(m_rows->FieldByName(FCaption).Value());
        m_view->FieldByName(FWidth).SetValue(m_rows->FieldByName(FWidth).Value());
        m_view->FieldByName(FVisible).SetAsBoolean(BoolOf(*m_rows, m_f.visible));
        m_view->FieldByName(FInner).SetAsBoolean(!user);
        m_view->Post();
    }
    // The loop moved the cursor through the rows, so the user's place is restored.
    if (m_rows->BookmarkValid(here))
        m_rows->GotoBookmark(here);
    // Rows placed in the grid are numbered 0, 1, 2 ... in their order;
    // those with -1 keep it.
    int n = 0;
    // For example -1, 0, 0, 3 becomes -1, 0, 1, 2: the -1 sorts first and does not use up a
    // number. An empty position sorts as 0 and is then given a number.
    for (int row : RowsInOrder(*m_view, FIndex)) {
        m_view->SetRecNo(row + 1);
        const Variant index = m_view->FieldByName(FIndex).Value();
        if (!index.IsEmpty() && index.ToInt64() == -1)
            continue;
        if (index.IsEmpty() || index.ToInt64() != n) {
            m_view->Edit();
            m_view->FieldByName(FIndex).SetAsInteger(n);
            m_view->Post();
        }
        ++n;
    }
    // Done before XMLData is read, so that the packet holds the rows in their final state and not
    // a record of the edits. The whole result goes out in one call, after all the local work has
    // succeeded.
    m_view->MergeChangeLog();
    platform::VariantArray args{Variant(m_view->XMLData())};
    m_server->Call(QStringLiteral("UpdatesDataObject"), args, {});
}

void TBrowseSetupForm::MoveUp()
{
    Swap(true);
}

void TBrowseSetupForm::MoveDown()
{
    Swap(false);
}

void TBrowseSetupForm::Swap(bool up)
{
    // Exchanges the position values of two neighbours instead of moving rows; as m_rows is sorted
    // by that field, the display follows.
    m_rows->CheckBrowseMode();
    if (m_rows->IsEmpty())
        return;
    const int at = m_rows->RecNo();
    // The first row cannot go up nor the last one down.
    if ((up && at <= 1) || (!up && at >= m_rows->RecordCount()))
        return;
    // Both rows are held by bookmark, since their record numbers change as soon as a position is
    // written and the rows are sorted again.
    const platform::Bookmark moved = m_rows->GetBookmark();
    m_rows->SetRecNo(at + (up ? -1 : 1));
    const platform::Bookmark other = m_rows->GetBookmark();
    m_rows->GotoBookmark(moved);
    int a = m_rows->FieldByName(m_f.index).AsInteger();
    m_rows->GotoBookmark(other);
    int b = m_rows->FieldByName(m_f.index).AsInteger();
    if (a == b) {
        // Equal positions (after "缺省值") cannot be swapped: number the rows first.
        Renumber();
        // Renumber has moved the cursor and changed the values, so both are read again; neighbours
        // now differ by 1.
        m_rows->GotoBookmark(moved);
        a = m_rows->FieldByName(m_f.index).AsInteger();
        m_rows->GotoBookmark(other);
        b = m_rows->FieldByName(m_f.index).AsInteger();
    }
    // The neighbour is written first. Moving a row at 4 above one at 3: the neighbour gets 4, then
    // the moved row gets 3. Between the two posts both hold 4, which the bookmarks tolerate.
    m_rows->Edit();
    m_rows->FieldByName(m_f.index).SetAsInteger(a);
    m_rows->Post();
    m_rows->GotoBookmark(moved);
    m_rows->Edit();
    m_rows->FieldByName(m_f.index).SetAsInteger(b);
    m_rows->Post();
    // The cursor ends on the moved row, so pressing the button again moves the same row further.
    m_rows->GotoBookmark(moved);
}
