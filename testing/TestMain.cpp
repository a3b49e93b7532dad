// Entry point of the test executables: a QCoreApplication (QApplication for
// widget tests, on the offscreen platform unless told otherwise), and a
// private settings folder and data folder so that no test reads or writes
// the user's files.
#ifdef TALLY_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configDir;
    if (qEnvironmentVariableIsEmpty("TALLY_CONFIG_DIR"))
        qputenv("TALLY_CONFIG_DIR", configDir.path().toUtf8());
    // The user's data folder (the server's default CommonAppData) too.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
#ifdef TALLY_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
