#pragma once
// The line routines of the cashier's journals that call the server: a new
// key from the table's entity counter, the day sequence, the period of a
// date, a line's one-side amounts, and the keys a failed save took put back
// to -1. One set of routines for the four line tables: the bank journal and
// statement (this library's providers) and the cash journal and running
// ledger, each named by its LineTable.
//
// Every routine runs on the plug-in's shell connection (QXDllExport); a
// failing server call raises its error text.

#include "ledger/rules/CashBankRules.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace cashbank {

// A line table: its name, the entity class of its key (JournalID) and the
// provider that reads and writes it.
struct LineTable {
    QString table;
    QString idClass;
    QString provider;
};
const LineTable& BankJournal();     // T0211400, "BankJournalID", QX_FINDocBankJournal
const LineTable& BankRecord();      // T0211500, "BankRecordID", QX_FINDocBankRecord
const LineTable& CashJournal();     // T0211200, "JournalID", QX_FINDocCashJournal
const LineTable& CashWasteBook();   // T0211300, "CashWasteBookID", QX_FINDocCashWasteBook

// A stored line has a key of 1 or more; below that the line is new.
inline bool IsNewKey(int key) { return key < 1; }

// A new key from the table's counter (taken: the counter advances).
int NewLineKey(const LineTable& table);
// count new keys in one call (count >= 1): the first; the run owns first …
// first + count − 1.
int NewLineKeys(const LineTable& table, int count);

// The day sequence of a new line, or of a line whose date changes: 1 + the
// largest DateIndex of the table's lines on that date (all accounts and
// currencies), 1 when there is none.
int NextDateIndex(const LineTable& table, const QDate& date);

// The accounting period that contains a date (QX_FINPostingPeriods with
// PostingFrom <= date <= PostingTo); found false when none does.
struct PeriodOfDate {
    bool found = false;
    int periodID = 0;
    int year = 0;
    int no = 0;
    QString code;
    QString name;
    QDate postingFrom;
    QDate postingTo;
};
PeriodOfDate FindPeriodOfDate(const QDate& date);

// Writes the period of DocDate into the line: DocPeriodID, DocPeriodNo,
// DocPeriodCode, DocPeriodName (those the dataset has), all NULL when no
// period contains it. Returns the period.
PeriodOfDate WriteDocPeriod(platform::ClientDataSet& line);

// Writes the line's amounts from its direction ItDC, its amount and its
// ExchRate: the side's …FC column and ItTotalFC the amount, the side's local
// column LocalAmount(rate, amount, localDigits), the other side NULL; a zero
// amount leaves every amount column NULL. The line is in edit state.
void WriteLineAmounts(platform::ClientDataSet& line, const platform::Decimal& amountFC, int localDigits);

// The keys a save takes, so that a failed save puts them back: the server
// gives a key taken inside a rolled-back transaction again, so a kept key
// may by then belong to another user's row. Take gives the current row of
// dataSet a new key in keyField when its key is below 1; GiveBack writes -1
// into every row that got one (found by the key it got), Forget drops the
// list after a commit.
class TakenKeys {
public:
    int Take(platform::ClientDataSet& dataSet, const QString& keyField, const QString& idClass);
    void GiveBack();
    void Forget() { m_taken.clear(); }
    bool IsEmpty() const { return m_taken.isEmpty(); }

private:
    struct Taken {
        platform::ClientDataSet* dataSet;
        QString keyField;
        int key;
    };
    QList<Taken> m_taken;
};

// Deletes the stored lines of the given keys (1 or more) as one delta of
// the table's provider inside one server transaction: the server's line
// rule checks every line again (each account locked, reconciled lines and
// lines of closed cashier periods refused) and a refusal rolls the whole
// delete back. Raises the server's text; no keys: nothing.
void DeleteStoredLines(const LineTable& table, const QList<int>& keys);
// The same for rows (0-based, of its current view) of a list read from the
// table's provider: the delta is made from the values the list read
// (ClientDataSet::DeletionDelta), so the lines are not read again; the
// provider compares those values in its WHERE, so a line changed since the
// list's read fails the delete (and with it the whole delete). A list of
// another provider deletes by the rows' keys as DeleteStoredLines. No rows:
// nothing.
void DeleteListedLines(const LineTable& table, platform::ClientDataSet& list, const QList<int>& rows);

// The sums of the opening items of one bank account and currency
// (QX_TreasuryRecordSum: statement, QX_TreasuryJournalSum: journal; empty
// sums 0). acctCode and currCode enter the condition as quoted literals.
CashBankRules::ItemSums ReadOpeningItems(bool statement, const QString& acctCode, const QString& currCode);

// The condition text of those sums: "WHERE AcctCode = '…' AND ItCur = '…'
// AND InitTag = 1 GROUPWHERE 1=1 ".
QString OpeningItemsText(const QString& acctCode, const QString& currCode);

} // namespace cashbank
