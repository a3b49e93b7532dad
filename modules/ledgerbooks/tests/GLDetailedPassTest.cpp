// The detailed ledger's client pass over lists built here: opening rows,
// running balances and their sides, daily, period and year totals, unit
// prices, the currency modes, the offsetting view, and exact sums over
// many small lines.

#include "modules/ledgerbooks/GLDetailedPass.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDate>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

// Runs the detailed ledger pass over small in-memory lists and checks the rows it leaves behind.
// Tests fill a list line by line, set the opening figures and book options, run the pass in place,
// then read cells back by row number, row 0 being the opening row. Because the pass writes its
// added rows into the same list, a list must be emptied or copied before it is run again. The
// printer here sits in the global namespace with QString, where GoogleTest finds it by
// argument-dependent lookup and so shows readable text on failure. The last test gives several
// ledgers to the threaded runner and compares them with single runs.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using GLDetailedPass::Book;
using GLDetailedPass::Figures;
using GLDetailedPass::Period;
using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

// Dereferences the parse result unchecked, so the text must be a valid decimal literal. Going
// through text rather than a double keeps values such as 0.07 exact.
Decimal D(const char* text) { return *Decimal::FromString(QString::fromLatin1(text)); }
platform::DateTime Day(int y, int m, int d) { return platform::DateTime::FromDate(QDate(y, m, d)); }

// Periods 1 to 12 of 2024 (ids 101..112) and of 2025 (ids 201..212).
QList<Period> Periods(int fromId, int toId)
{
    // Both bounds are inclusive, and ids between the years (113 to 200) simply do not exist:
    // Periods(111, 201) gives 111, 112 and 201. Bounds that match nothing give an empty list.
    QList<Period> out;
    for (int year : {2024, 2025}) {
        for (int no = 1; no <= 12; ++no) {
            const int id = (year - 2023) * 100 + no;
            if (id < fromId || id > toId)
                continue;
            // The last day is found as the first of the next month minus one day, which handles
            // month lengths and leap years: period 102 ends on 29 February 2024.
            const QDate first(year, no, 1);
            out.append(Period{id, year, no, QStringLiteral("%1年%2期").arg(year).arg(no),
                              platform::DateTime::FromDate(first),
                              platform::DateTime::FromDate(first.addMonths(1).addDays(-1))});
        }
    }
    return out;
}

// Filled by position in the tests, so the order of the fields matters: {103, day, "0", "800"} is a
// credit of 800. Trailing fields left out keep their defaults, no amount and rate 1.
struct Line {
    int periodId;
    platform::DateTime date;
    const char* debit = "0";
    const char* credit = "0";
    const char* debitQty = "0";
    const char* creditQty = "0";
    const char* debitFC = "0";
    const char* creditFC = "0";
    const char* rate = "1";
};

// GoogleTest builds a new fixture for each test, so changes to the book or the opening figures do
// not leak between tests, but they do persist between the rounds of a loop inside one test.
class LedgerPass : public ::testing::Test {
protected:
    LedgerPass()
    {
        // The fields have to be defined before CreateDataSet builds the list from them. Add, At
        // and the pass look fields up by name, so a column used there needs an entry here.
        auto& defs = list.GetFieldDefs();
        for (const char* name : {"RowID", "PeriodName", "DocSNum", "AcctCode", "AcctName", "AcctDC", "ItExExplanation",
                                 "ItCur", "CurrName", "UMName", "DebitUMName", "CreditUMName", "FormatStr",
                                 "PrintAcctName", "PrintAcctCode"})
            defs.Add(QLatin1String(name), FieldType::WideString, 128);
        for (const char* name : {"ObjType", "DocEntry", "BaseType", "BaseEntry", "PeriodID", "PeriodNo", "DocMonth",
                                 "DocDay", "ItNum", "DeciDigit", "PrintGroup"})
            defs.Add(QLatin1String(name), FieldType::Integer);
        defs.Add(QStringLiteral("DocDate"), FieldType::DateTime);
        for (const char* name : {"ExchRate", "ItTotalFC", "ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC",
                                 "DebitQty", "CreditQty", "Qty", "Price", "DebitPrice", "CreditPrice",
                                 "BalancePrice", "ItBalance", "ItBalanceFC"})
            defs.Add(QLatin1String(name), FieldType::Float);
        defs.Add(QStringLiteral("DueTag"), FieldType::Boolean);
        list.CreateDataSet();
        // Defaults are a debit account in all-currencies mode with prices to two decimals. Tests
        // change just the options they are about; the first period set here is overwritten by the
        // fixture's Run.
        book.direction = QStringLiteral("D");
        book.currMode = QStringLiteral("ALLCUR");
        book.currCode = QStringLiteral("RMB");
        book.fixRate = Decimal::FromInteger(1);
        book.priceDigits = 2;
        book.formatStr = QStringLiteral(",0.00");
        book.umName = QStringLiteral("件");
        book.acctName = QStringLiteral("库存商品");
        book.acctCode = QStringLiteral("1405");
        book.beginPeriodId = 103;
    }

    void Add(const Line& l)
    {
        // Counted before the append, so the first line is 1. RowID, DocEntry, the voucher number
        // and the "line n" text share this number, and it starts again at 1 once the list is
        // emptied.
        const int n = list.RecordCount() + 1;
        list.Append();
        Set("RowID", QString::number(n));
        Set("ObjType", 2101);
        Set("DocEntry", n);
        Set("PeriodID", l.periodId);
        // Matches the id scheme of Periods: 103 gives period 3 and 201 gives period 1.
        Set("PeriodNo", l.periodId % 100);
        Set("DocDate", l.date);
        Set("DocSNum", QStringLiteral("记%1").arg(n));
        Set("AcctCode", QStringLiteral("140501"));
        Set("ItExExplanation", QStringLiteral("line %1").arg(n));
        Set("ItDebit", D(l.debit).ToVariant());
        Set("ItCredit", D(l.credit).ToVariant());
        Set("DebitQty", D(l.debitQty).ToVariant());
        Set("CreditQty", D(l.creditQty).ToVariant());
        Set("ItDebitFC", D(l.debitFC).ToVariant());
        Set("ItCreditFC", D(l.creditFC).ToVariant());
        Set("ExchRate", D(l.rate).ToVariant());
        Set("DeciDigit", 2);
        Set("DebitUMName", QStringLiteral("件"));
        Set("CreditUMName", QStringLiteral("件"));
        list.Post();
    }
    void Set(const char* name, const Variant& v) { list.FieldByName(QLatin1String(name)).SetValue(v); }

    // Sets the book's first period to the start of the range, so the two cannot disagree. The
    // inner call needs its namespace, since the plain name would find this method.
    bool Run(int fromId, int toId)
    {
        book.beginPeriodId = fromId;
        return GLDetailedPass::Run(list, Periods(fromId, toId), opening, book);
    }

    Variant At(int row, const char* name) { return list.ValueAt(row, list.FieldByName(QLatin1String(name)).Index()); }
    QString Text(int row, const char* name)
    {
        const Variant v = At(row, name);
        return v.IsEmpty() ? QString() : v.ToString();
    }
    // A number as its shortest text, empty for null.
    QString Num(int row, const char* name)
    {
        // Converting to Decimal lets expectations be written as plain decimal text, whatever type
        // the cell holds. An empty result means a null cell, which the tests tell apart from a
        // number.
        const Variant v = At(row, name);
        return v.IsEmpty() ? QString() : Decimal::FromVariant(v).ToString();
    }
    // Every row as "text:balance".
    QStringList Balances()
    {
        QStringList out;
        for (int r = 0; r < list.RecordCount(); ++r)
            out << Text(r, "ItExExplanation") + QLatin1Char(':') + Num(r, "ItBalance");
        return out;
    }
    QStringList Kinds()
    {
        QStringList out;
        for (int r = 0; r < list.RecordCount(); ++r)
            out << Text(r, "ItExExplanation");
        return out;
    }

    ClientDataSet list;
    Book book;
    Figures opening;
};

TEST_F(LedgerPass, CreditAccountRunsOnItsOwnSide)
{
    // Opening values are signed as debit minus credit, so -1000 is a credit balance of 1000. On a
    // credit account it is shown positive: 1000 - 300 = 700, then 700 + 800 = 1500.
    book.direction = QStringLiteral("C");
    opening.found = true;
    opening.value = D("-1000");
    Add({103, Day(2024, 3, 5), "300"});
    Add({103, Day(2024, 3, 6), "0", "800"});
    ASSERT_TRUE(Run(103, 103));
    EXPECT_EQ(Balances(), (QStringList{"期初余额:1000", "line 1:700", "line 2:1500", "本期合计:1500",
                                       "本年累计:1500"}));
    EXPECT_EQ(GLDetailedPass::DirectionText(At(0, "ItBalance"), book.direction), QStringLiteral("贷"));
    EXPECT_EQ(Text(0, "AcctDC"), QStringLiteral("C"));
    EXPECT_EQ(Num(3, "ItDebit"), QStringLiteral("300"));
    EXPECT_EQ(Num(3, "ItCredit"), QStringLiteral("800"));
}

TEST_F(LedgerPass, DebitAccountBelowZeroAndAtZero)
{
    opening.found = true;
    opening.value = D("100");
    // 100 - 150 = -50 stays negative on the debit account, and adding 50 brings it to zero, which
    // is stored as null rather than 0. The totals after it carry the same null balance.
    Add({103, Day(2024, 3, 5), "0", "150"});
    Add({103, Day(2024, 3, 5), "50"});
    ASSERT_TRUE(Run(103, 103));
    EXPECT_EQ(Balances(), (QStringList{"期初余额:100", "line 1:-50", "line 2:", "本期合计:", "本年累计:"}));
    // The side comes from the sign and the account's direction together: -50 reads as credit on a
    // debit account and as debit on a credit account, while a null balance reads as level. For a
    // direction that is neither D nor C, the third argument comes back unchanged.
    EXPECT_EQ(GLDetailedPass::DirectionText(At(1, "ItBalance"), QStringLiteral("D")), QStringLiteral("贷"));
    EXPECT_EQ(GLDetailedPass::DirectionText(At(2, "ItBalance"), QStringLiteral("D")), QStringLiteral("平"));
    EXPECT_EQ(GLDetailedPass::DirectionText(At(0, "ItBalance"), QStringLiteral("D")), QStringLiteral("借"));
    EXPECT_EQ(GLDetailedPass::DirectionText(At(1, "ItBalance"), QStringLiteral("C")), QStringLiteral("借"));
    EXPECT_EQ(GLDetailedPass::DirectionText(Variant(5.0), QStringLiteral("X"), QStringLiteral("own")),
              QStringLiteral("own"));
}

TEST_F(LedgerPass, OpeningRowNamesYearStartOrPeriodStart)
{
    // Period 101 is the first of its year, so the opening row is named for the year start; 104 is
    // not, so it is named for the period start.
    ASSERT_TRUE(Run(101, 101));
    EXPECT_EQ(Text(0, "ItExExplanation"), QStringLiteral("年初余额"));
    // The first run left its opening and total rows in the list; without emptying it they would be
    // taken as lines of the second run.
    list.EmptyDataSet();
    ASSERT_TRUE(Run(104, 104));
    EXPECT_EQ(Text(0, "ItExExplanation"), QStringLiteral("期初余额"));
    EXPECT_EQ(Num(0, "PeriodNo"), QStringLiteral("4"));
    // The opening row is dated on the first day of the range's first period.
    EXPECT_EQ(At(0, "DocDate").ToDateTime().Date(), QDate(2024, 4, 1));
}

TEST_F(LedgerPass, DailyTotalsKeptOnlyWhenAsked)
{
    for (bool daySum : {true, false}) {
        SCOPED_TRACE(daySum);
        list.EmptyDataSet();
        book.showDaySum = daySum;
        Add({103, Day(2024, 3, 5), "10"});
        Add({103, Day(2024, 3, 5), "20"});
        Add({103, Day(2024, 3, 6), "0", "5"});
        ASSERT_TRUE(Run(103, 103));
        // The balance runs 10, 30, then 30 - 5 = 25, and a daily total repeats the balance of its
        // day's last line. Leaving the daily totals out must not change the other rows.
        QStringList expected{"期初余额:", "line 1:10", "line 2:30", "本日合计:30", "line 3:25", "本日合计:25",
                             "本期合计:25", "本年累计:25"};
        if (!daySum)
            expected.removeAll(QStringLiteral("本日合计:30")), expected.removeAll(QStringLiteral("本日合计:25"));
        EXPECT_EQ(Balances(), expected);
        const int day = daySum ? 3 : -1;
        if (day > 0) {
            EXPECT_EQ(Num(day, "ItDebit"), QStringLiteral("30"));
            EXPECT_EQ(Num(day, "DocDay"), QStringLiteral("5"));
        }
        // Added rows have distinct negative keys, the same whether the
        // daily totals are kept or not.
        const int last = list.RecordCount() - 1;
        // The full layout has five added rows: the opening row, two daily totals, the period total
        // and the year total. They take the keys -4 to -8, and the last one stays -8 without the
        // daily totals, so those keys are used up even when the rows are dropped.
        EXPECT_EQ(Text(last, "RowID"), QStringLiteral("-8"));
        EXPECT_EQ(Text(0, "RowID"), QStringLiteral("-4"));
        EXPECT_EQ(Num(last, "ItNum"), QStringLiteral("-1"));
        EXPECT_EQ(At(last, "DueTag").ToBool(), false);
        EXPECT_FALSE(At(last, "DueTag").IsEmpty());
        // The pass leaves no pending changes, although Add posted lines and the pass added rows,
        // and it puts the cursor back on the first row.
        EXPECT_EQ(list.ChangeCount(), 0);
        EXPECT_EQ(list.RecNo(), 1);
    }
}

TEST_F(LedgerPass, PeriodTotalsOnlyForPeriodsWithLines)
{
    Add({103, Day(2024, 3, 10), "100"});
    Add({105, Day(2024, 5, 2), "40"});
    Add({105, Day(2024, 5, 2), "0", "15"});
    // The range covers 103 to 106, but 104 and 106 have no lines and so get no totals. The balance
    // still runs on across the gap, from 100 to 140.
    ASSERT_TRUE(Run(103, 106));
    EXPECT_EQ(Balances(), (QStringList{"期初余额:", "line 1:100", "本期合计:100", "本年累计:100", "line 2:140",
                                       "line 3:125", "本期合计:125", "本年累计:125"}));
    EXPECT_EQ(Num(2, "PeriodNo"), QStringLiteral("3"));
    // A period total is dated on the last day of its own period, not on the date of its last line.
    EXPECT_EQ(At(2, "DocDate").ToDateTime().Date(), QDate(2024, 3, 31));
    EXPECT_EQ(Num(6, "PeriodNo"), QStringLiteral("5"));
    EXPECT_EQ(Num(6, "PeriodID"), QStringLiteral("105"));
    EXPECT_EQ(Text(6, "PeriodName"), QStringLiteral("2024年5期"));
    EXPECT_EQ(At(6, "DocDate").ToDateTime().Date(), QDate(2024, 5, 31));
    EXPECT_EQ(Num(6, "ItDebit"), QStringLiteral("40"));
    EXPECT_EQ(Num(6, "ItCredit"), QStringLiteral("15"));
    // The year total adds up both periods, 100 + 40 = 140, where the period total just before it
    // holds 40.
    EXPECT_EQ(Num(7, "ItDebit"), QStringLiteral("140"));
}

TEST_F(LedgerPass, YearToDateRestartsInTheNewYear)
{
    opening.found = true;
    opening.value = D("1000");
    // What the year had already turned over before the range starts. The 2024 total adds the line
    // to it, 400 + 50 = 450, with the credit staying at 100.
    opening.yearDebit = D("400");
    opening.yearCredit = D("100");
    Add({112, Day(2024, 12, 20), "50"});
    Add({201, Day(2025, 1, 3), "7"});
    ASSERT_TRUE(Run(111, 201));
    EXPECT_EQ(Balances(), (QStringList{"期初余额:1000", "line 1:1050", "本期合计:1050", "本年累计:1050",
                                       "line 2:1057", "本期合计:1057", "本年累计:1057"}));
    EXPECT_EQ(Num(3, "ItDebit"), QStringLiteral("450"));
    EXPECT_EQ(Num(3, "ItCredit"), QStringLiteral("100"));
    // In 2025 the turnover starts from nothing, so the debit is 7 and the credit null, while the
    // balance goes on from 1050 to 1057.
    EXPECT_EQ(Num(6, "ItDebit"), QStringLiteral("7"));
    EXPECT_EQ(Num(6, "ItCredit"), QString());
    // A range whose first line is already in the new year: its year total
    // holds only that year's lines.
    list.EmptyDataSet();
    Add({201, Day(2025, 1, 3), "7"});
    // The opening turnover of 400 and 100 is still set but belongs to 2024, so it must not enter
    // the 2025 total even though no 2024 line comes before it.
    ASSERT_TRUE(Run(111, 201));
    EXPECT_EQ(Kinds().last(), QStringLiteral("本年累计"));
    EXPECT_EQ(Num(list.RecordCount() - 1, "ItDebit"), QStringLiteral("7"));
}

TEST_F(LedgerPass, NoLinesGiveThreeRows)
{
    opening.found = true;
    opening.value = D("80");
    opening.qty = D("4");
    opening.yearDebit = D("500");
    opening.yearDebitQty = D("10");
    opening.yearCredit = D("420");
    opening.yearCreditQty = D("6");
    // Without lines, the period and year totals are still added once, for the first period of the
    // range: the date is 30 April (period 104), not the end of June.
    ASSERT_TRUE(Run(104, 106));
    EXPECT_EQ(Balances(), (QStringList{"期初余额:80", "本期合计:80", "本年累计:80"}));
    EXPECT_EQ(At(1, "DocDate").ToDateTime().Date(), QDate(2024, 4, 30));
    // No turnover in the period gives null amounts, while the year total shows the opening
    // turnover: debit 500 and credit 420, whose difference is the balance of 80.
    EXPECT_EQ(Num(1, "ItDebit"), QString());
    EXPECT_EQ(Num(1, "ItCredit"), QString());
    EXPECT_EQ(Num(2, "ItDebit"), QStringLiteral("500"));
    EXPECT_EQ(Num(2, "DebitQty"), QStringLiteral("10"));
    EXPECT_EQ(Num(2, "CreditQty"), QStringLiteral("6"));
    EXPECT_EQ(Num(2, "Qty"), QStringLiteral("4"));
    // 80 over a quantity of 4 gives 20.
    EXPECT_EQ(Num(0, "BalancePrice"), QStringLiteral("20"));
}

TEST_F(LedgerPass, YearToDateQuantitiesAddTheYearBeforeTheRange)
{
    opening.found = true;
    opening.yearDebitQty = D("10");
    opening.yearDebit = D("1000");
    Add({104, Day(2024, 4, 2), "200", "0", "2"});
    ASSERT_TRUE(Run(104, 104));
    const int ytd = list.RecordCount() - 1;
    EXPECT_EQ(Text(ytd, "ItExExplanation"), QStringLiteral("本年累计"));
    // Quantity 10 + 2 = 12 and debit 1000 + 200 = 1200, so the price is 1200 / 12 = 100, worked
    // out from the summed figures rather than from the line's own price.
    EXPECT_EQ(Num(ytd, "DebitQty"), QStringLiteral("12"));
    EXPECT_EQ(Num(ytd, "ItDebit"), QStringLiteral("1200"));
    EXPECT_EQ(Num(ytd, "DebitPrice"), QStringLiteral("100"));
    // The opening quantity is not set, so the running quantity is just the line's 2. The year's
    // earlier turnover feeds the year total, not the balance.
    EXPECT_EQ(Num(1, "Qty"), QStringLiteral("2"));
}

TEST_F(LedgerPass, UnitPricesOfTotals)
{
    struct Case {
        const char* qty;
        const char* debit;
        QString price;
    };
    // Prices are rounded to the book's two digits: 100 / 3 gives 33.33 and 200 / 3 gives 66.67. A
    // zero quantity gives a null price instead of a division.
    for (const Case& c : {Case{"4", "500", "125"}, Case{"0", "500", ""}, Case{"3", "100", "33.33"},
                          Case{"3", "200", "66.67"}}) {
        SCOPED_TRACE(c.qty);
        list.EmptyDataSet();
        // Puts the daily total at row 2, right after the single line, where the checks below
        // expect it.
        book.showDaySum = true;
        Add({103, Day(2024, 3, 5), c.debit, "0", c.qty});
        ASSERT_TRUE(Run(103, 103));
        ASSERT_EQ(Text(2, "ItExExplanation"), QStringLiteral("本日合计"));
        EXPECT_EQ(Num(2, "DebitPrice"), c.price);
        EXPECT_EQ(Num(2, "Price"), c.price);
        // There is no credit quantity, so the credit price is null, while the general price
        // follows the debit side.
        EXPECT_EQ(Num(2, "CreditPrice"), QString());
        EXPECT_EQ(Num(1, "BalancePrice"), c.price);
    }
}

TEST_F(LedgerPass, PricesAreLineCurrencyPrices)
{
    // 2 units bought for USD 100 at rate 7.1: the base amount is 710, the
    // price 50 in the line's currency.
    book.currMode = QStringLiteral("USD");
    book.currCode = QStringLiteral("USD");
    book.fixRate = D("7");
    book.showDaySum = true;
    // By position: debit 710, credit 0, quantities 2 and 0, foreign amounts 100 and 0, rate 7.1.
    Add({103, Day(2024, 3, 5), "710", "0", "2", "0", "100", "0", "7.1"});
    ASSERT_TRUE(Run(103, 103));
    EXPECT_EQ(Num(1, "BalancePrice"), QStringLiteral("50"));
    // The daily total's rate follows from its amounts, 710 / 100 = 7.1, and not from the book's
    // fixed rate of 7. Using 7 would make the price 355 / 7, about 50.71, instead of 50.
    EXPECT_EQ(Num(2, "ExchRate"), QStringLiteral("7.1"));
    EXPECT_EQ(Num(2, "DebitPrice"), QStringLiteral("50"));
    EXPECT_EQ(Num(2, "ItBalanceFC"), QStringLiteral("100"));
    EXPECT_EQ(Text(2, "ItCur"), QStringLiteral("USD"));
}

TEST_F(LedgerPass, AllCurrenciesLeaveAddedRowsWithoutRate)
{
    book.showDaySum = true;
    for (const char* mode : {"ALLCUR_A", "ALLCUR"}) {
        SCOPED_TRACE(mode);
        list.EmptyDataSet();
        Add({103, Day(2024, 3, 5), "710", "0", "0", "0", "100", "0", "7.1"});
        book.currMode = QLatin1String(mode);
        ASSERT_TRUE(Run(103, 103));
        const QString rate = Num(2, "ExchRate");
        // Comparing with a QByteArray compares the characters; two plain char pointers would
        // compare addresses. In ALLCUR_A mode the daily total has no rate, in ALLCUR mode it shows
        // 710 / 100 = 7.1, and the line keeps its own rate in both.
        EXPECT_EQ(rate, mode == QByteArray("ALLCUR_A") ? QString() : QStringLiteral("7.1"));
        EXPECT_EQ(Num(1, "ExchRate"), QStringLiteral("7.1"));
    }
}

TEST_F(LedgerPass, OffsettingLinesTurnTheirSide)
{
    book.offsetting = true;
    opening.found = true;
    opening.value = D("100");
    // The credit of 600 moves to the debit side together with its quantity of 3, so the balance
    // rises to 100 + 600 = 700. The debit of 250 then turns into a credit and lowers it to 450.
    Add({103, Day(2024, 3, 5), "0", "600", "0", "3"});
    Add({103, Day(2024, 3, 6), "250"});
    ASSERT_TRUE(Run(103, 103));
    EXPECT_EQ(Num(1, "ItDebit"), QStringLiteral("600"));
    EXPECT_EQ(Num(1, "DebitQty"), QStringLiteral("3"));
    EXPECT_EQ(Num(1, "ItCredit"), QString());
    EXPECT_EQ(Num(1, "CreditQty"), QString());
    EXPECT_EQ(Num(1, "ItBalance"), QStringLiteral("700"));
    EXPECT_EQ(Num(2, "ItCredit"), QStringLiteral("250"));
    EXPECT_EQ(Num(2, "ItDebit"), QString());
    EXPECT_EQ(Num(2, "ItBalance"), QStringLiteral("450"));
    // The period total sums the turned sides, so it agrees with the lines as they are shown.
    EXPECT_EQ(Num(3, "ItDebit"), QStringLiteral("600"));
    EXPECT_EQ(Num(3, "ItCredit"), QStringLiteral("250"));
}

TEST_F(LedgerPass, NoPeriodsLeaveTheListAsDelivered)
{
    Add({103, Day(2024, 3, 5), "10"});
    book.beginPeriodId = 103;
    // Called directly to pass an empty period list. The pass returns false and must leave the list
    // alone: no added rows, and no balance written to the line.
    EXPECT_FALSE(GLDetailedPass::Run(list, {}, opening, book));
    EXPECT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(Num(0, "ItBalance"), QString());
}

TEST_F(LedgerPass, SumsStayExactOverManyLines)
{
    // 100 000 lines of 0.01 and 0.07 debit, alternating, in one period on
    // 25 days: 50 000 x 0.08 = 4 000.00 exactly.
    list.DisableControls();
    // i / 4000 runs from 0 to 24, which spreads the lines over days 1 to 25 in date order.
    for (int i = 0; i < 100000; ++i)
        Add({103, Day(2024, 3, 1 + i / 4000), i % 2 ? "0.07" : "0.01"});
    list.EnableControls();
    book.showDaySum = true;
    ASSERT_TRUE(Run(103, 103));
    const int last = list.RecordCount() - 1;
    // The lines plus one opening row, 25 daily totals, and the period and year totals.
    EXPECT_EQ(list.RecordCount(), 100000 + 1 + 25 + 2);
    EXPECT_EQ(Num(last, "ItDebit"), QStringLiteral("4000"));
    EXPECT_EQ(Num(last, "ItBalance"), QStringLiteral("4000"));
    // Counting back from the year total come the period total, the last daily total, the last
    // line, and then this line. The last line adds 0.07, so the balance here is 4000 - 0.07 =
    // 3999.93.
    EXPECT_EQ(Num(last - 4, "ItBalance"), QStringLiteral("3999.93"));
    // The first day: 4 000 lines, 2 000 of each.
    EXPECT_EQ(Text(4001, "ItExExplanation"), QStringLiteral("本日合计"));
    // 2000 x 0.08 = 160. Row 4001 follows the opening row and the day's 4000 lines.
    EXPECT_EQ(Num(4001, "ItDebit"), QStringLiteral("160"));
}

} // namespace

// A ledger printed as a group of a batch: every row, added ones too, takes
// the group's number as PrintGroup and DocEntry; otherwise the lines keep
// their vouchers' entries and the added rows have none.
TEST_F(LedgerPass, GroupNumberOfABatchPrint)
{
    Add({103, Day(2024, 3, 5), "300"});
    Add({103, Day(2024, 3, 6), "0", "800"});
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch);
        ClientDataSet copy;
        // Each round runs on a copy, so the source list keeps just its two lines and the second
        // round does not meet rows added by the first.
        copy.SetData(list.Data());
        book.beginPeriodId = 103;
        book.printGroup = batch ? 7 : 1;
        book.entryIsGroup = batch;
        ASSERT_TRUE(GLDetailedPass::Run(copy, Periods(103, 103), opening, book));
        ASSERT_EQ(copy.RecordCount(), 5);
        const int group = copy.FieldByName(QStringLiteral("PrintGroup")).Index();
        const int entry = copy.FieldByName(QStringLiteral("DocEntry")).Index();
        for (int r = 0; r < copy.RecordCount(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(copy.ValueAt(r, group).ToInt(), batch ? 7 : 1);
            // Row 0 is the opening row and rows 3 and 4 are totals. Add numbered the vouchers from
            // 1, so on a line the entry equals the row number.
            const bool line = r == 1 || r == 2;
            if (batch)
                EXPECT_EQ(copy.ValueAt(r, entry), Variant(7));
            else if (line)
                EXPECT_EQ(copy.ValueAt(r, entry), Variant(r));
            else
                EXPECT_TRUE(copy.ValueAt(r, entry).IsEmpty());
        }
    }
}

// The passes of a batch spread over threads: every ledger (their rows
// shared with one list) comes out as its own pass gives it alone, and a
// pass that throws leaves its exception to its job without stopping the
// others.
TEST_F(LedgerPass, RunAllGivesEveryLedgerItsOwnPass)
{
    list.DisableControls();
    for (int i = 0; i < 3000; ++i) {
        const bool debit = i % 3 != 0;
        // Gives 1000 lines to each of the periods 103 to 105, over days 1 to 25. Two lines in
        // three are debits of 1.25 (0.25 foreign), the others credits of 0.75 (0.15 foreign).
        Add({103 + i / 1000, Day(2024, 3 + i / 1000, 1 + (i % 1000) / 40), debit ? "1.25" : "0",
             debit ? "0" : "0.75", "0", "0", debit ? "0.25" : "0", debit ? "0" : "0.15"});
    }
    list.EnableControls();
    list.MergeChangeLog();
    QList<int> all;
    for (int r = 0; r < list.RecordCount(); ++r)
        all.append(r);
    // Emptying the rows of this packet keeps the field layout, so a ledger can be set up with the
    // same columns and then take its rows from the common list.
    platform::DataPacket metadata = list.Data();
    metadata.rows.clear();
    // Also builds the lists for the single runs after RunAll, so the common list must still hold
    // its original lines by then. A pass that wrote through to shared rows would spoil the
    // comparison.
    auto shared = [&] {
        auto ledger = std::make_unique<ClientDataSet>();
        ledger->SetData(metadata);
        ledger->AppendRowsFrom(list, all);
        return ledger;
    };
    auto cells = [](ClientDataSet& ds) {
        QStringList out;
        for (int r = 0; r < ds.RecordCount(); ++r)
            for (int f = 0; f < ds.FieldCount(); ++f)
                out << ds.ValueAt(r, f).ToString();
        return out;
    };
    const QList<Period> periods = Periods(103, 105);
    constexpr int Jobs = 6, Failing = 3;
    std::vector<std::unique_ptr<ClientDataSet>> ledgers;
    std::vector<GLDetailedPass::Job> jobs;
    for (int i = 0; i < Jobs; ++i) {
        ledgers.push_back(shared());
        GLDetailedPass::Job job;
        // The job holds plain pointers: the ledgers vector owns the list, and the opening figures
        // are the fixture's, read by all jobs at once. Both must outlive RunAll.
        job.list = ledgers.back().get();
        job.opening = &opening;
        job.book = book;
        job.book.beginPeriodId = 103;
        // Direction, daily totals and group number vary between the jobs, so a result that ended
        // up in the wrong ledger would differ from its single run.
        job.book.direction = i % 2 ? QStringLiteral("C") : QStringLiteral("D");
        job.book.showDaySum = i % 3 == 0;
        job.book.printGroup = i + 1;
        job.book.entryIsGroup = true;
        if (i == Failing)
            job.book.rateDigits = 60;   // a rate of the balances to 60 decimals: RangeError
        jobs.push_back(job);
    }
    GLDetailedPass::RunAll(jobs, periods);
    for (int i = 0; i < Jobs; ++i) {
        SCOPED_TRACE(i);
        auto alone = shared();
        if (i == Failing) {
            // The job's own entry in the vector carries the exception after RunAll returns. The
            // single run with the same book throws too, which ties the failure to the book and not
            // to the threads.
            EXPECT_TRUE(jobs[size_t(i)].failure);
            EXPECT_ANY_THROW(GLDetailedPass::Run(*alone, periods, opening, jobs[size_t(i)].book));
            continue;
        }
        ASSERT_FALSE(jobs[size_t(i)].failure);
        ASSERT_TRUE(GLDetailedPass::Run(*alone, periods, opening, jobs[size_t(i)].book));
        // More rows than the 3000 lines shows that the pass really added some; otherwise two
        // untouched lists would compare equal.
        EXPECT_GT(ledgers[size_t(i)]->RecordCount(), 3000);
        EXPECT_EQ(cells(*ledgers[size_t(i)]), cells(*alone));
    }
}
