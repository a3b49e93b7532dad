// Postings of two sessions at once, and the shell's ownership of the engine.

#include "client/docvouchers/tests/PostingFixture.h"
#include "testing/VoucherNumberCheck.h"

#include <atomic>
#include <thread>

namespace postingtest {
namespace {

using platform::sql::Backend;

// A shell whose wait state only counts: the cursor belongs to the
// user-interface thread, and these shells post from threads of their own.
class ThreadShell : public TChildShell {
public:
    void BeginWait() override { ++waits; }
    void EndWait(bool) override { --waits; }
    std::atomic<int> waits{0};
};

class Sessions : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        p = std::make_unique<PostingEnv>(GetParam(), tallytest::ConnectionKind::Socket);
    }
    std::unique_ptr<PostingEnv> p;
};

TEST_P(Sessions, TwoSessionsPostingAtOnceTakeDistinctIdsNumbersAndIndexes)
{
    constexpr int PerSession = 100;
    for (int n = 0; n < 2 * PerSession; ++n) {
        const int entry = 1000 + n;
        p->Set().Execute(QStringLiteral("INSERT INTO TPostDoc (DocEntry, ObjType, DocNum, DocDate, JrnlMemo, DocCur, DocRate, "
                                        "DeciDigit, DocStatus) VALUES (?, 8103, ?, ?, '并发', 'RMB', 1, 2, 'AC')"),
                         {Variant(entry), Variant(QStringLiteral("C%1").arg(entry)), Day(3, 1 + n % 28)});
        p->Set().Execute(QStringLiteral("INSERT INTO TPostDocIt (DocEntry, DocIt, ItCur, DeciDigit) VALUES (?, 1, 'RMB', 2)"),
                         {Variant(entry)});
    }
    const std::vector<LineSpec> lines{{1122, "113", ""}, {6001, "", "100"}, {2221, "", "13"}};
    std::function<void()> nothing;
    struct Session {
        std::unique_ptr<ThreadShell> shell;
        std::unique_ptr<TDocPosting> engine;
        QString failure;
    };
    std::vector<Session> sessions(2);
    for (Session& s : sessions) {
        s.shell = std::make_unique<ThreadShell>();
        ASSERT_EQ(s.shell->Login(User, Password, TChildShell::ProductTag, p->env.server.DBName(QStringLiteral("demo"))), 0);
        s.engine = std::make_unique<TDocPosting>(*s.shell, s.shell->GetListData());
        s.engine->SetRulesFactory(PostingRules::Kind::Sales, [&](TDocPosting& e) {
            return std::make_unique<ListedRules>(e, lines, nothing, nothing);
        });
    }
    std::vector<std::thread> threads;
    for (int k = 0; k < 2; ++k) {
        threads.emplace_back([&, k] {
            Session& s = sessions[std::size_t(k)];
            try {
                ClientDataSet doc, docLines;
                for (ClientDataSet* d : {&doc, &docLines})
                    d->SetRemoteServer(&s.shell->GetConnection());
                doc.SetProviderName(QStringLiteral("QX_TestPostDoc"));
                docLines.SetProviderName(QStringLiteral("QX_TestPostDocIt"));
                for (int n = k; n < 2 * PerSession; n += 2) {
                    for (ClientDataSet* d : {&doc, &docLines}) {
                        d->Close();
                        d->SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(1000 + n));
                        d->Open();
                    }
                    s.engine->PostDocument(doc, &docLines, nullptr);
                }
            } catch (const std::exception& e) {
                s.failure = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (const Session& s : sessions) {
        EXPECT_EQ(s.failure, QString());
        EXPECT_EQ(s.shell->waits.load(), 0);
    }
    const qint64 total = 2 * PerSession;
    EXPECT_EQ(p->Count(QStringLiteral("T0210100")), total);
    for (const char* column : {"DocEntry", "DocNum", "DocIndex"})
        EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM T0210100").arg(QLatin1String(column))).ToInt64(), total)
            << column;
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT COUNT(DISTINCT JrnlID) FROM TPostDoc WHERE DocEntry >= 1000")).ToInt64(), total);
    EXPECT_EQ(p->Stored(QStringLiteral("SELECT MAX(DocIndex) FROM T0210100")).ToInt64(), total);
    EXPECT_EQ(p->Count(QStringLiteral("T0210100 WHERE DocDebit <> DocCredit OR DocDebit <> 113")), 0);
    EXPECT_EQ(tallytest::VoucherNumberFaults(p->Set()), QStringList());
    for (Session& s : sessions) {
        s.engine.reset();
        s.shell->Logout();
    }
}

TEST_P(Sessions, TheShellMakesTheEngineOnFirstUseAndFreesItAtReLogin)
{
    TDocPosting::Install();
    int made = 0;
    const std::vector<LineSpec> lines{{1122, "8", ""}, {6001, "", "8"}};
    std::function<void()> nothing;
    const PostingRules::Factory installed = PostingRules::Registered(PostingRules::Kind::Sales);
    PostingRules::Register(PostingRules::Kind::Sales, [&](TDocPosting& e) {
        ++made;
        return std::make_unique<ListedRules>(e, lines, nothing, nothing);
    });
    const auto post = [this] {
        ClientDataSet& doc = p->NewDoc(8103);
        p->env.shell->PostDocument(doc, &p->docLines, nullptr);
        return doc.FieldByName(QStringLiteral("JrnlID")).AsInteger();
    };
    EXPECT_GT(post(), 0);
    EXPECT_GT(post(), 0);
    EXPECT_EQ(made, 1);   // one engine, one rule object
    p->env.shell->Logout();
    ASSERT_EQ(p->env.Login(User, Password), 0);
    EXPECT_GT(post(), 0);
    EXPECT_EQ(made, 2);   // a new engine after the new log-in
    PostingRules::Register(PostingRules::Kind::Sales, installed);
    DocPosting::RegisterFactory({});
}

INSTANTIATE_TEST_SUITE_P(Backends, Sessions, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });

} // namespace
} // namespace postingtest
