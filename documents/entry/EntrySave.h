#pragma once
// EntrySave: the one save of an entry document (a bill or a trade
// document) and the apply inside it. A save runs, in this order:
//   1. the pending edits posted (the module's own step), the datasets'
//      snapshots taken;
//   2. the server transaction begun;
//   3. the header's final id and number, the header's department from its
//      sales or purchase code, the modifier stamp, the payment row;
//   4. for a new header: the final key into every dependent dataset and
//      the document date handed to the shell;
//   5. the apply (Apply below: control count, before-hook, deltas, state,
//      stock record, after-hook);
//   6. the batch and serial records of the lines (the module's step);
//   7. the change logs merged, the document reloaded (a reload that finds
//      no header: the user lost the right to see it);
//   8. the automatic posting (unless StopAutoPost);
//   9. the commit, the module's after-commit step and the shell message.
// Any failure rolls the transaction back, puts the datasets back as they
// were (after the merge, and for trade documents also after a hook
// refused) and answers the failure's text.
//
// EntryTraits names what the two families do differently; Bill() and
// Trade() are the two instances (sales and purchase documents are the two
// sides of Trade(): nothing in the save differs between them).

#include "platform/data/ClientDataSet.h"
#include "platform/remote/DocumentSave.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace EntrySave {

struct EntryTraits {
    // ---- the apply
    // The control count handed to the hooks is the session's CTRQTY; with
    // this, 0 when the type's control tag in the sales or purchase options
    // is off (TypeTag).
    bool controlOffWhenUntagged = false;
    // A header emptied with pending changes is a delete (else only the
    // module's Deleting flag is).
    bool emptiedHeaderDeletes = false;
    // The state after the apply: from the header's status every time (0
    // without a header or for an unknown status); else a known status
    // replaces it, no header sets 0, an unknown status keeps it.
    bool stateAlwaysFromHeader = false;
    // The stock record, the after-hook and the datasets' after-apply
    // handlers need a header row (else only the stock record does).
    bool afterStepsNeedHeader = false;
    // The stock record of an approving save: whether the type leaves one,
    // the header's employee fields (the first present one is taken), and
    // the record lines per line (adjust changes a copy before it is posted).
    bool (*leavesStockRecord)(int objType, const platform::ClientDataSet& header,
                              const platform::ClientDataSet& lines) = nullptr;
    QStringList employeeFields;
    int (*copiesPerLine)(int objType) = nullptr;
    void (*adjustRecordLine)(int objType, const platform::ClientDataSet& line, platform::ClientDataSet& recordLine,
                             int copy) = nullptr;

    // ---- the save
    // The payment dataset is snapshotted beside the registered ones.
    bool snapshotPayInfo = false;
    // The snapshots come back also when a hook refused before the merge.
    bool restoreOnHookFailure = false;
    // A failure puts the state back and, for a new header, the entry id.
    bool restoreStateOnFailure = false;
    // The header's DeptID from its SOCode / POCode (CDS_SalSO, CDS_POCode).
    bool deptFromCodes = false;
    // ModifierID as the user id's text (else the session value as it is).
    bool modifierIdAsText = false;
    // The payment row: PayID into the header, then PayMethod, BizNum
    // (ChequeNo), PayRemark and PayDate (the document date when empty) into
    // the row and posted; else, only when the header has PayID, PayID and
    // PayMethod, the row's edit dropped when it changed nothing.
    bool fullPayRow = false;
    // The shell message icon of a successful save.
    const char* savedIcon = "I";

    static const EntryTraits& Bill();
    static const EntryTraits& Trade();
    // One-table documents (TBaseEntryDM): no lines, so no stock record;
    // the full payment row.
    static const EntryTraits& OneTable();
};

// The module's flags of one save.
struct EntryFlags {
    bool hooks = false;               // the server's document hooks run
    bool approving = false;           // the save approves: stock record, after-hook
    bool afterHookOnEverySave = false;
    bool deleting = false;
    bool autoNumber = true;           // the header takes its final id and number
    bool autoPost = false;            // the save ends with the module's posting
};

// The module's state the save reads and writes.
struct EntryState {
    int objType = 0;
    QString title;
    const QList<platform::ClientDataSet*>& registered;
    platform::ClientDataSet& header;
    platform::ClientDataSet& lines;
    platform::ClientDataSet& payInfo;
    platform::ClientDataSet& numCa;
    platform::ClientDataSet& stockArchive;
    platform::ClientDataSet& stockArchives;
    int& entry;      // the document's id (the hooks' key, the reload's)
    int& state;      // the state number of the header's status
    int& lineCount;
    bool& hookFailed;
    bool& rightsLost;
    // True while a save goes in one server call (the module's before-apply
    // handlers leave the sequence number to the request).
    bool& oneCall;
    // The module's flags as they stand (read where the save needs them:
    // a dataset's before-apply handler may still change them).
    std::function<EntryFlags()> flags;
};

struct OneCallReads;

// The module's own steps, each optional.
struct EntrySteps {
    std::function<void()> postEdits;     // inside the save, before the snapshots
    std::function<void()> apply;         // the module's apply (default Apply)
    std::function<void()> batchSerial;   // after the apply
    std::function<void(int entry)> reload;
    std::function<void()> autoPost;
    std::function<void()> afterCommit;
    // The save in one server call (SaveInOneCall below) when this returns
    // true: the module's before-apply handlers need neither the server nor
    // the document's final id and number and change no flags, and nothing
    // of the module's own is written inside the transaction (no batch or
    // serial records). Null: never.
    std::function<bool()> oneCall;
    // The registered datasets' before-apply handlers run ahead, before the
    // save decides whether it goes in one call (the flags they set decide
    // it): the module's handlers need neither the server's transaction nor
    // the document's final id and number, and running them again changes
    // nothing more (a save in separate calls runs them again in its apply).
    bool handlersAhead = false;
    // The module's part of the request: the reads its reload makes (the
    // header's first, with mustFindRow), its sequence number.
    std::function<void(OneCallReads& reads)> completeRequest;
    // In a save in one call, once the request is on its way and before its
    // answer is taken: work that needs no answer, done while the server
    // saves. What it starts must not change what the user sees.
    std::function<void()> whileSaving;
};

// The request of a one-call save with the datasets whose reads it carries
// (they reload from the answer).
struct OneCallReads {
    platform::remote::DocumentSave::Request& request;
    QList<platform::ClientDataSet*> readers;
    // The read of dataset's rows of the document ("WHERE field = @field",
    // EntryData::SetKeyCommand) as its reload opens it.
    void AddKeyRead(platform::ClientDataSet& dataSet, const QString& field, bool mustFindRow = false);
    // The read of dataset with its command text (or the one given) and
    // parameters as they stand.
    void AddRead(platform::ClientDataSet& dataSet);
    void AddRead(platform::ClientDataSet& dataSet, const QString& commandText);
};

// The apply of a save (step 5): the datasets' before-apply handlers, the
// before-hook, the deltas (in the order of a delete, a new header or a
// change), the state, the stock record and after-hook of an approving save, the
// after-apply handlers. A hook's refusal sets hookFailed and is raised.
void Apply(const EntryTraits& traits, EntryState& state);

// Every open registered dataset's change log merged (after a save's or a
// delete's apply).
void MergeChangeLogs(const QList<platform::ClientDataSet*>& registered);

// The save; true when committed, else false with the failure's text. A
// save goes in one server call (platform/remote/DocumentSave.h) when
// steps.oneCall allows it and the save needs nothing the call cannot do:
// no delete, no stock record, no automatic posting, no after-apply
// handler, a new header numbered by the save (AutoNumber) and its other
// datasets only new rows, every read of the
// reload whole (no packet limit). The server then takes the id, the number
// and the sequence number, runs the hooks, applies the deltas in the
// order above and reads the stored rows in one transaction; the reload
// takes the rows from the answer. A refusal changes nothing on the server
// and leaves the datasets with their changes.
bool Run(const EntryTraits& traits, EntryState& state, const EntrySteps& steps, QString& failureText);

// Trade object types that leave a stock record at their first approval
// (invoices and credit notes only when they are no pre-invoice).
bool IsStockMovingType(int objType, bool preInvoice);
// Bill object types that leave one: 3501 to 3529, except 3512, 3513,
// 3522 and 3523.
bool IsStockBillType(int objType);

// The control tag of a trade object type in the purchase or sales options;
// none for a type without one.
std::optional<bool> TypeTag(int objType);

// CG 1, CH 2, AC 3, CA 4, CL 5; 0 for any other code.
int StateOf(const QString& docStatus);

// The description of the header's number category; empty without one.
QString NumDesc(platform::ClientDataSet& numCa, const platform::ClientDataSet& header);

} // namespace EntrySave
