// The item master's after-hook (object type 1110), put into the hook
// registry when the server core is loaded: the item save calls it inside
// its transaction after the item's rows are applied, and the sales price
// lists follow the item (server/routines/ItemPricing), written with the
// server's authority. Its SQL rewriter is kept with the session until the
// session's connection closes, so an import saving many items renders the
// statements once; the rows it reads of the next items are read ahead
// while the calls follow one another (ItemPricing::ItemRows).

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/ItemPricing.h"

#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"

namespace {

struct ReadAhead {
    quint64 request = 0;   // the request of the call that used it last
    ItemPricing::ItemRows rows;
};

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(
        ItemPricing::ItemObjectType, {},
        [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString&) {
            const int curDigit = DocumentHooks::CurrentUser().curDigit;
            DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
            if (!stash) {
                ItemPricing::KeepBaseRow(connection, args.docEntry, curDigit);
                return;
            }
            platform::sql::SqlRewriter& rewriter =
                DocumentHooks::KeptRewriter(*stash, connection, QStringLiteral("1110:rewriter"));
            // The transaction's block of PLItem ids (the stash's values
            // last one transaction).
            const QString idsKey = QStringLiteral("1110:plitems");
            auto ids = std::const_pointer_cast<ItemPricing::PLItemIds>(
                std::static_pointer_cast<const ItemPricing::PLItemIds>(stash->Take(idsKey)));
            if (!ids)
                ids = std::make_shared<ItemPricing::PLItemIds>();
            stash->Put(idsKey, ids);
            // The rows read ahead for the next items, kept while the hook's
            // calls follow one another in one transaction (an import's): any
            // other request between two calls may have written the item or
            // the base list, and the next call reads them again.
            const QString rowsKey = QStringLiteral("1110:baserows");
            auto rows = std::const_pointer_cast<ReadAhead>(
                std::static_pointer_cast<const ReadAhead>(stash->Take(rowsKey)));
            if (!rows || !stash->HookOnlyRequest() || rows->request + 1 != stash->Request())
                rows = std::make_shared<ReadAhead>();
            rows->request = stash->Request();
            stash->Put(rowsKey, rows);
            ItemPricing::KeepBaseRow(connection, rewriter, args.docEntry, curDigit, ids.get(), &rows->rows);
        });
    return true;
}();

} // namespace
