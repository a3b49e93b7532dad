#pragma once
// A change bracket: two routines (one @DocEntry argument each) around the
// change of an approved document. The first opens the change in the
// session's hook stash, inside the save's transaction only, with what its
// start found; while it is open the session may change the document's
// content (DocumentHooks::RequireChangeBracket), and the transaction does
// not commit until the second closed it. Both need the full right on the
// document's type. A change already open keeps what its start found.
//
// Each bracket names its type, its routines, its words and its two steps;
// Register puts the routines into the global routine registry and the rule
// into the hook registry.

#include <QString>

#include <functional>
#include <memory>

namespace platform::sql {
class Connection;
}

namespace ChangeBracket {

struct Definition {
    int objectType = 0;
    QString begin;          // the opening routine, e.g. "P0710106"
    QString end;            // the closing routine, e.g. "P0710107"
    QString changeName;     // "计划变更": "计划变更必须在保存的事务中进行。"
    QString documentName;   // "主生产计划": "主生产计划的变更没有完成（P0710107），不能提交。"
    QString refusal;        // a content write without an open change
    bool reachesClosed = false;   // the change reaches closed documents too
};

using Opener = std::function<std::shared_ptr<const void>(platform::sql::Connection&, int docEntry)>;
using Closer = std::function<void(platform::sql::Connection&, const void* change)>;

void Register(const Definition& bracket, Opener open, Closer close);

// The same with the change record's own type.
template <class Change>
void Register(const Definition& bracket, std::function<Change(platform::sql::Connection&, int)> begin,
              std::function<void(platform::sql::Connection&, const Change&)> end)
{
    Register(
        bracket,
        [begin = std::move(begin)](platform::sql::Connection& c, int docEntry) -> std::shared_ptr<const void> {
            return std::make_shared<const Change>(begin(c, docEntry));
        },
        [end = std::move(end)](platform::sql::Connection& c, const void* change) {
            end(c, *static_cast<const Change*>(change));
        });
}

} // namespace ChangeBracket
