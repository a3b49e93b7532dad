// The user list and the user dialog on a real X server (Xvfb, xcb
// platform) against an in-process server, driven with xdotool as a user
// would: "添加" clicked, the name typed, a group picked from its list, the
// password set through the new-password dialog, "保存" clicked; then the
// new user logs in with that password. Screenshots are left in
// <build>/gui/userrights-*.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "modules/userrights/NewPasswordForm.h"
#include "modules/userrights/UserDialogForm.h"
#include "modules/userrights/UserListForm.h"

#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "testing/PluginFixture.h"
#include "testing/XvfbInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::Variant;
using tallytest::PluginFixture;

namespace {

using tallytest::xvfb::ClickAt;
using tallytest::xvfb::Xdotool;

void Click(QWidget* w)
{
    ClickAt(w, w->rect().center());
}

void Type(const QString& text)
{
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    QTest::qWait(200);
}

void Key(const QString& key)
{
    Xdotool({QStringLiteral("key"), key});
    QTest::qWait(200);
}

void Screenshot(const QString& name)
{
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), name);
}

// Runs script once a visible modal T is the active modal widget (polled
// every 100 ms for up to 10 s, so the click that opens it can come first).
template <class T>
void WhenModal(QObject* context, std::function<void(T*)> script)
{
    auto* poll = new QTimer(context);
    auto* tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, context, [poll, tries, script] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if ((!w || !w->isVisible()) && ++*tries < 100)
            return;
        poll->stop();
        poll->deleteLater();
        delete tries;
        script(w && w->isVisible() ? w : nullptr);
    });
    poll->start(100);
}

class UserFormsOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
    }
};

} // namespace

TEST_F(UserFormsOnXvfb, AUserMadeInTheListLogsInWithItsPassword)
{
    PluginFixture env;
    tallytest::AccountSetDb& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserName = ?"), {Variant(PluginFixture::User)});
    ASSERT_EQ(env.Login(PluginFixture::User, PluginFixture::Password), 0);
    frameworktest::InProcessPlugin in(*env.shell);

    TSMUserForm list;
    bool canShow = true;
    list.PrepareModule(canShow);
    list.resize(820, 360);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTest::qWait(300);

    bool typed = false;
    bool passwordShown = false;
    WhenModal<TSmUserMForm>(&list, [&](TSmUserMForm* dialog) {
        if (!dialog)
            return;
        QTest::qWait(300);
        Click(dialog->Edit("edUserName"));
        Type(QStringLiteral("clerk2"));
        // The group: its list opened with the mouse, the first entry taken.
        Click(dialog->Combo("cbUserGroup"));
        Key(QStringLiteral("Down"));
        Key(QStringLiteral("Return"));
        // The password through its dialog, both fields typed over.
        WhenModal<TSmNewPasswordForm>(dialog, [&](TSmNewPasswordForm* password) {
            if (!password)
                return;
            passwordShown = true;
            QTest::qWait(300);
            // Enter in the first field moves to the confirmation, Enter
            // there acts as "修改".
            Click(password->edNewPassword());
            for (int field = 0; field < 2; ++field) {
                Key(QStringLiteral("ctrl+a"));
                Type(QStringLiteral("pw2"));
                Key(QStringLiteral("Return"));
            }
        });
        Click(dialog->Button("btnPassword"));
        QTest::qWait(1500);
        typed = dialog->Edit("edUserName")->text() == u"clerk2" && dialog->Combo("cbUserGroup")->currentIndex() >= 0;
        Screenshot(QStringLiteral("userrights-dialog-xvfb.png"));
        Click(dialog->Button("btnSave"));
        QTest::qWait(500);
        if (dialog->isVisible())
            dialog->reject();
    });
    // A picture of a flow that stopped halfway (a dialog left open).
    QTimer::singleShot(30000, &list, [] { Screenshot(QStringLiteral("userrights-stuck-xvfb.png")); });
    Click(list.Button("btnAdd"));
    QTest::qWait(500);
    Screenshot(QStringLiteral("userrights-list-xvfb.png"));
    EXPECT_TRUE(typed);
    EXPECT_TRUE(passwordShown);
    EXPECT_TRUE(list.cdsList()->Locate(QStringLiteral("UserName"), Variant(QStringLiteral("clerk2"))))
        << "the list is on the saved user";
    EXPECT_FALSE(db.Value(QStringLiteral("SELECT Password FROM T0010010 WHERE UserName = 'clerk2'")).IsEmpty());
    auto connection = env.server.Connect(tallytest::ConnectionKind::Local);
    EXPECT_EQ(env.server.Login(*connection, QStringLiteral("clerk2"), QStringLiteral("pw2"), QStringLiteral("demo")), 0);
}

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
