#pragma once
// The SQL batch texts of the GL journal and what fills them: the
// placeholder filling of the journal's batch texts (ReplaceParam), the key
// list of the selected vouchers, and the six sign-off batches (approve,
// check, cashier signature and their undos) with the rules that decide
// which selected vouchers they take. Pure logic, no form and no server, so
// the journal, its tests and the benchmark send the same texts.
//
// Keys: the selected vouchers go into each statement as one
// "DocEntry IN (…)" list, every voucher once in the order of the selection
// (a long OR chain of key tests breaks SQLite's expression depth well
// before 1 000 keys). Each statement repeats the state test of its command
// after the list, so a voucher another session changed after the list was
// loaded is skipped by the statement instead of being written over; the
// statements of one batch run in one server transaction, so a batch
// changes every voucher that still qualifies or, on a failure, none.
//
// Approval is read from ApproveTag (imported vouchers carry an approver's
// name while still unapproved). Texts typed or named by users (names and
// ids) enter only as quoted literals with quotes doubled; dates as ISO
// literals; the cashier's employee id only after it was read as a number.
//
// Every batch declares what it writes ("-- rights: 2101, 2171",
// "-- writes: T0210100") for the server's batch rights.

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

namespace GLBatchText {

// ---- placeholders

// text with every whole placeholder "@Name" of params replaced by its value
// in one pass: "@EndPeriod" never matches inside "@EndPeriodID" or
// "@@EndPeriod" (it may follow a word or another placeholder:
// "@EndPeriod@DateWhere"), and a value is never searched again, so a value that
// spells a placeholder stays as it is. An empty value removes the
// placeholder. A name that is not "@" followed by letters, digits or "_",
// a name given twice, or a name the text declares as a variable
// ("DECLARE @Name …", in any case) raises: the batch would run with a
// variable silently replaced.
QString ReplaceParam(const QString& text, const QList<std::pair<QString, QString>>& params);

// "DocEntry IN (3, 5, 9)": each id once, in the order given; empty ids
// raise (a statement must never run without a key list).
QString KeyList(const QList<int>& docEntries);

// ---- the sign-off batches

enum class Command { Approve, UnApprove, Check, UnCheck, Cashier, UnCashier };

// The fixed texts of a command.
struct CommandTexts {
    QString question;        // asked before anything is sent
    QString noRowMessage;    // information when no selected voucher qualifies
    QString failurePrefix;   // in front of the server's text on a failure
};
const CommandTexts& TextsOf(Command command);

// What the commands read of a selected list row.
struct SelectedRow {
    int docEntry = 0;
    bool approved = false;   // ApproveTag
    bool checked = false;    // CheckTag
    bool posted = false;     // DueTag
    QString makerID;         // MakerID
    QString cashierID;       // CashierID as text; empty or "0": not signed
};

// The session values the commands need.
struct Session {
    QString userName;
    QString userID;
    QDate today;
    QString empID;               // the shell variable "EmpID"
    bool ratifierLimit = false;  // the approver may not be the maker
    bool option11 = false;       // no cashier signature after approval
};

// Whether a row (as loaded) qualifies for the command.
bool Qualifies(Command command, const SelectedRow& row);

// The vouchers a command takes from the selected rows (in selection
// order, each once), or the warning that stops it before anything is
// sent: under the approver rule a qualifying row made by the user; for the
// signature under option 11 any approved row of the selection. No entries
// and no stop: nothing qualified (TextsOf(command).noRowMessage).
struct Selection {
    QList<int> entries;
    QString stop;
};
Selection Collect(Command command, const QList<SelectedRow>& rows, const Session& session);

// The employee id of the signing cashier as a number; 0 when the text is
// empty or not a positive whole number (no cashier can be found for it).
int CashierEmpID(const QString& empID);

// The batch of a command over the collected vouchers, statements one to a
// line after the declaration lines. The cashier signature needs a valid
// employee id (CashierEmpID above 0) and raises otherwise.
QString Batch(Command command, const QList<int>& docEntries, const Session& session);

// The condition of the cashier check on QX_DMCashier: the user's employee
// as an unfrozen cashier.
QString CashierCondition(int empID);

} // namespace GLBatchText
