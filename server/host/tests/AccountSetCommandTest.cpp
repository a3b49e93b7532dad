// Account-set administration from the command line: operations, messages
// and exit codes.

#include "server/host/tests/HostFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace hosttest;

// Puts --account-set in front, so a test lists just the operation and its options. Each call is a
// process of its own: what one run leaves to the next is what it stored on disk.
HostRun Host(const QStringList& arguments)
{
    return RunHost(QStringList{QStringLiteral("--account-set")} + arguments);
}

// Every test begins with one account set, code 001 and name cli, in a temporary folder of its own.
class AccountSetCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Must come before the first Host call: the program reads its folders from these settings
        // when it starts.
        UseDataFolder(dir);
        const HostRun created = Host({QStringLiteral("create"), QStringLiteral("--code"), QStringLiteral("001"),
                                  QStringLiteral("--desc"), QStringLiteral("测试账套"), QStringLiteral("--name"),
                                  QStringLiteral("cli")});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }

    // DataPath is dir/data and the file takes the --name value, so cli is stored in data/cli.db.
    QString File() { return dir.filePath(QStringLiteral("data/cli.db")); }

    QTemporaryDir dir;
};

TEST_F(AccountSetCommand, TestFreezeAndDelete)
{
    const HostRun tested = Host({QStringLiteral("test"), QStringLiteral("--name"), QStringLiteral("cli")});
    EXPECT_EQ(tested.exitCode, 0) << tested.err.toStdString();
    EXPECT_TRUE(tested.out.contains(u"访问账套［测试账套］成功！")) << tested.out.toStdString();

    EXPECT_EQ(Host({QStringLiteral("freeze"), QStringLiteral("--name"), QStringLiteral("cli")}).exitCode, 0);
    EXPECT_TRUE(Host({QStringLiteral("list")}).out.contains(u"（已冻结）"));
    EXPECT_EQ(Host({QStringLiteral("unfreeze"), QStringLiteral("--name"), QStringLiteral("cli")}).exitCode, 0);
    EXPECT_FALSE(Host({QStringLiteral("list")}).out.contains(u"（已冻结）"));

    // Exit code 2 is for a command line that cannot be carried out as written, 1 for an operation
    // that was tried and failed.
    EXPECT_EQ(Host({QStringLiteral("freeze")}).exitCode, 2) << "no --name";

    // Without --yes the backup question goes to the error output and nothing is deleted; the file
    // check below proves it.
    const HostRun unconfirmed = Host({QStringLiteral("delete"), QStringLiteral("--name"), QStringLiteral("cli")});
    EXPECT_EQ(unconfirmed.exitCode, 2);
    EXPECT_TRUE(unconfirmed.err.contains(u"删除前需要备份账套，是否已完成对“测试账套”账套的备份？")) << unconfirmed.err.toStdString();
    EXPECT_TRUE(QFile::exists(File()));

    const HostRun deleted = Host({QStringLiteral("delete"), QStringLiteral("--name"), QStringLiteral("cli"), QStringLiteral("--yes")});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_FALSE(QFile::exists(File()));
    // The delete also took the entry out of the list, so the name is now unknown.
    const HostRun again = Host({QStringLiteral("test"), QStringLiteral("--name"), QStringLiteral("cli")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(u"账套列表中没有数据库实体“cli”。")) << again.err.toStdString();
}

TEST_F(AccountSetCommand, ConfigurationFileAndRegister)
{
    const QString config = dir.filePath(QStringLiteral("list.oxz"));
    // Saved while cli is still registered, so the file holds the one entry that load-config
    // restores below.
    EXPECT_EQ(Host({QStringLiteral("save-config"), config}).exitCode, 0);
    ASSERT_TRUE(QFile::exists(config));

    // unregister drops the list entry but keeps the database file, otherwise there would be
    // nothing to restore.
    EXPECT_EQ(Host({QStringLiteral("unregister"), QStringLiteral("--name"), QStringLiteral("cli")}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(File()));
    const HostRun loaded = Host({QStringLiteral("load-config"), config});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_TRUE(loaded.out.contains(u"已恢复 1 个账套配置。")) << loaded.out.toStdString();

    // A file that opens but breaks off early gives 1; leaving out the file name gives 2.
    QFile bad(dir.filePath(QStringLiteral("bad.oxz")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<DATAPACKET");
    bad.close();
    const HostRun rejected = Host({QStringLiteral("load-config"), bad.fileName()});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_TRUE(rejected.err.contains(u"指定的恢复账套配置文件无效。")) << rejected.err.toStdString();
    EXPECT_EQ(Host({QStringLiteral("load-config")}).exitCode, 2);

    // No database named nowhere exists, so registering it fails on the connection.
    const HostRun registered = Host({QStringLiteral("register"), QStringLiteral("--code"), QStringLiteral("002"),
                                 QStringLiteral("--desc"), QStringLiteral("另一个"), QStringLiteral("--name"),
                                 QStringLiteral("nowhere")});
    EXPECT_EQ(registered.exitCode, 1);
    EXPECT_TRUE(registered.err.contains(u"连接账套失败")) << registered.err.toStdString();
    // cli is back from load-config, and the rejected file and the failed register have not
    // disturbed it.
    EXPECT_TRUE(Host({QStringLiteral("list")}).out.contains(u"001\tcli\tSQLITE\t测试账套"));
}

} // namespace
