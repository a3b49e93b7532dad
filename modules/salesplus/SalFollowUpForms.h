#pragma once
// The sales follow-up lists on the query kit's follow-up engine
// (TFollowUpListForm): the order lines waiting for delivery (8197), the
// deliveries not invoiced (8136) and the open receivables (8137), each
// naming its provider, condition, catalogue and columns.

#include "modules/querykit/FollowUpListForm.h"

// "待发货销售清单": open order lines up to a cut-off date.
class TSalWaitdlvBForm : public TFollowUpListForm {
    Q_OBJECT
public:
    TSalWaitdlvBForm();
    static constexpr int FormObjType = 8197;
};

// "未开票发货清单": delivery lines not yet invoiced up to a cut-off date.
class TSalWaitInvoiceBForm : public TFollowUpListForm {
    Q_OBJECT
public:
    TSalWaitInvoiceBForm();
    static constexpr int FormObjType = 8136;
};

// "应收款清单": sales documents with an open balance up to a cut-off date.
class TSalWaitGatheringBForm : public TFollowUpListForm {
    Q_OBJECT
public:
    TSalWaitGatheringBForm();
    static constexpr int FormObjType = 8137;
};
