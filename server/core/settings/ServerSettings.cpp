/*
 * Loads the server's settings from one machine key and fills the gaps with defaults. Folders and
 * limits that are missing are only computed in memory, while Defdata, Conncase, Port, AllowXML and
 * Regonly are also written back. Load does all the reading and writing in one pass;
 * GetTemplatePath later derives its folder from the loaded CommonAppData.
 */
#include "server/core/settings/ServerSettings.h"

#include "platform/core/InstallLayout.h"
#include "platform/core/Settings.h"
#include "server/core/settings/ServiceConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace {

const QString DefaultDefdata = QStringLiteral("ZarnDemo_Chinese");

// A folder joined with a child name, without doubled separators.
QString Join(const QString& folder, const QString& child)
{
    // cleanPath also drops a trailing "/", so callers that need one add it after joining.
    return QDir::cleanPath(folder + u'/' + child);
}

QString ReadText(const platform::Settings& settings, const QString& name)
{
    // Trimming makes a folder value of spaces alone count as empty, so it gets its default.
    return settings.ReadString(name).trimmed();
}

int ReadPort(const platform::Settings& settings)
{
    const std::optional<qint64> value = settings.TryReadInteger(QStringLiteral("Port"));
    // Checked while still 64 bits wide, since the cast to int below could otherwise change the
    // number.
    if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max())
        return ServerSettings::DefaultPort;
    return int(*value);
}

} // namespace

QString ServerSettings::DefaultCommonAppData()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return Join(base, QStringLiteral("tally"));
}

ServerSettings ServerSettings::Load(const QString& programFolder)
{
    platform::Settings settings(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
    ServerSettings s;

    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    s.InstallPath = ReadText(settings, QStringLiteral("InstallPath"));
    if (s.InstallPath.isEmpty())
        s.InstallPath = QDir::cleanPath(platform::InstallLayout::ShareFolder(folder));
    // Has to be settled before AccessoriesDir and DataPath, whose defaults are built from it.
    s.CommonAppData = ReadText(settings, QStringLiteral("CommonAppData"));
    if (s.CommonAppData.isEmpty())
        s.CommonAppData = DefaultCommonAppData();
    s.AccessoriesDir = ReadText(settings, QStringLiteral("AccessoriesDir"));
    if (s.AccessoriesDir.isEmpty())
        s.AccessoriesDir = Join(s.CommonAppData, QStringLiteral("Accessories")) + u'/';
    s.DataPath = ReadText(settings, QStringLiteral("DataPath"));
    if (s.DataPath.isEmpty())
        s.DataPath = Join(s.CommonAppData, QStringLiteral("data"));

    // Read without trimming, unlike the folders, so a value of spaces alone is kept.
    s.Defdata = settings.ReadString(QStringLiteral("Defdata"));
    if (s.Defdata.isEmpty()) {
        s.Defdata = DefaultDefdata;
        settings.WriteString(QStringLiteral("Defdata"), s.Defdata);
    }

    // A first start writes the connection defaults that are missing; a value
    // the administrator put into a new machine.ini (the port) is kept.
    s.Conncase = settings.ReadString(QStringLiteral("Conncase"));
    if (s.Conncase.isEmpty()) {
        // "1" is the value StartsDispatcher looks for, so a first start opens the dispatcher.
        s.Conncase = QStringLiteral("1");
        settings.WriteString(QStringLiteral("Conncase"), s.Conncase);
    }
    // Tests for existence, not validity: a port of the wrong type stays as stored, and ReadPort
    // supplies the default in memory.
    if (!settings.ValueExists(QStringLiteral("Port")))
        settings.WriteInteger(QStringLiteral("Port"), DefaultPort);
    s.Port = ReadPort(settings);
    s.AllowXML = settings.ReadBoolOrInit(QStringLiteral("AllowXML"), true);
    s.Regonly = settings.ReadBoolOrInit(QStringLiteral("Regonly"), false);
    // From here on a missing or refused value leaves the member's initial value in place, and
    // nothing is written.
    if (const std::optional<qint64> maxFileSize = settings.TryReadInteger(QStringLiteral("MaxFileSize"));
        maxFileSize && *maxFileSize > 0)
        s.MaxFileSize = *maxFileSize;
    // Zero is let through because it means no time-out. The cap of 86400 seconds, one day, is
    // applied in 64 bits before the cast, so a huge value can't overflow int: 100000 becomes
    // 86400.
    if (const std::optional<qint64> timeout = settings.TryReadInteger(QStringLiteral("StatementTimeout"));
        timeout && *timeout >= 0)
        s.StatementTimeout = int(std::min<qint64>(*timeout, 24 * 3600));
    // Zero is refused here, unlike above, so this time-out can't be switched off through the
    // settings.
    if (const std::optional<qint64> idle = settings.TryReadInteger(QStringLiteral("IdleTransactionTimeout"));
        idle && *idle > 0)
        s.IdleTransactionTimeout = int(std::min<qint64>(*idle, 24 * 3600));
    // Capped at 65536 MB, which is 64 GB.
    if (const std::optional<qint64> workMem = settings.TryReadInteger(QStringLiteral("WorkMem")); workMem && *workMem > 0)
        s.WorkMem = int(std::min<qint64>(*workMem, 64 * 1024));
    settings.Flush();
    return s;
}

QString ServerSettings::GetTemplatePath() const
{
    return Join(CommonAppData, QStringLiteral("prtm")) + u'/';
}
