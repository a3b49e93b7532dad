// The balance tables plug-in as the shell loads it: bin/Lib/balancegrids.so
// opens its tables by the module table's codes, each with its caption, and
// registers them in their fixed order.

#include "framework/QXDllExport.h"
#include "testing/PluginFixture.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Module table rows for the fixture: module code, library and form class. A code opened in the
// test below needs its row here.
const QList<tallytest::ModuleRow> kTables = {
    {QStringLiteral("F071"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinGLBalanceBForm")},
    {QStringLiteral("F072"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinTrialBalanceBForm")},
    {QStringLiteral("F075"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinGLCollectBForm")},
    {QStringLiteral("F073"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinGLDailyBForm")},
    {QStringLiteral("F076"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinGLItemBalanceBForm")},
    {QStringLiteral("F076S"), QStringLiteral("balancegrids.dll"), QStringLiteral("TFinGLItemSBalanceBForm")},
};

// The library's registration routine registers the classes in their fixed
// order (the upper-case names the plug-in object keeps).
TEST(BalanceGridsRegistration, RegistersTheTablesInOrder)
{
    // The routine is called through this pointer, so the test has to stop here if the library has
    // not set it.
    ASSERT_TRUE(QXDllExport::RegisterFormsProc);
    TQXPlugin plugin;
    TQXPlugin* const saved = QXDllExport::PluginObject;
    // The routine registers into the global plug-in object, so a local one takes its place for the
    // call and receives only these classes. The old pointer goes back before the check, because
    // the local object ends with the test.
    QXDllExport::PluginObject = &plugin;
    QXDllExport::RegisterFormsProc();
    QXDllExport::PluginObject = saved;
    EXPECT_EQ(plugin.FormClassNames(),
              (QStringList{QStringLiteral("TFINGLBALANCEBFORM"), QStringLiteral("TFINTRIALBALANCEBFORM"),
                           QStringLiteral("TFINGLCOLLECTBFORM"), QStringLiteral("TFINGLDAILYBFORM"),
                           QStringLiteral("TFINGLITEMBALANCEBFORM"), QStringLiteral("TFINGLITEMSBALANCEBFORM")}));
}

class BalanceGridsPlugin : public ::testing::TestWithParam<platform::sql::Backend> {};

// Opens the six tables one after another in one shell, once per database backend.
TEST_P(BalanceGridsPlugin, OpensTheTablesByTheirCodes)
{
    tallytest::PluginFixture env(tallytest::ConnectionKind::Local, GetParam(), kTables);
    struct Table {
        const char* code;
        const char* className;
        const char* title;
    };
    for (const Table& t : {Table{"F071", "TFinGLBalanceBForm", "科目余额表"},
                           Table{"F072", "TFinTrialBalanceBForm", "余额试算平衡表"},
                           Table{"F075", "TFinGLCollectBForm", "科目汇总表"},
                           Table{"F073", "TFinGLDailyBForm", "科目日报表"},
                           Table{"F076", "TFinGLItemBalanceBForm", "辅助核算项目余额表"},
                           Table{"F076S", "TFinGLItemSBalanceBForm", "定制核算项目余额表"}}) {
        // Adds the module code to a failure message, since the loop shares its assertions among
        // all tables.
        SCOPED_TRACE(t.code);
        // Cleared before each opening so that a title left by the previous table cannot satisfy
        // the check.
        env.frame.title.clear();
        const int handle = env.Open(QLatin1String(t.code));
        ASSERT_GT(handle, 0);
        QWidget* form = env.Form(handle);
        ASSERT_NE(form, nullptr);
        // The meta-object gives the class of the actual object, which tells the linked twin F076S
        // from the table it derives from.
        EXPECT_STREQ(form->metaObject()->className(), t.className);
        // Only the start is compared, so a form may add text after its caption. The captions are
        // UTF-8 literals and need fromUtf8, unlike the plain ASCII codes.
        EXPECT_TRUE(env.frame.title.startsWith(QString::fromUtf8(t.title))) << env.frame.title.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BalanceGridsPlugin, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // Names each case after its backend instead of a number; googletest
                             // requires these names to be unique.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
