#pragma once
// The payables records on the record kit: the supplier twins of the ageing
// condition frame, the ageing summary and detail and the balance table,
// each a Kind of the kit's engine naming its differences.

#include "modules/recordkit/AgeingReportForm.h"
#include "modules/recordkit/BalanceTableForm.h"
#include "modules/recordkit/DaysIfFrame.h"

// The ageing condition frame with the supplier range.
class TPurDaysIfDBFrame : public TDaysIfDBFrame {
    Q_OBJECT
public:
    explicit TPurDaysIfDBFrame(QWidget* parent = nullptr);
};

// "应付账龄概要表": one row per supplier with its open balance by bucket.
class TPurGeneralDaysBForm : public TAgeingReportForm {
    Q_OBJECT
public:
    TPurGeneralDaysBForm();
    static constexpr int FormObjType = 3331;
};

// "应付账龄明细表" (P012): the open payables of each supplier by bucket.
class TPurDetailDaysBForm : public TAgeingReportForm {
    Q_OBJECT
public:
    TPurDetailDaysBForm();
    static constexpr int FormObjType = 3332;
};

// "供应商交易余额表": opening, movements and closing balance per supplier.
class TPurSuppBalanceBForm : public recordkit::TBalanceTableForm {
    Q_OBJECT
public:
    TPurSuppBalanceBForm();
    static constexpr int FormObjType = 3340;
};
