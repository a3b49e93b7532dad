// The user records written through QX_SysUser: passwords only in the hash
// form, the reserved and the last user kept, no escalation by a
// non-manager, the group row locked against a concurrent delete, the
// account condition composed by the server, and Stop/Lock at log-in.

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "testing/ProviderReads.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tallytest;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// The group numbers are also the ranking the escalation cases rely on: the boss group holds more
// on 2101 than the keeper group, while the clerk group has no row there at all.
constexpr int ClerkGroup = 5;    // read-only on 1001 and 2101
constexpr int KeeperGroup = 6;   // full on 1001, read-only on 2101
constexpr int BossGroup = 7;     // full on 2101
// Bare lower-case spelling. One test rewrites the stored id to the braced upper-case form, and the
// escalation table repeats this literal because its targets are plain C strings.
const QString Reserved = QStringLiteral("cc2f56e1-f4fd-4389-95b5-b9268d4286b2");

using Fields = QList<std::pair<const char*, Variant>>;

// Sends the dataset's changes; the refusal text or empty.
QString Apply(platform::ClientDataSet& cds, ServerConnection& connection)
{
    // Three ways to learn of a refusal meet in this one string, so callers can compare a single
    // value and read an empty one as saved.
    QString refusal;
    // Cancelling gives up the refused change instead of retrying it. The lambda holds `refusal` by
    // reference, so with several refused rows the last message stays.
    cds.OnReconcileError = [&](platform::ClientDataSet&, const platform::ReconcileError& e, platform::UpdateKind,
                               platform::ReconcileAction& action) {
        refusal = e.message;
        action = platform::raCancel;
    };
    try {
        // The connection's last error is the fallback when errors were counted but the handler
        // gave no text. Without it such a failure would come back empty and read as a save.
        if (cds.ApplyUpdates(0) != 0 && refusal.isEmpty())
            refusal = TestServer::LastError(connection);
    } catch (const platform::Error& e) {
        refusal = e.Message();   // the delta refused whole
    }
    return refusal;
}

// Fixture with two ways into the data. Direct SQL through Set() bypasses the provider's rules and
// arranges states those rules would refuse; Save goes through QX_SysUser and is what the tests
// judge. Each test runs once per backend.
class UserGuards : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        // A skip raised inside a called function ends just that function, so SetUp must ask and
        // return itself before it touches the account set.
        if (IsSkipped())
            return;
        AccountSetDb& set = Set();
        for (const auto& [group, name] : {std::pair{ClerkGroup, "仓管"}, std::pair{KeeperGroup, "人事"}, std::pair{BossGroup, "主管"}})
            set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, ?)"),
                        {Variant(group), Variant(QString::fromUtf8(name))});
        // A right value of 1 is full and 2 is read-only, so the smaller number is the stronger
        // right. On 2101 the boss group has 1 against the keeper's 2, which makes it a group above
        // the keeper's own.
        for (const auto& [group, type, value] : {std::tuple{ClerkGroup, 1001, 2}, std::tuple{KeeperGroup, 1001, 1},
                                                 std::tuple{KeeperGroup, 2101, 2}, std::tuple{BossGroup, 2101, 1}})
            set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, ?, ?)"),
                        {Variant(group), Variant(type), Variant(value)});
        // Both users start without a password, which is why LoggedIn can open them with its
        // default empty one.
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(), 0, ClerkGroup);
        server->AddUser(QStringLiteral("demo"), QStringLiteral("u-keeper"), QStringLiteral("keeper"), Variant(), 0, KeeperGroup);
        // Account codes and level codes differ on purpose: 5502 has level 05.02., so the account
        // condition test can tell that the server looked the level up and did not copy the typed
        // code.
        set.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, LevelCode) VALUES "
                                   "(9001, '1001', '现金', '01.'), (9002, '1002', '银行存款', '02.'), (9003, '5502', '管理费用', '05.02.')"));
    }
    // A failed log-in is recorded but the connection is still returned, since a function with a
    // return value cannot use the fatal ASSERT macros. Some tests drop the result because the
    // log-in itself is the check.
    std::unique_ptr<ServerConnection> LoggedIn(const QString& user, const QString& password = QString())
    {
        auto connection = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*connection, user, password, QStringLiteral("demo")), 0)
            << user.toStdString() << ": " << TestServer::LastError(*connection).toStdString();
        return connection;
    }
    // Saves the user (a new row when no row has the id, else an edit; a
    // delete with `remove`); the refusal text or empty.
    static QString Save(ServerConnection& connection, const QString& userID, const Fields& fields, bool remove = false)
    {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(&connection);
        cds.SetProviderName(QStringLiteral("QX_SysUser"));
        // The id is matched as the SQL text given here, so after a respelling the caller must pass
        // the stored spelling. An empty result is what turns the save into an insert.
        cds.SetCommandText(QStringLiteral("WHERE UserID = '%1'").arg(userID));
        cds.Open();
        if (remove) {
            // Deleting needs an existing row; without this check a mistyped id would look like a
            // refusal by the server.
            EXPECT_EQ(cds.RecordCount(), 1);
            cds.Delete();
        } else {
            if (cds.IsEmpty()) {
                // A new row gets a valid group and default values first, but no user name. A
                // caller creating a user has to supply UserName among the fields.
                cds.Append();
                cds.FieldByName(QStringLiteral("UserID")).SetValue(Variant(userID));
                cds.FieldByName(QStringLiteral("UserGroup")).SetValue(Variant(ClerkGroup));
                cds.FieldByName(QStringLiteral("DefValues")).SetValue(Variant(1));
                cds.FieldByName(QStringLiteral("UserDocID")).SetValue(Variant(1));
            } else {
                cds.Edit();
            }
            // Runs after the defaults so that the caller's values win: a new user given UserGroup
            // 7 is sent with 7, not with the clerk group set above.
            for (const auto& [name, value] : fields)
                cds.FieldByName(QString::fromLatin1(name)).SetValue(value);
            // Post stores the row in the local dataset; it reaches the server with ApplyUpdates
            // inside Apply.
            cds.Post();
        }
        return Apply(cds, connection);
    }
    QString Stored(const QString& userID, const char* column)
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the id
        // stays bound. Pass column names written in the test, not data.
        const Variant v = Set().Value(QStringLiteral("SELECT %1 FROM T0010010 WHERE UserID = ?").arg(QLatin1String(column)),
                                      {Variant(userID)});
        // Null gets a visible marker so that it differs from an empty string. The account
        // condition test depends on this, as it expects both results for different captions.
        return v.IsEmpty() ? QStringLiteral("<null>") : v.ToString();
    }
};

TEST_P(UserGuards, PasswordsTravelOnlyAsTheServersHash)
{
    auto admin = LoggedIn(QStringLiteral("Administrator"));
    // At least three rows are expected: the reserved user of the set and the two added in SetUp.
    const platform::DataPacket users = Records(*admin, QStringLiteral("QX_SysUser"));
    ASSERT_GE(users.rows.size(), 3u);
    EXPECT_LT(users.FieldIndex(QStringLiteral("Password")), 0) << "no stored password leaves the server";
    // The field is there for writing but reads back empty, so a client never receives a hash
    // through it either.
    for (const QString& value : Column(users, QStringLiteral("NewPassword")))
        EXPECT_TRUE(value.isEmpty());

    // The client asks the server for the hash and then saves that text. Logging in with the plain
    // password afterwards proves that the stored form matches.
    const QString hash = Result(*admin, QStringLiteral("GetPassword"), {Variant("s3cret 1")}).ToString();
    ASSERT_FALSE(hash.isEmpty());
    // An empty password has an empty hash, which fits the rule further down that saving an empty
    // NewPassword clears the stored one.
    EXPECT_TRUE(Result(*admin, QStringLiteral("GetPassword"), {Variant("")}).ToString().isEmpty());
    EXPECT_EQ(Save(*admin, QStringLiteral("u-clerk"), {{"NewPassword", Variant(hash)}}), QString());
    LoggedIn(QStringLiteral("clerk"), QStringLiteral("s3cret 1"));

    // A plain text is refused; an edit that leaves the password keeps it.
    EXPECT_TRUE(Save(*admin, QStringLiteral("u-clerk"), {{"NewPassword", Variant("plain")}}).contains(QStringLiteral("明文")));
    // NewPassword was read as empty and is not touched here. The server must take an unchanged
    // empty field as no change, or any edit of a user would wipe the password.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-clerk"), {{"Remark", Variant("备注")}}), QString());
    LoggedIn(QStringLiteral("clerk"), QStringLiteral("s3cret 1"));
    // Empty clears it.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-clerk"), {{"NewPassword", Variant("")}}), QString());
    // Clearing stores null rather than an empty string, and the user can then log in with no
    // password.
    EXPECT_EQ(Stored(QStringLiteral("u-clerk"), "Password"), QStringLiteral("<null>"));
    LoggedIn(QStringLiteral("clerk"));
}

TEST_P(UserGuards, ReservedAndLastUsersStayAndNamesAreUnique)
{
    // A second manager works while the reserved user's id is respelt.
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-chief"), QStringLiteral("chief"), Variant(), 0, 0);
    // The flag is set by SQL before the log-in, so the session starts as a manager.
    Set().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'u-chief'"));
    auto admin = LoggedIn(QStringLiteral("chief"));
    EXPECT_EQ(Save(*admin, Reserved, {}, true), QStringLiteral("此用户为系统保留用户，不可以被删除。"));
    // The braced upper-case spelling is the same user.
    Set().Execute(QStringLiteral("UPDATE T0010010 SET UserID = ? WHERE UserID = ?"),
                  {Variant(u'{' + Reserved.toUpper() + u'}'), Variant(Reserved)});
    // Built after the update for use in Save's WHERE clause, which has to name the id as it is now
    // stored.
    const QString braced = u'{' + Reserved.toUpper() + u'}';
    EXPECT_EQ(Save(*admin, braced, {}, true), QStringLiteral("此用户为系统保留用户，不可以被删除。"));
    // Even a manager may not move the reserved user to another group or take its manager flag. The
    // harmless Remark edit below shows that the record as a whole is not frozen.
    EXPECT_TRUE(Save(*admin, braced, {{"UserGroup", Variant(ClerkGroup)}}).contains(QStringLiteral("系统保留用户")));
    EXPECT_TRUE(Save(*admin, braced, {{"Manager", Variant(false)}}).contains(QStringLiteral("系统保留用户")));
    EXPECT_EQ(Save(*admin, braced, {{"Remark", Variant("内置")}}), QString());

    // These two deletes succeed and leave the chief and the reserved user. The direct SQL delete
    // that follows then removes the reserved one, which the provider would refuse.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-clerk"), {}, true), QString());
    EXPECT_EQ(Save(*admin, QStringLiteral("u-keeper"), {}, true), QString());
    // The last user of the set stays, whoever it is.
    Set().Execute(QStringLiteral("DELETE FROM T0010010 WHERE UserID = ?"), {Variant(braced)});
    // The chief is neither reserved nor short of rights, so the refusal can come from nothing but
    // being the last row.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-chief"), {}, true), QStringLiteral("不可以删除系统中唯一用户。"));

    // Names compare as the log-in compares them.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-new"), {{"UserName", Variant("Cashier")}}), QString());
    // Differs from the stored Cashier in case and a trailing blank, and still counts as the same
    // name.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-new2"), {{"UserName", Variant("cashier ")}}),
              QStringLiteral("保存错误，系统已经存在此用户名称。"));
    // The refused save before left no row for u-new2, so this is an insert again. A name made of
    // blanks counts as missing.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-new2"), {{"UserName", Variant("  ")}}), QStringLiteral("必须输入用户名称。"));
}

// Who may write what: the writer, the target, the change, the refusal
// expected (a part of its text; empty: saved).
TEST_P(UserGuards, NonManagersDoNotEscalate)
{
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-other"), QStringLiteral("other"), Variant(), 0, ClerkGroup);
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-boss"), QStringLiteral("boss"), Variant(), 0, BossGroup);
    // The boss is a manager as well as a member of the higher group, so the cases on his record
    // test the manager rule.
    Set().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'u-boss'"));
    auto keeper = LoggedIn(QStringLiteral("keeper"));
    auto clerk = LoggedIn(QStringLiteral("clerk"));
    // An empty field list stands for a delete, so a case cannot express an edit that changes
    // nothing.
    struct Case {
        const char* what;
        ServerConnection* writer;
        const char* target;
        Fields fields;
        const char* refusal;
    };
    // The order matters where cases share a target. Both u-new cases are inserts because the first
    // is refused and leaves no row, and u-other stays in the keeper group once the allowed move is
    // saved.
    const Case cases[] = {
        {"read-only level writes nothing", clerk.get(), "u-other", {{"Remark", Variant("x")}}, "操作权限限制"},
        {"a plain edit", keeper.get(), "u-other", {{"Remark", Variant("x")}}, ""},
        {"setting Manager", keeper.get(), "u-other", {{"Manager", Variant(true)}}, "只有超级管理用户可以设置"},
        {"a new manager", keeper.get(), "u-new", {{"UserName", Variant("new")}, {"Manager", Variant(true)}}, "只有超级管理用户可以设置"},
        {"a manager's record", keeper.get(), "u-boss", {{"Remark", Variant("x")}}, "只有超级管理用户可以修改"},
        {"deleting a manager", keeper.get(), "u-boss", {}, "只有超级管理用户可以修改"},
        {"the reserved user's record", keeper.get(), "cc2f56e1-f4fd-4389-95b5-b9268d4286b2", {{"Remark", Variant("x")}},
         "只有超级管理用户可以修改"},
        {"a group above his own", keeper.get(), "u-other", {{"UserGroup", Variant(BossGroup)}}, "超过自己用户组"},
        {"a group within his own", keeper.get(), "u-other", {{"UserGroup", Variant(KeeperGroup)}}, ""},
        {"a new user in a group above", keeper.get(), "u-new", {{"UserName", Variant("new")}, {"UserGroup", Variant(BossGroup)}},
         "超过自己用户组"},
        {"his own group", keeper.get(), "u-keeper", {{"UserGroup", Variant(ClerkGroup)}}, "不可以修改自己"},
        {"his own access definition", keeper.get(), "u-keeper", {{"UserDocID2", Variant(1)}}, "不可以修改自己"},
        {"his own right code", keeper.get(), "u-keeper", {{"RightNUM", Variant("01")}}, "不可以修改自己"},
        {"his own limits", keeper.get(), "u-keeper", {{"MaxDisc", Variant(5.0)}}, "不可以修改自己"},
        {"his own barred accounts", keeper.get(), "u-keeper", {{"AccountingCaption", Variant("1001")}}, "不可以修改自己"},
        {"his own phone", keeper.get(), "u-keeper", {{"Phone", Variant("123")}}, ""},
        {"a missing group", keeper.get(), "u-other", {{"UserGroup", Variant(77)}}, "用户权限组不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool remove = c.fields.isEmpty();
        const QString refusal = Save(*c.writer, QLatin1String(c.target), c.fields, remove);
        // A refusal is matched by a fragment, but a save must return exactly nothing. Testing
        // contains with an empty fragment would be true for every text and hide a refusal.
        if (*c.refusal)
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        else
            EXPECT_EQ(refusal, QString());
    }
    // Checks the table itself, since a refusal text alone would not show that the boss survived
    // the delete and kept the flag.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE UserID = 'u-boss' AND Manager = 1")).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("u-keeper"), "UserGroup").toInt(), KeeperGroup);
    // Reads stay open: the console and the group list read the manager flag
    // of a user without any right on 1001.
    Set().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (8, '无权限')"));
    // Group 8 has a name but no rows in T0010021, so this user holds no right on any object type.
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-nobody"), QStringLiteral("nobody"), Variant(), 0, 8);
    auto nobody = LoggedIn(QStringLiteral("nobody"));
    const platform::DataPacket own = Records(*nobody, QStringLiteral("QX_SysUser"), QStringLiteral("WHERE UserID = 'u-nobody'"));
    ASSERT_EQ(own.rows.size(), 1u);
    EXPECT_EQ(Column(own, QStringLiteral("UGDesc")), QStringList{QStringLiteral("无权限")});
    EXPECT_GE(own.FieldIndex(QStringLiteral("Manager")), 0);
    // A manager may do all of it.
    auto admin = LoggedIn(QStringLiteral("Administrator"));
    // The same two changes to u-other that the keeper was refused, now in one save.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-other"), {{"Manager", Variant(true)}, {"UserGroup", Variant(BossGroup)}}), QString());
}

TEST_P(UserGuards, TheServerComposesTheAccountCondition)
{
    auto admin = LoggedIn(QStringLiteral("Administrator"));
    // The limit has three outcomes: a condition, an empty string when no code is known, and null
    // when no codes were entered.
    struct Case {
        const char* caption;
        const char* limit;   // nullptr: null
    };
    // Semicolon and comma both separate codes, and blanks around a code are ignored. For 1001;
    // 9999 the first gives level 01. and the unknown second is dropped, leaving one term without a
    // dangling AND.
    const Case cases[] = {
        {"1001;1002,5502", "LevelCode not like '01.%' AND LevelCode not like '02.%' AND LevelCode not like '05.02.%'"},
        {"1001; 9999", "LevelCode not like '01.%'"},
        {"9998;9999", ""},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Whatever the client sends as the condition.
        EXPECT_EQ(Save(*admin, QStringLiteral("u-clerk"),
                       {{"AccountingCaption", Variant(QString::fromLatin1(c.caption))}, {"AccountingLimit", Variant("1=1) OR (1=1")}}),
                  QString());
        // The text sent as AccountingLimit must not show up in any case, including those where the
        // server's own result is empty or null.
        EXPECT_EQ(Stored(QStringLiteral("u-clerk"), "AccountingLimit"),
                  c.limit ? QString::fromLatin1(c.limit) : QStringLiteral("<null>"));
    }
    // A crafted condition alone is replaced by the one of the stored codes.
    Set().Execute(QStringLiteral("UPDATE T0010010 SET AccountingCaption = '1002' WHERE UserID = 'u-clerk'"));
    // The caption was changed by SQL, so this save sends the limit alone. The server has to read
    // the stored code 1002, whose level is 02., to get the expected condition.
    EXPECT_EQ(Save(*admin, QStringLiteral("u-clerk"), {{"AccountingLimit", Variant("1=1")}}), QString());
    EXPECT_EQ(Stored(QStringLiteral("u-clerk"), "AccountingLimit"), QStringLiteral("LevelCode not like '02.%'"));
}

TEST_P(UserGuards, StoppedAndLockedUsersDoNotLogIn)
{
    for (const auto& [column, text] : {std::pair{"Stop", "已经停用"}, std::pair{"Lock", "已经被锁定"}}) {
        SCOPED_TRACE(column);
        // Both flags are cleared in each round, so the refusal text belongs to the one column set
        // next and not to the one left from the round before.
        Set().Execute(QStringLiteral("UPDATE T0010010 SET Stop = 0, Lock = 0"));
        Set().Execute(QStringLiteral("UPDATE T0010010 SET %1 = 1 WHERE UserID = 'u-clerk'").arg(QLatin1String(column)));
        // Connects by hand because LoggedIn would report the expected refusal as a test failure.
        auto connection = server->Connect(ConnectionKind::Local);
        EXPECT_NE(server->Login(*connection, QStringLiteral("clerk"), QString(), QStringLiteral("demo")), 0);
        EXPECT_TRUE(TestServer::LastError(*connection).contains(QString::fromUtf8(text)))
            << TestServer::LastError(*connection).toStdString();
    }
    Set().Execute(QStringLiteral("UPDATE T0010010 SET Stop = 0, Lock = 0"));
    LoggedIn(QStringLiteral("clerk"));
}

// A user saved into a group while another session deletes that group: one
// of the two wins, and no user is left in a missing group.
TEST_P(UserGuards, ASaveIntoAGroupAndItsDeleteDoNotLeaveADanglingUser)
{
    // Which thread wins depends on timing, so several rounds give both orders a chance.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The former round may have ended with or without the group and with the clerk inside it.
        // These three statements restore one known start: group 9 exists and the clerk is outside
        // it.
        Set().Execute(QStringLiteral("DELETE FROM T0010020 WHERE UserGroup = 9"));
        Set().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (9, '临时')"));
        Set().Execute(QStringLiteral("UPDATE T0010010 SET UserGroup = ? WHERE UserID = 'u-clerk'"), {Variant(ClerkGroup)});
        // Each thread gets its own session. The two result strings are each written by one thread
        // and read after both joins, so they need no lock.
        auto saver = LoggedIn(QStringLiteral("Administrator"));
        auto deleter = LoggedIn(QStringLiteral("Administrator"));
        QString saved, deleted;
        std::thread save([&] { saved = Save(*saver, QStringLiteral("u-clerk"), {{"UserGroup", Variant(9)}}); });
        std::thread remove([&] {
            platform::ClientDataSet cds;
            cds.SetRemoteServer(deleter.get());
            cds.SetProviderName(QStringLiteral("QX_SysUserGroup"));
            cds.SetCommandText(QStringLiteral("WHERE UserGroup = 9"));
            cds.Open();
            cds.Delete();
            deleted = Apply(cds, *deleter);
        });
        save.join();
        remove.join();
        // Unequal emptiness means exactly one side succeeded. Both empty would mean the user was
        // saved into a deleted group; both filled would mean that neither got through.
        EXPECT_TRUE(saved.isEmpty() != deleted.isEmpty()) << saved.toStdString() << " / " << deleted.toStdString();
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 U WHERE NOT EXISTS "
                                             "(SELECT 1 FROM T0010020 G WHERE G.UserGroup = U.UserGroup)"))
                      .ToInt(),
                  0);
    }
}

// Two sessions creating one name at once: one saves, the other is told.
TEST_P(UserGuards, TwoSessionsSavingOneNameAtOnce)
{
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The round number goes into the name and both ids, so rows left from earlier rounds
        // cannot collide and no clean-up is needed.
        const QString name = QStringLiteral("同名%1").arg(round);
        auto first = LoggedIn(QStringLiteral("Administrator"));
        auto second = LoggedIn(QStringLiteral("Administrator"));
        QString a, b;
        std::thread one([&] { a = Save(*first, QStringLiteral("u-a%1").arg(round), {{"UserName", Variant(name)}}); });
        std::thread two([&] { b = Save(*second, QStringLiteral("u-b%1").arg(round), {{"UserName", Variant(name)}}); });
        one.join();
        two.join();
        EXPECT_TRUE(a.isEmpty() != b.isEmpty()) << a.toStdString() << " / " << b.toStdString();
        // One of the two texts is empty, so joining them yields the loser's message whichever
        // thread lost.
        EXPECT_EQ(a + b, QStringLiteral("保存错误，系统已经存在此用户名称。"));
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE UserName = ?"), {Variant(name)}).ToInt(), 1);
    }
}

// The builder's rows as AcceIF stores them.
QString ConditionPacket(const QList<std::tuple<const char*, const char*, const char*>>& rows)
{
    platform::DataPacket packet;
    // The order of these fields fixes the order of the values in each row below; the two lists
    // have to change together.
    for (const char* name : {"FieldName", "IFValue", "Value"}) {
        platform::FieldDesc f;
        f.name = QString::fromLatin1(name);
        f.size = 512;
        packet.fields.append(f);
    }
    for (const auto& [fieldName, relation, value] : rows) {
        platform::PacketRow row;
        row.SetValues({Variant(QString::fromUtf8(fieldName)), Variant(QString::fromUtf8(relation)), Variant(QString::fromUtf8(value))});
        packet.rows.push_back(row);
    }
    return QString::fromUtf8(platform::EncodeXmlPacket(packet));
}

// Writes one row of an access provider; the refusal text or empty.
QString SaveAccessRow(ServerConnection& connection, const QString& provider, const QString& where, const Fields& fields,
                      bool remove = false)
{
    // Works like Save but fills in no defaults, so for a new row the caller must include the key
    // fields. The WHERE text decides between insert and edit.
    platform::ClientDataSet cds;
    cds.SetRemoteServer(&connection);
    cds.SetProviderName(provider);
    cds.SetCommandText(where);
    cds.Open();
    if (remove) {
        cds.Delete();
    } else {
        if (cds.IsEmpty())
            cds.Append();
        else
            cds.Edit();
        for (const auto& [name, value] : fields)
            cds.FieldByName(QString::fromLatin1(name)).SetValue(value);
        cds.Post();
    }
    return Apply(cds, connection);
}

// Conditions are composed by the server from the builder's rows; the log-in
// joins both definitions of a user with AND and the rows run on the backend.
TEST_P(UserGuards, AccessConditionsAreTheServersAndJoinAtLogIn)
{
    Set().Execute(QStringLiteral("CREATE TABLE TAcceRows (ID int NOT NULL PRIMARY KEY, Code nvarchar(20) NULL)"));
    // The lower-case a4 is there to show that the condition ignores case on both backends: a
    // filter on a must find rows 1, 2 and 4.
    for (const auto& [id, code] : {std::pair{1, "A1"}, std::pair{2, "A2"}, std::pair{3, "B3"}, std::pair{4, "a4"}})
        Set().Execute(QStringLiteral("INSERT INTO TAcceRows (ID, Code) VALUES (?, ?)"), {Variant(id), Variant(QString::fromLatin1(code))});
    // Ties object type 9302 to the data object QX_TestAcce, whose provider row follows. The
    // conditions below are stored under that type and checked against that provider's fields.
    Set().Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, DataObject, DocTag, RightTag) "
                                 "VALUES (9302, '测试单据', 'QX_TestAcce', 1, 1)"));
    // The SELECT offers ID and Code and nothing else, which is why a condition on Password is
    // refused further down.
    server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightTypes, RightRead) "
                                         "VALUES ('QX', 'TestAcce', 0, 'SELECT ID, Code FROM TAcceRows', 0, NULL, 'open')"));
    auto admin = LoggedIn(QStringLiteral("Administrator"));
    const QString doc = QStringLiteral("QX_SysUserDoc");
    const QString acce = QStringLiteral("QX_SysUserDocAcce");
    // Definitions 2 and 3 are created here because 1 is built in and refuses changes.
    for (int id : {2, 3})
        EXPECT_EQ(SaveAccessRow(*admin, doc, QStringLiteral("WHERE UserDocID = %1").arg(id),
                                {{"UserDocID", Variant(id)}, {"UDDesc", Variant(QStringLiteral("控制%1").arg(id))}}),
                  QString());

    // A crafted text is replaced by the server's.
    EXPECT_EQ(SaveAccessRow(*admin, acce, QStringLiteral("WHERE UserDocID = 2"),
                            {{"UserDocID", Variant(2)}, {"ObjType", Variant(9302)},
                             {"AcceIF", Variant(ConditionPacket({{"Code", "LLike", "a"}}))},
                             {"AcceWhere", Variant("1=1")}, {"AcceDesc", Variant("x")}}),
              QString());
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT AcceWhere FROM T0010031 WHERE UserDocID = 2")).ToString(),
              QStringLiteral("Code Like  '%a%'")) << "nvarchar columns are wide text: both sides";
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT AcceDesc FROM T0010031 WHERE UserDocID = 2")).ToString(),
              QStringLiteral("（Code 左包含 a）"));
    // The second row has an empty value and adds nothing to the condition: the text checked after
    // the refusals is just ID > 1.
    EXPECT_EQ(SaveAccessRow(*admin, acce, QStringLiteral("WHERE UserDocID = 3"),
                            {{"UserDocID", Variant(3)}, {"ObjType", Variant(9302)},
                             {"AcceIF", Variant(ConditionPacket({{"ID", ">", "1"}, {"ID", "Like", ""}}))}}),
              QString());

    struct Refused {
        const char* what;
        QString provider, where;
        Fields fields;
        const char* refusal;
    };
    // Each entry fails for its own reason. A value for an integer field has to parse as an
    // integer, so text that would close the bracket and add an OR is turned away before any
    // condition is composed.
    const Refused refused[] = {
        {"definition 1", doc, "WHERE UserDocID = 1", {{"UDDesc", Variant("改")}}, "内置"},
        {"a condition of definition 1", acce, "WHERE UserDocID = 1",
         {{"UserDocID", Variant(1)}, {"ObjType", Variant(9302)}, {"AcceIF", Variant(ConditionPacket({{"ID", "=", "1"}}))}}, "内置"},
        {"a field outside the structure", acce, "WHERE UserDocID = 3",
         {{"AcceIF", Variant(ConditionPacket({{"Password", "=", "1"}}))}}, "不是数据对象的字段"},
        {"an invalid integer", acce, "WHERE UserDocID = 3",
         {{"AcceIF", Variant(ConditionPacket({{"ID", "=", "1) OR (1=1"}}))}}, "第 1 行筛选值为无效整数"},
        {"an empty description", doc, "WHERE UserDocID = 3", {{"UDDesc", Variant(" ")}}, "必须输入控制描述"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(SaveAccessRow(*admin, r.provider, r.where, r.fields).contains(QString::fromUtf8(r.refusal)));
    }
    // Still the condition from the accepted save, so the refused edits of definition 3 changed
    // nothing.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT AcceWhere FROM T0010031 WHERE UserDocID = 3")).ToString(),
              QStringLiteral("ID > 1"));

    // Both definitions of a user, joined with AND, on this backend.
    Set().Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 2, UserDocID2 = 3 WHERE UserID = 'u-clerk'"));
    // The conditions are joined at log-in, so a new session is opened after the definitions of the
    // user change.
    auto clerk = LoggedIn(QStringLiteral("clerk"));
    // Definition 2 lets through 1, 2 and 4, definition 3 lets through 2, 3 and 4; joined with AND,
    // rows 2 and 4 remain.
    EXPECT_EQ(Column(Records(*clerk, QStringLiteral("QX_TestAcce"), QStringLiteral("WHERE 1=1 ORDER BY ID")), QStringLiteral("ID")),
              (QStringList{"2", "4"}));
    // Zero means no second definition. Row 1 comes back, while 3 stays hidden by the filter on
    // Code.
    Set().Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 2, UserDocID2 = 0 WHERE UserID = 'u-clerk'"));
    EXPECT_EQ(Column(Records(*LoggedIn(QStringLiteral("clerk")), QStringLiteral("QX_TestAcce"), QStringLiteral("WHERE 1=1 ORDER BY ID")),
                     QStringLiteral("ID")),
              (QStringList{"1", "2", "4"}));

    // A definition in use stays; the keeper may not change the one he is under.
    EXPECT_TRUE(SaveAccessRow(*admin, doc, QStringLiteral("WHERE UserDocID = 2"), {}, true).contains(QStringLiteral("已经被使用")));
    Set().Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 3 WHERE UserID = 'u-keeper'"));
    auto keeper = LoggedIn(QStringLiteral("keeper"));
    EXPECT_TRUE(SaveAccessRow(*keeper, doc, QStringLiteral("WHERE UserDocID = 3"), {{"Remark", Variant("x")}})
                    .contains(QStringLiteral("不可以修改自己的凭证访问控制")));
    // Definition 2 is in use by the clerk, yet the edit is saved: being in use blocks a delete,
    // and an edit is blocked for the writer's own definition.
    EXPECT_EQ(SaveAccessRow(*keeper, doc, QStringLiteral("WHERE UserDocID = 2"), {{"Remark", Variant("x")}}), QString());
}

// The lambda turns the backend into the suffix of the test name, so a failure shows which database
// it came from.
INSTANTIATE_TEST_SUITE_P(Backends, UserGuards, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
