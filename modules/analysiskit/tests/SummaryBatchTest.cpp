// The summary batch on the in-process server, SQLite and PostgreSQL: a
// session source of order lines of two customers and two items (one with
// sales data in boxes of 12 pieces, one without), grouped by customer then
// item with titles and subtotals.

#include "modules/analysiskit/Levels.h"
#include "modules/analysiskit/SummaryBatch.h"

#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "modules/analysiskit/tests/AnalysisFixture.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;

namespace tallytest {
namespace {

const char* const Create =
    "IF object_id('tempdb..#TSalCollect') is not null DROP TABLE #TSalCollect\n"
    "SELECT CAST(NULL AS nvarchar(38)) AS RowID, CAST(NULL AS nvarchar(20)) AS CustCode, "
    "CAST(NULL AS nvarchar(100)) AS CustName, CAST(NULL AS nvarchar(40)) AS PartCode, "
    "CAST(NULL AS nvarchar(8)) AS UMCode, CAST(NULL AS nvarchar(20)) AS UMName, CAST(NULL AS nvarchar(8)) AS PackUM, "
    "CAST(NULL AS nvarchar(20)) AS PackUMName, "
    "CAST(NULL AS nvarchar(200)) AS PartDesc, CAST(NULL AS numeric(19, 6)) AS Qty, "
    "CAST(NULL AS numeric(19, 6)) AS PackQty, CAST(NULL AS numeric(19, 2)) AS ItTotal, "
    "CAST(NULL AS numeric(19, 2)) AS ItTotalFC, CAST(NULL AS numeric(19, 6)) AS ValuePercent, "
    "CAST(NULL AS numeric(19, 6)) AS AvgPrice, CAST(NULL AS numeric(19, 6)) AS AvgPriceFC, "
    "CAST(NULL AS integer) AS DocMonth, CAST(NULL AS nvarchar(256)) AS ItemCode, "
    "CAST(NULL AS integer) AS ObjType, CAST(NULL AS nvarchar(20)) AS ObjName, CAST(NULL AS nvarchar(20)) AS FTCode, "
    "CAST(NULL AS nvarchar(20)) AS WHCode, CAST(NULL AS nvarchar(50)) AS WHName, CAST(NULL AS nvarchar(100)) AS DefProp0, "
    "CAST(NULL AS integer) AS CustomerID, CAST(NULL AS integer) AS PartID, CAST(NULL AS integer) AS DataType "
    "INTO #TSalCollect WHERE 1=-1\n";

const char* const Source =
    "IF object_id('tempdb..#Lines') is not null DROP TABLE #Lines\n"
    "SELECT CAST(1 AS integer) AS CustomerID, CAST(1 AS integer) AS PartID, CAST('PCS' AS nvarchar(8)) AS UMCode, "
    "CAST(NULL AS nvarchar(8)) AS PackUM, CAST(24 AS numeric(19, 6)) AS Qty, CAST(0 AS numeric(19, 6)) AS PackQty, "
    "CAST(300 AS numeric(19, 2)) AS ItTotal, CAST(300 AS numeric(19, 2)) AS ItTotalFC, CAST(3 AS integer) AS DocMonth, "
    "CAST(8101 AS integer) AS ObjType, CAST('' AS nvarchar(20)) AS FTCode, CAST('W1' AS nvarchar(20)) AS WHCode, "
    "CAST('红' AS nvarchar(100)) AS DefProp0 INTO #Lines\n"
    "INSERT INTO #Lines VALUES (1, 2, 'KG', NULL, 0.125, 0, 100, 100, 11, 8101, '', 'W2', NULL)\n"
    "INSERT INTO #Lines VALUES (2, 2, 'KG', NULL, 1, 0, 1200, 1200, 3, 8101, '', 'W1', '')\n";

class SummaryBatchTest : public AnalysisServerTest {
protected:
    QList<const char*> Seed() const override
    {
        return {
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C01', '华东商贸')",
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (2, 'C02', '华南商贸')",
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (3, 'C03', '华北商贸')",
            "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')",
            "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '盒', 'Q')",
            "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('KG', '千克', 'W')",
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (1, 'A1', '螺栓', 'PCS')",
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (2, 'B2', '钢丝', 'KG')",
            "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
            "VALUES (10, 1, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1)",
            "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
            "VALUES (11, 1, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)",
            "INSERT INTO T0101012 (SalPartID, SalUM) VALUES (1, 'BOX')",
            "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '', 'W1', '一号库')",
            "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (2, '', 'W2', '二号库')"};
    }

    // A master level keyed by its own id column: code and name from the master row.
    static analysiskit::Level Master(const char* key, const char* code, const char* name, const char* table)
    {
        analysiskit::Level l;
        l.keys = {QString::fromLatin1(key)};
        l.nameColumn = QString::fromLatin1(name);
        l.codeSql = QStringLiteral("TR.%1").arg(QLatin1StringView(code));
        l.master = QString::fromLatin1(table);
        l.setColumns = QStringLiteral("%1 = TR.%1, %2 = TR.%2").arg(QLatin1StringView(code), QLatin1StringView(name));
        return l;
    }
    static analysiskit::Level Customer() { return Master("CustomerID", "CustCode", "CustName", "T0108010"); }
    static analysiskit::Level Item() { return *analysiskit::LevelFor(analysiskit::SalesSide(), QStringLiteral("PartCode")); }
    static analysiskit::Level Month()
    {
        analysiskit::Level l;
        l.kind = analysiskit::Level::Kind::Month;
        l.keys = {QStringLiteral("DocMonth")};
        l.nameColumn = QStringLiteral("DocMonth");
        return l;
    }

    analysiskit::SummarySpec Spec(QList<analysiskit::Level> levels)
    {
        analysiskit::SummarySpec spec;
        spec.objType = 8150;
        spec.createText = QString::fromUtf8(Create);
        spec.table = QStringLiteral("#TSalCollect");
        spec.sourceTable = QStringLiteral("#TSalCollectSource");
        spec.sourceSql = QStringLiteral("(SELECT * FROM #Lines)");
        spec.lineSource = true;
        spec.units = {QStringLiteral("T0101012"), QStringLiteral("SalPartID"), QStringLiteral("SalUM"),
                      QStringLiteral("SalPackUM")};
        spec.qtyColumns = {QStringLiteral("Qty")};
        spec.sumColumns = {QStringLiteral("Qty"), QStringLiteral("PackQty"), QStringLiteral("ItTotal"),
                           QStringLiteral("ItTotalFC")};
        spec.valueColumn = QStringLiteral("ItTotal");
        spec.levels = std::move(levels);
        return spec;
    }

    // The rows in the list's order: DataType|CustName|PartDesc or month|Qty|ItTotal|share|AvgPrice.
    // Runs the source and the report's batch and opens the report table in the list's order.
    void Load(const analysiskit::SummarySpec& spec, ClientDataSet& set)
    {
        session->Call(QStringLiteral("ExecuteBatch"), {Variant(QString::fromUtf8(Source))});
        session->Call(QStringLiteral("ExecuteBatch"), {Variant(analysiskit::SummaryBatch(spec))});
        const QString error = session->Call(QStringLiteral("GetLastErrorInfo")).ToString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        set.SetRemoteServer(session.get());
        set.SetProviderName(QStringLiteral("QX_SALCollect"));
        set.SetCommandText(QStringLiteral("WHERE (1 = 1) ORDER BY ItemCode, DataType"));
        set.Open();
    }

    QStringList Rows(const analysiskit::SummarySpec& spec, const QString& third = QStringLiteral("PartDesc"))
    {
        ClientDataSet set;
        Load(spec, set);
        QStringList out;
        const auto text = [&](const char* name) { return FieldText(set.FieldByName(QString::fromLatin1(name))); };
        for (set.First(); !set.Eof(); set.Next())
            out << QStringList{text("DataType"), text("CustName"), text(third.toLatin1().constData()), text("Qty"),
                               text("ItTotal"), text("ValuePercent"), text("AvgPrice")}
                       .join(u'|');
        return out;
    }

};

// Customer then item, titles and subtotals on: quantities in the item's
// sales unit (24 PCS = 2 BOX; an item without sales data keeps 0.125 KG),
// shares of the grand total (25 % for C01), "小计" and "累计".
TEST_P(SummaryBatchTest, CustomerThenItemWithTitlesAndSubtotals)
{
    auto spec = Spec({Customer(), Item()});
    spec.titles = true;
    spec.subtotals = true;
    EXPECT_EQ(Rows(spec), (QStringList{
                              "-1|华东商贸|||||",
                              "0|华东商贸|螺栓|2|300|18.75|150",
                              "0|华东商贸|钢丝|0.125|100|6.25|800",
                              "1|华东商贸|小计|2.125|400|25|188.235294",
                              "-1|华南商贸|||||",
                              "0|华南商贸|钢丝|1|1200|75|1200",
                              "1|华南商贸|小计|1|1200|75|1200",
                              "1000|累计||3.125|1600|100|512",
                          }));
    // The item rows name the unit their quantities are in: the sales unit, else the item's own.
    EXPECT_EQ(Rows(spec, QStringLiteral("UMName")).filter(QStringLiteral("0|华")),
              (QStringList{"0|华东商贸|盒|2|300|18.75|150", "0|华东商贸|千克|0.125|100|6.25|800", "0|华南商贸|千克|1|1200|75|1200"}));
}

// One level: detail rows and the grand total only; a month level sorts
// month 3 before month 11; no level and no source row give no row at all.
TEST_P(SummaryBatchTest, OneLevelMonthsAndEmptyResults)
{
    auto spec = Spec({Customer()});
    spec.titles = true;
    spec.subtotals = true;
    EXPECT_EQ(Rows(spec), (QStringList{"0|华东商贸||2.125|400|25|188.235294", "0|华南商贸||1|1200|75|1200",
                                       "1000|累计||3.125|1600|100|512"}));
    auto months = Spec({Month()});
    EXPECT_EQ(Rows(months, QStringLiteral("DocMonth")),
              (QStringList{"0||3|3|1500|93.75|500", "0||11|0.125|100|6.25|800", "1000||-1|3.125|1600|100|512"}));
    EXPECT_TRUE(Rows(Spec({})).isEmpty());
    auto none = Spec({Customer()});
    none.noRight = true;
    EXPECT_TRUE(Rows(none).isEmpty());
}

// The sales side's shared levels: document kind, warehouse (two key
// columns) and an item property, whose empty values group under "-" and
// sort with their group; a line source is chosen by the item-side levels.
TEST_P(SummaryBatchTest, KindWarehouseAndPropertyLevels)
{
    QList<analysiskit::Level> levels;
    for (const char* code : {"ObjType", "WHCode", "DefProp0"})
        levels << *analysiskit::LevelFor(analysiskit::SalesSide(), QString::fromLatin1(code));
    auto spec = Spec(levels);
    spec.subtotals = true;
    // In warehouse W1 the empty property ("-") sorts before "红"; W2's
    // line has none either; the kind's subtotal shows "小计" as warehouse.
    EXPECT_EQ(Rows(spec, QStringLiteral("WHName")), (QStringList{
                                                       "0||一号库|1|1200|75|1200",
                                                       "0||一号库|2|300|18.75|150",
                                                       "2||一号库|3|1500|93.75|500",
                                                       "0||二号库|0.125|100|6.25|800",
                                                       "2||二号库|0.125|100|6.25|800",
                                                       "1||小计|3.125|1600|100|512",
                                                       "1000|||3.125|1600|100|512",
                                                   }));
    EXPECT_FALSE(analysiskit::LevelFor(analysiskit::SalesSide(), QStringLiteral("SuppCode")));
    EXPECT_TRUE(analysiskit::LevelFor(analysiskit::PurchaseSide(), QStringLiteral("SuppCode")));
    EXPECT_TRUE(analysiskit::NeedsLines({QStringLiteral("CustCode"), QStringLiteral("DefProp3")}));
    EXPECT_FALSE(analysiskit::NeedsLines({QStringLiteral("CustCode"), QStringLiteral("DocMonth")}));
}

// The month pivot of 2024, months 3 to 5: one column per month, TotalSUM the
// sum of the months shown, no share; a line of another year or month is out.
TEST_P(SummaryBatchTest, MonthPivot)
{
    auto spec = Spec({Customer()});
    spec.createText = QStringLiteral(
        "IF object_id('tempdb..#TSalCollect') is not null DROP TABLE #TSalCollect\n"
        "SELECT CAST(NULL AS nvarchar(38)) AS RowID, CAST(NULL AS nvarchar(20)) AS CustCode, "
        "CAST(NULL AS nvarchar(100)) AS CustName, CAST(NULL AS numeric(19, 6)) AS JanSUM, "
        "CAST(NULL AS numeric(19, 6)) AS FebSUM, CAST(NULL AS numeric(19, 6)) AS MarSUM, "
        "CAST(NULL AS numeric(19, 6)) AS AprSUM, CAST(NULL AS numeric(19, 6)) AS MaySUM, "
        "CAST(NULL AS numeric(19, 6)) AS JunSUM, CAST(NULL AS numeric(19, 6)) AS JulSUM, "
        "CAST(NULL AS numeric(19, 6)) AS AugSUM, CAST(NULL AS numeric(19, 6)) AS SepSUM, "
        "CAST(NULL AS numeric(19, 6)) AS OctSUM, CAST(NULL AS numeric(19, 6)) AS NovSUM, "
        "CAST(NULL AS numeric(19, 6)) AS DecSUM, CAST(NULL AS numeric(19, 6)) AS TotalSUM, "
        "CAST(NULL AS nvarchar(256)) AS ItemCode, CAST(NULL AS integer) AS CustomerID, "
        "CAST(NULL AS integer) AS DataType INTO #TSalCollect WHERE 1=-1\n");
    spec.sourceSql = QStringLiteral("(SELECT L.*, CASE WHEN L.DocMonth = 11 THEN 2023 ELSE 2024 END AS DocYear FROM #Lines L)");
    spec.condition = QStringLiteral("DocYear = 2024 AND DocMonth >= 3 AND DocMonth <= 5");
    analysiskit::SetMonthPivot(spec, QStringLiteral("Qty"));
    ClientDataSet set;
    Load(spec, set);
    QStringList rows;
    for (set.First(); !set.Eof(); set.Next()) {
        QStringList cells{set.FieldByName(QStringLiteral("CustName")).AsString()};
        for (const char* c : {"FebSUM", "MarSUM", "AprSUM", "TotalSUM"}) {
            const platform::Field& f = set.FieldByName(QString::fromLatin1(c));
            cells << (f.IsNull() ? QString() : platform::Decimal::FromVariant(f.Value()).Round(3).ToString());
        }
        rows << cells.join(u'|');
    }
    // Customer 1: 2 boxes in March (its November line is of 2023); customer 2: 1 in March;
    // months without a value are empty.
    EXPECT_EQ(rows, (QStringList{"华东商贸||2||2", "华南商贸||1||1", "累计||3||3"}));
}

// The year comparison by customer, 2024 against 2023: 100 against 80 gives 20
// and 25 %, 80 against 100 -20 and -20 %; equal totals leave difference and change empty ("不适用"); the
// margin row is the ratio of the group's sums (C02 2024: 26 % where its rows'
// margins add up to 100 %), its names empty.
TEST_P(SummaryBatchTest, YearComparison)
{
    auto spec = Spec({Customer()});
    spec.lineSource = false;
    spec.createText = QStringLiteral(
        "IF object_id('tempdb..#TSalCollect') is not null DROP TABLE #TSalCollect\n"
        "SELECT CAST(NULL AS nvarchar(38)) AS RowID, CAST(NULL AS nvarchar(20)) AS CustCode, "
        "CAST(NULL AS nvarchar(100)) AS CustName, CAST(NULL AS numeric(19, 6)) AS YearSUM, "
        "CAST(NULL AS numeric(19, 6)) AS ComparativeSUM, CAST(NULL AS numeric(19, 6)) AS DifferenceSUM, "
        "CAST(NULL AS numeric(19, 2)) AS Percentage, CAST(NULL AS nvarchar(256)) AS ItemCode, "
        "CAST(NULL AS integer) AS FieldNo, CAST(NULL AS nvarchar(64)) AS FieldDesc, "
        "CAST(NULL AS integer) AS CustomerID, CAST(NULL AS integer) AS DataType INTO #TSalCollect WHERE 1=-1\n");
    spec.sourceSql = QStringLiteral(
        "(SELECT CAST(1 AS integer) AS CustomerID, CAST(2024 AS integer) AS DocYear, CAST(3 AS integer) AS DocMonth, "
        "CAST(100 AS numeric(19, 2)) AS ItTotal, CAST(10 AS numeric(19, 2)) AS GrosProfit "
        "UNION ALL SELECT 1, 2023, 3, 80, 40 UNION ALL SELECT 2, 2024, 3, 80, 8 "
        "UNION ALL SELECT 2, 2023, 3, 100, 0 UNION ALL SELECT 2, 2024, 4, 20, 18 "
        "UNION ALL SELECT 3, 2024, 3, 80, 0 UNION ALL SELECT 3, 2023, 3, 100, 0)");
    analysiskit::SetYearComparison(spec, 2024, 2023,
                                   {{0, QStringLiteral("销售金额"), QStringLiteral("ItTotal"), QString()},
                                    {8, QStringLiteral("毛利率 %"), QStringLiteral("GrosProfit"), QStringLiteral("ItTotal")}},
                                   {QStringLiteral("CustCode"), QStringLiteral("CustName")});
    ClientDataSet set;
    Load(spec, set);
    set.SetIndexFieldNames(QStringLiteral("ItemCode;FieldNo;DataType"));
    QStringList rows;
    for (set.First(); !set.Eof(); set.Next()) {
        QStringList cells{set.FieldByName(QStringLiteral("DataType")).AsString(), set.FieldByName(QStringLiteral("FieldNo")).AsString(),
                          set.FieldByName(QStringLiteral("CustName")).AsString()};
        for (const char* c : {"YearSUM", "ComparativeSUM", "DifferenceSUM", "Percentage"}) {
            const platform::Field& f = set.FieldByName(QString::fromLatin1(c));
            QString v = f.IsNull() ? QString() : platform::Decimal::FromVariant(f.Value()).Round(2).ToString();
            while (v.contains(u'.') && (v.endsWith(u'0') || v.endsWith(u'.')))
                v.chop(1);
            cells << v;
        }
        rows << cells.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{"0|0|华东商贸|100|80|20|25", "0|8||10|50|-40|-80", "0|0|华南商贸|100|100||",
                                 "0|8||26|||", "0|0|华北商贸|80|100|-20|-20", "0|8|||||", "1000|0|累计|280|280||",
                                 "1000|8||12.86|14.29|-1.43|-10"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, SummaryBatchTest, ::testing::ValuesIn(Backends()), BackendLabel);

} // namespace
} // namespace tallytest
