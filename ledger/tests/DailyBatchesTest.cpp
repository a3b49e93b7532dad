// The account daily report's batches on the test ledger, run through a
// BatchRunner on an in-process session and read back through
// QX_FINAcctDaily. Every row is compared with a reference computed here
// from the openings and the dated voucher lines alone: the balance before
// the begin date, the movements and line counts of the dates, the closing,
// parents as the sum of their leaf descendants, type and total rows as the
// sum of the top-level accounts.

#include "ledger/BookConditions.h"
#include "ledger/DailyBatches.h"
#include "ledger/GLLedgerBatches.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

#include <QSet>

using namespace ledgertest;

namespace {

// The figures of one row, signed (debit positive): opening, debit, credit
// as quantity / amount / foreign amount, then the two counts.
struct Figures {
    std::array<Decimal, 9> v{}; // InitQty, Init, InitFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC
    int debitCount = 0, creditCount = 0;

    Decimal Closing(int i) const { return v[size_t(i)] + v[size_t(3 + i)] - v[size_t(6 + i)]; }
    void Add(const Figures& o)
    {
        for (size_t i = 0; i < v.size(); ++i)
            v[i] += o.v[i];
        debitCount += o.debitCount;
        creditCount += o.creditCount;
    }
};

// One row of the report as the provider gives it, the figures signed
// again from InitDC / DC.
struct DailyRow {
    QString rowID, cur, initDC, dc, acctCode;
    int acct = 0, type = 0;
    Figures f;
    std::array<Decimal, 3> closing{}; // BalanceQty, Balance, BalanceFC
    std::array<QString, 2> prices;    // InitBalancePrice, BalancePrice as read ("" for NULL)
    QString text;                     // every column as read, for messages
};

QString Show(const Figures& f)
{
    QStringList a;
    for (const Decimal& d : f.v)
        a << d.ToString();
    return a.join(u'/') + QStringLiteral(" #%1/%2").arg(f.debitCount).arg(f.creditCount);
}

const char* const kCurrencies[] = {"ALLCUR", "RMB", "USD"};

class DailyBatchesTest : public LedgerVouchersTest {
protected:
    BookBatch::BatchRunner Runner() { return SessionRunner(session.get()); }

    // The conditions as the daily frame resolves them: the begin period is
    // the one of the begin date, never before the GL start. No account
    // range, so no voucher condition: the batches leave the unposted
    // vouchers out of the corrections and counts on their own.
    DailyBatches::Conditions Where(QDate from, QDate to, const char* cur = "ALLCUR", bool unposted = true)
    {
        DailyBatches::Conditions c;
        c.beginDate = from;
        c.endDate = to;
        c.beginPeriodID = std::max(kStart, PeriodOf(from));
        c.endPeriodID = PeriodOf(to);
        c.currCode = QLatin1String(cur);
        c.systemCurrency = QStringLiteral("RMB");
        c.dueTag = unposted;
        c.rollFrom = kStart;
        return c;
    }

    int PeriodOf(QDate d)
    {
        return Db().Value(QStringLiteral("SELECT MIN(PeriodID) FROM T0102000 WHERE PostingTo >= '%1'")
                              .arg(d.toString(Qt::ISODate)))
            .ToInt();
    }

    QList<DailyRow> Load(const DailyBatches::Conditions& c)
    {
        BookBatch::BatchRunner runner = Runner();
        runner.Run(DailyBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        DailyBatches::RunBatch(runner, c);
        return Read();
    }

    QList<DailyRow> Read()
    {
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p =
            session->AS_GetRecords(QStringLiteral("QX_FINAcctDaily"), -1, recsOut, platform::grMetaData,
                                   QStringLiteral("WHERE 1 = 1 ORDER BY AcctType, LevelCode"), params, owner);
        QList<DailyRow> out;
        for (size_t r = 0; r < p.rows.size(); ++r) {
            const auto text = [&](const char* f) {
                const int i = p.FieldIndex(QLatin1String(f));
                EXPECT_GE(i, 0) << f;
                const Variant& v = p.rows[r].Value(size_t(i));
                return v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed();
            };
            const auto dec = [&](const char* f) { return glref::Dec(Variant(text(f))); };
            DailyRow row;
            row.rowID = text("RowID");
            row.acct = text("AcctID").toInt();
            row.type = text("AcctType").toInt();
            row.cur = text("CurrCode");
            row.acctCode = text("AcctCode");
            row.initDC = text("InitDC");
            row.dc = text("DC");
            const Decimal initSign = row.initDC == u"C" ? Decimal::FromInteger(-1) : Decimal::FromInteger(1);
            const Decimal sign = row.dc == u"C" ? Decimal::FromInteger(-1) : Decimal::FromInteger(1);
            row.f.v = {dec("InitBalanceQty") * initSign, dec("InitBalance") * initSign, dec("InitBalanceFC") * initSign,
                       dec("DebitQty"), dec("Debit"), dec("DebitFC"), dec("CreditQty"), dec("Credit"), dec("CreditFC")};
            row.closing = {dec("BalanceQty") * sign, dec("Balance") * sign, dec("BalanceFC") * sign};
            for (int i = 0; i < 2; ++i) {
                const QString price = text(i == 0 ? "InitBalancePrice" : "BalancePrice");
                row.prices[size_t(i)] = price.isEmpty() ? price : dec(i == 0 ? "InitBalancePrice" : "BalancePrice").ToString();
            }
            row.f.debitCount = text("DebitCount").toInt();
            row.f.creditCount = text("CreditCount").toInt();
            for (const char* f : {"DebitCount", "CreditCount"})
                EXPECT_FALSE(text(f).isEmpty()) << row.rowID.toStdString() << " " << f << " is NULL";
            for (const char* f : {"InitBalanceQty", "InitBalance", "InitBalanceFC", "DebitQty", "Debit", "DebitFC",
                                  "CreditQty", "Credit", "CreditFC", "BalanceQty", "Balance", "BalanceFC"})
                EXPECT_FALSE(!text(f).isEmpty() && dec(f).IsZero()) << row.rowID.toStdString() << " " << f << " is 0";
            row.text = row.rowID + u' ' + row.initDC + u'/' + row.dc + u' ' + Show(row.f);
            out << row;
        }
        return out;
    }

    // ---- the reference

    // Leaf figures keyed "acct|cur" (cur "" for all currencies, every
    // figure summed, the foreign amounts too, which the report hides): the fixture's
    // openings plus the lines dated before from, the lines dated from..to.
    // Lines count when their voucher is not cancelled and posted (or, with
    // unposted, also not posted). A key whose lines of the end period are
    // all dated after to has a balance row there all the same: it is
    // listed, without figures.
    QMap<QString, Figures> Leaves(QDate from, QDate to, const QString& cur, bool unposted)
    {
        QMap<QString, Figures> out;
        const auto key = [&](int acct, const QString& lineCur) {
            return cur.isEmpty() ? QStringLiteral("%1|").arg(acct) : QStringLiteral("%1|%2").arg(acct).arg(lineCur);
        };
        const QMap<QString, Row> opening = LedgerBook::Opening();
        for (auto it = opening.cbegin(); it != opening.cend(); ++it) {
            const QStringList k = it.key().split(u'|');
            if (!cur.isEmpty() && k[1] != cur)
                continue;
            Figures& f = out[key(k[0].toInt(), k[1])];
            f.v[0] += it.value()[0];
            f.v[1] += it.value()[1];
            f.v[2] += it.value()[2];
        }
        const int endPeriod = PeriodOf(to);
        const auto rows = Db().Rows(QStringLiteral("SELECT H.DocDate, L.ItAcctID, L.ItCur, L.ItDebit, L.ItCredit, L.ItDebitFC, "
                                                   "L.ItCreditFC, L.Qty, H.PeriodID FROM T0210120 L INNER JOIN T0210100 H ON "
                                                   "H.DocEntry = L.DocEntry WHERE ISNULL(H.DocStatus, '') <> 'CA'%1")
                                        .arg(unposted ? QString() : QStringLiteral(" AND H.DueTag = 1")));
        for (const QList<Variant>& r : rows) {
            const QDate date = r[0].ToDateTime().Date();
            const QString lineCur = r[2].ToString().trimmed();
            if (!cur.isEmpty() && lineCur != cur)
                continue;
            if (date > to) {
                if (r[8].ToInt() <= endPeriod)
                    out[key(r[1].ToInt(), lineCur)];
                continue;
            }
            const Decimal debit = glref::Dec(r[3]), credit = glref::Dec(r[4]), qty = glref::Dec(r[7]);
            const Decimal debitFC = glref::Dec(r[5]), creditFC = glref::Dec(r[6]);
            const Decimal debitQty = debit.IsZero() ? Decimal() : qty, creditQty = credit.IsZero() ? Decimal() : qty;
            Figures& f = out[key(r[1].ToInt(), lineCur)];
            if (date < from) {
                f.v[0] += debitQty - creditQty;
                f.v[1] += debit - credit;
                f.v[2] += debitFC - creditFC;
            } else {
                f.v[3] += debitQty, f.v[4] += debit, f.v[5] += debitFC;
                f.v[6] += creditQty, f.v[7] += credit, f.v[8] += creditFC;
                f.debitCount += debit.IsZero() ? 0 : 1;
                f.creditCount += credit.IsZero() ? 0 : 1;
            }
        }
        return out;
    }

    // The report's rows keyed by RowID: every account with its leaf
    // descendants summed (the chart's leaves without any figure listed
    // empty), a row per account type and the total over the top-level
    // accounts, currency code cur or the system currency.
    QMap<QString, Figures> Reference(QDate from, QDate to, const QString& cur, bool unposted)
    {
        const QMap<QString, Figures> leaves = Leaves(from, to, cur, unposted);
        const QString rowCur = cur.isEmpty() ? QStringLiteral("RMB") : cur;
        QMap<QString, Figures> out;
        const auto under = [](const Account& leaf, const Account& a) {
            return leaf.type == a.type && QLatin1String(leaf.levelCode).startsWith(QLatin1String(a.levelCode));
        };
        for (const Account& a : Chart()) {
            // All currencies list every account; one currency the accounts
            // with a leaf of that currency under them.
            bool listed = cur.isEmpty();
            for (const Account& leaf : Chart())
                listed = listed || (leaf.leaf && QLatin1String(leaf.cur) == cur && under(leaf, a));
            Figures sum;
            for (auto it = leaves.cbegin(); it != leaves.cend(); ++it) {
                const Account* leaf = LedgerBook::Find(it.key().section(u'|', 0, 0).toInt());
                if (leaf && under(*leaf, a))
                    sum.Add(it.value()), listed = true;
            }
            if (!listed)
                continue;
            out[QStringLiteral("%1-%2").arg(a.id).arg(rowCur)] = sum;
            if (a.levels == 1) {
                out[QStringLiteral("-%1-%2").arg(a.type).arg(rowCur)].Add(sum);
                out[QStringLiteral("0-%1").arg(rowCur)].Add(sum);
            }
        }
        return out;
    }

    // A unit price as the report shows it, from an amount and its quantity
    // (signed alike): the size of the quotient to six places, then two;
    // empty without a quantity or for a price of 0 (a price that rounds to
    // 0.00 is still shown).
    static QString ShownPrice(const Decimal& amount, const Decimal& qty)
    {
        if (qty.IsZero())
            return {};
        const Decimal price = Decimal::Divide(amount, qty, 6);
        if (price.IsZero())
            return {};
        return (price.Sign() < 0 ? -price : price).Round(2).ToString();
    }

    // Every row equals the reference and closes (opening + debit − credit
    // = closing, for quantity, amount and foreign amount), each account
    // row's two prices are those of its opening and its closing, each
    // reference row is there, RowIDs are unique, rows without an account
    // have no AcctCode. Returns the differences.
    static QString Compare(const QList<DailyRow>& rows, const QMap<QString, Figures>& ref)
    {
        QStringList diff;
        QSet<QString> ids;
        for (const DailyRow& r : rows) {
            if (ids.contains(r.rowID))
                diff << QStringLiteral("RowID twice: ") + r.rowID;
            ids.insert(r.rowID);
            for (int i = 0; i < 3; ++i)
                if (r.f.Closing(i) != r.closing[size_t(i)])
                    diff << QStringLiteral("%1 does not close (%2): %3 + movement ≠ %4")
                                .arg(r.rowID)
                                .arg(i)
                                .arg(r.f.v[size_t(i)].ToString(), r.closing[size_t(i)].ToString());
            if (r.acct > 0)
                for (int i = 0; i < 2; ++i) {
                    const QString want = i == 0 ? ShownPrice(r.f.v[1], r.f.v[0]) : ShownPrice(r.closing[1], r.closing[0]);
                    if (r.prices[size_t(i)] != want)
                        diff << QStringLiteral("%1 %2 price %3, want %4")
                                    .arg(r.rowID, i == 0 ? QStringLiteral("opening") : QStringLiteral("closing"),
                                         r.prices[size_t(i)], want);
                }
            const auto it = ref.constFind(r.rowID);
            if (it == ref.cend()) {
                diff << QStringLiteral("not expected: ") + r.text;
                continue;
            }
            if (it->v != r.f.v || it->debitCount != r.f.debitCount || it->creditCount != r.f.creditCount)
                diff << QStringLiteral("got  ") + r.text + QStringLiteral("\nwant ") + r.rowID + u' ' + Show(*it);
            if ((r.acct > 0) == r.acctCode.isEmpty())
                diff << QStringLiteral("AcctCode of ") + r.rowID + QStringLiteral(": ") + r.acctCode;
        }
        for (auto it = ref.cbegin(); it != ref.cend(); ++it)
            if (!ids.contains(it.key()))
                diff << QStringLiteral("missing ") + it.key() + u' ' + Show(it.value());
        return diff.join(u'\n');
    }

    QString Check(QDate from, QDate to, const char* cur, bool unposted)
    {
        const QString c = QLatin1String(cur) == u"ALLCUR" ? QString() : QLatin1String(cur);
        return Compare(Load(Where(from, to, cur, unposted)), Reference(from, to, c, unposted));
    }

    // Every range in every currency, with and without the unposted vouchers,
    // against the reference.
    void CheckRanges(std::initializer_list<std::pair<QDate, QDate>> ranges)
    {
        for (bool unposted : {true, false})
            for (const auto& [from, to] : ranges)
                for (const char* cur : kCurrencies) {
                    SCOPED_TRACE(QStringLiteral("%1..%2 %3 %4")
                                     .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate), QLatin1String(cur),
                                          unposted ? QStringLiteral("with unposted") : QStringLiteral("posted only"))
                                     .toStdString());
                    EXPECT_EQ(Check(from, to, cur, unposted).toStdString(), "");
                }
    }

    static const DailyRow* Find(const QList<DailyRow>& rows, const QString& rowID)
    {
        for (const DailyRow& r : rows)
            if (r.rowID == rowID)
                return &r;
        return nullptr;
    }
};

// One day and a few days inside the open period 13 (2027-01, vouchers on
// days 1 to 25), with the unposted vouchers and without them, after
// 记1~10 and 收3 were posted: the opening carries the vouchers dated before
// the begin date, the vouchers after the end date leave the movements and
// the closing, the counts are the lines of the dates; without the unposted
// vouchers none of the three takes them (the 12th: 记11 before it is not
// posted, 记12 on it neither).
TEST_P(DailyBatchesTest, DatesInsideOnePeriod)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    ASSERT_EQ(LedgerBook::Post(*session, 13, QDate(2027, 1, 10)), 11);
    CheckRanges({{QDate(2027, 1, 3), QDate(2027, 1, 3)},
                 {QDate(2027, 1, 8), QDate(2027, 1, 14)},
                 {QDate(2027, 1, 12), QDate(2027, 1, 12)}});
    // The day of 收3: 1001 has two debit lines (记3 and 收3), 100201 one
    // credit line and 1122 (parent of 甲公司) the credit of 收3.
    const QList<DailyRow> rows = Load(Where(QDate(2027, 1, 3), QDate(2027, 1, 3), "RMB"));
    const DailyRow* cash = Find(rows, QStringLiteral("1001-RMB"));
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->f.debitCount, 2);
    EXPECT_EQ(cash->f.v[4], Decimal::FromInteger(17));
    const DailyRow* parent = Find(rows, QStringLiteral("1122-RMB"));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->f.creditCount, 1);
    // Without the unposted vouchers the days after the 10th have no
    // movement: a day there lists balances only.
    const QList<DailyRow> posted = Load(Where(QDate(2027, 1, 12), QDate(2027, 1, 12), "RMB", false));
    cash = Find(posted, QStringLiteral("1001-RMB"));
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->f.debitCount, 0);
    EXPECT_TRUE(cash->f.v[4].IsZero());
}

// A range over three periods (13 to 15, a fiscal year began at 13), open
// and then closed: the periods in between count whole; the year change
// does not matter to the dates.
TEST_P(DailyBatchesTest, RangeOverThreePeriods)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    const QDate from(2027, 1, 20), to(2027, 3, 10);
    for (bool unposted : {true, false})
        for (const char* cur : kCurrencies) {
            SCOPED_TRACE(std::string(cur) + (unposted ? " open, with unposted" : " open, posted only"));
            EXPECT_EQ(Check(from, to, cur, unposted).toStdString(), "");
        }
    ASSERT_EQ(book->PostAndClose(*session, 15), 16);
    for (const char* cur : kCurrencies) {
        SCOPED_TRACE(std::string(cur) + " closed");
        EXPECT_EQ(Check(from, to, cur, true).toStdString(), "");
        // Closed periods hold posted vouchers only: the option changes nothing.
        EXPECT_EQ(Check(from, to, cur, false).toStdString(), "");
    }
    const QList<DailyRow> rows = Load(Where(from, to, "RMB"));
    // 2202: 300 credit on 02-01, 50 debit on 02-01, 1 000 debit and credit on 03-01.
    const DailyRow* payable = Find(rows, QStringLiteral("2202-RMB"));
    ASSERT_NE(payable, nullptr);
    EXPECT_EQ(payable->f.debitCount, 2);
    EXPECT_EQ(payable->f.creditCount, 2);
    EXPECT_EQ(payable->dc, QStringLiteral("C"));
}

// A begin date before the GL start period (2026-01, start 2026-02): the
// start period is the first period, the begin date still decides which
// vouchers are movements (all of them, none dates before).
TEST_P(DailyBatchesTest, BeginDateBeforeTheGLStart)
{
    const QDate from(2026, 1, 15), to(2026, 3, 31);
    const DailyBatches::Conditions c = Where(from, to, "ALLCUR");
    ASSERT_EQ(c.beginPeriodID, kStart);
    for (bool unposted : {true, false})
        for (const char* cur : kCurrencies) {
            SCOPED_TRACE(std::string(cur) + (unposted ? " with unposted" : " posted only"));
            EXPECT_EQ(Check(from, to, cur, unposted).toStdString(), "");
        }
    const QList<DailyRow> rows = Load(c);
    const DailyRow* cash = Find(rows, QStringLiteral("1001-RMB"));
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->f.v[1], Decimal::FromInteger(1000)); // the opening stored at the start
    EXPECT_EQ(cash->f.debitCount, 1);                // 记1 of 2026-02 (记3 is cancelled)
}

// The closing of a range that ends on a period's last day is the general
// ledger's closing of that period, account by account (the fixture's
// posting reference), open and closed.
TEST_P(DailyBatchesTest, ClosingOnAPeriodEndIsTheLedgersClosing)
{
    ASSERT_EQ(book->PostAndClose(*session, 13), 14);
    for (int period : {13, 14}) {
        const QDate end = book->PeriodFrom(period).addMonths(1).addDays(-1);
        for (const char* cur : {"RMB", "USD"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(period).arg(QLatin1String(cur)).toStdString());
            const Table ledger = book->Reference(period, true);
            const QList<DailyRow> rows = Load(Where(end.addDays(-4), end, cur));
            int accounts = 0;
            for (const DailyRow& r : rows) {
                if (r.acct <= 0)
                    continue;
                ++accounts;
                const Row want = ledger.value(QStringLiteral("%1|%2|%3").arg(period).arg(r.acct).arg(QLatin1String(cur)));
                EXPECT_EQ(r.closing[1], want[16]) << r.rowID.toStdString();
                EXPECT_EQ(r.closing[2], want[17]) << r.rowID.toStdString();
                EXPECT_EQ(r.closing[0], want[15]) << r.rowID.toStdString();
            }
            EXPECT_GT(accounts, 0);
        }
    }
}

// A quantity account on the credit side: 1403 (11 吨 before the day) gives
// 16 吨 on 2027-01-05 and ends 5 吨 on the credit side; for all currencies
// as for its own currency the quantity is shown positive with "C".
TEST_P(DailyBatchesTest, CreditBalanceOfAQuantityAccount)
{
    book->AddVoucher({13200, 13, kWordJi, QStringLiteral("200"), "CG",
                      {{100202, "USD", "2100", "", "300", "", ""}, {1403, "USD", "", "2100", "", "300", "16"}},
                      QDate(2027, 1, 5)});
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    for (const char* cur : {"ALLCUR", "USD"}) {
        SCOPED_TRACE(cur);
        EXPECT_EQ(Check(QDate(2027, 1, 5), QDate(2027, 1, 5), cur, true).toStdString(), "");
        const QList<DailyRow> rows = Load(Where(QDate(2027, 1, 5), QDate(2027, 1, 5), cur));
        const DailyRow* stock =
            Find(rows, QStringLiteral("1403-%1").arg(QLatin1String(cur) == u"USD" ? QStringLiteral("USD") : QStringLiteral("RMB")));
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock->dc, QStringLiteral("C"));
        EXPECT_EQ(stock->closing[0], Decimal::FromInteger(-5)); // read back signed: 5 吨 with "C"
        EXPECT_EQ(stock->f.v[0], Decimal::FromInteger(11));
        EXPECT_EQ(stock->f.creditCount, 1);
    }
}

// An account with lines in two currencies on the day (100202, USD, takes a
// line in RMB): each currency's report counts only its own lines, all
// currencies show both, each against the ledger.
TEST_P(DailyBatchesTest, AnAccountWithLinesInTwoCurrencies)
{
    book->AddVoucher({13201, 13, kWordJi, QStringLiteral("201"), "CG",
                      {{100202, "RMB", "70", "", "", "", ""}, {100201, "RMB", "", "70", "", "", ""}}, QDate(2027, 1, 5)});
    book->AddVoucher({13202, 13, kWordJi, QStringLiteral("202"), "CG",
                      {{100202, "USD", "140", "", "20", "", ""}, {100201, "RMB", "", "140", "", "", ""}}, QDate(2027, 1, 5)});
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    for (const char* cur : kCurrencies) {
        SCOPED_TRACE(cur);
        EXPECT_EQ(Check(QDate(2027, 1, 5), QDate(2027, 1, 5), cur, true).toStdString(), "");
        EXPECT_EQ(Check(QDate(2027, 1, 4), QDate(2027, 1, 5), cur, true).toStdString(), "");
    }
}

// Keys (account, currency) whose first line falls in the day's period, a
// period after the current GL period (14, GLNow 13): before the day
// 11220102 USD (level 3, under 112201 and 1122) against 2202 USD; on it
// 1403 RMB with a quantity (debit) against 1601 USD (credit), approved;
// after it only 112202 USD against 100202 RMB; 1001 USD in a cancelled
// voucher. The report of one day, of the day after the last of them and
// of a day before the first, every currency, with and without the
// unposted vouchers, equals the reference row for row to the fen; a
// range over two periods that ends in 14 and one that ends in 15 (the
// keys then moved in the period before) as well, and before any close,
// with a year start between the current period and the day's. A key
// moving only after the end date is listed without figures.
TEST_P(DailyBatchesTest, KeysFirstMovingInTheDaysPeriod)
{
    book->AddVoucher({14101, 14, kWordJi, QStringLiteral("101"), "CG",
                      {{11220102, "USD", "14", "", "2", "", ""}, {2202, "USD", "", "14", "", "2", ""}}, QDate(2027, 2, 5)});
    book->AddVoucher({14102, 14, kWordJi, QStringLiteral("102"), "AC",
                      {{1403, "RMB", "30.15", "", "", "", "3"}, {1601, "USD", "", "30.15", "", "4.307143", ""}},
                      QDate(2027, 2, 15)});
    book->AddVoucher({14103, 14, kWordJi, QStringLiteral("103"), "CG",
                      {{112202, "USD", "7", "", "1", "", ""}, {100202, "RMB", "", "7", "", "", ""}}, QDate(2027, 2, 20)});
    book->AddVoucher({14104, 14, kWordJi, QStringLiteral("104"), "CA",
                      {{1001, "USD", "70", "", "10", "", ""}, {100201, "RMB", "", "70", "", "", ""}}, QDate(2027, 2, 15)});
    // Before any close (current period 2) a year starts (13) between the
    // current period and the day's: the simulation groups those periods
    // one by one.
    for (const QDate day : {QDate(2027, 2, 15), QDate(2027, 2, 21)})
        for (const char* cur : kCurrencies) {
            SCOPED_TRACE(QStringLiteral("current period 2, %1 %2").arg(day.toString(Qt::ISODate), QLatin1String(cur)).toStdString());
            EXPECT_EQ(Check(day, day, cur, true).toStdString(), "");
        }
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    ASSERT_EQ(LedgerBook::Post(*session, 13, QDate(2027, 1, 10)), 11);
    CheckRanges({{QDate(2027, 2, 15), QDate(2027, 2, 15)},
                 {QDate(2027, 2, 21), QDate(2027, 2, 21)},
                 {QDate(2027, 2, 3), QDate(2027, 2, 4)},
                 {QDate(2027, 2, 5), QDate(2027, 2, 15)},
                 {QDate(2027, 1, 20), QDate(2027, 2, 15)},
                 {QDate(2027, 3, 1), QDate(2027, 3, 1)}});
    // The day of 1403's line: a debit of 30.15 and 3 吨 on a new RMB key,
    // 1601's USD credit on its own key.
    const QList<DailyRow> rmb = Load(Where(QDate(2027, 2, 15), QDate(2027, 2, 15), "RMB"));
    const DailyRow* stock = Find(rmb, QStringLiteral("1403-RMB"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->f.v[4], D("30.15"));
    EXPECT_EQ(stock->f.v[3], D("3"));
    EXPECT_EQ(stock->f.debitCount, 1);
    const QList<DailyRow> usd = Load(Where(QDate(2027, 2, 15), QDate(2027, 2, 15), "USD"));
    const DailyRow* fixed = Find(usd, QStringLiteral("1601-USD"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->closing[2], D("-4.307143"));
    EXPECT_EQ(fixed->dc, QStringLiteral("C"));
    const DailyRow* east = Find(usd, QStringLiteral("112201-USD"));
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->f.v[1], D("14")); // the opening: 11220102's line of the 5th
    // The same day with "无发生额不显示" lists exactly the account rows
    // of the whole report that move on it, with their figures; with the
    // account range 1.03 (the frame's fragments on TA) the accounts of
    // the range have the whole report's figures, type 1 and the total
    // those of 1122, every other account none.
    const QDate day(2027, 2, 15);
    for (const char* cur : kCurrencies) {
        SCOPED_TRACE(cur);
        const QList<DailyRow> whole = Load(Where(day, day, cur));
        DailyBatches::Conditions c = Where(day, day, cur);
        c.beingTag = true;
        const QList<DailyRow> moved = Load(c);
        for (const DailyRow& r : whole) {
            if (r.acct <= 0)
                continue;
            bool moves = r.f.debitCount + r.f.creditCount > 0;
            for (size_t i = 3; i < r.f.v.size(); ++i)
                moves = moves || !r.f.v[i].IsZero();
            const DailyRow* shown = Find(moved, r.rowID);
            EXPECT_EQ(shown != nullptr, moves) << r.rowID.toStdString();
            if (shown) {
                EXPECT_EQ(Show(shown->f).toStdString(), Show(r.f).toStdString()) << r.rowID.toStdString();
            }
        }
        c = Where(day, day, cur);
        c.acctWhere = QStringLiteral(" AND ((TA.LevelCode Like '1.03.%') ) ");
        c.docWhere = c.acctWhere;
        const QString rowCur = QLatin1String(cur) == u"ALLCUR" ? QStringLiteral("RMB") : QLatin1String(cur);
        for (const DailyRow& r : Load(c)) {
            const DailyRow* code = r.acct > 0 ? Find(whole, r.rowID) : nullptr;
            const bool in = code && code->acctCode.startsWith(u"1122");
            const bool sum = r.acct == 0 || r.acct == -1;
            const QString model = in ? r.rowID : sum ? QStringLiteral("1122-") + rowCur : QString();
            const DailyRow* same = model.isEmpty() ? nullptr : Find(whole, model);
            EXPECT_EQ(Show(r.f).toStdString(), (same ? Show(same->f) : Show(Figures{})).toStdString()) << r.rowID.toStdString();
        }
    }
}

// The hide options act on the period rows after the dates cut them: with
// "无发生额不显示" an account without a line on 2027-01-05 (记5, 1001 /
// 100201 10) drops out, its parent stays; without options every leaf of
// the currency is listed.
TEST_P(DailyBatchesTest, HideOptions)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    DailyBatches::Conditions c = Where(QDate(2027, 1, 5), QDate(2027, 1, 5), "RMB");
    const QList<DailyRow> all = Load(c);
    EXPECT_NE(Find(all, QStringLiteral("1601-RMB")), nullptr);
    EXPECT_NE(Find(all, QStringLiteral("112202-RMB")), nullptr);
    c.beingTag = true;
    const QList<DailyRow> moved = Load(c);
    QStringList accounts;
    for (const DailyRow& r : moved)
        if (r.acct > 0)
            accounts << r.rowID;
    EXPECT_EQ(accounts.join(u' ').toStdString(), "1001-RMB 1002-RMB 100201-RMB");
    ASSERT_NE(Find(moved, QStringLiteral("0-RMB")), nullptr);
    EXPECT_EQ(Find(moved, QStringLiteral("0-RMB"))->f.v[4], Decimal::FromInteger(10));
}

// An account range (the frame's fragments on TA): 1002 and its two leaves
// have the figures of the whole report, type 1 and the total those of 1002;
// every other account (all currencies list the whole chart, the form's row
// filter hides them) is empty.
TEST_P(DailyBatchesTest, AccountRange)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    const QDate day(2027, 1, 5);
    for (bool unposted : {true, false}) {
        SCOPED_TRACE(unposted ? "with unposted" : "posted only");
        const QList<DailyRow> whole = Load(Where(day, day, "ALLCUR", unposted));
        DailyBatches::Conditions c = Where(day, day, "ALLCUR", unposted);
        c.acctWhere = QStringLiteral(" AND ((TA.LevelCode Like '1.02.%') ) ");
        c.docWhere = c.acctWhere + (unposted ? QString() : QStringLiteral(" AND (TV.DueTag = 1)"));
        int inRange = 0;
        for (const DailyRow& r : Load(c)) {
            const bool in = r.rowID == u"1002-RMB" || r.rowID == u"100201-RMB" || r.rowID == u"100202-RMB";
            const bool sum = r.rowID == u"-1-RMB" || r.rowID == u"0-RMB";
            const QString model = in ? r.rowID : sum ? QStringLiteral("1002-RMB") : QString();
            inRange += in ? 1 : 0;
            const DailyRow* same = model.isEmpty() ? nullptr : Find(whole, model);
            EXPECT_EQ(Show(r.f), same ? Show(same->f) : Show(Figures{})) << r.rowID.toStdString();
        }
        EXPECT_EQ(inRange, 3);
    }
}

// An end date before the begin date runs nothing and says so.
TEST_P(DailyBatchesTest, EndBeforeBeginIsRefused)
{
    const DailyBatches::Conditions c = Where(QDate(2026, 3, 10), QDate(2026, 3, 9), "RMB");
    BookBatch::BatchRunner runner = Runner();
    try {
        DailyBatches::RunBatch(runner, c);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("输入结束日期无效。"));
    }
    EXPECT_TRUE(runner.Memo().isEmpty());
}

// The form's empty list: the result table created empty opens through the
// provider with every column the grid binds, counts and sides included.
TEST_P(DailyBatchesTest, EmptyResultOpensThroughTheProvider)
{
    BookBatch::BatchRunner runner = Runner();
    runner.Run(DailyBatches::InitDataText());
    int recsOut = 0;
    Variant params, owner;
    const platform::DataPacket p = session->AS_GetRecords(QStringLiteral("QX_FINAcctDaily"), -1, recsOut,
                                                          platform::grMetaData, QStringLiteral("WHERE -1=1"), params, owner);
    EXPECT_TRUE(p.rows.empty());
    for (const char* f : {"RowID", "AcctID", "CurrCode", "InitBalanceQty", "InitBalancePrice", "InitDC", "InitBalance",
                          "InitBalanceFC", "DebitQty", "Debit", "DebitFC", "CreditQty", "Credit", "CreditFC", "BalanceQty",
                          "BalancePrice", "DC", "Balance", "BalanceFC", "DebitCount", "CreditCount", "AcctCode", "AcctName",
                          "FullName", "AcctType", "LevelCode", "Levels", "IsNode", "Frozen", "QtyEnter", "IsCashFlow",
                          "AcctCurrCode", "ACItemFormat", "AcctDC", "CurrName", "DeciDigit", "FormatStr", "UMName"})
        EXPECT_GE(p.FieldIndex(QLatin1String(f)), 0) << f;
    runner.Run(DailyBatches::DropResultText());
    runner.Run(DailyBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
}

// A user whose group may only read the daily report runs its batches and
// reads the rows; a group without that right reads an empty list.
TEST_P(DailyBatchesTest, AReaderOfTheReportRunsItsBatches)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    Db().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (7, '查账')"));
    Db().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (8, '出纳')"));
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                                "VALUES (7, 2073, '科目日报表', 2, '只读', 2073)"));
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-7"), QStringLiteral("李四"), Variant(), 0, 7);
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-8"), QStringLiteral("王五"), Variant(), 0, 8);
    const QDate day(2027, 1, 3);
    for (const char* user : {"李四", "王五"}) {
        SCOPED_TRACE(user);
        session = server->Connect(tallytest::ConnectionKind::Local);
        ASSERT_EQ(server->Login(*session, QString::fromUtf8(user), QString(), QStringLiteral("demo")), 0);
        BookBatch::BatchRunner runner = Runner();
        runner.Run(DailyBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        if (QString::fromUtf8(user) == u"李四") {
            DailyBatches::RunBatch(runner, Where(day, day, "RMB"));
            EXPECT_EQ(Compare(Read(), Reference(day, day, QStringLiteral("RMB"), true)).toStdString(), "");
        } else {
            try {
                DailyBatches::RunBatch(runner, Where(day, day, "RMB"));
            } catch (const platform::Error&) {
            }
            EXPECT_TRUE(Read().isEmpty());
        }
    }
}

// The conditions from the daily frame's record: the periods, currency and
// options as the balance tables read them, the two dates, both fragments.
TEST(DailyConditions, FromTheRecord)
{
    platform::ClientDataSet where;
    auto& defs = where.GetFieldDefs();
    for (const char* name : {"BeginPeriodID", "EndPeriodID"})
        defs.Add(QLatin1String(name), platform::FieldType::Integer);
    defs.Add(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    for (const char* name : {"DueTag", "BeingTag", "BeingBalanceTag"})
        defs.Add(QLatin1String(name), platform::FieldType::Boolean);
    for (const char* name : {"BeginDate", "EndDate"})
        defs.Add(QLatin1String(name), platform::FieldType::Date);
    where.CreateDataSet();
    where.AppendRecord({Variant(13), Variant(14), Variant(QStringLiteral("USD")), Variant(false), Variant(true),
                        Variant(false), Variant(platform::DateTime::FromDate(QDate(2027, 1, 31))),
                        Variant(platform::DateTime::FromDate(QDate(2027, 2, 2)))});
    const DailyBatches::Conditions c = ledger::DailyConditions(
        {&where, QStringLiteral(" AND (TA.Frozen = 0) "), QStringLiteral(" AND (TV.DueTag = 1)")}, {});
    EXPECT_EQ(c.beginPeriodID, 13);
    EXPECT_EQ(c.endPeriodID, 14);
    EXPECT_EQ(c.currCode, QStringLiteral("USD"));
    EXPECT_FALSE(c.dueTag);
    EXPECT_TRUE(c.beingTag);
    EXPECT_EQ(c.beginDate, QDate(2027, 1, 31));
    EXPECT_EQ(c.endDate, QDate(2027, 2, 2));
    EXPECT_EQ(c.acctWhere, QStringLiteral(" AND (TA.Frozen = 0) "));
    EXPECT_EQ(c.docWhere, QStringLiteral(" AND (TV.DueTag = 1)"));
    // The dates reach the batch as quoted yyyy-MM-dd literals, the end
    // bound as the day after the end date.
    const QString step = DailyBatches::DailyHooks(c).afterPostRows;
    EXPECT_TRUE(step.contains(QStringLiteral("'2027-01-31'")));
    EXPECT_TRUE(step.contains(QStringLiteral("'2027-02-03'")));
    EXPECT_FALSE(step.contains(QStringLiteral("@BeginDate")));
    EXPECT_FALSE(step.contains(QStringLiteral("@DayAfterEnd")));
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
