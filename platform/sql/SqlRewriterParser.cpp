// Recursive-descent parser of the T-SQL subset (see SqlRewriterAst.h).

#include "platform/sql/SqlRewriterAst.h"
#include "platform/sql/SqlSplitter.h"

#include "platform/core/Errors.h"

#include <algorithm>

namespace platform::sql::ast {

namespace {

// Words that may name a column or table although they are keywords here.
bool IsNameKeyword(Kw k)
{
    // Kw::None stands for a word that is no keyword at all, so this list decides what Ident,
    // ParseName and a bare alias accept. Adding a word here has wide effects: were LEFT in the
    // list, "FROM T LEFT JOIN U" would read LEFT as the alias of T and the join would be lost.
    switch (k) {
    case Kw::None: case Kw::GO: case Kw::INDEX: case Kw::OUT: case Kw::OUTPUT: case Kw::PARTITION: case Kw::TIES:
        return true;
    default:
        return false;
    }
}

// Reads the token list once from front to back, with a few tokens of lookahead and no
// backtracking. Each Parse method expects p on the first token of its construct and leaves it just
// after the last, which is how the half-open [first, end) ranges of the nodes arise. Errors leave
// by exception through Fail, so no method returns a null node to signal one. Besides the tree,
// names, bare aliases and "dbo." prefixes are noted in the batch as they are met.
class Parser {
public:
    // The parser holds references and a view into the batch, not copies. The batch must outlive
    // it, and its text and tokens must not change while it runs.
    Parser(Batch& batch) : b(batch), t(batch.tokens), s(batch.text), ar(batch.arena) {}

    // Parses the batch one span of the splitter at a time. Setting m_end to the end of the span
    // makes KindAt report End there, so no statement can read into the next one, however its
    // grammar would go on.
    void Run()
    {
        for (const StatementSpan& span : SplitStatements(t)) {
            p = span.first;
            m_end = span.end;
            Stmt* st = ParseStatement();
            // A statement parser stops at the first token it cannot use and does not complain
            // itself. This check turns such a leftover into an error: in "SELECT A FROM T WHERE A
            // = 1 = 2" the second "=" is reported here.
            if (p < m_end)
                Fail(QStringLiteral("Unexpected %1").arg(Describe(p)));
            b.statements.push_back(st);
        }
        m_end = int(t.size()) - 1;
        // std::unique removes adjacent repeats only, so the sort has to come first. Afterwards the
        // token indexes are strictly ascending.
        std::sort(b.identifiers.begin(), b.identifiers.end());
        b.identifiers.erase(std::unique(b.identifiers.begin(), b.identifiers.end()), b.identifiers.end());
        std::sort(b.bareAliases.begin(), b.bareAliases.end());
        std::sort(b.schemaPrefixes.begin(), b.schemaPrefixes.end());
    }

private:
    Batch& b;
    const std::vector<Token>& t;
    QStringView s;
    Arena& ar;
    // Index of the next unread token. The Is and At helpers look without moving it; the Accept and
    // Expect helpers step over the token when it matches.
    int p = 0;
    int m_end = 0;  // tokens from here on read as the end of the text

    // ---- token access ------------------------------------------------------

    TokenKind KindAt(int i) const { return i < m_end ? t[i].kind : TokenKind::End; }
    TokenKind Kind() const { return KindAt(p); }
    // A keyword counts only in a Word token. A quoted name such as [Order] has the kind
    // QuotedName, so it is not taken for the keyword ORDER and can serve as a name.
    Kw KwAt(int i) const { return KindAt(i) == TokenKind::Word ? t[i].keyword : Kw::None; }
    bool Is(Kw k) const { return KindAt(p) == TokenKind::Word && t[p].keyword == k; }
    bool IsAt(int i, Kw k) const { return KindAt(i) == TokenKind::Word && t[i].keyword == k; }
    // Consumes the keyword if it is next and tells whether it did. Calls that ignore the result
    // read an optional word, such as the AS in DECLARE.
    bool Accept(Kw k)
    {
        if (!Is(k))
            return false;
        ++p;
        return true;
    }
    bool IsKind(TokenKind k) const { return Kind() == k; }
    bool AcceptKind(TokenKind k)
    {
        if (!IsKind(k))
            return false;
        ++p;
        return true;
    }
    QStringView Text(int i) const { return TokenText(s, t[i]); }
    // Whether token i is the plain word `word` (any case), not a keyword.
    bool IsWord(int i, QStringView word) const
    {
        // For words the grammar needs in one place but that have no keyword value tested here,
        // such as ROWS or STATISTICS. They stay usable as ordinary names elsewhere.
        return KindAt(i) == TokenKind::Word && Text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool IsOpAt(int i, QStringView op) const { return KindAt(i) == TokenKind::Operator && Text(i) == op; }
    bool IsOp(QStringView op) const { return IsOpAt(p, op); }

    QString Describe(int i) const
    {
        if (KindAt(i) == TokenKind::End)
            return QStringLiteral("end of statement");
        return QStringLiteral("'%1'").arg(Text(i));
    }

    [[noreturn]] void Fail(const QString& message) const
    {
        // The error points at the current token. At the end of a statement there is none, so the
        // position just after the statement's last token is used, or 0 when no token precedes
        // m_end.
        const int at = p < m_end ? t[p].pos : (m_end > 0 ? t[m_end - 1].End() : 0);
        ThrowSqlSyntax(s, at, message);
    }
    [[noreturn]] void Expected(const char* what) const
    {
        Fail(QStringLiteral("%1 expected, found %2").arg(QLatin1String(what), Describe(p)));
    }
    void Expect(Kw k, const char* what)
    {
        if (!Accept(k))
            Expected(what);
    }
    void ExpectKind(TokenKind k, const char* what)
    {
        if (!AcceptKind(k))
            Expected(what);
    }

    bool IsNameToken(int i) const
    {
        // Quoted and temporary names qualify whatever they spell; a plain word has to pass
        // IsNameKeyword.
        switch (KindAt(i)) {
        case TokenKind::Word: return IsNameKeyword(t[i].keyword);
        case TokenKind::QuotedName:
        case TokenKind::TempName: return true;
        default: return false;
        }
    }

    int Ident()
    {
        if (!IsNameToken(p))
            Expected("A name");
        // Noting the token here means that whatever is read through Ident is later treated as an
        // object name. A caller reading a name of another sort has to take the entry out again, as
        // COLLATE does.
        b.identifiers.push_back(p);
        return p++;
    }

    // ---- names -------------------------------------------------------------

    bool IsDbo(int i) const
    {
        // Both dbo and [DBO] match. The quoted form is compared by its value, without the quoting.
        if (KindAt(i) == TokenKind::Word)
            return Text(i).compare(u"dbo", Qt::CaseInsensitive) == 0;
        if (KindAt(i) == TokenKind::QuotedName)
            return QuotedNameValue(s, t[i]).compare(u"dbo", Qt::CaseInsensitive) == 0;
        return false;
    }

    // A name of up to `maxParts` parts. When it has all of them, the first
    // is a schema: "dbo." is dropped when rendered, any other schema or a
    // database name is refused.
    Name ParseName(int maxParts)
    {
        Name n;
        n.first = p;
        if (!IsNameToken(p))
            Expected("A name");
        n.parts.push_back(p++);
        // A dot is taken only when a name follows it. In "T.*" the loop therefore stops before the
        // dot, and ParseSelectItem steps over the dot and the star itself.
        while (IsKind(TokenKind::Dot) && IsNameToken(p + 1)) {
            ++p;
            n.parts.push_back(p++);
        }
        // Two dots in a row, as in "Db..T", leave out the schema after a database name. Without
        // this test the first dot would be left over and reported as a mere unexpected token.
        if (IsKind(TokenKind::Dot) && KindAt(p + 1) == TokenKind::Dot)
            Fail(QStringLiteral("Names of other databases are not supported"));
        n.end = p;
        const int count = int(n.parts.size());
        // With maxParts 3, "T.Col" has two parts and passes with T as its qualifier, "dbo.T.Col"
        // passes because its first part is dbo, and "x.T.Col" fails. Four parts fail whatever they
        // are, even when dbo is among them.
        if (count > maxParts || (count == maxParts && maxParts > 1 && !IsDbo(n.parts[0]))) {
            // Going back to the start makes the error point at the first part of the name instead
            // of the token after it.
            p = n.first;
            Fail(QStringLiteral("Only the schema dbo may qualify a name"));
        }
        if (count == maxParts && maxParts > 1) {
            // The range runs from the dbo token up to the next part, so it covers dbo and its dot.
            // It has to be noted before the erase below removes the first part. The name's own
            // first still points at the dbo token.
            b.schemaPrefixes.push_back({n.parts[0], n.parts[1]});
            n.parts.erase(n.parts.begin());
        }
        // Runs after the schema part is erased, so dbo itself is not listed as an identifier.
        for (int part : n.parts)
            b.identifiers.push_back(part);
        return n;
    }
    Name ParseTableName() { return ParseName(2); }

    // [AS] alias, or none.
    int ParseAlias(bool allowString)
    {
        // A string alias, as in "A AS 'Total'", is accepted only after AS and only where the
        // caller allows it, which is in a select list. It is listed as an identifier like any
        // other alias.
        if (Accept(Kw::AS)) {
            if (allowString && IsKind(TokenKind::String)) {
                b.identifiers.push_back(p);
                return p++;
            }
            return Ident();
        }
        if (IsNameToken(p)) {
            // The token goes into both lists: into bareAliases here and into identifiers through
            // Ident.
            b.bareAliases.push_back(p);
            return Ident();
        }
        return -1;
    }

    // ---- types -------------------------------------------------------------

    TypeSpec* ParseType()
    {
        if (KindAt(p) != TokenKind::Word && KindAt(p) != TokenKind::QuotedName)
            Expected("A type");
        // Arena storage is a deque that grows at its end, so nodes made earlier stay where they
        // are. Raw pointers to them remain valid while nested constructs add more.
        TypeSpec* ty = ar.Make<TypeSpec>();
        ty->first = p;
        // A "dbo." before a type is skipped for the base name but stays inside the type's range,
        // since first is already set.
        if (IsDbo(p) && KindAt(p + 1) == TokenKind::Dot)
            p += 2;
        ty->base = (KindAt(p) == TokenKind::QuotedName ? QuotedNameValue(s, t[p]) : Text(p).toString()).toLower();
        ++p;
        // "double precision" is the one type name of two words. It is stored as "float", so later
        // rules meet a single spelling.
        if (ty->base == u"double" && KindAt(p) == TokenKind::Word && Text(p).compare(u"precision", Qt::CaseInsensitive) == 0) {
            ty->base = QStringLiteral("float");
            ++p;
        }
        // "numeric(19, 6)" gives arg1 = 19 and arg2 = 6, "nvarchar(20)" leaves arg2 at -1, and
        // "varchar(max)" sets max and leaves both at -1. Whether the numbers suit the type is not
        // checked here.
        if (AcceptKind(TokenKind::LParen)) {
            if (KindAt(p) == TokenKind::Word && Text(p).compare(u"max", Qt::CaseInsensitive) == 0) {
                ty->max = true;
                ++p;
            } else {
                ty->arg1 = ParseTypeNumber();
                if (AcceptKind(TokenKind::Comma))
                    ty->arg2 = ParseTypeNumber();
            }
            ExpectKind(TokenKind::RParen, "')'");
        }
        ty->end = p;
        return ty;
    }

    int ParseTypeNumber()
    {
        if (!IsKind(TokenKind::Number))
            Expected("A number");
        bool ok = false;
        // The conversion fails for a fraction or a value beyond int, and a negative value is
        // refused too. The seed and step of a column's IDENTITY are read by this method as well,
        // so they have the same limits; 0 passes.
        const int v = Text(p).toInt(&ok);
        if (!ok || v < 0)
            Fail(QStringLiteral("Invalid type size %1").arg(Text(p)));
        ++p;
        return v;
    }

    // ---- statements --------------------------------------------------------

    Stmt* NewStmt(StmtKind kind, int first)
    {
        Stmt* st = ar.Make<Stmt>();
        st->kind = kind;
        st->first = first;
        return st;
    }

    Stmt* ParseStatement()
    {
        // Dispatches on the leading keyword. It is called by Run for each span and by ParseIf for
        // each branch, so a nested statement takes the same path as one at the top.
        const int first = p;
        Stmt* st = nullptr;
        switch (KwAt(p)) {
        case Kw::SELECT:
        case Kw::WITH:
            if (Is(Kw::WITH))
                st = ParseWith();
            else {
                st = NewStmt(StmtKind::Select, first);
                st->query = ParseQuery(true);
            }
            break;
        case Kw::INSERT: st = ParseInsert(nullptr); break;
        case Kw::UPDATE:
            // UPDATE STATISTICS name (a table named Statistics is updated
            // by UPDATE Statistics SET …).
            if (IsWord(p + 1, u"STATISTICS") && KwAt(p + 2) != Kw::SET) {
                st = NewStmt(StmtKind::Analyze, first);
                p += 2;
                st->target = ParseTableName();
                break;
            }
            st = ParseUpdate();
            break;
        case Kw::DELETE: st = ParseDelete(); break;
        case Kw::CREATE: st = ParseCreate(); break;
        case Kw::DROP: st = ParseDrop(); break;
        case Kw::ALTER: st = ParseAlter(); break;
        case Kw::TRUNCATE:
            st = NewStmt(StmtKind::Truncate, first);
            ++p;
            Expect(Kw::TABLE, "TABLE");
            st->target = ParseTableName();
            break;
        case Kw::IF: st = ParseIf(); break;
        case Kw::DECLARE: st = ParseDeclare(); break;
        case Kw::EXEC:
        case Kw::EXECUTE: st = ParseExec(); break;
        case Kw::ELSE: Fail(QStringLiteral("ELSE without IF"));
        case Kw::WHILE: case Kw::BEGIN: case Kw::COMMIT: case Kw::ROLLBACK: case Kw::PRINT:
        case Kw::RETURN: case Kw::GOTO: case Kw::WAITFOR: case Kw::OPEN: case Kw::FETCH:
        case Kw::MERGE: case Kw::USE: case Kw::RAISERROR: case Kw::SET: case Kw::CURSOR:
            // Known T-SQL statements outside the subset get a message with their own name, which
            // says more than the general one in the default case.
            Fail(QStringLiteral("%1 statements are not supported").arg(Text(p).toString().toUpper()));
        default:
            // A query may open with a parenthesis, as in "(SELECT ...) UNION (SELECT ...)";
            // ParseQueryBody sorts out the terms.
            if (IsKind(TokenKind::LParen)) {
                st = NewStmt(StmtKind::Select, first);
                st->query = ParseQuery(true);
                break;
            }
            Fail(QStringLiteral("A statement expected, found %1").arg(Describe(p)));
        }
        // The end is set here for every kind of statement. The methods called above leave it
        // alone, so a new one need not set it, but it must leave p just after its last token.
        st->end = p;
        return st;
    }

    // WITH ctes SELECT ... | WITH ctes INSERT ...
    Stmt* ParseWith()
    {
        const int first = p;
        Query* q = ar.Make<Query>();
        q->first = p;
        // The common table expressions are read before it is known which statement they belong to.
        // A SELECT continues in the same Query node, while ParseInsert moves them over to its
        // source query.
        ParseCtes(q);
        if (Is(Kw::SELECT) || IsKind(TokenKind::LParen)) {
            Stmt* st = NewStmt(StmtKind::Select, first);
            ParseQueryBody(q, true);
            st->query = q;
            return st;
        }
        if (Is(Kw::INSERT))
            return ParseInsert(q);
        Fail(QStringLiteral("WITH is supported before SELECT and INSERT only"));
    }

    void ParseCtes(Query* q)
    {
        q->withToken = p;
        Expect(Kw::WITH, "WITH");
        do {
            Cte c;
            c.first = p;
            c.nameToken = Ident();
            if (AcceptKind(TokenKind::LParen)) {
                do
                    c.columns.push_back(Ident());
                while (AcceptKind(TokenKind::Comma));
                ExpectKind(TokenKind::RParen, "')'");
            }
            Expect(Kw::AS, "AS");
            ExpectKind(TokenKind::LParen, "'('");
            // INTO is refused inside a common table expression, as it is in each nested query;
            // only a query parsed with allowInto set may create a table.
            c.query = ParseQuery(false);
            ExpectKind(TokenKind::RParen, "')'");
            c.end = p;
            q->ctes.push_back(c);
        } while (AcceptKind(TokenKind::Comma));
    }

    Stmt* ParseIf()
    {
        Stmt* st = NewStmt(StmtKind::If, p);
        ++p;
        // The condition has no closing keyword. It ends where the expression grammar finds nothing
        // more to take, and the next token must start a statement.
        st->condition = ParseExpr();
        if (KindAt(p) == TokenKind::End)
            Fail(QStringLiteral("A statement expected after the IF condition"));
        st->thenStmt = ParseStatement();
        // In "IF @a = 1 SELECT 1; ELSE SELECT 2" the semicolon belongs to the IF, so it is stepped
        // over only when ELSE follows. Any other semicolon is left to the caller.
        if (IsKind(TokenKind::Semicolon) && IsAt(p + 1, Kw::ELSE))
            ++p;
        // An inner IF is parsed completely by the call for thenStmt and takes an ELSE first. In
        // "IF a = 1 IF b = 2 SELECT 1 ELSE SELECT 2" the ELSE thus goes with b = 2.
        if (Accept(Kw::ELSE)) {
            if (KindAt(p) == TokenKind::End)
                Fail(QStringLiteral("A statement expected after ELSE"));
            st->elseStmt = ParseStatement();
        }
        return st;
    }

    Stmt* ParseDeclare()
    {
        Stmt* st = NewStmt(StmtKind::Declare, p);
        ++p;
        do {
            if (!IsKind(TokenKind::Variable))
                Expected("A variable");
            DeclareItem d;
            d.variable = p++;
            Accept(Kw::AS);
            // This has to come before ParseType, which takes any word as a type name and would
            // accept CURSOR as one.
            if (Is(Kw::TABLE) || Is(Kw::CURSOR))
                Fail(QStringLiteral("%1 variables are not supported").arg(Text(p).toString().toUpper()));
            d.type = ParseType();
            if (IsOp(u"=")) {
                ++p;
                d.init = ParseExpr();
            }
            st->declares.push_back(d);
        } while (AcceptKind(TokenKind::Comma));
        return st;
    }

    Stmt* ParseExec()
    {
        Stmt* st = NewStmt(StmtKind::Exec, p);
        ++p;
        if (IsKind(TokenKind::LParen) || IsKind(TokenKind::String) || IsKind(TokenKind::NString))
            Fail(QStringLiteral("EXEC of an SQL text is not supported"));
        // "EXEC @r = P" is told from "EXEC @r" by the token after the variable. The first keeps @r
        // for the return value; the second names the procedure by a variable and is refused below.
        if (IsKind(TokenKind::Variable) && IsOpAt(p + 1, u"=")) {
            st->returnVariable = p;
            p += 2;
        }
        if (IsKind(TokenKind::Variable))
            Fail(QStringLiteral("EXEC of a procedure named by a variable is not supported"));
        st->procedure = ParseName(2);
        // In "P;1" the semicolon is part of the procedure name. Only a number right after it gives
        // it that meaning.
        if (IsKind(TokenKind::Semicolon) && KindAt(p + 1) == TokenKind::Number) {
            st->procedureNumber = p + 1;
            p += 2;
        }
        if (KindAt(p) == TokenKind::End)
            return st;
        do {
            ExecArg a;
            a.first = p;
            // "@p = 5" is read as a named argument here. Given to ParseExpr as a whole, it would
            // become a comparison of @p with 5.
            if (IsKind(TokenKind::Variable) && IsOpAt(p + 1, u"=")) {
                a.name = p;
                p += 2;
            }
            if (Is(Kw::DEFAULT)) {
                Expr* e = ar.Make<Expr>();
                e->kind = ExprKind::Default;
                e->first = p;
                e->end = ++p;
                a.value = e;
            } else {
                a.value = ParseExpr();
            }
            // In "@x OUTPUT" the expression ends after @x, because OUTPUT is no operator and
            // ParseExpr reads no aliases. The word is therefore still there to be tested.
            if (Accept(Kw::OUTPUT) || Accept(Kw::OUT))
                a.output = true;
            a.end = p;
            st->execArgs.push_back(a);
        } while (AcceptKind(TokenKind::Comma));
        return st;
    }

    Stmt* ParseInsert(Query* ctes)
    {
        Stmt* st = NewStmt(StmtKind::Insert, ctes ? ctes->first : p);
        Expect(Kw::INSERT, "INSERT");
        if (Is(Kw::INTO))
            st->targetKeyword = p++;
        st->target = ParseTableName();
        // A parenthesis after the table opens either a column list or the source query. "T (A, B)"
        // is a list; in "T (SELECT ..." the parenthesis is left for ParseQuery below. Without a
        // list, columns stays empty and columnsFirst stays -1.
        if (IsKind(TokenKind::LParen) && !IsAt(p + 1, Kw::SELECT) && !IsAt(p + 1, Kw::WITH)) {
            st->columnsFirst = p;
            ++p;
            do
                st->columns.push_back(Ident());
            while (AcceptKind(TokenKind::Comma));
            ExpectKind(TokenKind::RParen, "')'");
            st->columnsEnd = p;
        }
        if (Is(Kw::VALUES)) {
            st->valuesToken = p++;
            // Each parenthesized row becomes one entry of values. Neither the rows among
            // themselves nor the column list are compared in length here.
            do {
                ExpectKind(TokenKind::LParen, "'('");
                std::vector<Expr*> row;
                do
                    row.push_back(ParseExpr());
                while (AcceptKind(TokenKind::Comma));
                ExpectKind(TokenKind::RParen, "')'");
                st->values.push_back(std::move(row));
            } while (AcceptKind(TokenKind::Comma));
        } else if (Is(Kw::DEFAULT)) {
            ++p;
            Expect(Kw::VALUES, "VALUES");
            st->defaultValues = true;
        } else if (Is(Kw::SELECT) || Is(Kw::WITH) || IsKind(TokenKind::LParen)) {
            st->query = ParseQuery(false);
        } else if (Is(Kw::EXEC) || Is(Kw::EXECUTE)) {
            Fail(QStringLiteral("INSERT ... EXEC is not supported"));
        } else {
            Expected("VALUES or SELECT");
        }
        if (ctes) {
            if (!st->query)
                Fail(QStringLiteral("WITH needs INSERT ... SELECT"));
            // The common table expressions lead the statement; keep them on
            // the source query so that they are rendered with it.
            st->query->withToken = ctes->withToken;
            // withToken now lies before the query's own first token, unlike in a query that was
            // parsed with its own WITH. Code that works on the range of the source query must not
            // expect the WITH inside it.
            st->query->ctes = std::move(ctes->ctes);
        }
        return st;
    }

    Stmt* ParseUpdate()
    {
        Stmt* st = NewStmt(StmtKind::Update, p);
        ++p;
        if (Is(Kw::TOP))
            Fail(QStringLiteral("UPDATE TOP is not supported"));
        st->target = ParseTableName();
        Expect(Kw::SET, "SET");
        do {
            SetItem item;
            item.first = p;
            if (IsKind(TokenKind::Variable)) {
                item.variable = p++;
                if (!IsOp(u"="))
                    Expected("'='");
                ++p;
                item.value = ParseExpr();
            } else {
                // The target is read as a name and not as an expression, because ParseExpr would
                // take "A = 1" as a comparison. Three parts allow "dbo.T.A" as well as "T.A" and
                // "A".
                item.column = ParseName(3);
                if (!IsOp(u"=")) {
                    // Two operator tokens in a row, such as "+" and "=", are taken for a compound
                    // assignment, which gets a message of its own.
                    if (KindAt(p) == TokenKind::Operator && KindAt(p + 1) == TokenKind::Operator)
                        Fail(QStringLiteral("Compound assignment is not supported"));
                    Expected("'='");
                }
                ++p;
                item.value = ParseExpr();
            }
            item.end = p;
            st->sets.push_back(item);
        } while (AcceptKind(TokenKind::Comma));
        if (Is(Kw::FROM)) {
            st->fromToken = p++;
            ParseFromList(st->from);
        }
        if (Is(Kw::WHERE)) {
            st->whereToken = p++;
            st->where = ParseExpr();
        }
        return st;
    }

    Stmt* ParseDelete()
    {
        Stmt* st = NewStmt(StmtKind::Delete, p);
        ++p;
        if (Is(Kw::TOP))
            Fail(QStringLiteral("DELETE TOP is not supported"));
        if (Is(Kw::FROM))
            st->targetKeyword = p++;
        st->target = ParseTableName();
        // The first FROM is optional and only introduces the target. In "DELETE T FROM T JOIN U
        // ..." the word is found here, after the target, and refused.
        if (Is(Kw::FROM))
            Fail(QStringLiteral("DELETE with a second FROM clause is not supported"));
        if (Is(Kw::WHERE)) {
            st->whereToken = p++;
            st->where = ParseExpr();
        }
        return st;
    }

    Stmt* ParseCreate()
    {
        const int first = p;
        ++p;
        if (Accept(Kw::TABLE)) {
            Stmt* st = NewStmt(StmtKind::CreateTable, first);
            st->target = ParseTableName();
            // Looks at the last part, which is the table itself. The token kind decides, not the
            // spelling.
            st->temporaryTarget = KindAt(st->target.Last()) == TokenKind::TempName;
            ExpectKind(TokenKind::LParen, "'('");
            do {
                // These words cannot start a column definition. Testing them first gives a message
                // about constraints, where ParseColumnDef would report a missing name.
                if (Is(Kw::CONSTRAINT) || Is(Kw::PRIMARY) || Is(Kw::UNIQUE) || Is(Kw::FOREIGN) || Is(Kw::CHECK))
                    Fail(QStringLiteral("Table constraints are not supported; declare keys with their column or an index"));
                st->columnDefs.push_back(ParseColumnDef());
            } while (AcceptKind(TokenKind::Comma));
            ExpectKind(TokenKind::RParen, "')'");
            return st;
        }
        Stmt* st = NewStmt(StmtKind::CreateIndex, first);
        if (Accept(Kw::UNIQUE))
            st->unique = true;
        if (Is(Kw::CLUSTERED) || Is(Kw::NONCLUSTERED))
            st->clustered = p++;
        if (!Accept(Kw::INDEX))
            Fail(QStringLiteral("CREATE %1 is not supported").arg(Text(p).toString().toUpper()));
        st->indexName = Ident();
        Expect(Kw::ON, "ON");
        st->target = ParseTableName();
        ExpectKind(TokenKind::LParen, "'('");
        do {
            st->columns.push_back(Ident());
            // The direction has to be read before the next line consumes it. That line steps over
            // at most one of ASC and DESC.
            const bool desc = Is(Kw::DESC);
            Accept(Kw::ASC) || Accept(Kw::DESC);
            // columns, keyEnds and keyDesc grow together and share their index. For "(A, B DESC)"
            // the ends are the tokens A and DESC, and the flags are false and true.
            st->keyEnds.push_back(p - 1);
            st->keyDesc.push_back(desc);
        } while (AcceptKind(TokenKind::Comma));
        ExpectKind(TokenKind::RParen, "')'");
        // A partial index: only the rows its condition holds for.
        if (Is(Kw::WHERE)) {
            st->whereToken = p++;
            st->where = ParseExpr();
        }
        return st;
    }

    ColumnDef ParseColumnDef()
    {
        ColumnDef c;
        c.first = p;
        c.name = Ident();
        c.type = ParseType();
        // The attributes may come in any order. The loop ends at the first token that starts none
        // of them, normally the comma or the closing parenthesis of the list.
        for (;;) {
            if (Is(Kw::IDENTITY)) {
                c.identityFirst = p++;
                // "IDENTITY" alone keeps the seed and step of 1 and 1 from the struct;
                // "IDENTITY(100, 5)" stores 100 and 5. Inside the parentheses both numbers are
                // required.
                if (AcceptKind(TokenKind::LParen)) {
                    c.identitySeed = ParseTypeNumber();
                    ExpectKind(TokenKind::Comma, "','");
                    c.identityStep = ParseTypeNumber();
                    ExpectKind(TokenKind::RParen, "')'");
                }
                c.identityEnd = p;
            } else if (Is(Kw::COLLATE)) {
                c.collateFirst = p++;
                Ident();
                b.identifiers.pop_back();  // a collation name is not an object
                c.collateEnd = p;
            } else if (Is(Kw::NULL_)) {
                c.nullFirst = p++;
                c.nullEnd = p;
            } else if (Is(Kw::NOT) && IsAt(p + 1, Kw::NULL_)) {
                c.nullFirst = p;
                p += 2;
                c.nullEnd = p;
                c.notNull = true;
            } else if (Is(Kw::PRIMARY)) {
                c.pkFirst = p++;
                Expect(Kw::KEY, "KEY");
                if (Is(Kw::CLUSTERED) || Is(Kw::NONCLUSTERED))
                    c.clustered = p++;
                c.pkEnd = p;
                c.primaryKey = true;
            } else if (Is(Kw::DEFAULT)) {
                ++p;
                // "DEFAULT 0 NOT NULL" works because Predicate takes a NOT after an operand only
                // before IN, LIKE or BETWEEN. The expression ends at 0, and the loop reads NOT
                // NULL next.
                c.defaultValue = ParseExpr();
            } else if (Is(Kw::UNIQUE)) {
                ++p;
            } else if (Is(Kw::CONSTRAINT) || Is(Kw::REFERENCES) || Is(Kw::CHECK)) {
                Fail(QStringLiteral("Column constraints other than NULL, NOT NULL, DEFAULT, PRIMARY KEY and UNIQUE are not supported"));
            } else {
                break;
            }
        }
        c.end = p;
        return c;
    }

    Stmt* ParseDrop()
    {
        Stmt* st = NewStmt(StmtKind::Drop, p);
        ++p;
        if (Is(Kw::TABLE) || Is(Kw::VIEW) || Is(Kw::INDEX)) {
            st->dropKind = t[p].keyword;
            ++p;
        } else {
            Fail(QStringLiteral("DROP %1 is not supported").arg(Text(p).toString().toUpper()));
        }
        if (Is(Kw::IF)) {
            ++p;
            Expect(Kw::EXISTS, "EXISTS");
            st->ifExists = true;
        }
        do {
            // An index may be named through its table, so "T.IX" keeps both parts and "dbo.T.IX"
            // loses its schema. Tables and views have at most the schema before the name.
            Name n = ParseName(st->dropKind == Kw::INDEX ? 3 : 2);
            if (st->dropKind == Kw::INDEX && Is(Kw::ON)) {
                ++p;
                st->target = ParseTableName();
            }
            st->dropNames.push_back(n);
        } while (AcceptKind(TokenKind::Comma));
        return st;
    }

    Stmt* ParseAlter()
    {
        const int first = p;
        ++p;
        Expect(Kw::TABLE, "TABLE");
        // The target comes before the word that decides the kind of statement, so it is held in a
        // local until the node can be made.
        Name target = ParseTableName();
        if (Accept(Kw::ALTER)) {
            Stmt* st = NewStmt(StmtKind::AlterColumn, first);
            st->target = target;
            Expect(Kw::COLUMN, "COLUMN");
            st->alterColumn = Ident();
            st->alterType = ParseType();
            if (Is(Kw::COLLATE)) {
                ++p;
                Ident();
                // As in ParseColumnDef, the collation name must not stay among the identifiers.
                // Here no range is kept for it either.
                b.identifiers.pop_back();
            }
            if (Is(Kw::NULL_)) {
                // alterNullFirst tells a written NULL from no statement about nulls at all.
                // alterNotNull is false in both cases, so it is not enough by itself.
                st->alterNullFirst = p++;
            } else if (Is(Kw::NOT) && IsAt(p + 1, Kw::NULL_)) {
                st->alterNullFirst = p;
                p += 2;
                st->alterNotNull = true;
            }
            return st;
        }
        Stmt* st = NewStmt(StmtKind::AlterTable, first);
        st->target = target;
        if (Accept(Kw::ADD)) {
            if (Is(Kw::CONSTRAINT) || Is(Kw::PRIMARY) || Is(Kw::UNIQUE) || Is(Kw::FOREIGN) || Is(Kw::CHECK))
                Fail(QStringLiteral("ALTER TABLE ADD CONSTRAINT is not supported"));
            Accept(Kw::COLUMN);
            do
                st->columnDefs.push_back(ParseColumnDef());
            while (AcceptKind(TokenKind::Comma));
            return st;
        }
        if (Accept(Kw::DROP)) {
            Expect(Kw::COLUMN, "COLUMN");
            // In an AlterTable statement, ADD fills columnDefs and DROP COLUMN fills columns; the
            // list that is not empty tells which of the two was written.
            do
                st->columns.push_back(Ident());
            while (AcceptKind(TokenKind::Comma));
            return st;
        }
        Expected("ALTER COLUMN, ADD or DROP COLUMN");
    }

    // ---- queries -----------------------------------------------------------

    Query* ParseQuery(bool allowInto)
    {
        Query* q = ar.Make<Query>();
        q->first = p;
        if (Is(Kw::WITH))
            ParseCtes(q);
        ParseQueryBody(q, allowInto);
        return q;
    }

    void ParseQueryBody(Query* q, bool allowInto)
    {
        // The set operator is read after one term but stored with the next. "A UNION ALL B EXCEPT
        // C" gives three terms with the operators none, UNION and EXCEPT. The list is flat: no
        // precedence among the operators is worked out here.
        int op = -1;
        for (;;) {
            QueryTerm term;
            term.first = p;
            term.opToken = op;
            if (IsKind(TokenKind::LParen)) {
                ++p;
                term.paren = ParseQuery(false);
                ExpectKind(TokenKind::RParen, "')'");
            } else {
                if (!Is(Kw::SELECT))
                    Expected("SELECT");
                // The test needs the list as it was before this term is added, so that only the
                // first SELECT may have an INTO.
                term.spec = ParseSpec(allowInto && q->terms.empty());
            }
            term.end = p;
            q->terms.push_back(term);
            if (Is(Kw::UNION) || Is(Kw::EXCEPT) || Is(Kw::INTERSECT)) {
                op = p++;
                // ALL is not stored. It can be found as the token right after opToken.
                Accept(Kw::ALL);
                continue;
            }
            break;
        }
        // Read only after the last term, so the ORDER BY belongs to the whole set operation. A
        // single term can have its own when it is parenthesized, because it is then a Query
        // itself.
        if (Is(Kw::ORDER)) {
            q->orderToken = p++;
            Expect(Kw::BY, "BY");
            ParseOrderItems(q->orderBy);
        }
        q->end = p;
    }

    void ParseOrderItems(std::vector<OrderItem>& items)
    {
        do {
            OrderItem item;
            item.expr = ParseExpr();
            if (Is(Kw::ASC) || Is(Kw::DESC)) {
                item.desc = Is(Kw::DESC);
                item.dirToken = p++;
            }
            item.end = p;
            items.push_back(item);
        } while (AcceptKind(TokenKind::Comma));
    }

    QuerySpec* ParseSpec(bool allowInto)
    {
        QuerySpec* q = ar.Make<QuerySpec>();
        q->first = p;
        Expect(Kw::SELECT, "SELECT");
        if (Is(Kw::DISTINCT))
            q->distinctToken = p++;
        else
            Accept(Kw::ALL);
        if (Is(Kw::TOP)) {
            q->topFirst = p++;
            if (AcceptKind(TokenKind::LParen)) {
                q->top = ParseExpr();
                q->topParen = true;
                ExpectKind(TokenKind::RParen, "')'");
            } else if (IsKind(TokenKind::Number) || IsKind(TokenKind::Variable)) {
                // Without parentheses only the one token is read. ParseExpr would take the star in
                // "SELECT TOP 10 * FROM T" as a multiplication and then fail at FROM.
                q->top = Primary();
            } else {
                Expected("The row count of TOP");
            }
            if (Is(Kw::PERCENT))
                Fail(QStringLiteral("TOP ... PERCENT is not supported"));
            if (Is(Kw::WITH) && IsAt(p + 1, Kw::TIES))
                Fail(QStringLiteral("TOP ... WITH TIES is not supported"));
            q->topEnd = p;
        }
        do
            q->items.push_back(ParseSelectItem());
        while (AcceptKind(TokenKind::Comma));
        if (Is(Kw::INTO)) {
            if (!allowInto)
                Fail(QStringLiteral("SELECT ... INTO is allowed only in the first SELECT of a statement"));
            q->intoFirst = p++;
            q->into = ParseTableName();
            q->intoEnd = p;
        }
        if (Is(Kw::FROM)) {
            q->fromToken = p++;
            ParseFromList(q->from);
        }
        if (Is(Kw::WHERE)) {
            q->whereToken = p++;
            q->where = ParseExpr();
        }
        if (Is(Kw::GROUP)) {
            q->groupToken = p++;
            Expect(Kw::BY, "BY");
            do
                q->groupBy.push_back(ParseExpr());
            while (AcceptKind(TokenKind::Comma));
        }
        if (Is(Kw::HAVING)) {
            q->havingToken = p++;
            q->having = ParseExpr();
        }
        // The range ends after the last clause read here. An ORDER BY lies outside it, in the
        // enclosing Query.
        q->end = p;
        return q;
    }

    // q.* at p: name parts, dots, then '*'.
    bool AtQualifiedStar() const
    {
        // Looks ahead without moving p. "T.*" is found with i at p + 2 and "dbo.T.*" at p + 4,
        // while in "A * 2" no dot follows A, i stays at p and the answer is false.
        int i = p;
        if (!IsNameToken(i))
            return false;
        while (IsNameToken(i) && KindAt(i + 1) == TokenKind::Dot)
            i += 2;
        return IsOpAt(i, u"*") && i > p;
    }

    SelectItem ParseSelectItem()
    {
        SelectItem item;
        item.first = p;
        if (IsOp(u"*") || AtQualifiedStar()) {
            item.kind = SelectItem::Kind::Star;
            Expr* e = ar.Make<Expr>();
            e->kind = ExprKind::Star;
            e->first = p;
            if (!IsOp(u"*")) {
                e->name = ParseName(2);
                ++p;  // the dot
            }
            ++p;  // '*'
            e->end = p;
            item.expr = e;
            item.end = p;
            return item;
        }
        // This and the alias form below must be tried before ParseExpr, which would turn "@v = A"
        // or "Total = A + B" into a comparison.
        if (IsKind(TokenKind::Variable) && IsOpAt(p + 1, u"=")) {
            item.kind = SelectItem::Kind::Assign;
            item.variable = p;
            p += 2;
            item.expr = ParseExpr();
            item.end = p;
            return item;
        }
        if ((IsNameToken(p) || KindAt(p) == TokenKind::String) && IsOpAt(p + 1, u"=")) {
            item.alias = p;
            item.aliasFirst = true;
            // The alias is listed by hand because it is not read through Ident, which would refuse
            // a string token.
            b.identifiers.push_back(p);
            p += 2;
            item.expr = ParseExpr();
            item.end = p;
            return item;
        }
        // The parenthesis is required, so that only the IDENTITY(type, seed, step) form is taken
        // here. Seed and step may be left out together, but not one without the other.
        if (Is(Kw::IDENTITY) && KindAt(p + 1) == TokenKind::LParen) {
            item.kind = SelectItem::Kind::Identity;
            p += 2;
            item.identityType = ParseType();
            if (AcceptKind(TokenKind::Comma)) {
                item.identitySeed = ParseExpr();
                ExpectKind(TokenKind::Comma, "','");
                item.identityStep = ParseExpr();
            }
            ExpectKind(TokenKind::RParen, "')'");
            item.alias = ParseAlias(true);
            if (item.alias < 0)
                Fail(QStringLiteral("IDENTITY needs a column name"));
            item.end = p;
            return item;
        }
        item.expr = ParseExpr();
        item.alias = ParseAlias(true);
        item.end = p;
        return item;
    }

    void ParseFromList(std::vector<TableRef*>& list)
    {
        do
            list.push_back(ParseTableRef());
        while (AcceptKind(TokenKind::Comma));
    }

    TableRef* ParseTableRef()
    {
        // Joins are collected to the left: "A JOIN B ON x JOIN C ON y" becomes a join of (A JOIN
        // B) with C. A right side that is itself a join has to be parenthesized, since it is read
        // by ParseTablePrimary.
        TableRef* left = ParseTablePrimary();
        for (;;) {
            const int joinFirst = p;
            bool cross = false;
            if (Is(Kw::JOIN)) {
                ++p;
            } else if (Is(Kw::INNER) && IsAt(p + 1, Kw::JOIN)) {
                p += 2;
            } else if ((Is(Kw::LEFT) || Is(Kw::RIGHT) || Is(Kw::FULL))
                       && (IsAt(p + 1, Kw::JOIN) || (IsAt(p + 1, Kw::OUTER) && IsAt(p + 2, Kw::JOIN)))) {
                // Steps over LEFT JOIN as two tokens or LEFT OUTER JOIN as three. The kind of join
                // is not stored; joinFirst leads to the words.
                p += IsAt(p + 1, Kw::OUTER) ? 3 : 2;
            } else if (Is(Kw::CROSS) && IsAt(p + 1, Kw::JOIN)) {
                p += 2;
                cross = true;
            } else if ((Is(Kw::CROSS) || Is(Kw::OUTER)) && KindAt(p + 1) == TokenKind::Word
                       && Text(p + 1).compare(u"APPLY", Qt::CaseInsensitive) == 0) {
                Fail(QStringLiteral("APPLY is not supported"));
            } else {
                return left;
            }
            TableRef* j = ar.Make<TableRef>();
            j->kind = TableRef::Kind::Join;
            j->first = left->first;
            j->left = left;
            j->joinFirst = joinFirst;
            j->cross = cross;
            j->right = ParseTablePrimary();
            // A cross join has no condition and leaves on null. For the other joins ON is
            // required.
            if (!cross) {
                Expect(Kw::ON, "ON");
                j->on = ParseExpr();
            }
            j->end = p;
            left = j;
        }
    }

    TableRef* ParseTablePrimary()
    {
        const int first = p;
        if (IsKind(TokenKind::LParen)) {
            if (IsAt(p + 1, Kw::SELECT) || IsAt(p + 1, Kw::WITH)
                || (KindAt(p + 1) == TokenKind::LParen && IsAt(p + 2, Kw::SELECT))) {
                TableRef* d = ar.Make<TableRef>();
                d->kind = TableRef::Kind::Derived;
                d->first = first;
                ++p;
                d->query = ParseQuery(false);
                ExpectKind(TokenKind::RParen, "')'");
                d->alias = ParseAlias(false);
                if (d->alias < 0)
                    Fail(QStringLiteral("A derived table needs an alias"));
                d->end = p;
                return d;
            }
            ++p;
            TableRef* inner = ParseTableRef();
            ExpectKind(TokenKind::RParen, "')'");
            return inner;
        }
        TableRef* r = ar.Make<TableRef>();
        r->kind = TableRef::Kind::Named;
        r->first = first;
        r->name = ParseTableName();
        if (!(Is(Kw::WITH) && KindAt(p + 1) == TokenKind::LParen))
            r->alias = ParseAlias(false);
        if (Is(Kw::WITH) && KindAt(p + 1) == TokenKind::LParen) {
            // The contents of the hint are not examined, only its parentheses are counted, so that
            // "WITH (INDEX(IX))" ends at the outer one. The alias has been read by now; one
            // written after the hint is not accepted.
            r->hintFirst = p;
            p += 2;
            int depth = 1;
            while (depth > 0 && KindAt(p) != TokenKind::End) {
                if (IsKind(TokenKind::LParen))
                    ++depth;
                else if (IsKind(TokenKind::RParen))
                    --depth;
                ++p;
            }
            if (depth > 0)
                Expected("')'");
            r->hintEnd = p;
        }
        r->end = p;
        return r;
    }

    // ---- expressions -------------------------------------------------------

    Expr* Make(ExprKind kind, int first)
    {
        Expr* e = ar.Make<Expr>();
        e->kind = kind;
        e->first = first;
        return e;
    }

    Expr* Finish(Expr* e)
    {
        // The end is taken from p, so this must be called once the last token of the expression is
        // consumed and before anything after it is.
        e->end = p;
        return e;
    }

    // One method per level of precedence, loosest first: Or, And, Not, Predicate, Additive,
    // Multiplicative, Unary, Primary. Each gets its operands from the next, so "a = 1 OR b = 2 AND
    // c = 3" becomes an OR whose right side is the AND. Names that lead a construct but are no
    // expression have to be handled before calling this.
    Expr* ParseExpr() { return Or(); }

    Expr* Or()
    {
        Expr* a = And();
        while (Is(Kw::OR)) {
            Expr* e = Make(ExprKind::Binary, a->first);
            e->op = p++;
            e->a = a;
            e->b = And();
            a = Finish(e);
        }
        return a;
    }

    Expr* And()
    {
        Expr* a = Not();
        while (Is(Kw::AND)) {
            Expr* e = Make(ExprKind::Binary, a->first);
            e->op = p++;
            e->a = a;
            e->b = Not();
            a = Finish(e);
        }
        return a;
    }

    Expr* Not()
    {
        // Sits above the comparisons, so "NOT a = 1" negates the whole comparison. The call to
        // itself allows a repeated NOT.
        if (Is(Kw::NOT)) {
            Expr* e = Make(ExprKind::Unary, p);
            e->op = p++;
            e->a = Not();
            return Finish(e);
        }
        return Predicate();
    }

    static bool IsComparison(QStringView op)
    {
        return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<="
            || op == u">=" || op == u"!<" || op == u"!>";
    }

    Expr* Predicate()
    {
        const int first = p;
        // NOT EXISTS is built as a Unary NOT around this node, because Not has already consumed
        // the word. The negated flag stays false here.
        if (Is(Kw::EXISTS)) {
            Expr* e = Make(ExprKind::Exists, p++);
            ExpectKind(TokenKind::LParen, "'('");
            e->query = ParseQuery(false);
            ExpectKind(TokenKind::RParen, "')'");
            return Finish(e);
        }
        Expr* a = Additive();
        if (IsKind(TokenKind::Operator) && IsComparison(Text(p))) {
            Expr* e = Make(ExprKind::Binary, first);
            e->op = p++;
            e->a = a;
            if (Is(Kw::ALL) || Is(Kw::ANY) || Is(Kw::SOME))
                Fail(QStringLiteral("%1 (sub-query) comparisons are not supported").arg(Text(p).toString().toUpper()));
            e->b = Additive();
            // Returning after one comparison means that comparisons do not chain.
            return Finish(e);
        }
        bool negated = false;
        // NOT is consumed only when the token after it confirms a predicate. Otherwise it stays
        // for the caller, which may be a column definition waiting for NOT NULL.
        if (Is(Kw::NOT) && (IsAt(p + 1, Kw::IN) || IsAt(p + 1, Kw::LIKE) || IsAt(p + 1, Kw::BETWEEN))) {
            negated = true;
            ++p;
        }
        if (Accept(Kw::IN)) {
            ExpectKind(TokenKind::LParen, "'('");
            Expr* e;
            // SELECT or WITH right after the parenthesis makes it a sub-query; anything else is a
            // list. An empty list fails in ParseExpr, which needs an expression.
            if (Is(Kw::SELECT) || Is(Kw::WITH)) {
                e = Make(ExprKind::InQuery, first);
                e->query = ParseQuery(false);
            } else {
                e = Make(ExprKind::InList, first);
                do
                    e->args.push_back(ParseExpr());
                while (AcceptKind(TokenKind::Comma));
            }
            ExpectKind(TokenKind::RParen, "')'");
            e->a = a;
            e->negated = negated;
            return Finish(e);
        }
        if (Accept(Kw::LIKE)) {
            Expr* e = Make(ExprKind::Like, first);
            e->a = a;
            e->b = Additive();
            if (Accept(Kw::ESCAPE))
                e->c = Additive();
            e->negated = negated;
            return Finish(e);
        }
        if (Accept(Kw::BETWEEN)) {
            Expr* e = Make(ExprKind::Between, first);
            e->a = a;
            // The bounds are read below the level of AND. In "x BETWEEN 1 AND 5 AND y = 2" the
            // first AND separates the bounds and the second is left to And; with ParseExpr the
            // lower bound would swallow all the rest.
            e->b = Additive();
            Expect(Kw::AND, "AND");
            e->c = Additive();
            e->negated = negated;
            return Finish(e);
        }
        if (Is(Kw::IS)) {
            Expr* e = Make(ExprKind::IsNull, first);
            ++p;
            if (Accept(Kw::NOT))
                e->negated = true;
            Expect(Kw::NULL_, "NULL");
            e->a = a;
            return Finish(e);
        }
        return a;
    }

    Expr* Additive()
    {
        Expr* a = Multiplicative();
        // The loop groups from the left, which matters for subtraction: 10 - 4 - 3 becomes (10 -
        // 4) - 3 = 3, whereas grouping from the right would give 9. The bit operators & and |
        // share the level of + and -.
        while (IsOp(u"+") || IsOp(u"-") || IsOp(u"&") || IsOp(u"|") || IsOp(u"^")) {
            if (IsOp(u"^"))
                Fail(QStringLiteral("The operator ^ is not supported"));
            Expr* e = Make(ExprKind::Binary, a->first);
            e->op = p++;
            e->a = a;
            e->b = Multiplicative();
            a = Finish(e);
        }
        return a;
    }

    Expr* Multiplicative()
    {
        Expr* a = Unary();
        while (IsOp(u"*") || IsOp(u"/") || IsOp(u"%")) {
            Expr* e = Make(ExprKind::Binary, a->first);
            e->op = p++;
            e->a = a;
            e->b = Unary();
            a = Finish(e);
        }
        return a;
    }

    Expr* Unary()
    {
        // A sign binds tighter than multiplication and applies to what follows it, so "-2 * 3" is
        // (-2) * 3. The sign is a node of its own and not part of the number.
        if (IsOp(u"-") || IsOp(u"+") || IsOp(u"~")) {
            Expr* e = Make(ExprKind::Unary, p);
            e->op = p++;
            e->a = Unary();
            return Finish(e);
        }
        return Primary();
    }

    Expr* Primary()
    {
        const int first = p;
        switch (Kind()) {
        case TokenKind::Number: ++p; return Finish(Make(ExprKind::Number, first));
        case TokenKind::String:
        case TokenKind::NString: ++p; return Finish(Make(ExprKind::String, first));
        case TokenKind::Variable: ++p; return Finish(Make(ExprKind::Variable, first));
        case TokenKind::SystemVariable: ++p; return Finish(Make(ExprKind::SystemVariable, first));
        case TokenKind::Parameter: ++p; return Finish(Make(ExprKind::Parameter, first));
        case TokenKind::LParen: {
            ++p;
            // A parenthesis directly before SELECT or WITH is a scalar sub-query. Others become a
            // Paren node, which keeps the written parentheses visible in the tree.
            if (Is(Kw::SELECT) || Is(Kw::WITH)) {
                Expr* e = Make(ExprKind::Subquery, first);
                e->query = ParseQuery(false);
                ExpectKind(TokenKind::RParen, "')'");
                return Finish(e);
            }
            Expr* e = Make(ExprKind::Paren, first);
            e->a = ParseExpr();
            ExpectKind(TokenKind::RParen, "')'");
            return Finish(e);
        }
        case TokenKind::Word:
            switch (t[p].keyword) {
            case Kw::NULL_: ++p; return Finish(Make(ExprKind::Null, first));
            case Kw::DEFAULT: ++p; return Finish(Make(ExprKind::Default, first));
            case Kw::CASE: return Case();
            case Kw::CAST: {
                Expr* e = Make(ExprKind::Cast, p++);
                ExpectKind(TokenKind::LParen, "'('");
                e->a = ParseExpr();
                Expect(Kw::AS, "AS");
                e->type = ParseType();
                ExpectKind(TokenKind::RParen, "')'");
                return Finish(e);
            }
            case Kw::CONVERT: {
                Expr* e = Make(ExprKind::Convert, p++);
                ExpectKind(TokenKind::LParen, "'('");
                e->type = ParseType();
                ExpectKind(TokenKind::Comma, "','");
                e->a = ParseExpr();
                // CONVERT has its type first and its value second, but the value goes into a as
                // with CAST. b holds the style and stays null when none is given.
                if (AcceptKind(TokenKind::Comma))
                    e->b = ParseExpr();
                ExpectKind(TokenKind::RParen, "')'");
                return Finish(e);
            }
            case Kw::LEFT:
            case Kw::RIGHT:
                if (KindAt(p + 1) == TokenKind::LParen)
                    return Function(first, Name{{p}, p, p + 1});
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
        if (IsNameToken(p)) {
            // A function call or a column of up to dbo.table.column.
            int i = p;
            while (IsNameToken(i) && KindAt(i + 1) == TokenKind::Dot && IsNameToken(i + 2))
                i += 2;
            // The scan has only moved i to the last part of the name. The token after it decides:
            // a parenthesis means a call, anything else a column.
            if (KindAt(i + 1) == TokenKind::LParen) {
                Name n = ParseName(2);
                // A function name is not an object of the schema.
                b.identifiers.resize(b.identifiers.size() - n.parts.size());
                // The entries taken off the identifiers are those ParseName has just added at the
                // end. A "dbo." prefix stays noted in schemaPrefixes, so it is still dropped from
                // the call.
                return Function(first, n);
            }
            Expr* e = Make(ExprKind::Column, first);
            e->name = ParseName(3);
            return Finish(e);
        }
        Fail(QStringLiteral("An expression expected, found %1").arg(Describe(p)));
    }

    Expr* Function(int first, Name name)
    {
        Expr* e = Make(ExprKind::Function, first);
        e->name = name;
        // After ParseName p is already here; for LEFT and RIGHT this steps over the keyword.
        p = name.end;
        ExpectKind(TokenKind::LParen, "'('");
        if (!IsKind(TokenKind::RParen)) {
            if (Is(Kw::DISTINCT)) {
                e->distinct = true;
                ++p;
            } else {
                Accept(Kw::ALL);
            }
            do {
                // The star of COUNT(*) is caught here because Primary does not accept one. It
                // becomes an argument of the kind Star with an empty name.
                if (IsOp(u"*")) {
                    Expr* star = Make(ExprKind::Star, p++);
                    e->args.push_back(Finish(star));
                } else {
                    e->args.push_back(ParseExpr());
                }
            } while (AcceptKind(TokenKind::Comma));
        }
        ExpectKind(TokenKind::RParen, "')'");
        if (Is(Kw::OVER)) {
            Over* o = ar.Make<Over>();
            o->first = p++;
            ExpectKind(TokenKind::LParen, "'('");
            if (Accept(Kw::PARTITION)) {
                Expect(Kw::BY, "BY");
                do
                    o->partition.push_back(ParseExpr());
                while (AcceptKind(TokenKind::Comma));
            }
            if (Accept(Kw::ORDER)) {
                Expect(Kw::BY, "BY");
                ParseOrderItems(o->order);
                // The running frame, which both backends write alike: ROWS
                // UNBOUNDED PRECEDING, or ROWS BETWEEN UNBOUNDED PRECEDING
                // AND CURRENT ROW.
                if (IsWord(p, u"ROWS")) {
                    // A frame is looked for only after an ORDER BY. Both spellings set the same
                    // flag, and the words themselves are checked but not stored.
                    o->rowsFrame = true;
                    ++p;
                    const bool between = Accept(Kw::BETWEEN);
                    if (!IsWord(p, u"UNBOUNDED") || !IsWord(p + 1, u"PRECEDING"))
                        Fail(QStringLiteral("Only the frame ROWS UNBOUNDED PRECEDING is supported"));
                    p += 2;
                    if (between) {
                        Expect(Kw::AND, "AND");
                        if (!IsWord(p, u"CURRENT") || !IsWord(p + 1, u"ROW"))
                            Fail(QStringLiteral("Only the frame ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW is supported"));
                        p += 2;
                    }
                }
            }
            ExpectKind(TokenKind::RParen, "')'");
            o->end = p;
            e->over = o;
        }
        return Finish(e);
    }

    Expr* Case()
    {
        Expr* e = Make(ExprKind::Case, p++);
        // "CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END" puts x in a, 'c' in b and 1, 'a',
        // 2, 'b' in args, so WHEN number i from 0 is args[2 * i] and its THEN the entry after it.
        // Without an operand a is null, and without ELSE b is null.
        if (!Is(Kw::WHEN))
            e->a = ParseExpr();
        if (!Is(Kw::WHEN))
            Expected("WHEN");
        while (Accept(Kw::WHEN)) {
            e->args.push_back(ParseExpr());
            Expect(Kw::THEN, "THEN");
            e->args.push_back(ParseExpr());
        }
        if (Accept(Kw::ELSE))
            e->b = ParseExpr();
        Expect(Kw::END, "END");
        return Finish(e);
    }
};

} // namespace

// Expects a new Batch with only its text set. The tokens are replaced, but statements and the
// lists of names are appended to. After an exception the batch can hold the statements parsed
// before the error, with lists not yet sorted, so it should be discarded.
void Parse(Batch& batch)
{
    batch.tokens = Tokenize(batch.text);
    Parser(batch).Run();
}

} // namespace platform::sql::ast
