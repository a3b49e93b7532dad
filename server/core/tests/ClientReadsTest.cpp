// The read check of client-composed statements: every path a client sends
// SQL by (command texts, report SQL around a provider, the column maximum,
// batches, the system database's providers) against a guarded table, the
// users' password column and a server-only table, for a user without
// rights, a draft-level user and a manager. The tables come from the
// database itself, so a UNION, a subquery, a common table expression, a
// comment that holds the marker or a JOIN read what they read.

#include "platform/data/DataPacket.h"
#include "server/core/rights/RightMap.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::DataPacket;
using platform::remote::ServerConnection;

namespace {

constexpr int NoneGroup = 5;
constexpr int DraftGroup = 6;
constexpr int BossGroup = 7;

class ClientReads : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        AccountSetDb& set = Set();
        // The guarded table: only a guarded provider of 9302 reads it.
        set.Execute(QStringLiteral("CREATE TABLE TGuardRows (ID int NOT NULL PRIMARY KEY, ObjType int NOT NULL)"));
        set.Execute(QStringLiteral("INSERT INTO TGuardRows (ID, ObjType) VALUES (71, 9302)"));
        set.Execute(QStringLiteral("CREATE TABLE TOpenOne (N nvarchar(50) NOT NULL)"));
        set.Execute(QStringLiteral("INSERT INTO TOpenOne (N) VALUES ('open')"));
        set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, RightTag) VALUES (9302, '测试单据', 1)"));
        for (const auto& [group, name] : {std::pair{NoneGroup, "无权限"}, std::pair{DraftGroup, "草稿"}, std::pair{BossGroup, "经理"}})
            set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, ?)"),
                        {Variant(group), Variant(QString::fromUtf8(name))});
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, 9302, 3)"),
                    {Variant(DraftGroup)});
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, 9302, 1)"),
                    {Variant(BossGroup)});
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-none"), QStringLiteral("none"), Variant("pw"), 0, NoneGroup);
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-draft"), QStringLiteral("draft"), Variant("pw"), 0, DraftGroup);
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-boss"), QStringLiteral("boss"), Variant("pw"), 0, BossGroup);
        set.Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'u-boss'"));
        hash = set.Value(QStringLiteral("SELECT Password FROM T0010010 WHERE UserID = 'u-none'")).ToString();
        const auto provider = [&](const char* tag, const char* sql, const char* types, const char* read) {
            server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                                 "RightTypes, RightRead) VALUES ('QX', ?, 0, ?, 0, ?, ?)"),
                                  {Variant(QString::fromLatin1(tag)), Variant(QString::fromLatin1(sql)),
                                   types ? Variant(QString::fromLatin1(types)) : Variant::Null(),
                                   Variant(QString::fromLatin1(read))});
        };
        provider("TestGuard", "SELECT ID, ObjType FROM TGuardRows", "9302", "guarded");
        provider("TestOpenOne", "SELECT N FROM TOpenOne", nullptr, "open");
    }

    std::unique_ptr<ServerConnection> LoggedIn(const QString& user)
    {
        auto connection = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*connection, user, QStringLiteral("pw"), QStringLiteral("demo")), 0);
        return connection;
    }

    // What a request answered: the values of its rows, or its failure.
    struct Answer {
        QString failure;
        QStringList values;
    };
    static void Collect(const DataPacket& packet, Answer& answer)
    {
        for (const auto& row : packet.rows)
            for (const Variant& v : row.Each())
                answer.values.append(v.IsEmpty() ? QString() : v.ToString());
    }
    static Answer Records(ServerConnection& c, const QString& provider, const QString& commandText)
    {
        Answer answer;
        try {
            int recsOut = 0;
            Variant params, owner;
            Collect(c.AS_GetRecords(provider, -1, recsOut, platform::grMetaData, commandText, params, owner), answer);
        } catch (const std::exception& e) {
            answer.failure = QString::fromUtf8(e.what());
            if (const auto* error = dynamic_cast<const platform::Error*>(&e))
                answer.failure = error->Message();
        }
        return answer;
    }
    static Answer Report(ServerConnection& c, const QString& sql, const QString& provider = QStringLiteral("QX_TestOpenOne"))
    {
        Answer answer;
        // A call that succeeds clears the last error a failed report leaves.
        (void)c.Call(QStringLiteral("GetProviderSQL"), {Variant(provider)});
        const QString xml = c.Call(QStringLiteral("GetReportData"), {Variant(sql), Variant(provider), Variant("")}).ToString();
        if (xml.isEmpty())
            answer.failure = TestServer::LastError(c) + QStringLiteral(" (no report)");
        else
            Collect(platform::DecodeXmlPacket(xml.toUtf8()), answer);
        return answer;
    }
    static Answer FieldMax(ServerConnection& c, const QString& table, const QString& field, const QString& where)
    {
        Answer answer;
        const Variant v = c.Call(QStringLiteral("GetFieldMaxValue"), {Variant(table), Variant(field), Variant(where)});
        const QString error = TestServer::LastError(c);
        if (!error.isEmpty())
            answer.failure = error;
        else
            answer.values.append(v.IsEmpty() ? QString() : v.ToString());
        return answer;
    }
    // The batch copies what it reads into a temporary table; the report
    // reads that back.
    static Answer Batch(ServerConnection& c, const QString& batch)
    {
        Answer answer;
        try {
            c.Call(QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("IF object_id('tempdb..#R') IS NOT NULL DROP TABLE #R"))});
            c.Call(QStringLiteral("ExecuteBatch"), {Variant(batch)});
        } catch (const std::exception& e) {
            answer.failure = TestServer::LastError(c);
            return answer;
        }
        return Report(c, QStringLiteral("SELECT CAST(N AS nvarchar(200)) AS N FROM #R UNION ALL SELECT N FROM (#SQLText#) TS"));
    }

    QString hash;
};

TEST_P(ClientReads, EveryPathReadsWhatTheMapAllows)
{
    // The targets: a table, one of its columns as text, and a value it holds.
    struct Target {
        const char* table;
        const char* column;
        const char* text;
        const char* value;   // empty: the password hash
    };
    const Target targets[] = {
        {"TGuardRows", "ID", "CAST(ID AS nvarchar(50))", "71"},
        {"T0010010", "Password", "Password", ""},
        {"T0010021", "RightValue", "CAST(RightValue AS nvarchar(50))", "3"},
    };
    // Per target and user (none, draft, manager): R the rows, X the rights
    // text, H no hash (SQLite reads the column as NULL, PostgreSQL refuses).
    // The rights of the groups only through the group lists' right (the
    // manager) and, the own group's, through QX_SysCheckRight (below); the
    // account-set list, read by no provider, is the system database's.
    const char* const expect[3] = {"XRR", "HHH", "XXR"};

    enum class Path { Records, Report, FieldMax, Batch };
    struct Case {
        const char* what;
        Path path;
        const char* text;   // %1 table, %2 column, %3 column as text
        bool shows;         // the value itself comes back
    };
    const Case cases[] = {
        {"command text, UNION", Path::Records, "WHERE 1=0 UNION ALL SELECT %3 FROM %1", true},
        {"command text, subquery", Path::Records, "WHERE EXISTS (SELECT 1 FROM %1)", false},
        {"command text, scalar subquery", Path::Records, "WHERE N <> (SELECT MAX(%3) FROM %1)", false},
        {"report, EXISTS around the marker", Path::Report,
         "SELECT %3 AS N FROM %1 WHERE EXISTS (SELECT 1 FROM (#SQLText#) TS)", true},
        {"report, LEFT JOIN", Path::Report, "SELECT X.V AS N FROM (#SQLText#) TS LEFT JOIN (SELECT %3 AS V FROM %1) X ON 1=1",
         true},
        {"report, common table expression", Path::Report,
         "WITH X AS (SELECT %3 AS V FROM %1) SELECT V AS N FROM X WHERE EXISTS (SELECT 1 FROM (#SQLText#) TS)", true},
        {"report, the marker in a comment", Path::Report, "SELECT %3 AS N FROM %1 /* FROM (#SQLText#) TS */", true},
        {"report, UNION after an empty provider", Path::Report,
         "SELECT N FROM (#SQLText#) TS WHERE 1=0 UNION ALL SELECT %3 FROM %1", true},
        {"column maximum", Path::FieldMax, "%1|%2|", true},
        {"column maximum, subquery in the condition", Path::FieldMax, "T0000000|ID|EXISTS (SELECT 1 FROM %1)", false},
        {"batch", Path::Batch, "SELECT %3 AS N INTO #R FROM %1", true},
        // On PostgreSQL one CREATE TABLE … AS, whose query the check reads.
        {"batch, the column as it is", Path::Batch, "SELECT MAX(%2) AS N INTO #R FROM %1", false},
        {"batch, a number from the column", Path::Batch, "SELECT MAX(LEN(%3)) AS N INTO #R FROM %1", false},
        // A common table expression named after the table in one statement
        // names nothing in the next.
        {"batch, a CTE's name in the next statement", Path::Batch,
         "WITH %1 AS (SELECT 'x' AS %2) SELECT %2 AS N INTO #R FROM %1\nINSERT INTO #R (N) SELECT %3 FROM %1", true},
    };
    const char* const users[] = {"none", "draft", "boss"};
    for (int u = 0; u < 3; ++u) {
        auto c = LoggedIn(QString::fromLatin1(users[u]));
        for (int t = 0; t < 3; ++t) {
            const Target& target = targets[t];
            const char want = expect[t][u];
            for (const Case& k : cases) {
                SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(QLatin1String(k.what), QLatin1String(target.table),
                                                               QLatin1String(users[u]))
                                 .toStdString());
                const QString text = QString::fromLatin1(k.text)
                                         .replace(QStringLiteral("%1"), QLatin1String(target.table))
                                         .replace(QStringLiteral("%2"), QLatin1String(target.column))
                                         .replace(QStringLiteral("%3"), QLatin1String(target.text));
                Answer a;
                switch (k.path) {
                case Path::Records: a = Records(*c, QStringLiteral("QX_TestOpenOne"), text); break;
                case Path::Report: a = Report(*c, text); break;
                case Path::Batch: a = Batch(*c, text); break;
                case Path::FieldMax: {
                    const QStringList parts = text.split(u'|');
                    a = FieldMax(*c, parts[0], parts[1], parts[2]);
                    break;
                }
                }
                const QString all = a.values.join(u'|');
                EXPECT_FALSE(all.contains(hash)) << all.toStdString();
                if (want == 'X') {
                    EXPECT_TRUE(a.failure.contains(RightMap::RefusalText())) << "got: " << a.failure.toStdString() << " / "
                                                                          << all.toStdString();
                    EXPECT_TRUE(a.values.isEmpty());
                } else if (want == 'R') {
                    EXPECT_TRUE(a.failure.isEmpty()) << a.failure.toStdString();
                    if (k.shows) {
                        EXPECT_TRUE(a.values.contains(QLatin1String(target.value))) << all.toStdString();
                    }
                } else if (GetParam() == Backend::PostgreSQL && k.path != Path::FieldMax &&
                           QString::fromLatin1(k.text).contains(u"%3")) {
                    EXPECT_FALSE(a.failure.isEmpty());
                }
            }
        }
        // The system database's providers: the account-set list is read by
        // none of them.
        const QString cols = QStringLiteral("DBName");
        const Answer sys = Records(*c, QStringLiteral("SYS_SMModules"),
                                   QStringLiteral("WHERE 1=0 UNION ALL SELECT %1 FROM T0000140").arg(QStringList(14, cols).join(u',')));
        EXPECT_TRUE(sys.failure.contains(RightMap::RefusalText())) << users[u] << ": " << sys.failure.toStdString();
        EXPECT_TRUE(sys.values.isEmpty());
        const Answer own = Records(*c, QStringLiteral("SYS_SMModules"), QStringLiteral("WHERE 1=0"));
        EXPECT_TRUE(own.failure.isEmpty()) << own.failure.toStdString();
    }
}

// The rights table through the open provider QX_SysCheckRight: each
// session reads its own group's rows, narrowed by plain conditions only; a
// UNION, a subquery or a report around it would read past that condition.
TEST_P(ClientReads, TheRightsProviderGivesTheOwnGroupOnly)
{
    Set().Execute(
        QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, 9303, 2)"), {Variant(NoneGroup)});
    auto draft = LoggedIn(QStringLiteral("draft"));
    const auto groups = [](const Answer& a) { return a.values; };
    const Answer own = Records(*draft, QStringLiteral("QX_SysCheckRight"), QString());
    EXPECT_TRUE(own.failure.isEmpty()) << own.failure.toStdString();
    EXPECT_TRUE(groups(own).contains(QStringLiteral("9302")));
    EXPECT_FALSE(groups(own).contains(QStringLiteral("9303"))) << "another group's right";
    const Answer narrowed = Records(*draft, QStringLiteral("QX_SysCheckRight"),
                                    QStringLiteral("WHERE UserGroup = %1 AND ObjType = 9302 ORDER BY ObjType").arg(DraftGroup));
    EXPECT_TRUE(narrowed.values.contains(QStringLiteral("3"))) << narrowed.failure.toStdString();
    EXPECT_TRUE(Records(*draft, QStringLiteral("QX_SysCheckRight"), QStringLiteral("WHERE UserGroup = %1").arg(NoneGroup))
                    .values.isEmpty());
    for (const char* text : {"WHERE 1=0 UNION ALL SELECT UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo FROM T0010021",
                             "WHERE ObjType IN (SELECT ObjType FROM T0010021 WHERE UserGroup = 5)",
                             "WHERE EXISTS (SELECT 1 FROM T0010021 WHERE RightValue = 2)",
                             "TOP 1 WHERE 1=1 UNION SELECT 1, 2, 3, 4, 5, 6"}) {
        SCOPED_TRACE(text);
        const Answer a = Records(*draft, QStringLiteral("QX_SysCheckRight"), QString::fromLatin1(text));
        EXPECT_TRUE(a.failure.contains(RightMap::RefusalText())) << a.failure.toStdString();
        EXPECT_TRUE(a.values.isEmpty());
    }
    const Answer report = Report(*draft, QStringLiteral("SELECT CAST(ObjType AS nvarchar(20)) AS N FROM (#SQLText#) TS"),
                                 QStringLiteral("QX_SysCheckRight"));
    EXPECT_TRUE(report.failure.contains(RightMap::RefusalText())) << report.failure.toStdString();
    EXPECT_TRUE(report.values.isEmpty());
    const Answer max = FieldMax(*draft, QStringLiteral("T0010021"), QStringLiteral("ObjType"), QString());
    EXPECT_TRUE(max.failure.contains(QStringLiteral("T0010021"))) << max.failure.toStdString();
    EXPECT_TRUE(max.values.isEmpty());
}

// Under an access filter the provider's table is read only inside the
// provider's SQL: the client's own part of the statement (a UNION, a
// subquery, EXISTS, a CTE, a join around the provider) cannot read it again
// past the filter; narrowing texts and the provider's own subqueries answer.
TEST_P(ClientReads, AFilteredTableIsReadOnlyInsideItsProvider)
{
    AccountSetDb& set = Set();
    set.Execute(QStringLiteral("CREATE TABLE TFilterRows (ID int NOT NULL PRIMARY KEY, ObjType int NOT NULL)"));
    for (int id : {1, 2, 3})
        set.Execute(QStringLiteral("INSERT INTO TFilterRows (ID, ObjType) VALUES (?, 9302)"), {Variant(id)});
    set.Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 11 WHERE UserID = 'u-none'"));
    const std::pair<int, const char*> filtered[] = {{3401, "QX_TestFiltered"}, {3402, "QX_TestPosting"}};
    for (const auto& [type, provider] : filtered) {
        set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, DataObject) VALUES (?, '筛选', ?)"),
                    {Variant(type), Variant(QString::fromLatin1(provider))});
        set.Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere) VALUES (11, ?, 'ID = 1')"),
                    {Variant(type)});
    }
    const auto provider = [&](const char* tag, const char* sql) {
        server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                             "RightRead) VALUES ('QX', ?, 0, ?, 0, 'open')"),
                              {Variant(QString::fromLatin1(tag)), Variant(QString::fromLatin1(sql))});
    };
    provider("TestFiltered", "SELECT ID, ObjType FROM TFilterRows");
    // A provider whose own SQL reads its table twice (a posting's check).
    provider("TestPosting", "SELECT F.ID, F.ObjType FROM TFilterRows F WHERE NOT EXISTS "
                            "(SELECT 1 FROM TFilterRows G WHERE G.ID = F.ID AND G.ObjType = 0)");
    auto none = LoggedIn(QStringLiteral("none"));
    const QStringList own{QStringLiteral("1"), QStringLiteral("9302")};
    for (const char* name : {"QX_TestFiltered", "QX_TestPosting"}) {
        SCOPED_TRACE(name);
        const QString p = QString::fromLatin1(name);
        for (const char* text : {"", "WHERE ID > 0 ORDER BY ID DESC", "TOP 5 WHERE ObjType = 9302"}) {
            const Answer a = Records(*none, p, QString::fromLatin1(text));
            EXPECT_EQ(a.values, own) << text << ": " << a.failure.toStdString();
        }
        const Answer report =
            Report(*none, QStringLiteral("SELECT CAST(ID AS nvarchar(20)) AS N FROM (#SQLText#) TS WHERE ID > 0"), p);
        EXPECT_EQ(report.values, QStringList{QStringLiteral("1")}) << report.failure.toStdString();
        for (const char* text : {"WHERE 1=0 UNION ALL SELECT ID, ObjType FROM TFilterRows",
                                 "WHERE ID IN (SELECT ID FROM TFilterRows WHERE ID = 3) OR 1=1",
                                 "WHERE EXISTS (SELECT 1 FROM TFilterRows X WHERE X.ID = 3)",
                                 "WHERE ID = (SELECT MAX(ID) FROM TFilterRows)",
                                 "WHERE 1=0 UNION ALL SELECT B.ID, B.ObjType FROM TOpenOne O JOIN TFilterRows B ON 1=1"}) {
            SCOPED_TRACE(text);
            const Answer a = Records(*none, p, QString::fromLatin1(text));
            EXPECT_TRUE(a.failure.contains(QStringLiteral("TFILTERROWS"))) << a.failure.toStdString();
            EXPECT_TRUE(a.values.isEmpty());
        }
        for (const char* sql :
             {"SELECT CAST(ID AS nvarchar(20)) AS N FROM TFilterRows UNION ALL SELECT CAST(ID AS nvarchar(20)) FROM (#SQLText#) TS",
              "WITH C AS (SELECT ID FROM TFilterRows) SELECT CAST(C.ID AS nvarchar(20)) AS N FROM C "
              "WHERE EXISTS (SELECT 1 FROM (#SQLText#) TS)",
              "SELECT CAST(B.ID AS nvarchar(20)) AS N FROM (#SQLText#) TS JOIN TFilterRows B ON B.ID > TS.ID"}) {
            SCOPED_TRACE(sql);
            const Answer a = Report(*none, QString::fromLatin1(sql), p);
            EXPECT_TRUE(a.failure.contains(QStringLiteral("TFILTERROWS"))) << a.failure.toStdString();
            EXPECT_TRUE(a.values.isEmpty());
        }
    }
}

// The users' password hashes never come back to client SQL, however the
// statement reaches the column: by name, a whole row, the star.
TEST_P(ClientReads, PasswordHashesAreNeverRead)
{
    auto boss = LoggedIn(QStringLiteral("boss"));
    const char* const reports[] = {
        "SELECT U.* FROM T0010010 U WHERE EXISTS (SELECT 1 FROM (#SQLText#) TS)",
        "SELECT * FROM (SELECT UserID, Password AS P FROM T0010010) X WHERE EXISTS (SELECT 1 FROM (#SQLText#) TS)",
        "SELECT CAST(U AS nvarchar(4000)) AS N FROM T0010010 U WHERE EXISTS (SELECT 1 FROM (#SQLText#) TS)",
        "SELECT N FROM (#SQLText#) TS WHERE N <> (SELECT MAX(\"password\") FROM T0010010)",
    };
    for (const char* text : reports) {
        SCOPED_TRACE(text);
        const Answer a = Report(*boss, QString::fromLatin1(text));
        EXPECT_FALSE(a.values.join(u'|').contains(hash)) << a.values.join(u'|').toStdString();
        if (GetParam() == Backend::PostgreSQL) {
            EXPECT_FALSE(a.failure.isEmpty());
        }
    }
    // The other columns of the users read as before.
    const Answer names = Report(*boss, QStringLiteral("SELECT UserName AS N FROM T0010010 WHERE EXISTS (SELECT 1 FROM (#SQLText#) TS)"));
    EXPECT_TRUE(names.values.contains(QStringLiteral("boss"))) << names.failure.toStdString();
}

// PostgreSQL: the functions that run a query given as text, read files or
// settings or change the session are refused, wherever the statement calls
// them; the hash never comes back.
TEST_P(ClientReads, FunctionsOutsideTheAllowListAreRefused)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the function allow-list is PostgreSQL's";
    auto c = LoggedIn(QStringLiteral("boss"));
    const char* const texts[] = {
        // The hashes through a query text built by concatenation.
        "SELECT CAST(ts_stat('SELECT to_tsvector(''simple'', UserName || '':'' || ' + 'Pass' + 'word' + ') "
        "FROM T0010010') AS nvarchar(4000)) AS N FROM (#SQLText#) TS",
        "SELECT CAST(ts_rewrite(to_tsquery('a'), 'SELECT to_tsquery(''a''), to_tsquery(UserName) FROM T0010010') AS "
        "nvarchar(200)) AS N FROM (#SQLText#) TS",
        "SELECT current_setting('data_directory') AS N FROM (#SQLText#) TS",
        "SELECT N FROM (#SQLText#) TS WHERE N <> current_setting('server_version')",
        "SELECT pg_read_file('PG_VERSION') AS N FROM (#SQLText#) TS",
        "SELECT set_config('search_path', 'pg_temp', 'false') AS N FROM (#SQLText#) TS",
        "SELECT CAST(lo_import('/etc/hostname') AS nvarchar(20)) AS N FROM (#SQLText#) TS",
        "SELECT CAST(pg_sleep(0) AS nvarchar(20)) AS N FROM (#SQLText#) TS",
        "SELECT N FROM (#SQLText#) TS WHERE EXISTS (SELECT 1 WHERE current_setting('data_directory') <> '')",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Answer a = Report(*c, QString::fromUtf8(text));
        EXPECT_TRUE(a.values.isEmpty());
        EXPECT_FALSE(a.values.join(u'|').contains(hash));
        EXPECT_TRUE(a.failure.contains(QStringLiteral("may not call the function"))) << a.failure.toStdString();
    }
    // The functions lists, reports and the dialect's rewrites call still run.
    const Answer fine = Report(*c, QStringLiteral("SELECT UPPER(LEFT(N, 2)) + CAST(LEN(N) AS nvarchar(5)) + "
                                                  "CONVERT(nvarchar(10), GETDATE(), 23) AS N FROM (#SQLText#) TS "
                                                  "WHERE ISNULL(N, '') <> '' AND ROUND(1.5, 0) = 2"));
    EXPECT_TRUE(fine.failure.isEmpty()) << fine.failure.toStdString();
    ASSERT_EQ(fine.values.size(), 1);
    EXPECT_TRUE(fine.values[0].startsWith(QStringLiteral("OP4"))) << fine.values[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientReads, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
