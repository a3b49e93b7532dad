// The change-password dialog against the in-process server.

#include "client/MPasswordForm.h"
#include "client/tests/DialogScript.h"
#include "testing/ShellFixture.h"

#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using platform::Variant;
using tallytest::ConnectionKind;
using tallytest::ShellFixture;

namespace {

// The dialog works on the connection of a session, so SetUp logs in first. Messages arrive by two
// ways: errors through the error handler into errors, information boxes into script. The form is
// declared last and so destroyed first, while the connection in env still exists.
class PasswordDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.server.AddUser(QStringLiteral("demo"), QStringLiteral("u-1"), QStringLiteral("张三"), Variant("old"));
        // A failed assertion here ends SetUp, and gtest then leaves out the test body.
        ASSERT_EQ(env.Login(QStringLiteral("张三"), QStringLiteral("old")), 0);
        // The handler captures this, so TearDown has to put the previous one back before the
        // fixture is gone.
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        form.reset(TQXCustomForm::Create<TMPasswordForm>(env.shell->GetConnection()));
        form->show();
    }
    void TearDown() override { platform::ui::SetErrorHandler(previous); }
    void Enter(const QString& old, const QString& fresh, const QString& confirm)
    {
        form->edOldPassword->setText(old);
        form->edPassword->setText(fresh);
        form->edOkPassword->setText(confirm);
    }
    // Whether a new log-in with the password works.
    bool LogsInWith(const QString& password)
    {
        tallytest::ShellFixture* e = &env;
        // Needed because Login answers 0 without asking the server while a session is open;
        // without the Logout each password would seem to work. It also ends the dialog's session,
        // so this helper belongs at the end of a test.
        e->shell->Logout();
        return e->Login(QStringLiteral("张三"), password) == 0;
    }

    ShellFixture env{ConnectionKind::Local};
    platform::ui::ErrorHandler previous;
    QStringList errors;
    dialogtest::DialogScript script;
    std::unique_ptr<TMPasswordForm> form;
};

TEST_F(PasswordDialog, ChecksRefuseBeforeTheServerIsAsked)
{
    // The second case shows that blanks alone count as an empty password.
    const struct {
        const char* fresh;
        const char* confirm;
        const char* error;
    } cases[] = {
        {"", "", "密码不能为空。"},
        {"   ", "   ", "密码不能为空。"},
        {"new1", "new2", "新密码与确认密码不同！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fresh);
        // The same form serves each case, so the error of the case before has to be removed.
        errors.clear();
        Enter(QStringLiteral("old"), QString::fromUtf8(c.fresh), QString::fromUtf8(c.confirm));
        form->btnOkClick();
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(c.error)});
        // The new password gets the focus in each case, also when it is the confirmation that
        // differs.
        EXPECT_EQ(form->focusWidget(), form->edPassword);
        EXPECT_EQ(form->result(), 0);
    }
    // The old password still logs in, so none of the refused tries changed it.
    EXPECT_TRUE(LogsInWith(QStringLiteral("old")));
}

TEST_F(PasswordDialog, TrimmedTextsAreSentAndTheDialogCloses)
{
    // The new password and its confirmation differ as typed and agree only once trimmed, so the
    // comparison has to come after the trimming.
    Enter(QStringLiteral(" old "), QStringLiteral("  new "), QStringLiteral("new  "));
    form->btnOkClick();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_EQ(form->result(), 1);
    EXPECT_TRUE(LogsInWith(QStringLiteral("new")));
}

TEST_F(PasswordDialog, WrongOldPasswordKeepsTheTextsAndFocusesTheOldOne)
{
    Enter(QStringLiteral("wrong"), QStringLiteral("new"), QStringLiteral("new"));
    form->btnOkClick();
    // A wrong old password is an answer of the server, so it arrives as an information box and not
    // through the error handler.
    EXPECT_EQ(script.Take(), QStringList{QStringLiteral("information: 输入旧密码错误，修改密码失败。")});
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(form->edOldPassword->text(), QStringLiteral("wrong"));
    EXPECT_EQ(form->edPassword->text(), QStringLiteral("new"));
    EXPECT_EQ(form->edOkPassword->text(), QStringLiteral("new"));
    EXPECT_EQ(form->focusWidget(), form->edOldPassword);
    EXPECT_TRUE(LogsInWith(QStringLiteral("old")));
}

TEST_F(PasswordDialog, OtherRefusalsAndLostConnectionsKeepTheDialogOpen)
{
    // The user's row has gone: the server answers -1.
    env.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0010010 WHERE UserID = 'u-1'"));
    // The session was opened in SetUp, so the call still gets through to the server although the
    // user can no longer be found.
    Enter(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    form->btnOkClick();
    EXPECT_EQ(script.Take(), QStringList{QStringLiteral("information: 系统修改密码错误，修改密码失败。")});
    EXPECT_EQ(form->focusWidget(), form->edOldPassword);

    // The dialog still has its texts, so the click passes the checks and fails on the call itself.
    env.shell->GetConnection().Close();
    form->btnOkClick();
    // Exactly one: the refusal above went to script, and only the lost connection reached the
    // error handler.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(form->result(), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PasswordDialog, Renders)
{
    EXPECT_TRUE(dialogtest::Render(form.get(), QStringLiteral("password")));
}

} // namespace
