// The purchase analysis reports on both backends, offscreen against the
// in-process server: opened by module code, and the year comparison on
// supplier then item with titles and subtotals (the rows of each group in
// order, the names only on the amount rows, "小计" and "累计").

#include "modules/analysiskit/PeriodIfFrames.h"
#include "modules/analysiskit/tests/AnalysisFormKit.h"
#include "modules/buyanalysis/PurAnalysisForms.h"
#include "modules/querykit/PurBaseIfFrame.h"
#include "modules/querykit/tests/QueryListFixture.h"

#include "framework/common/pickers/DateifFrame.h"
#include "platform/core/Decimal.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using querykittest::Values;

// The reports' types and those of the bill sources they read.
inline constexpr int AnalysisTypes[] = {3350, 3351, 3352, 3363, 3368};

class PurAnalysis : public querykittest::ListFixture {
protected:
    PurAnalysis() : ListFixture({std::begin(AnalysisTypes), std::end(AnalysisTypes)}) {}

    // Supplier 1 V1; items 1 A, 2 B; bills of V1: March 2024 A 100 (10)
    // and B 50 (5), March 2023 A 80 (8).
    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'V1', '华东钢铁')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (1, 'A', '钢板', 'PCS'), "
                               "(2, 'B', '钢管', 'PCS')"));
        Execute(QStringLiteral(
            "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocCur, DocRate, "
            "DocTotal, DocTotalFC, NetTotal, NetTotalFC) VALUES "
            "(1, 3303, 'PI01', '2024-03-05', 'AC', 1, 'V1', 'RMB', 1, 150, 150, 150, 150), "
            "(2, 3303, 'PI02', '2023-03-06', 'AC', 1, 'V1', 'RMB', 1, 80, 80, 80, 80)"));
        Execute(QStringLiteral(
            "INSERT INTO T0330320 (DocEntry, DocIt, PartID, PartCode, ItDesc, Qty, UMCode, ItTotal, ItTotalFC) VALUES "
            "(1, 1, 1, 'A', '钢板', 10, 'PCS', 100, 100), (1, 2, 2, 'B', '钢管', 5, 'PCS', 50, 50), "
            "(2, 1, 1, 'A', '钢板', 8, 'PCS', 80, 80)"));
    }
};

using analysistest::Money;

TEST_P(PurAnalysis, OpenedByModuleCode)
{
    analysistest::OpenEach(*env, "buyanalysis.dll", "PurBaseIfFrame",
                           {{"P021", "TPurCollectRForm", "DateifFrame"},
                            {"P022", "TPurMonthRForm", "MonthIfFrame"},
                            {"P023", "TPurComparativeRForm", "ComparativeIfFrame"}});
}

// The purchase summary of 2024 bills on supplier: the supplier's row with
// its share and the total "累计".
TEST_P(PurAnalysis, SummaryOnSupplier)
{
    auto form = analysistest::Prepared<TPurCollectRForm>();
    form->SourceFrame->SetSource(QStringLiteral("I"));
    analysistest::Levels(*form->SourceFrame, {QStringLiteral("SuppCode")});
    form->DateFrame->SetDates(QDate(2024, 1, 1), QDate(2024, 12, 31));
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(Values(ds, "SuppCode"), (QStringList{"V1", ""}));
    EXPECT_EQ(Money(ds, 1, "NetTotal"), QStringLiteral("150"));
    ds.SetRecNo(1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ValuePercent")).DisplayText(), QStringLiteral("100%"));
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SuppName")).AsString(), QStringLiteral("累计"));
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("SuppName"))->Visible());
}

// Supplier then item, 2024 against 2023, titles and subtotals on: the title
// of V1, per item its amount, quantity, package, tax and charge rows, V1's
// subtotal rows, the grand-total rows; names only on the amount rows.
TEST_P(PurAnalysis, ComparisonOnSupplierThenItem)
{
    auto form = analysistest::Prepared<TPurComparativeRForm>();
    form->SourceFrame->SetSource(QStringLiteral("I"));
    analysistest::Levels(*form->SourceFrame, {QStringLiteral("SuppCode"), QStringLiteral("PartCode")});
    analysistest::Period(*form->ComparativeFrame, 2024, 2023, 1, 12);
    form->ckTitleVisible->setChecked(true);
    form->ckSumVisible->setChecked(true);
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    const QStringList values{"0", "1", "2", "5", "6"};
    QStringList fieldNos{""};
    QStringList types{"-1"};
    for (const char* type : {"0", "0", "1", "1000"})
        for (const QString& v : values) {
            fieldNos << v;
            types << QLatin1String(type);
        }
    EXPECT_EQ(Values(ds, "DataType"), types);
    EXPECT_EQ(Values(ds, "FieldNo"), fieldNos);
    // Names on the amount rows only; the subtotal's item name "小计", the
    // total's supplier name "累计".
    EXPECT_EQ(Values(ds, "PartDesc"), (QStringList{"", "钢板", "", "", "", "", "钢管", "", "", "", "", "小计", "", "", "", "",
                                                   "", "", "", "", ""}));
    EXPECT_EQ(Values(ds, "SuppName").first(), QStringLiteral("华东钢铁"));
    EXPECT_EQ(Values(ds, "SuppName").at(16), QStringLiteral("累计"));
    EXPECT_EQ(Money(ds, 2, "YearSUM"), QStringLiteral("100"));
    EXPECT_EQ(Money(ds, 2, "ComparativeSUM"), QStringLiteral("80"));
    EXPECT_EQ(Money(ds, 2, "DifferenceSUM"), QStringLiteral("20"));
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Percentage")).DisplayText(), QStringLiteral("25%"));
    EXPECT_EQ(Money(ds, 12, "YearSUM"), QStringLiteral("150"));
    // With the item level the analysis item column is shown.
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("FieldDesc"))->Visible());
    form->resize(1280, 620);
    form->grab().save(QStringLiteral("PurComparativeRForm.png"));
}

} // namespace

QUERYLIST_BACKENDS(PurAnalysis);
