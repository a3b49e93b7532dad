/*
 * Finds where statements begin and end in a token list without parsing the SQL. A loop skips
 * semicolons and hands the next token to the reader for IF or to the one for other statements;
 * both return the index just past what they took, and the loop goes on from there. The IF reader
 * calls itself for its bodies, so nested IFs stay in the span of the outermost one. The scans have
 * no length checks: they stop at the End token, which must be the list's last element. The text
 * variant tokenizes first and cuts the source at token offsets.
 */
#include "platform/sql/SqlSplitter.h"

namespace platform::sql {

namespace {

class Splitter {
public:
    explicit Splitter(const std::vector<Token>& tokens) : t(tokens) {}

    std::vector<StatementSpan> Run()
    {
        std::vector<StatementSpan> spans;
        int i = 0;
        while (t[i].kind != TokenKind::End) {
            if (t[i].kind == TokenKind::Semicolon) {
                ++i;
                continue;
            }
            int j = Statement(i);
            if (j <= i)
                j = i + 1;
            spans.push_back({i, j});
            i = j;
        }
        return spans;
    }

private:
    // Held by reference, so the vector must outlive the splitter; SplitStatements uses both within
    // one expression.
    const std::vector<Token>& t;

    // A quoted name such as [SELECT] gives None here, so it cannot begin or end a statement.
    Kw KwAt(int i) const { return t[i].kind == TokenKind::Word ? t[i].keyword : Kw::None; }

    // Keywords that begin a statement of their own (the unsupported ones
    // too, so that the parser can name them).
    static bool IsStarter(Kw k)
    {
        switch (k) {
        case Kw::SELECT: case Kw::INSERT: case Kw::UPDATE: case Kw::DELETE: case Kw::CREATE:
        case Kw::DROP: case Kw::ALTER: case Kw::IF: case Kw::EXEC: case Kw::EXECUTE:
        case Kw::DECLARE: case Kw::TRUNCATE: case Kw::WITH: case Kw::BEGIN: case Kw::COMMIT:
        case Kw::ROLLBACK: case Kw::WHILE: case Kw::PRINT: case Kw::RETURN: case Kw::GOTO:
        case Kw::WAITFOR: case Kw::OPEN: case Kw::FETCH: case Kw::MERGE: case Kw::USE:
        case Kw::RAISERROR:
            return true;
        default:
            return false;
        }
    }

    // WITH opens a statement only as "WITH name AS (" or "WITH name (cols)";
    // "WITH (NOLOCK)", "WITH TIES" and the like continue one.
    bool IsCteStart(int i) const
    {
        // Token i is WITH, so i + 1 exists; i + 2 is read after t[i + 1] proved to be a name.
        // Neither look-ahead can pass End.
        const Token& name = t[i + 1];
        if (!((name.kind == TokenKind::Word && name.keyword == Kw::None) || name.kind == TokenKind::QuotedName))
            return false;
        return KwAt(i + 2) == Kw::AS || t[i + 2].kind == TokenKind::LParen;
    }

    bool StartsStatement(int i) const
    {
        const Kw k = KwAt(i);
        if (!IsStarter(k))
            return false;
        return k != Kw::WITH || IsCteStart(i);
    }

    // IF condition statement [ELSE statement]
    int Statement(int i)
    {
        if (KwAt(i) != Kw::IF)
            return Simple(i);
        // In "IF @a = 1 SELECT 1 ELSE SELECT 2" the condition ends at token 4 (SELECT), the first
        // body at token 6 (ELSE) and the second at token 9 (End), so the whole text is the one
        // span {0, 9}.
        int j = Condition(i + 1);
        if (t[j].kind == TokenKind::End || t[j].kind == TokenKind::Semicolon)
            return j;
        j = Statement(j);
        // A ";" directly before ELSE belongs to the IF and stays inside its span; with any other
        // token after it, the ";" ends the statement. In nested IFs the inner call sees the ELSE
        // first, so it goes to the nearest IF.
        if (t[j].kind == TokenKind::Semicolon && KwAt(j + 1) == Kw::ELSE)
            ++j;
        if (KwAt(j) == Kw::ELSE) {
            // Simple starts reading one token after its argument, so it must not be entered on
            // End.
            if (t[j + 1].kind == TokenKind::End)
                return j + 1;
            j = Statement(j + 1);
        }
        return j;
    }

    // The condition of an IF runs to the first statement keyword outside
    // parentheses and CASE.
    int Condition(int i)
    {
        int depth = 0;
        int caseDepth = 0;
        for (;; ++i) {
            const Token& tok = t[i];
            switch (tok.kind) {
            case TokenKind::End: return i;
            case TokenKind::LParen: ++depth; continue;
            case TokenKind::RParen: if (depth > 0) --depth; continue;
            case TokenKind::Semicolon: if (depth == 0) return i; continue;
            default: break;
            }
            // Words inside parentheses are passed over, so the SELECT in "IF EXISTS (SELECT ...)
            // DELETE ..." does not end the condition, while DELETE does.
            if (depth > 0 || tok.kind != TokenKind::Word)
                continue;
            if (tok.keyword == Kw::CASE) {
                ++caseDepth;
            } else if (tok.keyword == Kw::END) {
                if (caseDepth > 0)
                    --caseDepth;
            } else if (caseDepth == 0 && StartsStatement(i)) {
                return i;
            }
        }
    }

    int Simple(int i)
    {
        // The first word decides which later keywords may continue the statement. The loop starts
        // at i + 1, so this word is not taken for the start of the next statement.
        Kw kind = KwAt(i);
        bool insertHasSource = false;
        int depth = 0;
        int caseDepth = 0;
        if (t[i].kind == TokenKind::LParen)
            ++depth;
        for (int j = i + 1;; ++j) {
            const Token& tok = t[j];
            switch (tok.kind) {
            case TokenKind::End:
                return j;
            case TokenKind::LParen:
                ++depth;
                continue;
            case TokenKind::RParen:
                if (depth > 0)
                    --depth;
                continue;
            case TokenKind::Semicolon:
                if (depth > 0)
                    continue;
                // "EXEC P0000003;1": the number of a procedure in its group.
                if ((kind == Kw::EXEC || kind == Kw::EXECUTE) && IsProcedureName(i + 1, j)
                    && t[j + 1].kind == TokenKind::Number && !tok.spaceBefore && !t[j + 1].spaceBefore) {
                    // Steps onto the number, and the loop's own increment then passes it. "EXEC
                    // P;1" is thus one statement, while "EXEC P; 1", with a blank, ends at the
                    // semicolon.
                    ++j;
                    continue;
                }
                return j;
            default:
                break;
            }
            if (depth > 0 || tok.kind != TokenKind::Word || tok.keyword == Kw::None)
                continue;
            const Kw k = tok.keyword;
            if (k == Kw::CASE) {
                ++caseDepth;
                continue;
            }
            if (k == Kw::END) {
                if (caseDepth > 0)
                    --caseDepth;
                continue;
            }
            if (caseDepth > 0)
                continue;
            if (k == Kw::ELSE)
                return j;  // ends the body of an IF
            // After its source an INSERT takes no further SELECT: "INSERT INTO T VALUES (1) SELECT
            // 2" is two statements. VALUES and DEFAULT begin no statement, so they must be noted
            // before the test below skips them.
            if (kind == Kw::INSERT && (k == Kw::VALUES || k == Kw::DEFAULT))
                insertHasSource = true;
            if (!StartsStatement(j))
                continue;
            if (!Continues(kind, insertHasSource, j))
                return j;
            // Set after Continues has answered, because that answer depends on the source not
            // having been seen yet. In "INSERT INTO T SELECT 1 SELECT 2" the first SELECT
            // continues the INSERT and the second one ends it.
            if (kind == Kw::INSERT && (k == Kw::SELECT || k == Kw::EXEC || k == Kw::EXECUTE))
                insertHasSource = true;
            // From here the rules of the served statement apply. Without the change of kind, "WITH
            // C AS (SELECT 1) SELECT * FROM C SELECT 2" would swallow the last SELECT.
            if (kind == Kw::WITH && (k == Kw::SELECT || k == Kw::INSERT || k == Kw::UPDATE || k == Kw::DELETE))
                kind = k;  // the statement that the common table expressions serve
        }
    }

    // Tokens [from, to) spell a (possibly qualified) name.
    bool IsProcedureName(int from, int to) const
    {
        // EXEC @r = name
        if (t[from].kind == TokenKind::Variable && t[from + 1].kind == TokenKind::Operator)
            from += 2;
        // Nothing between EXEC and the semicolon is not a name, so "EXEC ;" ends there.
        if (from >= to)
            return false;
        for (int k = from; k < to; ++k) {
            const TokenKind kk = t[k].kind;
            if (kk != TokenKind::Word && kk != TokenKind::QuotedName && kk != TokenKind::Dot)
                return false;
        }
        return true;
    }

    bool Continues(Kw kind, bool insertHasSource, int j) const
    {
        const Kw k = KwAt(j);
        // Simple calls this with j past its first token, so j - 1 is within the list.
        const Kw prev = KwAt(j - 1);
        switch (k) {
        case Kw::SELECT:
            if (prev == Kw::UNION || prev == Kw::ALL || prev == Kw::EXCEPT || prev == Kw::INTERSECT)
                return true;
            if (kind == Kw::INSERT && !insertHasSource)
                return true;
            // CREATE ... AS SELECT keeps its query. The AS must stand directly before the SELECT.
            return kind == Kw::WITH || (kind == Kw::CREATE && prev == Kw::AS);
        case Kw::INSERT:
        case Kw::UPDATE:
        case Kw::DELETE:
            // ON covers the foreign key actions (ON DELETE, ON UPDATE), FOR a trailing FOR UPDATE.
            return prev == Kw::ON || prev == Kw::FOR || kind == Kw::WITH;
        case Kw::EXEC:
        case Kw::EXECUTE:
            return kind == Kw::INSERT && !insertHasSource;
        case Kw::DROP:
            // The word after DROP decides: "ALTER TABLE T DROP COLUMN A" is one statement, but
            // "ALTER TABLE T ADD A INT DROP TABLE U" is split before DROP.
            return kind == Kw::ALTER && (KwAt(j + 1) == Kw::COLUMN || KwAt(j + 1) == Kw::CONSTRAINT);
        case Kw::ALTER:
            return kind == Kw::ALTER && KwAt(j + 1) == Kw::COLUMN;
        case Kw::IF:
            // DROP TABLE IF EXISTS, CREATE TABLE IF NOT EXISTS
            return (kind == Kw::DROP && KwAt(j + 1) == Kw::EXISTS)
                || (kind == Kw::CREATE && KwAt(j + 1) == Kw::NOT && KwAt(j + 2) == Kw::EXISTS);
        default:
            return false;
        }
    }
};

} // namespace

std::vector<StatementSpan> SplitStatements(const std::vector<Token>& tokens)
{
    return Splitter(tokens).Run();
}

QStringList SplitStatementTexts(QStringView text)
{
    const std::vector<Token> tokens = Tokenize(text);
    QStringList out;
    for (const StatementSpan& s : SplitStatements(tokens)) {
        const int from = tokens[s.first].pos;
        // A span holds at least one token, so end - 1 is valid. Comments between two tokens of a
        // statement stay in its text; those before its first or after its last token are lost.
        const int to = tokens[s.end - 1].End();
        out.append(text.mid(from, to - from).toString());
    }
    return out;
}

} // namespace platform::sql
