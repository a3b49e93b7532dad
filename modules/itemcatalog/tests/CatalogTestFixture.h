#pragma once
// The item catalogue's test fixture: a running shell on an in-process
// server with a temporary account set (SQLite or PostgreSQL), the plug-in's
// state in this program, and a log-in with stored rights on chosen object
// types; the warnings shown are collected by Messages.

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "modules/itemcatalog/CatalogListForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QStringList>
#include <memory>
#include <utility>

namespace catalogtest {

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return 1;
    }
};

// The values of field over the rows of ds.
inline QStringList Values(platform::ClientDataSet& ds, const QString& field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(field).AsString();
    return values;
}

class Fixture : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // Logs the fixture's user in with, per object type, the stored right
    // value (T0010021: 1 full, 3 draft, 2 read only; -1 none); the session's
    // site is F1. The shell's site list is read again (the fixture's sites
    // come after the shell read it).
    void LogIn(std::initializer_list<std::pair<int, int>> rights)
    {
        for (const auto& [type, right] : rights)
            tallytest::StoreRight(*env, type, right);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
        QXDllExport::SysValues.FTCode = QStringLiteral("F1");
        if (platform::ClientDataSet* plants = TCatalogListForm::ShellList(QStringLiteral("Plant"))) {
            plants->Close();
            plants->Open();
        }
    }
    // A list form of the plug-in, prepared as the shell prepares it.
    template <class Form>
    std::unique_ptr<Form> Prepared()
    {
        auto form = std::make_unique<Form>();
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }
};

} // namespace catalogtest

#define CATALOG_BACKENDS(Suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                          \
                             ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),   \
                             [](const auto& param) { return tallytest::BackendText(param.param); })
