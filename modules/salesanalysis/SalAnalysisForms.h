#pragma once
// The sales analysis reports on the analysis kit's report engine, each a
// Kind naming its report, object type and texts: the summary
// TSalCollectRForm (8150), the month report TSalMonthRForm (8151) and the
// year comparison TSalComparativeRForm (8152).

#include "modules/analysiskit/AnalysisReportForm.h"

// "销售汇总": totals and shares group by group over the chosen levels.
class TSalCollectRForm : public TAnalysisReportForm {
    Q_OBJECT
public:
    TSalCollectRForm();
    static constexpr int FormObjType = 8150;
};

// "销售按月汇总表": one value per month of a year, group by group.
class TSalMonthRForm : public TAnalysisReportForm {
    Q_OBJECT
public:
    TSalMonthRForm();
    static constexpr int FormObjType = 8151;
};

// "销售汇总年度比较报表": two years side by side with their change.
class TSalComparativeRForm : public TAnalysisReportForm {
    Q_OBJECT
public:
    TSalComparativeRForm();
    static constexpr int FormObjType = 8152;
};
