#pragma once
// The open lists of the purchase records, each a kind of a query-kit
// engine:
// - TPurAdvanceListBForm "未结算预付款清单" (3334): the purchase documents
//   carrying an open prepayment up to a cut-off date (QX_PurAdvanceList),
//   grouped on the client by supplier, buyer or purchase department
//   (TPaymentRecordForm: orders 3301 add, the rest subtract; eight amount
//   pairs; two state boxes; a row limit applied before the grouping).
// - TPurOpenRequestBForm "待采购货品申请" (3333): the requisition lines
//   still to purchase up to a cut-off date (QX_PURDocRequisitionList) on
//   up to seven levels, the subtotals and total summed by the server
//   (TFollowUpListForm over the grouped query engine; prices averaged).
// Both write the cut-off date as a 'YYYYMMDD' literal.

#include "modules/querykit/FollowUpListForm.h"
#include "modules/querykit/PaymentRecordForm.h"

class TPurAdvanceListBForm : public TPaymentRecordForm {
    Q_OBJECT
public:
    TPurAdvanceListBForm();
    static constexpr int FormObjType = 3334;
};

class TPurOpenRequestBForm : public TFollowUpListForm {
    Q_OBJECT
public:
    TPurOpenRequestBForm();
    static constexpr int FormObjType = 3333;
};
