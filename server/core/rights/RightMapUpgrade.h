#pragma once
// Brings an account set made before user groups and rights were kept on the
// server up to them: the rights columns of T0000050, the group table
// T0010020 with its unique name, a group row for every group number users
// or stored rights name (group 0 the administrators'), and the entity class
// 1020. The object types and the administrators' full rights on them come
// from the schema upgrade's registry rows (SchemaUpgrade.h). Every step runs only when its part is
// missing, so running it again changes nothing. The account-set version
// stays as it is (see docs/server-rights.md, "Rights on the server").

namespace platform::sql {
class Connection;
}

namespace RightMap {

// True when the set lacks the rights schema (the cheap check a log-in makes).
bool NeedsUpgrade(platform::sql::Connection& db);

// Runs the missing steps on db, inside the caller's transaction when one is
// open, else in one of its own. Throws on a failure (nothing is kept then).
void UpgradeAccountSet(platform::sql::Connection& db);

} // namespace RightMap
