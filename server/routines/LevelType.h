#pragma once
// The account set's scalar function dbo.GetLevelTypeID(LevelCode, GroupID,
// TypeID): the ID of the node of level group GroupID in T0110100 whose
// TypeID is the one asked and whose LevelCode is the given code or one of its
// leading dot-terminated parts ("01.", "01.03." above "01.03.05."), the
// nearest one when several are; NULL when none is or an argument is NULL.
// The district reports find a district's province (type 12) with it. The
// candidates are looked up by (GroupID, LevelCode), the tree's unique index,
// so a call costs one indexed probe per level of the code. On SQLite the C++
// body reads on the statement's connection; on PostgreSQL a SQL function
// does the same.

#include "platform/sql/RoutineRegistry.h"

#include <QStringList>

namespace LevelType {

// The code itself and its leading parts, longest first: "01.03." gives
// "01.03.", "01."; a code without a closing dot keeps itself first.
QStringList CodeAndAncestors(const QString& levelCode);

platform::sql::ScalarFunction GetLevelTypeIDFunction();

} // namespace LevelType
