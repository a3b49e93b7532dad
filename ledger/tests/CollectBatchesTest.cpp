// The account summary's batch on the test ledger, run through a BatchRunner
// on an in-process session and read back through QX_FINAcctCollect: every
// row (accounts, types, total) against the sums of the voucher lines
// computed here in exact decimals, for a table of conditions written as the
// collect frame writes its fragment.

#include "ledger/CollectBatches.h"

#include "framework/common/VoucherNumberRule.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/data/DataPacket.h"

#include <functional>

using namespace ledgertest;

namespace {

constexpr int kWordFu = 3; // 付, the test's third voucher word

// One voucher line with its header, as the reference filters it.
struct LineRec {
    int acct = 0, period = 0, word = 0;
    QString cur, status, num;
    bool posted = false;
    Decimal debit, debitFC, credit, creditFC, qty, price;
    bool hasPrice = false;
};

// The figures of one result row; NULL read as 0 (counts too).
struct Figures {
    Decimal debit, debitFC, credit, creditFC, debitQty, creditQty, debitPrice, creditPrice;
    int debitCount = 0, creditCount = 0;
    bool hasDebitPrice = false, hasCreditPrice = false;
    QString acctCode;

    Figures& operator+=(const Figures& o)
    {
        debit += o.debit;
        debitFC += o.debitFC;
        credit += o.credit;
        creditFC += o.creditFC;
        debitQty += o.debitQty;
        creditQty += o.creditQty;
        debitCount += o.debitCount;
        creditCount += o.creditCount;
        return *this;
    }
};

bool operator==(const Figures& a, const Figures& b)
{
    return a.debit == b.debit && a.debitFC == b.debitFC && a.credit == b.credit && a.creditFC == b.creditFC &&
           a.debitQty == b.debitQty && a.creditQty == b.creditQty && a.debitCount == b.debitCount &&
           a.creditCount == b.creditCount && a.hasDebitPrice == b.hasDebitPrice && a.hasCreditPrice == b.hasCreditPrice &&
           a.debitPrice == b.debitPrice && a.creditPrice == b.creditPrice;
}

std::ostream& operator<<(std::ostream& os, const Figures& f)
{
    return os << "D " << f.debit.ToString().toStdString() << " / " << f.debitFC.ToString().toStdString() << " C "
              << f.credit.ToString().toStdString() << " / " << f.creditFC.ToString().toStdString() << " qty "
              << f.debitQty.ToString().toStdString() << " / " << f.creditQty.ToString().toStdString() << " count "
              << f.debitCount << " / " << f.creditCount << " price "
              << (f.hasDebitPrice ? f.debitPrice.ToString().toStdString() : "-") << " / "
              << (f.hasCreditPrice ? f.creditPrice.ToString().toStdString() : "-");
}

using Result = QMap<QString, Figures>; // by RowID

// The plain average of the prices, to six decimals (as the batch rounds).
Decimal Average(const QList<Decimal>& prices)
{
    Decimal sum;
    for (const Decimal& p : prices)
        sum += p;
    return Decimal::Divide(sum, Decimal::FromInteger(prices.size()), 6);
}

// The figures of the lines, as the batch makes them: per posting account
// and currency, then per account over itself and its descendants, per
// type and in total; prices averaged over the posting rows' averages.
Result Reference(const QList<LineRec>& lines, const QString& rowCur, bool allCurrencies)
{
    struct Posting {
        Figures f;
        QList<Decimal> debitPrices, creditPrices;
    };
    QMap<QPair<int, QString>, Posting> posting;
    for (const LineRec& l : lines) {
        Posting& p = posting[{l.acct, l.cur}];
        p.f.debit += l.debit;
        p.f.debitFC += l.debitFC;
        p.f.credit += l.credit;
        p.f.creditFC += l.creditFC;
        if (!l.debit.IsZero()) {
            p.f.debitQty += l.qty;
            ++p.f.debitCount;
            if (l.hasPrice)
                p.debitPrices << l.price;
        }
        if (!l.credit.IsZero()) {
            p.f.creditQty += l.qty;
            ++p.f.creditCount;
            if (l.hasPrice)
                p.creditPrices << l.price;
        }
    }
    struct Group {
        Figures f;
        QList<Decimal> debitPrices, creditPrices;
        bool any = false;
        void Add(const Posting& p)
        {
            any = true;
            f += p.f;
            if (!p.debitPrices.isEmpty())
                debitPrices << Average(p.debitPrices);
            if (!p.creditPrices.isEmpty())
                creditPrices << Average(p.creditPrices);
        }
        Figures Done() const
        {
            Figures out = f;
            out.hasDebitPrice = !debitPrices.isEmpty();
            out.hasCreditPrice = !creditPrices.isEmpty();
            if (out.hasDebitPrice)
                out.debitPrice = Average(debitPrices);
            if (out.hasCreditPrice)
                out.creditPrice = Average(creditPrices);
            return out;
        }
    };
    QMap<QString, Group> groups;
    Group total;
    for (auto it = posting.cbegin(); it != posting.cend(); ++it) {
        const Account* leaf = LedgerBook::Find(it.key().first);
        for (const Account& a : Chart())
            if (a.type == leaf->type && QLatin1String(leaf->levelCode).startsWith(QLatin1String(a.levelCode)))
                groups[QStringLiteral("%1-%2").arg(a.id).arg(rowCur)].Add(it.value());
        groups[QStringLiteral("-%1-%2").arg(leaf->type).arg(rowCur)].Add(it.value());
        total.Add(it.value());
    }
    Result out;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        out[it.key()] = it.value().Done();
    if (total.any || allCurrencies)
        out[QStringLiteral("0-") + rowCur] = total.Done();
    return out;
}

// The collect frame's fragment: posted state, currency, voucher words,
// voucher numbers, in the frame's order and form.
QString Fragment(const QString& due, const QString& cur, const QList<int>& words, const QString& numbers)
{
    QString f = due;
    if (!cur.isEmpty())
        f = f.isEmpty() ? QStringLiteral("TB.ItCur = '%1'").arg(cur) : QStringLiteral("TB.ItCur = '%1' AND ").arg(cur) + f;
    if (!words.isEmpty()) {
        QStringList list;
        for (int w : words)
            list << QStringLiteral("TV.NumCa = %1").arg(w);
        const QString l = list.join(QStringLiteral(" OR "));
        f = f.isEmpty() ? u'(' + l + QStringLiteral(") ") : f + QStringLiteral(" AND (") + l + QStringLiteral(") ");
    }
    if (!numbers.isEmpty())
        f = f.isEmpty() ? numbers : f + QStringLiteral(" AND ") + numbers;
    return f.isEmpty() ? f : QStringLiteral(" AND ") + f;
}

// The collect frame's number range.
QString Range(int begin, int end) { return VoucherNumberRule::RangeText(QStringLiteral("TV.DocNum"), begin, end); }

// Whole number of a voucher number as the batch reads it (one to nine
// ASCII digits), else -1.
int WholeNumber(const QString& num)
{
    if (num.isEmpty() || num.size() > 9)
        return -1;
    for (QChar c : num)
        if (c < u'0' || c > u'9')
            return -1;
    return num.toInt();
}

class CollectBatchesTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        book->SeedVouchers();
        SeedLocal();
    }

    // Period 16 (2027-04): decimal quantities and prices, a line with both
    // sides, numbers that are no plain whole number, a third word, a
    // cancelled voucher, a posted one.
    void SeedLocal()
    {
        Db().Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem) VALUES "
                                    "(2101, %1, '付', 3, 0)")
                         .arg(kWordFu));
        book->AddVoucher({16001, 16, kWordJi, QStringLiteral("1"), "CG",
                          {{1403, "USD", "280", "", "40", "", "0.5"}, {2202, "RMB", "", "280", "", "280", ""}}});
        book->AddVoucher({16002, 16, kWordJi, QStringLiteral("2"), "CG",
                          {{1001, "RMB", "30", "5", "30", "5", ""}, {2202, "RMB", "", "25", "", "25", ""}}});
        book->AddVoucher({16003, 16, kWordShou, QStringLiteral("0003"), "CG",
                          {{11220102, "RMB", "12.34", "", "12.34", "", ""}, {1001, "RMB", "", "12.34", "", "12.34", ""}}});
        book->AddTransfer(16004, 16, 112202, 2202, "1.01", kWordJi, QStringLiteral("X1"));
        book->AddTransfer(16005, 16, 100201, 2202, "2", kWordJi, QStringLiteral("１２"));
        book->AddTransfer(16006, 16, 1001, 2202, "999", kWordShou, QStringLiteral("7"), "CA");
        book->AddVoucher({16007, 16, kWordJi, QStringLiteral("4"), "AC",
                          {{1403, "USD", "70", "", "10", "", "0.25"}, {100202, "USD", "", "70", "", "10", ""}}});
        book->AddTransfer(16008, 16, 2202, 100201, "40", kWordFu, QStringLiteral("1"));
        Db().Execute(QStringLiteral("UPDATE T0210100 SET NumDesc = '付' WHERE DocEntry = 16008"));
        Db().Execute(QStringLiteral("UPDATE T0210100 SET DueTag = 1 WHERE DocEntry = 16007"));
        Db().Execute(QStringLiteral("UPDATE T0210120 SET Price = 560 WHERE DocEntry = 16001 AND DocIt = 1"));
        Db().Execute(QStringLiteral("UPDATE T0210120 SET Price = 280 WHERE DocEntry = 16007 AND DocIt = 1"));
        Db().Execute(QStringLiteral("UPDATE T0210120 SET Price = 7.5 WHERE DocEntry = 16007 AND DocIt = 2"));
    }

    AccountSetDb& Db() { return book->Db(); }

    BookBatch::BatchRunner Runner() { return SessionRunner(session.get()); }

    static CollectBatches::Conditions Where(int from, int to, const QString& cur, const QString& acctWhere)
    {
        CollectBatches::Conditions c;
        c.beginPeriodID = from;
        c.endPeriodID = to;
        c.currCode = cur;
        c.systemCurrency = QStringLiteral("RMB");
        c.acctWhere = acctWhere;
        return c;
    }

    platform::DataPacket Packet(const QString& command)
    {
        int recsOut = 0;
        Variant params, owner;
        return session->AS_GetRecords(QStringLiteral("QX_FINAcctCollect"), -1, recsOut, platform::grMetaData, command,
                                      params, owner);
    }

    static QString Text(const platform::DataPacket& p, size_t r, const char* field)
    {
        const int i = p.FieldIndex(QLatin1String(field));
        EXPECT_GE(i, 0) << field;
        if (i < 0)
            return QString();
        const Variant& v = p.rows[r].Value(size_t(i));
        return v.IsEmpty() || v.IsNull() ? QString() : v.ToString();
    }

    static Decimal Dec(const QString& t) { return t.isEmpty() ? Decimal() : *Decimal::FromString(t); }

    // Runs the batch and reads every row.
    Result Load(const CollectBatches::Conditions& c)
    {
        BookBatch::BatchRunner runner = Runner();
        CollectBatches::RunBatch(runner, c);
        return Read(QStringLiteral("WHERE 1 = 1"));
    }

    Result Read(const QString& command)
    {
        const platform::DataPacket p = Packet(command);
        Result out;
        for (size_t r = 0; r < p.rows.size(); ++r) {
            Figures f;
            f.debit = Dec(Text(p, r, "Debit"));
            f.debitFC = Dec(Text(p, r, "DebitFC"));
            f.credit = Dec(Text(p, r, "Credit"));
            f.creditFC = Dec(Text(p, r, "CreditFC"));
            f.debitQty = Dec(Text(p, r, "DebitQty"));
            f.creditQty = Dec(Text(p, r, "CreditQty"));
            f.debitCount = Text(p, r, "DebitCount").toInt();
            f.creditCount = Text(p, r, "CreditCount").toInt();
            const QString dp = Text(p, r, "DebitPrice"), cp = Text(p, r, "CreditPrice");
            f.hasDebitPrice = !dp.isEmpty();
            f.hasCreditPrice = !cp.isEmpty();
            f.debitPrice = Dec(dp);
            f.creditPrice = Dec(cp);
            f.acctCode = Text(p, r, "AcctCode");
            out[Text(p, r, "RowID")] = f;
        }
        return out;
    }

    QList<LineRec> Lines(int from, int to, const std::function<bool(const LineRec&)>& keep)
    {
        QList<LineRec> out;
        for (const QList<Variant>& r :
             Db().Rows(QStringLiteral("SELECT TB.ItAcctID, TB.ItCur, TB.ItDebit, TB.ItDebitFC, TB.ItCredit, TB.ItCreditFC, "
                                      "TB.Qty, TB.Price, TV.PeriodID, TV.DocStatus, TV.NumCa, TV.DocNum, TV.DueTag FROM "
                                      "T0210120 TB INNER JOIN T0210100 TV ON TV.DocEntry = TB.DocEntry"))) {
            LineRec l;
            l.acct = r[0].ToInt();
            l.cur = r[1].ToString().trimmed();
            l.debit = glref::Dec(r[2]);
            l.debitFC = glref::Dec(r[3]);
            l.credit = glref::Dec(r[4]);
            l.creditFC = glref::Dec(r[5]);
            l.qty = glref::Dec(r[6]);
            l.hasPrice = !r[7].IsNull() && !r[7].IsEmpty();
            l.price = glref::Dec(r[7]);
            l.period = r[8].ToInt();
            l.status = r[9].ToString().trimmed();
            l.word = r[10].ToInt();
            l.num = r[11].ToString();
            l.posted = r[12].ToBool();
            if (l.period >= from && l.period <= to && l.status != u"CA" && keep(l))
                out << l;
        }
        return out;
    }

    static void ExpectSame(const Result& got, const Result& want)
    {
        EXPECT_EQ(got.keys(), want.keys());
        for (auto it = want.cbegin(); it != want.cend(); ++it) {
            if (got.contains(it.key())) {
                EXPECT_EQ(got[it.key()], it.value()) << it.key().toStdString();
            }
        }
    }
};

struct Case {
    const char* name;
    int from, to;
    const char* cur;                        // "ALLCUR" or a currency
    QString due;                            // "", "TV.DueTag = 1", "TV.DueTag = 0"
    QList<int> words;
    int beginNum = 0, endNum = 0;
    std::function<bool(const LineRec&)> keep; // besides period, status, currency
};

// Every row of the summary equals the sums of the voucher lines the
// conditions select: parents the sums of their descendants, type rows and
// the total the sums of the posting accounts, exact.
TEST_P(CollectBatchesTest, RowsEqualTheSumsOfTheSelectedLines)
{
    const auto any = [](const LineRec&) { return true; };
    const QList<Case> cases{
        {"every period, all currencies", 2, 16, "ALLCUR", {}, {}, 0, 0, any},
        {"one foreign currency", 2, 16, "USD", {}, {}, 0, 0, any},
        {"the system currency", 13, 16, "RMB", {}, {}, 0, 0, any},
        {"two words of three", 13, 16, "ALLCUR", {}, {kWordJi, kWordShou}, 0, 0,
         [](const LineRec& l) { return l.word == kWordJi || l.word == kWordShou; }},
        {"one word", 2, 16, "ALLCUR", {}, {kWordFu}, 0, 0, [](const LineRec& l) { return l.word == kWordFu; }},
        {"only the end number", 13, 16, "ALLCUR", {}, {}, 0, 3, [](const LineRec& l) { return WholeNumber(l.num) == 3; }},
        {"only the begin number", 13, 16, "ALLCUR", {}, {}, 2, 0, [](const LineRec& l) { return WholeNumber(l.num) == 2; }},
        {"a number range beside numbers that are no whole number", 16, 16, "ALLCUR", {}, {}, 1, 12,
         [](const LineRec& l) { return WholeNumber(l.num) >= 1 && WholeNumber(l.num) <= 12; }},
        {"posted vouchers", 2, 16, "ALLCUR", QStringLiteral("TV.DueTag = 1"), {}, 0, 0,
         [](const LineRec& l) { return l.posted; }},
        {"unposted vouchers", 2, 16, "ALLCUR", QStringLiteral("TV.DueTag = 0"), {}, 0, 0,
         [](const LineRec& l) { return !l.posted; }},
        {"currency, word and number together", 2, 16, "USD", QString(), {kWordJi}, 1, 4,
         [](const LineRec& l) { return l.word == kWordJi && WholeNumber(l.num) >= 1 && WholeNumber(l.num) <= 4; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString cur = QLatin1String(k.cur);
        const bool all = cur == u"ALLCUR";
        const QString where = Fragment(k.due, all ? QString() : cur, k.words,
                                       Range(k.beginNum, k.endNum));
        const QList<LineRec> lines =
            Lines(k.from, k.to, [&](const LineRec& l) { return (all || l.cur == cur) && k.keep(l); });
        ASSERT_FALSE(lines.isEmpty()) << "the case selects no line";
        const Result got = Load(Where(k.from, k.to, cur, where));
        ExpectSame(got, Reference(lines, all ? QStringLiteral("RMB") : cur, all));
    }
}

// The figures a reader checks by hand: a line with both amounts counts on
// both sides, decimal quantities and prices stay whole, a parent adds up
// its descendants' counts, type and total rows add up the top-level
// accounts; rows without an account have no AcctCode.
TEST_P(CollectBatchesTest, CountsQuantitiesAndRollUpOfOnePeriod)
{
    const Result r = Load(Where(16, 16, QStringLiteral("ALLCUR"), QString()));
    const Figures cash = r.value(QStringLiteral("1001-RMB"));
    EXPECT_EQ(cash.debit, D("30"));
    EXPECT_EQ(cash.credit, D("17.34"));
    EXPECT_EQ(cash.debitCount, 1);
    EXPECT_EQ(cash.creditCount, 2); // the line with both sides and 收0003; the cancelled 收7 left out
    const Figures goods = r.value(QStringLiteral("1403-RMB"));
    EXPECT_EQ(goods.debitQty, D("0.75"));
    EXPECT_EQ(goods.debitPrice, D("420"));
    EXPECT_EQ(goods.debitFC, D("50"));
    EXPECT_FALSE(goods.hasCreditPrice);
    // 1122 = 112201 (11220102) + 112202.
    const Figures receivable = r.value(QStringLiteral("1122-RMB"));
    EXPECT_EQ(receivable.debit, D("13.35"));
    EXPECT_EQ(receivable.debitCount, 2);
    EXPECT_EQ(r.value(QStringLiteral("112201-RMB")).debitCount, 1);
    // Type and total rows against the top-level accounts.
    QMap<int, Figures> byType;
    Figures top;
    for (const Account& a : Chart())
        if (a.levels == 1 && r.contains(QStringLiteral("%1-RMB").arg(a.id))) {
            byType[a.type] += r[QStringLiteral("%1-RMB").arg(a.id)];
            top += r[QStringLiteral("%1-RMB").arg(a.id)];
        }
    for (int type : {1, 2}) {
        const Figures t = r.value(QStringLiteral("-%1-RMB").arg(type));
        EXPECT_EQ(t.debit, byType[type].debit) << type;
        EXPECT_EQ(t.credit, byType[type].credit) << type;
        EXPECT_EQ(t.debitCount, byType[type].debitCount) << type;
        EXPECT_EQ(t.creditCount, byType[type].creditCount) << type;
        EXPECT_TRUE(t.acctCode.isEmpty());
    }
    const Figures total = r.value(QStringLiteral("0-RMB"));
    EXPECT_EQ(total.debit, top.debit);
    EXPECT_EQ(total.credit, top.credit);
    EXPECT_EQ(total.debit, total.credit);
    EXPECT_EQ(total.debitCount, top.debitCount);
    EXPECT_EQ(total.creditCount, top.creditCount);
    EXPECT_TRUE(total.acctCode.isEmpty());
}

// No line: one currency gives no row at all, all currencies exactly one
// empty total row; the empty result table opens with the list's fields.
TEST_P(CollectBatchesTest, EmptyResults)
{
    EXPECT_TRUE(Load(Where(2, 16, QStringLiteral("EUR"), Fragment({}, QStringLiteral("EUR"), {}, {}))).isEmpty());
    const Result all = Load(Where(20, 24, QStringLiteral("ALLCUR"), QString()));
    ASSERT_EQ(all.keys(), QStringList{QStringLiteral("0-RMB")});
    EXPECT_EQ(all.first(), Figures{});
    // A number range that only numbers with letters would fall in.
    EXPECT_TRUE(Load(Where(16, 16, QStringLiteral("RMB"),
                           Fragment({}, QStringLiteral("RMB"), {}, Range(100, 200))))
                    .isEmpty());

    Runner().Run(CollectBatches::InitDataText());
    const platform::DataPacket p = Packet(QStringLiteral("WHERE -1=1"));
    EXPECT_TRUE(p.rows.empty());
    for (const char* f : {"RowID", "AcctID", "CurrCode", "Debit", "DebitFC", "Credit", "CreditFC", "DebitQty", "CreditQty",
                          "DebitCount", "CreditCount", "DebitPrice", "CreditPrice", "NullString", "AcctCode", "AcctName",
                          "FullName", "AcctDC", "AcctType", "LevelCode", "Levels", "IsNode", "Frozen", "FormatStr"})
        EXPECT_GE(p.FieldIndex(QLatin1String(f)), 0) << f;
    Runner().Run(CollectBatches::DropResultText());
    EXPECT_ANY_THROW(Runner().Run(QStringLiteral("SELECT COUNT(*) FROM #TAcctCollect")));
}

// The list as the form reads it: the level filter keeps rows without an
// account, type rows follow the accounts of their type, the total comes
// last; the account attributes are the chart's.
TEST_P(CollectBatchesTest, ProviderOrderAndAttributes)
{
    BookBatch::BatchRunner runner = Runner();
    CollectBatches::RunBatch(runner, Where(2, 16, QStringLiteral("USD"), Fragment({}, QStringLiteral("USD"), {}, {})));
    const platform::DataPacket p =
        Packet(QStringLiteral("WHERE ((Levels >= 1 AND Levels <= 1) OR (AcctCode IS NULL)) ORDER BY AcctType, LevelCode"));
    QStringList order;
    for (size_t r = 0; r < p.rows.size(); ++r)
        order << Text(p, r, "RowID");
    EXPECT_EQ(order, (QStringList{QStringLiteral("1002-USD"), QStringLiteral("1403-USD"), QStringLiteral("-1-USD"),
                                  QStringLiteral("0-USD")}));
    const auto row = [&](const QString& id) {
        for (size_t r = 0; r < p.rows.size(); ++r)
            if (Text(p, r, "RowID") == id)
                return r;
        ADD_FAILURE() << id.toStdString();
        return size_t(0);
    };
    const size_t goods = row(QStringLiteral("1403-USD"));
    EXPECT_EQ(Text(p, goods, "AcctCode"), QStringLiteral("1403"));
    EXPECT_EQ(Text(p, goods, "AcctDC").trimmed(), QStringLiteral("D"));
    EXPECT_EQ(Text(p, goods, "Levels").toInt(), 1);
    Db().Execute(QStringLiteral("UPDATE T0100035 SET FormatStr = ',0.00' WHERE CurrCode = 'USD'"));
    const platform::DataPacket again = Packet(QStringLiteral("WHERE AcctID = 1403"));
    ASSERT_EQ(again.rows.size(), 1u);
    EXPECT_EQ(Text(again, 0, "FormatStr"), QStringLiteral(",0.00"));
    const size_t type = row(QStringLiteral("-1-USD"));
    EXPECT_EQ(Text(p, type, "AcctType").toInt(), 1);
    EXPECT_EQ(Text(p, type, "Levels").toInt(), 0);
    EXPECT_TRUE(Text(p, type, "AcctCode").isEmpty());
}

// The batch's own text: a currency keeps to its lines even when the
// fragment does not say so; the frame's fragment is inserted last, as it
// stands; a quote in the currency is doubled.
TEST_P(CollectBatchesTest, CurrencyModeAndFragment)
{
    const Result usd = Load(Where(3, 3, QStringLiteral("USD"), QString()));
    EXPECT_EQ(usd.value(QStringLiteral("0-USD")).debit, D("490"));
    EXPECT_FALSE(usd.contains(QStringLiteral("2202-USD")));
    const QString text = BookBatch::Fill(CollectBatches::CollectText(Where(3, 3, QStringLiteral("U'S"), QString())),
                                        CollectBatches::CollectParams(Where(3, 3, QStringLiteral("U'S"), QStringLiteral(" AND @EndPeriod = 1"))));
    EXPECT_TRUE(text.contains(QStringLiteral("TB.ItCur = 'U''S'")));
    EXPECT_TRUE(text.contains(QStringLiteral(" AND @EndPeriod = 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("@CurrCode")));
}

// A user whose group may only read the summary runs its batch (it reads
// the voucher tables and the chart the provider declares) and reads the
// rows; a group without that right gets an empty list.
TEST_P(CollectBatchesTest, AReaderOfTheSummaryRunsItsBatch)
{
    AddReaders(2075, "科目汇总表");
    AsEachReader([&](bool reader) {
        if (reader) {
            EXPECT_EQ(Load(Where(16, 16, QStringLiteral("ALLCUR"), QString())).value(QStringLiteral("1001-RMB")).debit,
                      D("30"));
        } else {
            BookBatch::BatchRunner runner = Runner();
            try {
                CollectBatches::RunBatch(runner, Where(16, 16, QStringLiteral("ALLCUR"), QString()));
            } catch (const platform::Error&) {
            }
            EXPECT_TRUE(Read(QStringLiteral("WHERE 1 = 1")).isEmpty());
        }
    });
}

TEST(VoucherNumberRange, Forms)
{
    EXPECT_TRUE(Range(0, 0).isEmpty());
    EXPECT_TRUE(Range(-3, 0).isEmpty());
    EXPECT_TRUE(Range(0, 5).endsWith(QStringLiteral(" BETWEEN 5 AND 5)")));
    EXPECT_TRUE(Range(4, 0).endsWith(QStringLiteral(" BETWEEN 4 AND 4)")));
    EXPECT_TRUE(Range(2, 9).endsWith(QStringLiteral(" BETWEEN 2 AND 9)")));
    EXPECT_TRUE(Range(2, 9).startsWith(QStringLiteral("(CASE WHEN LEN(TV.DocNum) BETWEEN 1 AND 9")));
}

INSTANTIATE_TEST_SUITE_P(Backends, CollectBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
