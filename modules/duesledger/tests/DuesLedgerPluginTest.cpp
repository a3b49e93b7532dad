// The receivables library through the real bin/Lib/duesledger.so: a second
// CreatePlugin answers the same plug-in object, and a module row naming a
// class the library does not register is refused by the plug-in object.

#include "client/IQXPlugin.h"
#include "platform/core/Errors.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QWidget>
#include <gtest/gtest.h>

using tallytest::PluginFixture;

TEST(DuesLedgerPlugin, OnePluginObjectAndOnlyRegisteredClassesOpen)
{
    PluginFixture env(tallytest::ConnectionKind::Local, platform::sql::Backend::SQLite,
                      {{QStringLiteral("FRXX"), QStringLiteral("duesledger.dll"), QStringLiteral("TFinGatheringFindForm")},
                       {QStringLiteral("FRPC"), QStringLiteral("duesledger.dll"), QStringLiteral("TFinIncomeMForm")}});
    ASSERT_EQ(env.Login(PluginFixture::User, PluginFixture::Password), 0);
    env.GrantRight(2304);
    tallytest::PluginLibrary& first = env.Library(QStringLiteral("FRXX"));
    // The library's entry called again (another module of it).
    QLibrary again(QDir(tallytest::PluginFolder()).filePath(QStringLiteral("duesledger.so")));
    ASSERT_TRUE(again.load());
    auto create = reinterpret_cast<CreatePluginProc>(again.resolve(CreatePluginSymbol));
    ASSERT_TRUE(create);
    IQXPlugin* plugin = nullptr;
    create(plugin, env.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()), QGuiApplication::primaryScreen());
    EXPECT_EQ(plugin, &first.Plugin());
    try {
        env.Open(QStringLiteral("FRXX"));
        ADD_FAILURE() << "an unregistered class opened";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("系统错误1020: 动态库内没有注册 FRXX 类错误"));
    }
    // The income form by its module code, on a new document.
    const int handle = env.Open(QStringLiteral("FRPC"), 0, QStringLiteral("C"));
    ASSERT_GT(handle, 0);
    QWidget* form = env.Form(handle);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->metaObject()->className(), QByteArray("TFinIncomeMForm"));
    EXPECT_EQ(env.Library(QStringLiteral("FRPC")).Plugin().CloseForm(handle), 0);
}
