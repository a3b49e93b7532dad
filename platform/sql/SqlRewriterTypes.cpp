// The text emitter, the type rules and date literals of the rewriter.

#include "platform/sql/SqlRewriterInternal.h"

#include "platform/core/Errors.h"
#include "platform/sql/Collation.h"

#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::sql {

// ---- date literals -----------------------------------------------------------

namespace {

// Reads 1..maxDigits digits at i.
bool Digits(QStringView s, qsizetype& i, int minDigits, int maxDigits, int& out)
{
    int n = 0;
    int v = 0;
    while (i < s.size() && n < maxDigits && s[i] >= u'0' && s[i] <= u'9') {
        v = v * 10 + (s[i].unicode() - u'0');
        ++i;
        ++n;
    }
    out = v;
    return n >= minDigits;
}

} // namespace

std::optional<DateTime> ParseDateLiteral(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    int y = 0, m = 0, d = 0;
    if (s.size() >= 8 && std::all_of(s.begin(), s.begin() + 8, [](QChar c) { return c.isDigit() && c.unicode() < 0x80; })
        && (s.size() == 8 || !(s[8] >= u'0' && s[8] <= u'9'))) {
        y = s.mid(0, 4).toInt();
        m = s.mid(4, 2).toInt();
        d = s.mid(6, 2).toInt();
        i = 8;
    } else {
        if (!Digits(s, i, 4, 4, y) || i >= s.size())
            return std::nullopt;
        const QChar sep = s[i];
        if (sep != u'-' && sep != u'/' && sep != u'.')
            return std::nullopt;
        ++i;
        if (!Digits(s, i, 1, 2, m) || i >= s.size() || s[i] != sep)
            return std::nullopt;
        ++i;
        if (!Digits(s, i, 1, 2, d))
            return std::nullopt;
    }
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    if (i == s.size())
        return DateTime::FromDate(date);
    if (s[i] != u' ' && s[i] != u'T')
        return std::nullopt;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'T'))
        ++i;
    int hh = 0, mm = 0, ss = 0, ms = 0;
    if (!Digits(s, i, 1, 2, hh) || i >= s.size() || s[i] != u':')
        return std::nullopt;
    ++i;
    if (!Digits(s, i, 1, 2, mm))
        return std::nullopt;
    if (i < s.size() && s[i] == u':') {
        ++i;
        if (!Digits(s, i, 1, 2, ss))
            return std::nullopt;
        if (i < s.size() && s[i] == u'.') {
            ++i;
            int digits = 0;
            int frac = 0;
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
                if (digits < 3) {
                    frac = frac * 10 + (s[i].unicode() - u'0');
                    ++digits;
                }
                ++i;
            }
            if (digits == 0)
                return std::nullopt;
            while (digits < 3) {
                frac *= 10;
                ++digits;
            }
            ms = frac;
        }
    }
    if (i != s.size())
        return std::nullopt;
    const QTime time(hh, mm, ss, ms);
    if (!time.isValid())
        return std::nullopt;
    return DateTime::FromParts(date, time);
}

QString StoredDateText(const DateTime& value)
{
    const QDate date = value.Date();
    const QTime time = value.Time();
    QString text = QStringLiteral("%1-%2-%3 %4:%5:%6")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'))
                       .arg(time.hour(), 2, 10, QLatin1Char('0'))
                       .arg(time.minute(), 2, 10, QLatin1Char('0'))
                       .arg(time.second(), 2, 10, QLatin1Char('0'));
    if (time.msec() != 0)
        text += QStringLiteral(".%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
    return text;
}

} // namespace platform::sql

namespace platform::sql::detail {

// ---- emitter -----------------------------------------------------------------

void Emitter::Replace(int from, int to, Parts parts)
{
    Q_ASSERT(from < to);
    m_edits.push_back(Edit{from, to, int(m_edits.size()), std::move(parts)});
    m_sorted = false;
}

QString Emitter::Render(int from, int to, QStringList* params)
{
    if (!m_sorted) {
        // Outer edits first: by start, then longest, then latest.
        std::sort(m_edits.begin(), m_edits.end(), [](const Edit& a, const Edit& b) {
            if (a.from != b.from)
                return a.from < b.from;
            if (a.to != b.to)
                return a.to > b.to;
            return a.id > b.id;
        });
        m_sorted = true;
    }
    m_params = params;
    QString out;
    out.reserve(to - from + 16);
    RenderRange(from, to, nullptr, out);
    m_params = nullptr;
    return out;
}

void Emitter::RenderRange(int from, int to, const Edit* parent, QString& out)
{
    int cursor = from;
    auto it = std::lower_bound(m_edits.begin(), m_edits.end(), from,
                               [](const Edit& e, int pos) { return e.from < pos; });
    for (; it != m_edits.end() && it->from < to; ++it) {
        const Edit& e = *it;
        if (e.from < cursor || e.to > to)
            continue;
        if (parent) {
            if (&e == parent)
                continue;
            const bool strictlyInside = e.from > parent->from || e.to < parent->to;
            if (!strictlyInside && e.id > parent->id)
                continue;
        }
        out.append(m_src.mid(cursor, e.from - cursor));
        Emit(e, out);
        cursor = e.to;
    }
    out.append(m_src.mid(cursor, to - cursor));
}

void Emitter::Emit(const Edit& e, QString& out)
{
    for (const EmitPart& part : e.parts) {
        switch (part.kind) {
        case EmitPart::Kind::Text:
            out.append(part.text);
            break;
        case EmitPart::Kind::Range:
            RenderRange(part.from, part.to, &e, out);
            break;
        case EmitPart::Kind::Param:
            out.append(u'?');
            if (m_params)
                m_params->append(part.text);
            break;
        }
    }
}

// ---- types -------------------------------------------------------------------

bool IsText(FieldType t) { return IsTextType(t); }

bool IsDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }

bool IsIntegral(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::LargeInt:
    case FieldType::AutoInc: case FieldType::Boolean:
        return true;
    default:
        return false;
    }
}

bool IsExactNumeric(FieldType t)
{
    return IsIntegral(t) || t == FieldType::BCD || t == FieldType::FMTBcd || t == FieldType::Currency;
}

bool IsNumber(FieldType t) { return IsExactNumeric(t) || t == FieldType::Float; }

XType FromColumn(const ColumnType& c)
{
    XType x;
    x.type = c.type;
    x.size = c.size;
    x.precision = c.precision;
    x.scale = c.scale;
    return x;
}

ColumnType ToColumn(const XType& x, const QString& table, const QString& column)
{
    ColumnType c;
    c.table = table;
    c.column = column;
    c.type = x.type;
    c.size = x.size;
    c.precision = x.precision;
    c.scale = x.scale;
    return c;
}

namespace {

XType Make(FieldType t, int size = 0, int precision = 0, int scale = 0)
{
    XType x;
    x.type = t;
    x.size = size;
    x.precision = precision;
    x.scale = scale;
    return x;
}

XType Decimal(int precision, int scale)
{
    // Decimals that fit the currency type are BCD, as the catalogue reads them.
    if (precision > 0 && precision <= 18 && scale <= 4)
        return Make(FieldType::BCD, 0, precision, scale);
    return Make(FieldType::FMTBcd, 0, precision, scale);
}

// Precision and scale of an operand read as a decimal.
void DecimalShape(const XType& x, int& p, int& s)
{
    switch (x.type) {
    case FieldType::SmallInt: case FieldType::Word: p = 5; s = 0; return;
    case FieldType::Boolean: p = 1; s = 0; return;
    case FieldType::Integer: case FieldType::AutoInc: p = 10; s = 0; return;
    case FieldType::LargeInt: p = 19; s = 0; return;
    case FieldType::Currency: p = 19; s = 4; return;
    case FieldType::BCD: case FieldType::FMTBcd:
        p = x.precision > 0 ? x.precision : 38;
        s = x.scale;
        return;
    default: p = 38; s = 6; return;
    }
}

} // namespace

XType TypeOfSpec(const QString& base, int arg1, int arg2, bool max, bool cast)
{
    const int defaultLength = cast ? 30 : 1;
    const int length = max ? 0 : (arg1 >= 0 ? arg1 : defaultLength);
    if (base == u"varchar" || base == u"char varying" || base == u"character varying")
        return max ? Make(FieldType::Memo) : Make(FieldType::String, length);
    if (base == u"nvarchar" || base == u"sysname")
        return max ? Make(FieldType::WideMemo) : Make(FieldType::WideString, base == u"sysname" ? 128 : length);
    if (base == u"char" || base == u"nchar" || base == u"character")
        return Make(FieldType::FixedChar, arg1 >= 0 ? arg1 : (cast ? 30 : 1));
    if (base == u"text")
        return Make(FieldType::Memo);
    if (base == u"ntext")
        return Make(FieldType::WideMemo);
    if (base == u"int" || base == u"integer")
        return Make(FieldType::Integer);
    if (base == u"smallint" || base == u"tinyint")
        return Make(FieldType::SmallInt);
    if (base == u"bigint")
        return Make(FieldType::LargeInt);
    if (base == u"bit")
        return Make(FieldType::Boolean);
    if (base == u"float" || base == u"real")
        return Make(FieldType::Float);
    if (base == u"money" || base == u"smallmoney")
        return Make(FieldType::Currency, 0, 19, 4);
    if (base == u"numeric" || base == u"decimal" || base == u"dec")
        return Decimal(arg1 >= 0 ? arg1 : 18, arg2 >= 0 ? arg2 : 0);
    if (base == u"datetime" || base == u"smalldatetime" || base == u"datetime2")
        return Make(FieldType::DateTime);
    if (base == u"date")
        return Make(FieldType::Date);
    if (base == u"time")
        return Make(FieldType::Time);
    if (base == u"image" || base == u"varbinary" || base == u"binary")
        return Make(FieldType::Blob);
    if (base == u"uniqueidentifier")
        return Make(FieldType::Guid, 38);
    throw SqlError(QStringLiteral("The type %1 is not supported").arg(base));
}

namespace {

QString DdlTypeUncached(Backend backend, const XType& x);

} // namespace

QString DdlType(Backend backend, const XType& x)
{
    // The same few types are spelled over and over (a wide table per ALTER
    // COLUMN on SQLite): keep their spellings.
    const quint64 key = (quint64(backend == Backend::SQLite) << 63) | (quint64(quint8(x.type)) << 48)
        | (quint64(quint32(x.size) & 0xFFFFFF) << 24) | (quint64(quint8(x.precision)) << 8) | quint64(quint8(x.scale));
    thread_local QHash<quint64, QString> cache;
    const auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    QString spelled = DdlTypeUncached(backend, x);
    if (cache.size() < 4096)
        cache.insert(key, spelled);
    return spelled;
}

namespace {

QString DdlTypeUncached(Backend backend, const XType& x)
{
    const bool lite = backend == Backend::SQLite;
    switch (x.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Guid:
        return TextTypeSql(backend, x.type, x.type == FieldType::Guid ? 38 : x.size);
    case FieldType::SmallInt:
        return lite ? QStringLiteral("SMALLINT") : QStringLiteral("smallint");
    case FieldType::Integer:
    case FieldType::Word:
        return lite ? QStringLiteral("INT") : QStringLiteral("integer");
    case FieldType::AutoInc:
        return lite ? QStringLiteral("INTEGER") : QStringLiteral("integer");
    case FieldType::LargeInt:
        return lite ? QStringLiteral("BIGINT") : QStringLiteral("bigint");
    case FieldType::Boolean:
        return lite ? QStringLiteral("BIT") : QStringLiteral("smallint");
    case FieldType::Float:
        return lite ? QStringLiteral("FLOAT") : QStringLiteral("double precision");
    case FieldType::Currency:
        return lite ? QStringLiteral("MONEY") : QStringLiteral("numeric(19,4)");
    case FieldType::BCD:
    case FieldType::FMTBcd:
        if (x.precision <= 0)
            return lite ? QStringLiteral("NUMERIC") : QStringLiteral("numeric");
        return QStringLiteral("%1(%2,%3)").arg(lite ? QStringLiteral("NUMERIC") : QStringLiteral("numeric")).arg(x.precision).arg(x.scale);
    case FieldType::Date:
        return lite ? QStringLiteral("DATE") : QStringLiteral("date");
    case FieldType::Time:
        return lite ? QStringLiteral("TIME") : QStringLiteral("time(3)");
    case FieldType::DateTime:
        return lite ? QStringLiteral("DATETIME") : QStringLiteral("timestamp(3)");
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes:
        return lite ? QStringLiteral("BLOB") : QStringLiteral("bytea");
    default:
        throw SqlError(QStringLiteral("No column type for %1").arg(FieldTypeName(x.type)));
    }
}

} // namespace

QString PgCastType(const XType& x)
{
    if (IsText(x.type))
        return DdlType(Backend::PostgreSQL, x);
    if (x.type == FieldType::AutoInc)
        return QStringLiteral("integer");
    return DdlType(Backend::PostgreSQL, x);
}

XType Arithmetic(QStringView op, const XType& a, const XType& b)
{
    if (!a.Known() && !b.Known())
        return {};
    const XType& ka = a.Known() ? a : b;
    const XType& kb = b.Known() ? b : a;
    if (IsDate(ka.type) || IsDate(kb.type))
        return Make(FieldType::DateTime);
    if (ka.type == FieldType::Float || kb.type == FieldType::Float)
        return Make(FieldType::Float);
    if (!IsNumber(ka.type) || !IsNumber(kb.type))
        return {};
    if (IsIntegral(ka.type) && IsIntegral(kb.type)) {
        if (ka.type == FieldType::LargeInt || kb.type == FieldType::LargeInt)
            return Make(FieldType::LargeInt);
        return Make(FieldType::Integer);
    }
    if (ka.type == FieldType::Currency && kb.type == FieldType::Currency && (op == u"+" || op == u"-"))
        return Make(FieldType::Currency, 0, 19, 4);
    // Precision and scale of decimal arithmetic, capped at 38 digits.
    int p1, s1, p2, s2;
    DecimalShape(ka, p1, s1);
    DecimalShape(kb, p2, s2);
    int p, s;
    if (op == u"*") {
        p = p1 + p2 + 1;
        s = s1 + s2;
    } else if (op == u"/") {
        s = std::max(6, s1 + p2 + 1);
        p = p1 - s1 + s2 + s;
    } else if (op == u"%") {
        s = std::max(s1, s2);
        p = std::min(p1 - s1, p2 - s2) + s;
    } else {
        s = std::max(s1, s2);
        p = std::max(p1 - s1, p2 - s2) + s + 1;
    }
    if (p > 38) {
        s = std::max(std::min(s, 6), s - (p - 38));
        p = 38;
    }
    return Decimal(p, s);
}

bool IsReservedWord(Backend backend, QStringView word)
{
    if (word.isEmpty() || word.size() > 32)
        return false;
    char buf[33];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 0x80)
            return false;
        buf[i] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    buf[word.size()] = 0;
    if (backend == Backend::SQLite)
        return sqlite3_keyword_check(buf, int(word.size())) != 0;
    // Reserved key words of PostgreSQL, also those that may only name a
    // function or a type.
    static const char* const pg[] = {
        "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC",
        "AUTHORIZATION", "BINARY", "BOTH", "CASE", "CAST", "CHECK", "COLLATE", "COLLATION",
        "COLUMN", "CONCURRENTLY", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_CATALOG",
        "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP",
        "CURRENT_USER", "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END",
        "EXCEPT", "FALSE", "FETCH", "FOR", "FOREIGN", "FREEZE", "FROM", "FULL", "GRANT",
        "GROUP", "HAVING", "ILIKE", "IN", "INITIALLY", "INNER", "INTERSECT", "INTO", "IS",
        "ISNULL", "JOIN", "LATERAL", "LEADING", "LEFT", "LIKE", "LIMIT", "LOCALTIME",
        "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL", "OFFSET", "ON", "ONLY", "OR",
        "ORDER", "OUTER", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES", "RETURNING", "RIGHT",
        "SELECT", "SESSION_USER", "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "TABLESAMPLE",
        "THEN", "TO", "TRAILING", "TRUE", "UNION", "UNIQUE", "USER", "USING", "VARIADIC",
        "VERBOSE", "WHEN", "WHERE",
    };
    for (const char* w : pg) {
        if (std::strcmp(w, buf) == 0)
            return true;
    }
    return std::strcmp(buf, "WINDOW") == 0 || std::strcmp(buf, "WITH") == 0;
}

} // namespace platform::sql::detail
