// The batch step without a server: placeholder replacement, the quoting of
// texts, the templates kept as resources and the runner with stand-ins for
// the server's ExecuteBatch and last error.

#include "ledger/BookBatch.h"

#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Errors.h"

#include <QStringList>
#include <gtest/gtest.h>

using BookBatch::BatchRunner;
using BookBatch::Params;
using frameworktest::ErrorOf;

// Each placeholder in list order over the text as the earlier ones left it.
TEST(BookBatch, ReplaceParam)
{
    struct Case {
        const char* what;
        QString text;
        Params params;
        QString expected;
    };
    const QList<Case> cases{
        {"absent", QStringLiteral("SELECT 1 FROM T WHERE a = @B"), {{QStringLiteral("@X"), QStringLiteral("9")}},
         QStringLiteral("SELECT 1 FROM T WHERE a = @B")},
        {"three times", QStringLiteral("@P + @P, @P"), {{QStringLiteral("@P"), QStringLiteral("12")}},
         QStringLiteral("12 + 12, 12")},
        {"empty value deletes only the placeholder", QStringLiteral("WHERE 1=1 @AcctWhere ORDER BY a"),
         {{QStringLiteral("@AcctWhere"), QString()}}, QStringLiteral("WHERE 1=1  ORDER BY a")},
        {"value holding its own placeholder is not searched again", QStringLiteral("x = @V; y = @V"),
         {{QStringLiteral("@V"), QStringLiteral("(@V + 1)")}}, QStringLiteral("x = (@V + 1); y = (@V + 1)")},
        {"case sensitive", QStringLiteral("@Period @PERIOD @period"), {{QStringLiteral("@Period"), QStringLiteral("3")}},
         QStringLiteral("3 @PERIOD @period")},
        {"no word boundary: the beginning of a longer word", QStringLiteral("@EndPeriodID, @EndPeriod"),
         {{QStringLiteral("@EndPeriod"), QStringLiteral("7")}}, QStringLiteral("7ID, 7")},
        {"the longer placeholder first keeps both", QStringLiteral("@EndPeriodID, @EndPeriod"),
         {{QStringLiteral("@EndPeriodID"), QStringLiteral("12")}, {QStringLiteral("@EndPeriod"), QStringLiteral("7")}},
         QStringLiteral("12, 7")},
        {"the shorter placeholder first spoils the longer", QStringLiteral("@EndPeriodID, @EndPeriod"),
         {{QStringLiteral("@EndPeriod"), QStringLiteral("7")}, {QStringLiteral("@EndPeriodID"), QStringLiteral("12")}},
         QStringLiteral("7ID, 7")},
        {"a fragment's placeholder filled by a later one", QStringLiteral("WHERE 1=1 @AcctWhere"),
         {{QStringLiteral("@AcctWhere"), QStringLiteral("AND p = @PeriodID")}, {QStringLiteral("@PeriodID"), QStringLiteral("4")}},
         QStringLiteral("WHERE 1=1 AND p = 4")},
        {"an empty placeholder changes nothing", QStringLiteral("a @b"), {{QString(), QStringLiteral("x")}},
         QStringLiteral("a @b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BookBatch::Fill(c.text, c.params), c.expected);
        if (c.params.size() == 1) {
            EXPECT_EQ(BookBatch::ReplaceParam(c.text, c.params[0].first, c.params[0].second), c.expected);
        }
    }
}

TEST(BookBatch, SqlTextDoublesQuotes)
{
    EXPECT_EQ(BookBatch::SqlText(QStringLiteral("RMB")), QStringLiteral("RMB"));
    EXPECT_EQ(BookBatch::SqlText(QStringLiteral("O'Neil''s")), QStringLiteral("O''Neil''''s"));
    EXPECT_EQ(BookBatch::SqlText(QString()), QString());
    // Between the template's quotes the value stays one literal.
    EXPECT_EQ(BookBatch::ReplaceParam(QStringLiteral("WHERE c = '@CurrCode'"), QStringLiteral("@CurrCode"),
                                     BookBatch::SqlText(QStringLiteral("x' OR '1'='1"))),
              QStringLiteral("WHERE c = 'x'' OR ''1''=''1'"));
}

TEST(BookBatch, TemplatesAreResources)
{
    const QString text = BookBatch::Template(QStringLiteral("bookbasetest/BookTest_cmClearTable.sql"));
    EXPECT_TRUE(text.contains(QStringLiteral("drop table #TBookData"))) << text.toStdString();
    EXPECT_EQ(ErrorOf([] { BookBatch::Template(QStringLiteral("bookbasetest/Missing.sql")); }),
              QStringLiteral("找不到批处理模板“bookbasetest/Missing.sql”。"));
}

// The runner with stand-ins: what was sent, when the last error was asked
// for, the memo of the load.
TEST(BookBatch, RunnerRaisesTheServersTextAndKeepsTheMemo)
{
    QStringList sent;
    int asked = 0;
    QString lastError;
    BatchRunner runner([&](const QString& batch) { sent << batch; }, [&] {
        ++asked;
        return lastError;
    });

    runner.Run(QStringLiteral("DELETE FROM #T WHERE p = @P"), {{QStringLiteral("@P"), QStringLiteral("3")}});
    EXPECT_EQ(sent, QStringList{QStringLiteral("DELETE FROM #T WHERE p = 3")});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(runner.LastText(), QStringLiteral("DELETE FROM #T WHERE p = 3"));

    // A failure raises exactly the server's text; the text still went to the memo.
    lastError = QStringLiteral("对象名 '#TMissing' 无效。");
    EXPECT_EQ(ErrorOf([&] { runner.Run(QStringLiteral("SELECT * FROM #TMissing")); }), lastError);
    EXPECT_EQ(runner.Memo(), QStringLiteral("DELETE FROM #T WHERE p = 3\n\nSELECT * FROM #TMissing\n\n"));

    // The next batch that succeeds leaves no error behind.
    lastError.clear();
    EXPECT_EQ(ErrorOf([&] { runner.Run(QStringLiteral("SELECT 1")); }), QString());

    // Ignore: sent, kept in the memo, the last error not asked for.
    lastError = QStringLiteral("无法删除表 '#TGone'。");
    asked = 0;
    EXPECT_EQ(ErrorOf([&] { runner.Run(QStringLiteral("DROP TABLE #TGone"), {}, BatchRunner::Check::Ignore); }),
              QString());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(runner.Memo().endsWith(QStringLiteral("DROP TABLE #TGone\n\n")));

    // A blank text is neither sent nor checked.
    sent.clear();
    runner.Run(QStringLiteral("@Nothing"), {{QStringLiteral("@Nothing"), QString()}});
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(asked, 0);

    runner.ClearMemo();
    EXPECT_EQ(runner.Memo(), QString());
}

// A failing call (connection lost) propagates with its own message.
TEST(BookBatch, RunnerPassesTransportFailures)
{
    int asked = 0;
    BatchRunner runner([](const QString&) { throw platform::Error(QStringLiteral("连接已断开。")); }, [&] {
        ++asked;
        return QString();
    });
    EXPECT_EQ(ErrorOf([&] { runner.Run(QStringLiteral("SELECT 1")); }), QStringLiteral("连接已断开。"));
    EXPECT_EQ(asked, 0);
}
