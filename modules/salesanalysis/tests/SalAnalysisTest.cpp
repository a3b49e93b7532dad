// The sales analysis reports on both backends, offscreen against the
// in-process server: the period frames' rules (years, month range, value
// lists, checks), the reports opened by module code, the summary over
// documents, a failing batch and the reports without a right.

#include "modules/analysiskit/PeriodIfFrames.h"
#include "modules/analysiskit/tests/AnalysisFormKit.h"
#include "modules/querykit/SalBaseIfFrame.h"
#include "modules/querykit/tests/QueryListFixture.h"
#include "modules/salesanalysis/SalAnalysisForms.h"

#include "client/ChildShell.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLabel>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using querykittest::Values;

// The reports' types, and those of the bill source providers they read
// (guarded by the sales queries' types).
inline constexpr int AnalysisTypes[] = {8150, 8151, 8152, 8163, 8173};

class SalAnalysis : public querykittest::ListFixture {
protected:
    SalAnalysis() : ListFixture({std::begin(AnalysisTypes), std::end(AnalysisTypes)}) {}

    // Customers 1 K1 and 2 K2, items 1 A and 2 B; bills of 2024 in RMB: K1 100 (A)
    // and 300 (B) in March, K2 0 in April (a zero line), a draft of K2 50;
    // a bill of K1 of 320 in March 2023; a USD bill of K2 in 2022 (local
    // 700, foreign 100).
    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'K1', '华东客户'), "
                               "(2, 'K2', '华北客户')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) VALUES (1, 'A', '螺丝', 'PCS'), "
                               "(2, 'B', '螺母', 'PCS')"));
        const QString header = QStringLiteral(
            "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, DocRate, "
            "DocTotal, DocTotalFC, NetTotal, NetTotalFC) VALUES %1");
        Execute(header.arg(QStringLiteral(
            "(1, 8103, 'SI01', '2024-03-05', 'AC', 1, 'K1', 'RMB', 1, 400, 400, 400, 400), "
            "(2, 8103, 'SI02', '2024-04-09', 'AC', 2, 'K2', 'RMB', 1, 0, 0, 0, 0), "
            "(3, 8103, 'SI03', '2024-04-10', 'CG', 2, 'K2', 'RMB', 1, 50, 50, 50, 50), "
            "(4, 8103, 'SI04', '2023-03-10', 'AC', 1, 'K1', 'RMB', 1, 320, 320, 320, 320), "
            "(5, 8103, 'SI05', '2022-06-10', 'AC', 2, 'K2', 'USD', 7, 700, 100, 700, 100), "
            "(6, 8103, 'SI06', '2022-06-11', 'AC', 1, 'K1', 'RMB', 1, 90, 90, 90, 90)")));
        Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, CurrName, FormatStr) VALUES ('USD', '美元', '$,0.00;-$,0.00')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810320 (DocEntry, DocIt, PartID, PartCode, ItDesc, Qty, UMCode, ItTotal, ItTotalFC) VALUES "
            "(1, 1, 1, 'A', '螺丝', 10, 'PCS', 100, 100), (1, 2, 2, 'B', '螺母', 30, 'PCS', 300, 300), "
            "(2, 1, 1, 'A', '螺丝', 1, 'PCS', 0, 0), (3, 1, 2, 'B', '螺母', 5, 'PCS', 50, 50), "
            "(4, 1, 1, 'A', '螺丝', 32, 'PCS', 320, 320), (5, 1, 1, 'A', '螺丝', 7, 'PCS', 700, 100), "
            "(6, 1, 1, 'A', '螺丝', 9, 'PCS', 90, 90)"));
    }

    static QString At(ClientDataSet& ds, int row, const char* field)
    {
        ds.SetRecNo(row);
        return ds.FieldByName(QLatin1String(field)).AsString();
    }
    static void Picture(QWidget& form, const char* name)
    {
        form.resize(1280, 520);
        form.grab().save(QLatin1String(name) + QStringLiteral(".png"));
    }
};

using analysistest::Money;
using analysistest::OnDay;
using analysistest::Levels;
using analysistest::Prepared;

// The comparison frame: a session date in January gives January to January
// of (year - 1, year); the spin buttons keep the comparison year at or
// before the year under review, the one not changed following; an emptied
// or "0" year takes the other year (the session year when both are empty);
// a typed year is bounded to 1500-2500; only months and the refresh button
// reload, and the month range never inverts.
TEST_P(SalAnalysis, ComparisonFrameYearsAndMonths)
{
    OnDay<TComparativeIfFrame> frame(QDate(2025, 1, 15));
    int reloads = 0;
    frame.OnReload = [&](bool) { ++reloads; };
    frame.Loading = true;
    frame.InitConditions();
    frame.Loading = false;
    EXPECT_EQ(frame.Year(), 2025);
    EXPECT_EQ(frame.ComparisonYear(), 2024);
    EXPECT_EQ(frame.FirstMonth(), 1);
    EXPECT_EQ(frame.LastMonth(), 1);
    EXPECT_EQ(frame.GetCondition(), QStringLiteral("(DocYear = 2024 OR DocYear = 2025)  AND DocMonth >= 1 AND DocMonth <= 1"));

    // Raising the comparison year past the year under review moves it up;
    // lowering the year under review moves the comparison year down.
    frame.sbBeginYear->Step(1);
    frame.sbBeginYear->Step(1);
    EXPECT_EQ(frame.ComparisonYear(), 2026);
    EXPECT_EQ(frame.Year(), 2026);
    EXPECT_EQ(frame.edEndYear->EditText(), QStringLiteral("2026"));
    frame.sbEndYear->Step(-1);
    EXPECT_EQ(frame.Year(), 2025);
    EXPECT_EQ(frame.ComparisonYear(), 2025);
    EXPECT_EQ(frame.edBeginYear->EditText(), QStringLiteral("2025"));
    // A spin takes the typed year first.
    frame.edBeginYear->SetEditValue(Variant(QStringLiteral("2020")));
    frame.sbBeginYear->Step(1);
    EXPECT_EQ(frame.edBeginYear->EditText(), QStringLiteral("2021"));

    const struct {
        const char* typed;        // into the comparison year
        const char* other;        // the year under review's text before
        const char* comparison;   // after validation
        const char* review;
    } typed[] = {
        {"", "2025", "2025", "2025"},     // empty: the other year
        {"0", "2023", "2023", "2023"},    // "0" likewise
        {"", "", "2025", "2025"},         // both empty: the session year (the other then follows it)
        {"3000", "2025", "2500", "2500"}, // bounded, and the year under review moves up to it
        {"1200", "2025", "1500", "2025"},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        frame.edEndYear->SetEditValue(Variant(QLatin1String(t.other)));
        frame.edEndYearPropertiesValidate();
        if (!*t.other)
            frame.edEndYear->SetEditValue(Variant(QString()));
        frame.edBeginYear->SetEditValue(Variant(QLatin1String(t.typed)));
        frame.edBeginYearPropertiesValidate();
        EXPECT_EQ(frame.edBeginYear->EditText(), QLatin1String(t.comparison));
        EXPECT_EQ(frame.edEndYear->EditText(), QLatin1String(t.review));
    }
    EXPECT_EQ(reloads, 0);

    // Months: March as last while May is first moves the first to March,
    // and the report reloads once; May as first past March moves the last.
    frame.SetFirstMonth(5);
    frame.SetLastMonth(5);
    reloads = 0;
    frame.SetLastMonth(3);
    EXPECT_EQ(frame.FirstMonth(), 3);
    EXPECT_EQ(reloads, 1);
    frame.SetFirstMonth(5);
    EXPECT_EQ(frame.LastMonth(), 5);
    frame.btnRefreshClick();
    EXPECT_EQ(reloads, 3);
    frame.Loading = true;
    frame.SetLastMonth(6);
    frame.btnRefreshClick();   // the refresh button reloads whatever Loading says
    EXPECT_EQ(reloads, 4);
}

// Value lists: the comparison frame's analysis item follows the source and
// level (odd line numbers, even header numbers), keeping the item when the
// new list has it, else ItTotal / DocTotal; the month frame falls back to
// ItTotal / NetTotal. A failed check focuses its control and raises its
// message.
TEST_P(SalAnalysis, ValueListsAndChecks)
{
    OnDay<TComparativeIfFrame> comparison(QDate(2024, 5, 20));
    comparison.InitConditions();
    comparison.SetSource(QStringLiteral("O"), false);
    EXPECT_EQ(comparison.SourceCode, 4);
    EXPECT_EQ(comparison.FieldName(), QStringLiteral("DocTotal"));
    EXPECT_EQ(Values(*comparison.cdsField, "FieldName"),
              (QStringList{"DocTotal", "NetTotal", "TaxSum", "FeeSum", "Advance", "DocPayment", "DocBalance"}));
    comparison.SetFieldName(QStringLiteral("TaxSum"));
    comparison.SetSource(QStringLiteral("I"), true);   // bill lines keep TaxSum
    EXPECT_EQ(comparison.FieldName(), QStringLiteral("TaxSum"));
    comparison.SetSource(QStringLiteral("D"), true);   // delivery lines have none: ItTotal
    EXPECT_EQ(comparison.FieldName(), QStringLiteral("ItTotal"));
    EXPECT_EQ(Values(*comparison.cdsField, "FieldName"),
              (QStringList{"ItTotal", "Qty", "PackQty", "OpenQty", "OpenSum", "InvoiceQty", "ReturnQty"}));
    EXPECT_EQ(TComparativeIfFrame::Items(true, 3).at(5).first, QStringLiteral("ReceiveQty"));

    OnDay<TMonthIfFrame> month(QDate(2024, 5, 20));
    month.ValueList = [](int number) {
        return number % 2 ? TPeriodIfFrame::ValueRows{{"ItTotal", "销售金额"}, {"Qty", "销售数量"}}
                          : TPeriodIfFrame::ValueRows{{"NetTotal", "销售金额"}, {"DocTotal", "价税合计"}};
    };
    month.InitConditions();
    month.SetSource(QStringLiteral("I"), false);
    EXPECT_EQ(month.FieldName(), QStringLiteral("DocTotal"));
    month.SetSource(QStringLiteral("I"), true);
    EXPECT_EQ(month.FieldName(), QStringLiteral("ItTotal"));
    month.SetSource(QStringLiteral("Q"), false);
    EXPECT_EQ(month.FieldName(), QStringLiteral("NetTotal"));
    EXPECT_EQ(month.lbIfcaption->text(), QStringLiteral("汇总值 - "));
    EXPECT_EQ(TMonthIfFrame(true).lbIfcaption->text(), QStringLiteral("分析值 - "));

    // A year typed out of range is bounded; an emptied one is the session's.
    month.edBeginYear->SetEditValue(Variant(QStringLiteral("9999")));
    month.edBeginYearPropertiesValidate();
    EXPECT_EQ(month.Year(), 2500);
    month.edBeginYear->SetEditValue(Variant(QString()));
    month.edBeginYearPropertiesValidate();
    EXPECT_EQ(month.edBeginYear->EditText(), QStringLiteral("2024"));
    month.SetFirstMonth(3);
    month.SetLastMonth(5);
    EXPECT_EQ(month.GetCondition(), QStringLiteral("DocYear = 2024 AND DocMonth >= 3 AND DocMonth <= 5"));

    month.show();
    month.edEndMonth->SetEditValue(Variant());
    try {
        month.GetCondition();
        ADD_FAILURE() << "no check failed";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("必须输入汇总截止月份！"));
    }
    comparison.edEndYear->SetEditValue(Variant(QString()));
    try {
        comparison.GetCondition();
        ADD_FAILURE() << "no check failed";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("必须输入汇总年份！"));
    }
}

// The three reports open by module code in the running shell, in the
// plug-in's order, with their frames.
TEST_P(SalAnalysis, OpenedByModuleCode)
{
    analysistest::OpenEach(*env, "salesanalysis.dll", "SalBaseIfFrame",
                           {{"S021", "TSalCollectRForm", "DateifFrame"},
                            {"S022", "TSalMonthRForm", "MonthIfFrame"},
                            {"S023", "TSalComparativeRForm", "ComparativeIfFrame"}});
}

// The summary of 2024 bills on customer, then customer and item with
// titles and subtotals (the level change reloads): the shares, the
// captions, the quantities in the item's sales unit and the order of the
// rows; unapproved documents count with ckDocState only.
TEST_P(SalAnalysis, SummaryOnCustomerAndItem)
{
    auto form = Prepared<TSalCollectRForm>();
    form->SourceFrame->SetSource(QStringLiteral("I"));
    Levels(*form->SourceFrame, {QStringLiteral("CustCode")});
    form->DateFrame->SetDates(QDate(2024, 1, 1), QDate(2024, 12, 31));
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(Values(ds, "CustCode"), (QStringList{"K1", "K2", ""}));
    EXPECT_EQ(Values(ds, "DataType"), (QStringList{"0", "0", "1000"}));
    EXPECT_EQ(Money(ds, 1, "NetTotal"), QStringLiteral("400"));
    EXPECT_EQ(Money(ds, 2, "NetTotal"), QString());   // zero stored as NULL
    EXPECT_EQ(At(ds, 3, "CustName"), QStringLiteral("累计"));
    ds.SetRecNo(1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ValuePercent")).DisplayText(), QStringLiteral("100%"));
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ValuePercent")).DisplayText(), QStringLiteral("不适用"));
    ds.SetRecNo(3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ValuePercent")).DisplayText(), QString());
    // The level's name column is shown first, its code column hidden.
    platform::ui::GridColumn* name = form->grdData->ColumnByFieldName(QStringLiteral("CustName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->Visible());
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("CustCode"))->Visible());

    form->ckDocState->setChecked(true);
    form->ckTitleVisible->setChecked(true);
    form->ckSumVisible->setChecked(true);
    // Closing the level pop-up reloads the summary.
    Levels(*form->SourceFrame, {QStringLiteral("CustCode"), QStringLiteral("PartCode")});
    EXPECT_EQ(Values(ds, "DataType"), (QStringList{"-1", "0", "0", "1", "-1", "0", "0", "1", "1000"}));
    EXPECT_EQ(Values(ds, "PartCode"), (QStringList{"", "A", "B", "", "", "A", "B", "", ""}));
    EXPECT_EQ(At(ds, 4, "PartDesc"), QStringLiteral("小计"));
    EXPECT_EQ(Money(ds, 4, "ItTotal"), QStringLiteral("400"));
    EXPECT_EQ(Money(ds, 8, "ItTotal"), QStringLiteral("50"));   // the draft counts now
    EXPECT_EQ(Money(ds, 9, "ItTotal"), QStringLiteral("450"));
    EXPECT_EQ(Money(ds, 2, "AvgPrice"), QStringLiteral("10"));
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("UMName"))->Visible());
    Picture(*form, "SalCollectRForm");
}

// The month report of 2024, March to May, on customer: only those months
// and the total are shown, the total the sum of the shown months; a month
// without documents is empty.
TEST_P(SalAnalysis, MonthReportShowsTheRange)
{
    auto form = Prepared<TSalMonthRForm>();
    form->SourceFrame->SetSource(QStringLiteral("I"));
    Levels(*form->SourceFrame, {QStringLiteral("CustCode")});
    form->MonthFrame->edBeginYear->SetEditValue(Variant(QStringLiteral("2024")));
    form->MonthFrame->edBeginYearPropertiesValidate();
    form->MonthFrame->Loading = true;
    form->MonthFrame->SetLastMonth(5);
    form->MonthFrame->SetFirstMonth(3);
    form->MonthFrame->SetFieldName(QStringLiteral("NetTotal"));
    form->MonthFrame->Loading = false;
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(Values(ds, "CustCode"), (QStringList{"K1", "K2", ""}));
    EXPECT_EQ(Money(ds, 1, "MarSUM"), QStringLiteral("400"));
    EXPECT_EQ(Money(ds, 1, "TotalSUM"), QStringLiteral("400"));
    EXPECT_EQ(Money(ds, 2, "AprSUM"), QString());
    EXPECT_EQ(Money(ds, 3, "TotalSUM"), QStringLiteral("400"));
    for (const char* month : {"JanSUM", "FebSUM", "JunSUM", "DecSUM"})
        EXPECT_FALSE(form->grdData->ColumnByFieldName(QLatin1String(month))->Visible()) << month;
    for (const char* month : {"MarSUM", "AprSUM", "MaySUM", "TotalSUM"})
        EXPECT_TRUE(form->grdData->ColumnByFieldName(QLatin1String(month))->Visible()) << month;
    Picture(*form, "SalMonthRForm");

    // A quantity on customer and item: the unit column shows.
    form->MonthFrame->Loading = true;
    form->MonthFrame->SetFieldName(QStringLiteral("Qty"));
    form->MonthFrame->Loading = false;
    Levels(*form->SourceFrame, {QStringLiteral("CustCode"), QStringLiteral("PartCode")});
    form->MonthFrame->SetSource(QStringLiteral("I"), true);
    form->LoadData(true);
    EXPECT_EQ(form->MonthFrame->FieldName(), QStringLiteral("Qty"));
    EXPECT_EQ(Money(ds, 1, "MarSUM"), QStringLiteral("10"));
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("UMName"))->Visible());
}

// The year comparison of 2024 against 2023 on customer: K1 400 against 320
// gives 80 and 25 %; K2 with nothing in either year shows "不适用".
TEST_P(SalAnalysis, ComparisonOfTwoYears)
{
    auto form = Prepared<TSalComparativeRForm>();
    form->SourceFrame->SetSource(QStringLiteral("I"));
    Levels(*form->SourceFrame, {QStringLiteral("CustCode")});
    analysistest::Period(*form->ComparativeFrame, 2024, 2023, 1, 12);
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(Values(ds, "CustCode"), (QStringList{"K1", "K2", ""}));
    EXPECT_EQ(Money(ds, 1, "YearSUM"), QStringLiteral("400"));
    EXPECT_EQ(Money(ds, 1, "ComparativeSUM"), QStringLiteral("320"));
    EXPECT_EQ(Money(ds, 1, "DifferenceSUM"), QStringLiteral("80"));
    ds.SetRecNo(1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Percentage")).DisplayText(), QStringLiteral("25%"));
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Percentage")).DisplayText(), QStringLiteral("不适用"));
    EXPECT_EQ(At(ds, 3, "CustName"), QStringLiteral("累计"));
    Picture(*form, "SalComparativeRForm");
}

// A currency other than ALLCUR keeps only its documents and shows the
// foreign columns in its format; the report prints through "PRTB".
TEST_P(SalAnalysis, ForeignCurrencyAndPrinting)
{
    auto form = Prepared<TSalCollectRForm>();
    form->SourceFrame->SetSource(QStringLiteral("I"));
    Levels(*form->SourceFrame, {QStringLiteral("CustCode")});
    form->DateFrame->SetDates(QDate(2022, 1, 1), QDate(2022, 12, 31));
    form->SourceFrame->SetCurrency(QStringLiteral("USD"));
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(Values(ds, "CustCode"), (QStringList{"K2", ""}));
    EXPECT_EQ(Money(ds, 1, "NetTotalFC"), QStringLiteral("100"));
    ds.SetRecNo(1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NetTotalFC")).DisplayText(), QStringLiteral("$100.00"));
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("NetTotal"))->Visible());
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("NetTotalFC"))->Visible());
    form->SourceFrame->SetCurrency(QStringLiteral("ALLCUR"));
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "CustCode"), (QStringList{"K1", "K2", ""}));
    EXPECT_EQ(Money(ds, 3, "NetTotal"), QStringLiteral("790"));
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("NetTotal"))->Visible());

    QString opened;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString&, const Variant&) {
        opened = code + u' ' + kind;
        return 41;
    };
    QStringList handed;
    env->frame.setFormParams = [&](int, const QString& kind, const QString& name, const Variant&) {
        handed << kind + u':' + name;
    };
    form->Print();
    EXPECT_EQ(opened, QStringLiteral("PRTB O"));
    EXPECT_TRUE(handed.contains(QStringLiteral("D:DATA"))) << handed.join(u',').toStdString();
}

// A batch the server refuses shows its error and empties the list; a group
// without right on the report gets an empty report and runs no batch.
TEST_P(SalAnalysis, FailingBatchAndNoRight)
{
    auto form = Prepared<TSalCollectRForm>();
    form->SourceFrame->SetSource(QStringLiteral("I"));
    Levels(*form->SourceFrame, {QStringLiteral("CustCode")});
    form->DateFrame->SetDates(QDate(2024, 1, 1), QDate(2024, 12, 31));
    form->LoadData(true);
    ASSERT_TRUE(form->cdsData->Active());
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [](const QString&) {}, [] { return QStringLiteral("批处理失败：对象名无效"); }));
    try {
        form->LoadData(true);
        ADD_FAILURE() << "the batch ran";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("批处理失败"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(form->cdsData->Active());

    LogIn(-1);
    auto closed = Prepared<TSalCollectRForm>();
    closed->SourceFrame->SetSource(QStringLiteral("I"));
    Levels(*closed->SourceFrame, {QStringLiteral("CustCode")});
    closed->LoadData(true);
    EXPECT_FALSE(closed->cdsData->Active() && !closed->cdsData->IsEmpty());
    EXPECT_TRUE(closed->Batches().Memo().isEmpty());
}

} // namespace

QUERYLIST_BACKENDS(SalAnalysis);
