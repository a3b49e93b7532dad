#pragma once
// Rewrites the server's T-SQL texts into the SQL of a backend.
//
// The text is parsed in full first; a text that does not parse fails with
// SqlError naming the line and column, and nothing of it is returned. Text
// that needs no rule is returned as written; rules change only what they
// must:
//   - SELECT [DISTINCT] TOP n ... becomes ... LIMIT n at the end of that
//     SELECT's query (union members are wrapped first), ISNULL becomes
//     COALESCE, "+" becomes "||" where an operand is text, GETDATE(),
//     NEWID(), LEN, DATEDIFF, YEAR/MONTH/DAY, CAST and CONVERT take the
//     backend's spelling, LIKE takes the gateway's comparison rule;
//   - DELETE T and INSERT T get FROM and INTO; UPDATE ... FROM that repeats
//     the target joins the target to itself by row id;
//   - SELECT ... INTO #T creates a session temporary table with the column
//     types of the schema and fills it; IF object_id('tempdb..#T') IS NOT
//     NULL DROP TABLE #T becomes DROP TABLE IF EXISTS; ALTER TABLE #T ALTER
//     COLUMN changes the column (on SQLite by rebuilding the table);
//   - [names], "names" and #names are quoted so that names stay
//     case-insensitive: temporary names in lower case ("#tsalcollect"), a
//     bracketed plain name unquoted on PostgreSQL (so that it folds like the
//     unquoted names of the schema); "dbo." is dropped;
//   - date literals ('2013-01-31', '20130131', '2013/1/31 10:00') compared
//     with or assigned to date columns are written in the stored form
//     'YYYY-MM-DD HH:MM:SS' (".zzz" when there are milliseconds);
//   - on PostgreSQL ORDER BY sorts NULL first ascending and last
//     descending, as SQL Server does, and "+" of padded texts keeps their
//     trailing blanks (concat());
//   - on SQLite values written into decimal columns are rounded to the
//     column's scale, a decimal division is done in REAL (whole decimals
//     are stored as integers), and text comparisons, ORDER BY and GROUP BY
//     on expressions take the gateway's collation.
// Types map to the schema's spelling per backend (text columns with the
// gateway's collation, see Collation.h); bit is SMALLINT on PostgreSQL.
//
// A rewriter belongs to one session (one connection): it remembers the
// temporary tables that its statements created, so that later statements
// see their columns.

#include "platform/core/DateTime.h"
#include "platform/sql/SqlRewriterAst.h"
#include "platform/sql/TypeLookup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::sql {

// A statement of the backend's SQL with its parameters.
struct NativeSql {
    QString sql;
    // One entry per "?" in the text, in order: the batch variable ("@v", in
    // lower case) whose value is bound there.
    QStringList parameters;
    // When set, sql is a query of one true or false value, and this
    // statement (without parameters) runs after it when it answers true
    // (the emptying of a kept table on PostgreSQL, see EmptyTable).
    QString whenTrue;
};

// A change of a session table after its CREATE TABLE that a kept table
// keeps: nullable columns added (without a default or with a constant
// one), as the native statements that made them.
struct TempStep {
    QString sql;            // the native statements, joined by ";\n"
    QStringList columns;    // the columns' names as spelled
};

// A temporary table of the session, as its statements declared it.
struct TempTable {
    QString name;                // as first written: "#TSalCollect"
    QList<ColumnType> columns;   // in table order
    QList<bool> notNull;         // per column
    // The native CREATE TABLE that made it, while nothing but rows and
    // steps (TempStep) changed since (no index, no other ALTER, no identity column):
    // such a table is emptied and kept with its steps when it is dropped,
    // and taken back by the next CREATE TABLE of the same text, its steps
    // by the same steps in the same order. Empty otherwise.
    QString shape;
    std::vector<TempStep> steps;     // made since the CREATE, in order
    // A kept table taken back: the steps it still has in the database
    // that its statements have not made again yet (see SqlRewriter::Settle).
    std::vector<TempStep> pending;
};

// Declared types of the variables of a batch, by lower-case name ("@v").
using VariableTypes = QHash<QString, ColumnType>;

// One T-SQL statement rendered for a backend.
struct RenderedStatement {
    std::vector<NativeSql> statements;   // run in order
    // SELECT @a = x, @b = y ...: the variables that receive the columns of
    // the last row, in column order.
    QStringList assignTo;
    // Temporary tables created, changed (a table) or dropped (nullopt); to be
    // recorded with Apply once the statements ran.
    std::vector<std::pair<QString, std::optional<TempTable>>> tempChanges;
    // Statements of the batch this rendering stands for: ALTER COLUMN
    // statements that follow one another on one table are rendered as one.
    int consumed = 1;
    // Kept tables (see TempTable::shape): the session tables this statement
    // empties instead of dropping them ("#name" in lower case), and the
    // kept ones it takes back (CREATE TABLE of the same shape) or drops
    // for good (any other statement that names one: it then runs as on a
    // dropped table). Recorded with Apply, as tempChanges.
    std::vector<QString> parks;
    std::vector<QString> forgets;
    // Taken-back tables whose pending steps this statement undoes (the
    // statements that drop them run first): from then on they are as their
    // statements made them and are dropped for good, not kept.
    std::vector<QString> settles;
    // A SELECT without INTO: its columns' types as SELECT ... INTO would
    // declare them for a table made of its rows (a bare NULL an integer,
    // texts over 8000 characters without a size); empty when the type of a
    // column is unknown.
    QList<ColumnType> resultTypes;

    bool ChangesTemporaryTables() const
    {
        return !tempChanges.empty() || !parks.empty() || !forgets.empty() || !settles.empty();
    }
};

// The renderings of one parsed batch's statements, kept with the parse (its
// owner keeps both together: the renderings are found by the statements'
// addresses): a statement run again is not rendered again while the
// schema, the session's temporary tables and the variables' types are
// as when it was rendered.
class KeptRenderings {
public:
    KeptRenderings();
    ~KeptRenderings();
    KeptRenderings(const KeptRenderings&) = delete;
    KeptRenderings& operator=(const KeptRenderings&) = delete;
    struct Entries;
    std::unique_ptr<Entries> entries;
};

// The types of a batch's variables as one text (equal texts, equal types).
QString VariableTypesKey(const VariableTypes& variables);

class SqlRewriter {
public:
    explicit SqlRewriter(Backend backend, const TypeLookup* lookup = nullptr);
    ~SqlRewriter();
    SqlRewriter(const SqlRewriter&) = delete;
    SqlRewriter& operator=(const SqlRewriter&) = delete;

    Backend TargetBackend() const;
    // The schema the rewriter types columns with (may be null: nothing known).
    void SetLookup(const TypeLookup* lookup);
    // Lists the columns of a table when the schema lookup cannot (for "*"
    // in SELECT ... INTO and ALTER COLUMN on SQLite); empty to remove.
    using ColumnLister = std::function<std::optional<QList<ColumnType>>(QStringView table)>;
    void SetColumnLister(ColumnLister lister);
    bool HasColumnLister() const;

    // The result type of a scalar function the SQL calls, such as
    // GetLevelCode; SELECT ... INTO needs it to type a column.
    void SetFunctionType(const QString& name, const ColumnType& type);

    // One or more statements without variables (IF only as drop-if-exists)
    // as native SQL, statements joined by ";\n". Temporary tables that the
    // text creates or drops are recorded at once.
    QString Rewrite(const QString& text);

    // Parsing and rendering statement by statement, for the batch
    // interpreter. Parse throws SqlError for a text that does not parse.
    std::unique_ptr<ast::Batch> Parse(const QString& text) const;
    // The number of statements in a text, kept per text; throws as Parse.
    size_t StatementCount(const QString& text) const;
    RenderedStatement Render(const ast::Batch& batch, const ast::Stmt& statement,
                             const VariableTypes& variables = {}) const;
    // As Render, kept in `kept` (which belongs to this batch's parse) with
    // the variables' types (their VariableTypesKey) and the schema's
    // version, unless the rendering asked the live schema.
    RenderedStatement Render(const ast::Batch& batch, const ast::Stmt& statement, const VariableTypes& variables,
                             KeptRenderings* kept, const QString& variablesKey) const;
    // "SELECT CASE WHEN condition THEN 1 ELSE 0 END" for an IF.
    NativeSql RenderCondition(const ast::Batch& batch, const ast::Expr& condition,
                              const VariableTypes& variables) const;
    NativeSql RenderCondition(const ast::Batch& batch, const ast::Expr& condition, const VariableTypes& variables,
                              KeptRenderings* kept, const QString& variablesKey) const;
    // "SELECT expression" for a value (DECLARE ... = x, EXEC arguments).
    NativeSql RenderValue(const ast::Batch& batch, const ast::Expr& value,
                          const VariableTypes& variables) const;
    // When the statement is IF object_id('tempdb..#T') IS NOT NULL DROP
    // TABLE #T (names alike ignoring case and trailing blanks), its DROP
    // TABLE IF EXISTS form.
    std::optional<RenderedStatement> RenderDropIfExists(const ast::Batch& batch, const ast::Stmt& statement) const;
    std::optional<RenderedStatement> RenderDropIfExists(const ast::Batch& batch, const ast::Stmt& statement,
                                                        KeptRenderings* kept) const;
    // The kept tables (emptied instead of dropped) among the session tables
    // a piece of the batch names (tokens first to end), dropped for good
    // by the returned statement; nullopt when it names none. For a
    // condition or value that is not rendered by Render.
    std::optional<RenderedStatement> RenderForgetKept(const ast::Batch& batch, int first, int end) const;
    // Whether "#name" (any case) is a kept table: dropped as the session
    // sees it, still there and empty in the database.
    bool IsKept(QStringView name) const;
    // A batch's run (SqlBatch::Execute): only inside one does a CREATE TABLE
    // take back a kept table that has steps (TempStep), which are pending
    // until its statements make them again. Settle, when the batch ends,
    // undoes the steps still pending (drops those indexes and columns), so
    // that outside a batch every session table is as its statements made
    // it; nullopt when none is pending.
    void BatchBegan();
    void BatchEnded();
    std::optional<RenderedStatement> Settle() const;

    // A text meant to run as one statement, parsed and, when it holds one
    // SELECT, INSERT, UPDATE or DELETE, rendered with the variables' types.
    // Kept per text and types while the schema the rewriter sees and this
    // session's temporary tables are unchanged (never one that changes
    // temporary tables), so that the server's own texts, run again and
    // again, are not parsed and rendered again. Throws as Parse and Render.
    struct SingleStatement {
        size_t statements = 0;   // in the text
        ast::StmtKind kind{};    // of the first
        std::optional<RenderedStatement> rendered;
    };
    std::shared_ptr<const SingleStatement> RenderSingle(const QString& text, const VariableTypes& variables) const;
    // The same with the variables' VariableTypesKey already made (a caller
    // that keeps the types of a text keeps their key too).
    std::shared_ptr<const SingleStatement> RenderSingle(const QString& text, const VariableTypes& variables,
                                                        const QString& variablesKey) const;

    // Records the temporary tables a rendered statement created or dropped.
    void Apply(const RenderedStatement& rendered);
    // After a kept table was dropped for good by other means than Apply.
    void ForgetKept(QStringView name);
    // A temporary table of this session ("#name" in any case).
    std::optional<TempTable> Temporary(QStringView name) const;
    // Forgets the temporary tables (a new session on the same rewriter).
    void ClearTemporaryTables();
    // The session's transactions (Connection::SetTransactionObserver): the
    // temporary tables as they stood when the outermost transaction began
    // come back when it rolls back, so a table created inside it is unknown
    // afterwards and one dropped or altered inside it is known as before.
    void TransactionBegan();
    void TransactionEnded(bool committed);
    // The temporary tables as they stand (kept ones too), for a caller that
    // takes a savepoint: after a roll-back to that savepoint Restore puts
    // them back as they were when it was taken, so that the session knows
    // the tables the database has again.
    class SavedTables;
    std::shared_ptr<const SavedTables> SaveTemporaryTables() const;
    void RestoreTemporaryTables(const SavedTables& saved);

    // The schema with this session's temporary tables first.
    const TypeLookup& Types() const;

    // The column type of a T-SQL type name ("nvarchar(20)", "numeric(19,6)").
    static ColumnType TypeOfName(QStringView typeName);
    // Spelling of a column type in DDL for a backend.
    static QString ColumnTypeSql(Backend backend, const ColumnType& type);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Reads a date literal in the forms the texts send: "YYYY-MM-DD",
// "YYYY/MM/DD", "YYYY.MM.DD" (month and day of one or two digits) or
// "YYYYMMDD", optionally followed by a blank or "T" and "HH:MM[:SS[.fff]]".
std::optional<DateTime> ParseDateLiteral(QStringView text);
// The stored text form of a date-time: "YYYY-MM-DD HH:MM:SS", with ".zzz"
// when there are milliseconds.
QString StoredDateText(const DateTime& value);

} // namespace platform::sql
