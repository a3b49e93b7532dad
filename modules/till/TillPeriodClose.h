#pragma once
// The cashier period closing without widgets (the form is
// TillAccountPostForm.h): closing ("扎账") and re-opening ("反扎账") of
// cash and bank accounts (T0211001 rows), one server transaction per run.
//
// A run, in order:
// 1. every chosen account's row is locked by a no-op UPDATE, in CAccountID
//    order (the line rule of the cashier's lines locks the same row before
//    it checks a line's period, so no line lands in, or leaves, a period
//    being closed while the run holds it);
// 2. the rows are read again under the lock; per account in list order:
//    closing: a closing of the account's period of either kind refuses
//    ("…账户处理期间已经结账。"), a LastPeriod other than the list's refuses
//    ("…需要刷新出纳账户。"); the two closings are INSERTed with their
//    sums computed by the database (journal: T0211200 or T0211400; second
//    kind: the running ledger T0211300 or the statement T0211500; opening
//    items of bank lines left out, they are in the opening balance), the
//    opening brought from the latest earlier closing of the kind, else the
//    account's opening when it starts in the period, else 0; then the
//    conditional move UPDATE … SET LastPeriod = N WHERE CAccountID = … AND
//    LastPeriod = P (the running-ledger opening follows while it is in P);
//    re-opening: the period before LastPeriod refuses when ledger-closed,
//    the target is it (not before BeginPeriod), its two closings are
//    deleted and LastPeriod moves back conditionally (the running-ledger
//    opening follows while the target is not before its start);
//    after each account CashierPost of the period left or returned to is 1
//    exactly when no account (stopped ones too) has it as LastPeriod;
// 3. CashierNowPeriodID := the smallest LastPeriod, and every period before
//    it is cashier-closed;
// 4. the rows are read once more: an account whose LastPeriod is not where
//    the run moved it (its conditional move changed no row) refuses with
//    "…需要刷新出纳账户。".
// Any refusal or server error rolls the whole run back and is raised as a
// platform::Error with its text. Every batch opens with "-- rights: 2159"
// and declares its tables (QX_TillPeriodPost declares them writable under
// 2159), so the server refuses it below draft access on 2159. The unique
// (AcctID, CurrCode, PeriodID) of T0211002 and T0211004 keeps one closing
// per kind and period whatever happens.

#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}
namespace platform::remote {
class ServerConnection;
}

namespace till::periodclose {

struct Account {
    int row = 0;   // row number in the list (the messages' n)
    int cAccountID = 0, acctID = 0;
    QString acctCode, currCode, fullName, currName, acctDC, balanceDC;
    bool isBank = false;
    int beginPeriod = 0, lastPeriod = 0;
    QDate lastFrom, lastTo;   // first and last day of LastPeriod
    platform::Decimal balance, balanceFC, bankBalance, bankBalanceFC;
};

// The account on the current row of a QX_TillAccount list (row number row).
Account FromRow(const platform::ClientDataSet& list, int row);

enum class Mode { Close, Reopen };

// The session a run goes through (the shell's connection in the form, a
// session of its own in the tests of two runs at once) and the maker it
// writes into the closings.
struct Session {
    platform::remote::ServerConnection* server = nullptr;
    QString userName, userID;
};
// The shell's session.
Session ShellSession();

// Runs mode over accounts (in the given order) as described above.
void Run(const Session& session, Mode mode, const QList<Account>& accounts);

// The text every batch of the run opens with.
QString BatchHead();

// Option 51: the cashier's closing balance of the account's current period
// against the ledger's (both openings, the period's movements, both
// closings after rounding to six places). Empty when they agree exactly,
// else the nine-line failure block.
QString CheckAgainstGL(const Session& session, const Account& account, int glNowPeriodID, int glStartPeriodID);

} // namespace till::periodclose
