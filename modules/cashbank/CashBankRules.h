#pragma once
// The rules of the cashier's cash and bank accounts and their lines, on
// exact decimals (the stored values are numeric(19,6)): the balance rule of
// an account row and the amounts of one line. The bank and the cash
// plug-ins share them; a cash row has no statement side and leaves the
// statement values at 0.

#include "platform/core/Decimal.h"

#include <QString>

namespace cashbank {

using platform::Decimal;

// Sums of an account's opening unreconciled items of one kind (NULL sums
// count as 0).
struct ItemSums {
    Decimal debitFC;
    Decimal creditFC;
};

// The written values of an account row the balance rule reads.
struct AccountOpening {
    QString acctDC;        // journal direction, "D" or "C"
    QString balanceDC;     // statement direction, "D" or "C"
    Decimal exchRate;
    int deciDigit = 2;
    Decimal balanceFC;      // journal opening balance
    Decimal bankBalanceFC;  // statement opening balance
};

// What the rule writes back.
struct AdjustedBalances {
    Decimal adjustBalanceFC;
    Decimal adjustBalance;
    Decimal adjustBankBalanceFC;
    Decimal adjustBankBalance;
    bool isBalance = false;
};

// Debit minus credit, or credit minus debit when dir is "C".
Decimal Net(const ItemSums& sums, const QString& dir);

// The balance rule: the journal balance adjusted by the statement items
// (the bank recorded, the enterprise not yet) in the statement's direction,
// the statement balance adjusted by the journal items in the journal's
// direction; local values ExchRate × the currency value rounded to
// DeciDigit decimals (half away from zero); IsBalance on exact equality of
// the two currency values.
AdjustedBalances BalanceRule(const AccountOpening& account, const ItemSums& statementItems,
                             const ItemSums& journalItems);

// One line's amounts: the amount on its side ("D" debit, else credit), the
// other side empty; a zero amount leaves both sides empty.
struct LineAmounts {
    bool debit = true;
    bool empty = true;     // no amount: every amount column NULL
    Decimal totalFC;       // ItTotalFC and the side's …FC column
    Decimal local;         // ItDebit or ItCredit
};

// The local amount of a line: ExchRate × the amount rounded to the local
// currency's decimals (CURDIGIT) half away from zero.
Decimal LocalAmount(const Decimal& exchRate, const Decimal& amountFC, int localDigits);

LineAmounts OneSide(const QString& itDC, const Decimal& amountFC, const Decimal& exchRate, int localDigits);

} // namespace cashbank
