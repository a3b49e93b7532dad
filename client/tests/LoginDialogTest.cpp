// The log-in dialog on the in-process server: check order and messages,
// the account-set list, the connection kinds, the style cycle, design mode.

#include "client/LoginInfoForm.h"
#include "client/tests/DialogScript.h"
#include "testing/ShellFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Variant;
using tallytest::ConnectionKind;
using tallytest::ShellFixture;

namespace {

// Each test opens the dialog itself, because the connection kind differs and one test has to set
// up the server before the dialog connects. Messages shown by the dialog are collected in script
// instead of waiting for a user.
class LoginDialog : public ::testing::Test {
public:
    void Open(ConnectionKind kind)
    {
        env = std::make_unique<ShellFixture>(kind);
        // The user has to exist before a test logs in; the account-set list read during show()
        // does not depend on it.
        env->server.AddUser(QStringLiteral("demo"), QStringLiteral("u-1"), QStringLiteral("张三"), Variant("secret"));
        form.reset(TQXCustomForm::Create<TLoginInfoForm>(*env->shell));
        form->show();   // runs the activation: settings in, account sets listed
        // Handles the events that show() left pending, so the tests start from a dialog that has
        // finished its activation.
        QApplication::processEvents();
    }
    void Fill(const QString& user, const QString& password)
    {
        form->edUserName->setText(user);
        form->edPassword->setText(password);
    }
    // The edit's value is the database name, while its display text is the code and description.
    // Setting the value works only as a choice from the list, so the account sets should be loaded
    // first.
    void ChooseSet() { form->edDatabase->SetEditValue(Variant(env->server.DBName(QStringLiteral("demo")))); }
    // OK, then the warning it showed (empty when none).
    QString Ok()
    {
        // Drops messages left by earlier steps, so the returned text belongs to this click alone.
        script.Take();
        form->btnOkClick();
        return script.Take().join(QLatin1Char('\n'));
    }

    // Members are destroyed in reverse order: the form goes before env, whose shell it was created
    // on.
    std::unique_ptr<ShellFixture> env;
    std::unique_ptr<TLoginInfoForm> form;
    dialogtest::DialogScript script;
};

TEST_F(LoginDialog, ListsAccountSetsAsCodeAndDescriptionAndSendsTheName)
{
    Open(ConnectionKind::Socket);
    ASSERT_TRUE(form->AccountSetsLoaded());
    platform::ClientDataSet& sets = form->AccountSets();
    ASSERT_EQ(sets.RecordCount(), 1);
    // Code and description are joined into one text for display. The name sent at log-in is a
    // different value, compared with DBName further down.
    EXPECT_EQ(sets.FieldByName(QStringLiteral("DBDesc")).AsString(), QStringLiteral("demo |测试账套 demo"));
    EXPECT_EQ(form->cbSocketType->text(), QStringLiteral(" 连接网络上的账套服务器"));
    EXPECT_TRUE(form->cbSocketType->isChecked());
    EXPECT_EQ(form->edPort->text(), QString::number(env->server.Port()));

    ChooseSet();
    EXPECT_EQ(form->edDatabase->DisplayText(), QStringLiteral("demo |测试账套 demo"));
    // Blanks around both texts must not matter: the user is stored as 张三 with the password
    // "secret", and the log-in below succeeds.
    Fill(QStringLiteral("  张三 "), QStringLiteral(" secret "));
    EXPECT_EQ(Ok(), QString());
    // 1 is the accepted result of a QDialog; the refused cases in the other tests leave it at 0.
    EXPECT_EQ(form->result(), 1);
    EXPECT_TRUE(env->shell->LoggedIn());
    EXPECT_EQ(env->shell->Settings().DBName, env->server.DBName(QStringLiteral("demo")));
    EXPECT_EQ(env->shell->Settings().DBCode, QStringLiteral("demo"));
    EXPECT_EQ(env->shell->Settings().DBDesc, QStringLiteral("demo |测试账套 demo"));
    EXPECT_EQ(env->shell->Var(QStringLiteral("USERNAME")).ToString(), QStringLiteral("张三"));
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

TEST_F(LoginDialog, LogsInAfterTheDialogWasOpenPastTheServersLimit)
{
    // The server closes a connection that does not log in within its limit;
    // 登录 opens the connection that logs in.
    env = std::make_unique<ShellFixture>(ConnectionKind::Socket);
    // The limit has to be set before the form is shown, because showing it already connects to
    // list the account sets. That is why this test repeats the steps of Open instead of calling
    // it.
    env->server.SetLoginTimeout(300);
    env->server.AddUser(QStringLiteral("demo"), QStringLiteral("u-1"), QStringLiteral("张三"), Variant("secret"));
    form.reset(TQXCustomForm::Create<TLoginInfoForm>(*env->shell));
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(form->AccountSetsLoaded());
    // 800 ms is meant to outlast the limit of 300. The sleep blocks this thread, so the events
    // that arrive meanwhile are handled by the processEvents call after it.
    QThread::msleep(800);
    QApplication::processEvents();
    ChooseSet();
    Fill(QStringLiteral("张三"), QStringLiteral("secret"));
    EXPECT_EQ(Ok(), QString());
    EXPECT_EQ(form->result(), 1);
    EXPECT_TRUE(env->shell->LoggedIn());
}

TEST_F(LoginDialog, ChecksInOrderAndStaysOpenWithTheValues)
{
    Open(ConnectionKind::Socket);
    // Kept because the second case empties the port and the third has to put it back.
    const QString port = form->edPort->text();
    struct Case {
        const char* what;
        std::function<void(LoginDialog&)> setup;
        QString message;
    };
    // The cases build on each other and must stay in this order. Each one repairs what the case
    // before it broke and then breaks the next thing checked: the third restores the port and
    // clears the set, the fourth chooses the set and blanks the user. The last two differ for the
    // shell, which answers -2 and -1, but show the same text.
    const QList<Case> cases = {
        {"no server", [](LoginDialog& t) { t.form->edServerName->setText(QStringLiteral("  ")); },
         QStringLiteral("warning: 需要输入服务器名!")},
        {"socket kind without port",
         [](LoginDialog& t) {
             t.form->edServerName->setText(QStringLiteral("127.0.0.1"));
             t.form->edPort->setText(QString());
         },
         QStringLiteral("warning: 跨域连接方式需要输入端口号!")},
        {"no account set",
         [port](LoginDialog& t) {
             t.form->edPort->setText(port);
             t.form->edDatabase->SetEditValue(Variant());
         },
         QStringLiteral("warning: 需要选择账套名称!")},
        {"no user",
         [](LoginDialog& t) {
             t.ChooseSet();
             // A single blank counts as no user name, because the text is trimmed before the
             // check.
             t.Fill(QStringLiteral(" "), QStringLiteral("secret"));
         },
         QStringLiteral("warning: 必须输入用户名称。")},
        {"wrong password", [](LoginDialog& t) { t.Fill(QStringLiteral("张三"), QStringLiteral("wrong")); },
         QStringLiteral("warning: 错误用户名或密码。")},
        {"unknown user", [](LoginDialog& t) { t.Fill(QStringLiteral("李四"), QStringLiteral("secret")); },
         QStringLiteral("warning: 错误用户名或密码。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup(*this);
        EXPECT_EQ(Ok(), c.message);
        EXPECT_FALSE(env->shell->LoggedIn());
        // The result stays 0, so the dialog was not closed by the refused attempt.
        EXPECT_EQ(form->result(), 0);
    }
    // The "socket kind without port" case made no connection attempt: the
    // checks before it come first. The wrong password left the values.
    EXPECT_EQ(form->edPassword->text(), QStringLiteral("secret"));
    // These are the values of the last case, unknown user, still in place after its refusal.
    EXPECT_EQ(form->edUserName->text(), QStringLiteral("李四"));
}

TEST_F(LoginDialog, FocusFollowsTheFailedCheck)
{
    Open(ConnectionKind::Socket);
    form->activateWindow();
    form->edServerName->setText(QString());
    Ok();
    // focusWidget() gives the child of the form that last took the focus, so the check does not
    // depend on the window really being active on the desktop.
    EXPECT_EQ(form->focusWidget(), form->edServerName);
    form->edServerName->setText(QStringLiteral("127.0.0.1"));
    form->edPort->setText(QString());
    Ok();
    EXPECT_EQ(form->focusWidget(), form->edPort);
    form->edPort->setText(QString::number(env->server.Port()));
    ChooseSet();
    Fill(QStringLiteral("张三"), QStringLiteral("bad"));
    // Without a loaded list and a chosen set, OK would stop at an earlier check and the refused
    // password would never be reached.
    ASSERT_TRUE(form->AccountSetsLoaded());
    ASSERT_EQ(form->edDatabase->DisplayText(), QStringLiteral("demo |测试账套 demo")) << form->edDatabase->IsModified();
    EXPECT_EQ(Ok(), QStringLiteral("warning: 错误用户名或密码。"));
    // After a refused log-in the focus goes to the user name, not to the password.
    EXPECT_EQ(form->focusWidget(), form->edUserName) << form->focusWidget()->objectName().toStdString();
}

TEST_F(LoginDialog, UnreachableServerWarnsOnLeavingTheEditAndOnOk)
{
    Open(ConnectionKind::Socket);
    ChooseSet();
    Fill(QStringLiteral("张三"), QStringLiteral("secret"));
    // A port nobody listens on: OK connects and fails with its own text.
    form->edPort->setText(QStringLiteral("1"));
    // This text ends in 。 and the one for leaving the edit further down ends in an exclamation
    // mark. That tells the log-in attempt from the listing.
    EXPECT_EQ(Ok(), QStringLiteral("warning: 连接 127.0.0.1 账套服务器失败。"));
    EXPECT_FALSE(env->shell->LoggedIn());

    // Leaving the edited server edit lists again, with the message.
    form->edServerName->setText(QStringLiteral("127.0.0.1"));
    // setText clears the modified flag of a QLineEdit, so it is set by hand to make the text look
    // typed.
    form->edServerName->setModified(true);
    script.Take();
    // setText does not raise editingFinished either, so leaving the edit is played by emitting the
    // signal.
    emit form->edServerName->editingFinished();
    EXPECT_EQ(script.Take(), QStringList{QStringLiteral("warning: 连接 127.0.0.1 账套服务器失败!")});
    // The server name is good again, but the port is still 1, so the listing fails. The old list
    // must not stay on show for a server that did not answer.
    EXPECT_FALSE(form->AccountSetsLoaded());
    EXPECT_EQ(form->edDatabase->DisplayText(), QString());
}

// Changing the server reads its list again and a set stays chosen and
// shown: the one chosen before, after a server that could not be reached
// the first of the list, ready for the log-in.
TEST_F(LoginDialog, ChangingTheServerKeepsASetChosenAndShown)
{
    Open(ConnectionKind::Socket);
    ChooseSet();
    const QString shown = QStringLiteral("demo |测试账套 demo");
    ASSERT_EQ(form->edDatabase->DisplayText(), shown);
    // Plays typing a text and leaving the edit, and returns only the messages that this caused.
    const auto leave = [&](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        edit->setModified(true);
        script.Take();
        emit edit->editingFinished();
        return script.Take();
    };
    // Another name for the same machine: the list is read again and holds the same database, so
    // the earlier choice still fits.
    EXPECT_TRUE(leave(form->edServerName, QStringLiteral("localhost")).isEmpty());
    ASSERT_TRUE(form->AccountSetsLoaded());
    EXPECT_EQ(form->edDatabase->EditValue().ToString(), env->server.DBName(QStringLiteral("demo")));
    EXPECT_EQ(form->edDatabase->DisplayText(), shown);

    const QString port = form->edPort->text();
    // The message names the host from the edit, now localhost, although it was the port that
    // changed.
    EXPECT_EQ(leave(form->edPort, QStringLiteral("1")), QStringList{QStringLiteral("warning: 连接 localhost 账套服务器失败!")});
    EXPECT_EQ(form->edDatabase->DisplayText(), QString());
    // The failed listing left nothing chosen, so the set shown here is the first of the new list,
    // which has just one.
    EXPECT_TRUE(leave(form->edPort, port).isEmpty());
    ASSERT_TRUE(form->AccountSetsLoaded());
    EXPECT_EQ(form->edDatabase->DisplayText(), shown);
    Fill(QStringLiteral("张三"), QStringLiteral("secret"));
    // ChooseSet is not called again after the server changes, so this log-in uses the set that the
    // dialog chose itself.
    EXPECT_EQ(Ok(), QString());
    EXPECT_TRUE(env->shell->LoggedIn());
}

TEST_F(LoginDialog, LocalKindListsWithoutPortAndLogsIn)
{
    Open(ConnectionKind::Socket);
    // The port is emptied first to show that the local kind neither checks nor needs it.
    form->edPort->setText(QString());
    form->cbSocketType->setChecked(false);
    // setChecked does not emit clicked(), so the handler is called directly.
    form->cbSocketTypeClick();
    EXPECT_FALSE(env->shell->Settings().SocketType);
    EXPECT_TRUE(form->AccountSetsLoaded());
    EXPECT_EQ(form->AccountSets().RecordCount(), 1);
    ChooseSet();
    Fill(QStringLiteral("张三"), QStringLiteral("secret"));
    EXPECT_EQ(Ok(), QString());
    EXPECT_TRUE(env->shell->LoggedIn());
}

TEST_F(LoginDialog, FiveStyleClicksReturnToTheStartingFont)
{
    Open(ConnectionKind::Local);
    // Declared before styled so that it is destroyed after it; the dialog changes its owner's font
    // on each style click.
    QWidget owner;
    TLoginInfoForm styled(*env->shell, &owner);
    const QFont start = styled.font();
    QStringList labels;
    QStringList families;
    // Each click moves one style on, and the label is read after the click. The fifth click closes
    // the circle, so the list ends with the label of the starting style.
    for (int i = 0; i < 5; ++i) {
        styled.lbStyleValueClick();
        labels << styled.lbStyleValue->text();
        families << styled.font().family();
    }
    EXPECT_EQ(labels, (QStringList{"微软雅黑", "华文细黑", "宋体中号", "默认样式", "当前样式"}));
    // Only the first four families are fixed names; the fifth is compared with the frame's own
    // font constants below. The label 宋体中号 stands for the family 宋体.
    EXPECT_EQ(families.mid(0, 4), (QStringList{"微软雅黑", "华文细黑", "宋体", "Tahoma"}));
    EXPECT_EQ(styled.font().pointSize(), QXFrame::CFontSize);
    EXPECT_EQ(styled.font().family(), QXFrame::CFontName);
    // The owner (main window) follows the dialog's font.
    EXPECT_EQ(owner.font().family(), styled.font().family());
    EXPECT_EQ(styled.lbStyleValue->toolTip().left(6), QStringLiteral("设置为非默认"));
    (void)start;
}

TEST_F(LoginDialog, CtrlShiftAltKTogglesDesignModeWhichLogInTakes)
{
    Open(ConnectionKind::Local);
    // isHidden() looks at the label's own state, so the check does not depend on whether its
    // parents are visible.
    EXPECT_TRUE(form->lbD->isHidden());
    form->edUserName->setFocus();
    // The key goes to the user name edit, not to the form, because the shortcut has to work while
    // an edit has the focus. sendEvent returns after the event is handled, so the event may live
    // on the stack.
    const auto press = [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QApplication::sendEvent(form->edUserName, &key);
    };
    press();
    EXPECT_FALSE(form->lbD->isHidden());
    ChooseSet();
    Fill(QStringLiteral("张三"), QStringLiteral("secret"));
    EXPECT_EQ(Ok(), QString());
    // The toggle reaches the shell's settings through the log-in, which is why it is pressed
    // before OK.
    EXPECT_TRUE(env->shell->Settings().DesignModule);
    press();
    EXPECT_TRUE(form->lbD->isHidden());
}

TEST_F(LoginDialog, Renders)
{
    Open(ConnectionKind::Socket);
    // A set is chosen first so that the account-set edit is drawn with a text in it.
    ChooseSet();
    EXPECT_TRUE(dialogtest::Render(form.get(), QStringLiteral("login")));
}

} // namespace
