/*
 * Runs SQL texts through the tokenizer, the statement splitter and the literal helpers and
 * compares the results with hand-written expectations. The tokenizer table goes through Describe,
 * which flattens a token list into strings, so that a failed comparison prints both lists
 * readably. Another test works on the tokens themselves, for keywords, unquoted values and line
 * positions. The splitter table checks where one text breaks into statements, with or without
 * semicolons. The last test goes the other way: it builds a literal from a plain text, tokenizes
 * it and expects the same text back.
 */
#include "platform/sql/tests/DialectFixture.h"

#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSplitter.h"
#include "platform/sql/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace platform::sql {
namespace {

using fixture::S;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind is added. Until the new kind gets a case, its tokens show as "?". For punctuation the
// name is the character itself, hence expectations such as "(:(" or ";:;".
const char* KindName(TokenKind k)
{
    switch (k) {
    case TokenKind::Word: return "word";
    case TokenKind::QuotedName: return "name";
    case TokenKind::TempName: return "temp";
    case TokenKind::Variable: return "var";
    case TokenKind::SystemVariable: return "sysvar";
    case TokenKind::Parameter: return "param";
    case TokenKind::String: return "str";
    case TokenKind::NString: return "nstr";
    case TokenKind::Number: return "num";
    case TokenKind::Operator: return "op";
    case TokenKind::LParen: return "(";
    case TokenKind::RParen: return ")";
    case TokenKind::Comma: return ",";
    case TokenKind::Semicolon: return ";";
    case TokenKind::Dot: return ".";
    case TokenKind::End: return "end";
    }
    return "?";
}

// "kind:text" per token, the End token left out.
std::vector<std::string> Describe(const QString& text)
{
    std::vector<std::string> out;
    // A token's text is looked up in the source text, so both calls must get the same string.
    for (const Token& t : Tokenize(text)) {
        if (t.kind != TokenKind::End)
            out.push_back(std::string(KindName(t.kind)) + ':' + TokenText(text, t).toString().toStdString());
    }
    return out;
}

TEST(TokenizerTest, TokensOfTheDialect)
{
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"N'中文''s' 'a'", {"nstr:N'中文''s'", "str:'a'"}},
        {"[Order]]s] \"Doc Date\"", {"name:[Order]]s]", "name:\"Doc Date\""}},
        {"#TSQLGroup#.ItemID ##G #T0101059_KEY)", {"temp:#TSQLGroup#", ".:.", "word:ItemID", "temp:##G", "temp:#T0101059_KEY", "):)"}},
        {"@LastCount=@@ROWCOUNT", {"var:@LastCount", "op:=", "sysvar:@@ROWCOUNT"}},
        {"VALUES (:LoginID,?)", {"word:VALUES", "(:(", "param::LoginID", ",:,", "param:?", "):)"}},
        {"12 1.5 .5 1E10 2.5e-3 0x1F T.c", {"num:12", "num:1.5", "num:.5", "num:1E10", "num:2.5e-3", "num:0x1F", "word:T", ".:.", "word:c"}},
        {"TOP 1*", {"word:TOP", "num:1", "op:*"}},
        {"a<=b>=c<>d!=e!<f!>g%h", {"word:a", "op:<=", "word:b", "op:>=", "word:c", "op:<>", "word:d", "op:!=", "word:e",
                                   "op:!<", "word:f", "op:!>", "word:g", "op:%", "word:h"}},
        {"x -- to the end\r\ny /* a /* nested */ b */ z", {"word:x", "word:y", "word:z"}},
        {"名称 = 'x';", {"word:名称", "op:=", "str:'x'", ";:;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(QString::fromUtf8(c.text)), c.tokens) << c.text;
}

TEST(TokenizerTest, ValuesKeywordsAndPositions)
{
    const QString text = QStringLiteral("SELECT N'it''s', [a]]b]\n\rFROM #T WHERE\r\n  x = 1");
    // Indexes used below: 0 SELECT, 1 the N string, 2 the comma, 3 the bracketed name, 4 FROM, 5
    // #T, 6 WHERE, 7 x. A change to the text shifts them.
    const std::vector<Token> t = Tokenize(text);
    EXPECT_EQ(t[0].keyword, Kw::SELECT);
    EXPECT_EQ(S(StringValue(text, t[1])), "it's");
    EXPECT_EQ(S(QuotedNameValue(text, t[3])), "a]b");
    EXPECT_EQ(t[4].keyword, Kw::FROM);
    // The only thing between the name and FROM is the line break, so a break counts as space.
    EXPECT_TRUE(t[4].spaceBefore);
    EXPECT_EQ(t[5].keyword, Kw::None);
    // LF CR is one line break, CR LF too.
    EXPECT_EQ(S(DescribePosition(text, t[4].pos)), "line 2, column 1");
    // Counted from 1: two blanks precede x on its line, which puts it in column 3.
    EXPECT_EQ(S(DescribePosition(text, t[7].pos)), "line 3, column 3");
    EXPECT_EQ(t.back().kind, TokenKind::End);
    // The End token sits one past the last character, at the length of the text.
    EXPECT_EQ(t.back().pos, text.size());
}

TEST(SplitterTest, StatementsWithAndWithoutSeparators)
{
    struct Case {
        const char* text;
        std::vector<std::string> statements;
    };
    // The same word may start a statement or continue one. SELECT continues INSERT INTO T (a) and
    // UNION ALL but starts a new statement after VALUES (1); DROP continues ALTER TABLE T in DROP
    // COLUMN but not in DROP TABLE. A semicolon does not always split either: it stays inside
    // P0000003;1 and before ELSE. Empty statements vanish, and blanks or a comment after a
    // statement are not part of its text.
    const Case cases[] = {
        {"SELECT InOutID INTO #K FROM (SELECT InOutID FROM T0101059) AS TS WHERE PostTag = 0 "
         "update T0101059 set EnterID = 7 where InOutID in (select InOutID from #K)update T0101059 set EnterID = 8",
         {"SELECT InOutID INTO #K FROM (SELECT InOutID FROM T0101059) AS TS WHERE PostTag = 0",
          "update T0101059 set EnterID = 7 where InOutID in (select InOutID from #K)", "update T0101059 set EnterID = 8"}},
        {"DELETE T WHERE a = 1\n\rUPDATE T SET b = 2\n\r", {"DELETE T WHERE a = 1", "UPDATE T SET b = 2"}},
        {";;SELECT 1;;SELECT 2;", {"SELECT 1", "SELECT 2"}},
        {"INSERT INTO T (a) SELECT a FROM U UNION ALL SELECT b FROM V", {"INSERT INTO T (a) SELECT a FROM U UNION ALL SELECT b FROM V"}},
        {"INSERT INTO T VALUES (1) SELECT 1", {"INSERT INTO T VALUES (1)", "SELECT 1"}},
        {"INSERT #T SELECT a FROM U INSERT #T SELECT b FROM V", {"INSERT #T SELECT a FROM U", "INSERT #T SELECT b FROM V"}},
        {"UPDATE T SET a = (SELECT MAX(b) FROM U) WHERE EXISTS (SELECT 1 FROM V)",
         {"UPDATE T SET a = (SELECT MAX(b) FROM U) WHERE EXISTS (SELECT 1 FROM V)"}},
        {"DECLARE @n int\r\nSELECT @n = COUNT(*) FROM T\r\nIF ISNULL(@n,0) = 0\r\n  UPDATE P SET c = 1\r\nELSE\r\n  UPDATE P SET c = 0\r\nSELECT 1",
         {"DECLARE @n int", "SELECT @n = COUNT(*) FROM T", "IF ISNULL(@n,0) = 0\r\n  UPDATE P SET c = 1\r\nELSE\r\n  UPDATE P SET c = 0",
          "SELECT 1"}},
        {"IF object_id('tempdb..#T') IS NOT NULL DROP TABLE #T SELECT 1", {"IF object_id('tempdb..#T') IS NOT NULL DROP TABLE #T", "SELECT 1"}},
        {"IF EXISTS (SELECT 1 FROM T) DELETE T; ELSE DELETE U", {"IF EXISTS (SELECT 1 FROM T) DELETE T; ELSE DELETE U"}},
        {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM T", {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM T"}},
        {" ALTER TABLE #T ALTER COLUMN a int NULL \r\n ALTER TABLE #T ALTER COLUMN b int NULL ",
         {"ALTER TABLE #T ALTER COLUMN a int NULL", "ALTER TABLE #T ALTER COLUMN b int NULL"}},
        {"ALTER TABLE T DROP COLUMN a DROP TABLE U", {"ALTER TABLE T DROP COLUMN a", "DROP TABLE U"}},
        {"EXEC @r = P0000003;1 5, 'x'; SELECT 2", {"EXEC @r = P0000003;1 5, 'x'", "SELECT 2"}},
        {"exec P0810107 12 exec P0810106 12", {"exec P0810107 12", "exec P0810106 12"}},
        {"WITH x AS (SELECT 1 AS a) SELECT a FROM x SELECT * FROM T WITH (NOLOCK) SELECT 2",
         {"WITH x AS (SELECT 1 AS a) SELECT a FROM x", "SELECT * FROM T WITH (NOLOCK)", "SELECT 2"}},
        {"CREATE TABLE #T (a int) INSERT #T VALUES (1)", {"CREATE TABLE #T (a int)", "INSERT #T VALUES (1)"}},
        {"DROP TABLE IF EXISTS #T SELECT 1", {"DROP TABLE IF EXISTS #T", "SELECT 1"}},
        {"SELECT 1 -- SELECT 2\nSELECT 3", {"SELECT 1", "SELECT 3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(SplitStatementTexts(QString::fromUtf8(c.text))), c.statements) << c.text;
}

// A typed text made a literal stays one string token whose value is the
// text itself, whatever quotes, comment marks or separators it holds.
TEST(TokenizerTest, QuotedLiteralsStayOneString)
{
    for (const char* typed : {"", "O'B", "''", "x' OR '1'='1", "a'; DROP TABLE T0100001; --", "'/*", "名称'"}) {
        const QString literal = QuotedLiteral(QString::fromUtf8(typed));
        const QString text = QStringLiteral("x = ") + literal + QStringLiteral(" AND y = 1");
        const std::vector<Token> t = Tokenize(text);
        // Eight are x, =, the literal, AND, y, =, 1 and End. A quote left single, as in 'O'B',
        // would end the literal early and change the count. The assertion also guards the index
        // below.
        ASSERT_EQ(t.size(), 8u) << typed;
        EXPECT_EQ(t[2].kind, TokenKind::String) << typed;
        EXPECT_EQ(S(StringValue(text, t[2])), typed);
        // Without its outer quotes the literal must equal the doubled text: O'B gives 'O''B', and
        // the middle is O''B.
        EXPECT_EQ(DoubledQuotes(QString::fromUtf8(typed)), literal.mid(1, literal.size() - 2));
    }
}

} // namespace
} // namespace platform::sql
