// The general ledger's batches on the test ledger, run through a
// BatchRunner on an in-process session and read back through
// QX_FINGLLedgerFolio: every row is compared with what the posting and
// close runs write (the fixture's reference), open periods included.

#include "ledger/GLLedgerBatches.h"
#include "ledger/BalanceBatches.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/Protocol.h"

#include <QSet>

using namespace ledgertest;

namespace {

// One row of the ledger as the provider gives it; amounts NULL as "".
struct LedgerRow {
    QString rowID, cur, dc, docNums;
    int acct = 0, period = 0, kind = 0;
    // DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, Balance, BalanceFC
    std::array<QString, 9> amounts;
};

const char* const kShown[9] = {"DebitQty", "Debit", "DebitFC", "CreditQty", "Credit", "CreditFC",
                               "BalanceQty", "Balance", "BalanceFC"};

QString Text(const Decimal& d) { return d.IsZero() ? QString() : d.ToString(); }

class GLLedgerBatchesTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        book->SeedVouchers();
    }

    BookBatch::BatchRunner Runner() { return SessionRunner(session.get()); }

    static GLLedgerBatches::Conditions Where(int from, int to, const char* cur = "ALLCUR", bool unposted = true)
    {
        return BatchWhere(from, to, cur, unposted, kStart);
    }

    // The batches of one load (the drop first, unchecked) and the rows.
    QList<LedgerRow> Load(const GLLedgerBatches::Conditions& c)
    {
        BookBatch::BatchRunner runner = Runner();
        runner.Run(GLLedgerBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        GLLedgerBatches::RunBatch(runner, c);
        return Read();
    }

    QList<LedgerRow> Read()
    {
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p =
            session->AS_GetRecords(QStringLiteral("QX_FINGLLedgerFolio"), -1, recsOut, platform::grMetaData,
                                   QStringLiteral("WHERE DataType > 0 ORDER BY AcctType, LevelCode, PeriodID, DataType"),
                                   params, owner);
        const auto text = [&](size_t r, const char* f) {
            const int i = p.FieldIndex(QLatin1String(f));
            EXPECT_GE(i, 0) << f;
            const Variant& v = p.rows[r].Value(size_t(i));
            return v.IsEmpty() || v.IsNull() ? QString() : v.ToString();
        };
        QList<LedgerRow> out;
        for (size_t r = 0; r < p.rows.size(); ++r) {
            LedgerRow row;
            row.rowID = text(r, "RowID");
            row.acct = text(r, "AcctID").toInt();
            row.period = text(r, "PeriodID").toInt();
            row.kind = text(r, "DataType").toInt();
            row.cur = text(r, "CurrCode");
            row.dc = text(r, "DC").trimmed();
            row.docNums = text(r, "DocNumStr");
            for (int i = 0; i < 9; ++i) {
                const QString v = text(r, kShown[i]);
                row.amounts[size_t(i)] = v.isEmpty() ? QString() : Text(*Decimal::FromString(v));
            }
            out << row;
        }
        return out;
    }

    // The rows the ledger must show for the reference row (zero when the
    // reference has none): the opening, the period or the year totals, the
    // balance as a positive amount with its direction, zero as blank.
    static LedgerRow Expected(const LedgerRow& got, const Row& r, bool foreign)
    {
        LedgerRow e = got;
        const bool credit = r[16] < Decimal();
        const auto bal = [&](int i) { return Text(credit ? -r[size_t(i)] : r[size_t(i)]); };
        const auto init = [&](int i) { return Text(r[1] < Decimal() ? -r[size_t(i)] : r[size_t(i)]); };
        if (got.kind == 1) {
            e.amounts = {QString(), QString(), QString(), QString(), QString(), QString(), init(0), init(1), init(2)};
            e.dc = r[1] < Decimal() ? QStringLiteral("C") : r[1].IsZero() ? QStringLiteral("E") : QStringLiteral("D");
        } else {
            const int base = got.kind == 3 ? 3 : 9;
            for (int i = 0; i < 6; ++i)
                e.amounts[size_t(i)] = Text(r[size_t(base + i)]);
            e.amounts[6] = bal(15);
            e.amounts[7] = bal(16);
            e.amounts[8] = bal(17);
            e.dc = credit ? QStringLiteral("C") : r[16].IsZero() ? QStringLiteral("E") : QStringLiteral("D");
        }
        if (!foreign)
            for (int i : {2, 5, 8})
                e.amounts[size_t(i)] = got.amounts[size_t(i)];
        return e;
    }

    static QString Show(const LedgerRow& r)
    {
        QStringList a;
        for (const QString& v : r.amounts)
            a << v;
        return QStringLiteral("%1 kind %2 %3 [%4]").arg(r.rowID).arg(r.kind).arg(r.dc, a.join(u'/'));
    }

    // Every row equals the reference (ref keyed "period|acct|cur", cur ""
    // for all currencies), each (account, period) of the reference in the
    // range has its period and year rows, one opening row per account at
    // its first period, RowID unique. Returns the differences.
    static QString Compare(const QList<LedgerRow>& rows, const Table& ref, const QString& cur, int from, int to)
    {
        QStringList diff;
        QSet<QString> ids, seen;
        QMap<int, int> first;
        QMap<int, int> openings;
        for (const LedgerRow& r : rows) {
            if (ids.contains(r.rowID))
                diff << QStringLiteral("RowID twice: ") + r.rowID;
            ids.insert(r.rowID);
            const QString key = QStringLiteral("%1|%2|%3").arg(r.period).arg(r.acct).arg(cur);
            const LedgerRow e = Expected(r, ref.value(key, Row{}), !cur.isEmpty());
            if (e.amounts != r.amounts || e.dc != r.dc)
                diff << QStringLiteral("got  ") + Show(r) + QStringLiteral("\nwant ") + Show(e);
            if (r.kind == 3)
                seen.insert(key);
            if (r.kind == 1)
                openings[r.acct] += 1, first[r.acct] = r.period;
        }
        for (const LedgerRow& r : rows)
            if (r.kind == 3 && first.value(r.acct, 1 << 30) > r.period)
                diff << QStringLiteral("opening not at the first period: ") + r.rowID;
        for (auto it = openings.cbegin(); it != openings.cend(); ++it)
            if (it.value() != 1)
                diff << QStringLiteral("openings of %1: %2").arg(it.key()).arg(it.value());
        for (auto it = ref.cbegin(); it != ref.cend(); ++it) {
            const int period = it.key().section(u'|', 0, 0).toInt();
            if (it.key().section(u'|', 2) == cur && period >= from && period <= to && !seen.contains(it.key()))
                diff << QStringLiteral("missing ") + it.key();
        }
        return diff.join(u'\n');
    }

    // The reference in one currency ("" for all of them).
    Table Ref(int to, bool unposted, const QString& cur)
    {
        const Table r = book->Reference(to, unposted);
        return cur.isEmpty() ? LedgerBook::AllCurrencies(r) : r;
    }

    static const LedgerRow* Find(const QList<LedgerRow>& rows, int acct, int period, int kind)
    {
        for (const LedgerRow& r : rows)
            if (r.acct == acct && r.period == period && r.kind == kind)
                return &r;
        return nullptr;
    }

    static int Count(const QList<LedgerRow>& rows, int acct)
    {
        return int(std::count_if(rows.begin(), rows.end(), [&](const LedgerRow& r) { return r.acct == acct; }));
    }
};

TEST_P(GLLedgerBatchesTest, ClosedRangeReadsThePostedBalances)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    for (const char* cur : {"ALLCUR", "RMB", "USD"}) {
        SCOPED_TRACE(cur);
        const QString c = QLatin1String(cur) == u"ALLCUR" ? QString() : QLatin1String(cur);
        const QList<LedgerRow> rows = Load(Where(kStart, 12, cur));
        EXPECT_EQ(Compare(rows, Ref(12, false, c), c, kStart, 12).toStdString(), "");
    }
}

// Open periods 11–15 with a fiscal-year change at 13: the simulated posting
// gives what posting and closing give, with and without the unposted
// vouchers, for the range from the start and for one after the current
// period; an account without movement (1601) is carried period by period.
TEST_P(GLLedgerBatchesTest, OpenPeriodsEqualWhatPostingAndClosingWrite)
{
    ASSERT_EQ(book->PostAndClose(*session, 10), 11);
    for (bool unposted : {false, true})
        for (const char* cur : {"ALLCUR", "RMB", "USD"}) {
            SCOPED_TRACE(std::string(cur) + (unposted ? " with unposted" : " posted only"));
            const QString c = QLatin1String(cur) == u"ALLCUR" ? QString() : QLatin1String(cur);
            const QList<LedgerRow> rows = Load(Where(kStart, 15, cur, unposted));
            EXPECT_EQ(Compare(rows, Ref(15, unposted, c), c, kStart, 15).toStdString(), "");
            // A range after the current period: the unposted vouchers of
            // 11 and 12 count in its openings.
            EXPECT_EQ(Compare(Load(Where(13, 15, cur, unposted)), Ref(15, unposted, c), c, 13, 15).toStdString(), "");
            if (c != u"USD") {
                const LedgerRow* carried = Find(rows, 1601, 15, 3);
                ASSERT_NE(carried, nullptr);
                EXPECT_EQ(carried->amounts[7], QStringLiteral("8000"));
            }
        }
    // The year sums restart at 13 (No 1): 1001's year debit there is its own.
    const QList<LedgerRow> rows = Load(Where(12, 13, "RMB"));
    ASSERT_NE(Find(rows, 1001, 13, 4), nullptr);
    EXPECT_EQ(Find(rows, 1001, 13, 4)->amounts[1], Find(rows, 1001, 13, 3)->amounts[1]);
    // The opening row of a range that begins in an open period.
    ASSERT_NE(Find(rows, 1001, 12, 1), nullptr);
    EXPECT_EQ(Find(rows, 1001, 13, 1), nullptr);
}

// With "包含未登帐凭证" the ledger already shows what posting and closing
// those vouchers will write: the real runs afterwards change no row.
TEST_P(GLLedgerBatchesTest, PostingAndClosingAfterwardsChangeNoRow)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    ASSERT_EQ(LedgerBook::Post(*session, 13, QDate(2027, 1, 10)), 11);
    // 2202 moves in two currencies in one open period: the simulation's
    // movement keeps them apart as the posting does.
    book->AddVoucher({14009, 14, kWordJi, QStringLiteral("9"), "CG",
                      {{2202, "USD", "70", "", "10", "", ""}, {2202, "RMB", "", "70", "", "70", ""}}});
    const GLLedgerBatches::Conditions all = Where(10, 15);
    const GLLedgerBatches::Conditions rmb = Where(10, 15, "RMB");
    const QList<LedgerRow> before = Load(all);
    const QList<LedgerRow> beforeRmb = Load(rmb);
    ASSERT_EQ(book->PostAndClose(*session, 15), 16);
    const QList<LedgerRow> after = Load(all);
    const QList<LedgerRow> afterRmb = Load(rmb);
    ASSERT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Show(before[i]).toStdString(), Show(after[i]).toStdString());
        EXPECT_EQ(before[i].docNums, after[i].docNums) << before[i].rowID.toStdString();
    }
    ASSERT_EQ(beforeRmb.size(), afterRmb.size());
    for (qsizetype i = 0; i < beforeRmb.size(); ++i)
        EXPECT_EQ(Show(beforeRmb[i]).toStdString(), Show(afterRmb[i]).toStdString());
}

// "无发生额不显示" drops the periods without movement (the opening row moves
// to the first period left, with that period's opening); "余额为零且无发生额
// 不显示" keeps a balance without movement; with neither every leaf account
// is listed in every period.
TEST_P(GLLedgerBatchesTest, HideOptions)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    GLLedgerBatches::Conditions c = Where(kStart, 6);

    const QList<LedgerRow> plain = Load(c);
    EXPECT_EQ(Count(plain, 11220102), 5 * 2 + 1);   // no figure at all, still listed
    EXPECT_EQ(Count(plain, 1601), 5 * 2 + 1);

    c.beingTag = true;
    const QList<LedgerRow> moving = Load(c);
    EXPECT_EQ(Count(moving, 1601), 0);
    EXPECT_EQ(Count(moving, 11220102), 0);
    // 100202 (USD) moves in period 3 only: its opening row is there, with
    // the opening of 3 (USD 100 = 700).
    EXPECT_EQ(Count(moving, 100202), 3);
    ASSERT_NE(Find(moving, 100202, 3, 1), nullptr);
    EXPECT_EQ(Find(moving, 100202, 3, 1)->amounts[7], QStringLiteral("700"));
    EXPECT_EQ(Find(moving, 100202, kStart, 1), nullptr);
    EXPECT_EQ(Compare(moving, Ref(6, true, QString()), QString(), kStart, 6).contains(u"got"), false);

    c.beingTag = false;
    c.beingBalanceTag = true;
    const QList<LedgerRow> balances = Load(c);
    EXPECT_EQ(Count(balances, 1601), 5 * 2 + 1);
    EXPECT_EQ(Count(balances, 11220102), 0);
}

// Direction codes and the roll-up: a credit balance is a positive amount
// with "C", a zero one "E" with blanks; a parent sums its descendants across
// currencies (ALLCUR) or in one currency.
TEST_P(GLLedgerBatchesTest, DirectionsAndRollUp)
{
    ASSERT_EQ(book->PostAndClose(*session, 15), 16);
    const QList<LedgerRow> all = Load(Where(kStart, 15));
    ASSERT_NE(Find(all, 2202, kStart, 3), nullptr);
    EXPECT_EQ(Find(all, 2202, kStart, 3)->dc, QStringLiteral("C"));
    EXPECT_FALSE(Find(all, 2202, kStart, 3)->amounts[7].startsWith(u'-'));
    EXPECT_EQ(Find(all, 11220102, 14, 3)->dc, QStringLiteral("C"));
    EXPECT_EQ(Find(all, 11220102, 14, 3)->amounts[7], QStringLiteral("50"));
    EXPECT_EQ(Find(all, 11220102, kStart, 3)->dc, QStringLiteral("E"));
    EXPECT_EQ(Find(all, 11220102, kStart, 3)->amounts[7], QString());
    EXPECT_EQ(Find(all, 1002, 3, 3)->amounts[7], QStringLiteral("5710"));
    const QList<LedgerRow> usd = Load(Where(kStart, 15, "USD"));
    EXPECT_EQ(Find(usd, 1002, 3, 3)->amounts[7], QStringLiteral("910"));
    EXPECT_EQ(Find(usd, 1002, 3, 3)->amounts[8], QStringLiteral("130"));
    EXPECT_EQ(Find(usd, 1403, 3, 3)->amounts[6], QStringLiteral("11"));
    EXPECT_EQ(Find(usd, 1001, 3, 3), nullptr);
}

// Voucher numbers: ranges per word in word order, only the vouchers the row
// counts (posted; unposted only with "包含未登帐凭证"; never cancelled), a
// parent's from its descendants, other numbers as written, cut at 256.
TEST_P(GLLedgerBatchesTest, VoucherNumbers)
{
    book->AddTransfer(14801, 14, 100201, 1001, "1", kWordJi, QStringLiteral("7b"));
    for (int i = 1; i <= 60; ++i)
        book->AddTransfer(15800 + i, 15, 112202, 2202, "1", kWordShou, QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0')));
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    ASSERT_EQ(LedgerBook::Post(*session, 13, QDate(2027, 1, 10)), 11);

    const QList<LedgerRow> all = Load(Where(13, 15));
    EXPECT_EQ(Find(all, 1001, 13, 3)->docNums, QStringLiteral("记1~25、收3"));
    EXPECT_EQ(Find(all, 1002, 13, 3)->docNums, QStringLiteral("记1~25"));
    EXPECT_EQ(Find(all, 1122, 13, 3)->docNums, QStringLiteral("收3"));
    EXPECT_EQ(Find(all, 1001, 13, 4)->docNums, QString());
    // 记3 of period 14 is cancelled.
    EXPECT_EQ(Find(all, 1001, 14, 3)->docNums, QStringLiteral("记7b"));
    EXPECT_EQ(Find(all, 100201, 14, 3)->docNums, QStringLiteral("记1、记7b"));
    QStringList many;
    for (int i = 1; i <= 60; ++i)
        many << QStringLiteral("收x%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Find(all, 112202, 15, 3)->docNums, many.join(u'、').left(256));
    EXPECT_EQ(Find(all, 1122, 15, 3)->docNums, many.join(u'、').left(256));

    // A range after the current GL period (13's unposted vouchers move the
    // opening but number no row) and an account condition (the lines of the
    // accounts it drops number nothing) keep the numbers of the rows left.
    const QList<LedgerRow> later = Load(Where(14, 15));
    EXPECT_EQ(Find(later, 1001, 14, 3)->docNums, QStringLiteral("记7b"));
    EXPECT_EQ(Find(later, 100201, 14, 3)->docNums, QStringLiteral("记1、记7b"));
    GLLedgerBatches::Conditions kept = Where(13, 15);
    kept.acctWhere = QStringLiteral(" AND (TA.AcctID <> 1001) ");
    const QList<LedgerRow> without1001 = Load(kept);
    EXPECT_EQ(Find(without1001, 1001, 14, 3)->docNums, QString());
    EXPECT_EQ(Find(without1001, 1001, 13, 3)->docNums, QString());
    EXPECT_EQ(Find(without1001, 100201, 14, 3)->docNums, QStringLiteral("记1、记7b"));
    EXPECT_EQ(Find(without1001, 1002, 13, 3)->docNums, QStringLiteral("记1~25"));

    // Without the unposted vouchers: only 记1~10 and 收3 are posted in 13.
    const QList<LedgerRow> posted = Load(Where(13, 15, "RMB", false));
    EXPECT_EQ(Find(posted, 1001, 13, 3)->docNums, QStringLiteral("记1~10、收3"));
    EXPECT_EQ(Find(posted, 1001, 14, 3)->docNums, QString());

    // One account's lines of one word and period in two currencies: a
    // one-currency ledger lists only the vouchers with a line of its
    // currency there (记10 has none in RMB on 2202; 记1 of the fixture has).
    book->AddVoucher({14009, 14, kWordJi, QStringLiteral("9"), "CG",
                      {{2202, "USD", "70", "", "10", "", ""}, {2202, "RMB", "", "70", "", "70", ""}}});
    book->AddVoucher({14010, 14, kWordJi, QStringLiteral("10"), "CG",
                      {{2202, "USD", "70", "", "10", "", ""}, {1001, "RMB", "", "70", "", "70", ""}}});
    EXPECT_EQ(Find(Load(Where(13, 15, "RMB")), 2202, 14, 3)->docNums, QStringLiteral("记1~9"));
    EXPECT_EQ(Find(Load(Where(13, 15, "USD")), 2202, 14, 3)->docNums, QStringLiteral("记9~10"));
    EXPECT_EQ(Find(Load(Where(13, 15)), 2202, 14, 3)->docNums, QStringLiteral("记1~10"));
    // The same once they are posted (the posted vouchers' numbers are read
    // from their own lines).
    ASSERT_EQ(book->PostAndClose(*session, 14), 15);
    EXPECT_EQ(Find(Load(Where(13, 15, "RMB")), 2202, 14, 3)->docNums, QStringLiteral("记1~9"));
    EXPECT_EQ(Find(Load(Where(13, 15, "USD")), 2202, 14, 3)->docNums, QStringLiteral("记9~10"));
    EXPECT_EQ(Find(Load(Where(13, 15)), 2202, 14, 3)->docNums, QStringLiteral("记1~10"));
}

// Whole numbers of one word only: each row's text is its one range, a
// parent's the range over its descendants' lines.
TEST_P(GLLedgerBatchesTest, VoucherNumbersOfOneWord)
{
    book->AddTransfer(16001, 16, 100201, 2202, "10", kWordJi, QStringLiteral("4"));
    book->AddTransfer(16002, 16, 1001, 2202, "10", kWordJi, QStringLiteral("6"));
    book->AddTransfer(16003, 16, 1001, 2202, "10", kWordJi, QStringLiteral("7"));
    book->AddTransfer(16004, 16, 100202, 2202, "10", kWordJi, QStringLiteral("8"));
    const QList<LedgerRow> rows = Load(Where(16, 16));
    EXPECT_EQ(Find(rows, 2202, 16, 3)->docNums, QStringLiteral("记4~8"));
    EXPECT_EQ(Find(rows, 1001, 16, 3)->docNums, QStringLiteral("记6~7"));
    EXPECT_EQ(Find(rows, 100201, 16, 3)->docNums, QStringLiteral("记4"));
    EXPECT_EQ(Find(rows, 1002, 16, 3)->docNums, QStringLiteral("记4~8"));
    EXPECT_EQ(Find(rows, 1122, 16, 3)->docNums, QString());
}

// An account whose lines have two currencies, every number a whole one
// of one word: a one-currency ledger reads that account's lines again by
// currency, with the heads (which PostgreSQL makes for that read alone),
// moving and posted alike.
TEST_P(GLLedgerBatchesTest, VoucherNumbersOfAnAccountInTwoCurrencies)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    book->AddVoucher({14009, 14, kWordJi, QStringLiteral("9"), "CG",
                      {{2202, "USD", "70", "", "10", "", ""}, {2202, "RMB", "", "70", "", "70", ""}}});
    book->AddVoucher({14010, 14, kWordJi, QStringLiteral("10"), "CG",
                      {{2202, "USD", "70", "", "10", "", ""}, {1001, "RMB", "", "70", "", "70", ""}}});
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted);
        if (posted) {
            ASSERT_EQ(book->PostAndClose(*session, 14), 15);
        }
        EXPECT_EQ(Find(Load(Where(13, 15, "RMB")), 2202, 14, 3)->docNums, QStringLiteral("记1~9"));
        EXPECT_EQ(Find(Load(Where(13, 15, "USD")), 2202, 14, 3)->docNums, QStringLiteral("记9~10"));
        EXPECT_EQ(Find(Load(Where(13, 15)), 2202, 14, 3)->docNums, QStringLiteral("记1~10"));
    }
}

// The moving vouchers' lines are grouped by a key made of the period and
// the word; the words it cannot hold (none, or one past its range) and the
// numbers kept as written take the other grouping. Each word keeps its own
// numbers, and the movement counts every line once.
TEST_P(GLLedgerBatchesTest, VoucherNumbersOfEveryWord)
{
    struct Case {
        int doc;
        const char* word;  // NumCa as SQL ("NULL" for none)
        const char* num;
    };
    const Case cases[] = {{16001, "1", "4"},        {16002, "NULL", "5"}, {16003, "NULL", "6"},
                          {16004, "2147483647", "8"}, {16005, "-3", "2"},  {16006, "NULL", "9a"}};
    for (const Case& c : cases) {
        book->AddTransfer(c.doc, 16, 1001, 2202, "10", kWordJi, QString::fromLatin1(c.num));
        book->Db().Execute(QStringLiteral("UPDATE T0210100 SET NumCa = %1 WHERE DocEntry = %2").arg(QLatin1String(c.word)).arg(c.doc));
    }
    const QList<LedgerRow> rows = Load(Where(16, 16));
    // Words in order (none first), within a word the range before the
    // numbers kept as written; a word without a name shows none.
    EXPECT_EQ(Find(rows, 1001, 16, 3)->docNums, QStringLiteral("5~6、9a、2、记4、8"));
    EXPECT_EQ(Find(rows, 2202, 16, 3)->docNums, QStringLiteral("5~6、9a、2、记4、8"));
    EXPECT_EQ(Find(rows, 1001, 16, 3)->amounts[1], QStringLiteral("60"));
    EXPECT_EQ(Find(rows, 2202, 16, 3)->amounts[4], QStringLiteral("60"));
    // Posted, the same vouchers give the same numbers from their own lines
    // (with and without the unposted ones), and none when the range
    // leaves them out.
    ASSERT_EQ(book->PostAndClose(*session, 15), 16);
    ASSERT_EQ(LedgerBook::Post(*session, 16), int(std::size(cases)));
    for (const bool due : {true, false}) {
        SCOPED_TRACE(due);
        const QList<LedgerRow> posted = Load(Where(16, 16, "ALLCUR", due));
        EXPECT_EQ(Find(posted, 1001, 16, 3)->docNums, QStringLiteral("5~6、9a、2、记4、8"));
        EXPECT_EQ(Find(posted, 2202, 16, 3)->docNums, QStringLiteral("5~6、9a、2、记4、8"));
        EXPECT_EQ(Find(posted, 1001, 16, 3)->amounts[1], QStringLiteral("60"));
    }
    const QList<LedgerRow> later = Load(Where(17, 17));
    ASSERT_NE(Find(later, 1001, 17, 3), nullptr);
    EXPECT_EQ(Find(later, 1001, 17, 3)->docNums, QString());
}

// Amounts near the limit of the columns (numeric(19,6)), in the moving
// vouchers' line pass and the roll: every row equals the reference to the
// last place, with the largest in the range and without it. Values SQLite
// holds exactly, too; 9.5 * 10^12 is past what a sum in whole millionths
// could cast to a bigint.
TEST_P(GLLedgerBatchesTest, LargeAmountsSumToTheLastPlace)
{
    book->AddTransfer(16001, 16, 1001, 2202, "8999999999999.5");
    book->AddTransfer(16002, 16, 1001, 2202, "0.5");
    book->AddTransfer(17001, 17, 100201, 1601, "9500000000000.25");
    for (const int to : {16, 17}) {
        SCOPED_TRACE(to);
        const QList<LedgerRow> rows = Load(Where(16, to));
        EXPECT_EQ(Compare(rows, Ref(to, true, QString()), QString(), 16, to).toStdString(), "");
        ASSERT_NE(Find(rows, 1001, 16, 3), nullptr);
        EXPECT_EQ(Find(rows, 1001, 16, 3)->amounts[1], QStringLiteral("9000000000000"));
        if (to == 17) {
            ASSERT_NE(Find(rows, 100201, 17, 3), nullptr);
            EXPECT_EQ(Find(rows, 100201, 17, 3)->amounts[1], QStringLiteral("9500000000000.25"));
            EXPECT_EQ(Find(rows, 1601, 17, 3)->amounts[4], QStringLiteral("9500000000000.25"));
        }
    }
}

TEST_P(GLLedgerBatchesTest, AFailingBatchRaisesTheServersText)
{
    GLLedgerBatches::Conditions c = Where(kStart, 6);
    c.acctWhere = QStringLiteral(" AND (TA.NoSuchColumn = 1) ");
    BookBatch::BatchRunner runner = Runner();
    ExpectTheServersText(session.get(), [&] { GLLedgerBatches::RunBatch(runner, c); });
    // The next load starts from dropped tables and succeeds.
    EXPECT_FALSE(Load(Where(kStart, 6)).isEmpty());
    // The voucher-number batch is not checked: its failure leaves the
    // numbers empty and the rows in place, without a message.
    ASSERT_EQ(book->PostAndClose(*session, 3), 4);
    Db().Execute(QStringLiteral("ALTER TABLE T0000030 DROP COLUMN NumDesc"));
    const QList<LedgerRow> rows = Load(Where(kStart, 3));
    Db().Execute(QStringLiteral("ALTER TABLE T0000030 ADD NumDesc nvarchar(20) NULL"));
    Db().Execute(QStringLiteral("UPDATE T0000030 SET NumDesc = '记' WHERE ObjType = 2101 AND NumCa = 1"));
    ASSERT_NE(Find(rows, 1001, kStart, 3), nullptr);
    EXPECT_EQ(Find(rows, 1001, kStart, 3)->docNums, QString());
    EXPECT_EQ(Find(rows, 1001, kStart, 3)->amounts[1], QStringLiteral("200"));
    EXPECT_EQ(Find(Load(Where(kStart, 3)), 1001, kStart, 3)->docNums, QStringLiteral("记1"));
}

// A user whose group may only read the general ledger runs its batches
// (they read the voucher and balance tables the provider declares) and
// reads the rows; a group without that right gets an empty list.
TEST_P(GLLedgerBatchesTest, AReaderOfTheLedgerRunsItsBatches)
{
    ASSERT_EQ(book->PostAndClose(*session, 3), 4);
    AddReaders(2061, "总分类账");
    AsEachReader([&](bool reader) {
        BookBatch::BatchRunner runner = Runner();
        runner.Run(GLLedgerBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        if (reader) {
            GLLedgerBatches::RunBatch(runner, Where(kStart, 6));
            const QList<LedgerRow> rows = Read();
            ASSERT_NE(Find(rows, 1001, 5, 3), nullptr);
            EXPECT_EQ(Find(rows, 1001, kStart, 3)->docNums, QStringLiteral("记1"));
            EXPECT_EQ(Compare(rows, Ref(6, true, QString()), QString(), kStart, 6).toStdString(), "");
        } else {
            try {
                GLLedgerBatches::RunBatch(runner, Where(kStart, 6));
            } catch (const platform::Error&) {
            }
            EXPECT_TRUE(Read().isEmpty());
        }
    });
}

// The balance table over the current GL period without unposted vouchers
// on a flat chart: the range rows sum each account's stored rows of the
// period in one grouping, and an account's closing is its openings plus
// debits minus credits (the stored closings, here wrong, are not read), in
// every currency mode. Amounts with cents, an account in two currencies, a
// credit closing.
class RangeRowsTest : public LedgerBookTest {};

TEST_P(RangeRowsTest, AFlatChartsCurrentPeriodClosesFromItsOpeningsAndMovements)
{
    Db().Execute(QStringLiteral("DELETE FROM T0102010"));
    Db().Execute(QStringLiteral("DELETE FROM T0211007"));
    Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                "IsNode, DC, CurrCode) VALUES (1, 'A1', '科目一', '科目一', 1, 1, '1.1.', 1, 'D', 'ALLCUR'), "
                                "(2, 'A2', '科目二', '科目二', 1, 1, '1.2.', 1, 'D', 'ALLCUR')"));
    // (account, currency, opening, debit, credit, each with its foreign
    // amount); every stored closing 999.
    Db().Execute(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, Debit, "
                                "DebitFC, Credit, CreditFC, Balance, BalanceFC) VALUES "
                                "(%1, 1, 0, 'RMB', 100.10, 100.10, 20.25, 20.25, 5.05, 5.05, 999, 999), "
                                "(%1, 1, 0, 'USD', 70, 10, 14, 2, 35.35, 5.05, 999, 999), "
                                "(%1, 2, 0, 'RMB', 10, 10, NULL, NULL, 30.01, 30.01, 999, 999)")
                     .arg(kStart));
    struct Case {
        const char* cur;
        QStringList rows;   // RowID: closing, its direction, the foreign closing
    };
    const QList<Case> cases = {
        {"ALLCUR", {"1-RMB: 163.95 D 122.25", "2-RMB: 20.01 C 20.01"}},
        {"RMB", {"1-RMB: 115.3 D 115.3", "2-RMB: 20.01 C 20.01"}},
        {"USD", {"1-USD: 48.65 D 6.95"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cur);
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        runner.Run(BalanceBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        BalanceBatches::RunBatch(runner, BatchWhere(kStart, kStart, c.cur, false, kStart), BalanceBatches::Table::Balance);
        int recsOut = 0;
        Variant params, owner;
        platform::ClientDataSet rows;
        rows.SetData(session->AS_GetRecords(QStringLiteral("QX_FINAcctBalance"), -1, recsOut, platform::grMetaData,
                                            QStringLiteral("WHERE AcctID > 0 ORDER BY AcctType, LevelCode"), params, owner));
        QStringList got;
        const auto amount = [&](const char* f) { return Decimal::FromString(rows.FieldByName(QLatin1String(f)).AsString())->ToString(); };
        for (rows.First(); !rows.Eof(); rows.Next())
            got << QStringLiteral("%1: %2 %3 %4")
                       .arg(rows.FieldByName(QStringLiteral("RowID")).AsString(), amount("Balance"),
                            rows.FieldByName(QStringLiteral("DC")).AsString(), amount("BalanceFC"));
        EXPECT_EQ(got.join(QStringLiteral(" | ")).toStdString(), c.rows.join(QStringLiteral(" | ")).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RangeRowsTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

INSTANTIATE_TEST_SUITE_P(Backends, GLLedgerBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
