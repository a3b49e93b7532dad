// P0210191, the undo of current-account write-offs (body in
// server/routines/ComeGoUndo), put into the routine registry when the
// server core is loaded. The routine checks its caller itself: by date or
// by write-off id only the full right (level 1) on the write-off (2041);
// by vouchers, the voucher deletion's clean-up, the right to write
// vouchers (2101, level 1 or 2), and then it takes back only write-offs of
// vouchers that are gone or still drafts.

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/ComeGoUndo.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

constexpr int VoucherType = 2101;

platform::sql::RoutineResult UndoWriteOffs(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    QList<platform::Variant> values;
    for (const platform::sql::RoutineParam& p : params)
        values.append(p.value);
    const ComeGoUndo::Selection selection = ComeGoUndo::ParseParams(values);
    if (selection.kind == ComeGoUndo::Selection::Kind::Vouchers) {
        const int level = DocumentHooks::SessionLevel(VoucherType);
        if (level != RightMap::FullLevel && level != RightMap::DraftLevel)
            throw platform::AccessError(RightMap::RefusalText());
    } else if (DocumentHooks::SessionLevel(ComeGoUndo::WriteOffType) != RightMap::FullLevel) {
        throw platform::AccessError(RightMap::RefusalText());
    }
    platform::sql::RoutineResult result;
    result.returnCode = ComeGoUndo::Run(connection, selection);
    return result;
}

[[maybe_unused]] const bool registered = [] {
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0210191"), UndoWriteOffs);
    return true;
}();

} // namespace
