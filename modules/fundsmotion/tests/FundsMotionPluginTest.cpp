// The cash-flow plug-in as the shell loads it: bin/Lib/fundsmotion.so opens
// the statement by the module table's code, with its caption.

#include "platform/core/Errors.h"
#include "testing/PluginFixture.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs once for each backend that tallytest::Backends() returns, so the plug-in is opened on each
// of them.
class FundsMotionPlugin : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(FundsMotionPlugin, OpensTheStatementByItsCode)
{
    // The one module row ties code F083 to the library and the form class that Open has to find.
    tallytest::PluginFixture env(tallytest::ConnectionKind::Local, GetParam(),
                                 {{QStringLiteral("F083"), QStringLiteral("fundsmotion.dll"), QStringLiteral("TFinGLCashFlowBForm")}});
    // Cleared first, so that the caption found at the end can only have been set while opening.
    env.frame.title.clear();
    int handle = 0;
    try {
        handle = env.Open(QStringLiteral("F083"));
    } catch (const platform::Error& e) {
        FAIL() << e.Message().toStdString();
    }
    ASSERT_GT(handle, 0);
    QWidget* form = env.Form(handle);
    ASSERT_NE(form, nullptr);
    // Compared by the meta-object's class name, which needs no header of the form here.
    EXPECT_STREQ(form->metaObject()->className(), "TFinGLCashFlowBForm");
    EXPECT_TRUE(env.frame.title.startsWith(QStringLiteral("现金流量表"))) << env.frame.title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, FundsMotionPlugin, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
