// The session's providers from the provider definitions: names, databases,
// update tables, group providers, access filters and linked filters, design
// mode, the environment database per language, and the report, provider-SQL
// and data-object services.

#include "ProviderFixture.h"

#include "platform/data/ClientDataSet.h"
#include "server/core/ServiceProviders.h"

#include <QFile>
#include <QFileInfo>

using namespace servertest;
using platform::DataPacket;
using platform::remote::ClientConnection;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;

namespace {

// The exact last-error text expected when a session's environment database cannot be provided. The
// language test compares the whole string, so any change to the server's wording has to be made
// here too.
const QString EnvFailed = QStringLiteral("登录失败，账套服务器读取语言配置文件错误。");
// The counterpart for the system database. Keeping the two texts distinct lets a test tell which
// of the two databases stopped the log-in.
const QString SysFailed = QStringLiteral("登录失败，账套服务器读取系统配置文件错误。");

// Runs the call and returns the what() text of a std::exception, read as UTF-8, or a null string
// when nothing is thrown. An exception with an empty message looks the same as success, and one of
// another type passes through to the test.
QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// FillPlaceholders works on a condition and a TLoginInfo alone, so this test needs no database.
// Each row of the table is one substitution rule.
TEST(AccessFilterText, PlaceholdersEnterAsLiteralsAndAreScannedOnce)
{
    // The warehouse code is deliberately not among the values set: the row with WHCODE shows that
    // an unset text enters as an empty literal and not as nothing, which would leave broken SQL.
    TLoginInfo info;
    info.UserID = QStringLiteral("U01");
    info.UserName = QStringLiteral("O'Brien");
    info.EmpID = 7;
    info.DeptID = 3;
    info.DeptCode = QStringLiteral("D03");
    // A negative number, so that the sign is seen to survive the substitution.
    info.ProdLineID = -2;
    struct Case {
        const char* userName;   // nullptr: O'Brien
        const char* condition;
        const char* expected;
    };
    // Where a text placeholder already stands between quotes, only the apostrophes in the value
    // are doubled; where it stands bare, the value brings its own quotes. Numbers enter bare, so
    // EMPID gives 7, or '7' where the condition has the quotes. In the Note row the doubled
    // apostrophe in it''s must not be taken for the end of the literal. Unknown names and
    // lower-case spellings stay as written. In the last row the value holds placeholder text that
    // must stay, while the condition's own DEPTCODE placeholder still becomes 'D03'.
    const Case cases[] = {
        {nullptr, "UserName = '[#USERNAME#]'", "UserName = 'O''Brien'"},
        {nullptr, "UserName = [#USERNAME#]", "UserName = 'O''Brien'"},
        {nullptr, "Name LIKE '%[#USERNAME#]%'", "Name LIKE '%O''Brien%'"},
        {nullptr, "Note = 'it''s [#USERNAME#]' AND Dept = '[#DEPTCODE#]'", "Note = 'it''s O''Brien' AND Dept = 'D03'"},
        {nullptr, "EmpID = [#EMPID#] OR MgrID = [#EMPID#]", "EmpID = 7 OR MgrID = 7"},
        {nullptr, "Code = '[#EMPID#]' AND Line = [#PLINEID#]", "Code = '7' AND Line = -2"},
        {nullptr, "WH = '[#WHCODE#]' OR WH = [#WHCODE#]", "WH = '' OR WH = ''"},
        {nullptr, "A = '[#NOSUCH#]' AND B = [#userid#]", "A = '[#NOSUCH#]' AND B = [#userid#]"},
        {"x' OR '1'='1", "UserName = [#USERNAME#]", "UserName = 'x'' OR ''1''=''1'"},
        {"x' OR '1'='1", "UserName = '[#USERNAME#]'", "UserName = 'x'' OR ''1''=''1'"},
        {"a[#USERNAME#]b", "N = [#USERNAME#]", "N = 'a[#USERNAME#]b'"},
        {"[#DEPTCODE#]'", "N = '[#USERNAME#]' AND D = [#DEPTCODE#]", "N = '[#DEPTCODE#]''' AND D = 'D03'"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so that a user name set by one case does not carry over to
        // the next.
        TLoginInfo r = info;
        if (c.userName)
            r.UserName = QString::fromUtf8(c.userName);
        EXPECT_EQ(ServiceProviders::FillPlaceholders(QString::fromUtf8(c.condition), r), QString::fromUtf8(c.expected))
            << c.condition;
    }
}

// googletest creates a new fixture object for every test, so definitions, users and account sets
// added by one test are not seen by the next.
class ProviderBuild : public ::testing::Test {
protected:
    ProviderFixture p;
};

// Follows definitions of several kinds from the system tables to a logged-in session: each becomes
// a provider named by its tag, an underscore and its name, and the tag decides which database it
// reads.
TEST_F(ProviderBuild, DefinitionsGiveNamedProvidersOnTheirDatabases)
{
    p.Define(QStringLiteral("SYS"), QStringLiteral("Sets"), QStringLiteral("SELECT DBName FROM T0000140"));
    p.Define(QStringLiteral("XX"), QStringLiteral("Odd"), QStringLiteral("SELECT 1 AS A"));
    // A stored-procedure definition: no SELECT text, the procedure flag set and the procedure's
    // name given. It is still built and listed below, and fails only when its records are asked
    // for.
    p.Define(QStringLiteral("QX"), QStringLiteral("Proc"), {},
             DefinitionOptions{{}, true, QStringLiteral("P0000001;1"), false, {}, {}});
    // The definitions have to be in place before this, because the log-in builds the session's
    // providers from what is stored at that moment.
    auto m = p.LoggedIn();
    ASSERT_TRUE(m->ProvidersBuilt());

    // The first three are defined above. QX_DBVersion and ENV_EnvDataObject are not, so they show
    // that providers also come from the data the fixture starts with.
    for (const char* name : {"SYS_Sets", "XX_Odd", "QX_Proc", "QX_DBVersion", "ENV_EnvDataObject"}) {
        const TQXDataSetProvider* provider = m->FindSessionProvider(QLatin1String(name));
        ASSERT_TRUE(provider) << name;
        EXPECT_TRUE(provider->Exported) << name;
    }
    // Reads the list of account sets from the system database; the fixture has registered just one
    // so far.
    EXPECT_EQ(ProviderFixture::Column(ProviderFixture::Records(*m, QStringLiteral("SYS_Sets")), QStringLiteral("DBName")),
              QStringList{QStringLiteral("demo")});
    EXPECT_EQ(ProviderFixture::Column(ProviderFixture::Records(*m, QStringLiteral("QX_DBVersion")), QStringLiteral("DBVer")),
              QStringList{QStringLiteral("1110178")});

    // ENV reads the session's environment database, copied from the template on first use.
    const QString envPath = p.f.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
    // The log-in alone must have created the file, as nothing in this test has read an ENV
    // provider yet.
    EXPECT_TRUE(QFileInfo::exists(envPath));
    ASSERT_TRUE(m->EnvironmentConnection());
    // The row is written through the session's own environment connection and read back through
    // the provider, which shows that both use the same database.
    m->EnvironmentConnection()->Execute(
        QStringLiteral("INSERT INTO TDataObject (DataObject, ShowNo, ColumnName) VALUES ('QX_A', '0', 'ID')"));
    EXPECT_EQ(ProviderFixture::Column(ProviderFixture::Records(*m, QStringLiteral("ENV_EnvDataObject")),
                                      QStringLiteral("ColumnName")),
              QStringList{QStringLiteral("ID")});
    // The catalogue's clients order by its Index column.
    EXPECT_EQ(ProviderFixture::Column(ProviderFixture::Records(*m, QStringLiteral("ENV_EnvDataObject"),
                                                               QStringLiteral("WHERE DataObject = 'QX_A' ORDER BY Index")),
                                      QStringLiteral("ColumnName")),
              QStringList{QStringLiteral("ID")});

    // Other kinds have no connection; stored-procedure definitions no source.
    EXPECT_EQ(ErrorOf([&] { ProviderFixture::Records(*m, QStringLiteral("XX_Odd")); }),
              QStringLiteral("Missing DataSet property"));
    // The message has to name both the provider and the procedure, so that a failed read can be
    // traced to its definition.
    const QString procError = ErrorOf([&] { ProviderFixture::Records(*m, QStringLiteral("QX_Proc")); });
    EXPECT_TRUE(procError.contains(QStringLiteral("QX_Proc")) && procError.contains(QStringLiteral("P0000001;1")))
        << procError.toStdString();

    // Update tables come from T0000121.
    const TQXUpdateTables& tables = m->FindSessionProvider(QStringLiteral("QX_DBVersion"))->UpdateTables();
    // The reference points into a provider owned by the session, so the session m has to outlive
    // these checks.
    ASSERT_EQ(tables.Count(), 1);
    EXPECT_EQ(tables.Items(0).TableName(), QStringLiteral("T0000000"));
    EXPECT_EQ(tables.Items(0).UpdateMode, upWhereKeyOnly);
    // The key field is kept apart from the fields to update: ID locates the row and is absent from
    // the update list, so it is not itself written.
    EXPECT_EQ(tables.Items(0).KeyFieldList(), QStringList{QStringLiteral("ID")});
    EXPECT_EQ(tables.Items(0).UpdateFieldList(), (QStringList{QStringLiteral("DBVer"), QStringLiteral("VerNo")}));
}

// The definitions are read once for all sessions and read again after any
// commit to the system database by another connection: a definition added,
// a SELECT changed and an update table added reach the next log-in, while
// a session built before keeps what it was built from.
TEST_F(ProviderBuild, SessionsShareTheDefinitionsUntilTheSystemDatabaseChanges)
{
    // Defined before the first log-in so that both early sessions carry the provider in its old
    // form.
    p.Define(QStringLiteral("QX"), QStringLiteral("Shared"), QStringLiteral("SELECT DBVer FROM T0000000"));
    auto first = p.LoggedIn();
    auto second = p.LoggedIn();
    // Holding the set through the change keeps the old object alive. Its address then cannot be
    // reused by the new set, which makes the pointer comparison further down meaningful.
    const auto shared = p.f.core->SharedProviderSet();
    EXPECT_EQ(shared.get(), p.f.core->SharedProviderSet().get());
    // The starting point for the later checks: the provider is absent because its definition does
    // not exist yet, not because building failed.
    EXPECT_FALSE(first->FindSessionProvider(QStringLiteral("QX_Later")));

    p.Define(QStringLiteral("QX"), QStringLiteral("Later"), QStringLiteral("SELECT VerNo FROM T0000000"));
    // p.system is a connection apart from the one the core uses, so this commit is one the core
    // has to notice by itself; nothing here tells it to reload.
    p.system->Execute(QStringLiteral("UPDATE T0000120 SET SqlSelect = 'SELECT VerNo FROM T0000000' "
                                     "WHERE SysTag = 'QX' AND SqlTag = 'Shared'"));
    p.DefineUpdate(QStringLiteral("QX"), QStringLiteral("Shared"), QStringLiteral("T0000000"), 1,
                   QStringLiteral("VerNo"), QStringLiteral("ID"));
    // Asking for the set is enough to trigger the new reading. Without changes in between, two
    // calls gave the same object above.
    EXPECT_NE(shared.get(), p.f.core->SharedProviderSet().get());
    // The third session sees all three changes together: the added definition, the changed SELECT
    // and the update table.
    auto third = p.LoggedIn();
    ASSERT_TRUE(third->FindSessionProvider(QStringLiteral("QX_Later")));
    const TQXDataSetProvider* changed = third->FindSessionProvider(QStringLiteral("QX_Shared"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->SQLText, QStringLiteral("SELECT VerNo FROM T0000000"));
    ASSERT_EQ(changed->UpdateTables().Count(), 1);
    EXPECT_EQ(changed->UpdateTables().Items(0).KeyFieldList(), QStringList{QStringLiteral("ID")});

    // Built before the change: as it was.
    EXPECT_FALSE(first->FindSessionProvider(QStringLiteral("QX_Later")));
    // The old sessions must not share mutable state with the new set: the SELECT text and the
    // count of update tables stay as they were at their log-in, although the stored rows have
    // changed.
    EXPECT_EQ(first->FindSessionProvider(QStringLiteral("QX_Shared"))->SQLText, QStringLiteral("SELECT DBVer FROM T0000000"));
    EXPECT_EQ(first->FindSessionProvider(QStringLiteral("QX_Shared"))->UpdateTables().Count(), 0);
}

// Switching the session with SetDB must move the QX providers to the other account set without a
// new log-in, while SYS providers stay on the system database.
TEST_F(ProviderBuild, AccountSetProvidersFollowSetDB)
{
    // Both sets hold the same tables, so VerNo is given a different value in each; the value read
    // then tells which database answered.
    p.f.AddAccountSet(QStringLiteral("second")).Execute(QStringLiteral("UPDATE T0000000 SET VerNo = 'second'"));
    // The same user, with the same password and employee number, is entered in the second set as
    // well, so that the switched session finds its user there.
    p.f.AddUser(QStringLiteral("second"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"), 7);
    p.Db().Execute(QStringLiteral("UPDATE T0000000 SET VerNo = 'demo'"));
    p.Define(QStringLiteral("SYS"), QStringLiteral("Sets"), QStringLiteral("SELECT DBName FROM T0000140"));
    auto m = p.LoggedIn();
    // Looks the provider up anew at each call through the session, so the same expression can be
    // read before and after the switch.
    const auto verNo = [&] {
        return ProviderFixture::Column(ProviderFixture::Records(*m, QStringLiteral("QX_DBVersion")), QStringLiteral("VerNo"));
    };
    EXPECT_EQ(verNo(), QStringList{QStringLiteral("demo")});
    m->SetDB(QStringLiteral("second"));
    EXPECT_EQ(verNo(), QStringList{QStringLiteral("second")});
    // The other kinds keep their databases.
    EXPECT_EQ(ProviderFixture::Records(*m, QStringLiteral("SYS_Sets")).rows.size(), 2u);
}

// A group provider has a grouping SELECT with a gap for the SQL of another provider, its source.
// The test covers where that source SQL comes from: the definition, the client's request or, in
// design mode, the first read.
TEST_F(ProviderBuild, GroupProvidersTakeTheirSourcesSql)
{
    // Two employees in department 1 and one in department 2. Grouping all of them gives the counts
    // 2 and 1, while the source limited to department 2 gives the single count 1.
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (1, 'E1', 1)"));
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (2, 'E2', 1)"));
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (3, 'E3', 2)"));
    const QString all = QStringLiteral("SELECT EmpID, DeptID FROM T0100025");
    const QString dept2 = QStringLiteral("SELECT EmpID, DeptID FROM T0100025 WHERE DeptID = 2");
    // #SQLText# is the gap: the source's SQL is put there as a derived table named TS, so the
    // source has to be a SELECT that can stand in brackets.
    const QString group = QStringLiteral("SELECT DeptID, COUNT(*) AS N FROM (#SQLText#) TS GROUP BY DeptID");
    p.Define(QStringLiteral("QX"), QStringLiteral("Emp"), all);
    p.Define(QStringLiteral("QX"), QStringLiteral("Emp2"), dept2);
    // The source is named here without its tag, and the built provider shows it with the tag, as
    // QX_Emp.
    p.Define(QStringLiteral("QX"), QStringLiteral("EmpByDept"), group, DefinitionOptions{QStringLiteral("Emp"), false, {}, false, {}, {}});
    const auto counts = [](const DataPacket& packet) { return ProviderFixture::Column(packet, QStringLiteral("N")); };

    {
        auto m = p.LoggedIn();
        TQXDataSetProvider& g = *m->FindSessionProvider(QStringLiteral("QX_EmpByDept"));
        EXPECT_EQ(g.GroupProvider, QStringLiteral("QX_Emp"));
        EXPECT_EQ(g.SQLGroup, group);
        // After an ordinary log-in the source's SQL is already in place before any read, unlike in
        // design mode below.
        EXPECT_EQ(g.SQLText, all);
        EXPECT_EQ(counts(ProviderFixture::Records(g)), (QStringList{"2", "1"}));
        // The client may name another source.
        EXPECT_EQ(counts(ProviderFixture::Records(g, QStringLiteral("SQLSOURCE QX_Emp2"))), QStringList{"1"});
        // Naming a source is not limited to the one request: it replaces the provider's SQLText,
        // and GetProviderSQL reports the new text from then on.
        EXPECT_EQ(g.SQLText, dept2);
        EXPECT_EQ(m->GetProviderSQL(QStringLiteral("QX_EmpByDept")), dept2);
        // An unknown source has to raise an error. Falling back to the previous source would
        // return plausible counts for the wrong data.
        EXPECT_FALSE(ErrorOf([&] { ProviderFixture::Records(g, QStringLiteral("SQLSOURCE QX_None")); }).isEmpty());
    }

    // Without filters (design mode) the source's SQL is fetched when asked for.
    p.f.core->SetDesignMode(true);
    // No log-in has happened yet, but in design mode a session from this machine has its providers
    // from the start.
    auto m = p.Module();
    ASSERT_TRUE(m->ProvidersBuilt());
    TQXDataSetProvider& g = *m->FindSessionProvider(QStringLiteral("QX_EmpByDept"));
    // Only the source's SQL is put off; the grouping text is there already. The read after the
    // log-in fills SQLText, which the last check confirms.
    EXPECT_TRUE(g.SQLText.isEmpty());
    EXPECT_EQ(g.SQLGroup, group);
    ASSERT_EQ(p.Login(*m), 0) << m->GetLastErrorInfo().toStdString();
    EXPECT_EQ(counts(ProviderFixture::Records(g)), (QStringList{"2", "1"}));
    EXPECT_EQ(g.SQLText, all);
}

// The user's two document numbers each select a set of conditions from the system database. All
// conditions for one data object are joined with AND, each in its own brackets, and wrapped around
// the provider's SQL. The test then repeats this for another user, for design mode and for a
// session from elsewhere.
TEST_F(ProviderBuild, AccessFiltersOfBothSetsLinkedFiltersAndTheAccountingLimit)
{
    // 张三 (employee 7, department 3) named O'Brien[#USERNAME#] by his set's administrator.
    p.Db().Execute(QStringLiteral("UPDATE T0010010 SET UserName = ?, UserDocID = 11, UserDocID2 = 12, "
                                  "AccountingLimit = 'AcctCode LIKE ''1%''' WHERE UserID = 'U01'"),
                   {Variant(QStringLiteral("O'Brien[#USERNAME#]"))});
    // The three employees are chosen to separate the conditions: 7 and 8 are in department 3, and
    // 9 is in department 4. The user is employee 7.
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (7, 'E7', ?, 3)"),
                   {Variant(QStringLiteral("O'Brien[#USERNAME#]"))});
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (8, 'E8', 'x', 3)"));
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (9, 'E9', 'y', 4)"));
    // The same SELECT serves three providers, so a difference in their final SQL can only come
    // from the filters: Emp is restricted itself, EmpCopy through a link, and Plain not at all.
    const QString emp = QStringLiteral("SELECT EmpID, EmpName, DeptID FROM T0100025");
    p.Define(QStringLiteral("QX"), QStringLiteral("Emp"), emp);
    p.Define(QStringLiteral("QX"), QStringLiteral("EmpCopy"), emp);
    p.Define(QStringLiteral("QX"), QStringLiteral("Plain"), emp);
    // The stored definition has to go before a new one is added under the same name, so that the
    // simple one below is the only source of this provider.
    p.system->Execute(QStringLiteral("DELETE FROM T0000120 WHERE SqlTag = 'BMListAccounting'"));   // the set's own
    p.Define(QStringLiteral("QX"), QStringLiteral("BMListAccounting"), QStringLiteral("SELECT '101' AS AcctCode"));
    // The first argument matches the user's document numbers: 11 and 12 are the two given to U01
    // above, and 13 stays without effect until U02 receives it.
    p.Restrict(11, 100, QStringLiteral("QX_Emp"), QStringLiteral("DeptID = [#DEPTID#] OR EmpID = [#EMPID#]"));
    // The user name itself holds placeholder text, so this condition also shows that a value once
    // filled in is not scanned again.
    p.Restrict(12, 100, QStringLiteral("QX_Emp"), QStringLiteral("EmpName = '[#USERNAME#]' OR EmpID > [#EMPID#]"));
    p.Restrict(13, 100, QStringLiteral("QX_Emp"), QStringLiteral("1 = 0"));   // another user's set
    p.Link(QStringLiteral("QX_Emp"), QStringLiteral("QX_EmpCopy"));
    // A link to a provider that does not exist must not stop the others from being built.
    p.Link(QStringLiteral("QX_Emp"), QStringLiteral("QX_Missing"));

    // Traced over the rows: 7 passes by department and by name; 8 passes by department and because
    // 8 > 7; 9 fails the first bracket, being in department 4 and not employee 7. Without the
    // brackets AND would bind before OR and let other rows through.
    const QString filter = QStringLiteral("(DeptID = 3 OR EmpID = 7) AND (EmpName = 'O''Brien[#USERNAME#]' OR EmpID > 7)");
    auto m = p.Module();
    ASSERT_EQ(p.Login(*m, QStringLiteral("O'Brien[#USERNAME#]")), 0) << m->GetLastErrorInfo().toStdString();
    // The filter goes outside a derived table instead of into the provider's own WHERE, so it
    // holds whatever the inner SELECT contains. The alias is T followed by the provider's name.
    EXPECT_EQ(m->GetProviderSQL(QStringLiteral("QX_Emp")), QStringLiteral("SELECT * FROM (") + emp +
                                                                QStringLiteral(") AS TQX_Emp WHERE ") + filter);
    EXPECT_EQ(ProviderFixture::Column(ProviderFixture::Records(*m, QStringLiteral("QX_Emp")), QStringLiteral("EmpID")),
              (QStringList{"7", "8"}));
    // The linked provider gets the filter of its data object.
    EXPECT_EQ(m->GetProviderSQL(QStringLiteral("QX_EmpCopy")), QStringLiteral("SELECT * FROM (") + emp +
                                                                    QStringLiteral(") AS TQX_EmpCopy WHERE ") + filter);
    // A provider with neither a restriction nor a link keeps its SQL unwrapped.
    EXPECT_EQ(m->GetProviderSQL(QStringLiteral("QX_Plain")), emp);
    // The accounting limit comes from the user's own row in the account set, not from the system
    // database, and reaches this provider without a Restrict entry. Account 101 matches '1%', so
    // the one row remains.
    EXPECT_EQ(m->GetProviderSQL(QStringLiteral("QX_BMListAccounting")),
              QStringLiteral("SELECT * FROM (SELECT '101' AS AcctCode) AS TQX_BMListAccounting WHERE AcctCode LIKE '1%'"));
    EXPECT_EQ(ProviderFixture::Records(*m, QStringLiteral("QX_BMListAccounting")).rows.size(), 1u);
    EXPECT_TRUE(m->GetAccessFilter(QStringLiteral("QX_Emp")).isEmpty()) << "filters are read only while building";

    // Another user on the same connection gets his own filters, not the first user's.
    p.f.AddUser(QStringLiteral("demo"), QStringLiteral("U02"), QStringLiteral("李四"), Variant("secret"), 9);
    // Document 13 carries the condition 1 = 0, which no row meets. This user has no accounting
    // limit either, so both kinds of filter have to change at the next log-in.
    p.Db().Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 13 WHERE UserID = 'U02'"));
    // The same session object logs in again, so the providers have to be rebuilt and not merely
    // kept from the user before.
    ASSERT_EQ(p.Login(*m, QStringLiteral("李四")), 0) << m->GetLastErrorInfo().toStdString();
    // A single condition stands without brackets; they appear only where several are joined.
    EXPECT_EQ(m->GetProviderSQL(QStringLiteral("QX_Emp")),
              QStringLiteral("SELECT * FROM (") + emp + QStringLiteral(") AS TQX_Emp WHERE 1 = 0"));
    EXPECT_EQ(m->GetProviderSQL(QStringLiteral("QX_BMListAccounting")), QStringLiteral("SELECT '101' AS AcctCode"));

    // Design mode builds once, without any filter, and a log-in keeps that build.
    p.f.core->SetDesignMode(true);
    auto design = p.Module();
    // The same user whose filters were checked above, so plain SQL below can only be due to design
    // mode.
    ASSERT_EQ(p.Login(*design, QStringLiteral("O'Brien[#USERNAME#]")), 0);
    for (const char* name : {"QX_Emp", "QX_EmpCopy"})
        EXPECT_EQ(design->GetProviderSQL(QLatin1String(name)), emp) << name;
    EXPECT_EQ(design->GetProviderSQL(QStringLiteral("QX_BMListAccounting")), QStringLiteral("SELECT '101' AS AcctCode"));

    // A session from another machine keeps its user's filters in design mode.
    TZarnServiceNWA remote(*p.f.core, platform::remote::PeerInfo{QHostAddress(QStringLiteral("192.168.1.20")), 1});
    // In contrast to the local design session, nothing is built before the log-in here, since the
    // filters depend on who the user is.
    EXPECT_FALSE(remote.ProvidersBuilt());
    ASSERT_EQ(p.Login(remote, QStringLiteral("O'Brien[#USERNAME#]")), 0) << remote.GetLastErrorInfo().toStdString();
    EXPECT_EQ(remote.GetProviderSQL(QStringLiteral("QX_Emp")), QStringLiteral("SELECT * FROM (") + emp +
                                                                     QStringLiteral(") AS TQX_Emp WHERE ") + filter);
}

// Two sessions on one server, each with its own language, have to read different environment
// databases at the same time. A single row that exists only in the EN file tells them apart.
TEST_F(ProviderBuild, EnvironmentDatabaseFollowsEachSessionsLanguage)
{
    p.f.StartServer();
    // An "EN" database of its own, with a row the "CH" one does not have.
    const QString envDir = p.f.settings.CommonAppData + QStringLiteral("/env");
    // No session has opened an environment database yet, so the folder may not exist, and
    // QFile::copy does not create it.
    QDir().mkpath(envDir);
    ASSERT_TRUE(QFile::copy(QDir(SystemData::TemplateFolder()).filePath(QStringLiteral("verize_CH.db")),
                            envDir + QStringLiteral("/verize_EN.db")));
    {
        platform::sql::ConnectionDescriptor d;
        d.database = envDir + QStringLiteral("/verize_EN.db");
        // The connection is a temporary and is released at the end of this statement, so the file
        // is not held open when the sessions come to use it.
        platform::sql::Connection::Open(d)->Execute(
            QStringLiteral("INSERT INTO TDataObject (DataObject, ShowNo, ColumnName) VALUES ('QX_A', '0', 'EnOnly')"));
    }
    // Calls LoginUser directly because the language is its eighth argument; the three before it
    // are left as empty variants. The result is the log-in code, 0 for success.
    const auto login = [&](ClientConnection& client, const char* language) {
        return Result(client, QStringLiteral("LoginUser"),
                      {Variant(QStringLiteral("张三")), Variant(QStringLiteral("secret")), Variant(p.f.DBName(QStringLiteral("demo"))),
                       Variant(ClientTag), Variant(), Variant(), Variant(), Variant(QLatin1String(language))})
            .ToInt();
    };
    // Asks for all rows with -1 and counts those in the packet. The variables passed along are
    // required by the call and not used afterwards.
    const auto catalogueRows = [](ClientConnection& client) {
        int records = 0;
        Variant params;
        Variant owner;
        return client.AS_GetRecords(QStringLiteral("ENV_EnvDataObject"), -1, records, platform::grMetaData, {}, params,
                                    owner)
            .rows.size();
    };
    auto en = p.f.Connect();
    auto ch = p.f.Connect();
    ASSERT_EQ(login(*en, "EN"), 0) << ServerFixture::LastError(*en).toStdString();
    ASSERT_EQ(login(*ch, "CH"), 0) << ServerFixture::LastError(*ch).toStdString();
    // Both clients are logged in before either reads, so a language kept once for the whole server
    // would give the same count twice.
    EXPECT_EQ(catalogueRows(*en), 1u);
    EXPECT_EQ(catalogueRows(*ch), 0u);

    // A language without a database or template, or one that is not a plain name, refuses the log-in.
    for (const char* language : {"FR", "../CH", "CH/../CH"}) {
        // A new client for each language, so that the error text read below belongs to this
        // attempt.
        auto client = p.f.Connect();
        EXPECT_EQ(login(*client, language), TZarnServiceNWA::LoginFailed) << language;
        EXPECT_EQ(ServerFixture::LastError(*client), EnvFailed) << language;
    }
    // The refused log-in must not leave an empty database behind: a later log-in would find the
    // file and take it for a real one.
    EXPECT_FALSE(QFileInfo::exists(envDir + QStringLiteral("/verize_FR.db")));
}

// A catalogue made before the document set-up kept its sum settings: the
// first session to open it adds SumNullTo and SumNullToDesc at the end,
// rows kept; the next opening changes nothing.
TEST_F(ProviderBuild, AnOlderEnvironmentDatabaseGainsTheSumColumnsOnOpen)
{
    p.f.StartServer();
    const QString envDir = p.f.settings.CommonAppData + QStringLiteral("/env");
    QDir().mkpath(envDir);
    const QString path = envDir + QStringLiteral("/verize_EN.db");
    ASSERT_TRUE(QFile::copy(QDir(SystemData::TemplateFolder()).filePath(QStringLiteral("verize_CH.db")), path));
    // QFile::copy carries over the permissions of the template, which may be read-only. The test
    // rewrites the table, and the server has to alter it, so the owner needs write access.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::sql::ConnectionDescriptor d;
    d.database = path;
    // Opens a new connection on each call, so the columns come from the file as it is now and not
    // from something read before the upgrade.
    const auto columns = [&d] {
        QStringList names;
        for (const platform::sql::ColumnInfo& c : platform::sql::Connection::Open(d)->Columns(QStringLiteral("TDataObject")))
            names << c.name;
        return names;
    };
    {
        // The connection lives only in this block and is closed before the server opens the same
        // file.
        auto old = platform::sql::Connection::Open(d);
        // The table as the earlier release made it.
        old->ExecuteScript(QStringLiteral(
            "DROP TABLE TDataObject; CREATE TABLE TDataObject (DataObject nvarchar(60) NOT NULL, "
            "ShowNo nvarchar(10) NOT NULL DEFAULT '0', ColumnName nvarchar(60) NOT NULL, [Index] int NULL DEFAULT 0, "
            "DataType nvarchar(1) NULL, Caption nvarchar(100) NULL, Width int NULL DEFAULT 0, IsVisible bit NULL DEFAULT 0, "
            "SumTag bit NULL DEFAULT 0, SumCase nvarchar(10) NULL, BasTag bit NULL DEFAULT 0, KeyTag bit NULL DEFAULT 0, "
            "InnerTag bit NULL DEFAULT 0, LeftFixTag bit NULL DEFAULT 0, FindTag bit NULL DEFAULT 0, "
            "DefWhereTag bit NULL DEFAULT 0, RowCtrl bit NULL DEFAULT 0, DefFindTag bit NULL DEFAULT 0, "
            "Format nvarchar(100) NULL); "
            "CREATE UNIQUE INDEX IX_TDataObject ON TDataObject (DataObject, ShowNo, ColumnName)"));
        // This row has to come through the upgrade unchanged. Its key QX_A, 0, Qty is used again
        // at the end to test the unique index.
        old->Execute(QStringLiteral("INSERT INTO TDataObject (DataObject, ShowNo, ColumnName, Caption, SumCase) "
                                    "VALUES ('QX_A', '0', 'Qty', '数量', 'SUM')"));
    }
    // Kept to compare the order as well as the names after the upgrade.
    const QStringList before = columns();
    ASSERT_FALSE(before.contains(QStringLiteral("SumNullTo")));

    const auto login = [&](ClientConnection& client) {
        return Result(client, QStringLiteral("LoginUser"),
                      {Variant(QStringLiteral("张三")), Variant(QStringLiteral("secret")), Variant(p.f.DBName(QStringLiteral("demo"))),
                       Variant(ClientTag), Variant(), Variant(), Variant(), Variant(QStringLiteral("EN"))})
            .ToInt();
    };
    auto first = p.f.Connect();
    ASSERT_EQ(login(*first), 0) << ServerFixture::LastError(*first).toStdString();
    Variant params, owner;
    int records = 0;
    // The log-in above has opened the catalogue; this reads it through the provider in the same
    // session that upgraded it.
    const DataPacket rows = first->AS_GetRecords(QStringLiteral("ENV_EnvDataObject"), -1, records,
                                                 platform::grMetaData, {}, params, owner);
    ASSERT_EQ(rows.rows.size(), 1u);
    const QStringList added{QStringLiteral("SumNullTo"), QStringLiteral("SumNullToDesc")};
    // List comparison respects order, so this holds only if both columns were added at the end, in
    // this sequence, and no existing column moved.
    EXPECT_EQ(columns(), before + added);
    QStringList fields;
    for (const auto& f : rows.fields)
        fields << f.name;
    // The new columns also have to reach the client in the packet, not only exist in the table.
    EXPECT_TRUE(fields.contains(QStringLiteral("SumNullToDesc"))) << fields.join(u',').toStdString();

    // Opened again by another session: nothing added twice, the row kept.
    auto second = p.f.Connect();
    ASSERT_EQ(login(*second), 0) << ServerFixture::LastError(*second).toStdString();
    EXPECT_EQ(second->AS_GetRecords(QStringLiteral("ENV_EnvDataObject"), -1, records, platform::grMetaData, {}, params,
                                    owner)
                  .rows.size(),
              1u);
    // Adding the columns unconditionally would fail or add them again at this second opening; the
    // count must still be two more than at the start.
    EXPECT_EQ(columns().size(), before.size() + 2);
    EXPECT_EQ(platform::sql::Connection::Open(d)->QueryValue(QStringLiteral("SELECT Caption FROM TDataObject")).ToString(),
              QStringLiteral("数量"));
    // DataType, one character in that table, is widened for type numbers;
    // the rows and the unique index stay.
    auto upgraded = platform::sql::Connection::Open(d);
    for (const platform::sql::ColumnInfo& c : upgraded->Columns(QStringLiteral("TDataObject"))) {
        if (c.name == u"DataType") {
            EXPECT_EQ(c.size, 10);
        }
    }
    upgraded->Execute(QStringLiteral("UPDATE TDataObject SET DataType = '24'"));
    // The same key as the kept row. If the table is rebuilt to widen a column, its index has to be
    // created again, and this insert would succeed if that were forgotten.
    EXPECT_THROW(upgraded->Execute(QStringLiteral("INSERT INTO TDataObject (DataObject, ShowNo, ColumnName) "
                                                  "VALUES ('QX_A', '0', 'Qty')")),
                 platform::Error)
        << "the unique index is kept";
}

// A log-in without a usable system database must be refused as a whole, with its own error text
// and no providers left in the session.
TEST_F(ProviderBuild, MissingSystemDatabaseRefusesTheLogIn)
{
    // Loaded while the file is still in place, so the failure below belongs to the log-in's own
    // reading.
    p.f.core->LoadSystemData();
    const QString path = p.f.core->SystemDatabasePath();
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
    QDir().mkpath(path);   // a folder where the file was: it cannot be opened
    auto m = p.Module();
    EXPECT_EQ(p.Login(*m), TZarnServiceNWA::LoginFailed);
    EXPECT_EQ(m->GetLastErrorInfo(), SysFailed);
    EXPECT_FALSE(m->ProvidersBuilt());
    EXPECT_EQ(m->FindSessionProvider(QStringLiteral("QX_DBVersion")), nullptr) << "nothing is left half-built";
    // The folder has to be removed first, because QFile::rename does not replace something that
    // already has the name. The file is then back before the fixture is torn down.
    QDir().rmdir(path);
    QFile::rename(path + QStringLiteral(".away"), path);
}

// GetReportData puts the provider's SQL into the caller's SELECT and returns the rows as an XML
// packet. It reports any refusal or failure only as an empty string, so the test also checks that
// no data and no error text changed.
TEST_F(ProviderBuild, ReportDataRunsOneSelectAroundTheProvidersSql)
{
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (1, 'E1', 1)"));
    p.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (2, 'E2', 2)"));
    p.Define(QStringLiteral("QX"), QStringLiteral("Emp"), QStringLiteral("SELECT EmpID, EmpCode FROM T0100025"));
    // A failure before leaves its text; the report calls never change it.
    auto m = p.Module();
    // The fourth argument is the client tag, and a wrong one is enough to be refused. This leaves
    // a known error text in the session.
    EXPECT_EQ(m->LoginUser(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo"), QStringLiteral("XXXX"),
                           {}, {}, {}, {}),
              TZarnServiceNWA::LoginFailed);
    // Compared again after the reports. The successful log-in that follows does not clear the text
    // either, or the last comparison would fail.
    const QString before = m->GetLastErrorInfo();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(p.Login(*m), 0);

    const QString emp = QStringLiteral("QX_Emp");
    struct Case {
        const char* sql;
        const char* provider;
        const char* inWhere;
        QStringList codes;   // empty: an empty result
    };
    // The gap has to be written exactly as FROM (#SQLText#) TS: two spaces before TS or a
    // lower-case from give no result. The inWhere text narrows the provider's rows, so EmpID = 2
    // leaves only E2. An unknown provider, a syntax error, a statement other than SELECT, SELECT
    // INTO and a second statement all give an empty string.
    const Case cases[] = {
        {"SELECT EmpCode FROM (#SQLText#) TS ORDER BY EmpCode", "QX_Emp", "", {"E1", "E2"}},
        {"SELECT EmpCode FROM (#SQLText#) TS", "QX_Emp", "WHERE EmpID = 2", {"E2"}},
        {"SELECT EmpCode FROM (#SQLText#)  TS", "QX_Emp", "", {}},
        {"SELECT EmpCode from (#SQLText#) TS", "QX_Emp", "", {}},
        {"SELECT EmpCode FROM (#SQLText#) TS", "QX_Nobody", "", {}},
        {"SELECT EmpCode FROM (#SQLText#) TS WHERE Nonsense(", "QX_Emp", "", {}},
        {"DELETE FROM T0100025 WHERE EmpID IN (SELECT EmpID FROM (#SQLText#) TS)", "QX_Emp", "", {}},
        {"SELECT EmpCode INTO #TCopy FROM (#SQLText#) TS", "QX_Emp", "", {}},
        {"SELECT EmpCode FROM (#SQLText#) TS; DELETE FROM T0100025", "QX_Emp", "", {}},
    };
    for (const Case& c : cases) {
        // Called without a guard against exceptions: a report that throws instead of returning an
        // empty string fails the test.
        const QString xml = m->GetReportData(QString::fromUtf8(c.sql), QLatin1String(c.provider), QLatin1String(c.inWhere));
        if (c.codes.isEmpty())
            EXPECT_TRUE(xml.isEmpty()) << c.sql;
        else
            EXPECT_EQ(ProviderFixture::Column(platform::DecodeXmlPacket(xml.toUtf8()), QStringLiteral("EmpCode")),
                      c.codes)
                << c.sql;
    }
    // Two of the cases contain a DELETE on this table; both rows must still be there.
    EXPECT_EQ(p.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 2);
    EXPECT_EQ(m->GetLastErrorInfo(), before);
    EXPECT_TRUE(m->GetProviderSQL(QStringLiteral("QX_Nobody")).isEmpty());
    // The condition passed with the second report was used for that call only and has not been
    // added to the provider's SQL.
    EXPECT_EQ(m->GetProviderSQL(emp), QStringLiteral("SELECT EmpID, EmpCode FROM T0100025"));
}

// Sends whole packets of catalogue rows to UpdatesDataObject, which inserts new keys and updates
// existing ones. The test then covers the two refusals: fields in another order, and a row the
// database cannot store.
TEST_F(ProviderBuild, UpdatesDataObjectInsertsAndUpdatesByKeyCopyingByPosition)
{
    // Changing stored rows takes a manager (DataObjectRuleTest.cpp).
    p.Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'U01'"));
    p.f.StartServer();
    auto client = p.f.Connect();
    ASSERT_EQ(p.f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);

    // The catalogue's own structure, as its provider delivers it.
    platform::ClientDataSet cds;
    cds.SetRemoteServer(client.get());
    cds.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    cds.Open();
    // Fills one catalogue row in the client's data set. Nothing is sent to the server until send()
    // is called.
    const auto add = [&](const char* column, int index, const char* caption) {
        cds.Append();
        cds.FieldByName(QStringLiteral("DataObject")).SetValue(Variant(QStringLiteral("QX_Emp")));
        cds.FieldByName(QStringLiteral("ShowNo")).SetValue(Variant(QStringLiteral("0")));
        cds.FieldByName(QStringLiteral("ColumnName")).SetValue(Variant(QLatin1String(column)));
        cds.FieldByName(QStringLiteral("Index")).SetValue(Variant(index));
        cds.FieldByName(QStringLiteral("Caption")).SetValue(Variant(QString::fromUtf8(caption)));
        cds.FieldByName(QStringLiteral("IsVisible")).SetValue(Variant(true));
        cds.Post();
    };
    add("EmpID", 0, "编号");
    add("EmpCode", 1, "代码");
    add("Other", 2, "");
    // The cursor is still on the row added last, Other, so this moves that row to a second data
    // object. It gives the reading by object further down something to leave out.
    cds.Edit();
    cds.FieldByName(QStringLiteral("DataObject")).SetValue(Variant(QStringLiteral("QX_Other")));
    cds.Post();
    cds.MergeChangeLog();
    // Encodes the rows as they are at the time of the call, so the same function serves for the
    // first packet and the changed one.
    const auto send = [&] {
        client->Call(QStringLiteral("UpdatesDataObject"), {Variant(QString::fromUtf8(platform::EncodeXmlPacket(cds.Data())))});
    };
    send();
    // Sending again with one caption changed updates that row; no row is added.
    cds.First();
    cds.Edit();
    cds.FieldByName(QStringLiteral("Caption")).SetValue(Variant(QStringLiteral("职员编号")));
    cds.Post();
    // This time the change is still in the log and is merged only after sending.
    send();
    cds.MergeChangeLog();

    // A direct connection to the database file, so the checks see what was stored and do not
    // depend on the provider.
    platform::sql::ConnectionDescriptor d;
    d.database = p.f.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
    auto env = platform::sql::Connection::Open(d);
    // Writes each row as name=caption/visible in Index order, for example EmpCode=代码/1. Index is a
    // keyword in SQL and has to be quoted.
    const auto captions = [&] {
        QStringList list;
        auto rows = env->Query(QStringLiteral("SELECT ColumnName, Caption, IsVisible FROM TDataObject ORDER BY \"Index\""));
        while (rows.Next())
            list.append(rows.Value(0).ToString() + u'=' + rows.Value(1).ToString() + u'/' +
                        QString::number(rows.Value(2).ToInt()));
        return list;
    };
    // Still three rows after two sendings, and only the first caption differs, so the rows were
    // matched by key.
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("EmpID=职员编号/1"), QStringLiteral("EmpCode=代码/1"),
                                       QStringLiteral("Other=/1")}));
    // The catalogue of one object as its editor reads it.
    platform::ClientDataSet view;
    view.SetRemoteServer(client.get());
    view.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    // The object, the doubled space before AND and the square brackets follow the editor's text,
    // so the provider has to accept them. Two rows match, since Other now belongs to QX_Other.
    view.SetCommandText(QStringLiteral("WHERE DataObject = 'QX_Emp'  AND ShowNo = '0' ORDER BY [Index]"));
    view.Open();
    ASSERT_EQ(view.RecordCount(), 2);
    EXPECT_EQ(view.FieldByName(QStringLiteral("ColumnName")).Value(), Variant(QStringLiteral("EmpID")));
    cds.Last();
    cds.Delete();   // rows left out of a packet stay on the server
    cds.MergeChangeLog();

    // Fields copy by position: a packet in another order is refused, as it
    // would write values into other columns.
    platform::DataPacket swapped = cds.Data();
    // Guards the indexes used below: if the catalogue's columns change places, the test stops here
    // and does not swap two unrelated fields.
    ASSERT_EQ(swapped.fields[4].name, QStringLiteral("DataType"));
    // The names and the values are exchanged together, so the packet is consistent in itself and
    // would be correct if it were read by name. Only the order is wrong, and that is what has to
    // be refused.
    std::swap(swapped.fields[4], swapped.fields[5]);   // DataType <-> Caption
    for (platform::PacketRow& row : swapped.rows) {
        const platform::Variant moved = row.Value(4);
        row.Set(4, row.Value(5));
        row.Set(5, moved);
    }
    ASSERT_EQ(swapped.rows.size(), 2u);
    // Leaves only the EmpID row, whose stored values are checked after the call.
    swapped.rows.resize(1);
    try {
        client->Call(QStringLiteral("UpdatesDataObject"), {Variant(QString::fromUtf8(platform::EncodeXmlPacket(swapped)))});
        // Reached only if the call returned normally; without it a missing error would let the
        // test pass.
        ADD_FAILURE() << "a reordered packet was written";
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.Channel(), FailureChannel::Automation);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("“DataType”"))) << e.Message().toStdString();
    }
    {
        auto first = env->Query(QStringLiteral("SELECT DataType, Caption FROM TDataObject WHERE ColumnName = 'EmpID'"));
        ASSERT_TRUE(first.Next());
        // Copying by position would have put the caption into DataType, so a null here shows that
        // nothing was written before the refusal.
        EXPECT_TRUE(first.Value(0).IsNull());
        EXPECT_EQ(first.Value(1).ToString(), QStringLiteral("职员编号"));
    }

    // A failing row raises on channel X and the packet writes nothing.
    platform::DataPacket failing = cds.Data();
    failing.rows.resize(2);
    // Index 2 is ColumnName. The first row becomes a valid new key and comes before the failing
    // one, so it would be written first if rows were stored one by one without a transaction.
    failing.rows[0].Set(2, Variant(QStringLiteral("EmpName")));
    failing.rows[1].Set(2, Variant::Null());   // ColumnName is required
    try {
        client->Call(QStringLiteral("UpdatesDataObject"), {Variant(QString::fromUtf8(platform::EncodeXmlPacket(failing)))});
        ADD_FAILURE() << "a row without a column name was written";
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.Channel(), FailureChannel::Automation);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ColumnName"))) << e.Message().toStdString();
    }
    // The valid first row must have been rolled back together with the failing second one.
    EXPECT_EQ(env->QueryValue(QStringLiteral("SELECT COUNT(*) FROM TDataObject WHERE ColumnName = 'EmpName'")).ToInt(), 0);
    // The last two packets no longer contained this row, and the client had deleted it, yet it is
    // still stored: the call does not treat absence as deletion.
    EXPECT_EQ(env->QueryValue(QStringLiteral("SELECT COUNT(*) FROM TDataObject WHERE ColumnName = 'Other'")).ToInt(), 1);
}

// The providers over the account set through the wire, on both backends:
// reading, an apply through a configured update table, and an update error
// that becomes the session's last error.
class ProviderWire : public ::testing::TestWithParam<Backend> {
protected:
    // Prepares the database, the definitions, the server and a logged-in client for the backend
    // given as the parameter. The order matters: rows and definitions first, then the server, and
    // the log-in last, because it builds the providers.
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so p and client may stay empty in
        // that case.
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        // Created here and not as a plain member, so that a skipped PostgreSQL case does not try
        // to set up a database.
        p = std::make_unique<ProviderFixture>(GetParam());
        p->Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (1, 'E1', 'a', 1)"));
        p->Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (2, 'E2', 'b', 1)"));
        // The provider's SQL joins a second table, so only the update table says where rows go.
        p->Define(QStringLiteral("QX"), QStringLiteral("EmpEdit"),
                  QStringLiteral("SELECT E.EmpID, E.EmpCode, E.EmpName, D.DeptName FROM T0100025 E "
                                 "LEFT JOIN T0100020 D ON D.DeptID = E.DeptID"));
        // DeptName comes from the joined table and is left out of the update fields, so an apply
        // writes only columns that T0100025 has. EmpID locates the row.
        p->DefineUpdate(QStringLiteral("QX"), QStringLiteral("EmpEdit"), QStringLiteral("T0100025"), 2,
                        QStringLiteral("EmpID,EmpCode,EmpName"), QStringLiteral("EmpID"));
        p->f.StartServer();
        client = p->f.Connect();
        // A fatal failure in SetUp also stops the test body, which could not do anything useful
        // without a session.
        ASSERT_EQ(p->f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0)
            << ServerFixture::LastError(*client).toStdString();
    }
    std::unique_ptr<ProviderFixture> p;
    // Declared after p on purpose of order: members are destroyed in reverse, so the client goes
    // before the fixture that holds the server it is connected to.
    std::unique_ptr<ClientConnection> client;
};

// One client session goes through listing, reading, a successful apply and a refused one. Results
// are checked in the database itself, as the client's copy would show the change either way.
TEST_P(ProviderWire, ReadApplyAndUpdateErrors)
{
    const platform::VariantArray names = client->AS_GetProviderNames().ToArray();
    EXPECT_TRUE(names.contains(Variant(QStringLiteral("QX_DBVersion"))));
    EXPECT_TRUE(names.contains(Variant(QStringLiteral("QX_EmpEdit"))));

    int records = 0;
    Variant params;
    Variant owner;
    const DataPacket version =
        client->AS_GetRecords(QStringLiteral("QX_DBVersion"), -1, records, platform::grMetaData, {}, params, owner);
    EXPECT_EQ(ProviderFixture::Column(version, QStringLiteral("DBVer")), QStringList{QStringLiteral("1110178")});

    platform::ClientDataSet cds;
    cds.SetRemoteServer(client.get());
    cds.SetProviderName(QStringLiteral("QX_EmpEdit"));
    // The condition and the order are sent by the client and applied to the provider's SQL.
    // Sorting by EmpID puts employee 1 first, which is the row edited below.
    cds.SetCommandText(QStringLiteral("WHERE EmpID > 0 ORDER BY EmpID"));
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 2);
    cds.Edit();
    cds.FieldByName(QStringLiteral("EmpName")).SetValue(Variant(QStringLiteral("甲")));
    cds.Post();
    // The argument is the number of errors tolerated and the result is the number met, so 0 means
    // the edited row was written.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(p->Db().Value(QStringLiteral("SELECT EmpName FROM T0100025 WHERE EmpID = 1")).ToString(),
              QStringLiteral("甲"));

    // A row the database refuses: its message is the session's last error.
    QString reconciled;
    // Called during ApplyUpdates for each refused row. It keeps the server's message and cancels
    // the local change, so the row does not stay pending in the client.
    cds.OnReconcileError = [&](platform::ClientDataSet&, const platform::ReconcileError& e, platform::UpdateKind,
                               platform::ReconcileAction& action) {
        reconciled = e.message;
        action = platform::raCancel;
    };
    cds.Append();
    // EmpID 2 is already taken by the second row created in SetUp, so the insert breaks the
    // table's key on either backend.
    cds.FieldByName(QStringLiteral("EmpID")).SetValue(Variant(2));
    cds.FieldByName(QStringLiteral("EmpCode")).SetValue(Variant(QStringLiteral("E2b")));
    cds.Post();
    // The refusal is counted and handed to the handler above; ApplyUpdates does not throw for it.
    EXPECT_EQ(cds.ApplyUpdates(0), 1);
    EXPECT_FALSE(reconciled.isEmpty());
    // Compares against the text the handler received and not a fixed one, because SQLite and
    // PostgreSQL word the same refusal differently.
    EXPECT_EQ(ServerFixture::LastError(*client), reconciled);
    EXPECT_EQ(p->Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 2);
}

// Runs every ProviderWire test once for each backend. The function gives the instances readable
// names, ending in SQLite or PostgreSQL, instead of a running number.
INSTANTIATE_TEST_SUITE_P(Backends, ProviderWire, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             // googletest accepts only letters, digits and underscores in such a
                             // name, and the names have to differ from each other.
                             return std::string(backendInfo.param == Backend::SQLite ? "SQLite" : "PostgreSQL");
                         });

} // namespace
