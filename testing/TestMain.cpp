// Entry point of the test executables: a QCoreApplication (QApplication for
// widget tests, on the offscreen platform unless told otherwise), inside the
// program's private folders (PrivateFolders.h: its own temporary root,
// settings folder and data folder), so that no test reads or writes the
// user's files or another test program's, and nothing stays in the system's
// temporary folder.
#ifdef TALLY_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include "testing/PrivateFolders.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const tallytest::PrivateFolders folders;
#ifdef TALLY_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
