#pragma once
// The purchase follow-up lists on the query kit's follow-up engine
// (TFollowUpListForm): the order lines waiting for receipt (3397), the
// receipts not invoiced (3336) and the open payables (3337), each naming
// its provider, condition, catalogue and columns. None has the level box's
// focus rules; the payables list keeps eight level rows.

#include "modules/querykit/FollowUpListForm.h"

// "待收货采购清单": open order lines up to a cut-off date.
class TPurWaitdlvBForm : public TFollowUpListForm {
    Q_OBJECT
public:
    TPurWaitdlvBForm();
    static constexpr int FormObjType = 3397;
};

// "未开票收货清单": receipt lines not yet invoiced up to a cut-off date.
class TPurWaitInvoiceBForm : public TFollowUpListForm {
    Q_OBJECT
public:
    TPurWaitInvoiceBForm();
    static constexpr int FormObjType = 3336;
};

// "应付款清单": purchase documents with an open balance up to a cut-off date.
class TPurWaitPaymentBForm : public TFollowUpListForm {
    Q_OBJECT
public:
    TPurWaitPaymentBForm();
    static constexpr int FormObjType = 3337;
};
