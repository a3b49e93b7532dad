#pragma once
// A query of the SQL gateway: a T-SQL text of the server's dialect, rewritten
// by the session's rewriter and run on its connection, its rows stepped one
// by one. It is the source dataset of the data-packet providers.
//
// Every text runs as exactly one statement: a text that the gateway would
// run as a second statement (after a ";" or a statement keyword) is refused
// before anything runs. Open runs only a SELECT without INTO.
//
// Parameters of the command text are batch variables (@Name); Params bind to
// them by name, ignoring case and the "@". Statements with positional "?"
// marks (ExecuteStatement, OpenStatement) bind their values in order.

#include "platform/core/Variant.h"
#include "platform/data/Params.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <span>

namespace platform::sql {

class GatewayQuery {
public:
    GatewayQuery(Connection& connection, SqlRewriter& rewriter);
    ~GatewayQuery();
    GatewayQuery(const GatewayQuery&) = delete;
    GatewayQuery& operator=(const GatewayQuery&) = delete;

    Connection& GetConnection() const { return m_connection; }
    SqlRewriter& Rewriter() const { return m_rewriter; }

    const QString& CommandText() const { return m_commandText; }
    // A different text closes the query.
    void SetCommandText(const QString& text);
    Params& GetParams() { return m_params; }
    void SetParams(const Params& params) { m_params = params; }

    // Runs the command text, which must be one SELECT; the first row, if any,
    // is current afterwards. Throws SqlError.
    void Open();
    // Open in two halves, so that the statements of several queries can go
    // to the database together (Connection::RunTogether): PrepareOpen
    // renders the command text and prepares and binds its statement without
    // running it, leaving the query as it was; Adopt makes such a statement
    // the query's open result with its first row current (one not yet run
    // runs then). Open is Adopt(PrepareOpen()); a statement that fails
    // leaves the query closed.
    Statement PrepareOpen() const;
    // What PrepareOpen works out of the command text and the parameters'
    // names and types before it binds the values: the rewriter's rendering
    // and where each value goes. Its owner (a provider, one per session)
    // keeps it from read to read; PrepareOpen(plan) uses it again while the
    // text, the parameters' names and types, the rewriter and the schema as
    // the rewriter sees it (its version: the tables, the session's temporary
    // tables) are those it was made with, and makes it again otherwise. A
    // rendering the rewriter does not keep itself (one that asked the live
    // schema) is made again on every read, as without a plan. The rows,
    // types and errors are those of PrepareOpen().
    class ReadPlan {
    public:
        void Clear() { *this = ReadPlan(); }

    private:
        friend class GatewayQuery;
        const SqlRewriter* rewriter = nullptr;
        QString text;
        struct Shape {
            QString name;
            FieldType type = FieldType::Unknown;
            bool operator==(const Shape&) const = default;
        };
        QList<Shape> shape;
        QList<quint64> version;
        // Null when the rewriter did not keep the rendering at `version`
        // (rendered afresh on every read while the rest stands).
        std::shared_ptr<const SqlRewriter::SingleStatement> single;
        QList<int> order;   // Prepared::order
        bool selectOnly = true;
        bool made = false;
    };
    Statement PrepareOpen(ReadPlan& plan) const;
    void Adopt(Statement statement);
    void Close();
    bool Active() const { return m_statement.IsValid(); }
    // With it on, the columns of a SELECT opened afterwards have the types
    // a session table made of its rows by SELECT ... INTO would have when
    // read back (the rewriter's types, through the backend's DDL spelling),
    // and no origin: a read that stands for such a table gives its client
    // the fields the table gave. Off by default (the backend's types).
    void SetColumnsAsTable(bool on) { m_columnsAsTable = on; }
    bool Eof() const { return !m_hasRow; }
    // Moves to the next row; false at the end.
    bool Next();
    const QList<ResultColumn>& Columns() const;
    Variant Value(int index) const { return m_statement.Value(index); }
    // See Statement::TextUtf8.
    bool TextUtf8(int index, const char*& data, std::size_t& size) const
    {
        return m_statement.TextUtf8(index, data, size);
    }
    // See Statement::ReadCell.
    void ReadCell(int index, CellRef& cell) const { m_statement.ReadCell(index, cell); }
    void ReadCells(CellRef* cells, int count) const { m_statement.ReadCells(cells, count); }

    // Runs the command text (one statement of any kind); rows affected.
    qint64 ExecSQL();

    // One statement with positional "?" parameters, run at once; rows affected.
    qint64 ExecuteStatement(const QString& text, const QList<Variant>& values);
    // One SELECT with positional "?" parameters; the statement is run.
    Statement OpenStatement(const QString& text, const QList<Variant>& values);

    // The rewritten form of one T-SQL statement, with the values of its
    // parameters in the order of the native text; throws SqlError for a
    // text of more than one statement, or for a statement that is not a
    // SELECT when selectOnly.
    // order: for each value, the index of the parameter it is the value of
    // (for RenderPositional, of the "?" mark), so that a caller can prepare
    // sql once and bind other values of the same types to it.
    struct Prepared {
        QString sql;
        QList<Variant> values;
        QList<int> order;
        QList<ColumnType> resultTypes;   // RenderedStatement::resultTypes
    };
    Prepared Render(const QString& text, const Params& params, bool selectOnly) const;
    // Render through a read plan (see ReadPlan).
    Prepared Render(const QString& text, const Params& params, bool selectOnly, ReadPlan& plan) const;
    Prepared RenderPositional(const QString& text, const QList<Variant>& values, bool selectOnly) const;
    // The same for values of the given types, one a "?" mark, in order: the
    // text and the order depend on the text and the types alone, so the
    // statement serves any values of those types, and a NULL bound where a
    // type is given (a NULL cast or rounded as that type is NULL). A caller
    // that keeps statements by its values' types keys a NULL as the type it
    // rendered it with. Prepared::values and resultTypes stay empty.
    Prepared RenderPositional(const QString& text, std::span<const VariantType> types, bool selectOnly) const;

private:
    // What a positional text gives whatever its values' contents: its "?"
    // marks numbered as variables, their types and the types' key. Depends
    // on the text and the values' types alone, so it is kept by both (the
    // rendering itself is still asked of the rewriter, which follows the
    // schema).
    struct Positional;
    std::shared_ptr<const Positional> PositionalOf(const QString& text, std::span<const VariantType> types) const;
    // The one native statement of a text (checked as Render documents).
    const NativeSql& Native(std::shared_ptr<const SqlRewriter::SingleStatement>& single, const QString& text,
                            const VariableTypes& types, const QString& typesKey, bool selectOnly) const;

    // The columns as SetColumnsAsTable gives them, from the types of the
    // rendering opened (PrepareOpen keeps them for Adopt).
    // Render's work; `types` and `typesKey` are filled in, and `single`
    // is the rendering used.
    Prepared RenderNamed(const QString& text, const Params& params, bool selectOnly, VariableTypes& types,
                         QString& typesKey, std::shared_ptr<const SqlRewriter::SingleStatement>& single) const;
    Statement PrepareFrom(const Prepared& p) const;

    QList<ResultColumn> ColumnsAsTable(const QList<ResultColumn>& columns, const QList<ColumnType>& types) const;

    Connection& m_connection;
    SqlRewriter& m_rewriter;
    bool m_columnsAsTable = false;
    mutable QList<ColumnType> m_preparedTypes;
    QList<ResultColumn> m_tableColumns;
    bool m_hasTableColumns = false;
    mutable QHash<QString, std::shared_ptr<const Positional>> m_positional;
    mutable QList<quint64> m_version;   // PrepareOpen(plan)'s scratch list
    QString m_commandText;
    Params m_params;
    Statement m_statement;
    bool m_hasRow = false;
};

} // namespace platform::sql
