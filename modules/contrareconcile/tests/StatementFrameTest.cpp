// The statement's condition strip where it differs from the write-off's:
// "ALLCUR" first in the currency list, a begin and an end period resolved
// with their own messages, no refresh when an account is chosen, an
// immediate one when the currency changes, and the opening batch's item
// condition.

#include "modules/contrareconcile/FinGLComeGoListIfDBFrame.h"
#include "modules/contrareconcile/tests/ComeGoFrameFixture.h"

#include "framework/common/pickers/SelListForm.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Errors.h"
#include "platform/ui/Editors.h"
#include "testing/ModalSteps.h"

namespace {

using platform::Variant;

class StatementFrame : public contrarecontest::FrameCase<TFinGLComeGoListIfDBFrame> {
protected:
    TFinGLComeGoListIfDBFrame& Counted()
    {
        Frame().OnRefresh = [this](bool interactive) {
            EXPECT_TRUE(interactive);
            ++refreshes;
        };
        return Frame();
    }
    QString Resolve()
    {
        try {
            Frame().ResolvePeriod();
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }
    int refreshes = 0;
};

TEST_P(StatementFrame, AllCurrenciesComeFirst)
{
    platform::ClientDataSet& cur = *Frame().cdsCur;
    cur.First();
    EXPECT_EQ(cur.FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("ALLCUR"));
    EXPECT_EQ(cur.FieldByName(QStringLiteral("CurrName")).AsString(), QStringLiteral("(综合本位币)"));
    EXPECT_FALSE(Frame().Periods().edEndYear->isHidden());
}

TEST_P(StatementFrame, BeginAndEndPeriods)
{
    glqueryframes::PeriodInputs& p = Frame().Periods();
    p.SetBegin(2026, 2);
    p.SetEnd(2026, 5);
    EXPECT_EQ(Resolve(), QString());
    EXPECT_EQ(Value("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Value("EndPeriodID").ToInt(), 5);
    EXPECT_EQ(Value("BeginDate").ToDateTime().Date(), QDate(2026, 2, 1));
    EXPECT_FALSE(Text("EndPeriodCode").isEmpty());
    // Unknown begin, then unknown end: each its message; the record keeps
    // what was resolved before.
    p.SetBegin(2026, 40);
    EXPECT_EQ(Resolve(), QStringLiteral("输入开始会计期间无效。"));
    p.SetBegin(2026, 3);
    p.SetEnd(2026, 41);
    EXPECT_EQ(Resolve(), QStringLiteral("输入结束会计期间无效。"));
    EXPECT_EQ(Value("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Value("EndPeriodID").ToInt(), 5);
}

TEST_P(StatementFrame, AnAccountAsksForNoRefreshACurrencyAtOnce)
{
    Counted();
    PickAccount(2);
    EXPECT_EQ(Text("ItemType"), QStringLiteral("S"));
    EXPECT_EQ(refreshes, 0);
    // No item yet: the currency still refreshes (the form's checks follow).
    Set("CurrCode", QStringLiteral("USD"));
    Frame().edCurPropertiesEditValueChanged();
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(Type(QStringLiteral("S'0")), QString());
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S'03"));
    EXPECT_EQ(Frame().BuildItemCondition(), QStringLiteral("AND ISNULL(SupplierID,0) = 9"));
    EXPECT_EQ(refreshes, 1);
}

// The item button: only an OK with rows takes the row, the list and a
// refresh; a cancelled pick leaves the item and refreshes nothing.
TEST_P(StatementFrame, OnlyAnAcceptedPickRefreshes)
{
    Counted();
    PickAccount(2);
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [](QDialog& d) {
                                         auto& picker = static_cast<TSelListForm&>(d);
                                         EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("SuppCode"),
                                                                            Variant(QStringLiteral("S002"))));
                                         d.accept();
                                     }}};
        emit Frame().edItemCode->ButtonClick(0);
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S002"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(Frame().cdsItem->Active() && Frame().cdsItem->RecordCount() > 1);
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [](QDialog& d) { d.reject(); }}};
        emit Frame().edItemCode->ButtonClick(0);
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S002"));
    EXPECT_EQ(refreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementFrame, ::testing::ValuesIn(tallytest::Backends()),
                         contrarecontest::BackendName);

} // namespace
