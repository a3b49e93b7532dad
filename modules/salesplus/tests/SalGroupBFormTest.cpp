// The sales condition frame and the sales detail and summary queries on
// both backends, over the fixture's documents of March 2026.

#include "modules/querykit/SalBaseIfFrame.h"
#include "modules/salesplus/SalGroupBForm.h"
#include "modules/salesplus/tests/SalesPlusFixture.h"

#include "modules/querykit/tests/GroupQueryHelpers.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

using platform::ClientDataSet;
using querykittest::ChooseLevels;
using querykittest::Kinds;
using querykittest::Month;
using querykittest::Prepared;
using platform::Variant;
using salesplustest::Values;

// Drives the condition frame alone and then the detail and summary forms, checking what a user's
// choices do to the command text, the rows and the grid. Each form test prepares a form, picks
// March with Month and then changes source, levels or check boxes through the form's frame and
// controls. In the resulting rows DataType tells the kinds apart: 0 is a document row, a negative
// number a title, a positive one a subtotal of that level and 1000 the grand total. The expected
// values come from the fixture's seed, so a change there shifts the results here.
constexpr int QueryTypes[] = {8161, 8162, 8163, 8164, 8167, 8171, 8172, 8173, 8174};

class SalGroupQuery : public salesplustest::Fixture {
protected:
    // Adds the rights for the query types, which are not among the list types the base fixture is
    // built with.
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip in the base SetUp ends just that function, so without this return Grant would go
        // on to a database that was not set up.
        if (IsSkipped())
            return;
        Grant(1);
    }
    // Old rows of the test's user group are deleted first, so a second call replaces the right
    // instead of adding another row. The login comes last, so the session starts after the new
    // rights are stored.
    void Grant(int right)
    {
        for (int type : QueryTypes) {
            Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                         {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
            env->GrantRight(type, right);
        }
        LogIn(1);
    }
};

TEST_P(SalGroupQuery, FrameLevels)
{
    TSalBaseIfFrame frame;
    int reloads = 0;
    // Counts the frame's requests to its host; the counts below tell which changes ask for a
    // reload and which do not.
    frame.OnConditionChanged = [&](bool) { ++reloads; };
    frame.Initializing = true;
    frame.InitConditions();
    EXPECT_EQ(Values(*frame.cdsFor, "ForCode"), QStringList({"I", "D", "O", "Q"}));
    EXPECT_EQ(frame.cdsCur->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("ALLCUR"));
    EXPECT_EQ(frame.TypeText(), QStringLiteral("没有分组"));
    // Nine level rows exist before a level is chosen, and the count is checked again after a
    // repeat is removed.
    EXPECT_EQ(frame.cdsTypes->RecordCount(), 9);
    // Without OGTag no sales organisation is offered.
    EXPECT_FALSE(Values(*frame.cdsType, "TypeCode").contains(QStringLiteral("OGCode")));
    // Start-up changes do not reload the host.
    frame.SetSource(QStringLiteral("D"));
    frame.SetCurrency(QStringLiteral("RMB"));
    EXPECT_EQ(reloads, 0);
    frame.Initializing = false;

    // A repeat is removed when the pop-up closes.
    ChooseLevels(frame, {QStringLiteral("CustCode"), QStringLiteral("CustCode"), QStringLiteral("SpCode")});
    // CustCode, CustCode, SpCode becomes CustCode, SpCode: the first of two equal levels stays and
    // the later ones move up.
    EXPECT_EQ(frame.Levels(), QStringList({"CustCode", "SpCode"}));
    EXPECT_EQ(frame.GroupCount, 2);
    EXPECT_EQ(frame.TypeText(), QStringLiteral("客户;销售员"));
    EXPECT_EQ(frame.GetGroupFields(), QStringLiteral("CustCode,SpCode"));
    EXPECT_EQ(frame.cdsTypes->RecordCount(), 9);
    EXPECT_EQ(reloads, 0) << "a change of levels does not reload";

    // Emptying level 2 of three moves level 3 up.
    frame.SetLevel(2, QStringLiteral("SOCode"));
    // The levels are now CustCode, SOCode, SpCode, a full run of three for the gap made next.
    frame.SetLevel(3, QStringLiteral("SpCode"));
    frame.LevelsClosed();
    ASSERT_EQ(frame.GroupCount, 3);
    frame.SetLevel(2, QString());
    frame.LevelsClosed();
    EXPECT_EQ(frame.Levels(), QStringList({"CustCode", "SpCode"}));
    EXPECT_EQ(frame.GroupCount, 2);
    // Closing the gap must leave the numbering intact, with the last row still 9.
    EXPECT_EQ(Values(*frame.cdsTypes, "RowID").last(), QStringLiteral("9"));

    // With the pop-up open the focus cannot go below the first empty row.
    frame.PopupOpened();
    // Two levels are set, so row 3 is the first empty one: it can take the focus, while a move to
    // row 6 ends on row 3 again.
    frame.cdsTypes->SetRecNo(3);
    EXPECT_EQ(frame.cdsTypes->RecNo(), 3);
    frame.cdsTypes->SetRecNo(6);
    EXPECT_EQ(frame.cdsTypes->RecNo(), 3);
    frame.LevelsClosed();
    EXPECT_FALSE(frame.PopupOpen);

    // Initializing is now false and the currency really changes, from RMB to ALLCUR, so this is
    // the first change that is reported. A total of 1 also proves that the level changes and
    // LevelsClosed calls before it reported nothing.
    frame.SetCurrency(QStringLiteral("ALLCUR"));
    EXPECT_EQ(reloads, 1);
}

TEST_P(SalGroupQuery, DetailQuery)
{
    auto form = Prepared<TSalDetailBForm>();
    // Invoices are the source a new form starts with, and 8173 is the detail query's type for
    // them.
    EXPECT_EQ(form->ObjType(), 8173);
    EXPECT_TRUE(form->cdsData->Active());
    EXPECT_TRUE(form->cdsData->IsEmpty()) << "the first pass lists nothing";
    EXPECT_EQ(form->GetNoDataHint(), QString::fromUtf8(TGroupBForm::NoDataHint));
    EXPECT_TRUE(form->WhereText.isEmpty());

    // Invoices of March, approved and closed only: IV004.
    Month(*form);
    // IV004 is closed (CL) and dated 2 March, so it passes both conditions. The empty DocNum
    // belongs to the grand total row, which is kind 1000 below.
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"IV004", QString()}));
    EXPECT_EQ(Kinds(*form->cdsData), QList<int>({0, 1000}));
    // Lines without levels: "累计" in PartDesc, the item's columns first.
    EXPECT_EQ(Values(*form->cdsData, "PartDesc").last(), QStringLiteral("累计"));
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("PartCode"))->Index(), 0);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("PartDesc"))->Index(), 1);

    // Switching to deliveries clears the filter, sets 8174 and the order.
    form->WhereText = QStringLiteral("DocNum = 'X'");
    // The level is set before the source because a change of levels does not reload; the load
    // caused by SetSource then picks it up in its ORDER BY.
    ChooseLevels(*form->Frame, {QStringLiteral("CustCode")});
    form->Frame->SetSource(QStringLiteral("D"));
    EXPECT_EQ(form->ObjType(), 8174);
    EXPECT_EQ(form->cdsData->ProviderName(), QStringLiteral("QX_SAlDetailForDelivery"));
    EXPECT_TRUE(form->WhereText.isEmpty());
    EXPECT_TRUE(form->cdsData->CommandText().endsWith(QStringLiteral("ORDER BY CustCode, DocDate, DocNum")))
        << form->cdsData->CommandText().toStdString();
    // Both ends of the month are included, and the status condition is in brackets so that its OR
    // does not loosen the date range.
    EXPECT_TRUE(form->cdsData->CommandText().contains(
        QStringLiteral("DocDate >= '2026-03-01' AND DocDate <= '2026-03-31' AND (DocStatus = 'AC' OR DocStatus = 'CL')")));

    // Orders with the drafts: ckDocState lets SO001 (CG) in.
    form->Frame->SetSource(QStringLiteral("O"));
    // The count without drafts is the base for comparison: SO002 (AC) is in, SO001 (CG) is not.
    const int approved = form->cdsData->RecordCount();
    form->ckDocState->click();
    EXPECT_GT(form->cdsData->RecordCount(), approved);
    EXPECT_TRUE(Values(*form->cdsData, "DocNum").contains(QStringLiteral("SO001")));
    form->ckDocState->click();
    EXPECT_FALSE(Values(*form->cdsData, "DocNum").contains(QStringLiteral("SO001")));

    // Titles and subtotals: the buttons are off on group rows.
    form->ckTitleVisible->click();
    form->ckSumVisible->click();
    ClientDataSet& ds = *form->cdsData;
    ds.First();
    // Stops the test here if the first row is not the level 1 title, since the button checks below
    // would say nothing about group rows.
    ASSERT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), -1);
    form->UpdateState();
    EXPECT_FALSE(form->btnShowRef->isEnabled());
    EXPECT_FALSE(form->btnShow->isEnabled());
    // With a single level the row after its title is a document row, so the button comes back.
    ds.Next();
    form->UpdateState();
    EXPECT_TRUE(form->btnShowRef->isEnabled());
    // Every added row has IncludeTax false.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.FieldByName(QStringLiteral("DataType")).AsInteger() != 0) {
            EXPECT_FALSE(ds.FieldByName(QStringLiteral("IncludeTax")).AsBoolean());
        }
    }
    // The code and name of the level first, then DocNum.
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("CustCode"))->Index(), 0);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("DocCustName"))->Index(), 1);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("DocNum"))->Index(), 2);
}

TEST_P(SalGroupQuery, ForeignCurrencyAndRedRows)
{
    Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, CurrName, FormatStr) VALUES ('USD', '美元', '$,0.000')"));
    // An 8104 document placed in the delivery tables, so that the delivery source lists it beside
    // ordinary deliveries.
    Execute(QStringLiteral("INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustCode, DocCustName, "
                           "DocCur) VALUES (40, 8104, 'DX040', '2026-03-20', 'AC', 'C09', '外商', 'USD')"));
    // Quantity 2 at 1.5 gives 3 in the document's currency, while the local amount is 21; the
    // different figures show which column is in use.
    Execute(QStringLiteral("INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, Qty, Price, ItTotal, "
                           "ItTotalFC) VALUES (40, 1, 1, 1, 'A01', 2, 1.5, 21, 3)"));
    auto form = Prepared<TSalDetailBForm>();
    form->Frame->SetSource(QStringLiteral("D"));
    Month(*form);
    form->Frame->cdsCur->Close();
    // The conditions are set up again on the closed currency list, and source and currency are
    // then chosen anew.
    form->Frame->InitConditions();
    form->Frame->SetSource(QStringLiteral("D"));
    form->Frame->SetCurrency(QStringLiteral("USD"));
    EXPECT_EQ(form->AmountFormat(), QStringLiteral("$,0.000"));
    EXPECT_FALSE(form->LocalAmounts());
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("ItTotalFC"))->Visible());
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("ItTotal"))->Visible());
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("DX040"))));
    // The amount 3 takes the currency's own format '$,0.000' and shows as $3.000.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItTotalFC")).DisplayText(), QStringLiteral("$3.000"));

    // The 8104 row is red while ckRed is checked, without a reload.
    const int row = ds.RecNo() - 1;
    ds.Last();   // off the focused row
    form->grdData->setCurrentIndex(form->grdData->model()->index(int(ds.RecNo()) - 1, 0));
    // Asks for the style afresh on each call, so the same row can be compared before and after a
    // click; null means no special style.
    const auto style = [&] { return form->grdData->OnGetContentStyle(row, nullptr); };
    ASSERT_NE(style(), nullptr);
    const int loads = form->cdsData->RecordCount();
    // The box starts checked, so the first click takes the colour away and the second brings it
    // back.
    form->ckRed->click();
    EXPECT_EQ(style(), nullptr);
    form->ckRed->click();
    EXPECT_NE(style(), nullptr);
    EXPECT_EQ(form->cdsData->RecordCount(), loads);
}

TEST_P(SalGroupQuery, SummaryQuery)
{
    auto form = Prepared<TSalGeneralBForm>();
    EXPECT_EQ(form->ObjType(), 8163);
    Month(*form);
    form->WhereText = QStringLiteral("DocNum = 'X'");
    form->Frame->SetSource(QStringLiteral("O"));
    EXPECT_EQ(form->ObjType(), 8162);
    EXPECT_EQ(form->cdsData->ProviderName(), QStringLiteral("QX_SAlGeneralForOrder"));
    EXPECT_TRUE(form->WhereText.isEmpty());
    // No levels: "累计" in DocCustName, the order total of SO002.
    ClientDataSet& ds = *form->cdsData;
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), 1000);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocCustName")).AsString(), QStringLiteral("累计"));
    // SO001 with 100 is still a draft and left out, so the total is 2050 and not 2150.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocTotalFC")).AsFloat(), 2050);
    // Two levels, only the last one shown: "小计" in DocNum; the flags false.
    form->ckDocState->click();
    // The drafts were let in just before, so there are two customers, C01 and C02, each with one
    // salesperson.
    ChooseLevels(*form->Frame, {QStringLiteral("CustCode"), QStringLiteral("SpCode")});
    form->ckSumVisible->click();
    form->ckTitleVisible->click();
    QStringList labels;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int kind = ds.FieldByName(QStringLiteral("DataType")).AsInteger();
        // Titles and subtotals of level 1 would be -1 and 1; they must not appear, as just the
        // innermost level is shown.
        EXPECT_TRUE(kind == 0 || kind == -2 || kind == 2 || kind == 1000) << kind;
        if (kind == 2)
            labels << ds.FieldByName(QStringLiteral("DocNum")).AsString();
        if (kind != 0) {
            EXPECT_FALSE(ds.FieldByName(QStringLiteral("IncludeTax")).AsBoolean());
        }
    }
    // One subtotal for each pair of customer and salesperson: C01 with 张三 and C02 with 李四.
    EXPECT_EQ(labels, QStringList({"小计", "小计"}));
    EXPECT_EQ(TGroupedQueryForm::StatusWord(QStringLiteral("Y")), QStringLiteral("已执行"));
    // An empty state stays empty instead of getting a word.
    EXPECT_EQ(TGroupedQueryForm::StatusWord(QString()), QString());
}

// TEST_P bodies run just for the parameters they are instantiated with, so the suite depends on
// this line to run on the backends.
SALESPLUS_BACKENDS(SalGroupQuery);

} // namespace
