#pragma once
// Stored data of the set-up data generator: the rows of a reference account
// set, by backup level, kept in T0000195 of the system database under a
// kind (DataID, a row of T0000194), in the layout of the backup file.

#include "server/core/accountsets/AccountSetBackup.h"

namespace platform::sql {
class Connection;
}

namespace SetupData {

// Replaces the T0000195 rows of dataID by the rows of the level's tables
// in accountSetDb (selected as the backup selects them), cleaned up as the
// generator cleans its levels up; one transaction on the system database,
// so a failure leaves the earlier rows. dataID must be a row of T0000194
// (platform::DataError otherwise). Returns the number of tables stored.
int GenerateStoredData(platform::sql::Connection& systemDb, platform::sql::Connection& accountSetDb, int dataID,
                       AccountSetBackup::Level level, const AccountSetCreation::Progress& progress = {});

// The rows of the level with the generator's clean-ups applied.
QList<AccountSetBackup::TableRows> BuildStoredRows(const QList<AccountSetBackup::TableListRow>& tableList,
                                                   platform::sql::Connection& accountSetDb, AccountSetBackup::Level level,
                                                   const AccountSetCreation::Progress& progress = {});

} // namespace SetupData
