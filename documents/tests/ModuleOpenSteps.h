#pragma once
// Steps of the tests that open a plug-in's forms the way the running shell
// does: the module table's rows (SYS_SMModules, read as the shell reads
// them) name each module code's library and class; registered with the
// fixture's shell, env.Open(code, …) loads the library and shows the form.

#include "framework/QXDllExport.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

namespace billtest {

// Registers the module rows under where (a WHERE text) with env's shell;
// each(row) runs on every row first, for a test's own checks. Answers how
// many rows there were.
inline int RegisterModules(tallytest::PluginFixture& env, const QString& where,
                           const std::function<void(const platform::ClientDataSet& row)>& each = {})
{
    platform::ClientDataSet table;
    table.SetRemoteServer(QXDllExport::AppServer);
    table.SetProviderName(QStringLiteral("SYS_SMModules"));
    table.SetCommandText(where);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        if (each)
            each(table);
        env.modules << tallytest::ModuleRow{table.FieldByName(QStringLiteral("MCode")).AsString(),
                                            table.FieldByName(QStringLiteral("DllFile")).AsString(),
                                            table.FieldByName(QStringLiteral("ClassName")).AsString()};
    }
    return table.RecordCount();
}

// The one module row of code holds objType; opened for a new bill ("C"),
// the shell shows a form of className, which then closes.
inline void OpensANewBillByModuleCode(tallytest::PluginFixture& env, const char* code, int objType, const char* className)
{
    SCOPED_TRACE(code);
    const QString mcode = QLatin1String(code);
    const int rows = RegisterModules(env, QStringLiteral("WHERE MCode = '%1'").arg(mcode), [&](const platform::ClientDataSet& row) {
        EXPECT_EQ(row.FieldByName(QStringLiteral("ObjType")).AsInteger(), objType);
    });
    ASSERT_EQ(rows, 1);
    const int handle = env.Open(mcode, 0, QStringLiteral("C"), QString(), platform::Variant());
    ASSERT_GT(handle, 0) << env.frame.calls.join(u'\n').toStdString();
    QWidget* widget = env.Form(handle);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->metaObject()->className(), QByteArray(className));
    EXPECT_EQ(env.Library(mcode).Plugin().CloseForm(handle), 0);
}

} // namespace billtest
