#pragma once
// Pieces shared by the units of the rewriter: the text emitter and the
// type rules.

#include "platform/sql/SqlRewriter.h"
#include "platform/sql/SqlRewriterAst.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::sql::detail {

// ---- emitter -----------------------------------------------------------------
//
// Rewriting is a set of edits on the source text: each replaces a range of
// characters with parts that are fresh text, the (edited) text of a range
// inside it, or a parameter placeholder. Ranges of edits nest or are
// disjoint; an edit made later on the same range as an earlier one wraps
// it. Text outside every edit is copied as written.

struct EmitPart {
    enum class Kind : std::uint8_t { Text, Range, Param };
    Kind kind = Kind::Text;
    QString text;   // Text; Param: the variable name
    int from = 0;   // Range
    int to = 0;

    static EmitPart T(QString s) { return {Kind::Text, std::move(s), 0, 0}; }
    static EmitPart R(int from, int to) { return {Kind::Range, {}, from, to}; }
    static EmitPart P(QString name) { return {Kind::Param, std::move(name), 0, 0}; }
};
using Parts = std::vector<EmitPart>;

class Emitter {
public:
    explicit Emitter(QStringView source) : m_src(source) {}

    void Replace(int from, int to, Parts parts);
    void Replace(int from, int to, const QString& text) { Replace(from, to, Parts{EmitPart::T(text)}); }
    void Delete(int from, int to) { Replace(from, to, Parts{}); }
    void Wrap(int from, int to, const QString& before, const QString& after)
    {
        Replace(from, to, Parts{EmitPart::T(before), EmitPart::R(from, to), EmitPart::T(after)});
    }

    // The text of [from, to) with the edits applied; the parameters met are
    // appended to `params`.
    QString Render(int from, int to, QStringList* params);

private:
    struct Edit {
        int from;
        int to;
        int id;
        Parts parts;
    };
    void RenderRange(int from, int to, const Edit* parent, QString& out);
    void Emit(const Edit& e, QString& out);

    QStringView m_src;
    std::vector<Edit> m_edits;
    bool m_sorted = true;
    QStringList* m_params = nullptr;
};

// ---- types -------------------------------------------------------------------

// The type of an expression as far as the rules need it.
struct XType {
    FieldType type = FieldType::Unknown;
    int size = 0;
    int precision = 0;
    int scale = 0;
    bool nullLiteral = false;

    bool Known() const { return type != FieldType::Unknown; }
};

bool IsText(FieldType t);
bool IsDate(FieldType t);             // Date and DateTime
bool IsIntegral(FieldType t);         // the integer types and Boolean
bool IsExactNumeric(FieldType t);     // integral, BCD, FMTBcd, Currency
bool IsNumber(FieldType t);           // exact or Float

XType FromColumn(const ColumnType& c);
ColumnType ToColumn(const XType& x, const QString& table, const QString& column);

// The type of a T-SQL type name; `cast` picks the defaults of CAST (varchar
// of 30) over those of a declaration (varchar of 1). Throws SqlError for a
// type the gateway does not support.
XType TypeOfSpec(const QString& base, int arg1, int arg2, bool max, bool cast);

// DDL spelling of a column type.
QString DdlType(Backend backend, const XType& type);
// The type a value is cast to for comparisons and parameters on PostgreSQL
// ("integer", "numeric(19,6)", "tally_nvc20", "timestamp(3)").
QString PgCastType(const XType& type);

// Result type of arithmetic on two operands.
XType Arithmetic(QStringView op, const XType& a, const XType& b);

// Words that cannot be bare names on the backend.
bool IsReservedWord(Backend backend, QStringView word);

// A text with its backend blocks settled for `backend` (SqlRewriter::Parse
// settles them first, so a batch text may hold statements of one backend
// only). A block is the lines from a line "--#IF POSTGRESQL" or
// "--#IF SQLITE" to a line "--#ENDIF", with at most one line "--#ELSE"
// between, kept for the other backend (markers alone on their line, any
// case, blanks allowed). The lines of the part left out become blanks, so
// that every other line keeps its line and column; a marker is a comment
// to the parser. Blocks do not nest. Throws SqlError for a block without
// its end, an ELSE or ENDIF outside a block, a second ELSE, a nested IF or
// an IF naming no backend. Any other line that begins with "--#" is a
// comment.
QString KeepBackendBlocks(const QString& text, Backend backend);

} // namespace platform::sql::detail
