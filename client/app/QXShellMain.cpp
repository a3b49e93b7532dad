/*
 * Runs the client's main window: it builds the actions, menus, toolbar and status bar, takes the
 * user through the log-in and routes commands to the module form in front. A menu entry, button or
 * key triggers a named QAction, whose command asks the active form for an interface and calls it
 * inside RunSafely. UpdateActions recomputes which actions are enabled when the active form
 * changes, and menus and linked buttons follow through QAction::changed. The first activation
 * starts LoginSequence, which loads the module list, opens the main page and starts the keep-alive
 * timer. Actions must exist before menus, toolbar and shortcuts are built.
 */
#include "client/app/QXShellMain.h"

#include "client/app/AboutBox.h"
#include "client/ChildShell.h"
#include "client/FormHandles.h"
#include "client/IQXActions.h"
#include "client/IQXChildForm.h"
#include "client/LoginInfoForm.h"
#include "client/MPasswordForm.h"
#include "client/QXDllRef.h"
#include "client/UpDemHistoryForm.h"
#include "client/UpDemInfoForm.h"
#include "client/WHPartsInfoForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// Eighteen blanks stand in for an empty status panel, so that the framed labels keep a visible
// width before log-in and after ClearStatus.
const QString Blank18 = QString(18, QLatin1Char(' '));

// The text of the exception being handled, copied at once (an exception a
// plug-in threw lives in that library's memory); empty for the silent abort.
QString CurrentErrorText()
{
    QString text;
    // The text is obtained by swapping in a handler that stores the message instead of showing it,
    // then letting the normal reporting code decode the exception. This must run inside a catch
    // block, while there is a current exception to report.
    platform::ui::ErrorHandler previous =
        platform::ui::SetErrorHandler([&text](QWidget*, const QString& message) { text = message; });
    platform::ui::ReportCurrentException(nullptr);
    // The previous handler has to be back before this function returns, because the temporary one
    // holds a reference to the local text.
    platform::ui::SetErrorHandler(std::move(previous));
    return text;
}

// The background laid over the client area while the log-in dialog shows.
class TLoginFace : public QWidget {
public:
    explicit TLoginFace(QWidget* parent) : QWidget(parent)
    {
        // FormActivate searches for a child of exactly this name to tell that a log-in is on
        // screen, so the two spellings must stay the same.
        setObjectName(QStringLiteral("LoginFaceFrom"));
        // paintEvent fills the whole rectangle itself, so Qt need not erase the background first,
        // which avoids flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x2b, 0x57, 0x97));
        gradient.setColorAt(1, QColor(0x9c, 0xbc, 0xe3));
        p.fillRect(rect(), gradient);
        QFont font = p.font();
        // Twice the default size but at least 14 points: 9 gives 18, while 6 gives 14. A font set
        // in pixels reports a point size of -1, which becomes -2 and also ends at 14.
        font.setPointSize(std::max(14, font.pointSize() * 2));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255, 200));
        // The text rectangle is the upper half of the widget and the title sits on its lower edge.
        // With a height of 600 the bottom moves up by 300, so the title stands just above the
        // middle.
        p.drawText(rect().adjusted(0, 0, 0, -height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                   TQXShellMainForm::ProductTitle);
    }
};

} // namespace

// One row of the action table in CreateActions. The name becomes the QAction's object name and the
// key under which menus, buttons and UpdateActions find it, so renaming a row means changing those
// places too. An empty shortcut string means no key.
struct TQXShellMainForm::ActionDef {
    const char* name;
    const char* category;
    QString caption;
    const char* shortcut;
    std::function<void()> execute;   // empty: nothing
    QString hint = QString();
};

// ------------------------------------------------------------------ creation

TQXShellMainForm::TQXShellMainForm(TChildShell& shell, QWidget* parent) : TQXCustomMDIForm(shell, parent)
{
    setObjectName(QStringLiteral("QXShellMainForm"));
    // The module area sits between the toolbar and title bar above and the
    // status bar below.
    QWidget* mdi = takeCentralWidget();
    // The module area was taken out of the window above and goes back in as one row of this
    // column. Until the layout adopts it again it has no place in the window.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("plBody"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(CloseDebounce);
    // The timer stops itself at its first timeout and so works as a single shot. Its isActive() is
    // the flag the close buttons test to ignore clicks that follow too closely.
    connect(TimerClose, &QTimer::timeout, TimerClose, &QTimer::stop);
    TimerLJ = new QTimer(this);
    TimerLJ->setObjectName(QStringLiteral("TimerLJ"));
    TimerLJ->setInterval(KeepAliveInterval);
    connect(TimerLJ, &QTimer::timeout, this, &TQXShellMainForm::KeepAlive);

    // The order matters: the menus and the toolbar look actions up by name, and InstallShortcuts
    // reads the keys from the finished action list. The panels added to the column below are
    // created in these calls as well.
    CreateActions();
    CreateMenus();
    CreateToolbar();
    CreateStatusBar();
    InstallShortcuts();

    column->addWidget(plMainToolbar);
    column->addWidget(plTitleBar);
    column->addWidget(mdi, 1);
    column->addWidget(plStatusBar);
    setCentralWidget(m_body);
    // Connected only now because the refresh touches buttons and menu entries that the calls above
    // create.
    connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this] { RefreshShellActions(); });

    // Hiding comes after the toolbar is built on purpose. LinkButton passes on changes of
    // visibility and not the initial state, so the button linked to BillUnToText disappears only
    // because its action is hidden after the link was made.
    for (const char* hidden : {"FileOpen", "FileClose", "BillUnToText"})
        Action(QLatin1String(hidden))->setVisible(false);
    setWindowTitle(ProductTitle);
    ApplyMenuFont();
    plMainToolbar->hide();
    plTitleBar->hide();
    menModInfobar->setChecked(false);
    RegisterPartInfoDialog(shell, this);
    // The first 100 ms after creation ignore the close buttons as well.
    TimerClose->start();
}

TQXShellMainForm::~TQXShellMainForm()
{
    // The module forms close while this part of the window still answers
    // the shell (busy state, status bar); only then do its signals go.
    ReleaseModules();
    // The base class destructor runs after this one and may still change the module area. Without
    // the disconnect, an activation signal could call into a window whose own part is already
    // destroyed.
    disconnect(MdiArea(), nullptr, this, nullptr);
}

// Creates one action from a table row, wires its command and registers it both in the ordered
// list, which decides shortcut priority, and in the lookup by name. The window owns the action.
QAction* TQXShellMainForm::AddAction(const ActionDef& def)
{
    auto* action = new QAction(def.caption, this);
    action->setObjectName(QLatin1String(def.name));
    action->setProperty("Category", QLatin1String(def.category));
    // The key is kept as a property and not set with setShortcut, because several actions share a
    // key and Qt would treat those as ambiguous. InstallShortcuts and DispatchShortcut read this
    // property instead.
    if (def.shortcut && *def.shortcut)
        action->setProperty("ShortCut", QKeySequence(QLatin1String(def.shortcut)));
    if (!def.hint.isEmpty()) {
        action->setToolTip(def.hint);
        action->setStatusTip(def.hint);
    }
    if (def.execute) {
        // The command is copied into the connection, since the table row is local to CreateActions
        // and is gone when the action is triggered.
        const std::function<void()> execute = def.execute;
        connect(action, &QAction::triggered, this, [this, execute] { RunSafely(execute); });
    } else {
        // An action without a command of its own starts disabled; module
        // forms may show and enable it by name.
        action->setEnabled(false);
    }
    m_actions.append(action);
    m_byName.insert(action->objectName(), action);
    return action;
}

void TQXShellMainForm::CreateActions()
{
    // These helpers turn a method pointer into a command. The active form is looked up when the
    // command runs, not when it is built, so one action serves whichever module is in front, and
    // it does nothing when that form lacks the interface.
    const auto child = [this](void (IQXChildForm::*op)()) {
        return [this, op] {
            if (IQXChildForm* form = ActiveChildForm())
                (form->*op)();
        };
    };
    const auto data = [this](void (IQXDataActions::*op)()) {
        return [this, op] {
            if (IQXDataActions* form = ActiveDataActions())
                (form->*op)();
        };
    };
    const auto row = [this](void (IQXRowActions::*op)()) {
        return [this, op] {
            if (IQXRowActions* form = ActiveRowActions())
                (form->*op)();
        };
    };
    const auto doc = [this](void (IQXDocActions::*op)()) {
        return [this, op] {
            if (IQXDocActions* form = ActiveDocActions())
                (form->*op)();
        };
    };
    // The captured pointer refers to a string literal, which lives as long as the program, so
    // keeping it in the command is valid.
    const auto edit = [this](const char* method) { return [this, method] { EditCommand(method); }; };

    const QList<ActionDef> defs{
        {"FileOpen", "File", QStringLiteral("打开(&O)"), "", {}},
        {"menUpline", "Help", QStringLiteral("在线支持(&L)..."), "", [this] { ShowSupportRequest(); }},
        {"FileClose", "File", QString(), "", [this] { CloseActive(); }},
        {"BillRowList", "Bill", QStringLiteral("行明细(&L)"), "Ctrl+L", doc(&IQXDocActions::RowList)},
        {"BillPartQuery", "Bill", QStringLiteral("存货库存查询"), "Ctrl+W", doc(&IQXDocActions::PartQuery)},
        {"BillDemandList", "Bill", QStringLiteral("存货预测量明细(&D)"), "Ctrl+Q",
         [this] {
             // Two kinds of form answer this command. The row interface is asked first, and the
             // list interface gets its turn only when the form offers no row interface, so at most
             // one of the calls is made.
             if (IQXRowActions* form = ActiveRowActions())
                 form->DemandList();
             else if (IQXListActions* list = ActiveListActions())
                 list->ForecastStock();
         }},
        {"FileSave", "File", QStringLiteral("保存(&S)"), "Ctrl+S", child(&IQXChildForm::Save)},
        {"BillSetup", "Bill", QStringLiteral("设置(&B)"), "Ctrl+B",
         [this] {
             if (IQXDocActions* form = ActiveDocActions())
                 form->Setup();
             else if (IQXListActions* list = ActiveListActions())
                 list->Setup();
         }},
        {"FilePrintPreview", "File", QStringLiteral("打印预览(&V)"), "", child(&IQXChildForm::PrintPreview)},
        {"FilePrint", "File", QStringLiteral("打印(&P)            "), "Ctrl+P", child(&IQXChildForm::Print)},
        {"BillGrossProfit", "Bill", QStringLiteral("毛利(&G)"), "Ctrl+G", doc(&IQXDocActions::GrossProfit)},
        {"DataRowInsert", "Data", QStringLiteral("在当前行之上插入新行(G)"), "", row(&IQXRowActions::RowInsert)},
        {"FileExit", "File", QStringLiteral("退出(&X)"), "", [this] { close(); }},
        {"BillPayType", "Bill", QStringLiteral("付款方式(&Y)"), "Ctrl+Y", doc(&IQXDocActions::PayType)},
        {"DataRowMEnter", "Data", QStringLiteral("批量输入行(&H)"), "", row(&IQXRowActions::RowMultiEnter)},
        {"BillVolAndWeight", "Bill", QStringLiteral("体积与重量计算(&W)"), "Ctrl+W",
         doc(&IQXDocActions::VolumeAndWeight)},
        {"BillBookOfAccount", "Bill", QStringLiteral("事务日记帐(&J)"), "Ctrl+J", doc(&IQXDocActions::BookOfAccount)},
        {"BillPrintDoc", "Bill", QStringLiteral("凭证编辑(&T)"), "", doc(&IQXDocActions::PrintDoc)},
        {"BillUnToText", "Bill", QStringLiteral("撤销凭证核准(&A)"), "Ctrl+O", doc(&IQXDocActions::UnToText),
         QStringLiteral("撤销凭证核准(&A)")},
        {"BillLastPrice", "Bill", QStringLiteral("上次价格(&P)"), "Ctrl+R", doc(&IQXDocActions::LastPrice)},
        {"HelpContents", "Help", QStringLiteral("内容(&C)"), "", {}},
        {"HelpTopicSearch", "Help", QStringLiteral("内容帮助(&T)"), "", {}},
        {"BillShowKJDoc", "Bill", QStringLiteral("联查记帐凭证"), "F11", child(&IQXChildForm::ShowVoucher),
         QStringLiteral("联查记帐凭证")},
        {"HelpOnHelp", "Help", QStringLiteral("内容帮助(&H)"), "", {}},
        {"EditUndo", "Edit", QStringLiteral("撤销(&U)"), "Ctrl+Z", edit("undo")},
        {"EditCopy", "Edit", QStringLiteral("拷贝(&C)"), "Ctrl+C", edit("copy")},
        {"EditPaste", "Edit", QStringLiteral("粘贴(&P)"), "Ctrl+V", edit("paste")},
        {"EditCut", "Edit", QStringLiteral("剪切(&T)"), "Ctrl+X", edit("cut")},
        {"EditDelete", "Edit", QStringLiteral("删除(&D)"), "Del", edit("del")},
        {"EditSelectAll", "Edit", QStringLiteral("选择全部(&A)"), "", edit("selectAll")},
        {"DataFind", "Data", QStringLiteral("查找(&F)"), "Ctrl+F",
         [this] {
             // The data interface has precedence over the list interface, the same order that
             // Navigate uses. A form offering both receives only the first call.
             if (IQXDataActions* form = ActiveDataActions())
                 form->Find();
             else if (IQXListActions* list = ActiveListActions())
                 list->Find();
         }},
        {"HelpSetup", "Help", QStringLiteral("帮助设置(&S)"), "", {}},
        {"DataAppend", "Data", QStringLiteral("添加(&A)"), "Ctrl+A", data(&IQXDataActions::Append)},
        {"DataDelete", "Data", QStringLiteral("删除(&D)"), "", data(&IQXDataActions::Delete)},
        {"DataCancel", "Data", QStringLiteral("撤销(&C)"), "", data(&IQXDataActions::Cancel)},
        {"DataResume", "Data", QStringLiteral("恢复(&R)"), "", data(&IQXDataActions::Resume)},
        {"DataClose", "Data", QStringLiteral("关闭(&X)"), "", data(&IQXDataActions::Close)},
        {"DataCopy", "Data", QStringLiteral("复制(&C)"), "", data(&IQXDataActions::Copy)},
        {"DataNext", "Data", QStringLiteral("下一个凭证(&N)"), "F7", [this] { Navigate(2); }},
        {"DataPrior", "Data", QStringLiteral("前一个凭证(&P)"), "F6", [this] { Navigate(1); }},
        {"FilePrintSetup", "File", QStringLiteral("打印机设置(&T)"), "",
         [this] {
             QPrinter printer;
             QPrintDialog dialog(&printer, this);
             dialog.exec();
         }},
        {"FilePageSetup", "File", QStringLiteral("页面设置(&U)"), "",
         [this] {
             QPrinter printer;
             QPageSetupDialog dialog(&printer, this);
             dialog.exec();
         }},
        {"FileRun", "File", QStringLiteral("启动应用程序(&R)"), "",
         [this] {
             const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("启动应用程序"));
             if (!file.isEmpty())
                 QDesktopServices::openUrl(QUrl::fromLocalFile(file));
         }},
        {"DataFirst", "Data", QStringLiteral("第一个张凭证(&B)"), "F5", [this] { Navigate(0); }},
        {"DataLast", "Data", QStringLiteral("最后一张凭证(&L)"), "F8", [this] { Navigate(3); }},
        {"DataRowAppend", "Data", QStringLiteral("添加行(&I)"), "", row(&IQXRowActions::RowAppend)},
        {"DataRowDelete", "Data", QStringLiteral("删除行(&E)"), "Ctrl+E", row(&IQXRowActions::RowDelete)},
        {"DataRowCopy", "Data", QStringLiteral("复制行(M)"), "Ctrl+M", row(&IQXRowActions::RowCopy)},
        {"DataRowColCopyForPrior", "Data", QStringLiteral("从上面的单元格中复制(G)"), "",
         row(&IQXRowActions::RowColCopyForPrior)},
        {"DataRowColCopyForNext", "Data", QStringLiteral("从下面的单元格中复制(H)"), "",
         row(&IQXRowActions::RowColCopyForNext)},
        {"HelpAbout", "Help", QStringLiteral("关于(&A)"), "", [this] { ShowAbout(); }},
        {"ToolsSaveQuery", "Tools", QStringLiteral("保存查询(&S)"), "", {}},
        {"ToolsCustomize", "Tools", QStringLiteral("定制(&D)"), "", {}},
        {"ToolsUserReport", "Tools", QStringLiteral("用户报表(&R)"), "", {}},
        {"ToolsToMenu", "Tools", QStringLiteral("添加到私有菜单(&T)"), "", {}},
        {"ToolsHistory", "Tools", QStringLiteral("显示历史记录(&H)"), "", {}},
        {"BillBaseDoc", "Bill", QStringLiteral("基础凭证(&N)"), "Ctrl+N", doc(&IQXDocActions::BaseDoc)},
        {"BillTargetDoc", "Bill", QStringLiteral("目标凭证(&T)"), "Ctrl+T", doc(&IQXDocActions::TargetDoc)},
        {"BillNewContact", "Bill", QStringLiteral("新联系(&L)"), "", doc(&IQXDocActions::NewContact)},
        {"BillShowContact", "Bill", QStringLiteral("显示有关联系(&R)"), "", doc(&IQXDocActions::ShowContact)},
        {"BillToText", "Bill", QStringLiteral("保存为正文(&A)"), "Ctrl+O", doc(&IQXDocActions::ToText)},
        {"BillStateReport", "Bill", QStringLiteral("凭证状态报表(&E)"), "", doc(&IQXDocActions::StateReport)},
        {"BillSerialReport", "Bill", QStringLiteral("序列号事务报表(&S)"), "", doc(&IQXDocActions::SerialReport)},
        {"BillBatchReport", "Bill", QStringLiteral("批次编号事务报表(&B)"), "", doc(&IQXDocActions::BatchReport)},
        {"WinCloseAll", "Windows", QStringLiteral("关闭所有(&C)"), "", {}},
        {"WinUnloadDll", "Windows", QStringLiteral("卸载库(U)"), "", {}},
        {"WinMainFace", "Windows", QStringLiteral("主菜单界面(&M)"), "", {}},
        {"WinMessages", "Windows", QStringLiteral("消息/报警概览(&M)"), "", {}},
        {"FileSendEmail", "File", QStringLiteral("发送电子邮件(&E)"), "", child(&IQXChildForm::SendEmail)},
        {"FileSendMessage", "File", QStringLiteral("发送短消息(&M)"), "", child(&IQXChildForm::SendMessage)},
        {"FileToMSWord", "File", QStringLiteral("导出到 MS-&WORD"), "", child(&IQXChildForm::ToWord)},
        {"FileToMSExcel", "File", QStringLiteral("导出到 MS-&EXCEL"), "", child(&IQXChildForm::ToExcel)},
        {"FileLogout", "File", QStringLiteral("锁定屏幕(&L)"), "", {}},
        {"BillShowSaveTo", "Bill", QStringLiteral("显示另存为(&O)"), "", doc(&IQXDocActions::ShowSaveTo)},
        {"menHistoryUpline", "Help", QStringLiteral("历史服务支持(&H)..."), "", [this] { ShowSupportHistory(); }},
        {"FileRelogin", "File", QString(), "", {}},
        {"BillAccessories", "Bill", QStringLiteral("附件维护"), "F5", child(&IQXChildForm::Accessories),
         QStringLiteral("附件维护")},
        {"BillSerialNo", "Bill", QStringLiteral("存货序列号维护"), "F7", child(&IQXChildForm::SerialBatchNo),
         QStringLiteral("存货序列号维护")},
        {"BillBatchNo", "Bill", QStringLiteral("存货批次维护"), "F8", child(&IQXChildForm::SerialBatchNo),
         QStringLiteral("存货批次维护")},
        {"BillItemAttribute", "Bill", QStringLiteral("存货属性维护"), "F9", child(&IQXChildForm::ItemAttribute),
         QStringLiteral("存货属性维护")},
        {"FileModifyPassword", "File", QStringLiteral("修改密码"), "", [this] { ShowChangePassword(); }},
        {"DataRowEnterMQty", "Data", QStringLiteral("按存货总重量分配数量(&K)"), "",
         row(&IQXRowActions::RowEnterMultiQty)},
        {"DataRowExport", "Data", QStringLiteral("行数据导出(&U)"), "", row(&IQXRowActions::RowExport)},
        {"DataRowImport", "Data", QStringLiteral("行数据导入(&I)"), "", row(&IQXRowActions::RowImport)},
        // F12 leaves the client like FileExit: the same questions, then the log-out.
        {"Action1", "Tools", QStringLiteral("Action1"), "F12", [this] { close(); }},
        {"DataRowForCustM", "Data", QStringLiteral("批量选择客户型号(&G)"), "F7",
         row(&IQXRowActions::PickCustomerItems)},
    };
    // The order of the table is also the order of precedence for shared keys, so moving a row can
    // change which command a key runs.
    for (const ActionDef& def : defs)
        AddAction(def);
    // These two have commands and would start enabled. UpdateActions does not touch either of
    // them, so they stay disabled until something else enables them by name.
    Action(QStringLiteral("BillGrossProfit"))->setEnabled(false);
    Action(QStringLiteral("BillPayType"))->setEnabled(false);
}

// Makes a separate QAction for the menu that follows the named one. This allows a caption of its
// own in the menu, while enabled state and visibility come from the shared action. Without a
// caption the action's text is used, trimmed because FilePrint pads its text with blanks. Later
// changes of the action's text are not copied.
QAction* TQXShellMainForm::MenuEntry(QMenu* menu, const QString& actionName, const QString& caption)
{
    QAction* action = Action(actionName);
    // The entry mirrors its action: text of its own, the action's state.
    auto* entry = new QAction(caption.isEmpty() ? action->text().trimmed() : caption, menu);
    const QKeySequence key = ShortcutOf(action);
    if (!key.isEmpty()) {
        entry->setShortcut(key);
        // The widget context lets the menu display the key without making the entry compete for it
        // across the window. The window's own QShortcut objects handle the key press.
        entry->setShortcutContext(Qt::WidgetShortcut);
    }
    const auto mirror = [entry, action] {
        entry->setEnabled(action->isEnabled());
        entry->setVisible(action->isVisible());
    };
    // Called once by hand for the initial state; afterwards the changed signal keeps the entry in
    // step. Using the entry as context ends the connection when the entry is deleted.
    mirror();
    connect(action, &QAction::changed, entry, mirror);
    connect(entry, &QAction::triggered, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    menu->addAction(entry);
    return entry;
}

// Builds the menu bar and a set of menus that are on no bar. Most entries come from MenuEntry and
// follow a shared action; the log-in, export and two view entries are actions of their own and are
// wired here.
void TQXShellMainForm::CreateMenus()
{
    FuncManager = new QMenuBar(this);
    FuncManager->setObjectName(QStringLiteral("FuncManager"));
    FuncManager->setAccessibleName(QStringLiteral("主菜单"));
    setMenuBar(FuncManager);

    QMenu* file = FuncManager->addMenu(QStringLiteral("文件(&F) "));
    menRelogin = file->addAction(QStringLiteral("重新登录"));
    menRelogin->setObjectName(QStringLiteral("menRelogin"));
    connect(menRelogin, &QAction::triggered, this, [this] {
        // Without a session there is nothing to renew, so the entry does nothing.
        if (!Shell().LoggedIn())
            return;
        // The re-login reports its own failures.
        try {
            Shell().Relogin();
        } catch (...) {
        }
    });
    file->addSeparator();
    menExportTo = file->addAction(QStringLiteral("导出数据(&E)..."));
    menExportTo->setObjectName(QStringLiteral("menExportTo"));
    // This entry is not in the action table, so it has no automatic RunSafely and calls it
    // explicitly. UpdateActions enables it when the active form has the list interface.
    connect(menExportTo, &QAction::triggered, this, [this] {
        RunSafely([this] {
            if (IQXListActions* list = ActiveListActions())
                list->ExportTo();
        });
    });
    file->addSeparator();
    MenuEntry(file, QStringLiteral("FilePageSetup"));
    MenuEntry(file, QStringLiteral("FilePrint"));
    file->addSeparator();
    MenuEntry(file, QStringLiteral("FileModifyPassword"));
    file->addSeparator();
    MenuEntry(file, QStringLiteral("FileExit"));

    QMenu* edit = FuncManager->addMenu(QStringLiteral("编辑(&E) "));
    MenuEntry(edit, QStringLiteral("EditUndo"));
    edit->addSeparator();
    for (const char* name : {"EditCopy", "EditCut", "EditPaste"})
        MenuEntry(edit, QLatin1String(name));
    edit->addSeparator();
    MenuEntry(edit, QStringLiteral("EditDelete"));
    MenuEntry(edit, QStringLiteral("EditSelectAll"));

    QMenu* view = FuncManager->addMenu(QStringLiteral("视图(&V) "));
    menModInfobar = view->addAction(QStringLiteral("显示模块提示栏(&M)"));
    menModInfobar->setObjectName(QStringLiteral("menModInfobar"));
    menModInfobar->setCheckable(true);
    // Connected to triggered and not to toggled: ToggleTitleBar sets the check mark itself, and
    // setChecked() does not emit triggered, so the handler cannot call itself again.
    connect(menModInfobar, &QAction::triggered, this, [this](bool on) { ToggleTitleBar(on); });
    menStatusbar = view->addAction(QStringLiteral("显示状态栏(&T)"));
    menStatusbar->setObjectName(QStringLiteral("menStatusbar"));
    menStatusbar->setCheckable(true);
    menStatusbar->setChecked(true);
    connect(menStatusbar, &QAction::triggered, this, [this](bool on) { ToggleStatusBar(on); });
    view->addSeparator();
    MenuEntry(view, QStringLiteral("BillShowSaveTo"), QStringLiteral("显示项另存为(&O)"));

    QMenu* dataMenu = FuncManager->addMenu(QStringLiteral("数据(&D) "));
    const QList<QStringList> dataGroups{
        {"DataFind"},
        {"DataAppend", "DataDelete", "DataCancel", "DataClose"},
        {"FileSave", "BillToText"},
        {"DataNext", "DataPrior", "DataFirst", "DataLast"},
        {"DataRowMEnter", "DataRowForCustM", "DataRowEnterMQty"},
        {"DataRowAppend", "DataRowDelete", "DataRowInsert", "DataRowCopy"},
        {"DataRowExport", "DataRowImport"},
    };
    for (const QStringList& group : dataGroups) {
        // The separator is added before a group and skipped while the menu is empty, so there is
        // none at the top or at the end.
        if (!dataMenu->isEmpty())
            dataMenu->addSeparator();
        for (const QString& name : group) {
            if (name == QLatin1String("BillToText"))
                MenuEntry(dataMenu, name, QStringLiteral("审核(&A)"));
            else if (name == QLatin1String("DataRowCopy"))
                MenuEntry(dataMenu, name, QStringLiteral("复制当前行到下一新行(M)"));
            else
                MenuEntry(dataMenu, name);
        }
    }

    QMenu* bill = FuncManager->addMenu(QStringLiteral("凭证(&B) "));
    MenuEntry(bill, QStringLiteral("BillSetup"));
    bill->addSeparator();
    MenuEntry(bill, QStringLiteral("BillLastPrice"));
    MenuEntry(bill, QStringLiteral("BillPartQuery"), QStringLiteral("存货库存查询(&Q)"));
    MenuEntry(bill, QStringLiteral("BillDemandList"));
    bill->addSeparator();
    MenuEntry(bill, QStringLiteral("BillBaseDoc"));
    MenuEntry(bill, QStringLiteral("BillTargetDoc"));

    QMenu* about = FuncManager->addMenu(QStringLiteral("关于(&A) "));
    MenuEntry(about, QStringLiteral("menUpline"));
    MenuEntry(about, QStringLiteral("menHistoryUpline"));
    about->addSeparator();
    MenuEntry(about, QStringLiteral("HelpAbout"), QStringLiteral("关于(&A)..."));

    // Menus on no bar: module forms may fill them.
    auto* modules = new QMenu(QStringLiteral("模块(&M)"), this);
    for (const char* title : {"管理(&A)", "财务(&F)", "供应(&P)", "销售与分销(&S)", "制造(&M)", "报表(&R)"})
        modules->addMenu(QString::fromUtf8(title));
    // The list keeps hold of menus that no bar refers to. The window is their parent and deletes
    // them.
    m_offBarMenus << modules;
    for (const char* title : {"工具(&T)", "系统查询(&F)", "用户查询(&U)"})
        m_offBarMenus << new QMenu(QString::fromUtf8(title), this);
    auto* windows = new QMenu(QStringLiteral("窗体(&W)"), this);
    MenuEntry(windows, QStringLiteral("WinCloseAll"));
    MenuEntry(windows, QStringLiteral("WinUnloadDll"));
    windows->addSeparator();
    MenuEntry(windows, QStringLiteral("WinMainFace"));
    windows->addSeparator();
    MenuEntry(windows, QStringLiteral("WinMessages"));
    auto* send = new QMenu(QStringLiteral("发送(&F)"), this);
    MenuEntry(send, QStringLiteral("FileSendEmail"));
    MenuEntry(send, QStringLiteral("FileSendMessage"));
    auto* exportMenu = new QMenu(QStringLiteral("导出(&R)"), this);
    MenuEntry(exportMenu, QStringLiteral("FileToMSWord"));
    MenuEntry(exportMenu, QStringLiteral("FileToMSExcel"));
    m_offBarMenus << windows << send << exportMenu;
}

// Creates a toolbar button, links it to its action if a name is given, and registers it for lookup
// by name. The toolbar's layout must exist already. An empty action name means that CreateToolbar
// connects the click itself.
TQXSpeedButton* TQXShellMainForm::AddButton(const QString& name, const QString& caption, const QString& hint,
                                            const QString& actionName)
{
    auto* button = new TQXSpeedButton(plMainToolbar);
    button->setObjectName(name);
    QXFrame::SetTag(button, 1);
    button->SetCaption(caption);
    button->setToolTip(hint);
    // The hint is set before linking because LinkButton fills in the action's tool tip only where
    // the button has none.
    if (!actionName.isEmpty())
        LinkButton(button, Action(actionName));
    plMainToolbar->layout()->addWidget(button);
    m_buttons.insert(name, button);
    FitButton(button);
    return button;
}

void TQXShellMainForm::LinkButton(TQXSpeedButton* button, QAction* action)
{
    // The button takes the action's enabled and visible state when it
    // changes, and keeps its own caption (a design-hidden button stays
    // hidden until its action is hidden and shown again).
    button->setEnabled(action->isEnabled());
    // The last state taken from the action is remembered on the button. QAction::changed is also
    // emitted for changes of text or tool tip, and without this comparison such a signal would
    // undo a hide() or setEnabled() made directly on the button.
    button->setProperty("LinkedEnabled", action->isEnabled());
    button->setProperty("LinkedVisible", action->isVisible());
    if (button->toolTip().isEmpty())
        button->setToolTip(action->toolTip());
    connect(action, &QAction::changed, button, [button, action] {
        if (button->property("LinkedEnabled").toBool() != action->isEnabled()) {
            button->setProperty("LinkedEnabled", action->isEnabled());
            button->setEnabled(action->isEnabled());
        }
        if (button->property("LinkedVisible").toBool() != action->isVisible()) {
            button->setProperty("LinkedVisible", action->isVisible());
            button->setVisible(action->isVisible());
        }
    });
    // A click goes through the action and not straight to a command, so the button, the menu and
    // the key run the same code with the same enabled check.
    connect(button, &TQXSpeedButton::OnClick, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
}

void TQXShellMainForm::FitButton(TQXSpeedButton* button)
{
    const int text = button->fontMetrics().horizontalAdvance(button->Caption());
    // The caption gets 16 pixels of room and the button is at least 30 wide: a text of 10 pixels
    // gives 30, one of 40 gives 56. The height of 30 is what the toolbar's 36 leaves after its
    // margins of 3 above and below.
    button->setFixedSize(std::max(30, text + 16), 30);
}

// Builds the button row from a table, then connects the buttons that have no action, then adds the
// run box and the module title bar. Needs CreateActions to have run.
void TQXShellMainForm::CreateToolbar()
{
    plMainToolbar = new TQXPanel(this);
    plMainToolbar->setObjectName(QStringLiteral("plMainToolbar"));
    plMainToolbar->setFixedHeight(36);
    auto* row = new QHBoxLayout(plMainToolbar);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(1);

    struct ButtonDef {
        const char* name;
        QString caption;
        QString hint;
        const char* action;
    };
    // An empty last column marks a button without an action, connected by hand further down. The
    // four page buttons have no caption yet and receive one in ResetToolbar after the log-in.
    const QList<ButtonDef> buttons{
        {"sbEnter", QStringLiteral("审核"), QString(), "BillToText"},
        {"sbUnEnter", QStringLiteral("弃审"), QStringLiteral("撤销审核"), "BillUnToText"},
        {"sbSave", QStringLiteral("保存"), QString(), "FileSave"},
        {"sbClose", QStringLiteral("关闭"), QStringLiteral("返回到控制中心"), ""},
        {"sbBack", QStringLiteral("返回"), QString(), ""},
        {"sbCancel_old", QStringLiteral("取消"), QStringLiteral("取消保存，返回到上一模块"), ""},
        {"sbBase", QStringLiteral("源"), QStringLiteral("联查基础凭证"), "BillBaseDoc"},
        {"sbTarget", QStringLiteral("目"), QStringLiteral("联查目标凭证"), "BillTargetDoc"},
        {"sbFirstPage", QString(), QString(), "DataFirst"},
        {"sbPriorPage", QString(), QString(), "DataPrior"},
        {"sbNextPage", QString(), QString(), "DataNext"},
        {"sbLastPage", QString(), QString(), "DataLast"},
        {"sbPrint", QStringLiteral("预览"), QString(), "FilePrint"},
        {"sbHelp", QStringLiteral("帮"), QStringLiteral("在线提交需求或业务操作咨询"), ""},
        {"sbShowSaveTo", QString(), QStringLiteral("显示格式另存为..."), ""},
        {"sbDocSetup", QStringLiteral("设置"), QStringLiteral("设置显示格式"), "BillSetup"},
        {"sbFind", QStringLiteral("查找"), QString(), "DataFind"},
        {"sbAppend", QStringLiteral("新建"), QString(), "DataAppend"},
        {"sbPartQuery", QStringLiteral("查库存"), QStringLiteral("存货库存量查询"), "BillPartQuery"},
        {"sbSerialNo", QStringLiteral("序号"), QString(), "BillSerialNo"},
        {"sbBatchNo", QStringLiteral("批号"), QString(), "BillBatchNo"},
        {"sbDemandList", QStringLiteral("查预存"), QStringLiteral("存货预期存量查询"), "BillDemandList"},
        {"sbLastPrice", QStringLiteral("查价格"), QStringLiteral("存货历史价格查询"), "BillLastPrice"},
        {"sbSortBy", QStringLiteral("排序"), QString(), ""},
        {"btnRunC", QStringLiteral("计"), QStringLiteral("运行计算器"), ""},
        {"sbKJDoc", QStringLiteral("凭证"), QString(), "BillShowKJDoc"},
        {"sbItemAttribute", QStringLiteral("属性"), QString(), "BillItemAttribute"},
        {"sbAccessories", QStringLiteral("附件"), QString(), "BillAccessories"},
    };
    for (const ButtonDef& def : buttons)
        AddButton(QLatin1String(def.name), def.caption, def.hint, QLatin1String(def.action));
    static_cast<QHBoxLayout*>(plMainToolbar->layout())->addStretch(1);

    for (const char* hidden : {"sbClose", "sbCancel_old", "sbHelp", "sbSerialNo", "sbBatchNo", "sbItemAttribute"})
        Button(QLatin1String(hidden))->hide();
    // This button is not linked to the BillShowSaveTo action, so enabling that action in
    // UpdateActions does not enable the button.
    Button(QStringLiteral("sbShowSaveTo"))->setEnabled(false);

    connect(Button(QStringLiteral("sbClose")), &TQXSpeedButton::OnClick, this, &TQXShellMainForm::sbCloseClick);
    connect(Button(QStringLiteral("sbBack")), &TQXSpeedButton::OnClick, this, &TQXShellMainForm::sbBackClick);
    connect(Button(QStringLiteral("sbCancel_old")), &TQXSpeedButton::OnClick, this,
            &TQXShellMainForm::sbCancelOldClick);
    connect(Button(QStringLiteral("sbHelp")), &TQXSpeedButton::OnClick, this,
            [this] { RunSafely([this] { ShowSupportHistory(); }); });
    connect(Button(QStringLiteral("sbShowSaveTo")), &TQXSpeedButton::OnClick, this, [this] {
        RunSafely([this] {
            if (IQXDocActions* form = ActiveDocActions())
                form->ShowSaveTo();
        });
    });
    connect(Button(QStringLiteral("sbSortBy")), &TQXSpeedButton::OnClick, this, [this] {
        RunSafely([this] {
            if (IQXListActions* list = ActiveListActions())
                list->SortBy();
        });
    });
    TQXSpeedButton* calculator = Button(QStringLiteral("btnRunC"));
    connect(calculator, &TQXSpeedButton::OnClick, this, &TQXShellMainForm::RunCalculator);
    // Looked up once while the toolbar is built, so a calculator installed later does not enable
    // the button in this window. RunCalculator searches again at the click.
    calculator->setEnabled(!FindCalculator().isEmpty());

    // The run box for module codes, hidden until a module shows it.
    cbxRunItem = new QComboBox(plMainToolbar);
    cbxRunItem->setObjectName(QStringLiteral("cbxRunItem"));
    QXFrame::SetTag(cbxRunItem, 1);
    cbxRunItem->setEditable(true);
    // Enter must not insert the text on its own: RunItem adds a code itself after trimming it and
    // checking for duplicates.
    cbxRunItem->setInsertPolicy(QComboBox::NoInsert);
    cbxRunItem->setMinimumWidth(90);
    cbxRunItem->hide();
    // lineEdit() returns null for a combo box that is not editable, so setEditable(true) has to
    // come before this connection.
    connect(cbxRunItem->lineEdit(), &QLineEdit::returnPressed, this, &TQXShellMainForm::RunItem);
    // Added after the stretch, which places the run box at the right end of the toolbar.
    plMainToolbar->layout()->addWidget(cbxRunItem);

    // The module title bar.
    plTitleBar = new TQXPanel(this);
    plTitleBar->setObjectName(QStringLiteral("plTitleBar"));
    plTitleBar->setFixedHeight(24);
    auto* titleRow = new QHBoxLayout(plTitleBar);
    titleRow->setContentsMargins(8, 0, 8, 0);
    lbTitleBar = new QLabel(plTitleBar);
    lbTitleBar->setObjectName(QStringLiteral("lbTitleBar"));
    QFont bold = lbTitleBar->font();
    bold.setBold(true);
    lbTitleBar->setFont(bold);
    titleRow->addWidget(lbTitleBar, 1);
}

void TQXShellMainForm::CreateStatusBar()
{
    plStatusBar = new TQXPanel(this);
    plStatusBar->setObjectName(QStringLiteral("plStatusBar"));
    plStatusBar->setFixedHeight(29);
    auto* row = new QHBoxLayout(plStatusBar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    const int iconSize = 16;
    imgInformation = new QLabel(plStatusBar);
    imgInformation->setObjectName(QStringLiteral("imgInformation"));
    imgInformation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));
    // Both icons start hidden; SetStatus shows at most one of them, depending on the kind of
    // message.
    imgInformation->hide();
    imgWarning = new QLabel(plStatusBar);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    imgWarning->hide();
    row->addWidget(imgInformation);
    row->addWidget(imgWarning);
    // Adds a named label to the row. Only the description is given a stretch of 1, so it takes the
    // spare width while the four panels stay as wide as their text.
    const auto label = [this, row](const char* name, const QString& text, int stretch) {
        auto* l = new QLabel(text, plStatusBar);
        l->setObjectName(QLatin1String(name));
        row->addWidget(l, stretch);
        return l;
    };
    lbStatusDesc = label("lbStatusDesc", QStringLiteral("就绪"), 1);
    lbStatusOne = label("lbStatusOne", Blank18, 0);
    lbStatusTwo = label("lbStatusTwo", Blank18, 0);
    lbStatusThree = label("lbStatusThree", Blank18, 0);
    lbStatusFive = label("lbStatusFive", Blank18, 0);
    for (QLabel* l : {lbStatusOne, lbStatusTwo, lbStatusThree, lbStatusFive})
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

// Creates one QShortcut for each distinct key and not one for each action. Several actions use F7,
// for example; with a single shortcut object the choice between them is left to DispatchShortcut
// at the moment of the key press. Keys are read once here, so a ShortCut property changed later is
// matched only if its key was already installed.
void TQXShellMainForm::InstallShortcuts()
{
    QList<QKeySequence> keys;
    for (const QAction* action : std::as_const(m_actions)) {
        const QKeySequence key = ShortcutOf(action);
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    for (const QKeySequence& key : std::as_const(keys)) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { DispatchShortcut(key); });
        // Qt emits this signal instead of activated when another shortcut in the window claims the
        // same key, for instance one of a module form. Handling both keeps the key working in that
        // case.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, key] { DispatchShortcut(key); });
        m_shortcuts.append(shortcut);
    }
}

QKeySequence TQXShellMainForm::ShortcutOf(const QAction* action)
{
    // A null action, or one without the property, yields an empty sequence, which callers treat as
    // no shortcut.
    return action ? action->property("ShortCut").value<QKeySequence>() : QKeySequence();
}

QList<QAction*> TQXShellMainForm::ActionsOfShortcut(const QKeySequence& key) const
{
    // The result keeps the order in which the actions were created, and DispatchShortcut relies on
    // that as its precedence.
    QList<QAction*> out;
    for (QAction* action : m_actions) {
        if (ShortcutOf(action) == key)
            out.append(action);
    }
    return out;
}

// Runs the first enabled action that has this key and returns its name, or an empty string if none
// is enabled. F7 belongs to DataNext, BillSerialNo and DataRowForCustM in that order: with a row
// form in front DataNext is normally enabled and wins, and if it is disabled the key passes to the
// next enabled one.
QString TQXShellMainForm::DispatchShortcut(const QKeySequence& key)
{
    for (QAction* action : ActionsOfShortcut(key)) {
        if (action->isEnabled()) {
            action->trigger();
            return action->objectName();
        }
    }
    return QString();
}

void TQXShellMainForm::ApplyMenuFont()
{
    QFont font = FuncManager->font();
    // An empty family or a size of zero or less leaves that part of the menu bar's font as it is.
    if (!QXFrame::CFontName.isEmpty())
        font.setFamily(QXFrame::CFontName);
    if (QXFrame::CFontSize > 0)
        font.setPointSize(QXFrame::CFontSize);
    FuncManager->setFont(font);
}

// ------------------------------------------------------------------ interfaces of the active form

IQXChildForm* TQXShellMainForm::ActiveChildForm() const
{
    // Handle 0 means that no module form is active. The result may be null, and callers have to
    // test it.
    const int handle = ActiveFormHandle();
    return handle ? FormHandles::ChildForm(handle) : nullptr;
}

namespace {

// Asks a form for one of its optional interfaces and returns null if there is no form or it does
// not offer it. QueryInterface reports success with 0. The result passes through void*, which
// allows no pointer adjustment, so the type T and the identifier must always belong together.
template <class T>
T* AskInterface(IQXChildForm* form, const char* iid)
{
    if (!form)
        return nullptr;
    void* object = nullptr;
    if (form->QueryInterface(QUuid::fromString(QLatin1String(iid)), &object) != 0)
        return nullptr;
    return static_cast<T*>(object);
}

} // namespace

IQXDataActions* TQXShellMainForm::ActiveDataActions() const
{
    return AskInterface<IQXDataActions>(ActiveChildForm(), IID_IQXDataActions);
}

IQXRowActions* TQXShellMainForm::ActiveRowActions() const
{
    return AskInterface<IQXRowActions>(ActiveChildForm(), IID_IQXRowActions);
}

IQXDocActions* TQXShellMainForm::ActiveDocActions() const
{
    return AskInterface<IQXDocActions>(ActiveChildForm(), IID_IQXDocActions);
}

IQXListActions* TQXShellMainForm::ActiveListActions() const
{
    return AskInterface<IQXListActions>(ActiveChildForm(), IID_IQXListActions);
}

IQXEditActions* TQXShellMainForm::ActiveEditActions() const
{
    return AskInterface<IQXEditActions>(ActiveChildForm(), IID_IQXEditActions);
}

// Moves to the first, prior, next or last record. The argument indexes the tables below directly
// and must lie between 0 and 3: 0 is First, 1 Prior, 2 Next, 3 Last. The first interface found
// answers, in the order data, list, edit; a form with none of them is left alone.
void TQXShellMainForm::Navigate(int which)
{
    if (IQXDataActions* form = ActiveDataActions()) {
        void (IQXDataActions::*ops[])() = {&IQXDataActions::First, &IQXDataActions::Prior, &IQXDataActions::Next,
                                           &IQXDataActions::Last};
        (form->*ops[which])();
    } else if (IQXListActions* list = ActiveListActions()) {
        void (IQXListActions::*ops[])() = {&IQXListActions::First, &IQXListActions::Prior, &IQXListActions::Next,
                                           &IQXListActions::Last};
        (list->*ops[which])();
    } else if (IQXEditActions* editForm = ActiveEditActions()) {
        void (IQXEditActions::*ops[])() = {&IQXEditActions::First, &IQXEditActions::Prior, &IQXEditActions::Next,
                                           &IQXEditActions::Last};
        (editForm->*ops[which])();
    }
}

// Applies an edit command to the control with the keyboard focus, not to the active module form.
// Without a focused control nothing happens.
void TQXShellMainForm::EditCommand(const char* method)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // Deletion is handled apart because the text editors have no slot for it. In a line edit,
    // del() removes the selection or, without one, the character to the right of the cursor; the
    // two text editors lose only a selection.
    if (qstrcmp(method, "del") == 0) {
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            line->del();
        else if (auto* text = qobject_cast<QTextEdit*>(focus))
            text->textCursor().removeSelectedText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
            plain->textCursor().removeSelectedText();
        return;
    }
    // Of these commands a spin box offers only selectAll() as a slot, so the others are dropped
    // for it here.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
        if (qstrcmp(method, "selectAll") == 0)
            spin->selectAll();
        return;
    }
    // Line and text editors have slots of these names; other controls have
    // no edit commands.
    if (focus->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(focus, method, Qt::DirectConnection);
}

// Runs a command and turns any exception into an error report, so that nothing thrown by a module
// form leaves a signal handler. A silent abort gives an empty text and is not reported.
void TQXShellMainForm::RunSafely(const std::function<void()>& command)
{
    QString message;
    try {
        command();
        return;
    } catch (...) {
        // Only the text is kept. The report comes after the catch block, when the exception object
        // has been destroyed, so no plug-in exception stays alive while the report is shown.
        message = CurrentErrorText();
    }
    if (!message.isEmpty())
        platform::ui::ReportError(this, message);
}

// ------------------------------------------------------------------ UpdateActions

void TQXShellMainForm::UpdateActions()
{
    // 1. Everything that depends on the active form starts disabled.
    static const char* const depending[] = {
        "BillToText", "BillUnToText", "FilePrint", "FilePrintPreview", "FileSave", "DataFind", "DataAppend",
        "DataDelete", "DataCancel", "DataResume", "DataClose", "DataCopy", "DataNext", "DataPrior", "DataFirst",
        "DataLast", "DataRowInsert", "DataRowAppend", "DataRowDelete", "DataRowMEnter", "DataRowCopy",
        "DataRowColCopyForPrior", "DataRowColCopyForNext", "DataRowExport", "DataRowImport", "BillDemandList",
        "BillBaseDoc", "BillTargetDoc", "BillLastPrice", "BillSetup", "BillPartQuery", "BillShowSaveTo",
        "BillSerialNo", "BillBatchNo", "BillShowKJDoc", "BillItemAttribute", "BillAccessories",
    };
    // Starting from all disabled makes the result independent of the form that was active before.
    // Actions outside this list, such as BillVolAndWeight, keep the state they have.
    for (const char* name : depending)
        Action(QLatin1String(name))->setEnabled(false);
    menExportTo->setEnabled(false);
    Button(QStringLiteral("sbSortBy"))->setEnabled(false);

    // Enabling only ever adds: a form with several interfaces ends up with the union of their
    // lists, and the order of the tests below does not matter.
    const auto enable = [this](std::initializer_list<const char*> names) {
        for (const char* name : names)
            Action(QLatin1String(name))->setEnabled(true);
    };

    // 2. Without a module form nothing more.
    const int handle = ActiveFormHandle();
    // No form is active, so the disabled state set above is the final one. The captions of the
    // back button stay as they were.
    if (handle == 0)
        return;

    // 3. The main page: back leaves the client.
    TQXSpeedButton* close = Button(QStringLiteral("sbClose"));
    TQXSpeedButton* back = Button(QStringLiteral("sbBack"));
    // On the main page there is nothing to return to, so the close button is disabled and the back
    // button reads as leaving the program. Both branches set everything, since the previous form
    // may have been of the other kind.
    if (handle == MainPageHandle()) {
        close->setEnabled(false);
        back->SetCaption(QStringLiteral("退出"));
        back->setToolTip(QStringLiteral("退出系统"));
    } else {
        close->setEnabled(true);
        back->SetCaption(QStringLiteral("返回"));
        back->setToolTip(QStringLiteral("关闭当前模块，返回到上一模块"));
    }

    // 4. The printing module's forms print; every other form previews.
    const QWidget* form = FormHandles::Widget(handle);
    // The class name is compared as text because only the name is available here for the printing
    // forms. A handle without a widget gives an empty name and therefore the preview caption.
    const QString className = form ? QString::fromLatin1(form->metaObject()->className()) : QString();
    const bool printForm = className.compare(QLatin1String("TPrtDocChildForm"), Qt::CaseInsensitive) == 0
                           || className.compare(QLatin1String("TPrtBrowseChildForm"), Qt::CaseInsensitive) == 0;
    Button(QStringLiteral("sbPrint"))->SetCaption(printForm ? QStringLiteral("打印") : QStringLiteral("预览"));

    // 5.-9. By the interfaces the form offers.
    if (ActiveDocActions())
        enable({"BillBaseDoc", "BillTargetDoc", "BillToText"});
    // DataClose, DataCancel, BillSerialNo, BillAccessories and some others are disabled above but
    // not enabled by any of these tests. They stay off unless the active form enables them
    // afterwards.
    if (ActiveRowActions())
        enable({"DataRowInsert", "DataRowMEnter", "DataRowAppend", "DataRowDelete", "DataRowCopy", "DataRowExport",
                "DataRowImport", "DataRowColCopyForPrior", "DataRowColCopyForNext", "DataNext", "DataPrior",
                "DataFirst", "DataLast", "BillLastPrice", "BillPartQuery", "BillSetup", "BillShowSaveTo",
                "BillToText", "BillDemandList"});
    if (ActiveDataActions())
        enable({"FilePrint", "FilePrintPreview", "FileSave", "DataFind", "DataAppend", "DataDelete", "DataNext",
                "DataPrior", "DataFirst", "DataLast"});
    if (ActiveListActions()) {
        enable({"FilePrint", "FilePrintPreview", "DataFind", "BillDemandList", "BillSetup"});
        // The sort button and the export entry have no action in the table, so their state is set
        // directly.
        Button(QStringLiteral("sbSortBy"))->setEnabled(true);
        menExportTo->setEnabled(true);
    }
    if (ActiveEditActions())
        enable({"FilePrint", "FilePrintPreview", "FileSave"});
}

void TQXShellMainForm::RefreshShellActions()
{
    // The general rules have to run first. In the reverse order the disabling at the start of
    // UpdateActions would wipe out what the form has just set for itself.
    UpdateActions();
    // 10. The active form sets its own.
    TQXCustomMDIForm::RefreshShellActions();
}

// ------------------------------------------------------------------ status bar and title

void TQXShellMainForm::SetBusy(bool) {}

void TQXShellMainForm::ClearStatus()
{
    lbStatusDesc->clear();
    // Blanks are used instead of clear(), because an empty label would shrink its framed panel.
    for (QLabel* l : {lbStatusOne, lbStatusTwo, lbStatusThree, lbStatusFive})
        l->setText(Blank18);
}

void TQXShellMainForm::SetModuleTitle(const QString& title)
{
    QString text = title;
    // The first ASCII colon becomes a full-width one and later colons stay: "A:B:C" turns into
    // "A：B:C".
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        text.replace(colon, 1, QStringLiteral("："));
    lbTitleBar->setText(text);
    // The module name goes into the window caption only while the title bar is hidden, otherwise
    // it would show twice. isHidden() tests the bar's own flag and so gives the right answer even
    // before the main window is visible.
    if (plTitleBar->isHidden())
        setWindowTitle(text + QStringLiteral(" - ") + CaptionSuffix);
}

void TQXShellMainForm::SetStatus(const QString& text, const QString& kind)
{
    lbStatusDesc->setText(text);
    // "O" shows the information icon and "W" the warning icon. Any other kind, such as the "E"
    // from KeepAlive, hides both.
    imgInformation->setVisible(kind == QLatin1String("O"));
    imgWarning->setVisible(kind == QLatin1String("W"));
}

void TQXShellMainForm::StatusInformation(const QString& text, const QString& icon)
{
    QString shown = text;
    // A blank message is replaced by the welcome text, so a caller can reset the line by passing
    // an empty string.
    if (shown.trimmed().isEmpty())
        shown = QStringLiteral("欢迎使用") + m_welcomeTitle + QStringLiteral("。");
    // Restores the panel's own colours and font, in case the label was given others for an earlier
    // message.
    lbStatusDesc->setPalette(plStatusBar->palette());
    lbStatusDesc->setFont(plStatusBar->font());
    SetStatus(shown, icon);
}

void TQXShellMainForm::StatusWarning(const QString& text, const QString& icon)
{
    SetStatus(text, icon);
}

void TQXShellMainForm::StatusError(const QString& text, const QString& icon)
{
    SetStatus(text, icon);
}

// Fills the panels from the session's settings and variables. It needs a logged-in shell, and
// m_welcomeTitle must be set before; LoginSequence does both in that order.
void TQXShellMainForm::FillStatusBar()
{
    const TClientSettings& settings = Shell().Settings();
    lbStatusDesc->setText(QStringLiteral("欢迎使用") + m_welcomeTitle + QStringLiteral("。"));
    lbStatusOne->setText(QStringLiteral("  操作员：") + settings.UserName + QStringLiteral("  "));
    const QString periodName = Shell().Var(QStringLiteral("PERIODNAME")).ToString();
    // PERIODNAME only decides whether a period is known; the text displayed is PERIODCODE. An
    // empty name gives the label for an unknown period, whatever the code holds.
    lbStatusTwo->setText(periodName.isEmpty() ? QStringLiteral("  账期：未知  ")
                                              : QStringLiteral("  账期：") + Shell().Var(QStringLiteral("PERIODCODE")).ToString()
                                                    + QStringLiteral("  "));
    lbStatusThree->setText(QStringLiteral("  账套：") + settings.DBDesc + QStringLiteral("  "));
    lbStatusFive->setText(QStringLiteral("  服务器：") + settings.Host + QStringLiteral("  "));
}

// ------------------------------------------------------------------ toolbar

void TQXShellMainForm::ResetToolbar()
{
    // Restores the standard captions after a log-in, undoing texts set for an earlier form or
    // session. The table is not identical to the one in CreateToolbar: the page buttons get their
    // first captions here, and sbDocSetup changes its text.
    const QList<std::pair<const char*, QString>> captions{
        {"sbEnter", QStringLiteral("审核")},      {"sbUnEnter", QStringLiteral("弃审")},
        {"sbSave", QStringLiteral("保存")},       {"sbClose", QStringLiteral("关闭")},
        {"sbBack", QStringLiteral("返回")},       {"sbCancel_old", QStringLiteral("取消")},
        {"sbBase", QStringLiteral("源")},         {"sbTarget", QStringLiteral("目")},
        {"sbFirstPage", QStringLiteral("首")},    {"sbPriorPage", QStringLiteral("上")},
        {"sbNextPage", QStringLiteral("下")},     {"sbLastPage", QStringLiteral("末")},
        {"sbPrint", QStringLiteral("预览")},      {"sbHelp", QStringLiteral("帮")},
        {"sbShowSaveTo", QStringLiteral("显")},   {"sbDocSetup", QStringLiteral("格式")},
        {"sbFind", QStringLiteral("查找")},       {"sbAppend", QStringLiteral("新建")},
        {"sbPartQuery", QStringLiteral("查库存")}, {"sbSerialNo", QStringLiteral("序号")},
        {"sbBatchNo", QStringLiteral("批号")},    {"sbDemandList", QStringLiteral("查预存")},
        {"sbLastPrice", QStringLiteral("查价格")}, {"sbSortBy", QStringLiteral("排序")},
        {"btnRunC", QStringLiteral("计")},        {"sbKJDoc", QStringLiteral("凭证")},
        {"sbItemAttribute", QStringLiteral("属性")}, {"sbAccessories", QStringLiteral("附件")},
    };
    for (const auto& [name, caption] : captions) {
        TQXSpeedButton* button = Button(QLatin1String(name));
        button->SetCaption(caption);
        // The width depends on the caption, so it is computed again after the text is set.
        FitButton(button);
    }
}

// ------------------------------------------------------------------ close buttons

void TQXShellMainForm::sbCloseClick()
{
    // A running timer means that a close button was pressed a moment ago, or that the window was
    // just created. The click is dropped, so a double click cannot close a second form that came
    // to the front after the first. The three close buttons share this timer.
    if (TimerClose->isActive())
        return;
    TimerClose->start();
    if (ActiveFormHandle() != 0)
        RunSafely([this] { CloseActive(); });
}

void TQXShellMainForm::sbBackClick()
{
    if (TimerClose->isActive())
        return;
    TimerClose->start();
    if (ActiveFormHandle() != 0)
        RunSafely([this] { BackActive(); });
}

void TQXShellMainForm::sbCancelOldClick()
{
    if (TimerClose->isActive())
        return;
    TimerClose->start();
    const int handle = ActiveFormHandle();
    if (handle == 0)
        return;
    // The handle is read once and decides the branch: the main page has nothing to cancel and is
    // treated as a press of the back button, while other forms are cancelled.
    RunSafely([this, handle] {
        if (handle == MainPageHandle())
            BackActive();
        else
            CancelActive();
    });
}

// ------------------------------------------------------------------ run box, calculator, bars

void TQXShellMainForm::RunItem()
{
    const QString code = cbxRunItem->currentText().trimmed();
    if (code.isEmpty())
        return;
    // Qt::MatchFixedString ignores case, so entering "ab01" after "AB01" adds no second entry.
    if (cbxRunItem->findText(code, Qt::MatchFixedString) < 0)
        cbxRunItem->addItem(code);
    // Puts the trimmed code back into the edit field, so that it shows exactly what is opened.
    cbxRunItem->setEditText(code);
    RunSafely([this, code] { OpenModule(code, 0, QStringLiteral("U"), QString(), Variant(QString())); });
}

QString TQXShellMainForm::FindCalculator()
{
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    const QString configured = key.ReadString(QStringLiteral("Calculator")).trimmed();
    // A configured program is final: if it cannot be found the result is empty and the list below
    // is not tried. The text is looked up as one name or path, so it cannot carry arguments.
    if (!configured.isEmpty())
        return QStandardPaths::findExecutable(configured);
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void TQXShellMainForm::RunCalculator()
{
    const QString program = FindCalculator();
    // The calculator is started detached and keeps running when the client ends. A missing program
    // and a failed start give the same warning.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        ShowWarning(QStringLiteral("没有找到可以运行的计算器程序。"));
}

// Shows or hides the module title bar, moves the module name to where it is visible, and stores
// the choice. LoginSequence reads the stored value at the next log-in.
void TQXShellMainForm::ToggleTitleBar(bool visible)
{
    Shell().BeginUpdate();
    plTitleBar->setVisible(visible);
    menModInfobar->setChecked(visible);
    // With the bar visible the module name is already on screen, so the caption holds the suffix
    // alone. Otherwise it has the same form that SetModuleTitle gives it.
    if (visible)
        setWindowTitle(CaptionSuffix);
    else
        setWindowTitle(lbTitleBar->text() + QStringLiteral(" - ") + CaptionSuffix);
    Shell().EndUpdate(false);
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    key.WriteBool(QStringLiteral("ShowTitleBar"), visible);
}

// Unlike the title bar, this choice is not written to the settings, so a new window starts with
// the status bar shown.
void TQXShellMainForm::ToggleStatusBar(bool visible)
{
    Shell().BeginUpdate();
    plStatusBar->setVisible(visible);
    menStatusbar->setChecked(visible);
    Shell().EndUpdate(false);
}

// ------------------------------------------------------------------ keep-alive

void TQXShellMainForm::KeepAlive()
{
    // A server call in progress holds the wait bracket: nothing to do.
    if (Shell().WaitCount() >= 1 || !Shell().LoggedIn())
        return;
    QString message;
    try {
        // The answer is not used. The call exists to exchange something with the server, and only
        // an exception matters.
        Shell().GetConnection().Call(QStringLiteral("GetLastErrorInfo"));
        return;
    } catch (...) {
        message = CurrentErrorText();
    }
    // Reported once; the keep-alive waits for the next log-in.
    TimerLJ->stop();
    // An empty text is the silent abort: the timer stays stopped, but nothing is displayed.
    if (message.isEmpty())
        return;
    // The timer is already stopped at this point, so no further tick can add a second report while
    // this one is open.
    StatusError(message, QStringLiteral("E"));
    platform::ui::ReportError(this, message);
}

// ------------------------------------------------------------------ dialogs

int TQXShellMainForm::RunLoginDialog()
{
    TLoginInfoForm dialog(Shell(), this);
    // Set after the dialog object exists and before it runs, replacing the text about checking the
    // server. The dialog's result goes back to LoginSequence, which treats anything but Accepted
    // as a cancelled log-in.
    lbTitleBar->setText(QStringLiteral("系统登录"));
    return dialog.exec();
}

void TQXShellMainForm::ShowWarning(const QString& text)
{
    QXUtils::ShowWarningInfo(text);
}

void TQXShellMainForm::ShowAbout()
{
    TAboutBoxForm about(this);
    about.exec();
}

void TQXShellMainForm::ShowSupportRequest()
{
    TUpDemInfoForm dialog(Shell(), this);
    dialog.exec();
}

void TQXShellMainForm::ShowSupportHistory()
{
    TUpDemHistoryForm dialog(Shell(), this);
    dialog.exec();
}

void TQXShellMainForm::ShowChangePassword()
{
    // The dialog works on the session's connection, so it is not offered without a log-in.
    if (!Shell().LoggedIn())
        return;
    TMPasswordForm dialog(Shell().GetConnection(), this);
    dialog.exec();
}

// ------------------------------------------------------------------ log-in sequence

void TQXShellMainForm::ShowLoginFace()
{
    if (!m_loginFace)
        m_loginFace = new TLoginFace(m_body);
    // The face is not part of the column layout, so its size is set by hand here and again in
    // resizeEvent. It must also be raised, to cover the panels that share its parent.
    m_loginFace->setGeometry(m_body->rect());
    m_loginFace->show();
    m_loginFace->raise();
}

void TQXShellMainForm::FreeLoginFace()
{
    // LoginSequence can come here twice when a step fails after the face was removed. That works
    // because m_loginFace reads as null once the widget is gone, and deleting null does nothing.
    delete m_loginFace.data();
}

void TQXShellMainForm::resizeEvent(QResizeEvent* e)
{
    TQXCustomMDIForm::resizeEvent(e);
    if (m_loginFace)
        m_loginFace->setGeometry(m_body->rect());
}

// Takes the window from the log-in dialog to an open main page. It returns false if the log-in was
// cancelled or failed, or if the versions differ, and in those cases the window is closed. It
// returns true once the session is set up, and also when a later step failed, because the window
// then stays open.
bool TQXShellMainForm::LoginSequence()
{
    TChildShell& shell = Shell();
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Keeps FormActivate from starting a second log-in while the dialog's event loop delivers
    // activation events. Each way out of this method has to clear it.
    m_inLogin = true;
    // 1.-2. The background and the dialog.
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (shell.Settings().WindowState == TShellWindowState::Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    shell.BeginUpdate();
    ShowLoginFace();
    plMainToolbar->hide();
    plTitleBar->hide();
    lbTitleBar->setText(QStringLiteral("正在检查账套服务器..."));
    shell.EndUpdate(false);
    // The wait cursor is taken back before the dialog opens, since the user has to type there.
    if (gui)
        QGuiApplication::restoreOverrideCursor();

    int result = QDialog::Rejected;
    QString error;
    try {
        result = RunLoginDialog();
    } catch (...) {
        error = CurrentErrorText();
        // An exception from the dialog counts as a refusal: its text is reported first, then the
        // cancelled branch closes the window.
        result = QDialog::Rejected;
    }
    if (!error.isEmpty())
        platform::ui::ReportError(this, error);

    if (result != QDialog::Accepted) {
        // 4. Cancelled: the window closes without a session.
        m_loginCancelled = true;
        shell.BeginWait();
        shell.BeginUpdate();
        FreeLoginFace();
        // Cleared before close(), as the window is then no longer in its log-in. m_loginCancelled
        // remains set and stops FormActivate from asking again while the window goes away.
        m_inLogin = false;
        close();
        try {
            platform::remote::ServerConnection& connection = shell.GetConnection();
            // The dialog may have connected without completing a log-in, so the connection is
            // closed here. An error while closing no longer matters and is swallowed.
            if (connection.Connected())
                connection.Close();
        } catch (...) {
        }
        shell.EndUpdate(false);
        shell.EndWait(false);
        return false;
    }

    // 3. Logged in.
    shell.BeginWait();
    // Records whether the update bracket is open, so that the failure branch closes it exactly
    // when it was opened.
    bool updating = false;
    bool failed = false;
    try {
        // A library that outlived a re-login reads the new session's datasets.
        if (TQXDllRef* libraries = DllRef())
            libraries->ReloadSystemInfo();
        const QString version = shell.Var(QStringLiteral("VERNO")).ToString();
        // The texts must be identical, as neither older nor newer servers are accepted. The check
        // comes before the toolbar and modules are set up, so nothing has to be undone.
        if (version != RequiredVersion) {
            shell.EndWait(true);
            FreeLoginFace();
            m_inLogin = false;
            ShowWarning(QStringLiteral("此客户端版本与账套服务器版本不兼容，请安装与账套服务器版本相同的客户端软件。"));
            close();
            return false;
        }
        shell.BeginUpdate();
        updating = true;
        ResetToolbar();
        m_welcomeTitle = ProductTitle;
        FillStatusBar();
        plMainToolbar->show();

        platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
        bool showTitle = false;
        // On a first start the default is written out, so the entry exists in the settings
        // afterwards.
        if (!key.ValueExists(QStringLiteral("ShowTitleBar"))) {
            key.WriteBool(QStringLiteral("ShowTitleBar"), false);
        } else {
            showTitle = key.ReadBool(QStringLiteral("ShowTitleBar"));
        }
        plTitleBar->setVisible(showTitle);
        menModInfobar->setChecked(showTitle);

        platform::ClientDataSet modules;
        modules.SetRemoteServer(&shell.GetConnection());
        modules.SetProviderName(QStringLiteral("SYS_SMModules"));
        modules.Open();
        // The module list has to be loaded before OpenModule is called for the main page below.
        LoadModules(modules.Data());
        modules.Close();

        // The face goes and the log-in flag is cleared before the main page opens, so that the
        // page is not created behind the cover.
        FreeLoginFace();
        m_inLogin = false;
        const int mainPage = OpenModule(TChildShell::MainPageModule, 0, QStringLiteral("S"), QString(), Variant::Null());
        // A result of zero or less means that the main page did not open. The handle is then
        // stored as 0, the window closes and the keep-alive is not started.
        shell.SetMainPageHandle(mainPage > 0 ? mainPage : 0);
        if (mainPage <= 0)
            close();
        else
            TimerLJ->start();
        // Must follow SetMainPageHandle, because UpdateActions compares the active form with that
        // handle to choose the captions of the back button.
        RefreshShellActions();
        shell.EndUpdate(false);
        updating = false;
    } catch (...) {
        failed = true;
        error = CurrentErrorText();
    }
    if (failed) {
        // The error goes to the application's handler; the window stays.
        FreeLoginFace();
        m_inLogin = false;
        // A second failure during this refresh is dropped, so the user sees the error that caused
        // the trouble in the first place.
        try {
            RefreshShellActions();
        } catch (...) {
        }
        if (updating)
            shell.EndUpdate(false);
        shell.EndWait(false);
        // Reported only after both brackets are closed, so the message does not appear while
        // updates are locked or the wait state is on.
        if (!error.isEmpty())
            platform::ui::ReportError(this, error);
        return true;
    }
    // 5. The main page is open: the wait ends.
    shell.EndWait(false);
    return true;
}

void TQXShellMainForm::FormActivate()
{
    // Leaves at once after a cancelled log-in, after the first activation, during a log-in, or
    // while the background is on screen. Activation events arrive often, and this method must act
    // on one of them only.
    if (m_loginCancelled || m_activatedOnce || m_inLogin || findChild<QWidget*>(QStringLiteral("LoginFaceFrom")))
        return;
    // Set before LoginSequence, not after it. The dialog runs its own event loop, in which a
    // queued second call would otherwise pass the test above.
    m_activatedOnce = true;
    if (!Shell().LoggedIn())
        LoginSequence();
    ApplyMenuFont();
}

void TQXShellMainForm::showEvent(QShowEvent* e)
{
    TQXCustomMDIForm::showEvent(e);
    // Window managers differ in when (and whether) they activate a new
    // window: the first showing counts as the first activation.
    if (!m_activatedOnce)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

bool TQXShellMainForm::event(QEvent* e)
{
    // Both this and showEvent may queue a call, and the first one to run wins. The zero timer
    // delays the log-in until the current event is finished, so the modal dialog does not open in
    // the middle of event delivery.
    if (e->type() == QEvent::WindowActivate && !m_activatedOnce)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return TQXCustomMDIForm::event(e);
}

// ------------------------------------------------------------------ closing

bool TQXShellMainForm::CanCloseFrame()
{
    // Without a session the window may always close; with one every open
    // module form is asked (a refusal shows the refusing form).
    if (!Shell().LoggedIn())
        return true;
    // The base class asks the module forms. After a cancelled log-in this line is not reached,
    // which lets close() in LoginSequence succeed without questions.
    return TQXCustomMDIForm::CanCloseFrame();
}
