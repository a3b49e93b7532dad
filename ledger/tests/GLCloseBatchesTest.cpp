// The close's period reset and carry on SQLite and PostgreSQL, each batch
// sent alone on a seeded ledger: periods 1 to 12 of 2026 and 13 of 2027,
// GL start period 1, rows of both balance tables in periods 2 to 4, posted
// vouchers in several periods and states, and check-item openings.

#include "ledger/GLCloseBatches.h"
#include "ledger/GLBatchText.h"
#include "platform/core/Decimal.h"
#include "testing/AdminSetTest.h"
#include "testing/ProviderReads.h"
#include "testing/TestServer.h"

#include <gtest/gtest.h>

using namespace tallytest;

namespace {

// The eighteen amount columns in table order.
#define AMOUNTS                                                                                                        \
    "InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, "             \
    "YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC"
// The macro is pasted into the seed INSERTs, while this constant is split at run time by Amounts.
// The separator must therefore stay a comma and one blank, also where the two string pieces meet,
// and the order must stay in threes of quantity, amount and foreign amount.
const char* const kColumns = AMOUNTS;

// SetUp seeds the ledger, Send runs one batch against it, and Amounts and Voucher turn the outcome
// into short texts, so that a test compares a whole row in one string.
class GLCloseBatchesTest : public AdminSetTest {
protected:
    void SetUp() override
    {
        AdminSetTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the seeding starts.
        if (IsSkipped())
            return;
        // The rows of 501 in periods 2 and 3 are consistent: 50 + 70 - 20 = 100 is the opening of
        // period 3, and 100 + 30 - 5 = 125 its closing. The 999 in period 4 does not follow from
        // that 125, so a carry that overwrote the row would show. Voucher 206 is cancelled but has
        // ApproveTag 1, so it would turn into AC if a reset took it along.
        const char* statements[] = {
            "INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
            "VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N')",
            "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 3 WHERE DefID = 1",
            // 501: a balance and movement; 503: movement only; 504: a year sum only
            "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, " AMOUNTS ") VALUES "
            "(2, 501, 0, 'RMB', 1, 50, 50, 2, 70, 70, 1, 20, 20, 4, 170, 170, 2, 40, 40, 2, 100, 100), "
            "(3, 501, 0, 'RMB', 2, 100, 100, 2, 30, 30, 1, 5, 5, 6, 200, 200, 3, 45, 45, 3, 125, 125), "
            "(3, 503, 0, 'RMB', NULL, NULL, NULL, NULL, 10, 10, NULL, NULL, NULL, NULL, 10, 10, NULL, NULL, NULL, NULL, 10, 10), "
            "(3, 504, 0, 'RMB', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 8, 8, NULL, 8, 8, NULL, NULL, NULL), "
            "(4, 501, 0, 'RMB', 9, 999, 999, NULL, NULL, NULL, NULL, NULL, NULL, 9, 999, 999, 9, 999, 999, 9, 999, 999), "
            "(12, 501, 0, 'RMB', NULL, 5, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 60, 60, NULL, 60, 60, NULL, 5, 5), "
            "(12, 504, 0, 'RMB', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 8, 8, NULL, 8, 8, NULL, NULL, NULL), "
            "(12, 505, 0, 'USD', NULL, -7, -1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 7, 1, NULL, -7, -1)",
            // supplier 7 with a balance, supplier 8 movement only, supplier 7 with a project
            "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, Project, " AMOUNTS ") VALUES "
            "(1, 501, 0, 'RMB', 9, NULL, NULL, 1, 1, NULL, 2, 2, NULL, NULL, NULL, NULL, 2, 2, NULL, NULL, NULL, NULL, 3, 3), "
            "(3, 501, 0, 'RMB', 7, NULL, 3, 90, 90, 2, 30, 30, NULL, NULL, NULL, 5, 120, 120, NULL, 10, 10, 5, 120, 120), "
            "(3, 501, 0, 'RMB', 8, NULL, NULL, NULL, NULL, NULL, 4, 4, NULL, NULL, NULL, NULL, 4, 4, NULL, NULL, NULL, NULL, 4, 4), "
            "(3, 501, 0, 'RMB', 7, 'P''1', NULL, 5, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 5, 5, NULL, NULL, NULL, NULL, 5, 5), "
            "(4, 501, 0, 'RMB', 7, NULL, 3, 120, 120, NULL, NULL, NULL, NULL, NULL, NULL, 5, 120, 120, NULL, 10, 10, 5, 120, 120)",
            // openings of the start period: supplier 7 twice (debit), customer 9 (credit), an all-zero one
            "INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, SupplierID, CustomerID, InitDC, InitBalanceQty, "
            "InitBalance, InitBalanceFC, YearDebit, YearDebitFC, YearCredit, YearCreditFC) VALUES "
            "(1, 501, 0, 'RMB', 7, NULL, 'D', 1, 20, 20, 5, 5, NULL, NULL), "
            "(1, 501, 0, 'RMB', 7, 0, 'D', NULL, 3, 3, NULL, NULL, NULL, NULL), "
            "(1, 502, 0, 'RMB', NULL, 9, 'C', NULL, 40, 40, NULL, NULL, 40, 40), "
            "(1, 503, 0, 'RMB', NULL, 9, 'D', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(2, 503, 0, 'RMB', NULL, 9, 'D', NULL, 70, 70, NULL, NULL, NULL, NULL)",
            "INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocStatus, StatusDesc, DueTag, ApproveTag, AutoTag, "
            "PurseBearer) VALUES "
            "(201, 1, '1', 3, 'CL', '已登帐', 1, 1, 'N', 'O''Neil'), (202, 1, '2', 3, 'CL', '已登帐', 1, 0, 'Y', 'O''Neil'), "
            "(203, 1, '3', 3, 'CL', '已登帐', 1, 0, NULL, 'O''Neil'), (204, 1, '1', 2, 'CL', '已登帐', 1, 1, 'N', 'O''Neil'), "
            "(205, 1, '1', 4, 'CL', '已登帐', 1, 1, 'Y', 'O''Neil'), (206, 1, '4', 3, 'CA', '作废', 0, 1, 'N', NULL)",
            "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, CarryForward, CarryForwardPeriod) VALUES "
            "(201, 1, 501, 'RMB', 1, 1, 3), (204, 1, 501, 'RMB', 1, 1, 2), (205, 1, 501, 'RMB', 1, 1, 4)",
        };
        // The statements hold Chinese texts in UTF-8, which a Latin-1 conversion would garble.
        for (const char* sql : statements)
            Set().Execute(QString::fromUtf8(sql));
    }


    // The batch with @PeriodID filled, sent in a transaction; its error text.
    QString Send(const QString& text, int period)
    {
        Result(*session, QStringLiteral("BeginTrans"));
        Result(*session, QStringLiteral("ExecuteBatch"),
               {Variant(GLBatchText::ReplaceParam(text, {{QStringLiteral("@PeriodID"), QString::number(period)}}))});
        // The error text is read before the transaction ends because it decides between commit and
        // rollback. An empty text means success, which is what the tests assert before they look
        // at any row.
        const QString error = Result(*session, QStringLiteral("GetLastErrorInfo")).ToString();
        Result(*session, error.isEmpty() ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return error;
    }

    // The amounts of the one row of table where: "1 50 50 | …", the six
    // groups of three, NULL as "-"; "none" without a row.
    std::string Amounts(const char* table, const QString& where)
    {
        // Column names come from the same list that the seed uses, so position i here is the i-th
        // amount of the expected text.
        const QStringList columns = QString::fromLatin1(kColumns).split(QStringLiteral(", "));
        // The count tells a missing row from a row whose amounts are all NULL; the latter would
        // give eighteen dashes. The condition is appended after AND without brackets, so one with
        // OR would need its own.
        if (Set().Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DataType = 0 AND %2").arg(QLatin1String(table), where))
                .ToInt() == 0)
            return "none";
        QStringList out;
        for (int i = 0; i < columns.size(); ++i) {
            // Each column is read by its own query without an ORDER BY, so the condition must
            // match a single row; with several, the text could mix their values.
            const Variant v =
                Set().Value(QStringLiteral("SELECT %1 FROM %2 WHERE DataType = 0 AND %3").arg(columns[i], QLatin1String(table), where));
            // A stored 0 is printed as a number and not as "-", so the expected texts also check
            // that empty amounts are NULL.
            out << (v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).Round(6).ToString());
            // Bars follow the 3rd, 6th, 9th, 12th and 15th amount; i < 17 keeps one from trailing
            // after the last group.
            if (i % 3 == 2 && i < 17)
                out << QStringLiteral("|");
        }
        return out.join(u' ').toStdString();
    }

    // The state of a voucher as "DueTag/DocStatus/StatusDesc/PurseBearer"; voucher 201 reads
    // "1/CL/已登帐/O'Neil" as seeded. NULL and an empty text look alike in the last two parts, so a
    // cleared PurseBearer shows as a closing slash.
    std::string Voucher(int doc)
    {
        // Concatenating NULL with + makes the whole text NULL, hence the ISNULL around the two
        // columns that may be empty.
        return Set().Value(QStringLiteral("SELECT CAST(DueTag AS nvarchar(2)) + '/' + DocStatus + '/' + ISNULL(StatusDesc, '') + '/' + "
                                          "ISNULL(PurseBearer, '') FROM T0210100 WHERE DocEntry = %1").arg(doc))
            .ToString().toStdString();
    }
};

TEST_P(GLCloseBatchesTest, ResetTakesThePeriodsMovementOutAndUnpostsFromThePeriodOn)
{
    // For 501 the year debit goes from 200 to 170 (less 30), the year credit from 45 to 40 (less
    // 5), and the closing from 125 back to the opening 100.
    ASSERT_EQ(Send(GLCloseBatches::PeriodReset(), 3).toStdString(), "");
    // movement out of the year sums, closing := opening; rows left all zero go
    EXPECT_EQ(Amounts("T0211007", QStringLiteral("PeriodID = 3 AND AcctID = 501")),
              "2 100 100 | - - - | - - - | 4 170 170 | 2 40 40 | 2 100 100");
    // The year debit 10 less the movement 10 is 0 and the closing falls back to an empty opening,
    // so nothing is left to keep. Account 504 has no movement, and its year sums of 8 keep its row
    // alive.
    EXPECT_EQ(Amounts("T0211007", QStringLiteral("PeriodID = 3 AND AcctID = 503")), "none");
    EXPECT_EQ(Amounts("T0211007", QStringLiteral("PeriodID = 3 AND AcctID = 504")),
              "- - - | - - - | - - - | - 8 8 | - 8 8 | - - -");
    // This row has no credit movement, yet its year credit must stay 10: the NULL has to count as
    // 0, because 10 minus NULL would be NULL.
    EXPECT_EQ(Amounts("T0211008", QStringLiteral("PeriodID = 3 AND SupplierID = 7 AND Project IS NULL")),
              "3 90 90 | - - - | - - - | 3 90 90 | - 10 10 | 3 90 90");
    EXPECT_EQ(Amounts("T0211008", QStringLiteral("PeriodID = 3 AND SupplierID = 8")), "none");
    EXPECT_EQ(Amounts("T0211008", QStringLiteral("PeriodID = 3 AND Project = 'P''1'")),
              "- 5 5 | - - - | - - - | - 5 5 | - - - | - 5 5");
    // the earlier periods stay, every later row goes
    EXPECT_EQ(Amounts("T0211007", QStringLiteral("PeriodID = 2")), "1 50 50 | 2 70 70 | 1 20 20 | 4 170 170 | 2 40 40 | 2 100 100");
    // Counts cannot be negative, so a sum of 0 proves both tables empty after period 3, including
    // the rows of period 12.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE PeriodID > 3")).ToInt() +
                  Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211008 WHERE PeriodID > 3")).ToInt(),
              0);
    // vouchers of 3 and later unposted by their approval; period 2 and the cancelled one stay
    EXPECT_EQ(Voucher(201), "0/AC/正文/");
    EXPECT_EQ(Voucher(202), "0/CG/系统产生/");
    // A NULL AutoTag counts as not automatic, so this voucher becomes a draft like one with 'N'
    // would, unlike 202 with 'Y'.
    EXPECT_EQ(Voucher(203), "0/CG/草稿/");
    EXPECT_EQ(Voucher(204), "1/CL/已登帐/O'Neil");
    // Voucher 205 has both ApproveTag 1 and AutoTag 'Y'; the approval takes precedence over the
    // automatic origin.
    EXPECT_EQ(Voucher(205), "0/AC/正文/");
    EXPECT_EQ(Voucher(206), "0/CA/作废/");
    // The OR also catches a line on which only one of the two columns was cleared. Of the three
    // marked lines, those of 201 and 205 lose their mark.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE CarryForward = 1 OR CarryForwardPeriod IS NOT NULL"))
                  .ToInt(),
              1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DocEntry FROM T0210120 WHERE CarryForward = 1")).ToInt(), 204);
}

TEST_P(GLCloseBatchesTest, ResetOfTheStartPeriodRebuildsItsCheckItemRowsFromTheOpenings)
{
    // The quantity comes from the first opening alone, as the second has none, and the amounts add
    // up to 20 + 3 = 23. With no movement the closing equals the opening.
    ASSERT_EQ(Send(GLCloseBatches::PeriodReset(), 1).toStdString(), "");
    // supplier 7's two openings are one key (NULL and 0 customer); customer 9's is a credit
    EXPECT_EQ(Amounts("T0211008", QStringLiteral("PeriodID = 1 AND SupplierID = 7 AND CustomerID IS NULL")),
              "1 23 23 | - - - | - - - | - 5 5 | - - - | 1 23 23");
    // InitDC 'C' turns the opening of 40 into a negative balance, while the year credit keeps its
    // positive 40.
    EXPECT_EQ(Amounts("T0211008", QStringLiteral("PeriodID = 1 AND AcctID = 502 AND CustomerID = 9")),
              "- -40 -40 | - - - | - - - | - - - | - 40 40 | - -40 -40");
    // the row without an opening and the all-zero opening give no row
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211008")).ToInt(), 2);
    // The seed has no T0211007 row in period 1, and the later ones go; unlike the check items,
    // this table is not refilled from the openings.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007")).ToInt(), 0);
    // Period 2 now lies after the reset period, so the voucher that the reset of period 3 left
    // posted is unposted here.
    EXPECT_EQ(Voucher(204), "0/AC/正文/");
}

TEST_P(GLCloseBatchesTest, CarryOpensTheNextPeriodWithTheClosingAndKeepsItsOwnRows)
{
    // The cases run in order on one ledger that is not seeded again in between. The carry of
    // period 3 is thus sent six times, and each later case also relies on the repeats changing
    // nothing.
    struct Case {
        const char* name;
        int period;
        const char* table;
        QString where;
        const char* expected;
    };
    // 3 → 4 within 2026: 4 keeps its own row of 501; 504 has year sums only
    // 12 → 13 into 2027: only non-zero closings, without year sums
    const Case cases[] = {
        {"own row kept", 3, "T0211007", QStringLiteral("PeriodID = 4 AND AcctID = 501"),
         "9 999 999 | - - - | - - - | 9 999 999 | 9 999 999 | 9 999 999"},
        {"year sums carried", 3, "T0211007", QStringLiteral("PeriodID = 4 AND AcctID = 504"),
         "- - - | - - - | - - - | - 8 8 | - 8 8 | - - -"},
        {"closing carried", 3, "T0211007", QStringLiteral("PeriodID = 4 AND AcctID = 503"),
         "- 10 10 | - - - | - - - | - 10 10 | - - - | - 10 10"},
        {"check items", 3, "T0211008", QStringLiteral("PeriodID = 4 AND SupplierID = 8"),
         "- 4 4 | - - - | - - - | - 4 4 | - - - | - 4 4"},
        {"check item key with a project", 3, "T0211008", QStringLiteral("PeriodID = 4 AND Project = 'P''1'"),
         "- 5 5 | - - - | - - - | - 5 5 | - - - | - 5 5"},
        {"supplier 7 kept", 3, "T0211008", QStringLiteral("PeriodID = 4 AND SupplierID = 7 AND Project IS NULL"),
         "3 120 120 | - - - | - - - | 5 120 120 | - 10 10 | 5 120 120"},
        {"new year: closing without year sums", 12, "T0211007", QStringLiteral("PeriodID = 13 AND AcctID = 501"),
         "- 5 5 | - - - | - - - | - - - | - - - | - 5 5"},
        {"new year: year sums only are not carried", 12, "T0211007", QStringLiteral("PeriodID = 13 AND AcctID = 504"), "none"},
        {"new year: a credit balance in a currency", 12, "T0211007", QStringLiteral("PeriodID = 13 AND AcctID = 505"),
         "- -7 -1 | - - - | - - - | - - - | - - - | - -7 -1"},
        {"no following period", 13, "T0211007", QStringLiteral("PeriodID = 14"), "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed batch ends the whole test, since the cases after it would read a ledger without
        // that carry.
        ASSERT_EQ(Send(GLCloseBatches::Carry(), c.period).toStdString(), "");
        EXPECT_EQ(Amounts(c.table, c.where), c.expected);
    }
    // a second carry adds nothing
    const int rows = Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007")).ToInt();
    ASSERT_EQ(Send(GLCloseBatches::Carry(), 3).toStdString(), "");
    // Only the row count of T0211007 is compared. By the cases above, its 8 seeded rows have
    // gained 503 and 504 in period 4, and 501 and 505 in period 13.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007")).ToInt(), rows);
}

// No batch is sent here: the providers read the seeded rows, and only the account and one supplier
// are added to give them names.
TEST_P(GLCloseBatchesTest, BalanceProvidersNameTheAccountAndTheCheckItems)
{
    Set().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, AcctType, AdjustRate, "
                                 "ACItemFormat) VALUES (501, '2202', '应付账款', '应付账款', 'C', 2, 1, 'S:Y;')"));
    // Supplier 8 gets no master row, so its balance row must still be returned, with an empty
    // name.
    Set().Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (7, 'S07', 'O''Brien 商行')"));
    const auto items = Records(*session, QStringLiteral("QX_PeriodCloseItemBalanceALL"),
                               QStringLiteral("WHERE PeriodID = 3 AND AdjustRate = 1 ORDER BY SupplierID, Project"));
    // SQLite and PostgreSQL sort NULL differently by default, but the two rows that could swap by
    // Project both belong to supplier 7, so the expected names hold in either order.
    EXPECT_EQ(Column(items, QStringLiteral("SuppName")), QStringList({QStringLiteral("O'Brien 商行"), QStringLiteral("O'Brien 商行"),
                                                                      QString()}));
    EXPECT_EQ(Column(items, QStringLiteral("AcctDC")), QStringList({QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("C")}));
    // The first ten characters are the date; whatever time part a backend adds is cut off.
    EXPECT_EQ(Column(items, QStringLiteral("PostingTo")).value(0).left(10), QStringLiteral("2026-03-31"));
    // The code 2202 belongs to account 501 only, whose closings in periods 2, 3, 4 and 12 are all
    // non-zero.
    const auto accounts = Records(*session, QStringLiteral("QX_PeriodCloseBalance"),
                                  QStringLiteral("WHERE ISNULL(Balance,0) <> 0 AND AcctCode = '2202' ORDER BY PeriodID"));
    EXPECT_EQ(Column(accounts, QStringLiteral("PeriodID")),
              QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("12")}));
    EXPECT_EQ(Column(accounts, QStringLiteral("ACItemFormat")).value(0), QStringLiteral("S:Y;"));
}

// Each test runs once per backend. The lambda supplies the name suffix, which GoogleTest requires
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, GLCloseBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return BackendText(p.param); });

} // namespace
