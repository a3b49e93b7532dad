/*
 * Fills a routine registry with two procedures and two scalar functions; the overload without
 * arguments passes the process registry to the other, so a new routine is added in one place.
 */
#include "server/routines/ServerRoutines.h"

#include "platform/sql/RoutineRegistry.h"
#include "server/routines/UnitConversion.h"
#include "server/routines/ConvertUM.h"
#include "server/routines/LevelType.h"

void RegisterServerRoutines(platform::sql::RoutineRegistry& registry)
{
    registry.Register(QStringLiteral("P0000003"), UnitConversion::P0000003);
    registry.Register(QStringLiteral("P0000004"), UnitConversion::P0000004);
    // Scalars take no separate name argument here, unlike the procedures above, which are
    // registered under the string given.
    registry.RegisterScalar(UnitConversion::ConvertUMFunction());
    registry.RegisterScalar(LevelType::GetLevelTypeIDFunction());
}

void RegisterServerRoutines()
{
    RegisterServerRoutines(*platform::sql::RoutineRegistry::Global());
}
