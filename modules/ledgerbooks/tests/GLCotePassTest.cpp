// The multi-column ledger's client pass over small lists built here as the
// ledger batch leaves them (opening row, voucher lines with their amount
// netted into the column of their account): column sides and balances,
// period and cumulative rows, the transfer kinds, the merge of voucher
// lines, the opening texts and the counters.

#include "modules/ledgerbooks/GLCotePass.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDate>
#include <gtest/gtest.h>

// Rows compared as lines of text, readable in the failure messages.
static std::string Lines(const QStringList& rows)
{
    // The leading line break starts each list on a line of its own in a failure message, so
    // expected and actual rows sit one below the other.
    return ("\n" + rows.join(QLatin1Char('\n'))).toStdString();
}
// A macro rather than a function, so a failure is reported at the test's own line, and a caller
// can still stream a message after it.
#define EXPECT_ROWS(actual, expected) EXPECT_EQ(Lines(actual), Lines(expected))

// GoogleTest finds this overload by argument-dependent lookup. It has to stay in the global
// namespace, where QString is declared; moved into the unnamed namespace below it would no longer
// be picked up that way.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using GLCotePass::Layout;
using GLCotePass::Period;
using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

// The parse result is dereferenced unchecked, so the text must be a well-formed number.
Decimal D(const char* text) { return *Decimal::FromString(QString::fromLatin1(text)); }

// Periods of 2024 (ids 101..112) and 2025 (ids 201..212).
QList<Period> Periods(int fromId, int toId)
{
    // Both bounds are inclusive. A range may cross the year end: 111 to 201 gives November,
    // December and January, as no ids exist between 112 and 201.
    QList<Period> out;
    for (int year : {2024, 2025}) {
        for (int no = 1; no <= 12; ++no) {
            // March 2024 gives (2024 - 2023) * 100 + 3 = 103, so id % 100 is the period number
            // again, which Add relies on.
            const int id = (year - 2023) * 100 + no;
            if (id < fromId || id > toId)
                continue;
            const QDate first(year, no, 1);
            // The last day is found by stepping a month ahead and one day back, which handles
            // month lengths and leap years: 2024-02-01 becomes 2024-03-01, then 2024-02-29.
            out.append(Period{id, year, no, QStringLiteral("%1年%2期").arg(year).arg(no),
                              platform::DateTime::FromDate(first),
                              platform::DateTime::FromDate(first.addMonths(1).addDays(-1))});
        }
    }
    return out;
}

// A voucher line on the account of column `column` (1-based).
struct Line {
    int periodId;
    int docEntry;
    const char* explanation;
    // Amounts are decimal text parsed by D. A side without an amount is written "0", not left
    // null.
    const char* debit;
    const char* credit;
    int column;
    // Stored as SumTag, the flag that marks a transfer line for the pass.
    bool transfer = false;
};

// Build creates the fields and the layout, Opening appends the balance row, Add appends voucher
// lines, Run works on the list in place, and Rows or Cell read the outcome as text. Add looks up
// the sides stored by Build, so Build comes first. A test that builds more than once closes the
// list and clears its field definitions and fields before each Build, or the same names would be
// defined again.
class CotePass : public ::testing::Test {
protected:
    // Columns: their sides, in order ("D" debit column, "C" credit column).
    void Build(const QStringList& sides)
    {
        m_sides = sides;
        auto& defs = list.GetFieldDefs();
        for (const char* name : {"RowID", "Explanation", "CurrCode", "UMCode", "DC", "DocSNum", "PeriodName",
                                 "UMName", "FormatStr"})
            defs.Add(QLatin1String(name), FieldType::WideString, 128);
        for (const char* name : {"DocEntry", "DocIt", "ItAcctID", "DocMonth", "DocDay", "DocIndex", "PeriodID",
                                 "PeriodNo", "DeciDigit"})
            defs.Add(QLatin1String(name), FieldType::Integer);
        defs.Add(QStringLiteral("DocDate"), FieldType::DateTime);
        defs.Add(QStringLiteral("SumTag"), FieldType::Boolean);
        for (const char* name : {"DebitQty", "Debit", "DebitFC", "CreditQty", "Credit", "CreditFC", "BalanceQty",
                                 "BalancePrice", "Balance", "BalanceFC"})
            defs.Add(QLatin1String(name), FieldType::Float);
        // Field names carry the 1-based column number as suffix, so column 1 owns ItemDebit1,
        // ItemCredit1, ItemDC1, ItemBalance1 and so on. Each column gets both a debit and a credit
        // field whatever its side, because an opening may fall on either.
        for (int k = 1; k <= sides.size(); ++k) {
            const QString n = QString::number(k);
            defs.Add(QStringLiteral("ItemCur") + n, FieldType::WideString, 128);
            for (const char* name : {"ItemDebit", "ItemDebitFC", "ItemCredit", "ItemCreditFC"})
                defs.Add(QLatin1String(name) + n, FieldType::Float);
            defs.Add(QStringLiteral("ItemDC") + n, FieldType::WideString, 8);
            defs.Add(QStringLiteral("ItemBalance") + n, FieldType::Float);
            defs.Add(QStringLiteral("ItemBalanceFC") + n, FieldType::Float);
        }
        // The definitions must be complete by now, as the data set takes its fields from them.
        list.CreateDataSet();
        layout.columns = int(sides.size());
        layout.systemCurrency = QStringLiteral("RMB");
        layout.currencyDigits = 2;
        layout.currencyFormat = QStringLiteral(",0.00");
    }

    // The opening row: the ledger's balance and each column's (debit positive).
    void Opening(const char* balance, const QList<const char*>& columns = {})
    {
        list.Append();
        Set("RowID", QStringLiteral("0"));
        Set("DocEntry", 0);
        Set("DocIt", 0);
        Set("SumTag", false);
        Set("Explanation", QStringLiteral("期初余额"));
        // Written as "D" even for a negative balance; working out the real direction is left to
        // the pass. Opening("-700") is expected to come out as C with 700.
        Set("DC", QStringLiteral("D"));
        Set("Balance", D(balance).ToVariant());
        // The sign alone picks the field, not the column's side, and the amount is stored
        // positive: {"300", "-1000"} sets ItemDebit1 to 300 and ItemCredit2 to 1000. A zero leaves
        // both fields null.
        for (int k = 1; k <= columns.size(); ++k) {
            const Decimal v = D(columns[k - 1]);
            if (v.Sign() > 0)
                Set(QStringLiteral("ItemDebit%1").arg(k), v.ToVariant());
            else if (v.Sign() < 0)
                Set(QStringLiteral("ItemCredit%1").arg(k), (-v).ToVariant());
        }
        list.Post();
    }

    // A line as the batch writes it: its amount in its column, netted to
    // the column's side.
    void Add(const Line& l)
    {
        // The number runs on across vouchers instead of restarting in each, so the fourth line
        // added, on voucher 4, has RowID "4-4".
        const int it = ++m_lineNo;
        list.Append();
        Set("RowID", QStringLiteral("%1-%2").arg(l.docEntry).arg(it));
        Set("DocEntry", l.docEntry);
        Set("DocIt", it);
        Set("SumTag", l.transfer);
        Set("Explanation", QString::fromUtf8(l.explanation));
        Set("DC", QStringLiteral("D"));
        Set("Debit", D(l.debit).ToVariant());
        Set("Credit", D(l.credit).ToVariant());
        Set("PeriodID", l.periodId);
        Set("PeriodNo", l.periodId % 100);
        Set("DocSNum", QStringLiteral("记%1").arg(l.docEntry));
        // The net is positive when the line falls on the column's own side. A debit of 300 on a
        // credit column gives 0 - 300 = -300, stored in that column's ItemCredit field and not as
        // a positive ItemDebit.
        const Decimal net = m_sides[l.column - 1] == QLatin1String("D") ? D(l.debit) - D(l.credit)
                                                                        : D(l.credit) - D(l.debit);
        // A line whose debit equals its credit leaves the column field null, so it shows blank and
        // isn't counted for the column.
        if (!net.IsZero())
            Set(QStringLiteral("Item%1%2").arg(m_sides[l.column - 1] == QLatin1String("D") ? "Debit" : "Credit")
                    .arg(l.column),
                net.ToVariant());
        list.Post();
    }
    void Set(const QString& name, const Variant& v) { list.FieldByName(name).SetValue(v); }
    void Set(const char* name, const Variant& v) { Set(QLatin1String(name), v); }

    GLCotePass::Result Run(int fromId, int toId) { return GLCotePass::Run(list, Periods(fromId, toId), layout); }

    // Rows are 0-based here, while RecNo and SetRecNo count from 1. Values are read by record
    // index, so the cursor position checked after a pass isn't disturbed by reading.
    QString Cell(int row, const QString& name)
    {
        const Variant v = list.ValueAt(row, list.FieldByName(name).Index());
        if (v.IsEmpty())
            return QString();
        const FieldType t = list.FieldByName(name).DataType();
        // Amounts go through Decimal so that they print as short decimal text: the double nearest
        // to 0.1 + 0.2 reads "0.3".
        return t == FieldType::Float ? Decimal::FromVariant(v).ToString() : v.ToString();
    }
    // Every row as the named fields joined by "|".
    QStringList Rows(const QStringList& names)
    {
        QStringList out;
        for (int r = 0; r < list.RecordCount(); ++r) {
            QStringList cells;
            for (const QString& n : names)
                cells << Cell(r, n);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    ClientDataSet list;
    Layout layout;
    QStringList m_sides;
    // Build doesn't reset this, so a test that rebuilds the list and wants RowIDs from 1 again
    // sets it to 0 itself.
    int m_lineNo = 0;
};

const QStringList kLedger = {"Explanation", "Debit", "Credit", "DC", "Balance"};

TEST_F(CotePass, ColumnsTakeTheirSideNetAndBalances)
{
    // Column 1 a debit column, column 2 a credit column.
    Build({"D", "C"});
    Opening("-700", {"300", "-1000"});
    Add({103, 1, "a", "200", "0", 1});
    Add({103, 2, "b", "300", "0", 2});     // a debit line on the credit column
    Add({103, 3, "c", "50", "50", 1});     // debit equals credit: the column stays empty
    Add({103, 4, "d", "0", "80", 1});      // a credit line on the debit column
    // The ledger balance runs -700, -500, -200, -200, -280 and is shown as a positive amount with
    // direction C. Column 1 runs 300, 500, 500, 500, 420; column 2, counted from the credit side,
    // runs 1000, 1000, 700, 700, 700.
    const GLCotePass::Result result = Run(103, 103);
    ASSERT_TRUE(result.ran);
    EXPECT_ROWS(Rows(kLedger + QStringList{"ItemDebit1", "ItemDC1", "ItemBalance1", "ItemCredit2", "ItemDC2",
                                        "ItemBalance2", "RowID"}),
              (QStringList{
                  "期初余额|||C|700|300|D|300|1000|C|1000|0",
                  "a|200||C|500|200|D|500||C|1000|1-1",
                  "b|300||C|200||D|500|-300|C|700|2-2",
                  "c|50|50|C|200||D|500||C|700|3-3",
                  "d||80|C|280|-80|D|420||C|700|4-4",
                  "本月合计|550|130|C|280|120|D|420|-300|C|700|-6",
                  "累\u3000\u3000计|550|130|C|280|120|D|420|-300|C|700|-7",
              }));
    // Counted: the opening and every row with a non-zero column amount.
    ASSERT_EQ(result.columns.size(), 2);
    // Column 1 counts the opening 300 and lines a and d; line c netted to nothing. Column 2 counts
    // the opening 1000 and line b. A negative amount counts on the column's own side, so
    // debitRecord stays 0 for column 2.
    EXPECT_EQ(result.columns[0].debitRecord, 3);
    EXPECT_EQ(result.columns[0].creditRecord, 0);
    EXPECT_EQ(result.columns[0].recordQty, 3);
    EXPECT_EQ(result.columns[1].debitRecord, 0);
    EXPECT_EQ(result.columns[1].creditRecord, 2);
    EXPECT_EQ(result.columns[1].recordQty, 2);
    // Added rows as plain data; the cursor on the first row.
    EXPECT_EQ(list.ChangeCount(), 0);
    EXPECT_EQ(list.RecNo(), 1);
    EXPECT_EQ(Cell(5, "CurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Cell(5, "FormatStr"), QStringLiteral(",0.00"));
    EXPECT_EQ(Cell(5, "PeriodName"), QStringLiteral("2024年3期"));
    // A closing row is dated the last day of its period, the opening row the first day of the
    // first period.
    EXPECT_EQ(list.ValueAt(5, list.FieldByName("DocDate").Index()).ToDateTime().Date(), QDate(2024, 3, 31));
    EXPECT_EQ(list.ValueAt(0, list.FieldByName("DocDate").Index()).ToDateTime().Date(), QDate(2024, 3, 1));
    EXPECT_FALSE(list.ValueAt(5, list.FieldByName("SumTag").Index()).ToBool());
}

TEST_F(CotePass, MergesConsecutiveLinesOfOneVoucher)
{
    Build({"D", "D"});
    Opening("0");
    Add({103, 1, "报销", "100", "0", 1});   // anchor at balance 100
    Add({103, 1, "报销", "40", "0", 2});    // merged: both columns on one row
    Add({103, 1, "报销", "0", "10", 1});    // merged again
    Add({103, 1, "另项", "5", "0", 1});     // other explanation: its own row
    Add({103, 2, "x", "0", "135", 1});      // balance back to 0
    Add({103, 2, "x", "0", "20", 2});       // merged into an anchor at "平": a credit balance
    Add({104, 2, "x", "20", "0", 2});       // the period's total rows end the chain
    // Lines merge while voucher and explanation both stay the same. The first three give debit 100
    // + 40 = 140, credit 10 and balance 130, with 100 - 10 = 90 in column 1 and 40 in column 2.
    // Voucher 2 goes on in period 104 with the same explanation, yet starts a new row there.
    ASSERT_TRUE(Run(103, 104).ran);
    EXPECT_ROWS(Rows(kLedger + QStringList{"ItemDebit1", "ItemDebit2", "ItemDC1", "ItemBalance1", "ItemDC2",
                                        "ItemBalance2"}),
              (QStringList{
                  "期初余额|||P||||P||P|",
                  "报销|140|10|D|130|90|40|D|90|D|40",
                  "另项|5||D|135|5||D|95|D|40",
                  "x||155|C|20|-135|-20|C|40|D|20",
                  "本月合计|145|165|C|20|-40|20|C|40|D|20",
                  "累\u3000\u3000计|145|165|C|20|-40|20|C|40|D|20",
                  "x|20||P|||20|C|40|D|40",
                  "本月合计|20||P|||20|C|40|D|40",
                  "累\u3000\u3000计|165|165|P||-40|40|C|40|D|40",
              }))
        << "the chain rows keep the first line's RowID";
    EXPECT_EQ(Cell(1, "RowID"), QStringLiteral("1-1"));
}

TEST_F(CotePass, TransferKindsShapeThePeriod)
{
    struct Case {
        const char* kind;
        QStringList rows;   // Explanation|Debit|Credit|ItemDebit1 of every row
    };
    // Kinds 1, 3 and 4 blank the transfer line's column amount, so the period total keeps the full
    // 100; kind 3 also replaces the line's explanation. Kind 2 keeps -100 in the column, ends the
    // period with three rows of its own instead of total and cumulative, and its last row nets 100
    // - 100 to a blank.
    const QList<Case> cases = {
        {"1", {"上年结转|||", "费用|100||100", "结转||100|", "本月合计|100|100|100",
               "累\u3000\u3000计|100|100|100"}},
        {"4", {"上年结转|||", "费用|100||100", "结转||100|", "本月合计|100|100|100",
               "累\u3000\u3000计|100|100|100"}},
        {"3", {"上年结转|||", "费用|100||100", "本月转入生产成本||100|", "本月合计|100|100|100",
               "累\u3000\u3000计|100|100|100"}},
        {"2", {"上年结转|||", "费用|100||100", "结转||100|-100", "本月投入|100||100",
               "本月结转完工成本||100|-100", "期末成本|100|100|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The list must be closed and emptied of definitions and fields before Build adds them
        // again for the next kind.
        list.Close();
        list.GetFieldDefs().Clear();
        list.ClearFields();
        m_lineNo = 0;
        Build({"D"});
        layout.hasTransfer = true;
        layout.kind = QString::fromLatin1(c.kind);
        Opening("0");
        Add({101, 1, "费用", "100", "0", 1});
        Add({101, 2, "结转", "0", "100", 1, true});
        const GLCotePass::Result result = Run(101, 101);
        ASSERT_TRUE(result.ran);
        QStringList rows = Rows({"Explanation", "Debit", "Credit", "ItemDebit1"});
        for (QString& r : rows)
            r = r.section(QLatin1Char('|'), 0, 3);
        EXPECT_ROWS(rows, c.rows);
        // The transfer line's column balance still counts: 0 after it.
        EXPECT_EQ(Cell(list.RecordCount() - 1, "ItemDC1"), QStringLiteral("P"));
        // Kinds 1, 3, 4 count no transfer line in the column; kind 2 does.
        EXPECT_EQ(result.columns[0].recordQty, QString::fromLatin1(c.kind) == QLatin1String("2") ? 2 : 1);
    }
}

TEST_F(CotePass, KindTwoSplitsInputAndTransferEveryPeriod)
{
    Build({"D"});
    layout.hasTransfer = true;
    layout.kind = QStringLiteral("2");
    Opening("10", {"10"});
    Add({103, 1, "领料", "30", "0", 1});
    Add({103, 2, "完工", "0", "25", 1, true});
    Add({104, 3, "领料", "5", "0", 1});
    // Period 103 runs 10 + 30 - 25 = 15. The input and transfer rows split the movement, the last
    // row nets it to 30 - 25 = 5, and all three repeat the closing balance 15. Period 104 has no
    // transfer line but still gets its transfer row, with blank amounts.
    ASSERT_TRUE(Run(103, 104).ran);
    EXPECT_ROWS(Rows({"Explanation", "Debit", "Credit", "Balance", "ItemDebit1", "ItemBalance1"}),
              (QStringList{
                  "期初余额|||10|10|10",
                  "领料|30||40|30|40",
                  "完工||25|15|-25|15",
                  "本月投入|30||15|30|15",
                  "本月结转完工成本||25|15|-25|15",
                  "期末成本|30|25|15|5|15",
                  "领料|5||20|5|20",
                  "本月投入|5||20|5|20",
                  "本月结转完工成本|||20||20",
                  "期末成本|5||20|5|20",
              }));
}

TEST_F(CotePass, CumulativeRowsRestartInTheNewYear)
{
    Build({"D"});
    Opening("0");
    Add({111, 1, "a", "10", "0", 1});
    Add({112, 2, "b", "20", "0", 1});
    Add({201, 3, "c", "40", "0", 1});
    // December accumulates 10 + 20 = 30, while January starts over at 40. The balance isn't reset
    // with it and runs on to 30 + 40 = 70.
    ASSERT_TRUE(Run(111, 201).ran);
    EXPECT_ROWS(Rows({"Explanation", "Debit", "ItemDebit1", "Balance", "PeriodID"}),
              (QStringList{
                  "期初余额||||111",
                  "a|10|10|10|111",
                  "本月合计|10|10|10|111",
                  "累\u3000\u3000计|10|10|10|111",
                  "b|20|20|30|112",
                  "本月合计|20|20|30|112",
                  "累\u3000\u3000计|30|30|30|112",
                  "c|40|40|70|201",
                  "本月合计|40|40|70|201",
                  "累\u3000\u3000计|40|40|70|201",
              }));
    EXPECT_EQ(Cell(7, "RowID"), QStringLiteral("3-3"));
    EXPECT_EQ(Cell(8, "RowID"), QStringLiteral("-9"));   // the fifth row added after four delivered
}

TEST_F(CotePass, OpeningRowNamesItsPeriod)
{
    struct Case {
        int begin;
        bool transfer;
        const char* text;
    };
    // Only a first period, id % 100 = 1, gets a year-start text, and hasTransfer chooses between
    // the two. Period 4 takes the general text although hasTransfer is set.
    for (const Case& c : {Case{101, true, "上年结转"}, Case{101, false, "年初余额"}, Case{104, true, "期初余额"}}) {
        SCOPED_TRACE(c.text);
        list.Close();
        list.GetFieldDefs().Clear();
        list.ClearFields();
        Build({"D"});
        layout.hasTransfer = c.transfer;
        Opening("5", {"5"});
        // Opening writes no period fields, so the expected PeriodNo comes from the pass, taken
        // from the first period. Two periods are passed, but without voucher lines neither gets
        // closing rows.
        const GLCotePass::Result result = Run(c.begin, c.begin + 1);
        ASSERT_TRUE(result.ran);
        // Only the opening: no period rows, nothing counted.
        EXPECT_ROWS(Rows({"Explanation", "DC", "Balance", "ItemDC1", "PeriodNo"}),
                  QStringList{QString::fromUtf8(c.text) + QStringLiteral("|D|5|D|%1").arg(c.begin % 100)});
        EXPECT_EQ(result.columns[0].recordQty, 0);
    }
}

TEST_F(CotePass, BalanceWithinRoundingOfZeroIsLevel)
{
    Build({"D"});
    Opening("0");
    Add({103, 1, "a", "0", "0", 1});
    Add({103, 2, "b", "0", "0.3", 1});
    // The nearest double of 0.1 + 0.2, as SQLite's arithmetic gives it.
    list.SetRecNo(2);
    // Record 2 is line a, just after the opening. The doubles are written straight into the fields
    // because Add would pass them through Decimal text and lose the tiny excess under test.
    list.Edit();
    Set("Debit", Variant(0.1 + 0.2));
    Set("ItemDebit1", Variant(0.1 + 0.2));
    list.Post();
    // In doubles, 0.1 + 0.2 - 0.3 leaves about 5.6e-17. That residue must not turn into a debit
    // balance: direction P and a blank amount are expected for the ledger and for the column.
    ASSERT_TRUE(Run(103, 103).ran);
    EXPECT_ROWS(Rows({"Explanation", "DC", "Balance", "ItemDC1", "ItemBalance1"}),
              (QStringList{"期初余额|P||P|", "a|D|0.3|D|0.3", "b|P||P|", "本月合计|P||P|",
                           "累\u3000\u3000计|P||P|"}));
    EXPECT_EQ(GLCotePass::DirectionText(list.ValueAt(2, list.FieldByName("DC").Index())), QStringLiteral("平"));
    EXPECT_EQ(GLCotePass::DirectionText(QStringLiteral("D")), QStringLiteral("借"));
    EXPECT_EQ(GLCotePass::DirectionText(QStringLiteral("C")), QStringLiteral("贷"));
    EXPECT_EQ(GLCotePass::DirectionText(Variant::Null()), QStringLiteral("平"));
}

TEST_F(CotePass, RemoveEmptyOpening)
{
    struct Case {
        int columns;
        const char* opening;   // column 1's opening; "0" none
        bool removed;
    };
    // In the second case the ledger balance is 0 but column 1 opens at -3, and that alone keeps
    // the row.
    for (const Case& c : {Case{1, "0", true}, Case{1, "-3", false}, Case{0, "0", true}}) {
        SCOPED_TRACE(c.columns);
        list.Close();
        list.GetFieldDefs().Clear();
        list.ClearFields();
        Build(c.columns ? QStringList{"D"} : QStringList{});
        Opening("0", c.columns ? QList<const char*>{c.opening} : QList<const char*>{});
        // Without columns there is no side for Add to look up, so that list holds only its opening
        // row.
        if (c.columns)
            Add({103, 1, "a", "1", "0", 1});
        // Folds the appended rows into the base data, so the change count of 0 checked below shows
        // that the removal itself leaves no entry in the log.
        list.MergeChangeLog();
        EXPECT_EQ(GLCotePass::RemoveEmptyOpening(list, c.columns), c.removed);
        // The record count is tested first because removing the opening leaves the list without
        // columns empty, and Cell would then have no row 0 to read.
        EXPECT_EQ(list.RecordCount() > 0 && Cell(0, "RowID") == QLatin1String("0"), !c.removed);
        EXPECT_EQ(list.ChangeCount(), 0);
    }
}

TEST_F(CotePass, LastRowWithoutVoucherNumberEndsAfterTheBalances)
{
    Build({"D"});
    layout.hasTransfer = true;
    layout.kind = QStringLiteral("3");
    Opening("3", {"3"});
    Add({103, 1, "a", "10", "0", 1});
    Add({103, 1, "a", "5", "0", 1});
    Add({103, 2, "b", "0", "1", 1, true});
    // Only the last row loses its voucher number; the lines before it keep theirs. The two lines
    // of voucher 1 share an explanation and would otherwise merge.
    list.Last();
    list.Edit();
    Set("DocSNum", Variant::Null());
    list.Post();
    const GLCotePass::Result result = Run(103, 103);
    ASSERT_TRUE(result.ran);
    // Running balances only: no closing rows, no merge, the transfer line kept.
    EXPECT_ROWS(Rows({"Explanation", "Balance", "ItemBalance1"}),
              (QStringList{"期初余额|3|3", "a|13|13", "a|18|18", "b|17|17"}));
    EXPECT_EQ(result.columns[0].recordQty, 2);
}

TEST_F(CotePass, NoPeriodsOrNoRowsLeaveTheListAsDelivered)
{
    Build({"D"});
    // Neither rows nor periods exist at this point; the second call below has rows but still no
    // periods.
    EXPECT_FALSE(GLCotePass::Run(list, {}, layout).ran);
    Opening("5", {"5"});
    Add({103, 1, "a", "1", "0", 1});
    const QStringList before = Rows(kLedger);
    const GLCotePass::Result result = GLCotePass::Run(list, {}, layout);
    EXPECT_FALSE(result.ran);
    // A pass that didn't run still returns one entry per layout column, with its counts at zero.
    ASSERT_EQ(result.columns.size(), 1);
    EXPECT_EQ(result.columns[0].recordQty, 0);
    EXPECT_ROWS(Rows(kLedger), before);
}

TEST_F(CotePass, ManyLinesStayExactAndFinish)
{
    Build({"D", "C", "D"});
    Opening("0");
    // 100 000 lines over 10 periods; every pair of one voucher merges.
    const int lines = 100000;
    // Each period takes 10 000 lines, an even number, so no voucher pair straddles two periods.
    // The two lines of a pair lie in different columns, since the column number cycles through 1,
    // 2, 3.
    for (int i = 0; i < lines; ++i)
        Add({101 + i * 10 / lines, 1 + i / 2, "l", "0.01", i % 4 == 3 ? "0.03" : "0", 1 + i % 3});
    const GLCotePass::Result result = Run(101, 110);
    ASSERT_TRUE(result.ran);
    // The opening, 50 000 merged rows and two closing rows for each of 10 periods make 50 021.
    EXPECT_EQ(list.RecordCount(), 1 + lines / 2 + 10 * 2);
    const int last = list.RecordCount() - 1;
    EXPECT_EQ(Cell(last, "Explanation"), GLCotePass::CumulativeText());
    // All periods lie in 2024, so the last cumulative row covers every line: 100 000 * 0.01 = 1000
    // debit and 25 000 * 0.03 = 750 credit. The text must match exactly, so drift from adding up
    // binary fractions would fail here.
    EXPECT_EQ(Cell(last, "Debit"), QStringLiteral("1000"));
    EXPECT_EQ(Cell(last, "Credit"), QStringLiteral("750"));
    EXPECT_EQ(Cell(last, "Balance"), QStringLiteral("250"));
    EXPECT_EQ(list.ChangeCount(), 0);
    EXPECT_GT(result.columns[0].recordQty, 0);
}

} // namespace
