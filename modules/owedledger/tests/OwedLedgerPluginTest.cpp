// The payables library through the real bin/Lib/owedledger.so: a second
// CreatePlugin answers the same plug-in object (the classes are registered
// once), the module rows of the set open the payment and refund forms, and
// a row naming a class in other letter case still opens it.

#include "client/IQXPlugin.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QWidget>
#include <gtest/gtest.h>

using tallytest::PluginFixture;

TEST(OwedLedgerPlugin, OnePluginObjectAndTheFormsOpenByModuleCode)
{
    PluginFixture env(tallytest::ConnectionKind::Local, platform::sql::Backend::SQLite,
                      {{QStringLiteral("FPAC"), QStringLiteral("owedledger.dll"), QStringLiteral("TFinPaymentMForm")},
                       {QStringLiteral("FPTC"), QStringLiteral("owedledger.dll"), QStringLiteral("tfinpayrefmform")},
                       {QStringLiteral("FPPC"), QStringLiteral("owedledger.dll"), QStringLiteral("TFinPayoutMForm")}});
    ASSERT_EQ(env.Login(PluginFixture::User, PluginFixture::Password), 0);
    env.GrantRight(2202);
    env.GrantRight(2203);
    env.GrantRight(2204);
    tallytest::PluginLibrary& first = env.Library(QStringLiteral("FPAC"));
    QLibrary again(QDir(tallytest::PluginFolder()).filePath(QStringLiteral("owedledger.so")));
    ASSERT_TRUE(again.load());
    auto create = reinterpret_cast<CreatePluginProc>(again.resolve(CreatePluginSymbol));
    ASSERT_TRUE(create);
    IQXPlugin* plugin = nullptr;
    create(plugin, env.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()), QGuiApplication::primaryScreen());
    EXPECT_EQ(plugin, &first.Plugin());
    for (auto [code, cls] : {std::pair{"FPAC", "TFinPaymentMForm"}, std::pair{"FPTC", "TFinPayrefMForm"},
                                  std::pair{"FPPC", "TFinPayoutMForm"}}) {
        SCOPED_TRACE(code);
        const int handle = env.Open(QLatin1String(code), 0, QStringLiteral("C"));
        ASSERT_GT(handle, 0);
        QWidget* form = env.Form(handle);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->metaObject()->className(), QByteArray(cls));
        EXPECT_EQ(env.Library(QLatin1String(code)).Plugin().CloseForm(handle), 0);
    }
}
