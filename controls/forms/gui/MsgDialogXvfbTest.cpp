// Message dialogs on a real X server (Xvfb, xcb platform), driven with
// xdotool from a thread of its own as a user would: a click on a button
// (or a menu entry) whose handler shows a box, one Return, the box closed
// with its default answer.
//
// A picture of the first box is left at <build>/gui/msgdialog-xvfb-1.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "controls/forms/QXMsgDialogs.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "testing/PrivateFolders.h"
#include "testing/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

QString g_display;
QString g_skip;

template <typename Fn>
void OnGui(Fn fn)
{
    QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

using tallytest::WaitFor;

QString XDo(const QStringList& args)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

class MsgDialogOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!g_skip.isEmpty())
            GTEST_SKIP() << g_skip.toStdString();
    }
};

// The message box in front once it is on the screen (its window exposed).
TQXMessageDialog* ShownBox()
{
    auto* box = qobject_cast<TQXMessageDialog*>(QApplication::activeModalWidget());
    return box && box->windowHandle() && box->windowHandle()->isExposed() ? box : nullptr;
}

void ClickAt(const QPoint& at, int button = 1)
{
    XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
    XDo({QStringLiteral("click"), QString::number(button)});
}

// Boxes opened from the mouse (a button's click, a speed button, a context
// menu's entry), each answered by one Return and nothing else: the key
// goes where X sends it, as the user's would.
TEST_F(MsgDialogOnXvfb, OneReturnAnswersEachBoxOpenedFromAClick)
{
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    window.setCentralWidget(central);
    window.resize(480, 360);
    QList<int> answers;
    auto* approve = new QPushButton(QStringLiteral("审核"), central);
    QObject::connect(approve, &QPushButton::clicked, &window,
                     [&] { answers << QXUtils::AskQuestion(QStringLiteral("是否审核当前凭证？")); });
    auto* run = new TQXSpeedButton(central);
    run->SetCaption(QStringLiteral("执行"));
    run->setMinimumHeight(30);
    QObject::connect(run, &TQXSpeedButton::OnClick, &window,
                     [&] { answers << QXUtils::AskSave(QStringLiteral("是否保存？")); });
    auto* grid = new QPushButton(QStringLiteral("凭证列表"), central);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* check = new QAction(QStringLiteral("成批复核"), grid);
    grid->addAction(check);
    QObject::connect(check, &QAction::triggered, &window,
                     [&] { answers << QXUtils::AskQuestion(QStringLiteral("是否复核选中的凭证？")); });
    auto* close = new QPushButton(QStringLiteral("期末结账"), central);
    QObject::connect(close, &QPushButton::clicked, &window, [&] {
        QXUtils::ShowErrorInfo(QStringLiteral("结帐失败。"));
        answers << mrOk;
        // A box after a box.
        answers << QXUtils::AskQuestion(QStringLiteral("是否继续？"));
    });
    for (QWidget* w : {static_cast<QWidget*>(approve), static_cast<QWidget*>(run), static_cast<QWidget*>(grid),
                       static_cast<QWidget*>(close)})
        layout->addWidget(w);

    const auto centre = [](QWidget* w) {
        QPoint at;
        OnGui([&] { at = w->mapToGlobal(w->rect().center()); });
        return at;
    };
    const auto clickMenuEntry = [&](QWidget* w, const QString& entry) {
        ClickAt(centre(w), 3);
        QPoint item;
        WaitFor(
            [&] {
                OnGui([&] {
                    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                        for (QAction* a : menu->actions())
                            if (a->text() == entry)
                                item = menu->mapToGlobal(menu->actionGeometry(a).center());
                });
                return !item.isNull();
            },
            5000);
        if (!item.isNull())
            ClickAt(item);
    };
    const struct {
        const char* name;
        std::function<void()> open;
        int boxes;
        bool shot;
    } cases[] = {
        {"button", [&] { ClickAt(centre(approve)); }, 1, true},
        {"speed button", [&] { ClickAt(centre(run)); }, 1, false},
        {"menu entry", [&] { clickMenuEntry(grid, QStringLiteral("成批复核")); }, 1, false},
        {"two boxes", [&] { ClickAt(centre(close)); }, 2, false},
    };

    QStringList faults;
    std::thread script([&] {
        for (const auto& c : cases) {
            // The main window active, as a window manager makes a new
            // window and the owner of a closed dialog (a bare X server has none).
            bool active = false;
            WaitFor([&] { OnGui([&] { window.activateWindow(); active = window.isActiveWindow(); }); return active; }, 5000);
            if (!active)
                faults << QStringLiteral("%1: the main window is not active").arg(QLatin1String(c.name));
            c.open();
            for (int n = 0; n < c.boxes; ++n) {
                QPointer<TQXMessageDialog> box;
                if (!WaitFor([&] { OnGui([&] { box = ShownBox(); }); return !box.isNull(); }, 5000)) {
                    faults << QStringLiteral("%1: no box %2").arg(QLatin1String(c.name)).arg(n + 1);
                    break;
                }
                if (c.shot) {
                    // The box as the user sees it, focus on its default button.
                    QDir().mkpath(QStringLiteral(TALLY_BUILD_DIR "/gui"));
                    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), g_display, QStringLiteral("-window"),
                                                                 QStringLiteral("root"),
                                                                 QStringLiteral(TALLY_BUILD_DIR "/gui/msgdialog-xvfb-%1.png").arg(n + 1)});
                }
                XDo({QStringLiteral("key"), QStringLiteral("Return")});
                bool open = true;
                if (!WaitFor([&] { OnGui([&] { open = box && box->isVisible(); }); return !open; }, 5000)) {
                    faults << QStringLiteral("%1: box %2 still open 5 s after one Return").arg(QLatin1String(c.name)).arg(n + 1);
                    OnGui([&] { if (box) box->done(-1); });
                }
            }
        }
        OnGui([] { QCoreApplication::exit(0); });
    });
    window.show();
    QApplication::exec();
    script.join();
    EXPECT_EQ(faults.join(u'\n').toStdString(), std::string());
    EXPECT_EQ(answers, (QList<int>{mrOk, mrYes, mrOk, mrOk, mrOk}));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const tallytest::PrivateFolders folders;
    int status = 0;
    {
        const tallytest::XvfbDisplay xvfb(QStringLiteral("1024x768x24"), {"Xvfb", "xdotool", "import"}, GTEST_FLAG_GET(list_tests));
        g_display = xvfb.Display();
        g_skip = xvfb.SkipReason();
        xvfb.SelectPlatform();
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
