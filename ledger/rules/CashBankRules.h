#pragma once
// The rules of the cashier's cash and bank accounts and their lines, on
// exact decimals (the stored values are numeric(19,6)): the balance rule of
// an account row and the amounts of one line. The server's hooks on the
// account and line providers (server/core/ServiceTreasury.cpp) and the
// bank and cash plug-ins (modules/cashbank) share them; a cash row has no
// statement side and leaves the statement values at 0.
//
// Every local amount of this subsystem goes through LocalAmount, so the
// rounding of bank money lives in one place: local amounts (line amounts,
// opening balances, adjusted balances) to the local currency's decimals
// (the session's CURDIGIT), whatever the currency of the account.
//
// Header-only, on platform/ only: the server and the clients share it.

#include "platform/core/Decimal.h"

#include <QString>
#include <QStringList>

namespace CashBankRules {

using platform::Decimal;

// The decimals the stored amounts keep (numeric(19,6)).
inline constexpr int StoredDigits = 6;

// The check-item fields a journal line and a voucher line share (ids, codes
// and names of supplier, customer, department, employee, site and
// warehouse, item, project, the organisations and the eight user-defined
// items); a journal keeps the project as ProjCode/ProjTitle. The import on
// the server and the journal's client engine read this one list.
inline const QStringList& LineCheckItems()
{
    static const QStringList fields = [] {
        QStringList f;
        for (const char* name : {"SupplierID", "SuppCode", "SuppName", "CustomerID", "CustCode", "CustName", "DeptID",
                                 "DeptCode", "DeptName", "EmpID", "EmpCode", "EmpName", "FTCode", "WHCode", "WHName",
                                 "PartID", "PartCode", "PartDesc", "ProjCode", "ProjTitle", "OGCode", "OGName", "SOCode",
                                 "SOName", "POCode", "POName"})
            f << QLatin1String(name);
        for (int n = 1; n <= 8; ++n)
            f << QStringLiteral("DefRef%1").arg(n) << QStringLiteral("DefRef%1Code").arg(n)
              << QStringLiteral("DefRef%1Name").arg(n);
        return f;
    }();
    return fields;
}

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
    int localDigits = 2;    // the local currency's decimals (CURDIGIT)
    bool localCurrency = false;   // the row is kept in the local currency
    Decimal balanceFC;      // journal opening balance
    Decimal bankBalanceFC;  // statement opening balance
};

// What the rule writes back.
struct AdjustedBalances {
    Decimal bankBalance;    // the statement's local opening
    Decimal adjustBalanceFC;
    Decimal adjustBalance;
    Decimal adjustBankBalanceFC;
    Decimal adjustBankBalance;
    bool isBalance = false;
};

// Debit minus credit, or credit minus debit when dir is "C".
inline Decimal Net(const ItemSums& sums, const QString& dir)
{
    return dir == u"C" ? sums.creditFC - sums.debitFC : sums.debitFC - sums.creditFC;
}

// The local amount: ExchRate × the amount rounded half away from zero to
// localDigits, the local currency's decimals (CURDIGIT) — never the
// decimals of the amount's own currency.
inline Decimal LocalAmount(const Decimal& exchRate, const Decimal& amountFC, int localDigits)
{
    return (exchRate * amountFC).Round(localDigits);
}

// A currency amount to its own currency's decimals (half away from zero).
inline Decimal CurrencyAmount(const Decimal& amountFC, int currencyDigits)
{
    return amountFC.Round(currencyDigits);
}

// The statement's local opening BankBalance: the currency opening itself
// for the local currency, else LocalAmount at the row's rate (the dialog
// offers no local editor for it).
inline Decimal BankOpening(const AccountOpening& account)
{
    return account.localCurrency ? account.bankBalanceFC
                                 : LocalAmount(account.exchRate, account.bankBalanceFC, account.localDigits);
}

// The balance rule: the journal balance adjusted by the statement items
// (the bank recorded, the enterprise not yet) in the statement's direction,
// the statement balance adjusted by the journal items in the journal's
// direction; local values LocalAmount of the currency values (to CURDIGIT);
// IsBalance on exact equality of the two currency values as they are
// stored (6 decimals).
inline AdjustedBalances BalanceRule(const AccountOpening& account, const ItemSums& statementItems,
                                    const ItemSums& journalItems)
{
    AdjustedBalances r;
    r.bankBalance = BankOpening(account);
    r.adjustBalanceFC = (account.balanceFC + Net(statementItems, account.balanceDC)).Round(StoredDigits);
    r.adjustBankBalanceFC = (account.bankBalanceFC + Net(journalItems, account.acctDC)).Round(StoredDigits);
    r.adjustBalance = LocalAmount(account.exchRate, r.adjustBalanceFC, account.localDigits);
    r.adjustBankBalance = LocalAmount(account.exchRate, r.adjustBankBalanceFC, account.localDigits);
    r.isBalance = r.adjustBalanceFC == r.adjustBankBalanceFC;
    return r;
}

// One line's amounts: the amount on its side ("D" debit, else credit), the
// other side empty; a zero amount leaves both sides empty.
struct LineAmounts {
    bool debit = true;
    bool empty = true;     // no amount: every amount column NULL
    Decimal totalFC;       // ItTotalFC and the side's …FC column
    Decimal local;         // ItDebit or ItCredit
};

inline LineAmounts OneSide(const QString& itDC, const Decimal& amountFC, const Decimal& exchRate, int localDigits)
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

} // namespace CashBankRules
