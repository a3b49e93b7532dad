/*
 * Describes three purchase reports as constant Kind records and lets each constructor hand its own
 * to TAnalysisReportForm; the records share the trade and differ in report, object type and texts,
 * and no behaviour is added here.
 */
#include "modules/buyanalysis/PurAnalysisForms.h"

namespace {

const TAnalysisReportForm::Kind CollectKind{
    .objectName = "PurCollectRForm",
    .caption = "采购汇总",
    .title = "采购汇总",
    .trade = analysiskit::Trade::Purchase,
    .report = analysiskit::Report::Summary,
    .objType = TPurCollectRForm::FormObjType,
};

// Unlike the summary's, this caption and title differ, so renaming the report means changing both.
const TAnalysisReportForm::Kind MonthKind{
    .objectName = "PurMonthRForm",
    .caption = "采购按月汇总表",
    .title = "采购汇总 [按月显示]",
    .trade = analysiskit::Trade::Purchase,
    .report = analysiskit::Report::Month,
    .objType = TPurMonthRForm::FormObjType,
};

const TAnalysisReportForm::Kind ComparativeKind{
    .objectName = "PurComparativeRForm",
    .caption = "采购汇总年度比较报表",
    .title = "采购汇总 [年度比较]",
    .trade = analysiskit::Trade::Purchase,
    .report = analysiskit::Report::Comparison,
    .objType = TPurComparativeRForm::FormObjType,
};

} // namespace

TPurCollectRForm::TPurCollectRForm() : TAnalysisReportForm(CollectKind) {}
TPurMonthRForm::TPurMonthRForm() : TAnalysisReportForm(MonthKind) {}
TPurComparativeRForm::TPurComparativeRForm() : TAnalysisReportForm(ComparativeKind) {}
