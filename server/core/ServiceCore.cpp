/*
 * Holds what all sessions of the process share: the account-set list, the provider definitions,
 * the schema catalogues and the system database file behind them. The list and the definitions are
 * read through a fresh connection and stamped with the data version taken just before, so a later
 * call can tell whether they are out of date. Slow reading runs under its own mutex, and m_mutex
 * is held briefly to swap or copy the results. Where locks nest, the order is m_providerSetMutex,
 * m_loadMutex, then m_fileMutex or m_mutex; taking them in another order can deadlock.
 */
#include "server/core/ServiceCore.h"
#include "server/core/ProviderSet.h"

#include "controls/QXProvider.h"
#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/ServerRoutines.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

using platform::DataPacket;
using platform::Variant;

namespace {

const QString SystemDatabaseName = QStringLiteral("qptdmd.db");

// A column the table lacks reads as an empty string, so the SELECT * lists load from a table
// without it.
QString Text(const DataPacket& packet, const platform::PacketRow& row, const char* field)
{
    const int index = packet.FieldIndex(QLatin1String(field));
    return index < 0 ? QString() : row.Value(index).ToString();
}

// The default covers both an absent column and an empty value: a row with no Valid entry counts as
// valid, one with no SysLogin entry as false.
bool Flag(const DataPacket& packet, const platform::PacketRow& row, const char* field, bool missing)
{
    const int index = packet.FieldIndex(QLatin1String(field));
    if (index < 0 || row.Value(index).IsEmpty())
        return missing;
    return row.Value(index).ToBool();
}

AccountSetRow ToRow(const DataPacket& packet, const platform::PacketRow& row)
{
    AccountSetRow r;
    r.DBCode = Text(packet, row, "DBCode");
    r.DBName = Text(packet, row, "DBName");
    r.DBDesc = Text(packet, row, "DBDesc");
    r.ServerName = Text(packet, row, "ServerName");
    r.NaativeClient = Flag(packet, row, "NaativeClient", false);
    r.DBType = Text(packet, row, "DBType");
    r.SysLogin = Flag(packet, row, "SysLogin", false);
    r.DBUser = Text(packet, row, "DBUser");
    r.DBPassword = Text(packet, row, "DBPassword");
    r.Valid = Flag(packet, row, "Valid", true);
    r.DBVer = Text(packet, row, "DBVer");
    return r;
}

// The packet without the named fields.
DataPacket WithoutFields(const DataPacket& packet, const QStringList& names)
{
    // The kept positions are worked out once and used for the fields and for every row, which
    // keeps values lined up with their columns. With five fields and the third one named, keep is
    // 0, 1, 3, 4.
    QList<int> keep;
    for (int i = 0; i < packet.fields.size(); ++i)
        if (!names.contains(packet.fields[i].name, Qt::CaseInsensitive))
            keep.append(i);
    DataPacket result;
    result.params = packet.params;
    result.attributes = packet.attributes;
    for (int i : keep)
        result.fields.append(packet.fields[i]);
    result.rows.reserve(packet.rows.size());
    for (const platform::PacketRow& row : packet.rows) {
        platform::PacketRow r;
        r.state = row.state;
        for (int i : keep)
            r.Append(row.Value(i));
        result.rows.push_back(std::move(r));
    }
    return result;
}

} // namespace

// The members are initialised in the order the header declares them, so m_settings and m_clock
// must stay ahead of the members built from them. Both time-outs come from settings in seconds and
// are kept in milliseconds: 30 becomes 30000. The idle limit is widened to 64 bits before the
// multiplication so that it can't overflow an int.
ServiceCore::ServiceCore(ServerSettings settings, Clock clock)
    : m_settings(std::move(settings)), m_clock(std::move(clock)), m_keys(QXEncrypt::LoadKeys()),
      m_onlineUsers(m_clock), m_designMode(m_settings.DesignMode),
      m_statementTimeoutMs(m_settings.StatementTimeout * 1000),
      m_idleTransactionMs(std::int64_t(m_settings.IdleTransactionTimeout) * 1000)
{
    // The account set's stored procedures run as C++ routines of the process registry.
    RegisterServerRoutines();
}

ServiceCore::~ServiceCore() = default;

namespace {

// The local time now: the UTC milliseconds plus the local offset, which each
// thread works out once a minute (offsets change only on whole minutes), in
// place of a local-time conversion on every call.
platform::DateTime LocalNow()
{
    // 1970-01-01 is day 25569 after the system's day 0 (1899-12-30).
    constexpr qint64 EpochMSecs = 25569LL * platform::DateTime::MSecsPerDay;
    // The starting minute matches no real time, so a thread's first call always works out its
    // offset.
    struct Offset {
        qint64 minute = std::numeric_limits<qint64>::min();
        qint64 msecs = 0;
    };
    thread_local Offset offset;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    // Rounds down for times before 1970 too: -1 ms gives (-1 - 59999) / 60000 = -1, where plain
    // division would give 0 and merge two different minutes.
    const qint64 minute = utc >= 0 ? utc / 60000 : (utc - 59999) / 60000;
    if (minute != offset.minute) {
        offset.msecs = qint64(QDateTime::fromMSecsSinceEpoch(minute * 60000).offsetFromUtc()) * 1000;
        offset.minute = minute;
    }
    return platform::DateTime::FromMSecs(EpochMSecs + utc + offset.msecs);
}

} // namespace

platform::DateTime ServiceCore::Now() const
{
    return m_clock ? m_clock() : LocalNow();
}

void ServiceCore::SetHaltHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_haltHandler = std::move(handler);
}

void ServiceCore::HaltServer()
{
    // The handler is copied under the lock and run outside it, so it may call back into this
    // object without deadlocking on m_mutex.
    std::function<void()> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_haltHandler;
    }
    if (handler)
        handler();
}

QString ServiceCore::SystemDatabasePath() const
{
    return QDir(m_settings.CommonAppData).filePath(SystemDatabaseName);
}

void ServiceCore::EnsureSystemDatabase()
{
    std::lock_guard lock(m_fileMutex);
    const QString path = SystemDatabasePath();
    const QString source = QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::SystemTemplateName));
    if (QFileInfo::exists(path)) {
        // One attempt per process: a stored result, even a failed one, ends later calls here.
        if (m_refresh)
            return;
        m_refresh = SystemDbRefresh::RefreshIfOutdated(path, source);
        if (m_refresh->outcome == SystemDbRefresh::Outcome::Failed)
            qWarning().noquote() << m_refresh->message;
        else if (m_refresh->outcome == SystemDbRefresh::Outcome::Refreshed)
            qInfo().noquote() << QStringLiteral("系统数据库已按程序的模板更新（原文件备份为“%1”）。").arg(SystemDbRefresh::BackupPath(path))
                              << m_refresh->notes.join(QStringLiteral("; "));
        return;
    }
    if (!QFileInfo::exists(source))
        throw platform::IoError(QStringLiteral("找不到系统数据库模板“%1”。").arg(source));
    if (!platform::MakeOwnerOnlyPath(m_settings.CommonAppData))
        throw platform::IoError(QStringLiteral("不能创建文件夹“%1”。").arg(m_settings.CommonAppData));
    // The random part keeps two processes starting together from writing the same file. It is
    // padded to eight hex digits, so 0x1a2b gives qptdmd.db.00001a2b.tmp. Lying in the same
    // folder, the file can be put in place by a plain rename.
    const QString temporary = path + QStringLiteral(".%1.tmp").arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                   QLatin1Char('0'));
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        throw platform::IoError(QStringLiteral("不能复制系统数据库模板到“%1”。").arg(path));
    }
    // QFile::copy carries over the template's permissions. They are narrowed before the rename, so
    // the copy never stands under its final name with wider access.
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QFile::rename does not overwrite, so a database that appeared in the meantime is kept and
    // this copy is dropped.
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (!QFileInfo::exists(path))   // another process may have put it there first
            throw platform::IoError(QStringLiteral("不能创建系统数据库“%1”。").arg(path));
    }
    // A fresh copy carries the template's stamp.
    m_refresh = SystemDbRefresh::Result();
}

std::optional<SystemDbRefresh::Result> ServiceCore::SystemRefresh() const
{
    std::lock_guard lock(m_fileMutex);
    return m_refresh;
}

std::unique_ptr<platform::sql::Connection> ServiceCore::OpenSystemDatabase()
{
    EnsureSystemDatabase();
    platform::sql::ConnectionDescriptor descriptor;
    descriptor.backend = platform::sql::Backend::SQLite;
    descriptor.database = SystemDatabasePath();
    return platform::sql::Connection::Open(descriptor);
}

qint64 ServiceCore::SystemStamp()
{
    // data_version changes when another connection (of any process) commits.
    if (!m_stampConnection)
        m_stampConnection = OpenSystemDatabase();
    // The value means something only when compared with an earlier one from the same connection,
    // which is why m_stampConnection stays open instead of being opened for each check.
    return m_stampConnection->QueryValue(QStringLiteral("PRAGMA data_version")).ToInt64();
}

// Sessions still holding the previous set keep it alive through their shared_ptr; a new reading
// replaces the pointer and never alters a set already handed out.
std::shared_ptr<const ProviderSet> ServiceCore::SharedProviderSet()
{
    std::lock_guard once(m_providerSetMutex);
    qint64 stamp = 0;
    {
        // Held for the stamp only, so reading the definitions does not block a load of the
        // account-set list.
        std::lock_guard lock(m_loadMutex);
        stamp = SystemStamp();
    }
    if (m_providerSet && m_providerSetStamp == stamp)
        return m_providerSet;
    // The stamp is taken before the rows are read: a change committed
    // meanwhile is read again by the next caller.
    auto connection = OpenSystemDatabase();
    m_providerSet = ProviderSet::Read(*connection);
    m_providerSetStamp = stamp;
    return m_providerSet;
}

// The caller must hold m_loadMutex, which also covers SystemStamp. The stamp is taken before the
// query: a commit in between leaves an older stamp on newer rows, which costs one extra reading
// and never hides a change.
void ServiceCore::ReadAccountSets(const QString& sql)
{
    const qint64 stamp = SystemStamp();
    auto connection = OpenSystemDatabase();
    platform::sql::SqlRewriter rewriter(connection->BackendKind(), &connection->Types());
    platform::sql::GatewayQuery query(*connection, rewriter);
    TQXProvider provider(QStringLiteral("AccountSets"));
    provider.SQLText = sql;
    provider.SetDataSet(&query);
    int records = 0;
    Variant params;
    Variant ownerData;
    DataPacket packet = provider.GetRecords(-1, records, 0, QString(), params, ownerData);
    QList<AccountSetRow> rows;
    for (const platform::PacketRow& row : packet.rows)
        rows.append(ToRow(packet, row));

    // Everything that can fail has run by now. Packet, rows and stamp change together under the
    // lock, so readers see either the old list or the new one.
    std::lock_guard lock(m_mutex);
    m_packet = std::move(packet);
    m_rows = std::move(rows);
    m_loaded = true;
    m_stamp = stamp;
}

void ServiceCore::LoadSystemData()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_loaded)
            return;
    }
    // Callers that arrive during the first load wait here, and the second check then spares them a
    // reading of their own.
    std::lock_guard once(m_loadMutex);
    {
        std::lock_guard lock(m_mutex);
        if (m_loaded)
            return;
    }
    ReadAccountSets(QStringLiteral("SELECT * FROM T0000140 ORDER BY DBCode, DBName"));
}

// A list not loaded yet has no stamp to compare and is always read.
void ServiceCore::RefreshAccountSets()
{
    std::lock_guard once(m_loadMutex);
    std::optional<qint64> stamp;
    {
        std::lock_guard lock(m_mutex);
        if (m_loaded)
            stamp = m_stamp;
    }
    if (stamp && *stamp == SystemStamp())
        return;
    ReadAccountSets(QStringLiteral("SELECT * FROM T0000140 ORDER BY DBCode, DBName"));
}

bool ServiceCore::SystemDataLoaded() const
{
    std::lock_guard lock(m_mutex);
    return m_loaded;
}

void ServiceCore::ReloadAccountSets()
{
    std::lock_guard once(m_loadMutex);
    ReadAccountSets(QStringLiteral("SELECT * FROM T0000140 ORDER BY DBName"));
}

QList<AccountSetRow> ServiceCore::AccountSets() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

// The name must match exactly, including case, and the first matching row wins.
std::optional<AccountSetRow> ServiceCore::FindAccountSet(const QString& dbName) const
{
    std::lock_guard lock(m_mutex);
    for (const AccountSetRow& row : m_rows)
        if (row.DBName == dbName)
            return row;
    return std::nullopt;
}

std::optional<platform::sql::ConnectionDescriptor> ServiceCore::GetConnectionString(const QString& dbName) const
{
    // Also serialises the password settings the descriptor of a set writes.
    std::optional<platform::sql::ConnectionDescriptor> descriptor;
    {
        std::lock_guard lock(m_mutex);
        descriptor = ::GetConnectionString(m_rows, dbName, m_settings);
    }
    if (descriptor)
        descriptor->busyTimeoutMs = WriterWaitMs();
    return descriptor;
}

// With an idle limit of 60000 ms the wait is 65000 ms. The sum is made in 64 bits and clamped to
// the range of int, so a huge limit can't wrap into a negative wait.
int ServiceCore::WriterWaitMs() const
{
    return int(std::clamp<std::int64_t>(m_idleTransactionMs.load() + WriterWaitMargin, 0,
                                        std::numeric_limits<int>::max()));
}

void ServiceCore::ShareCatalogue(platform::sql::Connection& connection)
{
    const QString key = connection.Descriptor().ToString();
    const QString stamp = connection.SchemaStamp();
    std::shared_ptr<SharedCatalogue> shared;
    {
        // This lock covers only finding or replacing the entry. The slow load below takes the
        // entry's own mutex, so log-ins to other databases are not held up.
        std::lock_guard lock(m_catalogueMutex);
        std::shared_ptr<SharedCatalogue>& entry = m_catalogues[key];
        // A changed schema gets a new entry instead of a reload of the old one, because
        // connections opened earlier still use that catalogue.
        if (!entry || entry->stamp != stamp) {
            entry = std::make_shared<SharedCatalogue>();
            entry->stamp = stamp;
            entry->catalogue = std::make_shared<platform::sql::TypeCatalogue>();
        }
        shared = entry;
    }
    {
        std::lock_guard load(shared->loadMutex);
        if (!shared->catalogue->Loaded())
            shared->catalogue->Load(connection);
    }
    connection.SetCatalogue(shared->catalogue);
}

QString ServiceCore::GetAccountSetList() const
{
    std::lock_guard lock(m_mutex);
    if (!m_loaded)
        return {};
    return QString::fromUtf8(platform::EncodeXmlPacket(m_packet));
}

QString ServiceCore::GetClientAccountSetList() const
{
    std::lock_guard lock(m_mutex);
    if (!m_loaded)
        return {};
    // Columns are left out by name, so a column added to the table reaches the clients unless it
    // is listed here.
    return QString::fromUtf8(
        platform::EncodeXmlPacket(WithoutFields(m_packet, {QStringLiteral("DBUser"), QStringLiteral("DBPassword")})));
}
