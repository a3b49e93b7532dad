#include "platform/sql/PgReadShape.h"

namespace platform::sql::detail {

namespace {

// Marks of the shape; a text holding either byte is its own key.
constexpr char Mark = '\x01';     // followed by the literal's class: s text, i integer, n decimal
constexpr char Repeat = '\x02';   // after a VALUES row: one or more equal rows followed it

bool IdentChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u >= 0x80;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// One past the end of the quoted run starting at i ('…' or "…", the quote
// doubled inside); -1 when it does not end.
qsizetype QuotedEnd(const QByteArray& s, qsizetype i)
{
    const char q = s[i];
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != q)
            continue;
        if (j + 1 < s.size() && s[j + 1] == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return -1;
}

// One past the ")" matching the "(" at i, quotes skipped; -1 when none.
qsizetype ParenEnd(const QByteArray& s, qsizetype i)
{
    int depth = 0;
    for (qsizetype j = i; j < s.size(); ++j) {
        const char c = s[j];
        if (c == '\'' || c == '"') {
            j = QuotedEnd(s, j) - 1;
            if (j < 0)
                return -1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return j + 1;
        }
    }
    return -1;
}

// One past the run of name characters starting at i.
qsizetype NameEnd(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && IdentChar(s[i]))
        ++i;
    return i;
}

qsizetype SkipBlanks(const QByteArray& s, qsizetype i)
{
    while (i < s.size() && Blank(s[i]))
        ++i;
    return i;
}

// The text with its plain literals written as marks; empty when the text
// holds what the marks cannot stand for exactly.
QByteArray MarkLiterals(const QByteArray& s)
{
    // Without backslashes every quoted run ends where the server's lexer
    // ends it, whatever standard_conforming_strings says and in E'…' too.
    if (s.contains('\\') || s.contains(Mark) || s.contains(Repeat))
        return {};
    QByteArray out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = s[i];
        const char next = i + 1 < n ? s[i + 1] : '\0';
        const char prev = i > 0 ? s[i - 1] : ' ';
        // Comments may hold quotes the server does not see as quotes.
        if ((c == '-' && next == '-') || (c == '/' && next == '*'))
            return {};
        if (c == '$' && !Digit(next))
            return {};   // a dollar-quoted text
        if (c == '"' || c == '\'') {
            const qsizetype end = QuotedEnd(s, i);
            if (end < 0)
                return {};
            // Prefixed texts (E'…', B'…', U&'…', a type name written
            // against it) keep their value.
            if (c == '\'' && !IdentChar(prev) && prev != '&' && prev != '"') {
                out += Mark;
                out += 's';
            } else {
                out += s.mid(i, end - i);
            }
            i = end;
            continue;
        }
        if (Digit(c) && prev != '.') {
            // digits [. digits] [e [+-] digits], as the lexer reads a number.
            qsizetype j = i;
            while (j < n && Digit(s[j]))
                ++j;
            const qsizetype digits = j - i;
            bool decimal = false;
            if (j + 1 < n && s[j] == '.' && Digit(s[j + 1])) {
                decimal = true;
                for (++j; j < n && Digit(s[j]);)
                    ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-'))
                    ++k;
                if (k < n && Digit(s[k])) {
                    decimal = true;
                    for (j = k; j < n && Digit(s[j]);)
                        ++j;
                }
            }
            const char after = j < n ? s[j] : ' ';
            const bool whole = !IdentChar(after) && after != '.' && after != '\'' && after != '"';
            // Up to nine digits are an integer whatever the sign; longer
            // ones may be int8 or numeric by their value.
            if (whole && (decimal || digits <= 9)) {
                out += Mark;
                out += decimal ? 'n' : 'i';
            } else {
                out += s.mid(i, j - i);
            }
            i = j;
            continue;
        }
        if (IdentChar(c)) {
            const qsizetype j = NameEnd(s, i);
            out += s.mid(i, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// A run of equal rows right after VALUES: the first row's start and end,
// the second's end and the last's end.
struct Rows {
    qsizetype open, close, second, last;
};

// The text copied, each run of at least `least` rows after VALUES that are
// equal by `key` handed to `write` (which writes it into out); the others as
// they stand.
template <class Key, class Write>
QByteArray ScanRuns(const QByteArray& s, int least, Key key, Write write)
{
    QByteArray out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const qsizetype end = QuotedEnd(s, i);
            out += s.mid(i, end - i);
            i = end;
            continue;
        }
        if (!IdentChar(c)) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype j = NameEnd(s, i);
        out += s.mid(i, j - i);
        const bool values = j - i == 6 && qstrnicmp(s.constData() + i, "values", 6) == 0;
        i = j;
        if (!values)
            continue;
        Rows rows{SkipBlanks(s, i), -1, -1, -1};
        if (rows.open >= n || s[rows.open] != '(' || (rows.close = ParenEnd(s, rows.open)) < 0)
            continue;
        const QByteArray first = key(s.mid(rows.open, rows.close - rows.open));
        rows.last = rows.close;
        int count = 1;
        for (;;) {
            const qsizetype comma = SkipBlanks(s, rows.last);
            if (comma >= n || s[comma] != ',')
                break;
            const qsizetype start = SkipBlanks(s, comma + 1);
            if (start >= n || s[start] != '(')
                break;
            const qsizetype end = ParenEnd(s, start);
            if (end < 0 || key(s.mid(start, end - start)) != first)
                break;
            if (++count == 2)
                rows.second = end;
            rows.last = end;
        }
        if (count < least)
            continue;   // the rows are read on as they stand
        write(out, i, rows);
        i = rows.last;
    }
    return out;
}

// The marked text with each run of equal rows after VALUES written once and
// a repeat mark.
QByteArray FoldRows(const QByteArray& s)
{
    return ScanRuns(s, 2, [](const QByteArray& row) { return row; },
                    [&s](QByteArray& out, qsizetype from, const Rows& rows) {
                        out += s.mid(from, rows.close - from);
                        out += Repeat;
                    });
}

// Only in queries and data changes is every literal a constant of the
// tree; a utility statement may keep its texts as names or code.
bool QueryOrChange(const QByteArray& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (Blank(sql[i]) || sql[i] == '('))
        ++i;
    const QByteArray first = sql.mid(i, NameEnd(sql, i) - i).toLower();
    return first == "select" || first == "insert" || first == "update" || first == "delete" || first == "with" ||
           first == "values";
}

} // namespace

QByteArray ReadShape(const QByteArray& sql)
{
    if (!QueryOrChange(sql))
        return sql;
    const QByteArray marked = MarkLiterals(sql);
    return marked.isEmpty() ? sql : FoldRows(marked);
}

QByteArray ReadProbe(const QByteArray& sql)
{
    if (!QueryOrChange(sql) || MarkLiterals(sql).isEmpty())
        return sql;
    // Rows compared by their marked form; of a run of three or more the
    // first two stay.
    return ScanRuns(sql, 3, MarkLiterals, [&sql](QByteArray& out, qsizetype from, const Rows& rows) {
        out += sql.mid(from, rows.second - from);
    });
}

} // namespace platform::sql::detail
