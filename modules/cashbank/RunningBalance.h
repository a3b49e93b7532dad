#pragma once
// The running balance of a cashier's journal list (the bank journal, the
// bank statement, the cash journal and the running ledger): the opening
// point of an account and currency (the latest cashier closing that ended before the list's
// first day, else the account's opening, else nothing), the movements
// between it and the first day, and the rows the list makes itself — the
// brought-forward row, a total after each day, a period total and a
// cumulative row at each change of period, and the closing total and
// cumulative rows — with the balance after every row.
//
// One routine for every journal: a BalanceSpec names the sources (closings,
// account rows, sums), the captions and the columns summed besides the four
// amounts. Sums are exact decimals on six places; a balance of exactly 0
// and zero amounts of made rows are NULL, each amount on its own (a
// currency sum is shown when its local sum nets to 0, and the reverse). Made rows carry a negative key,
// minus (the rows already in the list + 1), an empty AcctCode and every
// Boolean field false; the list's change log is merged afterwards, so
// nothing of it is ever sent to the server.

#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class ClientDataSet;
class Field;
class Variant;
} // namespace platform

namespace cashbank {

struct BalanceCaptions {
    QString broughtForwardDay;      // movements before the first day: "上日结转"
    QString broughtForwardPeriod;   // none: "上期结转"
    QString dayTotal;               // "本日合计"
    QString periodTotal;            // "本期合计"
    QString yearTotal;              // "本年累计" (never reset)
    QString currentTotal;           // "当前合计" (the last period shown)
    QString currentCumulative;      // "当前累计"
};

struct BalanceSpec {
    // QX_TillAccountPost: AcctCode, CurrCode, PeriodID, PostingTo, CashierPost,
    // Balance(FC); empty: the side keeps no closings yet, the account row opens.
    QString closingsProvider;
    QString accountProvider;    // QX_TillAccount: Balance(FC) (statement: BankBalance(FC)), BeginPeriod, PostingFrom
    QString sumProvider;        // one row of ItDebit, ItCredit, ItDebitFC, ItCreditFC
    QString balanceField;       // the account row's opening balance: "Balance" (journal) or "BankBalance"
    QString keyField;           // "JournalID"
    QStringList extraSums;      // summed too on day, period and cumulative rows (CurrValueFC0..5)
    BalanceCaptions captions;
    // Added to the sum's condition (the bank lines leave out their opening
    // items: " AND (InitTag = 0 OR InitTag IS NULL)").
    QString sumFilter;
};

// The bank journal (T0211400: closings QX_TillAccountPost, sums
// QX_TreasuryJournalSum, the corresponding-currency columns summed).
const BalanceSpec& BankJournalBalance();
// The bank statement (T0211500: closings QX_TillWasteBookPost over
// T0211004, sums QX_TreasuryRecordSum, the account's BankBalance(FC), no
// corresponding-currency columns).
const BalanceSpec& BankRecordBalance();

// The cash journal (T0211200: closings QX_TillAccountPost, openings
// QX_TillAccount, sums QX_TillJournalSum).
const BalanceSpec& CashJournalBalance();
// The running ledger (T0211300: closings QX_TillWasteBookPost, openings
// QX_TillWBAccount, sums QX_TillWasteBookSum; its own captions "本日结转",
// "期初余额", "累　　计").
const BalanceSpec& CashWasteBookBalance();

// Where the balance starts and what moved between it and the first day.
struct OpeningPoint {
    platform::Decimal balance, balanceFC;   // O, OF
    int period = 0;                         // P: lines of periods after it count (inclusive: from it)
    bool inclusive = false;
    QDate date;                             // D: the day after the closing, the account's start, or the first day
    platform::Decimal debit, credit, debitFC, creditFC;   // the lines after the opening point, before the first day
};

// The three reads (closings, account, sums) for account code acctCode and
// currency currCode over the list's range begin..end. Codes enter as quoted
// literals; dates as ISO literals.
OpeningPoint ReadOpeningPoint(const BalanceSpec& spec, const QString& acctCode, const QString& currCode,
                              const QDate& begin, const QDate& end);

// Columns another routine fills in the same pass over the lines as the
// balances, so each row is rewritten once: the fields, and a function that
// writes a row's values of them into values from position first on
// (answers whether it changed any).
struct LineFill {
    QList<platform::Field*> fields;
    std::function<bool(int row, QList<platform::Variant>& values, qsizetype first)> fill;
};

// Inserts the made rows into data (the lines of one account and currency,
// ordered by date and day sequence) and writes ItBalance/ItBalanceFC on
// every row. acctDC "D": balance = debits − credits, otherwise credits −
// debits; formatStr the currency's display format for the brought-forward
// row (each line's own FormatStr for the rows after it). The cursor ends on
// the first row.
// also: columns filled in the balances' pass (the list's look-ups), on the
// lines only (made rows leave them empty).
void BuildRunningBalance(platform::ClientDataSet& data, const BalanceSpec& spec, const OpeningPoint& opening,
                         const QString& acctDC, const QString& formatStr, const QDate& begin, const QDate& end,
                         const LineFill* also = nullptr);

} // namespace cashbank
