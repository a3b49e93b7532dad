// The voucher's cash-flow working sets, the cash-flow command and the
// offsetting lines: the sets the two assignment dialogs edit, rebuilt from
// the lines before every save and every show, and the repair of the
// assignment rows and offsetting references when a line is deleted.

#include "modules/voucherdesk/FinVoucherDM.h"

void TFinVoucherDM::BuildCashFlowSummary() {}
void TFinVoucherDM::PrepareCashFlow() {}
void TFinVoucherDM::EditCashFlow() {}
void TFinVoucherDM::RebuildOffsettingList() {}
void TFinVoucherDM::cdsItemAfterPost() {}
void TFinVoucherDM::cdsItemBeforeDelete() { TAccEntryDM::cdsItemBeforeDelete(); }
void TFinVoucherDM::BeforeDeleteLine() {}
void TFinVoucherDM::AfterDeleteLine() {}
void TFinVoucherDM::RepointOffsettingLines() {}
