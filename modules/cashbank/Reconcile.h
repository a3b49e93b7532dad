#pragma once
// Bank reconciliation without widgets: matching journal lines
// (QX_FINDocBankJournal) against statement lines (QX_FINDocBankRecord) of
// one account and currency, the balance test of a selection, the write of
// a collation group with its lines' tags, and its undo.
//
// Sides: the journal runs in the account's direction AcctDC, the statement
// in the bank's direction BalanceDC. With equal directions a journal debit
// corresponds to a statement debit, otherwise to a statement credit.
// Amounts are the stored 6-decimal account-currency amounts (…FC), NULL
// counting as 0, compared exactly.
//
// Writes: the group row (QX_FINDocCollate) and the tags of its lines go
// in one server transaction through the line providers. Their updates
// compare the stored values of the listed columns (the key, CollateTag and
// CollateID among them), so a line collated or undone meanwhile by another
// session fails the whole write, which rolls back.

#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace cashbank::reconcile {

// The options of automatic matching (equal amounts always).
struct MatchOptions {
    bool date = true;          // "日期相同"
    bool explanation = false;  // "摘要相同"
    bool payMethod = true;     // "结算方式相同"
    bool payNum = true;        // "结算号相同"
    bool notNull = false;      // "结算方式与结算号都为空不允许勾对": both pay numbers empty refuses
};

// A line as matching reads it.
struct MatchLine {
    platform::Decimal debitFC, creditFC;
    QDate date;
    QString explanation, payNum;
    int payMethod = 0;
};

// The lines of the current view of lines, in view order.
QList<MatchLine> ReadLines(platform::ClientDataSet& lines);

// Whether statement line s matches journal line j: the amounts by the
// direction rule, then each ticked option in order.
bool LinesMatch(const MatchLine& j, const MatchLine& s, bool sameDirection, const MatchOptions& options);

// The first statement line in list order, not taken, that matches j;
// -1 when none does.
int FindMatchingStatementLine(const MatchLine& j, const QList<MatchLine>& statement, const QList<bool>& taken,
                              bool sameDirection, const MatchOptions& options);

struct Pair {
    int journal = -1, statement = -1;
    friend bool operator==(const Pair&, const Pair&) = default;
};

// Automatic matching: the journal lines in list order, each with the first
// untaken matching statement line (FindMatchingStatementLine over the
// lines left), found through an index on the compared values rather than
// a scan of the statement per journal line.
QList<Pair> MatchPairs(const QList<MatchLine>& journal, const QList<MatchLine>& statement, bool sameDirection,
                       const MatchOptions& options);

// Moves the given rows (0-based positions in from's view) into to, every
// field copied by name, and deletes them from from (kept in its change
// log). to gets them in the order given.
void MoveRows(platform::ClientDataSet& from, platform::ClientDataSet& to, QList<int> rows);

// The sums of a selection: the journal's and the statement's …FC debits
// and credits.
struct Sums {
    platform::Decimal jd, jc, sd, sc;
};
Sums SumsOf(platform::ClientDataSet& journal, platform::ClientDataSet& statement);

// Empty when the selection may be collated, else the warning: nothing
// selected on the journal side, or amounts that do not balance (with
// journalsOffset, "允许日记账相互勾对", only the nets must agree).
QString BalanceProblem(const Sums& sums, bool sameDirection, bool journalsOffset);

struct Group {
    int acctID = 0;
    QString currCode;
    int periodID = 0;     // the accounting period of the collation date
    QString remark;
};

// Writes one collation group: the group row appended to collate (opened
// empty on QX_FINDocCollate), and in the snapshots saveJournal and
// saveRecord (the lines as loaded) the tags of every line whose JournalID
// is in journalIDs / recordIDs, all applied in one server transaction.
// A selected line missing from its snapshot fails the write. Answers the
// new CollateID. On failure: rolled back, the snapshots' and collate's
// pending edits cancelled, the server's text raised as platform::Error.
int WriteCollation(platform::ClientDataSet& collate, platform::ClientDataSet& saveJournal,
                   platform::ClientDataSet& saveRecord, const QList<int>& journalIDs, const QList<int>& recordIDs,
                   const Group& group, const Sums& sums);

// Undoes the current group of groups: every loaded line of journal and
// record gets CollateTag "N" and empty collation fields, then the group
// row is deleted, in one server transaction. On failure: rolled back, the
// group list's pending change cancelled, the server's text raised.
void UndoCollation(platform::ClientDataSet& groups, platform::ClientDataSet& journal, platform::ClientDataSet& record);

} // namespace cashbank::reconcile
