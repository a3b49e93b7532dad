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
#include <gtest/gtest.h>

using tallytest::PluginFixture;

TEST(DuesLedgerPlugin, OnePluginObjectAndOnlyRegisteredClassesOpen)
{
    PluginFixture env(tallytest::ConnectionKind::Local, platform::sql::Backend::SQLite,
                      {{QStringLiteral("FRXX"), QStringLiteral("duesledger.dll"), QStringLiteral("TFinGatheringFindForm")}});
    ASSERT_EQ(env.Login(PluginFixture::User, PluginFixture::Password), 0);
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
}
