#include "server/routines/ServerRoutines.h"

#include "platform/sql/RoutineRegistry.h"
#include "server/routines/UnitConversion.h"

void RegisterServerRoutines(platform::sql::RoutineRegistry& registry)
{
    registry.Register(QStringLiteral("P0000003"), UnitConversion::P0000003);
    registry.Register(QStringLiteral("P0000004"), UnitConversion::P0000004);
}

void RegisterServerRoutines()
{
    RegisterServerRoutines(*platform::sql::RoutineRegistry::Global());
}
