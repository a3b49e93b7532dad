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
// partner's balance. Until the
// receivables and payables keep balances, they answer 0 for every partner;
// those subsystems replace them by registering routines of the same names.
//
// The routines are put into RoutineRegistry::Global() when the server core
// is loaded; a name registered there already is left as it is.

#include <QString>
#include <functional>

namespace platform::sql {
class Connection;
class RoutineRegistry;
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

// Set by the server around a hook call, on the session's thread.
class SessionScope {
public:
    explicit SessionScope(std::function<int(int)> level);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    std::function<int(int)> m_previous;
};

// Adds the routines named above that the registry lacks.
void InstallRoutines(platform::sql::RoutineRegistry& registry);

} // namespace DocumentHooks
