// The quotation's entry form on a real X server (Xvfb, xcb platform)
// against an in-process server, driven with xdotool as a user would: the
// customer code typed into its editor and confirmed with Tab fills the
// customer; a line entered, the quotation saved and approved; the picture
// left in <build>/gui/salesoffers-quotation-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "controls/widgets/QXCtrls.h"
#include "modules/salesoffers/tests/QuotationFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "testing/XvfbInput.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using tallytest::xvfb::ClickAt;
using tallytest::xvfb::Xdotool;

class QuotationOnXvfb : public salquotationtest::Fixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        Fixture::SetUp();
    }
};

TEST_P(QuotationOnXvfb, ACustomerTypedAndALineMakeAnApprovedQuotation)
{
    auto form = NewForm();
    form->resize(1200, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::qWait(300);
    TSalQuotationDM& dm = form->DM();

    ClickAt(form->edCustCode, form->edCustCode->rect().center());
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("C01")});
    Xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    QTest::qWait(500);
    ASSERT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("DocCustName")).AsString(), QStringLiteral("华东贸易"));

    AddLine(dm);
    FillRequiredHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
    }
    QTest::qWait(300);
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("salesoffers-quotation-xvfb.png"));
    const int entry = dm.CurrentEntry();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810500 WHERE DocEntry = %1").arg(entry)), QStringLiteral("AC"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0810520 WHERE DocEntry = %1").arg(entry)), QStringLiteral("N"));
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotationOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
