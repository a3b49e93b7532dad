/*
 * Keeps two lists, routines and scalar functions, that callers look up by name while other threads
 * may be adding to them. Routine names go through Key both when stored and when looked up, so
 * differently written forms meet in one entry; scalar names are compared ignoring case but
 * otherwise as given. Readers take the shared lock and writers the exclusive one, and lookups hand
 * out copies, so nothing returned depends on the lock. The level code function at the end exists
 * as a C++ body and as a PostgreSQL definition, which have to be changed together.
 */
#include "platform/sql/RoutineRegistry.h"

#include "platform/core/Errors.h"

#include <mutex>

namespace platform::sql {

// The mutex is not copied: the new registry has its own. The lists are assigned in the body, not
// in an initializer list, so that they are read under the other registry's lock.
RoutineRegistry::RoutineRegistry(const RoutineRegistry& other)
{
    std::shared_lock lock(other.m_mutex);
    m_routines = other.m_routines;
    m_scalars = other.m_scalars;
}

std::shared_ptr<RoutineRegistry> RoutineRegistry::Standard()
{
    auto registry = std::make_shared<RoutineRegistry>();
    registry->RegisterScalar(Functions::GetLevelCodeFunction());
    return registry;
}

std::shared_ptr<RoutineRegistry> RoutineRegistry::Global()
{
    // Initialized once even when threads race here; every caller shares this one object, so a
    // registration through it is seen by all of them.
    static const std::shared_ptr<RoutineRegistry> global = Standard();
    return global;
}

QString RoutineRegistry::Key(QStringView name)
{
    QStringView n = name.trimmed();
    if (n.startsWith(u"dbo.", Qt::CaseInsensitive))
        n = n.mid(4);
    const qsizetype semicolon = n.indexOf(u';');
    if (semicolon >= 0)
        n = n.first(semicolon);
    // The second trim removes blanks left before the semicolon: " dbo.P0011001 ;1" becomes
    // "p0011001". A name such as ";1" ends up empty, which Register refuses.
    return n.trimmed().toString().toCaseFolded();
}

void RoutineRegistry::Register(const QString& name, Routine routine)
{
    const QString key = Key(name);
    if (key.isEmpty() || !routine)
        throw SqlError(QStringLiteral("a routine needs a name and a body"));
    std::unique_lock lock(m_mutex);
    for (auto& entry : m_routines)
        if (entry.first == key) {
            // Replacing in place keeps one entry per key, and its position in the list.
            entry.second = std::move(routine);
            return;
        }
    m_routines.append({key, std::move(routine)});
}

bool RoutineRegistry::Contains(QStringView name) const
{
    const QString key = Key(name);
    std::shared_lock lock(m_mutex);
    for (const auto& entry : m_routines)
        if (entry.first == key)
            return true;
    return false;
}

QStringList RoutineRegistry::RoutineNames() const
{
    std::shared_lock lock(m_mutex);
    QStringList names;
    for (const auto& entry : m_routines)
        names.append(entry.first);
    return names;
}

RoutineResult RoutineRegistry::Call(Connection& connection, QStringView name, RoutineParams& params) const
{
    const QString key = Key(name);
    // The routine is copied under the lock and run after its release, so it may itself register or
    // call routines here, and replacing its entry meanwhile does not destroy the body being run.
    Routine routine;
    {
        std::shared_lock lock(m_mutex);
        for (const auto& entry : m_routines)
            if (entry.first == key) {
                routine = entry.second;
                break;
            }
    }
    if (!routine)
        throw SqlError(QStringLiteral("Could not find stored procedure '%1'.").arg(name.toString()));
    return routine(connection, params);
}

RoutineResult RoutineRegistry::Call(Connection& connection, QStringView name, const QList<Variant>& args) const
{
    RoutineParams params;
    params.reserve(args.size());
    for (const Variant& v : args)
        params.append({QString(), ParamDirection::Input, v});
    // The list is local, so whatever the routine writes back into its parameters is lost; callers
    // needing outputs use the other overload.
    return Call(connection, name, params);
}

void RoutineRegistry::RegisterScalar(ScalarFunction function)
{
    if (function.name.isEmpty() || (!function.body && !function.connectionBody))
        throw SqlError(QStringLiteral("a scalar function needs a name and a body"));
    std::unique_lock lock(m_mutex);
    for (ScalarFunction& f : m_scalars)
        if (f.name.compare(function.name, Qt::CaseInsensitive) == 0 && f.argCount == function.argCount) {
            f = std::move(function);
            return;
        }
    m_scalars.append(std::move(function));
}

std::optional<ScalarFunction> RoutineRegistry::FindScalar(QStringView name) const
{
    std::shared_lock lock(m_mutex);
    for (const ScalarFunction& f : m_scalars)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

QList<ScalarFunction> RoutineRegistry::Scalars() const
{
    std::shared_lock lock(m_mutex);
    return m_scalars;
}

namespace Functions {

Variant GetLevelCode(const Variant& levelCode, const Variant& depth)
{
    if (levelCode.IsEmpty() || depth.IsEmpty())
        return Variant::Null();
    const QString code = levelCode.ToString();
    const int n = depth.ToInt();
    if (n < 1)
        return code;
    int seen = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // The count rises only on a dot. For "01.03.07." and depth 2 the second dot is at index 5,
        // so the first six characters, "01.03.", are returned; "01.03" has one dot, so the loop
        // runs out and the code comes back whole.
        if (code[i] == u'.' && ++seen == n)
            return i + 1 == code.size() ? code : code.left(i + 1);
    }
    return code;
}

// In the SQL, a trailing dot makes string_to_array yield an empty last element, hence the
// subtraction: "01.03.07." splits into 4 and counts as 3, so depth 3 returns it unchanged, as the
// C++ loop does.
ScalarFunction GetLevelCodeFunction()
{
    ScalarFunction f;
    f.name = QStringLiteral("GetLevelCode");
    f.argCount = 2;
    f.body = [](const QList<Variant>& args) { return GetLevelCode(args.value(0), args.value(1)); };
    // Same rule on arrays of segments: the code itself unless it has more
    // than Depth segments (an unterminated tail counts as one). The code is
    // split under the "C" collation: the account set's text columns carry
    // a nondeterministic one, which refuses substring searches.
    f.pgDefinition = QStringLiteral(
        "CREATE OR REPLACE FUNCTION GetLevelCode(LevelCode text, Depth integer) RETURNS text\n"
        "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$\n"
        "SELECT CASE\n"
        "  WHEN LevelCode IS NULL OR Depth IS NULL THEN NULL\n"
        "  WHEN Depth < 1 OR Depth >= cardinality(string_to_array(LevelCode COLLATE \"C\", '.'))"
        " - CASE WHEN right(LevelCode, 1) = '.' THEN 1 ELSE 0 END THEN LevelCode\n"
        "  ELSE array_to_string((string_to_array(LevelCode COLLATE \"C\", '.'))[1:Depth], '.') || '.'\n"
        "END\n"
        "$$");
    return f;
}

} // namespace Functions

} // namespace platform::sql
