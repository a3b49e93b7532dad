#pragma once
// Runs T-SQL batches on a connection.
//
// A batch is parsed whole before anything runs, so a text that does not
// parse changes nothing. Its statements then run in order, each rewritten
// for the backend just before it runs (so that it sees the temporary tables
// of the statements before it). Besides plain statements a batch may hold:
//   DECLARE @v type [= value] [, ...]
//   SELECT @v = expression [, ...] [FROM ...]   (the last row's values)
//   @v in later statements                      (bound as parameters)
//   IF condition statement [ELSE statement]     (one statement per branch)
//   EXEC name [args] and EXEC name;1 [args]     (the routine registry)
// There is no WHILE and there are no cursors.
//
// The first failing statement stops the batch with the database's message
// (SqlError). The batch neither begins nor ends a transaction: what ran
// before the failure stays or goes with the caller's transaction. A
// statement the gateway runs as several native statements (SELECT ... INTO,
// ALTER COLUMN on SQLite) runs under a savepoint, so it fails whole.
//
// A session table that a CREATE TABLE made is emptied and kept when the
// batch drops it (IF OBJECT_ID(...) IS NOT NULL DROP TABLE #t, DROP TABLE
// #t), and the next CREATE TABLE #t of the same text takes it back, so a
// batch that makes its working tables on every run changes no schema after
// its first (see TempTable::shape).

#include "platform/core/Variant.h"
#include "platform/sql/SqlRewriter.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform::sql {

class Connection;

class SqlBatch {
public:
    // Batches of one session: the rewriter keeps the session's temporary
    // tables and must belong to the same connection (typically made with
    // the connection's Types() as its lookup). While the batch object
    // lives, the rewriter reads column lists it lacks from the connection.
    SqlBatch(Connection& connection, SqlRewriter& rewriter);
    ~SqlBatch();

    // Runs a batch; an empty text does nothing.
    void Execute(const QString& text);
    // Runs a batch the rewriter parsed already (a caller that checks the
    // parse first need not parse twice). With `kept` (the renderings kept
    // with this parse, see KeptRenderings) a statement run again is not
    // rendered again while the schema and the session's tables are as when
    // it was.
    void Execute(const ast::Batch& parsed, KeptRenderings* kept = nullptr);

    // The variables of the last batch with their values at its end (or at
    // the failure), by lower-case name ("@v").
    const QHash<QString, Variant>& Variables() const { return m_values; }

    // A check of each statement just before it runs (after the statements
    // before it ran, with the variables as they stand): it refuses by
    // throwing, which stops the batch as a failing statement does.
    using StatementCheck = std::function<void(const ast::Batch& batch, const ast::Stmt& statement)>;
    void SetStatementCheck(StatementCheck check) { m_check = std::move(check); }
    // Whether a SELECT finds a row: the text parsed and rendered as the
    // batch's statements are, its variables bound to the batch's values
    // and to `extra` (lower-case "@name" → value, names the batch does not
    // declare: one it declares is an error). For a statement check.
    bool Finds(const QString& select, const QHash<QString, Variant>& extra);

    // How many IF conditions and SELECT @v = ... assignments of the last
    // batch the runner decided itself, without the database (see Decide).
    int LocalDecisions() const { return m_localDecisions; }

private:
    // Runs a statement; returns the number of statements of the batch it stood for.
    int Run(const ast::Batch& batch, const ast::Stmt& statement);
    void RunRendered(const RenderedStatement& rendered);
    // Statements from `first` that drop session tables, sent together (or
    // held, see m_heldDrops) where that saves round trips; how many it ran
    // (0: none, Run them).
    int RunDrops(const ast::Batch& batch, size_t first);
    // Sends the held drops (nothing when none is held): called before
    // anything else reaches the database, and at the batch's end.
    void SendHeldDrops();
    static const QString& DropPrefix();
    // One native statement with its variables bound (and its whenTrue).
    void RunNative(const NativeSql& n);
    // Drops for good the kept tables that tokens first to end name.
    void ForgetKept(const ast::Batch& batch, int first, int end);
    void Declare(const ast::Batch& batch, const ast::Stmt& statement);
    void Exec(const ast::Batch& batch, const ast::Stmt& statement);
    Variant Evaluate(const ast::Batch& batch, const ast::Expr& value);
    QList<Variant> Bind(const NativeSql& sql) const;
    void Assign(const QString& variable, const Variant& value);
    // Decided here, without a round trip, when the database's answer is
    // certain: a condition on the batch's numeric variables and number
    // constants (1 true, 0 false, -1 unknown), and SELECT @v = constant,
    // integer variable, integer + / - or CASE of integers with no FROM.
    // nullopt / false: the database decides.
    std::optional<int> Decide(const ast::Batch& batch, const ast::Expr& condition) const;
    bool AssignHere(const ast::Batch& batch, const ast::Stmt& statement);

    Connection& m_connection;
    SqlRewriter& m_rewriter;
    VariableTypes m_types;
    QString m_typesKey;   // VariableTypesKey(m_types)
    KeptRenderings* m_kept = nullptr;
    QHash<QString, Variant> m_values;
    int m_savepoints = 0;
    int m_localDecisions = 0;
    // Spelled names of session tables the rewriter does not have, whose
    // DROP TABLE IF EXISTS waits for the batch's next statement to the
    // database (PostgreSQL; RunDrops).
    QStringList m_heldDrops;
    bool m_ownsLister = false;
    StatementCheck m_check;
};

// A value converted to a declared type as an assignment to a variable of
// that type does: numbers truncated or rounded to the scale, texts cut to
// the length, date texts read as dates. Throws SqlError when it cannot be
// converted.
Variant CoerceToType(const Variant& value, const ColumnType& type);

} // namespace platform::sql
