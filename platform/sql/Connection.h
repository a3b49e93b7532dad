#pragma once
// A connection to one database: SQLite (an account-set file, the system and
// environment databases) or PostgreSQL. It runs native SQL of its backend;
// texts in the server's dialect are rewritten before they get here.
//
// Parameters: positional "?" and named ":name" (a name used twice is one
// parameter), bound from Variant. Values as stored:
//   - date-times on SQLite as text "YYYY-MM-DD HH:MM:SS" (".zzz" added when
//     there are milliseconds), on PostgreSQL as timestamp;
//   - booleans as 1/0 on SQLite, as boolean/smallint on PostgreSQL;
//   - doubles bound to a decimal column (INSERT ... VALUES, UPDATE ... SET)
//     are rounded to the column's scale on SQLite, where NUMERIC(19,6) is
//     REAL; PostgreSQL rounds on storage itself.
//
// Transactions nest by a depth counter: only the outermost CommitTrans
// commits, RollbackTrans undoes everything and resets the depth. On
// PostgreSQL each statement inside a transaction runs under a savepoint, so
// a failing statement does not abort the transaction; on SQLite a failing
// statement undoes only itself.
//
// A read transaction (BeginReadTrans) gives every statement up to its end
// one view of the database and takes no write lock: on SQLite a deferred
// transaction whose read begins at once (WAL keeps that snapshot while
// other connections commit), on PostgreSQL REPEATABLE READ. It nests like
// a write transaction and ends the same way. BeginTrans inside it is
// refused (SqlError): a write transaction takes its lock when it begins,
// and a snapshot already older than other connections' commits can get
// that lock on neither backend without failing later. Statements inside it
// may still create and fill temporary tables.
//
// A connection belongs to one thread at a time. Its temporary tables are its
// own. Errors are SqlError with the database's message; texts never carry a
// password.

#include "platform/core/Variant.h"
#include "platform/data/FieldType.h"
#include "platform/sql/TypeLookup.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace platform::sql {

class Connection;
class RoutineRegistry;
class TypeCatalogue;

// Where to connect. The text form is "sqlite:PATH" (or a bare path), or
// "postgresql:" followed by blank-separated keyword=value pairs (values may be
// single-quoted): host (name or socket folder), port, dbname, user,
// password_key and password_value (the machine setting holding the password),
// connect_timeout (s), lock_timeout (ms), statement_timeout (ms). Inside
// quotes \' is a quote and \\ a backslash; other backslashes stand for
// themselves. A password given in the text is refused.
struct ConnectionDescriptor {
    Backend backend = Backend::SQLite;
    QString database;   // SQLite: file path (":memory:" for a private database); PostgreSQL: database name
    QString host;       // PostgreSQL
    int port = 0;       // PostgreSQL; 0: the default
    QString user;       // PostgreSQL
    // PostgreSQL: the password is read from this machine setting
    // (Settings(SettingsScope::Machine, passwordKey).Read(passwordValue)) at
    // open time. The settings file must be readable by its owner only.
    QString passwordKey;
    QString passwordValue;
    int connectTimeoutSeconds = 10;   // PostgreSQL
    int busyTimeoutMs = 10000;        // SQLite: wait for a locked database; PostgreSQL: lock_timeout
    int statementTimeoutMs = 0;       // see SetStatementTimeout; 0: none
    // SQLite: create the file when it does not exist. An account set is
    // opened without, so a missing file is an error, never a new database.
    bool createIfMissing = true;

    static ConnectionDescriptor Parse(const QString& text);   // throws FormatError
    QString ToString() const;   // the text form
};

// Stores a database password in the machine setting a descriptor names and
// makes the settings file readable by its owner only.
void StorePassword(const QString& passwordKey, const QString& passwordValue, const QString& password);

// A result column.
struct ResultColumn {
    QString name;            // the statement's spelling (or the schema's for "*")
    QString declaredType;    // as the schema declares it: "VARCHAR(20)", "NUMERIC(19,6)", "tally_vc20"
    FieldType type = FieldType::Unknown;   // Unknown for untyped expressions on SQLite
    int size = 0;            // characters of a text column
    int precision = 0;       // digits of a decimal column
    int scale = 0;           // decimals of a decimal column
    QString originTable;     // table and column the value comes from, in the schema's
    QString originColumn;    //   spelling; empty for expressions

    friend bool operator==(const ResultColumn&, const ResultColumn&) = default;
};

// A column of a table as the schema declares it.
struct ColumnInfo {
    QString name;
    QString declaredType;
    FieldType type = FieldType::Unknown;
    int size = 0;
    int precision = 0;
    int scale = 0;
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;
};

struct IndexInfo {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
    bool primaryKey = false;
};

// A column that client-composed statements may not read.
struct ProtectedColumn {
    QString table;    // any case
    QString column;   // any case
};

struct NamedParam {
    QString name;   // "name" or ":name"
    Variant value;
};
class NamedParams : public QList<NamedParam> {
public:
    NamedParams() = default;
    NamedParams(std::initializer_list<NamedParam> params) : QList<NamedParam>(params) {}
};

// A value of the current row read without a Variant (Statement::ReadCell):
// Value would give Null, a 32-bit integer (whole), a double (real), a
// Boolean (whole 0 or 1) or QString::fromUtf8(text, size); Other: ask Value.
struct CellRef {
    enum Kind : std::uint8_t { Other, Null, Int32, Double, Boolean, Utf8Text };
    Kind kind = Other;
    std::int64_t whole = 0;
    double real = 0;
    const char* text = nullptr;   // valid until the statement steps on
    std::size_t size = 0;
};

// A prepared statement and, once run, its result rows, stepped one by one
// without holding them all. Move-only; it must not outlive its connection.
class Statement {
public:
    class Impl;

    Statement() = default;
    explicit Statement(std::unique_ptr<Impl> impl);
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    bool IsValid() const { return m_impl != nullptr; }
    const QString& Sql() const;

    // Parameters, numbered from 1 in order of first appearance.
    int ParamCount() const;
    QString ParamName(int index) const;   // "name" of ":name"; empty for "?"
    void Bind(int index, const Variant& value);
    void Bind(QStringView name, const Variant& value);   // "name" or ":name"
    void BindAll(const QList<Variant>& values);           // positions 1..n
    void BindAll(const NamedParams& values);
    void ClearBindings();
    // Binds the parameters in order from position 1, a value a call, from
    // wherever the values lie, without a list of them: Bind refuses a value
    // past the last parameter and Done one missing, each with the error
    // BindAll gives for a list of another size.
    class Binder {
    public:
        explicit Binder(Statement& statement);
        void Bind(const Variant& value);
        // The next count values, in one call to the backend.
        void Bind(const Variant* values, qsizetype count);
        // The next count values, each where values[i] points, in one call
        // to the backend (values gathered from rows without a copy).
        void Bind(const Variant* const* values, qsizetype count);
        void Done() const;
        int Bound() const { return m_at; }

    private:
        Impl* m_impl;
        int m_count;
        int m_at = 0;
    };

    // Runs the statement on the first call; true while a row is current.
    bool Next();
    // Runs the statement to its end (rows are discarded); rows affected.
    qint64 Execute();
    // Makes the statement ready to run again; bindings are kept.
    void Reset();

    // Result columns: known after the first Next() (SQLite: after Prepare).
    int ColumnCount() const;
    const ResultColumn& Column(int index) const;
    const QList<ResultColumn>& Columns() const;
    int ColumnIndex(QStringView name) const;   // ignores case; -1 when missing

    // The current row.
    Variant Value(int index) const;
    Variant Value(QStringView name) const;
    // When Value(index) is a text read from UTF-8 bytes: true with those
    // bytes (valid until the next step), so that a caller that wants
    // bytes need not make the QString. False otherwise: read Value.
    bool TextUtf8(int index, const char*& data, std::size_t& size) const;
    bool IsNull(int index) const;
    // The value as a CellRef, in one call (for readers of many values);
    // ReadCells reads columns 0 to count - 1 into cells.
    void ReadCell(int index, CellRef& cell) const;
    void ReadCells(CellRef* cells, int count) const;

    // Rows changed by the last INSERT, UPDATE or DELETE run.
    qint64 RowsAffected() const;

private:
    friend class Connection;   // RunTogether keeps a run's rows in the statement
    std::unique_ptr<Impl> m_impl;
};

// One statement of Connection::RunTogether: native SQL and its parameters,
// positional (params) or named (named; used when not empty).
struct PipelineStatement {
    QString sql;
    QList<Variant> params;
    NamedParams named;
};

// What the open transaction of a connection holds by key (a lock row
// taken, a block of ids reserved), so that work whose effect lasts to the
// transaction's end is done once in it. A hold noted inside a savepoint is
// forgotten when that savepoint rolls back (PostgreSQL releases the row
// locks taken in it) and passes to the level around it when it is
// released; every hold is forgotten when the transaction ends, however it
// ends (also a failed commit). Outside a transaction nothing is noted.
// Connection::FindHold answers the hold of the innermost level that has the
// key, valid until the next transaction or savepoint call. The numbers are
// the holder's own (a block of ids: the next, the end, the size of the last
// reservation).
struct TransactionHold {
    qint64 next = 0;
    qint64 end = 0;
    qint64 block = 0;
};

class Connection {
public:
    class Impl;

    // Opens the database; throws SqlError (AccessError for an unprotected
    // password setting). The scalar functions of the registry (the process
    // registry when none is given) are installed.
    static std::unique_ptr<Connection> Open(const ConnectionDescriptor& descriptor,
                                            std::shared_ptr<const RoutineRegistry> routines = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Backend BackendKind() const;
    const ConnectionDescriptor& Descriptor() const;

    // Statements of native SQL.
    Statement Prepare(const QString& sql);
    qint64 Execute(const QString& sql, const QList<Variant>& params = {});
    qint64 Execute(const QString& sql, const NamedParams& params);
    Statement Query(const QString& sql, const QList<Variant>& params = {});
    Statement Query(const QString& sql, const NamedParams& params);
    // First column of the first row; Unassigned when there is no row.
    Variant QueryValue(const QString& sql, const QList<Variant>& params = {});
    // Several statements separated by ";", without parameters, in order;
    // stops at the first failure.
    void ExecuteScript(const QString& sql);
    // Runs several statements in the order given, each to its end before
    // the next begins, and hands back each one's result, in that order: its
    // rows are already read (Next steps through them), Execute and
    // RowsAffected give its rows affected. Each statement runs as it would
    // alone: inside a transaction under its own statement savepoint, so a
    // failing one fails alone and the others before and after it keep
    // their effects; its error (the text it would have alone) is thrown by
    // its first Next or Execute, so a caller must step or execute every
    // result it was given. PostgreSQL sends the statements of a transaction
    // in one pipeline (one round trip while none fails; after a failure the
    // statements after it are sent again); SQLite and PostgreSQL outside a
    // transaction run them one after another. Meant for small results:
    // every row is held until it is read.
    std::vector<Statement> RunTogether(const QList<PipelineStatement>& statements);
    // The same for statements prepared and bound on this connection (not
    // being read); each is run again from its start.
    void RunTogether(const QList<Statement*>& statements);
    // Runs now the read check (SetReadCheck) that a client-composed
    // statement of this connection, as bound, would run before its next
    // run, throwing the AccessError that run would throw; that next run,
    // alone or in RunTogether (which then takes it into the pipeline), does
    // not check again, so the check answers in the caller's present scope.
    // Binding again undoes it. Nothing for a statement without a check
    // (SQLite checks what a statement reads when it prepares it).
    void CheckReadsNow(Statement& statement);

    // The statements of RunTogether, then the commit of the outermost
    // transaction, in one round trip: statement i must change counts[i]
    // rows (-1: any), and a statement that fails or changes another count
    // keeps the transaction from committing. PostgreSQL sends the COMMIT in
    // the statements' pipeline, each counted statement as one that fails on
    // the server when its count is another, so the COMMIT that follows is
    // skipped. Committed: every statement ran with its count and the
    // transaction committed. NotCommitted: the statements ran as after
    // RunTogether (each one's Execute gives its rows or throws its error; a
    // counted one gives the rows it changed), nothing was committed and the
    // transaction stays open for the caller's roll-back. A write held back
    // (HoldBack.h) goes first, counted as it was held, and is checked as
    // CommitTrans checks it (its failure or count throws here). NotSent:
    // none of them ran (SQLite, a nested or read transaction, nothing to
    // send, statement savepoints on, a statement that is not a plain
    // INSERT, UPDATE or DELETE where a count is asked): the caller runs
    // them and commits as before. The work given to BeforeCommit runs first, before
    // the statements, as CommitTrans runs it. A COMMIT that fails ends the
    // transaction and throws, as CommitTrans.
    enum class CommitOutcome { NotSent, Committed, NotCommitted };
    CommitOutcome CommitTogether(const QList<Statement*>& statements, const QList<qint64>& counts);

    // Transactions.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();   // no-op outside a transaction
    void BeginReadTrans();
    int TransDepth() const;
    bool InTransaction() const { return TransDepth() > 0; }
    // Runs work inside the open transaction (a read one too), or else in
    // one of its own, so that work is all or nothing either way. Inside the
    // caller's, work runs at the caller's depth and whatever it throws
    // passes through untouched: committing or rolling back stays the
    // caller's. In its own, the transaction begins before work and is
    // committed after it; when work or the commit throws it is rolled back
    // and the error rethrown.
    void RunInTransaction(const std::function<void()>& work);
    bool InReadTransaction() const;
    // Told when the outermost transaction begins and when it ends, also by
    // a failed commit or a roll-back from anywhere (the SQL rewriter of the
    // connection's session keeps its temporary tables in step with it).
    enum class TransactionEvent { Began, Committed, RolledBack };
    void SetTransactionObserver(std::function<void(TransactionEvent)> observer);
    // The transaction's holds (TransactionHold).
    TransactionHold* FindHold(const QString& key);
    void NoteHold(const QString& key, TransactionHold hold = {});
    // Work run just before the outermost commit of the open transaction,
    // once per key, in the order given (a holder that counts on in its hold
    // writes the count back there). A failing one fails the commit: the
    // transaction is rolled back and its error thrown. A transaction's end
    // forgets what it was given; outside a transaction nothing is kept.
    void BeforeCommit(const QString& key, std::function<void()> work);
    // Savepoints by name (a plain identifier), inside a transaction.
    void Savepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);
    void ReleaseSavepoint(const QString& name);
    // PostgreSQL: run each statement inside a transaction under a savepoint
    // (the default). No effect on SQLite. StatementSavepoints answers the
    // setting as last set (on both backends), so that a guard that turns it
    // off for a while puts back what it found.
    void SetStatementSavepoints(bool on);
    bool StatementSavepoints() const;

    // Time-outs in milliseconds (0: none for the statement time-out).
    void SetBusyTimeout(int ms);        // SQLite busy wait; PostgreSQL lock_timeout
    // PostgreSQL statement_timeout; SQLite interrupts a step (the work
    // towards one result row) that runs longer.
    void SetStatementTimeout(int ms);

    // Cancels the statement this connection runs; the only member that may
    // be called from another thread (the owner thread's statement then fails
    // with "the statement was cancelled"). Without a running statement it
    // does nothing. SQLite interrupts the step, PostgreSQL sends a cancel
    // request.
    void Interrupt();

    // Client-composed statements. While ClientStatements is on, statements
    // prepared on this connection may not read the protected columns: on
    // SQLite such a column reads as NULL wherever the statement names it (the
    // authorizer), on PostgreSQL a statement that names a protected column,
    // reads whole rows of its table (*, the table or its alias as a value) or
    // the column statistics is refused before it runs.
    void SetProtectedColumns(QList<ProtectedColumn> columns);
    void SetClientStatements(bool on);
    bool ClientStatements() const;
    // The read check of client-composed statements: every permanent table
    // such a statement reads, as the database resolves its names, is given
    // to the check (lower case, without schema) before the statement runs;
    // a non-empty answer refuses the statement with that text (AccessError).
    // SQLite: the tables the authorizer reports read while it prepares
    // (also tables read without a column, as in COUNT(*)); PostgreSQL: the
    // relations of the statement's rewritten parse tree, which also lists
    // every function the statement calls: a function outside the allow-list
    // (ClientFunctionAllowed) refuses it too. Temporary tables and the
    // schema catalogue (sqlite_master; pg_catalog but its statistics) pass
    // unchecked. What a text reads is found once per connection and text
    // until the schema changes; the check itself runs on every statement.
    using ReadCheck = std::function<QString(const QString& table)>;
    void SetReadCheck(ReadCheck check);

    // Schema. Names in any case; temporary tables included.
    QStringList Tables();
    QStringList TemporaryTables();
    bool TableExists(const QString& table);
    QList<ColumnInfo> Columns(const QString& table);
    // Every table of the schema (not the temporary ones) with its columns.
    QList<QPair<QString, QList<ColumnInfo>>> TablesWithColumns();
    QList<IndexInfo> Indexes(const QString& table);

    // The schema as the rewriter and packets see it: the tables of the
    // catalogue and this connection's temporary tables.
    const TypeLookup& Types();
    std::shared_ptr<TypeCatalogue> Catalogue() const;
    // Shares one catalogue between the connections of one database.
    void SetCatalogue(std::shared_ptr<TypeCatalogue> catalogue);
    // A text that changes with every committed change of the database's
    // tables and columns, by any connection or process: connections that
    // read the same stamp outside a transaction see the same schema (SQLite:
    // the schema version of the main database; PostgreSQL: a digest of the
    // current schema's tables and columns).
    QString SchemaStamp();

    const RoutineRegistry& Routines() const;
    // Installs the registry's scalar functions again (after registering more).
    void InstallFunctions();

    QString LastError() const;
    qint64 RowsAffected() const;   // of the last statement run

    Impl& Internals() { return *m_impl; }

private:
    explicit Connection(std::unique_ptr<Impl> impl);
    // The holds of the open transaction: level 0 the transaction's own, then
    // one level per open savepoint (its name, its holds).
    struct HoldLevel {
        QString savepoint;
        QHash<QString, TransactionHold> holds;
    };
    void ForgetHolds();
    void RunBeforeCommit();

    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<TypeLookup> m_types;
    QList<HoldLevel> m_holds;
    QList<QPair<QString, std::function<void()>>> m_beforeCommit;
};

} // namespace platform::sql
