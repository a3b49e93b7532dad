/*
 * Checks settings stored by scope, key and value name, with each test working in its own temporary
 * folder. The fixture points TALLY_CONFIG_DIR there before a test creates its Settings objects.
 * Several tests open two objects on the same or neighbouring keys to show what one sees of the
 * other's writes. Missing or unreadable values give the caller's default, and only a missing one
 * is also stored.
 */
#include "platform/core/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class SettingsTest : public testing::Test {
protected:
    // The old value is saved before it is overwritten, and a failed assertion here skips the test
    // body.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_saved = qgetenv("TALLY_CONFIG_DIR");
        qputenv("TALLY_CONFIG_DIR", m_dir.path().toUtf8());
    }
    void TearDown() override { qputenv("TALLY_CONFIG_DIR", m_saved); }

    // A new fixture object is built for each test, so this folder starts empty and is removed with
    // the object.
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

const QString ServiceKey = QStringLiteral("\\SOFTWARE\\Brenmark\\Orvex\\NWA\\Service");

} // namespace

TEST_F(SettingsTest, DefaultIsWrittenWhenMissingAndKeptAfterwards)
{
    {
        Settings s(SettingsScope::Machine, ServiceKey);
        EXPECT_FALSE(s.KeyExists());
        EXPECT_EQ(s.ReadIntegerOrInit("Port", 52111), 52111);
        EXPECT_EQ(s.ReadStringOrInit("Conncase", "1"), "1");
        EXPECT_TRUE(s.ReadBoolOrInit("Hide", true));
        s.Flush();
    }
    EXPECT_TRUE(QFile::exists(m_dir.path() + "/machine.ini"));
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/user.ini"));
    Settings again(SettingsScope::Machine, ServiceKey);
    EXPECT_TRUE(again.KeyExists());
    again.WriteInteger("Port", 6000);
    EXPECT_EQ(again.ReadIntegerOrInit("Port", 52111), 6000);
    // Port, Conncase and Hide: overwriting Port added no fourth name.
    EXPECT_EQ(again.ValueNames().size(), 3);
}

TEST_F(SettingsTest, NamesAreCaseInsensitiveAndKeepTheirSpelling)
{
    Settings s(SettingsScope::User, ServiceKey);
    s.WriteString("DataPath", "/srv/data");
    // The same key in other case, with forward slashes and no leading separator.
    Settings other(SettingsScope::User, "software/BRENMARK/orvex/nwa/service");
    EXPECT_EQ(other.ReadString("datapath"), "/srv/data");
    other.WriteString("DATAPATH", "/srv/other");
    // The first object sees the second one's write with no Flush in between.
    EXPECT_EQ(s.ReadString("DataPath"), "/srv/other");
    EXPECT_EQ(s.ValueNames(), QStringList{"DataPath"});
    Settings parent(SettingsScope::User, "\\SOFTWARE\\Brenmark\\Orvex\\NWA");
    EXPECT_EQ(parent.SubKeyNames(), QStringList{"Service"});
}

TEST_F(SettingsTest, ScopesAreSeparateFiles)
{
    Settings machine(SettingsScope::Machine, ServiceKey);
    Settings user(SettingsScope::User, ServiceKey);
    machine.WriteString("Name", "m");
    EXPECT_FALSE(user.ValueExists("Name"));
    EXPECT_EQ(machine.ReadString("Name"), "m");
}

TEST_F(SettingsTest, WrongTypedValuesFallBack)
{
    Settings s(SettingsScope::User, "\\SOFTWARE\\Test");
    s.WriteString("Count", "many");
    s.WriteString("Flag", "maybe");
    EXPECT_FALSE(s.TryReadInteger("Count").has_value());
    EXPECT_EQ(s.ReadInteger("Count", 7), 7);
    // The value exists, so 7 is returned but not written.
    EXPECT_EQ(s.ReadIntegerOrInit("Count", 7), 7);
    EXPECT_EQ(s.ReadString("Count"), "many");   // the stored value is not overwritten
    // Asking with both defaults proves that the answer comes from the caller.
    EXPECT_TRUE(s.ReadBool("Flag", true));
    EXPECT_FALSE(s.ReadBool("Flag", false));
}

TEST_F(SettingsTest, DeleteValueAndKey)
{
    Settings s(SettingsScope::User, "\\SOFTWARE\\Test\\Sub");
    s.WriteString("A", "1");
    s.WriteString("B", "2");
    s.DeleteValue("a");
    EXPECT_FALSE(s.ValueExists("A"));
    EXPECT_TRUE(s.ValueExists("B"));
    s.DeleteKey();
    EXPECT_FALSE(s.KeyExists());
    // Reading from a deleted key gives Unassigned rather than an error.
    EXPECT_TRUE(s.Read("B").IsUnassigned());
}
