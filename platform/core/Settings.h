#pragma once
// A key-and-value settings store in the shape of a registry: a key path
// such as "\SOFTWARE\Brenmark\Orvex\NWA\Service" names a group, values under
// it have names. Key paths and value names are case-insensitive; the first
// spelling written is kept.
//
// Machine keys and user keys live in separate INI files in one folder:
// $TALLY_CONFIG_DIR when set, else the user's configuration folder + "/tally"
// (for the server, which runs as its own user, that is the machine store).

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

namespace platform {

enum class SettingsScope { Machine, User };

class Settings {
public:
    Settings(SettingsScope scope, const QString& keyPath);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static QString ConfigFolder();
    static QString FilePath(SettingsScope scope);

    SettingsScope Scope() const { return m_scope; }
    const QString& KeyPath() const { return m_keyPath; }

    bool KeyExists() const;
    bool ValueExists(const QString& name) const;
    QStringList ValueNames() const;
    QStringList SubKeyNames() const;

    // Unassigned when the value is missing; stored values read back as text.
    Variant Read(const QString& name) const;
    QString ReadString(const QString& name, const QString& fallback = {}) const;
    // The stored integer, or nullopt when missing or not a whole number.
    std::optional<qint64> TryReadInteger(const QString& name) const;
    qint64 ReadInteger(const QString& name, qint64 fallback = 0) const;
    // "1"/"0" and "true"/"false"; anything else gives the fallback.
    bool ReadBool(const QString& name, bool fallback = false) const;

    // Read a value and write the default first when it is missing.
    QString ReadStringOrInit(const QString& name, const QString& defaultValue);
    qint64 ReadIntegerOrInit(const QString& name, qint64 defaultValue);
    bool ReadBoolOrInit(const QString& name, bool defaultValue);

    void Write(const QString& name, const Variant& value);
    void WriteString(const QString& name, const QString& value) { Write(name, value); }
    void WriteInteger(const QString& name, qint64 value) { Write(name, Variant(value)); }
    void WriteBool(const QString& name, bool value) { Write(name, Variant(value ? 1 : 0)); }

    void DeleteValue(const QString& name);
    // Removes the key with its values and subkeys.
    void DeleteKey();
    // Writes pending changes to the file now; throws IoError on failure.
    void Flush();

private:
    QString StoredName(const QString& name) const;

    SettingsScope m_scope;
    QString m_keyPath;
    QString m_group;
    std::unique_ptr<QSettings> m_store;
};

} // namespace platform
