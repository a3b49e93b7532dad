/*
 * Defines three sales reports purely as data: each constructor hands its own constant Kind to the
 * shared base class and does nothing else. The kinds agree on trade and first notice and differ in
 * report, object type and texts.
 */
#include "modules/salesanalysis/SalAnalysisForms.h"

namespace {

constexpr const char* SalesNotice = "请指定销售汇总查询条件后，单击刷新数据按钮！";

// Designated initializers must follow the order in which Kind declares its members, and a member
// left out takes its default.
const TAnalysisReportForm::Kind CollectKind{
    .objectName = "SalCollectRForm",
    .caption = "销售汇总",
    .title = "销售汇总",
    .trade = analysiskit::Trade::Sales,
    .report = analysiskit::Report::Summary,
    .objType = TSalCollectRForm::FormObjType,
    .firstNotice = SalesNotice,
};

// The title keeps the summary's wording and adds the view in brackets, so it differs from the
// caption.
const TAnalysisReportForm::Kind MonthKind{
    .objectName = "SalMonthRForm",
    .caption = "销售按月汇总表",
    .title = "销售汇总 [按月显示]",
    .trade = analysiskit::Trade::Sales,
    .report = analysiskit::Report::Month,
    .objType = TSalMonthRForm::FormObjType,
    .firstNotice = SalesNotice,
};

const TAnalysisReportForm::Kind ComparativeKind{
    .objectName = "SalComparativeRForm",
    .caption = "销售汇总年度比较报表",
    .title = "销售汇总 [年度比较]",
    .trade = analysiskit::Trade::Sales,
    .report = analysiskit::Report::Comparison,
    .objType = TSalComparativeRForm::FormObjType,
    .firstNotice = SalesNotice,
};

} // namespace

TSalCollectRForm::TSalCollectRForm() : TAnalysisReportForm(CollectKind) {}
TSalMonthRForm::TSalMonthRForm() : TAnalysisReportForm(MonthKind) {}
TSalComparativeRForm::TSalComparativeRForm() : TAnalysisReportForm(ComparativeKind) {}
