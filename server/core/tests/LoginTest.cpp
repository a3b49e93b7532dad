// Log-in, the session record, log-out and the log-in history, through a
// real loopback connection.

#include "ServerFixture.h"

#include "controls/QXUtils.h"

#include <QRegularExpression>

using namespace servertest;
using platform::remote::ClientConnection;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;

namespace {

// Compared with the server's last error character by character. It says that the account-set
// server does not support the current system.
const QString WrongProduct = QStringLiteral("连接的账套服务器不支持当前系统。");
// Says that the server version and the client version differ.
const QString WrongVersion = QStringLiteral("连接的服务器版本与客户端版本不一致。");
// Says that the version check of the account set failed and that the user cannot log in to it.
const QString WrongDBVersion = QStringLiteral("账套版本检查失败，您不能登录此账套。");

// Runs the log-in codes against each backend. The sets share the same user and password, so a case
// that differs only in its set fails because of the set.
class LoginCodes : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // Skips before the fixture is built, so nothing tries to reach a PostgreSQL server that
        // was not configured.
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        f = std::make_unique<ServerFixture>(GetParam());
        f->AddAccountSet(QStringLiteral("demo"));
        f->AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
        // Changes the stored version, so a log-in with the right password still ends in -8.
        f->AddAccountSet(QStringLiteral("oldver")).Execute(QStringLiteral("UPDATE T0000000 SET DBVer = '1110177'"));
        f->AddUser(QStringLiteral("oldver"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
        // Removes the version row altogether, which has to count as a wrong version and not as no
        // check.
        f->AddAccountSet(QStringLiteral("nover")).Execute(QStringLiteral("DELETE FROM T0000000"));
        f->AddUser(QStringLiteral("nover"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
        f->AddAccountSet(QStringLiteral("frozen"), false);
        f->AddUser(QStringLiteral("frozen"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
        f->StartServer();
    }
    // Built in SetUp and not held as a plain member, so a skipped case creates no fixture.
    std::unique_ptr<ServerFixture> f;
};

TEST_P(LoginCodes, Table)
{
    // One row of the table: the log-in arguments that vary, the expected code and the expected
    // last error.
    struct Case {
        const char* what;
        QString user;
        QString password;
        QString set;          // fixture name; empty: an unknown DBName
        QString sysNo;
        int code;
        QString lastError;    // expected text; "*" = anything not empty; empty = unchanged
    };
    const QString demo = QStringLiteral("demo");
    // Codes -1 and -2 leave the last error empty, so the code alone tells the client what
    // happened. Code -9 covers several reasons, and only the text tells them apart: "TDSI9297.1"
    // passes the product check and fails on the version, while "tdsi9297" already fails on the
    // product because the tag is case-sensitive.
    const std::vector<Case> cases{
        {"logged in", QStringLiteral("张三"), QStringLiteral("secret"), demo, ClientTag, 0, {}},
        {"unknown user", QStringLiteral("李四"), QStringLiteral("secret"), demo, ClientTag, -1, {}},
        {"wrong password", QStringLiteral("张三"), QStringLiteral("Secret"), demo, ClientTag, -2, {}},
        {"version with a dot", QStringLiteral("张三"), QStringLiteral("secret"), demo, QStringLiteral("TDSI9297.1"), -9,
         WrongVersion},
        {"product tag in lower case", QStringLiteral("张三"), QStringLiteral("secret"), demo, QStringLiteral("tdsi9297"),
         -9, WrongProduct},
        {"other product tag", QStringLiteral("张三"), QStringLiteral("secret"), demo, QStringLiteral("ZARN2013"), -9,
         WrongProduct},
        {"wrong database version", QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("oldver"), ClientTag,
         -8, WrongDBVersion},
        {"no version row", QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("nover"), ClientTag, -8,
         WrongDBVersion},
        {"frozen set", QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("frozen"), ClientTag, -9,
         QStringLiteral("*")},
        {"unknown set", QStringLiteral("张三"), QStringLiteral("secret"), QString(), ClientTag, -9, QStringLiteral("*")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, so neither a session nor a last error carries over from
        // the case before.
        auto client = f->Connect();
        const QString dbName = c.set.isEmpty() ? QStringLiteral("nosuchset") : f->DBName(c.set);
        const int code = Result(*client, QStringLiteral("LoginUser"),
                                {Variant(c.user), Variant(c.password), Variant(dbName), Variant(c.sysNo),
                                 Variant("WS"), Variant("10.0.0.1"), Variant("00-00"), Variant("CH")})
                             .ToInt();
        EXPECT_EQ(code, c.code);
        const QString lastError = ServerFixture::LastError(*client);
        if (c.lastError.isEmpty())
            EXPECT_EQ(lastError, QString()) << lastError.toStdString();
        else if (c.lastError == u"*")
            EXPECT_FALSE(lastError.isEmpty());
        else
            EXPECT_EQ(lastError, c.lastError);
        // Only a logged-in session may go on.
        bool refused = false;
        try {
            // BeginTrans serves only as a probe here: it needs a logged-in session, so its refusal
            // shows that the log-in left none.
            client->Call(QStringLiteral("BeginTrans"));
        } catch (const RemoteError&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.code != 0);
    }
    // Of the ten cases only the first logs in; a failed attempt must leave no entry in the queue.
    EXPECT_EQ(f->core->OnlineUsers().LoginQueue().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginCodes, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return std::string(backendInfo.param == Backend::SQLite ? "SQLite" : "PostgreSQL");
                         });

// The fixture is ready but the server is not started: some tests start it and connect, others
// create the service module themselves and must call LoadSystemData on the core first.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.AddAccountSet(QStringLiteral("demo"));
        // The last argument ties the user to employee 7, the EmpID that the rows of the session
        // record test refer to.
        f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"), 7);
    }
    AccountSetDb& Db() { return f.Set(QStringLiteral("demo")); }
    int Login(ClientConnection& client, const QString& user, const QString& password)
    {
        return f.Login(client, user, password, QStringLiteral("demo"));
    }
    // Rows are written when a session ends, not when it begins, so the count stays at 0 while the
    // first user is logged in.
    qint64 HistoryRows() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0019000")).ToInt64(); }

    ServerFixture f;
};

TEST_F(LoginTest, SessionRecordTakesTheAccountSetsRows)
{
    // Fills the tables a log-in reads from, then checks that each value reaches the session
    // record. The rows form chains: the user leads to employee 7, the employee to department 3 and
    // organisation F1, and the system currency RMB to its rounding row.
    AccountSetDb& db = Db();
    db.Execute(QStringLiteral("UPDATE T0010010 SET RightNUM = 'R9', UserGroup = 3, UserDocID = 11, UserDocID2 = 12, "
                              "CTRQTY = 1, CTRPRICE = 1, MAXDISC = 0.15, MAXDOCTOTAL = 5000.5, ModifyLimit = 1, "
                              "AccountingLimit = 'AcctCode LIKE ''1%''' WHERE UserID = 'U01'"));
    db.Execute(QStringLiteral("INSERT INTO T0100000 (DefID, SysCur, Quantities, QuantitiesFormat, Rates, RatesFormat, "
                              "Percentv, PercentFormat) VALUES (1, 'RMB', 3, '0.000', 4, '0.0000', 2, '0.00%')"));
    db.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr) "
                              "VALUES ('RMB', 'R', 2, 0.5, '#,##0.00')"));
    db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode, DeptID) "
                              "VALUES (7, 'E007', '王五', 'F1', 3)"));
    db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (3, 'D03', '财务部', 'F1')"));
    // Two rows for the same buyer: the one with the later BeginDate must win, giving PO-NEW.
    db.Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode, BeginDate) VALUES (7, 'PO-OLD', '20120101')"));
    db.Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode, BeginDate) VALUES (7, 'PO-NEW', '20130101')"));
    // Here the newer row goes in first, the reverse of the buyer rows above, so a log-in that
    // simply took the first or the last row would fail one of the two checks.
    db.Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode, SGCode, BeginDate) VALUES (7, 'SO-NEW', 'SG-NEW', "
                              "'20130601')"));
    db.Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode, SGCode, BeginDate) VALUES (7, 'SO-OLD', 'SG-OLD', "
                              "'20130101')"));
    db.Execute(QStringLiteral("INSERT INTO T0106011 (ProdLineID, ProdLineCode, ProdLineName, FTCode) "
                              "VALUES (5, 'L5', '五号线', 'F2')"));
    db.Execute(QStringLiteral("INSERT INTO T0106011 (ProdLineID, ProdLineCode, ProdLineName, FTCode) "
                              "VALUES (6, 'L6', '六号线', 'F1')"));
    db.Execute(QStringLiteral("INSERT INTO T0106013 (ProdLineID, OperatorID) VALUES (5, 7)"));
    db.Execute(QStringLiteral("INSERT INTO T0106013 (ProdLineID, OperatorID) VALUES (6, 7)"));

    // The language picks the environment database; give "EN" one.
    QDir().mkpath(f.settings.CommonAppData + QStringLiteral("/env"));
    // QFile::copy neither creates folders nor overwrites a file, so the path is made first and the
    // result is asserted.
    ASSERT_TRUE(QFile::copy(QDir(SystemData::TemplateFolder()).filePath(QStringLiteral("verize_CH.db")),
                            f.settings.CommonAppData + QStringLiteral("/env/verize_EN.db")));
    // The module is driven directly, without a network connection, so that its session record can
    // be read from the test.
    TZarnServiceNWA module(*f.core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
    // StartServer is not called in this test, so the system data is loaded by hand before the
    // log-in.
    f.core->LoadSystemData();
    ASSERT_EQ(module.LoginUser(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo"), ClientTag,
                               QStringLiteral("WS-07"), QStringLiteral("10.1.2.3"), QStringLiteral("00-11"),
                               QStringLiteral("EN")),
              0)
        << module.GetLastErrorInfo().toStdString();
    const TLoginInfo& r = module.LoginInfo();
    EXPECT_EQ(r.UserID, QStringLiteral("U01"));
    EXPECT_EQ(r.UserName, QStringLiteral("张三"));
    EXPECT_EQ(r.RightNum, QStringLiteral("R9"));
    EXPECT_EQ(r.Language, QStringLiteral("EN"));
    EXPECT_EQ(r.SysTag, QStringLiteral("QX"));
    EXPECT_EQ(r.LoginID.size(), 38);
    EXPECT_EQ(r.CompName, QStringLiteral("WS-07"));
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ((std::tuple{r.UserGroup, r.UserDocID, r.UserDocID2}), (std::tuple{3, 11, 12}));
    EXPECT_EQ(r.SysCur, QStringLiteral("RMB"));
    EXPECT_EQ((std::tuple{r.Quantities, r.Rates, r.Percentv}), (std::tuple{3, 4, 2}));
    EXPECT_EQ(r.PercentFormat, QStringLiteral("0.00%"));
    EXPECT_EQ(r.RndMthd, QStringLiteral("R"));
    EXPECT_EQ(r.DeciDigit, 2);
    EXPECT_DOUBLE_EQ(r.FixPrcnt, 0.5);
    EXPECT_EQ(r.FormatStr, QStringLiteral("#,##0.00"));
    // Only the quantity and price flags were set to 1; the two left alone must read as 0.
    EXPECT_EQ((std::tuple{r.CtrQty, r.CtrCredit, r.CtrPrice, r.CtrDocTotal}), (std::tuple{1, 0, 1, 0}));
    EXPECT_EQ((std::tuple{r.ModifyLimit, r.CostShowLimit, r.PriceShowLimit}), (std::tuple{1, 0, 0}));
    EXPECT_DOUBLE_EQ(r.MaxDisc, 0.15);
    EXPECT_DOUBLE_EQ(r.MaxDocTotal, 5000.5);
    // The doubled quotes of the SQL literal are stored as single ones, and the condition must come
    // through unchanged.
    EXPECT_EQ(r.AccountingLimit, QStringLiteral("AcctCode LIKE '1%'"));
    EXPECT_EQ(r.EmpID, 7);
    EXPECT_EQ(r.EmpCode, QStringLiteral("E007"));
    EXPECT_EQ(r.EmpName, QStringLiteral("王五"));
    EXPECT_EQ(r.FTCode, QStringLiteral("F1"));
    EXPECT_EQ(r.DeptID, 3);
    EXPECT_EQ(r.DeptCode, QStringLiteral("D03"));
    EXPECT_EQ(r.DeptName, QStringLiteral("财务部"));
    EXPECT_EQ(r.POCode, QStringLiteral("PO-NEW"));
    EXPECT_EQ(r.SOCode, QStringLiteral("SO-NEW"));
    EXPECT_EQ(r.SGCode, QStringLiteral("SG-NEW"));
    EXPECT_EQ(r.ProdLineID, 6);   // the line of the employee's organisation
    EXPECT_EQ(r.ProdLineCode, QStringLiteral("L6"));
    EXPECT_EQ(r.ProdLineName, QStringLiteral("六号线"));
    // No row supplies a warehouse code, so the field stays empty and the log-in still succeeds.
    EXPECT_EQ(r.WHCode, QString());
}

TEST_F(LoginTest, UserWithoutEmployeeLogsInWithEmptyFields)
{
    // No employee number is given, so the lookups that start from the employee find nothing. That
    // must leave zeros and empty texts, not refuse the log-in.
    f.AddUser(QStringLiteral("demo"), QStringLiteral("U02"), QStringLiteral("赵六"), Variant("pw"));
    TZarnServiceNWA module(*f.core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
    f.core->LoadSystemData();
    ASSERT_EQ(module.LoginUser(QStringLiteral("赵六"), QStringLiteral("pw"), QStringLiteral("demo"), ClientTag, {}, {},
                               {}, {}),
              0);
    const TLoginInfo& r = module.LoginInfo();
    // The log-in passed an empty language, for which "CH" is the default.
    EXPECT_EQ(r.Language, QStringLiteral("CH"));
    EXPECT_EQ((std::tuple{r.EmpID, r.DeptID, r.ProdLineID}), (std::tuple{0, 0, 0}));
    EXPECT_TRUE(r.EmpCode.isEmpty() && r.DeptCode.isEmpty() && r.POCode.isEmpty() && r.SOCode.isEmpty()
                && r.ProdLineCode.isEmpty());
}

TEST_F(LoginTest, StoredPasswordForms)
{
    AccountSetDb& db = Db();
    // These users are inserted by SQL and not through AddUser, because the test needs exact
    // control of what the password column holds.
    db.Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName, Password) VALUES ('N1', 'nullpw', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName, Password) VALUES ('N2', 'emptypw', '')"));
    // A stored text that is not a hash is never compared as clear text.
    db.Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName, Password) VALUES ('N3', 'cleartext', 'abc')"));
    f.StartServer();
    // NULL and an empty text both mean "no password": they accept the empty password and nothing
    // else, so even a single space gives -2. A user with a real password is refused when the
    // password is empty.
    const struct {
        const char* user;
        const char* password;
        int code;
    } cases[] = {
        {"nullpw", "", 0},     {"nullpw", "x", -2},    {"emptypw", "", 0}, {"emptypw", " ", -2},
        {"cleartext", "abc", -2}, {"张三", "", -2},    {"张三", "secret", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        auto client = f.Connect();
        EXPECT_EQ(Login(*client, QString::fromUtf8(c.user), QString::fromUtf8(c.password)), c.code);
    }
}

TEST_F(LoginTest, UserNameIsAParameterNeverSql)
{
    f.AddUser(QStringLiteral("demo"), QStringLiteral("U03"), QStringLiteral("O'Brien"), Variant("pw"));
    f.StartServer();
    auto client = f.Connect();
    EXPECT_EQ(Login(*client, QStringLiteral("O'Brien"), QStringLiteral("pw")), 0);
    auto other = f.Connect();
    // The whole text is looked up as a name, so the answer is "unknown user". The empty last error
    // checked next shows that no SQL error occurred on the way.
    EXPECT_EQ(Login(*other, QStringLiteral("x' OR '1'='1"), QStringLiteral("pw")), -1);
    EXPECT_EQ(ServerFixture::LastError(*other), QString());
}

TEST_F(LoginTest, LogoutWritesOneHistoryRow)
{
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(Login(*client, QStringLiteral("张三"), QStringLiteral("secret")), 0);
    ASSERT_EQ(f.core->OnlineUsers().LoginQueue().size(), 1);
    // Kept because the log-in ID is the key to the history row and is also what the log-out queue
    // must hold.
    const QString loginID = f.core->OnlineUsers().LoginQueue().first();
    EXPECT_EQ(HistoryRows(), 0);

    EXPECT_EQ(client->Call(QStringLiteral("LogoutUser")).ToInt(), 0);
    // A second log-out also answers 0 but must do nothing, and neither may the Close that follows:
    // three endings, one history row.
    EXPECT_EQ(client->Call(QStringLiteral("LogoutUser")).ToInt(), 0);
    client->Close();
    // Without this wait the count could be taken before the server has handled the closing, and a
    // second row would go unnoticed.
    ASSERT_TRUE(WaitFor([&] { return f.ConnectionCount() == 0; }));
    EXPECT_EQ(HistoryRows(), 1);
    EXPECT_EQ(f.core->OnlineUsers().LogoutQueue(), QStringList{loginID});

    AccountSetDb& db = Db();
    const QString where = QStringLiteral(" FROM T0019000 WHERE LoginID = ?");
    // The column name is joined into the statement, as a name cannot be a bound parameter; the
    // log-in ID is bound.
    const auto value = [&](const char* column) {
        return db.Value(QStringLiteral("SELECT ") + QLatin1String(column) + where, {Variant(loginID)}).ToString();
    };
    EXPECT_EQ(value("UserID"), QStringLiteral("U01"));
    EXPECT_EQ(value("UserName"), QStringLiteral("张三"));
    EXPECT_EQ(value("SysNo"), QStringLiteral("QX"));
    EXPECT_EQ(value("CompName"), QStringLiteral("WS-07"));
    EXPECT_EQ(value("IPAddres"), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(value("MacNo"), QStringLiteral("00-11-22-33-44-55"));
    const QString computer = QXUtils::GetLocalComputerName();
    const QString scNo = value("ScNo");
    // The length follows from the computer name: 39 digits plus three for each UTF-8 byte. A name
    // such as "PC-1" has 4 bytes and gives 39 + 12 = 51. Without a name the field is empty, which
    // the digit pattern below also accepts.
    EXPECT_EQ(scNo.size(), computer.isEmpty() ? 0 : 39 + 3 * computer.toUtf8().size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]*$")).match(scNo).hasMatch());
    const platform::DateTime loginTime = db.Value(QStringLiteral("SELECT LoginTime") + where, {Variant(loginID)}).ToDateTime();
    const platform::DateTime logoutTime =
        db.Value(QStringLiteral("SELECT LogoutTime") + where, {Variant(loginID)}).ToDateTime();
    // Equal times are allowed, as log-in and log-out may fall on the same stored instant.
    EXPECT_LE(loginTime.ToOADate(), logoutTime.ToOADate());
}

TEST_F(LoginTest, DroppedConnectionLogsOutOnce)
{
    f.StartServer();
    {
        // The client is destroyed at the end of the block without LogoutUser or Close, so the
        // server has to notice the lost connection itself.
        auto client = f.Connect();
        ASSERT_EQ(Login(*client, QStringLiteral("张三"), QStringLiteral("secret")), 0);
    }
    EXPECT_TRUE(WaitFor([&] { return HistoryRows() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return f.ConnectionCount() == 0; }));
    // Counted again once the connection is gone, to catch a second row written during the
    // clean-up.
    EXPECT_EQ(HistoryRows(), 1);
    EXPECT_EQ(f.core->OnlineUsers().LogoutQueue().size(), 1);
}

TEST_F(LoginTest, SecondLoginEndsTheFirstSession)
{
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(Login(*client, QStringLiteral("张三"), QStringLiteral("secret")), 0);
    // A new log-in on the same connection first ends the running session. Its history row is there
    // when the call returns, so the next check needs no wait.
    ASSERT_EQ(Login(*client, QStringLiteral("张三"), QStringLiteral("secret")), 0);
    EXPECT_EQ(HistoryRows(), 1);
    client->Close();
    EXPECT_TRUE(WaitFor([&] { return HistoryRows() == 2; }));
    // Entries stay in the log-in queue after a log-out: both sessions are still listed although
    // both have ended.
    EXPECT_EQ(f.core->OnlineUsers().LoginQueue().size(), 2);
    EXPECT_EQ(f.core->OnlineUsers().LogoutQueue().size(), 2);
}

TEST_F(LoginTest, FailedLoginLeavesNoConnection)
{
    f.core->LoadSystemData();
    TZarnServiceNWA module(*f.core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
    EXPECT_EQ(module.LoginUser(QStringLiteral("张三"), QStringLiteral("wrong"), QStringLiteral("demo"), ClientTag, {},
                               {}, {}, {}),
              -2);
    // A failed log-in must not leave the account set's connection open in the module.
    EXPECT_EQ(module.AccountSetConnection(), nullptr);
    // Changed after LoadSystemData and still noticed by the next log-in, so the version is read
    // from the account set at each attempt. This time the password is right and the version check
    // refuses.
    Db().Execute(QStringLiteral("UPDATE T0000000 SET DBVer = '1'"));
    EXPECT_EQ(module.LoginUser(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo"), ClientTag, {},
                               {}, {}, {}),
              -8);
    EXPECT_EQ(module.AccountSetConnection(), nullptr);
    // A module that never got a user in counts as logged out.
    EXPECT_TRUE(module.LoggedOut());
}

TEST_F(LoginTest, LoggedInSessionMarksItselfOnline)
{
    // A short interval, set before the client connects, so the repeated marking happens within the
    // time the test waits.
    f.core->SetMarkInterval(20);
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(Login(*client, QStringLiteral("张三"), QStringLiteral("secret")), 0);
    TOnlineUsers& users = f.core->OnlineUsers();
    // Called directly instead of waiting for a timer: it turns the queued log-in into a row of the
    // online list.
    users.TimerLoginPass();
    ASSERT_EQ(users.Rows().size(), 1u);
    EXPECT_EQ(users.Rows()[0].UserName, QStringLiteral("张三"));
    EXPECT_EQ(users.Rows()[0].DBName, QStringLiteral("demo"));
    // The result 0 and the row that remains show that a marked user survives the sweep.
    EXPECT_EQ(users.SweepOnlineUsers(), 0);   // clears the mark
    ASSERT_FALSE(users.Rows()[0].Online);
    // With the mark cleared, it can come back only if the session sets it again by itself; the
    // client makes no further call.
    EXPECT_TRUE(WaitFor([&] { return users.Rows()[0].Online; }));
}

} // namespace
