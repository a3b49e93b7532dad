// The report tables' create texts on the in-process server, SQLite and
// PostgreSQL: every table of every side and source is made empty, with its
// columns in order and their types (quantities at 6 decimals, money at 2),
// and read back through its list provider; the request mapping refuses what
// a side does not offer.

#include "modules/analysiskit/ReportTemplates.h"

#include "modules/analysiskit/tests/AnalysisFixture.h"
#include "platform/data/ClientDataSet.h"

using platform::ClientDataSet;
using platform::Variant;
using namespace analysiskit;

namespace tallytest {
namespace {

class ReportTemplatesTest : public AnalysisServerTest {
protected:
    // Runs the create text and reads the empty table's fields.
    QStringList Fields(const ReportTemplate& t, QStringList* scales)
    {
        // A session of its own per table: one table's create text leaves
        // no session table behind for the next one's.
        session = Session();
        session->Call(QStringLiteral("ExecuteBatch"), {Variant(t.createText)});
        const QString error = session->Call(QStringLiteral("GetLastErrorInfo")).ToString();
        EXPECT_TRUE(error.isEmpty()) << t.table.toStdString() << ": " << error.toStdString();
        ClientDataSet set;
        set.SetRemoteServer(session.get());
        set.SetProviderName(t.listProvider);
        set.SetCommandText(QStringLiteral("WHERE (1 = 1) ORDER BY ItemCode, DataType"));
        set.Open();
        EXPECT_EQ(set.RecordCount(), 0);
        QStringList names;
        for (int i = 0; i < set.FieldCount(); ++i) {
            const platform::Field& f = set.Fields(i);
            names << f.FieldName();
            if (scales && (f.DataType() == platform::FieldType::FMTBcd || f.DataType() == platform::FieldType::BCD))
                *scales << QStringLiteral("%1:%2").arg(f.FieldName()).arg(f.Size());
        }
        return names;
    }

    static QStringList Names(const ReportTemplate& t)
    {
        QStringList out;
        for (const ReportTable::Column& c : t.columns)
            out << c.name;
        return out;
    }

};

// Every table of both sides is created and read back with its columns in
// order.
TEST_P(ReportTemplatesTest, EveryTableIsCreatedEmptyWithItsColumns)
{
    for (Trade trade : {Trade::Sales, Trade::Purchase}) {
        QList<ReportTemplate> templates{MonthTemplate(trade), ComparisonTemplate(trade)};
        for (const char* code : {"Q", "O", "I", "D"})
            for (bool line : {false, true})
                if (const auto source = SourceFor(trade, QString::fromLatin1(code), line))
                    templates << SummaryTemplate(trade, *source);
        EXPECT_EQ(templates.size(), trade == Trade::Sales ? 10 : 8);
        for (const ReportTemplate& t : templates) {
            EXPECT_EQ(Fields(t, nullptr).join(u',').toStdString(), Names(t).join(u',').toStdString()) << t.table.toStdString();
            for (const QString& c : t.sumColumns)
                EXPECT_TRUE(Names(t).contains(c)) << c.toStdString();
        }
    }
}

// The order lines' summary: quantities, factors, shares and average prices
// at 6 decimals, money at 2; the comparison's Percentage at 2.
TEST_P(ReportTemplatesTest, NumericColumnsKeepTheirScale)
{
    QStringList scales;
    Fields(SummaryTemplate(Trade::Sales, *SourceFor(Trade::Sales, QStringLiteral("O"), true)), &scales);
    for (const char* expected : {"Qty:6", "PackQty:6", "Factor3:6", "AvgPrice:6", "ValuePercent:6", "ItTotal:2",
                                 "GrosProfit:2", "AllocatedQty:6"})
        EXPECT_TRUE(scales.contains(QString::fromLatin1(expected))) << expected << " in " << scales.join(u' ').toStdString();
    scales.clear();
    Fields(ComparisonTemplate(Trade::Purchase), &scales);
    for (const char* expected : {"YearSUM:6", "ComparativeSUM:6", "Percentage:2"})
        EXPECT_TRUE(scales.contains(QString::fromLatin1(expected))) << expected << " in " << scales.join(u' ').toStdString();
}

// Every source provider gives what the batches read: the summed and
// converted columns of its template, the month values of its list, the
// dates, state and currency, and the key and code column of every level its
// side offers at its level.
TEST_P(ReportTemplatesTest, SourcesGiveTheColumnsTheBatchesRead)
{
    for (Trade trade : {Trade::Sales, Trade::Purchase}) {
        QStringList codes;
        for (const auto& [code, level] : SideOf(trade).partyLevels)
            codes << code;
        codes << QStringLiteral("ObjType") << QStringLiteral("StateCode") << QStringLiteral("DocYear")
              << QStringLiteral("DocMonth");
        for (const char* code : {"Q", "O", "I", "D"})
            for (bool line : {false, true}) {
                const auto source = SourceFor(trade, QString::fromLatin1(code), line);
                if (!source)
                    continue;
                ClientDataSet set;
                set.SetRemoteServer(session.get());
                set.SetProviderName(source->provider);
                set.SetCommandText(QStringLiteral("WHERE 1=-1"));
                set.Open();
                QStringList needed{QStringLiteral("DocDate"), QStringLiteral("DocStatus"), QStringLiteral("DocCur")};
                const ReportTemplate t = SummaryTemplate(trade, *source);
                needed << t.sumColumns << (line ? t.qtyColumns : QStringList());
                for (const ValueItem& v : MonthValues(trade, source->type))
                    needed << v.fieldName;
                QStringList levels = codes;
                if (line)
                    levels << QStringLiteral("PartCode") << QStringLiteral("MCCode") << QStringLiteral("WHCode")
                           << QStringLiteral("DefProp0") << QStringLiteral("DefProp9");
                for (const QString& c : levels) {
                    needed << c << LevelFor(SideOf(trade), c)->keys;
                }
                if (line)
                    needed << QStringLiteral("UMCode") << QStringLiteral("PackUM") << QStringLiteral("PartID");
                for (const QString& c : needed)
                    EXPECT_TRUE(set.FindField(c)) << source->provider.toStdString() << " lacks " << c.toStdString();
                EXPECT_FALSE(set.FindField(QStringLiteral("DocQuarter"))) << "the batch adds DocQuarter itself";
            }
    }
}

// Sources, value lists and the refusals of a request.
TEST(ReportTemplates, SourcesValuesAndRefusals)
{
    EXPECT_EQ(SourceFor(Trade::Sales, QStringLiteral("Q"), true)->type, 1);
    EXPECT_EQ(SourceFor(Trade::Sales, QStringLiteral("D"), false)->provider, QStringLiteral("QX_SAlGeneralForDelivery"));
    EXPECT_EQ(SourceFor(Trade::Purchase, QStringLiteral("I"), true)->provider, QStringLiteral("QX_PurDetailForPayout"));
    EXPECT_FALSE(SourceFor(Trade::Purchase, QStringLiteral("Q"), false));
    EXPECT_FALSE(SourceFor(Trade::Sales, QStringLiteral("X"), false));

    const auto fields = [](const QList<ValueItem>& v) {
        QStringList out;
        for (const ValueItem& i : v)
            out << i.fieldName;
        return out.join(u',');
    };
    EXPECT_EQ(fields(MonthValues(Trade::Sales, 3)), QStringLiteral("ItTotal,Qty,PackQty,OpenQty,OpenSum"));
    EXPECT_EQ(fields(MonthValues(Trade::Purchase, 5)), QStringLiteral("ItTotal,Qty,PackQty,OpenQty,OpenSum,TaxTotal,TaxSum,DistrbSum"));
    EXPECT_EQ(fields(MonthValues(Trade::Purchase, 4)), QStringLiteral("DocTotal,NetTotal,TaxSum,FeeSum,Advance,DocPayment,DocBalance"));
    EXPECT_TRUE(MonthValues(Trade::Purchase, 1).isEmpty());

    const auto rows = [](Trade trade, const char* code, bool line) {
        QStringList out;
        for (const ComparedValue& v : ComparisonValues(trade, *SourceFor(trade, QString::fromLatin1(code), line)))
            out << QStringLiteral("%1 %2").arg(v.fieldNo).arg(v.column);
        return out.join(u',');
    };
    EXPECT_EQ(rows(Trade::Sales, "O", false), QStringLiteral("0 NetTotal"));
    EXPECT_EQ(rows(Trade::Sales, "I", true), QStringLiteral("0 ItTotal,1 Qty,2 PackQty,5 TaxSum,7 GrosProfit,8 GrosProfit"));
    EXPECT_EQ(rows(Trade::Purchase, "I", true), QStringLiteral("0 ItTotal,1 Qty,2 PackQty,5 TaxSum,6 DistrbSum"));

    ReportRequest r;
    r.source = *SourceFor(Trade::Sales, QStringLiteral("O"), false);
    QString error;
    r.levels = {QStringLiteral("CustCode"), QStringLiteral("SuppCode")};
    EXPECT_FALSE(SpecFor(r, &error));
    EXPECT_EQ(error, QStringLiteral("汇总项目“SuppCode”不可用！"));
    r.levels = {QStringLiteral("CustCode'; DROP TABLE T0810100 --")};
    EXPECT_FALSE(SpecFor(r, &error));
    r.levels = {QStringLiteral("PartCode")};
    EXPECT_FALSE(SpecFor(r, &error)) << "an item level on a header source";
    r.levels = {QStringLiteral("DocMonth")};
    EXPECT_TRUE(SpecFor(r, &error));
    r.report = Report::Month;
    r.monthValue = QStringLiteral("NetTotal");
    EXPECT_FALSE(SpecFor(r, &error)) << "no date level in the month report";
    r.levels = {QStringLiteral("CustCode")};
    ASSERT_TRUE(SpecFor(r, &error));
    EXPECT_EQ(SpecFor(r)->sumColumns.size(), 13);
    r.monthValue = QStringLiteral("ItTotal");
    EXPECT_FALSE(SpecFor(r, &error)) << "a line value on a header source";
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportTemplatesTest, ::testing::ValuesIn(Backends()), BackendLabel);

} // namespace
} // namespace tallytest
