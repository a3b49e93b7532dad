// The cost carry-forward's routines, put into the routine registry when
// the server core is loaded:
//
//   P0105920 @BeginDate, @EndDate, @Kinds   the account assignment of the
//            movement lines (server/routines/StockCarryForward.h); dates
//            'yyyy-MM-dd', kinds the ticked document kinds 1 … 9 ('1,4,9')
//   P0105921 @PostID   the run's back-links into the source documents
//            (VoucherHooks::LinkPostingRun, the inverse of the posting-run
//            release P0105922)
//
// Only a session with the full right on the carry-forward (object type
// 3496) runs them; they work in the caller's transaction (the assignment
// runs before the voucher run's, the completion inside it, so the run's
// vouchers, header marks and back-links commit or roll back together).

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/hooks/VoucherHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/StockCarryForward.h"
#include "server/routines/StockPeriodEnd.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

void CheckRight()
{
    if (DocumentHooks::SessionLevel(StockCarryForward::ObjectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
}

platform::sql::RoutineResult AssignAccounts(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    CheckRight();
    const auto text = [&](int i) { return params.size() > i ? params[i].value.ToString().trimmed() : QString(); };
    const QDate from = StockPeriodEnd::DateArgument(text(0));
    const QDate to = StockPeriodEnd::DateArgument(text(1));
    QList<int> kinds;
    bool ok = from.isValid() && to.isValid();
    for (const QString& part : text(2).split(u',', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int kind = part.trimmed().toInt(&isNumber);
        ok = ok && isNumber && kind >= 1 && kind <= 9;
        kinds.append(kind);
    }
    if (!ok)
        throw platform::SqlError(QStringLiteral("Procedure or function 'P0105920' expects @BeginDate and @EndDate "
                                                "('yyyy-MM-dd') and @Kinds, document kinds 1 to 9 ('1,4,9')."));
    StockCarryForward::AssignAccounts(connection, from, to, kinds);
    return {};
}

platform::sql::RoutineResult CompleteRun(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    CheckRight();
    bool ok = false;
    const int postID = params.isEmpty() || params.front().value.IsEmpty()
                           ? 0
                           : params.front().value.ToString().trimmed().toInt(&ok);
    if (!ok || postID <= 0)
        throw platform::SqlError(
            QStringLiteral("Procedure or function 'P0105921' expects parameter '@PostID', a run number above 0."));
    VoucherHooks::LinkPostingRun(connection, postID);
    return {};
}

[[maybe_unused]] const bool registered = [] {
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105920"), AssignAccounts);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105921"), CompleteRun);
    return true;
}();

} // namespace
