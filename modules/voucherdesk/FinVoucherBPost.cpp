// The GL journal's posting and unposting of the current period.

#include "modules/voucherdesk/FinVoucherB_Frm.h"

void TFinVoucherBForm::menDugClick() {}
void TFinVoucherBForm::menUnDugClick() {}
