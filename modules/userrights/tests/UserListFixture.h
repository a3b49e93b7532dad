#pragma once
// What the user list and group list tests stand on: the fixture's server
// (SQLite or PostgreSQL), the test user logged in again as a manager or
// with a stored right on the list (TList, function object listObjType),
// the plug-in in process, and the list prepared as the shell prepares it.

#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Variant.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>
#include <memory>

template <class TList, int listObjType>
class UserListFixture : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    // The server, before a test's own rows; skips a PostgreSQL case without
    // a cluster (the caller returns on IsSkipped()).
    void Start()
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // Logs in again as the fixture's user: a manager, or a right on the
    // list (-1: none stored).
    void LogIn(bool manager, int listRight = -1)
    {
        using platform::Variant;
        using tallytest::PluginFixture;
        in.reset();
        env->shell->Logout();
        Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = ? WHERE UserName = ?"),
                     {Variant(manager ? 1 : 0), Variant(PluginFixture::User)});
        Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = %1").arg(listObjType),
                     {Variant(PluginFixture::UserGroup)});
        if (listRight >= 0)
            Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, %1, ?)").arg(listObjType),
                         {Variant(PluginFixture::UserGroup), Variant(listRight)});
        ASSERT_EQ(env->Login(PluginFixture::User, PluginFixture::Password), 0);
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    std::unique_ptr<TList> OpenList()
    {
        auto form = std::make_unique<TList>();
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};
