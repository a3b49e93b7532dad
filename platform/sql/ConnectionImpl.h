#pragma once
// The backend interface behind Connection and Statement.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlScan.h"
#include "platform/sql/TypeCatalogue.h"

#include <memory>
#include <utility>
#include <optional>

namespace platform::sql {

class Statement::Impl {
public:
    virtual ~Impl() = default;

    QString sql;
    // The connection that takes the statement back when its Statement goes
    // (Connection::Impl::GiveBack); null: it is destroyed then.
    Connection::Impl* home = nullptr;

    virtual int ParamCount() const = 0;
    virtual QString ParamName(int index) const = 0;
    virtual int ParamIndex(QStringView name) const = 0;   // 0 when missing
    virtual void Bind(int index, const Variant& value) = 0;
    // Binds count values to the parameters from first on, as Bind each; a
    // backend binds them in one call.
    virtual void BindRun(int first, const Variant* values, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i)
            Bind(first + int(i), values[i]);
    }
    // The same for values each where values[i] points.
    virtual void BindEach(int first, const Variant* const* values, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i)
            Bind(first + int(i), *values[i]);
    }
    virtual void ClearBindings() = 0;
    virtual bool Next() = 0;
    virtual void Reset() = 0;
    virtual const QList<ResultColumn>& Columns() = 0;
    virtual Variant Value(int index) const = 0;
    // When Value(index) would be QString::fromUtf8(data, size): true with
    // those bytes, which stay valid until the statement steps on.
    virtual bool TextUtf8(int, const char*&, std::size_t&) const { return false; }
    virtual bool IsNull(int index) const = 0;
    // Null, Utf8Text (as TextUtf8) or Other; a backend may read more kinds.
    virtual void ReadCell(int index, CellRef& cell) const
    {
        if (IsNull(index))
            cell.kind = CellRef::Null;
        else if (TextUtf8(index, cell.text, cell.size))
            cell.kind = CellRef::Utf8Text;
        else
            cell.kind = CellRef::Other;
    }
    virtual void ReadCells(CellRef* cells, int count) const
    {
        for (int i = 0; i < count; ++i)
            ReadCell(i, cells[i]);
    }
    virtual qint64 RowsAffected() const = 0;
    // Runs the statement with each of count lists of values as
    // Statement::ExecuteEach, appending each run's rows affected; false,
    // having run nothing, when the backend has no faster way than one run
    // after another.
    virtual bool ExecuteEach(const QList<Variant>*, qsizetype, QList<qint64>&) { return false; }
    // Connection::CheckReadsNow: the read check of the next run, now
    // (nothing for a backend that checks at prepare, or without a check).
    virtual void CheckReadsNow() {}
};

enum class TableScope { Any, Temporary, Persistent };

class Connection::Impl {
public:
    virtual ~Impl() = default;

    ConnectionDescriptor descriptor;
    std::shared_ptr<const RoutineRegistry> routines;
    std::shared_ptr<TypeCatalogue> catalogue = std::make_shared<TypeCatalogue>();
    TypeCatalogue temporary;   // this connection's temporary tables
    int depth = 0;
    bool readTransaction = false;   // the open transaction began by BeginReadTrans
    bool statementSavepoints = true;   // as SetStatementSavepoints last set it
    std::function<void(Connection::TransactionEvent)> transactionObserver;
    QStringList ddlInTransaction;   // tables changed since the transaction began
    QString lastError;
    qint64 rowsAffected = 0;
    Connection* owner = nullptr;
    QList<ProtectedColumn> protectedColumns;
    bool clientStatements = false;
    Connection::ReadCheck readCheck;
    // Statements sent along with the next RunTogether (SendAlong.h): the
    // caller's list, their time-out (-1: the session's), and, while the
    // backend's RunTogether runs, where they begin in its list (-1: none).
    // A backend that sends them counts every command it sends the server
    // (commandsSent); alongSentAt is the count just after they went.
    QList<Statement*> along;
    int alongTimeoutMs = -1;
    qsizetype alongFrom = -1;
    bool alongSent = false;
    quint64 alongSentAt = 0;
    quint64 commandsSent = 0;
    // A write held back (HoldBack.h): the first run of the next RunTogether
    // of the transaction, or sent alone (SendHeld) by the backend just
    // before anything else it sends; dropped by the transaction's roll-back.
    struct HeldWrite {
        Statement* statement = nullptr;
        std::shared_ptr<void> keep;   // owns the statement while it is held
        qint64 expected = 0;
        QString countText;
        std::function<void()> failed;
        // A read held back (HoldBack::HoldRead): runs it alone, its rows
        // kept for its owner; no count is checked.
        std::function<void()> runAlone;
    };
    std::optional<HeldWrite> heldWrite;
    // Sends the held write now, alone, and checks it (Connection.cpp);
    // nothing when none is held. Throws its failure after calling failed.
    void SendHeld();
    // Checks the held write's outcome once it ran (its rows changed or its
    // error); throws after calling failed.
    static void CheckHeld(HeldWrite& held, const std::function<qint64()>& run);

    virtual Backend Kind() const = 0;
    virtual std::unique_ptr<Statement::Impl> Prepare(const QString& sql) = 0;
    virtual void ExecuteScript(const QString& sql) = 0;
    virtual void Begin() = 0;
    virtual void BeginRead() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void Savepoint(const QString& name) = 0;
    virtual void RollbackToSavepoint(const QString& name) = 0;
    virtual void ReleaseSavepoint(const QString& name) = 0;
    // (The setting itself is statementSavepoints, which PostgreSQL reads.)
    virtual void SetStatementSavepoints(bool) {}
    virtual void SetBusyTimeout(int ms) = 0;
    virtual void SetStatementTimeout(int ms) = 0;
    virtual void Interrupt() = 0;   // thread-safe
    virtual QStringList TableList(TableScope scope) = 0;
    // The stored name of a table, or nullopt.
    virtual std::optional<QString> FindTable(const QString& table, TableScope scope) = 0;
    virtual QList<ColumnInfo> ColumnList(const QString& table, TableScope scope) = 0;
    // Every persistent table with its columns (the type catalogue's load):
    // by default a ColumnList per table; a backend may read them at once.
    virtual QList<QPair<QString, QList<ColumnInfo>>> PersistentColumns();
    virtual QList<IndexInfo> IndexList(const QString& table) = 0;
    virtual QString SchemaStamp() = 0;
    virtual void InstallFunctions() = 0;
    // Connection::RunTogether: runs the statements (prepared here, bound,
    // none being read) in order, each left holding its whole result (rows,
    // rows affected, or the error its Next throws); false, having run
    // nothing, when the backend has no faster way than one after another.
    virtual bool RunTogether(const QList<Statement::Impl*>&) { return false; }
    // Connection::CommitTogether: the statements (as RunTogether takes
    // them), statement i to change counts[i] rows (-1: any), and the
    // commit of the transaction in one round trip. nullopt, having sent
    // nothing, when the backend has no such way or cannot end this
    // transaction so; true: committed; false: a statement failed or changed
    // another count, nothing was committed and the transaction stays open,
    // failed. Throws when the COMMIT itself failed (the transaction ended).
    virtual std::optional<bool> CommitTogether(const QList<Statement::Impl*>&, const QList<qint64>&)
    {
        return std::nullopt;
    }
    // After protectedColumns changed: drop what was prepared under the old list.
    virtual void ProtectedColumnsChanged() {}
    // After a roll-back (of the transaction or to a savepoint) undid DDL,
    // once the catalogues were read again (ResyncAfterRollback).
    virtual void DdlRolledBack() {}
    // The same, before the catalogues are read again: what the backend
    // keeps of the tables as the undone DDL left them goes.
    virtual void DdlUndone() {}
    // A statement whose home is this connection, its Statement gone: kept
    // to be handed out again by Prepare, or destroyed. Never throws.
    virtual void GiveBack(std::unique_ptr<Statement::Impl>) noexcept {}

    // The read check's refusal of a client statement's tables; empty when
    // every table passes (or no check is set).
    // The check may run statements of its own on this connection (the
    // session's levels): they are not client-composed.
    QString ReadRefusal(const QStringList& tables) { return ReadRefusal(readCheck, tables); }
    QString ReadRefusal(const Connection::ReadCheck& check, const QStringList& tables)
    {
        if (!check || tables.isEmpty())
            return {};
        struct Restore {
            bool& flag;
            bool saved;
            ~Restore() { flag = saved; }
        } restore{clientStatements, std::exchange(clientStatements, false)};
        for (const QString& t : tables) {
            QString refusal = check(t);
            if (!refusal.isEmpty())
                return refusal;
        }
        return {};
    }

    // Records the error text and returns the error to throw.
    SqlError Fail(const QString& message)
    {
        lastError = message;
        return SqlError(message);
    }

    // After a statement changed tables: reread them into the catalogues.
    // tokens give the statement's spelling of names the backend folded.
    void AfterDdl(const detail::DdlEffect& effect, const QList<detail::SqlToken>* tokens);
    // False for a statement that can have changed no table: it only drops
    // session tables ("#name") this connection does not have (a DROP TABLE
    // IF EXISTS of a table that is not there), so nothing need be read again.
    bool ChangesTables(const detail::DdlEffect& effect) const
    {
        if (!effect.created.isEmpty() || !effect.altered.isEmpty())
            return true;
        for (const QString& name : effect.dropped)
            if (!name.startsWith(u'#') || temporary.TableName(name))
                return true;
        return false;
    }
    void EnsureCatalogue();
    // Whether the open transaction changed a permanent table (one the
    // catalogue has, or had before a drop): what other connections read of
    // such a table may change again at its commit or roll-back.
    bool PermanentDdlInTransaction() const;
    // After a roll-back: reread the tables the transaction changed.
    void ResyncAfterRollback();
    void Notify(Connection::TransactionEvent event)
    {
        if (transactionObserver)
            transactionObserver(event);
    }
    // The transaction ended rolled back (also by a failed commit).
    void AfterRollback()
    {
        ResyncAfterRollback();
        Notify(Connection::TransactionEvent::RolledBack);
    }
    TableDef ReadTable(const QString& storedName, TableScope scope, const QList<detail::SqlToken>* tokens);
};

std::unique_ptr<Connection::Impl> OpenSqlite(const ConnectionDescriptor& descriptor);
std::unique_ptr<Connection::Impl> OpenPostgres(const ConnectionDescriptor& descriptor, const QString& password);

// Date-time text as stored on SQLite: "YYYY-MM-DD HH:MM:SS[.zzz]".
QByteArray DateTimeToStorage(const DateTime& value);
// The same text written at out, which has room for DateTimeStorageRoom
// characters; answers its end (no NUL is written).
constexpr int DateTimeStorageRoom = 48;
char* DateTimeToStorage(const DateTime& value, char* out);
// Reads the stored form (also "YYYY-MM-DD" and a "T" separator); nullopt
// when the text is not a date.
std::optional<DateTime> DateTimeFromStorage(const char* text, int length);

} // namespace platform::sql
