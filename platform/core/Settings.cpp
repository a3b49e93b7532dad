/*
 * Keeps registry-like keys as groups of a QSettings INI file, one file per scope. The constructor
 * turns the key path into a group name, and later accesses open that group, work in it and close
 * it again. Names are first matched, ignoring case, against those already stored. Typed reads go
 * through Read, which gives text or Unassigned, and typed writes through Write; Flush is what
 * reports a failed save.
 */
#include "platform/core/Settings.h"

#include "platform/core/Errors.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

// Finds the stored spelling of a name among existing ones, ignoring case.
QString MatchName(const QStringList& existing, const QString& name)
{
    for (const QString& e : existing) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    // Without a match the caller's spelling is used, and a write then makes it the stored one.
    return name;
}

} // namespace

QString Settings::ConfigFolder()
{
    const QString overridden = qEnvironmentVariable("TALLY_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tally");
}

QString Settings::FilePath(SettingsScope scope)
{
    return ConfigFolder() + (scope == SettingsScope::Machine ? QStringLiteral("/machine.ini")
                                                             : QStringLiteral("/user.ini"));
}

Settings::Settings(SettingsScope scope, const QString& keyPath)
    : m_scope(scope)
{
    QDir().mkpath(ConfigFolder());
    m_store = std::make_unique<QSettings>(FilePath(scope), QSettings::IniFormat);
    const QStringList parts = QString(keyPath).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    m_keyPath = parts.join(u'\\');
    // Resolve each component to the spelling already stored, if any.
    QStringList resolved;
    // Each level is looked up inside the groups resolved so far: for \software\Abc with SOFTWARE
    // stored, the first pass gives SOFTWARE and the second searches its children. m_keyPath keeps
    // the caller's spelling.
    for (const QString& part : parts) {
        m_store->beginGroup(resolved.join(u'/'));
        const QString match = MatchName(m_store->childGroups(), part);
        m_store->endGroup();
        resolved.append(match);
    }
    m_group = resolved.join(u'/');
}

// Defined here because unique_ptr needs the complete QSettings type to delete it, and the header
// only declares that class.
Settings::~Settings() = default;

QString Settings::StoredName(const QString& name) const
{
    return MatchName(ValueNames(), name);
}

bool Settings::KeyExists() const
{
    if (m_group.isEmpty())
        return true;
    // For SOFTWARE/Abc the parent SOFTWARE is opened and its children searched for Abc. QSettings
    // keeps no empty groups, so a key without values or subkeys does not exist.
    const qsizetype slash = m_group.lastIndexOf(u'/');
    m_store->beginGroup(slash < 0 ? QString() : m_group.left(slash));
    const bool found = m_store->childGroups().contains(m_group.mid(slash + 1));
    m_store->endGroup();
    return found;
}

bool Settings::ValueExists(const QString& name) const
{
    const QStringList names = ValueNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList Settings::ValueNames() const
{
    m_store->beginGroup(m_group);
    QStringList names = m_store->childKeys();
    m_store->endGroup();
    return names;
}

QStringList Settings::SubKeyNames() const
{
    m_store->beginGroup(m_group);
    QStringList names = m_store->childGroups();
    m_store->endGroup();
    return names;
}

Variant Settings::Read(const QString& name) const
{
    m_store->beginGroup(m_group);
    // StoredName would not do here: it opens m_group itself, and groups nest, so the search would
    // run in m_group/m_group.
    const QString stored = MatchName(m_store->childKeys(), name);
    const QVariant value = m_store->value(stored);
    m_store->endGroup();
    if (!value.isValid())
        return Variant();
    return value.toString();
}

QString Settings::ReadString(const QString& name, const QString& fallback) const
{
    const Variant v = Read(name);
    return v.IsUnassigned() ? fallback : v.ToString();
}

std::optional<qint64> Settings::TryReadInteger(const QString& name) const
{
    const Variant v = Read(name);
    if (v.IsUnassigned())
        return std::nullopt;
    std::int64_t i;
    if (!TextToInt64(v.StringRef(), &i))
        return std::nullopt;
    return i;
}

qint64 Settings::ReadInteger(const QString& name, qint64 fallback) const
{
    return TryReadInteger(name).value_or(fallback);
}

bool Settings::ReadBool(const QString& name, bool fallback) const
{
    const Variant v = Read(name);
    if (v.IsUnassigned())
        return fallback;
    const QString t = v.StringRef().trimmed();
    if (t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t == u"0" || t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

QString Settings::ReadStringOrInit(const QString& name, const QString& defaultValue)
{
    const Variant v = Read(name);
    if (!v.IsUnassigned())
        return v.ToString();
    WriteString(name, defaultValue);
    return defaultValue;
}

qint64 Settings::ReadIntegerOrInit(const QString& name, qint64 defaultValue)
{
    // Tests for presence, not for a readable number: a stored text that is no integer stays in the
    // file and the default is merely returned.
    if (!ValueExists(name)) {
        WriteInteger(name, defaultValue);
        return defaultValue;
    }
    return ReadInteger(name, defaultValue);
}

bool Settings::ReadBoolOrInit(const QString& name, bool defaultValue)
{
    if (!ValueExists(name)) {
        WriteBool(name, defaultValue);
        return defaultValue;
    }
    return ReadBool(name, defaultValue);
}

void Settings::Write(const QString& name, const Variant& value)
{
    // Has to run before beginGroup, for the same nesting reason as in Read.
    const QString stored = StoredName(name);
    m_store->beginGroup(m_group);
    // An empty value is stored as an empty text, not removed, so ValueExists still finds it.
    m_store->setValue(stored, value.IsEmpty() ? QString() : value.ToString());
    m_store->endGroup();
}

void Settings::DeleteValue(const QString& name)
{
    const QString stored = StoredName(name);
    m_store->beginGroup(m_group);
    m_store->remove(stored);
    m_store->endGroup();
}

void Settings::DeleteKey()
{
    // An empty group is the root of the scope, so the whole content of its file goes.
    if (m_group.isEmpty())
        m_store->clear();
    else
        m_store->remove(m_group);
}

void Settings::Flush()
{
    // The folder may have gone since the constructor made it. sync() reports trouble only through
    // status(), hence the check after it.
    QDir().mkpath(ConfigFolder());
    m_store->sync();
    if (m_store->status() != QSettings::NoError)
        throw IoError(QStringLiteral("无法写入设置文件 %1").arg(m_store->fileName()));
}

} // namespace platform
