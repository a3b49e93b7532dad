// The current-account condition strip (the write-off's frame): defaults,
// the account list and the item type an account's format gives, typed
// codes (a prefix, a quote, nothing found), the picker's list walked by
// prior and next to its ends, the order-code and project boxes, the year
// and period boxes and their resolution, and CheckConditions' messages.

#include "modules/contrareconcile/ComeGoIfFrame.h"
#include "modules/contrareconcile/tests/ComeGoFrameFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelListForm.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Errors.h"
#include "testing/ModalSteps.h"

#include <QSpinBox>

namespace {

using contrareconcile::TFinGLComeGoCheckIfDBFrame;
using platform::Variant;

class ComeGoFrame : public contrarecontest::FrameCase<TFinGLComeGoCheckIfDBFrame> {
protected:
    // The supplier picker opened by the item button, closed with OK on code.
    void PickSupplier(const QString& code)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelListForm&>(d);
                                         EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("SuppCode"), Variant(code)));
                                         d.accept();
                                     }}};
        Frame().edItemCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
};

TEST_P(ComeGoFrame, DefaultsAndTheCurrentAccounts)
{
    EXPECT_EQ(Value("DataType").ToInt(), 1001);
    EXPECT_EQ(Value("EndLevels").ToInt(), 4);
    EXPECT_TRUE(Value("DueTag").ToBool());
    EXPECT_FALSE(Value("AllTag").ToBool());
    EXPECT_EQ(Text("ItemType"), QStringLiteral("D"));
    EXPECT_EQ(Text("CurrCode"), QXDllExport::SysValues.SysCur);
    // Only accounts marked for current-account checking, by type and level code.
    QStringList codes;
    for (Frame().cdsAccount->First(); !Frame().cdsAccount->Eof(); Frame().cdsAccount->Next())
        codes << Frame().cdsAccount->FieldByName(QStringLiteral("AcctCode")).AsString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("1122"), QStringLiteral("2202"), QStringLiteral("2241"),
                                  QStringLiteral("6601")}));
    // The periods start at the current GL period; no currency row "ALLCUR".
    EXPECT_EQ(Frame().Periods().BeginYear(), 2026);
    EXPECT_EQ(Frame().Periods().BeginPeriod(), 3);
    EXPECT_FALSE(Frame().cdsCur->Locate(QStringLiteral("CurrCode"), Variant(QStringLiteral("ALLCUR"))));
    EXPECT_TRUE(Frame().Periods().edEndYear->isHidden());
}

TEST_P(ComeGoFrame, TheAccountsFormatGivesTheItemType)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:Y;S:Y;", "S"},   // S is tested first, wherever it stands
        {"D:Y;W:Y;", "D"},   {"E:Y;P:Y;", "E"},  {"W:Y;P:Y;", "W"},
        {"PO:Y;SO:Y;", "SO"},   // the order codes after E, in the order OG, SO, PO, PJ
        {"PJ:Y;W:Y;", "PJ"}, {"DR1:Y=3;", ""},  {"", ""},   // none: the type stays
    };
    for (const auto& [format, type] : cases)
        EXPECT_EQ(contrareconcile::DefaultItemType(QLatin1String(format)), QLatin1String(type)) << format;
    // Choosing 2202 ("C:Y;S:Y;") switches to S and runs the type change; the
    // item box shows text only once an item is chosen, so no refresh yet.
    Set("ItemID", 11);
    Set("ItemDesc", QStringLiteral("D11 - 财务部"));
    PickAccount(2);
    EXPECT_EQ(Text("ItemType"), QStringLiteral("S"));
    EXPECT_EQ(Text("BeginAcctDesc"), QStringLiteral("2202 - 应付账款"));
    EXPECT_EQ(Text("BeginAcctDC"), QStringLiteral("C"));
    EXPECT_EQ(Text("ACItemFormat"), QStringLiteral("C:Y;S:Y;"));
    EXPECT_TRUE(Value("ItemID").IsNull()) << "the department of type D does not stay under S";
    EXPECT_TRUE(Text("ItemDesc").isEmpty());
    EXPECT_EQ(host->refreshes, 0);
    // With an item the same account again refreshes, and leaves the timer running.
    ASSERT_EQ(Type(QStringLiteral("S00")), QString());
    Frame().Timer->start();
    PickAccount(2);
    EXPECT_EQ(host->refreshes, 1);
    EXPECT_TRUE(Frame().Timer->isActive()) << "the same account does not stop the timer";
    PickAccount(1);
    EXPECT_FALSE(Frame().Timer->isActive());
    EXPECT_EQ(Text("ItemType"), QStringLiteral("C"));
}

TEST_P(ComeGoFrame, TypedCodes)
{
    PickAccount(2);
    // A prefix finds the first code it begins; the box shows code " - " name, no refresh.
    EXPECT_EQ(Type(QStringLiteral("S00")), QString());
    EXPECT_EQ(Value("ItemID").ToInt(), 7);
    EXPECT_EQ(Text("ItemCode"), QStringLiteral("S001"));
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("S001 - 华东钢材"));
    EXPECT_EQ(Frame().edItemCode->EditText(), QStringLiteral("S001 - 华东钢材"));
    EXPECT_EQ(host->refreshes, 0);
    // A quote is matched literally, not as the end of the literal.
    EXPECT_EQ(Type(QStringLiteral("S'0")), QString());
    EXPECT_EQ(Value("ItemID").ToInt(), 9);
    EXPECT_EQ(Type(QStringLiteral("X' OR '1'='1")), QStringLiteral("未找到指定供应商编号记录！"));
    EXPECT_EQ(Value("ItemID").ToInt(), 9) << "a refused code keeps the former item";
    // Each type names its own message; the item word for items.
    Set("ItemType", QStringLiteral("P"));
    EXPECT_EQ(Type(QStringLiteral("ZZ")), QStringLiteral("未找到指定存货编码记录！"));
    Set("ItemType", QStringLiteral("E"));
    EXPECT_EQ(Type(QStringLiteral("ZZ")), QStringLiteral("未找到指定职员号记录！"));
    // An empty text clears the item.
    Set("ItemType", QStringLiteral("S"));
    EXPECT_EQ(Type(QStringLiteral("T1")), QString());
    EXPECT_EQ(Type(QString()), QString());
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_TRUE(Text("ItemDesc").isEmpty());
    EXPECT_EQ(contrareconcile::TypedCodeCommand(QStringLiteral("P"), QStringLiteral("a'b")),
              QStringLiteral("TOP 1 WHERE PartCode Like 'a''b%' ORDER BY LastDate DESC, PartCode"));
}

TEST_P(ComeGoFrame, PriorAndNextWalkThePickersListToItsEnds)
{
    PickAccount(2);
    PickSupplier(QStringLiteral("S002"));
    EXPECT_EQ(Value("ItemID").ToInt(), 8);
    EXPECT_EQ(Text("ItemDesc"), QStringLiteral("S002 - 华东铝材"));
    ASSERT_EQ(host->refreshes, 1) << "a pick refreshes";
    platform::ClientDataSet& list = *Frame().cdsItem;
    ASSERT_EQ(list.RecordCount(), 4);
    QStringList order;
    for (list.First(); !list.Eof(); list.Next())
        order << list.FieldByName(QStringLiteral("SuppCode")).AsString();
    list.First();
    // Right after a pick the list stands on its first row: next takes the second.
    Frame().btnNextNextClick();
    EXPECT_EQ(Text("ItemCode"), order[1]);
    EXPECT_EQ(host->refreshes, 2);
    Frame().btnPriorItemClick();
    EXPECT_EQ(Text("ItemCode"), order[0]);
    Frame().btnPriorItemClick();   // on the first row: nothing, no reload
    EXPECT_EQ(Text("ItemCode"), order[0]);
    EXPECT_EQ(host->refreshes, 3);
    for (int i = 0; i < 3; ++i)
        Frame().btnNextNextClick();
    EXPECT_EQ(Text("ItemCode"), order[3]);
    Frame().btnNextNextClick();   // past the last row: nothing
    EXPECT_EQ(Text("ItemCode"), order[3]);
    EXPECT_EQ(host->refreshes, 6);
    // The picker is kept; cancelled with an item chosen, it still refreshes.
    TSelListForm* picker = Frame().Picker(QStringLiteral("S"));
    EXPECT_EQ(picker, Frame().Picker(QStringLiteral("S")));
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [](QDialog& d) { d.reject(); }}};
        Frame().edItemCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(host->refreshes, 7);
    EXPECT_EQ(Text("ItemCode"), order[3]) << "a cancelled pick keeps the item";
}

// A sister that refreshes only after an OK with rows.
class OkOnlyFrame : public contrareconcile::ComeGoIfFrame {
public:
    explicit OkOnlyFrame(QWidget* parent) : ComeGoIfFrame(parent, Settings()) {}
    static contrareconcile::FrameSettings Settings()
    {
        contrareconcile::FrameSettings s;
        s.refreshAfterAnyPick = false;
        s.allCurrencies = true;
        s.periodRange = true;
        return s;
    }
};
class OkOnlyPick : public contrarecontest::FrameCase<OkOnlyFrame> {};

TEST_P(OkOnlyPick, ACancelledPickDoesNotRefreshAndTheSettingsShow)
{
    PickAccount(2);
    ASSERT_EQ(Type(QStringLiteral("S00")), QString());
    tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [](QDialog& d) { d.reject(); }}};
    Frame().edItemCodePropertiesButtonClick();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(host->refreshes, 0);
    Frame().cdsCur->First();
    EXPECT_EQ(Frame().cdsCur->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("ALLCUR"));
    EXPECT_FALSE(Frame().Periods().edEndYear->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Backends, OkOnlyPick, ::testing::ValuesIn(tallytest::Backends()), contrarecontest::BackendName);

TEST_P(ComeGoFrame, OrderCodesAndProjects)
{
    // SO: its code box in the item box's place, the list copied into the item list.
    PickAccount(4);
    EXPECT_EQ(Text("ItemType"), QStringLiteral("SO"));
    EXPECT_FALSE(Frame().edSOCode->isHidden());
    EXPECT_TRUE(Frame().edItemCode->isHidden());
    EXPECT_FALSE(Frame().btnNextNext->isHidden());
    EXPECT_TRUE(Frame().cdsItem->Active());
    // PJ: the project box; no prior and next; the refresh takes its text.
    Set("ItemType", QStringLiteral("PJ"));
    EXPECT_FALSE(Frame().edProject->isHidden());
    EXPECT_TRUE(Frame().edSOCode->isHidden());
    EXPECT_TRUE(Frame().btnPriorItem->isHidden());
    EXPECT_TRUE(Frame().btnNextNext->isHidden());
    Frame().btnRefreshClick();
    EXPECT_TRUE(Value("ItemID").IsNull());
    EXPECT_EQ(Text("ItemCode"), Frame().edProject->DisplayText());
    EXPECT_EQ(host->refreshes, 1);
    // Back to a list type: the item box and the buttons return.
    Set("ItemType", QStringLiteral("D"));
    EXPECT_FALSE(Frame().edItemCode->isHidden());
    EXPECT_TRUE(Frame().edProject->isHidden());
    EXPECT_FALSE(Frame().btnPriorItem->isHidden());
}

TEST_P(ComeGoFrame, YearAndPeriodBoxesAndTheClosingPeriod)
{
    glqueryframes::PeriodInputs& p = Frame().Periods();
    TypeInto(p.edBeginYear, "0");
    EXPECT_EQ(p.edBeginYear->text(), QString::number(QDate::currentDate().year()));
    TypeInto(p.edBeginYear, "");
    EXPECT_EQ(p.sbBeginYear->value(), QDate::currentDate().year());
    TypeInto(p.edBeginPeriod, "0");
    EXPECT_EQ(p.sbBeginPeriod->value(), 1);
    TypeInto(p.edBeginYear, "2026");
    TypeInto(p.edBeginPeriod, "4");
    Frame().ResolvePeriod();
    EXPECT_EQ(Value("BeginPeriodID").ToInt(), 4);
    EXPECT_EQ(Value("EndPeriodID").ToInt(), 4);
    EXPECT_EQ(Value("BeginDate").ToDateTime().Date(), QDate(2026, 4, 1));
    EXPECT_EQ(Value("EndDate").ToDateTime().Date(), QDate(2026, 4, 1)) << "both the period's first day";
    // A period the account set lacks: the message, the focus on the year, the record kept.
    TypeInto(p.edBeginPeriod, "40");
    try {
        Frame().ResolvePeriod();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("输入截止会计期间无效。"));
    }
    EXPECT_EQ(Value("BeginPeriodID").ToInt(), 4);
}

TEST_P(ComeGoFrame, CheckConditionsNamesTheFirstMissingBox)
{
    Set("ItemType", Variant());
    EXPECT_FALSE(Frame().CheckConditions());
    PickAccount(3);
    EXPECT_FALSE(Frame().CheckConditions());
    ASSERT_EQ(Type(QStringLiteral("ZZ")), QStringLiteral("未找到指定部门编号记录！"));
    EXPECT_FALSE(Frame().CheckConditions());
    Set("ItemDesc", QStringLiteral("D11 - 财务部"));
    EXPECT_TRUE(Frame().CheckConditions());
    EXPECT_EQ(messages.seen, (QStringList{QStringLiteral("information 必须选择核算科目！"),
                                          QStringLiteral("information 必须输入核算项目！"),
                                          QStringLiteral("information 必须输入核算项目！")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ComeGoFrame, ::testing::ValuesIn(tallytest::Backends()),
                         contrarecontest::BackendName);

} // namespace
