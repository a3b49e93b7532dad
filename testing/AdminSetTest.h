#pragma once
// The gtest base of a test on the parameter's backend (SQLite, PostgreSQL;
// instantiate it as "Backends/..." so scripts/test runs its PostgreSQL
// cases): a server with the account set "demo" and one local session of the
// administrator on it, `session`. The PostgreSQL case is skipped when
// TALLY_TEST_PG names no cluster; a derived SetUp returns when IsSkipped().
//
// A fixture that arranges rows before anyone logs in (what a log-in reads,
// or rows a test writes before its own first session) overrides SetUp with
// SetUpServer() (the skip, the server and the set; no session), returns
// when IsSkipped(), seeds through Set(), and then takes `session =
// Session()` itself where it needs one.

#include "platform/remote/ServerConnection.h"
#include "testing/ClusterSkip.h"
#include "testing/TestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallytest {

class AdminSetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        session = Session();
    }

    // The server on the parameter's backend with the set "demo", no session;
    // the PostgreSQL case skipped without a cluster (the caller checks
    // IsSkipped(): a skip here only returns from this step).
    void SetUpServer()
    {
        SkipWithoutCluster();
        if (IsSkipped())
            return;
        server = std::make_unique<TestServer>(GetParam());
        server->AddAccountSet(QStringLiteral("demo"));
    }

    // The PostgreSQL case skipped without a cluster, alone (a fixture that
    // makes a server of another kind; the caller checks IsSkipped()).
    void SkipWithoutCluster() { SkippedWithoutCluster(GetParam()); }

    // A new local session on "demo" of the administrator, or of another
    // user without a password; a refused log-in fails the test.
    std::unique_ptr<platform::remote::ServerConnection> Session(const QString& user = QStringLiteral("Administrator"))
    {
        auto c = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*c, user, QString(), QStringLiteral("demo")), 0);
        return c;
    }

    // The set's database, to arrange rows or check what the server wrote.
    AccountSetDb& Set() { return server->Set(QStringLiteral("demo")); }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<platform::remote::ServerConnection> session;
};

} // namespace tallytest
