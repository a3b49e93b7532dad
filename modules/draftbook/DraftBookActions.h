#pragma once
// The cheque plug-in's actions on the server, shared by its forms: buying
// (or re-entering) a book, storing a book's template, deleting a book,
// taking cheques out, saving, approving, checking back, voiding and
// restoring a cheque, and deleting one. Each action is one server
// transaction: the book, its unused-range rows and the cheques change
// together or not at all, and any failure rolls back whole and throws
// platform::Error with the text to show. The book row is written with the
// values its caller read in the WHERE (QX_FINDocCheckGroup is where-all),
// so of two sessions changing one book the later fails with
// "其他用户已修改凭证。" and nothing is taken twice.

#include "modules/draftbook/CheckNumbers.h"

#include "platform/core/Variant.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace draftbook {

constexpr int ChequeListType = 2156;
constexpr int ChequeTemplateType = 2157;

// The text of an apply conflict on the book or a cheque.
const QString& ChangedByOtherText();

// A one-row dataset on a provider of the shell's connection, opened with
// the command text.
void OpenOn(platform::ClientDataSet& ds, const QString& provider, const QString& commandText);

// The purchase dialog's checks in order; the first failure's text and the
// field to focus, or an empty text.
struct Check {
    QString text;
    QString field;
    explicit operator bool() const { return !text.isEmpty(); }
};
Check CheckBook(const platform::ClientDataSet& book, bool hasAccount);
// Saves the posted current row of a dataset on QX_FINDocCheckGroup: a new
// book (CheckGroupID empty or not above 0) gets its id; either way the
// book restarts with its whole range unused (counters 0, NFormatNum and
// Num, maker and date), and its range rows are rebuilt.
void SaveBook(platform::ClientDataSet& book);
// Only the book's print template, through the raising batch (an empty id
// stores NULL).
void StoreTemplate(int bookID, const QString& templateID);
// Deletes the current book of a dataset on QX_FINDocCheckGroup with its
// range rows; a used book is refused ("支票已经使用，不可以删除。").
void DeleteBook(platform::ClientDataSet& books);

// The take-out entry.
struct TakeEntry {
    platform::Variant docDate, advanceDate, limitMoney;
    QString deptName, userName, advancePurpose, offsettingName;
};
struct TakeResult {
    int count = 0;
    int firstCheckID = 0;
};
// Takes the typed numbers out of the current book of a dataset on
// QX_FINDocCheckGroup (as read by the caller). The number checks throw
// before anything is sent; the cheques are written in typed order, then
// the new ranges.
TakeResult TakeCheques(platform::ClientDataSet& books, const TakeEntry& entry, const QString& typed);

// The cheque dialog's checks of a save in order (Part of SaveCheckUse).
Check CheckUse(const platform::ClientDataSet& cheque);
// Saves the cheque of a one-row dataset on QX_FINDocCheck with an action:
// 'S' save, 'A' approve, 'C' check back, 'D' void or restore. A payee
// makes a cheque taken out "C"; the book's counters follow a changed use
// status. On failure the dataset's change log is undone (the caller
// reloads the cheque) and "保存支票使用信息失败！" is thrown with the
// server's reason after it.
void SaveCheckUse(platform::ClientDataSet& cheque, QChar action);

// Deletes the current cheque of a dataset on QX_FINDocCheck ("CG" only,
// "不可以删除此支票。" otherwise): its number goes back to its book. Only
// the deletion of that row is sent from the dataset; on failure its
// pending changes are undone.
void DeleteCheque(platform::ClientDataSet& cheques);

// The unused ranges of a book as rows (DocStatus "00") rebuilt inside the
// caller's transaction: the old rows are deleted, the new ones inserted.
void RebuildRanges(int bookID, const QString& pattern, const Ranges& unused);

} // namespace draftbook
