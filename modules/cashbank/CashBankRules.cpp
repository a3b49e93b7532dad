/*
 * Works out account nets, rounded local amounts and one-sided line amounts as pure functions on
 * exact decimals. BalanceRule combines Net and LocalAmount, and OneSide uses the same LocalAmount,
 * so both round alike.
 */
#include "modules/cashbank/CashBankRules.h"

namespace cashbank {

Decimal Net(const ItemSums& sums, const QString& dir)
{
    // Any direction other than "C" counts as debit: debit 100 and credit 30 give 70 for "D", −70
    // for "C".
    return dir == u"C" ? sums.creditFC - sums.debitFC : sums.debitFC - sums.creditFC;
}

Decimal LocalAmount(const Decimal& exchRate, const Decimal& amountFC, int localDigits)
{
    return (exchRate * amountFC).Round(localDigits);
}

AdjustedBalances BalanceRule(const AccountOpening& account, const ItemSums& statementItems,
                             const ItemSums& journalItems)
{
    AdjustedBalances r;
    r.adjustBalanceFC = account.balanceFC + Net(statementItems, account.balanceDC);
    r.adjustBankBalanceFC = account.bankBalanceFC + Net(journalItems, account.acctDC);
    r.adjustBalance = LocalAmount(account.exchRate, r.adjustBalanceFC, account.deciDigit);
    r.adjustBankBalance = LocalAmount(account.exchRate, r.adjustBankBalanceFC, account.deciDigit);
    // Compared before rounding: 10.001 and 10.002 at rate 1 both become 10.00 locally, yet do not
    // balance.
    r.isBalance = r.adjustBalanceFC == r.adjustBankBalanceFC;
    return r;
}

LineAmounts OneSide(const QString& itDC, const Decimal& amountFC, const Decimal& exchRate, int localDigits)
{
    LineAmounts a;
    a.debit = itDC != u"C";
    a.empty = amountFC.IsZero();
    if (!a.empty) {
        a.totalFC = amountFC;
        a.local = LocalAmount(exchRate, amountFC, localDigits);
    }
    return a;
}

} // namespace cashbank
