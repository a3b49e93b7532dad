// The sales follow-up lists on both backends: the level box of the query
// kit (walk, kept rows, focus rule, failed close-up), the orders waiting
// for delivery, the deliveries not invoiced and the receivables list
// (conditions, levels, labels, sums to the fen), opened by module code.

#include "modules/salesplus/SalFollowUpForms.h"
#include "modules/salesplus/tests/FollowUpFixture.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

using followuptest::Values;
using platform::ClientDataSet;
using platform::Variant;
using querykittest::Kinds;

class FollowUpLists : public followuptest::Fixture {
protected:
    template <class Form>
    std::unique_ptr<Form> Open(const QDate& end = QDate(2026, 3, 31))
    {
        auto form = querykittest::Prepared<Form>();
        form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(end)));
        return form;
    }
    static void Choose(TFollowUpListForm& form, const QStringList& codes)
    {
        for (int i = 0; i < codes.size(); ++i)
            form.LevelBox->SetLevel(i + 1, codes[i]);
        form.LevelBox->Close();
    }
};

// The level box: repeats removed at close-up, an emptied level moves the
// rest up, eleven rows always, the focus no further than the first free
// row, and a failed close-up gives back the last good choice whole.
TEST_P(FollowUpLists, LevelBoxWalk)
{
    auto form = Open<TSalWaitdlvBForm>();
    querykit::LevelList& box = *form->LevelBox;
    EXPECT_EQ(box.RowCount(), 11);
    EXPECT_EQ(box.Text(), QStringLiteral("没有分组"));
    EXPECT_FALSE(box.HasItem(QStringLiteral("OGCode"))) << "销售事业部 only with OGTag";
    const struct {
        QStringList chosen;
        int emptied;   // a row emptied after the close-up (0: none)
        QStringList levels;
        QString text;
    } cases[] = {
        {{"CustCode", "SpCode", "CustCode"}, 0, {"CustCode", "SpCode"}, "客户;销售员"},
        {{"CustCode", "CustCode"}, 0, {"CustCode"}, "客户"},
        {{"CustCode", "PartCode", "SpCode"}, 2, {"CustCode", "SpCode"}, "客户;销售员"},
        {{"DocYear", "DocMonth"}, 2, {"DocYear"}, "年"},
        {{"MCCode"}, 1, {}, "没有分组"},
    };
    for (const auto& c : cases) {
        box.Reset(11);
        Choose(*form, c.chosen);
        if (c.emptied) {
            box.SetLevel(c.emptied, QString());
            box.Close();
        }
        EXPECT_EQ(box.ChosenLevels(), c.levels) << c.chosen.join(u',').toStdString();
        EXPECT_EQ(box.GroupCount, c.levels.size());
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(Values(*box.cdsTypes, "RowID"),
                  QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    }
    EXPECT_EQ(box.Caption(QStringLiteral("MCCode")), QStringLiteral("存货分类"));

    box.Reset(11);
    Choose(*form, {"CustCode", "SpCode"});
    box.Opened();
    box.cdsTypes->SetRecNo(3);
    EXPECT_EQ(box.cdsTypes->RecNo(), 3);
    box.cdsTypes->SetRecNo(7);
    EXPECT_EQ(box.cdsTypes->RecNo(), 3) << "no further than the first free row";
    box.FocusRules = false;
    box.cdsTypes->SetRecNo(7);
    EXPECT_EQ(box.cdsTypes->RecNo(), 7) << "the rule is a switch";
    box.FocusRules = true;

    // A pending edit whose post fails: the last good choice comes back.
    box.cdsTypes->SetRecNo(1);
    box.cdsTypes->Edit();
    box.cdsTypes->FieldByName(QStringLiteral("TypeCode")).SetAsString(QStringLiteral("SOCode"));
    box.cdsTypes->BeforePost = [](ClientDataSet& ds) {
        if (ds.FieldByName(QStringLiteral("TypeCode")).AsString() == u"SOCode")
            throw platform::Error(QStringLiteral("refused"));
    };
    EXPECT_FALSE(box.Close());
    box.cdsTypes->BeforePost = nullptr;
    EXPECT_EQ(box.ChosenLevels(), QStringList({"CustCode", "SpCode"}));
    EXPECT_EQ(box.GroupCount, 2);
    EXPECT_EQ(box.Text(), QStringLiteral("客户;销售员"));
    EXPECT_EQ(box.RowCount(), 11);
}

// Orders waiting for delivery: open, not cancelled lines up to the cut-off,
// drafts with ckDocState; the total without levels in PartDesc; a customer
// level with titles and subtotals; nothing loads without a date.
TEST_P(FollowUpLists, WaitingForDelivery)
{
    auto form = Open<TSalWaitdlvBForm>();
    form->LoadData(true);
    EXPECT_TRUE(form->cdsData->CommandText().contains(
        QStringLiteral("DocDate <= '2026-03-31' AND ItStatus <> 'A' AND ISNULL(OpenQty,0) <> 0 AND DocStatus <> 'CG'")))
        << form->cdsData->CommandText().toStdString();
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"SO1", "SO4", ""}));
    EXPECT_EQ(Kinds(*form->cdsData), QList<int>({0, 0, 1000}));
    form->cdsData->Last();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("PartDesc")).AsString(), QStringLiteral("累计"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("OpenQty")).AsFloat(), 9.0);
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("PartDesc"))->Visible());

    form->ckDocState->click();
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"SO1", "SO2", "SO4", ""}));

    Choose(*form, {"CustCode"});
    form->ckTitleVisible->setChecked(true);
    form->ckSumVisible->click();
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"", "SO1", "小计", "", "SO2", "小计", "", "SO4", "小计", ""}));
    EXPECT_EQ(Kinds(*form->cdsData), QList<int>({-1, 0, 1, -1, 0, 1, -1, 0, 1, 1000}));
    EXPECT_EQ(Values(*form->cdsData, "DocCustName").last(), QStringLiteral("累计"));
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("DocCustName"))->Visible());

    const int rows = form->cdsData->RecordCount();
    form->edEndDate->SetEditValue(Variant());
    form->LoadData(true);
    EXPECT_EQ(form->cdsData->RecordCount(), rows) << "no date: nothing loads";
}

// Deliveries not invoiced: open delivery lines; an earlier cut-off lists
// none and adds no total.
TEST_P(FollowUpLists, DeliveriesNotInvoiced)
{
    auto form = Open<TSalWaitInvoiceBForm>();
    form->LoadData(true);
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"DL1", ""}));
    EXPECT_EQ(Values(*form->cdsData, "OpenQty"), QStringList({"3", "3"}));
    auto early = Open<TSalWaitInvoiceBForm>(QDate(2026, 3, 1));
    early->LoadData(true);
    EXPECT_EQ(early->cdsData->RecordCount(), 0);
}

// The receivables list: open documents to the cut-off; deliveries, returns
// (written as numbers) only with ckDlv; the month level's subtotal 0 and
// total -1 shown as 小计 and 累计; every sum to the fen.
TEST_P(FollowUpLists, Receivables)
{
    auto form = Open<TSalWaitGatheringBForm>();
    form->LoadData(true);
    EXPECT_TRUE(form->cdsData->CommandText().contains(
        QStringLiteral(" AND (ObjType <> 8102 AND ObjType <> 8106 AND ObjType <> 8104 AND ObjType <> 8112)")));
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"OB1", "IV1", "IV2", "IV3", "CN1", ""}));
    EXPECT_EQ(Values(*form->cdsData, "SalZG").last(), QStringLiteral("220.1"));
    EXPECT_EQ(Values(*form->cdsData, "DocDK").last(), QStringLiteral("260.1"));
    EXPECT_EQ(Values(*form->cdsData, "SalZT").last(), QStringLiteral("40"));
    EXPECT_EQ(Values(*form->cdsData, "DocCustName").last(), QStringLiteral("累计"));
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("InduDesc"))->Visible());

    form->ckDlv->click();
    EXPECT_EQ(Values(*form->cdsData, "DocNum"), QStringList({"OB1", "IV1", "IV2", "DL1", "RT1", "IV3", "CN1", ""}));
    EXPECT_EQ(Values(*form->cdsData, "SalZG").last(), QStringLiteral("245.1"));

    // Customer and month, every level: the customer's subtotal holds 0 in
    // DocMonth (小计); with the month first the total holds -1 (累计).
    Choose(*form, {"CustCode", "DocMonth"});
    form->ckMGroupBy->setChecked(true);
    form->ckSumVisible->click();
    EXPECT_EQ(Values(*form->cdsData, "DocMonth"), QStringList({"1", "1", "2", "2", "2", "3", "3", "3", "3", "3", "0", ""}));
    form->cdsData->SetRecNo(11);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocMonth")).DisplayText(), QStringLiteral("小计"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("SalZG")).AsString(), QStringLiteral("245.1"));
    form->cdsData->SetRecNo(2);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("SalZG")).AsString(), QStringLiteral("20"));
    form->LevelBox->Reset(11);
    Choose(*form, {"DocMonth"});
    form->LoadData(true);
    form->cdsData->Last();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DocMonth")).DisplayText(), QStringLiteral("累计"));
}

// Opened by module code in the shell; a double click on a document row
// opens its entry module, on a group row nothing.
TEST_P(FollowUpLists, OpenedByModuleCode)
{
    const struct {
        const char* code;
        const char* className;
    } modules[] = {{"S004", "TSalWaitdlvBForm"}, {"S005", "TSalWaitInvoiceBForm"}, {"S006", "TSalWaitGatheringBForm"}};
    for (const auto& m : modules)
        env->modules << tallytest::ModuleRow{QLatin1String(m.code), QStringLiteral("salesplus.dll"),
                                             QLatin1String(m.className)};
    for (const auto& m : modules) {
        const int handle = env->Open(QLatin1String(m.code), 0, QStringLiteral("B"));
        ASSERT_GT(handle, 0) << m.code;
        EXPECT_EQ(QByteArray(env->Form(handle)->metaObject()->className()), QByteArray(m.className));
    }
}

// A document row opens its entry module (mode "O", key DocEntry) by its
// ObjType; a subtotal or the total row carries no type and opens nothing;
// a level by document type gives its group rows the type, entry 0.
TEST_P(FollowUpLists, OpensByObjType)
{
    QStringList opened;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened << code + u' ' + kind + u' ' + name + u' ' + value.ToString();
        return 0;
    };
    auto form = Open<TSalWaitGatheringBForm>();
    form->LoadData(true);
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("IV3"))));
    form->UpdateState();
    form->ShowDocument();
    EXPECT_EQ(opened, QStringList({"SPIC O DocEntry 33"}));
    EXPECT_FALSE(form->AutoRefresh) << "coming back does not reload once";
    form->cdsData->Last();
    form->UpdateState();
    EXPECT_FALSE(form->btnShow->isEnabled());
    opened.clear();
    form->ShowDocument();
    EXPECT_TRUE(opened.isEmpty());

    Choose(*form, {"ObjType"});
    form->ckSumVisible->setChecked(true);
    form->LoadData(true);
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("DataType"), Variant(1)));
    form->UpdateState();
    EXPECT_TRUE(form->btnShow->isEnabled());
    form->ShowDocument();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(QStringLiteral(" O DocEntry 0"))) << opened.first().toStdString();
}

// Without a right on the list's type the list is empty.
TEST_P(FollowUpLists, NoRightNoRows)
{
    LogIn(1, 8137);
    auto form = Open<TSalWaitGatheringBForm>();
    form->LoadData(true);
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
}

FOLLOWUP_BACKENDS(FollowUpLists);

} // namespace
