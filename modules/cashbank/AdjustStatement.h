#pragma once
// The bank balance adjustment statement of one bank account and currency
// at a cut-off date, without widgets: the book balance (the bank journal)
// and the bank balance (the statement), each from the latest cashier
// closing on or before the date (else the account's opening) plus the
// movements after it up to the date (opening items are no movements), then
// adjusted by the lines still open (CollateTag "N") up to the date:
//
//   adjusted book = book + open statement lines in the bank's direction
//                        − open statement lines against it;
//   adjusted bank = bank + open journal lines in the account's direction
//                        − open journal lines against it.
//
// The rows (fields of QX_TreasuryBalanceAdjust): the fixed rows −1 (the
// balances), −2 (the adding items), −3 (the subtracting items) and −4 (the
// adjusted balances); the statement's items fill the left halves (R_…)
// one row each, the journal's the right halves (J_…) of the same group's
// rows from the top, then rows of their own. Amounts are exact decimals.
//
// Local money: every line's local amount is rounded on its own, so the sum
// of an account in another currency can differ from its rate × its
// currency total. Row −4's local amounts are the account record's,
// LocalAmount(ExchRate, the adjusted currency balance) to CURDIGIT; where
// the rows above sum to another amount, the difference stands in its own
// fixed row −5 "本币折算差额" just above row −4 (its currency amounts
// empty), never hidden in row −4. A fixed row's figure is empty only when
// that figure itself is 0 (a zero currency amount leaves a non-zero local
// amount shown, and the reverse).

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace cashbank::adjust {

struct Account {
    QString acctCode, currCode, acctDC, balanceDC, format;
    platform::Decimal exchRate;   // the account row's rate
    int localDigits = 2;          // the local currency's decimals (CURDIGIT)
    bool localCurrency = true;    // kept in the local currency: no row −5
};

struct Balance {
    platform::Decimal local, fc;
};

// The journal side (bank = false) or the statement side (bank = true)
// balance at cutOff, read through the closings, the account row and the
// sum providers.
Balance SideBalance(const Account& account, const QDate& cutOff, bool bank);

// Fills rows (opened on QX_TreasuryBalanceAdjust, empty) with the
// statement from the two balances and the open lines (as ReadOpenLines
// reads them, in the order ItDC, DocDate, DocPeriodNo, JournalID).
void BuildStatement(platform::ClientDataSet& rows, const Account& account, const Balance& book, const Balance& bank,
                    platform::ClientDataSet& statementLines, platform::ClientDataSet& journalLines);

// The command text of a side's open lines up to cutOff.
QString OpenLinesText(const Account& account, const QDate& cutOff);

// Opens the two sides' open lines up to cutOff on the narrow line
// providers QX_TreasuryAdjustRecord (statement) and
// QX_TreasuryAdjustJournal (journal): only the columns the statement
// shows, one request a side.
void ReadOpenLines(const Account& account, const QDate& cutOff, platform::ClientDataSet& statementLines,
                   platform::ClientDataSet& journalLines);

// Whether row −4's two adjusted balances differ in the account currency
// (rounded to six places; empty counts as 0).
bool AdjustedDiffer(platform::ClientDataSet& rows);

} // namespace cashbank::adjust
