// The book tests' ledger: what the posting and close runs write equals the
// fixture's reference, so the books can be compared with the reference.

#include "ledger/tests/LedgerBookFixture.h"

using namespace ledgertest;

namespace {

class LedgerBookFixture : public LedgerVouchersTest {
protected:
    // The leaf rows of the reference (what T0211007 holds).
    Table Leaves(int to, bool unposted)
    {
        Table out;
        const Table all = book->Reference(to, unposted);
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            const Account* a = LedgerBook::Find(it.key().section(u'|', 1, 1).toInt());
            if (a && a->leaf)
                out.insert(it.key(), it.value());
        }
        return out;
    }
};

TEST_P(LedgerBookFixture, PostingAndClosingWriteWhatTheReferenceComputes)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102000 WHERE GLPost = 1")).ToInt(), 11);
    EXPECT_EQ(LedgerBook::Post(*session, 13, QDate(2027, 1, 10)), 11);   // 记1~10 and 收3
    EXPECT_EQ(glref::Diff(Leaves(13, false), glref::Stored(Db(), false, kStart, 13)).toStdString(), "");

    // Posting and closing the open vouchers afterwards gives the rows the
    // reference computed with the unposted lines.
    const Table withUnposted = Leaves(15, true);
    ASSERT_EQ(book->PostAndClose(*session, 15), 16);
    EXPECT_EQ(glref::Diff(withUnposted, glref::Stored(Db(), false, kStart, 15)).toStdString(), "");
}

TEST_P(LedgerBookFixture, TheReferenceRollsUpAndLeavesCancelledVouchersOut)
{
    const Table r = book->Reference(15, true);
    const auto at = [&](int period, int acct, const char* cur) {
        return r.value(QStringLiteral("%1|%2|%3").arg(period).arg(acct).arg(QLatin1String(cur)));
    };
    // 1001: opening 1 000 with the year sums before the start; the
    // cancelled 9 999 of period 2 is not counted.
    EXPECT_EQ(at(2, 1001, "RMB")[1], D("1000"));
    EXPECT_EQ(at(2, 1001, "RMB")[4], D("200"));
    EXPECT_EQ(at(2, 1001, "RMB")[10], D("1000"));
    EXPECT_EQ(at(2, 1001, "RMB")[13], D("300"));
    EXPECT_EQ(at(2, 1001, "RMB")[16], D("1200"));
    // The parent of two currencies has one row per currency.
    EXPECT_EQ(at(3, 1002, "RMB")[16], D("4800"));
    EXPECT_EQ(at(3, 1002, "USD")[16], D("910"));
    EXPECT_EQ(at(3, 1002, "USD")[17], D("130"));
    // Three levels: 1122 holds 11220101, 11220102 and 112202.
    EXPECT_EQ(at(5, 1122, "RMB")[16], D("920"));
    EXPECT_EQ(at(14, 112201, "RMB")[16], D("743"));
    EXPECT_EQ(at(14, 11220102, "RMB")[16], D("-50"));
    // A new fiscal year restarts the year sums: 13 holds only its own.
    EXPECT_EQ(at(13, 1001, "RMB")[10], D("257"));
    EXPECT_EQ(at(13, 1001, "RMB")[1], D("2200"));
    // Quantities of the foreign-currency account.
    EXPECT_EQ(at(3, 1403, "USD")[15], D("11"));
    // All currencies: local amounts summed, foreign ones left out.
    const Table all = LedgerBook::AllCurrencies(r);
    EXPECT_EQ(all.value(QStringLiteral("3|1002|"))[16], D("5710"));
    EXPECT_TRUE(all.value(QStringLiteral("3|1002|"))[17].IsZero());
    // 2202 ends period 15 where it began it.
    EXPECT_EQ(at(15, 2202, "RMB")[1], at(15, 2202, "RMB")[16]);
    EXPECT_EQ(at(15, 2202, "RMB")[4], D("1000"));
}

INSTANTIATE_TEST_SUITE_P(Backends, LedgerBookFixture, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
