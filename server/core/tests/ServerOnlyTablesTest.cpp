// Tables only the server writes (the version row, the options row and its
// start flag, users, groups, rights), a switch of account set between sets
// whose groups differ, rows of a table shared by object types, and the
// rights of Cancelmrprun and GetEntityID: over the socket, as a hostile
// client would send them, on both backends.

#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

constexpr int ClerkGroup = 5;
const QString Version = QStringLiteral("1110178");

class ServerOnly : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        AccountSetDb& set = Set();
        set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, '仓管')"), {Variant(ClerkGroup)});
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(QString()), 0,
                        ClerkGroup);
    }
    AccountSetDb& Db(const char* set = "demo") { return server->Set(QLatin1String(set)); }
    std::unique_ptr<ServerConnection> LoggedIn(const QString& user, const char* set = "demo")
    {
        auto connection = server->Connect(ConnectionKind::Socket);
        EXPECT_EQ(server->Login(*connection, user, QString(), QLatin1String(set)), 0);
        return connection;
    }
    void Grant(int objType, int rightValue, const char* set = "demo")
    {
        Db(set).Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, ?, ?)"),
                        {Variant(ClerkGroup), Variant(objType), Variant(rightValue)});
    }
    // The call's failure (the last error for channel E, the message for X),
    // empty when it succeeded.
    static QString Failure(ServerConnection& connection, const QString& method, const VariantArray& args)
    {
        try {
            connection.Call(method, args);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    }
    static QString Batch(ServerConnection& connection, const QString& text)
    {
        return Failure(connection, QStringLiteral("ExecuteBatch"), {Variant(text)});
    }
    // Applies the change to the first row of the provider; the refusal.
    static QString Save(ServerConnection& connection, const QString& provider,
                        const std::function<void(platform::ClientDataSet&)>& change)
    {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(&connection);
        cds.SetProviderName(provider);
        cds.Open();
        change(cds);
        // A rule of the row refuses the row (an error of the apply, its text
        // the last error); a rights check the whole delta (an exception).
        try {
            if (cds.ApplyUpdates(0) != 0)
                return TestServer::LastError(connection);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    }
    bool Started() { return Db().Value(QStringLiteral("SELECT InitialAudit FROM T0100000 WHERE DefID = 1")).ToBool(); }
};

// Every batch write of a server-only table is refused, for a user without
// rights, for one with full rights on the set-up and period close, and for
// the manager; the one batch write is the current period of the options
// row (its lock and the period close), declared, under the close's right.
TEST_P(ServerOnly, BatchesNeverWriteServerOnlyTables)
{
    const char* const S = "只能由服务器自己的程序修改";
    const char* const P = "修改数据表“T0100000”";
    struct Case {
        const char* what;
        const char* batch;
        const char* expect[3];   // no rights, full rights on 1006/2055, manager
    } cases[] = {
        {"the version row", "UPDATE T0000000 SET DBVer = '0'", {S, S, S}},
        {"the version row, declared", "-- writes: T0000000\nUPDATE T0000000 SET VerNo = 'x' WHERE ID = 1", {S, S, S}},
        {"the start flag", "UPDATE T0100000 SET InitialAudit = 1 - InitialAudit", {S, S, S}},
        {"the start flag, declared under the close",
         "-- rights: 2055\n-- writes: T0100000\nUPDATE T0100000 SET InitialAudit = 0 WHERE DefID = 1", {S, S, S}},
        {"an option beside the period",
         "-- rights: 2055\n-- writes: T0100000\nUPDATE T0100000 SET GLNowPeriodID = 1, FinOption = NULL", {S, S, S}},
        {"the options row replaced", "-- rights: 2055\n-- writes: T0100000\nDELETE T0100000", {S, S, S}},
        {"a user made manager", "UPDATE T0010010 SET Manager = 1", {S, S, S}},
        {"a group", "INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (99, 'x')", {S, S, S}},
        {"rights", "-- writes: T0010021\nDELETE T0010021", {S, S, S}},
        {"an access condition", "UPDATE T0010031 SET AcceWhere = '1=1'", {S, S, S}},
        {"an access definition, declared", "-- writes: T0010030\nDELETE T0010030", {S, S, S}},
        {"a default-value set", "INSERT INTO T0010040 (DefValues, DefVDesc) VALUES (9, 'x')", {S, S, S}},
        {"the period, undeclared", "UPDATE T0100000 SET GLNowPeriodID = 4 WHERE DefID = 1", {S, S, S}},
        // The options row's lock changes nothing: every batch may take it.
        {"the lock", "UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1", {"", "", ""}},
        {"the lock beside a change", "UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID, InitialAudit = 1", {S, S, S}},
        {"the period, declared", "-- rights: 2055\n-- writes: T0100000\nUPDATE T0100000 SET GLNowPeriodID = 1",
         {P, "", ""}},
        // An open provider naming no type (QX_DMLevel, QX_FINBaseSummary) gives batches no writes.
        {"an open provider's update table", "DELETE T0110100", {"T0110100", "T0110100", "T0110100"}},
    };
    for (int column = 0; column < 3; ++column) {
        Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(ClerkGroup)});
        if (column == 1)
            for (int type : {1006, 2052, 2053, 2055})
                Grant(type, 1);
        auto connection = LoggedIn(column == 2 ? QStringLiteral("Administrator") : QStringLiteral("clerk"));
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, column %2").arg(QLatin1String(c.what)).arg(column).toStdString());
            const QString expect = QString::fromUtf8(c.expect[column]);
            const QString failure = Batch(*connection, QString::fromUtf8(c.batch));
            if (expect.isEmpty())
                EXPECT_TRUE(failure.isEmpty()) << "got: " << failure.toStdString();
            else
                EXPECT_TRUE(failure.contains(expect)) << "got: " << failure.toStdString();
        }
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DBVer FROM T0000000 WHERE ID = 1")).ToString(), Version);
    EXPECT_FALSE(Started());
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100000")).ToInt(), 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE Manager = 1")).ToInt(), 1);
    // Every user still logs in.
    LoggedIn(QStringLiteral("clerk"));
}

// Provider deltas: the version row through the open QX_DBVersion is
// refused; the start flag never goes back, through the set-up wizard's
// provider, through any other provider that writes the options row, or
// through a command text; starting needs the wizard's right.
TEST_P(ServerOnly, TheVersionRowAndTheStartFlagHoldForEveryPath)
{
    // A second provider writing the options row (as design mode could add).
    server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightTypes, "
                                         "RightRead) VALUES ('QX', 'TestOptions', 0, 'SELECT DefID, InitialAudit, "
                                         "StopAutoPost FROM T0100000', 0, NULL, 'open')"));
    server->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                         "VALUES ('QX', 'TestOptions', 'T0100000', 0, 'DefID')"));
    auto manager = LoggedIn(QStringLiteral("Administrator"));
    const auto setFlag = [](const char* field, bool on) {
        return [=](platform::ClientDataSet& cds) {
            cds.Edit();
            cds.FieldByName(QLatin1String(field)).SetValue(Variant(on));
            cds.Post();
        };
    };
    EXPECT_TRUE(Save(*manager, QStringLiteral("QX_DBVersion"), [](platform::ClientDataSet& cds) {
                    cds.Edit();
                    cds.FieldByName(QStringLiteral("DBVer")).SetValue(Variant("0"));
                    cds.Post();
                }).contains(QStringLiteral("T0000000")));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DBVer FROM T0000000 WHERE ID = 1")).ToString(), Version);

    // Starting: not without the wizard's right, then by the manager.
    auto clerk = LoggedIn(QStringLiteral("clerk"));
    EXPECT_FALSE(Save(*clerk, QStringLiteral("QX_SysInitInfo"), setFlag("InitialAudit", true)).isEmpty());
    EXPECT_FALSE(Save(*clerk, QStringLiteral("QX_TestOptions"), setFlag("InitialAudit", true)).isEmpty());
    EXPECT_FALSE(Started());
    EXPECT_EQ(Save(*manager, QStringLiteral("QX_SysInitInfo"), setFlag("InitialAudit", true)), QString());
    ASSERT_TRUE(Started());

    const QString noRestart = QStringLiteral("账套已被启用，启用标志不能取消。");
    for (const char* provider : {"QX_SysInitInfo", "QX_TestOptions"}) {
        SCOPED_TRACE(provider);
        EXPECT_EQ(Save(*manager, QLatin1String(provider), setFlag("InitialAudit", false)), noRestart);
        EXPECT_EQ(Save(*manager, QLatin1String(provider), [](platform::ClientDataSet& cds) { cds.Delete(); }), noRestart);
    }
    // Other options still change through the other provider.
    EXPECT_EQ(Save(*manager, QStringLiteral("QX_TestOptions"), setFlag("StopAutoPost", true)), QString());
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT StopAutoPost FROM T0100000")).ToBool());
    // Batches and command texts.
    EXPECT_FALSE(Batch(*manager, QStringLiteral("UPDATE T0100000 SET InitialAudit = 0")).isEmpty());
    int recsOut = 0;
    Variant params, owner;
    for (const char* text : {"WHERE 1=1; UPDATE T0100000 SET InitialAudit = 0", "WHERE 1=1 UPDATE T0100000 SET InitialAudit = 0"}) {
        try {
            manager->AS_Execute(QStringLiteral("QX_SysInitInfo"), QLatin1String(text), params, owner);
        } catch (const platform::Error&) {
        }
        try {
            (void)manager->AS_GetRecords(QStringLiteral("QX_SysInitInfo"), -1, recsOut, platform::grMetaData,
                                         QLatin1String(text), params, owner);
        } catch (const platform::Error&) {
        }
    }
    EXPECT_TRUE(Started());
}

// A user in the administrators' group of one set and in a group without
// rights (and under ModifyLimit) in another: after SetDB the session holds
// the new set's group, levels and limits, and back again.
TEST_P(ServerOnly, SetDBInstallsTheNewSetsGroupLevelsAndLimits)
{
    AccountSetDb& second = server->AddAccountSet(QStringLiteral("second"));
    second.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, '仓管')"), {Variant(ClerkGroup)});
    server->AddUser(QStringLiteral("second"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(QString()), 0,
                    ClerkGroup);
    second.Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1, MAXDOCTOTAL = 50 WHERE UserID = 'u-clerk'"));
    Db().Execute(QStringLiteral("UPDATE T0010010 SET UserGroup = 0 WHERE UserID = 'u-clerk'"));
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, 9302, 1)"));
    for (AccountSetDb* set : {&Db(), &second}) {
        set->Execute(QStringLiteral("CREATE TABLE TRightRows (ID int NOT NULL PRIMARY KEY)"));
        set->Execute(QStringLiteral("INSERT INTO TRightRows (ID) VALUES (1), (2)"));
    }
    server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightTypes, "
                                         "RightRead) VALUES ('QX', 'TestGuarded', 0, 'SELECT ID FROM TRightRows', 0, "
                                         "'9302', 'guarded')"));
    auto clerk = LoggedIn(QStringLiteral("clerk"));
    const auto rows = [&] {
        int recsOut = 0;
        Variant params, owner;
        return int(clerk->AS_GetRecords(QStringLiteral("QX_TestGuarded"), -1, recsOut, platform::grMetaData, {}, params, owner)
                       .rows.size());
    };
    const auto var = [&](const char* name) {
        VariantArray args{Variant(QLatin1String(name)), Variant()};
        clerk->Call(QStringLiteral("GetVarinfo"), args, {1});
        return args[1].ToString();
    };
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(Batch(*clerk, QStringLiteral("SELECT ID INTO #T FROM TRightRows")), QString());
    EXPECT_EQ(var("USERGROUP"), QStringLiteral("0"));

    // The online list names the set the session is on, queued or listed.
    const auto listedSet = [&] {
        server->core->OnlineUsers().TimerLoginPass();
        for (const TOnlineUser& user : server->core->OnlineUsers().Rows())
            if (user.UserName == u"clerk")
                return user.DBName;
        return QString();
    };
    EXPECT_EQ(listedSet(), server->DBName(QStringLiteral("demo")));

    clerk->Call(QStringLiteral("SetDB"), {Variant(server->DBName(QStringLiteral("second")))});
    EXPECT_EQ(listedSet(), server->DBName(QStringLiteral("second")));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(Batch(*clerk, QStringLiteral("SELECT ID INTO #T2 FROM TRightRows")).contains(QStringLiteral("TRIGHTROWS")));
    EXPECT_EQ(var("USERGROUP"), QString::number(ClerkGroup));
    EXPECT_EQ(var("ModifyLimit"), QStringLiteral("1"));
    EXPECT_EQ(var("MAXDOCTOTAL").toDouble(), 50.0);

    clerk->Call(QStringLiteral("SetDB"), {Variant(server->DBName(QStringLiteral("demo")))});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(var("ModifyLimit"), QStringLiteral("0"));
}

// Declared writes of T0000080 (shared by object types, declared by
// QX_BMListObjType as "T0000080(ObjType)"): only rows of the types the
// batch may write and names, each write naming its types.
TEST_P(ServerOnly, ASharedTableIsWrittenOnlyInTheRowsOfWritableTypes)
{
    Grant(9302, 3);
    Db().Execute(QStringLiteral("INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (9302, 7, 'CG'), "
                                "(2101, 7, 'CG'), (9302, 8, 'CG')"));
    auto clerk = LoggedIn(QStringLiteral("clerk"));
    const QString head = QStringLiteral("-- rights: 9302\n-- writes: T0000080\n");
    const char* const R = "只能修改有权限的单据类型的行";
    struct Case {
        const char* what;
        const char* statements;
        const char* expect;
    } cases[] = {
        {"another type", "DELETE T0000080 WHERE ObjType = 2101", R},
        {"every row", "DELETE T0000080", R},
        {"an OR reaching further", "DELETE T0000080 WHERE ObjType = 9302 OR ObjType = 2101", R},
        {"a list with another type", "DELETE T0000080 WHERE ObjType IN (9302, 2101)", R},
        {"moved to another type", "UPDATE T0000080 SET ObjType = 2101 WHERE ObjType = 9302", R},
        {"inserted of another type", "INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (2101, 9, 'CG')", R},
        {"inserted from a query", "INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) SELECT ObjType, 9, 'CG' FROM T0000080", R},
        {"one allowed, one not", "DELETE T0000080 WHERE ObjType = 9302 AND DocEntry = 8\nDELETE T0000080 WHERE DocEntry = 7", R},
        {"the bill draft delete", "DELETE T0000080 WHERE DocStatus = 'CG' AND ObjType = 9302 AND DocEntry = 7", ""},
        {"inserted of its type", "INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (9302, 9, 'CG')", ""},
        {"a list of its type", "UPDATE T0000080 SET DocStatus = 'AC' WHERE (ObjType IN (9302)) AND DocEntry = 9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString failure = Batch(*clerk, head + QLatin1String(c.statements));
        if (*c.expect)
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.expect))) << "got: " << failure.toStdString();
        else
            EXPECT_EQ(failure, QString());
    }
    // Naming no type does not widen it, and a type the batch does not name is out.
    EXPECT_TRUE(Batch(*clerk, QStringLiteral("-- writes: T0000080\nDELETE T0000080 WHERE ObjType = 2101")).contains(QString::fromUtf8(R)));
    EXPECT_TRUE(Batch(*clerk, QStringLiteral("-- rights: 2101\n-- writes: T0000080\nDELETE T0000080 WHERE ObjType = 2101"))
                    .contains(QString::fromUtf8(R)));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000080 WHERE ObjType = 2101")).ToInt(), 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000080 WHERE ObjType = 9302")).ToInt(), 2) << "8 and 9";
}

// Cancelmrprun writes a planning run (6105) and GetEntityID of a class
// bound to an object type takes an id of that type: both need full or
// draft right on it; other classes stay free.
TEST_P(ServerOnly, CancelmrprunAndBoundEntityIDsNeedTheWriteRight)
{
    Db().Execute(QStringLiteral("INSERT INTO T0610500 (CalID, CalStatus) VALUES (43, 'Y')"));
    Db().Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, RightTag) VALUES (9302, '采购订单', 1)"));
    Db().Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('QX', '9302', NULL, NULL, 0, 1), ('QX', 'FreeTag', NULL, NULL, 0, 1)"));
    const auto status = [&] { return Db().Value(QStringLiteral("SELECT CalStatus FROM T0610500 WHERE CalID = 43")).ToString(); };
    const auto entity = [](ServerConnection& c, const char* tag, int changed) {
        try {
            return c.Call(QStringLiteral("GetEntityID"), {Variant(QLatin1String(tag)), Variant(changed)}).ToInt();
        } catch (const platform::Error&) {
            return -1;
        }
    };
    {
        auto clerk = LoggedIn(QStringLiteral("clerk"));
        EXPECT_EQ(Failure(*clerk, QStringLiteral("Cancelmrprun"), {Variant(43)}), QStringLiteral("操作权限限制！"));
        EXPECT_EQ(status(), QStringLiteral("Y"));
        for (const char* tag : {"1020", "9302"}) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(entity(*clerk, tag, 1), -1);
            EXPECT_EQ(TestServer::LastError(*clerk), QStringLiteral("操作权限限制！"));
            EXPECT_GT(entity(*clerk, tag, 0), 0) << "reading the next id takes nothing";
        }
        EXPECT_EQ(entity(*clerk, "FreeTag", 1), 1);
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '9302'")).ToInt(), 1);
    Grant(6105, 3);
    Grant(9302, 3);
    Grant(1002, 1);
    auto clerk = LoggedIn(QStringLiteral("clerk"));
    EXPECT_EQ(Failure(*clerk, QStringLiteral("Cancelmrprun"), {Variant(43)}), QString());
    EXPECT_EQ(status(), QStringLiteral("N"));
    EXPECT_EQ(entity(*clerk, "9302", 1), 1) << TestServer::LastError(*clerk).toStdString();
    EXPECT_EQ(entity(*clerk, "1020", 1), ClerkGroup + 1) << "the greatest group + 1";
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerOnly, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
