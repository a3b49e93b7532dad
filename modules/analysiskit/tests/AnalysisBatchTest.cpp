// The whole analysis batch over the real source providers, SQLite and
// PostgreSQL: sales and purchase orders of two years, customers and
// suppliers in districts under provinces, an item with sales and purchase
// units (boxes of 12 pieces), an item without them and one with a dynamic
// pack unit. Each report is asked for through SpecFor, as the forms ask.

#include "modules/analysiskit/PeriodCondition.h"
#include "modules/analysiskit/ReportTemplates.h"

#include "modules/analysiskit/tests/AnalysisFixture.h"
#include "platform/data/ClientDataSet.h"

using platform::ClientDataSet;
using platform::Variant;
using namespace analysiskit;

namespace tallytest {
namespace {

const char* const Masters[] = {
    // Districts: 江苏省 > 南京市 > 江宁区, 浙江省 > 杭州市.
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
    "VALUES ('P01', 10, 12, '01', '江苏省', '01.', NULL, 1)",
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
    "VALUES ('C0102', 10, 11, '02', '南京市', '01.02.', '01.', 2)",
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
    "VALUES ('X010203', 10, 13, '03', '江宁区', '01.02.03.', '01.02.', 3)",
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
    "VALUES ('P02', 10, 12, '02', '浙江省', '02.', NULL, 1)",
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
    "VALUES ('C0201', 10, 11, '01', '杭州市', '02.01.', '02.', 2)",
    "INSERT INTO T0100095 (AddressID, DistrictID) VALUES (1, 'X010203')",
    "INSERT INTO T0100095 (AddressID, DistrictID) VALUES (2, 'C0201')",
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, AddressID) VALUES (1, 'C01', '华东商贸', 1)",
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, AddressID) VALUES (2, 'C02', '浙江商贸', 2)",
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (3, 'C03', '零售客户')",
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, AddressID) VALUES (1, 'V01', '供应商一', 1)",
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, AddressID) VALUES (2, 'V02', '供应商二', 2)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '盒', 'Q')",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('KG', '千克', 'W')",
    // A1 in pieces, sold and bought in boxes of 12; B2 without sales or
    // purchase data; D3 sold in pieces with a dynamic pack unit.
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (1, 'A1', '螺栓', 'PCS')",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (2, 'B2', '钢丝', 'KG')",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, DynamicUM) VALUES (3, 'D3', '垫片', 'PCS', 1)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (10, 1, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (11, 1, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (12, 3, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (13, 3, 'BOX', 'Q', 1, 10, 'PCS', 'Q', 10)",
    "INSERT INTO T0101012 (SalPartID, SalUM, SalPackUM) VALUES (1, 'BOX', 'BOX')",
    "INSERT INTO T0101012 (SalPartID, SalUM, SalPackUM) VALUES (3, 'PCS', 'BOX')",
    "INSERT INTO T0101011 (PurPartID, PurUM, PurPackUM) VALUES (1, 'BOX', 'BOX')",
};

// Sales orders: 2024 approved and closed, one of 2023, a 2024 draft and a
// 2024 order in dollars; the three lines of order 1 add to 100.00 exactly.
const char* const Documents[] = {
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (1, 8101, 'SO1', '2024-03-05', 'AC', 1, 'C01', 'RMB', 100, 100)",
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (2, 8101, 'SO2', '2024-11-20', 'CL', 2, 'C02', 'RMB', 100.01, 100.01)",
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (3, 8101, 'SO3', '2023-03-10', 'AC', 1, 'C01', 'RMB', 50, 50)",
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (4, 8101, 'SO4', '2024-05-01', 'CG', 3, 'C03', 'RMB', 70, 70)",
    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (5, 8101, 'SO5', '2024-03-15', 'AC', 2, 'C02', 'USD', 65, 10)",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, PackUM, PackQty, ItTotal, ItTotalFC, OpenQty) "
    "VALUES (1, 1, 1, 'A1', 'PCS', 24, 'PCS', 24, 33.33, 33.33, 12)",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC, OpenQty) "
    "VALUES (1, 2, 2, 'B2', 'KG', 0.125, 33.33, 33.33, 0)",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, PackUM, PackQty, ItTotal, ItTotalFC, OpenQty) "
    "VALUES (1, 3, 3, 'D3', 'PCS', 7, 'PCS', 7, 33.34, 33.34, 0)",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, PackUM, PackQty, ItTotal, ItTotalFC, OpenQty) "
    "VALUES (2, 1, 1, 'A1', 'BOX', 1, 'BOX', 1, 100.01, 100.01, 0)",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC, OpenQty) "
    "VALUES (3, 1, 1, 'A1', 'PCS', 12, 50, 50, 0)",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC, OpenQty) "
    "VALUES (4, 1, 2, 'B2', 'KG', 3, 70, 70, 0)",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC, OpenQty) "
    "VALUES (5, 1, 2, 'B2', 'KG', 1, 65, 10, 0)",
    // Sales bills of April 2024 and 2023 for C01: in 2024 one line of 20 %
    // margin and one of 60 % (80 on 200 in all: 40 %), in 2023 20 %.
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (1, 8103, 'SB1', '2024-04-01', 'AC', 1, 'C01', 'RMB', 200, 200)",
    "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (2, 8103, 'SB2', '2023-04-01', 'AC', 1, 'C01', 'RMB', 50, 50)",
    "INSERT INTO T0810320 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC, TaxSum, GrosProfit) "
    "VALUES (1, 1, 1, 'A1', 'PCS', 12, 100, 100, 13, 20)",
    "INSERT INTO T0810320 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC, TaxSum, GrosProfit) "
    "VALUES (1, 2, 2, 'B2', 'KG', 1, 100, 100, 13, 60)",
    "INSERT INTO T0810320 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC, TaxSum, GrosProfit) "
    "VALUES (2, 1, 1, 'A1', 'PCS', 24, 50, 50, 6.5, 10)",
    // Purchase orders: V01 bought 36 pieces of A1 in 2024 and 24 in 2023, V02 5 kg of B2 in 2024.
    "INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (1, 3301, 'PO1', '2024-02-01', 'AC', 1, 'V01', 'RMB', 100, 100)",
    "INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (2, 3301, 'PO2', '2023-02-10', 'AC', 1, 'V01', 'RMB', 80, 80)",
    "INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocCur, NetTotal, NetTotalFC) "
    "VALUES (3, 3301, 'PO3', '2024-06-01', 'AC', 2, 'V02', 'RMB', 50, 50)",
    "INSERT INTO T0330120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC) "
    "VALUES (1, 1, 1, 'A1', 'PCS', 36, 100, 100)",
    "INSERT INTO T0330120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC) "
    "VALUES (2, 1, 1, 'A1', 'PCS', 24, 80, 80)",
    "INSERT INTO T0330120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, ItTotal, ItTotalFC) "
    "VALUES (3, 1, 2, 'B2', 'KG', 5, 50, 50)",
};

// The approved and closed documents of 2024, as the summary's date frame and check box give it.
const char* const Approved2024 =
    "DocDate >= '20240101' AND DocDate <= '20241231' AND (DocStatus = 'AC' OR DocStatus = 'CL')";

class AnalysisBatchTest : public AnalysisServerTest {
protected:
    QList<const char*> Seed() const override
    {
        QList<const char*> rows(std::begin(Masters), std::end(Masters));
        rows.append(QList<const char*>(std::begin(Documents), std::end(Documents)));
        return rows;
    }

    static ReportRequest Request(Trade trade, Report report, const char* code, QStringList levels, const char* condition)
    {
        ReportRequest r;
        r.trade = trade;
        r.report = report;
        r.levels = std::move(levels);
        r.source = *SourceFor(trade, QString::fromLatin1(code), NeedsLines(r.levels));
        r.condition = QString::fromUtf8(condition);
        return r;
    }

    // Runs the request's batch on `c` and reads its list in the report's
    // order: per row the given columns joined by "|" (numbers without
    // trailing zeros; shares and per cents to 2 decimals).
    QStringList Rows(const ReportRequest& r, const QStringList& columns, platform::remote::ServerConnection* c = nullptr)
    {
        if (!c)
            c = session.get();
        QString error;
        const std::optional<SummarySpec> spec = SpecFor(r, &error);
        EXPECT_TRUE(spec) << error.toStdString();
        if (!spec)
            return {};
        c->Call(QStringLiteral("ExecuteBatch"), {Variant(SummaryBatch(*spec))});
        lastError = c->Call(QStringLiteral("GetLastErrorInfo")).ToString();
        ClientDataSet set;
        set.SetRemoteServer(c);
        set.SetProviderName(TemplateFor(r).listProvider);
        set.SetCommandText(r.report == Report::Comparison ? QStringLiteral("WHERE (1 = 1) ORDER BY ItemCode, FieldNo, DataType")
                                                          : QStringLiteral("WHERE (1 = 1) ORDER BY ItemCode, DataType"));
        try {
            set.Open();
        } catch (const std::exception& e) {
            return {QStringLiteral("refused")};
        }
        QStringList out;
        for (set.First(); !set.Eof(); set.Next()) {
            QStringList row;
            for (const QString& name : columns)
                row << FieldText(set.FieldByName(name), name == u"ValuePercent" || name == u"Percentage" ? 2 : 6);
            out << row.join(u'|');
        }
        return out;
    }

    QString Sum(const char* sql)
    {
        return platform::Decimal::FromVariant(Set().Value(QString::fromUtf8(sql))).Round(2).ToString();
    }

    QString lastError;
};

QStringList Cols(const char* list) { return QString::fromLatin1(list).split(u','); }

// A list as one printable text, a row a line.
std::string J(const QStringList& rows) { return ('\n' + rows.join(u'\n')).toStdString(); }

// Order lines by customer then item, titles and subtotals on: quantities in
// the items' sales units (24 pieces = 2 boxes; the dynamic pack unit keeps
// its 7), titles, members and subtotals together, the grand total the plain
// sum of the approved 2024 lines to the fen (the draft, the 2023 order and
// the other year out), shares of that total.
TEST_P(AnalysisBatchTest, SummaryOfOrderLinesByCustomerAndItem)
{
    auto r = Request(Trade::Sales, Report::Summary, "O", {QStringLiteral("CustCode"), QStringLiteral("PartCode")}, Approved2024);
    r.titles = true;
    r.subtotals = true;
    EXPECT_EQ(J(Rows(r, Cols("DataType,CustName,PartDesc,Qty,UMName,PackQty,PackUMName,ItTotal,ItTotalFC,ValuePercent,AvgPrice"))), J(QStringList{
                  "-1|华东商贸|||||||||",
                  "0|华东商贸|螺栓|2|盒|2|盒|33.33|33.33|12.58|16.665",
                  "0|华东商贸|钢丝|0.125|千克|||33.33|33.33|12.58|266.64",
                  "0|华东商贸|垫片|7|个|7|盒|33.34|33.34|12.58|4.762857",
                  "1|华东商贸|小计|9.125||9||100|100|37.73|10.958904",
                  "-1|浙江商贸|||||||||",
                  "0|浙江商贸|螺栓|1|盒|1|盒|100.01|100.01|37.74|100.01",
                  "0|浙江商贸|钢丝|1|千克|||65|10|24.53|65",
                  "1|浙江商贸|小计|2||1||165.01|110.01|62.27|82.505",
                  "1000|累计||11.125||10||265.01|210.01|100|23.821124",
              }))
        << lastError.toStdString();
    EXPECT_EQ(Sum("SELECT SUM(L.ItTotal) FROM T0810120 L JOIN T0810100 H ON H.DocEntry = L.DocEntry "
                  "WHERE H.DocDate >= '2024-01-01' AND H.DocDate < '2025-01-01' AND H.DocStatus IN ('AC', 'CL')"),
              QStringLiteral("265.01"));
    // The dollar order alone, and the draft counted once unapproved documents are asked for.
    auto usd = Request(Trade::Sales, Report::Summary, "O", {QStringLiteral("CustCode")},
                       "DocDate >= '20240101' AND DocDate <= '20241231' AND DocCur = 'USD'");
    EXPECT_EQ(J(Rows(usd, Cols("DataType,CustName,NetTotal,NetTotalFC"))), J(QStringList{"0|浙江商贸|65|10", "1000|累计|65|10"}));
    auto drafts = Request(Trade::Sales, Report::Summary, "O", {QStringLiteral("CustCode")},
                          "DocDate >= '20240101' AND DocDate <= '20241231'");
    EXPECT_EQ(J(Rows(drafts, Cols("DataType,CustName,NetTotal"))), J(QStringList{"0|华东商贸|100", "0|浙江商贸|165.01", "0|零售客户|70", "1000|累计|335.01"}));
}

// Header sources by province then customer: the sales province is the
// region of type 12 above the customer's district (a customer without an
// address groups under none, first); the purchase one the supplier's
// district itself. Years as first level show "累计" as -1.
TEST_P(AnalysisBatchTest, ProvincesAndYearsOnHeaderSources)
{
    auto r = Request(Trade::Sales, Report::Summary, "O", {QStringLiteral("StateCode"), QStringLiteral("CustCode")},
                     "DocDate >= '20240101' AND DocDate <= '20241231'");
    r.subtotals = true;
    EXPECT_EQ(J(Rows(r, Cols("DataType,StateName,CustName,NetTotal,NetTotalFC,ValuePercent"))), J(QStringList{"0||零售客户|70|70|20.89", "1||小计|70|70|20.89", "0|江苏省|华东商贸|100|100|29.85",
                           "1|江苏省|小计|100|100|29.85", "0|浙江省|浙江商贸|165.01|110.01|49.26",
                           "1|浙江省|小计|165.01|110.01|49.26", "1000|累计||335.01|280.01|100"}))
        << lastError.toStdString();
    auto years = Request(Trade::Sales, Report::Summary, "O", {QStringLiteral("DocYear")}, "DocStatus = 'AC' OR DocStatus = 'CL'");
    EXPECT_EQ(J(Rows(years, Cols("DataType,DocYear,NetTotal"))), J(QStringList{"0|2023|50", "0|2024|265.01", "1000|-1|315.01"}));
    auto purchase = Request(Trade::Purchase, Report::Summary, "O", {QStringLiteral("StateCode")}, "DocYear = 2024");
    EXPECT_EQ(J(Rows(purchase, Cols("DataType,StateCode,StateName,NetTotal"))), J(QStringList{"0|01.02.03.|江宁区|100", "0|02.01.|杭州市|50", "1000||累计|150"}))
        << lastError.toStdString();
}

// The month pivot of 2024 over the order lines in the items' sales units:
// TotalSUM the sum of the months, empty months NULL, the total row last.
TEST_P(AnalysisBatchTest, MonthPivotOfOrderLines)
{
    const PeriodCondition period = MonthCondition(QStringLiteral("Qty"), QStringLiteral("2024"), 1, 12);
    const QString condition = period.condition + QStringLiteral(" AND (DocStatus = 'AC' OR DocStatus = 'CL')");
    auto r = Request(Trade::Sales, Report::Month, "O", {QStringLiteral("CustCode")}, "");
    r.source = *SourceFor(Trade::Sales, QStringLiteral("O"), true);
    r.condition = condition;
    r.monthValue = QStringLiteral("Qty");
    EXPECT_EQ(J(Rows(r, Cols("DataType,CustName,MarSUM,MaySUM,NovSUM,TotalSUM"))), J(QStringList{"0|华东商贸|9.125|||9.125", "0|浙江商贸|1||1|2", "1000|累计|10.125||1|11.125"}))
        << lastError.toStdString();
}

// Purchase order lines of 2024 against 2023 by supplier then item: amount,
// quantity (in boxes) and pack rows per group, difference and per cent only
// where both years have a value, names on the amount rows only.
TEST_P(AnalysisBatchTest, YearComparisonOfPurchaseLines)
{
    const PeriodCondition period = ComparisonCondition(QStringLiteral("DocTotal"), QStringLiteral("2023"),
                                                       QStringLiteral("2024"), 1, 12);
    ASSERT_TRUE(period.error.isEmpty());
    auto r = Request(Trade::Purchase, Report::Comparison, "O", {QStringLiteral("SuppCode"), QStringLiteral("PartCode")}, "");
    r.condition = period.condition;
    r.year = 2024;
    r.comparisonYear = 2023;
    r.subtotals = true;
    EXPECT_EQ(J(Rows(r, Cols("DataType,FieldNo,SuppName,PartDesc,UMName,YearSUM,ComparativeSUM,DifferenceSUM,Percentage"))), J(QStringList{
                  "0|0|供应商一|螺栓|盒|100|80|20|25",
                  "0|1|||盒|3|2|1|50",
                  "0|2|||盒||||",
                  "1|0|供应商一|小计||100|80|20|25",
                  "1|1||||3|2|1|50",
                  "1|2|||||||",
                  "0|0|供应商二|钢丝|千克|50|||",
                  "0|1|||千克|5|||",
                  "0|2|||千克||||",
                  "1|0|供应商二|小计||50|||",
                  "1|1||||5|||",
                  "1|2|||||||",
                  "1000|0|累计|||150|80|70|87.5",
                  "1000|1||||8|2|6|300",
                  "1000|2|||||||",
              }))
        << lastError.toStdString();
}

// Sales bill lines of 2024 against 2023 by customer: the bill rows (tax,
// profit and the margin as the ratio of the year's sums, 40 % where the
// lines' margins add to 80 %); equal quantities leave difference and
// change empty. The bill headers by year and quarter.
TEST_P(AnalysisBatchTest, BillsByYearComparisonAndQuarter)
{
    const PeriodCondition period = ComparisonCondition(QStringLiteral("DocTotal"), QStringLiteral("2023"),
                                                       QStringLiteral("2024"), 1, 12);
    auto r = Request(Trade::Sales, Report::Comparison, "I", {QStringLiteral("CustCode")}, "");
    r.source = *SourceFor(Trade::Sales, QStringLiteral("I"), true);
    r.condition = period.condition;
    r.year = 2024;
    r.comparisonYear = 2023;
    EXPECT_EQ(J(Rows(r, Cols("DataType,FieldNo,FieldDesc,CustName,YearSUM,ComparativeSUM,DifferenceSUM,Percentage"))),
              J(QStringList{
                  "0|0|销售金额|华东商贸|200|50|150|300",
                  "0|1|销售数量||2|2||",
                  "0|2|包装数量|||||",
                  "0|5|税　　额||26|6.5|19.5|300",
                  "0|7|毛　　利||80|10|70|700",
                  "0|8|毛利率 %||40|20|20|100",
                  "1000|0|销售金额|累计|200|50|150|300",
                  "1000|1|销售数量||2|2||",
                  "1000|2|包装数量|||||",
                  "1000|5|税　　额||26|6.5|19.5|300",
                  "1000|7|毛　　利||80|10|70|700",
                  "1000|8|毛利率 %||40|20|20|100",
              }))
        << lastError.toStdString();
    auto quarters = Request(Trade::Sales, Report::Summary, "I", {QStringLiteral("DocYear"), QStringLiteral("DocQuarter")}, "");
    quarters.subtotals = true;
    EXPECT_EQ(J(Rows(quarters, Cols("DataType,DocYear,DocQuarter,NetTotal"))),
              J(QStringList{"0|2023|2|50", "1|2023|0|50", "0|2024|2|200", "1|2024|0|200", "1000|-1||250"}))
        << lastError.toStdString();
}

// Level 0: a user group without right on the report's object type gets no
// row, on the server too; the batch's no-right condition empties it for
// anyone.
TEST_P(AnalysisBatchTest, NoRightGivesNoRows)
{
    auto& set = Set();
    set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (5, '采购')"));
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (5, 3350, 1)"));
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-buyer"), QStringLiteral("buyer"), Variant(QString()), 0, 5);
    auto buyer = Session(QStringLiteral("buyer"));
    auto r = Request(Trade::Sales, Report::Summary, "O", {QStringLiteral("CustCode")}, Approved2024);
    const QStringList denied = Rows(r, Cols("DataType,CustName,NetTotal"), buyer.get());
    EXPECT_TRUE(denied.isEmpty() || denied == QStringList{QStringLiteral("refused")}) << denied.join(u' ').toStdString();
    r.noRight = true;
    EXPECT_TRUE(Rows(r, Cols("DataType,CustName,NetTotal")).isEmpty());
    // A group with the report's right alone reads the report.
    set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (6, '销售分析')"));
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (6, 8150, 2)"));
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-analyst"), QStringLiteral("analyst"), Variant(QString()), 0, 6);
    auto analyst = Session(QStringLiteral("analyst"));
    r.noRight = false;
    EXPECT_EQ(J(Rows(r, Cols("DataType,CustName,NetTotal"), analyst.get())),
              J(QStringList{"0|华东商贸|100", "0|浙江商贸|165.01", "1000|累计|265.01"}))
        << lastError.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, AnalysisBatchTest, ::testing::ValuesIn(Backends()), BackendLabel);

} // namespace
} // namespace tallytest
