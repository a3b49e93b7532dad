#pragma once
// The gtest base of a test on the parameter's backend (SQLite, PostgreSQL;
// instantiate it as "Backends/..." so scripts/test runs its PostgreSQL
// cases): a server with the account set "demo" and one local session of the
// administrator on it, `session`. The PostgreSQL case is skipped when
// TALLY_TEST_PG names no cluster; a derived SetUp returns when IsSkipped().

#include "platform/remote/ServerConnection.h"
#include "testing/TestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallytest {

class AdminSetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        server = std::make_unique<TestServer>(GetParam());
        server->AddAccountSet(QStringLiteral("demo"));
        session = Session();
    }

    // A new local session of the administrator on "demo"; a refused log-in
    // fails the test.
    std::unique_ptr<platform::remote::ServerConnection> Session()
    {
        auto c = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*c, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        return c;
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<platform::remote::ServerConnection> session;
};

} // namespace tallytest
