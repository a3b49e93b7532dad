// The rewriter: walks the syntax tree of a statement with the schema at
// hand, records edits on the text and renders the native statements.

#include "platform/sql/SqlRewriter.h"

#include "platform/core/Errors.h"
#include "platform/sql/Collation.h"
#include "platform/sql/Money.h"
#include "platform/sql/SqlRewriterInternal.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <unordered_map>

namespace platform::sql {

using namespace ast;
using namespace detail;

namespace {

QString Lower(QStringView s) { return s.toString().toLower(); }

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString AsciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

QString QuoteName(const QString& s)
{
    QString body = s;
    body.replace(u'"', QStringLiteral("\"\""));
    return u'"' + body + u'"';
}

QString QuoteText(const QString& s)
{
    QString body = s;
    body.replace(u'\'', QStringLiteral("''"));
    return u'\'' + body + u'\'';
}

bool IsRegularName(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            if (!c.isLetterOrNumber() && !c.isMark())
                return false;
            continue;
        }
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
        if (!letter && !(i > 0 && u >= '0' && u <= '9'))
            return false;
    }
    return true;
}

// Full, a store kept by text drops the half of its values used longest ago
// (`used`: the stamp of a value's last use), so texts used once (a document
// read by its key written into the text) push out each other, not the
// texts run again and again.
template <class Kept>
void DropOldHalf(QHash<QString, Kept>& kept)
{
    if (kept.isEmpty())
        return;
    std::vector<quint64> uses;
    uses.reserve(size_t(kept.size()));
    for (const Kept& k : std::as_const(kept))
        uses.push_back(k.used);
    const auto middle = uses.begin() + qsizetype((uses.size() - 1) / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const quint64 newestDropped = *middle;
    kept.removeIf([&](const auto& it) { return it.value().used <= newestDropped; });
}

} // namespace

// ---- the session: temporary tables and the schema ---------------------------

// Case-insensitive hashing and comparison of names (ASCII letters folded),
// usable with a QStringView key for lookups.
struct NameHash {
    using is_transparent = void;
    size_t operator()(QStringView s) const noexcept
    {
        size_t h = 14695981039346656037ull;
        for (QChar c : s) {
            char16_t u = c.unicode();
            if (u >= 'A' && u <= 'Z')
                u = char16_t(u + ('a' - 'A'));
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    }
    size_t operator()(const QString& s) const noexcept { return (*this)(QStringView(s)); }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            char16_t x = a[i].unicode(), y = b[i].unicode();
            if (x >= 'A' && x <= 'Z')
                x = char16_t(x + ('a' - 'A'));
            if (y >= 'A' && y <= 'Z')
                y = char16_t(y + ('a' - 'A'));
            if (x != y)
                return false;
        }
        return true;
    }
};

class SqlRewriter::Impl : public TypeLookup {
public:
    struct Temp {
        TempTable table;
        std::unordered_map<QString, int, NameHash, NameEqual> index;   // column → position
    };
    using Temps = std::unordered_map<QString, Temp, NameHash, NameEqual>;
    // Kept tables: dropped as the session sees them, emptied and still in
    // the database, by "#name" in lower case, with the shape and the steps
    // that made them (TempTable::shape and steps; nothing else is used).
    using Kept = std::unordered_map<QString, TempTable, NameHash, NameEqual>;

    Backend backend;
    const TypeLookup* lookup = nullptr;
    Temps temps;   // by "#name"
    Kept kept;
    // temps and kept when the open transaction began.
    struct AtBegin {
        Temps temps;
        Kept kept;
    };
    std::optional<AtBegin> atBegin;
    // Inside a batch's run (BatchBegan): a kept table with steps may be
    // taken back.
    int batches = 0;
    // CREATE TABLE texts whose taken-back steps had to be undone (the
    // batch did not make them again in their order): a table made by one
    // is dropped for good, not kept, so that a batch that does not make
    // its steps in the same order on every run pays no emptying and
    // undoing each time.
    QSet<QString> unkept;
    QHash<QString, ColumnType> functionTypes;   // by lower-case name
    SqlRewriter::ColumnLister lister;
    // New at every change of the lookup or the function types.
    quint64 version = NextLookupVersion();
    void Changed() { version = NextLookupVersion(); }
    // The temporary and kept tables' version: equal contents answer the
    // same number (a batch that drops and creates a table of the same
    // shape on every run leaves the renderings after it valid), a content
    // not seen before a new one.
    quint64 tempsVersion = 0;
    QHash<QString, quint64> contentVersions;
    void TempsChanged()
    {
        QString content;
        std::vector<const Temps::value_type*> live;
        for (const auto& entry : temps)
            live.push_back(&entry);
        std::sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->first < b->first; });
        for (const auto* entry : live) {
            const TempTable& t = entry->second.table;
            content += entry->first + QChar(1) + t.name + QChar(1) + t.shape + QChar(1);
            for (const TempStep& step : t.steps)
                content += step.sql + QChar(5);
            content += QChar(6);
            for (const TempStep& step : t.pending)
                content += step.sql + QChar(5);
            content += QChar(1);
            for (qsizetype i = 0; i < t.columns.size(); ++i) {
                const ColumnType& c = t.columns[i];
                content += c.table + QChar(2) + c.column + QChar(2);
                for (const int n : {int(c.type), c.size, c.precision, c.scale, int(i < t.notNull.size() && t.notNull[i])}) {
                    content += QString::number(n);
                    content += u',';
                }
            }
            content += QChar(3);
        }
        content += QChar(4);
        std::vector<const Kept::value_type*> parked;
        for (const auto& entry : kept)
            parked.push_back(&entry);
        std::sort(parked.begin(), parked.end(), [](auto* a, auto* b) { return a->first < b->first; });
        for (const auto* entry : parked) {
            content += entry->first + QChar(1) + entry->second.shape + QChar(1);
            for (const TempStep& step : entry->second.steps)
                content += step.sql + QChar(5);
            content += QChar(3);
        }
        if (const auto it = contentVersions.constFind(content); it != contentVersions.cend()) {
            tempsVersion = *it;
            return;
        }
        if (contentVersions.size() >= 256)
            contentVersions.clear();
        tempsVersion = NextLookupVersion();
        contentVersions.insert(content, tempsVersion);
    }
    // Set when a rendering asked the live schema through the lister (not
    // versioned: such a rendering is not kept).
    mutable bool listed = false;
    struct KeptRendering {
        QList<quint64> version;
        std::shared_ptr<const SqlRewriter::SingleStatement> statement;
        quint64 used = 0;   // keptUses when last rendered or found
    };
    mutable QHash<QString, KeptRendering> keptSingles;   // by text and variable types
    static constexpr int KeptLimit = 1024;   // values in each store, then DropOldHalf
    // Statements in a text that parsed, by text: parsing reads nothing but
    // the text.
    struct KeptCount {
        size_t statements = 0;
        quint64 used = 0;
    };
    mutable QHash<QString, KeptCount> counted;
    mutable quint64 keptUses = 0;   // the stores' use stamps

    const TempTable* KeptTable(QStringView name) const
    {
        if (kept.empty() || !name.startsWith(u'#'))
            return nullptr;
        const auto it = kept.find(name);
        return it == kept.end() ? nullptr : &it->second;
    }

    // Whether a taken-back table has steps pending.
    bool AnyPending() const
    {
        for (const auto& entry : temps)
            if (!entry.second.table.pending.empty())
                return true;
        return false;
    }

    explicit Impl(Backend b, const TypeLookup* l) : backend(b), lookup(l) { TempsChanged(); }

    const Temp* FindTemp(QStringView name) const
    {
        if (temps.empty() || !name.startsWith(u'#'))
            return nullptr;
        const auto it = temps.find(name);
        return it == temps.end() ? nullptr : &it->second;
    }

    const TempTable* Temp(QStringView name) const
    {
        const struct Temp* t = FindTemp(name);
        return t ? &t->table : nullptr;
    }

    void SetTemp(const QString& key, const TempTable& table)
    {
        struct Temp t{table, {}};
        for (int i = 0; i < int(table.columns.size()); ++i)
            t.index.emplace(table.columns[i].column, i);
        temps.insert_or_assign(key, std::move(t));
    }

    std::optional<ColumnType> Column(QStringView table, QStringView column) const override
    {
        if (const struct Temp* t = FindTemp(table)) {
            const auto it = t->index.find(column);
            if (it == t->index.end())
                return std::nullopt;
            return t->table.columns[it->second];
        }
        return lookup ? lookup->Column(table, column) : std::nullopt;
    }

    std::optional<QString> TableName(QStringView table) const override
    {
        if (const TempTable* t = Temp(table))
            return t->name;
        return lookup ? lookup->TableName(table) : std::nullopt;
    }

    std::optional<QList<ColumnType>> Columns(QStringView table) const override
    {
        if (const TempTable* t = Temp(table))
            return t->columns;
        if (lookup) {
            if (auto cols = lookup->Columns(table))
                return cols;
        }
        if (!lister)
            return std::nullopt;
        listed = true;
        return lister(table);
    }

    bool AppendVersion(QList<quint64>& out) const override
    {
        out.append(version);
        out.append(tempsVersion);
        out.append(batches > 0 ? 1 : 0);   // a CREATE TABLE may take back a table with steps
        return !lookup || lookup->AppendVersion(out);
    }
};

namespace {

// The statements that undo a taken-back table's pending steps, last made
// first: its added columns dropped. `key` is the table's "#name" in lower case.
std::vector<NativeSql> UndoSteps(Backend backend, const QString& key, const TempTable& t)
{
    std::vector<NativeSql> out;
    const QString table = QuoteName(key.toLower());
    for (auto it = t.pending.rbegin(); it != t.pending.rend(); ++it) {
        if (backend == Backend::SQLite) {
            for (auto c = it->columns.rbegin(); c != it->columns.rend(); ++c)
                out.push_back({QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, *c), {}, {}});
        } else {
            QStringList drops;
            for (auto c = it->columns.rbegin(); c != it->columns.rend(); ++c)
                drops.append(QStringLiteral("DROP COLUMN ") + *c);
            out.push_back({QStringLiteral("ALTER TABLE %1 %2").arg(table, drops.join(QStringLiteral(", "))), {}, {}});
        }
    }
    return out;
}

// Whether a spelled name (quoted or not) is `name`, ignoring case.
bool SpelledIs(QStringView spelled, QStringView name)
{
    if (spelled.size() >= 2 && spelled.front() == u'"' && spelled.back() == u'"')
        spelled = spelled.mid(1, spelled.size() - 2);
    return SameName(spelled, name);
}

// ---- the renderer of one statement -------------------------------------------

struct OutCol {
    QString name;
    XType type;
    // SQLite: the most decimals of its values when their doubles are those
    // of their decimal values (DoubleExactScale).
    std::optional<int> exact = std::nullopt;
};
using Cols = std::vector<OutCol>;

struct Source {
    QString key;              // lower-case alias, or the table name
    QString table;            // a table of the schema or a temporary table
    QString visible;          // the name as the statement refers to it
    const Cols* cols = nullptr;   // a derived table or a common table expression
};

struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
    const Cols* aliases = nullptr;   // select-list names visible in ORDER BY
};

// Functions rewritten by template: {n} is the n-th argument, {nT} the
// argument read as a timestamp (cast unless it is a date already). A
// DATEDIFF rule is named after the unit it counts. A date's year, month
// and day are read with date_part: its double holds each of them exactly
// and casts to an integer cheaper than EXTRACT's numeric.
struct FunctionRule {
    const char* name;
    int args;
    FieldType result;
    const char* sqlite;
    const char* postgres;
};

const FunctionRule FunctionRules[] = {
    {"getdate", 0, FieldType::DateTime, "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')",
     "CAST(statement_timestamp() AS timestamp(0))"},
    {"newid", 0, FieldType::Guid,
     "('{' || hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' || "
     "substr('89AB', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)) || '}')",
     "('{' || upper(CAST(gen_random_uuid() AS text)) || '}')"},
    // SQL Server's LEN does not count trailing blanks.
    {"len", 1, FieldType::Integer, "length(rtrim({0}))", "length(rtrim(CAST({0} AS text)))"},
    // The code point of the first character (voucher finder: the number box
    // tells ASCII digits from the characters the text rule takes as equal).
    {"unicode", 1, FieldType::Integer, "unicode({0})", "ascii(CAST({0} AS text))"},
    {"year", 1, FieldType::Integer, "CAST(strftime('%Y', {0}) AS INTEGER)", "CAST(date_part('year', {0T}) AS integer)"},
    {"month", 1, FieldType::Integer, "CAST(strftime('%m', {0}) AS INTEGER)", "CAST(date_part('month', {0T}) AS integer)"},
    {"day", 1, FieldType::Integer, "CAST(strftime('%d', {0}) AS INTEGER)", "CAST(date_part('day', {0T}) AS integer)"},
    // DATEDIFF counts the boundaries crossed from {1} to {2}.
    {"datediff:day", 3, FieldType::Integer, "CAST(julianday(date({2})) - julianday(date({1})) AS INTEGER)",
     "(CAST({2} AS date) - CAST({1} AS date))"},
    {"datediff:month", 3, FieldType::Integer,
     "((CAST(strftime('%Y', {2}) AS INTEGER) - CAST(strftime('%Y', {1}) AS INTEGER)) * 12 + "
     "CAST(strftime('%m', {2}) AS INTEGER) - CAST(strftime('%m', {1}) AS INTEGER))",
     "((CAST(date_part('year', {2T}) AS integer) - CAST(date_part('year', {1T}) AS integer)) * 12 + "
     "CAST(date_part('month', {2T}) AS integer) - CAST(date_part('month', {1T}) AS integer))"},
    {"datediff:year", 3, FieldType::Integer,
     "(CAST(strftime('%Y', {2}) AS INTEGER) - CAST(strftime('%Y', {1}) AS INTEGER))",
     "(CAST(date_part('year', {2T}) AS integer) - CAST(date_part('year', {1T}) AS integer))"},
};

const FunctionRule* FindRule(QStringView name)
{
    for (const FunctionRule& r : FunctionRules) {
        if (name == QLatin1String(r.name))
            return &r;
    }
    return nullptr;
}

// Markers that stand for the operands in texts of Collation.h.
const QChar ValueMarker(0xE000);
const QChar PatternMarker(0xE001);

class Renderer {
public:
    Renderer(const SqlRewriter::Impl& rw, const Batch& batch, const VariableTypes& variables)
        : m_rw(rw), m_b(batch), m_vars(variables), m_be(rw.backend), m_em(batch.text)
    {
    }

    RenderedStatement Statement(const Stmt& st)
    {
        NameEdits(st.first, st.end);
        ForgetKeptIn(st.first, st.end, &st);
        SettleCrossed(st);
        switch (st.kind) {
        case StmtKind::Select: SelectStatement(st); break;
        case StmtKind::Insert: Insert(st); break;
        case StmtKind::Update: Update(st); break;
        case StmtKind::Delete: Delete(st); break;
        case StmtKind::CreateTable: CreateTable(st); break;
        case StmtKind::CreateIndex: CreateIndex(st); break;
        case StmtKind::Drop: Drop(st); break;
        case StmtKind::AlterColumn: AlterColumn(st); break;
        case StmtKind::AlterTable: AlterTable(st); break;
        case StmtKind::Truncate: Truncate(st); break;
        case StmtKind::Analyze: Analyze(st); break;
        case StmtKind::If:
            Fail(st.first, QStringLiteral("IF is run by the batch interpreter"));
        case StmtKind::Declare:
            Fail(st.first, QStringLiteral("DECLARE is run by the batch interpreter"));
        case StmtKind::Exec:
            Fail(st.first, QStringLiteral("EXEC is run by the batch interpreter"));
        }
        if (!m_forgetFirst.empty())
            m_out.statements.insert(m_out.statements.begin(), m_forgetFirst.begin(), m_forgetFirst.end());
        return std::move(m_out);
    }

    std::optional<RenderedStatement> ForgetKept(int first, int end) { return ForgetKeptIn(first, end, nullptr); }

    // A kept table (emptied instead of dropped) that a statement names is
    // dropped for good before it, so the statement runs as on a dropped
    // table (its error is the database's); the CREATE TABLE of one takes
    // it back (CreateTable). `st` null: the statements are the result.
    std::optional<RenderedStatement> ForgetKeptIn(int first, int end, const Stmt* st)
    {
        if (m_rw.kept.empty() && (st || !m_rw.AnyPending()))
            return std::nullopt;
        int created = st && st->kind == StmtKind::CreateTable && st->temporaryTarget ? st->target.Last() : -1;
        // SELECT ... INTO a session table takes a kept one back too (SelectInto).
        if (st && st->kind == StmtKind::Select && st->query && !st->query->terms.empty()) {
            const QuerySpec* spec = st->query->terms[0].spec;
            if (spec && spec->intoFirst >= 0 && T(spec->into.Last()).kind == TokenKind::TempName)
                created = spec->into.Last();
        }
        for (int i = first; i < end; ++i) {
            if (T(i).kind != TokenKind::TempName || i == created)
                continue;
            const QString name = Lower(NameValue(i));
            ForgetTable(name);
            // A condition or a value reads the table: its pending steps
            // are undone first, so that it reads what a fresh table gives.
            if (const TempTable* t = st ? nullptr : m_rw.Temp(name); t && !t->pending.empty())
                SettleTable(name, *t);
        }
        if (st || (m_out.forgets.empty() && m_out.settles.empty()))
            return std::nullopt;
        RenderedStatement r;
        r.statements = std::move(m_forgetFirst);
        r.forgets = std::move(m_out.forgets);
        r.settles = std::move(m_out.settles);
        return r;
    }

    // A kept table dropped for good before the statement (once).
    void ForgetTable(const QString& name)
    {
        if (!m_rw.KeptTable(name) || std::find(m_out.forgets.begin(), m_out.forgets.end(), name) != m_out.forgets.end())
            return;
        m_out.forgets.push_back(name);
        m_forgetFirst.push_back({QStringLiteral("DROP TABLE ") + Spell(name), {}, {}});
    }

    // A taken-back table's pending steps undone before the statement (once):
    // the table is then as its statements made it, and is not kept.
    void SettleTable(const QString& name, const TempTable& t)
    {
        if (t.pending.empty() || std::find(m_out.settles.begin(), m_out.settles.end(), name) != m_out.settles.end())
            return;
        m_out.settles.push_back(name);
        for (NativeSql& n : UndoSteps(m_be, name, t))
            m_forgetFirst.push_back(std::move(n));
    }

    // A statement that names a taken-back table with steps pending (added
    // columns it has in the database but not yet as its statements made
    // it). Its pending steps are undone first unless the statement gives
    // what it gives on the fresh table: it writes the table (an INSERT
    // into it, an UPDATE, a DELETE, a TRUNCATE), names it once, names no
    // column that is a pending one, has no "*", and an INSERT lists the
    // columns it fills. The steps themselves (AlterTable; CreateIndex,
    // which undoes them) and a DROP of the table decide for themselves.
    void SettleCrossed(const Stmt& st)
    {
        if (!m_rw.AnyPending() || st.kind == StmtKind::Drop)
            return;
        std::vector<std::pair<QString, int>> named;
        for (int i = st.first; i < st.end; ++i) {
            if (T(i).kind != TokenKind::TempName)
                continue;
            const QString name = Lower(NameValue(i));
            auto it = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == name; });
            if (it == named.end())
                named.push_back({name, 1});
            else
                ++it->second;
        }
        for (const auto& [name, count] : named) {
            const TempTable* t = m_rw.Temp(name);
            if (!t || t->pending.empty())
                continue;
            const bool target = !st.target.Empty() && SameName(NameValue(st.target.Last()), name);
            if (target && (st.kind == StmtKind::CreateIndex || (st.kind == StmtKind::AlterTable && !st.columnDefs.empty())))
                continue;
            if (!Crosses(st, *t, target, count))
                SettleTable(name, *t);
        }
    }

    bool Crosses(const Stmt& st, const TempTable& t, bool target, int count) const
    {
        if (count != 1)
            return false;
        switch (st.kind) {
        case StmtKind::Insert:
            if (!target)
                return false;
            break;
        case StmtKind::Update:
        case StmtKind::Delete:
        case StmtKind::Truncate:
            break;
        default:
            return false;
        }
        QStringList columns;
        for (const TempStep& step : t.pending)
            columns += step.columns;
        if (st.kind == StmtKind::Insert && st.columns.empty())
            return false;
        for (int i = st.first; i < st.end; ++i) {
            const TokenKind k = T(i).kind;
            if (k == TokenKind::Operator && Text(i) == u"*")
                return false;
            if (k != TokenKind::Word && k != TokenKind::QuotedName)
                continue;
            const QString value = NameValue(i);
            for (const QString& c : columns)
                if (SpelledIs(c, value))
                    return false;
        }
        return true;
    }

    // The statement that empties a kept table. SQLite deletes the rows (its
    // truncation of a table without a condition). PostgreSQL deletes them
    // too while the table is small: a TRUNCATE gives the table a new file,
    // which is catalogue work and makes the session plan every kept
    // statement on the table again. No autovacuum visits session tables,
    // so the dead rows a DELETE leaves are bounded: the query answers
    // whether a row lies at or past block KeptDeleteBlocks (a fill appends
    // its rows at the end of the file), and then deletes nothing and the
    // table is truncated instead (NativeSql::whenTrue), as a large one is.
    static constexpr int KeptDeleteBlocks = 16;
    NativeSql EmptyTable(const QString& name) const
    {
        const QString spelled = Spell(name);
        if (Lite())
            return {QStringLiteral("DELETE FROM ") + spelled, {}, {}};
        NativeSql n;
        n.sql = QStringLiteral("WITH qx_large AS (SELECT EXISTS (SELECT 1 FROM %1 WHERE ctid >= CAST('(%2,0)' AS tid)) "
                               "AS large), qx_emptied AS (DELETE FROM %1 WHERE NOT (SELECT large FROM qx_large)) "
                               "SELECT large FROM qx_large")
                    .arg(spelled)
                    .arg(KeptDeleteBlocks);
        n.whenTrue = QStringLiteral("TRUNCATE ") + spelled;
        return n;
    }

    // A session table a drop may keep: made by a CREATE TABLE and unchanged since.
    bool Keepable(const QString& name) const
    {
        const TempTable* t = m_rw.Temp(name);
        return t && !t->shape.isEmpty();
    }

    NativeSql Condition(const Expr& e)
    {
        NameEdits(e.first, e.end);
        Scope sc;
        Walk(&e, sc);
        NativeSql n;
        n.sql = QStringLiteral("SELECT CASE WHEN ") + m_em.Render(From(e), To(e), &n.parameters)
              + QStringLiteral(" THEN 1 ELSE 0 END");
        return n;
    }

    NativeSql Value(const Expr& e)
    {
        NameEdits(e.first, e.end);
        Scope sc;
        Walk(&e, sc);
        NativeSql n;
        n.sql = QStringLiteral("SELECT ") + m_em.Render(From(e), To(e), &n.parameters);
        return n;
    }

    std::optional<RenderedStatement> DropIfExists(const Stmt& st)
    {
        if (st.kind != StmtKind::If || st.elseStmt || !st.thenStmt)
            return std::nullopt;
        const Stmt& drop = *st.thenStmt;
        if (drop.kind != StmtKind::Drop || drop.dropKind != Kw::TABLE || drop.ifExists || drop.dropNames.size() != 1)
            return std::nullopt;
        const Expr* c = st.condition;
        if (c->kind != ExprKind::IsNull || !c->negated || c->a->kind != ExprKind::Function)
            return std::nullopt;
        const Expr* f = c->a;
        if (!SameName(NameValue(f->name.Last()), u"object_id") || f->args.empty() || f->args.size() > 2
            || f->args[0]->kind != ExprKind::String)
            return std::nullopt;
        const ObjectRef ref = ObjectOf(StringValue(m_b.text, T(f->args[0]->first)));
        const QString dropped = NameValue(drop.dropNames[0].Last());
        if (!ref.temporary || !SameName(ref.name, dropped))
            return std::nullopt;
        RenderedStatement r;
        if (m_rw.KeptTable(dropped))
            return r;   // dropped as the session sees it: nothing to do
        if (Keepable(dropped)) {
            r.statements.push_back(EmptyTable(dropped));
            r.parks.push_back(Lower(dropped));
            return r;
        }
        r.statements.push_back({QStringLiteral("DROP TABLE IF EXISTS ") + Spell(dropped), {}, {}});
        r.tempChanges.push_back({Lower(dropped), std::nullopt});
        return r;
    }

private:
    const SqlRewriter::Impl& m_rw;
    const Batch& m_b;
    const VariableTypes& m_vars;
    Backend m_be;
    Emitter m_em;
    RenderedStatement m_out;

    std::deque<Cols> m_cols;
    std::deque<Scope> m_scopes;
    struct CteEntry {
        QString key;
        const Cols* cols;
    };
    std::vector<CteEntry> m_ctes;
    std::vector<const Expr*> m_concats;   // "+" rendered as "||"
    std::vector<const Expr*> m_digitTexts;  // casts of integers to text: never padded
    // Text expressions that can never be longer than the given number of
    // characters whatever the rows hold: literals, casts to a sized text and
    // joins of those.
    std::unordered_map<const Expr*, int> m_bounded;
    // Text columns of stored tables (of the schema or session tables, not
    // derived ones) with their declared sizes: the table refuses a longer
    // value, so none is read back (0: unsized).
    std::unordered_map<const Expr*, int> m_storedText;
    // Exact-number columns of stored tables with the most decimals their
    // declared type holds (ExactScale, DoubleExactScale).
    std::unordered_map<const Expr*, int> m_storedScale;
    // SQLite: columns of derived tables and common table expressions whose
    // values are exact to the given scale (OutCol::exact).
    std::unordered_map<const Expr*, int> m_derivedExact;
    std::vector<NativeSql> m_forgetFirst;   // drops of kept tables, run first
    std::vector<std::pair<const QuerySpec*, const Scope*>> m_specScopes;
    int m_wrapCount = 0;

    // UPDATE ... FROM that repeats its target: unqualified columns of that
    // instance are qualified with its name.
    const Source* m_selfSource = nullptr;

    bool Lite() const { return m_be == Backend::SQLite; }

    // ---- text helpers ----------------------------------------------------------

    const Token& T(int i) const { return m_b.tokens[i]; }
    int P(int tok) const { return T(tok).pos; }
    int E(int tok) const { return T(tok).End(); }
    template <class N>
    int From(const N& n) const { return P(n.first); }
    template <class N>
    int To(const N& n) const { return E(n.end - 1); }
    QStringView Text(int tok) const { return TokenText(m_b.text, T(tok)); }

    QString NameValue(int tok) const
    {
        switch (T(tok).kind) {
        case TokenKind::QuotedName: return QuotedNameValue(m_b.text, T(tok));
        case TokenKind::String:
        case TokenKind::NString: return StringValue(m_b.text, T(tok));
        default: return Text(tok).toString();
        }
    }

    [[noreturn]] void Fail(int tok, const QString& message) const { ThrowSqlSyntax(m_b.text, P(tok), message); }

    QString Render(int from, int to, QStringList* params) { return m_em.Render(from, to, params); }

    // ---- names -----------------------------------------------------------------

    QString Spell(const QString& value) const
    {
        if (value.startsWith(u'#'))
            return QuoteName(value.toLower());
        if (IsRegularName(value) && !IsReservedWord(m_be, value))
            return value;
        return QuoteName(Lite() ? value : AsciiLower(value));
    }

    void NameEdits(int first, int end)
    {
        const auto& ids = m_b.identifiers;
        for (auto it = std::lower_bound(ids.begin(), ids.end(), first); it != ids.end() && *it < end; ++it) {
            const QString spelled = Spell(NameValue(*it));
            if (spelled != Text(*it))
                m_em.Replace(P(*it), E(*it), spelled);
        }
        if (!Lite()) {
            const auto& bare = m_b.bareAliases;
            for (auto it = std::lower_bound(bare.begin(), bare.end(), first); it != bare.end() && *it < end; ++it)
                m_em.Wrap(P(*it), E(*it), QStringLiteral("AS "), QString());
        }
        for (const auto& [a, b] : m_b.schemaPrefixes) {
            if (a >= first && b < end)
                m_em.Delete(P(a), P(b));
        }
    }

    // ---- parameters ------------------------------------------------------------

    const ColumnType* Variable(int tok) const
    {
        const auto it = m_vars.constFind(Text(tok).toString().toLower());
        if (it == m_vars.cend())
            Fail(tok, QStringLiteral("Must declare the scalar variable \"%1\"").arg(Text(tok)));
        return &*it;
    }

    Parts ParamParts(int tok, const XType& type) const
    {
        const QString name = Text(tok).toString().toLower();
        if (Lite() || !type.Known())
            return {EmitPart::P(name)};
        return {EmitPart::T(QStringLiteral("CAST(")), EmitPart::P(name),
                EmitPart::T(QStringLiteral(" AS ") + PgCastType(type) + u')')};
    }

    // ---- scopes ----------------------------------------------------------------

    const Cols* CteCols(const QString& key) const
    {
        for (auto it = m_ctes.rbegin(); it != m_ctes.rend(); ++it) {
            if (it->key == key)
                return it->cols;
        }
        return nullptr;
    }

    std::optional<XType> SourceColumn(const Source& src, const QString& col) const
    {
        if (src.cols) {
            for (const OutCol& c : *src.cols) {
                if (SameName(c.name, col))
                    return c.type;
            }
            return std::nullopt;
        }
        if (auto c = m_rw.Column(src.table, col))
            return FromColumn(*c);
        return std::nullopt;
    }

    // The columns of a source in order; nullopt when they are unknown.
    std::optional<Cols> SourceColumns(const Source& src) const
    {
        if (src.cols)
            return *src.cols;
        const auto list = m_rw.Columns(src.table);
        if (!list)
            return std::nullopt;
        Cols out;
        for (const ColumnType& c : *list)
            out.push_back({c.column, FromColumn(c)});
        return out;
    }

    struct Resolved {
        XType type;
        const Source* source = nullptr;
        const Scope* scope = nullptr;
    };

    Resolved Resolve(const Name& n, const Scope& sc) const
    {
        const QString col = NameValue(n.Last());
        if (n.parts.size() >= 2) {
            const QString q = Lower(NameValue(n.parts[n.parts.size() - 2]));
            for (const Scope* s = &sc; s; s = s->outer) {
                for (const Source& src : s->sources) {
                    if (src.key == q)
                        return {SourceColumn(src, col).value_or(XType{}), &src, s};
                }
            }
            return {};
        }
        for (const Scope* s = &sc; s; s = s->outer) {
            const Source* found = nullptr;
            XType type;
            int count = 0;
            for (const Source& src : s->sources) {
                if (auto t = SourceColumn(src, col)) {
                    ++count;
                    found = &src;
                    type = *t;
                }
            }
            if (count == 1)
                return {type, found, s};
            if (count > 1)
                return {};
            if (s->aliases) {
                for (const OutCol& c : *s->aliases) {
                    if (SameName(c.name, col))
                        return {c.type, nullptr, s};
                }
            }
        }
        return {};
    }

    void AddTable(const TableRef* tr, Scope& sc)
    {
        switch (tr->kind) {
        case TableRef::Kind::Named: {
            Source src;
            const QString table = NameValue(tr->name.Last());
            src.visible = tr->alias >= 0 ? NameValue(tr->alias) : table;
            src.key = Lower(src.visible);
            src.table = table;
            if (tr->name.parts.size() == 1)
                src.cols = CteCols(Lower(table));
            if (tr->hintFirst >= 0)
                m_em.Delete(P(tr->hintFirst), E(tr->hintEnd - 1));
            sc.sources.push_back(src);
            break;
        }
        case TableRef::Kind::Derived: {
            Source src;
            src.visible = NameValue(tr->alias);
            src.key = Lower(src.visible);
            src.cols = Query(tr->query, sc.outer);
            sc.sources.push_back(src);
            break;
        }
        case TableRef::Kind::Join:
            AddTable(tr->left, sc);
            AddTable(tr->right, sc);
            break;
        }
    }

    void WalkJoins(const TableRef* tr, const Scope& sc)
    {
        if (tr->kind != TableRef::Kind::Join)
            return;
        WalkJoins(tr->left, sc);
        WalkJoins(tr->right, sc);
        if (tr->on)
            Walk(tr->on, sc);
    }

    // ---- queries ---------------------------------------------------------------

    bool RefersTo(const Query* q, const QString& key) const
    {
        const auto& ids = m_b.identifiers;
        for (auto it = std::lower_bound(ids.begin(), ids.end(), q->first); it != ids.end() && *it < q->end; ++it) {
            if (Lower(NameValue(*it)) == key)
                return true;
        }
        return false;
    }

    // Walks a query; returns the columns of its first term.
    const Cols* Query(const ast::Query* q, const Scope* outer)
    {
        const size_t cteMark = m_ctes.size();
        bool recursive = false;
        for (const Cte& c : q->ctes) {
            Cols* cols = &m_cols.emplace_back();
            const QString key = Lower(NameValue(c.nameToken));
            const bool selfRef = RefersTo(c.query, key);
            if (selfRef) {
                recursive = true;
                m_ctes.push_back({key, cols});
            }
            const Cols* inner = Query(c.query, outer);
            *cols = *inner;
            for (size_t i = 0; i < c.columns.size() && i < cols->size(); ++i)
                (*cols)[i].name = NameValue(c.columns[i]);
            if (!selfRef)
                m_ctes.push_back({key, cols});
        }
        if (recursive)
            m_em.Replace(P(q->withToken), E(q->withToken), QStringLiteral("WITH RECURSIVE"));

        const Cols* out = nullptr;
        const Scope* firstScope = nullptr;
        const bool sole = q->terms.size() == 1;
        for (const QueryTerm& term : q->terms) {
            const Cols* tc;
            if (term.spec) {
                const Scope* scope = nullptr;
                tc = Spec(term.spec, outer, &scope);
                if (!firstScope)
                    firstScope = scope;
                if (term.spec->top && !sole)
                    m_em.Replace(From(term), To(term),
                                 {EmitPart::T(QStringLiteral("SELECT * FROM (")), EmitPart::R(From(term), To(term)),
                                  EmitPart::T(QStringLiteral(" LIMIT ")), EmitPart::R(From(*term.spec->top), To(*term.spec->top)),
                                  EmitPart::T(QStringLiteral(") AS tally_top%1").arg(++m_wrapCount))});
            } else {
                tc = Query(term.paren, outer);
                if (Lite())
                    m_em.Wrap(From(term), To(term), QStringLiteral("SELECT * FROM "),
                              QStringLiteral(" AS tally_part%1").arg(++m_wrapCount));
            }
            if (!out)
                out = tc;
        }
        if (!sole && out) {
            // The values of a later term may be inexact.
            Cols* first = &m_cols.emplace_back(*out);
            for (OutCol& c : *first)
                c.exact.reset();
            out = first;
        }
        if (!q->orderBy.empty()) {
            Scope& os = m_scopes.emplace_back();
            if (sole && firstScope) {
                os = *firstScope;
            } else {
                os.outer = outer;
            }
            os.aliases = out;
            OrderItems(q->orderBy, os);
            if (!Lite() && sole && q->terms[0].spec)
                OrderGroupedSource(*q->terms[0].spec, q->orderBy);
        }
        const QuerySpec* only = sole ? q->terms[0].spec : nullptr;
        if (only && only->top)
            m_em.Replace(From(*q), To(*q),
                         {EmitPart::R(From(*q), To(*q)), EmitPart::T(QStringLiteral(" LIMIT ")),
                          EmitPart::R(From(*only->top), To(*only->top))});
        m_ctes.resize(cteMark);
        return out;
    }

    // On SQLite an expression that is not a bare column sorts and groups
    // with the binary rule unless it is given the gateway's collation.
    void CollateKey(const Expr* e, const XType& t)
    {
        if (Lite() && IsText(t.type) && !IsBareColumn(e))
            m_em.Wrap(From(*e), To(*e), QStringLiteral("("), u')' + CollateSql(m_be));
    }

    void OrderItems(const std::vector<OrderItem>& items, const Scope& sc)
    {
        for (const OrderItem& item : items) {
            CollateKey(item.expr, Walk(item.expr, sc));
            // SQL Server sorts NULL as the lowest value; PostgreSQL as the highest.
            if (!Lite())
                m_em.Wrap(From(*item.expr), E(item.end - 1), QString(), NullsOrder(item.desc));
        }
    }

    // The name parts of a bare column (parentheses looked through), or null.
    static const Name* BareColumnName(const Expr* e)
    {
        while (e && e->kind == ExprKind::Paren)
            e = e->a;
        return e && e->kind == ExprKind::Column ? &e->name : nullptr;
    }

    bool SameParts(const Name& a, const Name& b) const
    {
        if (a.parts.size() != b.parts.size())
            return false;
        for (size_t i = 0; i < a.parts.size(); ++i)
            if (!SameName(NameValue(a.parts[i]), NameValue(b.parts[i])))
                return false;
        return true;
    }

    // SELECT * FROM (SELECT ... GROUP BY k1, k2 ...) g [WHERE ...] ORDER BY
    // k2, k1 on PostgreSQL: the grouped query gets the same ORDER BY as well
    // (GROUP BY ... ORDER BY k2 NULLS FIRST, k1 NULLS FIRST). The server
    // plans a subquery without knowing the order its reader asks for: it
    // groups by its own sort (NULLs last) or hash and then sorts the grouped
    // rows again for the outer NULLS FIRST, and that outer sort priced the
    // parallel grouping out (a serial hash aggregate that spills, twice the
    // time on a million lines). Told the order inside, it groups in that
    // order with parallel workers and the outer sort falls away. Only an
    // ordering hint: the outer ORDER BY stays and alone decides the order.
    // Each outer item must be a bare column that names an output column of
    // the grouped query which is itself a bare grouping key, so that the
    // inner ORDER BY of that key is valid and sorts by the same value.
    void OrderGroupedSource(const QuerySpec& outerSpec, const std::vector<OrderItem>& order)
    {
        if (outerSpec.groupBy.size() || outerSpec.having || outerSpec.distinctToken >= 0 || outerSpec.from.size() != 1 ||
            outerSpec.items.size() != 1 || outerSpec.items[0].kind != SelectItem::Kind::Star ||
            outerSpec.items[0].expr->name.parts.size() > 0)
            return;
        const TableRef* derived = outerSpec.from[0];
        if (derived->kind != TableRef::Kind::Derived || !derived->query)
            return;
        const ast::Query& inner = *derived->query;
        if (inner.terms.size() != 1 || !inner.terms[0].spec || !inner.orderBy.empty() || !inner.ctes.empty())
            return;
        const QuerySpec& g = *inner.terms[0].spec;
        if (g.groupBy.empty() || g.top || g.intoFirst >= 0)
            return;
        const QString alias = derived->alias >= 0 ? NameValue(derived->alias) : QString();
        Parts parts{EmitPart::R(From(inner), To(inner)), EmitPart::T(QStringLiteral(" ORDER BY "))};
        for (size_t i = 0; i < order.size(); ++i) {
            const Name* wanted = BareColumnName(order[i].expr);
            if (!wanted || wanted->parts.size() > 2 ||
                (wanted->parts.size() == 2 && !SameName(NameValue(wanted->parts[0]), alias)))
                return;
            const QString column = NameValue(wanted->Last());
            // The grouped query's one output column of that name.
            const Name* source = nullptr;
            int named = 0;
            for (const SelectItem& item : g.items) {
                if (item.kind == SelectItem::Kind::Star)
                    return;
                if (item.kind != SelectItem::Kind::Expr)
                    continue;
                const Name* bare = BareColumnName(item.expr);
                const QString output = item.alias >= 0 ? NameValue(item.alias)
                                       : bare          ? NameValue(bare->Last())
                                                       : QString();
                if (!SameName(output, column))
                    continue;
                ++named;
                source = bare;
            }
            if (named != 1 || !source)
                return;
            const Expr* key = nullptr;
            for (const Expr* k : g.groupBy)
                if (const Name* n = BareColumnName(k); n && SameParts(*n, *source))
                    key = k;
            if (!key)
                return;
            if (i > 0)
                parts.push_back(EmitPart::T(QStringLiteral(", ")));
            parts.push_back(EmitPart::R(From(*key), To(*key)));
            parts.push_back(EmitPart::T((order[i].desc ? QStringLiteral(" DESC") : QString()) + NullsOrder(order[i].desc)));
        }
        m_em.Replace(From(inner), To(inner), std::move(parts));
    }

    const Cols* Spec(const QuerySpec* s, const Scope* outer, const Scope** scopeOut)
    {
        Scope& sc = m_scopes.emplace_back();
        sc.outer = outer;
        for (const TableRef* tr : s->from)
            AddTable(tr, sc);
        for (const TableRef* tr : s->from)
            WalkJoins(tr, sc);
        Cols* out = &m_cols.emplace_back();
        for (const SelectItem& item : s->items) {
            switch (item.kind) {
            case SelectItem::Kind::Star:
                ExpandStar(item, sc, *out, nullptr);
                break;
            case SelectItem::Kind::Assign:
                out->push_back({QString(), Walk(item.expr, sc)});
                break;
            case SelectItem::Kind::Identity: {
                XType t;
                t.type = FieldType::AutoInc;
                out->push_back({NameValue(item.alias), t});
                break;
            }
            case SelectItem::Kind::Expr: {
                const XType t = Walk(item.expr, sc);
                QString name;
                if (item.alias >= 0)
                    name = NameValue(item.alias);
                else if (item.expr->kind == ExprKind::Column)
                    name = NameValue(item.expr->name.Last());
                out->push_back({name, t, Lite() ? DoubleExactScale(item.expr) : std::nullopt});
                if (item.aliasFirst)
                    m_em.Replace(P(item.first), E(item.end - 1),
                                 {EmitPart::R(From(*item.expr), To(*item.expr)),
                                  EmitPart::T(QStringLiteral(" AS ") + Spell(name))});
                break;
            }
            }
        }
        if (s->where)
            Walk(s->where, sc);
        for (const Expr* g : s->groupBy)
            CollateKey(g, Walk(g, sc));
        if (s->having)
            Walk(s->having, sc);
        if (s->top) {
            Walk(s->top, sc);
            m_em.Delete(P(s->topFirst), E(s->topEnd - 1));
        }
        m_specScopes.push_back({s, &sc});
        if (scopeOut)
            *scopeOut = &sc;
        return out;
    }

    // The columns a star stands for; with `text`, also their list as the
    // select list would name them.
    void ExpandStar(const SelectItem& item, const Scope& sc, Cols& out, QStringList* text) const
    {
        const Expr* star = item.expr;
        auto add = [&](const Source& src) {
            const auto cols = SourceColumns(src);
            if (!cols) {
                if (text)
                    Fail(item.first, QStringLiteral("The columns of %1 are unknown").arg(src.visible));
                return;
            }
            for (const OutCol& c : *cols) {
                out.push_back(c);
                if (text)
                    text->append(Spell(src.visible) + u'.' + Spell(c.name));
            }
        };
        if (!star->name.Empty()) {
            const QString q = Lower(NameValue(star->name.Last()));
            for (const Source& src : sc.sources) {
                if (src.key == q) {
                    add(src);
                    return;
                }
            }
            Fail(item.first, QStringLiteral("The table %1 is not in the FROM clause").arg(NameValue(star->name.Last())));
        }
        for (const Source& src : sc.sources)
            add(src);
    }

    // ---- expressions -----------------------------------------------------------

    static bool IsBareColumn(const Expr* e)
    {
        while (e->kind == ExprKind::Paren)
            e = e->a;
        return e->kind == ExprKind::Column;
    }

    bool IsConcat(const Expr* e) const
    {
        return std::find(m_concats.begin(), m_concats.end(), e) != m_concats.end();
    }

    // A date literal next to a date operand is written in the stored form.
    void DateLiteral(const Expr* literal, const XType& other)
    {
        if (literal->kind != ExprKind::String || !IsDate(other.type))
            return;
        NormalizeDate(literal);
    }

    void NormalizeDate(const Expr* literal)
    {
        if (literal->kind != ExprKind::String)
            return;
        const auto d = ParseDateLiteral(StringValue(m_b.text, T(literal->first)));
        if (d)
            m_em.Replace(From(*literal), To(*literal), QuoteText(StoredDateText(*d)));
    }

    // The largest scale of a function's arguments (branches false) or of a
    // CASE's results (branches true), when each has one by the rule
    // (ExactScale, DoubleExactScale).
    template <typename Rule>
    static std::optional<int> MostScale(const Expr* e, bool branches, const Rule& rule)
    {
        int most = 0;
        const auto take = [&](const Expr* a) {
            const std::optional<int> s = rule(a);
            if (s)
                most = std::max(most, *s);
            return s.has_value();
        };
        if (!branches) {
            for (const Expr* a : e->args)
                if (!take(a))
                    return std::nullopt;
            return most;
        }
        for (size_t i = 1; i < e->args.size(); i += 2)
            if (!take(e->args[i]))
                return std::nullopt;
        if (e->b && !take(e->b))
            return std::nullopt;
        return most;
    }

    // The most decimals a value of `e` can have on PostgreSQL when it is
    // made only of exact numbers without a division or a product: columns
    // of stored tables (their declared scale), literals, NULL, + and -,
    // SUM, MIN, MAX, ABS, ISNULL and COALESCE of those, the branches of a
    // CASE (its conditions do not make the value); nothing otherwise.
    std::optional<int> ExactScale(const Expr* e) const
    {
        switch (e->kind) {
        case ExprKind::Null:
            return 0;
        case ExprKind::Number: {
            const QStringView n = Text(e->first);
            if (n.startsWith(u"0x") || n.startsWith(u"0X") || n.contains(u'e') || n.contains(u'E'))
                return std::nullopt;
            const qsizetype dot = n.indexOf(u'.');
            return dot < 0 ? 0 : int(n.size() - dot - 1);
        }
        case ExprKind::Column: {
            const auto it = m_storedScale.find(e);
            return it == m_storedScale.end() ? std::nullopt : std::optional<int>(it->second);
        }
        case ExprKind::Paren:
            return ExactScale(e->a);
        case ExprKind::Unary: {
            const QStringView op = Text(e->op);
            return op == u"-" || op == u"+" ? ExactScale(e->a) : std::nullopt;
        }
        case ExprKind::Binary: {
            const QStringView op = Text(e->op);
            if (op != u"+" && op != u"-")
                return std::nullopt;
            const std::optional<int> a = ExactScale(e->a), b = a ? ExactScale(e->b) : std::nullopt;
            return b ? std::optional<int>(std::max(*a, *b)) : std::nullopt;
        }
        case ExprKind::Function: {
            if (e->name.parts.size() != 1 || e->args.empty())
                return std::nullopt;
            const QString fn = Lower(NameValue(e->name.Last()));
            if (fn != u"sum" && fn != u"min" && fn != u"max" && fn != u"abs" && fn != u"isnull" && fn != u"coalesce")
                return std::nullopt;
            return MostScale(e, false, [this](const Expr* a) { return ExactScale(a); });
        }
        case ExprKind::Case:
            return MostScale(e, true, [this](const Expr* a) { return ExactScale(a); });
        default:
            return std::nullopt;
        }
    }

    // The most decimals of a value of `e` on SQLite when the double it
    // gives is the double of its decimal value: columns of stored tables
    // (what is written into them is rounded to their scale), literals,
    // NULL, a sign, MIN, MAX, ABS, ISNULL and COALESCE of those, the
    // branches of a CASE; nothing otherwise. SQLite computes a sum, a
    // difference or a product in doubles (0.1 + 0.2 gives
    // 0.30000000000000004), so those are not exact even when ExactScale
    // gives PostgreSQL's exact numeric a scale for them.
    std::optional<int> DoubleExactScale(const Expr* e) const
    {
        switch (e->kind) {
        case ExprKind::Null:
        case ExprKind::Number:
            return ExactScale(e);
        case ExprKind::Column: {
            if (const std::optional<int> s = ExactScale(e))
                return s;
            const auto it = m_derivedExact.find(e);
            return it == m_derivedExact.end() ? std::nullopt : std::optional<int>(it->second);
        }
        case ExprKind::Paren:
            return DoubleExactScale(e->a);
        case ExprKind::Binary: {
            // 0 - x is the negation of x.
            if (Text(e->op) == u"-" && e->a->kind == ExprKind::Number && Text(e->a->first).toDouble() == 0)
                return DoubleExactScale(e->b);
            return std::nullopt;
        }
        case ExprKind::Cast:
        case ExprKind::Convert: {
            // A cast to a decimal type is rounded to its scale (CastParts).
            if (!e->type)
                return std::nullopt;
            const XType t = SpecType(e->type, true);
            if (IsIntegral(t.type))
                return 0;
            if (t.type == FieldType::BCD || t.type == FieldType::FMTBcd || t.type == FieldType::Currency)
                return std::max(t.scale, 0);
            return std::nullopt;
        }
        case ExprKind::Unary: {
            const QStringView op = Text(e->op);
            return op == u"-" || op == u"+" ? DoubleExactScale(e->a) : std::nullopt;
        }
        case ExprKind::Function: {
            if (e->name.parts.size() != 1 || e->args.empty())
                return std::nullopt;
            const QString fn = Lower(NameValue(e->name.Last()));
            if (fn == u"round" && e->args.size() == 2 && e->args[1]->kind == ExprKind::Number) {
                // SQLite gives the double of the rounded decimal.
                bool ok = false;
                const int digits = Text(e->args[1]->first).toInt(&ok);
                return ok && digits >= 0 ? std::optional<int>(digits) : std::nullopt;
            }
            if (fn != u"min" && fn != u"max" && fn != u"abs" && fn != u"isnull" && fn != u"coalesce")
                return std::nullopt;
            return MostScale(e, false, [this](const Expr* a) { return DoubleExactScale(a); });
        }
        case ExprKind::Case:
            return MostScale(e, true, [this](const Expr* a) { return DoubleExactScale(a); });
        default:
            return std::nullopt;
        }
    }

    // SQLite keeps the decimals of a value written into a decimal column;
    // SQL Server and PostgreSQL round it to the column's scale. A value
    // whose double may stand for more decimals than the column holds is
    // written rounded (DoubleExactScale), so that a stored sum compares
    // equal to the same amount however it was added up.
    //
    // `boundAlone`: the value stands alone as an item of a VALUES row of an
    // INSERT that names its columns, into a table of the schema (not a
    // temporary one): where that item is a positional value the statement
    // holds a double or a Currency in, SQLite's connection rounds what is
    // bound there to the column's scale with this same rounding (it finds
    // the column of a parameter standing alone in a VALUES row, as
    // SqliteStatement::MoneyScale reads the statement), so the text keeps
    // the bare parameter: a multi-row INSERT of a thousand lines ran forty
    // round() calls a row.
    void RoundToColumn(const Expr* value, const XType& valueType, const XType& column, bool boundAlone = false)
    {
        // Parameters are rounded where the connection binds them.
        if (!Lite() || value->kind == ExprKind::Default || value->kind == ExprKind::Null
            || value->kind == ExprKind::Parameter)
            return;
        if (boundAlone && BoundRounded(value, valueType, column))
            return;
        int scale;
        if (column.type == FieldType::Currency)
            scale = 4;
        else if ((column.type == FieldType::BCD || column.type == FieldType::FMTBcd) && column.precision > 0)
            scale = column.scale;
        else
            return;
        if (IsIntegral(valueType.type))
            return;
        if (const std::optional<int> exact = DoubleExactScale(value); exact && *exact <= scale)
            return;
        if (value->kind == ExprKind::Function && value->args.size() == 2 && value->name.parts.size() == 1
            && SameName(NameValue(value->name.Last()), u"round") && value->args[1]->kind == ExprKind::Number
            && Text(value->args[1]->first).toInt() <= scale)
            return;
        if (value->kind == ExprKind::Number) {
            // A literal with more decimals is written rounded.
            QString text = QString::number(RoundMoney(Text(value->first).toDouble(), scale), 'f', scale);
            while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
                text.chop(1);
            m_em.Replace(From(*value), To(*value), text);
            return;
        }
        m_em.Wrap(From(*value), To(*value), QStringLiteral("round("), QStringLiteral(", %1)").arg(scale));
    }

    // A positional value (GatewayQuery's "@qxpN", typed by the value it
    // holds: a double as Float, a Currency as BCD) into a decimal column
    // with a scale: bound, it is rounded to that scale by the connection.
    bool BoundRounded(const Expr* value, const XType& valueType, const XType& column) const
    {
        return value->kind == ExprKind::Variable
               && Text(value->first).startsWith(QLatin1String("@qxp"), Qt::CaseInsensitive)
               && (valueType.type == FieldType::Float || valueType.type == FieldType::BCD)
               && (column.type == FieldType::BCD || column.type == FieldType::FMTBcd) && column.precision > 0
               && column.scale >= 0;
    }

    // SQLite takes the collation of a comparison from a bare column only.
    void Collate(const Expr* a, const XType& ta, const Expr* b, const XType& tb)
    {
        if (!Lite() || !IsText(ta.type) || !IsText(tb.type) || IsBareColumn(a) || IsBareColumn(b))
            return;
        m_em.Wrap(From(*a), To(*a), QStringLiteral("("), u')' + CollateSql(m_be));
    }

    XType Walk(const Expr* e, const Scope& sc)
    {
        XType r;
        switch (e->kind) {
        case ExprKind::Null:
            r.nullLiteral = true;
            return r;
        case ExprKind::String: {
            const Token& t = T(e->first);
            const QString v = StringValue(m_b.text, t);
            r.type = t.kind == TokenKind::NString ? FieldType::WideString : FieldType::String;
            r.size = int(v.size());
            m_bounded[e] = r.size;
            if (t.kind == TokenKind::NString)
                m_em.Delete(t.pos, t.pos + 1);
            return r;
        }
        case ExprKind::Number: {
            const QStringView n = Text(e->first);
            if (n.startsWith(u"0x") || n.startsWith(u"0X")) {
                r.type = FieldType::Blob;
            } else if (n.contains(u'e') || n.contains(u'E')) {
                r.type = FieldType::Float;
            } else if (const qsizetype dot = n.indexOf(u'.'); dot >= 0) {
                const int scale = int(n.size() - dot - 1);
                const int precision = std::max(1, int(n.size()) - 1);
                r.type = precision <= 18 && scale <= 4 ? FieldType::BCD : FieldType::FMTBcd;
                r.precision = precision;
                r.scale = scale;
            } else {
                bool ok = false;
                const qint64 v = n.toLongLong(&ok);
                r.type = ok && v <= 2147483647 ? FieldType::Integer : FieldType::LargeInt;
            }
            return r;
        }
        case ExprKind::Column: {
            const Resolved res = Resolve(e->name, sc);
            if (m_selfSource && res.source == m_selfSource && e->name.parts.size() == 1)
                m_em.Replace(From(*e), To(*e), Spell(m_selfSource->visible) + u'.' + Spell(NameValue(e->name.Last())));
            if (res.source && !res.source->cols && IsText(res.type.type))
                m_storedText[e] = TextSize(res.type);
            if (Lite() && res.source && res.source->cols) {
                for (const OutCol& c : *res.source->cols) {
                    if (SameName(c.name, NameValue(e->name.Last()))) {
                        if (c.exact)
                            m_derivedExact[e] = *c.exact;
                        break;
                    }
                }
            }
            if (res.source && !res.source->cols) {
                if (IsIntegral(res.type.type))
                    m_storedScale[e] = 0;
                else if (res.type.type == FieldType::Currency)
                    m_storedScale[e] = 4;
                else if ((res.type.type == FieldType::BCD || res.type.type == FieldType::FMTBcd) && res.type.precision > 0)
                    m_storedScale[e] = res.type.scale;
            }
            return res.type;
        }
        case ExprKind::Star:
        case ExprKind::Default:
        case ExprKind::Parameter:
            return r;
        case ExprKind::Variable: {
            const XType t = FromColumn(*Variable(e->first));
            m_em.Replace(From(*e), To(*e), ParamParts(e->first, t));
            return t;
        }
        case ExprKind::SystemVariable:
            Fail(e->first, QStringLiteral("The system variable %1 is not supported").arg(Text(e->first)));
        case ExprKind::Unary: {
            const XType t = Walk(e->a, sc);
            if (T(e->op).keyword == Kw::NOT) {
                r.type = FieldType::Boolean;
                return r;
            }
            return t;
        }
        case ExprKind::Binary: return Binary(e, sc);
        case ExprKind::Function: return Function(e, sc);
        case ExprKind::Cast: return Cast(e, sc);
        case ExprKind::Convert: return Convert(e, sc);
        case ExprKind::Case: {
            if (e->a)
                Walk(e->a, sc);
            XType result;
            for (size_t i = 0; i < e->args.size(); ++i) {
                const XType t = Walk(e->args[i], sc);
                if (i % 2 == 1 && (!result.Known() || (IsText(t.type) && !IsText(result.type))))
                    result = t;
            }
            if (e->b) {
                const XType t = Walk(e->b, sc);
                if (!result.Known() || (IsText(t.type) && !IsText(result.type)))
                    result = t;
            }
            return result;
        }
        case ExprKind::Subquery: {
            const Cols* c = Query(e->query, &sc);
            return c && !c->empty() ? (*c)[0].type : XType{};
        }
        case ExprKind::Exists:
            Query(e->query, &sc);
            r.type = FieldType::Boolean;
            return r;
        case ExprKind::InList: {
            const XType ta = Walk(e->a, sc);
            bool allText = IsText(ta.type);
            for (const Expr* x : e->args) {
                const XType tx = Walk(x, sc);
                DateLiteral(x, ta);
                allText = allText && (IsText(tx.type) || tx.nullLiteral);
            }
            if (allText && Lite() && !IsBareColumn(e->a))
                m_em.Wrap(From(*e->a), To(*e->a), QStringLiteral("("), u')' + CollateSql(m_be));
            r.type = FieldType::Boolean;
            return r;
        }
        case ExprKind::InQuery:
            Walk(e->a, sc);
            Query(e->query, &sc);
            r.type = FieldType::Boolean;
            return r;
        case ExprKind::Between: {
            const XType ta = Walk(e->a, sc);
            const XType tb = Walk(e->b, sc);
            const XType tc = Walk(e->c, sc);
            DateLiteral(e->b, ta);
            DateLiteral(e->c, ta);
            if (IsDate(tb.type) || IsDate(tc.type))
                DateLiteral(e->a, IsDate(tb.type) ? tb : tc);
            Collate(e->a, ta, e->b, tb);
            r.type = FieldType::Boolean;
            return r;
        }
        case ExprKind::Like: {
            Walk(e->a, sc);
            Walk(e->b, sc);
            if (e->c)
                Fail(e->c->first - 1, QStringLiteral("LIKE ... ESCAPE is not supported"));
            const QString v(ValueMarker);
            const QString pat(PatternMarker);
            const QString like = LikeSql(m_be, v, pat, e->negated);
            // Where the rule is the plain LIKE the text stays as written.
            if (like != v + (e->negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + pat)
                m_em.Replace(From(*e), To(*e), SplitMarked(like, e->a, e->b));
            r.type = FieldType::Boolean;
            return r;
        }
        case ExprKind::IsNull:
            Walk(e->a, sc);
            r.type = FieldType::Boolean;
            return r;
        case ExprKind::Paren:
            return Walk(e->a, sc);
        }
        return r;
    }

    // Parts of a text in which markers stand for two operands.
    Parts SplitMarked(const QString& text, const Expr* value, const Expr* pattern) const
    {
        Parts parts;
        QString pending;
        for (QChar c : text) {
            if (c == ValueMarker || c == PatternMarker) {
                if (!pending.isEmpty())
                    parts.push_back(EmitPart::T(pending));
                pending.clear();
                const Expr* x = c == ValueMarker ? value : pattern;
                parts.push_back(EmitPart::R(From(*x), To(*x)));
            } else {
                pending.append(c);
            }
        }
        if (!pending.isEmpty())
            parts.push_back(EmitPart::T(pending));
        return parts;
    }

    XType Binary(const Expr* e, const Scope& sc)
    {
        XType r;
        const Kw kw = T(e->op).keyword;
        if (kw == Kw::AND || kw == Kw::OR) {
            Walk(e->a, sc);
            Walk(e->b, sc);
            r.type = FieldType::Boolean;
            return r;
        }
        const QStringView op = Text(e->op);
        const XType ta = Walk(e->a, sc);
        const XType tb = Walk(e->b, sc);
        if (op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<=" || op == u">="
            || op == u"!<" || op == u"!>") {
            DateLiteral(e->a, tb);
            DateLiteral(e->b, ta);
            Collate(e->a, ta, e->b, tb);
            if (op == u"!<")
                m_em.Replace(P(e->op), E(e->op), QStringLiteral(">="));
            else if (op == u"!>")
                m_em.Replace(P(e->op), E(e->op), QStringLiteral("<="));
            r.type = FieldType::Boolean;
            return r;
        }
        if (op == u"+" && (IsText(ta.type) || IsText(tb.type))) {
            m_concats.push_back(e);
            m_em.Replace(P(e->op), E(e->op), QStringLiteral("||"));
            for (const Expr* x : {e->a, e->b}) {
                if ((x->kind == ExprKind::Binary && !IsConcat(x)) || x->kind == ExprKind::Unary)
                    m_em.Wrap(From(*x), To(*x), QStringLiteral("("), QStringLiteral(")"));
            }
            if (!Lite())
                ConcatKeepingBlanks(e);
            if (const int ba = Bound(e->a), bb = Bound(e->b); ba >= 0 && bb >= 0)
                m_bounded[e] = ba + bb;
            r.type = ta.type == FieldType::WideString || tb.type == FieldType::WideString
                         || ta.type == FieldType::WideMemo || tb.type == FieldType::WideMemo
                         ? FieldType::WideString
                         : FieldType::String;
            const int sa = IsText(ta.type) ? ta.size : (ta.nullLiteral ? 0 : 30);
            const int sb = IsText(tb.type) ? tb.size : (tb.nullLiteral ? 0 : 30);
            r.size = (IsText(ta.type) && ta.size == 0) || (IsText(tb.type) && tb.size == 0) ? 0 : std::min(8000, sa + sb);
            return r;
        }
        // SQLite stores whole decimals as integers and would divide them as
        // integers; a decimal division keeps its fraction.
        auto decimal = [](const XType& x) {
            return x.type == FieldType::BCD || x.type == FieldType::FMTBcd || x.type == FieldType::Currency
                || x.type == FieldType::Float;
        };
        if (Lite() && op == u"/" && (decimal(ta) || decimal(tb)))
            m_em.Wrap(From(*e->a), To(*e->a), QStringLiteral("CAST("), QStringLiteral(" AS REAL)"));
        return Arithmetic(op, ta, tb);
    }

    void ConcatLeaves(const Expr* x, std::vector<const Expr*>& out) const
    {
        if (x->kind == ExprKind::Binary && IsConcat(x)) {
            ConcatLeaves(x->a, out);
            ConcatLeaves(x->b, out);
        } else {
            out.push_back(x);
        }
    }

    // A value PostgreSQL may hold as a blank-padded text, whose trailing
    // blanks "||" drops: columns, variables and casts of the text domains.
    // The most characters the text of an expression can have; -1 unknown.
    int Bound(const Expr* x) const
    {
        while (x->kind == ExprKind::Paren)
            x = x->a;
        const auto it = m_bounded.find(x);
        return it == m_bounded.end() ? -1 : it->second;
    }

    static bool IsNull(const Expr* x)
    {
        while (x->kind == ExprKind::Paren)
            x = x->a;
        return x->kind == ExprKind::Null;
    }

    // The characters a text column of the type holds at most; 0 unsized.
    static int TextSize(const XType& t)
    {
        if (t.type == FieldType::Guid)
            return 38;
        if (t.type == FieldType::Memo || t.type == FieldType::WideMemo)
            return 0;
        return t.size > 0 && t.size <= 8000 ? t.size : 0;
    }

    // Whether every value of x fits a text column of the type unchanged:
    // the column is unsized, or x is at most as long as the column whatever
    // the rows hold — NULL, a bounded text (literal, cast to a sized text,
    // join of those, a cast of NULL), a column of a stored table of the same
    // or a smaller size, or MIN/MAX of one of those.
    bool FitsText(const Expr* x, const XType& column) const
    {
        const int size = TextSize(column);
        if (size == 0)
            return true;
        while (x->kind == ExprKind::Paren)
            x = x->a;
        if (x->kind == ExprKind::Null || ((x->kind == ExprKind::Cast || x->kind == ExprKind::Convert) && IsNull(x->a)))
            return true;
        if (const int b = Bound(x); b >= 0)
            return b <= size;
        if (x->kind == ExprKind::Column) {
            const auto it = m_storedText.find(x);
            return it != m_storedText.end() && it->second > 0 && it->second <= size;
        }
        if (x->kind == ExprKind::Function && x->name.parts.size() == 1 && x->args.size() == 1 && !x->distinct) {
            const QString name = Lower(NameValue(x->name.Last()));
            if (name == u"min" || name == u"max")
                return FitsText(x->args[0], column);
        }
        return false;
    }

    // The most characters an integer of the type has as text ("-2147483648").
    // An expression typed Integer may be a PostgreSQL bigint (COUNT, SUM) but
    // holds an int's values there too.
    static int DigitsBound(const XType& t)
    {
        if (!IsIntegral(t.type) || t.nullLiteral)
            return -1;
        return t.type == FieldType::LargeInt ? 20 : 11;
    }

    bool MayBePadded(const Expr* x) const
    {
        switch (x->kind) {
        case ExprKind::Cast: case ExprKind::Convert:
            return std::find(m_digitTexts.begin(), m_digitTexts.end(), x) == m_digitTexts.end();
        case ExprKind::Column: case ExprKind::Variable:
        case ExprKind::Case: case ExprKind::Subquery:
            return true;
        case ExprKind::Paren:
            return MayBePadded(x->a);
        case ExprKind::Function: {
            const QString name = Lower(NameValue(x->name.Last()));
            if (name != u"isnull" && name != u"coalesce")
                return false;
            return std::any_of(x->args.begin(), x->args.end(), [this](const Expr* a) { return MayBePadded(a); });
        }
        default:
            return false;
        }
    }

    // False for values that are never NULL: literals, and ISNULL or
    // COALESCE ending in a literal.
    bool MayBeNull(const Expr* x) const
    {
        while (x->kind == ExprKind::Paren)
            x = x->a;
        if (x->kind == ExprKind::String || x->kind == ExprKind::Number)
            return false;
        if (x->kind == ExprKind::Function && !x->args.empty()) {
            const QString name = Lower(NameValue(x->name.Last()));
            if (name == u"isnull" || name == u"coalesce")
                return MayBeNull(x->args.back());
        }
        return true;
    }

    // SQL Server keeps trailing blanks when it joins texts; PostgreSQL's
    // "||" drops them from the padded text domains, concat() keeps them.
    // NULL in any operand still gives NULL.
    void ConcatKeepingBlanks(const Expr* e)
    {
        std::vector<const Expr*> leaves;
        ConcatLeaves(e, leaves);
        if (std::none_of(leaves.begin(), leaves.end(), [this](const Expr* x) { return MayBePadded(x); }))
            return;
        Parts checks;
        Parts values;
        for (const Expr* leaf : leaves) {
            if (!values.empty())
                values.push_back(EmitPart::T(QStringLiteral(", ")));
            values.push_back(EmitPart::R(From(*leaf), To(*leaf)));
            if (!MayBeNull(leaf))
                continue;
            checks.push_back(EmitPart::T(checks.empty() ? QStringLiteral("(CASE WHEN ") : QStringLiteral(" OR ")));
            checks.push_back(EmitPart::R(From(*leaf), To(*leaf)));
            checks.push_back(EmitPart::T(QStringLiteral(" IS NULL")));
        }
        Parts parts = checks;
        parts.push_back(EmitPart::T(checks.empty() ? QStringLiteral("concat(") : QStringLiteral(" THEN NULL ELSE concat(")));
        parts.insert(parts.end(), values.begin(), values.end());
        parts.push_back(EmitPart::T(checks.empty() ? QStringLiteral(")") : QStringLiteral(") END)")));
        m_em.Replace(From(*e), To(*e), parts);
    }

    static int ArgCount(const Expr* f) { return int(f->args.size()); }

    void Arity(const Expr* f, int min, int max, const QString& name) const
    {
        if (ArgCount(f) < min || ArgCount(f) > max)
            Fail(f->first, QStringLiteral("%1 takes %2 argument(s)").arg(name).arg(min == max ? QString::number(min) : QStringLiteral("%1 to %2").arg(min).arg(max)));
    }

    Parts Arg(const Expr* f, int i) const { return {EmitPart::R(From(*f->args[i]), To(*f->args[i]))}; }

    // Parts joined: text, arguments, text ...
    static Parts Join(std::initializer_list<Parts> pieces)
    {
        Parts out;
        for (const Parts& p : pieces)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    static Parts Txt(const QString& s) { return {EmitPart::T(s)}; }

    XType Function(const Expr* f, const Scope& sc)
    {
        const QString name = Lower(NameValue(f->name.Last()));
        const bool builtin = f->name.parts.size() == 1;
        std::vector<XType> at;
        at.reserve(f->args.size());
        for (const Expr* a : f->args)
            at.push_back(Walk(a, sc));
        if (f->over) {
            for (const Expr* p : f->over->partition)
                Walk(p, sc);
            OrderItems(f->over->order, sc);
        }
        XType r;
        auto type = [](FieldType t, int size = 0) {
            XType x;
            x.type = t;
            x.size = size;
            return x;
        };
        const int from = From(*f);
        const int to = To(*f);
        if (!builtin) {
            if (auto it = m_rw.functionTypes.constFind(name); it != m_rw.functionTypes.cend())
                return FromColumn(*it);
            return r;
        }
        if (name == u"isnull") {
            Arity(f, 2, 2, QStringLiteral("ISNULL"));
            m_em.Replace(P(f->name.Last()), E(f->name.Last()), QStringLiteral("COALESCE"));
            DateLiteral(f->args[1], at[0]);
            return at[0].Known() ? at[0] : at[1];
        }
        if (name == u"coalesce") {
            for (const XType& t : at) {
                if (t.Known())
                    return t;
            }
            return r;
        }
        if (name == u"binary_text") {
            // A text the system writes in one canonical form, compared byte
            // by byte on PostgreSQL (Collation.h, BinaryTextSql); SQLite
            // keeps the case-blind rule and the column's index.
            Arity(f, 1, 1, QStringLiteral("BINARY_TEXT"));
            if (at[0].Known() && !IsText(at[0].type))
                Fail(f->first, QStringLiteral("BINARY_TEXT needs a text"));
            const QString text = BinaryTextSql(m_be, QString(ValueMarker));
            m_em.Replace(from, to, SplitMarked(text, f->args[0], f->args[0]));
            return at[0];
        }
        if (name == u"datediff") {
            Arity(f, 3, 3, QStringLiteral("DATEDIFF"));
            const Expr* part = f->args[0];
            if (part->kind != ExprKind::Column || part->name.parts.size() != 1)
                Fail(part->first, QStringLiteral("DATEDIFF needs a date part (DAY, MONTH or YEAR)"));
            const QString partName = DatePartName(Lower(NameValue(part->name.Last())));
            if (partName.isEmpty())
                Fail(part->first, QStringLiteral("The DATEDIFF date part %1 is not supported").arg(NameValue(part->name.Last())));
            return ApplyRule(*FindRule(QStringLiteral("datediff:") + partName), f, at);
        }
        if (const FunctionRule* rule = FindRule(name)) {
            Arity(f, rule->args, rule->args, name.toUpper());
            return ApplyRule(*rule, f, at);
        }
        if (name == u"object_id") {
            Arity(f, 1, 2, QStringLiteral("OBJECT_ID"));
            if (f->args[0]->kind != ExprKind::String)
                Fail(f->first, QStringLiteral("OBJECT_ID needs the object name as a text literal"));
            m_em.Replace(from, to, ObjectExists(ObjectOf(StringValue(m_b.text, T(f->args[0]->first)))));
            return type(FieldType::Integer);
        }
        if (name == u"round") {
            Arity(f, 2, 2, QStringLiteral("ROUND"));
            // PostgreSQL rounds to a number of digits only on numeric.
            if (!Lite() && !IsExactNumeric(at[0].type))
                m_em.Wrap(From(*f->args[0]), To(*f->args[0]), QStringLiteral("CAST("), QStringLiteral(" AS numeric)"));
            // PostgreSQL adds numeric exactly: a decimal value that can have
            // no more decimals than the rounding keeps is written unrounded,
            // still numeric (a whole-number one keeps its ROUND, which makes
            // it numeric; SQLite adds doubles and keeps every ROUND).
            const bool decimal = at[0].type == FieldType::BCD || at[0].type == FieldType::FMTBcd
                              || at[0].type == FieldType::Currency;
            if (!Lite() && decimal && f->args[1]->kind == ExprKind::Number && !f->over) {
                bool ok = false;
                const int digits = Text(f->args[1]->first).toInt(&ok);
                if (const std::optional<int> scale = ExactScale(f->args[0]); ok && scale && *scale <= digits)
                    m_em.Replace(From(*f), To(*f), Parts{EmitPart::R(From(*f->args[0]), To(*f->args[0]))});
            }
            return at[0];
        }
        if (name == u"identity")
            Fail(f->first, QStringLiteral("IDENTITY is allowed only in the select list of SELECT ... INTO"));
        if (name == u"count")
            return type(FieldType::Integer);
        if (name == u"count_big") {
            m_em.Replace(P(f->name.Last()), E(f->name.Last()), QStringLiteral("count"));
            return type(FieldType::LargeInt);
        }
        if (name == u"row_number" || name == u"rank" || name == u"dense_rank")
            return type(FieldType::LargeInt);
        if (name == u"sum" || name == u"avg") {
            if (at.empty())
                return r;
            const XType& t = at[0];
            if (IsIntegral(t.type))
                return type(t.type == FieldType::LargeInt ? FieldType::LargeInt : FieldType::Integer);
            if (t.type == FieldType::BCD || t.type == FieldType::FMTBcd) {
                if (name == u"sum")
                    SkipNullsOfSum(f);
                XType d = type(FieldType::FMTBcd);
                d.precision = 38;
                d.scale = name == u"avg" ? std::max(t.scale, 6) : t.scale;
                return d;
            }
            return t;
        }
        if (name == u"min" || name == u"max" || name == u"abs" || name == u"floor" || name == u"ceiling")
            return at.empty() ? r : at[0];
        if (name == u"substring" || name == u"upper" || name == u"lower" || name == u"ltrim" || name == u"rtrim"
            || name == u"replace") {
            XType t = type(FieldType::String);
            if (!at.empty() && IsText(at[0].type)) {
                t = at[0];
                if (t.type == FieldType::Guid || t.type == FieldType::FixedChar)
                    t.type = FieldType::String;
            }
            return t;
        }
        if (auto it = m_rw.functionTypes.constFind(name); it != m_rw.functionTypes.cend())
            return FromColumn(*it);
        return r;
    }

    // SUM of a numeric column on PostgreSQL with FILTER (WHERE column IS
    // NOT NULL): the same value (SUM skips NULLs, and over no value that is
    // not NULL both give NULL), but the numeric sum's step is not strict, so
    // without the filter each NULL is still a call and a group whose values
    // are all NULL still makes a sum state (the balance rows' 18 sums over
    // 15 000 rows of mostly empty columns: ~10.6 -> ~9.6 ms in psql). Only a
    // bare column (the filter reads it again), not DISTINCT nor a window.
    void SkipNullsOfSum(const Expr* f)
    {
        if (Lite() || f->over || f->distinct || f->args.size() != 1 || f->args[0]->kind != ExprKind::Column)
            return;
        const Expr* a = f->args[0];
        m_em.Replace(From(*f), To(*f),
                     Parts{EmitPart::R(From(*f), To(*f)), EmitPart::T(QStringLiteral(" FILTER (WHERE ")),
                           EmitPart::R(From(*a), To(*a)), EmitPart::T(QStringLiteral(" IS NOT NULL)"))});
    }

    static QString DatePartName(const QString& word)
    {
        if (word == u"day" || word == u"dd" || word == u"d")
            return QStringLiteral("day");
        if (word == u"month" || word == u"mm" || word == u"m")
            return QStringLiteral("month");
        if (word == u"year" || word == u"yy" || word == u"yyyy")
            return QStringLiteral("year");
        return QString();
    }

    // A function call rewritten by its rule; date literals among the
    // arguments are written in the stored form first.
    XType ApplyRule(const FunctionRule& rule, const Expr* f, const std::vector<XType>& at)
    {
        for (const Expr* a : f->args)
            NormalizeDate(a);
        const char* tpl = Lite() ? rule.sqlite : rule.postgres;
        Parts parts;
        QString pending;
        for (const char* c = tpl; *c; ++c) {
            if (*c == '{' && c[1] >= '0' && c[1] <= '9') {
                const int n = c[1] - '0';
                const bool asTimestamp = c[2] == 'T';
                c += asTimestamp ? 3 : 2;   // at the closing brace
                if (!pending.isEmpty())
                    parts.push_back(EmitPart::T(std::exchange(pending, QString())));
                const Expr* arg = f->args[size_t(n)];
                const bool cast = asTimestamp && !IsDate(at[size_t(n)].type);
                if (cast)
                    parts.push_back(EmitPart::T(QStringLiteral("CAST(")));
                parts.push_back(EmitPart::R(From(*arg), To(*arg)));
                if (cast)
                    parts.push_back(EmitPart::T(QStringLiteral(" AS timestamp)")));
                continue;
            }
            pending.append(QLatin1Char(*c));
        }
        if (!pending.isEmpty())
            parts.push_back(EmitPart::T(pending));
        m_em.Replace(From(*f), To(*f), parts);
        XType r;
        r.type = rule.result;
        r.size = rule.result == FieldType::Guid ? 38 : 0;
        return r;
    }

    struct ObjectRef {
        QString name;
        bool temporary = false;
    };

    // The object named by an OBJECT_ID text: "tempdb..#T", "[dbo].[T]", "T".
    static ObjectRef ObjectOf(const QString& text)
    {
        QString s = text.trimmed();
        ObjectRef ref;
        if (s.startsWith(QStringLiteral("tempdb."), Qt::CaseInsensitive)) {
            s = s.mid(7);
            if (s.startsWith(u'.'))
                s = s.mid(1);
            else if (s.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
                s = s.mid(4);
        }
        s.remove(u'[');
        s.remove(u']');
        if (s.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
            s = s.mid(4);
        ref.name = s.trimmed();
        ref.temporary = ref.name.startsWith(u'#');
        return ref;
    }

    QString ObjectExists(const ObjectRef& ref) const
    {
        if (ref.temporary && m_rw.KeptTable(ref.name))
            return QStringLiteral("NULL");   // dropped as the session sees it
        if (Lite()) {
            if (ref.temporary)
                return QStringLiteral("(SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = %1)")
                    .arg(QuoteText(ref.name.toLower()));
            return QStringLiteral("(SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = %1 COLLATE NOCASE)")
                .arg(QuoteText(ref.name));
        }
        if (ref.temporary)
            return QStringLiteral("to_regclass(%1)").arg(QuoteText(QStringLiteral("pg_temp.") + QuoteName(ref.name.toLower())));
        return QStringLiteral("to_regclass(%1)").arg(QuoteText(Spell(ref.name)));
    }

    XType SpecType(const TypeSpec* ty, bool cast) const
    {
        try {
            return TypeOfSpec(ty->base, ty->arg1, ty->arg2, ty->max, cast);
        } catch (const SqlError& e) {
            Fail(ty->first, e.Message());
        }
    }

    // CAST(x AS type) in the backend's terms; `length` is the length written
    // for a text type (-1 when none), which truncates as SQL Server does.
    // `fits`: the operand's text never exceeds `length`, so nothing is cut.
    Parts CastParts(const Parts& x, const XType& target, const XType& source, int length, bool fits = false) const
    {
        const bool lite = Lite();
        if (IsText(target.type)) {
            if (lite) {
                const Parts body = length > 0 ? Join({Txt(QStringLiteral("substr(CAST(")), x, Txt(QStringLiteral(" AS TEXT), 1, %1)").arg(length))})
                                              : Join({Txt(QStringLiteral("CAST(")), x, Txt(QStringLiteral(" AS TEXT)"))});
                return Join({Txt(QStringLiteral("(")), body, Txt(u')' + CollateSql(m_be))});
            }
            const QString ty = PgCastType(target);
            if (length > 0 && fits)
                return Join({Txt(QStringLiteral("CAST(CAST(")), x, Txt(QStringLiteral(" AS text) AS %1)").arg(ty))});
            if (length > 0)
                return Join({Txt(QStringLiteral("CAST(left(CAST(")), x, Txt(QStringLiteral(" AS text), %1) AS %2)").arg(length).arg(ty))});
            return Join({Txt(QStringLiteral("CAST(")), x, Txt(QStringLiteral(" AS %1)").arg(ty))});
        }
        switch (target.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Boolean: {
            if (lite)
                return Join({Txt(QStringLiteral("CAST(")), x, Txt(QStringLiteral(" AS INTEGER)"))});
            // SQL Server truncates a decimal cast to an integer; PostgreSQL rounds.
            const bool trunc = source.type == FieldType::Float || source.type == FieldType::BCD
                || source.type == FieldType::FMTBcd || source.type == FieldType::Currency;
            const QString ty = target.type == FieldType::LargeInt ? QStringLiteral("bigint")
                               : target.type == FieldType::Integer ? QStringLiteral("integer")
                                                                   : QStringLiteral("smallint");
            if (trunc)
                return Join({Txt(QStringLiteral("CAST(trunc(")), x, Txt(QStringLiteral(") AS %1)").arg(ty))});
            return Join({Txt(QStringLiteral("CAST(")), x, Txt(QStringLiteral(" AS %1)").arg(ty))});
        }
        case FieldType::Float:
            return Join({Txt(QStringLiteral("CAST(")), x, Txt(lite ? QStringLiteral(" AS REAL)") : QStringLiteral(" AS double precision)"))});
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FMTBcd:
            if (lite) {
                if (target.scale > 0)
                    return Join({Txt(QStringLiteral("round(CAST(")), x, Txt(QStringLiteral(" AS REAL), %1)").arg(target.scale))});
                return Join({Txt(QStringLiteral("CAST(round(CAST(")), x, Txt(QStringLiteral(" AS REAL)) AS INTEGER)"))});
            }
            return Join({Txt(QStringLiteral("CAST(")), x, Txt(QStringLiteral(" AS %1)").arg(PgCastType(target)))});
        case FieldType::DateTime:
        case FieldType::Date:
        case FieldType::Time:
            if (lite) {
                if (IsDate(source.type) && target.type == FieldType::DateTime)
                    return x;
                if (target.type == FieldType::Date)
                    return Join({Txt(QStringLiteral("strftime('%Y-%m-%d 00:00:00', ")), x, Txt(QStringLiteral(")"))});
                if (target.type == FieldType::Time)
                    return Join({Txt(QStringLiteral("strftime('%H:%M:%S', ")), x, Txt(QStringLiteral(")"))});
                return Join({Txt(QStringLiteral("(CASE WHEN substr(strftime('%f', ")), x,
                             Txt(QStringLiteral("), 4) = '000' THEN strftime('%Y-%m-%d %H:%M:%S', ")), x,
                             Txt(QStringLiteral(") ELSE strftime('%Y-%m-%d %H:%M:%f', ")), x, Txt(QStringLiteral(") END)"))});
            }
            return Join({Txt(QStringLiteral("CAST(")), x, Txt(QStringLiteral(" AS %1)").arg(PgCastType(target)))});
        case FieldType::Blob:
            return Join({Txt(QStringLiteral("CAST(")), x, Txt(lite ? QStringLiteral(" AS BLOB)") : QStringLiteral(" AS bytea)"))});
        default:
            return Join({Txt(QStringLiteral("CAST(")), x, Txt(QStringLiteral(" AS %1)").arg(DdlType(m_be, target)))});
        }
    }

    // Notes what a cast to a sized text gives (at most `length` characters;
    // an integer's text has no trailing blanks) and tells whether the operand
    // always fits, so that the cast needs no cut.
    bool TextCast(const Expr* e, const Expr* operand, const XType& source, int length)
    {
        if (length <= 0)
            return false;
        m_bounded[e] = length;
        const int digits = DigitsBound(source);
        if (digits >= 0)
            m_digitTexts.push_back(e);
        const int bound = digits >= 0 ? digits : Bound(operand);
        return bound >= 0 && bound <= length;
    }

    XType Cast(const Expr* e, const Scope& sc)
    {
        const XType source = Walk(e->a, sc);
        const XType target = SpecType(e->type, true);
        if (IsDate(target.type) && e->a->kind == ExprKind::String) {
            NormalizeDate(e->a);
            if (Lite()) {
                m_em.Replace(From(*e), To(*e), Parts{EmitPart::R(From(*e->a), To(*e->a))});
                return target;
            }
        }
        const int length = IsText(target.type) && !e->type->max && !source.nullLiteral ? e->type->arg1 : -1;
        m_em.Replace(From(*e), To(*e), CastParts({EmitPart::R(From(*e->a), To(*e->a))}, target, source, length, TextCast(e, e->a, source, length)));
        return target;
    }

    XType Convert(const Expr* e, const Scope& sc)
    {
        const XType source = Walk(e->a, sc);
        const XType target = SpecType(e->type, true);
        const int length = IsText(target.type) && !e->type->max ? e->type->arg1 : -1;
        const Parts x = {EmitPart::R(From(*e->a), To(*e->a))};
        const bool fits = TextCast(e, e->a, source, length);
        if (!e->b) {
            if (IsDate(target.type) && e->a->kind == ExprKind::String) {
                NormalizeDate(e->a);
                if (Lite()) {
                    m_em.Replace(From(*e), To(*e), x);
                    return target;
                }
            }
            m_em.Replace(From(*e), To(*e), CastParts(x, target, source, length, fits));
            return target;
        }
        if (e->b->kind != ExprKind::Number)
            Fail(e->b->first, QStringLiteral("The style of CONVERT must be a number"));
        const int style = Text(e->b->first).toInt();
        if (IsText(target.type) && (IsDate(source.type) || !source.Known() || source.type == FieldType::Time)) {
            // Date to text in one of the ISO styles.
            QString lite, pg;
            switch (style) {
            case 20: case 120: lite = QStringLiteral("%Y-%m-%d %H:%M:%S"); pg = QStringLiteral("YYYY-MM-DD HH24:MI:SS"); break;
            case 21: case 121: lite = QStringLiteral("%Y-%m-%d %H:%M:%f"); pg = QStringLiteral("YYYY-MM-DD HH24:MI:SS.MS"); break;
            case 126: lite = QStringLiteral("%Y-%m-%dT%H:%M:%f"); pg = QStringLiteral("YYYY-MM-DD\"T\"HH24:MI:SS.MS"); break;
            case 23: lite = QStringLiteral("%Y-%m-%d"); pg = QStringLiteral("YYYY-MM-DD"); break;
            case 112: lite = QStringLiteral("%Y%m%d"); pg = QStringLiteral("YYYYMMDD"); break;
            case 102: lite = QStringLiteral("%Y.%m.%d"); pg = QStringLiteral("YYYY.MM.DD"); break;
            case 111: lite = QStringLiteral("%Y/%m/%d"); pg = QStringLiteral("YYYY/MM/DD"); break;
            case 8: case 108: lite = QStringLiteral("%H:%M:%S"); pg = QStringLiteral("HH24:MI:SS"); break;
            default:
                Fail(e->b->first, QStringLiteral("The CONVERT style %1 is not supported").arg(style));
            }
            NormalizeDate(e->a);
            Parts body = Lite() ? Join({Txt(QStringLiteral("strftime('%1', ").arg(lite)), x, Txt(QStringLiteral(")"))})
                                : Join({Txt(QStringLiteral("to_char(CAST(")), x, Txt(QStringLiteral(" AS timestamp), '%1')").arg(pg))});
            if (length > 0)
                body = Join({Txt(QStringLiteral("substr(")), body, Txt(QStringLiteral(", 1, %1)").arg(length))});
            m_em.Replace(From(*e), To(*e), Lite() ? Join({Txt(QStringLiteral("(")), body, Txt(u')' + CollateSql(m_be))})
                                                  : Join({Txt(QStringLiteral("CAST(")), body, Txt(QStringLiteral(" AS %1)").arg(PgCastType(target)))}));
            return target;
        }
        if (IsDate(target.type) && e->a->kind == ExprKind::String && ParseDateLiteral(StringValue(m_b.text, T(e->a->first)))) {
            NormalizeDate(e->a);
            m_em.Replace(From(*e), To(*e), Lite() ? x : CastParts(x, target, source, -1));
            return target;
        }
        if (IsDate(target.type))
            Fail(e->b->first, QStringLiteral("CONVERT to a date with a style is supported for date literals only"));
        m_em.Replace(From(*e), To(*e), CastParts(x, target, source, length, fits));
        return target;
    }

    // ---- statements ------------------------------------------------------------

    void Emit(int from, int to)
    {
        NativeSql n;
        n.sql = Render(from, to, &n.parameters);
        m_out.statements.push_back(std::move(n));
    }
    void EmitText(QString text) { m_out.statements.push_back({std::move(text), {}, {}}); }
    // The statement as edited; the only statement of a text keeps the blanks
    // and comments around it, so that a text needing no rule stays as written.
    void EmitStatement(const Stmt& st)
    {
        if (m_b.statements.size() == 1 && m_b.statements.front() == &st)
            Emit(0, int(m_b.text.size()));
        else
            Emit(From(st), To(st));
    }

    void SelectStatement(const Stmt& st)
    {
        const ast::Query* q = st.query;
        const QuerySpec* first = q->terms[0].spec;
        bool assigns = false;
        if (first) {
            for (const SelectItem& item : first->items)
                assigns = assigns || item.kind == SelectItem::Kind::Assign;
        }
        if (assigns) {
            for (const SelectItem& item : first->items) {
                if (item.kind != SelectItem::Kind::Assign)
                    Fail(item.first, QStringLiteral("A SELECT that assigns variables cannot also return columns"));
            }
            if (q->terms.size() > 1 || first->intoFirst >= 0)
                Fail(first->first, QStringLiteral("A SELECT that assigns variables must be a single SELECT without INTO"));
        }
        const Cols* out = Query(q, nullptr);
        if (assigns) {
            for (const SelectItem& item : first->items) {
                Variable(item.variable);
                m_out.assignTo.append(Text(item.variable).toString().toLower());
                m_em.Replace(P(item.first), E(item.end - 1), Parts{EmitPart::R(From(*item.expr), To(*item.expr))});
            }
        }
        if (first && first->intoFirst >= 0) {
            SelectInto(st, *first, *out);
            return;
        }
        if (!assigns && out) {
            QList<ColumnType> types;
            for (const OutCol& c : *out) {
                XType t = c.type;
                if (t.nullLiteral && !t.Known())
                    t.type = FieldType::Integer;
                if (!t.Known()) {
                    types.clear();
                    break;
                }
                if (IsText(t.type) && t.size > 8000)
                    t.size = 0;
                types.append(ToColumn(t, QString(), c.name));
            }
            m_out.resultTypes = std::move(types);
        }
        EmitStatement(st);
    }

    // SELECT ... INTO T: the table with the columns' types, then the rows.
    void SelectInto(const Stmt& st, const QuerySpec& s, const Cols& out)
    {
        const QString table = NameValue(s.into.Last());
        const bool temporary = T(s.into.Last()).kind == TokenKind::TempName;
        // The columns behind each select item; stars are listed explicitly so
        // that the INSERT names them in the order of the new table.
        Cols columns;
        std::vector<const Expr*> values;   // per column its expression (nullptr from a star)
        QStringList names;
        QStringList defs;
        int identity = -1;
        TempTable created;
        created.name = table;
        size_t outIndex = 0;
        for (size_t i = 0; i < s.items.size(); ++i) {
            const SelectItem& item = s.items[i];
            if (item.kind == SelectItem::Kind::Star) {
                Cols expanded;
                QStringList text;
                ExpandStar(item, SpecScope(s), expanded, &text);
                m_em.Replace(P(item.first), E(item.end - 1), text.join(QStringLiteral(", ")));
                for (const OutCol& c : expanded) {
                    columns.push_back(c);
                    values.push_back(nullptr);
                }
                outIndex += expanded.size();
                continue;
            }
            const OutCol& c = out[outIndex++];
            if (item.kind == SelectItem::Kind::Identity) {
                if (identity >= 0)
                    Fail(item.first, QStringLiteral("A table can have only one IDENTITY column"));
                identity = int(columns.size());
                IdentityItem(s, i);
            }
            if (c.name.isEmpty())
                Fail(item.first, QStringLiteral("SELECT ... INTO needs a name for every column"));
            columns.push_back(c);
            values.push_back(item.expr);
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            OutCol& c = columns[i];
            for (size_t j = 0; j < i; ++j) {
                if (SameName(columns[j].name, c.name))
                    Fail(s.first, QStringLiteral("The column name '%1' is given more than once in SELECT ... INTO").arg(c.name));
            }
            if (c.type.nullLiteral && !c.type.Known())
                c.type.type = FieldType::Integer;   // as SQL Server types a bare NULL
            if (!c.type.Known())
                Fail(s.first, QStringLiteral("The type of column '%1' of SELECT ... INTO is unknown; give it with CAST").arg(c.name));
            if (IsText(c.type.type) && c.type.size > 8000)
                c.type.size = 0;
            if (int(i) == identity) {
                defs.append(Spell(c.name) + u' ' + IdentityDef(s.items[size_t(IdentityIndex(s))]));
            } else {
                defs.append(Spell(c.name) + u' ' + DdlType(m_be, c.type));
                names.append(Spell(c.name));
            }
            created.columns.append(ToColumn(c.type, table, c.name));
            created.notNull.append(false);
        }
        m_em.Delete(P(s.intoFirst), E(s.intoEnd - 1));
        // PostgreSQL plans no parallel workers for INSERT … SELECT, but does
        // for CREATE TABLE … AS: a table without an IDENTITY column is made
        // by one CREATE … AS over the query, each column cast to the type
        // the CREATE would declare (for numbers, dates and flags the cast
        // gives what the INSERT's assignment gives, overflow refused alike).
        // A text column goes so only when no value can be longer than the
        // size it is typed with (FitsText: a column of a stored table of the
        // same or a smaller size, MIN/MAX of one, a literal that fits, an
        // unsized column); any other text keeps CREATE and INSERT. (The text
        // domains are unpadded bpchar of any length, so neither form cuts a
        // text: the rule keeps the other form where a declared size may not
        // hold the rows.)
        bool textsFit = true;
        for (size_t i = 0; i < columns.size() && textsFit; ++i)
            textsFit = !IsText(columns[i].type.type) || (values[i] && FitsText(values[i], columns[i].type));
        if (!Lite() && identity < 0 && textsFit) {
            QStringList outer, inner;
            for (size_t i = 0; i < columns.size(); ++i) {
                inner << QStringLiteral("c%1").arg(i);
                outer << QStringLiteral("CAST(q.c%1 AS %2) AS %3").arg(i).arg(DdlType(m_be, columns[i].type), Spell(columns[i].name));
            }
            NativeSql ctas;
            ctas.sql = QStringLiteral("CREATE %1TABLE %2 AS SELECT %3 FROM (")
                           .arg(temporary ? QStringLiteral("TEMP ") : QString(), Spell(table), outer.join(QStringLiteral(", ")))
                       + Render(From(st), To(st), &ctas.parameters)
                       + QStringLiteral(") AS q (%1)").arg(inner.join(QStringLiteral(", ")));
            m_out.statements.push_back(std::move(ctas));
            if (temporary) {
                TakeBack(table, created, m_out.statements.size() - 1);   // (dropped first: a CREATE … AS is not kept)
                m_out.tempChanges.push_back({Lower(table), created});
            }
            return;
        }
        // The new table's decimal columns get values rounded as any written
        // into a decimal column.
        for (size_t i = 0; i < columns.size(); ++i) {
            if (values[i] && int(i) != identity)
                RoundToColumn(values[i], columns[i].type, columns[i].type);
        }
        EmitText(QStringLiteral("CREATE %1TABLE %2 (%3)")
                     .arg(temporary ? QStringLiteral("TEMP ") : QString(), Spell(table), defs.join(QStringLiteral(", "))));
        // A session table made with its columns and then filled is kept as
        // one made by CREATE TABLE (no identity column: it would go on
        // counting).
        const size_t made = m_out.statements.size() - 1;
        if (temporary && identity < 0 && !m_rw.unkept.contains(m_out.statements.back().sql))
            created.shape = m_out.statements.back().sql;
        NativeSql insert;
        insert.sql = QStringLiteral("INSERT INTO %1 (%2) ").arg(Spell(table), names.join(QStringLiteral(", ")))
                   + Render(From(st), To(st), &insert.parameters);
        m_out.statements.push_back(std::move(insert));
        if (temporary) {
            TakeBack(table, created, made);
            m_out.tempChanges.push_back({Lower(table), created});
        }
    }

    const Scope& SpecScope(const QuerySpec& s) const
    {
        for (const auto& [spec, scope] : m_specScopes) {
            if (spec == &s)
                return *scope;
        }
        Fail(s.first, QStringLiteral("Internal error: the query was not walked"));
    }

    static int IdentityIndex(const QuerySpec& s)
    {
        for (size_t i = 0; i < s.items.size(); ++i) {
            if (s.items[i].kind == SelectItem::Kind::Identity)
                return int(i);
        }
        return -1;
    }

    QString IdentityDef(const SelectItem& item) const
    {
        const XType t = SpecType(item.identityType, false);
        if (!IsIntegral(t.type) || t.type == FieldType::Boolean)
            Fail(item.first, QStringLiteral("IDENTITY needs an integer type"));
        int seed = 1, step = 1;
        if (item.identitySeed) {
            if (item.identitySeed->kind != ExprKind::Number || item.identityStep->kind != ExprKind::Number)
                Fail(item.first, QStringLiteral("IDENTITY needs numbers for its seed and step"));
            seed = Text(item.identitySeed->first).toInt();
            step = Text(item.identityStep->first).toInt();
        }
        if (Lite()) {
            if (seed != 1 || step != 1)
                Fail(item.first, QStringLiteral("IDENTITY starts at 1 and counts by 1 on SQLite"));
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        }
        return QStringLiteral("%1 GENERATED BY DEFAULT AS IDENTITY (START WITH %2 INCREMENT BY %3)")
            .arg(t.type == FieldType::LargeInt ? QStringLiteral("bigint") : QStringLiteral("integer"))
            .arg(seed)
            .arg(step);
    }

    // Leaves an IDENTITY item out of the select list of the INSERT: the
    // table numbers the rows in the order they arrive.
    void IdentityItem(const QuerySpec& s, size_t i)
    {
        if (s.items.size() == 1)
            Fail(s.items[i].first, QStringLiteral("SELECT ... INTO needs a column besides IDENTITY"));
        if (i + 1 < s.items.size())
            m_em.Delete(P(s.items[i].first), P(s.items[i + 1].first));
        else
            m_em.Delete(E(s.items[i - 1].end - 1), E(s.items[i].end - 1));
    }

    // Types of the columns an INSERT writes, in the order of its values.
    std::vector<XType> TargetTypes(const Stmt& st) const
    {
        std::vector<XType> out;
        const QString table = NameValue(st.target.Last());
        if (!st.columns.empty()) {
            for (int c : st.columns) {
                const auto col = m_rw.Column(table, NameValue(c));
                out.push_back(col ? FromColumn(*col) : XType{});
            }
            return out;
        }
        if (const auto cols = m_rw.Columns(table)) {
            for (const ColumnType& c : *cols)
                out.push_back(FromColumn(c));
        }
        return out;
    }

    void Insert(const Stmt& st)
    {
        if (st.targetKeyword < 0)
            m_em.Replace(P(st.first), E(st.first), QStringLiteral("INSERT INTO"));
        const std::vector<XType> targets = TargetTypes(st);
        // Where the connection rounds a value bound alone in a row
        // (RoundToColumn): the columns named, a table of the schema.
        const bool boundAlone = !st.columns.empty() && st.target.parts.size() == 1
                                && !NameValue(st.target.Last()).startsWith(u'#');
        Scope empty;
        for (const auto& row : st.values) {
            for (size_t i = 0; i < row.size(); ++i) {
                const XType t = Walk(row[i], empty);
                if (i < targets.size()) {
                    DateLiteral(row[i], targets[i]);
                    RoundToColumn(row[i], t, targets[i], boundAlone);
                }
            }
        }
        if (st.query) {
            const Cols* out = Query(st.query, nullptr);
            for (const QueryTerm& term : st.query->terms) {
                if (!term.spec)
                    continue;
                const bool first = &term == &st.query->terms.front();
                bool star = false;
                for (const SelectItem& item : term.spec->items)
                    star = star || item.kind == SelectItem::Kind::Star;
                for (size_t i = 0; i < term.spec->items.size() && i < targets.size() && !star; ++i) {
                    const SelectItem& item = term.spec->items[i];
                    if (item.kind != SelectItem::Kind::Expr)
                        continue;
                    DateLiteral(item.expr, targets[i]);
                    RoundToColumn(item.expr, first && out && i < out->size() ? (*out)[i].type : XType{}, targets[i]);
                }
            }
        }
        EmitStatement(st);
    }

    void Update(const Stmt& st)
    {
        const QString target = NameValue(st.target.Last());
        const QString targetKey = Lower(target);
        Scope& sc = m_scopes.emplace_back();
        for (const TableRef* tr : st.from)
            AddTable(tr, sc);
        const Source* self = nullptr;
        for (const Source& src : sc.sources) {
            if (src.key == targetKey && !src.cols)
                self = &src;
        }
        QString table = target;
        if (self) {
            // UPDATE T SET ... FROM T JOIN U ...: the target is joined to the
            // instance in FROM by row id.
            table = self->table;
            m_selfSource = self;
            QString join;
            if (Lite()) {
                // SQLite does not show the row id of a FROM table to UPDATE:
                // the instance carries it as a column.
                const TableRef* ref = FindNamed(st.from, targetKey);
                m_em.Replace(From(*ref), To(*ref),
                             QStringLiteral("(SELECT rowid AS tally_rowid, * FROM %1) AS %2").arg(Spell(table), Spell(self->visible)));
                join = QStringLiteral("tally_t.rowid = %1.tally_rowid").arg(Spell(self->visible));
            } else {
                join = QStringLiteral("tally_t.ctid = %1.ctid").arg(Spell(self->visible));
            }
            m_em.Replace(P(st.target.first), E(st.target.end - 1), Spell(table) + QStringLiteral(" AS tally_t"));
            if (st.where)
                m_em.Wrap(From(*st.where), To(*st.where), join + QStringLiteral(" AND ("), QStringLiteral(")"));
            else
                m_em.Wrap(From(*st.from.back()), To(*st.from.back()), QString(), QStringLiteral(" WHERE ") + join);
        } else {
            Source src;
            src.visible = target;
            src.key = targetKey;
            src.table = target;
            sc.sources.insert(sc.sources.begin(), src);
        }
        for (const TableRef* tr : st.from)
            WalkJoins(tr, sc);
        for (const SetItem& item : st.sets) {
            if (item.variable >= 0)
                Fail(item.variable, QStringLiteral("SET @variable in UPDATE is not supported"));
            if (item.column.parts.size() > 1)
                m_em.Delete(P(item.column.parts.front()), P(item.column.parts.back()));
            const XType t = Walk(item.value, sc);
            const auto col = m_rw.Column(table, NameValue(item.column.Last()));
            if (col) {
                DateLiteral(item.value, FromColumn(*col));
                RoundToColumn(item.value, t, FromColumn(*col));
            }
        }
        if (st.where)
            Walk(st.where, sc);
        m_selfSource = nullptr;
        EmitStatement(st);
    }

    // The named table of a FROM list that the statement calls `key`.
    const TableRef* FindNamed(const std::vector<TableRef*>& list, const QString& key) const
    {
        for (const TableRef* tr : list) {
            if (const TableRef* found = FindNamed(tr, key))
                return found;
        }
        return nullptr;
    }
    const TableRef* FindNamed(const TableRef* tr, const QString& key) const
    {
        switch (tr->kind) {
        case TableRef::Kind::Named:
            return Lower(tr->alias >= 0 ? NameValue(tr->alias) : NameValue(tr->name.Last())) == key ? tr : nullptr;
        case TableRef::Kind::Derived:
            return nullptr;
        case TableRef::Kind::Join:
            if (const TableRef* l = FindNamed(tr->left, key))
                return l;
            return FindNamed(tr->right, key);
        }
        return nullptr;
    }

    void Delete(const Stmt& st)
    {
        if (st.targetKeyword < 0)
            m_em.Replace(P(st.first), E(st.first), QStringLiteral("DELETE FROM"));
        Scope sc;
        Source src;
        src.table = NameValue(st.target.Last());
        src.visible = src.table;
        src.key = Lower(src.table);
        sc.sources.push_back(src);
        if (st.where)
            Walk(st.where, sc);
        EmitStatement(st);
    }

    // Edits of a column definition; its type, and whether it is NOT NULL.
    XType ColumnDefEdits(const ColumnDef& c, bool hasOtherKey)
    {
        XType x = SpecType(c.type, false);
        if (c.collateFirst >= 0)
            m_em.Delete(P(c.collateFirst), E(c.collateEnd - 1));
        if (c.clustered >= 0)
            m_em.Delete(P(c.clustered), E(c.clustered));
        if (c.identityFirst >= 0) {
            if (!IsIntegral(x.type) || x.type == FieldType::Boolean)
                Fail(c.type->first, QStringLiteral("IDENTITY needs an integer type"));
            if (Lite()) {
                if (c.identitySeed != 1 || c.identityStep != 1)
                    Fail(c.identityFirst, QStringLiteral("IDENTITY starts at 1 and counts by 1 on SQLite"));
                if (!c.primaryKey && hasOtherKey)
                    Fail(c.identityFirst, QStringLiteral("On SQLite an IDENTITY column must be the primary key"));
                m_em.Replace(P(c.type->first), E(c.type->end - 1), QStringLiteral("INTEGER"));
                if (c.primaryKey) {
                    m_em.Delete(P(c.identityFirst), E(c.identityEnd - 1));
                    m_em.Replace(P(c.pkFirst), E(c.pkEnd - 1), QStringLiteral("PRIMARY KEY AUTOINCREMENT"));
                } else {
                    m_em.Replace(P(c.identityFirst), E(c.identityEnd - 1), QStringLiteral("PRIMARY KEY AUTOINCREMENT"));
                }
            } else {
                m_em.Replace(P(c.type->first), E(c.type->end - 1),
                             x.type == FieldType::LargeInt ? QStringLiteral("bigint") : QStringLiteral("integer"));
                m_em.Replace(P(c.identityFirst), E(c.identityEnd - 1),
                             QStringLiteral("GENERATED BY DEFAULT AS IDENTITY (START WITH %1 INCREMENT BY %2)")
                                 .arg(c.identitySeed)
                                 .arg(c.identityStep));
            }
            x.type = FieldType::AutoInc;
        } else {
            m_em.Replace(P(c.type->first), E(c.type->end - 1), DdlType(m_be, x));
        }
        if (c.defaultValue) {
            Scope empty;
            Walk(c.defaultValue, empty);
            DateLiteral(c.defaultValue, x);
            const ExprKind k = c.defaultValue->kind;
            const bool literal = k == ExprKind::Number || k == ExprKind::String || k == ExprKind::Null
                || k == ExprKind::Paren
                || (k == ExprKind::Unary && c.defaultValue->a->kind == ExprKind::Number);
            if (!literal)
                m_em.Wrap(From(*c.defaultValue), To(*c.defaultValue), QStringLiteral("("), QStringLiteral(")"));
        }
        return x;
    }

    void CreateTable(const Stmt& st)
    {
        const QString table = NameValue(st.target.Last());
        if (st.temporaryTarget)
            m_em.Replace(P(st.first + 1), E(st.first + 1), QStringLiteral("TEMP TABLE"));
        TempTable created;
        created.name = table;
        int keys = 0;
        for (const ColumnDef& c : st.columnDefs)
            keys += c.primaryKey ? 1 : 0;
        if (keys > 1)
            Fail(st.first, QStringLiteral("Only one column can be the primary key"));
        for (const ColumnDef& c : st.columnDefs) {
            const XType x = ColumnDefEdits(c, keys > 0 && !c.primaryKey);
            created.columns.append(ToColumn(x, table, NameValue(c.name)));
            created.notNull.append(c.notNull || c.primaryKey);
        }
        EmitStatement(st);
        if (!st.temporaryTarget)
            return;
        const bool identity = std::any_of(created.columns.begin(), created.columns.end(),
                                          [](const ColumnType& c) { return c.type == FieldType::AutoInc; });
        // An identity column would go on counting in a kept table.
        if (!identity && !m_rw.unkept.contains(m_out.statements.back().sql))
            created.shape = m_out.statements.back().sql;
        TakeBack(table, created, m_out.statements.size() - 1);
        m_out.tempChanges.push_back({Lower(table), created});
    }

    // A session table made by the statement at `made` in m_out.statements
    // (a CREATE TABLE of text created.shape, or any when that is empty),
    // while the session keeps one of its name: the kept table, empty, is the
    // one made when it has that shape (the statement is left out and the
    // kept table's steps are pending); otherwise it is dropped for good
    // first.
    void TakeBack(const QString& table, TempTable& created, size_t made)
    {
        const TempTable* kept = m_rw.KeptTable(table);
        if (!kept)
            return;
        m_out.forgets.push_back(Lower(table));
        // Outside a batch's run nothing would undo steps the statements do
        // not make again (Settle): such a table is made anew.
        if (!created.shape.isEmpty() && kept->shape == created.shape && (kept->steps.empty() || m_rw.batches > 0)) {
            m_out.statements.erase(m_out.statements.begin() + qsizetype(made));
            created.pending = kept->steps;
        } else {
            m_forgetFirst.push_back({QStringLiteral("DROP TABLE ") + Spell(table), {}, {}});
        }
    }

    // The NULL order ORDER BY gets on PostgreSQL (NULL the lowest value).
    static QString NullsOrder(bool desc)
    {
        return desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    }

    void CreateIndex(const Stmt& st)
    {
        if (st.clustered >= 0)
            m_em.Delete(P(st.clustered), E(st.clustered));
        // Keys in the NULL order sorted reads ask for, so that an index scan
        // (forward, or backward for the opposite direction) serves them.
        if (!Lite())
            for (size_t i = 0; i < st.keyEnds.size(); ++i)
                m_em.Wrap(P(st.keyEnds[i]), E(st.keyEnds[i]), QString(), NullsOrder(st.keyDesc[i]));
        // The condition of a partial index names the table's columns.
        if (st.where) {
            Scope sc;
            Source src;
            src.table = NameValue(st.target.Last());
            src.visible = src.table;
            src.key = Lower(src.table);
            sc.sources.push_back(src);
            Walk(st.where, sc);
        }
        EmitStatement(st);
        // A table with an index of its own is not kept: measured on
        // PostgreSQL, a kept table's index, there while the batch fills and
        // updates the table before its CREATE INDEX, made those statements
        // slower than the whole DDL of a fresh table costs. A taken-back
        // table's pending columns are undone first (SettleCrossed leaves the
        // steps to this function).
        if (st.target.Empty() || T(st.target.Last()).kind != TokenKind::TempName)
            return;
        const QString table = Lower(NameValue(st.target.Last()));
        if (const TempTable* t = m_rw.Temp(table); t && !t->shape.isEmpty()) {
            SettleTable(table, *t);
            TempTable changed = *t;
            changed.shape.clear();
            m_out.tempChanges.push_back({table, changed});
        }
    }

    void Drop(const Stmt& st)
    {
        if (st.dropKind == Kw::INDEX) {
            for (const Name& n : st.dropNames) {
                if (n.parts.size() == 2)
                    m_em.Delete(P(n.parts[0]), P(n.parts[1]));
            }
            if (!st.target.Empty())
                m_em.Delete(E(st.target.first - 2), E(st.target.end - 1));
        }
        if (st.dropKind == Kw::TABLE) {
            if (st.dropNames.size() == 1 && !st.ifExists && T(st.dropNames[0].Last()).kind == TokenKind::TempName &&
                Keepable(NameValue(st.dropNames[0].Last()))) {
                const QString name = NameValue(st.dropNames[0].Last());
                m_out.statements.push_back(EmptyTable(name));
                m_out.parks.push_back(Lower(name));
                return;
            }
            for (const Name& n : st.dropNames) {
                if (T(n.Last()).kind == TokenKind::TempName)
                    m_out.tempChanges.push_back({Lower(NameValue(n.Last())), std::nullopt});
            }
        }
        EmitStatement(st);
    }

    QString ColumnSql(const ColumnType& c, bool notNull) const
    {
        XType x = FromColumn(c);
        if (x.type == FieldType::AutoInc)
            return Spell(c.column) + (Lite() ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")
                                             : QStringLiteral(" integer GENERATED BY DEFAULT AS IDENTITY"));
        return Spell(c.column) + u' ' + DdlType(m_be, x) + (notNull ? QStringLiteral(" NOT NULL") : QString());
    }

    // ALTER TABLE T ALTER COLUMN ..., together with the ALTER COLUMN
    // statements on T that follow it directly in the batch: SQLite rebuilds
    // the table once for all of them, PostgreSQL alters them in one
    // statement.
    void AlterColumn(const Stmt& st)
    {
        const QString table = NameValue(st.target.Last());
        const bool temporary = T(st.target.Last()).kind == TokenKind::TempName;
        std::vector<const Stmt*> group{&st};
        const auto& all = m_b.statements;
        auto it = std::find(all.begin(), all.end(), &st);
        if (it != all.end()) {
            for (++it; it != all.end() && (*it)->kind == StmtKind::AlterColumn
                       && SameName(NameValue((*it)->target.Last()), table);
                 ++it)
                group.push_back(*it);
        }
        m_out.consumed = int(group.size());

        std::optional<TempTable> known;
        if (const TempTable* t = m_rw.Temp(table)) {
            known = *t;
        } else if (temporary) {
            // A temporary table made by other means: its columns as the
            // schema lists them.
            if (const auto cols = m_rw.Columns(table)) {
                known.emplace();
                known->name = table;
                known->columns = *cols;
                for (qsizetype i = 0; i < cols->size(); ++i)
                    known->notNull.append(false);
            }
        }
        if (Lite() && !temporary)
            Fail(st.first, QStringLiteral("ALTER COLUMN is supported on temporary tables only on SQLite"));
        if (Lite() && !known)
            Fail(st.target.Last(), QStringLiteral("The temporary table %1 is not known to this session").arg(table));
        std::vector<bool> changed(known ? size_t(known->columns.size()) : 0, false);
        QStringList clauses;
        for (const Stmt* a : group) {
            const QString column = NameValue(a->alterColumn);
            const XType type = SpecType(a->alterType, false);
            if (known) {
                bool found = false;
                for (qsizetype i = 0; i < known->columns.size(); ++i) {
                    if (SameName(known->columns[i].column, column)) {
                        const QString spelled = known->columns[i].column;
                        known->columns[i] = ToColumn(type, known->name, spelled);
                        known->notNull[i] = a->alterNotNull;
                        changed[size_t(i)] = true;
                        found = true;
                    }
                }
                if (!found)
                    Fail(a->alterColumn, QStringLiteral("Invalid column name '%1'").arg(column));
            }
            if (!Lite()) {
                const QString col = Spell(column);
                clauses.append(QStringLiteral("ALTER COLUMN %1 TYPE %2 USING CAST(%1 AS %3), ALTER COLUMN %1 %4")
                                   .arg(col, DdlType(m_be, type), PgCastType(type),
                                        a->alterNotNull ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL")));
            }
        }
        if (Lite()) {
            // SQLite cannot change a column: the table is built anew.
            QStringList defs;
            QStringList values;
            for (qsizetype i = 0; i < known->columns.size(); ++i) {
                const ColumnType& c = known->columns[i];
                defs.append(ColumnSql(c, known->notNull[i]));
                const bool decimal = (c.type == FieldType::BCD || c.type == FieldType::FMTBcd) && c.precision > 0;
                values.append(changed[size_t(i)] && (decimal || c.type == FieldType::Currency)
                                  ? QStringLiteral("round(%1, %2)").arg(Spell(c.column)).arg(decimal ? c.scale : 4)
                                  : Spell(c.column));
            }
            const QString name = Spell(table);
            const QString scratch = Spell(table + QStringLiteral("__alter"));
            EmitText(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(scratch, defs.join(QStringLiteral(", "))));
            EmitText(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3").arg(scratch, values.join(QStringLiteral(", ")), name));
            EmitText(QStringLiteral("DROP TABLE %1").arg(name));
            EmitText(QStringLiteral("ALTER TABLE temp.%1 RENAME TO %2").arg(scratch, name));
        } else {
            EmitText(QStringLiteral("ALTER TABLE %1 %2").arg(Spell(table), clauses.join(QStringLiteral(", "))));
        }
        if (known && temporary) {
            known->shape.clear();
            m_out.tempChanges.push_back({Lower(table), *known});
        }
    }

    void AlterTable(const Stmt& st)
    {
        const QString table = NameValue(st.target.Last());
        const QString name = Spell(table);
        const bool temporary = T(st.target.Last()).kind == TokenKind::TempName;
        std::optional<TempTable> known;
        if (const TempTable* t = m_rw.Temp(table))
            known = *t;
        QStringList pieces;
        // Nullable columns without a default or with a constant one are a
        // step a kept table keeps (TempStep): rows written before the ALTER
        // read NULL or the constant in them as on a table altered after.
        bool step = !st.columnDefs.empty();
        QStringList added;
        if (!st.columnDefs.empty()) {
            for (const ColumnDef& c : st.columnDefs) {
                if (c.identityFirst >= 0)
                    Fail(c.identityFirst, QStringLiteral("ALTER TABLE ADD of an IDENTITY column is not supported"));
                const XType x = ColumnDefEdits(c, true);
                pieces.append(QStringLiteral("ADD COLUMN ") + Render(P(c.first), E(c.end - 1), nullptr));
                added.append(Spell(NameValue(c.name)));
                if (c.notNull || c.primaryKey)
                    step = false;
                if (const Expr* d = c.defaultValue) {
                    const ExprKind k = d->kind;
                    if (k != ExprKind::Number && k != ExprKind::String && k != ExprKind::Null &&
                        !(k == ExprKind::Unary && d->a->kind == ExprKind::Number))
                        step = false;
                }
                if (known) {
                    known->columns.append(ToColumn(x, known->name, NameValue(c.name)));
                    known->notNull.append(c.notNull);
                }
            }
        } else {
            for (int c : st.columns) {
                pieces.append(QStringLiteral("DROP COLUMN ") + Spell(NameValue(c)));
                if (known) {
                    for (qsizetype i = 0; i < known->columns.size(); ++i) {
                        if (SameName(known->columns[i].column, NameValue(c))) {
                            known->columns.removeAt(i);
                            known->notNull.removeAt(i);
                            break;
                        }
                    }
                }
            }
        }
        const size_t before = m_out.statements.size();
        if (Lite()) {
            for (const QString& piece : pieces)
                EmitText(QStringLiteral("ALTER TABLE %1 %2").arg(name, piece));
        } else {
            EmitText(QStringLiteral("ALTER TABLE %1 %2").arg(name, pieces.join(QStringLiteral(", "))));
        }
        if (!known || !temporary)
            return;
        QStringList texts;
        for (size_t i = before; i < m_out.statements.size(); ++i)
            texts.append(m_out.statements[i].sql);
        const QString sql = texts.join(QStringLiteral(";\n"));
        if (!known->pending.empty()) {
            if (step && known->pending.front().sql == sql) {
                // The taken-back table has them already.
                m_out.statements.erase(m_out.statements.begin() + qsizetype(before), m_out.statements.end());
                known->steps.push_back(known->pending.front());
                known->pending.erase(known->pending.begin());
            } else {
                SettleTable(Lower(table), *m_rw.Temp(table));   // another step: the table as made, not kept
                known->shape.clear();
            }
        } else if (step && !known->shape.isEmpty()) {
            known->steps.push_back({sql, added});
        } else {
            known->shape.clear();
        }
        m_out.tempChanges.push_back({Lower(table), *known});
    }

    // Both backends take ANALYZE of one table; a session table's
    // statistics are then those of its rows at this point.
    void Analyze(const Stmt& st)
    {
        EmitText(QStringLiteral("ANALYZE ") + Spell(NameValue(st.target.Last())));
    }

    void Truncate(const Stmt& st)
    {
        if (Lite()) {
            EmitText(QStringLiteral("DELETE FROM ") + Spell(NameValue(st.target.Last())));
            return;
        }
        EmitStatement(st);
    }
};

} // namespace

// ---- SqlRewriter -------------------------------------------------------------

SqlRewriter::SqlRewriter(Backend backend, const TypeLookup* lookup)
    : m_impl(std::make_unique<Impl>(backend, lookup))
{
}

SqlRewriter::~SqlRewriter() = default;

Backend SqlRewriter::TargetBackend() const { return m_impl->backend; }

void SqlRewriter::SetLookup(const TypeLookup* lookup)
{
    m_impl->lookup = lookup;
    m_impl->Changed();
}

// No new version: renderings that asked the lister are not kept.
void SqlRewriter::SetColumnLister(ColumnLister lister) { m_impl->lister = std::move(lister); }

bool SqlRewriter::HasColumnLister() const { return bool(m_impl->lister); }

void SqlRewriter::SetFunctionType(const QString& name, const ColumnType& type)
{
    m_impl->functionTypes.insert(name.toLower(), type);
    m_impl->Changed();
}

namespace {

// The words of a line that begins with "--#" (blanks before it and between
// the words, any case), empty for any other line.
QStringList BlockMarker(QStringView line)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(u"--#"))
        return {};
    return t.mid(3).toString().simplified().toUpper().split(u' ', Qt::SkipEmptyParts);
}

// The characters of a line left out as blanks, not removed: the lines
// after keep their positions (errors name the line and column written).
void Blank(QString& text, qsizetype from, qsizetype end)
{
    for (qsizetype i = from; i < end; ++i)
        if (text[i] != u'\r' && text[i] != u'\t')
            text[i] = u' ';
}

} // namespace

QString detail::KeepBackendBlocks(const QString& text, Backend backend)
{
    if (!text.contains(u"--#"))
        return text;
    QString out = text;
    // 0 outside a block, 1 in a block kept, 2 in a block left out; the
    // offset of the block's IF for an error.
    int state = 0;
    bool elseSeen = false;
    qsizetype blockAt = 0;
    qsizetype at = 0;
    while (at <= text.size()) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        const QStringList words = BlockMarker(QStringView(text).mid(at, end - at));
        if (!words.isEmpty()) {
            const QString& word = words.first();
            if (word == u"IF") {
                if (state != 0)
                    ThrowSqlSyntax(text, int(at), QStringLiteral("A backend block inside another one"));
                if (words.size() != 2 || (words[1] != u"POSTGRESQL" && words[1] != u"SQLITE"))
                    ThrowSqlSyntax(text, int(at), QStringLiteral("--#IF names POSTGRESQL or SQLITE"));
                const bool mine = (words[1] == u"POSTGRESQL") == (backend == Backend::PostgreSQL);
                state = mine ? 1 : 2;
                elseSeen = false;
                blockAt = at;
            } else if (word == u"ELSE" && words.size() == 1) {
                if (state == 0)
                    ThrowSqlSyntax(text, int(at), QStringLiteral("--#ELSE outside a backend block"));
                if (elseSeen)
                    ThrowSqlSyntax(text, int(at), QStringLiteral("A second --#ELSE in one backend block"));
                state = state == 1 ? 2 : 1;
                elseSeen = true;
            } else if (word == u"ENDIF" && words.size() == 1) {
                if (state == 0)
                    ThrowSqlSyntax(text, int(at), QStringLiteral("--#ENDIF outside a backend block"));
                state = 0;
            } else if (state == 2) {
                Blank(out, at, end);
            }
        } else if (state == 2) {
            Blank(out, at, end);
        }
        at = end + 1;
    }
    if (state != 0)
        ThrowSqlSyntax(text, int(blockAt), QStringLiteral("A backend block without --#ENDIF"));
    return out;
}

std::unique_ptr<ast::Batch> SqlRewriter::Parse(const QString& text) const
{
    auto batch = std::make_unique<ast::Batch>();
    batch->text = detail::KeepBackendBlocks(text, m_impl->backend);
    ast::Parse(*batch);
    return batch;
}

size_t SqlRewriter::StatementCount(const QString& text) const
{
    if (const auto it = m_impl->counted.find(text); it != m_impl->counted.end()) {
        it->used = ++m_impl->keptUses;
        return it->statements;
    }
    const size_t count = Parse(text)->statements.size();
    if (m_impl->counted.size() >= Impl::KeptLimit)
        DropOldHalf(m_impl->counted);
    m_impl->counted.insert(text, {count, ++m_impl->keptUses});
    return count;
}

RenderedStatement SqlRewriter::Render(const ast::Batch& batch, const ast::Stmt& statement,
                                      const VariableTypes& variables) const
{
    return Renderer(*m_impl, batch, variables).Statement(statement);
}

QString VariableTypesKey(const VariableTypes& variables)
{
    QStringList names = variables.keys();
    names.sort();
    QString key;
    key.reserve(16 * names.size());
    for (const QString& name : std::as_const(names)) {
        const ColumnType& t = variables[name];
        key += name;
        for (const int n : {int(t.type), t.size, t.precision, t.scale}) {
            key += u',';
            key += QString::number(n);
        }
        key += u';';
    }
    return key;
}

struct KeptRenderings::Entries {
    template <class T>
    struct Entry {
        QList<quint64> version;
        QString variables;
        T value;
    };
    QHash<const void*, Entry<RenderedStatement>> statements;
    QHash<const void*, Entry<NativeSql>> conditions;
    QHash<const void*, Entry<std::optional<RenderedStatement>>> drops;
};

KeptRenderings::KeptRenderings() : entries(std::make_unique<Entries>()) {}

KeptRenderings::~KeptRenderings() = default;

namespace {

// A rendering kept in `hash` under `node` while the version list and the
// variables' types are as when it was made; made anew (and kept unless it
// asked the live schema or the schema moved meanwhile) otherwise.
template <class T, class Make>
T KeptOr(const SqlRewriter::Impl& impl, QHash<const void*, KeptRenderings::Entries::Entry<T>>& hash, const void* node,
         const QString& variables, Make make)
{
    QList<quint64> version;
    if (!impl.AppendVersion(version))
        return make();
    if (const auto it = hash.constFind(node); it != hash.cend() && it->version == version && it->variables == variables)
        return it->value;
    impl.listed = false;
    T made = make();
    QList<quint64> after;
    impl.AppendVersion(after);
    if (!impl.listed && after == version)
        hash.insert(node, {std::move(version), variables, made});
    return made;
}

} // namespace

RenderedStatement SqlRewriter::Render(const ast::Batch& batch, const ast::Stmt& statement,
                                      const VariableTypes& variables, KeptRenderings* kept,
                                      const QString& variablesKey) const
{
    if (!kept)
        return Render(batch, statement, variables);
    return KeptOr(*m_impl, kept->entries->statements, &statement, variablesKey,
                  [&] { return Render(batch, statement, variables); });
}

NativeSql SqlRewriter::RenderCondition(const ast::Batch& batch, const ast::Expr& condition,
                                       const VariableTypes& variables, KeptRenderings* kept,
                                       const QString& variablesKey) const
{
    if (!kept)
        return RenderCondition(batch, condition, variables);
    return KeptOr(*m_impl, kept->entries->conditions, &condition, variablesKey,
                  [&] { return RenderCondition(batch, condition, variables); });
}

std::optional<RenderedStatement> SqlRewriter::RenderDropIfExists(const ast::Batch& batch, const ast::Stmt& statement,
                                                                 KeptRenderings* kept) const
{
    if (!kept)
        return RenderDropIfExists(batch, statement);
    return KeptOr(*m_impl, kept->entries->drops, &statement, QString(),
                  [&] { return RenderDropIfExists(batch, statement); });
}

std::optional<RenderedStatement> SqlRewriter::RenderForgetKept(const ast::Batch& batch, int first, int end) const
{
    if (m_impl->kept.empty())
        return std::nullopt;
    const VariableTypes none;
    return Renderer(*m_impl, batch, none).ForgetKept(first, end);
}

NativeSql SqlRewriter::RenderCondition(const ast::Batch& batch, const ast::Expr& condition,
                                       const VariableTypes& variables) const
{
    return Renderer(*m_impl, batch, variables).Condition(condition);
}

NativeSql SqlRewriter::RenderValue(const ast::Batch& batch, const ast::Expr& value,
                                   const VariableTypes& variables) const
{
    return Renderer(*m_impl, batch, variables).Value(value);
}

std::shared_ptr<const SqlRewriter::SingleStatement> SqlRewriter::RenderSingle(const QString& text,
                                                                            const VariableTypes& variables) const
{
    return RenderSingle(text, variables, VariableTypesKey(variables));
}

std::shared_ptr<const SqlRewriter::SingleStatement>
SqlRewriter::RenderSingle(const QString& text, const VariableTypes& variables, const QString& variablesKey) const
{
    QList<quint64> version;
    const bool versioned = m_impl->AppendVersion(version);
    QString key;
    if (versioned) {
        key = text + QChar(0) + variablesKey;
        if (const auto it = m_impl->keptSingles.find(key); it != m_impl->keptSingles.end() && it->version == version) {
            it->used = ++m_impl->keptUses;
            return it->statement;
        }
    }
    auto out = std::make_shared<SingleStatement>();
    const auto batch = Parse(text);
    out->statements = batch->statements.size();
    if (out->statements == 0)
        return out;
    const ast::Stmt& st = *batch->statements.front();
    out->kind = st.kind;
    if (out->statements != 1 || st.kind == StmtKind::Declare || st.kind == StmtKind::If || st.kind == StmtKind::Exec)
        return out;
    m_impl->listed = false;
    out->rendered = Render(*batch, st, variables);
    if (!versioned || m_impl->listed || out->rendered->ChangesTemporaryTables())
        return out;
    QList<quint64> after;
    m_impl->AppendVersion(after);
    if (after != version)
        return out;   // the schema was read in meanwhile
    if (m_impl->keptSingles.size() >= Impl::KeptLimit && !m_impl->keptSingles.contains(key))
        DropOldHalf(m_impl->keptSingles);
    m_impl->keptSingles.insert(key, Impl::KeptRendering{std::move(version), out, ++m_impl->keptUses});
    return out;
}

std::optional<RenderedStatement> SqlRewriter::RenderDropIfExists(const ast::Batch& batch,
                                                                 const ast::Stmt& statement) const
{
    const VariableTypes none;
    return Renderer(*m_impl, batch, none).DropIfExists(statement);
}

QString SqlRewriter::Rewrite(const QString& text)
{
    const auto batch = Parse(text);
    QStringList out;
    for (size_t i = 0; i < batch->statements.size(); ++i) {
        const ast::Stmt* st = batch->statements[i];
        RenderedStatement r;
        if (st->kind == StmtKind::If) {
            auto drop = RenderDropIfExists(*batch, *st);
            if (!drop)
                ThrowSqlSyntax(batch->text, batch->tokens[st->first].pos,
                               QStringLiteral("IF is run by the batch interpreter"));
            r = std::move(*drop);
        } else {
            r = Render(*batch, *st);
        }
        if (!r.assignTo.isEmpty())
            ThrowSqlSyntax(batch->text, batch->tokens[st->first].pos,
                           QStringLiteral("Variables are set by the batch interpreter"));
        // A text cannot run a statement on the answer of another: a
        // conditional one is its follow-up alone (the emptying of a kept
        // table is its TRUNCATE, which empties the table whatever its size;
        // the query alone would leave a large table's rows in it).
        for (const NativeSql& n : r.statements)
            out.append(n.whenTrue.isEmpty() ? n.sql : n.whenTrue);
        Apply(r);
        i += size_t(r.consumed - 1);
    }
    return out.join(QStringLiteral(";\n"));
}

void SqlRewriter::Apply(const RenderedStatement& rendered)
{
    if (!rendered.ChangesTemporaryTables())
        return;
    for (const QString& name : rendered.forgets)
        m_impl->kept.erase(name);
    for (const QString& name : rendered.parks) {
        if (const auto it = m_impl->temps.find(name); it != m_impl->temps.end()) {
            // Kept with every step the database table has: those made
            // again and those still pending.
            TempTable parked;
            parked.shape = it->second.table.shape;
            parked.steps = it->second.table.steps;
            parked.steps.insert(parked.steps.end(), it->second.table.pending.begin(), it->second.table.pending.end());
            m_impl->kept.insert_or_assign(name, std::move(parked));
            m_impl->temps.erase(it);
        }
    }
    for (const auto& [key, table] : rendered.tempChanges) {
        if (table)
            m_impl->SetTemp(key, *table);
        else
            m_impl->temps.erase(key);
    }
    for (const QString& name : rendered.settles) {
        if (const auto it = m_impl->temps.find(name); it != m_impl->temps.end()) {
            TempTable& t = it->second.table;
            if (!t.shape.isEmpty()) {
                if (m_impl->unkept.size() >= 256)
                    m_impl->unkept.clear();
                m_impl->unkept.insert(t.shape);
            }
            t.shape.clear();
            t.steps.clear();
            t.pending.clear();
        }
    }
    m_impl->TempsChanged();
}

void SqlRewriter::ForgetKept(QStringView name)
{
    if (const auto it = m_impl->kept.find(name); it != m_impl->kept.end()) {
        m_impl->kept.erase(it);
        m_impl->TempsChanged();
    }
}

bool SqlRewriter::IsKept(QStringView name) const { return m_impl->KeptTable(name) != nullptr; }

// (Whether a batch runs is part of the renderings' version: AppendVersion.)
void SqlRewriter::BatchBegan() { ++m_impl->batches; }

void SqlRewriter::BatchEnded()
{
    if (m_impl->batches > 0)
        --m_impl->batches;
}

std::optional<RenderedStatement> SqlRewriter::Settle() const
{
    if (m_impl->batches > 0 || !m_impl->AnyPending())
        return std::nullopt;   // (a batch run inside another settles with the outer one)
    std::vector<const Impl::Temps::value_type*> pending;
    for (const auto& entry : m_impl->temps)
        if (!entry.second.table.pending.empty())
            pending.push_back(&entry);
    std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->first < b->first; });
    RenderedStatement r;
    for (const auto* entry : pending) {
        for (NativeSql& n : UndoSteps(m_impl->backend, entry->first, entry->second.table))
            r.statements.push_back(std::move(n));
        r.settles.push_back(entry->first);
    }
    return r;
}

std::optional<TempTable> SqlRewriter::Temporary(QStringView name) const
{
    if (const TempTable* t = m_impl->Temp(name))
        return *t;
    return std::nullopt;
}

void SqlRewriter::ClearTemporaryTables()
{
    m_impl->temps.clear();
    m_impl->kept.clear();
    m_impl->unkept.clear();
    m_impl->atBegin.reset();
    m_impl->TempsChanged();
}

void SqlRewriter::TransactionBegan() { m_impl->atBegin = Impl::AtBegin{m_impl->temps, m_impl->kept}; }

void SqlRewriter::TransactionEnded(bool committed)
{
    if (!committed && m_impl->atBegin) {
        m_impl->temps = std::move(m_impl->atBegin->temps);
        m_impl->kept = std::move(m_impl->atBegin->kept);
        m_impl->TempsChanged();
    }
    m_impl->atBegin.reset();
}

class SqlRewriter::SavedTables {
public:
    Impl::Temps temps;
    Impl::Kept kept;
};

std::shared_ptr<const SqlRewriter::SavedTables> SqlRewriter::SaveTemporaryTables() const
{
    auto saved = std::make_shared<SavedTables>();
    saved->temps = m_impl->temps;
    saved->kept = m_impl->kept;
    return saved;
}

void SqlRewriter::RestoreTemporaryTables(const SavedTables& saved)
{
    m_impl->temps = saved.temps;
    m_impl->kept = saved.kept;
    m_impl->TempsChanged();
}

const TypeLookup& SqlRewriter::Types() const { return *m_impl; }

ColumnType SqlRewriter::TypeOfName(QStringView typeName)
{
    auto batch = std::make_unique<ast::Batch>();
    batch->text = QStringLiteral("DECLARE @v ") + typeName.toString();
    ast::Parse(*batch);
    const ast::TypeSpec* ty = batch->statements.at(0)->declares.at(0).type;
    return ToColumn(TypeOfSpec(ty->base, ty->arg1, ty->arg2, ty->max, false), QString(), QString());
}

QString SqlRewriter::ColumnTypeSql(Backend backend, const ColumnType& type)
{
    return DdlType(backend, FromColumn(type));
}

} // namespace platform::sql
