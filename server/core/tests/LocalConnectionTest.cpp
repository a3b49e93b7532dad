// The local connection against the socket connection: the same calls give
// the same results, in/out values, failure channels and last errors, and
// closing either ends the session alike.

#include "platform/core/Settings.h"
#include "platform/data/DataPacket.h"
#include "server/core/LocalConnection.h"
#include "server/core/settings/ServiceConst.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace tallytest;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;
using platform::remote::ServerConnection;

namespace {

// What a call gave: its result and arguments afterwards, how it failed,
// and the session's last error after it.
struct Outcome {
    // The checks at the end of the first test look an outcome up by this exact text and take the
    // first match, so each step needs a label of its own.
    QString what;
    QString channel;   // "ok", a channel name, or "error" for a platform error
    // Stays empty when the channel is "ok".
    QString message;
    // Filled from the return value, or from the RemoteError when the call failed on a channel.
    // After any other platform error it keeps its default.
    Variant result;
    VariantArray args;
    QString lastError;
};

// Declared ahead because the two overloads call each other: an array shows its items, and an item
// may itself be an array.
QString Show(const VariantArray& values);

// A value with its type, arrays item by item.
QString Show(const Variant& v)
{
    // The brackets keep nesting visible: an array inside an array gives "[[...]]", which differs
    // from the flat array with the same items.
    if (v.Type() == platform::VariantType::Array)
        return QStringLiteral("[") + Show(v.ToArray()) + u']';
    // Hex compares bytes exactly, printable or not: the two bytes 00 and FF show as "bytes:00ff".
    if (v.Type() == platform::VariantType::Bytes)
        return QStringLiteral("bytes:") + QString::fromLatin1(v.ToBytes().toHex());
    // The type number comes first, so an integer 5 and the text "5" give different strings and a
    // carrier that changes a type is caught. The value goes in by the last arg(), so a "%1" within
    // its text is not taken for a placeholder.
    return QStringLiteral("%1:%2").arg(int(v.Type())).arg(v.IsEmpty() ? QStringLiteral("<empty>") : v.ToString());
}

QString Show(const VariantArray& values)
{
    QStringList parts;
    for (const Variant& v : values)
        parts.append(Show(v));
    return parts.join(u" | ");
}

// One scripted call. The same list runs on both carriers, so the callable must keep no state from
// one run to the next; whatever it changes belongs in the argument array it is handed.
struct Step {
    const char* what;
    std::function<Variant(ServerConnection&, VariantArray&)> call;
    VariantArray args;
};

// Builds a step that calls a server method by name. inOut holds zero-based positions of the
// arguments to be read back: {1} brings back the second one. With the default empty list no
// argument is asked back.
Step Named(const char* what, const char* method, VariantArray args, QList<int> inOut = {})
{
    const QString name = QLatin1String(method);
    // Name and positions are captured by value, since the lambda runs long after this function has
    // returned.
    return Step{what, [name, inOut](ServerConnection& c, VariantArray& a) { return c.Call(name, a, inOut); },
                std::move(args)};
}

// Runs the steps in order on one session and records one outcome for each. A RemoteError or other
// platform error becomes part of the outcome and does not stop the script, so later steps still
// run in the state the earlier ones left.
std::vector<Outcome> RunSteps(ServerConnection& connection, const std::vector<Step>& steps)
{
    std::vector<Outcome> outcomes;
    for (const Step& step : steps) {
        Outcome o;
        o.what = QLatin1String(step.what);
        // The call writes into this copy. The step keeps its original arguments, and the second
        // carrier starts from the same input as the first.
        o.args = step.args;
        try {
            o.result = step.call(connection, o.args);
            o.channel = QStringLiteral("ok");
        } catch (const RemoteError& e) {
            o.channel = platform::remote::ChannelName(e.Channel());
            o.message = e.Message();
            // A call that fails on a channel can still bring a result, so it is compared as well.
            o.result = e.Result();
        } catch (const platform::Error& e) {
            o.channel = QStringLiteral("error");
            o.message = e.Message();
        }
        // Asked after failed steps too, and outside the try block: this call must work before
        // log-in and after log-out, or the exception would end the whole run.
        o.lastError = connection.Call(QStringLiteral("GetLastErrorInfo")).ToString();
        outcomes.push_back(std::move(o));
    }
    return outcomes;
}

// Encoding turns the packet into a single value that Show can compare.
Variant Packet(const platform::DataPacket& packet)
{
    return Variant(platform::EncodeBinaryPacket(packet));
}

// The tests log in themselves, as 张三, on each carrier; no session of the
// base's (the close test waits for the server to hold no connection).
class LocalAndSocket : public AdminSetTest {
protected:
    // A skip raised inside SetUpServer only returns from that function, so it has to be checked
    // here before the server is used.
    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        server->AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    }
    // Reads the log-out history straight from the account set, not through the connection under
    // test.
    qint64 HistoryRows() { return Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0019000")).ToInt64(); }
};

TEST_P(LocalAndSocket, SameCallsGiveTheSameAnswers)
{
    const QString dbName = server->DBName(QStringLiteral("demo"));
    // Builds the full log-in argument list; only the password varies between the steps.
    const auto login = [&](const char* password) {
        return VariantArray{Variant(QStringLiteral("张三")), Variant(QLatin1String(password)), Variant(dbName),
                            Variant(ClientTag), Variant("WS"), Variant("127.0.0.1"), Variant("00-00"), Variant("CH")};
    };
    // The order matters. The steps before "log-in" need a session without a user, those after it
    // need the user, and "log-out" must come last but one. The INSERT is rolled back, so the
    // second carrier finds the table as the first one did.
    const std::vector<Step> steps{
        Named("variable before log-in", "GetVarinfo", {Variant("USERID"), Variant()}, {1}),
        Named("initial data before log-in", "QueryInitData", {}),
        Named("wrong password", "LoginUser", login("Secret")),
        Named("unknown method", "NoSuchMethod", {}),
        Named("wrong argument count", "GetDBInfo", {Variant(1)}),
        Named("log-in", "LoginUser", login("secret")),
        Named("variable, in/out value", "GetVarinfo", {Variant(" userid "), Variant()}, {1}),
        Named("unknown variable keeps the value", "GetVarinfo", {Variant("NOSUCH"), Variant(5)}, {1}),
        Named("in/out value not asked back", "GetVarinfo", {Variant("USERNAME"), Variant()}),
        Named("channel none", "GetFieldMaxValue", {Variant("NoTable"), Variant("x"), Variant("")}),
        Named("channel E", "ExecuteBatch", {Variant("SELEC broken")}),
        Named("channel E with a result", "UnitConvert", {Variant(1), Variant("TOOLONGCODE"), Variant("PCS"), Variant(2.5)}),
        Named("channel ErrorText", "DocBeforeUpdates", {Variant(1), Variant(1), Variant(0), Variant("拒绝")}, {3}),
        Named("channel X", "ExeStoredProc",
              {Variant("NoSuchProc"), Variant(0), Variant(0), Variant(0), Variant(0), Variant("")}, {5}),
        Named("initial data", "QueryInitData", {}),
        Named("transaction", "BeginTrans", {}),
        Named("batch in the transaction", "ExecuteBatch",
              {Variant("INSERT INTO T0100035 (CurrCode, DeciDigit, FixPrcnt) VALUES ('USD', 2, 7.1)")}),
        Named("roll back", "RollbackTrans", {}),
        Step{"provider names", [](ServerConnection& c, VariantArray&) { return c.AS_GetProviderNames(); }, {}},
        Step{"records",
             [](ServerConnection& c, VariantArray& a) {
                 int recsOut = 0;
                 Variant params;
                 Variant owner;
                 const platform::DataPacket packet = c.AS_GetRecords(QStringLiteral("QX_DBVersion"), -1, recsOut,
                                                                     platform::grMetaData, QString(), params, owner);
                 // The record count is an output parameter, not an argument of the script. Storing
                 // it as the only argument lets the common comparison and the check on "records"
                 // see it.
                 a = {Variant(recsOut)};
                 return Packet(packet);
             },
             {}},
        Step{"records of an unknown provider",
             [](ServerConnection& c, VariantArray&) {
                 int recsOut = 0;
                 Variant params;
                 Variant owner;
                 return Packet(c.AS_GetRecords(QStringLiteral("QX_NoSuch"), -1, recsOut, 0, QString(), params, owner));
             },
             {}},
        Named("log-out", "LogoutUser", {}),
        Named("after log-out", "GetDBInfo", {}),
    };

    // The local run is finished and closed before the socket opens, so each script has its own
    // session and the two never overlap.
    auto local = server->Connect(ConnectionKind::Local);
    const std::vector<Outcome> viaLocal = RunSteps(*local, steps);
    local->Close();
    auto socket = server->Connect(ConnectionKind::Socket);
    const std::vector<Outcome> viaSocket = RunSteps(*socket, steps);
    socket->Close();

    // An assertion, because the loop indexes both lists by the same position.
    ASSERT_EQ(viaLocal.size(), viaSocket.size());
    for (size_t i = 0; i < viaLocal.size(); ++i) {
        const Outcome& l = viaLocal[i];
        const Outcome& s = viaSocket[i];
        SCOPED_TRACE(l.what.toStdString());
        EXPECT_EQ(l.channel, s.channel);
        EXPECT_EQ(l.message, s.message);
        // Comparing through Show includes the types, so a number that arrives as text on one
        // carrier fails here.
        EXPECT_EQ(Show(l.result), Show(s.result));
        EXPECT_EQ(Show(l.args), Show(s.args));
        EXPECT_EQ(l.lastError, s.lastError);
    }

    // The script reaches every channel, so equal answers are not equal silence.
    const auto at = [&](const char* what) {
        // Returns a copy. A label that matches nothing adds a failure and gives a blank outcome,
        // so the remaining checks still run. Looking at the local outcomes is enough, as the loop
        // above has compared them with the socket's.
        for (const Outcome& o : viaLocal) {
            if (o.what == QLatin1String(what))
                return o;
        }
        ADD_FAILURE() << "no step " << what;
        return Outcome{};
    };
    EXPECT_EQ(at("variable before log-in").channel, QStringLiteral("X"));
    // A refused log-in is an ordinary result code, not an exception.
    EXPECT_EQ(at("wrong password").result.ToInt(), -2);
    EXPECT_EQ(at("unknown method").channel, QStringLiteral("X"));
    EXPECT_EQ(at("log-in").result.ToInt(), 0);
    // The step asked for " userid ", so a variable name is matched without regard to case or
    // surrounding spaces.
    EXPECT_EQ(at("variable, in/out value").args.value(1).ToString(), QStringLiteral("U01"));
    EXPECT_EQ(at("unknown variable keeps the value").result.ToInt(), -1);
    EXPECT_EQ(at("unknown variable keeps the value").args.value(1).ToInt(), 5);
    // The same kind of call without position 1 in its list: the argument stays as it was sent.
    EXPECT_TRUE(at("in/out value not asked back").args.value(1).IsEmpty());
    EXPECT_EQ(at("channel none").channel, QStringLiteral("ok"));
    // This failure raises nothing. Only the -1 and the last error show it.
    EXPECT_EQ(at("channel none").result.ToInt(), -1);
    EXPECT_FALSE(at("channel none").lastError.isEmpty());
    EXPECT_EQ(at("channel E").channel, QStringLiteral("E"));
    EXPECT_EQ(at("channel E").lastError, at("channel E").message);
    EXPECT_EQ(at("channel ErrorText").result.ToInt(), -1);
    // The user may not write type 1: the refusal comes back as the text.
    EXPECT_EQ(at("channel ErrorText").args.value(3).ToString(), QStringLiteral("操作权限限制！"));
    EXPECT_EQ(at("channel X").channel, QStringLiteral("X"));
    EXPECT_FALSE(at("initial data").result.ToString().isEmpty());
    EXPECT_EQ(at("records").args.value(0).ToInt(), 1);
    EXPECT_EQ(at("records of an unknown provider").channel, QStringLiteral("X"));
    // Both runs inserted the row, and both rolled it back.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0100035 WHERE CurrCode = 'USD'")).ToInt(), 0);
}

TEST_P(LocalAndSocket, CloseEndsTheSessionAsADroppedSocketDoes)
{
    // Both kinds run against the same account set, so the second pass finds the history of the
    // first. The counts are therefore compared with values taken at the start of each pass.
    for (const ConnectionKind kind : {ConnectionKind::Local, ConnectionKind::Socket}) {
        SCOPED_TRACE(KindText(kind));
        const qint64 historyBefore = HistoryRows();
        const qsizetype loggedOutBefore = server->core->OnlineUsers().LogoutQueue().size();
        auto connection = server->Connect(kind);
        ASSERT_EQ(server->Login(*connection, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
        // The transaction is left open and LogoutUser is not called: Close alone has to roll back
        // the insert, write the history row and queue the log-out.
        connection->Call(QStringLiteral("BeginTrans"));
        connection->Call(QStringLiteral("ExecuteBatch"),
                         {Variant("INSERT INTO T0100035 (CurrCode, DeciDigit, FixPrcnt) VALUES ('EUR', 2, 7.9)")});
        connection->Close();
        EXPECT_FALSE(connection->Connected());

        // The server ends a socket session in its own time, so the test waits for both signs
        // before it reads the rest.
        ASSERT_TRUE(WaitFor([&] { return server->ConnectionCount() == 0 && HistoryRows() == historyBefore + 1; }));
        EXPECT_EQ(server->core->OnlineUsers().LogoutQueue().size(), loggedOutBefore + 1);
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0100035 WHERE CurrCode = 'EUR'")).ToInt(), 0);
        EXPECT_THROW(connection->Call(QStringLiteral("GetDBInfo")), platform::IoError);

        // Opening again gives a new session, not logged in.
        connection->Open();
        // A RemoteError, unlike the IoError above, means the call reached a session, which refused
        // it because nobody is logged in.
        EXPECT_THROW(connection->Call(QStringLiteral("GetVarinfo"), {Variant("USERID"), Variant()}), RemoteError);
        // Ends the reopened session, since the next pass waits for a connection count of zero.
        connection->Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LocalAndSocket, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

// A local connection with a core of its own runs on the machine settings
// of the configuration folder, as a tallyhost of the same user would.
TEST(LocalConnection, OwnCoreReadsTheMachineSettings)
{
    // Reads the setting anew at each call, so the last check sees what is left after the server
    // object is gone.
    const auto commonAppData = [] {
        return platform::Settings(platform::SettingsScope::Machine, ServiceConst::ServiceKey)
            .ReadString(QStringLiteral("CommonAppData"));
    };
    {
        // Declared before the connection and so destroyed after it: the folders the connection's
        // core works on outlast that core.
        TestServer server;
        server.AddAccountSet(QStringLiteral("demo"));
        // Must come before Open, which is where the connection creates its core; until then Core()
        // is null.
        server.WriteMachineSettings();
        LocalConnection connection;
        EXPECT_EQ(connection.Core(), nullptr);
        EXPECT_FALSE(connection.Connected());
        connection.Open();
        ASSERT_NE(connection.Core(), nullptr);
        EXPECT_EQ(connection.Core()->Settings().CommonAppData, server.settings.CommonAppData);
        EXPECT_EQ(server.Login(connection, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        // The log-in shows up in the connection's own core and not in the server's, which proves
        // that they are two separate cores.
        EXPECT_EQ(connection.Core()->OnlineUsers().LoginQueue().size(), 1);
        EXPECT_TRUE(server.core->OnlineUsers().LoginQueue().isEmpty());
        connection.Close();
        // The core survives Close, so its queues can still be read.
        EXPECT_EQ(connection.Core()->OnlineUsers().LogoutQueue().size(), 1);
    }
    // The fixture takes its folders out of the settings again.
    EXPECT_EQ(commonAppData(), QString());
}

} // namespace
