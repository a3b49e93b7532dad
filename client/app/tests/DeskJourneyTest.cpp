// A bookkeeper's journey through the client on a real X server (Xvfb):
// the main window, its plug-ins and the log-in dialog run in this process
// on the xcb platform against the in-process server (socket connection);
// the keys and clicks come from xdotool as from a user, the script runs on
// a thread of its own and reads the windows between its steps. Pictures
// of the steps are left under <build>/gui/journey.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "client/ChildShell.h"
#include "client/docvouchers/DocPostingDM.h"
#include "client/LoginInfoForm.h"
#include "client/app/DeskApplication.h"
#include "client/app/QXShellMain.h"
#include "controls/forms/QXMsgDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PrivateFolders.h"
#include "testing/TestServer.h"
#include "testing/XvfbDisplay.h"
#include "testing/VoucherNumberCheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <iostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <thread>

namespace {

QString g_display;       // the Xvfb display, empty when the tools are missing
QStringList g_noise;     // warnings of widgets asked for what they cannot do
QtMessageHandler g_previousHandler = nullptr;

// Keeps the warnings that tell of a fault in our widgets ("Negative
// sizes", "edit: editing failed"); every message still goes to the log.
void RecordNoise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && (text.contains(QLatin1String("Negative sizes")) || text.contains(QLatin1String("editing failed"))))
        g_noise << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}
QString g_missing;       // the missing tool

QString Pictures()
{
    const QString folder = QStringLiteral(TALLY_BUILD_DIR "/gui/journey");
    QDir().mkpath(folder);
    return folder;
}

// Runs fn on the GUI thread and waits for it.
template <typename Fn>
void OnGui(Fn fn)
{
    QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

// Whether the X screen shows what the main window paints now (its client
// area, read back from the X server, against a fresh rendering).
bool ScreenShowsWindow()
{
    bool same = false;
    OnGui([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->inherits("TQXShellMainForm"))
                continue;
            const QImage shown = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage painted = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            same = shown == painted;
            if (!same) {
                shown.save(Pictures() + QStringLiteral("/stale-shown.png"));
                painted.save(Pictures() + QStringLiteral("/stale-painted.png"));
            }
        }
    });
    return same;
}

using tallytest::WaitFor;

// The user at the keyboard and the mouse, and the eyes reading the screen.
class User {
public:
    explicit User(TQXShellMainForm& window) : m_window(window) {}

    QString XDo(const QStringList& args)
    {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), args);
        tool.waitForFinished(20000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    // The keyboard goes to the window in front (a dialog before the main window).
    void FocusFront()
    {
        WId id = 0;
        OnGui([&] {
            QWidget* front = QApplication::activeModalWidget();
            if (!front)
                front = QApplication::activeWindow();
            if (!front)
                front = &m_window;
            id = front->window()->winId();
        });
        XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(id)});
    }
    void Key(const QString& keys, int settle = 400)
    {
        FocusFront();
        XDo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
        QThread::msleep(settle);
    }
    void Type(const QString& text, int settle = 300)
    {
        FocusFront();
        XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("90"), text});
        QThread::msleep(settle);
    }
    // A click in the middle of the widget that find returns on the GUI thread.
    bool Click(const std::function<QWidget*()>& find, int clicks = 1)
    {
        QPoint at;
        bool found = false;
        OnGui([&] {
            if (QWidget* w = find(); w && w->isVisible()) {
                // A check box or radio button takes clicks on its box and text only.
                const bool box = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
                at = w->mapToGlobal(box ? QPoint(8, w->height() / 2) : w->rect().center());
                found = true;
            }
        });
        if (!found)
            return false;
        ClickAt(at, clicks);
        return true;
    }
    void ClickAt(const QPoint& at, int clicks = 1)
    {
        XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
        XDo({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
        QThread::msleep(500);
    }
    // The button of that caption in the window in front (or in the main window).
    QWidget* Button(const QString& caption)
    {
        const auto text = [](QWidget* w) {
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                return b->text();
            if (auto* s = qobject_cast<TQXSpeedButton*>(w))
                return s->Caption();
            return QString();
        };
        QWidget* front = QApplication::activeModalWidget();
        for (QWidget* root : {front, static_cast<QWidget*>(&m_window)}) {
            if (!root)
                continue;
            for (QWidget* b : root->findChildren<QWidget*>()) {
                if (b->isVisible() && text(b).remove(QLatin1Char('&')).startsWith(caption))
                    return b;
            }
            if (front)
                break;
        }
        return nullptr;
    }
    bool ClickButton(const QString& caption)
    {
        return Click([&] { return Button(caption); });
    }
    // A button of the active module form (not of the main toolbar).
    bool ClickFormButton(const QString& caption)
    {
        return Click([&]() -> QWidget* {
            QWidget* form = Form();
            if (!form)
                return nullptr;
            for (QWidget* b : form->findChildren<QWidget*>()) {
                QString text;
                if (auto* ab = qobject_cast<QAbstractButton*>(b))
                    text = ab->text();
                else if (auto* sb = qobject_cast<TQXSpeedButton*>(b))
                    text = sb->Caption();
                if (b->isVisible() && text.remove(QLatin1Char('&')) == caption)
                    return b;
            }
            return nullptr;
        });
    }
    // The first row of the grid with a cell that shows text; -1 when none.
    int RowShowing(int grid, const QString& text)
    {
        int found = -1;
        OnGui([&] {
            const QList<QTableView*> grids = Grids();
            if (grid >= grids.size())
                return;
            QAbstractItemModel* m = grids[grid]->model();
            for (int r = 0; r < m->rowCount() && found < 0; ++r)
                for (int c = 0; c < m->columnCount() && found < 0; ++c)
                    if (m->index(r, c).data(Qt::DisplayRole).toString().trimmed() == text)
                        found = r;
        });
        return found;
    }
    // The first row of the grid whose column shows text; -1 when none.
    int RowOf(int grid, const QString& header, const QString& text)
    {
        return int(Column(grid, header).indexOf(text));
    }

    // The message box in front once it is on the screen (its window
    // exposed), null when none.
    static TQXMessageDialog* Box()
    {
        auto* box = qobject_cast<TQXMessageDialog*>(QApplication::activeModalWidget());
        return box && box->windowHandle() && box->windowHandle()->isExposed() ? box : nullptr;
    }
    // The message box in front: "kind:text", empty when none.
    QString Message()
    {
        QString text;
        OnGui([&] {
            if (TQXMessageDialog* box = Box())
                text = box->windowTitle() + u':' + box->lbInfo->text();
        });
        return text;
    }
    // Every message box until none shows for quiet ms, each answered with
    // one Return: a box still open 5 s after its Return is a fault. With a
    // shot name, a picture of the first box is taken before its answer.
    QStringList AnswerAll(int quiet = 1500, const QString& shot = QString())
    {
        QStringList seen;
        for (;;) {
            QString text;
            QPointer<TQXMessageDialog> box;
            if (!WaitFor(
                    [&] {
                        OnGui([&] {
                            box = Box();
                            text = box ? box->windowTitle() + u':' + box->lbInfo->text() : QString();
                        });
                        return !box.isNull();
                    },
                    quiet))
                return seen;
            seen << text;
            messages << text;
            if (seen.size() == 1 && !shot.isEmpty())
                Shot(shot);
            Key(QStringLiteral("Return"), 300);
            bool open = true;
            if (!WaitFor([&] { OnGui([&] { open = box && box->isVisible(); }); return !open; }, 5000)) {
                ADD_FAILURE() << "the box is still open 5 s after one Return: " << text.toStdString();
                OnGui([&] { if (box) box->reject(); });
            }
        }
    }

    void Shot(const QString& name)
    {
        QThread::msleep(300);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), g_display, QStringLiteral("-window"),
                                                     QStringLiteral("root"), Pictures() + u'/' + name + QStringLiteral(".png")});
    }

    // Opens the module node of that text on the main page by a double-click.
    bool OpenNode(const QString& text)
    {
        QPoint at;
        bool found = false;
        OnGui([&] {
            auto* tree = m_window.findChild<QTreeWidget*>(QStringLiteral("tvModule"));
            if (!tree)
                return;
            const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            if (items.isEmpty())
                return;
            QTreeWidgetItem* item = items.first();
            for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
                p->setExpanded(true);
            tree->scrollToItem(item);
            tree->setCurrentItem(item);
            const QRect r = tree->visualItemRect(item);
            at = tree->viewport()->mapToGlobal(QPoint(r.left() + 30, r.center().y()));
            found = true;
        });
        if (!found)
            return false;
        ClickAt(at, 2);
        QThread::msleep(1500);
        return true;
    }
    // The class name of the active module form.
    QString ActiveForm()
    {
        QString name;
        OnGui([&] {
            if (QMdiSubWindow* sub = m_window.MdiArea()->activeSubWindow(); sub && sub->widget())
                name = QString::fromLatin1(sub->widget()->metaObject()->className());
        });
        return name;
    }

    // The active module form (null when none).
    QWidget* Form() const
    {
        QMdiSubWindow* sub = m_window.MdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // The visible grids of the active form, in creation order.
    QList<QTableView*> Grids() const
    {
        QList<QTableView*> grids;
        if (QWidget* form = Form()) {
            for (QTableView* v : form->findChildren<QTableView*>())
                if (v->isVisible())
                    grids << v;
        }
        return grids;
    }
    static int ColumnOf(QTableView* view, const QString& header)
    {
        QAbstractItemModel* m = view->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!view->isColumnHidden(c) && m->headerData(c, Qt::Horizontal).toString().trimmed() == header)
                return c;
        return -1;
    }
    // Clicks into a cell of the grid'th grid of the active form.
    bool ClickCell(int grid, int row, const QString& header, int clicks = 1)
    {
        QPoint at;
        bool found = false;
        OnGui([&] {
            const QList<QTableView*> grids = Grids();
            if (grid >= grids.size())
                return;
            QTableView* v = grids[grid];
            const int c = ColumnOf(v, header);
            if (c < 0)
                return;
            const QModelIndex index = v->model()->index(row, c);
            v->scrollTo(index);
            at = v->viewport()->mapToGlobal(v->visualRect(index).center());
            found = true;
        });
        if (found)
            ClickAt(at, clicks);
        return found;
    }
    // The texts of a grid column: every row as shown.
    QStringList Column(int grid, const QString& header)
    {
        QStringList texts;
        OnGui([&] {
            const QList<QTableView*> grids = Grids();
            if (grid >= grids.size())
                return;
            QTableView* v = grids[grid];
            const int c = ColumnOf(v, header);
            if (c < 0)
                return;
            for (int r = 0; r < v->model()->rowCount(); ++r)
                texts << v->model()->index(r, c).data(Qt::DisplayRole).toString();
        });
        return texts;
    }
    // Every row of the active form's grid that has the field, as field
    // name -> shown text (hidden columns too); empty when no grid has it.
    QList<QMap<QString, QString>> Rows(const QString& field)
    {
        QList<QMap<QString, QString>> rows;
        OnGui([&] {
            QWidget* form = Form();
            if (!form)
                return;
            for (auto* v : form->findChildren<platform::ui::GridView*>()) {
                if (!v->isVisible() || !v->ColumnByFieldName(field))
                    continue;
                QAbstractItemModel* m = v->model();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QMap<QString, QString> row;
                    for (int c = 0; c < v->ColumnCount(); ++c) {
                        platform::ui::GridColumn* column = v->Columns(c);
                        row[column->FieldName()] = m->index(r, column->Index()).data(Qt::DisplayRole).toString().trimmed();
                    }
                    rows << row;
                }
                return;
            }
        });
        return rows;
    }
    // A click with shift held (extends the selection).
    void ShiftClickAt(const QPoint& at)
    {
        XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
        XDo({QStringLiteral("keydown"), QStringLiteral("shift")});
        XDo({QStringLiteral("click"), QStringLiteral("1")});
        XDo({QStringLiteral("keyup"), QStringLiteral("shift")});
        QThread::msleep(500);
    }
    // The global centre of a cell of the grid'th grid (null when none).
    QPoint CellAt(int grid, int row, const QString& header)
    {
        QPoint at;
        OnGui([&] {
            const QList<QTableView*> grids = Grids();
            if (grid >= grids.size())
                return;
            QTableView* v = grids[grid];
            const int c = ColumnOf(v, header);
            if (c < 0)
                return;
            const QModelIndex index = v->model()->index(row, c);
            v->scrollTo(index);
            at = v->viewport()->mapToGlobal(v->visualRect(index).center());
        });
        return at;
    }
    // Opens the context menu at a point and clicks the entry of that text.
    bool MenuEntry(const QPoint& at, const QString& entry)
    {
        XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
        XDo({QStringLiteral("click"), QStringLiteral("3")});
        QPoint item;
        WaitFor([&] {
            OnGui([&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction* a : menu->actions())
                    if (a->isVisible() && a->text().remove(QLatin1Char('&')).startsWith(entry))
                        item = menu->mapToGlobal(menu->actionGeometry(a).center());
            });
            return !item.isNull();
        }, 5000);
        if (item.isNull()) {
            Key(QStringLiteral("Escape"));
            return false;
        }
        ClickAt(item);
        return true;
    }
    // Picks a value in a list editor as a user does: a click on the
    // editor's drop-down button, then a click on the first row of the list
    // that shows text in one of its columns. False (the list closed) when
    // the editor, its list or such a row is not there.
    bool PickFromList(const std::function<QWidget*()>& editor, const QString& text)
    {
        QPoint button;
        OnGui([&] {
            QWidget* e = editor();
            if (!e || !e->isVisible())
                return;
            for (QAbstractButton* b : e->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                if (b->isVisible() && b->isEnabled())
                    button = b->mapToGlobal(b->rect().center());
        });
        if (button.isNull())
            return false;
        ClickAt(button);
        QPoint row;
        WaitFor([&] {
            OnGui([&] {
                QWidget* e = editor();
                QTableView* list = e ? e->findChild<platform::ui::GridView*>() : nullptr;
                if (!list || !list->isVisible())
                    return;
                QAbstractItemModel* m = list->model();
                for (int r = 0; r < m->rowCount() && row.isNull(); ++r)
                    for (int c = 0; c < m->columnCount() && row.isNull(); ++c) {
                        const QModelIndex index = m->index(r, c);
                        if (index.data(Qt::DisplayRole).toString().trimmed() == text) {
                            list->scrollTo(index);
                            row = list->viewport()->mapToGlobal(list->visualRect(index).center());
                        }
                    }
            });
            return !row.isNull();
        }, 5000);
        if (row.isNull()) {
            Key(QStringLiteral("Escape"));
            return false;
        }
        ClickAt(row);
        return true;
    }

    // The main window's status text.
    QString Status()
    {
        QString text;
        OnGui([&] { text = m_window.lbStatusDesc->text(); });
        return text;
    }
    // The name of the focused widget (its object name and class).
    QString Focused()
    {
        QString name;
        OnGui([&] {
            if (QWidget* w = QApplication::focusWidget())
                name = w->objectName() + u'/' + QString::fromLatin1(w->metaObject()->className());
        });
        return name;
    }

    QStringList messages;

private:
    TQXShellMainForm& m_window;
};

class DeskJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (g_display.isEmpty())
            GTEST_SKIP() << g_missing.toStdString();
        const QString bin = QCoreApplication::applicationDirPath();
        if (!QFile::exists(bin + QStringLiteral("/voucherdesk_demodata")) || !QFile::exists(bin + QStringLiteral("/Lib/navhub.so")))
            GTEST_SKIP() << "the plug-ins or voucherdesk_demodata are not built";
    }
};

// The journey's steps; a failed step ends the script (the window closes).
void Journey(User& user, tallytest::TestServer& server, TChildShell& shell);
void CashierJourney(User& user, tallytest::TestServer& server, TChildShell& shell);
void CashAccountJourney(User& user, TChildShell& shell);
void ChequeJourney(User& user, TChildShell& shell);
void ChartJourney(User& user, TChildShell& shell);
void BankStatementJourney(User& user, TChildShell& shell);
// A cashier's journal list from the module tree (its node, its class, the
// first row's caption and a seeded line's text), the picture <shot>.
struct JournalListSteps {
    QString node, form, brought, line, shot;
};
void JournalListJourney(User& user, TChildShell& shell, const JournalListSteps& steps);
void StatementTemplateJourney(User& user, TChildShell& shell);
void CashFlowStatementJourney(User& user, TChildShell& shell);
void VoucherWordJourney(User& user, TChildShell& shell);

// The client's settings for the started server's set "demo" (socket
// connection, user Administrator).
void UseServer(tallytest::TestServer& server)
{
    platform::Settings client(platform::SettingsScope::User, TChildShell::ClientRegPath);
    client.DeleteKey();
    client.WriteString(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    client.WriteInteger(QStringLiteral("Port"), server.Port());
    client.WriteBool(QStringLiteral("SocketType"), true);
    client.WriteString(QStringLiteral("DBName"), server.DBName(QStringLiteral("demo")));
    client.WriteString(QStringLiteral("UserName"), QStringLiteral("Administrator"));
    client.WriteString(QStringLiteral("LocalAppData"), QDir(server.Root()).filePath(QStringLiteral("client")));
    client.Flush();
}

// A new set's periods are the twelve months of one year; the forms date a
// new document today, so a journey that saves one adds the months of every
// later year up to this one (nothing when today lies in the set's year).
void AddPeriodsToToday(tallytest::AccountSetDb& db)
{
    const int today = QDate::currentDate().year();
    int id = db.Value(QStringLiteral("SELECT MAX(PeriodID) FROM T0102000")).ToInt();
    for (int year = db.Value(QStringLiteral("SELECT MAX([Year]) FROM T0102000")).ToInt() + 1; year <= today; ++year)
        for (int month = 1; month <= 12; ++month) {
            const QDate from(year, month, 1);
            db.Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                      "PostingTo, Active, Locked) VALUES (?, ?, ?, ?, ?, ?, ?, 'Y', 'N')"),
                       {platform::Variant(++id), platform::Variant(year), platform::Variant(month),
                        platform::Variant(from.toString(QStringLiteral("yyyy-MM"))),
                        platform::Variant(QStringLiteral("%1年第%2期").arg(year).arg(month)),
                        platform::Variant(platform::DateTime::FromDate(from)),
                        platform::Variant(platform::DateTime::FromDate(from.addMonths(1).addDays(-1)))});
        }
}

// The main window with a script on a thread of its own; when the script
// ends, a picture (endShot) and 文件 → 退出 with every question answered yes.
void RunDesk(const std::function<void(User&, TChildShell&)>& steps, const QString& endShot)
{
    TDocPosting::Install();
    auto* shell = new TChildShell();
    {
        TQXShellMainForm window(*shell);
        window.resize(1280, 780);
        User user(window);
        std::thread script([&] {
            steps(user, *shell);
            user.Shot(endShot);
            // The user leaves: 文件 → 退出 (every question answered yes).
            QMetaObject::invokeMethod(&window, [&window] { window.close(); }, Qt::QueuedConnection);
            for (int i = 0; i < 10; ++i) {
                user.AnswerAll(1000);
                bool visible = true;
                OnGui([&] { visible = window.isVisible(); });
                if (!visible)
                    break;
            }
            OnGui([] { QCoreApplication::exit(0); });
        });
        // The script ends the loop (after the window closed).
        QApplication::setQuitOnLastWindowClosed(false);
        window.show();
        QApplication::exec();
        script.join();
        if (shell->LoggedIn())
            shell->Logout();
        std::cout << "messages:\n" << user.messages.join(u'\n').toStdString() << std::endl;
    }
    shell->EndUpdate(true);
    shell->SetFreeOnRelease(true);
    shell->AddRef();
    shell->Release();
}

// The demo set (its chart, this year's periods, the voucher word and three
// vouchers) on a started server, the client set to it.
void StartDemo(tallytest::TestServer& server)
{
    server.AddAccountSet(QStringLiteral("demo"));
    const QString file = QDir(server.settings.DataPath).filePath(server.DBName(QStringLiteral("demo")) + QStringLiteral(".db"));
    ASSERT_EQ(QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/voucherdesk_demodata"), {file}), 0);
    server.StartServer();
    UseServer(server);
}

TEST_F(DeskJourney, FromTheLogInToTheYearEndClose)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    // The limit on connections that do not log in, short for the test.
    server.SetLoginTimeout(1500);
    RunDesk([&](User& user, TChildShell& shell) { Journey(user, server, shell); }, QStringLiteral("99-end"));
}

// A journal table's account with an opening and three lines of the current
// GL period (first day twice, a later day once), seeded on the demo set.
struct SeededJournal {
    const char* table;                // the lines' table
    int acctID;
    const char* account;              // the chart row made a cash or bank account
    const char* lineColumns;          // columns a line of the table needs besides the common ones
    const char* lineValues;
    int balance;                      // the opening
    std::tuple<int, const char*, int, const char*> lines[3];   // day, side, amount, explanation
};

void SeedJournal(tallytest::AccountSetDb& db, const SeededJournal& j)
{
    const int now = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    const QDate from = db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(now)).ToDateTime().Date();
    const QString code = db.Value(QStringLiteral("SELECT PeriodCode FROM T0102000 WHERE PeriodID = %1").arg(now)).ToString();
    db.Execute(QStringLiteral("UPDATE T0102010 SET %1 WHERE AcctID = %2").arg(QLatin1String(j.account)).arg(j.acctID));
    db.Execute(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, ExchRate, "
                              "BeginPeriod, LastPeriod, BalanceFC, Balance, IsStop) VALUES (1, %1, 'RMB', 'D', 2, ',0.00', 1, "
                              "%2, %2, %3, %3, 0)")
                   .arg(j.acctID)
                   .arg(now)
                   .arg(j.balance));
    int id = 0;
    for (const auto& [day, side, amount, text] : j.lines) {
        const bool debit = *side == 'D';
        ++id;
        db.Execute(QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, "
                                  "DocPeriodCode, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, "
                                  "FormatStr%2) VALUES (%3, %4, 'RMB', 1, '%5', %3, %6, '%7', '%8', %9, %10, %11, %9, %10, "
                                  "'%12', ',0.00'%13)")
                       .arg(QLatin1String(j.table), QLatin1String(j.lineColumns))
                       .arg(id)
                       .arg(j.acctID)
                       .arg(from.addDays(day - 1).toString(Qt::ISODate))
                       .arg(now)
                       .arg(code, QLatin1String(side), debit ? QString::number(amount) : QStringLiteral("NULL"),
                            debit ? QStringLiteral("NULL") : QString::number(amount), QString::number(amount),
                            QString::fromUtf8(text), QLatin1String(j.lineValues)));
    }
}

// The bank journal of a seeded account, opened from the module tree.
TEST_F(DeskJourney, TheCashierReadsTheBankJournal)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    SeedJournal(server.Set(QStringLiteral("demo")),
                {"T0211400", 3, "IsBank = 1", ", CollateTag, InitTag", ", 'N', 0", 5000,
                 {{1, "D", 1200, "收到货款"}, {1, "C", 300, "支付运费"}, {3, "C", 150, "支付水电费"}}});
    RunDesk([&](User& user, TChildShell& shell) {
        JournalListJourney(user, shell, {QStringLiteral("银行存款日记账"), QStringLiteral("TTreasuryJournalBForm"),
                                         QStringLiteral("上期结转"), QStringLiteral("收到货款"),
                                         QStringLiteral("bankjournal-01-list")});
    }, QStringLiteral("bankjournal-99-end"));
}

// The cash journal of a seeded cash account, opened from the module tree:
// the period's lines with their day totals and the closing rows.
TEST_F(DeskJourney, TheCashierReadsTheCashJournal)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    SeedJournal(server.Set(QStringLiteral("demo")),
                {"T0211200", 1, "IsCash = 1, IsNode = 1, CurrCode = 'RMB'", "", "", 800,
                 {{1, "D", 500, "提取备用金"}, {1, "C", 120, "支付快递费"}, {2, "C", 60, "购买办公用品"}}});
    RunDesk([&](User& user, TChildShell& shell) {
        JournalListJourney(user, shell, {QStringLiteral("现金日记账"), QStringLiteral("TTillJournalBForm"),
                                         QStringLiteral("上期结转"), QStringLiteral("提取备用金"),
                                         QStringLiteral("cashjournal-01-list")});
    }, QStringLiteral("cashjournal-99-end"));
}

// The bank statement of a fresh account: "银行对账单" from the module tree,
// "导入银行对账单", a statement workbook read and imported; the list shows
// the lines with the bank-side running balance. Pictures statement-*.png.
TEST_F(DeskJourney, TheCashierImportsABankStatement)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("UPDATE T0102010 SET IsBank = 1 WHERE AcctID = 3"));
    // The statement workbook's dates lie in February 2026: the account
    // starts there and the periods of that year exist.
    const int period = db.Value(QStringLiteral("SELECT PeriodID FROM T0102000 WHERE PostingFrom <= '2026-02-03' AND "
                                               "PostingTo >= '2026-02-03'"))
                           .ToInt();
    if (period == 0)
        GTEST_SKIP() << "the demo set has no period of February 2026";
    db.Execute(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, "
                              "BeginPeriod, LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop) VALUES "
                              "(1, 3, 'RMB', 'D', 'D', 2, 1, %1, %1, 0, 0, 800, 800, 0)")
                   .arg(period));
    RunDesk([&](User& user, TChildShell& shell) { BankStatementJourney(user, shell); }, QStringLiteral("statement-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0211500")).ToInt(), 5);
}

// The cashier's cheques: "支票管理" from the module tree, "购置支票" and
// "新增": a book 00B678**88 from 26 to 50 bought on the bank account;
// "领用支票": the numbers "26,27" taken out by the finance department; the
// list shows both cheques and the unused range. Pictures cheque-*.png.
TEST_F(DeskJourney, TheCashierBuysAChequeBookAndTakesTwoCheques)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("UPDATE T0102010 SET IsBank = 1 WHERE AcctID = 3"));
    db.Execute(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BankName, BankAccountCode, AcctDC, "
                              "IsStop) VALUES (1, 3, 'RMB', '工商银行北京分行', '0200001109020012345', 'D', 0)"));
    RunDesk([&](User& user, TChildShell& shell) { ChequeJourney(user, shell); }, QStringLiteral("cheque-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0211800 WHERE DocStatus = 'CG' AND BNum IN (26, 27)")).ToInt(), 2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT NFormatNum FROM T0211810")).ToString(), QStringLiteral("28-50"));
}

// The cashier's first bank account: "银行账户初始化" from the module tree,
// "添加", the ledger account (kept in every currency: the local one is
// taken), the bank account from its look-up, the opening balance typed,
// "保存" (the dialog goes on with an empty row), "关闭": the list shows it.
// Pictures cashier-*.png.
TEST_F(DeskJourney, TheCashierInitialisesABankAccount)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0100051 (BankID, BankName) VALUES (1, '工商银行北京分行')"));
    db.Execute(QStringLiteral("INSERT INTO T0100052 (BankAcctID, BankAccountCode, BankID, CurrCode, CreateDate) "
                              "VALUES (1, '0200001109020012345', 1, 'RMB', '2020-03-01')"));
    RunDesk([&](User& user, TChildShell& shell) { CashierJourney(user, server, shell); },
            QStringLiteral("cashier-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0211001 WHERE AcctID = 3 AND BankAcctID = 1 AND "
                                      "BalanceFC = 1000 AND CAccountID > 0"))
                  .ToInt(),
              1);
}

// The cashier's first cash account: "现金账户初始化" from the module tree,
// "添加", the ledger cash account picked, the opening balance typed (the
// local one follows the local currency), "保存" (the dialog goes on with
// an empty row), "关闭": the list shows it. Pictures cash-*.png.
TEST_F(DeskJourney, TheCashierInitialisesACashAccount)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("UPDATE T0102010 SET IsCash = 1, IsNode = 1, CurrCode = 'RMB' WHERE AcctID = 1"));
    RunDesk([&](User& user, TChildShell& shell) { CashAccountJourney(user, shell); }, QStringLiteral("cash-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0211001 WHERE AcctID = 1 AND CurrCode = 'RMB' AND "
                                      "BalanceFC = 800 AND Balance = 800 AND BeginPeriod = LastPeriod AND CAccountID > 0"))
                  .ToInt(),
              1);
}

// The accountant's chart: "科目主文件" from the module tree, "添加同级科目",
// the new account's code and name typed into the account editor, "保存"
// (the editor goes on with an empty account), "关闭": the list shows the
// new account. Pictures chart-*.png.
TEST_F(DeskJourney, TheAccountantAddsAnAccountToTheChart)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    RunDesk([&](User& user, TChildShell& shell) { ChartJourney(user, shell); }, QStringLiteral("chart-99-end"));
    EXPECT_EQ(server.Set(QStringLiteral("demo"))
                  .Value(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE AcctCode = '1999' AND AcctName = '备用金'"))
                  .ToInt(),
              1);
}

// The accountant's voucher words: "凭证字" from the module tree, "添加",
// the word "收", its name and first number typed, "保存" (the editor goes
// on with a new word), "关闭": the list shows the word. Pictures
// pzz-*.png.
TEST_F(DeskJourney, AVoucherWordFromTheTree)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    RunDesk([&](User& user, TChildShell& shell) { VoucherWordJourney(user, shell); }, QStringLiteral("pzz-99-end"));
    auto& db = server.Set(QStringLiteral("demo"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0000030 WHERE ObjType IN (2101, 2102) AND NumDesc = '收' "
                                      "AND FristNum = 7"))
                  .ToInt(),
              2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210010 W JOIN T0000030 N ON N.ObjType = 2101 AND "
                                      "N.NumCa = W.NumCa WHERE N.NumDesc = '收' AND W.CaptionDesc = '收款凭证'"))
                  .ToInt(),
              1);
}

// The accountant's statement template: "财务报表模板" from the module
// tree, the empty template "旅程报表" chosen, "添加同级项目", the name
// typed and "科目汇总" ticked, "保存(S)" (the dialog goes on with a new
// item), "关闭(C)": the list shows the item. Pictures templet-*.png.
TEST_F(DeskJourney, AStatementTemplateItemFromTheTree)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    // One value column "期末数" (values of this period, default type Y).
    platform::ClientDataSet columns;
    for (const char* f : {"RowID", "ColNum"})
        columns.AddField(QLatin1String(f), platform::FieldType::Integer, 0);
    for (const char* f : {"Caption", "CaptionFC", "ValueSource", "ConstSource", "ValueDefault"})
        columns.AddField(QLatin1String(f), platform::FieldType::WideString, 64);
    columns.CreateDataSet();
    columns.AppendRecord({platform::Variant(1), platform::Variant(1), platform::Variant(QStringLiteral("期末数")),
                          platform::Variant(), platform::Variant(QStringLiteral("C")), platform::Variant(QStringLiteral("L")),
                          platform::Variant(QStringLiteral("Y"))});
    columns.MergeChangeLog();
    db.Execute(QStringLiteral("INSERT INTO T0200096 (TempID, TempType, TempDesc, TempValueCount, TempValueCaption) "
                              "VALUES (901, 1, '旅程报表', 1, ?)"),
               {platform::Variant(columns.XMLData())});
    RunDesk([&](User& user, TChildShell& shell) { StatementTemplateJourney(user, shell); }, QStringLiteral("templet-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ItemLevelCode FROM T0200097 WHERE TempID = 901 AND ItemName = 'Cash'")).ToString(),
              QStringLiteral("901.01."));
    // The account typed in the account editor is the item's formula.
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT f.ItemAcctCode FROM T0200098 f JOIN T0200097 i ON i.ItemID = f.ItemID "
                                        "WHERE i.ItemName = 'Cash'"))
                    .ToString()
                    .startsWith(QStringLiteral("1001")));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT ItemValueDesc FROM T0200097 WHERE ItemName = 'Cash'"))
                    .ToString()
                    .startsWith(QStringLiteral("期末数 = Y('1001")));
}

// The rows of a data packet stored in a column of the chart template
// code's T0102010 row, written into table of the set (the fields the
// packet has).
void CopyTemplateRows(tallytest::TestServer& server, tallytest::AccountSetDb& db, const char* code, const char* table)
{
    platform::ClientDataSet rows;
    rows.SetData(server.SystemValue(QStringLiteral("SELECT %1 FROM T0102010 WHERE AcctTempCode = ?").arg(QLatin1String(table)),
                                    {platform::Variant(QString::fromLatin1(code))})
                     .ToString()
                     .toUtf8());
    QStringList names, marks;
    for (int i = 0; i < rows.FieldCount(); ++i) {
        names << rows.Fields(i).FieldName();
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QList<platform::Variant> values;
        for (int i = 0; i < rows.FieldCount(); ++i)
            values << rows.Fields(i).Value();
        db.Execute(insert, values);
    }
}

// The accountant's cash-flow statement: "现金流量表" from the module tree
// computes for the current period on the standard cash-flow categories and
// items of the chart template A01000 (what the set-up wizard's chart
// rebuild gives a set) and the demo's cash account: the three activities
// numbered first, the net increase and the closing cash after them, the
// supplementary part after its heading. Picture cashflow-01-statement.png.
TEST_F(DeskJourney, TheCashFlowStatementFromTheTree)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("UPDATE T0102010 SET IsCashFlow = 1, IsCash = 1 WHERE AcctCode = '1001'"));
    db.Execute(QStringLiteral("DELETE FROM T0102055 WHERE ACheckID = 0"));
    db.Execute(QStringLiteral("DELETE FROM T0102053 WHERE ACheckID = 0"));
    CopyTemplateRows(server, db, "A01000", "T0102053");
    CopyTemplateRows(server, db, "A01000", "T0102055");
    ASSERT_GT(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102055 WHERE ACheckID = 0")).ToInt(), 30);
    RunDesk([&](User& user, TChildShell& shell) { CashFlowStatementJourney(user, shell); },
            QStringLiteral("cashflow-99-end"));
}

// The modal dialog of that object name is in front and on the screen (its
// window exposed).
std::function<bool()> ModalShown(const char* name)
{
    return [name] {
        bool shown = false;
        OnGui([&] {
            QWidget* w = QApplication::activeModalWidget();
            shown = w && w->objectName() == QLatin1String(name) && w->windowHandle() && w->windowHandle()->isExposed();
        });
        return shown;
    };
}

// The modal dialog of that object name is in front and visible.
std::function<bool()> ModalVisible(const char* name)
{
    return [name] {
        bool shown = false;
        OnGui([&] {
            QWidget* front = QApplication::activeModalWidget();
            shown = front && front->objectName() == QLatin1String(name) && front->isVisible();
        });
        return shown;
    };
}

// A file dialog opened over that dialog: waits for it in front, types the
// file's path and answers with Return; false when no dialog comes up.
bool TypeIntoFileDialog(User& user, const QPointer<QWidget>& over, const QString& path)
{
    if (!WaitFor([&] {
            bool shown = false;
            OnGui([&] {
                QWidget* front = QApplication::activeModalWidget();
                shown = front && front != over && front->isVisible();
            });
            return shown;
        }, 10000))
        return false;
    QThread::msleep(800);
    user.Type(path);
    user.Key(QStringLiteral("Return"));
    return true;
}

// The dialog's child of that object name, found when asked (null once the
// dialog is gone).
std::function<QWidget*()> ChildOf(const QPointer<QWidget>& dialog, const QString& name)
{
    return [&dialog, name]() -> QWidget* { return dialog ? dialog->findChild<QWidget*>(name) : nullptr; };
}

// Clicks the tab of that caption of the tab widget tabs() finds.
bool ClickTab(User& user, const std::function<QWidget*()>& tabs, const QString& caption)
{
    QPoint at;
    OnGui([&] {
        auto* w = qobject_cast<QTabWidget*>(tabs());
        if (!w)
            return;
        for (int i = 0; i < w->count(); ++i)
            if (w->tabText(i) == caption)
                at = w->tabBar()->mapToGlobal(w->tabBar()->tabRect(i).center());
    });
    if (at.isNull())
        return false;
    user.ClickAt(at);
    QThread::msleep(500);
    return true;
}

// The log-in dialog (where anyDialog, whatever modal dialog comes first)
// left open openMs and answered with "登录" (alt+l); back settleMs after the
// shell is logged in and no dialog is in front.
void AnswerLogIn(User& user, TChildShell& shell, int openMs, int settleMs, bool anyDialog)
{
    ASSERT_TRUE(WaitFor([&] {
        bool shown = false;
        OnGui([&] {
            QWidget* front = QApplication::activeModalWidget();
            shown = anyDialog ? front != nullptr : qobject_cast<TLoginInfoForm*>(front) != nullptr;
        });
        return shown;
    }, 30000)) << "no log-in dialog";
    QThread::msleep(openMs);
    user.Key(QStringLiteral("alt+l"), 1500);
    ASSERT_TRUE(WaitFor([&] {
        bool in = false;
        OnGui([&] { in = shell.LoggedIn() && !QApplication::activeModalWidget(); });
        return in;
    }, 20000)) << user.Message().toStdString();
    QThread::msleep(settleMs);
}

// The log-in dialog answered with "登录" (alt+l) on the client's settings;
// back once the shell is logged in and no dialog is in front.
void LogIn(User& user, TChildShell& shell)
{
    AnswerLogIn(user, shell, 1000, 1000, false);
}

// The log-in dialog left open 2.5 s (past a short log-in time-out the
// server was given), then answered as LogIn does.
void LogInPastTheTimeout(User& user, TChildShell& shell)
{
    AnswerLogIn(user, shell, 2500, 1500, true);
}

// The open form's child of the name, found when the user acts on it.
std::function<QWidget*()> FormChild(User& user, const char* name)
{
    return [&user, name]() -> QWidget* {
        QWidget* form = user.Form();
        return form ? form->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    };
}

// The open form's editor of the name, null while there is none.
platform::ui::CustomEdit* FormEditor(User& user, const char* name)
{
    QWidget* form = user.Form();
    return form ? form->findChild<platform::ui::CustomEdit*>(QLatin1String(name)) : nullptr;
}

// The text the open form's editor of the name shows (read on the GUI
// thread); empty while there is no such editor.
QString ShownText(User& user, const char* name)
{
    QString text;
    OnGui([&] {
        if (platform::ui::CustomEdit* e = FormEditor(user, name))
            text = e->DisplayText();
    });
    return text;
}

// The header values a document did not bring: each editor of the open
// form still empty takes its value.
void FillEmptyEditors(User& user, const std::vector<std::pair<const char*, platform::Variant>>& values)
{
    OnGui([&] {
        for (const auto& [name, value] : values)
            if (platform::ui::CustomEdit* e = FormEditor(user, name); e && e->DisplayText().isEmpty() && e->EditValue().IsEmpty())
                e->SetEditValue(value);
    });
}

// What the customer does not bring to a sales document: salesperson 1,
// transport "T1", term "30天" (where the form left them empty).
void FillSalesHeader(User& user)
{
    FillEmptyEditors(user, {{"edSp", platform::Variant(1)},
                            {"edTrnspCode", platform::Variant(QStringLiteral("T1"))},
                            {"edPayTermText", platform::Variant(QStringLiteral("30天"))}});
}

// What the supplier does not bring to a purchase document: type "01",
// office "P1", buyer 1, transport "T1", term "30天" and, with dates, the
// due date in 30 days and today's tax date (where the form left them
// empty).
void FillPurchaseHeader(User& user, bool dates)
{
    std::vector<std::pair<const char*, platform::Variant>> values{
        {"edDocType", platform::Variant(QStringLiteral("01"))},
        {"edPOCode", platform::Variant(QStringLiteral("P1"))},
        {"edBuyer", platform::Variant(1)},
        {"edTrnspCode", platform::Variant(QStringLiteral("T1"))},
        {"edPayTermText", platform::Variant(QStringLiteral("30天"))}};
    if (dates) {
        values.emplace_back("edDueDate", platform::Variant(platform::DateTime::FromDate(QDate::currentDate().addDays(30))));
        values.emplace_back("edTaxDate", platform::Variant(platform::DateTime::FromDate(QDate::currentDate())));
    }
    FillEmptyEditors(user, values);
}

// The item codes of the open form's lines, in order.
QStringList LineItems(User& user)
{
    QStringList items;
    for (const QMap<QString, QString>& row : user.Rows(QStringLiteral("PartCode")))
        if (!row.value(QStringLiteral("PartCode")).isEmpty())
            items << row.value(QStringLiteral("PartCode"));
    return items;
}

// "保存" and "审核" of the open document: the save's messages answered
// (pictured as <prefix>-<step>-save-message), one document then stored in
// table (the form pictured as <prefix>-<step>-saved where savedShot), the
// approval's question answered (<prefix>-<step + 1>-question) and the
// approved form pictured (<prefix>-<step + 2>-approved); approved holds
// the approval's messages.
void SaveAndApprove(User& user, tallytest::AccountSetDb& db, const char* table, const QString& prefix, int step,
                    bool savedShot, QStringList& approved)
{
    const auto shot = [&](int n, const char* what) {
        return QStringLiteral("%1-%2-%3").arg(prefix).arg(n, 2, 10, QLatin1Char('0')).arg(QLatin1String(what));
    };
    ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
    const QStringList saved = user.AnswerAll(1500, shot(step, "save-message"));
    ASSERT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).ToInt(), 1)
        << saved.join(u'\n').toStdString();
    if (savedShot)
        user.Shot(shot(step, "saved"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
    approved = user.AnswerAll(1500, shot(step + 1, "question"));
    std::cout << "approve: " << approved.join(u' ').toStdString() << std::endl;
    QThread::msleep(1000);
    user.Shot(shot(step + 2, "approved"));
}

// The form's take-over command: every document of the picker ("全选",
// "选择", pictured as docShot where given; with a tab, the picker's tab of
// that caption first), then its lines ("选择", pictured as lineShot).
void TakeEverySource(User& user, const QString& command, const QString& docShot, const QString& lineShot,
                     const QString& tab = QString())
{
    ASSERT_TRUE(user.ClickFormButton(command));
    ASSERT_TRUE(WaitFor(ModalShown("SelRefdocForm"), 10000)) << user.Message().toStdString();
    if (!tab.isEmpty()) {
        QThread::msleep(500);
        ASSERT_TRUE(user.ClickButton(tab));
    }
    QThread::msleep(800);
    if (!docShot.isEmpty())
        user.Shot(docShot);
    ASSERT_TRUE(user.ClickButton(QStringLiteral("全选")));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("选择")));
    ASSERT_TRUE(WaitFor(ModalShown("SelRefitForm"), 10000)) << user.Message().toStdString();
    QThread::msleep(500);
    user.Shot(lineShot);
    ASSERT_TRUE(user.ClickButton(QStringLiteral("选择")));
}

// Logs in and opens a new document from its tree node (its form class
// formClass), pictured as shot.
void OpenNewDocument(User& user, TChildShell& shell, const QString& node, QStringView formClass, const QString& shot)
{
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(node));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == formClass; }, 15000)) << user.Message().toStdString();
    QThread::msleep(800);
    user.Shot(shot);
}

// The customer code C01 typed and confirmed on the open form: it brings the
// customer's name.
void TypeCustomer(User& user)
{
    ASSERT_TRUE(user.Click([&]() -> QWidget* { return FormEditor(user, "edCustCode"); }));
    user.Type(QStringLiteral("C01"));
    user.Key(QStringLiteral("Tab"), 1000);
    ASSERT_EQ(ShownText(user, "edCustName"), QStringLiteral("华东贸易")) << user.Message().toStdString();
}

// A journey's own rows, in order.
void ExecuteAll(tallytest::AccountSetDb& db, std::initializer_list<const char*> statements)
{
    for (const char* sql : statements)
        db.Execute(QString::fromUtf8(sql));
}

// The sales journeys' customer C01 "华东贸易" (sales office S2, contact
// and address), items A002 and A003 in pieces with their sales prices and
// the 13 % tax, warehouse W1 of site 01.
void SeedSalesCustomer(tallytest::AccountSetDb& db)
{
    for (const char* sql : {
             "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
             "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'V13', '增值税', 13)",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '成品库')",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, DynamicUM, IsSale, PartStatus, PartFTCode, "
             "PartWHCode, QtyDecimal, PriceDecimal) VALUES (2, 'A002', '螺母', 'PC', 0, 1, 'AC', '01', 'W1', 2, 2), "
             "(3, 'A003', '垫圈', 'PC', 0, 1, 'AC', '01', 'W1', 2, 2)",
             "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID, LastSalDate) VALUES "
             "(2, 'PC', 5, 1, '2026-01-03'), (3, 'PC', 2, 1, '2026-01-02')",
             "INSERT INTO T0108104 (SOCode, SOName) VALUES ('S2', '华南办')",
             "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, SOCode, DocCur, LastSalDate) VALUES "
             "(9, 'C01', '华东贸易', 'AC', 'S2', 'RMB', '2026-01-03')",
             "INSERT INTO T0100096 (LinkManID, CustomerID, ShowName, BsPhone, BsExt) VALUES (1, 9, '王经理', '021-6000', '8')",
             "INSERT INTO T0100095 (AddressID, CustomerID, AddrDesc, DefShipTo, DefPayTo) VALUES "
             "(1, 9, '上海市长宁路1号', 1, 1)"})
        db.Execute(QString::fromUtf8(sql));
}

// The sales clerk's order from the module tree: "销售订单" in "销售管理",
// the customer code typed, "引用报价" with every approved quotation chosen
// ("全选", "选择") and their open lines taken ("选择"), the header values
// the customer does not bring set, "保存" and "审核" of the main toolbar:
// the order is stored approved with the quotation's lines, the quotation
// line's open quantity lowered. Pictures sales-*.png.
TEST_F(DeskJourney, TheSalesClerkTakesAQuotationIntoAnOrder)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedSalesCustomer(db);
    for (const char* sql : {
             "INSERT INTO T0810500 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
             "DocCustName, OGCode, SOCode, DocCur, DocTotal, DocTotalFC) VALUES "
             "(90, 8105, 'Q90', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', NULL, 'S2', 'RMB', 30, 30)",
             "INSERT INTO T0810520 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, "
             "FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, ItCur, DeciDigit, "
             "ExchRate) VALUES (90, 1, 1, 2, 'A002', '螺母', 'PC', '个', 10, 10, 2, 2, 0, 20, 20, 1, 13, 'N', '01', 'W1', "
             "'RMB', 2, 1), (90, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 5, 5, 2, 2, 0, 10, 10, 1, 13, 'N', '01', 'W1', 'RMB', "
             "2, 1)"})
        db.Execute(QString::fromUtf8(sql));
    RunDesk([&](User& user, TChildShell& shell) {
        const auto editor = [&user](const char* name) { return FormEditor(user, name); };
        const auto shown = [&user](const char* name) { return ShownText(user, name); };
        OpenNewDocument(user, shell, QStringLiteral("销售订单"), u"TSalOrderCForm", QStringLiteral("sales-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(shown("edItShowOnly"), QStringLiteral("默认"));

        // The customer code typed and confirmed.
        TypeCustomer(user);
        if (::testing::Test::HasFatalFailure())
            return;

        // "引用报价": every quotation, then every open line.
        TakeEverySource(user, QStringLiteral("引用报价"), QString(), QStringLiteral("sales-02-lines"));
        if (::testing::Test::HasFatalFailure())
            return;
        QThread::msleep(1500);
        EXPECT_EQ(LineItems(user), (QStringList{QStringLiteral("A002"), QStringLiteral("A003")}));

        // What the customer does not bring: salesperson, transport, term.
        FillSalesHeader(user);
        QStringList approved;
        SaveAndApprove(user, db, "T0810100", QStringLiteral("sales"), 3, true, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0810100")).ToString(), QStringLiteral("AC"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0810120 WHERE BaseEntry = 90 AND ItStatus = 'N'")).ToInt(), 2);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT SUM(OpenQty) FROM T0810520 WHERE DocEntry = 90")).ToInt(), 0);
        // Approved: the header reads only, the display mode still named.
        bool readOnly = false;
        OnGui([&] {
            if (platform::ui::CustomEdit* e = editor("edPONum"))
                readOnly = e->ReadOnly();
        });
        EXPECT_TRUE(readOnly);
        EXPECT_EQ(shown("edItShowOnly"), QStringLiteral("默认"));
    }, QStringLiteral("sales-99-end"));
}

// The buyer's order from the module tree: "采购订单" in "采购管理", the
// supplier code typed, the plant chosen, a line typed in the grid (item
// code, quantity, requested date), a sales order's open line added with
// "选择订单", the header values the supplier does not bring set, "保存" and
// "审核" of the main toolbar: the order is stored approved, its lines
// started ("N") with their whole quantities open, the sales line referred
// to and named in the remark. Pictures purchase-*.png.
// The purchase journeys' master data: unit, plant 01 with warehouse W1,
// item M001, buyer 张三 of office P1, supplier S01 and the plant's address.
void SeedPurchaseMasters(tallytest::AccountSetDb& db)
{
    for (const char* sql : {
             "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
             "INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂')",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库')",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, DynamicUM, IsBuy, IsSale, PartStatus, QtyDecimal, "
             "PriceDecimal) VALUES (1, 'M001', '钢板', 'PC', 0, 1, 0, 'AC', 2, 2)",
             "INSERT INTO T0101011 (PurPartID, PurUM, LastPurPric, PurBasePrice, LastPurDate) VALUES "
             "(1, 'PC', 8, 9, '2026-01-03')",
             "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E1', '张三')",
             "INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部')",
             "INSERT INTO T0103021 (BuyerID, POCode) VALUES (1, 'P1')",
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, PayTerm, DocCur, LastPurDate) VALUES "
             "(5, 'S01', '华北钢材', 'AC', '30', 'RMB', '2026-01-03')",
             "INSERT INTO T0100095 (AddressID, FTCode, AddrDesc, Relation, DefShipTo, DefPayTo) VALUES "
             "(1, '01', '天津市河西路1号', '总部', 1, 1)"})
        db.Execute(QString::fromUtf8(sql));
}

// Logs in and opens a new purchase document from its tree node (its form
// class formClass, pictured as shot), then sets the plant "01" and types
// and confirms the supplier code "S01", which brings its name.
void NewPurchaseDocument(User& user, TChildShell& shell, const QString& node, QStringView formClass, const QString& shot)
{
    OpenNewDocument(user, shell, node, formClass, shot);
    if (::testing::Test::HasFatalFailure())
        return;
    OnGui([&] {
        if (platform::ui::CustomEdit* e = FormEditor(user, "edFTCode"))
            e->SetEditValue(platform::Variant(QStringLiteral("01")));
    });
    ASSERT_TRUE(user.Click([&]() -> QWidget* { return FormEditor(user, "edSuppCode"); }));
    user.Type(QStringLiteral("S01"));
    user.Key(QStringLiteral("Tab"), 1000);
    ASSERT_EQ(ShownText(user, "edSuppName"), QStringLiteral("华北钢材")) << user.Message().toStdString();
}

TEST_F(DeskJourney, TheBuyerTypesAndApprovesAPurchaseOrder)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedPurchaseMasters(db);
    for (const char* sql : {
             "UPDATE T0001001 SET PriceFor = '2'",
             // An approved sales order of customer 9 to purchase for.
             "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
             "DocCustName, UpdOpening, DlvStatus, DocCur) VALUES "
             "(90, 8101, 'SO90', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'N', 'RMB')"})
        db.Execute(QString::fromUtf8(sql));
    db.Execute(QStringLiteral("INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, "
                              "OpenQty, FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, ItStatus, FTCode, ItReqDate) VALUES "
                              "(90, 1, 1, 1, 'M001', '钢板', 'PC', '个', 3, 3, 9, 9, 0, 27, 27, 'N', '01', '%1')")
                   .arg(QDate::currentDate().addDays(5).toString(QStringLiteral("yyyy-MM-dd"))));
    RunDesk([&](User& user, TChildShell& shell) {
        NewPurchaseDocument(user, shell, QStringLiteral("采购订单"), u"TPurOrderCForm", QStringLiteral("purchase-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;

        // What the supplier does not bring: type, office, buyer, transport.
        FillPurchaseHeader(user, false);
        // A line typed: item code, quantity, requested date.
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("存货编码")));
        user.Type(QStringLiteral("M001"));
        user.Key(QStringLiteral("Return"), 1000);
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("数量")));
        user.Type(QStringLiteral("2"));
        user.Key(QStringLiteral("Return"), 800);
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("预定交货日")));
        user.Type(QDate::currentDate().addDays(3).toString(QStringLiteral("yyyy-MM-dd")));
        user.Key(QStringLiteral("Return"), 800);
        user.Shot(QStringLiteral("purchase-02-line"));

        // "选择订单": the sales order chosen ("全选", "选择"), its open line
        // appended ("选择").
        TakeEverySource(user, QStringLiteral("选择订单"), QStringLiteral("purchase-02a-sales-orders"), QStringLiteral("purchase-02b-sales-lines"));
        if (::testing::Test::HasFatalFailure())
            return;
        QThread::msleep(1500);
        user.Shot(QStringLiteral("purchase-02c-sales-copied"));

        QStringList approved;
        SaveAndApprove(user, db, "T0330100", QStringLiteral("purchase"), 3, true, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0330100")).ToString(), QStringLiteral("AC"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0330120 WHERE ItStatus = 'N' AND OpenQty = 2 AND Qty = 2"))
                      .ToInt(),
                  1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0330120 WHERE ItStatus = 'N' AND OpenQty = 3 AND BaseType = 8101"))
                      .ToInt(),
                  1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT Remark FROM T0330100")).ToString(), QStringLiteral("基于销售单 SO90"));
    }, QStringLiteral("purchase-99-end"));
}

// The storekeeper receives an approved purchase order from the module
// tree: "收货采购订单" in "采购管理" on a new receipt, the plant and the
// supplier typed, "选择待收货" with the order chosen ("全选", "选择") and
// its open line taken ("选择"), "保存" and "审核": the receipt is stored
// approved, the order line received in full and closed, the order's
// receipt state complete (DlvStatus "C"). Pictures receipt-*.png.
TEST_F(DeskJourney, TheStorekeeperReceivesAnApprovedPurchaseOrder)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedPurchaseMasters(db);
    // The receipt's posting is the posting tests' (it needs the item's
    // stock and clearing accounts).
    db.Execute(QStringLiteral("UPDATE T0100000 SET StopAutoPost = 1"));
    db.Execute(QStringLiteral("INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, "
                              "SuppCode, DocSuppName, FTCode, UpdOpening, DlvStatus, ToCustomer, DocCur, DocRate, POCode, "
                              "BuyerID) VALUES (40, 3301, 'PO40', '2026-03-01', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', "
                              "'N', 0, 'RMB', 1, 'P1', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0330120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, "
                              "OpenQty, ReceiveQty, Price, FixPrice, ItTotal, ItTotalFC, ItStatus, FTCode, WHCode, ItCur, "
                              "ExchRate) VALUES (40, 1, 1, 1, 'M001', '钢板', 'PC', '个', 5, 5, 0, 8, 8, 40, 40, 'N', '01', "
                              "'W1', 'RMB', 1)"));
    RunDesk([&](User& user, TChildShell& shell) {
        NewPurchaseDocument(user, shell, QStringLiteral("收货采购订单"), u"TPurReceiptCForm", QStringLiteral("receipt-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;

        TakeEverySource(user, QStringLiteral("选择待收货"), QStringLiteral("receipt-02-orders"), QStringLiteral("receipt-03-lines"));
        if (::testing::Test::HasFatalFailure())
            return;
        QThread::msleep(1500);
        ASSERT_EQ(user.RowOf(0, QStringLiteral("存货编码"), QStringLiteral("M001")), 0);

        // What neither the supplier nor the order brings.
        FillPurchaseHeader(user, true);
        user.Shot(QStringLiteral("receipt-04-taken"));

        QStringList approved;
        SaveAndApprove(user, db, "T0330200", QStringLiteral("receipt"), 5, false, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0330200")).ToString(), QStringLiteral("AC"))
            << approved.join(u'\n').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0330220 WHERE BaseType = 3301 AND BaseEntry = 40 AND Qty = 5"))
                      .ToInt(),
                  1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT OpenQty FROM T0330120")).ToDouble(), 0.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT ReceiveQty FROM T0330120")).ToDouble(), 5.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT ItStatus FROM T0330120")).ToString(), QStringLiteral("C"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DlvStatus FROM T0330100")).ToString(), QStringLiteral("C"));
    }, QStringLiteral("receipt-99-end"));
}

// The buyer's requisition from the module tree: "采购申请" in "采购管理"
// on a new requisition (the first plant, its department list open), the
// department dropped down and taken (its first employee becomes the
// requester), "选择待购建议" with the plant's demand taken ("选择"),
// "保存" and "审核": the requisition is stored approved, its line open and
// the demand used up. Then, back on the tree, "采购申请货源确认": the line
// opened with "修改", the valid quotation double-clicked, the office
// dropped down and taken (its first buyer follows) and "确认": the line is
// stored with its supplier, price, date, office and buyer. Pictures
// requisition-*.png.
TEST_F(DeskJourney, TheBuyerRequestsFromDemandAndConfirmsASource)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const QString demDate = QDate::currentDate().addDays(20).toString(QStringLiteral("yyyy-MM-dd"));
    for (const char* sql : {
             "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
             "INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂')",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库')",
             "INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (3, 'D1', '采购部', '01')",
             "INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID, FTCode) VALUES (8, 'E1', '王五', 3, '01'), "
             "(9, 'E2', '李四', 3, '01')",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, DynamicUM, IsBuy, IsSale, PartStatus, PartFTCode, "
             "PartWHCode, QtyDecimal, PriceDecimal) VALUES (1, 'M001', '钢板', 'PC', 0, 1, 0, 'AC', '01', 'W1', 2, 2)",
             "INSERT INTO T0101011 (PurPartID, PurUM, LastPurPric, PurBasePrice, LastPurDate) VALUES "
             "(1, 'PC', 8, 9, '2026-01-03')",
             "INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部')",
             "INSERT INTO T0103021 (BuyerID, POCode) VALUES (9, 'P1')",
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, PayTerm, DocCur, LastPurDate) VALUES "
             "(5, 'S01', '华北钢材', 'AC', '30', 'RMB', '2026-01-03')",
             // S01's valid quotation of M001: 7.5 a piece, three days' lead.
             "INSERT INTO T0360010 (SourceID, SupplierID, PartID, Price, Source, FixLead, VarLead, AskDate) VALUES "
             "(1, 5, 1, 7.5, 1, 3, 0, '2026-01-01')"})
        db.Execute(QString::fromUtf8(sql));
    db.Execute(QStringLiteral("INSERT INTO T0712020 (DemID, PartID, PartCode, ItDesc, UMCode, UMName, FTCode, ToCase, ItStatus, "
                              "DemQty, OpenQty, DemDate, PlanBegin) VALUES (1, 1, 'M001', '钢板', 'PC', '个', '01', 'P', 'N', 5, 5, "
                              "'%1', '%1')")
                   .arg(demDate));
    RunDesk([&](User& user, TChildShell& shell) {
        const auto editor = [](QWidget* root, const char* name) -> platform::ui::CustomEdit* {
            return root ? root->findChild<platform::ui::CustomEdit*>(QLatin1String(name)) : nullptr;
        };
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("采购申请")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TPurRequestCForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("requisition-01-new"));

        // The new header holds the first plant ("总厂") with its
        // department list open: the department dropped down (F4) and the
        // first one taken; its first employee becomes the requester.
        const auto shown = [&](const char* name) {
            QString text;
            OnGui([&] {
                if (platform::ui::CustomEdit* e = editor(user.Form(), name))
                    text = e->DisplayText();
            });
            return text;
        };
        EXPECT_EQ(shown("edFTCode"), QStringLiteral("总厂"));
        ASSERT_TRUE(user.Click([&]() -> QWidget* { return editor(user.Form(), "edDept"); }));
        user.Key(QStringLiteral("F4"), 800);
        user.Shot(QStringLiteral("requisition-01b-departments"));
        user.Key(QStringLiteral("Return"), 1000);
        EXPECT_EQ(shown("edDept"), QStringLiteral("采购部"));
        EXPECT_TRUE(shown("edProposer").contains(QStringLiteral("王五"))) << shown("edProposer").toStdString();

        // "选择待购建议": the plant's demand, every row selected, taken.
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("选择待购建议")));
        ASSERT_TRUE(WaitFor(ModalShown("SelMRPForm"), 10000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("requisition-02-demand"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("选择")));
        QThread::msleep(1500);
        user.Shot(QStringLiteral("requisition-03-lines"));
        QStringList items = user.Column(0, QStringLiteral("存货编码"));
        items.removeAll(QString());
        EXPECT_EQ(items, QStringList{QStringLiteral("M001")});

        QStringList approved;
        SaveAndApprove(user, db, "T0330800", QStringLiteral("requisition"), 4, false, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0330800")).ToString(), QStringLiteral("AC"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0330820 WHERE ItStatus = 'N' AND OpenQty = 5 AND Qty = 5 "
                                          "AND BaseIt = 1"))
                      .ToInt(),
                  1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT OpenQty FROM T0712020 WHERE DemID = 1")).ToInt(), 0);

        // Back to the module tree; "采购申请货源确认": the open line, its
        // dialog by "修改".
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.OpenNode(QStringLiteral("采购申请货源确认")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TPurRequestSForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("requisition-07-browse"));
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("存货编码")));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("修改")));
        ASSERT_TRUE(WaitFor(ModalShown("PurReqokMForm"), 10000)) << user.Message().toStdString();
        QThread::msleep(800);

        // The quotation double-clicked: supplier, price and date.
        QPoint quote;
        OnGui([&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* view = dialog ? dialog->findChild<QTableView*>(QStringLiteral("tvSource")) : nullptr;
            if (view && view->model() && view->model()->rowCount() > 0) {
                const int col = std::max(0, User::ColumnOf(view, QStringLiteral("供应商")));
                quote = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(0, col)).center());
            }
        });
        ASSERT_FALSE(quote.isNull()) << "no quotation listed";
        user.ClickAt(quote, 2);
        // The office dropped down (F4) and its first one taken: that
        // office's first buyer follows.
        ASSERT_TRUE(user.Click([&]() -> QWidget* { return editor(QApplication::activeModalWidget(), "edPOCode"); }));
        user.Key(QStringLiteral("F4"), 800);
        user.Key(QStringLiteral("Return"), 1000);
        QString buyer;
        OnGui([&] {
            if (platform::ui::CustomEdit* e = editor(QApplication::activeModalWidget(), "edBuyer"))
                buyer = e->DisplayText();
        });
        EXPECT_EQ(buyer, QStringLiteral("李四"));
        user.Shot(QStringLiteral("requisition-08-confirm"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
        const QStringList confirmed = user.AnswerAll(1500, QStringLiteral("requisition-09-message"));
        QThread::msleep(800);
        user.Shot(QStringLiteral("requisition-10-confirmed"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT SupplierID FROM T0330820")).ToInt(), 5) << confirmed.join(u'\n').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT BuyerID FROM T0330820")).ToInt(), 9);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT POCode FROM T0330820")).ToString(), QStringLiteral("P1"));
        EXPECT_DOUBLE_EQ(db.Value(QStringLiteral("SELECT PurItTotal FROM T0330820")).ToDouble(), 37.5);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT PurDate FROM T0330820")).ToDateTime().Date(),
                  QDate::fromString(demDate, Qt::ISODate).addDays(-3));
        // The browse row shows what was stored, without a reload.
        const QList<QMap<QString, QString>> rows = user.Rows(QStringLiteral("SuppCode"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(QStringLiteral("SuppCode")), QStringLiteral("S01"));
        EXPECT_EQ(rows[0].value(QStringLiteral("Buyer")), QStringLiteral("李四"));
        EXPECT_EQ(rows[0].value(QStringLiteral("PurItTotal")), QStringLiteral("37.50"));
    }, QStringLiteral("requisition-99-end"));
}

// The sales clerk's delivery from the module tree: "发货" in "销售管理",
// the customer code typed, "选择待发货" with the customer's approved order
// chosen ("全选", "选择") and its open lines taken ("选择"), the header
// values the customer does not bring set, "保存" and "审核": the delivery
// is stored approved with the order's lines, started ("N"), the order
// lines' open quantities lowered and the order wholly delivered.
// Pictures delivery-*.png.
TEST_F(DeskJourney, TheSalesClerkDeliversAnOrder)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedSalesCustomer(db);
    for (const char* sql : {
             "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
             "DocCustName, SOCode, DocCur, UpdOpening, DlvStatus, DocTotal, DocTotalFC) VALUES "
             "(80, 8101, 'SO80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'S2', 'RMB', 'N', 'N', 60, 60)",
             "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, "
             "FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, ItCur, DeciDigit, "
             "ExchRate) VALUES (80, 1, 1, 2, 'A002', '螺母', 'PC', '个', 10, 10, 5, 5, 0, 50, 50, 1, 13, 'N', '01', 'W1', "
             "'RMB', 2, 1), (80, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 5, 2, 2, 2, 0, 10, 10, 1, 13, 'Y', '01', 'W1', 'RMB', "
             "2, 1)"})
        db.Execute(QString::fromUtf8(sql));
    RunDesk([&](User& user, TChildShell& shell) {
        OpenNewDocument(user, shell, QStringLiteral("发货"), u"TSalDeliveryCForm", QStringLiteral("delivery-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;

        TypeCustomer(user);
        if (::testing::Test::HasFatalFailure())
            return;

        TakeEverySource(user, QStringLiteral("选择待发货"), QStringLiteral("delivery-02-orders"), QStringLiteral("delivery-03-lines"));
        if (::testing::Test::HasFatalFailure())
            return;
        QThread::msleep(1500);
        EXPECT_EQ(LineItems(user), (QStringList{QStringLiteral("A002"), QStringLiteral("A003")}));

        FillSalesHeader(user);
        QStringList approved;
        SaveAndApprove(user, db, "T0810200", QStringLiteral("delivery"), 4, true, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0810200")).ToString(), QStringLiteral("AC"))
            << approved.join(u'\n').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0810220 WHERE BaseEntry = 80 AND ItStatus = 'N'")).ToInt(), 2);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT SUM(OpenQty) FROM T0810120 WHERE DocEntry = 80")).ToInt(), 0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DlvStatus FROM T0810100 WHERE DocEntry = 80")).ToString(), QStringLiteral("C"));
    }, QStringLiteral("delivery-99-end"));
}

// The sales clerk's invoice from the module tree: "账单" in "销售管理", the
// customer code typed, "选择待对账" with "销售订单" and the customer's
// approved order chosen ("全选", "选择") and its open lines taken
// ("选择"), the header values the customer does not bring set, "保存" and
// "审核" (automatic posting off): the invoice is stored approved with the
// order's lines, its balance the total, the order lines' open quantities
// lowered and their invoiced quantities raised. Pictures invoice-*.png.
TEST_F(DeskJourney, TheSalesClerkInvoicesAnOrder)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedSalesCustomer(db);
    for (const char* sql : {
             "UPDATE T0108010 SET PayMethod = 'M1' WHERE CustomerID = 9",
             // The invoice's posting is the posting tests' (it needs the
             // customer's receivable account and the revenue accounts).
             "UPDATE T0100000 SET StopAutoPost = 1",
             "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
             "DocCustName, SOCode, DocCur, UpdOpening, DlvStatus, DocTotal, DocTotalFC) VALUES "
             "(80, 8101, 'SO80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'S2', 'RMB', 'N', 'N', 60, 60)",
             "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, "
             "FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, ItCur, DeciDigit, "
             "ExchRate) VALUES (80, 1, 1, 2, 'A002', '螺母', 'PC', '个', 10, 10, 5, 5, 0, 50, 50, 1, 13, 'N', '01', 'W1', "
             "'RMB', 2, 1), (80, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 5, 2, 2, 2, 0, 10, 10, 1, 13, 'Y', '01', 'W1', 'RMB', "
             "2, 1)"})
        db.Execute(QString::fromUtf8(sql));
    RunDesk([&](User& user, TChildShell& shell) {
        OpenNewDocument(user, shell, QStringLiteral("账单"), u"TSalInvoiceCForm", QStringLiteral("invoice-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;

        TypeCustomer(user);
        if (::testing::Test::HasFatalFailure())
            return;

        TakeEverySource(user, QStringLiteral("选择待对账"), QStringLiteral("invoice-02-orders"), QStringLiteral("invoice-03-lines"), QStringLiteral("销售订单"));
        if (::testing::Test::HasFatalFailure())
            return;
        QThread::msleep(1500);
        EXPECT_EQ(LineItems(user), (QStringList{QStringLiteral("A002"), QStringLiteral("A003")}));

        FillSalesHeader(user);
        QStringList approved;
        SaveAndApprove(user, db, "T0810300", QStringLiteral("invoice"), 4, true, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0810300")).ToString(), QStringLiteral("AC"))
            << approved.join(u'\n').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0810320 WHERE BaseEntry = 80 AND ItStatus = 'N'")).ToInt(), 2);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT SUM(OpenQty) FROM T0810120 WHERE DocEntry = 80")).ToInt(), 0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT SUM(InvoiceQty) FROM T0810120 WHERE DocEntry = 80")).ToInt(), 12);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT CASE WHEN DocBalance = DocTotal AND DocTotal > 0 THEN 1 ELSE 0 END "
                                          "FROM T0810300")).ToInt(),
                  1);
    }, QStringLiteral("invoice-99-end"));
}

// The sales clerk's credit note from the module tree: "贷项账单" in
// "销售管理", the customer code typed, "选择待对账" with "销售账单" and the
// customer's invoice with returned goods chosen ("全选", "选择") and its
// returned lines taken ("选择"), "保存" and "审核" (automatic posting off):
// the note is stored approved with the returned quantity, the invoice line
// has nothing left to credit (ReturnOpening "C") and the note's balance is
// its total. Pictures creditnote-*.png.
TEST_F(DeskJourney, TheSalesClerkCreditsAnInvoicesReturnedGoods)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedSalesCustomer(db);
    for (const char* sql : {
             "UPDATE T0108010 SET PayMethod = 'M1' WHERE CustomerID = 9",
             "UPDATE T0100000 SET StopAutoPost = 1",
             "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
             "DocCustName, SOCode, DocCur, UpdOpening, ReturnOpening, DocTotal, DocTotalFC) VALUES "
             "(71, 8103, 'SI71', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'S2', 'RMB', 'C', 'Y', 60, 60)",
             "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, "
             "OReturnQty, FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, ItCur, "
             "DeciDigit, ExchRate) VALUES (71, 1, 1, 2, 'A002', '螺母', 'PC', '个', 10, 0, 4, 5, 5, 0, 50, 50, 1, 13, 'C', "
             "'01', 'W1', 'RMB', 2, 1), (71, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 5, 0, 0, 2, 2, 0, 10, 10, 1, 13, 'C', '01', "
             "'W1', 'RMB', 2, 1)"})
        db.Execute(QString::fromUtf8(sql));
    RunDesk([&](User& user, TChildShell& shell) {
        OpenNewDocument(user, shell, QStringLiteral("贷项账单"), u"TSalLoanNoteCForm", QStringLiteral("creditnote-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;

        TypeCustomer(user);
        if (::testing::Test::HasFatalFailure())
            return;

        TakeEverySource(user, QStringLiteral("选择待对账"), QStringLiteral("creditnote-02-invoices"), QStringLiteral("creditnote-03-lines"), QStringLiteral("销售账单"));
        if (::testing::Test::HasFatalFailure())
            return;
        QThread::msleep(1500);
        EXPECT_EQ(LineItems(user), (QStringList{QStringLiteral("A002")}));

        FillSalesHeader(user);
        QStringList approved;
        SaveAndApprove(user, db, "T0810700", QStringLiteral("creditnote"), 4, true, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0810700")).ToString(), QStringLiteral("AC"))
            << approved.join(u'\n').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT SUM(Qty) FROM T0810720")).ToInt(), 4);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT OReturnQty FROM T0810320 WHERE DocEntry = 71 AND DocIt = 1")).ToInt(), 0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT ReturnOpening FROM T0810300 WHERE DocEntry = 71")).ToString(),
                  QStringLiteral("C"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT CASE WHEN DocBalance = DocTotal AND DocTotal > 0 THEN 1 ELSE 0 END "
                                          "FROM T0810700")).ToInt(),
                  1);
    }, QStringLiteral("creditnote-99-end"));
}

// The item master of a new account set from the module tree: a site typed
// into "场所", the warehouses' list "仓库" with its dialog, the item list
// "存货档案"; pictures 20-site … 23-items.
TEST_F(DeskJourney, SitesWarehousesAndItemsFromTheTree)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    server.StartServer();
    UseServer(server);
    // The limit on connections that do not log in, short for the test.
    server.SetLoginTimeout(1500);
    RunDesk([&](User& user, TChildShell& shell) {
        tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;

        // "场所": the sites' table over the main window; a new row, its
        // code and name typed, "保存".
        ASSERT_TRUE(user.OpenNode(QStringLiteral("场所")));
        ASSERT_TRUE(WaitFor(ModalVisible("DefPlantForm"), 15000));
        QThread::msleep(800);
        ASSERT_TRUE(user.ClickButton(QStringLiteral("+")));
        // Into the new row's code cell.
        QPoint cellAt;
        OnGui([&] {
            QWidget* front = QApplication::activeModalWidget();
            auto* view = front ? front->findChild<QTableView*>(QStringLiteral("tvData")) : nullptr;
            if (!view || view->model()->rowCount() == 0)
                return;
            const QModelIndex cell = view->model()->index(view->model()->rowCount() - 1, 0);
            view->scrollTo(cell);
            cellAt = view->viewport()->mapToGlobal(view->visualRect(cell).center());
        });
        ASSERT_FALSE(cellAt.isNull());
        user.ClickAt(cellAt);
        user.Key(QStringLiteral("F2"));
        user.Type(QStringLiteral("F1"));
        user.Key(QStringLiteral("Tab"));
        user.Type(QStringLiteral("Main"));
        user.Key(QStringLiteral("Return"));
        user.Shot(QStringLiteral("20-site"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
        user.AnswerAll(1000);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT FTName FROM T0100015 WHERE FTCode = 'F1'")).ToString(),
                  QStringLiteral("Main"));

        // "仓库": the list, then "添加" opens the warehouse dialog.
        ASSERT_TRUE(user.OpenNode(QStringLiteral("仓库")));
        ASSERT_EQ(user.ActiveForm(), QStringLiteral("TDefWareHouseForm"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加")));
        ASSERT_TRUE(WaitFor(ModalVisible("DefWareHouseMForm"), 15000));
        QThread::msleep(800);
        user.Shot(QStringLiteral("21-warehouse"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("关闭")));
        user.Shot(QStringLiteral("22-warehouses"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(1000);

        // "存货档案": the item list with its class box and buttons.
        db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, Levels, "
                                  "IsLeaf, PartPrefix, LastPartNum, NumLength) VALUES "
                                  "(1, 10, '01', '五金', '五金', '01.', 1, 1, 'A', 7, 4)"));
        ASSERT_TRUE(user.OpenNode(QStringLiteral("存货档案")));
        ASSERT_EQ(user.ActiveForm(), QStringLiteral("TMaterielListForm"));
        user.Shot(QStringLiteral("23-items"));

        // "添加": the record dialog; the class typed by its code, then the
        // code button draws A0007.
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加")));
        ASSERT_TRUE(WaitFor(ModalVisible("DefMaterielSMForm"), 15000));
        QThread::msleep(800);
        const auto inDialog = [](const char* name) {
            return [name]() -> QWidget* {
                QWidget* front = QApplication::activeModalWidget();
                return front ? front->findChild<QWidget*>(QLatin1String(name)) : nullptr;
            };
        };
        ASSERT_TRUE(user.Click(inDialog("edMCName")));
        user.Type(QStringLiteral("01"));
        user.Key(QStringLiteral("Tab"));
        ASSERT_TRUE(user.Click(inDialog("sbCode")));
        QThread::msleep(800);
        user.Shot(QStringLiteral("24-item-record"));
        QString code;
        OnGui([&] {
            if (auto* edit = qobject_cast<platform::ui::CustomEdit*>(inDialog("edPartCode")()))
                code = edit->DataSet() ? edit->DataSet()->FieldByName(QStringLiteral("PartCode")).AsString() : QString();
        });
        EXPECT_EQ(code, QStringLiteral("A0007"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT LastPartNum FROM T0101001 WHERE MCID = 1")).ToInt(), 8);
        ASSERT_TRUE(user.ClickButton(QStringLiteral("关闭")));
        QThread::msleep(800);
    }, QStringLiteral("items-99-end"));
}

// A new item from the module tree: code, description and class typed, the
// base unit piece, a box of 12 defined in the unit editor and taken as the
// pack unit, a second site row added by the sites grid's "+", the
// warehouse tab visited, a picture loaded on the design tab through the
// file dialog, "保存": the item, its conversion, site, warehouse and
// picture rows are stored. Pictures items-3*.png.
TEST_F(DeskJourney, AnItemWithAPackUnitASiteRowAndAPicture)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    server.StartServer();
    UseServer(server);
    server.SetLoginTimeout(1500);
    QTemporaryDir pictureDir;
    const QString picture = QDir(pictureDir.path()).filePath(QStringLiteral("bolt.png"));
    {
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(QColor(40, 110, 180));
        for (int x = 20; x < 140; ++x)
            for (int y = 35; y < 55; ++y)
                image.setPixelColor(x, y, QColor(230, 230, 230));
        ASSERT_TRUE(image.save(picture));
    }
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    for (const char* sql :
         {"INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')",
          "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (5, 'F1', 'W1', '原料库'), (6, 'F2', 'W2', '分厂库')",
          "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BX', '箱', 'Q')",
          "INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1)",
          "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (1, 'J0', '进项13', 13, 'J'), "
          "(2, 'X0', '销项13', 13, 'X')",
          "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, Levels, IsLeaf, PartPrefix, "
          "LastPartNum, NumLength) VALUES (1, 10, '01', '五金', '五金', '01.', 1, 1, 'A', 7, 4)"})
        db.Execute(QString::fromUtf8(sql));
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("存货档案")));
        ASSERT_EQ(user.ActiveForm(), QStringLiteral("TMaterielListForm"));
        const auto modal = ModalShown;
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加")));
        ASSERT_TRUE(WaitFor(modal("DefMaterielSMForm"), 15000));
        QThread::msleep(800);
        QPointer<QWidget> dialog;
        OnGui([&] { dialog = QApplication::activeModalWidget(); });
        const auto inDialog = [&dialog](const char* name) { return ChildOf(dialog, QLatin1String(name)); };
        const auto tab = [&](const QString& caption) { return ClickTab(user, inDialog("pcMain"), caption); };
        ASSERT_TRUE(user.Click(inDialog("edPartCode")));
        user.Type(QStringLiteral("J100"));
        ASSERT_TRUE(user.Click(inDialog("edPartDesc")));
        user.Type(QStringLiteral("Bolt M8"));
        ASSERT_TRUE(user.Click(inDialog("edMCName")));
        user.Type(QStringLiteral("01"));
        user.Key(QStringLiteral("Tab"));
        // The list editors are picked from their drop-downs.
        ASSERT_TRUE(user.PickFromList(inDialog("edUMCode"), QStringLiteral("个")));

        // "定义存货的计量单位": a box of 12 pieces in the editor's grid, "保存".
        ASSERT_TRUE(user.Click(inDialog("sbUM")));
        ASSERT_TRUE(WaitFor(modal("DefPartAltForm"), 10000));
        QThread::msleep(500);
        OnGui([&] {
            QWidget* editor = QApplication::activeModalWidget();
            auto* view = editor ? editor->findChild<platform::ui::GridView*>() : nullptr;
            ASSERT_TRUE(view && view->DataSet());
            platform::ClientDataSet& rows = *view->DataSet();
            rows.Append();
            rows.FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("BX"));
            rows.FieldByName(QStringLiteral("Mole")).SetAsInteger(1);
            rows.FieldByName(QStringLiteral("Denom")).SetAsInteger(12);
            rows.Post();
        });
        user.Shot(QStringLiteral("items-30-unit-editor"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
        ASSERT_TRUE(WaitFor(modal("DefMaterielSMForm"), 10000));
        ASSERT_TRUE(user.PickFromList(inDialog("edCuxUM"), QStringLiteral("箱")));
        user.Shot(QStringLiteral("items-31-general"));
        // "购销": the input and output taxes.
        ASSERT_TRUE(tab(QStringLiteral("购销")));
        ASSERT_TRUE(user.PickFromList(inDialog("edPurTax"), QStringLiteral("进项13")));
        ASSERT_TRUE(user.PickFromList(inDialog("edSalTax"), QStringLiteral("销项13")));
        user.Shot(QStringLiteral("items-31b-trade"));

        // "场所": the default site row, then a second one by the grid's "+".
        ASSERT_TRUE(tab(QStringLiteral("场所")));
        ASSERT_TRUE(user.Click(inDialog("nvFTInsert")));
        OnGui([&] {
            auto* e = qobject_cast<platform::ui::CustomEdit*>(inDialog("edFTFTCode")());
            ASSERT_TRUE(e && e->DataSet());
            platform::ClientDataSet& sites = *e->DataSet();
            ASSERT_EQ(sites.State(), platform::dsInsert);
            sites.FieldByName(QStringLiteral("FTFTCode")).SetAsString(QStringLiteral("F2"));
            sites.FieldByName(QStringLiteral("FTName")).SetAsString(QStringLiteral("分厂"));
            sites.FieldByName(QStringLiteral("FTWHCode")).SetAsString(QStringLiteral("W2"));
            sites.FieldByName(QStringLiteral("WHName")).SetAsString(QStringLiteral("分厂库"));
            sites.Post();
        });
        user.Shot(QStringLiteral("items-32-sites"));
        ASSERT_TRUE(tab(QStringLiteral("仓库")));
        user.Shot(QStringLiteral("items-33-warehouses"));

        // "设计": "载入图像" through the file dialog, the file's path typed.
        ASSERT_TRUE(tab(QStringLiteral("设计")));
        ASSERT_TRUE(user.Click(inDialog("sbLoadImage")));
        ASSERT_TRUE(TypeIntoFileDialog(user, dialog, picture));
        ASSERT_TRUE(WaitFor(modal("DefMaterielSMForm"), 10000));
        QThread::msleep(500);
        bool shownPicture = false;
        OnGui([&] {
            auto* label = qobject_cast<QLabel*>(inDialog("imgDrwg")());
            shownPicture = label && !label->pixmap().isNull();
        });
        EXPECT_TRUE(shownPicture);
        user.Shot(QStringLiteral("items-34-design"));
        ASSERT_TRUE(tab(QStringLiteral("附件")));
        user.Shot(QStringLiteral("items-35-attachments"));

        ASSERT_TRUE(user.Click(inDialog("btnSave")));
        const QStringList seen = user.AnswerAll(1500, QStringLiteral("items-36-save-message"));
        EXPECT_TRUE(WaitFor([&] { return !modal("DefMaterielSMForm")(); }, 10000)) << seen.join(u'\n').toStdString();
        user.Shot(QStringLiteral("items-37-list"));
        // The list shows the saved item: no empty-list hint over it.
        bool hint = true;
        OnGui([&] {
            hint = false;
            if (QWidget* form = user.Form())
                for (const QLabel* label : form->findChildren<QLabel*>())
                    hint = hint || (label->isVisible() && label->text() == QStringLiteral("未查询到满足条件的记录！"));
        });
        EXPECT_FALSE(hint);
        const int part = db.Value(QStringLiteral("SELECT PartID FROM T0101010 WHERE PartCode = 'J100'")).ToInt();
        ASSERT_GT(part, 0) << seen.join(u'\n').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT CuxUM FROM T0101010 WHERE PartID = %1").arg(part)).ToString(),
                  QStringLiteral("BX"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT UMCode FROM T0101010 WHERE PartID = %1").arg(part)).ToString(),
                  QStringLiteral("PC"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT SalUM FROM T0101012 WHERE SalPartID = %1").arg(part)).ToString(),
                  QStringLiteral("PC"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT PartSalTaxID FROM T0101012 WHERE SalPartID = %1").arg(part)).ToInt(), 2);
        // The list's row was clicked over the "售价限制" box: the box took no click.
        EXPECT_FALSE(db.Value(QStringLiteral("SELECT SalPricePol FROM T0101012 WHERE SalPartID = %1").arg(part)).ToBool());
        EXPECT_EQ(db.Value(QStringLiteral("SELECT PartPurTaxID FROM T0101011 WHERE PurPartID = %1").arg(part)).ToInt(), 1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT Denom FROM T0100046 WHERE PartID = %1 AND UMCode = 'BX'").arg(part)).ToInt(),
                  12);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0101015 WHERE FTPartID = %1").arg(part)).ToInt(), 2);
        EXPECT_GE(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0101013 WHERE InvPartID = %1").arg(part)).ToInt(), 1);
        QImage stored;
        EXPECT_TRUE(stored.loadFromData(
            db.Value(QStringLiteral("SELECT DrwgImage FROM T0101018 WHERE PartID = %1").arg(part)).ToBytes()));
        EXPECT_EQ(stored.size(), QSize(160, 90));
    }, QStringLiteral("items-39-end"));
}

// A purchase payment from the module tree: "采购付款" opens on a new
// payment, the supplier typed, "选择待付款" picks the open invoice, a
// double-click on "实付金额" fills the paid amount, saved and approved:
// the invoice's open item is settled. Pictures payment-*.png.
TEST_F(DeskJourney, APurchasePaymentSettlesAnOpenInvoice)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    AddPeriodsToToday(db);
    for (const char* sql : {
             "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, IsCashFlow, "
             "QtyEnter, ACItemFormat) VALUES (901, '1002', '银行存款', '银行存款', 'YHCK', 'D', 'RMB', 1, 1, 1, 0, NULL), "
             "(902, '2202', '应付账款', '应付账款', 'YFZK', 'C', 'ALLCUR', 1, 0, 0, 0, '[S:Y]')",
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppSName, SuppStatus, DealAcctID, PayMethod, DocCur, "
             "LastPurDate) VALUES (1, 'S001', '华北钢材有限公司', '华北', 'AC', 902, '电汇', 'RMB', '2026-03-01')",
             "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, DocRate, "
             "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) VALUES "
             "(1, 3303, 3303, 1, 0, 'PI001', 'AC', '2026-02-01', 'RMB', 1, 1200, 1200, 1200, 1200, 1, 1, 902)",
             "UPDATE T0001001 SET DealAcctID = 902, PayAcctID = 901, PayAcctCode = '1002', PayAcctName = '银行存款'",
         })
        db.Execute(QString::fromUtf8(sql));
    server.StartServer();
    UseServer(server);
    server.SetLoginTimeout(1500);
    RunDesk([&](User& user, TChildShell& shell) {
        LogInPastTheTimeout(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("采购付款")));
        QThread::msleep(1500);
        ASSERT_EQ(user.ActiveForm(), QStringLiteral("TFinPaymentMForm"));
        const auto child = [&](const char* name) {
            return [&user, name]() -> QWidget* {
                QWidget* form = user.Form();
                return form ? form->findChild<QWidget*>(QLatin1String(name)) : nullptr;
            };
        };
        ASSERT_TRUE(user.Click(child("edSuppCode")));
        user.Type(QStringLiteral("S001"));
        user.Key(QStringLiteral("Tab"), 1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("选择待付款")));
        ASSERT_TRUE(WaitFor(ModalVisible("SelForPaymentItForm"), 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        OnGui([&] {
            QWidget* front = QApplication::activeModalWidget();
            if (auto* view = front ? front->findChild<QTableView*>(QStringLiteral("tvData")) : nullptr; view && view->model()->rowCount() > 0)
                view->selectRow(0);
        });
        user.Shot(QStringLiteral("payment-01-open-items"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
        QThread::msleep(1500);
        user.AnswerAll(800);
        ASSERT_TRUE(user.Click(child("edDocTotal"), 2));
        QThread::msleep(800);
        user.Shot(QStringLiteral("payment-02-filled"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
        user.AnswerAll(1500, QStringLiteral("payment-03-saved"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
        user.AnswerAll(1500);
        QThread::msleep(1000);
        user.Shot(QStringLiteral("payment-04-approved"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0220200")).ToString(), QStringLiteral("AC"))
            << user.messages.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocBalanceFC FROM T0228200 WHERE TrnsID = 1")).ToDouble(), 0.0);
    }, QStringLiteral("payment-99-end"));
}

// The money documents from the module tree: "支出" (and "收款") opens on a
// new document of an employee, the employee and the cash account typed,
// the payment method chosen, one account line typed in the grid, a
// double-click on the amount fills it, saved and approved: the posting's
// voucher balances. Pictures payout-*.png and income-*.png.
class CashbookJourney : public DeskJourney {
protected:
    struct Document {
        const char* node;       // the tree node and the form's class
        const char* formClass;
        const char* header;     // the header and line tables
        const char* lines;
        const char* shots;      // picture prefix
    };
    void Enter(const Document& d)
    {
        tallytest::TestServer server;
        server.AddAccountSet(QStringLiteral("demo"));
        tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
        AddPeriodsToToday(db);
        for (const char* sql : {
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
                 "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
                 "(901, '1001', '库存现金', '库存现金', 'KCXJ', 'D', 'RMB', 1, 0, 1, 0, NULL), "
                 "(902, '6602', '管理费用', '管理费用', 'GLFY', 'D', 'ALLCUR', 0, 0, 0, 0, NULL), "
                 "(903, '660201', '办公费', '管理费用 - 办公费', 'BGF', 'D', 'ALLCUR', 1, 0, 0, 0, NULL)",
                 "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三')",
                 "INSERT INTO T0100044 (PayMethod, PayCase, PayMthDesc) VALUES (1, 1, '现金')",
             })
            db.Execute(QString::fromUtf8(sql));
        server.StartServer();
        UseServer(server);
        server.SetLoginTimeout(1500);
        const QString shots = QString::fromUtf8(d.shots);
        RunDesk([&](User& user, TChildShell& shell) {
            LogInPastTheTimeout(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QString::fromUtf8(d.node)));
            QThread::msleep(1500);
            ASSERT_EQ(user.ActiveForm(), QLatin1String(d.formClass));
            const auto child = [&](const char* name) {
                return [&user, name]() -> QWidget* {
                    QWidget* form = user.Form();
                    return form ? form->findChild<QWidget*>(QLatin1String(name)) : nullptr;
                };
            };
            ASSERT_TRUE(user.Click(child("edSourceCode")));
            user.Type(QStringLiteral("E01"));
            user.Key(QStringLiteral("Tab"), 1000);
            ASSERT_TRUE(user.Click(child("edAcctCode")));
            user.Type(QStringLiteral("1001"));
            user.Key(QStringLiteral("Tab"), 1000);
            ASSERT_TRUE(user.Click(child("edPayMethod")));
            user.Key(QStringLiteral("F4"), 800);
            user.Key(QStringLiteral("Return"), 800);
            user.AnswerAll(800);
            ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("帐户")));
            user.Key(QStringLiteral("F2"));
            user.Type(QStringLiteral("6602"));
            user.Key(QStringLiteral("Return"), 800);
            user.AnswerAll(800);
            ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("金额")));
            user.Key(QStringLiteral("F2"));
            user.Type(QStringLiteral("150"));
            user.Key(QStringLiteral("Return"), 800);
            user.AnswerAll(800);
            ASSERT_TRUE(user.Click(child("edDocTotal"), 2));
            QThread::msleep(800);
            user.Shot(shots + QStringLiteral("-01-entered"));
            ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
            user.AnswerAll(1500, shots + QStringLiteral("-02-saved"));
            ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
            user.AnswerAll(1500);
            QThread::msleep(1000);
            user.Shot(shots + QStringLiteral("-03-approved"));
            const QString header = QString::fromUtf8(d.header);
            EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM ") + header).ToString(), QStringLiteral("AC"))
                << user.messages.join(u'|').toStdString();
            EXPECT_EQ(db.Value(QStringLiteral("SELECT DocTotal FROM ") + header).ToDouble(), 150.0);
            EXPECT_EQ(db.Value(QStringLiteral("SELECT ItAcctID FROM ") + QString::fromUtf8(d.lines)).ToInt(), 903);
            // The voucher: the cash account against the line, balanced.
            EXPECT_GT(db.Value(QStringLiteral("SELECT JrnlID FROM ") + header).ToInt(), 0)
                << user.messages.join(u'|').toStdString();
            EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210120")).ToInt(), 2);
            EXPECT_EQ(db.Value(QStringLiteral("SELECT SUM(ItDebit) - SUM(ItCredit) FROM T0210120")).ToDouble(), 0.0);
        }, shots + QStringLiteral("-99-end"));
    }
};

TEST_F(CashbookJourney, AnExpenditureFromTheTree)
{
    Enter({"支出", "TFinPayoutMForm", "T0220400", "T0220420", "payout"});
}

TEST_F(CashbookJourney, AnIncomeFromTheTree)
{
    Enter({"收款", "TFinIncomeMForm", "T0230400", "T0230420", "income"});
}

// A receivable write-off from the module tree: "应收冲销", the customer
// typed, "选择待应收款" with its invoice and a receipt's unapplied money
// chosen, saved and approved: both reach 0. Pictures writeoff-*.png.
TEST_F(DeskJourney, AReceivableWriteOffSettlesAnInvoiceAgainstAReceipt)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    AddPeriodsToToday(db);
    for (const char* sql : {
             "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, IsCashFlow, "
             "QtyEnter, ACItemFormat) VALUES (911, '1122', '应收账款', '应收账款', 'YSZK', 'D', 'ALLCUR', 1, 0, 0, 0, '[C:Y]'), "
             "(912, '2203', '预收账款', '预收账款', 'YUSK', 'C', 'ALLCUR', 1, 0, 0, 0, '[C:Y]')",
             "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus, DealAcctID, DocCur, LastSalDate) "
             "VALUES (1, 'C001', '华东商贸有限公司', '华东', 'AC', 911, 'RMB', '2026-03-01')",
             "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, "
             "DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES (1, 'SI001', '2026-02-01', 1, 'AC', 'RMB', 1, 500, 500, "
             "500, 500, 911, 2)",
             "INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, SettleTag) "
             "VALUES (2, 'SK002', '2026-02-02', 1, 'AC', 'RMB', 1, 1)",
             "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, ItBalanceFC, "
             "CustomerID, ItAcctID, DeciDigit) VALUES (2, 1, 1, 12, 'RMB', 1, 500, 500, 500, 500, 1, 912, 2)",
         })
        db.Execute(QString::fromUtf8(sql));
    server.StartServer();
    UseServer(server);
    server.SetLoginTimeout(1500);
    RunDesk([&](User& user, TChildShell& shell) {
        LogInPastTheTimeout(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("应收冲销")));
        QThread::msleep(1500);
        ASSERT_EQ(user.ActiveForm(), QStringLiteral("TFinRecCheckMForm"));
        ASSERT_TRUE(user.Click([&user]() -> QWidget* {
            QWidget* form = user.Form();
            return form ? form->findChild<QWidget*>(QStringLiteral("edCustCode")) : nullptr;
        }));
        user.Type(QStringLiteral("C001"));
        user.Key(QStringLiteral("Tab"), 1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("选择待应收款")));
        ASSERT_TRUE(WaitFor(ModalVisible("SelForGatheringItForm"), 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        OnGui([&] {
            QWidget* front = QApplication::activeModalWidget();
            if (auto* view = front ? front->findChild<QTableView*>(QStringLiteral("tvData")) : nullptr)
                view->selectAll();
        });
        user.Shot(QStringLiteral("writeoff-01-open-items"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
        QThread::msleep(1500);
        user.AnswerAll(800);
        user.Shot(QStringLiteral("writeoff-02-filled"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
        user.AnswerAll(1500, QStringLiteral("writeoff-03-saved"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
        user.AnswerAll(1500);
        QThread::msleep(1000);
        user.Shot(QStringLiteral("writeoff-04-approved"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0230900")).ToString(), QStringLiteral("AC"))
            << user.messages.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocBalanceFC FROM T0810300 WHERE DocEntry = 1")).ToDouble(), 0.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT ItBalanceFC FROM T0230220 WHERE DocEntry = 2")).ToDouble(), 0.0);
    }, QStringLiteral("writeoff-99-end"));
}

// A sales receipt from the module tree of the demo set: "销售收款", the
// customer typed, "选择待收款" with the customer's invoice chosen, the amount
// received by a double click, saved and approved (the set posts nothing
// automatically here): the invoice is settled. Pictures receipt-*.png.
TEST_F(DeskJourney, ASalesReceiptFromTheTree)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/duesledger.so")))
        GTEST_SKIP() << "the receivables plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    ExecuteAll(db, {
        "UPDATE T0102010 SET ACItemFormat = '[C:Y]' WHERE AcctCode = '1122'",
        "UPDATE T0001002 SET RevenueAcctID = 3, RevenueAcctCode = '100201', RevenueAcctName = '工商银行'",
        "UPDATE T0100000 SET StopAutoPost = 1",
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus, DealAcctID, PayMethod, DocCur) "
        "VALUES (1, 'C001', '华东商贸有限公司', '华东', 'AC', 4, '电汇', 'RMB')",
        "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, TaxDate, DueDate, CustomerID, DocStatus, DocCur, DocRate, "
        "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
        "(1, 'SI001', '2026-02-01', '2026-02-01', '2026-03-01', 1, 'AC', 'RMB', 1, 500, 500, 500, 500, 4, 2)",
    });
    server.SetLoginTimeout(1500);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogInPastTheTimeout(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;

            ASSERT_TRUE(user.OpenNode(QStringLiteral("销售收款")));
            ASSERT_EQ(user.ActiveForm(), QStringLiteral("TFinGatheringMForm"));
            user.Shot(QStringLiteral("receipt-01-new"));
            const auto editor = [&user](const char* name) { return FormChild(user, name); };
            ASSERT_TRUE(user.Click(editor("edCustCode")));
            user.Type(QStringLiteral("C001"));
            user.Key(QStringLiteral("Tab"), 1000);
            user.AnswerAll(800);
            ASSERT_TRUE(user.ClickFormButton(QStringLiteral("选择待收款")));
            ASSERT_TRUE(WaitFor(ModalVisible("SelForGatheringItForm"), 15000));
            QThread::msleep(800);
            // The invoice's row clicked, then "确认".
            QPoint rowAt;
            OnGui([&] {
                QWidget* front = QApplication::activeModalWidget();
                auto* view = front ? front->findChild<QTableView*>(QStringLiteral("tvData")) : nullptr;
                if (!view || view->model()->rowCount() == 0)
                    return;
                rowAt = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(0, 2)).center());
            });
            ASSERT_FALSE(rowAt.isNull()) << "the customer's invoice is not listed";
            user.ClickAt(rowAt);
            user.Shot(QStringLiteral("receipt-02-picker"));
            ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
            QThread::msleep(1000);
            ASSERT_TRUE(user.Click(editor("edDocTotal"), 2));
            QThread::msleep(800);
            user.Shot(QStringLiteral("receipt-03-picked"));
            user.Key(QStringLiteral("ctrl+s"), 1500);
            user.AnswerAll(1500);
            ASSERT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0230200 WHERE DocStatus = 'CG'")).ToInt(), 1)
                << user.messages.join(u'|').toStdString();
            ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
            user.AnswerAll(1500, QStringLiteral("receipt-04-approve-question"));
            user.Shot(QStringLiteral("receipt-05-approved"));
            EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0230200 WHERE DocStatus = 'AC' AND DocTotalFC = 500"))
                          .ToInt(),
                      1)
                << user.messages.join(u'|').toStdString();
            EXPECT_EQ(platform::Decimal::FromVariant(db.Value(QStringLiteral("SELECT DocBalanceFC FROM T0810300 WHERE DocEntry = 1")))
                          .ToString(),
                      QStringLiteral("0"));
        },
        QStringLiteral("receipt-99-end"));
}

void Journey(User& user, tallytest::TestServer& server, TChildShell& shell)
{
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const auto loggedIn = [&] {
        bool in = false;
        OnGui([&] { in = shell.LoggedIn() && !QApplication::activeModalWidget(); });
        return in;
    };
    const auto loginShown = [&] {
        bool shown = false;
        OnGui([&] { shown = qobject_cast<TLoginInfoForm*>(QApplication::activeModalWidget()) != nullptr; });
        return shown;
    };

    // 1. The log-in after the dialog was open past the server's limit.
    ASSERT_TRUE(WaitFor(loginShown, 30000)) << "no log-in dialog";
    user.Shot(QStringLiteral("01-login"));
    QThread::msleep(2500);
    user.Key(QStringLiteral("alt+l"), 1500);
    ASSERT_TRUE(WaitFor(loggedIn, 20000)) << user.Message().toStdString();
    QThread::msleep(1500);
    user.Shot(QStringLiteral("02-main"));

    // 2. 参数配置 → 确认 → the re-login.
    ASSERT_TRUE(user.ClickButton(QStringLiteral("参数配置")));
    QThread::msleep(1500);
    user.Type(QStringLiteral("演示公司"));
    user.Shot(QStringLiteral("03-setup"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
    // The questions and the notice of the re-login, then the dialog again.
    for (int i = 0; i < 5 && !loginShown(); ++i)
        user.AnswerAll(1500);
    ASSERT_TRUE(WaitFor(loginShown, 15000)) << "no re-login";
    EXPECT_TRUE(user.messages.contains(QStringLiteral("提示信息:改变账套参数后需要重新登录系统！")))
        << user.messages.join(u'\n').toStdString();
    user.Key(QStringLiteral("alt+l"), 1500);
    ASSERT_TRUE(WaitFor(loggedIn, 20000)) << user.Message().toStdString();
    QThread::msleep(1500);
    user.Shot(QStringLiteral("04-relogin"));

    // 3. Two vouchers keyed by keyboard.
    ASSERT_TRUE(user.OpenNode(QStringLiteral("记账凭证")));
    ASSERT_EQ(user.ActiveForm(), QStringLiteral("TFinVoucherMForm"));
    user.Shot(QStringLiteral("05-voucher"));
    const auto keyVoucher = [&](const QString& text, const QString& debitAccount, const QString& creditAccount,
                                const QString& amount) {
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("摘要")));
        user.Type(text);
        user.Key(QStringLiteral("Return"));
        user.Type(debitAccount);
        user.Key(QStringLiteral("Return"));
        user.Type(amount);
        user.Key(QStringLiteral("Return"));
        // Line 2: the description, the account, Enter past the empty debit to the credit.
        user.Type(text);
        user.Key(QStringLiteral("Return"));
        user.Type(creditAccount);
        user.Key(QStringLiteral("Return"));
        user.Key(QStringLiteral("Return"));
        user.Type(amount);
        user.Key(QStringLiteral("Return"));
        user.Shot(QStringLiteral("06-keyed"));
        user.Key(QStringLiteral("ctrl+s"), 1500);
        user.AnswerAll(1500);
        // The save is confirmed in the status bar.
        EXPECT_TRUE(user.Status().startsWith(QStringLiteral("成功保存记账凭证 [记 - "))) << user.Status().toStdString();
    };
    keyVoucher(QStringLiteral("收到投资款"), QStringLiteral("100201"), QStringLiteral("4001"), QStringLiteral("5000"));
    user.Shot(QStringLiteral("07-saved"));
    keyVoucher(QStringLiteral("销售收入"), QStringLiteral("1122"), QStringLiteral("6001"), QStringLiteral("1234.56"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt(), 5);

    // 4. The journal: the vouchers of the period, approval in the voucher
    // form opened from it, the batch check and the posting.
    ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
    QThread::msleep(1000);
    user.AnswerAll(1000);
    ASSERT_TRUE(user.OpenNode(QStringLiteral("会计分录序时簿")));
    ASSERT_EQ(user.ActiveForm(), QStringLiteral("TFinVoucherBForm"));
    user.Shot(QStringLiteral("08-journal"));
    // The status box drops down: every voucher listed.
    ASSERT_TRUE(user.Click([&]() -> QWidget* {
        QWidget* form = user.Form();
        return form ? form->findChild<QWidget*>(QStringLiteral("edCheck")) : nullptr;
    }));
    user.Key(QStringLiteral("alt+Down"), 800);
    user.Shot(QStringLiteral("09-status"));
    user.Key(QStringLiteral("Escape"), 500);
    // Approval: the voucher opened from the journal, 审核 in the voucher form.
    for (const QString& text : {QStringLiteral("记-0004"), QStringLiteral("记-0005")}) {
        const int row = user.RowShowing(0, text);
        ASSERT_GE(row, 0) << text.toStdString();
        ASSERT_TRUE(user.ClickCell(0, row, QStringLiteral("摘要")));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("审核")));
        QThread::msleep(1500);
        ASSERT_EQ(user.ActiveForm(), QStringLiteral("TFinVoucherMForm"));
        user.Shot(QStringLiteral("10-approve"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
        const QStringList seen = user.AnswerAll(1500, QStringLiteral("10-approve-question"));
        std::cout << "approve: " << seen.join(u' ').toStdString() << std::endl;
        user.Shot(QStringLiteral("11-approved"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(1000);
        user.AnswerAll(800);
    }
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DocEntry > 3 AND ApproveTag = 1")).ToInt(), 2);
    user.Shot(QStringLiteral("12-journal-approved"));

    // 5. The batch check and the posting in the journal: every row
    // selected (a click on the first, shift and a click on the last), the
    // grid's menu.
    const auto selectAll = [&] {
        const int last = int(user.Column(0, QStringLiteral("摘要")).size()) - 1;
        ASSERT_GT(last, 0);
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("摘要")));
        const QPoint end = user.CellAt(0, last, QStringLiteral("摘要"));
        ASSERT_FALSE(end.isNull());
        user.ShiftClickAt(end);
    };
    selectAll();
    ASSERT_TRUE(user.MenuEntry(user.CellAt(0, 0, QStringLiteral("摘要")), QStringLiteral("成批复核")));
    std::cout << "batch check: " << user.AnswerAll(2000).join(u' ').toStdString() << std::endl;
    user.Shot(QStringLiteral("13-journal-checked"));
    // Every approved voucher checked (记-0003 was already).
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE CheckTag = 1")).ToInt(),
              db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE ApproveTag = 1")).ToInt());
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE CheckTag = 1")).ToInt(), 4);
    selectAll();
    ASSERT_TRUE(user.MenuEntry(user.CellAt(0, 0, QStringLiteral("摘要")), QStringLiteral("登帐选中的当期凭证")));
    std::cout << "journal posting: " << user.AnswerAll(2500).join(u' ').toStdString() << std::endl;
    user.Shot(QStringLiteral("14-journal-posted"));
    // Every voucher of the period posted (approval is not required before posting here).
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 1")).ToInt(), 5);

    // 6. The voucher check of the posted vouchers: the sums in the money format.
    const auto periodEnd = [&](const QString& node, const QString& button, const QString& shot) {
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(800);
        user.AnswerAll(800);
        ASSERT_TRUE(user.OpenNode(node)) << node.toStdString();
        user.Shot(shot + QStringLiteral("-a"));
        ASSERT_TRUE(user.ClickFormButton(button)) << button.toStdString();
        const QStringList seen = user.AnswerAll(2500);
        std::cout << node.toStdString() << ": " << seen.join(u' ').toStdString() << std::endl;
        user.Shot(shot + QStringLiteral("-b"));
    };
    periodEnd(QStringLiteral("凭证检查"), QStringLiteral("执行检查"), QStringLiteral("15-check"));
    QString checked;
    OnGui([&] {
        if (QWidget* form = user.Form())
            if (auto* text = form->findChild<QPlainTextEdit*>())
                checked = text->toPlainText();
    });
    EXPECT_TRUE(checked.contains(QStringLiteral("借方金额合计：22,234.56"))) << checked.toStdString();
    ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
    QThread::msleep(1200);
    user.Shot(QStringLiteral("15-back-to-main"));
    // The X screen shows the main page, not the period-end form left.
    EXPECT_TRUE(ScreenShowsWindow()) << "the screen kept the old form after 返回";
    EXPECT_EQ(user.ActiveForm(), QStringLiteral("TMainForm"));

    // 7. The books: the general ledger's and the trial balance's figures of
    // the period, as the grids show them, against the stored voucher lines
    // (level-1 accounts: the first four digits of the line's account).
    const int month = QDate::currentDate().month();
    QMap<QString, std::pair<QString, QString>> moved;
    const auto money = [](QString text) {
        text.remove(u',');
        return text.isEmpty() ? QStringLiteral("0.00") : QString::number(text.toDouble(), 'f', 2);
    };
    for (const QList<platform::Variant>& r :
         db.Rows(QStringLiteral("SELECT SUBSTR(L.ItAcctCode, 1, 4), SUM(L.ItDebit), SUM(L.ItCredit) FROM T0210120 L "
                                "JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID = ? "
                                "GROUP BY SUBSTR(L.ItAcctCode, 1, 4)"),
                 {platform::Variant(month)}))
        moved[r[0].ToString()] = {money(r[1].ToString()), money(r[2].ToString())};
    ASSERT_TRUE(moved.contains(QStringLiteral("4001"))) << "no line of the keyed vouchers";
    EXPECT_EQ(moved.value(QStringLiteral("4001")).second, QStringLiteral("5000.00"));
    EXPECT_EQ(moved.value(QStringLiteral("6001")).second, QStringLiteral("1234.56"));
    ASSERT_TRUE(user.OpenNode(QStringLiteral("总分类账")));
    user.AnswerAll(1500);
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
    user.AnswerAll(2000);
    user.Shot(QStringLiteral("16-ledger"));
    {
        // The rows of an account follow the row with its code; the period's
        // movement is the row "本期合计".
        QMap<QString, std::pair<QString, QString>> shown;
        QString code;
        for (const auto& row : user.Rows(QStringLiteral("Debit"))) {
            if (!row.value(QStringLiteral("AcctCode")).isEmpty())
                code = row.value(QStringLiteral("AcctCode"));
            if (row.value(QStringLiteral("DataType")) == QStringLiteral("本期合计"))
                shown[code] = {money(row.value(QStringLiteral("Debit"))), money(row.value(QStringLiteral("Credit")))};
        }
        for (auto it = moved.cbegin(); it != moved.cend(); ++it)
            EXPECT_EQ(shown.value(it.key()), it.value()) << "总分类账 " << it.key().toStdString();
    }
    ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
    QThread::msleep(800);
    ASSERT_TRUE(user.OpenNode(QStringLiteral("余额试算平衡表")));
    user.AnswerAll(1500);
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
    user.AnswerAll(2000);
    user.Shot(QStringLiteral("17-trial"));
    {
        QMap<QString, std::pair<QString, QString>> shown;
        for (const auto& row : user.Rows(QStringLiteral("Debit")))
            shown[row.value(QStringLiteral("AcctCode"))] = {money(row.value(QStringLiteral("Debit"))),
                                                           money(row.value(QStringLiteral("Credit")))};
        for (auto it = moved.cbegin(); it != moved.cend(); ++it)
            EXPECT_EQ(shown.value(it.key()), it.value()) << "余额试算平衡表 " << it.key().toStdString();
    }

    // 7b. The balance sheet from the module tree: a template of the paid-in
    // capital (Y of 4001, a credit account: positive) and the receivables
    // (Y of 1122) computes for the current year at once, unposted vouchers
    // included.
    {
        const int capital = db.Value(QStringLiteral("SELECT AcctID FROM T0102010 WHERE AcctCode = '4001'")).ToInt();
        const int receivables = db.Value(QStringLiteral("SELECT AcctID FROM T0102010 WHERE AcctCode = '1122'")).ToInt();
        platform::ClientDataSet columns;
        for (const char* f : {"RowID", "ColNum"})
            columns.AddField(QLatin1String(f), platform::FieldType::Integer, 0);
        for (const char* f : {"Caption", "CaptionFC", "ValueSource", "ConstSource", "ValueDefault"})
            columns.AddField(QLatin1String(f), platform::FieldType::WideString, 64);
        columns.CreateDataSet();
        columns.AppendRecord({platform::Variant(1), platform::Variant(1), platform::Variant(QStringLiteral("期末数")),
                              platform::Variant(QStringLiteral("Closing")), platform::Variant(QStringLiteral("C")),
                              platform::Variant(QStringLiteral("L")), platform::Variant(QStringLiteral("Y"))});
        columns.MergeChangeLog();
        db.Execute(QStringLiteral("INSERT INTO T0200096 (TempID, TempType, TempDesc, TempValueCount, TempValueCaption) "
                                  "VALUES (1, 1, '资产负债表', 1, ?)"),
                   {platform::Variant(columns.XMLData())});
        db.Execute(QStringLiteral("INSERT INTO T0200097 (TempID, ItemID, ItemLevelCode, PItemLevelCode, ItemName, ItemDesc, "
                                  "CoteNum, LineNum, DummyTitle) VALUES (1, 1, '1.01.', '1.', '应收账款', '应收账款', 1, 1, 1), "
                                  "(1, 2, '1.02.', '1.', '实收资本', '实收资本', 1, 2, 1)"));
        db.Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, RowID, AcctID, ItemAcctCode, ColNum, IDNum, SumType, "
                                  "AcctValueType) VALUES (1, 1, 1, %1, '1122', 1, 1, '+', 'Y'), (1, 2, 2, %2, '4001', 1, 1, "
                                  "'+', 'Y')")
                       .arg(receivables)
                       .arg(capital));
        // From the main page (the trial balance goes back to it); the
        // statement stays open for the next step's "返回".
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(800);
        ASSERT_TRUE(user.OpenNode(QStringLiteral("资产负债表")));
        user.AnswerAll(2000);
        EXPECT_EQ(user.ActiveForm(), QStringLiteral("TFinGLBalanceSheetBForm"));
        user.Shot(QStringLiteral("17b-balance-sheet"));
        QMap<QString, QString> shown;
        for (const auto& row : user.Rows(QStringLiteral("ItemValue11")))
            shown[row.value(QStringLiteral("ItemDesc1"))] = money(row.value(QStringLiteral("ItemValue11")));
        const auto balance = [&](const char* code, bool credit) {
            const platform::Variant v = db.Value(
                QStringLiteral("SELECT SUM(ISNULL(L.ItDebit, 0) - ISNULL(L.ItCredit, 0)) FROM T0210120 L JOIN T0210100 H ON H.DocEntry = "
                               "L.DocEntry WHERE L.ItAcctCode LIKE '%1%' AND ISNULL(H.DocStatus, '') <> 'CA'")
                    .arg(QLatin1String(code)));
            const double d = v.IsNull() ? 0.0 : v.ToDouble();
            return QString::number(credit ? -d : d, 'f', 2);
        };
        EXPECT_EQ(shown.value(QStringLiteral("应收账款")), balance("1122", false));
        EXPECT_EQ(shown.value(QStringLiteral("实收资本")), balance("4001", true));
        EXPECT_EQ(shown.value(QStringLiteral("实收资本")), QStringLiteral("5000.00"));
    }

    // 8. The profit-and-loss carry-forward.
    periodEnd(QStringLiteral("结转损益"), QStringLiteral("执行"), QStringLiteral("18-carry"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt(), 6);

    // 9. The December close: a backup of the day (the server's backup
    // command records it), next year's periods added where the close
    // asks, then a re-open.
    db.Execute(QStringLiteral("UPDATE T0100000 SET BackupDate = ? WHERE DefID = 1"),
               {platform::Variant(platform::DateTime::FromDate(QDate::currentDate()))});
    ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
    QThread::msleep(800);
    user.AnswerAll(800);
    ASSERT_TRUE(user.OpenNode(QStringLiteral("期末结账")));
    user.Shot(QStringLiteral("19-close-a"));
    EXPECT_TRUE(ScreenShowsWindow()) << "the screen kept the old form after opening 期末结账";
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("执行")));
    const QStringList closing = user.AnswerAll(3000);
    std::cout << "close: " << closing.join(u' ').toStdString() << std::endl;
    user.Shot(QStringLiteral("19-close-b"));
    const int year = QDate::currentDate().year();
    // Next year's months are added by the close of a December only.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102000 WHERE [Year] = %1").arg(year + 1)).ToInt(),
              QDate::currentDate().month() == 12 ? 12 : 0);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT GLPost FROM T0102000 WHERE [Year] = %1 AND [No] = 12").arg(year)).ToBool(),
              QDate::currentDate().month() == 12);
    EXPECT_TRUE(closing.contains(QStringLiteral("提示信息:成功完成 %1 年第 %2 期的期末结账！").arg(year).arg(month)))
        << closing.join(u'\n').toStdString();
    // The re-open of the period just closed (反结账, every question answered yes).
    ASSERT_TRUE(user.Click([&]() -> QWidget* {
        QWidget* form = user.Form();
        if (!form)
            return nullptr;
        for (auto* b : form->findChildren<QRadioButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("反结账"))
                return b;
        return nullptr;
    }));
    user.Shot(QStringLiteral("20-reopen-a"));
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("执行")));
    const QStringList reopening = user.AnswerAll(3000);
    std::cout << "re-open: " << reopening.join(u' ').toStdString() << std::endl;
    user.Shot(QStringLiteral("20-reopen-b"));
    EXPECT_TRUE(reopening.contains(QStringLiteral("提示信息:成功撤消 %1 年第 %2 期的期末结账！").arg(year).arg(month)))
        << reopening.join(u'\n').toStdString();
    EXPECT_FALSE(db.Value(QStringLiteral("SELECT GLPost FROM T0102000 WHERE [Year] = %1 AND [No] = %2").arg(year).arg(month))
                     .ToBool());
    // Every stored voucher: word, number and the line account codes.
    EXPECT_EQ(tallytest::VoucherNumberFaults(db), QStringList());
    EXPECT_EQ(g_noise, QStringList());
}

// The bank journal of a seeded account: "银行存款日记账" from the module tree
// shows the lines of the current period with the brought-forward, day and
// closing rows and the running balance. Picture bankjournal-01-list.png.
void JournalListJourney(User& user, TChildShell& shell, const JournalListSteps& steps)
{
    const auto loggedIn = [&] {
        bool in = false;
        OnGui([&] { in = shell.LoggedIn() && !QApplication::activeModalWidget(); });
        return in;
    };
    ASSERT_TRUE(WaitFor([] {
        bool shown = false;
        OnGui([&] { shown = qobject_cast<TLoginInfoForm*>(QApplication::activeModalWidget()) != nullptr; });
        return shown;
    }, 30000)) << "no log-in dialog";
    QThread::msleep(1000);
    user.Key(QStringLiteral("alt+l"), 1500);
    ASSERT_TRUE(WaitFor(loggedIn, 20000)) << user.Message().toStdString();
    QThread::msleep(1000);
    ASSERT_TRUE(user.OpenNode(steps.node));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == steps.form; }, 10000)) << user.Message().toStdString();
    ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("摘要")).contains(QStringLiteral("当前累计")); }, 10000))
        << user.Column(0, QStringLiteral("摘要")).join(u',').toStdString();
    const QStringList captions = user.Column(0, QStringLiteral("摘要"));
    EXPECT_EQ(captions.first(), steps.brought);
    EXPECT_TRUE(captions.contains(steps.line));
    EXPECT_TRUE(captions.contains(QStringLiteral("本日合计")));
    user.Shot(steps.shot);
}

void BankStatementJourney(User& user, TChildShell& shell)
{
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(QStringLiteral("银行对账单")));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TTreasuryRecordBForm"; }, 10000)) << user.Message().toStdString();
    // The statement's month.
    OnGui([&] {
        for (const auto& [name, day] : {std::pair{"edBeginDate", QDate(2026, 2, 1)}, std::pair{"edEndDate", QDate(2026, 2, 28)}})
            if (auto* edit = user.Form()->findChild<platform::ui::CustomEdit*>(QLatin1String(name)))
                edit->SetEditValue(platform::Variant(platform::DateTime::FromDate(day)));
    });
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("导入银行对账单")));
    QWidget* dialog = nullptr;
    ASSERT_TRUE(WaitFor(ModalVisible("BooksSetupImportForm"), 10000));
    OnGui([&] { dialog = QApplication::activeModalWidget(); });
    // The file name as the file dialog hands it over, taken by the editor.
    OnGui([&] {
        auto* file = dialog->findChild<platform::ui::CustomEdit*>(QStringLiteral("edFileName"));
        ASSERT_NE(file, nullptr);
        file->SetEditText(QStringLiteral(TALLY_WORKBOOK_FIXTURES "/statement.xlsx"));
        file->PostEditValue();
    });
    QThread::msleep(500);
    user.Shot(QStringLiteral("statement-01-workbook"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("导入")));
    ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("摘要")).contains(QStringLiteral("两边")); }, 10000))
        << user.Column(0, QStringLiteral("摘要")).join(u',').toStdString();
    const QStringList captions = user.Column(0, QStringLiteral("摘要"));
    EXPECT_EQ(captions.first(), QStringLiteral("期初余额"));
    EXPECT_TRUE(captions.contains(QStringLiteral("当前累计")));
    const QStringList balances = user.Column(0, QStringLiteral("余额"));
    EXPECT_TRUE(balances.contains(QStringLiteral("800.00"))) << balances.join(u',').toStdString();
    EXPECT_TRUE(balances.contains(QStringLiteral("854.50"))) << balances.join(u',').toStdString();
    user.Shot(QStringLiteral("statement-02-list"));
}

void CashFlowStatementJourney(User& user, TChildShell& shell)
{
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(QStringLiteral("现金流量表")));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinGLCashFlowBForm"; }, 10000)) << user.Message().toStdString();
    ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("项目")).contains(QStringLiteral("补充资料：")); }, 10000))
        << user.Column(0, QStringLiteral("项目")).join(u',').toStdString();
    const QStringList rows = user.Column(0, QStringLiteral("项目"));
    EXPECT_EQ(rows.first(), QStringLiteral("一、经营活动产生的现金流量")) << rows.join(u',').toStdString();
    for (const char* row : {"二、投资活动产生的现金流量", "三、筹资活动产生的现金流量", "五、现金及现金等价物净增加额"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row << ": " << rows.join(u',').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("　　销售商品、提供劳务收到的现金")));
    EXPECT_LT(rows.indexOf(QStringLiteral("五、现金及现金等价物净增加额")), rows.indexOf(QStringLiteral("补充资料：")));
    user.Shot(QStringLiteral("cashflow-01-statement"));
}

void StatementTemplateJourney(User& user, TChildShell& shell)
{
    const auto modal = ModalShown;
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(QStringLiteral("财务报表模板")));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TStatementBookTempletBForm"; }, 10000))
        << user.Message().toStdString();
    // The template picked from the name box.
    OnGui([&] {
        if (auto* box = user.Form()->findChild<QComboBox*>(QStringLiteral("edTempDesc"))) {
            const int i = box->findText(QStringLiteral("旅程报表"));
            box->setCurrentIndex(i);
            emit box->activated(i);
        }
    });
    QThread::msleep(800);
    user.Shot(QStringLiteral("templet-01-list"));
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加同级项目")));
    ASSERT_TRUE(WaitFor(modal("StatementBookTempletMForm"), 10000)) << user.Message().toStdString();
    const auto inDialog = [](const char* name) -> QWidget* {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    };
    ASSERT_TRUE(user.Click([&] { return inDialog("edItemName"); }));
    user.Type(QStringLiteral("Cash"));
    ASSERT_TRUE(user.Click([&] { return inDialog("ckDummyTitle"); }));
    user.Shot(QStringLiteral("templet-02-item"));
    // "期末数" of "汇总值": the account editor; "1001" typed into the first
    // line's code cell, "确认".
    ASSERT_TRUE(user.Click([&] { return inDialog("btnAcct"); }));
    ASSERT_TRUE(WaitFor(modal("FinGLRTempForAcctForm"), 10000)) << user.Message().toStdString();
    QPoint cell;
    OnGui([&] {
        for (QTableView* view : QApplication::activeModalWidget()->findChildren<QTableView*>()) {
            QAbstractItemModel* m = view->model();
            for (int c = 0; view->isVisible() && m && c < m->columnCount(); ++c)
                if (!view->isColumnHidden(c) && m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("科目代码"))
                    cell = view->viewport()->mapToGlobal(view->visualRect(m->index(0, c)).center());
        }
    });
    ASSERT_FALSE(cell.isNull()) << "no code cell";
    user.ClickAt(cell, 2);
    user.Type(QStringLiteral("1001"));
    user.Key(QStringLiteral("Tab"), 1200);
    user.Shot(QStringLiteral("templet-02a-accounts"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
    ASSERT_TRUE(WaitFor(modal("StatementBookTempletMForm"), 5000)) << user.Message().toStdString();
    ASSERT_TRUE(user.ClickButton(QStringLiteral("保存(S)")));
    QThread::msleep(1500);
    const QStringList answered = user.AnswerAll(1000);
    EXPECT_TRUE(answered.isEmpty()) << answered.join(u'\n').toStdString();
    // Continuous adding: the dialog stays with a new item.
    ASSERT_TRUE(WaitFor(modal("StatementBookTempletMForm"), 5000));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("关闭(C)")));
    ASSERT_TRUE(WaitFor([&] { return user.RowShowing(0, QStringLiteral("Cash")) >= 0; }, 10000));
    user.Shot(QStringLiteral("templet-03-saved"));
}

void ChequeJourney(User& user, TChildShell& shell)
{
    const auto modal = ModalShown;
    const auto editor = [](const char* name) -> QWidget* {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<platform::ui::CustomEdit*>(QLatin1String(name)) : nullptr;
    };
    const auto type = [&](const char* name, const QString& text) {
        ASSERT_TRUE(user.Click([&] { return editor(name); })) << name;
        user.Key(QStringLiteral("ctrl+a"));
        user.Type(text);
    };
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(QStringLiteral("支票管理")));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TDraftBookBForm"; }, 10000)) << user.Message().toStdString();
    user.Shot(QStringLiteral("cheque-01-list"));
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("购置支票")));
    ASSERT_TRUE(WaitFor(modal("FinBuyCheckBForm"), 10000)) << user.Message().toStdString();
    ASSERT_TRUE(user.ClickButton(QStringLiteral("新增")));
    ASSERT_TRUE(WaitFor(modal("FinBuyCheckEForm"), 10000)) << user.Message().toStdString();
    type("edFormatNum", QStringLiteral("00B678**88"));
    type("edBeginNum", QStringLiteral("26"));
    type("edEndNum", QStringLiteral("50"));
    user.Key(QStringLiteral("Tab"));
    user.Shot(QStringLiteral("cheque-02-buy"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
    ASSERT_TRUE(WaitFor(modal("FinBuyCheckBForm"), 10000)) << user.AnswerAll(1000).join(u'\n').toStdString();
    QThread::msleep(500);
    user.Shot(QStringLiteral("cheque-03-books"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("关闭")));
    QThread::msleep(1000);
    // The list's own button (the closed dialog leaves no active sub-window).
    ASSERT_TRUE(user.ClickButton(QStringLiteral("领用支票")));
    ASSERT_TRUE(WaitFor(modal("FinUseCheckSForm"), 10000)) << user.Message().toStdString();
    type("edDocNum", QStringLiteral("26,27"));
    type("edDeptName", QStringLiteral("财务部"));
    type("edUserName", QStringLiteral("李四"));
    user.Key(QStringLiteral("Tab"));
    user.Shot(QStringLiteral("cheque-04-takeout"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
    QThread::msleep(1000);
    const QStringList answered = user.AnswerAll(1000);
    ASSERT_EQ(answered.size(), 1) << answered.join(u'\n').toStdString();
    EXPECT_TRUE(answered.front().endsWith(QStringLiteral("领用的支票数：2"))) << answered.front().toStdString();
    ASSERT_TRUE(WaitFor([&] { return user.RowShowing(0, QStringLiteral("00B6782688")) >= 0; }, 10000));
    user.Shot(QStringLiteral("cheque-05-taken"));
}

// An account list opened from the module tree, "添加", the ledger account
// picked from the dialog's drop-down, the side's own steps (between), the
// opening balance typed, "保存(S)" (continuous entry: the dialog stays with
// an empty row), "关闭(C)": the list's first row shows the account under
// the column caption. Pictures shot-01-list … shot-03-saved (-02-dialog
// after the balance; between may add its own).
struct AccountInitSteps {
    QString node, form, dialog, shot;
    int acctID = 0;
    QString balance;
    QString column, shown;
};

void AccountInitJourney(User& user, TChildShell& shell, const AccountInitSteps& s, const std::function<void()>& between)
{
    const auto modal = ModalShown;
    const auto editor = [](const char* name) {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<platform::ui::CustomEdit*>(QLatin1String(name)) : nullptr;
    };
    const QByteArray dialog = s.dialog.toLatin1();
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(s.node));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == s.form; }, 10000)) << user.Message().toStdString();
    user.Shot(s.shot + QStringLiteral("-01-list"));
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加")));
    ASSERT_TRUE(WaitFor(modal(dialog.constData()), 10000)) << user.Message().toStdString();
    // The ledger account picked from the drop-down's list.
    OnGui([&] {
        if (platform::ui::CustomEdit* account = editor("edAcctID")) {
            account->SetEditValue(platform::Variant(s.acctID));
            emit account->EditValueChanged();
        }
    });
    QThread::msleep(500);
    if (between) {
        between();
        if (::testing::Test::HasFatalFailure())
            return;
    }
    ASSERT_TRUE(user.Click([&] { return editor("edBalanceFC"); }));
    user.Key(QStringLiteral("ctrl+a"));
    user.Type(s.balance);
    user.Key(QStringLiteral("Tab"));
    user.Shot(s.shot + QStringLiteral("-02-dialog"));
    // "保存(S)" (the check box's caption begins with "保存" too).
    ASSERT_TRUE(user.ClickButton(QStringLiteral("保存(S)")));
    QThread::msleep(1500);
    const QStringList answered = user.AnswerAll(1000);
    EXPECT_TRUE(answered.isEmpty()) << answered.join(u'\n').toStdString();
    ASSERT_TRUE(WaitFor(modal(dialog.constData()), 5000));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("关闭(C)")));
    ASSERT_TRUE(WaitFor([&] { return !user.Column(0, s.column).isEmpty(); }, 10000));
    EXPECT_EQ(user.Column(0, s.column), QStringList{s.shown});
    user.Shot(s.shot + QStringLiteral("-03-saved"));
}

void CashierJourney(User& user, tallytest::TestServer&, TChildShell& shell)
{
    const auto editor = [](const char* name) {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<platform::ui::CustomEdit*>(QLatin1String(name)) : nullptr;
    };
    AccountInitJourney(user, shell,
                       {QStringLiteral("银行账户初始化"), QStringLiteral("TTreasuryInitBForm"), QStringLiteral("TreasuryInitMForm"),
                        QStringLiteral("cashier"), 3, QStringLiteral("1000"), QStringLiteral("银行账号"),
                        QStringLiteral("0200001109020012345")},
                       [&] {
                           // The bank account's look-up: its first row chosen.
                           OnGui([&] {
                               if (platform::ui::CustomEdit* bank = editor("edBankAccountCode"))
                                   QMetaObject::invokeMethod(bank, [bank] { emit bank->ButtonClick(0); }, Qt::QueuedConnection);
                           });
                           ASSERT_TRUE(WaitFor(ModalShown("TreasuryAccountFindForm"), 10000)) << user.Message().toStdString();
                           QThread::msleep(500);
                           user.Shot(QStringLiteral("cashier-02-lookup"));
                           ASSERT_TRUE(user.ClickButton(QStringLiteral("选择")));
                           ASSERT_TRUE(WaitFor(ModalShown("TreasuryInitMForm"), 10000)) << user.Message().toStdString();
                       });
}

void CashAccountJourney(User& user, TChildShell& shell)
{
    AccountInitJourney(user, shell,
                       {QStringLiteral("现金账户初始化"), QStringLiteral("TTillInitBForm"), QStringLiteral("TillInitMForm"),
                        QStringLiteral("cash"), 1, QStringLiteral("800"), QStringLiteral("科目代码"), QStringLiteral("1001")},
                       {});
}

void ChartJourney(User& user, TChildShell& shell)
{
    const auto editor = [](const char* name) -> QWidget* {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<platform::ui::CustomEdit*>(QLatin1String(name)) : nullptr;
    };
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(QStringLiteral("科目主文件")));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinAccountingEntryBForm"; }, 10000)) << user.Message().toStdString();
    QThread::msleep(500);
    user.Shot(QStringLiteral("chart-01-list"));
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加同级科目")));
    ASSERT_TRUE(WaitFor(ModalShown("FinAccountingEntryMForm"), 10000)) << user.Message().toStdString();
    QThread::msleep(500);
    ASSERT_TRUE(user.Click([&] { return editor("edAcctCode"); }));
    user.Key(QStringLiteral("ctrl+a"));
    user.Type(QStringLiteral("1999"));
    ASSERT_TRUE(user.Click([&] { return editor("edAcctName"); }));
    user.Key(QStringLiteral("ctrl+a"));
    user.Type(QStringLiteral("备用金"));
    user.Key(QStringLiteral("Tab"));
    user.Shot(QStringLiteral("chart-02-editor"));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("保存(S)")));
    QThread::msleep(1500);
    const QStringList answered = user.AnswerAll(1000);
    EXPECT_TRUE(answered.isEmpty()) << answered.join(u'\n').toStdString();
    ASSERT_TRUE(WaitFor(ModalShown("FinAccountingEntryMForm"), 5000));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("关闭(C)")));
    ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("科目代码")).contains(QStringLiteral("1999")); }, 10000))
        << user.Column(0, QStringLiteral("科目代码")).join(u' ').toStdString();
    user.Shot(QStringLiteral("chart-03-saved"));
}

void VoucherWordJourney(User& user, TChildShell& shell)
{
    const auto editor = [](const char* name) -> QWidget* {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<platform::ui::CustomEdit*>(QLatin1String(name)) : nullptr;
    };
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(QStringLiteral("凭证字")));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinVoucherCaBForm"; }, 10000)) << user.Message().toStdString();
    QThread::msleep(500);
    user.Shot(QStringLiteral("pzz-01-list"));
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加")));
    ASSERT_TRUE(WaitFor(ModalShown("DefPzzMForm"), 10000)) << user.Message().toStdString();
    QThread::msleep(500);
    for (const auto& [name, text] : {std::pair{"edNumDesc", "收"}, std::pair{"edCaptionDesc", "收款凭证"},
                                     std::pair{"edFristNum", "7"}}) {
        ASSERT_TRUE(user.Click([&] { return editor(name); })) << name;
        user.Key(QStringLiteral("ctrl+a"));
        user.Type(QString::fromUtf8(text));
    }
    user.Key(QStringLiteral("Tab"));
    user.Shot(QStringLiteral("pzz-02-editor"));
    // "保存" by name: the option "保存后添加新凭证字" starts with the same text.
    ASSERT_TRUE(user.Click([] {
        QWidget* dialog = QApplication::activeModalWidget();
        return dialog ? dialog->findChild<QWidget*>(QStringLiteral("btnOk")) : nullptr;
    }));
    QThread::msleep(1500);
    const QStringList answered = user.AnswerAll(1000);
    EXPECT_TRUE(answered.isEmpty()) << answered.join(u'\n').toStdString();
    ASSERT_TRUE(WaitFor(ModalShown("DefPzzMForm"), 5000));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("关闭")));
    ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("凭证字")).contains(QStringLiteral("收")); }, 10000))
        << user.Column(0, QStringLiteral("凭证字")).join(u' ').toStdString();
    user.Shot(QStringLiteral("pzz-03-saved"));
}

// The customer balance table from the module tree of the demo set: a
// customer with an open invoice is listed with its receivable balance
// summed from the documents, one without an open balance is not.
// Picture custbalance-01-list.png.
TEST_F(DeskJourney, TheCustomerBalanceTableFromTheTree)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/duesledger.so")))
        GTEST_SKIP() << "the receivables plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    for (const char* sql : {
             "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, LinkMan, Telephone, LastSalDate, CreditValue) "
             "VALUES (1, 'C001', '华东商贸有限公司', 'AC', '张经理', '021-5555', '2026-02-01', 10000), "
             "(2, 'C002', '无往来客户', 'AC', NULL, NULL, '2026-01-01', 0)",
             "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, DueDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
             "DocTotalFC, DocBalance, DocBalanceFC, DeciDigit) VALUES "
             "(1, 'SI001', '2026-02-01', '2026-03-01', 1, 'AC', 'RMB', 1, 2500, 2500, 1800, 1800, 2)",
             "INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, "
             "SettleTag) VALUES (1, 'SK001', '2026-02-10', 1, 'AC', 'RMB', 1, 700, 700, 1)",
             "INSERT INTO T0810100 (DocEntry, DocNum, DocDate, CustomerID, CustCode, DocCustName, DocStatus, DocCur, DocRate, "
             "DocTotal, DocTotalFC, Advance, AdvanceFC, AdvanRat, DeciDigit) VALUES "
             "(1, 'SO001', '2026-02-15', 1, 'C001', '华东商贸有限公司', 'AC', 'RMB', 1, 3000, 3000, 900, 900, 30, 2)",
         })
        db.Execute(QString::fromUtf8(sql));
    server.SetLoginTimeout(1500);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogInPastTheTimeout(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QStringLiteral("客户余额表")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinReceivableBForm"; }, 10000))
                << user.Message().toStdString();
            ASSERT_TRUE(WaitFor([&] { return !user.Column(0, QStringLiteral("客户编号")).isEmpty(); }, 10000));
            QThread::msleep(800);
            EXPECT_EQ(user.Column(0, QStringLiteral("客户编号")), QStringList{QStringLiteral("C001")});
            user.Shot(QStringLiteral("custbalance-01-list"));
            // The settlement records and the advance notices of the same customer.
            ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
            QThread::msleep(1000);
            ASSERT_TRUE(user.OpenNode(QStringLiteral("应收帐结算记录")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinRecBalanceBForm"; }, 10000))
                << user.Message().toStdString();
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("凭证号")).size() == 3; }, 10000))
                << user.Column(0, QStringLiteral("凭证号")).join(u',').toStdString();
            QThread::msleep(800);
            user.Shot(QStringLiteral("custbalance-02-records"));
            ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
            QThread::msleep(1000);
            ASSERT_TRUE(user.OpenNode(QStringLiteral("预收款通知")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinGathpreBForm"; }, 10000))
                << user.Message().toStdString();
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("订单编号")).size() == 1; }, 10000));
            QThread::msleep(800);
            user.Shot(QStringLiteral("custbalance-03-notices"));
        },
        QStringLiteral("custbalance-99-end"));
}

// The pricing clerk's base price: "销售基础价格清单" from the module tree,
// a double-click on item A002, its base price typed 8 and "保存": the
// browse shows 8; "销售价目表", "查找" and "选择" of list 0002: it shows the
// item repriced at its factor 0.9, 7.2. Pictures pricing-*.png.
TEST_F(DeskJourney, ThePricingClerkChangesABasePrice)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/tariffbooks.so")))
        GTEST_SKIP() << "the pricing plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedSalesCustomer(db);
    for (const char* sql : {
             "INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, MaxQty, PLItem, ItNum, FlucRat, UMCode, Price, TaxID, "
             "TaxPrcnt, TaxPrice) VALUES (1, 2, 1, 'N', 0, 1, 1, 1, 'PC', 5, 1, 13, 5.65), "
             "(1, 3, 1, 'N', 0, 2, 2, 1, 'PC', 2, 1, 13, 2.26)",
             "INSERT INTO T0108130 (PLCode, PLName, PLDesc, BasePL, PLDisc, RndMthd, ExpireTag, DocStatus, StatusDesc, "
             "StartDate) VALUES (2, '0002', '批发价', 1, 0.9, 'N', 0, 'AC', '正文', '2026-01-01')",
             "INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, MaxQty, PLItem, ItNum, FlucRat, UMCode, Price, TaxID, "
             "TaxPrcnt, TaxPrice) VALUES (2, 2, 0.9, 'N', 0, 1, 1, 1, 'PC', 4.5, 1, 13, 5.09)",
         })
        db.Execute(QString::fromUtf8(sql));
    server.SetLoginTimeout(1500);
    const auto number = [](const QString& text) { return QString(text).remove(u',').toDouble(); };
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogIn(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QStringLiteral("销售基础价格清单")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TPriceBaseListForm"; }, 10000))
                << user.Message().toStdString();
            int row = -1;
            ASSERT_TRUE(WaitFor([&] { return (row = user.RowOf(0, QStringLiteral("存货编码"), QStringLiteral("A002"))) >= 0; },
                                10000));
            ASSERT_TRUE(user.ClickCell(0, row, QStringLiteral("存货描述"), 2));
            ASSERT_TRUE(WaitFor(ModalShown("PriceBaseListMForm"), 10000)) << user.Message().toStdString();
            ASSERT_TRUE(user.Click([]() -> QWidget* {
                QWidget* dialog = QApplication::activeModalWidget();
                return dialog ? dialog->findChild<QWidget*>(QStringLiteral("edPrice")) : nullptr;
            }));
            user.Key(QStringLiteral("ctrl+a"));
            user.Type(QStringLiteral("8"));
            user.Key(QStringLiteral("Tab"));
            user.Shot(QStringLiteral("pricing-01-baseprice"));
            ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
            user.AnswerAll();
            ASSERT_TRUE(WaitFor([&] {
                bool open = true;
                OnGui([&] { open = QApplication::activeModalWidget() != nullptr; });
                return !open;
            }, 10000)) << user.Message().toStdString();
            ASSERT_TRUE(WaitFor([&] { return number(user.Column(0, QStringLiteral("基础价格")).value(row)) == 8.0; }, 10000))
                << user.Column(0, QStringLiteral("基础价格")).join(u'|').toStdString();
            user.Shot(QStringLiteral("pricing-02-baselist"));

            ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
            QThread::msleep(1000);
            ASSERT_TRUE(user.OpenNode(QStringLiteral("销售价目表")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TPriceListMForm"; }, 10000))
                << user.Message().toStdString();
            // "查找": the finder offers list 0002 (never the base list); "选择".
            ASSERT_TRUE(user.ClickButton(QStringLiteral("查找")));
            user.AnswerAll(1000);
            ASSERT_TRUE(WaitFor(ModalShown("PriceListFindForm"), 10000)) << user.Message().toStdString();
            QThread::msleep(800);
            QStringList codes;
            OnGui([&] {
                QWidget* finder = QApplication::activeModalWidget();
                auto* list = finder ? finder->findChild<QTableView*>(QStringLiteral("tvData")) : nullptr;
                for (int r = 0; list && r < list->model()->rowCount(); ++r)
                    codes << list->model()->index(r, 0).data().toString().trimmed();
            });
            EXPECT_EQ(codes, QStringList{QStringLiteral("0002")});
            user.Shot(QStringLiteral("pricing-03-finder"));
            ASSERT_TRUE(user.ClickButton(QStringLiteral("选择")));
            user.AnswerAll(1000);
            int line = -1;
            ASSERT_TRUE(WaitFor([&] { return (line = user.RowOf(0, QStringLiteral("存货编码"), QStringLiteral("A002"))) >= 0; },
                                10000))
                << user.Message().toStdString();
            EXPECT_EQ(number(user.Column(0, QStringLiteral("销售定价")).value(line)), 7.2);
            QThread::msleep(500);
            user.Shot(QStringLiteral("pricing-04-list"));
        },
        QStringLiteral("pricing-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT SalBasePrice FROM T0101012 WHERE SalPartID = 2")).ToDouble(), 8.0);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Price FROM T0108131 WHERE PLCode = 2 AND PartID = 2")).ToDouble(), 7.2);
}

// The partner files from the tree, kept as a clerk keeps them: "新建" in
// the list, the names typed, the code tables picked from their lists, a
// contact typed into the contacts grid after its "+", the addresses typed
// into their slots, "保存", "关闭"; then the set holds the partner with its
// contact and addresses, the default ship-to copied into its row. The
// customer and the supplier run one script; a side names its node, forms,
// fields, lists and addresses. Pictures <shot>-*.png.
struct PartnerJourneySide {
    const char* node;
    const char* listForm;
    const char* dialog;
    const char* shortField;
    const char* nameField;
    // Lists picked on "概览" and on "交易": editor, the text picked.
    QList<std::pair<const char*, const char*>> overview, trade;
    const char* payablesCode;   // typed on "交易" (the supplier's payables account), or null
    QStringList addresses;      // titles typed into the slots, the first the default
    const char* table;
    const char* key;
    const char* shot;
    bool staysOpen;   // the list ticks "保存后连续创建…" for a new partner
};

// The code tables both files pick from, the supplier's department, buyer,
// group and payables account, and the customer's group, office,
// salesperson, channel and area (a new set has price list and discount
// list 1).
void SeedPartnerFiles(tallytest::AccountSetDb& db)
{
    for (const char* sql : {
             "INSERT INTO T0100005 (EKindCode, EKindDesc, EKindCa) VALUES ('E1', '有限责任公司', 0)",
             "INSERT INTO T0100006 (PropID, PropType, PropValue, SortNo, Remark) VALUES (9001, 'DealInCase', 'W', 1, '批发')",
             "INSERT INTO T0100007 (InduCode, InduDesc, InduCa) VALUES ('I1', '机械制造', 0)",
             "INSERT INTO T0100044 (PayMethod, PayMthDesc) VALUES (1, '银行转账')",
             "INSERT INTO T0100043 (PayTerm, TermDesc) VALUES (1, '月结30天')",
             "INSERT INTO T0100042 (TrnspCode, TrnspDesc) VALUES (1, '送货上门')",
             "INSERT INTO T0100041 (BizTerm, BizTermCode, BizTermDesc) VALUES (1, 'B1', '到厂交货')",
             "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三')",
             "INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部')",
             "INSERT INTO T0103021 (BuyerID, POCode) VALUES (1, 'P1')",
             "INSERT INTO T0103011 (SuppGroupID, SuppGroupName) VALUES (2, '普通供应商')",
             "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, IsNode) VALUES (9021, '2202', '应付账款', 1)",
             "INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (1, '普通客户')",
             "INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东销售部')",
             "INSERT INTO T0108120 (SPID, SOCode) VALUES (1, 'S1')",
             "INSERT INTO T0108102 (DCCode, DCName, Status) VALUES ('01', '直销', 1)",
             "INSERT INTO T0108103 (SAID, SACode, SAName, Status) VALUES (1, '01', '华东区', 1)"})
        db.Execute(QString::fromUtf8(sql));
}

void PartnerJourney(User& user, TChildShell& shell, tallytest::AccountSetDb& db, const PartnerJourneySide& side)
{
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString shot = QLatin1String(side.shot);
    ASSERT_TRUE(user.OpenNode(QString::fromUtf8(side.node)));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == QLatin1String(side.listForm); }, 10000)) << user.Message().toStdString();
    const auto modal = ModalShown(side.dialog);
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("新建")));
    ASSERT_TRUE(WaitFor(modal, 15000)) << user.Message().toStdString();
    QThread::msleep(800);
    QPointer<QWidget> dialog;
    OnGui([&] { dialog = QApplication::activeModalWidget(); });
    const auto in = [&dialog](const QString& name) { return ChildOf(dialog, name); };
    const auto tab = [&](const QString& caption) { return ClickTab(user, in(QStringLiteral("pcData")), caption); };
    const auto typeInto = [&](const QString& editor, const QString& text) {
        if (!user.Click(in(editor)))
            return false;
        user.Key(QStringLiteral("ctrl+a"), 200);
        user.Type(text);
        return true;
    };
    const auto picks = [&](const QList<std::pair<const char*, const char*>>& lists) {
        for (const auto& [editor, text] : lists)
            EXPECT_TRUE(user.PickFromList(in(QLatin1String(editor)), QString::fromUtf8(text))) << editor;
    };

    ASSERT_TRUE(typeInto(QStringLiteral("ed") + QLatin1String(side.shortField), QStringLiteral("华北")));
    ASSERT_TRUE(typeInto(QStringLiteral("ed") + QLatin1String(side.nameField), QStringLiteral("华北机械")));
    ASSERT_TRUE(tab(QStringLiteral("概览")));
    picks(side.overview);
    user.Shot(shot + QStringLiteral("-01-overview"));
    ASSERT_TRUE(tab(QStringLiteral("交易")));
    picks(side.trade);
    if (side.payablesCode) {
        ASSERT_TRUE(typeInto(QStringLiteral("edDealAcctCode"), QLatin1String(side.payablesCode)));
        user.Key(QStringLiteral("Tab"));
    }
    user.Shot(shot + QStringLiteral("-02-trade"));

    // The contact: "+", the family and given names typed into their cells.
    ASSERT_TRUE(tab(QStringLiteral("联系人")));
    ASSERT_TRUE(user.Click(in(QStringLiteral("btnLinkManAdd"))));
    const auto cell = [&](const QString& header) {
        QPoint at;
        OnGui([&] {
            auto* view = qobject_cast<QTableView*>(in(QStringLiteral("tvLinkMan"))());
            if (!view)
                return;
            const int c = User::ColumnOf(view, header);
            if (c < 0 || view->model()->rowCount() == 0)
                return;
            const QModelIndex index = view->model()->index(view->model()->rowCount() - 1, c);
            at = view->viewport()->mapToGlobal(view->visualRect(index).center());
        });
        return at;
    };
    for (const auto& [header, text] : {std::pair{QStringLiteral("姓"), QStringLiteral("Wang")},
                                       std::pair{QStringLiteral("名字"), QStringLiteral("Qiang")}}) {
        const QPoint at = cell(header);
        ASSERT_FALSE(at.isNull()) << header.toStdString();
        user.ClickAt(at, 2);
        user.Type(text);
        user.Key(QStringLiteral("Return"));
    }
    user.Shot(shot + QStringLiteral("-03-contact"));

    // The addresses: the first slot, then "定义新的" for each further one.
    ASSERT_TRUE(tab(QStringLiteral("地址")));
    for (int i = 0; i < side.addresses.size(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(user.Click(in(QStringLiteral("lbGroup%1").arg(i + 1))));
        }
        ASSERT_TRUE(typeInto(QStringLiteral("edAddrRelation"), side.addresses[i]));
        ASSERT_TRUE(typeInto(QStringLiteral("edAddrDesc"), side.addresses[i] + QStringLiteral(" No.%1 Road").arg(i + 1)));
    }
    user.Shot(shot + QStringLiteral("-04-addresses"));

    // "保存": where the list ticks "保存后连续创建…" for a new partner the
    // dialog stays on the next new one; "关闭" then ends it.
    ASSERT_TRUE(user.Click(in(QStringLiteral("btnOk"))));
    const QStringList seen = user.AnswerAll(1500, shot + QStringLiteral("-05-save-message"));
    const QString table = QLatin1String(side.table), key = QLatin1String(side.key);
    QString id;
    ASSERT_TRUE(WaitFor(
        [&] {
            id = db.Value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '华北机械'").arg(key, table, QLatin1String(side.nameField)))
                     .ToString();
            return !id.isEmpty();
        },
        10000))
        << seen.join(u'\n').toStdString();
    QThread::msleep(800);
    if (side.staysOpen) {
        EXPECT_TRUE(modal());
        user.Shot(shot + QStringLiteral("-06-next-new"));
        ASSERT_TRUE(user.Click(in(QStringLiteral("btnClose"))));
    }
    ASSERT_TRUE(WaitFor([&] { return !modal(); }, 10000)) << user.Message().toStdString();
    QThread::msleep(800);
    user.Shot(shot + QStringLiteral("-07-list"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ShowName FROM T0100096 WHERE %1 = %2").arg(key, id)).ToString(),
              QStringLiteral("WangQiang"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT LinkMan FROM %1 WHERE %2 = %3").arg(table, key, id)).ToString(),
              QStringLiteral("WangQiang"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE %1 = %2").arg(key, id)).ToInt(),
              side.addresses.size());
    EXPECT_EQ(db.Value(QStringLiteral("SELECT R.Relation FROM %1 P JOIN T0100095 R ON R.AddressID = P.AddressID "
                                      "WHERE P.%2 = %3 AND R.DefShipTo = 1")
                           .arg(table, key, id))
                  .ToString(),
              side.addresses.front());
    // The list shows the new partner.
    EXPECT_GE(user.RowShowing(0, QStringLiteral("华北机械")), 0);
}

// The partner journey of a side on a new set with the partner files' seed.
void RunPartnerJourney(const PartnerJourneySide& side)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    server.StartServer();
    UseServer(server);
    server.SetLoginTimeout(1500);
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedPartnerFiles(db);
    RunDesk([&](User& user, TChildShell& shell) { PartnerJourney(user, shell, db, side); },
            QLatin1String(side.shot) + QStringLiteral("-99-end"));
}

TEST_F(DeskJourney, ACustomerWithTwoAddresses)
{
    RunPartnerJourney({"客户", "TCustomerListForm", "DefCustomerSMForm", "CustSName", "CustName",
                       {{"edEnterpriseKind", "有限责任公司"}, {"edDealInCase", "批发"}, {"edIndustry", "机械制造"},
                        {"edDCCode", "直销"}, {"edSACode", "华东区"}},
                       {{"edPayMethod", "银行转账"}, {"edPayTerm", "月结30天"}, {"edTrnspCode", "送货上门"},
                        {"edBizTerm", "到厂交货"}},
                       nullptr, {QStringLiteral("Head office"), QStringLiteral("Warehouse")},
                       "T0108010", "CustomerID", "customer", false});
}

TEST_F(DeskJourney, ASupplierWithAContactAndAnAddress)
{
    RunPartnerJourney({"供应商", "TSupplierListForm", "DefSupplierSMForm", "SuppSName", "SuppName",
                       {{"edEnterpriseKind", "有限责任公司"}, {"edDealInCase", "批发"}, {"edIndustry", "机械制造"},
                        {"edPayMethod", "银行转账"}, {"edPayTerm", "月结30天"}},
                       {{"edTrnspCode", "送货上门"}, {"edBizTerm", "到厂交货"}},
                       "2202", {QStringLiteral("Head office")},
                       "T0103010", "SupplierID", "supplier", true});
}

// A salesperson with a new employee: "销售员" from the module tree, "添加",
// the office picked, an unknown employee code, name, title and sex typed,
// "保存": the salesperson row and its new employee (state "AC", the
// office's department and site) are stored in one save; the dialog stays on
// the next new salesperson ("保存后连续添加销售员") and "关闭" ends it; the
// list shows the new salesperson. Pictures salesperson-*.png.
void SalespersonJourney(User& user, TChildShell& shell, tallytest::AccountSetDb& db)
{
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(user.OpenNode(QStringLiteral("销售员")));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == QLatin1String("TDefSpForm"); }, 10000)) << user.Message().toStdString();
    user.Shot(QStringLiteral("salesperson-01-list"));
    const auto modal = ModalShown("DefSpMForm");
    ASSERT_TRUE(user.ClickFormButton(QStringLiteral("添加")));
    ASSERT_TRUE(WaitFor(modal, 15000)) << user.Message().toStdString();
    QThread::msleep(800);
    QPointer<QWidget> dialog;
    OnGui([&] { dialog = QApplication::activeModalWidget(); });
    const auto in = [&dialog](const QString& name) { return ChildOf(dialog, name); };
    const auto typeInto = [&](const QString& editor, const QString& text) {
        if (!user.Click(in(editor)))
            return false;
        user.Key(QStringLiteral("ctrl+a"), 200);
        user.Type(text);
        user.Key(QStringLiteral("Tab"), 300);
        return true;
    };
    EXPECT_TRUE(user.PickFromList(in(QStringLiteral("edSOCode")), QStringLiteral("总厂-销售一部")));
    ASSERT_TRUE(typeInto(QStringLiteral("edEmpCode"), QStringLiteral("N01")));
    ASSERT_TRUE(typeInto(QStringLiteral("edEmpName"), QStringLiteral("周八")));
    EXPECT_TRUE(user.PickFromList(in(QStringLiteral("edEmpTitle")), QStringLiteral("销售代表")));
    EXPECT_TRUE(user.PickFromList(in(QStringLiteral("edSexCa")), QStringLiteral("男")));
    user.Shot(QStringLiteral("salesperson-02-dialog"));
    ASSERT_TRUE(user.Click(in(QStringLiteral("btnSave"))));
    const QStringList seen = user.AnswerAll(1500, QStringLiteral("salesperson-03-save-message"));
    QString id;
    ASSERT_TRUE(WaitFor(
        [&] {
            id = db.Value(QStringLiteral("SELECT EmpID FROM T0100025 WHERE EmpCode = 'N01'")).ToString();
            return !id.isEmpty();
        },
        10000))
        << seen.join(u'\n').toStdString();
    QThread::msleep(800);
    EXPECT_TRUE(modal());
    user.Shot(QStringLiteral("salesperson-04-next-new"));
    ASSERT_TRUE(user.Click(in(QStringLiteral("btnClose"))));
    ASSERT_TRUE(WaitFor([&] { return !modal(); }, 10000)) << user.Message().toStdString();
    QThread::msleep(800);
    user.Shot(QStringLiteral("salesperson-05-list"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0108120 WHERE SPID = %1 AND SOCode = '10'").arg(id)).ToInt(), 1);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT EmpName FROM T0100025 WHERE EmpID = ") + id).ToString(), QStringLiteral("周八"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT EmpStatus FROM T0100025 WHERE EmpID = ") + id).ToString(), QStringLiteral("AC"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT DeptID FROM T0100025 WHERE EmpID = ") + id).ToInt(), 10);
    EXPECT_GE(user.RowShowing(0, QStringLiteral("周八")), 0);
}

TEST_F(DeskJourney, ASalespersonWithANewEmployee)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    server.StartServer();
    UseServer(server);
    server.SetLoginTimeout(1500);
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    for (const char* sql : {"INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')",
                            "INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (10, '001', '销售一部', 'F1')",
                            "INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('10', '总厂-销售一部', 10)",
                            "INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES "
                            "(9101, 'JobTitle', '销售代表', 0, 9, '销售代表')"})
        db.Execute(QString::fromUtf8(sql));
    RunDesk([&](User& user, TChildShell& shell) { SalespersonJourney(user, shell, db); },
            QStringLiteral("salesperson-99-end"));
}

// The opening receivable from the module tree: "以往未清应收" in "销售管理",
// the customer code typed (its office, salesperson and receivable account
// follow), the balance 1 000 typed into "结欠", "保存" and "审核": the
// receivable is stored approved with its balance, salesperson and
// receivable account. Pictures openingar-*.png.
TEST_F(DeskJourney, AnOpeningReceivableFromTheTree)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/salesopening.so")))
        GTEST_SKIP() << "the sales opening balances plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    ExecuteAll(db, {
        "UPDATE T0102010 SET ACItemFormat = '[C:Y]' WHERE AcctCode = '1122'",
        "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (7, 'E07', '张三')",
        "INSERT INTO T0108104 (SOCode, SOName) VALUES ('S2', '华南办')",
        "INSERT INTO T0108120 (SPID, SOCode) VALUES (7, 'S2')",
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, SOCode, DocCur, DealAcctID) "
        "SELECT 9, 'C01', '华东贸易', 'AC', 'S2', 'RMB', AcctID FROM T0102010 WHERE AcctCode = '1122'",
    });
    RunDesk([&](User& user, TChildShell& shell) {
        const auto editor = [&user](const char* name) { return FormChild(user, name); };
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("以往未清应收")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInitReceivableCForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("openingar-01-new"));
        ASSERT_TRUE(user.Click(editor("edCustCode")));
        user.Type(QStringLiteral("C01"));
        user.Key(QStringLiteral("Tab"), 1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.Click(editor("edDocBalanceFC"), 2));
        user.Key(QStringLiteral("ctrl+a"), 300);
        user.Type(QStringLiteral("1000"));
        user.Key(QStringLiteral("Tab"), 1000);
        user.Shot(QStringLiteral("openingar-02-entered"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
        const QStringList saved = user.AnswerAll(1500, QStringLiteral("openingar-03-save-message"));
        ASSERT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0811300 WHERE CustomerID = 9")).ToInt(), 1)
            << saved.join(u'|').toStdString() << user.messages.join(u'|').toStdString();
        ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
        user.AnswerAll(1500, QStringLiteral("openingar-04-question"));
        QThread::msleep(1000);
        user.Shot(QStringLiteral("openingar-05-approved"));
        const auto stored = [&db](const char* column) {
            return db.Value(QStringLiteral("SELECT %1 FROM T0811300 WHERE CustomerID = 9").arg(QLatin1String(column))).ToString();
        };
        EXPECT_EQ(stored("DocStatus"), QStringLiteral("AC")) << user.messages.join(u'|').toStdString();
        EXPECT_EQ(stored("SpID"), QStringLiteral("7"));
        // The typed balance went through the module's rule: the local
        // balance and both totals follow it, nothing received.
        for (const char* column : {"DocBalance", "DocTotal", "DocTotalFC"})
            EXPECT_EQ(platform::Decimal::FromVariant(
                          db.Value(QStringLiteral("SELECT %1 FROM T0811300 WHERE CustomerID = 9").arg(QLatin1String(column))))
                          .ToString(),
                      QStringLiteral("1000"))
                << column;
    }, QStringLiteral("openingar-99-end"));
}

// The bank reconciliation of a seeded account: "银行存款对账" from the
// module tree, the cut-off date at the period's end and 刷新; "自动勾对"
// with the default options moves the one matching pair (same amount, date,
// pay method and number, opposite directions) into the selected lists and
// "勾对" writes it as one collation group; the unmatched journal line stays
// open. Pictures reconcile-*.png.
TEST_F(DeskJourney, TheCashierReconcilesTheBankJournalWithTheStatement)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const int now = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    const QDate from = db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(now)).ToDateTime().Date();
    const QDate to = db.Value(QStringLiteral("SELECT PostingTo FROM T0102000 WHERE PeriodID = %1").arg(now)).ToDateTime().Date();
    db.Execute(QStringLiteral("UPDATE T0102010 SET IsBank = 1 WHERE AcctID = 3"));
    if (db.Value(QStringLiteral("SELECT COUNT(*) FROM T0100044 WHERE PayMethod = 1")).ToInt() == 0)
        db.Execute(QStringLiteral("INSERT INTO T0100044 (PayMethod, PayCase, PayMthDesc) VALUES (1, 1, '转账支票')"));
    const QString payMethod = db.Value(QStringLiteral("SELECT PayMthDesc FROM T0100044 WHERE PayMethod = 1")).ToString();
    ASSERT_FALSE(payMethod.isEmpty());
    db.Execute(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, FormatStr, "
                              "ExchRate, BeginPeriod, LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop) "
                              "VALUES (1, 3, 'RMB', 'D', 'C', 2, ',0.00', 1, %1, %1, 5000, 5000, 5000, 5000, 0)")
                   .arg(now));
    // A journal receipt and the bank's credit of it; a journal payment the
    // bank has not yet recorded.
    const struct {
        const char* table;
        int id;
        const char* side;
        int amount;
        const char* text;
        const char* num;
    } lines[] = {{"T0211400", 1, "D", 1200, "收到货款", "Z101"},
                 {"T0211400", 2, "C", 300, "支付运费", "Z102"},
                 {"T0211500", 1, "C", 1200, "货款入账", "Z101"}};
    for (const auto& l : lines) {
        const bool debit = *l.side == 'D';
        db.Execute(QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, "
                                  "ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, PayMethod, PayNum, "
                                  "FormatStr, CollateTag, InitTag) VALUES (%2, 3, 'RMB', 1, '%3', %2, %4, '%5', %6, %7, %8, %6, "
                                  "%7, '%9', 1, '%10', ',0.00', 'N', 0)")
                       .arg(QLatin1String(l.table))
                       .arg(l.id)
                       .arg(from.addDays(1).toString(Qt::ISODate))
                       .arg(now)
                       .arg(QLatin1String(l.side), debit ? QString::number(l.amount) : QStringLiteral("NULL"),
                            debit ? QStringLiteral("NULL") : QString::number(l.amount), QString::number(l.amount),
                            QString::fromUtf8(l.text), QLatin1String(l.num)));
    }
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("银行存款对账")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TTreasuryCollateBForm"; }, 10000)) << user.Message().toStdString();
        OnGui([&] {
            if (auto* edit = user.Form()->findChild<platform::ui::CustomEdit*>(QStringLiteral("edDate")))
                edit->SetEditValue(platform::Variant(platform::DateTime::FromDate(to)));
        });
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
        ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("摘要")).contains(QStringLiteral("支付运费")); }, 10000))
            << user.Column(0, QStringLiteral("摘要")).join(u',').toStdString();
        EXPECT_TRUE(user.Column(1, QStringLiteral("摘要")).contains(QStringLiteral("货款入账")))
            << user.Column(1, QStringLiteral("摘要")).join(u',').toStdString();
        // The pay method by its name from the shell's list.
        EXPECT_EQ(user.Column(1, QStringLiteral("结算方式")), QStringList{payMethod});
        user.Shot(QStringLiteral("reconcile-01-open"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("自动勾对")));
        QThread::msleep(800);
        user.Shot(QStringLiteral("reconcile-02-options"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("确认")));
        ASSERT_TRUE(WaitFor([&] { return user.Column(2, QStringLiteral("摘要")).contains(QStringLiteral("收到货款")); }, 10000))
            << user.Column(2, QStringLiteral("摘要")).join(u',').toStdString() << user.Message().toStdString();
        EXPECT_EQ(user.Column(0, QStringLiteral("摘要")), QStringList{QStringLiteral("支付运费")});
        EXPECT_TRUE(user.Column(3, QStringLiteral("摘要")).contains(QStringLiteral("货款入账")));
        user.Shot(QStringLiteral("reconcile-03-matched"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("勾对")));
        const QStringList answered = user.AnswerAll(1500, QStringLiteral("reconcile-04-message"));
        ASSERT_TRUE(WaitFor([&] { return db.Value(QStringLiteral("SELECT COUNT(*) FROM T0211600")).ToInt() == 1; }, 10000))
            << answered.join(u'|').toStdString() << user.messages.join(u'|').toStdString();
        QThread::msleep(800);
        EXPECT_TRUE(user.Column(2, QStringLiteral("摘要")).isEmpty());
        user.Shot(QStringLiteral("reconcile-05-collated"));
    }, QStringLiteral("reconcile-99-end"));
    const int group = db.Value(QStringLiteral("SELECT CollateID FROM T0211600")).ToInt();
    const QString tagged = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CollateTag = 'Y' AND CollateID = %2");
    EXPECT_EQ(db.Value(tagged.arg(QStringLiteral("T0211400")).arg(group)).ToInt(), 1);
    EXPECT_EQ(db.Value(tagged.arg(QStringLiteral("T0211500")).arg(group)).ToInt(), 1);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT CollateTag FROM T0211400 WHERE JournalID = 2")).ToString(), QStringLiteral("N"));
}

// The cashier pays two held receipts into the bank: "暂存资金存款" from the
// tree, the bank account typed, both pending receipts ticked, saved and
// approved; the receipts carry the deposit's mark.
TEST_F(DeskJourney, TheCashierDepositsTwoHeldReceipts)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/deposits.so")))
        GTEST_SKIP() << "the deposits plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    ExecuteAll(db, {
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, LevelCode, IsNode, "
        "IsCash, IsBank, IsCashFlow, Journal) VALUES (30, '2241', '暂收款', '暂收款', 'RMB', 'C', 2, 1, '2.41.', 1, 0, 0, 0, 0)",
        "DELETE FROM T0100040",
        "INSERT INTO T0100040 (RowID, TempRevenue, TempRevenueCode, TempRevenueName) VALUES (1, 30, '2241', '暂收款')",
    });
    for (const auto& [entry, number, total] : {std::tuple{1, "SK001", "1200.00"}, std::tuple{2, "SK002", "350.50"}})
        db.Execute(QStringLiteral("INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocCur, DocRate, "
                                  "DeciDigit, FormatStr, DocTotal, DocTotalFC, DocAcctID, Remark, DepositTag) VALUES "
                                  "(%1, 2302, '%2', '%3', 'AC', 'RMB', 1, 2, ',0.00', %4, %4, 30, '货款', 0)")
                       .arg(entry)
                       .arg(QLatin1String(number), today, QLatin1String(total)));
    RunDesk([&](User& user, TChildShell& shell) {
        const auto editor = [&user](const char* name) { return FormChild(user, name); };
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("暂存资金存款")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinTransitionMForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("helddeposit-01-new"));
        ASSERT_TRUE(user.Click(editor("edBankAcctCode")));
        user.Type(QStringLiteral("100201"));
        user.Key(QStringLiteral("Tab"), 1500);
        user.AnswerAll(800);
        ASSERT_EQ(user.Column(0, QStringLiteral("凭证编号")).size(), 2) << user.messages.join(u'|').toStdString();
        for (int row : {0, 1})
            ASSERT_TRUE(user.ClickCell(0, row, QStringLiteral("选择")));
        QThread::msleep(800);
        user.Shot(QStringLiteral("helddeposit-02-ticked"));
        user.Key(QStringLiteral("ctrl+s"), 1500);
        const QStringList saved = user.AnswerAll(1500, QStringLiteral("helddeposit-03-save-message"));
        ASSERT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0220600 WHERE DocStatus = 'CG'")).ToInt(), 1)
            << saved.join(u'|').toStdString() << user.messages.join(u'|').toStdString();
        ASSERT_TRUE(user.ClickButton(QStringLiteral("审核")));
        user.AnswerAll(1500, QStringLiteral("helddeposit-04-question"));
        QThread::msleep(1000);
        user.Shot(QStringLiteral("helddeposit-05-approved"));
        const int entry = db.Value(QStringLiteral("SELECT DocEntry FROM T0220600 WHERE DocStatus = 'AC'")).ToInt();
        ASSERT_GT(entry, 0) << user.messages.join(u'|').toStdString();
        EXPECT_EQ(platform::Decimal::FromVariant(db.Value(QStringLiteral("SELECT DocTotal FROM T0220600 WHERE DocEntry = %1").arg(entry)))
                      .ToString(),
                  QStringLiteral("1550.5"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0230200 WHERE DepositTag = 1 AND DepositEntry = %1").arg(entry)).ToInt(),
                  2);
        EXPECT_GT(db.Value(QStringLiteral("SELECT JrnlID FROM T0220600 WHERE DocEntry = %1").arg(entry)).ToInt(), 0)
            << user.messages.join(u'|').toStdString();
    }, QStringLiteral("helddeposit-99-end"));
}


// The buyer returns goods of an approved receipt from the module tree:
// "退货" in "采购管理" on a new return, the plant and the supplier typed,
// "选择待退货" with the receipt chosen ("全选", "选择") and its open line
// taken ("选择"), the supplier's address taken as ship-to and pay-to,
// "保存" and "审核": the return is stored approved with its provisional
// value (OpenDlvBalance = NetTotal), the receipt line has
// nothing left to return and the receipt is fully processed. Pictures
// purreturn-*.png.
TEST_F(DeskJourney, TheBuyerReturnsAReceivedLine)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedPurchaseMasters(db);
    db.Execute(QStringLiteral("UPDATE T0100000 SET StopAutoPost = 1"));
    // The goods go back to the supplier's own address.
    db.Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, SupplierID, AddrDesc, Relation, DefShipTo, DefPayTo) VALUES "
                              "(2, 5, '天津市南京路2号', '供应商仓库', 1, 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, "
                              "SuppCode, DocSuppName, FTCode, UpdOpening, DocCur, DocRate, POCode, BuyerID) VALUES "
                              "(40, 3302, 'PR40', '2026-03-01', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 'RMB', 1, "
                              "'P1', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, "
                              "OpenQty, Price, FixPrice, ItTotal, ItTotalFC, ItStatus, FTCode, WHCode, ItCur, ExchRate) VALUES "
                              "(40, 1, 1, 1, 'M001', '钢板', 'PC', '个', 5, 5, 8, 8, 40, 40, 'N', '01', 'W1', 'RMB', 1)"));
    RunDesk([&](User& user, TChildShell& shell) {
        NewPurchaseDocument(user, shell, QStringLiteral("退货"), u"TPurReturnCForm", QStringLiteral("purreturn-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;

        TakeEverySource(user, QStringLiteral("选择待退货"), QStringLiteral("purreturn-02-receipts"),
                        QStringLiteral("purreturn-03-lines"));
        if (::testing::Test::HasFatalFailure())
            return;
        QThread::msleep(1500);
        ASSERT_EQ(user.RowOf(0, QStringLiteral("存货编码"), QStringLiteral("M001")), 0);

        // What neither the supplier nor the receipt brings.
        FillPurchaseHeader(user, true);
        user.Shot(QStringLiteral("purreturn-04-taken"));

        QStringList approved;
        SaveAndApprove(user, db, "T0330400", QStringLiteral("purreturn"), 5, false, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0330400")).ToString(), QStringLiteral("AC"))
            << approved.join(u'\n').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0330420 WHERE BaseType = 3302 AND BaseEntry = 40 AND Qty = 5"))
                      .ToInt(),
                  1);
        EXPECT_EQ(platform::Decimal::FromVariant(db.Value(QStringLiteral("SELECT OpenDlvBalance FROM T0330400"))).ToString(),
                  platform::Decimal::FromVariant(db.Value(QStringLiteral("SELECT NetTotal FROM T0330400"))).ToString());
        EXPECT_EQ(db.Value(QStringLiteral("SELECT OpenQty FROM T0330220")).ToDouble(), 0.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT UpdOpening FROM T0330200")).ToString(), QStringLiteral("C"));
    }, QStringLiteral("purreturn-99-end"));
}

// The storekeeper's stock receipt of a batch item from the module tree:
// "采购入仓" in "库存管理" on a new receipt, the plant set and the supplier
// code typed, "选择待入仓" with the supplier's purchase receipt chosen
// ("全选", "确定") and its line taken ("全选", "确定"), "保存" and "审核": the
// receipt is stored approved, the purchase receipt's line has nothing left
// to put into stock and the item's warehouse stock is raised. Then
// "批次管理": the batch record of the item's other receipt (receipts from
// suppliers write none) double-clicked, a batch added ("+") with its number
// and expiry date typed, "保存": the batch is stored and the record has
// nothing open. Pictures stockin-*.png.
TEST_F(DeskJourney, TheStorekeeperReceivesABatchItemAndCompletesItsBatch)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/stockreceive.so"))
        || !QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/lotledger.so")))
        GTEST_SKIP() << "the stock receipt or batch ledger plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedPurchaseMasters(db);
    ExecuteAll(db, {
        "UPDATE T0100000 SET StopAutoPost = 1",
        "UPDATE T0101010 SET IsBatch = 1, StockMag = 1 WHERE PartID = 1",
        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue) VALUES "
        "(1, '01', 'W1', 'PC', 0, 0, 0)",
        "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) VALUES "
        "(1, '01', 'PC', 0, 0, 0, 0)",
        "INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, "
        "DocSuppName, FTCode, WHOpening, UpdOpening, DocCur) VALUES "
        "(1, 3302, 'SH2603001', '2026-03-01', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 'N', 'RMB')",
        "INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, Qty, "
        "OpenQty, OpenWH, Price, ItTotal, ItCur, ExchRate) VALUES "
        "(1, 1, 1, 1, 'M001', '钢板', '01', 'W1', 'PC', '个', 5, 5, 5, 8, 40, 'RMB', 1)",
        "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, WHCode, "
        "UMCode, Qty, OpenQty, Bearing, State) VALUES (1, 3511, 9, 'II2603001', '2026-03-02', '生产部', 1, 1, '01', 'W1', "
        "'PC', 5, 5, 'A', 'AC')",
    });
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("采购入仓")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvSuppIntoMForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("stockin-01-new"));
        ASSERT_TRUE(user.Click([&]() -> QWidget* {
            QWidget* form = user.Form();
            return form ? form->findChild<platform::ui::CustomEdit*>(QStringLiteral("edSuppCode")) : nullptr;
        }));
        user.Type(QStringLiteral("S01"));
        user.Key(QStringLiteral("Tab"), 1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("选择待入仓")));
        ASSERT_TRUE(WaitFor(ModalShown("SelRefdocForm"), 10000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("stockin-02-receipts"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("全选")));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("确定")));
        ASSERT_TRUE(WaitFor(ModalShown("SelRefitForm"), 10000)) << user.Message().toStdString();
        QThread::msleep(500);
        user.Shot(QStringLiteral("stockin-03-lines"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("全选")));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("确定")));
        QThread::msleep(1500);
        ASSERT_EQ(user.RowOf(0, QStringLiteral("存货编码"), QStringLiteral("M001")), 0) << user.Message().toStdString();
        user.Shot(QStringLiteral("stockin-04-taken"));
        QStringList approved;
        SaveAndApprove(user, db, "T0351200", QStringLiteral("stockin"), 5, false, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0351200")).ToString(), QStringLiteral("AC"))
            << approved.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT OpenWH FROM T0330220")).ToDouble(), 0.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1")).ToDouble(), 5.0);

        // Back to the module tree; the batch of the item's other receipt,
        // completed in "批次管理".
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.OpenNode(QStringLiteral("批次管理")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TBatchDocBForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("stockin-08-records"));
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("凭证编号"), 2));
        ASSERT_TRUE(WaitFor(ModalShown("BatchInputForm"), 10000)) << user.Message().toStdString();
        QThread::msleep(500);
        ASSERT_TRUE(user.ClickButton(QStringLiteral("+")));
        QThread::msleep(500);
        ASSERT_TRUE(user.ClickCell(1, 0, QStringLiteral("批号"), 2));
        user.Type(QStringLiteral("B2603"));
        user.Key(QStringLiteral("Return"), 800);
        ASSERT_TRUE(user.ClickCell(1, 0, QStringLiteral("有效期至"), 2));
        user.Key(QStringLiteral("ctrl+a"), 300);
        user.Type(QStringLiteral("2026-09-01"));
        user.Key(QStringLiteral("Return"), 800);
        user.Shot(QStringLiteral("stockin-09-batch"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("保存")));
        const QStringList batchSaved = user.AnswerAll(1500, QStringLiteral("stockin-10-batch-message"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0101071 WHERE BatchDocID = 1 AND BatchNo = 'B2603' "
                                          "AND Qty = 5"))
                      .ToInt(),
                  1)
            << batchSaved.join(u'|').toStdString() << user.messages.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT OpenQty FROM T0101070 WHERE BatchDocID = 1")).ToDouble(), 0.0);
        user.Shot(QStringLiteral("stockin-11-saved"));
    }, QStringLiteral("stockin-99-end"));
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const tallytest::PrivateFolders folders;

    // The X server, unless the tests are only listed: Xvfb picks a free
    // display itself (-displayfd), so journeys may run side by side.
    const bool listing = GTEST_FLAG_GET(list_tests);
    auto xvfb = std::make_unique<tallytest::XvfbDisplay>(QStringLiteral("1280x800x24"),
                                                         std::initializer_list<const char*>{"Xvfb", "xdotool", "import"}, listing);
    g_display = xvfb->Display();
    if (g_display.isEmpty() && !listing)
        g_missing = xvfb->SkipReason();
    if (g_display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", g_display.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    g_previousHandler = qInstallMessageHandler(RecordNoise);
    {
        TDeskApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    xvfb.reset();
    return result;
}

namespace {

// The plug-in library that is not built among libs; empty when all are.
QString MissingLibrary(std::initializer_list<const char*> libs)
{
    for (const char* lib : libs)
        if (!QFile::exists(QCoreApplication::applicationDirPath() + QLatin1String(lib)))
            return QLatin1String(lib);
    return QString();
}

// The sales lists' journeys: a customer with an approved order of three
// lines (one a draft) and a later approved delivery of one invoiced line.
void SeedSalesDocuments(tallytest::TestServer& server)
{
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    ExecuteAll(db, {
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, LastSalDate) "
        "VALUES (1, 'C001', '华东商贸有限公司', 'AC', '2026-02-01')",
        "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, CustomerID, CustCode, DocCustName, DocStatus, "
        "StatusDesc, DocCur, DocRate, DocTotal, DocTotalFC, DeciDigit) VALUES "
        "(1, 8101, 'SO001', '2026-02-15', 1, 'C001', '华东商贸有限公司', 'AC', '正文', 'RMB', 1, 3000, 3000, 2)",
        "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartCode, ItDesc, UMName, Qty, OpenQty, Price, ItTotal, "
        "ItTotalFC, ItStatus) VALUES (1, 1, 1, 'A01', '螺栓', '个', 100, 40, 10, 1000, 1000, 'Y'), "
        "(1, 2, 2, 'B01', '垫片', '个', 200, 200, 10, 2000, 2000, 'N'), "
        "(1, 3, 3, 'C01', '草稿行', '个', 1, 1, 1, 1, 1, '0')",
        "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, CustomerID, CustCode, DocCustName, DocStatus, "
        "StatusDesc, DocCur, DocRate, DocTotal, DocTotalFC, DeciDigit) VALUES "
        "(1, 8102, 'DL001', '2026-02-20', 1, 'C001', '华东商贸有限公司', 'AC', '正文', 'RMB', 1, 600, 600, 2)",
        "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartCode, ItDesc, UMName, Qty, OpenQty, Price, ItTotal, "
        "ItTotalFC, ItStatus) VALUES (1, 1, 1, 'A01', '螺栓', '个', 60, 0, 10, 600, 600, 'Y')",
    });
    server.SetLoginTimeout(1500);
}

// Logs in and opens a sales list from the module tree; back when its
// grid shows rows rows under the column header.
void OpenSalesList(User& user, TChildShell& shell, const QString& node, const char16_t* form, const QString& header,
                   int rows)
{
    LogIn(user, shell);
    if (::testing::Test::HasFatalFailure())
        return;
    QThread::msleep(500);
    ASSERT_TRUE(user.OpenNode(node));
    ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == form; }, 10000)) << user.Message().toStdString();
    ASSERT_TRUE(WaitFor([&] { return user.Column(0, header).size() == rows; }, 10000))
        << user.Column(0, header).join(u',').toStdString();
}

} // namespace

// The sales clerk's document list: "销售凭证清单" from the module tree lists
// the approved delivery and order, newest first; a double-click
// on the order opens it in the order form. Pictures salesenter-*.png.
TEST_F(DeskJourney, TheSalesDocumentListOpensAnOrder)
{
    if (const QString missing = MissingLibrary({"/Lib/salesplus.so", "/Lib/salesbookings.so"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    SeedSalesDocuments(server);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            OpenSalesList(user, shell, QStringLiteral("销售凭证清单"), u"TSalEnterBForm", QStringLiteral("凭证编号"), 2);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(user.Column(0, QStringLiteral("凭证编号")), QStringList({QStringLiteral("DL001"), QStringLiteral("SO001")}));
            EXPECT_EQ(user.Column(0, QStringLiteral("凭证类别")),
                      QStringList({QStringLiteral("销售发货"), QStringLiteral("销售订单")}));
            QThread::msleep(800);
            user.Shot(QStringLiteral("salesenter-01-list"));
            ASSERT_TRUE(user.ClickCell(0, 1, QStringLiteral("凭证编号"), 2));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TSalOrderCForm"; }, 15000))
                << user.Message().toStdString();
            QThread::msleep(1500);
            user.Shot(QStringLiteral("salesenter-02-order"));
        },
        QStringLiteral("salesenter-99-end"));
}

// The line lists: "销售凭证行清单" from the module tree shows the order's
// lines without its draft line; the delivery page loads on its first
// visit, its line state reads "已开票"; a double-click opens the delivery.
// Pictures saleslines-*.png.
TEST_F(DeskJourney, TheSalesLineListsPageThroughTheKinds)
{
    if (const QString missing = MissingLibrary({"/Lib/salesplus.so", "/Lib/salesshipping.so"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    SeedSalesDocuments(server);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            OpenSalesList(user, shell, QStringLiteral("销售凭证行清单"), u"TSalListBForm", QStringLiteral("存货编码"), 2);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(user.Column(0, QStringLiteral("存货编码")), QStringList({QStringLiteral("A01"), QStringLiteral("B01")}));
            EXPECT_EQ(user.Column(0, QStringLiteral("状态")), QStringList({QStringLiteral("执行"), QStringLiteral("待发货")}));
            QThread::msleep(800);
            user.Shot(QStringLiteral("saleslines-01-orders"));
            const auto pages = [&]() -> QWidget* {
                QWidget* form = user.Form();
                return form ? form->findChild<QWidget*>(QStringLiteral("pgDoc")) : nullptr;
            };
            ASSERT_TRUE(ClickTab(user, pages, QStringLiteral("发货明细")));
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("发货数量")).size() == 1; }, 10000));
            EXPECT_EQ(user.Column(0, QStringLiteral("状态")), QStringList({QStringLiteral("已开票")}));
            QThread::msleep(800);
            user.Shot(QStringLiteral("saleslines-02-deliveries"));
            ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("存货编码"), 2));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TSalDeliveryCForm"; }, 15000))
                << user.ActiveForm().toStdString() << ' ' << user.Message().toStdString();
            QThread::msleep(1500);
            user.Shot(QStringLiteral("saleslines-03-delivery"));
        },
        QStringLiteral("saleslines-99-end"));
}

// An item sheet from the module tree: "存货档案", "导入存货", the workbook
// chosen in the file dialog ("...", its path typed), "数据检查" passes,
// "导入存货" stores the three items with their companions and, for the sold
// ones, their base price-list rows; the list shows them. Pictures
// itemimport-*.png.
TEST_F(DeskJourney, AnItemSheetCheckedAndImportedFromTheItemList)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    server.StartServer();
    UseServer(server);
    server.SetLoginTimeout(1500);
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    // The rows the sheet names (modules/itemcatalog/tests/ItemImportFixture.h).
    for (const char* sql :
         {"INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')",
          "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (5, 'F1', 'W1', '成品库'), (6, 'F2', 'W2', '原料库')",
          "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BX', '箱', 'Q'), ('KG', '千克', 'W')",
          "INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1)",
          "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (1, 'J0', '进项17', 17, 'J'), "
          "(2, 'X0', '销项13', 13, 'X'), (3, 'J1', '进项0', 0, 'J')",
          "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, Levels, IsLeaf) VALUES "
          "(1, 10, '1', '原料', '原料', '01.', 1, 1), (2, 10, 'A1', '配件', '配件', '02.', 1, 1)"})
        db.Execute(QString::fromUtf8(sql));
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogIn(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QStringLiteral("存货档案")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TMaterielListForm"; }, 10000))
                << user.Message().toStdString();
            ASSERT_TRUE(user.ClickFormButton(QStringLiteral("导入存货")));
            ASSERT_TRUE(WaitFor(ModalShown("DefMaterielImportForm"), 15000)) << user.Message().toStdString();
            QThread::msleep(500);
            QPointer<QWidget> dialog;
            OnGui([&] { dialog = QApplication::activeModalWidget(); });
            ASSERT_TRUE(user.ClickButton(QStringLiteral("...")));
            ASSERT_TRUE(TypeIntoFileDialog(user, dialog, QStringLiteral(TALLY_WORKBOOK_FIXTURES "/items.xlsx")));
            // The read's message, with the count of cells not taken.
            const QStringList read = user.AnswerAll(3000);
            EXPECT_TRUE(read.join(u'\n').contains(QStringLiteral("完成存货档案文件数据的读取"))) << read.join(u'\n').toStdString();
            ASSERT_TRUE(WaitFor(ModalShown("DefMaterielImportForm"), 10000));
            const auto codes = [&] {
                QStringList out;
                OnGui([&] {
                    auto* view = dialog ? dialog->findChild<platform::ui::GridView*>() : nullptr;
                    platform::ClientDataSet* rows = view ? view->DataSet() : nullptr;
                    if (!rows || !rows->Active())
                        return;
                    for (rows->First(); !rows->Eof(); rows->Next())
                        out << rows->FieldByName(QStringLiteral("PartCode")).AsString();
                    rows->First();
                });
                return out;
            };
            ASSERT_TRUE(WaitFor([&] { return codes().size() == 3; }, 10000)) << codes().join(u',').toStdString();
            EXPECT_EQ(codes(), QStringList({QStringLiteral("N001"), QStringLiteral("N002"), QStringLiteral("N003")}));
            user.Shot(QStringLiteral("itemimport-01-sheet"));
            ASSERT_TRUE(user.ClickButton(QStringLiteral("数据检查")));
            const QStringList checked = user.AnswerAll(1500, QStringLiteral("itemimport-02-check"));
            EXPECT_TRUE(checked.join(u'\n').contains(QStringLiteral("存货数据检查成功。"))) << checked.join(u'\n').toStdString();
            EXPECT_TRUE(ModalShown("DefMaterielImportForm")());
            ASSERT_TRUE(user.ClickButton(QStringLiteral("导入存货")));
            const QStringList done = user.AnswerAll(3000, QStringLiteral("itemimport-03-done"));
            EXPECT_TRUE(done.join(u'\n').contains(QStringLiteral("存货导入成功。"))) << done.join(u'\n').toStdString();
            EXPECT_TRUE(WaitFor([&] { return !ModalShown("DefMaterielImportForm")(); }, 10000));
            EXPECT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("存货编码")).contains(QStringLiteral("N003")); },
                                10000))
                << user.Column(0, QStringLiteral("存货编码")).join(u',').toStdString();
            user.Shot(QStringLiteral("itemimport-04-list"));
        },
        QStringLiteral("itemimport-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartCode LIKE 'N%'")).ToInt(), 3);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0108131 B JOIN T0101010 I ON I.PartID = B.PartID WHERE "
                                      "B.PLCode = 1 AND I.PartCode LIKE 'N%'"))
                  .ToInt(),
              db.Value(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartCode LIKE 'N%' AND IsSale = 1")).ToInt());
}

// The opening payables imported in the real client: "以往未清应付" from the
// module tree in "采购管理", "批量导入", the fixture workbook read into the
// dialog (the file name as the file dialog hands it over), "导入期初": three
// drafts with consecutive numbers and their balances are stored. Pictures
// openingap-*.png.
TEST_F(DeskJourney, OpeningPayablesImportedFromAWorkbook)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/buyopening.so")))
        GTEST_SKIP() << "the purchase opening balances plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    ExecuteAll(db, {
        "UPDATE T0102010 SET ACItemFormat = '[S:Y]', FullName = '负债-应付账款' WHERE AcctCode = '2202'",
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppSName, SuppName, SuppStatus, DocCur) "
        "VALUES (5, 'S01', '华北钢材', '华北钢材', 'AC', 'RMB')",
    });
    if (db.Value(QStringLiteral("SELECT COUNT(*) FROM T0100035 WHERE CurrCode = 'USD'")).ToInt() == 0)
        db.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, "
                                  "Amt, LastPrcnt, AdjustTag, Active) VALUES ('USD', '2', 2, 6.5, ',0.00', '美元', '$', '分', "
                                  "6.5, 0, 1)"));
    else
        db.Execute(QStringLiteral("UPDATE T0100035 SET FixPrcnt = 6.5, CurrName = '美元' WHERE CurrCode = 'USD'"));
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("以往未清应付")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInitPayableCForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("openingap-01-new"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("批量导入")));
        QWidget* dialog = nullptr;
        ASSERT_TRUE(WaitFor(ModalVisible("InitPayableImportForm"), 10000));
        OnGui([&] { dialog = QApplication::activeModalWidget(); });
        int read = -1;
        OnGui([&] {
            QMetaObject::invokeMethod(dialog, "LoadWorkbook", Qt::DirectConnection, Q_RETURN_ARG(int, read),
                                      Q_ARG(QString, QStringLiteral(TALLY_WORKBOOK_FIXTURES "/opening-payables.xlsx")));
        });
        ASSERT_EQ(read, 3);
        QThread::msleep(800);
        user.Shot(QStringLiteral("openingap-02-rows"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("导入期初")));
        const QStringList done = user.AnswerAll(1500, QStringLiteral("openingap-03-imported"));
        EXPECT_TRUE(done.join(u'|').contains(QStringLiteral("成功导入以往未清应付。"))) << done.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0331300 WHERE SupplierID = 5 AND DocStatus = 'CG'")).ToInt(), 3)
            << user.messages.join(u'|').toStdString();
        EXPECT_EQ(platform::Decimal::FromVariant(
                      db.Value(QStringLiteral("SELECT SUM(DocBalance) FROM T0331300 WHERE SupplierID = 5")))
                      .ToString(),
                  QStringLiteral("1971.75"));
        QThread::msleep(1000);
        user.Shot(QStringLiteral("openingap-04-shown"));
    }, QStringLiteral("openingap-99-end"));
}

// The current stock from the module tree: "存货现存量查询" shows an item kept
// at two sites with its total first; a click on its row at site F1 and on
// "仓库存量" opens the stock enquiry of that item at that site.
TEST_F(DeskJourney, TheStockKeeperOpensTheStockEnquiryOfARow)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')"));
    db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES "
                              "(901, 'F1', 'W1', '原料库'), (902, 'F2', 'W3', '分厂库')"));
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (901, 'A01', '螺栓', 'PCS')"));
    db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) "
                              "VALUES (901, 'F1', 'PCS', 24, 24, 10, 240), (901, 'F2', 'PCS', 6, 6, 10, 60)"));
    db.Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, "
                              "InvAvgValue) VALUES (901, 'F1', 'W1', 'PCS', 24, 10, 240), (901, 'F2', 'W3', 'PCS', 6, 10, 60)"));
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("存货现存量查询")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvStorageBForm"; }, 15000)) << user.Message().toStdString();
        ASSERT_TRUE(WaitFor([&] { return user.RowOf(0, QStringLiteral("地点"), QStringLiteral("F1")) >= 0; }, 10000))
            << user.Column(0, QStringLiteral("地点")).join(u',').toStdString();
        // The total (no site) first, then F1's site row and its warehouse.
        const QStringList sites = user.Column(0, QStringLiteral("地点"));
        EXPECT_EQ(sites.first(), QString());
        EXPECT_TRUE(user.Column(0, QStringLiteral("现存量")).first().startsWith(QStringLiteral("30")));
        user.Shot(QStringLiteral("stockenquiry-01-list"));
        ASSERT_TRUE(user.ClickCell(0, user.RowOf(0, QStringLiteral("地点"), QStringLiteral("F1")), QStringLiteral("地点")));
        QThread::msleep(600);   // the delayed button update
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("仓库存量")));
        ASSERT_TRUE(WaitFor(ModalVisible("WHPartsInfoForm"), 10000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("stockenquiry-02-enquiry"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        ASSERT_TRUE(WaitFor([] {
            bool none = false;
            OnGui([&] { none = QApplication::activeModalWidget() == nullptr; });
            return none;
        }, 10000));
    }, QStringLiteral("stockenquiry-99-end"));
}

namespace {

// Picks every row of the open line picker of that object name ("全选",
// "选择"), pictured as shot before the choice.
void ChooseEveryLine(User& user, const char* picker, const QString& shot)
{
    ASSERT_TRUE(WaitFor(ModalShown(picker), 10000)) << user.Message().toStdString();
    QThread::msleep(800);
    user.Shot(shot);
    ASSERT_TRUE(user.ClickButton(QStringLiteral("全选")));
    ASSERT_TRUE(user.ClickButton(QStringLiteral("选择")));
    ASSERT_TRUE(WaitFor([&] { return !ModalVisible(picker)(); }, 10000)) << user.Message().toStdString();
    QThread::msleep(1000);
}

} // namespace

// The planner and the storekeeper of make-to-order production: "主生产计划"
// in "生产计划" on a new schedule, "待下订单..." with the approved sales
// order's open line chosen ("全选", "选择"), "保存" and "审核": the schedule
// is stored approved with its line started ("N") and the order line's
// scheduled quantity raised. Then, back on the tree, "产品入库单" in
// "库存管理": "计划入库" with the schedule's line chosen, "保存" and "审核":
// the product is booked into stock, the plan line is complete ("C") and
// the order line's receipts straight from the order stay as they were.
// Pictures mps-*.png.
TEST_F(DeskJourney, AScheduleLineFromASalesOrderAndItsFinishedGoodsReceipt)
{
    if (const QString missing = MissingLibrary({"/Lib/scheduleboard.so", "/Lib/productionintake.so"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    // Product P9 (made, stock kept, planned cost 90) of plant 01 at W1; the
    // approved order SO50 of customer C01 with 20 open to make.
    ExecuteAll(db, {
        "UPDATE T0100000 SET StopAutoPost = 1",
        "INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂')",
        "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '成品库')",
        "INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (5, 'D05', '生产部', '01')",
        "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
        "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
        "(10, 9, 'PC', 'Q', 1, 1, 'PC', 'Q', 1)",
        "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, QtyDecimal, PriceDecimal, PlanCost, "
        "StockMag, IsMake, IsSale, PartFTCode, PartWHCode, LastDate) VALUES "
        "(9, 'P9', '机柜', 'AC', 'PC', 2, 2, 90, 1, 1, 1, '01', 'W1', '2026-01-01')",
        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue) VALUES "
        "(9, '01', 'W1', 'PC', 0, 0, 0)",
        "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) VALUES "
        "(9, '01', 'PC', 0, 0, 0, 0)",
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, DocCur) VALUES (9, 'C01', '华东贸易', 'AC', 'RMB')",
        "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
        "DocCustName, DocCur, UpdOpening, DlvStatus) VALUES "
        "(50, 8101, 'SO50', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'RMB', 'N', 'N')",
        "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, "
        "DeliveryQty, ReturnQty, MakeQty, MakePackQty, MakeEnter, MakePackEnter, QtyDecimal, FTCode, WHCode, Price, "
        "ItTotal, ItReqDate) VALUES (50, 1, 1, 'N', 9, 'P9', '机柜', 'PC', '个', 20, 20, 0, 0, 0, 0, 0, 0, 2, '01', 'W1', "
        "150, 3000, '2026-04-01')",
    });
    RunDesk([&](User& user, TChildShell& shell) {
        OpenNewDocument(user, shell, QStringLiteral("主生产计划"), u"TApsMpsCForm", QStringLiteral("mps-01-new"));
        if (::testing::Test::HasFatalFailure())
            return;
        // "待下订单...": the order's open line.
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("待下订单...")));
        ChooseEveryLine(user, "SelMpsOrderItForm", QStringLiteral("mps-02-order-lines"));
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(LineItems(user), QStringList{QStringLiteral("P9")}) << user.messages.join(u'|').toStdString();
        user.Shot(QStringLiteral("mps-03-imported"));
        QStringList approved;
        SaveAndApprove(user, db, "T0710100", QStringLiteral("mps"), 4, true, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0710100")).ToString(), QStringLiteral("AC"))
            << approved.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocType FROM T0710100")).ToString(), QStringLiteral("02"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0710120 WHERE ItStatus = 'N' AND Qty = 20 AND BaseType = 8101 "
                                          "AND BaseEntry = 50"))
                      .ToInt(),
                  1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT MakeQty FROM T0810120")).ToDouble(), 20.0);

        // The finished goods of the plan line.
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.OpenNode(QStringLiteral("产品入库单")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TProductIntoMForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("mps-07-receipt-new"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("计划入库")));
        ChooseEveryLine(user, "SelPlanItForm", QStringLiteral("mps-08-plan-lines"));
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(LineItems(user), QStringList{QStringLiteral("P9")}) << user.messages.join(u'|').toStdString();
        user.Shot(QStringLiteral("mps-09-taken"));
        SaveAndApprove(user, db, "T0351700", QStringLiteral("mps"), 10, true, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0351700")).ToString(), QStringLiteral("AC"))
            << approved.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0351720 WHERE BaseType = 7101 AND Qty = 20")).ToInt(), 1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT InvCurr FROM T0101013 WHERE InvPartID = 9")).ToDouble(), 20.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT CompQty FROM T0710120")).ToDouble(), 20.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT ItStatus FROM T0710120")).ToString(), QStringLiteral("C"));
        EXPECT_EQ(db.Value(QStringLiteral("SELECT MakeEnter FROM T0810120")).ToDouble(), 0.0);
    }, QStringLiteral("mps-99-end"));
}

// The storekeeper's count of the items due in a warehouse, in the real
// client: "库存盘点单" from the module tree, "选择待盘点" lists the item whose
// planned count date has come, its book quantity 20 comes with it, the
// counted 18 typed into "实存数量" gives the loss of 2; saved and approved,
// the stock is 18 and the item's count dates have moved on. Pictures
// stockcount-*.png.
TEST_F(DeskJourney, ACountOfDueItemsEnteredAndApproved)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/stockcount.so")))
        GTEST_SKIP() << "the stock count plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedPurchaseMasters(db);
    ExecuteAll(db, {
        "UPDATE T0100000 SET StopAutoPost = 1",
        "UPDATE T0101010 SET StockMag = 1, PlanCost = 8 WHERE PartID = 1",
        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue, InvCntDate, "
        "InvNextCntDate, InvPeriod, InvPeriodUM, InvPeriodDay) VALUES "
        "(1, '01', 'W1', 'PC', 20, 8, 160, '2025-12-31', '2026-01-31', 1, 'M', 31)",
        "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) VALUES "
        "(1, '01', 'PC', 20, 20, 8, 160)",
    });
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("库存盘点单")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvStockCheckCForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("stockcount-01-new"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("选择待盘点")));
        ASSERT_TRUE(WaitFor(ModalShown("SelRefitForm"), 10000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("stockcount-02-due"));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("全选")));
        ASSERT_TRUE(user.ClickButton(QStringLiteral("选择")));
        QThread::msleep(1500);
        ASSERT_EQ(user.RowOf(0, QStringLiteral("存货编码"), QStringLiteral("M001")), 0) << user.Message().toStdString();
        ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("实存数量"), 2));
        user.Type(QStringLiteral("18"));
        user.Key(QStringLiteral("Return"), 1000);
        user.Shot(QStringLiteral("stockcount-03-counted"));
        QStringList approved;
        SaveAndApprove(user, db, "T0350400", QStringLiteral("stockcount"), 4, false, approved);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(db.Value(QStringLiteral("SELECT DocStatus FROM T0350400")).ToString(), QStringLiteral("AC"))
            << approved.join(u'|').toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT Qty FROM T0350420")).ToDouble(), -2.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1")).ToDouble(), 18.0);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0101013 WHERE InvPartID = 1 AND InvCntDate > '2026-01-01' "
                                          "AND InvNextCntDate > InvCntDate"))
                      .ToInt(),
                  1);
    }, QStringLiteral("stockcount-99-end"));
}

// The cashier closes the current period: "出纳结账" from the module tree,
// "选择全部", "执行扎账" confirmed; the seeded cash account moves on to the
// next period with its closing written. Pictures cashierclose-*.png.
TEST_F(DeskJourney, TheCashierClosesThePeriod)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    SeedJournal(db, {"T0211200", 1, "IsCash = 1, IsNode = 1, CurrCode = 'RMB'", "", "", 800,
                     {{1, "D", 500, "提取备用金"}, {1, "C", 120, "支付快递费"}, {2, "C", 60, "购买办公用品"}}});
    const int now = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    db.Execute(QStringLiteral("UPDATE T0100000 SET CashierStartPeriodID = %1, CashierNowPeriodID = %1").arg(now));
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("出纳结账")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TTillAccountPostForm"; }, 10000)) << user.Message().toStdString();
        QThread::msleep(800);
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("选择全部")));
        user.Shot(QStringLiteral("cashierclose-01-ticked"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("执行扎账")));
        const QStringList answered = user.AnswerAll(3000, QStringLiteral("cashierclose-02-question"));
        EXPECT_TRUE(answered.join(u'\n').contains(QStringLiteral("确定对选择的出纳账户执行期末扎账？")))
            << answered.join(u'\n').toStdString();
        ASSERT_TRUE(WaitFor([&] {
            return server.Set(QStringLiteral("demo"))
                       .Value(QStringLiteral("SELECT LastPeriod FROM T0211001 WHERE CAccountID = 1"))
                       .ToInt() > now;
        }, 10000));
        EXPECT_EQ(server.Set(QStringLiteral("demo"))
                      .Value(QStringLiteral("SELECT Balance FROM T0211002 WHERE AcctID = 1 AND PeriodID = %1").arg(now))
                      .ToDouble(),
                  1120);
        QThread::msleep(800);
        user.Shot(QStringLiteral("cashierclose-03-closed"));
    }, QStringLiteral("cashierclose-99-end"));
}

// A partner's statement in the real client: the module node opened from
// the tree, the partner's code typed into the look-up box and Enter: the
// opening row (an invoice ten days before this month) and this month's
// payment (its number paymentNum), the running balance ending at
// 1800 - 700 = 1100. The seed's statements name the dates {before} and
// {inMonth}. Pictures <shots>-*.png.
struct StatementJourneyCase {
    const char* library;
    const char* node;
    const char* formClass;
    const char* partnerCode;
    const char* paymentNum;
    const char* shots;
    std::vector<const char*> seed;
};

void StatementJourney(const StatementJourneyCase& c)
{
    if (const QString missing = MissingLibrary({c.library}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (::testing::Test::HasFatalFailure())
        return;
    // The month the date frame opens on ("M"): today's.
    const QDate first = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QString before = first.addDays(-10).toString(Qt::ISODate);
    const QString inMonth = first.addDays(1).toString(Qt::ISODate);
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    for (const char* sql : c.seed)
        db.Execute(QString::fromUtf8(sql)
                       .replace(QStringLiteral("{before}"), before)
                       .replace(QStringLiteral("{inMonth}"), inMonth));
    server.SetLoginTimeout(1500);
    const QString shots = QLatin1String(c.shots);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogIn(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            QThread::msleep(500);
            ASSERT_TRUE(user.OpenNode(QString::fromUtf8(c.node)));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == QLatin1String(c.formClass); }, 10000))
                << user.Message().toStdString();
            QThread::msleep(800);
            ASSERT_TRUE(user.Click([&]() -> QWidget* {
                QWidget* form = user.Form();
                return form ? form->findChild<QWidget*>(QStringLiteral("edItemCode")) : nullptr;
            }));
            user.Key(QStringLiteral("ctrl+a"));
            user.Type(QLatin1String(c.partnerCode));
            user.Key(QStringLiteral("Return"), 1000);
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("单据编号")).size() == 2; }, 15000))
                << user.Message().toStdString() << ' ' << user.Column(0, QStringLiteral("单据编号")).join(u',').toStdString();
            EXPECT_EQ(user.Column(0, QStringLiteral("单据编号")), QStringList({QString(), QLatin1String(c.paymentNum)}));
            EXPECT_EQ(user.Column(0, QStringLiteral("摘要")).first(), QStringLiteral("期初余额"));
            const QStringList balances = user.Column(0, QStringLiteral("结余本币"));
            ASSERT_EQ(balances.size(), 2);
            EXPECT_TRUE(QString(balances.last()).remove(u',').startsWith(QStringLiteral("1100"))) << balances.last().toStdString();
            QThread::msleep(800);
            user.Shot(shots + QStringLiteral("-01-statement"));
        },
        shots + QStringLiteral("-99-end"));
}

// The customer statement: "客户对账单", customer C001, receipt SK001.
TEST_F(DeskJourney, TheCustomerStatementFromTheTree)
{
    StatementJourney({"/Lib/salesplus.so", "客户对账单", "TSalGatheringCheckBForm", "C001", "SK001", "custstatement",
                      {"INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, DocCur, LastSalDate) "
                       "VALUES (1, 'C001', '华东商贸有限公司', 'AC', 'RMB', '2026-02-01')",
                       "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, CustomerID, DocStatus, DocCur, "
                       "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) VALUES "
                       "(1, 8103, 'SI001', '{before}', 1, 'AC', 'RMB', 1, 1800, 1800, 1800, 1800)",
                       "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, CustomerID, DocStatus, DocCur, "
                       "DocRate, DocTotal, DocTotalFC) VALUES (1, 2302, 'SK001', '{inMonth}', 1, 'AC', 'RMB', 1, 700, 700)",
                       "INSERT INTO T0230220 (DocEntry, DocIt, CustomerID, ItTotal, ItTotalFC, ItBalance, "
                       "ItBalanceFC, ItCase) VALUES (1, 1, 1, 700, 700, 0, 0, 11)"}});
}

// The production material usage report from the module tree:
// "生产用料统计表" in "库存管理", grouped by item at start; "显示多级分组小计行"
// and "刷新" sum this month's approved production issues per item (a line in
// boxes counted in pieces) with the total "累计" last. Pictures prodstat-*.png.
TEST_F(DeskJourney, TheProductionMaterialUsageOfTheMonth)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/stockplus.so")))
        GTEST_SKIP() << "the inventory extensions plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0), "
                              "('BOX', '盒', 'Q', 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM) VALUES "
                              "(901, 'A01', '螺栓', 'PCS', 'BOX'), (902, 'B01', '垫片', 'PCS', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                              "VALUES (901, 901, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)"));
    db.Execute(QStringLiteral("INSERT INTO T0352600 (DocEntry, ObjType, DocNum, DocStatus, DocDate) VALUES "
                              "(901, 3526, 'L901', 'AC', '%1')")
                   .arg(today));
    db.Execute(QStringLiteral("INSERT INTO T0352620 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal) VALUES "
                              "(901, 1, 901, 'A01', 'BOX', 1, 120), (901, 2, 901, 'A01', 'PCS', 0.5, 5), "
                              "(901, 3, 902, 'B01', 'PCS', 4, 2)"));
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("生产用料统计表")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvYLTJBForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("prodstat-01-open"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("显示多级分组小计行")));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
        ASSERT_TRUE(WaitFor([&] { return user.RowShowing(0, QStringLiteral("累计")) >= 0; }, 10000))
            << user.Message().toStdString();
        QThread::msleep(600);
        user.Shot(QStringLiteral("prodstat-02-items"));
        const QStringList items = user.Column(0, QStringLiteral("存货描述"));
        const QStringList quantities = user.Column(0, QStringLiteral("数量"));
        ASSERT_EQ(items.size(), 3) << items.join(u',').toStdString();
        EXPECT_EQ(items[0], QStringLiteral("螺栓"));
        EXPECT_EQ(quantities[0], QStringLiteral("12.5"));
        EXPECT_EQ(items[2], QStringLiteral("累计"));
        EXPECT_EQ(quantities[2], QStringLiteral("16.5"));
    }, QStringLiteral("prodstat-99-end"));
}

// A missing price entered in the real client: "补录单价" lists this month's
// receipt line without a price; an amount of 100 typed on its quantity 3
// and "保存" store the price 33.33 and the amount 100, and the recalculation
// sets the warehouse's value. The movement is dated as the forms date one
// (a date and time), so it lies in the month also on its first day.
TEST_F(DeskJourney, TheStockKeeperEntersAMissingPrice)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    AddPeriodsToToday(db);
    db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')"));
    db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (901, 'F1', 'W1', '原料库')"));
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (901, 'A01', '螺栓', 'PCS')"));
    db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) VALUES (901, 'F1', 'PCS', 3, 3)"));
    db.Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) "
                              "VALUES (901, 'F1', 'W1', 'PCS', 3)"));
    db.Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag, CalID) "
                              "VALUES (3511, 901, 'QR901', ?, 'F1', 'W1', 0, 1)"),
               {platform::Variant(platform::DateTime::FromDate(QDate::currentDate()))});
    db.Execute(QStringLiteral("INSERT INTO T0101059 (ObjType, DocEntry, DocIt, CalID, PartID, PartCode, ItDesc, FTCode, "
                              "WHCode, UMCode, InQty) VALUES (3511, 901, 0, 1, 901, 'A01', '螺栓', 'F1', 'W1', 'PCS', 3)"));
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("补录单价")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvEnterPriceMForm"; }, 15000)) << user.Message().toStdString();
        // The list opens empty with its prompt; "刷新" loads this month.
        QThread::msleep(500);
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
        ASSERT_TRUE(WaitFor([&] { return user.RowOf(0, QStringLiteral("单据编号"), QStringLiteral("QR901")) >= 0; }, 10000))
            << user.Column(0, QStringLiteral("单据编号")).join(u',').toStdString();
        user.Shot(QStringLiteral("priceentry-01-list"));
        const int row = user.RowOf(0, QStringLiteral("单据编号"), QStringLiteral("QR901"));
        ASSERT_TRUE(user.ClickCell(0, row, QStringLiteral("入库金额"), 2));
        user.Type(QStringLiteral("100"));
        user.Key(QStringLiteral("Return"));
        QThread::msleep(500);
        user.Shot(QStringLiteral("priceentry-02-entered"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("保存")));
        ASSERT_TRUE(WaitFor([&] {
            const platform::Variant v = db.Value(QStringLiteral("SELECT InPrice FROM T0101059 WHERE DocEntry = 901"));
            return !v.IsEmpty() && platform::Decimal::FromVariant(v).ToString() == u"33.33";
        }, 10000)) << user.Message().toStdString();
        EXPECT_EQ(platform::Decimal::FromVariant(db.Value(QStringLiteral("SELECT InTotal FROM T0101059 WHERE DocEntry = 901")))
                      .ToString(),
                  QStringLiteral("100"));
        EXPECT_EQ(platform::Decimal::FromVariant(
                      db.Value(QStringLiteral("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 901")))
                      .ToString(),
                  QStringLiteral("100"));
        QThread::msleep(600);
        user.Shot(QStringLiteral("priceentry-03-saved"));
    }, QStringLiteral("priceentry-99-end"));
}

// The accountant's opening balance in the real client: "会计科目余额初始化"
// from the module tree, 100 typed into the opening of a cash account and
// saved; the start period's balance row holds it. Pictures opening-*.png.
TEST_F(DeskJourney, AnOpeningBalanceTypedAndSaved)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/bookssetup.so")))
        GTEST_SKIP() << "the finance set-up plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    ExecuteAll(db, {
        "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1",
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, DC, "
        "CurrCode) VALUES (99001, '0001', '期初现金', '期初现金', 0, 1, '0.', 1, 0, 'D', 'ALLCUR')",
    });
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("会计科目余额初始化")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinAccountingBalanceMForm"; }, 15000))
            << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("opening-01-list"));
        const int row = user.RowOf(0, QStringLiteral("代码"), QStringLiteral("0001"));
        ASSERT_GE(row, 0) << user.Message().toStdString();
        ASSERT_TRUE(user.ClickCell(0, row, QStringLiteral("金额"), 2));
        user.Type(QStringLiteral("100"));
        user.Key(QStringLiteral("Return"), 1000);
        user.Shot(QStringLiteral("opening-02-typed"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("保存")));
        EXPECT_TRUE(WaitFor([&] {
            return db.Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE AcctID = 99001 AND PeriodID = 1 AND "
                                           "InitBalance = 100")).ToInt() == 1;
        }, 15000)) << user.messages.join(u'|').toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("opening-03-saved"));
    }, QStringLiteral("opening-99-end"));
}

// The supplier statement: "供应商对账单", supplier V001, payment FK001; the
// running balance is what is owed (credit - debit).
TEST_F(DeskJourney, TheSupplierStatementFromTheTree)
{
    StatementJourney({"/Lib/buyplus.so", "供应商对账单", "TPurPaymentCheckBForm", "V001", "FK001", "suppstatement",
                      {"INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, DocCur, LastPurDate) "
                       "VALUES (1, 'V001', '华北钢材有限公司', 'AC', 'RMB', '2026-02-01')",
                       "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, SupplierID, DocStatus, DocCur, "
                       "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) VALUES "
                       "(1, 3303, 'PI001', '{before}', 1, 'AC', 'RMB', 1, 1800, 1800, 1800, 1800)",
                       "INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, SupplierID, DocStatus, DocCur, "
                       "DocRate, DocTotal, DocTotalFC) VALUES (1, 2202, 'FK001', '{inMonth}', 1, 'AC', 'RMB', 1, 700, 700)",
                       "INSERT INTO T0220220 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, "
                       "ItBalanceFC, ItCase) VALUES (1, 1, 1, 700, 700, 0, 0, 11)"}});
}

// The stock period end in the real client: "存货成本核算" costs the issue
// of the ledger's current period (10 received at 10, 4 issued: 40), then
// "库存月末结账" closes that period; the next one becomes the current
// inventory period. Pictures stockclose-*.png.
TEST_F(DeskJourney, TheStockKeeperCostsAndClosesThePeriod)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/stockplus.so")))
        GTEST_SKIP() << "the inventory extensions plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    AddPeriodsToToday(db);
    int period = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000")).ToInt();
    if (period == 0) {
        period = db.Value(QStringLiteral("SELECT MIN(PeriodID) FROM T0102000")).ToInt();
        db.Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = %1, GLNowPeriodID = %1").arg(period));
    }
    db.Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = %1, InvNowPeriodID = %1").arg(period));
    db.Execute(QStringLiteral("UPDATE T0102000 SET InvPost = 0"));
    const platform::Variant day = db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(period));
    ExecuteAll(db, {
        "INSERT INTO T0100015 (FTCode, FTName) VALUES ('F9', '总厂')",
        "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (901, 'F9', 'W9', '原料库')",
        "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PC9', '个', 'Q', 0)",
        "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CoCase, CoLevel) "
        "VALUES (901, 'A901', '螺栓', 'PC9', 'A', 'F')",
    });
    db.Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag, CalID) "
                              "VALUES (3511, 901, 'QR901', ?, 'F9', 'W9', 0, 901), (3521, 902, 'QI902', ?, 'F9', 'W9', 0, 902)"),
               {day, day});
    ExecuteAll(db, {
        "INSERT INTO T0101059 (ObjType, DocEntry, DocIt, CalID, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, "
        "InQty, InPrice, InTotal, OutQty) VALUES "
        "(3511, 901, 0, 901, 901, 'A901', '螺栓', 'F9', 'W9', 'PC9', 10, 10, 100, NULL), "
        "(3521, 902, 0, 902, 901, 'A901', '螺栓', 'F9', 'W9', 'PC9', NULL, NULL, NULL, 4)",
    });
    const auto value = [&db](const QString& sql) {
        const platform::Variant v = db.Value(sql);
        return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
    };
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("存货成本核算")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvCostKeeperMForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(500);
        user.Shot(QStringLiteral("stockclose-01-costing"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("开始核算")));
        const QStringList costed = user.AnswerAll(1500, QStringLiteral("stockclose-02-question"));
        ASSERT_EQ(costed.size(), 2) << costed.join(u'|').toStdString();
        EXPECT_TRUE(costed[1].endsWith(QStringLiteral("完成存货核算。"))) << costed[1].toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT OutTotal FROM T0101059 WHERE DocEntry = 902")), QStringLiteral("40"));

        // Back to the module tree for the close.
        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.OpenNode(QStringLiteral("库存月末结账")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvPostMForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(500);
        user.Shot(QStringLiteral("stockclose-03-close"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("执行")));
        const QStringList closed = user.AnswerAll(1500);
        ASSERT_EQ(closed.size(), 2) << closed.join(u'|').toStdString();
        EXPECT_TRUE(closed[1].endsWith(QStringLiteral("完成库存月末结账。"))) << closed[1].toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT InvPost FROM T0102000 WHERE PeriodID = %1").arg(period)), QStringLiteral("1"));
        EXPECT_EQ(value(QStringLiteral("SELECT InvNowPeriodID FROM T0100000")), QString::number(period + 1));
        QThread::msleep(600);
        user.Shot(QStringLiteral("stockclose-04-closed"));
    }, QStringLiteral("stockclose-99-end"));
}


// The receivables ageing summary from the module tree ("应收账龄概要表"):
// customer K01 with two invoices aged 10 and 45 days on the server date
// stands with its balance split into two buckets; a double click on its
// row opens the ageing detail of K01 with both documents. Pictures
// salageing-01-summary.png and salageing-02-detail.png.
TEST_F(DeskJourney, TheReceivablesAgeingSummaryOpensItsDetailByADoubleClick)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/salesarchive.so")))
        GTEST_SKIP() << "the receivables records plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    // The client's data folder (the program's, as no installation names
    // another) with env/data, where the bucket file goes.
    QDir(QCoreApplication::applicationDirPath()).mkpath(QStringLiteral("env/data"));
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const QDate today = QDate::currentDate();
    db.Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) VALUES "
                              "(1, 'K01', '华南商贸', 'AC'), (2, 'K02', '北方百货', 'AC')"));
    db.Execute(QStringLiteral("INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, CustomerID, CustCode, DocStatus, "
                              "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) VALUES "
                              "(1, 8103, 'SI001', '%1', 1, 'K01', 'AC', 'RMB', 1, 300, 300, 300, 300), "
                              "(2, 8103, 'SI002', '%2', 1, 'K01', 'AC', 'RMB', 1, 200, 200, 150, 150), "
                              "(3, 8103, 'SI003', '%1', 2, 'K02', 'AC', 'RMB', 1, 80, 80, 80, 80)")
                   .arg(today.addDays(-10).toString(Qt::ISODate), today.addDays(-45).toString(Qt::ISODate)));
    server.SetLoginTimeout(1500);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogInPastTheTimeout(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QStringLiteral("应收账龄概要表")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TSalGeneralDaysBForm"; }, 10000))
                << user.Message().toStdString();
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("客户代码")).contains(QStringLiteral("K01")); }, 10000))
                << user.Message().toStdString();
            QThread::msleep(800);
            EXPECT_EQ(user.Column(0, QStringLiteral("客户代码")).mid(0, 2), (QStringList{"K01", "K02"}));
            EXPECT_EQ(user.Column(0, QStringLiteral("1至30天")).value(0), QStringLiteral("300.00"));
            EXPECT_EQ(user.Column(0, QStringLiteral("31至60天")).value(0), QStringLiteral("150.00"));
            user.Shot(QStringLiteral("salageing-01-summary"));
            ASSERT_TRUE(user.ClickCell(0, 0, QStringLiteral("客户代码"), 2));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TSalDetailDaysBForm"; }, 10000))
                << user.Message().toStdString();
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("单据编号")).contains(QStringLiteral("SI002")); }, 10000))
                << user.Message().toStdString();
            QThread::msleep(800);
            QStringList docs = user.Column(0, QStringLiteral("单据编号"));
            docs.removeAll(QString());
            docs.sort();
            EXPECT_EQ(docs, (QStringList{"SI001", "SI002"}));
            user.Shot(QStringLiteral("salageing-02-detail"));
        },
        QStringLiteral("salageing-99-end"));
}

// The open requisition lines from the module tree ("待采购货品申请"): two
// approved requisitions' open lines up to the server date, the cancelled
// line left out, the total row last. Picture
// openrequest-01-list.png.
TEST_F(DeskJourney, TheOpenRequisitionLinesFromTheTree)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/buyarchive.so")))
        GTEST_SKIP() << "the payables records plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    db.Execute(QStringLiteral("INSERT INTO T0330800 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                              "(1, 3308, 'PR001', '%1', 'AC'), (2, 3308, 'PR002', '%1', 'AC')")
                   .arg(today));
    db.Execute(QStringLiteral("INSERT INTO T0330820 (DocEntry, DocIt, ItNum, PartCode, ItDesc, UMName, Qty, OpenQty, Price, "
                              "ItStatus) VALUES (1, 1, 1, 'A01', '钢板', '张', 5, 5, 10, 'N'), "
                              "(1, 2, 2, 'A02', '角钢', '根', 3, 3, 8, 'A'), (2, 1, 1, 'A01', '钢板', '张', 2, 2, 10, 'N')"));
    server.SetLoginTimeout(1500);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogInPastTheTimeout(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QStringLiteral("待采购货品申请")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TPurOpenRequestBForm"; }, 10000))
                << user.Message().toStdString();
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("订单编号")).contains(QStringLiteral("PR002")); }, 10000))
                << user.Message().toStdString();
            QThread::msleep(800);
            QStringList docs = user.Column(0, QStringLiteral("订单编号"));
            docs.removeAll(QString());
            docs.sort();
            EXPECT_EQ(docs, (QStringList{"PR001", "PR002"}));
            EXPECT_EQ(user.Column(0, QStringLiteral("待发数量")).last(), QStringLiteral("7"));
            user.Shot(QStringLiteral("openrequest-01-list"));
        },
        QStringLiteral("openrequest-99-end"));
}

// The sales summary from the tree on customer and item: "销售汇总", the
// level box's pop-up with 客户 on its first row and the item on its second,
// then the date frame's refresh for this month's bills: per customer its
// item rows and the total "累计". Pictures salessummary-*.png.
TEST_F(DeskJourney, TheSalesSummaryOnCustomerAndItem)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/salesanalysis.so")))
        GTEST_SKIP() << "the sales analysis plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    db.Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (901, 'XK1', '华东客户'), "
                              "(902, 'XK2', '华北客户')"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (901, 'XA', '螺丝', 'PCS'), "
                              "(902, 'XB', '螺母', 'PCS')"));
    db.Execute(QStringLiteral("INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, "
                              "DocRate, DocTotal, DocTotalFC, NetTotal, NetTotalFC) VALUES "
                              "(901, 8103, 'XSI1', '%1', 'AC', 901, 'XK1', 'RMB', 1, 400, 400, 400, 400), "
                              "(902, 8103, 'XSI2', '%1', 'AC', 902, 'XK2', 'RMB', 1, 100, 100, 100, 100)")
                   .arg(today));
    db.Execute(QStringLiteral("INSERT INTO T0810320 (DocEntry, DocIt, PartID, PartCode, ItDesc, Qty, UMCode, ItTotal, ItTotalFC) "
                              "VALUES (901, 1, 901, 'XA', '螺丝', 10, 'PCS', 100, 100), (901, 2, 902, 'XB', '螺母', 30, 'PCS', 300, 300), "
                              "(902, 1, 901, 'XA', '螺丝', 10, 'PCS', 100, 100)"));
    server.SetLoginTimeout(1500);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogInPastTheTimeout(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QStringLiteral("销售汇总")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TSalCollectRForm"; }, 10000))
                << user.Message().toStdString();
            user.Shot(QStringLiteral("salessummary-01-open"));
            const QString startLevel = ShownText(user, "edType");
            // The level box's pop-up: its button, then each row's list.
            const auto typeButton = [&]() -> QWidget* {
                QWidget* box = FormChild(user, "edType")();
                if (!box)
                    return nullptr;
                for (QAbstractButton* b : box->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                    if (b->isVisible())
                        return b;
                return box;
            };
            ASSERT_TRUE(user.Click(typeButton));
            const auto levelGrid = [&]() -> QTableView* {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* grid = top->isVisible() ? top->findChild<QTableView*>(QStringLiteral("grdType")) : nullptr;
                        grid && grid->isVisible())
                        return grid;
                return nullptr;
            };
            ASSERT_TRUE(WaitFor([&] {
                bool shown = false;
                OnGui([&] { shown = levelGrid() != nullptr; });
                return shown;
            }, 5000));
            // The item level in the set's word, as the box showed it at the start.
            const QString item = startLevel;
            const QStringList captions{QStringLiteral("客户"), item};
            for (int row = 0; row < captions.size(); ++row) {
                SCOPED_TRACE(row);
                QPoint cell;
                OnGui([&] {
                    QTableView* grid = levelGrid();
                    if (!grid)
                        return;
                    const QModelIndex index = grid->model()->index(row, grid->model()->columnCount() - 1);
                    cell = grid->viewport()->mapToGlobal(grid->visualRect(index).center());
                });
                ASSERT_FALSE(cell.isNull());
                const auto editor = [&]() -> QWidget* {
                    // The editor open on the row (an earlier row's may linger hidden).
                    QTableView* grid = levelGrid();
                    if (!grid)
                        return nullptr;
                    for (platform::ui::CustomEdit* e : grid->viewport()->findChildren<platform::ui::CustomEdit*>())
                        if (e->isVisible())
                            return e;
                    return nullptr;
                };
                // A click makes the row current, the next one opens its editor.
                for (int attempt = 0; attempt < 3; ++attempt) {
                    user.ClickAt(cell);
                    if (WaitFor([&] {
                            bool open = false;
                            OnGui([&] { open = editor() != nullptr; });
                            return open;
                        }, 1200))
                        break;
                }
                bool open = false;
                OnGui([&] { open = editor() != nullptr; });
                ASSERT_TRUE(user.PickFromList(editor, captions[row])) << captions[row].toStdString() << " editor " << open;
            }
            user.Shot(QStringLiteral("salessummary-02-levels"));
            // The box's button closes the pop-up (the box shows both
            // levels); the date frame's refresh loads this month.
            ASSERT_TRUE(user.Click(typeButton));
            ASSERT_TRUE(WaitFor([&] { return ShownText(user, "edType").contains(QStringLiteral("客户")); }, 5000))
                << ShownText(user, "edType").toStdString();
            ASSERT_TRUE(user.Click([&]() -> QWidget* {
                QWidget* frame = FormChild(user, "DateifFrame")();
                return frame ? frame->findChild<QWidget*>(QStringLiteral("btnRefresh")) : nullptr;
            }));
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("客户名称")).contains(QStringLiteral("累计")); }, 10000))
                << user.Message().toStdString();
            QThread::msleep(800);
            EXPECT_EQ(user.Column(0, QStringLiteral("客户名称")),
                      (QStringList{"华东客户", "华东客户", "华北客户", "累计"}));
            user.Shot(QStringLiteral("salessummary-03-report"));
        },
        QStringLiteral("salessummary-99-end"));
}

// The receipt and issue summary by business kind from the module tree
// ("收发业务汇总表" in "库存管理"): the levels chosen in the level box's pop-up
// as a user does (item class, then item), "显示多级分组标题行" and
// "显示多级分组小计行" ticked, this month refreshed: per class a title row,
// its items and its subtotal, the purchase receipt in "采购收货" and the
// sales delivery in "销售发货", "累计" last. Pictures collectcase-*.png.
TEST_F(DeskJourney, TheReceiptAndIssueSummaryByClassAndItem)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/stockarchive.so")))
        GTEST_SKIP() << "the inventory records plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    AddPeriodsToToday(db);
    const platform::Variant today(platform::DateTime::FromDate(QDate::currentDate()));
    const int period = db.Value(QStringLiteral("SELECT PeriodID FROM T0102000 WHERE PostingFrom <= ? AND PostingTo >= ?"),
                                {today, today})
                           .ToInt();
    ASSERT_GT(period, 0);
    db.Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = %1, InvNowPeriodID = %1").arg(period));
    ExecuteAll(db, {
        "INSERT INTO T0100015 (FTCode, FTName) VALUES ('F9', '总厂')",
        "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (901, 'F9', 'W9', '原料库')",
        "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PC9', '个', 'Q', 0)",
        "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, Levels, IsLeaf) VALUES "
        "(901, 10, 'M91', '紧固件', '91.', 1, 1), (902, 10, 'M92', '五金件', '92.', 1, 1)",
        "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode) VALUES "
        "(901, 'A901', '螺栓', 901, 'PC9'), (902, 'B902', '铰链', 902, 'PC9')",
    });
    db.Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, "
                              "CalID) VALUES (3301, 901, 'PR901', ?, 'AC', 'F9', 'W9', 0, 901), "
                              "(8101, 902, 'SD902', ?, 'AC', 'F9', 'W9', 0, 902)"),
               {today, today});
    ExecuteAll(db, {
        "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, UMCode, "
        "InQty, InTotal, OutQty, OutTotal) VALUES "
        "(901, 3301, 901, 0, 901, 901, 'A901', 'F9', 'W9', 'PC9', 10, 100, NULL, NULL), "
        "(902, 3301, 901, 1, 901, 902, 'B902', 'F9', 'W9', 'PC9', 4, 60, NULL, NULL), "
        "(903, 8101, 902, 0, 902, 901, 'A901', 'F9', 'W9', 'PC9', NULL, NULL, 3, 30)",
    });
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("收发业务汇总表")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvCollectCaseRForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(800);
        user.Shot(QStringLiteral("collectcase-01-open"));
        // The level box's pop-up: its drop-down button.
        QPoint button;
        OnGui([&] {
            QWidget* form = user.Form();
            QWidget* box = form ? form->findChild<QWidget*>(QStringLiteral("edType")) : nullptr;
            if (!box)
                return;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    button = b->mapToGlobal(b->rect().center());
        });
        ASSERT_FALSE(button.isNull());
        user.ClickAt(button);
        // A level row's code cell, then its list: the class on row 1, the item on row 2.
        const auto levelGrid = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (auto* g : top->findChildren<platform::ui::GridView*>(QStringLiteral("grdType")))
                    if (g->isVisible())
                        return g;
            return static_cast<platform::ui::GridView*>(nullptr);
        };
        const auto chooseLevel = [&](int row, const QString& caption) {
            QPoint cell;
            ASSERT_TRUE(WaitFor([&] {
                OnGui([&] {
                    platform::ui::GridView* g = levelGrid();
                    if (!g)
                        return;
                    const int column = g->ColumnByFieldName(QStringLiteral("TypeCode"))->Index();
                    const QModelIndex index = g->model()->index(row, column);
                    cell = g->viewport()->mapToGlobal(g->visualRect(index).center());
                });
                return !cell.isNull();
            }, 5000)) << "no level grid";
            // A click opens the current row's editor (the first row's when the
            // pop-up opens); a lower row is reached by the arrow key, its
            // editor opened by F2.
            user.ClickAt(cell);
            // The row's own editor (the one over the clicked cell).
            const auto editor = [&]() -> QWidget* {
                platform::ui::GridView* g = levelGrid();
                if (!g)
                    return nullptr;
                for (auto* e : g->findChildren<platform::ui::CustomEdit*>())
                    if (e->isVisible() && std::abs(e->mapToGlobal(e->rect().center()).y() - cell.y()) < 8)
                        return e;
                return nullptr;
            };
            const auto editorShown = [&] {
                bool shown = false;
                OnGui([&] { shown = editor() != nullptr; });
                return shown;
            };
            if (!WaitFor(editorShown, 1500)) {
                for (int i = 0; i < row; ++i)
                    user.Key(QStringLiteral("Down"));
                user.Key(QStringLiteral("F2"));
            }
            ASSERT_TRUE(WaitFor(editorShown, 3000)) << "no editor on level row " << row + 1;
            ASSERT_TRUE(user.PickFromList(editor, caption)) << caption.toStdString();
        };
        chooseLevel(0, QStringLiteral("存货分类"));
        if (::testing::Test::HasFatalFailure())
            return;
        chooseLevel(1, QStringLiteral("存货"));
        if (::testing::Test::HasFatalFailure())
            return;
        user.Shot(QStringLiteral("collectcase-02-levels"));
        // Closing the pop-up (a click on the caption beside the box) takes the levels.
        QPoint caption;
        OnGui([&] {
            QWidget* form = user.Form();
            if (QWidget* label = form ? form->findChild<QWidget*>(QStringLiteral("lbType")) : nullptr)
                caption = label->mapToGlobal(label->rect().center());
        });
        user.ClickAt(caption);
        QString levels;
        ASSERT_TRUE(WaitFor([&] {
            OnGui([&] {
                QWidget* form = user.Form();
                if (auto* box = form ? form->findChild<platform::ui::CustomEdit*>(QStringLiteral("edType")) : nullptr)
                    levels = box->EditValue().ToString();
            });
            return levels == u"存货分类;存货";
        }, 5000)) << levels.toStdString();
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("显示多级分组标题行")));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("显示多级分组小计行")));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
        ASSERT_TRUE(WaitFor([&] { return user.RowShowing(0, QStringLiteral("累计")) >= 0; }, 10000))
            << user.Message().toStdString();
        QThread::msleep(600);
        user.Shot(QStringLiteral("collectcase-03-summary"));
        const QList<QMap<QString, QString>> rows = user.Rows(QStringLiteral("DataType"));
        QStringList shown;
        for (const QMap<QString, QString>& r : rows)
            shown << QStringList{r.value(QStringLiteral("DataType")), r.value(QStringLiteral("MCName")),
                                 r.value(QStringLiteral("PartDesc")), r.value(QStringLiteral("PurQty")),
                                 r.value(QStringLiteral("SalQty"))}
                         .join(u'|');
        EXPECT_EQ(shown, (QStringList{"-1|紧固件|||", "0|紧固件|螺栓|10|3", "1|紧固件|小计|10|3", "-1|五金件|||",
                                      "0|五金件|铰链|4|", "1|五金件|小计|4|", "1000|累计||14|3"}));
    }, QStringLiteral("collectcase-99-end"));
}

// The cost carry-forward from the module tree ("期末成本结转"): an other
// receipt of the due period, its accounts set, carried by document kind
// into one draft voucher, which the GL journal ("会计分录序时簿") then
// lists. Pictures carryforward-01-form.png … carryforward-03-journal.png.
TEST_F(DeskJourney, TheStockKeeperCarriesThePeriodsCostsIntoAVoucher)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/stockplus.so")))
        GTEST_SKIP() << "the inventory extensions plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    AddPeriodsToToday(db);
    int period = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000")).ToInt();
    if (period == 0) {
        period = db.Value(QStringLiteral("SELECT MIN(PeriodID) FROM T0102000")).ToInt();
        db.Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = %1, GLNowPeriodID = %1").arg(period));
    }
    db.Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = %1, InvNowPeriodID = %1").arg(period));
    db.Execute(QStringLiteral("UPDATE T0102000 SET InvPost = 0"));
    db.Execute(QStringLiteral("UPDATE T0102000 SET Active = 'Y', Locked = 'N', GLPost = 0 WHERE PeriodID = %1").arg(period));
    const platform::Variant day = db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(period));
    ExecuteAll(db, {
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, QtyEnter, LevelCode, "
        "AcctType, Levels) VALUES (9901, '1405.99', '库存商品', '库存商品', 'D', 'ALLCUR', 1, 0, '1405.99', 1, 1), "
        "(9902, '1403.99', '原材料', '原材料', 'D', 'ALLCUR', 1, 0, '1403.99', 1, 1)",
        "INSERT INTO T0100015 (FTCode, FTName) VALUES ('F9', '总厂')",
        "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (901, 'F9', 'W9', '原料库')",
        "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PC9', '个', 'Q', 0)",
        "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CoCase, CoLevel) "
        "VALUES (901, 'A901', '螺栓', 'PC9', 'A', 'F')",
    });
    db.Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag) "
                              "VALUES (3511, 901, 'QR901', ?, 'F9', 'W9', 0)"),
               {day});
    ExecuteAll(db, {
        "INSERT INTO T0101059 (ObjType, DocEntry, DocIt, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, "
        "InQty, InPrice, InTotal, DebitAcctID, CreditAcctID) VALUES "
        "(3511, 901, 1, 901, 'A901', '螺栓', 'F9', 'W9', 'PC9', 10, 10, 100, 9901, 9902), "
        "(3511, 901, 2, 901, 'A901', '螺栓', 'F9', 'W9', 'PC9', 2, 10, 20, 9901, 9902)",
    });
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("期末成本结转")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TInvAutoPostMForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(500);
        ASSERT_TRUE(user.Click([&]() -> QWidget* {
            QWidget* form = user.Form();
            return form ? form->findChild<QWidget*>(QStringLiteral("ck4")) : nullptr;
        }));
        user.Shot(QStringLiteral("carryforward-01-form"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("制作凭证")));
        const QStringList seen = user.AnswerAll(1500, QStringLiteral("carryforward-02-question"));
        ASSERT_EQ(seen.size(), 2) << seen.join(u'|').toStdString();
        EXPECT_TRUE(seen[1].endsWith(QStringLiteral("共产生 1 张期末成本结转凭证。"))) << seen[1].toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE BaseRef = 'QR901' AND DocDebit = 120 AND "
                                          "DocCredit = 120 AND StatusDesc = '系统产生'"))
                      .ToInt(),
                  1);
        EXPECT_EQ(db.Value(QStringLiteral("SELECT PostTag FROM T0101058 WHERE DocEntry = 901")).ToInt(), 1);

        ASSERT_TRUE(user.ClickButton(QStringLiteral("返回")));
        QThread::msleep(1000);
        user.AnswerAll(800);
        ASSERT_TRUE(user.OpenNode(QStringLiteral("会计分录序时簿")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinVoucherBForm"; }, 15000)) << user.Message().toStdString();
        EXPECT_TRUE(WaitFor([&] { return user.RowShowing(0, QStringLiteral("其他入库单成本结转")) >= 0; }, 10000))
            << user.Column(0, QStringLiteral("摘要")).join(u',').toStdString();
        user.Shot(QStringLiteral("carryforward-03-journal"));
    }, QStringLiteral("carryforward-99-end"));
}

// The accountant clears a supplier's two open lines: "往来核销" from the
// tree, the current account chosen in its drop-down, the supplier's code
// typed, "刷新", a double-click on each line (the sums turn equal),
// "核销" and its question: both lines are cleared under one write-off id.
TEST_F(DeskJourney, TheAccountantClearsTwoLinesOfASupplier)
{
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const int now = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    const QDate from = db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(now)).ToDateTime().Date();
    db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, "
                              "Frozen, DC, CurrCode, ACItemFormat, ComeAndGoCheck) VALUES (99041, '224199', '往来测试', "
                              "'往来测试', 2, 1, '2.99041.', 1, 0, 'C', 'RMB', 'S:Y;', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus) VALUES (99041, 'WL99', "
                              "'往来测试供应商', 'AC')"));
    // A purchase (credit 800) and its payment (debit 800), both of the current period.
    const struct {
        int doc;
        const char* debit;
        const char* credit;
        const char* text;
    } vouchers[] = {{99101, "NULL", "800", "应付货款"}, {99102, "800", "NULL", "支付货款"}};
    for (const auto& v : vouchers) {
        db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, PeriodID, DocDate, "
                                  "TaxDate, DocStatus, DueTag, ApproveTag, AutoTag, Maker) VALUES (%1, 2101, 1, '记', '%2', "
                                  "'记-%2', %3, '%4', '%4', 'CG', 0, 0, 'N', '张三')")
                       .arg(v.doc)
                       .arg(v.doc % 1000)
                       .arg(now)
                       .arg(from.addDays(v.doc % 10).toString(Qt::ISODate)));
        db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, "
                                  "ItDebitFC, ItCreditFC, SupplierID, ItExplanation) VALUES (%1, 1, 1, 99041, 'RMB', 1, %2, %3, "
                                  "%2, %3, 99041, '%4')")
                       .arg(v.doc)
                       .arg(QLatin1String(v.debit), QLatin1String(v.credit), QString::fromUtf8(v.text)));
    }
    RunDesk([&](User& user, TChildShell& shell) {
        LogIn(user, shell);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(user.OpenNode(QStringLiteral("往来核销")));
        ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinGLComeGoCheckMForm"; }, 15000)) << user.Message().toStdString();
        QThread::msleep(500);
        // The account: its drop-down, then a double-click on the listed account.
        QPoint at;
        OnGui([&] {
            if (QWidget* edit = user.Form()->findChild<QWidget*>(QStringLiteral("edBeginAcctCode")))
                at = edit->mapToGlobal(QPoint(edit->width() - 8, edit->height() / 2));
        });
        ASSERT_FALSE(at.isNull());
        user.ClickAt(at);
        QPoint row;
        ASSERT_TRUE(WaitFor([&] {
            OnGui([&] {
                for (QWidget* w : QApplication::allWidgets()) {
                    if (w->objectName() != u"plAcctPopop" || !w->isVisible())
                        continue;
                    auto* grid = w->findChild<QTableView*>();
                    if (!grid || grid->model()->rowCount() == 0)
                        continue;
                    for (int r = 0; r < grid->model()->rowCount(); ++r)
                        if (grid->model()->index(r, 0).data(Qt::DisplayRole).toString().startsWith(u"224199")) {
                            row = grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(r, 0)).center());
                            return;
                        }
                }
            });
            return !row.isNull();
        }, 10000));
        user.Shot(QStringLiteral("writeoff-00-accounts"));
        user.ClickAt(row, 2);
        QThread::msleep(800);
        // The supplier's code typed into the item box.
        ASSERT_TRUE(user.Click([&]() -> QWidget* {
            QWidget* form = user.Form();
            return form ? form->findChild<QWidget*>(QStringLiteral("edItemCode")) : nullptr;
        }));
        user.Key(QStringLiteral("ctrl+a"));
        user.Type(QStringLiteral("WL99"));
        user.Key(QStringLiteral("Tab"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
        ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("摘要")).size() == 2; }, 10000))
            << user.Column(0, QStringLiteral("摘要")).join(u',').toStdString() << user.Message().toStdString();
        user.Shot(QStringLiteral("writeoff-01-listed"));
        for (const char* text : {"应付货款", "支付货款"}) {
            const int r = user.RowOf(0, QStringLiteral("摘要"), QString::fromUtf8(text));
            ASSERT_GE(r, 0) << text;
            ASSERT_TRUE(user.ClickCell(0, r, QStringLiteral("摘要"), 2));
            QThread::msleep(600);
        }
        ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("两清")) == QStringList{"√", "√"}; }, 5000))
            << user.Column(0, QStringLiteral("两清")).join(u',').toStdString();
        user.Shot(QStringLiteral("writeoff-02-ticked"));
        ASSERT_TRUE(user.ClickFormButton(QStringLiteral("核销")));
        const QStringList answered = user.AnswerAll(1500, QStringLiteral("writeoff-03-question"));
        ASSERT_TRUE(WaitFor([&] { return db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210191")).ToInt() == 2; }, 10000))
            << answered.join(u'|').toStdString() << user.messages.join(u'|').toStdString();
        ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("摘要")).isEmpty(); }, 10000));
        user.Shot(QStringLiteral("writeoff-04-cleared"));
    }, QStringLiteral("writeoff-99-end"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(DISTINCT ComeAndGoCheckID) FROM T0210191")).ToInt(), 1);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE ItAcctID = 99041 AND ComeAndGoTag = 1 AND "
                                      "ItBalance = 800"))
                  .ToInt(),
              2);
}

// The current-account statement in the real client: "往来对账单" from the
// tree, the current account chosen by a double click in the account
// box's drop-down, the supplier's code typed into the item box, "刷新": the
// opening row ("年初余额" in a year's first period), the two lines of the current period (a credit of 500 and a
// debit of 200 on the credit account) with the running balance 500, then
// 300, and the period and year totals. Pictures comegostatement-*.png.
TEST_F(DeskJourney, TheCurrentAccountStatementOfASupplier)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/contrareconcile.so")))
        GTEST_SKIP() << "the current-account reconciliation plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const int now = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    const QDate from = db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(now))
                           .ToDateTime()
                           .Date();
    const int nowNo = db.Value(QStringLiteral("SELECT No FROM T0102000 WHERE PeriodID = %1").arg(now)).ToInt();
    // The only current account: 2299, kept per supplier.
    db.Execute(QStringLiteral("UPDATE T0102010 SET ComeAndGoCheck = 0"));
    db.Execute(QString::fromUtf8(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, LevelCode, IsNode, "
        "ACItemFormat, ComeAndGoCheck) VALUES (99201, '2299', '往来应付', '往来应付', 'RMB', 'C', 2, 1, '2.99.', 1, "
        "'S:Y;', 1), (99202, '6699', '往来费用', '往来费用', 'RMB', 'D', 5, 1, '5.99.', 1, '', 0)"));
    db.Execute(QString::fromUtf8("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus) VALUES "
                                 "(99, 'V099', '往来供应商', 'AC')"));
    for (int doc : {99001, 99002}) {
        const bool credit = doc == 99001;
        db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, DocIndex, "
                                  "PeriodID, DocDate, TaxDate, DocStatus, DueTag, AutoTag) VALUES (%1, 2101, 1, '记', '%1', "
                                  "'记-%1', %1, %2, '%3', '%3', 'AC', 0, 'N')")
                       .arg(doc)
                       .arg(now)
                       .arg(from.addDays(doc - 99001).toString(Qt::ISODate)));
        const QString amount = credit ? QStringLiteral("500") : QStringLiteral("200");
        db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItCur, ExchRate, "
                                  "ItDebit, ItCredit, ItDebitFC, ItCreditFC, SupplierID, ItExExplanation) VALUES "
                                  "(%1, 1, 1, 99201, '2299', 'RMB', 1, %2, %3, %2, %3, 99, '%4'), "
                                  "(%1, 2, 2, 99202, '6699', 'RMB', 1, %3, %2, %3, %2, NULL, '%4')")
                       .arg(doc)
                       .arg(credit ? QStringLiteral("NULL") : amount, credit ? amount : QStringLiteral("NULL"),
                            credit ? QString::fromUtf8("采购欠款") : QString::fromUtf8("支付货款")));
    }
    server.SetLoginTimeout(1500);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogIn(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            QThread::msleep(500);
            ASSERT_TRUE(user.OpenNode(QStringLiteral("往来对账单")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinGLComeGoListBForm"; }, 10000))
                << user.Message().toStdString();
            QThread::msleep(800);
            user.Shot(QStringLiteral("comegostatement-01-open"));
            // The account box's drop-down: its button, then a double click
            // on the account's row in the list it shows.
            QPoint button;
            OnGui([&] {
                QWidget* form = user.Form();
                QWidget* box = form ? form->findChild<QWidget*>(QStringLiteral("edBeginAcctCode")) : nullptr;
                if (!box)
                    return;
                for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->isEnabled())
                        button = b->mapToGlobal(b->rect().center());
            });
            ASSERT_FALSE(button.isNull()) << "no drop-down button on the account box";
            user.ClickAt(button);
            QPoint row;
            WaitFor([&] {
                OnGui([&] {
                    for (QWidget* top : QApplication::topLevelWidgets()) {
                        if (!top->isVisible() || !row.isNull())
                            continue;
                        for (QTableView* list : top->findChildren<QTableView*>()) {
                            if (!list->isVisible() || list->window() == user.Form()->window())
                                continue;
                            QAbstractItemModel* m = list->model();
                            for (int r = 0; r < m->rowCount() && row.isNull(); ++r)
                                for (int c = 0; c < m->columnCount() && row.isNull(); ++c)
                                    if (m->index(r, c).data(Qt::DisplayRole).toString().contains(QStringLiteral("2299"))) {
                                        // The row's upper edge: a one-row list shows
                                        // little more above its scroll bar.
                                        const QRect cell = list->visualRect(m->index(r, c));
                                        row = list->viewport()->mapToGlobal(QPoint(cell.center().x(), cell.top() + 2));
                                    }
                        }
                    }
                });
                return !row.isNull();
            }, 5000);
            ASSERT_FALSE(row.isNull()) << "the account is not in the drop-down";
            user.Shot(QStringLiteral("comegostatement-02-accounts"));
            user.ClickAt(row, 2);
            QThread::msleep(600);
            ASSERT_TRUE(user.Click(FormChild(user, "edItemCode")));
            user.Key(QStringLiteral("ctrl+a"));
            user.Type(QStringLiteral("V099"));
            user.Key(QStringLiteral("Tab"), 1000);
            ASSERT_TRUE(user.ClickFormButton(QStringLiteral("刷新")));
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("摘要")).size() == 5; }, 15000))
                << user.Message().toStdString() << ' ' << user.Column(0, QStringLiteral("摘要")).join(u',').toStdString();
            EXPECT_EQ(user.Column(0, QStringLiteral("摘要")),
                      (QStringList{nowNo == 1 ? "年初余额" : "期初余额", "采购欠款", "支付货款", "本期合计", "本年累计"}));
            EXPECT_EQ(user.Column(0, QStringLiteral("方向")), (QStringList{"平", "贷", "贷", "贷", "贷"}));
            QThread::msleep(800);
            user.Shot(QStringLiteral("comegostatement-03-statement"));
        },
        QStringLiteral("comegostatement-99-end"));
}

// The ageing analysis ("账龄分析表") from the module tree: 2202 应付账款 made
// a current account kept by supplier, three approved credit lines of two
// suppliers 5, 40 and 100 days old; the account chosen in its drop-down by
// a double-click loads the suppliers into the default buckets with the
// totals. Picture comegoageing-01-list.png.
TEST_F(DeskJourney, TheAgeingAnalysisOfTheSuppliers)
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/contrareconcile.so")))
        GTEST_SKIP() << "the current-account plug-in is not built";
    tallytest::TestServer server;
    StartDemo(server);
    if (HasFatalFailure())
        return;
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    const int now = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    const QDate today = QDate::currentDate();
    db.Execute(QStringLiteral("UPDATE T0102010 SET ComeAndGoCheck = 1, ACItemFormat = 'S:Y;' WHERE AcctID = 7"));
    db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus) VALUES "
                              "(71, 'G01', '华东钢材', 'AC'), (72, 'G02', '北方木业', 'AC')"));
    const std::pair<int, int> lines[] = {{71, 5}, {71, 40}, {72, 100}};
    int doc = 9700;
    for (const auto& [supplier, age] : lines) {
        ++doc;
        db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, "
                                  "DueTag, ApproveTag, AutoTag, Maker) VALUES (%1, 1, '记', '%1', %2, '%3', 'AC', 0, 1, 'N', "
                                  "'张三')")
                       .arg(doc)
                       .arg(now)
                       .arg(today.addDays(-age).toString(Qt::ISODate)));
        db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItCredit, ItCreditFC, "
                                  "SupplierID) VALUES (%1, 1, 7, 'RMB', 1, 120, 120, %2)")
                       .arg(doc)
                       .arg(supplier));
    }
    server.SetLoginTimeout(1500);
    RunDesk(
        [&](User& user, TChildShell& shell) {
            LogInPastTheTimeout(user, shell);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(user.OpenNode(QStringLiteral("账龄分析表")));
            ASSERT_TRUE(WaitFor([&] { return user.ActiveForm() == u"TFinGLComeGoDaysBForm"; }, 10000))
                << user.Message().toStdString();
            // The account box's drop-down, and the account's row double-clicked.
            QPoint button;
            OnGui([&] {
                QWidget* box = user.Form() ? user.Form()->findChild<QWidget*>(QStringLiteral("edBeginAcctCode")) : nullptr;
                for (QAbstractButton* b : box ? box->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
                    if (b->isVisible())
                        button = b->mapToGlobal(b->rect().center());
            });
            ASSERT_FALSE(button.isNull());
            user.ClickAt(button);
            QPoint row;
            WaitFor([&] {
                OnGui([&] {
                    for (QWidget* top : QApplication::topLevelWidgets())
                        for (platform::ui::GridView* list : top->isVisible() ? top->findChildren<platform::ui::GridView*>()
                                                                             : QList<platform::ui::GridView*>())
                            if (list->isVisible() && list->model())
                                for (int r = 0; r < list->model()->rowCount() && row.isNull(); ++r)
                                    for (int c = 0; c < list->model()->columnCount() && row.isNull(); ++c)
                                        if (list->model()->index(r, c).data(Qt::DisplayRole).toString().contains(
                                                QStringLiteral("应付账款")))
                                            // Near the row's top: a one-row drop-down shows little more.
                                            row = list->viewport()->mapToGlobal(
                                                list->visualRect(list->model()->index(r, c)).topLeft() + QPoint(30, 3));
                });
                return !row.isNull();
            }, 5000);
            ASSERT_FALSE(row.isNull());
            user.ClickAt(row, 2);
            ASSERT_TRUE(WaitFor([&] { return user.Column(0, QStringLiteral("项目代码")).contains(QStringLiteral("G02")); }, 10000))
                << user.Message().toStdString();
            QThread::msleep(800);
            EXPECT_EQ(user.Column(0, QStringLiteral("项目代码")).mid(0, 2), (QStringList{"G01", "G02"}));
            EXPECT_EQ(user.Column(0, QStringLiteral("余额")).value(0), QStringLiteral("240.00"));
            EXPECT_EQ(user.Column(0, QStringLiteral("1至30天")).value(0), QStringLiteral("120.00"));
            EXPECT_EQ(user.Column(0, QStringLiteral("31至60天")).value(0), QStringLiteral("120.00"));
            EXPECT_EQ(user.Column(0, QStringLiteral("90天以上")).value(1), QStringLiteral("120.00"));
            EXPECT_EQ(user.Column(0, QStringLiteral("余额")).value(2), QStringLiteral("360.00"));
            user.Shot(QStringLiteral("comegoageing-01-list"));
        },
        QStringLiteral("comegoageing-99-end"));
}
