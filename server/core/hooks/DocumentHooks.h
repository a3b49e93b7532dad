#pragma once
// The hook procedures a document module calls around a save, as routines of
// the account set (RoutineRegistry):
//   P0011001 / P0011002   before / after a document    (@ObjectType, @DocEntry, @CtrQty, @ErrorText)
//   P0012001 / P0012002   before / after a line         (@ObjectType, @DocEntry, @DocIt, @ErrorText)
//   P0010001 / P0010002   before / after an operation   (@Trnstype, @Paramint1..3, @Paramstr1..3, @ErrorText)
// Each routine hands its parameters to the handler a subsystem registered
// for the object type (operations: for the Trnstype). A handler refuses by
// setting a non-empty error text and reports a database failure by
// throwing. Without a handler the routine accepts: @ErrorText stays as it
// came in. The routines take their parameters by name (ignoring case); a
// missing one fails as the database would.
//
// GetCustBalance / GetSuppBalance (partner id, a second integer the server
// always passes as 0) are routines answering one row with one column, the
// partner's balance: a customer's from the credit figures
// (SalCredit::Figures::Balance), a supplier's the signed sum of its open
// items (Settlement::SupplierBalance).
//
// The routines are put into RoutineRegistry::Global() when the server core
// is loaded; a name registered there already is left as it is.

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace platform::sql {
class Connection;
class RoutineRegistry;
class SqlRewriter;
} // namespace platform::sql

namespace DocumentHooks {

struct DocumentArgs {
    int objectType = 0;
    int docEntry = 0;
    bool ctrQty = false;
};

struct LineArgs {
    int objectType = 0;
    int docEntry = 0;
    int docIt = 0;
};

struct OperationArgs {
    int trnsType = 0;
    int paramInt[3] = {0, 0, 0};
    QString paramStr[3];
};

// errorText holds the value that came in; a handler sets it to refuse.
template <class Args>
using Handler = std::function<void(platform::sql::Connection& connection, const Args& args, QString& errorText)>;

// Adds or replaces the handlers of an object type (an empty handler
// accepts). Safe from any thread.
void Register(int objectType, Handler<DocumentArgs> before, Handler<DocumentArgs> after);
void RegisterLine(int objectType, Handler<LineArgs> before, Handler<LineArgs> after);
void RegisterOperation(int trnsType, Handler<OperationArgs> before, Handler<OperationArgs> after);
void Unregister(int objectType);
void UnregisterLine(int objectType);
void UnregisterOperation(int trnsType);

// Puts handlers of an object type in for its lifetime and then puts back
// what that type had before (or nothing), so that a test replacing a hook
// the server registers at load leaves that hook in place for the tests
// after it.
class ScopedHandlers {
public:
    ScopedHandlers(int objectType, Handler<DocumentArgs> before, Handler<DocumentArgs> after = {});
    ~ScopedHandlers();
    ScopedHandlers(const ScopedHandlers&) = delete;
    ScopedHandlers& operator=(const ScopedHandlers&) = delete;

private:
    int m_objectType;
    bool m_hadPrevious = false;
    Handler<DocumentArgs> m_previousBefore;
    Handler<DocumentArgs> m_previousAfter;
};

// The access level (Rights levels: 1 full, 2 draft, 3 read only, 0 none)
// of the session whose call runs the hook, on an object type. A handler
// that cascades into rows of other object types (repricing) asks it
// before it writes; it writes through its connection with the server's
// authority, never as a client delta. Outside a hook call it answers 0.
int SessionLevel(int objectType);

// The logged-in user of the session whose call runs the hook (or the
// batch that calls a routine): T0010010's UserID and UserName, the user's
// group and employee id (0 when the user has none). Empty outside a call.
struct SessionUser {
    QString userID;
    QString userName;
    int userGroup = 0;
    int empID = 0;
    bool modifyLimit = false;
    int ctrQty = 0;   // the session's CTRQTY (quantity control on at 1)
    int ctrPrice = 0; // the session's CTRPRICE (price control on at 1)
    int curDigit = 2; // the session's CURDIGIT (the local currency's decimals)
    int ctrCredit = 0; // the session's CTRCREDIT (credit control on at 1)
};
const SessionUser& CurrentUser();

// Values a handler keeps from a document's before-hook to its after-hook
// in the same transaction (the stored document, to compare with what the
// save applied). The session owns it and empties it when a transaction of
// its own begins or ends, so nothing of one save reaches another.
// Beside them, what a handler keeps for the session's account-set
// connection across saves (statements prepared on it), dropped before
// that connection closes.
class HookStash {
public:
    void Put(const QString& key, std::shared_ptr<const void> value) { m_values.insert(key, std::move(value)); }
    // The value put under the key, removed; null when none.
    std::shared_ptr<const void> Take(const QString& key) { return m_values.take(key); }
    void Clear()
    {
        m_values.clear();
        m_changes.clear();
        m_approved.clear();
    }

    // A change of an approved document opened inside the transaction (a
    // bracket such as the sales order's P0810106 / P0810107): the record
    // the opening kept, and the text that refuses the commit while the
    // change is not closed.
    void OpenChange(int objectType, qint64 docEntry, std::shared_ptr<const void> record, QString unfinished)
    {
        m_changes.insert(ChangeKey(objectType, docEntry), OpenedChange{std::move(record), std::move(unfinished)});
    }
    // The record of the open change of the document; null when none.
    std::shared_ptr<const void> Change(int objectType, qint64 docEntry) const
    {
        const auto it = m_changes.constFind(ChangeKey(objectType, docEntry));
        return it == m_changes.cend() ? nullptr : it->record;
    }
    // Closes the change; its record, null when none was open.
    std::shared_ptr<const void> CloseChange(int objectType, qint64 docEntry)
    {
        return m_changes.take(ChangeKey(objectType, docEntry)).record;
    }
    // A document this transaction approved (its header reached "AC"): its
    // lines in the same save are no change of an approved document.
    void NoteApproved(int objectType, qint64 docEntry) { m_approved.insert(ChangeKey(objectType, docEntry)); }
    bool Approved(int objectType, qint64 docEntry) const { return m_approved.contains(ChangeKey(objectType, docEntry)); }
    // The text of a change still open (empty when none): the transaction
    // may not commit with it.
    QString UnfinishedChange() const { return m_changes.isEmpty() ? QString() : m_changes.cbegin()->unfinished; }

    // The session numbers the requests it serves (NoteRequest at the start
    // of each); hookOnly: the request is a document's after-hook call alone
    // (no apply or batch runs in it). What a handler reads ahead for its next
    // calls holds while those calls follow one another with no other
    // request between them: it notes Request() and trusts what it read only
    // when the next call's HookOnlyRequest() is true and its Request() is
    // one more.
    void NoteRequest(bool hookOnly)
    {
        ++m_request;
        m_hookOnly = hookOnly;
    }
    quint64 Request() const { return m_request; }
    bool HookOnlyRequest() const { return m_hookOnly; }

    void Keep(const QString& key, std::shared_ptr<void> value) { m_kept.insert(key, std::move(value)); }
    // The value kept under the key; null when none.
    std::shared_ptr<void> Kept(const QString& key) const { return m_kept.value(key); }
    void ForgetConnection() { m_kept.clear(); }

private:
    struct OpenedChange {
        std::shared_ptr<const void> record;
        QString unfinished;
    };
    static QString ChangeKey(int objectType, qint64 docEntry) { return QStringLiteral("%1:%2").arg(objectType).arg(docEntry); }
    QHash<QString, std::shared_ptr<const void>> m_values;
    QHash<QString, OpenedChange> m_changes;
    QSet<QString> m_approved;
    QHash<QString, std::shared_ptr<void>> m_kept;
    quint64 m_request = 0;
    bool m_hookOnly = false;
};
// The stash of the calling session; null outside a call.
HookStash* CurrentStash();

// A handler's SQL rewriter for the connection, kept in the stash under the
// key until the session's connection closes (made again for another
// connection): the calls of a session render their statements once while
// the schema stands.
platform::sql::SqlRewriter& KeptRewriter(HookStash& stash, platform::sql::Connection& connection, const QString& key);

// The transaction hold (platform::sql::Connection::NoteHold) a save notes
// for a document whose entry it has just taken as a new id: no row of that
// entry can be stored yet, so a before-hook that reads the stored document
// knows without the read that there is none.
QString NewEntryHold(int objectType, int docEntry);

// Object types whose approved ("AC") documents change content only inside
// an open change (HookStash::OpenChange): the session refuses a delta that
// changes such a document's content without one, with the text given.
void RequireChangeBracket(int objectType, QString refusal);
// A type whose change also reaches its closed ("CL") documents (the
// opening stock): inside an open change for such a document a level-1
// session writes its content as that of an approved one.
void ChangeReachesClosed(int objectType);
// Whether the stash has a change open for document docEntry of a type
// whose change reaches closed documents.
bool ClosedOpenForChange(const HookStash& stash, int objectType, qint64 docEntry);
// The refusal of a content write to approved document docEntry of the type
// when the type requires a change and the stash has none open for it (nor
// did the transaction approve it); empty otherwise.
QString ChangeBracketRefusal(const HookStash& stash, int objectType, qint64 docEntry);

// Set by the server around a hook call (and a batch), on the session's
// thread.
class SessionScope {
public:
    explicit SessionScope(std::function<int(int)> level, SessionUser user = {}, HookStash* stash = nullptr);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    std::function<int(int)> m_previous;
    SessionUser m_previousUser;
    HookStash* m_previousStash = nullptr;
};

// Adds the routines named above that the registry lacks.
void InstallRoutines(platform::sql::RoutineRegistry& registry);

} // namespace DocumentHooks
