// Command texts: the text the provider composes from its SQL and a client's
// command text, and the failures of each form.

#include "controls/tests/QXProviderFixture.h"

namespace {

using platform::Variant;

// The provider is handed Q as its own SQL, so each expected text below contains Q unchanged. G is
// the outer statement of a group provider, and #SQLText# marks where the inner statement goes.
const QString Q = QStringLiteral("SELECT DocEntry, ItemCode, Qty, Memo FROM T0810120");
const QString G = QStringLiteral("SELECT ItemCode, SUM(Qty) AS Qty FROM (#SQLText#) TS GROUP BY ItemCode");

QString GroupWith(const QString& inner)
{
    // QString::replace changes the string it is called on, so the work is done on a copy and G
    // keeps its marker for the next case.
    QString g = G;
    return g.replace(QStringLiteral("#SQLText#"), inner);
}

class CommandTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provider.SetDataSet(session.query.get());
        provider.SQLText = Q;
    }
    // Returns the message rather than asserting, so one EXPECT_EQ covers both outcomes: a text
    // that is accepted yields "no failure" and shows up as a mismatch. Only platform::Error is
    // caught; another exception leaves the helper and fails the test.
    std::string Failure(const QString& commandText)
    {
        try {
            provider.SetCommandText(commandText);
        } catch (const platform::Error& e) {
            return e.Message().toStdString();
        }
        return "no failure";
    }

    // Members are destroyed in reverse order, so the provider goes before the session that owns
    // the query it was given in SetUp. Keep the session first.
    qxtest::Session session{qxtest::Backend::SQLite};
    TQXDataSetProvider provider{QStringLiteral("prvTest")};
};

// The expected text is compared character by character, so odd spacing such as "TOP 1* FROM" or
// the trailing blank after DERIVEDTBL is part of what is tested. The name appears only in the
// trace of a failing case.
struct Case {
    const char* name;
    bool group;
    QString commandText;
    QString expected;
};

TEST_F(CommandTextTest, ComposedTexts)
{
    // This is what the handler below answers for prvOther. The last case expects it in place of Q,
    // which shows that a named source replaces the inner statement.
    const QString sub = QStringLiteral("SELECT ItemCode, Qty FROM T0810120 WHERE DocEntry = 7");
    const Case cases[] = {
        // plain providers
        {"top with where", false, "TOP 2 WHERE ItemCode Like 'A%'",
         "SELECT TOP 2 * FROM (" + Q + " ) DERIVEDTBL WHERE ItemCode Like 'A%'"},
        {"top alone", false, "TOP 1", "SELECT TOP 1* FROM (" + Q + " ) DERIVEDTBL "},
        {"where", false, "WHERE (1=1) ORDER BY DocEntry",
         "SELECT * FROM (" + Q + " ) DERIVEDTBL WHERE (1=1) ORDER BY DocEntry"},
        {"group", false, "GROUP SELECT ItemCode, SUM(Qty) AS Qty FROM #FROMTABLE# GROUP BY ItemCode",
         "SELECT ItemCode, SUM(Qty) AS Qty FROM (" + Q + ") DERIVEDTBL  GROUP BY ItemCode"},
        {"group with nothing before the table", false, "GROUP #FROMTABLE# AS T",
         " (" + Q + ") DERIVEDTBL  AS T"},
        {"in from provider", false,
         "WHERE DocEntry IN (SELECT DISTINCT DocEntry FROM ( #INFROMPROVIDER# ) AS TINFROM WHERE Qty > 0)",
         "SELECT * FROM (" + Q + " ) DERIVEDTBL WHERE DocEntry IN (SELECT DISTINCT DocEntry FROM ( " + Q +
             " ) AS TINFROM WHERE Qty > 0)"},
        {"top in small letters", false, "top 3", "SELECT top 3* FROM (" + Q + " ) DERIVEDTBL "},
        {"small where is no where", false, "TOP 2 where Qty > 0",
         "SELECT TOP 2 where Qty > 0* FROM (" + Q + " ) DERIVEDTBL "},
        {"only the first marker", false, "WHERE 1=1 #INFROMPROVIDER# #INFROMPROVIDER#",
         "SELECT * FROM (" + Q + " ) DERIVEDTBL WHERE 1=1 " + Q + " #INFROMPROVIDER#"},
        {"groupwhere on a plain provider is free text", false, "GROUPWHERE 1=1", "GROUPWHERE 1=1"},
        {"sqlsource on a plain provider is free text", false, "SQLSOURCE prvA", "SQLSOURCE prvA"},
        {"free text", false, "SELECT DocNum FROM T0810110", "SELECT DocNum FROM T0810110"},
        {"empty text restores the SQL", false, "", Q},
        // group providers
        {"group: empty text", true, "", GroupWith(Q)},
        {"group: worked example", true, "WHERE (DocEntry = 2013) ORDER BY ItemCode GROUPWHERE 1=1",
         "SELECT  * FROM (" +
             GroupWith("SELECT TOP 1000000000 * FROM (" + Q +
                       ") #TINFROM# WHERE (DocEntry = 2013) ORDER BY ItemCode ") +
             ") #TSQLGroup# WHERE 1=1"},
        {"group: where filters the group result", true, "WHERE Qty > 1",
         "SELECT * FROM (" + GroupWith(Q) + ") #TSQLGroup# WHERE Qty > 1"},
        {"group: top and where", true, "TOP 10 WHERE Qty > 1",
         "SELECT TOP 10  * FROM (" + GroupWith(Q) + ") #TSQLGroup# WHERE Qty > 1"},
        {"group: only groupwhere", true, "GROUPWHERE Qty > 1",
         "SELECT  * FROM (" + GroupWith(Q) + ") #TSQLGroup# WHERE Qty > 1"},
        {"group: small order by keeps the plain inner form", true, "WHERE DocEntry = 1 order by ItemCode GROUPWHERE 1=1",
         "SELECT  * FROM (" + GroupWith("SELECT * FROM (" + Q + ") #TINFROM# WHERE DocEntry = 1 order by ItemCode ") +
             ") #TSQLGroup# WHERE 1=1"},
        {"group: top and groupwhere without where", true, "TOP 100 GROUPWHERE Qty > 0",
         "SELECT TOP 100  * FROM (" + GroupWith(Q) + ") #TSQLGroup# WHERE Qty > 0"},
        {"group: keyword inside a quoted value cuts the text", true, "TOP 5 WHERE Memo <> 'GROUPWHERE 1' ",
         "SELECT TOP 5  * FROM (" + GroupWith("SELECT * FROM (" + Q + ") #TINFROM# WHERE Memo <> '") +
             ") #TSQLGroup# WHERE 1' "},
        {"group: source alone", true, "SQLSOURCE prvOther", GroupWith(sub)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A text with SQLSOURCE changes both SQLText and GroupProvider, so each case starts by
        // putting them back. Without this a case would depend on those before it.
        provider.SQLText = Q;
        // Whether SQLGroup is empty decides how the same text is read: "WHERE Qty > 1" filters
        // DERIVEDTBL on a plain provider but the grouped result, #TSQLGroup#, on a group provider.
        provider.SQLGroup = c.group ? G : QString();
        provider.GroupProvider.clear();
        // The free text cases need this option; without it such a text fails with "CommandText
        // changes are not allowed", as FailureMessages checks.
        provider.Options = poAllowCommandText;
        provider.OnGetGroupSQLText = [&](void* sender, const QString& name, QString& text) {
            EXPECT_EQ(sender, nullptr);
            // A wrongly cut name puts "unknown" into the composed text, so the comparison fails
            // visibly.
            text = name == QLatin1String("prvOther") ? sub : QStringLiteral("unknown");
        };
        const auto text = provider.ComposeCommandText(c.commandText);
        // Reading an empty optional is undefined, so this check has to stop the test and not just
        // record a failure.
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->toStdString(), c.expected.toStdString());
    }
}

TEST_F(CommandTextTest, EmptyTextWithoutSqlKeepsTheDataSetText)
{
    // Gives the dataset a composed text first, so that a later call which cleared it or put
    // something else there would be noticed.
    provider.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    const QString before = session.query->CommandText();
    provider.SQLText.clear();
    // No value means there is nothing to set, which differs from an empty text: with SQLText
    // filled, the same empty request composes Q again.
    EXPECT_FALSE(provider.ComposeCommandText(QString()).has_value());
    provider.SetCommandText(QString());
    EXPECT_EQ(session.query->CommandText(), before);
}

TEST_F(CommandTextTest, FreeTextReplacesTheSqlForOneRequestOnly)
{
    provider.Options = poAllowCommandText;
    provider.SetCommandText(QStringLiteral("SELECT DocNum FROM T0810110"));
    EXPECT_EQ(session.query->CommandText(), QStringLiteral("SELECT DocNum FROM T0810110"));
    // The free text went to the dataset and not into SQLText, so an empty request finds Q still
    // there to go back to.
    provider.SetCommandText(QString());
    EXPECT_EQ(session.query->CommandText(), Q);
    EXPECT_EQ(provider.SQLText, Q);
}

TEST_F(CommandTextTest, SourceProviderSelection)
{
    provider.SQLGroup = G;
    provider.SQLText.clear();
    provider.GroupProvider = QStringLiteral("prvA");
    QStringList asked;
    provider.OnGetGroupSQLText = [&](void*, const QString& name, QString& text) {
        asked << name;
        // The name is added before the size is read, so the number in the text is the count of
        // fetches so far: the first answer ends in "= 1", the second in "= 2".
        text = QStringLiteral("SELECT ItemCode, Qty FROM T0810120 WHERE DocEntry = %1").arg(asked.size());
    };
    // The empty SQLText is fetched for the current source first.
    provider.SetCommandText(QStringLiteral("SQLSOURCE prvA GROUPWHERE 1=1"));
    // Just one fetch: it fills the empty SQLText for prvA, and the SQLSOURCE that follows names
    // the source already current, so it is not asked for again.
    EXPECT_EQ(asked, QStringList{QStringLiteral("prvA")});
    // A name that differs only in case is another name.
    provider.SetCommandText(QStringLiteral("SQLSOURCE  prva  WHERE DocEntry = 2"));
    // The blanks on both sides of the name are dropped before it is compared and passed on.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("prvA"), QStringLiteral("prva")}));
    EXPECT_EQ(provider.GroupProvider, QStringLiteral("prva"));
    EXPECT_TRUE(provider.SQLText.endsWith(QLatin1String("= 2")));
    // A keyword before SQLSOURCE leaves an empty name, taken like any other.
    provider.ComposeCommandText(QStringLiteral("WHERE Qty > 0 SQLSOURCE prvB"));
    // Composing alone is enough to fetch and to change GroupProvider, so ComposeCommandText is not
    // free of side effects. The name prvB after the late keyword is not used.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.last(), QString());
    EXPECT_EQ(provider.GroupProvider, QString());
}

TEST_F(CommandTextTest, FailureMessages)
{
    provider.SQLText.clear();
    EXPECT_EQ(Failure(QStringLiteral("TOP 5")), "Not Default prvTest CommandText");
    // Small "where" is free text, yet the message is about the missing SQL: the empty SQLText is
    // noticed before the option that allows free text is looked at.
    EXPECT_EQ(Failure(QStringLiteral("where 1=1")), "Not Default prvTest CommandText");
    EXPECT_EQ(Failure(QStringLiteral("GROUP SELECT 1")), "Not Default prvTest CommandText");
    provider.SQLText = Q;
    // The marker is present, but nothing follows it. The GROUP cases that succeed have text after
    // the marker, while text before it is not needed.
    EXPECT_EQ(Failure(QStringLiteral("GROUP SELECT ItemCode FROM #FROMTABLE#")), "Not Default FROMTABLE CommandText");
    EXPECT_EQ(Failure(QStringLiteral("SELECT 1")), "CommandText changes are not allowed");

    provider.SQLGroup = QStringLiteral("SELECT * FROM T0810110");
    // Even an empty command text fails here, because a group statement without the marker has no
    // place for the inner SQL.
    EXPECT_EQ(Failure(QString()), "GroupSQL Not Default #SQLText# In prvTest CommandText");
    EXPECT_EQ(Failure(QStringLiteral("WHERE 1=1")), "GroupSQL Not Default #SQLText# In prvTest CommandText");
    provider.SQLGroup.clear();

    // SQLText is tested before the dataset.
    TQXDataSetProvider bare(QStringLiteral("prvBare"));
    try {
        bare.SetCommandText(QStringLiteral("TOP 1"));
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not Default prvBare CommandText"));
    }
    // With SQLText filled the first check passes, and the same command text now gets as far as the
    // missing dataset.
    bare.SQLText = Q;
    try {
        bare.SetCommandText(QStringLiteral("TOP 1"));
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Missing DataSet property"));
    }
}

TEST_F(CommandTextTest, OneStatementOnly)
{
    provider.Options = poAllowCommandText;
    // A semicolon inside a quoted value does not end the statement, so this text is accepted and
    // becomes the one that must survive the refusals below.
    provider.SetCommandText(QStringLiteral("WHERE Memo = 'a;b'"));
    const QString kept = session.query->CommandText();
    // The third text has no semicolon at all: a second statement that merely follows the first is
    // refused too.
    for (const char* text : {"WHERE 1=1; DELETE FROM T0810120", "SELECT 1 AS X; DROP TABLE T0810120",
                             "SELECT 1 AS X DELETE FROM T0810120"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(Failure(QString::fromLatin1(text)), ::testing::HasSubstr("must be a single statement"));
        // A refused text must leave the dataset as it was, so the check has to come before the
        // assignment.
        EXPECT_EQ(session.query->CommandText(), kept);
    }
}

TEST_F(CommandTextTest, GetRecordsRunsOnlyASelect)
{
    session.Run("INSERT INTO T0810120 (DocEntry, LineNum, ItemCode) VALUES (1, 1, 'A')");
    // The option lets the DELETE pass as free text, so what is tested is the refusal to run it as
    // a query.
    provider.Options = poAllowCommandText;
    int recsOut = 0;
    Variant params, owner;
    EXPECT_THROW(provider.GetRecords(-1, recsOut, platform::grMetaData, QStringLiteral("DELETE FROM T0810120"), params,
                                     owner),
                 platform::SqlError);
    // The row count proves that the statement did not run; the exception alone could also come
    // after the row was gone.
    EXPECT_EQ(session.Value("SELECT COUNT(*) FROM T0810120").ToInt(), 1);
    // Execute is the request that changes data.
    provider.Execute(QStringLiteral("DELETE FROM T0810120"), params, owner);
    EXPECT_EQ(session.Value("SELECT COUNT(*) FROM T0810120").ToInt(), 0);
}

} // namespace
