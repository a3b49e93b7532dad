#pragma once
// "采购付款记录": the suppliers' payments and refunds of a date range grouped
// by supplier, buyer or account, on the query kit's payment record engine.

#include "modules/querykit/PaymentRecordForm.h"

class TPurPaymentBForm : public TPaymentRecordForm {
    Q_OBJECT
public:
    TPurPaymentBForm();
    static constexpr int FormObjType = 3338;
};
