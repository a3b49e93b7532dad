// SQLite backend.

#include "platform/sql/CollationInternal.h"
#include "platform/sql/Collation.h"
#include "platform/sql/ConnectionImpl.h"
#include "platform/sql/Money.h"

#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>
#include <unicode/utf8.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::sql {

namespace {

using Clock = std::chrono::steady_clock;

// The ends of write transactions on one database file by the connections of
// this process. A connection whose BEGIN IMMEDIATE finds the file's write
// lock taken waits on the gate and tries again as soon as another
// connection of the process on that file ends its transaction, instead of
// sleeping out the busy schedule (1, 2, 5 … ms): with several sessions
// saving at once each wait cost a millisecond or more although the lock was
// free again after a fraction of one, and the saves queued on the sleeps. A
// holder in another process still ends the wait only on the schedule.
struct WriteGate {
    std::mutex mutex;
    std::condition_variable ended;
    std::atomic<std::uint64_t> generation = 0;   // transactions ended on the file

    void Ended()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            generation.fetch_add(1, std::memory_order_release);
        }
        ended.notify_all();
    }
};

// The gate of a file (its canonical path), shared by the process's
// connections on it while any is open.
std::shared_ptr<WriteGate> WriteGateOf(const QString& file)
{
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<WriteGate>> gates;
    const std::lock_guard<std::mutex> lock(mutex);
    for (auto it = gates.begin(); it != gates.end();)
        it = it->second.expired() ? gates.erase(it) : std::next(it);
    std::weak_ptr<WriteGate>& slot = gates[file];
    std::shared_ptr<WriteGate> gate = slot.lock();
    if (!gate) {
        gate = std::make_shared<WriteGate>();
        slot = gate;
    }
    return gate;
}

QString Utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// Writes the UTF-8 form of the text at out (room for 3 bytes a UTF-16 unit)
// and returns its end: the bytes QString::toUtf8 gives, a surrogate without
// its pair included ('?').
char* AppendUtf8(char* out, QStringView text)
{
    const char16_t* s = text.utf16();
    const char16_t* const end = s + text.size();
    while (s < end) {
        const char16_t c = *s++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && s < end && QChar::isLowSurrogate(*s)) {
            const char32_t u = QChar::surrogateToUcs4(c, *s++);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

// How a column's values are read, from its declared type.
enum class Reader : std::uint8_t { Any, Boolean, Int32, Int64, Double, Bcd, DateTime, Text, Bytes };

Reader ReaderFor(FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return Reader::Boolean;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: return Reader::Int32;
    case FieldType::LargeInt: return Reader::Int64;
    case FieldType::Float:
    case FieldType::FMTBcd: return Reader::Double;
    case FieldType::Currency:
    case FieldType::BCD: return Reader::Bcd;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return Reader::DateTime;
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Guid: return Reader::Text;
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes: return Reader::Bytes;
    default: return Reader::Any;
    }
}

Variant FromSqliteValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        return i >= INT32_MIN && i <= INT32_MAX ? Variant(int(i)) : Variant(qint64(i));
    }
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return Variant::Null();
    }
}

void SetResult(sqlite3_context* ctx, const Variant& v)
{
    switch (v.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null: sqlite3_result_null(ctx); break;
    case VariantType::Boolean: sqlite3_result_int(ctx, v.ToBool() ? 1 : 0); break;
    case VariantType::Integer:
    case VariantType::Int64: sqlite3_result_int64(ctx, v.ToInt64()); break;
    case VariantType::Double:
    case VariantType::Currency: sqlite3_result_double(ctx, v.ToDouble()); break;
    case VariantType::DateTime: {
        const QByteArray text = DateTimeToStorage(v.ToDateTime());
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case VariantType::Bytes: {
        const QByteArray b = v.ToBytes();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = v.ToString().toUtf8();
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

int CompareCallback(void* collator, int aLength, const void* a, int bLength, const void* b)
{
    return static_cast<detail::TextCollator*>(collator)->CompareUtf8(static_cast<const char*>(a), aLength,
                                                                   static_cast<const char*>(b), bLength);
}

// like(pattern, value [, escape]) implements "value LIKE pattern".
// ROUND(x[, digits]) on the value's decimal digits (RoundDecimal), in
// place of SQLite's own, which goes through printf and back and rounds the
// binary value (2.675 → 2.67). The result is REAL as SQLite's; NULL in
// either argument gives NULL.
void RoundCallback(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, RoundDecimal(sqlite3_value_double(argv[0]), digits));
}

void LikeCallback(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    UChar32 escape = -1;
    if (argc == 3) {
        const char* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        const int n = sqlite3_value_bytes(argv[2]);
        int at = 0;
        UChar32 c = -1;
        if (n > 0)
            U8_NEXT(e, at, n, c);
        if (n == 0 || at != n || c < 0)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = c;
    }
    const char* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternLength = sqlite3_value_bytes(argv[0]);
    const char* value = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int valueLength = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, detail::LikeUtf8(value, valueLength, pattern, patternLength, escape) ? 1 : 0);
}

void ScalarCallback(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* body = static_cast<const std::function<Variant(const QList<Variant>&)>*>(sqlite3_user_data(ctx));
    QList<Variant> args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(FromSqliteValue(argv[i]));
    try {
        SetResult(ctx, (*body)(args));
    } catch (const Error& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void DeleteScalar(void* p)
{
    delete static_cast<std::function<Variant(const QList<Variant>&)>*>(p);
}

// The kinds Value gives straight from the storage class, for a column read
// by `reader`. The value comes from sqlite3_column_value, read once and then
// looked at without the per-call bookkeeping of the sqlite3_column_*
// routines; a connection is used by one thread at a time, so the
// unprotected value is safe here. A text without its bytes (out of memory)
// and 64-bit integers are Other. Inline, so that a row's cells are read in
// one loop (ReadCells) with each column's reader as chosen when its columns
// were built.
inline void ReadCellFrom(sqlite3_value* value, Reader reader, CellRef& cell)
{
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL) {
        cell.kind = CellRef::Null;
        return;
    }
    switch (reader) {
    case Reader::Text:
    case Reader::Any:
        if (storage == SQLITE_TEXT) [[likely]] {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            if (text) [[likely]] {
                cell.text = text;
                cell.size = std::size_t(sqlite3_value_bytes(value));
                cell.kind = CellRef::Utf8Text;
                return;
            }
        }
        break;
    case Reader::Int32:
        if (storage == SQLITE_INTEGER) [[likely]] {
            const sqlite3_int64 v = sqlite3_value_int64(value);
            if (v >= INT32_MIN && v <= INT32_MAX) [[likely]] {
                cell.whole = v;
                cell.kind = CellRef::Int32;
                return;
            }
        }
        break;
    case Reader::Double:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) [[likely]] {
            cell.real = sqlite3_value_double(value);
            cell.kind = CellRef::Double;
            return;
        }
        break;
    case Reader::Boolean:
        if (storage == SQLITE_INTEGER) [[likely]] {
            cell.whole = sqlite3_value_int64(value) != 0;
            cell.kind = CellRef::Boolean;
            return;
        }
        break;
    default:
        break;
    }
    cell.kind = CellRef::Other;
}

// Room for the UTF-8 bytes of a text bound to a parameter.
struct TextRoom {
    std::vector<char> bytes;   // its size is the room's
};

class SqliteConnection;

// Prepared statements kept after use, one per text, so that a text run
// again is not parsed again (nor its parameters' money scales read again).
// A connection keeps two: one for the server's own texts and one for
// client-composed ones, since the authoriser compiles a protected column of
// a client-composed statement to NULL when it is prepared. Statements with
// DDL never come here, and neither does one that SQLite prepared again
// while in use (after a schema change): that was authorised under whatever
// mode the connection was in at that moment.
class StatementPool {
public:
    static constexpr int Capacity = 256;

    struct Idle {
        sqlite3_stmt* stmt = nullptr;
        std::vector<signed char> moneyScales;
        QList<quint64> scalesVersion;   // of the schema types they were read from
        // The result columns as last read, when SQLite has not prepared the
        // statement anew since.
        bool columnsRead = false;
        QList<ResultColumn> columns;
        std::vector<Reader> readers;
        std::vector<TextRoom> texts;   // the parameters' text rooms, nothing bound to them
    };

    ~StatementPool()
    {
        for (const Idle& idle : std::as_const(m_idle))
            sqlite3_finalize(idle.stmt);
    }

    std::optional<Idle> Take(const QString& sql)
    {
        const auto it = m_idle.find(sql);
        if (it == m_idle.end())
            return std::nullopt;
        Idle idle = std::move(*it);
        m_idle.erase(it);
        return idle;
    }

    // reprepared: the statement's count of automatic re-preparations when
    // it was prepared or taken from here.
    void Give(const QString& sql, Idle idle, int reprepared)
    {
        sqlite3_reset(idle.stmt);
        sqlite3_clear_bindings(idle.stmt);
        if (m_idle.size() >= Capacity || m_idle.contains(sql)
            || sqlite3_stmt_status(idle.stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != reprepared) {
            sqlite3_finalize(idle.stmt);
            return;
        }
        m_idle.insert(sql, std::move(idle));
    }

    void Drop(const QString& sql)
    {
        if (std::optional<Idle> idle = Take(sql))
            sqlite3_finalize(idle->stmt);
    }

    void Clear()
    {
        for (const Idle& idle : std::as_const(m_idle))
            sqlite3_finalize(idle.stmt);
        m_idle.clear();
    }

private:
    QHash<QString, Idle> m_idle;
};

class SqliteStatement final : public Statement::Impl {
public:
    SqliteStatement(SqliteConnection& connection, sqlite3_stmt* stmt, detail::DdlEffect ddl, bool changesTables = false)
        : m_connection(connection), m_stmt(stmt), m_ddl(std::move(ddl)), m_changesTables(changesTables)
    {
    }
    ~SqliteStatement() override
    {
        if (const std::shared_ptr<StatementPool> pool = m_pool.lock())
            pool->Give(m_poolKey,
                       {m_stmt, std::move(m_moneyScales), std::move(m_scalesVersion),
                        m_columnsBuilt && m_columnsReprepared == m_reprepared, std::move(m_columns),
                        std::move(m_readers), std::move(m_texts)},
                       m_reprepared);
        else
            sqlite3_finalize(m_stmt);
    }
    // The statement goes back to `pool`, under its text `key`, when done with.
    void ReturnTo(const std::shared_ptr<StatementPool>& pool, const QString& key)
    {
        m_pool = pool;
        m_poolKey = key;
        m_reprepared = sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    }
    // Scales as read when the statement was used before, kept while the
    // schema types are those they were read from; its result columns and
    // its parameters' text rooms.
    void KnowMoneyScales(StatementPool::Idle& idle);
    void KnowColumns(StatementPool::Idle& idle)
    {
        m_texts = std::move(idle.texts);
        if (!idle.columnsRead)
            return;
        m_columns = std::move(idle.columns);
        m_readers = std::move(idle.readers);
        m_columnsBuilt = true;
        m_columnsReprepared = sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    }

    int ParamCount() const override { return sqlite3_bind_parameter_count(m_stmt); }

    QString ParamName(int index) const override
    {
        const char* name = sqlite3_bind_parameter_name(m_stmt, index);
        if (!name || name[0] == '?')
            return QString();
        return QString::fromUtf8(name + 1);
    }

    int ParamIndex(QStringView name) const override
    {
        const int count = ParamCount();
        for (int i = 1; i <= count; ++i) {
            const char* n = sqlite3_bind_parameter_name(m_stmt, i);
            if (n && n[0] != '?' && QString::fromUtf8(n + 1).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return 0;
    }

    void Bind(int index, const Variant& value) override;
    // Value after value, each by this class's Bind without a call through
    // the interface.
    void BindRun(int first, const Variant* values, qsizetype count) override
    {
        for (qsizetype i = 0; i < count; ++i)
            SqliteStatement::Bind(first + int(i), values[i]);
    }
    void BindEach(int first, const Variant* const* values, qsizetype count) override
    {
        for (qsizetype i = 0; i < count; ++i)
            SqliteStatement::Bind(first + int(i), *values[i]);
    }
    void ClearBindings() override
    {
        Reset();
        sqlite3_clear_bindings(m_stmt);
        m_bound.clear();
    }
    [[gnu::hot, gnu::aligned(64)]] bool Next() override;
    // Next after its step, for all but a further row of a result: the
    // first row, the end and a failure.
    [[gnu::noinline]] bool AfterStep(int rc);
    void Reset() override
    {
        sqlite3_reset(m_stmt);
        m_state = State::Ready;
    }
    const QList<ResultColumn>& Columns() override
    {
        if (!m_columnsBuilt)
            BuildColumns();
        return m_columns;
    }
    Variant Value(int index) const override;
    bool TextUtf8(int index, const char*& data, std::size_t& size) const override;
    void ReadCell(int index, CellRef& cell) const override
    {
        CheckRow(index);
        ReadCellFrom(sqlite3_column_value(m_stmt, index), m_readers[size_t(index)], cell);
    }
    // The browse and packet loops call Next and ReadCells once a row: hot,
    // so that they sit together in .text.hot, each on its own cache line,
    // and do not move with whatever else of the library grows or shrinks.
    //
    // A row's values are the consecutive registers the statement's result
    // row names (sqlite3_column_value(i) is the i-th of them): with the
    // first and the last found where the step between two values puts
    // them, the values between are read in place, without a call each
    // (each call takes and gives back the connection's mutex and checks
    // its error state: a fifth of a wide row's read). The step is measured
    // on the statement's first wide row, where every value's place is
    // checked; a row whose values do not lie so is read value by value.
    [[gnu::hot, gnu::aligned(64)]] void ReadCells(CellRef* cells, int count) const override
    {
        if (count <= 0)
            return;
        CheckRow(count - 1);
        const Reader* const readers = m_readers.data();
        if (count > 2) {
            auto* const first = reinterpret_cast<char*>(sqlite3_column_value(m_stmt, 0));
            auto* const last = reinterpret_cast<char*>(sqlite3_column_value(m_stmt, count - 1));
            if (m_valueStep == 0) [[unlikely]]
                MeasureValueStep(count);
            const std::ptrdiff_t step = m_valueStep;
            if (step > 0 && last - first == step * (count - 1)) [[likely]] {
                char* p = first;
                for (int i = 0; i < count; ++i, p += step)
                    ReadCellFrom(reinterpret_cast<sqlite3_value*>(p), readers[i], cells[i]);
                return;
            }
        }
        for (int i = 0; i < count; ++i)
            ReadCellFrom(sqlite3_column_value(m_stmt, i), readers[i], cells[i]);
    }
    bool IsNull(int index) const override
    {
        CheckRow(index);
        return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
    }
    qint64 RowsAffected() const override { return m_changes; }

private:
    enum class State { Ready, Row, Done };

    void BuildColumns();
    int MoneyScale(int index);
    // Inline, with the throw out of line: a row read runs one compare.
    void CheckRow(int index) const
    {
        if (m_state != State::Row || std::size_t(unsigned(index)) >= m_readers.size()) [[unlikely]]
            RowFault(index);
    }
    [[noreturn, gnu::cold, gnu::noinline]] void RowFault(int index) const
    {
        if (m_state != State::Row)
            throw SqlError(QStringLiteral("no current row"));
        throw SqlError(QStringLiteral("column %1 out of range").arg(index));
    }
    void Check(int rc);
    // The step between the current row's values, when every one of its
    // count values lies that far after the one before; else -1.
    [[gnu::cold, gnu::noinline]] void MeasureValueStep(int count) const
    {
        auto* const first = reinterpret_cast<char*>(sqlite3_column_value(m_stmt, 0));
        const std::ptrdiff_t step = reinterpret_cast<char*>(sqlite3_column_value(m_stmt, 1)) - first;
        m_valueStep = step > 0 ? step : -1;
        for (int i = 2; i < count && m_valueStep > 0; ++i) {
            if (reinterpret_cast<char*>(sqlite3_column_value(m_stmt, i)) - first != step * i)
                m_valueStep = -1;
        }
    }

    SqliteConnection& m_connection;
    sqlite3_stmt* m_stmt;
    detail::DdlEffect m_ddl;
    bool m_changesTables;   // creates, drops or alters a table
    State m_state = State::Ready;
    bool m_columnsBuilt = false;
    QList<ResultColumn> m_columns;
    std::vector<Reader> m_readers;
    mutable std::ptrdiff_t m_valueStep = 0;   // ReadCells: 0 until measured
    std::vector<signed char> m_moneyScales;   // per parameter; -1 none; empty until needed
    QList<quint64> m_scalesVersion;
    qint64 m_changes = 0;
    // Per parameter, the bytes of the text last bound to it, which SQLite
    // reads in place (SQLITE_STATIC) instead of a copy of a copy: kept until
    // the parameter is bound again and after, for the next text. The
    // bindings are cleared before the statement is finalized or pooled
    // (the rooms go to the pool with it), and this statement object
    // outlives both.
    std::vector<TextRoom> m_texts;
    // Per parameter, what was bound to it last. SQLite keeps a parameter's
    // binding across resets and re-preparations, so a value equal to the
    // last one bound to the same parameter is not bound again: a statement
    // run for row after row (a document's lines) gets many of its values
    // again. Equal means bound to the very same SQLite value: an integer
    // (a logical value as 0 or 1) by its value; a double or currency by
    // the bits of the double it is read as and the money scale it is
    // rounded to; a date by its milliseconds (the stored text is made from
    // them alone); a text by its UTF-16 units (its UTF-8 bytes are still in
    // the parameter's text room, which only a new binding of it rewrites);
    // a null. Bytes are always bound. Forgotten when the bindings are
    // cleared; a statement taken from the pool starts with none known (the
    // pool clears its bindings).
    struct BoundValue {
        enum class Kind : std::uint8_t { None, Null, Integer, Real, Date, Text };
        Kind kind = Kind::None;
        int scale = -1;            // Real: the money scale it was rounded to
        std::int64_t number = 0;   // Integer: the value; Real: the double's bits; Date: milliseconds
        QString text;              // Text
    };
    std::vector<BoundValue> m_bound;
    // The record of parameter index (from 1); nullptr for an index the
    // statement does not have.
    BoundValue* BoundOf(int index)
    {
        if (m_bound.empty()) [[unlikely]]
            m_bound.resize(std::size_t(std::max(sqlite3_bind_parameter_count(m_stmt), 0)));
        return unsigned(index - 1) < m_bound.size() ? &m_bound[std::size_t(index - 1)] : nullptr;
    }
    char* TextRoomFor(int index, std::size_t size);
    // Binds the bytes of TextRoomFor in place; without room (no such
    // parameter) SQLite's own error for the index.
    int BindText(int index, const char* room, std::size_t size)
    {
        return sqlite3_bind_text64(m_stmt, index, room ? room : "", room ? sqlite3_uint64(size) : 0, SQLITE_STATIC,
                                   SQLITE_UTF8);
    }
    std::weak_ptr<StatementPool> m_pool;
    QString m_poolKey;
    int m_reprepared = 0;
    int m_columnsReprepared = 0;   // the statement's count of re-preparations when its columns were read
};

class SqliteConnection final : public Connection::Impl {
public:
    sqlite3* db = nullptr;
    detail::TextCollator collator;
    bool sawDdl = false;   // set by the authorizer while preparing
    // Set when a statement that creates, drops or alters a table is prepared
    // or run here; cleared once no transaction is open, when the change is
    // either committed or undone.
    bool ownTableChange = false;
    int statementTimeoutMs = 0;
    Clock::time_point deadline{};
    std::atomic<bool> interrupted = false;   // Interrupt was called during the running step
    // Steps and executions under way: only the thread using the connection
    // counts them, so a plain count (no locked instruction per row).
    int stepping = 0;
    // Marks a step under way; the first of them forgets an interrupt that
    // came while nothing ran (as SQLite forgets its own then). The flag is
    // only written when set: an interrupt that comes after the look is the
    // running step's, as it would be after the write.
    struct Step {
        SqliteConnection& c;
        explicit Step(SqliteConnection& connection) : c(connection)
        {
            if (c.stepping++ == 0 && c.interrupted.load(std::memory_order_relaxed))
                c.interrupted = false;
        }
        ~Step() { --c.stepping; }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
    };
    int busyTimeoutMs = 0;
    Clock::time_point busySince{};   // the first try of the current wait for a lock
    // The file's gate (none for a database in memory); the transactions it
    // had seen end when the current try for the lock began (the begin's
    // look, so that an end between the refused try and the wait is not
    // missed).
    std::shared_ptr<WriteGate> gate;
    std::uint64_t gateSeen = 0;
    bool gateSeenAtBegin = false;

    // After a commit or roll-back: wakes the connections waiting for the
    // file's write lock when no transaction is open any more.
    void TransactionEnded()
    {
        if (gate && sqlite3_get_autocommit(db))
            gate->Ended();
    }
    // Declared types of result columns as parsed, so that a statement run
    // again does not parse them again.
    QHash<QString, ColumnType> declaredTypes;

    const ColumnType& DeclaredType(const QString& declared)
    {
        auto it = declaredTypes.constFind(declared);
        if (it == declaredTypes.constEnd()) {
            if (declaredTypes.size() >= 1024)
                declaredTypes.clear();
            it = declaredTypes.insert(declared, ParseDeclaredType(declared));
        }
        return *it;
    }
    // The statements of Rows, by their text (a literal of this file),
    // prepared once: the schema look-ups run them again and again.
    std::unordered_map<const char*, sqlite3_stmt*> ownStatements;
    std::shared_ptr<StatementPool> statementPool = std::make_shared<StatementPool>();
    std::shared_ptr<StatementPool> clientPool = std::make_shared<StatementPool>();

    ~SqliteConnection() override
    {
        statementPool.reset();
        clientPool.reset();
        for (const auto& [sql, stmt] : ownStatements)
            sqlite3_finalize(stmt);
        for (const auto& [sql, stmt] : transactionStatements)
            sqlite3_finalize(stmt);
        if (db)
            sqlite3_close_v2(db);
    }

    Backend Kind() const override { return Backend::SQLite; }

    SqlError DbError(const QString& prefix = QString())
    {
        QString message = Utf8(sqlite3_errmsg(db));
        if (sqlite3_errcode(db) == SQLITE_AUTH && !deniedRead.isEmpty())
            message = std::exchange(deniedRead, QString());
        if (sqlite3_errcode(db) == SQLITE_BUSY && interrupted.exchange(false)) {
            message = QStringLiteral("the statement was cancelled");
        } else if (sqlite3_errcode(db) == SQLITE_INTERRUPT) {
            if (interrupted.exchange(false))
                message = QStringLiteral("the statement was cancelled");
            else if (statementTimeoutMs > 0)
                message = QStringLiteral("the statement ran longer than its time-out of %1 ms").arg(statementTimeoutMs);
        }
        // SQLite ended the transaction itself (an interrupt, a full disk,
        // a constraint failure of a statement OR ROLLBACK): it ends here as
        // a roll-back does, the connections waiting for the file's write
        // lock woken and the transaction's observer told.
        const bool rolledBack = depth > 0 && sqlite3_get_autocommit(db);
        if (rolledBack) {
            depth = 0;
            readTransaction = false;
            message += QStringLiteral(" (the transaction was rolled back)");
        }
        SqlError error = Fail(prefix.isEmpty() ? message : prefix + message);
        if (rolledBack) {
            TransactionEnded();
            try {
                AfterRollback();
            } catch (const Error&) {
                // The first error is the one to report.
            }
            lastError = error.Message();
        }
        return error;
    }

    void Exec(const char* sql)
    {
        int rc;
        {
            Step step(*this);
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK)
            throw DbError();
    }

    // The transaction's own statements (BEGIN, COMMIT, ROLLBACK, the
    // savepoints' texts), prepared once per connection and run again: a
    // save runs several of them, and sqlite3_exec parses each afresh. They
    // read no table, so no schema change makes them stale. A statement is
    // reset before its error is read: the reset hands the statement's error
    // to the connection, so the text is the one sqlite3_exec gives.
    std::unordered_map<std::string, sqlite3_stmt*> transactionStatements;

    int RunKept(std::string_view sql)
    {
        auto found = transactionStatements.find(std::string(sql));
        if (found == transactionStatements.end()) {
            // Savepoint names are few; a connection that makes ever new
            // ones starts over rather than keeping them all.
            if (transactionStatements.size() >= 64) {
                for (const auto& [text, stmt] : transactionStatements)
                    sqlite3_finalize(stmt);
                transactionStatements.clear();
            }
            sqlite3_stmt* stmt = nullptr;
            const int rc = sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_finalize(stmt);
                return rc;
            }
            found = transactionStatements.emplace(std::string(sql), stmt).first;
        }
        sqlite3_stmt* const stmt = found->second;
        int rc;
        {
            Step step(*this);
            rc = sqlite3_step(stmt);
        }
        const int reset = sqlite3_reset(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : (reset != SQLITE_OK ? reset : rc);
    }

    void ExecKept(std::string_view sql)
    {
        if (RunKept(sql) != SQLITE_OK)
            throw DbError();
    }

    // The permanent tables each client statement text read when it was
    // prepared (its pooled statement goes with it).
    QHash<QString, QStringList> clientReads;
    bool collectingReads = false;
    QStringList collectedReads;
    QString deniedRead;   // the refusal of a read the authorizer denied while a statement was prepared again

    static bool CatalogueTable(const char* table)
    {
        return sqlite3_stricmp(table, "sqlite_master") == 0 || sqlite3_stricmp(table, "sqlite_schema") == 0 ||
               sqlite3_stricmp(table, "sqlite_temp_master") == 0 || sqlite3_stricmp(table, "sqlite_temp_schema") == 0 ||
               sqlite3_stricmp(table, "sqlite_sequence") == 0 ||
               // the schema's table-valued pragmas (table_info, index_list …)
               sqlite3_strnicmp(table, "pragma_", 7) == 0;
    }

    std::unique_ptr<Statement::Impl> Prepare(const QString& sql) override
    {
        const bool checked = clientStatements && readCheck;
        if (checked) {
            const auto known = clientReads.constFind(sql);
            if (known == clientReads.constEnd()) {
                // Prepared again, so that its reads are collected: one
                // pooled while no check was set is not taken unchecked.
                // The other pooled texts stay (a new text of a provider's
                // reads, such as one with other literal values, used to
                // empty the pool, and every open prepared again).
                clientPool->Drop(sql);
            } else if (const QString refusal = ReadRefusal(QStringList(*known)); !refusal.isEmpty()) {
                throw AccessError(refusal);
            }
        }
        const std::shared_ptr<StatementPool>& pool = clientStatements ? clientPool : statementPool;
        if (std::optional<StatementPool::Idle> pooled = pool->Take(sql)) {
            auto s = std::make_unique<SqliteStatement>(*this, pooled->stmt, detail::DdlEffect{});
            s->sql = sql;
            s->ReturnTo(pool, sql);
            s->KnowMoneyScales(*pooled);
            s->KnowColumns(*pooled);
            return s;
        }
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        sawDdl = false;
        collectingReads = checked;
        collectedReads.clear();
        const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        collectingReads = false;
        if (rc != SQLITE_OK)
            throw DbError();
        if (checked) {
            // The check may prepare statements of its own.
            const QStringList reads = std::exchange(collectedReads, QStringList());
            if (const QString refusal = ReadRefusal(reads); !refusal.isEmpty()) {
                sqlite3_finalize(stmt);
                throw AccessError(refusal);
            }
            if (clientReads.size() >= 2048) {
                clientReads.clear();
                clientPool->Clear();
            }
            clientReads.insert(sql, reads);
        }
        if (!stmt)
            throw Fail(QStringLiteral("no statement to run"));
        if (tail && !detail::IsBlankSql(QString::fromUtf8(tail, utf8.constData() + utf8.size() - tail))) {
            sqlite3_finalize(stmt);
            throw Fail(QStringLiteral("one statement expected; run several with ExecuteScript"));
        }
        detail::DdlEffect ddl;
        if (sawDdl)
            ddl = detail::FindDdl(detail::ScanSql(sql, Backend::SQLite));
        auto s = std::make_unique<SqliteStatement>(*this, stmt, std::move(ddl), sawDdl);
        s->sql = sql;
        if (!sawDdl)
            s->ReturnTo(pool, sql);
        return s;
    }

    void ProtectedColumnsChanged() override { clientPool->Clear(); }

    void ExecuteScript(const QString& sql) override
    {
        for (const QString& statement : detail::SplitScript(sql, Backend::SQLite)) {
            auto s = Prepare(statement);
            while (s->Next()) {
            }
        }
    }

    void Begin() override
    {
        if (gate) {
            gateSeen = gate->generation.load(std::memory_order_acquire);
            gateSeenAtBegin = true;
        }
        const int rc = RunKept("BEGIN IMMEDIATE");
        gateSeenAtBegin = false;
        if (rc != SQLITE_OK)
            throw DbError();
    }
    // Deferred, so no write lock; the read of the schema starts the read
    // at once, so the snapshot is the one of the begin (WAL keeps it).
    void BeginRead() override
    {
        ExecKept("BEGIN DEFERRED");
        try {
            ExecKept("SELECT COUNT(*) FROM sqlite_master");
        } catch (const Error&) {
            RunKept("ROLLBACK");
            throw;
        }
    }

    void Commit() override
    {
        if (RunKept("COMMIT") != SQLITE_OK) {
            SqlError error = DbError();
            if (!sqlite3_get_autocommit(db))
                RunKept("ROLLBACK");
            TransactionEnded();
            throw error;
        }
        TransactionEnded();
    }

    void Rollback() override
    {
        if (!sqlite3_get_autocommit(db)) {
            const int rc = RunKept("ROLLBACK");
            TransactionEnded();
            if (rc != SQLITE_OK)
                throw DbError();
        }
    }

    void Savepoint(const QString& name) override { ExecKept(("SAVEPOINT " + name).toStdString()); }
    void RollbackToSavepoint(const QString& name) override { ExecKept(("ROLLBACK TO SAVEPOINT " + name).toStdString()); }
    void ReleaseSavepoint(const QString& name) override { ExecKept(("RELEASE SAVEPOINT " + name).toStdString()); }
    void SetStatementSavepoints(bool) override {}

    void SetBusyTimeout(int ms) override
    {
        busyTimeoutMs = ms;
        sqlite3_busy_handler(db, ms > 0 ? &SqliteConnection::Busy : nullptr, this);
    }

    // Waiting for a lock another connection holds: SQLite's own schedule of
    // sleeps (1, 2, 5 … 100 ms), then 100 ms each, until busyTimeoutMs have
    // passed since the first try or the connection is interrupted (a
    // cancelled call stops waiting at once; sqlite3_interrupt does not reach
    // a busy wait). A sleep ends early when a connection of this process on
    // the same file ends a transaction (WriteGate), and the lock is tried
    // again at once.
    static int Busy(void* self, int count)
    {
        static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        auto* c = static_cast<SqliteConnection*>(self);
        const Clock::time_point now = Clock::now();
        if (count == 0) {
            c->busySince = now;
            if (c->gate && !c->gateSeenAtBegin)
                c->gateSeen = c->gate->generation.load(std::memory_order_acquire);
        }
        const auto end = c->busySince + std::chrono::milliseconds(c->busyTimeoutMs);
        if (c->interrupted || now >= end)
            return 0;
        const auto until = std::min<Clock::time_point>(
            end, now + std::chrono::milliseconds(Delays[std::min<int>(count, int(std::size(Delays)) - 1)]));
        if (WriteGate* gate = c->gate.get()) {
            std::unique_lock<std::mutex> lock(gate->mutex);
            while (!c->interrupted && gate->generation.load(std::memory_order_acquire) == c->gateSeen) {
                const Clock::time_point at = Clock::now();
                if (at >= until)
                    break;
                gate->ended.wait_until(lock, std::min<Clock::time_point>(until, at + std::chrono::milliseconds(50)));
            }
            c->gateSeen = gate->generation.load(std::memory_order_acquire);
            return c->interrupted ? 0 : 1;
        }
        while (!c->interrupted) {
            const auto left = until - Clock::now();
            if (left <= Clock::duration::zero())
                break;
            std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(50)));
        }
        return c->interrupted ? 0 : 1;
    }

    void SetStatementTimeout(int ms) override
    {
        statementTimeoutMs = ms;
        if (ms > 0)
            sqlite3_progress_handler(db, 1000, &SqliteConnection::Progress, this);
        else
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
    }

    void Interrupt() override
    {
        interrupted = true;
        sqlite3_interrupt(db);
    }

    static int Progress(void* self)
    {
        auto* c = static_cast<SqliteConnection*>(self);
        return c->deadline != Clock::time_point{} && Clock::now() > c->deadline ? 1 : 0;
    }

    // Runs a query of our own and collects rows of text.
    QList<QStringList> Rows(const char* sql, const QStringList& args)
    {
        sqlite3_stmt*& cached = ownStatements[sql];
        if (!cached && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached, nullptr) != SQLITE_OK) {
            cached = nullptr;
            throw DbError();
        }
        sqlite3_stmt* const stmt = cached;
        // Ready for the next call however this one ends.
        struct Done {
            sqlite3_stmt* stmt;
            ~Done()
            {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            }
        } done{stmt};
        for (int i = 0; i < args.size(); ++i) {
            const QByteArray a = args[i].toUtf8();
            sqlite3_bind_text(stmt, i + 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        }
        QList<QStringList> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row.append(Utf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            rows.append(row);
        }
        if (rc != SQLITE_DONE)
            throw DbError();
        return rows;
    }

    QStringList TableList(TableScope scope) override
    {
        const char* sql = scope == TableScope::Temporary
                              ? "SELECT name FROM temp.sqlite_schema WHERE type = 'table' ORDER BY name"
                              : "SELECT name FROM main.sqlite_schema WHERE type = 'table' "
                                "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name";
        QStringList names;
        for (const QStringList& row : Rows(sql, {}))
            names.append(row[0]);
        if (scope == TableScope::Any)
            names = TableList(TableScope::Temporary) + names;
        return names;
    }

    // Table names and column lists as last read, kept while neither the
    // main nor the temporary schema version has changed (read on each
    // look-up, far cheaper than the catalogue queries): the resolvers ask for
    // the same tables on every save. A version names one schema only as long
    // as it is committed: a table change undone (a roll-back, to a savepoint
    // too) puts the version back, and the next change, here or by another
    // connection, numbers a different schema alike. So while this connection
    // has a table change of its own open, look-ups neither use nor fill the
    // cache; committed versions only grow.
    struct SchemaCache {
        qint64 mainVersion = -1;
        qint64 tempVersion = -1;
        QHash<QString, std::optional<QString>> tables;
        QHash<QString, QList<ColumnInfo>> columns;
    } schemaCache;

    // The cache, emptied when the versions changed; nullptr while this
    // connection's own table change is open.
    SchemaCache* FreshSchemaCache()
    {
        if (ownTableChange) {
            if (!sqlite3_get_autocommit(db))
                return nullptr;
            ownTableChange = false;
        }
        const auto [mainVersion, tempVersion] = SchemaVersions();
        if (mainVersion != schemaCache.mainVersion || tempVersion != schemaCache.tempVersion) {
            schemaCache.tables.clear();
            schemaCache.columns.clear();
            schemaCache.mainVersion = mainVersion;
            schemaCache.tempVersion = tempVersion;
        }
        return &schemaCache;
    }

    std::pair<qint64, qint64> SchemaVersions()
    {
        const auto version = [this](const char* sql) {
            const auto rows = Rows(sql, {});
            return rows.isEmpty() || rows[0].isEmpty() ? qint64(0) : rows[0][0].toLongLong();
        };
        return {version("PRAGMA main.schema_version"), version("PRAGMA temp.schema_version")};
    }

    // Keeps what a look-up read unless the schema changed meanwhile (outside
    // a transaction each statement reads the latest commit).
    template <typename T>
    void Keep(QHash<QString, T>& into, const QString& key, const T& value)
    {
        if (SchemaVersions() == std::pair(schemaCache.mainVersion, schemaCache.tempVersion))
            into.insert(key, value);
    }

    static QString SchemaKey(const QString& table, TableScope scope)
    {
        return QString::number(int(scope)) + u':' + table.toLower();
    }

    std::optional<QString> FindTable(const QString& table, TableScope scope) override
    {
        SchemaCache* const cache = FreshSchemaCache();
        if (!cache)
            return LookUpTable(table, scope);
        const QString key = SchemaKey(table, scope);
        if (const auto it = cache->tables.constFind(key); it != cache->tables.constEnd())
            return *it;
        std::optional<QString> found = LookUpTable(table, scope);
        Keep(cache->tables, key, found);
        return found;
    }

    std::optional<QString> LookUpTable(const QString& table, TableScope scope)
    {
        if (scope != TableScope::Persistent) {
            const auto rows = Rows("SELECT name FROM temp.sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                                   {table});
            if (!rows.isEmpty())
                return rows[0][0];
            if (scope == TableScope::Temporary)
                return std::nullopt;
        }
        const auto rows = Rows("SELECT name FROM main.sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                               {table});
        if (rows.isEmpty())
            return std::nullopt;
        return rows[0][0];
    }

    static const char* SchemaName(TableScope scope) { return scope == TableScope::Temporary ? "temp" : "main"; }

    QList<ColumnInfo> ColumnList(const QString& table, TableScope scope) override
    {
        if (scope == TableScope::Any)
            scope = FindTable(table, TableScope::Temporary) ? TableScope::Temporary : TableScope::Persistent;
        SchemaCache* const cache = FreshSchemaCache();
        if (!cache)
            return ReadColumnList(table, scope);
        const QString key = SchemaKey(table, scope);
        if (const auto it = cache->columns.constFind(key); it != cache->columns.constEnd())
            return *it;
        QList<ColumnInfo> columns = ReadColumnList(table, scope);
        Keep(cache->columns, key, columns);
        return columns;
    }

    QList<ColumnInfo> ReadColumnList(const QString& table, TableScope scope)
    {
        if (scope == TableScope::Any)
            scope = FindTable(table, TableScope::Temporary) ? TableScope::Temporary : TableScope::Persistent;
        QList<ColumnInfo> columns;
        const QByteArray tableUtf8 = table.toUtf8();
        for (const QStringList& row :
             Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1, ?2) ORDER BY cid",
                  {table, QLatin1StringView(SchemaName(scope))})) {
            ColumnInfo info;
            info.name = row[0];
            info.declaredType = row[1];
            const ColumnType parsed = ParseDeclaredType(row[1]);
            info.type = parsed.type;
            info.size = parsed.size;
            info.precision = parsed.precision;
            info.scale = parsed.scale;
            info.notNull = row[2] == u"1";
            info.primaryKey = row[3] != u"0";
            if (info.primaryKey) {
                int autoinc = 0;
                const QByteArray column = info.name.toUtf8();
                sqlite3_table_column_metadata(db, SchemaName(scope), tableUtf8.constData(), column.constData(), nullptr,
                                              nullptr, nullptr, nullptr, &autoinc);
                info.autoIncrement = autoinc != 0;
            }
            columns.append(info);
        }
        return columns;
    }

    QString SchemaStamp() override
    {
        const QList<QStringList> rows = Rows("PRAGMA main.schema_version", {});
        return rows.isEmpty() || rows[0].isEmpty() ? QString() : rows[0][0];
    }

    QList<IndexInfo> IndexList(const QString& table) override
    {
        const TableScope scope = FindTable(table, TableScope::Temporary) ? TableScope::Temporary : TableScope::Persistent;
        const QString schema = QLatin1StringView(SchemaName(scope));
        QList<IndexInfo> indexes;
        for (const QStringList& row :
             Rows("SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2) ORDER BY name", {table, schema})) {
            IndexInfo info;
            info.name = row[0];
            info.table = table;
            info.unique = row[1] == u"1";
            info.primaryKey = row[2] == u"pk";
            for (const QStringList& c : Rows("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno", {row[0], schema}))
                info.columns.append(c[0]);
            indexes.append(info);
        }
        return indexes;
    }

    void InstallFunctions() override
    {
        for (const ScalarFunction& f : routines->Scalars()) {
            const QByteArray name = f.name.toUtf8();
            auto* body = new std::function<Variant(const QList<Variant>&)>(f.body);
            if (f.connectionBody) {
                Connection* connection = owner;
                *body = [connection, readTables = f.connectionBody](const QList<Variant>& args) {
                    const bool client = connection->ClientStatements();
                    connection->SetClientStatements(false);
                    struct Restore {
                        Connection* c;
                        bool on;
                        ~Restore() { c->SetClientStatements(on); }
                    } restore{connection, client};
                    return readTables(*connection, args);
                };
            }
            const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
            if (sqlite3_create_function_v2(db, name.constData(), f.argCount, flags, body, &ScalarCallback, nullptr,
                                           nullptr, &DeleteScalar)
                != SQLITE_OK)
                throw DbError(QStringLiteral("cannot register %1: ").arg(f.name));
        }
    }

    static int Authorize(void* self, int action, const char* a1, const char* a2, const char* database, const char*)
    {
        auto* c = static_cast<SqliteConnection*>(self);
        switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return SQLITE_DENY;
        case SQLITE_FUNCTION:
            return a2 && sqlite3_stricmp(a2, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
        case SQLITE_READ:
            // The tables a client statement reads (a read without columns
            // comes with an empty column name); temporary ones are free. A
            // read without columns (COUNT(*), EXISTS, a flattened subquery)
            // names no database: a "#" name is a session table, which the
            // dialect always creates in the temporary schema.
            if (c->clientStatements && c->readCheck && a1 && !CatalogueTable(a1) &&
                !(database && sqlite3_stricmp(database, "temp") == 0) && !(!database && a1[0] == '#')) {
                const QString table = Utf8(a1).toLower();
                if (c->collectingReads) {
                    if (!c->collectedReads.contains(table))
                        c->collectedReads.append(table);
                } else if (QString refusal = c->ReadRefusal({table}); !refusal.isEmpty()) {
                    // Prepared again while it runs (the schema changed).
                    c->deniedRead = std::move(refusal);
                    return SQLITE_DENY;
                }
            }
            // A protected column reads as NULL in client-composed statements.
            if (c->clientStatements && a1 && a2)
                for (const ProtectedColumn& p : c->protectedColumns)
                    if (sqlite3_stricmp(a1, p.table.toUtf8().constData()) == 0
                        && sqlite3_stricmp(a2, p.column.toUtf8().constData()) == 0)
                        return SQLITE_IGNORE;
            return SQLITE_OK;
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_ALTER_TABLE:
            c->sawDdl = true;
            c->ownTableChange = true;
            return SQLITE_OK;
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE:
            c->ownTableChange = true;
            return SQLITE_OK;
        default:
            (void)a1;
            return SQLITE_OK;
        }
    }
};

void SqliteStatement::Check(int rc)
{
    if (rc != SQLITE_OK)
        throw m_connection.DbError();
}

void SqliteStatement::KnowMoneyScales(StatementPool::Idle& idle)
{
    if (idle.moneyScales.empty())
        return;
    QList<quint64> now;
    if (!m_connection.owner->Types().AppendVersion(now) || now != idle.scalesVersion)
        return;
    m_moneyScales = std::move(idle.moneyScales);
    m_scalesVersion = std::move(idle.scalesVersion);
}

int SqliteStatement::MoneyScale(int index)
{
    if (m_moneyScales.empty()) {
        const int count = ParamCount();
        m_moneyScales.assign(size_t(count), -1);
        const QList<detail::SqlToken> tokens = detail::ScanSql(sql, Backend::SQLite);
        const QList<detail::ParamTarget> targets = detail::ParamTargets(tokens, count);
        const TypeLookup& types = m_connection.owner->Types();
        m_scalesVersion.clear();
        if (!types.AppendVersion(m_scalesVersion))
            m_scalesVersion = {0};   // unknowable: never equal to a version read later
        // A held run of a hundred rows names the same forty columns in
        // every row: each column is looked up in the catalogue once (a
        // lookup scans the table's columns), the rows after the first take
        // its scale from here. The scale of a name is the catalogue's
        // either way, so what is bound is rounded as before.
        QHash<QString, signed char> known;
        QString knownTable;
        for (int i = 0; i < count; ++i) {
            const detail::ParamTarget& target = targets[i];
            if (target.column.isEmpty())
                continue;
            if (target.table != knownTable) {
                known.clear();
                knownTable = target.table;
            }
            auto it = known.constFind(target.column);
            if (it == known.cend()) {
                signed char scale = -1;
                const auto column = types.Column(target.table, target.column);
                if (column && (column->type == FieldType::FMTBcd || column->type == FieldType::BCD)
                    && column->scale >= 0 && column->precision > 0)
                    scale = static_cast<signed char>(column->scale);
                it = known.insert(target.column, scale);
            }
            m_moneyScales[size_t(i)] = *it;
        }
    }
    return m_moneyScales[size_t(index - 1)];
}

void SqliteStatement::Bind(int index, const Variant& value)
{
    if (m_state != State::Ready)
        Reset();
    using Kind = BoundValue::Kind;
    BoundValue* const bound = BoundOf(index);
    // Whether the parameter holds this very binding already; else it is
    // forgotten until the new binding succeeds.
    const auto holds = [bound](Kind kind, std::int64_t number, int scale = -1) {
        if (!bound)
            return false;
        if (bound->kind == kind && bound->number == number && bound->scale == scale)
            return true;
        bound->kind = Kind::None;
        return false;
    };
    const auto took = [bound](Kind kind, std::int64_t number, int scale = -1) {
        if (!bound)
            return;
        bound->kind = kind;
        bound->number = number;
        bound->scale = scale;
    };
    int rc = SQLITE_OK;
    switch (value.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        if (holds(Kind::Null, 0))
            return;
        rc = sqlite3_bind_null(m_stmt, index);
        if (rc == SQLITE_OK)
            took(Kind::Null, 0);
        break;
    case VariantType::Boolean:
    case VariantType::Integer:
    case VariantType::Int64: {
        const std::int64_t n = value.Type() == VariantType::Boolean ? (value.ToBool() ? 1 : 0) : value.ToInt64();
        if (holds(Kind::Integer, n))
            return;
        rc = sqlite3_bind_int64(m_stmt, index, n);
        if (rc == SQLITE_OK)
            took(Kind::Integer, n);
        break;
    }
    case VariantType::Double:
    case VariantType::Currency: {
        // Into a decimal column, rounded to its scale as the SQL round()
        // rounds (RoundDecimal, PostgreSQL's numeric rounding): the
        // rewriter leaves a positional value alone in an INSERT's VALUES
        // row bare, for this rounding, instead of wrapping it in round().
        double d = value.ToDouble();
        const int scale = bound ? MoneyScale(index) : -1;
        const std::int64_t bits = std::bit_cast<std::int64_t>(d);
        if (holds(Kind::Real, bits, scale))
            return;
        if (scale >= 0)
            d = RoundDecimal(d, scale);
        rc = sqlite3_bind_double(m_stmt, index, d);
        if (rc == SQLITE_OK)
            took(Kind::Real, bits, scale);
        break;
    }
    case VariantType::DateTime: {
        const std::int64_t msecs = value.ToDateTime().MSecs();
        if (holds(Kind::Date, msecs))
            return;
        const QByteArray text = DateTimeToStorage(value.ToDateTime());
        char* const room = TextRoomFor(index, std::size_t(text.size()));
        if (room)
            std::memcpy(room, text.constData(), std::size_t(text.size()));
        rc = BindText(index, room, std::size_t(text.size()));
        if (rc == SQLITE_OK)
            took(Kind::Date, msecs);
        break;
    }
    case VariantType::String: {
        const QString& text = value.StringRef();
        if (bound && bound->kind == Kind::Text && bound->text == text)
            return;
        if (bound)
            bound->kind = Kind::None;
        char* const room = TextRoomFor(index, std::size_t(text.size()) * 3);
        rc = BindText(index, room, room ? std::size_t(AppendUtf8(room, text) - room) : 0);
        if (rc == SQLITE_OK && bound) {
            bound->kind = Kind::Text;
            bound->text = text;
        }
        break;
    }
    case VariantType::Bytes: {
        if (bound)
            bound->kind = Kind::None;
        const QByteArray bytes = value.ToBytes();
        rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case VariantType::Array:
        throw m_connection.Fail(QStringLiteral("an array cannot be bound to parameter %1").arg(index));
    }
    Check(rc);
}

// Room for `size` bytes of parameter `index` (from 1), valid until the
// next call for it; nullptr for an index the statement does not have.
char* SqliteStatement::TextRoomFor(int index, std::size_t size)
{
    if (index < 1 || index > sqlite3_bind_parameter_count(m_stmt))
        return nullptr;
    if (m_texts.size() < std::size_t(index))
        m_texts.resize(std::size_t(index));
    TextRoom& room = m_texts[std::size_t(index - 1)];
    // At least one byte, so that an empty text has an address (a null
    // pointer would bind NULL).
    if (size == 0)
        size = 1;
    if (room.bytes.size() < size)
        room.bytes = std::vector<char>(std::max(size, std::size_t(32)));
    return room.bytes.data();
}

bool SqliteStatement::Next()
{
    if (m_state == State::Done)
        return false;
    // Prepared before a transaction began, it changes the schema inside it.
    if (m_changesTables)
        m_connection.ownTableChange = true;
    if (m_connection.statementTimeoutMs > 0)
        m_connection.deadline = Clock::now() + std::chrono::milliseconds(m_connection.statementTimeoutMs);
    int rc;
    {
        SqliteConnection::Step step(m_connection);
        rc = sqlite3_step(m_stmt);
    }
    m_connection.deadline = {};
    // The next row of a result already being read: its columns are known.
    if (rc == SQLITE_ROW && m_state == State::Row) [[likely]]
        return true;
    return AfterStep(rc);
}

bool SqliteStatement::AfterStep(int rc)
{
    // The first step may have prepared the statement again (a table it
    // reads was made anew): its columns are read again, whether or not a
    // row came.
    if ((rc == SQLITE_ROW || rc == SQLITE_DONE) && m_state == State::Ready && m_columnsBuilt
        && sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != m_columnsReprepared)
        BuildColumns();
    if (rc == SQLITE_ROW) {
        if (!m_columnsBuilt)
            BuildColumns();
        m_state = State::Row;
        return true;
    }
    m_state = State::Done;
    if (rc == SQLITE_DONE) {
        m_changes = sqlite3_stmt_readonly(m_stmt) ? 0 : sqlite3_changes64(m_connection.db);
        m_connection.rowsAffected = m_changes;
        if (!m_ddl.IsEmpty() && m_connection.ChangesTables(m_ddl))
            m_connection.AfterDdl(m_ddl, nullptr);
        return false;
    }
    SqlError error = m_connection.DbError();
    sqlite3_reset(m_stmt);
    throw error;
}

void SqliteStatement::BuildColumns()
{
    const int count = sqlite3_column_count(m_stmt);
    m_columns.clear();
    m_readers.assign(size_t(count), Reader::Any);
    for (int i = 0; i < count; ++i) {
        ResultColumn c;
        c.name = Utf8(sqlite3_column_name(m_stmt, i));
        c.declaredType = Utf8(sqlite3_column_decltype(m_stmt, i));
        c.originTable = Utf8(sqlite3_column_table_name(m_stmt, i));
        c.originColumn = Utf8(sqlite3_column_origin_name(m_stmt, i));
        if (!c.declaredType.isEmpty()) {
            const ColumnType& parsed = m_connection.DeclaredType(c.declaredType);
            c.type = parsed.type;
            c.size = parsed.size;
            c.precision = parsed.precision;
            c.scale = parsed.scale;
        }
        if (c.type == FieldType::Integer && !c.originColumn.isEmpty()) {
            int autoinc = 0;
            sqlite3_table_column_metadata(m_connection.db, sqlite3_column_database_name(m_stmt, i),
                                          sqlite3_column_table_name(m_stmt, i), sqlite3_column_origin_name(m_stmt, i),
                                          nullptr, nullptr, nullptr, nullptr, &autoinc);
            if (autoinc)
                c.type = FieldType::AutoInc;
        }
        m_readers[size_t(i)] = ReaderFor(c.type);
        m_columns.append(c);
    }
    m_columnsBuilt = true;
    m_columnsReprepared = sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
}

bool SqliteStatement::TextUtf8(int index, const char*& data, std::size_t& size) const
{
    CheckRow(index);
    const Reader reader = m_readers[size_t(index)];
    if ((reader != Reader::Text && reader != Reader::Any) || sqlite3_column_type(m_stmt, index) != SQLITE_TEXT)
        return false;
    data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    size = std::size_t(sqlite3_column_bytes(m_stmt, index));
    return true;
}

Variant SqliteStatement::Value(int index) const
{
    CheckRow(index);
    const int storage = sqlite3_column_type(m_stmt, index);
    if (storage == SQLITE_NULL)
        return Variant::Null();
    switch (m_readers[size_t(index)]) {
    case Reader::Text:
        if (storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
            return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
        }
        break;
    case Reader::Int32:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(m_stmt, index);
            return v >= INT32_MIN && v <= INT32_MAX ? Variant(int(v)) : Variant(qint64(v));
        }
        break;
    case Reader::Int64:
        if (storage == SQLITE_INTEGER)
            return qint64(sqlite3_column_int64(m_stmt, index));
        break;
    case Reader::Double:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            return sqlite3_column_double(m_stmt, index);
        break;
    case Reader::Bcd:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            return Currency::FromDouble(sqlite3_column_double(m_stmt, index));
        break;
    case Reader::Boolean:
        if (storage == SQLITE_INTEGER)
            return sqlite3_column_int64(m_stmt, index) != 0;
        break;
    case Reader::DateTime:
        if (storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
            if (auto dt = DateTimeFromStorage(text, sqlite3_column_bytes(m_stmt, index)))
                return *dt;
        }
        break;
    case Reader::Bytes:
        if (storage == SQLITE_BLOB)
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, index)),
                              sqlite3_column_bytes(m_stmt, index));
        break;
    case Reader::Any:
        break;
    }
    // Untyped expression, or a value stored under another class.
    switch (storage) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, index);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, index)), sqlite3_column_bytes(m_stmt, index));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                                 sqlite3_column_bytes(m_stmt, index));
    }
}


// The write-ahead log's writes gathered. SQLite writes each frame of a
// commit in two calls (its 24-byte header, then the page), so a voucher's
// save of some twenty pages made forty-odd system calls before its sync.
// The log's file here gathers the writes that continue one another in
// memory and gives them to the file in one call: when the commit's frame
// (the one whose header carries the database size) is written, when a
// write does not continue the gathered ones, before the gathered would pass
// 120 KB (the file's own write takes at most 128 KB less one byte), and
// before every other use of the file (a read, a sync, its size, a
// truncation, a lock, a file control, the close). So the file holds what
// SQLite wrote, in its order, before any sync and before the commit is
// published in the shared index (which happens after the commit frame's
// write returns); a write that fails fails the call that wrote the commit
// frame (or the call that needed the file). Other files pass through.
namespace walgather {

constexpr int FrameHeaderSize = 24;
constexpr std::size_t GatherLimit = 120 * 1024;

struct File {
    sqlite3_file base;
    std::vector<char> gathered;
    sqlite3_int64 start = 0;      // the file offset of gathered[0]
    bool afterCommitHeader = false;   // the last header written was a commit frame's
    int failed = SQLITE_OK;       // a gathered write that failed where no error could be given
};

constexpr std::size_t InnerOffset = (sizeof(File) + 7) & ~std::size_t(7);

sqlite3_file* Inner(sqlite3_file* file)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + InnerOffset);
}

File& Outer(sqlite3_file* file)
{
    return *reinterpret_cast<File*>(file);
}

int Flush(sqlite3_file* file)
{
    File& f = Outer(file);
    if (f.failed != SQLITE_OK)
        return f.failed;
    if (f.gathered.empty())
        return SQLITE_OK;
    sqlite3_file* inner = Inner(file);
    const int rc = inner->pMethods->xWrite(inner, f.gathered.data(), int(f.gathered.size()), f.start);
    f.gathered.clear();
    if (f.gathered.capacity() > 2 * GatherLimit)
        std::vector<char>().swap(f.gathered);
    return rc;
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    File& f = Outer(file);
    if (f.failed != SQLITE_OK)
        return f.failed;
    if (!f.gathered.empty() &&
        (offset != f.start + sqlite3_int64(f.gathered.size()) || f.gathered.size() + std::size_t(amount) > GatherLimit))
        if (const int rc = Flush(file); rc != SQLITE_OK)
            return rc;
    if (f.gathered.empty())
        f.start = offset;
    const char* bytes = static_cast<const char*>(data);
    f.gathered.insert(f.gathered.end(), bytes, bytes + amount);
    bool commitWritten = false;
    if (amount == FrameHeaderSize) {
        // Bytes 4-7 of a frame header: the database's size in pages after
        // a commit, 0 in the other frames of a transaction.
        f.afterCommitHeader = bytes[4] != 0 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0;
    } else {
        commitWritten = f.afterCommitHeader;
    }
    if (commitWritten)
        return Flush(file);
    return SQLITE_OK;
}

int Close(sqlite3_file* file)
{
    const int flushed = Flush(file);
    sqlite3_file* inner = Inner(file);
    const int rc = inner->pMethods->xClose(inner);
    Outer(file).~File();
    file->pMethods = nullptr;
    return flushed != SQLITE_OK ? flushed : rc;
}

// Every other method: the gathered writes first, then the file's own.
template <auto Method, typename... Args>
int Through(sqlite3_file* file, Args... args)
{
    if (const int rc = Flush(file); rc != SQLITE_OK)
        return rc;
    sqlite3_file* inner = Inner(file);
    return (inner->pMethods->*Method)(inner, args...);
}

int SectorSize(sqlite3_file* file)
{
    sqlite3_file* inner = Inner(file);
    return inner->pMethods->xSectorSize(inner);
}

int DeviceCharacteristics(sqlite3_file* file)
{
    sqlite3_file* inner = Inner(file);
    return inner->pMethods->xDeviceCharacteristics(inner);
}

// The log's file uses no shared memory of its own (the database file
// keeps the index); whatever a method is asked of it goes to the file.
void ShmBarrier(sqlite3_file* file)
{
    File& f = Outer(file);
    if (const int rc = Flush(file); rc != SQLITE_OK && f.failed == SQLITE_OK)
        f.failed = rc;   // no error to give here: every later call gives it
    sqlite3_file* inner = Inner(file);
    inner->pMethods->xShmBarrier(inner);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out)
{
    *out = nullptr;
    if (const int rc = Flush(file); rc != SQLITE_OK)
        return rc;
    sqlite3_file* inner = Inner(file);
    if (inner->pMethods->iVersion < 3)
        return SQLITE_OK;   // no mapping: SQLite reads instead
    return inner->pMethods->xFetch(inner, offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    sqlite3_file* inner = Inner(file);
    return inner->pMethods->iVersion < 3 ? SQLITE_OK : inner->pMethods->xUnfetch(inner, offset, page);
}

const sqlite3_io_methods Methods = {
    3,
    &Close,
    &Through<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    &Write,
    &Through<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    &Through<&sqlite3_io_methods::xSync, int>,
    &Through<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    &Through<&sqlite3_io_methods::xLock, int>,
    &Through<&sqlite3_io_methods::xUnlock, int>,
    &Through<&sqlite3_io_methods::xCheckReservedLock, int*>,
    &Through<&sqlite3_io_methods::xFileControl, int, void*>,
    &SectorSize,
    &DeviceCharacteristics,
    &Through<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    &Through<&sqlite3_io_methods::xShmLock, int, int, int>,
    &ShmBarrier,
    &Through<&sqlite3_io_methods::xShmUnmap, int>,
    &Fetch,
    &Unfetch,
};

sqlite3_vfs* Real(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_vfs* real = Real(vfs);
    if (!(flags & SQLITE_OPEN_WAL))
        return real->xOpen(real, name, file, flags, outFlags);   // the room is large enough for the file's own
    file->pMethods = nullptr;
    sqlite3_file* inner = Inner(file);
    inner->pMethods = nullptr;
    const int rc = real->xOpen(real, name, inner, flags, outFlags);
    if (rc != SQLITE_OK || !inner->pMethods)
        return rc;
    new (file) File{};
    file->pMethods = &Methods;
    return SQLITE_OK;
}

// The name of the file system this backend opens its files with.
const char* Register()
{
    static const char* const name = [] () -> const char* {
        static sqlite3_vfs vfs;
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        if (!real)
            return nullptr;
        vfs = *real;
        vfs.pNext = nullptr;
        vfs.zName = "tally-walgather";
        vfs.szOsFile = int(InnerOffset) + real->szOsFile;
        vfs.pAppData = real;
        vfs.xOpen = &Open;
        vfs.xDelete = [](sqlite3_vfs* v, const char* n, int sync) { return Real(v)->xDelete(Real(v), n, sync); };
        vfs.xAccess = [](sqlite3_vfs* v, const char* n, int flags, int* out) {
            return Real(v)->xAccess(Real(v), n, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
            return Real(v)->xFullPathname(Real(v), n, size, out);
        };
        vfs.xDlOpen = [](sqlite3_vfs* v, const char* n) { return Real(v)->xDlOpen(Real(v), n); };
        vfs.xDlError = [](sqlite3_vfs* v, int size, char* out) { Real(v)->xDlError(Real(v), size, out); };
        vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* n) { return Real(v)->xDlSym(Real(v), h, n); };
        vfs.xDlClose = [](sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); };
        vfs.xRandomness = [](sqlite3_vfs* v, int size, char* out) { return Real(v)->xRandomness(Real(v), size, out); };
        vfs.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
        vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) { return Real(v)->xCurrentTime(Real(v), out); };
        vfs.xGetLastError = [](sqlite3_vfs* v, int size, char* out) { return Real(v)->xGetLastError(Real(v), size, out); };
        if (real->iVersion >= 2 && real->xCurrentTimeInt64)
            vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) { return Real(v)->xCurrentTimeInt64(Real(v), out); };
        if (real->iVersion >= 3) {
            vfs.xSetSystemCall = [](sqlite3_vfs* v, const char* n, sqlite3_syscall_ptr p) {
                return Real(v)->xSetSystemCall(Real(v), n, p);
            };
            vfs.xGetSystemCall = [](sqlite3_vfs* v, const char* n) { return Real(v)->xGetSystemCall(Real(v), n); };
            vfs.xNextSystemCall = [](sqlite3_vfs* v, const char* n) { return Real(v)->xNextSystemCall(Real(v), n); };
        }
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
    }();
    return name;
}

} // namespace walgather

} // namespace

std::unique_ptr<Connection::Impl> OpenSqlite(const ConnectionDescriptor& descriptor)
{
    // SQLite's memory statistics take one process-wide mutex at every
    // allocation: with many sessions opening their account sets at once
    // (200 log-ins) the threads queued on it for most of the time. Off
    // before the library is first used.
    static const bool memoryStatisticsOff = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)memoryStatisticsOff;
    auto c = std::make_unique<SqliteConnection>();
    const QByteArray path = descriptor.database.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | (descriptor.createIfMissing ? SQLITE_OPEN_CREATE : 0)
                      | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(path.constData(), &c->db, flags, walgather::Register()) != SQLITE_OK) {
        QString message = c->db ? Utf8(sqlite3_errmsg(c->db)) : QStringLiteral("out of memory");
        if (!descriptor.createIfMissing && !QFileInfo::exists(descriptor.database))
            message = QStringLiteral("the database file does not exist");
        throw SqlError(QStringLiteral("cannot open %1: %2").arg(descriptor.database, message));
    }
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, static_cast<int*>(nullptr));
    c->SetBusyTimeout(descriptor.busyTimeoutMs);
    const bool memory = descriptor.database == u":memory:" || descriptor.database.isEmpty();
    if (!memory) {
        c->Exec("PRAGMA journal_mode = WAL");
        const QString canonical = QFileInfo(descriptor.database).canonicalFilePath();
        c->gate = WriteGateOf(canonical.isEmpty() ? descriptor.database : canonical);
    }
    c->Exec("PRAGMA foreign_keys = ON");
    // Savepoint journals and temporary tables in memory: a savepoint inside
    // a transaction (a document hook's, a batch's) journals the first change
    // of every page it touches, which in a temporary file costs a write and
    // a read per page.
    c->Exec("PRAGMA temp_store = MEMORY");
    // Each connection caches 8 MB of pages (2 MB by default): a stock
    // approval of 1,000 lines over 1 M stock rows spilled dirty pages and
    // read pages again at 2 MB. The file is not memory-mapped: a file
    // replaced or cut short under an open session (a restore, a full disk)
    // must fail that session's statement with an error, not end the server
    // process with a bus error.
    if (!memory)
        c->Exec("PRAGMA cache_size = -8192");
    // LIKE on the collation's text rules, ROUND on decimal digits.
    struct Builtin {
        const char* name;
        int args;
        void (*body)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Builtin builtins[] = {
        {"like", 2, &LikeCallback}, {"like", 3, &LikeCallback}, {"round", 1, &RoundCallback}, {"round", 2, &RoundCallback}};
    bool ready = sqlite3_create_collation_v2(c->db, SqliteCollationName, SQLITE_UTF8, &c->collator, &CompareCallback,
                                             nullptr) == SQLITE_OK;
    for (const Builtin& f : builtins)
        ready = ready && sqlite3_create_function_v2(c->db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                                    nullptr, f.body, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ready)
        throw c->DbError(QStringLiteral("cannot set up %1: ").arg(descriptor.database));
    sqlite3_set_authorizer(c->db, &SqliteConnection::Authorize, c.get());
    c->SetStatementTimeout(descriptor.statementTimeoutMs);
    return c;
}

} // namespace platform::sql
