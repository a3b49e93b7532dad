#pragma once
// The texts the session's configured providers are built from: access
// filters with the session's values in place of their placeholders, the
// filter wrap of a provider's SQL, and the upgrade of an environment
// database (its file and template: platform/core/EnvironmentFiles.h).

#include "server/core/session/LoginInfo.h"

#include <QString>

namespace platform::sql {
class Connection;
}

namespace ServiceProviders {

// A T-SQL text literal: the text in single quotes, its quotes doubled.
QString SqlLiteral(const QString& text);

// The condition with the session's values in place of [#USERID#],
// [#USERNAME#], [#RIGHTNUM#], [#EMPID#], [#EMPCODE#], [#DEPTID#],
// [#DEPTCODE#], [#FTCODE#], [#SOCODE#], [#POCODE#], [#WHCODE#], [#PLCODE#]
// and [#PLINEID#]. Numbers enter as decimal text. A text enters as a
// literal: a placeholder written in quotes ('[#USERNAME#]') is replaced with
// its quotes, a bare one gets them; inside a longer literal
// ('%[#USERNAME#]%') the value goes in with its quotes doubled. The text is
// scanned once from left to right: inserted values are not scanned again.
QString FillPlaceholders(const QString& condition, const TLoginInfo& info);

// "SELECT * FROM (" + sql + ") AS T" + name + " WHERE " + condition.
QString WrapWithFilter(const QString& sql, const QString& providerName, const QString& condition);

// Brings an environment database made by an earlier release up to the
// current tables: TDataObject gains SumNullTo and SumNullToDesc at its end
// when it lacks them. Runs in one immediate transaction that looks again
// for the columns, so sessions opening the file at the same time add each
// column once; rows are kept, and a current database is left untouched.
void UpgradeEnvironmentDatabase(platform::sql::Connection& connection);

} // namespace ServiceProviders
