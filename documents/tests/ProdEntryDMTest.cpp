// The production bill data module on a logged-in shell of the in-process
// server, on the issue to production's providers (QX_INVDocLineUse,
// QX_INVDocLineUseIt), the bill of materials (T0720100, T0720120) and the
// product list QX_BMListProduct, on both backends: quotas from the bill of
// materials and the product quantity's recomputation, the 6-decimal plant
// price of PriceFor "2", typed product codes and the product picker.

#include "documents/dialogs/SelProductForm.h"
#include "documents/stock/ProdEntryDM.h"
#include "documents/tests/StockBillTestDM.h"
#include "framework/QXDllExportHelpers.h"
#include "testing/ModalSteps.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

class TProdTestDM : public StockViewed<TProdEntryDM> {
public:
    TProdTestDM() : StockViewed<TProdEntryDM>(nullptr, 3526)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_INVDocLineUse"));
        cdsItem.SetProviderName(QStringLiteral("QX_INVDocLineUseIt"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_INVDocLineUse"));
    }
    // Product 9 with base quantity `base` and `produced` made.
    void Product(const char* base, const char* produced)
    {
        SetHeader("DocPartID", Variant(9));
        SetHeader("MakeBQty", Variant(QString::fromLatin1(base)));
        SetHeader("DocQty", Variant(QString::fromLatin1(produced)));
    }
};

class ProdEntry : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& db = env->server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂')"));
        db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库')"));
        db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')"));
        db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                                  "VALUES (1, 1, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', 'Q', 1, 12, 'PC', 'Q', 12)"));
        // Materials 1 and 2 (2 outside the bill of materials); products 9,
        // 10 and 11 made in-house ("P1" matches 10 and 11).
        db.Execute(QStringLiteral(
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, CuxUM, QtyDecimal, PriceDecimal, "
            "PlanCost, StockMag, IsMake, IsPhantom, LastDate) VALUES "
            "(1, 'A001', '钢板', 'AC', 'PC', 'BOX', 2, 2, 8, 1, 0, 0, '2026-01-05'), "
            "(2, 'A002', '油漆', 'AC', 'PC', NULL, 2, 2, 5, 1, 0, 0, '2026-01-04'), "
            "(9, 'P9', '机柜', 'AC', 'PC', NULL, 0, 2, 90, 1, 1, 0, '2026-01-03'), "
            "(10, 'P10', '机箱', 'AC', 'PC', NULL, 0, 2, 60, 1, 1, 0, '2026-01-02'), "
            "(11, 'P11', '虚拟件', 'AC', 'PC', NULL, 0, 2, 10, 1, 1, 1, '2026-01-01')"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, InvAvgPrice, InvLastDate) VALUES "
            "(1, '01', 'W1', 'PC', 'BOX', 500, 9, '2026-02-05'), (2, '01', 'W1', 'PC', NULL, 300, 5, '2026-02-03')"));
        // The plant's average price of item 1 is 100 a box of 12.
        db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTAvgPrice) VALUES "
                                  "(1, '01', 'BOX', 100), (2, '01', 'PC', 5), (9, '01', 'PC', 0), (10, '01', 'PC', 0), "
                                  "(11, '01', 'PC', 0)"));
        db.Execute(QStringLiteral("INSERT INTO T0720100 (ProductID, MakeBQty) VALUES (9, 10), (10, 1), (11, 1)"));
        db.Execute(QStringLiteral("INSERT INTO T0720120 (ProductID, PartID, Qty) VALUES (9, 1, 2), (10, 1, 3), (11, 1, 1)"));
        Relogin();
        UseTwoDecimals();
        SetPriceFor("0");
    }
    void SetPriceFor(const char* priceFor)
    {
        ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("PriceFor")).SetAsString(QLatin1String(priceFor));
        init.Post();
    }
};

TEST(ProductionQuota, LineQuantityFromQuota)
{
    const auto qty = [](const char* produced, const char* quota, const char* base, int digits) {
        return ProductionQuota::LineQty(*Decimal::FromString(QString::fromLatin1(produced)), *Decimal::FromString(QString::fromLatin1(quota)),
                                        *Decimal::FromString(QString::fromLatin1(base)), digits)
            .ToString()
            .toStdString();
    };
    EXPECT_EQ(qty("25", "2", "10", 2), "5");
    EXPECT_EQ(qty("25", "2", "0", 2), "50");      // base 0 counts as 1
    EXPECT_EQ(qty("10", "1", "3", 2), "3.33");
    EXPECT_EQ(qty("5", "1", "2", 0), "3");         // half away from zero
}

// Quantities taken from a sales order line (100 ordered, 30 delivered, 5
// returned, 20 scheduled; 10 packs of 10, 2 scheduled) and from a plan line.
TEST(ProductionTake, OrderAndPlanLineQuantities)
{
    using platform::FieldType;
    ClientDataSet order;
    for (const char* name : {"Qty", "DeliveryQty", "ReturnQty", "MakeQty", "MakeEnter", "PackQty", "MakePackQty",
                             "MakePackEnter", "PackUMRate"})
        order.AddField(QLatin1String(name), FieldType::Float, 0);
    order.AddField(QStringLiteral("QtyDecimal"), FieldType::Integer, 0);
    order.AddField(QStringLiteral("PackQtyToInt"), FieldType::Boolean, 0);
    order.AddField(QStringLiteral("DynamicUM"), FieldType::Boolean, 0);
    order.CreateDataSet();
    order.Append();
    const std::pair<const char*, double> values[] = {{"Qty", 100},   {"DeliveryQty", 30}, {"ReturnQty", 5}, {"MakeQty", 20},
                                                     {"MakeEnter", 0}, {"PackQty", 10},   {"MakePackQty", 2}, {"MakePackEnter", 0},
                                                     {"PackUMRate", 10}, {"QtyDecimal", 2}};
    for (const auto& [name, value] : values)
        order.FieldByName(QLatin1String(name)).SetAsFloat(value);
    order.FieldByName(QStringLiteral("PackQtyToInt")).SetAsBoolean(false);
    order.FieldByName(QStringLiteral("DynamicUM")).SetAsBoolean(false);
    order.Post();
    const auto take = [&](double rate, bool received) {
        const ProductionTake::Quantities q = ProductionTake::FromOrderLine(order, Decimal::FromDouble(rate), received);
        return (q.pack.ToString() + u'/' + q.qty.ToString()).toStdString();
    };
    EXPECT_EQ(take(5, false), "8/40");         // 8 packs of 5
    EXPECT_EQ(take(10, false), "5.5/55");      // 80 capped to the 55 open
    order.Edit();
    order.FieldByName(QStringLiteral("PackQtyToInt")).SetAsBoolean(true);
    order.Post();
    EXPECT_EQ(take(10, false), "6/55");
    // Received 10 straight from the order (1 pack): 45 open for a receipt.
    order.Edit();
    order.FieldByName(QStringLiteral("MakeEnter")).SetAsFloat(10);
    order.FieldByName(QStringLiteral("MakePackEnter")).SetAsFloat(1);
    order.FieldByName(QStringLiteral("PackQtyToInt")).SetAsBoolean(false);
    order.Post();
    EXPECT_EQ(take(10, true), "4.5/45");
    EXPECT_EQ(take(10, false), "5.5/55");
    // An item without a pack unit: no packs, the open quantity is taken.
    order.Edit();
    for (const char* name : {"PackQty", "MakePackQty", "MakePackEnter", "PackUMRate"})
        order.FieldByName(QLatin1String(name)).SetAsFloat(0);
    order.Post();
    EXPECT_EQ(take(0, false), "0/55");
    EXPECT_EQ(take(0, true), "0/45");

    ClientDataSet plan;
    for (const char* name : {"PackQty", "Qty", "WorkPack", "WorkQty", "CompPack", "CompQty"})
        plan.AddField(QLatin1String(name), FieldType::Float, 0);
    plan.CreateDataSet();
    plan.Append();
    const std::pair<const char*, double> planned[] = {{"PackQty", 10}, {"Qty", 100}, {"WorkPack", 0}, {"WorkQty", 0},
                                                      {"CompPack", 3}, {"CompQty", 30}};
    for (const auto& [name, value] : planned)
        plan.FieldByName(QLatin1String(name)).SetAsFloat(value);
    plan.Post();
    auto q = ProductionTake::FromPlanLine(plan, Decimal::FromInteger(10));
    EXPECT_EQ((q.pack.ToString() + u'/' + q.qty.ToString()).toStdString(), "7/70");
    plan.Edit();
    plan.FieldByName(QStringLiteral("WorkPack")).SetAsFloat(2);
    plan.FieldByName(QStringLiteral("WorkQty")).SetAsFloat(20);
    plan.Post();
    q = ProductionTake::FromPlanLine(plan, Decimal::FromInteger(10));
    EXPECT_EQ((q.pack.ToString() + u'/' + q.qty.ToString()).toStdString(), "2/20");
}

// The quota step: an item of the product's bill of materials takes its
// quota and the quantity produced x quota / base; a new product quantity
// recomputes only the lines with a quota and replaces their amounts in the
// total; a quantity of 0 changes nothing; a base of 0 counts as 1.
TEST_P(ProdEntry, QuotaFollowsTheProductQuantity)
{
    TProdTestDM dm;
    dm.Start();
    dm.Product("10", "25");
    dm.Take(1);
    dm.Take(2, "7");
    EXPECT_EQ(dm.L(1, "DEQty"), "2");
    EXPECT_EQ(dm.L(1, "Qty"), "5");
    EXPECT_EQ(dm.L(1, "PackQty"), "0.42");        // 5 pieces of boxes of 12
    EXPECT_EQ(dm.L(2, "DEQty"), "null");          // not in the bill of materials
    EXPECT_EQ(dm.L(2, "Qty"), "7");
    EXPECT_EQ(dm.H("DocTotal"), "75");            // 5 x 8 + 7 x 5

    dm.ProductQtyChanged(Decimal::FromInteger(50));
    EXPECT_EQ(dm.H("DocQty"), "50");
    EXPECT_EQ(dm.L(1, "Qty"), "10");
    EXPECT_EQ(dm.L(2, "Qty"), "7");
    EXPECT_EQ(dm.H("DocTotal"), "115");

    dm.ProductQtyChanged(Decimal());
    EXPECT_EQ(dm.L(1, "Qty"), "10");
    EXPECT_EQ(dm.H("DocTotal"), "115");

    dm.SetHeader("MakeBQty", Variant(0));
    dm.ProductQtyChanged(Decimal::FromInteger(3));
    EXPECT_EQ(dm.L(1, "Qty"), "6");
    EXPECT_EQ(dm.H("DocTotal"), "83");

    // A typed quota: the line's quantity follows.
    dm.cdsItem.SetRecNo(2);
    dm.QuotaEntered(Decimal::FromInteger(4));
    EXPECT_EQ(dm.L(2, "DEQty"), "4");
    EXPECT_EQ(dm.L(2, "Qty"), "12");
}

// PriceFor "2": the plant average price per stock unit to 6 decimals (not
// to the item's 2, which the line amounts apply afterwards); a
// zero quantity is shown empty after the line amounts.
TEST_P(ProdEntry, PlantPriceToSixDecimalsAndZeroQuantityNull)
{
    SetPriceFor("2");
    TProdTestDM dm;
    dm.Start();
    // The item's fill alone (the line amounts then round the price to the
    // item's price decimals).
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(1);
    dm.OpenWarehouseItem(1, QStringLiteral("01"), QStringLiteral("W1"));
    dm.ItemChanged();
    // 100 a box of 12 to 6 decimals; the line's price field keeps 4.
    EXPECT_EQ(dm.L(1, "Price"), "8.3333");
    dm.cdsItem.Cancel();
    dm.Take(1, "0");
    EXPECT_EQ(dm.L(1, "Price"), "8.33");
    EXPECT_EQ(dm.L(1, "Qty"), "null");
    EXPECT_EQ(dm.L(1, "ItTotal"), "null");
}

// A typed product code: one made item is taken with its base quantity;
// none (an item not made in-house) is refused and clears the product; two
// open the picker with the text.
TEST_P(ProdEntry, TypedProductCodeTakesOneRefusesNoneAndPicksAmongTwo)
{
    struct Case {
        const char* typed;
        bool pick;
        const char* value;
        const char* product;
        const char* base;
        const char* error;
    } cases[] = {
        {"P9", false, "P9", "9", "10", ""},
        {"P1", true, "P10", "10", "1", ""},        // P10 and P11: the picker, P10 chosen
        {"P11", false, "P11", "11", "1", ""},
        {"A001", false, "A001", "null", "null", "输入产品编码无效。"},   // not made in-house
        {"X'", false, "X'", "null", "null", "输入产品编码无效。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TProdTestDM dm;
        dm.Start();
        Variant value{QString::fromUtf8(c.typed)};
        QString error;
        bool failed = false;
        QString shown;
        tallytest::ModalSteps steps{{QStringLiteral("SelProductForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelProductForm&>(d);
                                         shown = picker.edValue->text();
                                         picker.cdsData->Locate(QStringLiteral("PartID"), Variant(10));
                                         picker.Choose();
                                     }}};
        dm.ProductCodeEntered(value, error, failed);
        EXPECT_EQ(steps.Finished(), c.pick);
        if (c.pick) {
            EXPECT_EQ(shown.toStdString(), c.typed);
        }
        EXPECT_EQ(value.ToString().toStdString(), c.value);
        EXPECT_EQ(error.toStdString(), c.error);
        EXPECT_EQ(dm.H("DocPartID"), c.product);
        EXPECT_EQ(dm.H("MakeBQty"), c.base);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ProdEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
