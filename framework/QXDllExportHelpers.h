#pragma once
// Helpers through which module forms and data modules reach the session,
// the shell and the application server of their plug-in library (the
// state of QXDllExport.h, filled by CreatePlugin), and the fixed table from
// a document's object type to the module code of the form that edits it.
//
// Errors: the transaction wrappers, GetServerErrorText, GetNextDocNum,
// GetChangedDocNum and GetNewEntityID raise every failure of their server
// call again as a plain platform::Error with the same message; the others
// let errors pass unchanged.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/remote/ServerConnection.h"

#include <QString>
#include <QStringList>

namespace platform::remote::DocumentSave {
struct Request;
struct Answer;
}

namespace platform {
class ClientDataSet;
struct DataPacket;
namespace ui {
class GridView;
}
} // namespace platform

namespace QXDllExport {

// ---- the object-type table and display formats

// The module code of the form that edits documents of objType; empty for
// any other type.
QString ObjTypeToModuleCode(int objType);
// Number of entries of that table.
int ObjTypeTableSize();
// "QTY", "SYSCUR", "ROWCUR", "PERCENT", "RATE" (any case) give the session's
// display formats ("ROWCUR" the empty text); any other name comes back as
// it is, so a literal display format passes through.
QString FormatByName(const QString& name);

// ---- session values (the shell's GetVar)
platform::DateTime GetSysDate();
platform::DateTime GetSysDateTime();
QString GetUserID();
QString GetUserName();
int GetUserDocID();

// ---- shell forwards
int OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
               const platform::Variant& value);
void BeginWait();
void EndWait(bool reset = false);
// The shell's wait cursor for a scope; nothing before the plug-in has a
// shell (dialogs made on the tests' recording server).
struct WaitScope {
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
};
void LockShellUpdate();
void UnlockShellUpdate(bool reset = false);
void ShellMessage(const QString& text, const QString& icon = QString());
void ShellWarning(const QString& text, const QString& icon = QString());
void ShellError(const QString& text, const QString& icon = QString());
void ShowPartInfo(const QString& siteCode, int partID);
// The system currency's rate from SysValues without asking anybody; any
// other code the shell's fixed rate (-1 after a warning when unknown).
double GetCurrencyFixRate(const QString& currCode);

// ---- rights
// The user group's access level for objType: 0 none, 1 full, 2 draft only,
// 3 read only (stored right values 1, 3 and 2).
int CheckRight(int objType);

// ---- server calls
QString GetServerErrorText();
void ServerBeginTrans();
// A read transaction: one consistent view of the account set for the calls
// up to ServerCommitTrans/ServerRollbackTrans, no write lock taken
// (PostgreSQL REPEATABLE READ, SQLite deferred). A ServerBeginTrans inside
// it is refused.
void ServerBeginReadTrans();
void ServerCommitTrans();
void ServerRollbackTrans();
// One server transaction for a block: the constructor begins it (a write
// transaction, or a read one with Read), Commit() commits it, and the
// destructor rolls it back when it was not committed — the path every
// failure leaving the block takes. A failed rollback there is not raised:
// the failure that left the block is the one the caller reports.
class ServerTransaction {
public:
    enum Kind { Write, Read };
    explicit ServerTransaction(Kind kind = Write);
    ~ServerTransaction();
    ServerTransaction(const ServerTransaction&) = delete;
    ServerTransaction& operator=(const ServerTransaction&) = delete;
    void Commit();
    // Rolls back now (when still open); a failure is raised here.
    void Rollback();
    bool Open() const { return m_open; }

private:
    bool m_open = false;
};
// Posts a pending edit and sends the changes to the dataset's provider (no
// error limit); a failed row raises the server's error text and keeps the
// change log. acceptChanges merges the change log afterwards; otherwise
// the caller settles it.
void ApplyUpdatesChecked(platform::ClientDataSet& dataSet, bool acceptChanges = true);
// Sends a delta packet to the provider (no error limit); a failed row
// raises the server's error text.
void ApplyDeltaChecked(const QString& providerName, const platform::DataPacket& delta);
// qty in destUnit; the server is asked only for a non-zero qty between two
// different, non-empty units.
double ConvertUnitQty(int partID, const QString& sourceUnit, const QString& destUnit, double qty);
// The next document number (changed: taken, else previewed); empty without
// a server call for numCa <= 0; an empty answer raises the server's text.
QString GetNextDocNum(int objType, int numCa, bool changed, const platform::DateTime& docDate);
QString GetChangedDocNum(int objType, int numCa, int oldNumCa, const platform::DateTime& docDate,
                         const platform::DateTime& oldDocDate, const QString& oldDocNum, bool changed);
// A new entity id; -1 from the server raises its error text.
int GetNewEntityID(const QString& entityTag, bool changed);
// Takes count consecutive ids of the class in one call and answers the
// first (first … first + count − 1 are the caller's); raises on failure.
int GetNewEntityIDs(const QString& entityTag, int count);
// Takes count consecutive document numbers of one date in one call, as
// count taking GetNextDocNum calls would; raises on failure.
QStringList GetNextDocNums(int objType, int numCa, const platform::DateTime& docDate, int count);
// What a new document shows before its save, in one server call: the
// provisional id (GetNewEntityID(objType, false)), the preview number
// (GetNextDocNum(…, false, …); empty for numCa <= 0) and the server's time.
// Nothing is taken; a failure raises the server's text.
struct NewEntryPreview {
    int docEntry = 0;
    QString docNum;
    platform::DateTime serverTime;
};
NewEntryPreview PreviewNewEntry(int objType, int numCa, const platform::DateTime& docDate);
// The same call in two halves: Start sends it (the server works while the
// caller goes on), Finish takes its answer, or its failure, at the point
// where PreviewNewEntry would have given them. A started preview that is
// not finished is dropped unread (Reset).
class StartedPreview {
public:
    void Start(int objType, int numCa, const platform::DateTime& docDate);
    // Started with these arguments and not yet finished.
    bool Holds(int objType, int numCa, const platform::DateTime& docDate) const;
    NewEntryPreview Finish();
    void Reset() { m_call = {}; }

private:
    int m_objType = 0;
    int m_numCa = 0;
    platform::DateTime m_docDate;
    platform::remote::PendingCall m_call;
};
// A method of the server interface by name (a server-side run such as
// ImportJournalLines, docs/PROTOCOL.md); its failure raises its message.
platform::Variant CallServer(const QString& method, const platform::VariantArray& args);
// Runs an SQL batch on the session's connection (inside its transaction when
// one is open). The server keeps a batch's SQL failure as its last error
// instead of answering with it, so the last error is read after every batch
// and raised when it is not empty. A blank batch is not sent (the server
// would keep the last error of an earlier call for it).
void ExecuteBatch(const QString& batchSql);
// Runs a document hook of the server ("DocBeforeUpdates" or
// "DocAfterUpdates") for one document; returns the hook's refusal text,
// empty when the save may go on. A failing call raises its own message.
QString RunDocumentHook(const QString& hook, int objType, int docEntry, int ctrQty);
// The server's transaction hook (TrnsBefore or TrnsAfter) of trnsType with
// three integers and two texts; the session's LOGINID is the third text.
// Returns the hook's error text (empty: accepted).
QString RunTransactionHook(const QString& hook, int trnsType, int int1, int int2, int int3, const QString& text1,
                           const QString& text2);

// A document's save in one server call (platform/remote/DocumentSave.h);
// a failing call raises its own message (everything was rolled back).
platform::remote::DocumentSave::Answer SaveDocument(const platform::remote::DocumentSave::Request& request);
// The same call in two halves: Start sends the request (the server saves
// while the caller does what needs no answer), Finish takes the answer or
// raises the call's failure, as SaveDocument would have. Once Start has
// returned the request's deltas are no longer read.
class StartedSave {
public:
    void Start(const platform::remote::DocumentSave::Request& request);
    platform::remote::DocumentSave::Answer Finish();

private:
    platform::remote::PendingCall m_call;
};
// The largest value of a field; a null maximum is "" for kind "S" and 0
// for any other kind.
platform::Variant QueryFieldMaxValue(const QString& tableName, const QString& fieldName, const QString& condition,
                                     const QString& kind);

// ---- data helpers
// Copies the current row of source into target by field name (append: a
// new row, posted; else target's current row, left in edit state);
// deleteSource deletes source's current row afterwards.
void CopyRecord(platform::ClientDataSet& source, platform::ClientDataSet& target, bool deleteSource, bool append);
// Gives every column of sourceView's fields a column in targetView (made
// when the target's dataset has the field) with the source's position,
// width, visibility, tag, caption and editor kind.
void CopyGridColumns(const platform::ui::GridView& sourceView, platform::ui::GridView& targetView);

} // namespace QXDllExport
