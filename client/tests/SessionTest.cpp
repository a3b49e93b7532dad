// The shell's log-in, session values, initial data, period, rates, rights
// and list data, over both connection kinds, on SQLite and PostgreSQL.

#include "client/ChildShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "server/core/LocalConnection.h"
#include "server/core/ServiceCore.h"
#include "testing/ClusterSkip.h"
#include "testing/ShellFixture.h"

#include <QDate>
#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;
using tallytest::Backend;
using tallytest::ConnectionKind;
using tallytest::ShellFixture;

namespace {

using Param = std::tuple<Backend, ConnectionKind>;

// Gives the message of a platform::Error, or an empty text when the call went through. Other
// exceptions are not caught and fail the test.
QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return {};
}

// Each test runs once for each pair of database and connection kind, with a fresh server and
// shell. The helpers reach three places: Shell() the client side, Db() the tables of the set
// "demo" directly, and Core() the server that answers the session.
class Session : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        // Returns with env still null. That is harmless because gtest leaves out the test body
        // once SetUp has skipped, but code added to the fixture must not count on env being there.
        if (tallytest::SkippedWithoutCluster(std::get<0>(GetParam())))
            return;
        env = std::make_unique<ShellFixture>(std::get<1>(GetParam()), std::get<0>(GetParam()));
        // The last argument is the user group: 7 here and 8 for the second user. FixRatesAndRights
        // relies on the two being different.
        env->server.AddUser(QStringLiteral("demo"), QStringLiteral("U-1"), QStringLiteral("张三"),
                            Variant(QStringLiteral("secret")), 0, 7);
        env->server.AddUser(QStringLiteral("demo"), QStringLiteral("U-2"), QStringLiteral("李四"),
                            Variant(QStringLiteral("other")), 0, 8);
    }
    TChildShell& Shell() { return *env->shell; }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // The server core the shell's session runs on.
    ServiceCore& Core() { return *env->server.core; }
    // Counted in the database and not through the shell, so it also works when no session is open.
    qint64 HistoryRows() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0019000")).ToInt64(); }
    Variant Var(const char* name) { return Shell().Var(QLatin1String(name)); }
    // The re-login's ending of a session: everything of it is freed and
    // the settings are read again.
    void EndSession()
    {
        // The order matters for tests that log in again: as long as a session is open, Login
        // answers 0 and reads nothing anew.
        Shell().ReleaseSession();
        Shell().LoadSettings();
    }

    std::unique_ptr<ShellFixture> env;
};

TEST_P(Session, LoginCodes)
{
    // -1 is an unknown user and -2 a wrong password. Neither opens a session.
    EXPECT_EQ(env->Login(QStringLiteral("无此人"), QStringLiteral("x")), -1);
    EXPECT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("wrong")), -2);
    EXPECT_FALSE(Shell().LoggedIn());
    // Other failures answer the server's code, the text through GetLastErrorInfo.
    EXPECT_EQ(Shell().Login(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("XXXX9297"),
                            env->server.DBName(QStringLiteral("demo"))),
              -9);
    // The connection stays usable after the refused log-in, which is how the reason can still be
    // asked for.
    EXPECT_FALSE(Shell().GetConnection().Call(QStringLiteral("GetLastErrorInfo")).ToString().isEmpty());
    EXPECT_EQ(Shell().Login(QStringLiteral("张三"), QStringLiteral("secret"), TChildShell::ProductTag,
                            QStringLiteral("no_such_set")),
              -9);

    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    EXPECT_TRUE(Shell().LoggedIn());
    // A session is open: no server call, whatever is passed.
    EXPECT_EQ(env->Login(QStringLiteral("李四"), QStringLiteral("bad")), 0);
    // Still the first user, so the second call neither logged 李四 in nor ended the session.
    EXPECT_EQ(Var("USERNAME").ToString(), QStringLiteral("张三"));
    // Refusals are told by the returned code alone; showing a message is left to the caller.
    EXPECT_TRUE(env->warnings.isEmpty()) << env->warnings.join(u'\n').toStdString();
}

TEST_P(Session, NoServerGivesMinusFive)
{
    // Each kind needs its own way to fail. For the socket kind the server stops listening; for the
    // local kind the factory that makes the connection throws. Both happen before the first Login,
    // and both must end in the same code, with the IoError not leaving Login.
    if (env->kind == ConnectionKind::Socket) {
        env->server.StopServer();
    } else {
        Shell().SetLocalConnectionFactory([]() -> std::unique_ptr<platform::remote::ServerConnection> {
            throw platform::IoError(QStringLiteral("no core"));
        });
    }
    EXPECT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), -5);
    EXPECT_FALSE(Shell().LoggedIn());
}

TEST_P(Session, ValuesAfterLogIn)
{
    // Written before the log-in, which is when the shell reads these values.
    Db().Execute(QStringLiteral("UPDATE T0010010 SET MAXDISC = 12.5, CTRPRICE = 1, ModifyLimit = 1 WHERE UserID = 'U-1'"));
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    EXPECT_EQ(Var("USERID").ToString(), QStringLiteral("U-1"));
    // Written in lower case here and in upper case elsewhere: Var finds its names in any case.
    EXPECT_EQ(Var("usergroup").ToInt(), 7);
    EXPECT_FALSE(Var("LOGINID").ToString().isEmpty());
    EXPECT_EQ(Var("SYSCUR").ToString(), QStringLiteral("RMB"));
    EXPECT_EQ(Var("QUANTITIES").ToInt(), 3);
    EXPECT_EQ(Var("MAXDISC").ToDouble(), 12.5);
    EXPECT_EQ(Var("CTRPRICE").ToInt(), 1);
    EXPECT_EQ(Var("MODIFYLIMIT").ToInt(), 1);
    // Not among the columns updated above, so it shows the value of a user without that limit.
    EXPECT_EQ(Var("COSTSHOWLIMIT").ToInt(), 0);
    EXPECT_EQ(Var("RIGHTNUM").ToString(), QString());   // the server knows no RIGHTNUM
    EXPECT_EQ(Var("USERDOCID").ToInt(), 1);
    // Compared with the server's clock, not the client's, since the date is taken from there.
    EXPECT_EQ(Var("DOCDATE").ToDateTime().Date(), Core().Now().Date());
    EXPECT_EQ(Var("DBNAME").ToString(), env->server.DBName(QStringLiteral("demo")));
    // Server names answered by the server.
    EXPECT_EQ(Var("verno").ToString(), QStringLiteral("2013"));
    // A name that neither side knows gives null and no error, unlike RIGHTNUM above, which the
    // shell knows and which reads as an empty text.
    EXPECT_TRUE(Var("NO_SUCH_VARIABLE").IsNull());

    // Item captions of the account set.
    EXPECT_EQ(Shell().CaptionPartCode(), QStringLiteral("存货编码"));
    // This caption is shared by the frames and does not belong to one shell, so each log-in has to
    // set it again.
    EXPECT_EQ(QXFrame::PartNameCaption, QStringLiteral("存货"));

    // The settings are written back with the server's user name.
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    EXPECT_EQ(key.ReadString(QStringLiteral("UserName")), QStringLiteral("张三"));
    EXPECT_EQ(key.ReadString(QStringLiteral("DBName")), env->server.DBName(QStringLiteral("demo")));
}

TEST_P(Session, ListDataByNameAndOptionDatasets)
{
    ClientDataSet option;
    option.AddField(QStringLiteral("OptName"), platform::FieldType::WideString, 20);
    option.CreateDataSet();
    option.AppendRecord({QStringLiteral("会计")});
    option.MergeChangeLog();
    // The packet has to be in the table before the log-in, because the option datasets are built
    // from the initial data at that point.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?"), {Variant(option.XMLData())});
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);

    TQXListData& list = Shell().GetListData();
    // The reference is used again after ReopenListDataSet below, so reopening has to refill this
    // object and not replace it.
    ClientDataSet& init = list.DataSetByName(QStringLiteral("cds_sysinitinfo"));
    EXPECT_TRUE(init.Active());
    EXPECT_EQ(list.DataSetByName(QStringLiteral("CDS_FinOption")).FieldByName(QStringLiteral("OptName")).AsString(),
              QStringLiteral("会计"));
    // ComOption was left empty, and an empty option field gives no dataset.
    EXPECT_EQ(ErrorOf([&] { list.DataSetByName(QStringLiteral("CDS_ComOption")); }),
              QStringLiteral("ClientDataSet not find: CDS_ComOption"));
    // Every initial-data row gave a dataset.
    EXPECT_NO_THROW(list.DataSetByName(QStringLiteral("CDS_InitPurValue")));
    EXPECT_NO_THROW(list.DataSetByName(QStringLiteral("CDS_InitSalValue")));

    // Filled beforehand, so the check below can pass only if the call really wrote the packet.
    QString packet = QStringLiteral("unchanged");
    Shell().GetListDataPacket(QStringLiteral("CDS_SysInitInfo"), packet);
    EXPECT_TRUE(packet.contains(QLatin1String("GLNowPeriodID")));
    EXPECT_EQ(ErrorOf([&] { Shell().GetListDataPacket(QStringLiteral("CDS_None"), packet); }),
              QStringLiteral("ClientDataSet not find: CDS_None"));
    EXPECT_EQ(ErrorOf([&] { Shell().ReopenListDataSet(QStringLiteral("CDS_None")); }),
              QStringLiteral("ClientDataSet not find: CDS_None"));
    // Changed while the session is open: the dataset still holds the old row and shows the new
    // caption only after it is reopened.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET CaptionPartName = '物料'"));
    Shell().ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
    EXPECT_EQ(init.FieldByName(QStringLiteral("CaptionPartName")).AsString(), QStringLiteral("物料"));
}

// A second log-in on the same shell, here to another account set: every
// list and option dataset shows that set's rows, and the datasets a form
// may hold stay the same objects.
TEST_P(Session, SecondLogInReadsTheListsOfTheNewAccountSet)
{
    tallytest::AccountSetDb& other = env->server.AddAccountSet(QStringLiteral("other"));
    // The same user name and password as in the first set but another id, so USERID tells which
    // set a log-in really reached.
    env->server.AddUser(QStringLiteral("other"), QStringLiteral("U-9"), QStringLiteral("张三"),
                        Variant(QStringLiteral("secret")), 0, 7);
    const auto optionPacket = [](const QString& name) {
        ClientDataSet option;
        option.AddField(QStringLiteral("OptName"), platform::FieldType::WideString, 20);
        option.CreateDataSet();
        option.AppendRecord({name});
        option.MergeChangeLog();
        return Variant(option.XMLData());
    };
    // The first set has two option packets and the other only one. That makes one dataset
    // disappear at the second log-in.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?, ComOption = ?"),
                 {optionPacket(QStringLiteral("会计")), optionPacket(QStringLiteral("公司"))});
    other.Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?, CaptionPartName = '物料'"),
                  {optionPacket(QStringLiteral("出纳"))});
    // The unit XG exists only in the other set, so finding it tells whose rows CDS_UM holds.
    other.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName) VALUES ('XG', '箱规')"));

    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    TQXListData& list = Shell().GetListData();
    // The addresses are kept as a form would keep them, to see that the second log-in refills
    // these objects.
    ClientDataSet* units = &list.DataSetByName(QStringLiteral("CDS_UM"));
    ClientDataSet* fin = &list.DataSetByName(QStringLiteral("CDS_FinOption"));
    ClientDataSet* init = &list.DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    EXPECT_FALSE(units->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("XG"))));
    EXPECT_NO_THROW(list.DataSetByName(QStringLiteral("CDS_ComOption")));
    // Taken with both option datasets present; the counts after the later log-ins are measured
    // against it.
    const int firstCount = list.DataSetCount();

    // Ends the session without ReleaseSession, which is the case in which the datasets must stay
    // the same objects.
    Shell().Logout();
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("other")), 0);
    EXPECT_EQ(Var("USERID").ToString(), QStringLiteral("U-9"));
    EXPECT_EQ(&list.DataSetByName(QStringLiteral("CDS_UM")), units);
    ASSERT_TRUE(units->Active());
    EXPECT_TRUE(units->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("XG"))));
    EXPECT_EQ(&list.DataSetByName(QStringLiteral("CDS_FinOption")), fin);
    // Same object, new content: the packet of the other set, not 会计 from the first.
    EXPECT_EQ(fin->FieldByName(QStringLiteral("OptName")).AsString(), QStringLiteral("出纳"));
    EXPECT_EQ(&list.DataSetByName(QStringLiteral("CDS_SysInitInfo")), init);
    EXPECT_EQ(init->FieldByName(QStringLiteral("CaptionPartName")).AsString(), QStringLiteral("物料"));
    EXPECT_EQ(QXFrame::PartNameCaption, QStringLiteral("物料"));
    // The new set has no company options: no dataset of the first stays.
    EXPECT_EQ(ErrorOf([&] { list.DataSetByName(QStringLiteral("CDS_ComOption")); }),
              QStringLiteral("ClientDataSet not find: CDS_ComOption"));
    // The lists are the same in both sets; the missing one is CDS_ComOption.
    EXPECT_EQ(list.DataSetCount(), firstCount - 1);

    // Back on the first set after the re-login's release: its own rows again.
    EndSession();
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    EXPECT_FALSE(Shell().GetListData().DataSetByName(QStringLiteral("CDS_UM"))
                     .Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("XG"))));
    EXPECT_EQ(Shell().GetListData().DataSetCount(), firstCount);
}

// A re-login after a Logout without ReleaseSession that fails half-way
// (here the new set's periods cannot be read): the lists a form still
// holds are closed and no longer found by name, but never freed (a view
// on one is not told its dataset went away); the next log-in hands the
// same objects back with that set's rows.
TEST_P(Session, FailedReLogInLeavesTheListsAFormHoldsAlive)
{
    // Stands for a form's view on a list. The flag stays set once the event has come, so it can be
    // checked at any later point.
    struct View : platform::DataSetListener {
        bool destroyed = false;
        void DataSetEvent(ClientDataSet&, platform::DataEvent event, int) override
        {
            destroyed = destroyed || event == platform::DataEvent::Destroyed;
        }
    } view;
    tallytest::AccountSetDb& other = env->server.AddAccountSet(QStringLiteral("other"));
    env->server.AddUser(QStringLiteral("other"), QStringLiteral("U-9"), QStringLiteral("张三"),
                        Variant(QStringLiteral("secret")), 0, 7);
    other.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName) VALUES ('XG', '箱规')"));
    // Both sets have been upgraded at a log-in before the one that fails.
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("other")), 0);
    Shell().Logout();
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    TQXListData& list = Shell().GetListData();
    ClientDataSet* units = &list.DataSetByName(QStringLiteral("CDS_UM"));
    TQXDataSource* source = &list.DataSourceByName(QStringLiteral("UM"));
    // Listens from here on, through the failed log-in and the one after it.
    units->AddListener(&view);
    ASSERT_TRUE(units->Active());

    Shell().Logout();
    // Takes the periods away from "demo" for good, so the last log-in of this test has to use the
    // other set.
    Db().Execute(QStringLiteral("DROP TABLE T0102000"));
    // This failure leaves Login as an exception and not as a code. Only that an error came is
    // checked, since its text may differ between the databases.
    EXPECT_NE(ErrorOf([&] { env->Login(QStringLiteral("张三"), QStringLiteral("secret")); }), QString());
    EXPECT_FALSE(Shell().LoggedIn());
    // Must stop the test when it fails, because the lines after it go on using units.
    ASSERT_FALSE(view.destroyed) << "a form's dataset was freed";
    EXPECT_FALSE(units->Active()) << "no row of the earlier session stays";
    // FindDataSet answers null for a missing name, where DataSetByName would throw.
    EXPECT_EQ(list.FindDataSet(QStringLiteral("CDS_UM")), nullptr);
    EXPECT_EQ(list.DataSetCount(), 0);

    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("other")), 0);
    // The objects put aside by the failed log-in come back under their names, so a form's pointers
    // to the dataset and its data source are valid again.
    EXPECT_EQ(&list.DataSetByName(QStringLiteral("CDS_UM")), units);
    EXPECT_EQ(&list.DataSourceByName(QStringLiteral("UM")), source);
    ASSERT_TRUE(units->Active());
    EXPECT_TRUE(units->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("XG"))));
    // The view lives on the stack while the dataset lives on with the shell, so it has to be taken
    // off before the test ends.
    units->RemoveListener(&view);
}

TEST_P(Session, PeriodChosenByIdByServerDateOrNone)
{
    // The server's date decides the period, so the test periods are laid out around it.
    const QDate today = Core().Now().Date();
    // Adds one active period whose code and name follow from its id: 101 gives P101 and 第101期. Tax
    // and value dates are not filled in.
    const auto period = [&](int id, QDate from, QDate to, const char* locked) {
        Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                    "PostingTo, Active, Locked) VALUES (?, ?, ?, ?, ?, ?, ?, 'Y', ?)"),
                     {Variant(id), Variant(from.year()), Variant(id), Variant(QStringLiteral("P%1").arg(id)),
                      Variant(QStringLiteral("第%1期").arg(id)), Variant(platform::DateTime::FromDate(from)),
                      Variant(platform::DateTime::FromDate(to)), Variant(QLatin1String(locked))});
    };
    // Removes the periods that the set came with, so only the ones below can be chosen.
    Db().Execute(QStringLiteral("DELETE FROM T0102000"));
    // Three periods without a gap: 101 is over and locked, 102 runs until today, 103 starts
    // tomorrow.
    period(101, today.addDays(-60), today.addDays(-31), "Y");
    period(102, today.addDays(-30), today, "N");   // ends on the server's date
    period(103, today.addDays(1), today.addDays(30), "N");

    struct Case {
        int nowPeriod;
        int expected;
    };
    // With 0 the date decides and gives 102; its last day is today, so the end date counts as
    // inside. With 101 the id decides, although that period is over and locked.
    for (const Case& c : {Case{0, 102}, Case{101, 101}}) {
        Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = ?"), {Variant(c.nowPeriod)});
        ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
        EXPECT_EQ(Var("PERIODID").ToInt(), c.expected);
        EXPECT_EQ(Var("PERIODCODE").ToString(), QStringLiteral("P%1").arg(c.expected));
        EXPECT_EQ(Var("PERIODNAME").ToString(), QStringLiteral("第%1期").arg(c.expected));
        EXPECT_TRUE(Var("PERIODACTIVE").ToBool());
        // Only 101 was stored as locked, so the flag has to follow the chosen period.
        EXPECT_EQ(Var("PERIODLOCKED").ToBool(), c.expected == 101);
        // The tax and value dates were left out of the insert, and the session takes the posting
        // dates for them.
        EXPECT_EQ(Var("TAXDATETO").ToDateTime().Date(), Var("POSTINGTO").ToDateTime().Date());
        EXPECT_EQ(Var("VALUEDATEFROM").ToDateTime().Date(), Var("POSTINGFROM").ToDateTime().Date());
        // Without this the next Login would find an open session and keep the period of the case
        // before.
        EndSession();
    }
    // Every period over: the last one.
    Db().Execute(QStringLiteral("DELETE FROM T0102000 WHERE PeriodID > 101"));
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 0"));
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    // Only 101 is left and it ended 31 days ago, so neither the id nor the date finds a period and
    // the latest one is taken.
    EXPECT_EQ(Var("PERIODID").ToInt(), 101);
    EndSession();

    // No period at all: period 0, locked and inactive, dates 0.
    Db().Execute(QStringLiteral("DELETE FROM T0102000"));
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    EXPECT_EQ(Var("PERIODID").ToInt(), 0);
    EXPECT_EQ(Var("PERIODCODE").ToString(), QString());
    EXPECT_TRUE(Var("PERIODLOCKED").ToBool());
    EXPECT_FALSE(Var("PERIODACTIVE").ToBool());
    // Day 0 of an OLE date is 1899-12-30, used here as the empty date.
    EXPECT_EQ(Var("POSTINGFROM").ToDateTime().ToOADate(), 0.0);
}

TEST_P(Session, FailedInitialDataLeavesNoSessionOnTheServer)
{
    // Breaks the query behind the initial data in the system database. The server still accepts
    // the user, so the failure comes after its session exists, which is the point of this test.
    auto system = Core().OpenSystemDatabase();
    system->Execute(QStringLiteral("UPDATE T0000120 SET SqlSelect = 'SELECT * FROM T_NoSuchTable' WHERE SqlTag = 'SysInitInfo'"));
    // Gives the connection back before the log-in reads the same database.
    system.reset();
    // Both counts are taken before the log-in, so one more of each is the session that was opened
    // and ended again.
    const qint64 history = HistoryRows();
    const qsizetype loggedOut = Core().OnlineUsers().LogoutQueue().size();

    // Two reports come from one cause: the failed query is shown as a warning, and the lookup of
    // the dataset it should have filled then throws.
    EXPECT_EQ(ErrorOf([&] { env->Login(QStringLiteral("张三"), QStringLiteral("secret")); }),
              QStringLiteral("ClientDataSet not find: CDS_SysInitInfo"));
    ASSERT_EQ(env->warnings.size(), 1);
    EXPECT_TRUE(env->warnings[0].contains(QLatin1String("SysInitInfo"))) << env->warnings[0].toStdString();
    EXPECT_FALSE(Shell().LoggedIn());
    // Datasets that were loaded before the failure do not stay behind either.
    EXPECT_EQ(Shell().GetListData().DataSetCount(), 0);
    EXPECT_EQ(Var("USERID").ToString(), QString());
    // The server logged the session out: the history row and the online list.
    ASSERT_TRUE(tallytest::WaitFor([&] { return HistoryRows() == history + 1; }));
    EXPECT_EQ(Core().OnlineUsers().LogoutQueue().size(), loggedOut + 1);
}

TEST_P(Session, FixRatesAndRights)
{
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    // The doubled quote is SQL for a single one, so the stored code is US'D. A code with a quote
    // in it must still be found by GetFixRate.
    Db().Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, DeciDigit, FixPrcnt) VALUES ('US''D', 2, 6.5)"));
    EXPECT_EQ(Shell().GetFixRate(QStringLiteral("US'D")), 6.5);
    EXPECT_TRUE(env->warnings.isEmpty());
    // An unknown currency gives -1 and one warning with the code in it; no exception is thrown.
    EXPECT_EQ(Shell().GetFixRate(QStringLiteral("XYZ")), -1);
    EXPECT_EQ(env->warnings, QStringList{QStringLiteral("未定义货币编码［XYZ］")});

    // The stored number is not the level that CheckRight answers: 2 gives 3, 3 gives 2, and both 4
    // and a missing row give 0.
    struct Case {
        int objType;
        int stored;   // -1: no row
        int level;
    };
    const QList<Case> cases{{3301, 1, 1}, {3302, 2, 3}, {3303, 3, 2}, {3304, 4, 0}, {3305, -1, 0}};
    for (const Case& c : cases)
        if (c.stored >= 0)
            Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (7, ?, ?)"),
                         {Variant(c.objType), Variant(c.stored)});
    // A right for the same object but for group 8. The user is in group 7, so 3305 still has to
    // answer 0.
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (8, 3305, 1)"));
    for (const Case& c : cases)
        EXPECT_EQ(Shell().CheckRight(c.objType), c.level) << c.objType;
}

TEST_P(Session, ModuleClassByCodeInAnyCase)
{
    // Modules are kept in the system database, not in the account set, so the row is added there.
    auto system = Core().OpenSystemDatabase();
    system->Execute(QStringLiteral("INSERT INTO T0000110 (MCode, MDesc, DllFile, ClassName) VALUES ('ZTST', '测试', "
                                   "'testbay', 'TTestChildForm')"));
    system.reset();
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    // Blanks around the text and lower case in both the prefix and the code make no difference,
    // although the module was stored as ZTST.
    EXPECT_EQ(Var(" mcode:ztst ").ToString(), QStringLiteral("TTestChildForm"));
    EXPECT_EQ(Var("MCODE:prtb").ToString(), QStringLiteral("TPrtBrowseChildForm"));
    EXPECT_EQ(Var("MCODE:NONE").ToString(), QString());
    // The quotes belong to the code that is looked for. No module has such a code, so the answer
    // is as empty as for NONE.
    EXPECT_EQ(Var("MCODE:x' OR '1'='1").ToString(), QString());
}

TEST_P(Session, ConnectionSettingsKeepOrCloseTheConnection)
{
    ASSERT_EQ(env->Login(QStringLiteral("张三"), QStringLiteral("secret")), 0);
    // The reference is used to the end of the test, so the shell must keep this object alive when
    // it changes to another connection.
    platform::remote::ServerConnection& first = Shell().GetConnection();
    // Setting a host and port that are already in force is no change and keeps the session's
    // connection open.
    Shell().SetHost(Shell().Settings().Host);
    Shell().SetPort(Shell().Settings().Port);
    EXPECT_TRUE(first.Connected());
    Shell().SetSocketType(!Shell().Settings().SocketType);
    // Leaving the socket kind closes it at the next GetConnection; leaving
    // the local kind closes that at once.
    EXPECT_EQ(first.Connected(), env->kind == ConnectionKind::Socket);
    // The kind was switched above, so a different object is made for the new kind; by the end the
    // first one is closed, whichever kind it was.
    platform::remote::ServerConnection& second = Shell().GetConnection();
    EXPECT_NE(&first, &second);
    EXPECT_FALSE(first.Connected());
}

// Two databases times two kinds give four runs of each test. The name is joined from both texts;
// gtest needs it to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, Session,
                         ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                            ::testing::Values(ConnectionKind::Local, ConnectionKind::Socket)),
                         [](const auto& param) {
                             return tallytest::BackendText(std::get<0>(param.param)) +
                                    tallytest::KindText(std::get<1>(param.param));
                         });

} // namespace
