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
    if (params.isEmpty() || params.front().value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function '%1' expects parameter '@DocEntry', which was not supplied.").arg(routine));
    return params.front().value.ToInt();
}

// The stash of a session with the full right on the type, inside its
// transaction.
DocumentHooks::HookStash& ChangingSession(Connection& connection, const Spec& spec)
{
    if (DocumentHooks::SessionLevel(spec.objectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash || !connection.InTransaction())
        throw platform::DataError(QStringLiteral("%1必须在保存的事务中进行。").arg(spec.changeName));
    return *stash;
}

} // namespace

void Register(const Spec& spec, Opener open, Closer close)
{
    DocumentHooks::RequireChangeBracket(spec.objectType, spec.refusal);
    if (spec.reachesClosed)
        DocumentHooks::ChangeReachesClosed(spec.objectType);
    platform::sql::RoutineRegistry::Global()->Register(
        spec.begin, [spec, open = std::move(open)](Connection& connection, RoutineParams& params) -> RoutineResult {
            const int docEntry = DocEntryOf(spec.begin, params);
            DocumentHooks::HookStash& stash = ChangingSession(connection, spec);
            if (!stash.Change(spec.objectType, docEntry))
                stash.OpenChange(spec.objectType, docEntry, open(connection, docEntry),
                                 QStringLiteral("%1的变更没有完成（%2），不能提交。").arg(spec.documentName, spec.end));
            return {};
        });
    platform::sql::RoutineRegistry::Global()->Register(
        spec.end, [spec, close = std::move(close)](Connection& connection, RoutineParams& params) -> RoutineResult {
            const int docEntry = DocEntryOf(spec.end, params);
            DocumentHooks::HookStash& stash = ChangingSession(connection, spec);
            const std::shared_ptr<const void> change = stash.Change(spec.objectType, docEntry);
            if (!change)
                throw platform::DataError(
                    QStringLiteral("%1的变更没有开始（%2），不能完成。").arg(spec.documentName, spec.begin));
            close(connection, change.get());
            stash.CloseChange(spec.objectType, docEntry);
            return {};
        });
}

} // namespace ChangeBracket
