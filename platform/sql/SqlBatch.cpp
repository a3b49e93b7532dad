#include "platform/sql/SqlBatch.h"

#include "platform/core/Errors.h"
#include "platform/data/FieldType.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Money.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriterAst.h"
#include "platform/sql/SqlRewriterInternal.h"
#include "platform/sql/TypeCatalogue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform::sql {

using namespace ast;

namespace {

QString VariableName(const Batch& b, int token) { return TokenText(b.text, b.tokens[token]).toString().toLower(); }

// The value of a number literal: an integer when it has no decimals.
Variant NumberValue(QStringView text, bool negative)
{
    bool ok = false;
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'E')) {
        const qint64 v = text.toLongLong(&ok);
        if (ok) {
            const qint64 s = negative ? -v : v;
            return s >= -2147483648LL && s <= 2147483647LL ? Variant(int(s)) : Variant(static_cast<long long>(s));
        }
    }
    const double d = text.toDouble(&ok);
    return Variant(negative ? -d : d);
}


// ---- conditions and assignments decided without the database -------------
//
// An IF condition or a SELECT @v = ... is decided here only when what the
// database would give is certain on both backends. The variables are bound
// as parameters (on PostgreSQL cast to their declared type), so a number
// in a condition is one of:
//   - an integer (integer literal, variable of an integer type or bit):
//     compared exactly, as both backends compare integers;
//   - a decimal of at most 15 significant digits (a decimal literal, a
//     numeric/money variable whose value is a decimal of its scale that
//     fits its precision): PostgreSQL compares the exact decimals, SQLite
//     the doubles; with 15 digits a double keeps the order and equality of
//     such decimals among themselves and with integers below 2^53, so
//     comparing the doubles here gives what both give;
//   - a float variable: both backends compare as doubles.
//   - an integer sum or difference (+, -) of integers, kept in the type
//     PostgreSQL gives it, and a searched CASE whose conditions are all
//     decided here and whose results are all integers: both backends give
//     the same integer when no step leaves that type.
// A value the database would refuse (a variable out of its type's range:
// the cast fails on PostgreSQL; a sum out of its type's range), a text, a
// date, a function, a column, a subquery, EXISTS, other arithmetic: the
// database decides, as before.

enum class NumberKind : std::uint8_t { Null, Integer, Real };

struct Number {
    NumberKind kind = NumberKind::Null;
    qint64 i = 0;
    double d = 0;
    // An integer's type on PostgreSQL, in bytes: 2 smallint, 4 integer,
    // 8 bigint; 0 for a bit, which takes no part in arithmetic here.
    int width = 0;
};

constexpr double Pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double MaxExactDecimal = 1e15;          // 15 significant digits
constexpr qint64 MaxExactInteger = 1LL << 53;     // integers a double holds

// A number literal ("12", "0.50", "3.", ".5"): integers in 64 bits, decimals
// of at most 15 significant digits; `decimals` gets the digits after the
// point without its trailing zeros. nullopt: not certain here (exponents,
// more digits, hexadecimal).
std::optional<Number> Literal(QStringView text, bool negative, int* decimals = nullptr)
{
    int digits = 0;
    int point = -1;
    for (int k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c == u'.' && point < 0)
            point = k;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    Number n;
    if (point < 0) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        n.kind = NumberKind::Integer;
        n.i = negative ? -v : v;
        // PostgreSQL types an integer literal (its sign included, so
        // -2147483648 too) as integer when it fits and as bigint else.
        n.width = n.i >= -2147483648LL && n.i <= 2147483647LL ? 4 : 8;
        if (decimals)
            *decimals = 0;
        return n;
    }
    int first = 0;
    while (first < text.size() && (text[first] == u'0' || text[first] == u'.'))
        ++first;
    int last = int(text.size());
    while (last > point + 1 && text[last - 1] == u'0')
        --last;
    int significant = 0;
    for (int k = first; k < last; ++k)
        significant += k == point ? 0 : 1;
    if (significant > 15)
        return std::nullopt;
    if (decimals)
        *decimals = std::max(0, last - point - 1);
    const QByteArray latin = text.toLatin1();
    double d = 0;
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), d);
    if (ec != std::errc() || end != latin.constData() + latin.size())
        return std::nullopt;
    n.kind = NumberKind::Real;
    n.d = negative ? -d : d;
    return n;
}

// A variable's value as a number of its declared type (see above).
std::optional<Number> VariableNumber(const ColumnType& type, const Variant& value)
{
    qint64 low = 0;
    qint64 high = 0;
    int width = 0;
    switch (type.type) {
    case FieldType::SmallInt: low = -32768; high = 32767; width = 2; break;
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: low = -2147483648LL; high = 2147483647LL; width = 4; break;
    case FieldType::LargeInt:
        low = std::numeric_limits<qint64>::min();
        high = std::numeric_limits<qint64>::max();
        width = 8;
        break;
    case FieldType::Boolean: low = 0; high = 1; break;
    case FieldType::Float:
        if (value.IsEmpty())
            return Number{};
        if (value.Type() != VariantType::Double || !std::isfinite(value.ToDouble()))
            return std::nullopt;
        return Number{NumberKind::Real, 0, value.ToDouble()};
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FMTBcd: {
        if (value.IsEmpty())
            return Number{};
        const int scale = type.type == FieldType::Currency ? 4 : type.scale;
        const int precision = type.type == FieldType::Currency ? 19 : type.precision;
        if (value.Type() != VariantType::Double || precision <= 0 || scale < 0 || scale > 15 || scale > precision)
            return std::nullopt;
        const double d = value.ToDouble();
        if (!std::isfinite(d) || RoundMoney(d, scale) != d)
            return std::nullopt;   // not a decimal of its scale
        const double units = std::fabs(d) * Pow10[scale];
        if (units >= MaxExactDecimal || (precision <= 15 && units >= Pow10[precision] - 0.5))
            return std::nullopt;   // more than 15 digits, or beyond the type's precision
        return Number{NumberKind::Real, 0, d};
    }
    default:
        return std::nullopt;
    }
    if (value.IsEmpty())
        return Number{NumberKind::Null, 0, 0, width};
    if (!value.IsOrdinal())
        return std::nullopt;
    const qint64 v = value.ToInt64();
    if (v < low || v > high)
        return std::nullopt;
    return Number{NumberKind::Integer, v, 0, width};
}

// a + b or a - b of two integers, typed as PostgreSQL types it (the wider
// operand's type; smallint and smallint stay smallint). nullopt when the
// result leaves that type: PostgreSQL raises "out of range" where SQLite
// (64-bit integers, a double past them) gives a value, so the database
// answers.
std::optional<Number> Sum(const Number& a, const Number& b, bool minus)
{
    const int width = std::max(a.width, b.width);
    if (width == 0)
        return std::nullopt;   // NULL + NULL: no type on PostgreSQL
    if (a.kind == NumberKind::Null || b.kind == NumberKind::Null)
        return Number{NumberKind::Null, 0, 0, width};
    qint64 r = 0;
    if (minus ? __builtin_sub_overflow(a.i, b.i, &r) : __builtin_add_overflow(a.i, b.i, &r))
        return std::nullopt;
    if ((width == 2 && (r < -32768 || r > 32767)) || (width == 4 && (r < -2147483648LL || r > 2147483647LL)))
        return std::nullopt;
    return Number{NumberKind::Integer, r, 0, width};
}

// a op b in SQL's three-valued logic: 1 true, 0 false, -1 unknown.
std::optional<int> Compare(const Number& a, const Number& b, QStringView op)
{
    if (a.kind == NumberKind::Null || b.kind == NumberKind::Null)
        return -1;
    int order = 0;
    if (a.kind == NumberKind::Integer && b.kind == NumberKind::Integer) {
        order = a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    } else {
        auto real = [](const Number& n) -> std::optional<double> {
            if (n.kind == NumberKind::Real)
                return n.d;
            if (n.i > MaxExactInteger || n.i < -MaxExactInteger)
                return std::nullopt;
            return double(n.i);
        };
        const auto x = real(a);
        const auto y = real(b);
        if (!x || !y)
            return std::nullopt;
        order = *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    bool holds = false;
    if (op == u"=")
        holds = order == 0;
    else if (op == u"<>" || op == u"!=")
        holds = order != 0;
    else if (op == u"<")
        holds = order < 0;
    else if (op == u">")
        holds = order > 0;
    else if (op == u"<=" || op == u"!>")
        holds = order <= 0;
    else if (op == u">=" || op == u"!<")
        holds = order >= 0;
    else
        return std::nullopt;
    return holds ? 1 : 0;
}

// Conditions and values of a batch decided here, on its variables as they
// stand (see above).
struct Decider {
    const Batch& batch;
    const VariableTypes& types;
    const QHash<QString, Variant>& values;

    QStringView Text(int token) const { return TokenText(batch.text, batch.tokens[token]); }

    // An operand: a number constant, NULL, a numeric variable, an integer
    // sum or difference (see Sum), or a searched CASE (see Case).
    std::optional<Number> Value(const Expr& x) const
    {
        switch (x.kind) {
        case ExprKind::Null:
            return Number{};
        case ExprKind::Number:
            return Literal(Text(x.first), false);
        case ExprKind::Unary: {
            const QStringView op = Text(x.op);
            if ((op != u"-" && op != u"+") || x.a->kind != ExprKind::Number)
                return std::nullopt;
            return Literal(Text(x.a->first), op == u"-");
        }
        case ExprKind::Paren:
            return Value(*x.a);
        case ExprKind::Variable: {
            const QString name = VariableName(batch, x.first);
            const auto type = types.constFind(name);
            if (type == types.cend())
                return std::nullopt;   // the database reports it
            return VariableNumber(*type, values.value(name));
        }
        case ExprKind::Binary: {
            const QStringView op = Text(x.op);
            if (op != u"+" && op != u"-")
                return std::nullopt;
            const auto a = Integer(*x.a);
            const auto b = a ? Integer(*x.b) : std::nullopt;
            if (!a || !b)
                return std::nullopt;
            return Sum(*a, *b, op == u"-");
        }
        case ExprKind::Case:
            return Case(x);
        default:
            return std::nullopt;
        }
    }

    // An operand of integer arithmetic: an integer (not a bit) or a NULL.
    std::optional<Number> Integer(const Expr& x) const
    {
        const auto n = Value(x);
        if (!n || n->kind == NumberKind::Real || (n->kind == NumberKind::Integer && n->width == 0))
            return std::nullopt;
        return n;
    }

    // CASE WHEN c THEN r ... [ELSE r] END with every condition decided here
    // and every result an integer or NULL, at least one of them typed (a
    // CASE of bare NULLs is a text on PostgreSQL). All of it is in the
    // grammar, the branches not taken too, so nothing the database would
    // evaluate can fail there. A CASE v WHEN ... is left to the database.
    std::optional<Number> Case(const Expr& x) const
    {
        if (x.a)
            return std::nullopt;
        std::optional<Number> chosen;
        int width = 0;
        for (size_t k = 0; k + 1 < x.args.size(); k += 2) {
            const auto when = Condition(*x.args[k]);
            const auto then = when ? Integer(*x.args[k + 1]) : std::nullopt;
            if (!then)
                return std::nullopt;
            width = std::max(width, then->width);
            if (*when == 1 && !chosen)
                chosen = then;
        }
        const auto otherwise = x.b ? Integer(*x.b) : std::optional<Number>(Number{});
        if (!otherwise)
            return std::nullopt;
        width = std::max(width, otherwise->width);
        if (width == 0)
            return std::nullopt;
        Number r = chosen ? *chosen : *otherwise;
        r.width = width;
        return r;
    }

    // A condition: 1 true, 0 false, -1 unknown; nullopt for the database.
    std::optional<int> Condition(const Expr& e) const
    {
        switch (e.kind) {
        case ExprKind::Paren:
            return Condition(*e.a);
        case ExprKind::Unary: {
            if (batch.tokens[e.op].keyword != Kw::NOT)
                return std::nullopt;
            const auto a = Condition(*e.a);
            if (!a)
                return std::nullopt;
            return *a < 0 ? -1 : 1 - *a;
        }
        case ExprKind::Binary: {
            const Kw kw = batch.tokens[e.op].keyword;
            if (kw == Kw::AND || kw == Kw::OR) {
                // Both sides in the grammar, so neither could fail on the database.
                const auto a = Condition(*e.a);
                const auto b = a ? Condition(*e.b) : std::nullopt;
                if (!a || !b)
                    return std::nullopt;
                if (kw == Kw::AND)
                    return *a == 0 || *b == 0 ? 0 : (*a == 1 && *b == 1 ? 1 : -1);
                return *a == 1 || *b == 1 ? 1 : (*a == 0 && *b == 0 ? 0 : -1);
            }
            const auto a = Value(*e.a);
            const auto b = a ? Value(*e.b) : std::nullopt;
            if (!a || !b)
                return std::nullopt;
            return Compare(*a, *b, Text(e.op));
        }
        case ExprKind::IsNull: {
            const Expr* x = e.a;
            while (x->kind == ExprKind::Paren)
                x = x->a;
            bool null = false;
            if (x->kind == ExprKind::Variable) {
                // Any declared type: a value is bound as NULL exactly when it is
                // empty (an empty text or byte string, which a backend may bind
                // as NULL, is left to the database).
                const QString name = VariableName(batch, x->first);
                if (!types.contains(name))
                    return std::nullopt;
                const Variant v = values.value(name);
                if ((v.Type() == VariantType::String && v.StringRef().isEmpty())
                    || (v.Type() == VariantType::Bytes && v.ToBytes().isEmpty()))
                    return std::nullopt;
                null = v.IsEmpty();
            } else {
                const auto n = Value(*x);
                if (!n)
                    return std::nullopt;
                null = n->kind == NumberKind::Null;
            }
            return null != e.negated ? 1 : 0;
        }
        default:
            return std::nullopt;
        }
    }
};

// A number or a bit (a bit variable compares as the integer 0 or 1).
bool NumericType(FieldType t)
{
    return IsNumericType(t) || t == FieldType::Boolean;
}

} // namespace

Variant CoerceToType(const Variant& value, const ColumnType& type)
{
    if (value.IsEmpty())
        return Variant::Null();
    try {
        switch (type.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::LargeInt:
        case FieldType::AutoInc: {
            // SQL Server truncates toward zero when a decimal becomes an integer.
            const qint64 v = value.IsOrdinal() ? value.ToInt64() : qint64(std::trunc(value.ToDouble()));
            if (type.type != FieldType::LargeInt && (v > 2147483647LL || v < -2147483648LL))
                throw SqlError(QStringLiteral("Arithmetic overflow error converting %1 to data type int.").arg(v));
            return type.type == FieldType::LargeInt ? Variant(static_cast<long long>(v)) : Variant(int(v));
        }
        case FieldType::Boolean:
            return Variant(value.ToDouble() != 0 ? 1 : 0);
        case FieldType::Float:
            return Variant(value.ToDouble());
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FMTBcd:
            return Variant(RoundMoney(value.ToDouble(), type.type == FieldType::Currency ? 4 : type.scale));
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::Time: {
            DateTime d;
            if (value.Type() == VariantType::DateTime) {
                d = value.ToDateTime();
            } else if (value.Type() == VariantType::String) {
                const auto parsed = ParseDateLiteral(value.StringRef());
                if (!parsed)
                    throw SqlError(QStringLiteral("Conversion failed when converting date and/or time from character string '%1'.")
                                       .arg(value.StringRef()));
                d = *parsed;
            } else {
                d = value.ToDateTime();
            }
            return Variant(type.type == FieldType::Date ? d.DateOnly() : d);
        }
        case FieldType::Blob:
        case FieldType::Bytes:
        case FieldType::VarBytes:
            return Variant(value.ToBytes());
        default:
            break;
        }
        if (IsTextType(type.type)) {
            QString s = value.Type() == VariantType::DateTime ? StoredDateText(value.ToDateTime()) : value.ToString();
            if (type.size > 0 && s.size() > type.size)
                s.truncate(type.size);
            return Variant(s);
        }
        return value;
    } catch (const SqlError&) {
        throw;
    } catch (const Error& e) {
        throw SqlError(e.Message());
    }
}

SqlBatch::SqlBatch(Connection& connection, SqlRewriter& rewriter) : m_connection(connection), m_rewriter(rewriter)
{
    // The live schema lists the columns that the lookup cannot.
    if (!m_rewriter.HasColumnLister()) {
        m_ownsLister = true;
        m_rewriter.SetColumnLister([&connection](QStringView table) -> std::optional<QList<ColumnType>> {
            if (const auto catalogue = connection.Catalogue()) {
                if (const auto def = catalogue->Table(table))
                    return def->columns;
            }
            const QString name = table.toString();
            if (!connection.TableExists(name))
                return std::nullopt;
            QList<ColumnType> out;
            for (const ColumnInfo& info : connection.Columns(name)) {
                ColumnType c;
                c.table = name;
                c.column = info.name;
                c.type = info.type;
                c.size = info.size;
                c.precision = info.precision;
                c.scale = info.scale;
                out.append(c);
            }
            return out;
        });
    }
}

SqlBatch::~SqlBatch()
{
    if (m_ownsLister)
        m_rewriter.SetColumnLister({});
}

void SqlBatch::Execute(const QString& text)
{
    m_types.clear();
    m_typesKey.clear();
    m_values.clear();
    m_localDecisions = 0;
    if (text.trimmed().isEmpty())
        return;
    Execute(*m_rewriter.Parse(text));
}

void SqlBatch::Execute(const ast::Batch& parsed, KeptRenderings* kept)
{
    m_types.clear();
    m_typesKey.clear();
    m_values.clear();
    m_localDecisions = 0;
    m_kept = kept;
    m_heldDrops.clear();
    struct Clear {
        KeptRenderings*& kept;
        ~Clear() { kept = nullptr; }
    } clear{m_kept};
    // Kept session tables taken back with their indexes and added columns
    // (SqlRewriter::BatchBegan): what the batch did not make again is
    // undone when it ends, so that nothing outside a batch meets them.
    m_rewriter.BatchBegan();
    try {
        for (size_t i = 0; i < parsed.statements.size();) {
            if (const int dropped = RunDrops(parsed, i))
                i += size_t(dropped);
            else
                i += size_t(Run(parsed, *parsed.statements[i]));
        }
        SendHeldDrops();
    } catch (...) {
        m_rewriter.BatchEnded();
        try {
            // What ran before the failure stays: the held drops too.
            SendHeldDrops();
            if (auto settle = m_rewriter.Settle())
                RunRendered(*settle);
        } catch (const Error&) {
            // The batch's own error is the one to report (a transaction it
            // broke is rolled back by its caller, and the session's view of
            // its tables with it).
        }
        throw;
    }
    m_rewriter.BatchEnded();
    if (auto settle = m_rewriter.Settle())
        RunRendered(*settle);
}

int SqlBatch::RunDrops(const Batch& batch, size_t first)
{
    // IF OBJECT_ID('tempdb..#a') IS NOT NULL DROP TABLE #a, #b, ... one after
    // another, each rendered as a DROP TABLE IF EXISTS of a session table
    // the rewriter neither keeps nor may keep (a kept one is emptied: that
    // statement ends the run), save their round trips on PostgreSQL:
    //   - the drops of tables the session has go at once, as one DROP TABLE
    //     IF EXISTS of all of them;
    //   - the drops of tables it has not (most of them: a batch drops its
    //     working tables before it makes them) are held and sent as one
    //     DROP TABLE IF EXISTS just before the batch next sends anything,
    //     with those held since (SendHeldDrops), so that the statements in
    //     between that the runner decides itself (IF on variables, SELECT
    //     @v = constant, DECLARE) do not end the run.
    // Two statements, not one, because the connection reads again the
    // tables a statement drops, and a drop of tables it has not keeps what
    // it knows of every other table only when none of the statement's
    // tables is one it has (and one of tables it has only when it has all
    // of them). The drops are of different tables, and nothing but drops of
    // other tables reaches the database between a held drop and its
    // sending, so their order changes nothing anyone sees. A failure (not a table, say) fails that statement
    // whole with the database's message for its table; the drops that went
    // are recorded, as one by one, and the batch fails either way. A name
    // twice ends the run (its second drop is rendered after the first is
    // recorded); a held name held again is held once. SQLite drops one table
    // a statement, at no round trip's cost.
    // A drop behind IFs the runner decides itself (IF @v >= 0 IF OBJECT_ID
    // ... DROP TABLE #a, no ELSE) is in the run as the drop when they hold
    // and as nothing when one does not: the statement would run the drop or
    // nothing, and the IFs send nothing themselves.
    if (m_connection.BackendKind() != Backend::PostgreSQL)
        return 0;
    std::vector<RenderedStatement> had;     // tables the session has
    std::vector<RenderedStatement> hadNot;  // and those it has not
    QStringList hadNames;
    QStringList hadNotNames;
    size_t consumed = 0;
    int decisions = 0;
    for (size_t i = first; i < batch.statements.size(); ++i) {
        const Stmt* outer = batch.statements[i];
        int decided = 0;
        bool skipped = false;
        while (outer->kind == StmtKind::If && !outer->elseStmt && outer->thenStmt
               && outer->thenStmt->kind == StmtKind::If && !m_rewriter.RenderDropIfExists(batch, *outer, m_kept)) {
            const std::optional<int> holds = Decide(batch, *outer->condition);
            if (!holds)
                break;
            ++decided;
            if (*holds != 1) {
                skipped = true;
                break;
            }
            outer = outer->thenStmt;
        }
        if (skipped) {
            ++consumed;
            decisions += decided;
            continue;
        }
        const Stmt& st = *outer;
        if (st.kind != StmtKind::If)
            break;
        auto drop = m_rewriter.RenderDropIfExists(batch, st, m_kept);
        if (!drop || drop->statements.size() != 1 || drop->tempChanges.size() != 1 || !drop->parks.empty()
            || !drop->forgets.empty() || !drop->settles.empty())
            break;
        const NativeSql& n = drop->statements.front();
        if (!n.parameters.isEmpty() || !n.whenTrue.isEmpty() || !n.sql.startsWith(DropPrefix()))
            break;
        const QString name = n.sql.mid(DropPrefix().size());
        if (hadNames.contains(name) || hadNotNames.contains(name))
            break;
        const bool has = m_rewriter.Temporary(drop->tempChanges.front().first).has_value();
        (has ? hadNames : hadNotNames).append(name);
        (has ? had : hadNot).push_back(std::move(*drop));
        ++consumed;
        decisions += decided;
    }
    m_localDecisions += decisions;
    if (!had.empty()) {
        m_connection.Execute(DropPrefix() + hadNames.join(QStringLiteral(", ")));
        for (const RenderedStatement& drop : had)
            m_rewriter.Apply(drop);
    }
    for (qsizetype k = 0; k < hadNotNames.size(); ++k) {
        if (!m_heldDrops.contains(hadNotNames[k]))
            m_heldDrops.append(hadNotNames[k]);
        m_rewriter.Apply(hadNot[size_t(k)]);
    }
    return int(consumed);
}

const QString& SqlBatch::DropPrefix()
{
    static const QString prefix = QStringLiteral("DROP TABLE IF EXISTS ");
    return prefix;
}

void SqlBatch::SendHeldDrops()
{
    if (m_heldDrops.isEmpty())
        return;
    m_connection.Execute(DropPrefix() + std::exchange(m_heldDrops, QStringList()).join(QStringLiteral(", ")));
}

void SqlBatch::ForgetKept(const Batch& batch, int first, int end)
{
    if (auto forget = m_rewriter.RenderForgetKept(batch, first, end))
        RunRendered(*forget);
}

QList<Variant> SqlBatch::Bind(const NativeSql& sql) const
{
    QList<Variant> values;
    values.reserve(sql.parameters.size());
    for (const QString& name : sql.parameters)
        values.append(m_values.value(name, Variant::Null()));
    return values;
}

void SqlBatch::Assign(const QString& variable, const Variant& value)
{
    m_values.insert(variable, CoerceToType(value, m_types.value(variable)));
}

void SqlBatch::RunNative(const NativeSql& n)
{
    if (n.whenTrue.isEmpty())
        m_connection.Execute(n.sql, Bind(n));
    else if (m_connection.QueryValue(n.sql, Bind(n)).ToBool())
        m_connection.Execute(n.whenTrue);
}

void SqlBatch::RunRendered(const RenderedStatement& rendered)
{
    if (!rendered.statements.empty())
        SendHeldDrops();
    if (rendered.statements.empty()) {
        // nothing to run (a kept table taken back, a drop of a dropped one)
    } else if (rendered.statements.size() == 1) {
        // (An emptying's query and its TRUNCATE change the table once: the
        // query deletes rows or the TRUNCATE empties it, never both.)
        RunNative(rendered.statements.front());
    } else if (!m_connection.InTransaction()) {
        // One statement of the batch run as several: all or nothing.
        m_connection.BeginTrans();
        try {
            for (const NativeSql& n : rendered.statements)
                RunNative(n);
        } catch (...) {
            m_connection.RollbackTrans();
            throw;
        }
        m_connection.CommitTrans();
    } else {
        const QString savepoint = QStringLiteral("tally_stmt%1").arg(++m_savepoints);
        m_connection.Savepoint(savepoint);
        try {
            for (const NativeSql& n : rendered.statements)
                RunNative(n);
        } catch (...) {
            try {
                m_connection.RollbackToSavepoint(savepoint);
                m_connection.ReleaseSavepoint(savepoint);
            } catch (const Error&) {
                // The statement's own error is the one to report.
            }
            throw;
        }
        m_connection.ReleaseSavepoint(savepoint);
    }
    m_rewriter.Apply(rendered);
}

bool SqlBatch::Finds(const QString& select, const QHash<QString, Variant>& extra)
{
    SendHeldDrops();
    const std::unique_ptr<Batch> parsed = m_rewriter.Parse(select);
    if (parsed->statements.size() != 1 || parsed->statements.front()->kind != StmtKind::Select)
        throw SqlError(QStringLiteral("A statement check runs one SELECT."));
    VariableTypes types = m_types;
    QHash<QString, Variant> values = m_values;
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it) {
        if (m_types.contains(it.key()))
            throw SqlError(QStringLiteral("The variable name '%1' is reserved for the server's checks").arg(it.key()));
        ColumnType type;
        type.column = it.key();
        type.type = it.value().Type() == VariantType::String ? FieldType::WideString : FieldType::Integer;
        type.size = it.value().Type() == VariantType::String ? int(it.value().StringRef().size()) : 0;
        types.insert(it.key(), type);
        values.insert(it.key(), it.value());
    }
    const RenderedStatement rendered = m_rewriter.Render(*parsed, *parsed->statements.front(), types);
    if (rendered.statements.size() != 1 || !rendered.assignTo.isEmpty())
        throw SqlError(QStringLiteral("A statement check runs one SELECT."));
    const NativeSql& n = rendered.statements.front();
    QList<Variant> bound;
    bound.reserve(n.parameters.size());
    for (const QString& name : n.parameters)
        bound.append(values.value(name, Variant::Null()));
    Statement q = m_connection.Query(n.sql, bound);
    return q.Next();
}

int SqlBatch::Run(const Batch& batch, const Stmt& st)
{
    if (m_check && st.kind != StmtKind::If && st.kind != StmtKind::Declare) {
        SendHeldDrops();
        m_check(batch, st);
    }
    switch (st.kind) {
    case StmtKind::Declare:
        Declare(batch, st);
        return 1;
    case StmtKind::Exec:
        SendHeldDrops();
        Exec(batch, st);
        return 1;
    case StmtKind::If: {
        if (auto drop = m_rewriter.RenderDropIfExists(batch, st, m_kept)) {
            RunRendered(*drop);
            return 1;
        }
        bool holds = false;
        if (const auto decided = Decide(batch, *st.condition)) {
            ++m_localDecisions;
            holds = *decided == 1;
        } else {
            SendHeldDrops();
            ForgetKept(batch, st.condition->first, st.condition->end);
            const NativeSql cond = m_rewriter.RenderCondition(batch, *st.condition, m_types, m_kept, m_typesKey);
            holds = m_connection.QueryValue(cond.sql, Bind(cond)).ToInt() == 1;
        }
        if (holds)
            Run(batch, *st.thenStmt);
        else if (st.elseStmt)
            Run(batch, *st.elseStmt);
        return 1;
    }
    case StmtKind::Select:
        if (AssignHere(batch, st))
            return 1;
        break;
    default:
        break;
    }
    SendHeldDrops();
    const RenderedStatement rendered = m_rewriter.Render(batch, st, m_types, m_kept, m_typesKey);
    if (rendered.assignTo.isEmpty()) {
        RunRendered(rendered);
        return rendered.consumed;
    }
    // SELECT @a = x, @b = y ...: the values of the last row; no row leaves
    // the variables as they are. (A kept table it names is dropped first.)
    if (rendered.statements.size() > 1) {
        RenderedStatement forget;
        forget.statements.assign(rendered.statements.begin(), rendered.statements.end() - 1);
        forget.forgets = rendered.forgets;
        RunRendered(forget);
    }
    const NativeSql& n = rendered.statements.back();
    Statement q = m_connection.Query(n.sql, Bind(n));
    QList<Variant> last;
    while (q.Next()) {
        last.clear();
        for (int i = 0; i < rendered.assignTo.size(); ++i)
            last.append(q.Value(i));
    }
    for (int i = 0; i < last.size(); ++i)
        Assign(rendered.assignTo[i], last[i]);
    return 1;
}

std::optional<int> SqlBatch::Decide(const Batch& batch, const Expr& e) const
{
    return Decider{batch, m_types, m_values}.Condition(e);
}

bool SqlBatch::AssignHere(const Batch& batch, const Stmt& st)
{
    // SELECT @a = value [, ...] alone: no FROM, WHERE, TOP, ... (one row).
    if (!st.query || st.query->withToken >= 0 || !st.query->ctes.empty() || st.query->terms.size() != 1
        || st.query->orderToken >= 0)
        return false;
    const QuerySpec* q = st.query->terms.front().spec;
    if (!q || q->distinctToken >= 0 || q->topFirst >= 0 || q->intoFirst >= 0 || q->fromToken >= 0
        || q->whereToken >= 0 || q->groupToken >= 0 || q->havingToken >= 0 || q->items.empty())
        return false;
    // The values of the row, all read before any is assigned (as the
    // database's row is): NULL, an integer constant, a decimal constant of
    // at most four decimals (read back exactly on both backends), a numeric
    // variable holding an integer or NULL, integer + and - and a CASE of
    // integers on decided conditions; a numeric target unless NULL.
    QList<QString> targets;
    QList<Variant> row;
    for (const SelectItem& item : q->items) {
        if (item.kind != SelectItem::Kind::Assign || !item.expr)
            return false;
        const QString target = VariableName(batch, item.variable);
        const auto type = m_types.constFind(target);
        if (type == m_types.cend())
            return false;
        const Expr* x = item.expr;
        Variant v;
        if (x->kind == ExprKind::Null) {
            v = Variant::Null();
        } else if (x->kind == ExprKind::Number || (x->kind == ExprKind::Unary && x->a->kind == ExprKind::Number)) {
            const QStringView op = x->kind == ExprKind::Unary ? TokenText(batch.text, batch.tokens[x->op]) : QStringView();
            if (x->kind == ExprKind::Unary && op != u"-" && op != u"+")
                return false;
            int decimals = 0;
            const Expr* literal = x->kind == ExprKind::Unary ? x->a : x;
            const auto n = Literal(TokenText(batch.text, batch.tokens[literal->first]), op == u"-", &decimals);
            if (!n || !NumericType(type->type) || decimals > 4)
                return false;
            if (n->kind == NumberKind::Integer)
                v = n->i >= -2147483648LL && n->i <= 2147483647LL ? Variant(int(n->i)) : Variant(static_cast<long long>(n->i));
            else
                v = Variant(n->d);
        } else if (x->kind == ExprKind::Variable) {
            const QString source = VariableName(batch, x->first);
            const auto sourceType = m_types.constFind(source);
            if (sourceType == m_types.cend())
                return false;
            const Variant current = m_values.value(source);
            if (current.IsEmpty()) {
                v = Variant::Null();
            } else {
                const auto n = VariableNumber(*sourceType, current);
                if (!n || n->kind != NumberKind::Integer || !NumericType(type->type))
                    return false;
                v = current;
            }
        } else if (x->kind == ExprKind::Binary || x->kind == ExprKind::Case || x->kind == ExprKind::Paren) {
            // An integer sum or difference, a CASE of integers (Decider).
            const auto n = Decider{batch, m_types, m_values}.Integer(*x);
            if (!n || (n->kind != NumberKind::Null && !NumericType(type->type)))
                return false;
            if (n->kind == NumberKind::Null)
                v = Variant::Null();
            else
                v = n->i >= -2147483648LL && n->i <= 2147483647LL ? Variant(int(n->i)) : Variant(static_cast<long long>(n->i));
        } else {
            return false;
        }
        targets.append(target);
        row.append(v);
    }
    ++m_localDecisions;
    for (int i = 0; i < targets.size(); ++i)
        Assign(targets[i], row[i]);
    return true;
}

void SqlBatch::Declare(const Batch& batch, const Stmt& st)
{
    for (const DeclareItem& d : st.declares) {
        const QString name = VariableName(batch, d.variable);
        if (m_types.contains(name))
            ThrowSqlSyntax(batch.text, batch.tokens[d.variable].pos,
                           QStringLiteral("The variable name '%1' has already been declared").arg(name));
        detail::XType t;
        try {
            t = detail::TypeOfSpec(d.type->base, d.type->arg1, d.type->arg2, d.type->max, false);
        } catch (const SqlError& e) {
            ThrowSqlSyntax(batch.text, batch.tokens[d.type->first].pos, e.Message());
        }
        m_types.insert(name, detail::ToColumn(t, QString(), name));
        m_typesKey = VariableTypesKey(m_types);
        m_values.insert(name, Variant::Null());
        if (d.init)
            Assign(name, Evaluate(batch, *d.init));
    }
}

Variant SqlBatch::Evaluate(const Batch& batch, const Expr& value)
{
    const Token& t = batch.tokens[value.first];
    switch (value.kind) {
    case ExprKind::Null:
    case ExprKind::Default:
        return Variant::Null();
    case ExprKind::String:
        return Variant(StringValue(batch.text, t));
    case ExprKind::Variable: {
        const QString name = VariableName(batch, value.first);
        if (!m_types.contains(name))
            ThrowSqlSyntax(batch.text, t.pos, QStringLiteral("Must declare the scalar variable \"%1\"").arg(name));
        return m_values.value(name);
    }
    default:
        break;
    }
    SendHeldDrops();
    ForgetKept(batch, value.first, value.end);
    const NativeSql n = m_rewriter.RenderValue(batch, value, m_types);
    const Variant v = m_connection.QueryValue(n.sql, Bind(n));
    return v.IsUnassigned() ? Variant::Null() : v;
}

void SqlBatch::Exec(const Batch& batch, const Stmt& st)
{
    QString name = TokenText(batch.text, batch.tokens[st.procedure.Last()]).toString();
    if (batch.tokens[st.procedure.Last()].kind == TokenKind::QuotedName)
        name = QuotedNameValue(batch.text, batch.tokens[st.procedure.Last()]);
    RoutineParams params;
    QList<QString> outputs;   // the variable behind each parameter, for OUTPUT
    for (const ExecArg& a : st.execArgs) {
        RoutineParam p;
        if (a.name >= 0)
            p.name = TokenText(batch.text, batch.tokens[a.name]).toString();
        const ExprKind k = a.value->kind;
        const bool constant = k == ExprKind::Null || k == ExprKind::Default || k == ExprKind::String
            || k == ExprKind::Number || k == ExprKind::Variable
            || (k == ExprKind::Unary && a.value->a->kind == ExprKind::Number);
        if (!constant)
            ThrowSqlSyntax(batch.text, batch.tokens[a.value->first].pos,
                           QStringLiteral("EXEC takes constants and variables as arguments"));
        if (a.output && k != ExprKind::Variable)
            ThrowSqlSyntax(batch.text, batch.tokens[a.value->first].pos,
                           QStringLiteral("An OUTPUT argument must be a variable"));
        if (k == ExprKind::Number)
            p.value = NumberValue(TokenText(batch.text, batch.tokens[a.value->first]), false);
        else if (k == ExprKind::Unary)
            p.value = NumberValue(TokenText(batch.text, batch.tokens[a.value->a->first]),
                                  TokenText(batch.text, batch.tokens[a.value->op]) == u"-");
        else
            p.value = Evaluate(batch, *a.value);
        p.direction = a.output ? ParamDirection::InputOutput : ParamDirection::Input;
        outputs.append(a.output ? VariableName(batch, a.value->first) : QString());
        params.append(p);
    }
    // A routine is the server's own code: its statements are not the
    // client's (it checks what it needs itself).
    const RoutineResult result = [&] {
        const bool client = m_connection.ClientStatements();
        m_connection.SetClientStatements(false);
        struct Restore {
            Connection& connection;
            bool client;
            ~Restore() { connection.SetClientStatements(client); }
        } restore{m_connection, client};
        return m_connection.Routines().Call(m_connection, name, params);
    }();
    for (int i = 0; i < params.size() && i < outputs.size(); ++i) {
        if (!outputs[i].isEmpty())
            Assign(outputs[i], params[i].value);
    }
    if (st.returnVariable >= 0) {
        const QString r = VariableName(batch, st.returnVariable);
        if (!m_types.contains(r))
            ThrowSqlSyntax(batch.text, batch.tokens[st.returnVariable].pos,
                           QStringLiteral("Must declare the scalar variable \"%1\"").arg(r));
        Assign(r, Variant(result.returnCode));
    }
}

} // namespace platform::sql
