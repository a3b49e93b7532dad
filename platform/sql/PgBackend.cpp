// PostgreSQL backend on libpq.

#include "platform/sql/Collation.h"
#include "platform/sql/ConnectionImpl.h"
#include "platform/sql/PgPipeline.h"   // pipeline access (73q)
#include "platform/sql/PgReadShape.h"

#include <libpq-fe.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::sql {

namespace {

// Type oids of the built-in types we read.
enum : Oid {
    BoolOid = 16, ByteaOid = 17, NameOid = 19, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082, TimeOid = 1083,
    TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700, UuidOid = 2950,
};

// What a statement casts an array parameter to, when that is a type whose
// binary form the binding writes: "CAST(? AS integer[])", "CAST(? AS
// numeric(19,6)[])" and the like. The parameter then has that array type
// and its elements are sent in binary (BinaryArray); for any other type
// (texts, domains, booleans) or use it stays an array literal of texts.
enum class ArrayTarget : std::uint8_t { None, Int4, Int8, Float8, Numeric, Timestamp, Bytea };

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString ErrorText(const PGresult* r, PGconn* conn)
{
    if (r) {
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        if (primary) {
            QString text = QString::fromUtf8(primary);
            if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
                text += u'\n' + QString::fromUtf8(detail);
            return text;
        }
    }
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

enum class Reader : std::uint8_t { Text, Bool, Int32, Int64, Double, Bcd, DateTime, Time, TimestampTz, Bytes, Uuid };

// A double or numeric column's text as a double: the nearest double, as
// strtod in the C locale reads it (from_chars rounds the same way, several
// times faster, whatever the process's locale); strtod takes what
// from_chars refuses (out of range).
double ReadDouble(const char* text, int length)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(text, text + length, v);
    if (ec == std::errc() && end == text + length) [[likely]]
        return v;
    return std::strtod(text, nullptr);
}

struct RelColumn {
    QString name;
    ColumnType type;
    QString declared;
    // The catalogue's spelling of the column, read at the catalogue's
    // version spelledAt (0: not read).
    QString spelled;
    quint64 spelledAt = 0;
};

// The functions client-composed statements may call (pg_catalog names):
// arithmetic, text, date and time, conversion, conditional, array and JSON
// functions, aggregates and window functions. Everything else is refused:
// functions that run a query given as text (ts_stat, ts_rewrite,
// query_to_xml and kin, cursor_to_xml), read files, settings or the
// server's state (pg_read_file, pg_ls_dir, current_setting, pg_stat_*),
// change state (set_config, nextval, setval, pg_advisory_*, lo_*), reach
// other databases (dblink) or the server process (pg_sleep,
// pg_terminate_backend).
bool ClientFunctionAllowed(const QString& lowerName)
{
    static const QSet<QString> allowed = [] {
        static const char* const names[] = {
            // arithmetic
            "abs", "ceil", "ceiling", "floor", "round", "trunc", "sign", "mod", "power", "pow", "sqrt", "cbrt", "exp",
            "ln", "log", "log10", "div", "pi", "degrees", "radians", "sin", "cos", "tan", "asin", "acos", "atan",
            "atan2", "cot", "random", "width_bucket", "gcd", "lcm", "scale", "min_scale", "trim_scale", "factorial",
            "numeric", "int2", "int4", "int8", "float4", "float8",
            // text
            "length", "char_length", "character_length", "octet_length", "bit_length", "lower", "upper", "initcap",
            "substr", "substring", "left", "right", "strpos", "position", "replace", "translate", "btrim", "ltrim",
            "rtrim", "lpad", "rpad", "repeat", "reverse", "concat", "concat_ws", "format", "split_part",
            "string_to_array", "array_to_string", "ascii", "chr", "md5", "to_char", "to_number", "to_date",
            "to_timestamp", "quote_ident", "quote_literal", "quote_nullable", "regexp_replace", "regexp_match",
            "regexp_matches", "regexp_split_to_array", "regexp_split_to_table", "regexp_like", "regexp_count",
            "regexp_instr", "regexp_substr", "starts_with", "overlay", "encode", "decode", "normalize",
            "is_normalized", "text", "varchar", "bpchar", "textcat", "texteq", "textlen", "unistr", "like_escape",
            "similar_to_escape", "similar_escape", "char", "nchar",
            // date and time
            "now", "statement_timestamp", "transaction_timestamp", "clock_timestamp", "localtimestamp",
            "current_timestamp", "current_date", "date_part", "date_trunc", "extract", "age", "make_date",
            "make_time", "make_timestamp", "make_interval", "justify_days", "justify_hours", "justify_interval",
            "isfinite", "date_bin", "timezone", "date", "timestamp", "time", "interval", "date_pl_interval",
            "date_mi_interval", "timestamp_pl_interval", "timestamp_mi_interval",
            // conditional and identity
            "num_nulls", "num_nonnulls", "gen_random_uuid", "uuid", "bool", "to_regclass",
            // aggregates
            "count", "sum", "avg", "min", "max", "string_agg", "array_agg", "bool_and", "bool_or", "every",
            "bit_and", "bit_or", "stddev", "stddev_pop", "stddev_samp", "variance", "var_pop", "var_samp",
            "percentile_cont", "percentile_disc", "mode", "corr", "covar_pop", "covar_samp", "json_agg",
            "jsonb_agg", "json_object_agg", "jsonb_object_agg",
            // window functions
            "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead",
            "first_value", "last_value", "nth_value",
            // arrays and sets
            "array_length", "array_upper", "array_lower", "cardinality", "unnest", "array_position",
            "array_positions", "array_append", "array_prepend", "array_cat", "array_remove", "array_replace",
            "array_dims", "array_ndims", "array_fill", "generate_series", "generate_subscripts",
            // JSON
            "to_json", "to_jsonb", "row_to_json", "array_to_json", "json_build_object", "jsonb_build_object",
            "json_build_array", "jsonb_build_array", "json_extract_path_text", "jsonb_extract_path_text",
            "json_extract_path", "jsonb_extract_path", "json_array_length", "jsonb_array_length", "json_typeof",
            "jsonb_typeof", "json_each", "jsonb_each", "json_each_text", "jsonb_each_text", "json_array_elements",
            "jsonb_array_elements", "json_array_elements_text", "jsonb_array_elements_text", "json_object_keys",
            "jsonb_object_keys", "jsonb_set", "jsonb_strip_nulls", "json_strip_nulls", "jsonb_pretty",
        };
        QSet<QString> set;
        for (const char* n : names)
            set.insert(QString::fromLatin1(n));
        return set;
    }();
    return allowed.contains(lowerName);
}

// The catalogue relations no client statement reads: column statistics
// (value samples of every column, protected ones too) and the roles'
// secrets.
bool RefusedCatalogueRelation(const QString& lowerName)
{
    return lowerName.startsWith(u"pg_statistic") || lowerName.startsWith(u"pg_stats") ||
           lowerName == u"pg_authid" || lowerName == u"pg_shadow" || lowerName == u"pg_user_mapping" ||
           lowerName == u"pg_user_mappings" || lowerName.startsWith(u"pg_largeobject") ||
           lowerName == u"pg_file_settings" || lowerName == u"pg_hba_file_rules" || lowerName == u"pg_settings";
}

struct Relation {
    QString name;
    bool temporary = false;
    QHash<int, RelColumn> columns;   // by attnum
    QString spelled;                 // the catalogue's spelling of the table, as RelColumn's
    quint64 spelledAt = 0;
};

QString DoubleText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

// Why a client-composed statement may not run: it names a protected column,
// reads whole rows of a protected table, reads column statistics or dumps a
// table as XML. Empty when it may.
QString ProtectedRead(const QList<detail::SqlToken>& tokens, const QList<ProtectedColumn>& columns)
{
    using detail::SqlToken;
    QSet<QString> tables;
    QSet<QString> names;
    for (const ProtectedColumn& c : columns) {
        tables.insert(c.table.toLower());
        names.insert(c.column.toLower());
    }
    static const QSet<QString> statistics{QStringLiteral("pg_stats"), QStringLiteral("pg_statistic"),
                                          QStringLiteral("pg_stats_ext"), QStringLiteral("pg_stats_ext_exprs")};
    static const QSet<QString> notAlias{
        QStringLiteral("where"), QStringLiteral("join"), QStringLiteral("on"), QStringLiteral("inner"),
        QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("full"), QStringLiteral("cross"),
        QStringLiteral("natural"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("limit"),
        QStringLiteral("offset"), QStringLiteral("set"), QStringLiteral("union"), QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("values"), QStringLiteral("using"), QStringLiteral("having"),
        QStringLiteral("returning"), QStringLiteral("for"), QStringLiteral("window"), QStringLiteral("fetch"),
        QStringLiteral("select"), QStringLiteral("default"), QStringLiteral("as"), QStringLiteral("tablesample")};
    static const QSet<QString> fromWords{QStringLiteral("from"), QStringLiteral("join"), QStringLiteral("update"),
                                         QStringLiteral("into"), QStringLiteral("only")};
    static const QSet<QString> clauseWords{
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("join"), QStringLiteral("where"),
        QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("having"), QStringLiteral("set"),
        QStringLiteral("values"), QStringLiteral("returning"), QStringLiteral("on"), QStringLiteral("using")};
    const auto isName = [](const SqlToken& t) { return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName; };
    const auto word = [&](int i) { return i >= 0 && i < tokens.size() && isName(tokens[i]) ? tokens[i].value.toLower() : QString(); };
    const auto symbol = [&](int i, QStringView s) {
        return i >= 0 && i < tokens.size() && tokens[i].kind == SqlToken::Symbol && tokens[i].value == s;
    };
    const QRegularExpression columnInText(
        QStringLiteral("(^|[^a-z0-9_])(%1)([^a-z0-9_]|$)").arg(QStringList(names.begin(), names.end()).join(u'|')),
        QRegularExpression::CaseInsensitiveOption);

    bool namesTable = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.kind == SqlToken::Text && !names.isEmpty() && columnInText.match(t.value.isEmpty() ? QString() : t.value).hasMatch())
            return QStringLiteral("the statement names a protected column in a text");
        if (!isName(t))
            continue;
        const QString name = t.value.toLower();
        if (names.contains(name))
            return QStringLiteral("the statement names the protected column %1").arg(t.value);
        if (statistics.contains(name))
            return QStringLiteral("the statement reads column statistics");
        if (symbol(i + 1, u"(") && name.contains(u"_to_xml"))
            return QStringLiteral("the statement dumps rows as XML");
        if (tables.contains(name))
            namesTable = true;
    }
    if (!namesTable)
        return {};

    // Whole rows: a wildcard, or the table (or its alias) used as a value.
    QSet<QString> rowNames = tables;
    QSet<int> declarations;
    QString clause;
    for (int i = 0; i < tokens.size(); ++i) {
        const QString w = word(i);
        if (clauseWords.contains(w) && tokens[i].kind == SqlToken::Word)
            clause = w;
        if (!tables.contains(w) || symbol(i + 1, u"."))
            continue;
        const QString before = word(i - 1);
        const bool declared = (fromWords.contains(before) && tokens[i - 1].kind == SqlToken::Word)
                              || (symbol(i - 1, u",") && (clause == u"from" || clause == u"join"))
                              || (symbol(i - 1, u".") && (fromWords.contains(word(i - 3)) || symbol(i - 3, u",")));
        if (!declared)
            continue;
        declarations.insert(i);
        int a = i + 1;
        if (word(a) == u"as")
            ++a;
        const QString alias = word(a);
        if (!alias.isEmpty() && !notAlias.contains(alias)) {
            rowNames.insert(alias);
            declarations.insert(a);
        }
    }
    // A SELECT's wildcard whose FROM clause holds derived tables and no
    // protected table at its own level reads only the columns the derived
    // tables list, and those are checked on their own (a provider's
    // "SELECT * FROM (<its SQL>) DERIVEDTBL WHERE ...").
    static const QSet<QString> clauseEnd{
        QStringLiteral("where"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("having"),
        QStringLiteral("limit"), QStringLiteral("offset"), QStringLiteral("union"), QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("window"), QStringLiteral("fetch"), QStringLiteral("for"),
        QStringLiteral("returning")};
    const auto overDerivedTables = [&](int star) {
        int depth = 0;
        int from = -1;
        for (int k = star + 1; k < tokens.size() && from < 0; ++k) {
            if (symbol(k, u"(")) {
                ++depth;
            } else if (symbol(k, u")")) {
                if (depth == 0)
                    return false;
                --depth;
            } else if (depth == 0 && tokens[k].kind == SqlToken::Word && word(k) == u"from") {
                from = k;
            }
        }
        if (from < 0 || !symbol(from + 1, u"("))
            return false;
        depth = 0;
        for (int k = from + 1; k < tokens.size(); ++k) {
            if (symbol(k, u"(")) {
                ++depth;
                continue;
            }
            if (symbol(k, u")")) {
                if (depth == 0)
                    return true;
                --depth;
                continue;
            }
            if (depth != 0)
                continue;
            const QString w = word(k);
            if (tokens[k].kind == SqlToken::Word && clauseEnd.contains(w))
                return true;
            if (tables.contains(w))
                return false;
        }
        return true;
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.kind == SqlToken::Symbol && t.value == u"*") {
            const QString before = word(i - 1);
            if ((before == u"select" || before == u"distinct" || before == u"all") && overDerivedTables(i))
                continue;
            const bool countStar = symbol(i - 1, u"(") && symbol(i + 1, u")") && word(i - 2) == u"count";
            const bool wildcard = before == u"select" || before == u"distinct" || before == u"all"
                                  || before == u"returning" || symbol(i - 1, u",") || symbol(i - 1, u".")
                                  || (symbol(i - 1, u"(") && !countStar);
            if (wildcard)
                return QStringLiteral("the statement reads all columns of a table with protected columns");
            continue;
        }
        if (!isName(t) || declarations.contains(i) || symbol(i + 1, u"."))
            continue;
        if (symbol(i - 1, u".") && !rowNames.contains(word(i - 2)))
            continue;   // a column of another table that has the same name
        if (rowNames.contains(t.value.toLower()))
            return QStringLiteral("the statement reads whole rows of a table with protected columns");
    }
    return {};
}

class PgConnection;

// A text with its hash worked out once (the keeping of idle statements by
// text looks them up by it).
struct TextKey {
    QString text;
    std::size_t hash = 0;
    TextKey() = default;
    explicit TextKey(const QString& t) : text(t), hash(qHash(t)) {}
    bool operator==(const TextKey& o) const { return hash == o.hash && text == o.text; }
};
struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const noexcept { return k.hash; }
};

// Rows a cursor read asks for at a time: one result object for that many
// rows instead of one per row (single-row mode), few enough to keep a wide
// row's chunk small.
constexpr int CursorChunkRows = 1000;
// A read limited to this many rows is never read through a cursor: a list's
// LIMIT 2000 read as itself may be planned in parallel (half the time of its
// cursor read on a million-line table), and its rows are held by the caller
// anyway.
constexpr qint64 BoundedReadRows = 10 * CursorChunkRows;
// Rows of each later chunk.
constexpr int CursorFetchRows = 1000;

class PgStatement final : public Statement::Impl {
public:
    PgStatement(PgConnection& connection, QString pgSql, QList<detail::SqlToken> tokens, detail::SqlParams params);
    ~PgStatement() override;

    int ParamCount() const override { return int(m_paramNames.size()); }
    QString ParamName(int index) const override { return m_paramNames.value(index - 1); }
    int ParamIndex(QStringView name) const override
    {
        for (int i = 0; i < m_paramNames.size(); ++i)
            if (!m_paramNames[i].isEmpty() && m_paramNames[i].compare(name, Qt::CaseInsensitive) == 0)
                return i + 1;
        return 0;
    }
    void Bind(int index, const Variant& value) override;
    QByteArray ArrayLiteral(const VariantArray& values, int index) const;
    void ClearBindings() override
    {
        Reset();
        m_readsChecked = false;
        for (Param& p : m_params)
            p = Param();
    }
    void CheckReadsNow() override;
    bool Next() override;
    void Reset() override;
    const QList<ResultColumn>& Columns() override { return m_columns; }
    Variant Value(int index) const override;
    bool TextUtf8(int index, const char*& data, std::size_t& size) const override
    {
        CheckRow(index);
        const PGresult* r = m_row.get();
        if (m_readers[size_t(index)] != Reader::Text)
            return false;
        const int length = PQgetlength(r, m_rowIndex, index);
        if (length == 0 && PQgetisnull(r, m_rowIndex, index))
            return false;
        data = PQgetvalue(r, m_rowIndex, index);
        size = std::size_t(length);
        return true;
    }
    bool IsNull(int index) const override
    {
        CheckRow(index);
        return PQgetisnull(m_row.get(), m_rowIndex, index);
    }
    void ReadCell(int index, CellRef& cell) const override
    {
        CheckRow(index);
        ReadCellAt(index, cell);
    }
    void ReadCells(CellRef* cells, int count) const override
    {
        if (count <= 0)
            return;
        CheckRow(count - 1);
        for (int i = 0; i < count; ++i)
            ReadCellAt(i, cells[i]);
    }
    qint64 RowsAffected() const override { return m_changes; }
    bool ExecuteEach(const QList<Variant>* rows, qsizetype count, QList<qint64>& affected) override;
    void CheckReads(Connection::ReadCheck check) { m_readCheck = std::move(check); }

    // The connection's keeping of statements whose Statement is gone
    // (PgConnection::GiveBack): whether this one may be handed out again
    // for its text, what it is readied with when it is (no bindings, the
    // read check of the new Statement's moment), and its prepared form's
    // name taken off it when it goes without a DEALLOCATE of its own.
    bool MayBeKept() const;
    void Recycle(Connection::ReadCheck check);
    QString TakePreparedName();
    const QList<quint64>& PreparedUnder() const { return m_poolVersion; }
    const QList<detail::SqlToken>& Tokens() const { return m_tokens; }
    TextKey idleKey;   // sql, under which the connection keeps it idle

    // Takes every remaining result off the connection so it can run
    // something else; rows stay readable through Next(). For a look-up of
    // the catalogue inside the transaction a cursor read only takes its
    // chunk in flight: the cursor stays open and is read on afterwards.
    void Buffer(bool catalogueRead = false);

private:
    friend class PgPipelineAccess;   // pipeline access (73q)
    // A bound value as libpq sends it: a number's, a logical value's or a
    // date's text in the parameter's own small room (Data, Size), anything
    // else in value (its room kept from bind to bind). A text value ends
    // with a NUL in either (libpq sends a text parameter up to it).
    struct Param {
        QByteArray value;
        char small[DateTimeStorageRoom + 1] = {};
        int smallSize = -1;   // the text's length in small; -1: in value
        bool null = true;
        Oid type = 0;
        int format = 0;
        const char* Data() const { return smallSize >= 0 ? small : value.constData(); }
        int Size() const { return smallSize >= 0 ? smallSize : int(value.size()); }
    };
    enum class State { Ready, Streaming, Buffered, Done };

    void Start();
    // The connection idle, its relations, catalogue and (for a statement
    // that names them) text domains known: what a run or a read check
    // needs first.
    void ReadyConnection();
    bool StartCursor(const QByteArray& sqlText, const std::vector<const char*>& values, const std::vector<int>& lengths,
                     const std::vector<int>& formats, const std::vector<Oid>& types, bool ownTransaction = false);
    // Ends the transaction of a cursor read outside one; false when its
    // COMMIT failed (error set).
    bool EndOwnTransaction(bool commit, QString& error);
    // One round trip of a cursor read, sent and then received; between
    // the two the connection is busy (a fetch in flight).
    struct CursorRoundSent {
        bool sent = false;       // the pipeline's commands and sync went out
        int commands = 0;
        int timeoutAt = -1;
        int fetchAt = -1;
        bool savepoint = false;
        int rows = 0;            // asked for (0: all)
    };
    Result CursorRound(QString& error, bool declare, int rows, const QByteArray& sqlText = {},
                       const std::vector<const char*>& values = {},
                       const std::vector<int>& lengths = {}, const std::vector<int>& formats = {},
                       const std::vector<Oid>& types = {});
    bool SendCursorRound(CursorRoundSent& round, QString& error, bool declare, int rows, const QByteArray& sqlText = {},
                         const std::vector<const char*>& values = {}, const std::vector<int>& lengths = {},
                         const std::vector<int>& formats = {}, const std::vector<Oid>& types = {});
    Result ReceiveCursorRound(const CursorRoundSent& round, QString& error);
    bool PlanIsParallel(const QByteArray& sqlText, const std::vector<const char*>& values,
                        const std::vector<int>& lengths, const std::vector<int>& formats,
                        const std::vector<Oid>& types);
    // The next chunk asked for while the rows of this one are read.
    void FetchAhead();
    Result TakeFetchAhead(QString& error);
    bool NextCursorRow();
    void NoteRowRead();
    void SetRowMode();
    Result ChunkLike(const PGresult* row) const;
    static bool CopyRow(const PGresult* row, PGresult* chunk, int at);
    Result Fetch();
    bool StartPipelined(const QByteArray& sqlText, const std::vector<const char*>& values, const std::vector<int>& lengths,
                        const std::vector<int>& formats, const std::vector<Oid>& types);
    void EndPipeline();
    bool StaleKeptForm(const PGresult* r) const;
    bool RunAgainUnprepared();
    void Finish(bool ok);
    void BuildColumns(const PGresult* r);
    // The columns of the result: built from its first result, or those of
    // the statement's last use when the result describes the same columns.
    void EnsureColumns(const PGresult* r)
    {
        if (m_checkColumns) {
            m_checkColumns = false;
            if (ColumnsSignature(r) != m_columnsSignature) {
                m_columns.clear();
                m_readers.clear();
            }
        }
        if (m_columns.isEmpty() && m_readers.empty())
            BuildColumns(r);
    }
    // What BuildColumns reads of the result's description.
    static QByteArray ColumnsSignature(const PGresult* r);
    // What Value reads from the text of texts, flags, 32-bit integers and
    // doubles, without a Variant; other kinds are Other.
    void ReadCellAt(int index, CellRef& cell) const
    {
        // A null value has length 0: only an empty value asks whether it is null.
        const PGresult* r = m_row.get();
        const int length = PQgetlength(r, m_rowIndex, index);
        if (length == 0 && PQgetisnull(r, m_rowIndex, index)) {
            cell.kind = CellRef::Null;
            return;
        }
        const char* text = PQgetvalue(r, m_rowIndex, index);
        switch (m_readers[size_t(index)]) {
        case Reader::Text:
            cell.text = text;
            cell.size = std::size_t(length);
            cell.kind = CellRef::Utf8Text;
            return;
        case Reader::Bool:
            cell.whole = text[0] == 't';
            cell.kind = CellRef::Boolean;
            return;
        case Reader::Int32: {
            int v = 0;
            std::from_chars(text, text + length, v);
            cell.whole = v;
            cell.kind = CellRef::Int32;
            return;
        }
        case Reader::Double:
            cell.real = ReadDouble(text, length);
            cell.kind = CellRef::Double;
            return;
        default: cell.kind = CellRef::Other; return;
        }
    }

    void CheckRow(int index) const
    {
        if (!m_row)
            throw SqlError(QStringLiteral("no current row"));
        if (index < 0 || index >= int(m_readers.size()))
            throw SqlError(QStringLiteral("column %1 out of range").arg(index));
    }

    // A statement handed out again (Recycle) takes its prepared form and
    // result columns back at its first run when that run binds the types
    // of its last one; with other types it is prepared again as a new
    // statement of its text would be (the form's result columns can
    // depend on them).
    void AdoptRecycled(const std::vector<Oid>& types);
    bool m_recycled = false;
    std::vector<Oid> m_lastTypes;   // of the last run
    QList<ResultColumn> m_keptColumns;
    std::vector<Reader> m_keptReaders;
    QByteArray m_columnsSignature;   // ColumnsSignature of the result m_columns were built from
    bool m_checkColumns = false;     // columns adopted: checked against the first result
    bool m_largeRead = false;   // a run read more than a chunk's rows, or through a cursor

    Connection::ReadCheck m_readCheck;   // a client statement's: checked before each run
    bool m_readsChecked = false;         // checked for the next run already (CheckReadsNow)
    // The read check of a client statement's run as bound (its parameters'
    // types); throws its refusal.
    void CheckReadsOf(const QByteArray& sqlText, const std::vector<Oid>& types);
    PgConnection& m_connection;
    QString m_pgSql;
    // The text as sent, made once: a statement kept by its caller runs
    // again and again, and a posting's statements are long.
    QByteArray m_pgSqlUtf8;
    const QList<detail::SqlToken> m_tokens;   // shared with the connection's scans: never detached
    QStringList m_paramNames;
    std::vector<Param> m_params;
    std::vector<ArrayTarget> m_arrayTargets;   // by index - 1 (ArrayTargets)
    detail::DdlEffect m_ddl;
    bool m_mentionsDomains = false;
    // The text domains it names made sure of since the connection last
    // forgot which exist (domainsForgotten then); every one committed
    // (durableDomains only grows).
    quint64 m_domainsSureAt = ~quint64(0);
    bool m_domainsDurable = false;
    void EnsureOwnDomains();
    // Whether the statement may still be kept prepared (m_poolable): not
    // while it names a domain its transaction may still undo.
    void CheckDomainsDurable();
    QString m_insertInto;   // an INSERT's table, as written
    QString m_firstWord;          // lower case
    // Whether CommitTogether may ask a count of it (Countable), found at
    // the first ask: -1 not yet. The text does not change.
    mutable signed char m_countable = -1;
    bool m_plainSelect = false;   // a SELECT that reads only: may be read through a cursor
    // A SELECT whose outermost LIMIT takes at most BoundedReadRows rows: read
    // as itself, never through a cursor (the server plans a cursor serially).
    bool m_boundedRead = false;
    QString m_preparedName;
    // A write statement's prepared form is kept by the connection when the
    // statement goes (PgConnection::KeepPrepared), under its text and
    // parameter types at preparation (m_poolKey), with the schema version.
    bool m_poolable = false;
    QByteArray m_poolKey;
    QList<quint64> m_poolVersion;
    int m_runs = 0;
    int m_rowsRead = 0;   // rows of this run read one by one
    QByteArray m_textKey;   // the text and parameter types of a run that may be kept
    bool m_unpooled = false;   // a kept form of its text was stale: runs unprepared
    State m_state = State::Ready;
    bool m_savepoint = false;
    bool m_pipelined = false;          // SAVEPOINT, statement, RELEASE sent in one pipeline
    bool m_statementFailed = false;    // the pipeline's RELEASE did not run
    bool m_timeoutWithRun = false;     // a session SET of the time-out ran in the run's implicit transaction
    bool m_runEnded = false;           // Next read the run's successful end
    std::deque<Result> m_buffered;   // results taken off the connection early
    bool m_bufferedEnd = false;
    QString m_pendingError;
    Result m_row;          // the current row's result: one row, or a chunk of a cursor's rows
    int m_rowIndex = 0;    // the current row in m_row
    int m_rowCount = 0;
    // m_row is a whole result (TUPLES_OK, read without single-row mode):
    // its last row read, the statement is at its end.
    bool m_wholeEnd = false;
    // A read through a cursor (StartCursor): its name, and whether its last
    // chunk has come (fewer rows than asked for).
    bool m_cursorRead = false;
    QByteArray m_cursor;   // empty once the cursor is gone
    bool m_cursorDone = false;
    bool m_fetchAhead = false;       // the next chunk's round is in flight
    bool m_ownTransaction = false;   // the cursor read began the transaction it runs in
    bool m_outside = false;          // this run started outside a transaction
    CursorRoundSent m_aheadRound;
    QString m_aheadError;            // its sending's failure
    QList<ResultColumn> m_columns;
    std::vector<Reader> m_readers;
    qint64 m_changes = 0;
};

class PgConnection final : public Connection::Impl {
public:
    bool RunTogether(const QList<Statement::Impl*>& statements) override;   // pipeline access (73q)
    std::optional<bool> CommitTogether(const QList<Statement::Impl*>& statements, const QList<qint64>& counts) override;
    // The prepared names of the counted forms CommitTogether sends, by
    // text and parameter types (their one column never changes type, so
    // the server plans them again after a schema change itself).
    QHash<QByteArray, QByteArray> countedForms;
    PGconn* conn = nullptr;
    PGcancel* cancel = nullptr;   // for Interrupt, from any thread
    PgStatement* streaming = nullptr;
    int statementCounter = 0;
    int cursorCounter = 0;
    // Cursors of finished reads still open in the transaction: closed in
    // the round trip of the next cursor read; a transaction's end or a
    // roll-back to a savepoint the caller named (which may have closed
    // them) forgets them.
    QList<QByteArray> finishedCursors;
    // Prepared forms of statements whose Statement is gone, by text and
    // parameter types, so that the session's next statement of that text
    // runs prepared at once: INSERT, UPDATE and DELETE (the resolver's
    // statements, apply after apply, also those with RETURNING) and plain
    // SELECTs (a save's re-reads, the numbering's and entity ids' look-ups).
    // A text is prepared from its second statement on (seenWrites: run once
    // unprepared). Emptied when the schema the connection sees changes (its
    // DDL, a roll-back of DDL, a change of the shared catalogue), so that a
    // kept read never meets a table whose columns changed under it; never
    // shared with another connection.
    //
    // Inside a transaction a SELECT is read as outside one, its rows one by
    // one (single-row mode), so that the server may plan it in parallel (it
    // never plans a cursor so). When another statement must run on the
    // connection in the middle of such a read, the rest of its rows is taken
    // off the connection first (Buffer), in results of a chunk's rows.
    // A text whose last read fitted one chunk (smallReads) runs prepared.
    static constexpr int KeptPreparedCapacity = 256;
    // Statement objects whose Statement is gone, one per text, handed out
    // again by Prepare of that text (taken out while in use, so never to
    // two Statements at once): a text run again is neither scanned nor
    // looked through again, runs its prepared form without looking it up,
    // and reads its result columns without building them. Emptied with the
    // schema version (idleVersion: DDL of this connection, a roll-back of
    // DDL, a change of the shared catalogue) and when the protected columns
    // change; never shared with another connection.
    // A client statement gets the read check in force when it is handed
    // out and runs it before each run as a new one does.
    static constexpr int IdleCapacity = 128;
    std::unordered_map<TextKey, std::unique_ptr<PgStatement>, TextKeyHash> idleStatements;
    QList<quint64> idleVersion;
    void GiveBack(std::unique_ptr<Statement::Impl> impl) noexcept override;
    std::unique_ptr<PgStatement> TakeIdle(const TextKey& key);
    // Forgets the idle statements; their prepared forms are deallocated
    // when the transaction allows (staleKept), or not at all (gone: the
    // session is closing).
    void DropIdle(bool gone = false);
    // The scan of a statement's text (its tokens, parameters and "$n"
    // form), which depends on the text alone: kept by text so that a text
    // the session runs again is not scanned again (emptied when full).
    struct Scanned {
        QList<detail::SqlToken> tokens;
        detail::SqlParams params;
        QString pgSql;
    };
    static constexpr int ScannedCapacity = 1024;
    QHash<QString, std::shared_ptr<const Scanned>> scanned;
    QHash<QByteArray, QString> keptPrepared;
    QList<quint64> keptVersion;
    QStringList staleKept;   // to deallocate when the transaction allows
    QSet<QByteArray> seenWrites;
    QSet<QByteArray> smallReads;
    // Texts whose last read outside a transaction brought more than a
    // chunk: read next time through a cursor in a transaction of their own
    // (BEGIN with the DECLARE, COMMIT when the rows are read or the
    // connection is wanted for another statement), so that a look-up of
    // the catalogue in the middle of the read does not take every remaining
    // row off the connection. The server never plans a cursor in parallel:
    // a text whose plan as itself is parallel (asked once, PlanIsParallel)
    // is read as itself instead. Only a choice of how to read: kept through
    // schema changes (a batch's session tables are made again on every run).
    enum class LargeRead : std::uint8_t { Unplanned, Serial, Parallel };
    QHash<QByteArray, LargeRead> largeReads;
    QSet<QString> knownDomains;
    // Counts the times knownDomains was emptied: a statement whose domains
    // were made sure of since the last time need not look again.
    quint64 domainsForgotten = 0;
    void ForgetDomains()
    {
        knownDomains.clear();
        ++domainsForgotten;
    }
    // Text domains known to be committed (found in the catalogue without
    // this connection having created them in its open transaction, or
    // created in a transaction that committed), and those this connection
    // created in its open transaction: a statement naming only the first
    // may be kept prepared, since no roll-back can drop what it names.
    QSet<QString> durableDomains;
    QSet<QString> createdDomains;
    // A prepared statement's generic plan is made once, from the sizes and
    // statistics its tables have then, and is made again only when their
    // statistics change. A new account set's tables fill from empty faster
    // than the server's own analysis (a minute or more) follows, and a plan
    // made while a table was empty (a scan where an index lookup is due)
    // stays in every session. So a table this connection inserts into is
    // looked at after the commit that brings its inserted rows to 50, 100,
    // 200 ..., and analysed when it never was or, analysed at fewer than
    // 10,000 rows, has grown to more than twice the pages of that analysis
    // (a larger table's growth the server's analysis follows in time, and
    // its ANALYZE would cost the commit more); the analysis replans every
    // session's statements that read it.
    //
    // A transaction that fills a table from empty (a run saving thousands
    // of vouchers in one transaction) would otherwise run every kept
    // statement on that table with the plan made while it was empty until
    // it commits. So the rows the open transaction's INSERTs put into each
    // table are counted too, and when they pass 50, 100, 200 ... the same
    // rule is asked inside the transaction: the server's ANALYZE there
    // samples the transaction's own rows, and the new statistics make the
    // session plan its kept statements again. It runs in a savepoint of its
    // own and skips a table whose lock another session holds (an ANALYZE
    // inside a transaction holds the table's analysis lock to its end), so
    // it never waits and never fails the caller's transaction. The counts
    // follow the caller's savepoints: a roll-back to one puts back the
    // counts it was taken with (its rows are gone, and so are statistics
    // taken after it, which are then due again).
    //
    // The server's own vacuum of such a table during the run (its dead rows
    // of an earlier deletion or roll-back) writes the committed rows alone
    // into the table's size, 0 for a table the run fills, in place: the
    // session plans its kept statements again on an empty table, whatever
    // the analysis above did before. So every LookEveryRows rows the open
    // transaction inserts, one read of pg_class looks for a table of the
    // transaction whose size fell below half the rows the transaction itself
    // put in, and below half the size this transaction's last analysis of it
    // gave (a transaction that deletes its own rows is not analysed again
    // for them); such a table is analysed again there, in the same savepoint
    // of its own and without waiting for a lock.
    static constexpr qint64 StatsAfterRows = 50;
    static constexpr qint64 StatsStopped = -1;   // the table is past the rule's size
    static constexpr qint64 LookEveryRows = 256;
    struct Inserted {
        qint64 rows = 0;
        qint64 due = StatsAfterRows;
        double analysedSize = -1;   // reltuples after the transaction's last analysis (-1: none)
    };
    qint64 rowsSinceLook = 0;   // inserted by the open transaction since the last look
    QHash<QString, Inserted> insertedRows;   // by the INSERT's table name
    QList<QByteArray> statsDue;
    QHash<QString, Inserted> transactionRows;   // by the open transaction, by table name
    // The counts when each savepoint the caller named was taken, innermost
    // last.
    QList<std::pair<QString, QHash<QString, Inserted>>> transactionLevels;
    void TransactionEnded()
    {
        transactionRows.clear();
        transactionLevels.clear();
        rowsSinceLook = 0;
    }
    // Not session tables ("#name"): they live as long as the batch that
    // fills them.
    void NoteInserted(const QString& table, qint64 rows)
    {
        if (table.isEmpty() || table == u"-" || table.startsWith(u"\"#") || rows <= 0)
            return;
        if (depth > 0 && PQtransactionStatus(conn) == PQTRANS_INTRANS) {
            Inserted& t = transactionRows[table];
            t.rows += rows;
            if (t.due != StatsStopped && t.rows >= t.due) {
                while (t.due <= t.rows)
                    t.due *= 2;
                if (!AnalyseInTransaction(table, t.rows))
                    transactionRows[table].due = StatsStopped;
            }
            rowsSinceLook += rows;
            if (rowsSinceLook >= LookEveryRows) {
                rowsSinceLook = 0;
                AnalyseShrunkInTransaction();
            }
        }
        Inserted& n = insertedRows[table];
        n.rows += rows;
        if (n.rows < n.due)
            return;
        while (n.due <= n.rows)
            n.due *= 2;
        statsDue.append(table.toUtf8());
        AnalyseDue();   // when the INSERT committed on its own
    }
    // The rule of both analyses: a permanent table never analysed, or
    // analysed at fewer than 10,000 rows and now more than twice the pages
    // of that analysis. "stop" is true for a table past 10,000 rows.
    static constexpr const char* StatsRule =
        "c.reltuples < 0 OR (c.reltuples < 10000 AND pg_relation_size(c.oid) > 2 * GREATEST(c.relpages, 1) * "
        "current_setting('block_size')::bigint)";
    // After a COMMIT went through (alone or at the end of a pipeline): the
    // domains made in the transaction are kept, due statistics are taken and
    // the statement time-out the transaction carried becomes the session's.
    void Committed(bool carriedTimeout)
    {
        DomainsCommitted();
        AnalyseDue();
        if (carriedTimeout)
            timeoutSession = timeoutWanted;
        timeoutSet = timeoutSession;
        timeoutSetInTransaction = false;
    }
    // Outside a transaction; a failure (a lock, a time-out) leaves the
    // statistics to the server's own analysis and is not the caller's.
    void AnalyseDue()
    {
        if (statsDue.isEmpty() || PQtransactionStatus(conn) != PQTRANS_IDLE)
            return;
        Idle();   // a read still streaming keeps its rows
        const QByteArray list = ArrayOfTexts(statsDue);
        statsDue.clear();
        const char* values[] = {list.constData()};
        Result r(PQexecParams(conn,
                              QByteArray("SELECT c.oid::regclass::text FROM unnest($1::text[]) AS n(name) "
                                         "JOIN pg_class c ON c.oid = to_regclass(n.name) "
                                         "WHERE c.relpersistence = 'p' AND c.relkind = 'r' AND (") +
                                  StatsRule + ")",
                              1, nullptr, values, nullptr, nullptr, 0));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) == 0)
            return;
        // SKIP_LOCKED: a table another session analysed inside its open
        // transaction is left to that analysis instead of waiting for it.
        QByteArray text = "ANALYZE (SKIP_LOCKED) ";
        for (int i = 0; i < PQntuples(r.get()); ++i)
            text += (i > 0 ? ", " : "") + QByteArray(PQgetvalue(r.get(), i, 0));
        PQclear(PQexec(conn, text.constData()));
    }
    // Inside the caller's transaction, in a savepoint of its own: analyses
    // the table when the rule asks for it, or when the transaction's own
    // rows outnumber those of the last analysis (a table emptied by a
    // roll-back or a deletion keeps its pages, so its refilling does not
    // grow them). False when the table is past the rule's size (or not a
    // permanent table): nothing more to do for it in this transaction.
    bool AnalyseInTransaction(const QString& table, qint64 rows)
    {
        Idle();
        SendPending();   // the caller's savepoints, before ours
        Result begun(PQexec(conn, "SAVEPOINT tally_analyse"));
        if (!begun || PQresultStatus(begun.get()) != PGRES_COMMAND_OK)
            return true;   // the transaction has failed already: the caller sees it on its next statement
        const QByteArray name = table.toUtf8(), count = QByteArray::number(rows);
        const char* values[] = {name.constData(), count.constData()};
        Result r(PQexecParams(conn,
                              QByteArray("SELECT c.oid::regclass::text, ") + StatsRule +
                                  " OR (c.reltuples < 10000 AND $2::bigint > c.reltuples), c.reltuples >= 10000 "
                                  "FROM pg_class c WHERE c.oid = to_regclass($1) AND c.relpersistence = 'p' AND "
                                  "c.relkind = 'r'",
                              2, nullptr, values, nullptr, nullptr, 0));
        bool ok = r && PQresultStatus(r.get()) == PGRES_TUPLES_OK;
        const bool more = ok && PQntuples(r.get()) == 1 && *PQgetvalue(r.get(), 0, 2) != 't';
        if (ok && PQntuples(r.get()) == 1 && *PQgetvalue(r.get(), 0, 1) == 't') {
            Result analysed(PQexec(conn, "ANALYZE (SKIP_LOCKED) " + QByteArray(PQgetvalue(r.get(), 0, 0))));
            ok = analysed && PQresultStatus(analysed.get()) == PGRES_COMMAND_OK;
            if (ok)
                transactionRows[table].analysedSize = SizeOf(PQgetvalue(r.get(), 0, 0));
        }
        PQclear(PQexec(conn, ok ? "RELEASE SAVEPOINT tally_analyse"
                                : "ROLLBACK TO SAVEPOINT tally_analyse; RELEASE SAVEPOINT tally_analyse"));
        return !ok || more;
    }
    // The table's reltuples (regclass text as the server wrote it); -1 when
    // it cannot be read.
    double SizeOf(const char* relation)
    {
        const char* values[] = {relation};
        Result r(PQexecParams(conn, "SELECT reltuples FROM pg_class WHERE oid = to_regclass($1)", 1, nullptr, values,
                              nullptr, nullptr, 0));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1)
            return -1;
        return std::strtod(PQgetvalue(r.get(), 0, 0), nullptr);
    }
    // Text of a PostgreSQL array literal of the texts.
    static QByteArray ArrayOfTexts(const QList<QByteArray>& texts)
    {
        QByteArray list = "{";
        for (const QByteArray& name : texts) {
            if (list.size() > 1)
                list += ',';
            list += '"' + QByteArray(name).replace('\\', "\\\\").replace('"', "\\\"") + '"';
        }
        return list + '}';
    }
    // The look of LookEveryRows above: one read of pg_class for the tables
    // of the open transaction, an analysis of those whose size fell.
    void AnalyseShrunkInTransaction()
    {
        QList<QByteArray> names, rows, sizes;
        for (auto t = transactionRows.cbegin(); t != transactionRows.cend(); ++t) {
            if (t->rows < StatsAfterRows)
                continue;
            names.append(t.key().toUtf8());
            rows.append(QByteArray::number(t->rows));
            sizes.append(QByteArray::number(t->analysedSize, 'g', 17));
        }
        if (names.isEmpty())
            return;
        Idle();
        SendPending();   // the caller's savepoints, before ours
        Result begun(PQexec(conn, "SAVEPOINT tally_analyse"));
        if (!begun || PQresultStatus(begun.get()) != PGRES_COMMAND_OK)
            return;   // the transaction has failed already: the caller sees it on its next statement
        const QByteArray nameList = ArrayOfTexts(names), rowList = ArrayOfTexts(rows), sizeList = ArrayOfTexts(sizes);
        const char* values[] = {nameList.constData(), rowList.constData(), sizeList.constData()};
        Result r(PQexecParams(conn,
                              "SELECT n.name, c.oid::regclass::text FROM unnest($1::text[], $2::bigint[], "
                              "$3::float8[]) AS n(name, rows, size) JOIN pg_class c ON c.oid = to_regclass(n.name) "
                              "WHERE c.relpersistence = 'p' AND c.relkind = 'r' AND c.reltuples < n.rows / 2.0 AND "
                              "(n.size < 0 OR c.reltuples < n.size / 2)",
                              3, nullptr, values, nullptr, nullptr, 0));
        bool ok = r && PQresultStatus(r.get()) == PGRES_TUPLES_OK;
        if (ok && PQntuples(r.get()) > 0) {
            QByteArray text = "ANALYZE (SKIP_LOCKED) ";
            for (int i = 0; i < PQntuples(r.get()); ++i)
                text += (i > 0 ? ", " : "") + QByteArray(PQgetvalue(r.get(), i, 1));
            Result analysed(PQexec(conn, text.constData()));
            ok = analysed && PQresultStatus(analysed.get()) == PGRES_COMMAND_OK;
            for (int i = 0; ok && i < PQntuples(r.get()); ++i) {
                const auto t = transactionRows.find(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
                if (t != transactionRows.end())
                    t->analysedSize = SizeOf(PQgetvalue(r.get(), i, 1));
            }
        }
        PQclear(PQexec(conn, ok ? "RELEASE SAVEPOINT tally_analyse"
                                : "ROLLBACK TO SAVEPOINT tally_analyse; RELEASE SAVEPOINT tally_analyse"));
    }
    QHash<Oid, Relation> relations;
    QHash<Oid, QString> userTypes;
    bool relationsLoaded = false;
    // Reads of client statements (SetReadCheck): per statement shape
    // (detail::ReadShape) and parameter types, the permanent tables it reads and why its calls are
    // refused (empty: they are not); the names of the OIDs its parse tree
    // gave, until the schema changes.
    //
    // DDL of the session's temporary tables alone (a batch's working tables,
    // made and dropped on every run) keeps them: the check skips temporary
    // relations, so what a text's check found holds for as long as each name
    // that resolved to a temporary table resolves to one again (a temporary
    // table of that name exists: `temporary`, read from the database after
    // every DDL and roll-back), and no name that resolved to a permanent
    // relation has become a temporary table's (such entries are dropped at
    // the DDL, see ForgetReadsNaming). An entry whose temporary tables are
    // not all there is checked again, so a name that would now resolve to a
    // permanent relation is never let through on an old look.
    struct ClientReads {
        QStringList tables;
        QString refusal;
        QStringList temporaryNames;   // lower case: names that resolved to temporary tables
        QStringList permanentNames;   // lower case: names that resolved to other relations
    };
    // Whether an entry's temporary tables all exist now.
    bool ReadsStillHold(const ClientReads& reads) const
    {
        for (const QString& name : reads.temporaryNames)
            if (!temporary.TableName(name))
                return false;
        return true;
    }
    QHash<QByteArray, std::shared_ptr<const ClientReads>> clientReads;
    // The same by the exact text and parameter types of texts run before.
    QHash<QByteArray, std::shared_ptr<const ClientReads>> exactReads;
    struct CatalogueName {
        QString schema;
        QString name;
        bool temporary = false;
        bool own = false;   // in the connection's schema
    };
    QHash<Oid, CatalogueName> relationNames, functionNames, operatorNames;
    // The protected columns' tables (OID) and column numbers, looked up
    // once until the schema or the list changes.
    QHash<Oid, QList<std::pair<int, QString>>> protectedAttributes;
    bool protectedAttributesLoaded = false;
    quint64 readsCatalogueVersion = 0;   // of the shared catalogue, when the looks above were kept
    bool capturingTree = false;
    QString capturedTree;
    int quietLog = -1;   // may set log_min_messages (the parse trees stay out of the server log); -1 unknown
    // The statement time-out (ms) is set on the session just before the
    // next statement that needs another one (not before our own commands),
    // inside a transaction in that statement's pipeline. Inside a
    // transaction it is set LOCAL: the transaction's end, commit or
    // roll-back, brings back the session's own value (timeoutSession) with
    // no command of its own; only a value wanted past the end that is not
    // the session's goes with the COMMIT. timeoutSet is what the session
    // has now, -1 when not known (a SET inside a savepoint that was rolled
    // back is undone); timeoutSession what it has outside a transaction.
    int timeoutWanted = 0;
    int timeoutSet = -1;
    int timeoutSession = -1;
    bool timeoutSetInTransaction = false;
    bool timeoutCommandLocal = false;   // the last TimeoutCommand was SET LOCAL
    // Savepoints taken and released inside a transaction wait here for the
    // next command, in whose text or pipeline they go to the server: no
    // round trip of their own, and a savepoint released with nothing run
    // in it is never sent at all. Only while the transaction has not
    // failed (then they are sent at once, for their own errors).
    //
    // A transaction's BEGIN waits there too (beginPending): it goes to the
    // server first in the round trip of the transaction's first command,
    // so that beginning costs no round trip of its own, and a transaction
    // that ends before any command ran is never sent at all. Only the
    // moment differs: the first statement's snapshot is taken as it would
    // be after a BEGIN of its own, and a BEGIN the server refuses fails
    // that command with the server's text (the BEGIN waits again for the
    // next one, so that nothing of the transaction runs outside it).
    QList<QByteArray> pending;
    bool beginPending = false;

    ~PgConnection() override
    {
        DropIdle(true);
        if (cancel)
            PQfreeCancel(cancel);
        if (conn)
            PQfinish(conn);
    }

    Backend Kind() const override { return Backend::PostgreSQL; }

    void Interrupt() override
    {
        if (!cancel)
            return;
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
    }

    void Idle()
    {
        if (streaming)
            streaming->Buffer(catalogueRead);
    }
    bool catalogueRead = false;   // Rows runs a look-up of the catalogue

    QList<quint64> SchemaVersion()
    {
        QList<quint64> version;
        if (!owner || !owner->Types().AppendVersion(version))
            version.clear();
        return version;
    }
    // Forgets the kept prepared forms when the schema changed since they
    // were kept (deallocated outside a transaction, where a failure cannot
    // abort one); answers the current version.
    QList<quint64> CheckKept()
    {
        QList<quint64> version = SchemaVersion();
        if (version != keptVersion) {
            for (const QString& name : std::as_const(keptPrepared))
                staleKept.append(name);
            keptPrepared.clear();
            seenWrites.clear();
            smallReads.clear();
            keptVersion = version;
        }
        if (!staleKept.isEmpty() && PQtransactionStatus(conn) == PQTRANS_IDLE) {
            QByteArray text;
            for (const QString& name : std::as_const(staleKept))
                text += "DEALLOCATE " + name.toUtf8() + ';';
            staleKept.clear();
            PQclear(PQexec(conn, text.constData()));
        }
        return version;
    }
    // Notes a read of a text that brought at most a cursor's chunk.
    void NoteSmallRead(const QByteArray& key)
    {
        if (smallReads.size() >= 4 * KeptPreparedCapacity)
            smallReads.clear();
        smallReads.insert(key);
        largeReads.remove(key);
    }
    void NoteLargeRead(const QByteArray& key)
    {
        if (largeReads.size() >= 4 * KeptPreparedCapacity)
            largeReads.clear();
        if (!largeReads.contains(key))
            largeReads.insert(key, LargeRead::Unplanned);
    }
    // Notes a text run unprepared: the next statement of it is prepared.
    void SeeText(const QByteArray& key)
    {
        if (seenWrites.size() >= 4 * KeptPreparedCapacity)
            seenWrites.clear();
        seenWrites.insert(key);
    }
    // Takes a statement's prepared form into keeping; false when it is to
    // be deallocated (the schema changed since, or the keeping is full).
    bool KeepPrepared(const QByteArray& key, const QString& name, const QList<quint64>& preparedUnder)
    {
        if (key.isEmpty() || preparedUnder.isEmpty() || preparedUnder != SchemaVersion() ||
            preparedUnder != keptVersion || keptPrepared.size() >= KeptPreparedCapacity || keptPrepared.contains(key))
            return false;
        keptPrepared.insert(key, name);
        return true;
    }

    // Closes the finished cursors now: a table an open cursor read cannot
    // be dropped, emptied or altered in the same session.
    void CloseFinishedCursors()
    {
        if (finishedCursors.isEmpty())
            return;
        QByteArray text;
        for (const QByteArray& cursor : std::as_const(finishedCursors))
            text += "CLOSE " + cursor + ';';
        finishedCursors.clear();
        text.prepend(TakePending());
        Result r(PQexec(conn, text.constData()));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw Fail(ErrorText(r.get(), conn));
    }

    // The waiting savepoint commands as one text ("...;...;"), no longer
    // waiting.
    QByteArray TakePending()
    {
        QByteArray text;
        const QList<QByteArray> commands = TakePendingList();
        for (const QByteArray& command : commands)
            text += command + ';';
        return text;
    }
    // The waiting commands, no longer waiting (a waiting BEGIN is then
    // being sent).
    QList<QByteArray> TakePendingList()
    {
        beginPending = false;
        return std::exchange(pending, {});
    }
    // Puts commands taken but not sent back in front of those waiting.
    void RestorePending(const QList<QByteArray>& taken, bool begin)
    {
        pending = taken + pending;
        beginPending = beginPending || begin;
    }
    // After a failed round trip that carried the waiting commands: when
    // the transaction's BEGIN was among them and the session is still
    // outside a transaction (the server refused the BEGIN), it waits again
    // for the next command.
    void AfterPendingFailed(bool begin)
    {
        if (begin && !beginPending && depth > 0 && PQstatus(conn) == CONNECTION_OK &&
            PQtransactionStatus(conn) == PQTRANS_IDLE) {
            pending.prepend(beganWith);
            beginPending = true;
        }
    }
    QByteArray beganWith;   // the open transaction's BEGIN command
    // Sends the waiting savepoint commands now; throws with the server's
    // message.
    void SendPending()
    {
        SendHeld();   // it came before them
        if (pending.isEmpty())
            return;
        ++commandsSent;
        const bool begin = beginPending;
        Result r(PQexec(conn, TakePending().constData()));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            const QString message = ErrorText(r.get(), conn);
            AfterPendingFailed(begin);
            throw Fail(message);
        }
    }
    // Whether commands may wait for the next one: inside a transaction
    // that has not failed (or whose BEGIN waits).
    bool MayWait() const { return beginPending || PQtransactionStatus(conn) == PQTRANS_INTRANS; }
    // Whether the session is inside a transaction (or its BEGIN waits).
    bool InTransactionBlock() const { return beginPending || PQtransactionStatus(conn) != PQTRANS_IDLE; }

    // The SET of a statement time-out: LOCAL inside a transaction (undone
    // by its end), else the session's.
    static QByteArray TimeoutText(int ms, bool local)
    {
        return (local ? "SET LOCAL statement_timeout = " : "SET statement_timeout = ") + QByteArray::number(ms);
    }
    // The SET of the wanted statement time-out when the session has
    // another one (empty when not); TimeoutSent says how it went. begin:
    // the transaction's BEGIN goes just before it (taken from the waiting
    // commands).
    QByteArray TimeoutCommand(bool begin = false)
    {
        if (timeoutSet == timeoutWanted)
            return QByteArray();
        timeoutCommandLocal = begin || InTransactionBlock();
        return TimeoutText(timeoutWanted, timeoutCommandLocal);
    }
    void TimeoutSent(bool ok)
    {
        if (!ok) {
            timeoutSet = -1;   // set again before the next statement
            return;
        }
        timeoutSet = timeoutWanted;
        if (timeoutCommandLocal)
            timeoutSetInTransaction = true;
        else
            timeoutSession = timeoutWanted;
    }

    // Sets the wanted statement time-out on the session when it has
    // another one; throws with the server's message.
    void ApplyTimeout()
    {
        if (timeoutSet == timeoutWanted)
            return;
        const int ms = timeoutWanted;
        const bool local = PQtransactionStatus(conn) != PQTRANS_IDLE;
        timeoutSet = -1;
        Result r(PQexec(conn, TimeoutText(ms, local).constData()));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw Fail(ErrorText(r.get(), conn));
        timeoutSet = ms;
        if (local)
            timeoutSetInTransaction = true;
        else
            timeoutSession = ms;
    }

    // A session SET of the time-out whose implicit transaction may have
    // been undone: neither the session's value nor the one set now is known.
    void TimeoutUnknown()
    {
        timeoutSet = -1;
        timeoutSession = -1;
    }

    // After a roll-back (or a commit that rolled back): a time-out set
    // inside the transaction is gone; its end brings back the session's.
    void TimeoutRolledBack(bool transactionEnded)
    {
        if (transactionEnded) {
            timeoutSet = timeoutSession;
            timeoutSetInTransaction = false;
        } else if (timeoutSetInTransaction) {
            timeoutSet = -1;
        }
    }

    // Runs a command of our own; throws with the server's message.
    Result Exec(const QString& sql, const QList<QByteArray>& args = {})
    {
        Idle();
        SendHeld();
        ++commandsSent;
        std::vector<const char*> values;
        for (const QByteArray& a : args)
            values.push_back(a.isNull() ? nullptr : a.constData());
        QByteArray text = sql.toUtf8();
        const bool begin = beginPending && args.isEmpty();
        if (!args.isEmpty())
            SendPending();
        else if (!pending.isEmpty())
            text.prepend(TakePending());   // one text: stops at the first failure
        Result r(args.isEmpty() ? PQexec(conn, text.constData())
                                : PQexecParams(conn, text.constData(), int(values.size()), nullptr, values.data(), nullptr,
                                               nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const QString message = ErrorText(r.get(), conn);
            AfterPendingFailed(begin);
            throw Fail(message);
        }
        return r;
    }

    // Our own statements prepared once per session under a name of their
    // own (look-ups of the catalogue run again and again, whose planning
    // costs more than their run). A prepared statement outlives the
    // transactions and roll-backs of the session and reads no table of
    // its schema, so no change of the schema concerns it.
    QSet<QByteArray> ownPrepared;
    Result ExecPrepared(const char* name, const QString& sql, const QList<QByteArray>& args)
    {
        Idle();
        SendPending();
        if (!ownPrepared.contains(name)) {
            ++commandsSent;
            Result r(PQprepare(conn, name, sql.toUtf8().constData(), int(args.size()), nullptr));
            if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                throw Fail(ErrorText(r.get(), conn));
            ownPrepared.insert(name);
        }
        ++commandsSent;
        std::vector<const char*> values;
        for (const QByteArray& a : args)
            values.push_back(a.isNull() ? nullptr : a.constData());
        Result r(PQexecPrepared(conn, name, int(values.size()), values.data(), nullptr, nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw Fail(ErrorText(r.get(), conn));
        return r;
    }

    QList<QStringList> Rows(const QString& sql, const QList<QByteArray>& args = {}, const char* prepared = nullptr)
    {
        catalogueRead = true;
        Result r = [&] {
            struct Done {
                bool& flag;
                ~Done() { flag = false; }
            } done{catalogueRead};
            return prepared ? ExecPrepared(prepared, sql, args) : Exec(sql, args);
        }();
        QList<QStringList> rows;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            QStringList row;
            for (int c = 0; c < PQnfields(r.get()); ++c)
                row.append(QString::fromUtf8(PQgetvalue(r.get(), i, c)));
            rows.append(row);
        }
        return rows;
    }

    // Runs DDL of our own under a lock shared by every session of the
    // database, in its own transaction or a savepoint of the caller's.
    template <typename F> void Guarded(F&& body)
    {
        Idle();
        const bool own = depth == 0;
        Exec(own ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT tally_setup"));
        try {
            Exec(QStringLiteral("SELECT pg_advisory_xact_lock(7340021)"));
            body();
            Exec(own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT tally_setup"));
        } catch (...) {
            PQclear(PQexec(conn, own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT tally_setup; RELEASE SAVEPOINT tally_setup"));
            TimeoutRolledBack(own);
            throw;
        }
    }

    // Whether the role may create objects in the connection's schema.
    bool MayCreate()
    {
        const QList<QStringList> may = Rows(QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE')"));
        return !may.isEmpty() && may[0].value(0) == u"t";
    }

    void EnsureCollation()
    {
        const auto present = [this] {
            return !Rows(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = $1 "
                                        "AND collnamespace = current_schema()::regnamespace"),
                         {QByteArray(PgCollationName)})
                        .isEmpty();
        };
        if (present())
            return;
        // A database the role may not create in (the cluster's maintenance
        // database, where only databases are created and dropped) goes
        // without: its statements compare no text.
        if (!MayCreate())
            return;
        Guarded([&] {
            if (!present())
                Exec(QStringLiteral("CREATE COLLATION %1 (provider = icu, locale = 'und-u-ks-level2', "
                                    "deterministic = false)")
                         .arg(QLatin1StringView(PgCollationName)));
        });
    }

    // Creates the text domains a statement names (tally_vc20 ...).
    void EnsureDomains(const QList<detail::SqlToken>& tokens)
    {
        static const QRegularExpression pattern(QStringLiteral("^tally_((n?vc|n?ch)[1-9][0-9]{0,3}|n?text|guid)$"));
        QStringList missing;
        for (const detail::SqlToken& t : tokens) {
            if (t.kind != detail::SqlToken::Word || !t.value.startsWith(u"tally_", Qt::CaseInsensitive))
                continue;
            const QString name = t.value.toLower();
            if (name.startsWith(u"tally_") && !knownDomains.contains(name) && pattern.match(name).hasMatch()
                && !missing.contains(name))
                missing.append(name);
        }
        if (missing.isEmpty())
            return;
        const auto existing = [&] {
            QSet<QString> found;
            const QByteArray list = "{" + missing.join(u',').toUtf8() + "}";
            for (const QStringList& row : Rows(QStringLiteral("SELECT typname FROM pg_type WHERE typname = ANY($1::text[]) "
                                                              "AND typnamespace = current_schema()::regnamespace"),
                                               {list}))
                found.insert(row[0]);
            return found;
        };
        QSet<QString> found = existing();
        for (const QString& name : std::as_const(found))
            if (!createdDomains.contains(name))
                durableDomains.insert(name);
        if (found.size() < missing.size()) {
            Guarded([&] {
                found = existing();
                for (const QString& name : missing)
                    if (!found.contains(name)) {
                        const QString base = QStringLiteral("bpchar");
                        Exec(QStringLiteral("CREATE DOMAIN %1 AS %2 COLLATE %3")
                                 .arg(name, base, QLatin1StringView(PgCollationName)));
                        createdDomains.insert(name);
                    }
            });
            if (PQtransactionStatus(conn) == PQTRANS_IDLE)
                DomainsCommitted();
        }
        for (const QString& name : missing)
            knownDomains.insert(name);
    }

    void DomainsCommitted()
    {
        durableDomains.unite(createdDomains);
        createdDomains.clear();
    }
    // Whether every text domain the tokens name is committed (and nothing
    // else of ours, such as the collation, is named).
    bool NamesDurableDomainsOnly(const QList<detail::SqlToken>& tokens) const
    {
        for (const detail::SqlToken& t : tokens)
            if (t.kind == detail::SqlToken::Word && t.value.startsWith(u"tally_", Qt::CaseInsensitive) &&
                !durableDomains.contains(t.value.toLower()))
                return false;
        return true;
    }

    void LoadRelations(const QString& where, const QList<QByteArray>& args)
    {
        const QString sql = QStringLiteral(
            "SELECT c.oid, c.relname, c.relnamespace = pg_my_temp_schema(), a.attnum, a.attname, t.typname, "
            "t.typtype, format_type(a.atttypid, a.atttypmod) "
            "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "JOIN pg_type t ON t.oid = a.atttypid WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND ")
            + where;
        for (const QStringList& row : Rows(sql, args)) {
            const Oid oid = row[0].toUInt();
            Relation& rel = relations[oid];
            rel.name = row[1];
            rel.temporary = row[2] == u"t";
            RelColumn column;
            column.name = row[4];
            column.declared = row[6] == u"d" && row[5].startsWith(u"tally_") ? row[5] : row[7];
            column.type = ParseDeclaredType(column.declared);
            rel.columns.insert(row[3].toInt(), column);
        }
    }

    void EnsureRelations()
    {
        if (relationsLoaded)
            return;
        relationsLoaded = true;
        // Relations are read as results name them (FindRelation): a session
        // touches a few dozen tables, and reading every column of the schema
        // per connection took half a second of each of 200 simultaneous
        // log-ins.
        for (const QStringList& row :
             Rows(QStringLiteral("SELECT oid, typname FROM pg_type WHERE oid >= 16384 AND typtype <> 'd'")))
            userTypes.insert(row[0].toUInt(), row[1]);
    }

    // The permanent relations the connections of one catalogue have read,
    // for as long as the catalogue holds (TypeCatalogue::SharedData): a
    // new session's first read finds there the tables the sessions before
    // it looked up, where each look-up in the middle of a read first takes
    // the rest of the result off the connection (Buffer). Temporary tables
    // are the session's own and never go there.
    struct SharedRelations : TypeCatalogue::Shared {
        std::mutex mutex;
        QHash<Oid, Relation> relations;
    };

    std::shared_ptr<SharedRelations> Shared() const
    {
        return std::dynamic_pointer_cast<SharedRelations>(
            catalogue->SharedData([] { return std::make_shared<SharedRelations>(); }));
    }

    // The relation of oid: this connection's, else the shared one, else
    // read from the catalogue. again: read from the catalogue in any case
    // (a result names a column the relation known lacks: the table was
    // changed since it was read).
    const Relation* FindRelation(Oid oid, bool again = false)
    {
        auto it = relations.constFind(oid);
        if (it != relations.cend() && !again)
            return &*it;
        // Taken before the look-up: a change of the schema meanwhile drops
        // it, and what the look-up read is then kept by nobody else.
        const std::shared_ptr<SharedRelations> shared = Shared();
        if (shared && !again) {
            std::lock_guard lock(shared->mutex);
            if (const auto known = shared->relations.constFind(oid); known != shared->relations.cend())
                return &*relations.insert(oid, *known);
        }
        relations.remove(oid);
        LoadRelations(QStringLiteral("c.oid = $1"), {QByteArray::number(oid)});
        it = relations.constFind(oid);
        if (it == relations.cend())
            return nullptr;
        // Not what this transaction's own change of a permanent table shows
        // before its commit (PermanentDdlInTransaction).
        if (shared && !it->temporary && !PermanentDdlInTransaction()) {
            std::lock_guard lock(shared->mutex);
            shared->relations.insert(oid, *it);
        }
        return &*it;
    }

    // What the catalogue holds for the tables a statement's DDL named, read
    // in one request after it ran: every relation of the session's
    // temporary schema or of current_schema() whose name equals one of them
    // ignoring case, with its columns as ColumnsSql and LoadRelations read
    // them (a relation without columns has one row of nulls). FindTable and
    // ColumnList answer from it while AfterDdl reads those tables again,
    // which took two to four requests a table.
    struct DdlTables {
        QSet<QString> names;   // lower case
        struct Row {
            Oid oid = 0;
            QString relname;
            QChar relkind;
            bool temporary = false;
            int attnum = 0;          // 0: no column
            QStringList column;      // ColumnOf's fields, from the name on
        };
        QList<Row> rows;             // by name, then relname, then attnum
    };
    std::optional<DdlTables> ddlTables;

    // The range of relation names, in pg_class's byte order, that holds
    // every name lower() turns into `lower` (nullopt: too wide to help).
    // relname's collation is "C", under which lower() changes the ASCII
    // letters A-Z alone, so such a name is `lower` with some of its letters
    // in upper case: at every byte it is at least `lower` in upper case and
    // at most `lower`, and so is it as a whole. Before the first letter the
    // two bounds agree; when that is the first character (a name of a table
    // of the schema) the range would hold most of the catalogue.
    static std::optional<QByteArray> RelnameFloor(const QString& lower)
    {
        if (lower.isEmpty() || lower[0].unicode() >= 0x80 || lower[0].isLetter())
            return std::nullopt;
        QByteArray floor = lower.toUtf8();
        for (char& c : floor)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return floor;
    }

    void ReadDdlTables(const QStringList& tables)
    {
        // One name a request: with the name a parameter of its own the
        // session plans the statement once (its generic plan), where an
        // array of names would be planned again at every run.
        const QString columns = QStringLiteral(
            "SELECT c.oid, c.relname, c.relkind, c.relnamespace = pg_my_temp_schema(), COALESCE(a.attnum, 0), "
            "a.attname, t.typname, t.typtype, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
            "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY(i.indkey)), "
            "a.attidentity <> '' OR COALESCE(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false) "
            "FROM pg_class c LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "LEFT JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
            "WHERE ");
        const QString tail = QStringLiteral(
            "lower(c.relname) = $1 AND (c.relnamespace = pg_my_temp_schema() OR "
            "c.relnamespace = current_schema()::regnamespace) ORDER BY c.relname, a.attnum");
        // The same rows, with the names bounded by RelnameFloor first: the
        // bound is a range of pg_class's (relname, relnamespace) index, where
        // lower(c.relname) alone reads the whole of pg_class (0.9 ms with a
        // few thousand relations, 0.02 ms through the index). The temporary
        // tables the rewriter makes ("#name") are read so. $1 stays text
        // ($3 is its copy as a name, which PostgreSQL cuts at 63 bytes), so
        // that lower(c.relname) = $1 is the same test in both.
        const QString ranged = columns + QStringLiteral("c.relname BETWEEN $2::name AND $3::name AND ") + tail;
        const QString plain = columns + tail;
        DdlTables read;
        for (const QString& t : tables) {
            const QString name = t.toLower();
            if (read.names.contains(name))
                continue;
            read.names.insert(name);
            const std::optional<QByteArray> floor = RelnameFloor(name);
            const QList<QStringList> rows = floor ? Rows(ranged, {name.toUtf8(), *floor, name.toUtf8()}, "tally_ddl_tables_ranged")
                                                  : Rows(plain, {name.toUtf8()}, "tally_ddl_tables");
            for (const QStringList& row : rows) {
                DdlTables::Row r;
                r.oid = row[0].toUInt();
                r.relname = row[1];
                r.relkind = row[2].isEmpty() ? QChar() : row[2][0];
                r.temporary = row[3] == u"t";
                r.attnum = row[4].toInt();
                r.column = row.mid(5);
                read.rows.append(std::move(r));
            }
        }
        ddlTables = std::move(read);
    }

    // This session's temporary tables as the DDL that made or changed them
    // left them, by stored name: their column rows as ColumnsSql reads
    // them (from ReadDdlTables, right after each DDL statement), dropped
    // at the next DDL naming them and at a roll-back that undid DDL. Only
    // this session changes them, so FindTable and ColumnList answer from
    // here without a request: Connection::Columns of a session table (a
    // provider's field flags, asked after the first row of its read) would
    // otherwise first take the rest of the result off the connection.
    QHash<QString, QList<QStringList>> sessionTables;

    // The stored name of a session table of sessionTables that `table`
    // names ignoring case (the first in pg_class's order, as FindTable's
    // request gives it).
    std::optional<QString> SessionTable(const QString& table) const
    {
        std::optional<QString> found;
        for (auto it = sessionTables.cbegin(); it != sessionTables.cend(); ++it)
            if (it.key().compare(table, Qt::CaseInsensitive) == 0 &&
                (!found || it.key().toUtf8() < found->toUtf8()))
                found = it.key();
        return found;
    }

    void KeepSessionTables(const QStringList& names)
    {
        for (auto it = sessionTables.begin(); it != sessionTables.end();) {
            bool named = false;
            for (const QString& n : names)
                named = named || it.key().compare(n, Qt::CaseInsensitive) == 0;
            it = named ? sessionTables.erase(it) : std::next(it);
        }
        for (const DdlTables::Row& r : std::as_const(ddlTables->rows)) {
            if (!r.temporary || (r.relkind != u'r' && r.relkind != u'p'))
                continue;
            QList<QStringList>& rows = sessionTables[r.relname];
            if (r.attnum > 0)
                rows.append(r.column);
        }
    }

    // FindTable's and ColumnList's rows from ddlTables (nullopt: not read there).
    std::optional<QString> DdlTable(const QString& table, TableScope scope) const
    {
        const QString lower = table.toLower();
        for (const DdlTables::Row& r : ddlTables->rows)
            if (r.temporary == (scope == TableScope::Temporary) && (r.relkind == u'r' || r.relkind == u'p') &&
                r.relname.toLower() == lower)
                return r.relname;
        return std::nullopt;
    }

    void AfterStatementDdl(const detail::DdlEffect& effect, const QList<detail::SqlToken>& tokens)
    {
        QStringList names = effect.created + effect.altered + effect.dropped;
        for (auto it = relations.begin(); it != relations.end();) {
            bool stale = false;
            for (const QString& n : names)
                if (it->name.compare(n, Qt::CaseInsensitive) == 0)
                    stale = true;
            it = stale ? relations.erase(it) : std::next(it);
        }
        ReadDdlTables(names);
        struct Done {
            std::optional<DdlTables>& tables;
            ~Done() { tables.reset(); }
        } done{ddlTables};
        KeepSessionTables(names);
        if (relationsLoaded && !(effect.created + effect.altered).isEmpty()) {
            // LoadRelations of the created and altered tables, from the rows read.
            QSet<QString> changed;
            for (const QString& n : effect.created + effect.altered)
                changed.insert(n.toLower());
            for (const DdlTables::Row& r : std::as_const(ddlTables->rows)) {
                if (r.attnum == 0 || !QStringView(u"rpvmf").contains(r.relkind) ||
                    !changed.contains(r.relname.toLower()))
                    continue;
                Relation& rel = relations[r.oid];
                rel.name = r.relname;
                rel.temporary = r.temporary;
                RelColumn column;
                column.name = r.column[0];
                column.declared =
                    r.column[2] == u"d" && r.column[1].startsWith(u"tally_") ? r.column[1] : r.column[3];
                column.type = ParseDeclaredType(column.declared);
                rel.columns.insert(r.attnum, column);
            }
        }
        const bool temporaryOnly = TemporaryOnly(effect, tokens);
        EnsureCatalogue();
        AfterDdl(effect, &tokens);
        if (temporaryOnly)
            ForgetReadsNaming(names);
        else
            ForgetClientReads();
    }

    // Whether a statement's DDL changed temporary tables of this session
    // only: a CREATE TEMP TABLE, or a DROP or ALTER of tables the session
    // has as temporary ones (the temporary schema is searched first, so
    // that is the table the statement changed). Asked before AfterDdl reads
    // the tables again.
    bool TemporaryOnly(const detail::DdlEffect& effect, const QList<detail::SqlToken>& tokens) const
    {
        for (const QString& name : effect.dropped + effect.altered)
            if (!temporary.TableName(name))
                return false;
        if (effect.created.isEmpty())
            return true;
        const auto word = [&](int i, const char* w) {
            return i < tokens.size() && tokens[i].kind == detail::SqlToken::Word &&
                   tokens[i].value.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0;
        };
        // ALTER TABLE t RENAME TO u: u is the temporary table t was.
        if (word(0, "ALTER"))
            return !effect.altered.isEmpty();
        const int at = word(1, "GLOBAL") || word(1, "LOCAL") ? 2 : 1;
        return word(0, "CREATE") && (word(at, "TEMP") || word(at, "TEMPORARY")) && word(at + 1, "TABLE");
    }

    // After DDL of the session's temporary tables alone: what texts read is
    // kept (see ClientReads) but for texts in which one of the names
    // resolved to a relation that is not one of them (a permanent table
    // that a new temporary table of its name now hides), and the names of
    // the changed tables' OIDs are looked up again. The protected columns'
    // attributes stand: they are read from relations of current_schema(),
    // never the session's temporary schema, which is all that changed.
    void ForgetReadsNaming(const QStringList& tables)
    {
        QSet<QString> names;
        for (const QString& t : tables)
            names.insert(t.toLower());
        const auto hidden = [&](const ClientReads& r) {
            for (const QString& n : r.permanentNames)
                if (names.contains(n))
                    return true;
            return false;
        };
        for (auto* map : {&clientReads, &exactReads})
            for (auto it = map->begin(); it != map->end();)
                it = hidden(**it) ? map->erase(it) : std::next(it);
        for (auto it = relationNames.begin(); it != relationNames.end();)
            it = names.contains(it->name.toLower()) ? relationNames.erase(it) : std::next(it);
    }

    // The names of OIDs of one catalogue, looked up once.
    void LookUpNames(QHash<Oid, CatalogueName>& names, const QSet<Oid>& oids, const char* sql)
    {
        QByteArray list = "{";
        for (Oid oid : oids)
            if (!names.contains(oid))
                list += (list.size() > 1 ? "," : "") + QByteArray::number(oid);
        if (list.size() == 1)
            return;
        list += '}';
        for (const QStringList& row : Rows(QString::fromLatin1(sql), {list})) {
            CatalogueName n;
            n.schema = row[1];
            n.name = row[2];
            n.temporary = row[3] == u"t";
            n.own = row[4] == u"t";
            names.insert(row[0].toUInt(), n);
        }
    }

    // What a client statement reads and calls, from its rewritten parse
    // tree: the server prepares the statement (without running it) while
    // it prints that tree to this session, which keeps it.
    std::shared_ptr<const ClientReads> ReadsOf(const QByteArray& sqlText, const std::vector<Oid>& types)
    {
        // A change of the permanent tables the sessions of the database
        // share (another session's DDL) is a schema change too.
        if (const quint64 version = catalogue->Version(); version != readsCatalogueVersion) {
            ForgetClientReads();
            readsCatalogueVersion = version;
        }
        const QByteArray typeBytes(reinterpret_cast<const char*>(types.data()), qsizetype(types.size() * sizeof(Oid)));
        // A text run before is found by itself, without working out its
        // shape (a scan of the whole text).
        QByteArray exact;
        exact.reserve(sqlText.size() + 1 + typeBytes.size());
        exact += sqlText;
        exact += '\0';
        exact += typeBytes;
        if (const auto it = exactReads.constFind(exact); it != exactReads.constEnd() && ReadsStillHold(**it))
            return *it;
        // Texts of one shape (their literals' values aside) read alike.
        const QByteArray shape = detail::ReadShape(sqlText);
        const QByteArray key = shape + '\0' + typeBytes;
        const auto keepExact = [&](std::shared_ptr<const ClientReads> reads) {
            if (exactReads.size() >= 2048)
                exactReads.clear();
            exactReads.insert(exact, reads);
            return reads;
        };
        if (const auto it = clientReads.constFind(key); it != clientReads.constEnd() && ReadsStillHold(**it))
            return keepExact(*it);
        Idle();
        SendHeld();   // before the savepoint and the prepare below
        if (quietLog < 0) {
            quietLog = 0;
            try {
                const QList<QStringList> rows =
                    Rows(QStringLiteral("SELECT has_parameter_privilege('log_min_messages', 'SET')"));
                quietLog = !rows.isEmpty() && rows[0].value(0) == u"t" ? 1 : 0;
            } catch (const Error&) {
                // Before PostgreSQL 15 there is no such privilege.
            }
        }
        const bool inTransaction = InTransactionBlock();
        if (inTransaction)
            Exec(QStringLiteral("SAVEPOINT tally_reads"));
        const QString on = QStringLiteral("SET debug_pretty_print = off; SET debug_print_rewritten = on; "
                                          "SET client_min_messages = log") +
                           (quietLog == 1 ? QStringLiteral("; SET log_min_messages = fatal") : QString());
        const QString off = QStringLiteral("RESET debug_print_rewritten; SET client_min_messages = warning; "
                                           "RESET debug_pretty_print") +
                            (quietLog == 1 ? QStringLiteral("; RESET log_min_messages") : QString());
        QString error;
        try {
            Exec(on);
            capturingTree = true;
            capturedTree.clear();
            // A text of the same shape with fewer equal rows reads alike
            // and parses faster.
            QByteArray probe = detail::ReadProbe(sqlText);
            if (probe.size() != sqlText.size() && detail::ReadShape(probe) != shape)
                probe = sqlText;
            // CREATE TABLE … AS prints as a utility statement whose query
            // the tree leaves out: its query is prepared instead (the same
            // parameters), so that what it reads is checked.
            static const QRegularExpression createAs(
                QStringLiteral("^\\s*CREATE\\s+(?:(?:TEMP|TEMPORARY)\\s+)?TABLE\\s+(?:\"(?:[^\"]|\"\")*\"|[\\w.$]+)\\s+AS\\s+"),
                QRegularExpression::CaseInsensitiveOption);
            if (const QRegularExpressionMatch m = createAs.match(QString::fromUtf8(probe)); m.hasMatch())
                probe = QString::fromUtf8(probe).mid(m.capturedEnd()).toUtf8();
            Result r(PQprepare(conn, "", probe.constData(), int(types.size()), types.data()));
            capturingTree = false;
            if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                error = ErrorText(r.get(), conn);
            if (error.isEmpty() || !inTransaction)
                Exec(off);
        } catch (...) {
            capturingTree = false;
            if (inTransaction)
                PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT tally_reads; RELEASE SAVEPOINT tally_reads"));
            throw;
        }
        if (inTransaction)
            Exec(error.isEmpty() ? QStringLiteral("RELEASE SAVEPOINT tally_reads")
                                 : QStringLiteral("ROLLBACK TO SAVEPOINT tally_reads; RELEASE SAVEPOINT tally_reads"));
        if (!error.isEmpty())
            throw Fail(error);
        // The dump breaks its lines at blanks.
        const QString tree = std::exchange(capturedTree, QString()).simplified();

        ClientReads reads;
        if (tree.isEmpty()) {
            reads.refusal = QStringLiteral("the statement's reads could not be found");
        } else {
            static const QRegularExpression relation(QStringLiteral(":rtekind 0 :relid (\\d+)"));
            static const QRegularExpression function(QStringLiteral(
                "\\{FUNCEXPR :funcid (\\d+) :funcresulttype \\d+ :funcretset \\w+ :funcvariadic \\w+ :funcformat (\\d+)"));
            static const QRegularExpression aggregate(QStringLiteral(":(?:aggfnoid|winfnoid) (\\d+)"));
            static const QRegularExpression operatorNode(QStringLiteral(":opno (\\d+)"));
            static const QRegularExpression operatorList(QStringLiteral(":opnos \\(o([ \\d]*)\\)"));
            static const QRegularExpression refusedNode(QStringLiteral("\\{(XMLEXPR|TABLEFUNC) "));
            QSet<Oid> relations, calls, casts, operators;
            for (auto m = relation.globalMatch(tree); m.hasNext();)
                relations.insert(m.next().captured(1).toUInt());
            for (auto m = function.globalMatch(tree); m.hasNext();) {
                const QRegularExpressionMatch f = m.next();
                // Explicit and implicit casts (formats 1 and 2) are the type system's.
                (f.captured(2) == u"1" || f.captured(2) == u"2" ? casts : calls).insert(f.captured(1).toUInt());
            }
            for (auto m = aggregate.globalMatch(tree); m.hasNext();)
                calls.insert(m.next().captured(1).toUInt());
            for (auto m = operatorNode.globalMatch(tree); m.hasNext();)
                operators.insert(m.next().captured(1).toUInt());
            for (auto m = operatorList.globalMatch(tree); m.hasNext();)
                for (const QString& o : m.next().captured(1).split(u' ', Qt::SkipEmptyParts))
                    operators.insert(o.toUInt());
            if (const QRegularExpressionMatch m = refusedNode.match(tree); m.hasMatch())
                reads.refusal = QStringLiteral("the statement may not use XML functions or table functions");
            if (reads.refusal.isEmpty())
                reads.refusal = ProtectedColumnRead(tree);
            LookUpNames(relationNames, relations,
                        "SELECT c.oid, n.nspname, c.relname, c.relpersistence = 't', "
                        "c.relnamespace = current_schema()::regnamespace FROM pg_class c "
                        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = ANY($1::oid[])");
            LookUpNames(functionNames, calls + casts,
                        "SELECT p.oid, n.nspname, p.proname, false, p.pronamespace = current_schema()::regnamespace "
                        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE p.oid = ANY($1::oid[])");
            LookUpNames(operatorNames, operators,
                        "SELECT o.oid, n.nspname, o.oprname, false, false FROM pg_operator o "
                        "JOIN pg_namespace n ON n.oid = o.oprnamespace WHERE o.oid = ANY($1::oid[])");
            for (Oid oid : relations) {
                const CatalogueName n = relationNames.value(oid);
                const QString name = n.name.toLower();
                QStringList& seen = n.temporary ? reads.temporaryNames : reads.permanentNames;
                if (!seen.contains(name))
                    seen.append(name);
                if (n.temporary)
                    continue;
                if (n.schema == u"pg_catalog" || n.schema == u"information_schema") {
                    if (RefusedCatalogueRelation(name) && reads.refusal.isEmpty())
                        reads.refusal = QStringLiteral("the statement reads the catalogue relation %1").arg(n.name);
                    continue;
                }
                const QString table = n.own ? name : n.schema.toLower() + u'.' + name;
                if (!reads.tables.contains(table))
                    reads.tables.append(table);
            }
            const auto ownFunction = [&](const CatalogueName& n) {
                if (!n.own)
                    return false;
                for (const ScalarFunction& f : routines->Scalars())
                    if (!f.pgDefinition.isEmpty() && f.name.compare(n.name, Qt::CaseInsensitive) == 0)
                        return true;
                return false;
            };
            for (Oid oid : calls + casts) {
                const CatalogueName n = functionNames.value(oid);
                const bool cast = casts.contains(oid) && !calls.contains(oid);
                const bool ok = n.schema == u"pg_catalog" ? cast || ClientFunctionAllowed(n.name.toLower())
                                                          : ownFunction(n);
                if (!ok && reads.refusal.isEmpty())
                    reads.refusal = QStringLiteral("client statements may not call the function %1")
                                        .arg(n.name.isEmpty() ? QString::number(oid) : n.name);
            }
            for (Oid oid : operators)
                if (operatorNames.value(oid).schema != u"pg_catalog" && reads.refusal.isEmpty())
                    reads.refusal = QStringLiteral("client statements may only use the built-in operators");
        }
        if (clientReads.size() >= 2048) {
            clientReads.clear();
            exactReads.clear();
        }
        auto kept = std::make_shared<const ClientReads>(std::move(reads));
        clientReads.insert(key, kept);
        return keepExact(std::move(kept));
    }

    // The schema changed: what texts read is found again.
    void ForgetClientReads()
    {
        clientReads.clear();
        exactReads.clear();
        relationNames.clear();
        protectedAttributes.clear();
        protectedAttributesLoaded = false;
    }

    void ProtectedColumnsChanged() override
    {
        ForgetClientReads();
        DropIdle();
    }

    // A roll-back undid DDL: what texts read is found again (a table it
    // brings back, or its columns, may be protected).
    void DdlRolledBack() override { ForgetClientReads(); }
    void DdlUndone() override
    {
        // What the undone DDL made of the tables is gone: they are looked
        // up again (the shared ones without asking the server).
        relations.clear();
        sessionTables.clear();
    }

    void LoadProtectedAttributes()
    {
        if (protectedAttributesLoaded)
            return;
        protectedAttributesLoaded = true;
        QByteArray tables = "{", columns = "{";
        for (const ProtectedColumn& p : protectedColumns) {
            tables += (tables.size() > 1 ? "," : "") + p.table.toLower().toUtf8();
            columns += (columns.size() > 1 ? "," : "") + p.column.toLower().toUtf8();
        }
        if (tables.size() == 1)
            return;
        tables += '}';
        columns += '}';
        const QList<QStringList> rows = Rows(
            QStringLiteral("SELECT c.oid, a.attnum, a.attname FROM unnest($1::text[], $2::text[]) AS p(t, col) "
                           "JOIN pg_class c ON lower(c.relname) = p.t AND c.relnamespace = current_schema()::regnamespace "
                           "JOIN pg_attribute a ON a.attrelid = c.oid AND lower(a.attname) = p.col AND NOT a.attisdropped"),
            {tables, columns});
        for (const QStringList& row : rows)
            protectedAttributes[row[0].toUInt()].append({row[1].toInt(), row[2]});
    }

    // A protected column the tree's relations read: a range-table entry (or
    // its permission entry) whose selected columns hold the column or the
    // whole row (attribute 0); the set stores attribute number + 7
    // (FirstLowInvalidHeapAttributeNumber is -7). Empty when none.
    QString ProtectedColumnRead(const QString& tree)
    {
        LoadProtectedAttributes();
        if (protectedAttributes.isEmpty())
            return {};
        static const QRegularExpression entry(
            QStringLiteral(":rtekind 0 :relid (\\d+)((?:(?!:rtekind ).)*?):selectedCols \\(b([ \\d]*)\\)"));
        static const QRegularExpression permission(
            QStringLiteral("\\{RTEPERMISSIONINFO :relid (\\d+)((?:(?!\\{).)*?):selectedCols \\(b([ \\d]*)\\)"));
        constexpr int offset = 7;
        for (const QRegularExpression* re : {&entry, &permission}) {
            for (auto m = re->globalMatch(tree); m.hasNext();) {
                const QRegularExpressionMatch e = m.next();
                const auto it = protectedAttributes.constFind(e.captured(1).toUInt());
                if (it == protectedAttributes.constEnd())
                    continue;
                QSet<int> bits;
                for (const QString& b : e.captured(3).split(u' ', Qt::SkipEmptyParts))
                    bits.insert(b.toInt());
                for (const auto& [attnum, name] : *it)
                    if (bits.contains(attnum + offset) || bits.contains(offset))
                        return QStringLiteral("the statement reads the protected column %1").arg(name);
            }
        }
        return {};
    }

    std::unique_ptr<Statement::Impl> Prepare(const QString& sql) override
    {
        TextKey key(sql);
        if (std::unique_ptr<PgStatement> idle = TakeIdle(key)) {
            if (clientStatements && !readCheck && !protectedColumns.isEmpty()) {
                const QString refusal = ProtectedRead(idle->Tokens(), protectedColumns);
                if (!refusal.isEmpty()) {
                    GiveBack(std::move(idle));
                    throw Fail(refusal);
                }
            }
            idle->Recycle(clientStatements && readCheck ? readCheck : Connection::ReadCheck());
            return idle;
        }
        std::shared_ptr<const Scanned> scan = scanned.value(sql);
        if (!scan) {
            auto fresh = std::make_shared<Scanned>();
            QList<detail::SqlToken>& tokens = fresh->tokens;
            tokens = detail::ScanSql(sql, Backend::PostgreSQL);
            if (tokens.isEmpty() || (tokens.size() == 1 && tokens[0].value == u";"))
                throw Fail(QStringLiteral("no statement to run"));
            for (int i = 0; i < tokens.size(); ++i)
                if (tokens[i].kind == detail::SqlToken::Symbol && tokens[i].value == u";") {
                    bool rest = false;
                    for (int j = i + 1; j < tokens.size(); ++j)
                        if (!(tokens[j].kind == detail::SqlToken::Symbol && tokens[j].value == u";"))
                            rest = true;
                    if (rest)
                        throw Fail(QStringLiteral("one statement expected; run several with ExecuteScript"));
                }
            fresh->params = detail::FindParams(tokens);
            fresh->pgSql = detail::NumberParams(sql, fresh->params);
            if (scanned.size() >= ScannedCapacity)
                scanned.clear();
            scanned.insert(sql, fresh);
            scan = std::move(fresh);
        }
        // With a read check the parse tree finds the protected columns a
        // statement reads (views, whole-row references and all); without
        // one, the text's names are checked.
        if (clientStatements && !readCheck && !protectedColumns.isEmpty()) {
            const QString refusal = ProtectedRead(scan->tokens, protectedColumns);
            if (!refusal.isEmpty())
                throw Fail(refusal);
        }
        auto s = std::make_unique<PgStatement>(*this, scan->pgSql, scan->tokens, scan->params);
        s->sql = sql;
        s->home = this;
        s->idleKey = std::move(key);
        if (clientStatements && readCheck)
            s->CheckReads(readCheck);
        return s;
    }

    void ExecuteScript(const QString& sql) override
    {
        for (const QString& statement : detail::SplitScript(sql, Backend::PostgreSQL)) {
            auto s = Prepare(statement);
            while (s->Next()) {
            }
        }
    }

    // The BEGIN waits for the transaction's first command (pending).
    void Begin() override { BeginWith("BEGIN"); }
    void BeginRead() override { BeginWith("BEGIN ISOLATION LEVEL REPEATABLE READ"); }
    void BeginWith(const QByteArray& command)
    {
        TransactionEnded();
        finishedCursors.clear();   // a transaction's end closed them
        pending.clear();
        pending.append(command);
        beganWith = command;
        beginPending = true;
    }
    // A transaction of which nothing reached the server ends without a
    // round trip (not on a broken connection: its COMMIT or ROLLBACK then
    // fails with the connection's text, as after a BEGIN sent at once). A
    // commit sends savepoint commands still waiting (they may fail).
    bool EndUnsent(bool commit)
    {
        if (!beginPending || PQstatus(conn) != CONNECTION_OK || (commit && pending.size() != 1))
            return false;
        pending.clear();
        beginPending = false;
        return true;
    }

    void Commit() override
    {
        Idle();   // a read's chunk in flight: the transaction's state is known after it
        SendHeld();
        ++commandsSent;
        TransactionEnded();
        if (EndUnsent(true)) {
            DomainsCommitted();
            AnalyseDue();
            timeoutSetInTransaction = false;
            return;
        }
        // The commit brings back the session's time-out; one wanted after
        // it that is not the session's goes with the COMMIT (the session's
        // from then on, as a SET sent before the next statement would be).
        const bool carryTimeout = timeoutWanted != timeoutSession && MayWait();
        if (carryTimeout) {
            pending.append(TimeoutText(timeoutWanted, false));
            timeoutSet = -1;   // known once the COMMIT went through
        }
        Result r = [&] {
            const bool waiting = !pending.isEmpty();
            try {
                return Exec(QStringLiteral("COMMIT"));
            } catch (...) {
                TimeoutRolledBack(true);
                // A waiting savepoint command failed before the COMMIT ran:
                // the transaction ends here all the same.
                if (waiting && PQtransactionStatus(conn) != PQTRANS_IDLE)
                    PQclear(PQexec(conn, "ROLLBACK"));
                throw;
            }
        }();
        // COMMIT of a failed transaction rolls back and says so only here.
        if (qstrcmp(PQcmdStatus(r.get()), "COMMIT") != 0) {
            ForgetDomains();
            createdDomains.clear();
            TimeoutRolledBack(true);
            throw Fail(QStringLiteral("the transaction was rolled back because a statement in it failed"));
        }
        Committed(carryTimeout);
    }

    void Rollback() override
    {
        heldWrite.reset();   // undone with the transaction, unsent
        ++commandsSent;
        ForgetDomains();
        createdDomains.clear();
        TimeoutRolledBack(true);
        TransactionEnded();
        if (EndUnsent(false))
            return;
        pending.clear();   // undone with the transaction
        beginPending = false;
        Exec(QStringLiteral("ROLLBACK"));
    }

    void Savepoint(const QString& name) override
    {
        Idle();
        SendHeld();
        if (!MayWait()) {
            Exec(QStringLiteral("SAVEPOINT ") + name);
        } else {
            pending.append("SAVEPOINT " + name.toUtf8());
        }
        transactionLevels.append({name, transactionRows});
    }
    // The innermost level of the savepoint named (as the server finds it);
    // -1 when none.
    qsizetype TransactionLevel(const QString& name) const
    {
        for (qsizetype i = transactionLevels.size() - 1; i >= 0; --i)
            if (transactionLevels[i].first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void RollbackToSavepoint(const QString& name) override
    {
        // A write held back since the savepoint is undone with it; one held
        // before it is not known apart here: sent first (ApplyGroup drops its
        // own before it rolls back).
        SendHeld();
        ForgetDomains();
        finishedCursors.clear();
        TimeoutRolledBack(false);
        Exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
        // The savepoint stays; the levels inside it are gone.
        if (const qsizetype level = TransactionLevel(name); level >= 0) {
            transactionRows = transactionLevels[level].second;
            transactionLevels.resize(level + 1);
        }
    }
    void ReleaseSavepoint(const QString& name) override
    {
        Idle();
        SendHeld();
        if (const qsizetype level = TransactionLevel(name); level >= 0)
            transactionLevels.resize(level);
        const QByteArray taken = "SAVEPOINT " + name.toUtf8();
        if (!pending.isEmpty() && pending.last() == taken) {
            pending.removeLast();   // nothing ran in it
            return;
        }
        if (!MayWait()) {
            Exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
            return;
        }
        pending.append("RELEASE " + taken);
    }
    void SetBusyTimeout(int ms) override { Exec(QStringLiteral("SET lock_timeout = %1").arg(ms)); }
    void SetStatementTimeout(int ms) override { timeoutWanted = ms; }

    static QString Namespace(TableScope scope)
    {
        return scope == TableScope::Temporary ? QStringLiteral("pg_my_temp_schema()")
                                              : QStringLiteral("current_schema()::regnamespace");
    }

    QStringList TableList(TableScope scope) override
    {
        if (scope == TableScope::Any)
            return TableList(TableScope::Temporary) + TableList(TableScope::Persistent);
        QStringList names;
        for (const QStringList& row :
             Rows(QStringLiteral("SELECT relname FROM pg_class WHERE relkind IN ('r', 'p') AND relnamespace = %1 "
                                 "ORDER BY relname")
                      .arg(Namespace(scope))))
            names.append(SpelledTable(row[0]));
        return names;
    }

    QString SpelledTable(const QString& stored)
    {
        if (auto t = temporary.TableName(stored))
            return *t;
        if (catalogue->Loaded())
            if (auto t = catalogue->TableName(stored))
                return *t;
        return stored;
    }

    std::optional<QString> FindTable(const QString& table, TableScope scope) override
    {
        if (scope == TableScope::Any) {
            if (auto t = FindTable(table, TableScope::Temporary))
                return t;
            return FindTable(table, TableScope::Persistent);
        }
        if (ddlTables && ddlTables->names.contains(table.toLower()))
            return DdlTable(table, scope);
        if (scope == TableScope::Temporary)
            if (const auto known = SessionTable(table))
                return known;
        const auto rows = Rows(QStringLiteral("SELECT relname FROM pg_class WHERE relkind IN ('r', 'p') AND "
                                              "relnamespace = %1 AND lower(relname) = lower($1) ORDER BY relname")
                                   .arg(Namespace(scope)),
                               {table.toUtf8()});
        if (rows.isEmpty())
            return std::nullopt;
        return rows[0][0];
    }

    // The columns of a column query (ColumnsSql): name, type, not null,
    // primary key, identity, from the first column of the row on.
    static ColumnInfo ColumnOf(const QStringList& row, int first, const std::optional<TableDef>& known)
    {
        ColumnInfo info;
        info.name = row[first];
        if (known)
            for (const ColumnType& k : known->columns)
                if (k.column.compare(info.name, Qt::CaseInsensitive) == 0)
                    info.name = k.column;
        info.declaredType = row[first + 2] == u"d" && row[first + 1].startsWith(u"tally_") ? row[first + 1] : row[first + 3];
        const ColumnType parsed = ParseDeclaredType(info.declaredType);
        info.type = parsed.type;
        info.size = parsed.size;
        info.precision = parsed.precision;
        info.scale = parsed.scale;
        info.notNull = row[first + 4] == u"t";
        info.primaryKey = row[first + 5] == u"t";
        info.autoIncrement = row[first + 6] == u"t";
        return info;
    }

    // The column query of the tables of a namespace that `where` picks,
    // each row led by `lead` (text expressions), in the columns' order.
    static QString ColumnsSql(const QString& lead, const QString& where, const QString& order)
    {
        return QStringLiteral(
                   "SELECT %1a.attname, t.typname, t.typtype, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                   "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY(i.indkey)), "
                   "a.attidentity <> '' OR COALESCE(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false) "
                   "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                   "JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
                   "WHERE %2 ORDER BY %3a.attnum")
            .arg(lead, where, order);
    }

    QList<ColumnInfo> ColumnList(const QString& table, TableScope scope) override
    {
        if (scope == TableScope::Any)
            scope = FindTable(table, TableScope::Temporary) ? TableScope::Temporary : TableScope::Persistent;
        QList<ColumnInfo> columns;
        const std::optional<TableDef> known =
            scope == TableScope::Temporary ? temporary.Table(table)
                                           : (catalogue->Loaded() ? catalogue->Table(table) : std::nullopt);
        if (ddlTables && ddlTables->names.contains(table.toLower())) {
            for (const DdlTables::Row& r : std::as_const(ddlTables->rows))
                if (r.attnum > 0 && r.temporary == (scope == TableScope::Temporary) && r.relname == table)
                    columns.append(ColumnOf(r.column, 0, known));
            return columns;
        }
        if (scope == TableScope::Temporary)
            if (const auto it = sessionTables.constFind(table); it != sessionTables.cend()) {
                for (const QStringList& row : *it)
                    columns.append(ColumnOf(row, 0, known));
                return columns;
            }
        const QString sql =
            ColumnsSql(QString(), QStringLiteral("c.relname = $1 AND c.relnamespace = %1").arg(Namespace(scope)), QString());
        for (const QStringList& row : Rows(sql, {table.toUtf8()}))
            columns.append(ColumnOf(row, 0, known));
        return columns;
    }

    // Every table of the schema in one request (a request per table took
    // over a thousand round trips when a session first read the schema).
    QList<QPair<QString, QList<ColumnInfo>>> PersistentColumns() override
    {
        QList<QPair<QString, QList<ColumnInfo>>> tables;
        const QString sql = ColumnsSql(QStringLiteral("c.relname, "),
                                       QStringLiteral("c.relkind IN ('r', 'p') AND c.relnamespace = %1")
                                           .arg(Namespace(TableScope::Persistent)),
                                       QStringLiteral("c.relname, "));
        QString stored;
        std::optional<TableDef> known;
        for (const QStringList& row : Rows(sql)) {
            if (tables.isEmpty() || row[0] != stored) {
                stored = row[0];
                known = catalogue->Loaded() ? catalogue->Table(stored) : std::nullopt;
                tables.append({SpelledTable(stored), {}});
            }
            tables.last().second.append(ColumnOf(row, 1, known));
        }
        return tables;
    }

    QString SchemaStamp() override
    {
        const auto rows = Rows(QStringLiteral(
            "SELECT md5(COALESCE(string_agg(concat_ws(':', c.oid, c.relname, a.attnum, a.attname, a.atttypid, "
            "a.atttypmod, a.attnotnull, a.attisdropped, a.attidentity::text, a.atthasdef), ',' "
            "ORDER BY c.oid, a.attnum), '')) "
            "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 "
            "WHERE c.relkind IN ('r', 'p') AND c.relnamespace = current_schema()::regnamespace"));
        return rows.isEmpty() ? QString() : rows[0][0];
    }

    QList<IndexInfo> IndexList(const QString& table) override
    {
        const TableScope scope = FindTable(table, TableScope::Temporary) ? TableScope::Temporary : TableScope::Persistent;
        const QString sql = QStringLiteral(
            "SELECT ic.relname, i.indisunique, i.indisprimary, array_to_string(ARRAY(SELECT a.attname FROM "
            "unnest(i.indkey::int2[]) WITH ORDINALITY k(attnum, ord) JOIN pg_attribute a ON a.attrelid = i.indrelid "
            "AND a.attnum = k.attnum ORDER BY k.ord), ',') "
            "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_class c ON c.oid = i.indrelid "
            "WHERE c.relname = $1 AND c.relnamespace = %1 ORDER BY ic.relname")
                                .arg(Namespace(scope));
        QList<IndexInfo> indexes;
        for (const QStringList& row : Rows(sql, {table.toUtf8()})) {
            IndexInfo info;
            info.name = row[0];
            info.table = SpelledTable(table);
            info.unique = row[1] == u"t";
            info.primaryKey = row[2] == u"t";
            const std::optional<TableDef> known = temporary.Table(table) ? temporary.Table(table)
                                                  : catalogue->Loaded() ? catalogue->Table(table)
                                                                        : std::nullopt;
            for (QString c : row[3].split(u',', Qt::SkipEmptyParts)) {
                if (known)
                    for (const ColumnType& k : known->columns)
                        if (k.column.compare(c, Qt::CaseInsensitive) == 0)
                            c = k.column;
                info.columns.append(c);
            }
            indexes.append(info);
        }
        return indexes;
    }

    void InstallFunctions() override
    {
        for (const ScalarFunction& f : routines->Scalars()) {
            if (f.pgDefinition.isEmpty())
                continue;
            QString body;
            for (const detail::SqlToken& t : detail::ScanSql(f.pgDefinition, Backend::PostgreSQL))
                if (t.kind == detail::SqlToken::Text && f.pgDefinition[t.pos] == u'$') {
                    body = t.value;
                    break;
                }
            const auto current = [&] {
                for (const QStringList& row :
                     Rows(QStringLiteral("SELECT prosrc FROM pg_proc WHERE proname = lower($1) "
                                         "AND pronamespace = current_schema()::regnamespace"),
                          {f.name.toUtf8()}))
                    if (row[0] == body)
                        return true;
                return false;
            };
            if (!current() && MayCreate())
                Guarded([&] {
                    if (!current())
                        Exec(f.pgDefinition);
                });
        }
    }
};

// ---- statement -------------------------------------------------------------

namespace {

// The table an INSERT names, as an identifier to_regclass takes ("into"
// passed over; empty for what is not a plain name).
QString InsertTarget(const detail::SqlToken& t)
{
    if (t.kind == detail::SqlToken::QuotedName)
        return u'"' + QString(t.value).replace(u'"', QStringLiteral("\"\"")) + u'"';
    if (t.kind != detail::SqlToken::Word || t.value.compare(u"into", Qt::CaseInsensitive) == 0)
        return t.kind == detail::SqlToken::Word ? QString() : QStringLiteral("-");
    for (const QChar c : t.value)
        if (!c.isLetterOrNumber() && c != u'_')
            return QStringLiteral("-");
    return t.value.toLower();
}

Oid ArrayOid(ArrayTarget target)
{
    switch (target) {
    case ArrayTarget::Int4: return 1007;
    case ArrayTarget::Int8: return 1016;
    case ArrayTarget::Float8: return 1022;
    case ArrayTarget::Numeric: return 1231;
    case ArrayTarget::Timestamp: return 1115;
    case ArrayTarget::Bytea: return 1001;
    case ArrayTarget::None: break;
    }
    return 0;
}

Oid ElementOid(ArrayTarget target)
{
    switch (target) {
    case ArrayTarget::Int4: return Int4Oid;
    case ArrayTarget::Int8: return Int8Oid;
    case ArrayTarget::Float8: return Float8Oid;
    case ArrayTarget::Numeric: return NumericOid;
    case ArrayTarget::Timestamp: return TimestampOid;
    case ArrayTarget::Bytea: return ByteaOid;
    case ArrayTarget::None: break;
    }
    return 0;
}

// The target of a cast's type words ("double precision"); whether a
// modifier ("(19,6)") may follow.
ArrayTarget CastTarget(const QStringList& words, bool& modifier)
{
    const QString name = words.join(u' ').toLower();
    modifier = false;
    if (name == u"integer" || name == u"int" || name == u"int4")
        return ArrayTarget::Int4;
    if (name == u"bigint" || name == u"int8")
        return ArrayTarget::Int8;
    if (name == u"double precision" || name == u"float8")
        return ArrayTarget::Float8;
    modifier = true;
    if (name == u"numeric" || name == u"decimal")
        return ArrayTarget::Numeric;
    if (name == u"timestamp" || name == u"timestamp without time zone")
        return ArrayTarget::Timestamp;
    modifier = false;
    if (name == u"bytea")
        return ArrayTarget::Bytea;
    return ArrayTarget::None;
}

bool IsSymbolToken(const detail::SqlToken& t, QChar c)
{
    return t.kind == detail::SqlToken::Symbol && t.length == 1 && t.value.size() == 1 && t.value[0] == c;
}

// The array target of every parameter (by index - 1): the parameter is
// written "CAST($n AS type[])" wherever it appears, with one type.
std::vector<ArrayTarget> ArrayTargets(const QList<detail::SqlToken>& tokens, qsizetype paramCount)
{
    std::vector<ArrayTarget> targets(size_t(paramCount), ArrayTarget::None);
    std::vector<bool> refused(size_t(paramCount), false);
    const qsizetype n = tokens.size();
    for (qsizetype i = 0; i < n; ++i) {
        const detail::SqlToken& t = tokens[i];
        if (t.kind != detail::SqlToken::Param || t.paramIndex < 1 || t.paramIndex > paramCount)
            continue;
        const size_t at = size_t(t.paramIndex - 1);
        ArrayTarget target = ArrayTarget::None;
        if (i >= 2 && IsSymbolToken(tokens[i - 1], u'(') && tokens[i - 2].kind == detail::SqlToken::Word &&
            tokens[i - 2].value.compare(u"cast", Qt::CaseInsensitive) == 0 && i + 1 < n &&
            tokens[i + 1].kind == detail::SqlToken::Word && tokens[i + 1].value.compare(u"as", Qt::CaseInsensitive) == 0) {
            qsizetype k = i + 2;
            QStringList words;
            while (k < n && tokens[k].kind == detail::SqlToken::Word)
                words.append(tokens[k++].value);
            bool modifier = false;
            const ArrayTarget named = words.isEmpty() ? ArrayTarget::None : CastTarget(words, modifier);
            if (modifier && k < n && IsSymbolToken(tokens[k], u'(')) {
                ++k;
                while (k < n && (tokens[k].kind == detail::SqlToken::Number || IsSymbolToken(tokens[k], u',')))
                    ++k;
                if (k < n && IsSymbolToken(tokens[k], u')'))
                    ++k;
                else
                    k = n;
            }
            if (k + 2 < n && IsSymbolToken(tokens[k], u'[') && IsSymbolToken(tokens[k + 1], u']') &&
                IsSymbolToken(tokens[k + 2], u')'))
                target = named;
        }
        if (target == ArrayTarget::None || (targets[at] != ArrayTarget::None && targets[at] != target))
            refused[at] = true;
        targets[at] = target;
    }
    for (size_t i = 0; i < targets.size(); ++i)
        if (refused[i])
            targets[i] = ArrayTarget::None;
    return targets;
}

} // namespace

PgStatement::PgStatement(PgConnection& connection, QString pgSql, QList<detail::SqlToken> tokens, detail::SqlParams params)
    : m_connection(connection), m_pgSql(std::move(pgSql)), m_pgSqlUtf8(m_pgSql.toUtf8()), m_tokens(std::move(tokens)),
      m_paramNames(params.names)
{
    m_params.resize(size_t(m_paramNames.size()));
    m_arrayTargets = ArrayTargets(m_tokens, m_paramNames.size());
    m_ddl = detail::FindDdl(m_tokens);
    bool writes = false;
    for (const detail::SqlToken& t : m_tokens) {
        // The table an INSERT or a CREATE TABLE ... AS fills.
        if (m_insertInto.isEmpty() && &t != &m_tokens.front() &&
            (m_firstWord == u"insert" ||
             (m_firstWord == u"create" && (&t)[-1].kind == detail::SqlToken::Word &&
              (&t)[-1].value.compare(u"table", Qt::CaseInsensitive) == 0)))
            m_insertInto = InsertTarget(t);
        if (t.kind != detail::SqlToken::Word)
            continue;
        if (t.value.startsWith(u"tally_", Qt::CaseInsensitive))
            m_mentionsDomains = true;
        if (m_firstWord.isEmpty())
            m_firstWord = t.value.toLower();
        // What a cursor does not take (SELECT INTO, locking clauses) or
        // what it would change (data-modifying parts).
        for (const char16_t* w : {u"into", u"for", u"insert", u"update", u"delete", u"merge"})
            if (t.value.compare(QStringView(w), Qt::CaseInsensitive) == 0)
                writes = true;
    }
    m_plainSelect = m_firstWord == u"select" && !writes && m_ddl.IsEmpty();
    if (m_plainSelect && m_tokens.size() >= 2) {
        // The rewriter writes TOP n as a LIMIT at the query's end.
        const detail::SqlToken& limit = m_tokens[m_tokens.size() - 2];
        const detail::SqlToken& rows = m_tokens.back();
        bool number = false;
        m_boundedRead = limit.kind == detail::SqlToken::Word && limit.value.compare(u"limit", Qt::CaseInsensitive) == 0 &&
                        rows.kind == detail::SqlToken::Number && rows.value.toLongLong(&number) <= BoundedReadRows &&
                        number;
    }
    // One that names text domains only once they are committed (Start): a
    // roll-back of the transaction that created one drops it, and a form
    // prepared with it.
    m_poolable = (m_firstWord == u"insert" || m_firstWord == u"update" || m_firstWord == u"delete" ||
                  m_firstWord == u"with" || m_plainSelect) &&
                 m_ddl.IsEmpty();
}

PgStatement::~PgStatement()
{
    try {
        Reset();
        if (!m_preparedName.isEmpty() && PQstatus(m_connection.conn) == CONNECTION_OK &&
            !m_connection.KeepPrepared(m_poolKey, m_preparedName, m_poolVersion))
            m_connection.Exec(QStringLiteral("DEALLOCATE ") + m_preparedName);
    } catch (const Error&) {
        // The connection is gone or the server refused; nothing to undo here.
    }
}

namespace {

// Appends bytes to an array literal's element in quotes, a quote or a
// backslash escaped.
void AppendQuoted(QByteArray& out, const char* data, qsizetype size)
{
    out += '"';
    for (qsizetype i = 0; i < size; ++i) {
        const char ch = data[i];
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    out += '"';
}

// Room for more bytes at the end of out (its size grown by them, the
// capacity at least doubled when it must grow); the caller writes them and
// cuts out back to what it wrote.
char* Room(QByteArray& out, qsizetype more)
{
    const qsizetype at = out.size();
    if (out.capacity() < at + more)
        out.reserve(std::max(at + more, 2 * out.capacity()));
    out.resize(at + more);
    return out.data() + at;
}

// Writes text as UTF-8 at w, each quote and backslash escaped when
// escape, and answers the end of what it wrote: at most three bytes a
// UTF-16 unit (an escaped one two). A text holding a surrogate is not
// written (nullptr): its bytes are toUtf8's, which writes a lone one as '?'
// where an encoder writes U+FFFD, so the caller takes those.
char* PutUtf8(char* w, QStringView text, bool escape)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (escape && (u == u'"' || u == u'\\'))
                *w++ = '\\';
            *w++ = char(u);
        } else if (u < 0x800) {
            *w++ = char(0xC0 | (u >> 6));
            *w++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *w++ = char(0xE0 | (u >> 12));
            *w++ = char(0x80 | ((u >> 6) & 0x3F));
            *w++ = char(0x80 | (u & 0x3F));
        } else {
            return nullptr;
        }
    }
    return w;
}

void AppendQuoted(QByteArray& out, const QString& text)
{
    const qsizetype at = out.size();
    char* w = Room(out, 3 * text.size() + 2);
    *w++ = '"';
    w = PutUtf8(w, text, true);
    if (!w) {
        out.truncate(at);
        const QByteArray utf8 = text.toUtf8();
        AppendQuoted(out, utf8.constData(), utf8.size());
        return;
    }
    *w++ = '"';
    out.truncate(w - out.constData());
}

// The bytes text.toUtf8() gives, appended to out (a kept parameter's room:
// no allocation once it is large enough).
void AppendUtf8(QByteArray& out, const QString& text)
{
    const qsizetype at = out.size();
    char* w = PutUtf8(Room(out, 3 * text.size()), text, false);
    if (!w) {
        out.truncate(at);
        out += text.toUtf8();
        return;
    }
    out.truncate(w - out.constData());
}

// DoubleText's text without a QString.
void AppendDouble(QByteArray& out, double d)
{
    if (std::isnan(d) || std::isinf(d)) {
        out += DoubleText(d).toLatin1();
        return;
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
    out.append(buffer, end - buffer);
}

template <typename T> void AppendNumber(QByteArray& out, T value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end - buffer);
}

// Currency::ToString's text ("12", "12.5", "-0.0001") without a QString.
void AppendCurrency(QByteArray& out, Currency value)
{
    const std::int64_t units = value.Units();
    const std::uint64_t magnitude = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    if (units < 0)
        out += '-';
    AppendNumber(out, magnitude / std::uint64_t(Currency::Scale));
    std::uint64_t fraction = magnitude % std::uint64_t(Currency::Scale);
    if (fraction == 0)
        return;
    char digits[4];
    for (int i = 3; i >= 0; --i) {
        digits[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    int length = 4;
    while (digits[length - 1] == '0')
        --length;
    out += '.';
    out.append(digits, length);
}


// Writes a value in network order at w and moves w past it.
template <typename T> void PutBig(char*& w, T value)
{
    const T big = qToBigEndian(value);
    std::memcpy(w, &big, sizeof big);
    w += sizeof big;
}

// The most bytes PutNumeric writes: its length, four words and up to six
// base-10000 digits (20 decimal digits from the first non-zero one).
constexpr qsizetype NumericRoom = 4 + 8 + 2 * 6;

// numeric's binary form (after its length) of units x 10^-scale (scale 0
// to 4): base-10000 digits from the first non-zero one, the weight of the
// first, the sign and the display scale. The display scale is that of the
// value's shortest text ("12.5": 1), as the server reads that text.
void PutNumeric(char*& w, std::int64_t units, int scale)
{
    const bool negative = units < 0;
    std::uint64_t magnitude = negative ? 0 - std::uint64_t(units) : std::uint64_t(units);
    while (scale > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --scale;
    }
    char digits[24];
    const int count = magnitude == 0 ? 0 : int(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    // Leading zeros so that the point falls between groups of four.
    const int before = count - scale;   // digits before the point (<= 0: zeros after it)
    const int lead = (4 - ((before % 4) + 4) % 4) % 4;
    const int groups = (lead + count + 3) / 4;
    std::uint16_t values[8] = {};
    for (int g = 0, d = -lead; g < groups; ++g)
        for (int k = 0; k < 4; ++k, ++d)
            values[g] = std::uint16_t(values[g] * 10 + (d >= 0 && d < count ? digits[d] - '0' : 0));
    int used = groups;
    while (used > 0 && values[used - 1] == 0)
        --used;
    PutBig(w, std::int32_t(8 + 2 * used));
    PutBig(w, std::uint16_t(used));
    PutBig(w, std::int16_t(used == 0 ? 0 : (before + lead) / 4 - 1));
    PutBig(w, std::uint16_t(negative && used > 0 ? 0x4000 : 0));
    PutBig(w, std::uint16_t(scale));
    for (int g = 0; g < used; ++g)
        PutBig(w, values[g]);
}

// Microseconds from 2000-01-01 (timestamp's binary form) of a DateTime's
// milliseconds from 1899-12-30.
constexpr std::int64_t TimestampEpochMSecs = 36526LL * DateTime::MSecsPerDay;

// Whether the element may be written in the target's binary form: it is a
// value whose text the server reads as the same value of that type.
bool BinaryElement(const Variant& v, ArrayTarget target)
{
    switch (v.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null: return true;
    case VariantType::Integer:
        return target == ArrayTarget::Int4 || target == ArrayTarget::Int8 || target == ArrayTarget::Numeric;
    case VariantType::Int64: return target == ArrayTarget::Int8 || target == ArrayTarget::Numeric;
    case VariantType::Double: return target == ArrayTarget::Float8;
    case VariantType::Currency: return target == ArrayTarget::Numeric;
    case VariantType::DateTime: return target == ArrayTarget::Timestamp && DateTime::InRange(v.ToDateTime().MSecs());
    case VariantType::Bytes: return target == ArrayTarget::Bytea;
    default: return false;
    }
}

// The array's binary form (one dimension from 1, or none when empty; the
// element type; each element's length, -1 for a null, and bytes), written
// into room reserved once; false when an element cannot be written so (the
// literal is used).
bool BinaryArray(const VariantArray& values, ArrayTarget target, QByteArray& out)
{
    bool nulls = false;
    qsizetype room = 20;
    for (const Variant& v : values) {
        if (!BinaryElement(v, target))
            return false;
        nulls = nulls || v.IsEmpty();
        switch (target) {
        case ArrayTarget::Int4: room += 8; break;
        case ArrayTarget::Numeric: room += NumericRoom; break;
        case ArrayTarget::Bytea: room += 4 + (v.IsEmpty() ? 0 : v.ToBytes().size()); break;
        default: room += 12; break;
        }
    }
    out.resize(room);
    char* w = out.data();
    PutBig(w, std::int32_t(values.isEmpty() ? 0 : 1));
    PutBig(w, std::int32_t(nulls ? 1 : 0));
    PutBig(w, std::uint32_t(ElementOid(target)));
    if (!values.isEmpty()) {
        PutBig(w, std::int32_t(values.size()));
        PutBig(w, std::int32_t(1));
    }
    for (const Variant& v : values) {
        if (v.IsEmpty()) {
            PutBig(w, std::int32_t(-1));
            continue;
        }
        switch (target) {
        case ArrayTarget::Int4:
            PutBig(w, std::int32_t(4));
            PutBig(w, std::int32_t(v.ToInt()));
            break;
        case ArrayTarget::Int8:
            PutBig(w, std::int32_t(8));
            PutBig(w, std::int64_t(v.ToInt64()));
            break;
        case ArrayTarget::Float8: {
            std::uint64_t bits;
            const double d = v.ToDouble();
            std::memcpy(&bits, &d, sizeof bits);
            PutBig(w, std::int32_t(8));
            PutBig(w, bits);
            break;
        }
        case ArrayTarget::Numeric:
            if (v.Type() == VariantType::Currency)
                PutNumeric(w, v.ToCurrency().Units(), 4);
            else
                PutNumeric(w, v.ToInt64(), 0);
            break;
        case ArrayTarget::Timestamp:
            PutBig(w, std::int32_t(8));
            PutBig(w, std::int64_t((v.ToDateTime().MSecs() - TimestampEpochMSecs) * 1000));
            break;
        case ArrayTarget::Bytea: {
            const QByteArray bytes = v.ToBytes();
            PutBig(w, std::int32_t(bytes.size()));
            std::memcpy(w, bytes.constData(), size_t(bytes.size()));
            w += bytes.size();
            break;
        }
        case ArrayTarget::None: break;
        }
    }
    out.truncate(w - out.constData());
    return true;
}

} // namespace

// The array literal ("{…}") of the values' texts. Numbers go unquoted (no
// number's text holds what an element must quote), every other text in
// quotes; nulls as NULL.
QByteArray PgStatement::ArrayLiteral(const VariantArray& values, int index) const
{
    QByteArray out;
    out.reserve(2 + values.size() * 12);
    out += '{';
    for (const Variant& v : values) {
        if (out.size() > 1)
            out += ',';
        switch (v.Type()) {
        case VariantType::Unassigned:
        case VariantType::Null: out += "NULL"; break;
        case VariantType::Boolean: out += v.ToBool() ? '1' : '0'; break;
        case VariantType::Integer: AppendNumber(out, v.ToInt()); break;
        case VariantType::Int64: AppendNumber(out, qlonglong(v.ToInt64())); break;
        case VariantType::Double: AppendDouble(out, v.ToDouble()); break;
        case VariantType::Currency: AppendCurrency(out, v.ToCurrency()); break;
        case VariantType::DateTime: {
            const QByteArray text = DateTimeToStorage(v.ToDateTime());
            AppendQuoted(out, text.constData(), text.size());
            break;
        }
        case VariantType::String: AppendQuoted(out, v.StringRef()); break;
        case VariantType::Bytes: {
            const QByteArray text = "\\x" + v.ToBytes().toHex();
            AppendQuoted(out, text.constData(), text.size());
            break;
        }
        case VariantType::Array:
            throw m_connection.Fail(QStringLiteral("an array in an array cannot be bound to parameter %1").arg(index));
        }
    }
    out += '}';
    return out;
}

void PgStatement::Bind(int index, const Variant& value)
{
    if (m_state != State::Ready)
        Reset();
    m_readsChecked = false;   // the types may change
    Param& p = m_params[size_t(index - 1)];
    // A number's, logical value's or date's text is written into the
    // parameter's small room; any other value into the room its value kept from the
    // bind before (libpq copies a value as it sends it, so nothing holds the
    // old text): a kept statement bound again for every voucher or row
    // makes no allocation per value once its texts have room.
    p.null = true;
    p.type = 0;
    p.format = 0;
    p.smallSize = -1;
    // The text to_chars writes (at most 24 characters: a double's shortest
    // form) into small, NUL-ended.
    const auto small = [&p](auto number) {
        const auto end = std::to_chars(p.small, p.small + sizeof p.small - 1, number).ptr;
        *end = '\0';
        p.smallSize = int(end - p.small);
    };
    switch (value.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null: return;
    case VariantType::Boolean:
        small(value.ToBool() ? 1 : 0);
        p.null = false;
        return;
    case VariantType::Integer:
        small(value.ToInt());
        p.type = Int4Oid;
        p.null = false;
        return;
    case VariantType::Int64:
        small(std::int64_t(value.ToInt64()));
        p.type = Int8Oid;
        p.null = false;
        return;
    case VariantType::Double:
        p.type = Float8Oid;
        p.null = false;
        if (const double d = value.ToDouble(); std::isfinite(d)) {
            small(d);
            return;
        }
        break;
    case VariantType::DateTime: {
        char* const end = DateTimeToStorage(value.ToDateTime(), p.small);
        *end = '\0';
        p.smallSize = int(end - p.small);
        p.type = TimestampOid;
        p.null = false;
        return;
    }
    default: break;
    }
    if (!p.value.isEmpty())
        p.value.resize(0);
    switch (value.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
    case VariantType::Boolean:
    case VariantType::Integer:
    case VariantType::Int64:
    case VariantType::DateTime: break;   // written above
    case VariantType::Double: AppendDouble(p.value, value.ToDouble()); break;   // NaN, ±Infinity
    case VariantType::Currency:
        AppendCurrency(p.value, value.ToCurrency());
        p.type = NumericOid;
        break;
    case VariantType::String: AppendUtf8(p.value, value.StringRef()); break;
    case VariantType::Bytes:
        p.value = value.ToBytes();
        p.type = ByteaOid;
        p.format = 1;
        break;
    case VariantType::Array: {
        // In binary when the statement casts the parameter to an array of a
        // type written so and every element is of that type's kind (the
        // parameter then has that array type, as the cast gives it); else an
        // array literal of the values' texts ("{…}"), each quoted, nulls as
        // NULL, its type the one the statement gives the parameter.
        const VariantArray values = value.ToArray();
        const ArrayTarget target = m_arrayTargets[size_t(index - 1)];
        if (target != ArrayTarget::None && BinaryArray(values, target, p.value)) {
            p.type = ArrayOid(target);
            p.format = 1;
        } else {
            p.value = ArrayLiteral(values, index);
        }
        break;
    }
    }
    p.null = false;
    if (p.value.isNull())
        p.value = QByteArray("");
}

void PgStatement::EnsureOwnDomains()
{
    if (!m_mentionsDomains || m_domainsSureAt == m_connection.domainsForgotten)
        return;
    m_connection.EnsureDomains(m_tokens);
    m_domainsSureAt = m_connection.domainsForgotten;
}

void PgStatement::CheckDomainsDurable()
{
    if (!m_poolable || !m_mentionsDomains || m_domainsDurable)
        return;
    if (m_connection.NamesDurableDomainsOnly(m_tokens))
        m_domainsDurable = true;
    else
        m_poolable = false;
}

void PgStatement::ReadyConnection()
{
    PgConnection& c = m_connection;
    c.Idle();
    c.SendHeld();   // a write held back runs before anything sent after it
    c.EnsureRelations();
    c.EnsureCatalogue();
    EnsureOwnDomains();
}

void PgStatement::Start()
{
    ReadyConnection();
    PgConnection& c = m_connection;
    ++c.commandsSent;
    std::vector<const char*> values(m_params.size());
    std::vector<int> lengths(m_params.size()), formats(m_params.size());
    std::vector<Oid> types(m_params.size());
    for (size_t i = 0; i < m_params.size(); ++i) {
        values[i] = m_params[i].null ? nullptr : m_params[i].Data();
        lengths[i] = m_params[i].Size();
        formats[i] = m_params[i].format;
        types[i] = m_params[i].type;
    }
    if (m_recycled)
        AdoptRecycled(types);
    m_lastTypes = types;
    const QByteArray sqlText = m_pgSqlUtf8;
    if (m_readCheck && !std::exchange(m_readsChecked, false))
        CheckReadsOf(sqlText, types);
    m_savepoint = c.depth > 0 && c.statementSavepoints;
    m_statementFailed = false;
    m_cursorRead = false;
    m_cursor.clear();
    m_pendingError.clear();
    m_rowIndex = m_rowCount = 0;
    m_wholeEnd = false;
    if (PQtransactionStatus(c.conn) != PQTRANS_INTRANS)
        c.finishedCursors.clear();
    for (const char16_t* w : {u"rollback", u"commit", u"begin", u"end", u"abort", u"start"})
        if (m_firstWord == QStringView(w))
            c.finishedCursors.clear();
    m_rowsRead = 0;
    m_textKey.clear();
    QByteArray poolKey;
    QList<quint64> version;
    CheckDomainsDurable();
    if (m_poolable && !m_unpooled && m_preparedName.isEmpty()) {
        poolKey = sqlText + '\0' +
                  QByteArray(reinterpret_cast<const char*>(types.data()), qsizetype(types.size() * sizeof(Oid)));
        version = c.CheckKept();
        m_textKey = poolKey;
    }
    m_outside = c.depth == 0 && PQtransactionStatus(c.conn) == PQTRANS_IDLE;
    const auto large = m_runs == 0 && m_plainSelect && !m_boundedRead && m_outside && !poolKey.isEmpty()
                           ? c.largeReads.find(poolKey)
                           : c.largeReads.end();
    if (large != c.largeReads.end()) {
        c.ApplyTimeout();   // outside the transaction: a roll-back of it keeps the setting
        if (*large == PgConnection::LargeRead::Unplanned)
            *large = PlanIsParallel(sqlText, values, lengths, formats, types) ? PgConnection::LargeRead::Parallel
                                                                              : PgConnection::LargeRead::Serial;
    }
    if (large != c.largeReads.end() && *large == PgConnection::LargeRead::Serial) {
        if (StartCursor(sqlText, values, lengths, formats, types, true)) {
            if (m_cursorDone)
                c.NoteSmallRead(poolKey);
            return;
        }
    }
    if (m_firstWord != u"select" && m_firstWord != u"insert" && m_firstWord != u"update" &&
        m_firstWord != u"delete" && m_firstWord != u"with" && m_firstWord != u"values")
        c.CloseFinishedCursors();
    // Run unnamed, or prepared: from the second run on, and a statement
    // whose text the session ran before.
    bool prepare = m_runs > 0;
    if (!poolKey.isEmpty()) {
        if (const auto kept = c.keptPrepared.constFind(poolKey); kept != c.keptPrepared.cend()) {
            m_preparedName = *kept;
            c.keptPrepared.erase(kept);
            m_poolKey = poolKey;
            m_poolVersion = version;
        } else if (c.seenWrites.contains(poolKey)) {
            prepare = true;
        } else {
            c.SeeText(poolKey);
        }
    }
    const bool unnamed = m_preparedName.isEmpty() && !prepare;
    // The waiting savepoint commands and a changed time-out go in the
    // statement's pipeline inside a transaction. Outside one a changed
    // time-out goes in the pipeline of a read or a write too (a client's
    // read after the server's own commit): the SET and the statement then
    // run as one implicit transaction, so a failing statement undoes the SET
    // with it, and Finish has the time-out set again before the next one.
    const bool dml = m_firstWord == u"select" || m_firstWord == u"insert" || m_firstWord == u"update" ||
                     m_firstWord == u"delete" || m_firstWord == u"with" || m_firstWord == u"values";
    const bool prefix = c.MayWait() ? !c.pending.isEmpty() || !c.TimeoutCommand().isEmpty()
                                    : dml && m_ddl.IsEmpty() && !c.TimeoutCommand().isEmpty();
    if ((m_savepoint || prefix) && (unnamed || !m_preparedName.isEmpty()) &&
        StartPipelined(sqlText, values, lengths, formats, types))
        return;
    c.SendPending();
    c.ApplyTimeout();
    if (m_savepoint)
        c.Exec(QStringLiteral("SAVEPOINT tally_statement"));
    int sent;
    if (unnamed) {
        sent = PQsendQueryParams(c.conn, sqlText.constData(), int(values.size()), types.data(), values.data(),
                                 lengths.data(), formats.data(), 0);
    } else {
        if (m_preparedName.isEmpty()) {
            const QString name = QStringLiteral("tally_s%1").arg(++c.statementCounter);
            Result r(PQprepare(c.conn, name.toUtf8().constData(), sqlText.constData(), int(types.size()), types.data()));
            if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
                const QString message = ErrorText(r.get(), c.conn);
                if (m_savepoint)
                    PQclear(PQexec(c.conn, "ROLLBACK TO SAVEPOINT tally_statement; RELEASE SAVEPOINT tally_statement"));
                throw c.Fail(message);
            }
            m_preparedName = name;
            if (!poolKey.isEmpty()) {
                m_poolKey = poolKey;
                m_poolVersion = c.SchemaVersion();
            }
        }
        sent = PQsendQueryPrepared(c.conn, m_preparedName.toUtf8().constData(), int(values.size()), values.data(),
                                   lengths.data(), formats.data(), 0);
    }
    if (!sent) {
        const QString message = ErrorText(nullptr, c.conn);
        throw c.Fail(message);
    }
    SetRowMode();
    ++m_runs;
    c.streaming = this;
    m_state = State::Streaming;
}

// A read whose last run fitted one chunk (smallReads) comes as one whole
// result; others row by row (single-row mode), so that a large one streams.
void PgStatement::SetRowMode()
{
    if (m_textKey.isEmpty() || !m_plainSelect || !m_connection.smallReads.contains(m_textKey))
        PQsetSingleRowMode(m_connection.conn);
}

void PgStatement::CheckReadsOf(const QByteArray& sqlText, const std::vector<Oid>& types)
{
    PgConnection& c = m_connection;
    const std::shared_ptr<const PgConnection::ClientReads> reads = c.ReadsOf(sqlText, types);
    if (!reads->refusal.isEmpty())
        throw AccessError(reads->refusal);
    if (const QString refusal = c.ReadRefusal(m_readCheck, reads->tables); !refusal.isEmpty())
        throw AccessError(refusal);
}

void PgStatement::CheckReadsNow()
{
    if (!m_readCheck)
        return;
    m_readsChecked = false;
    // A write held back stays held: the check reads the statement's parse
    // tree, which no row the write changes alters, and a check kept from an
    // earlier run sends nothing (ReadsOf sends the held write before it asks
    // the server), so the write still goes in the pipeline the statement
    // runs in.
    PgConnection& c = m_connection;
    c.Idle();
    c.EnsureRelations();
    c.EnsureCatalogue();
    EnsureOwnDomains();
    std::vector<Oid> types(m_params.size());
    for (size_t i = 0; i < m_params.size(); ++i)
        types[i] = m_params[i].type;
    CheckReadsOf(m_pgSqlUtf8, types);
    m_readsChecked = true;
}

bool PgStatement::MayBeKept() const
{
    // Statements whose every run would be prepared (or run unprepared) the
    // same way again: not DDL, not one that found its kept form stale, not
    // a read that a new statement would read through a cursor.
    return m_poolable && !m_unpooled && m_ddl.IsEmpty() && !m_largeRead &&
           (m_preparedName.isEmpty() || !m_poolKey.isEmpty());
}

void PgStatement::Recycle(Connection::ReadCheck check)
{
    if (!m_recycled) {
        m_keptColumns = std::exchange(m_columns, {});
        m_keptReaders = std::exchange(m_readers, {});
    }
    m_recycled = true;
    m_changes = 0;
    m_readCheck = std::move(check);
    m_readsChecked = false;
    for (Param& p : m_params)
        p = Param();
}

void PgStatement::AdoptRecycled(const std::vector<Oid>& types)
{
    m_recycled = false;
    if (types == m_lastTypes) {
        m_columns = std::move(m_keptColumns);
        m_readers = std::move(m_keptReaders);
        m_checkColumns = !m_columns.isEmpty() || !m_readers.empty();
    } else if (!m_preparedName.isEmpty()) {
        // The form goes to the kept forms of its own text and types.
        if (!m_connection.KeepPrepared(m_poolKey, m_preparedName, m_poolVersion))
            m_connection.staleKept.append(m_preparedName);
        m_preparedName.clear();
        m_poolKey.clear();
        m_poolVersion.clear();
    }
    if (types != m_lastTypes)
        m_runs = 0;
    m_keptColumns.clear();
    m_keptReaders.clear();
}

QString PgStatement::TakePreparedName()
{
    m_poolKey.clear();
    m_poolVersion.clear();
    return std::exchange(m_preparedName, QString());
}

std::unique_ptr<PgStatement> PgConnection::TakeIdle(const TextKey& key)
{
    if (idleStatements.empty())
        return nullptr;
    const auto it = idleStatements.find(key);
    if (it == idleStatements.end())
        return nullptr;
    if (SchemaVersion() != idleVersion) {
        DropIdle();
        return nullptr;
    }
    std::unique_ptr<PgStatement> s = std::move(it->second);
    idleStatements.erase(it);
    return s;
}

void PgConnection::GiveBack(std::unique_ptr<Statement::Impl> impl) noexcept
{
    try {
        auto* s = static_cast<PgStatement*>(impl.get());
        s->Reset();   // a read not read to its end is finished as by its destruction
        if (!s->MayBeKept() || PQstatus(conn) != CONNECTION_OK || idleStatements.contains(s->idleKey))
            return;   // destroyed: its prepared form goes to the kept forms
        const QList<quint64> version = SchemaVersion();
        if (version.isEmpty())
            return;
        if (version != idleVersion) {
            DropIdle();
            idleVersion = version;
        }
        if (!s->PreparedUnder().isEmpty() && s->PreparedUnder() != version)
            return;
        if (int(idleStatements.size()) >= IdleCapacity)
            return;
        impl.release();
        idleStatements.emplace(s->idleKey, std::unique_ptr<PgStatement>(s));
    } catch (...) {
        // Destroyed below, as a statement that is not kept.
    }
}

void PgConnection::DropIdle(bool gone)
{
    for (auto& [text, s] : idleStatements) {
        QString name = s->TakePreparedName();
        if (!name.isEmpty() && !gone)
            staleKept.append(std::move(name));
    }
    idleStatements.clear();
}

// The connection's waiting savepoint commands and time-out, the statement's
// savepoint, the statement and the savepoint's release go to the server in
// one round trip (pipeline mode). A failing statement makes the server skip
// the release; the savepoint is then rolled back as without the pipeline.
// Answers false, having sent nothing, when the pipeline cannot be started.
bool PgStatement::StartPipelined(const QByteArray& sqlText, const std::vector<const char*>& values,
                                 const std::vector<int>& lengths, const std::vector<int>& formats,
                                 const std::vector<Oid>& types)
{
    PgConnection& c = m_connection;
    if (!PQenterPipelineMode(c.conn))
        return false;
    const int n = int(values.size());
    const bool begin = c.beginPending;
    const bool outside = !c.MayWait();
    QList<QByteArray> before = c.TakePendingList();
    const QByteArray timeout = c.TimeoutCommand(begin);
    if (!timeout.isEmpty())
        before.append(timeout);
    m_timeoutWithRun = outside && !timeout.isEmpty();
    m_runEnded = false;
    if (m_savepoint)
        before.append("SAVEPOINT tally_statement");
    bool sent = true;
    for (int i = 0; sent && i < before.size(); ++i)
        sent = PQsendQueryParams(c.conn, before[i].constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
    if (sent)
        sent = m_preparedName.isEmpty() ? PQsendQueryParams(c.conn, sqlText.constData(), n, types.data(),
                                                            values.data(), lengths.data(), formats.data(), 0) != 0
                           : PQsendQueryPrepared(c.conn, m_preparedName.toUtf8().constData(), n, values.data(),
                                                 lengths.data(), formats.data(), 0) != 0;
    if (sent && m_savepoint)
        sent = PQsendQueryParams(c.conn, "RELEASE SAVEPOINT tally_statement", 0, nullptr, nullptr, nullptr, nullptr,
                                 0) != 0;
    if (sent)
        sent = PQpipelineSync(c.conn) != 0;
    if (!sent) {
        const QString message = ErrorText(nullptr, c.conn);
        m_pipelined = true;
        EndPipeline();
        if (!timeout.isEmpty())
            c.TimeoutSent(false);
        c.AfterPendingFailed(begin);
        throw c.Fail(message);
    }
    m_pipelined = true;
    // The commands before the statement: each its result and its end.
    for (const QByteArray& command : std::as_const(before)) {
        Result first(PQgetResult(c.conn));
        if (!first || PQresultStatus(first.get()) != PGRES_COMMAND_OK) {
            const QString message = ErrorText(first.get(), c.conn);
            EndPipeline();
            m_savepoint = false;
            if (!timeout.isEmpty())
                c.TimeoutSent(false);
            c.AfterPendingFailed(begin);
            throw c.Fail(message);
        }
        if (command == timeout)
            c.TimeoutSent(true);
        while (PGresult* r = PQgetResult(c.conn))
            PQclear(r);
    }
    SetRowMode();
    ++m_runs;
    c.streaming = this;
    m_state = State::Streaming;
    return true;
}


// Runs of a prepared INSERT, UPDATE or DELETE inside a transaction, a
// pipeline of EachPipelineRuns at a time: each run (in its savepoint when
// statements have one) and one sync, read back in order. The server skips
// what follows a failing run; the failure is then reported and undone as
// that run's alone.
constexpr qsizetype EachPipelineRuns = 256;

bool PgStatement::ExecuteEach(const QList<Variant>* rows, qsizetype count, QList<qint64>& affected)
{
    PgConnection& c = m_connection;
    ++c.commandsSent;
    if (m_readCheck || m_recycled || m_preparedName.isEmpty() || !m_ddl.IsEmpty() ||
        (m_firstWord != u"insert" && m_firstWord != u"update" && m_firstWord != u"delete"))
        return false;
    Reset();
    c.Idle();
    c.SendHeld();
    if (!c.MayWait())
        return false;
    c.EnsureRelations();
    c.EnsureCatalogue();
    EnsureOwnDomains();
    c.SendPending();
    c.ApplyTimeout();
    const bool savepoint = c.depth > 0 && c.statementSavepoints;
    const QByteArray name = m_preparedName.toUtf8();
    const qsizetype firstRun = affected.size();
    const int n = int(m_params.size());
    std::vector<const char*> values(m_params.size());
    std::vector<int> lengths(m_params.size()), formats(m_params.size());
    for (qsizetype from = 0; from < count; from += EachPipelineRuns) {
        const qsizetype runs = std::min(EachPipelineRuns, count - from);
        if (!PQenterPipelineMode(c.conn))
            throw c.Fail(ErrorText(nullptr, c.conn));
        bool sent = true;
        for (qsizetype i = 0; sent && i < runs; ++i) {
            const QList<Variant>& row = rows[from + i];
            for (int k = 0; k < row.size(); ++k)
                Bind(k + 1, row[k]);
            for (size_t k = 0; k < m_params.size(); ++k) {
                values[k] = m_params[k].null ? nullptr : m_params[k].Data();
                lengths[k] = m_params[k].Size();
                formats[k] = m_params[k].format;
            }
            if (savepoint)
                sent = PQsendQueryParams(c.conn, "SAVEPOINT tally_statement", 0, nullptr, nullptr, nullptr, nullptr,
                                         0) != 0;
            if (sent)
                sent = PQsendQueryPrepared(c.conn, name.constData(), n, values.data(), lengths.data(),
                                           formats.data(), 0) != 0;
            if (sent && savepoint)
                sent = PQsendQueryParams(c.conn, "RELEASE SAVEPOINT tally_statement", 0, nullptr, nullptr, nullptr,
                                         nullptr, 0) != 0;
        }
        if (sent)
            sent = PQpipelineSync(c.conn) != 0;
        QString error = sent ? QString() : ErrorText(nullptr, c.conn);
        // Each command's results end with a null, the pipeline's with its
        // sync; a run's result is every (1 + 2 with savepoints) command.
        const qsizetype commands = sent ? runs * (savepoint ? 3 : 1) : 0;
        const qsizetype before = affected.size();
        for (qsizetype i = 0; sent && i <= commands; ++i) {
            for (;;) {
                PGresult* r = PQgetResult(c.conn);
                if (!r) {
                    if (i == commands && PQstatus(c.conn) == CONNECTION_OK)
                        continue;   // before the sync
                    break;
                }
                const ExecStatusType status = PQresultStatus(r);
                if (status == PGRES_PIPELINE_SYNC) {
                    PQclear(r);
                    i = commands;
                    break;
                }
                if (status == PGRES_FATAL_ERROR && error.isEmpty())
                    error = ErrorText(r, c.conn);
                const bool run = !savepoint || i % 3 == 1;
                if (status == PGRES_COMMAND_OK && run && error.isEmpty()) {
                    const char* tuples = PQcmdTuples(r);
                    affected.append(tuples && *tuples ? QByteArray(tuples).toLongLong() : 0);
                }
                PQclear(r);
            }
            if (PQstatus(c.conn) != CONNECTION_OK)
                break;
        }
        for (int tries = 0; !PQexitPipelineMode(c.conn) && tries < 3; ++tries)
            PQclear(PQgetResult(c.conn));
        m_runs += int(affected.size() - before);
        if (error.isEmpty() && affected.size() - before != runs)
            error = ErrorText(nullptr, c.conn);
        if (!error.isEmpty()) {
            // The failing run's savepoint is rolled back, as Execute's.
            if (savepoint && PQtransactionStatus(c.conn) == PQTRANS_INERROR)
                PQclear(PQexec(c.conn, "ROLLBACK TO SAVEPOINT tally_statement; RELEASE SAVEPOINT tally_statement"));
            m_state = State::Done;
            throw c.Fail(error);
        }
    }
    m_changes = affected.isEmpty() ? 0 : affected.back();
    c.rowsAffected = m_changes;
    if (!m_insertInto.isEmpty())
        c.NoteInserted(m_insertInto, std::accumulate(affected.cbegin() + firstRun, affected.cend(), qint64(0)));
    m_state = State::Done;
    return true;
}

// A SELECT outside a transaction whose last read brought more than a chunk
// is read through a cursor in a transaction of its own, in chunks. The
// closing of finished cursors, the savepoint, the DECLARE with the
// statement's parameters, the first FETCH and the savepoint's release go to
// the server in one round trip. Answers false, having sent nothing, when the
// pipeline cannot be started.
bool PgStatement::StartCursor(const QByteArray& sqlText, const std::vector<const char*>& values,
                              const std::vector<int>& lengths, const std::vector<int>& formats,
                              const std::vector<Oid>& types, bool ownTransaction)
{
    PgConnection& c = m_connection;
    const QByteArray name = "tally_c" + QByteArray::number(++c.cursorCounter);
    m_cursor = name;
    m_ownTransaction = ownTransaction;
    QString error;
    Result first = CursorRound(error, true, CursorChunkRows, sqlText, values, lengths, formats, types);
    if (!error.isEmpty())
        throw c.Fail(error);
    if (!first) {
        m_cursor.clear();
        m_ownTransaction = false;
        return false;
    }
    m_cursorRead = true;
    m_largeRead = true;
    m_cursorDone = PQntuples(first.get()) < CursorChunkRows;
    m_buffered.push_back(std::move(first));
    m_savepoint = false;   // released in the round trip
    ++m_runs;
    c.streaming = this;
    m_state = State::Streaming;
    return true;
}

// Whether the server plans the statement as itself in parallel (a Gather
// node in its plan, asked by EXPLAIN with the statement's parameters and
// the session's settings; nothing is run). A failure to plan answers false:
// the statement is then read through a cursor, which reports its own error.
bool PgStatement::PlanIsParallel(const QByteArray& sqlText, const std::vector<const char*>& values,
                                 const std::vector<int>& lengths, const std::vector<int>& formats,
                                 const std::vector<Oid>& types)
{
    PgConnection& c = m_connection;
    ++c.commandsSent;
    const QByteArray explain = "EXPLAIN (COSTS OFF, FORMAT JSON) " + sqlText;
    Result r(PQexecParams(c.conn, explain.constData(), int(values.size()), types.data(), values.data(), lengths.data(),
                          formats.data(), 0));
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1 || PQnfields(r.get()) != 1)
        return false;
    // A relation or alias named so is written as "Relation Name"/"Alias":
    // only a node's type follows "Node Type".
    return QByteArrayView(PQgetvalue(r.get(), 0, 0), PQgetlength(r.get(), 0, 0))
        .contains(QByteArrayView("\"Node Type\": \"Gather"));
}

// One round trip of a cursor read: [the connection's waiting savepoint
// commands and time-out, with the DECLARE] [CLOSE of finished cursors]
// [SAVEPOINT] [DECLARE] FETCH rows (0: all) [RELEASE], in a pipeline. Answers the
// FETCH's result; null when the pipeline could not be started (nothing
// sent). A failure rolls the savepoint back, as a statement's, and sets
// error to the server's message (the cursor is then gone).
Result PgStatement::CursorRound(QString& error, bool declare, int rows, const QByteArray& sqlText,
                                const std::vector<const char*>& values, const std::vector<int>& lengths,
                                const std::vector<int>& formats, const std::vector<Oid>& types)
{
    CursorRoundSent round;
    if (!SendCursorRound(round, error, declare, rows, sqlText, values, lengths, formats, types))
        return nullptr;
    return ReceiveCursorRound(round, error);
}

// The sending half of CursorRound: false, having sent nothing, when the
// pipeline cannot be started; a failure to send sets error (the round is
// then received all the same, which leaves pipeline mode).
bool PgStatement::SendCursorRound(CursorRoundSent& round, QString& error, bool declare, int rows,
                                  const QByteArray& sqlText, const std::vector<const char*>& values,
                                  const std::vector<int>& lengths, const std::vector<int>& formats,
                                  const std::vector<Oid>& types)
{
    PgConnection& c = m_connection;
    c.SendHeld();
    ++c.commandsSent;
    if (!PQenterPipelineMode(c.conn))
        return false;
    round = CursorRoundSent();
    // In a transaction of its own a failure ends that transaction instead.
    round.savepoint = c.statementSavepoints && !m_ownTransaction;
    round.rows = rows;
    QList<QByteArray> commands;
    QByteArray timeout;
    if (declare) {
        const bool begin = c.beginPending;
        commands = c.TakePendingList();
        timeout = c.TimeoutCommand(begin);
        if (!timeout.isEmpty())
            commands.append(timeout);
    }
    round.timeoutAt = timeout.isEmpty() ? -1 : int(commands.size()) - 1;
    for (const QByteArray& cursor : std::as_const(c.finishedCursors))
        commands.append("CLOSE " + cursor);
    c.finishedCursors.clear();
    if (round.savepoint)
        commands.append("SAVEPOINT tally_statement");
    if (declare && m_ownTransaction)
        commands.append("BEGIN");
    const int declareAt = declare ? int(commands.size()) : -1;
    if (declare)
        commands.append("DECLARE " + m_cursor + " NO SCROLL CURSOR FOR " + sqlText);
    round.fetchAt = int(commands.size());
    commands.append("FETCH " + (rows > 0 ? QByteArray::number(rows) : QByteArray("ALL")) + " FROM " + m_cursor);
    if (round.savepoint)
        commands.append("RELEASE SAVEPOINT tally_statement");
    round.commands = int(commands.size());
    bool sent = true;
    for (int i = 0; sent && i < commands.size(); ++i)
        sent = i == declareAt ? PQsendQueryParams(c.conn, commands[i].constData(), int(values.size()), types.data(),
                                                  values.data(), lengths.data(), formats.data(), 0) != 0
                              : PQsendQueryParams(c.conn, commands[i].constData(), 0, nullptr, nullptr, nullptr,
                                                  nullptr, 0) != 0;
    if (sent)
        sent = PQpipelineSync(c.conn) != 0;
    if (!sent)
        error = ErrorText(nullptr, c.conn);
    round.sent = sent;
    return true;
}

// The receiving half of CursorRound: the FETCH's result; null with error
// set when the round failed (the savepoint rolled back, the cursor gone).
Result PgStatement::ReceiveCursorRound(const CursorRoundSent& round, QString& error)
{
    PgConnection& c = m_connection;
    const int commands = round.commands;
    Result fetched;
    bool released = !round.savepoint;
    // Each command's results end with a null; the pipeline's with its sync.
    for (int i = 0; round.sent && i <= commands; ++i) {
        for (;;) {
            PGresult* r = PQgetResult(c.conn);
            if (!r) {
                if (i == commands && PQstatus(c.conn) == CONNECTION_OK)
                    continue;   // before the sync
                break;
            }
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                i = commands;
                break;
            }
            if (status == PGRES_FATAL_ERROR && error.isEmpty())
                error = ErrorText(r, c.conn);
            if (status == PGRES_COMMAND_OK && i == round.timeoutAt)
                c.TimeoutSent(true);
            if (status == PGRES_TUPLES_OK && i == round.fetchAt)
                fetched.reset(r);
            else {
                if (status == PGRES_COMMAND_OK && round.savepoint && i == commands - 1)
                    released = true;
                PQclear(r);
            }
        }
        if (PQstatus(c.conn) != CONNECTION_OK)
            break;
    }
    for (int tries = 0; !PQexitPipelineMode(c.conn) && tries < 3; ++tries)
        PQclear(PQgetResult(c.conn));
    if (error.isEmpty() && !fetched)
        error = ErrorText(nullptr, c.conn);
    if (!error.isEmpty()) {
        if (round.savepoint && !released && PQtransactionStatus(c.conn) == PQTRANS_INERROR)
            PQclear(PQexec(c.conn, "ROLLBACK TO SAVEPOINT tally_statement; RELEASE SAVEPOINT tally_statement"));
        QString ignored;
        EndOwnTransaction(false, ignored);
        m_cursor.clear();   // gone with the savepoint, or the transaction failed
        return nullptr;
    }
    return fetched;
}

// While the caller reads a chunk's rows the server reads the next chunk's:
// its round is sent now and received when the rows run out, or before the
// connection runs anything else (Buffer, Finish).
void PgStatement::FetchAhead()
{
    if (m_fetchAhead || m_cursorDone || m_cursor.isEmpty() || m_state != State::Streaming)
        return;
    m_aheadError.clear();
    m_fetchAhead = SendCursorRound(m_aheadRound, m_aheadError, false, CursorFetchRows);
}

Result PgStatement::TakeFetchAhead(QString& error)
{
    m_fetchAhead = false;
    error = std::exchange(m_aheadError, QString());
    Result chunk = ReceiveCursorRound(m_aheadRound, error);
    m_cursorDone = !chunk || PQntuples(chunk.get()) < m_aheadRound.rows;
    return chunk;
}

bool PgStatement::EndOwnTransaction(bool commit, QString& error)
{
    if (!m_ownTransaction)
        return true;
    m_ownTransaction = false;
    PGconn* conn = m_connection.conn;
    if (PQtransactionStatus(conn) == PQTRANS_IDLE)
        return true;
    commit = commit && PQtransactionStatus(conn) == PQTRANS_INTRANS;
    Result r(PQexec(conn, commit ? "COMMIT" : "ROLLBACK"));
    if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK && (!commit || qstrcmp(PQcmdStatus(r.get()), "COMMIT") == 0))
        return true;
    error = ErrorText(r.get(), conn);
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        PQclear(PQexec(conn, "ROLLBACK"));
    return false;
}

// The next row of a cursor read: from the current chunk, else from the
// next one (buffered or fetched); at the end the cursor is left for the
// next cursor read to close.
bool PgStatement::NextCursorRow()
{
    for (;;) {
        if (m_row && ++m_rowIndex < m_rowCount)
            return true;
        m_row.reset();
        Result chunk;
        if (!m_buffered.empty()) {
            chunk = std::move(m_buffered.front());
            m_buffered.pop_front();
        } else if (!m_pendingError.isEmpty()) {
            const QString message = std::exchange(m_pendingError, QString());
            Finish(false);
            throw m_connection.Fail(message);
        } else if (m_state == State::Streaming && !m_cursorDone) {
            QString error;
            if (m_fetchAhead) {
                chunk = TakeFetchAhead(error);
            } else {
                chunk = CursorRound(error, false, CursorFetchRows);
                m_cursorDone = chunk && PQntuples(chunk.get()) < CursorFetchRows;
            }
            if (!chunk) {
                if (error.isEmpty())
                    error = ErrorText(nullptr, m_connection.conn);
                Finish(false);
                throw m_connection.Fail(error);
            }
        }
        if (!chunk) {
            Finish(true);
            m_changes = 0;
            m_connection.rowsAffected = 0;
            return false;
        }
        EnsureColumns(chunk.get());
        m_rowCount = PQntuples(chunk.get());
        m_rowIndex = -1;
        m_row = std::move(chunk);
        if (m_buffered.empty())
            FetchAhead();
    }
}

// After the statement's last result: reads the release's result and the
// pipeline's end, and leaves pipeline mode.
void PgStatement::EndPipeline()
{
    if (!m_pipelined)
        return;
    m_pipelined = false;
    PGconn* conn = m_connection.conn;
    bool released = false;
    int idle = 0;
    for (;;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            // Between the results of two statements; a broken connection
            // answers nothing at all.
            if (++idle > 2 || PQstatus(conn) != CONNECTION_OK)
                break;
            continue;
        }
        idle = 0;
        const ExecStatusType status = PQresultStatus(r);
        PQclear(r);
        if (status == PGRES_PIPELINE_SYNC)
            break;
        if (status == PGRES_COMMAND_OK)
            released = true;
    }
    for (int tries = 0; !PQexitPipelineMode(conn) && tries < 3; ++tries)
        PQclear(PQgetResult(conn));
    if (released)
        m_savepoint = false;
    else
        m_statementFailed = true;
}

Result PgStatement::Fetch()
{
    if (!m_buffered.empty()) {
        Result r = std::move(m_buffered.front());
        m_buffered.pop_front();
        return r;
    }
    if (m_state == State::Buffered)
        return nullptr;
    Result r(PQgetResult(m_connection.conn));
    if (!r)
        EndPipeline();
    return r;
}

void PgStatement::Buffer(bool catalogueRead)
{
    if (m_state != State::Streaming)
        return;
    if (m_cursorRead && catalogueRead && PQtransactionStatus(m_connection.conn) != PQTRANS_IDLE) {
        // A failure is reported by Next() after the rows before it.
        if (m_fetchAhead) {
            if (Result ahead = TakeFetchAhead(m_pendingError))
                m_buffered.push_back(std::move(ahead));
            else if (m_pendingError.isEmpty())
                m_pendingError = ErrorText(nullptr, m_connection.conn);
        }
        return;
    }
    if (m_cursorRead) {
        // The rest of the cursor's rows in one round trip.
        m_connection.streaming = nullptr;
        if (m_fetchAhead) {
            // A failure is reported by Next() after the rows before it, as
            // a buffered statement's.
            if (Result ahead = TakeFetchAhead(m_pendingError))
                m_buffered.push_back(std::move(ahead));
            else if (m_pendingError.isEmpty())
                m_pendingError = ErrorText(nullptr, m_connection.conn);
        }
        if (!m_cursorDone && m_pendingError.isEmpty()) {
            m_cursorDone = true;
            if (Result rest = CursorRound(m_pendingError, false, 0))
                m_buffered.push_back(std::move(rest));
            else if (m_pendingError.isEmpty())
                m_pendingError = ErrorText(nullptr, m_connection.conn);
        }
        // Every row is here: the cursor is closed before the next statement
        // that could need its tables (a DROP or TRUNCATE of the one read);
        // the read's own transaction ends before the next statement.
        if (m_ownTransaction) {
            QString error;
            if (!EndOwnTransaction(m_pendingError.isEmpty(), error) && m_pendingError.isEmpty())
                m_pendingError = error;
        } else if (!m_cursor.isEmpty() && PQtransactionStatus(m_connection.conn) == PQTRANS_INTRANS) {
            m_connection.finishedCursors.append(m_cursor);
        }
        m_cursor.clear();
        m_state = State::Buffered;
        return;
    }
    // The rows left are copied into results of up to a chunk's rows each
    // (a result per row costs a few kilobytes of its own); Next() reads
    // them row by row as the rows of single-row mode.
    QString error;
    Result chunk;
    int chunkRows = 0;
    const auto flush = [&] {
        if (chunkRows > 0)
            m_buffered.push_back(std::move(chunk));
        chunk.reset();
        chunkRows = 0;
    };
    while (PGresult* r = PQgetResult(m_connection.conn)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_FATAL_ERROR && error.isEmpty())
            error = ErrorText(r, m_connection.conn);
        if (status != PGRES_SINGLE_TUPLE) {
            flush();
            m_buffered.emplace_back(r);
            continue;
        }
        Result row(r);
        if (!chunk)
            chunk = ChunkLike(row.get());
        if (!chunk || !CopyRow(row.get(), chunk.get(), chunkRows)) {
            flush();
            m_buffered.push_back(std::move(row));
            continue;
        }
        if (++chunkRows == CursorChunkRows)
            flush();
    }
    flush();
    EndPipeline();
    m_connection.streaming = nullptr;
    m_state = State::Buffered;
    // The statement is over on the server: settle its savepoint now.
    if (m_savepoint) {
        m_savepoint = false;
        PQclear(PQexec(m_connection.conn, error.isEmpty() && !m_statementFailed
                                              ? "RELEASE SAVEPOINT tally_statement"
                                              : "ROLLBACK TO SAVEPOINT tally_statement; RELEASE SAVEPOINT tally_statement"));
    }
}

void PgStatement::Finish(bool ok)
{
    // A session time-out set in this run's implicit transaction stays only
    // when the run went through to its end (Next saw it); a failing run
    // undoes it, and a run left early may have failed unread: then neither
    // is known, and the time-out is set again before the next statement.
    if (std::exchange(m_timeoutWithRun, false) && !(ok && std::exchange(m_runEnded, false)))
        m_connection.TimeoutUnknown();
    if (m_cursorRead) {
        if (m_fetchAhead) {
            QString ignored;   // rows no one reads
            TakeFetchAhead(ignored);
        }
        if (m_connection.streaming == this)
            m_connection.streaming = nullptr;
        // A finished cursor is closed with the next cursor read; one whose
        // fetch failed goes with the savepoint or the transaction; the
        // read's own transaction ends with the read.
        QString ignored;
        if (m_ownTransaction)
            EndOwnTransaction(ok, ignored);
        else if (ok && !m_cursor.isEmpty() && PQtransactionStatus(m_connection.conn) == PQTRANS_INTRANS)
            m_connection.finishedCursors.append(m_cursor);
        m_cursorRead = false;
        m_cursor.clear();
        m_buffered.clear();
        m_state = State::Done;
        return;
    }
    if (m_state == State::Streaming) {
        while (PGresult* r = PQgetResult(m_connection.conn))
            PQclear(r);
        EndPipeline();
        m_connection.streaming = nullptr;
    }
    EndPipeline();
    m_buffered.clear();
    m_state = State::Done;
    if (m_savepoint) {
        m_savepoint = false;
        PQclear(PQexec(m_connection.conn, ok && !m_statementFailed ? "RELEASE SAVEPOINT tally_statement"
                                             : "ROLLBACK TO SAVEPOINT tally_statement; RELEASE SAVEPOINT tally_statement"));
    }
}

bool PgStatement::Next()
{
    if (m_state == State::Done)
        return false;
    if (m_state == State::Ready)
        Start();
    if (m_cursorRead)
        return NextCursorRow();
    if (m_row && m_rowIndex + 1 < m_rowCount) {
        ++m_rowIndex;   // the next row of a buffered chunk
        NoteRowRead();
        return true;
    }
    // The last row of a whole result read: its end follows (the rows came
    // in the result that ends the statement).
    const bool wholeEnd = std::exchange(m_wholeEnd, false);
    m_row.reset();
    m_rowIndex = 0;
    m_rowCount = 0;
    Result r = wholeEnd ? Result() : Fetch();
    if (!r && !wholeEnd) {
        Finish(true);
        return false;
    }
    switch (wholeEnd ? PGRES_TUPLES_OK : PQresultStatus(r.get())) {
    case PGRES_SINGLE_TUPLE:
        EnsureColumns(r.get());
        m_row = std::move(r);
        m_rowCount = PQntuples(m_row.get());
        NoteRowRead();
        return true;
    case PGRES_TUPLES_OK:
        if (r) {
            EnsureColumns(r.get());
            if (PQntuples(r.get()) > 0) {
                // A whole result: its rows first, as single rows would come.
                m_row = std::move(r);
                m_rowCount = PQntuples(m_row.get());
                m_wholeEnd = true;
                NoteRowRead();
                return true;
            }
        }
        m_changes = 0;
        if (m_plainSelect && !m_textKey.isEmpty() && m_rowsRead <= CursorChunkRows)
            m_connection.NoteSmallRead(m_textKey);
        break;
    case PGRES_COMMAND_OK: {
        const char* tuples = PQcmdTuples(r.get());
        m_changes = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
        break;
    }
    case PGRES_EMPTY_QUERY: break;
    default: {
        const QString message = ErrorText(r.get(), m_connection.conn);
        const bool stale = StaleKeptForm(r.get());
        Finish(false);
        if (stale && RunAgainUnprepared())
            return Next();
        throw m_connection.Fail(message);
    }
    }
    // Collect the end of the command (the terminating null result).
    while (Result rest = Fetch()) {
        if (PQresultStatus(rest.get()) == PGRES_FATAL_ERROR) {
            const QString message = ErrorText(rest.get(), m_connection.conn);
            Finish(false);
            throw m_connection.Fail(message);
        }
    }
    m_runEnded = true;
    Finish(true);
    m_connection.rowsAffected = m_changes;
    if (!m_insertInto.isEmpty())
        m_connection.NoteInserted(m_insertInto, m_changes);
    if (!m_ddl.IsEmpty() && m_connection.ChangesTables(m_ddl))
        m_connection.AfterStatementDdl(m_ddl, m_tokens);
    return false;
}

// Counts a row read one by one: a kept read that brings more than a
// cursor's chunk is read through a cursor again next time.
void PgStatement::NoteRowRead()
{
    if (++m_rowsRead == CursorChunkRows + 1)
        m_largeRead = true;
    if (m_rowsRead == CursorChunkRows + 1 && !m_textKey.isEmpty()) {
        m_connection.smallReads.remove(m_textKey);
        if (m_outside && m_plainSelect)
            m_connection.NoteLargeRead(m_textKey);
    }
}

// An empty result of single-row mode with the columns of the row's, to copy
// rows into; null when it cannot be made.
Result PgStatement::ChunkLike(const PGresult* row) const
{
    Result chunk(PQmakeEmptyPGresult(m_connection.conn, PGRES_SINGLE_TUPLE));
    if (!chunk)
        return nullptr;
    const int n = PQnfields(row);
    std::vector<PGresAttDesc> columns(size_t(std::max(n, 1)));
    for (int i = 0; i < n; ++i) {
        PGresAttDesc& d = columns[size_t(i)];
        d.name = PQfname(row, i);
        d.tableid = PQftable(row, i);
        d.columnid = PQftablecol(row, i);
        d.format = PQfformat(row, i);
        d.typid = PQftype(row, i);
        d.typlen = PQfsize(row, i);
        d.atttypmod = PQfmod(row, i);
    }
    if (!PQsetResultAttrs(chunk.get(), n, columns.data()))
        return nullptr;
    return chunk;
}

// Copies the row's values into the chunk's row "at"; false, having copied
// nothing, when the chunk cannot take the row (a row of no columns). Only a
// lack of memory fails a copy begun (std::bad_alloc).
bool PgStatement::CopyRow(const PGresult* row, PGresult* chunk, int at)
{
    const int n = PQnfields(row);
    if (n == 0 || n != PQnfields(chunk))
        return false;
    for (int i = 0; i < n; ++i) {
        const int length = PQgetlength(row, 0, i);   // 0 for a null value
        const bool null = length == 0 && PQgetisnull(row, 0, i);
        if (!PQsetvalue(chunk, at, i, null ? nullptr : PQgetvalue(row, 0, i), null ? -1 : length)) {
            if (i == 0)
                return false;
            throw std::bad_alloc();
        }
    }
    return true;
}

// A kept prepared form whose result columns no longer match its tables:
// another process changed them, which the catalogue this connection shares
// did not see. The server refuses such a form before it has done anything.
bool PgStatement::StaleKeptForm(const PGresult* r) const
{
    if (m_poolKey.isEmpty() || m_preparedName.isEmpty() || m_rowsRead > 0)
        return false;
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return state && std::strcmp(state, "0A000") == 0;
}

// After StaleKeptForm: forgets every kept form (the schema changed under
// them) and lets the statement run again unprepared, when its failure left
// the session as it was (no transaction, or its savepoint rolled back).
bool PgStatement::RunAgainUnprepared()
{
    PgConnection& c = m_connection;
    const PGTransactionStatusType status = PQtransactionStatus(c.conn);
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        return false;
    c.staleKept.append(std::exchange(m_preparedName, QString()));
    for (const QString& name : std::as_const(c.keptPrepared))
        c.staleKept.append(name);
    c.keptPrepared.clear();
    c.seenWrites.clear();
    c.smallReads.clear();
    m_poolKey.clear();
    m_poolVersion.clear();
    m_unpooled = true;
    m_runs = 0;
    // The form's columns are not the table's any more: read them again.
    m_columns.clear();
    m_readers.clear();
    m_state = State::Ready;
    return true;
}

void PgStatement::Reset()
{
    if (m_state == State::Streaming || m_state == State::Buffered)
        Finish(true);
    m_row.reset();
    m_wholeEnd = false;
    m_state = State::Ready;
}

QByteArray PgStatement::ColumnsSignature(const PGresult* r)
{
    QByteArray out;
    const int count = PQnfields(r);
    out.reserve(count * qsizetype(4 * sizeof(Oid) + 16));
    for (int i = 0; i < count; ++i) {
        const Oid numbers[] = {PQftype(r, i), Oid(PQfmod(r, i)), PQftable(r, i), Oid(PQftablecol(r, i))};
        out.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
        out.append(PQfname(r, i));
        out.append('\0');
    }
    return out;
}

void PgStatement::BuildColumns(const PGresult* r)
{
    PgConnection& c = m_connection;
    m_columnsSignature = ColumnsSignature(r);
    const int count = PQnfields(r);
    m_columns.clear();
    m_columns.reserve(count);
    m_readers.assign(size_t(count), Reader::Text);
    QSet<Oid> readAgain;
    for (int i = 0; i < count; ++i) {
        ResultColumn col;
        const QString returned = QString::fromUtf8(PQfname(r, i));
        const Oid type = PQftype(r, i);
        const int mod = PQfmod(r, i);
        const Oid table = PQftable(r, i);
        const int attnum = PQftablecol(r, i);
        const RelColumn* origin = nullptr;
        if (table != InvalidOid && attnum > 0) {
            auto rel = c.relations.find(table);
            if (rel == c.relations.end()) {
                // A table this connection has not seen: the shared one, else
                // read it (the rest of this result is buffered meanwhile).
                c.FindRelation(table);
                rel = c.relations.find(table);
            }
            if (rel != c.relations.end() && !rel->columns.contains(attnum) && !readAgain.contains(table)) {
                // A column added since the table was read: read it again.
                readAgain.insert(table);
                c.FindRelation(table, true);
                rel = c.relations.find(table);
            }
            if (rel != c.relations.end()) {
                auto column = rel->columns.find(attnum);
                if (column != rel->columns.end()) {
                    origin = &*column;
                    // The catalogue's spellings, read again whenever it
                    // changed (its version is taken before the names).
                    const TypeCatalogue& names = rel->temporary ? c.temporary : *c.catalogue;
                    const quint64 version = names.Version();
                    if (rel->spelledAt != version) {
                        const auto spelled = names.TableName(rel->name);
                        rel->spelled = spelled ? *spelled : rel->name;
                        rel->spelledAt = version;
                    }
                    if (column->spelledAt != version) {
                        const auto spelled = names.Column(rel->name, column->name);
                        column->spelled = spelled ? spelled->column : column->name;
                        column->spelledAt = version;
                    }
                    col.originTable = rel->spelled;
                    col.originColumn = column->spelled;
                }
            }
        }
        // The statement's spelling, else the schema's; names the server
        // folded to lower case are never returned as such.
        col.name = returned;
        if (returned == returned.toLower()) {
            const QString spelled = detail::SpellingIn(m_tokens, returned);
            if (!spelled.isEmpty())
                col.name = spelled;
            else if (!col.originColumn.isEmpty() && col.originColumn.compare(returned, Qt::CaseInsensitive) == 0)
                col.name = col.originColumn;
        }
        if (origin) {
            col.declaredType = origin->declared;
            col.type = origin->type.type;
            col.size = origin->type.size;
            col.precision = origin->type.precision;
            col.scale = origin->type.scale;
        } else {
            QString declared;
            switch (type) {
            case BoolOid: declared = QStringLiteral("boolean"); break;
            case ByteaOid: declared = QStringLiteral("bytea"); break;
            case Int8Oid: declared = QStringLiteral("bigint"); break;
            case Int2Oid: declared = QStringLiteral("smallint"); break;
            case Int4Oid: declared = QStringLiteral("integer"); break;
            case OidOid: declared = QStringLiteral("bigint"); break;
            case TextOid:
            case NameOid: declared = QStringLiteral("text"); break;
            case Float4Oid: declared = QStringLiteral("real"); break;
            case Float8Oid: declared = QStringLiteral("double precision"); break;
            case BpcharOid:
                declared = mod > 4 ? QStringLiteral("character(%1)").arg(mod - 4) : QStringLiteral("bpchar");
                break;
            case VarcharOid:
                declared = mod > 4 ? QStringLiteral("character varying(%1)").arg(mod - 4)
                                   : QStringLiteral("character varying");
                break;
            case DateOid: declared = QStringLiteral("date"); break;
            case TimeOid: declared = QStringLiteral("time"); break;
            case TimestampOid: declared = QStringLiteral("timestamp"); break;
            case TimestampTzOid: declared = QStringLiteral("timestamptz"); break;
            case NumericOid:
                declared = mod > 4 ? QStringLiteral("numeric(%1,%2)").arg(((mod - 4) >> 16) & 0xffff).arg((mod - 4) & 0xffff)
                                   : QStringLiteral("numeric");
                break;
            case UuidOid: declared = QStringLiteral("uuid"); break;
            default: declared = c.userTypes.value(type); break;
            }
            col.declaredType = declared;
            const ColumnType parsed = ParseDeclaredType(declared);
            col.type = parsed.type;
            col.size = parsed.size;
            col.precision = parsed.precision;
            col.scale = parsed.scale;
        }
        Reader reader = Reader::Text;
        switch (type) {
        case BoolOid: reader = Reader::Bool; break;
        case Int2Oid:
        case Int4Oid: reader = Reader::Int32; break;
        case Int8Oid:
        case OidOid: reader = Reader::Int64; break;
        case Float4Oid:
        case Float8Oid: reader = Reader::Double; break;
        case NumericOid:
            reader = col.type == FieldType::BCD || col.type == FieldType::Currency ? Reader::Bcd : Reader::Double;
            break;
        case DateOid:
        case TimestampOid: reader = Reader::DateTime; break;
        case TimestampTzOid: reader = Reader::TimestampTz; break;
        case TimeOid: reader = Reader::Time; break;
        case ByteaOid: reader = Reader::Bytes; break;
        case UuidOid: reader = Reader::Uuid; break;
        default: break;
        }
        m_readers[size_t(i)] = reader;
        m_columns.append(col);
    }
}

Variant PgStatement::Value(int index) const
{
    CheckRow(index);
    const PGresult* r = m_row.get();
    const int length = PQgetlength(r, m_rowIndex, index);
    if (length == 0 && PQgetisnull(r, m_rowIndex, index))
        return Variant::Null();
    const char* text = PQgetvalue(r, m_rowIndex, index);
    switch (m_readers[size_t(index)]) {
    case Reader::Text: return QString::fromUtf8(text, length);
    case Reader::Bool: return text[0] == 't';
    case Reader::Int32: {
        int v = 0;
        std::from_chars(text, text + length, v);
        return v;
    }
    case Reader::Int64: {
        long long v = 0;
        std::from_chars(text, text + length, v);
        return qint64(v);
    }
    case Reader::Double: return ReadDouble(text, length);
    case Reader::Bcd: {
        // A numeric's text is ASCII: widened on the stack, without a QString.
        char16_t wide[64];
        const std::optional<Currency> v =
            length <= int(std::size(wide))
                ? Currency::FromString(QStringView(wide, std::copy(text, text + length, wide)))
                : Currency::FromString(QString::fromLatin1(text, length));
        if (v)
            return *v;
        return ReadDouble(text, length);
    }
    case Reader::DateTime:
        if (auto dt = DateTimeFromStorage(text, length))
            return *dt;
        return QString::fromUtf8(text, length);
    case Reader::TimestampTz: {
        int end = length;
        for (int i = 19; i < length; ++i)
            if (text[i] == '+' || text[i] == '-') {
                end = i;
                break;
            }
        if (auto dt = DateTimeFromStorage(text, end))
            return *dt;
        return QString::fromUtf8(text, length);
    }
    case Reader::Time: {
        const QByteArray full = QByteArray("1899-12-30 ") + QByteArray(text, length);
        if (auto dt = DateTimeFromStorage(full.constData(), int(full.size())))
            return *dt;
        return QString::fromUtf8(text, length);
    }
    case Reader::Bytes: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    case Reader::Uuid: return QStringLiteral("{%1}").arg(QString::fromLatin1(text, length).toUpper());
    }
    return QString::fromUtf8(text, length);
}

// pipeline access (73q) ------------------------------------------------------
// Connection::RunTogether: the statements of an open transaction go to the
// server in one pipeline (PgPipeline.h). Each is readied as Start readies a
// run (its bound values; prepared when Start would prepare it: from its
// second run, or a text the session ran before, or a kept prepared form),
// and is left Buffered with its results, as a statement whose results were
// taken off the connection early: Next reads its rows and reports its
// failure with the text a run of its own gives. After a failing statement
// its savepoint is rolled back and the statements after it are sent again.
// The text a counted run of CommitTogether casts with the rows it changed
// when they are not the rows asked.
constexpr const char* CountedMarker = "tally_counted_rows:";

class PgPipelineAccess {
public:
    // A statement of this connection that reads or writes rows; not a
    // client-composed one whose read check is still to run (CheckReadsNow
    // runs it before), nor DDL.
    static bool Fits(const PgStatement& s, const PgConnection& c)
    {
        if (&s.m_connection != &c || (s.m_readCheck && !s.m_readsChecked) || !s.m_ddl.IsEmpty())
            return false;
        for (const char16_t* w : {u"select", u"insert", u"update", u"delete", u"with", u"values"})
            if (s.m_firstWord == QStringView(w))
                return true;
        return false;
    }

    static void Ready(PgStatement& s, pg::PipelineRun& run)
    {
        PgConnection& c = s.m_connection;
        s.Reset();
        s.m_readsChecked = false;   // this run's
        s.EnsureOwnDomains();
        const size_t n = s.m_params.size();
        run.values.resize(n);
        run.lengths.resize(n);
        run.formats.resize(n);
        run.types.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const PgStatement::Param& p = s.m_params[i];
            run.values[i] = p.null ? nullptr : p.Data();
            run.lengths[i] = p.Size();
            run.formats[i] = p.format;
            run.types[i] = p.type;
        }
        if (s.m_recycled)
            s.AdoptRecycled(run.types);
        s.m_lastTypes = run.types;
        run.sql = s.m_pgSqlUtf8;
        s.m_statementFailed = false;
        s.m_cursorRead = false;
        s.m_cursor.clear();
        s.m_pendingError.clear();
        s.m_rowIndex = s.m_rowCount = 0;
        s.m_wholeEnd = false;
        s.m_rowsRead = 0;
        s.m_textKey.clear();
        QByteArray poolKey;
        QList<quint64> version;
        s.CheckDomainsDurable();
        if (s.m_poolable && !s.m_unpooled && s.m_preparedName.isEmpty()) {
            poolKey = run.sql + '\0' +
                      QByteArray(reinterpret_cast<const char*>(run.types.data()), qsizetype(n * sizeof(Oid)));
            version = c.CheckKept();
            s.m_textKey = poolKey;
        }
        bool prepare = s.m_runs > 0;
        if (!poolKey.isEmpty()) {
            if (const auto kept = c.keptPrepared.constFind(poolKey); kept != c.keptPrepared.cend()) {
                s.m_preparedName = *kept;
                c.keptPrepared.erase(kept);
                s.m_poolKey = poolKey;
                s.m_poolVersion = version;
            } else if (c.seenWrites.contains(poolKey)) {
                prepare = true;
            } else {
                c.SeeText(poolKey);
            }
        }
        if (s.m_preparedName.isEmpty() && prepare) {
            s.m_preparedName = QStringLiteral("tally_s%1").arg(++c.statementCounter);
            run.prepare = true;
            if (!poolKey.isEmpty()) {
                s.m_poolKey = poolKey;
                s.m_poolVersion = c.SchemaVersion();
            }
        }
        run.name = s.m_preparedName.toUtf8();
    }

    // The run's results into the statement; it reads them as buffered ones.
    static void Take(PgStatement& s, pg::PipelineRun& run)
    {
        if (run.prepareFailed) {
            s.m_preparedName.clear();
            s.m_poolKey.clear();
            s.m_poolVersion.clear();
        }
        for (PGresult*& r : run.results)
            s.m_buffered.emplace_back(std::exchange(r, nullptr));
        run.results.clear();
        s.m_savepoint = false;
        s.m_pipelined = false;
        ++s.m_runs;
        s.m_state = PgStatement::State::Buffered;
    }

    // A run sent in a pipeline that was rolled back to its savepoint, to be
    // readied and sent again: its results dropped; a prepared form the
    // server made is kept (a roll-back does not undo a prepare).
    static void Unsend(PgStatement& s, pg::PipelineRun& run)
    {
        for (PGresult*& r : run.results)
            PQclear(std::exchange(r, nullptr));
        run.results.clear();
        if (run.prepare && !run.prepared) {
            s.m_preparedName.clear();
            s.m_poolKey.clear();
            s.m_poolVersion.clear();
        }
        s.m_state = PgStatement::State::Ready;
    }

    // CommitTogether: whether a count can be asked of the statement on the
    // server: a plain INSERT, UPDATE or DELETE without RETURNING, to which
    // a RETURNING can be appended (the word, a ";" or a comment anywhere in
    // its text rules it out).
    // A kept statement is asked at every commit: its answer is kept with
    // it (a posting's statements are thousands of characters long).
    static bool Countable(const PgStatement& s)
    {
        if (s.m_countable < 0)
            s.m_countable = CountableText(s) ? 1 : 0;
        return s.m_countable != 0;
    }
    static bool CountableText(const PgStatement& s)
    {
        if (s.m_firstWord != u"insert" && s.m_firstWord != u"update" && s.m_firstWord != u"delete")
            return false;
        for (const char* ruled : {";", "--", "/*"})
            if (s.m_pgSql.contains(QLatin1String(ruled)))
                return false;
        return !s.m_pgSql.contains(QLatin1String("returning"), Qt::CaseInsensitive);
    }

    // A readied run made the counted form of its statement: the write in a
    // WITH whose SELECT answers 0 when the write changed as many rows as
    // an extra last parameter says, and otherwise fails the transaction by
    // a cast of CountedMarker and the rows changed (CountedRows reads it
    // back). The statement's own form is not sent (a prepare of it Ready
    // planned is not made); the counted form is prepared once per
    // connection. count keeps the parameter's text; key the form's.
    static void Count(PgStatement& s, pg::PipelineRun& run, qint64 rows, QByteArray& count, QByteArray& key)
    {
        if (run.prepare) {
            s.m_preparedName.clear();
            s.m_poolKey.clear();
            s.m_poolVersion.clear();
        }
        PgConnection& c = s.m_connection;
        run.sql = "WITH qx_counted AS (" + run.sql + " RETURNING 1) SELECT CASE WHEN count(*) = $" +
                  QByteArray::number(qsizetype(run.types.size()) + 1) + " THEN 0 ELSE CAST('" + CountedMarker +
                  "' || count(*) AS integer) END FROM qx_counted";
        count = QByteArray::number(rows);
        run.values.push_back(count.constData());
        run.lengths.push_back(int(count.size()));
        run.formats.push_back(0);
        run.types.push_back(20);   // bigint
        key = run.sql + '\0' +
              QByteArray(reinterpret_cast<const char*>(run.types.data()), qsizetype(run.types.size() * sizeof(Oid)));
        const auto found = c.countedForms.constFind(key);
        run.prepare = found == c.countedForms.cend();
        run.name = run.prepare ? "tally_c" + QByteArray::number(++c.statementCounter) : *found;
        if (run.prepare)
            c.countedForms.insert(key, run.name);
    }

    // The rows a counted run changed when it failed by its count; nullopt
    // for any other failure (its own, which it reports as it would alone).
    static std::optional<qint64> CountedRows(const pg::PipelineRun& run)
    {
        if (!run.failed || run.prepareFailed || run.results.empty())
            return std::nullopt;
        const PGresult* r = run.results.back();
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        if (!state || !primary || qstrcmp(state, "22P02") != 0)
            return std::nullopt;
        const QByteArray text(primary);
        const qsizetype at = text.indexOf(CountedMarker);
        if (at < 0)
            return std::nullopt;
        qsizetype end = at + qsizetype(qstrlen(CountedMarker));
        const qsizetype digits = end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        bool ok = false;
        const qint64 changed = text.mid(digits, end - digits).toLongLong(&ok);
        return ok ? std::optional<qint64>(changed) : std::nullopt;
    }

    // A counted run's outcome into its statement: no rows, and the rows
    // changed as its Execute gives them (the count asked when it went
    // through, the count it had when it failed by that), else its own
    // failure. A form whose prepare failed is not kept.
    static void TakeCounted(PgStatement& s, pg::PipelineRun& run, qint64 rows, const QByteArray& key)
    {
        if (run.prepare && !run.prepared)
            s.m_connection.countedForms.remove(key);
        const std::optional<qint64> changed = run.failed ? CountedRows(run) : std::optional<qint64>(rows);
        if (changed) {
            for (PGresult*& r : run.results)
                PQclear(std::exchange(r, nullptr));
            run.results.clear();
        }
        run.prepareFailed = false;   // the counted form's: the statement's own stays
        Take(s, run);
        if (changed)
            s.m_changes = *changed;
    }

    static void DropCounted(PgStatement& s, pg::PipelineRun& run, const QByteArray& key)
    {
        if (run.prepare && !run.prepared)
            s.m_connection.countedForms.remove(key);
        run.prepare = false;
        Drop(s, run);
    }

    static const QString& InsertInto(const PgStatement& s) { return s.m_insertInto; }

    // A run readied but not sent or not taken: its prepared name is not
    // the server's.
    static void Drop(PgStatement& s, pg::PipelineRun& run)
    {
        for (PGresult*& r : run.results)
            PQclear(std::exchange(r, nullptr));
        run.results.clear();
        if (run.prepare) {
            s.m_preparedName.clear();
            s.m_poolKey.clear();
            s.m_poolVersion.clear();
        }
        s.m_state = PgStatement::State::Done;
    }
};

bool PgConnection::RunTogether(const QList<Statement::Impl*>& statements)
{
    Idle();
    // Outside a transaction each statement is a transaction of its own: a
    // sync after each.
    const bool outside = depth == 0 && PQtransactionStatus(conn) == PQTRANS_IDLE;
    if (!outside && (depth == 0 || !MayWait()))
        return false;
    QList<PgStatement*> list;
    list.reserve(statements.size());
    for (Statement::Impl* impl : statements) {
        auto* s = dynamic_cast<PgStatement*>(impl);
        if (!s || !PgPipelineAccess::Fits(*s, *this))
            return false;
        list.append(s);
    }
    EnsureRelations();
    EnsureCatalogue();
    if (outside) {
        finishedCursors.clear();
        SendPending();
        ApplyTimeout();
        std::vector<pg::PipelineRun> runs(size_t(list.size()));
        for (size_t i = 0; i < runs.size(); ++i)
            PgPipelineAccess::Ready(*list[qsizetype(i)], runs[i]);
        pg::PipelineOutcome outcome;
        ++commandsSent;
        const bool entered = pg::RunPipeline(conn, {}, runs, pg::PipelineSavepoints::None, outcome, true);
        if (!entered || !outcome.transportError.isEmpty()) {
            for (size_t i = 0; i < runs.size(); ++i)
                PgPipelineAccess::Drop(*list[qsizetype(i)], runs[i]);
            throw Fail(entered ? outcome.transportError : ErrorText(nullptr, conn));
        }
        for (size_t i = 0; i < runs.size(); ++i)
            PgPipelineAccess::Take(*list[qsizetype(i)], runs[i]);
        return true;
    }
    // With savepoints, one savepoint holds the whole pipeline: when a
    // statement fails, the pipeline is rolled back to it and the others are
    // sent again with a savepoint per statement, where each fails alone
    // with its own text and the others keep their effects (as Start runs
    // them); the failing one keeps the failure it had (not run twice: a
    // time-out or a lock wait is not waited for again).
    bool each = list.size() < 2;
    // The failing statement of an undone pipeline is not sent again: its
    // failure (what it gives alone, its effects undone) is taken in its turn.
    std::optional<std::pair<qsizetype, pg::PipelineRun>> failed;
    struct DropFailed {
        std::optional<std::pair<qsizetype, pg::PipelineRun>>& held;
        const QList<PgStatement*>& list;
        ~DropFailed()
        {
            if (held)
                PgPipelineAccess::Drop(*list[held->first], held->second);   // a throw on the way
        }
    } dropFailed{failed, list};
    qsizetype from = 0;
    while (from < list.size()) {
        if (failed && failed->first == from) {
            PgPipelineAccess::Take(*list[from], failed->second);
            failed.reset();
            ++from;
            continue;
        }
        std::vector<pg::PipelineRun> runs(size_t((failed ? failed->first : list.size()) - from));
        for (size_t i = 0; i < runs.size(); ++i)
            PgPipelineAccess::Ready(*list[from + qsizetype(i)], runs[i]);
        // Statements sent along another caller's (SendAlong) may want their
        // own statement time-out: set just before the first of them.
        // (A run sent again after a failure among them: before the first.)
        if (alongFrom >= 0 && alongFrom - from < qsizetype(runs.size()) && alongTimeoutMs >= 0 &&
            alongTimeoutMs != timeoutWanted)
            runs[size_t(std::max<qsizetype>(alongFrom - from, 0))].before = TimeoutText(alongTimeoutMs, true);
        const bool begin = beginPending;
        QList<QByteArray> prefix = TakePendingList();
        const QByteArray timeout = TimeoutCommand(begin);
        if (!timeout.isEmpty())
            prefix.append(timeout);
        pg::PipelineOutcome outcome;
        const bool savepoints = statementSavepoints;
        const bool around = savepoints && !each && runs.size() > 1;
        // A pipeline that opens a write transaction (its BEGIN the only
        // command waiting) needs no savepoint around its runs: on a failure
        // the transaction, in which nothing else ran, is rolled back and
        // begun again, as the savepoint would have been rolled back.
        // (Not a read transaction: its snapshot would be taken anew.)
        const bool beginAround = around && begin && beganWith == "BEGIN" &&
                                 prefix.size() == 1 + (timeout.isEmpty() ? 0 : 1) && prefix.front() == beganWith;
        ++commandsSent;
        if (!pg::RunPipeline(conn, prefix, runs,
                             !savepoints || beginAround ? pg::PipelineSavepoints::None
                             : around                   ? pg::PipelineSavepoints::AllRuns
                                                        : pg::PipelineSavepoints::EachRun,
                             outcome)) {
            for (size_t i = 0; i < runs.size(); ++i)
                PgPipelineAccess::Drop(*list[from + qsizetype(i)], runs[i]);
            RestorePending(prefix.mid(0, prefix.size() - (timeout.isEmpty() ? 0 : 1)), begin);
            throw Fail(ErrorText(nullptr, conn));
        }
        if (!timeout.isEmpty())
            TimeoutSent(outcome.prefixDone == prefix.size());
        QString error = outcome.transportError;
        if (error.isEmpty() && outcome.prefixDone < prefix.size())
            error = outcome.prefixError;
        if (!error.isEmpty()) {
            for (size_t i = 0; i < runs.size(); ++i)
                PgPipelineAccess::Drop(*list[from + qsizetype(i)], runs[i]);
            AfterPendingFailed(begin);
            throw Fail(error);
        }
        if (around && outcome.failedAt < qsizetype(runs.size())) {
            // Undone to the pipeline's savepoint (a time-out set inside it
            // with it), or the transaction it began rolled back and its
            // BEGIN waiting again; then sent again a savepoint per statement.
            Result undone(PQexec(conn, beginAround ? "ROLLBACK"
                                                   : "ROLLBACK TO SAVEPOINT tally_statement; RELEASE SAVEPOINT "
                                                     "tally_statement"));
            const bool ok = undone && PQresultStatus(undone.get()) == PGRES_COMMAND_OK;
            if (ok && beginAround) {
                TimeoutRolledBack(true);
                pending.prepend(beganWith);
                beginPending = true;
            }
            for (size_t i = 0; i < runs.size(); ++i) {
                if (!runs[i].before.isEmpty())
                    timeoutSet = -1;
                if (qsizetype(i) == outcome.failedAt)
                    failed.emplace(from + qsizetype(i), std::move(runs[i]));
                else
                    PgPipelineAccess::Unsend(*list[from + qsizetype(i)], runs[i]);
            }
            if (!ok)
                throw Fail(ErrorText(undone.get(), conn));
            each = true;
            continue;
        }
        for (qsizetype i = 0; i < qsizetype(runs.size()); ++i) {
            if (runs[size_t(i)].before.isEmpty())
                continue;
            // Set when its run went through; when in doubt set again.
            timeoutSet = i < outcome.failedAt ? alongTimeoutMs : -1;
            timeoutSetInTransaction = true;
        }
        const qsizetype taken = std::min(outcome.failedAt + 1, qsizetype(runs.size()));
        for (qsizetype i = 0; i < qsizetype(runs.size()); ++i) {
            if (i < taken)
                PgPipelineAccess::Take(*list[from + i], runs[size_t(i)]);
            else
                PgPipelineAccess::Drop(*list[from + i], runs[size_t(i)]);
        }
        if (outcome.failedAt < qsizetype(runs.size()) && savepoints && PQtransactionStatus(conn) == PQTRANS_INERROR)
            PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT tally_statement; RELEASE SAVEPOINT tally_statement"));
        from += taken;
    }
    return true;
}

// The statements, then the COMMIT, in one pipeline: a failing statement
// (also a counted one by its count) makes the server skip what follows up
// to the sync, the COMMIT too, and leaves the transaction failed for the
// caller's roll-back. Only inside the outermost write transaction without
// statement savepoints (a failing statement ends it either way).
std::optional<bool> PgConnection::CommitTogether(const QList<Statement::Impl*>& statements, const QList<qint64>& counts)
{
    Idle();
    if (depth != 1 || statementSavepoints || !MayWait() || heldWrite || statements.size() != counts.size())
        return std::nullopt;
    QList<PgStatement*> list;
    list.reserve(statements.size());
    for (qsizetype i = 0; i < statements.size(); ++i) {
        auto* s = dynamic_cast<PgStatement*>(statements[i]);
        if (!s || !PgPipelineAccess::Fits(*s, *this) || (counts[i] >= 0 && !PgPipelineAccess::Countable(*s)))
            return std::nullopt;
        list.append(s);
    }
    EnsureRelations();
    EnsureCatalogue();
    const size_t n = size_t(list.size());
    std::vector<pg::PipelineRun> runs(n + 1);
    std::vector<QByteArray> countTexts(n);
    std::vector<QByteArray> keys(n);
    for (size_t i = 0; i < n; ++i) {
        PgPipelineAccess::Ready(*list[qsizetype(i)], runs[i]);
        if (counts[qsizetype(i)] >= 0)
            PgPipelineAccess::Count(*list[qsizetype(i)], runs[i], counts[qsizetype(i)], countTexts[i], keys[i]);
    }
    runs[n].sql = "COMMIT";
    const auto drop = [&](size_t i) {
        if (counts[qsizetype(i)] >= 0)
            PgPipelineAccess::DropCounted(*list[qsizetype(i)], runs[i], keys[i]);
        else
            PgPipelineAccess::Drop(*list[qsizetype(i)], runs[i]);
    };
    const bool begin = beginPending;
    QList<QByteArray> prefix = TakePendingList();
    const QByteArray timeout = TimeoutCommand(begin);
    if (!timeout.isEmpty())
        prefix.append(timeout);
    // The COMMIT brings back the session's time-out; one wanted after it
    // that is not the session's is set for the session before it (as
    // Commit carries it).
    const bool carryTimeout = timeoutWanted != timeoutSession;
    if (carryTimeout)
        prefix.append(TimeoutText(timeoutWanted, false));
    const qsizetype ownCommands = (timeout.isEmpty() ? 0 : 1) + (carryTimeout ? 1 : 0);
    commandsSent += 2;
    pg::PipelineOutcome outcome;
    if (!pg::RunPipeline(conn, prefix, runs, pg::PipelineSavepoints::None, outcome)) {
        for (size_t i = 0; i < n; ++i)
            drop(i);
        RestorePending(prefix.mid(0, prefix.size() - ownCommands), begin);
        return std::nullopt;
    }
    if (!timeout.isEmpty())
        TimeoutSent(outcome.prefixDone == prefix.size());
    // The transaction ends here: committed, or rolled back by its COMMIT,
    // or (the connection or a waiting command failed) rolled back now.
    const auto ended = [&](bool committed) {
        TransactionEnded();
        if (!committed) {
            ForgetDomains();
            createdDomains.clear();
            TimeoutRolledBack(true);
            pending.clear();
            beginPending = false;
            if (PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) != PQTRANS_IDLE)
                PQclear(PQexec(conn, "ROLLBACK"));
        }
    };
    QString error = outcome.transportError;
    if (error.isEmpty() && outcome.prefixDone < prefix.size())
        error = outcome.prefixError;
    if (!error.isEmpty()) {
        for (size_t i = 0; i < n; ++i)
            drop(i);
        ended(false);
        throw Fail(error);
    }
    const size_t taken = std::min(size_t(outcome.failedAt) + 1, n);
    for (size_t i = 0; i < n; ++i) {
        if (i >= taken)
            drop(i);
        else if (counts[qsizetype(i)] >= 0)
            PgPipelineAccess::TakeCounted(*list[qsizetype(i)], runs[i], counts[qsizetype(i)], keys[i]);
        else
            PgPipelineAccess::Take(*list[qsizetype(i)], runs[i]);
    }
    pg::PipelineRun& commit = runs[n];
    struct ClearCommit {
        pg::PipelineRun& run;
        ~ClearCommit()
        {
            for (PGresult* r : run.results)
                PQclear(r);
        }
    } clearCommit{commit};
    if (size_t(outcome.failedAt) < n)
        return false;   // the COMMIT was skipped: the transaction is failed, open
    const PGresult* done = commit.results.empty() ? nullptr : commit.results.back();
    if (commit.failed || !done || qstrcmp(PQcmdStatus(const_cast<PGresult*>(done)), "COMMIT") != 0) {
        const QString message = commit.failed && done
                                    ? ErrorText(done, conn)
                                    : QStringLiteral("the transaction was rolled back because a statement in it failed");
        ended(false);
        throw Fail(message);
    }
    ended(true);
    // What the counted INSERTs wrote, as their runs would note it (the
    // others note theirs when they are read).
    for (size_t i = 0; i < n; ++i)
        if (counts[qsizetype(i)] > 0 && !PgPipelineAccess::InsertInto(*list[qsizetype(i)]).isEmpty())
            NoteInserted(PgPipelineAccess::InsertInto(*list[qsizetype(i)]), counts[qsizetype(i)]);
    Committed(carryTimeout);
    return true;
}
// end of pipeline access (73q) -----------------------------------------------

// Notices are dropped, except the parse tree a read check asked for.
void ReceiveNotice(void* arg, const PGresult* result)
{
    auto* c = static_cast<PgConnection*>(arg);
    if (!c->capturingTree)
        return;
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
    if (primary && detail && qstrncmp(primary, "rewritten parse tree", 20) == 0)
        c->capturedTree += QString::fromUtf8(detail);
}

} // namespace

std::unique_ptr<Connection::Impl> OpenPostgres(const ConnectionDescriptor& d, const QString& password)
{
    auto c = std::make_unique<PgConnection>();
    QByteArray host = d.host.toUtf8(), port = d.port > 0 ? QByteArray::number(d.port) : QByteArray(),
               dbname = d.database.toUtf8(), user = d.user.toUtf8(), secret = password.toUtf8(),
               timeout = QByteArray::number(d.connectTimeoutSeconds);
    std::vector<const char*> keys, values;
    auto add = [&](const char* key, const QByteArray& value) {
        if (!value.isEmpty()) {
            keys.push_back(key);
            values.push_back(value.constData());
        }
    };
    add("host", host);
    add("port", port);
    add("dbname", dbname);
    add("user", user);
    add("password", secret);
    add("connect_timeout", timeout);
    add("application_name", QByteArrayLiteral("tally"));
    add("client_encoding", QByteArrayLiteral("UTF8"));
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname = 0: the database name is a name, never a connection string.
    c->conn = PQconnectdbParams(keys.data(), values.data(), 0);
    secret.fill('\0');
    if (!c->conn || PQstatus(c->conn) != CONNECTION_OK) {
        const QString message = c->conn ? QString::fromUtf8(PQerrorMessage(c->conn)).trimmed() : QStringLiteral("out of memory");
        throw SqlError(QStringLiteral("cannot connect to database %1: %2").arg(d.database, message));
    }
    PQsetNoticeReceiver(c->conn, &ReceiveNotice, c.get());
    c->cancel = PQgetCancel(c->conn);
    c->timeoutWanted = c->timeoutSet = c->timeoutSession = d.statementTimeoutMs;   // set with the session's settings
    // jit = off: the server's estimate of a long statement (a provider of
    // UNION ALL parts with many CASE columns, a part the condition drops
    // only when it runs) passes the JIT thresholds, and compiling its
    // expressions took 7.3 s of a 9 s read that runs in 2.1 s without.
    // cursor_tuple_fraction = 1: reads go through cursors in chunks
    // (StartCursor) but always read every row, so they are planned for the
    // whole result, as the statement alone, not for its first rows.
    // parallel_tuple_cost = 0.05 (default 0.1): a long read of many rows
    // (the detailed batch print's line list, the check-item ledger) is
    // planned with parallel workers, which the default's price of passing a
    // row from a worker ruled out; measured on the book benches: the
    // detailed print -13 to -16 %, the check-item ledger -3 to -9 %, no book
    // or posting slower beyond noise (docs/platform.md).
    c->Exec(QStringLiteral("SET DateStyle = ISO, YMD; SET client_min_messages = warning; SET jit = off; "
                           "SET cursor_tuple_fraction = 1; SET parallel_tuple_cost = 0.05; SET lock_timeout = %1; "
                           "SET statement_timeout = %2")
                .arg(d.busyTimeoutMs)
                .arg(d.statementTimeoutMs));
    c->EnsureCollation();
    return c;
}

} // namespace platform::sql
