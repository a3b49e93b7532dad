// The item pickers on the in-process server of a temporary account set:
// the sales and purchase twins (plant, sale or purchase flag, status,
// order, stock figures by site), the general item picker, the class tree,
// the unit picker's derived units and the property value picker.

#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/tests/PartFormsTestUtil.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

using partformstest::SeenMessages;

// Tests the item, unit and property value pickers at two levels: the static functions that build
// conditions, sort orders and unit factors are called with plain values, and the dialogs run
// against rows inserted for each test. The item tests share the rows of SeedItems, whose dates,
// flags and site rows are chosen so that each condition adds or removes a known item. A dialog
// test sets the caller's values first, then shows the picker, changes options or search text, and
// ends with Choose. Column reads the picker's live dataset and leaves the cursor on the last row,
// and later checks count on that.
QStringList Column(platform::ClientDataSet& ds, const QString& field = QStringLiteral("PartCode"))
{
    QStringList values;
    // Starts from the first row wherever the cursor stood, so the result does not depend on
    // earlier steps.
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(field).AsString();
    return values;
}

using partformstest::UserPlant;

// Classes 01 (inner) > 01.01 (leaf) and 02; five items, their sales and
// purchase rows and stock rows at the sites P1 and P2.
void SeedItems(tallytest::AccountSetDb& db)
{
    // The level codes carry the tree: 01.01 starts with 01, so a prefix test on 01 takes in both.
    // Class 4 is in group 20 and must not turn up in the tree of main classes.
    db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PLevelCode, Levels, IsLeaf) "
                              "VALUES (1, 10, '01', '电子', '01', NULL, 1, 0), (2, 10, '0101', '手机', '01.01', '01', 2, 1), "
                              "(3, 10, '02', '食品', '02', NULL, 1, 1), (4, 20, '09', '次分类', '09', NULL, 1, 1)"));
    // Each item fails a different test: A002 is not bought, A003 not sold, A004 not active. The
    // LastDate values all differ, so the order by date has no ties.
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, IsSale, IsBuy, "
                              "UMCode, LastDate, EANCode) VALUES "
                              "(1, 'A001', 'O''K 手机', 2, 'AC', 1, 1, 'PC', '2026-01-10', '690001'), "
                              "(2, 'A002', '电视', 1, 'AC', 1, 0, 'PC', '2026-02-01', NULL), "
                              "(3, 'A003', '饼干', 3, 'AC', 0, 1, 'PC', '2026-03-01', NULL), "
                              "(4, 'A004', '旧款手机', 2, 'CL', 1, 1, 'PC', '2026-01-01', NULL), "
                              "(5, 'A005', '只在二厂', 3, 'AC', 1, 1, 'PC', '2026-01-05', NULL)"));
    // Gives A003 a second class from the other group, beside its main class 02.
    db.Execute(QStringLiteral("UPDATE T0101010 SET MCSID = 4 WHERE PartID = 3"));
    // A003 and A004 get no sales row, so their last sale date is null. A005 has the latest sale,
    // yet it must be missing at P1.
    db.Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, LastSalPric, LastSalDate) VALUES "
                              "(1, 'PC', 99.5, '2026-03-05'), (2, 'PC', 1999, '2026-03-10'), (5, 'PC', 3, '2026-03-20')"));
    db.Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PurUM, LastPurPric, LastPurDate) VALUES "
                              "(1, 'PC', 80, '2026-02-01'), (3, 'PC', 2.5, '2026-03-15')"));
    // A001 has a row at both sites and A005 at P2 alone. A002 has none at all, so it depends on
    // the FTCode IS NULL half of the plant test.
    db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTAllocated, FTUsable, FTPlanQty) "
                              "VALUES (1, 'P1', 'PC', 10, 2, 8, 4), (1, 'P2', 'PC', 5, 0, 5, 0), (5, 'P2', 'PC', 3, 0, 3, 0), "
                              "(4, 'P1', 'PC', 1, 0, 1, 0), (3, 'P1', 'PC', 7, 0, 7, 0)"));
}

// A double-click on the form's background.
void DoubleClickBackground(QWidget& form)
{
    // The event is sent straight to the form, so no child widget under the point can take it
    // first.
    const QPointF at(2, 2);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, form.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, so the event may live on
    // the stack.
    QApplication::sendEvent(&form, &click);
}

// A one-row plant list CDS_Plant in the shell's list data.
void AddPlantList(const QString& plant)
{
    // The set's own plant list (initial data) takes the row when the shell has it.
    try {
        // When this throws platform::Error, the handler lets control run on to the code that
        // builds a new list.
        platform::ClientDataSet& list = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
        list.Append();
        list.FieldByName(QStringLiteral("FTCode")).SetAsString(plant);
        list.Post();
        // Without this return a second list named CDS_Plant would be added beside the one just
        // extended.
        return;
    } catch (const platform::Error&) {
    }
    // The field is defined before CreateDataSet, and the row is added once the dataset exists.
    auto plants = std::make_unique<platform::ClientDataSet>(QStringLiteral("CDS_Plant"));
    plants->AddField(QStringLiteral("FTCode"), platform::FieldType::String, 20);
    plants->CreateDataSet();
    plants->AppendRecord({Variant(plant)});
    // Ownership moves to the shell's list data here; plants must not be used afterwards.
    QXDllExport::ListData->AddDataSet(std::move(plants), QStringLiteral("Plant"), TQXListData::RunTimeTag);
}

} // namespace

TEST(SelTradePartForm, PlantTestsAndOrdersOfTheTwins)
{
    const auto& sal = TSelSalPartForm::Side();
    const auto& buy = TSelBuyPartForm::Side();
    // With all set, the sale or purchase flag drops out but the plant test stays. The IS NULL half
    // keeps items that have no row at any site, and the quote in P'1 is doubled.
    struct Case {
        const TSelTradePartForm::TradeSide& side;
        const char16_t* plant;
        bool all;
        const char16_t* test;
    } const cases[] = {
        {sal, u"P1", false, u"(FTCode = 'P1' OR FTCode IS NULL) AND IsSale = 1"},
        {sal, u"P1", true, u"(FTCode = 'P1' OR FTCode IS NULL)"},
        {buy, u"P1", false, u"(FTCode = 'P1' OR FTCode IS NULL) AND IsBuy = 1"},
        {sal, u"P'1", false, u"(FTCode = 'P''1' OR FTCode IS NULL) AND IsSale = 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSelTradePartForm::PlantTest(c.side, QString::fromUtf16(c.plant), c.all), QString::fromUtf16(c.test));
    // By default the latest trade comes first, and the code only settles equal dates. With true
    // the code moves to the front and the two dates follow it.
    EXPECT_EQ(TSelTradePartForm::Order(sal, false), QStringLiteral("LastSalDate DESC, LastDate DESC, PartCode"));
    EXPECT_EQ(TSelTradePartForm::Order(sal, true), QStringLiteral("PartCode, LastSalDate DESC, LastDate DESC"));
    EXPECT_EQ(TSelTradePartForm::Order(buy, false), QStringLiteral("LastPurDate DESC, LastDate DESC, PartCode"));
    EXPECT_EQ(TSelTradePartForm::Order(buy, true), QStringLiteral("PartCode, LastPurDate DESC, LastDate DESC"));
}

TEST(SelPartUnitForm, DerivedUnitsIn64BitIntegers)
{
    // The first case traced: 2 packs are one box and one box is 12 pieces, so 2 packs are 12
    // pieces, which reduces to 1:6. 6:2 becomes 3:1, while 4:3 stays. 60000 * 60000 is
    // 3,600,000,000, more than the 2,147,483,647 that a 32-bit integer holds, so nothing is
    // derived although 64 bits would hold it.
    struct Case {
        std::int64_t m, n, b, c, d0, e0;
        bool derived;
        std::int64_t d, e;
    } const cases[] = {
        {1, 12, 1, 1, 2, 1, true, 1, 6},       // 2 packs make a box of 12: a pack is 6
        {1, 2, 1, 1, 6, 1, true, 3, 1},        // d divisible by e
        {2, 3, 1, 1, 2, 1, true, 4, 3},        // neither divides the other: kept
        {0, 12, 1, 1, 2, 1, false, 0, 0},      // a zero factor of the item's row
        {1, 12, 1, 0, 2, 1, false, 0, 0},      // of the class's row of the unit
        {1, 12, 1, 1, 0, 1, false, 0, 0},      // of the other unit's row
        {1, -12, 1, 1, 2, 1, false, 0, 0},     // a negative factor
        {2000000000, 1, 1, 2000000000, 2000000000, 1, false, 0, 0},   // beyond 64 bits
        {60000, 1, 1, 60000, 1, 1, false, 0, 0},   // beyond a stored integer
    };
    for (const Case& c : cases) {
        // Output parameters, declared anew for each case so that no result can carry over from the
        // one before.
        std::int64_t d = 0;
        std::int64_t e = 0;
        EXPECT_EQ(TSelPartUnitForm::DeriveUnit(c.m, c.n, c.b, c.c, c.d0, c.e0, d, e), c.derived) << c.m << ' ' << c.n;
        // When nothing is derived, just the return value counts; the outputs are left unchecked.
        if (c.derived) {
            EXPECT_EQ(d, c.d);
            EXPECT_EQ(e, c.e);
        }
    }
    // Whole numbers appear without decimals, and fractions such as 2.5 and 0.125 without trailing
    // zeros.
    EXPECT_EQ(TSelPartUnitForm::Description(1, QStringLiteral("箱"), 12, QStringLiteral("个")), QStringLiteral("1 箱 = 12 个"));
    EXPECT_EQ(TSelPartUnitForm::Description(2.5, QStringLiteral("包"), 0.125, QStringLiteral("千克")),
              QStringLiteral("2.5 包 = 0.125 千克"));
    // PartID 0 marks values common to all items. Sorting by PartID first puts them ahead of the
    // rows of item 5.
    EXPECT_EQ(TSelPropValueForm::BuildCommandText(0, 5, 2),
              QStringLiteral("WHERE PropType = 0 AND (PartID = 0 OR PartID = 5) AND PropID = 2 ORDER BY PartID, PropCode"));
}

// Supplies the backend as the test parameter; each test creates its own account set and seeds it
// anew.
class SelPartFormsOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(SelPartFormsOnServer, SalesPickerListsThePlantsSaleableActiveItemsMostRecentlySoldFirst)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& seeded = env.server.Set(QStringLiteral("demo"));
    SeedItems(seeded);
    // An empty user plant, set before the picker is created, leaves the plant to SetCondition
    // below.
    UserPlant user{QString()};
    SeenMessages messages;

    std::unique_ptr<TSelSalPartForm> picker(TQXCustomForm::Create<TSelSalPartForm>());
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 销售存货"));
    // Comes before show so that the first load already has the plant.
    picker->SetCondition(QStringLiteral("P1"));
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000  WHERE ((FTCode = 'P1' OR FTCode IS NULL) AND IsSale = 1 AND "
                                               "PartStatus = 'AC')  ORDER BY LastSalDate DESC, LastDate DESC, PartCode"));
    // A002 was sold on 10 March and A001 on 5 March. A005 was sold later than both but has stock
    // at P2 alone, so its site is neither P1 nor null.
    EXPECT_EQ(Column(ds), (QStringList{QStringLiteral("A002"), QStringLiteral("A001")}));
    // The site's stock figures, 0 for an item without a site row.
    ds.First();
    // A002 has no site row: its quantity reads as 0, while FTCode stays null and shows that there
    // is no row.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTCurr")).AsFloat(), 0);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("FTCode")).IsNull());
    ds.Next();
    // 10 is the stock of A001 at P1; the 5 at P2 must not be added or shown in its place.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTCurr")).AsFloat(), 10);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTAllocated")).AsFloat(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTUsable")).AsFloat(), 8);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FTPlanQty")).AsFloat(), 4);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("LastSalPric")).AsFloat(), 99.5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("MCLevelCode")).AsString(), QStringLiteral("01.01"));

    // Not for sale, then disabled: never sold, they follow by their latest business date.
    picker->ckAll->click();
    // Without the IsSale test A003 comes in. Its null sale date sorts after the real ones in the
    // descending order.
    EXPECT_EQ(Column(ds), (QStringList{QStringLiteral("A002"), QStringLiteral("A001"), QStringLiteral("A003")}));
    picker->ckStop->click();
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000  WHERE ((FTCode = 'P1' OR FTCode IS NULL))  ORDER BY "
                                               "LastSalDate DESC, LastDate DESC, PartCode"));
    // A004 was never sold either and follows A003 by LastDate, 1 January after 1 March.
    EXPECT_EQ(Column(ds), (QStringList{QStringLiteral("A002"), QStringLiteral("A001"), QStringLiteral("A003"),
                                       QStringLiteral("A004")}));
    picker->ckSortForCode->click();
    EXPECT_EQ(Column(ds), (QStringList{QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A003"),
                                       QStringLiteral("A004")}));
    // A second click on each box brings back the default conditions and order, on which the
    // command text below depends.
    picker->ckAll->click();
    picker->ckStop->click();
    picker->ckSortForCode->click();

    // A quote in the search text; the equality on the EAN code.
    picker->edValue->setText(QStringLiteral("O'K"));
    picker->ApplySearch();
    // Text fields are matched at their start, PartDesc anywhere, and the EAN and class fields as a
    // whole. The status and plant tests stand in their own parentheses, so the OR terms cannot
    // bypass them.
    EXPECT_EQ(ds.CommandText(),
              QStringLiteral("TOP 2000  WHERE ((FTCode = 'P1' OR FTCode IS NULL) AND IsSale = 1 AND PartStatus = 'AC')  "
                             "AND (PartCode LIKE 'O''K%' OR SWWData LIKE 'O''K%' OR SearchKey LIKE 'O''K%' OR PartEDesc "
                             "LIKE 'O''K%' OR PartDesc LIKE '%O''K%' OR EANCode = 'O''K' OR EANCode2 = 'O''K' OR "
                             "EANCode3 = 'O''K' OR MCCode = 'O''K' OR MCName = 'O''K')  ORDER BY LastSalDate DESC, "
                             "LastDate DESC, PartCode"));
    EXPECT_EQ(Column(ds), QStringList{QStringLiteral("A001")});
    picker->edValue->setText(QStringLiteral("690001"));
    picker->ApplySearch();
    // Found by EANCode alone: 690001 begins no code or description among the seeded items.
    EXPECT_EQ(Column(ds), QStringList{QStringLiteral("A001")});
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    // The key is the PartID, not the PartCode on display.
    EXPECT_EQ(picker->KeyValue.ToInt(), 1);

    // An empty list: the message, and the picker stays open.
    picker->show();
    EXPECT_TRUE(picker->KeyValue.IsNull());
    picker->edValue->setText(QStringLiteral("无此存货"));
    picker->ApplySearch();
    // Clears the result first, so that the 0 checked below proves that Choose set neither mrOk nor
    // mrCancel.
    picker->setResult(0);
    picker->Choose();
    // One entry in all: the successful pick earlier in this test raised no message.
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("必须选择存货。")});
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->result(), 0);
}

TEST_P(SelPartFormsOnServer, ThePlantComesFromTheCallerTheUserOrThePlantListElseTheLastLoad)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& seeded = env.server.Set(QStringLiteral("demo"));
    SeedItems(seeded);
    // The part of the command that stays the same in the checks below, which differ in the plant
    // alone.
    const QString tail = QStringLiteral(" AND IsSale = 1 AND PartStatus = 'AC')  ORDER BY LastSalDate DESC, LastDate "
                                        "DESC, PartCode");
    {
        // No plant anywhere: the first load has only the status test.
        UserPlant user{QString()};
        std::unique_ptr<TSelSalPartForm> picker(TQXCustomForm::Create<TSelSalPartForm>());
        picker->show();
        // Without a plant the IsSale test is missing too, so the item that is not for sale is
        // listed as well.
        EXPECT_EQ(picker->cdsData->CommandText(), QStringLiteral("TOP 2000  WHERE (PartStatus = 'AC')  ORDER BY "
                                                                 "LastSalDate DESC, LastDate DESC, PartCode"));
        // A001 counts twice, once for each site, beside A002, A003 and A005; A004 is not active.
        EXPECT_EQ(picker->cdsData->RecordCount(), 5);   // item A001 at both sites
        // The caller's plant; taken away, the last load's plant stays.
        picker->SetCondition(QStringLiteral("P2"));
        // SetCondition alone is not relied on to reload while the picker is showing, so the load
        // is called for.
        picker->LoadData(true);
        EXPECT_EQ(Column(*picker->cdsData), (QStringList{QStringLiteral("A005"), QStringLiteral("A002"),
                                                         QStringLiteral("A001")}));
        // An empty caller's plant does not lead back to the load without a plant: P2 from the load
        // before is used again.
        picker->SetCondition(QString());
        picker->LoadData(true);
        EXPECT_EQ(picker->cdsData->CommandText(),
                  QStringLiteral("TOP 2000  WHERE ((FTCode = 'P2' OR FTCode IS NULL)") + tail);
        // Only the plant list has one.
        AddPlantList(QStringLiteral("P1"));
        // The plant list now offers P1, which goes ahead of the P2 remembered from the last load.
        picker->LoadData(true);
        EXPECT_EQ(picker->cdsData->CommandText(),
                  QStringLiteral("TOP 2000  WHERE ((FTCode = 'P1' OR FTCode IS NULL)") + tail);
    }
    {
        // The user's plant is the one a new picker starts with, before the plant list.
        UserPlant user{QStringLiteral("P2")};
        std::unique_ptr<TSelSalPartForm> picker(TQXCustomForm::Create<TSelSalPartForm>());
        // Already filled before show, so the user's plant has to be in place before the picker is
        // created.
        EXPECT_EQ(picker->PlantCode, QStringLiteral("P2"));
        picker->SetCondition(QString());
        picker->show();
        // The list row added above names P1; that P2 is used shows that the user's plant goes
        // first.
        EXPECT_EQ(picker->cdsData->CommandText(),
                  QStringLiteral("TOP 2000  WHERE ((FTCode = 'P2' OR FTCode IS NULL)") + tail);
    }
}

TEST_P(SelPartFormsOnServer, PurchaseTwinAndGeneralPickerWithClassesAndOptions)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& seeded = env.server.Set(QStringLiteral("demo"));
    SeedItems(seeded);
    // The purchase picker gets its plant from here, as the test never calls SetCondition on it.
    UserPlant user{QStringLiteral("P1")};
    SeenMessages messages;

    std::unique_ptr<TSelBuyPartForm> buy(TQXCustomForm::Create<TSelBuyPartForm>());
    EXPECT_EQ(buy->lbTitle->text(), QStringLiteral(" 采购存货"));
    EXPECT_EQ(buy->tvData->ColumnByFieldName(QStringLiteral("FTPlanQty"))->Caption(), QStringLiteral("请购量"));
    buy->show();
    EXPECT_EQ(buy->cdsData->CommandText(), QStringLiteral("TOP 2000  WHERE ((FTCode = 'P1' OR FTCode IS NULL) AND "
                                                          "IsBuy = 1 AND PartStatus = 'AC')  ORDER BY LastPurDate DESC, "
                                                          "LastDate DESC, PartCode"));
    // Ordered by last purchase: A003 on 15 March, A001 on 1 February. A002 is not bought, and A005
    // has stock at P2 alone.
    EXPECT_EQ(Column(*buy->cdsData), (QStringList{QStringLiteral("A003"), QStringLiteral("A001")}));
    // Column left the cursor on A001, whose last price is 80. The 2.5 of A003 in the first row
    // adds nothing to the sum.
    EXPECT_EQ(buy->cdsData->FieldByName(QStringLiteral("LastPurPric")).AsFloat(), 2.5 * 0 + 80);

    // The class tree: the main classes only; an inner class takes its subclasses' items.
    platform::ClientDataSet& tree = *buy->cdsTree;
    // The group test keeps class 09 of group 20 out of the tree.
    EXPECT_EQ(tree.CommandText(), QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
    EXPECT_EQ(Column(tree, QStringLiteral("MCCodeName")),
              (QStringList{QStringLiteral("01 电子"), QStringLiteral("0101 手机"), QStringLiteral("02 食品")}));
    // Picked in the class box's tree pop-up, which is as tall as the grid.
    buy->ckAll->click();
    // ButtonRect is in the editor's coordinates, which childAt expects. A null result stops the
    // test before the pointer is used.
    QWidget* button = buy->edMCName->childAt(buy->edMCName->ButtonRect(0).center());
    ASSERT_NE(button, nullptr);
    const QPointF at = button->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // For the release the set of held buttons is empty, as Qt reports it when the last button
        // goes up.
        QMouseEvent click(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &click);
    }
    ASSERT_TRUE(buy->edMCName->IsDroppedDown());
    // The pop-up follows the height of the grid but never goes below 40.
    EXPECT_EQ(buy->edMCName->PopupHeight(), std::max(buy->tvData->height(), 40));
    ASSERT_TRUE(buy->edMCName->Tree()->SelectKey(Variant(QStringLiteral("01"))));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the tree takes the selected class, closes the pop-up and loads the items of that
    // class.
    QApplication::sendEvent(buy->edMCName->Tree(), &enter);
    EXPECT_FALSE(buy->edMCName->IsDroppedDown());
    EXPECT_EQ(buy->edMCName->EditValue().ToString(), QStringLiteral("电子"));
    // The prefix pattern on the level code takes in subclass 01.01 along with 01 itself. The class
    // name in the search box is for display; this condition does the filtering.
    EXPECT_EQ(buy->WhereText, QStringLiteral("MCLevelCode LIKE '01%'"));
    EXPECT_EQ(buy->edValue->text(), QStringLiteral("电子"));
    EXPECT_EQ(buy->cdsMC->FieldByName(QStringLiteral("MCCode")).AsString(), QStringLiteral("01"));
    // A001 comes through subclass 01.01 and A002 through 01 itself. A002 has no purchase date and
    // so comes last.
    EXPECT_EQ(Column(*buy->cdsData), (QStringList{QStringLiteral("A001"), QStringLiteral("A002")}));
    // PickClass takes the current row of the tree dataset, so moving the cursor there replaces the
    // click in the pop-up.
    ASSERT_TRUE(tree.Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("02"))));
    buy->PickClass();
    // A005 is in class 02 as well but has stock at P2 alone, so the plant test still applies along
    // with the class.
    EXPECT_EQ(Column(*buy->cdsData), QStringList{QStringLiteral("A003")});

    // Only the purchase picker closes on a double-click on its background.
    DoubleClickBackground(*buy);
    EXPECT_FALSE(buy->isVisible());
    // Closing this way counts as Cancel, so the caller does not take the focused row for a pick.
    EXPECT_EQ(buy->result(), mrCancel);

    // The general picker: every active item, newest business first; the
    // disabled ones while "显示禁用存货" is checked.
    std::unique_ptr<TSelPartForm> any(TQXCustomForm::Create<TSelPartForm>());
    any->show();
    platform::ClientDataSet& ds = *any->cdsData;
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000  WHERE (PartStatus = 'AC')  ORDER BY LastDate DESC, PartCode"));
    // This picker has no plant test and shows A001 once despite its two site rows. The order
    // follows LastDate, from 1 March down to 5 January.
    EXPECT_EQ(Column(ds), (QStringList{QStringLiteral("A003"), QStringLiteral("A002"), QStringLiteral("A001"),
                                       QStringLiteral("A005")}));
    any->ckStop->click();
    // The status was the one condition here, so without it 1=1 fills the WHERE clause.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE 1=1 ORDER BY LastDate DESC, PartCode"));
    EXPECT_EQ(ds.RecordCount(), 5);
    any->ckSortForCode->click();
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE 1=1 ORDER BY PartCode, LastDate DESC"));
    any->ckStop->click();
    // The code order chosen before stays in force when the status test returns and removes A004.
    EXPECT_EQ(Column(ds), (QStringList{QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A003"),
                                       QStringLiteral("A005")}));
    // Read from the last row, A005, where Column left the cursor.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("MCName")).AsString(), QStringLiteral("食品"));
    // A leaf class.
    ASSERT_TRUE(any->cdsTree->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("01.01"))));
    any->PickClass();
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000  WHERE (PartStatus = 'AC')  AND (MCLevelCode LIKE '01.01%')  "
                                               "ORDER BY PartCode, LastDate DESC"));
    // A004 is in class 01.01 too, but the status test keeps it out.
    EXPECT_EQ(Column(ds), QStringList{QStringLiteral("A001")});
    any->Choose();
    EXPECT_EQ(any->result(), mrOk);
    EXPECT_EQ(any->KeyValue.ToInt(), 1);
    // The item list with both classes' level codes.
    platform::ClientDataSet items;
    items.SetRemoteServer(QXDllExport::ShellConnection);
    items.SetProviderName(QStringLiteral("QX_BMListMateriel"));
    // A003 comes in through its second class 09 alone. A004 appears because this query has no
    // status test.
    items.SetCommandText(QStringLiteral("WHERE MCSLevelCode LIKE '09%' OR MCLevelCode LIKE '01.01%' ORDER BY PartCode"));
    items.Open();
    EXPECT_EQ(Column(items), (QStringList{QStringLiteral("A001"), QStringLiteral("A003"), QStringLiteral("A004")}));
    ASSERT_TRUE(items.Locate(QStringLiteral("PartCode"), Variant(QStringLiteral("A003"))));
    EXPECT_EQ(items.FieldByName(QStringLiteral("MCSName")).AsString(), QStringLiteral("次分类"));
    // The second class does not replace the main one: A003 still reports 02.
    EXPECT_EQ(items.FieldByName(QStringLiteral("MCLevelCode")).AsString(), QStringLiteral("02"));

    any->show();
    any->edValue->setText(QStringLiteral("无此存货"));
    any->ApplySearch();
    any->Choose();
    // A single entry for both pickers, so nothing before this Choose gave a message.
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("必须选择存货。")});
    EXPECT_TRUE(any->isVisible());
    // The same double-click that closed the purchase picker must leave this one open.
    DoubleClickBackground(*any);
    EXPECT_TRUE(any->isVisible());
}

TEST_P(SelPartFormsOnServer, ItemPickersCopyTheCallersUnitColumnsAndSelectAllWithMultiSelection)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& seeded = env.server.Set(QStringLiteral("demo"));
    SeedItems(seeded);
    UserPlant user{QStringLiteral("P1")};

    // Stands in for the caller's document grid. Declared before the picker, it is destroyed after
    // it, so the view that TemplateView points to outlives the picker.
    platform::ui::Grid lines;
    platform::ui::GridView* reference = lines.CreateView();
    // Each column gets its own caption, width and visibility, so a mix-up between columns shows in
    // the checks.
    for (const auto& [field, caption, width, visible] :
         {std::tuple{"UMName", u"单位", 77, true}, std::tuple{"PackUMName", u"包装", 55, false},
          std::tuple{"PackQty", u"件数", 66, true}}) {
        platform::ui::GridColumn* c = reference->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf16(caption));
        c->SetWidth(width);
        c->SetVisible(visible);
    }
    std::unique_ptr<TSelSalPartForm> picker(TQXCustomForm::Create<TSelSalPartForm>());
    // Set before show; the columns are checked after the showing.
    picker->TemplateView = reference;
    picker->show();
    struct Expect {
        const char* field;
        // The captions tell which columns belong together: UMName gives its look to FTUM,
        // PackUMName to FTPackUM and PackQty to FTCurrPack.
        const char16_t* caption;
        int width;
        bool visible;
    } const expected[] = {{"FTUM", u"单位", 77, true}, {"FTPackUM", u"包装", 55, false}, {"FTCurrPack", u"件数", 66, true}};
    for (const Expect& e : expected) {
        platform::ui::GridColumn* c = picker->tvData->ColumnByFieldName(QString::fromLatin1(e.field));
        // An assertion, as the pointer is used right after it.
        ASSERT_NE(c, nullptr) << e.field;
        EXPECT_EQ(c->Caption(), QString::fromUtf16(e.caption)) << e.field;
        EXPECT_EQ(c->Width(), e.width) << e.field;
        EXPECT_EQ(c->Visible(), e.visible) << e.field;
    }
    // The selection buttons work only while the grid selects several rows;
    // "选择" still takes the focused row, and a new showing clears the selection
    // (the focused row stays selected).
    EXPECT_FALSE(picker->btnSelectAll->isHidden());
    EXPECT_FALSE(picker->btnSelectAll->isEnabled());
    picker->SetMultiSelect(true);
    EXPECT_TRUE(picker->btnSelectAll->isEnabled());
    picker->btnSelectAll->click();
    // The two items on sale at P1, A002 and A001.
    EXPECT_EQ(picker->tvData->SelectedRowCount(), 2);
    picker->cdsData->Last();
    picker->Choose();
    // Although both rows are selected, the key comes from the focused one: Last moved the cursor
    // to A001, which is PartID 1.
    EXPECT_EQ(picker->KeyValue.ToInt(), 1);
    picker->show();
    EXPECT_EQ(picker->tvData->SelectedRowCount(), 1);   // only the focused row
    picker->btnSelectAll->click();
    picker->btnUnSelectAll->click();
    // Unlike a new showing, this button clears the focused row's selection too.
    EXPECT_EQ(picker->tvData->SelectedRowCount(), 0);
}

TEST_P(SelPartFormsOnServer, UnitPickerDerivesTheUnitsOfTheItemsClasses)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    // The classes matter below: Q for pieces, B for packages and W for weights. Conversions are
    // derived within such a class.
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'B'), "
                              "('PACK', '包', 'B'), ('CASE', '件', 'B'), ('KG', '千克', 'W'), ('G', '克', 'W'), "
                              "('T', '吨', 'W')"));
    // Standard conversions: 2 packs make a box; a case with a zero factor; grams and tons.
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, "
                              "Gene) VALUES (1, NULL, 'BOX', '箱', 'B', 1, 1, 'BOX', 'B', 1), "
                              "(2, NULL, 'PACK', '包', 'B', 2, 1, 'BOX', 'B', 0.5), "
                              "(3, NULL, 'CASE', '件', 'B', 0, 1, 'BOX', 'B', 0), "
                              "(4, NULL, 'KG', '千克', 'W', 1, 1, 'KG', 'W', 1), "
                              "(5, NULL, 'G', '克', 'W', 1000, 1, 'KG', 'W', 0.001), "
                              "(6, NULL, 'T', '吨', 'W', 1, 1000, 'KG', 'W', 1000)"));
    // Item 1: pieces and a box of 12; item 2: only pieces; item 3: only
    // kilograms; item 4: a box with a zero factor; item 5: an unknown base unit.
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, "
                              "Gene, Remark) VALUES (101, 1, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1, NULL), "
                              "(102, 1, 'BOX', '箱', 'B', 1, 12, 'PC', 'Q', 12, NULL), "
                              "(103, 2, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1, NULL), "
                              "(104, 3, 'KG', '千克', 'W', 1, 1, 'KG', 'W', 1, NULL), "
                              "(105, 4, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1, NULL), "
                              "(106, 4, 'BOX', '箱', 'B', 0, 12, 'PC', 'Q', 0, NULL), "
                              "(107, 5, 'ZZ', '某', 'Q', 1, 1, 'ZZ', 'Q', 1, '自定'), "
                              "(108, 5, 'BOX', '箱', 'B', 1, 10, 'ZZ', 'Q', 10, '十个')"));
    std::unique_ptr<TSelPartUnitForm> picker(TQXCustomForm::Create<TSelPartUnitForm>());
    EXPECT_EQ(picker->btnFind, nullptr);
    platform::ClientDataSet& ds = *picker->cdsData;
    // Puts each row into one string as code, Mole:Denom, Gene and remark. It walks the live
    // dataset and leaves the cursor on the last row.
    auto rows = [&] {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << QStringLiteral("%1 %2:%3 %4 %5")
                       .arg(ds.FieldByName(QStringLiteral("UMCode")).AsString())
                       .arg(ds.FieldByName(QStringLiteral("Mole")).AsInteger())
                       .arg(ds.FieldByName(QStringLiteral("Denom")).AsInteger())
                       .arg(ds.FieldByName(QStringLiteral("Gene")).AsFloat())
                       .arg(ds.FieldByName(QStringLiteral("Remark")).AsString());
        return out;
    };

    picker->SetPart(1);
    picker->show();
    EXPECT_EQ(picker->cdsAlt->CommandText(), QStringLiteral("WHERE PartID = 1 ORDER BY UMCase, UMCode"));
    // The item's own rows come first, then the derived pack: 2 packs are 1 box of 12 pieces, so
    // 2:12 reduces to 1:6. The case has a zero factor and gets no row.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("BOX 1:12 12 1 箱 = 12 个"), QStringLiteral("PC 1:1 1 1 个 = 1 个"),
                                   QStringLiteral("PACK 1:6 6 1 包 = 6 个")}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ALTID")).AsInteger(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ER")).AsString(), QStringLiteral("="));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Active")).AsBoolean());
    // The derived row counts in the item's base unit, not in the box that its standard conversion
    // is based on.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BaseUM")).AsString(), QStringLiteral("PC"));

    // A typed name moves to its row and loads nothing.
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase) "
                              "VALUES (109, 1, 'DOZ', '打', 'Q', 1, 12, 'PC', 'Q')"));
    // rows() left the cursor on the last row, which is also the row searched for; from the first
    // row the move can be seen.
    ds.First();
    picker->edValue->setText(QStringLiteral("包"));
    // setText does not emit this signal, so the test emits it to act as the user leaving the box.
    emit picker->edValue->editingFinished();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(picker->WhereText.isEmpty());
    picker->edValue->setText(QStringLiteral("无此单位"));
    emit picker->edValue->editingFinished();
    // A name that is not in the list leaves the cursor where it was, on the pack.
    EXPECT_EQ(ds.RecNo(), 3);
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_TRUE(picker->UnitPicked);
    // The key is the unit code. Name and factors are handed back beside it, so the caller can
    // convert without another query.
    EXPECT_EQ(picker->KeyValue.ToString(), QStringLiteral("PACK"));
    EXPECT_EQ(picker->UMName, QStringLiteral("包"));
    EXPECT_EQ(picker->Gene, 6);
    EXPECT_EQ(picker->Mole, 1);
    EXPECT_EQ(picker->Denom, 6);

    // Only a base unit of class "Q": that row alone.
    picker->SetPart(2);
    picker->show();
    EXPECT_FALSE(picker->UnitPicked);
    EXPECT_TRUE(picker->KeyValue.IsNull());
    // Item 2 has no row in another class to derive from, so neither box nor pack is offered.
    EXPECT_EQ(rows(), QStringList{QStringLiteral("PC 1:1 1 1 个 = 1 个")});
    // Only a base unit of another class: the standard conversions of the class.
    picker->SetPart(3);
    // The picker is still open from the check before. Calling show on a visible dialog would not
    // count as a new showing, so it is hidden first.
    picker->hide();
    picker->show();
    // The item has no other unit and its base is not of class Q, so the list comes from the rows
    // without a PartID. The descending ALTID gives 6, 5, 4: ton, gram, kilogram.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("WHERE UMCase = 'W' AND PartID IS NULL ORDER BY ALTID DESC"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("T 1:1000 1000 1 吨 = 1000 千克"),
                                   QStringLiteral("G 1000:1 0.001 1000 克 = 1 千克"), QStringLiteral("KG 1:1 1 1 千克 = 1 千克")}));
    // A zero factor derives nothing.
    picker->SetPart(4);
    picker->hide();
    picker->show();
    // The item's own box row is still listed with its factor 0, but no pack is derived from it.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("BOX 0:12 0 0 箱 = 12 个"), QStringLiteral("PC 1:1 1 1 个 = 1 个")}));
    // An unknown base unit: the rows keep their remarks.
    picker->SetPart(5);
    picker->hide();
    picker->show();
    // The pack is still derived: 2 packs are 1 box of 10, so 2:10 reduces to 1:5. It has no remark
    // to keep, which leaves the blank at the end of its string.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("BOX 1:10 10 十个"), QStringLiteral("ZZ 1:1 1 自定"),
                                   QStringLiteral("PACK 1:5 5 ")}));
    // No units: "选择" closes with Cancel.
    picker->SetPart(99);
    picker->hide();
    picker->show();
    EXPECT_TRUE(ds.IsEmpty());
    picker->Choose();
    EXPECT_EQ(picker->result(), mrCancel);
    // The flag lets a caller tell a cancelled showing from a pick without looking at the dialog
    // result.
    EXPECT_FALSE(picker->UnitPicked);
}

TEST_P(SelPartFormsOnServer, PropertyValuePickerListsCommonValuesBeforeTheItemsOwn)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    // Rows 1, 2 and 3 belong in the list. Each of the others differs in one respect: row 4 in the
    // type, row 5 in the property and row 6 in the item.
    db.Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue, PropRemark) "
                              "VALUES (1, 0, 2, 0, 'B', '蓝', NULL), (2, 0, 2, 5, 'A', '专用', '只此一款'), "
                              "(3, 0, 2, 0, 'A', '红', NULL), (4, 1, 2, 0, 'C', '列值', NULL), "
                              "(5, 0, 3, 0, 'D', '其他属性', NULL), (6, 0, 2, 6, 'E', '别的存货', NULL)"));
    std::unique_ptr<TSelPropValueForm> picker(TQXCustomForm::Create<TSelPropValueForm>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("从清单选择"));
    // The three keys are plain members that are read when the picker is shown, so they have to be
    // set before show.
    picker->PropType = 0;
    picker->PartID = 5;
    picker->PropID = 2;
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    // The common values A and B come first, then the item's own, although its code A would put it
    // ahead of B in a plain code order.
    EXPECT_EQ(Column(ds, QStringLiteral("PropValue")),
              (QStringList{QStringLiteral("红"), QStringLiteral("蓝"), QStringLiteral("专用")}));
    // Moves to the item's own value explicitly, so the pick does not lean on where Column stopped.
    ds.Last();
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PropValue")).AsString(), QStringLiteral("专用"));

    // No values: "选择" does not close.
    picker->PropID = 9;
    // The changed PropID takes effect with this showing, and no row has property 9.
    picker->show();
    EXPECT_TRUE(ds.IsEmpty());
    // Removes the mrOk of the pick above; otherwise the last check could not tell whether Choose
    // set a result.
    picker->setResult(0);
    picker->Choose();
    // Unlike the unit picker, which closes with Cancel on an empty list, this one stays open.
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->result(), 0);
}

// Runs each server test of this suite once for every backend that Backends() returns; the two
// plain tests above need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, SelPartFormsOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
