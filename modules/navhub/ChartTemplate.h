#pragma once
// The chart-of-accounts templates of the set-up wizard: the template list
// and record providers of the system database, and the writing of the
// user's own account types for the reserved template "A05000". The writes
// run inside the caller's server transaction (the wizard's finish); every
// delta is applied checked, so a failure raises and the caller rolls back.

#include "platform/data/DataPacket.h"

#include <QString>

namespace platform {
class AppServer;
}

namespace ChartTemplate {

// The template code for which no chart is built: the user defines the
// account types instead.
inline const QString UserTypesTemplate = QStringLiteral("A05000");

// "WHERE 1=1 ORDER BY AcctTempCode", the list of SYS_SMAcctTemp.
QString TemplateListCommand();
// The command text of SYS_SMAcctTempData for one template (the code as a
// quoted literal, quotes doubled).
QString TemplateDataCommand(const QString& code);

// Replaces the account set's chart by template code's (inside the caller's
// transaction): the accounts (completed for the set: currency sysCur, the
// flags cleared, ControlType of the profit-and-loss and cost types after
// their direction), the account types, the statement templates when the
// template has them, the class-0 check items when it has them; the
// statement item accounts are linked to the new chart by code (none when
// the code is gone). False, with nothing changed, when the template has
// no accounts.
bool RebuildFromTemplate(platform::AppServer* server, const QString& code, const QString& sysCur);

// Appends the rows of types (QX_DMAccttype's layout) to the account set's
// types, numbered after the largest stored AcctType; existing types stay.
// Returns the number of types written.
int WriteUserAccountTypes(platform::AppServer* server, const platform::DataPacket& types);

} // namespace ChartTemplate
