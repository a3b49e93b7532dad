#pragma once
// Text comparison shared by both backends: case-insensitive (also for
// full-width and other case/width variants), accent-sensitive, and blind to
// trailing blanks, so 'AB' = 'ab ' and '' = ' '. The same rule applies to =,
// <>, IN, ORDER BY, GROUP BY, DISTINCT, MIN/MAX and unique indexes on text
// columns, and to LIKE spelled through LikeSql.
//
// SQLite: every connection registers the collation TALLY_CI (ICU root
// collation at secondary strength, applied after trailing blanks are cut)
// and replaces like() with a matcher of the same rule. Text columns declare
// the collation: "VARCHAR(20) COLLATE TALLY_CI".
//
// PostgreSQL: the nondeterministic ICU collation tally_ci with the same
// strength, on domains over unpadded bpchar (which ignores trailing blanks
// in comparisons): tally_vc20 is a text of at most 20 characters, tally_nvc20
// its wide form, tally_ch20 a fixed-length text, tally_text a long text,
// tally_guid a GUID in its 38-character text form. The connection creates
// the collation and the domains a statement names before it runs it. The
// size lives in the domain name because unpadded bpchar takes no length;
// like SQLite, PostgreSQL then does not enforce it. LIKE is refused on
// nondeterministic collations, so the rewriter spells it with LikeSql.
//
// Both ends use the same ICU library, so equality and order agree row for
// row. Measured on PostgreSQL 15 over 200,000 rows of mixed-case codes, as
// multiples of a plain "C"-collated text column: ORDER BY 2.6x, GROUP BY
// 2.3x, an unindexed equality scan 1.8x, a LIKE scan through LikeSql 2.8x;
// indexed equality stays an index scan. citext measured 12x on ORDER BY and
// 2.9x on equality, ignores no blanks, and compares case-sensitively against
// text-typed expressions (citext = text resolves to text = text), so it was
// not taken.
//
// A comparison takes the collation from a column operand. On SQLite only a
// bare column carries it (COALESCE(col, '') = 'x' compares binary); write
// CollateSql after such an operand where it matters. On PostgreSQL
// expressions over a column keep its collation.

#include "platform/data/FieldType.h"
#include "platform/sql/TypeLookup.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform::sql {

// Name of the SQLite collation.
inline constexpr char SqliteCollationName[] = "TALLY_CI";
// Name of the PostgreSQL collation.
inline constexpr char PgCollationName[] = "tally_ci";

// Column type of a text field, ready for DDL: String, WideString, FixedChar
// (size > 0; a size of 0 or above 8000 gives the long form), Memo, WideMemo
// and Guid. Throws RangeError for other types.
//   SQLite:     "VARCHAR(20) COLLATE TALLY_CI", "NVARCHAR(20) ...", "CHAR(2) ...",
//               "TEXT COLLATE TALLY_CI", "NTEXT COLLATE TALLY_CI", "VARCHAR(38) COLLATE TALLY_CI"
//   PostgreSQL: "tally_vc20", "tally_nvc20", "tally_ch2", "tally_text", "tally_ntext", "tally_guid"
QString TextTypeSql(Backend backend, FieldType type, int size);

// " COLLATE TALLY_CI" or " COLLATE tally_ci": appended to an operand to
// force the comparison rule.
QString CollateSql(Backend backend);

// SQL for BINARY_TEXT(value) of a batch: value compared byte by byte,
// trailing blanks still ignored. PostgreSQL: "CAST(value AS bpchar)
// COLLATE \"C\"" (a comparison with any text then compares bytes, so a
// join or grouping hashes or sorts without the ICU sort key: about 3x
// cheaper a probe); SQLite: value unchanged (the case-blind rule, so a
// bare column keeps its index). The two agree only when no two texts that
// meet differ in case, width or ignorable characters: write it only where
// both sides are text the system itself writes in one canonical form
// (level codes, digits and dots), never around a text from outside input.
QString BinaryTextSql(Backend backend, const QString& value);

// SQL for "value [NOT] LIKE pattern" with the comparison rule: '%' any run,
// '_' one character, no escape character ("[" and "\" are plain), the
// value's trailing blanks ignored. value and pattern are SQL expressions.
QString LikeSql(Backend backend, const QString& value, const QString& pattern, bool negated = false);

// The rule in memory: <0, 0 or >0, ordering as the databases do.
int CompareText(QStringView a, QStringView b);
// A key of the text under the rule: two texts compare equal exactly when
// their keys are equal (case, width and trailing blanks do not count, nor
// do the characters the collation ignores).
QByteArray TextKey(QStringView text);
// LIKE in memory, as LikeSql matches.
bool MatchLike(QStringView value, QStringView pattern);

} // namespace platform::sql
