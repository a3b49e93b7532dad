#pragma once
// The server's guard of GL voucher saves (object type 2101), run by the
// document hooks of the save (server/core registers them) on the session's
// connection inside the save's transaction:
//
// - Before the header and lines are applied, ReadStored reads the voucher
//   as stored (none for a new one); the registration keeps it until the
//   after-hook of the same transaction.
// - After they are applied, CheckSave compares the stored voucher with the
//   applied one and refuses (errorText) what the session may not do:
//   * a voucher stored as posted (DueTag) whose lines, DocDate, PeriodID,
//     DocStatus, DueTag or sign-off fields changed ("凭证已经登帐，…");
//   * a sign-off change outside VoucherSignOff's table for the session's
//     level on 2101, more than one sign-off in one save, an approval by the
//     voucher's maker while RatifierLimit is on, approver or checker names
//     and ids that are not the session user's (and not emptied by an
//     undo), DocStatus moved between "CG" and "AC" without the approval,
//     a CashierID that is not the session's EmpID of an unfrozen cashier
//     (T0211100), or a signature changed from one cashier to another.
//   Then, under the voucher lock row (LockRows::Voucher), only when the
//   voucher is new or its number or index changed:
//   * a (PeriodID, NumCa, DocNum) another voucher holds is refused with
//     "输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。";
//   * a DocIndex of 0 or below, or one another voucher of its scope holds
//     (the voucher's period when finance option 21 is on, else all
//     vouchers), becomes the scope's largest DocIndex + 1, written into the
//     stored header (the client's reload shows it).
//   A plain sign-off save keeps number and index as they are.
//   Last, a save that passed writes the header's NumDesc (the word's text
//   in T0000030) and DocSNum (VoucherNumberText: word-number) where the
//   applied header holds other values, so every voucher saved through the
//   hooks shows and sorts by its word and number whatever the client sent.
// - ReleasePostingRun is the body of P0105922: every source document whose
//   row of run postID in T0101058 had its voucher link released (JrnlID
//   NULL) is reset so that it can be posted again, undoing what its posting
//   wrote: its header (the table of its object type's entity class in
//   T0000040) loses JrnlID, and PostTag where the table has that posted
//   mark; its current-account records (T0101051, T0101052) lose JrnlID;
//   and where they still name the voucher the header named, the payment
//   details of a payment or receipt bill (2202-2204, 2302-2304: T0000070
//   KeepAccounts back to 0) and the documents a 2202/2302 bill's lines
//   settle (JrnlID NULL). Rows of other runs are untouched; everything runs
//   in the caller's transaction. A type whose class names no table (or a
//   table without DocEntry and JrnlID) has only its records reset.
//   With @JrnlIDs (P0105922 @PostID, @JrnlIDs: the voucher ids, comma
//   separated) the routine first releases those vouchers' queue rows
//   itself (ReleaseVouchers), so T0101058 changes only through the
//   server's routines, the stock archive providers' checked deltas and the
//   posting's back-link.
//
// Database failures are thrown; refusals are texts.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace platform::sql {
class Connection;
class Statement;
}

namespace VoucherHooks {

inline constexpr int ObjectType = 2101;

// The session the save runs for.
struct Session {
    int level = 0;            // access level on 2101
    QString userID;
    QString userName;
    int empID = 0;
};

// The guard's statements prepared on one connection, kept by the caller
// between saves for as long as that connection lives (preparing them is
// most of the guard's cost). Functions given none prepare as they go.
class Prepared {
public:
    explicit Prepared(platform::sql::Connection& connection) : m_connection(connection) {}
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    bool On(const platform::sql::Connection& connection) const { return &connection == &m_connection; }
    // The statement of the text, prepared on first use.
    platform::sql::Statement& Get(const QString& sql);
    // Finance option 21 as the last save on the connection read it: the
    // scope a new voucher's index is taken in ahead of the check, which
    // takes it again when the option read under the lock differs.
    std::optional<bool> periodIndexSeen;

private:
    platform::sql::Connection& m_connection;
    QHash<QString, std::shared_ptr<platform::sql::Statement>> m_statements;
};

// The voucher as stored before the apply (opaque to callers).
struct Stored;
std::shared_ptr<const Stored> ReadStored(platform::sql::Connection& connection, int docEntry,
                                         Prepared* prepared = nullptr);

// stored: what ReadStored gave in the same transaction; null when the
// before-hook did not run, which is refused.
void CheckSave(platform::sql::Connection& connection, int docEntry, const Stored* stored, const Session& session,
               QString& errorText, Prepared* prepared = nullptr);

// The text of a save whose before-hook did not run.
QString MissingBeforeHookText();

void ReleasePostingRun(platform::sql::Connection& connection, int postID);
// The voucher deletion's release: the hand-posted queue rows of T0101058
// (AutoPost 0) that carry one of the vouchers lose their link (JrnlID
// NULL, PostTag 0) under run postID, or under a new run (the largest
// PostID + 1, 1 on an empty queue) when postID is 0; the run number used.
// The caller holds the voucher lock row, so two deletions never share a
// new run.
int ReleaseVouchers(platform::sql::Connection& connection, const QList<int>& jrnlIDs, int postID);

// P0105921's body, the inverse of ReleasePostingRun for a cost
// carry-forward run: every movement header of run postID that the run
// marked carried (PostTag 1) into a voucher (JrnlID above 0; -1 marks a
// group that gave no voucher) writes that voucher into its source document
// as a posting's back-links do: the header of the table its object type's
// entity class names in T0000040 (where it has DocEntry and JrnlID) and its
// current-account records (T0101051, T0101052). Only rows that name
// another voucher change, so a second call changes nothing; the number of
// rows written. Runs in the caller's transaction.
int LinkPostingRun(platform::sql::Connection& connection, int postID);

// Finance option 21 of the account set: DocIndex runs per period.
bool PeriodIndexOption(platform::sql::Connection& connection);
// RatifierLimit of the account set: the maker does not approve.
bool RatifierLimitOption(platform::sql::Connection& connection);
// The refusal of an approval by the voucher's maker (batches too).
QString MakerIsApproverText();

} // namespace VoucherHooks
