// The sales detail query in a real window on an X server (Xvfb, xcb
// platform) against an in-process server: the month of March 2026, levels
// customer then salesperson with titles and subtotals on every level, the
// date frame's refresh button clicked with xdotool as a user would; the
// picture left in <build>/gui/salesplus-detail-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "framework/common/pickers/DateifFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "modules/querykit/SalBaseIfFrame.h"
#include "modules/salesplus/SalGroupBForm.h"
#include "modules/salesplus/tests/SalesPlusFixture.h"
#include "modules/querykit/tests/GroupQueryXvfb.h"
#include "platform/ui/Editors.h"
#include "testing/XvfbInput.h"

#include <QCheckBox>
#include <QTest>

namespace {

using platform::Variant;

class SalDetailOnXvfb : public salesplustest::Fixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        Fixture::SetUp();
        for (int type : {8167, 8171, 8172, 8173, 8174}) {
            Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                         {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
            env->GrantRight(type, 1);
        }
        LogIn(1);
    }
};

TEST_P(SalDetailOnXvfb, AMonthWithTwoLevelsShowsTitlesSubtotalsAndTheTotal)
{
    TSalDetailBForm form;
    ASSERT_TRUE(querykittest::ShownOnXvfb(form));
    form.Frame->SetSource(QStringLiteral("O"));
    form.Frame->SetLevel(1, QStringLiteral("CustCode"));
    form.Frame->SetLevel(2, QStringLiteral("SpCode"));
    form.Frame->LevelsClosed();
    querykittest::ClickRefreshOfMonth(form);
    platform::ClientDataSet& ds = *form.cdsData;
    ASSERT_TRUE(ds.Active());
    // Order SO002 (approved, 204 lines of 李四 at C02): titles of C02 and
    // 李四, the lines, the two subtotals and the total.
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), -1);
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), 1000);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocCustName")).AsString(), QStringLiteral("累计"));
    EXPECT_EQ(form.Frame->edType->EditValue().ToString(), QStringLiteral("客户;销售员"));
    // The end of the list: the subtotals and the total.
    ds.Last();
    QTest::qWait(300);
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("salesplus-detail-xvfb.png"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalDetailOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
