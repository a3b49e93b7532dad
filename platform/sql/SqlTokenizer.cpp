/*
 * Cuts SQL text into tokens in one pass from left to right. At each position the branches are
 * tried in order, and the first that fits either skips a blank or comment or pushes a token and
 * moves on; a character that none accepts ends in a syntax error. Tokens hold offsets, not text,
 * so the functions that read a token's value need the same text it was cut from. Words get their
 * keyword by a binary search in a table generated from the header's list, which must therefore
 * stay sorted. Errors leave through ThrowSqlSyntax, which adds the place.
 */
#include "platform/sql/SqlTokenizer.h"

#include "platform/core/Errors.h"

#include <cstring>
#include <iterator>

namespace platform::sql {

namespace {

// Looks at one UTF-16 unit, so a letter outside the basic plane, stored as two surrogates, does
// not start a name.
bool IsNameStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
    return c.isLetter();
}

// Digits, "$" and combining marks are accepted after the first character, which IsNameStart checks
// without them.
bool IsNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '$';
    return c.isLetterOrNumber() || c.isMark();
}

bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Offset just after the closing quote of a text quoted by `close`, where a
// doubled closing character stands for itself; -1 when unterminated.
int SkipQuoted(QStringView s, int from, char16_t close)
{
    const int n = int(s.size());
    for (int i = from; i < n; ++i) {
        if (s[i].unicode() == close) {
            // For 'a''b' with from = 1, the quote at 2 is followed by another at 3, so both are
            // passed; the quote at 5 closes and 6 is returned.
            if (i + 1 < n && s[i + 1].unicode() == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return -1;
}

// Takes the text between the outer quotes and keeps one of each doubled quote: a]]b with "]" gives
// a]b. An inner "[" is left as it is, since only the closing character is doubled.
QString Unquote(QStringView body, char16_t quote)
{
    QString out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        out.append(body[i]);
        if (body[i].unicode() == quote && i + 1 < body.size() && body[i + 1].unicode() == quote)
            ++i;
    }
    return out;
}

struct KeywordEntry {
    const char* name;
    Kw kw;
};

// The # operator turns the word into text before macros are expanded, so the entry for NULL gets
// the name "NULL" and the enumerator NULL_.
constexpr KeywordEntry Keywords[] = {
#define TALLY_SQL_KW_ENTRY(name) {#name, Kw::name},
#define TALLY_SQL_KW_ENTRY2(id, word) {#word, Kw::id},
    TALLY_SQL_KEYWORDS(TALLY_SQL_KW_ENTRY, TALLY_SQL_KW_ENTRY2)
#undef TALLY_SQL_KW_ENTRY
#undef TALLY_SQL_KW_ENTRY2
};

// Checks for strictly rising order, so a word listed twice fails as well. Bytes are compared as
// unsigned, the order strcmp uses in KeywordOf. A prefix comes first: EXEC before EXECUTE, because
// its terminating zero is less than "U".
constexpr bool KeywordsSorted()
{
    for (std::size_t i = 1; i < std::size(Keywords); ++i) {
        const char* a = Keywords[i - 1].name;
        const char* b = Keywords[i].name;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b))
            return false;
    }
    return true;
}
// A misplaced entry would make the binary search miss keywords silently; this stops the build
// instead.
static_assert(KeywordsSorted(), "keywords must be listed in alphabetical order");

// The keyword of a word, by binary search in the table.
Kw KeywordOf(QStringView w)
{
    // The shortest keywords have 2 letters (AS), the longest 12 (NONCLUSTERED). A longer one added
    // to the list needs a higher limit here and a larger buffer below, which holds 12 letters and
    // the terminating zero.
    if (w.size() < 2 || w.size() > 12)
        return Kw::None;
    char upper[13];
    for (qsizetype i = 0; i < w.size(); ++i) {
        char16_t c = w[i].unicode();
        // The keywords are plain ASCII, so such a word cannot match; leaving here also keeps the
        // narrowing to char below lossless.
        if (c >= 0x80)
            return Kw::None;
        if (c >= 'a' && c <= 'z')
            c = char16_t(c - 'a' + 'A');
        upper[i] = char(c);
    }
    upper[w.size()] = 0;
    int lo = 0;
    int hi = int(std::size(Keywords)) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int cmp = std::strcmp(upper, Keywords[mid].name);
        if (cmp == 0)
            return Keywords[mid].kw;
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return Kw::None;
}

} // namespace

std::vector<Token> Tokenize(QStringView s)
{
    std::vector<Token> tokens;
    // A guess at the token count to save reallocations; the vector grows if there are more.
    tokens.reserve(s.size() / 4 + 2);
    const int n = int(s.size());
    int i = 0;
    bool space = false;

    // Stores the pending blank flag in the token and clears it, so a blank counts for the next
    // token alone. It does not move i; the branches do that themselves.
    auto push = [&](TokenKind kind, int start, int end) {
        Token t;
        t.kind = kind;
        t.spaceBefore = space;
        t.pos = start;
        t.len = end - start;
        tokens.push_back(t);
        space = false;
    };

    while (i < n) {
        const QChar c = s[i];
        const char16_t u = c.unicode();

        if (c.isSpace()) {
            ++i;
            space = true;
            continue;
        }
        // Comments must be tested before the operators, or "--" would become two minus signs. The
        // line break is left for the blank branch.
        if (u == '-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n' && s[i] != u'\r')
                ++i;
            space = true;
            continue;
        }
        if (u == '/' && i + 1 < n && s[i + 1] == u'*') {
            // Block comments nest.
            const int start = i;
            int depth = 0;
            while (i < n) {
                if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            // The text ran out inside the comment; the error names its outermost opening, not the
            // end of the text.
            if (depth != 0)
                ThrowSqlSyntax(s, start, QStringLiteral("Unterminated comment"));
            space = true;
            continue;
        }

        const int start = i;
        if (u == '\'') {
            const int end = SkipQuoted(s, i + 1, u'\'');
            if (end < 0)
                ThrowSqlSyntax(s, start, QStringLiteral("Unterminated string literal"));
            push(TokenKind::String, start, end);
            i = end;
            continue;
        }
        // Must come before the name branch, which would take the N as a word. With a blank
        // between, N is a word and the quote starts a plain string.
        if ((u == 'N' || u == 'n') && i + 1 < n && s[i + 1] == u'\'') {
            const int end = SkipQuoted(s, i + 2, u'\'');
            if (end < 0)
                ThrowSqlSyntax(s, start, QStringLiteral("Unterminated string literal"));
            push(TokenKind::NString, start, end);
            i = end;
            continue;
        }
        if (u == '[') {
            const int end = SkipQuoted(s, i + 1, u']');
            if (end < 0)
                ThrowSqlSyntax(s, start, QStringLiteral("Unterminated bracketed name"));
            // Brackets alone have length 2, so a name needs at least 3.
            if (end - start < 3)
                ThrowSqlSyntax(s, start, QStringLiteral("Empty name"));
            push(TokenKind::QuotedName, start, end);
            i = end;
            continue;
        }
        if (u == '"') {
            const int end = SkipQuoted(s, i + 1, u'"');
            if (end < 0)
                ThrowSqlSyntax(s, start, QStringLiteral("Unterminated quoted name"));
            if (end - start < 3)
                ThrowSqlSyntax(s, start, QStringLiteral("Empty name"));
            push(TokenKind::QuotedName, start, end);
            i = end;
            continue;
        }
        if (IsNameStart(c)) {
            ++i;
            while (i < n && IsNameChar(s[i]))
                ++i;
            push(TokenKind::Word, start, i);
            tokens.back().keyword = KeywordOf(s.mid(start, i - start));
            continue;
        }
        if (u == '#') {
            ++i;
            if (i < n && s[i] == u'#')
                ++i;
            const int nameStart = i;
            while (i < n && IsNameChar(s[i]))
                ++i;
            // "#" or "##" must be followed by a name character; unlike in a plain name, the first
            // may be a digit.
            if (i == nameStart)
                ThrowSqlSyntax(s, start, QStringLiteral("Temporary table name expected after '#'"));
            if (i < n && s[i] == u'#')
                ++i;  // alias style #TSQLGroup#
            push(TokenKind::TempName, start, i);
            continue;
        }
        if (u == '@') {
            TokenKind kind = TokenKind::Variable;
            ++i;
            if (i < n && s[i] == u'@') {
                kind = TokenKind::SystemVariable;
                ++i;
            }
            const int nameStart = i;
            // Besides name characters, "#" and "@" are allowed within a variable name.
            while (i < n && (IsNameChar(s[i]) || s[i] == u'#' || s[i] == u'@'))
                ++i;
            if (i == nameStart)
                ThrowSqlSyntax(s, start, QStringLiteral("Variable name expected after '@'"));
            push(kind, start, i);
            continue;
        }
        if (u == '?') {
            ++i;
            push(TokenKind::Parameter, start, i);
            continue;
        }
        // A colon without a name start after it is not a parameter and ends as an unexpected
        // character.
        if (u == ':' && i + 1 < n && IsNameStart(s[i + 1])) {
            ++i;
            while (i < n && IsNameChar(s[i]))
                ++i;
            push(TokenKind::Parameter, start, i);
            continue;
        }
        // A dot directly after a name or ")" separates name parts: "T.5" gives T, a dot and 5.
        // With a blank before it, as in "SELECT .5", the dot begins a number.
        const bool afterName = !tokens.empty()
            && (tokens.back().kind == TokenKind::Word || tokens.back().kind == TokenKind::QuotedName
                || tokens.back().kind == TokenKind::TempName || tokens.back().kind == TokenKind::RParen)
            && !space;
        if (IsDigit(c) || (u == '.' && i + 1 < n && IsDigit(s[i + 1]) && !afterName)) {
            // Tested before decimals, otherwise 0x1F would be read as the number 0 and the word
            // x1F. "0x" without digits is accepted too.
            if (u == '0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                i += 2;
                while (i < n && IsHexDigit(s[i]))
                    ++i;
                push(TokenKind::Number, start, i);
                continue;
            }
            while (i < n && IsDigit(s[i]))
                ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && IsDigit(s[i]))
                    ++i;
            }
            // The exponent is taken if a digit follows the letter and its optional sign; j looks
            // ahead so that i stays put otherwise. "1E+5" is one number, while "1E" gives the
            // number 1 and the word E.
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && IsDigit(s[j])) {
                    i = j;
                    while (i < n && IsDigit(s[i]))
                        ++i;
                }
            }
            push(TokenKind::Number, start, i);
            continue;
        }
        switch (u) {
        case '(': push(TokenKind::LParen, start, i + 1); ++i; continue;
        case ')': push(TokenKind::RParen, start, i + 1); ++i; continue;
        case ',': push(TokenKind::Comma, start, i + 1); ++i; continue;
        case ';': push(TokenKind::Semicolon, start, i + 1); ++i; continue;
        case '.': push(TokenKind::Dot, start, i + 1); ++i; continue;
        case '<':
            // Takes two characters where they form one operator, so "<=" and "<>" are not split.
            i += (i + 1 < n && (s[i + 1] == u'=' || s[i + 1] == u'>')) ? 2 : 1;
            push(TokenKind::Operator, start, i);
            continue;
        case '>':
            i += (i + 1 < n && s[i + 1] == u'=') ? 2 : 1;
            push(TokenKind::Operator, start, i);
            continue;
        case '!':
            // "!" has no meaning alone and falls through to the error below.
            if (i + 1 < n && (s[i + 1] == u'=' || s[i + 1] == u'<' || s[i + 1] == u'>')) {
                i += 2;
                push(TokenKind::Operator, start, i);
                continue;
            }
            break;
        case '+': case '-': case '*': case '/': case '%': case '=': case '&': case '|': case '^':
        case '~':
            ++i;
            push(TokenKind::Operator, start, i);
            continue;
        default:
            break;
        }
        ThrowSqlSyntax(s, start, QStringLiteral("Unexpected character '%1'").arg(c));
    }
    // Present even for an empty text, so readers can look at the first token and stop on End. Its
    // offset n makes an error raised there say "end of text".
    Token end;
    end.kind = TokenKind::End;
    end.spaceBefore = space;
    end.pos = n;
    end.len = 0;
    tokens.push_back(end);
    return tokens;
}

QString StringValue(QStringView text, const Token& t)
{
    // The opening takes 2 characters in N'...' and 1 in '...', the closing 1. N'it''s' has length
    // 8, so the 5 characters it''s are unquoted to it's.
    const int skip = t.kind == TokenKind::NString ? 2 : 1;
    return Unquote(text.mid(t.pos + skip, t.len - skip - 1), u'\'');
}

QString QuotedNameValue(QStringView text, const Token& t)
{
    // The opening character tells which closing one was doubled inside the name.
    const char16_t close = text[t.pos] == u'[' ? u']' : u'"';
    return Unquote(text.mid(t.pos + 1, t.len - 2), close);
}

// Compares the text itself, not the token's keyword, so it also works for words that are not in
// the keyword table.
bool IsKeyword(QStringView text, const Token& t, const char* upperKeyword)
{
    if (t.kind != TokenKind::Word)
        return false;
    const QStringView w = text.mid(t.pos, t.len);
    int i = 0;
    for (; upperKeyword[i]; ++i) {
        if (i >= w.size())
            return false;
        char16_t c = w[i].unicode();
        if (c >= 'a' && c <= 'z')
            c = char16_t(c - 'a' + 'A');
        if (c != char16_t(upperKeyword[i]))
            return false;
    }
    // The word must end with the keyword: SETTING matches SET for three letters, but its length is
    // 7, so the answer is false.
    return i == w.size();
}

TextPosition PositionOf(QStringView text, int offset)
{
    TextPosition p;
    // An offset beyond the text counts as its end. Columns count UTF-16 units, and a tab is one
    // column.
    const int end = qMin(offset, int(text.size()));
    for (int i = 0; i < end; ++i) {
        if (text[i] == u'\n') {
            ++p.line;
            p.column = 1;
        } else if (text[i] == u'\r') {
            // CR LF and LF CR count as one line break.
            if (i + 1 < end && text[i + 1] == u'\n')
                continue;
            // The LF just before has already started the new line, so this CR adds neither a line
            // nor a column.
            if (i > 0 && text[i - 1] == u'\n') {
                continue;
            }
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

QString DescribePosition(QStringView text, int offset)
{
    const TextPosition p = PositionOf(text, offset);
    return QStringLiteral("line %1, column %2").arg(p.line).arg(p.column);
}

void ThrowSqlSyntax(QStringView text, int offset, const QString& message)
{
    QString excerpt;
    // The excerpt has at most 40 UTF-16 units and stops at a line break, which keeps the message
    // on one line.
    for (int i = offset; i < text.size() && excerpt.size() < 40; ++i) {
        if (text[i] == u'\n' || text[i] == u'\r')
            break;
        excerpt.append(text[i]);
    }
    // Both arguments go into one arg call, so a "%2" inside the message is not taken for a
    // placeholder.
    QString full = QStringLiteral("%1 at %2").arg(message, DescribePosition(text, offset));
    if (!excerpt.trimmed().isEmpty())
        full += QStringLiteral(": \"%1\"").arg(excerpt.trimmed());
    else if (offset >= text.size())
        full += QStringLiteral(" (end of text)");
    throw SqlError(full);
}

} // namespace platform::sql
