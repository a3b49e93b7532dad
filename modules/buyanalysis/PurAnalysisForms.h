#pragma once
// The purchase analysis reports on the analysis kit's report engine, each a
// Kind naming its report, object type and texts: the summary
// TPurCollectRForm (3350), the month report TPurMonthRForm (3351) and the
// year comparison TPurComparativeRForm (3352).

#include "modules/analysiskit/AnalysisReportForm.h"

// "采购汇总": totals and shares group by group over the chosen levels.
class TPurCollectRForm : public TAnalysisReportForm {
    Q_OBJECT
public:
    TPurCollectRForm();
    static constexpr int FormObjType = 3350;
};

// "采购按月汇总表": one value per month of a year, group by group.
class TPurMonthRForm : public TAnalysisReportForm {
    Q_OBJECT
public:
    TPurMonthRForm();
    static constexpr int FormObjType = 3351;
};

// "采购汇总年度比较报表": two years side by side with their change.
class TPurComparativeRForm : public TAnalysisReportForm {
    Q_OBJECT
public:
    TPurComparativeRForm();
    static constexpr int FormObjType = 3352;
};
