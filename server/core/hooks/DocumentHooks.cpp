/*
 * Keeps the registered handlers in three locked tables and exposes each table to SQL callers as a
 * before and an after routine. A call looks up its parameters by name, takes the handler for its
 * key and runs it on the in/out error text, which goes back through the same parameter list. The
 * process-wide state is the tables plus the change-bracket settings under a mutex of their own.
 * The session's level function, user and stash are thread-local and are set by SessionScope, so a
 * handler finds them only while a scope is alive on its thread.
 */
#include "server/core/hooks/DocumentHooks.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/SalCredit.h"
#include "server/routines/Settlement.h"

#include <QHash>

#include <mutex>
#include <shared_mutex>

using platform::Variant;
using platform::sql::Connection;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;

namespace DocumentHooks {

namespace {

template <class Args>
struct Pair {
    Handler<Args> before;
    Handler<Args> after;
};

// One table per argument type, so the same number can be a key for documents, lines and operations
// without clashing. Lookups share the lock and only registration takes it exclusively, so
// concurrent hook calls do not wait for one another here.
template <class Args>
class Table {
public:
    // Replaces the whole pair: registering only an after-handler for a key also drops the
    // before-handler it had.
    void Set(int key, Handler<Args> before, Handler<Args> after)
    {
        std::unique_lock lock(m_mutex);
        m_pairs.insert(key, Pair<Args>{std::move(before), std::move(after)});
    }
    void Remove(int key)
    {
        std::unique_lock lock(m_mutex);
        m_pairs.remove(key);
    }
    // The pair of a key (both empty and false when none is registered).
    bool Get(int key, Pair<Args>& pair) const
    {
        std::shared_lock lock(m_mutex);
        const auto it = m_pairs.constFind(key);
        if (it == m_pairs.cend())
            return false;
        pair = *it;
        return true;
    }
    // Returns a copy, so the handler runs after the lock is released. A long handler therefore
    // blocks no registration, a handler may itself register or unregister, and removing a key does
    // not disturb a call already under way.
    Handler<Args> Find(int key, bool after) const
    {
        std::shared_lock lock(m_mutex);
        const auto it = m_pairs.constFind(key);
        if (it == m_pairs.cend())
            return {};
        return after ? it->after : it->before;
    }

private:
    mutable std::shared_mutex m_mutex;
    QHash<int, Pair<Args>> m_pairs;
};

Table<DocumentArgs>& Documents()
{
    // Built on first use: other source files register from their own static initialisers, whose
    // order across files is not fixed, so a plain global might not be constructed yet.
    static Table<DocumentArgs> table;
    return table;
}

Table<LineArgs>& Lines()
{
    static Table<LineArgs> table;
    return table;
}

Table<OperationArgs>& Operations()
{
    static Table<OperationArgs> table;
    return table;
}

// The parameters of one call, by name.
class Named {
public:
    Named(const QString& procedure, RoutineParams& params) : m_procedure(procedure), m_params(params) {}

    // Hands out a reference into the caller's own parameter list; that is how a value written to
    // @ErrorText gets back to the caller.
    platform::sql::RoutineParam& Param(const char* name) const
    {
        const QString wanted = QString::fromLatin1(name);
        for (auto& p : m_params)
            if (p.name.compare(wanted, Qt::CaseInsensitive) == 0)
                return p;
        throw platform::SqlError(
            QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                .arg(m_procedure, wanted));
    }
    int Int(const char* name) const { return Param(name).value.ToInt(); }
    bool Bool(const char* name) const { return Param(name).value.ToBool(); }
    QString Text(const char* name) const
    {
        const Variant& v = Param(name).value;
        return v.IsEmpty() ? QString() : v.ToString();
    }

private:
    QString m_procedure;
    RoutineParams& m_params;
};

// Runs the handler, if any, on the in/out @ErrorText.
template <class Args>
RoutineResult RunHook(const Handler<Args>& handler, Connection& connection, const Args& args, const Named& named)
{
    // Looked up before the handler is tested, so a call without @ErrorText fails even for a type
    // that has no handler.
    platform::sql::RoutineParam& errorParam = named.Param("@ErrorText");
    if (handler) {
        QString errorText = errorParam.value.IsEmpty() ? QString() : errorParam.value.ToString();
        handler(connection, args, errorText);
        // Written back only when the handler returns. If it throws, the parameter keeps the value
        // it came in with.
        errorParam.value = Variant(errorText);
    }
    return {};
}

// The name is captured only for the message about a missing parameter; the flag decides which half
// of the pair runs. The handler is looked up at each call, so one registered after the routine was
// installed still takes effect.
platform::sql::Routine DocumentRoutine(const QString& name, bool after)
{
    return [name, after](Connection& connection, RoutineParams& params) {
        const Named named(name, params);
        DocumentArgs args;
        args.objectType = named.Int("@ObjectType");
        args.docEntry = named.Int("@DocEntry");
        args.ctrQty = named.Bool("@CtrQty");
        return RunHook(Documents().Find(args.objectType, after), connection, args, named);
    };
}

platform::sql::Routine LineRoutine(const QString& name, bool after)
{
    return [name, after](Connection& connection, RoutineParams& params) {
        const Named named(name, params);
        LineArgs args;
        args.objectType = named.Int("@ObjectType");
        args.docEntry = named.Int("@DocEntry");
        args.docIt = named.Int("@DocIt");
        return RunHook(Lines().Find(args.objectType, after), connection, args, named);
    };
}

// Keyed by @Trnstype instead of an object type. All seven inputs must be supplied even when no
// handler is registered, since they are read before the lookup.
platform::sql::Routine OperationRoutine(const QString& name, bool after)
{
    return [name, after](Connection& connection, RoutineParams& params) {
        const Named named(name, params);
        OperationArgs args;
        args.trnsType = named.Int("@Trnstype");
        args.paramInt[0] = named.Int("@Paramint1");
        args.paramInt[1] = named.Int("@Paramint2");
        args.paramInt[2] = named.Int("@Paramint3");
        args.paramStr[0] = named.Text("@Paramstr1");
        args.paramStr[1] = named.Text("@Paramstr2");
        args.paramStr[2] = named.Text("@Paramstr3");
        return RunHook(Operations().Find(args.trnsType, after), connection, args, named);
    };
}

// A partner balance routine's answer: one row, one column.
RoutineResult BalanceResult(const char* column, double balance)
{
    RoutineResult result;
    platform::sql::ResultColumn c;
    c.name = QLatin1String(column);
    c.declaredType = QStringLiteral("FLOAT");
    c.type = platform::FieldType::Float;
    result.columns.append(c);
    // There is a row even for a balance of 0, so the caller never has to deal with an empty
    // result.
    result.rows.push_back({Variant(balance)});
    return result;
}

// The partner id of a balance routine's first parameter; 0 for none or
// for one that is not a number.
int PartnerID(const RoutineParams& params)
{
    if (params.isEmpty())
        return 0;
    const Variant& id = params.front().value;
    bool ok = false;
    // The id goes through its text, so 12 and "12" both give 12, while "12a" leaves ok false and
    // ends as 0. An empty value never reaches toInt, and ok stays false for it too.
    const int partner = id.IsEmpty() ? 0 : id.ToString().toInt(&ok);
    return ok ? partner : 0;
}

// A customer's balance from the credit figures (SalCredit::Figures::
// Balance); 0 for an unknown customer or an id that is not a number.
RoutineResult CustBalance(Connection& connection, RoutineParams& params)
{
    const int customerID = PartnerID(params);
    // An id of 0 or below is answered without touching the database.
    const std::optional<SalCredit::Figures> figures = customerID > 0 ? SalCredit::Read(connection, customerID) : std::nullopt;
    return BalanceResult("CustBalance", figures ? figures->Balance().ToDouble() : 0.0);
}

// A supplier's balance: the signed sum of its open items (Settlement).
RoutineResult SuppBalance(Connection& connection, RoutineParams& params)
{
    const int supplierID = PartnerID(params);
    return BalanceResult("SuppBalance", supplierID > 0 ? Settlement::SupplierBalance(connection, supplierID).ToDouble() : 0.0);
}

// The server's routines in the process registry, once the library is loaded.
[[maybe_unused]] const bool installed = [] {
    InstallRoutines(*platform::sql::RoutineRegistry::Global());
    return true;
}();

} // namespace

void Register(int objectType, Handler<DocumentArgs> before, Handler<DocumentArgs> after)
{
    Documents().Set(objectType, std::move(before), std::move(after));
}

void RegisterLine(int objectType, Handler<LineArgs> before, Handler<LineArgs> after)
{
    Lines().Set(objectType, std::move(before), std::move(after));
}

void RegisterOperation(int trnsType, Handler<OperationArgs> before, Handler<OperationArgs> after)
{
    Operations().Set(trnsType, std::move(before), std::move(after));
}

void Unregister(int objectType) { Documents().Remove(objectType); }
void UnregisterLine(int objectType) { Lines().Remove(objectType); }
void UnregisterOperation(int trnsType) { Operations().Remove(trnsType); }

// Scopes on the same object type must end in reverse order of creation, since each puts back the
// pair it found when it began.
ScopedHandlers::ScopedHandlers(int objectType, Handler<DocumentArgs> before, Handler<DocumentArgs> after)
    : m_objectType(objectType)
{
    Pair<DocumentArgs> previous;
    m_hadPrevious = Documents().Get(objectType, previous);
    m_previousBefore = std::move(previous.before);
    m_previousAfter = std::move(previous.after);
    Documents().Set(objectType, std::move(before), std::move(after));
}

ScopedHandlers::~ScopedHandlers()
{
    // Decided by the flag and not by whether the handlers are empty: a type registered with two
    // empty handlers gets its entry back, and a type that had none loses it again.
    if (m_hadPrevious)
        Documents().Set(m_objectType, std::move(m_previousBefore), std::move(m_previousAfter));
    else
        Documents().Remove(m_objectType);
}

void InstallRoutines(platform::sql::RoutineRegistry& registry)
{
    // Skipping names already present makes a repeated call harmless and lets a routine registered
    // earlier win.
    const auto add = [&](const char* name, platform::sql::Routine routine) {
        const QString n = QString::fromLatin1(name);
        if (!registry.Contains(n))
            registry.Register(n, std::move(routine));
    };
    // The name appears twice because the first is the registry key and the second is what the
    // routine quotes in its own errors. The flag is false for the before routine and true for the
    // after routine.
    add("P0011001", DocumentRoutine(QStringLiteral("P0011001"), false));
    add("P0011002", DocumentRoutine(QStringLiteral("P0011002"), true));
    add("P0012001", LineRoutine(QStringLiteral("P0012001"), false));
    add("P0012002", LineRoutine(QStringLiteral("P0012002"), true));
    add("P0010001", OperationRoutine(QStringLiteral("P0010001"), false));
    add("P0010002", OperationRoutine(QStringLiteral("P0010002"), true));
    add("GetCustBalance", CustBalance);
    add("GetSuppBalance", SuppBalance);
}

namespace {
// Guards both the refusal texts and the set of types whose change reaches closed documents.
std::shared_mutex g_bracketMutex;
QHash<int, QString>& Brackets()
{
    static QHash<int, QString> brackets;
    return brackets;
}
} // namespace

// A later call for the same type replaces the text. An empty text amounts to no requirement,
// because ChangeBracketRefusal reads it as none.
void RequireChangeBracket(int objectType, QString refusal)
{
    std::unique_lock lock(g_bracketMutex);
    Brackets().insert(objectType, std::move(refusal));
}

namespace {
QSet<int>& ClosedChangeTypes()
{
    static QSet<int> types;
    return types;
}
} // namespace

void ChangeReachesClosed(int objectType)
{
    std::unique_lock lock(g_bracketMutex);
    ClosedChangeTypes().insert(objectType);
}

bool ClosedOpenForChange(const HookStash& stash, int objectType, qint64 docEntry)
{
    {
        // The lock covers only the shared set and is released before the stash is read, as the
        // stash belongs to one session.
        std::shared_lock lock(g_bracketMutex);
        if (!ClosedChangeTypes().contains(objectType))
            return false;
    }
    return stash.Change(objectType, docEntry) != nullptr;
}

// A type without a bracket yields an empty text here and so is never refused. The stash is asked
// per document: with 7101 bracketed and a change open for entry 5, a write to entry 5 passes and
// one to entry 6 gets the text, unless this transaction approved entry 6.
QString ChangeBracketRefusal(const HookStash& stash, int objectType, qint64 docEntry)
{
    QString refusal;
    {
        std::shared_lock lock(g_bracketMutex);
        refusal = Brackets().value(objectType);
    }
    return refusal.isEmpty() || stash.Change(objectType, docEntry) || stash.Approved(objectType, docEntry) ? QString()
                                                                                                          : refusal;
}

namespace {
// One set per thread, so sessions served on different threads do not see each other's level, user
// or stash. Work a handler moves to another thread would find none of them.
thread_local std::function<int(int)> t_sessionLevel;
thread_local SessionUser t_sessionUser;
thread_local HookStash* t_stash = nullptr;
} // namespace

int SessionLevel(int objectType)
{
    // Without a scope the answer is 0, no right, so level checks refuse instead of letting the
    // call through.
    return t_sessionLevel ? t_sessionLevel(objectType) : 0;
}

// Refers to the thread's current value, which changes when a scope begins or ends; copy what must
// outlive the call.
const SessionUser& CurrentUser()
{
    return t_sessionUser;
}

// For type 2206 and entry 15 this gives "DocumentHooks:new:2206:15". Whoever notes the hold and
// whoever looks for it must both build the text here, or they will not match.
QString NewEntryHold(int objectType, int docEntry)
{
    return QStringLiteral("DocumentHooks:new:%1:%2").arg(objectType).arg(docEntry);
}

HookStash* CurrentStash()
{
    return t_stash;
}

namespace {
// Remembers which connection the rewriter was made for, so that KeptRewriter can tell when it no
// longer fits.
struct StashedRewriter {
    explicit StashedRewriter(platform::sql::Connection& c) : connection(&c), rewriter(c.BackendKind(), &c.Types()) {}
    platform::sql::Connection* connection;
    platform::sql::SqlRewriter rewriter;
};
} // namespace

// The stash owns the rewriter. The reference ends when the key is kept anew or the stash forgets
// its connection, so fetch it again for each call instead of storing it.
platform::sql::SqlRewriter& KeptRewriter(HookStash& stash, platform::sql::Connection& connection, const QString& key)
{
    // The cast is unchecked: a key used here must never hold anything but a rewriter kept by this
    // function.
    auto kept = std::static_pointer_cast<StashedRewriter>(stash.Kept(key));
    if (!kept || kept->connection != &connection) {
        kept = std::make_shared<StashedRewriter>(connection);
        stash.Keep(key, kept);
    }
    return kept->rewriter;
}

// The initialisers move the outer values out before the body installs the new ones, so scopes can
// nest. The stash is only pointed to and must outlive the scope.
SessionScope::SessionScope(std::function<int(int)> level, SessionUser user, HookStash* stash)
    : m_previous(std::move(t_sessionLevel)), m_previousUser(std::move(t_sessionUser)), m_previousStash(t_stash)
{
    t_sessionLevel = std::move(level);
    t_sessionUser = std::move(user);
    t_stash = stash;
}

// Restores the outer values, also when a handler throws. It has to run on the thread that made the
// scope, with inner scopes ended first, or the wrong session's values would be left in place.
SessionScope::~SessionScope()
{
    t_sessionLevel = std::move(m_previous);
    t_sessionUser = std::move(m_previousUser);
    t_stash = m_previousStash;
}

} // namespace DocumentHooks
