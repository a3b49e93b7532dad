// The write-off's rules on small in-memory lists: the two exact sums and
// when they balance, a line cleared in part, a line cleared in full, the
// system-line question once per load, the check item the account's format
// compares, the opening's remainder, and the rows a write-off writes.

#include "modules/contrareconcile/FinGLComeGoCheckRules.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

namespace {

using namespace contrareconcile::writeoff;
using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

// The parse result is dereferenced unchecked, so the text must be a valid decimal. Fill therefore
// skips empty amounts before it calls this.
Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

// Rows are written as positional brace lists, so member order matters. A row that sets autoTag
// must also spell out cleared, supplier and customer, as in {"10", "", "", 7, 0, "Y"}.
struct Line {
    const char* debit;   // "" for none
    const char* credit;
    const char* cleared = "";
    int supplier = 7;
    int customer = 0;
    const char* autoTag = "N";
};

// Lines as the list provider gives them (foreign = local amounts).
void Fill(ClientDataSet& lines, std::initializer_list<Line> rows)
{
    for (const char* f : {"ItDebit", "ItCredit", "ItDebitFC", "ItCreditFC", "ItBalance", "ItBalanceFC"})
        lines.AddField(QLatin1String(f), FieldType::Float);
    lines.AddField(QStringLiteral("ComeAndGoTag"), FieldType::Integer);
    lines.AddField(QStringLiteral("AutoTag"), FieldType::String, 1);
    lines.AddField(QStringLiteral("SupplierID"), FieldType::Integer);
    lines.AddField(QStringLiteral("CustomerID"), FieldType::Integer);
    lines.AddField(QStringLiteral("DocEntry"), FieldType::Integer);
    lines.AddField(QStringLiteral("DocIt"), FieldType::Integer);
    lines.AddField(QStringLiteral("ItCur"), FieldType::String, 8);
    lines.CreateDataSet();
    int entry = 0;
    for (const Line& l : rows) {
        lines.Append();
        // An empty text leaves the field null instead of storing zero. The check on ItCredit being
        // null in a debit line's history row depends on that difference.
        const auto set = [&](const char* field, const char* v) {
            if (*v)
                lines.FieldByName(QLatin1String(field)).SetValue(D(v).ToVariant());
        };
        set("ItDebit", l.debit);
        set("ItDebitFC", l.debit);
        set("ItCredit", l.credit);
        set("ItCreditFC", l.credit);
        set("ItBalance", l.cleared);
        set("ItBalanceFC", l.cleared);
        lines.FieldByName(QStringLiteral("AutoTag")).SetAsString(QLatin1String(l.autoTag));
        // Supplier 0 stands for no supplier, and the field is then left null. The row with
        // supplier 0 below uses this to test a missing item against supplier 7.
        if (l.supplier)
            lines.FieldByName(QStringLiteral("SupplierID")).SetAsInteger(l.supplier);
        if (l.customer)
            lines.FieldByName(QStringLiteral("CustomerID")).SetAsInteger(l.customer);
        // Rows are numbered 1, 2, 3 in list order, so DocEntry equals the record number that
        // TickRow takes.
        lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(++entry);
        lines.FieldByName(QStringLiteral("DocIt")).SetAsInteger(1);
        lines.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
        lines.Post();
    }
    lines.MergeChangeLog();
}

// Tick works on the dataset's current row, so the cursor is moved first. Record numbers start at
// 1. The default ask is an empty std::function, which throws when called, so the tests pass a real
// callable for rows whose AutoTag is "Y".
TickOutcome TickRow(TickState& s, ClientDataSet& lines, int recNo, const std::function<bool()>& ask = {})
{
    lines.SetRecNo(recNo);
    return s.Tick(lines, ask);
}

// Gives the history its columns but no rows, so the record counts checked after PrepareWriteOff
// are the rows which that call wrote.
void History(ClientDataSet& h)
{
    for (const char* f : {"ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC", "ItBalance", "ItBalanceFC"})
        h.AddField(QLatin1String(f), FieldType::Float);
    for (const char* f : {"RecordID", "ComeAndGoCheckID", "DocEntry", "DocIt"})
        h.AddField(QLatin1String(f), FieldType::Integer);
    h.AddField(QStringLiteral("ItCur"), FieldType::String, 8);
    h.AddField(QStringLiteral("MakerID"), FieldType::String, 32);
    h.AddField(QStringLiteral("MakeDate"), FieldType::DateTime);
    h.CreateDataSet();
}

// A debit of 100.00 meets three credits in turn. 99.99 misses by a cent, and 100.000001 shows that
// the sums are compared without rounding or tolerance: a difference in the sixth decimal still
// blocks the write-off.
TEST(WriteOffRules, TheSumsBalanceExactly)
{
    struct Case {
        const char* credit;
        bool balanced;
    } cases[] = {{"100.00", true}, {"99.99", false}, {"100.000001", false}};
    for (const Case& c : cases) {
        // The cases share the same source lines, so the trace adds the credit amount to a failure
        // message.
        SCOPED_TRACE(c.credit);
        // Dataset and tick state are new in each round, so no tick or sum carries over from the
        // previous case.
        ClientDataSet lines;
        Fill(lines, {{"100.00", ""}, {"", c.credit}});
        TickState s;
        s.StartLoad(QStringLiteral("C"), QStringLiteral("S:Y;"), {});
        EXPECT_EQ(s.SumLooks(), TickState::Looks::Plain);
        EXPECT_EQ(TickRow(s, lines, 1), TickOutcome::Ticked);
        // At this point the sums are 100 against 0.
        EXPECT_FALSE(s.CanWriteOff()) << "one side only";
        EXPECT_EQ(TickRow(s, lines, 2), TickOutcome::Ticked);
        EXPECT_EQ(s.Count(), 2);
        EXPECT_EQ(s.DebitFC(), D("100"));
        EXPECT_EQ(s.CreditFC(), D(c.credit));
        EXPECT_EQ(s.CanWriteOff(), c.balanced);
        EXPECT_EQ(s.SumLooks(), c.balanced ? TickState::Looks::Equal : TickState::Looks::Unequal);
        // Unticking takes the amount off again.
        EXPECT_EQ(TickRow(s, lines, 2), TickOutcome::Unticked);
        // The cursor still stands on row 2, so the tag read next belongs to the line just
        // unticked.
        EXPECT_EQ(s.CreditFC(), D("0"));
        EXPECT_EQ(lines.FieldByName(QStringLiteral("ComeAndGoTag")).AsInteger(), 0);
    }
}

TEST(WriteOffRules, APartlyClearedLineAddsItsOpenPartToItsOwnSide)
{
    ClientDataSet lines;
    Fill(lines, {{"100", "", "30"}, {"", "70"}, {"", "50", "50"}});
    TickState s;
    s.StartLoad(QStringLiteral("C"), QStringLiteral("S:Y;"), {});
    EXPECT_EQ(TickRow(s, lines, 1), TickOutcome::Ticked);
    EXPECT_EQ(s.DebitFC(), D("70"));
    EXPECT_EQ(s.CreditFC(), D("0")) << "the credit side does not lose the debit line's cleared part";
    EXPECT_EQ(TickRow(s, lines, 2), TickOutcome::Ticked);
    EXPECT_TRUE(s.CanWriteOff());
    // A line cleared in full is refused, whatever its tick.
    EXPECT_EQ(TickRow(s, lines, 3), TickOutcome::Cleared);
    EXPECT_EQ(TickMessage(TickOutcome::Cleared), QStringLiteral("此笔分录已经清算完成，不可以重复清算！"));
    EXPECT_EQ(s.Count(), 2);

    // The openings dataset gets neither fields nor rows here, so this call also covers a write-off
    // without an opening.
    ClientDataSet openings, history;
    History(history);
    const WriteOffWrite done = PrepareWriteOff(s, lines, openings, history, QStringLiteral("u1"), QDate(2026, 3, 1));
    EXPECT_FALSE(done.openingsCleared);
    // The refused third line is not counted: two ticked lines give two history rows.
    EXPECT_EQ(done.lines, 2);
    ASSERT_EQ(history.RecordCount(), 2);
    history.First();
    // The history row holds what this write-off clears, 100 - 30 = 70, and not the line's full
    // debit of 100.
    EXPECT_EQ(Amount(history, "ItDebit"), D("70"));
    EXPECT_EQ(Amount(history, "ItDebitFC"), D("70"));
    EXPECT_EQ(Amount(history, "ItBalanceFC"), D("70"));
    EXPECT_TRUE(history.FieldByName(QStringLiteral("ItCredit")).IsNull());
    // The rows carry -1 until SetWriteOffIds puts in the real id, which is not known while they
    // are being prepared.
    EXPECT_EQ(history.FieldByName(QStringLiteral("ComeAndGoCheckID")).AsInteger(), -1);
    lines.First();
    // The line itself keeps the running total, so 30 cleared before plus 70 now makes 100, its
    // full debit.
    EXPECT_EQ(Amount(lines, "ItBalance"), D("100"));
    EXPECT_EQ(Amount(lines, "ItBalanceFC"), D("100"));
    // The rows share write-off id 12, while record ids count up from 500, so the second of the two
    // rows gets 501.
    SetWriteOffIds(history, 12, 500);
    history.Last();
    EXPECT_EQ(history.FieldByName(QStringLiteral("ComeAndGoCheckID")).AsInteger(), 12);
    EXPECT_EQ(history.FieldByName(QStringLiteral("RecordID")).AsInteger(), 501);
}

// The count of questions is the point. Row 1 asks twice, because the first answer is no. Row 2
// then ticks and unticks on the earlier yes, which leaves the count at 2. After the second
// StartLoad, row 3 raises it to 3.
TEST(WriteOffRules, SystemLinesAskOncePerLoad)
{
    ClientDataSet lines;
    Fill(lines, {{"10", "", "", 7, 0, "Y"}, {"", "10", "", 7, 0, "Y"}, {"", "5", "", 7, 0, "Y"}});
    TickState s;
    s.StartLoad(QStringLiteral("C"), QString(), {});
    int asked = 0;
    const auto no = [&] { ++asked; return false; };
    const auto yes = [&] { ++asked; return true; };
    EXPECT_EQ(TickRow(s, lines, 1, no), TickOutcome::Declined);
    // A refusal ticks nothing and is not remembered as an answer, so the next try on the same row
    // asks again.
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(TickRow(s, lines, 1, yes), TickOutcome::Ticked);
    EXPECT_EQ(TickRow(s, lines, 2, yes), TickOutcome::Ticked);
    EXPECT_EQ(TickRow(s, lines, 2, yes), TickOutcome::Unticked) << "unticking never asks";
    EXPECT_EQ(asked, 2);
    s.StartLoad(QStringLiteral("C"), QString(), {});
    EXPECT_FALSE(s.SystemLineAgreed()) << "a new load asks again";
    // Row 3 is used because its tag is still clear. Row 1 keeps its tag in the dataset across
    // StartLoad, so ticking it here would untick it.
    EXPECT_EQ(TickRow(s, lines, 3, yes), TickOutcome::Ticked);
    EXPECT_EQ(asked, 3);
}

// The four rows pair supplier and customer as 7/20, 8/20, 7/21 and none/20, so each later row
// differs from the first in one item.
TEST(WriteOffRules, TheFormatsEntriesNameTheItemThatMustMatch)
{
    ClientDataSet lines;
    Fill(lines, {{"10", "", "", 7, 20}, {"", "10", "", 8, 20}, {"", "10", "", 7, 21}, {"", "4", "", 0, 20}});
    // "S:Y": another supplier is refused, another customer is not compared.
    TickState s;
    s.StartLoad(QStringLiteral("C"), QStringLiteral("S:Y;"), {});
    // The first ticked line sets the item the others are compared with, so the test stops here if
    // this tick fails.
    ASSERT_EQ(TickRow(s, lines, 1), TickOutcome::Ticked);
    EXPECT_EQ(TickRow(s, lines, 2), TickOutcome::OtherItem);
    EXPECT_EQ(TickMessage(TickOutcome::OtherItem),
              QStringLiteral("此分录核销项目与已选择分录核销项目不一致，不可以与此分录核销！"));
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.CreditFC(), D("0")) << "a refused tick changes no sum";
    EXPECT_EQ(lines.FieldByName(QStringLiteral("ComeAndGoTag")).AsInteger(), 0);
    EXPECT_EQ(TickRow(s, lines, 3), TickOutcome::Ticked);
    EXPECT_EQ(TickRow(s, lines, 4), TickOutcome::OtherItem) << "a line without supplier is not supplier 7";
    // "C:Y": the customer decides.
    TickState c;
    c.StartLoad(QStringLiteral("C"), QStringLiteral("C:Y;"), {});
    // The new state knows nothing of the ticks made through s, but row 1 still has its tag set in
    // the shared dataset. Without clearing it, the next Tick would take the row as ticked and
    // untick it.
    lines.SetRecNo(1);
    lines.Edit();
    lines.FieldByName(QStringLiteral("ComeAndGoTag")).SetAsInteger(0);
    lines.Post();
    ASSERT_EQ(TickRow(c, lines, 1), TickOutcome::Ticked);
    // Row 2 has supplier 8 instead of 7 but the same customer 20, so this format accepts the line
    // the other one refused.
    EXPECT_EQ(TickRow(c, lines, 2), TickOutcome::Ticked);
}

// The opening is a debit of 150 with 50 already cleared, which leaves 100. One credit line of 100
// then balances it without any debit line being ticked.
TEST(WriteOffRules, TheOpeningsRemainderJoinsItsSideAndIsClearedWithTheLines)
{
    ClientDataSet openings;
    for (const char* f : {"InitBalance", "InitBalanceFC", "CheckValue", "CheckValueFC"})
        openings.AddField(QLatin1String(f), FieldType::Float);
    openings.AddField(QStringLiteral("InitDC"), FieldType::String, 1);
    openings.AddField(QStringLiteral("InitID"), FieldType::Integer);
    openings.AddField(QStringLiteral("CurrCode"), FieldType::String, 8);
    openings.CreateDataSet();
    openings.Append();
    openings.FieldByName(QStringLiteral("InitDC")).SetAsString(QStringLiteral("D"));
    openings.FieldByName(QStringLiteral("InitID")).SetAsInteger(33);
    openings.FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("RMB"));
    openings.FieldByName(QStringLiteral("InitBalance")).SetAsFloat(150);
    openings.FieldByName(QStringLiteral("InitBalanceFC")).SetAsFloat(150);
    openings.FieldByName(QStringLiteral("CheckValue")).SetAsFloat(50);
    openings.FieldByName(QStringLiteral("CheckValueFC")).SetAsFloat(50);
    openings.Post();
    openings.MergeChangeLog();
    const Opening o = ReadOpening(openings, QStringLiteral("D"));
    EXPECT_EQ(o.Remainder(), D("100"));
    EXPECT_EQ(ReadOpening(openings, QStringLiteral("C")).Remainder(), D("-100")) << "the other direction subtracts";

    ClientDataSet lines, history;
    Fill(lines, {{"", "100"}});
    History(history);
    TickState s;
    s.StartLoad(QStringLiteral("D"), QStringLiteral("S:Y;"), o);
    EXPECT_EQ(s.DebitFC(), D("100"));
    EXPECT_EQ(s.SumLooks(), TickState::Looks::Unequal) << "a remainder alone shows the sums";
    ASSERT_EQ(TickRow(s, lines, 1), TickOutcome::Ticked);
    ASSERT_TRUE(s.CanWriteOff());
    const WriteOffWrite done = PrepareWriteOff(s, lines, openings, history, QStringLiteral("u1"), QDate(2026, 3, 1));
    EXPECT_TRUE(done.openingsCleared);
    // Only one line is ticked. The second row is the opening's own.
    EXPECT_EQ(done.historyRows, 2);
    history.First();
    // The opening's row comes first. It belongs to no voucher, so DocEntry is -1 and DocIt carries
    // the opening's InitID, 33.
    EXPECT_EQ(history.FieldByName(QStringLiteral("DocEntry")).AsInteger(), -1);
    EXPECT_EQ(history.FieldByName(QStringLiteral("DocIt")).AsInteger(), 33);
    EXPECT_EQ(Amount(history, "ItDebitFC"), D("100"));
    history.Next();
    EXPECT_EQ(Amount(history, "ItCreditFC"), D("100"));
    // 50 cleared before plus the remainder of 100 gives 150, equal to InitBalanceFC.
    EXPECT_EQ(Amount(openings, "CheckValueFC"), D("150")) << "the opening is cleared in full";
}

} // namespace
