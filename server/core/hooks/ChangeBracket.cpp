/*
 * Turns a bracket definition into two registered routines whose closures carry the definition and
 * the caller's step. Both read the document entry, then check right, stash and transaction, in
 * that order. The opening routine leaves the opener's record in the stash, where the closing one
 * finds it by object type and entry.
 */
#include "server/core/hooks/ChangeBracket.h"

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/RoutineRegistry.h"

namespace ChangeBracket {

namespace {

using platform::sql::Connection;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;

int DocEntryOf(const QString& routine, const RoutineParams& params)
{
    // An empty value counts as an argument not supplied.
    if (params.isEmpty() || params.front().value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function '%1' expects parameter '@DocEntry', which was not supplied.").arg(routine));
    return params.front().value.ToInt();
}

// The stash of a session with the full right on the type, inside its
// transaction.
DocumentHooks::HookStash& ChangingSession(Connection& connection, const Definition& bracket)
{
    // Checked first, so a session without the right gets the refusal whatever its transaction
    // state.
    if (DocumentHooks::SessionLevel(bracket.objectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash || !connection.InTransaction())
        throw platform::DataError(QStringLiteral("%1必须在保存的事务中进行。").arg(bracket.changeName));
    return *stash;
}

} // namespace

void Register(const Definition& bracket, Opener open, Closer close)
{
    DocumentHooks::RequireChangeBracket(bracket.objectType, bracket.refusal);
    if (bracket.reachesClosed)
        DocumentHooks::ChangeReachesClosed(bracket.objectType);
    // `bracket` is captured by copy, so the caller's definition needn't outlive Register.
    platform::sql::RoutineRegistry::Global()->Register(
        bracket.begin, [bracket, open = std::move(open)](Connection& connection, RoutineParams& params) -> RoutineResult {
            const int docEntry = DocEntryOf(bracket.begin, params);
            DocumentHooks::HookStash& stash = ChangingSession(connection, bracket);
            // The opener runs before OpenChange is entered; if it throws, no change is opened.
            if (!stash.Change(bracket.objectType, docEntry))
                stash.OpenChange(bracket.objectType, docEntry, open(connection, docEntry),
                                 QStringLiteral("%1的变更没有完成（%2），不能提交。").arg(bracket.documentName, bracket.end));
            return {};
        });
    platform::sql::RoutineRegistry::Global()->Register(
        bracket.end, [bracket, close = std::move(close)](Connection& connection, RoutineParams& params) -> RoutineResult {
            const int docEntry = DocEntryOf(bracket.end, params);
            DocumentHooks::HookStash& stash = ChangingSession(connection, bracket);
            // This shared pointer keeps the record alive while the closer uses it.
            const std::shared_ptr<const void> change = stash.Change(bracket.objectType, docEntry);
            if (!change)
                throw platform::DataError(
                    QStringLiteral("%1的变更没有开始（%2），不能完成。").arg(bracket.documentName, bracket.begin));
            // The closer comes first: if it throws, CloseChange isn't reached and the change stays
            // open.
            close(connection, change.get());
            stash.CloseChange(bracket.objectType, docEntry);
            return {};
        });
}

} // namespace ChangeBracket
