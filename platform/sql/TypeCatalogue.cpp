/*
 * Turns declared column types into field types, and keeps a lock-guarded map of table definitions
 * under case-folded names. Load and Refresh query the connection first and take the lock only to
 * merge or store the result, so lookups are not held up by the queries. Writers that alter the map
 * finish with Changed, which gives the catalogue a new version and drops the shared data. Lookups
 * take the lock shared and hand out copies, so a result stays valid after later changes.
 */
#include "platform/sql/TypeCatalogue.h"

#include <QRegularExpression>
#include <mutex>

namespace platform::sql {

namespace {

// The match in ParseDeclaredType is exact against text already lowered and simplified, so a name
// must be lower case with single spaces, or it is never found.
struct TypeWord {
    const char* name;
    FieldType type;
};

// Base names of declared types, compared ignoring case.
constexpr TypeWord TypeWords[] = {
    {"varchar", FieldType::String},
    {"character varying", FieldType::String},
    {"varchar2", FieldType::String},
    {"nvarchar", FieldType::WideString},
    {"national character varying", FieldType::WideString},
    {"char", FieldType::FixedChar},
    {"character", FieldType::FixedChar},
    {"nchar", FieldType::FixedChar},
    {"bpchar", FieldType::Memo},
    {"text", FieldType::Memo},
    {"clob", FieldType::Memo},
    {"citext", FieldType::Memo},
    {"ntext", FieldType::WideMemo},
    {"int", FieldType::Integer},
    {"integer", FieldType::Integer},
    {"int4", FieldType::Integer},
    {"mediumint", FieldType::Integer},
    {"smallint", FieldType::SmallInt},
    {"int2", FieldType::SmallInt},
    {"tinyint", FieldType::SmallInt},
    {"bigint", FieldType::LargeInt},
    {"int8", FieldType::LargeInt},
    {"serial", FieldType::AutoInc},
    {"bigserial", FieldType::AutoInc},
    {"bit", FieldType::Boolean},
    {"bool", FieldType::Boolean},
    {"boolean", FieldType::Boolean},
    {"real", FieldType::Float},
    {"float", FieldType::Float},
    {"float4", FieldType::Float},
    {"float8", FieldType::Float},
    {"double", FieldType::Float},
    {"double precision", FieldType::Float},
    {"money", FieldType::Currency},
    {"smallmoney", FieldType::Currency},
    {"numeric", FieldType::FMTBcd},
    {"decimal", FieldType::FMTBcd},
    {"date", FieldType::Date},
    {"time", FieldType::Time},
    {"time without time zone", FieldType::Time},
    {"datetime", FieldType::DateTime},
    {"datetime2", FieldType::DateTime},
    {"smalldatetime", FieldType::DateTime},
    {"timestamp", FieldType::DateTime},
    {"timestamp without time zone", FieldType::DateTime},
    {"timestamptz", FieldType::DateTime},
    {"timestamp with time zone", FieldType::DateTime},
    {"blob", FieldType::Blob},
    {"image", FieldType::Blob},
    {"bytea", FieldType::Blob},
    {"varbinary", FieldType::VarBytes},
    {"binary", FieldType::Bytes},
    {"uniqueidentifier", FieldType::Guid},
    {"uuid", FieldType::Guid},
};

} // namespace

// Works in stages: tally_ domains return early, then the text is split into a base name and its
// arguments, the base is looked up in TypeWords, and the switch adjusts type and size from the
// arguments. For example, "NUMERIC(10,2)" gives base "numeric" and args 10 and 2, and ends as BCD
// with precision 10 and scale 2.
ColumnType ParseDeclaredType(QStringView declared)
{
    ColumnType result;
    QString text = declared.trimmed().toString().toLower();
    // Our PostgreSQL text domains: tally_vc20, tally_nvc20, tally_ch2, tally_text ...
    static const QRegularExpression domain(QStringLiteral("^tally_(vc|nvc|ch|nch)(\\d+)$"));
    if (text.startsWith(u"tally_")) {
        const auto m = domain.match(text);
        if (m.hasMatch()) {
            const QString kind = m.captured(1);
            // "tally_nvc20" captures "nvc" and "20", giving WideString of size 20; ch and nch both
            // become FixedChar.
            result.type = kind == u"vc" ? FieldType::String : kind == u"nvc" ? FieldType::WideString : FieldType::FixedChar;
            result.size = m.captured(2).toInt();
            return result;
        }
        if (text == u"tally_text")
            result.type = FieldType::Memo;
        else if (text == u"tally_ntext")
            result.type = FieldType::WideMemo;
        else if (text == u"tally_guid") {
            result.type = FieldType::Guid;
            result.size = 38;
        }
        // A tally_ name that matched nothing above returns with the default type; it does not
        // reach the general rules below.
        return result;
    }
    // Cut a COLLATE clause and modifiers such as "PRIMARY KEY" that some
    // declared types carry along.
    const qsizetype collate = text.indexOf(QLatin1StringView(" collate "));
    if (collate >= 0)
        text.truncate(collate);
    QList<int> args;
    QString base = text;
    const qsizetype open = text.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = text.indexOf(u')', open);
        // Without a closing parenthesis the length is -1, which takes the rest of the text, so
        // "varchar(20" still yields 20.
        const QString inside = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        for (const QString& part : inside.split(u',')) {
            const QString p = part.trimmed();
            // -1 stands for "max" in the switch below; an argument that is not a number becomes 0.
            args.append(p == u"max" ? -1 : p.toInt());
        }
        // Text after the parentheses belongs to the name: "timestamp(6) with time zone" becomes
        // "timestamp with time zone", which TypeWords lists.
        base = text.left(open) + (close < 0 ? QString() : text.mid(close + 1));
    }
    // Removes the blank left by forms such as "numeric (10,2)" and collapses inner runs of spaces,
    // as the exact comparison needs.
    base = base.simplified();
    if (base.endsWith(QLatin1StringView(" unsigned")))
        base.chop(9);
    bool found = false;
    for (const TypeWord& w : TypeWords) {
        if (base == QLatin1StringView(w.name)) {
            result.type = w.type;
            found = true;
            break;
        }
    }
    // The order of the tests decides when several fit: a name containing both "int" and "char"
    // becomes LargeInt. Without any match the default type stays, and arguments are ignored in
    // either case.
    if (!found) {
        // SQLite affinity rules for anything else.
        if (base.contains(u"int"))
            result.type = FieldType::LargeInt;
        else if (base.contains(u"char") || base.contains(u"clob") || base.contains(u"text"))
            result.type = FieldType::Memo;
        else if (base.contains(u"real") || base.contains(u"floa") || base.contains(u"doub"))
            result.type = FieldType::Float;
        return result;
    }
    switch (result.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar:
        // A bare "char" means one character, while a bare "varchar" has no limit and gets size 0,
        // which the check below turns into a memo. "nvarchar(max)" arrives with -1 and becomes
        // WideMemo, "varchar(max)" Memo.
        if (args.isEmpty())
            result.size = result.type == FieldType::FixedChar ? 1 : 0;
        else if (args[0] < 0)
            result.type = result.type == FieldType::WideString ? FieldType::WideMemo : FieldType::Memo;
        else
            result.size = args[0];
        if (result.type != FieldType::Memo && result.type != FieldType::WideMemo && result.size == 0)
            result.type = result.type == FieldType::WideString ? FieldType::WideMemo : FieldType::Memo;
        break;
    case FieldType::Memo:
        // bpchar is listed as Memo because it is unbounded without a length; "bpchar(5)" becomes
        // FixedChar of size 5.
        if (base == u"bpchar" && !args.isEmpty() && args[0] > 0) {
            result.type = FieldType::FixedChar;
            result.size = args[0];
        }
        break;
    case FieldType::FMTBcd:
        result.precision = args.value(0, 0);
        result.scale = args.value(1, 0);
        // BCD is used only up to 18 digits with at most 4 decimals: "numeric(18,4)" qualifies,
        // "numeric(19,6)" stays FMTBcd, and so does a bare "numeric", whose precision is 0.
        if (result.precision > 0 && result.precision <= 18 && result.scale <= 4)
            result.type = FieldType::BCD;
        break;
    case FieldType::Float:
        break;
    case FieldType::Guid:
        result.size = 38;
        break;
    case FieldType::Bytes:
    case FieldType::VarBytes:
        // "varbinary(max)" becomes Blob; without an argument the size is 0.
        if (!args.isEmpty() && args[0] < 0)
            result.type = FieldType::Blob;
        else
            result.size = args.value(0, 0);
        break;
    default:
        break;
    }
    return result;
}

// Both m_tables and m_removed are keyed this way, so every access must go through it:
// "TSalCollect" and "tsalcollect" reach the same entry.
QString TypeCatalogue::Key(QStringView name)
{
    return name.toString().toCaseFolded();
}

void TypeCatalogue::Load(Connection& connection)
{
    QHash<QString, TableDef> tables;
    for (const auto& [name, columns] : connection.TablesWithColumns()) {
        TableDef def;
        def.name = name;
        for (const ColumnInfo& info : columns) {
            ColumnType column;
            column.table = name;
            column.column = info.name;
            // The auto-increment flag takes precedence over the reported type, so such a column is
            // AutoInc whatever its integer width.
            column.type = info.autoIncrement ? FieldType::AutoInc : info.type;
            column.size = info.size;
            column.precision = info.precision;
            column.scale = info.scale;
            def.columns.append(column);
        }
        tables.insert(Key(name), def);
    }
    // Held from here to the end, so readers see either the old tables or the complete new set, and
    // no spelling recorded meanwhile is lost between merge and swap.
    std::unique_lock lock(m_mutex);
    // Keep spellings the live schema folded away.
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const auto known = m_tables.constFind(it.key());
        if (known == m_tables.cend())
            continue;
        // Only an all-lower-case live name may have been folded; one with capitals is taken as the
        // schema's own spelling and replaces the known one.
        if (it->name == it->name.toLower() && known->name.compare(it->name, Qt::CaseInsensitive) == 0)
            it->name = known->name;
        for (ColumnType& c : it->columns) {
            // Repeated for each column since the table name may just have changed; it must precede
            // the continue below.
            c.table = it->name;
            if (c.column != c.column.toLower())
                continue;
            for (const ColumnType& k : known->columns)
                if (k.column.compare(c.column, Qt::CaseInsensitive) == 0) {
                    c.column = k.column;
                    break;
                }
        }
    }
    // Tables absent from the new read disappear here without passing into m_removed.
    m_tables = std::move(tables);
    m_loaded = true;
    Changed();
}

// One counter serves the whole process, so two catalogues never hold the same version number and a
// version identifies both the catalogue and its state.
quint64 NextLookupVersion()
{
    static std::atomic<quint64> last = 0;
    return ++last;
}

bool TypeCatalogue::AppendVersion(QList<quint64>& version) const
{
    version.append(m_version.load());
    return true;
}

bool TypeCatalogue::Loaded() const
{
    std::shared_lock lock(m_mutex);
    return m_loaded;
}

// Takes no lock itself: Table, RemoveTable and AddTable each lock m_mutex, which is not recursive,
// so calling them with it held could deadlock.
void TypeCatalogue::Refresh(Connection& connection, const QString& table)
{
    if (!connection.TableExists(table)) {
        // Moves the definition to m_removed, where LastKnown still finds its spellings.
        RemoveTable(table);
        return;
    }
    TableDef def;
    const std::optional<TableDef> known = Table(table);
    def.name = table;
    for (const ColumnInfo& info : connection.Columns(table)) {
        ColumnType column;
        column.column = info.name;
        // As in Load, a known spelling is used only where the live name is all lower case:
        // "custno" takes over a known "CustNo".
        if (known && info.name == info.name.toLower())
            for (const ColumnType& k : known->columns)
                if (k.column.compare(info.name, Qt::CaseInsensitive) == 0)
                    column.column = k.column;
        column.type = info.autoIncrement ? FieldType::AutoInc : info.type;
        column.size = info.size;
        column.precision = info.precision;
        column.scale = info.scale;
        def.columns.append(column);
    }
    // A caller passing a name with capitals sets the spelling; an all-lower-case one keeps what
    // was known.
    if (known && table == table.toLower())
        def.name = known->name;
    for (ColumnType& c : def.columns)
        c.table = def.name;
    AddTable(std::move(def));
}

void TypeCatalogue::AddTable(TableDef table)
{
    for (ColumnType& c : table.columns)
        c.table = table.name;
    std::unique_lock lock(m_mutex);
    // The move is only a cast, so Key still reads an intact name. An existing definition under the
    // same key is replaced.
    m_tables.insert(Key(table.name), std::move(table));
    Changed();
}

void TypeCatalogue::RemoveTable(QStringView name)
{
    std::unique_lock lock(m_mutex);
    const QString key = Key(name);
    const auto it = m_tables.constFind(key);
    if (it == m_tables.cend())
        return;
    // Must come before the erase, which invalidates the iterator. An unknown name has already
    // returned, leaving the version as it was.
    m_removed.insert(key, *it);
    m_tables.erase(it);
    Changed();
}

std::optional<TableDef> TypeCatalogue::LastKnown(QStringView name) const
{
    std::shared_lock lock(m_mutex);
    const QString key = Key(name);
    auto it = m_tables.constFind(key);
    // A current definition wins over a removed one, since AddTable leaves the old entry in
    // m_removed.
    if (it != m_tables.cend())
        return *it;
    it = m_removed.constFind(key);
    if (it != m_removed.cend())
        return *it;
    return std::nullopt;
}

void TypeCatalogue::Clear()
{
    std::unique_lock lock(m_mutex);
    m_tables.clear();
    m_removed.clear();
    m_loaded = false;
    Changed();
}

void TypeCatalogue::SetSpelling(QStringView table, const QString& spelling, const QStringList& columnSpellings)
{
    std::unique_lock lock(m_mutex);
    auto it = m_tables.find(Key(table));
    if (it == m_tables.end())
        return;
    // Accepts only a difference in case, so the entry's key still fits its name.
    if (!spelling.isEmpty() && spelling.compare(it->name, Qt::CaseInsensitive) == 0)
        it->name = spelling;
    for (ColumnType& c : it->columns) {
        c.table = it->name;
        for (const QString& s : columnSpellings)
            if (s.compare(c.column, Qt::CaseInsensitive) == 0) {
                // The first spelling that matches wins; columns without a match keep theirs.
                c.column = s;
                break;
            }
    }
    Changed();
}

// The caller must hold m_mutex exclusively, because m_shared is not atomic. The reset gives up
// only the catalogue's own reference.
void TypeCatalogue::Changed()
{
    m_version = NextLookupVersion();
    m_shared.reset();
}

// Needs the exclusive lock because it may store m_shared; connections asking at once therefore get
// one object. make runs with the lock held, so it must not call back into this catalogue. A null
// result is not remembered, and the next call runs make again.
std::shared_ptr<TypeCatalogue::Shared> TypeCatalogue::SharedData(const std::function<std::shared_ptr<Shared>()>& make)
{
    std::unique_lock lock(m_mutex);
    if (!m_shared)
        m_shared = make();
    return m_shared;
}

// Leaves the version alone, as the table definitions have not changed.
void TypeCatalogue::DropShared()
{
    std::unique_lock lock(m_mutex);
    m_shared.reset();
}

std::optional<TableDef> TypeCatalogue::Table(QStringView name) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_tables.constFind(Key(name));
    if (it == m_tables.cend())
        return std::nullopt;
    return *it;
}

QStringList TypeCatalogue::TableNames() const
{
    std::shared_lock lock(m_mutex);
    QStringList names;
    for (const TableDef& t : m_tables)
        names.append(t.name);
    // The hash has no stable order, so sorting is what makes the list predictable.
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::optional<ColumnType> TypeCatalogue::Column(QStringView table, QStringView column) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_tables.constFind(Key(table));
    if (it == m_tables.cend())
        return std::nullopt;
    for (const ColumnType& c : it->columns)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

std::optional<QString> TypeCatalogue::TableName(QStringView table) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_tables.constFind(Key(table));
    if (it == m_tables.cend())
        return std::nullopt;
    return it->name;
}

// An unknown table gives nullopt, which differs from a known table with an empty column list.
std::optional<QList<ColumnType>> TypeCatalogue::Columns(QStringView table) const
{
    std::shared_lock lock(m_mutex);
    const auto it = m_tables.constFind(Key(table));
    if (it == m_tables.cend())
        return std::nullopt;
    return it->columns;
}

} // namespace platform::sql
