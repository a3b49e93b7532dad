/*
 * Puts one interface over SQLite and PostgreSQL: a descriptor text is parsed, a backend is opened
 * behind Connection::Impl, and Statement objects forward to the Statement::Impl they own.
 * Connection counts nested transactions itself, so that the backend sees just the outermost BEGIN
 * and COMMIT, and it keeps the notes and work that last for one transaction. Impl carries the
 * state the parts share: the depth, the catalogues of table types, the names touched by DDL and at
 * most one write held back. That held write has to go out ahead of a later batch or the commit, so
 * RunTogether, CommitTrans and CommitTogether each deal with it. When the backend does not take a
 * batch as a whole, its statements run one by one and HeldResult replays their rows.
 */
#include "platform/sql/Connection.h"

#include "platform/core/Settings.h"
#include "platform/sql/ConnectionImpl.h"
#include "platform/sql/HoldBack.h"
#include "platform/sql/SendAlong.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace platform::sql {

namespace {

// A held write taken along with other statements: a throw before its
// outcome was checked leaves that outcome unknown, so the write's caller
// undoes its work as for a failure.
template <class Held>
struct HeldUnchecked {
    // Refers to the caller's own optional: emptying that optional, once the outcome is about to be
    // checked, disarms the guard.
    std::optional<Held>& held;
    ~HeldUnchecked()
    {
        if (held && held->failed)
            held->failed();
    }
};

} // namespace

// ---- descriptor ------------------------------------------------------------
// Inside single quotes "\'" is a quote and "\\" a backslash; any other
// backslash stands for itself, so key paths need no doubling.

namespace {

// Leaves a plain word as it is and quotes anything Parse would otherwise split or misread. The
// value it's here becomes 'it\'s here', and an empty value becomes a pair of quotes.
QString QuoteValue(const QString& value)
{
    bool plain = !value.isEmpty();
    for (QChar c : value)
        if (c.isSpace() || c == u'\'' || c == u'\\' || c == u'=')
            plain = false;
    if (plain)
        return value;
    QString quoted = QStringLiteral("'");
    for (QChar c : value) {
        if (c == u'\'' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'\'';
}

// Refuses a sign below zero and trailing text alike: "-5" and "5s" both throw, while "0" is
// accepted.
int ReadNumber(const QString& key, const QString& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < 0)
        throw FormatError(QStringLiteral("connection descriptor: %1 must be a whole number, not \"%2\"").arg(key, value));
    return n;
}

} // namespace

// Text without a PostgreSQL prefix is taken whole as an SQLite file name, with or without
// "sqlite:". For PostgreSQL the rest is a run of key=value pairs; a key given twice keeps its last
// value, and an unknown key throws rather than being ignored.
ConnectionDescriptor ConnectionDescriptor::Parse(const QString& text)
{
    ConnectionDescriptor d;
    const QString t = text.trimmed();
    // A view into t, which therefore has to stay unchanged until the parse ends.
    QStringView rest;
    if (t.startsWith(u"postgresql:", Qt::CaseInsensitive))
        rest = QStringView(t).mid(11);
    else if (t.startsWith(u"postgres:", Qt::CaseInsensitive))
        rest = QStringView(t).mid(9);
    else {
        d.backend = Backend::SQLite;
        d.database = t.startsWith(u"sqlite:", Qt::CaseInsensitive) ? t.mid(7) : t;
        if (d.database.isEmpty())
            throw FormatError(QStringLiteral("connection descriptor: no database file given"));
        return d;
    }
    d.backend = Backend::PostgreSQL;
    qsizetype i = 0;
    while (true) {
        while (i < rest.size() && rest[i].isSpace())
            ++i;
        if (i >= rest.size())
            break;
        const qsizetype keyStart = i;
        while (i < rest.size() && rest[i] != u'=' && !rest[i].isSpace())
            ++i;
        // Keys are compared in lower case, so "Host=db" and "host=db" mean the same.
        const QString key = rest.mid(keyStart, i - keyStart).toString().toLower();
        // Spaces are allowed on both sides of the equals sign: "port = 5432" reads like
        // "port=5432".
        while (i < rest.size() && rest[i].isSpace())
            ++i;
        if (i >= rest.size() || rest[i] != u'=')
            throw FormatError(QStringLiteral("connection descriptor: \"%1\" has no value").arg(key));
        ++i;
        // Because spaces are skipped here, an empty value has to be written as two quotes: "host=
        // port=5432" would give host the value "port=5432".
        while (i < rest.size() && rest[i].isSpace())
            ++i;
        QString value;
        if (i < rest.size() && rest[i] == u'\'') {
            ++i;
            bool closed = false;
            while (i < rest.size()) {
                // Both characters of the pair are consumed together, so an escaped quote does not
                // end the value. 'App\Db' stays App\Db, since D is neither a quote nor a
                // backslash.
                if (rest[i] == u'\\' && i + 1 < rest.size() && (rest[i + 1] == u'\\' || rest[i + 1] == u'\'')) {
                    value += rest[i + 1];
                    i += 2;
                    continue;
                }
                if (rest[i] == u'\'') {
                    ++i;
                    closed = true;
                    break;
                }
                value += rest[i++];
            }
            if (!closed)
                throw FormatError(QStringLiteral("connection descriptor: unterminated quote after \"%1=\"").arg(key));
        } else {
            // Without an opening quote the value runs to the next space, and quotes, backslashes
            // and equals signs inside it are ordinary characters.
            while (i < rest.size() && !rest[i].isSpace())
                value += rest[i++];
        }
        if (key == u"host")
            d.host = value;
        else if (key == u"port")
            d.port = ReadNumber(key, value);
        else if (key == u"dbname")
            d.database = value;
        else if (key == u"user")
            d.user = value;
        else if (key == u"password_key")
            d.passwordKey = value;
        else if (key == u"password_value")
            d.passwordValue = value;
        else if (key == u"connect_timeout")
            d.connectTimeoutSeconds = ReadNumber(key, value);
        else if (key == u"lock_timeout")
            d.busyTimeoutMs = ReadNumber(key, value);
        else if (key == u"statement_timeout")
            d.statementTimeoutMs = ReadNumber(key, value);
        else if (key == u"password")
            throw FormatError(QStringLiteral("connection descriptor: a password is not accepted here; "
                                             "keep it in a protected setting (password_key, password_value)"));
        else
            throw FormatError(QStringLiteral("connection descriptor: unknown keyword \"%1\"").arg(key));
    }
    if (d.database.isEmpty())
        throw FormatError(QStringLiteral("connection descriptor: no dbname given"));
    return d;
}

// Writes a text that Parse reads back. The SQLite form carries the file name alone, so timeouts
// set on such a descriptor are not in it.
QString ConnectionDescriptor::ToString() const
{
    if (backend == Backend::SQLite)
        return QStringLiteral("sqlite:") + database;
    QStringList parts;
    // Empty values are left out, which leaves the field at its default when the text is parsed
    // again.
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            parts.append(QLatin1StringView(key) + u'=' + QuoteValue(value));
    };
    add("host", host);
    // A port of zero or less means none was chosen and is not written; the timeouts below are
    // written even when zero.
    if (port > 0)
        add("port", QString::number(port));
    add("dbname", database);
    add("user", user);
    add("password_key", passwordKey);
    add("password_value", passwordValue);
    add("connect_timeout", QString::number(connectTimeoutSeconds));
    add("lock_timeout", QString::number(busyTimeoutMs));
    add("statement_timeout", QString::number(statementTimeoutMs));
    return QStringLiteral("postgresql:") + parts.join(u' ');
}

// Writes the password to the machine settings and then narrows the file to its owner, the state
// ReadPassword insists on. A failure to narrow it throws, although the password has been written
// by then.
void StorePassword(const QString& passwordKey, const QString& passwordValue, const QString& password)
{
    {
        Settings settings(SettingsScope::Machine, passwordKey);
        settings.Write(passwordValue, password);
        settings.Flush();
    }
    const QString path = Settings::FilePath(SettingsScope::Machine);
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        throw IoError(QStringLiteral("cannot restrict the permissions of %1").arg(path));
}

namespace {

// Looks up the password the descriptor points to. Without a password_key it returns an empty
// string and does not touch the settings file.
QString ReadPassword(const ConnectionDescriptor& d)
{
    if (d.passwordKey.isEmpty())
        return QString();
    const QString path = Settings::FilePath(SettingsScope::Machine);
    const QFileInfo info(path);
    if (!info.exists())
        throw AccessError(QStringLiteral("the database password setting %1 does not exist").arg(d.passwordKey));
    // One of these bits is enough to refuse the file: mode 0600 passes, 0640 does not. The check
    // comes before the setting is read.
    const auto open = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (info.permissions() & open)
        throw AccessError(QStringLiteral("%1 holds a database password and must be readable by its owner only").arg(path));
    Settings settings(SettingsScope::Machine, d.passwordKey);
    const Variant value = settings.Read(d.passwordValue);
    if (value.IsEmpty())
        throw AccessError(QStringLiteral("the database password setting %1\\%2 is missing").arg(d.passwordKey, d.passwordValue));
    return value.ToString();
}

} // namespace

// ---- shared implementation -------------------------------------------------

void Connection::Impl::EnsureCatalogue()
{
    // Loads the catalogue at the first need, through the owner connection, so it must not be
    // called before the Connection constructor has set owner.
    if (!catalogue->Loaded())
        catalogue->Load(*owner);
}

// Builds the definition from the live column list; the catalogue and the tokens contribute
// spelling and nothing else.
TableDef Connection::Impl::ReadTable(const QString& storedName, TableScope scope, const QList<detail::SqlToken>* tokens)
{
    // Spellings: the statement's, else those already known; the live schema
    // of PostgreSQL has folded them.
    const TypeCatalogue& names = scope == TableScope::Temporary ? temporary : *catalogue;
    // May describe an earlier state of the table. That does no harm, as columns, types and sizes
    // are not taken from it.
    const std::optional<TableDef> known = names.LastKnown(storedName);
    // A name with an upper-case letter is kept as it is. For "orderid" the statement's "OrderId"
    // comes first, then a known spelling that differs in case at most, then the name itself.
    const auto spell = [&](const QString& name, const QString& knownSpelling) {
        if (name != name.toLower())
            return name;
        if (tokens) {
            const QString spelled = detail::SpellingIn(*tokens, name);
            if (!spelled.isEmpty())
                return spelled;
        }
        return knownSpelling.compare(name, Qt::CaseInsensitive) == 0 ? knownSpelling : name;
    };
    TableDef def;
    def.temporary = scope == TableScope::Temporary;
    def.name = spell(storedName, known ? known->name : QString());
    for (const ColumnInfo& info : ColumnList(storedName, scope)) {
        ColumnType c;
        QString knownColumn;
        if (known)
            for (const ColumnType& k : known->columns)
                if (k.column.compare(info.name, Qt::CaseInsensitive) == 0)
                    knownColumn = k.column;
        c.column = spell(info.name, knownColumn);
        // An auto-increment column is recorded as AutoInc whatever type the column list reports
        // for it.
        c.type = info.autoIncrement ? FieldType::AutoInc : info.type;
        c.size = info.size;
        c.precision = info.precision;
        c.scale = info.scale;
        def.columns.append(c);
    }
    return def;
}

// Brings both catalogues in line after DDL by looking up each touched name as it is now. tokens is
// null when no statement is at hand, as after a roll-back.
void Connection::Impl::AfterDdl(const detail::DdlEffect& effect, const QList<detail::SqlToken>* tokens)
{
    QStringList names = effect.created + effect.altered + effect.dropped;
    names.removeDuplicates();
    // Remembered so that a roll-back can read the same tables again; outside a transaction there
    // is nothing to undo.
    if (depth > 0)
        ddlInTransaction += names;
    for (const QString& name : names) {
        // What exists now decides, not whether the effect listed the name as created or dropped.
        // Both scopes are looked up, since a temporary and a permanent table may share a name.
        if (const auto stored = FindTable(name, TableScope::Temporary))
            temporary.AddTable(ReadTable(*stored, TableScope::Temporary, tokens));
        else
            temporary.RemoveTable(name);
        if (!catalogue->Loaded())
            continue;   // read in full when first needed
        if (const auto stored = FindTable(name, TableScope::Persistent))
            catalogue->AddTable(ReadTable(*stored, TableScope::Persistent, tokens));
        else
            catalogue->RemoveTable(name);
    }
}

// Tells whether the commit must drop the shared catalogue. A name borne by a temporary table now
// does not count, so work on temporary tables alone leaves the shared state in place.
bool Connection::Impl::PermanentDdlInTransaction() const
{
    for (const QString& name : ddlInTransaction)
        if (!temporary.TableName(name) && catalogue->LastKnown(name))
            return true;
    return false;
}

void Connection::Impl::ResyncAfterRollback()
{
    detail::DdlEffect effect;
    effect.altered = ddlInTransaction;
    // Emptied before AfterDdl runs, because inside a transaction AfterDdl appends the names again.
    ddlInTransaction.clear();
    effect.altered.removeDuplicates();
    if (!effect.IsEmpty()) {
        DdlUndone();
        // The names go in as altered, yet AfterDdl drops those whose table no longer exists, so a
        // table created and then rolled back leaves the catalogue.
        AfterDdl(effect, nullptr);
        DdlRolledBack();
    }
}

namespace {

// Temporary tables first, then the schema.
class ConnectionTypes final : public TypeLookup {
public:
    explicit ConnectionTypes(Connection::Impl& impl) : m_impl(impl) {}

    // A temporary table hides a permanent one of the same name entirely: if it lacks the column,
    // the permanent table is not asked.
    std::optional<ColumnType> Column(QStringView table, QStringView column) const override
    {
        if (m_impl.temporary.TableName(table))
            return m_impl.temporary.Column(table, column);
        // Reached only when no temporary table matches, so work on temporary tables alone does not
        // load the schema.
        m_impl.EnsureCatalogue();
        return m_impl.catalogue->Column(table, column);
    }
    std::optional<QString> TableName(QStringView table) const override
    {
        if (auto name = m_impl.temporary.TableName(table))
            return name;
        m_impl.EnsureCatalogue();
        return m_impl.catalogue->TableName(table);
    }
    // True only if both catalogues could add their version. On false the list may already hold
    // part of it and should not be compared.
    bool AppendVersion(QList<quint64>& version) const override
    {
        return m_impl.temporary.AppendVersion(version) && m_impl.catalogue->AppendVersion(version);
    }

private:
    Connection::Impl& m_impl;
};

} // namespace

// ---- Statement -------------------------------------------------------------

namespace {
// A statement whose connection keeps it for its next Prepare of the text
// goes back there; any other is destroyed.
void LetGo(std::unique_ptr<Statement::Impl>& impl) noexcept
{
    // Called from the destructor and from move assignment, hence noexcept. After GiveBack the
    // pointer has been handed over; the reset below serves the statements without a home.
    if (impl && impl->home)
        impl->home->GiveBack(std::move(impl));
    impl.reset();
}
} // namespace

Statement::Statement(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
// The statement held so far is let go before the new one moves in. The self-check keeps an
// assignment to itself from giving its own statement away.
Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        LetGo(m_impl);
        m_impl = std::move(other.m_impl);
    }
    return *this;
}
// Goes through LetGo so that a statement with a home returns to it instead of dying with this
// object.
Statement::~Statement() { LetGo(m_impl); }

namespace {
[[noreturn]] void NoStatement()
{
    throw SqlError(QStringLiteral("the statement is not prepared"));
}
} // namespace

// Yields the Impl or throws for a statement that was moved from. NoStatement does not return, so
// the dereference after the comma is not reached; it is there to give both branches the same type.
#define TALLY_IMPL (m_impl ? *m_impl : (NoStatement(), *m_impl))

const QString& Statement::Sql() const { return TALLY_IMPL.sql; }
int Statement::ParamCount() const { return TALLY_IMPL.ParamCount(); }
QString Statement::ParamName(int index) const { return TALLY_IMPL.ParamName(index); }

// Parameters count from 1, unlike result columns, which count from 0.
void Statement::Bind(int index, const Variant& value)
{
    Impl& impl = TALLY_IMPL;
    if (index < 1 || index > impl.ParamCount())
        throw SqlError(QStringLiteral("parameter %1 out of range (the statement has %2)").arg(index).arg(impl.ParamCount()));
    impl.Bind(index, value);
}

// Accepts the name with or without its colon: ":id" and "id" bind the same parameter. An index
// below 1 from ParamIndex means there is no such name.
void Statement::Bind(QStringView name, const Variant& value)
{
    Impl& impl = TALLY_IMPL;
    const QStringView bare = name.startsWith(u':') ? name.mid(1) : name;
    const int index = impl.ParamIndex(bare);
    if (index < 1)
        throw SqlError(QStringLiteral("the statement has no parameter :%1").arg(bare.toString()));
    impl.Bind(index, value);
}

// The number of values must match exactly, and it is checked before the first is bound, so a wrong
// list leaves the bindings as they were.
void Statement::BindAll(const QList<Variant>& values)
{
    Impl& impl = TALLY_IMPL;
    if (values.size() != impl.ParamCount())
        throw SqlError(QStringLiteral("%1 values given for %2 parameters").arg(values.size()).arg(impl.ParamCount()));
    impl.BindRun(1, values.constData(), values.size());
}

// Keeps a bare pointer to the statement's Impl and reads the count once. The statement must not be
// destroyed or assigned to while the Binder is in use.
Statement::Binder::Binder(Statement& statement)
    : m_impl(statement.m_impl ? statement.m_impl.get() : (NoStatement(), nullptr)), m_count(m_impl->ParamCount())
{
}

// m_at is the number of values bound so far, so raising it first gives the next 1-based index:
// after two values the third goes to parameter 3.
void Statement::Binder::Bind(const Variant& value)
{
    if (m_at >= m_count)
        throw SqlError(QStringLiteral("%1 values given for %2 parameters").arg(m_at + 1).arg(m_count));
    m_impl->Bind(++m_at, value);
}

void Statement::Binder::Bind(const Variant* values, qsizetype count)
{
    // Measured against the parameters still free, before anything is bound. With 5 parameters and
    // 3 bound, a run of 3 throws and reports 6 values for 5.
    if (count > qsizetype(m_count - m_at))
        throw SqlError(QStringLiteral("%1 values given for %2 parameters").arg(qsizetype(m_at) + count).arg(m_count));
    m_impl->BindRun(m_at + 1, values, count);
    m_at += int(count);
}

// Takes pointers to values that lie apart, where the overload above takes values stored in a row.
void Statement::Binder::Bind(const Variant* const* values, qsizetype count)
{
    if (count > qsizetype(m_count - m_at))
        throw SqlError(QStringLiteral("%1 values given for %2 parameters").arg(qsizetype(m_at) + count).arg(m_count));
    m_impl->BindEach(m_at + 1, values, count);
    m_at += int(count);
}

// Catches too few values; the Bind calls catch too many. Without this call at the end, unbound
// parameters go unnoticed.
void Statement::Binder::Done() const
{
    if (m_at != m_count)
        throw SqlError(QStringLiteral("%1 values given for %2 parameters").arg(m_at).arg(m_count));
}

// Throws for a name the statement lacks, but does not check that every parameter was given a
// value.
void Statement::BindAll(const NamedParams& values)
{
    for (const NamedParam& p : values)
        Bind(p.name, p.value);
}

void Statement::ClearBindings() { TALLY_IMPL.ClearBindings(); }
bool Statement::Next() { return TALLY_IMPL.Next(); }

// Steps to the end and discards any rows; the count is asked for after the last step.
qint64 Statement::Execute()
{
    Impl& impl = TALLY_IMPL;
    while (impl.Next()) {
    }
    return impl.RowsAffected();
}

void Statement::Reset() { TALLY_IMPL.Reset(); }
int Statement::ColumnCount() const { return int(TALLY_IMPL.Columns().size()); }

const ResultColumn& Statement::Column(int index) const
{
    const QList<ResultColumn>& columns = TALLY_IMPL.Columns();
    if (index < 0 || index >= columns.size())
        throw SqlError(QStringLiteral("column %1 out of range").arg(index));
    return columns[index];
}

const QList<ResultColumn>& Statement::Columns() const { return TALLY_IMPL.Columns(); }

// Ignores case and returns the first match, so of two result columns with the same name the later
// can be reached by index only.
int Statement::ColumnIndex(QStringView name) const
{
    const QList<ResultColumn>& columns = TALLY_IMPL.Columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Variant Statement::Value(int index) const { return TALLY_IMPL.Value(index); }

Variant Statement::Value(QStringView name) const
{
    const int index = ColumnIndex(name);
    if (index < 0)
        throw SqlError(QStringLiteral("the result has no column %1").arg(name.toString()));
    // m_impl needs no check of its own here: ColumnIndex has already thrown for an unprepared
    // statement.
    return m_impl->Value(index);
}

bool Statement::TextUtf8(int index, const char*& data, std::size_t& size) const
{
    return TALLY_IMPL.TextUtf8(index, data, size);
}

bool Statement::IsNull(int index) const { return TALLY_IMPL.IsNull(index); }
void Statement::ReadCell(int index, CellRef& cell) const { TALLY_IMPL.ReadCell(index, cell); }
void Statement::ReadCells(CellRef* cells, int count) const { TALLY_IMPL.ReadCells(cells, count); }
qint64 Statement::RowsAffected() const { return TALLY_IMPL.RowsAffected(); }

#undef TALLY_IMPL

// ---- results held for RunTogether ------------------------------------------

namespace {

// A statement run to its end with its rows kept, for a backend that runs
// the statements of RunTogether one after another: the next statement may
// change what an unread result would still read. Until it is reset or bound
// again it answers the kept result; then it is the statement it wraps. A
// statement that could not even be prepared has no inner statement.
class HeldResult final : public Statement::Impl {
public:
    // The text is copied because Statement::Sql reads the sql field of whatever Impl it holds.
    explicit HeldResult(std::unique_ptr<Statement::Impl> inner) : m_inner(std::move(inner))
    {
        if (m_inner)
            sql = m_inner->sql;
    }
    // Starts out held with nothing but a failure, so the first Next throws the error that
    // preparing or binding raised.
    HeldResult(QString text, std::exception_ptr failure) : m_failure(std::move(failure)), m_held(true)
    {
        sql = std::move(text);
    }

    // May return null, for a text that was never prepared; the private overload throws in that
    // case.
    Statement::Impl* Inner() const { return m_inner.get(); }

    // Runs the inner statement from its start to its end.
    void Run()
    {
        // Without an inner statement the failure given to the constructor stays, ready for Next.
        if (!m_inner)
            return;
        Release();
        m_inner->Reset();
        // The failure is stored, not thrown, so the statements after this one in the batch still
        // run and the error surfaces where this result is read.
        try {
            while (m_inner->Next()) {
                const qsizetype n = m_inner->Columns().size();
                QList<Variant> row;
                row.reserve(n);
                for (qsizetype i = 0; i < n; ++i)
                    row.append(m_inner->Value(int(i)));
                m_rows.append(std::move(row));
            }
            // Copied after the last row, along with the change count, because the inner statement
            // is not asked again while the result is held.
            m_columns = m_inner->Columns();
            m_changes = m_inner->RowsAffected();
        } catch (...) {
            // Rows read before the failure are dropped: a failed run answers with its error alone.
            m_rows.clear();
            m_failure = std::current_exception();
        }
        m_held = true;
        m_at = -1;
    }
    // Forgets the kept result: the wrapper is the inner statement again.
    void Release()
    {
        // Clears a stored failure too. A wrapper with no inner statement therefore reports "not
        // prepared" from its next use on.
        m_held = false;
        m_failure = nullptr;
        m_rows.clear();
        m_columns.clear();
        m_at = -1;
    }

    int ParamCount() const override { return m_inner ? m_inner->ParamCount() : 0; }
    QString ParamName(int index) const override { return m_inner ? m_inner->ParamName(index) : QString(); }
    int ParamIndex(QStringView name) const override { return m_inner ? m_inner->ParamIndex(name) : 0; }
    void Bind(int index, const Variant& value) override
    {
        // New bindings make the kept rows stale, so they go before the inner statement is touched;
        // ClearBindings and ExecuteEach do the same.
        Release();
        Inner(u"bind")->Bind(index, value);
    }
    void ClearBindings() override
    {
        Release();
        Inner(u"bind")->ClearBindings();
    }
    void CheckReadsNow() override
    {
        if (m_inner)
            m_inner->CheckReadsNow();
    }
    bool Next() override
    {
        if (!m_held)
            return Inner(u"run")->Next();
        // The exchange clears the failure while throwing it, so a second Next finds no rows and
        // returns false.
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));   // once, as a failed run
        // With three rows m_at goes from -1 through 0, 1 and 2; the next call sets it to 3 and
        // returns false, and Row then refuses to read.
        if (m_at + 1 < m_rows.size()) {
            ++m_at;
            return true;
        }
        m_at = m_rows.size();
        return false;
    }
    // Does not rewind the kept rows: after a Reset the next step runs the inner statement anew.
    void Reset() override
    {
        Release();
        if (m_inner)
            m_inner->Reset();
    }
    const QList<ResultColumn>& Columns() override { return m_held || !m_inner ? m_columns : m_inner->Columns(); }
    Variant Value(int index) const override
    {
        if (!m_held)
            return Inner(u"read")->Value(index);
        return Row(index)[index];
    }
    // Kept values are Variants with no UTF-8 buffer to point into, so the answer is false and the
    // caller has to use Value.
    bool TextUtf8(int index, const char*& data, std::size_t& size) const override
    {
        return !m_held && Inner(u"read")->TextUtf8(index, data, size);
    }
    bool IsNull(int index) const override
    {
        if (!m_held)
            return Inner(u"read")->IsNull(index);
        return Row(index)[index].IsNull();
    }
    void ReadCell(int index, CellRef& cell) const override
    {
        if (!m_held)
            return Inner(u"read")->ReadCell(index, cell);
        // Tells only null from not null and sets no field but kind; the value of a cell marked
        // Other has to come from Value.
        cell.kind = Row(index)[index].IsNull() ? CellRef::Null : CellRef::Other;
    }
    void ReadCells(CellRef* cells, int count) const override
    {
        if (!m_held)
            return Inner(u"read")->ReadCells(cells, count);
        for (int i = 0; i < count; ++i)
            ReadCell(i, cells[i]);
    }
    qint64 RowsAffected() const override { return m_held ? m_changes : Inner(u"read")->RowsAffected(); }
    bool ExecuteEach(const QList<Variant>* rows, qsizetype count, QList<qint64>& affected) override
    {
        Release();
        return Inner(u"run")->ExecuteEach(rows, count, affected);
    }

private:
    // Used where a live statement is required: throws instead of handing out null.
    Statement::Impl* Inner(QStringView) const
    {
        if (!m_inner)
            throw SqlError(QStringLiteral("the statement is not prepared"));
        return m_inner.get();
    }
    const QList<Variant>& Row(int index) const
    {
        // Covers both ends: -1 before the first Next, and the row count after the last.
        if (m_at < 0 || m_at >= m_rows.size())
            throw SqlError(QStringLiteral("no current row"));
        if (index < 0 || index >= m_rows[m_at].size())
            throw SqlError(QStringLiteral("column %1 out of range").arg(index));
        return m_rows[m_at];
    }

    std::unique_ptr<Statement::Impl> m_inner;
    std::exception_ptr m_failure;
    // True while the answers come from the fields below or from m_failure, and not from m_inner.
    bool m_held = false;
    QList<QList<Variant>> m_rows;
    QList<ResultColumn> m_columns;
    // -1 before the first row, 0 to size - 1 on a row, size once past the last.
    qsizetype m_at = -1;
    qint64 m_changes = 0;
};

} // namespace

// ---- Connection ------------------------------------------------------------

Connection::Connection(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{
    // The back pointer EnsureCatalogue loads through; Impl keeps the address of this object, so it
    // has to stay where it is.
    m_impl->owner = this;
}

// The held write is dropped, not sent, and its failed callback is not called.
Connection::~Connection()
{
    // A write still held back goes while the backend it was made on lives.
    if (m_impl)
        m_impl->heldWrite.reset();
}

std::unique_ptr<Connection> Connection::Open(const ConnectionDescriptor& descriptor,
                                             std::shared_ptr<const RoutineRegistry> routines)
{
    // The password is looked up for PostgreSQL alone; an SQLite descriptor does not touch the
    // settings file.
    std::unique_ptr<Impl> impl = descriptor.backend == Backend::SQLite
                                     ? OpenSqlite(descriptor)
                                     : OpenPostgres(descriptor, ReadPassword(descriptor));
    impl->descriptor = descriptor;
    impl->routines = routines ? std::move(routines) : RoutineRegistry::Global();
    std::unique_ptr<Connection> connection(new Connection(std::move(impl)));
    // Comes last because by now the owner, the descriptor and the routines are all set. A throw
    // here destroys the half-made connection.
    connection->m_impl->InstallFunctions();
    return connection;
}

Backend Connection::BackendKind() const { return m_impl->Kind(); }
const ConnectionDescriptor& Connection::Descriptor() const { return m_impl->descriptor; }

Statement Connection::Prepare(const QString& sql) { return Statement(m_impl->Prepare(sql)); }

qint64 Connection::Execute(const QString& sql, const QList<Variant>& params)
{
    Statement s = Prepare(sql);
    s.BindAll(params);
    return s.Execute();
}

qint64 Connection::Execute(const QString& sql, const NamedParams& params)
{
    Statement s = Prepare(sql);
    s.BindAll(params);
    return s.Execute();
}

// The statement comes back bound but not stepped, so an error in running it can still appear at
// the caller's first Next.
Statement Connection::Query(const QString& sql, const QList<Variant>& params)
{
    Statement s = Prepare(sql);
    s.BindAll(params);
    return s;
}

Statement Connection::Query(const QString& sql, const NamedParams& params)
{
    Statement s = Prepare(sql);
    s.BindAll(params);
    return s;
}

// No row and no column both give an empty Variant. Rows after the first are ignored.
Variant Connection::QueryValue(const QString& sql, const QList<Variant>& params)
{
    Statement s = Query(sql, params);
    if (!s.Next() || s.ColumnCount() == 0)
        return Variant();
    Variant v = s.Value(0);
    // Ends the read once the value is out, so that no unread rows stay pending on the statement.
    s.Reset();
    return v;
}

void Connection::ExecuteScript(const QString& sql) { m_impl->ExecuteScript(sql); }

std::vector<Statement> Connection::RunTogether(const QList<PipelineStatement>& statements)
{
    std::vector<Statement> results;
    // Needed for more than speed: prepared takes pointers into results while it is still being
    // filled, and a reallocation would leave them dangling.
    results.reserve(size_t(statements.size()));
    QList<Statement*> prepared;
    for (const PipelineStatement& p : statements) {
        // A text the database refuses before it runs (SQLite prepares
        // against the schema) fails as that statement's run alone.
        try {
            Statement s = Prepare(p.sql);
            // Named values win when both kinds are given; the positional ones are then not looked
            // at.
            if (!p.named.isEmpty())
                s.BindAll(p.named);
            else
                s.BindAll(p.params);
            results.push_back(std::move(s));
            prepared.append(&results.back());
        } catch (const Error&) {
            // A failed text still takes its place, so results[i] belongs to statements[i]. The
            // same goes for a wrong number of values.
            results.emplace_back(std::make_unique<HeldResult>(p.sql, std::current_exception()));
        }
    }
    // results does not grow any more: the pointers stay valid.
    RunTogether(prepared);
    return results;
}

void Connection::CheckReadsNow(Statement& statement)
{
    if (!statement.m_impl)
        NoStatement();
    statement.m_impl->CheckReadsNow();
}

// Offers the whole batch to the backend at once, with a held write in front and the along
// statements behind. If the backend declines, the pieces are peeled off again and each statement
// runs by itself into a HeldResult.
void Connection::RunTogether(const QList<Statement*>& statements)
{
    QList<Statement::Impl*> impls;
    impls.reserve(statements.size());
    for (Statement* s : statements) {
        if (!s || !s->m_impl)
            NoStatement();
        Statement::Impl* impl = s->m_impl.get();
        // A statement wrapped by an earlier batch is unwrapped: its kept rows are forgotten and
        // the backend gets the inner statement.
        if (auto* held = dynamic_cast<HeldResult*>(impl)) {
            held->Release();
            impl = held->Inner();
            if (!impl)
                NoStatement();
        }
        impls.append(impl);
    }
    if (impls.isEmpty())
        return;
    // A write held back goes first, in the same pipeline (HoldBack.h); one
    // the backend cannot run itself is sent alone first.
    std::optional<Impl::HeldWrite> heldWrite;
    if (m_impl->heldWrite) {
        Statement* s = m_impl->heldWrite->statement;
        // The held write joins only inside a transaction, if the backend can run it directly and
        // it is not in this batch already; otherwise it would run twice or in a form the backend
        // does not know.
        if (m_impl->depth > 0 && s && s->m_impl && !dynamic_cast<HeldResult*>(s->m_impl.get()) &&
            !statements.contains(s)) {
            // Taken out of Impl, so nothing called from here on finds it and sends it again.
            heldWrite = std::exchange(m_impl->heldWrite, std::nullopt);
            impls.prepend(s->m_impl.get());
        } else {
            // A throw from here ends the call before any statement of the batch has run.
            m_impl->SendHeld();
        }
    }
    // Covers the stretch in which the write is neither held nor checked. It acts only if heldWrite
    // is still filled on leaving.
    HeldUnchecked heldUnchecked{heldWrite};
    // Statements waiting to go along (SendAlong), inside a transaction.
    qsizetype own = impls.size();
    // own marks where the along statements begin. A held write and three statements make own 4;
    // two more behind them make six in all, with alongFrom at 4.
    QList<Statement*> along;
    if (!m_impl->along.isEmpty() && m_impl->depth > 0) {
        // Emptied in Impl, so these statements are offered with one batch at most.
        along = std::exchange(m_impl->along, {});
        for (Statement* s : along) {
            if (!s || !s->m_impl || dynamic_cast<HeldResult*>(s->m_impl.get())) {
                along.clear();   // not a statement the backend runs itself
                impls.resize(own);
                break;
            }
            impls.append(s->m_impl.get());
        }
    }
    {
        // Puts alongFrom back to -1 on every way out, a throw included, so a later batch does not
        // take its own statements for along ones.
        struct Reset {
            qsizetype& at;
            ~Reset() { at = -1; }
        } reset{m_impl->alongFrom};
        m_impl->alongFrom = along.isEmpty() ? -1 : own;
        // True means the batch was run as a whole; false means nothing ran, and the fallbacks
        // below may start from the beginning.
        if (m_impl->RunTogether(impls)) {
            if (!along.isEmpty()) {
                m_impl->alongSent = true;
                // Compared by SendAlong::Answered, which stops being true once a further command
                // has been sent.
                m_impl->alongSentAt = m_impl->commandsSent;
            }
            if (heldWrite) {
                Impl::HeldWrite h = std::move(*heldWrite);
                // Emptied before the check, since CheckHeld calls failed itself and the guard
                // would otherwise call it a second time.
                heldWrite.reset();
                if (!h.runAlone)   // a held read's rows are its owner's
                    Impl::CheckHeld(h, [&] { return h.statement->Execute(); });
            }
            return;
        }
    }
    // Nothing ran: the held write goes alone first.
    if (heldWrite) {
        impls.removeFirst();
        --own;
        // Handed back to Impl so that SendHeld runs and checks it in the usual way; the reset
        // below disarms the guard.
        m_impl->heldWrite = std::move(*heldWrite);
        heldWrite.reset();
        m_impl->SendHeld();
    }
    // Nothing ran: what was to go along stays with its caller.
    if (!along.isEmpty()) {
        impls.resize(own);
        // Tried once more because the along statements may have been what the backend would not
        // take. With none of them, the first refusal stands.
        if (m_impl->RunTogether(impls))
            return;
    }
    for (Statement* s : statements) {
        auto* held = dynamic_cast<HeldResult*>(s->m_impl.get());
        if (!held) {
            // The wrapper takes over the statement in place, so the caller's Statement pointer
            // goes on working. One wrapped earlier is used again.
            auto wrapper = std::make_unique<HeldResult>(std::move(s->m_impl));
            held = wrapper.get();
            s->m_impl = std::move(wrapper);
        }
        // An error in one statement is kept inside its wrapper and does not stop the loop.
        held->Run();
    }
}

namespace {

// The end of a COMMIT that went through (CommitTrans, CommitTogether):
// the shared catalogue dropped after permanent DDL, the observer told.
void Committed(Connection::Impl& impl, bool permanentDdl)
{
    if (permanentDdl)
        impl.catalogue->DropShared();
    impl.ddlInTransaction.clear();
    // Told last, when the depth is already 0 and the holds are gone, so the observer sees a
    // connection outside any transaction.
    impl.Notify(Connection::TransactionEvent::Committed);
}

} // namespace

// Inner calls only raise the depth: after two BeginTrans the backend has begun once and two
// CommitTrans are needed.
void Connection::BeginTrans()
{
    if (m_impl->depth > 0 && m_impl->readTransaction)
        throw m_impl->Fail(QStringLiteral("a write transaction cannot begin inside a read transaction"));
    if (m_impl->depth == 0) {
        // Runs before the depth is raised, so a BEGIN that fails leaves the connection outside a
        // transaction.
        m_impl->Begin();
        ForgetHolds();
        m_impl->Notify(TransactionEvent::Began);
    }
    ++m_impl->depth;
}

// Inside an open write transaction this only counts a level; readTransaction stays false and
// writing remains allowed. The reverse nesting is what BeginTrans refuses.
void Connection::BeginReadTrans()
{
    if (m_impl->depth == 0) {
        m_impl->BeginRead();
        ForgetHolds();
        m_impl->readTransaction = true;
        m_impl->Notify(TransactionEvent::Began);
    }
    ++m_impl->depth;
}

void Connection::CommitTrans()
{
    if (m_impl->depth == 0)
        throw m_impl->Fail(QStringLiteral("COMMIT without a transaction"));
    // An inner commit sends nothing. The work becomes permanent with the outermost one, and a
    // later RollbackTrans still undoes it.
    if (m_impl->depth > 1) {
        --m_impl->depth;
        return;
    }
    // A failure here throws with the transaction still open, unlike one in RunBeforeCommit or in
    // the COMMIT, so the caller has to roll back.
    m_impl->SendHeld();
    RunBeforeCommit();
    m_impl->depth = 0;   // a failed commit ends the transaction too
    m_impl->readTransaction = false;
    ForgetHolds();
    // What other connections read of the permanent tables this
    // transaction changed, while it was open, may be of the state before.
    const bool permanentDdl = m_impl->PermanentDdlInTransaction();
    try {
        m_impl->Commit();
    } catch (const Error&) {
        m_impl->AfterRollback();
        throw;
    }
    Committed(*m_impl, permanentDdl);
}

// Sends the statements and the COMMIT together, with counts[i] the rows expected of statements[i].
// NotSent means the transaction is still open and the caller must run the statements and commit by
// the ordinary way.
Connection::CommitOutcome Connection::CommitTogether(const QList<Statement*>& statements, const QList<qint64>& counts)
{
    if (m_impl->depth != 1 || m_impl->readTransaction || !m_impl->along.isEmpty() ||
        statements.size() != counts.size())
        return CommitOutcome::NotSent;
    QList<Statement::Impl*> impls;
    impls.reserve(statements.size() + 1);
    for (Statement* s : statements) {
        if (!s || !s->m_impl || dynamic_cast<HeldResult*>(s->m_impl.get()))
            return CommitOutcome::NotSent;
        impls.append(s->m_impl.get());
    }
    // The work given for the commit runs first (a failing one rolls back
    // and throws, as in CommitTrans); what it sends goes before the
    // statements.
    RunBeforeCommit();
    // A write held back goes first, counted as it was held (HoldBack.h),
    // and is checked as CommitTrans checks it.
    QList<qint64> all = counts;
    std::optional<Impl::HeldWrite> held;
    if (m_impl->heldWrite) {
        Statement* s = m_impl->heldWrite->statement;
        // The write can join only with a row count to test. A held read has runAlone set and is
        // refused, as is a write that is among the statements itself.
        if (m_impl->heldWrite->runAlone || m_impl->heldWrite->expected < 0 || !s || !s->m_impl ||
            dynamic_cast<HeldResult*>(s->m_impl.get()) || statements.contains(s))
            return CommitOutcome::NotSent;
        held = std::exchange(m_impl->heldWrite, std::nullopt);
        impls.prepend(s->m_impl.get());
        // Keeps counts and impls in step: counts 1 and 3 with a held write expecting 1 become 1,
        // 1, 3, the held one first.
        all.prepend(held->expected);
    }
    if (impls.isEmpty())
        return CommitOutcome::NotSent;
    HeldUnchecked heldUnchecked{held};
    const bool permanentDdl = m_impl->PermanentDdlInTransaction();
    // Three answers: empty when nothing was sent, true when committed, false when the statements
    // went but were not committed.
    std::optional<bool> committed;
    try {
        committed = m_impl->CommitTogether(impls, all);
    } catch (const Error&) {
        // The COMMIT failed: the transaction ended rolled back.
        m_impl->depth = 0;
        ForgetHolds();
        m_impl->AfterRollback();
        throw;
    }
    if (!committed) {
        // The exchange also empties held, so the guard does not report a failure for a write that
        // was not sent.
        m_impl->heldWrite = std::exchange(held, std::nullopt);   // still held, unsent
        return CommitOutcome::NotSent;
    }
    // After false the depth stays at 1: the transaction is still the caller's to end.
    if (*committed) {
        m_impl->depth = 0;
        ForgetHolds();
    }
    if (held) {
        Impl::HeldWrite h = std::move(*held);
        held.reset();
        Impl::CheckHeld(h, [&] { return h.statement->Execute(); });
    }
    if (!*committed)
        return CommitOutcome::NotCommitted;
    Committed(*m_impl, permanentDdl);
    return CommitOutcome::Committed;
}

// Ends the whole transaction from whatever depth: 3 goes straight to 0. At depth 0 it does
// nothing, so an error handler may call it after the transaction has already ended.
void Connection::RollbackTrans()
{
    if (m_impl->depth == 0)
        return;
    // The state is cleared before the backend is asked, so a failing ROLLBACK still leaves the
    // connection counted as outside a transaction.
    m_impl->depth = 0;
    m_impl->readTransaction = false;
    m_impl->heldWrite.reset();   // undone with the transaction, unsent
    ForgetHolds();
    try {
        m_impl->Rollback();
    } catch (const Error&) {
        m_impl->AfterRollback();
        throw;
    }
    m_impl->AfterRollback();
}

// Joins a transaction that is already open, and then neither commits nor rolls back: a throw from
// work passes to whoever began it.
void Connection::RunInTransaction(const std::function<void()>& work)
{
    if (m_impl->depth > 0) {
        work();
        return;
    }
    BeginTrans();
    try {
        work();
        CommitTrans();
    } catch (...) {
        // A commit that failed in the database or in its work before the
        // commit has ended the transaction already (this does nothing); one
        // whose held write failed has not.
        RollbackTrans();
        throw;
    }
}

bool Connection::InReadTransaction() const { return m_impl->depth > 0 && m_impl->readTransaction; }

void Connection::SetTransactionObserver(std::function<void(TransactionEvent)> observer)
{
    m_impl->transactionObserver = std::move(observer);
}

int Connection::TransDepth() const { return m_impl->depth; }

namespace {
// Shared by the three savepoint calls, so a bad name or a missing transaction is refused before
// the backend is reached.
void CheckSavepoint(Connection::Impl& impl, const QString& name)
{
    if (!detail::IsPlainIdentifier(name))
        throw impl.Fail(QStringLiteral("\"%1\" is not a valid savepoint name").arg(name));
    if (impl.depth == 0)
        throw impl.Fail(QStringLiteral("savepoints need a transaction"));
}
} // namespace

// Notes and pending work belong to a single transaction, so this runs at each begin and each end.
void Connection::ForgetHolds()
{
    m_holds.clear();
    m_beforeCommit.clear();
}

// The first work given under a key stands and later ones are dropped until it has been taken to
// run. Outside a transaction the call does nothing.
void Connection::BeforeCommit(const QString& key, std::function<void()> work)
{
    if (m_impl->depth == 0)
        return;
    for (const auto& given : std::as_const(m_beforeCommit))
        if (given.first == key)
            return;
    m_beforeCommit.append({key, std::move(work)});
}

void Connection::RunBeforeCommit()
{
    // Work given while the work runs is run too.
    while (!m_beforeCommit.isEmpty()) {
        // Taken off the list before it runs, in the order given. The work may then add more, even
        // under its own key, and a roll-back that clears the list does not destroy the function
        // being run.
        const auto work = m_beforeCommit.takeFirst().second;
        try {
            work();
        } catch (...) {
            try {
                RollbackTrans();
            } catch (const Error&) {
                // The work's own failure is the one to report.
            }
            throw;
        }
    }
}

// Searches from the innermost savepoint outwards, so the newest note wins. The pointer is good
// only until the holds next change.
TransactionHold* Connection::FindHold(const QString& key)
{
    for (qsizetype i = m_holds.size() - 1; i >= 0; --i) {
        const auto found = m_holds[i].holds.find(key);
        if (found != m_holds[i].holds.end())
            return &found.value();
    }
    return nullptr;
}

void Connection::NoteHold(const QString& key, TransactionHold hold)
{
    if (m_impl->depth == 0)
        return;
    // Level 0 belongs to the transaction itself and bears no savepoint name; it is made at the
    // first need.
    if (m_holds.isEmpty())
        m_holds.append(HoldLevel{});
    m_holds.last().holds.insert(key, hold);
}

namespace {
// The level of the innermost open savepoint of that name; -1 when there is none.
qsizetype HoldLevelOf(const auto& levels, const QString& name)
{
    // Stops at 1 so that level 0 is not taken for a savepoint. With levels base, a, b, a the name
    // a gives 3, the innermost.
    for (qsizetype i = levels.size() - 1; i >= 1; --i)
        if (levels[i].savepoint == name)
            return i;
    return -1;
}
} // namespace

void Connection::Savepoint(const QString& name)
{
    CheckSavepoint(*m_impl, name);
    // The backend goes first: if it refuses, no level is added for a savepoint that does not
    // exist.
    m_impl->Savepoint(name);
    if (m_holds.isEmpty())
        m_holds.append(HoldLevel{});
    m_holds.append(HoldLevel{name, {}});
}

void Connection::RollbackToSavepoint(const QString& name)
{
    CheckSavepoint(*m_impl, name);
    // What the savepoint's levels noted is undone (a failing roll-back
    // leaves the transaction unsure: then nothing is kept).
    const qsizetype level = HoldLevelOf(m_holds, name);
    if (level < 0) {
        ForgetHolds();
    } else {
        // The savepoint stays open after the roll-back, so its level is kept but emptied: base, a,
        // b rolled back to a leaves base and an empty a.
        m_holds.resize(level + 1);
        m_holds[level].holds.clear();
    }
    try {
        m_impl->RollbackToSavepoint(name);
    } catch (...) {
        ForgetHolds();
        throw;
    }
    // Copied because the resync clears the list and fills it again.
    const QStringList touched = m_impl->ddlInTransaction;
    m_impl->ResyncAfterRollback();
    m_impl->ddlInTransaction = touched;   // a later roll-back may undo more
}

void Connection::ReleaseSavepoint(const QString& name)
{
    CheckSavepoint(*m_impl, name);
    m_impl->ReleaseSavepoint(name);
    // The released levels' holds pass to the level around them, the inner
    // ones last (they are the newer).
    const qsizetype level = HoldLevelOf(m_holds, name);
    if (level < 0)
        return;
    // HoldLevelOf returns 1 or more for a match, so there is a level around it.
    HoldLevel& outer = m_holds[level - 1];
    // Later inserts replace earlier ones: if base, a and b note the same key as 1, 2 and 3,
    // releasing a leaves base with 3.
    for (qsizetype i = level; i < m_holds.size(); ++i)
        for (auto it = m_holds[i].holds.cbegin(); it != m_holds[i].holds.cend(); ++it)
            outer.holds.insert(it.key(), it.value());
    m_holds.resize(level);
}

void Connection::SetStatementSavepoints(bool on)
{
    m_impl->statementSavepoints = on;
    m_impl->SetStatementSavepoints(on);
}

bool Connection::StatementSavepoints() const { return m_impl->statementSavepoints; }

void Connection::SetBusyTimeout(int ms)
{
    // A negative time is taken as 0. The descriptor is changed only after the backend accepted the
    // value, so it keeps describing the setting in force; SetStatementTimeout works alike.
    m_impl->SetBusyTimeout(std::max(0, ms));
    m_impl->descriptor.busyTimeoutMs = std::max(0, ms);
}

void Connection::SetStatementTimeout(int ms)
{
    m_impl->SetStatementTimeout(std::max(0, ms));
    m_impl->descriptor.statementTimeoutMs = std::max(0, ms);
}

void Connection::Interrupt() { m_impl->Interrupt(); }

void Connection::SetProtectedColumns(QList<ProtectedColumn> columns)
{
    // Stored before the backend is told, so that it finds the new list when it reacts.
    m_impl->protectedColumns = std::move(columns);
    m_impl->ProtectedColumnsChanged();
}

void Connection::SetClientStatements(bool on) { m_impl->clientStatements = on; }

bool Connection::ClientStatements() const { return m_impl->clientStatements; }

void Connection::SetReadCheck(ReadCheck check) { m_impl->readCheck = std::move(check); }

QStringList Connection::Tables() { return m_impl->TableList(TableScope::Persistent); }
QStringList Connection::TemporaryTables() { return m_impl->TableList(TableScope::Temporary); }
bool Connection::TableExists(const QString& table) { return m_impl->FindTable(table, TableScope::Any).has_value(); }

QList<ColumnInfo> Connection::Columns(const QString& table)
{
    // Turns the caller's spelling into the stored one, which ColumnList is then asked for; Indexes
    // does the same.
    const auto stored = m_impl->FindTable(table, TableScope::Any);
    if (!stored)
        throw m_impl->Fail(QStringLiteral("no such table: %1").arg(table));
    return m_impl->ColumnList(*stored, TableScope::Any);
}

QList<QPair<QString, QList<ColumnInfo>>> Connection::TablesWithColumns()
{
    return m_impl->PersistentColumns();
}

QList<QPair<QString, QList<ColumnInfo>>> Connection::Impl::PersistentColumns()
{
    QList<QPair<QString, QList<ColumnInfo>>> tables;
    for (const QString& name : TableList(TableScope::Persistent))
        tables.append({name, ColumnList(name, TableScope::Persistent)});
    return tables;
}

QList<IndexInfo> Connection::Indexes(const QString& table)
{
    const auto stored = m_impl->FindTable(table, TableScope::Any);
    if (!stored)
        throw m_impl->Fail(QStringLiteral("no such table: %1").arg(table));
    return m_impl->IndexList(*stored);
}

const TypeLookup& Connection::Types()
{
    // Made at the first call and kept, so the returned reference lasts as long as the connection.
    if (!m_types)
        m_types = std::make_unique<ConnectionTypes>(*m_impl);
    return *m_types;
}

std::shared_ptr<TypeCatalogue> Connection::Catalogue() const { return m_impl->catalogue; }

// A null pointer is ignored, because the other methods use the catalogue without checking it.
void Connection::SetCatalogue(std::shared_ptr<TypeCatalogue> catalogue)
{
    if (catalogue)
        m_impl->catalogue = std::move(catalogue);
}

QString Connection::SchemaStamp() { return m_impl->SchemaStamp(); }

const RoutineRegistry& Connection::Routines() const { return *m_impl->routines; }
void Connection::InstallFunctions() { m_impl->InstallFunctions(); }
QString Connection::LastError() const { return m_impl->lastError; }
qint64 Connection::RowsAffected() const { return m_impl->rowsAffected; }

// ---- statements sent along (SendAlong.h) ---------------------------------

SendAlong::SendAlong(Connection& connection, QList<Statement*> statements, int timeoutMs) : m_connection(connection)
{
    Connection::Impl& impl = connection.Internals();
    impl.alongSent = false;
    impl.alongTimeoutMs = timeoutMs;
    // Outside a transaction, or on SQLite, the list stays empty: nothing goes along and Sent stays
    // false, so the caller runs the statements itself.
    impl.along = impl.depth > 0 && impl.Kind() == Backend::PostgreSQL ? std::move(statements) : QList<Statement*>{};
}

SendAlong::~SendAlong()
{
    Connection::Impl& impl = m_connection.Internals();
    // The list holds bare pointers to the caller's statements, so what was not sent must not
    // outlive this object.
    impl.along.clear();
    impl.alongSent = false;
    impl.alongTimeoutMs = -1;
}

bool SendAlong::Sent() const { return m_connection.Internals().alongSent; }

// Holds only while the batch the statements went with is the last command sent and the transaction
// is still open.
bool SendAlong::Answered() const
{
    const Connection::Impl& impl = m_connection.Internals();
    return impl.alongSent && impl.alongSentAt == impl.commandsSent && impl.depth > 0;
}

// Runs the write and compares its row count. A throw and a wrong count both call failed first, so
// the owner has undone its work before the error reaches the caller.
void Connection::Impl::CheckHeld(HeldWrite& held, const std::function<qint64()>& run)
{
    qint64 changed = 0;
    try {
        changed = run();
    } catch (...) {
        if (held.failed)
            held.failed();
        throw;
    }
    if (changed != held.expected) {
        if (held.failed)
            held.failed();
        throw SqlError(held.countText);
    }
}

void Connection::Impl::SendHeld()
{
    if (!heldWrite)
        return;
    HeldWrite held = std::move(*heldWrite);
    // Emptied before running. The runAlone of a held read calls RunTogether, which looks at
    // heldWrite itself and would come back here.
    heldWrite.reset();
    if (held.runAlone) {
        held.runAlone();   // held.keep owns the statement meanwhile
        return;
    }
    CheckHeld(held, [&] { return held.statement->Execute(); });
}

namespace HoldBack {

// False means nothing was held and the caller has to run the statement now. One write at a time
// can be held, on PostgreSQL and inside a write transaction.
bool Hold(Connection& connection, Statement& statement, std::shared_ptr<void> keep, qint64 expected,
          const QString& countText, std::function<void()> failed)
{
    Connection::Impl& impl = connection.Internals();
    if (impl.Kind() != Backend::PostgreSQL || impl.depth == 0 || impl.readTransaction || impl.heldWrite)
        return false;
    // The statement is stored by address; keep shares ownership of whatever it lives in, so it
    // outlasts the caller.
    impl.heldWrite = Connection::Impl::HeldWrite{&statement, std::move(keep), expected, countText, std::move(failed), {}};
    return true;
}

bool HoldRead(Connection& connection, Statement& statement, std::shared_ptr<void> keep)
{
    Connection::Impl& impl = connection.Internals();
    if (impl.Kind() != Backend::PostgreSQL || impl.depth == 0 || impl.readTransaction || impl.heldWrite)
        return false;
    Statement* held = &statement;
    // runAlone marks this as a read: its rows are left for the owner, and the expected count of 0
    // is not tested.
    impl.heldWrite = Connection::Impl::HeldWrite{held, std::move(keep), 0, QString(), nullptr,
                                                 [&connection, held] { connection.RunTogether(QList<Statement*>{held}); }};
    return true;
}

bool Holds(const Connection& connection)
{
    return const_cast<Connection&>(connection).Internals().heldWrite.has_value();
}

bool Holds(const Connection& connection, const Statement& statement)
{
    const auto& held = const_cast<Connection&>(connection).Internals().heldWrite;
    // Compared by address: another Statement with the same text does not match.
    return held && held->statement == &statement;
}

void Send(Connection& connection) { connection.Internals().SendHeld(); }

// Drops the write unsent and without calling failed, so undoing any work tied to it is left to the
// caller.
void Forget(Connection& connection) { connection.Internals().heldWrite.reset(); }

// The write still goes out and a wrong count still throws; only the callback is cut, for an owner
// that no longer wants to be told.
void Disown(Connection& connection)
{
    if (auto& held = connection.Internals().heldWrite)
        held->failed = nullptr;
}

} // namespace HoldBack

} // namespace platform::sql
