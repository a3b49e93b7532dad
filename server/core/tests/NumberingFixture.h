#pragma once
// One account set "demo" with the user 张三 (no password), employee E01 张三
// of department D01 销售部, on the backend of the test's parameter; modules
// in this thread or clients through the loopback server.

#include "ServerFixture.h"

#include "platform/remote/Protocol.h"

#include <optional>

namespace servertest {

class NumberingFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        f = std::make_unique<ServerFixture>(GetParam());
        f->AddAccountSet(QStringLiteral("demo"));
        f->AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant::Null(), 7);
        Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (7, 'E01', '张三', 3)"));
        Db().Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (3, 'D01', '销售部')"));
    }

    AccountSetDb& Db() { return f->Set(QStringLiteral("demo")); }

    // The user's group may write documents of the type (draft right).
    void GrantDrafts(int objType)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, ?, 3)"),
                     {Variant(objType)});
    }

    // A module in this thread, logged in.
    std::unique_ptr<TZarnServiceNWA> Module()
    {
        f->core->LoadSystemData();
        auto module = std::make_unique<TZarnServiceNWA>(*f->core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
        EXPECT_EQ(module->LoginUser(QStringLiteral("张三"), QString(), f->DBName(QStringLiteral("demo")), ClientTag, {},
                                    {}, {}, {}),
                  0)
            << module->GetLastErrorInfo().toStdString();
        return module;
    }

    // A call through Invoke: the result, the in/out values and the channel
    // of a failure.
    struct Outcome {
        std::optional<platform::remote::FailureChannel> channel;
        Variant result;
        VariantArray args;
        QString message;
    };
    static Outcome Invoke(TZarnServiceNWA& m, const char* method, VariantArray args)
    {
        Outcome o;
        try {
            o.result = m.Invoke(QString::fromLatin1(method), args);
        } catch (const platform::remote::RemoteError& e) {
            o.channel = e.Channel();
            o.result = e.Result();
            o.message = e.Message();
        } catch (const platform::Error& e) {
            // Channel X as the dispatcher answers it.
            o.channel = platform::remote::FailureChannel::Automation;
            o.message = e.Message();
        }
        o.args = args;
        return o;
    }

    static platform::DateTime Date(int y, int m, int d) { return platform::DateTime::FromDate(QDate(y, m, d)); }

    std::unique_ptr<ServerFixture> f;
};

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace servertest
