/*
 * Runs single SQL statements through a rewriter that turns them into the backend's own SQL. The
 * command text takes named parameters; ExecuteStatement and OpenStatement take "?" marks, which
 * are numbered into variables first. Both ways pass through Native, which refuses a text that does
 * not come out as one statement, and then line up the values in the order the rendered SQL names
 * them. A read is prepared by PrepareOpen and taken over by Adopt, which steps to the first row
 * and settles the column types; m_preparedTypes carries the rewriter's types from one to the
 * other. A ReadPlan lets a repeated read skip the rendering.
 */
#include "platform/sql/GatewayQuery.h"

#include "platform/core/Errors.h"
#include "platform/sql/ConnectionImpl.h"
#include "platform/sql/TypeCatalogue.h"

#include <QVarLengthArray>

#include <utility>

namespace platform::sql {

namespace {

// "?" marks outside quotes and names become the variables @qxp1, @qxp2 ...
QString NumberMarks(const QString& text, int* count)
{
    // "a = ? AND b = '?'" becomes "a = @qxp1 AND b = '?'" with a count of 1.
    QString out;
    out.reserve(text.size() + 16);
    int n = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes everything is copied until the closing character. A doubled quote closes
        // and opens again at once, so the marks in 'it''s ?' stay text.
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'?') {
            out.append(QStringLiteral("@qxp%1").arg(++n));
            continue;
        }
        out.append(c);
    }
    *count = n;
    return out;
}

// Equal texts, the same text found at once.
bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// The index of the parameter a variable names; -1 when none does.
int FindVariable(const Params& params, const QString& variable)
{
    // variable is "@name" in lower case
    const QString name = variable.mid(1);
    // Names match without their "@" or ":" and in any case: ":Id", "@ID" and "id" all answer
    // "@id". The first match wins.
    for (int i = 0; i < params.Count(); ++i) {
        QString p = params[i].Name();
        if (p.startsWith(u'@') || p.startsWith(u':'))
            p = p.mid(1);
        if (p.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The value types a positional text is kept by: one letter a value.
FieldType PositionalType(VariantType type)
{
    switch (type) {
    case VariantType::String: return FieldType::WideString;
    case VariantType::Integer: return FieldType::Integer;
    case VariantType::Int64: return FieldType::LargeInt;
    case VariantType::Double: return FieldType::Float;
    case VariantType::Currency: return FieldType::BCD;
    case VariantType::DateTime: return FieldType::DateTime;
    case VariantType::Boolean: return FieldType::Boolean;
    case VariantType::Bytes: return FieldType::Blob;
    // Value types without a case share Unknown, so lists that differ only in these share one entry
    // in PositionalOf.
    default: return FieldType::Unknown;
    }
}

// The value index a positional variable ("@qxpN", lower case) names; -1
// when it names none of count.
int PositionalIndex(const QString& variable, int count)
{
    if (!variable.startsWith(QLatin1String("@qxp")))
        return -1;
    bool ok = false;
    // With a count of 3, "@qxp3" gives index 2, while "@qxp0", "@qxp4" and "@qxpa" give -1.
    const int n = QStringView(variable).mid(4).toInt(&ok);
    return ok && n >= 1 && n <= count ? n - 1 : -1;
}

} // namespace

GatewayQuery::GatewayQuery(Connection& connection, SqlRewriter& rewriter)
    : m_connection(connection), m_rewriter(rewriter)
{
}

GatewayQuery::~GatewayQuery() = default;

void GatewayQuery::SetCommandText(const QString& text)
{
    // Setting the same text again leaves an open result as it is; a different one closes it.
    if (text == m_commandText)
        return;
    Close();
    m_commandText = text;
}

// What PositionalOf keeps for one text and one list of value types: the text with its marks
// numbered and the variable types with their key, in the form RenderSingle takes them.
struct GatewayQuery::Positional {
    QString numbered;
    // The marks found in the text, not the values given; RenderPositional compares the two.
    int count = 0;
    VariableTypes types;
    QString typesKey;
};

// Renders the text and returns its one native statement, or throws SqlError. The reference points
// into single, so the caller must hold single for as long as it uses the result. Although const,
// this can run SQL on the connection when the text names a kept table.
const NativeSql& GatewayQuery::Native(std::shared_ptr<const SqlRewriter::SingleStatement>& single,
                                      const QString& text, const VariableTypes& types, const QString& typesKey,
                                      bool selectOnly) const
{
    single = m_rewriter.RenderSingle(text, types, typesKey);
    if (single->rendered && !single->rendered->forgets.empty()) {
        // It names a kept table (emptied instead of dropped): the table is
        // dropped for good first, so the statement runs as on a dropped one.
        const RenderedStatement& r = *single->rendered;
        // The rendering begins with one statement for each table to forget; just these are run
        // here, not the rest of the command.
        RenderedStatement forget;
        forget.statements.assign(r.statements.begin(), r.statements.begin() + qsizetype(r.forgets.size()));
        for (const NativeSql& n : forget.statements)
            m_connection.Execute(n.sql);
        for (const QString& name : r.forgets)
            m_rewriter.ForgetKept(name);
        // The first rendering still holds the statements just run, so the text is rendered anew. r
        // belongs to the old rendering and must not be used after this.
        single = m_rewriter.RenderSingle(text, types, typesKey);
    }
    // The count is checked first because rendered can be null, which the next test catches before
    // it is read.
    if (single->statements != 1)
        throw SqlError(single->statements == 0
                           ? QStringLiteral("The command text holds no statement")
                           : QStringLiteral("The command text must be a single statement; it holds %1")
                                 .arg(single->statements));
    if (!single->rendered)
        throw SqlError(QStringLiteral("The command text must be a SELECT, INSERT, UPDATE or DELETE statement"));
    const RenderedStatement& rendered = *single->rendered;
    // Only a read demands a SELECT. An INSERT passed to PrepareOpen stops here, while through
    // ExecSQL it goes on to the test below.
    if (selectOnly && (single->kind != ast::StmtKind::Select || rendered.statements.size() != 1 ||
                       rendered.ChangesTemporaryTables() || !rendered.assignTo.isEmpty()))
        throw SqlError(QStringLiteral("The command text must be a SELECT statement that reads rows"));
    if (rendered.statements.size() != 1 || rendered.ChangesTemporaryTables() || !rendered.assignTo.isEmpty())
        throw SqlError(QStringLiteral("The command text must run as a single statement"));
    return rendered.statements.front();
}

GatewayQuery::Prepared GatewayQuery::Render(const QString& text, const Params& params, bool selectOnly) const
{
    VariableTypes types;
    QString typesKey;
    std::shared_ptr<const SqlRewriter::SingleStatement> single;
    return RenderNamed(text, params, selectOnly, types, typesKey, single);
}

// Renders as the other Render does, but answers from plan when the rewriter, text, selectOnly,
// catalogue version and parameter names and types all match; then only the values are read anew.
// In other cases the plan is cleared and, where a version could be read, filled for the next call.
GatewayQuery::Prepared GatewayQuery::Render(const QString& text, const Params& params, bool selectOnly,
                                            ReadPlan& plan) const
{
    m_version.clear();
    // When no version can be read, the plan is neither used nor filled, since a later schema
    // change could not be noticed.
    const bool versioned = m_rewriter.Types().AppendVersion(m_version);
    const auto sameShape = [&] {
        if (plan.shape.size() != params.Count())
            return false;
        // The position counts too, because plan.order holds indexes into params: the same
        // parameters in another order do not match.
        for (int i = 0; i < params.Count(); ++i) {
            const ReadPlan::Shape& s = plan.shape[i];
            if (s.type != params[i].DataType() || s.name != params[i].Name())
                return false;
        }
        return true;
    };
    if (versioned && plan.made && plan.rewriter == &m_rewriter && plan.selectOnly == selectOnly &&
        plan.version == m_version && SameText(plan.text, text) && sameShape()) {
        // Such a plan records that this text's rendering cannot be reused, which spares the second
        // RenderSingle further down.
        if (!plan.single)
            return Render(text, params, selectOnly);   // the rewriter renders it afresh every time
        const NativeSql& n = plan.single->rendered->statements.front();
        Prepared out;
        out.sql = n.sql;
        out.resultTypes = plan.single->rendered->resultTypes;
        out.order = plan.order;
        out.values.reserve(plan.order.size());
        // One entry for each parameter of the rendered SQL: an order of 0, 1, 0 takes the first
        // parameter's value twice. An unassigned value is sent as Null.
        for (const int index : std::as_const(plan.order)) {
            const Param& p = params[index];
            out.values.append(p.Value().IsUnassigned() ? Variant::Null() : p.Value());
        }
        return out;
    }
    // Cleared before rendering, so that a failure does not leave the old plan behind.
    plan.Clear();
    VariableTypes types;
    QString typesKey;
    std::shared_ptr<const SqlRewriter::SingleStatement> single;
    Prepared out = RenderNamed(text, params, selectOnly, types, typesKey, single);
    if (!versioned)
        return out;
    // Made at one version, seen by no schema change while it was made.
    QList<quint64> after;
    if (!m_rewriter.Types().AppendVersion(after) || after != m_version)
        return out;
    plan.rewriter = &m_rewriter;
    plan.text = text;
    plan.selectOnly = selectOnly;
    plan.shape.reserve(params.Count());
    for (int i = 0; i < params.Count(); ++i)
        plan.shape.append({params[i].Name(), params[i].DataType()});
    // Its own list (m_version is filled again at every read).
    plan.version = QList<quint64>(m_version.cbegin(), m_version.cend());
    // Used again only where the rewriter itself keeps the rendering at
    // this version (asked again, it answers the same one): one that asked
    // the live schema, or that forgets kept tables first, is not kept.
    if (single->rendered->forgets.empty() && m_rewriter.RenderSingle(text, types, typesKey) == single) {
        plan.single = std::move(single);
        plan.order = out.order;
    }
    // Set last, once everything compared above is filled in, and also when no rendering was kept.
    plan.made = true;
    return out;
}

// Renders with named parameters. types, typesKey and single are handed back so that the Render
// with a plan can put the same question to the rewriter again and keep its answer.
GatewayQuery::Prepared GatewayQuery::RenderNamed(const QString& text, const Params& params, bool selectOnly,
                                                 VariableTypes& types, QString& typesKey,
                                                 std::shared_ptr<const SqlRewriter::SingleStatement>& single) const
{
    for (int i = 0; i < params.Count(); ++i) {
        QString name = params[i].Name();
        if (name.startsWith(u'@') || name.startsWith(u':'))
            name = name.mid(1);
        ColumnType t;
        t.type = params[i].DataType();
        // The rewriter knows variables as "@name" in lower case, so ":Id" is entered as "@id".
        types.insert(u'@' + name.toLower(), t);
    }
    typesKey = VariableTypesKey(types);
    const NativeSql& n = Native(single, text, types, typesKey, selectOnly);
    Prepared out;
    out.sql = n.sql;
    out.resultTypes = single->rendered->resultTypes;
    for (const QString& variable : n.parameters) {
        // The rendered SQL decides which parameters are sent and in what order. One it does not
        // name is left out; a variable without a parameter is an error.
        const int index = FindVariable(params, variable);
        if (index < 0)
            throw SqlError(QStringLiteral("No value for the parameter %1").arg(variable));
        const Param& p = params[index];
        out.values.append(p.Value().IsUnassigned() ? Variant::Null() : p.Value());
        out.order.append(index);
    }
    return out;
}

// Numbers the marks and builds the variable types once for each text and list of value types, and
// keeps them in m_positional. The values themselves play no part, so runs that differ only in
// their values share one entry.
std::shared_ptr<const GatewayQuery::Positional> GatewayQuery::PositionalOf(const QString& text,
                                                                             std::span<const VariantType> types) const
{
    QString key;
    key.reserve(text.size() + 1 + qsizetype(types.size()));
    key += text;
    // The zero character parts the text from the type letters, so the letters cannot be taken for
    // the end of a longer text.
    key += QChar(0);
    for (const VariantType type : types)
        key += QChar(u'A' + char16_t(PositionalType(type)));
    if (const auto it = m_positional.constFind(key); it != m_positional.cend())
        return *it;
    auto p = std::make_shared<Positional>();
    p->numbered = NumberMarks(text, &p->count);
    for (qsizetype i = 0; i < qsizetype(types.size()); ++i) {
        ColumnType t;
        t.type = PositionalType(types[size_t(i)]);
        // Variables are declared for the values given, numbered from 1 as NumberMarks does. Their
        // number may differ from the marks here; RenderPositional refuses that.
        p->types.insert(QStringLiteral("@qxp%1").arg(i + 1), t);
    }
    p->typesKey = VariableTypesKey(p->types);
    // A full map is emptied as a whole. A caller still using an entry keeps it alive through its
    // shared_ptr.
    if (m_positional.size() >= 512)
        m_positional.clear();
    m_positional.insert(key, p);
    return p;
}

// Renders by the types of the values through the overload below, then puts the values in the order
// of the rendered parameters.
GatewayQuery::Prepared GatewayQuery::RenderPositional(const QString& text, const QList<Variant>& values,
                                                      bool selectOnly) const
{
    QVarLengthArray<VariantType, 64> types;
    types.reserve(values.size());
    for (const Variant& v : values)
        types.append(v.Type());
    Prepared out = RenderPositional(text, std::span<const VariantType>(types.constData(), types.size()), selectOnly);
    out.values.reserve(out.order.size());
    // The indexes are within values, because the overload has thrown unless there are as many
    // values as marks.
    for (const int index : std::as_const(out.order)) {
        const Variant& v = values[index];
        out.values.append(v.IsUnassigned() ? Variant::Null() : v);
    }
    return out;
}

// Works from the types alone and fills sql and order but not values, so a caller can bind values
// of these types itself. Two marks with three types throw "The statement has 2 parameters and 3
// values".
GatewayQuery::Prepared GatewayQuery::RenderPositional(const QString& text, std::span<const VariantType> types,
                                                      bool selectOnly) const
{
    const std::shared_ptr<const Positional> kept = PositionalOf(text, types);
    const Positional& p = *kept;
    if (p.count != qsizetype(types.size()))
        throw SqlError(QStringLiteral("The statement has %1 parameters and %2 values").arg(p.count).arg(types.size()));
    std::shared_ptr<const SqlRewriter::SingleStatement> single;
    const NativeSql& n = Native(single, p.numbered, p.types, p.typesKey, selectOnly);
    Prepared out;
    out.sql = n.sql;
    out.order.reserve(n.parameters.size());
    // The rendered SQL may name the variables in another order than the marks had. Parameters
    // @qxp2, @qxp1 give the order 1, 0.
    for (const QString& variable : n.parameters) {
        const int index = PositionalIndex(variable, p.count);
        if (index < 0)
            throw SqlError(QStringLiteral("No value for the parameter %1").arg(variable));
        out.order.append(index);
    }
    return out;
}

// Does nothing while a result is open, so new parameter values take effect only after Close.
void GatewayQuery::Open()
{
    if (Active())
        return;
    Adopt(PrepareOpen());
}

// Renders the command text as a read and prepares it without touching the open result; Adopt later
// puts the statement in its place.
Statement GatewayQuery::PrepareOpen() const { return PrepareFrom(Render(m_commandText, m_params, true)); }

Statement GatewayQuery::PrepareOpen(ReadPlan& plan) const
{
    return PrepareFrom(Render(m_commandText, m_params, true, plan));
}

Statement GatewayQuery::PrepareFrom(const Prepared& p) const
{
    Statement st = m_connection.Query(p.sql, p.values);
    // The types are kept only where Adopt has a use for them. They belong to the statement
    // prepared last, so that one must be adopted before another is prepared on this object.
    if (m_columnsAsTable || m_connection.BackendKind() == Backend::SQLite)
        m_preparedTypes = p.resultTypes;
    return st;
}

// Replaces the open result by the statement and steps it to its first row, so the first row can be
// read without calling Next.
void GatewayQuery::Adopt(Statement statement)
{
    Close();
    // Stepped before it is stored: if the first step throws, the query stays closed.
    const bool hasRow = statement.Next();
    m_statement = std::move(statement);
    m_hasRow = hasRow;
    if (m_columnsAsTable) {
        // The exchange empties m_preparedTypes, so a later Adopt does not apply them to another
        // statement.
        m_tableColumns = ColumnsAsTable(m_statement.Columns(), std::exchange(m_preparedTypes, {}));
        m_hasTableColumns = true;
    } else if (!m_preparedTypes.isEmpty()) {
        // SQLite declares no type for an expression column, nor for a
        // column of a compound subquery whose arms disagree (a stored
        // column in one, a CAST in another): its field would be typed by
        // the first row's value, so a first amount of 200 (an integer in
        // SQLite's storage) made an integer field that cut a later 0.57 to
        // 1, and a first NULL a text field. Such a column the rewriter
        // types as a decimal or floating number takes that type, as a
        // session table of the read would declare it; texts, dates and
        // integers keep the backend's typing.
        const QList<ColumnType> types = std::exchange(m_preparedTypes, {});
        const QList<ResultColumn>& columns = m_statement.Columns();
        // Types that do not pair up with the columns one to one are not used; the backend's own
        // columns stand.
        if (types.size() != columns.size())
            return;
        const auto untypedNumber = [&](qsizetype i) {
            const FieldType t = types[i].type;
            return columns[i].type == FieldType::Unknown &&
                   (t == FieldType::FMTBcd || t == FieldType::BCD || t == FieldType::Currency || t == FieldType::Float);
        };
        // The list is copied only when a column needs it; with none, Columns goes on answering the
        // statement's own list.
        qsizetype first = 0;
        while (first < columns.size() && !untypedNumber(first))
            ++first;
        if (first == columns.size())
            return;
        const QList<ResultColumn> typed = ColumnsAsTable(columns, types);
        m_tableColumns = columns;
        for (qsizetype i = first; i < columns.size(); ++i) {
            if (!untypedNumber(i))
                continue;
            ResultColumn& c = m_tableColumns[i];
            // ColumnsAsTable clears the origin, but this column is still one of the query's own,
            // so its origin is put back after the new type.
            const QString originTable = c.originTable;
            const QString originColumn = c.originColumn;
            c = typed[i];
            c.originTable = originTable;
            c.originColumn = originColumn;
        }
        m_hasTableColumns = true;
    }
}

// Describes the columns as if the rows had been stored in a table: each type is written as the
// backend's declaration and parsed back, so size, precision and scale are those the declaration
// keeps. When the numbers of types and columns differ, the columns come back unchanged.
QList<ResultColumn> GatewayQuery::ColumnsAsTable(const QList<ResultColumn>& columns, const QList<ColumnType>& types) const
{
    if (types.size() != columns.size())
        return columns;
    QList<ResultColumn> out = columns;
    const Backend backend = m_connection.BackendKind();
    for (qsizetype i = 0; i < out.size(); ++i) {
        ResultColumn& c = out[i];
        // As the table's column is declared and read back.
        c.declaredType = SqlRewriter::ColumnTypeSql(backend, types[i]);
        const ColumnType read = ParseDeclaredType(c.declaredType);
        c.type = read.type;
        c.size = read.size;
        c.precision = read.precision;
        c.scale = read.scale;
        // A column of such a table no longer points to the one it was read from.
        c.originTable.clear();
        c.originColumn.clear();
    }
    return out;
}

// Drops the result and its columns; the command text and parameters stay. m_preparedTypes is left
// alone on purpose: Adopt calls this after PrepareFrom filled it and before using it.
void GatewayQuery::Close()
{
    m_statement = Statement();
    m_hasRow = false;
    m_tableColumns.clear();
    m_hasTableColumns = false;
}

bool GatewayQuery::Next()
{
    // Once the end is reached the statement is not stepped again, and further calls keep answering
    // false. As Adopt already stands on the first row, the first call here moves to the second.
    if (!m_hasRow)
        return false;
    m_hasRow = m_statement.Next();
    return m_hasRow;
}

// Answers an empty list while no statement is held. The list belongs to this object or its
// statement, so the reference must not be used after Close or another Adopt.
const QList<ResultColumn>& GatewayQuery::Columns() const
{
    static const QList<ResultColumn> none;
    if (!m_statement.IsValid())
        return none;
    return m_hasTableColumns ? m_tableColumns : m_statement.Columns();
}

// Closes an open result, then runs the command text with its named parameters and returns what the
// connection's Execute answers.
qint64 GatewayQuery::ExecSQL()
{
    Close();
    const Prepared p = Render(m_commandText, m_params, false);
    return m_connection.Execute(p.sql, p.values);
}

// Runs a text of its own with values for its "?" marks; the command text, the parameters and an
// open result are not touched.
qint64 GatewayQuery::ExecuteStatement(const QString& text, const QList<Variant>& values)
{
    const Prepared p = RenderPositional(text, values, false);
    return m_connection.Execute(p.sql, p.values);
}

// Hands the read straight to the caller instead of to Adopt, so the caller makes the first step
// itself and the columns keep the backend's typing.
Statement GatewayQuery::OpenStatement(const QString& text, const QList<Variant>& values)
{
    const Prepared p = RenderPositional(text, values, true);
    return m_connection.Query(p.sql, p.values);
}

} // namespace platform::sql
