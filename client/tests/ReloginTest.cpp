// A re-login as another user starts from the values before log-in: a value
// the server does not answer for the second user is not the first user's.

#include "client/ChildShell.h"
#include "server/core/LocalConnection.h"
#include "testing/ShellFixture.h"

#include <QSet>
#include <gtest/gtest.h>

using platform::DataPacket;
using platform::Variant;
using platform::VariantArray;

namespace {

// A local connection whose GetVarinfo answers -1 for the names in `failing`.
class FailingVars : public platform::remote::ServerConnection {
public:
    // Wraps a LocalConnection on the same core and passes each call on, so the session behaves
    // normally except for the chosen names. The set is copied, so a temporary may be passed in.
    FailingVars(ServiceCore& core, const QSet<QString>& failing) : m_inner(core), m_failing(failing) {}
    void Open() override { m_inner.Open(); }
    void Close() override { m_inner.Close(); }
    bool Connected() const override { return m_inner.Connected(); }
    // The one method that may answer differently. The using line after it keeps the base class's
    // other Call overloads visible, which this override would otherwise hide.
    Variant Call(const QString& method, VariantArray& args, const QList<int>& inOut) override
    {
        // The comparison is exact, so the names in the set need the spelling that the shell sends:
        // PRICESHOWLIMIT, not the column's PriceShowLimit. The -1 comes back as an ordinary
        // result; nothing is thrown.
        if (method == QLatin1String("GetVarinfo") && m_failing.contains(args.value(0).ToString()))
            return Variant(-1);
        return m_inner.Call(method, args, inOut);
    }
    using ServerConnection::Call;
    // This and the other AS_ methods are plain forwarding. The reference parameters go straight
    // through, so what the inner connection writes into them reaches the caller.
    DataPacket AS_ApplyUpdates(const QString& p, const DataPacket& d, int m, int& e, Variant& o) override
    {
        return m_inner.AS_ApplyUpdates(p, d, m, e, o);
    }
    DataPacket AS_GetRecords(const QString& p, int c, int& r, int op, const QString& t, Variant& pa, Variant& o) override
    {
        return m_inner.AS_GetRecords(p, c, r, op, t, pa, o);
    }
    Variant AS_DataRequest(const QString& p, const Variant& d) override { return m_inner.AS_DataRequest(p, d); }
    Variant AS_GetProviderNames() override { return m_inner.AS_GetProviderNames(); }
    Variant AS_GetParams(const QString& p, Variant& o) override { return m_inner.AS_GetParams(p, o); }
    DataPacket AS_RowRequest(const QString& p, const DataPacket& r, int t, Variant& o) override
    {
        return m_inner.AS_RowRequest(p, r, t, o);
    }
    void AS_Execute(const QString& p, const QString& t, Variant& pa, Variant& o) override { m_inner.AS_Execute(p, t, pa, o); }

private:
    LocalConnection m_inner;
    QSet<QString> m_failing;
};

TEST(Relogin, AnotherUserWhoseReadsFailGetsTheValuesBeforeLogIn)
{
    tallytest::ShellFixture env;
    env.server.AddUser(QStringLiteral("demo"), QStringLiteral("U-1"), QStringLiteral("张三"), Variant(QStringLiteral("a")), 0, 7);
    env.server.AddUser(QStringLiteral("demo"), QStringLiteral("U-2"), QStringLiteral("李四"), Variant(QStringLiteral("b")), 0, 8);
    // The first user gets values that differ from those before a log-in; with zeros, a value left
    // over from this session could not be noticed.
    env.server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("UPDATE T0010010 SET MAXDISC = 30, CTRPRICE = 1, PriceShowLimit = 1 WHERE UserID = 'U-1'"));
    ASSERT_EQ(env.Login(QStringLiteral("张三"), QStringLiteral("a")), 0);
    TChildShell& shell = *env.shell;
    // Confirms that the first session really held these values, since the checks at the end mean
    // nothing otherwise.
    EXPECT_EQ(shell.Var(QStringLiteral("MAXDISC")).ToDouble(), 30.0);
    EXPECT_EQ(shell.Var(QStringLiteral("CTRPRICE")).ToInt(), 1);
    EXPECT_EQ(shell.Var(QStringLiteral("USERGROUP")).ToInt(), 7);
    const QString firstLogin = shell.Var(QStringLiteral("LOGINID")).ToString();

    // The re-login: the session is released, the settings read again, and
    // the second user's connection does not answer some values.
    shell.ReleaseSession();
    shell.LoadSettings();
    // Set before the log-in, which is when the new connection is made. The factory runs later than
    // this statement, so env has to outlive it.
    shell.SetLocalConnectionFactory([&env] {
        return std::make_unique<FailingVars>(*env.server.core,
                                             QSet<QString>{QStringLiteral("MAXDISC"), QStringLiteral("CTRPRICE"),
                                                           QStringLiteral("PRICESHOWLIMIT"), QStringLiteral("USERGROUP"),
                                                           QStringLiteral("LOGINID")});
    });
    ASSERT_EQ(env.Login(QStringLiteral("李四"), QStringLiteral("b")), 0);
    // USERID is not among the failing names, so it shows that the second user is logged in.
    EXPECT_EQ(shell.Var(QStringLiteral("USERID")).ToString(), QStringLiteral("U-2"));
    EXPECT_EQ(shell.Var(QStringLiteral("MAXDISC")).ToDouble(), 0.0);
    EXPECT_EQ(shell.Var(QStringLiteral("CTRPRICE")).ToInt(), 0);
    EXPECT_EQ(shell.Var(QStringLiteral("PRICESHOWLIMIT")).ToInt(), 0);
    // Neither the 7 of the first user nor the 8 stored for the second. USERGROUP is the one value
    // here that starts at -1 and not at 0.
    EXPECT_EQ(shell.Var(QStringLiteral("USERGROUP")).ToInt(), -1);
    EXPECT_NE(shell.Var(QStringLiteral("LOGINID")).ToString(), firstLogin);
    // The line before rules out the first log-in's id; this one also asks for the empty starting
    // value and not a -1 taken as an id.
    EXPECT_EQ(shell.Var(QStringLiteral("LOGINID")).ToString(), QString());
}

} // namespace
