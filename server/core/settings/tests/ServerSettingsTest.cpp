/*
 * Tests how ServerSettings::Load combines stored machine settings, defaults and derived folders.
 * Each test prepares the service key, calls Load with a program folder, then checks both the
 * returned object and what Load wrote back. Connection values that are missing are written with
 * their defaults, while derived folders are returned but not stored. The tests share one real
 * settings key, so the fixture empties it before and after each of them.
 */
#include "server/core/settings/ServerSettings.h"

#include "platform/core/Settings.h"
#include "server/core/settings/ServiceConst.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using platform::Settings;
using platform::SettingsScope;

namespace {

class ServerSettingsTest : public testing::Test {
protected:
    // Clearing before the test as well removes values left by a run that was broken off.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        auto key = Key();
        key->DeleteKey();
        // Writes the deletion out before another Settings object opens the key.
        key->Flush();
    }
    // Opens a new Settings object on each call; the tests call it again after Load to see what was
    // stored.
    static std::unique_ptr<Settings> Key()
    {
        return std::make_unique<Settings>(SettingsScope::Machine, ServiceConst::ServiceKey);
    }
};

} // namespace

TEST_F(ServerSettingsTest, FirstStartWritesTheConnectionDefaultsAndLeavesThePathsUnwritten)
{
    // Every folder the server writes lies under the user's data folder; the
    // program's folder is only read.
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // With no CommonAppData stored, the data folder comes from XDG_DATA_HOME. Pointing it at a
    // temporary folder makes the expected paths predictable.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const ServerSettings s = ServerSettings::Load(QStringLiteral("/opt/tally/bin/"));
    qputenv("XDG_DATA_HOME", saved);
    const QString data = home.path() + QStringLiteral("/tally");
    // The trailing slash of the program folder is dropped. AccessoriesDir and the template path do
    // end in a slash, DataPath does not, which matters when a file name is appended.
    EXPECT_EQ(s.InstallPath, QStringLiteral("/opt/tally/bin"));
    EXPECT_EQ(s.CommonAppData, data);
    EXPECT_EQ(s.AccessoriesDir, data + QStringLiteral("/Accessories/"));
    EXPECT_EQ(s.DataPath, data + QStringLiteral("/data"));
    EXPECT_EQ(s.GetTemplatePath(), data + QStringLiteral("/prtm/"));
    EXPECT_EQ(s.Defdata, QStringLiteral("ZarnDemo_Chinese"));
    EXPECT_TRUE(s.StartsDispatcher());
    EXPECT_EQ(s.Port, 52111);
    EXPECT_TRUE(s.AllowXML);
    EXPECT_FALSE(s.Regonly);
    EXPECT_FALSE(s.DesignMode);

    auto key = Key();
    EXPECT_EQ(key->ReadString(QStringLiteral("Defdata")), QStringLiteral("ZarnDemo_Chinese"));
    EXPECT_EQ(key->ReadString(QStringLiteral("Conncase")), QStringLiteral("1"));
    EXPECT_EQ(key->TryReadInteger(QStringLiteral("Port")), 52111);
    EXPECT_EQ(key->ReadString(QStringLiteral("AllowXML")), QStringLiteral("1"));
    EXPECT_EQ(key->ReadString(QStringLiteral("Regonly")), QStringLiteral("0"));
    // Since these are not stored, a later start works them out again from the program and data
    // folders it then finds.
    for (const char* name : {"InstallPath", "CommonAppData", "AccessoriesDir", "DataPath", "DesignMode"})
        EXPECT_FALSE(key->ValueExists(QString::fromLatin1(name))) << name;
}

TEST_F(ServerSettingsTest, StoredValuesAreReadBackAndFoldersFollowTheirParents)
{
    auto key = Key();
    // Just the two parent folders are stored. The accessories, data and template folders must
    // follow CommonAppData, not InstallPath.
    key->WriteString(QStringLiteral("InstallPath"), QStringLiteral("/srv/tally"));
    key->WriteString(QStringLiteral("CommonAppData"), QStringLiteral("/var/lib/tally"));
    key->WriteString(QStringLiteral("Defdata"), QStringLiteral("Demo2"));
    key->WriteString(QStringLiteral("Conncase"), QStringLiteral("0"));
    key->WriteInteger(QStringLiteral("Port"), 6000);
    key->WriteBool(QStringLiteral("AllowXML"), false);
    key->WriteBool(QStringLiteral("Regonly"), true);
    key->Flush();

    // The stored InstallPath wins over the program folder passed in.
    const ServerSettings s = ServerSettings::Load(QStringLiteral("/elsewhere"));
    EXPECT_EQ(s.InstallPath, QStringLiteral("/srv/tally"));
    EXPECT_EQ(s.AccessoriesDir, QStringLiteral("/var/lib/tally/Accessories/"));
    EXPECT_EQ(s.DataPath, QStringLiteral("/var/lib/tally/data"));
    EXPECT_EQ(s.GetTemplatePath(), QStringLiteral("/var/lib/tally/prtm/"));
    EXPECT_EQ(s.Defdata, QStringLiteral("Demo2"));
    EXPECT_FALSE(s.StartsDispatcher());
    EXPECT_EQ(s.Port, 6000);
    EXPECT_FALSE(s.AllowXML);
    EXPECT_TRUE(s.Regonly);
}

TEST_F(ServerSettingsTest, EmptyConncaseWritesTheMissingDefaultsAndKeepsTheGivenPort)
{
    // A new machine.ini with the port the administrator chose.
    auto key = Key();
    // A Conncase that exists but is empty counts as not set and becomes "1". The values beside it,
    // Port 6000 and Regonly, must survive that step, and only the missing AllowXML gets its
    // default.
    key->WriteString(QStringLiteral("Conncase"), QString());
    key->WriteInteger(QStringLiteral("Port"), 6000);
    key->WriteBool(QStringLiteral("Regonly"), true);
    key->Flush();

    const ServerSettings s = ServerSettings::Load(QStringLiteral("/opt/tally"));
    EXPECT_EQ(s.Conncase, QStringLiteral("1"));
    EXPECT_EQ(s.Port, 6000);
    EXPECT_TRUE(s.Regonly);
    EXPECT_TRUE(s.AllowXML);
    auto after = Key();
    EXPECT_EQ(after->ReadString(QStringLiteral("Conncase")), QStringLiteral("1"));
    EXPECT_EQ(after->TryReadInteger(QStringLiteral("Port")), 6000);
    EXPECT_EQ(after->ReadString(QStringLiteral("Regonly")), QStringLiteral("1"));
    EXPECT_EQ(after->ReadString(QStringLiteral("AllowXML")), QStringLiteral("1"));
    // The second start reads the same.
    EXPECT_EQ(ServerSettings::Load(QStringLiteral("/opt/tally")).Port, 6000);
}

TEST_F(ServerSettingsTest, WithConncaseSetMissingValuesAreWrittenAndWrongTypesFallBack)
{
    auto key = Key();
    key->WriteString(QStringLiteral("Conncase"), QStringLiteral("1"));
    // Text where a number or a yes/no value is expected: the default is used for this run, but the
    // stored text is not replaced.
    key->WriteString(QStringLiteral("Port"), QStringLiteral("port"));
    key->WriteString(QStringLiteral("AllowXML"), QStringLiteral("maybe"));
    key->Flush();

    const ServerSettings s = ServerSettings::Load(QStringLiteral("/opt/tally"));
    EXPECT_EQ(s.Port, 52111);
    EXPECT_TRUE(s.AllowXML);
    EXPECT_FALSE(s.Regonly);
    auto after = Key();
    // Wrong values are kept for the administrator to see; missing ones are written.
    EXPECT_EQ(after->ReadString(QStringLiteral("Port")), QStringLiteral("port"));
    EXPECT_EQ(after->ReadString(QStringLiteral("AllowXML")), QStringLiteral("maybe"));
    EXPECT_EQ(after->ReadString(QStringLiteral("Regonly")), QStringLiteral("0"));

    // 4294967297 is 2^32 + 1 and would become port 1 if it were cut to 32 bits. The fraction is
    // not rounded, and the empty text counts as no number; all three give 52111.
    for (const char* port : {"4294967297", "52111.5", ""}) {
        key->WriteString(QStringLiteral("Port"), QString::fromLatin1(port));
        key->Flush();
        EXPECT_EQ(ServerSettings::Load(QStringLiteral("/opt/tally")).Port, 52111) << port;
    }
}
