// The receipt and issue summary by business kind in a real window on an X
// server (Xvfb, xcb platform) against an in-process server: "收发业务汇总表"
// opened by its module code as the tree's node opens it, grouped by item
// class and item, the title and subtotal boxes clicked with the real mouse,
// December loaded by a click on the date frame's refresh button. The
// picture is left in <build>/gui/stockarchive-collectcase-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "framework/common/pickers/DateifFrame.h"
#include "modules/stockarchive/InvBaseIfFrame.h"
#include "modules/stockarchive/InvCollectRForm.h"
#include "modules/stockarchive/tests/RecordsFixture.h"
#include "testing/XvfbInput.h"

#include <QCheckBox>
#include <QTest>

namespace {

class InvCollectOnXvfb : public stockarchivetest::RecordsFixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        RecordsFixture::SetUp();
    }
};

} // namespace

TEST_P(InvCollectOnXvfb, ClassesAndItemsByBusinessKind)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("W029"), QStringLiteral("stockarchive.dll"),
                                         QStringLiteral("TInvCollectCaseRForm")};
    const int handle = env->Open(QStringLiteral("W029"), 0, QStringLiteral("B"), QString(), platform::Variant());
    ASSERT_GT(handle, 0);
    QWidget* opened = env->Form(handle);
    ASSERT_TRUE(opened);
    ASSERT_STREQ(opened->metaObject()->className(), "TInvCollectCaseRForm");
    auto* form = static_cast<TInvCollectCaseRForm*>(opened);
    form->resize(1260, 560);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_FALSE(form->cdsData->Active() && !form->cdsData->IsEmpty()); // nothing before a refresh
    querykit::LevelList& levels = *form->Frame->LevelBox;
    levels.Opened();
    levels.SetLevel(1, QStringLiteral("MCCode"));
    levels.SetLevel(2, QStringLiteral("PartCode"));
    levels.Close();
    EXPECT_EQ(form->Frame->TypeText(), QStringLiteral("存货分类;存货"));
    form->DateFrame->SetDates(QDate(2026, 12, 5), QDate(2026, 12, 31));
    // Each box reloads: the first click loads the titles, the second adds the subtotals.
    for (QCheckBox* box : {form->ckTitleVisible, form->ckSumVisible}) {
        tallytest::xvfb::ClickAt(box, QPoint(8, box->height() / 2));
        QTest::qWait(500);
    }
    EXPECT_TRUE(form->ckTitleVisible->isChecked());
    EXPECT_TRUE(form->ckSumVisible->isChecked());
    auto* refresh = reinterpret_cast<QWidget*>(form->DateFrame->btnRefresh);
    tallytest::xvfb::ClickAt(refresh, refresh->rect().center());
    QTest::qWait(800);
    platform::ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(stockplustest::Rows(ds, {QStringLiteral("DataType"), QStringLiteral("MCName"), QStringLiteral("PartDesc"),
                                       QStringLiteral("PurQty"), QStringLiteral("SalQty")}),
              QStringList({"-1|紧固件|-|-|-", "0|紧固件|垫片|-|3", "1|紧固件|小计|-|3", "-1|螺栓类|-|-|-",
                           "0|螺栓类|螺栓|24|-", "1|螺栓类|小计|24|-", "1000|累计|-|24|3"}));
    QTest::qWait(300);
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("stockarchive-collectcase-xvfb.png"));
}

INSTANTIATE_TEST_SUITE_P(Backends, InvCollectOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
