#pragma once
// Syntax tree of the T-SQL subset, as the parser builds it for the
// rewriter and the batch interpreter. Nodes refer to the token list of the
// text they were parsed from: every node knows its first token and the
// token after its last, so that untouched text can be copied as written.

#include "platform/sql/SqlTokenizer.h"

#include <deque>
#include <vector>

namespace platform::sql::ast {

struct Query;
struct Stmt;

// A name of one or more parts: tokens of the parts (Word, QuotedName or
// TempName), "dbo.T" has two.
struct Name {
    std::vector<int> parts;
    int first = -1;
    int end = -1;

    bool Empty() const { return parts.empty(); }
    int Last() const { return parts.back(); }
};

// A type as written: nvarchar(20), numeric(19, 6), int, varchar(max).
struct TypeSpec {
    int first = -1;
    int end = -1;
    QString base;  // lower-case name: "nvarchar", "numeric", "int"
    int arg1 = -1;  // length or precision, -1 when not given
    int arg2 = -1;  // scale, -1 when not given
    bool max = false;
};

enum class ExprKind : std::uint8_t {
    Null,
    String,       // 'x' or N'x' (token tells)
    Number,
    Column,       // name: [qualifier parts.] column
    Star,         // * or q.* inside COUNT(*) or a select list
    Variable,     // @v
    SystemVariable,
    Parameter,    // :name or ?, bound by the caller
    Default,      // DEFAULT in VALUES
    Unary,        // - + ~ NOT
    Binary,       // arithmetic, comparison, AND, OR
    Function,     // name(args) [OVER (...)]
    Cast,         // CAST(a AS type)
    Convert,      // CONVERT(type, a [, style])
    Case,         // CASE [a] WHEN .. THEN .. [ELSE b] END
    Subquery,     // (SELECT ...)
    Exists,       // EXISTS (SELECT ...)
    InList,       // a [NOT] IN (args)
    InQuery,      // a [NOT] IN (SELECT ...)
    Between,      // a [NOT] BETWEEN b AND c
    Like,         // a [NOT] LIKE b [ESCAPE c]
    IsNull,       // a IS [NOT] NULL
    Paren,        // (a)
};

struct OrderItem;

struct Over {
    int first = -1;
    int end = -1;
    std::vector<struct Expr*> partition;
    std::vector<OrderItem> order;
    bool rowsFrame = false;   // ROWS UNBOUNDED PRECEDING (the text stays as written)
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    int first = -1;
    int end = -1;
    int op = -1;              // operator token of Unary and Binary
    bool negated = false;     // NOT IN, NOT LIKE, NOT BETWEEN, IS NOT NULL, NOT EXISTS
    Expr* a = nullptr;
    Expr* b = nullptr;
    Expr* c = nullptr;
    Name name;                // Column, Star (qualifier), Function
    std::vector<Expr*> args;  // Function arguments, IN list, CASE WHEN/THEN pairs
    bool distinct = false;    // COUNT(DISTINCT x)
    TypeSpec* type = nullptr; // Cast, Convert
    Query* query = nullptr;   // Subquery, Exists, InQuery
    Over* over = nullptr;     // Function
};

struct OrderItem {
    Expr* expr = nullptr;
    int dirToken = -1;  // ASC or DESC
    bool desc = false;
    int end = -1;
};

struct SelectItem {
    enum class Kind : std::uint8_t { Expr, Star, Assign, Identity };
    Kind kind = Kind::Expr;
    int first = -1;
    int end = -1;
    Expr* expr = nullptr;  // the value; Star: the star expression
    int alias = -1;        // token of the alias
    bool aliasFirst = false;  // "alias = expr" form
    int variable = -1;     // Assign: token of @v
    TypeSpec* identityType = nullptr;  // Identity: IDENTITY(type, seed, step)
    Expr* identitySeed = nullptr;
    Expr* identityStep = nullptr;
};

struct TableRef {
    enum class Kind : std::uint8_t { Named, Derived, Join };
    Kind kind = Kind::Named;
    int first = -1;
    int end = -1;
    Name name;                // Named
    int alias = -1;           // Named, Derived: alias token
    int hintFirst = -1;       // WITH (NOLOCK) and the like, to be dropped
    int hintEnd = -1;
    Query* query = nullptr;   // Derived
    TableRef* left = nullptr; // Join
    TableRef* right = nullptr;
    int joinFirst = -1;       // first token of the join keywords
    bool cross = false;
    Expr* on = nullptr;
};

struct QuerySpec {
    int first = -1;            // SELECT
    int end = -1;
    int distinctToken = -1;
    int topFirst = -1;         // TOP
    int topEnd = -1;           // after the count (and PERCENT / WITH TIES)
    Expr* top = nullptr;
    bool topParen = false;
    std::vector<SelectItem> items;
    int intoFirst = -1;        // INTO
    int intoEnd = -1;
    Name into;
    int fromToken = -1;
    std::vector<TableRef*> from;
    int whereToken = -1;
    Expr* where = nullptr;
    int groupToken = -1;
    std::vector<Expr*> groupBy;
    int havingToken = -1;
    Expr* having = nullptr;
};

struct Cte {
    int nameToken = -1;
    std::vector<int> columns;
    Query* query = nullptr;
    int first = -1;
    int end = -1;
};

// One member of a set operation: a query specification or a parenthesized
// query expression.
struct QueryTerm {
    QuerySpec* spec = nullptr;
    Query* paren = nullptr;
    int first = -1;
    int end = -1;
    int opToken = -1;  // UNION / EXCEPT / INTERSECT before this term (-1 for the first)
};

struct Query {
    int first = -1;
    int end = -1;
    int withToken = -1;
    std::vector<Cte> ctes;
    std::vector<QueryTerm> terms;
    int orderToken = -1;
    std::vector<OrderItem> orderBy;
};

struct SetItem {
    Name column;
    Expr* value = nullptr;
    int first = -1;
    int end = -1;
    int variable = -1;  // SET @v = expr in an UPDATE (kept as written)
};

struct ColumnDef {
    int first = -1;
    int end = -1;
    int name = -1;
    TypeSpec* type = nullptr;
    int identityFirst = -1;  // IDENTITY [(seed, step)]
    int identityEnd = -1;
    int identitySeed = 1;
    int identityStep = 1;
    int nullFirst = -1;      // NULL or NOT NULL
    int nullEnd = -1;
    bool notNull = false;
    bool primaryKey = false;
    int pkFirst = -1;        // PRIMARY KEY [CLUSTERED]
    int pkEnd = -1;
    int clustered = -1;      // CLUSTERED / NONCLUSTERED after PRIMARY KEY
    Expr* defaultValue = nullptr;
    int collateFirst = -1;   // COLLATE name (dropped: the gateway's own collation is used)
    int collateEnd = -1;
};

struct DeclareItem {
    int variable = -1;
    TypeSpec* type = nullptr;
    Expr* init = nullptr;
};

struct ExecArg {
    int first = -1;
    int end = -1;
    int name = -1;          // @param = value
    Expr* value = nullptr;
    bool output = false;
};

enum class StmtKind : std::uint8_t {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable,
    CreateIndex,
    Drop,
    AlterColumn,
    AlterTable,     // ADD / DROP COLUMN and constraints: rewritten names and types only
    Truncate,
    Analyze,        // UPDATE STATISTICS table: the backend's statistics of one table
    If,
    Declare,
    Exec,
};

struct Stmt {
    StmtKind kind = StmtKind::Select;
    int first = -1;
    int end = -1;

    Query* query = nullptr;  // Select; Insert ... SELECT

    // Insert, Update, Delete, CreateTable, CreateIndex, Drop, Alter*, Truncate, Analyze
    Name target;
    int targetKeyword = -1;   // INTO of INSERT, FROM of DELETE; -1 when omitted
    int updateTopFirst = -1;

    // Insert
    std::vector<int> columns;
    int columnsFirst = -1;
    int columnsEnd = -1;
    std::vector<std::vector<Expr*>> values;
    int valuesToken = -1;
    bool defaultValues = false;
    Stmt* execSource = nullptr;

    // Update
    std::vector<SetItem> sets;
    int fromToken = -1;
    std::vector<TableRef*> from;
    int whereToken = -1;
    Expr* where = nullptr;

    // CreateTable / AlterTable ADD
    std::vector<ColumnDef> columnDefs;
    bool temporaryTarget = false;

    // CreateIndex: index name token, table in target, key columns; a
    // partial index keeps its condition in whereToken / where
    int indexName = -1;
    bool unique = false;
    int clustered = -1;  // CLUSTERED / NONCLUSTERED token
    std::vector<int> keyEnds;    // per key column: its last token (the name, or ASC / DESC)
    std::vector<bool> keyDesc;   // per key column: DESC

    // Drop: object kind keyword and IF EXISTS
    Kw dropKind = Kw::TABLE;
    bool ifExists = false;
    std::vector<Name> dropNames;

    // AlterColumn
    int alterColumn = -1;
    TypeSpec* alterType = nullptr;
    bool alterNotNull = false;
    int alterNullFirst = -1;

    // If
    Expr* condition = nullptr;
    Stmt* thenStmt = nullptr;
    Stmt* elseStmt = nullptr;

    // Declare
    std::vector<DeclareItem> declares;

    // Exec
    Name procedure;
    int procedureNumber = -1;  // token of the number in "name;1"
    int returnVariable = -1;   // EXEC @r = name
    std::vector<ExecArg> execArgs;
};

// Owner of the nodes of one parse.
class Arena {
public:
    template <class T>
    T* Make()
    {
        return &Store<T>().emplace_back();
    }

private:
    template <class T>
    std::deque<T>& Store();

    std::deque<Expr> m_exprs;
    std::deque<Query> m_queries;
    std::deque<QuerySpec> m_specs;
    std::deque<TableRef> m_tables;
    std::deque<Stmt> m_stmts;
    std::deque<TypeSpec> m_types;
    std::deque<Over> m_overs;
};

template <> inline std::deque<Expr>& Arena::Store<Expr>() { return m_exprs; }
template <> inline std::deque<Query>& Arena::Store<Query>() { return m_queries; }
template <> inline std::deque<QuerySpec>& Arena::Store<QuerySpec>() { return m_specs; }
template <> inline std::deque<TableRef>& Arena::Store<TableRef>() { return m_tables; }
template <> inline std::deque<Stmt>& Arena::Store<Stmt>() { return m_stmts; }
template <> inline std::deque<TypeSpec>& Arena::Store<TypeSpec>() { return m_types; }
template <> inline std::deque<Over>& Arena::Store<Over>() { return m_overs; }

// A parsed batch: the text, its tokens, its statements and the nodes.
struct Batch {
    QString text;
    std::vector<Token> tokens;
    std::vector<Stmt*> statements;
    Arena arena;
    // Tokens that name a table, column, alias or other object (spelled per
    // backend when rendered), in text order.
    std::vector<int> identifiers;
    // Alias tokens written without AS.
    std::vector<int> bareAliases;
    // Token ranges [first, end) of "dbo." prefixes, dropped when rendered.
    std::vector<std::pair<int, int>> schemaPrefixes;
};

// Parses every statement of a text. Throws SqlError naming the position of
// the first token that does not fit the grammar; nothing is returned then.
void Parse(Batch& batch);

} // namespace platform::sql::ast
