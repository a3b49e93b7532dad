// The purchase detail query in a real window on an X server (Xvfb, xcb
// platform) against an in-process server: the bills of March 2026, levels
// supplier then item with titles and subtotals on every level, the date
// frame's refresh button clicked with xdotool as a user would; the picture
// left in <build>/gui/buyplus-detail-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "framework/common/pickers/DateifFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "modules/querykit/PurBaseIfFrame.h"
#include "modules/buyplus/PurGroupBForm.h"
#include "modules/buyplus/tests/BuyPlusFixture.h"
#include "modules/querykit/tests/GroupQueryXvfb.h"
#include "platform/ui/Editors.h"
#include "testing/XvfbInput.h"

#include <QCheckBox>
#include <QTest>

namespace {

class PurDetailOnXvfb : public buyplustest::Fixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        Fixture::SetUp();
    }
};

TEST_P(PurDetailOnXvfb, AMonthWithSupplierAndItemLevels)
{
    TPurDetailBForm form;
    ASSERT_TRUE(querykittest::ShownOnXvfb(form));
    form.Frame->SetLevel(1, QStringLiteral("SuppCode"));
    form.Frame->SetLevel(2, QStringLiteral("PartCode"));
    form.Frame->LevelsClosed();
    querykittest::ClickRefreshOfMonth(form);
    platform::ClientDataSet& ds = *form.cdsData;
    ASSERT_TRUE(ds.Active());
    // The bills PI004, PI005, PI009: the title of V01 first, the total last.
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), -1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).DisplayText(), QStringLiteral("V01 - 华东钢铁"));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), 1000);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocSuppName")).AsString(), QStringLiteral("累计"));
    EXPECT_EQ(form.Frame->edType->EditValue().ToString(), QStringLiteral("供应商;") + TQueryIfFrame::ItemCaption());
    ds.First();
    QTest::qWait(300);
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("buyplus-detail-xvfb.png"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PurDetailOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
