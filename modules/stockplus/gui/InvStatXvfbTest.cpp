// The production material usage report in a real window on an X server
// (Xvfb, xcb platform) against an in-process server: "生产用料统计表" opened
// by its module code as the tree's node opens it, grouped by department
// and item with titles and subtotals, the year loaded by a click on the
// date frame's refresh button. The picture is left in
// <build>/gui/stockplus-prodstat-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "framework/common/pickers/DateifFrame.h"
#include "modules/stockplus/InvBaseIfFrame.h"
#include "modules/stockplus/InvStatBForm.h"
#include "modules/stockplus/tests/InvStatFixture.h"
#include "testing/XvfbInput.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QTest>

namespace {

class InvStatOnXvfb : public stockplustest::ProductionFixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        ProductionFixture::SetUp();
    }
};

} // namespace

TEST_P(InvStatOnXvfb, DepartmentsAndItemsOfAYear)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("W009"), QStringLiteral("stockplus.dll"),
                                         QStringLiteral("TInvYLTJBForm")};
    const int handle = env->Open(QStringLiteral("W009"), 0, QStringLiteral("B"), QString(), platform::Variant());
    ASSERT_GT(handle, 0);
    QWidget* opened = env->Form(handle);
    ASSERT_TRUE(opened);
    ASSERT_STREQ(opened->metaObject()->className(), "TInvYLTJBForm");
    auto* form = static_cast<TInvYLTJBForm*>(opened);
    form->resize(1200, 520);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_FALSE(form->cdsData->Active() && !form->cdsData->IsEmpty());   // nothing before a refresh
    form->Frame->PopupOpened();
    form->Frame->SetLevel(1, QStringLiteral("DeptCode"));
    form->Frame->SetLevel(2, QStringLiteral("PartCode"));
    form->Frame->LevelsClosed();
    EXPECT_EQ(form->Frame->edType->EditValue().ToString(), QStringLiteral("部门;存货"));
    for (QCheckBox* box : {form->ckTitleVisible, form->ckSumVisible}) {
        tallytest::xvfb::ClickAt(box, QPoint(8, box->height() / 2));
        QTest::qWait(300);
    }
    form->DateFrame->SetDates(QDate(2026, 1, 1), QDate(2026, 12, 31));
    QTest::qWait(200);
    auto* refresh = reinterpret_cast<QWidget*>(form->DateFrame->btnRefresh);
    tallytest::xvfb::ClickAt(refresh, refresh->rect().center());
    QTest::qWait(800);
    platform::ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), -1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DeptName")).AsString(), QStringLiteral("一车间"));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DeptName")).AsString(), QStringLiteral("累计"));
    EXPECT_EQ(ds.RecordCount(), 10);
    ds.First();
    QTest::qWait(300);
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("stockplus-prodstat-xvfb.png"));
}

INSTANTIATE_TEST_SUITE_P(Backends, InvStatOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
