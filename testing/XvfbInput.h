#pragma once
// The real mouse, keyboard and screen of the tests that run widgets on a
// private X server (XvfbDisplay.h): xdotool and import on the display the
// program runs on, and the main of such a test program (Xvfb started before
// the application, tests skipped with the reason where it could not be).
// Header only; the programs link Qt6::Test and GTest.

#include "testing/PrivateFolders.h"
#include "testing/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace tallytest::xvfb {

// The display and the reason to skip, set by RunTests.
inline QString& Display()
{
    static QString display;
    return display;
}
inline QString& SkipReason()
{
    static QString skip;
    return skip;
}

// xdotool with the test's display; waits for it to end.
inline void Xdotool(const QStringList& args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Display());
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), args);
    tool.waitForFinished(10000);
}

// A click (or two) of the real mouse at a widget's point.
inline void ClickAt(QWidget* w, const QPoint& p, bool twice = false)
{
    const QPoint global = w->mapToGlobal(p);
    Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    QTest::qWait(150);
    Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), twice ? QStringLiteral("2") : QStringLiteral("1"),
             QStringLiteral("1")});
    QTest::qWait(300);
}

// The whole screen as <folder>/<name> (the folder made when missing).
inline void Screenshot(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("DISPLAY=%1 import -window root '%2'")
                                                                      .arg(Display(), QDir(folder).filePath(name))});
}

// The main of a test program on Xvfb with one screen of that size, in the
// program's private folders (settings, data, temporary files).
inline int RunTests(int argc, char** argv, const QString& screen)
{
    ::testing::InitGoogleTest(&argc, argv);
    const PrivateFolders folders;
    int status = 0;
    {
        const XvfbDisplay xvfb(screen, {"Xvfb", "xdotool", "import"}, GTEST_FLAG_GET(list_tests));
        Display() = xvfb.Display();
        SkipReason() = xvfb.SkipReason();
        xvfb.SelectPlatform();
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}

} // namespace tallytest::xvfb
