// The write-off sign tables against what they must keep together, for
// every source type and either present side: a settlement amount T typed
// into a line sets one side, ItTotal agrees with that side (a debit line's
// ItTotal is its debit, a credit line's its credit negated), and the
// recalculation's sign turns the line's figure back into +T, the amount
// the server lowers the stored balance by; a picked line's side amount is
// its ItTotal with the side's sign.

#include "documents/finance/WriteOffSigns.h"

#include <gtest/gtest.h>

namespace {

using namespace WriteOffSigns;

const int kSourceTypes[] = {8103, 8113, 8107, 2302, 2303, 3303, 3313, 3307, 2202, 2203};

TEST(WriteOffSigns, SettlementAmountsRoundTripOnEitherSide)
{
    const int t = 7;
    for (int type : kSourceTypes) {
        for (const bool debitPresent : {true, false}) {
            SCOPED_TRACE(testing::Message() << type << (debitPresent ? " debit" : " credit"));
            // The line as picked or typed: a side of ±1 (the sign is the
            // other tables' business).
            const int debitBefore = debitPresent ? 1 : 0, creditBefore = debitPresent ? 0 : 1;
            const Settled s = SettlementEntered(type, debitBefore != 0, creditBefore != 0);
            // Exactly one side is set, and the present one.
            ASSERT_EQ((s.debitSign != 0) + (s.creditSign != 0), 1);
            EXPECT_EQ(s.debitSign != 0, debitPresent);
            const int debit = s.debitSign * t, credit = s.creditSign * t, total = s.totalSign * t;
            EXPECT_EQ(total, debitPresent ? debit : -credit);
            const int figure = debit != 0 ? debit : credit;
            EXPECT_EQ(SettlementSign(type, debit != 0, credit != 0) * figure, t);
        }
    }
    // A line of no source type keeps its sides and negates its total.
    const Settled other = SettlementEntered(0, true, false);
    EXPECT_EQ(other.debitSign, 0);
    EXPECT_EQ(other.creditSign, 0);
    EXPECT_EQ(other.totalSign, -1);
}

TEST(WriteOffSigns, PickedLinesPutTheirTotalOnTheirSide)
{
    struct Case {
        int type;
        bool payable;
        Side side;
        int totalSign, baseSign;
    };
    // Customer items debit, an unapplied receipt a credit; supplier items
    // credit with a negative ItTotal, an unapplied payment a debit; credit
    // notes and unapplied money show their source figures turned round.
    const Case cases[] = {
        {8103, false, Side::Debit, 1, 1},   {8113, false, Side::Debit, 1, 1},  {8107, false, Side::Debit, 1, -1},
        {2303, false, Side::Debit, 1, 1},   {2302, false, Side::Credit, 1, -1}, {3303, true, Side::Credit, -1, 1},
        {3313, true, Side::Credit, -1, 1},  {2203, true, Side::Credit, -1, 1}, {3307, true, Side::Credit, -1, -1},
        {2202, true, Side::Debit, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Picked p = PickedLine(c.type, c.payable);
        EXPECT_EQ(p.side, c.side);
        EXPECT_EQ(p.totalSign, c.totalSign);
        EXPECT_EQ(p.baseSign, c.baseSign);
        // The side's amount: ItTotal on a debit, its negation on a credit.
        EXPECT_EQ(p.sideSign, p.side == Side::Debit ? 1 : -1);
        // The view's balance B (signed as the views report it: what is
        // owed by the customer or to the supplier positive) comes back as
        // the stored balance through the recalculation's sign.
        const int viewBalance = c.baseSign;   // ±1: the stored balance is 1
        const int total = p.totalSign * viewBalance;
        const int sideAmount = p.sideSign * total;
        const bool debit = p.side == Side::Debit;
        EXPECT_EQ(SettlementSign(c.type, debit, !debit) * sideAmount, 1);
    }
}

} // namespace
