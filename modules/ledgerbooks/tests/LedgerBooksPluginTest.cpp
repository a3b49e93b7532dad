// The ledger books plug-in as the shell loads it: bin/Lib/ledgerbooks.so
// opens its two books by the module table's codes, each with its caption.
// (The forms live in the plug-in's own copy of the framework, so the test
// reads them through the widget and the shell's recorded title.)

#include "testing/PluginFixture.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QList<tallytest::ModuleRow> kBooks = {
    {QStringLiteral("F061"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLBForm")},
    {QStringLiteral("F062"), QStringLiteral("ledgerbooks.dll"), QStringLiteral("TFinGLDetailedBForm")},
};

class LedgerBooksPlugin : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(LedgerBooksPlugin, OpensBothBooksByTheirCodes)
{
    tallytest::PluginFixture env(tallytest::ConnectionKind::Local, GetParam(), kBooks);
    struct Book {
        const char* code;
        const char* className;
        const char* title;
    };
    for (const Book& b : {Book{"F061", "TFinGLBForm", "总分类账"}, Book{"F062", "TFinGLDetailedBForm", "明细分类账"}}) {
        SCOPED_TRACE(b.code);
        env.frame.title.clear();
        const int handle = env.Open(QLatin1String(b.code));
        ASSERT_GT(handle, 0);
        QWidget* form = env.Form(handle);
        ASSERT_NE(form, nullptr);
        EXPECT_STREQ(form->metaObject()->className(), b.className);
        EXPECT_TRUE(env.frame.title.startsWith(QString::fromUtf8(b.title))) << env.frame.title.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LedgerBooksPlugin, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
