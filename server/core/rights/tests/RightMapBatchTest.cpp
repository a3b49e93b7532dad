// Batches checked against the right map before they run: what a session of
// each level may read and write, declared writes, provider tokens and access
// filters, from a client that sends raw requests over the socket.

#include "platform/remote/ServerConnection.h"
#include "server/core/rights/RightMapBatch.h"
#include "platform/sql/SqlRewriter.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

// Pins down what counts as a read and what as a write. The lists are compared in order, so the
// order in which tables are found is part of the expectation, as is the lower case of the names.
TEST(BatchTables, ReadsAndWritesOfTheParse)
{
    platform::sql::SqlRewriter rewriter(platform::sql::Backend::SQLite);
    struct Case {
        const char* sql;
        QStringList reads;
        QStringList writes;
    };
    // An alias resolves to its table: UPDATE a ... FROM TA a both reads and writes ta. A CTE name
    // hides a permanent table for reads but not as the target of an INSERT. IF conditions and
    // DECLARE initialisers are searched too, temporary tables are left out, and TA.ID inside the
    // subquery of a DELETE is a column reference, not a read of TA.
    const Case cases[] = {
        {"SELECT * INTO #T FROM TA JOIN dbo.TB ON TA.ID = TB.ID", {"ta", "tb"}, {}},
        {"UPDATE a SET X = 1 FROM TA a WHERE a.ID IN (SELECT ID FROM TC)", {"ta", "tc"}, {"ta"}},
        {"DELETE FROM TA WHERE EXISTS (SELECT 1 FROM #T WHERE #T.ID = TA.ID)", {}, {"ta"}},
        {"WITH C AS (SELECT ID FROM TA) INSERT INTO TB (ID) SELECT ID FROM C", {"ta"}, {"tb"}},
        {"WITH TB AS (SELECT 1 AS ID) INSERT INTO TB (ID) SELECT ID FROM TB", {}, {"tb"}},   // written: the table
        {"IF EXISTS (SELECT 1 FROM TA) DROP TABLE TB ELSE TRUNCATE TABLE #T", {"ta"}, {"tb"}},
        {"DECLARE @n int = (SELECT COUNT(*) FROM TA)\nSELECT ID INTO TNew FROM #T", {"ta"}, {"tnew"}},
        {"CREATE TABLE #X (ID int)\nALTER TABLE TA ADD Y int", {}, {"ta"}},
        {"UPDATE STATISTICS #T\nUPDATE STATISTICS dbo.TA", {}, {"ta"}},   // asked of a table: written
    };
    for (const Case& c : cases) {
        const auto parsed = rewriter.Parse(QString::fromUtf8(c.sql));
        const RightMap::TableUse use = RightMap::TablesOfBatch(*parsed);
        EXPECT_EQ(use.reads, c.reads) << c.sql;
        EXPECT_EQ(use.writes, c.writes) << c.sql;
    }
    // The blank line and the plain note do not end the head; DELETE TA does, so the later
    // declaration of TC is ignored. Types keep their written order, and table names come back in
    // lower case.
    const RightMap::BatchHeader header =
        RightMap::ReadBatchHeader(QStringLiteral("\n-- rights: 9302, 3303\n-- writes: T0000080, TB\n-- note\nDELETE TA\n-- writes: TC"));
    EXPECT_EQ(header.types, (QList<int>{9302, 3303}));
    EXPECT_EQ(header.writes, (QStringList{"t0000080", "tb"})) << "only the head of the text declares";
}

// The cheque tables are written only in their forms; the parse tells
// which statements are outside them.
TEST(BatchTables, GuardedTablesOnlyInTheirForms)
{
    platform::sql::SqlRewriter rewriter(platform::sql::Backend::SQLite);
    struct Case {
        const char* sql;
        QStringList guarded;
    };
    // The first five pass. Case, dbo., parentheses, an N prefix and the order of conditions make
    // no difference, nor does an enclosing IF, and a plain read is not judged. The rest fall
    // outside the forms: the delete needs exactly one DocStatus = '00' and one CheckGroupID =
    // number, so a doubled DocStatus fails although it also has two conditions. A third condition,
    // a qualified column, a variable, an alias or a subquery is enough to be listed.
    const Case cases[] = {
        {"DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = 7", {}},
        {"DELETE dbo.T0211800 WHERE (CheckGroupID = 7) AND (docstatus = N'00')", {}},
        {"UPDATE T0211810 SET PrintTemplateID = NULL WHERE CheckGroupID = 7", {}},
        {"IF 1 = 1 UPDATE T0211810 SET PrintTemplateID = 'A''B' WHERE CheckGroupID = 7", {}},
        {"SELECT DocStatus FROM T0211800 WHERE CheckGroupID = 7", {}},
        {"DELETE FROM T0211800 WHERE DocStatus = '00'", {"t0211800"}},
        {"DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = 7 AND 1 = 1", {"t0211800"}},
        {"DELETE FROM T0211800 WHERE DocStatus = '00' AND DocStatus = '00'", {"t0211800"}},
        {"DELETE FROM T0211800 WHERE DocStatus <> 'CG' AND CheckGroupID = 7", {"t0211800"}},
        {"DELETE FROM T0211800 WHERE T0211800.DocStatus = '00' AND CheckGroupID = 7", {"t0211800"}},
        {"DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = @id", {"t0211800"}},
        {"UPDATE c SET PrintTemplateID = 'T' FROM T0211810 c WHERE CheckGroupID = 7", {"t0211810"}},
        {"UPDATE T0211810 SET PrintTemplateID = (SELECT MAX(DocNum) FROM T0211800) WHERE CheckGroupID = 7", {"t0211810"}},
        {"UPDATE T0211810 SET @v = 1 WHERE CheckGroupID = 7", {"t0211810"}},
        {"SELECT * INTO T0211810 FROM #T", {"t0211810"}},
        {"TRUNCATE TABLE T0211800\nDROP TABLE T0211810", {"t0211800", "t0211810"}},
    };
    for (const Case& c : cases) {
        const auto parsed = rewriter.Parse(QString::fromUtf8(c.sql));
        EXPECT_EQ(RightMap::TablesOfBatch(*parsed).guardedWrites, c.guarded) << c.sql;
    }
}

// Differs from 0, the administrators' group, so changing the clerk's rights never touches the
// manager's.
constexpr int ClerkGroup = 5;

// Builds one small world of tables, providers and users for both parameterised tests. Each
// provider opens or closes its tables in a different way, so a refusal can be traced to a single
// rule. SetUp stores no right for the clerk's group; a test adds the one it needs before logging
// in.
class BatchRights : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        // A skip raised inside SetUpServer ends only that function, so it is asked for here; going
        // on would use a server and a set that were not brought up.
        if (IsSkipped())
            return;
        AccountSetDb& set = Set();
        // All ten tables share one shape, so the same kind of batch can be aimed at each. Every
        // one starts with rows 1, 2 and 3, and the closing counts of the level test build on that.
        for (const char* table :
             {"TGuarded", "TDeclared", "TOpen", "TFree", "TUpd", "TLogTyped", "TLogAny", "TFiltered", "TBill", "TVoucher"}) {
            set.Execute(QStringLiteral("CREATE TABLE %1 (ID int NOT NULL, ObjType int NULL, JrnlID int NULL, ExchRate numeric(19,6) NULL)")
                            .arg(QLatin1String(table)));
            for (int id : {1, 2, 3})
                set.Execute(QStringLiteral("INSERT INTO %1 (ID, ObjType) VALUES (?, 9302)").arg(QLatin1String(table)),
                            {Variant(id)});
        }
        set.Execute(QStringLiteral("ALTER TABLE TVoucher ADD DocStatus nvarchar(2) NULL"));
        set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, '仓管')"), {Variant(ClerkGroup)});
        set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, RightTag, DataObject) VALUES (9302, '采购订单', 1, NULL)"));
        // DataObject ties type 3400 to the provider QX_BFiltered. The clerk's filter row below
        // names 3400, and that is how its condition reaches this provider.
        set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, DataObject) VALUES (3400, '筛选', 'QX_BFiltered')"));
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(QString()), 0,
                        ClerkGroup);
        // The clerk sees row 1 of the filtered provider only.
        set.Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 11 WHERE UserID = 'u-clerk'"));
        // Joined to the clerk by UserDocID 11, set on the user row just before. With ID = 1, one
        // of the three rows of TFiltered stays visible through the provider.
        set.Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere) VALUES (11, 3400, 'ID = 1')"));

        struct Def {
            const char* tag;
            const char* sql;
            const char* types;
            const char* read;
            const char* reads;
            const char* writes;
            const char* update;
            const char* bill = nullptr;
        };
        // TFree is named by no provider, so no level can read it. TBill is declared by BGuarded
        // and not by its own header provider BBill, while BVoucher declares TVoucher itself; that
        // difference decides whether sign-off marks may be written. BLog declares TLogAny without
        // types, so the batch's own types are checked. BBooks lists TFiltered as a declared read
        // under 9302, which opens the whole table to a batch naming that type.
        const Def defs[] = {
            {"BGuarded", "SELECT ID, ObjType FROM TGuarded", "9302", "guarded", "TDeclared", "TLogTyped,TBill", "TUpd"},
            {"BBill", "SELECT ID, ObjType, JrnlID FROM TBill", "9302", "guarded", nullptr, nullptr, "TBill", "header"},
            // A bill header whose own provider declares it (the GL vouchers).
            {"BVoucher", "SELECT ID, ObjType, JrnlID, DocStatus FROM TVoucher", "9302", "guarded", nullptr, "TVoucher",
             "TVoucher", "header"},
            {"BOpen", "SELECT ID FROM TOpen", nullptr, "open", nullptr, nullptr, nullptr},
            {"BLog", "SELECT ID FROM TLogAny", nullptr, "open", nullptr, "TLogAny", nullptr},
            {"BFiltered", "SELECT ID, ObjType FROM TFiltered", nullptr, "open", nullptr, nullptr, nullptr},
            {"BBooks", "SELECT 1 AS N", "9302", "guarded", "TFiltered", nullptr, nullptr},
            {"BTemp", "SELECT ID FROM #TResult", nullptr, "open", nullptr, nullptr, nullptr},
        };
        // An absent entry must be stored as NULL and not as an empty string, so that a provider
        // without types or declarations really has none.
        const auto text = [](const char* v) { return v ? Variant(QString::fromLatin1(v)) : Variant::Null(); };
        for (const Def& d : defs) {
            server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                                 "RightTypes, RightRead, ReadTables, WriteTables, BillRole) "
                                                 "VALUES ('QX', ?, 0, ?, 0, ?, ?, ?, ?, ?)"),
                                  {text(d.tag), text(d.sql), text(d.types), text(d.read), text(d.reads), text(d.writes),
                                   text(d.bill)});
            // Only providers with an update table get a row here; it makes TUpd, TBill and
            // TVoucher update tables.
            if (d.update)
                server->SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, "
                                                     "KeyFieldList) VALUES ('QX', ?, ?, 0, 'ID')"),
                                      {text(d.tag), text(d.update)});
        }
    }
    // A socket client that sends its requests as they come.
    std::unique_ptr<ServerConnection> LoggedIn(const QString& user)
    {
        auto connection = server->Connect(ConnectionKind::Socket);
        EXPECT_EQ(server->Login(*connection, user, QString(), QStringLiteral("demo")), 0);
        return connection;
    }
    // The batch's failure (the last error), empty when it ran.
    static QString Run(ServerConnection& connection, const QString& batch)
    {
        // The call's own result is dropped, because a refusal is read back as the connection's
        // last error. Callers compare that text, and an empty one means the batch ran.
        Result(connection, QStringLiteral("ExecuteBatch"), {Variant(batch)});
        return TestServer::LastError(connection);
    }
    // Counts #TResult through the provider QX_BTemp, whose SQL selects from it. The temporary
    // table belongs to the session, so this must be given the connection whose batch filled it.
    static int TempRows(ServerConnection& connection)
    {
        int recsOut = 0;
        Variant params, owner;
        return int(connection.AS_GetRecords(QStringLiteral("QX_BTemp"), -1, recsOut, platform::grMetaData, {}, params, owner)
                       .rows.size());
    }
    Variant Stored(const QString& sql) { return Set().Value(sql); }
};

// One batch per row, for each stored right of the clerk on 9302 (none,
// full, read only, draft) and for the manager: "" runs, any other text is
// a part of the refusal.
TEST_P(BatchRights, EachLevelReadsAndWritesWhatTheMapAllows)
{
    struct Case {
        const char* what;
        const char* batch;
        // By right value -1 (no row), 1, 2, 3 and the manager.
        const char* expect[5];
    };
    // Fragments searched for in the refusal, so the wording around them may change. R also names
    // the table, in upper case. B is expected only in rows where all five columns refuse: no level
    // lifts that rule.
    const char* const R = "批处理不能读取数据表“TGUARDED”";
    const char* const W = "修改数据表";
    const char* const B = "只能通过数据提供者保存";
    // The manager has no stored right on 9302, so the last column equals the first except in the
    // two rows that read TFiltered directly, where no access filter applies to him. Value 2 reads
    // like 1 but writes nothing permanent. Value 3 writes like 1 until the approval: state 'CL'
    // passes, 'AC' asks for the full right.
    const Case cases[] = {
        {"temporary tables", "CREATE TABLE #T (ID int)\nINSERT INTO #T (ID) VALUES (1)\nDROP TABLE #T", {"", "", "", "", ""}},
        {"open provider's table", "SELECT ID INTO #TResult FROM TOpen", {"", "", "", "", ""}},
        {"guarded provider's table", "SELECT ID INTO #TResult FROM TGuarded", {R, "", "", "", R}},
        {"declared read", "DECLARE @n int\nSELECT @n = COUNT(*) FROM TDeclared", {"TDECLARED", "", "", "", "TDECLARED"}},
        {"table no provider reads", "SELECT ID INTO #TResult FROM TFree", {"TFREE", "TFREE", "TFREE", "TFREE", "TFREE"}},
        {"update table of a guarded provider", "UPDATE TUpd SET ObjType = 1", {W, "", W, "", W}},
        {"declared write under the provider's type", "-- rights: 9302\n-- writes: TLogTyped\nDELETE TLogTyped WHERE ID = 3",
         {W, "", W, "", W}},
        {"declared write, the batch naming another type", "-- rights: 1002\n-- writes: TLogTyped\nDELETE TLogTyped WHERE ID = 3",
         {W, W, W, W, W}},
        {"undeclared write", "DELETE TLogTyped WHERE ID = 3", {"没有声明", "没有声明", "没有声明", "没有声明", "没有声明"}},
        {"declared write of an open declaration", "-- rights: 9302\n-- writes: TLogAny\nDELETE TLogAny WHERE ID = 3",
         {W, "", W, "", W}},
        {"new permanent table", "CREATE TABLE TNew (ID int)", {W, W, W, W, W}},
        // A bill's rows change through its providers; a declared batch may
        // write the voucher link alone (a posting's back-link).
        {"bill header, declared voucher link", "-- rights: 9302\n-- writes: TBill\nUPDATE TBill SET JrnlID = 7 WHERE ID = 1",
         {W, "", W, "", W}},
        {"bill header, another field beside the link",
         "-- rights: 9302\n-- writes: TBill\nUPDATE TBill SET JrnlID = 7, ObjType = 1 WHERE ID = 2", {B, B, B, B, B}},
        {"bill header, the link and a delete", "-- rights: 9302\n-- writes: TBill\nUPDATE TBill SET JrnlID = 7\nDELETE TBill",
         {B, B, B, B, B}},
        {"bill header, undeclared voucher link", "UPDATE TBill SET JrnlID = 7 WHERE ID = 3", {B, B, B, B, B}},
        // The GL posting's currency repair of voucher lines counts as a link.
        {"bill table, declared currency repair", "-- rights: 9302\n-- writes: TBill\nUPDATE TBill SET ExchRate = 1 WHERE ID = 1",
         {W, "", W, "", W}},
        {"bill table, the repair beside a content field",
         "-- rights: 9302\n-- writes: TBill\nUPDATE TBill SET ExchRate = 1, ObjType = 1 WHERE ID = 2", {B, B, B, B, B}},
        // Sign-off and posting marks: only on a header its own provider
        // declares, declared by the batch, and nothing else of the row.
        {"declared marks of a header its provider declares",
         "-- rights: 9302\n-- writes: TVoucher\nUPDATE TVoucher SET DocStatus = 'CL', JrnlID = 2 WHERE ID = 1", {W, "", W, "", W}},
        // The approval's state only at the approval level (full right).
        {"declared approval of a header its provider declares",
         "-- rights: 9302\n-- writes: TVoucher\nUPDATE TVoucher SET DocStatus = 'AC', JrnlID = 2 WHERE ID = 1",
         {W, "", W, "需要单据的全部权限", W}},
        {"marks and a content field", "-- rights: 9302\n-- writes: TVoucher\nUPDATE TVoucher SET DocStatus = 'AC', ObjType = 1",
         {B, B, B, B, B}},
        {"undeclared marks", "UPDATE TVoucher SET DocStatus = 'AC' WHERE ID = 1", {B, B, B, B, B}},
        {"marks of a header another provider declares", "-- rights: 9302\n-- writes: TBill\nUPDATE TBill SET DocStatus = 'AC'",
         {B, B, B, B, B}},
        {"rights tables", "-- writes: T0010021\nUPDATE T0010021 SET RightValue = 1", {W, W, W, W, W}},
        {"a document hook", "DECLARE @e nvarchar(200)\nEXEC P0011002;1 @ObjectType = 9302, @DocEntry = 1, @CtrQty = 0, "
                            "@ErrorText = @e OUTPUT",
         {"钩子过程“P0011002”", "钩子过程“P0011002”", "钩子过程“P0011002”", "钩子过程“P0011002”", "钩子过程“P0011002”"}},
        {"users through SELECT INTO", "SELECT * INTO T0010010 FROM #X", {W, W, W, W, W}},
        {"provider token", "SELECT ID INTO #TResult FROM (#QX_BGuarded#) G", {"", "", "", "", ""}},
        {"unknown provider token", "SELECT * INTO #TResult FROM (#QX_BNone#) G", {"QX_BNone", "QX_BNone", "QX_BNone", "QX_BNone", "QX_BNone"}},
        {"filtered provider's table", "SELECT ID INTO #TResult FROM TFiltered",
         {"QX_BFiltered", "QX_BFiltered", "QX_BFiltered", "QX_BFiltered", ""}},
        {"filtered provider's token", "SELECT ID INTO #TResult FROM (#QX_BFiltered#) F", {"", "", "", "", ""}},
        {"declared books batch", "-- rights: 9302\nSELECT ID INTO #TResult FROM TFiltered",
         {"QX_BFiltered", "", "", "", ""}},
    };
    // Four values for five columns: the manager's column has no entry, so the test of manager
    // below must come before values[column] is read.
    const int values[] = {-1, 1, 2, 3};
    for (int column = 0; column < 5; ++column) {
        const bool manager = column == 4;
        // Clears the previous column's right first, as the unique index allows one row per group
        // and type. For -1 and for the manager nothing is stored afterwards.
        Set().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"),
                      {Variant(ClerkGroup)});
        if (!manager && values[column] >= 0)
            Set()
                .Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, 9302, ?)"),
                         {Variant(ClerkGroup), Variant(values[column])});
        // A new log-in for each column, made after its right is stored, so the session starts with
        // that right. All cases of the column then share the connection.
        auto connection = LoggedIn(manager ? QStringLiteral("Administrator") : QStringLiteral("clerk"));
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, column %2").arg(QLatin1String(c.what)).arg(column).toStdString());
            // The cases share a session and SELECT INTO creates its target, so a #TResult left by
            // the case before would make the next one fail. A refused case leaves none, hence the
            // condition.
            Run(*connection, QStringLiteral("IF object_id('tempdb..#TResult') IS NOT NULL DROP TABLE #TResult"));
            const QString expect = QString::fromUtf8(c.expect[column]);
            const QString failure = Run(*connection, QString::fromUtf8(c.batch));
            // The empty expectation needs its own branch: every string contains the empty one, so
            // the other check would accept any refusal as a success.
            if (expect.isEmpty())
                EXPECT_TRUE(failure.isEmpty()) << "got: " << failure.toStdString();
            else
                EXPECT_TRUE(failure.contains(expect)) << "got: " << failure.toStdString();
        }
    }
    // Nothing refused was written.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM TLogTyped")).ToInt(), 2) << "written at full and draft level only";
    // The manager's column comes last and leaves the clerk's group without a row, so the full
    // right stored for column 1 is not counted here.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0010021 WHERE RightValue = 1 AND UserGroup <> 0")).ToInt(), 0);
    // The batch that links all rows and then deletes them is refused as a whole: had its first
    // statement run, all three rows would carry a link. The allowed update touches row 1 at values
    // 1 and 3, which still makes one row.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM TBill WHERE JrnlID IS NOT NULL")).ToInt(), 1) << "row 1, linked";
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM TBill")).ToInt(), 3);
}

// What the provider token and the declared books batch read: the rows the
// session's level and filter allow, and the whole table for the books.
TEST_P(BatchRights, TokensReadAsTheSessionsProviderAndBooksReadWhole)
{
    // No right is stored yet. Reading TGuarded directly would be refused at this level, but
    // through the token the batch runs and the provider's condition leaves it without rows.
    auto none = LoggedIn(QStringLiteral("clerk"));
    EXPECT_EQ(Run(*none, QStringLiteral("SELECT ID INTO #TResult FROM (#QX_BGuarded#) G")), QString());
    EXPECT_EQ(TempRows(*none), 0) << "no level: the provider gives no rows";
    // Adds to the table the batch above left empty, so the count of 1 is the filtered row alone.
    EXPECT_EQ(Run(*none, QStringLiteral("INSERT INTO #TResult (ID) SELECT ID FROM (#QX_BFiltered#) F")), QString());
    EXPECT_EQ(TempRows(*none), 1) << "the access filter goes with the provider";

    Set()
        .Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, 9302, 2)"),
                 {Variant(ClerkGroup)});
    // A second log-in after the right is stored. Its session has its own #TResult, so SELECT INTO
    // can create the table although the first connection still holds one of that name.
    auto reader = LoggedIn(QStringLiteral("clerk"));
    EXPECT_EQ(Run(*reader, QStringLiteral("-- rights: 9302\nSELECT ID INTO #TResult FROM TFiltered")), QString());
    // Three and not one: under the declared type the table is read directly, and the filter's ID =
    // 1 is not put on it.
    EXPECT_EQ(TempRows(*reader), 3);
    // A string that looks like a token is text.
    EXPECT_EQ(Run(*reader, QStringLiteral("UPDATE #TResult SET ID = LEN('(#QX_BNone#)')")), QString());
}

// Both backends run every TEST_P of the fixture, since the rules must hold whichever database
// keeps the set. The BatchTables tests only parse and run once.
INSTANTIATE_TEST_SUITE_P(Backends, BatchRights, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
