#pragma once
// The provider definitions of the system database (T0000120 with the
// update tables of T0000121) as every session builds its providers from
// them: read once, parsed once (rights texts, update-field lists), and
// shared read-only by the sessions while the system database holds the
// same data (ServiceCore::SharedProviderSet). A session copies what it
// changes (SQL with its access filters, update tables bound to its
// connection); nothing in here refers to a session.

#include "controls/QXProvider.h"
#include "server/core/rights/RightMap.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform::sql {
class Connection;
}

struct ProviderSet {
    struct Definition {
        QString sysTag, sqlTag, groupTag, procName, sqlSelect;
        QString name;   // sysTag + "_" + sqlTag
        bool storedProc = false;
        // The stored rights with what the update tables add (rights tables,
        // T0010021, the bill's header table).
        RightMap::ProviderRights rights;
        // The update tables, their field lists parsed; no dataset.
        std::shared_ptr<const TQXUpdateTables> updateTables;
        bool writesSystemRow = false;   // an update table is T0100000
        bool writesGroups = false;      // an update table is T0010020
    };
    // In the order of SysTag, GroupTag1, SqlTag; a name given twice is kept
    // as often as stored (the session keeps the first).
    QList<Definition> definitions;

    // Reads T0000120 and T0000121 of the system database. A system
    // database of an older build without the rights columns gives unmapped
    // providers (open reads).
    static std::shared_ptr<const ProviderSet> Read(platform::sql::Connection& systemDb);
};
