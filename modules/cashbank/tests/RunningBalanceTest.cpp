// The running balance of the journal lists as one table of cases: the
// made rows (brought forward, day, period, cumulative and closing rows),
// their dates, amounts and balances, with zero shown empty, for no lines,
// two dates, two periods, a year change, a credit-direction account and
// movements before the first day. Every row is written as
// "caption|date|debit|credit|balance" (empty for NULL); lines carry their
// own explanation.

#include "modules/cashbank/RunningBalance.h"

#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

namespace {

// One journal line as text. An empty debit or credit leaves the amount fields NULL instead of
// storing zero. Dates are read as ISO (yyyy-MM-dd), and name goes through QLatin1String, so it has
// to stay ASCII.
struct LineIn {
    const char* name;
    const char* date;
    const char* period;
    const char* debit;
    const char* credit;
};

// The table fills this struct by position, so moving or inserting a member means changing each
// entry. The pointers are not copied into strings; they need text that lives as long as the table,
// which literals do.
struct Case {
    const char* title;
    std::vector<LineIn> lines;
    // Balance ahead of the movements in before, which are not part of it yet: 100 with 30 debit
    // and 10 credit is brought forward as 120 on a "D" account.
    const char* opening;      // O
    const char* before[2];    // movements before the first day: debit, credit
    // Dates the brought-forward row only when before is empty. With movements before the first
    // day, that row has another caption and takes the first day of the range, 2026-03-01.
    const char* openDate;     // D
    // Sign of the balance: "D" adds debits and takes off credits, "C" does the reverse.
    const char* acctDC;
    // The complete list in display order, input lines included, because the test compares whole
    // lists.
    std::vector<const char*> expected;
};

// Empty text gives a zero Decimal. Other text is parsed and dereferenced at once, so it must be a
// well-formed number.
Decimal D(const char* text)
{
    return *text ? *Decimal::FromString(QString::fromLatin1(text)) : Decimal();
}

// Turns a field into the text form used in the expected rows. NULL becomes an empty part, so an
// empty amount there states that the field is NULL, not that it holds zero. Dates lose their time
// of day.
QString Text(const platform::Field& f)
{
    if (f.IsNull())
        return QString();
    if (f.DataType() == FieldType::DateTime)
        return f.AsDateTime().Date().toString(Qt::ISODate);
    // Amounts are held as floating point; rounding to six places drops binary noise but keeps
    // small amounts such as 70.005.
    if (f.DataType() == FieldType::Float)
        return Decimal::FromVariant(f.Value()).Round(6).ToString();
    return f.AsString();
}

// Gives the dataset the columns these tests fill or read. It must run on a new dataset before the
// first Append.
void Make(ClientDataSet& ds)
{
    auto& defs = ds.GetFieldDefs();
    defs.Add(QStringLiteral("JournalID"), FieldType::Integer);
    defs.Add(QStringLiteral("DocDate"), FieldType::DateTime);
    defs.Add(QStringLiteral("DocPeriodCode"), FieldType::WideString, 20);
    defs.Add(QStringLiteral("AcctCode"), FieldType::WideString, 20);
    defs.Add(QStringLiteral("ItExplanation"), FieldType::WideString, 40);
    defs.Add(QStringLiteral("FormatStr"), FieldType::WideString, 20);
    for (const char* f : {"ItDebit", "ItCredit", "ItDebitFC", "ItCreditFC", "ItTotalFC", "ItBalance", "ItBalanceFC",
                          "CurrValueFC0", "CurrValueFC1", "CurrValueFC2", "CurrValueFC3", "CurrValueFC4",
                          "CurrValueFC5"})
        defs.Add(QLatin1String(f), FieldType::Float);
    defs.Add(QStringLiteral("InitTag"), FieldType::Boolean);
    // Comes after the last Add, since the dataset is created from the definitions collected so
    // far.
    ds.CreateDataSet();
}

class RunningBalanceCases : public ::testing::TestWithParam<Case> {};

// Loads the lines of one case, builds the running balance in the same dataset, then walks it once,
// checking the copied fields of the made rows and collecting the row texts for one comparison at
// the end.
TEST_P(RunningBalanceCases, MadeRowsAndBalances)
{
    const Case& c = GetParam();
    ClientDataSet ds;
    Make(ds);
    // Input lines get the keys 1, 2, 3 and so on. Made rows have negative keys, and the walk below
    // tells the two kinds apart by that sign alone.
    int id = 0;
    for (const LineIn& l : c.lines) {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(++id);
        ds.FieldByName(QStringLiteral("DocDate"))
            .SetAsDateTime(platform::DateTime::FromDate(QDate::fromString(QLatin1String(l.date), Qt::ISODate)));
        ds.FieldByName(QStringLiteral("DocPeriodCode")).SetAsString(QLatin1String(l.period));
        // A different format for each line ("#1", "#2") shows which line a made row took its
        // format from: the day row between L1 and L2 must carry "#1".
        ds.FieldByName(QStringLiteral("FormatStr")).SetAsString(QStringLiteral("#") + QString::number(id));
        ds.FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("100201"));
        ds.FieldByName(QStringLiteral("ItExplanation")).SetAsString(QLatin1String(l.name));
        // Set on the lines so that a made row which merely copied its neighbour would fail the
        // check for false below. AcctCode serves the same way with the check for NULL.
        ds.FieldByName(QStringLiteral("InitTag")).SetAsBoolean(true);
        if (*l.debit) {
            ds.FieldByName(QStringLiteral("ItDebit")).SetValue(D(l.debit).ToVariant());
            ds.FieldByName(QStringLiteral("ItDebitFC")).SetValue(D(l.debit).ToVariant());
            ds.FieldByName(QStringLiteral("CurrValueFC1")).SetValue(Variant(1.5));
        }
        if (*l.credit) {
            ds.FieldByName(QStringLiteral("ItCredit")).SetValue(D(l.credit).ToVariant());
            ds.FieldByName(QStringLiteral("ItCreditFC")).SetValue(D(l.credit).ToVariant());
        }
        ds.Post();
    }
    // Makes the loaded lines the base state, so the appends above do not count as changes when
    // ChangeCount is checked at the end.
    ds.MergeChangeLog();

    cashbank::OpeningPoint o;
    // Currency amounts equal the local ones in this table, and only the local columns are
    // compared. The last test of the file uses different values for the two.
    o.balance = o.balanceFC = D(c.opening);
    o.debit = o.debitFC = D(c.before[0]);
    o.credit = o.creditFC = D(c.before[1]);
    o.date = QDate::fromString(QLatin1String(c.openDate), Qt::ISODate);
    // The range is the same for every case and does not filter the lines: in the year change case
    // L2 is dated 2027-01-02 and is still summed, while the closing rows keep the end date
    // 2026-04-30.
    cashbank::BuildRunningBalance(ds, cashbank::BankJournalBalance(), o, QLatin1String(c.acctDC), QStringLiteral(",0.00"),
                                  QDate(2026, 3, 1), QDate(2026, 4, 30));

    QStringList rows;
    QList<int> keys;
    // A made row shows the period code and the display format of the line
    // before it (none yet: no period, the format given).
    QString period, format = QStringLiteral(",0.00");
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.FieldByName(QStringLiteral("JournalID")).AsInteger() > 0) {
            period = ds.FieldByName(QStringLiteral("DocPeriodCode")).AsString();
            format = ds.FieldByName(QStringLiteral("FormatStr")).AsString();
        } else {
            EXPECT_EQ(ds.FieldByName(QStringLiteral("DocPeriodCode")).AsString(), period) << c.title << " " << ds.RecNo();
            EXPECT_EQ(ds.FieldByName(QStringLiteral("FormatStr")).AsString(), format) << c.title << " " << ds.RecNo();
        }
        rows << QStringList{Text(ds.FieldByName(QStringLiteral("ItExplanation"))),
                            Text(ds.FieldByName(QStringLiteral("DocDate"))),
                            Text(ds.FieldByName(QStringLiteral("ItDebit"))),
                            Text(ds.FieldByName(QStringLiteral("ItCredit"))),
                            Text(ds.FieldByName(QStringLiteral("ItBalance")))}
                    .join(u'|');
        const int key = ds.FieldByName(QStringLiteral("JournalID")).AsInteger();
        if (key < 0) {
            keys << key;
            EXPECT_FALSE(ds.FieldByName(QStringLiteral("InitTag")).AsBoolean());
            EXPECT_TRUE(ds.FieldByName(QStringLiteral("AcctCode")).IsNull());
        }
    }
    QStringList expected;
    // The captions are Chinese, so these strings are decoded as UTF-8 and not as Latin-1 like the
    // input fields.
    for (const char* e : c.expected)
        expected << QString::fromUtf8(e);
    EXPECT_EQ(rows, expected) << c.title;
    // Made keys are unique and negative; nothing is left to send.
    EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// In the two-period case L1 brings the balance to 50. L2 has a new date and a new period, so the
// day, period and year rows come before it, and its credit of 20 leaves 30. 当前合计 then covers the
// last period only (credit 20), while 当前累计 covers all lines (50 and 20).
const std::vector<Case>& Cases()
{
    // Static because the function returns a reference to it. The position of an entry becomes its
    // test name, so new cases at the end leave the existing names alone.
    static const std::vector<Case> cases{
        {"no lines: brought forward at the opening point, then the closing rows on the end date",
         {},
         "100",
         {"", ""},
         "2026-02-01",
         "D",
         {"上期结转|2026-02-01|||100", "当前合计|2026-04-30|||100", "当前累计|2026-04-30|||100"}},
        {"no lines, movements before the first day: dated on the first day",
         {},
         "100",
         {"30", "10"},
         "2026-02-01",
         "D",
         {"上日结转|2026-03-01|30|10|120", "当前合计|2026-04-30|||120", "当前累计|2026-04-30|||120"}},
        {"two dates of one period",
         {{"L1", "2026-03-02", "202603", "50", ""}, {"L2", "2026-03-05", "202603", "", "20"}},
         "100",
         {"", ""},
         "2026-02-01",
         "D",
         {"上期结转|2026-02-01|||100", "L1|2026-03-02|50||150", "本日合计|2026-03-02|50||150",
          "L2|2026-03-05||20|130", "本日合计|2026-03-05||20|130", "当前合计|2026-04-30|50|20|130",
          "当前累计|2026-04-30|50|20|130"}},
        {"two periods: day, period and year rows on the last date of the first",
         {{"L1", "2026-03-31", "202603", "50", ""}, {"L2", "2026-04-01", "202604", "", "20"}},
         "0",
         {"", ""},
         "2026-02-01",
         "D",
         {"上期结转|2026-02-01|||", "L1|2026-03-31|50||50", "本日合计|2026-03-31|50||50", "本期合计|2026-03-31|50||50",
          "本年累计|2026-03-31|50||50", "L2|2026-04-01||20|30", "本日合计|2026-04-01||20|30",
          "当前合计|2026-04-30||20|30", "当前累计|2026-04-30|50|20|30"}},
        {"a year change keeps adding to 本年累计; the balance reaching 0 is empty",
         {{"L1", "2026-12-31", "202612", "40", ""}, {"L2", "2027-01-02", "202701", "", "40"}},
         "0",
         {"", ""},
         "2026-02-01",
         "D",
         {"上期结转|2026-02-01|||", "L1|2026-12-31|40||40", "本日合计|2026-12-31|40||40", "本期合计|2026-12-31|40||40",
          "本年累计|2026-12-31|40||40", "L2|2027-01-02||40|", "本日合计|2027-01-02||40|", "当前合计|2026-04-30||40|",
          "当前累计|2026-04-30|40|40|"}},
        {"several lines a day over two periods: each made row lands after its day's last line",
         {{"L1", "2026-03-02", "202603", "10", ""},
          {"L2", "2026-03-02", "202603", "", "5"},
          {"L3", "2026-03-31", "202603", "20", ""},
          {"L4", "2026-04-01", "202604", "", "7"},
          {"L5", "2026-04-03", "202604", "1", ""}},
         "100",
         {"", ""},
         "2026-02-01",
         "D",
         {"上期结转|2026-02-01|||100", "L1|2026-03-02|10||110", "L2|2026-03-02||5|105", "本日合计|2026-03-02|10|5|105",
          "L3|2026-03-31|20||125", "本日合计|2026-03-31|20||125", "本期合计|2026-03-31|30|5|125",
          "本年累计|2026-03-31|30|5|125", "L4|2026-04-01||7|118", "本日合计|2026-04-01||7|118", "L5|2026-04-03|1||119",
          "本日合计|2026-04-03|1||119", "当前合计|2026-04-30|1|7|119", "当前累计|2026-04-30|31|12|119"}},
        {"a credit-direction account: credits minus debits",
         {{"L1", "2026-03-02", "202603", "30", ""}, {"L2", "2026-03-02", "202603", "", "0.005"}},
         "100",
         {"", ""},
         "2026-02-01",
         "C",
         {"上期结转|2026-02-01|||100", "L1|2026-03-02|30||70", "L2|2026-03-02||0.005|70.005",
          "本日合计|2026-03-02|30|0.005|70.005", "当前合计|2026-04-30|30|0.005|70.005",
          "当前累计|2026-04-30|30|0.005|70.005"}},
    };
    return cases;
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique. The
// titles contain spaces and punctuation, so the index is used, as in Case0, and the title appears
// in the failure messages.
INSTANTIATE_TEST_SUITE_P(Table, RunningBalanceCases, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

// The corresponding-currency columns are summed on the made rows, never on
// the brought-forward row.
TEST(RunningBalance, CorrespondingCurrencySums)
{
    ClientDataSet ds;
    Make(ds);
    // Both lines fall on one day and carry 0.1 in CurrValueFC2, so a row that sums them must show
    // 0.2. CurrValueFC1 is never filled.
    for (int i = 1; i <= 2; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(i);
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 2)));
        ds.FieldByName(QStringLiteral("DocPeriodCode")).SetAsString(QStringLiteral("202603"));
        ds.FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("100201"));
        ds.FieldByName(QStringLiteral("ItDebit")).SetAsFloat(10);
        ds.FieldByName(QStringLiteral("CurrValueFC2")).SetAsFloat(0.1);
        ds.Post();
    }
    cashbank::OpeningPoint o;
    // A movement before the first day dates the brought-forward row on that first day, so the
    // opening date can stay unset here.
    o.debit = Decimal::FromInteger(5);
    cashbank::BuildRunningBalance(ds, cashbank::BankJournalBalance(), o, QStringLiteral("D"), QString(), QDate(2026, 3, 1),
                                  QDate(2026, 3, 31));
    ds.First();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("CurrValueFC2")).IsNull());
    // The last row is the cumulative closing row, which sums both lines.
    ds.Last();
    EXPECT_EQ(Decimal::FromVariant(ds.FieldByName(QStringLiteral("CurrValueFC2")).Value()).Round(6).ToString(),
              QStringLiteral("0.2"));
    // A column without any values stays NULL on the made row instead of showing 0.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("CurrValueFC1")).IsNull());
}

// On made rows each sum is emptied only when it is zero itself: a day whose
// debits net to 0 in local money (a red correction at another rate) shows
// its currency debit of 0.1 with an empty local debit, and the currency
// balance runs on exactly.
TEST(RunningBalance, AZeroLocalSumLeavesTheCurrencySumShownOnMadeRows)
{
    ClientDataSet ds;
    Make(ds);
    // Local debits net to 68 - 68 = 0, while the currency debits leave 10 - 9.9 = 0.1.
    const struct {
        const char* debit;
        const char* debitFC;
    } lines[] = {{"68", "10"}, {"-68", "-9.9"}};
    int id = 0;
    for (const auto& l : lines) {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(++id);
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 2)));
        ds.FieldByName(QStringLiteral("DocPeriodCode")).SetAsString(QStringLiteral("202603"));
        ds.FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("100202"));
        ds.FieldByName(QStringLiteral("ItDebit")).SetValue(D(l.debit).ToVariant());
        ds.FieldByName(QStringLiteral("ItDebitFC")).SetValue(D(l.debitFC).ToVariant());
        ds.Post();
    }
    ds.MergeChangeLog();
    cashbank::OpeningPoint o;
    // Local and currency openings differ, so mixing up the two balances would show. Local runs
    // 680, 748, 680; currency runs 100, 110, 100.1.
    o.balance = Decimal::FromInteger(680);
    o.balanceFC = Decimal::FromInteger(100);
    o.date = QDate(2026, 2, 1);
    cashbank::BuildRunningBalance(ds, cashbank::BankJournalBalance(), o, QStringLiteral("D"), QStringLiteral(",0.00"),
                                  QDate(2026, 3, 1), QDate(2026, 3, 31));
    // The parts differ from the table's: caption, debit, currency debit, balance, currency
    // balance, with no date. The two input lines have no explanation, so their texts start with an
    // empty part.
    QStringList rows;
    for (ds.First(); !ds.Eof(); ds.Next())
        rows << QStringList{Text(ds.FieldByName(QStringLiteral("ItExplanation"))),
                            Text(ds.FieldByName(QStringLiteral("ItDebit"))),
                            Text(ds.FieldByName(QStringLiteral("ItDebitFC"))),
                            Text(ds.FieldByName(QStringLiteral("ItBalance"))),
                            Text(ds.FieldByName(QStringLiteral("ItBalanceFC")))}
                    .join(u'|');
    // Both lines share one date and one period, so a single day row follows them and then the two
    // closing rows, all with the same sums.
    EXPECT_EQ(rows, (QStringList{"上期结转|||680|100", "|68|10|748|110", "|-68|-9.9|680|100.1", "本日合计||0.1|680|100.1",
                                 "当前合计||0.1|680|100.1", "当前累计||0.1|680|100.1"}))
        << rows.join(u'\n').toStdString();
}

} // namespace
