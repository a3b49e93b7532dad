// The current stock query in a real window on an X server (Xvfb, xcb
// platform) against an in-process server: "存货现存量查询" opened by its
// module code as the tree's node opens it, the item with two sites showing
// its total first; a click on a site row and on the warehouse-stock button
// "仓库存量" then shows the stock enquiry of that item at that site. The
// pictures are left in <build>/gui/stockplus-storage-xvfb.png and
// stockplus-storage-enquiry-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "client/ChildShell.h"
#include "client/WHPartsInfoForm.h"
#include "modules/stockplus/InvStorageBForm.h"
#include "modules/stockkit/StockBrowse.h"
#include "modules/stockplus/tests/StockPlusFixture.h"
#include "testing/XvfbInput.h"

#include "platform/ui/GridView.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class InvStorageOnXvfb : public stockplustest::Fixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        Fixture::SetUp();
    }
};

} // namespace

TEST_P(InvStorageOnXvfb, OpenedByItsNodeThenTheStockEnquiryOfARow)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("W001"), QStringLiteral("stockplus.dll"),
                                         QStringLiteral("TInvStorageBForm")};
    // As the tree opens the node: its module code and command.
    const int handle = env->Open(QStringLiteral("W001"), 0, QStringLiteral("B"), QStringLiteral("DataProvider"),
                                 platform::Variant());
    ASSERT_GT(handle, 0);
    // The plug-in library's form: the class this program compiles too.
    QWidget* opened = env->Form(handle);
    ASSERT_TRUE(opened);
    ASSERT_STREQ(opened->metaObject()->className(), "TInvStorageBForm");
    auto* form = static_cast<TInvStorageBForm*>(opened);
    form->resize(1200, 520);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::qWait(300);
    platform::ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("A01"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("FTCode")).IsNull());   // the item's total first
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("CurrQty")).AsFloat(), 48);
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("stockplus-storage-xvfb.png"));

    // The total row has no site: the button is off.
    QToolButton* button = form->browse->sbForWHList;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());

    // A click on the site row of A01 at F1 (the second row), then on the
    // button: the shell's stock enquiry of the item there (the dialog the
    // client program registers).
    RegisterPartInfoDialog(*env->shell, form);
    platform::ui::GridView* grid = form->grdData;
    const QRect row = grid->visualRect(grid->model()->index(1, 1));
    tallytest::xvfb::ClickAt(grid->viewport(), row.center());
    QTest::qWait(400);   // the delayed button update
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTCode")).AsString(), QStringLiteral("F1"));
    ASSERT_TRUE(button->isEnabled());
    // The enquiry is modal: pictured and closed once it shows.
    QString shown;
    QTimer::singleShot(800, [&shown] {
        QWidget* enquiry = QApplication::activeModalWidget();
        if (!enquiry)
            return;
        shown = enquiry->objectName();
        tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"),
                                    QStringLiteral("stockplus-storage-enquiry-xvfb.png"));
        enquiry->close();
    });
    QTimer::singleShot(3000, [] {
        if (QWidget* left = QApplication::activeModalWidget())
            left->close();   // never left hanging when the picture fails
    });
    tallytest::xvfb::ClickAt(button, button->rect().center());
    for (int i = 0; i < 40 && shown.isEmpty(); ++i)
        QTest::qWait(100);
    EXPECT_EQ(shown, QStringLiteral("WHPartsInfoForm"));
}

INSTANTIATE_TEST_SUITE_P(Backends, InvStorageOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
