// The ageing analysis's frame (TFinGLComeGoDaysIfDBFrame) on the frame
// engine's fixture: "ALLCUR" first, the prior and next buttons hidden, the
// end item typed and cleared with the type, the range codes (a quote kept,
// a warehouse as plant " - " warehouse) and the checks without an item.

#include "modules/contrareconcile/FinGLComeGoDaysBuckets.h"
#include "modules/contrareconcile/FinGLComeGoDaysIfDBFrame.h"
#include "modules/contrareconcile/tests/ComeGoFrameFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "testing/ModalSteps.h"
#include "platform/core/Settings.h"

#include <QCheckBox>
#include <QTemporaryDir>

namespace {

using contrareconcile::TFinGLComeGoDaysIfDBFrame;
using platform::Variant;

class AgeingFrame : public contrarecontest::FrameCase<TFinGLComeGoDaysIfDBFrame> {
protected:
    void SetUp() override
    {
        FrameCase::SetUp();
        if (IsSkipped())
            return;
        // The user's data folder, where the bucket file goes.
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), data.path());
        key.Flush();
    }
    void TearDown() override
    {
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
        FrameCase::TearDown();
    }
    QString TypeEnd(const QString& text)
    {
        Variant value(text);
        QString message;
        bool error = false;
        Frame().EndCodeTyped(value, message, error);
        return error ? message : QString();
    }
    QTemporaryDir data;
};

TEST_P(AgeingFrame, RangeEndsAndChecks)
{
    TFinGLComeGoDaysIfDBFrame& f = Frame();
    EXPECT_EQ(f.Buckets().FilePath, data.filePath(QStringLiteral("env/data/accountdays.dat")));
    f.cdsCur->First();
    EXPECT_EQ(f.cdsCur->FieldByName(QStringLiteral("CurrCode")).AsString(), u"ALLCUR");
    PickAccount(2);   // 2202 "C:Y;S:Y;": suppliers
    EXPECT_EQ(Text("ItemType"), u"S");
    EXPECT_TRUE(f.btnPriorItem->isHidden());
    EXPECT_TRUE(f.btnNextNext->isHidden());
    // No item is needed; the bucket box counts instead.
    EXPECT_TRUE(f.BoxesShowText());
    EXPECT_TRUE(f.CheckConditions());

    EXPECT_EQ(Type(QStringLiteral("S00")), QString());
    EXPECT_EQ(TypeEnd(QStringLiteral("S'")), QString());
    EXPECT_EQ(f.RangeBegin(), u"S001");
    EXPECT_EQ(f.RangeEnd(), u"S'03");
    EXPECT_EQ(Text("EndItemDesc"), QString::fromUtf8("S'03 - 引号木业"));
    EXPECT_EQ(TypeEnd(QStringLiteral("X9")), QString::fromUtf8("未找到指定供应商编号记录！"));
    EXPECT_EQ(f.RangeEnd(), u"S'03");
    EXPECT_EQ(TypeEnd(QString()), QString());
    EXPECT_TRUE(f.RangeEnd().isEmpty());

    // A type change clears both ends; a warehouse's range code names its plant.
    EXPECT_EQ(TypeEnd(QStringLiteral("T1")), QString());
    Set("ItemType", Variant(QStringLiteral("W")));
    f.cdsWhere->Post();
    EXPECT_TRUE(f.RangeBegin().isEmpty());
    EXPECT_TRUE(f.RangeEnd().isEmpty());
    EXPECT_FALSE(f.edEndItemCode->isHidden());
    Set("ItemCode", Variant(QStringLiteral("W1")));
    Set("ItemFTCode", Variant(QStringLiteral("F2")));
    f.cdsWhere->Post();
    EXPECT_EQ(f.RangeBegin(), u"F2 - W1");
    Set("ItemType", Variant(QStringLiteral("PJ")));
    f.cdsWhere->Post();
    EXPECT_TRUE(f.edEndItemCode->isHidden());
    EXPECT_FALSE(f.edEndProject->isHidden());

    // Without a bucket the load is refused with its message.
    QString error;
    for (int row = 4; row >= 1; --row)
        ASSERT_TRUE(f.Buckets().SetTitle(row, QString(), error)) << error.toStdString();
    ASSERT_TRUE(f.Buckets().CloseEditor());
    messages.seen.clear();
    EXPECT_FALSE(f.CheckConditions());
    EXPECT_EQ(messages.seen, QStringList{QString::fromUtf8("information 必须选择账龄段！")});
}

// One supplier picker serves both ends: made by the begin box it sorts by
// code and lists every supplier; the begin pick takes the row and nothing
// more, the end pick fills the end, copies the list and refreshes.
TEST_P(AgeingFrame, OnePickerForBothEnds)
{
    PickAccount(2);
    const int before = host->refreshes;
    const auto pick = [&](const QString& code, const std::function<void()>& click) {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelPartnerForm&>(d);
                                         EXPECT_FALSE(picker.ckOpen->isChecked());
                                         EXPECT_TRUE(picker.ckSortForCode->isChecked());
                                         EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("SuppCode"), Variant(code)));
                                         d.accept();
                                     }}};
        click();
        EXPECT_TRUE(steps.Finished());
    };
    pick(QStringLiteral("S002"), [&] { Frame().BeginPickClick(); });
    EXPECT_EQ(Text("ItemCode"), u"S002");
    EXPECT_EQ(host->refreshes, before);
    EXPECT_FALSE(Frame().cdsItem->Active());
    pick(QStringLiteral("T100"), [&] { Frame().EndPickClick(); });
    EXPECT_EQ(Text("EndItemCode"), u"T100");
    EXPECT_EQ(Value("EndItemID").ToInt(), 10);
    EXPECT_EQ(host->refreshes, before + 1);
    EXPECT_TRUE(Frame().cdsItem->Active());
    EXPECT_EQ(Frame().RangeBegin(), u"S002");
    EXPECT_EQ(Frame().RangeEnd(), u"T100");
}

INSTANTIATE_TEST_SUITE_P(Backends, AgeingFrame, ::testing::ValuesIn(tallytest::Backends()), contrarecontest::BackendName);

} // namespace
