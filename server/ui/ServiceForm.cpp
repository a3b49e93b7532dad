/*
 * Shows who is logged in to the server and decides when the server ends. A change in the core's
 * user list triggers RefreshOnlineUsers, which rebuilds the in-memory data set m_online that the
 * grid displays, then widens the columns and updates the labels. The grid is attached to that data
 * set while the window is shown and detached while it is hidden. Confirmed exits and the end of
 * the desktop session meet in Exit, which sets m_closing so that closeEvent lets the window go.
 * Relayout places the child widgets by hand.
 */
#include "server/ui/ServiceForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXExtCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FieldDefs.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "server/core/session/OnlineUsers.h"
#include "server/core/settings/ServiceConst.h"
#include "server/core/ServiceCore.h"
#include "server/ui/AboutBoxForm.h"
#include "server/ui/ConfigSQLForm.h"
#include "server/ui/DatabaseBForm.h"
#include "server/ui/ServerUi.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QSystemTrayIcon>

#include <algorithm>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

constexpr int TitleHeight = 28;
constexpr int StatusHeight = 22;

QIcon ServerIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

} // namespace

// The order matters: the field definitions must exist before CreateDataSet, and the data set
// before the view is attached to it. Looks, rows and geometry come last because they work on the
// finished widgets.
TServiceForm::TServiceForm(ServiceCore& core, bool useTray, QWidget* parent)
    : TQXCustomForm(parent, Qt::Window), m_core(core), m_online(std::make_unique<ClientDataSet>(QStringLiteral("cdsOnline"))),
      m_useTray(useTray)
{
    setObjectName(QStringLiteral("ServiceForm"));
    setWindowTitle(ServiceConst::ServerTitle);
    setWindowIcon(ServerIcon());
    setSizeGripEnabled(false);
    // Relayout touches child widgets that do not exist yet. The window is still hidden, so Qt
    // holds the resize event back until it is shown.
    resize(720, 420);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* system = MainMenu->addMenu(QStringLiteral("系统(&S)"));
    miDatabase = system->addAction(QStringLiteral("账套管理(&D)"), this, &TServiceForm::OpenAccountSetManager);
    system->addSeparator();
    miExit = system->addAction(QStringLiteral("退出(&X)"), this, &TServiceForm::RequestExit);
    QMenu* help = MainMenu->addMenu(QStringLiteral("帮助(&H) "));
    miHelp = help->addAction(QStringLiteral("帮助(&H)"));
    miHelp->setEnabled(false);   // the server has no help text
    miAbout = help->addAction(QStringLiteral("关于") + ServiceConst::ServerTitle + QStringLiteral("(&A)..."), this,
                              &TServiceForm::ShowAboutBox);

    TrayMenu = new QMenu(this);
    tmOpen = TrayMenu->addAction(QStringLiteral("打开") + ServiceConst::ServerTitle + QStringLiteral("(&M)"), this,
                                 &TServiceForm::ShowMainWindow);
    TrayMenu->addSeparator();
    tmExit = TrayMenu->addAction(QStringLiteral("退出(&X)"), this, &TServiceForm::RequestExit);
    tmAbout = TrayMenu->addAction(QStringLiteral("关于(&A)..."), this, &TServiceForm::ShowAboutBox);

    lbTitle = new QLabel(OnlineUsers::Title, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QXFrame::SetTag(lbTitle, -101);   // keeps its own 12-point type
    QFont titleFont = QXConst::LooksFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    lbTitle->setAutoFillBackground(true);

    pnTop = new TQXPanel(this);
    pnTop->setObjectName(QStringLiteral("pnTop"));
    pnTop->BorderShape()->SetBorderStyle(qbsNone);
    pnBottom = new TQXPanel(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->BorderShape()->SetBorderStyle(qbsNone);

    // The list: every field of the online-user rows; the grid shows those
    // with a width, the account-set column the set's description.
    for (const OnlineUsers::Field& f : OnlineUsers::Fields) {
        const QString name = QLatin1String(f.name);
        // A field with size 30 becomes a WideString of 30. One with size 0 becomes a String of 64,
        // unless its name marks it as a time or a flag; then the size stays 0.
        FieldType type = f.size > 0 ? FieldType::WideString : FieldType::String;
        if (name == u"LoginTime" || name == u"LogoutTime")
            type = FieldType::DateTime;
        else if (name == u"AcceTag" || name == u"Online")
            type = FieldType::Boolean;
        m_online->GetFieldDefs().Add(name, type, f.size > 0 ? f.size : (type == FieldType::String ? 64 : 0));
    }
    m_online->CreateDataSet();
    // The list is for display only; RefreshOnlineUsers lifts this lock while it rewrites the rows.
    m_online->SetReadOnly(true);

    grdOnline = new platform::ui::Grid(this);
    grdOnline->setObjectName(QStringLiteral("grdOnline"));
    tvOnline = grdOnline->CreateView();
    tvOnline->setObjectName(QStringLiteral("tvOnline"));
    tvOnline->SetEditing(false);
    tvOnline->SetRowSelect(true);
    tvOnline->setSortingEnabled(false);
    tvOnline->SetNoDataText(QStringLiteral(" "));
    tvOnline->SetDataSet(m_online.get());
    for (const OnlineUsers::Field& f : OnlineUsers::Fields) {
        // Fields without a width stay in the data set but get no column.
        if (f.width <= 0)
            continue;
        const QString name = QLatin1String(f.name);
        // The account-set column reads DBDesc but keeps the caption, width and object name that
        // belong to DBName, so it is found as tvOnlineDBName.
        platform::ui::GridColumn* column = tvOnline->CreateColumn(name == u"DBName" ? QStringLiteral("DBDesc") : name);
        column->setObjectName(QStringLiteral("tvOnline") + name);
        column->SetCaption(QString::fromUtf8(f.caption));
        column->SetWidth(f.width);
        if (name == u"LoginTime")
            column->SetDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    }

    lbNoUser = new QLabel(OnlineUsers::EmptyLabel, this);
    lbNoUser->setObjectName(QStringLiteral("lbNoUser"));
    lbNoUser->setAlignment(Qt::AlignCenter);
    // The label lies over the grid; mouse events have to pass through it to the rows below.
    lbNoUser->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbDesignMode = new QLabel(QStringLiteral("设计模式被开启"), this);
    lbDesignMode->setObjectName(QStringLiteral("lbDesignMode"));
    lbDesignMode->setStyleSheet(QStringLiteral("color: maroon"));
    lbDesignMode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbDesignMode->setVisible(m_core.DesignMode());
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));

    // Without a tray TrayIcon stays null, which is why Exit tests it before use.
    if (m_useTray) {
        TrayIcon = new QSystemTrayIcon(ServerIcon(), this);
        TrayIcon->setToolTip(QStringLiteral("正在运行 - ") + windowTitle());
        TrayIcon->setContextMenu(TrayMenu);
        connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick)
                ShowMainWindow();
        });
        connect(TrayIcon, &QSystemTrayIcon::messageClicked, this, &TServiceForm::ShowMainWindow);
        TrayIcon->show();
    }

    connect(&m_core.OnlineUsers(), &TOnlineUsers::Changed, this, &TServiceForm::RefreshOnlineUsers);
    // The cast gives null when the application object is not a GUI one, and the session hook is
    // then left out.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { EndSession(); });

    EnsureLooks();
    RefreshOnlineUsers();
    Relayout();
}

// The member m_online is destroyed before the QWidget base deletes the grid, so the view must let
// go of the data set here or it would keep a dangling pointer.
TServiceForm::~TServiceForm()
{
    tvOnline->SetDataSet(nullptr);
}

QString TServiceForm::ExitQuestion(int users)
{
    return QStringLiteral("当前有 %1 个使用者连接到此服务器，退出将断开他们的连接，是否退出？").arg(users);
}

// With no users online it ends the server without asking. An answer other than 1 leaves everything
// running and returns false.
bool TServiceForm::RequestExit()
{
    const int users = int(m_core.OnlineUsers().Rows().size());
    if (users > 0 && QXUtils::AskQuestion(ExitQuestion(users)) != 1)
        return false;
    Exit();
    return true;
}

void TServiceForm::EndSession()
{
    Exit();
}

void TServiceForm::Exit()
{
    // Must be set before close(), since closeEvent refuses to close the window while this is
    // false.
    m_closing = true;
    if (TrayIcon)
        TrayIcon->hide();
    close();
    emit Exited();
}

void TServiceForm::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // Refused by default; from here on the window is hidden or the user is asked first.
    event->ignore();
    if (m_useTray) {
        hide();   // the tray icon stays; the server keeps serving
        return;
    }
    // Without a tray the close box is the way to end the server.
    const int users = int(m_core.OnlineUsers().Rows().size());
    const QString question = users > 0 ? ExitQuestion(users)
                                       : QStringLiteral("是否退出") + ServiceConst::ServerTitle + QStringLiteral("？");
    if (QXUtils::AskQuestion(question) == 1)
        Exit();
}

// Also brings back a minimised window. If it was hidden, showing it runs showEvent, which
// reattaches the list.
void TServiceForm::ShowMainWindow()
{
    showNormal();
    raise();
    activateWindow();
}

void TServiceForm::ToggleDesignMode()
{
    m_core.SetDesignMode(!m_core.DesignMode());
    // Reads the mode back from the core, so the label shows what is in force there.
    lbDesignMode->setVisible(m_core.DesignMode());
}

// The base goes first, so a key it has already changed is no longer matched below. Both shortcuts
// write 0 through the reference before acting, so the caller no longer sees the letter.
void TServiceForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TQXCustomForm::DoKeyDown(key, shift);
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    // All three modifiers must be held: Ctrl+Shift+Alt+Q passes, Ctrl+Alt+Q does not. Other
    // modifiers, such as the keypad flag, are masked out.
    if ((shift & all) != all)
        return;
    if (key == Qt::Key_Q) {
        key = 0;
        OpenProviderEditor();
    } else if (key == Qt::Key_D) {
        key = 0;
        ToggleDesignMode();
    }
}

void TServiceForm::OpenAccountSetManager()
{
    try {
        // The form works on this connection, so the connection has to outlive it; the inner block
        // ends the form first. If opening fails, the error is shown and the reload is skipped.
        std::unique_ptr<platform::sql::Connection> systemDb = m_core.OpenSystemDatabase();
        {
            TDatabaseBForm form(m_core, *systemDb, this);
            form.exec();
        }
        // Runs however the dialog was closed. The refresh must follow it, because rows without a
        // description of their own take theirs from the account sets.
        m_core.ReloadAccountSets();
        RefreshOnlineUsers();
    } catch (...) {
        ServerUi::ShowCurrentError();
    }
}

void TServiceForm::OpenProviderEditor()
{
    try {
        std::unique_ptr<platform::sql::Connection> systemDb = m_core.OpenSystemDatabase();
        TConfigSQLForm form(*systemDb, this);
        // A failure here is reported and the editor does not open.
        form.LoadDefinitions();
        form.exec();
    } catch (...) {
        ServerUi::ShowCurrentError();
    }
}

void TServiceForm::ShowAboutBox()
{
    TAboutBoxForm about(this, windowTitle(), m_core.Settings().InstallPath);
    about.exec();
}

// Rebuilds the whole list instead of patching single rows. It also runs while the window is
// hidden, so m_online keeps up with the core even when the view is detached.
void TServiceForm::RefreshOnlineUsers()
{
    const std::vector<TOnlineUser> rows = m_core.OnlineUsers().Rows();
    // Remembers the selected login by its ID, since the row positions are lost when the data set
    // is emptied.
    const QString current = m_online->IsEmpty() ? QString() : m_online->FieldByName(QStringLiteral("LoginID")).AsString();
    // Keeps the grid from following each step of the rebuild; EnableControls below ends this.
    m_online->DisableControls();
    m_online->SetReadOnly(false);
    m_online->EmptyDataSet();
    for (const TOnlineUser& row : rows) {
        // The row's own description wins; otherwise the account set is looked up by name, and if
        // it is unknown the text stays empty.
        QString desc = row.DBDesc;
        if (desc.isEmpty())
            if (const auto set = m_core.FindAccountSet(row.DBName))
                desc = set->DBDesc;
        // The values go in by position, so their order must match OnlineUsers::Fields, from which
        // the constructor defined the fields. A new field there needs a value at the same place
        // here.
        m_online->AppendRecord({Variant(row.LoginID), Variant(row.UserID), Variant(row.UserName), Variant(row.LoginTime),
                                Variant(row.SysNo), row.LogoutTime ? Variant(*row.LogoutTime) : Variant::Null(),
                                Variant(row.CompName), Variant(row.IPAddres), Variant(row.MacNo), Variant(row.DBName),
                                Variant(desc), Variant(row.AcceTag), Variant(row.UseModule), Variant(row.LastErrorInfo),
                                Variant(row.Online)});
    }
    m_online->MergeChangeLog();
    // Starts at the first row; the remembered login is searched for only if there was one.
    m_online->First();
    if (!current.isEmpty())
        m_online->Locate(QStringLiteral("LoginID"), Variant(current));
    m_online->SetReadOnly(true);
    m_online->EnableControls();
    FitColumnsToText();
    lbNoUser->setVisible(m_core.OnlineUsers().EmptyLabelVisible());
    lbStatus->setText(m_core.OnlineUsers().StatusText());
}

// Every shown column at least as wide as its caption and its texts (a
// long user name, the log-in time, the account set's description), never
// narrower than its design width.
void TServiceForm::FitColumnsToText()
{
    const QFontMetrics metrics(tvOnline->font());
    const QFontMetrics header(tvOnline->horizontalHeader()->font());
    platform::ui::DataSetModel* model = tvOnline->Model();
    constexpr int padding = 14;
    for (int c = 0; c < tvOnline->ColumnCount(); ++c) {
        platform::ui::GridColumn* column = tvOnline->Columns(c);
        if (!column->Visible())
            continue;
        // Starts from the current width, so columns grow but do not shrink here. With width 80, a
        // caption of 50 and a longest text of 95 pixels, the result is max(80, 64, 109) = 109, and
        // a later refresh with shorter texts keeps 109.
        int width = std::max(column->Width(), header.horizontalAdvance(column->Caption()) + padding);
        for (int r = 0; r < model->rowCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(model->CellText(r, c)) + padding);
        if (width != column->Width())
            column->SetWidth(width);
    }
}

// Stacks menu, title, upper panel, grid, lower panel and status line from top to bottom. There is
// no layout object, so it must run after each change of size.
void TServiceForm::Relayout()
{
    const QXConst::LookSettings& looks = QXConst::Looks();
    const int w = width();
    const int menu = MainMenu->sizeHint().height();
    MainMenu->setGeometry(0, 0, w, menu);
    lbTitle->setGeometry(0, menu, w, TitleHeight);
    lbDesignMode->setGeometry(w - 180, menu, 172, TitleHeight);
    // A window 420 high with a menu of 22 leaves 420 - 22 - 28 - 22 = 348. The limit of 0 keeps a
    // very small window from giving a negative height.
    const int area = std::max(0, height() - menu - TitleHeight - StatusHeight);
    // Whole rows: what is left over goes to the thin panels above and below.
    const int spare = SpareGridHeight(area);
    // The panels share the spare height plus 2 pixels, and an odd pixel goes to the lower one. A
    // spare of 7 gives 4 above and 5 below, so an area of 348 leaves the grid 339.
    const int top = spare / 2 + 1;
    const int bottom = spare - spare / 2 + 1;
    pnTop->setGeometry(0, menu + TitleHeight, w, top);
    grdOnline->setGeometry(0, menu + TitleHeight + top, w, std::max(0, area - top - bottom));
    pnBottom->setGeometry(0, menu + TitleHeight + area - bottom, w, bottom);
    lbStatus->setGeometry(6, height() - StatusHeight, w - 12, StatusHeight);
    const int labelWidth = w * 2 / 3;
    // Centred over two thirds of the width: at 720 it is 480 wide and starts at 120. With the
    // default looks it begins 23 + 20 = 43 pixels below the grid's top, one row under the header.
    lbNoUser->setGeometry((w - labelWidth) / 2, grdOnline->y() + looks.GridHeaderHeight + looks.GridDataRowHeight,
                          labelWidth, looks.GridDataRowHeight + 4);
    // Keeps the label above the grid, which would otherwise be able to cover it.
    lbNoUser->raise();
}

void TServiceForm::resizeEvent(QResizeEvent* event)
{
    TQXCustomForm::resizeEvent(event);
    Relayout();
}

// Undoes the detaching of hideEvent. The view is attached before the refresh because
// FitColumnsToText measures the texts through the view's model.
void TServiceForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    tvOnline->SetDataSet(m_online.get());
    RefreshOnlineUsers();
}

void TServiceForm::hideEvent(QHideEvent* event)
{
    TQXCustomForm::hideEvent(event);
    // Detached while hidden: changes of the list cost no drawing.
    tvOnline->SetDataSet(nullptr);
}
