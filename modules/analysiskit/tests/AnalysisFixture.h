#pragma once
// What the analysis kit's server tests share: an in-process server on the
// test's backend with the account set "demo", seeded by the test, and the
// administrator's session; numbers as the tests compare them.

#include "platform/core/Decimal.h"
#include "platform/data/Field.h"
#include "testing/TestServer.h"

#include <gtest/gtest.h>

#include <QList>

namespace tallytest {

class AnalysisServerTest : public ::testing::TestWithParam<Backend> {
protected:
    // The statements that fill "demo" before the session logs in.
    virtual QList<const char*> Seed() const { return {}; }

    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        server = std::make_unique<TestServer>(GetParam());
        server->AddAccountSet(QStringLiteral("demo"));
        for (const char* sql : Seed())
            server->Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
        session = LoggedIn();
    }

    std::unique_ptr<platform::remote::ServerConnection> LoggedIn(const QString& user = QStringLiteral("Administrator"))
    {
        auto c = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*c, user, QString(), QStringLiteral("demo")), 0);
        return c;
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<platform::remote::ServerConnection> session;
};

// A field's value as text: texts as they are, numbers rounded to `decimals`
// without trailing zeros, NULL empty.
inline QString FieldText(const platform::Field& f, int decimals = 6)
{
    if (f.IsNull())
        return QString();
    if (f.DataType() == platform::FieldType::String || f.DataType() == platform::FieldType::WideString)
        return f.AsString();
    QString v = platform::Decimal::FromVariant(f.Value()).Round(decimals).ToString();
    while (v.contains(u'.') && v.endsWith(u'0'))
        v.chop(1);
    if (v.endsWith(u'.'))
        v.chop(1);
    return v;
}

inline std::string BackendLabel(const ::testing::TestParamInfo<Backend>& info) { return BackendText(info.param); }

} // namespace tallytest
