// The client's main window on the in-process server with the framework's
// test plug-in: the log-in sequence and its failures, the re-login, the
// routing of the menu and toolbar commands to the interfaces of the active
// module form, the action sets of UpdateActions, the shared shortcuts, the
// close buttons and their debounce, the keep-alive, the status bar, the run
// box, closing (also the window destroyed under an open bill entry form), and
// pictures of the window and the about box.

#include "client/app/AboutBox.h"
#include "client/app/tests/MainFormTestUtil.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "platform/core/Settings.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using maintest::Drain;
using maintest::MainFormFixture;
using maintest::RoutedForm;
using maintest::TestMainForm;
using platform::Variant;

namespace {

// Gives the face text of the toolbar button with this object name. QLatin1String suits the name
// because it is plain ASCII; the caption that comes back may be Chinese and is compared as a
// QString.
QString Caption(TQXShellMainForm& w, const char* button)
{
    return w.Button(QLatin1String(button))->Caption();
}

// Sleeps through the close debounce with 20 ms to spare, so the next back click counts as a new
// one. The sleep handles no events, so timers and posted events that fell due meanwhile run in the
// Drain that follows.
void WaitPastDebounce()
{
    QThread::msleep(TQXShellMainForm::CloseDebounce + 20);
    Drain();
}

// ------------------------------------------------------------------ log-in sequence

TEST(MainLogin, ALogInShowsToolbarStatusAndMainPage)
{
    // The fixture shows the window and drains the event queue in its constructor, so the whole
    // log-in sequence has run before the first check. Later checks in this test read its results
    // and do not start anything.
    MainFormFixture f;
    TestMainForm& w = *f.window;
    ASSERT_TRUE(f.env.shell->LoggedIn());
    EXPECT_EQ(w.logins, 1);
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(w.plMainToolbar->isHidden());
    EXPECT_EQ(w.LoginFace(), nullptr);
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("LoginFaceFrom")), nullptr);
    EXPECT_TRUE(w.TimerLJ->isActive());

    // The main page is the shell's main page and the active form.
    const int mainPage = f.env.shell->MainPageHandle();
    // A handle of 0 means that no page was opened. The test stops here in that case, because the
    // Value calls below need a real form to ask.
    ASSERT_GT(mainPage, 0);
    EXPECT_EQ(w.ActiveFormHandle(), mainPage);
    EXPECT_EQ(f.Value(mainPage, "Kind").ToString(), QStringLiteral("S"));
    EXPECT_EQ(f.Value(mainPage, "ClassName").ToString(), QStringLiteral("TTestMainForm"));

    EXPECT_EQ(w.lbStatusDesc->text(), QStringLiteral("欢迎使用") + TQXShellMainForm::ProductTitle + QStringLiteral("。"));
    EXPECT_EQ(w.lbStatusOne->text(), QStringLiteral("  操作员：测试员  "));
    // Just the prefix is compared, since the accounting period comes from the server's data and is
    // not fixed by the test. The text is streamed so that a failure shows what the panel really
    // held.
    EXPECT_TRUE(w.lbStatusTwo->text().startsWith(QStringLiteral("  账期："))) << w.lbStatusTwo->text().toStdString();
    EXPECT_EQ(w.lbStatusThree->text(), QStringLiteral("  账套：测试账套  "));
    EXPECT_EQ(w.lbStatusFive->text(), QStringLiteral("  服务器：") + f.env.shell->Settings().Host + QStringLiteral("  "));

    // The toolbar captions after log-in; on the main page back means leave.
    EXPECT_EQ(Caption(w, "sbFirstPage"), QStringLiteral("首"));
    EXPECT_EQ(Caption(w, "sbDocSetup"), QStringLiteral("格式"));
    EXPECT_EQ(Caption(w, "sbBack"), QStringLiteral("退出"));
    EXPECT_EQ(w.Button(QStringLiteral("sbBack"))->toolTip(), QStringLiteral("退出系统"));
    EXPECT_FALSE(w.Button(QStringLiteral("sbClose"))->isEnabled());

    // The title bar stays hidden on a first start, and that is written.
    EXPECT_TRUE(w.plTitleBar->isHidden());
    EXPECT_FALSE(w.menModInfobar->isChecked());
    // Reads the setting through its own Settings object and not through the window, so the check
    // covers what was stored and not merely the state of the menu item.
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    EXPECT_TRUE(key.ValueExists(QStringLiteral("ShowTitleBar")));
    // The default passed is true, the opposite of what is expected. A missing or unreadable value
    // would therefore come back as true and fail, and false can come just from the stored value.
    EXPECT_FALSE(key.ReadBool(QStringLiteral("ShowTitleBar"), true));

    // The picture is for people to look at; no assertion compares it or checks that it was saved.
    w.grab().save(maintest::RenderFolder() + QStringLiteral("/mainwindow.png"));
}

// Covers a start where the user had switched the title bar on, then the way back. The fixture is
// built with false so that the window exists but has not been shown, which leaves room to store
// the value before the start sequence reads it.
TEST(MainLogin, AStoredTitleBarSettingIsShown)
{
    {
        platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
        key.WriteBool(QStringLiteral("ShowTitleBar"), true);
        key.Flush();
    }
    // The fixture cleans the key first: write it again between the two steps.
    MainFormFixture f(false);
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    key.WriteBool(QStringLiteral("ShowTitleBar"), true);
    key.Flush();
    f.window->show();
    Drain();
    EXPECT_FALSE(f.window->plTitleBar->isHidden());
    EXPECT_TRUE(f.window->menModInfobar->isChecked());

    // The toggle hides it again and stores the choice.
    f.window->SetModuleTitle(QStringLiteral("销售:订单"));
    // A module title is set before the bar is hidden so that the window caption has something to
    // carry. The first colon turns into the full-width one: 销售:订单 is shown as 销售：订单, followed by
    // the separator and the caption suffix.
    f.window->ToggleTitleBar(false);
    EXPECT_TRUE(f.window->plTitleBar->isHidden());
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("销售：订单 - ") + TQXShellMainForm::CaptionSuffix);
    // A fresh Settings object with the default true proves that the toggle stored false, as a
    // value that was not written would read as true.
    EXPECT_FALSE(platform::Settings(platform::SettingsScope::User, TChildShell::ClientRegPath)
                     .ReadBool(QStringLiteral("ShowTitleBar"), true));
}

// The log-in itself succeeds here, but the version check that follows it refuses the server. The
// window must then give one warning, close, drop the session and open no main page.
TEST(MainLogin, AnotherServerVersionClosesTheClient)
{
    MainFormFixture f(false);
    f.hook = [](const QString& method, platform::VariantArray& args) -> std::optional<Variant> {
        // The hook answers one query, GetVarinfo for VERNO, and lets the other calls through by
        // returning nullopt. The version goes back in the second argument, as the real call would
        // return it, and the Variant 0 is the call's own result.
        if (method == QLatin1String("GetVarinfo") && args.value(0).ToString() == QLatin1String("VERNO")) {
            args[1] = Variant(QStringLiteral("7.13"));
            return Variant(0);
        }
        return std::nullopt;
    };
    f.window->show();
    Drain();
    ASSERT_EQ(f.window->warnings.size(), 1);
    EXPECT_EQ(f.window->warnings.first(),
              QStringLiteral("此客户端版本与账套服务器版本不兼容，请安装与账套服务器版本相同的客户端软件。"));
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.env.shell->LoggedIn());
    // A wait count of 0 shows that the early exit closed the waits it had begun. One left open
    // would keep the shell in its waiting state, in which KeepAlive, for one, makes no call.
    EXPECT_EQ(f.env.shell->WaitCount(), 0);
    EXPECT_EQ(f.env.shell->MainPageHandle(), 0);
}

// The log-in callback is replaced before the window is shown, since showing it starts the
// sequence. Cancelling must leave the window closed and the connection shut, not just the user
// logged out.
TEST(MainLogin, ACancelledLogInLeavesNoSession)
{
    MainFormFixture f(false);
    f.window->login = [] { return int(QDialog::Rejected); };
    f.window->show();
    Drain();
    EXPECT_TRUE(f.window->LoginCancelled());
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.env.shell->LoggedIn());
    EXPECT_FALSE(f.env.shell->GetConnection().Connected());
    EXPECT_EQ(f.env.shell->WaitCount(), 0);
    // Activating the window again never starts another log-in.
    f.window->show();
    Drain();
    EXPECT_EQ(f.window->logins, 1);
}

// The page's library loads, but its form cannot be shown. That counts as a failed start: the
// window closes and the session ends. Compare the next test, where the library itself is missing
// and the window stays.
TEST(MainLogin, AMainPageThatCannotOpenClosesTheWindow)
{
    MainFormFixture f(false);
    // SFMF becomes the test plug-in's form that cannot show.
    f.env.server.SystemExecute(QStringLiteral("UPDATE T0000110 SET ClassName = 'TTestHiddenForm' WHERE MCode = 'SFMF'"));
    f.window->show();
    Drain();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.env.shell->LoggedIn());
    EXPECT_EQ(f.env.shell->WaitCount(), 0);
}

// With the library missing there is no main page, yet the user remains logged in and can use the
// menu and toolbar. The failure is reported once, and the log-in face still has to give way to the
// toolbar.
TEST(MainLogin, AMainPageLibraryThatIsMissingIsReportedAndTheWindowStays)
{
    MainFormFixture f(false);
    f.env.server.SystemExecute(QStringLiteral("UPDATE T0000110 SET DllFile = 'nosuchlib.dll' WHERE MCode = 'SFMF'"));
    f.window->show();
    Drain();
    ASSERT_EQ(f.window->errors.size(), 1);
    EXPECT_TRUE(f.window->errors.first().contains(QStringLiteral("nosuchlib")))
        << f.window->errors.first().toStdString();
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_TRUE(f.env.shell->LoggedIn());
    EXPECT_EQ(f.window->LoginFace(), nullptr);
    EXPECT_FALSE(f.window->plMainToolbar->isHidden());
    // Both counters must be back at 0 although opening the page failed half-way. A missing EndWait
    // or its update counterpart on the error path would show up here as a count above 0.
    EXPECT_EQ(f.env.shell->WaitCount(), 0);
    EXPECT_EQ(f.env.shell->UpdateCount(), 0);
}

TEST(MainLogin, TheModuleTreeOpensAgainInTheProcessNextWindow)
{
    // Two desks one after the other in one process, each with its shell and
    // server: the console's library is unloaded with the first window and
    // loaded again by the second, whose tree must not depend on anything the
    // first load left registered in the process.
    for (int run = 1; run <= 2; ++run) {
        // Names the pass in failure messages, so that a tree missing on run 2 alone can be told
        // from one that never opens.
        SCOPED_TRACE(run);
        MainFormFixture f(false);
        // The main page's row is changed while the window is still hidden, because the log-in
        // sequence that uses it starts with show(). The fixture is local to the loop body, so run
        // 1 is torn down completely before run 2 begins.
        f.env.server.SystemExecute(QStringLiteral("UPDATE T0000110 SET DllFile = 'navhub.dll', ClassName = 'TMainForm' "
                                                  "WHERE MCode = 'SFMF'"));
        f.window->show();
        Drain();
        ASSERT_TRUE(f.env.shell->LoggedIn());
        EXPECT_TRUE(f.window->errors.isEmpty()) << f.window->errors.join(u'\n').toStdString();
        const int page = f.env.shell->MainPageHandle();
        ASSERT_GT(page, 0);
        auto* tree = tallytest::FormOf(page)->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        EXPECT_GT(tree->topLevelItemCount(), 0);
    }
}

// ------------------------------------------------------------------ re-login

TEST(MainRelogin, AFormThatRefusesKeepsEverything)
{
    // The entry form is opened with CanClose set to false, so it refuses when the re-login asks
    // the open forms to close. The refusal has to come before the session is touched: the log-in
    // count, LOGINID, main page and active form are the same afterwards.
    MainFormFixture f;
    TestMainForm& w = *f.window;
    const int mainPage = f.env.shell->MainPageHandle();
    const int entry = f.env.shell->OpenModule(QStringLiteral("TST2"), 0, QStringLiteral("O"), QStringLiteral("CanClose"),
                                              Variant(false));
    ASSERT_GT(entry, 0);
    Drain();
    const QString login = f.env.shell->Var(QStringLiteral("LOGINID")).ToString();
    f.env.shell->Relogin();
    Drain();
    EXPECT_EQ(w.logins, 1);
    EXPECT_EQ(w.ActiveFormHandle(), entry);
    EXPECT_EQ(f.env.shell->Var(QStringLiteral("LOGINID")).ToString(), login);
    EXPECT_EQ(f.env.shell->MainPageHandle(), mainPage);
    EXPECT_EQ(f.env.shell->WaitCount(), 0);
    EXPECT_EQ(w.lbStatusDesc->text(), QStringLiteral("就绪"));
}

// Here the open list form agrees to close. A new LOGINID proves that a second session was opened,
// while the unchanged main page handle proves that the page was kept and not built again.
TEST(MainRelogin, AnAcceptedReloginShowsTheSameMainPageAgain)
{
    MainFormFixture f;
    TestMainForm& w = *f.window;
    const int mainPage = f.env.shell->MainPageHandle();
    ASSERT_GT(f.env.shell->OpenModule(QStringLiteral("TST1"), 0, QStringLiteral("O"), QString(), Variant::Null()), 0);
    Drain();
    const QString firstLogin = f.env.shell->Var(QStringLiteral("LOGINID")).ToString();
    w.menRelogin->trigger();
    Drain();
    EXPECT_EQ(w.logins, 2);
    // The value -1 is what the test window starts with, so it means HaltProcess was not called. A
    // cancelled re-login would have put 0 there.
    EXPECT_EQ(w.halted, -1);
    ASSERT_TRUE(f.env.shell->LoggedIn());
    EXPECT_NE(f.env.shell->Var(QStringLiteral("LOGINID")).ToString(), firstLogin);
    EXPECT_EQ(f.env.shell->MainPageHandle(), mainPage);
    EXPECT_EQ(w.ActiveFormHandle(), mainPage);
    EXPECT_EQ(f.Value(mainPage, "Kind").ToString(), QStringLiteral("S"));
    EXPECT_EQ(f.env.shell->WaitCount(), 0);
    EXPECT_EQ(f.env.shell->UpdateCount(), 0);
}

TEST(MainRelogin, TheMainLibraryHoldsOnlyTheDatasetsOfTheOpenSession)
{
    // The main page's library survives the re-login: while the new log-in
    // runs it holds none of the ended session's datasets, then the new ones.
    MainFormFixture f;
    TestMainForm& w = *f.window;
    const int mainPage = f.env.shell->MainPageHandle();
    EXPECT_EQ(f.Value(mainPage, "SessionData").ToString(), QStringLiteral("current"));
    QString duringLogin;
    // The fixture's callback is copied before it is replaced. The new lambda calls the copy;
    // calling w.login from inside itself would recurse without end.
    const auto logIn = w.login;
    w.login = [&] {
        // This runs between the end of the old session and the start of the new one, the one
        // moment at which the library should hold no datasets. The main page's handle is still
        // valid then, which is why the form can be asked.
        duringLogin = f.Value(mainPage, "SessionData").ToString();
        return logIn();
    };
    w.menRelogin->trigger();
    Drain();
    ASSERT_EQ(w.logins, 2);
    EXPECT_EQ(duringLogin, QStringLiteral("none"));
    EXPECT_EQ(f.Value(mainPage, "SessionData").ToString(), QStringLiteral("current"));
}

// A first log-in that is cancelled closes the window, whereas a cancelled re-login calls
// HaltProcess with exit code 0. The test window records the code and returns, so the test goes on
// and can check that no session is left.
TEST(MainRelogin, ACancelledReloginEndsTheProcess)
{
    MainFormFixture f;
    f.window->login = [] { return int(QDialog::Rejected); };
    f.env.shell->Relogin();
    Drain();
    EXPECT_EQ(f.window->halted, 0);
    EXPECT_FALSE(f.env.shell->LoggedIn());
}

// ------------------------------------------------------------------ routing

// Which interface answers an action (enabled here as a form's own refresh
// would; which actions the window enables is UpdateActions' test).
struct RouteCase {
    // Offer flags joined with OR; the form answers QueryInterface for these interfaces and, in
    // addition, for IQXChildForm.
    int offers;
    const char* action;
    const char* expected;   // the call, or "" for none
};

// Runs a table of commands against forms with different interfaces. The same action can end in
// different places: BillSetup reaches Doc.Setup on a document form and List.Setup on a list form,
// and DataFind reaches nothing on a form that offers just the edit interface.
TEST(MainRouting, EachCommandReachesTheInterfaceTheFormOffers)
{
    using namespace maintest;
    const int doc = OfferData | OfferRow | OfferDoc;
    const RouteCase cases[] = {
        // Document forms.
        {doc, "FileSave", "Child.Save"},
        {doc, "FilePrint", "Child.Print"},
        {doc, "FilePrintPreview", "Child.PrintPreview"},
        {doc, "BillShowKJDoc", "Child.ShowVoucher"},
        {doc, "BillSerialNo", "Child.SerialBatchNo"},
        {doc, "BillBatchNo", "Child.SerialBatchNo"},
        {doc, "BillAccessories", "Child.Accessories"},
        {doc, "FileToMSExcel", "Child.ToExcel"},
        {doc, "DataFind", "Data.Find"},
        {doc, "DataAppend", "Data.Append"},
        {doc, "DataNext", "Data.Next"},
        {doc, "DataFirst", "Data.First"},
        {doc, "DataRowInsert", "Row.RowInsert"},
        {doc, "DataRowCopy", "Row.RowCopy"},
        {doc, "DataRowColCopyForNext", "Row.RowColCopyForNext"},
        {doc, "DataRowForCustM", "Row.PickCustomerItems"},
        {doc, "BillDemandList", "Row.DemandList"},
        {doc, "BillSetup", "Doc.Setup"},
        {doc, "BillPartQuery", "Doc.PartQuery"},
        {doc, "BillToText", "Doc.ToText"},
        {doc, "BillBaseDoc", "Doc.BaseDoc"},
        {doc, "BillShowSaveTo", "Doc.ShowSaveTo"},
        {doc, "BillVolAndWeight", "Doc.VolumeAndWeight"},
        // A list form: the list fallbacks.
        {OfferList, "DataFind", "List.Find"},
        {OfferList, "DataNext", "List.Next"},
        {OfferList, "DataLast", "List.Last"},
        {OfferList, "BillDemandList", "List.ForecastStock"},
        {OfferList, "BillSetup", "List.Setup"},
        {OfferList, "DataAppend", ""},
        {OfferList, "DataDelete", ""},
        {OfferList, "BillPartQuery", ""},
        {OfferList, "FilePrint", "Child.Print"},
        // An edit form navigates through its own interface.
        {OfferEdit, "DataPrior", "Edit.Prior"},
        {OfferEdit, "FileSave", "Child.Save"},
        {OfferEdit, "DataFind", ""},
        // A data form without the row interface gets no row commands.
        {OfferData, "DataRowAppend", ""},
        {OfferData, "DataNext", "Data.Next"},
    };
    MainFormFixture f;
    for (const RouteCase& c : cases) {
        // A new form is routed for each row, so its log starts empty and calls from an earlier row
        // cannot leak in. The earlier forms stay alive in the fixture but are no longer active.
        RoutedForm& form = f.Route(c.offers);
        QAction* action = f.window->Action(QLatin1String(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        action->setEnabled(true);
        action->trigger();
        // The whole log is compared, not searched. A command that reaches the right interface and
        // a second one as well fails, and for the rows with an empty string a single logged call
        // is enough to fail.
        const QStringList expected = *c.expected ? QStringList{QLatin1String(c.expected)} : QStringList{};
        EXPECT_EQ(form.log, expected) << c.action << " offers " << c.offers;
    }
}

// Covers commands that have no row in the table above because they start from a menu entry or a
// toolbar button. The second Route makes the document form active, so its two clicks must go to
// that form's log and leave the list form's out of it.
TEST(MainRouting, ListCommandsOfTheMenuAndToolbar)
{
    using namespace maintest;
    MainFormFixture f;
    RoutedForm& list = f.Route(OfferList);
    f.window->menExportTo->trigger();
    f.window->Button(QStringLiteral("sbSortBy"))->Click();
    EXPECT_EQ(list.log, (QStringList{"List.ExportTo", "List.SortBy"}));

    // The document form's own "show as" button.
    RoutedForm& doc = f.Route(OfferDoc);
    f.window->Button(QStringLiteral("sbShowSaveTo"))->Click();
    f.window->Button(QStringLiteral("sbEnter"))->Click();
    EXPECT_EQ(doc.log, (QStringList{"Doc.ShowSaveTo", "Doc.ToText"}));
}

// These commands belong to the window and need no module form. The test window records a word in
// place of opening a dialog, so the list shows both that each handler ran and in which order.
TEST(MainRouting, HandlersOpenTheirDialogs)
{
    MainFormFixture f;
    for (const char* name : {"HelpAbout", "menUpline", "menHistoryUpline", "FileModifyPassword"})
        f.window->Action(QLatin1String(name))->trigger();
    EXPECT_EQ(f.window->dialogs, (QStringList{"about", "request", "history", "password"}));
}

// ------------------------------------------------------------------ UpdateActions

QStringList Enabled(TQXShellMainForm& w)
{
    // The result keeps the order of this table, with sbSortBy and menExportTo after it, and
    // expected lists must be written in that order. An action that is not listed here goes
    // unnoticed: BillVolAndWeight, for example, is enabled for an edit form and does not appear.
    static const char* const watched[] = {
        "BillToText", "FilePrint", "FilePrintPreview", "FileSave", "DataFind", "DataAppend", "DataDelete", "DataCancel",
        "DataResume", "DataClose", "DataCopy", "DataNext", "DataPrior", "DataFirst", "DataLast", "DataRowInsert",
        "DataRowAppend", "DataRowDelete", "DataRowMEnter", "DataRowCopy", "DataRowColCopyForPrior",
        "DataRowColCopyForNext", "DataRowExport", "DataRowImport", "BillDemandList", "BillBaseDoc", "BillTargetDoc",
        "BillLastPrice", "BillSetup", "BillPartQuery", "BillShowSaveTo", "BillSerialNo", "BillBatchNo",
        "BillShowKJDoc", "BillItemAttribute", "BillAccessories", "BillUnToText",
    };
    QStringList out;
    for (const char* name : watched) {
        if (w.Action(QLatin1String(name))->isEnabled())
            out << QLatin1String(name);
    }
    if (w.Button(QStringLiteral("sbSortBy"))->isEnabled())
        out << QStringLiteral("sbSortBy");
    if (w.menExportTo->isEnabled())
        out << QStringLiteral("menExportTo");
    return out;
}

// Walks one window through four kinds of active form and compares the complete set each time. This
// also catches actions that stay enabled from the form before, for instance FileSave, which the
// document form has and the list form must not.
TEST(MainUpdateActions, TheSetsFollowTheInterfacesOfTheActiveForm)
{
    using namespace maintest;
    MainFormFixture f;
    TestMainForm& w = *f.window;

    // The flags 1, 2 and 4 give 7: a form with data, row and document commands but without list
    // commands, so sbSortBy and menExportTo are absent from the expected set. Route has already
    // refreshed the actions when it returns.
    RoutedForm& docForm = f.Route(OfferData | OfferRow | OfferDoc);
    EXPECT_EQ(Enabled(w), (QStringList{"BillToText", "FilePrint", "FilePrintPreview", "FileSave", "DataFind",
                                       "DataAppend", "DataDelete", "DataNext", "DataPrior", "DataFirst", "DataLast",
                                       "DataRowInsert", "DataRowAppend", "DataRowDelete", "DataRowMEnter",
                                       "DataRowCopy", "DataRowColCopyForPrior", "DataRowColCopyForNext",
                                       "DataRowExport", "DataRowImport", "BillDemandList", "BillBaseDoc",
                                       "BillTargetDoc", "BillLastPrice", "BillSetup", "BillPartQuery",
                                       "BillShowSaveTo"}));
    // Step 10: the form's own refresh comes last.
    w.RefreshShellActions();
    // Route empties the log after its own refresh, so the single entry comes from the one explicit
    // refresh above.
    EXPECT_EQ(docForm.log, QStringList{"Child.UpdateShellActions"});
    EXPECT_EQ(Caption(w, "sbBack"), QStringLiteral("返回"));
    EXPECT_TRUE(w.Button(QStringLiteral("sbClose"))->isEnabled());
    EXPECT_EQ(Caption(w, "sbPrint"), QStringLiteral("预览"));
    w.ToggleTitleBar(true);
    w.SetModuleTitle(QStringLiteral("销售:销售订单"));
    w.grab().save(maintest::RenderFolder() + QStringLiteral("/mainwindow-document.png"));

    f.Route(OfferList);
    EXPECT_EQ(Enabled(w), (QStringList{"FilePrint", "FilePrintPreview", "DataFind", "BillDemandList", "BillSetup",
                                       "sbSortBy", "menExportTo"}));

    f.Route(OfferEdit);
    EXPECT_EQ(Enabled(w), (QStringList{"FilePrint", "FilePrintPreview", "FileSave"}));

    // A form with no command interface (the main page of the test plug-in).
    f.routed.clear();
    Drain();
    w.RefreshShellActions();
    EXPECT_EQ(w.ActiveFormHandle(), f.env.shell->MainPageHandle());
    EXPECT_EQ(Enabled(w), QStringList{});
    EXPECT_EQ(Caption(w, "sbBack"), QStringLiteral("退出"));
}

// The window has not been shown, so no log-in has run and no form is active. The refresh must cope
// with that and switch the dependent actions off.
TEST(MainUpdateActions, WithoutAnyFormEverythingDependingIsDisabled)
{
    MainFormFixture f(false);
    f.window->RefreshShellActions();
    EXPECT_EQ(Enabled(*f.window), QStringList{});
}

// ------------------------------------------------------------------ shortcuts

TEST(MainShortcuts, ASharedKeyFiresTheFirstEnabledActionInListOrder)
{
    using namespace maintest;
    // Three actions share F7, namely DataNext, BillSerialNo and DataRowForCustM. The dispatcher
    // goes by enabled state and list position, so the steps below change what is enabled and watch
    // the answer move from one action to the next.
    MainFormFixture f;
    TestMainForm& w = *f.window;
    EXPECT_EQ(w.ActionsOfShortcut(QKeySequence(QStringLiteral("F7"))).size(), 3);

    // A document form: Ctrl+W is the stock query, F7 the next document, F5 the first.
    RoutedForm& doc = f.Route(OfferData | OfferRow | OfferDoc);
    EXPECT_EQ(w.DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+W"))), QStringLiteral("BillPartQuery"));
    EXPECT_EQ(w.DispatchShortcut(QKeySequence(QStringLiteral("F7"))), QStringLiteral("DataNext"));
    EXPECT_EQ(w.DispatchShortcut(QKeySequence(QStringLiteral("F5"))), QStringLiteral("DataFirst"));
    EXPECT_EQ(doc.log, (QStringList{"Doc.PartQuery", "Data.Next", "Data.First"}));

    // An edit form: Ctrl+W falls to the volume command.
    RoutedForm& editForm = f.Route(OfferEdit);
    // The return value names the action that fired, while the log tells whether a form was
    // reached. On the edit form BillPartQuery is disabled, so Ctrl+W fires BillVolAndWeight, which
    // finds no document interface and logs nothing.
    EXPECT_EQ(w.DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+W"))), QStringLiteral("BillVolAndWeight"));
    EXPECT_EQ(editForm.log, QStringList{});   // the edit form has no document commands

    // With next disabled, F7 goes to the serial numbers once a form enables
    // them, else to the customer models.
    f.routed.clear();
    Drain();
    w.RefreshShellActions();
    EXPECT_EQ(w.DispatchShortcut(QKeySequence(QStringLiteral("F7"))), QStringLiteral("DataRowForCustM"));
    w.SetActionState(QStringLiteral("BillSerialNo"), true, true);
    // DataRowForCustM was the answer just before and nothing has disabled it, so getting
    // BillSerialNo now shows that it stands earlier in the list.
    EXPECT_EQ(w.DispatchShortcut(QKeySequence(QStringLiteral("F7"))), QStringLiteral("BillSerialNo"));
    EXPECT_EQ(w.DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+K"))), QString());
}

// The previous test calls the dispatcher directly; this one sends real key events to the form
// inside the window. They have to find their way from the focused child to the window's shortcuts,
// which needs an active window, hence the skip on platforms that do not give one.
TEST(MainShortcuts, AKeyPressReachesTheDispatcher)
{
    using namespace maintest;
    MainFormFixture f;
    RoutedForm& doc = f.Route(OfferData | OfferRow | OfferDoc);
    f.window->activateWindow();
    QApplication::setActiveWindow(f.window.get());
    Drain();
    if (QApplication::activeWindow() != f.window.get())
        GTEST_SKIP() << "the platform does not activate windows";
    doc.setFocus();
    QTest::keyClick(&doc, Qt::Key_F7);
    QTest::keyClick(&doc, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(doc.log, (QStringList{"Data.Next", "Doc.PartQuery"}));
}

// ------------------------------------------------------------------ close buttons

TEST(MainClose, TwoBackClicksWithinTheDebounceCloseOneForm)
{
    // Three levels are open: main page, list, and an entry form whose parent is the list. A back
    // click closes the top one. A second click inside the interval must not take the list too, so
    // nothing slow may be put between the first two clicks.
    MainFormFixture f;
    TestMainForm& w = *f.window;
    // Starts the test outside the interval, so that the first back click below cannot be the one
    // that is ignored.
    WaitPastDebounce();
    const int list = f.env.shell->OpenModule(QStringLiteral("TST1"), 0, QStringLiteral("O"), QString(), Variant::Null());
    const int entry = f.env.shell->OpenModule(QStringLiteral("TST2"), list, QStringLiteral("O"), QString(), Variant::Null());
    ASSERT_GT(entry, 0);
    Drain();
    ASSERT_EQ(w.ActiveFormHandle(), entry);

    w.sbBackClick();
    Drain();
    EXPECT_EQ(w.ActiveFormHandle(), list);
    w.sbBackClick();   // within 100 ms: ignored
    Drain();
    EXPECT_EQ(w.ActiveFormHandle(), list);
    // Checks that the list form still exists and was not merely left as the reported active
    // handle.
    EXPECT_NE(FormHandles::Widget(list), nullptr);

    WaitPastDebounce();
    w.sbBackClick();
    Drain();
    EXPECT_EQ(w.ActiveFormHandle(), f.env.shell->MainPageHandle());
    EXPECT_EQ(Caption(w, "sbBack"), QStringLiteral("退出"));
}

// With no module form above it, the main page has nothing to go back to, and the same button
// leaves the program. This is the behaviour behind the caption 退出 that the button shows on this
// page.
TEST(MainClose, BackOnTheMainPageClosesTheClient)
{
    MainFormFixture f;
    WaitPastDebounce();
    f.window->sbBackClick();
    Drain();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.env.shell->LoggedIn());
}

TEST(MainClose, AModalBoxOpenDefersTheCloseUntilItIsGone)
{
    // A close asked for while a module form's modal box runs its loop (the
    // form's handler below it on the stack) frees nothing under the box:
    // the window closes once the box is gone.
    MainFormFixture f;
    const int handle = f.env.shell->OpenModule(QStringLiteral("TST1"), 0, QStringLiteral("O"), QString(), Variant::Null());
    ASSERT_GT(handle, 0);
    Drain();
    // A QPointer turns null when the form is deleted, so the test can ask whether it still exists
    // without touching freed memory.
    QPointer<QWidget> form = tallytest::FormOf(handle);
    ASSERT_FALSE(form.isNull());
    bool formDuringBox = false, visibleDuringBox = false;
    // The timer puts the box on the stack below an event handler, as in real use, and using the
    // form as context cancels the call if the form goes first. box.exec() then runs a nested event
    // loop, in which the inner timer asks the window to close.
    QTimer::singleShot(0, form, [&] {
        QDialog box(form);
        box.setModal(true);
        QTimer::singleShot(10, &box, [&] {
            f.window->close();
            // Drain also delivers deferred deletions inside the nested loop. If the close had
            // already scheduled the form's deletion, the form would vanish here and formDuringBox
            // would be false.
            Drain();
            formDuringBox = !form.isNull();
            visibleDuringBox = f.window->isVisible();
            box.accept();
        });
        box.exec();
    });
    // Gives the postponed close up to 50 rounds of 20 ms, about a second, and leaves as soon as
    // the window is hidden. A close that does not come ends in a failed check and not in a hang.
    for (int i = 0; i < 50 && f.window->isVisible(); ++i) {
        QThread::msleep(20);
        Drain();
    }
    EXPECT_TRUE(formDuringBox);
    EXPECT_TRUE(visibleDuringBox);
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(f.env.shell->LoggedIn());
}

// Leaving is tried twice against the same form. While CanClose is false, the window, the session
// and the active form must survive; after the parameter is set to true, FileExit closes
// everything. The second half shows that the first refusal left nothing blocked.
TEST(MainClose, AFormThatRefusesKeepsTheWindowOpen)
{
    MainFormFixture f;
    const int entry = f.env.shell->OpenModule(QStringLiteral("TST2"), 0, QStringLiteral("O"), QStringLiteral("CanClose"),
                                              Variant(false));
    ASSERT_GT(entry, 0);
    Drain();
    f.window->Action(QStringLiteral("Action1"))->trigger();   // F12 leaves like "退出"
    Drain();
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_TRUE(f.env.shell->LoggedIn());
    EXPECT_EQ(f.window->ActiveFormHandle(), entry);

    f.env.shell->SetFormParams(entry, QStringLiteral("O"), QStringLiteral("CanClose"), Variant(true));
    f.window->Action(QStringLiteral("FileExit"))->trigger();
    Drain();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_FALSE(f.env.shell->LoggedIn());
}

TEST(MainClose, TheWindowDestroyedWithABillEntryFormOpen)
{
    // The requisition's bill entry form saves its column layout as it closes,
    // inside a wait: the wait reaches the window through the shell, so the
    // form must close while the whole window still stands.
    MainFormFixture f;
    const int entry = f.env.shell->OpenModule(QStringLiteral("PURC"), 0, QStringLiteral("C"), QString(), Variant::Null());
    ASSERT_GT(entry, 0) << f.window->errors.join(u'\n').toStdString();
    Drain();
    QPointer<QWidget> form = tallytest::FormOf(entry);
    ASSERT_FALSE(form.isNull());
    // Makes sure the module really opened the class whose closing starts a wait. With another form
    // the test could pass without touching the case it is for.
    ASSERT_TRUE(form->inherits("TBillEntryForm"));
    // Destroys the window without a close() before it, so no close handling has emptied the window
    // first. The fixture's destructor resets the pointer again, which does nothing once it is
    // null.
    f.window.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(f.env.shell->Frame(), nullptr);
    EXPECT_EQ(f.env.shell->WaitCount(), 0);
}

// ------------------------------------------------------------------ keep-alive

TEST(MainKeepAlive, SkippedInsideAWaitAndStoppedAfterAFailure)
{
    MainFormFixture f;
    TestMainForm& w = *f.window;
    int calls = 0;
    bool fail = false;
    // Counts the keep-alive's server call and, when fail is set, throws as a broken connection
    // would. The hook is installed after the log-in, so calls made during the log-in are not
    // counted.
    f.hook = [&](const QString& method, platform::VariantArray&) -> std::optional<Variant> {
        if (method != QLatin1String("GetLastErrorInfo"))
            return std::nullopt;
        ++calls;
        if (fail)
            throw platform::IoError(QStringLiteral("与账套服务器的连接已断开。"));
        return Variant(QString());
    };
    // KeepAlive is called directly, without waiting for TimerLJ. Inside the wait it must return
    // without calling the server, so the count is still 0 after EndWait and becomes 1 with the
    // next call.
    f.env.shell->BeginWait();
    w.KeepAlive();
    f.env.shell->EndWait(false);
    EXPECT_EQ(calls, 0);
    w.KeepAlive();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.errors.isEmpty());

    fail = true;
    w.KeepAlive();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(w.errors, QStringList{QStringLiteral("与账套服务器的连接已断开。")});
    EXPECT_EQ(w.lbStatusDesc->text(), QStringLiteral("与账套服务器的连接已断开。"));
    // The timer has to stop after the failure; otherwise the same error would be reported again at
    // each tick.
    EXPECT_FALSE(w.TimerLJ->isActive());
}

// ------------------------------------------------------------------ status bar, title, run box

TEST(MainStatus, TextsAndIconsByKind)
{
    MainFormFixture f;
    TestMainForm& w = *f.window;
    struct Case {
        // Chooses the shell method to call, while kind goes along as its second argument. The two
        // can disagree, which the last row uses.
        int op;   // 0 information, 1 warning, 2 error
        const char* text;
        const char* kind;
        // A null pointer stands for the welcome text, expected when the given text is blank.
        const char* shown;
        bool info, warning;
    };
    const QString welcome = QStringLiteral("欢迎使用") + TQXShellMainForm::ProductTitle + QStringLiteral("。");
    // The kind decides the icon, not the method: the last row sends a warning with kind O and
    // expects the information icon. Kind E shows neither of these two icons. The blank row follows
    // one that shows an icon, so it also proves that the icon is taken away.
    const Case cases[] = {
        {0, "已保存", "O", "已保存", true, false},
        {0, "   ", "", nullptr, false, false},
        {1, "库存不足", "W", "库存不足", false, true},
        {2, "保存失败", "E", "保存失败", false, false},
        {1, "注意", "O", "注意", true, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString kind = QLatin1String(c.kind);
        if (c.op == 0)
            f.env.shell->StatusInformation(text, kind);
        else if (c.op == 1)
            f.env.shell->StatusWarning(text, kind);
        else
            f.env.shell->StatusError(text, kind);
        EXPECT_EQ(w.lbStatusDesc->text(), c.shown ? QString::fromUtf8(c.shown) : welcome) << c.text;
        EXPECT_EQ(!w.imgInformation->isHidden(), c.info) << c.text;
        EXPECT_EQ(!w.imgWarning->isHidden(), c.warning) << c.text;
    }
    w.ClearStatus();
    EXPECT_EQ(w.lbStatusDesc->text(), QString());
    EXPECT_EQ(w.lbStatusFive->text(), QString(18, QLatin1Char(' ')));

    // Two colons show that just the first, between module and page, is replaced by the full-width
    // form; the second stays as it was typed.
    f.env.shell->SetModuleTitle(QStringLiteral("采购:订单:明细"));
    EXPECT_EQ(w.lbTitleBar->text(), QStringLiteral("采购：订单:明细"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("采购：订单:明细 - TolvanOrvex财务软件"));
}

// Enters the same code twice with blanks around it. The blanks must be cut off before the code is
// opened and listed, and the second entry must not add a second line, so the list ends with the
// one item TST1.
TEST(MainRunBox, EnterOpensTheModuleOnceListed)
{
    MainFormFixture f;
    TestMainForm& w = *f.window;
    for (int i = 0; i < 2; ++i) {
        w.cbxRunItem->setEditText(QStringLiteral("  TST1 "));
        w.RunItem();
        Drain();
    }
    EXPECT_EQ(w.cbxRunItem->count(), 1);
    EXPECT_EQ(w.cbxRunItem->itemText(0), QStringLiteral("TST1"));
    const int handle = w.ActiveFormHandle();
    ASSERT_NE(handle, f.env.shell->MainPageHandle());
    EXPECT_EQ(f.Value(handle, "Kind").ToString(), QStringLiteral("U"));
    EXPECT_EQ(f.Value(handle, "ClassName").ToString(), QStringLiteral("TTestListForm"));

    // An unknown code is reported; nothing else happens.
    w.cbxRunItem->setEditText(QStringLiteral("NOPE"));
    w.RunItem();
    // There is no Drain before this check, so the error has to be reported by the time RunItem
    // returns.
    EXPECT_EQ(w.errors.size(), 1);
}

// The setting holds a program name that is looked up: sh is found on a Unix system and comes back
// as a full path, and an unknown name gives an empty string. The value is deleted at the end so
// that later tests do not find it.
TEST(MainCalculator, TheSettingNamesTheProgram)
{
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    key.WriteString(QStringLiteral("Calculator"), QStringLiteral("sh"));
    EXPECT_TRUE(TQXShellMainForm::FindCalculator().endsWith(QStringLiteral("/sh")));
    key.WriteString(QStringLiteral("Calculator"), QStringLiteral("no-such-calculator-here"));
    EXPECT_EQ(TQXShellMainForm::FindCalculator(), QString());
    key.DeleteValue(QStringLiteral("Calculator"));
}

// ------------------------------------------------------------------ about box

TEST(MainAbout, ShowsTitleVersionAndClosesOnEscape)
{
    TAboutBoxForm about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于系统"));
    EXPECT_EQ(about.lbProcdesc->text(), TQXShellMainForm::ProductTitle);
    EXPECT_EQ(about.lbVerInfo->text(), QStringLiteral("2013 (内部版本号 7.13.23)"));
    about.show();
    Drain();
    about.grab().save(maintest::RenderFolder() + QStringLiteral("/aboutbox.png"));
    QTest::keyClick(&about, Qt::Key_Escape);
    // QDialog itself answers Escape with Rejected. Accepted shows that the box handles the key on
    // its own, like a press of its button.
    EXPECT_EQ(about.result(), int(QDialog::Accepted));
}

} // namespace

namespace {

// The edit commands have no target of their own and work on whichever widget has the focus, so the
// test places an editor in the window and focuses it. Where the platform gives no focus there is
// nothing to test, and it is skipped.
TEST(MainEdit, EditCommandsActOnTheFocusedEditor)
{
    MainFormFixture f;
    // The title bar becomes the editor's parent and deletes it, so the test does not. The bar is
    // hidden on a first start and has to be shown, because a widget in a hidden parent cannot take
    // the focus.
    auto* editor = new QLineEdit(QStringLiteral("abc"), f.window->plTitleBar);
    f.window->plTitleBar->show();
    editor->show();
    f.window->activateWindow();
    QApplication::setActiveWindow(f.window.get());
    editor->setFocus();
    Drain();
    if (QApplication::focusWidget() != editor)
        GTEST_SKIP() << "the platform gives no focus";
    f.window->Action(QStringLiteral("EditSelectAll"))->trigger();
    EXPECT_EQ(editor->selectedText(), QStringLiteral("abc"));
    f.window->Action(QStringLiteral("EditDelete"))->trigger();
    EXPECT_EQ(editor->text(), QString());
    // Select all and delete empty the field as one undo step, so a single undo brings the whole
    // text back.
    f.window->Action(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
}

} // namespace
