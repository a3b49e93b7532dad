// The GL voucher's document hooks (object type 2101), the posting-run
// release P0105922 and the period renumbering P0210101, whose bodies live
// in server/routines (VoucherHooks.h, VoucherRenumber.h), put into the hook and routine registries when the server core is loaded.

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/core/hooks/VoucherHooks.h"
#include "server/core/hooks/VoucherRenumber.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

QString StashKey(int docEntry)
{
    return QStringLiteral("2101:%1").arg(docEntry);
}

VoucherHooks::Session CurrentSession()
{
    const DocumentHooks::SessionUser& user = DocumentHooks::CurrentUser();
    VoucherHooks::Session session;
    session.level = DocumentHooks::SessionLevel(VoucherHooks::ObjectType);
    session.userID = user.userID;
    session.userName = user.userName;
    session.empID = user.empID;
    return session;
}

// P0105922 @PostID [, @JrnlIDs]: only for a session that may write
// vouchers, which is who releases a posting run (the voucher deletion's
// clean-up). @JrnlIDs, the deleted vouchers' ids ("12,13"), releases their
// queue rows first, under run @PostID or, with 0, a new run.
platform::sql::RoutineResult ReleasePostingRun(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    const int level = DocumentHooks::SessionLevel(VoucherHooks::ObjectType);
    if (level != RightMap::FullLevel && level != RightMap::DraftLevel)
        throw platform::AccessError(RightMap::RefusalText());
    if (params.isEmpty() || params.front().value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function 'P0105922' expects parameter '@PostID', which was not supplied."));
    int postID = params.front().value.ToInt();
    if (params.size() > 1 && !params[1].value.IsEmpty()) {
        QList<int> vouchers;
        for (const QString& part : params[1].value.ToString().split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = part.trimmed().toInt(&ok);
            if (!ok || id <= 0)
                throw platform::SqlError(
                    QStringLiteral("Procedure or function 'P0105922': @JrnlIDs is a list of voucher ids, not '%1'.")
                        .arg(params[1].value.ToString()));
            vouchers.append(id);
        }
        postID = VoucherHooks::ReleaseVouchers(connection, vouchers, postID);
    }
    VoucherHooks::ReleasePostingRun(connection, postID);
    return {};
}

// P0210101 @PeriodID, @ByDate: the journal's renumbering of a period
// (VoucherRenumber), only for a session with the full right on vouchers.
// @ByDate 0 keeps the order of the old numbers, 1 orders by date.
platform::sql::RoutineResult RenumberPeriod(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    if (DocumentHooks::SessionLevel(VoucherHooks::ObjectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
    if (params.size() < 2 || params[0].value.IsEmpty() || params[1].value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function 'P0210101' expects parameters '@PeriodID' and '@ByDate'."));
    VoucherRenumber::Run(connection, params[0].value.ToInt(),
                         params[1].value.ToInt() != 0 ? VoucherRenumber::Order::ByDate : VoucherRenumber::Order::ByNumber);
    return {};
}

// The guard's statements prepared on the session's connection, kept with
// the session until that connection closes.
VoucherHooks::Prepared* Statements(DocumentHooks::HookStash* stash, platform::sql::Connection& connection)
{
    if (!stash)
        return nullptr;
    const QString key = QStringLiteral("2101:statements");
    auto kept = std::static_pointer_cast<VoucherHooks::Prepared>(stash->Kept(key));
    if (!kept || !kept->On(connection)) {
        kept = std::make_shared<VoucherHooks::Prepared>(connection);
        stash->Keep(key, kept);
    }
    return kept.get();
}

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(
        VoucherHooks::ObjectType,
        [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString&) {
            if (DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash())
                stash->Put(StashKey(args.docEntry),
                           VoucherHooks::ReadStored(connection, args.docEntry, Statements(stash, connection)));
        },
        [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText) {
            DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
            const std::shared_ptr<const void> kept = stash ? stash->Take(StashKey(args.docEntry)) : nullptr;
            VoucherHooks::CheckSave(connection, args.docEntry, static_cast<const VoucherHooks::Stored*>(kept.get()),
                                    CurrentSession(), errorText, Statements(stash, connection));
        });
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105922"), ReleasePostingRun);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0210101"), RenumberPeriod);
    return true;
}();

} // namespace
