#pragma once
// "客户付款记录" (8138): the customers' receipts and refunds of a date range
// grouped by customer, salesperson or account, on the query kit's payment
// records engine (TPaymentRecordForm).

#include "modules/querykit/PaymentRecordForm.h"

class TSalGatheringBForm : public TPaymentRecordForm {
    Q_OBJECT
public:
    TSalGatheringBForm();
    static constexpr int FormObjType = 8138;
};
