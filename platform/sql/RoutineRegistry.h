#pragma once
// Routines and scalar functions written in C++ and shared by both backends.
//
// A routine is called by name ("P0011001", "GetCustBalance"; the "name;1"
// form of a procedure call names the same routine) with its parameters in
// order; output parameters are written back into the list. It returns a
// result code and, optionally, rows.
//
// A scalar function is what SQL calls inline (GetLevelCode(LevelCode, 2)).
// On SQLite the C++ body is registered on every connection; on PostgreSQL
// the function's SQL definition is created in the database when missing or
// changed. Both must compute the same result.

#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace platform::sql {

struct RoutineParam {
    QString name;   // "@Name" or empty
    ParamDirection direction = ParamDirection::Input;
    Variant value;
};
using RoutineParams = QList<RoutineParam>;

struct RoutineResult {
    int returnCode = 0;
    QList<ResultColumn> columns;           // empty when the routine returns no rows
    std::vector<QList<Variant>> rows;
};

using Routine = std::function<RoutineResult(Connection& connection, RoutineParams& params)>;

struct ScalarFunction {
    QString name;        // as SQL calls it, without "dbo."; matched ignoring case
    int argCount = 0;    // -1: any number
    bool deterministic = true;
    std::function<Variant(const QList<Variant>& args)> body;   // SQLite
    // SQLite, in place of `body` for a function that reads tables (an
    // item's conversion rows): called with the connection the statement runs
    // on. Its own statements run as the server's, not client-composed (no
    // read check, no protected columns), and must not change the database.
    std::function<Variant(Connection& connection, const QList<Variant>& args)> connectionBody;
    // PostgreSQL: the complete "CREATE OR REPLACE FUNCTION ..." statement.
    QString pgDefinition;
};

class RoutineRegistry {
public:
    RoutineRegistry() = default;
    RoutineRegistry(const RoutineRegistry& other);

    // The process registry: starts with the standard scalar functions;
    // subsystems add their routines to it at start-up.
    static std::shared_ptr<RoutineRegistry> Global();
    // A registry holding only the standard scalar functions (GetLevelCode).
    static std::shared_ptr<RoutineRegistry> Standard();

    // Adds or replaces a routine. Names ignore case; a ";n" suffix is cut.
    void Register(const QString& name, Routine routine);
    bool Contains(QStringView name) const;
    QStringList RoutineNames() const;

    // Calls a routine; throws SqlError naming an unknown routine.
    RoutineResult Call(Connection& connection, QStringView name, RoutineParams& params) const;
    RoutineResult Call(Connection& connection, QStringView name, const QList<Variant>& args) const;

    void RegisterScalar(ScalarFunction function);
    std::optional<ScalarFunction> FindScalar(QStringView name) const;
    QList<ScalarFunction> Scalars() const;

private:
    static QString Key(QStringView name);

    mutable std::shared_mutex m_mutex;
    QList<std::pair<QString, Routine>> m_routines;   // key, routine
    QList<ScalarFunction> m_scalars;
};

// The standard scalar functions.
namespace Functions {
// The leading part of a level code that identifies the node's ancestor at
// the given depth: the first `depth` dot-terminated segments
// ("01.03.07.", 2 → "01.03."). A code with no more segments than that, or a
// depth below 1, gives the code itself; Null in gives Null.
Variant GetLevelCode(const Variant& levelCode, const Variant& depth);
ScalarFunction GetLevelCodeFunction();
} // namespace Functions

} // namespace platform::sql
