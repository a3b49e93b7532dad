/*
 * Supplies one SQL scalar function in two equivalent forms: a C++ body that runs a query on the
 * caller's connection, and a PostgreSQL definition held as text. Both turn a dotted level code
 * into its candidate prefixes and let the query pick the longest one that matches. The
 * registration at the end ties the two together, so a change to the matching rule has to be made
 * in both.
 */
#include "server/routines/LevelType.h"

#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

using platform::Variant;

namespace LevelType {

QStringList CodeAndAncestors(const QString& levelCode)
{
    QStringList codes;
    if (levelCode.isEmpty())
        return codes;
    codes << levelCode;
    // Starting at size - 2 skips a closing dot, which would otherwise add the whole code twice.
    // For "01.03.05." the dots at 5 and 2 give "01.03." and "01."; a one-character code never
    // enters the loop.
    for (qsizetype i = levelCode.size() - 2; i >= 0; --i)
        if (levelCode.at(i) == u'.')
            codes << levelCode.left(i + 1);
    return codes;
}

namespace {

Variant Find(platform::sql::Connection& connection, const QList<Variant>& args)
{
    if (args.value(0).IsEmpty() || args.value(1).IsEmpty() || args.value(2).IsEmpty())
        return Variant::Null();
    const QStringList codes = CodeAndAncestors(args.value(0).ToString());
    if (codes.isEmpty())
        return Variant::Null();
    // Bind order follows the statement's marks: group, type, then one value per candidate code.
    QList<Variant> values{Variant(args.value(1).ToInt()), Variant(args.value(2).ToInt())};
    QStringList marks;
    for (const QString& code : codes) {
        values << Variant(code);
        marks << QStringLiteral("?");
    }
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    platform::sql::GatewayQuery query(connection, rewriter);
    // Only the number of marks varies in the text; the codes themselves are bound. Sorting by
    // length makes the single row kept the nearest match.
    platform::sql::Statement st = query.OpenStatement(
        QStringLiteral("SELECT TOP 1 ID FROM T0110100 WHERE GroupID = ? AND TypeID = ? AND LevelCode IN (") +
            marks.join(u',') + QStringLiteral(") ORDER BY LEN(LevelCode) DESC"),
        values);
    return st.Next() ? st.Value(0) : Variant::Null();
}

// The same on PostgreSQL: the leading parts are the prefixes of the code
// that end at one of its dots (or the whole code).
const char* const PgDefinition = R"SQL(CREATE OR REPLACE FUNCTION GetLevelTypeID(LevelCode text, GroupID integer, TypeID integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  found_id text;
BEGIN
  SELECT t.ID::text INTO found_id FROM T0110100 t
  WHERE t.GroupID = GetLevelTypeID.GroupID AND t.TypeID = GetLevelTypeID.TypeID
    AND t.LevelCode IN (
      SELECT left(GetLevelTypeID.LevelCode, p.i) FROM generate_series(1, length(GetLevelTypeID.LevelCode)) AS p(i)
      WHERE p.i = length(GetLevelTypeID.LevelCode) OR substr(GetLevelTypeID.LevelCode, p.i, 1) = '.')
  ORDER BY length(t.LevelCode) DESC
  LIMIT 1;
  RETURN found_id;
END
$$)SQL";

} // namespace

platform::sql::ScalarFunction GetLevelTypeIDFunction()
{
    platform::sql::ScalarFunction f;
    f.name = QStringLiteral("GetLevelTypeID");
    f.argCount = 3;
    f.deterministic = false;   // reads the tree
    // Takes its three arguments by position, in the same order as the parameters of the PostgreSQL
    // text.
    f.connectionBody = Find;
    f.pgDefinition = QString::fromUtf8(PgDefinition);
    return f;
}

} // namespace LevelType
