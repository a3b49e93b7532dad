#pragma once
// What the query plug-ins' tests share: a logged-in shell on an in-process
// server with a temporary account set (SQLite or PostgreSQL), the plug-in
// under test loaded in this program, the rights on the lists' object types
// and the plug-in's seed of documents (Seed). A suite derives with its
// object types and seed and instantiates itself with QUERYLIST_BACKENDS.

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/PluginFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace querykittest {

// A field's texts in row order; the cursor back on the first row.
inline QStringList Values(platform::ClientDataSet& ds, const char* field)
{
    QStringList values;
    if (!ds.Active())
        return values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    ds.First();
    return values;
}

class ListFixture : public frameworktest::FrameworkSetTest {
protected:
    explicit ListFixture(std::vector<int> listTypes) : m_listTypes(std::move(listTypes)) {}
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        Seed();
        LogIn(1);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    // The documents the suite reads.
    virtual void Seed() = 0;
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    void Execute(const QString& sql) { Db().Execute(sql); }
    // Logs in again with the stored right value on every list type (1 full;
    // -1 none); the type `except` keeps no right at all.
    void LogIn(int right, int except = 0)
    {
        for (int type : m_listTypes)
            tallytest::StoreRight(*env, type, type == except ? -1 : right);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }
    // A provider read with a command text, as a list sends it.
    std::unique_ptr<platform::ClientDataSet> Read(const QString& provider, const QString& command)
    {
        auto ds = std::make_unique<platform::ClientDataSet>();
        ds->SetRemoteServer(QXDllExport::ShellConnection);
        ds->SetProviderName(provider);
        ds->SetCommandText(command);
        ds->Open();
        return ds;
    }

private:
    std::vector<int> m_listTypes;
};

} // namespace querykittest

#define QUERYLIST_BACKENDS(Suite)                                                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                          \
                             ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),   \
                             [](const auto& param) { return tallytest::BackendText(param.param); })
