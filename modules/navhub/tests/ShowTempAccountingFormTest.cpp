// The template viewer: tabs for the first eight account types, a tab's
// accounts (the focused one kept), an empty tab, and the cell texts and
// row colours.

#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/ShowTempAccountingForm.h"
#include "modules/navhub/tools/ChartTemplateData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QTabBar>
#include <gtest/gtest.h>

using platform::Variant;

namespace {

// Types and Accounts build small packets, which the tests hand to the viewer through SetData
// before it is shown. The viewer then filters one account data set by tab, so counts, focus and
// display texts are read from cdsAccount after each ChooseTab. A second test feeds in a real chart
// template, whose packets have fewer columns, and asks the grid's style callback for row colours.
// The last test calls the static text and colour functions directly and needs no server.
platform::DataPacket Types(int count)
{
    platform::ClientDataSet ds;
    ds.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
    ds.AddField(QStringLiteral("AcctTypeDesc"), platform::FieldType::WideString, 60);
    ds.CreateDataSet();
    for (int i = count; i >= 1; --i)   // handed out of order: the tabs follow AcctType
        ds.AppendRecord({Variant(i), Variant(QStringLiteral("类") + QString::number(i))});
    // Empties the change log, so the rows travel as loaded data and not as pending inserts.
    ds.MergeChangeLog();
    return ds.Data();
}

// Five accounts, picked so that each rule has a row: three of type 1 with a parent and its child,
// one of type 2, and one of type 9, which lies beyond the eight tabs.
platform::DataPacket Accounts()
{
    platform::ClientDataSet ds;
    ds.AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
    ds.AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 20);
    ds.AddField(QStringLiteral("AcctName"), platform::FieldType::WideString, 60);
    ds.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
    ds.AddField(QStringLiteral("Levels"), platform::FieldType::Integer);
    ds.AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
    ds.AddField(QStringLiteral("IsNode"), platform::FieldType::Boolean);
    ds.AddField(QStringLiteral("IsControl"), platform::FieldType::Boolean);
    ds.AddField(QStringLiteral("ACItemDesc"), platform::FieldType::WideString, 60);
    ds.CreateDataSet();
    const auto add = [&](int id, const char* code, const char* name, int type, int levels, const char* dc, bool node,
                         const char* items) {
        ds.AppendRecord({Variant(id), Variant(QString::fromUtf8(code)), Variant(QString::fromUtf8(name)), Variant(type),
                         Variant(levels), Variant(QString::fromUtf8(dc)), Variant(node), Variant(false),
                         Variant(QString::fromUtf8(items))});
    };
    // The item text of this row means "none", and the grid is expected to show it as blank.
    add(1, "1001", "库存现金", 1, 1, "D", true, "无辅助核算项");
    // The parent (IsNode false) of 112201, which sits one level lower.
    add(2, "1122", "应收账款", 1, 1, "D", false, "");
    add(3, "112201", "客户", 1, 2, "D", true, "客户");
    add(4, "2202", "应付账款", 2, 1, "C", true, "");
    // Neither the type nor the direction letter X has a tab or a text of its own.
    add(5, "9901", "其他", 9, 1, "X", true, "");
    ds.MergeChangeLog();
    return ds.Data();
}

class TemplateViewer : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(TemplateViewer, TabsFilterTheAccountsAndKeepTheFocusedOne)
{
    // Locals are destroyed in reverse, so the form goes first, then the plugin, then the
    // environment both depend on.
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TShowTempAccountingForm> form(TQXCustomForm::Create<TShowTempAccountingForm>());
    form->SetData(Accounts(), Types(9));
    form->show();
    platform::ClientDataSet& ds = *form->cdsAccount;
    // Nine types come in and eight get a tab, which with the "all" tab makes 9. The check is an
    // ASSERT because the next lines index the tabs.
    ASSERT_EQ(form->tabTypes->count(), 9);   // all + the first eight types
    EXPECT_EQ(form->tabTypes->tabText(0), QStringLiteral("全部(&0)"));
    EXPECT_EQ(form->tabTypes->tabText(1), QStringLiteral("类1(&1)"));
    EXPECT_EQ(form->tabTypes->tabText(8), QStringLiteral("类8(&8)"));
    EXPECT_EQ(ds.RecordCount(), 5);
    // The hidden full name's width goes to the name, once over two shows.
    const auto nameWidth = [&] { return form->tvData->ColumnByFieldName(QStringLiteral("AcctName"))->Width(); };
    // Measured after the first show, when the hidden column's width has already been added.
    const int widened = nameWidth();
    EXPECT_FALSE(form->tvData->ColumnByFieldName(QStringLiteral("FullName"))->Visible());
    EXPECT_EQ(widened, 200 + form->tvData->ColumnByFieldName(QStringLiteral("FullName"))->Width());
    form->hide();
    // A second show must not add the width again.
    form->show();
    EXPECT_EQ(nameWidth(), widened);

    // Account 3 is of type 1, so it is still in the list after the filter and can stay focused.
    ASSERT_TRUE(ds.Locate(QStringLiteral("AcctID"), Variant(3)));
    form->ChooseTab(1);
    // Accounts 1001, 1122 and 112201.
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctID")).AsInteger(), 3);   // still focused
    // Level 2 is indented by one full-width blank; the blank belongs to the display text.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctName")).DisplayText(), QStringLiteral("　客户"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ACItemDesc")).DisplayText(), QStringLiteral("客户"));
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DC")).DisplayText(), QStringLiteral("借"));
    // Account 1001 carries the "none" text, shown as nothing.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ACItemDesc")).DisplayText(), QString());
    // Types has a type 3 but Accounts gives it no row, so the tab exists and its list is empty.
    form->ChooseTab(3);   // a type without accounts
    EXPECT_EQ(ds.RecordCount(), 0);
    form->ChooseTab(0);
    EXPECT_EQ(ds.RecordCount(), 5);   // the ninth type's account shows under all only
    EXPECT_EQ(form->CurrentTab(), 0);
    form->btnReturn->click();
    EXPECT_EQ(form->result(), mrOk);
}

// A template's own packets carry neither IsControl nor the currency: the
// rows still draw (parents navy, leaves plain) and every type has its tab.
TEST_P(TemplateViewer, DrawsATemplatesOwnPackets)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    std::unique_ptr<TShowTempAccountingForm> form(TQXCustomForm::Create<TShowTempAccountingForm>());
    const ChartTemplateData::Template chart = ChartTemplateData::Templates().first();
    platform::ClientDataSet accounts;
    accounts.SetXMLData(chart.accounts);
    platform::ClientDataSet types;
    types.SetXMLData(chart.types);
    form->SetData(accounts.Data(), types.Data());
    form->show();
    EXPECT_EQ(form->tabTypes->count(), 7);   // all + six types
    // Grabbing the form paints it, so the drawing code runs over rows that have no IsControl
    // column.
    EXPECT_FALSE(form->grab().isNull());
    const auto color = form->tvData->OnGetContentStyle;
    // Locate is used here to learn a grid row number: 1002 is a leaf and 1012 a parent.
    ASSERT_TRUE(form->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("1002"))));
    const int leaf = form->tvData->FocusedRow();
    ASSERT_TRUE(form->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("1012"))));
    const int parent = form->tvData->FocusedRow();
    // The current record is moved away first, so the colours below must come from the row number
    // passed in and not from the record that happens to be current.
    form->cdsAccount->First();
    // A null style leaves the grid's normal drawing in place.
    EXPECT_EQ(color(leaf, nullptr), nullptr);
    ASSERT_NE(color(parent, nullptr), nullptr);
    EXPECT_EQ(color(parent, nullptr)->TextColor(), QXCommon::ToQColor(clNavy));
}

INSTANTIATE_TEST_SUITE_P(Backends, TemplateViewer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

TEST(TemplateViewerLooks, TextsAndColours)
{
    // Level 3 gives two full-width blanks, one for each level below the first.
    EXPECT_EQ(TShowTempAccountingForm::NameText(QStringLiteral("现金"), 3), QStringLiteral("　　现金"));
    EXPECT_EQ(TShowTempAccountingForm::DirectionText(QStringLiteral("C")), QStringLiteral("贷"));
    EXPECT_EQ(TShowTempAccountingForm::DirectionText(QStringLiteral("X")), QStringLiteral("X"));
    const QColor navy = QXCommon::ToQColor(clNavy);
    EXPECT_EQ(TShowTempAccountingForm::RowColor(false, false, 1), navy);
    // The three parent colours fit a step of 20 per level with a top of 80: level 3 gives 40,
    // while level 7 would give 120 and gets 80.
    EXPECT_EQ(TShowTempAccountingForm::RowColor(false, false, 3), QXCommon::ToQColor(QXCommon::LighterColor(clNavy, 40)));
    EXPECT_EQ(TShowTempAccountingForm::RowColor(false, false, 7), QXCommon::ToQColor(QXCommon::LighterColor(clNavy, 80)));
    EXPECT_EQ(TShowTempAccountingForm::RowColor(true, true, 2), QXCommon::ToQColor(clGreen));
    // An invalid colour means the row has none of its own, as for a plain leaf.
    EXPECT_FALSE(TShowTempAccountingForm::RowColor(true, false, 2).isValid());
}

} // namespace
