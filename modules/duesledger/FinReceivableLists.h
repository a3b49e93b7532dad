#pragma once
// The receivable lists of the receivables library, kinds of the partner
// list engine (documents/finance/FinPartnerLists): the customer balance
// table TFinReceivableBForm ("客户余额表", 2381, QX_DMCustomer), the
// settlement records TFinRecBalanceBForm ("应收帐结算记录", 2382,
// QX_FINListReceivable) and the advance receipt notices TFinGathpreBForm
// ("预收款通知", rights of 2304, QX_FINListGathpre).

#include "documents/finance/FinPartnerLists.h"

using TFinReceivableListForm = TFinPartnerListForm;

class TFinReceivableBForm : public TFinPartnerListForm {
    Q_OBJECT
public:
    TFinReceivableBForm() : TFinPartnerListForm(CustomerBalances()) {}
};

class TFinRecBalanceBForm : public TFinPartnerListForm {
    Q_OBJECT
public:
    TFinRecBalanceBForm() : TFinPartnerListForm(SettlementRecords()) {}
};

class TFinGathpreBForm : public TFinPartnerListForm {
    Q_OBJECT
public:
    TFinGathpreBForm() : TFinPartnerListForm(AdvanceNotices()) {}
};
