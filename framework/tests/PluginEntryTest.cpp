// The plug-in entry and plug-in object on the test plug-in library, loaded
// as the client loads it, on a logged-in shell of the in-process server.

#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "platform/core/Errors.h"
#include "testing/PluginFixture.h"

#include <QWidget>
#include <gtest/gtest.h>

using platform::Variant;
using tallytest::PluginFixture;

TEST(PluginEntry, OpensARegisteredFormByModuleCode)
{
    PluginFixture env;
    const int handle = env.Open(QStringLiteral("TST1"), 0, QStringLiteral("O"), QStringLiteral("Doc"), Variant(7));
    ASSERT_GT(handle, 0);
    ASSERT_NE(env.Form(handle), nullptr);
    EXPECT_EQ(env.Value(handle, QStringLiteral("Params")).ToString(), QStringLiteral("O|Doc|7"));
    EXPECT_EQ(env.Value(handle, QStringLiteral("ClassName")).ToString(), QStringLiteral("TTestListForm"));
}
