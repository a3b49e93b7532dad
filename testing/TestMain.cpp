// Entry point of the headless test executables: a QCoreApplication, and a
// private settings folder so that no test reads or writes the user's files.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configDir;
    if (qEnvironmentVariableIsEmpty("TALLY_CONFIG_DIR"))
        qputenv("TALLY_CONFIG_DIR", configDir.path().toUtf8());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
