#pragma once
// The account set's stored procedures, written in C++ and registered by name
// in the process routine registry (platform::sql::RoutineRegistry::Global()).

namespace platform::sql {
class RoutineRegistry;
}

// Registers every server routine in the registry (the process registry
// when none is given). Safe to call more than once.
void RegisterServerRoutines();
void RegisterServerRoutines(platform::sql::RoutineRegistry& registry);
