#pragma once
// Template data the set-up tool copies from a reference account set into the
// system database: the chart of accounts, the report templates and the
// cash-flow items of a chart-of-accounts template (a T0102010 row of the
// system database), the template rows of T0000050 that every new account
// set gets, and the key columns of the account set's entity-id counters.
// Every packet is stored as the XML text of a data packet.

#include "platform/data/DataPacket.h"

#include <QString>

namespace platform::sql {
class Connection;
}

namespace SetupTemplates {

// The rows of one SELECT of the server's dialect as a data packet.
platform::DataPacket QueryPacket(platform::sql::Connection& db, const QString& select);

// Accounts get AcctID 1000000 + their position (from 0) in LevelCode order.
inline constexpr int FirstAccountId = 1000000;

// Stores the account set's accounts ("SELECT * FROM T0102010 ORDER BY
// LevelCode", AcctID renumbered) in AcctXMLData of the template row, its
// account types ("... T0102011 ORDER BY AcctType") in AcctTypeXMLData, and
// clears ReportXMLData. Throws platform::DataError when there is no such
// template row; nothing is changed on failure.
void StoreChartOfAccounts(platform::sql::Connection& systemDb, platform::sql::Connection& accountSet,
                          const QString& templateCode);

// Stores T0200096 (by TempID) and T0200097 to T0200099 (by TempID, ItemID)
// in the template row's columns of the same names.
void StoreReportTemplates(platform::sql::Connection& systemDb, platform::sql::Connection& accountSet,
                          const QString& templateCode);

// Stores the cash-flow classes (T0102053 of check 0 by DacvLevel, with
// DacvClassFullDesc) and items (T0102055 of check 0 with their class and
// the extra fields of T0102056 and T0102057, by DacvID) in the template
// row's columns T0102053 and T0102055.
void StoreCashFlowItems(platform::sql::Connection& systemDb, platform::sql::Connection& accountSet,
                        const QString& templateCode);

// Stores the account set's T0000050 as the template row of T0000195
// (DataID 0, TableName "T0000050"), made when missing.
void StoreObjectTypeTemplate(platform::sql::Connection& systemDb, platform::sql::Connection& accountSet);

// For each T0000040 row of the account set: an EntryName "NULL" (trimmed)
// clears FieldName; an EntryName naming a table whose primary key has one
// column sets FieldName to that column. Returns the rows changed.
int UpdateEntityKeyColumns(platform::sql::Connection& accountSet);

} // namespace SetupTemplates
