#pragma once
// The receivables records on the record kit: the customer twins of the ageing
// condition frame, the ageing summary and detail and the balance table,
// each a Kind of the kit's engine naming its differences.

#include "modules/recordkit/AgeingReportForm.h"
#include "modules/recordkit/BalanceTableForm.h"
#include "modules/recordkit/DaysIfFrame.h"

// The ageing condition frame with the customer range.
class TSalDaysIfDBFrame : public TDaysIfDBFrame {
    Q_OBJECT
public:
    explicit TSalDaysIfDBFrame(QWidget* parent = nullptr);
};

// "应收账龄概要表": one row per customer with its open balance by bucket.
class TSalGeneralDaysBForm : public TAgeingReportForm {
    Q_OBJECT
public:
    TSalGeneralDaysBForm();
    static constexpr int FormObjType = 8131;
};

// "应收账龄明细表" (S012): the open receivables of each customer by bucket.
class TSalDetailDaysBForm : public TAgeingReportForm {
    Q_OBJECT
public:
    TSalDetailDaysBForm();
    static constexpr int FormObjType = 8132;
};

// "客户交易余额表": opening, movements and closing balance per customer.
class TSalCustBalanceBForm : public recordkit::TBalanceTableForm {
    Q_OBJECT
public:
    TSalCustBalanceBForm();
    static constexpr int FormObjType = 8140;
};
