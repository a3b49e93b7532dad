// The session's providers from the provider definitions of the system
// database (T0000120, T0000121, T0000030), the access filters of the
// account set (T0010031, T0000050), the environment database, and the
// report, provider-SQL and data-object services built on them.

#include "server/core/ServiceProviders.h"
#include "server/core/ServiceSupport.h"

#include "platform/core/EnvironmentFiles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "server/core/ProviderSet.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceModule.h"
#include "server/sysdb/SystemData.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <mutex>

using platform::Variant;
using platform::sql::Statement;

namespace {

using ServiceSupport::MessageOf;
using ServiceSupport::Text;

// These two texts are all the caller sees when a database cannot be opened; the underlying reason
// goes to the log alone.
const QString EnvironmentFailedText = QStringLiteral("登录失败，账套服务器读取语言配置文件错误。");
const QString SystemFailedText = QStringLiteral("登录失败，账套服务器读取系统配置文件错误。");
// GetReportData finds this text by exact, case-sensitive search and then skips its first 6
// characters, "FROM (", to reach the placeholder. A change to its spacing must change that offset
// as well.
const QString ReportMarker = QStringLiteral("FROM (#SQLText#) TS");
const QString AccountingProvider = QStringLiteral("QX_BMListAccounting");
const QString DataObjectTable = QStringLiteral("TDataObject");
const QString ModuleTreeProvider = QStringLiteral("SYS_SMModuleTree");
// System data of the control-centre pages, shared by all sets and users.
const QStringList ManagerOnlyProviders{QStringLiteral("SYS_SMModules"), QStringLiteral("SYS_SMFaceControl"),
                                       QStringLiteral("SYS_SMPMDefine")};

// The name holds the brackets and hash signs as they stand in a condition, and the value is the
// raw, unescaped text. The number flag decides whether a bare placeholder becomes a quoted literal
// or is written as it is.
struct Placeholder {
    QString name;
    QString value;
    bool number;
};

// The list is rebuilt from the log-in data on each call, so it follows changes of the session's
// user. Since each name ends in "#]", no name is the start of another, and the order of the list
// does not affect which one matches.
QList<Placeholder> Placeholders(const TLoginInfo& r)
{
    const auto text = [](const char* name, const QString& value) {
        return Placeholder{QLatin1String(name), value, false};
    };
    // The value comes from a 32-bit integer, so its text is digits with at most a minus sign and
    // can stand in SQL without quotes.
    const auto number = [](const char* name, std::int32_t value) {
        return Placeholder{QLatin1String(name), QString::number(value), true};
    };
    return {text("[#USERID#]", r.UserID),     text("[#USERNAME#]", r.UserName), text("[#RIGHTNUM#]", r.RightNum),
            number("[#EMPID#]", r.EmpID),     text("[#EMPCODE#]", r.EmpCode),   number("[#DEPTID#]", r.DeptID),
            text("[#DEPTCODE#]", r.DeptCode), text("[#FTCODE#]", r.FTCode),     text("[#SOCODE#]", r.SOCode),
            text("[#POCODE#]", r.POCode),     text("[#WHCODE#]", r.WHCode),     text("[#PLCODE#]", r.ProdLineCode),
            number("[#PLINEID#]", r.ProdLineID)};
}

} // namespace

namespace ServiceProviders {

// Quotes are doubled before the outer pair is added, otherwise the outer quotes would be doubled
// too. O'Brien becomes 'O''Brien', and an empty text becomes a pair of quotes with nothing
// between.
QString SqlLiteral(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// One pass from left to right copies the condition and swaps in the log-in values. Values go
// straight to the output and are not scanned again, so a user name that itself contains
// "[#DEPTID#]" stays plain text. A bracketed name that is not in the list is copied unchanged.
QString FillPlaceholders(const QString& condition, const TLoginInfo& info)
{
    const QList<Placeholder> placeholders = Placeholders(info);
    // The comparison is case-sensitive. A position at the end of the condition gives an empty view
    // and so no match, which lets the caller ask for i + 1 without a bounds check.
    const auto match = [&](qsizetype at) -> const Placeholder* {
        for (const Placeholder& p : placeholders)
            if (QStringView(condition).mid(at).startsWith(p.name))
                return &p;
        return nullptr;
    };
    QString out;
    out.reserve(condition.size() + 32);
    bool inLiteral = false;
    for (qsizetype i = 0; i < condition.size();) {
        const QChar c = condition[i];
        if (c == u'\'') {
            // A whole quoted placeholder outside a literal: the literal of its value.
            if (!inLiteral) {
                // With the user O'Brien, '[#USERID#]' is handled here in one step: the name has 10
                // characters, the closing quote is found at i + 11, 'O''Brien' is written and i
                // moves on by 12, past both quotes. The size test comes before the closing quote
                // is read, so a condition that ends right after the placeholder does not read past
                // its end.
                if (const Placeholder* p = match(i + 1); p && i + 1 + p->name.size() < condition.size() &&
                                                         condition[i + 1 + p->name.size()] == u'\'') {
                    // A quoted number keeps its quotes, so '[#DEPTID#]' for department 7 gives
                    // '7', while the bare form gives 7.
                    out += p->number ? u'\'' + p->value + u'\'' : SqlLiteral(p->value);
                    i += p->name.size() + 2;
                    continue;
                }
            }
            inLiteral = !inLiteral;   // a doubled quote inside a literal toggles twice
            out += c;
            ++i;
            continue;
        }
        // The form depends on where the placeholder stands. Inside a longer literal such as
        // '%[#USERNAME#]%' the value only has its quotes doubled, because the surrounding literal
        // already supplies the outer ones; outside a literal it becomes a complete literal. An
        // ordinary bracketed identifier such as [Name] matches nothing and is copied character by
        // character.
        if (c == u'[') {
            if (const Placeholder* p = match(i)) {
                if (p->number)
                    out += p->value;
                else if (inLiteral)
                    out += QString(p->value).replace(u'\'', QStringLiteral("''"));
                else
                    out += SqlLiteral(p->value);
                i += p->name.size();
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// The alias is the letter T followed by the provider's name, so QX_SysUser gives "SELECT * FROM
// (...) AS TQX_SysUser WHERE ..." and a condition can qualify its columns with that alias. Neither
// text is escaped or put in parentheses here: the condition must be a complete WHERE expression.
// Wrapping SQL that is already wrapped narrows it further, as LinkProviderFilters relies on.
QString WrapWithFilter(const QString& sql, const QString& providerName, const QString& condition)
{
    return QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS T") + providerName + QStringLiteral(" WHERE ") +
           condition;
}

// This can run on a file in any state: it looks at what is there and adds what is lacking. A
// database that is already up to date returns before the write lock is taken, so the usual case
// costs reads alone.
void UpgradeEnvironmentDatabase(platform::sql::Connection& connection)
{
    // The columns are added as NULL columns, so existing rows need no value for them. A new entry
    // here is picked up by both the check and the ALTER TABLE loop below.
    static const struct {
        const char* name;
        const char* type;
    } added[] = {{"SumNullTo", "nvarchar(60)"}, {"SumNullToDesc", "nvarchar(100)"}};
    // The columns are read afresh on each call, which makes the second look under the lock
    // meaningful. The result holds indexes into the list above, and names are compared in lower
    // case.
    const auto missing = [&connection] {
        QStringList names;
        for (const platform::sql::ColumnInfo& c : connection.Columns(QStringLiteral("TDataObject")))
            names << c.name.toLower();
        QList<int> result;
        for (int i = 0; i < int(std::size(added)); ++i)
            if (!names.contains(QString::fromLatin1(added[i].name).toLower()))
                result << i;
        return result;
    };
    // An environment database made before the print-template catalogue gets it.
    if (!connection.TableExists(QStringLiteral("TPrintTemplates"))) {
        // This runs before the transaction begins. IF NOT EXISTS covers another process or session
        // creating the table or the index between the check and these statements.
        connection.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS TPrintTemplates (TemplatesID nvarchar(64) NOT NULL "
                                          "PRIMARY KEY, ObjType int NOT NULL DEFAULT 0, IndexNo int NULL DEFAULT 0, "
                                          "TemplatesName nvarchar(100) NULL)"));
        connection.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_TPrintTemplates ON TPrintTemplates (ObjType, IndexNo)"));
    }
    if (!connection.TableExists(QStringLiteral("TDataObject")))
        return;
    // DataType holds the field type numbers of the access builder's seeded
    // rows (up to "38"); the earliest tables declared it one character.
    const auto narrowType = [&connection] {
        // Declared sizes 1 to 9 count as narrow. The rebuild below writes size 10, so a widened
        // table is not rebuilt at the next start, and a size of zero or less is left alone.
        for (const platform::sql::ColumnInfo& c : connection.Columns(QStringLiteral("TDataObject")))
            if (c.name.compare(u"DataType", Qt::CaseInsensitive) == 0)
                return c.size > 0 && c.size < 10;
        return false;
    };
    if (missing().isEmpty() && !narrowType())
        return;
    // Another session may change it between the look and the lock: look
    // again holding the write lock.
    connection.Execute(QStringLiteral("BEGIN IMMEDIATE"));
    // The added columns and the rebuilt table share one transaction. SQLite rolls back schema
    // changes as well as rows, so a failure between DROP and RENAME brings the old table back.
    try {
        for (int i : missing())
            connection.Execute(QStringLiteral("ALTER TABLE TDataObject ADD COLUMN %1 %2 NULL")
                                   .arg(QLatin1String(added[i].name), QLatin1String(added[i].type)));
        // The missing columns are added first, so the definition read next from sqlite_master
        // already contains them and the copy has the same columns in the same order.
        if (narrowType()) {
            // SQLite changes no column type in place: the table is made
            // again under its own definition with the wider column, its rows
            // and indexes copied.
            const QString table =
                connection.QueryValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'TDataObject'"))
                    .ToString();
            // The index definitions must be collected before DROP TABLE, which deletes the indexes
            // together with the table. Those without SQL text are the ones SQLite makes itself for
            // key constraints, and they come back with the new table.
            QStringList indexes;
            {
                // The inner block ends the statement before the schema changes: SQLite refuses to
                // drop a table while a read is still open on the connection.
                platform::sql::Statement st = connection.Query(QStringLiteral(
                    "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'TDataObject' AND sql IS NOT NULL"));
                while (st.Next())
                    indexes << st.Value(0).ToString();
            }
            QString widened = table;
            // For example "DataType nvarchar(1)" becomes "DataType nvarchar(10)"; the rest of the
            // definition, with its defaults and constraints, is kept as stored.
            widened.replace(QRegularExpression(QStringLiteral("\\bDataType\\s+nvarchar\\s*\\(\\s*\\d+\\s*\\)"),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("DataType nvarchar(10)"));
            // The pattern is tied to the start of the text, so just the name after CREATE TABLE
            // changes. The copy needs a name of its own because both tables exist until the old
            // one is dropped.
            widened.replace(QRegularExpression(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+[\\[\"]?TDataObject[\\]\"]?"),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("CREATE TABLE TDataObject_widened"));
            connection.Execute(widened);
            // SELECT * fills the copy by position, which is right because both tables come from
            // the same definition.
            connection.Execute(QStringLiteral("INSERT INTO TDataObject_widened SELECT * FROM TDataObject"));
            connection.Execute(QStringLiteral("DROP TABLE TDataObject"));
            connection.Execute(QStringLiteral("ALTER TABLE TDataObject_widened RENAME TO TDataObject"));
            // The stored index statements name TDataObject, so they can run only after the rename
            // has given the copy that name.
            for (const QString& index : indexes)
                connection.Execute(index);
        }
        connection.Execute(QStringLiteral("COMMIT"));
    } catch (...) {
        connection.Execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace ServiceProviders

// ------------------------------------------------------------------ connections

void TZarnServiceNWA::OpenEnvironmentDatabase()
{
    // The open connection is kept as long as the language stays the same; another language means
    // another file, so everything built on the old one is dropped and opened anew.
    const QString language = m_info.Language;
    if (m_envConnection && m_envLanguage == language)
        return;
    // These go in reverse order of their making: the query refers to the rewriter and the
    // connection, and the rewriter holds a pointer to the connection's type table.
    m_envQuery.reset();
    m_envRewriter.reset();
    m_envConnection.reset();
    m_envLanguage.clear();
    try {
        // The language names a file: only plain names are taken.
        if (!platform::EnvironmentFiles::IsLanguageName(language))
            throw platform::IoError(QStringLiteral("the language name \"%1\" is not a plain name").arg(language));
        const QString path = platform::EnvironmentFiles::EnvironmentDatabasePath(m_core.Settings().CommonAppData, language);
        const QString source = QDir(platform::EnvironmentFiles::TemplateFolder())
                                   .filePath(platform::EnvironmentFiles::EnvironmentTemplateName(language));
        if (!platform::EnvironmentFiles::CopyOnFirstUse(source, path))
            throw platform::IoError(QStringLiteral("no environment database %1 and no template %2").arg(path, source));
        platform::sql::ConnectionDescriptor descriptor;
        descriptor.backend = platform::sql::Backend::SQLite;
        descriptor.database = path;
        // The first session of the process to open a file opens and
        // upgrades it alone, the others wait for it: a file just copied from
        // its template is not yet in WAL mode, and connections racing to
        // switch its journal mode fail with "database is locked". Later
        // sessions find the file switched and upgraded.
        {
            // Both are static and so shared by the sessions of the process. The set is keyed by
            // file path, so a second language gets its own first opening, and the mutex guards
            // every access to the set.
            static std::mutex mutex;
            static QSet<QString> prepared;
            std::unique_lock lock(mutex);
            if (prepared.contains(path)) {
                // Once the file is known to be prepared the lock is of no more use, and releasing
                // it first lets later sessions open their connections side by side.
                lock.unlock();
                m_envConnection = platform::sql::Connection::Open(descriptor);
            } else {
                m_envConnection = platform::sql::Connection::Open(descriptor);
                try {
                    ServiceProviders::UpgradeEnvironmentDatabase(*m_envConnection);
                } catch (const std::exception& e) {
                    // A file that cannot be written still serves what it holds;
                    // only the document set-up's sum columns are missing.
                    qWarning().noquote() << "the environment database cannot be upgraded:" << MessageOf(e);
                }
                // The path is recorded after a failed upgrade too, so the process tries the
                // upgrade once per file. If the opening itself throws, this line is not reached
                // and the next session prepares the file again.
                prepared.insert(path);
            }
        }
        // The read check is installed after the upgrade, so the upgrade's own statements run
        // before it applies. It captures this session, and the "ENV" tag tells OtherReadRefusal
        // which database the table belongs to.
        m_envConnection->SetReadCheck([this](const QString& table) { return OtherReadRefusal(QStringLiteral("ENV"), table); });
        m_envRewriter = std::make_unique<platform::sql::SqlRewriter>(m_envConnection->BackendKind(),
                                                                     &m_envConnection->Types());
        m_envLanguage = language;
    } catch (const std::exception& e) {
        // Rewriter and connection are cleared together, so a half-made pair is never left behind
        // and the next call starts from the beginning. The caller gets the fixed text in place of
        // the real reason.
        m_envRewriter.reset();
        m_envConnection.reset();
        qWarning().noquote() << "the environment database cannot be opened:" << MessageOf(e);
        throw platform::Error(EnvironmentFailedText);
    }
}

// The connection is opened on first need and then kept. It does not depend on the language, so
// unlike the environment database it has no reason to be reopened. After a failure both members
// are null and a later call tries again.
void TZarnServiceNWA::OpenSystemConnection()
{
    if (m_sysConnection)
        return;
    try {
        m_sysConnection = m_core.OpenSystemDatabase();
        // Protected columns and the read check are set before the rewriter is made and before any
        // provider gets a query on this connection, so no provider reads ahead of them.
        m_sysConnection->SetProtectedColumns(ServiceSupport::ProtectedColumns());
        m_sysConnection->SetReadCheck([this](const QString& table) { return OtherReadRefusal(QStringLiteral("SYS"), table); });
        m_sysRewriter = std::make_unique<platform::sql::SqlRewriter>(m_sysConnection->BackendKind(),
                                                                     &m_sysConnection->Types());
    } catch (const std::exception& e) {
        m_sysRewriter.reset();
        m_sysConnection.reset();
        qWarning().noquote() << "the system database cannot be opened:" << MessageOf(e);
        throw platform::Error(SystemFailedText);
    }
}

// The query is made on first use and shared by later callers. The reference holds until
// OpenEnvironmentDatabase replaces the connection, so it should be fetched again for each
// operation and not stored.
platform::sql::GatewayQuery& TZarnServiceNWA::EnvironmentQuery()
{
    if (!m_envConnection)
        OpenEnvironmentDatabase();
    if (!m_envQuery)
        m_envQuery = std::make_unique<platform::sql::GatewayQuery>(*m_envConnection, *m_envRewriter);
    return *m_envQuery;
}

// The session's own providers share m_query, while the configured QX providers get a query each.
// SYS and ENV providers are left alone because they read other databases, and stored-procedure
// providers stay without a data set. Without an account-set connection only the first group is
// touched.
void TZarnServiceNWA::AttachAccountSetProviders()
{
    for (const auto& provider : m_providers)
        if (!m_configuredSet.contains(provider.get()))
            provider->SetDataSet(m_query.get());
    if (!m_connection)
        return;
    for (ConfiguredProvider& c : m_configured) {
        if (c.kind != u"QX" || c.storedProc)
            continue;
        // The entry owns the query and the provider merely points to it. The assignment frees an
        // earlier query, so the provider must be given the new pointer straight away.
        c.query = std::make_unique<platform::sql::GatewayQuery>(*m_connection, *m_rewriter);
        c.provider->SetDataSet(c.query.get());
    }
}

// This undoes AttachAccountSetProviders before the account-set connection goes. SYS and ENV
// providers keep their queries, since their databases stay open.
void TZarnServiceNWA::DetachAccountSetProviders()
{
    for (const auto& provider : m_providers) {
        if (m_configuredSet.contains(provider.get()))
            continue;
        provider->Reset();
        provider->SetDataSet(static_cast<platform::sql::GatewayQuery*>(nullptr));
    }
    for (ConfiguredProvider& c : m_configured) {
        if (c.kind != u"QX")
            continue;
        // The order matters: the provider is reset while its query still exists, then loses its
        // pointer, and only then is the query freed. Any other order would leave it pointing to
        // freed memory.
        c.provider->Reset();
        c.provider->SetDataSet(static_cast<platform::sql::GatewayQuery*>(nullptr));
        c.query.reset();
    }
}

// This removes the providers made from definitions and everything remembered about them, and
// leaves the session's own providers in place. BuildProviders uses it before a rebuild and,
// through its guard, after a build that failed halfway.
void TZarnServiceNWA::FreeConfiguredProviders()
{
    for (ConfiguredProvider& c : m_configured) {
        c.provider->Reset();
        c.provider->SetDataSet(static_cast<platform::sql::GatewayQuery*>(nullptr));
        c.query.reset();
    }
    // The index is cleaned while the providers still exist, because their names are read here. An
    // entry goes only if it points to this very provider, so another provider indexed under the
    // same lower-case name stays reachable.
    for (const ConfiguredProvider& c : m_configured) {
        const auto it = m_providerIndex.find(c.provider->Name.toLower());
        if (it != m_providerIndex.end() && it.value() == c.provider)
            m_providerIndex.erase(it);
    }
    m_providerNames.clear();
    // Erasing the owning pointers destroys the providers, and from here on the pointers in
    // m_configured and m_configuredSet dangle. The set is compared by address alone and must not
    // be cleared before this step.
    std::erase_if(m_providers, [&](const std::unique_ptr<TQXDataSetProvider>& p) {
        return m_configuredSet.contains(p.get());
    });
    m_configured.clear();
    m_providerRights.clear();
    // The counter moves whenever the rights map changes, here as well as for each provider added
    // in BuildProviders.
    ++m_providerRightsBuilds;
    m_keptContexts.clear();
    m_providerSource.clear();
    m_batchMap.reset();
    m_kindReads.clear();
    m_configuredSet.clear();
    m_providersBuilt = false;
    m_providersFiltered = false;
}

// ------------------------------------------------------------------ building

QList<TZarnServiceNWA::AccessFilterRow> TZarnServiceNWA::ReadAccessFilters(std::int32_t userDocID)
{
    // The rows say which condition applies to which data object for one user document. This needs
    // m_query on an open account set, which is why BuildProviders calls RequireConnection first.
    QList<AccessFilterRow> rows;
    Statement st = m_query->OpenStatement(
        QStringLiteral("SELECT A.ObjType, A.AcceWhere, B.DataObject FROM T0010031 A INNER JOIN T0000050 B "
                       "ON A.ObjType = B.ObjType WHERE A.UserDocID = ?"),
        {Variant(userDocID)});
    while (st.Next())
        rows.append(AccessFilterRow{Text(st, "DataObject"), Text(st, "AcceWhere")});
    return rows;
}

// The filter rows are loaded only for the time of a build, so outside one the answer is empty.
// Placeholders are filled after the two conditions are joined: "DeptID = [#DEPTID#]" and "WHCode =
// [#WHCODE#]" for department 7 and warehouse code A1 give "(DeptID = 7) AND (WHCode = 'A1')".
QString TZarnServiceNWA::GetAccessFilter(const QString& dataObject) const
{
    if (!m_building)
        return {};
    // The first row for the data object decides, even when its condition is empty; names are
    // compared without regard to case.
    const auto first = [&](const QList<AccessFilterRow>& rows) -> const AccessFilterRow* {
        for (const AccessFilterRow& row : rows)
            if (row.dataObject.compare(dataObject, Qt::CaseInsensitive) == 0)
                return &row;
        return nullptr;
    };
    QString result;
    if (const AccessFilterRow* row = first(m_filterRows))
        result = row->where;
    // The parentheses keep an OR inside one condition from loosening the other. A single condition
    // needs none, as WrapWithFilter makes it the whole WHERE clause.
    if (const AccessFilterRow* row = first(m_filterRows2); row && !row->where.isEmpty())
        result = result.isEmpty() ? row->where
                                  : QStringLiteral("(") + result + QStringLiteral(") AND (") + row->where +
                                        QStringLiteral(")");
    if (result.isEmpty())
        return {};
    return ServiceProviders::FillPlaceholders(result, m_info);
}

// The result must match the name in exact case. An index hit that differs in case leads to a scan
// of the providers for the exact spelling, and null is returned when there is none, so callers
// have to expect null for names taken from table rows.
TQXDataSetProvider* TZarnServiceNWA::FindSessionProvider(const QString& name) const
{
    if (TQXDataSetProvider* indexed = FindProvider(name); !indexed || indexed->Name == name)
        return indexed;
    for (const auto& provider : m_providers)
        if (provider->Name == name)
            return provider.get();
    return nullptr;
}

// Each T0000030 row puts the filter of one data provider on another one as well. The wraps add up,
// so a provider named by two rows must satisfy both filters besides its own. This must run while
// m_building is set, or GetAccessFilter would return nothing, and after the group providers have
// their final SQLText, which the wrap goes around.
void TZarnServiceNWA::LinkProviderFilters()
{
    platform::sql::GatewayQuery query(*m_sysConnection, *m_sysRewriter);
    Statement st = query.OpenStatement(QStringLiteral("SELECT * FROM T0000030"), {});
    while (st.Next()) {
        TQXDataSetProvider* provider = FindSessionProvider(Text(st, "ToDataProvider"));
        if (!provider)
            continue;
        const QString filter = GetAccessFilter(Text(st, "DataProvider"));
        if (!filter.isEmpty())
            provider->SQLText = ServiceProviders::WrapWithFilter(provider->SQLText, provider->Name, filter);
    }
    // The accounting limit is used as it stands, without filling placeholders.
    if (!m_info.AccountingLimit.isEmpty()) {
        if (TQXDataSetProvider* provider = FindSessionProvider(AccountingProvider))
            provider->SQLText =
                ServiceProviders::WrapWithFilter(provider->SQLText, provider->Name, m_info.AccountingLimit);
    }
}

void TZarnServiceNWA::BuildProviders(bool withFilters)
{
    if (m_providersBuilt) {
        // Providers built for an earlier log-in carry that user's filters.
        if (!withFilters || !m_providersFiltered)
            return;
        FreeConfiguredProviders();
    }
    m_batchMap.reset();
    // The destructor runs on every way out. The building flag and the filter rows are dropped in
    // each case, and unless done was set the providers made so far are freed, so an exception
    // never leaves a partly built set in use. It is declared before the filter rows are read so
    // that a failure there is covered too.
    struct BuildGuard {
        TZarnServiceNWA& m;
        bool done = false;
        ~BuildGuard()
        {
            m.m_building = false;
            m.m_filterRows.clear();
            m.m_filterRows2.clear();
            if (!done)
                m.FreeConfiguredProviders();
        }
    } guard{*this};

    if (withFilters) {
        RequireConnection();
        m_filterRows2 = ReadAccessFilters(m_info.UserDocID2);
        m_filterRows = ReadAccessFilters(m_info.UserDocID);
    }
    // Both connections must exist before the loop, which dereferences them to make the SYS and ENV
    // queries.
    OpenEnvironmentDatabase();
    OpenSystemConnection();

    // The definitions are read and parsed once for all sessions.
    const std::shared_ptr<const ProviderSet> shared = m_core.SharedProviderSet();
    const QList<ProviderSet::Definition>& definitions = shared->definitions;

    m_building = true;
    for (const ProviderSet::Definition& d : definitions) {
        const QString& name = d.name;
        if (FindProvider(name)) {
            qWarning().noquote() << "provider definition" << name << "is given twice; the first one is kept";
            continue;
        }
        auto provider = std::make_unique<TQXDataSetProvider>(name);
        provider->Exported = true;
        const RightMap::ProviderRights& rights = d.rights;
        provider->UpdateTables().Assign(*d.updateTables);
        // The filter goes around the definition's SELECT. The plain SELECT is remembered
        // separately in m_providerSource further down, so the unfiltered text stays available.
        const QString filter = withFilters ? GetAccessFilter(name) : QString();
        provider->SQLText = filter.isEmpty() ? d.sqlSelect : ServiceProviders::WrapWithFilter(d.sqlSelect, name, filter);
        provider->OnUpdateError = [this](TQXBaseProvider&, TQXPacketDataSet&, const platform::Error& e, TUpdateKind,
                                         TResolverResponse&) { m_lastError = e.Message(); };
        // The handlers set in this loop are plain assignments to one slot, so a later one replaces
        // an earlier one on the same provider. A new rule for a provider that already has one must
        // take over the earlier check or be combined with it.
        if (name.compare(ModuleTreeProvider, Qt::CaseInsensitive) == 0)
            provider->BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
                CheckModuleTreeRow(delta, kind);
            };
        if (name.compare(QLatin1String("ENV_EnvPrintTemplates"), Qt::CaseInsensitive) == 0)
            provider->BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
                CheckPrintTemplateRow(delta, kind);
            };
        // The start flag's rule goes with the table: every provider that
        // writes T0100000 carries it.
        if (d.writesSystemRow)
            provider->BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
                CheckSystemRowAudit(delta, kind);
            };
        if (name.compare(QLatin1String("QX_FinGLCashFlowInit"), Qt::CaseInsensitive) == 0)
            provider->BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet&, TUpdateKind, bool&) {
                CheckCashFlowOpeningWrite();
            };
        if (ManagerOnlyProviders.contains(name, Qt::CaseInsensitive))
            provider->BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet&, TUpdateKind, bool&) {
                CheckManagerWrite();
            };
        if (d.storedProc) {
            // The gateway runs no routine as a provider's source.
            const QString message =
                QStringLiteral("数据提供者“%1”的数据来自存储过程“%2”，服务器不能通过数据提供者执行存储过程。")
                    .arg(name, d.procName);
            // The message is captured by value because the handler outlives this pass of the loop.
            // The provider is still registered, so a caller learns the reason instead of being
            // told that no such provider exists.
            const auto refuse = [message](TQXCustomProvider&, Variant&) { throw platform::DataError(message); };
            provider->BeforeGetRecords = refuse;
            provider->BeforeExecute = refuse;
            provider->BeforeGetParams = refuse;
            provider->BeforeApplyUpdates = refuse;
            provider->BeforeRowRequest = refuse;
        }

        ConfiguredProvider c;
        // The raw pointer stays valid after the owning pointer is moved into AddProvider, because
        // the provider object itself does not move.
        c.provider = provider.get();
        c.kind = d.sysTag;
        c.storedProc = d.storedProc;
        if (d.writesGroups)
            GuardGroupDeletes(*provider);
        if (name.compare(QLatin1String("QX_SysUser"), Qt::CaseInsensitive) == 0)
            GuardUserWrites(*provider);
        if (name.compare(QLatin1String("QX_FINDocBankJournal"), Qt::CaseInsensitive) == 0)
            GuardTillLineWrites(*provider, QStringLiteral("T0211400"));
        if (name.compare(QLatin1String("QX_FINDocBankRecord"), Qt::CaseInsensitive) == 0)
            GuardTillLineWrites(*provider, QStringLiteral("T0211500"));
        if (name.compare(QLatin1String("QX_FINDocCashJournal"), Qt::CaseInsensitive) == 0)
            GuardTillLineWrites(*provider, QStringLiteral("T0211200"));
        if (name.compare(QLatin1String("QX_FINDocCashWasteBook"), Qt::CaseInsensitive) == 0)
            GuardTillLineWrites(*provider, QStringLiteral("T0211300"));
        // The bank journal list's read (the lines without the small
        // look-ups): it takes no delta, so no write passes around the line
        // rule of QX_FINDocBankJournal.
        if (name.compare(QLatin1String("QX_FINDocBankJournalList"), Qt::CaseInsensitive) == 0)
            provider->Options |= poReadOnly;
        // The material-plan demand is written by the requisition's approval
        // alone, and the purchase price history is the orders' lines.
        if (name.compare(QLatin1String("QX_MFTDemandPlan"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("QX_PURHistoryPrice"), Qt::CaseInsensitive) == 0)
            provider->Options |= poReadOnly;
        // The current-account write-off's line and opening lists only set
        // cleared amounts of stored voucher lines and item openings (their
        // update lists): a delta never adds, removes or moves a line or an
        // opening (the lines' key is in the update list for its compare).
        if (name.compare(QLatin1String("QX_FinGLComeGoCheck"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("QX_FINGLItemBalanceInit"), Qt::CaseInsensitive) == 0)
            provider->BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
                bool moved = false;
                for (const char* key : {"DocEntry", "DocIt", "InitID"}) {
                    // A key column missing from the delta has a negative index and is passed over.
                    // A key that carries a new value counts as a move whatever the value is; an
                    // unassigned one was not touched.
                    const int at = delta.FieldIndex(QLatin1String(key));
                    moved = moved || (at >= 0 && !delta.NewValue(at).IsUnassigned());
                }
                if (kind != ukModify || moved)
                    RefuseRow(QStringLiteral("往来核销只修改凭证分录和期初余额的核销金额，不能通过它增加、删除或移动数据。"));
            };
        if (name.compare(QLatin1String("QX_PURDocRequisitionList"), Qt::CaseInsensitive) == 0)
            GuardRequisitionSourcing(*provider);
        if (name.compare(QLatin1String("QX_FINListGathpre"), Qt::CaseInsensitive) == 0)
            GuardAdvanceNoticeWrites(*provider, QStringLiteral("T0230440"), QStringLiteral("预收款通知"));
        if (name.compare(QLatin1String("QX_FINListPaypre"), Qt::CaseInsensitive) == 0)
            GuardAdvanceNoticeWrites(*provider, QStringLiteral("T0220440"), QStringLiteral("预付款请求"));
        if (name.compare(QLatin1String("QX_TillAccount"), Qt::CaseInsensitive) == 0)
            GuardTillAccountWrites(*provider);
        if (name.compare(QLatin1String("QX_FINDocCheck"), Qt::CaseInsensitive) == 0)
            GuardChequeWrites(*provider);
        if (name.compare(QLatin1String("QX_SysUserDoc"), Qt::CaseInsensitive) == 0)
            GuardAccessWrites(*provider, false);
        if (name.compare(QLatin1String("QX_SysUserDocAcce"), Qt::CaseInsensitive) == 0)
            GuardAccessWrites(*provider, true);
        GuardPriceListWrites(*provider);
        GuardOrganisationWrites(*provider);
        GuardMasterDataWrites(*provider);
        WriteInsertOnlyColumns(*provider);
        WriteConvertedFigures(*provider);
        // These entries use provider.get() and so must come before the move into AddProvider,
        // which leaves the local pointer null. From there on c.provider is used.
        m_configuredSet.insert(provider.get());
        m_providerRights.insert(provider.get(), rights);
        ++m_providerRightsBuilds;
        m_providerSource.insert(provider.get(), d.sqlSelect);
        AddProvider(std::move(provider));
        // The tag of the definition chooses the database. A QX provider built without an
        // account-set connection gets no query here, and the null data set stays until
        // AttachAccountSetProviders supplies one.
        if (c.storedProc) {
            c.provider->SetDataSet(static_cast<platform::sql::GatewayQuery*>(nullptr));
        } else if (c.kind == u"SYS") {
            c.query = std::make_unique<platform::sql::GatewayQuery>(*m_sysConnection, *m_sysRewriter);
        } else if (c.kind == u"ENV") {
            c.query = std::make_unique<platform::sql::GatewayQuery>(*m_envConnection, *m_envRewriter);
        } else if (c.kind == u"QX" && m_connection) {
            c.query = std::make_unique<platform::sql::GatewayQuery>(*m_connection, *m_rewriter);
        }
        c.provider->SetDataSet(c.query.get());
        // Moving the entry moves just the owning pointer; the query stays at its address, so the
        // pointer given to the provider one line earlier remains good.
        m_configured.push_back(std::move(c));
    }

    // Group providers: SQLGroup is their own SQL, SQLText that of their source.
    for (const ProviderSet::Definition& d : definitions) {
        if (d.groupTag.isEmpty())
            continue;
        TQXDataSetProvider* provider = FindSessionProvider(d.sysTag + u'_' + d.sqlTag);
        if (!provider || !m_configuredSet.contains(provider))
            continue;
        provider->GroupProvider = d.sysTag + u'_' + d.groupTag;
        // The provider's own SQL has to be saved in SQLGroup before SQLText is overwritten with
        // that of the source.
        provider->SQLGroup = provider->SQLText;
        // Without filters, or when the source is unknown, SQLText is left empty. The handler below
        // looks the source up by name when it is called and fails if there is none.
        const TQXDataSetProvider* source = withFilters ? FindProvider(provider->GroupProvider) : nullptr;
        provider->SQLText = source ? source->SQLText : QString();
        provider->OnGetGroupSQLText = [this](void*, const QString& sqlProvider, QString& sqlText) {
            const TQXDataSetProvider* named = FindProvider(sqlProvider);
            if (!named)
                throw platform::DataError(QStringLiteral("服务器上没有名为“%1”的数据提供者。").arg(sqlProvider));
            sqlText = ReadableSql(*named);
        };
    }

    // This comes last among the steps that change SQL, while the guard still keeps m_building set.
    // The done flag follows it, so an error while linking also discards the whole set.
    if (withFilters)
        LinkProviderFilters();
    m_providersBuilt = true;
    m_providersFiltered = withFilters;
    guard.done = true;
}

// Deleting a user group, in the apply's transaction: the group's row is
// locked first (a user saved into it meanwhile waits or fails), refused
// while a user belongs to it or when it is the last group; after the row is
// deleted its stored rights go with it.
void TZarnServiceNWA::GuardGroupDeletes(TQXDataSetProvider& provider)
{
    // A deleted row carries its key as the old value. A delta without the column yields an empty
    // value, which the handler below refuses, so the cleanup after the delete does not run with an
    // unknown group.
    const auto groupOf = [](TQXPacketDataSet& delta) {
        const int at = delta.FieldIndex(QStringLiteral("UserGroup"));
        return at < 0 ? Variant() : delta.OldValue(at);
    };
    provider.BeforeUpdateRecord = [this, groupOf](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
        if (kind != ukDelete)
            return;
        const Variant group = groupOf(delta);
        if (group.IsEmpty())
            throw platform::DataError(QStringLiteral("删除用户权限组需要用户组编号。"));
        // The update changes nothing in the row and is there for its lock. It must precede the two
        // counts, or a user could join the group between the count and the delete.
        m_query->ExecuteStatement(QStringLiteral("UPDATE T0010020 SET UGDesc = UGDesc WHERE UserGroup = ?"), {group});
        {
            // The block closes this statement before the next one is opened on the same query.
            Statement st = m_query->OpenStatement(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE UserGroup = ?"), {group});
            if (st.Next() && st.Value(0).ToInt() > 0)
                throw platform::DataError(QStringLiteral("用户权限组已经被使用，不可以被删除。"));
        }
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT COUNT(*) FROM T0010020"), {});
        // The row is still present at this point, so a count of 1 means the group being deleted is
        // the last one.
        if (st.Next() && st.Value(0).ToInt() <= 1)
            throw platform::DataError(QStringLiteral("不能删除最后一个用户权限组。"));
    };
    provider.AfterUpdateRecord = [this, groupOf](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind) {
        if (kind == ukDelete)
            m_query->ExecuteStatement(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {groupOf(delta)});
    };
}

// ------------------------------------------------------------------ services

QString TZarnServiceNWA::GetProviderSQL(const QString& providerName)
{
    const TQXDataSetProvider* provider = FindProvider(providerName);
    return provider ? ReadableSql(*provider) : QString();
}

// The provider's SQL is put into the report's own SQL and the rows come back as an XML packet. A
// missing marker or an unknown provider returns an empty string without marking a failure; an
// exception also returns an empty string but sets m_noneFailed.
QString TZarnServiceNWA::GetReportData(const QString& sql, const QString& providerName, const QString& inWhere)
{
    try {
        const qsizetype at = sql.indexOf(ReportMarker);
        if (at < 0)
            return {};
        const TQXDataSetProvider* provider = FindProvider(providerName);
        if (!provider)
            return {};
        // A report's own SQL around a provider of the session's own group's
        // rows would read the table past the provider's condition.
        if (const RightMap::ProviderRights* rights = RightsOf(*provider);
            rights && !rights->groupColumn.isEmpty() && m_core.RightsChecks())
            throw platform::AccessError(RightMap::RefusalText() +
                                        QStringLiteral("数据提供者“%1”不能用于报表。").arg(provider->Name));
        const QString readable = ReadableSql(*provider);
        static const QString placeholder = QStringLiteral("#SQLText#");
        // With "SELECT A FROM (#SQLText#) TS", provider SQL "SELECT * FROM X" and inWhere "WHERE A
        // = 1", the result is "SELECT A FROM ( SELECT * FROM (SELECT * FROM X) AS TS WHERE A = 1)
        // TS". The caller's text must bring its own WHERE, and just the first marker is replaced.
        const auto compose = [&](const QString& providerSql) {
            const QString around = inWhere.isEmpty() ? providerSql
                                                     : QStringLiteral(" SELECT * FROM (") + providerSql +
                                                           QStringLiteral(") AS TS ") + inWhere;
            return QString(sql).replace(at + 6, placeholder.size(), around);
        };
        // The report's own SQL reads nothing the session reads only through
        // the provider.
        if (m_configuredSet.contains(provider))
            CheckClientPartText(compose(ClientPartStandIn()));
        const QString text = compose(readable);
        // QX_PubData runs one SELECT that reads rows, nothing else.
        const ReadContextScope context(*this, *provider);
        const ServiceSupport::ClientSql client(m_connection.get(), m_core.StatementTimeoutMs());
        return QString::fromUtf8(platform::EncodeXmlPacket(PubPacket(text)));
    } catch (const std::exception& e) {
        m_noneFailed = true;
        // A refused read tells why.
        if (dynamic_cast<const platform::AccessError*>(&e))
            m_lastError = MessageOf(e);
        qInfo().noquote() << "GetReportData:" << MessageOf(e);
        return {};
    }
}

namespace {

// A catalogue value as text for comparing a packet row with the stored one:
// Booleans and bits as 0/1, empty values alike.
QString CatalogueValueText(const Variant& v)
{
    if (v.IsEmpty())
        return QStringLiteral("\x01");
    if (v.Type() == platform::VariantType::Boolean)
        return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.ToString();
}

} // namespace

// The packet is checked against the table, each row is compared with the stored one to form a
// plan, the right to change stored rows is tested, and then the plan is written in one
// transaction. A refusal therefore comes before the first write.
void TZarnServiceNWA::UpdatesDataObject(const QString& xmlData)
{
    // This call comes first because it also opens the environment connection, which the column
    // check below uses directly.
    platform::sql::GatewayQuery& query = EnvironmentQuery();
    platform::ClientDataSet rows;
    rows.SetData(xmlData.toUtf8());
    QStringList columns;
    for (const platform::sql::ColumnInfo& column : m_envConnection->Columns(DataObjectTable))
        columns.append(column.name);
    // Values land by position, so the packet must name the table's columns
    // in the table's order; anything else would write into other columns.
    for (int i = 0; i < std::max<int>(rows.FieldCount(), int(columns.size())); ++i) {
        const QString expected = i < columns.size() ? columns[i] : QString();
        const QString given = i < rows.FieldCount() ? rows.Fields(i).FieldName() : QString();
        if (expected.compare(given, Qt::CaseInsensitive) != 0)
            throw platform::DataError(QStringLiteral("数据对象定义的字段与服务器上的 TDataObject 表不一致：第 %1 列应为“%2”，数据包中是“%3”。")
                                          .arg(i + 1)
                                          .arg(expected, given));
    }
    const int count = int(columns.size());
    if (count == 0 || rows.IsEmpty())
        return;
    // The three fields form the key of a catalogue row. They are references to the packet's
    // fields, so they give the values of whatever row the loop below stands on.
    const platform::Field& dataObject = rows.FieldByName(QStringLiteral("DataObject"));
    const platform::Field& showNo = rows.FieldByName(QStringLiteral("ShowNo"));
    const platform::Field& columnName = rows.FieldByName(QStringLiteral("ColumnName"));

    QStringList sets;
    QStringList names;
    QStringList marks;
    for (int i = 0; i < count; ++i) {
        // The names come from the table itself, not from the packet, and the brackets let a column
        // name that is a keyword pass.
        const QString quoted = u'[' + columns[i] + u']';
        sets.append(quoted + QStringLiteral(" = ?"));
        names.append(quoted);
        marks.append(QStringLiteral("?"));
    }
    const QString where = QStringLiteral(" WHERE DataObject = ? AND ShowNo = ? AND ColumnName = ?");
    // All three statements list the columns in the same order, so one value list fits them all.
    // The update takes the column values followed by the three key values: a table of 20 columns
    // binds 23 parameters.
    const QString select = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM TDataObject") + where;
    const QString update = QStringLiteral("UPDATE TDataObject SET ") + sets.join(QStringLiteral(", ")) + where;
    const QString insert = QStringLiteral("INSERT INTO TDataObject (") + names.join(QStringLiteral(", ")) +
                           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
    const auto text = [](const platform::Field& field) {
        const Variant v = field.Value();
        return Variant(v.IsEmpty() ? QString() : v.ToString());
    };

    // What each row does: insert, update (a stored row whose values differ)
    // or nothing (the same values are stored already).
    enum class Step { Insert, Update, Keep };
    struct Planned {
        Step step;
        QList<Variant> key;
        QList<Variant> values;
    };
    std::vector<Planned> plan;
    bool changesRows = false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // A row counts as new until a stored one with the same key is found.
        Planned p{Step::Insert, {text(dataObject), text(showNo), text(columnName)}, {}};
        for (int i = 0; i < count; ++i) {
            const Variant v = rows.Fields(i).Value();
            // A column the packet leaves unassigned is bound as NULL, so the number of values
            // always equals the number of markers.
            p.values.append(v.IsUnassigned() ? Variant::Null() : v);
        }
        Statement st = query.OpenStatement(select, p.key);
        if (st.Next()) {
            p.step = Step::Keep;
            // The comparison stops at the first column that differs. A row that is the same
            // throughout stays Keep, so sending an unchanged layout again needs no special right
            // and writes nothing.
            for (int i = 0; i < count && p.step == Step::Keep; ++i)
                if (CatalogueValueText(st.Value(i)) != CatalogueValueText(p.values[i]))
                    p.step = Step::Update;
            changesRows = changesRows || p.step == Step::Update;
        }
        plan.push_back(std::move(p));
    }
    // Every user's lists read the catalogue: any session may add the rows a
    // first layout save builds, only a manager on the server's own machine
    // (as HaltServer) may change stored ones.
    if (changesRows && !m_peer.IsLoopback())
        throw platform::DataError(QStringLiteral("只有在服务器本机上登录的系统管理员才能修改数据对象定义。"));
    if (changesRows && !IsManager())
        throw platform::DataError(QStringLiteral("只有系统管理员可以修改数据对象定义。"));

    // The transaction makes the packet all or nothing: if one statement fails, the rows written
    // before it are rolled back and the error goes on to the caller.
    m_envConnection->BeginTrans();
    try {
        for (const Planned& p : plan) {
            if (p.step == Step::Update)
                query.ExecuteStatement(update, p.values + p.key);
            else if (p.step == Step::Insert)
                query.ExecuteStatement(insert, p.values);
        }
        m_envConnection->CommitTrans();
    } catch (...) {
        m_envConnection->RollbackTrans();
        throw;
    }
}
