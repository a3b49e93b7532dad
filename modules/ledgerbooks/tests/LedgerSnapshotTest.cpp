// The general ledger's load in one read snapshot: another session posting
// while the batches run changes nothing the load shows. With unposted
// vouchers included, posting them changes no row of the ledger, so the
// load with another session's posting in the middle must equal the load
// before it; without the snapshot a voucher summed as unposted by the first
// statement of the simulated posting and then read as posted by its roll
// counts twice.

#include "ledger/BookBatch.h"
#include "framework/BookSnapshot.h"
#include "ledger/GLLedgerBatches.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "testing/ProviderReads.h"

#include <functional>
#include <optional>

using namespace ledgertest;

namespace {

// Where the other session posts: before batch `batch` (1 the simulated
// posting, 2 the ledger, 3 the voucher numbers, 4 the read of the result),
// or, with `inBatch`, inside batch 1 between its movement of the unposted
// vouchers and its roll of the balances.
struct Point {
    const char* name;
    int batch;
    bool inBatch = false;
};

class LedgerSnapshot : public LedgerVouchersTest {
protected:
    void SetUp() override
    {
        LedgerVouchersTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(book->PostAndClose(*session, 12), 13);
        ASSERT_EQ(LedgerBook::Post(*session, 13), 26);   // the unposted ones are those of 14 and 15
        writer = Session();
    }

    static GLLedgerBatches::Conditions Conditions()
    {
        GLLedgerBatches::Conditions c;
        c.beginPeriodID = 12;
        c.endPeriodID = 15;
        c.currCode = QStringLiteral("RMB");
        c.systemCurrency = QStringLiteral("RMB");
        c.dueTag = true;
        c.rollFrom = kStart;
        return c;
    }

    // ExecuteBatch without a raise of its own: the runner asks for the
    // session's last error where it checks.
    void Execute(const QString& text)
    {
        try {
            session->Call(QStringLiteral("ExecuteBatch"), {Variant(text)});
        } catch (const platform::Error&) {
        }
    }
    // The batch ran without an error.
    bool Runs(const QString& text)
    {
        Execute(text);
        return session->Call(QStringLiteral("GetLastErrorInfo")).ToString().isEmpty();
    }

    // The ledger's rows as texts (sorted), loaded by the batches and the
    // provider read; `disturb` runs at `point`; with `snapshot` all of it
    // inside one read snapshot.
    QStringList Load(bool snapshot, const Point& point, const std::function<void()>& disturb)
    {
        Execute(GLLedgerBatches::ClearTableText());
        int batch = 0;
        BookBatch::BatchRunner runner(
            [&](const QString& text) {
                ++batch;
                if (batch == point.batch && point.inBatch) {
                    // The roll begins with the posting's roll variables; it
                    // needs the current period the movement read.
                    const qsizetype roll = text.indexOf(QStringLiteral("DECLARE @RollPeriod int"));
                    ASSERT_GT(roll, 0);
                    Execute(text.left(roll));
                    disturb();
                    Execute(QStringLiteral("DECLARE @GLNowPeriodID int\nSELECT @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) "
                                           "FROM T0100000 WHERE DefID = 1\n") +
                            text.mid(roll));
                    return;
                }
                if (batch == point.batch)
                    disturb();
                Execute(text);
            },
            [&] { return session->Call(QStringLiteral("GetLastErrorInfo")).ToString(); });
        std::optional<bookbase::ReadSnapshot> snap;
        if (snapshot)
            snap.emplace([&] { session->Call(QStringLiteral("BeginReadTrans")); },
                         [&] { session->Call(QStringLiteral("CommitTrans")); },
                         [&] { session->Call(QStringLiteral("RollbackTrans")); });
        GLLedgerBatches::RunBatch(runner, Conditions());
        if (point.batch == 4)
            disturb();
        const platform::DataPacket packet = tallytest::Records(*session, QStringLiteral("QX_FINGLLedgerFolio"));
        if (snap)
            snap->Commit();
        QStringList rows;
        for (const auto& r : packet.rows) {
            QStringList values;
            for (const Variant& v : r.Each())
                values << (v.IsNull() || v.IsEmpty() ? QString() : v.ToString());
            rows << values.join(u'|');
        }
        rows.sort();
        return rows;
    }

    // A new unposted voucher of the current period (13), which the other
    // session's posting then posts: 1001 debit 1.23, 100201 credit.
    void AddVoucher(int doc)
    {
        book->AddVoucher({doc, 13, kWordJi, QString::number(doc), "CG",
                          {{1001, "RMB", "1.23", "", "1.23", "", ""}, {100201, "RMB", "", "1.23", "", "1.23", ""}},
                          QDate(2027, 1, 28)});
    }

    std::unique_ptr<platform::remote::ServerConnection> writer;
};

TEST_P(LedgerSnapshot, ASecondSessionPostingDuringTheLoadDoesNotDoubleCount)
{
    const Point points[] = {{"inside the simulated posting", 1, true},
                            {"between the simulated posting and the ledger", 2},
                            {"between the ledger and the voucher numbers", 3},
                            {"before the result is read", 4}};
    int doc = 13500;
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        AddVoucher(++doc);
        const QStringList before = Load(true, {"", 0}, [] {});
        ASSERT_FALSE(before.isEmpty());
        int posted = -1;
        const QStringList during = Load(true, point, [&] { posted = LedgerBook::Post(*writer, 13); });
        EXPECT_EQ(posted, 1);
        EXPECT_EQ(during.join(u'\n').toStdString(), before.join(u'\n').toStdString());
        // Posting changed no row: a load afterwards shows the same.
        EXPECT_EQ(Load(true, {"", 0}, [] {}), before);
    }

    // Without the snapshot the voucher posted inside the simulated posting
    // counts twice: the ledger differs from the state before the post.
    AddVoucher(++doc);
    const QStringList before = Load(true, {"", 0}, [] {});
    const QStringList during = Load(false, points[0], [&] { LedgerBook::Post(*writer, 13); });
    EXPECT_NE(during, before);
    EXPECT_EQ(Load(true, {"", 0}, [] {}), before);
}

TEST_P(LedgerSnapshot, AFailingLoadRollsItsSnapshotBackAndItsTablesWithIt)
{
    Execute(GLLedgerBatches::ClearTableText());
    BookBatch::BatchRunner runner([&](const QString& text) { Execute(text); },
                                 [&] { return session->Call(QStringLiteral("GetLastErrorInfo")).ToString(); });
    GLLedgerBatches::Conditions c = Conditions();
    c.acctWhere = QStringLiteral("AND TA.NoSuchColumn = 1");
    EXPECT_THROW(
        {
            bookbase::ReadSnapshot snap([&] { session->Call(QStringLiteral("BeginReadTrans")); },
                                        [&] { session->Call(QStringLiteral("CommitTrans")); },
                                        [&] { session->Call(QStringLiteral("RollbackTrans")); });
            GLLedgerBatches::RunBatch(runner, c);
            snap.Commit();
        },
        platform::Error);
    // The snapshot is gone (a write transaction may begin) and the tables the
    // first batch made in it went with its roll-back.
    EXPECT_EQ(book->PostAndClose(*writer, 13), 14);
    EXPECT_FALSE(Runs(QStringLiteral("SELECT COUNT(*) AS N INTO #TSnapCheck FROM #T_VSum")));
    EXPECT_TRUE(Runs(QStringLiteral("SELECT COUNT(*) AS N INTO #TSnapCheck FROM T0211007")));
    EXPECT_NO_THROW(session->Call(QStringLiteral("BeginTrans")));
    session->Call(QStringLiteral("RollbackTrans"));
}

INSTANTIATE_TEST_SUITE_P(Backends, LedgerSnapshot, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
