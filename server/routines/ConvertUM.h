#pragma once
// The account set's scalar function dbo.ConvertUM(PartID, FromUM, ToUM, Qty):
// the quantity in the item's unit FromUM expressed in its unit ToUM, as
// P0000003 converts it (UnitConversion: the factors of both units, exact,
// rounded once half away from zero to 6 decimals). A NULL quantity gives
// NULL; an empty unit on either side, or two codes of one unit, give the
// quantity rounded. An item without a conversion for a unit fails the
// statement with P0000003's text. On SQLite the C++ body reads the item's
// conversion rows on the statement's connection; on PostgreSQL a PL/pgSQL
// function computes the same.

#include "platform/sql/RoutineRegistry.h"

namespace UnitConversion {

platform::sql::ScalarFunction ConvertUMFunction();

} // namespace UnitConversion
