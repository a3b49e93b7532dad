// The detail-object helpers of the check-item books: the views and type
// tests, the Detail* reset, the table captions and the column rule as a
// table of conditions, then applied to a banded grid.

#include "modules/bookbase/GLItemDetailObject.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <gtest/gtest.h>

namespace {

using bookbase::DetailView;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

TEST(ItemDetailObject, ViewsAndTypeTests)
{
    EXPECT_EQ(bookbase::ViewOf(QStringLiteral("S"), QStringLiteral("A")), DetailView::Account);
    EXPECT_EQ(bookbase::ViewOf(QStringLiteral("S"), QStringLiteral("S")), DetailView::Same);
    EXPECT_EQ(bookbase::ViewOf(QStringLiteral("S"), QStringLiteral("D")), DetailView::Statistic);
    // "A" is the account even as the item type's detail.
    EXPECT_EQ(bookbase::ViewOf(QStringLiteral("A"), QStringLiteral("A")), DetailView::Account);

    for (const char* tree : {"LEVEL:3", "SYS:SQ", "SYS:CQ", "SYS:PM", "SYS:PC"})
        EXPECT_TRUE(bookbase::IsTreeDetailType(QLatin1String(tree))) << tree;
    for (const char* flat : {"A", "S", "DEF:3", "SYS:CI", "SYS:SG", "LEVEL"})
        EXPECT_FALSE(bookbase::IsTreeDetailType(QLatin1String(flat))) << flat;

    EXPECT_EQ(bookbase::DetailAcctTypeOf(QStringLiteral("LEVEL:12")), QStringLiteral("12"));
    EXPECT_EQ(bookbase::DetailAcctTypeOf(QStringLiteral("DEF:3")), QStringLiteral("3"));
    EXPECT_EQ(bookbase::DetailAcctTypeOf(QStringLiteral("SYS:CQ")), QStringLiteral("CQ"));
    EXPECT_EQ(bookbase::DetailAcctTypeOf(QStringLiteral("SO")), QStringLiteral("SO"));

    for (const char* hides : {"SYS:SG", "SYS:SQ", "SYS:CG", "SYS:CQ", "SYS:DC", "SYS:SA", "SYS:PG"})
        EXPECT_TRUE(bookbase::HidesCode(QLatin1String(hides))) << hides;
    for (const char* shows : {"SYS:PM", "SYS:PC", "SYS:CI", "S", "LEVEL:2", "DEF:1"})
        EXPECT_FALSE(bookbase::HidesCode(QLatin1String(shows))) << shows;

    // The level button: a tree-shaped detail type other than the item type.
    EXPECT_TRUE(bookbase::ShowsDetailLevels(QStringLiteral("S"), QStringLiteral("SYS:SQ")));
    EXPECT_FALSE(bookbase::ShowsDetailLevels(QStringLiteral("SYS:SQ"), QStringLiteral("SYS:SQ")));
    EXPECT_FALSE(bookbase::ShowsDetailLevels(QStringLiteral("S"), QStringLiteral("A")));
    EXPECT_FALSE(bookbase::ShowsDetailLevels(QStringLiteral("S"), QStringLiteral("D")));
}

TEST(ItemDetailObject, ResetEmptiesTheDetailValueAndLeavesTheRestAlone)
{
    ClientDataSet where;
    where.AddField(QStringLiteral("ItemType"), FieldType::String, 32);
    where.AddField(QStringLiteral("ItemID"), FieldType::Integer);
    where.AddField(QStringLiteral("DetailType"), FieldType::String, 32);
    where.AddField(QStringLiteral("DetailAcctType"), FieldType::String, 64);
    where.AddField(QStringLiteral("DetailID"), FieldType::Integer);
    for (const char* f : {"DetailCode", "DetailLevelCode", "DetailFTCode", "DetailProject", "DetailDesc"})
        where.AddField(QLatin1String(f), FieldType::String, 64);
    where.CreateDataSet();
    where.Append();
    where.FieldByName(QStringLiteral("ItemType")).SetAsString(QStringLiteral("S"));
    where.FieldByName(QStringLiteral("ItemID")).SetAsInteger(7);
    where.FieldByName(QStringLiteral("DetailType")).SetAsString(QStringLiteral("LEVEL:4"));
    where.FieldByName(QStringLiteral("DetailID")).SetAsInteger(12);
    for (const char* f : {"DetailCode", "DetailLevelCode", "DetailFTCode", "DetailProject", "DetailDesc"})
        where.FieldByName(QLatin1String(f)).SetAsString(QStringLiteral("x"));
    where.Post();

    bookbase::ResetDetailFields(where);
    EXPECT_EQ(where.State(), platform::dsEdit);
    for (const char* f : {"DetailID", "DetailCode", "DetailLevelCode", "DetailFTCode", "DetailProject"})
        EXPECT_TRUE(where.FieldByName(QLatin1String(f)).IsNull()) << f;
    EXPECT_EQ(where.FieldByName(QStringLiteral("DetailDesc")).AsString(), QStringLiteral("全部"));
    EXPECT_EQ(where.FieldByName(QStringLiteral("DetailAcctType")).AsString(), QStringLiteral("4"));
    EXPECT_EQ(where.FieldByName(QStringLiteral("ItemID")).AsInteger(), 7);
}

TEST(ItemDetailObject, TableCaptions)
{
    const QString s = QStringLiteral("供应商"), d = QStringLiteral("部门");
    EXPECT_EQ(bookbase::TableCaptionOf(DetailView::Statistic, s, d, QStringLiteral("余额表")),
              QStringLiteral("部门供应商余额表"));
    EXPECT_EQ(bookbase::TableCaptionOf(DetailView::Account, s, QStringLiteral("科目"), QStringLiteral("余额表")),
              QStringLiteral("供应商余额表"));
    EXPECT_EQ(bookbase::TableCaptionOf(DetailView::Same, s, s, QStringLiteral("明细账")),
              QStringLiteral("供应商科目明细账"));
}

// The plan as one text: bands and columns shown (1/0) in the order
// stat band, StatCode, StatName, acct band, AcctCode, AcctName, item band,
// ItemCode, ItemName; then the two captions and the band order.
QString PlanText(const bookbase::ColumnPlan& p)
{
    QString bits;
    for (bool b : {p.statBand, p.statCode, p.statName, p.acctBand, p.acctCode, p.acctName, p.itemBand, p.itemCode,
                   p.itemName})
        bits += b ? u'1' : u'0';
    return bits + u'|' + p.statCaption + u'|' + p.itemCaption + u'|' +
           (p.itemBandBeforeAccount ? QStringLiteral("item-acct") : QStringLiteral("acct-item"));
}

TEST(ItemDetailObject, ColumnRuleOverViewsHideDetailAndSysTypes)
{
    struct Case {
        const char* item;
        const char* detail;
        bool hide;
        const char* plan;
    };
    // Texts: the item type's "I", the detail object's "D".
    const Case cases[] = {
        // detail object "A": items with their accounts; hidden details keep the items
        {"S", "A", false, "000111111|I|I|item-acct"},
        {"S", "A", true, "000000111|I|I|item-acct"},
        {"SYS:SG", "A", false, "000111101|I|I|item-acct"},   // SYS code hidden
        {"SYS:PM", "A", false, "000111111|I|I|item-acct"},   // SYS:PM keeps its code
        // detail object = item type: accounts with their items; hidden details keep the accounts
        {"S", "S", false, "000111111|I|D|acct-item"},
        {"S", "S", true, "000111000|I|D|acct-item"},
        {"SYS:DC", "SYS:DC", false, "000111101|I|D|acct-item"},
        // statistic view: no accounts; hidden details keep only the statistic item
        {"S", "D", false, "111000111|I|D|acct-item"},
        {"S", "D", true, "111000000|I|D|acct-item"},
        {"SYS:SA", "D", false, "101000111|I|D|acct-item"},   // statistic code hidden
        {"S", "SYS:CQ", false, "111000101|I|D|acct-item"},   // detail code hidden
        {"SYS:CI", "SYS:PC", false, "111000111|I|D|acct-item"},
    };
    for (const Case& c : cases) {
        bookbase::ColumnInputs in;
        in.itemType = QLatin1String(c.item);
        in.detailType = QLatin1String(c.detail);
        in.itemTypeText = QStringLiteral("I");
        in.detailTypeText = QStringLiteral("D");
        in.hideDetail = c.hide;
        EXPECT_EQ(PlanText(bookbase::PlanColumns(in)), QLatin1String(c.plan))
            << c.item << " / " << c.detail << (c.hide ? " hidden" : "");
    }
}

class ItemDetailGrid : public ::testing::Test {
protected:
    platform::ui::BandedGridView view;
    bookbase::ItemGrid grid;

    void SetUp() override
    {
        // An extra band before and after the three key bands, as in the books.
        view.CreateBand(QStringLiteral("front"));
        grid.view = &view;
        grid.statBand = view.CreateBand(QStringLiteral("stat"));
        grid.acctBand = view.CreateBand(QStringLiteral("acct"));
        grid.itemBand = view.CreateBand(QStringLiteral("item"));
        view.CreateBand(QStringLiteral("amounts"));
        auto column = [this](const char* field, platform::ui::GridBand* band) {
            platform::ui::GridColumn* c = view.CreateColumn(QLatin1String(field));
            c->SetBand(band);
            return c;
        };
        grid.statCode = column("StatCode", grid.statBand);
        grid.statName = column("StatName", grid.statBand);
        grid.acctCode = column("AcctCode", grid.acctBand);
        grid.acctName = column("FullName", grid.acctBand);
        grid.itemCode = column("ItemCode", grid.itemBand);
        grid.itemName = column("ItemName", grid.itemBand);
        grid.foreignColumns = {column("DebitFC", view.Bands(4))};
        grid.baseColumns = {column("Debit", view.Bands(4))};
    }
    QString BandOrder() const
    {
        QStringList names;
        for (int i = 0; i < view.BandCount(); ++i)
            names << view.Bands(i)->Caption();
        return names.join(u',');
    }
};

TEST_F(ItemDetailGrid, ApplyShowsHidesCaptionsAndOrdersTheKeyBands)
{
    bookbase::ColumnInputs in;
    in.itemType = QStringLiteral("S");
    in.detailType = QStringLiteral("A");
    in.itemTypeText = QStringLiteral("供应商");
    in.detailTypeText = QStringLiteral("科目");
    in.foreign = true;
    EXPECT_TRUE(bookbase::ApplyColumns(grid, bookbase::PlanColumns(in)));
    EXPECT_FALSE(view.IsUpdateLocked());
    // Detail object "A": the item band before the account band, in the places the three took.
    EXPECT_EQ(BandOrder(), QStringLiteral("front,供应商,供应商,acct,amounts"));
    EXPECT_FALSE(grid.statBand->Visible());
    EXPECT_TRUE(grid.acctName->Visible());
    EXPECT_TRUE(grid.foreignColumns[0]->Visible());
    EXPECT_FALSE(grid.baseColumns[0]->Visible());
    // The same plan again changes nothing.
    EXPECT_FALSE(bookbase::ApplyColumns(grid, bookbase::PlanColumns(in)));

    // The statistic view with hidden details in the system currency.
    in.detailType = QStringLiteral("D");
    in.detailTypeText = QStringLiteral("部门");
    in.hideDetail = true;
    in.foreign = false;
    EXPECT_TRUE(bookbase::ApplyColumns(grid, bookbase::PlanColumns(in)));
    EXPECT_EQ(BandOrder(), QStringLiteral("front,供应商,acct,部门,amounts"));
    EXPECT_TRUE(grid.statBand->Visible() && grid.statCode->Visible() && grid.statName->Visible());
    EXPECT_FALSE(grid.acctBand->Visible() || grid.itemBand->Visible() || grid.itemName->Visible());
    EXPECT_FALSE(grid.foreignColumns[0]->Visible());
    EXPECT_TRUE(grid.baseColumns[0]->Visible());

    // A grid that lacks a band or column (the detailed ledger without base columns) is fine.
    grid.baseColumns.clear();
    grid.statBand = nullptr;
    in.detailType = QStringLiteral("S");
    EXPECT_TRUE(bookbase::ApplyColumns(grid, bookbase::PlanColumns(in)));
    EXPECT_EQ(BandOrder(), QStringLiteral("front,供应商,acct,部门,amounts"));
}

} // namespace
