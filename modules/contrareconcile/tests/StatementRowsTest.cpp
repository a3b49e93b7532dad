// The current-account statement's rows on a table of cases (opening label,
// no lines, year crossing, a first line in the next year, day totals on
// and off, two periods on one date, a credit account turning to debit, a
// zero balance), the running-balance invariant over every case, and the
// rows written into a list dataset.

#include "modules/contrareconcile/FinGLComeGoListRows.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QStringList>
#include <gtest/gtest.h>

// Tests Build, which turns ledger lines into statement rows, and Apply, which brings balances and
// added rows into a list dataset. The table cases go through small builders that turn literals
// into periods, lines and an opening, and Render flattens the result to texts, so a mismatch shows
// label, movement, balance and side together. The fixture further down fills a dataset instead,
// runs Apply on it and reads single cells back. PrintTo stays outside the unnamed namespace
// because gtest finds it by argument-dependent lookup, and QString lives in the global namespace.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using namespace ComeGoStatementRows;
using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

// The parse result is dereferenced unchecked, so the text must be a valid decimal; Add tests for
// "" before it calls this.
Decimal D(const char* text) { return *Decimal::FromString(QString::fromLatin1(text)); }

// Periods 1 to 12 of 2025 (ids 1..12) and of 2026 (ids 13..24).
QList<Period> Periods(int from, int to)
{
    // Id 14 becomes year 2026, number (14 - 1) % 12 + 1 = 2. A from above to gives an empty list.
    QList<Period> out;
    for (int id = from; id <= to; ++id)
        out.append({id, id <= 12 ? 2025 : 2026, (id - 1) % 12 + 1, QStringLiteral("%1期").arg(id)});
    return out;
}

QDate DayOf(int period, int day) { return QDate(period <= 12 ? 2025 : 2026, (period - 1) % 12 + 1, day); }

struct L {
    int period;
    int day;
    const char* debit;
    const char* credit;
};

// Both currencies get the same amounts, which lets the table test compare balance and balanceFC
// with one running figure.
std::vector<Line> Lines(const QList<L>& in)
{
    std::vector<Line> out;
    for (const L& l : in)
        out.push_back({l.period, DayOf(l.period, l.day), {D(l.debit), D(l.credit), D(l.debit), D(l.credit)}});
    return out;
}

// The value is debit positive whatever the account's side, so a credit account's opening of 100 is
// written "-100".
Opening Open(const char* value, const char* yearDebit, const char* yearCredit)
{
    Opening o;
    o.found = true;
    o.value = o.valueFC = D(value);
    o.yearDebit = o.yearDebitFC = D(yearDebit);
    o.yearCredit = o.yearCreditFC = D(yearCredit);
    return o;
}

// "label debit/credit balance side" per row; lines as "L<index>".
QStringList Render(const std::vector<Row>& rows, const QString& direction)
{
    // The balance keeps its sign and Side adds the letter: on a debit account "-20C" is a credit
    // balance of 20. A line shows its index in the input, which also pins the order of the lines.
    QStringList out;
    for (const Row& r : rows) {
        const QString label = r.kind == Kind::Line ? QStringLiteral("L%1").arg(r.line) : Label(r.kind);
        out << QStringLiteral("%1 %2/%3 %4%5")
                   .arg(label, r.m.debit.ToString(), r.m.credit.ToString(), r.balance.ToString(),
                        Side(r.balance, direction));
    }
    return out;
}

struct Case {
    const char* name;
    int from, to;
    Opening opening;
    QList<L> lines;
    bool debitSide;
    bool daySums;
    QStringList expected;
};

// Decodes as UTF-8 because the expected labels are Chinese; the Latin-1 decoding used for amounts
// would garble them.
QStringList S(std::initializer_list<const char*> rows)
{
    QStringList out;
    for (const char* r : rows)
        out << QString::fromUtf8(r);
    return out;
}

TEST(StatementRows, TableOfCases)
{
    // In the year crossing, period 12 ends at 1000 + 10 = 1010 debit and 200 + 30 = 230 credit.
    // Period 13 restarts the year at 5/0, while the balance runs on from -20 to -15. Period 14 has
    // no lines and gets no rows. When the first line already lies in the next year, the opening's
    // 900/100 is left out of the year total, which is 7/0.
    const Case cases[] = {
        {"no lines: opening, an empty period total and the year before the range", 3, 4, Open("500", "800", "300"), {},
         true, true, S({"期初余额 0/0 500D", "本期合计 0/0 500D", "本年累计 800/300 500D"})},
        {"no opening rows count as zero", 3, 3, Opening{}, {}, true, false,
         S({"期初余额 0/0 0E", "本期合计 0/0 0E", "本年累计 0/0 0E"})},
        {"period 1 opens the year", 13, 14, Open("100", "0", "0"), {{13, 5, "40", "0"}}, true, false,
         S({"年初余额 0/0 100D", "L0 40/0 140D", "本期合计 40/0 140D", "本年累计 40/0 140D"})},
        {"a year crossing: the old year's sums, then a restart", 11, 14, Open("0", "1000", "200"),
         {{11, 3, "10", "0"}, {12, 9, "0", "30"}, {13, 2, "5", "0"}},
         true, false,
         S({"期初余额 0/0 0E", "L0 10/0 10D", "本期合计 10/0 10D", "本年累计 1010/200 10D", "L1 0/30 -20C",
            "本期合计 0/30 -20C", "本年累计 1010/230 -20C", "L2 5/0 -15C", "本期合计 5/0 -15C",
            "本年累计 5/0 -15C"})},
        {"the first line in the next year: only that year's lines", 12, 14, Open("50", "900", "100"),
         {{14, 1, "7", "0"}}, true, false,
         S({"期初余额 0/0 50D", "L0 7/0 57D", "本期合计 7/0 57D", "本年累计 7/0 57D"})},
        {"day totals after each day, period and year rows as without", 3, 3, Open("0", "0", "0"),
         {{3, 1, "10", "0"}, {3, 1, "0", "4"}, {3, 2, "1", "0"}}, true, true,
         S({"期初余额 0/0 0E", "L0 10/0 10D", "L1 0/4 6D", "本日合计 10/4 6D", "L2 1/0 7D", "本日合计 1/0 7D",
            "本期合计 11/4 7D", "本年累计 11/4 7D"})},
        {"without day totals", 3, 3, Open("0", "0", "0"), {{3, 1, "10", "0"}, {3, 1, "0", "4"}, {3, 2, "1", "0"}},
         true, false, S({"期初余额 0/0 0E", "L0 10/0 10D", "L1 0/4 6D", "L2 1/0 7D", "本期合计 11/4 7D", "本年累计 11/4 7D"})},
        {"two periods on one date are split by their totals", 3, 4, Open("0", "0", "0"),
         {{3, 31, "10", "0"}, {4, 31, "0", "3"}}, true, true,
         S({"期初余额 0/0 0E", "L0 10/0 10D", "本日合计 10/0 10D", "本期合计 10/0 10D", "本年累计 10/0 10D",
            "L1 0/3 7D", "本日合计 0/3 7D", "本期合计 0/3 7D", "本年累计 10/3 7D"})},
        {"a credit account: signed on its side, a debit balance on the other side, zero even", 3, 3,
         Open("-100", "0", "250"), {{3, 1, "150", "0"}, {3, 2, "0", "50"}}, false, false,
         S({"期初余额 0/0 100C", "L0 150/0 -50D", "L1 0/50 0E", "本期合计 150/50 0E", "本年累计 150/300 0E"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Line> lines = Lines(c.lines);
        const std::vector<Row> rows = Build(lines, Periods(c.from, c.to), c.opening, c.debitSide, c.daySums);
        const QString direction = c.debitSide ? QStringLiteral("D") : QStringLiteral("C");
        // Render compares the local amounts only; the foreign balance is covered by the loop
        // below.
        EXPECT_EQ(Render(rows, direction), c.expected);

        // Every running balance is the opening plus the movement so far on
        // the account's side, in both currencies.
        Decimal running = c.debitSide ? c.opening.value : -c.opening.value;
        // Only lines move the running figure, so opening and total rows must repeat the balance
        // reached before them. On the credit account it starts at -(-100) = 100, falls to -50
        // after the debit of 150 and ends at 0 after the credit of 50.
        for (const Row& r : rows) {
            if (r.kind == Kind::Line)
                running += c.debitSide ? r.m.debit - r.m.credit : r.m.credit - r.m.debit;
            EXPECT_EQ(r.balance, running);
            EXPECT_EQ(r.balanceFC, running);
        }
    }
    // Without periods there is not even an opening row.
    EXPECT_TRUE(Build({}, {}, Opening{}, true, true).empty());
}

// Many small amounts add up to the fen: no binary rounding on the way.
TEST(StatementRows, SumsAreExact)
{
    std::vector<Line> lines;
    for (int i = 0; i < 1000; ++i)
        lines.push_back({3, DayOf(3, 1 + i % 28), {D("0.01"), D("0"), D("0.1"), D("0")}});
    // The loop returns to day 1 at i = 28, so the lines must be put in date order first. The sort
    // is not stable, which does not matter here because lines of one date are identical.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.date < b.date; });
    const std::vector<Row> rows = Build(lines, Periods(3, 3), Opening{}, true, false);
    EXPECT_EQ(rows.back().kind, Kind::YearTotal);
    // 1000 × 0.01 = 10 in local currency and 1000 × 0.1 = 100 in foreign currency; the differing
    // amounts also show that the two sums are kept apart.
    EXPECT_EQ(rows.back().m.debit, D("10"));
    EXPECT_EQ(rows.back().balance, D("10"));
    EXPECT_EQ(rows.back().balanceFC, D("100"));
}

class StatementApply : public ::testing::Test {
protected:
    StatementApply()
    {
        // The field definitions must be complete before CreateDataSet, which builds the dataset
        // from them.
        auto& defs = list.GetFieldDefs();
        for (const char* name : {"RowID", "ItExExplanation", "AcctDC", "ItCur", "FormatStr", "PeriodName", "ItAcctCode"})
            defs.Add(QLatin1String(name), FieldType::WideString, 64);
        for (const char* name : {"PeriodID", "PeriodNo", "ItNum", "DeciDigit", "DocEntry"})
            defs.Add(QLatin1String(name), FieldType::Integer);
        defs.Add(QStringLiteral("DocDate"), FieldType::DateTime);
        for (const char* name : {"ItDebit", "ItCredit", "ItDebitFC", "ItCreditFC", "ItTotalFC", "ItBalance",
                                 "ItBalanceFC", "ExchRate"})
            defs.Add(QLatin1String(name), FieldType::Float);
        defs.Add(QStringLiteral("DueTag"), FieldType::Boolean);
        list.CreateDataSet();
        book.currCode = QStringLiteral("USD");
        book.formatStr = QStringLiteral("#,##0.00");
        book.rateDigits = 4;
    }

    // Mind the argument order: each local amount is followed by its foreign one, unlike L, where
    // debit and credit are neighbours. An amount of "" leaves its field null instead of storing
    // zero.
    void Add(int doc, int period, int day, const char* debit, const char* debitFC, const char* credit,
             const char* creditFC)
    {
        list.Append();
        list.FieldByName(QStringLiteral("RowID")).SetAsString(QStringLiteral("%1.1").arg(doc));
        list.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(doc);
        list.FieldByName(QStringLiteral("PeriodID")).SetAsInteger(period);
        // Lines carry item number 1, which keeps them apart from the added rows checked below: 0
        // on a period total, -1 on a day total.
        list.FieldByName(QStringLiteral("ItNum")).SetAsInteger(1);
        list.FieldByName(QStringLiteral("DocDate")).SetValue(Variant(platform::DateTime::FromDate(DayOf(period, day))));
        list.FieldByName(QStringLiteral("ItExExplanation")).SetAsString(QStringLiteral("行%1").arg(doc));
        list.FieldByName(QStringLiteral("AcctDC")).SetAsString(book.direction);
        list.FieldByName(QStringLiteral("DueTag")).SetAsBoolean(true);
        for (auto [name, v] : {std::pair{"ItDebit", debit}, {"ItDebitFC", debitFC}, {"ItCredit", credit},
                               {"ItCreditFC", creditFC}})
            if (*v)
                list.FieldByName(QLatin1String(name)).SetValue(D(v).ToVariant());
        list.Post();
    }

    // The row counts from 0, whereas RecNo starts at 1. A null comes back as "", so comparing with
    // an empty QString checks for a missing value.
    QString Cell(int row, const char* field)
    {
        const Variant v = list.ValueAt(row, list.FieldByName(QLatin1String(field)).Index());
        return v.IsEmpty() ? QString() : v.ToString();
    }

    ClientDataSet list;
    Book book;
};

TEST_F(StatementApply, WritesBalancesSidesAndTheAddedRowsInPlace)
{
    Add(11, 3, 2, "70", "10", "", "");
    Add(12, 4, 5, "", "", "140", "20");
    // Clears the log of the two appends, so that the change count of 0 expected below speaks for
    // Apply's own writes.
    list.MergeChangeLog();
    Opening o = Open("0", "0", "0");
    o.value = D("-7");    // debit positive: a credit balance of 7 = USD 1
    o.valueFC = D("-1");
    ASSERT_TRUE(Apply(list, Periods(3, 4), o, book));

    const QStringList labels{"期初余额", "行11", "本期合计", "本年累计", "行12", "本期合计", "本年累计"};
    // Stops the test on a wrong count, since the cell checks below address rows by position.
    ASSERT_EQ(list.RecordCount(), labels.size());
    EXPECT_EQ(list.RecNo(), 1);
    EXPECT_EQ(list.ChangeCount(), 0);
    for (int r = 0; r < labels.size(); ++r)
        EXPECT_EQ(Cell(r, "ItExExplanation"), labels[r]) << r;
    // Magnitudes with their sides.
    EXPECT_EQ(Cell(0, "ItBalance"), QStringLiteral("7"));
    EXPECT_EQ(Cell(0, "AcctDC"), QStringLiteral("C"));
    // -7 + 70 = 63 in local currency and -1 + 10 = 9 in USD. The credit of 140 then gives 63 - 140
    // = -77, shown as 77 on side C.
    EXPECT_EQ(Cell(1, "ItBalance"), QStringLiteral("63"));
    EXPECT_EQ(Cell(1, "ItBalanceFC"), QStringLiteral("9"));
    EXPECT_EQ(Cell(1, "AcctDC"), QStringLiteral("D"));
    EXPECT_EQ(Cell(4, "ItBalance"), QStringLiteral("77"));
    EXPECT_EQ(Cell(4, "AcctDC"), QStringLiteral("C"));
    // An added row: its own key, no amounts on an empty side, the balance's
    // rate, the display currency, Booleans false, the current period.
    EXPECT_EQ(Cell(2, "ItDebit"), QStringLiteral("70"));
    EXPECT_EQ(Cell(2, "ItCredit"), QString());
    EXPECT_EQ(Cell(2, "ItCreditFC"), QString());
    // The rate comes from the balance, not the movement: 63 / 9 = 7.
    EXPECT_EQ(Cell(2, "ExchRate"), QStringLiteral("7"));
    EXPECT_EQ(Cell(2, "ItCur"), QStringLiteral("USD"));
    EXPECT_EQ(Cell(2, "ItNum"), QStringLiteral("0"));
    EXPECT_EQ(Cell(2, "PeriodID"), QStringLiteral("3"));
    // The name comes from the period list, as Add sets no PeriodName on the lines.
    EXPECT_EQ(Cell(2, "PeriodName"), QStringLiteral("3期"));
    // Read as a Variant because the flag must be present and false; a null has to fail.
    const Variant due = list.ValueAt(2, list.FieldByName(QStringLiteral("DueTag")).Index());
    EXPECT_TRUE(!due.IsEmpty() && !due.ToBool());
    // The last row is the year total, so it holds both periods' movements, 70 debit and 140
    // credit.
    EXPECT_EQ(Cell(6, "ItCredit"), QStringLiteral("140"));
    EXPECT_EQ(Cell(6, "ItDebit"), QStringLiteral("70"));
    // Opening and period total are both added rows, and their keys must still differ.
    EXPECT_NE(Cell(0, "RowID"), Cell(2, "RowID"));
    EXPECT_EQ(Cell(0, "RowID").size(), 38);
}

TEST_F(StatementApply, ZeroBalanceIsEvenAndEmptyAndAllCurrenciesHaveNoRate)
{
    book.allCurrencies = true;
    book.showDaySum = true;
    // The foreign amounts are chosen not to cancel: after the second line the local balance is 70
    // - 70 = 0 but the foreign one is 10 - 70 = -60. Side E therefore has to follow from the local
    // balance.
    Add(11, 3, 2, "70", "10", "", "");
    Add(12, 3, 2, "", "", "70", "70");
    Add(13, 3, 3, "30", "5", "", "");
    ASSERT_TRUE(Apply(list, Periods(3, 3), Open("0", "0", "0"), book));
    // Opening, two lines, day total, one line, day total, period total and year total make 8 rows.
    ASSERT_EQ(list.RecordCount(), 8);
    EXPECT_EQ(Cell(1, "ItBalance"), QStringLiteral("70"));
    // A zero balance is written as null, on the line as well as on the day total after it.
    EXPECT_EQ(Cell(2, "ItBalance"), QString());
    EXPECT_EQ(Cell(2, "AcctDC"), QStringLiteral("E"));
    EXPECT_EQ(Cell(3, "ItExExplanation"), DayTotalText());
    EXPECT_EQ(Cell(3, "ItNum"), QStringLiteral("-1"));
    EXPECT_EQ(Cell(3, "ItBalance"), QString());
    EXPECT_EQ(Cell(5, "ItExExplanation"), DayTotalText());
    EXPECT_EQ(Cell(5, "ItBalance"), QStringLiteral("30"));
    // Sums of several currencies have no rate.
    EXPECT_EQ(Cell(5, "ExchRate"), QString());
    // With no periods Apply reports false, the counterpart of Build returning no rows.
    EXPECT_FALSE(Apply(list, {}, Opening{}, book));
}

} // namespace
