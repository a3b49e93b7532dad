// The GL journal's batch approval, check and cashier signature commands.

#include "modules/voucherdesk/FinVoucherB_Frm.h"

void TFinVoucherBForm::menBApproveClick() {}
void TFinVoucherBForm::menBUnApproveClick() {}
void TFinVoucherBForm::menPFHClick() {}
void TFinVoucherBForm::menFPFHClick() {}
void TFinVoucherBForm::menBCashierClick() {}
void TFinVoucherBForm::menBUnCashierClick() {}
