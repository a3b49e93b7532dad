#pragma once
// Tokens of the T-SQL subset that the system's texts are written in.
//
// The tokenizer keeps the position of every token in the source text, so
// that later stages can copy untouched text verbatim and name the place of
// an error. Blanks and comments are skipped; a token only records whether
// one of them stood before it.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace platform::sql {

enum class TokenKind : std::uint8_t {
    Word,            // name or keyword: letters, digits, _ and $
    QuotedName,      // [name] or "name"
    TempName,        // #name, ##name, also with a trailing # (#TSQLGroup#)
    Variable,        // @name
    SystemVariable,  // @@name
    Parameter,       // :name or ?, a parameter the caller binds
    String,          // 'text'
    NString,         // N'text'
    Number,          // 12, 1.5, .5, 1E10, 0x1F
    Operator,        // + - * / % = < > <= >= <> != & | ^ ~ !< !>
    LParen,
    RParen,
    Comma,
    Semicolon,
    Dot,
    End,             // after the last token
};

// Words the splitter and the parser look for. A Word token carries its
// keyword, or Kw::None for any other name. Y(id, word) names an entry whose
// word is also a macro of the C library (NULL).
#define TALLY_SQL_KEYWORDS(X, Y)                                                                      \
    X(ADD) X(ALL) X(ALTER) X(AND) X(ANY) X(AS) X(ASC) X(BEGIN) X(BETWEEN) X(BY) X(CASCADE)          \
    X(CASE) X(CAST) X(CHECK) X(CLUSTERED) X(COLLATE) X(COLUMN) X(COMMIT) X(CONSTRAINT) X(CONVERT)   \
    X(CREATE) X(CROSS) X(CURSOR) X(DECLARE) X(DEFAULT) X(DELETE) X(DESC) X(DISTINCT) X(DROP)        \
    X(ELSE) X(END) X(ESCAPE) X(EXCEPT) X(EXEC) X(EXECUTE) X(EXISTS) X(FETCH) X(FOR) X(FOREIGN)      \
    X(FROM) X(FULL) X(FUNCTION) X(GO) X(GOTO) X(GROUP) X(HAVING) X(IDENTITY) X(IF) X(IN) X(INDEX)   \
    X(INNER) X(INSERT) X(INTERSECT) X(INTO) X(IS) X(JOIN) X(KEY) X(LEFT) X(LIKE) X(MERGE)           \
    X(NONCLUSTERED) X(NOT) Y(NULL_, NULL) X(OF) X(ON) X(OPEN) X(OR) X(ORDER) X(OUT) X(OUTER) X(OUTPUT)    \
    X(OVER) X(PARTITION) X(PERCENT) X(PRIMARY) X(PRINT) X(PROC) X(PROCEDURE) X(RAISERROR)          \
    X(REFERENCES) X(RETURN) X(RIGHT) X(ROLLBACK) X(SELECT) X(SET) X(SOME) X(TABLE) X(THEN) X(TIES)  \
    X(TOP) X(TRAN) X(TRANSACTION) X(TRUNCATE) X(UNION) X(UNIQUE) X(UPDATE) X(USE) X(VALUES)        \
    X(VIEW) X(WAITFOR) X(WHEN) X(WHERE) X(WHILE) X(WITH)

enum class Kw : std::uint8_t {
    None,
#define TALLY_SQL_KW_ENUM(name) name,
#define TALLY_SQL_KW_ENUM2(id, word) id,
    TALLY_SQL_KEYWORDS(TALLY_SQL_KW_ENUM, TALLY_SQL_KW_ENUM2)
#undef TALLY_SQL_KW_ENUM
#undef TALLY_SQL_KW_ENUM2
};

struct Token {
    TokenKind kind = TokenKind::End;
    Kw keyword = Kw::None;     // for Word tokens
    bool spaceBefore = false;  // blanks, line breaks or a comment precede it
    int pos = 0;               // offset in the source text (UTF-16 units)
    int len = 0;

    int End() const { return pos + len; }
};

// Splits a text into tokens; the last token is End at the end of the text.
// Unterminated quotes, names and comments throw SqlError with the position.
std::vector<Token> Tokenize(QStringView text);

// The text of a token as written.
inline QStringView TokenText(QStringView text, const Token& t) { return text.mid(t.pos, t.len); }

// The value of a String or NString token (quotes removed, '' made ').
QString StringValue(QStringView text, const Token& t);
// The name of a QuotedName token without brackets or quotes (]] made ],
// "" made ").
QString QuotedNameValue(QStringView text, const Token& t);

// True when the token is a Word equal to the given upper-case ASCII keyword,
// compared without regard to case.
bool IsKeyword(QStringView text, const Token& t, const char* upperKeyword);

// Line and column (both from 1) of an offset in a text.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition PositionOf(QStringView text, int offset);

// "line 3, column 14" for an offset in a text.
QString DescribePosition(QStringView text, int offset);

// Throws SqlError "<message> at line L, column C" with a short excerpt of
// the text at the offset.
[[noreturn]] void ThrowSqlSyntax(QStringView text, int offset, const QString& message);

} // namespace platform::sql
