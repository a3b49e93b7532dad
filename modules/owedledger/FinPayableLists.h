#pragma once
// The payable lists of the payables library, kinds of the partner list
// engine (documents/finance/FinPartnerLists): the supplier balance table
// TFinPayableBForm ("供应商余额表", 2281, QX_DMSupplier), the settlement
// records TFinPayBalanceBForm ("应付帐结算清单", 2282, QX_FINListPayable with
// the running balance TrnsSuppBalance) and the advance payment requests
// TFinPaypreBForm ("预付款请求", rights of 2204, QX_FINListPaypre).

#include "documents/finance/FinPartnerLists.h"

class TFinPayableBForm : public TFinPartnerListForm {
    Q_OBJECT
public:
    TFinPayableBForm() : TFinPartnerListForm(SupplierBalances()) {}
};

class TFinPayBalanceBForm : public TFinPartnerListForm {
    Q_OBJECT
public:
    TFinPayBalanceBForm() : TFinPartnerListForm(PayableRecords()) {}
};

class TFinPaypreBForm : public TFinPartnerListForm {
    Q_OBJECT
public:
    TFinPaypreBForm() : TFinPartnerListForm(AdvanceRequests()) {}
};
