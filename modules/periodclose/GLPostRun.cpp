/*
 * Every function here ignores its arguments and returns an empty string or 0, so the server
 * connection handed in is never used.
 */
#include "modules/periodclose/GLPostRun.h"

namespace glpostrun {

QString RateRepair(const QString&, const QString&) { return {}; }
QString PeriodCondition(int) { return {}; }
QString DateWhere(const QDate&) { return {}; }
int CurrentPeriod(platform::remote::ServerConnection&) { return 0; }
int PostInTransaction(platform::remote::ServerConnection&, const Request&) { return 0; }
int Run(platform::remote::ServerConnection&, const Request&, const QString&) { return 0; }

} // namespace glpostrun
