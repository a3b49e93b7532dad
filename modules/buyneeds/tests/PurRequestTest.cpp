// The purchase requisition's data module TPurRequestDM on a logged-in
// shell of the in-process server (both backends): the lead-time rule
// (half to even), quantities not above 0 refused, the suggested price, the
// demand replacing the lines, quotation and past prices into a line with
// totals to the fen (a foreign past price made local at its rate), the
// totals after deletes, and the validation texts in order.

#include "documents/tests/BillTestFixture.h"
#include "modules/buyneeds/PurRequestDM.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

class TReqTestDM : public Viewed<TPurRequestDM> {
public:
    double N(int row, const char* field) { return QString::fromStdString(L(row, field)).toDouble(); }
    // Item `partID` of the header plant into the row after the lines, with
    // a typed quantity.
    void Take(int partID, const char* qty)
    {
        if (cdsItem.RecordCount() < LineCount() + 1) {
            cdsItem.Append();
            cdsItem.Post();
        }
        cdsItem.SetRecNo(LineCount() + 1);
        OpenBuyItem(partID, cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString());
        TakeItemIntoLine();
        Variant value{QString::fromLatin1(qty)};
        QString error;
        bool failed = false;
        QtyChanged(value, error, failed);
        EXPECT_FALSE(failed) << error.toStdString();
    }
};

// A one-row dataset of the given fields and values.
void Row(ClientDataSet& ds, std::initializer_list<std::pair<const char*, Variant>> values)
{
    for (const auto& [name, value] : values) {
        const platform::FieldType type = value.Type() == platform::VariantType::String ? platform::FieldType::WideString
                                         : value.Type() == platform::VariantType::DateTime ? platform::FieldType::DateTime
                                         : value.Type() == platform::VariantType::Integer ? platform::FieldType::Integer
                                                                                          : platform::FieldType::Float;
        ds.GetFieldDefs().Add(QLatin1String(name), type, type == platform::FieldType::WideString ? 64 : 0);
    }
    ds.CreateDataSet();
    ds.Append();
    for (const auto& [name, value] : values)
        ds.FieldByName(QLatin1String(name)).SetValue(value);
    ds.Post();
}

class PurRequest : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& db = env->server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 3308, '采购申请', 1)"),
                   {Variant(PluginFixture::UserGroup)});
        db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂')"));
        db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')"));
        db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                                  "VALUES (1, 1, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 2, 'PC', 'Q', 1, 1, 'PC', 'Q', 1)"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, QtyDecimal, PriceDecimal, StockMag, IsBuy, "
            "LastDate) VALUES (1, 'A001', '螺丝', 'AC', 'PC', 2, 2, 1, 1, '2026-01-05'), "
            "(2, 'A002', '螺母', 'AC', 'PC', 2, 2, 1, 1, '2026-01-04')"));
        // Item 1 was last bought at 0 with a limit of 12; item 2 at 3.
        db.Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, LastPurPric, PurPricLimit) VALUES (1, 0, 12), (2, 3, 0)"));
        Relogin();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_Plant"));
        UseTwoDecimals();
    }
};

// PurDate = DemDate - fixed lead - round(Qty x variable lead), ties to even.
TEST(PurRequestLeadTime, HalvesRoundToEven)
{
    const struct {
        const char* qty;
        int fix, var;
        QDate expected;
    } cases[] = {
        {"2.5", 5, 1, QDate(2024, 3, 13)}, {"3.5", 5, 1, QDate(2024, 3, 11)}, {"2.6", 5, 1, QDate(2024, 3, 12)},
        {"1", 10, 0, QDate(2024, 3, 10)},  {"0.25", 0, 2, QDate(2024, 3, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qty);
        EXPECT_EQ(TPurRequestDM::LeadTimeDate(QDate(2024, 3, 20), c.fix, c.var, Decimal::FromVariant(Variant(QString::fromLatin1(c.qty)))),
                  c.expected);
    }
}

// The suggested price is LastPurPric, else PurPricLimit; quantities not
// above 0 are refused and change nothing; a typed quantity with a demand
// date moves PurDate by the rule; totals follow, and deleting lines takes
// their amounts out (the last leaves the total null).
TEST_P(PurRequest, PricesQuantitiesDatesAndTotals)
{
    TReqTestDM dm;
    dm.Start();
    EXPECT_EQ(dm.H("FTCode"), "01");
    EXPECT_EQ(dm.H("DocCur"), QXDllExport::SysValues.SysCur.toStdString());
    dm.Take(1, "10");
    dm.Take(2, "100");
    EXPECT_EQ(dm.N(1, "Price"), 12);
    EXPECT_EQ(dm.N(2, "Price"), 3);
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 420);

    dm.cdsItem.SetRecNo(1);
    for (const char* bad : {"0", "-2", ""}) {
        SCOPED_TRACE(bad);
        Variant value{QString::fromLatin1(bad)};
        QString error;
        bool failed = false;
        dm.QtyChanged(value, error, failed);
        EXPECT_TRUE(failed);
        EXPECT_EQ(error.toStdString(), "输入数量不能小于等于零。");
        EXPECT_EQ(dm.N(1, "Qty"), 10);
    }
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("FTFixLead")).SetAsInteger(5);
    dm.cdsItem.FieldByName(QStringLiteral("FTVarLead")).SetAsInteger(1);
    dm.cdsItem.Post();
    dm.DemDateEntered(Variant(platform::DateTime::FromDate(QDate(2024, 3, 20))));
    EXPECT_EQ(dm.L(1, "PurDate").substr(0, 10), "2024-03-05");
    Variant value{QStringLiteral("2.5")};
    QString error;
    bool failed = false;
    dm.QtyChanged(value, error, failed);
    EXPECT_EQ(dm.L(1, "PurDate").substr(0, 10), "2024-03-13");
    EXPECT_EQ(dm.N(1, "ItTotal"), 30);
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 330);

    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Delete();
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 300);
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Delete();
    EXPECT_EQ(dm.H("DocTotal"), "null");
}

// A quotation sets price, totals, the confirmed price and supplier and
// PurDate by its lead times; a past price in a foreign currency becomes
// local at its rate (15 at 7.5 -> 112.50) in Price and PurPrice alike.
TEST_P(PurRequest, QuotationAndHistoryPricesToTheFen)
{
    TReqTestDM dm;
    dm.Start();
    dm.Take(2, "3");
    dm.cdsItem.SetRecNo(1);
    dm.DemDateEntered(Variant(platform::DateTime::FromDate(QDate(2024, 3, 20))));
    ClientDataSet quote;
    Row(quote, {{"SupplierID", Variant(4)}, {"SuppCode", Variant(QStringLiteral("S04"))},
                {"SuppName", Variant(QStringLiteral("东方五金"))}, {"Price", Variant(1.235)}, {"FixLead", Variant(10)},
                {"VarLead", Variant(0)}});
    dm.TakeQuotation(quote);
    EXPECT_EQ(dm.N(1, "Price"), 1.235);
    EXPECT_EQ(dm.N(1, "ItTotal"), 3.71);
    EXPECT_EQ(dm.N(1, "PurItTotal"), 3.71);
    EXPECT_EQ(dm.L(1, "SuppCode") + dm.L(1, "SuppName"), "S04东方五金");
    EXPECT_EQ(dm.L(1, "PurDate").substr(0, 10), "2024-03-10");
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 3.71);

    ClientDataSet past;
    Row(past, {{"SupplierID", Variant(5)}, {"SuppCode", Variant(QStringLiteral("S05"))},
               {"DocSuppName", Variant(QStringLiteral("海外供应"))}, {"Price", Variant(15.0)},
               {"ItCur", Variant(QStringLiteral("USD"))}, {"ExchRate", Variant(7.5)}});
    dm.TakeHistoryPrice(past);
    EXPECT_EQ(dm.N(1, "Price"), 112.5);
    EXPECT_EQ(dm.N(1, "PurPrice"), 112.5);
    EXPECT_EQ(dm.N(1, "ItTotal"), 337.5);
    EXPECT_EQ(dm.L(1, "SuppName"), "海外供应");
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 337.5);
}

// Demand replaces the lines (the total is the new lines' sum); an empty
// choice keeps them.
TEST_P(PurRequest, DemandReplacesTheLines)
{
    TReqTestDM dm;
    dm.Start();
    dm.Take(1, "10");
    ClientDataSet demand;
    demand.GetFieldDefs().Add(QStringLiteral("DemID"), platform::FieldType::Integer);
    demand.GetFieldDefs().Add(QStringLiteral("PartID"), platform::FieldType::Integer);
    demand.GetFieldDefs().Add(QStringLiteral("ItDesc"), platform::FieldType::WideString, 64);
    demand.GetFieldDefs().Add(QStringLiteral("UMCode"), platform::FieldType::WideString, 8);
    demand.GetFieldDefs().Add(QStringLiteral("UMName"), platform::FieldType::WideString, 16);
    demand.GetFieldDefs().Add(QStringLiteral("OpenQty"), platform::FieldType::Float);
    demand.GetFieldDefs().Add(QStringLiteral("DemDate"), platform::FieldType::DateTime);
    demand.GetFieldDefs().Add(QStringLiteral("PlanBegin"), platform::FieldType::DateTime);
    demand.CreateDataSet();
    for (const auto& [id, part, qty] : {std::tuple{501, 2, 4.0}, std::tuple{502, 2, 6.0}}) {
        demand.Append();
        demand.FieldByName(QStringLiteral("DemID")).SetAsInteger(id);
        demand.FieldByName(QStringLiteral("PartID")).SetAsInteger(part);
        demand.FieldByName(QStringLiteral("ItDesc")).SetAsString(QStringLiteral("螺母"));
        demand.FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("PC"));
        demand.FieldByName(QStringLiteral("UMName")).SetAsString(QStringLiteral("个"));
        demand.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(qty);
        demand.FieldByName(QStringLiteral("DemDate")).SetValue(Variant(platform::DateTime::FromDate(QDate(2024, 3, 20))));
        demand.FieldByName(QStringLiteral("PlanBegin")).SetValue(Variant(platform::DateTime::FromDate(QDate(2024, 3, 1))));
        demand.Post();
    }
    dm.TakeDemand(demand, {});
    EXPECT_EQ(dm.LineCount(), 1);
    dm.TakeDemand(demand, {502, 501});
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(dm.L(1, "BaseIt"), "502");
    dm.cdsItem.SetRecNo(1);
    EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("FromMRP")).AsBoolean());
    EXPECT_EQ(dm.N(1, "Qty"), 6);
    EXPECT_EQ(dm.N(1, "DemQty"), 6);
    EXPECT_EQ(dm.L(1, "PurDate").substr(0, 10), "2024-03-01");
    EXPECT_EQ(dm.N(2, "ItTotal"), 12);
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 30);
}

// The checks in order, each naming what is missing.
TEST_P(PurRequest, ValidationTextsInOrder)
{
    TReqTestDM dm;
    dm.Start();
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.CheckErrorText().toStdString(), "需要输入凭证行数据！");
    dm.Take(2, "1");
    const struct {
        const char* field;
        Variant value;
        const char* text;
    } steps[] = {
        {"ItDesc", Variant(QString()), "需要输入存货描述。"},
        {"Qty", Variant(0), "需要输入请购数量。"},
        {"Price", Variant(0), "需要输入存货单价。"},
        {"UMCode", Variant(QString()), "需要输入存货的计量单位。"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.field);
        TReqTestDM one;
        one.Start();
        one.Take(2, "1");
        one.cdsItem.SetRecNo(1);
        one.cdsItem.Edit();
        one.cdsItem.FieldByName(QLatin1String(s.field)).SetValue(s.value);
        one.cdsItem.Post();
        EXPECT_FALSE(one.Validate());
        EXPECT_EQ(one.CheckErrorText().toStdString(), s.text);
    }
    EXPECT_TRUE(dm.Validate()) << dm.CheckErrorText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, PurRequest, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
